/*
 * Holds the named points of one figure and turns pointer input into moved points, repaints and
 * display lines. Events reach `_input`, which calls back into picking, dragging and ending a drag;
 * a drag step writes the snapped position into `_pts`, then asks for a repaint and emits the new
 * lines. Everything that depends on the figure (reset points, pick order, lines, metrics, bubble,
 * drawing) comes from the `BoardMode` record that `mode` selects, and a number outside the table
 * leaves an empty grid with axes. Painting copies a cached grid, then draws the figure and the
 * held point's bubble over it.
 */
#include "geometry/GeometryCanvas.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "geometry/BoardMeasures.h"
#include "geometry/BoardModes.h"
#include "geometry/BoardPainter.h"
#include "look/Palette.h"
#include "shell/AppLifecycle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// The radius is declared in two places, so the build stops if the canvas and the measures ever
// disagree on it.
static_assert(GeometryCanvas::TRIG_R == BoardMeasures::TRIG_R);

namespace {

// Equal to within 0.00001, or 0.00001 of the size when that is larger.
bool same(float a, float b) { return std::abs(a - b) < std::max(0.00001f, 0.00001f * std::abs(a)); }

}  // namespace

// ---------------------------------------------------------------- the mode table

namespace BoardModes {

// The table is indexed directly by the mode number, so its order must stay that of the `Mode`
// enum.
const BoardMode* find(int mode) {
    static const BoardMode* const TABLE[GeometryCanvas::MODE_COUNT] = {
        &THALES, &PYTHAGORE, &REPERE, &VECTEURS, &TRIG, &LINE, &DOT, &COSINUS, &MIDSEG, &CIRCUM, &COMPLEX};
    // A number outside the table gives null, which callers read as "no figure".
    return mode >= 0 && mode < GeometryCanvas::MODE_COUNT ? TABLE[mode] : nullptr;
}

// A missing name gives the origin, which looks just like a point placed at (0, 0). Code that must
// tell them apart checks the map first, as `figure_point` does.
QPointF at(const BoardPoints& points, char c) {
    const auto it = points.find(c);
    return it == points.end() ? QPointF() : QPointF(it->second.x(), it->second.y());
}

// TeX lines leave `bold` unset because it applies to plain lines only; the two helpers below
// always set it.
InfoLine tex(const QString& s, const QString& colour, int size) { return {s, true, colour, size, std::nullopt}; }
InfoLine plain(const QString& s, const QString& colour) { return {s, false, colour, 18, false}; }
InfoLine title(const QString& s) { return {s, false, GeometryCanvas::_COL_TITLE, 18, true}; }

}  // namespace BoardModes

// ---------------------------------------------------------------- set-up

GeometryCanvas::GeometryCanvas(QWidget* parent)
    : QWidget(parent),
      _input(this, {[this](QPointF at, int pointer) {
                        // A finger covers more of the figure than a cursor, so it takes a point
                        // from up to 44 px away against 34 px for the mouse.
                        pick(at, pointer == DragPointer::MOUSE ? MOUSE_RADIUS : FINGER_RADIUS, pointer);
                    },
                    [this](QPointF at) { drag_step(at); }, [this] { end_drag(); }, nullptr}) {
    setObjectName(QStringLiteral("GeometryCanvas"));
    // Coordinates, formulas and labels read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
    // Qt sends touch events to a widget only when it has this attribute.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(0, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _font = QGuiApplication::font();
    pick_colours();
    // Filled here without emitting, so the points can be read before the first show; `enter()`
    // resets them again and reports them.
    if (const BoardMode* m = current())
        for (const BoardResetPoint& p : m->reset)
            if (p.name) _pts[p.name] = QVector2D(float(p.x), float(p.y));
    // A drag ends on a release anywhere in the window, on focus loss and on pause.
    qApp->installEventFilter(this);
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &GeometryCanvas::end_drag);
    if (Stage* stage = Stage::instance())
        connect(stage, &Stage::focus_changed, this, [this](bool focused) {
            if (!focused) end_drag();
        });
}

