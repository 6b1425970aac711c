"""The final year's foundation skills (BASE): the rules behind limits, derivatives and sequences,
each offered on its own when a goal shows a repeated mistake or the learner asks for basics first."""
from fractions import Fraction as F

from adaptive_lib import Skill, item, poly, paren, tex_num as n
import adaptive_foundations as pb

# The streams of the goals that route here; other streams open when their own skills exist (the
# login screen keeps a stream without skills "coming soon").
STREAMS = ["mathematics", "technical_math", "experimental_sciences"]
BASE = {"contexts": [{"level": "3AS", "stream": s, "module": "BASE"} for s in STREAMS]}
# Four diagnostics and two confirmations, the engine's least, leave room for beginner items.
SHORT = [("diagnostic", 4), ("confirm", 2), ("support", 6), ("practice", 6), ("transfer", 5), ("delayed", 5)]


def frac(a, b):
    return f"\\frac{{{a}}}{{{b}}}"


def sfrac(a, b):
    """A fraction with a whole-number numerator, its sign in front."""
    return f"{'-' if a < 0 else ''}\\frac{{{abs(a)}}}{{{b}}}"


# --- fractions ---------------------------------------------------------------------------------

def _difference(a, b, c, d):
    right = F(a, b) - F(c, d)
    return item(f"احسب ثم اختزل: ${frac(a, b)} - {frac(c, d)}$",
                f"${n(right)}$",
                [(f"${frac(a - c, b - d)}$", "add_across"),
                 (f"${frac(a - c, b * d)}$", "same_numerators")],
                "وحّد المقامين ثم اطرح البسطين.",
                [f"${frac(a, b)} - {frac(c, d)} = {frac(f'{a * d} - {c * b}', b * d)}$", f"$= {n(right)}$"], rank=2)


def _quotient(a, b, c, d):
    right = F(a * d, b * c)
    return item(f"احسب ثم اختزل: ${frac(a, b)} \\div {frac(c, d)}$",
                f"${n(right)}$",
                [(f"${n(F(a * c, b * d))}$", "multiply_not_invert"), (f"${n(F(b * c, a * d))}$", "invert_first")],
                "القسمة على كسر ضرب في مقلوبه.",
                [f"${frac(a, b)} \\div {frac(c, d)} = {frac(a, b)} \\times {frac(d, c)}$", f"$= {n(right)}$"], rank=2)


def _algebraic(a, b):
    written = f"{frac(a, 'x')} {'+' if b > 0 else '-'} {frac(abs(b), 'x^{2}')}"
    return item(f"اكتب على شكل كسر واحد ($x \\neq 0$): ${written}$",
                f"${frac(poly([a, b]), 'x^{2}')}$",
                [(f"${sfrac(a + b, 'x + x^{2}')}$", "add_across"), (f"${sfrac(a + b, 'x^{2}')}$", "numerator_not_scaled"),
                 (f"${sfrac(a + b, 'x^{3}')}$", "same_numerators")],
                "المقام المشترك هو $x^{2}$: نضرب بسط الكسر الأول ومقامه في $x$.",
                [f"${frac(a, 'x')} = {frac(f'{a}x', 'x^{2}')}$", f"${written} = {frac(poly([a, b]), 'x^{2}')}$"],
                rank=3, domain="x \\neq 0", domain_note="$x \\neq 0$")


def _fraction_method(a, b, c, d):
    times = " \\times "
    return item(f"لحساب ${frac(a, b)} + {frac(c, d)}$ نكتب:",
                f"${frac(f'{a}{times}{d} + {c}{times}{b}', f'{b}{times}{d}')}$",
                [(f"${frac(f'{a} + {c}', f'{b} + {d}')}$", "add_across"),
                 (f"${frac(f'{a} + {c}', f'{b}{times}{d}')}$", "same_numerators")],
                "لا نجمع المقامين: نوحّدهما أوّلًا.",
                [f"${frac(a, b)} + {frac(c, d)} = {frac(a * d + c * b, b * d)}$", f"$= {n(F(a, b) + F(c, d))}$"], rank=2)


def _fraction_error(a, b, c, d):
    return item(f"كتب تلميذ: ${frac(a, b)} \\div {frac(c, d)} = {n(F(a * c, b * d))}$. ما الصواب؟",
                f"${n(F(a * d, b * c))}$",
                [(f"${n(F(a * c, b * d))}$", "multiply_not_invert"), (f"${n(F(b * c, a * d))}$", "invert_first")],
                "ضرب التلميذ في الكسر نفسه بدل مقلوبه.",
                [f"${frac(a, b)} \\times {frac(d, c)} = {n(F(a * d, b * c))}$"], rank=3)


