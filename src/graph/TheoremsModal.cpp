// The theorems modal (the intermediate-value and mean-value theorems applied to f on [a ; b]) and
// the opening of the integral lab over the calculator.
#include "graph/GraphCalculatorGame.h"

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphUi.h"
#include "graph/integral_lab/IntegralStudio.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// Absolute tolerance: a derivative sample this close to 0 counts as 0, and k may lie this far
// outside the images of the ends.
constexpr double EPS = 1e-9;
// Scaled by 1 + |target| in _solve_val, so it is absolute for small targets and relative for large
// ones.
constexpr double JUMP_TOLERANCE = 1e-6;
// These inks go into "[color=…]" tags and must start with "#", the form readable_inks looks for.
// It may replace them for the current panel, so the colour on screen can differ from the one
// written here.
const QString RED = QStringLiteral("#B0281E");
const QString HEAD = QStringLiteral("#2D5DA1");
const QString TEXT = QStringLiteral("#c9cfe8");
const QString GOOD = QStringLiteral("#2E7D5B");
const QString VALUE = QStringLiteral("#8A5A12");
const QString MUTE = QStringLiteral("#9aa0c0");
const QString SPACES = QStringLiteral("   ");

// Each line opens with a right-to-left mark: "1) f متّصلة …" would otherwise take its direction
// from the f and read left to right.
QString coloured(const QString& colour, const QString& text, bool bold = false) {
    const QString run = QStringLiteral("[color=") + colour + QStringLiteral("]") + QChar(0x200F) + text + QStringLiteral("[/color]");
    return bold ? QStringLiteral("[b]") + run + QStringLiteral("[/b]") : run;
}


// "c ≈ 1.155   ,   -1.155" held left to right as one formula.
QString solutions(const std::vector<double>& xs) {
    // Callers test for an empty list first; with one, only the "c ≈ " would remain.
    QStringList parts;
    for (double x : xs) parts << GraphAnalysis::fmt2(x);
    return GraphUi::ltr_run(QStringLiteral("c ≈ ") + parts.join(SPACES + QLatin1Char(',') + SPACES));
}
QString ltr(const QString& run) { return GraphUi::ltr_run(run); }
// An interval in the Arabic reading order, each end held left to right: the Arabic semicolon
// between them cannot sit inside a left-to-right run.
QString interval(const QString& open, double a, double b, const QString& close, QString (*format)(double) = GraphAnalysis::fmt) {
    // The brackets are passed in because both kinds occur: "[" and "]" for the closed interval,
    // "]" and "[" for the open one. Bounds use fmt by default, while computed images ask for fmt2.
    return open + ltr(format(a)) + QStringLiteral(" ؛ ") + ltr(format(b)) + close;
}

// The message that replaces a whole section, or empty when the section can be written.
QString refusal(const Expr& f, double a, double b) {
    // Written as a negation so that a NaN bound is refused too. Equal ends are refused as well,
    // which keeps b - a from being 0 in the chord's slope.
    if (!(b > a)) return coloured(RED, QStringLiteral("⚠ يجب أن يكون a < b."));
    // Tested before _th_broken, which samples the ends too, so that a bad end gets its own message
    // rather than the general one.
    if (!std::isfinite(ExprParser::eval(f, a)) || !std::isfinite(ExprParser::eval(f, b)))
        return coloured(RED, QStringLiteral("⚠ الدالة غير معرّفة عند أحد طرفَي المجال."));
    // Both theorems need f continuous on [a ; b]: 1/x on [-2 ; 2] must not be promised a root.
    if (GraphCalculatorGame::_th_broken(f, a, b))
        return coloured(RED, QStringLiteral("⚠ الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."));
    return {};
}

}  // namespace

