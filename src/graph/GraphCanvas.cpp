/*
 * Paints a function plot of up to two expression trees and turns mouse, touch, wheel and trackpad
 * input into panning, zooming and a movable trace line. The view is a centre (cx, cy) and a half
 * width x_half in world units; the half height follows from the widget's shape, and to_canvas(),
 * world_x() and world_y() convert between world and canvas. Setters and input handlers change that
 * shared state and call update(), and paintEvent() then draws backdrop, shading, curves, marks and
 * trace in that order. Sampled curves and the grid image are kept between paints and rebuilt when
 * the values they were made from differ. A touch gesture also locks the enclosing scroll area, so
 * the paths that end one lead to unlock_scroll().
 */
#include "graph/GraphCanvas.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/ExprParser.h"
#include "look/Palette.h"
#include "shell/AppLifecycle.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>

// The plain members depend on the palette and are filled by pick_colours(); the static ones are
// the same in both modes, so a curve keeps its colour when the mode changes.
struct GraphCanvas::Colours {
    QColor background, grid_major, grid_minor, axes, readout_text;
    static inline const QColor F = QColor::fromRgbF(0.086f, 0.662f, 0.443f);
    static inline const QColor G = QColor::fromRgbF(0.357f, 0.635f, 1.0f);
    static inline const QColor AMBER = QColor::fromRgbF(0.847f, 0.619f, 0.164f);
    static inline const QColor ROOT = QColor::fromRgbF(0.847f, 0.462f, 0.108f);
    static inline const QColor INTERSECTION = QColor::fromRgbF(0.611f, 0.152f, 0.69f);
    static inline const QColor AREA = QColor::fromRgbF(0.357f, 0.635f, 1.0f, 0.22f);
    static inline const QColor SHADE = QColor::fromRgbF(0.9f, 0.13f, 0.13f, 0.32f);
    static inline const QColor BOUND = QColor::fromRgbF(0.9f, 0.13f, 0.13f);
    static inline const QColor ASYM_V = QColor::fromRgbF(1.0f, 0.38f, 0.62f);
    static inline const QColor ASYM_H = QColor::fromRgbF(0.3f, 0.85f, 0.98f);
    static inline const QColor ASYM_O = QColor::fromRgbF(1.0f, 0.78f, 0.25f);
};

namespace {

// Points per drawn piece of a curve. Neighbouring pieces share one point, so a run of 70 points is
// drawn from 0, 31 and 62, the last piece holding 8 points, and no gap shows between them.
constexpr qsizetype CHUNK = 32;

Palette* palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
// Without a registered palette the light colour is used, so the canvas can be built and painted
// before that service exists.
QColor pick(const QColor& dark, const QColor& light) { return palette() ? palette()->pick(dark, light) : light; }

// Trees are compared by structure, so a fresh parse of the same text keeps the cached curve.
bool same_tree(const ExprNode* a, const ExprNode* b) {
    // Also settles two empty trees as equal, and spares the walk when the cache still holds the
    // very same node.
    if (a == b) return true;
    if (!a || !b || a->t != b->t) return false;
    switch (a->t) {
    // NaN is unequal to itself, so without the second test a tree holding a NaN constant would
    // differ from its own fresh parse and be sampled again.
    case ExprNode::Kind::Num: return a->v == b->v || (std::isnan(a->v) && std::isnan(b->v));
    case ExprNode::Kind::Var: return true;
    case ExprNode::Kind::Neg: return same_tree(a->a.get(), b->a.get());
    case ExprNode::Kind::Call: return a->n == b->n && same_tree(a->a.get(), b->a.get());
    case ExprNode::Kind::Bin: return a->op == b->op && same_tree(a->a.get(), b->a.get()) && same_tree(a->b.get(), b->b.get());
    }
    return false;
}

// A round step for about ten intervals of the span: 1, 2 or 5 times a power of ten.
double nice_step(double span) {
    // Needs a positive span. A span of 20 gives raw 2, mag 1, n 2 and a step of 2; a span of 0.8
    // gives raw 0.08, mag 0.01, n 8 and therefore 10 · 0.01 = 0.1, which makes eight intervals.
    const double raw = span / 10.0;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / mag;
    return mag * (n < 1.5 ? 1 : n < 3.5 ? 2 : n < 7.5 ? 5 : 10);
}

// The whole multiples k·step within [lo, hi], at most MAX_LINES of them; computed, never summed, so
// a step too small to move a far coordinate still ends.
template <typename Fn>
void for_multiples(double lo, double hi, double step, Fn fn) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return;
    // The indices stay doubles, because a far view with a small step can exceed the range of int.
    // From -10 to 10 with step 3 they are -3 and 3, giving the seven values -9 to 9.
    const double first = std::ceil(lo / step), last = std::floor(hi / step);
    // Holds no multiple when the range falls between two of them: from 1 to 2 with step 5, first
    // is 1 and last is 0.
    if (!(last >= first)) return;
    const double count = std::min(last - first + 1.0, double(GraphCanvas::MAX_LINES));
    for (int i = 0; i < int(count); ++i) fn((first + i) * step);
}

QFont font_of(const QFont& base, int px) {
    QFont f = base;
    f.setPixelSize(px);
    return f;
}

QPen pen_of(const QColor& colour, double width, bool dashed = false) {
    QPen pen(colour, width);
    // Qt's default square cap would lengthen a dash by half a pen width at both ends and eat into
    // the gaps.
    pen.setCapStyle(Qt::FlatCap);
    // A hairline of one unit is drawn by the fast line path, not stroked as an outline.
    if (width == 1) pen.setCosmetic(true);
    // Dash lengths count in pen widths: 6 units drawn, 6 left out.
    if (dashed) pen.setDashPattern({6.0 / width, 6.0 / width});
    return pen;
}

}  // namespace

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent), _colours(std::make_unique<Colours>()) {
    setObjectName(QStringLiteral("GraphCanvas"));
    // Axes and formulas read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the widget before painting, so paintEvent() has to cover the whole
    // rectangle itself; draw_backdrop() does that as its first step.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(0, MIN_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pick_colours();
    // A pause or loss of focus can swallow the release that would end a gesture. Cancelling here
    // keeps a drag from staying stuck and the page from staying locked.
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &GraphCanvas::cancel_gesture);
    if (Stage* stage = Stage::instance())
        connect(stage, &Stage::focus_changed, this, [this](bool focused) {
            if (!focused) cancel_gesture();
        });
}

// Destroying the canvas in the middle of a touch must still give the page its scroll bars and
// finger scrolling back.
GraphCanvas::~GraphCanvas() { unlock_scroll(); }