def _same_denominator(a, c, b):
    return item(f"احسب: ${frac(a, b)} + {frac(c, b)}$",
                f"${n(F(a + c, b))}$",
                [(f"${frac(a + c, 2 * b)}$", "add_across"), (f"${frac(a + c, b * b)}$", "multiply_denominators")],
                "المقامان متساويان: نجمع البسطين ونحتفظ بالمقام.",
                [f"${frac(a, b)} + {frac(c, b)} = {frac(f'{a} + {c}', b)} = {n(F(a + c, b))}$"], rank=1)


BASE_FRACTIONS = Skill(
    "base_fractions", "أساسيات: الكسور",
    BASE,
    "جمع الكسور وطرحها وقسمتها، وكتابة مجموع كسرين جبريين على شكل كسر واحد.",
    "\\frac{a}{b} \\pm \\frac{c}{d} = \\frac{ad \\pm cb}{bd}, \\quad \\frac{a}{b} \\div \\frac{c}{d} = \\frac{a}{b} \\times \\frac{d}{c}",
    "\\frac{2}{3} \\div \\frac{4}{5} = \\frac{2}{3} \\times \\frac{5}{4} = \\frac{5}{6}",
    "\\frac{2}{3} \\div \\frac{4}{5} = \\frac{8}{15}",
    {"add_across": "جمع البسطين وجمع المقامين",
     "same_numerators": "جمع البسطين دون توحيد المقامين",
     "multiply_not_invert": "الضرب في الكسر دون قلبه",
     "invert_first": "قلب الكسر الأول بدل الثاني",
     "numerator_not_scaled": "نسيان ضرب البسط عند توحيد المقامين",
     "multiply_denominators": "ضرب المقامين رغم تساويهما"},
    [("difference", "application", _difference,
      [(5, 6, 1, 4), (7, 9, 1, 6), (9, 10, 1, 4), (4, 5, 1, 3), (11, 12, 3, 8), (5, 8, 1, 6), (7, 10, 2, 3), (8, 9, 1, 6)]),
     ("quotient", "application", _quotient,
      [(2, 3, 4, 5), (3, 7, 9, 14), (5, 6, 10, 9), (4, 9, 2, 3), (7, 8, 21, 4), (3, 10, 6, 5), (5, 12, 15, 8), (8, 15, 4, 5)]),
     ("algebraic", "application", _algebraic,
      [(2, 3), (5, 1), (3, -4), (1, 7), (4, -1), (6, 5), (7, -2), (2, 9)]),
     ("method", "method", _fraction_method, [(1, 4, 2, 3), (3, 5, 1, 2)]),
     ("error", "error_analysis", _fraction_error, [(3, 4, 5, 7), (5, 9, 2, 3)])],
    mode="foundation", phases=SHORT,
    beginner=[("diagnostic", ["3AS"], _same_denominator, (1, 2, 5)),
              ("confirm", ["3AS"], _same_denominator, (3, 2, 7))])


# --- powers ------------------------------------------------------------------------------------

def _product(m, k):
    return item(f"بسّط: $x^{{{m}}} \\times x^{{{k}}}$",
                f"$x^{{{m + k}}}$",
                [(f"$x^{{{m * k}}}$", "multiply_exponents"), (f"$2x^{{{m + k}}}$", "add_as_terms")],
                "الأساس نفسه: نجمع الأسّين.",
                [f"$x^{{{m}}} \\times x^{{{k}}} = x^{{{m} + {k}}} = x^{{{m + k}}}$"], rank=1)


def _quotient_powers(a, m, k):
    return item(f"اكتب على شكل قوة واحدة: $\\frac{{{a}^{{{m}}}}}{{{a}^{{{k}}}}}$",
                f"${a}^{{{m - k}}}$",
                [(f"${a}^{{{n(F(m, k))}}}$" if m % k else f"${a}^{{{m // k}}}$", "divide_exponents"),
                 (f"${a}^{{{m + k}}}$", "add_exponents_quotient"), (f"$1^{{{m - k}}}$", "divide_bases")],
                "حاصل قسمة قوتين لهما الأساس نفسه: نطرح الأسّين.",
                [f"$\\frac{{{a}^{{{m}}}}}{{{a}^{{{k}}}}} = {a}^{{{m} - {k}}} = {a}^{{{m - k}}}$"], rank=2)


