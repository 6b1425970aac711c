// The definite-integral modal: the integrand between two typed bounds, shaded on its own plot and
// on the main one, its value by Simpson's rule and, when an antiderivative agrees, exactly by
// F(b) − F(a) with its steps, and one card per term naming the rule used.
#include "graph/GraphCalculatorGame.h"

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphUi.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCanvas.h"
#include "graph/PinchPanZoom.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace {

// Builds the definite-integral window and works out what it shows. _open_integral stores the
// integrand and its name, creates the bound fields, the plot and the result texts, and ends with a
// first _refresh_integral. Later refreshes come from the callback given to _bounds_rows and from
// the constant buttons: both bounds are read again, the plots reshaded and a new text taken from
// _integral_result. The step cards depend on the integrand alone, so they are built once, at
// opening. _close_integral takes the shading off the main plot and frees the layer.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QString PALE = QStringLiteral("#c9cfe8");
const QString MUTED = QStringLiteral("#9aa0c0");
const QString BLUE = QStringLiteral("#2D5DA1");
const QString GREEN = QStringLiteral("#2E7D5B");
const QString GOLD = QStringLiteral("#8A5A12");
const QString RED = QStringLiteral("#B0281E");

// The tags stay plain text here and reach a label through set_tags, so calls can be nested, as in
// bold(col(...)).
QString col(const QString& colour, const QString& text) {
    return QStringLiteral("[color=") + colour + QStringLiteral("]") + text + QStringLiteral("[/color]");
}
QString bold(const QString& text) { return QStringLiteral("[b]") + text + QStringLiteral("[/b]"); }
QString rule(const QString& heading, const QString& formula) {
    return col(BLUE, heading) + QLatin1Char('\n') + col(PALE, formula);
}

// label is the text on the button, payload what is inserted into the bound field, written as a
// formula is typed: the button e² inserts e^2. Both are read as UTF-8.
struct Constant {
    const char* label;
    const char* payload;
};
constexpr Constant CONSTANTS[] = {
    {"π", "pi"}, {"e", "e"}, {"π/2", "pi/2"}, {"2π", "2*pi"}, {"e²", "e^2"}, {"ln2", "ln(2)"},
};

}  // namespace

// --- what the modal computes -----------------------------------------------------------------

bool GraphCalculatorGame::_bounds_equal(double a0, double b0) {
    // The tolerance is 0.00001, or that share of |a0| once |a0| is above 1: from a0 = 1000, a b0
    // of 1000.005 is within 0.01 and counts as equal.
    return std::fabs(a0 - b0) < std::max(0.00001 * std::fabs(a0), 0.00001);
}

