"""Final-year goals beside the first limits and the chain rule: limits by factorising and the two
kinds of sequences, each with the foundations the path planner offers for it."""
from fractions import Fraction as F

from adaptive_lib import Skill, item, paren, poly, tex_num as n

SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]


def _lim(at):
    return f"\\lim_{{x \\to {at}}}"


# --- limits by factorising ---------------------------------------------------------------------

def _difference_of_squares(a):
    """lim_{x -> a} (x^2 - a^2) / (x - a) = 2a."""
    return item(f"احسب ${_lim(a)} \\frac{{{poly([1, 0, -a * a])}}}{{{poly([1, -a])}}}$",
                f"${2 * a}$",
                [("$0$", "zero_over_zero"), (f"${a}$", "partial_evaluation"), ("$+\\infty$", "zero_denominator_infinity")],
                "التعويض المباشر يعطي حالة عدم تعيين من الشكل $\\frac{0}{0}$: حلّل البسط ثم اختزل.",
                [f"$\\frac{{{poly([1, 0, -a * a])}}}{{{poly([1, -a])}}} = \\frac{{({poly([1, -a])})({poly([1, a])})}}{{{poly([1, -a])}}} = {poly([1, a])}$",
                 f"${_lim(a)} ({poly([1, a])}) = {2 * a}$"], rank=1, domain_note=f"$x \\neq {a}$")


def _trinomial_root(r, s):
    """lim_{x -> r} (x - r)(x - s) / (x - r) = r - s, the numerator given expanded."""
    top = poly([1, -(r + s), r * s])
    return item(f"احسب ${_lim(r)} \\frac{{{top}}}{{{poly([1, -r])}}}$",
                f"${r - s}$",
                [("$0$", "zero_over_zero"), (f"${s - r}$", "factor_sign"), ("$1$", "zero_over_zero_one")],
                f"العدد ${r}$ جذر للبسط، فالبسط يقبل القسمة على ${poly([1, -r])}$.",
                [f"${top} = ({poly([1, -r])})({poly([1, -s])})$",
                 f"${_lim(r)} ({poly([1, -s])}) = {r} {'-' if s > 0 else '+'} {abs(s)} = {r - s}$"], rank=2,
                domain_note=f"$x \\neq {r}$")


def _reciprocal(a):
    """lim_{x -> a} (x - a) / (x^2 - a^2) = 1 / (2a)."""
    return item(f"احسب ${_lim(a)} \\frac{{{poly([1, -a])}}}{{{poly([1, 0, -a * a])}}}$",
                f"${n(F(1, 2 * a))}$",
                [("$0$", "zero_over_zero"), (f"${2 * a}$", "inverted_result"), ("$+\\infty$", "zero_denominator_infinity")],
                "حلّل المقام إلى جداء ثم اختزل العامل المشترك.",
                [f"$\\frac{{{poly([1, -a])}}}{{({poly([1, -a])})({poly([1, a])})}} = \\frac{{1}}{{{poly([1, a])}}}$",
                 f"${_lim(a)} \\frac{{1}}{{{poly([1, a])}}} = {n(F(1, 2 * a))}$"], rank=3, domain_note=f"$x \\neq \\pm {abs(a)}$")


def _factor_method(a):
    return item(f"لحساب ${_lim(a)} \\frac{{{poly([1, 0, -a * a])}}}{{{poly([1, -a])}}}$ نكتب أوّلًا:",
                f"${poly([1, 0, -a * a])} = ({poly([1, -a])})({poly([1, a])})$",
                [(f"${poly([1, 0, -a * a])} = ({poly([1, -a])})^{{2}}$", "factor_sign"),
                 (f"$\\frac{{0}}{{0}} = 0$", "zero_over_zero")],
                "حلّل البسط بالمتطابقة $a^{2} - b^{2} = (a - b)(a + b)$ قبل التعويض.",
                [f"$\\frac{{({poly([1, -a])})({poly([1, a])})}}{{{poly([1, -a])}}} = {poly([1, a])}$"], rank=2)


