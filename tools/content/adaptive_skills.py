"""The first adaptive skills of each year and the chain-rule bank; build_content.py writes them."""
from fractions import Fraction as F
from math import gcd

import adaptive_1as
import adaptive_bac
import adaptive_base
import adaptive_final
import adaptive_first
import adaptive_foundations
import adaptive_fourth
import adaptive_middle
import adaptive_remaining
import adaptive_second
import adaptive_streams
import adaptive_year2
from adaptive_lib import Skill, chain, item, poly, poly as lib_poly, tex_num as n
from adaptive_base import frac

MIDDLE = {"level": "4AM", "streams": ["common_core"]}
SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]


def _sum_fractions(a, b, c, d):
    right = F(a, b) + F(c, d)
    return item(f"احسب ثم اختزل: ${n(F(a, b))} + {n(F(c, d))}$",
                f"${n(right)}$",
                [(f"$\\frac{{{a + c}}}{{{b + d}}}$", "add_across"),
                 (f"$\\frac{{{a + c}}}{{{b * d}}}$", "same_numerators"),
                 (f"$\\frac{{{a * d + c * b + 1}}}{{{b * d}}}$" if F(a * d + c * b + 1, b * d) != right
                  else f"$\\frac{{{a * c}}}{{{b * d}}}$", "calculation_slip")],
                "وحّد المقامين أوّلًا ثم اجمع البسطين فقط.",
                [f"$\\frac{{{a}}}{{{b}}} + \\frac{{{c}}}{{{d}}} = \\frac{{{a * d} + {c * b}}}{{{b * d}}}$",
                 f"$= {n(right)}$"], rank=1 if b == d else 2)


def _product_fractions(a, b, c, d):
    right = F(a, b) * F(c, d)
    return item(f"احسب ثم اختزل: ${n(F(a, b))} \\times {n(F(c, d))}$",
                f"${n(right)}$",
                [(f"$\\frac{{{a * d + c * b}}}{{{b * d}}}$", "add_across"),
                 (f"$\\frac{{{a * d}}}{{{b * c}}}$", "inverted_second"),
                 (f"$\\frac{{{a * c}}}{{{b + d}}}$", "calculation_slip")],
                "نضرب البسط في البسط والمقام في المقام، ثم نختزل.",
                [f"$\\frac{{{a}}}{{{b}}} \\times \\frac{{{c}}}{{{d}}} = \\frac{{{a * c}}}{{{b * d}}}$",
                 f"$= {n(right)}$"], rank=2)


P_FRACTIONS = Skill(
    "p_fractions", "الحساب على الكسور",
    {"contexts": [{"level": "4AM", "stream": "common_core", "module": "PBASE"},
                  {"level": "1AS", "stream": "science_core", "module": "AS1_NUM"},
                  {"level": "1AS", "stream": "letters_core", "module": "AS1_NUM"}]},
    "جمع كسرين وضربهما واختزال النتيجة.",
    "\\frac{a}{b} + \\frac{c}{d} = \\frac{ad + cb}{bd}",
    "\\frac{1}{2} + \\frac{1}{3} = \\frac{3 + 2}{6} = \\frac{5}{6}",
    "\\frac{1}{2} + \\frac{1}{3} = \\frac{2}{5}",
    {"add_across": "جمع البسطين وجمع المقامين",
     "same_numerators": "جمع البسطين دون توحيد المقامين",
     "inverted_second": "قلب الكسر الثاني في الضرب",
     "calculation_slip": "خطأ في الحساب",
     "multiply_denominators": "ضرب المقامين رغم تساويهما"},
    [("sum", "application", _sum_fractions,
      [(1, 2, 1, 3), (2, 3, 1, 4), (3, 5, 1, 2), (1, 6, 2, 3), (3, 4, 2, 5), (5, 6, 1, 4), (2, 7, 1, 2),
       (1, 3, 3, 5), (4, 9, 1, 6), (3, 8, 1, 6), (2, 5, 1, 3), (1, 4, 5, 6), (5, 8, 1, 3), (1, 5, 3, 4), (7, 10, 1, 4)]),
     ("product", "application", _product_fractions,
      [(2, 3, 3, 4), (4, 5, 5, 6), (3, 7, 2, 9), (5, 8, 4, 15), (2, 9, 3, 4), (6, 7, 7, 12), (3, 10, 5, 6),
       (4, 9, 3, 8), (5, 12, 6, 7), (7, 8, 2, 21), (9, 10, 5, 3), (8, 15, 3, 4), (2, 5, 5, 8), (3, 4, 8, 9), (1, 6, 9, 5)])],
    mode="foundation",
    # Appended after the published questions, so their ids stay as they are.
    beginner=[("diagnostic", ["4AM", "1AS"], adaptive_base._same_denominator, (1, 2, 7)),
              ("practice", ["4AM", "1AS"], adaptive_base._same_denominator, (2, 5, 9))])


def _product_powers(a, m, k):
    return item(f"اكتب على شكل قوة واحدة: ${a}^{{{m}}} \\times {a}^{{{k}}}$",
                f"${a}^{{{m + k}}}$",
                [(f"${a}^{{{m * k}}}$", "multiply_exponents"),
                 # (a^2)^(m+k) is a^(mk) itself when mk = 2(m + k)
                 (f"${a * a}^{{{m + k}}}$" if m * k != 2 * (m + k) else None, "multiply_bases"),
                 (f"${a}^{{{abs(m - k) if m != k else m + k + 1}}}$", "subtract_exponents")],
                "الأساس نفسه: نجمع الأسّين ولا نضربهما.",
                [f"${a}^{{{m}}} \\times {a}^{{{k}}} = {a}^{{{m} + {k}}}$", f"$= {a}^{{{m + k}}}$"], rank=1)


def _power_of_power(a, m, k):
    return item(f"اكتب على شكل قوة واحدة: $\\left({a}^{{{m}}}\\right)^{{{k}}}$",
                f"${a}^{{{m * k}}}$",
                [(f"${a}^{{{m + k}}}$", "add_exponents_power"),
                 # (ak)^m is the answer itself when a = k = 2
                 (f"${a * k}^{{{m}}}$" if (a * k) ** m != a ** (m * k) else None, "base_times_exponent"),
                 (f"${a}^{{{m ** k}}}$", "exponent_raised")],
                "قوة قوة: نضرب الأسّين.",
                [f"$\\left({a}^{{{m}}}\\right)^{{{k}}} = {a}^{{{m} \\times {k}}}$", f"$= {a}^{{{m * k}}}$"], rank=2)


