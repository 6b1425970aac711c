/*
 * Paints one teaching diagram per topic from a progress value t between 0 and 1. The canvas sets
 * itself up on its first show; paintEvent then draws the panel, wraps the painter in a Kit and
 * looks the topic up in a table of figure functions. Those functions keep no state, so the picture
 * depends on the size, the topic and t alone. The cubic discussion takes the level m and its roots
 * instead, which set_graph_m keeps in step. The tree's fractions are child labels laid over
 * painted branches, so both sides must use the same geometry.
 */
#include "explainers/GuidedConceptCanvas.h"

#include "explainers/FigurePanel.h"
#include "explainers/GraphicalDiscussionModel.h"
#include "math/MathTeXLabel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Canvas = GuidedConceptCanvas;

// The drawing kit over one paint: the unit frame, strokes, dots, texts and plots.
struct Kit {
    // Held by reference, so the const methods still change the painter's pen and brush. A figure
    // that paints directly has to set both itself.
    QPainter& p;
    double w, h;

    // Maps the unit square to pixels with y pointing up. (0, 0) lands 34 px from the left and 30
    // px above the bottom, (1, 1) lands 22 px from the right and from the top; the margins leave
    // room for axis labels.
    QPointF point(double x, double y) const { return {34 + x * (w - 56), h - 30 - y * (h - 52)}; }
    void line(QPointF a, QPointF b, const QColor& colour, double width = 2) const {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
    }
    void polyline(const QPolygonF& points, const QColor& colour, double width) const {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points);
    }
    void text(QPointF at, const QString& value, const QColor& colour = Canvas::INK) const {
        p.setPen(colour);
        p.drawText(at, value);
    }
    void dot(QPointF at, const QColor& colour, double radius = 5) const {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at, radius, radius);
        p.setBrush(Qt::NoBrush);
    }
    void box(const QRectF& r, const QColor& fill) const {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    }
    void circle(QPointF at, double radius, int segments, const QColor& colour, double width) const {
        QPolygonF ring;
        // Counting up to segments itself repeats the first point, which closes the ring.
        for (int k = 0; k <= segments; ++k) {
            const double a = 2 * std::numbers::pi * k / segments;
            ring << at + QPointF(std::cos(a), std::sin(a)) * radius;
        }
        polyline(ring, colour, width);
    }
    // A disc in the panel's colour with its outline, so the curve under it shows as a hole.
    void hollow(QPointF at, double radius, int segments, const QColor& colour, double width) const {
        dot(at, Canvas::BACKGROUND, radius);
        circle(at, radius, segments, colour, width);
    }
    // Stretches x0..x1 over the whole frame width and puts ymax at its top, so x1 must differ from
    // x0 and ymax must not be 0. With x0 = 0, x1 = 2 and ymax = 4.5, the square ends at height 4 /
    // 4.5, about 0.89.
    void graph(const std::function<double(double)>& fn, double x0, double x1, double ymax, const QColor& colour) const {
        QPolygonF samples;
        for (int k = 0; k <= 80; ++k) {
            const double x = x0 + k * (x1 - x0) / 80;
            samples << point((x - x0) / (x1 - x0), fn(x) / ymax);
        }
        polyline(samples, colour, 2);
    }
    void axes(const QString& x_label = QStringLiteral("x")) const {
        line(point(0, 0), point(1, 0), Canvas::INK);
        line(point(0, 0), point(0, 1), Canvas::INK);
        text(point(1, 0) + QPointF(0, 21), x_label);
        text(point(0, 1) + QPointF(-22, 0), QStringLiteral("y"));
    }
};

double square(double x) { return x * x; }