// Tries three answers in turn: 0 for equal bounds, F(b) − F(a) when a numeric sum confirms it, and
// a Simpson value otherwise. A sum that is not finite ends any of the later stages with the
// undefined message.
GraphCalculatorGame::IntegralResult GraphCalculatorGame::_integral_result(const Expr& integrand, const QString& name,
                                                                          double a0, double b0) {
    IntegralResult r;
    // Settled before any sampling, so the answer does not depend on the integrand being defined at
    // that point.
    if (_bounds_equal(a0, b0)) {
        r.equal_bounds = true;
        r.text = col(MUTED, QStringLiteral("∫ = 0   (الحدّان متساويان a=b)"));
        return r;
    }
    // The sums run over sorted bounds a < b and get their sign afterwards; a0 and b0 keep the
    // typed order for the texts and for F.
    const bool flipped = b0 < a0;
    const double a = std::min(a0, b0), b = std::max(a0, b0);
    // Fills the shared r and returns it, so each stage that meets a sum that is not finite can
    // leave with the same message. The interval is shown with the bounds as typed.
    auto undefined = [&] {
        r.value = NaN;
        r.text = col(RED, QStringLiteral("⚠ التكامل غير معرّف على ") +
                              GraphUi::ltr_run(QStringLiteral("[") + GraphUi::ltr_run(_fmt(a0)) + QStringLiteral(" ؛ ") +
                                               GraphUi::ltr_run(_fmt(b0)) + QStringLiteral("]")) +
                              QStringLiteral(" — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."));
        return r;
    };
    double res = _numeric_integral(integrand, a, b);
    // Checked before an antiderivative is tried: F can be finite at both bounds although the
    // integrand has a pole between them, as −1/x is for 1/x² from −1 to 1.
    if (!std::isfinite(res)) return undefined();
    if (flipped) res = -res;
    r.value = res;
    // "∫ (من a إلى b)", then the formula and its value held together left to right.
    auto headline = [&](const QString& value) {
        return QStringLiteral("∫ (من ") + GraphUi::ltr_run(_fmt(a0)) + QStringLiteral(" إلى ") + GraphUi::ltr_run(_fmt(b0)) +
               QStringLiteral(") ") + GraphUi::ltr_run(name + QStringLiteral("(x) dx = ") + value);
    };
    // A null result means no antiderivative was found, and the numeric part after this block takes
    // over.
    if (Expr F = ExprParser::integrate(ExprParser::simplify(integrand))) {
        F = ExprParser::simplify(F);
        // F is evaluated at the typed bounds, so the difference already has its sign. For x² from
        // 3 to 0, F = x³/3 gives 0 − 9 = −9, which matches the flipped sum.
        const double fa = ExprParser::eval(F, a0), fb = ExprParser::eval(F, b0);
        const double exact = fb - fa;
        // Allows 0.001 plus a thousandth of the compared sum: beside a sum of 100 the exact value
        // may differ by 0.101.
        auto agrees = [exact](double v) { return std::fabs(exact - v) <= 0.001 + 0.001 * std::fabs(v); };
        // Beside a pole just outside a bound 1,000 steps fall short (1/x from 0.001 to 1 is off by
        // 0.013): finer sums that close in on F(b) − F(a) confirm it, to the digits the check
        // shows, while a wrong F never agrees. A finer grid that meets a pole shows a divergence.
        double check = res;
        // steps ends as the count behind the last sum, and the check line of the text prints it.
        int steps = SIMPSON_STEPS;
        // With F not finite at a bound there is nothing to close in on, so the loop is skipped and
        // the test below rejects the exact answer too.
        if (std::isfinite(fa) && std::isfinite(fb))
            while ((!agrees(check) || _fmt2(check) != _fmt2(exact)) && steps < MAX_CHECK_STEPS) {
                steps *= 2;
                const double finer = GraphAnalysis::numeric_integral(integrand, a, b, steps);
                if (!std::isfinite(finer)) return undefined();
                // The finer sum also runs from a to b and must be turned like res, or swapped
                // bounds would compare opposite signs.
                check = flipped ? -finer : finer;
            }
        // When the loop stops at MAX_CHECK_STEPS, agreement within the tolerance is enough; equal
        // digits are asked for only while steps can still be doubled.
        if (std::isfinite(fa) && std::isfinite(fb) && agrees(check)) {
            r.exact = true;
            // Replaces the Simpson value stored above, so value and text give the same result.
            r.value = exact;
            r.primitive_tex = QStringLiteral("$\\int ") + name + QStringLiteral("(x)\\,dx = ") + ExprParser::expr_to_latex(F) +
                              QStringLiteral(" + C$");
            const QStringList lines{
                bold(col(GOLD, headline(_fmt_exact(exact)))),
                QString(),
                col(BLUE, QStringLiteral("كيف نحسبها (القيمة الدقيقة) خطوة بخطوة:")),
                col(PALE, QStringLiteral("1) نوجد الدالة الأصلية F حيث ") + GraphUi::ltr_run(QStringLiteral("F′(x) = ") + name + QStringLiteral("(x)")) +
                              QStringLiteral(":")),
                col(GREEN, QStringLiteral("   ") + GraphUi::ltr_run(QStringLiteral("F(x) = ") + ExprParser::expr_to_display(F) + QStringLiteral(" + C"))),
                col(PALE, QStringLiteral("2) بنظرية التكامل الأساسية: ∫ من a إلى b = ") + GraphUi::ltr_run(QStringLiteral("F(b) − F(a)"))),
                col(PALE, QStringLiteral("3) نُعوّض الحدّ الأعلى ") + GraphUi::ltr_run(QStringLiteral("b = ") + _fmt(b0)) + QStringLiteral(":  ") +
                              GraphUi::ltr_run(QStringLiteral("F(") + _fmt(b0) + QStringLiteral(") = ") + _fmt_exact(fb))),
                col(PALE, QStringLiteral("4) نُعوّض الحدّ الأدنى ") + GraphUi::ltr_run(QStringLiteral("a = ") + _fmt(a0)) + QStringLiteral(":  ") +
                              GraphUi::ltr_run(QStringLiteral("F(") + _fmt(a0) + QStringLiteral(") = ") + _fmt_exact(fa))),
                col(PALE, QStringLiteral("5) نطرح الناتجين: ") +
                              GraphUi::ltr_run(QStringLiteral("F(b) − F(a) = ") + _fmt_exact(fb) + QStringLiteral(" − ") + _fmt_exact(fa))),
                bold(col(GOLD, QStringLiteral("   النتيجة: ∫ = ") + GraphUi::ltr_run(_fmt_exact(exact)))),
                QString(),
                col(MUTED, QStringLiteral("تحقّق عددي (سيمبسون، %1 قسمة): ").arg(steps) + GraphUi::ltr_run(_fmt2(check)) +
                               QStringLiteral(" ✓")),
            };
            r.text = lines.join(QLatin1Char('\n'));
            return r;
        }
    }
    // Beside a pole 1,000 steps can miss the digits shown (1/x² from 0.01 to 1 gives 99.001 for
    // 99): the steps are doubled until two sums settle.
    int steps = SIMPSON_STEPS;
    // Reached without an antiderivative, or with one the sums did not confirm. The sign is applied
    // inside the callback, so the settled value already fits the typed order of the bounds.
    res = _settled([&](int n) { return (flipped ? -1.0 : 1.0) * GraphAnalysis::numeric_integral(integrand, a, b, n); }, steps);
    if (!std::isfinite(res)) return undefined();
    r.value = res;
    r.text = QStringList{
        bold(col(GOLD, headline(_fmt2(res)))),
        col(GREEN, QStringLiteral("المساحة الجبرية بين المنحنى والمحور = ") + GraphUi::ltr_run(_fmt2(res)) +
                       QStringLiteral(" وحدة²")),
        col(MUTED, QStringLiteral("(تُحسب عددياً — قاعدة سيمبسون بـ %1 قسمة.)").arg(steps)),
    }.join(QLatin1Char('\n'));
    return r;
}

