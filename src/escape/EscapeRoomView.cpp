/*
 * Paints the escape room and moves a camera rectangle over its art. Art positions go through
 * to_view, which fits the camera into the widget, so changing _camera zooms picture and pin
 * positions together. inspect and celebrate animate _camera, _reveal, _opening and _flash through
 * a single tween, and paintEvent draws whatever those fields hold at that moment. The first show
 * applies the host's fields before the pins are placed. settle jumps to the end state when the
 * view is hidden mid-animation, the app pauses or reduced motion is turned on.
 */
#include "escape/EscapeRoomView.h"

#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Tween.h"
#include "escape/EscapeModel.h"
#include "look/PageKit.h"
#include "shell/AppLifecycle.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int DOOR = 4;
const QColor GOLD(0xf3cf88);
const QColor DARK(0x17232b);

// Decoded once per process: every view of the room draws the same six pictures.
const QImage& layer_image(const char* path) {
    // A picture that fails to load is cached as a null image, so it is not retried and paintEvent
    // skips it. The returned reference holds only until the next insertion, because a growing
    // QHash may move its values; paintEvent draws each image before asking for the next.
    static QHash<QString, QImage> cache;
    const QString rel = QString::fromLatin1(path);
    auto it = cache.find(rel);
    if (it == cache.end()) it = cache.insert(rel, QImage(Paths::packaged(rel)));
    return *it;
}

QRectF lerp(const QRectF& a, const QRectF& b, double t) {
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}

QColor station_colour(int index) {
    return index == DOOR ? GOLD : QColor(QLatin1Char('#') + EscapeModel::COLORS.value(index));
}

}  // namespace

// List order is paint order, so the backdrop must stay first or it would cover the rest. This
// order is not the topic order used by POINTS and FOCUS.
const std::vector<EscapeArt::Layer> EscapeArt::LAYERS{
    {"backdrop", "games/escape_classroom/art/layer_backdrop.png", {0, 0, 900, 660}},
    {"board", "games/escape_classroom/art/layer_board.png", {94, 81, 414, 268}},
    {"door", "games/escape_classroom/art/layer_door.png", {650, 72, 196, 369}},
    {"cabinet", "games/escape_classroom/art/layer_cabinet.png", {14, 341, 238, 261}},
    {"terminal", "games/escape_classroom/art/layer_terminal.png", {661, 356, 204, 226}},
    {"desk", "games/escape_classroom/art/layer_desk.png", {277, 391, 356, 238}},
};
// Indexed by topic, in step with FOCUS: board, terminal, desk, cabinet, door. Reordering one array
// without the other would zoom a pin to the wrong place.
const std::array<QPointF, 5> EscapeArt::POINTS{
    QPointF{0.34, 0.29}, QPointF{0.85, 0.61}, QPointF{0.52, 0.68}, QPointF{0.13, 0.65}, QPointF{0.83, 0.27}};
const std::array<QRectF, 5> EscapeArt::FOCUS{QRectF{83, 70, 435, 280}, QRectF{648, 329, 220, 262},
                                             QRectF{270, 375, 375, 235}, QRectF{10, 327, 232, 245},
                                             QRectF{639, 60, 218, 390}};

EscapeRoomView::EscapeRoomView(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < 5; ++i) {
        auto* pin = new QPushButton(this);
        pin->setObjectName(QStringLiteral("EscapePin%1").arg(i));
        pin->setToolTip(i == DOOR ? QStringLiteral("باب الخروج") : EscapeModel::NAMES.value(i));
        pin->setCursor(Qt::PointingHandCursor);
        connect(pin, &QPushButton::clicked, this, [this, i] { emit selected(i); });
        _pins[size_t(i)] = pin;
    }
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, [this] {
            // A hidden view was already settled by hideEvent.
            if (isVisible()) settle();
        });
}

void EscapeRoomView::set_ball_parameters(const EscapeParameters& parameters) {
    _bag_n = std::max(0, parameters.n);
    // _bag_n is made non-negative first because std::clamp needs its lower bound not to exceed the
    // upper. Zero balls still draw an empty bag; only -1 draws none.
    _bag_r = std::clamp(parameters.r, 0, _bag_n);
}

