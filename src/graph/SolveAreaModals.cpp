// The solve and area modals of the calculator, and what the study modals share with them: the
// page zoom's buttons, the text-size pass and the bound reader.
#include "graph/GraphCalculatorGame.h"

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphUi.h"
#include "graph/PinchPanZoom.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/SoundCues.h"

#include <QFrame>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace {

// Name of the dynamic property in which the text-size pass keeps the size a widget had when first
// met. Later passes start from that stored number and not from the current font, so running the
// pass again cannot pile one change on another.
const char* BASE_SIZE = "_base_font_size";

// Bold tags go outside the colour tags, so the pair closes in the reverse order of its opening.
// The result is markup for set_tags, not plain text.
QString line(const QString& colour, const QString& text, bool bold = false) {
    const QString coloured = QStringLiteral("[color=") + colour + QStringLiteral("]") + text + QStringLiteral("[/color]");
    return bold ? QStringLiteral("[b]") + coloured + QStringLiteral("[/b]") : coloured;
}

// The order matters: the signed integral is that of f minus g, negative where g lies above. The
// roots of the same tree are the abscissas where the curves meet.
Expr difference(const Expr& f, const Expr& g) { return ExprNode::bin(ExprNode::Op::Sub, f, g); }

}  // namespace

// --- solve -----------------------------------------------------------------------------------

bool GraphCalculatorGame::_vanishes(const Expr& tree, const Expr& ref, double a, double b) {
    // Points spread by the golden ratio: no periodic function that is not 0 vanishes at all of them.
    constexpr int POINTS = 401;
    constexpr double GOLDEN = 0.6180339887498949;
    int defined = 0;
    for (int k = 1; k <= POINTS; ++k) {
        // The fractional part of k times an irrational number jumps about the interval without
        // repeating a point. From 0 to 10 the first samples are 6.18, 2.36 and 8.54, so no regular
        // spacing can fall in step with the zeros of a sine.
        const double x = a + (b - a) * std::fmod(k * GOLDEN, 1.0);
        const double v = ExprParser::eval(tree, x);
        if (!std::isfinite(v)) continue;
        // With a reference the tolerance grows with its size, since subtracting two large
        // near-equal values leaves a rounding residue. Where ref is 1,000,000 a difference up to
        // about 1e-6 still counts as 0; with no ref, or where ref is not finite, the limit is
        // 1e-12.
        const double size = ref ? std::fabs(ExprParser::eval(ref, x)) : 0.0;
        if (std::fabs(v) > 1e-12 * (1.0 + (std::isfinite(size) ? size : 0.0))) return false;
        ++defined;
    }
    // Samples where the tree is undefined were skipped, so a tree with no finite sample at all
    // would pass every test. It must not be reported as the zero function.
    return defined > 0;
}

// Needs a non-null f; a null g gives a solution about f alone, with with_g left false. Each zero
// test runs before the matching root scan, and a function found to be 0 keeps an empty root list
// with its flag set. Likewise curves found identical return with same set and no points, so
// readers must look at the flags before taking an empty list to mean "none".
GraphCalculatorGame::Solution GraphCalculatorGame::_solve(const Expr& f, const Expr& g) {
    Solution s;
    // A function that is 0 everywhere would list every sample of the scan as a root.
    s.f_zero = _vanishes(f, nullptr, SOLVE_FROM, SOLVE_TO);
    if (!s.f_zero) s.f_roots = GraphAnalysis::find_roots(f, SOLVE_FROM, SOLVE_TO);
    if (!g) return s;
    s.with_g = true;
    s.g_zero = _vanishes(g, nullptr, SOLVE_FROM, SOLVE_TO);
    if (!s.g_zero) s.g_roots = GraphAnalysis::find_roots(g, SOLVE_FROM, SOLVE_TO);
    const Expr d = difference(f, g);
    // f serves as the reference, so two ways of writing one function are still matched when
    // rounding makes their values differ slightly.
    s.same = _vanishes(d, f, SOLVE_FROM, SOLVE_TO);
    if (s.same) return s;
    for (const double x : GraphAnalysis::find_roots(d, SOLVE_FROM, SOLVE_TO)) {
        // At a root of the difference f and g agree, so the height is read from f alone. A root
        // where f has no finite value gives no point.
        const double y = ExprParser::eval(f, x);
        if (std::isfinite(y)) s.points.emplace_back(x, y);
    }
    return s;
}