// Flattens nested sums and differences into a list of terms, left to right, carrying the sign
// down. Products and quotients are not opened: 2·(x + 1) stays one term.
void GraphCalculatorGame::_collect_terms(const Expr& node, int sign, std::vector<Term>& terms) {
    if (!node) return;
    if (node->is_bin(ExprNode::Op::Add)) {
        _collect_terms(node->a, sign, terms);
        _collect_terms(node->b, sign, terms);
    } else if (node->is_bin(ExprNode::Op::Sub)) {
        _collect_terms(node->a, sign, terms);
        // A minus turns every sign in its right operand: a − (b − c) gives +a, −b, +c.
        _collect_terms(node->b, -sign, terms);
    } else if (node->t == ExprNode::Kind::Neg) {
        _collect_terms(node->a, -sign, terms);
    } else {
        terms.push_back({sign, node});
    }
}

// Makes one step per term of the simplified integrand, with the term as title and
// _integral_explain_node's text as detail. Bounds play no part here.
std::vector<GraphCalculatorGame::Step> GraphCalculatorGame::_integral_detailed_steps(const Expr& integrand) {
    const Expr tree = ExprParser::simplify(integrand);
    std::vector<Term> terms;
    _collect_terms(tree, 1, terms);
    // With a single term the whole tree is shown as it stands, so a leading minus stays in it and
    // is not carried as a separate sign.
    if (terms.size() <= 1) terms = {{1, tree}};
    std::vector<Step> steps;
    for (const Term& term : terms) {
        // The sign is put back into the tree, so the title, the rule and the antiderivative on the
        // card all speak of the signed term.
        const Expr node = term.sign < 0 ? ExprNode::neg(term.node) : term.node;
        steps.push_back({QStringLiteral("∫ (") + ExprParser::expr_to_display(node) + QStringLiteral(") dx"),
                         _integral_explain_node(node)});
    }
    return steps;
}