void GraphCanvas::pick_colours() {
    Colours& c = *_colours;
    c.background = pick(QColor::fromRgbF(0.058f, 0.074f, 0.156f), QColor::fromRgbF(1.0f, 0.996f, 0.976f));
    c.grid_major = pick(QColor::fromRgbF(0.486f, 0.36f, 1.0f, 0.12f), QColor::fromRgbF(0.176f, 0.365f, 0.631f, 0.14f));
    c.grid_minor = pick(QColor::fromRgbF(0.486f, 0.36f, 1.0f, 0.05f), QColor::fromRgbF(0.176f, 0.365f, 0.631f, 0.06f));
    c.axes = pick(QColor::fromRgbF(0.7f, 0.73f, 0.88f, 0.9f), QColor::fromRgbF(0.176f, 0.176f, 0.176f, 0.9f));
    c.readout_text = pick(QColor::fromRgbF(0.925f, 0.937f, 0.988f), QColor::fromRgbF(0.176f, 0.176f, 0.176f));
}

// --- the view ----------------------------------------------------------------------------------

double GraphCanvas::half_height() const {
    // Keeps one world unit equally long on both axes: with x_half 10 on an 800 × 400 canvas the
    // half height is 5. A canvas without width would divide by zero, so it reports x_half instead.
    if (width() <= 0) return x_half;
    return x_half * height() / width();
}

QPointF GraphCanvas::to_canvas(double x, double y) const {
    // World y grows upwards and canvas y downwards, hence the subtraction from the height. On an
    // 800 × 400 canvas centred on the origin with x_half 10, the point (5, 2.5) lands on (600,
    // 100).
    const double hh = half_height();
    const double xmin = cx - x_half, ymin = cy - hh;
    return {(x - xmin) / (2 * x_half) * width(), height() - (y - ymin) / (2 * hh) * height()};
}

// The inverse of the x part of to_canvas(): canvas 600 of 800 gives 5 again with x_half 10. Before
// the canvas has a width, the result is the left edge of the view.
double GraphCanvas::world_x(double sx) const { return cx - x_half + (width() > 0 ? sx / width() : 0.0) * 2 * x_half; }

double GraphCanvas::world_y(double sy) const {
    const double hh = half_height();
    return cy - hh + (1.0 - (height() > 0 ? sy / height() : 0.0)) * 2 * hh;
}

void GraphCanvas::set_functions(Expr f, Expr g) {
    // The curve cache is not cleared here, because curve() compares the trees itself. An empty
    // tree means that slot is not drawn.
    f_tree = std::move(f);
    g_tree = std::move(g);
    update();
}

void GraphCanvas::set_solutions(std::vector<double> roots, std::vector<QPointF> inter, bool on) {
    _ov._sol_x = std::move(roots);
    _ov._inter = std::move(inter);
    _ov._show_sol = on;
    update();
}

void GraphCanvas::set_area(double a, double b, bool on) {
    // The bounds may come in either order; draw_area() sorts them and cuts them to the view.
    _ov._area_a = a;
    _ov._area_b = b;
    _ov._area_on = on;
    update();
}

void GraphCanvas::set_integral_area(double a, double b, bool on, bool use_g) {
    // The bounds keep the order given, since integral_bounds() labels the first a and the second b
    // even when a is the larger. The request for g falls back to f when there is no g.
    _ov._iarea_a = a;
    _ov._iarea_b = b;
    _ov._iarea_on = on;
    _ov._iarea_g = use_g;
    update();
}

void GraphCanvas::set_asymptotes(std::vector<double> v, std::vector<double> h, std::vector<std::vector<double>> o, bool on) {
    _ov._asym_v = std::move(v);
    _ov._asym_h = std::move(h);
    // Each entry of o is read as slope followed by intercept; draw_asymptotes() skips entries with
    // fewer than two numbers.
    _ov._asym_o = std::move(o);
    _ov._asym_on = on;
    update();
}

void GraphCanvas::reset_view() {
    cx = cy = 0.0;
    x_half = 10.0;
    _trace_on = false;
    update();
}

void GraphCanvas::zoom(double factor) {
    // A factor above 1 widens the view and so zooms out. The centre stays where it is.
    x_half = std::clamp(x_half * factor, MIN_HALF, MAX_HALF);
    update();
}

void GraphCanvas::zoom_at(const QPointF& at, double factor) {
    if (width() <= 0 || height() <= 0) {
        zoom(factor);
        return;
    }
    // The world point under the cursor has to be read before x_half changes, because both
    // conversions depend on it.
    const double wx = world_x(at.x()), wy = world_y(at.y());
    x_half = std::clamp(x_half * factor, MIN_HALF, MAX_HALF);
    // Solves world_x(at.x()) == wx for the new centre, so the point under the cursor stays put. On
    // 800 units with x_half 10 and cx 0, a factor of 0.5 at 600 (world 5) gives x_half 5 and cx 5
    // + 5 · (1 - 1.5) = 2.5, and 600 still reads 5. When the clamp leaves x_half unchanged, the
    // centre does not move either.
    cx = wx + x_half * (1.0 - 2.0 * at.x() / width());
    cy = wy + half_height() * (2.0 * at.y() / height() - 1.0);
    update();
}

