/*
 * Draws a small maths illustration chosen by topic: a line with a hole (0), a parabola with its
 * tangent (1), the area under a line (2) or a bag of balls (3). set_parameters supplies the
 * numbers of the exercise and set_value a position from 0 to 1 that moves the point, the area's
 * edge or the draw; both ask for a repaint. For the plots, window gives the range in maths units,
 * plot_area the pixels, and to_pixel maps one to the other. describe words the same state as text.
 */
#include "escape/EscapeExperiment.h"

#include "escape/EscapeLook.h"
#include "escape/EscapeModel.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QColor PANEL(0x0e1c27);
const QColor LINE(0x2a4456);
const QColor GOLD = EscapeLook::GOLD;
const QColor LABEL(0xa8bfd8);

}  // namespace

EscapeExperiment::EscapeExperiment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EscapeExperiment"));
    // Mouse events pass through, so the position has to come from outside through set_value.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EscapeExperiment::set_parameters(const EscapeParameters& p) {
    // Until this is set, paintEvent draws the bare panel and shaded is empty.
    _has = true;
    _limit = p.limit, _minimum = p.minimum, _vertex = p.vertex, _a = p.a, _b = p.b, _r = p.r, _n = p.n;
    update();
}

void EscapeExperiment::set_value(double value) {
    // Clamping would let NaN through, and it would then reach every coordinate.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0, 1.0);
    // qFuzzyCompare is relative and of no use near 0, so both values are shifted by 1 first.
    if (qFuzzyCompare(1.0 + value, 1.0 + _value)) return;
    _value = value;
    update();
}

QString EscapeExperiment::describe() const {
    switch (topic) {
    case 0:
        return QStringLiteral("حرّك النقطة قرب الفاصلة المستبعدة: الفراغ في المنحنى لا يعني غياب النهاية. لا نضيف النقطة إلى "
                              "تعريف f.");
    case 1:
        return QStringLiteral("المماس يهبط قبل الرأس، ويصبح أفقياً عنده، ثم يصعد. حرّكه واربط اتجاهه بإشارة المشتقة.");
    case 2:
        return QStringLiteral("المظلّل هو المساحة من صفر إلى الحد المتحرك. عند الطرف الأيمن يغطي المجال من صفر إلى اثنين؛ لا "
                              "يمثل ارتفاع المنحنى وحده المساحة.");
    case 3:
        // The same threshold as in red_in_bag, balls_in_bag and draw_bag; change them together.
        // Exactly 0.5 is still before the draw. With 3 red of 8, the text then says 2 of 7.
        if (_value > 0.5)
            return QStringLiteral("عرض الشرط: سُحبت حمراء ولم تُعَد؛ صار في الكيس %1 حمراء من %2 كرة. هذا ليس سحباً عشوائياً "
                                  "ولا تقديراً تجريبياً للاحتمال.")
                .arg(_r - 1)
                .arg(_n - 1);
        return QStringLiteral("قبل السحب: %1 حمراء و%2 زرقاء. اضغط لإظهار أثر شرط «الأولى حمراء»؛ لا نفترض استقلال السحبتين.")
            .arg(_r)
            .arg(_n - _r);
    default: return {};
    }
}

// Ranges leave room around the curve. For topic 0 with limit 3, x runs from 1.5 to 4.5 and f from
// 4.5 to 7.5, inside 4 to 8. Topic 1 reaches minimum + 4 at its edges, below the top at minimum +
// 5. Topic 3 has no range, and paintEvent does not call draw_plot for it.
EscapeExperiment::Window EscapeExperiment::window() const {
    switch (topic) {
    case 0: return {_limit - 1.5, _limit + 1.5, 2.0 * _limit - 2, 2.0 * _limit + 2};
    case 1: return {_vertex - 2.0, _vertex + 2.0, _minimum - 1.0, _minimum + 5.0};
    case 2: return {0.0, 2.2, 0.0, 4.0 * _a + _b + 1};
    default: return {};
    }
}