def _power_of_product(c, m, k):
    return item(f"بسّط: $\\left({c}x^{{{m}}}\\right)^{{{k}}}$",
                f"${c ** k}x^{{{m * k}}}$",
                [(f"${c}x^{{{m * k}}}$", "coefficient_not_raised"), (f"${c ** k}x^{{{m + k}}}$", "add_exponents_power"),
                 (f"${c * k}x^{{{m * k}}}$", "multiply_coefficient")],
                "القوة تخص المعامل والمتغير معًا، وقوة قوة نضرب فيها الأسّين.",
                [f"$\\left({c}x^{{{m}}}\\right)^{{{k}}} = {c}^{{{k}}} \\times x^{{{m} \\times {k}}}$", f"$= {c ** k}x^{{{m * k}}}$"],
                rank=2)


def _powers_method(m, k):
    return item(f"لتبسيط $\\frac{{x^{{{m}}}}}{{x^{{{k}}}}}$ ($x \\neq 0$) نكتب:",
                f"$x^{{{m} - {k}}}$",
                [(f"$x^{{{m} \\div {k}}}$", "divide_exponents"), (f"$x^{{{m} + {k}}}$", "add_exponents_quotient")],
                "في القسمة نطرح أس المقام من أس البسط.",
                [f"$\\frac{{x^{{{m}}}}}{{x^{{{k}}}}} = x^{{{m - k}}}$"], rank=2, domain_note="$x \\neq 0$")


def _powers_error(c, m, k):
    return item(f"كتب تلميذ: $\\left({c}x^{{{m}}}\\right)^{{{k}}} = {c}x^{{{m * k}}}$. ما الصواب؟",
                f"${c ** k}x^{{{m * k}}}$",
                [(f"${c}x^{{{m * k}}}$", "coefficient_not_raised"), (f"${c ** k}x^{{{m + k}}}$", "add_exponents_power")],
                "نسي التلميذ رفع المعامل إلى القوة.",
                [f"${c}^{{{k}}} = {c ** k}$", f"$\\left({c}x^{{{m}}}\\right)^{{{k}}} = {c ** k}x^{{{m * k}}}$"], rank=3)


BASE_POWERS = Skill(
    "base_powers", "أساسيات: القوى",
    BASE,
    "جداء قوتين وحاصل قسمتهما وقوة جداء.",
    "a^{m} \\times a^{n} = a^{m+n}, \\quad \\frac{a^{m}}{a^{n}} = a^{m-n}, \\quad (ab)^{n} = a^{n}b^{n}",
    "\\left(2x^{3}\\right)^{2} = 4x^{6}",
    "\\left(2x^{3}\\right)^{2} = 2x^{5}",
    {"multiply_exponents": "ضرب الأسّين بدل جمعهما",
     "add_as_terms": "معاملة الجداء كأنه مجموع حدين متشابهين",
     "divide_exponents": "قسمة الأسّين بدل طرحهما",
     "add_exponents_quotient": "جمع الأسّين في حاصل القسمة",
     "divide_bases": "قسمة الأساسين",
     "coefficient_not_raised": "نسيان رفع المعامل إلى القوة",
     "add_exponents_power": "جمع الأسّين في قوة قوة",
     "multiply_coefficient": "ضرب المعامل في الأس"},
    [("product", "application", _product, [(3, 4), (2, 5), (5, 6), (4, 7), (3, 8), (6, 2), (7, 3), (2, 9), (5, 3)]),
     ("quotient", "application", _quotient_powers,
      [(2, 7, 3), (3, 9, 4), (5, 8, 2), (10, 6, 4), (7, 10, 3), (2, 12, 5), (3, 11, 6), (5, 9, 2), (10, 8, 3)]),
     ("power_of_product", "application", _power_of_product,
      [(2, 3, 3), (3, 2, 3), (5, 4, 2), (2, 5, 3), (3, 4, 2), (4, 2, 3), (2, 6, 4), (6, 3, 2)]),
     ("method", "method", _powers_method, [(7, 2), (9, 4)]),
     ("error", "error_analysis", _powers_error, [(3, 2, 3), (2, 4, 3)])],
    mode="foundation")


# --- signs -------------------------------------------------------------------------------------

