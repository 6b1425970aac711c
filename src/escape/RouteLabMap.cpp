/*
 * Draws the route lab's map and lays a round, clickable button over each mission's station.
 * setup() rebuilds the buttons from the level table, and both resizeEvent() and paintEvent() take
 * their positions from station(), so buttons, roads and halos stay aligned at any width. A click
 * only emits station_selected with the mission index. Completion is read afresh on each paint for
 * the halos, but button colours are fixed in setup(), so a newly finished mission needs setup()
 * again and not just a repaint.
 */
#include "escape/RouteLabBoard.h"

#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace {

QColor rgb(unsigned value, int alpha = 255) {
    QColor c = QColor::fromRgb(value);
    c.setAlpha(alpha);
    return c;
}

void plus(QPainter& p, QPointF at, double size, double width) {
    p.setPen(QPen(rgb(0x8ce0bd), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at - QPointF(size, 0), at + QPointF(size, 0));
    p.drawLine(at - QPointF(0, size), at + QPointF(0, size));
}

}  // namespace

RouteLabMap::RouteLabMap(QWidget* parent) : QWidget(parent) {}

// The index is not checked, so it must lie in 0..COUNT-1. A level with no stored entry counts as
// not done.
bool RouteLabMap::done(int index) const {
    const auto it = completed.find(RouteLabModel::LEVELS[index].id);
    return it != completed.end() && it->done;
}

void RouteLabMap::setup() {
    setMinimumHeight(int(std::ceil(244 * unit)));
    // The old buttons are destroyed at once, so setup() must not run directly inside a
    // station_selected handler, while the clicked button is still emitting.
    qDeleteAll(_buttons);
    _buttons.clear();
    const int side = int(std::lround(48 * unit));
    for (int i = 0; i < RouteLabModel::COUNT; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), this);
        button->setObjectName(QStringLiteral("RouteStation%1").arg(i));
        button->setToolTip(RouteLabModel::LEVELS[i].name);
        button->setFixedSize(side, side);
        button->setCursor(Qt::PointingHandCursor);
        const bool finished = done(i);
        button->setProperty("done", finished);
        // A radius of half the side turns the square into a circle. Both borders are held to at
        // least 1 px, because 2 * unit would round to 0 at a unit of 0.2.
        button->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; border: %2px solid %3; background: %4;"
                                             " color: #f3cf88; font-family: 'DejaVu Sans'; font-weight: bold;"
                                             " font-size: %5px; }"
                                             "QPushButton:hover, QPushButton:focus, QPushButton:pressed {"
                                             " border: %6px solid #ffffff; }")
                                  .arg(side / 2)
                                  .arg(std::max(1, int(std::lround(2 * unit))))
                                  .arg(finished ? QStringLiteral("#8ce0bd") : QStringLiteral("#f3cf88"))
                                  .arg(finished ? QStringLiteral("#15402f") : QStringLiteral("#142848"))
                                  .arg(int(std::lround(18 * unit)))
                                  .arg(std::max(1, int(std::lround(3 * unit)))));
        connect(button, &QPushButton::clicked, this, [this, i] { emit station_selected(i); });
        _buttons << button;
    }
    // Rebuilding the buttons does not itself cause a resize, so they are placed here; the handler
    // ignores its argument, which is why null will do.
    resizeEvent(nullptr);
    update();
}

// Two columns filled row by row. Index 3 falls in the right column (3 % 2 = 1) of row 1 (3 / 2),
// so x = 0.78 * width and y = (42 + 78) * unit = 120 * unit.
QPointF RouteLabMap::station(int index) const {
    return {width() * (index % 2 == 0 ? 0.22 : 0.78), (42 + 78 * (index / 2)) * unit};
}

void RouteLabMap::resizeEvent(QResizeEvent*) {
    for (int i = 0; i < _buttons.size(); ++i) {
        QWidget* b = _buttons[i];
        const QPointF c = station(i);
        b->move(int(std::lround(c.x() - b->width() / 2.0)), int(std::lround(c.y() - b->height() / 2.0)));
    }
}

void RouteLabMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit;
    const double w = width();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x0c1830));
    p.drawRoundedRect(rect(), 12 * u, 12 * u);
    // stars
    p.setBrush(rgb(0xe7f5ff, 170));
    for (int i = 0; i < 20; ++i) {
        // Positions come from fixed arithmetic, so the stars stay put between repaints. The max()
        // keeps a zero width from turning fmod into NaN.
        const double x = std::fmod(71.0 * i + 19, std::max(1.0, w));
        const double y = ((43 * i + 11) % 224) * u;
        const double r = (i % 4 == 0 ? 1.5 : 0.7) * u;
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // skyline on the bottom edge
    p.setBrush(rgb(0x132544));
    // Blocks start every w / 7 but are only w / 8 wide, which leaves a narrow gap. Heights
    // alternate between 12 and 29 units, since 17 * i % 34 is 0 or 17.
    for (int i = 0; i < 7; ++i) {
        const double h = (12 + (17 * i) % 34) * u;
        p.drawRect(QRectF(w * i / 7, height() - h, w / 8, h));
    }
    // roads from each station to the next
    for (int i = 0; i + 1 < RouteLabModel::COUNT; ++i) {
        const QPointF a = station(i), b = station(i + 1);
        p.setPen(QPen(rgb(0x1c3357), 8 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(rgb(0x3d5f8c), 2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xf3cf88));
        p.drawEllipse((a + b) / 2, 2.5 * u, 2.5 * u);
    }
    // halos, and a "+" by each station done
    for (int i = 0; i < RouteLabModel::COUNT; ++i) {
        const QPointF c = station(i);
        QRadialGradient halo(c, 32 * u);
        const QColor tone = done(i) ? rgb(0x8ce0bd, 90) : rgb(0xf3b05a, 70);
        halo.setColorAt(0, tone);
        halo.setColorAt(1, QColor(tone.red(), tone.green(), tone.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, 32 * u, 32 * u);
        // The mark is centred on the corner of the 48-unit button square, outside its circle, so
        // the button, which paints over the map, does not cover it.
        if (done(i)) plus(p, c + QPointF(24 * u, -24 * u), 4 * u, 2 * u);
    }
    // the escape room's clue signals
    for (int i = 0; i < 4; ++i) {
        // Four dots 18 units apart, centred on the width: offsets are -27, -9, 9 and 27 units. The
        // pen is reset each time round because a lit dot leaves one set for its dash.
        const QPointF at(w / 2 + (i - 1.5) * 18 * u, 14 * u);
        const bool lit = i < archive_clues;
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? rgb(0x8ce0bd) : rgb(0x5a6678));
        p.drawEllipse(at, 4 * u, 4 * u);
        if (lit) {
            p.setPen(QPen(rgb(0x0c1830), 1 * u));
            p.drawLine(at - QPointF(2 * u, 0), at + QPointF(2 * u, 0));
        }
    }
    if (archive_open) plus(p, QPointF(w / 2, 30 * u), 5 * u, 2 * u);
}
