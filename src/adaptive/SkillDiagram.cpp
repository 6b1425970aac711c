/*
 * Turns a JSON record into a figure in two stages: scene() works out lines, bars, dots and labels
 * as plain data, and paintEvent() draws them in the current colours. scene() is static and touches
 * no widget state, so the geometry can be examined without painting. configure() keeps the record
 * and sets the height; the geometry is recomputed at each paint from the record and the current
 * width. Records flagged "responsive_labels" are laid out in logical units and scaled up, the
 * others use a scale of 1. An unknown type or a missing required number yields an empty figure.
 */
#include "adaptive/SkillDiagram.h"

#include "engine/Services.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {
// Infinity and NaN are refused along with missing or non-numeric values, because one such number
// would spoil each point computed from it.
bool finite_number(const json& d, const char* key) {
    const auto it = d.find(key);
    return it != d.end() && it->is_number() && std::isfinite(it->get<double>());
}
double num(const json& d, const char* key, double fallback = 0) {
    return finite_number(d, key) ? d[key].get<double>() : fallback;
}
bool flag(const json& d, const char* key) { return d.contains(key) && d[key].is_boolean() && d[key].get<bool>(); }
QString whole(double v) { return QString::number(qint64(std::llround(v))); }
}  // namespace

SkillDiagram::SkillDiagram(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(MIN_HEIGHT);
}

void SkillDiagram::configure(const json& diagram) {
    // A non-object becomes an empty record, which clears the previous figure at the next paint.
    _diagram = diagram.is_object() ? diagram : json::object();
    setMinimumHeight(MIN_HEIGHT);
    fit_height();
    update();
}

// The height must use the same unit as paintEvent(), because scene() places its vertical
// coordinates within a fixed logical height. At a unit of 1.5, 245 becomes 367.5 and rounds to 368
// pixels.
void SkillDiagram::fit_height() {
    const double unit = flag(_diagram, "responsive_labels") ? StudyUiMetrics::scale_for(this) : 1.0;
    setMinimumHeight(int(std::round(MIN_HEIGHT * unit)));
}

void SkillDiagram::resizeEvent(QResizeEvent*) {
    fit_height();
    update();
}

void SkillDiagram::showEvent(QShowEvent*) { fit_height(); }

