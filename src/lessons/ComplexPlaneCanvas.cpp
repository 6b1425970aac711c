#include "lessons/ComplexPlaneCanvas.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
QColor rgba(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
const QColor COL_BG = rgba(0.09, 0.1, 0.14, 1);
const QColor COL_GRID = rgba(1, 1, 1, 0.06);
const QColor COL_AXIS = rgba(1, 1, 1, 0.35);
const QColor COL_POINT = rgba(0.98, 0.8, 0.35, 1);
const QColor COL_SEG = rgba(0.55, 0.85, 0.6, 1);
const QColor COL_CIRCLE = rgba(0.45, 0.68, 0.98, 1);
const QColor COL_VEC = rgba(0.9, 0.55, 0.9, 1);
const QColor COL_TEXT = rgba(0.95, 0.96, 0.98, 1);

double finite_or(const json& v, double fallback) {
    if (!v.is_number()) return fallback;
    const double d = v.get<double>();
    // Far-off values would overflow the pixel maths; nothing on a pupil's figure comes near.
    return std::isfinite(d) ? std::clamp(d, -1e6, 1e6) : fallback;
}

// [x, y] or {"x", "y"}; anything else is the origin.
QPointF point_of(const json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    if (it == record.end()) return {};
    if (it->is_array() && it->size() >= 2) return {finite_or((*it)[0], 0), finite_or((*it)[1], 0)};
    if (it->is_object()) return {finite_or(it->value("x", json()), 0), finite_or(it->value("y", json()), 0)};
    return {};
}

QColor colour_of(const json& record, const QColor& fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find("color");
    if (it == record.end() || !it->is_string()) return fallback;
    const QColor c(QString::fromStdString(it->get<std::string>()));
    return c.isValid() ? c : fallback;
}

json array_or_empty(const json& v) { return v.is_array() ? v : json::array(); }
}  // namespace

struct ComplexPlaneCanvas::Lists {
    json points = json::array(), segments = json::array(), circles = json::array(), vectors = json::array();
    // The figure as last drawn: a repaint of an unchanged figure (a scroll, a card above growing)
    // copies it instead of drawing every line and label again.
    QImage picture;
};

ComplexPlaneCanvas::ComplexPlaneCanvas(QWidget* parent) : QWidget(parent), _l(std::make_unique<Lists>()) {
    setObjectName(QStringLiteral("ComplexPlaneCanvas"));
    setMinimumHeight(MIN_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ComplexPlaneCanvas::~ComplexPlaneCanvas() = default;

void ComplexPlaneCanvas::set_points(const json& points) { _l->points = array_or_empty(points); changed(); }
void ComplexPlaneCanvas::set_segments(const json& segments) { _l->segments = array_or_empty(segments); changed(); }
void ComplexPlaneCanvas::set_circles(const json& circles) { _l->circles = array_or_empty(circles); changed(); }
void ComplexPlaneCanvas::set_vectors(const json& vectors) { _l->vectors = array_or_empty(vectors); changed(); }

void ComplexPlaneCanvas::clear_all() {
    _l = std::make_unique<Lists>();
    update();
}

void ComplexPlaneCanvas::changed() {
    _l->picture = QImage();
    update();
}

void ComplexPlaneCanvas::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) _l->picture = QImage();  // the labels' font
    QWidget::changeEvent(e);
}

QRectF ComplexPlaneCanvas::_bounds() const {
    double x0 = -3, x1 = 3, y0 = -3, y1 = 3;
    auto take = [&](QPointF p) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    };
    for (const json& p : _l->points) take(point_of(p, "z"));
    for (const json& v : _l->vectors) take(point_of(v, "z"));
    for (const json& c : _l->circles) {
        const QPointF centre = point_of(c, "c");
        const double r = std::abs(c.is_object() ? finite_or(c.value("r", json()), 0) : 0.0);
        take(centre + QPointF(r, r));
        take(centre - QPointF(r, r));
    }
    x0 -= 1, x1 += 1, y0 -= 1, y1 += 1;
    const double span = std::max(x1 - x0, y1 - y0);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    return {cx - span / 2, cy - span / 2, span, span};
}

