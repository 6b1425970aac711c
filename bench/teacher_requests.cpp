// The AI teacher's client work for one request, apart from the network: the body, its signature,
// its cache key and the reading of a 30 KB reply (goal: 2 ms); and a 4000 x 3000 photo shrunk to
// 1280 x 960 and encoded as JPEG (goal: 150 ms).
#include "support/bench_main.h"

#include "engine/JsonFile.h"
#include "teacher/AIServiceManager.h"

#include <QImage>
#include <nlohmann/json.hpp>

namespace {

QString reply_of(int bytes) {
    const std::string text(size_t(bytes), 'x');
    const nlohmann::json reply = {
        {"candidates", nlohmann::json::array({{{"content", {{"parts", nlohmann::json::array({{{"text", text}}})}}}}})}};
    return QString::fromStdString(reply.dump());
}

void BM_ClientWorkOfOneRequest(benchmark::State& state) {
    AIServiceManager ai;
    const QString statement = QString(QStringLiteral("ادرس تغيرات الدالة f(x) = x^2 - 3x + 2 ")).repeated(20);
    const QString reply = reply_of(30 * 1024);
    for (auto _ : state) {
        const nlohmann::json body = AIServiceManager::_body(
            ai._teacher_system(), nlohmann::json::array({{{"text", (statement + ai.VERDICT_RULE).toStdString()}}}), 0.2, 2048);
        benchmark::DoNotOptimize(AIServiceManager::_request_signature(body));
        benchmark::DoNotOptimize(ai._request_cache_key(JsonFile::dump_compact(body)));
        benchmark::DoNotOptimize(AIServiceManager::_extract_text(reply));
    }
}
BENCHMARK(BM_ClientWorkOfOneRequest)->Unit(benchmark::kMillisecond);

void BM_PhotoForUpload(benchmark::State& state) {
    // A page of strokes rather than one colour, so the encoder has real work.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = ((x / 7 + y / 11) % 9 == 0) ? qRgb(20, 20, 60) : qRgb(240 - y % 16, 238, 230 - x % 12);
    }
    for (auto _ : state) benchmark::DoNotOptimize(AIServiceManager::_encode_for_upload(photo));
}
BENCHMARK(BM_PhotoForUpload)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