P_POWERS = Skill(
    "p_powers", "قواعد القوى",
    adaptive_foundations.DERIVATIVE_PLACES,
    "جداء قوتين لهما الأساس نفسه وقوة قوة.",
    "a^{m} \\times a^{n} = a^{m+n}, \\quad \\left(a^{m}\\right)^{n} = a^{mn}",
    "2^{3} \\times 2^{4} = 2^{7}",
    "2^{3} \\times 2^{4} = 2^{12}",
    {"multiply_exponents": "ضرب الأسّين بدل جمعهما",
     "multiply_bases": "ضرب الأساسين",
     "subtract_exponents": "طرح الأسّين",
     "add_exponents_power": "جمع الأسّين في قوة قوة",
     "base_times_exponent": "ضرب الأساس في الأس الخارجي",
     "exponent_raised": "رفع الأس إلى القوة بدل ضربه فيها"},
    [("product", "application", _product_powers,
      [(2, 3, 4), (3, 2, 5), (5, 4, 3), (7, 2, 6), (10, 3, 5), (2, 5, 6), (3, 4, 7), (6, 2, 3), (10, 4, 2),
       (5, 3, 6), (2, 7, 3), (3, 6, 2), (7, 3, 4), (4, 2, 5), (10, 6, 3)]),
     ("power", "application", _power_of_power,
      [(2, 3, 2), (3, 2, 3), (5, 4, 2), (7, 3, 3), (10, 2, 4), (2, 4, 3), (3, 5, 2), (6, 2, 4), (10, 3, 3),
       (5, 2, 5), (2, 5, 2), (3, 3, 4), (7, 2, 5), (4, 3, 2), (10, 5, 2)])],
    mode="foundation")


def _linear(a, b, c):
    right = F(c - b, a)
    return item(f"حلّ المعادلة: ${a}x {'+' if b > 0 else '-'} {abs(b)} = {c}$",
                f"$x = {n(right)}$",
                [(f"$x = {n(F(c + b, a))}$", "sign_move"),
                 (f"$x = {n((c - b) * a)}$", "multiply_instead"),
                 (f"$x = {n(F(a, c - b))}$" if F(a, c - b) != right else f"$x = {n(c - b)}$", "inverted_quotient")],
                "انقل الحد الثابت إلى الطرف الآخر مع تغيير إشارته، ثم اقسم على معامل x.",
                [f"${a}x = {c} {'-' if b > 0 else '+'} {abs(b)} = {c - b}$", f"$x = {chain(frac(c - b, a) if a != 1 else None, n(right))}$"],
                rank=1 if (c - b) % a == 0 else 2)


P_LINEAR = Skill(
    "p_linear", "حل معادلة من الدرجة الأولى",
    {**MIDDLE, "module": "PBASE"},
    "حل معادلة من الشكل ax + b = c.",
    "ax + b = c \\iff x = \\frac{c - b}{a}",
    "3x + 2 = 11 \\iff 3x = 9 \\iff x = 3",
    "3x + 2 = 11 \\iff 3x = 13",
    {"sign_move": "عدم تغيير الإشارة عند النقل",
     "multiply_instead": "الضرب في المعامل بدل القسمة",
     "inverted_quotient": "قلب حاصل القسمة"},
    [("plus", "application", _linear,
      [(3, 2, 11), (2, 5, 13), (4, 1, 9), (5, 3, 23), (2, 7, 3), (6, 1, 19), (3, 4, 6), (7, 2, 30),
       (4, 3, 6), (5, 6, 1), (2, 9, 20), (3, 8, 2), (6, 5, 2), (8, 3, 27), (9, 2, 5)]),
     ("minus", "application", _linear,
      [(3, -2, 7), (2, -5, 9), (4, -1, 11), (5, -3, 12), (2, -7, -1), (6, -1, 17), (3, -4, 4), (7, -2, 19),
       (4, -3, 6), (5, -6, 3), (2, -9, 4), (3, -8, 5), (6, -5, 4), (8, -3, 21), (9, -2, 6)])],
    mode="foundation")