void GraphCanvas::fit_view(double fx_min, double fx_max, bool include_zero) {
    if (!f_tree && !g_tree) return;
    if (width() <= 0 || height() <= 0) {
        // Carried out by the first resize that gives the canvas a size.
        _fit_pending = true;
        _fit_min = fx_min;
        _fit_max = fx_max;
        _fit_zero = include_zero;
        return;
    }
    // Cleared before the work starts, so a direct fit also replaces one still waiting for a size.
    _fit_pending = false;
    double lo = -10.0, hi = 10.0;
    // An empty, reversed or non-finite range keeps the default of -10 to 10.
    if (std::isfinite(fx_min) && std::isfinite(fx_max) && fx_max > fx_min) lo = fx_min, hi = fx_max;
    std::vector<double> values;
    values.reserve(2 * FIT_SAMPLES + 1);
    for (int i = 0; i < FIT_SAMPLES; ++i) {
        // Dividing by one less than the count puts samples on both ends of the range.
        const double x = lo + (hi - lo) * i / (FIT_SAMPLES - 1);
        for (const Expr* tree : {&f_tree, &g_tree})
            if (*tree) {
                const double y = ExprParser::eval(**tree, x);
                if (std::isfinite(y)) values.push_back(y);
            }
    }
    if (include_zero) values.push_back(0.0);
    // With fewer than two finite values there is nothing to measure, and the view stays as it was.
    if (values.size() < 2) return;
    std::sort(values.begin(), values.end());
    // The 2 % and 98 % order statistics: a pole's few huge values do not flatten the rest.
    const size_t n = values.size();
    // With 401 sorted values these are the ones at index 8 and index 392.
    const double low = values[size_t(std::floor(0.02 * n))];
    const double high = values[std::min(n - 1, size_t(std::floor(0.98 * n)))];
    const double centre = low / 2.0 + high / 2.0;  // halves first: two huge values do not overflow
    double span = high - low;
    // A flat function has no height of its own to fit. A constant 3 gets a span of 2, and a
    // constant 100 a span of 50, so the line sits in the middle with room around it.
    if (span < 0.000001) span = std::max(2.0, std::abs(centre) * 0.5);
    const double aspect = std::max(0.000001, double(height()) / width());
    const double need_x = (hi - lo) / 2.0 * 1.1;
    // Converts the height needed into a half width, since x_half is the one scale for both axes.
    // On an 800 × 400 canvas, values spanning 40 need 20 · 1.25 / 0.5 = 50, which shows 25 units
    // above and below the centre. The larger of the two needs wins, so both the range and the
    // values fit unless the clamp limits them.
    const double need_y = span / 2.0 * 1.25 / aspect;
    x_half = std::clamp(std::max(need_x, need_y), MIN_HALF, MAX_HALF);
    cx = (lo + hi) / 2.0;
    cy = centre;
    _trace_on = false;
    update();
}

// --- curves ------------------------------------------------------------------------------------

bool GraphCanvas::gesture_active() const { return _mouse_drag || _pinch || _trace_drag || !_fingers.empty(); }

int GraphCanvas::sampling_step() const {
    // A trace drag leaves the view alone, so it keeps the fine step and can reuse the cached
    // curve. A finger that is down but has not grabbed the trace counts as a coming pan and
    // samples coarsely.
    const bool coarse = _mouse_drag || _pinch || (!_fingers.empty() && !_trace_drag);
    return coarse ? GESTURE_STEP : 1;
}

const std::vector<QPolygonF>& GraphCanvas::curve(const Expr& tree, int slot) {
    // Slot 0 belongs to f and slot 1 to g. The returned reference points into the cache, so its
    // content is replaced the next time that slot has to be sampled again.
    CurveCache& cache = _cache[slot];
    const int step = sampling_step();
    // Exact comparison is intended: an untouched view holds bit-identical numbers, and even a tiny
    // change shifts the canvas coordinates stored in the runs. The cheap tests come first and the
    // tree walk last.
    if (cache.valid && cache.cx == cx && cache.cy == cy && cache.x_half == x_half && cache.size == size() &&
        cache.step == step && same_tree(cache.tree.get(), tree.get()))
        return cache.runs;
    cache.tree = tree;
    cache.cx = cx;
    cache.cy = cy;
    cache.x_half = x_half;
    cache.size = size();
    cache.step = step;
    cache.valid = true;
    cache.runs.clear();

    const double w = width(), h = height();
    const double hh = half_height();
    // Points are kept up to half a view height beyond the top and bottom: a view from -5 to 5
    // accepts values between -10 and 10. This keeps huge coordinates away from the painter while
    // strokes still run off the visible edge.
    const double ymin = cy - hh, ymax = cy + hh, span = ymax - ymin, pad = span / 2.0;
    const double px = span / std::max(1.0, h);  // one canvas unit in world y
    const ExprNode& node = *tree;
    auto value = [&](double sx) {
        ++_evaluations;
        return ExprParser::eval(node, world_x(sx));
    };
    auto usable = [&](double y) { return std::isfinite(y) && y > ymin - pad && y < ymax + pad; };
    auto between = [&](double y, double a, double b) {
        // One canvas unit of slack lets a small peak or rounding between two columns pass as
        // continuous. A non-finite middle counts as a break.
        return std::isfinite(y) && y >= std::min(a, b) - px && y <= std::max(a, b) + px;
    };
    // Whether the curve truly runs from (s0, y0) to (s1, y1): the middle lies between the ends, and
    // halving towards the larger change shrinks it below a unit, as it does for a continuous curve
    // however steep and never across a jump.
    auto joins = [&](double s0, double y0, double s1, double y1) {
        // Each round keeps the half with the larger change, where a jump would be. Near a pole
        // such as 1/x, with ends -20 and 17, the middle may be 200, which lies outside the ends
        // and stops the search at once.
        for (int level = 0; level < 30; ++level) {
            const double sm = (s0 + s1) / 2.0, ym = value(sm);
            if (!between(ym, y0, y1)) return false;
            // Ends already within one unit need just the middle checked, so a flat stretch costs
            // one extra evaluation per column.
            if (level == 0 && std::abs(y1 - y0) <= px) return true;
            if (std::abs(ym - y0) >= std::abs(y1 - ym)) s1 = sm, y1 = ym;
            else s0 = sm, y0 = ym;
            if (std::abs(y1 - y0) <= px) return true;
        }
        // Reached by a step from 0 to 1, for example: every middle equals one of the two ends, the
        // difference stays 1 through all rounds, and the two sides are not connected.
        return false;
    };

    auto point = [&](double sx, double y) { return QPointF(sx, h - (y - ymin) / span * h); };
    // Where a curve leaving the band crosses its edge, so a steep stroke reaches the edge instead
    // of stopping at the last column inside.
    auto edge = [&](double s_in, double y_in, double s_out) {
        // Bisection that keeps s_in inside the band and s_out outside it. Twenty halvings narrow
        // one column to about a millionth of a unit, and the point returned is the last one found
        // inside, so its y is finite.
        for (int i = 0; i < 20; ++i) {
            const double sm = (s_in + s_out) / 2.0, ym = value(sm);
            if (usable(ym)) s_in = sm, y_in = ym;
            else s_out = sm;
        }
        return point(s_in, y_in);
    };

    QPolygonF run;
    // NaN says there is no earlier column yet, so the first sample is not joined to anything.
    double prev_s = 0, prev_y = std::numeric_limits<double>::quiet_NaN();
    bool prev_usable = false;
    auto close_run = [&] {
        // A lone point makes no line and is dropped.
        if (run.size() >= 2) cache.runs.push_back(run);
        run.clear();
    };
    for (double sx = 0; sx <= w; sx += step) {
        const double y = value(sx);
        const bool ok = usable(y);
        if (ok) {
            if (run.isEmpty()) {
                // The curve enters the band from a finite value outside it, so the run starts at
                // the band's edge instead of at this column.
                if (sx > 0 && std::isfinite(prev_y) && !prev_usable && joins(prev_s, prev_y, sx, y))
                    run.append(edge(sx, y, prev_s));
            } else if (!joins(prev_s, prev_y, sx, y)) {
                // Two neighbouring columns are both inside the band but a jump lies between them.
                // The old run ends here and the current point opens the next one.
                close_run();
            }
            run.append(point(sx, y));
        } else {
            // The curve leaves the band. The stroke is carried on to the edge, but not towards an
            // undefined value or across a pole.
            if (!run.isEmpty() && std::isfinite(y) && joins(prev_s, prev_y, sx, y)) run.append(edge(prev_s, prev_y, sx));
            close_run();
        }
        // Remembered for columns outside the band too, because entering it later needs the finite
        // value that came before.
        prev_s = sx;
        prev_y = y;
        prev_usable = ok;
    }
    // A curve still inside the band at the right edge has not been closed by the loop.
    close_run();
    return cache.runs;
}