void derivative(const Kit& k, double t) {
    k.axes();
    k.graph(square, 0, 2, 4.5, Canvas::BLUE);
    const double h = 0.9 + (0.025 - 0.9) * t;  // the secant's step shrinks towards the tangent
    // The x axis spans 0..2, hence the halving. At t = 0 the second point is x = 1.9, drawn at
    // (0.95, 3.61 / 4.5); at t = 1 it is x = 1.025, almost on (1, 1).
    const QPointF p = k.point(0.5, 1 / 4.5), q = k.point((1 + h) / 2, square(1 + h) / 4.5);
    // The secant of x^2 through 1 and 1 + h has slope 2 + h. The ends lie at x = 0.6 and x = 1.9,
    // which is where the offsets -0.4 and 0.9 from x = 1 come from; the slope falls from 2.9 to
    // 2.025.
    k.line(k.point(0.3, (1 - 0.4 * (2 + h)) / 4.5), k.point(0.95, (1 + 0.9 * (2 + h)) / 4.5), Canvas::GOLD, 3);
    k.dot(p, Canvas::BLUE);
    k.dot(q, Canvas::GOLD);
    k.text(p + QPointF(-24, 23), QStringLiteral("(1,1)"));
}

void limits(const Kit& k, double t) {
    k.axes();
    // This is y = x + 2 for x from 0 to 4 on a height of 6, so it runs from 2/6 to 6/6. The dots
    // below use the same scale with x = 4u.
    k.line(k.point(0, 1.0 / 3), k.point(1, 1), Canvas::BLUE, 3);
    const QPointF hole = k.point(0.5, 2.0 / 3);
    k.hollow(hole, 7, 40, Canvas::GOLD, 2);
    // The dots close in from both sides and stop short of the hole: u ends at 0.48 and 0.52, which
    // is x = 1.92 and x = 2.08.
    for (const double u : {0.08 + 0.4 * t, 0.92 - 0.4 * t}) k.dot(k.point(u, (4 * u + 2) / 6), Canvas::GREEN);
    k.text(hole + QPointF(-22, -22), QStringLiteral("(2,4)"));
}

void integral(const Kit& k, double t) {
    k.axes();
    // The strip count grows from 2 at t = 0 through 13 at t = 0.5 to 24 at t = 1. The first strip
    // has no height, since the curve is 0 at its left end.
    const int n = 2 + int(std::floor(22 * t));
    for (int i = 0; i < n; ++i) {
        // Lower sums: each strip as high as the curve at its left end.
        const QRectF strip = QRectF(k.point(double(i) / n, square(double(i) / n)), k.point(double(i + 1) / n, 0)).normalized();
        k.p.setPen(QPen(Canvas::GOLD, 1));
        k.p.setBrush(Canvas::STRIP);
        k.p.drawRect(strip);
    }
    k.p.setBrush(Qt::NoBrush);
    k.graph(square, 0, 1, 1, Canvas::BLUE);
    k.text(k.point(1, 0) + QPointF(-14, 21), QStringLiteral("1"));
}

void sequences(const Kit& k, double t) {
    k.axes(QStringLiteral("n"));
    // One pair of bars shows at t = 0. At t = 1 this gives 6, which is why the loop also stops at
    // 5.
    const int shown = int(std::floor(5 * t)) + 1;
    for (int n = 0; n < 5 && n < shown; ++n) {
        const double x = 0.08 + 0.18 * n;
        const QPointF base = k.point(x, 0), gold_base = k.point(x + 0.055, 0);
        // Blue bars stand for n + 1 and gold ones for 2^n, both over 18 so that the tallest fits:
        // at n = 4 they reach 5/18 and 16/18.
        k.box(QRectF(QPointF(base.x(), k.point(x, (n + 1) / 18.0).y()), QPointF(base.x() + 10, base.y())), Canvas::BLUE);
        k.box(QRectF(QPointF(gold_base.x(), k.point(x, std::pow(2.0, n) / 18).y()), QPointF(gold_base.x() + 10, gold_base.y())),
              Canvas::GOLD);
        k.text(base + QPointF(0, 22), QString::number(n));
    }
}

