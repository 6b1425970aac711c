// The packaged content as the app reads it. Goals: the long-exercise index parsed in 30 ms (once
// per series screen), the general deck ported/ALL loaded in 25 ms, one guided-steps module file
// read in 3 ms.
#include "support/bench_main.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/ExerciseSeriesScreen.h"

#include <QJsonDocument>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

// A fresh screen reads the index on its first module, as a pupil opening the series does.
void BM_ParseLongExerciseIndex(benchmark::State& state) {
    for (auto _ : state) {
        ExerciseSeriesScreen screen;
        const nlohmann::json cards = screen._aggregated_ai(QStringLiteral("3AS"), QStringLiteral("M6"));
        if (cards.empty()) state.SkipWithError("no 3AS M6 exercises packaged");
    }
}
BENCHMARK(BM_ParseLongExerciseIndex)->Unit(benchmark::kMillisecond);

void BM_LoadPackagedGeneralDeck(benchmark::State& state) {
    for (auto _ : state) {
        auto banks = std::make_unique<FlashcardManager>();
        if (banks->get_all_flashcards(QStringLiteral("ported/ALL"))->empty()) state.SkipWithError("empty general deck");
    }
    state.counters["goal_ms"] = 25;
}
BENCHMARK(BM_LoadPackagedGeneralDeck)->Unit(benchmark::kMillisecond);

void BM_ReadGuidedModuleFile(benchmark::State& state) {
    for (auto _ : state) {
        bool ok = false;
        const QByteArray bytes = Paths::read_packaged(QStringLiteral("curriculum/guided_steps/equations_4am.json"), &ok);
        nlohmann::json module;
        if (!ok || !JsonFile::parse(bytes, module) || !module.is_object()) state.SkipWithError("no equations_4am module");
    }
}
BENCHMARK(BM_ReadGuidedModuleFile)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
