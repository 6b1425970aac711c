// The smart-teacher panel at phone size: built and laid out (goal: 40 ms); a 6,000-character reply
// with TeX typeset in its output card and laid out (goal: 25 ms), and one zoom step (the same goal);
// one redraw of the teacher avatar at 412 x 200 (goal: 0.5 ms).
#include "support/bench_main.h"
#include "support/hosted_app.h"

#include "math/MathTeXLabel.h"
#include "teacher/SmartTeacher.h"
#include "teacher/TeacherAvatar.h"

#include <QImage>
#include <QVBoxLayout>

namespace {

const QString STATEMENT = QStringLiteral("ادرس تغيرات الدالة $f(x) = \\dfrac{x^2 + 1}{x - 1}$ على مجال تعريفها.");

QString reply(int variant) {
    QString text;
    for (int i = 0; text.size() < 6000; ++i)
        text += QStringLiteral("الخطوة %1: نحسب $x^2 + %2 = \\sqrt{%1}$ ثم نستنتج.\n").arg(i).arg(i + variant);
    return text;
}

SmartTeacher* shown_panel(HostedApp& hosted) {
    auto* column = hosted.host->layout() ? static_cast<QVBoxLayout*>(hosted.host->layout()) : new QVBoxLayout(hosted.host);
    auto* panel = new SmartTeacher(hosted.host);
    column->addWidget(panel);
    panel->show();
    panel->setup(STATEMENT, QStringLiteral("$x = 1$"), QStringLiteral("ex"));
    HostedApp::frame();
    return panel;
}

void BM_PanelBuild(benchmark::State& state) {
    HostedApp hosted;
    for (auto _ : state) {
        SmartTeacher* panel = shown_panel(hosted);
        benchmark::DoNotOptimize(panel->sizeHint());
        state.PauseTiming();
        delete panel;
        HostedApp::frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelBuild)->Unit(benchmark::kMillisecond);

void BM_LongReplyLaidOut(benchmark::State& state) {
    HostedApp hosted;
    SmartTeacher* panel = shown_panel(hosted);
    const QString texts[2] = {reply(0), reply(1)};  // two, so no layout is reused
    int i = 0;
    for (auto _ : state) {
        panel->_ai_request_owned = true;  // as a reply to the panel's own request
        panel->_ai_request_context = panel->_student_context();
        panel->_on_completed(true, texts[i++ % 2]);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(panel->_output->height());
    }
    if (panel->_output->height() < 2000) state.SkipWithError("the reply was not laid out");
}
BENCHMARK(BM_LongReplyLaidOut)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state) {
    HostedApp hosted;
    SmartTeacher* panel = shown_panel(hosted);
    panel->_ai_request_owned = true;
    panel->_ai_request_context = panel->_student_context();
    panel->_on_completed(true, reply(0));
    QCoreApplication::sendPostedEvents();
    int i = 0;
    for (auto _ : state) {
        panel->_set_zoom(i++ % 2 ? SmartTeacher::FS_START : SmartTeacher::FS_START + 2);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(panel->_output->height());
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

void BM_AvatarRedraw(benchmark::State& state) {
    TeacherAvatar avatar;
    avatar.resize(412, 200);
    avatar.set_mood(QStringLiteral("talking"));
    QImage target(412, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        avatar._step(1.0 / 30.0);
        avatar.render(&target);
    }
}
BENCHMARK(BM_AvatarRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
