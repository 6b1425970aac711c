// The answer validator on a phone's budget: a number or a fraction in 20 µs at most, a
// 120-character expression over the seven samples in 50 µs, the worst input under the caps in
// 200 µs; the typed-answer exercise built in 30 ms and the solution panel of 10 steps in 25 ms,
// at 412x915.
#include "support/bench_main.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/answers/GlobalMathValidator.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/solution/StepByStepPanel.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// Grades once before the loop and skips the run if the status is not the expected one, so an
// answer turned down early cannot pass for a fast time. The spec comes in already parsed, which
// keeps JSON parsing out of the figure.
void grade(benchmark::State& state, const json& spec, const QString& text, const char* status) {
    if (GlobalMathValidator::grade(spec, text).status != QLatin1String(status)) {
        state.SkipWithError("unexpected grade");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(GlobalMathValidator::grade(spec, text));
}

void BM_GradeNumber(benchmark::State& state) {
    // The typed 3/4 is spelled like neither 0.75 nor 0,75, so it has to be matched by value.
    grade(state, json::parse(R"({"type":"number","value":0.75,"accepted":["0,75"]})"), QStringLiteral("3/4"), "correct");
}
BENCHMARK(BM_GradeNumber)->Unit(benchmark::kMicrosecond);

void BM_GradeReducedFraction(benchmark::State& state) {
    grade(state, json::parse(R"({"type":"fraction","value":"5/6","require_reduced":true})"), QStringLiteral("5/6"), "correct");
}
BENCHMARK(BM_GradeReducedFraction)->Unit(benchmark::kMicrosecond);

// 120 characters on each side, every sample usable.
void BM_GradeExpression120(benchmark::State& state) {
    // The root, the logarithm and the divisor x^2+3 stay defined for every real x: their arguments
    // are at least 1, 2 and 3.
    const QString reference = QStringLiteral("3*x^4-2*x^3+x^2/5-7*x+sqrt(x^2+1)*exp(x/10)-ln(abs(x)+2)+sin(2*x)*cos(x)-tan(x/7)+(x+1)*(x-2)/(x^2+3)+abs(x-1)+2*x/9-12");
    QString answer = reference;
    // Respells the answer so that it differs from the reference as text: dropping the * takes one
    // character off 119 and .0 adds two, giving 120.
    answer.replace(QStringLiteral("3*x^4"), QStringLiteral("3x^4")).replace(QStringLiteral("-12"), QStringLiteral("-12.0"));
    json spec = {{"type", "expression"}, {"value", reference.toStdString()}};
    state.counters["chars"] = double(answer.size());
    grade(state, spec, answer, "correct");
}
BENCHMARK(BM_GradeExpression120)->Unit(benchmark::kMicrosecond);

// At the caps: 32 levels of functions and a product filling the rest of the 256 characters.
void BM_GradeWorstCapped(benchmark::State& state) {
    QString inner = QStringLiteral("x");
    QString text;
    for (int i = 0; i < 16; ++i) text += QStringLiteral("abs(cos(");
    // The openings take 16 * 8 = 128 characters and their closing brackets 32, which leaves 256 -
    // 128 - 32 - 1 = 95. The product grows by two from 1 to exactly 95, so the text ends at 255.
    const int room = 256 - text.size() - 32 - 1;
    while (inner.size() + 2 <= room) inner += QStringLiteral("*x");
    text += inner + QString(32, u')');
    json spec = {{"type", "expression"}, {"value", text.toStdString()}};
    state.counters["chars"] = double(text.size());
    grade(state, spec, text, "correct");
}
BENCHMARK(BM_GradeWorstCapped)->Unit(benchmark::kMicrosecond);

// Over the caps: refused before any work.
void BM_GradeOverCap(benchmark::State& state) {
    json spec = {{"type", "expression"}, {"value", "x"}};
    // Only 81 characters long, so it is the 40 levels of brackets, against 32, that go over.
    grade(state, spec, QString(40, u'(') + QStringLiteral("x") + QString(40, u')'), "unknown");
}
BENCHMARK(BM_GradeOverCap)->Unit(benchmark::kMicrosecond);

struct App {
    // Declared before app so that it is destroyed after it: the folder must outlive the app and
    // its last writes.
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    json card;
    App() {
        // The data folder and the clock are set before the app is built, so its start-up already
        // runs on both.
        Paths::set_data_dir(data.path());
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
        // The card is copied out of the bank; it stays a JSON null if no card has this id.
        for (const json& c : *banks->get_all_flashcards(QStringLiteral("ported/1AS_M3")))
            if (FlashcardManager::card_id(c) == "1AS_M3_016") card = c;
    }
    ~App() {
        // The app goes first, so that writes queued during its teardown are flushed too, while the
        // folder still exists.
        app.reset();
        Files::flush_writes();
    }
    InputExercise* exercise() {
        auto* ex = new InputExercise;
        ex->setup(card);
        app->stage()->add_screen(ex);
        // No event loop runs here, so posted events are delivered by hand before the picture is
        // taken.
        QCoreApplication::sendPostedEvents();
        ex->grab();  // laid out and drawn once
        return ex;
    }
};

void BM_BuildExercise(benchmark::State& state) {
    // Built outside the loop, so the app's start-up is not timed.
    App app;
    for (auto _ : state) {
        InputExercise* ex = app.exercise();
        state.PauseTiming();
        // The caller deletes the exercise, so each iteration builds on a stage without the
        // previous one.
        delete ex;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildExercise)->Unit(benchmark::kMillisecond);

void BM_PanelTenSteps(benchmark::State& state) {
    App app;
    json steps = json::array();
    for (int i = 1; i <= 10; ++i)
        steps.push_back("نعوّض في العبارة: $f(" + std::to_string(i) + ")=3\\times " + std::to_string(i) + "^2-5\\times " +
                        std::to_string(i) + "+2$ ثم نبسّط.");
    InputExercise* ex = app.exercise();
    for (auto _ : state) {
        auto* panel = new StepByStepPanel(ex);
        panel->open(ex->statement(), steps);
        // All ten steps are revealed before the grab, so the picture includes every one of them.
        panel->reveal_all();
        QCoreApplication::sendPostedEvents();
        panel->grab();
        state.PauseTiming();
        delete panel;
        FrameClock::instance().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelTenSteps)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN();