// --- drawing -----------------------------------------------------------------------------------

void GraphCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Numbers and formulas read left to right, also when the page is drawn into a picture.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setClipRect(rect());
    draw_backdrop(p);
    // The shaded regions go under the curves, so the lines stay crisp on top of them.
    if (_ov._area_on && f_tree && g_tree) draw_area(p);
    if (_ov._iarea_on) draw_integral(p);
    // Set after the shading, because draw_area() and draw_integral() switch it off when they
    // finish; the marks drawn later rely on it as well.
    p.setRenderHint(QPainter::Antialiasing, true);
    const Expr* trees[] = {&f_tree, &g_tree};
    const QColor colours[] = {Colours::F, Colours::G};
    for (int slot = 0; slot < 2; ++slot) {
        if (!*trees[slot]) continue;
        // Bevel joins: at one sample per column a round join is invisible and costs arcs.
        QPen pen = pen_of(colours[slot], 2.5);
        pen.setJoinStyle(Qt::BevelJoin);
        p.setPen(pen);
        // In short pieces: the rasteriser fills a long stroke's outline over its whole height.
        for (const QPolygonF& run : curve(*trees[slot], slot))
            for (qsizetype from = 0; from + 1 < run.size(); from += CHUNK - 1)
                p.drawPolyline(run.constData() + from, int(std::min<qsizetype>(CHUNK, run.size() - from)));
    }
    const bool gesture = gesture_active();
    if (_ov._show_sol && !gesture) draw_solutions(p);
    if (_ov._asym_on && !gesture) draw_asymptotes(p);
    // Not tied to the gesture test, since the trace has to follow the finger or mouse while it is
    // dragged.
    if (_trace_on && (f_tree || g_tree)) draw_trace(p);
}

void GraphCanvas::draw_backdrop(QPainter& p) {
    // During a gesture the view changes every frame: drawn straight, nothing kept.
    if (gesture_active()) {
        _backdrop_half = 0;  // drawn again once the gesture ends
        p.fillRect(rect(), _colours->background);
        draw_grid(p);
        return;
    }
    // The image is kept in device pixels but painted in widget units: 800 × 400 at a ratio of 2 is
    // stored as 1600 × 800, so lines and numbers stay sharp.
    const qreal ratio = devicePixelRatioF();
    if (_backdrop.isNull() || _backdrop_half == 0 || _backdrop_cx != cx || _backdrop_cy != cy || _backdrop_half != x_half ||
        _backdrop.size() != size() * ratio || _backdrop.devicePixelRatio() != ratio) {
        // The memory is reused when just the view moved; a new image is made when the pixel size
        // changes.
        if (_backdrop.size() != size() * ratio) _backdrop = QImage(size() * ratio, QImage::Format_RGB32);
        _backdrop.setDevicePixelRatio(ratio);
        QPainter backdrop(&_backdrop);
        backdrop.setClipRect(rect());  // unclipped hairlines take a much slower path
        backdrop.fillRect(rect(), _colours->background);
        backdrop.setLayoutDirection(Qt::LeftToRight);
        backdrop.setFont(font());
        draw_grid(backdrop);
        _backdrop_cx = cx;
        _backdrop_cy = cy;
        _backdrop_half = x_half;
    }
    p.drawImage(QPointF(0, 0), _backdrop);
}

void GraphCanvas::draw_grid(QPainter& p) const {
    const double w = width(), h = height();
    const double hh = half_height();
    const double xmin = cx - x_half, xmax = cx + x_half, ymin = cy - hh, ymax = cy + hh;
    // Taken from the width and used for both directions, which gives square cells because the two
    // axes share one scale.
    const double step = nice_step(xmax - xmin);
    const bool gesture = gesture_active();
    // One call per kind: the lines of a kind share one pen and one pass of the rasteriser.
    auto lines = [&](double s, const QColor& colour) {
        QVector<QLineF> all;
        for_multiples(xmin, xmax, s, [&](double x) {
            // Centres a hairline on a unit of the canvas, so 133.3 becomes 133.5. Without it the
            // lines would sit at uneven fractions.
            const double sx = std::floor(to_canvas(x, 0).x()) + 0.5;
            all.append(QLineF(sx, 0, sx, h));
        });
        for_multiples(ymin, ymax, s, [&](double y) {
            const double sy = std::floor(to_canvas(0, y).y()) + 0.5;
            all.append(QLineF(0, sy, w, sy));
        });
        p.setPen(pen_of(colour, 1));
        p.drawLines(all);
    };
    // Five minor cells to a major one: a view 20 wide has lines at 2 and at 0.4. The minor lines
    // go first, so the major ones lie over them.
    if (!gesture) lines(step / 5.0, _colours->grid_minor);
    lines(step, _colours->grid_major);

    const QPointF origin = to_canvas(0, 0);
    const double x0 = origin.x(), y0 = origin.y();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen_of(_colours->axes, 2));
    p.setFont(font_of(font(), 14));
    const bool x_axis = y0 >= 0 && y0 <= h, y_axis = x0 >= 0 && x0 <= w;
    if (x_axis) {
        p.drawLine(QPointF(0, y0), QPointF(w, y0));
        p.drawLine(QPointF(w - 12, y0 - 6), QPointF(w - 2, y0));
        p.drawLine(QPointF(w - 12, y0 + 6), QPointF(w - 2, y0));
        // The inner max keeps the upper limit of the clamp from falling below the lower one on a
        // very small canvas, which std::clamp does not allow. The clamps further down use the same
        // guard.
        p.drawText(QPointF(w - 16, std::clamp(y0 - 8, 12.0, std::max(12.0, h - 4))), QStringLiteral("x"));
    }
    if (y_axis) {
        p.drawLine(QPointF(x0, 0), QPointF(x0, h));
        p.drawLine(QPointF(x0 - 6, 12), QPointF(x0, 2));
        p.drawLine(QPointF(x0 + 6, 12), QPointF(x0, 2));
        p.drawText(QPointF(std::clamp(x0 + 6, 4.0, std::max(4.0, w - 16)), 16), QStringLiteral("y"));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (gesture) return;
    // Numbers stay pinned inside the edges when an axis is off screen.
    p.setFont(font_of(font(), 12));
    // On a canvas 400 high, an x axis at 200 puts the numbers at 216; one far below the view puts
    // them at 394, and one above it at 16.
    const double baseline = std::clamp(y0 + 4, 4.0, std::max(4.0, h - 18)) + 12;
    for_multiples(xmin, xmax, step, [&](double x) {
        // Skips zero, where the numbers of both axes would meet. Comparing with a quarter step is
        // enough, as the next multiple is a whole step away.
        if (std::abs(x) <= step / 4) return;
        p.drawText(QPointF(to_canvas(x, 0).x() + 3, baseline), tick_text(x));
    });
    const double left = std::clamp(x0 + 5, 4.0, std::max(4.0, w - 30));
    for_multiples(ymin, ymax, step, [&](double y) {
        if (std::abs(y) <= step / 4) return;
        p.drawText(QPointF(left, to_canvas(0, y).y() - 3), tick_text(y));
    });
}

