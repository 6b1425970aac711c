/*
 * Paints one of two fixed triangle figures, centred across the widget. The public mode and unit
 * fields steer it, and since they have no setters, refresh() must follow a change for the minimum
 * height and the picture to catch up.
 */
#include "missions/SchoolMissionDiagram.h"

#include "engine/Services.h"
#include "look/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr double kHeight = 154;

// Asked for at each paint, so a changed palette shows with the next repaint.
QColor ink() {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return palette ? palette->text_primary() : Palette::C_TEXT_L;
}
}  // namespace

SchoolMissionDiagram::SchoolMissionDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SchoolMissionDiagram"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

void SchoolMissionDiagram::refresh() {
    // Rounding up keeps a fractional unit from cutting off the last row of pixels.
    setMinimumHeight(int(std::ceil(kHeight * unit)));
    updateGeometry();
    update();
}

QSize SchoolMissionDiagram::sizeHint() const { return {int(std::ceil(240 * unit)), int(std::ceil(kHeight * unit))}; }

QSize SchoolMissionDiagram::minimumSizeHint() const { return {int(std::ceil(180 * unit)), int(std::ceil(kHeight * unit))}; }

void SchoolMissionDiagram::resizeEvent(QResizeEvent*) { update(); }

void SchoolMissionDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(unit, unit);
    // The painter is already scaled, so the centre is given in figure units: a width of 360 at
    // unit 1.5 gives cx = 120, which lands on pixel 180.
    const double cx = width() / (2.0 * unit);
    QPen line(ink(), 2);
    painter.setPen(line);
    QFont letters(QStringLiteral("DejaVu Sans"));
    letters.setPixelSize(16);
    painter.setFont(letters);
    auto letter = [&painter](const QString& name, QPointF at, QPointF offset) { painter.drawText(at + offset, name); };
    if (mode == QLatin1String("thales")) {
        const QPointF a(cx, 20), b(cx - 83, 115), c(cx + 83, 115);
        // D and E are midpoints, so DE runs parallel to BC at half its length; D sits at (cx -
        // 41.5, 67.5).
        const QPointF d = (a + b) / 2, e = (a + c) / 2;
        painter.drawPolygon(QPolygonF{a, b, c});
        painter.drawLine(d, e);
        letter(QStringLiteral("A"), a, {-7, -6});
        letter(QStringLiteral("B"), b, {-19, 9});
        letter(QStringLiteral("C"), c, {-7, 21});
        letter(QStringLiteral("D"), d, {-17, 0});
        letter(QStringLiteral("E"), e, {6, 0});
        return;
    }
    // AB is horizontal and AC vertical, which puts the right angle at A.
    const QPointF a(cx - 72, 24), b(cx + 72, 24), c(cx - 72, 116);
    painter.drawPolygon(QPolygonF{a, b, c});
    // Three points are enough, since the triangle's own sides close the little square at A.
    QPainterPath mark;
    mark.moveTo(a + QPointF(12, 0));
    mark.lineTo(a + QPointF(12, 12));
    mark.lineTo(a + QPointF(0, 12));
    line.setWidthF(1.5);
    // The painter holds its own copy of the pen, so the new width counts only after it is set
    // again.
    painter.setPen(line);
    painter.drawPath(mark);
    letter(QStringLiteral("A"), a, {-7, -6});
    letter(QStringLiteral("B"), b, {8, 4});
    letter(QStringLiteral("C"), c, {-7, 21});
}
