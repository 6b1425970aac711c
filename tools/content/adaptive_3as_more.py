"""Second skills of the final-year science modules that had one: the tangent and the direction of
variation (M3), exponential rules with ln/exp equations and inequalities (M5), the modulus,
argument and exponential form (M6), a plane's cartesian equation and a line's parametric
representation (M7), the binomial law (M8), gcd, Bezout and Gauss (M9, mathematics and technical
maths only)."""
import math
from fractions import Fraction as F

import adaptive_bac as bac
import adaptive_final as final
import adaptive_skills
from adaptive_lib import Skill, counted, item, paren, poly, roots, tex_num as n

SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]
SCIENCE_PLACE = {"level": "3AS", "streams": SCIENCE}


def _signed(value, body=""):
    """' + 3x' or ' - 3x' after a first term; the coefficient 1 stays implicit before a body."""
    value = F(value)
    mag = abs(value)
    text = (n(mag) if mag != 1 or not body else "") + body
    return (" - " if value < 0 else " + ") + text


def scale(c):
    """A coefficient written before a letter or a bracket: 1 and -1 left implicit."""
    return {1: "", -1: "-"}.get(c, n(c))


def lin_var(c, u, var):
    """c + u var as TeX (c + ut of a line, c + mk of a general solution)."""
    if u == 0:
        return n(c)
    return scale(u) + var if c == 0 else f"{n(c)}{_signed(u, var)}"


# --- M3: tangent and direction of variation -------------------------------------------------------

def _tangent(coefficients, x0, slip_first=False):
    """The tangent at x0 of the polynomial f (coefficients highest first): right line and the lines
    each mistake gives."""
    f = poly(coefficients)
    degree = len(coefficients) - 1
    value = sum(c * x0 ** (degree - i) for i, c in enumerate(coefficients))
    derived = [c * (degree - i) for i, c in enumerate(coefficients[:-1])]
    slope = sum(c * x0 ** (degree - 1 - i) for i, c in enumerate(derived))
    # The derivative written without multiplying by the exponent: a x^n -> a x^(n-1).
    slip = sum(c * x0 ** (degree - 1 - i) for i, c in enumerate(coefficients[:-1]))
    line = lambda m, p: f"$y = {poly([m, p])}$"
    right = line(slope, value - slope * x0)
    wrongs = [(line(slope, value), "shift_forgotten"),
              (line(value, slope - value * x0), "value_slope_swapped"),
              (line(slope, value + slope * x0), "shift_sign"),
              (line(slip, value - slip * x0), "derivative_slip")]
    if slip_first:
        # For a cubic the exponent 3 is the likelier slip than a sign.
        wrongs = [wrongs[0], wrongs[3], wrongs[1], wrongs[2]]
    shifted = f"x{_signed(-x0)}" if slope == 1 else scale(slope) + f"\\left(x{_signed(-x0)}\\right)"
    steps = [f"$f({x0}) = {value}$", f"$f'(x) = {poly(derived)}, \\quad f'({x0}) = {slope}$",
             f"$y = {shifted}{_signed(value) if value else ''}$", right]
    return f, x0, right, wrongs, steps


def _tangent_item(coefficients, x0, rank):
    f, x0, right, wrongs, steps = _tangent(coefficients, x0, slip_first=len(coefficients) == 4)
    return item(f"$f$ الدالة المعرّفة على $\\mathbb{{R}}$ بـ $f(x) = {f}$. معادلة المماس $(T)$ لمنحنى $f$ في النقطة ذات الفاصلة ${x0}$ هي:",
                right, bac.top3(right, wrongs),
                "احسب $f(x_{0})$ و $f'(x_{0})$ ثم عوّض في $y = f'(x_{0})(x - x_{0}) + f(x_{0})$.",
                steps, rank=rank)


def _decreasing(a, b, c, rank):
    """f(x) = ax^2 + bx + c: the interval where f decreases."""
    vertex = F(-b, 2 * a)
    left = f"]-\\infty; {n(vertex)}]"
    right_side = f"[{n(vertex)}; +\\infty["
    right, other = (left, right_side) if a > 0 else (right_side, left)
    mirrored = F(b, 2 * a)
    half = F(-b, a)
    pick = lambda v: f"]-\\infty; {n(v)}]" if a > 0 else f"[{n(v)}; +\\infty["
    return item(f"$f$ الدالة المعرّفة على $\\mathbb{{R}}$ بـ $f(x) = {poly([a, b, c])}$. الدالة $f$ متناقصة على المجال:",
                f"${right}$",
                [(f"${other}$", "sign_table_reversed"), (f"${pick(mirrored)}$", "vertex_sign"),
                 (f"${pick(half)}$", "derivative_slip")],
                "ادرس إشارة $f'(x)$: تكون $f$ متناقصة حيث $f'(x) \\leq 0$.",
                [f"$f'(x) = {poly([2 * a, b])}$",
                 f"$f'(x) = 0 \\iff x = {n(vertex)}$",
                 f"$f'(x) \\leq 0 \\iff x \\in {right}$"], rank=rank)


def _extremum(k, c, rank):
    """f(x) = x^3 - 3k^2 x + c: the local maximum is at -k."""
    f = poly([1, 0, -3 * k * k, c])
    return item(f"$f$ الدالة المعرّفة على $\\mathbb{{R}}$ بـ $f(x) = {f}$. تقبل $f$ قيمة حدية محلية عظمى عند:",
                f"$x = {-k}$",
                bac.top3(f"$x = {-k}$", [(f"$x = {k}$", "sign_table_reversed"),
                                         (f"$x = {k * k}$", "root_forgotten"),
                                         ("$x = 0$", "inflection_as_extremum")]),
                "حل $f'(x) = 0$ ثم ادرس إشارة $f'(x)$ حول كل جذر.",
                [f"$f'(x) = 3x^{{2}} - {3 * k * k} = 3(x - {k})(x + {k})$",
                 f"$f'(x) > 0$ على $]-\\infty; {-k}[$ و $f'(x) < 0$ على $]{-k}; {k}[$",
                 f"القيمة الحدية العظمى $f({-k}) = {2 * k ** 3 + c}$"], rank=rank)


def _tangent_method():
    return item("معادلة المماس لمنحنى دالة $f$ قابلة للاشتقاق عند $a$ في النقطة ذات الفاصلة $a$ هي:",
                "$y = f'(a)(x - a) + f(a)$",
                [("$y = f(a)(x - a) + f'(a)$", "value_slope_swapped"), ("$y = f'(a)x + f(a)$", "shift_forgotten"),
                 ("$y = f'(a)(x + a) + f(a)$", "shift_sign")],
                "معامل توجيه المماس هو العدد المشتق $f'(a)$، والمماس يشمل النقطة $(a; f(a))$.",
                ["المماس يمر بالنقطة $(a; f(a))$ ومعامل توجيهه $f'(a)$."], rank=2)


def _variation_method():
    return item("تكون الدالة $f$ القابلة للاشتقاق على مجال $I$ متناقصة على $I$ عندما:",
                "$\\forall x \\in I,\\ f'(x) \\leq 0$",
                [("$\\forall x \\in I,\\ f(x) \\leq 0$", "function_sign_as_derivative"),
                 ("$\\forall x \\in I,\\ f'(x) \\geq 0$", "sign_table_reversed")],
                "اتجاه تغير $f$ تعطيه إشارة مشتقتها، لا إشارة $f$ نفسها.",
                ["$f' \\leq 0$ على $I$ يعني أن $f$ متناقصة على $I$."], rank=1)


def _tangent_error(coefficients, x0):
    f, x0, right, wrongs, steps = _tangent(coefficients, x0)
    shown = wrongs[0][0]
    return item(f"$f(x) = {f}$. كتب تلميذ معادلة المماس في النقطة ذات الفاصلة ${x0}$: {shown}. ما الصواب؟",
                right, [w for w in wrongs if w[1] in ("shift_forgotten", "value_slope_swapped")],
                "نسي التلميذ الحد $-x_{0}$ في $(x - x_{0})$.", steps, rank=3)


