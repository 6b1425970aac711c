// The study's limit, continuity, asymptote and tangent sections: formula lines whose explanation
// follows the shape of the tree and whose values come from GraphLimits, so a line never shows a
// value the school's tables contradict.
#include "graph/GraphCalculatorGame.h"

#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphLimits.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using Kind = GraphLimits::Limit::Kind;
using Calc = GraphCalculatorGame;

// limit_text returns this text when there is no limit to show, and _lim_src recognises that case
// by comparing against it, so both must keep using this one constant.
const QString UNDEFINED = QStringLiteral("غير معرّفة");
const QColor C_TANGENT{0xC8, 0x86, 0x2A};

// The code below reads a non-finite result as f being undefined at x.
double f_at(const Expr& tree, double x) { return ExprParser::eval(tree, x); }

// Within the convention's tolerance: 0.00001, or that fraction of a.
bool approx(double a, double b) { return std::fabs(a - b) < std::max(0.00001, 0.00001 * std::fabs(a)); }

// The infinity texts are a contract with _lim_src, which looks for ∞ in them and tells the sign by
// the minus character U+2212. None breaks out of the switch and ends at UNDEFINED.
QString limit_text(const GraphLimits::Limit& limit) {
    switch (limit.kind) {
    case Kind::Finite: return Calc::_fmt(limit.v);
    case Kind::PosInf: return QStringLiteral("+∞");
    case Kind::NegInf: return QStringLiteral("−∞");
    case Kind::None: break;
    }
    return UNDEFINED;
}

// One term's magnitude: m, m x or m x^{d}, the coefficient left out when it is 1.
QString magnitude_term(double m, int deg) {
    // m comes without its sign, which the callers write in front. A coefficient within 0.00001 of
    // 1 is dropped before a power of x but kept for a constant, which would otherwise vanish: m =
    // 1 gives x^{2} for degree 2, and the number itself for degree 0.
    if (deg <= 0) return Calc::_tex(m);
    const QString power = deg == 1 ? QStringLiteral("x") : QStringLiteral("x^{%1}").arg(deg);
    return approx(m, 1.0) ? power : Calc::_tex(m) + QStringLiteral(" ") + power;
}

// Points where the function is undefined are left out, so the line may hold fewer than three
// values. It is empty when none is defined, and the callers then write no line.
QString probe_line(const Expr& tree, const QString& fname, const double (&xs)[3]) {
    QStringList parts;
    for (const double x : xs) {
        const double y = f_at(tree, x);
        if (std::isfinite(y))
            parts << QStringLiteral("$%1(%2) = %3$").arg(fname, Calc::_tex_exact(x), Calc::_tex_exact(y));
    }
    return parts.join(QStringLiteral(" ، "));
}

}  // namespace

// --- limit texts ---------------------------------------------------------------------------------

QString GraphCalculatorGame::_limit_text(const Expr& tree, double x0, int side) {
    return limit_text(GraphLimits::at_point(tree, x0, side));
}

QString GraphCalculatorGame::_inf_lim_text(const Expr& tree, int sgn) { return limit_text(GraphLimits::at_infinity(tree, sgn)); }

// Turns the plain text of a limit back into formula source. The text is the sole input, so
// infinity and its sign are found by character: both U+2212 and the ASCII hyphen count as minus.
// In a finite value the decimal point becomes {,}, because a bare comma in TeX math is followed by
// a space: 2.5 becomes 2{,}5.
QString GraphCalculatorGame::_lim_src(const QString& lhs, const QString& val) {
    if (val == UNDEFINED) return QStringLiteral("$") + lhs + QStringLiteral("$  (غير معرّفة)");
    QString right;
    if (val.contains(QStringLiteral("∞")))
        right = val.contains(QChar(0x2212)) || val.contains(u'-') ? QStringLiteral("-\\infty") : QStringLiteral("+\\infty");
    else
        right = QString(val).replace(QLatin1Char('.'), QStringLiteral("{,}"));
    return QStringLiteral("$") + lhs + QStringLiteral(" = ") + right + QStringLiteral("$");
}