def _negative_power(a, k):
    right = (-a) ** k
    factors = " \\times ".join([f"(-{a})"] * k)
    return item(f"احسب: $(-{a})^{{{k}}}$",
                f"${right}$",
                [(f"${-right}$", "even_power_sign"), (f"${-a * k}$", "power_as_product")],
                "أس زوجي يعطي عددًا موجبًا، وأس فردي يحفظ الإشارة السالبة.",
                [f"$(-{a})^{{{k}}} = {factors}$", f"$= {right}$"], rank=1)


def _minus_power(a, k):
    return item(f"احسب: $-{a}^{{{k}}}$",
                f"${-(a ** k)}$",
                [(f"${(-a) ** k if k % 2 == 0 else a ** k}$", "bracket_confusion"), (f"${-a * k}$", "power_as_product")],
                "القوة تخص العدد وحده، والإشارة السالبة خارجها ما دام لا يوجد قوسان.",
                [f"$-{a}^{{{k}}} = -({a}^{{{k}}})$", f"$= {-(a ** k)}$"], rank=2)


def _signs_base_method(a, k):
    return item(f"الكتابة الصحيحة لـ $(-{a})^{{{k}}}$ هي:",
                f"$(-{a})^{{{k}}} = {a}^{{{k}}}$",
                [(f"$(-{a})^{{{k}}} = -{a}^{{{k}}}$", "even_power_sign"), (f"$(-{a})^{{{k}}} = -{a} \\times {k}$", "power_as_product")],
                "عدد الإشارات السالبة في الجداء زوجي.",
                [f"$(-{a})^{{{k}}} = {(-a) ** k}$"], rank=2)


def _signs_base_error(a, k):
    return item(f"كتب تلميذ: $-{a}^{{{k}}} = {a ** k}$. ما الصواب؟",
                f"${-(a ** k)}$",
                [(f"${a ** k}$", "bracket_confusion"), (f"${-a * k}$", "power_as_product")],
                "دون قوسين تبقى الإشارة السالبة خارج القوة.",
                [f"$-{a}^{{{k}}} = -({a}^{{{k}}}) = {-(a ** k)}$"], rank=3)


BASE_SIGNS = Skill(
    "base_signs", "أساسيات: الإشارات",
    BASE,
    "إشارة الجداء وقوة عدد سالب والفرق بين $(-a)^{n}$ و $-a^{n}$.",
    "(-a)^{2k} = a^{2k}, \\quad (-a)^{2k+1} = -a^{2k+1}",
    "(-2)^{3} = -8, \\quad -2^{4} = -16",
    "-2^{4} = 16",
    {"even_power_sign": "خطأ في إشارة قوة عدد سالب",
     "power_as_product": "ضرب الأساس في الأس",
     "bracket_confusion": "الخلط بين $-a^{n}$ و $(-a)^{n}$",
     "product_sign": "خطأ في قاعدة إشارات الجداء",
     "add_instead": "جمع العددين بدل ضربهما"},
    [("negative_power", "application", _negative_power,
      [(2, 3), (3, 2), (2, 4), (5, 3), (4, 2), (2, 5), (3, 3), (10, 4), (1, 7)]),
     ("minus_power", "application", _minus_power,
      [(3, 2), (2, 4), (5, 2), (7, 2), (4, 2), (10, 2), (3, 4), (6, 2), (2, 6)]),
     ("product", "application", pb._signed_product,
      [(-7, -8), (-4, 9), (6, -7), (-12, -3), (-9, 5), (11, -4), (-6, -13), (-15, 2)]),
     ("method", "method", _signs_base_method, [(3, 4), (5, 2)]),
     ("error", "error_analysis", _signs_base_error, [(3, 4), (2, 6)])],
    mode="foundation")


# --- derivatives -------------------------------------------------------------------------------

def _monomial(a, k):
    return item(f"احسب $f'(x)$ حيث $f(x) = {poly([a] + [0] * k)}$.",
                f"$f'(x) = {poly([a * k] + [0] * (k - 1))}$",
                [(f"$f'(x) = {poly([a] + [0] * (k - 1))}$", "exponent_not_multiplied"),
                 (f"$f'(x) = {poly([a * k] + [0] * k)}$", "exponent_kept")],
                "مشتقة $x^{n}$ هي $nx^{n-1}$.",
                [f"$f'(x) = {a} \\times {k}x^{{{k - 1}}}$".replace("x^{1}", "x"), f"$f'(x) = {poly([a * k] + [0] * (k - 1))}$"], rank=1)