QString GraphCalculatorGame::_solve_text(const Solution& s) {
    const QString muted = QStringLiteral("#9aa0c0");
    QStringList lines{line(QStringLiteral("#2E7D5B"), QStringLiteral("جذور f(x)=0:"), true)};
    // Shared by the f and g sections. The zero flag is tested before the empty list, because
    // _solve leaves the list empty in both cases and only the flag tells "every number" from
    // "none". The loop then adds nothing after either message.
    auto roots = [&](const std::vector<double>& xs, bool zero, const QString& none) {
        if (zero) lines << line(muted, QStringLiteral("الدالة معدومة على كامل مجال تعريفها: كل عدد منه جذر."));
        else if (xs.empty()) lines << line(muted, none);
        for (const double x : xs) lines << QStringLiteral("• ") + GraphUi::ltr_run(QStringLiteral("x = ") + GraphAnalysis::fmt2(x));
    };
    roots(s.f_roots, s.f_zero, QStringLiteral("لا توجد جذور حقيقية في ") + GraphUi::ltr_run(QStringLiteral("[−50 ؛ 50]")) + QStringLiteral("."));
    if (s.with_g) {
        lines << QString() << line(QStringLiteral("#2D5DA1"), QStringLiteral("جذور g(x)=0:"), true);
        roots(s.g_roots, s.g_zero, QStringLiteral("لا توجد جذور."));
        lines << QString() << line(QStringLiteral("#8A5A12"), QStringLiteral("نقاط التقاطع f=g:"), true);
        if (s.same) lines << line(muted, QStringLiteral("المنحنيان متطابقان: كل نقطة منهما نقطة تقاطع."));
        else if (s.points.empty()) lines << line(muted, QStringLiteral("لا توجد نقاط تقاطع ظاهرة."));
        for (const QPointF& p : s.points)
            lines << QStringLiteral("• ") + GraphUi::ltr_run(QStringLiteral("(") + GraphUi::ltr_run(GraphAnalysis::fmt2(p.x())) + QStringLiteral(" ، ") +
                                                GraphUi::ltr_run(GraphAnalysis::fmt2(p.y())) + QStringLiteral(")"));
    } else {
        lines << QString() << line(muted, QStringLiteral("أدخِل g(x) لعرض نقاط التقاطع بين المنحنيين."));
    }
    return lines.join(QLatin1Char('\n'));
}

void GraphCalculatorGame::_open_solve() {
    SoundCues::play_sfx(QStringLiteral("click"));
    // Three outcomes: failed stops here without another message, a null tree that did not fail
    // means there is nothing to solve and asks for f, and a tree goes on.
    const Parsed f = _parse(_f_input->text(), QStringLiteral("f"));
    if (f.failed) return;
    if (!f.tree) {
        _set_status(QStringLiteral("⚠ أدخِل الدالة f(x) أولاً"), C_ERR);
        return;
    }
    // A g that does not read leaves its message and is left out.
    const Parsed g = _g_input->text().trimmed().isEmpty() ? Parsed{} : _parse(_g_input->text(), QStringLiteral("g"));
    const Solution s = _solve(f.tree, g.tree);
    // Only the roots of f and the intersections are marked on the plot; the roots of g appear in
    // the text alone. As with each canvas change here, _sync_fs_canvas must follow.
    _canvas->set_solutions(s.f_roots, s.points, true);
    _sync_fs_canvas();

    std::function<void()> close;
    const Modal modal = _open_modal(SOLVE_LAYER, &GraphCalculatorGame::_solve_layer, QStringLiteral("GraphSolveModal"), &GraphCalculatorGame::_close_solve, &close);
    // The button's handler runs long after this method has returned, so it holds a guarded pointer
    // and does nothing once the game is gone.
    QPointer<GraphCalculatorGame> self(this);
    _modal_header(modal.box, QStringLiteral("حلّ f(x)=0 ونقاط التقاطع"), close);
    _solve_out = _make_rich(modal.box);
    _solve_out->setObjectName(QStringLiteral("SolveText"));
    _solve_out->setFont(PageKit::font(21));
    set_tags(_solve_out, _solve_text(s));
    _add_separator(modal.box);
    QLabel* note = PageKit::label(QStringLiteral("✓ عُلّمت الحلول والتقاطعات على المنحنى. أغلِق النافذة لرؤيتها."), 18, false,
                                  _tint(C_INFO));
    note->setWordWrap(true);
    modal.box->layout()->addWidget(note);
    _full_width(_add_btn(modal.box, QStringLiteral("🚫 إخفاء العلامات من المنحنى"), [self] {
        if (!self) return;
        self->_canvas->set_solutions({}, {}, false);
        self->_sync_fs_canvas();
    }))->setObjectName(QStringLiteral("SolveHideMarks"));
    _end_column(modal.box);
}