// Height of the whole room at full width, less 32 units of margin. A window 360 wide at unit 1
// gives 328 * 660 / 900, about 240.5, which apply_fields rounds up to 241.
double EscapeRoomView::minimum_height(int window_width, double unit) {
    const int w = std::clamp(window_width, 280, 390);
    return (w - 32) * EscapeArt::HEIGHT / EscapeArt::WIDTH * unit;
}

// The largest centred rectangle with the camera's proportions. A 450 × 400 widget showing the
// whole room gets scale 0.5, so 450 × 330 with 35 pixels free above and below.
QRectF EscapeRoomView::art_rect() const {
    if (_camera.width() <= 0 || _camera.height() <= 0) return {};
    const double scale = std::min(width() / _camera.width(), height() / _camera.height());
    const QSizeF size = _camera.size() * scale;
    return {(width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(), size.height()};
}

// Points outside the camera are not clamped: they map outside art_rect, and may fall outside the
// widget.
QPointF EscapeRoomView::to_view(QPointF art) const {
    const QRectF r = art_rect();
    if (r.isEmpty()) return r.topLeft();
    return {r.x() + (art.x() - _camera.x()) * r.width() / _camera.width(),
            r.y() + (art.y() - _camera.y()) * r.height() / _camera.height()};
}

bool EscapeRoomView::animating() const { return _tween && _tween->is_valid() && _tween->is_running(); }

void EscapeRoomView::stop() {
    if (_tween) _tween->kill();
    _tween = nullptr;
}

// Stops the running tween first, so two tweens never write the same fields at once.
Tween* EscapeRoomView::animation() {
    stop();
    _tween = Tween::create(this);
    return _tween;
}

void EscapeRoomView::inspect(int topic) {
    if (topic < 0 || topic > DOOR) return;
    stop();
    _focus = topic;
    for (QPushButton* pin : _pins) pin->hide();
    const QRectF target = EscapeArt::FOCUS[size_t(topic)];
    if (reduced_motion) {
        _camera = target;
        _reveal = 1.0;
        place_pins();
        update();
        return;
    }
    // Starts from wherever the camera is now, so a zoom that interrupts another goes on without a
    // jump.
    const QRectF start = _camera;
    Tween* t = animation();
    t->method(this, [this, start, target](double k) {
        _camera = lerp(start, target, k);
        place_pins();
        update();
    }, 0.0, 1.0, 0.32).set_ease(QEasingCurve::OutCubic);
    t->parallel();
    t->method(this, [this](double v) {
        _reveal = v;
        update();
    }, 0.0, 1.0, 0.38).set_ease(QEasingCurve::OutCubic);
}

// Call after set_progress has recorded the escape: set_progress puts _opening at 1, which would
// cut the swing short, and settle reads escaped to decide whether the door stays open.
void EscapeRoomView::celebrate() {
    stop();
    if (reduced_motion) {
        _opening = 1.0;
        update();
        return;
    }
    _opening = 0.0;
    Tween* t = animation();
    t->method(this, [this](double v) {
        _opening = v;
        update();
    }, 0.0, 1.0, 0.55).set_ease(QEasingCurve::OutCubic);
    t->method(this, [this](double v) {
        _flash = v;
        update();
    }, 1.0, 0.0, 0.35).set_ease(QEasingCurve::Linear);
}

void EscapeRoomView::settle() {
    stop();
    _flash = 0.0;
    // These values must match the ends of the tweens in inspect and celebrate, or an interrupted
    // animation would rest on a different picture from a finished one.
    _opening = escaped ? 1.0 : 0.0;
    if (_focus >= 0) {
        _camera = EscapeArt::FOCUS[size_t(_focus)];
        _reveal = 1.0;
    }
    place_pins();
    update();
}

void EscapeRoomView::set_reduced(bool value) {
    // Only the change from off to on settles; repeating the same value leaves a running animation
    // alone.
    const bool turned_on = value && !reduced_motion;
    reduced_motion = value;
    if (turned_on) settle();
}

void EscapeRoomView::set_progress(const std::array<int, 4>& new_steps, bool opened) {
    // apply_fields passes the view's own steps, so this can be a harmless self-assignment. Steps
    // of 3, 1, 0, 0 label the pins ✓, 2, 3, 4.
    steps = new_steps;
    escaped = opened;
    _opening = opened ? 1.0 : 0.0;
    for (int i = 0; i < 4; ++i)
        _pins[size_t(i)]->setText(steps[size_t(i)] >= 3 ? QStringLiteral("✓") : QString::number(i + 1));
    _pins[DOOR]->setText(opened ? QStringLiteral("فتح") : QStringLiteral("قفل"));
    update();
}

void EscapeRoomView::style_pins() {
    // At unit 1.5 a pin is 66 pixels wide with a radius of 33, which makes it round. The floors of
    // 1 keep a tiny unit from rounding sizes to zero.
    const int size = std::max(1, int(std::lround(44 * unit)));
    const int border = std::max(1, int(std::lround(2 * unit)));
    const int focus = std::max(1, int(std::lround(4 * unit)));
    for (int i = 0; i < 5; ++i) {
        QPushButton* pin = _pins[size_t(i)];
        pin->setFixedSize(size, size);
        pin->setFont(PageKit::font(int(std::lround(16 * unit)), true));
        const QString colour = station_colour(i).name();
        pin->setStyleSheet(QStringLiteral("QPushButton{background:#17232b;color:#f4f1e8;border:%1px solid %2;"
                                          "border-radius:%3px;padding:0}"
                                          "QPushButton:focus{border-width:%4px}"
                                          "QPushButton:pressed{background:#2f4654}")
                               .arg(border)
                               .arg(colour)
                               .arg(size / 2)
                               .arg(focus));
    }
}

void EscapeRoomView::apply_fields() {
    _applied = true;
    style_pins();
    set_progress(steps, escaped);
    if (window()) setMinimumHeight(int(std::ceil(minimum_height(window()->width(), unit))));
}

// Centres each pin on its art point using its current size, so style_pins must run before it. The
// door's point is 0.83 * 900 = 747 across and 0.27 * 660 = 178.2 down.
void EscapeRoomView::place_pins() {
    for (int i = 0; i < 5; ++i) {
        QPushButton* pin = _pins[size_t(i)];
        const QPointF p = EscapeArt::POINTS[size_t(i)];
        const QPointF c = to_view({p.x() * EscapeArt::WIDTH, p.y() * EscapeArt::HEIGHT});
        pin->move(int(std::lround(c.x() - pin->width() / 2.0)), int(std::lround(c.y() - pin->height() / 2.0)));
    }
}

void EscapeRoomView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_applied) apply_fields();
    place_pins();
}

