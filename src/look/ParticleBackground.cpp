/*
 * Moves and paints a set of soft dots over the parent's area. Setup happens once, in
 * enter_screen(), as soon as there is a parent: from the constructor or from a later ParentChange.
 * After that decide_activity() is the one place that starts or stops the frame callback, and it is
 * asked again on show, hide, pause and resume. While the callback runs, step() advances the clock
 * and the heights, and paintEvent() derives sway and twinkle from that clock.
 */
#include "look/ParticleBackground.h"

#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "shell/AppLifecycle.h"

#include <QEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QtMath>

namespace {
// A missing palette, or one without the property, leaves the variant invalid, and that counts as
// light.
bool palette_is_light() {
    QObject* palette = Services::find(QStringLiteral("Palette"));
    const QVariant light = palette ? palette->property("is_light") : QVariant();
    return !light.isValid() || light.toBool();
}

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }
}  // namespace

ParticleBackground::ParticleBackground(QWidget* parent) : QWidget(parent), _random(QRandomGenerator::global()->generate()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) enter_screen();
}

bool ParticleBackground::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ParentChange:
        // _entered keeps a second parent change from repeating the connections made in
        // enter_screen().
        if (parentWidget() && !_entered) enter_screen();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (_entered) decide_activity();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void ParticleBackground::enter_screen() {
    _entered = true;
    QWidget* parent = parentWidget();
    // A parent's resize is not sent to its children, so eventFilter() has to watch for it.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    choose_colours();
    seed();
    if (QObject* palette = Services::find(QStringLiteral("Palette"))) {
        // Looked up by name: the palette may be absent, and then the light colours stay.
        const int signal = palette->metaObject()->indexOfSignal("theme_changed(bool)");
        // The palette is known here as a plain QObject, so signal and slot are joined through
        // their meta-methods. on_theme_changed must stay a declared slot, or indexOfSlot cannot
        // find it.
        if (signal >= 0)
            connect(palette, palette->metaObject()->method(signal), this,
                    metaObject()->method(metaObject()->indexOfSlot("on_theme_changed()")));
    }
    if (auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        // The signals tell of later changes; the state at entry has to be read once.
        _backgrounded = life->is_backgrounded();
        connect(life, &AppLifecycle::app_paused, this, [this] {
            _backgrounded = true;
            decide_activity();
        });
        connect(life, &AppLifecycle::app_resumed, this, [this] {
            _backgrounded = false;
            decide_activity();
        });
    }
    decide_activity();
}

void ParticleBackground::on_theme_changed() {
    // Each dot stores which of the two colours it uses, not the colour itself, so a repaint is
    // enough and the dots keep their places.
    choose_colours();
    update();
}

void ParticleBackground::choose_colours() {
    if (palette_is_light()) {
        _first = rgb(0.905, 0.7, 0.3);     // gold
        _second = rgb(0.357, 0.56, 0.85);  // blue
    } else {
        _first = rgb(0.925, 0.91, 0.863);   // off-white
        _second = rgb(0.905, 0.812, 0.475);  // pale gold
    }
}

QSizeF ParticleBackground::area() const {
    if (width() < 2 || height() < 2) return {720.0, 1280.0};
    return size();
}

void ParticleBackground::seed() {
    const QSizeF space = area();
    // generateDouble() lies in [0, 1): a draw of 0.5 for uniform(6, 20) gives 13.
    auto uniform = [this](double lo, double hi) { return lo + (hi - lo) * _random.generateDouble(); };
    _particles.clear();
    for (int i = 0; i < COUNT; ++i) {
        // The values follow the field order of Particle: x, y, radius, speed, sway, phase,
        // twinkle, opacity, second_colour. Reordering the struct would silently mix them up.
        _particles.push_back({uniform(0, space.width()), uniform(0, space.height()), uniform(MIN_R, MAX_R),
                              uniform(6, 20), uniform(4, 14), uniform(0, 2 * M_PI), uniform(0.6, 1.6),
                              uniform(0.12, 0.34), _random.bounded(2) == 1});
    }
}

void ParticleBackground::decide_activity() {
    // The profile sits above the look: its battery-saver switch is read by name.
    QObject* profile = Services::find(QStringLiteral("Profile"));
    if (_saver_hidden || (profile && profile->property("battery_saver").toBool())) {
        // Set before hide(), which can send a Hide event back into this method; the nested call
        // then finds the frame callback already removed.
        _saver_hidden = true;  // hidden for the life of the screen
        if (_frame_id) FrameClock::instance().remove(_frame_id);
        _frame_id = 0;
        // isHidden() rather than isVisible(): a widget whose parent is not shown yet must be
        // hidden explicitly too, or it would appear along with the parent.
        if (!isHidden()) hide();
        return;
    }
    const bool run = isVisible() && !_backgrounded;
    // A non-zero _frame_id means a callback is registered, so repeated calls neither add a second
    // one nor remove one twice.
    if (run && !_frame_id) {
        _frame_id = FrameClock::instance().on_frame(this, [this](double dt) { step(dt); });
    } else if (!run && _frame_id) {
        FrameClock::instance().remove(_frame_id);
        _frame_id = 0;
    }
}

void ParticleBackground::step(double dt) {
    _time += dt;
    const double bottom = height() < 2 ? 1280.0 : double(height());
    const double across = std::max(1, width());
    for (Particle& p : _particles) {
        p.y -= p.speed * dt;
        // The radius stays below MAX_R, 4 pixels, so at -6 the dot's core has left the top edge.
        // It comes back 6 pixels under the bottom at a new random x, which keeps the columns from
        // repeating.
        if (p.y < -6.0) {
            p.y = bottom + 6.0;
            p.x = across * _random.generateDouble();
        }
    }
    update();
}

bool ParticleBackground::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // Old positions belong to the old size; new ones spread the dots over the whole area
        // again.
        seed();
    }
    return false;
}

void ParticleBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Particle& p : _particles) {
        const double x = p.x + std::sin(0.6 * _time + p.phase) * p.sway;
        // Runs from 0 to 1, so alpha runs from 55% to 100% of the dot's opacity: for 0.2 that is
        // 0.11 to 0.2, and the halo takes 35% of it, about 0.04 to 0.07.
        const double twinkle = 0.5 + 0.5 * std::sin(_time * p.twinkle + p.phase);
        const double alpha = p.opacity * (0.55 + 0.45 * twinkle);
        QColor c = p.second_colour ? _second : _first;
        c.setAlphaF(float(alpha * 0.35));
        painter.setBrush(c);
        painter.drawEllipse(QPointF(x, p.y), 2.2 * p.radius, 2.2 * p.radius);  // halo
        c.setAlphaF(float(alpha));
        painter.setBrush(c);
        painter.drawEllipse(QPointF(x, p.y), p.radius, p.radius);
    }
}