SkillDiagram::Scene SkillDiagram::scene(const json& d, double width_px, double unit) {
    Scene s;
    if (width_px < 100 || !d.is_object()) return s;
    const bool responsive = flag(d, "responsive_labels");
    const double u = responsive ? unit : 1.0;
    s.scale = u;
    // Geometry is laid out in logical width: 600 pixels at unit 1.5 give 400, and the painter's
    // scaling brings that back to 600.
    const double w = width_px / u;
    // Responsive labels are stored already multiplied by the unit, since paintEvent() draws text
    // after undoing the painter's scale. Size 12 at unit 1.5 is first raised to 14 and becomes 21
    // pixels; without the flag it stays 12.
    const auto label = [&](const QString& text, QPointF at, int size = 15) {
        if (responsive) s.labels.push_back({text, at * u, int(std::round(std::max(14, size) * u))});
        else s.labels.push_back({text, at, size});
    };
    const auto ink = [&](QPointF a, QPointF b, Stroke::Kind kind = Stroke::Ink) { s.strokes.push_back({QLineF(a, b), kind}); };
    const QString type = d.contains("type") && d["type"].is_string() ? QString::fromStdString(d["type"].get<std::string>()) : QString();

    if (type == "right_triangle") {
        if (!finite_number(d, "a")) return s;
        // Side labels are the base triple times the whole part of a: a = 2 with 3, 4, 5 gives 6, 8
        // and 10. The drawn shape itself ignores these lengths.
        const double k = std::trunc(num(d, "a"));
        double t[3] = {3, 4, 5};
        if (d.contains("triangle") && d["triangle"].is_array() && d["triangle"].size() == 3 &&
            std::all_of(d["triangle"].begin(), d["triangle"].end(), [](const json& v) { return v.is_number(); }))
            for (int i = 0; i < 3; ++i) t[i] = std::trunc(d["triangle"][i].get<double>());
        const QPointF A(34, 195), B(w - 32, 195), C(34, 35);
        ink(A, B);
        ink(B, C);
        ink(C, A);
        ink(A + QPointF(0, -13), A + QPointF(13, -13), Stroke::Thin);
        ink(A + QPointF(13, -13), A + QPointF(13, 0), Stroke::Thin);
        label(QStringLiteral("A"), A + QPointF(-19, 19));
        label(QStringLiteral("B"), B + QPointF(4, 18));
        label(QStringLiteral("C"), C + QPointF(-19, -8));
        label(whole(t[0] * k), (A + B) / 2 + QPointF(-6, 22));
        label(whole(t[1] * k), (A + C) / 2 + QPointF(-28, 3));
        label(flag(d, "hide_hypotenuse") ? QStringLiteral("?") : whole(t[2] * k), (B + C) / 2 + QPointF(8, -4));
    } else if (type == "thales") {
        // c / a places the second parallel: a missing or non-positive length has no figure.
        if (!finite_number(d, "a") || !finite_number(d, "c") || num(d, "a") <= 0 || num(d, "c") <= 0) return s;
        // Dividing by the larger of 1 and r keeps the farther parallel's left end at y = 195,
        // whichever of the two it is. With a = 4 and c = 6, r is 1.5: M lies at 195 and B at about
        // 138. With c = 2, r is 0.5: B lies at 195 and M at 110.
        const double r = num(d, "c") / num(d, "a"), sc = std::max(1.0, r);
        const QPointF A(32, 25), d1 = QPointF(0, 170) / sc, d2 = QPointF(w - 68, 170) / sc;
        const QPointF B = A + d1, C = A + d2, M = A + r * d1, N = A + r * d2;
        ink(A, A + sc * d1);
        ink(A, A + sc * d2);
        ink(B, C);
        ink(M, N, Stroke::Accent);
        const std::pair<QPointF, const char*> points[] = {{A, "A"}, {B, "B"}, {C, "C"}, {M, "M"}, {N, "N"}};
        for (const auto& [p, name] : points) {
            s.dots.push_back({p, false});
            const bool right = name[0] == 'C' || name[0] == 'N';
            label(QString::fromLatin1(name), p + (right ? QPointF(6, 17) : QPointF(-17, 17)));
        }
    } else if (type == "bars") {
        std::vector<double> values;
        if (d.contains("values") && d["values"].is_array())
            for (const json& v : d["values"])
                if (v.is_number() && std::isfinite(v.get<double>())) values.push_back(std::max(0.0, v.get<double>()));
        // Starting the maximum at 1 avoids a division by zero when the values are all 0. Values 5
        // and 10 give bars 77.5 and 155 high.
        double m = 1;
        for (double v : values) m = std::max(m, v);
        const double bottom = 210, left = 32, step = (w - 60) / 4;
        ink(QPointF(left, 22), QPointF(left, bottom));
        ink(QPointF(left, bottom), QPointF(w - 15, bottom));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double h = values[i] / m * 155;
            s.bars.push_back(QRectF(left + i * step + 8, bottom - h, step - 16, h));
            label(whole(values[i]), QPointF(left + i * step + 12, bottom - h - 6));
            label(QString::number(i + 1), QPointF(left + i * step + 12, bottom + 21));
        }
    } else if (type == "graph") {
        if (!finite_number(d, "a") || !finite_number(d, "b") || !finite_number(d, "at")) return s;
        // The marked abscissa is held within the drawn range of -4 to 4, so the dot stays on the
        // visible part of the line.
        const double a = num(d, "a"), b = num(d, "b"), at = std::clamp(num(d, "at"), -4.0, 4.0);
        const double left = 37, right = w - 20, top = 22, bottom = 205;
        const QPointF O((left + right) / 2, (top + bottom) / 2);
        // M is 2 more than the largest |a * x + b| possible for x from -4 to 4, so the line keeps
        // clear of the top and bottom edges. For a = 2 and b = 1, M is 11 while the line runs from
        // -7 to 9.
        const double H = (bottom - top) / 2, M = 4 * std::abs(a) + std::abs(b) + 2;
        s.grid_max = M;
        const auto X = [&](double x) { return left + (x + 4) / 8 * (right - left); };
        const auto Y = [&](double y) { return O.y() - y / M * H; };
        // Bounded: a huge M still draws at most a few hundred grid lines.
        const int rows = int(std::min(M, 200.0));
        for (int i = -rows; i <= rows; ++i) ink(QPointF(left, Y(i)), QPointF(right, Y(i)), Stroke::Grid);
        for (int x = -4; x <= 4; ++x) ink(QPointF(X(x), top), QPointF(X(x), bottom), Stroke::Grid);
        ink(QPointF(left, O.y()), QPointF(right, O.y()));
        ink(QPointF(O.x(), top), QPointF(O.x(), bottom));
        for (int x = -4; x <= 4; ++x) {
            ink(QPointF(X(x), O.y() - 3), QPointF(X(x), O.y() + 3));
            label(QString::number(x), QPointF(X(x) - 7, O.y() + 18), 12);
        }
        // Ticks sit at half and full height on both sides of the axis, labelled with M / 2 and M
        // to one decimal: M = 11 gives 5.5 and 11.
        for (int i : {-2, -1, 1, 2}) {
            const double y = O.y() - i * (bottom - top) / 4;
            ink(QPointF(O.x() - 3, y), QPointF(O.x() + 3, y));
            label(QString::number(std::round(M * i / 2 * 10) / 10), QPointF(left - 30, y + 4), 12);
        }
        ink(QPointF(X(-4), Y(-4 * a + b)), QPointF(X(4), Y(4 * a + b)), Stroke::Accent);
        label(QStringLiteral("x"), QPointF(right - 10, O.y() - 8));
        label(QStringLiteral("y"), QPointF(O.x() + 6, top + 8));
        if (!responsive) label(QStringLiteral("f"), QPointF(X(4), Y(4 * a + b)) + QPointF(-8, -8));
        const QPointF point(X(at), Y(a * at + b));
        ink(QPointF(point.x(), O.y()), point, Stroke::Guide);
        s.dots.push_back({point, true});
    }
    return s;
}

