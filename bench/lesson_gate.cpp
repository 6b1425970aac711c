// The lesson overlay, its explainer topics, the resume tracker and the lesson quiz's rounds.
// Goals: the overlay opened on a packaged lesson (reader in guided mode) <= 50 ms; _lesson_topics
// of a long lesson <= 1 ms; a tracker tick with nothing to record <= 20 us; the lesson quiz's
// rounds from two decks <= 3 ms.
#include "support/bench_main.h"
#include "support/learner_app.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "lessons/LessonGate.h"
#include "lessons/LessonQuizGame.h"
#include "shell/SessionState.h"

#include <nlohmann/json.hpp>

namespace {

void frame() {
    FrameClock::instance().step();
    QCoreApplication::sendPostedEvents();
}

void BM_OpenGate(benchmark::State& state) {
    LearnerApp app;
    auto* host = new Screen;
    app.stage()->add_screen(host);
    app.stage()->set_current_screen(host);
    frame();
    for (auto _ : state) {
        auto* gate = qobject_cast<LessonGate*>(ScreenRegistry::instance().instantiate(LessonGate::PATH));
        gate->setParent(host);
        gate->setGeometry(host->rect());
        gate->show();
        gate->open(QStringLiteral("3AS_MATH_M3_LESSON"));
        state.PauseTiming();
        delete gate;
        frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGate)->Unit(benchmark::kMillisecond);

// Twenty sections of a few sentences each, no keyword until the very end.
void BM_LessonTopics(benchmark::State& state) {
    nlohmann::json doc = {{"title", "درس طويل"}, {"objectives", {"هدف أول", "هدف ثان"}}};
    for (int i = 0; i < 20; ++i)
        doc["sections"].push_back({{"heading", "قسم"},
                                   {"body", "نَصٌّ طويل يشرح الفكرة خطوةً بخطوة ويُعيد صياغتها بأمثلة كثيرة من الحياة اليومية. "
                                            "ثم يعود إلى التعريف ويُلخّصه في جملة قصيرة."},
                                   {"key_points", {"نقطة أولى", "نقطة ثانية"}}});
    doc["sections"].back()["body"] = "المناقشة البيانية";
    for (auto _ : state) benchmark::DoNotOptimize(LessonGate::_lesson_topics(doc, QStringLiteral("3AS")));
}
BENCHMARK(BM_LessonTopics)->Unit(benchmark::kMicrosecond);

void BM_TrackerTick(benchmark::State& state) {
    LearnerApp app;
    ScreenRegistry::instance().add(QStringLiteral("games/bench"), [] { return new Screen; });
    QWidget* screen = ScreenRegistry::instance().instantiate(QStringLiteral("games/bench"));
    app.stage()->add_screen(screen);
    app.stage()->set_current_screen(screen);
    auto* session = Services::get<SessionState>(QStringLiteral("SessionState"));
    session->_track();  // recorded once; every later tick finds nothing to do
    for (auto _ : state) session->_track();
}
BENCHMARK(BM_TrackerTick)->Unit(benchmark::kMicrosecond);

void BM_QuizRounds(benchmark::State& state) {
    LearnerApp app;
    LessonQuizGame::pending_files = {QStringLiteral("ported/3AS_M3"), QStringLiteral("ported/3AS_M1")};
    LessonQuizGame quiz;
    quiz._configure();
    quiz._build_rounds();  // the banks read once, as the app has them cached by then
    for (auto _ : state) benchmark::DoNotOptimize(quiz._build_rounds());
}
BENCHMARK(BM_QuizRounds)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
