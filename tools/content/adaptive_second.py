"""2AS sequence skills beside the arithmetic general term: geometric terms and the two sums, on the
builders of the final year's sequence items with the second year's numbers."""
from fractions import Fraction as F

from adaptive_lib import Skill, item, poly, roots as _roots
import adaptive_final as final

SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]
AS2_SEQ = {"contexts": [{"level": "2AS", "stream": s, "module": "AS2_SEQ"} for s in SCIENCE]}


def _labels(*names):
    table = {**final.SEQ_ARITHMETIC.misconceptions, **final.SEQ_GEOMETRIC.misconceptions}
    return {k: table[k] for k in names}


AS2_SEQ_GEOMETRIC = Skill(
    "p_2as_as2_seq_seq_geometric", "الحد العام لمتتالية هندسية",
    AS2_SEQ,
    "حساب حد من متتالية هندسية بدلالة حدها الأول وأساسها، وتعيين الأساس من حدين.",
    "u_{n} = u_{0} \\times q^{n}",
    "u_{0} = 3,\\ q = 2 \\Rightarrow u_{3} = 3 \\times 2^{3} = 24",
    "u_{0} = 3,\\ q = 2 \\Rightarrow u_{3} = 6^{3}",
    _labels("index_shift", "arithmetic_confusion", "power_whole_product", "steps_forgotten", "inverted_quotient"),
    [("general", "application", final._geo_general,
      [(2, 3, 3), (4, 2, 3), (1, 5, 3), (3, 3, 3), (5, 2, 4), (2, -3, 3), (6, 3, 2), (1, 2, 6), (-2, 3, 3)]),
     ("ratio", "application", final._geo_ratio,
      [(2, 3, 0, 2), (4, 2, 1, 3), (1, 4, 0, 2), (3, 3, 2, 4), (5, 2, 0, 2), (2, 2, 3, 5), (6, 2, 1, 3), (1, 5, 1, 3)]),
     ("general_more", "application", final._geo_general,
      [(3, 4, 2), (7, 3, 2), (2, 5, 2), (10, 2, 3), (4, -2, 3), (5, 3, 2), (8, 2, 2), (-1, 4, 3), (3, 5, 2)]),
     ("method", "method", final._geo_method, [(3, 4), (7, 2)]),
     ("error", "error_analysis", final._geo_error, [(4, 3, 2), (5, 2, 3)])])


AS2_SEQ_SUM_ARITHMETIC = Skill(
    "p_2as_as2_seq_seq_sum_arithmetic", "مجموع حدود متتابعة لمتتالية حسابية",
    AS2_SEQ,
    "حساب مجموع حدود متتابعة لمتتالية حسابية: عدد الحدود × (الحد الأول + الحد الأخير) ÷ 2.",
    "u_0 + u_1 + \\dots + u_n = \\frac{(n + 1)(u_0 + u_n)}{2}",
    "u_0 = 1,\\ r = 2 \\Rightarrow u_0 + \\dots + u_{9} = \\frac{10(1 + 19)}{2} = 100",
    "u_0 + \\dots + u_{9} = \\frac{9(1 + 19)}{2} = 90",
    _labels("count_off_by_one", "half_forgotten", "last_term_times_count", "index_shift", "add_instead",
            "geometric_confusion"),
    [("sum", "application", final._arith_sum,
      [(3, 2, 9), (1, 3, 10), (5, 4, 7), (2, 5, 8), (10, -1, 9), (0, 4, 11), (6, 3, 5), (-2, 3, 10), (4, 6, 6)]),
     ("sum_more", "application", final._arith_sum,
      [(1, 1, 19), (2, 2, 14), (7, 3, 8), (3, -2, 11), (8, 5, 4), (5, 5, 9), (-4, 2, 12), (9, 1, 13), (12, 4, 5)]),
     ("general", "application", final._arith_general,
      [(3, 2, 9), (1, 3, 10), (5, 4, 7), (2, 5, 8), (10, -1, 9), (6, 3, 5), (-2, 3, 10), (4, 6, 6)]),
     ("method", "method", final._arith_method, [(2, 5), (7, -3)]),
     ("error", "error_analysis", final._arith_error, [(2, 3, 7), (5, 2, 9)])])

SKILLS = [AS2_SEQ_GEOMETRIC, AS2_SEQ_SUM_ARITHMETIC]


# --- second-degree equations solved by square roots and factorising ----------------------------

def _square_equals(k, sign):
    value = sign * k * k
    if sign > 0:
        return item(f"حلّ في $\\mathbb{{R}}$ المعادلة: $x^{{2}} = {value}$",
                    f"${_roots([-k, k])}$",
                    [(f"${_roots([k])}$", "negative_root_forgotten"), (f"${_roots([F(value, 2)])}$", "halved"),
                     ("$S = \\varnothing$", "negative_square")],
                    "للعدد الموجب جذران تربيعيان متعاكسان.",
                    [f"$x^{{2}} = {value} \\iff x = \\sqrt{{{value}}} \\ \\vee\\ x = -\\sqrt{{{value}}}$", f"${_roots([-k, k])}$"],
                    rank=1)
    return item(f"حلّ في $\\mathbb{{R}}$ المعادلة: $x^{{2}} = {value}$",
                "$S = \\varnothing$",
                [(f"${_roots([-k, k])}$", "negative_square"), (f"${_roots([-k])}$", "negative_root_forgotten")],
                "مربع عدد حقيقي موجب دائمًا.",
                [f"$x^{{2}} \\geq 0 > {value}$", "$S = \\varnothing$"], rank=2)


