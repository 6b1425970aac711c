// Guided written steps on a phone's budget: a 160-character step read in 20 µs at most and
// compared in 20 µs, the live preview of one keystroke (parse, TeX, relabel) in 2 ms, an answer
// judged without its save in 50 µs, and a step view rebuilt in 20 ms at 412x915.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/GuidedStepsEngine.h"
#include "lessons/GuidedStepsScreen.h"
#include "lessons/StepMath.h"
#include "math/MathTeXLabel.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// 160 characters that use every rule: implicit products, decimals, fractions, brackets, powers.
QString long_step() {
    // With a limit of 160, the 65 characters here take seven 13-character terms and stop at 156,
    // since an eighth would make 169. The size check comes before each append, so the text never
    // passes MAX_CHARS.
    QString text = QStringLiteral("(x+1)^2*(2x-3)/4+0.5x^3-1/3(x-2)(x+2)+((x+1)(x-1))^2/6-12.25x+7/8");
    while (text.size() + 13 <= StepMath::MAX_CHARS) text += QStringLiteral("+123.25x/4567");  // 94 tokens in all
    return text;
}

void BM_ParseLongStep(benchmark::State& state) {
    const QString text = long_step();
    // Checked once before timing, so a step the parser refuses ends the run with an error instead
    // of giving the time of a failed parse.
    if (!StepMath::parse(text).ok) return state.SkipWithError("the step does not read");
    state.counters["chars"] = double(text.size());
    for (auto _ : state) benchmark::DoNotOptimize(StepMath::parse(text));
}
BENCHMARK(BM_ParseLongStep)->Unit(benchmark::kMicrosecond);

void BM_CompareEqualForms(benchmark::State& state) {
    // The learner's square expands to this reference: the x^2 terms give 1 + 2(1/4) = 3/2, the x
    // term 2(-1)(1/4) = -1/2 and the constant 1/16. The texts differ, so the match has to come
    // from the algebra.
    const QString reference = QStringLiteral("x^4-2x^3+3/2x^2-x/2+1/16");
    const QString learner = QStringLiteral("(x^2-x+1/4)^2");
    if (!StepMath::compare(learner, reference).correct) return state.SkipWithError("the forms differ");
    for (auto _ : state) benchmark::DoNotOptimize(StepMath::compare(learner, reference));
}
BENCHMARK(BM_CompareEqualForms)->Unit(benchmark::kMicrosecond);

struct App {
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    App() {
        // The folders and the manual clock are set before Startup::App is built, so its startup
        // already runs against the temporary data, the fixtures and the fixed time.
        Paths::set_data_dir(data.path());
        Paths::set_packaged_override(QString::fromUtf8(QALAMIRO_BENCH_DIR "/../tests/fixtures/guided_steps"));
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))->set_identity(QStringLiteral("أمين"), "4AM", "common_core");
    }
    ~App() {
        // The app goes first, while its folders are still in place. The flush comes last in the
        // body because the data member, and its folder with it, is removed only after the body
        // ends.
        app.reset();
        Paths::set_packaged_override({});
        Files::flush_writes();
    }
};

void BM_PreviewKeystroke(benchmark::State& state) {
    App app;
    // Declared after app, so it is destroyed first; otherwise the stage would delete a child that
    // lives on the stack.
    MathTeXLabel label(app.app->stage());
    label.resize(380, 46);
    const QString typed[2] = {QStringLiteral("3x^2-1/2x+5"), QStringLiteral("3x^2-1/2x+55")};
    int i = 0;
    for (auto _ : state) {
        // The index alternates 0, 1, 0, 1, so the constant flips between 5 and 55 and each pass
        // brings the label a changed formula.
        const StepMath::Parsed parsed = StepMath::parse(typed[i++ & 1]);
        label.set_source(QLatin1Char('$') + StepMath::to_tex(parsed.poly) + QLatin1Char('$'));
    }
}
BENCHMARK(BM_PreviewKeystroke)->Unit(benchmark::kMillisecond);

void BM_SubmitWithoutSave(benchmark::State& state) {
    App app;
    GuidedStepsEngine engine;
    // The same instant as the manual clock in App, here in seconds instead of milliseconds.
    engine.setup(QStringLiteral("equations_4am"), json::object(), 1789462800);
    const json start = engine.state();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.submit(QStringLiteral("3(x+2)")));
        state.PauseTiming();
        // Puts back the state saved before the loop, untimed, so each submit judges the same step
        // and not the one after it.
        engine.set_state(start);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SubmitWithoutSave)->Unit(benchmark::kMicrosecond);

void BM_RebuildStepView(benchmark::State& state) {
    App app;
    // Both statics are set before the constructor runs, so the screen finds them whenever it reads
    // them.
    GuidedStepsScreen::selected_module = QStringLiteral("equations_4am");
    GuidedStepsScreen::skip_confidence_once = true;
    auto* screen = new GuidedStepsScreen;
    app.app->stage()->add_screen(screen);
    app.app->stage()->set_current_screen(screen);
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        screen->_render_step();
        // Delivers the layout requests posted by the rebuild, so their cost is timed and the grab
        // draws the new arrangement.
        QCoreApplication::sendPostedEvents();
        screen->grab();
        state.PauseTiming();
        FrameClock::instance().step();  // the old column is freed at the end of the frame
        state.ResumeTiming();
    }
    // The static outlives this App, so it is cleared for whatever runs next in the process.
    GuidedStepsScreen::selected_module.clear();
}
BENCHMARK(BM_RebuildStepView)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN();
