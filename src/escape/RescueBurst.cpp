/*
 * Animates a short burst of dots over a host widget, driven by one number, _phase, which runs from
 * 0 to 1. show_on() creates the widget as the host's child, showEvent() registers advance() with
 * the FrameClock, and paintEvent() derives the dots from _phase. At 1 the widget unregisters,
 * hides and schedules its own deletion.
 */
#include "escape/RescueBurst.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "shell/AppLifecycle.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>
#include <algorithm>

namespace {

bool battery_saver() {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return profile && profile->property("battery_saver").toBool();
}

}  // namespace

RescueBurst* RescueBurst::show_on(QWidget* host, double scale_unit, bool reduced) {
    if (reduced || !host || battery_saver()) return nullptr;
    // Only the host's direct children are searched, so a burst on a nested widget does not block
    // this one.
    if (host->findChild<RescueBurst*>(QStringLiteral("RescueBurst"), Qt::FindDirectChildrenOnly)) return nullptr;
    auto* burst = new RescueBurst(host, scale_unit);
    burst->show();
    return burst;
}

RescueBurst::RescueBurst(QWidget* host, double unit) : QWidget(host), _unit(unit) {
    setObjectName(QStringLiteral("RescueBurst"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);  // stays stretched over the host
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        // The signals report later changes only, so the present state is read first; without the
        // service the burst is never held.
        _held = lifecycle->is_backgrounded();
        connect(lifecycle, &AppLifecycle::app_paused, this, [this] { _held = true; });
        connect(lifecycle, &AppLifecycle::app_resumed, this, [this] { _held = false; });
    }
}

bool RescueBurst::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void RescueBurst::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    raise();
    if (!_frame_id) _frame_id = FrameClock::instance().on_frame(this, [this](double dt) { advance(dt); });
}

void RescueBurst::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_frame_id) FrameClock::instance().remove(_frame_id);
    _frame_id = 0;
}

void RescueBurst::advance(double dt) {
    if (_held) return;
    // With DURATION 0.65, a dt of 0.13 adds 0.2. The cap keeps the opacity, 1 - _phase, from going
    // negative.
    _phase = std::min(1.0, _phase + dt / DURATION);
    update();
    if (_phase >= 1.0) {
        // Clearing the id before hide() keeps hideEvent() from removing the same callback twice.
        FrameClock::instance().remove(_frame_id);
        _frame_id = 0;
        setObjectName(QString());  // a new burst may start at once
        hide();
        deleteLater();
    }
}

void RescueBurst::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(1.0 - _phase);
    const QPointF centre = QRectF(rect()).center();
    // At phase 0.5 the ring is 29 units out, with dots of radius 2 units at half opacity.
    const double distance = (10.0 + 38.0 * _phase) * _unit;
    const double radius = std::max(0.4, (3.0 - 2.0 * _phase) * _unit);
    for (int i = 0; i < 14; ++i) {
        const double angle = 2.0 * M_PI * i / 14.0;
        p.setBrush(QColor(i % 2 == 0 ? 0x8ce0bd : 0xf3cf88));
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * distance, radius, radius);
    }
}