void exp_log(const Kit& k, double t) {
    // One scale serves both axes, so y = x is drawn at 45 degrees and the two curves look like
    // mirror images.
    const double s = std::min((k.w - 48) / 4.4, (k.h - 48) / 4.4);
    const QPointF o((k.w - 4 * s) / 2, k.h - 27);
    const auto at = [&](double x, double y) { return o + QPointF(x * s, -y * s); };
    k.line(o, at(4.1, 0), Canvas::INK);
    k.line(o, at(0, 4.1), Canvas::INK);
    k.line(o, at(4, 4), Canvas::GREEN);  // the mirror y = x
    QPolygonF exponential, logarithm;
    for (int i = 0; i <= 80; ++i) {
        const double a = -1.8 + 3.15 * i / 80;
        // Both arcs start at the last sample below 0, where the next one is drawn into.
        if (i < 80 && -1.8 + 3.15 * (i + 1) / 80 < 0) continue;
        exponential << at(a, std::exp(a));
        logarithm << at(std::exp(a), a);
    }
    k.polyline(exponential, Canvas::BLUE, 2);
    k.polyline(logarithm, Canvas::GOLD, 2);
    // The dots start at (0, 1) and (1, 0) and stop near (1.15, 3.16) and its mirror point, inside
    // the drawn arcs, which go up to a = 1.35.
    const double a = 1.15 * t;
    k.dot(at(a, std::exp(a)), Canvas::BLUE);
    k.dot(at(std::exp(a), a), Canvas::GOLD);
    k.text(o + QPointF(4 * s, 20), QStringLiteral("x"));
    k.text(o + QPointF(-20, -4 * s), QStringLiteral("y"));
}

void scalar_product(const Kit& k, double t) {
    const QPointF o(0.38 * k.w, 0.4 * k.h);
    // u = (2, 1) and v = (1, -2) at 46t px to the unit: orthogonal, their product 0.
    k.line(o, o + QPointF(92 * t, -46 * t), Canvas::BLUE, 4);
    // Screen y grows downwards, so the -2 of v becomes +92 and the 1 of u becomes -46. The pixel
    // vectors stay orthogonal: 92 * 46 - 46 * 92 = 0.
    k.line(o, o + QPointF(46 * t, 92 * t), Canvas::GOLD, 4);
    k.dot(o, Canvas::INK);
    k.text(QPointF(std::min(o.x() + 32, k.w - 112), 28), QStringLiteral("u = (2,1)"));
    k.text(o + QPointF(-22, 114), QStringLiteral("v = (1,-2)"));
}

void barycenter(const Kit& k, double t) {
    const QPointF a(30, 0.55 * k.h), b(k.w - 30, 0.55 * k.h);
    k.line(a, b, Canvas::INK, 3);
    k.dot(a, Canvas::BLUE);
    k.dot(b, Canvas::BLUE);
    // With A at 0 and B at 4, G is (1 * 0 + 3 * 4) / 4 = 3, three quarters of the way along, hence
    // 0.5 + 0.25 at t = 1.
    const QPointF g = a + (b - a) * (0.5 + 0.25 * t);  // from the midpoint to G of (A, 1), (B, 3)
    k.dot(g, Canvas::GOLD, 8);
    k.text(a + QPointF(-10, -25), QStringLiteral("A: 1"));
    k.text(b + QPointF(-32, -25), QStringLiteral("B: 3"));
    k.text(g + QPointF(-9, 30), QStringLiteral("G"));
    k.text(a + QPointF(0, 27), QStringLiteral("0"));
    k.text(b + QPointF(-8, 27), QStringLiteral("4"));
}