QString GraphCalculatorGame::_integral_rule_bin(const Expr& node) {
    switch (node->op) {
    case ExprNode::Op::Add:
    case ExprNode::Op::Sub: {
        const QString op = node->op == ExprNode::Op::Add ? QStringLiteral("+") : QStringLiteral("-");
        return rule(QStringLiteral("خطّية التكامل:"),
                    GraphUi::ltr_run(QStringLiteral("∫(u ") + op + QStringLiteral(" v)dx = ∫u dx ") + op + QStringLiteral(" ∫v dx")));
    }
    case ExprNode::Op::Mul:
        // A product with x in only one factor, such as 3·sin x, gets the constant-factor rule;
        // x·sin x gets integration by parts.
        if (!_node_has_var(node->a) || !_node_has_var(node->b))
            return rule(QStringLiteral("إخراج ثابت:"), GraphUi::ltr_run(QStringLiteral("∫(c·u)dx = c·∫u dx")));
        return rule(QStringLiteral("التكامل بالتجزئة:"), GraphUi::ltr_run(QStringLiteral("∫ u·dv = u·v − ∫ v·du")));
    case ExprNode::Op::Div:
        return rule(QStringLiteral("كسر:"),
                    GraphUi::ltr_run(QStringLiteral("∫ c/(kx+m) dx = (c/k)·ln|kx+m|")) + QStringLiteral(" ، أو نستعمل الكسور الجزئية."));
    case ExprNode::Op::Pow:
        return rule(QStringLiteral("قاعدة القوّة:"),
                    GraphUi::ltr_run(QStringLiteral("∫uⁿ dx = uⁿ⁺¹/(n+1) + C  (n ≠ −1)")) + QStringLiteral(" ، وإذا ") + GraphUi::ltr_run(QStringLiteral("n = −1")) +
                        QStringLiteral(" فإنّ ") + GraphUi::ltr_run(QStringLiteral("∫u⁻¹ dx = ln|u|")) + QStringLiteral("."));
    }
    return col(BLUE, QStringLiteral("نبسّط ثمّ نُكامل."));
}

// Joins two parts: the rule, chosen by the node's outermost kind alone, and a last line with the
// antiderivative or a note that the value is found numerically.
QString GraphCalculatorGame::_integral_explain_node(const Expr& node) {
    if (!node) return col(BLUE, QStringLiteral("نطبّق القاعدة المناسبة."));
    const QString heading = col(BLUE, QStringLiteral("القاعدة:"));
    QString text;
    switch (node->t) {
    case ExprNode::Kind::Num:
        text = heading + QStringLiteral(" تكامل ثابت.\n") + col(PALE, GraphUi::ltr_run(QStringLiteral("∫ c dx = c·x + C")));
        break;
    case ExprNode::Kind::Var:
        text = heading + QStringLiteral(" قاعدة القوّة.\n") + col(PALE, GraphUi::ltr_run(QStringLiteral("∫ x dx = x²/2 + C")));
        break;
    case ExprNode::Kind::Neg:
        text = heading + QStringLiteral(" الإشارة السالبة تخرج.\n") + col(PALE, GraphUi::ltr_run(QStringLiteral("∫(−u) dx = −∫u dx")));
        break;
    case ExprNode::Kind::Call:
        // FUNCS is indexed by the enumerator, so the table must keep the order of ExprNode::Func.
        text = heading + QStringLiteral(" من جدول التكاملات الأساسية (مع تعويض خطّي إن لزم).\n") +
               col(PALE, GraphUi::ltr_run(QStringLiteral("∫ ") + QString::fromLatin1(ExprParser::FUNCS[size_t(node->n)]) + QStringLiteral("(u) dx")));
        break;
    case ExprNode::Kind::Bin:
        text = _integral_rule_bin(node);
        break;
    }
    // Each term is tried on its own, so one card can show an antiderivative while another, or the
    // integral as a whole, has none. simplify is applied only to the result that is displayed.
    if (const Expr F = ExprParser::integrate(node))
        return text + QLatin1Char('\n') +
               bold(col(GREEN, GraphUi::ltr_run(QStringLiteral("⇒ ∫ (") + ExprParser::expr_to_display(node) + QStringLiteral(") dx = ") +
                                       ExprParser::expr_to_display(ExprParser::simplify(F)) + QStringLiteral(" + C"))));
    return text + QLatin1Char('\n') + col(RED, QStringLiteral("لا توجد دالّة أصلية بسيطة — يُحسب عددياً (قاعدة سيمبسون)."));
}

