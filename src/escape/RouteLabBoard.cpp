/*
 * Plots a curve set by two parameters, lets the mouse or one touch point drag its handles, and
 * moves a small robot widget along it. refresh() compares a key of the drawn state, schedules a
 * repaint only when that key differs, and then places the robot. Input runs from event() through
 * press(), drag() and release(), with _pointer naming the one pointer that owns the drag. drag()
 * only emits parameter_dragged: nothing here writes values, so a handle follows the pointer only
 * when a receiver updates them and the board is refreshed. point() and world() convert between
 * curve coordinates and widget pixels for both drawing and input.
 */
#include "escape/RouteLabBoard.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "shell/AppLifecycle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double X_MIN = -0.5;
constexpr double X_SPAN = 5;
constexpr double GRAB = 23;
// Mouse events less than this long after the last touch event are swallowed: after a touch at 1000
// ms, a press at 1300 is dropped and one at 1400 is handled.
constexpr qint64 TOUCH_ECHO_MS = 400;
// Stands for the mouse in _pointer; it must differ from -1, which means that no drag is running.
constexpr int MOUSE = -2;

QColor rgb(unsigned value, int alpha = 255) {
    QColor c = QColor::fromRgb(value);
    c.setAlpha(alpha);
    return c;
}

// The nearest multiple of step within the range, halves upward.
double snapped(double v, double minimum, double maximum, double step) {
    // Steps are counted from zero, not from minimum: with step 0.5, 1.25 becomes floor(3.0) * 0.5
    // = 1.5. Rounding can pass the end of the range, so the result is clamped again: with a
    // maximum of 1.3, 1.3 rounds to 1.5 and returns to 1.3.
    const double clamped = std::clamp(v, minimum, maximum);
    return std::clamp(std::floor(clamped / step + 0.5) * step, minimum, maximum);
}

QFont board_font(double size) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // setPixelSize() needs a value above 0, hence the floor of 1 for very small units.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}

}  // namespace

// ---------------------------------------------------------------- robot

RouteLabRobot::RouteLabRobot(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void RouteLabRobot::place(QPointF at, double tilt) {
    origin = at;
    angle = tilt;
    // The square reaches 24 units from the centre, past the disc's 20 and the antenna's 19.2, so
    // no rotation cuts the drawing off.
    const int half = int(std::ceil(24 * unit));
    setGeometry(int(std::lround(at.x())) - half, int(std::lround(at.y())) - half, 2 * half, 2 * half);
    update();
}

void RouteLabRobot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // After these three transforms coordinates are in units around the robot's centre, so the
    // numbers below do not depend on its size or tilt.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle * 180 / M_PI);
    p.scale(unit, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x79ceff, 40));
    p.drawEllipse(QPointF(0, 0), 20, 20);
    // arms, fins and legs on both sides
    p.setBrush(rgb(0xf3cf88));
    p.drawRect(QRectF(-17, -2, 4, 3));
    p.drawRect(QRectF(13, -2, 4, 3));
    p.drawRect(QRectF(-8, 11, 3, 4));
    p.drawRect(QRectF(5, 11, 3, 4));
    p.setBrush(rgb(0x79ceff));
    p.drawRect(QRectF(-15, -7, 2, 5));
    p.drawRect(QRectF(13, -7, 2, 5));
    // body
    p.setPen(QPen(rgb(0x79ceff), 1));
    p.setBrush(success ? rgb(0x8ce0bd) : rgb(0xe7f5ff));
    p.drawRoundedRect(QRectF(-13, -11, 26, 22), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x10213a));
    p.drawRoundedRect(QRectF(-9, -8, 18, 10), 3, 3);
    p.setBrush(rgb(0x8ce0bd));
    p.drawEllipse(QPointF(-4, -3), 1.6, 1.6);
    p.drawEllipse(QPointF(4, -3), 1.6, 1.6);
    // antenna, mouth and foot line
    p.setPen(QPen(rgb(0x79ceff), 1.4));
    p.drawLine(QPointF(0, -11), QPointF(0, -17));
    p.setPen(QPen(success ? rgb(0x1d5e48) : rgb(0x5a6f88), 1.4));
    p.drawLine(QPointF(-3, 6), QPointF(3, 6));
    p.setPen(QPen(rgb(0x79ceff, 160), 1.4));
    p.drawLine(QPointF(-9, 14), QPointF(9, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xd0b0ff));
    p.drawEllipse(QPointF(0, -17), 2.2, 2.2);
}

