// The geometry board's canvas on a phone's budget: a drag step with its info lines at most 30 µs,
// a pick (press and release) at most 2 µs, and a full repaint of the busiest modes (DOT and
// TRIG) with anti-aliasing at most 2 ms at 380x300 and at most 4 ms at 1048x460.
#include "support/bench_main.h"

#include "geometry/GeometryCanvas.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

namespace {

void send(GeometryCanvas& canvas, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
}

QPointF screen_of(const GeometryCanvas& canvas, char name) {
    const QVector2D p = canvas.points().at(name);
    return canvas.to_screen(QPointF(p.x(), p.y()));
}

// A free point held and moved back and forth, so every step moves it and reports the lines.
void BM_DragStepWithLines(benchmark::State& state) {
    GeometryCanvas canvas;
    canvas.resize(380, 300);
    canvas.show();  // a hidden widget gets its resize only when shown
    canvas.set_mode(int(state.range(0)));
    qint64 lines = 0;
    QObject::connect(&canvas, &GeometryCanvas::info_changed, [&lines](const QList<InfoLine>& l) { lines += l.size(); });
    const char held = canvas.points().begin()->first;
    const QPointF from = screen_of(canvas, held);
    send(canvas, QEvent::MouseButtonPress, from);
    if (!canvas.held()) state.SkipWithError("nothing picked");
    int flip = 0;
    for (auto _ : state) send(canvas, QEvent::MouseMove, from + QPointF((++flip & 1) ? 7.3 : -7.3, 3.1));
    if (lines == 0) state.SkipWithError("no lines reported");
}
BENCHMARK(BM_DragStepWithLines)->Arg(GeometryCanvas::DOT)->Arg(GeometryCanvas::TRIG)->Arg(GeometryCanvas::PYTHAGORE)
    ->Unit(benchmark::kMicrosecond);

void BM_PickAndRelease(benchmark::State& state) {
    GeometryCanvas canvas;
    canvas.resize(380, 300);
    canvas.show();  // a hidden widget gets its resize only when shown
    canvas.set_mode(GeometryCanvas::THALES);
    const QPointF at = screen_of(canvas, 'M') + QPointF(5, 5);
    for (auto _ : state) {
        send(canvas, QEvent::MouseButtonPress, at);
        send(canvas, QEvent::MouseButtonRelease, at);
    }
    send(canvas, QEvent::MouseButtonPress, at);
    if (canvas.held() != 'M') state.SkipWithError("the press picked nothing");
}
BENCHMARK(BM_PickAndRelease)->Unit(benchmark::kMicrosecond);

void BM_Repaint(benchmark::State& state) {
    const QSize size(int(state.range(1)), int(state.range(2)));
    GeometryCanvas canvas;
    canvas.resize(size);
    canvas.show();
    canvas.set_mode(int(state.range(0)));
    // A point held, so the bubble is drawn as well.
    send(canvas, QEvent::MouseButtonPress, screen_of(canvas, canvas.points().begin()->first));
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    for (auto _ : state) {
        // The canvas's own painting: the page behind it is not the canvas's cost.
        canvas.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_Repaint)
    ->Args({GeometryCanvas::DOT, 380, 300})
    ->Args({GeometryCanvas::TRIG, 380, 300})
    ->Args({GeometryCanvas::DOT, 1048, 460})
    ->Args({GeometryCanvas::TRIG, 1048, 460})
    ->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN();