void GraphCanvas::draw_area(QPainter& p) const {
    // Cutting the interval to the view spends the fixed number of samples on the visible part, so
    // zooming in refines the shape.
    const double lo = std::max(std::min(_ov._area_a, _ov._area_b), cx - x_half);
    const double hi = std::min(std::max(_ov._area_a, _ov._area_b), cx + x_half);
    if (!(hi > lo)) return;
    QPolygonF upper, lower;
    for (int i = 0; i < AREA_SAMPLES; ++i) {
        const double x = lo + (hi - lo) * i / (AREA_SAMPLES - 1);
        const double fy = ExprParser::eval(*f_tree, x), gy = ExprParser::eval(*g_tree, x);
        // The sample is dropped from both outlines, so upper and lower keep matching points.
        if (!std::isfinite(fy) || !std::isfinite(gy)) continue;
        upper.append(to_canvas(x, fy));
        // The lower outline is built back to front. With x at 0, 1 and 2 the joined polygon runs
        // f(0), f(1), f(2), g(2), g(1), g(0) and closes without crossing over itself at the ends.
        lower.prepend(to_canvas(x, gy));
    }
    if (upper.size() < 2) return;
    // Winding fill covers both lobes where the curves cross inside the interval.
    p.setPen(Qt::NoPen);
    p.setBrush(Colours::AREA);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPolygon(upper + lower, Qt::WindingFill);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void GraphCanvas::draw_integral(QPainter& p) const {
    // The same choice is made in integral_bounds(); the two must agree, or the bound lines would
    // belong to another curve than the shading.
    const Expr& tree = _ov._iarea_g && g_tree ? g_tree : f_tree;
    if (!tree) return;
    const double a = _ov._iarea_a, b = _ov._iarea_b;
    const double lo = std::max(std::min(a, b), cx - x_half), hi = std::min(std::max(a, b), cx + x_half);
    if (!(hi > lo)) return;
    const double hh = half_height(), h = height();
    const double ymin = cy - hh, ymax = cy + hh, pad = hh;
    // The shading rests on y = 0. When that lies far outside the view, the base is held within one
    // canvas height of the edge, between -400 and 800 for a height of 400, so the polygon stays
    // small.
    const double base = std::clamp(to_canvas(0, 0).y(), -h, 2 * h);
    // Values near a pole are cut off half a view height beyond the edge, where the flat top cannot
    // be seen.
    auto clamped = [&](double y) { return std::clamp(y, ymin - pad, ymax + pad); };

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Colours::SHADE);
    QPolygonF run;
    auto fill = [&] {
        if (run.size() >= 2) {
            // Closes the run by dropping from its last point to the base and returning along it to
            // below the first point.
            QPolygonF shape = run;
            shape << QPointF(run.last().x(), base) << QPointF(run.first().x(), base);
            p.drawPolygon(shape);
        }
        run.clear();
    };
    for (int i = 0; i < INTEGRAL_SAMPLES; ++i) {
        const double x = lo + (hi - lo) * i / (INTEGRAL_SAMPLES - 1);
        const double y = ExprParser::eval(*tree, x);
        if (!std::isfinite(y)) {
            // An undefined value ends the current shape, so the shading leaves a gap there instead
            // of bridging it.
            fill();
            continue;
        }
        run.append(to_canvas(x, clamped(y)));
    }
    fill();

    p.setPen(pen_of(Colours::BOUND, 2));
    p.setFont(font_of(font(), 12));
    const double label_y = std::clamp(base + 16, 14.0, std::max(14.0, h - 6));
    for (const BoundLine& line : integral_bounds()) {
        // Evaluated where the line stands, not at the bound itself: for a bound beyond the view
        // the line reaches the curve at the view's edge. An undefined value leaves a line of no
        // length on the base.
        const double y = ExprParser::eval(*tree, world_x(line.sx));
        const double top = std::isfinite(y) ? to_canvas(0, clamped(y)).y() : base;
        p.drawLine(QPointF(line.sx, base), QPointF(line.sx, top));
        // On the page's colour, so the label stays readable over a tick number at the same place.
        const QRectF label = QFontMetricsF(p.font()).boundingRect(line.label).translated(line.sx + 4, label_y);
        p.fillRect(label.adjusted(-1, 0, 1, 0), _colours->background);
        p.drawText(QPointF(line.sx + 4, label_y), line.label);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

std::vector<GraphCanvas::BoundLine> GraphCanvas::integral_bounds() const {
    const Expr& tree = _ov._iarea_g && g_tree ? g_tree : f_tree;
    const double a = _ov._iarea_a, b = _ov._iarea_b;
    const double lo = std::max(std::min(a, b), cx - x_half), hi = std::min(std::max(a, b), cx + x_half);
    // With a = 20, b = 0 and a view from -10 to 10, the first line stands at the right edge and
    // still reads a=20. Nothing is returned when the interval misses the view.
    if (!_ov._iarea_on || !tree || !(hi > lo)) return {};
    // Each line carries its own bound, the first given a and the second b, and stands at the view's
    // edge when its bound lies beyond it.
    return {{to_canvas(std::clamp(a, lo, hi), 0).x(), QStringLiteral("a=") + tick_text(a)},
            {to_canvas(std::clamp(b, lo, hi), 0).x(), QStringLiteral("b=") + tick_text(b)}};
}

void GraphCanvas::draw_solutions(QPainter& p) const {
    const double xmin = cx - x_half, xmax = cx + x_half;
    p.setFont(font_of(font(), 13));
    auto mark = [&](const QPointF& at, const QColor& colour, const QString& label) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at, 6, 6);
        p.setPen(colour);
        p.drawText(at + QPointF(7, -6), label);
    };
    for (double x : _ov._sol_x)
        if (x >= xmin && x <= xmax) mark(to_canvas(x, 0), Colours::ROOT, QStringLiteral("x=") + readout_text(x));
    for (const QPointF& point : _ov._inter)
        if (point.x() >= xmin && point.x() <= xmax)
            mark(to_canvas(point.x(), point.y()), Colours::INTERSECTION,
                 QStringLiteral("(") + readout_text(point.x()) + QStringLiteral(" ، ") + readout_text(point.y()) +
                     QStringLiteral(")"));
}

