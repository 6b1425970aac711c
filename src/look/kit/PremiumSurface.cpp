/*
 * Fills a rounded outline with a two-colour diagonal blend, over whatever the base panel has
 * already painted. The gradient set up in paintEvent follows the same formula as color_at, so a
 * change to the blend in one needs the same change in the other.
 */
#include "look/kit/PremiumSurface.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

PremiumSurface::PremiumSurface(QWidget* parent) : PanelContainer(parent) {}

QPolygonF PremiumSurface::outline(double width, double height, double radius) {
    // A radius beyond half the shorter side is cut back so the corner arcs can't overlap: 100 by
    // 40 with radius 30 gives 20. A negative one becomes 0, a plain rectangle.
    const double r = std::max(0.0, std::min(radius, std::min(width, height) / 2.0));
    const QPointF centres[4] = {{r, r}, {width - r, r}, {width - r, height - r}, {r, height - r}};
    QPolygonF points;
    points.reserve(52);
    for (int corner = 0; corner < 4; ++corner) {
        for (int j = 0; j <= 12; ++j) {
            const double a = M_PI + corner * M_PI / 2.0 + (j / 12.0) * M_PI / 2.0;
            points << centres[corner] + QPointF(std::cos(a) * r, std::sin(a) * r);
        }
    }
    return points;
}

QColor PremiumSurface::color_at(const QColor& start, const QColor& end, double x, double y, double width, double height) {
    const double t = std::clamp((x / std::max(width, 1.0) + y / std::max(height, 1.0)) / 2.0, 0.0, 1.0);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(mix(start.redF(), end.redF())), float(mix(start.greenF(), end.greenF())),
                            float(mix(start.blueF(), end.blueF())), float(mix(start.alphaF(), end.alphaF())));
}

void PremiumSurface::paintEvent(QPaintEvent* e) {
    PanelContainer::paintEvent(e);
    // The start colour's alpha alone decides: at 0 no gradient is drawn, whatever the end colour
    // is.
    if (gradient_start.alphaF() <= 0.0) return;
    const double w = width(), h = height();
    // The blend is linear in x and y, so one linear gradient gives every point its exact colour:
    // along (1/w, 1/h), scaled so that t reaches 1 where x / w + y / h = 2.
    const double ww = std::max(w, 1.0), hh = std::max(h, 1.0);
    // For 200 by 100, k is 16000 and the end point (80, 160), where 80 / 200 + 160 / 100 = 2.
    const double k = 2.0 / (1.0 / (ww * ww) + 1.0 / (hh * hh));
    QLinearGradient gradient(QPointF(0, 0), QPointF(k / ww, k / hh));
    gradient.setColorAt(0.0, gradient_start);
    gradient.setColorAt(1.0, gradient_end);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawPolygon(outline(w, h, gradient_radius));
}
