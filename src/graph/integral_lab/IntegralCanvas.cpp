/*
 * Draws one integrand with the region between its bounds and lets a finger or the mouse drag those
 * bounds. paintEvent() takes curve values from IntegralModel, maps them through screen() and fills
 * the runs that strips() yields. Pointer events enter by event(), must pass refused(), and then go
 * through touch() or mouse() to start_drag(), move_drag() and end_drag(), which share two fields:
 * the bound being moved and the pointer holding it. screen() and to_x() read the plot rectangle,
 * so layout_plot() has to run first after a change of size or unit; painting and dragging do that
 * themselves.
 */
#include "graph/integral_lab/IntegralCanvas.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/integral_lab/IntegralModel.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "shell/AppLifecycle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Serves both as the narrowest interval worth shading and as the height difference below which a
// strip counts as empty.
constexpr double TINY = 0.00001;
constexpr double NUMBER_GAP = 0.23;  // an axis number this close to a bound would sit under its handle
constexpr std::array<int, 4> X_NUMBERS{-2, -1, 1, 2};
constexpr std::array<int, 3> Y_NUMBERS{-2, 2, 4};

struct Inks {
    QColor background, ink, grid, f, g, below;
};

// Looked up again on each paint, so a changed palette shows at the next repaint. Without a palette
// the light colours are used.
Inks inks() {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    auto pick = [palette](const char* dark, const char* light) {
        return QColor(QLatin1Char('#') + QLatin1String(palette && !palette->is_light() ? dark : light));
    };
    return {pick("17212e", "f7fafc"), pick("c4d4e7", "40536d"), pick("344459", "dae4ed"),
            pick("75b8ff", "185bb7"), pick("66d0ac", "0b7a59"), pick("eaa477", "c1642b")};
}

QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

IntegralCanvas::IntegralCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IntegralCanvas"));
    // Coordinates read left to right on a right-to-left page.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(300);
    // A drag ends on a release anywhere in the window, on focus loss and on pause.
    qApp->installEventFilter(this);
    // Both services are optional: where one is absent, the drag still ends through the event
    // filter.
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &IntegralCanvas::end_drag);
    if (Stage* stage = Stage::instance())
        connect(stage, &Stage::focus_changed, this, [this](bool focused) {
            if (!focused) end_drag();
        });
}

IntegralCanvas::~IntegralCanvas() { qApp->removeEventFilter(this); }

void IntegralCanvas::layout_plot() {
    const double u = unit;
    // The margins leave room for the axis numbers. The floor of 1 keeps a tiny widget from giving
    // a zero or negative width, by which to_x() divides.
    plot = QRectF(30 * u, 16 * u, std::max(1.0, width() - 48 * u), std::max(1.0, height() - 40 * u));
}

// Screen y grows downwards, hence Y_MAX − y. With unit 1 and a 488 × 340 widget the plot is 440 ×
// 300, so (0, 0) lands at x = 30 + 220 = 250 and y = 16 + 183.3 = 199.3.
QPointF IntegralCanvas::screen(double x, double y) const {
    return {plot.x() + (x - X_MIN) / (X_MAX - X_MIN) * plot.width(), plot.y() + (Y_MAX - y) / (Y_MAX - Y_MIN) * plot.height()};
}

double IntegralCanvas::to_x(double px) const {
    // Inverse of screen() for x, then clamped: in a plot 440 wide starting at 30, pixel 300 gives
    // 270 / 440 · 4.4 − 2.2 = 0.5. The window's outer 0.2 on either side reads as ±2.
    return std::clamp((px - plot.x()) / plot.width() * (X_MAX - X_MIN) + X_MIN, -2.0, 2.0);
}

std::vector<IntegralCanvas::Strip> IntegralCanvas::strips() const {
    std::vector<Strip> out;
    // The bounds may be dragged past each other; shading depends on the interval alone, not on its
    // orientation.
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (hi - lo <= TINY) return out;
    const double step = (hi - lo) / STRIPS;
    for (int i = 0; i < STRIPS; ++i) {
        const double x0 = lo + step * i, x1 = lo + step * (i + 1), mid = (x0 + x1) / 2;
        const double d0 = IntegralModel::f(id, x0) - IntegralModel::g(id, x0);
        const double d1 = IntegralModel::f(id, x1) - IntegralModel::g(id, x1);
        // A strip with both ends on the reference has no visible height. For x² from 0 to 0.25 the
        // first strip ends at 0.00208, where the difference is about 0.000004, so it is dropped.
        if (std::fabs(d0) + std::fabs(d1) < TINY) continue;
        // The sign is taken at the middle because an end may lie exactly on a crossing, where both
        // colours would fit.
        out.push_back({x0, x1, IntegralModel::f(id, mid) >= IntegralModel::g(id, mid)});
    }
    return out;
}

QStringList IntegralCanvas::x_numbers() const {
    QStringList shown;
    // With bounds on quarters, a number disappears when a bound sits on it: for a = 0 and b = 2
    // the list is −2, −1, 1, while a bound at 1.25 leaves 1 in place.
    for (int n : X_NUMBERS)
        if (std::fabs(n - a) >= NUMBER_GAP && std::fabs(n - b) >= NUMBER_GAP) shown << QString::number(n);
    return shown;
}