void GraphCanvas::draw_asymptotes(QPainter& p) const {
    const double w = width(), h = height(), hh = half_height();
    const double xmin = cx - x_half, xmax = cx + x_half, ymin = cy - hh, ymax = cy + hh;
    p.setFont(font_of(font(), 13));
    for (double x : _ov._asym_v) {
        if (!(x >= xmin && x <= xmax)) continue;
        const double sx = to_canvas(x, 0).x();
        p.setPen(pen_of(Colours::ASYM_V, 2, true));
        p.drawLine(QPointF(sx, 0), QPointF(sx, h));
        // Text takes its colour from the pen, so the dashed pen is replaced before the label is
        // drawn.
        p.setPen(Colours::ASYM_V);
        p.drawText(QPointF(sx + 4, 18), QStringLiteral("x=") + tick_text(x));
    }
    for (double y : _ov._asym_h) {
        if (!(y >= ymin && y <= ymax)) continue;
        const double sy = to_canvas(0, y).y();
        p.setPen(pen_of(Colours::ASYM_H, 2, true));
        p.drawLine(QPointF(0, sy), QPointF(w, sy));
        p.setPen(Colours::ASYM_H);
        p.drawText(QPointF(w - 82, sy - 4), QStringLiteral("y=") + tick_text(y));
    }
    for (const std::vector<double>& pair : _ov._asym_o) {
        if (pair.size() < 2) continue;
        const double m = pair[0], q = pair[1];
        p.setPen(pen_of(Colours::ASYM_O, 2, true));
        // Two points at the view's sides fix the straight line; what runs above or below the
        // canvas is cut by the painter's clip.
        p.drawLine(to_canvas(xmin, m * xmin + q), to_canvas(xmax, m * xmax + q));
        p.setPen(Colours::ASYM_O);
        // The sign is written separately from the size of the intercept, so m = 2 and q = -3 read
        // y=2x−3 and not y=2x+-3.
        p.drawText(QPointF(w - 132, 32), QStringLiteral("y=") + tick_text(m) + QStringLiteral("x") +
                                             (q >= 0 ? QStringLiteral("+") : QStringLiteral("−")) + tick_text(std::abs(q)));
    }
}

void GraphCanvas::draw_trace(QPainter& p) const {
    const double h = height();
    // Stored in world units, so the trace keeps its x while the view is panned or zoomed.
    const double x = _trace_x;
    const double sx = to_canvas(x, 0).x();
    p.setPen(pen_of(Colours::AMBER, 1, true));
    p.drawLine(QPointF(sx, 0), QPointF(sx, h));

    if (f_tree) {
        const double y = ExprParser::eval(*f_tree, x);
        // Where f is undefined, no dot or horizontal line is drawn, and the readout says so
        // instead.
        if (std::isfinite(y)) {
            const double sy = to_canvas(x, y).y();
            QColor faint = Colours::F;
            faint.setAlphaF(0.45f);
            p.setPen(pen_of(faint, 1, true));
            p.drawLine(QPointF(0, sy), QPointF(width(), sy));
            p.setPen(Qt::NoPen);
            p.setBrush(Colours::F);
            p.drawEllipse(QPointF(sx, sy), 6, 6);
        }
    }
    if (g_tree) {
        const double y = ExprParser::eval(*g_tree, x);
        if (std::isfinite(y)) {
            p.setPen(Qt::NoPen);
            p.setBrush(Colours::G);
            p.drawEllipse(to_canvas(x, y), 6, 6);
        }
    }
    const QStringList lines = readout_lines();
    const QFont text_font = font_of(font(), 14);
    const QFontMetricsF metrics(text_font);
    // At least 90 wide, otherwise the widest line plus 10 units of margin on either side. Three
    // lines make a box 19 · 3 + 12 = 69 high.
    double box_w = 90;
    for (const QString& line : lines) box_w = std::max(box_w, metrics.horizontalAdvance(line) + 20);
    const QRectF box(8, 8, box_w, 19.0 * lines.size() + 12);
    // Picked at every drawing, so the box follows the mode even on a canvas kept across a switch.
    p.setBrush(pick(QColor::fromRgbF(0.058f, 0.074f, 0.156f, 0.82f), QColor::fromRgbF(1.0f, 0.996f, 0.976f, 0.92f)));
    p.setPen(pen_of(Colours::AMBER, 1.5));
    p.drawRect(box);
    p.setFont(text_font);
    p.setPen(_colours->readout_text);
    for (int i = 0; i < lines.size(); ++i) p.drawText(QPointF(18, 27 + 19.0 * i), lines[i]);
}

QStringList GraphCanvas::readout_lines() const {
    const double x = _trace_x;
    QStringList lines{QStringLiteral("x = ") + readout_text(x)};
    if (f_tree) {
        const double y = ExprParser::eval(*f_tree, x);
        if (std::isfinite(y)) {
            lines << QStringLiteral("f(x) = ") + readout_text(y);
            // The central difference, with a step that follows the zoom.
            const double step = std::max(0.0001, 0.0008 * x_half);
            const double ahead = ExprParser::eval(*f_tree, x + step), behind = ExprParser::eval(*f_tree, x - step);
            const double slope = (ahead - behind) / (2 * step);
            // The slope is left out when one side is undefined, as for a square root at 0, while
            // the value itself is still shown.
            if (std::isfinite(ahead) && std::isfinite(behind) && std::isfinite(slope))
                lines << QStringLiteral("f '(x) = ") + readout_text(slope);
        } else {
            lines << QStringLiteral("f(x) غير معرّفة");
        }
    }
    if (g_tree) {
        const double y = ExprParser::eval(*g_tree, x);
        if (std::isfinite(y)) lines << QStringLiteral("g(x) = ") + readout_text(y);
    }
    return lines;
}