def _factor_error(a):
    return item(f"كتب تلميذ: ${_lim(a)} \\frac{{{poly([1, 0, -a * a])}}}{{{poly([1, -a])}}} = \\frac{{0}}{{0}} = 0$. ما النهاية الصحيحة؟",
                f"${2 * a}$",
                [("$0$", "zero_over_zero"), ("$1$", "zero_over_zero_one"), (f"${a}$", "partial_evaluation")],
                "$\\frac{0}{0}$ حالة عدم تعيين وليست عددًا.",
                [f"$\\frac{{{poly([1, 0, -a * a])}}}{{{poly([1, -a])}}} = {poly([1, a])}$", f"${_lim(a)} ({poly([1, a])}) = {2 * a}$"],
                rank=3)


LIMIT_FACTOR = Skill(
    "limit_factor", "نهاية بالتحليل عند حالة عدم التعيين 0/0",
    {"level": "3AS", "streams": SCIENCE, "module": "M2"},
    "إزالة حالة عدم التعيين $\\frac{0}{0}$ بتحليل البسط أو المقام ثم الاختزال.",
    "\\lim_{x \\to a} \\frac{(x - a)g(x)}{(x - a)h(x)} = \\frac{g(a)}{h(a)}",
    "\\lim_{x \\to 1} \\frac{x^{2} - 1}{x - 1} = \\lim_{x \\to 1} (x + 1) = 2",
    "\\lim_{x \\to 1} \\frac{x^{2} - 1}{x - 1} = \\frac{0}{0} = 0",
    {"zero_over_zero": "اعتبار $\\frac{0}{0}$ يساوي 0",
     "zero_over_zero_one": "اعتبار $\\frac{0}{0}$ يساوي 1",
     "partial_evaluation": "التعويض في عامل واحد بعد التحليل",
     "zero_denominator_infinity": "اعتبار كل مقام معدوم يعطي ما لانهاية",
     "factor_sign": "خطأ في التحليل أو في إشارة العامل الآخر",
     "inverted_result": "قلب الكسر بعد الاختزال"},
    [("squares", "application", _difference_of_squares, [(a,) for a in (2, 3, 4, 5, -2, 6, -3, 7, 8)]),
     ("trinomial", "application", _trinomial_root,
      [(1, -2), (2, 5), (3, -1), (-1, 4), (2, -3), (4, 1), (-2, -5), (5, 2), (3, 7)]),
     ("reciprocal", "application", _reciprocal, [(a,) for a in (2, 3, 4, 5, 6, -2, -4, 7)]),
     ("method", "method", _factor_method, [(3,), (5,)]),
     ("error", "error_analysis", _factor_error, [(4,), (6,)])],
    foundation_routes={"factor_sign": "base_expansion", "inverted_result": "base_fractions"})


# --- arithmetic sequences ----------------------------------------------------------------------

def _arith_general(u0, r, k):
    return item(f"$(u_n)$ متتالية حسابية حيث $u_0 = {u0}$ وأساسها $r = {r}$. احسب $u_{{{k}}}$.",
                f"${u0 + k * r}$",
                [(f"${u0 + (k - 1) * r}$", "index_shift"), (f"${u0 + k + r}$", "add_instead")],
                "$u_n = u_0 + nr$",
                [f"$u_{{{k}}} = {u0} + {k} \\times ({r})$", f"$u_{{{k}}} = {u0 + k * r}$"], rank=1)


def _arith_sum(u0, r, m):
    """u_0 + ... + u_m = (m + 1)(u_0 + u_m) / 2."""
    um = u0 + m * r
    right = F((m + 1) * (u0 + um), 2)
    return item(f"$(u_n)$ متتالية حسابية حيث $u_0 = {u0}$ و $r = {r}$. احسب $S = u_0 + u_1 + \\dots + u_{{{m}}}$.",
                f"$S = {n(right)}$",
                [(f"$S = {n(F(m * (u0 + um), 2))}$", "count_off_by_one"), (f"$S = {(m + 1) * (u0 + um)}$", "half_forgotten"),
                 (f"$S = {(m + 1) * um}$", "last_term_times_count")],
                "المجموع يساوي عدد الحدود مضروبًا في مجموع الحدين الأول والأخير، مقسومًا على 2.",
                [f"$u_{{{m}}} = {u0} + {m} \\times ({r}) = {um}$", f"$S = \\frac{{{m + 1} \\times ({u0} + {paren_int(um)})}}{{2}} = {n(right)}$"],
                rank=2)