def _trinomial(a, b, c):
    return item(f"احسب $f'(x)$ حيث $f(x) = {poly([a, b, c])}$.",
                f"$f'(x) = {poly([2 * a, b])}$",
                [(f"$f'(x) = {poly([2 * a, b + c])}$", "constant_kept"), (f"$f'(x) = {poly([a, b])}$", "exponent_not_multiplied"),
                 (f"$f'(x) = {poly([2 * a, 0])}$", "linear_term_dropped")],
                "نشتق حدًّا بحد: مشتقة الثابت معدومة ومشتقة $bx$ هي $b$.",
                [f"$({poly([a, 0, 0])})' = {poly([2 * a, 0])}, \\quad ({poly([b, 0])})' = {b}, \\quad ({c})' = 0$",
                 f"$f'(x) = {poly([2 * a, b])}$"], rank=2)


def _inverse(k):
    return item(f"احسب $f'(x)$ حيث $f(x) = \\frac{{{k}}}{{x}}$ على $]0; +\\infty[$.",
                f"$f'(x) = -\\frac{{{k}}}{{x^{{2}}}}$",
                [(f"$f'(x) = \\frac{{{k}}}{{x^{{2}}}}$", "inverse_sign"), (f"$f'(x) = -\\frac{{{k}}}{{x}}$", "exponent_kept"),
                 (f"$f'(x) = 0$", "constant_numerator")],
                "مشتقة $\\frac{1}{x}$ هي $-\\frac{1}{x^{2}}$.",
                [f"$f(x) = {k} \\times \\frac{{1}}{{x}}$", f"$f'(x) = {k} \\times \\left(-\\frac{{1}}{{x^{{2}}}}\\right) = -\\frac{{{k}}}{{x^{{2}}}}$"],
                rank=2, domain_note="$x > 0$")


def _root(k):
    right = f"\\frac{{{k // 2}}}{{\\sqrt{{x}}}}" if k % 2 == 0 else f"\\frac{{{k}}}{{2\\sqrt{{x}}}}"
    return item(f"احسب $f'(x)$ حيث $f(x) = {k}\\sqrt{{x}}$ على $]0; +\\infty[$.",
                f"$f'(x) = {right}$",
                [(f"$f'(x) = \\frac{{{k}}}{{\\sqrt{{x}}}}$", "half_forgotten"),
                 (f"$f'(x) = {n(F(k, 2))}\\sqrt{{x}}$", "root_kept")],
                "مشتقة $\\sqrt{x}$ هي $\\frac{1}{2\\sqrt{x}}$.",
                [f"$f'(x) = {k} \\times \\frac{{1}}{{2\\sqrt{{x}}}} = {right}$"], rank=3, domain_note="$x > 0$")


def _derivative_method(a, b, c):
    linear = f"{'+' if b > 0 else '-'} {abs(b)}"
    return item(f"لاشتقاق $f(x) = {poly([a, b, c])}$ نكتب:",
                f"$f'(x) = {a} \\times 2x {linear} + 0$",
                [(f"$f'(x) = {a} \\times 2x {linear} {'+' if c > 0 else '-'} {abs(c)}$", "constant_kept"),
                 (f"$f'(x) = {a}x {linear}$", "exponent_not_multiplied")],
                "نشتق كل حد على حدة.",
                [f"$f'(x) = {poly([2 * a, b])}$"], rank=2)


def _derivative_error(a, b, c):
    return item(f"كتب تلميذ: $f(x) = {poly([a, b, c])}$ إذن $f'(x) = {poly([2 * a, b + c])}$. ما الصواب؟",
                f"$f'(x) = {poly([2 * a, b])}$",
                [(f"$f'(x) = {poly([2 * a, b + c])}$", "constant_kept"), (f"$f'(x) = {poly([a, b])}$", "exponent_not_multiplied")],
                "أبقى التلميذ الثابت، ومشتقته صفر.",
                [f"$({c})' = 0$", f"$f'(x) = {poly([2 * a, b])}$"], rank=3)


