/*
 * Draws an interactive geometry figure from a LabState and lets a finger, the left mouse button or
 * the arrow keys change it. Pointer events go through _input, whose hooks lead to start_drag,
 * move_drag and cancel; a change is written into state and then announced with edited. Painting
 * derives everything afresh: metrics supplies the computed points, update_mapping fits them to the
 * widget, and the draw methods convert world units to pixels with world. That mapping must be
 * current before world or inverse is used, so the drag methods refresh it too.
 */
#include "geometry/Geometry3ASCanvas.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "shell/AppLifecycle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

// Halves upward, as a pupil reads a rounded value.
double round_to(double v, double step) { return std::floor(v / step + 0.5) * step; }

// Folds an angle in degrees into −360 up to but not including 360, so 370 becomes −350 and −365
// becomes 355. The shift is a multiple of 720, two full turns, so sine and cosine do not change.
// fmod keeps the sign of its input, hence the correction for negatives.
double wrap_720(double v) {
    double w = std::fmod(v + 360.0, 720.0);
    if (w < 0) w += 720.0;
    return w - 360.0;
}

LabVec3 add(LabVec3 a, LabVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
LabVec3 times(LabVec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(LabVec3 a, LabVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
LabVec3 cross(LabVec3 a, LabVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(LabVec3 a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back as it is, which avoids a division by zero; callers then get a zero
// direction, not a unit one.
LabVec3 unit(LabVec3 a) {
    const double l = length(a);
    return l > 0 ? times(a, 1.0 / l) : a;
}

QColor faded(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

// The hooks tie the drag to this object: a release and a cancel both end in cancel(), and an edit
// that is not allowed counts as a refusal, which ends a running drag at the next event.
Geometry3ASCanvas::Geometry3ASCanvas(QWidget* parent)
    : QWidget(parent),
      _input(this, {[this](QPointF at, int pointer) { start_drag(at, pointer); }, [this](QPointF at) { move_drag(at); },
                    [this] { cancel(); }, [this] { return !allowed(); }}) {
    setObjectName(QStringLiteral("Geometry3ASCanvas"));
    // Coordinates and names read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
    // Without this attribute Qt does not deliver touch events to the widget, and fingers would
    // arrive as mouse events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Lets both a click and the Tab key give focus, which keyPressEvent needs to receive the
    // arrows.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _ui = StudyUiMetrics::scale_for(this);
    setMinimumHeight(int(std::ceil(MIN_HEIGHT * _ui)));
    pick_colours();
    // A drag ends on a release anywhere in the window; the studio cancels on pause.
    qApp->installEventFilter(this);
    if (Stage* stage = Stage::instance())
        connect(stage, &Stage::focus_changed, this, [this](bool focused) {
            // Once the stage loses focus the release may never arrive, so the drag is dropped at
            // once and not left holding the pointer.
            if (!focused) cancel();
        });
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &Geometry3ASCanvas::cancel);
}

// Removed before _input is destroyed, so no application event is passed to it while the canvas is
// being taken apart.
Geometry3ASCanvas::~Geometry3ASCanvas() { qApp->removeEventFilter(this); }

// Takes the dark colour when a palette is present and not light; with no palette the light set is
// used. paintEvent calls this each time, so a theme change shows at the next repaint.
void Geometry3ASCanvas::pick_colours() {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const auto pick = [palette](const char* dark, const char* light) {
        return QColor(QString::fromLatin1(palette && !palette->is_light() ? dark : light));
    };
    // Filled by position, so the order of these pairs must match the order of the fields in _c.
    _c = {pick("#E8EEF8", "#243753"), pick("#A5B4C9", "#60718B"), pick("#84B6FF", "#245BCA"),
          pick("#76D3B1", "#197359"), pick("#ECC578", "#945B00"), pick("#F49B9F", "#B93B42"),
          pick("#182330", "#F8FBFF"), pick("#41526B", "#D4DFEE"), pick("#304258", "#E1E9F4")};
}

// ---------------------------------------------------------------- settings

void Geometry3ASCanvas::setup(const QString& id, const LabState& s) {
    // Replaces the whole figure without emitting edited or selection_changed, so a caller that
    // tracks either must update itself. A point named M is selected if there is one, else the
    // first point, else nothing.
    lab = id;
    state = s;
    selected.clear();
    for (const auto& [name, _] : state.points)
        if (name == QLatin1String("M")) selected = name;
    if (selected.isEmpty() && !state.points.empty()) selected = state.points.front().first;
    // A drag begun on the old figure must not go on to move a point of the new one.
    cancel();
    update();
}

// Ends the drag but keeps the changes already made; nothing is rolled back and no signal is sent.
// Resetting holder is what allows the next press, since _input ignores presses while it is held.
// Calling it with no drag running does no harm.
void Geometry3ASCanvas::cancel() {
    _target = Target::None;
    _drag_point.clear();
    _input.holder = NOBODY;
    update();
}

// An unset can_edit means editing is allowed.
bool Geometry3ASCanvas::allowed() const { return !can_edit || can_edit(); }

// World units to pixels. The y sign flips because screen y grows downward.
QPointF Geometry3ASCanvas::world(QPointF v) const { return _centre + QPointF(v.x(), -v.y()) * _scale; }

// The exact reverse of world: with the centre at (200, 150) and 40 pixels per unit, the pixel
// (280, 90) gives (2, 1.5).
QPointF Geometry3ASCanvas::inverse(QPointF p) const {
    return {(p.x() - _centre.x()) / _scale, (_centre.y() - p.y()) / _scale};
}

// Turns the point about the z axis by yaw, tilts it by pitch, then drops the depth, so parallel
// lines stay parallel and distance does not shrink anything. The result is still in world units
// with y upward and must go through world to become pixels. At yaw 0 and pitch 0 it is simply (x,
// z).
QPointF Geometry3ASCanvas::project(const LabVec3& v) const {
    const double yaw = state.param(QStringLiteral("yaw")) * DEG, pitch = state.param(QStringLiteral("pitch")) * DEG;
    const double x = std::cos(yaw) * v.x - std::sin(yaw) * v.y;
    const double y = std::sin(yaw) * v.x + std::cos(yaw) * v.y;
    return {x, std::cos(pitch) * v.z - std::sin(pitch) * y};
}

// Gives four corners of a 6 by 6 square lying in the plane n·v = d, centred on the plane's point
// nearest the origin. For n = (0, 0, 2) and d = 4, nn is 4 and the centre is (0, 0, 2). A zero
// normal puts all four corners at the origin, so callers test valid first.
std::array<LabVec3, 4> Geometry3ASCanvas::plane_patch(const LabVec3& n, double d) {
    const double nn = dot(n, n);
    const LabVec3 c = nn > 0 ? times(n, d / nn) : LabVec3{};
    const LabVec3 nh = unit(n);
    // The cross product with the y axis shrinks to nothing as the normal nears that axis, so
    // within about 26 degrees of it the x axis is used instead.
    const LabVec3 e1 = std::abs(dot(nh, {0, 1, 0})) < 0.9 ? unit(cross(nh, {0, 1, 0})) : unit(cross(nh, {1, 0, 0}));
    const LabVec3 e2 = unit(cross(nh, e1));
    std::array<LabVec3, 4> out;
    // Listed in order round the square, so the outline does not cross itself and corners 1 and 3
    // are both neighbours of corner 0, as draw_space expects.
    const double ab[4][2] = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
    for (int i = 0; i < 4; ++i) out[size_t(i)] = add(c, add(times(e1, ab[i][0]), times(e2, ab[i][1])));
    return out;
}

// Works out the centre, the half-range to show (_extent) and the pixels per unit (_scale) from the
// current size, state and zoom. Because the range follows the figure, moving a far point can
// change the scale, so a mapping kept from before an edit may no longer fit.
void Geometry3ASCanvas::update_mapping() {
    _ui = StudyUiMetrics::scale_for(this);
    const double w = width(), h = height();
    _centre = QPointF(w / 2.0, h / 2.0);
    if (lab == QLatin1String("space")) {
        const LabMetrics m = Geometry3ASModel::metrics(lab, state);
        double extent = 4.5;
        const auto raise = [&](const LabVec3& v) {
            const QPointF q = project(v);
            extent = std::max(extent, std::max(std::abs(q.x()), std::abs(q.y())) + 0.8);
        };
        // Corners of a plane that is not valid would mean nothing, so they do not affect the
        // range.
        if (m.is("valid"))
            for (const LabVec3& corner : plane_patch(m.point3("normal"), m.value("d"))) raise(corner);
        raise(m.point3("M"));
        raise(m.point3("H"));
        for (const LabVec3& v : {LabVec3{}, LabVec3{4, 0, 0}, LabVec3{0, 4, 0}, LabVec3{0, 0, 4}}) raise(v);
        _extent = extent;
        // Half the smaller free side is shared out over the range: with _ui and zoom at 1, a 564
        // by 464 widget and an extent of 5 give 400 / 2 / 5 = 40 pixels per unit.
        _scale = (std::min(w - 64 * _ui, h - 64 * _ui) / 2.0) / _extent * zoom;
        return;
    }
    double extent = 4.8;
    // Leaves one unit of room beyond the farthest coordinate, so a point at (6, 2) makes the range
    // 7.
    const auto raise = [&](QPointF v) { extent = std::max(extent, std::max(std::abs(v.x()), std::abs(v.y())) + 1.0); };
    for (const auto& [_, v] : state.points) raise(v);
    // Q is computed and not among state.points, so it has to be added here or it could fall
    // outside the view. D in the vectors lab needs the same.
    if (lab == QLatin1String("transform")) raise(Geometry3ASModel::metrics(lab, state).point2("Q"));
    if (lab == QLatin1String("vectors")) raise(Geometry3ASModel::metrics(lab, state).point2("D"));
    if (lab == QLatin1String("locus")) {
        const QPointF a = Geometry3ASModel::point(state, QStringLiteral("A"));
        // Covers the whole circle round A, not just its centre: A at (3, 1) with r = 2 needs 3 + 2
        // + 0.6 = 5.6.
        extent = std::max(extent, std::max(std::abs(a.x()), std::abs(a.y())) + state.param(QStringLiteral("r")) + 0.6);
    }
    // Overrides whatever the points asked for, because this lab shows a circle of radius 1.
    if (lab == QLatin1String("circle")) extent = 1.4;
    _extent = extent;
    _scale = (std::min(w - 68 * _ui, h - 62 * _ui) / 2.0) / _extent * zoom;
}

void Geometry3ASCanvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

// ---------------------------------------------------------------- editing

void Geometry3ASCanvas::set_param(const QString& key, double v) {
    // Changes a parameter that exists and silently ignores an unknown key; it adds nothing and
    // emits nothing, so callers send edited themselves.
    for (auto& [name, value] : state.p)
        if (name == key) value = v;
}

// The press hook. Leaving holder unset means that no drag began, and _input then ignores the moves
// that follow. Focus is taken even when the press hits nothing, so the arrow keys work after any
// accepted press.
void Geometry3ASCanvas::start_drag(QPointF at, int pointer) {
    setFocus(Qt::MouseFocusReason);
    update_mapping();
    Target target = Target::None;
    QString point;
    if (lab == QLatin1String("space")) target = Target::View;
    else if (lab == QLatin1String("circle")) target = Target::Angle;
    else {
        // The reach is in pixels, scaled with the interface, so points are equally easy to pick at
        // any zoom.
        double best = PICK_RADIUS * _ui;
        for (const auto& [name, v] : state.points) {
            const QPointF s = world(v);
            const double distance = std::hypot(s.x() - at.x(), s.y() - at.y());
            if (distance < best) {  // strictly: of two at one distance the first wins
                best = distance;
                point = name;
                target = Target::Point;
            }
        }
    }
    // A press on empty ground keeps the present selection and sends no signal.
    if (target == Target::None) return;
    _target = target;
    _drag_point = point;
    _input.holder = pointer;
    _last = at;
    if (target == Target::Point) {
        selected = point;
        emit selection_changed(point);
    }
    // Sent before anything in state changes, so a listener can still read the values from before
    // the drag. It is sent even if the pointer then never moves.
    emit edit_started();
    update();
}

void Geometry3ASCanvas::move_drag(QPointF at) {
    if (_target == Target::None || !allowed()) {
        cancel();
        return;
    }
    // Reads the pointer with the mapping of the state as it stands before this move, since the
    // last edit may have changed the scale.
    update_mapping();
    const QPointF delta = at - _last;
    if (_target == Target::View) {
        // The view turns by the distance since the last event, half a degree per pixel: 40 pixels
        // to the right add 20 degrees. Wrapping keeps yaw bounded however long the drag goes on.
        set_param(QStringLiteral("yaw"), wrap_720(state.param(QStringLiteral("yaw")) + 0.5 * delta.x()));
        // Pitch stops at 65 degrees either way, where yaw is free to go round.
        set_param(QStringLiteral("pitch"), std::clamp(state.param(QStringLiteral("pitch")) + 0.35 * delta.y(), -65.0, 65.0));
    } else if (_target == Target::Angle) {
        const QPointF q = inverse(at);
        if (std::hypot(q.x(), q.y()) < 0.05) return;  // the angle is undefined at the centre
        const double theta = std::atan2(q.y(), q.x()) / DEG;
        // With snap on, the angle goes to the nearest multiple of 15: 52 gives 45 and 53 gives 60.
        // Without it the step is 0.1 degree.
        set_param(QStringLiteral("theta"), round_to(theta, snap ? 15.0 : 0.1));
    } else {
        const double lim = Geometry3ASModel::COORD_LIMIT;
        // The point is placed under the pointer itself, not moved by a difference, so it jumps to
        // the pointer on the first move if the press was a little off.
        QPointF q = inverse(at);
        q = {std::clamp(q.x(), -lim, lim), std::clamp(q.y(), -lim, lim)};
        // Goes to the nearest quarter unit, for instance 2.37 to 2.25 and 2.38 to 2.5.
        if (snap) q = {round_to(q.x(), 0.25), round_to(q.y(), 0.25)};
        for (auto& [name, v] : state.points)
            if (name == _drag_point) v = q;
    }
    // Kept for the view drag, which needs the distance from one event to the next; the other two
    // read the absolute position.
    _last = at;
    emit edited(state);
    update();
}

bool Geometry3ASCanvas::event(QEvent* e) {
    // Touch and mouse events are taken by _input and never reach QWidget's own handling, so
    // overriding mousePressEvent here would have no effect. Other events, such as keys and paints,
    // carry on as usual.
    return _input.take(e) || QWidget::event(e);
}

bool Geometry3ASCanvas::eventFilter(QObject* watched, QEvent* e) {
    _input.elsewhere(watched, e);
    // Installed on the whole application, so it must only watch; returning true would swallow
    // events meant for other widgets.
    return false;
}

void Geometry3ASCanvas::keyPressEvent(QKeyEvent* e) {
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    // Up is positive because dy is in world units, where y points upward.
    case Qt::Key_Up: dy = 1; break;
    case Qt::Key_Down: dy = -1; break;
    // Keys not used here go to the base class, which lets the parent have them.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
    // A held key counts once: the repeats are accepted so they do not travel on, but they change
    // nothing.
    if (e->isAutoRepeat()) return;
    if (!allowed()) {
        cancel();
        return;
    }
    if (lab != QLatin1String("space") && lab != QLatin1String("circle") && state.points.empty()) return;
    // Each key press is a whole edit of its own, with edit_started before the change and edited
    // after it.
    emit edit_started();
    if (lab == QLatin1String("space")) {
        set_param(QStringLiteral("yaw"), state.param(QStringLiteral("yaw")) + 5.0 * dx);
        set_param(QStringLiteral("pitch"), std::clamp(state.param(QStringLiteral("pitch")) + 5.0 * dy, -65.0, 65.0));
    } else if (lab == QLatin1String("circle")) {
        // Right and up add a degree, left and down take one away. The angle keeps its turns,
        // passing from 359 to −360, whereas a drag gives a value between −180 and 180.
        set_param(QStringLiteral("theta"), wrap_720(state.param(QStringLiteral("theta")) + dx + dy));
    } else {
        // Steps are added to the present position and not rounded, so a point at 0.1 moves to 0.35
        // even when snap is on.
        const double step = e->modifiers() & Qt::ShiftModifier ? 0.1 : 0.25;
        const double lim = Geometry3ASModel::COORD_LIMIT;
        for (auto& [name, v] : state.points)
            if (name == selected)
                v = {std::clamp(v.x() + step * dx, -lim, lim), std::clamp(v.y() + step * dy, -lim, lim)};
    }
    emit edited(state);
    update();
}

// ---------------------------------------------------------------- texts and marks

QRectF Geometry3ASCanvas::place_label(double text_width, QPointF at) {
    // Finds a box for a label near the wanted baseline point, keeps it inside the widget and away
    // from labels already placed in this paint, and records it. Earlier labels have the better
    // choice, so the drawing order decides which ones get moved.
    const double u = _ui, w = width(), h = height();
    // Never below the left limit, even for a text wider than the widget, because std::clamp needs
    // its lower bound not to exceed its upper one. The vertical limits use max for the same
    // reason.
    const double x_high = std::max(8 * u, w - text_width - 8 * u);
    const auto clamp_x = [&](double x) { return std::clamp(x, 8 * u, x_high); };
    const QPointF base(clamp_x(at.x()), std::clamp(at.y(), 20 * u, std::max(20 * u, h - 8 * u)));
    // The point given is the text's baseline, so the box starts 16 units above it and ends 4
    // below; label_at adds the same 16 back when it draws.
    const QRectF wanted(base.x(), base.y() - 16 * u, text_width, 20 * u);
    // Tried in this order: in place, below, above, then lower left and upper right.
    static constexpr double OFFSETS[5][2] = {{0, 0}, {0, 22}, {0, -22}, {-28, 22}, {28, -22}};
    // Stays in force if all five places are taken, so a crowded label overlaps another but is not
    // lost.
    QRectF chosen = wanted;
    for (const auto& o : OFFSETS) {
        QRectF box = wanted.translated(o[0] * u, o[1] * u);
        box.moveLeft(clamp_x(box.left()));
        box.moveTop(std::clamp(box.top(), 4 * u, std::max(4 * u, h - 24 * u)));
        const bool free = std::none_of(_written.begin(), _written.end(), [&](const QRectF& earlier) {
            return earlier.adjusted(-2 * u, -2 * u, 2 * u, 2 * u).intersects(box);
        });
        if (free) {
            chosen = box;
            break;
        }
    }
    _written << chosen;
    return chosen;
}

void Geometry3ASCanvas::label_at(QPainter& p, const QString& text, QPointF at, const QColor& colour) {
    // Measured with the painter's present font, so the font must be set before any label is drawn.
    const QRectF box = place_label(p.fontMetrics().horizontalAdvance(text), at);
    p.setPen(colour);
    p.drawText(box.topLeft() + QPointF(0, 16 * _ui), text);
}

void Geometry3ASCanvas::line(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

void Geometry3ASCanvas::dashed(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    // Flat caps keep the gaps at full length; round ones would add half a pen width to both ends
    // of each dash.
    QPen pen(colour, 1.5 * _ui, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({6.0 / 1.5, 6.0 / 1.5});  // in pen widths: 6 ui on, 6 ui off
    p.setPen(pen);
    p.drawLine(from, to);
}

void Geometry3ASCanvas::arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    line(p, from, to, colour, 2.5 * _ui);
    const QPointF d = to - from;
    // A very short arrow gets no head, which would hide it, and a zero vector has no direction to
    // give one.
    if (std::hypot(d.x(), d.y()) <= 5.0) return;
    const double angle = std::atan2(d.y(), d.x());
    // 2.6 radians is about 149 degrees from the arrow's direction, so the two strokes run back
    // from the tip at about 31 degrees to the shaft.
    for (const double side : {2.6, -2.6}) {
        const QPointF head = to + QPointF(std::cos(angle + side), std::sin(angle + side)) * 10 * _ui;
        line(p, to, head, colour, 2.5 * _ui);
    }
}

void Geometry3ASCanvas::mark(QPainter& p, QPointF v, const QString& name, const QColor& colour, bool handle) {
    // Draws a dot at a world position. With handle set it gets a pale halo, and a ring as well
    // when its name is the selected one; computed points such as the conjugate pass false.
    const QPointF at = world(v);
    p.setPen(Qt::NoPen);
    if (handle) {
        p.setBrush(faded(colour, 0.12));
        p.drawEllipse(at, 14 * _ui, 14 * _ui);
    }
    p.setBrush(colour);
    p.drawEllipse(at, 5.5 * _ui, 5.5 * _ui);
    // Without this the selection ring would be filled and cover the dot.
    p.setBrush(Qt::NoBrush);
    if (handle && name == selected) {
        p.setPen(QPen(colour, 2 * _ui));
        p.drawEllipse(at, 18 * _ui, 18 * _ui);
    }
    if (labels) label_at(p, name, at + QPointF(10, -10) * _ui, colour);
}

QColor Geometry3ASCanvas::handle_colour(const QString& name) const {
    // Matches the arrows in draw_figure: B and C take the colours of the arrows that end at them.
    if (lab == QLatin1String("vectors")) {
        if (name == QLatin1String("A")) return _c.ink;
        if (name == QLatin1String("B")) return _c.blue;
        if (name == QLatin1String("C")) return _c.green;
        return _c.gold;
    }
    if (lab == QLatin1String("locus") && name == QLatin1String("M")) return _c.gold;
    if (name == QLatin1String("M") || name == QLatin1String("A")) return _c.blue;
    if (name == QLatin1String("B")) return _c.green;
    return _c.gold;
}

// ---------------------------------------------------------------- drawing

void Geometry3ASCanvas::paintEvent(QPaintEvent*) {
    // Boxes from the last paint would otherwise push this paint's labels out of their places.
    _written.clear();
    if (width() < MIN_WIDTH_DRAWN || (state.points.empty() && state.p.empty())) return;
    pick_colours();
    update_mapping();
    QPainter p(this);
    // A painter shared with the page keeps its right-to-left direction: "M′" must not turn into "′M".
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    // Qt rejects a pixel size of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(16 * _ui))));
    p.setFont(font);

    p.setPen(QPen(_c.border, 1));
    p.setBrush(_c.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12 * _ui, 12 * _ui);
    p.setBrush(Qt::NoBrush);
    p.save();
    p.setClipRect(rect());

    const LabMetrics m = Geometry3ASModel::metrics(lab, state);
    if (lab == QLatin1String("space")) {
        draw_space(p, m);
    } else {
        draw_grid(p);
        draw_figure(p, m);
        // Drawn after the figure so the points that can be dragged lie on top of lines and
        // helpers.
        for (const auto& [name, v] : state.points) mark(p, v, name, handle_colour(name), true);
    }
    // Lifts the clip set for the figure before the focus frame is drawn.
    p.restore();
    if (hasFocus()) {
        p.setPen(QPen(_c.blue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
    }
}

void Geometry3ASCanvas::draw_grid(QPainter& p) {
    const bool circle = lab == QLatin1String("circle");
    double step = circle ? 0.5 : 1.0;
    // Doubles the spacing when the range is wide or the units are narrow on screen, so lines and
    // numbers do not crowd.
    if (_extent > 7 || (!circle && _scale < 25 * _ui)) step = 2.0;
    // Goes half as far again as the range, because the longer side of the widget shows more than
    // _extent. An extent of 4.8 with step 1 gives 8 lines on each side of the axis.
    const int count = int(std::ceil(1.5 * _extent / step));
    const double far = 3 * _extent, w = width(), h = height();
    if (grid) {
        p.setPen(QPen(_c.grid, 1 * _ui));
        for (int i = -count; i <= count; ++i) {
            const double v = i * step;
            p.drawLine(world({v, -far}), world({v, far}));
            p.drawLine(world({-far, v}), world({far, v}));
        }
    }
    // The numbers do not depend on grid, so the axes stay readable with the lines turned off. Zero
    // is skipped since O marks the origin.
    for (int i = -count; i <= count; ++i) {
        if (i == 0) continue;
        const double v = i * step;
        const QString text = Geometry3ASModel::fmt(v);
        const QPointF below = world({v, 0}) + QPointF(-5, 19) * _ui;
        // Numbers too near the edges are left out, which keeps room for the axis names.
        if (below.x() > 20 * _ui && below.x() < w - 40 * _ui) label_at(p, text, below, _c.muted);
        const QPointF beside = world({0, v}) + QPointF(7, 5) * _ui;
        if (beside.y() > 44 * _ui && beside.y() < h - 30 * _ui) label_at(p, text, beside, _c.muted);
    }
    const double axis = 4 * _extent;
    line(p, world({-axis, 0}), world({axis, 0}), _c.muted, 1.5 * _ui);
    line(p, world({0, -axis}), world({0, axis}), _c.muted, 1.5 * _ui);
    label_at(p, QStringLiteral("x"), {w - 20 * _ui, _centre.y() - 9 * _ui}, _c.ink);
    label_at(p, QStringLiteral("y"), {_centre.x() + 9 * _ui, 20 * _ui}, _c.ink);
    label_at(p, QStringLiteral("O"), _centre + QPointF(7, 18) * _ui, _c.muted);
}

void Geometry3ASCanvas::draw_figure(QPainter& p, const LabMetrics& m) {
    const QPointF o = world({0, 0});
    const auto pt = [this](const char* name) { return Geometry3ASModel::point(state, QString::fromLatin1(name)); };
    if (lab == QLatin1String("complex")) {
        const QPointF z = pt("M");
        arrow(p, o, world(z), _c.blue);
        if (helpers) {
            const QPointF conj(z.x(), -z.y());
            dashed(p, world(z), world(conj), _c.green);
            dashed(p, world(z), world({z.x(), 0}), _c.muted);
            dashed(p, world(z), world({0, z.y()}), _c.muted);
            // The modulus of z in pixels, so the circle passes through M, its conjugate and its
            // opposite.
            const double r = std::hypot(z.x(), z.y()) * _scale;
            p.setPen(QPen(faded(_c.blue, 0.25), 1.5));
            p.drawEllipse(o, r, r);
            mark(p, conj, QStringLiteral("M*"), _c.green, false);
            mark(p, -z, QStringLiteral("−M"), _c.gold, false);
        }
    } else if (lab == QLatin1String("transform")) {
        const QPointF z = pt("M"), q = m.point2("Q");
        arrow(p, o, world(z), _c.blue);
        arrow(p, o, world(q), _c.green);
        dashed(p, world(z), world(q), _c.gold);
        mark(p, q, QStringLiteral("M′"), _c.green, false);
        const QPointF c = m.point2("center");
        // The centre plays no part in update_mapping and may lie far off, so it is drawn only when
        // well inside the range.
        if (helpers && m.is("center_valid") && std::hypot(c.x(), c.y()) < 0.9 * _extent) {
            dashed(p, world(c), world(z), _c.gold);
            dashed(p, world(c), world(q), _c.gold);
            mark(p, c, QStringLiteral("Ω"), _c.gold, false);
        }
    } else if (lab == QLatin1String("locus")) {
        const QPointF a = pt("A"), b = pt("B"), mm = pt("M");
        const double r = state.param(QStringLiteral("r")) * _scale;
        p.setPen(QPen(_c.blue, 2));
        p.drawEllipse(world(a), r, r);
        line(p, world(a), world(b), _c.muted, 2 * _ui);
        // The division by l below needs A and B apart, so nothing here may run when valid is
        // false.
        if (m.is("valid")) {
            const QPointF mid = (a + b) / 2.0, ab = b - a;
            const double l = std::hypot(ab.x(), ab.y());
            // AB turned by a quarter turn and cut to length 1. For A (0, 0) and B (4, 0) it is (0,
            // 1), and the line runs through (2, 0) for 30 units each way, past the edges of the
            // view.
            const QPointF along(-ab.y() / l, ab.x() / l);
            dashed(p, world(mid - along * 30.0), world(mid + along * 30.0), _c.green);
            mark(p, mid, QStringLiteral("I"), _c.muted, false);
        }
        if (helpers) {
            dashed(p, world(a), world(mm), _c.blue);
            dashed(p, world(b), world(mm), _c.green);
        }
    } else if (lab == QLatin1String("vectors")) {
        const QPointF a = pt("A"), b = pt("B"), c = pt("C");
        const QPointF u = b - a, v = c - a;
        // This cross product is twice the triangle's area; when it is almost zero the points are
        // in line and there is nothing to fill.
        if (std::abs(u.x() * v.y() - u.y() * v.x()) > 0.000001) {
            p.setPen(Qt::NoPen);
            p.setBrush(faded(_c.blue, 0.07));
            p.drawPolygon(QPolygonF{world(a), world(b), world(c)});
            p.setBrush(Qt::NoBrush);
        }
        arrow(p, world(a), world(b), _c.blue);
        arrow(p, world(a), world(c), _c.green);
        if (helpers) {
            const QPointF d = m.point2("D");
            dashed(p, world(b), world(d), _c.gold);
            dashed(p, world(c), world(d), _c.gold);
            arrow(p, world(a), world(d), _c.gold);
            mark(p, d, QStringLiteral("D"), _c.gold, false);
            // With A and B together there is no line AB for the dashed segment from C to meet.
            if (std::hypot(u.x(), u.y()) > 0.001) {
                const QPointF h = m.point2("H");
                dashed(p, world(c), world(h), _c.red);
                mark(p, h, QStringLiteral("H"), _c.red, false);
            }
        }
    } else if (lab == QLatin1String("circle")) {
        const double theta = state.param(QStringLiteral("theta"));
        const QPointF pp = m.point2("P");
        // A radius of one world unit is exactly _scale pixels.
        const double r = _scale;
        p.setPen(QPen(_c.blue, 2));
        p.drawEllipse(o, r, r);
        arrow(p, o, world(pp), _c.blue);
        if (helpers) {
            dashed(p, world(pp), world({pp.x(), 0}), _c.green);
            dashed(p, world(pp), world({0, pp.y()}), _c.gold);
            line(p, o, world({pp.x(), 0}), _c.green, 3 * _ui);
            line(p, o, world({0, pp.y()}), _c.gold, 3 * _ui);
            if (std::abs(theta) > 0.1) {
                // Brings theta into −180 up to but not including 180, so the arc takes the short
                // way round: 270 becomes −90 and is drawn as a clockwise quarter.
                double wrapped = std::fmod(theta + 180.0, 360.0);
                if (wrapped < 0) wrapped += 360.0;
                wrapped -= 180.0;
                const double rr = 0.25 * _scale;
                // drawArc counts in sixteenths of a degree, so −90 is passed as −1440.
                p.setPen(QPen(_c.gold, 2));
                // Qt's angles run counter-clockwise on screen, as the lab's do.
                p.drawArc(QRectF(o.x() - rr, o.y() - rr, 2 * rr, 2 * rr), 0, int(std::lround(wrapped * 16)));
            }
        }
        // Shown as a handle though P is not in state.points: in this lab a press anywhere starts
        // turning the angle.
        mark(p, pp, QStringLiteral("P"), _c.blue, true);
    }
}

void Geometry3ASCanvas::draw_space(QPainter& p, const LabMetrics& m) {
    // Space to pixels in two steps. Nothing is sorted by depth, so what is drawn later covers what
    // came before, whichever is nearer.
    const auto at = [this](const LabVec3& v) { return world(project(v)); };
    if (grid) {
        p.setPen(QPen(faded(_c.muted, 0.18), 1 * _ui));
        for (int k = -4; k <= 4; ++k) {
            p.drawLine(at({double(k), -4, 0}), at({double(k), 4, 0}));
            p.drawLine(at({-4, double(k), 0}), at({4, double(k), 0}));
        }
    }
    const bool valid = m.is("valid");
    if (valid) {
        const auto corners = plane_patch(m.point3("normal"), m.value("d"));
        QPolygonF patch;
        for (const LabVec3& c : corners) patch << at(c);
        const QPointF e1 = patch[1] - patch[0], e2 = patch[3] - patch[0];
        // The patch's area in square pixels. Seen edge-on the plane shrinks to a line, so the fill
        // is skipped and the outline alone shows it.
        if (std::abs(e1.x() * e2.y() - e1.y() * e2.x()) > 0.01) {
            p.setPen(Qt::NoPen);
            p.setBrush(faded(_c.blue, 0.14));
            p.drawPolygon(patch);
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(QPen(faded(_c.blue, 0.65), 2 * _ui));
        p.drawPolygon(patch);
    }
    const QPointF o = at({});
    const struct {
        LabVec3 end;
        const char* name;
        QColor colour;
    } axes[] = {{{4, 0, 0}, "x", _c.blue}, {{0, 4, 0}, "y", _c.green}, {{0, 0, 4}, "z", _c.gold}};
    for (const auto& a : axes) {
        arrow(p, o, at(a.end), a.colour);
        label_at(p, QString::fromLatin1(a.name), at(a.end) + QPointF(5, -7), a.colour);
    }
    const LabVec3 mm = m.point3("M");
    mark(p, project(mm), QStringLiteral("M"), _c.green, false);
    if (valid && helpers) {
        const LabVec3 h = m.point3("H");
        dashed(p, at(mm), at(h), _c.red);
        mark(p, project(h), QStringLiteral("H"), _c.red, false);
        // Shows the normal's direction from H at a fixed 1.5 units, whatever the length of the
        // normal itself.
        arrow(p, at(h), at(add(h, times(unit(m.point3("normal")), 1.5))), _c.gold);
    }
    label_at(p, CAPTION, {12 * _ui, height() - 12 * _ui}, _c.muted);
}