void complex_plane(const Kit& k, double t) {
    const double s = std::min((k.w - 70) / 3.7, (k.h - 60) / 2.8);
    // A width of 70 or less, or a height of 60 or less, leaves no positive scale, and a negative
    // one would flip the axes.
    if (s <= 0) return;
    const QPointF o(35, k.h - 32), target = o + QPointF(3 * s, -2 * s);
    k.line(o, o + QPointF(3.6 * s, 0), Canvas::INK);
    k.line(o, o + QPointF(0, -2.6 * s), Canvas::INK);
    const QPointF real = o + QPointF(3 * s * t, 0), p = o + QPointF(3 * s * t, -2 * s * t);
    k.line(o, real, Canvas::BLUE, 4);
    k.line(real, p, Canvas::GOLD, 4);
    k.line(o, p, Canvas::GREEN);
    k.dot(p, Canvas::GREEN);
    // The ring marks the goal until the dot, which has the same radius, arrives to cover it.
    if (t < 0.99) k.circle(target, 5, 32, Canvas::GREEN, 2);
    k.text(target + QPointF(-45, -12), QStringLiteral("(3,2)"));
    k.text(o + QPointF(3.6 * s, 20), QStringLiteral("x"));
    k.text(o + QPointF(-20, -2.6 * s), QStringLiteral("y"));
}

void probability(const Kit& k, double t) {
    const double d = std::min((k.w - 60) / 4, 38.0);
    // Cells are drawn d - 4 wide, so at d = 4 nothing would be left of them.
    if (d <= 4) return;
    const QPointF s((k.w - 4 * d) / 2, 34);
    for (int i = 0; i < 4; ++i) {
        const QString letter = i < 2 ? QStringLiteral("R") : QStringLiteral("B");
        k.text(s + QPointF(i * d + 8, -10), letter);
        k.text(s + QPointF(-22, i * d + 22), letter);
    }
    // Cells open in reading order, row by row: 1 at t = 0, 9 at t = 0.5, and at t = 1 the value 17
    // covers the whole grid of 16. Gold marks the four cells where row and column are both R.
    const int revealed = int(std::floor(16 * t)) + 1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const QColor colour = 4 * r + c >= revealed ? Canvas::HIDDEN_CELL : r < 2 && c < 2 ? Canvas::GOLD : Canvas::BLUE;
            k.box(QRectF(s + QPointF(c * d, r * d), QSizeF(d - 4, d - 4)), colour);
        }
}

void space_geo(const Kit& k, double t) {
    const QPointF a = k.point(0.06, 0.15), b = k.point(0.95, 0.15), c = k.point(0.49, 0.95);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(Canvas::PLANE);
    k.p.drawPolygon(QPolygonF({a, b, c}));
    k.p.setBrush(Qt::NoBrush);
    k.line(a, b, Canvas::BLUE);
    k.line(b, c, Canvas::BLUE);
    k.line(c, a, Canvas::BLUE);
    k.text(a + QPointF(0, 25), QStringLiteral("(3,0,0)"));
    k.text(b + QPointF(-52, 25), QStringLiteral("(0,3,0)"));
    k.text(c + QPointF(-32, -7), QStringLiteral("(0,0,3)"));
    // The centroid of the three labelled corners is (1, 1, 1), so M slides within the triangle
    // from (3, 0, 0) to that point.
    const QPointF centroid = (a + b + c) / 3, m = a + (centroid - a) * t;
    k.dot(m, Canvas::GOLD, 7);
    k.text(m + QPointF(12, -5), QStringLiteral("M"));
}

void prob_tree(const Kit& k, double t) {
    const QPointF o(22, 0.5 * k.h), a(0.38 * k.w, 0.26 * k.h), b(0.38 * k.w, 0.73 * k.h);
    k.line(o, a, Canvas::GOLD, 3);
    k.line(o, b, Canvas::BLUE, 3);
    // The same 0.4 decides when the labels of the second level appear in enter and paintEvent;
    // change them together.
    if (t <= 0.4) return;
    // Leaf ends are 64 px apart from y = 35, the middle of the 64 px high labels that
    // place_tree_labels puts at 3 + 64 * i.
    for (int i = 0; i < 4; ++i) k.line(i < 2 ? a : b, QPointF(k.w - 85, 35 + 64 * i), i == 0 ? Canvas::GOLD : Canvas::BLUE, 3);
}