// ---------------------------------------------------------------- board

RouteLabBoard::RouteLabBoard(QWidget* parent) : QWidget(parent), _robot(new RouteLabRobot(this)) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    qApp->installEventFilter(this);  // a drag ends on a release anywhere in the window
    if (auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(life, &AppLifecycle::app_paused, this, &RouteLabBoard::cancel_drag);
    // The release may go elsewhere once the application is inactive, so the drag is dropped at
    // that point.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) cancel_drag();
    });
}

RouteLabBoard::~RouteLabBoard() { qApp->removeEventFilter(this); }

QRectF RouteLabBoard::plot() const {
    // Margins in units: 38 left, 17 right, 18 top, 36 bottom. The minimum of 1 keeps world() from
    // dividing by zero on a tiny widget.
    return QRectF(38 * unit, 18 * unit, std::max(1.0, width() - 55 * unit), std::max(1.0, height() - 54 * unit));
}

std::pair<double, double> RouteLabBoard::limits() const { return {-2, mission == 1 ? 12 : 9}; }

QPointF RouteLabBoard::point(double x, double y) const {
    const QRectF r = plot();
    const auto [lo, hi] = limits();
    // Pixel y grows downward, so heights are measured up from the bottom. With limits of -2 and 9,
    // the point (2, 3.5) lands in the middle of the plot: 2.5 / 5 and 5.5 / 11 are both 0.5.
    return {r.left() + (x - X_MIN) / X_SPAN * r.width(), r.bottom() - (y - lo) / (hi - lo) * r.height()};
}

// The inverse of point(). It does not clamp: a position left of the plot gives an x below -0.5,
// and drag() brings the result into the parameter's range.
QPointF RouteLabBoard::world(QPointF pos) const {
    const QRectF r = plot();
    const auto [lo, hi] = limits();
    return {X_MIN + (pos.x() - r.left()) / r.width() * X_SPAN, lo + (r.bottom() - pos.y()) / r.height() * (hi - lo)};
}

double RouteLabBoard::f(double x) const { return RouteLabModel::height(mission, values, x); }