void IntegralCanvas::resizeEvent(QResizeEvent*) {
    layout_plot();
    update();
}

void IntegralCanvas::paintEvent(QPaintEvent*) {
    if (!_entered) {
        // Entering the tree: the window's unit is known from now on.
        _entered = true;
        // Done before layout_plot(), since the margins, pen widths and grab radius all scale with
        // this unit.
        unit = StudyUiMetrics::scale_for(this);
        setMinimumHeight(int(std::lround(300 * unit)));
    }
    layout_plot();
    const Inks c = inks();
    const double u = unit;
    QPainter p(this);
    p.setClipRect(rect());
    p.setLayoutDirection(Qt::LeftToRight);
    p.fillRect(rect(), c.background);

    // Grid and axes are drawn without antialiasing to keep straight lines crisp; it is switched on
    // for the shading, the curves and the handles. The painting order is also the stacking order,
    // with the handles on top.
    p.setPen(QPen(c.grid, u));
    for (int x = -2; x <= 2; ++x) p.drawLine(screen(x, Y_MIN), screen(x, Y_MAX));
    for (int y = -3; y <= 5; ++y) p.drawLine(screen(X_MIN, y), screen(X_MAX, y));

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // Neighbouring strips of one colour are filled as one polygon (g along the bottom, f back along
    // the top): the union of their triangles in one fill, without seams where two of them meet.
    const std::vector<Strip> shade = strips();
    for (size_t i = 0; i < shade.size();) {
        // Extends j to the last strip of the run. The exact comparison of doubles works because a
        // strip's x1 and its neighbour's x0 come from the same expression in strips(); a dropped
        // strip or a colour change ends the run.
        size_t j = i;
        while (j + 1 < shade.size() && shade[j + 1].above == shade[i].above && shade[j + 1].x0 == shade[j].x1) ++j;
        QPolygonF run;
        // A run of n strips has n + 1 points on each curve, which is 2 · (j − i + 2) in total.
        run.reserve(int(2 * (j - i + 2)));
        for (size_t k = i; k <= j; ++k) run << screen(shade[k].x0, IntegralModel::g(id, shade[k].x0));
        run << screen(shade[j].x1, IntegralModel::g(id, shade[j].x1)) << screen(shade[j].x1, IntegralModel::f(id, shade[j].x1));
        // Counts down with the decrement inside the test, so the unsigned index still visits i
        // when i is 0 and then stops.
        for (size_t k = j + 1; k-- > i;) run << screen(shade[k].x0, IntegralModel::f(id, shade[k].x0));
        p.setBrush(with_alpha(shade[i].above ? c.g : c.below, 0.23));
        p.drawPolygon(run);
        i = j + 1;
    }
    p.setBrush(Qt::NoBrush);

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c.ink, 1.5 * u));
    p.drawLine(screen(X_MIN, 0), screen(X_MAX, 0));
    p.drawLine(screen(0, Y_MIN), screen(0, Y_MAX));

    p.setRenderHint(QPainter::Antialiasing, true);
    auto curve = [&](double (*fn)(int, double), const QColor& ink, double width) {
        QPolygonF line;
        // 220 pieces need 221 points, spaced 4.4 / 220 = 0.02 apart in x.
        line.reserve(SEGMENTS + 1);
        for (int i = 0; i <= SEGMENTS; ++i) {
            const double x = X_MIN + (X_MAX - X_MIN) * i / SEGMENTS;
            line << screen(x, fn(id, x));
        }
        p.setPen(QPen(ink, width * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line);
    };
    curve(&IntegralModel::f, c.f, 2.5);
    // For the other ids the reference is the x axis, which is already drawn.
    if (id == 4) curve(&IntegralModel::g, c.g, 2.0);

    QFont font = QApplication::font();
    // Qt requires a pixel size above 0, so very small units are held at 1.
    font.setPixelSize(std::max(1, int(std::lround(14 * u))));
    p.setFont(font);
    p.setPen(c.ink);
    for (int y : Y_NUMBERS) p.drawText(QPointF(3 * u, screen(0, y).y() + 5 * u), QString::number(y));
    for (const QString& n : x_numbers()) p.drawText(screen(n.toDouble(), 0) + QPointF(-5 * u, 20 * u), n);

    font.setPixelSize(std::max(1, int(std::lround(16 * u))));
    auto handle = [&](double bound, const QColor& ink, const QString& letter, double dy) {
        p.setPen(QPen(with_alpha(ink, 0.55), 1.2 * u));
        p.drawLine(screen(bound, Y_MIN), screen(bound, Y_MAX));
        const QPointF disc = screen(bound, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(disc, 8 * u, 8 * u);
        p.setBrush(Qt::NoBrush);
        p.setFont(font);
        p.setPen(c.ink);
        p.drawText(disc + QPointF(-5 * u, dy * u), letter);
    };
    // The letters go to opposite sides of the axis, a above and b below, so both stay readable
    // when the bounds coincide.
    handle(a, c.f, QStringLiteral("a"), -13);
    handle(b, c.below, QStringLiteral("b"), 33);
}

// --- dragging ---------------------------------------------------------------------------------

bool IntegralCanvas::refused() {
    // Asked before each pointer event, not just at the press, so a drag already running is dropped
    // as soon as editing is disallowed. An unset can_edit permits editing.
    if (editable && (!can_edit || can_edit())) return false;
    drag = -1;
    pointer = NOBODY;
    return true;
}

void IntegralCanvas::start_drag(const QPointF& at, int who) {
    layout_plot();
    const QPointF pa = screen(a, 0), pb = screen(b, 0);
    // Distances are measured to the disc on the axis, not to the vertical line, so a press high on
    // that line does not grab it. On a miss, pointer stays NOBODY and later moves do nothing.
    const double da = std::hypot(at.x() - pa.x(), at.y() - pa.y());
    const double db = std::hypot(at.x() - pb.x(), at.y() - pb.y());
    if (std::min(da, db) > GRAB * unit) return;
    drag = da < db ? 0 : 1;  // b wins a tie: with a = b the later handle lies on top
    pointer = who;
    setFocus(Qt::MouseFocusReason);
}

void IntegralCanvas::move_drag(const QPointF& at) {
    if (drag < 0) return;
    layout_plot();
    // Snaps to quarters: 0.6 / 0.25 = 2.4 rounds to 2, giving 0.5. A slightly negative x such as
    // −0.1 rounds to −0.0, which would be printed with a minus sign, so the next line replaces it.
    const double x = std::round(to_x(at.x()) / 0.25) * 0.25;
    (drag == 0 ? a : b) = x == 0.0 ? 0.0 : x;  // never -0
    // Sent for each move, even when the snapped value has not changed.
    emit bounds_changed(a, b);
    update();
}

void IntegralCanvas::end_drag() {
    drag = -1;
    pointer = NOBODY;
}

bool IntegralCanvas::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Accepted even when editing is refused, so the event does not travel on to the parent
        // widgets. Qt also sends the later touch updates only if the begin was accepted.
        e->accept();
        if (refused()) return true;
        return touch(e);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        e->accept();
        if (refused()) return true;
        return mouse(e);
    default: return QWidget::event(e);
    }
}

