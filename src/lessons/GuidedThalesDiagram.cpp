/*
 * Draws a triangle with a line across it from a record of four lengths. read() checks the record,
 * set_values() stores the result and asks for a repaint, and paintEvent() works out the points
 * afresh from the current width and the unit.
 */
#include "lessons/GuidedThalesDiagram.h"

#include "engine/Services.h"
#include "look/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <nlohmann/json.hpp>
#include <cmath>

GuidedThalesDiagram::GuidedThalesDiagram(double unit, QWidget* parent) : QWidget(parent), _unit(unit) {
    setObjectName(QStringLiteral("GuidedThalesDiagram"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(int(std::ceil(220.0 * unit)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// paintEvent() divides by ab and ac without a test of its own and relies on the check made here,
// so values for set_values() should come from read().
std::optional<GuidedThalesDiagram::Lengths> GuidedThalesDiagram::read(const nlohmann::json& diagram) {
    if (!diagram.is_object()) return std::nullopt;
    double v[4];
    const char* keys[4] = {"am", "ab", "an", "ac"};
    for (int i = 0; i < 4; ++i) {
        auto it = diagram.find(keys[i]);
        if (it == diagram.end() || !it->is_number()) return std::nullopt;
        v[i] = it->get<double>();
        if (!std::isfinite(v[i])) return std::nullopt;
    }
    if (!(v[1] > 0.0) || !(v[3] > 0.0)) return std::nullopt;
    return Lengths{v[0], v[1], v[2], v[3]};
}

// The vertical policy is Fixed, so this hint sets the height; the width is the narrowest at which
// C keeps its right margin.
QSize GuidedThalesDiagram::sizeHint() const { return {int(std::ceil(110 * _unit)), minimumHeight()}; }

void GuidedThalesDiagram::set_values(const std::optional<Lengths>& values) {
    _values = values;
    update();
}

void GuidedThalesDiagram::paintEvent(QPaintEvent*) {
    if (!_values) return;
    const double u = _unit;
    // At unit 1 and width 300, C lies at x = 264. Below a width of 110 it stays at 74, so the base
    // is never shorter than 40 units.
    const QPointF a(34 * u, 26 * u), b(34 * u, 180 * u), c(std::max(74 * u, width() - 36 * u), 180 * u);
    // With am = 2 and ab = 5 at unit 1, M lies at y = 26 + 154 * 0.4 = 87.6.
    const QPointF m = a + (b - a) * (_values->am / _values->ab);
    const QPointF n = a + (c - a) * (_values->an / _values->ac);
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const QColor ink = palette ? palette->text_primary() : Palette::C_TEXT_L;

    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);  // the figure's letters as a Latin text
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2 * u));
    p.drawLine(a, b);
    p.drawLine(b, c);
    p.drawLine(c, a);
    p.setPen(QPen(QColor(0x4A, 0x8D, 0xFF), 3 * u));
    p.drawLine(m, n);

    QFont f = font();
    f.setPixelSize(std::max(1, int(std::lround(18 * u))));
    p.setFont(f);
    p.setPen(ink);
    // Offsets are in units and lead from each point to the left end of its letter's baseline.
    const struct {
        QPointF at;
        QPointF offset;
        const char* name;
    } letters[] = {{a, {-25, -5}, "A"}, {b, {-25, 20}, "B"}, {c, {5, 20}, "C"}, {m, {-29, 6}, "M"}, {n, {5, -7}, "N"}};
    for (const auto& l : letters) p.drawText(l.at + l.offset * u, QString::fromLatin1(l.name));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const auto& l : letters) p.drawEllipse(l.at, 3.5 * u, 3.5 * u);
}