// --- tree shape and polynomials ----------------------------------------------------------------

bool GraphCalculatorGame::_limit_is_quotient(const Expr& node) { return node && node->is_bin(ExprNode::Op::Div); }

// Searches the whole tree depth first; a null child ends a branch. The kind is tested before n is
// used, since n is an index into FUNCS just for a Call node. Names must match in full, so ln and
// log have to be asked for separately.
bool GraphCalculatorGame::_limit_tree_has_call(const Expr& node, const QString& fname) {
    if (!node) return false;
    if (node->t == ExprNode::Kind::Call && QLatin1String(ExprParser::FUNCS[size_t(node->n)]) == fname) return true;
    return _limit_tree_has_call(node->a, fname) || _limit_tree_has_call(node->b, fname);
}

// An empty result means the tree has no polynomial form to work with; the step writers then move
// on to another explanation.
std::optional<GraphCalculatorGame::Coeffs> GraphCalculatorGame::_limit_poly_coeffs(const Expr& node) {
    return GraphLimits::poly_coeffs(node);
}
GraphCalculatorGame::Coeffs GraphCalculatorGame::_limit_poly_mul(const Coeffs& A, const Coeffs& B) {
    return GraphLimits::poly_mul(A, B);
}
int GraphCalculatorGame::_limit_poly_lead_deg(const Coeffs& C) { return GraphLimits::poly_lead_deg(C); }
std::optional<GraphCalculatorGame::Coeffs> GraphCalculatorGame::_limit_synthetic_div(const Coeffs& C, double r) {
    return GraphLimits::synthetic_div(C, r);
}