// Combines two tests: evenly spaced samples, both ends included, find stretches where f is
// undefined, and the pole search covers a pole that falls between two samples.
bool GraphCalculatorGame::_th_broken(const Expr& f, double a, double b) {
    for (int i = 0; i <= SOLVE_SAMPLES; ++i)
        if (!std::isfinite(ExprParser::eval(f, a + (b - a) * i / SOLVE_SAMPLES))) return true;
    const std::vector<double> poles = GraphAnalysis::find_poles(f, a, b);
    // Only poles strictly inside count here; the ends are covered by the first and last samples.
    return std::any_of(poles.begin(), poles.end(), [a, b](double p) { return p > a && p < b; });
}

// Finds where tree equals target on [a ; b] by looking for sign changes between samples and
// halving each bracket. _tvi_text uses it for f(c) = k and _taf_text for f′(c) = slope. The
// results are ascending approximations.
std::vector<double> GraphCalculatorGame::_solve_val(const Expr& tree, double a, double b, double target) {
    std::vector<double> out;
    // _taf_text passes its derivative on without a null test, so this one is needed.
    if (!tree) return out;
    auto d = [&](double x) { return ExprParser::eval(tree, x) - target; };
    // Computed from the index rather than by adding steps, so rounding errors don't build up along
    // the interval.
    auto x_at = [&](int i) { return a + (b - a) * i / SOLVE_SAMPLES; };
    double x0 = x_at(0), d0 = d(x0);
    for (int i = 1; i <= SOLVE_SAMPLES; ++i) {
        const double x1 = x_at(i), d1 = d(x1);
        // The ends are left out, as c is sought in the open interval. A zero sample is not counted
        // twice: with differences -1, 0, 1 it is added here, and the strict signs below reject
        // both neighbouring pairs.
        if (i < SOLVE_SAMPLES && d1 == 0.0) out.push_back(x1);  // an inner sample that meets the target
        if (std::isfinite(d0) && std::isfinite(d1) && ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0))) {
            double lo = x0, hi = x1;
            // Sixty halvings divide the bracket by about 1e18, which takes it down to the
            // resolution of a double.
            for (int k = 0; k < 60; ++k) {
                const double m = (lo + hi) / 2, dm = d(m);
                // The bracket is unchanged here, so the midpoint taken after the loop is this same
                // undefined point and the finite test drops it.
                if (!std::isfinite(dm)) break;
                // Keeps the sign change between lo and hi. For x - 1 on [0 ; 4] the midpoint 2
                // moves hi to 2, then the midpoint 1 gives 0 and moves hi to 1, and from there lo
                // climbs towards 1.
                if (d(lo) * dm <= 0) hi = m;
                else lo = m;
            }
            // A jump of the function across the target (f′ of |x| at 0) brackets no solution.
            const double c = (lo + hi) / 2, dc = d(c);
            // The allowed miss is 1e-6 for a target of 0 and 1e-5 for a target of 9. At a jump
            // from -1 to 1 across 0 the difference stays near 1 however small the bracket, so the
            // point is rejected.
            if (std::isfinite(dc) && std::fabs(dc) <= JUMP_TOLERANCE * (1.0 + std::fabs(target))) out.push_back(c);
        }
        // Moves on even past an undefined sample; the finite tests then skip both pairs that
        // contain it.
        x0 = x1;
        d0 = d1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Judges f by the sign of its derivative at inner samples: 1 for strictly increasing, -1 for
// strictly decreasing, 0 when neither holds or no sample is finite.
int GraphCalculatorGame::_is_strictly_monotone(const Expr& fp, double a, double b) {
    // f′ ≥ 0 vanishing only at isolated points still makes f strictly increasing (x³ at 0): only
    // two neighbouring samples at 0 (a flat stretch) or a sample of the other sign rule it out.
    bool up = true, down = true, any = false, was_zero = false;
    // Runs from 1 to 199, leaving out the ends: √x is strictly increasing on [0 ; 1] although its
    // derivative is infinite at 0.
    for (int i = 1; i < 200; ++i) {
        const double v = ExprParser::eval(fp, a + (b - a) * i / 200.0);
        if (!std::isfinite(v)) {
            // A gap separates its neighbours, so a zero before it and a zero after it don't count
            // as a flat stretch.
            was_zero = false;
            continue;
        }
        any = true;
        const bool zero = std::fabs(v) <= EPS;
        // Two zeros in a row rule out both directions, so a constant function ends with 0.
        if (zero && was_zero) up = down = false;
        if (v < -EPS) up = false;
        if (v > EPS) down = false;
        was_zero = zero;
    }
    if (!any) return 0;
    return up ? 1 : down ? -1 : 0;
}