def _shifted_square(a, k):
    return item(f"حلّ في $\\mathbb{{R}}$ المعادلة: $({poly([1, -a])})^{{2}} = {k * k}$",
                f"${_roots([a - k, a + k])}$",
                [(f"${_roots([a + k])}$", "negative_root_forgotten"), (f"${_roots([-a - k, -a + k])}$", "root_sign"),
                 (f"${_roots([a - k * k, a + k * k])}$", "root_not_taken")],
                "خذ الجذرين: العبارة داخل القوسين تساوي $k$ أو $-k$.",
                [f"${poly([1, -a])} = {k} \\ \\vee\\ {poly([1, -a])} = -{k}$", f"${_roots([a - k, a + k])}$"], rank=2)


def _factor_out(b):
    return item(f"حلّ في $\\mathbb{{R}}$ المعادلة: ${poly([1, -b, 0])} = 0$",
                f"${_roots([0, b])}$",
                [(f"${_roots([b])}$", "divided_by_x"), (f"${_roots([0, -b])}$", "root_sign"),
                 (f"${_roots([-b, b])}$" if b > 0 else None, "square_root_instead")],
                "أخرج x عاملًا مشتركًا ثم طبّق قاعدة الجداء المعدوم.",
                [f"$x({poly([1, -b])}) = 0$", f"${_roots([0, b])}$"], rank=2)


def _quadratic_method(a, k):
    return item(f"لحل $({poly([1, -a])})^{{2}} = {k * k}$ نكتب:",
                f"${poly([1, -a])} = {k} \\ \\vee\\ {poly([1, -a])} = -{k}$",
                [(f"${poly([1, -a])} = {k}$", "negative_root_forgotten"),
                 (f"${poly([1, -a])} = {k * k} \\ \\vee\\ {poly([1, -a])} = -{k * k}$", "root_not_taken")],
                "لا ننسى الجذر السالب.",
                [f"${_roots([a - k, a + k])}$"], rank=2)


def _quadratic_error(b):
    return item(f"حلّ تلميذ المعادلة $x^{{2}} = {b}x$ بالقسمة على x فوجد ${_roots([b])}$. ما مجموعة الحلول الصحيحة؟",
                f"${_roots([0, b])}$",
                [(f"${_roots([b])}$", "divided_by_x"), (f"${_roots([-b, b])}$", "square_root_instead")],
                "القسمة على x تفترض أن x غير معدوم، فيضيع الحل 0.",
                [f"$x^{{2}} - {b}x = 0 \\iff x({poly([1, -b])}) = 0$", f"${_roots([0, b])}$"], rank=3)


P_QUADRATIC = Skill(
    "p_quadratic", "معادلات من الدرجة الثانية بالجذور والتحليل",
    {"contexts": [{"level": "1AS", "stream": s, "module": "AS1_FUN"} for s in ("science_core", "letters_core")] +
                 [{"level": "2AS", "stream": s, "module": "AS2_FUN"} for s in SCIENCE]},
    "حل معادلات من الشكل $x^{2} = k$ و $(x - a)^{2} = k$ و $x^{2} - bx = 0$.",
    "x^{2} = k,\\ k > 0 \\iff x = \\sqrt{k} \\ \\vee\\ x = -\\sqrt{k}",
    "(x - 1)^{2} = 9 \\iff x - 1 = 3 \\ \\vee\\ x - 1 = -3 \\iff S = \\{-2; 4\\}",
    "(x - 1)^{2} = 9 \\iff x - 1 = 3 \\iff S = \\{4\\}",
    {"negative_root_forgotten": "نسيان الجذر السالب",
     "halved": "قسمة العدد على 2 بدل أخذ الجذر",
     "negative_square": "اعتبار أن مربع عدد قد يساوي عددًا سالبًا",
     "root_sign": "خطأ في إشارة الحل",
     "root_not_taken": "عدم أخذ الجذر التربيعي",
     "divided_by_x": "القسمة على x وضياع الحل 0",
     "square_root_instead": "أخذ جذرين متعاكسين بدل التحليل"},
    [("square_equals", "application", _square_equals,
      [(3, 1), (5, 1), (4, -1), (7, 1), (2, -1), (6, 1), (9, 1), (3, -1), (8, 1)]),
     ("shifted", "application", _shifted_square,
      [(1, 3), (2, 5), (-3, 2), (4, 1), (-1, 4), (5, 3), (-2, 6), (3, 4), (-4, 5)]),
     ("factor_out", "application", _factor_out, [(b,) for b in (3, 5, -2, 7, -4, 6, 9, -8)]),
     ("method", "method", _quadratic_method, [(2, 3), (-1, 5)]),
     ("error", "error_analysis", _quadratic_error, [(4,), (7,)])],
    foundation_routes={"root_not_taken": "p_expand"})

SKILLS.append(P_QUADRATIC)

MODULES = {"AS1_FUN": {"title": "الدوال والمعادلات",
                       "checklist": ["أحل معادلة من الشكل $x^{2} = k$", "أحل معادلة بالتحليل والجداء المعدوم"]}}