def paren_int(v):
    return f"({v})" if v < 0 else str(v)


def _arith_reason(a, b, i, j):
    """From two terms u_i = a, u_j = b: r = (b - a) / (j - i)."""
    right = F(b - a, j - i)
    return item(f"$(u_n)$ متتالية حسابية حيث $u_{{{i}}} = {a}$ و $u_{{{j}}} = {b}$. ما أساسها $r$؟",
                f"$r = {n(right)}$",
                [(f"$r = {b - a}$", "steps_forgotten"), (f"$r = {n(F(b, a))}$" if a != 0 else f"$r = {n(F(b - a, j))}$", "geometric_confusion"),
                 (f"$r = {n(F(j - i, b - a))}$", "inverted_quotient")],
                "بين $u_i$ و $u_j$ يوجد $j - i$ خطوة، وكل خطوة تضيف r.",
                [f"$u_{{{j}}} - u_{{{i}}} = ({j} - {i})r$", f"$r = \\frac{{{b} - {paren_int(a)}}}{{{j - i}}} = {n(right)}$"], rank=2)


def _arith_method(u0, r):
    return item(f"متتالية حسابية حدها $u_0 = {u0}$ وأساسها ${r}$. عبارة حدها العام هي:",
                f"$u_n = {poly([r, u0], 'n')}$",
                [(f"$u_n = {u0} \\times {paren(r)}^{{n}}$", "geometric_confusion"), (f"$u_n = {poly([r, u0 - r], 'n')}$", "index_shift")],
                "حسابية تبدأ من $u_0$: $u_n = u_0 + nr$.",
                [f"$u_n = {u0} + n \\times ({r}) = {poly([r, u0], 'n')}$"], rank=2)


def _arith_error(u0, r, m):
    um = u0 + m * r
    return item(f"كتب تلميذ: $u_0 + \\dots + u_{{{m}}} = \\frac{{{m}({u0} + {paren_int(um)})}}{{2}}$ لمتتالية حسابية. ما المجموع الصحيح؟",
                f"${n(F((m + 1) * (u0 + um), 2))}$",
                [(f"${n(F(m * (u0 + um), 2))}$", "count_off_by_one"), (f"${(m + 1) * (u0 + um)}$", "half_forgotten")],
                f"من $u_0$ إلى $u_{{{m}}}$ يوجد ${m + 1}$ حدًّا.",
                [f"$S = \\frac{{{m + 1} \\times ({u0} + {paren_int(um)})}}{{2}} = {n(F((m + 1) * (u0 + um), 2))}$"], rank=3)