// Writes the solution as tagged lines meant for set_tags. It returns nothing for a null f, only
// the refusal when the theorem can't be applied, and stops after step 3 when k is out of range.
// For x³ on [-2 ; 2] with k = 0 the images are -8 and 8, the derivative 3x² touches 0 at a single
// sample, so step 5 calls the solution unique.
QString GraphCalculatorGame::_tvi_text(const Expr& f, double a, double b, double k) {
    if (!f) return {};
    if (const QString refused = refusal(f, a, b); !refused.isEmpty()) return refused;
    const double fa = ExprParser::eval(f, a), fb = ExprParser::eval(f, b);
    QStringList lines;
    lines << coloured(HEAD, QStringLiteral("خطوات الحل (TVI):"), true);
    lines << coloured(TEXT, QStringLiteral("1) f متّصلة على ") + interval(QStringLiteral("["), a, b, QStringLiteral("]")) +
                                QStringLiteral(" (دالة مرجعية أو ناتج عمليات على دوال متّصلة)."));
    lines << coloured(TEXT, QStringLiteral("2) نحسب صورتَي الطرفين:"));
    lines << coloured(GOOD, SPACES + GraphUi::ltr_run(QStringLiteral("f(") + GraphAnalysis::fmt(a) + QStringLiteral(") = ") + GraphAnalysis::fmt2(fa)) +
                                SPACES + QLatin1Char(',') + SPACES +
                                GraphUi::ltr_run(QStringLiteral("f(") + GraphAnalysis::fmt(b) + QStringLiteral(") = ") + GraphAnalysis::fmt2(fb)));
    lines << coloured(TEXT, QStringLiteral("3) نتحقّق أنّ ") + ltr(QStringLiteral("k = ") + GraphAnalysis::fmt(k)) + QStringLiteral(" محصورة بين f(a) و f(b):"));
    // f may decrease, as with images 8 and -8, so the images are ordered before k is compared.
    const double lo = std::min(fa, fb), hi = std::max(fa, fb);
    // The margin admits a k equal to an image despite rounding: an image computed as
    // 0.30000000000000004 still accepts k = 0.3.
    if (k < lo - EPS || k > hi + EPS) {
        lines << coloured(RED, SPACES + ltr(QStringLiteral("k ∉")) + interval(QStringLiteral(" ["), lo, hi, QStringLiteral("]"), GraphAnalysis::fmt2) +
                                   QStringLiteral(" ⇒ لا تضمن TVI وجود حلّ على هذا المجال. جرّب مجالاً آخر."));
        return lines.join(QLatin1Char('\n'));
    }
    lines << coloured(GOOD, SPACES + GraphUi::ltr_run(GraphAnalysis::fmt2(lo) + QStringLiteral(" ≤ ") + GraphAnalysis::fmt(k) +
                                                      QStringLiteral(" ≤ ") + GraphAnalysis::fmt2(hi)) +
                                QStringLiteral(" ✓"));
    lines << coloured(TEXT, QStringLiteral("4) بمبرهنة القيم المتوسطة: توجد ") + ltr(QStringLiteral("c ∈")) + interval(QStringLiteral(" ]"), a, b, QStringLiteral("[")) +
                                QStringLiteral(" حيث ") + ltr(QStringLiteral("f(c) = ") + GraphAnalysis::fmt(k)) + QStringLiteral("."));
    const Expr fp = ExprParser::simplify(ExprParser::differentiate(f));
    // Decides only the wording of step 5. The values in step 6 come from _solve_val on f itself.
    const int monotone = fp ? _is_strictly_monotone(fp, a, b) : 0;
    if (monotone == 1)
        lines << coloured(TEXT, QStringLiteral("5) الوحدانية: f متزايدة تماماً على المجال ") + ltr(QStringLiteral("(f′ > 0)")) + QStringLiteral(" ⇒ الحلّ [b]وحيد[/b]."));
    else if (monotone == -1)
        lines << coloured(TEXT, QStringLiteral("5) الوحدانية: f متناقصة تماماً على المجال ") + ltr(QStringLiteral("(f′ < 0)")) + QStringLiteral(" ⇒ الحلّ [b]وحيد[/b]."));
    else
        lines << coloured(TEXT, QStringLiteral("5) f غير رتيبة تماماً على المجال ⇒ قد يوجد أكثر من حلّ."));
    // The list can be empty although the theorem promises a c: a curve that touches k between two
    // samples without crossing it shows no sign change.
    const std::vector<double> cs = _solve_val(f, a, b, k);
    if (!cs.empty()) lines << coloured(VALUE, QStringLiteral("6) القيمة (تقريباً): ") + solutions(cs), true);
    else lines << coloured(MUTE, QStringLiteral("6) تعذّر تحديد c عددياً على هذا المجال."));
    return lines.join(QLatin1Char('\n'));
}