namespace {
// Plane to pixels for a figure of w by h showing the square view.
struct Mapping {
    double w, h, scale;
    QPointF c;
    Mapping(QRectF view, double w, double h) : w(w), h(h), scale(std::min(w, h) / view.width()), c(view.center()) {}
    QPointF operator()(QPointF z) const { return {w / 2 + (z.x() - c.x()) * scale, h / 2 - (z.y() - c.y()) * scale}; }
};
}  // namespace

QPointF ComplexPlaneCanvas::_to_px(QPointF z, QSizeF size) const {
    if (size.isEmpty()) size = QSizeF(this->size());
    return Mapping(_bounds(), size.width(), size.height())(z);
}

namespace {

bool fits(const QImage& image, qreal dpr, QSize size) {
    return !image.isNull() && image.devicePixelRatio() == dpr && image.deviceIndependentSize().toSize() == size;
}

// The background, grid and axes last drawn by any figure, with the view and font they were drawn
// for: a figure with new data in the same view and size (another exercise's, or the same one's
// again) draws only its own marks over a copy. The grid is nearly all of the drawing.
struct Ground {
    QImage image;
    QRectF view;
    QString font;  // QFont::key
};
Ground& last_ground() {
    static Ground ground;  // main thread only
    return ground;
}
}  // namespace

void ComplexPlaneCanvas::_forget_shared_ground() { last_ground() = Ground(); }

void ComplexPlaneCanvas::paintEvent(QPaintEvent*) {
    if (width() < 4 || height() < 4) return;
    QPainter p(this);
    const qreal dpr = p.device()->devicePixelRatio();
    QImage& picture = _l->picture;
    if (!fits(picture, dpr, size())) {
        const QRectF view = _bounds();
        Ground& ground = last_ground();
        if (!fits(ground.image, dpr, size()) || ground.view != view || ground.font != font().key()) {
            ground.image = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            ground.image.setDevicePixelRatio(dpr);
            ground.view = view;
            ground.font = font().key();
            QPainter painter(&ground.image);
            paint_ground(painter, view);
        }
        picture = ground.image.copy();
        QPainter figure(&picture);
        paint_marks(figure, view);
    }
    // The figure is opaque: copied, not blended.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture);
}

void ComplexPlaneCanvas::paint_ground(QPainter& p, const QRectF& view) const {
    p.setLayoutDirection(Qt::LeftToRight);  // "Re" and "Im", as written
    const double w = width(), h = height();
    p.fillRect(rect(), COL_BG);
    const Mapping px(view, w, h);
    const double scale = px.scale;
    const QPointF c = px.c;
    // The whole visible plane, which on a figure that is not square is wider than the bounds.
    const double re0 = c.x() - w / 2 / scale, re1 = c.x() + w / 2 / scale;
    const double im0 = c.y() - h / 2 / scale, im1 = c.y() + h / 2 / scale;

    // Grid lines are upright and drawn without anti-aliasing. Qt blends a translucent line of 96
    // pixels or more in parallel pieces, whose hand-over costs twenty times the blending: each line
    // is drawn a band of about 64 device pixels at a time instead, one call per band. The bands
    // share their edges, so every pixel is drawn once, as by one call for the whole line.
    p.setPen(QPen(COL_GRID, 1));
    if (std::ceil(re1) - std::floor(re0) + std::ceil(im1) - std::floor(im0) > 400) {
        // A plane far too wide for a unit grid (data far out): one call, as bands would repeat it.
        QVector<QLineF> grid;
        for (double x = std::floor(re0); x <= std::ceil(re1); x += 1) grid.push_back({px({x, im0}), px({x, im1})});
        for (double y = std::floor(im0); y <= std::ceil(im1); y += 1) grid.push_back({px({re0, y}), px({re1, y})});
        p.drawLines(grid);
    } else {
        const double dpr = p.device()->devicePixelRatioF();
        const int rows = std::max(1, int(std::ceil(h * dpr / 64))), columns = std::max(1, int(std::ceil(w * dpr / 64)));
        const auto edge = [](double length, int bands, int i) {
            return i == 0 ? -2.0 : i == bands ? length + 2 : length * i / bands;
        };
        for (int band = 0; band < rows; ++band) {
            const double top = edge(h, rows, band), bottom = edge(h, rows, band + 1);
            p.setClipRect(QRectF(-2, top, w + 4, bottom - top));
            for (double x = std::floor(re0); x <= std::ceil(re1); x += 1) p.drawLine(px({x, im0}), px({x, im1}));
        }
        for (int band = 0; band < columns; ++band) {
            const double left = edge(w, columns, band), right = edge(w, columns, band + 1);
            p.setClipRect(QRectF(left, -2, right - left, h + 4));
            for (double y = std::floor(im0); y <= std::ceil(im1); y += 1) p.drawLine(px({re0, y}), px({re1, y}));
        }
        p.setClipping(false);
    }
    p.setRenderHint(QPainter::Antialiasing, true);

    p.setPen(QPen(COL_AXIS, 1.5));
    p.drawLine(px({0, im0}), px({0, im1}));
    p.drawLine(px({re0, 0}), px({re1, 0}));
    QFont axis_font = font();
    axis_font.setPixelSize(13);
    p.setFont(axis_font);
    // 16 px from the edge, or more when the font's "Re" is wider, so the name is never cut.
    const double re_width = QFontMetricsF(axis_font).horizontalAdvance(QStringLiteral("Re"));
    p.drawText(px({re1, 0}) + QPointF(-std::max(16.0, re_width + 3), -6), QStringLiteral("Re"));
    p.drawText(px({0, im1}) + QPointF(6, 14), QStringLiteral("Im"));
}