// --- the modal -------------------------------------------------------------------------------

void GraphCalculatorGame::_add_integral_btn(QWidget* parent, const QString& label, QLineEdit* input, const QString& letter) {
    // The click handler keeps the raw input pointer, so the line edit has to live as long as the
    // button can be pressed.
    KitButton* button = _add_wide_btn(parent, label, [this, input, letter] { _open_integral(input, letter); });
    button->setFont(PageKit::font(19));
    button->setObjectName(QStringLiteral("GraphIntegral_") + letter);
}

// Builds the window from top to bottom; the order of the calls is the order on the page. The
// members set on the way are what _refresh_integral works with, so that call has to come after
// them.
void GraphCalculatorGame::_open_integral(QLineEdit* src, const QString& fname) {
    Expr tree = _modal_function(src, fname);
    // Without a usable function nothing opens, and the integrand and name stored earlier stay as
    // they were.
    if (!tree) return;
    _integral_name = fname;
    _integral_tree = std::move(tree);
    std::function<void()> close;
    const Modal modal = _open_modal(INTEGRAL_LAYER, &GraphCalculatorGame::_integral_layer, QStringLiteral("GraphIntegralModal"), &GraphCalculatorGame::_close_integral, &close);
    // The refresh callback below holds this guarded pointer, so a late call does nothing once the
    // game object is gone.
    QPointer<GraphCalculatorGame> self(this);
    _int_pinch = new PinchPanZoom(modal.layer, modal.stage);
    QWidget* box = modal.box;
    auto add = [box](QWidget* w) { box->layout()->addWidget(w); };
    auto wrapped = [this](const QString& text, int px, const QColor& ink) {
        QLabel* label = PageKit::label(text, px, false, _tint(ink));
        label->setWordWrap(true);
        return label;
    };

    _modal_header(box, QStringLiteral("حساب تكامل ") + fname + QStringLiteral("(x)"), close);
    add(wrapped(QStringLiteral("👐 للتكبير: قرِّب/باعِد بإصبعين.  للتحريك في كل الاتجاهات: اسحب بإصبع واحد."), 18, C_INFO));
    _math_line(box, QStringLiteral("$") + fname + QStringLiteral("(x) = ") + ExprParser::expr_to_latex(_integral_tree) +
                        QStringLiteral("$"),
               22, C_POS)
        ->setObjectName(QStringLiteral("IntegralFormula"));
    add(wrapped(QStringLiteral("التكامل المحدّد ∫ من a إلى b يمثّل المساحة الجبرية بين المنحنى ومحور السينات، وتُظلَّل هذه المساحة "
                               "باللون الأحمر على الرسم البياني بين الحدّين a و b. يمكنك استعمال ثوابت مثل e و π (أو تعابير "
                               "مثل pi/2) في الحدّين."),
                17, C_INFO));
    auto refresh = [self] {
        if (self) self->_refresh_integral();
    };
    const auto fields = _bounds_rows(box, QStringLiteral("∫ من a ="), QStringLiteral("0"), QStringLiteral("إلى b ="),
                                     QStringLiteral("1"), QStringLiteral("احسب"), refresh);
    _int_a = fields.first;
    _int_b = fields.second;
    // The constant buttons write into the lower bound until another field becomes the active one.
    _int_active = _int_a;

    auto* constants = new QWidget;
    constants->setObjectName(QStringLiteral("IntegralConstants"));
    // The layout must be installed on constants before the buttons are made, because
    // _add_int_const places a button only through parent->layout().
    auto* flow = new GraphUi::FlowLayout(constants, 6);
    QLabel* caption = PageKit::label(QStringLiteral("ثوابت الحدود:"), 17, false, _tint(C_INFO));
    flow->addWidget(caption);
    for (const Constant& c : CONSTANTS) _add_int_const(constants, QString::fromUtf8(c.label), QString::fromUtf8(c.payload));
    add(constants);

    add(wrapped(QStringLiteral("📉 المنحنى والمساحة — حرّك بإصبع واحد، والقرص بإصبعين يكبّر نص الكتيبة"), 19, PremiumUI::ink()));
    _int_canvas = new GraphCanvas;
    _int_canvas->setObjectName(QStringLiteral("IntegralCanvas"));
    _int_canvas->pinch_zoom_enabled = false;  // two fingers zoom the page instead
    _int_canvas->setMinimumHeight(320);
    add(_int_canvas);
    // A new canvas has not been fitted yet. The flag is what forces the first fit: comparisons
    // with the NaN bounds are false, so the bounds alone would not trigger it.
    _int_fitted = false;
    _int_fit_a = _int_fit_b = NaN;

    _int_math = new MathTeXLabel;
    _int_math->setObjectName(QStringLiteral("IntegralPrimitive"));
    _int_math->font_size = 24;
    _int_math->set_color(QColor(0xC8, 0x86, 0x2A));
    _int_math->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    add(_int_math);

    _int_out = _make_rich(box);
    _int_out->setObjectName(QStringLiteral("IntegralResult"));
    _int_out->setFont(PageKit::font(24));
    _int_out->setMinimumHeight(40);
    _add_separator(box);
    QLabel* method = _make_rich(box);
    method->setObjectName(QStringLiteral("IntegralMethod"));
    set_tags(method, col(MUTED, QStringLiteral("الطريقة: نحسب القيمة الدقيقة عبر الدالة الأصلية F(x) ونظرية التكامل الأساسية F(b)−F(a) "
                                              "متى أمكن رمزياً؛ وإلّا نستعمل التكامل العددي (قاعدة سيمبسون). النتيجة موجبة فوق "
                                              "المحور وسالبة تحته. إن ظهرت «غير معرّفة» فلأنّ الدالة غير معرّفة على جزء من "
                                              "المجال (مثل ln لقيم ≤ 0) أو فيها نقطة انقطاع.")));
    _add_separator(box);
    add(wrapped(QStringLiteral("🧩 خطوات الحلّ التفصيلية (اضغط أيّ خطوة للشرح):"), 20, PremiumUI::ink()));
    int i = 0;
    // The cards are numbered from 1 and built from the stored tree; a change of bounds leaves them
    // alone.
    for (const Step& step : _integral_detailed_steps(_integral_tree))
        _add_step_card(box, QStringLiteral("الخطوة %1:").arg(++i), GraphUi::ltr_run(step.title), step.detail);
    _end_column(box);

    // Fills the empty result, formula and plot for the starting bounds, so the window opens with
    // an answer already shown.
    _refresh_integral();
    _apply_font_scale_live();
}