// Compares the chord's slope with the derivative. For x³ on [-2 ; 2] the slope is (8 + 8) / 4 = 4,
// and 3c² = 4 gives c ≈ ±1.155.
QString GraphCalculatorGame::_taf_text(const Expr& f, double a, double b) {
    if (!f) return {};
    if (const QString refused = refusal(f, a, b); !refused.isEmpty()) return refused;
    const double fa = ExprParser::eval(f, a), fb = ExprParser::eval(f, b);
    // The division is defined because refusal has already turned away b ≤ a.
    const double slope = (fb - fa) / (b - a);
    const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
    QStringList lines;
    lines << coloured(HEAD, QStringLiteral("خطوات الحل (TAF):"), true);
    lines << coloured(TEXT, QStringLiteral("1) f متّصلة على ") + interval(QStringLiteral("["), a, b, QStringLiteral("]")) +
                                QStringLiteral(" وقابلة للاشتقاق على ") + interval(QStringLiteral("]"), a, b, QStringLiteral("[")) + QStringLiteral("."));
    lines << coloured(TEXT, QStringLiteral("2) ميل الوتر (AB):"));
    lines << coloured(GOOD, SPACES + GraphUi::ltr_run(QStringLiteral("(f(b) − f(a)) / (b − a) = (") + GraphAnalysis::fmt2(fb) +
                                                      QStringLiteral(" − ") + GraphAnalysis::fmt2(fa) + QStringLiteral(") / (") +
                                                      GraphAnalysis::fmt(b) + QStringLiteral(" − ") + GraphAnalysis::fmt(a) +
                                                      QStringLiteral(") = ") + GraphAnalysis::fmt2(slope)));
    lines << coloured(TEXT, QStringLiteral("3) نشتقّ الدالة:"));
    lines << coloured(GOOD, SPACES + GraphUi::ltr_run(QStringLiteral("f′(x) = ") + (fp ? ExprParser::expr_to_display(fp) : QString())));
    lines << coloured(TEXT, QStringLiteral("4) بمبرهنة التزايدات المنتهية: توجد ") + ltr(QStringLiteral("c ∈")) + interval(QStringLiteral(" ]"), a, b, QStringLiteral("[")) +
                                QStringLiteral(" حيث ") + ltr(QStringLiteral("f′(c) = ") + GraphAnalysis::fmt2(slope)) + QStringLiteral("."));
    // Solves on the derivative, which may jump where f has a corner. For |x| on [-1 ; 2] the slope
    // is 1/3 while f′ goes from -1 to 1, so the jump test leaves the list empty and the last line
    // says so.
    const std::vector<double> cs = _solve_val(fp, a, b, slope);
    if (!cs.empty()) {
        lines << coloured(TEXT, QStringLiteral("5) نحلّ المعادلة ") + ltr(QStringLiteral("f′(c) = ") + GraphAnalysis::fmt2(slope)) + QStringLiteral(":"));
        lines << coloured(VALUE, SPACES + solutions(cs), true);
        lines << coloured(MUTE, QStringLiteral("6) تفسير هندسي: المماس عند ") + ltr(QStringLiteral("x = c")) + QStringLiteral(" يوازي الوتر (AB)."));
    } else {
        lines << coloured(MUTE, QStringLiteral("5) تعذّر تحديد c عددياً على هذا المجال."));
    }
    return lines.join(QLatin1Char('\n'));
}