BASE_DERIVATIVES = Skill(
    "base_derivatives", "أساسيات: المشتقات المرجعية",
    BASE,
    "مشتقات $x^{n}$ وكثيرات الحدود و $\\frac{1}{x}$ و $\\sqrt{x}$.",
    "(x^{n})' = nx^{n-1}, \\quad \\left(\\frac{1}{x}\\right)' = -\\frac{1}{x^{2}}, \\quad (\\sqrt{x})' = \\frac{1}{2\\sqrt{x}}",
    "(3x^{2} + 5x - 1)' = 6x + 5",
    "(3x^{2} + 5x - 1)' = 6x + 4",
    {"exponent_not_multiplied": "عدم ضرب المعامل في الأس",
     "exponent_kept": "عدم إنقاص الأس بواحد",
     "constant_kept": "الإبقاء على الثابت",
     "linear_term_dropped": "اعتبار مشتقة $bx$ معدومة",
     "inverse_sign": "نسيان الإشارة السالبة في مشتقة مقلوب x",
     "constant_numerator": "اعتبار الكسر ثابتًا لأن بسطه ثابت",
     "half_forgotten": "نسيان العامل $\\frac{1}{2}$ في مشتقة الجذر",
     "root_kept": "الإبقاء على الجذر في البسط"},
    [("monomial", "application", _monomial, [(3, 4), (5, 2), (-2, 3), (4, 5), (7, 3), (-3, 4), (6, 2), (2, 6), (-5, 3)]),
     ("trinomial", "application", _trinomial,
      [(3, 5, -1), (2, -4, 7), (-1, 6, 2), (4, 3, -5), (5, -2, 8), (-3, 7, 1), (6, 1, -4), (2, 9, 3), (7, -6, 5)]),
     ("reference", "application", lambda kind, k: (_inverse if kind == "inverse" else _root)(k),
      [("inverse", 3), ("root", 4), ("inverse", 5), ("root", 3), ("inverse", 2), ("root", 6), ("inverse", 7), ("root", 5)]),
     ("method", "method", _derivative_method, [(4, 3, -7), (2, -5, 6)]),
     ("error", "error_analysis", _derivative_error, [(3, 2, 5), (5, -1, 4)])],
    mode="foundation")


# --- substitution ------------------------------------------------------------------------------

def _rational_value(a, b, c, x0):
    """(a x + b) / (x - c) at a negative x0."""
    top, bottom = a * x0 + b, x0 - c
    right = F(top, bottom)
    return item(f"لتكن $f(x) = \\frac{{{poly([a, b])}}}{{{poly([1, -c])}}}$. احسب $f({x0})$.",
                f"${n(right)}$",
                [(f"${n(F(-a * x0 + b, -x0 - c))}$", "sign_substitution"),
                 (f"${n(F(top, x0 + c))}$", "denominator_sign"),
                 (f"${n(F(a * x0, bottom))}$" if F(a * x0, bottom) != right else f"${n(F(top, -bottom))}$", "partial_substitution")],
                "عوّض x في البسط وفي المقام معًا، والعدد السالب بين قوسين.",
                [f"$f({x0}) = \\frac{{{a} \\times ({x0}) {'+' if b > 0 else '-'} {abs(b)}}}{{({x0}) {'-' if c > 0 else '+'} {abs(c)}}}$",
                 f"$= \\frac{{{top}}}{{{bottom}}} = {n(right)}$"], rank=2, domain_note=f"$x \\neq {c}$")


BASE_SUBSTITUTION = Skill(
    "base_substitution", "أساسيات: التعويض",
    BASE,
    "حساب صورة عدد بدالة، خاصة عدد سالب يُكتب بين قوسين.",
    "f(x) = 2x^{2} - 3 \\Rightarrow f(-2) = 2 \\times (-2)^{2} - 3 = 5",
    "f(x) = 5 - 3x \\Rightarrow f(-2) = 5 - 3 \\times (-2) = 11",
    "f(x) = 2x^{2} - 3 \\Rightarrow f(-2) = -8 - 3 = -11",
    {"square_negative": "حساب مربع عدد سالب دون أقواس",
     "square_whole_product": "تربيع الجداء كله بدل x وحده",
     "double_instead": "حساب 2x بدل مربع x",
     "missing_brackets": "التعويض دون أقواس فيُقرأ الجداء طرحًا",
     "sign_substitution": "إهمال إشارة القيمة المعوّضة",
     "order_of_operations": "الطرح قبل الضرب",
     "denominator_sign": "خطأ في إشارة المقام بعد التعويض",
     "partial_substitution": "التعويض في جزء من العبارة فقط"},
    [("square", "application", pb._square_value,
      [(4, -7, -3), (3, 2, -5), (2, -1, -6), (6, 5, -3), (5, -9, -4), (7, 1, -3), (2, 3, -7), (3, -8, -6)]),
     ("linear", "application", pb._linear_value,
      [(6, 5, -3), (11, 2, -5), (2, 9, -3), (12, 7, -2), (4, 3, -6), (15, 4, -3), (7, 8, -5), (5, 6, -4)]),
     ("rational", "application", _rational_value,
      [(2, 1, 3, -1), (3, -2, 1, -2), (1, 5, 2, -3), (4, 3, -1, -4), (2, -7, 4, -2), (5, 1, 4, -3), (3, 4, -2, -5),
       (1, -6, 5, -1), (2, 5, 1, -4), (4, -1, 2, -3)]),
     ("method", "method", pb._substitute_method, [(2, -5), (4, -3)]),
     ("error", "error_analysis", pb._substitute_error, [(7, 4, -2), (9, 5, -3)])],
    mode="foundation")