void GraphCalculatorGame::_close_solve() {
    SoundCues::play_sfx(QStringLiteral("click"));
    // The marks stay on the plot.
    GraphUi::free_layer(_solve_layer);
    // The label belongs to the layer just freed, so the pointer is dropped with it.
    _solve_out = nullptr;
}

// --- area between the curves -----------------------------------------------------------------

double GraphCalculatorGame::_numeric_abs_integral(const Expr& f, const Expr& g, double a, double b, int steps) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // The width is tested as well as the ends: from -1e308 to 1e308 both bounds are finite but b -
    // a overflows to infinity. NaN is the answer for every refusal, and _area_between shows it as
    // undefined.
    if (!f || !g || steps < 1 || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a)) return NaN;
    const Expr d = difference(f, g);
    std::vector<double> ys(size_t(steps) + 1);
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i) {
        // The last sample takes b itself, since the rounded formula could land just past it,
        // outside the domain of a function that ends there.
        const double x = i == steps ? b : a + (b - a) * i / steps;
        const double y = ExprParser::eval(d, x);
        if (!std::isfinite(y)) return NaN;
        // The signed value is kept for the pole test, while the sum takes its absolute value.
        ys[size_t(i)] = y;
        // Trapezoid rule: the two end samples weigh half. For f = x and g = 0 from -2 to 2 in 4
        // steps, the absolute values 2, 1, 0, 1, 2 add up to 1 + 1 + 0 + 1 + 1 = 4, and the area
        // is 4 · 4 / 4 = 4, where the signed integral is 0.
        sum += (i == 0 || i == steps ? 0.5 : 1.0) * std::fabs(y);
    }
    // A pole between samples leaves every sample finite, yet the area is infinite.
    if (GraphAnalysis::crosses_pole(d, a, b, steps, ys)) return NaN;
    return sum * (b - a) / steps;
}

// Doubles the step count until two successive sums agree, the cap is reached or a sum is not
// finite. The count is changed in the caller's variable and ends as the one behind the returned
// value. Starting at 1,000 with a cap of 8,000, the sums tried are at most those of 1,000, 2,000,
// 4,000 and 8,000 steps.
double GraphCalculatorGame::_settled(const std::function<double(int)>& sum, int& steps, int max_steps) {
    double value = sum(steps);
    while (std::isfinite(value) && steps < max_steps) {
        const double finer = sum(2 * steps);
        steps *= 2;
        // Within a tenth of the last decimal shown: a trapezoid sum's own error is then a third of it.
        const bool same = std::isfinite(finer) && std::fabs(finer - value) < 0.0001 + 1e-9 * std::fabs(finer);
        // The finer sum is taken even when it is not finite: a pole that shows only at the finer
        // spacing must overrule the finite value found before it.
        value = finer;
        if (same) break;
    }
    return value;
}