// The equation x^3 - 3x = m: the curve, the line y = m and their crossings.
void graphical_discussion(const Kit& k, double m, const std::vector<double>& roots) {
    if (k.w < 58 || k.h < 60) return;
    // The window is x in -2.2..2.2 and y in -4.5..4.5. The curve fits, as f(2.2) is about 4.05,
    // and so do the crossings for m in -3..3: the outermost is near 2.10.
    const auto at = [&k](double x, double y) {
        return QPointF(38 + (x + 2.2) / 4.4 * (k.w - 58), k.h - 34 - (y + 4.5) / 9 * (k.h - 60));
    };
    for (const int y : {-4, -2, 0, 2, 4}) {
        k.line(at(-2.2, y), at(2.2, y), Canvas::GRID, 1);
        if (y != 0) k.text(at(-2.2, y) + QPointF(-26, 5), QString::number(y));
    }
    for (const int x : {-2, -1, 0, 1, 2}) {
        k.line(at(x, -4.5), at(x, 4.5), Canvas::GRID, 1);
        k.text(at(x, 0) + QPointF(-5, 20), QString::number(x));
    }
    k.line(at(-2.2, 0), at(2.2, 0), Canvas::INK, 1.5);
    k.line(at(0, -4.5), at(0, 4.5), Canvas::INK, 1.5);
    k.text(at(2.2, 0) + QPointF(1, -8), QStringLiteral("x"));
    k.text(at(0, 4.5) + QPointF(10, -5), QStringLiteral("y"));
    QPolygonF curve;
    for (int i = 0; i <= 160; ++i) {
        const double x = -2.2 + 4.4 * i / 160;
        curve << at(x, GraphicalDiscussionModel::f(x));
    }
    k.polyline(curve, Canvas::BLUE, 3);
    k.line(at(-2.2, m), at(2.2, m), Canvas::GOLD, 2.5);
    const double axis_y = at(0, 0).y();
    for (const double x : roots) {
        const QPointF top = at(x, m), foot = at(x, 0);
        if (std::abs(m) > 0.05) {
            // Odd parts draw five dashes, each a tenth of the way from the crossing to the axis;
            // the last one, from 0.9 to 1.0, touches the axis.
            for (int part = 1; part < 10; part += 2) {
                const QPointF from = top + (foot - top) * (part / 10.0), to = top + (foot - top) * ((part + 1) / 10.0);
                // Below the axis, the dashes keep clear of the tick labels under it.
                if (m < 0 && std::min(from.y(), to.y()) < axis_y + 24) continue;
                k.line(from, to, Canvas::DROP_LINE, 1);
            }
        }
        k.hollow(top, 6, 32, Canvas::GOLD, 3);
    }
    // A turning point gets its green dot unless the line passes through or very near it, where the
    // gold ring of the crossing already stands.
    for (const QPointF turn : {QPointF(-1, 2), QPointF(1, -2)})
        if (std::abs(GraphicalDiscussionModel::f(turn.x()) - m) > 0.05) k.dot(at(turn.x(), turn.y()), Canvas::GREEN, 3);
}

struct TreeLabel {
    const char* source;
};
// The order is fixed: two labels for the first level, then four leaves from top to bottom, as
// place_tree_labels indexes them. The leaf fractions are for drawing without putting back: after
// one R, one R is left among three.
const TreeLabel TREE_LABELS[6] = {{"$R: \\frac{2}{4}$"}, {"$B: \\frac{2}{4}$"}, {"$R: \\frac{1}{3}$"},
                                  {"$B: \\frac{2}{3}$"}, {"$R: \\frac{2}{3}$"}, {"$B: \\frac{1}{3}$"}};

}  // namespace

GuidedConceptCanvas::GuidedConceptCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GuidedConceptCanvas"));
    // Coordinates and labels read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
    // Touches go to what lies below, such as the lab's scroll view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(220);
}