# --- expansion ---------------------------------------------------------------------------------

def _binomial_product(a, b):
    """(x + a)(x + b)."""
    right = poly([1, a + b, a * b])
    return item(f"انشر ثم بسّط: $({poly([1, a])})({poly([1, b])})$",
                f"${right}$",
                [(f"${poly([1, 0, a * b])}$", "middle_terms_forgotten"), (f"${poly([1, a * b, a + b])}$", "sum_product_swapped"),
                 (f"${poly([1, a + b, a + b])}$", "constant_added")],
                "كل حد من القوس الأول يُضرب في كل حد من القوس الثاني: أربعة جداءات.",
                [f"$({poly([1, a])})({poly([1, b])}) = x^{{2}} {'+' if b > 0 else '-'} {abs(b)}x {'+' if a > 0 else '-'} {abs(a)}x {'+' if a * b > 0 else '-'} {abs(a * b)}$",
                 f"$= {right}$"], rank=2)


BASE_EXPANSION = Skill(
    "base_expansion", "أساسيات: النشر والتحليل",
    BASE,
    "نشر جداء عبارتين والمتطابقات الشهيرة.",
    "(x + a)(x + b) = x^{2} + (a + b)x + ab, \\quad (a \\pm b)^{2} = a^{2} \\pm 2ab + b^{2}",
    "(x - 1)(x + 3) = x^{2} + 2x - 3",
    "(x - 1)(x + 3) = x^{2} - 3",
    {"middle_terms_forgotten": "نسيان الجداءين الأوسطين",
     "sum_product_swapped": "الخلط بين مجموع العددين وجداءهما",
     "constant_added": "جمع الثابتين بدل ضربهما",
     "square_each_term": "تربيع كل حد دون الحد المضاعف",
     "square_coefficient": "نسيان تربيع معامل x",
     "double_constant": "مضاعفة الثابت بدل تربيعه",
     "missing_double": "نسيان مضاعفة الجداء",
     "sign_last_term": "إشارة مربع الحد الثاني",
     "sign_middle": "خطأ في إشارة الحد المضاعف"},
    [("product", "application", _binomial_product,
      [(2, 3), (-1, 4), (5, -2), (-3, -4), (6, 1), (-5, 2), (3, -7), (4, 5), (-2, -6), (7, -3)]),
     ("square_sum", "application", pb._square_sum, [(1, 9), (2, 7), (3, 1), (4, 5), (5, 3), (6, 1), (1, 10), (3, 7)]),
     ("square_difference", "application", pb._square_difference, [(1, 8), (2, 5), (3, 2), (4, 1), (5, 4), (6, 5), (1, 9), (2, 9)]),
     ("method", "method", pb._expand_method, [(4,), (9,)]),
     ("error", "error_analysis", pb._expand_error, [(4,), (7,)])],
    mode="foundation")


# --- indexing ----------------------------------------------------------------------------------

def _count_terms(a, b):
    return item(f"كم عدد الحدود من $u_{{{a}}}$ إلى $u_{{{b}}}$ (بإدراج الحدين)؟",
                f"${b - a + 1}$",
                [(f"${b - a}$", "count_off_by_one"), (f"${b}$", "last_index_as_count")],
                "عدد الحدود من $u_p$ إلى $u_q$ هو $q - p + 1$.",
                [f"${b} - {a} + 1 = {b - a + 1}$"], rank=1)


def _next_term(a, b):
    """u_n = a n + b: u_{n+1}."""
    return item(f"$(u_n)$ معرّفة بـ $u_n = {poly([a, b], 'n')}$. عبّر عن $u_{{n+1}}$ بدلالة $n$.",
                f"$u_{{n+1}} = {poly([a, a + b], 'n')}$",
                [(f"$u_{{n+1}} = {poly([a, b + 1], 'n')}$", "add_one_to_term"),
                 (f"$u_{{n+1}} = {a + b}$", "index_value_confused"),
                 (f"$u_{{n+1}} = {poly([a + 1, b], 'n')}$", "index_on_coefficient")],
                "نعوّض n بـ $(n + 1)$ في العبارة كلها ثم ننشر.",
                [f"$u_{{n+1}} = {a}(n + 1) {'+' if b > 0 else '-'} {abs(b)}$", f"$= {poly([a, a + b], 'n')}$"], rank=2)