def _hypotenuse(a, b, c):
    return item(f"مثلث ABC قائم في A حيث $AB = {a}$ و $AC = {b}$. احسب $BC$.",
                f"$BC = {c}$",
                [(f"$BC = {a + b}$", "add_sides"),
                 (f"$BC = {a * a + b * b}$", "forget_root"),
                 (f"$BC = \\sqrt{{{abs(b * b - a * a)}}}$", "subtract_squares")],
                "الوتر مقابل للزاوية القائمة: مربعه يساوي مجموع مربعي الضلعين الآخرين.",
                [f"$BC^{{2}} = AB^{{2}} + AC^{{2}} = {a * a} + {b * b} = {c * c}$", f"$BC = \\sqrt{{{c * c}}} = {c}$"],
                rank=1, domain="الأطوال بوحدة الطول نفسها",
                # The figure shows the two legs and hides the length asked for.
                diagram={"type": "right_triangle", "triangle": [a // gcd(a, b), b // gcd(a, b), c // gcd(a, b)],
                         "a": gcd(a, b), "hide_hypotenuse": True})


def _leg(a, b, c):
    return item(f"مثلث ABC قائم في A حيث $BC = {c}$ و $AB = {a}$. احسب $AC$.",
                f"$AC = {b}$",
                [(f"$AC = \\sqrt{{{a * a + c * c}}}$", "add_squares_leg"),
                 (f"$AC = {c - a}$", "subtract_sides"),
                 (f"$AC = {c * c - a * a}$", "forget_root")],
                "الوتر هو BC: نطرح مربع الضلع المعلوم من مربع الوتر.",
                [f"$AC^{{2}} = BC^{{2}} - AB^{{2}} = {c * c} - {a * a} = {b * b}$", f"$AC = {b}$"], rank=2,
                domain="الأطوال بوحدة الطول نفسها")


TRIPLES = [(3, 4, 5), (6, 8, 10), (5, 12, 13), (8, 15, 17), (9, 12, 15), (7, 24, 25), (12, 16, 20), (20, 21, 29),
           (10, 24, 26), (15, 20, 25), (12, 35, 37), (9, 40, 41), (15, 36, 39), (18, 24, 30), (21, 28, 35), (16, 30, 34)]

P_PYTHAGORAS = Skill(
    "p_pythagoras", "خاصية فيثاغورس",
    {**MIDDLE, "module": "B10"},
    "حساب طول ضلع في مثلث قائم بخاصية فيثاغورس.",
    "\\widehat{BAC} = 90^{\\circ} \\iff BC^{2} = AB^{2} + AC^{2}",
    "AB = 3,\\ AC = 4 \\Rightarrow BC = \\sqrt{9 + 16} = 5",
    "AB = 3,\\ AC = 4 \\Rightarrow BC = 3 + 4 = 7",
    {"add_sides": "جمع الطولين بدل مربعيهما",
     "forget_root": "نسيان الجذر التربيعي",
     "subtract_squares": "طرح المربعين لحساب الوتر",
     "add_squares_leg": "جمع المربعين لحساب ضلع قائم",
     "subtract_sides": "طرح الطولين بدل مربعيهما"},
    [("hypotenuse", "application", _hypotenuse, TRIPLES),
     ("leg", "application", _leg, [(b, a, c) for a, b, c in TRIPLES])],
    foundation_routes={"forget_root": "p_powers"})


def _abs_interval(a, r):
    return item(f"مجموعة الأعداد الحقيقية $x$ التي تحقق $|x - {a}| \\leq {r}$ هي:" if a >= 0 else
                f"مجموعة الأعداد الحقيقية $x$ التي تحقق $|x + {-a}| \\leq {r}$ هي:",
                f"$[{a - r}; {a + r}]$",
                [(f"$[{-a - r}; {-a + r}]$", "centre_sign"),
                 (f"$[{-r}; {r}]$", "ignore_centre"),
                 (f"$]-\\infty; {a - r}] \\cup [{a + r}; +\\infty[$", "outside_interval")],
                "|x - a| هي المسافة بين x و a: نبحث عن الأعداد التي لا تبعد عن a بأكثر من r.",
                [f"$|x - ({a})| \\leq {r} \\iff {a - r} \\leq x \\leq {a + r}$", f"$x \\in [{a - r}; {a + r}]$"], rank=2)


def _abs_distance(a, b):
    return item(f"المسافة بين العددين ${a}$ و ${b}$ على المستقيم العددي هي:",
                f"${abs(a - b)}$",
                [(f"${abs(a + b)}$", "centre_sign"),
                 (f"${a - b}$" if a - b < 0 else f"${b - a}$", "negative_distance"),
                 (f"${abs(b)}$", "origin_distance")],
                "المسافة بين a و b هي |a - b|، وهي عدد موجب دائمًا.",
                [f"$d = |{a} - ({b})| = |{a - b}| = {abs(a - b)}$"], rank=1)


AS1_ABS = Skill(
    "as1_abs_distance", "القيمة المطلقة والمسافة",
    {"level": "1AS", "streams": ["science_core", "letters_core"], "module": "AS1_NUM"},
    "تفسير القيمة المطلقة مسافةً وكتابة مجال.",
    "|x - a| \\leq r \\iff a - r \\leq x \\leq a + r",
    "|x - 2| \\leq 3 \\iff x \\in [-1; 5]",
    "|x - 2| \\leq 3 \\iff x \\in [-5; 1]",
    {"centre_sign": "خطأ في إشارة المركز",
     "ignore_centre": "إهمال المركز",
     "outside_interval": "أخذ الأعداد البعيدة بدل القريبة",
     "negative_distance": "مسافة سالبة",
     "origin_distance": "أخذ بعد أحد العددين عن الصفر بدل بعده عن الآخر"},
    [("interval", "application", _abs_interval,
      [(2, 3), (1, 4), (5, 2), (-3, 1), (-2, 5), (4, 4), (3, 7), (-1, 2), (6, 1), (-4, 3), (7, 2), (-5, 4), (8, 5), (-6, 2), (9, 3)]),
     ("distance", "application", _abs_distance,
      [(3, -5), (-2, 7), (4, 9), (-6, -1), (8, -3), (-7, 2), (1, 10), (-9, 4), (5, -4), (2, -8), (-3, -10), (6, 11), (-8, 5), (12, 3), (-4, -13)])],
    extra={"content_revision": 5})


def _quad_derivative(a, b, c):
    def poly(p, q, r):
        return lib_poly([p, q, r])
    lin = lambda p, q: lib_poly([p, q])
    return item(f"احسب $f'(x)$ حيث $f(x) = {poly(a, b, c)}$.",
                f"$f'(x) = {lin(2 * a, b)}$",
                [(f"$f'(x) = {lin(2 * a, b)} {'+' if c > 0 else '-'} {abs(c)}$", "constant_kept"),
                 (f"$f'(x) = {lin(a, b)}$", "power_not_lowered"),
                 (f"$f'(x) = {2 * a}x^{{2}} {'+' if b > 0 else '-'} {abs(b)}$", "exponent_kept")],
                "اشتق كل حد وحده: مشتقة الثابت صفر.",
                [f"$(x^{{2}})' = 2x, \\quad (x)' = 1, \\quad ({c})' = 0$", f"$f'(x) = {lin(2 * a, b)}$"], rank=1)


def _cube_derivative(a, b):
    return item(f"احسب $f'(x)$ حيث $f(x) = {poly([a, 0, b, 0])}$.",
                f"$f'(x) = {poly([3 * a, 0, b])}$",
                [(f"$f'(x) = {poly([3 * a, 0, 0, b])}$", "exponent_kept"),
                 (f"$f'(x) = {poly([a, 0, b])}$", "power_not_lowered"),
                 (f"$f'(x) = {poly([3 * a, b, 0])}$", "constant_kept")],
                "مشتقة $x^{n}$ هي $nx^{n-1}$، ومشتقة $bx$ هي $b$.",
                [f"$({poly([a, 0, 0, 0])})' = {poly([3 * a, 0, 0])}$", f"$f'(x) = {poly([3 * a, 0, b])}$"],
                rank=2)


P_DERIVATIVE = Skill(
    "p_derivative", "مشتقة كثير حدود",
    {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_FUN"} for s in SCIENCE] +
                 [{"level": "2AS", "stream": "economy_management", "module": "ECO_FUN"}]},
    "حساب مشتقة كثير حدود حدًّا بحد.",
    "(x^{n})' = nx^{n-1}, \\quad (k)' = 0",
    "f(x) = 3x^{2} + 5x - 1 \\Rightarrow f'(x) = 6x + 5",
    "f(x) = 3x^{2} + 5x - 1 \\Rightarrow f'(x) = 6x + 5 - 1",
    {"constant_kept": "الإبقاء على الثابت أو على x في الحد الخطي",
     "power_not_lowered": "عدم ضرب المعامل في الأس",
     "exponent_kept": "عدم إنقاص الأس بواحد"},
    [("quadratic", "application", _quad_derivative,
      [(3, 5, -1), (2, -4, 7), (5, 1, 3), (4, -3, -2), (6, 2, 5), (7, -5, 1), (3, -7, 4), (2, 9, -6),
       (5, -2, 8), (4, 6, -3), (8, 3, 2), (9, -4, -7), (6, -1, 9), (7, 8, -5), (3, 4, 6)]),
     ("cubic", "application", _cube_derivative,
      [(2, 5), (3, -4), (4, 7), (5, -2), (2, -9), (6, 1), (3, 8), (7, -3), (4, -6), (5, 9), (8, 2), (6, -5),
       (9, 4), (2, 11), (3, -10)])])


def _arith_term(u0, r, k):
    return item(f"$(u_n)$ متتالية حسابية حدها الأول $u_0 = {u0}$ وأساسها $r = {r}$. احسب $u_{{{k}}}$.",
                f"${u0 + k * r}$",
                [(f"${u0 + (k - 1) * r}$", "index_shift"),
                 (f"${u0 * r ** k}$" if u0 * r ** k != u0 + k * r else f"${u0 * k * r}$", "geometric_confusion"),
                 (f"${u0 + k + r}$", "add_instead")],
                "الحد العام لمتتالية حسابية: $u_n = u_0 + nr$.",
                [f"$u_{{{k}}} = u_0 + {k}r = {u0} + {k} \\times ({r})$", f"$u_{{{k}}} = {u0 + k * r}$"], rank=1)


def _arith_from_one(u1, r, k):
    return item(f"$(u_n)$ متتالية حسابية حدها الأول $u_1 = {u1}$ وأساسها $r = {r}$. احسب $u_{{{k}}}$.",
                f"${u1 + (k - 1) * r}$",
                [(f"${u1 + k * r}$", "index_shift"),
                 (f"${u1 * r ** (k - 1)}$" if u1 * r ** (k - 1) != u1 + (k - 1) * r else f"${u1 * k}$",
                  "geometric_confusion"),
                 (f"${u1 + k + r}$", "add_instead")],
                "ابدأ من $u_1$: بين $u_1$ و $u_k$ توجد $k - 1$ خطوة.",
                [f"$u_{{{k}}} = u_1 + ({k} - 1)r = {u1} + {k - 1} \\times ({r})$", f"$u_{{{k}}} = {u1 + (k - 1) * r}$"],
                rank=2)


SEQ_PARAMS = [(3, 2, 10), (5, -3, 8), (-4, 5, 6), (7, 4, 12), (2, 6, 9), (10, -2, 15),
                                      (-1, 3, 20), (6, 5, 7), (4, -4, 11), (9, 7, 5), (-3, 2, 14), (8, -5, 6),
                                      (1, 9, 8), (12, 3, 10), (-6, 4, 9)]


AS2_SEQ_ARITH = Skill(
    "p_2as_as2_seq_seq_arithmetic", "الحد العام لمتتالية حسابية",
    {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_SEQ"} for s in SCIENCE]},
    "حساب حد من متتالية حسابية بدلالة حدها الأول وأساسها.",
    "u_{n} = u_{0} + nr = u_{1} + (n - 1)r",
    "u_{0} = 3,\\ r = 2 \\Rightarrow u_{10} = 3 + 20 = 23",
    "u_{1} = 3,\\ r = 2 \\Rightarrow u_{10} = 3 + 20 = 23",
    {"index_shift": "الخلط بين الحد الأول u_0 و u_1",
     "geometric_confusion": "الخلط مع المتتالية الهندسية",
     "add_instead": "جمع الرتبة والأساس بدل ضربهما"},
    [("from_zero", "application", _arith_term, SEQ_PARAMS),
     ("from_one", "application", _arith_from_one, SEQ_PARAMS)])

SKILLS = [P_FRACTIONS, P_POWERS, P_LINEAR, P_PYTHAGORAS, AS1_ABS, P_DERIVATIVE, AS2_SEQ_ARITH]
SKILLS += adaptive_foundations.SKILLS + adaptive_base.SKILLS + adaptive_middle.SKILLS + adaptive_first.SKILLS

MODULES = {
    "PBASE": {"title": "أساسيات الرياضيات والأخطاء المتوقعة",
              "checklist": ["أحسب على الكسور وأختزل النتيجة", "أطبّق قواعد القوى", "أحل معادلة من الدرجة الأولى"]},
    "B10": {"title": "خاصية فيثاغورس وعكسها",
            "checklist": ["أحدّد الوتر في مثلث قائم", "أحسب طول ضلع بخاصية فيثاغورس"]},
    "AS1_NUM": {"title": "الأعداد والحساب",
                "checklist": ["أفسّر القيمة المطلقة مسافةً", "أكتب مجموعة حلول على شكل مجال"]},
    "AS2_FUN": {"title": "الدوال والاشتقاقية",
                "checklist": ["أحسب مشتقة كثير حدود حدًّا بحد", "أعرف أن مشتقة الثابت معدومة"]},
    "ECO_FUN": {"title": "الدوال لشعبة تسيير واقتصاد",
                "checklist": ["أحسب مشتقة دالة كثير حدود", "أستعمل المشتقة في دراسة تغيرات دالة"]},
    "AS2_SEQ": {"title": "المتتاليات العددية",
                "checklist": ["أتعرّف على متتالية حسابية", "أحسب حدًّا بدلالة الحد الأول والأساس"]},
}


def _limit_rational(a, b, c, d):
    """lim (a x^2 + b) / (c x^2 + d) at +infinity = a / c."""
    right = F(a, c)
    top, bottom = poly([a, 0, b]), poly([c, 0, d])
    return item(f"احسب $\\lim_{{x \\to +\\infty}} \\frac{{{top}}}{{{bottom}}}$",
                f"${n(right)}$",
                [(f"${n(F(b, d))}$" if F(b, d) != right else "$0$", "constant_terms"),
                 ("$+\\infty$", "numerator_only"),
                 ("$1$" if right != 1 else "$0$", "infinity_over_infinity")],
                "اقسم البسط والمقام على القوة الغالبة $x^{2}$.",
                [f"$\\frac{{{top}}}{{{bottom}}} = \\frac{{{a} {'+' if b > 0 else '-'} \\frac{{{abs(b)}}}{{x^{{2}}}}}}{{{c} {'+' if d > 0 else '-'} \\frac{{{abs(d)}}}{{x^{{2}}}}}}$",
                 f"$\\lim_{{x \\to +\\infty}} \\frac{{{top}}}{{{bottom}}} = {chain(frac(a, c) if c != 1 else None, n(right))}$"], rank=2,
                domain_note=f"$x \\in \\mathbb{{R}}$")


def _limit_degrees(a, c):
    """lim (a x + 1) / (c x^2 + 1) at +infinity = 0: the denominator's degree is higher."""
    top, bottom = poly([a, 1]), poly([c, 0, 1])
    return item(f"احسب $\\lim_{{x \\to +\\infty}} \\frac{{{top}}}{{{bottom}}}$",
                "$0$",
                [(f"${n(F(a, c))}$", "leading_ratio_any_degree"),
                 ("$+\\infty$", "numerator_only"),
                 ("$1$", "infinity_over_infinity")],
                "قارن درجتي البسط والمقام: الحد الغالب في المقام أكبر درجة.",
                [f"$\\frac{{{top}}}{{{bottom}}} = \\frac{{1}}{{x}} \\cdot \\frac{{{a} + \\frac{{1}}{{x}}}}{{{c} + \\frac{{1}}{{x^{{2}}}}}}$",
                 f"$\\lim_{{x \\to +\\infty}} \\frac{{{top}}}{{{bottom}}} = 0$"], rank=3, domain_note="$x \\in \\mathbb{R}$")


THREE_SCIENCE = {"level": "3AS", "streams": SCIENCE, "module": "M2"}

LIMIT_RATIONAL = Skill(
    "limit_rational", "نهاية دالة ناطقة عند اللانهاية",
    THREE_SCIENCE,
    "حساب نهاية دالة ناطقة عند اللانهاية بالحدود الغالبة.",
    "\\lim_{x \\to \\pm\\infty} \\frac{ax^{n} + \\dots}{cx^{m} + \\dots} = \\lim_{x \\to \\pm\\infty} \\frac{ax^{n}}{cx^{m}}",
    "\\lim_{x \\to +\\infty} \\frac{2x^{2} + 1}{x^{2} + 3} = 2",
    "\\lim_{x \\to +\\infty} \\frac{2x^{2} + 1}{x^{2} + 3} = \\frac{1}{3}",
    {"constant_terms": "أخذ الحدود الثابتة بدل الحدود الغالبة",
     "numerator_only": "النظر إلى البسط وحده",
     "infinity_over_infinity": "اعتبار ما لانهاية على ما لانهاية يساوي 1",
     "leading_ratio_any_degree": "قسمة المعاملين الغالبين رغم اختلاف الدرجتين"},
    [("same_degree", "application", _limit_rational,
      [(2, 1, 1, 3), (3, -2, 4, 1), (5, 7, 2, 1), (6, 1, 3, 5), (4, -3, 5, 2), (1, 8, 2, 9), (7, 2, 3, -1),
       (9, 4, 6, 1), (8, -5, 3, 2), (5, 3, 10, 7), (3, 6, 8, 5), (2, -7, 9, 4), (6, 5, 4, 3), (1, 2, 5, -3),
       (9, 1, 2, 7)]),
     ("higher_denominator", "application", _limit_degrees,
      [(2, 3), (5, 1), (4, 7), (3, 2), (6, 5), (7, 4), (8, 3), (9, 2), (2, 5), (3, 8), (4, 9), (5, 6),
       (7, 2), (8, 9), (9, 5)])])


def _poly_plus(a, b, sign):
    at = "+\\infty" if sign > 0 else "-\\infty"
    lead = a * (1 if sign > 0 else -1)  # sign of a x^3 at that end
    right = "+\\infty" if lead > 0 else "-\\infty"
    wrong = "-\\infty" if lead > 0 else "+\\infty"
    expression = poly([a, b, 0, 0])
    return item(f"احسب $\\lim_{{x \\to {at}}} \\left({expression}\\right)$",
                f"${right}$",
                [(f"${wrong}$", "leading_sign"),
                 ("$0$", "cancel_infinities"),
                 (f"${a}$", "leading_coefficient")],
                "عند اللانهاية تؤول كثيرة الحدود مثل حدها الأعلى درجة.",
                [f"$\\lim_{{x \\to {at}}} \\left({expression}\\right) = \\lim_{{x \\to {at}}} {poly([a, 0, 0, 0])}$",
                 f"$= {right}$"], rank=2)


LIMIT_POLYNOMIAL = Skill(
    "limit_polynomial", "نهاية كثير حدود عند اللانهاية",
    THREE_SCIENCE,
    "نهاية كثير حدود عند اللانهاية بالحد الأعلى درجة.",
    "\\lim_{x \\to \\pm\\infty} (a_{n}x^{n} + \\dots + a_{0}) = \\lim_{x \\to \\pm\\infty} a_{n}x^{n}",
    "\\lim_{x \\to -\\infty} \\left(-x^{3} + 2x\\right) = +\\infty",
    "\\lim_{x \\to -\\infty} \\left(-x^{3} + 2x\\right) = -\\infty",
    {"leading_sign": "خطأ في إشارة الحد الغالب",
     "cancel_infinities": "اعتبار ما لانهاية ناقص ما لانهاية صفرًا",
     "leading_coefficient": "أخذ المعامل الغالب نهايةً"},
    [("at_plus", "application", _poly_plus,
      [(a, b, 1) for a, b in [(2, -5), (-3, 4), (4, 7), (-1, -6), (5, -2), (-2, 9), (3, 8), (-4, -1),
                               (6, -3), (-5, 2), (7, 1), (-6, -5), (8, -9), (-7, 3), (9, 4)]]),
     ("at_minus", "application", _poly_plus,
      [(a, b, -1) for a, b in [(2, -5), (-3, 4), (4, 7), (-1, -6), (5, -2), (-2, 9), (3, 8), (-4, -1),
                                (6, -3), (-5, 2), (7, 1), (-6, -5), (8, -9), (-7, 3), (9, 4)]])])

SKILLS += [LIMIT_RATIONAL, LIMIT_POLYNOMIAL] + adaptive_final.SKILLS + adaptive_streams.SKILLS + adaptive_second.SKILLS
SKILLS += adaptive_bac.SKILLS
SKILLS += adaptive_year2.SKILLS
SKILLS += adaptive_fourth.SKILLS
SKILLS += adaptive_remaining.SKILLS
SKILLS += adaptive_1as.SKILLS

CHAIN_RULE_ENTRY = {
    "id": "chain_rule", "title": "اشتقاق دالة مركبة $(u^{n})'$", "level": "3AS", "streams": SCIENCE, "module": "M3",
    "bank_file": "curriculum/adaptive/chain_rule_v1.json",
    "misconceptions": {"missing_inner": "عدم ضرب مشتقة الدالة الداخلية",
                       "sign_inner": "إشارة مشتقة الدالة الداخلية",
                       "outer_power": "تطبيق قاعدة القوة"},
    "scope": "اشتقاق دوال من الشكل $(ax + b)^{n}$ و $(x^{2} + c)^{n}$.",
    "rule": "\\left(u^{n}\\right)' = n\\,u'\\,u^{n-1}",
    "correct_example": "\\left((2x + 1)^{3}\\right)' = 3 \\times 2 \\times (2x + 1)^{2} = 6(2x + 1)^{2}",
    "common_error": "\\left((2x + 1)^{3}\\right)' = 3(2x + 1)^{2}",
}

MODULES.update(adaptive_base.MODULES)
MODULES.update(adaptive_final.MODULES)
MODULES.update(adaptive_middle.MODULES)
MODULES.update(adaptive_streams.MODULES)
MODULES.update(adaptive_second.MODULES)
MODULES.update(adaptive_first.MODULES)
MODULES.update(adaptive_bac.MODULES)
MODULES.update(adaptive_fourth.MODULES)
MODULES.update(adaptive_year2.MODULES)
MODULES.update(adaptive_remaining.MODULES)
for module, lines in adaptive_1as.CHECKLISTS.items():
    MODULES[module] = {**MODULES[module], "checklist": MODULES[module]["checklist"] + lines}
MODULES.update({
    "M2": {"title": "النهايات والاستمرارية",
           "checklist": ["أحدّد الحد الغالب", "أحسب نهاية دالة ناطقة عند اللانهاية"]},
    "M3": {"title": "الاشتقاقية ودراسة الدوال",
           "checklist": ["أتعرّف على الدالة الداخلية", "أطبّق قاعدة اشتقاق $u^{n}$"]},
})


def _lin(a, b):
    """ax + b as TeX."""
    head = {1: "", -1: "-"}.get(a, str(a))
    return f"{head}x {'+' if b > 0 else '-'} {abs(b)}"


def _chain_linear(a, b, k):
    inner = _lin(a, b)
    return item(f"احسب $f'(x)$ حيث $f(x) = ({inner})^{{{k}}}$.",
                f"$f'(x) = {k * a}({inner})^{{{k - 1 if k > 2 else ''}}}$".replace("^{}", ""),
                [(f"$f'(x) = {k}({inner})^{{{k - 1}}}$".replace("^{1}", ""), "missing_inner"),
                 (f"$f'(x) = {-k * a}({inner})^{{{k - 1}}}$".replace("^{1}", ""), "sign_inner"),
                 (f"$f'(x) = {k * a}({inner})^{{{k}}}$", "outer_power")],
                "حدّد الدالة الداخلية $u(x)$ واحسب $u'(x)$ قبل تطبيق قاعدة القوة.",
                [f"$u(x) = {inner}, \\quad u'(x) = {a}$",
                 f"$f'(x) = {k} \\times ({a}) \\times ({inner})^{{{k - 1}}}$".replace("^{1}", ""),
                 f"$f'(x) = {k * a}({inner})^{{{k - 1}}}$".replace("^{1}", "")], rank=1 if a > 0 else 2)


def _chain_square(c, k):
    inner = f"x^{{2}} {'+' if c > 0 else '-'} {abs(c)}"
    return item(f"احسب $f'(x)$ حيث $f(x) = ({inner})^{{{k}}}$.",
                f"$f'(x) = {2 * k}x({inner})^{{{k - 1}}}$".replace("^{1}", ""),
                [(f"$f'(x) = {k}({inner})^{{{k - 1}}}$".replace("^{1}", ""), "missing_inner"),
                 (f"$f'(x) = -{2 * k}x({inner})^{{{k - 1}}}$".replace("^{1}", ""), "sign_inner"),
                 (f"$f'(x) = {2 * k}x({inner})^{{{k}}}$", "outer_power")],
                "الدالة الداخلية هنا $x^{2} + c$ ومشتقتها $2x$.",
                [f"$u(x) = {inner}, \\quad u'(x) = 2x$",
                 f"$f'(x) = {k} \\times 2x \\times ({inner})^{{{k - 1}}}$".replace("^{1}", ""),
                 f"$f'(x) = {2 * k}x({inner})^{{{k - 1}}}$".replace("^{1}", "")], rank=3)


def _power_rule(k):
    return item(f"احسب مشتقة $g(t) = t^{{{k}}}$.",
                f"$g'(t) = {k}t^{{{k - 1}}}$".replace("^{1}", ""),
                [(f"$g'(t) = {k}t^{{{k}}}$", "outer_power"),
                 (f"$g'(t) = t^{{{k - 1}}}$".replace("^{1}", ""), "outer_power"),
                 (f"$g'(t) = {k - 1}t^{{{k}}}$", "outer_power")],
                "ننزل الأس معاملًا وننقصه بواحد.",
                [f"$(t^{{n}})' = nt^{{n-1}}$", f"$g'(t) = {k}t^{{{k - 1}}}$".replace("^{1}", "")], rank=1)


def _inner_derivative(a, b):
    inner = _lin(a, b)
    return item(f"ما مشتقة الدالة الداخلية $u(x) = {inner}$ ؟",
                f"$u'(x) = {a}$",
                [(f"$u'(x) = {-a}$", "sign_inner"),
                 (f"$u'(x) = {b}$", "missing_inner"),
                 ("$u'(x) = 1$", "missing_inner")] if a not in (1, -1) else
                [(f"$u'(x) = {-a}$", "sign_inner"), (f"$u'(x) = {b}$", "missing_inner"),
                 ("$u'(x) = 0$", "missing_inner")],
                "مشتقة $ax + b$ هي $a$، والثابت مشتقته صفر.",
                [f"$u'(x) = ({inner})' = {a}$"], rank=1)


def chain_rule_bank():
    """The chain-rule bank: chain_power in every phase but support, whose rows train the power
    rule and the inner derivative."""
    linear = [(2, 1, 3), (3, -1, 2), (-2, 5, 3), (4, 3, 2), (-3, 2, 4), (5, -2, 3), (2, -7, 4), (-4, 1, 2),
              (3, 4, 5), (-5, 3, 3), (6, -1, 2), (-2, -3, 5), (7, 2, 3), (-6, 5, 2), (3, 8, 4), (4, -5, 3),
              (-3, -4, 2), (5, 6, 4)]
    square = [(1, 3), (4, 2), (-3, 3), (2, 4), (-1, 2), (5, 3), (-4, 4), (3, 2), (6, 3), (-2, 5), (7, 2),
              (-5, 3), (9, 2), (-7, 4)]
    main = []
    for i in range(max(len(linear), len(square))):
        if i < len(linear):
            main.append(("linear_inner", _chain_linear(*linear[i]), f"({_lin(*linear[i][:2])})^{{{linear[i][2]}}}"))
        if i < len(square):
            c, k = square[i]
            main.append(("square_inner", _chain_square(c, k), f"(x^{{2}} {'+' if c > 0 else '-'} {abs(c)})^{{{k}}}"))
    support = [("power_rule", "power", _power_rule(k)) for k in (3, 4, 5, 6)]
    support += [("inner_derivative", "inner", _inner_derivative(a, b)) for a, b in ((3, 2), (-2, 5), (-4, -3), (5, -1), (2, -7), (-3, 4))]
    counts = [("diagnostic", 5), ("confirm", 3), ("practice", 8), ("transfer", 8), ("delayed", 8)]
    questions = []

    def add(kind, skill, family, it, function_latex=None):
        opts = [{"id": "a", "latex": it["right"]}] + [
            {"id": "bcd"[i], "latex": w, "misconception_id": c} for i, (w, c) in enumerate(it["wrongs"])]
        shift = (len(questions) + 1) % len(opts)
        opts = opts[shift:] + opts[:shift]
        right = next("abcd"[i] for i, o in enumerate(opts) if o["id"] == "a")
        for i, o in enumerate(opts):
            o["id"] = "abcd"[i]
        if len({o["latex"] for o in opts}) != len(opts):
            raise SystemExit(f"chain rule {family}: two options read the same")
        q = {"id": f"chain_{len(questions) + 1:02d}", "skill_id": skill, "kind": kind, "family": family,
             "pedagogy_intent": "application", "pedagogy_rank": it["pedagogy_rank"], "question": it["question"]}
        if function_latex:
            q["function_latex"] = function_latex
        q.update({"options": opts, "correct_option_id": right, "hint": it["hint"], "explanation": it["explanation"],
                  "content_revision": 1})
        questions.append(q)

    for kind, count in counts[:2]:
        for _ in range(count):
            family, it, fl = main.pop(0)
            add(kind, "chain_power", family, it, fl)
    for skill, family, it in support:
        add("support", skill, family, it)
    for kind, count in counts[2:]:
        for _ in range(count):
            family, it, fl = main.pop(0)
            add(kind, "chain_power", family, it, fl)
    # Four more delayed questions after every published one, for four spaced reviews after mastery.
    for (a, b, n), (c, k) in zip([(8, -3, 3), (-7, 6, 2)], [(8, 3), (-6, 2)]):
        add("delayed", "chain_power", "linear_inner", _chain_linear(a, b, n), f"({_lin(a, b)})^{{{n}}}")
        add("delayed", "chain_power", "square_inner", _chain_square(c, k),
            f"(x^{{2}} {'+' if c > 0 else '-'} {abs(c)})^{{{k}}}")
    return {"skill_id": "chain_rule", "questions": questions}


def catalog():
    return {"entries": [s.entry() for s in SKILLS] + [CHAIN_RULE_ENTRY], "modules": MODULES}


# Teacher notes: a fuller worked solution for a few questions of the final-year goals and of 4AM.
TEACHER = {
    "limit_rational": ("نتحقق: نعوّض $x = 1000$ فنجد قيمة قريبة من النهاية المحسوبة.",
                       "أخذ نسبة الحدين الثابتين بدل نسبة الحدين الأعلى درجة، أو تعويض $x$ باللانهاية في البسط والمقام كلٌّ على حدة."),
    "limit_polynomial": ("نتحقق من الإشارة: نعوّض قيمة كبيرة للمتغير في الحد الغالب.",
                         "إهمال إشارة الحد الأعلى درجة: نهاية كثير الحدود عند اللانهاية هي نهاية حده الأعلى درجة بإشارته."),
    "chain_rule": ("نتحقق: هل ضربنا في $u'(x)$؟ وهل أنقصنا الأس بواحد؟",
                   "نسيان ضرب مشتقة الدالة الداخلية."),
    "p_pythagoras": ("نتحقق: الوتر أطول أضلاع المثلث القائم.",
                     "جمع الطولين بدل جمع مربعيهما."),
    "p_linear": ("نتحقق بالتعويض في المعادلة الأصلية.",
                 "نقل حد دون تغيير إشارته."),
    "p_thales": ("نتحقق: الطول المحسوب في المثلث الصغير أصغر من نظيره في المثلث الكبير عندما تقع M بين A و B.",
                 "طرح الفرق بين الطولين بدل استعمال النسبة."),
    "p_system": ("نتحقق بتعويض الزوج في المعادلتين معًا.",
                 "تبديل قيمتي x و y في الزوج."),
    "limit_factor": ("نتحقق: هل أعطى التعويض المباشر $\\frac{0}{0}$؟ وهل اختزلنا العامل المشترك قبل التعويض؟",
                     "اعتبار $\\frac{0}{0}$ عددًا."),
    "seq_arithmetic": ("نتحقق: عدد الحدود من $u_0$ إلى $u_n$ هو $n + 1$.",
                       "الخطأ بواحد في عدد الحدود أو في الدليل."),
    "integral_compute": ("نتحقق: اشتقاق الدالة الأصلية المختارة يعيد الدالة المكاملة، ونطرح قيمتها عند الحد السفلي من قيمتها عند الحد العلوي.",
                         "التعويض في الدالة نفسها بدل دالتها الأصلية."),
    "prob_conditional": ("نتحقق: كل احتمال محسوب محصور بين 0 و 1، ومجموع احتمالات الفروع الخارجة من عقدة يساوي 1.",
                         "جمع الاحتمالات الشرطية دون ضربها في احتمالات فروعها."),
    "seq_geometric": ("نتحقق بحساب الحدين الأولين يدويًا ومقارنتهما بالعبارة.",
                      "رفع الجداء $u_0 q$ كله إلى القوة."),
}


# Notes that differ by family: family -> (self-check, the mistake, a wrong example or None); the
# rows of a family not listed keep the bank's own explanation.
_FACTOR_DIFFERENCE = ("نتحقق بنشر الجداء الذي وجدناه: $(a - b)(a + b) = a^{2} - b^{2}$؛ إن ظهر حد أوسط فالتحليل خاطئ.",
                      "الخلط بين فرق مربعين ومربع فرق: $(a - b)^{2}$ فيه حد أوسط $-2ab$.", "x^{2} - 9 = (x - 3)^{2}")
_ZERO_SIGN = ("نتحقق بتعويض كل حل في الجداء: يجب أن ينعدم أحد العاملين.",
              "تغيير إشارة العدد الذي داخل العامل خطأً: حل $x - 3 = 0$ هو $3$ لا $-3$.",
              "(x - 3)(x + 2) = 0 \\Rightarrow S = \\{-3; 2\\}")
_IMAGE = ("نتحقق: نعوّض $x$ بالعدد بين قوسين، ونضرب في $a$ قبل أن نضيف $b$؛ الناتج هو الصورة $f(x)$.",
          "نسيان الحد الثابت $b$ بعد الضرب في المعامل.", "f(x) = 2x + 1 \\Rightarrow f(-3) = -6")
_FREQUENCY = ("نتحقق: التواتر عدد بين $0$ و $1$، ومجموع تواترات كل النوادي يساوي $1$.",
              "أخذ التكرار، أي ارتفاع العمود، تواترًا دون القسمة على التكرار الكلي.", "n_i = 9,\\ N = 30 \\Rightarrow f_i = 9")
_LN_CHECK = "نتحقق بالآلة الحاسبة: العبارة الأصلية و$\\ln$ العدد الذي وجدناه لهما القيمة التقريبية نفسها."
_LN_SUM = (_LN_CHECK, "جمع العددين داخل $\\ln$، والصواب أن لوغاريتم الجداء هو مجموع اللوغاريتمين.", "\\ln 3 + \\ln 5 = \\ln 8")
_COMPLEX_PRODUCT = ("نتحقق: بعد النشر نعوّض $i^{2}$ بـ $-1$، ثم نجمع الأجزاء الحقيقية معًا والأجزاء التخيلية معًا.",
                    "نسيان أن $i^{2} = -1$، أو ضرب الجزأين الحقيقيين والجزأين التخيليين فقط.", "(1 + 2i)(3 - i) = 3 - 2i")
_PRIMITIVE = ("نتحقق باشتقاق $F$: يجب أن نجد $f$ تمامًا، وأن يكون $F(0) = 0$ عندما يطلب ذلك.",
              "اشتقاق $f$ بدل البحث عن دالة مشتقتها $f$، أو رفع الأس دون القسمة على الأس الجديد.",
              "f(x) = 3x^{2} \\Rightarrow F(x) = 6x")
_REMAINDER = ("نتحقق: $a = bq + r$ مع $0 \\leq r < b$؛ الباقي لا يكون سالبًا أبدًا.",
              "قبول باقٍ سالب، أو إهمال إشارة العدد المقسوم.", "-17 = 5 \\times (-3) - 2 \\Rightarrow r = -2")
TEACHER.update({
    "p_factor": {
        "difference": _FACTOR_DIFFERENCE,
        "error": _FACTOR_DIFFERENCE,
        "perfect": ("نتحقق بالنشر: الحد الأوسط يساوي $2ab$، أي ضعف جداء الحدين اللذين في القوس.",
                    "أخذ معامل الحد الأوسط مكان $b$ بدل نصفه.", "x^{2} + 6x + 9 = (x + 6)^{2}"),
        "common": ("نتحقق بالنشر فنجد العبارة الأصلية، ثم نتأكد أن الحدين داخل القوسين لم يبق بينهما عامل مشترك.",
                   "قسمة حد واحد على العامل المشترك ونسخ الحد الآخر كما هو.", "6x^{2} + 9x = 3x(2x + 9)"),
    },
    "p_zero_product": {
        "simple": _ZERO_SIGN,
        "simple_more": _ZERO_SIGN,
        "error": _ZERO_SIGN,
        "coefficient": ("نتحقق بتعويض كل حل في عامله: يجب أن ينعدم؛ حل $ax + b = 0$ هو $-\\frac{b}{a}$ وليس $-b$.",
                        "نسيان القسمة على معامل $x$ في العامل الذي معامله غير $1$.",
                        "(2x - 3)(x - 4) = 0 \\Rightarrow S = \\{3; 4\\}"),
    },
    "p_affine_image": {
        "image": _IMAGE,
        "image_more": _IMAGE,
        "error": _IMAGE,
        "antecedent": ("نتحقق بحساب صورة العدد الذي وجدناه: يجب أن نحصل على العدد المعطى.",
                       "حساب صورة العدد المعطى بدل حل المعادلة $f(x) = y_0$.",
                       "f(x) = 2x + 1,\\ f(x) = 7 \\Rightarrow x = 15"),
    },
    "p_frequency": {
        "frequency": _FREQUENCY,
        "frequency_more": _FREQUENCY,
        "error": _FREQUENCY,
        "percentage": ("نتحقق: النسبة المئوية هي التواتر مضروبًا في $100$، ومجموع نسب كل النوادي يساوي $100$.",
                       "الاكتفاء بالتواتر ونسيان ضربه في $100$: تواتر $\\frac{5}{50} = \\frac{1}{10}$ يعطي نسبة $10\\%$ لا $\\frac{1}{10}\\%$.",
                       None),
    },
    "log_rules": {
        "sum": _LN_SUM,
        "error": _LN_SUM,
        "difference": (_LN_CHECK, "طرح العددين داخل $\\ln$ بدل قسمة أحدهما على الآخر.", "\\ln 12 - \\ln 4 = \\ln 8"),
        "power": (_LN_CHECK, "ضرب العدد الذي داخل $\\ln$ في المعامل بدل رفعه إلى القوة: $n\\ln a = \\ln a^{n}$.",
                  "3\\ln 2 = \\ln 6"),
    },
    "complex_algebraic": {
        "product": _COMPLEX_PRODUCT,
        "error": _COMPLEX_PRODUCT,
        "modulus": ("نتحقق: الطويلة عدد موجب لا يقل عن القيمة المطلقة لكل من الجزأين الحقيقي والتخيلي، ولا يزيد على مجموعهما.",
                    "جمع الجزأين أو نسيان الجذر، والصواب $|a + bi| = \\sqrt{a^{2} + b^{2}}$.", "|3 + 4i| = 3 + 4 = 7"),
        "difference": ("نتحقق بجمع الناتج مع العدد المطروح: يجب أن نجد العدد الأول.",
                       "عدم توزيع إشارة الطرح على الجزء التخيلي للعدد الثاني.", "(3 + 2i) - (1 + 5i) = 2 + 7i"),
    },
    "primitives": {
        "monomial": _PRIMITIVE,
        "trinomial": _PRIMITIVE,
        "error": _PRIMITIVE,
        "linear_power": ("نتحقق باشتقاق $F$: اشتقاق $(ax + b)^{n + 1}$ يُظهر المعامل $a$، لذا يجب أن يكون $F$ مقسومًا عليه حتى نجد $f$ تمامًا.",
                         "عدم القسمة على معامل $x$ في الدالة الداخلية.",
                         "f(x) = (2x + 1)^{2} \\Rightarrow F(x) = \\frac{1}{3}(2x + 1)^{3}"),
    },
    "arith_congruence": {
        "power": ("نتحقق: الباقي عدد طبيعي أصغر من القاسم، والأس يُقسم على دور البواقي لا على القاسم.",
                  "قسمة الأس على القاسم بدل دور البواقي، أو إهمال باقي قسمة الأس على الدور.",
                  "2^{100} = 2^{7 \\times 14 + 2} \\equiv 2^{2} = 4\\ [7]"),
        "negative": _REMAINDER,
        "error": _REMAINDER,
        "linear": ("نتحقق: نعوّض $x$ بعدد يحقق الموافقة، ونقسم الناتج على القاسم؛ الباقي أصغر من القاسم.",
                   "ترك الناتج دون اختزال بالقاسم، أو إهمال أحد الحدين.",
                   "x \\equiv 3\\ [7] \\Rightarrow r = 2 \\times 3 + 5 = 11"),
    },
    "p_mean": {
        "mean": ("نتحقق: الوسط الحسابي محصور بين أصغر قيمة وأكبرها، وضربه في عدد القيم يعيد مجموعها.",
                 "جمع القيم ونسيان القسمة على عددها.", "12,\\ 15,\\ 9 \\Rightarrow \\bar{x} = 36"),
        "missing": ("نتحقق: نضيف العلامة التي وجدناها إلى العلامات الأخرى ونقسم على عددها كلها، فيجب أن نجد الوسط المطلوب.",
                    "اعتبار العلامة المطلوبة مساوية للوسط، أو القسمة على عدد العلامات المعلومة فقط.",
                    "12,\\ 9,\\ 14,\\ x:\\ \\bar{x} = 12 \\Rightarrow x = 12"),
        "error": ("نتحقق: الوسيط يُقرأ بعد ترتيب القيم، أما الوسط الحسابي فمجموعها مقسومًا على عددها، وقد يختلفان.",
                  "الخلط بين الوسط الحسابي والوسيط.", "4,\\ 9,\\ 17 \\Rightarrow \\bar{x} = 9"),
    },
    "p_cosine": {
        "ratio": ("نتحقق: جيب تمام زاوية حادة عدد بين $0$ و $1$، لأن الوتر أطول أضلاع المثلث القائم.",
                  "أخذ الضلع المقابل للزاوية بدل الضلع المجاور لها.",
                  "AB = 3,\\ AC = 4,\\ BC = 5 \\Rightarrow \\cos \\widehat{ABC} = \\frac{4}{5}"),
        "length": ("نتحقق: الوتر الذي وجدناه أطول من الضلع المجاور المعطى، وقسمة هذا الضلع عليه تعيد جيب التمام المعطى.",
                   "ضرب الطول في جيب التمام بدل القسمة عليه.",
                   "AB = 3,\\ \\cos \\widehat{ABC} = 0{,}6 \\Rightarrow BC = 1{,}8"),
    },
    "p_trig": {
        "sin": ("نتحقق: الجيب عدد بين $0$ و $1$، و $\\cos^{2} \\widehat{B} + \\sin^{2} \\widehat{B} = 1$ للزاوية نفسها.",
                "أخذ الضلع المجاور بدل المقابل، فنحسب جيب التمام.",
                "AB = 3,\\ AC = 4,\\ BC = 5 \\Rightarrow \\sin \\widehat{ABC} = \\frac{3}{5}"),
        "tan": ("نتحقق: الظل يساوي الجيب مقسومًا على جيب التمام للزاوية نفسها، ومقامه الضلع المجاور لا الوتر.",
                "قلب النسبة: المجاور على المقابل.", "AB = 4,\\ AC = 3 \\Rightarrow \\tan \\widehat{ABC} = \\frac{4}{3}"),
        "length": ("نتحقق: قسمة الطول الذي وجدناه على الضلع المجاور تعيد الظل المعطى.",
                   "قسمة الطول على الظل بدل ضربه فيه.",
                   "AB = 4,\\ \\tan \\widehat{ABC} = 0{,}75 \\Rightarrow AC = \\frac{4}{0{,}75}"),
    },
})


def signature(row):
    """The library's review signature of a question version (see AdaptiveSkillLibrary)."""
    import hashlib
    parts = [row.get("question", "")] + list(row.get("display_math", [])) + [row.get("correct_option_id", "")]
    parts += [f"{o['id']}:{o['latex']}" for o in sorted(row["options"], key=lambda o: o["id"])]
    return hashlib.sha256("\x1f".join(parts).encode("utf-8")).hexdigest()


def teacher_notes(skill_id, questions, common_error):
    notes = {}
    for row in questions:
        if row["kind"] not in ("diagnostic", "practice"):
            continue
        advice = TEACHER[skill_id]
        if isinstance(advice, dict):
            if row.get("family") not in advice:
                continue
            self_check, mistake, wrong = advice[row["family"]]
        else:
            (self_check, mistake), wrong = advice, common_error
        notes[row["id"]] = {"source_signature": signature(row),
                            # the screen shows the self-check on its own, under the worked steps
                            "worked_steps": list(row["explanation"]),
                            "common_error": f"{mistake} مثال خاطئ: ${wrong}$" if wrong else mistake,
                            "self_check": self_check}
    return {"skill_id": skill_id, "questions": notes}