DERIVATIVE_TANGENT = Skill(
    "derivative_tangent", "معادلة المماس واتجاه تغير دالة",
    {**SCIENCE_PLACE, "module": "M3"},
    "كتابة معادلة المماس لمنحنى دالة كثير حدود، واستنتاج اتجاه التغير والقيم الحدية من إشارة المشتقة.",
    "(T): y = f'(x_{0})(x - x_{0}) + f(x_{0})",
    "f(x) = x^{2} + 1,\\ x_{0} = 1: \\quad y = 2(x - 1) + 2 = 2x",
    "f(x) = x^{2} + 1,\\ x_{0} = 1: \\quad y = 2x + 2",
    {"shift_forgotten": "نسيان $-x_{0}$ في معادلة المماس",
     "value_slope_swapped": "تبديل $f(x_{0})$ و $f'(x_{0})$",
     "shift_sign": "خطأ في إشارة $x_{0}$",
     "derivative_slip": "خطأ في حساب المشتقة (عدم ضرب المعامل في الأس)",
     "sign_table_reversed": "قلب العلاقة بين إشارة المشتقة واتجاه التغير",
     "vertex_sign": "خطأ في إشارة جذر المشتقة",
     "root_forgotten": "نسيان الجذر التربيعي عند حل $f'(x) = 0$",
     "inflection_as_extremum": "اعتبار نقطة الانعطاف قيمة حدية",
     "function_sign_as_derivative": "الخلط بين إشارة الدالة وإشارة مشتقتها"},
    [("tangent_quadratic", "application", lambda a, b, c, x0, r: _tangent_item([a, b, c], x0, r),
      [(1, 2, -1, 1, 1), (2, -3, 1, 2, 2), (-1, 4, 3, 1, 1), (3, 1, -2, -1, 2), (1, -5, 4, 3, 2), (-2, 3, 1, 2, 3),
       (2, 1, 5, -2, 3)]),
     ("tangent_cubic", "application", lambda a, b, c, x0, r: _tangent_item([a, 0, b, c], x0, r),
      [(1, -3, 2, 2, 2), (1, 2, -1, 1, 1), (2, -1, 3, -1, 2), (-1, 3, 1, 2, 3), (1, -4, 0, 3, 3), (2, 1, -2, 1, 1),
       (-1, 2, 5, -2, 3)]),
     ("monotony", "application", _decreasing,
      [(1, -4, 3, 1), (2, 8, -1, 2), (-1, 6, 2, 2), (1, 3, -2, 3), (-2, -4, 5, 2), (3, -12, 1, 1), (-1, 5, 0, 3)]),
     ("extremum", "application", _extremum,
      [(2, 1, 2), (1, -3, 1), (3, 5, 3), (2, -4, 2), (1, 2, 1), (3, -1, 3), (4, 6, 3)]),
     ("method", "method", lambda which: _tangent_method() if which == 0 else _variation_method(), [(0,), (1,)]),
     ("error", "error_analysis", _tangent_error, [([1, 0, 3], 2), ([2, -1, 0], -1)])],
    foundation_routes={"derivative_slip": "base_derivatives", "shift_sign": "base_signs"})


# --- M5: exponential rules, ln and exp equations and inequalities ---------------------------------

def epow(k):
    """e^k as TeX: 1 and e written plainly."""
    k = F(k)
    if k == 0:
        return "1"
    if k == 1:
        return "e"
    return f"e^{{{n(k)}}}"


def _exp_rules(a, b, c, rank):
    right = a + b - c
    return item(f"اكتب على شكل $e^{{k}}$: $\\frac{{e^{{{a}}} \\times e^{{{b}}}}}{{e^{{{c}}}}}$",
                f"${epow(right)}$",
                bac.top3(f"${epow(right)}$",
                         [(f"${epow(a * b - c)}$", "exponents_multiplied"),
                          (f"${epow(F(a + b, c))}$" if c != 0 else None, "quotient_exponent_divided"),
                          (f"${epow(a + b + c)}$", "quotient_sign")]),
                "$e^{a} \\times e^{b} = e^{a + b}$ و $\\frac{e^{a}}{e^{c}} = e^{a - c}$.",
                [f"$e^{{{a}}} \\times e^{{{b}}} = e^{{{a} + {paren(b)}}} = {epow(a + b)}$",
                 f"$\\frac{{{epow(a + b)}}}{{e^{{{c}}}}} = e^{{{a + b} - {paren(c)}}} = {epow(right)}$"], rank=rank)


def _lin_text(a, b):
    return poly([a, b])


def _exp_equation(a, b, k, rank):
    """e^(ax + b) = k with k > 0: x = (ln k - b) / a."""
    inner = _lin_text(a, b)

    def over(top):
        return top if a == 1 else f"\\frac{{{top}}}{{{a}}}"
    right = over(f"\\ln {k}{_signed(-b)}")
    moved = over(f"\\ln {k}{_signed(b)}")
    return item(f"حلّ في $\\mathbb{{R}}$ المعادلة: $e^{{{inner}}} = {k}$",
                f"$x = {right}$",
                bac.top3(f"$x = {right}$",
                         [(f"$x = {n(F(k - b, a))}$", "ln_forgotten"),
                          (f"$x = {moved}$", "sign_move"),
                          (f"$x = \\frac{{\\ln {k}}}{{{a}}}{_signed(-b)}$" if a != 1 else None, "divide_first")]),
                "$e^{X} = k$ مع $k > 0$ تكافئ $X = \\ln k$.",
                [f"$e^{{{inner}}} = {k} \\iff {inner} = \\ln {k}$", f"$x = {right}$"], rank=rank,
                domain="في $\\mathbb{R}$")


def _ln_inequality(a, b, greater, rank):
    """ln(ax + b) < 0 or > 0 with a > 0."""
    low, high = F(-b, a), F(1 - b, a)
    inner = _lin_text(a, b)
    sign = ">" if greater else "<"
    if greater:
        right = f"]{n(high)}; +\\infty["
        wrongs = [(f"$]{n(low)}; +\\infty[$", "ln_zero_as_zero"), (f"$]{n(low)}; {n(high)}[$", "inequality_reversed"),
                  (f"$]-\\infty; {n(high)}[$", "inequality_reversed")]
        last = f"${inner} > 1 \\iff x > {n(high)}$"
    else:
        right = f"]{n(low)}; {n(high)}["
        wrongs = [(f"$]-\\infty; {n(high)}[$", "domain_forgotten"), (f"$]-\\infty; {n(low)}[$", "ln_zero_as_zero"),
                  (f"$]{n(high)}; +\\infty[$", "inequality_reversed")]
        last = f"$0 < {inner} < 1 \\iff {n(low)} < x < {n(high)}$"
    return item(f"حلّ المتراجحة: $\\ln({inner}) {sign} 0$",
                f"$S = {right}$", [(f"$S = {w[1:-1]}$", c) for w, c in bac.top3(f"${right}$", wrongs)],
                "اكتب شرط وجود اللوغاريتم أوّلًا، ثم استعمل " +
                ("$\\ln X > 0 \\iff X > 1$." if greater else "$\\ln X < 0 \\iff 0 < X < 1$."),
                [f"شرط الوجود: ${inner} > 0 \\iff x > {n(low)}$", last, f"$S = {right}$"], rank=rank,
                domain=f"المجال: $]{n(low)}; +\\infty[$", domain_note=f"${inner} > 0$")


def _ln_equation(p, s, rank):
    """ln(x - p) + ln(x + p) = ln(s^2 - p^2): x^2 = s^2, only s is in the domain x > p."""
    q = s * s - p * p
    return item(f"حلّ المعادلة: $\\ln(x - {p}) + \\ln(x + {p}) = \\ln {q}$",
                f"${roots([s])}$",
                [(f"${roots([-s, s])}$", "domain_forgotten"), (f"${roots([F(q, 2)])}$", "sum_inside"),
                 ("$S = \\varnothing$", "both_rejected")],
                "شرط الوجود $x > " + str(p) + "$، ثم $\\ln a + \\ln b = \\ln(ab)$.",
                [f"شرط الوجود: $x > {p}$",
                 f"$\\ln\\left((x - {p})(x + {p})\\right) = \\ln {q}$",
                 f"$x^{{2}} - {p * p} = {q} \\iff x^{{2}} = {s * s} \\iff x = {s}$ أو $x = {-s}$",
                 f"$-{s}$ لا يحقق شرط الوجود، إذن ${roots([s])}$"], rank=rank,
                domain=f"المجال: $]{p}; +\\infty[$", domain_note=f"$x > {p}$")


def _ln_method():
    return item("لحل المتراجحة $\\ln X < 0$ نكتب:",
                "$0 < X < 1$",
                [("$X < 1$", "domain_forgotten"), ("$X < 0$", "ln_zero_as_zero")],
                "$\\ln 1 = 0$ والدالة ln معرّفة على $]0; +\\infty[$ ومتزايدة تمامًا.",
                ["$\\ln X < \\ln 1 \\iff 0 < X < 1$"], rank=2)


def _exp_method():
    return item("لكل عددين حقيقيين $a$ و $b$: $e^{a} \\times e^{b} =$",
                "$e^{a + b}$",
                [("$e^{ab}$", "exponents_multiplied"), ("$e^{a} + e^{b}$", "product_as_sum")],
                "الدالة الأسية تحوّل المجموع إلى جداء.",
                ["$e^{2} \\times e^{3} = e^{5}$"], rank=1)


