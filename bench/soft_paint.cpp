// Painting costs of a login-sized pane's first paint (its shadow picture built, then the box) and
// of the login's background with its two radial glows, at 412x915 and at 1080x2400 (ratio 2.625).
// Both are part of the frame that swaps a screen in: goal <= 8 ms for that whole frame.
#include "engine/Glow.h"
#include "engine/StyleBox.h"
#include "support/bench_main.h"

#include <QImage>
#include <QPainter>

namespace {

QImage canvas(double dpr) {
    QImage image((QSizeF(412, 915) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(246, 248, 255));
    return image;
}

double ratio(const benchmark::State& state) { return state.range(0) == 1 ? 1.0 : 2.625; }

void BM_PaneFirstPaint(benchmark::State& state) {
    QImage image = canvas(ratio(state));
    StyleBox pane;
    pane.bg_color = QColor(255, 255, 255, 247);
    pane.border_color = QColor(0xDD, 0xE4, 0xF2);
    pane.set_border_width_all(1);
    pane.set_corner_radius_all(16);
    pane.shadow_color = QColor::fromRgbF(0.06f, 0.16f, 0.33f, 0.055f);
    pane.shadow_size = 5;
    pane.shadow_offset = QPointF(0, 3);
    int i = 0;
    for (auto _ : state) {
        // A height not among the 64 kept pictures, so each paint builds its own, as a first does.
        const double height = 800 + (i++ % 100);
        QPainter p(&image);
        pane.paint(p, QRectF(11, 5, 390, height));
    }
}
BENCHMARK(BM_PaneFirstPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LoginBackground(benchmark::State& state) {
    QImage image = canvas(ratio(state));
    const QRectF area(0, 0, 412, 915);
    const double r = 915 * 0.55;
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(area, QColor(246, 248, 255));
        p.setRenderHint(QPainter::Antialiasing);
        paint_glow(p, area, QPointF(412 * 0.9, 915 * 0.08), r, QColor(57, 72, 181, 46));
        paint_glow(p, area, QPointF(412 * 0.1, 915 * 0.95), r * 0.9, QColor(242, 183, 70, 40));
    }
}
BENCHMARK(BM_LoginBackground)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