// Setup runs on the first show alone, so the host must set topic before that; hiding and showing
// again changes nothing.
void GuidedConceptCanvas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (_entered) return;
    _entered = true;
    enter();
}

// The font and minimum height set here replace earlier ones, so a host that wants its own values
// has to set them after the first show.
void GuidedConceptCanvas::enter() {
    _font = QGuiApplication::font();
    setMinimumHeight(220);
    if (topic == QLatin1String("graphical_discussion")) {
        setMinimumHeight(280);
        _discussion_roots = GraphicalDiscussionModel::roots(_graph_m);
    } else if (topic == QLatin1String("prob_tree")) {
        setMinimumHeight(280);
        for (const TreeLabel& l : TREE_LABELS) {
            auto* label = new MathTeXLabel(this);
            label->font_size = 18;
            label->set_color(INK);
            label->halign = QStringLiteral("center");
            label->center_vertical = true;
            label->resize(76, 64);
            label->set_source(QString::fromUtf8(l.source));
            // The size before appending is the index of this label, so the first two show at once
            // and the other four wait for the phase.
            label->setVisible(_tree_labels.size() < 2 || std::clamp(phase, 0.0, 1.0) > 0.4);
            _tree_labels << label;
        }
        place_tree_labels();
    }
    update();
}

void GuidedConceptCanvas::place_tree_labels() {
    // A resize can come before enter has made the labels, or for a topic that has none.
    if (_tree_labels.size() != 6) return;
    const double w = width(), h = height();
    _tree_labels[0]->setGeometry(int(0.38 * w - 38), 0, 76, 64);
    _tree_labels[1]->setGeometry(int(0.38 * w - 38), int(h - 74), 76, 64);
    for (int i = 2; i < 6; ++i) _tree_labels[i]->setGeometry(int(w - 80), 3 + 64 * (i - 2), 76, 64);
}

void GuidedConceptCanvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place_tree_labels();
}

// NaN is turned away first because clamp would let it through; infinities end at -3 or 3. Roots
// are recomputed here, so painting needs no solving.
void GuidedConceptCanvas::set_graph_m(double m) {
    if (std::isnan(m)) return;
    _graph_m = std::clamp(m, -3.0, 3.0);
    _discussion_roots = GraphicalDiscussionModel::roots(_graph_m);
    update();
}

void GuidedConceptCanvas::paintEvent(QPaintEvent*) {
    if (!_font) return;
    const double t = std::isnan(phase) ? 0.0 : std::clamp(phase, 0.0, 1.0);
    // The second level's labels come with its branches.
    for (int i = 2; i < _tree_labels.size(); ++i) _tree_labels[i]->setVisible(t > 0.4);

    QPainter p(this);
    paint_figure_panel(p, rect(), BACKGROUND, 16);
    // Below this the unit frame has no size, or a negative one that would mirror the figure.
    if (width() < 56 || height() < 52) return;

    // A fixed pixel size keeps the texts in proportion to the pixel offsets the figures place them
    // with.
    QFont font = *_font;
    font.setPixelSize(16);
    p.setFont(font);
    const Kit kit{p, double(width()), double(height())};
    using Figure = void (*)(const Kit&, double);
    // A topic that matches no entry leaves the bare panel.
    static const std::pair<const char*, Figure> FIGURES[] = {
        {"derivative", derivative},     {"limits", limits},         {"integral", integral},
        {"sequences", sequences},       {"exp_log", exp_log},       {"scalar_product", scalar_product},
        {"barycenter", barycenter},     {"complex", complex_plane}, {"probability", probability},
        {"space_geo", space_geo},       {"prob_tree", prob_tree},
    };
    if (topic == QLatin1String("graphical_discussion")) {
        graphical_discussion(kit, _graph_m, _discussion_roots);
        return;
    }
    for (const auto& [id, figure] : FIGURES)
        if (topic == QLatin1String(id)) figure(kit, t);
}