QString GraphCanvas::tick_text(double v) {
    // Hides the rounding left by k · step, so 2.0004 reads 2 while 0.25 keeps two decimals. Going
    // through an integer also turns a tiny negative value into 0 rather than -0.
    const double whole = std::round(v);
    if (std::abs(v - whole) < 0.001) return QString::number(qint64(whole));
    return QString::number(v, 'f', 2);
}

QString GraphCanvas::readout_text(double v) {
    const double size = std::abs(v);
    // Below 1e-9 counts as zero. Then 2.5 reads 2.500, while 123456 reads 1.235e+05 and 0.0005
    // reads 5.000e-04.
    if (size < 1e-9) return QStringLiteral("0");
    if (size >= 100000 || size < 0.001) return QString::asprintf("%.3e", v);
    return QString::asprintf("%.3f", v);
}

// --- size --------------------------------------------------------------------------------------

void GraphCanvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (_fit_pending && width() > 0 && height() > 0) fit_view(_fit_min, _fit_max, _fit_zero);
    update();
}

void GraphCanvas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Looked up when shown, as the canvas may be created before it is placed in its page. The
    // result is kept until the parent changes.
    if (!_scroll) _scroll = find_scroll_area();
}

// --- gestures ----------------------------------------------------------------------------------

void GraphCanvas::pan_by(const QPointF& delta) {
    if (width() <= 0 || height() <= 0) return;
    // The plot follows the pointer, so the centre moves the other way. With x_half 10 on an 800 ×
    // 400 canvas, dragging 40 to the right lowers cx by 1, and dragging 100 down raises cy by 2.5.
    cx -= delta.x() * 2 * x_half / width();
    cy += delta.y() * 2 * half_height() / height();
    update();
}

// A touch can also arrive as mouse events made from it. Ignoring the mouse for a while after a
// finger lands or lifts keeps one tap from being handled twice.
bool GraphCanvas::mouse_ignored() const { return Clock::instance().monotonic_ms() < _mouse_ignored_until; }

void GraphCanvas::ignore_mouse_for_a_while() {
    _mouse_ignored_until = Clock::instance().monotonic_ms() + MOUSE_AFTER_TOUCH_MS;
}

// The result tells touch_event() whether the finger belongs to the plot. Two fingers are the
// limit, and a refused one is not stored, so its later moves are refused as well.
bool GraphCanvas::finger_down(int index, const QPointF& pos) {
    ignore_mouse_for_a_while();
    if (_fingers.size() >= 2) return false;
    // A second finger is the page's when this plot does not pinch.
    if (!pinch_zoom_enabled && !_fingers.empty()) return false;
    if (_fingers.empty()) {
        lock_scroll();
        _touch_travel = 0.0;
        _ever_pinched = false;
    }
    _fingers[index] = pos;
    if (_fingers.size() == 2) {
        // _pinch ends when one of the two fingers lifts, but _ever_pinched lasts until a new first
        // finger lands, so lifting the last finger of a pinch is not mistaken for a tap.
        _pinch = _ever_pinched = true;
        _mouse_drag = _trace_drag = false;
        const QPointF a = _fingers.begin()->second, b = std::next(_fingers.begin())->second;
        _pinch_dist = std::hypot(a.x() - b.x(), a.y() - b.y());
        _pinch_centre = (a + b) / 2.0;
    }
    update();
    return true;
}

bool GraphCanvas::finger_move(int index, const QPointF& pos) {
    auto it = _fingers.find(index);
    if (it == _fingers.end()) return false;
    const QPointF delta = pos - it->second;
    it->second = pos;
    // Sums the whole path and not the distance from the start, so a drag that returns to where it
    // began is no tap.
    _touch_travel += std::hypot(delta.x(), delta.y());
    if (_pinch && _fingers.size() == 2) {
        const QPointF a = _fingers.begin()->second, b = std::next(_fingers.begin())->second;
        const double dist = std::hypot(a.x() - b.x(), a.y() - b.y());
        const QPointF centre = (a + b) / 2.0;
        // Fingers almost on top of each other would give an extreme factor or a division by zero.
        // The distance and centre are still updated below, so the next move starts from fresh
        // values.
        if (_pinch_dist > 1.0 && dist > 1.0) {
            // Old over new: fingers spreading from 100 to 200 give 0.5, which halves the visible
            // width.
            zoom_at(centre, _pinch_dist / dist);
            pan_by(centre - _pinch_centre);
        }
        _pinch_dist = dist;
        _pinch_centre = centre;
    } else if (_fingers.size() == 1) {
        // Decided at every move: a pan that reaches the trace line becomes a trace drag.
        // Near the line before or after the move: a quick first move still grabs the trace.
        const double line = to_canvas(_trace_x, 0).x();
        const double near = std::min(std::abs(pos.x() - line), std::abs(pos.x() - delta.x() - line));
        if (_trace_drag || (_trace_on && near <= TRACE_GRAB)) {
            // Once grabbed, the trace stays with the finger however far it moves from the line,
            // until the finger lifts or a pinch begins.
            _trace_drag = true;
            _trace_x = world_x(pos.x());
        } else {
            pan_by(delta);
        }
    }
    update();
    return true;
}

bool GraphCanvas::finger_up(int index, const QPointF& pos) {
    auto it = _fingers.find(index);
    if (it == _fingers.end()) return false;
    ignore_mouse_for_a_while();
    _fingers.erase(it);
    // The finger that remains goes on as a pan. Its last position is already stored, so the plot
    // does not jump.
    if (_fingers.size() < 2) _pinch = false;
    if (!rect().contains(pos.toPoint())) {
        // Lifted outside: forgotten, and the gesture ends without a trace once none is left.
        if (_fingers.empty()) cancel_gesture();
        return true;
    }
    if (_fingers.empty()) {
        unlock_scroll();
        _trace_drag = false;
        // A short touch without a pinch is a tap and places the trace at that spot, switching it
        // on if needed.
        if (!_ever_pinched && _touch_travel < TAP_TRAVEL) {
            _trace_on = true;
            _trace_x = world_x(pos.x());
        }
    }
    update();
    return true;
}

