// The adaptive session screen on a phone, for a 3AS learner. Goals: a question page with a diagram
// and four formula options 12 ms, the feedback page 15 ms, a diagram redraw 1 ms at 412 px wide,
// the state save before each question and after each answer 5 ms for a 500-event state.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveSessionScreen.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/SkillDiagram.h"
#include "engine/FrameClock.h"
#include "lessons/ChapterConfidence.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include "support/adaptive_history.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// One id ties the catalog entry, the questions, the selected skill and the saved history together,
// so they must all use this constant.
const char SKILL[] = "bench_skill";
using Steady = std::chrono::steady_clock;

// The index varies the fields so the bank is not uniform: question 7 gets family_2, intent
// application, rank 2 and a diagram with b = 1. Option a is the correct one, and b carries the
// misconception "sign", which the catalog in SessionApp must also name.
json question(int i, const char* kind) {
    const std::string n = std::to_string(i);
    return {{"id", "q" + n},
            {"kind", kind},
            {"skill_id", SKILL},
            {"family", "family_" + std::to_string(i % 5)},
            {"pedagogy_intent", i % 3 == 0 ? "method" : "application"},
            {"pedagogy_rank", 1 + i % 3},
            {"hint", "ابدأ بتبسيط $\\frac{x^2-1}{x-1}$"},
            {"question", "احسب $\\lim_{x\\to " + n + "} \\frac{x^{2}-" + n + "^{2}}{x-" + n + "}$ ثم اختر الإجابة"},
            {"display_math", {"$f(x)=\\frac{x^{2}-1}{x-1}$", "لدينا $x \\neq 1$"}},
            {"diagram", {{"type", "graph"}, {"a", 1}, {"b", i % 3}, {"at", 2}}},
            {"explanation", {"نبسط الكسر: $\\frac{(x-1)(x+1)}{x-1}=x+1$", "ثم نعوض $x=" + n + "$"}},
            {"options",
             {{{"id", "a"}, {"latex", "$\\frac{2x+1}{\\sqrt{x^{2}+3x+5}}-\\frac{x^{3}-1}{x+" + n + "}$"}},
              {{"id", "b"}, {"latex", "$\\sqrt{\\frac{x^{4}+3x^{3}}{x^{2}+7}}+\\frac{1}{2}$"}, {"misconception_id", "sign"}},
              {{"id", "c"}, {"latex", "$\\frac{x^{2}+2x+1}{x^{2}-1}+\\sqrt{x^{4}+11}$"}},
              {{"id", "d"}, {"latex", "$" + n + "\\cdot\\frac{3}{4}-\\sqrt{2}$"}}}},
            {"correct_option_id", "a"}};
}

// Makes 36 questions (4 + 3 + 4 + 16 + 6 + 3). The index runs on across the kinds, so ids stay
// unique: q0 to q3 are diagnostic, q4 to q6 confirm.
json bank() {
    json rows = json::array();
    int i = 0;
    // Only the first element spells out std::pair; the list's type is deduced from it and the
    // other braces convert to that type.
    for (const auto& [kind, count] : {std::pair{"diagnostic", 4}, {"confirm", 3}, {"support", 4}, {"practice", 16},
                                      {"transfer", 6}, {"delayed", 3}})
        for (int k = 0; k < count; ++k) rows.push_back(question(i++, kind));
    return rows;
}

json state_of(int events) {
    json state = {{"schema_version", 1}, {"skill_id", SKILL}, {"status", "improving"}, {"review_due", 0},
                  {"cause", ""}, {"cause_confidence", "none"}, {"history", json::array()}};
    state["history"] = answered_history(events, SKILL, 1789462000 + events);
    return state;
}