SEQ_ARITHMETIC = Skill(
    "seq_arithmetic", "المتتاليات الحسابية: الحد العام والمجموع",
    {"level": "3AS", "streams": SCIENCE, "module": "M1"},
    "الحد العام لمتتالية حسابية وأساسها ومجموع حدود متتابعة.",
    "u_n = u_0 + nr, \\quad u_0 + \\dots + u_n = \\frac{(n + 1)(u_0 + u_n)}{2}",
    "u_0 = 2,\\ r = 3 \\Rightarrow u_0 + \\dots + u_{4} = \\frac{5(2 + 14)}{2} = 40",
    "u_0 + \\dots + u_{4} = \\frac{4(2 + 14)}{2} = 32",
    {"index_shift": "الخلط بين الحد الأول $u_0$ و $u_1$",
     "add_instead": "جمع الرتبة والأساس بدل ضربهما",
     "geometric_confusion": "الخلط مع المتتالية الهندسية",
     "count_off_by_one": "خطأ بواحد في عدد الحدود",
     "half_forgotten": "نسيان القسمة على 2",
     "last_term_times_count": "ضرب الحد الأخير في عدد الحدود",
     "steps_forgotten": "نسيان القسمة على عدد الخطوات",
     "inverted_quotient": "قلب حاصل القسمة"},
    [("general", "application", _arith_general,
      [(4, 3, 10), (-2, 5, 8), (7, -2, 12), (1, 4, 15), (10, -3, 6), (-5, 2, 20), (3, 7, 9), (0, 6, 11), (12, -4, 7)]),
     ("sum", "application", _arith_sum,
      [(2, 3, 4), (1, 2, 9), (5, -1, 8), (-3, 4, 6), (10, 5, 7), (4, -2, 8), (1, 3, 12), (7, 2, 5)]),
     ("reason", "application", _arith_reason,
      [(5, 17, 2, 6), (3, 24, 1, 8), (-4, 11, 0, 5), (20, 8, 3, 7), (7, 22, 2, 5), (1, 29, 0, 7), (12, -3, 1, 6),
       (6, 30, 4, 10), (-2, 14, 3, 7)]),
     ("method", "method", _arith_method, [(5, 3), (-1, 4)]),
     ("error", "error_analysis", _arith_error, [(3, 2, 9), (1, 4, 5)])],
    foundation_routes={"count_off_by_one": "base_indexing", "index_shift": "base_indexing"})


# --- geometric sequences -----------------------------------------------------------------------

def _geo_general(u0, q, k):
    right = u0 * q ** k
    return item(f"$(u_n)$ متتالية هندسية حيث $u_0 = {u0}$ وأساسها $q = {q}$. احسب $u_{{{k}}}$.",
                f"${right}$",
                [(f"${u0 * q ** (k - 1)}$", "index_shift"), (f"${u0 + k * q}$", "arithmetic_confusion"),
                 (f"${(u0 * q) ** k}$", "power_whole_product")],
                "$u_n = u_0 \\times q^{n}$: الأس يخص الأساس q وحده.",
                [f"$u_{{{k}}} = {u0} \\times {q if q > 0 else f'({q})'}^{{{k}}}$", f"$u_{{{k}}} = {right}$"], rank=1)


def _geo_sum(u0, q, m):
    """u_0 + ... + u_m = u_0 (q^{m+1} - 1) / (q - 1)."""
    right = F(u0 * (q ** (m + 1) - 1), q - 1)
    return item(f"$(u_n)$ متتالية هندسية حيث $u_0 = {u0}$ و $q = {q}$. احسب $S = u_0 + u_1 + \\dots + u_{{{m}}}$.",
                f"$S = {n(right)}$",
                [(f"$S = {n(F(u0 * (q ** m - 1), q - 1))}$", "count_off_by_one"),
                 (f"$S = {(m + 1) * u0 * q ** m}$", "last_term_times_count"),
                 (f"$S = {n(F((m + 1) * (u0 + u0 * q ** m), 2))}$", "arithmetic_confusion")],
                "المجموع يساوي الحد الأول مضروبًا في $\\frac{q^{k} - 1}{q - 1}$ حيث $k$ عدد الحدود.",
                [f"$S = {u0} \\times \\frac{{{q}^{{{m + 1}}} - 1}}{{{q} - 1}}$", f"$S = {n(right)}$"], rank=2)


def _geo_ratio(a, q, i, j):
    """From u_i = a and u_j = a q^2 (two steps apart, q > 0): the ratio q."""
    b = a * q ** (j - i)
    wrong_steps = F(b, a)
    return item(f"$(u_n)$ متتالية هندسية حدودها موجبة حيث $u_{{{i}}} = {a}$ و $u_{{{j}}} = {b}$. ما أساسها $q$؟",
                f"$q = {q}$",
                [(f"$q = {n(wrong_steps)}$", "steps_forgotten"), (f"$q = {n(F(b - a, j - i))}$", "arithmetic_confusion"),
                 (f"$q = {n(F(1, q))}$", "inverted_quotient")],
                "في متتالية هندسية $u_j = u_i \\times q^{j - i}$.",
                [f"$q^{{2}} = \\frac{{{b}}}{{{a}}} = {n(F(b, a))}$", f"$q = \\sqrt{{{n(F(b, a))}}} = {q}$"], rank=2)