GraphCalculatorGame::AreaResult GraphCalculatorGame::_area_between(const Expr& f, const Expr& g, double a, double b) {
    AreaResult r;
    r.a = a;
    // An empty or reversed interval becomes one unit wide: a = 3 and b = 1 give 3 to 4. The bounds
    // actually used are returned in r, and the text and the shading both take them from there.
    r.b = b <= a ? a + 1.0 : b;
    const Expr d = difference(f, g);
    // Both settled to the digits shown: beside a pole 1/x from 0.001 to 1 reads 6.921 by 1,000
    // Simpson steps and 6.95 by 2,000 trapezoids, for 6.908.
    int simpson = SIMPSON_STEPS, trapezoids = ABS_STEPS;
    r.signed_value = _settled([&](int n) { return GraphAnalysis::numeric_integral(d, r.a, r.b, n); }, simpson);
    r.geometric = _settled([&](int n) { return _numeric_abs_integral(f, g, r.a, r.b, n); }, trapezoids, MAX_TRAPEZOIDS);
    // Stays NaN unless a primitive is found, and is printed only when r.primitive is set.
    double rise = std::numeric_limits<double>::quiet_NaN();
    if (std::isfinite(r.signed_value)) {
        // A primitive is optional: integrate may give none, and then the text keeps to the numeric
        // values.
        if (const Expr h = ExprParser::integrate(ExprParser::simplify(d))) {
            const Expr shown_h = ExprParser::simplify(h);
            // Evaluates the simplified form, the very one displayed, so the check below covers it
            // too. The primitive is kept only if its rise agrees with the numeric integral, which
            // rejects one that jumps inside the interval. For an integral of 2 the allowance is
            // 0.01 + 0.02 = 0.03.
            rise = ExprParser::eval(shown_h, r.b) - ExprParser::eval(shown_h, r.a);
            if (std::isfinite(rise) && std::fabs(rise - r.signed_value) <= 0.01 + 0.01 * std::fabs(r.signed_value))
                r.primitive = shown_h;
        }
    }
    const QString fa = GraphAnalysis::fmt(r.a), fb = GraphAnalysis::fmt(r.b);
    // The two results are judged separately, each replaced by the undefined text when it is not
    // finite.
    const QString value = std::isfinite(r.signed_value) ? GraphAnalysis::fmt2(r.signed_value) : UNDEFINED;
    const QString area = std::isfinite(r.geometric) ? GraphAnalysis::fmt2(r.geometric) : UNDEFINED;
    QStringList lines;
    lines << line(QStringLiteral("#8A5A12"),
                  QStringLiteral("∫ (من ") + GraphUi::ltr_run(fa) + QStringLiteral(" إلى ") + GraphUi::ltr_run(fb) + QStringLiteral(") ") +
                      GraphUi::ltr_run(QStringLiteral("(f−g) dx = ") + value),
                  true);
    lines << line(QStringLiteral("#9aa0c0"), QStringLiteral("(قيمة جبرية بإشارة — قد تكون سالبة إذا كان g فوق f.)"));
    if (r.primitive) {
        lines << line(QStringLiteral("#2E7D5B"),
                      QStringLiteral("الدالة الأصلية: ") +
                          GraphUi::ltr_run(QStringLiteral("H(x) = ") + ExprParser::expr_to_display(r.primitive) + QStringLiteral(" + C")));
        lines << line(QStringLiteral("#2E7D5B"), GraphUi::ltr_run(QStringLiteral("⇒ H(") + fb + QStringLiteral(") − H(") + fa + QStringLiteral(") = ") +
                                                     GraphAnalysis::fmt_exact(rise)));
    }
    lines << QString();
    lines << line(QStringLiteral("#2D5DA1"),
                  QStringLiteral("المساحة الهندسية بين المنحنيين = ") + GraphUi::ltr_run(QStringLiteral("∫|f−g| = ") + area) +
                      QStringLiteral(" وحدة²"),
                  true);
    r.text = lines.join(QLatin1Char('\n'));
    return r;
}

void GraphCalculatorGame::_open_area_between() {
    SoundCues::play_sfx(QStringLiteral("click"));
    const Parsed f = _parse(_f_input->text(), QStringLiteral("f"));
    const Parsed g = _parse(_g_input->text(), QStringLiteral("g"));
    if (f.failed || g.failed) return;
    if (!f.tree || !g.tree) {
        _set_status(QStringLiteral("⚠ أدخِل الدالتين f(x) و g(x) لحساب المساحة بينهما"), C_ERR);
        return;
    }
    std::function<void()> close;
    const Modal modal = _open_modal(AREA_LAYER, &GraphCalculatorGame::_area_layer, QStringLiteral("GraphAreaModal"), &GraphCalculatorGame::_close_area, &close);
    QPointer<GraphCalculatorGame> self(this);
    _modal_header(modal.box, QStringLiteral("المساحة بين f و g"), close);
    // One closure serves the update button and the Return key in both fields.
    auto refresh = [self] {
        if (self) self->_refresh_area();
    };
    const auto fields = _bounds_rows(modal.box, QStringLiteral("من a ="), QStringLiteral("-2"), QStringLiteral("إلى b ="),
                                     QStringLiteral("2"), QStringLiteral("تحديث"), refresh);
    _area_a = fields.first;
    _area_b = fields.second;
    _area_out = _make_rich(modal.box);
    _area_out->setObjectName(QStringLiteral("AreaText"));
    _area_out->setFont(PageKit::font(20));
    QLabel* note = PageKit::label(QStringLiteral("✓ تُظلّل المنطقة بين المنحنيين على الرسم. أغلِق النافذة لرؤيتها."), 18, false,
                                  _tint(C_INFO));
    note->setWordWrap(true);
    modal.box->layout()->addWidget(note);
    _end_column(modal.box);
    // Comes last: _refresh_area needs the output label and reads the two fields. It fills the
    // modal at once with the starting bounds.
    _refresh_area();
}

