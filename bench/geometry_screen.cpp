// The geometry screen on a phone's budget: built and laid out at most 30 ms at 412x915; the
// measures panel rebuilt for one change of lines (at most eight) at most 2 ms; a drag frame (one
// step, the canvas's repaint and the panel) at most 8 ms at 1080x2400; a challenge judged at
// most 2 µs.
#include "support/bench_main.h"
#include "support/screen_build.h"

#include "geometry/GeometryCanvas.h"
#include "geometry/InteractiveGeometryGame.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <nlohmann/json.hpp>

namespace {

using Game = InteractiveGeometryGame;

void as_year(const char* year) {
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QString::fromLatin1(year), QStringLiteral("mathematics"));
}

void BM_BuildScreen(benchmark::State& state) {
    LearnerApp app;
    as_year("2AS");
    build_screen_on(state, app.stage(), Game::PATH);
}
BENCHMARK(BM_BuildScreen)->Unit(benchmark::kMillisecond);

// The open screen at a size, on DOT (eight lines).
struct OpenBoard {
    LearnerApp app;
    Game* game = nullptr;
    explicit OpenBoard(QSize size) {
        as_year("2AS");
        app.stage()->resize(size);
        game = qobject_cast<Game*>(ScreenRegistry::instance().instantiate(Game::PATH, app.stage()));
        app.stage()->add_screen(game);
        app.stage()->set_current_screen(game);
        for (int i = 0; i < 3; ++i) {
            FrameClock::instance().step();
            QCoreApplication::sendPostedEvents();
        }
        game->_select_mode(GeometryCanvas::DOT);
        QCoreApplication::sendPostedEvents();
    }
};

void BM_MeasuresPanel(benchmark::State& state) {
    OpenBoard board(QSize(412, 915));
    const QList<InfoLine> lines = board.game->canvas()->info_lines();
    if (lines.size() > 8) state.SkipWithError("more than eight lines");
    for (auto _ : state) {
        emit board.game->canvas()->info_changed(lines);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_MeasuresPanel)->Unit(benchmark::kMicrosecond);

void send(QWidget* to, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

void BM_DragFrame(benchmark::State& state) {
    OpenBoard board(QSize(1080, 2400));
    GeometryCanvas* canvas = board.game->canvas();
    const QVector2D b = canvas->points().at('B');
    const QPointF from = canvas->to_screen({b.x(), b.y()});
    send(canvas, QEvent::MouseButtonPress, from);
    if (canvas->held() != 'B') state.SkipWithError("nothing picked");
    QImage frame(board.game->size(), QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        send(canvas, QEvent::MouseMove, from + QPointF((++flip & 1) ? 9.3 : -9.3, 4.1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter p(&frame);
        board.game->render(&p);
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

void BM_Evaluate(benchmark::State& state) {
    const nlohmann::ordered_json metrics{{"mode", "dot"}, {"dot", 1.0},  {"angle_deg", 61.0}, {"nu", 4.0},
                                         {"nv", 3.0},     {"area", 6.1}, {"proj", 0.2}};
    const Game::Challenge& challenge = Game::CHALLENGES()[GeometryCanvas::DOT].at(9);  // nu, near the end
    for (auto _ : state) benchmark::DoNotOptimize(Game::_evaluate(challenge, metrics));
}
BENCHMARK(BM_Evaluate)->Unit(benchmark::kNanosecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