def _geo_method(u0, q):
    return item(f"متتالية هندسية حدها $u_0 = {u0}$ وأساسها ${q}$. عبارة حدها العام هي:",
                f"$u_n = {u0} \\times {paren(q)}^{{n}}$",
                [(f"$u_n = {poly([q, u0], 'n')}$", "arithmetic_confusion"), (f"$u_n = ({u0 * q})^{{n}}$", "power_whole_product"),
                 (f"$u_n = {u0} \\times {paren(q)}^{{n - 1}}$", "index_shift")],
                "هندسية تبدأ من $u_0$: $u_n = u_0 q^{n}$.",
                [f"$u_1 = {u0} \\times {paren(q)} = {u0 * q}$", f"$u_n = {u0} \\times {paren(q)}^{{n}}$"], rank=2)


def _geo_error(u0, q, k):
    return item(f"كتب تلميذ: $u_0 = {u0}$ و $q = {q}$ إذن $u_{{{k}}} = ({u0 * q})^{{{k}}}$. ما القيمة الصحيحة؟",
                f"${u0 * q ** k}$",
                [(f"${(u0 * q) ** k}$", "power_whole_product"), (f"${u0 * q ** (k - 1)}$", "index_shift")],
                "الأس يخص الأساس q وحده، ثم نضرب في الحد الأول.",
                [f"$u_{{{k}}} = {u0} \\times {paren(q)}^{{{k}}} = {u0 * q ** k}$"], rank=3)


SEQ_GEOMETRIC = Skill(
    "seq_geometric", "المتتاليات الهندسية: الحد العام والمجموع",
    {"level": "3AS", "streams": SCIENCE, "module": "M1"},
    "الحد العام لمتتالية هندسية وأساسها ومجموع حدود متتابعة.",
    "u_n = u_0 q^{n}, \\quad u_0 + \\dots + u_n = u_0 \\frac{q^{n+1} - 1}{q - 1} \\ (q \\neq 1)",
    "u_0 = 3,\\ q = 2 \\Rightarrow u_{4} = 3 \\times 2^{4} = 48",
    "u_0 = 3,\\ q = 2 \\Rightarrow u_{4} = 6^{4}",
    {"index_shift": "الخلط بين الحد الأول $u_0$ و $u_1$",
     "arithmetic_confusion": "الخلط مع المتتالية الحسابية",
     "power_whole_product": "رفع الجداء $u_0 q$ كله إلى القوة",
     "count_off_by_one": "خطأ بواحد في عدد الحدود",
     "last_term_times_count": "ضرب الحد الأخير في عدد الحدود",
     "steps_forgotten": "نسيان أن بين الحدين أكثر من خطوة",
     "inverted_quotient": "قلب حاصل القسمة"},
    [("general", "application", _geo_general,
      [(3, 2, 4), (5, 3, 3), (2, -2, 5), (2, 4, 3), (7, 2, 5), (4, -3, 3), (6, 2, 6), (2, 5, 3), (-3, 2, 4)]),
     ("sum", "application", _geo_sum,
      [(1, 2, 5), (3, 2, 4), (2, 3, 3), (5, 2, 3), (1, 3, 4), (4, 2, 5), (1, 5, 3), (2, 2, 7)]),
     ("ratio", "application", _geo_ratio,
      [(3, 2, 1, 3), (5, 3, 0, 2), (7, 2, 0, 2), (6, 3, 3, 5), (3, 4, 2, 4), (2, 5, 1, 3), (4, 2, 2, 4), (1, 3, 0, 2),
       (5, 2, 3, 5)]),
     ("method", "method", _geo_method, [(2, 3), (5, 2)]),
     ("error", "error_analysis", _geo_error, [(3, 2, 5), (2, 3, 4)])],
    foundation_routes={"count_off_by_one": "base_indexing", "index_shift": "base_indexing",
                       "power_whole_product": "base_powers"})