// Brings everything that depends on the bounds up to date: the shading on both plots, the view of
// the small one, the result text and the typeset antiderivative.
void GraphCalculatorGame::_refresh_integral() {
    if (!_integral_tree || !_int_out) return;
    // Cleared first, because the formula is set again only for an exact result; otherwise the one
    // from the previous bounds would stay beside a numeric answer.
    if (_int_math) _int_math->set_source(QString());
    // The second arguments match the texts 0 and 1 given to the two fields when the window opens.
    const double a0 = _read_bound(_int_a, 0.0), b0 = _read_bound(_int_b, 1.0);
    if (_canvas) {
        // The last argument tells the main plot, which can hold two functions, whether the area
        // belongs to g.
        _canvas->set_integral_area(a0, b0, true, _integral_name == QLatin1String("g"));
        _sync_fs_canvas();
    }
    if (_int_canvas) {
        // The window's own plot gets the integrand as its only function, whichever letter it has.
        _int_canvas->set_functions(_integral_tree, nullptr);
        // The typed order is passed on, and for equal bounds the shading is switched off as there
        // is no area.
        _int_canvas->set_integral_area(a0, b0, !_bounds_equal(a0, b0));
        // Unchanged bounds keep the pupil's own pan and zoom.
        if (!_int_fitted || std::fabs(a0 - _int_fit_a) > 0.0001 || std::fabs(b0 - _int_fit_b) > 0.0001) {
            _int_fitted = true;
            _int_fit_a = a0;
            _int_fit_b = b0;
            // A range narrower than 0.001 would zoom in on almost nothing, so NaN is passed for
            // both ends and no interval is asked for. The ends are sorted because the bounds may
            // be typed in reverse.
            if (std::fabs(b0 - a0) > 0.001) _int_canvas->fit_view(std::min(a0, b0), std::max(a0, b0), true);
            else _int_canvas->fit_view(NaN, NaN, true);
        }
    }
    const IntegralResult r = _integral_result(_integral_tree, _integral_name, a0, b0);
    set_tags(_int_out, r.text);
    // primitive_tex is filled only along with exact, so the flag is tested before it is used.
    if (r.exact && _int_math) _int_math->set_source(r.primitive_tex);
}