// Parses f before opening anything, so a failed or empty input leaves no modal behind. The tree is
// kept in _th_f, and the apply methods work on that tree rather than on the text of the main
// field.
void GraphCalculatorGame::_open_theorems() {
    SoundCues::play_sfx(QStringLiteral("click"));
    const Parsed f = _parse(_f_input->text(), QStringLiteral("f"));
    if (f.failed) return;
    if (!f.tree) {
        _set_status(QStringLiteral("⚠ أدخِل الدالة f(x) أولاً"), C_ERR);
        return;
    }
    _th_f = f.tree;
    std::function<void()> close;
    // Assigns _th_layer and fills close, which runs _close_theorems only while this layer is still
    // the one in the slot.
    const Modal modal = _open_modal(THEOREMS_LAYER, &GraphCalculatorGame::_th_layer, QStringLiteral("GraphTheoremsModal"), &GraphCalculatorGame::_close_theorems, &close);
    QPointer<GraphCalculatorGame> self(this);
    _modal_header(modal.box, QStringLiteral("📐 مبرهنتا القيمة المتوسطة"), close);
    _math_line(modal.box, QStringLiteral("$f(x) = ") + ExprParser::expr_to_latex(_th_f) + QLatin1Char('$'), 22, C_POS);
    QLabel* hint = PageKit::label(
        QStringLiteral("أدخِل المجال [a ؛ b] (والقيمة k لِـ TVI). يمكنك استعمال e و π (مثل pi/2) في الحدود."), 17, false,
        _tint(C_INFO));
    hint->setWordWrap(true);
    modal.box->layout()->addWidget(hint);

    // The three fields wrap on a narrow phone rather than widen the page.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("TheoremsInputs"));
    auto* flow = new GraphUi::FlowLayout(row, 6);
    // Shared by the button and the Enter key in all three fields, so each of them refreshes both
    // sections.
    auto apply = [self] {
        if (self) self->_th_apply_all();
    };
    // Builds a caption and its input as one unit, so the flow layout wraps them together and never
    // parts "a =" from its field. The input is returned for the member that the apply methods
    // read.
    auto field = [&](const QString& caption, const QString& text, const char* name) {
        auto* pair = new QWidget;
        auto* line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(PageKit::label(caption, 18, false, _tint(C_INFO)));
        auto* input = new QLineEdit(text);
        input->setObjectName(QString::fromLatin1(name));
        // Bounds such as "-2" or "pi/2" have to read left to right inside the right-to-left page.
        input->setLayoutDirection(Qt::LeftToRight);
        input->setFont(PageKit::font(18));
        input->setMinimumWidth(80);
        input->setMinimumHeight(44);
        input->installEventFilter(this);
        connect(input, &QLineEdit::returnPressed, this, apply);
        line->addWidget(input, 1);
        flow->addWidget(pair);
        return input;
    };
    // The start texts -2, 2 and 0 are repeated as second arguments of _read_bound in the apply
    // methods; change both together.
    _th_a = field(QStringLiteral("a ="), QStringLiteral("-2"), "TheoremA");
    _th_b = field(QStringLiteral("b ="), QStringLiteral("2"), "TheoremB");
    _th_k = field(QStringLiteral("k ="), QStringLiteral("0"), "TheoremK");
    modal.box->layout()->addWidget(row);
    _full_width(_add_btn(modal.box, QStringLiteral("تطبيق"), apply))->setObjectName(QStringLiteral("TheoremsApply"));

    // Adds a separator, a heading and an empty rich label, and returns the label for the apply
    // methods to fill.
    auto section = [&](const QString& title, const char* name) {
        _add_separator(modal.box);
        QLabel* head = PageKit::label(title, 20, false, _tint(C_INFO));
        head->setWordWrap(true);
        modal.box->layout()->addWidget(head);
        QLabel* text = _make_rich(modal.box);
        text->setObjectName(QString::fromLatin1(name));
        return text;
    };
    _th_tvi = section(QStringLiteral("① مبرهنة القيم المتوسطة (TVI): وجود ووحدانية حلّ f(x)=k"), "TheoremsTvi");
    _th_taf = section(QStringLiteral("② مبرهنة التزايدات المنتهية (TAF): وجود c حيث f′(c)=(f(b)−f(a))/(b−a)"), "TheoremsTaf");
    _end_column(modal.box);
    // Shows the results for the start values at once. It must come after the fields and both
    // labels are set, since an apply method skips a label that is null.
    _th_apply_all();
}