// No event loop runs in these benchmarks, so this does one turn by hand. Deferred deletes need
// their own call, since the plain one leaves them waiting outside a loop; without it, replaced
// pages would pile up from one iteration to the next.
void frame() {
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The started app with a packaged catalog of one skill whose bank has diagrams and long formulas.
struct SessionApp {
    // Declared before the app so that it is destroyed after it: the folder with the catalog and
    // bank outlasts the app.
    QTemporaryDir packaged;
    LearnerApp learner;
    SessionApp() {
        const json catalog = {{"entries",
                               {{{"id", SKILL},
                                 {"title", "نهايات الدوال الناطقة"},
                                 {"scope", "حساب النهايات"},
                                 {"streams", {"mathematics"}},
                                 {"module", "M1"},
                                 {"misconceptions", {{"sign", "خطأ في الإشارة"}}},
                                 {"bank_file", "banks/bench.json"}}}},
                              {"modules", json::object()}};
        // Both files are in place before the override points at their folder. The bank's path must
        // match bank_file in the catalog above.
        put("curriculum/adaptive_v2/catalog.json", catalog.dump());
        put("banks/bench.json", json{{"questions", bank()}}.dump());
        Paths::set_packaged_override(packaged.path());
    }
    ~SessionApp() { Paths::set_packaged_override(QString()); }
    void put(const QString& relative, const std::string& text) {
        // For "banks/bench.json" this makes the folder "banks" inside the temporary one.
        QDir(packaged.path()).mkpath(QFileInfo(relative).path());
        Files::atomic_write(QDir(packaged.path()).filePath(relative), QByteArray::fromStdString(text));
    }
    // A fresh session on screen, under no self-assessment prompt.
    AdaptiveSessionScreen* open() {
        auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
        AdaptiveSkillLibrary::set_selected_skill_id(SKILL);
        // Going through the menu first means that a second call, made while a session is still
        // showing, leaves that session before opening the next.
        nav->change_scene(QStringLiteral("ui/MainMenu"));
        for (int i = 0; i < 3; ++i) frame();
        nav->change_scene(AdaptiveSkillScreen::PATH);
        for (int i = 0; i < 3; ++i) frame();
        // Null when another screen is showing, so callers must check the result before using it.
        auto* screen = qobject_cast<AdaptiveSessionScreen*>(learner.stage()->current_screen());
        // findChildren returns a list of its own, so closing a prompt does not disturb the loop.
        // The frame after it handles the events this posts, keeping them out of the first
        // measurement.
        if (screen)
            for (ChapterConfidence* prompt : screen->findChildren<ChapterConfidence*>()) prompt->close_prompt();
        frame();
        return screen;
    }
};

// Showing the question again rebuilds the whole page (and saves first), as "next" does.
void BM_QuestionPageWithDiagramAndFormulaOptions(benchmark::State& s) {
    SessionApp app;
    AdaptiveSessionScreen* screen = app.open();
    if (!screen) return s.SkipWithError("the session screen did not open");
    // One untimed page first, so that costs paid only on first showing stay out of the figures.
    screen->_show_next();
    frame();
    for (auto _ : s) {
        const auto start = Steady::now();
        screen->_show_next();
        // Sizes the content now, inside the timed span. The frame that follows also delivers the
        // deferred deletes, so any the rebuild leaves behind are counted too.
        screen->content()->adjustSize();
        frame();
        s.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
    }
    // A page without its diagram would give a figure that looks too good, so the run is reported
    // as an error instead.
    if (!screen->findChild<SkillDiagram*>()) s.SkipWithError("no diagram on the page");
}
BENCHMARK(BM_QuestionPageWithDiagramAndFormulaOptions)->UseManualTime()->Unit(benchmark::kMillisecond);

// A wrong answer: the longest feedback page (cause, correct option, explanations), save included.
void BM_FeedbackPage(benchmark::State& s) {
    SessionApp app;
    AdaptiveSessionScreen* screen = app.open();
    if (!screen) return s.SkipWithError("the session screen did not open");
    for (auto _ : s) {
        s.PauseTiming();
        // Each iteration uses up a question, so a session runs out in the course of the benchmark.
        // A new one is then opened outside the measured span, as is the question page itself.
        if (screen->model()->ended()) screen = app.open();
        screen->_show_next();
        frame();
        s.ResumeTiming();
        const auto start = Steady::now();
        // Option b is wrong, as the bank's correct option is a, and its misconception "sign" has a
        // text in the catalog.
        screen->_answer(QStringLiteral("b"));
        screen->content()->adjustSize();
        frame();
        // With UseManualTime this value in seconds is what gets reported, so only the answer, the
        // layout and one frame count.
        s.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
    }
}
BENCHMARK(BM_FeedbackPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DiagramRedraw(benchmark::State& s) {
    LearnerApp app;
    const json kinds[] = {{{"type", "right_triangle"}, {"triangle", {5, 12, 13}}, {"a", 2}},
                          {{"type", "thales"}, {"a", 2}, {"c", 3}},
                          {{"type", "bars"}, {"values", {2, 4, 3, 5}}},
                          {{"type", "graph"}, {"a", 1}, {"b", 0}, {"at", 2}}};
    SkillDiagram diagram;
    diagram.resize(412, SkillDiagram::MIN_HEIGHT);
    // Made once, so its allocation is not measured. Premultiplied ARGB is the format Qt's raster
    // painter handles best.
    QImage image(diagram.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : s) {
        s.PauseTiming();
        // Takes the four kinds in turn, the fifth iteration drawing the triangle again, so the
        // result is an average over them. Configuring happens while the timer is paused; only
        // render is measured.
        diagram.configure(kinds[i++ % 4]);
        s.ResumeTiming();
        diagram.render(&image);
    }
}
BENCHMARK(BM_DiagramRedraw)->Unit(benchmark::kMicrosecond);

void BM_SaveStateOf500Events(benchmark::State& s) {
    SessionApp app;
    const json state = state_of(500);
    // Worked out once before the loop, like the state, so that only the save is timed. A refused
    // save ends the benchmark with an error, since its time would mean nothing.
    const QString key = AdaptiveSkillLibrary::key(nullptr, SKILL);
    for (auto _ : s)
        if (!AdaptiveSkillLibrary::save_progress(nullptr, SKILL, key, state)) return s.SkipWithError("save refused");
}
BENCHMARK(BM_SaveStateOf500Events)->Unit(benchmark::kMillisecond);
}  // namespace

QALAMIRO_BENCH_MAIN()