SKILLS = [LIMIT_FACTOR, SEQ_ARITHMETIC, SEQ_GEOMETRIC]

MODULES = {"M1": {"title": "المتتاليات العددية",
                  "checklist": ["أميّز المتتالية الحسابية من الهندسية", "أحسب حدًّا عامًّا بدلالة الحد الأول",
                                "أعدّ الحدود قبل حساب مجموع"]}}


# --- logarithm rules ---------------------------------------------------------------------------

def _log_sum(a, b):
    return item(f"اكتب على شكل $\\ln$ عدد واحد: $\\ln {a} + \\ln {b}$",
                f"$\\ln {a * b}$",
                [(f"$\\ln {a + b}$", "sum_inside"), (f"$\\ln {a} \\times \\ln {b}$", "product_of_logs")],
                "لوغاريتم جداء يساوي مجموع اللوغاريتمين.",
                [f"$\\ln {a} + \\ln {b} = \\ln ({a} \\times {b}) = \\ln {a * b}$"], rank=1, domain_note="$a > 0,\\ b > 0$")


def _log_difference(a, b):
    return item(f"اكتب على شكل $\\ln$ عدد واحد: $\\ln {a * b} - \\ln {b}$",
                f"$\\ln {a}$",
                [(f"$\\ln {a * b - b}$", "difference_inside"), (f"$\\frac{{\\ln {a * b}}}{{\\ln {b}}}$", "quotient_of_logs")],
                "لوغاريتم حاصل قسمة يساوي فرق اللوغاريتمين.",
                [f"$\\ln {a * b} - \\ln {b} = \\ln \\frac{{{a * b}}}{{{b}}} = \\ln {a}$"], rank=2, domain_note="$a > 0,\\ b > 0$")


def _log_power(k, a):
    return item(f"اكتب على شكل $\\ln$ عدد واحد: ${k}\\ln {a}$",
                f"$\\ln {a ** k}$",
                [(f"$\\ln {k * a}$", "multiply_inside"), (f"$\\ln {k + a}$", "sum_inside")],
                "$n\\ln a = \\ln a^{n}$: المعامل يصبح أسًّا.",
                [f"${k}\\ln {a} = \\ln {a}^{{{k}}} = \\ln {a ** k}$"], rank=2, domain_note="$a > 0$")


def _log_method(a, b):
    return item(f"لتبسيط $\\ln {a} + \\ln {b}$ نستعمل:",
                "$\\ln a + \\ln b = \\ln (ab)$",
                [("$\\ln a + \\ln b = \\ln (a + b)$", "sum_inside"), ("$\\ln a + \\ln b = \\ln a \\times \\ln b$", "product_of_logs")],
                "الدالة ln تحوّل الجداء إلى مجموع.",
                [f"$\\ln {a} + \\ln {b} = \\ln {a * b}$"], rank=2)


def _log_error(a, b):
    return item(f"كتب تلميذ: $\\ln {a} + \\ln {b} = \\ln {a + b}$. ما الصواب؟",
                f"$\\ln {a} + \\ln {b} = \\ln {a * b}$",
                [(f"$\\ln {a} + \\ln {b} = \\ln {a + b}$", "sum_inside"),
                 (f"$\\ln {a} + \\ln {b} = \\ln {a} \\times \\ln {b}$", "product_of_logs")],
                "مجموع لوغاريتمين هو لوغاريتم الجداء لا المجموع.",
                [f"$\\ln {a} + \\ln {b} = \\ln ({a} \\times {b})$"], rank=3)


