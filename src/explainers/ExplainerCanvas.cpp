/*
 * Paints one frame of an explainer: the background, then the drawing that a static table of member
 * function pointers holds for the current topic. draw_frame lends its painter to the kit through
 * _p for the length of that call, and the kit's primitives return without drawing while _p is
 * null. Primitives set the pen, brush and antialiasing they need, since painter state carries over
 * from one call to the next. Most shapes are reduced to points and end in line or polyline, which
 * keep non-finite coordinates away from the painter.
 */
#include "explainers/ExplainerCanvas.h"

#include "engine/Services.h"
#include "look/Palette.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {
using Canvas = ExplainerPlayer::ExplainerCanvas;

// Falls back to the light colour when no Palette service is registered, so a canvas can be built
// and painted without one.
QColor pick(const QColor& dark, const QColor& light) {
    const Palette* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return palette ? palette->pick(dark, light) : light;
}

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// A zero or non-finite length gives the zero vector instead of a division by it, so callers get an
// offset of nothing rather than NaN.
QPointF unit(QPointF v) {
    const double len = std::hypot(v.x(), v.y());
    return len > 0.0 && std::isfinite(len) ? v / len : QPointF();
}

// With y downward a positive angle looks clockwise: (1, 0) turned by 90 becomes (0, 1), which
// points down.
QPointF turned(QPointF v, double degrees) {
    const double r = qDegreesToRadians(degrees);
    // Screen y grows downward; the turn is the plain rotation of the vector's components.
    return {v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r)};
}

QPen pen_of(const QColor& col, double width) {
    QPen pen(col, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}
}  // namespace

Canvas::ExplainerCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ExplainerCanvas"));
    C_TEXT = pick(QColor::fromRgbF(0.93f, 0.94f, 0.98f), QColor::fromRgbF(0.176f, 0.176f, 0.176f));
    C_MUTE = pick(QColor::fromRgbF(0.62f, 0.65f, 0.78f), QColor::fromRgbF(0.42f, 0.4f, 0.35f));
}

QColor Canvas::background() { return pick(QColor::fromRgbF(0.07f, 0.08f, 0.16f), QColor::fromRgbF(0.992f, 0.984f, 0.957f)); }

const QHash<QString, Canvas::Drawing>& Canvas::drawings() {
    // Each chapter's drawings join here from their own file.
    static const QHash<QString, Drawing> table = [] {
        QHash<QString, Drawing> all;
        add_analysis_drawings(all);
        add_algebra_drawings(all);
        register_geometry(all);
        return all;
    }();
    return table;
}

// NaN is tested first because clamp's comparisons are false for it and would let it through.
double Canvas::_ease(double x) { return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0); }

// Tries both normals from the midpoint and keeps the one that ends farther from opposite. For a =
// (0, 0), b = (4, 0), opposite = (2, 3), n starts as (0, -1); the distances are 4 and 2, so it
// stays. If a equals b the result is the zero vector.
QPointF Canvas::_outward(QPointF a, QPointF b, QPointF opposite) {
    const QPointF d = b - a;
    QPointF n = unit(QPointF(d.y(), -d.x()));
    const QPointF mid = (a + b) / 2.0;
    const QPointF plus = mid + n - opposite, minus = mid - n - opposite;
    if (std::hypot(plus.x(), plus.y()) < std::hypot(minus.x(), minus.y())) n = -n;
    return n;
}

QString Canvas::fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

void Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    draw_frame(p);
}

void Canvas::draw_frame(QPainter& p) {
    _p = &p;
    const double W = width(), H = height();
    p.fillRect(QRectF(0, 0, W, H), background());
    if (const auto it = drawings().constFind(topic); it != drawings().constEnd()) (this->*it.value())(W, H);
    // The painter belongs to the caller and may be gone after this call, so the pointer must not
    // outlive it.
    _p = nullptr;
}

QFont Canvas::_font(int px) const {
    // The app-wide fallback font that the maths-text service installs at start.
    QFont font = QApplication::font();
    // Qt accepts only pixel sizes above zero, hence the floor of 1.
    font.setPixelSize(std::max(1, px));
    return font;
}