double EscapeExperiment::f(double x) const {
    switch (topic) {
    case 0: return x + _limit;
    case 1: return (x - _vertex) * (x - _vertex) + _minimum;
    case 2: return 2.0 * _a * x + _b;
    default: return 0.0;
    }
}

QRectF EscapeExperiment::plot_area() const {
    const double u = unit;
    return QRectF(30 * u, 15 * u, width() - 45 * u, height() - 40 * u);
}

QPointF EscapeExperiment::to_pixel(double x, double y) const {
    const Window w = window();
    const QRectF r = plot_area();
    // Pixel y grows downward, so y is measured up from the bottom edge. In topic 2, x = 1.1 of 0
    // to 2.2 falls halfway across.
    return {r.left() + (x - w.x0) / (w.x1 - w.x0) * r.width(), r.bottom() - (y - w.y0) / (w.y1 - w.y0) * r.height()};
}

// The hole lies on the line itself: for limit 3 at (3, 6), the value f approaches there.
QPointF EscapeExperiment::hole() const { return {double(_limit), 2.0 * _limit}; }

// The shaded x interval, at most 0 to 2; a value of 0.25 gives 0 to 0.5. An empty interval stands
// for no area.
QPair<double, double> EscapeExperiment::shaded() const {
    if (topic != 2 || !_has || _value <= 0) return {0.0, 0.0};
    return {0.0, 2.0 * _value};
}

int EscapeExperiment::red_in_bag() const { return _value > 0.5 ? _r - 1 : _r; }
int EscapeExperiment::balls_in_bag() const { return _value > 0.5 ? _n - 1 : _n; }

QSize EscapeExperiment::minimumSizeHint() const { return {int(std::ceil(160 * unit)), int(std::ceil(190 * unit))}; }
QSize EscapeExperiment::sizeHint() const { return minimumSizeHint(); }

void EscapeExperiment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit;
    p.setPen(QPen(LINE, std::max(1.0, u)));
    p.setBrush(PANEL);
    // The half pixel keeps the outline within the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12 * u, 12 * u);
    if (!_has) return;
    if (topic == 3) draw_bag(p);
    else if (topic >= 0 && topic < 3) draw_plot(p);
}

