// Lesson maths conversion and the guided lesson presenter.
// Goals: LessonMath::source of a 300-character mixed line <= 60 us; the steps of a 40-step lesson
// built <= 2 ms; the presenter opened <= 40 ms at 412x915; a typing frame <= 0.5 ms; no frame
// callback on maths steps, after the reveal or in the background (the frame_callbacks counters,
// which must read 0).
#include "support/bench_main.h"
#include "support/hosted_app.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonMath.h"
#include "shell/AppLifecycle.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {

QString mixed_line() {
    const QString piece = QStringLiteral(
        "حل المعادلة x² − 4 = 0 في ℝ، ثم احسب uₙ₊₁ = 2uₙ + √(x+1) حيث AB⃗ = 2CD⃗ على ]0؛+∞[ "
        "ولدينا $f(x)=x^2$ و f(x) = 2x + 1. ");
    QString line;
    while (line.size() < 300) line += piece;
    return line.left(300);
}

// Sections of a heading, a body, three key points and an example of three steps: nine steps each.
nlohmann::json lesson_of(int sections, bool maths) {
    nlohmann::json doc = {{"title", "الاشتقاقية"}, {"summary", "العدد المشتق نهاية نسبة التزايد."}};
    doc["objectives"] = {"حساب العدد المشتق.", "كتابة معادلة المماس."};
    for (int i = 0; i < sections; ++i) {
        nlohmann::json steps = nlohmann::json::array();
        for (int k = 0; k < 3; ++k) steps.push_back({{"text", "f'(x) = 3x² − 3"}, {"rule", "مشتقة كثير حدود"}});
        doc["sections"].push_back({{"heading", "اتجاه التغير"},
                                   {"body", maths ? "إذا كانت f'(x) > 0 فإن f متزايدة تمامًا على المجال."
                                                  : "نعبّر عن المقدار بدالة لمتغير واحد ثم ندرس إشارة مشتقتها على مجال مناسب."},
                                   {"key_points", {"نلخص الدراسة في جدول.", "نحدد المجال من المعطيات.", "نتحقق من النتيجة."}},
                                   {"examples", {{{"prompt", "ادرس تغيرات f(x) = x³ − 3x."}, {"solution_steps", steps}}}}});
    }
    return doc;
}

void BM_SourceOfMixedLine(benchmark::State& state) {
    const QString line = mixed_line();
    for (auto _ : state) benchmark::DoNotOptimize(LessonMath::source(line));
}
BENCHMARK(BM_SourceOfMixedLine)->Unit(benchmark::kMicrosecond);

void BM_BuildFortySteps(benchmark::State& state) {
    const nlohmann::json doc = lesson_of(4, true);  // welcome, objectives, 4 × 9, summary, closing: 40
    for (auto _ : state) benchmark::DoNotOptimize(GuidedLessonOverlay::_build_steps(doc));
    state.counters["steps"] = double(GuidedLessonOverlay::_build_steps(doc).size());
}
BENCHMARK(BM_BuildFortySteps)->Unit(benchmark::kMillisecond);

struct App : HostedApp {
    GuidedLessonOverlay* open(const nlohmann::json& doc) {
        auto* p = new GuidedLessonOverlay(host);
        p->open(doc);
        QCoreApplication::sendPostedEvents();
        return p;
    }
};

void BM_OpenPresenter(benchmark::State& state) {
    App app;
    const nlohmann::json doc = lesson_of(4, true);
    for (auto _ : state) {
        GuidedLessonOverlay* p = app.open(doc);
        p->repaint();  // its first picture
        state.PauseTiming();
        delete p;
        App::frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPresenter)->Unit(benchmark::kMillisecond);

void BM_TypingFrame(benchmark::State& state) {
    App app;
    GuidedLessonOverlay* p = app.open(lesson_of(1, false));
    for (int i = 0; i < 30; ++i) App::frame();  // the bubble's entrance is over
    while (p->current_index() < 3) p->_on_next();  // the body: a long plain text
    // The frame and the bubble's new picture, drawn as the window would draw it.
    QWidget* bubble = p->findChild<QWidget*>(QStringLiteral("LessonBubbleText"));
    QImage picture(bubble->size(), QImage::Format_ARGB32_Premultiplied);
    const qint64 before = p->typing_frames();
    for (auto _ : state) {
        if (!p->revealing()) {
            state.PauseTiming();
            p->_on_repeat();
            state.ResumeTiming();
        }
        App::frame();
        QPainter painter(&picture);
        bubble->render(&painter);
    }
    state.counters["typed_frames"] = double(p->typing_frames() - before);
}
BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMicrosecond);

// Frames that run the typewriter where nothing should be typed; every counter must read 0.
void BM_IdleFramesRunNoCallback(benchmark::State& state) {
    App app;
    GuidedLessonOverlay* p = app.open(lesson_of(1, true));
    auto count = [&](auto&& prepare) {
        prepare();
        const qint64 before = p->typing_frames();
        for (int i = 0; i < 120; ++i) App::frame();
        return double(p->typing_frames() - before);
    };
    double maths = 0, revealed = 0, background = 0;
    for (auto _ : state) {
        maths = count([&] {
            while (p->current_index() < 3) p->_on_next();  // the body holds maths
        });
        revealed = count([&] {
            p->_on_prev();
            p->_on_next();  // the heading, shown whole
        });
        background = count([&] {
            p->_on_repeat();
            Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->on_background();
        });
        Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->on_foreground();
        while (p->current_index() > 0) p->_on_prev();
    }
    state.counters["frame_callbacks_maths"] = maths;
    state.counters["frame_callbacks_revealed"] = revealed;
    state.counters["frame_callbacks_background"] = background;
}
BENCHMARK(BM_IdleFramesRunNoCallback)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
