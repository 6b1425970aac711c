// The 3AS geometry studio on a phone's budget: built and laid out at most 40 ms at 412x915; a drag
// frame (one move and the canvas's repaint) at most 8 ms at 1080x2400, and the fields' and
// readings' refresh that follows every 0.08 s at most 5 ms; a lab switch at most 30 ms; a save at
// most 5 ms.
#include "support/bench_main.h"
#include "support/screen_build.h"

#include "geometry/Geometry3ASCanvas.h"
#include "geometry/Geometry3ASStudio.h"
#include "geometry/InteractiveGeometryGame.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

using Game = InteractiveGeometryGame;

void as_3as() {
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
}

void BM_BuildStudio(benchmark::State& state) {
    LearnerApp app;
    as_3as();
    app.stage()->resize(412, 915);
    build_screen_on(state, app.stage(), Game::PATH);
}
BENCHMARK(BM_BuildStudio)->Unit(benchmark::kMillisecond);

// The open studio at a size, on a lab.
struct OpenStudio {
    LearnerApp app;
    Game* game = nullptr;
    Geometry3ASStudio* studio = nullptr;
    OpenStudio(QSize size, const QString& lab) {
        as_3as();
        app.stage()->resize(size);
        game = qobject_cast<Game*>(ScreenRegistry::instance().instantiate(Game::PATH, app.stage()));
        app.stage()->add_screen(game);
        app.stage()->set_current_screen(game);
        for (int i = 0; i < 3; ++i) {
            FrameClock::instance().step();
            QCoreApplication::sendPostedEvents();
        }
        studio = qobject_cast<Geometry3ASStudio*>(game->studio());
        if (studio) studio->select_lab(lab);
        QCoreApplication::sendPostedEvents();
    }
};

void send(QWidget* to, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

// A point of vectors held by the mouse: the lab with the most to draw in the plane.
Geometry3ASCanvas* press_c(benchmark::State& state, OpenStudio& open, QPointF* from) {
    if (!open.studio) {
        state.SkipWithError("no studio");
        return nullptr;
    }
    Geometry3ASCanvas* canvas = open.studio->canvas();
    canvas->update_mapping();
    *from = canvas->world(Geometry3ASModel::point(open.studio->state(), QStringLiteral("C")));
    send(canvas, QEvent::MouseButtonPress, *from);
    if (canvas->dragged() != QLatin1String("C")) state.SkipWithError("nothing picked");
    return canvas;
}

void BM_DragFrame(benchmark::State& state) {
    OpenStudio open(QSize(1080, 2400), QStringLiteral("vectors"));
    QPointF from;
    Geometry3ASCanvas* canvas = press_c(state, open, &from);
    if (!canvas) return;
    QImage frame(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        send(canvas, QEvent::MouseMove, from + QPointF((++flip & 1) ? 9.3 : -9.3, 4.1));
        QPainter p(&frame);
        canvas->render(&p);
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// The frame on which the fields and the readings catch up with the drag, with the readings'
// card drawn again.
void BM_ReadingsRefresh(benchmark::State& state) {
    OpenStudio open(QSize(1080, 2400), QStringLiteral("vectors"));
    QPointF from;
    Geometry3ASCanvas* canvas = press_c(state, open, &from);
    if (!canvas) return;
    QWidget* card = nullptr;
    for (QLabel* l : open.studio->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("ما الذي يتغيّر؟")) card = l->parentWidget();
    if (!card) return state.SkipWithError("no readings card");
    QImage frame(card->size(), QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        send(canvas, QEvent::MouseMove, from + QPointF((++flip & 1) ? 9.3 : -9.3, 4.1));
        state.ResumeTiming();
        FrameClock::instance().step(Geometry3ASStudio::REFRESH_EVERY);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter p(&frame);
        card->render(&p);
    }
}
BENCHMARK(BM_ReadingsRefresh)->Unit(benchmark::kMillisecond);

void BM_LabSwitch(benchmark::State& state) {
    OpenStudio open(QSize(412, 915), QStringLiteral("vectors"));
    if (!open.studio) return state.SkipWithError("no studio");
    int flip = 0;
    for (auto _ : state) {
        open.studio->select_lab((++flip & 1) ? QStringLiteral("space") : QStringLiteral("vectors"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_LabSwitch)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    OpenStudio open(QSize(412, 915), QStringLiteral("space"));
    if (!open.studio) return state.SkipWithError("no studio");
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        open.studio->set_field(QStringLiteral("mx"), (++flip & 1) ? 1.5 : 2.5);
        state.ResumeTiming();
        open.studio->save_now();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
