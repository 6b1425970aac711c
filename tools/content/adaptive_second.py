"""2AS sequence skills beside the arithmetic general term: geometric terms and the two sums, on the
builders of the final year's sequence items with the second year's numbers."""
from adaptive_lib import Skill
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