LOG_RULES = Skill(
    "log_rules", "خواص الدالة اللوغاريتمية النيبيرية",
    {"level": "3AS", "streams": SCIENCE, "module": "M5"},
    "تحويل مجموع وفرق ومضاعف لوغاريتمات إلى لوغاريتم عدد واحد.",
    "\\ln (ab) = \\ln a + \\ln b, \\quad \\ln \\frac{a}{b} = \\ln a - \\ln b, \\quad \\ln a^{n} = n\\ln a",
    "\\ln 3 + \\ln 5 = \\ln 15",
    "\\ln 3 + \\ln 5 = \\ln 8",
    {"sum_inside": "جمع العددين داخل ln",
     "product_of_logs": "اعتبار لوغاريتم الجداء جداء اللوغاريتمين",
     "difference_inside": "طرح العددين داخل ln",
     "quotient_of_logs": "اعتبار لوغاريتم حاصل القسمة حاصل قسمة اللوغاريتمين",
     "multiply_inside": "ضرب العدد داخل ln بدل رفعه إلى قوة"},
    [("sum", "application", _log_sum, [(2, 3), (3, 5), (2, 7), (4, 5), (3, 7), (5, 6), (2, 9), (7, 3), (6, 4)]),
     ("difference", "application", _log_difference, [(3, 4), (5, 2), (2, 6), (7, 3), (4, 5), (6, 2), (3, 8), (5, 4), (9, 2)]),
     ("power", "application", _log_power, [(3, 2), (2, 5), (4, 3), (2, 7), (3, 4), (5, 2), (2, 10), (3, 5)]),
     ("method", "method", _log_method, [(2, 5), (3, 4)]),
     ("error", "error_analysis", _log_error, [(2, 3), (4, 7)])])

SKILLS.append(LOG_RULES)
MODULES["M5"] = {"title": "الدالة الأسية والدالة اللوغاريتمية",
                 "checklist": ["أطبّق خواص الدالة ln", "أكتب عبارة على شكل ln عدد واحد"]}


# --- complex numbers in algebraic form ---------------------------------------------------------

def cx(a, b):
    """a + bi as TeX."""
    if b == 0:
        return str(a)
    coefficient = {1: "", -1: "-"}.get(b, str(b))
    if a == 0:
        return f"{coefficient}i"
    return f"{a} {'+' if b > 0 else '-'} {'' if abs(b) == 1 else abs(b)}i"


def _complex_product(a, b, c, d):
    re, im = a * c - b * d, a * d + b * c
    return item(f"اكتب على الشكل الجبري: $({cx(a, b)})({cx(c, d)})$",
                f"${cx(re, im)}$",
                [(f"${cx(a * c + b * d, im)}$", "i_squared_positive"), (f"${cx(a * c, b * d)}$", "partial_product"),
                 (f"${cx(re, a * d - b * c)}$", "sign_slip")],
                "ننشر كما في الحساب الحرفي ثم نعوّض $i^{2}$ بـ $-1$.",
                [f"$({cx(a, b)})({cx(c, d)}) = {a * c} + {paren(a * d)}i + {paren(b * c)}i + {paren(b * d)}i^{{2}}$",
                 f"$= {a * c} {'+' if -b * d >= 0 else '-'} {abs(b * d)} {'+' if im >= 0 else '-'} {abs(im)}i = {cx(re, im)}$"],
                rank=2)


def _modulus(a, b, r):
    return item(f"احسب طويلة العدد المركب $z = {cx(a, b)}$.",
                f"$|z| = {r}$",
                [(f"$|z| = {abs(a) + abs(b)}$", "modulus_sum"), (f"$|z| = {a * a + b * b}$", "root_forgotten"),
                 (f"$|z| = \\sqrt{{{abs(a * a - b * b)}}}$" if a * a != b * b else None, "difference_of_squares")],
                "$|a + bi| = \\sqrt{a^{2} + b^{2}}$",
                [f"$|z| = \\sqrt{{{paren(a)}^{{2}} + {paren(b)}^{{2}}}} = \\sqrt{{{a * a + b * b}}} = {r}$"], rank=1)


def _complex_sum(a, b, c, d):
    return item(f"اكتب على الشكل الجبري: $({cx(a, b)}) - ({cx(c, d)})$",
                f"${cx(a - c, b - d)}$",
                [(f"${cx(a - c, b + d)}$", "sign_slip"), (f"${cx(a + c, b + d)}$", "added_instead")],
                "نطرح الجزأين الحقيقيين معًا والجزأين التخيليين معًا، والإشارة تتوزع على القوس الثاني كله.",
                [f"$= ({a} - {paren(c)}) + ({b} - {paren(d)})i = {cx(a - c, b - d)}$"], rank=1)


