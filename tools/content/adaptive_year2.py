"""2AS skills the beginner steps name: second-degree reasoning, domains and composition, the study of
a function by its derivative, and the sum of a geometric sequence. Each gives beginners two simple
items that follow the worked example."""
from fractions import Fraction as F
from math import isqrt

from adaptive_lib import Skill, counted, item, pair, paren, poly, roots, tex_num as n
from adaptive_streams import dec
import adaptive_final as final
import adaptive_bac as bac
from adaptive_fourth import _median

SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]
AS2_FUN = {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_FUN"} for s in SCIENCE]}
AS2_SEQ = {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_SEQ"} for s in SCIENCE]}
BEGINNERS = ["2AS"]


# --- second degree: discriminant, roots, factorised form ---------------------------------------

def _discriminant(a, b, c):
    right = b * b - 4 * a * c
    return item(f"احسب المميز $\\Delta$ لكثير الحدود $P(x) = {poly([a, b, c])}$.",
                f"$\\Delta = {right}$",
                [(f"$\\Delta = {b * b + 4 * a * c}$", "sign_4ac"), (f"$\\Delta = {b - 4 * a * c}$", "b_not_squared"),
                 (f"$\\Delta = {-b * b - 4 * a * c}$", "square_sign")],
                "$\\Delta = b^{2} - 4ac$، ومربع عدد سالب موجب.",
                [f"$\\Delta = {paren(b)}^{{2}} - 4 \\times {paren(a)} \\times {paren(c)}$", f"$\\Delta = {right}$"], rank=1)


def _roots_by_delta(a, r, s):
    """a(x - r)(x - s) expanded; the roots by the discriminant."""
    b, c = -a * (r + s), a * r * s
    delta = b * b - 4 * a * c
    root = isqrt(delta)
    return item(f"حلّ في $\\mathbb{{R}}$ المعادلة: ${poly([a, b, c])} = 0$",
                f"${roots([r, s])}$",
                [(f"${roots([-r, -s])}$", "root_sign"),
                 (f"${roots([-b - root, -b + root])}$" if a == 1 else f"${roots([F(-b - root, a), F(-b + root, a)])}$",
                  "two_a_forgotten"),
                 ("$S = \\varnothing$", "discriminant_sign")],
                "احسب $\\Delta$ ثم $x = \\frac{-b \\pm \\sqrt{\\Delta}}{2a}$.",
                [f"$\\Delta = {paren(b)}^{{2}} - 4 \\times {paren(a)} \\times {paren(c)} = {delta}$",
                 f"$x_{{1}} = \\frac{{{-b} - {root}}}{{{2 * a}}} = {n(F(-b - root, 2 * a))}, \\quad x_{{2}} = \\frac{{{-b} + {root}}}{{{2 * a}}} = {n(F(-b + root, 2 * a))}$"],
                rank=2)


def _factorised(a, r, s):
    b, c = -a * (r + s), a * r * s
    lead = "" if a == 1 else ("-" if a == -1 else str(a))
    return item(f"للمعادلة ${poly([a, b, c])} = 0$ الحلان ${r}$ و ${s}$. الشكل المحلّل لـ ${poly([a, b, c])}$ هو:",
                f"${lead}({poly([1, -r])})({poly([1, -s])})$",
                # with opposite roots the sign slip gives the answer back, its factors swapped
                [(f"${lead}({poly([1, r])})({poly([1, s])})$" if s != -r else None, "root_sign"),
                 (f"$({poly([1, -r])})({poly([1, -s])})$" if a != 1 else None, "leading_dropped"),
                 (f"${lead}({poly([1, -r])})({poly([1, s])})$", "root_sign_one")],
                "$ax^{2} + bx + c = a(x - x_{1})(x - x_{2})$",
                [f"${lead}({poly([1, -r])})({poly([1, -s])}) = {poly([a, b, c])}$"], rank=3)


def _quadratic_method(a, b, c):
    return item(f"لحل المعادلة ${poly([a, b, c])} = 0$ نحسب أوّلًا:",
                f"$\\Delta = {paren(b)}^{{2}} - 4 \\times {paren(a)} \\times {paren(c)}$",
                [(f"$\\Delta = {paren(b)}^{{2}} + 4 \\times {paren(a)} \\times {paren(c)}$", "sign_4ac"),
                 (f"$\\Delta = {paren(b)} - 4 \\times {paren(a)} \\times {paren(c)}$", "b_not_squared")],
                "المميز يحدد عدد الحلول: موجب تمامًا حلان، معدوم حل مضاعف، سالب لا حل.",
                [f"$\\Delta = {b * b - 4 * a * c}$"], rank=2)


def _quadratic_error(a, b, c):
    return item(f"حسب تلميذ مميز ${poly([a, b, c])}$ فوجد $\\Delta = {-b * b - 4 * a * c}$. ما القيمة الصحيحة؟",
                f"$\\Delta = {b * b - 4 * a * c}$",
                [(f"$\\Delta = {-b * b - 4 * a * c}$", "square_sign"), (f"$\\Delta = {b * b + 4 * a * c}$", "sign_4ac")],
                f"مربع ${b}$ هو ${b * b}$ وهو موجب.",
                [f"$\\Delta = {paren(b)}^{{2}} - 4 \\times {paren(a)} \\times {paren(c)} = {b * b - 4 * a * c}$"], rank=3)


def _beginner_product(r, s):
    """x^2 - (r + s)x + rs = (x - r)(x - s): the worked example's road."""
    return item(f"بما أن ${poly([1, -(r + s), r * s])} = ({poly([1, -r])})({poly([1, -s])})$، فإن حلول المعادلة ${poly([1, -(r + s), r * s])} = 0$ هي:",
                f"${roots([r, s])}$",
                [(f"${roots([-r, -s])}$", "root_sign"), (f"${roots([r])}$", "one_factor_only")],
                "الجداء معدوم إذا انعدم أحد عامليه.",
                [f"${poly([1, -r])} = 0$ أو ${poly([1, -s])} = 0$", f"${roots([r, s])}$"], rank=1)


AS2_QUADRATIC_REASONING = Skill(
    "as2_quadratic_reasoning", "كثير الحدود من الدرجة الثانية: المميز والحلول والتحليل",
    AS2_FUN,
    "حساب المميز وحل معادلة من الدرجة الثانية وكتابة الشكل المحلّل.",
    "\\Delta = b^{2} - 4ac, \\quad x_{1,2} = \\frac{-b \\pm \\sqrt{\\Delta}}{2a}",
    "x^{2} - 5x + 6 = 0:\\ \\Delta = 25 - 24 = 1,\\ S = \\{2; 3\\}",
    "x^{2} - 5x + 6 = 0:\\ S = \\{-2; -3\\}",
    {"sign_4ac": "جمع $4ac$ بدل طرحه",
     "b_not_squared": "نسيان تربيع b",
     "square_sign": "اعتبار مربع عدد سالب سالبًا",
     "root_sign": "خطأ في إشارة الحلول",
     "root_sign_one": "خطأ في إشارة أحد الحلين",
     "two_a_forgotten": "نسيان القسمة على $2a$",
     "discriminant_sign": "الخطأ في إشارة المميز",
     "leading_dropped": "نسيان المعامل a في الشكل المحلّل",
     "one_factor_only": "الاكتفاء بعامل واحد"},
    [("discriminant", "application", _discriminant,
      [(1, -5, 6), (2, 3, -2), (1, 4, 4), (3, -2, 1), (1, -7, 10), (2, -5, -3), (-1, 3, 4), (4, 4, 1), (1, 6, 5),
       (2, -1, -6)]),
     ("roots", "application", _roots_by_delta,
      [(1, 2, 3), (1, -1, 4), (1, 1, 5), (2, 1, 3), (1, -2, -3), (1, 3, 4), (2, -1, 2), (1, -4, 2), (3, 1, 2)]),
     ("factorised", "application", _factorised,
      [(2, 1, 3), (1, -2, 5), (3, 1, -1), (1, 4, -3), (2, -1, -4), (-1, 2, 3), (1, 3, 6), (2, 2, 5)]),
     ("method", "method", _quadratic_method, [(1, -3, 2), (2, 5, -3)]),
     ("error", "error_analysis", _quadratic_error, [(1, -6, 5), (2, -3, 1)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_product, (2, 3)),
              ("practice", BEGINNERS, _beginner_product, (1, 4))])


# --- domains and composition -------------------------------------------------------------------

def _rational_domain(a):
    return item(f"مجموعة تعريف الدالة $f(x) = \\frac{{3}}{{{poly([1, -a])}}}$ هي:",
                f"$D_f = \\mathbb{{R}} \\setminus \\{{{a}\\}}$",
                [(f"$D_f = \\mathbb{{R}} \\setminus \\{{{-a}\\}}$", "root_sign"), ("$D_f = \\mathbb{R}$", "no_restriction"),
                 (f"$D_f = ]{a}; +\\infty[$", "root_confusion")],
                "نستبعد القيمة التي تعدم المقام.",
                [f"${poly([1, -a])} = 0 \\iff x = {a}$", f"$D_f = \\mathbb{{R}} \\setminus \\{{{a}\\}}$"], rank=1)


def _root_domain(a):
    return item(f"مجموعة تعريف الدالة $f(x) = \\sqrt{{{poly([1, -a])}}}$ هي:",
                f"$D_f = [{a}; +\\infty[$",
                [(f"$D_f = ]{a}; +\\infty[$", "bound_excluded"), (f"$D_f = ]-\\infty; {a}]$", "inequality_reversed"),
                 (f"$D_f = [{-a}; +\\infty[$", "root_sign")],
                "ما تحت الجذر يجب أن يكون موجبًا أو معدومًا.",
                [f"${poly([1, -a])} \\geq 0 \\iff x \\geq {a}$", f"$D_f = [{a}; +\\infty[$"], rank=2)


def _root_domain_reversed(b):
    return item(f"مجموعة تعريف الدالة $f(x) = \\sqrt{{{poly([-1, b])}}}$ هي:",
                f"$D_f = ]-\\infty; {b}]$",
                [(f"$D_f = [{b}; +\\infty[$", "inequality_reversed"), (f"$D_f = ]-\\infty; {b}[$", "bound_excluded"),
                 (f"$D_f = ]-\\infty; {-b}]$", "root_sign")],
                "حلّ المتراجحة $b - x \\geq 0$: عند القسمة على $-1$ تنعكس المتراجحة.",
                [f"${poly([-1, b])} \\geq 0 \\iff x \\leq {b}$", f"$D_f = ]-\\infty; {b}]$"], rank=3)


def _composition(a, b, k):
    inner = a * k + b
    return item(f"$f(x) = {poly([a, b])}$ و $g(x) = x^{{2}}$. احسب $(g \\circ f)({k})$.",
                f"${inner * inner}$",
                [(f"${a * k * k + b}$", "order_reversed"), (f"${inner * k * k}$", "product_instead"),
                 (f"${a * k * k + b * b}$" if a * k * k + b * b != a * k * k + b else None, "square_terms")],
                "$(g \\circ f)(x) = g(f(x))$: نحسب $f(k)$ أوّلًا ثم نطبّق g.",
                [f"$f({k}) = {a} \\times {paren(k)} {'+' if b >= 0 else '-'} {abs(b)} = {inner}$",
                 f"$g({inner}) = {paren(inner)}^{{2}} = {inner * inner}$"], rank=2)


def _domain_method(a):
    return item(f"لتعيين مجموعة تعريف $f(x) = \\sqrt{{{poly([1, -a])}}}$ نحلّ:",
                f"${poly([1, -a])} \\geq 0$",
                [(f"${poly([1, -a])} > 0$", "bound_excluded"), (f"${poly([1, -a])} \\neq 0$", "root_confusion")],
                "الجذر التربيعي معرّف للأعداد الموجبة والصفر.",
                [f"$D_f = [{a}; +\\infty[$"], rank=2)


def _domain_error(a):
    return item(f"كتب تلميذ: مجموعة تعريف $f(x) = \\frac{{1}}{{{poly([1, -a])}}}$ هي $\\mathbb{{R}} \\setminus \\{{{-a}\\}}$. ما الصواب؟",
                f"$\\mathbb{{R}} \\setminus \\{{{a}\\}}$",
                [(f"$\\mathbb{{R}} \\setminus \\{{{-a}\\}}$", "root_sign"), ("$\\mathbb{R}$", "no_restriction")],
                f"نعوّض: المقام ينعدم عند ${a}$ لا عند ${-a}$.",
                [f"${poly([1, -a])} = 0 \\iff x = {a}$"], rank=3)


def _beginner_domain(a):
    return item(f"العدد الذي يعدم مقام $f(x) = \\frac{{1}}{{{poly([1, -a])}}}$ هو:",
                f"${a}$",
                [(f"${-a}$", "root_sign"), ("$0$", "no_restriction")],
                "حلّ المعادلة: المقام يساوي صفرًا.",
                [f"${poly([1, -a])} = 0 \\iff x = {a}$"], rank=1)


AS2_DOMAIN_COMPOSITION = Skill(
    "as2_domain_composition", "مجموعة التعريف وتركيب دالتين",
    AS2_FUN,
    "تعيين مجموعة تعريف دالة ناطقة أو دالة جذر، وحساب صورة عدد بدالة مركبة.",
    "\\frac{1}{u(x)}:\\ u(x) \\neq 0, \\quad \\sqrt{u(x)}:\\ u(x) \\geq 0, \\quad (g \\circ f)(x) = g(f(x))",
    "f(x) = \\sqrt{x - 2}:\\ x - 2 \\geq 0 \\iff D_f = [2; +\\infty[",
    "f(x) = \\sqrt{x - 2}:\\ D_f = ]2; +\\infty[",
    {"root_sign": "خطأ في إشارة القيمة المستبعدة",
     "no_restriction": "نسيان شرط المقام",
     "root_confusion": "الخلط بين شرط المقام وشرط الجذر",
     "bound_excluded": "استبعاد القيمة التي تعدم ما تحت الجذر",
     "inequality_reversed": "عكس اتجاه المتراجحة",
     "order_reversed": "حساب $f \\circ g$ بدل $g \\circ f$",
     "product_instead": "ضرب الدالتين بدل تركيبهما",
     "square_terms": "تربيع كل حد وحده"},
    [("rational", "application", _rational_domain, [(a,) for a in (2, -3, 5, -1, 4, 7, -6, 3, -4)]),
     ("root", "application", _root_domain, [(a,) for a in (3, -2, 1, 5, -4, 6, -1, 2)]),
     ("root_reversed", "application", _root_domain_reversed, [(b,) for b in (4, 1, -2, 6, 3, -5)]),
     ("composition", "application", _composition, [(2, 1, 3), (3, -1, 2), (1, 4, -2), (2, -3, 2), (-1, 5, 2), (4, 1, -1)]),
     ("method", "method", _domain_method, [(4,), (-3,)]),
     ("error", "error_analysis", _domain_error, [(3,), (-5,)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_domain, (2,)),
              ("practice", BEGINNERS, _beginner_domain, (-5,))])


# --- study of a function by its derivative -----------------------------------------------------

def _increasing_on(b, c):
    """f(x) = x^2 + bx + c, b even: increasing on [-b/2; +inf[."""
    v = F(-b, 2)
    return item(f"$f(x) = {poly([1, b, c])}$. على أي مجال تكون الدالة $f$ متزايدة؟",
                f"$[{n(v)}; +\\infty[$",
                [(f"$]-\\infty; {n(v)}]$", "sign_reversed"), (f"$[{n(-v)}; +\\infty[$", "vertex_sign"),
                 (f"$[{-b}; +\\infty[$" if -b != v else None, "half_forgotten")],
                "ادرس إشارة $f'(x)$: الدالة متزايدة حيث $f'(x) \\geq 0$.",
                [f"$f'(x) = {poly([2, b])}$", f"$f'(x) \\geq 0 \\iff x \\geq {n(v)}$"], rank=2)


def _minimum(p, q):
    """f(x) = x^2 - 2px + q: the least value q - p^2 at x = p."""
    return item(f"$f(x) = {poly([1, -2 * p, q])}$ معرّفة على $\\mathbb{{R}}$. ما القيمة الحدية الصغرى للدالة $f$؟",
                f"${q - p * p}$",
                [(f"${q}$", "value_at_zero"), (f"${p}$", "abscissa_given"), (f"${q + p * p}$", "sign_slip")],
                "تنعدم $f'$ عند $x_{0}$ وتغيّر إشارتها: القيمة الحدية هي $f(x_{0})$.",
                [f"$f'(x) = {poly([2, -2 * p])} = 0 \\iff x = {p}$",
                 f"$f({p}) = {paren(p)}^{{2}} {'-' if p > 0 else '+'} {abs(2 * p)} \\times {paren(p)} + {q} = {q - p * p}$"], rank=2)


def _tangent(a, c):
    """The tangent to x^2 + c at x = a: y = 2a x + (c - a^2)."""
    fa, slope = a * a + c, 2 * a
    return item(f"$f(x) = {poly([1, 0, c])}$. معادلة المماس للمنحنى الممثل للدالة $f$ عند النقطة ذات الفاصلة ${a}$ هي:",
                f"$y = {poly([slope, c - a * a])}$",
                [(f"$y = {poly([slope, -slope * a])}$", "value_dropped"),
                 (f"$y = {poly([fa, slope - fa * a])}$", "swapped"),
                 (f"$y = {poly([slope, fa])}$", "point_ignored")],
                "$y = f'(a)(x - a) + f(a)$",
                [f"$f'({a}) = {slope}, \\quad f({a}) = {fa}$",
                 f"$y = {slope}(x - {paren(a)}) + {paren(fa)} = {poly([slope, c - a * a])}$"], rank=3)


def _study_method(b):
    return item(f"لدراسة اتجاه تغيّر الدالة $f(x) = {poly([1, b, 1])}$ ندرس إشارة:",
                f"$f'(x) = {poly([2, b])}$",
                [(f"$f(x) = {poly([1, b, 1])}$", "function_sign"), (f"$f'(0) = {b}$", "value_only")],
                "اتجاه التغير تعطيه إشارة المشتقة لا إشارة الدالة.",
                [f"$f'(x) = {poly([2, b])}$"], rank=2)


def _study_error(b, c):
    v = F(-b, 2)
    return item(f"درس تلميذ إشارة $f(x) = {poly([1, b, c])}$ بدل إشارة مشتقتها ليعيّن اتجاه تغيّرها. على أي مجال تكون $f$ متزايدة فعلًا؟",
                f"$[{n(v)}; +\\infty[$",
                [(f"$]-\\infty; {n(v)}]$", "sign_reversed"), (f"$[{n(-v)}; +\\infty[$", "vertex_sign")],
                "إشارة $f'(x)$ تعطي اتجاه التغير، وهي غير إشارة $f(x)$.",
                [f"$f'(x) = {poly([2, b])} \\geq 0 \\iff x \\geq {n(v)}$"], rank=3)


def _beginner_derivative(b, c):
    return item(f"مشتقة الدالة $f(x) = {poly([1, b, c])}$ هي:",
                f"$f'(x) = {poly([2, b])}$",
                [(f"$f'(x) = {poly([2, b + c])}$", "constant_kept"), (f"$f'(x) = {poly([1, b])}$", "exponent_not_multiplied")],
                "نشتق كل حد وحده، ومشتقة الثابت صفر.",
                [f"$f'(x) = 2x {'+' if b > 0 else '-'} {abs(b)}$"], rank=1)


AS2_DERIVATIVE_STUDY = Skill(
    "as2_derivative_study", "دراسة اتجاه التغير والمماس بالمشتقة",
    AS2_FUN,
    "تعيين اتجاه تغيّر دالة كثير حدود من إشارة مشتقتها، وقيمتها الحدية، ومعادلة المماس.",
    "f'(x) \\geq 0 \\Rightarrow f \\nearrow, \\quad y = f'(a)(x - a) + f(a)",
    "f(x) = x^{2} - 4x + 1:\\ f'(x) = 2x - 4 \\geq 0 \\iff x \\geq 2",
    "f(x) = x^{2} - 4x + 1:\\ f(x) \\geq 0 \\Rightarrow f \\nearrow",
    {"sign_reversed": "عكس مجالي التزايد والتناقص",
     "vertex_sign": "خطأ في إشارة العدد الذي تنعدم عنده المشتقة",
     "half_forgotten": "نسيان القسمة على 2 عند حل $f'(x) = 0$",
     "value_at_zero": "أخذ $f(0)$ بدل القيمة الحدية",
     "abscissa_given": "إعطاء فاصلة القيمة الحدية بدل القيمة نفسها",
     "sign_slip": "خطأ في الإشارة",
     "value_dropped": "نسيان إضافة $f(a)$ في معادلة المماس",
     "swapped": "تبديل $f(a)$ و $f'(a)$",
     "point_ignored": "إهمال الحد $-a$ في $(x - a)$",
     "function_sign": "دراسة إشارة الدالة بدل إشارة المشتقة",
     "value_only": "الاكتفاء بقيمة المشتقة عند نقطة واحدة",
     "constant_kept": "إبقاء الحد الثابت عند الاشتقاق",
     "exponent_not_multiplied": "عدم ضرب المعامل في الأس"},
    [("increasing", "application", _increasing_on,
      [(-4, 1), (6, 2), (-2, 5), (8, -3), (-6, 4), (2, -1), (-10, 7), (4, 3), (-8, 2)]),
     ("minimum", "application", _minimum, [(2, 7), (-1, 3), (3, 5), (-2, 1), (1, 6), (4, 10), (-3, 2), (5, 20)]),
     ("tangent", "application", _tangent, [(1, 2), (2, -3), (-1, 4), (3, 1), (-2, 5), (1, -4), (2, 1), (-3, -2), (4, 2)]),
     ("method", "method", _study_method, [(-4,), (6,)]),
     ("error", "error_analysis", _study_error, [(-6, 5), (4, -5)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_derivative, (-4, 1)),
              ("practice", BEGINNERS, _beginner_derivative, (6, -2))])


# --- sum of a geometric sequence ---------------------------------------------------------------

def _geo_count(u0, q, m):
    """The terms u_0 ... u_m: m + 1 of them, the step the sum rests on."""
    return item(f"كم عدد الحدود في المجموع $u_0 + u_1 + \\dots + u_{{{m}}}$ لمتتالية هندسية أساسها ${q}$ وحدها الأول $u_0 = {u0}$؟",
                f"${m + 1}$",
                [(f"${m}$", "count_off_by_one"), (f"${m - 1}$", "index_shift")],
                "من $u_0$ إلى $u_m$ يوجد $m + 1$ حدًّا.",
                [f"${m} - 0 + 1 = {m + 1}$"], rank=1)


def _geo_unit_ratio(u0, m):
    return item(f"$(u_n)$ متتالية هندسية حيث $u_0 = {u0}$ وأساسها $q = 1$. احسب $S = u_0 + u_1 + \\dots + u_{{{m}}}$.",
                f"$S = {(m + 1) * u0}$",
                [(f"$S = {m * u0}$", "count_off_by_one"), ("$S = 0$", "formula_forced"),
                 (f"$S = {u0}$", "one_term")],
                "إذا كان $q = 1$ فكل الحدود متساوية: المجموع هو عدد الحدود مضروبًا في الحد الأول.",
                [f"$u_0 = u_1 = \\dots = u_{{{m}}} = {u0}$", f"$S = {m + 1} \\times {u0} = {(m + 1) * u0}$"], rank=2)


def _beginner_geo_sum(u0, q, m):
    terms = " + ".join(str(u0 * q ** i) for i in range(m + 1))
    right = sum(u0 * q ** i for i in range(m + 1))
    return item(f"احسب $S = {terms}$",
                f"$S = {right}$",
                [(f"$S = {right - u0 * q ** m}$", "count_off_by_one"), (f"$S = {(m + 1) * u0 * q ** m}$", "last_term_times_count")],
                "اجمع الحدود واحدًا واحدًا، أو طبّق القاعدة بعد عدّ الحدود.",
                [f"$S = {u0} \\times \\frac{{{q}^{{{m + 1}}} - 1}}{{{q} - 1}} = {right}$"], rank=1)


AS2_SEQ_SUM_GEOMETRIC = Skill(
    "p_2as_as2_seq_seq_sum_geometric", "مجموع حدود متتابعة لمتتالية هندسية",
    AS2_SEQ,
    "حساب مجموع حدود متتابعة لمتتالية هندسية بعد عدّ الحدود، مع حالة الأساس 1.",
    "u_0 + u_1 + \\dots + u_n = u_0 \\frac{q^{n+1} - 1}{q - 1} \\ (q \\neq 1)",
    "1 + 2 + 4 + 8 = 1 \\times \\frac{2^{4} - 1}{2 - 1} = 15",
    "1 + 2 + 4 + 8 = \\frac{2^{3} - 1}{2 - 1} = 7",
    {**{k: final.SEQ_GEOMETRIC.misconceptions[k] for k in ("count_off_by_one", "last_term_times_count",
                                                            "arithmetic_confusion", "index_shift",
                                                            "power_whole_product")},
     "formula_forced": "تطبيق القاعدة رغم أن الأساس يساوي 1",
     "one_term": "الاكتفاء بحد واحد بدل جمع الحدود"},
    [("sum", "application", final._geo_sum,
      [(1, 2, 4), (3, 2, 3), (2, 3, 2), (5, 2, 4), (1, 3, 3), (4, 2, 3), (1, 4, 3), (2, 2, 5), (3, 3, 3), (1, 2, 7)]),
     ("unit_ratio", "application", _geo_unit_ratio, [(5, 9), (3, 6), (7, 4), (2, 10), (4, 7), (6, 5), (8, 3), (9, 11)]),
     ("count", "application", _geo_count, [(2, 3, 9), (1, 2, 12), (5, 2, 7), (3, 4, 15), (4, 3, 20), (2, 5, 6), (6, 2, 11), (1, 3, 30)]),
     ("method", "method", final._geo_method, [(4, 3), (3, 5)]),
     ("error", "error_analysis", final._geo_error, [(2, 4, 3), (3, 3, 3)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_geo_sum, (1, 2, 3)),
              ("practice", BEGINNERS, _beginner_geo_sum, (2, 3, 2))])


SKILLS = [AS2_QUADRATIC_REASONING, AS2_DOMAIN_COMPOSITION, AS2_DERIVATIVE_STUDY, AS2_SEQ_SUM_GEOMETRIC]
MODULES = {}


# --- probability models ------------------------------------------------------------------------

AS2_DATA = {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_DATA"} for s in SCIENCE]}
AS2_GEO = {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_GEO"} for s in SCIENCE]}


def _die_greater(k):
    right = F(6 - k, 6)
    return item(f"نرمي نردًا متوازنًا وجوهه مرقّمة من 1 إلى 6. ما احتمال الحصول على رقم أكبر تمامًا من ${k}$؟",
                f"${n(right)}$",
                [(f"${n(F(7 - k, 6))}$", "boundary_counted"), (f"${n(F(k, 6))}$", "complement_instead"),
                 (f"${n(F(6 - k, 5))}$", "wrong_total")],
                "المخارج الستة متساوية الاحتمال: نقسم عدد الحالات الملائمة على 6.",
                [f"$A = \\{{{'; '.join(str(i) for i in range(k + 1, 7))}\\}}$", f"$P(A) = \\frac{{{6 - k}}}{{6}} = {n(right)}$"], rank=1)


def _urn(red, blue):
    total = red + blue
    return item(f"يحتوي كيس على {counted(red, 'ball')} حمراء و{counted(blue, 'ball')} زرقاء لا نفرق بينها باللمس. نسحب كرية واحدة عشوائيًا. ما احتمال أن تكون حمراء؟",
                f"${n(F(red, total))}$",
                [(f"${n(F(red, blue))}$", "ratio_instead"), (f"${n(F(blue, total))}$", "complement_instead"),
                 (f"${n(F(1, total))}$", "one_outcome")],
                "عدد الحالات الممكنة هو عدد كل الكريات.",
                [f"$P(R) = \\frac{{{red}}}{{{red} + {blue}}} = {n(F(red, total))}$"], rank=2)


def _two_dice(s):
    ordered = sum(1 for a in range(1, 7) for b in range(1, 7) if a + b == s)
    unordered = sum(1 for a in range(1, 7) for b in range(a, 7) if a + b == s)
    return item(f"نرمي نردين متوازنين ونسجّل مجموع الرقمين الظاهرين. ما احتمال أن يكون المجموع ${s}$؟",
                f"${n(F(ordered, 36))}$",
                [(f"${n(F(unordered, 36))}$" if unordered != ordered else None, "order_ignored"),
                 ("$\\frac{1}{11}$", "sums_equally_likely"), (f"${n(F(ordered, 6))}$", "wrong_total")],
                "المخارج هي الثنائيات المرتبة: $6 \\times 6 = 36$ مخرجًا متساوية الاحتمال، والمجاميع ليست متساوية الاحتمال.",
                [f"$\\text{{card}}(A) = {ordered}$", f"$P(A) = \\frac{{{ordered}}}{{36}}" + ("$" if F(ordered, 36).denominator == 36 else f" = {n(F(ordered, 36))}$")], rank=3)


def _probability_method():
    return item("في تجربة عشوائية مخارجها متساوية الاحتمال، احتمال حادثة $A$ هو:",
                "$P(A) = \\frac{\\text{card}(A)}{\\text{card}(\\Omega)}$",
                [("$P(A) = \\frac{\\text{card}(\\Omega)}{\\text{card}(A)}$", "ratio_instead"),
                 ("$P(A) = \\text{card}(A)$", "one_outcome")],
                "احتمال حادثة عدد بين 0 و 1.",
                ["$0 \\leq P(A) \\leq 1$"], rank=2)


def _probability_error(k):
    return item(f"لحساب احتمال الحصول على رقم أكبر تمامًا من ${k}$ عند رمي نرد متوازن، عدّ تلميذ الأرقام من ${k}$ إلى 6 فوجد ${n(F(7 - k, 6))}$. ما الاحتمال الصحيح؟",
                f"${n(F(6 - k, 6))}$",
                [(f"${n(F(7 - k, 6))}$", "boundary_counted"), (f"${n(F(k, 6))}$", "complement_instead")],
                f"أكبر تمامًا من ${k}$ لا يشمل ${k}$.",
                [f"$P = \\frac{{{6 - k}}}{{6}}$"], rank=3)


def _beginner_even():
    return item("نرمي نردًا متوازنًا مرقّمًا من 1 إلى 6. ما احتمال الحصول على رقم زوجي؟",
                "$\\frac{1}{2}$",
                [("$\\frac{1}{6}$", "one_outcome"), ("$\\frac{1}{3}$", "wrong_total")],
                "الأرقام الزوجية هي 2 و 4 و 6.",
                ["$P = \\frac{3}{6} = \\frac{1}{2}$"], rank=1)


def _beginner_odd_prime():
    return item("نرمي نردًا متوازنًا مرقّمًا من 1 إلى 6. ما احتمال الحصول على الرقم 5؟",
                "$\\frac{1}{6}$",
                [("$\\frac{5}{6}$", "complement_instead"), ("$5$", "one_outcome")],
                "حالة ملائمة واحدة من ست حالات ممكنة.",
                ["$P = \\frac{1}{6}$"], rank=1)


AS2_PROBABILITY_MODELS = Skill(
    "as2_probability_models", "الاحتمالات في تجربة متساوية الاحتمال",
    AS2_DATA,
    "حساب احتمال حادثة بعدّ الحالات الملائمة والحالات الممكنة في نرد أو كيس أو رمي نردين.",
    "P(A) = \\frac{\\text{card}(A)}{\\text{card}(\\Omega)}",
    "A = \\{2; 4; 6\\}:\\ P(A) = \\frac{3}{6} = \\frac{1}{2}",
    "A = \\{2; 4; 6\\}:\\ P(A) = 3",
    {"boundary_counted": "عدّ الحد نفسه في «أكبر تمامًا»",
     "complement_instead": "حساب احتمال الحادثة العكسية",
     "wrong_total": "الخطأ في عدد الحالات الممكنة",
     "ratio_instead": "قسمة عدد الحالات الملائمة على عدد غير الملائمة",
     "one_outcome": "الاكتفاء بحالة واحدة",
     "order_ignored": "إهمال ترتيب النردين في عدّ الحالات",
     "sums_equally_likely": "اعتبار المجاميع متساوية الاحتمال"},
    [("die", "application", _die_greater, [(k,) for k in (4, 2, 3, 1, 5)]),
     ("urn", "application", _urn, [(3, 5), (4, 6), (2, 7), (5, 3), (6, 4), (3, 9), (7, 5), (2, 3), (8, 4), (5, 10)]),
     ("two_dice", "application", _two_dice, [(s,) for s in (7, 4, 8, 5, 10, 6, 3, 9, 11, 12, 2)]),
     ("method", "method", lambda _: _probability_method(), [(0,)]),
     ("error", "error_analysis", _probability_error, [(4,), (2,), (1,)])],
    beginner=[("diagnostic", BEGINNERS, lambda _: _beginner_even(), (0,)),
              ("practice", BEGINNERS, lambda _: _beginner_odd_prime(), (0,))])

SKILLS.append(AS2_PROBABILITY_MODELS)
MODULES["AS2_DATA"] = {"title": "الإحصاء والاحتمالات",
                       "checklist": ["أعيّن مجموعة المخارج وأتحقق أنها متساوية الاحتمال", "أحسب احتمال حادثة بالعدّ",
                                     "أحسب الأمل الرياضياتي لمتغير عشوائي"]}


# --- random variable ---------------------------------------------------------------------------

def _missing_probability(values, probs):
    """The last probability of a law, from the others: they add up to 1."""
    known = [F(p) for p in probs]
    right = 1 - sum(known)
    listed = " و ".join(f"${v}$" for v in values)
    given = " و ".join(f"$P(X = {v}) = {n(p)}$" for v, p in zip(values, known))
    last = values[-1] + 1 if values[-1] >= 0 else values[-1] - 1
    return item(f"متغير عشوائي $X$ يأخذ القيم {listed} و ${last}$ حيث {given}. احسب $P(X = {last})$.",
                f"${n(right)}$",
                [(f"${n(sum(known))}$", "sum_instead"), (f"${n(1 - known[0])}$", "one_term_subtracted"),
                 (f"${n(F(1, len(values) + 1))}$", "uniform_assumed")],
                "مجموع احتمالات قانون متغير عشوائي يساوي 1.",
                [f"$P(X = {last}) = 1 - ({' + '.join(n(p) for p in known)})$", f"$P(X = {last}) = {n(right)}$"],
                rank=1 if len(values) == 2 else 2)


def _rv_method():
    return item("إذا أخذ المتغير العشوائي $X$ القيم $x_{1}, x_{2}, \\dots, x_{n}$ باحتمالات $p_{1}, p_{2}, \\dots, p_{n}$ فإن $E(X)$ يساوي:",
                "$x_{1}p_{1} + x_{2}p_{2} + \\dots + x_{n}p_{n}$",
                [("$\\frac{x_{1} + x_{2} + \\dots + x_{n}}{n}$", "unweighted_mean"),
                 ("$x_{1} + x_{2} + \\dots + x_{n}$", "sum_without_weights")],
                "كل قيمة تُضرب في احتمالها.",
                ["$p_{1} + p_{2} + \\dots + p_{n} = 1$"], rank=2)


def _rv_error(values, weights):
    probs = [F(w, 10) for w in weights]
    right = sum(v * p for v, p in zip(values, probs))
    listed = " و ".join(f"${v}$" for v in values)
    return item(f"يأخذ $X$ القيم {listed} باحتمالات {' و '.join(f'${dec(p)}$' for p in probs)}. كتب تلميذ: $E(X) = {dec(F(sum(values), len(values)))}$. ما الصواب؟",
                f"$E(X) = {dec(right)}$",
                [(f"$E(X) = {dec(F(sum(values), len(values)))}$", "unweighted_mean"), (f"$E(X) = {sum(values)}$", "sum_without_weights")],
                "حسب التلميذ متوسط القيم دون احتمالاتها.",
                [f"$E(X) = {dec(right)}$"], rank=3)


def _beginner_rv():
    return item("متغير عشوائي $X$ يأخذ القيمتين $0$ و $2$ باحتمال $\\frac{1}{2}$ لكل منهما. احسب $E(X)$.",
                "$E(X) = 1$",
                [("$E(X) = 2$", "sum_without_weights"), ("$E(X) = \\frac{1}{2}$", "uniform_assumed")],
                "نضرب كل قيمة في احتمالها ثم نجمع.",
                ["$E(X) = 0 \\times \\frac{1}{2} + 2 \\times \\frac{1}{2} = 1$"], rank=1)


def _beginner_law():
    return item("متغير عشوائي $X$ يأخذ القيمتين $1$ و $3$ حيث $P(X = 1) = \\frac{1}{4}$. احسب $P(X = 3)$.",
                "$\\frac{3}{4}$",
                [("$\\frac{1}{4}$", "uniform_assumed"), ("$\\frac{5}{4}$", "sum_instead")],
                "مجموع الاحتمالين يساوي 1.",
                ["$P(X = 3) = 1 - \\frac{1}{4} = \\frac{3}{4}$"], rank=1)


AS2_RANDOM_VARIABLE = Skill(
    "as2_random_variable", "المتغير العشوائي: القانون والأمل الرياضياتي",
    AS2_DATA,
    "إكمال قانون احتمال متغير عشوائي وحساب أمله الرياضياتي.",
    "p_{1} + \\dots + p_{n} = 1, \\quad E(X) = x_{1}p_{1} + \\dots + x_{n}p_{n}",
    "E(X) = 0 \\times \\frac{1}{2} + 1 \\times \\frac{1}{2} = \\frac{1}{2}",
    "E(X) = \\frac{0 + 1}{2} \\times \\frac{1}{2}",
    {"sum_instead": "أخذ مجموع الاحتمالات المعلومة",
     "one_term_subtracted": "طرح احتمال واحد فقط من 1",
     "uniform_assumed": "اعتبار القيم متساوية الاحتمال",
     "unweighted_mean": "حساب متوسط القيم دون احتمالاتها",
     "sign_dropped": "اعتبار الخسارة قيمة موجبة",
     "sum_without_weights": "جمع القيم دون ضربها في احتمالاتها"},
    [("missing", "application", _missing_probability,
      [((0, 1), (F(1, 4), F(1, 3))), ((1, 2), (F(1, 6), F(1, 2))), ((-1, 0), (F(1, 5), F(2, 5))),
       ((0, 2, 4), (F(1, 8), F(1, 4), F(3, 8))), ((2, 3), (F(1, 3), F(1, 4))), ((-2, 0), (F(3, 10), F(1, 5))),
       ((1, 3, 5), (F(1, 6), F(1, 3), F(1, 4))), ((0, 5), (F(2, 7), F(3, 7))), ((-3, -1), (F(1, 4), F(1, 8))),
       ((10, 20), (F(1, 5), F(1, 2))), ((0, 1, 2), (F(1, 10), F(3, 10), F(2, 5))), ((4, 6), (F(1, 9), F(4, 9))),
       ((-5, 0), (F(1, 3), F(1, 6)))]),
     ("expectation", "application", bac._expectation,
      [((-2, 1, 5), (5, 3, 2)), ((-4, 0, 10), (6, 3, 1)), ((-1, 3, 6), (4, 4, 2)), ((-3, 2, 8), (5, 4, 1)),
       ((-5, 1, 15), (7, 2, 1)), ((-2, 4, 6), (3, 5, 2)), ((-10, 10, 30), (6, 3, 1)), ((-1, 2, 3), (2, 5, 3)),
       ((-6, 3, 9), (4, 5, 1)), ((-8, 4, 20), (5, 4, 1)), ((-3, 0, 12), (6, 2, 2)), ((-2, 2, 7), (4, 4, 2)),
       ((-4, 1, 6), (3, 6, 1))]),
     ("method", "method", lambda _: _rv_method(), [(0,)]),
     ("error", "error_analysis", _rv_error, [((-2, 3, 10), (5, 3, 2)), ((-1, 4, 6), (6, 3, 1)), ((0, 5, 10), (5, 3, 2))])],
    beginner=[("diagnostic", BEGINNERS, lambda _: _beginner_rv(), (0,)),
              ("practice", BEGINNERS, lambda _: _beginner_law(), (0,))])

SKILLS.append(AS2_RANDOM_VARIABLE)


# --- dot product in the plane --------------------------------------------------------------------

def _dot_plane(u, v):
    right = u[0] * v[0] + u[1] * v[1]
    return item(f"في معلم متعامد ومتجانس، $\\vec{{u}}{pair(*u)}$ و $\\vec{{v}}{pair(*v)}$. احسب $\\vec{{u}} \\cdot \\vec{{v}}$.",
                f"${right}$",
                [(f"${pair(u[0] * v[0], u[1] * v[1])}$", "componentwise"), (f"${u[0] * v[1] + u[1] * v[0]}$", "cross_pairs"),
                 (f"${u[0] * v[0] - u[1] * v[1]}$", "sign_slip")],
                "نضرب الفاصلتين ثم الترتيبين ونجمع: الجداء السلمي عدد.",
                [f"$\\vec{{u}} \\cdot \\vec{{v}} = {paren(u[0])} \\times {paren(v[0])} + {paren(u[1])} \\times {paren(v[1])} = {right}$"],
                rank=1)


def _orthogonal_m(a, b, c):
    """u(m; a) . v(b; c) = 0  <=>  m = -ac / b."""
    right = F(-a * c, b)
    return item(f"$\\vec{{u}}(m\\,;\\,{a})$ و $\\vec{{v}}{pair(b, c)}$. عيّن العدد الحقيقي $m$ حتى يكون $\\vec{{u}} \\perp \\vec{{v}}$.",
                f"$m = {n(right)}$",
                [(f"$m = {n(-right)}$", "sign_move"), (f"$m = {n(F(b, -a * c))}$" if right != F(b, -a * c) else None, "inverted_quotient"),
                 (f"$m = {n(F(-a * b, c))}$" if F(-a * b, c) not in (right, -right) else None, "cross_pairs")],
                "$\\vec{u} \\perp \\vec{v} \\iff \\vec{u} \\cdot \\vec{v} = 0$",
                [f"${b}m + {paren(a)} \\times {paren(c)} = 0$", f"$m = {n(right)}$"], rank=2)


def _norm_angle(a, b, angle):
    cosines = {60: (F(1, 2), "\\frac{\\pi}{3}"), 120: (F(-1, 2), "\\frac{2\\pi}{3}")}
    cos, shown = cosines[angle]
    right = a * b * cos
    return item(f"$\\|\\vec{{u}}\\| = {a}$ و $\\|\\vec{{v}}\\| = {b}$ والزاوية بين الشعاعين قيسها ${shown}$. احسب $\\vec{{u}} \\cdot \\vec{{v}}$.",
                f"${n(right)}$",
                [(f"${a * b}$", "cos_dropped"), (f"${n(-right)}$", "cos_sign"), (f"${a + b}$", "norms_added")],
                "$\\vec{u} \\cdot \\vec{v} = \\|\\vec{u}\\| \\times \\|\\vec{v}\\| \\times \\cos \\theta$",
                [f"$\\vec{{u}} \\cdot \\vec{{v}} = {a} \\times {b} \\times \\cos {shown} = {a * b} \\times {paren(cos)} = {n(right)}$"], rank=3)


def _dot_method():
    return item("في معلم متعامد ومتجانس، إذا كان $\\vec{u}(x\\,;\\,y)$ و $\\vec{v}(x'\\,;\\,y')$ فإن $\\vec{u} \\cdot \\vec{v}$ يساوي:",
                "$xx' + yy'$",
                [("$(xx'\\,;\\,yy')$", "componentwise"), ("$xy' + x'y$", "cross_pairs"), ("$xx' - yy'$", "sign_slip")],
                "العبارة التحليلية للجداء السلمي في معلم متعامد ومتجانس.",
                ["$\\vec{u} \\cdot \\vec{v} = xx' + yy'$"], rank=2)


def _dot_error(u, v):
    right = u[0] * v[0] + u[1] * v[1]
    return item(f"$\\vec{{u}}{pair(*u)}$ و $\\vec{{v}}{pair(*v)}$. كتب تلميذ: $\\vec{{u}} \\cdot \\vec{{v}} = {pair(u[0] * v[0], u[1] * v[1])}$. ما الصواب؟",
                f"${right}$",
                [(f"${pair(u[0] * v[0], u[1] * v[1])}$", "componentwise"), (f"${u[0] * v[1] + u[1] * v[0]}$", "cross_pairs")],
                "الجداء السلمي عدد وليس شعاعًا.",
                [f"${u[0] * v[0]} + {paren(u[1] * v[1])} = {right}$"], rank=3)


AS2_DOT_PRODUCT_PLANE = Skill(
    "as2_dot_product_plane", "الجداء السلمي في المستوي",
    AS2_GEO,
    "حساب الجداء السلمي بالإحداثيات وبالطويلتين والزاوية، واستعماله في التعامد.",
    "\\vec{u} \\cdot \\vec{v} = xx' + yy' = \\|\\vec{u}\\| \\|\\vec{v}\\| \\cos \\theta",
    "\\vec{u}(2; 3),\\ \\vec{v}(4; -1) \\Rightarrow \\vec{u} \\cdot \\vec{v} = 8 - 3 = 5",
    "\\vec{u} \\cdot \\vec{v} = (8; -3)",
    {"componentwise": "اعتبار الجداء السلمي شعاعًا",
     "cross_pairs": "ضرب الفاصلة في الترتيب",
     "sign_slip": "خطأ في الإشارة",
     "sign_move": "خطأ في الإشارة عند حل المعادلة",
     "inverted_quotient": "قلب حاصل القسمة",
     "cos_dropped": "نسيان ضرب جيب تمام الزاوية",
     "cos_sign": "الخطأ في إشارة جيب التمام",
     "norms_added": "جمع الطويلتين"},
    [("coordinates", "application", _dot_plane,
      [((2, 3), (4, -1)), ((1, -2), (3, 5)), ((-3, 4), (2, 1)), ((5, 2), (-1, 3)), ((4, -3), (2, -2)), ((-2, -1), (3, 4)),
       ((6, 1), (1, -4)), ((3, 5), (-2, 2)), ((-1, 6), (4, 1)), ((2, -5), (-3, -1))]),
     ("orthogonal", "application", _orthogonal_m,
      [(2, 3, -1), (4, 2, 3), (-3, 5, 2), (1, 4, -6), (5, 3, 2), (-2, 7, 4), (3, -2, 5), (6, 5, -1)]),
     ("norm_angle", "application", _norm_angle,
      [(4, 3, 60), (2, 5, 120), (6, 2, 60), (3, 8, 120), (5, 4, 60), (7, 2, 120), (3, 3, 60), (4, 5, 120)]),
     ("method", "method", lambda _: _dot_method(), [(0,)]),
     ("error", "error_analysis", _dot_error, [((2, 3), (4, -1)), ((1, 4), (3, -2)), ((-2, 5), (3, 1))])],
    beginner=[("diagnostic", BEGINNERS, _dot_plane, ((1, 2), (3, 4))),
              ("practice", BEGINNERS, _dot_plane, ((2, 1), (5, 3)))])

SKILLS.append(AS2_DOT_PRODUCT_PLANE)
MODULES["AS2_GEO"] = {"title": "الهندسة: الجداء السلمي وحساب المثلثات",
                      "checklist": ["أحسب جداءً سلميًا بالإحداثيات", "أستعمل الجداء السلمي لإثبات التعامد",
                                    "أحوّل بين الدرجة والراديان"]}


# --- angles: degrees, radians and the principal measure ------------------------------------------

def pi_frac(value):
    """value * pi as TeX: \\frac{5\\pi}{6}, -\\frac{\\pi}{4}, 2\\pi."""
    value = F(value)
    sign = "-" if value < 0 else ""
    p, q = abs(value.numerator), value.denominator
    top = "\\pi" if p == 1 else f"{p}\\pi"
    return f"{sign}{top}" if q == 1 else f"{sign}\\frac{{{top}}}{{{q}}}"


def _to_radians(d):
    right = F(d, 180)
    return item(f"حوّل إلى الراديان قيس الزاوية ${d}^{{\\circ}}$.",
                f"${pi_frac(right)}\\text{{ rad}}$",
                [(f"${pi_frac(F(d, 360))}\\text{{ rad}}$", "full_turn_as_pi"),
                 (f"${pi_frac(F(d, 90))}\\text{{ rad}}$", "quarter_turn_as_pi"),
                 (f"$\\frac{{{180 * d}}}{{\\pi}}\\text{{ rad}}$", "inverted_conversion")],
                "نصف دورة: $180^{\\circ} = \\pi$ راديان، والقيسان متناسبان.",
                [f"${d}^{{\\circ}} = \\frac{{{d} \\times \\pi}}{{180}}$", f"$= {pi_frac(right)}\\text{{ rad}}$"], rank=1)


def _to_degrees(p, q):
    right = F(180 * p, q)
    return item(f"حوّل إلى الدرجات قيس الزاوية ${pi_frac(F(p, q))}$ راديان.",
                f"${n(right)}^{{\\circ}}$",
                [(f"${n(2 * right)}^{{\\circ}}$", "full_turn_as_pi"), (f"${n(right / 2)}^{{\\circ}}$", "quarter_turn_as_pi")],
                "نعوّض $\\pi$ بـ $180^{\\circ}$.",
                [f"${pi_frac(F(p, q))} = \\frac{{{p} \\times 180^{{\\circ}}}}{{{q}}} = {n(right)}^{{\\circ}}$"], rank=2)


def _principal(p, q):
    alpha = F(p, q)
    r = alpha
    while r > 1:
        r -= 2
    while r <= -1:
        r += 2
    turns = (alpha - r) / 2
    return item(f"عيّن القيس الرئيسي للزاوية الموجهة التي قيسها ${pi_frac(alpha)}$.",
                f"${pi_frac(r)}$",
                [(f"${pi_frac(r + 2 if r < 0 else r - 2)}$", "outside_principal"), (f"${pi_frac(-r)}$", "sign_slip"),
                 (f"${pi_frac(alpha - 1)}$" if -1 < alpha - 1 <= 1 and alpha - 1 != r else None, "subtract_pi")],
                "القيس الرئيسي هو القيس الوحيد في المجال $]-\\pi; \\pi]$: نطرح أو نضيف مضاعفات $2\\pi$.",
                [f"${pi_frac(alpha)} = {pi_frac(r)} + {n(turns)} \\times 2\\pi$" if turns > 0 else
                 f"${pi_frac(alpha)} = {pi_frac(r)} - {n(-turns)} \\times 2\\pi$",
                 f"${pi_frac(r)} \\in ]-\\pi; \\pi]$"], rank=3)


def _trig_method():
    return item("لتحويل قيس زاوية من الدرجات إلى الراديان نستعمل:",
                "$\\alpha_{\\text{rad}} = \\frac{\\pi \\times \\alpha^{\\circ}}{180}$",
                [("$\\alpha_{\\text{rad}} = \\frac{180 \\times \\alpha^{\\circ}}{\\pi}$", "inverted_conversion"),
                 ("$\\alpha_{\\text{rad}} = \\frac{\\pi \\times \\alpha^{\\circ}}{360}$", "full_turn_as_pi")],
                "نصف دورة يقابل $\\pi$ راديان.",
                ["$180^{\\circ} = \\pi\\text{ rad}$"], rank=2)


def _trig_error(d):
    return item(f"كتب تلميذ: ${d}^{{\\circ}} = {pi_frac(F(d, 360))}\\text{{ rad}}$ لأن الدورة الكاملة $\\pi$. ما الصواب؟",
                f"${pi_frac(F(d, 180))}\\text{{ rad}}$",
                [(f"${pi_frac(F(d, 360))}\\text{{ rad}}$", "full_turn_as_pi"), (f"${pi_frac(F(d, 90))}\\text{{ rad}}$", "quarter_turn_as_pi")],
                "الدورة الكاملة $2\\pi$ راديان، ونصف الدورة $\\pi$.",
                [f"${d}^{{\\circ}} = \\frac{{{d}\\pi}}{{180}} = {pi_frac(F(d, 180))}$"], rank=3)


def _beginner_quarter(d):
    return item(f"بما أن $180^{{\\circ}} = \\pi$ راديان، فإن ${d}^{{\\circ}}$ تساوي:",
                f"${pi_frac(F(d, 180))}\\text{{ rad}}$",
                [(f"${pi_frac(F(d, 90))}\\text{{ rad}}$", "quarter_turn_as_pi"), (f"${pi_frac(F(d, 360))}\\text{{ rad}}$", "full_turn_as_pi")],
                "ربع دورة هو نصف نصف الدورة.",
                [f"${d}^{{\\circ}} = \\frac{{{d}}}{{180}}\\pi = {pi_frac(F(d, 180))}$"], rank=1)


AS2_TRIG_REASONING = Skill(
    "as2_trig_reasoning", "الزوايا الموجهة: الراديان والقيس الرئيسي",
    AS2_GEO,
    "التحويل بين الدرجة والراديان، وتعيين القيس الرئيسي لزاوية موجهة.",
    "180^{\\circ} = \\pi\\text{ rad}, \\quad \\alpha + 2k\\pi,\\ k \\in \\mathbb{Z}",
    "\\frac{17\\pi}{6} = \\frac{5\\pi}{6} + 2\\pi \\Rightarrow \\frac{5\\pi}{6} \\in ]-\\pi; \\pi]",
    "90^{\\circ} = \\frac{\\pi}{4}\\text{ rad}",
    {"full_turn_as_pi": "اعتبار الدورة الكاملة $\\pi$ راديان",
     "quarter_turn_as_pi": "اعتبار ربع الدورة $\\pi$ راديان",
     "inverted_conversion": "قلب نسبة التحويل",
     "outside_principal": "قيس خارج المجال $]-\\pi; \\pi]$",
     "sign_slip": "خطأ في الإشارة",
     "subtract_pi": "طرح $\\pi$ بدل $2\\pi$"},
    [("to_radians", "application", _to_radians, [(d,) for d in (30, 45, 60, 120, 135, 150, 210, 240, 300, 36)]),
     ("to_degrees", "application", _to_degrees, [(1, 6), (3, 4), (2, 3), (5, 6), (1, 5), (7, 6), (4, 3), (5, 4)]),
     ("principal", "application", _principal, [(17, 6), (13, 4), (-11, 3), (9, 4), (-7, 6), (19, 6), (-13, 4), (11, 3)]),
     ("method", "method", lambda _: _trig_method(), [(0,)]),
     ("error", "error_analysis", _trig_error, [(90,), (60,), (120,)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_quarter, (90,)),
              ("practice", BEGINNERS, _beginner_quarter, (45,))])

SKILLS.append(AS2_TRIG_REASONING)


# --- reading a series: median, mean and range ---------------------------------------------------

def _series(values):
    return " و ".join(f"${v}$" for v in values)


def _median_unsorted(values):
    right = _median(values)
    k = len(values)
    raw = F(values[k // 2]) if k % 2 else F(values[k // 2 - 1] + values[k // 2], 2)
    s = sorted(values)
    return item(f"سجّلنا أعمار ${k}$ أشخاص: {_series(values)}. ما وسيط هذه السلسلة؟",
                f"${dec(right)}$",
                [(f"${dec(raw)}$", "not_sorted"), (f"${dec(F(sum(values), k))}$", "mean_instead"),
                 (f"${dec(F(s[k // 2 - 1]))}$" if k % 2 == 0 else f"${s[-1] - s[0]}$", "one_middle" if k % 2 == 0 else "range_instead")],
                "نرتّب القيم أوّلًا، ثم نأخذ القيمة التي في الوسط (أو متوسط القيمتين اللتين في الوسط).",
                [f"${'; '.join(str(v) for v in s)}$", f"$Me = {dec(right)}$"], rank=1 if k % 2 else 2)


def _range(values):
    s = sorted(values)
    return item(f"علامات قسم في مسابقة: {_series(values)}. احسب مدى هذه السلسلة.",
                f"${s[-1] - s[0]}$",
                [(f"${values[-1] - values[0]}$" if values[-1] - values[0] != s[-1] - s[0] else None, "not_sorted"),
                 (f"${s[-1]}$", "max_only"), (f"${dec(F(sum(values), len(values)))}$", "mean_instead")],
                "المدى هو الفرق بين أكبر قيمة وأصغر قيمة.",
                [f"$\\max = {s[-1]}, \\quad \\min = {s[0]}$", f"${s[-1]} - {s[0]} = {s[-1] - s[0]}$"], rank=2)


def _stats_method():
    return item("لتعيين وسيط سلسلة من $7$ قيم نرتّبها تصاعديًا ثم نأخذ:",
                "$x_{4}$",
                [("$\\frac{x_{1} + x_{7}}{2}$", "range_instead"), ("$\\frac{x_{1} + \\dots + x_{7}}{7}$", "mean_instead")],
                "الوسيط يقسم السلسلة المرتبة إلى قسمين لهما العدد نفسه من القيم.",
                ["$x_{1} \\leq x_{2} \\leq x_{3} \\leq x_{4} \\leq x_{5} \\leq x_{6} \\leq x_{7}$"], rank=2)


def _stats_error(values):
    k = len(values)
    return item(f"لتعيين وسيط السلسلة {_series(values)} أخذ تلميذ القيمة التي في الوسط دون ترتيب فوجد ${values[k // 2]}$. ما الوسيط؟",
                f"${dec(_median(values))}$",
                [(f"${values[k // 2]}$", "not_sorted"), (f"${dec(F(sum(values), k))}$", "mean_instead")],
                "نرتّب القيم قبل تعيين الوسيط.",
                [f"${'; '.join(str(v) for v in sorted(values))}$"], rank=3)


def _beginner_median(values):
    return item(f"القيم المرتبة هي {_series(values)}. ما وسيطها؟",
                f"${values[1]}$",
                [(f"${values[0]}$", "first_value"), (f"${values[2] - values[0]}$", "range_instead")],
                "الوسيط هو القيمة التي في الوسط بعد الترتيب.",
                [f"$Me = {values[1]}$"], rank=1)


AS2_STATISTICS_INTERPRETATION = Skill(
    "as2_statistics_interpretation", "الوسيط والمتوسط والمدى",
    AS2_DATA,
    "تعيين وسيط سلسلة إحصائية ومداها، والتمييز بين الوسيط والمتوسط.",
    "x_{1} \\leq \\dots \\leq x_{2p+1} \\Rightarrow Me = x_{p+1}",
    "4,\\ 10,\\ 7 \\to 4 \\leq 7 \\leq 10 \\Rightarrow Me = 7",
    "4,\\ 10,\\ 7 \\Rightarrow Me = 10",
    {"not_sorted": "عدم ترتيب القيم",
     "mean_instead": "الخلط بين الوسيط والمتوسط",
     "one_middle": "أخذ إحدى القيمتين الوسطيين فقط",
     "range_instead": "الخلط مع المدى",
     "max_only": "أخذ أكبر قيمة بدل الفرق",
     "first_value": "أخذ أصغر قيمة بدل القيمة الوسطى"},
    [("median_odd", "application", _median_unsorted,
      [((14, 9, 21, 12, 17),), ((30, 25, 41, 28, 33),), ((8, 15, 11, 6, 13, 19, 10),), ((52, 47, 60, 45, 58),),
       ((3, 12, 7, 9, 5),), ((22, 18, 35, 20, 27, 31, 16),), ((40, 36, 44, 38, 50),), ((11, 25, 16, 19, 13),)]),
     ("median_even", "application", _median_unsorted,
      [((12, 7, 15, 9),), ((20, 14, 26, 18, 30, 16),), ((5, 11, 8, 13),), ((31, 24, 29, 35),), ((17, 10, 22, 13, 26, 19),),
       ((44, 38, 50, 41),), ((9, 16, 12, 20),), ((27, 33, 21, 30, 25, 36),), ((6, 14, 10, 21),)]),
     ("range", "application", _range,
      [((12, 7, 15, 9, 11),), ((14, 18, 6, 11, 16),), ((9, 13, 17, 4, 10),), ((15, 11, 19, 8, 12),), ((10, 5, 14, 18, 7),),
       ((13, 16, 9, 20, 11),), ((8, 12, 3, 15, 10),), ((17, 9, 14, 6, 19),), ((11, 20, 7, 13, 16),)]),
     ("method", "method", lambda _: _stats_method(), [(0,)]),
     ("error", "error_analysis", _stats_error, [((9, 4, 12, 7, 15),), ((20, 13, 27, 16, 18),), ((6, 11, 3, 8, 14),)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_median, ((4, 7, 10),)),
              ("practice", BEGINNERS, _beginner_median, ((3, 8, 12),))])

SKILLS.append(AS2_STATISTICS_INTERPRETATION)


# --- monotonic sequences -------------------------------------------------------------------------

def _diff_quadratic(b, c):
    """u_n = n^2 + bn + c: u_{n+1} - u_n = 2n + 1 + b."""
    return item(f"$(u_n)$ متتالية معرّفة على $\\mathbb{{N}}$ بـ $u_n = {poly([1, b, c], 'n')}$. احسب $u_{{n+1}} - u_{{n}}$.",
                f"$u_{{n+1}} - u_{{n}} = {poly([2, 1 + b], 'n')}$",
                [(f"$u_{{n+1}} - u_{{n}} = {1 + b}$", "square_expansion"),
                 (f"$u_{{n+1}} - u_{{n}} = {poly([2, b], 'n')}$" if b != -1 else None, "one_dropped"),
                 (f"$u_{{n+1}} - u_{{n}} = {poly([2, 1 + b + c], 'n')}$" if c else None, "constant_kept")],
                "$(n + 1)^{2} = n^{2} + 2n + 1$، والحد الثابت يُحذف عند الطرح.",
                [f"$u_{{n+1}} = (n + 1)^{{2}}" + (f" + {paren(b)}(n + 1)" if b else "") + (f" + {paren(c)}$" if c else "$"),
                 f"$u_{{n+1}} - u_{{n}} = 2n + 1" + (f" + {paren(b)} = {poly([2, 1 + b], 'n')}$" if b else "$")], rank=2)


def _diff_affine(a, b):
    return item(f"$(u_n)$ متتالية معرّفة على $\\mathbb{{N}}$ بـ $u_n = {poly([a, b], 'n')}$. احسب $u_{{n+1}} - u_{{n}}$.",
                f"$u_{{n+1}} - u_{{n}} = {a}$",
                [(f"$u_{{n+1}} - u_{{n}} = {a + b}$", "constant_kept"), (f"$u_{{n+1}} - u_{{n}} = {-a}$", "order_reversed"),
                 (f"$u_{{n+1}} - u_{{n}} = {poly([a, a], 'n')}$", "index_not_shifted")],
                "نعوّض n بـ n + 1 ثم نطرح: يبقى معامل n.",
                [f"$u_{{n+1}} = {a}(n + 1) {'+' if b >= 0 else '-'} {abs(b)}$", f"$u_{{n+1}} - u_{{n}} = {a}$"], rank=1)


def _ratio_positive(k, p, q):
    """u_n = k (p/q)^n with k > 0: the quotient u_{n+1} / u_n."""
    ratio = F(p, q)
    return item(f"$(u_n)$ متتالية حدودها موجبة تمامًا معرّفة بـ $u_n = {k} \\times \\left({n(ratio)}\\right)^{{n}}$. احسب $\\frac{{u_{{n+1}}}}{{u_{{n}}}}$.",
                f"$\\frac{{u_{{n+1}}}}{{u_{{n}}}} = {n(ratio)}$",
                [(f"$\\frac{{u_{{n+1}}}}{{u_{{n}}}} = {n(k * ratio)}$", "first_term_kept"),
                 (f"$\\frac{{u_{{n+1}}}}{{u_{{n}}}} = {n(1 / ratio)}$", "order_reversed"),
                 (f"$\\frac{{u_{{n+1}}}}{{u_{{n}}}} = {n(ratio - 1)}$", "difference_instead")],
                "نختزل الحد الأول والقوة المشتركة: يبقى الأساس.",
                [f"$\\frac{{u_{{n+1}}}}{{u_{{n}}}} = \\frac{{{k} \\times \\left({n(ratio)}\\right)^{{n+1}}}}{{{k} \\times \\left({n(ratio)}\\right)^{{n}}}} = {n(ratio)}$"],
                rank=3)


def _monotonic_method():
    return item("لدراسة اتجاه تغيّر متتالية $(u_n)$ ندرس إشارة:",
                "$u_{n+1} - u_{n}$",
                [("$u_{n}$", "sign_of_terms"), ("$u_{1} - u_{0}$", "first_terms_only")],
                "الفرق بين حدين متتابعين لكل n وليس لحدّين فقط.",
                ["$u_{n+1} - u_{n} > 0 \\Rightarrow (u_n)\\ \\nearrow$"], rank=2)


def _monotonic_error(b, c):
    return item(f"كتب تلميذ لـ $u_n = {poly([1, b, c], 'n')}$: $(n + 1)^{{2}} = n^{{2}} + 1$ إذن $u_{{n+1}} - u_{{n}} = {1 + b}$. ما الصواب؟",
                f"$u_{{n+1}} - u_{{n}} = {poly([2, 1 + b], 'n')}$",
                [(f"$u_{{n+1}} - u_{{n}} = {1 + b}$", "square_expansion"), (f"$u_{{n+1}} - u_{{n}} = {poly([2, b], 'n')}$", "one_dropped")],
                "$(n + 1)^{2} = n^{2} + 2n + 1$",
                [f"$u_{{n+1}} - u_{{n}} = {poly([2, 1 + b], 'n')}$"], rank=3)


def _beginner_monotonic(c):
    return item(f"$u_n = n^{{2}} + {c}$. الفرق $u_{{n+1}} - u_{{n}}$ يساوي:",
                "$2n + 1$",
                [("$1$", "square_expansion"), (f"$2n + {1 + c}$", "constant_kept")],
                "$(n + 1)^{2} - n^{2} = 2n + 1$",
                ["$u_{n+1} - u_{n} = 2n + 1 > 0$"], rank=1)


AS2_SEQ_MONOTONIC = Skill(
    "p_2as_as2_seq_seq_monotonic", "اتجاه تغيّر متتالية",
    AS2_SEQ,
    "دراسة اتجاه تغيّر متتالية بإشارة $u_{n+1} - u_{n}$ أو بمقارنة $\\frac{u_{n+1}}{u_{n}}$ بالعدد 1 لحدود موجبة.",
    "u_{n+1} - u_{n} > 0 \\Rightarrow (u_n)\\ \\nearrow, \\quad u_{n} > 0,\\ \\frac{u_{n+1}}{u_{n}} > 1 \\Rightarrow (u_n)\\ \\nearrow",
    "u_n = n^{2} + 1:\\ u_{n+1} - u_{n} = 2n + 1 > 0",
    "u_n = n^{2} + 1:\\ u_{n+1} - u_{n} = 1",
    {"square_expansion": "نشر $(n + 1)^{2}$ على شكل $n^{2} + 1$",
     "one_dropped": "نسيان الحد 1 في نشر $(n + 1)^{2}$",
     "constant_kept": "إبقاء الحد الثابت بعد الطرح",
     "order_reversed": "حساب $u_{n} - u_{n+1}$",
     "index_not_shifted": "تعويض n بـ n + 1 في جزء من العبارة فقط",
     "first_term_kept": "إبقاء الحد الأول في حاصل القسمة",
     "difference_instead": "الخلط بين الفرق وحاصل القسمة",
     "sign_of_terms": "دراسة إشارة الحدود بدل الفرق",
     "first_terms_only": "الاكتفاء بمقارنة الحدين الأولين"},
    [("difference", "application", _diff_quadratic,
      [(0, 3), (2, -1), (-1, 4), (3, 5), (1, -2), (4, 0), (-2, 6), (5, 1), (2, 7), (-3, 2)]),
     ("affine", "application", _diff_affine, [(3, 2), (-2, 5), (4, -1), (-5, 3), (7, -4), (2, 9), (-3, -2), (6, 1)]),
     ("ratio", "application", _ratio_positive, [(3, 2, 1), (5, 1, 2), (2, 3, 1), (4, 2, 3), (7, 3, 2), (6, 1, 3), (8, 5, 4), (2, 3, 4)]),
     ("method", "method", lambda _: _monotonic_method(), [(0,)]),
     ("error", "error_analysis", _monotonic_error, [(2, 3), (-1, 5), (3, -4)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_monotonic, (1,)),
              ("practice", BEGINNERS, _beginner_monotonic, (3,))])

SKILLS.append(AS2_SEQ_MONOTONIC)


# --- sequences u_{n+1} = a u_n + b ---------------------------------------------------------------

def minus(value):
    """Subtracting `value` as a pupil writes it: a negative value is added."""
    return f"+ {n(-value)}" if value < 0 else f"- {n(value)}"


def _recurrence(a, b):
    return f"u_{{n+1}} = {n(a)}u_{{n}} {'+' if b >= 0 else '-'} {n(abs(F(b)))}"


def _fixed_point(a, b):
    right = F(b) / (1 - F(a))
    return item(f"$(u_n)$ متتالية معرّفة بـ ${_recurrence(a, b)}$. عيّن العدد الحقيقي $L$ الذي يحقق $L = {n(a)}L {'+' if b >= 0 else '-'} {n(abs(F(b)))}$.",
                f"$L = {n(right)}$",
                [(f"$L = {n(F(b) / (1 + F(a)))}$", "sign_slip"), (f"$L = {n(F(b) / F(a))}$", "divided_by_a"),
                 (f"$L = {n(b)}$", "b_only")],
                "ننقل $aL$ إلى الطرف الأول: $(1 - a)L = b$.",
                [f"$L - {n(a)}L = {n(b)} \\iff {n(1 - F(a))}L = {n(b)}$", f"$L = {n(right)}$"], rank=2)


def _auxiliary_ratio(a, b):
    L = F(b) / (1 - F(a))
    return item(f"$(u_n)$ متتالية معرّفة بـ ${_recurrence(a, b)}$، ونضع $v_n = u_n {minus(L)}$. ما أساس المتتالية الهندسية $(v_n)$؟",
                f"$q = {n(a)}$",
                [(f"$q = {n(b)}$", "b_as_ratio"), (f"$q = {n(L)}$" if L not in (F(a), F(b)) else None, "fixed_point_as_ratio"),
                 (f"$q = {n(1 - F(a))}$" if 1 - F(a) not in (F(a), F(b), L) else None, "one_minus_a")],
                "$v_{n+1} = u_{n+1} - L = au_{n} + b - L = a(u_{n} - L) = av_{n}$",
                [f"$v_{{n+1}} = {n(a)}u_{{n}} {'+' if b >= 0 else '-'} {n(abs(F(b)))} {minus(L)} = {n(a)}v_{{n}}$"], rank=3)


def _auxiliary_first(a, b, u0):
    L = F(b) / (1 - F(a))
    return item(f"$(u_n)$ متتالية معرّفة بـ $u_0 = {u0}$ و ${_recurrence(a, b)}$، ونضع $v_n = u_n {minus(L)}$. احسب $v_0$.",
                f"$v_0 = {n(u0 - L)}$",
                [(f"$v_0 = {n(u0 + L)}$", "sign_slip"), (f"$v_0 = {u0}$", "fixed_point_forgotten"),
                 (f"$v_0 = {n(F(a) * u0 + F(b))}$", "first_term_shift")],
                "نعوّض n بـ 0 في عبارة $v_n$.",
                [f"$v_0 = u_0 {minus(L)} = {u0} {minus(L)} = {n(u0 - L)}$"], rank=1)


def _affine_method():
    return item("لدراسة متتالية $u_{n+1} = au_{n} + b$ حيث $a \\neq 1$ نبحث أوّلًا عن العدد $L$ الذي يحقق:",
                "$L = aL + b$",
                [("$L = a + b$", "b_only"), ("$L = \\frac{b}{a}$", "divided_by_a")],
                "العدد L هو الذي تبقى عنده المتتالية ثابتة.",
                ["$L = \\frac{b}{1 - a}$"], rank=2)


def _affine_error(a, b):
    L = F(b) / (1 - F(a))
    return item(f"لـ ${_recurrence(a, b)}$ و $v_n = u_n {minus(L)}$ كتب تلميذ أن أساس $(v_n)$ هو ${n(b)}$. ما الصواب؟",
                f"$q = {n(a)}$",
                [(f"$q = {n(b)}$", "b_as_ratio"), (f"$q = {n(L)}$", "fixed_point_as_ratio")],
                "الحد الثابت يختفي في $v_{n+1}$، ويبقى المعامل a.",
                [f"$v_{{n+1}} = {n(a)}v_{{n}}$"], rank=3)


def _beginner_affine(b):
    return item(f"$u_{{n+1}} = \\frac{{1}}{{2}}u_{{n}} + {b}$. العدد $L$ الذي يحقق $L = \\frac{{1}}{{2}}L + {b}$ هو:",
                f"$L = {2 * b}$",
                [(f"$L = {b}$", "b_only"), (f"$L = {n(F(2 * b, 3))}$", "sign_slip")],
                "$L - \\frac{1}{2}L = \\frac{1}{2}L$",
                [f"$\\frac{{1}}{{2}}L = {b} \\iff L = {2 * b}$"], rank=1)


AFFINE_PAIRS = [(F(1, 2), 3), (2, -1), (F(1, 3), 4), (3, 2), (F(2, 3), 1), (-3, 8), (F(1, 4), 6), (4, -3), (F(3, 4), 2),
                (-2, 3)]

AS2_SEQ_AFFINE = Skill(
    "p_2as_as2_seq_seq_affine", "متتالية من الشكل $u_{n+1} = au_{n} + b$",
    AS2_SEQ,
    "دراسة متتالية $u_{n+1} = au_{n} + b$ بالمتتالية المساعدة $v_n = u_n - L$ حيث $L = aL + b$.",
    "L = aL + b, \\quad v_n = u_n - L \\Rightarrow v_{n+1} = av_{n}",
    "u_{n+1} = \\frac{1}{2}u_{n} + 3:\\ L = 6,\\ v_{n+1} = \\frac{1}{2}v_{n}",
    "u_{n+1} = \\frac{1}{2}u_{n} + 3:\\ v_{n+1} = 3v_{n}",
    {"sign_slip": "خطأ في الإشارة",
     "divided_by_a": "القسمة على a بدل $1 - a$",
     "b_only": "أخذ L مساويًا للحد الثابت",
     "b_as_ratio": "اعتبار الحد الثابت أساسًا",
     "fixed_point_as_ratio": "اعتبار L أساسًا",
     "one_minus_a": "اعتبار $1 - a$ أساسًا",
     "fixed_point_forgotten": "نسيان طرح L",
     "first_term_shift": "حساب $u_1$ بدل $v_0$"},
    [("fixed_point", "application", _fixed_point, AFFINE_PAIRS),
     ("ratio", "application", _auxiliary_ratio, AFFINE_PAIRS[:8]),
     ("first", "application", _auxiliary_first, [(a, b, u0) for (a, b), u0 in zip(AFFINE_PAIRS, (1, 5, 2, 0, 4, 7, 3, 1, 6, 2))]),
     ("method", "method", lambda _: _affine_method(), [(0,)]),
     ("error", "error_analysis", _affine_error, [(F(1, 2), 3), (F(1, 3), 4), (3, 2)])],
    beginner=[("diagnostic", BEGINNERS, _beginner_affine, (4,)),
              ("practice", BEGINNERS, _beginner_affine, (5,))])

SKILLS.append(AS2_SEQ_AFFINE)