// Undoes what opening left outside the layer, the shaded area on the main plot, and then lets the
// layer go.
void GraphCalculatorGame::_close_integral() {
    SoundCues::play_sfx(QStringLiteral("click"));
    if (_canvas) {
        _canvas->set_integral_area(0, 0, false);
        _sync_fs_canvas();
    }
    GraphUi::free_layer(_integral_layer);
    // The layer is freed only at the end of the frame, so these pointers are cleared by hand;
    // until then they would still lead to widgets that are on their way out.
    _int_canvas = nullptr;
    _int_pinch = nullptr;
}

void GraphCalculatorGame::_add_int_const(QWidget* parent, const QString& label, const QString& payload) {
    auto* button = new KitButton(label);
    button->setObjectName(QStringLiteral("IntegralConst"));
    PremiumUI::button(button, 1.0, false);
    button->set_autowrap(false);
    // A click must not take the keyboard focus from the bound field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(48, 40);
    button->setFont(PageKit::font(17));
    // "π/2" and "e²" keep their written order in the Arabic row.
    button->setLayoutDirection(Qt::LeftToRight);
    connect(button, &QAbstractButton::clicked, this, [this, payload] { _insert_int_const(payload); });
    // Without a parent that has a layout the button is created but not placed.
    if (parent && parent->layout()) parent->layout()->addWidget(button);
}

// Types a constant into a bound field as if the pupil had written it, then recalculates.
void GraphCalculatorGame::_insert_int_const(const QString& payload) {
    SoundCues::play_sfx(QStringLiteral("click"));
    // The active field is preferred and the upper bound is the fallback; when both are gone the
    // click has no further effect.
    QLineEdit* target = _int_active ? _int_active.data() : _int_b.data();
    if (!target) return;
    // Qt selects the whole text of a line edit on Tab or shortcut focus, and insert would then
    // replace it. This reason keeps the cursor where it was.
    target->setFocus(Qt::OtherFocusReason);
    // insert works at the cursor and replaces a selection: pi after "2*" makes "2*pi".
    target->insert(payload);
    _refresh_integral();
}