void GraphCalculatorGame::_th_apply_all() {
    _th_apply_tvi();
    _th_apply_taf();
}

void GraphCalculatorGame::_th_apply_tvi() {
    // The label is null once the modal has been closed, so a late call stops here before it reads
    // the input fields.
    if (!_th_tvi || !_th_f) return;
    set_tags(_th_tvi, _tvi_text(_th_f, _read_bound(_th_a, -2.0), _read_bound(_th_b, 2.0), _read_bound(_th_k, 0.0)));
}

// Takes only a and b: k belongs to the intermediate-value section.
void GraphCalculatorGame::_th_apply_taf() {
    if (!_th_taf || !_th_f) return;
    set_tags(_th_taf, _taf_text(_th_f, _read_bound(_th_a, -2.0), _read_bound(_th_b, 2.0)));
}

void GraphCalculatorGame::_close_theorems() {
    SoundCues::play_sfx(QStringLiteral("click"));
    GraphUi::free_layer(_th_layer);
    // Both labels belonged to the freed layer. Clearing the members makes the apply methods return
    // at their first test.
    _th_tvi = nullptr;
    _th_taf = nullptr;
}

// --- the integral lab -------------------------------------------------------------------------

void GraphCalculatorGame::_open_integral_lab() {
    // An open lab makes a second request do nothing, unlike _open_modal, which replaces the layer
    // in its slot.
    if (!_session || !_session->can_act() || _integral_lab_layer) return;
    auto* layer = new Layer(INTEGRAL_LAB_LAYER, this);
    layer->setObjectName(QStringLiteral("GraphIntegralLab"));
    // The slot is set before the callback is handed out, because close compares it with its own
    // layer.
    _integral_lab_layer = layer;
    QPointer<GraphCalculatorGame> self(this);
    QPointer<Layer> guard(layer);
    // The same guard as in _open_modal: a callback left from an earlier lab can't close a later
    // one.
    auto close = [self, guard] {
        if (self && guard && self->_integral_lab_layer == guard) self->_close_integral_lab();
    };
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(layer, close);
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 0);
    QWidget* made = ScreenRegistry::instance().instantiate(IntegralStudio::PATH, layer);
    // Null both when nothing was made and when the registered screen is of another type.
    auto* studio = qobject_cast<IntegralStudio*>(made);
    if (!studio) {
        // Deleting null is harmless, and a screen of the wrong type goes before its parent layer.
        // The layer is then freed so that an empty one doesn't cover the calculator.
        delete made;
        GraphUi::free_layer(_integral_lab_layer);
        return;
    }
    fill->addWidget(studio);
    layer->show();
    Layer::restack(this);
    // Comes last, when the studio is in a visible and stacked layer. It receives the same close
    // callback as the back button.
    studio->setup(_session, close);
}

// The studio is a child of the layer and goes with it. Unlike _close_theorems, this plays no
// sound.
void GraphCalculatorGame::_close_integral_lab() { GraphUi::free_layer(_integral_lab_layer); }