def _ln_error(p, s):
    q = s * s - p * p
    return item(f"حلّ تلميذ المعادلة $\\ln(x - {p}) + \\ln(x + {p}) = \\ln {q}$ فوجد ${roots([-s, s])}$. ما الصواب؟",
                f"${roots([s])}$",
                [(f"${roots([-s, s])}$", "domain_forgotten"), (f"${roots([F(q, 2)])}$", "sum_inside")],
                f"نسي التلميذ شرط الوجود $x > {p}$.",
                [f"$x^{{2}} = {s * s}$ و $x > {p}$ إذن ${roots([s])}$"], rank=3, domain=f"المجال: $]{p}; +\\infty[$")


EXP_LN_EQUATIONS = Skill(
    "exp_ln_equations", "الدالة الأسية واللوغاريتمية: الخواص والمعادلات والمتراجحات",
    {**SCIENCE_PLACE, "module": "M5"},
    "تطبيق خواص الدالة الأسية، وحل معادلات ومتراجحات تتضمن $e^{x}$ أو $\\ln x$ مع شرط الوجود.",
    "e^{a} \\times e^{b} = e^{a + b}, \\quad e^{X} = k \\iff X = \\ln k\\ (k > 0), \\quad \\ln X < 0 \\iff 0 < X < 1",
    "\\ln(x - 1) + \\ln(x + 1) = \\ln 3,\\ x > 1 \\iff x^{2} = 4 \\iff x = 2",
    "\\ln(x - 1) + \\ln(x + 1) = \\ln 3 \\iff S = \\{-2; 2\\}",
    {"exponents_multiplied": "ضرب الأسّين بدل جمعهما",
     "quotient_exponent_divided": "قسمة الأسّين بدل طرحهما",
     "quotient_sign": "جمع أس المقام بدل طرحه",
     "product_as_sum": "اعتبار جداء أسّيتين مجموعهما",
     "ln_forgotten": "اعتبار $e^{X} = k$ تعني $X = k$",
     "sign_move": "عدم تغيير إشارة الحد الثابت عند نقله",
     "divide_first": "القسمة على المعامل قبل نقل الحد الثابت",
     "domain_forgotten": "نسيان شرط وجود اللوغاريتم",
     "ln_zero_as_zero": "اعتبار $\\ln X = 0$ تعني $X = 0$",
     "inequality_reversed": "قلب اتجاه المتراجحة",
     "sum_inside": "اعتبار مجموع لوغاريتمين لوغاريتم المجموع",
     "both_rejected": "رفض الحلين معًا بشرط الوجود"},
    [("exp_rules", "application", _exp_rules,
      [(3, 4, 2, 1), (2, 5, 3, 1), (-1, 4, 2, 2), (5, 2, -3, 2), (3, -2, 4, 2), (-2, -3, -4, 3), (6, 3, 2, 3)]),
     ("exp_equation", "application", _exp_equation,
      [(1, 2, 5, 1), (2, -1, 3, 2), (3, 1, 7, 2), (1, -4, 2, 1), (2, 3, 5, 3), (5, -2, 4, 3), (3, -5, 2, 2)]),
     ("ln_inequality", "application", _ln_inequality,
      [(2, -1, False, 2), (1, 3, False, 1), (3, -2, True, 2), (2, 5, False, 3), (1, -4, True, 1), (4, -1, False, 3),
       (2, 3, True, 3)]),
     ("ln_equation", "application", _ln_equation,
      [(1, 2, 2), (1, 3, 2), (2, 3, 3), (3, 4, 2), (2, 5, 3), (3, 5, 3), (4, 5, 3)]),
     ("method", "method", lambda which: _ln_method() if which == 0 else _exp_method(), [(0,), (1,)]),
     ("error", "error_analysis", _ln_error, [(1, 4), (2, 4)])],
    foundation_routes={"exponents_multiplied": "base_powers"})


# --- M6: modulus, argument and exponential form ---------------------------------------------------

def angle(t):
    """An angle t (a Fraction of pi, in ]-1; 1]) as TeX."""
    t = F(t)
    if t == 0:
        return "0"
    sign = "-" if t < 0 else ""
    p, q = abs(t.numerator), t.denominator
    top = "\\pi" if p == 1 else f"{p}\\pi"
    return f"{sign}{top}" if q == 1 else f"{sign}\\frac{{{top}}}{{{q}}}"


def principal(t):
    """The measure of t (a Fraction of pi) in ]-1; 1]."""
    t = F(t) % 2
    return t - 2 if t > 1 else t


def as_angle(x, y):
    """atan2 as a multiple of pi/12 (every angle here is one)."""
    t = math.atan2(y, x) / math.pi
    near = F(round(t * 12), 12)
    if abs(float(near) - t) > 1e-9:
        raise SystemExit(f"angle of ({x}, {y}) is no multiple of pi/12")
    return principal(near)


def surd(c, r):
    """c sqrt(r) as TeX (r is 1, 2 or 3)."""
    if r == 1:
        return str(c)
    return scale(c) + f"\\sqrt{{{r}}}"


def cx_surd(a, b):
    """a + bi where a = (c, r) means c sqrt(r); the imaginary part written i sqrt(3) as in class."""
    (ca, ra), (cb, rb) = a, b
    real = surd(ca, ra) if ca else ""
    mag = abs(cb)
    im = ("" if mag == 1 else str(mag)) + "i" + (f"\\sqrt{{{rb}}}" if rb != 1 else "")
    if not real:
        return ("-" if cb < 0 else "") + im
    return f"{real} {'-' if cb < 0 else '+'} {im}"


def arctan_only(x, y):
    """What tan(theta) = y / x alone gives: the angle in ]-pi/2; pi/2[."""
    return as_angle(abs(x), y if x > 0 else -y)


def value(p):
    return p[0] * math.sqrt(p[1])