void SkillDiagram::paintEvent(QPaintEvent*) {
    const double unit = flag(_diagram, "responsive_labels") ? StudyUiMetrics::scale_for(this) : 1.0;
    const Scene s = scene(_diagram, width(), unit);
    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);  // axis numbers read "-4", never "4-"
    p.setRenderHint(QPainter::Antialiasing);
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const QColor ink = palette ? palette->text_primary() : this->palette().color(QPalette::WindowText);
    // The scale is for shapes alone; it has to be restored before the labels, or responsive text
    // would be enlarged twice.
    p.save();
    p.scale(s.scale, s.scale);
    for (const Stroke& stroke : s.strokes) {
        QColor colour = stroke.kind == Stroke::Accent ? ACCENT : stroke.kind == Stroke::Guide ? GUIDE : ink;
        if (stroke.kind == Stroke::Grid) colour.setAlphaF(0.13);
        QPen pen(colour, stroke.kind == Stroke::Ink || stroke.kind == Stroke::Accent ? 2 : 1);
        if (stroke.kind == Stroke::Guide) pen.setDashPattern({4, 4});
        p.setPen(pen);
        p.drawLine(stroke.line);
    }
    // Without this the dots would be outlined with the last stroke's pen, which is the dashed
    // guide in a graph.
    p.setPen(Qt::NoPen);
    for (const QRectF& bar : s.bars) p.fillRect(bar, ACCENT);
    for (const auto& [centre, accent] : s.dots) {
        p.setBrush(accent ? ACCENT : ink);
        p.drawEllipse(centre, accent ? 4 : 3, accent ? 4 : 3);
    }
    p.restore();
    p.setPen(ink);
    const double text_scale = flag(_diagram, "responsive_labels") ? 1.0 : s.scale;
    for (const Label& l : s.labels) {
        QFont f = font();
        f.setPixelSize(std::max(1, l.size));
        p.setFont(f);
        p.drawText(l.at * text_scale, l.text);
    }
}