def _term_rank(k):
    return item(f"الحد الأول لمتتالية هو $u_0$. ما رتبة الحد $u_{{{k}}}$ بين حدودها؟",
                f"${k + 1}$",
                [(f"${k}$", "count_off_by_one"), (f"${k - 1}$", "first_index_shift")],
                "عندما تبدأ المتتالية من $u_0$ يكون $u_k$ هو الحد رقم $k + 1$.",
                [f"$u_0, u_1, \\dots, u_{{{k}}}$: ${k + 1}$ حدًّا"], rank=2)


def _indexing_method(a, b):
    return item(f"لحساب $u_{{n+1}}$ حيث $u_n = {poly([a, b], 'n')}$ نكتب:",
                f"$u_{{n+1}} = {a}(n + 1) {'+' if b > 0 else '-'} {abs(b)}$",
                [(f"$u_{{n+1}} = {poly([a, b], 'n')} + 1$", "add_one_to_term"),
                 (f"$u_{{n+1}} = {a} \\times 1 {'+' if b > 0 else '-'} {abs(b)}$", "index_value_confused")],
                "نضع $(n + 1)$ مكان n.",
                [f"$u_{{n+1}} = {poly([a, a + b], 'n')}$"], rank=2)


def _indexing_error(a, b):
    return item(f"عدّ تلميذ الحدود من $u_{{{a}}}$ إلى $u_{{{b}}}$ فوجد ${b - a}$ حدًّا. ما العدد الصحيح؟",
                f"${b - a + 1}$",
                [(f"${b - a}$", "count_off_by_one"), (f"${b - a - 1}$", "first_index_shift")],
                "نسي التلميذ أحد الحدين الطرفيين.",
                [f"${b} - {a} + 1 = {b - a + 1}$"], rank=3)


BASE_INDEXING = Skill(
    "base_indexing", "أساسيات: الأدلة في المتتاليات",
    BASE,
    "عدّ حدود متتالية بين دليلين، والتعبير عن $u_{n+1}$ بدلالة n.",
    "u_{p}, u_{p+1}, \\dots, u_{q}: \\ q - p + 1",
    "u_n = 2n + 3 \\Rightarrow u_{n+1} = 2(n + 1) + 3 = 2n + 5",
    "u_n = 2n + 3 \\Rightarrow u_{n+1} = 2n + 4",
    {"count_off_by_one": "نسيان إضافة 1 عند عدّ الحدود",
     "last_index_as_count": "اعتبار الدليل الأخير عدد الحدود",
     "first_index_shift": "الخلط بين بداية الترقيم من 0 ومن 1",
     "add_one_to_term": "إضافة 1 إلى الحد بدل الدليل",
     "index_value_confused": "تعويض n بالعدد 1",
     "index_on_coefficient": "إضافة 1 إلى معامل n"},
    [("count", "application", _count_terms, [(2, 10), (3, 20), (3, 15), (2, 7), (5, 30), (4, 9), (6, 50), (4, 12), (10, 25)]),
     ("next_term", "application", _next_term, [(2, 3), (3, -1), (5, 2), (-2, 7), (4, -3), (6, 1), (-3, 5), (7, -4), (2, -5)]),
     ("rank", "application", _term_rank, [(5,), (9,), (12,), (20,), (7,), (15,), (30,), (11,)]),
     ("method", "method", _indexing_method, [(3, 4), (5, -2)]),
     ("error", "error_analysis", _indexing_error, [(2, 11), (0, 14)])],
    mode="foundation")

SKILLS = [BASE_FRACTIONS, BASE_POWERS, BASE_SIGNS, BASE_DERIVATIVES, BASE_SUBSTITUTION, BASE_EXPANSION, BASE_INDEXING]

MODULES = {"BASE": {"title": "أساسيات قبل مواضيع البكالوريا",
                    "checklist": ["أحسب على الكسور والقوى دون أخطاء إشارة", "أشتق الدوال المرجعية",
                                  "أنشر وأعوّض بعناية", "أعدّ حدود متتالية بين دليلين"]}}