void GraphCalculatorGame::_refresh_area() {
    // Without an open modal there is no label to fill, and the plot is left as it is.
    if (!_area_out) return;
    // Fresh parses, silent: the status line keeps what it shows.
    ExprParser f_parser, g_parser;
    const Expr f = _f_input->text().trimmed().isEmpty() ? nullptr : f_parser.parse(_f_input->text());
    const Expr g = _g_input->text().trimmed().isEmpty() ? nullptr : g_parser.parse(_g_input->text());
    // An empty or unreadable function changes the text only; any shading already on the plot
    // stays.
    if (!f || !g) {
        set_tags(_area_out, line(QStringLiteral("#B0281E"), QStringLiteral("تعذّر تحليل الدالتين.")));
        return;
    }
    // The fallbacks are the numbers the fields open with, -2 and 2.
    const AreaResult r = _area_between(f, g, _read_float(_area_a, -2.0), _read_float(_area_b, 2.0));
    set_tags(_area_out, r.text);
    // Shades between the bounds of the result and not those typed, so the plot matches the text
    // when the interval was adjusted.
    _canvas->set_area(r.a, r.b, true);
    _sync_fs_canvas();
}

void GraphCalculatorGame::_close_area() {
    SoundCues::play_sfx(QStringLiteral("click"));
    // The shading stays on the plot, as the note says, until the next area replaces it.
    GraphUi::free_layer(_area_layer);
    // _refresh_area takes this null as the sign that the modal is closed.
    _area_out = nullptr;
}

// --- shared pieces ---------------------------------------------------------------------------

