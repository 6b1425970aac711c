// The lesson reader and the lesson practice flow.
// Goals: the reading view of a six-section lesson of about 40 lines built <= 60 ms at 412x915;
// show_lesson in guided mode <= 50 ms; the next practice card shown <= 25 ms.
#include "support/bench_main.h"
#include "support/hosted_app.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "lessons/exercises/InputExercise.h"

#include <QDir>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {

// Six sections of a heading, a body, two key points and an example of two steps with rules: 41
// lines with the objectives and the summary, maths in about half of them.
nlohmann::json six_sections() {
    nlohmann::json doc = {{"title", "الاشتقاقية"}, {"module_title", "الدوال"}, {"est_minutes", 40},
                          {"objectives", {"حساب العدد المشتق.", "كتابة معادلة المماس."}},
                          {"summary", "العدد المشتق نهاية نسبة التزايد."},
                          {"practice", {{"file", "bench/BANK"}}}};
    for (int i = 0; i < 6; ++i)
        doc["sections"].push_back(
            {{"heading", "اتجاه التغير"},
             {"body", i % 2 ? "إذا كانت f'(x) > 0 فإن f متزايدة تمامًا على المجال." : "نعبّر عن المقدار بدالة لمتغير واحد."},
             {"key_points", {"نلخص الدراسة في جدول.", "x² − 1 = (x − 1)(x + 1)"}},
             {"examples", {{{"prompt", "ادرس تغيرات f(x) = x³ − 3x."},
                            {"solution_steps", {{{"text", "f'(x) = 3x² − 3"}, {"rule", "مشتقة كثير حدود"}},
                                                {{"text", "نحدد الإشارة"}, {"rule", ""}}}}}}}});
    return doc;
}

// The packaged lesson and bank, in place before the app starts.
struct PackagedLesson {
    QTemporaryDir packaged;
    PackagedLesson() {
        Paths::set_packaged_override(packaged.path());
        QDir(packaged.path()).mkpath(QStringLiteral("lessons"));
        QDir(packaged.path()).mkpath(QStringLiteral("flashcards/bench"));
        Files::atomic_write(packaged.filePath(QStringLiteral("lessons/BENCH.json")), JsonFile::dump_compact(six_sections()));
        nlohmann::json cards = nlohmann::json::array();
        for (int i = 0; i < 50; ++i)
            cards.push_back({{"id", "c" + std::to_string(i)}, {"question", "احسب $" + std::to_string(i) + "+1$"},
                             {"validation", "input"}, {"answer_spec", {{"type", "number"}, {"value", i + 1}}}});
        Files::atomic_write(packaged.filePath(QStringLiteral("flashcards/bench/BANK.json")), JsonFile::dump_compact(cards));
    }
    ~PackagedLesson() { Paths::set_packaged_override({}); }
};

struct App : PackagedLesson, HostedApp {
    LessonScreen* reader() {
        auto* r = new LessonScreen(host);
        r->setGeometry(host->rect());
        r->show();
        return r;
    }
};

// The reading view built, or the lesson opened on its presenter, laid out and drawn once.
void BM_ShowLesson(benchmark::State& state, bool guided) {
    App app;
    for (auto _ : state) {
        LessonScreen* r = app.reader();
        r->show_lesson(QStringLiteral("BENCH"), guided, false);
        QCoreApplication::sendPostedEvents();
        r->repaint();
        state.PauseTiming();
        delete r;
        App::frame();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_ShowLesson, reading_view, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowLesson, guided, true)->Unit(benchmark::kMillisecond);

// From the end of the pause after a solved card to the next card laid out and drawn.
void BM_NextPracticeCard(benchmark::State& state) {
    App app;
    auto* flow = new ModuleFlow(app.host);
    flow->setGeometry(app.host->rect());
    flow->show();
    const QVariantMap practice{{QStringLiteral("file"), QStringLiteral("bench/BANK")}};
    flow->start_practice(practice);
    App::frame();
    for (auto _ : state) {
        state.PauseTiming();
        if (!flow->exercise()) {
            flow->start_practice(practice);
            App::frame();
        }
        QMetaObject::invokeMethod(flow->exercise(), "exercise_completed", Q_ARG(QString, QString()), Q_ARG(int, 0));
        // Up to the frame that ends the pause.
        const int frames = int(ModuleFlow::NEXT_DELAY * 60) - 1;
        for (int i = 0; i < frames; ++i) App::frame();
        state.ResumeTiming();
        while (flow->waiting()) App::frame();
        QCoreApplication::sendPostedEvents();
        if (flow->exercise()) flow->exercise()->repaint();
    }
}
BENCHMARK(BM_NextPracticeCard)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