bool RouteLabBoard::inside_plot(QPointF p) const {
    const QRectF r = plot();
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// Cuts the segment from a to b down to the plot by narrowing the range of t in a + t * d, one edge
// at a time; the result is empty if no part is inside. For a plot from x = 0 to 100 and a level
// segment from -50 to 150, the left edge raises lower to 0.25 and the right edge brings upper down
// to 0.75.
std::optional<std::pair<QPointF, QPointF>> RouteLabBoard::clipped(QPointF a, QPointF b) const {
    const QRectF r = plot();
    const QPointF d = b - a;
    const double pairs[4][2] = {
        {-d.x(), a.x() - r.left()}, {d.x(), r.right() - a.x()}, {-d.y(), a.y() - r.top()}, {d.y(), r.bottom() - a.y()}};
    double lower = 0, upper = 1;
    for (const auto& [p, q] : pairs) {
        // A segment parallel to this edge never crosses it, so only its side matters; this also
        // avoids dividing by almost zero.
        if (std::fabs(p) < 0.000001) {
            if (q < 0) return {};
            continue;
        }
        const double t = q / p;
        // With a negative p the segment enters across this edge, with a positive p it leaves.
        if (p < 0) lower = std::max(lower, t);
        else upper = std::min(upper, t);
        if (lower > upper) return {};
    }
    return std::pair{a + lower * d, a + upper * d};
}

// Pixel positions of the draggable points, none until values has two entries. drag() inverts these
// formulas, so a changed x or factor here needs the matching change there.
QList<QPointF> RouteLabBoard::handles() const {
    if (values.size() < 2) return {};
    const double a = values[0], c = values[1];
    switch (mission) {
    case 1: return {point(a, c)};
    case 5: return {point(2, c), point(4, c + 4 * a)};
    case 3: return {point(0, c), point(2, c + 4 * a)};
    default: return {point(0, c), point(2, c + 2 * a)};
    }
}

QList<double> RouteLabBoard::grid_rows() const {
    QList<double> rows;
    const auto [lo, hi] = limits();
    // Starting at -2 in steps of 2 puts one row on y = 0; the top row is 8 when the range ends at
    // 9, and 12 for mission 1.
    for (double y = lo; y <= hi; y += 2) rows << y;
    return rows;
}

// What the route's shape on screen depends on.
QString RouteLabBoard::curve_key() const {
    // 17 significant digits tell any two different finite doubles apart, so even the smallest
    // change of a parameter gives a new key.
    return QStringLiteral("%1|%2|%3|%4x%5|%6")
        .arg(mission)
        .arg(values.value(0), 0, 'g', 17)
        .arg(values.value(1), 0, 'g', 17)
        .arg(width())
        .arg(height())
        .arg(unit, 0, 'g', 17);
}

// Samples the curve as 100 segments of 0.05 in x, clips each one and joins neighbours into
// polylines. The result is kept while curve_key() stays the same, so the three drawing passes
// share one calculation.
const QList<QPolygonF>& RouteLabBoard::routes() {
    const QString key = curve_key();
    if (key == _curve_key) return _routes;
    _curve_key = key;
    _routes.clear();
    if (values.size() < 2) return _routes;
    QPolygonF current;
    const auto close = [&] {
        if (current.size() >= 2) _routes << current;
        current.clear();
    };
    QPointF previous = point(X_MIN, f(X_MIN));
    for (int i = 1; i <= 100; ++i) {
        const double x = X_MIN + X_SPAN * i / 100.0;
        const QPointF next = point(x, f(x));
        if (const auto piece = clipped(previous, next)) {
            if (current.isEmpty()) current << piece->first;
            current << piece->second;
        } else {
            // A segment wholly outside ends the polyline; otherwise the next visible part would be
            // joined to this one by a false straight line.
            close();
        }
        previous = next;
    }
    close();
    return _routes;
}

std::optional<std::pair<QPointF, QPointF>> RouteLabBoard::miss_marker() const {
    const RouteLevel& level = RouteLabModel::LEVELS[std::clamp(mission, 0, RouteLabModel::COUNT - 1)];
    // The marker needs reveal without win. With a last gate at y = 5 and the route at 3 there, it
    // runs vertically from 5 to 3.
    if (!reveal || win || level.gates.empty() || values.size() < 2) return {};
    const RouteGate& gate = level.gates.back();
    return clipped(point(gate.x, gate.y), point(gate.x, f(gate.x)));
}

void RouteLabBoard::refresh() {
    // travel and flying are left out: a run moves only the robot.
    const QString key = curve_key() + QStringLiteral("|%1%2%3|%4")
                                          .arg(int(reveal))
                                          .arg(int(win))
                                          .arg(int(probe_visible))
                                          .arg(probe_x, 0, 'g', 17);
    if (key != _draw_key) {
        _draw_key = key;
        update();
    }
    // Called even when the key is unchanged, because travel can move on without altering it.
    move_robot();
}

void RouteLabBoard::move_robot() {
    if (values.size() < 2) return;
    const RouteLevel& level = RouteLabModel::LEVELS[std::clamp(mission, 0, RouteLabModel::COUNT - 1)];
    // travel is the share of the way to level.end: 0.5 with an end of 4 gives x = 2.
    const double rx = travel * level.end;
    const QPointF at = point(rx, f(rx));
    const double grow = 20 * unit;
    // The robot stays visible until its centre is more than 20 units, the radius of its disc,
    // beyond an edge of the plot.
    _robot->setVisible(plot().adjusted(-grow, -grow, grow, grow).contains(at));
    double tilt = 0;
    if (flying) {
        const QPointF ahead = point(rx + 0.02, f(rx + 0.02));
        // Measured in pixels, where y grows downward: a climbing route gives a negative angle,
        // which lifts the robot's right side. The limit of 0.4 radians is about 23 degrees.
        tilt = std::clamp(std::atan2(ahead.y() - at.y(), ahead.x() - at.x()), -0.4, 0.4);
    }
    const bool success = win && reveal;
    // Set before place(), which sizes the widget from unit.
    _robot->unit = unit;
    _robot->success = success;
    _robot->place(at, tilt);
}

void RouteLabBoard::cancel_drag() {
    _handle = -1;
    _pointer = -1;
}

bool RouteLabBoard::press(int pointer, QPointF pos) {
    if (_pointer != -1) return false;  // another pointer drags
    const QList<QPointF> points = handles();
    int best = -1;
    double best_distance = GRAB * unit;
    for (int i = 0; i < points.size(); ++i) {
        // A handle outside the plot is not painted, so it cannot be grabbed either.
        if (!inside_plot(points[i])) continue;
        const double distance = std::hypot(points[i].x() - pos.x(), points[i].y() - pos.y());
        // Nothing is grabbed at 23 units or more, and at equal distances the first handle wins.
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    if (best < 0) return false;
    _handle = best;
    _pointer = pointer;
    return true;
}

bool RouteLabBoard::drag(int pointer, QPointF pos) {
    if (_pointer == -1 || pointer != _pointer || values.size() < 2) return false;
    // Converted once, before any signal goes out, so both signals of mission 1 describe the same
    // pointer position whatever a receiver does in between.
    const QPointF at = world(pos);
    const RouteLevel& level = RouteLabModel::LEVELS[std::clamp(mission, 0, RouteLabModel::COUNT - 1)];
    const auto emit_param = [&](int index, double v) {
        const RouteParam& spec = level.params[index];
        emit parameter_dragged(index, snapped(v, spec.minimum, spec.maximum, spec.step));
    };
    if (mission == 1) {
        emit_param(0, at.x());
        emit_param(1, at.y());
    } else if (_handle == 0) {
        emit_param(1, at.y());
    } else {
        // Solves the second handle's height for the first parameter: in mission 3, with values[1]
        // = 1, dragging to y = 5 gives (5 - 1) / 4 = 1 before snapping.
        emit_param(0, (at.y() - values[1]) / (mission == 3 || mission == 5 ? 4 : 2));
    }
    return true;
}

void RouteLabBoard::release(int pointer) {
    if (_pointer != -1 && pointer == _pointer) cancel_drag();
}

bool RouteLabBoard::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // Noted before the early returns, so the mouse copies of an ignored touch are recognised
        // too.
        _last_touch = Clock::instance().monotonic_ms();
        if (e->type() == QEvent::TouchCancel) {
            cancel_drag();
            return true;
        }
        // Returning true consumes the touch, so it is not passed on to the parent while the robot
        // flies or interaction is off.
        if (flying || !interaction_enabled) return true;
        auto* touch = static_cast<QTouchEvent*>(e);
        for (const QEventPoint& p : touch->points()) {
            if (p.state() == QEventPoint::Pressed) press(p.id(), p.position());
            else if (p.state() == QEventPoint::Updated) drag(p.id(), p.position());
            else if (p.state() == QEventPoint::Released) release(p.id());
        }
        e->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (flying || !interaction_enabled) return true;
        if (Clock::instance().monotonic_ms() - _last_touch < TOUCH_ECHO_MS) return true;  // the copy of a touch
        // With no mouse drag running, drag() returns false and the move gets the default handling.
        if (e->type() == QEvent::MouseMove) return drag(MOUSE, mouse->position()) || QWidget::event(e);
        if (mouse->button() != Qt::LeftButton) return QWidget::event(e);
        if (e->type() == QEvent::MouseButtonPress) return press(MOUSE, mouse->position()) || QWidget::event(e);
        release(MOUSE);
        return true;
    }
    default:
        return QWidget::event(e);
    }
}