// Writes the terms from the highest degree down, the sign apart from the magnitude. With
// coefficients 1, -3 and 2 for degrees 2, 1 and 0 it gives x^{2}, then " - " and 3 x, then " + "
// and 2. A negative leading degree is taken as the zero polynomial.
QString GraphCalculatorGame::_limit_coeffs_latex(const Coeffs& C) {
    const int lead = _limit_poly_lead_deg(C);
    if (lead < 0) return QStringLiteral("0");
    QString out;
    for (int deg = lead; deg >= 0; --deg) {
        const auto it = C.find(deg);
        // A degree may be absent from the map or hold rounding residue from a division; neither
        // should print as a term with coefficient 0.
        if (it == C.end() || std::fabs(it->second) < 1e-9) continue;
        const double c = it->second;
        // The first term written takes a bare minus or nothing; later ones take a spaced operator.
        if (out.isEmpty()) out += c < 0 ? QStringLiteral("-") : QString();
        else out += c > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ");
        out += magnitude_term(std::fabs(c), deg);
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

// The sign is split off so that magnitude_term can still drop a coefficient of 1: -1 with degree 3
// gives -x^{3}. A constant goes to _tex with its sign.
QString GraphCalculatorGame::_limit_lead_latex(double coef, int deg) {
    if (deg <= 0) return _tex(coef);
    return (coef < 0 ? QStringLiteral("-") : QString()) + magnitude_term(std::fabs(coef), deg);
}

// The sign of p becomes the operator and its magnitude follows: m = 2, p = -3 gives 2x - 3. An
// intercept under 1e-9 counts as 0 and is not written.
QString GraphCalculatorGame::_obl_latex(double m, double p) {
    QString out = _tex(m) + QStringLiteral("x");
    if (std::fabs(p) >= 1e-9) out += (p > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) + _tex(std::fabs(p));
    return out;
}

// Rewrites y = slope (x - x0) + y0 as slope x + intercept. For x² at x0 = 3, slope 6 and y0 = 9
// give the intercept 9 - 18 = -9, hence 6x - 9.
QString GraphCalculatorGame::_tangent_latex(double slope, double y0, double x0) {
    const double intercept = y0 - slope * x0;
    QString term;
    if (approx(slope, 0.0)) term.clear();
    else if (approx(slope, 1.0)) term = QStringLiteral("x");
    else if (approx(slope, -1.0)) term = QStringLiteral("-x");
    else term = _tex(slope) + QStringLiteral("x");
    // With the slope taken as 0 the line is y = y0. The intercept would still carry the tiny slope
    // times x0, which can show when x0 is large.
    if (term.isEmpty()) return _tex(y0);
    if (std::fabs(intercept) >= 1e-9)
        term += (intercept > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) + _tex(std::fabs(intercept));
    return term;
}

// --- limit blocks --------------------------------------------------------------------------------

void GraphCalculatorGame::_limit_steps_inf(QWidget* box, const Expr& tree, int sgn, const QString& fname) {
    // Picks the explanation from the shape of the tree, and the first match ends the method:
    // polynomial, quotient of polynomials, growth comparison, square root, and last the numeric
    // probes. The order matters because a tree can fit several, such as a quotient that also
    // contains a root. sgn is +1 or -1 and also scales the probe points.
    const QString I = sgn > 0 ? QStringLiteral("+\\infty") : QStringLiteral("-\\infty");
    const QString L = QStringLiteral("\\lim_{x \\to %1} %2(x)").arg(I, fname);
    const QString R = _inf_lim_text(tree, sgn);
    auto limit_line = [&] { _math_line(box, _lim_src(L, R), 22, C_POS); };
    _math_line(box, QStringLiteral("• عند $x \\to %1$ :").arg(I), 19, C_HEAD);

    if (const auto c = _limit_poly_coeffs(tree)) {
        const int d = _limit_poly_lead_deg(*c);
        // A constant or the zero polynomial has no dominant power of x to show, so it goes on to
        // the branches below.
        if (d >= 1) {
            _math_line(box, QStringLiteral("الخطوة 1 — الحدّ المهيمن (الأعلى درجة):"), 18, C_MUTE);
            _math_line(box, QStringLiteral("$%1 = \\lim_{x \\to %2} %3$").arg(L, I, _limit_lead_latex(c->at(d), d)), 20, C_EQ);
            _math_line(box, QStringLiteral("الخطوة 2 — التعويض:"), 18, C_MUTE);
            limit_line();
            return;
        }
    }
    if (_limit_is_quotient(tree)) {
        const auto num = _limit_poly_coeffs(tree->a);
        const auto den = _limit_poly_coeffs(tree->b);
        const int dn = num ? _limit_poly_lead_deg(*num) : -1;
        const int dd = den ? _limit_poly_lead_deg(*den) : -1;
        // Both leading degrees must exist before at() is called, as at() throws for a missing key.
        // A zero numerator (dn negative) or a constant denominator (dd = 0) is left to the later
        // branches.
        if (num && den && dd >= 1 && dn >= 0) {
            const double an = num->at(dn), ad = den->at(dd);
            _math_line(box, QStringLiteral("الخطوة 1 — الحدّ المهيمن في البسط والمقام:"), 18, C_MUTE);
            _math_line(box,
                       QStringLiteral("$%1 = \\lim_{x \\to %2} \\dfrac{%3}{%4}$").arg(L, I, _limit_lead_latex(an, dn), _limit_lead_latex(ad, dd)),
                       20, C_EQ);
            // The three cases compare degrees: the lower one on top gives 0, equal ones give the
            // ratio of the leading coefficients, a higher one on top gives an infinite limit.
            if (dn < dd) {
                _math_line(box, QStringLiteral("الخطوة 2 — درجة البسط $<$ درجة المقام ⟵ المقام يهيمن ⟵ النهاية $0$:"), 18, C_MUTE);
                limit_line();
            } else if (dn == dd) {
                _math_line(box, QStringLiteral("الخطوة 2 — الدرجتان متساويتان ⟵ النهاية خارج المعاملين المهيمنين:"), 18, C_MUTE);
                // The value is worked out here from the leading coefficients instead of being
                // taken from R: (2x² + 1)/(4x² - x) gives 2/4 = 0.5.
                _math_line(box, QStringLiteral("$%1 = \\dfrac{%2}{%3} = %4$").arg(L, _tex(an), _tex(ad), _tex(an / ad)), 21, C_POS);
            } else {
                _math_line(box, QStringLiteral("الخطوة 2 — درجة البسط $>$ درجة المقام ⟵ البسط يهيمن ⟵ نهاية لانهائية بإشارة المعاملين:"), 18,
                           C_MUTE);
                // R supplies the sign, which depends on the parity of dn - dd and on sgn as well
                // as on the coefficients: x²/(x + 1) tends to -∞ at -∞ though both coefficients
                // are positive.
                limit_line();
            }
            return;
        }
    }
    if (_limit_tree_has_call(tree, QStringLiteral("exp")) || _limit_tree_has_call(tree, QStringLiteral("ln")) ||
        _limit_tree_has_call(tree, QStringLiteral("log"))) {
        _math_line(box, QStringLiteral("مقارنة رتب النمو: الأسّي ≫ كثيرات الحدود ≫ اللوغاريتم."), 18, C_MUTE);
        limit_line();
        return;
    }
    if (_limit_tree_has_call(tree, QStringLiteral("sqrt"))) {
        _math_line(box, QStringLiteral("نخرج $x$ من الجذر ($\\sqrt{x^2} = |x|$) أو نستعمل المرافق."), 18, C_MUTE);
        limit_line();
        return;
    }
    _math_line(box, QStringLiteral("نعوّض بقيم كبيرة جداً ونلاحظ الاتجاه:"), 18, C_MUTE);
    // Three magnitudes a hundredfold apart make the trend visible: 10, 1000 and 100000, negated
    // for -∞.
    const double xs[3] = {sgn * 10.0, sgn * 1000.0, sgn * 100000.0};
    const QString probes = probe_line(tree, fname, xs);
    if (!probes.isEmpty()) _math_line(box, probes, 18, C_EQ);
    limit_line();
}

// Explains one one-sided limit at x0; side must be +1 or -1, since it also multiplies the sampling
// offsets. The cases are tried in order: direct substitution, a quotient whose denominator
// vanishes, a square root, then probes. The first that applies writes its lines and returns.
void GraphCalculatorGame::_limit_steps_finite(QWidget* box, const Expr& tree, double x0, int side, const QString& fname) {
    const QString X = _tex(x0);
    const QString S = side > 0 ? QStringLiteral("^{+}") : QStringLiteral("^{-}");
    const QString L = QStringLiteral("\\lim_{x \\to %1%2} %3(x)").arg(X, S, fname);
    const QString R = _limit_text(tree, x0, side);
    auto limit_line = [&] { _math_line(box, _lim_src(L, R), 22, C_POS); };
    auto conjugate = [&] { _math_line(box, QStringLiteral("المرافق: $(a-b)(a+b) = a^2 - b^2$"), 19, C_EQ); };
    const bool has_sqrt = _limit_tree_has_call(tree, QStringLiteral("sqrt"));
    _math_line(box, QStringLiteral("• عند $x \\to %1%2$ :").arg(X, S), 19, C_HEAD);

    const double y0 = f_at(tree, x0);
    // Substitution settles the limit when f has an ordinary value at x0, and f(x0) is then printed
    // in place of R. The bound of 1e9 keeps out a pole missed by rounding: 1/(x - p) evaluated
    // 1e-10 away from p gives a finite 1e10, which is no limit.
    if (std::isfinite(y0) && std::fabs(y0) < 1e9) {
        _math_line(box, QStringLiteral("$%1 = %2(%3) = %4$").arg(L, fname, X, _tex(y0)), 21, C_POS);
        return;
    }
    if (_limit_is_quotient(tree)) {
        const double n0 = f_at(tree->a, x0), d0 = f_at(tree->b, x0);
        // Only a vanishing denominator is explained here. If either part is undefined at x0, or
        // the denominator is not 0 there, control falls to the root and probe cases.
        if (std::isfinite(n0) && std::isfinite(d0) && std::fabs(d0) < 1e-9) {
            if (std::fabs(n0) > 0.000001) {
                // The sign of the zero is read from the denominator a little to the side
                // approached: for x - 2 at 2 from the left, the sample at 1.999 is -0.001, so
                // 0^{-} is shown. The numerator is not 0, so the quotient grows without bound.
                const double near = f_at(tree->b, x0 + side * 0.001);
                const QString T = std::isfinite(near) && near > 0 ? QStringLiteral("0^{+}") : QStringLiteral("0^{-}");
                _math_line(box, QStringLiteral("$N(%1) = %2$ ، $D(x) \\to %3$").arg(X, _tex(n0), T), 19, C_EQ);
                limit_line();
                return;
            }
            _math_line(box, QStringLiteral("$N(%1) = 0$ ، $D(%1) = 0$ ⟵ $\\dfrac{0}{0}$").arg(X), 19, C_NEG);
            const auto num = _limit_poly_coeffs(tree->a);
            const auto den = _limit_poly_coeffs(tree->b);
            // In the 0/0 case x0 is a root of both parts, so x - x0 can be divided out of each.
            // For (x² - 4)/(x - 2) at 2 the quotients are x + 2 and 1, and the limit is 4. Unless
            // both divisions succeed, a hint is written in place of the factored forms.
            const auto qn = num ? _limit_synthetic_div(*num, x0) : std::nullopt;
            const auto qd = den ? _limit_synthetic_div(*den, x0) : std::nullopt;
            if (qn && qd) {
                const QString QN = _limit_coeffs_latex(*qn), QD = _limit_coeffs_latex(*qd);
                _math_line(box, QStringLiteral("$N(x) = (x - (%1))(%2)$").arg(X, QN), 19, C_EQ);
                _math_line(box, QStringLiteral("$D(x) = (x - (%1))(%2)$").arg(X, QD), 19, C_EQ);
                _math_line(box, QStringLiteral("$%1 = \\lim_{x \\to %2%3} \\dfrac{%4}{%5}$").arg(L, X, S, QN, QD), 19, C_EQ);
            } else if (has_sqrt) {
                conjugate();
            } else {
                _math_line(box, QStringLiteral("نخرج العامل المشترك $(x - (%1))$ ثم نعوّض").arg(X), 18, C_MUTE);
            }
            limit_line();
            return;
        }
    }
    if (has_sqrt) {
        conjugate();
        limit_line();
        return;
    }
    // The points close in on x0 from the requested side: for x0 = 2 and side -1 they are 1.9,
    // 1.999 and 1.99999. x0 itself is not sampled, as f may be undefined there.
    const double xs[3] = {x0 + side * 0.1, x0 + side * 0.001, x0 + side * 0.00001};
    const QString probes = probe_line(tree, fname, xs);
    if (!probes.isEmpty()) _math_line(box, probes, 18, C_EQ);
    limit_line();
}

// --- the four sections -------------------------------------------------------------------------

void GraphCalculatorGame::_fill_limits_full(QWidget* box, const Expr& tree, double, double, const std::vector<double>& poles,
                                            bool, bool) {
    _clear_box(box);
    if (!box) return;
    _math_line(box, QStringLiteral("حالات عدم التعيين: $\\dfrac{0}{0}$ ، $\\dfrac{\\infty}{\\infty}$ ، $\\infty - \\infty$ ، $0 \\times \\infty$"), 19,
               C_MUTE);
    // Both infinities are written whatever the interval, then the left and right limits at each
    // given point. The function name in the formulas comes from _st_name, which must already
    // belong to this tree when the section is filled.
    _limit_steps_inf(box, tree, -1, _st_name);
    _limit_steps_inf(box, tree, 1, _st_name);
    for (const double p : poles) {
        _limit_steps_finite(box, tree, p, -1, _st_name);
        _limit_steps_finite(box, tree, p, 1, _st_name);
    }
}

// Lists the given poles together with the jumps found by _jump_points, or states that f is
// continuous when there are none. Jumps are searched on [a, b] even when a side is open; without a
// tree just the poles are listed.
void GraphCalculatorGame::_fill_continuity(QWidget* box, double a, double b, const std::vector<double>& poles, bool neg_inf,
                                           bool pos_inf, const Expr& tree) {
    _clear_box(box);
    if (!box) return;
    // An infinite end is written with its bracket turned outwards and a finite one as closed: a =
    // 0 with an open right side reads [0 ; +∞[.
    const QString left = neg_inf ? QStringLiteral("]-\\infty") : QStringLiteral("[") + _tex(a);
    const QString right = pos_inf ? QStringLiteral("+\\infty[") : _tex(b) + QStringLiteral("]");
    const QString interval =
        neg_inf && pos_inf ? QStringLiteral("ℝ = ]-\\infty \\;;\\; +\\infty[") : left + QStringLiteral(" \\;;\\; ") + right;
    std::vector<double> points = poles;
    const std::vector<double> jumps = tree ? _jump_points(tree, a, b, poles) : std::vector<double>{};
    for (const double j : jumps) points.push_back(j);
    if (points.empty()) {
        _math_line(box, QStringLiteral("✔ الدالة مستمرّة على كامل المجال $%1$").arg(interval), 19, C_POS);
        return;
    }
    // The jumps were appended after the poles, so the joint list needs sorting. No point appears
    // twice on that account, because _jump_points drops whatever lies within 0.02 of a pole.
    std::sort(points.begin(), points.end());
    _math_line(box, QStringLiteral("⚠ الدالة مستمرّة على المجال ما عدا نقاط الانقطاع:"), 19, C_NEG);
    QString line;
    for (const double p : points) line += QStringLiteral("$x = %1$    ").arg(_tex(p));
    _math_line(box, line, 20, C_EQ);
    // The note says f is undefined there: true only when no listed point is a jump.
    if (jumps.empty()) _math_line(box, QStringLiteral("(عند هذه النقاط الدالة غير معرّفة ويحدث انقطاع.)"), 17, C_MUTE);
}

// Vertical lines are tested at the given points, then each infinity is examined by itself. The
// flag records whether something was written and chooses between the closing hint and the message
// that there is no asymptote.
void GraphCalculatorGame::_fill_asymptotes_full(QWidget* box, const Expr& tree, const std::vector<double>& poles, bool, bool) {
    _clear_box(box);
    if (!box) return;
    bool any = false;
    for (const double p : poles) {
        // A point where f merely has a hole has finite limits on both sides and gives no line.
        if (!_is_vertical_asymptote(tree, p)) continue;
        _math_line(box, QStringLiteral("• مقارب عمودي: $x = %1$").arg(_tex(p)), 20, C_NEG);
        _math_line(box, QStringLiteral("هندسياً: يقترب المنحنى من المستقيم العمودي دون أن يلمسه ($f \\to \\pm\\infty$)."), 17, C_MUTE);
        any = true;
    }
    const double hp = _inf_lim_value(tree, 1), hm = _inf_lim_value(tree, -1);
    if (std::isfinite(hp)) {
        _math_line(box, QStringLiteral("• مقارب أفقي عند $+\\infty$: $y = %1$").arg(_tex(hp)), 20, C_NEG);
        any = true;
    }
    // The line at -∞ is written only if it differs from the one at +∞ by more than 0.001: 1/x
    // gives y = 0 once, while arctan gives two lines, near 1.571 and -1.571.
    if (std::isfinite(hm) && (!std::isfinite(hp) || std::fabs(hm - hp) > 0.001)) {
        _math_line(box, QStringLiteral("• مقارب أفقي عند $-\\infty$: $y = %1$").arg(_tex(hm)), 20, C_NEG);
        any = true;
    }
    // A finite limit at an end rules out an oblique line there, so the slope is sought only when
    // no horizontal one was found on that side.
    if (!std::isfinite(hp)) {
        if (const Oblique o = _oblique(tree, 1); o.ok) {
            _math_line(box, QStringLiteral("• مقارب مائل عند $+\\infty$: $y = %1$").arg(_obl_latex(o.m, o.p)), 20, C_NEG);
            _math_line(box, QStringLiteral("حيث $m = \\lim \\dfrac{f(x)}{x}$ و $p = \\lim (f(x) - m x)$."), 17, C_MUTE);
            any = true;
        }
    }
    if (!std::isfinite(hm)) {
        if (const Oblique o = _oblique(tree, -1); o.ok) {
            _math_line(box, QStringLiteral("• مقارب مائل عند $-\\infty$: $y = %1$").arg(_obl_latex(o.m, o.p)), 20, C_NEG);
            any = true;
        }
    }
    if (!any) {
        _math_line(box, QStringLiteral("لا توجد مستقيمات مقاربة ظاهرة على هذا المجال."), 18, C_MUTE);
        return;
    }
    _math_line(box, QStringLiteral("اضغط الزرّ أدناه لرسمها بالأحمر على المنحنى ورؤيتها هندسياً."), 17, C_POS);
}

// Writes the derivative, its value at x0 and the tangent's equation, but first checks that f
// really has that slope at x0. Without a derivative tree the box is left cleared.
void GraphCalculatorGame::_fill_tangent(QWidget* box, const QString& name, const Expr& prime_tree, const Expr& f_tree, double x0) {
    _clear_box(box);
    if (!box || !prime_tree) return;
    const double slope = f_at(prime_tree, x0);
    const double y0 = f_at(f_tree, x0);
    // The formula of f′ holds where f is differentiable; |x| at 0 or floor at a whole number is not,
    // though f′ has a value there: both one-sided quotients must agree with it.
    bool differentiable = std::isfinite(slope) && std::isfinite(y0);
    if (differentiable) {
        // The step grows with |x0| so that x0 + h stays distinct from x0 in floating point: it is
        // 1e-6 up to |x0| = 1 and 0.002 at 2000.
        const double h = 1e-6 * std::max(1.0, std::fabs(x0));
        const double right = (f_at(f_tree, x0 + h) - y0) / h;
        const double left = (y0 - f_at(f_tree, x0 - h)) / h;
        // The allowance is relative to the slope. For x² at 3 the quotients are about 6.000003 and
        // 5.999997 against a tolerance of 0.007, so they pass. For |x| at 0 they are 1 and -1, and
        // no single slope can agree with both.
        const double tolerance = 1e-3 * (1.0 + std::fabs(slope));
        // If f is undefined on one side, the quotient there is not finite and its comparison is
        // false, so an end of the domain counts as not differentiable.
        differentiable = std::fabs(right - slope) <= tolerance && std::fabs(left - slope) <= tolerance;
    }
    if (!differentiable) {
        _math_line(box, QStringLiteral("$%1^{\\prime}$ غير معرّفة عند $x = %2$").arg(name, _tex(x0)), 20, C_NEG);
        return;
    }
    _math_line(box, QStringLiteral("العبارة المشتقّة: $%1^{\\prime}(x) = %2$").arg(name, ExprParser::expr_to_latex(prime_tree)), 19, C_HEAD);
    _math_line(box, QStringLiteral("نعوّض $x = %1$ في العبارة:").arg(_tex(x0)), 18, C_MUTE);
    _math_line(box, QStringLiteral("$%1^{\\prime}(%2) = %3$   (ميل المماس)").arg(name, _tex(x0), _tex_exact(slope)), 21, C_TANGENT);
    _math_line(box, QStringLiteral("معادلة المماس: $y = %1$").arg(_tangent_latex(slope, y0, x0)), 20, C_POS);
}

// --- what the sections ask of the function ----------------------------------------------------

bool GraphCalculatorGame::_is_vertical_asymptote(const Expr& tree, double p) {
    // One infinite side is enough: ln x at 0 can be approached from the right alone.
    return GraphLimits::at_point(tree, p, -1).infinite() || GraphLimits::at_point(tree, p, 1).infinite();
}

// Finds finite jumps by sampling [a, b] in 2000 steps, taking the steps where f changes most
// compared with their neighbours, and halving each of them to see whether the change survives. The
// result is ascending and holds at most 12 points.
std::vector<double> GraphCalculatorGame::_jump_points(const Expr& tree, double a, double b, const std::vector<double>& poles) {
    std::vector<double> jumps;
    // The last test catches finite ends whose difference overflows, which would make the step
    // infinite.
    if (!tree || !std::isfinite(a) || !std::isfinite(b) || b <= a || !std::isfinite(b - a)) return jumps;
    constexpr int STEPS = 2000;
    const double step = (b - a) / STEPS;
    std::vector<double> ys(STEPS + 1);
    for (int i = 0; i <= STEPS; ++i) ys[size_t(i)] = f_at(tree, a + i * step);
    // Indices outside the grid and steps touching an undefined sample count as no change. The
    // first and last steps can thus be compared like the others, and a step with an undefined end
    // is never a candidate.
    auto gap = [&](int i) {
        if (i < 0 || i >= STEPS) return 0.0;
        const double d = std::fabs(ys[size_t(i + 1)] - ys[size_t(i)]);
        return std::isfinite(d) ? d : 0.0;
    };
    for (int i = 0; i < STEPS; ++i) {
        const double g = gap(i);
        // Keeps local maxima of the change. Ties pass, so of two equal neighbouring steps neither
        // is lost.
        if (g <= 0.0 || g < gap(i - 1) || g < gap(i + 1)) continue;
        double lo = a + i * step, hi = lo + step, ylo = ys[size_t(i)], yhi = ys[size_t(i + 1)];
        // Fixed before the halving, as the measure of how large f was at the step's ends; the pole
        // test below compares the final values with it.
        const double scale = 1.0 + std::max(std::fabs(ylo), std::fabs(yhi));
        bool defined = true;
        // A jump keeps its height under 40 halvings; a continuous change shrinks to nothing.
        for (int k = 0; k < 40 && defined; ++k) {
            const double mid = 0.5 * (lo + hi), ym = f_at(tree, mid);
            defined = std::isfinite(ym);
            // Keeps the half with the larger change. For floor on [1.995, 2.005], a midpoint below
            // 2 still gives 1, so the lower end moves up; one at or above 2 moves the upper end
            // down. The height stays 1 while the bracket closes on 2.
            if (std::fabs(ym - ylo) >= std::fabs(yhi - ym)) hi = mid, yhi = ym;
            else lo = mid, ylo = ym;
        }
        const double height = std::fabs(yhi - ylo);
        // A pole grows without bound as it is approached: not a jump between finite values.
        const bool bounded = std::max(std::fabs(ylo), std::fabs(yhi)) <= 10.0 * scale;
        // An undefined midpoint makes the last values unusable, so that test comes first. The
        // smallest accepted height is relative to the values, which keeps rounding noise in large
        // ones from counting as a jump.
        if (!defined || !bounded || height <= 1e-6 * (1.0 + std::fabs(ylo) + std::fabs(yhi))) continue;
        const double x = GraphAnalysis::_snap_edge(0.5 * (lo + hi));
        // Jumps within 0.001 of either end are left out, so just interior points are reported.
        if (x <= a + 0.001 || x >= b - 0.001) continue;
        // A discontinuity already known as a pole must not be reported again as a jump; 0.02
        // allows for the pole's position being approximate.
        if (std::any_of(poles.begin(), poles.end(), [x](double p) { return std::fabs(p - x) < 0.02; })) continue;
        GraphAnalysis::add_unique(jumps, x);
    }
    // As the study keeps its excluded points: the 12 nearest to 0, ascending.
    if (jumps.size() > 12) {
        std::sort(jumps.begin(), jumps.end(), [](double l, double r) { return std::fabs(l) < std::fabs(r); });
        jumps.resize(12);
    }
    // The cut above leaves the points ordered by distance from 0, such as 1, -3; callers get them
    // as -3, 1.
    std::sort(jumps.begin(), jumps.end());
    return jumps;
}