void Canvas::line(QPointF a, QPointF b, const QColor& col, double width, bool antialiased) {
    if (!_p || !finite(a) || !finite(b)) return;
    _p->setRenderHint(QPainter::Antialiasing, antialiased);
    _p->setPen(pen_of(col, width));
    _p->drawLine(a, b);
}

void Canvas::dashed(QPointF a, QPointF b, const QColor& col, double width) {
    if (!_p || !finite(a) || !finite(b)) return;
    _p->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(col, width);
    pen.setCapStyle(Qt::FlatCap);
    // Dash and gap of 2 units each, in units of the pen's width.
    const double w = width > 0.0 ? width : 1.0;
    // Qt multiplies dash lengths by the pen width: at width 2 the pattern is {1, 1}, drawn as 2
    // units each.
    pen.setDashPattern({2.0 / w, 2.0 / w});
    _p->setPen(pen);
    _p->drawLine(a, b);
}

// Non-finite points are dropped and their neighbours joined, so a gap in a curve is bridged by a
// straight segment. Closing needs three points and adds the first again only when the last differs
// from it.
void Canvas::polyline(const QList<QPointF>& points, const QColor& col, double width, bool closed) {
    if (!_p) return;
    QPolygonF shape;
    for (const QPointF& point : points)
        if (finite(point)) shape << point;
    if (closed && shape.size() > 2 && shape.constFirst() != shape.constLast()) shape << shape.constFirst();
    if (shape.size() < 2) return;
    _p->setRenderHint(QPainter::Antialiasing, true);
    _p->setPen(pen_of(col, width));
    _p->setBrush(Qt::NoBrush);
    _p->drawPolyline(shape);
}

void Canvas::disc(QPointF c, double r, const QColor& col) {
    // Written as !(r > 0.0) so that a NaN radius is refused along with zero and negative ones.
    if (!_p || !finite(c) || !(r > 0.0) || !std::isfinite(r)) return;
    _p->setRenderHint(QPainter::Antialiasing, true);
    _p->setPen(Qt::NoPen);
    _p->setBrush(col);
    _p->drawEllipse(c, r, r);
    _p->setBrush(Qt::NoBrush);
}

void Canvas::arc(QPointF c, double r, double a0_deg, double a1_deg, int n, const QColor& col, double width) {
    if (n < 1) return;
    QList<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = qDegreesToRadians(a0_deg + (a1_deg - a0_deg) * i / n);
        // The sine is negated because y grows downward: at 90 degrees and r = 10 the point is c +
        // (0, -10), above the centre.
        points << c + QPointF(std::cos(a), -std::sin(a)) * r;
    }
    polyline(points, col, width);
}

void Canvas::sampled(const std::function<double(double)>& f, double start, double end, double step, double ox, double oy,
                     double sc, const QColor& col, double width) {
    if (!(step > 0.0) || !std::isfinite(start) || !std::isfinite(end)) return;
    QList<QPointF> points;
    // x grows by repeated addition, so rounding decides whether end itself is sampled: 0 to 0.3 by
    // 0.1 stops at 0.2, as the next sum is just over 0.3.
    for (double x = start; x <= end; x += step) points << QPointF(ox + x * sc, oy - f(x) * sc);
    polyline(points, col, width);
}

void Canvas::traced(const std::function<QPointF(double)>& at, int n, double fraction, const QColor& col, double width) {
    QList<QPointF> points;
    // With n = 10 and fraction = 0.35, i runs from 0 to 3. When n is 0 the quotient is NaN, the
    // test fails and no point is taken.
    for (int i = 0; i <= n && double(i) / n <= fraction; ++i) points << at(double(i) / n);
    polyline(points, col, width);
}

void Canvas::rect(const QRectF& r, const QColor& fill, const QColor& outline, double width) {
    if (!_p || !finite(r.topLeft()) || !finite(r.bottomRight())) return;
    _p->setRenderHint(QPainter::Antialiasing, false);
    // An invalid QColor stands for "none": a default-constructed fill or outline leaves that part
    // out.
    _p->setPen(outline.isValid() ? pen_of(outline, width) : QPen(Qt::NoPen));
    _p->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    _p->drawRect(r);
    _p->setBrush(Qt::NoBrush);
}