void ComplexPlaneCanvas::paint_marks(QPainter& p, const QRectF& view) const {
    p.setLayoutDirection(Qt::LeftToRight);  // labels such as "-1+2i" read left to right
    p.setRenderHint(QPainter::Antialiasing, true);
    const Mapping px(view, width(), height());
    const double scale = px.scale;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(COL_CIRCLE, 2));
    for (const json& circle : _l->circles) {
        const QPointF centre = px(point_of(circle, "c"));
        const double r = std::abs(circle.is_object() ? finite_or(circle.value("r", json()), 0) : 0.0) * scale;
        QPainterPath path;
        for (int i = 0; i <= 96; ++i) {
            const double a = 2 * M_PI * i / 96;
            const QPointF q = centre + QPointF(r * std::cos(a), r * std::sin(a));
            i == 0 ? path.moveTo(q) : path.lineTo(q);
        }
        p.drawPath(path);
    }

    const QPointF origin = px({0, 0});
    for (const json& vector : _l->vectors) {
        const QPointF tip = px(point_of(vector, "z"));
        p.setPen(QPen(colour_of(vector, COL_VEC), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(origin, tip);
        const QPointF shaft = tip - origin;
        const double length = std::hypot(shaft.x(), shaft.y());
        if (length < 0.5) continue;
        const double back = std::atan2(-shaft.y(), -shaft.x());
        for (double turn : {0.4, -0.4})
            p.drawLine(tip, tip + QPointF(9 * std::cos(back + turn), 9 * std::sin(back + turn)));
    }

    const auto count = _l->points.size();
    p.setPen(QPen(COL_SEG, 2, Qt::SolidLine, Qt::RoundCap));
    for (const json& segment : _l->segments) {
        if (!segment.is_array() || segment.size() < 2 || !segment[0].is_number() || !segment[1].is_number()) continue;
        const double i = segment[0].get<double>(), j = segment[1].get<double>();
        if (!(i >= 0 && j >= 0 && i < double(count) && j < double(count))) continue;
        p.drawLine(px(point_of(_l->points[std::size_t(i)], "z")), px(point_of(_l->points[std::size_t(j)], "z")));
    }

    QFont label_font = font();
    label_font.setPixelSize(15);
    p.setFont(label_font);
    for (const json& point : _l->points) {
        const QPointF at = px(point_of(point, "z"));
        p.setPen(Qt::NoPen);
        p.setBrush(colour_of(point, COL_POINT));
        p.drawEllipse(at, 4.5, 4.5);
        auto label = point.is_object() ? point.find("label") : point.end();
        if (point.is_object() && label != point.end() && label->is_string() && !label->get<std::string>().empty()) {
            p.setPen(COL_TEXT);
            p.drawText(at + QPointF(8, -8), QString::fromStdString(label->get<std::string>()));
        }
    }
}