void EscapeExperiment::draw_plot(QPainter& p) const {
    const double u = unit;
    const QRectF r = plot_area();
    const Window w = window();
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    for (int i = 0; i <= 4; ++i) {
        const double x = r.left() + r.width() * i / 4, y = r.top() + r.height() * i / 4;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.setPen(QPen(LABEL, 1.5 * u));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setFont(EscapeLook::maths_font(12 * u));
    p.drawText(QRectF(r.right() - 4 * u, r.bottom() + 2 * u, 14 * u, 20 * u), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("x"));

    p.save();
    // The curve can leave the window: in topic 2 with a = 3 and b = 1 the top is 14, but f(2.2) is
    // 14.2. The margin of one unit spares strokes on the border.
    p.setClipRect(r.adjusted(-u, -u, u, u));
    if (topic == 2 && _value > 0) {
        const double end = 2.0 * _value;
        // The outline starts at the origin, goes up to f(0), follows the line to the moving end
        // and drops back to the axis.
        QPainterPath area(to_pixel(0, 0));
        for (int i = 0; i <= 32; ++i) {
            const double x = end * i / 32;
            area.lineTo(to_pixel(x, f(x)));
        }
        area.lineTo(to_pixel(end, 0));
        area.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf1, 0xa8, 0x5c, 90));
        p.drawPath(area);
    }
    // QColor reads a hex colour name only with the leading '#', which is added here.
    const QColor colour(QLatin1Char('#') + EscapeModel::COLORS.value(topic));
    QPainterPath curve;
    for (int i = 0; i <= 64; ++i) {
        const double x = w.x0 + (w.x1 - w.x0) * i / 64;
        if (i == 0) curve.moveTo(to_pixel(x, f(x)));
        else curve.lineTo(to_pixel(x, f(x)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2.5 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);

    if (topic == 0) {
        // Runs from limit - 1.25 to limit + 1.25 and meets the limit at 0.5, staying inside the
        // window's 1.5 on either side.
        const double x = _limit - 1.25 + 2.5 * _value;
        // No dot within 0.025 of the limit, that is for values within 0.01 of 0.5, as f has no
        // point there.
        if (std::abs(x - _limit) > 0.025) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf7f9ff));
            p.drawEllipse(to_pixel(x, f(x)), 5 * u, 5 * u);
        }
        p.setPen(QPen(GOLD, 2 * u));
        // Filled with the panel colour and drawn after the curve, so the ring shows as a gap in
        // it.
        p.setBrush(PANEL);
        p.drawEllipse(to_pixel(hole().x(), hole().y()), 6 * u, 6 * u);
    } else if (topic == 1) {
        // The slope is the derivative of f. At value 1, x is 1.25 right of the vertex and the
        // slope 2.5, so the tangent's right end lies 0.4 across and 1 up from the point.
        const double x = _vertex - 1.25 + 2.5 * _value, slope = 2 * (x - _vertex);
        p.setPen(QPen(GOLD, 2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(to_pixel(x - 0.4, f(x) - 0.4 * slope), to_pixel(x + 0.4, f(x) + 0.4 * slope));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf7f9ff));
        p.drawEllipse(to_pixel(x, f(x)), 5 * u, 5 * u);
    } else if (topic == 2 && _value > 0) {
        const double x = 2.0 * _value;
        p.setPen(QPen(GOLD, 2 * u));
        p.drawLine(to_pixel(x, 0), to_pixel(x, f(x)));
    }
    p.restore();
    // Drawn after restore, because the label lies outside the clip rectangle.
    if (topic == 2) {
        p.setPen(LABEL);
        p.setFont(EscapeLook::maths_font(12 * u));
        p.drawText(QRectF(r.left() - 16 * u, r.bottom() + 2 * u, 14 * u, 20 * u), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("0"));
    }
}

void EscapeExperiment::draw_bag(QPainter& p) const {
    const double u = unit;
    const QRectF r = plot_area();
    // Six balls share a row, so twelve radii and a margin must fit the width: with a plot 115 wide
    // at unit 1 the radius is 8.75.
    const double radius = std::min(12 * u, (r.width() - 10 * u) / 12);
    for (int i = 0; i < _n; ++i) {
        // Filled row by row: ball 7 is in the second column of the second row. The height is
        // divided for three rows, 18 balls.
        const QPointF c(r.left() + (i % 6 + 0.7) * r.width() / 6, r.top() + (i / 6 + 0.7) * r.height() / 3);
        // The red balls come first, so slot 0 is a red one. It stays as an empty ring and the
        // others keep their places, which leaves one red ball and one ball fewer.
        if (i == 0 && _value > 0.5) {  // the red ball taken out
            p.setPen(QPen(QColor(0x8a949e), 2 * u));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, radius, radius);
            p.setPen(QPen(GOLD, 2 * u, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-radius, -radius - 3 * u), c + QPointF(radius, -radius - 3 * u));
            continue;
        }
        const bool red = i < _r;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(c + QPointF(0, 3 * u), radius, radius);
        p.setBrush(red ? QColor(0xf0, 0x6b, 0x86) : QColor(0x8c, 0xc8, 0xf5));
        p.drawEllipse(c, radius, radius);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawEllipse(c + QPointF(-radius * 0.35, -radius * 0.4), radius * 0.25, radius * 0.2);
        p.setBrush(QColor(0x2a, 0x12, 0x1a));
        // Red balls carry a dot and blue ones a bar, so they differ without colour too.
        if (red) p.drawEllipse(c, radius * 0.22, radius * 0.22);
        else p.drawRoundedRect(QRectF(c.x() - radius * 0.4, c.y() - radius * 0.1, radius * 0.8, radius * 0.2), u, u);
    }
}