bool GraphCanvas::touch_event(QEvent* e) {
    if (e->type() == QEvent::TouchCancel) {
        cancel_gesture();
        return true;
    }
    auto* touch = static_cast<QTouchEvent*>(e);
    bool taken = false;
    for (const QEventPoint& point : touch->points()) {
        const QPointF at = mapFromGlobal(point.globalPosition());
        switch (point.state()) {
        // The handler stands before the || on purpose: with taken first, a point already accepted
        // would short-circuit the call and this finger would be missed.
        case QEventPoint::Pressed: taken = finger_down(point.id(), at) || taken; break;
        case QEventPoint::Updated: taken = finger_move(point.id(), at) || taken; break;
        case QEventPoint::Released: taken = finger_up(point.id(), at) || taken; break;
        // A finger resting still counts as taken if it is one of ours, so the event stays with the
        // plot.
        default: taken = taken || _fingers.count(point.id()) > 0; break;
        }
    }
    // An event with no finger of ours is left unaccepted, so Qt can offer the touch to the widgets
    // behind.
    e->setAccepted(taken);
    return taken;
}

void GraphCanvas::cancel_gesture() {
    // Can be called with no gesture running; the scroll area is then left alone. The trace and the
    // view reached so far are kept.
    _fingers.clear();
    _pinch = _mouse_drag = _trace_drag = false;
    unlock_scroll();
    update();
}

bool GraphCanvas::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return touch_event(e);
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(e);
        e->accept();
        // A touch pinch already controls the view, so a trackpad gesture is swallowed rather than
        // applied on top.
        if (_pinch) return true;
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the relative change: 0.1 means 1.1 times larger, passed to zoom_at() as
            // 1 / 1.1 because that scales the visible width. A value of -1 or below has no usable
            // inverse and is ignored.
            const double factor = 1.0 + gesture->value();
            if (factor > 0) zoom_at(gesture->position(), 1.0 / factor);
        } else if (gesture->gestureType() == Qt::PanNativeGesture && width() > 0 && height() > 0) {
            // The signs are the reverse of pan_by(): here the delta moves the view and not the
            // plot.
            cx += gesture->delta().x() * 2 * x_half / width();
            cy -= gesture->delta().y() * 2 * half_height() / height();
            update();
        }
        return true;
    }
    case QEvent::ParentAboutToChange:
        // Leaving the tree: the page scrolls again.
        cancel_gesture();
        // Dropped after the cancel, which still needs the old area to restore its bars. The new
        // one is searched for at the next show or touch.
        _scroll = nullptr;
        return QWidget::event(e);
    default: return QWidget::event(e);
    }
}

void GraphCanvas::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton || mouse_ignored() || _pinch) return;
    const double trace_sx = to_canvas(_trace_x, 0).x();
    // A press near the trace line grabs it and any other press pans, so just one of the two flags
    // is set.
    _trace_drag = _trace_on && std::abs(e->position().x() - trace_sx) <= TRACE_GRAB;
    _mouse_drag = !_trace_drag;
    _mouse_travel = 0.0;
    _mouse_last = e->position();
    update();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (mouse_ignored() || _pinch) return;
    // The flag is shared with touch, so the finger test keeps mouse events from moving a trace
    // that a finger is holding.
    if (_trace_drag && _fingers.empty()) {
        _trace_x = world_x(e->position().x());
        update();
    } else if (_mouse_drag) {
        const QPointF delta = e->position() - _mouse_last;
        _mouse_last = e->position();
        _mouse_travel += std::hypot(delta.x(), delta.y());
        pan_by(delta);
    }
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton || mouse_ignored() || _pinch) return;
    // A release whose press was ignored, or whose gesture was cancelled meanwhile, has nothing to
    // finish.
    if (!_mouse_drag && !_trace_drag) return;
    // Letting go outside ends the drag without placing a trace.
    if (!rect().contains(e->position().toPoint())) {
        cancel_gesture();
        return;
    }
    if (_trace_drag) {
        _trace_drag = false;
    } else {
        _mouse_drag = false;
        // Barely any movement makes it a click, which puts the trace under the pointer.
        if (_mouse_travel < CLICK_TRAVEL) {
            _trace_on = true;
            _trace_x = world_x(e->position().x());
        }
    }
    update();
}

// Qt sends this in place of the second press, so without forwarding it a quick second press could
// not start a drag.
void GraphCanvas::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void GraphCanvas::wheelEvent(QWheelEvent* e) {
    // Taken even when ignored: the page behind must not scroll under the plot.
    e->accept();
    if (mouse_ignored() || _pinch) return;
    // The sign alone counts: each event zooms by one fixed step, and a purely sideways one does
    // nothing.
    const int delta = e->angleDelta().y();
    if (delta > 0) zoom_at(e->position(), 0.9);
    else if (delta < 0) zoom_at(e->position(), 1.1);
}

// --- the enclosing scroll area -----------------------------------------------------------------

QAbstractScrollArea* GraphCanvas::find_scroll_area() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
    return nullptr;
}

void GraphCanvas::lock_scroll() {
    // A second lock would save the already disabled bars as their normal state, and unlocking
    // would then leave the page stuck.
    if (_locked) return;
    if (!_scroll) _scroll = find_scroll_area();
    if (!_scroll) return;
    _locked = true;
    // A disabled bar takes no wheel and the app's wheel scrolling skips it; the finger scroller is
    // let go of the viewport meanwhile, so a drag on the plot does not also move the page.
    _saved_vertical = _scroll->verticalScrollBar()->isEnabled();
    _saved_horizontal = _scroll->horizontalScrollBar()->isEnabled();
    _scroll->verticalScrollBar()->setEnabled(false);
    _scroll->horizontalScrollBar()->setEnabled(false);
    QWidget* viewport = _scroll->viewport();
    // Remembered so that unlock_scroll() does not give finger scrolling to a page that had none.
    _saved_scroller = QScroller::grabbedGesture(viewport) != Qt::GestureType(0);
    if (_saved_scroller) {
        // Stops a page that is still gliding, so it does not keep moving under the finger.
        if (QScroller::hasScroller(viewport)) QScroller::scroller(viewport)->stop();
        QScroller::ungrabGesture(viewport);
    }
}

void GraphCanvas::unlock_scroll() {
    if (!_locked) return;
    // Cleared before the area is checked, so the canvas can lock again even when there is no area
    // left to restore.
    _locked = false;
    if (!_scroll) return;
    _scroll->verticalScrollBar()->setEnabled(_saved_vertical);
    _scroll->horizontalScrollBar()->setEnabled(_saved_horizontal);
    if (_saved_scroller) QScroller::grabGesture(_scroll->viewport(), QScroller::TouchGesture);
}