GeometryCanvas::~GeometryCanvas() { qApp->removeEventFilter(this); }

void GeometryCanvas::pick_colours() {
    // The cached grid has the old colours painted in, so it is dropped and the next paint redraws
    // it.
    _backdrop = QImage();
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const auto pick = [palette](const QColor& dark, const QColor& light) { return palette ? palette->pick(dark, light) : light; };
    C_TEXT = pick(QColor::fromRgbF(0.925f, 0.937f, 0.988f), QColor::fromRgbF(0.176f, 0.176f, 0.176f));
    C_GRID = pick(QColor::fromRgbF(0.486f, 0.36f, 1.0f, 0.13f), QColor::fromRgbF(0.176f, 0.365f, 0.631f, 0.14f));
    C_AXIS = pick(QColor::fromRgbF(0.62f, 0.65f, 0.8f, 0.85f), QColor::fromRgbF(0.176f, 0.176f, 0.176f, 0.85f));
}

void GeometryCanvas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show enters the screen. Hiding and showing the canvas again keeps the points
    // where the pupil left them.
    if (_entered) return;
    _entered = true;
    enter();
}

// Entering the screen: the app's font and the mode's colours, then a first reset, whose lines
// reach whoever connected before the canvas was added.
void GeometryCanvas::enter() {
    _font = QGuiApplication::font();
    pick_colours();
    set_mode(mode);
    update();
}

void GeometryCanvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // 9 by 8 world units with 24 px to spare on each side, 16 to 44 px to the unit.
    unit = std::clamp(std::min((width() - 48) / 9.0, (height() - 48) / 8.0), 16.0, 44.0);
    update();
}

// ---------------------------------------------------------------- modes and reports

const BoardMode* GeometryCanvas::current() const { return BoardModes::find(mode); }

// Choosing the mode already shown still restores its starting points and emits its lines.
void GeometryCanvas::set_mode(int m) {
    mode = m;
    end_drag();
    reset_points();
}

void GeometryCanvas::reset_points() {
    // The drag ends before the points go, or a later drag step could write the held name into a
    // figure that has no such point.
    end_drag();
    _pts.clear();
    if (const BoardMode* m = current())
        for (const BoardResetPoint& p : m->reset)
            if (p.name) _pts[p.name] = QVector2D(float(p.x), float(p.y));
    update();
    emit_lines();
}

void GeometryCanvas::emit_lines() { emit info_changed(info_lines()); }

QList<InfoLine> GeometryCanvas::info_lines() const {
    QList<InfoLine> lines;
    if (const BoardMode* m = current()) m->lines(_pts, lines);
    return lines;
}

nlohmann::ordered_json GeometryCanvas::get_metrics() const {
    nlohmann::ordered_json metrics = nlohmann::ordered_json::object();
    const BoardMode* m = current();
    if (!m) return metrics;
    // The ordered object keeps insertion order, so "mode" has to be written before the figure adds
    // its measures.
    metrics["mode"] = m->name;
    m->metrics(_pts, metrics);
    return metrics;
}

QString GeometryCanvas::bubble_text() const {
    const BoardMode* m = current();
    return m && _drag ? m->bubble(_pts, _drag) : QString();
}

std::optional<QPointF> GeometryCanvas::figure_point(const QString& name) const {
    const BoardMode* m = current();
    if (!m) return std::nullopt;
    // Stored points have one-letter names and are looked up first. A longer name such as "M'", or
    // a single letter that is not stored, goes on to the derived points.
    if (name.size() == 1 && _pts.count(name[0].toLatin1())) return BoardModes::at(_pts, name[0].toLatin1());
    DerivedPoints derived;
    m->derive(_pts, derived);
    for (const auto& [named, p] : derived)
        if (named == name) return p;
    return std::nullopt;
}