void EscapeRoomView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving ends the animation where it would have ended, never half way.
    if (animating()) settle();
}

void EscapeRoomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place_pins();
}

void EscapeRoomView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Clips to the widget, not to art_rect, so during a zoom the neighbouring art fills the
    // margins.
    p.setClipRect(rect());
    const double u = unit;

    // 1. The panel.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0f1a21));
    p.drawRoundedRect(QRectF(rect()), 12 * u, 12 * u);

    const QRectF view = art_rect();
    if (view.isEmpty()) return;
    // One scale serves both axes because art_rect keeps the camera's proportions.
    const double scale = view.width() / _camera.width();  // view pixels per art unit
    const auto at = [&](double x, double y) { return to_view({x, y}); };
    const auto art_rect_to_view = [&](const QRectF& r) { return QRectF(at(r.x(), r.y()), r.size() * scale); };
    const auto polygon = [&](std::initializer_list<QPointF> points) {
        QPolygonF poly;
        for (const QPointF& q : points) poly << at(q.x(), q.y());
        return poly;
    };

    // 2. The layers.
    for (const EscapeArt::Layer& layer : EscapeArt::LAYERS) {
        const QImage& image = layer_image(layer.image);
        if (!image.isNull()) p.drawImage(art_rect_to_view(layer.rect), image);
    }

    // 3. The ball bag.
    if (_bag_n >= 0) {
        const QColor dark(0x101820);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawRect(art_rect_to_view({40, 362, 168, 131}));
        const double radius = 10 * scale;
        for (int i = 0; i < _bag_n; ++i) {
            // Five balls to a row: ball 7 sits in column 2, row 1, at (120, 422). Three rows, 15
            // balls, have their centres inside the dark rectangle, which ends at y 493.
            const QPointF c = at(56 + 32 * (i % 5), 381 + 41 * (i / 5));
            const bool red = i < _bag_r;
            // The dash on an earlier ball leaves a pen set, which would outline this one.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(red ? 0xef9eae : 0x86d9db));
            p.drawEllipse(c, radius, radius);
            if (red) {
                const double dot = std::max(1.0, radius / 4);
                p.setBrush(dark);
                p.drawEllipse(c, dot, dot);
            } else {
                p.setPen(QPen(dark, std::max(1.0, 2 * u), Qt::SolidLine, Qt::RoundCap));
                p.drawLine(c - QPointF(0.4 * radius, 0), c + QPointF(0.4 * radius, 0));
            }
        }
        p.setPen(QPen(dark, 3 * u));
        p.drawLine(at(123, 360), at(123, 496));
        p.setPen(Qt::NoPen);
        p.setBrush(GOLD);
        const double handle = std::max(1.0, 3 * u);
        p.drawEllipse(at(111, 429), handle, handle);
        p.drawEllipse(at(134, 429), handle, handle);
    }

    // 4. The power meter, while nothing is focused.
    if (_focus < 0) {
        // Only the origin follows the camera; cells and gaps scale with unit.
        const QPointF origin = at(335, 52);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            p.setBrush(QColor(i < rescue_power ? 0x8ce0bd : 0x42616c));
            p.drawRect(QRectF(origin.x() + 13 * u * i, origin.y(), 9 * u, 5 * u));
        }
    }

    // 5. The focus effect.
    if (_reveal > 0) {
        if (_focus == 3) {
            // The leaf's free edge moves left from its hinge at 37: 15.5 at half reveal, -6 at
            // full.
            const double e = 37 - 43 * _reveal;
            p.setPen(Qt::NoPen);
            p.setBrush(DARK);
            p.drawPolygon(polygon({{37, 359}, {e, 370}, {e, 485}, {37, 497}}));
            p.setPen(QPen(GOLD, 3 * u));
            p.drawLine(at(e, 370), at(e, 485));
        } else if (_focus == 2) {
            const double rise = 26 * _reveal;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf6ecd2));
            p.drawPolygon(polygon({{397, 423 - rise}, {494, 410 - rise}, {548, 447 - rise}, {448, 464 - rise}}));
            p.setPen(QPen(QColor(0x6b5b45), 2 * u));
            p.drawLine(at(423, 432 - rise), at(485, 424 - rise));
            p.drawLine(at(438, 444 - rise), at(503, 435 - rise));
        } else if (_focus == 1) {
            QColor glow(0x6ff3ff);
            glow.setAlphaF(std::clamp(0.12 * _reveal, 0.0, 1.0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRect(art_rect_to_view({724, 378, 79, 55}));
        }
    }

    // 6. The open door.
    if (_opening > 0) {
        // The leaf is hinged at 817 and narrows as it opens. Half open, its free edge is at 743.5
        // and runs from 115 to 423, the slant giving it perspective. The light goes down first so
        // that the leaf covers part of it.
        const double x = door_x();
        const double slant = 20 * _opening;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xffe3a1));
        p.drawRect(QRectF(at(681, 105), at(817, 433)));
        p.setBrush(DARK);
        p.drawPolygon(polygon({{x, 105 + slant}, {817, 105}, {817, 433}, {x, 433 - slant}}));
        p.setPen(QPen(GOLD, 4 * u));
        p.drawLine(at(x, 105 + slant), at(x, 433 - slant));
        p.setPen(Qt::NoPen);
        p.setBrush(GOLD);
        const double knob = std::max(2.0, 4 * u);
        p.drawEllipse(at(x + 7, 278), knob, knob);
    }

    // 7. The flash.
    if (_flash > 0) {
        QColor ray(0xffd75e);
        ray.setAlphaF(std::clamp(_flash, 0.0, 1.0));
        p.setPen(QPen(ray, 2 * u, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = at(748, 273);
        for (int i = 0; i < 8; ++i) {
            const QPointF d(std::cos(i * M_PI / 4), std::sin(i * M_PI / 4));
            // Eight rays, 45 degrees apart, shrink as they fade: the outer end falls from 55 to 35
            // units, where the length is zero.
            p.drawLine(c + d * 35 * u, c + d * (35 + 20 * _flash) * u);
        }
    }
}
