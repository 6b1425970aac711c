"""Skills of the modules that had none: the median and range of a series (1AS statistics); in 4AM
the linear function, square roots, vectors and translation, inscribed angles and regular polygons,
the sphere and the ball."""
from fractions import Fraction as F
from math import isqrt

from adaptive_first import _vector_method
from adaptive_lib import Skill, item, pair, paren, refigured, tex_num as n
from adaptive_streams import dec

MIDDLE = {"level": "4AM", "streams": ["common_core"]}


def _three(right, wrongs):
    """At most three wrong options: the first mistakes that give an answer of their own."""
    kept, seen = [], {right}
    for w, c in wrongs:
        if w is not None and w not in seen:
            seen.add(w)
            kept.append((w, c))
    return kept[:3]


def _listed(values):
    return "، ".join(f"${v}$" for v in values)


# --- median and range of a series (1AS) ----------------------------------------------------------

def _middle(values):
    k = len(values)
    return F(values[k // 2]) if k % 2 else F(values[k // 2 - 1] + values[k // 2], 2)


def _median(values):
    s = sorted(values)
    k = len(s)
    right = _middle(s)
    mean = F(sum(values), k)
    lines = [f"${'; '.join(str(v) for v in s)}$"]
    if k % 2:
        lines.append(f"$\\text{{Me}} = x_{{{k // 2 + 1}}} = {dec(right)}$")
        one = None
    else:
        lines.append(f"$\\text{{Me}} = \\frac{{x_{{{k // 2}}} + x_{{{k // 2 + 1}}}}}{{2}} = \\frac{{{s[k // 2 - 1]} + {s[k // 2]}}}{{2}} = {dec(right)}$")
        one = f"${s[k // 2 - 1]}$"
    return item(f"سلسلة إحصائية من ${k}$ قيم: {_listed(values)}. ما وسيط هذه السلسلة؟",
                f"${dec(right)}$",
                _three(f"${dec(right)}$",
                       [(f"${dec(_middle(values))}$", "not_sorted"), (one, "one_middle_value"),
                        (f"${dec(mean)}$" if "frac" not in dec(mean) else None, "mean_instead"),
                        (f"${dec(F(s[0] + s[-1], 2))}$", "extremes_average")]),
                "نرتّب القيم ترتيبًا تصاعديًا ثم نأخذ القيمة (أو القيمتين) التي في الوسط.",
                lines, rank=1 if k % 2 and k <= 5 else (2 if k <= 7 else 3))


def _range(values):
    lo, hi = min(values), max(values)
    return item(f"سُجّلت درجات الحرارة التالية (بالدرجة المئوية): {_listed(values)}. ما مدى هذه السلسلة؟",
                f"${hi - lo}$",
                _three(f"${hi - lo}$",
                       [(f"${abs(values[-1] - values[0])}$", "first_last"), (f"${hi}$", "max_only"),
                        (f"${hi + lo}$" if lo < 0 else f"${hi - lo + 1}$", "sign_of_min" if lo < 0 else "count_values"),
                        (f"${dec(_middle(sorted(values)))}$", "median_instead")]),
                "المدى هو الفرق بين أكبر قيمة وأصغر قيمة في السلسلة.",
                [f"$\\max = {hi}, \\quad \\min = {lo}$", f"$e = {hi} - {f'({lo})' if lo < 0 else lo} = {hi - lo}$"],
                rank=2 if lo < 0 else 1)


def _median_method(k):
    if k % 2:
        right, wrongs = f"$x_{{{k // 2 + 1}}}$", [(f"$\\frac{{x_{{{k // 2}}} + x_{{{k // 2 + 1}}}}}{{2}}$", "even_rule_on_odd"),
                                                   (f"$\\frac{{x_{{1}} + x_{{{k}}}}}{{2}}$", "extremes_average")]
    else:
        right, wrongs = f"$\\frac{{x_{{{k // 2}}} + x_{{{k // 2 + 1}}}}}{{2}}$", [(f"$x_{{{k // 2}}}$", "one_middle_value"),
                                                                                (f"$\\frac{{x_{{1}} + x_{{{k}}}}}{{2}}$", "extremes_average")]
    return item(f"سلسلة من ${k}$ قيم مرتبة تصاعديًا: $x_{{1}} \\leq x_{{2}} \\leq \\dots \\leq x_{{{k}}}$. وسيطها هو:",
                right, wrongs,
                "عدد القيم فردي: قيمة واحدة في الوسط؛ زوجي: نصف مجموع القيمتين اللتين في الوسط.",
                [f"${k} = 2 \\times {k // 2} + {k % 2}$"], rank=2)


def _median_error(values):
    s = sorted(values)
    return item(f"لتعيين وسيط السلسلة {_listed(values)} أخذ تلميذ القيمة التي في الوسط كما هي مكتوبة فوجد ${dec(_middle(values))}$. ما الوسيط؟",
                f"${dec(_middle(s))}$",
                _three(f"${dec(_middle(s))}$", [(f"${dec(_middle(values))}$", "not_sorted"),
                                              (f"${dec(F(sum(values), len(values)))}$" if "frac" not in dec(F(sum(values), len(values))) else None, "mean_instead"),
                                              (f"${dec(F(s[0] + s[-1], 2))}$", "extremes_average")]),
                "نسي التلميذ ترتيب القيم قبل تعيين الوسيط.",
                [f"${'; '.join(str(v) for v in s)}$", f"$\\text{{Me}} = {dec(_middle(s))}$"], rank=3)


AS1_MEDIAN_RANGE = Skill(
    "as1_median_range", "الوسيط والمدى لسلسلة إحصائية",
    {"contexts": [{"level": "1AS", "stream": "science_core", "module": "AS1_DATA"},
                  {"level": "1AS", "stream": "letters_core", "module": "AS1_DATA"}]},
    "تعيين وسيط سلسلة إحصائية بعد ترتيب قيمها، وحساب مداها.",
    "n = 2k + 1 \\Rightarrow \\text{Me} = x_{k+1}, \\quad n = 2k \\Rightarrow \\text{Me} = \\frac{x_{k} + x_{k+1}}{2}",
    "8; 3; 11; 5; 9 \\Rightarrow 3; 5; 8; 9; 11 \\Rightarrow \\text{Me} = 8",
    "8; 3; 11; 5; 9 \\Rightarrow \\text{Me} = 11",
    {"not_sorted": "تعيين الوسيط دون ترتيب القيم",
     "one_middle_value": "أخذ قيمة واحدة من القيمتين اللتين في الوسط",
     "even_rule_on_odd": "تطبيق قاعدة العدد الزوجي من القيم على عدد فردي",
     "mean_instead": "الخلط بين الوسيط والمتوسط الحسابي",
     "extremes_average": "حساب نصف مجموع القيمتين الطرفيتين",
     "first_last": "طرح أول قيمة مكتوبة من آخرها بدل الأصغر من الأكبر",
     "max_only": "أخذ أكبر قيمة بدل الفرق",
     "sign_of_min": "إهمال إشارة القيمة الصغرى السالبة",
     "count_values": "عدّ القيم من الصغرى إلى الكبرى بدل طرحهما",
     "median_instead": "الخلط بين المدى والوسيط"},
    [("median_odd", "application", _median,
      [((8, 3, 11, 5, 9),), ((14, 6, 10, 17, 12),), ((7, 15, 4, 12, 9, 18, 6),), ((21, 13, 9, 16, 25),),
       ((5, 12, 18, 7, 3, 10, 22),), ((32, 18, 25, 12, 20),), ((9, 2, 14, 6, 11, 24, 4),), ((16, 8, 19, 11, 13),),
       ((12, 20, 7, 15, 3, 9, 18, 6, 11),)]),
     ("median_even", "application", _median,
      [((9, 4, 12, 7, 18, 10),), ((13, 6, 18, 10),), ((11, 3, 8, 16, 5, 20),), ((22, 9, 12, 17),),
       ((7, 14, 2, 19, 10, 5, 16, 12),), ((15, 8, 11, 19, 6, 13),), ((25, 14, 30, 18),), ((4, 13, 9, 16, 7, 12, 20, 2),),
       ((17, 10, 22, 13, 8, 19),)]),
     ("range", "application", _range,
      [((12, 18, 9, 21, 15),), ((-3, 5, 2, -1, 7),), ((24, 31, 19, 28, 26),), ((-5, -1, 3, 6, -2),),
       ((14, 9, 22, 17, 11),), ((-4, 2, 8, -7, 1),), ((30, 25, 36, 28, 33),), ((-2, 4, -6, 9, 3),)]),
     ("method", "method", _median_method, [(7,), (8,)]),
     ("error", "error_analysis", _median_error, [((8, 3, 11, 5, 9),), ((14, 6, 10, 17, 12, 3),)])])


# --- the linear function (4AM) ---------------------------------------------------------------------

def _line_through(x0, y0):
    """The graph of f(x) = ax through the given point (x0 ; y0), marked there; none off the plot."""
    a = F(y0, x0)
    if abs(x0) > 4 or abs(a) > 4:
        return None
    return {"type": "graph", "a": int(a) if a.denominator == 1 else float(a), "b": 0, "at": x0}


def _coefficient(x0, y0):
    a = F(y0, x0)
    return refigured(item(f"$f$ دالة خطية حيث $f({x0}) = {y0}$. ما معامل الدالة $f$؟",
                f"$a = {n(a)}$",
                _three(f"$a = {n(a)}$",
                       [(f"$a = {n(F(x0, y0))}$", "inverted_ratio"), (f"$a = {y0 - x0}$", "subtract_instead"),
                        (f"$a = {x0 * y0}$", "multiply_instead")]),
                "$f(x) = ax$، إذن $a = \\frac{f(x)}{x}$.",
                [f"$a \\times {x0 if x0 > 0 else f'({x0})'} = {y0}$", f"$a = \\frac{{{y0}}}{{{x0}}} = {n(a)}$"],
                rank=1 if a.denominator == 1 and a > 0 else 2), _line_through(x0, y0))


def _antecedent(a, y):
    a = F(a)
    x = F(y) / a
    fx = f"{n(a)}x" if a != -1 else "-x"
    return item(f"$f$ الدالة الخطية حيث $f(x) = {fx}$. ما العدد الذي صورته بالدالة $f$ هي ${n(y)}$؟",
                f"${n(x)}$",
                _three(f"${n(x)}$",
                       [(f"${n(a * y)}$", "image_instead"), (f"${n(F(y) - a)}$", "subtract_instead"),
                        (f"${n(a / y)}$", "inverted_ratio")]),
                "نبحث عن $x$ حيث $f(x) = " + n(y) + "$ أي نحل المعادلة.",
                [f"${fx} = {n(y)}$", f"$x = \\frac{{{n(y)}}}{{{n(a)}}} = {n(x)}$"],
                rank=1 if x.denominator == 1 and a > 0 else 2)


def _percent(p, up):
    k = F(100 + p, 100) if up else F(100 - p, 100)
    what = f"تزيد الأسعار بنسبة ${p}\\%$" if up else f"تخفّض الأسعار بنسبة ${p}\\%$"
    return item(f"في متجر {what}. ما الدالة الخطية $f$ التي ترفق بالسعر القديم $x$ السعر الجديد؟",
                f"$f(x) = {dec(k)}x$",
                [(f"$f(x) = {dec(F(p, 100))}x$", "rate_only"),
                 (f"$f(x) = {dec(F(100 - p, 100) if up else F(100 + p, 100))}x$", "direction_reversed"),
                 (f"$f(x) = x {'+' if up else '-'} {p}$", "percent_as_value")],
                f"السعر الجديد = السعر القديم {'+' if up else '-'} ${dec(F(p, 100))}$ من السعر القديم.",
                [f"$f(x) = x {'+' if up else '-'} {dec(F(p, 100))}x$", f"$f(x) = {dec(k)}x$"],
                rank=2 if not up else 3)


def _coefficient_method(x0, y0):
    return refigured(item(f"لحساب معامل الدالة الخطية $f$ علمًا أن $f({x0}) = {y0}$ نكتب:",
                f"$a = \\frac{{{y0}}}{{{x0}}}$",
                [(f"$a = \\frac{{{x0}}}{{{y0}}}$", "inverted_ratio"), (f"$a = {y0} - {paren(x0)}$", "subtract_instead")],
                "الصورة تساوي المعامل مضروبًا في العدد.",
                [f"$a = \\frac{{f({x0})}}{{{x0}}} = {n(F(y0, x0))}$"], rank=2), _line_through(x0, y0))


def _antecedent_error(x0, y0, y):
    a = F(y0, x0)
    # The figure marks the given point, not the number asked for.
    return refigured(item(f"$f$ دالة خطية حيث $f({x0}) = {y0}$. كتب تلميذ: العدد الذي صورته ${y}$ هو ${n(a * y)}$. ما الصواب؟",
                f"${n(F(y) / a)}$",
                [(f"${n(a * y)}$", "image_instead"), (f"${n(F(y) - a)}$", "subtract_instead")],
                "حسب التلميذ صورة العدد بدل العدد الذي له هذه الصورة.",
                [f"$a = \\frac{{{y0}}}{{{x0}}} = {n(a)}$", f"${n(a)}x = {y} \\iff x = {n(F(y) / a)}$"], rank=3),
                     _line_through(x0, y0))


P_LINEAR_FUNCTION = Skill(
    "p_linear_function", "الدالة الخطية: المعامل والصورة والعدد الأصلي",
    {**MIDDLE, "module": "B6"},
    "تعيين معامل دالة خطية من صورة عدد، وحساب عدد صورته معلومة، والتعبير عن نسبة مئوية بدالة خطية.",
    "f(x) = ax, \\quad a = \\frac{f(x)}{x}",
    "f(4) = 10 \\Rightarrow a = \\frac{10}{4} = \\frac{5}{2}",
    "f(4) = 10 \\Rightarrow a = \\frac{4}{10}",
    {"inverted_ratio": "قلب النسبة: قسمة العدد على صورته",
     "subtract_instead": "الطرح بدل القسمة",
     "multiply_instead": "الضرب بدل القسمة",
     "image_instead": "حساب الصورة بدل العدد الأصلي",
     "rate_only": "أخذ النسبة المئوية وحدها معاملًا",
     "direction_reversed": "الخلط بين الزيادة والتخفيض",
     "percent_as_value": "طرح النسبة المئوية أو إضافتها كأنها مبلغ"},
    [("coefficient", "application", _coefficient,
      [(3, 12), (4, 10), (5, -15), (2, 7), (6, 18), (-3, 12), (8, 6), (7, 21), (-4, -10), (5, 2)]),
     ("antecedent", "application", _antecedent,
      [(3, 12), (F(1, 2), 4), (-2, 9), (4, 6), (5, -20), (F(3, 2), 9), (-3, -12), (6, 9), (F(2, 5), 8)]),
     ("percent", "application", _percent,
      [(20, False), (15, True), (30, False), (10, True), (25, False), (5, True), (40, False), (12, True)]),
     ("method", "method", _coefficient_method, [(4, 10), (-5, 15)]),
     ("error", "error_analysis", _antecedent_error, [(2, 6, 12), (4, 10, 15)])],
    foundation_routes={"inverted_ratio": "p_proportion"})


# --- square roots (4AM) ----------------------------------------------------------------------------

def _rad(coef, m):
    """coef √m as TeX, with a fraction written as one bar over the radical."""
    coef = F(coef)
    sign = "-" if coef < 0 else ""
    top, bottom = abs(coef.numerator), coef.denominator
    head = "" if top == 1 else str(top)
    body = f"{head}\\sqrt{{{m}}}"
    return sign + (body if bottom == 1 else f"\\frac{{{body}}}{{{bottom}}}")


def _smallest_prime(k):
    p = 2
    while k % p:
        p += 1
    return p


def _simplify(k, m):
    root = k * k * m
    p = _smallest_prime(k)
    return item(f"اكتب $\\sqrt{{{root}}}$ على الشكل $a\\sqrt{{b}}$ حيث $b$ أصغر عدد طبيعي ممكن.",
                f"${_rad(k, m)}$",
                [(f"${_rad(p, root // (p * p))}$" if p != k else None, "partial_simplification"),
                 (f"${_rad(k * k, m)}$", "square_kept"),
                 (f"${_rad(m, k)}$" if isqrt(k) ** 2 != k and k != m else None, "factors_swapped")],
                f"نكتب ${root}$ جداء مربع تام أكبر ما يمكن في عدد: $\\sqrt{{a^{{2}} b}} = a\\sqrt{{b}}$.",
                [f"$\\sqrt{{{root}}} = \\sqrt{{{k * k} \\times {m}}} = \\sqrt{{{k * k}}} \\times \\sqrt{{{m}}} = {_rad(k, m)}$"],
                rank=1 if p == k else 2)


def _term(c, k, m, first):
    body = f"\\sqrt{{{k * k * m}}}"
    head = {1: "", -1: "-"}.get(c, str(c)) if first else {1: " + ", -1: " - "}.get(c, f" + {c}" if c > 0 else f" - {-c}")
    return head + body


def _radical_sum(c1, k1, c2, k2, m):
    r = c1 * k1 + c2 * k2
    text = _term(c1, k1, m, True) + _term(c2, k2, m, False)
    n1, n2 = k1 * k1 * m, k2 * k2 * m
    under = c1 * n1 + c2 * n2 if abs(c1) == 1 and abs(c2) == 1 else None
    return item(f"بسّط العبارة: $A = {text}$",
                f"$A = {_rad(r, m)}$",
                [(f"$A = \\sqrt{{{under}}}$" if under and under > 0 and isqrt(under) ** 2 != under else None, "sum_under_root"),
                 (f"$A = {_rad(c1 * k1 * k1 + c2 * k2 * k2, m)}$" if c1 * k1 * k1 + c2 * k2 * k2 not in (0, r) else None, "square_kept"),
                 (f"$A = {_rad(k1 + k2, m)}$" if abs(c1) != 1 or c2 != 1 else None, "coefficient_dropped")],
                "نبسّط كل جذر أولًا ثم نجمع الحدود التي لها الجذر نفسه.",
                [f"$A = {_rad(c1 * k1, m)} {'+' if c2 * k2 > 0 else '-'} {_rad(abs(c2 * k2), m)}$", f"$A = {_rad(r, m)}$"],
                rank=2 if c1 == 1 and c2 == 1 else 3)


def _rationalise(a, b):
    right = F(a, b)
    return item(f"اكتب العدد $\\frac{{{a}}}{{\\sqrt{{{b}}}}}$ على شكل نسبة مقامها عدد ناطق.",
                f"${_rad(right, b)}$",
                [(f"${_rad(a, b)}$", "numerator_only"), (f"${n(right)}$", "root_dropped"),
                 (f"${_rad(F(a, b * b), b)}$", "denominator_squared")],
                "نضرب البسط والمقام في $\\sqrt{" + str(b) + "}$ لأن $\\sqrt{" + str(b) + "} \\times \\sqrt{" + str(b) + "} = " + str(b) + "$.",
                [f"$\\frac{{{a}}}{{\\sqrt{{{b}}}}} = \\frac{{{a}\\sqrt{{{b}}}}}{{\\sqrt{{{b}}} \\times \\sqrt{{{b}}}}} = \\frac{{{a}\\sqrt{{{b}}}}}{{{b}}} = {_rad(right, b)}$"],
                rank=2 if right.denominator == 1 else 3)


def _root_method(k, m):
    root = k * k * m
    p = _smallest_prime(k)
    return item(f"لتبسيط $\\sqrt{{{root}}}$ في خطوة واحدة نكتب:",
                f"$\\sqrt{{{root}}} = \\sqrt{{{k * k} \\times {m}}}$",
                [(f"$\\sqrt{{{root}}} = \\sqrt{{{p * p} \\times {root // (p * p)}}}$", "partial_simplification"),
                 (f"$\\sqrt{{{root}}} = \\sqrt{{{root - m}}} + \\sqrt{{{m}}}$", "sum_under_root")],
                "نبحث عن أكبر مربع تام يقسم العدد.",
                [f"$\\sqrt{{{root}}} = {_rad(k, m)}$"], rank=2)


def _root_error(p, q, r):
    return item(f"كتب تلميذ: $\\sqrt{{{p * p}}} + \\sqrt{{{q * q}}} = \\sqrt{{{p * p + q * q}}} = {r}$. ما الصواب؟",
                f"$\\sqrt{{{p * p}}} + \\sqrt{{{q * q}}} = {p + q}$",
                [(f"$\\sqrt{{{p * p}}} + \\sqrt{{{q * q}}} = {r}$", "sum_under_root"),
                 (f"$\\sqrt{{{p * p}}} + \\sqrt{{{q * q}}} = {p * p + q * q}$", "root_dropped")],
                "جذر مجموع لا يساوي مجموع الجذرين.",
                [f"$\\sqrt{{{p * p}}} + \\sqrt{{{q * q}}} = {p} + {q} = {p + q}$", f"${p + q} \\neq {r}$"], rank=3)


P_SQUARE_ROOT = Skill(
    "p_square_root", "تبسيط الجذور التربيعية",
    {**MIDDLE, "module": "B2"},
    "كتابة جذر على الشكل $a\\sqrt{b}$، وجمع جذور متشابهة، وجعل مقام كسر عددًا ناطقًا.",
    "\\sqrt{a^{2} b} = a\\sqrt{b}, \\quad \\frac{a}{\\sqrt{b}} = \\frac{a\\sqrt{b}}{b}",
    "\\sqrt{12} + \\sqrt{27} = 2\\sqrt{3} + 3\\sqrt{3} = 5\\sqrt{3}",
    "\\sqrt{12} + \\sqrt{27} = \\sqrt{39}",
    {"partial_simplification": "تبسيط غير تام: مربع تام ليس الأكبر",
     "square_kept": "إبقاء المربع خارج الجذر بدل جذره",
     "factors_swapped": "تبديل العدد الذي خارج الجذر والعدد الذي تحته",
     "sum_under_root": "كتابة مجموع جذرين جذرًا للمجموع",
     "coefficient_dropped": "إهمال المعامل الذي أمام الجذر",
     "numerator_only": "الضرب في الجذر في البسط وحده",
     "root_dropped": "حذف علامة الجذر",
     "denominator_squared": "حساب جداء الجذر في نفسه مربعًا للعدد"},
    [("simplify", "application", _simplify,
      [(2, 3), (3, 2), (2, 5), (4, 2), (3, 5), (5, 2), (6, 2), (4, 3), (3, 7), (5, 3)]),
     ("sum", "application", _radical_sum,
      [(1, 2, 1, 3, 3), (1, 3, 1, 5, 2), (2, 2, 1, 3, 2), (1, 4, -1, 1, 3), (3, 2, -1, 5, 2), (1, 5, 1, 2, 3),
       (2, 3, -1, 2, 5), (1, 3, 1, 4, 2)]),
     ("rationalise", "application", _rationalise,
      [(6, 3), (10, 5), (2, 3), (4, 2), (14, 7), (5, 2), (15, 5), (3, 7), (12, 6)]),
     ("method", "method", _root_method, [(6, 2), (4, 3)]),
     ("error", "error_analysis", _root_error, [(3, 4, 5), (6, 8, 10)])],
    foundation_routes={"square_kept": "p_powers"})


# --- vectors and translation in a frame (4AM) -----------------------------------------------------

def _vector(xa, ya, xb, yb):
    right = pair(xb - xa, yb - ya)
    slip = pair(xb - abs(xa), yb - abs(ya)) if xa < 0 or ya < 0 else None
    return item(f"في معلم: $A{pair(xa, ya)}$ و $B{pair(xb, yb)}$. ما إحداثيا الشعاع $\\overrightarrow{{AB}}$؟",
                f"$\\overrightarrow{{AB}}{right}$",
                _three(f"$\\overrightarrow{{AB}}{right}$",
                       [(f"$\\overrightarrow{{AB}}{pair(xa - xb, ya - yb)}$", "order_reversed"),
                        (f"$\\overrightarrow{{AB}}{slip}$" if slip else None, "sign_error"),
                        (f"$\\overrightarrow{{AB}}{pair(xb + xa, yb + ya)}$", "added_coordinates")]),
                "إحداثيا $\\overrightarrow{AB}$ هما $(x_B - x_A\\,;\\,y_B - y_A)$.",
                [f"$x_B - x_A = {xb} - {paren(xa)} = {xb - xa}$", f"$y_B - y_A = {yb} - {paren(ya)} = {yb - ya}$"],
                rank=1 if xa >= 0 and ya >= 0 else 2)


def _midpoint(xa, ya, xb, yb):
    right = pair(F(xa + xb, 2), F(ya + yb, 2))
    return item(f"في معلم: $A{pair(xa, ya)}$ و $B{pair(xb, yb)}$. ما إحداثيا النقطة $M$ منتصف $[AB]$؟",
                f"$M{right}$",
                _three(f"$M{right}$",
                       [(f"$M{pair(xa + xb, ya + yb)}$", "not_halved"),
                        (f"$M{pair(F(xb - xa, 2), F(yb - ya, 2))}$", "half_difference"),
                        (f"$M{pair(F(xa + ya, 2), F(xb + yb, 2))}$", "mixed_coordinates")]),
                "فاصلة المنتصف نصف مجموع الفاصلتين، وترتيبه نصف مجموع الترتيبين.",
                [f"$x_M = \\frac{{{xa} + {paren(xb)}}}{{2}} = {n(F(xa + xb, 2))}$",
                 f"$y_M = \\frac{{{ya} + {paren(yb)}}}{{2}} = {n(F(ya + yb, 2))}$"],
                rank=1 if (xa + xb) % 2 == 0 and (ya + yb) % 2 == 0 else 2)


def _translation(x, y, a, b):
    right = pair(x + a, y + b)
    return item(f"في معلم: $M{pair(x, y)}$ و $\\vec{{u}}{pair(a, b)}$. ما إحداثيا النقطة $M'$ صورة $M$ بالانسحاب الذي شعاعه $\\vec{{u}}$؟",
                f"$M'{right}$",
                _three(f"$M'{right}$",
                       [(f"$M'{pair(x - a, y - b)}$", "translation_subtracted"),
                        (f"$M'{pair(a, b)}$", "vector_as_image"),
                        (f"$M'{pair(x + b, y + a)}$", "mixed_coordinates")]),
                "$\\overrightarrow{MM'} = \\vec{u}$، إذن $x_{M'} = x_M + a$ و $y_{M'} = y_M + b$.",
                [f"$x_{{M'}} = {x} + {paren(a)} = {x + a}$", f"$y_{{M'}} = {y} + {paren(b)} = {y + b}$"],
                rank=2 if min(x, y, a, b) < 0 else 1)


def _midpoint_error(xa, ya, xb, yb):
    return item(f"$A{pair(xa, ya)}$ و $B{pair(xb, yb)}$. كتب تلميذ أن منتصف $[AB]$ هو $M{pair(xa + xb, ya + yb)}$. ما الصواب؟",
                f"$M{pair(F(xa + xb, 2), F(ya + yb, 2))}$",
                [(f"$M{pair(xa + xb, ya + yb)}$", "not_halved"),
                 (f"$M{pair(F(xb - xa, 2), F(yb - ya, 2))}$", "half_difference")],
                "جمع التلميذ الإحداثيات ونسي القسمة على 2.",
                [f"$M\\left(\\frac{{{xa} + {paren(xb)}}}{{2}}\\,;\\,\\frac{{{ya} + {paren(yb)}}}{{2}}\\right)$"], rank=3)


P_VECTORS = Skill(
    "p_vectors", "الأشعة والانسحاب في معلم",
    {**MIDDLE, "module": "B11"},
    "حساب إحداثيي شعاع وإحداثيي منتصف قطعة، وإحداثيي صورة نقطة بانسحاب.",
    "\\overrightarrow{AB}(x_B - x_A\\,;\\,y_B - y_A), \\quad M\\left(\\frac{x_A + x_B}{2}\\,;\\,\\frac{y_A + y_B}{2}\\right)",
    "A(1\\,;\\,2),\\ B(5\\,;\\,-4) \\Rightarrow \\overrightarrow{AB}(4\\,;\\,-6),\\ M(3\\,;\\,-1)",
    "A(1\\,;\\,2),\\ B(5\\,;\\,-4) \\Rightarrow \\overrightarrow{AB}(-4\\,;\\,6)",
    {"order_reversed": "طرح إحداثيي النهاية من إحداثيي البداية",
     "sign_error": "خطأ في الإشارة عند طرح عدد سالب",
     "added_coordinates": "جمع الإحداثيات بدل طرحها",
     "not_halved": "نسيان القسمة على 2",
     "half_difference": "حساب نصف الفرق بدل نصف المجموع",
     "mixed_coordinates": "الخلط بين الفاصلة والترتيب",
     "translation_subtracted": "طرح إحداثيي شعاع الانسحاب بدل جمعهما",
     "vector_as_image": "أخذ إحداثيي شعاع الانسحاب إحداثيين للصورة"},
    [("vector", "application", _vector,
      [(1, 2, 4, 6), (2, -3, 5, 1), (-1, 4, 3, 2), (0, 1, 6, 5), (3, 5, 1, 2), (-2, -1, 4, 3), (4, 0, 7, 2),
       (5, -2, 1, 3), (-3, 2, 2, -1)]),
     ("midpoint", "application", _midpoint,
      [(2, 4, 6, 8), (1, -3, 5, 1), (-2, 5, 4, 1), (3, 0, 7, 5), (-4, 2, 2, -6), (0, 3, 6, 7), (1, 1, 4, 6),
       (-3, -2, 5, 4), (6, -1, 2, 3)]),
     ("translation", "application", _translation,
      [(2, 3, 4, 1), (1, -2, 3, 5), (-3, 4, 2, -1), (5, 1, -2, 3), (0, 2, 3, 4), (4, -3, -1, 2), (-2, -1, 5, 3),
       (3, 6, 2, -4)]),
     ("method", "method", _vector_method, [(2, -1, 5, 3), (-3, 4, 1, 1)]),
     ("error", "error_analysis", _midpoint_error, [(2, 3, 6, 7), (-1, 4, 5, 2)])],
    foundation_routes={"sign_error": "p_signs"})


# --- inscribed angles and regular polygons (4AM) ----------------------------------------------------

def _deg(v):
    return f"{dec(v)}^{{\\circ}}"


CIRCLE = "في دائرة مركزها $O$، النقط $A$ و $B$ و $C$ منها، والزاويتان $\\widehat{AOB}$ و $\\widehat{ACB}$ تحصران القوس $AB$ نفسه."


def _inscribed(central):
    right = F(central, 2)
    return item(f"{CIRCLE} إذا كان $\\widehat{{AOB}} = {_deg(central)}$ فما قيس $\\widehat{{ACB}}$؟",
                f"$\\widehat{{ACB}} = {_deg(right)}$",
                [(f"$\\widehat{{ACB}} = {_deg(central)}$", "equal_to_central"),
                 (f"$\\widehat{{ACB}} = {_deg(2 * central)}$" if 2 * central < 180 else None, "doubled"),
                 (f"$\\widehat{{ACB}} = {_deg(180 - central)}$" if central < 180 else None, "supplement_taken")],
                "الزاوية المحيطية تساوي نصف الزاوية المركزية التي تحصر معها القوس نفسه.",
                [f"$\\widehat{{ACB}} = \\frac{{1}}{{2}} \\times {_deg(central)} = {_deg(right)}$"],
                rank=1 if central <= 120 else 2)


def _central(inscribed):
    right = 2 * inscribed
    return item(f"{CIRCLE} إذا كان $\\widehat{{ACB}} = {_deg(inscribed)}$ فما قيس $\\widehat{{AOB}}$؟",
                f"$\\widehat{{AOB}} = {_deg(right)}$",
                [(f"$\\widehat{{AOB}} = {_deg(inscribed)}$", "equal_to_central"),
                 (f"$\\widehat{{AOB}} = {_deg(F(inscribed, 2))}$", "halved"),
                 (f"$\\widehat{{AOB}} = {_deg(180 - inscribed)}$", "supplement_taken")],
                "الزاوية المركزية ضعف الزاوية المحيطية التي تحصر معها القوس نفسه.",
                [f"$\\widehat{{AOB}} = 2 \\times {_deg(inscribed)} = {_deg(right)}$"],
                rank=2 if inscribed % 2 else 1)


def _polygon(sides):
    right = F(360, sides)
    return item(f"ما قيس الزاوية المركزية لمضلع منتظم له ${sides}$ أضلاع؟" if sides <= 10 else
                f"ما قيس الزاوية المركزية لمضلع منتظم له ${sides}$ ضلعًا؟",
                f"${_deg(right)}$",
                [(f"${_deg(F(180, sides))}$", "half_turn"), (f"${_deg(F((sides - 2) * 180, sides))}$", "interior_instead"),
                 (f"${_deg(F(360, sides - 1))}$" if 360 % (sides - 1) == 0 else None, "sides_off_by_one")],
                "الزوايا المركزية لمضلع منتظم متقايسة ومجموعها دورة كاملة $360^{\\circ}$.",
                [f"$\\frac{{360^{{\\circ}}}}{{{sides}}} = {_deg(right)}$"], rank=1 if sides <= 8 else 2)


def _inscribed_method(kind):
    if kind == "arc":
        return item("الزاوية المحيطية $\\widehat{ACB}$ والزاوية المركزية $\\widehat{AOB}$ تحصران القوس نفسه. إذن:",
                    "$\\widehat{ACB} = \\frac{1}{2}\\widehat{AOB}$",
                    [("$\\widehat{ACB} = \\widehat{AOB}$", "equal_to_central"), ("$\\widehat{ACB} = 2\\widehat{AOB}$", "doubled")],
                    "الزاوية المركزية هي الأكبر: رأسها المركز.",
                    ["$\\widehat{AOB} = 2\\widehat{ACB}$"], rank=2)
    return item("الزاوية المركزية لمضلع منتظم له $n$ ضلعًا تساوي:",
                "$\\frac{360^{\\circ}}{n}$",
                [("$\\frac{180^{\\circ}}{n}$", "half_turn"), ("$\\frac{(n - 2) \\times 180^{\\circ}}{n}$", "interior_instead")],
                "للمضلع المنتظم $n$ زاوية مركزية متقايسة تملأ الدورة.",
                ["$n \\times \\frac{360^{\\circ}}{n} = 360^{\\circ}$"], rank=2)


def _inscribed_error(central):
    return item(f"{CIRCLE} $\\widehat{{AOB}} = {_deg(central)}$. كتب تلميذ: $\\widehat{{ACB}} = {_deg(central)}$. ما الصواب؟",
                f"$\\widehat{{ACB}} = {_deg(F(central, 2))}$",
                [(f"$\\widehat{{ACB}} = {_deg(central)}$", "equal_to_central"), (f"$\\widehat{{ACB}} = {_deg(2 * central)}$", "doubled")],
                "ساوى التلميذ بين الزاوية المحيطية والزاوية المركزية.",
                [f"$\\widehat{{ACB}} = \\frac{{{_deg(central)}}}{{2}} = {_deg(F(central, 2))}$"], rank=3)


P_INSCRIBED_ANGLE = Skill(
    "p_inscribed_angle", "الزاوية المحيطية والزاوية المركزية والمضلعات المنتظمة",
    {**MIDDLE, "module": "B13"},
    "استعمال العلاقة بين زاوية محيطية وزاوية مركزية تحصران القوس نفسه، وحساب الزاوية المركزية لمضلع منتظم.",
    "\\widehat{ACB} = \\frac{1}{2}\\widehat{AOB}, \\quad \\frac{360^{\\circ}}{n}",
    "\\widehat{AOB} = 100^{\\circ} \\Rightarrow \\widehat{ACB} = 50^{\\circ}",
    "\\widehat{AOB} = 100^{\\circ} \\Rightarrow \\widehat{ACB} = 100^{\\circ}",
    {"equal_to_central": "المساواة بين الزاوية المحيطية والزاوية المركزية",
     "doubled": "مضاعفة الزاوية المركزية بدل تنصيفها",
     "halved": "تنصيف الزاوية المحيطية بدل مضاعفتها",
     "supplement_taken": "أخذ مكمّل الزاوية",
     "half_turn": "قسمة نصف الدورة بدل الدورة الكاملة",
     "interior_instead": "الخلط بين الزاوية المركزية وزاوية المضلع",
     "sides_off_by_one": "القسمة على عدد خاطئ من الأضلاع"},
    [("inscribed", "application", _inscribed, [(100,), (70,), (140,), (50,), (160,), (84,), (130,), (66,), (110,)]),
     ("central", "application", _central, [(35,), (40,), (55,), (28,), (65,), (72,), (45,), (38,), (75,)]),
     ("polygon", "application", _polygon, [(5,), (6,), (8,), (9,), (10,), (12,), (15,), (18,)]),
     ("method", "method", _inscribed_method, [("arc",), ("polygon",)]),
     ("error", "error_analysis", _inscribed_error, [(80,), (124,)])])


# --- the sphere and the ball (4AM) -----------------------------------------------------------------

def _pi(coef, unit):
    coef = F(coef)
    head = "" if coef == 1 else n(coef)
    return f"{head}\\pi\\ \\text{{cm}}^{{{unit}}}"


def _given(r, diameter):
    return f"قطرها ${2 * r}\\ \\text{{cm}}$" if diameter else f"نصف قطرها ${r}\\ \\text{{cm}}$"


def _sphere_area(r, diameter):
    right = 4 * r * r
    return item(f"كرة {_given(r, diameter)}. ما مساحتها؟",
                f"$S = {_pi(right, 2)}$",
                _three(f"$S = {_pi(right, 2)}$",
                       [(f"$S = {_pi(16 * r * r, 2)}$" if diameter else None, "diameter_as_radius"),
                        (f"$S = {_pi(r * r, 2)}$", "disc_area"),
                        (f"$S = {_pi(4 * r, 2)}$", "radius_not_squared"),
                        (f"$S = {_pi(F(4, 3) * r ** 3, 2)}$", "volume_formula")]),
                "مساحة الكرة $S = 4\\pi r^{2}$" + ("، ونصف القطر نصف القطر المعطى." if diameter else "."),
                ([f"$r = \\frac{{{2 * r}}}{{2}} = {r}$"] if diameter else []) +
                [f"$S = 4\\pi \\times {r}^{{2}} = {_pi(right, 2)}$"], rank=2 if diameter else 1)


def _ball_volume(r, diameter):
    right = F(4, 3) * r ** 3
    return item(f"جلّة {_given(r, diameter)}. ما حجمها؟",
                f"$V = {_pi(right, 3)}$",
                _three(f"$V = {_pi(right, 3)}$",
                       [(f"$V = {_pi(F(4, 3) * (2 * r) ** 3, 3)}$" if diameter else None, "diameter_as_radius"),
                        (f"$V = {_pi(4 * r * r, 3)}$", "area_formula"),
                        (f"$V = {_pi(F(4, 3) * r * r, 3)}$", "radius_not_cubed"),
                        (f"$V = {_pi(4 * r ** 3, 3)}$", "third_forgotten")]),
                "حجم الجلّة $V = \\frac{4}{3}\\pi r^{3}$.",
                ([f"$r = \\frac{{{2 * r}}}{{2}} = {r}$"] if diameter else []) +
                [f"$V = \\frac{{4}}{{3}}\\pi \\times {r}^{{3}} = \\frac{{4 \\times {r ** 3}}}{{3}}\\pi = {_pi(right, 3)}$"],
                rank=2 if diameter or right.denominator != 1 else 1)


def _root_cm(value):
    r = isqrt(value)
    return f"{r}\\ \\text{{cm}}" if r * r == value else f"\\sqrt{{{value}}}\\ \\text{{cm}}"


def _section(R, d):
    right = _root_cm(R * R - d * d)
    return item(f"كرة مركزها $O$ ونصف قطرها ${R}\\ \\text{{cm}}$ يقطعها مستوٍ يبعد عن $O$ بـ ${d}\\ \\text{{cm}}$. "
                "ما نصف قطر دائرة المقطع؟",
                f"$r = {right}$",
                [(f"$r = {R - d}\\ \\text{{cm}}$", "subtract_lengths"),
                 (f"$r = {_root_cm(R * R + d * d)}$", "added_squares"),
                 (f"$r = {R * R - d * d}\\ \\text{{cm}}$", "root_forgotten")],
                "المقطع دائرة مركزها المسقط العمودي $H$ لـ $O$، والمثلث $OHM$ قائم في $H$.",
                [f"$r^{{2}} = {R}^{{2}} - {d}^{{2}} = {R * R} - {d * d} = {R * R - d * d}$", f"$r = {right}$"],
                rank=2 if d * 2 < R else 3)


def _sphere_method(kind):
    if kind == "area":
        return item("مساحة كرة نصف قطرها $r$ هي:",
                    "$4\\pi r^{2}$",
                    [("$\\pi r^{2}$", "disc_area"), ("$\\frac{4}{3}\\pi r^{3}$", "volume_formula")],
                    "مساحة الكرة أربعة أضعاف مساحة قرص له نصف القطر نفسه.",
                    ["$S = 4 \\times \\pi r^{2}$"], rank=2)
    return item("حجم جلّة نصف قطرها $r$ هو:",
                "$\\frac{4}{3}\\pi r^{3}$",
                [("$4\\pi r^{2}$", "area_formula"), ("$\\frac{4}{3}\\pi r^{2}$", "radius_not_cubed")],
                "الحجم يُقاس بوحدة مكعبة، فيظهر فيه $r^{3}$.",
                ["$V = \\frac{4}{3}\\pi r^{3}$"], rank=2)


def _sphere_error(r):
    return item(f"كرة قطرها ${2 * r}\\ \\text{{cm}}$. كتب تلميذ: $S = 4\\pi \\times {2 * r}^{{2}} = {_pi(16 * r * r, 2)}$. ما الصواب؟",
                f"$S = {_pi(4 * r * r, 2)}$",
                [(f"$S = {_pi(16 * r * r, 2)}$", "diameter_as_radius"), (f"$S = {_pi(r * r, 2)}$", "disc_area")],
                "عوّض التلميذ القطر مكان نصف القطر.",
                [f"$r = {r}$", f"$S = 4\\pi \\times {r}^{{2}} = {_pi(4 * r * r, 2)}$"], rank=3)


P_SPHERE = Skill(
    "p_sphere", "الكرة والجلّة: المساحة والحجم والمقطع المستوي",
    {**MIDDLE, "module": "B14"},
    "حساب مساحة كرة وحجم جلّة، ونصف قطر مقطع كرة بمستوٍ.",
    "S = 4\\pi r^{2}, \\quad V = \\frac{4}{3}\\pi r^{3}",
    "r = 6 \\Rightarrow V = \\frac{4}{3}\\pi \\times 216 = 288\\pi",
    "r = 6 \\Rightarrow V = 4\\pi \\times 36 = 144\\pi",
    {"diameter_as_radius": "أخذ القطر مكان نصف القطر",
     "disc_area": "الخلط بين مساحة الكرة ومساحة القرص",
     "radius_not_squared": "نسيان تربيع نصف القطر",
     "volume_formula": "استعمال دستور الحجم لحساب المساحة",
     "area_formula": "استعمال دستور المساحة لحساب الحجم",
     "radius_not_cubed": "رفع نصف القطر إلى القوة 2 بدل 3",
     "third_forgotten": "نسيان القسمة على 3",
     "subtract_lengths": "طرح الطولين بدل استعمال خاصية فيثاغورس",
     "added_squares": "جمع المربعين بدل طرحهما",
     "root_forgotten": "نسيان الجذر التربيعي"},
    [("area", "application", _sphere_area,
      [(3, False), (5, True), (2, False), (6, True), (7, False), (4, True), (10, False), (9, True), (8, False)]),
     ("volume", "application", _ball_volume,
      [(3, False), (6, True), (2, False), (9, False), (3, True), (5, False), (12, False), (4, True), (6, False)]),
     ("section", "application", _section,
      [(5, 3), (10, 6), (13, 5), (5, 4), (10, 8), (17, 8), (13, 12), (25, 7)]),
     ("method", "method", _sphere_method, [("area",), ("volume",)]),
     ("error", "error_analysis", _sphere_error, [(5,), (3,)])],
    foundation_routes={"radius_not_squared": "p_powers"})

SKILLS = [AS1_MEDIAN_RANGE, P_LINEAR_FUNCTION, P_SQUARE_ROOT, P_VECTORS, P_INSCRIBED_ANGLE, P_SPHERE]

MODULES = {
    "B2": {"title": "الجذور التربيعية",
           "checklist": ["أكتب جذرًا على الشكل $a\\sqrt{b}$", "أجمع جذورًا متشابهة بعد تبسيطها",
                         "أجعل مقام كسر عددًا ناطقًا"]},
    "B11": {"title": "الأشعة والانسحاب",
            "checklist": ["أحسب إحداثيي شعاع معرّف بنقطتين", "أحسب إحداثيي منتصف قطعة",
                          "أعيّن صورة نقطة بانسحاب"]},
    "B13": {"title": "الدوران والزوايا المحيطية والمضلعات المنتظمة",
            "checklist": ["أربط زاوية محيطية بالزاوية المركزية التي تحصر معها القوس نفسه",
                          "أحسب الزاوية المركزية لمضلع منتظم"]},
    "B14": {"title": "الكرة والجلّة",
            "checklist": ["أحسب مساحة كرة وحجم جلّة", "أحسب نصف قطر مقطع كرة بمستوٍ"]},
    "B6": {"title": "الدالة الخطية",
           "checklist": ["أعيّن معامل دالة خطية من صورة عدد", "أحسب عددًا صورته معلومة",
                         "أعبّر عن نسبة مئوية بدالة خطية"]},
    "AS1_DATA": {"title": "الإحصاء",
                 "checklist": ["أرتّب قيم سلسلة قبل تعيين وسيطها", "أعيّن الوسيط لعدد فردي أو زوجي من القيم",
                               "أحسب مدى سلسلة"]},
}