// The y axis is turned over because widget coordinates grow downwards. With 44 px to the unit on a
// 400 by 300 canvas, (1, 2) lands at (244, 62).
QPointF GeometryCanvas::to_screen(QPointF world) const {
    return {width() / 2.0 + world.x() * unit, height() / 2.0 - world.y() * unit};
}

QPointF GeometryCanvas::to_world(QPointF screen) const {
    return {(screen.x() - width() / 2.0) / unit, (height() / 2.0 - screen.y()) / unit};
}

// ---------------------------------------------------------------- input

bool GeometryCanvas::pick(QPointF at, double radius, int pointer) {
    const BoardMode* m = current();
    if (!m) return false;
    char best = 0;
    // Starting from the radius makes it the limit of the search: a point at exactly that distance
    // is not taken.
    double best_distance = radius;
    // Only names listed in the pick order can be dragged; the other points stay out of reach.
    for (const char* name = m->pick_order; *name; ++name) {
        const QPointF s = to_screen(BoardModes::at(_pts, *name));
        const double distance = std::hypot(s.x() - at.x(), s.y() - at.y());
        if (distance < best_distance) {  // strictly: of two at one distance the earlier wins
            best = *name;
            best_distance = distance;
        }
    }
    if (!best) return false;
    _drag = best;
    // Records which pointer owns the drag; `end_drag` clears it together with `_drag`.
    _input.holder = pointer;
    update();
    return true;
}

void GeometryCanvas::drag_step(QPointF at) {
    const BoardMode* m = current();
    if (!m || !_drag) return;
    const QPointF w = to_world(at);
    const QVector2D next(float(BoardMeasures::snap(w.x(), m->snap)), float(BoardMeasures::snap(w.y(), m->snap)));
    QVector2D& held = _pts[_drag];
    // Stopping here also spares the listeners of `info_changed`, which would otherwise redo their
    // work for every pixel of movement.
    if (same(held.x(), next.x()) && same(held.y(), next.y())) return;  // still in the same snap step
    held = next;
    update();
    emit_lines();
}

// May be called when nothing is held; it then only asks for a repaint. The points stay as they are
// and no lines are emitted, since the last step has already reported them.
void GeometryCanvas::end_drag() {
    _drag = 0;
    _input.holder = DragPointer::NOBODY;
    update();
}

bool GeometryCanvas::event(QEvent* e) {
    return _input.take(e) || QWidget::event(e);
}

// Installed on the application, so it sees the events of other objects too. It returns false so
// that they still reach their receivers.
bool GeometryCanvas::eventFilter(QObject* watched, QEvent* e) {
    _input.elsewhere(watched, e);
    return false;
}

// ---------------------------------------------------------------- drawing

// The lines x = k and y = k of whole units, 1 px, then the axes at 2 px: crisp, without anti-aliasing.
void GeometryCanvas::draw_grid(BoardPainter& board, QPainter& p, bool axes) const {
    const double w = width(), h = height();
    // Rounded up so that the lines reach the edges: 600 px at 44 px to the unit is 6.8 units each
    // way, so k runs from -7 to 7.
    const int hw = int(std::ceil(w / 2 / unit)), hh = int(std::ceil(h / 2 / unit));
    QVarLengthArray<QLineF, 128> grid;
    for (int k = -hw; k <= hw; ++k) grid.append(QLineF(board.screen({double(k), double(-hh)}), board.screen({double(k), double(hh)})));
    for (int k = -hh; k <= hh; ++k) grid.append(QLineF(board.screen({double(-hw), double(k)}), board.screen({double(hw), double(k)})));
    QPen grid_pen(C_GRID, 1);
    grid_pen.setCosmetic(true);
    p.setPen(grid_pen);
    p.drawLines(grid.constData(), int(grid.size()));
    if (!axes) return;
    board.line({double(-hw), 0}, {double(hw), 0}, C_AXIS, 2);
    board.line({0, double(-hh)}, {0, double(hh)}, C_AXIS, 2);
}

