// The packaged studio, runner and escape-room content as a phone reads it. Goals: the 3AS labs'
// file read and parsed at most 5 ms; the hero's eight frames, the banner and the room's six
// layers decoded together at most 15 ms.
#include "support/bench_main.h"

#include "engine/Paths.h"

#include <QImage>
#include <nlohmann/json.hpp>

namespace {

void BM_ReadLabs(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray bytes = Paths::read_packaged(QStringLiteral("games/geometry_interactive/geometry_3as.json"));
        benchmark::DoNotOptimize(nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false));
    }
}
BENCHMARK(BM_ReadLabs)->Unit(benchmark::kMillisecond);

void BM_LoadPictures(benchmark::State& state) {
    QStringList files;
    for (int i = 0; i < 8; ++i) files << QStringLiteral("games/math_runner/assets/fox_%1.png").arg(i);
    files << QStringLiteral("games/math_runner/assets/coastal_banner.jpg");
    for (const char* layer : {"backdrop", "board", "door", "cabinet", "terminal", "desk"})
        files << QStringLiteral("games/escape_classroom/art/layer_%1.png").arg(layer);
    for (auto _ : state)
        for (const QString& file : files) {
            QImage img;
            img.loadFromData(Paths::read_packaged(file));
            benchmark::DoNotOptimize(img);
        }
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