bool RouteLabBoard::eventFilter(QObject* watched, QEvent* e) {
    // Installed on the application, this runs for the events of other objects too, so it leaves at
    // once when there is no drag to end. Events sent to the board itself are left to event().
    if (_pointer == -1 || watched == this) return false;
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
        if (_pointer == MOUSE && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) cancel_drag();
        break;
    // While other fingers stay down, lifting one arrives as a TouchUpdate rather than a TouchEnd,
    // so both are searched for the dragging point.
    case QEvent::TouchEnd:
    case QEvent::TouchUpdate:
        for (const QEventPoint& p : static_cast<QTouchEvent*>(e)->points())
            if (p.state() == QEventPoint::Released && p.id() == _pointer) cancel_drag();
        break;
    case QEvent::TouchCancel: cancel_drag(); break;
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        if (watched == window()) cancel_drag();
        break;
    default: break;
    }
    // The filter only watches: the events still reach their receivers.
    return false;
}

void RouteLabBoard::draw_plane(QPainter& p) const {
    const double u = unit;
    const QRectF r = plot();
    const auto [lo, hi] = limits();
    // Lines are cut by calculation instead of a painter clip, because the labels drawn with the
    // same painter lie outside the plot.
    const auto line = [&](QPointF a, QPointF b) {
        if (const auto piece = clipped(a, b)) p.drawLine(piece->first, piece->second);
    };
    // background
    p.setPen(QPen(rgb(0x2b4a6f), std::max(1.0, u)));
    p.setBrush(rgb(0x0f1d33));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12 * u, 12 * u);

    // grid, labels and axes
    p.setFont(board_font(11 * u));
    p.setPen(QPen(rgb(0xffffff, 26), 1));
    for (int x = 0; x <= 4; ++x) line(point(x, lo), point(x, hi));
    for (double y : grid_rows()) line(point(X_MIN, y), point(X_MIN + X_SPAN, y));
    p.setPen(rgb(0xa8bfd8));
    for (int x = 0; x <= 4; ++x) {
        const QPointF at = point(x, lo);
        p.drawText(QRectF(at.x() - 12 * u, r.bottom() + 5 * u, 24 * u, 14 * u), Qt::AlignCenter, QString::number(x));
    }
    for (double y : grid_rows()) {
        const QPointF at = point(X_MIN, y);
        p.drawText(QRectF(2 * u, at.y() - 7 * u, 32 * u, 14 * u), Qt::AlignRight | Qt::AlignVCenter, QString::number(y));
    }
    p.setPen(QPen(rgb(0xc8d8ea, 150), 1.4 * u));
    line(point(0, lo), point(0, hi));
    line(point(X_MIN, 0), point(X_MIN + X_SPAN, 0));
    p.setPen(rgb(0xa8bfd8));
    p.drawText(QRectF(r.right() - 14 * u, r.bottom() + 19 * u, 14 * u, 14 * u), Qt::AlignCenter, QStringLiteral("x"));
    p.drawText(QRectF(r.left() + 3 * u, r.top(), 14 * u, 14 * u), Qt::AlignCenter, QStringLiteral("y"));
}

void RouteLabBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit;
    const QRectF r = plot();
    const auto [lo, hi] = limits();
    const RouteLevel& level = RouteLabModel::LEVELS[std::clamp(mission, 0, RouteLabModel::COUNT - 1)];
    const auto line = [&](QPointF a, QPointF b) {
        if (const auto piece = clipped(a, b)) p.drawLine(piece->first, piece->second);
    };

    // 1-2. the plane changes only with the size, the unit and the y range: drawn once and kept.
    const QString plane_key = QStringLiteral("%1x%2|%3|%4").arg(width()).arg(height()).arg(unit, 0, 'g', 17).arg(hi);
    if (plane_key != _plane_key) {
        _plane_key = plane_key;
        const qreal ratio = devicePixelRatioF();
        // Allocated in device pixels and then given the ratio, so draw_plane() works in widget
        // coordinates and the image stays sharp on dense screens.
        _plane = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        _plane.setDevicePixelRatio(ratio);
        _plane.fill(Qt::transparent);
        QPainter q(&_plane);
        q.setRenderHint(QPainter::Antialiasing);
        draw_plane(q);
    }
    p.drawImage(QPointF(0, 0), _plane);

    if (values.size() < 2) return;  // no design yet
    // Set after the plane, whose labels lie outside the plot; what follows is cut off at the
    // plot's edges.
    p.setClipRect(r);
    // 3. the area of energy, and the probe's share of it
    if (mission == 4) {
        QPolygonF area{point(0, 0)};
        // 41 samples from x = 0 to 2 form the top edge, and the points on y = 0 close the area
        // beneath it.
        for (int i = 0; i <= 40; ++i) area << point(i * 0.05, f(i * 0.05));
        area << point(2, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0x79ceff, 70));
        p.drawPolygon(area);
        if (probe_visible && probe_x > 0) {
            p.setBrush(rgb(0xf3cf88, 110));
            p.drawPolygon(QPolygonF{point(0, 0), point(0, f(0)), point(probe_x, f(probe_x)), point(probe_x, 0)});
        }
    }
    // 4. the tangent at x = 1
    if (mission == 3) {
        // The tangent is y1 + s1 * (x - 1), drawn for x from 0 to 3: with y1 = 3 and s1 = 2 it
        // passes through (2, 5).
        const double y1 = f(1), s1 = RouteLabModel::slope(3, values, 1);
        p.setPen(QPen(rgb(0xd0b0ff), 2 * u, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 60; ++i) {
            const double x0 = i * 0.05, x1 = x0 + 0.05;
            line(point(x0, y1 + s1 * (x0 - 1)), point(x1, y1 + s1 * (x1 - 1)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xd0b0ff));
        p.drawEllipse(point(1, y1), 4 * u, 4 * u);
    }
    // 5. gates
    for (const RouteGate& gate : level.gates) {
        const QPointF at = point(gate.x, gate.y);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0x8ce0bd, 40));
        p.drawEllipse(at, 16 * u, 16 * u);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgb(0x8ce0bd), 2 * u));
        p.drawEllipse(at, 11 * u, 11 * u);
        p.drawLine(at + QPointF(-4 * u, -4 * u), at + QPointF(4 * u, 4 * u));
        p.drawLine(at + QPointF(-4 * u, 4 * u), at + QPointF(4 * u, -4 * u));
    }
    // 6. the route, glow first
    p.setBrush(Qt::NoBrush);
    // Each pass is a width in units and an alpha. The opaque one comes last, or the wider passes
    // would tint the core of the line.
    const std::pair<double, int> passes[] = {{10, 40}, {5, 80}, {2.5, 255}};
    for (const auto& [w, alpha] : passes) {
        p.setPen(QPen(rgb(0x79ceff, alpha), w * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF& piece : routes()) p.drawPolyline(piece);
    }
    // 7. handles inside the plot
    for (const QPointF& h : handles()) {
        if (!inside_plot(h)) continue;
        p.setPen(QPen(rgb(0xf3cf88), 2 * u));
        p.setBrush(rgb(0x0b1628));
        p.drawEllipse(h, 12 * u, 12 * u);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xf3cf88));
        p.drawEllipse(h, 3 * u, 3 * u);
    }
    // 8. the probe
    if (probe_visible) {
        p.setPen(QPen(rgb(0xe7f5ff, 60), 1 * u));
        line(point(probe_x, lo), point(probe_x, hi));
        const double y = f(probe_x);
        if (mission != 4) {
            const double s = RouteLabModel::slope(mission, values, probe_x);
            p.setPen(QPen(rgb(0xd0b0ff), 2 * u, Qt::SolidLine, Qt::RoundCap));
            // The tangent reaches 0.6 to either side of the probe: with y = 3 and a slope of 2 it
            // runs from height 1.8 to 4.2.
            line(point(probe_x - 0.6, y - 0.6 * s), point(probe_x + 0.6, y + 0.6 * s));
        }
        if (inside_plot(point(probe_x, y))) {
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xe7f5ff));
            p.drawEllipse(point(probe_x, y), 5 * u, 5 * u);
        }
    }
    // 9. by how much a failed route misses the last gate
    if (const auto miss = miss_marker()) {
        p.setPen(QPen(rgb(0xffa58f), 2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(miss->first, miss->second);
    }
}