def modulus_tex(a, b):
    square = a[0] ** 2 * a[1] + b[0] ** 2 * b[1]
    root = math.isqrt(square)
    if root * root == square:
        return str(root), square
    for k in range(root, 0, -1):
        if square % (k * k) == 0:
            return surd(k, square // (k * k)), square


def eform(r, t):
    """r e^{i t} with t in ]-pi; pi]."""
    t = principal(t)
    if t == 0:
        return r
    exponent = f"-i{angle(-t)}" if t < 0 else f"i{angle(t)}"
    return f"{'' if r == '1' else r}e^{{{exponent}}}"


def _argument(a, b, rank):
    x, y = value(a), value(b)
    theta = as_angle(x, y)
    show = lambda t: f"$\\arg(z) = {angle(principal(t))}\\ [2\\pi]$"
    return item(f"عيّن عمدة للعدد المركب $z = {cx_surd(a, b)}$.",
                show(theta),
                bac.top3(show(theta), [(show(arctan_only(x, y)), "quadrant_ignored"),
                                       (show(as_angle(y, x)), "cos_sin_swapped"),
                                       (show(-theta), "conjugate_sign"),
                                       (show(as_angle(-x, y)), "cos_sign")]),
                "احسب $|z|$ ثم عيّن $\\theta$ بحيث $\\cos\\theta = \\frac{a}{|z|}$ و $\\sin\\theta = \\frac{b}{|z|}$، وانتبه إلى إشارتي $a$ و $b$.",
                [f"$|z| = {modulus_tex(a, b)[0]}$",
                 f"$\\cos\\theta = \\frac{{{surd(*a)}}}{{{modulus_tex(a, b)[0]}}}, \\quad \\sin\\theta = \\frac{{{surd(*b)}}}{{{modulus_tex(a, b)[0]}}}$",
                 show(theta)], rank=rank)


def _exp_form(a, b, rank):
    x, y = value(a), value(b)
    theta = as_angle(x, y)
    r, square = modulus_tex(a, b)
    show = lambda rr, t: f"$z = {eform(rr, t)}$"
    return item(f"اكتب على الشكل الأسي العدد المركب $z = {cx_surd(a, b)}$.",
                show(r, theta),
                bac.top3(show(r, theta), [(show(str(square), theta), "root_forgotten"),
                                          (show(r, arctan_only(x, y)), "quadrant_ignored"),
                                          (show(r, -theta), "conjugate_sign"),
                                          (show(r, as_angle(y, x)), "cos_sin_swapped")]),
                "الشكل الأسي $z = re^{i\\theta}$ حيث $r = |z|$ و $\\theta$ عمدة لـ $z$.",
                [f"$|z| = \\sqrt{{{square}}}$" if r.startswith("\\sqrt") else f"$|z| = \\sqrt{{{square}}} = {r}$", f"$\\arg(z) = {angle(theta)}\\ [2\\pi]$", show(r, theta)], rank=rank)


def _product_exp(r1, t1, r2, t2, rank):
    t1, t2 = F(t1), F(t2)
    show = lambda r, t: f"$z_{{1}}z_{{2}} = {eform(str(r), t)}$"
    right = show(r1 * r2, t1 + t2)
    return item(f"$z_{{1}} = {eform(str(r1), t1)}$ و $z_{{2}} = {eform(str(r2), t2)}$. اكتب $z_{{1}}z_{{2}}$ على الشكل الأسي.",
                right,
                bac.top3(right, [(show(r1 + r2, t1 + t2), "moduli_added"),
                                 (show(r1 * r2, t1 - t2), "quotient_rule_confused"),
                                 (show(r1 * r2, t1), "argument_kept")]),
                "نضرب الطويلتين ونجمع العمدتين، ثم نختار قيس العمدة في $]-\\pi; \\pi]$.",
                [f"$z_{{1}}z_{{2}} = {r1} \\times {r2}\\, e^{{i\\left({angle(t1)} + {paren_angle(t2)}\\right)}}$",
                 f"${angle(t1)} + {paren_angle(t2)} = {reduced(t1 + t2)}$", right],
                rank=rank)


def reduced(t):
    """t, and its principal measure when t lies outside ]-pi; pi]."""
    t = F(t)
    if principal(t) == t:
        return angle(t)
    return f"{angle(t)} \\equiv {angle(principal(t))}\\ [2\\pi]"


def paren_angle(t):
    return f"\\left({angle(t)}\\right)" if t < 0 else angle(t)


def _power_exp(c, s, t, k, rank):
    """(c sqrt(s) e^{it})^k with k even when s = 2."""
    t = F(t)
    base = surd(c, s)
    power = c ** k * (s ** (k // 2) if s != 1 else 1)
    raised = f"{base}^{{{k}}}" if s == 1 else f"\\left({base}\\right)^{{{k}}}"
    show = lambda r, u: f"$z^{{{k}}} = {eform(str(r), u)}$"
    right = show(power, k * t)
    return item(f"$z = {eform(base, t)}$. اكتب $z^{{{k}}}$ على الشكل الأسي.",
                right,
                bac.top3(right, [(show(power, t), "power_argument_kept"),
                                 (show(surd(c * k, s), k * t), "modulus_times_n"),
                                 (show(base, k * t), "modulus_kept")]),
                "دستور موافر: $\\left(re^{i\\theta}\\right)^{n} = r^{n}e^{in\\theta}$، ثم نختار قيس العمدة في $]-\\pi; \\pi]$.",
                [f"$|z^{{{k}}}| = {raised} = {power}$",
                 f"${k} \\times {paren_angle(t)} = {reduced(k * t)}$", right],
                rank=rank)


def _arg_method():
    return item("لكل عددين مركبين غير معدومين $z_{1}$ و $z_{2}$: $\\arg(z_{1}z_{2}) =$",
                "$\\arg(z_{1}) + \\arg(z_{2})\\ [2\\pi]$",
                [("$\\arg(z_{1}) \\times \\arg(z_{2})\\ [2\\pi]$", "arguments_multiplied"),
                 ("$\\arg(z_{1}) - \\arg(z_{2})\\ [2\\pi]$", "quotient_rule_confused")],
                "الشكل الأسي: $e^{i\\alpha} \\times e^{i\\beta} = e^{i(\\alpha + \\beta)}$.",
                ["$r_{1}e^{i\\theta_{1}} \\times r_{2}e^{i\\theta_{2}} = r_{1}r_{2}e^{i(\\theta_{1} + \\theta_{2})}$"], rank=2)


def _cos_method():
    return item("إذا كان $\\theta$ عمدة للعدد المركب غير المعدوم $z = a + bi$ فإن:",
                "$\\cos\\theta = \\frac{a}{|z|},\\ \\sin\\theta = \\frac{b}{|z|}$",
                [("$\\cos\\theta = \\frac{b}{|z|},\\ \\sin\\theta = \\frac{a}{|z|}$", "cos_sin_swapped"),
                 ("$\\cos\\theta = a,\\ \\sin\\theta = b$", "modulus_not_divided")],
                "الجزء الحقيقي يقابل جيب التمام، والجزء التخيلي يقابل الجيب.",
                ["$z = |z|(\\cos\\theta + i\\sin\\theta)$"], rank=1)


def _arg_error(a, b):
    x, y = value(a), value(b)
    theta, wrong = as_angle(x, y), arctan_only(x, y)
    show = lambda t: f"$\\arg(z) = {angle(t)}\\ [2\\pi]$"
    return item(f"كتب تلميذ: $z = {cx_surd(a, b)}$ و $\\tan\\theta = \\frac{{{surd(*b)}}}{{{surd(*a)}}}$ إذن {show(wrong)}. ما الصواب؟",
                show(theta), [(show(wrong), "quadrant_ignored"), (show(-theta), "conjugate_sign")],
                "الجزء الحقيقي سالب: النقطة في الربع الثاني أو الثالث، وقيمة الظل وحدها لا تكفي.",
                [f"$\\cos\\theta < 0$ إذن {show(theta)}"], rank=3)


COMPLEX_EXPONENTIAL = Skill(
    "complex_exponential", "الأعداد المركبة: العمدة والشكل الأسي",
    {**SCIENCE_PLACE, "module": "M6"},
    "تعيين عمدة عدد مركب وكتابته على الشكل الأسي، وحساب جداء وقوة بالشكل الأسي.",
    "z = re^{i\\theta},\\ r = |z|, \\quad re^{i\\alpha} \\times r'e^{i\\beta} = rr'e^{i(\\alpha + \\beta)}, \\quad \\left(re^{i\\theta}\\right)^{n} = r^{n}e^{in\\theta}",
    "-1 + i = \\sqrt{2}e^{i\\frac{3\\pi}{4}}",
    "-1 + i = \\sqrt{2}e^{-i\\frac{\\pi}{4}}",
    {"quadrant_ignored": "أخذ زاوية الظل دون مراعاة إشارة الجزء الحقيقي",
     "cos_sin_swapped": "تبديل جيب التمام والجيب",
     "conjugate_sign": "خطأ في إشارة العمدة (عمدة المرافق)",
     "cos_sign": "خطأ في إشارة جيب التمام",
     "root_forgotten": "نسيان الجذر في حساب الطويلة",
     "moduli_added": "جمع الطويلتين بدل ضربهما",
     "quotient_rule_confused": "طرح العمدتين كما في حاصل القسمة",
     "argument_kept": "إهمال عمدة العامل الثاني",
     "power_argument_kept": "رفع الطويلة إلى القوة دون ضرب العمدة",
     "modulus_times_n": "ضرب الطويلة في الأس بدل رفعها إليه",
     "modulus_kept": "ضرب العمدة في الأس دون رفع الطويلة",
     "arguments_multiplied": "ضرب العمدتين بدل جمعهما",
     "modulus_not_divided": "عدم القسمة على الطويلة"},
    [("argument", "application", _argument,
      [((-1, 1), (1, 1), 1), ((1, 3), (1, 1), 2), ((-1, 1), (1, 3), 2), ((-1, 3), (1, 1), 3), ((1, 1), (-1, 3), 2),
       ((-2, 1), (-2, 1), 2), ((-1, 1), (-1, 3), 3)]),
     ("exp_form", "application", _exp_form,
      [((1, 1), (1, 1), 1), ((-1, 1), (1, 3), 2), ((1, 3), (-1, 1), 2), ((-2, 1), (2, 1), 2), ((2, 1), (2, 3), 3),
       ((-3, 3), (-3, 1), 3), ((3, 1), (-3, 1), 1)]),
     ("product", "application", _product_exp,
      [(2, F(1, 4), 3, F(1, 3), 2), (3, F(1, 6), 2, F(1, 2), 1), (2, F(3, 4), 4, F(1, 2), 2), (5, F(-1, 3), 2, F(5, 6), 3),
       (4, F(2, 3), 3, F(1, 4), 3), (2, F(-1, 4), 5, F(-1, 6), 2), (3, F(5, 6), 3, F(1, 3), 3)]),
     ("power", "application", _power_exp,
      [(1, 2, F(1, 4), 4, 2), (2, 1, F(1, 3), 3, 2), (1, 2, F(-1, 4), 6, 3), (2, 1, F(1, 6), 4, 1), (1, 2, F(3, 4), 2, 1),
       (3, 1, F(-1, 6), 3, 3), (2, 1, F(2, 3), 2, 2)]),
     ("method", "method", lambda which: _arg_method() if which == 0 else _cos_method(), [(0,), (1,)]),
     ("error", "error_analysis", _arg_error, [((-1, 1), (1, 1)), ((-1, 3), (1, 1))])])


# --- M7: the plane's cartesian equation, the line's parametric representation ---------------------

def point3(p):
    return "(" + "\\,;\\,".join(n(x) for x in p) + ")"


def dot(u, v):
    return sum(a * b for a, b in zip(u, v))


def _plane_equation(normal, A, rank):
    d = -dot(normal, A)
    right = f"${bac._plane_text(*normal, d)}$"
    return item(f"في معلم متعامد ومتجانس للفضاء، معادلة ديكارتية للمستوي $(P)$ الذي يشمل النقطة $A{point3(A)}$ و $\\vec{{n}}{point3(normal)}$ شعاع ناظمي له هي:",
                right,
                bac.top3(right, [(f"${bac._plane_text(*normal, -d)}$" if d != 0 else None, "d_sign"),
                                 (f"${bac._plane_text(*A, d)}$", "point_as_normal"),
                                 (f"${bac._plane_text(*normal, 0)}$" if d != 0 else None, "constant_dropped")]),
                "نكتب $ax + by + cz + d = 0$ بمعاملات الشعاع الناظمي، ثم نعيّن $d$ بتعويض إحداثيات $A$.",
                [f"${bac._plane_text(*normal, 0)[:-4]} + d = 0$".replace("+ -", "- "),
                 f"$A \\in (P): {substituted(normal, A)} + d = 0 \\iff d = {d}$", right], rank=rank,
                domain="في معلم متعامد ومتجانس")


def substituted(coefficients, point):
    """a x_A + b y_A + c z_A written out, e.g. 2 \\times 1 + (-1) \\times 0."""
    return " + ".join(f"{paren(c)} \\times {paren(p)}" for c, p in zip(coefficients, point))


def times_bracket(c, body):
    """c(body) after a sign: the coefficient 1 left implicit."""
    return scale(c) + f"({body})"


def lin_t(c, u):
    return lin_var(c, u, "t")


def line_tex(P, v):
    return ",\\ ".join(f"{axis} = {lin_t(c, u)}" for axis, c, u in zip("xyz", P, v))


def parallel(u, v):
    return all(u[i] * v[j] == u[j] * v[i] for i in range(3) for j in range(3))


def _param_line(A, B, rank):
    AB = [b - a for a, b in zip(A, B)]
    right = f"${line_tex(A, AB)}$"
    candidates = [(AB, A, "point_direction_swapped"), (A, [a + b for a, b in zip(A, B)], "coordinates_added"),
                  (A, B, "point_as_direction")]
    wrongs = []
    for P, v, cause in candidates:
        # A mistake that still describes the line would be a right answer.
        on_line = parallel(v, AB) and parallel([p - a for p, a in zip(P, A)], AB)
        if not on_line:
            wrongs.append((f"${line_tex(P, v)}$", cause))
    return item(f"في معلم متعامد ومتجانس للفضاء، $A{point3(A)}$ و $B{point3(B)}$. تمثيل وسيطي للمستقيم $(AB)$ حيث $t \\in \\mathbb{{R}}$ هو:",
                right, bac.top3(right, wrongs),
                "شعاع توجيه $(AB)$ هو $\\overrightarrow{AB}$، والنقطة $A$ تقابل $t = 0$.",
                [f"$\\overrightarrow{{AB}}{point3(AB)}$",
                 "$M \\in (AB) \\iff \\overrightarrow{AM} = t\\overrightarrow{AB}$", right], rank=rank,
                domain="$t \\in \\mathbb{R}$")


def _intersection(normal, A, u, t, rank):
    nu = dot(normal, u)
    d = -(dot(normal, A) + t * nu)
    point = lambda s: f"${point3([a + s * b for a, b in zip(A, u)])}$"
    dropped = F(-dot(normal, A), nu)
    substitution = " + ".join(times_bracket(c, lin_t(p, q)) for c, p, q in zip(normal, A, u) if c)
    right = point(t)
    return item(f"في معلم متعامد ومتجانس للفضاء، المستقيم $(\\Delta)$: ${line_tex(A, u)}$ حيث $t \\in \\mathbb{{R}}$ والمستوي $(P)$: ${bac._plane_text(*normal, d)}$. نقطة تقاطع $(\\Delta)$ و $(P)$ هي:",
                right,
                bac.top3(right, [(point(-t), "t_sign"), (point(dropped), "constant_dropped"),
                                 (f"${point3([t, t, t])}$" if t not in (0,) else None, "parameter_as_point")]),
                "عوّض $x$ و $y$ و $z$ بدلالة $t$ في معادلة المستوي، حل المعادلة في $t$ ثم احسب الإحداثيات.",
                [f"${substitution} {'+' if d >= 0 else '-'} {abs(d)} = 0$".replace("+ -", "- "),
                 f"${poly([nu, dot(normal, A) + d], 't')} = 0 \\iff t = {t}$", right],
                rank=rank, domain="في معلم متعامد ومتجانس")


def _normal_read(normal, A, rank):
    d = -dot(normal, A)
    a, b, c = normal
    right = f"$\\vec{{n}}{point3(normal)}$"
    for v in ([abs(a), abs(b), abs(c)], [b, c, d]):
        if any(v) and parallel(v, normal):
            raise SystemExit(f"normal {normal}: the distractor {v} is a normal too")
    return item(f"في معلم متعامد ومتجانس للفضاء، شعاع ناظمي للمستوي $(P)$: ${bac._plane_text(a, b, c, d)}$ هو:",
                right,
                bac.top3(right, [(f"$\\vec{{n}}{point3([abs(a), abs(b), abs(c)])}$", "sign_dropped"),
                                 (f"$\\vec{{n}}{point3([b, c, d])}$", "constant_included"),
                                 (f"$\\vec{{n}}{point3(A)}$" if not parallel(A, normal) else None, "point_as_normal")]),
                "معاملات $x$ و $y$ و $z$ في المعادلة هي إحداثيات شعاع ناظمي، بإشاراتها.",
                [f"${bac._plane_text(a, b, c, d)}$", f"$\\vec{{n}}{point3(normal)}$"], rank=rank,
                domain="في معلم متعامد ومتجانس")


def _plane_method():
    return item("معادلة المستوي الذي يشمل $A(x_{A}\\,;\\,y_{A}\\,;\\,z_{A})$ و $\\vec{n}(a\\,;\\,b\\,;\\,c)$ ناظمي له:",
                "$a(x - x_{A}) + b(y - y_{A}) + c(z - z_{A}) = 0$",
                [("$a(x + x_{A}) + b(y + y_{A}) + c(z + z_{A}) = 0$", "d_sign"),
                 ("$x_{A}(x - a) + y_{A}(y - b) + z_{A}(z - c) = 0$", "point_as_normal")],
                "$M \\in (P) \\iff \\overrightarrow{AM} \\cdot \\vec{n} = 0$",
                ["$\\overrightarrow{AM}(x - x_{A}\\,;\\,y - y_{A}\\,;\\,z - z_{A})$"], rank=2)


def _line_method():
    return item("المستقيم $(\\Delta)$ الذي يشمل $A$ و $\\vec{u}$ شعاع توجيه له هو مجموعة النقط $M$ حيث:",
                "$\\overrightarrow{AM} = t\\vec{u},\\ t \\in \\mathbb{R}$",
                [("$\\overrightarrow{AM} \\cdot \\vec{u} = 0$", "orthogonal_instead"),
                 ("$\\overrightarrow{AM} = \\vec{u}$", "parameter_forgotten")],
                "$\\overrightarrow{AM}$ و $\\vec{u}$ مرتبطان خطيًا.",
                ["$x = x_{A} + ta,\\ y = y_{A} + tb,\\ z = z_{A} + tc$"], rank=1)


def _plane_error(normal, A):
    d = -dot(normal, A)
    right = f"${bac._plane_text(*normal, d)}$"
    return item(f"المستوي $(P)$ يشمل $A{point3(A)}$ و $\\vec{{n}}{point3(normal)}$ ناظمي له. كتب تلميذ: $(P)$: ${bac._plane_text(*normal, -d)}$. ما الصواب؟",
                right, [(f"${bac._plane_text(*normal, -d)}$", "d_sign"), (f"${bac._plane_text(*A, d)}$", "point_as_normal")],
                "عوّض إحداثيات $A$ في معادلة التلميذ: لا نحصل على $0$.",
                [f"$d = -({substituted(normal, A)}) = {d}$", right], rank=3)


SPACE_PLANE_LINE = Skill(
    "space_plane_line", "معادلة مستوٍ وتمثيل وسيطي لمستقيم في الفضاء",
    {**SCIENCE_PLACE, "module": "M7"},
    "كتابة معادلة ديكارتية لمستوٍ وتمثيل وسيطي لمستقيم، وتعيين نقطة تقاطع مستقيم ومستوٍ.",
    "(P): ax + by + cz + d = 0,\\ \\vec{n}(a\\,;\\,b\\,;\\,c), \\quad (\\Delta): x = x_{A} + t\\alpha,\\ y = y_{A} + t\\beta,\\ z = z_{A} + t\\gamma",
    "A(1\\,;\\,0\\,;\\,2),\\ \\vec{n}(2\\,;\\,-1\\,;\\,1): \\quad 2x - y + z - 4 = 0",
    "A(1\\,;\\,0\\,;\\,2),\\ \\vec{n}(2\\,;\\,-1\\,;\\,1): \\quad 2x - y + z + 4 = 0",
    {"d_sign": "خطأ في إشارة الثابت d",
     "point_as_normal": "الخلط بين إحداثيات النقطة والشعاع الناظمي",
     "constant_dropped": "إهمال الحد الثابت d",
     "point_direction_swapped": "تبديل النقطة وشعاع التوجيه",
     "coordinates_added": "جمع إحداثيات النقطتين بدل طرحها",
     "point_as_direction": "اعتبار إحداثيات النقطة B شعاع توجيه",
     "t_sign": "خطأ في إشارة الوسيط t",
     "parameter_as_point": "اعتبار قيمة الوسيط إحداثيات النقطة",
     "sign_dropped": "إهمال إشارات المعاملات",
     "constant_included": "إدخال الحد الثابت في إحداثيات الشعاع الناظمي",
     "orthogonal_instead": "الخلط بين معادلة مستقيم ومعادلة مستوٍ عمودي",
     "parameter_forgotten": "نسيان الوسيط t"},
    [("plane_equation", "application", _plane_equation,
      [((2, -1, 1), (1, 0, 2), 1), ((1, 2, -3), (2, 1, 1), 2), ((3, 1, 2), (-1, 2, 1), 2), ((1, -1, 4), (0, 3, 1), 1),
       ((2, 3, -1), (1, -2, 2), 3), ((-1, 2, 2), (3, 1, -1), 2), ((4, -2, 1), (1, 1, 2), 3)]),
     ("param_line", "application", _param_line,
      [((1, 2, -1), (3, 1, 2), 1), ((0, 1, 3), (2, -1, 4), 2), ((2, -1, 1), (1, 3, 0), 2), ((1, 0, 2), (4, 2, 1), 3),
       ((-1, 2, 0), (1, 1, 3), 2), ((3, 1, -2), (2, 4, 1), 3), ((2, 2, 1), (0, 3, 4), 1)]),
     ("intersection", "application", _intersection,
      [((1, 1, 1), (1, 0, 2), (1, 2, -1), 2, 2), ((2, -1, 1), (0, 1, 1), (1, 1, 2), 1, 1), ((1, 2, -1), (2, 0, 1), (1, -1, 1), -2, 3),
       ((3, 1, -2), (1, 1, 0), (1, 0, 1), 3, 2), ((1, -1, 2), (0, 2, 1), (2, 1, 1), -1, 3), ((2, 1, 1), (1, -1, 2), (0, 1, 1), 2, 2),
       ((1, 3, 1), (2, 1, -1), (1, 1, -2), 1, 3)]),
     ("normal", "application", _normal_read,
      [((2, -1, 3), (1, 1, 0), 1), ((1, 4, -2), (2, 0, 1), 1), ((-3, 1, 2), (1, 2, 1), 2), ((5, -2, 1), (0, 1, 3), 2),
       ((1, -3, -2), (2, 1, 1), 1), ((4, 1, -1), (1, -1, 2), 3), ((-2, 3, 1), (1, 1, -1), 2)]),
     ("method", "method", lambda which: _plane_method() if which == 0 else _line_method(), [(0,), (1,)]),
     ("error", "error_analysis", _plane_error, [((1, 2, -1), (2, 1, 3)), ((3, -1, 2), (1, 2, 1))])],
    foundation_routes={"d_sign": "base_signs"})


# --- M8: the binomial law -------------------------------------------------------------------------

def comb(k, total):
    return math.comb(total, k)


def _pmf(trials, p, k, rank):
    p = F(p)
    q = 1 - p
    c = comb(k, trials)
    right = c * p ** k * q ** (trials - k)
    show = lambda v: f"$P(X = {k}) = {n(v)}$"
    return item(f"نكرر ${trials}$ مرات بصفة مستقلة تجربة احتمال نجاحها $p = {n(p)}$، و $X$ عدد النجاحات. احسب $P(X = {k})$.",
                show(right),
                bac.top3(show(right), [(show(p ** k * q ** (trials - k)), "coefficient_dropped"),
                                       (show(c * p ** (trials - k) * q ** k), "exponents_swapped"),
                                       # a "probability" above 1 would give itself away
                                       (show(c * p ** k) if c * p ** k < 1 else None, "failures_dropped")]),
                "$X$ يتبع القانون الثنائي $\\mathcal{B}(n\\,;\\,p)$: $P(X = k) = C_{n}^{k}p^{k}(1 - p)^{n-k}$.",
                [f"$P(X = {k}) = C_{{{trials}}}^{{{k}}}\\left({n(p)}\\right)^{{{k}}}\\left({n(q)}\\right)^{{{trials - k}}}$",
                 f"$= {c} \\times {n(p ** k)} \\times {n(q ** (trials - k))} = {n(right)}$"], rank=rank)


def _at_least_one(trials, p, rank):
    p = F(p)
    q = 1 - p
    right = 1 - q ** trials
    show = lambda v: f"$P(X \\geq 1) = {n(v)}$"
    return item(f"يتبع المتغير العشوائي $X$ القانون الثنائي ذا الوسيطين $n = {trials}$ و $p = {n(p)}$. احسب $P(X \\geq 1)$.",
                show(right),
                bac.top3(show(right), [(show(q ** trials), "complement_forgotten"),
                                       (show(1 - p ** trials), "power_of_success"),
                                       (show(trials * p * q ** (trials - 1)), "at_least_as_exactly")]),
                "الحادثة العكسية لـ $X \\geq 1$ هي $X = 0$.",
                [f"$P(X = 0) = \\left({n(q)}\\right)^{{{trials}}} = {n(q ** trials)}$",
                 f"$P(X \\geq 1) = 1 - {n(q ** trials)} = {n(right)}$"], rank=rank)


def _moments(trials, p, which, rank):
    p = F(p)
    q = 1 - p
    mean, variance = trials * p, trials * p * q
    name = "E(X)" if which == "E" else "V(X)"
    right = mean if which == "E" else variance
    show = lambda v: f"${name} = {n(v)}$"
    wrongs = ([(show(trials * q), "success_failure_swapped"), (show(variance), "mean_variance_confused"),
               (show(p), "trials_dropped")] if which == "E" else
              [(show(mean), "mean_variance_confused"), (show(trials * p * p), "variance_p_squared"),
               (show(trials * q), "success_failure_swapped")])
    word = "الأمل الرياضياتي" if which == "E" else "التباين"
    return item(f"يتبع المتغير العشوائي $X$ القانون الثنائي $\\mathcal{{B}}\\left({trials}\\,;\\,{n(p)}\\right)$. احسب {word} ${name}$.",
                show(right), bac.top3(show(right), wrongs),
                "$E(X) = np$ و $V(X) = np(1 - p)$.",
                [f"${name} = {trials} \\times {n(p)}" + (f" \\times {n(q)}" if which == "V" else "") + f" = {n(right)}$"],
                rank=rank)


def _recognize(red, green, draws, rank):
    total = red + green
    law = lambda k, p: f"$\\mathcal{{B}}\\left({k}\\,;\\,{n(p)}\\right)$"
    right = law(draws, F(red, total))
    return item(f"يحوي كيس {counted(red, 'ball')} حمراء و{counted(green, 'ball')} خضراء. نسحب كرية ونعيدها إلى الكيس، ونكرر ذلك {counted(draws, 'time', False)}. $X$ عدد الكريات الحمراء المسحوبة. $X$ يتبع القانون:",
                right,
                bac.top3(right, [(law(draws, F(red, green)) if red < green else None, "ratio_of_colours"),
                                 (law(total, F(red, total)), "balls_as_trials"),
                                 (law(draws, F(green, total)), "success_failure_swapped")]),
                "السحب مع الإرجاع: التجارب متماثلة ومستقلة، و $p$ احتمال سحب كرية حمراء في سحب واحد.",
                [f"$n = {draws}$ و $p = \\frac{{{red}}}{{{total}}}$" if F(red, total).denominator == total else
                 f"$n = {draws}$ و $p = \\frac{{{red}}}{{{total}}} = {n(F(red, total))}$", right], rank=rank)


def _binomial_method():
    return item("إذا كان $X$ يتبع القانون الثنائي $\\mathcal{B}(n\\,;\\,p)$ فإن $P(X = k) =$",
                "$C_{n}^{k}p^{k}(1 - p)^{n-k}$",
                [("$p^{k}(1 - p)^{n-k}$", "coefficient_dropped"), ("$C_{n}^{k}p^{n-k}(1 - p)^{k}$", "exponents_swapped")],
                "نعدّ المسارات التي فيها $k$ نجاحًا بالضبط: عددها $C_{n}^{k}$.",
                ["كل مسار فيه $k$ نجاحًا و $n - k$ إخفاقًا احتماله $p^{k}(1 - p)^{n-k}$."], rank=2)


def _at_least_method():
    return item("إذا كان $X$ يتبع القانون الثنائي $\\mathcal{B}(n\\,;\\,p)$ فإن $P(X \\geq 1) =$",
                "$1 - (1 - p)^{n}$",
                [("$1 - p^{n}$", "power_of_success"), ("$np(1 - p)^{n-1}$", "at_least_as_exactly")],
                "نمر بالحادثة العكسية: لا نجاح في أي تجربة.",
                ["$P(X \\geq 1) = 1 - P(X = 0)$"], rank=2)


def _pmf_error(trials, p, k):
    p = F(p)
    q = 1 - p
    c = comb(k, trials)
    show = lambda v: f"$P(X = {k}) = {n(v)}$"
    bare = p ** k * q ** (trials - k)
    assert c * p ** k < 1, "the dropped-failures option must still look like a probability"
    return item(f"$X$ يتبع $\\mathcal{{B}}\\left({trials}\\,;\\,{n(p)}\\right)$. كتب تلميذ: $P(X = {k}) = \\left({n(p)}\\right)^{{{k}}}\\left({n(q)}\\right)^{{{trials - k}}} = {n(bare)}$. ما الصواب؟",
                show(c * bare), [(show(bare), "coefficient_dropped"), (show(c * p ** k), "failures_dropped")],
                f"نسي التلميذ عدد المسارات $C_{{{trials}}}^{{{k}}} = {c}$.",
                [f"$P(X = {k}) = {c} \\times {n(bare)} = {n(c * bare)}$"], rank=3)


PROB_BINOMIAL = Skill(
    "prob_binomial", "القانون الثنائي",
    {**SCIENCE_PLACE, "module": "M8"},
    "التعرف على القانون الثنائي وحساب $P(X = k)$ و $P(X \\geq 1)$ والأمل الرياضياتي والتباين.",
    "P(X = k) = C_{n}^{k}p^{k}(1 - p)^{n-k}, \\quad E(X) = np, \\quad V(X) = np(1 - p)",
    "n = 3,\\ p = \\frac{1}{2}: \\quad P(X = 1) = 3 \\times \\frac{1}{2} \\times \\frac{1}{4} = \\frac{3}{8}",
    "n = 3,\\ p = \\frac{1}{2}: \\quad P(X = 1) = \\frac{1}{2} \\times \\frac{1}{4} = \\frac{1}{8}",
    {"coefficient_dropped": "نسيان المعامل $C_{n}^{k}$",
     "exponents_swapped": "تبديل أسّي $p$ و $1 - p$",
     "failures_dropped": "نسيان احتمال الإخفاقات $(1 - p)^{n-k}$",
     "complement_forgotten": "حساب $P(X = 0)$ ونسيان الحادثة العكسية",
     "power_of_success": "استعمال $p^{n}$ بدل $(1 - p)^{n}$",
     "at_least_as_exactly": "حساب $P(X = 1)$ بدل $P(X \\geq 1)$",
     "success_failure_swapped": "تبديل احتمال النجاح واحتمال الإخفاق",
     "mean_variance_confused": "الخلط بين الأمل الرياضياتي والتباين",
     "trials_dropped": "نسيان عدد التجارب n",
     "variance_p_squared": "استعمال $p^{2}$ بدل $p(1 - p)$ في التباين",
     "ratio_of_colours": "قسمة عدد الحمراء على عدد الخضراء",
     "balls_as_trials": "اعتبار عدد الكريات عدد التجارب"},
    [("pmf", "application", _pmf,
      [(3, F(1, 5), 1, 1), (4, F(1, 3), 2, 2), (5, F(1, 4), 2, 2), (4, F(1, 4), 1, 2), (3, F(2, 5), 2, 3),
       (5, F(1, 3), 1, 3), (4, F(3, 5), 3, 3)]),
     ("at_least_one", "application", _at_least_one,
      [(3, F(1, 2), 1), (4, F(1, 3), 2), (3, F(1, 4), 2), (5, F(1, 2), 2), (2, F(2, 5), 1), (4, F(1, 5), 3),
       (3, F(2, 3), 3)]),
     ("moments", "application", _moments,
      [(10, F(1, 4), "E", 1), (12, F(1, 3), "V", 2), (20, F(2, 5), "V", 3), (8, F(3, 4), "E", 1), (15, F(1, 5), "V", 2),
       (9, F(2, 3), "V", 3), (25, F(3, 5), "E", 2)]),
     ("recognize", "application", _recognize,
      [(3, 5, 4, 1), (3, 7, 5, 2), (4, 6, 3, 2), (5, 3, 6, 3), (4, 5, 3, 1), (6, 4, 5, 3), (3, 4, 6, 2)]),
     ("method", "method", lambda which: _binomial_method() if which == 0 else _at_least_method(), [(0,), (1,)]),
     ("error", "error_analysis", _pmf_error, [(4, F(1, 4), 2), (3, F(1, 3), 2)])])


# --- M9: gcd, Bezout and Gauss (mathematics and technical maths) ----------------------------------

def euclid(a, b):
    """The remainders of Euclid's algorithm for a > b > 0, the last one 0."""
    out = []
    while b:
        a, b = b, a % b
        out.append(b)
    return out


def _gcd(a, b, rank):
    g = math.gcd(a, b)
    rests = euclid(a, b)
    previous = rests[-3] if len(rests) >= 3 else b
    smallest = next(p for p in range(2, g + 1) if g % p == 0)
    lines = []
    x, y = a, b
    while y:
        lines.append(f"${x} = {y} \\times {x // y} + {x % y}$")
        x, y = y, x % y
    return item(f"باستعمال خوارزمية إقليدس، عيّن $\\text{{PGCD}}({a}\\,;\\,{b})$.",
                f"${g}$",
                bac.top3(f"${g}$", [(f"${previous}$", "previous_remainder"), (f"${a * b // g}$", "lcm_instead"),
                                    (f"${g // smallest}$" if g // smallest > 1 else None, "not_greatest")]),
                "القاسم المشترك الأكبر هو آخر باقٍ غير معدوم في خوارزمية إقليدس.",
                lines + [f"$\\text{{PGCD}}({a}\\,;\\,{b}) = {g}$"], rank=rank)


def _particular(a, b, c, x0, y0, rank):
    """Which pair solves ax + by = c (c = a x0 + b y0)."""
    show = lambda x, y: f"$({x}\\,;\\,{y})$"
    candidates = [(y0, x0, "pair_swapped"), (x0, -y0, "sign_slip"), (-x0, y0, "sign_slip"),
                  (x0 + b, y0 + a, "signs_same")]
    wrongs = [(show(x, y), cause) for x, y, cause in candidates if a * x + b * y != c]
    return item(f"من بين الثنائيات التالية، حل في $\\mathbb{{Z}}^{{2}}$ للمعادلة ${poly([a, 0])}{_signed(b, 'y')} = {c}$ هو:",
                show(x0, y0), bac.top3(show(x0, y0), wrongs),
                "عوّض كل ثنائية في الطرف الأيسر وقارن بالطرف الأيمن.",
                [f"${a} \\times {paren(x0)} + {paren(b)} \\times {paren(y0)} = {a * x0} + {paren(b * y0)} = {c}$"],
                rank=rank)


def _general(a, b, c, x0, y0, rank):
    """General solution of ax + by = c from (x0, y0)."""
    g = math.gcd(a, b)
    show = lambda mx, my: f"$(x\\,;\\,y) = \\left({lin_k(x0, mx)}\\,;\\,{lin_k(y0, my)}\\right),\\ k \\in \\mathbb{{Z}}$"
    right = show(b // g, -(a // g))
    equation = f"{poly([a, 0])}{_signed(b, 'y')} = {c}"
    return item(f"$(E)$: ${equation}$. الثنائية $({x0}\\,;\\,{y0})$ حل خاص لـ $(E)$. حلول $(E)$ في $\\mathbb{{Z}}^{{2}}$ هي:",
                right,
                bac.top3(right, [(show(b, -a) if g > 1 else None, "not_divided_by_gcd"),
                                 (show(b // g, a // g), "signs_same"),
                                 (show(a // g, -(b // g)), "coefficients_swapped")]),
                "اطرح $a x_{0} + b y_{0} = c$ من $ax + by = c$ ثم استعمل مبرهنة غوص بعد القسمة على $\\text{PGCD}(a\\,;\\,b)$.",
                [f"${a}(x{_signed(-x0)}) = {scale(-b)}(y{_signed(-y0)})$",
                 f"$\\text{{PGCD}}({a}\\,;\\,{abs(b)}) = {g}$: ${scale(a // g)}(x{_signed(-x0)}) = {scale(-b // g)}(y{_signed(-y0)})$",
                 right], rank=rank)


def lin_k(c, m):
    return lin_var(c, m, "k")


def _gauss(a, b, rank):
    """a x = b y with gcd(a, b) = 1 gives b | x."""
    return item(f"$x$ و $y$ عددان صحيحان حيث ${a}x = {b}y$. بما أن $\\text{{PGCD}}({a}\\,;\\,{b}) = 1$ فإن:",
                f"${b} \\mid x$",
                [(f"${a} \\mid x$", "gauss_wrong_factor"), (f"${a * b} \\mid x$", "product_divides"),
                 (f"${b} \\mid y$", "gauss_wrong_factor")],
                "مبرهنة غوص: إذا قسم $b$ الجداء $ax$ وكان $b$ أوليًا مع $a$ فإن $b$ يقسم $x$.",
                [f"${b} \\mid {a}x$ و $\\text{{PGCD}}({b}\\,;\\,{a}) = 1$ إذن ${b} \\mid x$",
                 f"وبالمثل ${a} \\mid y$"], rank=rank)


def _bezout_method():
    return item("مبرهنة بيزو: العددان الصحيحان $a$ و $b$ أوليان فيما بينهما إذا وفقط إذا:",
                "$\\exists (u\\,;\\,v) \\in \\mathbb{Z}^{2},\\ au + bv = 1$",
                [("$\\exists (u\\,;\\,v) \\in \\mathbb{N}^{2},\\ au + bv = 1$", "naturals_only"),
                 ("$\\exists (u\\,;\\,v) \\in \\mathbb{Z}^{2},\\ au + bv = 0$", "bezout_zero")],
                "معاملا بيزو عددان صحيحان وأحدهما سالب عادة.",
                ["$3 \\times (-1) + 2 \\times 2 = 1$"], rank=2)


def _gauss_method():
    return item("مبرهنة غوص: إذا كان $a \\mid bc$ و $\\text{PGCD}(a\\,;\\,b) = 1$ فإن:",
                "$a \\mid c$",
                [("$a \\mid b$", "gauss_wrong_factor"), ("$ab \\mid c$", "product_divides")],
                "العامل الأولي مع $a$ لا يساهم في القسمة.",
                ["$4 \\mid 3c \\Rightarrow 4 \\mid c$"], rank=1)


def _general_error(a, b, c, x0, y0):
    g = math.gcd(a, b)
    show = lambda mx, my: f"$(x\\,;\\,y) = \\left({lin_k(x0, mx)}\\,;\\,{lin_k(y0, my)}\\right)$"
    return item(f"$(E)$: ${poly([a, 0])}{_signed(b, 'y')} = {c}$ و $({x0}\\,;\\,{y0})$ حل خاص. كتب تلميذ: {show(b, -a)[:-1]},\\ k \\in \\mathbb{{Z}}$. ما الصواب؟",
                show(b // g, -(a // g)), [(show(b, -a), "not_divided_by_gcd"), (show(b // g, a // g), "signs_same")],
                f"نسي التلميذ القسمة على $\\text{{PGCD}}({a}\\,;\\,{abs(b)}) = {g}$: تضيع حلول كثيرة.",
                [f"${scale(a // g)}(x{_signed(-x0)}) = {scale(-b // g)}(y{_signed(-y0)})$ و $\\text{{PGCD}}({a // g}\\,;\\,{abs(b // g)}) = 1$"],
                rank=3)


ARITH_GCD_BEZOUT = Skill(
    "arith_gcd_bezout", "القاسم المشترك الأكبر ومبرهنتا بيزو وغوص",
    # Arithmetic is taught in the mathematics and technical streams only.
    {"level": "3AS", "streams": ["mathematics", "technical_math"], "module": "M9"},
    "تعيين القاسم المشترك الأكبر بخوارزمية إقليدس، واستعمال مبرهنتي بيزو وغوص لحل المعادلة $ax + by = c$ في $\\mathbb{Z}^{2}$.",
    "ax + by = c,\\ d = \\text{PGCD}(a\\,;\\,b): \\quad (x\\,;\\,y) = \\left(x_{0} + \\frac{b}{d}k\\,;\\,y_{0} - \\frac{a}{d}k\\right),\\ k \\in \\mathbb{Z}",
    "4x + 6y = 2,\\ (x_{0}\\,;\\,y_{0}) = (-1\\,;\\,1): \\quad (x\\,;\\,y) = (-1 + 3k\\,;\\,1 - 2k)",
    "4x + 6y = 2,\\ (x_{0}\\,;\\,y_{0}) = (-1\\,;\\,1): \\quad (x\\,;\\,y) = (-1 + 6k\\,;\\,1 - 4k)",
    {"previous_remainder": "أخذ باقٍ سابق بدل آخر باقٍ غير معدوم",
     "lcm_instead": "حساب المضاعف المشترك الأصغر بدل القاسم المشترك الأكبر",
     "not_greatest": "أخذ قاسم مشترك غير الأكبر",
     "pair_swapped": "تبديل x و y",
     "sign_slip": "خطأ في الإشارة",
     "signs_same": "الإشارة نفسها في عبارتي x و y",
     "not_divided_by_gcd": "عدم القسمة على القاسم المشترك الأكبر",
     "coefficients_swapped": "تبديل المعاملين في الحل العام",
     "gauss_wrong_factor": "تطبيق مبرهنة غوص على العامل الخطأ",
     "product_divides": "استنتاج أن الجداء يقسم العدد",
     "naturals_only": "حصر معاملي بيزو في الأعداد الطبيعية",
     "bezout_zero": "الخلط بين علاقة بيزو والتعامد"},
    [("gcd", "application", _gcd,
      [(84, 36, 1), (126, 45, 2), (231, 63, 2), (360, 84, 3), (252, 198, 3), (144, 60, 1), (275, 100, 2)]),
     ("particular", "application", _particular,
      [(3, 5, 11, 2, 1, 1), (4, -3, 5, 2, 1, 1), (7, 2, 3, 1, -2, 2), (5, -2, 12, 2, -1, 2), (6, 5, 4, -1, 2, 3),
       (9, -4, 1, 1, 2, 3), (2, 7, 1, -3, 1, 2)]),
     ("general", "application", _general,
      [(4, 6, 2, -1, 1, 2), (3, 5, 1, 2, -1, 2), (6, 9, 3, 2, -1, 3), (5, -3, 1, 2, 3, 3), (10, 4, 6, 1, -1, 2),
       (7, 3, 1, 1, -2, 1), (8, 12, 4, 2, -1, 3)]),
     ("gauss", "application", _gauss,
      [(3, 4, 1), (5, 7, 1), (9, 4, 2), (8, 15, 2), (7, 10, 3), (11, 6, 3), (4, 9, 2)]),
     ("method", "method", lambda which: _bezout_method() if which == 0 else _gauss_method(), [(0,), (1,)]),
     ("error", "error_analysis", _general_error, [(6, 4, 2, 1, -1), (9, 6, 3, 1, -1)])])


SKILLS = [DERIVATIVE_TANGENT, EXP_LN_EQUATIONS, COMPLEX_EXPONENTIAL, SPACE_PLANE_LINE, PROB_BINOMIAL,
          ARITH_GCD_BEZOUT]


def _grown(module, *lines):
    """The module's record with the new skills' goals added to its checklist."""
    known = adaptive_skills.MODULES[module]
    return {"title": known["title"], "checklist": list(known["checklist"]) + list(lines)}


MODULES = {
    "M3": _grown("M3", "أكتب معادلة المماس في نقطة", "أستنتج اتجاه التغير من إشارة المشتقة"),
    "M5": _grown("M5", "أطبّق خواص الدالة الأسية", "أحل معادلة أو متراجحة بعد كتابة شرط الوجود"),
    "M6": _grown("M6", "أعيّن عمدة عدد مركب", "أكتب عددًا مركبًا على الشكل الأسي"),
    "M7": _grown("M7", "أكتب معادلة ديكارتية لمستوٍ", "أكتب تمثيلًا وسيطيًا لمستقيم"),
    "M8": _grown("M8", "أتعرّف على القانون الثنائي وأحسب احتمالاته"),
    "M9": _grown("M9", "أعيّن القاسم المشترك الأكبر بخوارزمية إقليدس", "أحل المعادلة $ax + by = c$ بمبرهنتي بيزو وغوص"),
}

TEACHER = {
    "derivative_tangent": ("نتحقق: النقطة $(x_{0}; f(x_{0}))$ تحقق معادلة المماس المحصل عليها.",
                           "نسيان $-x_{0}$ في $(x - x_{0})$."),
    "prob_binomial": ("نتحقق: كل احتمال محسوب محصور بين 0 و 1، ومجموع $P(X = k)$ لكل قيم $k$ يساوي 1.",
                      "نسيان عدد المسارات $C_{n}^{k}$."),
}