void GeometryCanvas::paintEvent(QPaintEvent*) {
    const double w = width(), h = height();
    if (w < 2 || h < 2) return;
    QPainter p(this);
    // A painter shared with the page keeps the page's right-to-left direction: "M'" must not turn into "'M".
    p.setLayoutDirection(Qt::LeftToRight);
    BoardPainter board(p, QSizeF(w, h), unit, {C_TEXT, C_GRID, C_AXIS}, _font);
    const BoardMode* m = current();

    const bool axes = !m || m->axes;
    const qreal ratio = devicePixelRatioF();
    // Colours are not compared here; `pick_colours` empties the image instead, and its size then
    // no longer matches.
    if (_backdrop.size() != size() * ratio || _backdrop_unit != unit || _backdrop_axes != axes) {
        // The grid and the axes change only with the size and the unit: drawn once, then copied.
        _backdrop = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        // Lets the painter below work in widget pixels while the image holds the screen's full
        // resolution.
        _backdrop.setDevicePixelRatio(ratio);
        _backdrop.fill(Qt::transparent);
        _backdrop_unit = unit;
        _backdrop_axes = axes;
        // This painter ends with the block, before the image is copied to the widget.
        QPainter q(&_backdrop);
        BoardPainter back(q, QSizeF(w, h), unit, {C_TEXT, C_GRID, C_AXIS}, _font);
        draw_grid(back, q, axes);
    }
    p.drawImage(QPointF(0, 0), _backdrop);
    if (axes) {
        // Where the frame's edge would put a letter outside the canvas, it is drawn just inside.
        const int hw = int(std::ceil(w / 2 / unit)), hh = int(std::ceil(h / 2 / unit));
        QFont letter_font = _font;
        letter_font.setPixelSize(15);
        const QFontMetricsF fm(letter_font);
        const auto inside = [&](QPointF at, const QString& text) {
            // The inner maximum keeps the upper bound from falling below the lower one on a tiny
            // canvas, where `std::clamp` would be undefined.
            return QPointF(std::clamp(at.x(), 2.0, std::max(2.0, w - fm.horizontalAdvance(text) - 2)),
                           std::clamp(at.y(), fm.ascent() + 2, std::max(fm.ascent() + 2, h - fm.descent() - 2)));
        };
        const QString x = QStringLiteral("x"), y = QStringLiteral("y");
        board.text_at(inside(board.screen({hw - 0.4, 0}) + QPointF(0, -6), x), x, 15, C_AXIS);
        board.text_at(inside(board.screen({0, hh - 0.3}) + QPointF(8, 0), y), y, 15, C_AXIS);
    }
    if (!m) return;

    // Turned on only now, so that the grid stays crisp and the figure's slanted lines come out
    // smooth.
    p.setRenderHint(QPainter::Antialiasing);
    m->draw(board, _pts);

    // The bubble beside the held point.
    const QString text = bubble_text();
    if (text.isEmpty()) return;
    const QPointF s = to_screen(BoardModes::at(_pts, _drag));
    // The 16 px are the 8 px left of the text, used again when it is drawn, and 8 px on its right.
    const double box_w = board.text_width(text, 15) + 16;
    // Below and right of the point; near the right or bottom edge, kept inside the canvas (above the point).
    double left = s.x() + 16, top = s.y() + 22;
    // On a 600 px wide canvas an 80 px box for a point at x = 560 would end at 656, so it moves
    // left to start at 518.
    if (left + box_w > w - 2) left = std::max(2.0, w - 2 - box_w);
    // On a 400 px high canvas a point at y = 370 would put the box's bottom at 416, so its top
    // goes to 324, which leaves 22 px between box and point.
    if (top + 24 > h - 2) top = std::max(2.0, s.y() - 22 - 24);
    const QRectF box(left, top, box_w, 24);
    p.setPen(QPen(C_VIOLET, 1.5));
    p.setBrush(QColor::fromRgbF(0.1f, 0.12f, 0.16f, 0.92f));
    p.drawRect(box);
    board.text_at(box.topLeft() + QPointF(8, 17), text, 15, Qt::white);
}