std::pair<QLineEdit*, QLineEdit*> GraphCalculatorGame::_bounds_rows(QWidget* box, const QString& a_caption, const QString& a_text,
                                                                   const QString& b_caption, const QString& b_text,
                                                                   const QString& action, std::function<void()> refresh) {
    // Caption and field on a line each, the button under them: it fits the narrowest phone.
    auto* grid_holder = new QWidget;
    grid_holder->setObjectName(QStringLiteral("BoundsRows"));
    auto* grid = new QGridLayout(grid_holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    auto field = [&](int row, const QString& caption, const QString& text) {
        QLabel* label = PageKit::label(caption, 18, false, _tint(C_INFO));
        grid->addWidget(label, row, 0);
        auto* input = new QLineEdit(text);
        input->setObjectName(row == 0 ? QStringLiteral("BoundA") : QStringLiteral("BoundB"));
        // Keeps a typed expression, with its leading minus, reading left to right inside the
        // right-to-left page.
        input->setLayoutDirection(Qt::LeftToRight);
        input->setFont(PageKit::font(18));
        input->setMinimumWidth(80);
        input->setMinimumHeight(44);
        input->installEventFilter(this);
        // The closure is copied into the connection, because the parameter is gone once this
        // method returns.
        connect(input, &QLineEdit::returnPressed, this, [refresh] { refresh(); });
        grid->addWidget(input, row, 1);
        return input;
    };
    QLineEdit* a = field(0, a_caption, a_text);
    QLineEdit* b = field(1, b_caption, b_text);
    grid->setColumnStretch(1, 1);
    box->layout()->addWidget(grid_holder);
    _full_width(_add_btn(box, action, refresh))->setObjectName(QStringLiteral("BoundsGo"));
    // Both fields belong to the grid's widget by now; callers borrow the pointers and must not
    // delete them.
    return {a, b};
}

// Returns the same button so that a caller can go on to name it in one expression.
KitButton* GraphCalculatorGame::_full_width(KitButton* button) {
    // In a column the stretch of _add_btn would be height: the width alone is taken here.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return button;
}

// Call it once every row is in, since a row added later would land below the stretch. A box whose
// layout is not a box layout is left alone.
void GraphCalculatorGame::_end_column(QWidget* box) {
    // Room left on a tall screen stays below the last row instead of stretching the buttons.
    if (auto* column = qobject_cast<QBoxLayout*>(box->layout())) column->addStretch(1);
}

void GraphCalculatorGame::_add_separator(QWidget* box) {
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setFixedHeight(1);
    PageKit::set_colour(rule, _tint(C_INFO));
    box->layout()->addWidget(rule);
}

// Reads a bound as an expression, so "π/2" works as well as "1.5". A null field, empty text, text
// that does not parse and a result that is not finite all give def.
double GraphCalculatorGame::_read_bound(const QLineEdit* input, double def) {
    if (!input) return def;
    QString text = input->text().trimmed();
    if (text.isEmpty()) return def;
    // Brings typed signs to what is handed to the parser: "−1،5" becomes "-1.5". Both commas turn
    // into decimal points, so a bound cannot use a comma between arguments.
    text.replace(QChar(0x2212), QLatin1Char('-'))
        .replace(QChar(0x03C0), QStringLiteral("pi"))
        .replace(QChar(0x060C), QLatin1Char('.'))
        .replace(QLatin1Char(','), QLatin1Char('.'));
    ExprParser parser;
    const Expr tree = parser.parse(text);
    if (!tree) return def;
    // A stray x counts as 0.
    const double v = ExprParser::eval(tree, 0.0);
    return std::isfinite(v) ? v : def;
}

void GraphCalculatorGame::_apply_font_scale_tree(QWidget* root) {
    if (!root) return;
    // Returns the stored size, recording it on the first visit. A font set in points reports a
    // pixel size of -1, and then the fallback is recorded instead.
    auto base = [](QWidget* w, int fallback) {
        const QVariant kept = w->property(BASE_SIZE);
        if (kept.isValid()) return kept.toInt();
        const int px = w->font().pixelSize();
        const int size = px > 0 ? px : fallback;
        w->setProperty(BASE_SIZE, size);
        return size;
    };
    // findChildren returns descendants only, so the root is put in by hand.
    QList<QWidget*> all{root};
    all += root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // A math label keeps its size in font_size and changes it through set_font_size, so it
        // takes its own branch before the QLabel test.
        if (auto* math = qobject_cast<MathTeXLabel*>(w)) {
            QVariant kept = math->property(BASE_SIZE);
            if (!kept.isValid()) math->setProperty(BASE_SIZE, kept = math->font_size);
            const int size = std::max(11, kept.toInt());
            if (math->font_size != size) math->set_font_size(size);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // A rich text has one size for its normal and bold runs.
            const bool rich = label->textFormat() == Qt::RichText;
            // The floor applies to the size used and not to the one stored: a plain label of 8
            // pixels is shown at 10 while its property still says 8. The comparison that follows
            // leaves a label already at the right size untouched.
            const int size = std::max(rich ? 11 : 10, base(label, rich ? 16 : 14));
            if (label->font().pixelSize() != size) {
                QFont font = label->font();
                font.setPixelSize(size);
                label->setFont(font);
            }
        }
    }
}

// Goes over whichever of the two layers is open; a closed one is null and skipped.
void GraphCalculatorGame::_apply_font_scale_live() {
    if (_st_layer) _apply_font_scale_tree(_st_layer);
    if (_integral_layer) _apply_font_scale_tree(_integral_layer);
}

// The first layer wins when it is open and has its zoom; otherwise the integral page's zoom is
// returned, which may be null, so callers must test it.
PinchPanZoom* GraphCalculatorGame::page_zoom() const { return _st_layer && _st_pinch ? _st_pinch.data() : _int_pinch.data(); }

void GraphCalculatorGame::_page_zoom_step(double factor) {
    if (PinchPanZoom* zoom = page_zoom()) zoom->zoom_step(factor);
    // The click sounds even when no page can be zoomed.
    SoundCues::play_sfx(QStringLiteral("click"));
}

void GraphCalculatorGame::_page_zoom_reset() {
    if (PinchPanZoom* zoom = page_zoom()) zoom->zoom_reset();
    SoundCues::play_sfx(QStringLiteral("click"));
}