void Canvas::label(const QString& text, QPointF at, int px, const QColor& col) {
    if (!_p || text.isEmpty() || !finite(at) || px <= 0) return;
    _p->setRenderHint(QPainter::Antialiasing, true);
    _p->setFont(_font(px));
    _p->setPen(col);
    // The base direction comes from the text's first strong character.
    _p->setLayoutDirection(Qt::LayoutDirectionAuto);
    _p->drawText(at, text);
}

void Canvas::_arrow(QPointF a, QPointF b, const QColor& col, const QString& text) {
    line(a, b, col, 3.0);
    if (b != a) {
        const QPointF d = unit(b - a);
        // Turning the direction by 152 degrees either way sends two 14-unit barbs back from b,
        // each 28 degrees off the shaft. A zero-length arrow has no direction, so it gets none.
        for (double turn : {152.0, -152.0}) line(b, b + turned(d, turn) * 14.0, col, 3.0);
    }
    if (!text.isEmpty()) label(text, (a + b) / 2.0 + QPointF(6, -8), 18, col);
}

void Canvas::_arrow_head(QPointF tip, QPointF dir) {
    const QPointF d = unit(dir);
    const QPointF n(-d.y(), d.x());
    for (double side : {1.0, -1.0}) line(tip, tip - 10.0 * d + 5.0 * side * n, C_LINE, 1.6);
}

void Canvas::_filled_square(QPointF p_from, QPointF p_to, QPointF outward, double side, const QColor& col, double alpha) {
    if (!_p) return;
    const QPointF n = unit(outward) * side;
    // The corners go round the edge of the shape; another order would make its sides cross.
    const QList<QPointF> corners{p_from, p_to, p_to + n, p_from + n};
    for (const QPointF& c : corners)
        if (!finite(c)) return;
    _p->setRenderHint(QPainter::Antialiasing, true);
    _p->setPen(Qt::NoPen);
    _p->setBrush(faded(col, alpha));
    _p->drawPolygon(QPolygonF(corners));
    _p->setBrush(Qt::NoBrush);
    // The outline is drawn after the fill and at full opacity, so it stays visible even with alpha
    // 0.
    polyline(corners, faded(col, 1.0), 2.0, true);
}

void Canvas::_draw_line_through(QPointF p, double slope, double sc, double ox, double oy, const QColor& col) {
    if (!std::isfinite(sc) || !std::isfinite(slope) || sc <= 0.001) return;
    // p is a screen point but slope belongs to the maths frame, so p is converted back first. With
    // ox = 100, oy = 200, sc = 50, the point (150, 150) becomes (1, 1); at slope 2 the left end,
    // column 20, is x = -1.6, y = -4.2, drawn at height 410.
    const double px = (p.x() - ox) / sc, py = (oy - p.y()) / sc;
    const double xl = (20.0 - ox) / sc, xr = (width() - 20.0 - ox) / sc;
    const auto at = [&](double x) { return QPointF(ox + x * sc, oy - (py + slope * (x - px)) * sc); };
    line(at(xl), at(xr), col, 2.0);
}

void Canvas::axes(double ox, double oy) {
    line({20.0, oy}, {width() - 20.0, oy}, C_LINE, 1.5, false);
    line({ox, 20.0}, {ox, height() - 20.0}, C_LINE, 1.5, false);
}

QColor Canvas::faded(const QColor& col, double alpha) {
    QColor c = col;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

void Canvas::grown_line(const Frame& f, double slope, double intercept, double frac, const QColor& col) {
    if (!(f.sc > 0.001)) return;
    // Only x is scaled by frac, so both ends slide along the final line. With ox = 220, sc = 50
    // and width 420 the full span is -4 to 3.6, and frac 0.5 gives -2 to 1.8.
    const double x0 = f.x_of(20.0) * frac, x1 = f.x_of(width() - 20.0) * frac;
    line(f(x0, slope * x0 + intercept), f(x1, slope * x1 + intercept), col, 2.5);
}