bool IntegralCanvas::touch(QEvent* e) {
    if (e->type() == QEvent::TouchCancel) {
        end_drag();
        return true;
    }
    const qint64 now = Clock::instance().monotonic_ms();
    for (const QEventPoint& pt : static_cast<QTouchEvent*>(e)->points()) {
        const QPointF at = mapFromGlobal(pt.globalPosition());
        switch (pt.state()) {
        case QEventPoint::Pressed:
            ignore_mouse = now + MOUSE_AFTER_TOUCH_MS;  // the mouse copy of a touch comes after it
            // The first finger keeps the drag and further ones are ignored. Negative ids are
            // turned away because −1 and −2 mean NOBODY and MOUSE.
            if (pointer == NOBODY && pt.id() >= 0) start_drag(at, pt.id());
            break;
        case QEventPoint::Released:
            // Renewed at the release, since a long touch outlasts the window opened at its press.
            ignore_mouse = now + MOUSE_AFTER_TOUCH_MS;
            if (pointer >= 0 && pt.id() == pointer) end_drag();
            break;
        case QEventPoint::Updated:
            if (pointer >= 0 && pt.id() == pointer) move_drag(at);
            break;
        default: break;
        }
    }
    return true;
}

bool IntegralCanvas::mouse(QEvent* e) {
    // A touch event at 1000 ms silences the mouse until 1600 ms; otherwise its mouse copy would
    // start a second drag.
    if (Clock::instance().monotonic_ms() < ignore_mouse) return true;
    auto* m = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m->button() == Qt::LeftButton && pointer == NOBODY) start_drag(m->position(), MOUSE);
        break;
    case QEvent::MouseButtonRelease:
        if (m->button() == Qt::LeftButton && pointer == MOUSE) end_drag();
        break;
    case QEvent::MouseMove:
        if (pointer == MOUSE) move_drag(m->position());
        break;
    default: break;
    }
    return true;
}

bool IntegralCanvas::eventFilter(QObject* watched, QEvent* e) {
    // Installed on the application, this sees the events of all its objects, so it leaves at once
    // when nothing is dragged. Events for the canvas itself are handled in event().
    if (pointer == NOBODY || watched == this) return false;
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
        if (pointer == MOUSE) end_drag();
        break;
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        for (const QEventPoint& pt : static_cast<QTouchEvent*>(e)->points())
            if (pt.state() == QEventPoint::Released && pointer >= 0 && pt.id() == pointer) end_drag();
        break;
    case QEvent::TouchCancel: end_drag(); break;
    case QEvent::ApplicationDeactivate: end_drag(); break;
    default: break;
    }
    // The filter merely observes: the event still reaches its receiver.
    return false;
}