def _complex_method(a, b, c, d):
    return item(f"بعد نشر $({cx(a, b)})({cx(c, d)})$ نعوّض:",
                "$i^{2} = -1$",
                [("$i^{2} = 1$", "i_squared_positive"), ("$i^{2} = i$", "i_squared_as_i")],
                "تعريف العدد i.",
                [f"$({cx(a, b)})({cx(c, d)}) = {cx(a * c - b * d, a * d + b * c)}$"], rank=2)


def _complex_error(a, b, c, d):
    return item(f"كتب تلميذ: $({cx(a, b)})({cx(c, d)}) = {cx(a * c + b * d, a * d + b * c)}$. ما الصواب؟",
                f"${cx(a * c - b * d, a * d + b * c)}$",
                [(f"${cx(a * c + b * d, a * d + b * c)}$", "i_squared_positive"), (f"${cx(a * c, b * d)}$", "partial_product")],
                "اعتبر التلميذ $i^{2} = 1$.",
                [f"$({cx(0, b)})({cx(0, d)}) = {b * d}i^{{2}} = {-b * d}$"], rank=3)


COMPLEX_ALGEBRAIC = Skill(
    "complex_algebraic", "الأعداد المركبة: الشكل الجبري والطويلة",
    {"level": "3AS", "streams": SCIENCE, "module": "M6"},
    "جمع عددين مركبين وضربهما على الشكل الجبري، وحساب الطويلة.",
    "i^{2} = -1, \\quad (a + bi)(c + di) = (ac - bd) + (ad + bc)i, \\quad |a + bi| = \\sqrt{a^{2} + b^{2}}",
    "(1 + 2i)(3 - i) = 3 - i + 6i - 2i^{2} = 5 + 5i",
    "(1 + 2i)(3 - i) = 3 - 2i",
    {"i_squared_positive": "اعتبار $i^{2} = 1$",
     "i_squared_as_i": "اعتبار $i^{2} = i$",
     "partial_product": "ضرب الجزأين الحقيقيين والتخيليين فقط",
     "sign_slip": "خطأ في الإشارة",
     "modulus_sum": "جمع الجزأين بدل حساب الجذر",
     "root_forgotten": "نسيان الجذر التربيعي",
     "difference_of_squares": "طرح المربعين بدل جمعهما",
     "added_instead": "جمع العددين بدل طرحهما"},
    [("product", "application", _complex_product,
      [(1, 2, 3, -1), (2, 3, 1, 1), (3, -1, 2, 4), (1, -2, 1, 2), (4, 1, -1, 3), (2, -3, 2, 1), (-1, 2, 3, 2),
       (5, 1, 1, -2), (3, 2, -2, 1)]),
     ("modulus", "application", _modulus,
      [(3, 4, 5), (5, 12, 13), (-6, 8, 10), (8, -15, 17), (-3, -4, 5), (12, 5, 13), (7, 24, 25), (-8, 6, 10), (9, 12, 15)]),
     ("difference", "application", _complex_sum,
      [(3, 2, 1, 5), (4, -1, 2, 3), (-2, 5, 1, -2), (6, 3, -1, 4), (1, -4, 3, -2), (5, 2, 5, -3), (-3, -1, 2, 4), (7, 6, 4, 1)]),
     ("method", "method", _complex_method, [(2, 1, 3, -2), (1, 4, 2, 1)]),
     ("error", "error_analysis", _complex_error, [(2, 1, 3, 2), (1, 3, 2, -1)])])

SKILLS.append(COMPLEX_ALGEBRAIC)
MODULES["M6"] = {"title": "الأعداد المركبة",
                 "checklist": ["أكتب عددًا مركبًا على الشكل الجبري", "أحسب طويلة عدد مركب"]}
