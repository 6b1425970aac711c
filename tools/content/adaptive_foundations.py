"""Foundation skills of the middle-school basics (PBASE): the rules other skills route a repeated
mistake to. The same foundations open in the later years whose skills lean on them."""
from fractions import Fraction as F

from adaptive_lib import Skill, item, poly, paren, tex_num as n

SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]


def _places(*years):
    """PBASE contexts for 4AM and the later years named ("1AS", "2AS")."""
    out = [{"level": "4AM", "stream": "common_core", "module": "PBASE"}]
    if "1AS" in years:
        out += [{"level": "1AS", "stream": s, "module": "PBASE"} for s in ("science_core", "letters_core")]
    if "2AS" in years:
        out += [{"level": "2AS", "stream": s, "module": "PBASE"} for s in SCIENCE + ["economy_management"]]
    return {"contexts": out}


# Where the derivative of 2AS sits (signs and powers) and where second-degree work sits (expansion
# and substitution): a foundation must be open wherever a skill routes to it.
DERIVATIVE_PLACES = _places("2AS")
QUADRATIC_PLACES = _places("1AS", "2AS")


# --- signs -------------------------------------------------------------------------------------

def _mixed_sum(a, b):
    """-a + b: different signs."""
    right = b - a
    sign = 1 if right > 0 else -1
    return item(f"احسب: $-{a} + {b}$",
                f"${right}$",
                [(f"${sign * (a + b)}$", "add_magnitudes"), (f"${-right}$", "sign_of_smaller")],
                "العددان مختلفا الإشارة: نطرح القيمتين المطلقتين ونأخذ إشارة العدد ذي القيمة المطلقة الأكبر.",
                [f"$-{a} + {b} = {'-' if sign < 0 else '+'}({max(a, b)} - {min(a, b)})$", f"$= {right}$"], rank=1)


def _negative_sum(a, b):
    """(-a) + (-b): same signs."""
    return item(f"احسب: $(-{a}) + (-{b})$",
                f"${-(a + b)}$",
                [(f"${a + b}$", "product_rule_in_sum"), (f"${-abs(a - b)}$", "subtract_magnitudes")],
                "العددان سالبان: نجمع القيمتين المطلقتين ونحتفظ بالإشارة السالبة.",
                [f"$(-{a}) + (-{b}) = -({a} + {b})$", f"$= {-(a + b)}$"], rank=1)


def _signed_product(a, b):
    """a * b with at least one negative factor."""
    right = a * b
    return item(f"احسب: ${paren(a)} \\times {paren(b)}$",
                f"${right}$",
                [(f"${-right}$", "product_sign"), (f"${a + b}$", "add_instead")],
                "إشارة الجداء: عددان من الإشارة نفسها جداؤهما موجب، ومختلفا الإشارة جداؤهما سالب.",
                [f"$|{a}| \\times |{b}| = {abs(right)}$", f"${paren(a)} \\times {paren(b)} = {right}$"], rank=2)


def _signs_method(a, b):
    return item(f"لحساب $-{a} + {b}$ نكتب أوّلًا:",
                f"$-({a} - {b})$",
                [(f"$-({a} + {b})$", "add_magnitudes"), (f"$+({a} - {b})$", "sign_of_smaller")],
                "قارن القيمتين المطلقتين قبل أن تختار الإشارة.",
                [f"$|-{a}| > |{b}|$: الإشارة سالبة والقيمة $({a} - {b})$", f"$-{a} + {b} = {b - a}$"], rank=2)


def _signs_error(a, b):
    return item(f"كتب تلميذ: $(-{a}) \\times (-{b}) = -{a * b}$. ما الكتابة الصحيحة؟",
                f"$(-{a}) \\times (-{b}) = {a * b}$",
                [(f"$(-{a}) \\times (-{b}) = -{a * b}$", "product_sign"),
                 (f"$(-{a}) \\times (-{b}) = -{a + b}$", "add_instead")],
                "جداء عددين سالبين عدد موجب.",
                [f"$(-{a}) \\times (-{b}) = +({a} \\times {b})$", f"$= {a * b}$"], rank=3)


P_SIGNS = Skill(
    "p_signs", "قواعد الإشارات",
    DERIVATIVE_PLACES,
    "جمع الأعداد النسبية وضربها مع الانتباه إلى الإشارة.",
    "(-a) \\times (-b) = ab, \\quad (-a) + (-b) = -(a + b)",
    "-7 + 3 = -(7 - 3) = -4",
    "-7 + 3 = -10",
    {"add_magnitudes": "جمع القيمتين المطلقتين لعددين مختلفي الإشارة",
     "sign_of_smaller": "أخذ إشارة العدد ذي القيمة المطلقة الأصغر",
     "product_rule_in_sum": "تطبيق قاعدة إشارات الجداء على الجمع",
     "subtract_magnitudes": "طرح القيمتين المطلقتين لعددين من الإشارة نفسها",
     "product_sign": "خطأ في قاعدة إشارات الجداء",
     "add_instead": "جمع العددين بدل ضربهما"},
    [("mixed_sum", "application", _mixed_sum,
      [(7, 3), (4, 9), (12, 5), (6, 13), (15, 8), (3, 11), (20, 7), (9, 14), (18, 25)]),
     ("negative_sum", "application", _negative_sum,
      [(5, 3), (8, 6), (4, 11), (12, 7), (9, 2), (15, 10), (6, 14), (13, 4), (7, 16)]),
     ("product", "application", _signed_product,
      [(-6, -4), (-3, 7), (5, -8), (-9, -2), (-7, 6), (4, -12), (-5, -11), (-8, 3)]),
     ("method", "method", _signs_method, [(9, 4), (11, 6)]),
     ("error", "error_analysis", _signs_error, [(3, 5), (4, 7)])],
    mode="foundation")


# --- proportion --------------------------------------------------------------------------------

def _fourth(a, b, c):
    right = F(a * b, c)
    return item(f"عيّن العدد $x$ حيث $\\frac{{x}}{{{a}}} = \\frac{{{b}}}{{{c}}}$.",
                f"$x = {n(right)}$",
                [(f"$x = {n(F(a * c, b))}$", "cross_wrong"), (f"$x = {a + b - c}$", "additive_reasoning")],
                "الجداءان المتصالبان متساويان: $x \\times c = a \\times b$.",
                [f"$x \\times {c} = {a} \\times {b}$", f"$x = \\frac{{{a * b}}}{{{c}}} = {n(right)}$"], rank=1)


GOODS = ["كراريس", "أقلام", "علب حليب", "كيلوغرامات من البرتقال", "قارورات ماء", "تذاكر حافلة",
         "كيلوغرامات من البطاطا", "علب عصير", "أمتار من القماش"]
# The same goods counted from 11 on, which Arabic says with the singular.
GOODS_MANY = ["كراسًا", "قلمًا", "علبة حليب", "كيلوغرامًا من البرتقال", "قارورة ماء", "تذكرة حافلة",
              "كيلوغرامًا من البطاطا", "علبة عصير", "مترًا من القماش"]


def _goods(count, goods):
    return f"{count} {GOODS[goods] if count <= 10 else GOODS_MANY[goods]}"


def _price(k, total, m, goods):
    right = F(total * m, k)
    if k < 3 or m < 3:
        return None  # one and two are said with the noun alone
    return item(f"ثمن {_goods(k, goods)} هو {total} دج. ما ثمن {_goods(m, goods)} من النوع نفسه بالدينار؟",
                f"${n(right)}$",
                [(f"${total + m - k}$", "additive_reasoning"), (f"${n(F(total * k, m))}$", "inverse_ratio"),
                 (f"${total * m}$", "unit_forgotten")],
                "الثمن يتناسب مع الكمية: احسب ثمن الوحدة أوّلًا ثم اضربه في الكمية الجديدة.",
                [f"${total} \\div {k} = {n(F(total, k))}$", f"${n(F(total, k))} \\times {m} = {n(right)}$"],
                rank=2)


def _discount(price, rate):
    right = F(price * rate, 100)
    return item(f"سعر سلعة {price} دج، خُفّض بنسبة {rate} بالمئة. ما مبلغ التخفيض بالدينار؟",
                f"${n(right)}$",
                [(f"${n(price - right)}$", "final_price_instead"), (f"${price - rate}$", "percent_as_amount")],
                "مبلغ التخفيض هو السعر مضروبًا في النسبة المئوية.",
                [f"${price} \\times \\frac{{{rate}}}{{100}} = {n(right)}$"], rank=2)


def _proportion_method(a, b, c):
    return item(f"لتعيين $x$ حيث $\\frac{{x}}{{{a}}} = \\frac{{{b}}}{{{c}}}$ نكتب:",
                f"$x = \\frac{{{a} \\times {b}}}{{{c}}}$",
                [(f"$x = \\frac{{{a} \\times {c}}}{{{b}}}$", "cross_wrong"), (f"$x = {a} + {b} - {c}$", "additive_reasoning")],
                "نضرب في المقام الذي تحت x: الجداءان المتصالبان متساويان.",
                [f"$x \\times {c} = {a} \\times {b}$", f"$x = \\frac{{{a} \\times {b}}}{{{c}}} = {n(F(a * b, c))}$"], rank=2)


def _proportion_error(k, total, m):
    right = F(total * m, k)
    return item(f"قال تلميذ: ثمن {k} أقلام {total} دج، إذن ثمن {m} أقلام {total + m - k} دج. ما الثمن الصحيح بالدينار؟",
                f"${n(right)}$",
                [(f"${total + m - k}$", "additive_reasoning"), (f"${n(F(total * k, m))}$", "inverse_ratio"),
                 (f"${total * m}$", "unit_forgotten")],
                "في وضعية تناسبية نضرب في المعامل نفسه، ولا نضيف العدد نفسه.",
                [f"$\\frac{{{m}}}{{{k}}} = {n(F(m, k))}$", f"${total} \\times {n(F(m, k))} = {n(right)}$"], rank=3)


P_PROPORTION = Skill(
    "p_proportion", "التناسبية والنسب المئوية",
    _places(),
    "الرابع المتناسب، حساب ثمن بالتناسب، النسبة المئوية.",
    "\\frac{x}{a} = \\frac{b}{c} \\iff x = \\frac{ab}{c}",
    "\\frac{x}{6} = \\frac{4}{3} \\iff x = \\frac{6 \\times 4}{3} = 8",
    "\\frac{x}{6} = \\frac{4}{3} \\iff x = 6 + 4 - 3 = 7",
    {"cross_wrong": "ضرب الحدين غير المتقابلين",
     "additive_reasoning": "الاستدلال بالجمع بدل التناسب",
     "inverse_ratio": "قلب نسبة التناسب",
     "unit_forgotten": "نسيان القسمة للحصول على ثمن الوحدة",
     "final_price_instead": "حساب السعر الجديد بدل مبلغ التخفيض",
     "percent_as_amount": "اعتبار النسبة المئوية مبلغًا"},
    [("fourth", "application", _fourth,
      [(6, 4, 3), (10, 3, 5), (8, 9, 6), (12, 5, 4), (9, 10, 15), (14, 3, 7), (15, 4, 6), (21, 2, 3), (18, 5, 9)]),
     ("price", "application", _price,
      [(3, 120, 5, 0), (4, 60, 10, 1), (5, 250, 8, 2), (4, 360, 7, 3), (6, 90, 10, 4), (5, 75, 9, 5),
       (3, 105, 8, 6), (4, 180, 6, 7), (5, 1200, 3, 8)]),
     ("discount", "application", _discount,
      [(800, 15), (1200, 25), (2500, 10), (600, 30), (4000, 5), (1500, 20), (900, 40), (3200, 25)]),
     ("method", "method", _proportion_method, [(9, 2, 3), (10, 6, 4)]),
     ("error", "error_analysis", _proportion_error, [(4, 60, 8), (3, 45, 9)])],
    mode="foundation")


# --- substitution ------------------------------------------------------------------------------

def _square_value(a, b, x0):
    right = a * x0 * x0 + b
    return item(f"احسب قيمة العبارة $A = {poly([a, 0, b])}$ من أجل $x = {x0}$.",
                f"$A = {right}$",
                [(f"$A = {-a * x0 * x0 + b}$", "square_negative"), (f"$A = {(a * x0) ** 2 + b}$", "square_whole_product"),
                 (f"$A = {a * 2 * x0 + b}$", "double_instead")],
                "نعوّض x بالعدد بين قوسين: المربع يخص x وحده.",
                [f"$A = {a} \\times ({x0})^{{2}} {'+' if b > 0 else '-'} {abs(b)}$",
                 f"$A = {a} \\times {x0 * x0} {'+' if b > 0 else '-'} {abs(b)} = {right}$"], rank=2)


def _linear_value(a, b, x0):
    """a - b x at a negative x0."""
    right = a - b * x0
    return item(f"احسب قيمة العبارة $B = {a} - {b}x$ من أجل $x = {x0}$.",
                f"$B = {right}$",
                [(f"$B = {a - b + x0}$", "missing_brackets"), (f"$B = {a + b * x0}$", "sign_substitution"),
                 (f"$B = {(a - b) * x0}$", "order_of_operations")],
                "اكتب القيمة السالبة بين قوسين، والضرب قبل الطرح.",
                [f"$B = {a} - {b} \\times ({x0})$", f"$B = {a} + {-b * x0} = {right}$"], rank=1)


def _two_values(a, b, x0, y0):
    """a x - b y at x0 and a negative y0."""
    right = a * x0 - b * y0
    return item(f"احسب $E = {a}x - {b}y$ من أجل $x = {x0}$ و $y = {y0}$.",
                f"$E = {right}$",
                [(f"$E = {a * x0 + b * y0}$", "sign_substitution"), (f"$E = {(a * x0 - b) * y0}$", "order_of_operations"),
                 (f"$E = {a * x0 - b + y0}$", "missing_brackets")],
                "عوّض كل حرف بقيمته بين قوسين ثم احسب الجداءات قبل الطرح.",
                [f"$E = {a} \\times {paren(x0)} - {b} \\times ({y0})$", f"$E = {a * x0} + {-b * y0} = {right}$"], rank=2)


def _substitute_method(a, x0):
    return item(f"لحساب ${a}x^{{2}}$ من أجل $x = {x0}$ نكتب:",
                f"${a} \\times ({x0})^{{2}}$",
                [(f"${a} \\times -{abs(x0)}^{{2}}$", "square_negative"), (f"$({a} \\times ({x0}))^{{2}}$", "square_whole_product"),
                 (f"${a} \\times 2 \\times ({x0})$" if 2 * x0 != -x0 * x0 else None, "double_instead")],
                "القوة تخص x وحده، والقيمة السالبة تُكتب بين قوسين.",
                [f"${a} \\times ({x0})^{{2}} = {a} \\times {x0 * x0} = {a * x0 * x0}$"], rank=2)


def _substitute_error(a, b, x0):
    right = a - b * x0
    return item(f"كتب تلميذ: من أجل $x = {x0}$ لدينا ${a} - {b}x = {a} - {b} - {abs(x0)} = {a - b + x0}$. ما القيمة الصحيحة؟",
                f"${right}$",
                [(f"${a - b + x0}$", "missing_brackets"), (f"${a + b * x0}$", "sign_substitution"),
                 (f"${(a - b) * x0}$", "order_of_operations")],
                "الجداء $bx$ يبقى جداءً بعد التعويض: نكتب القيمة بين قوسين.",
                [f"${a} - {b} \\times ({x0}) = {a} + {-b * x0}$", f"$= {right}$"], rank=3)


P_SUBSTITUTE = Skill(
    "p_substitute", "التعويض بقيمة عددية",
    QUADRATIC_PLACES,
    "حساب قيمة عبارة جبرية بتعويض المتغير بعدد، خاصة عدد سالب.",
    "x = -3 \\Rightarrow 2x^{2} = 2 \\times (-3)^{2} = 18",
    "x = -2 \\Rightarrow 5 - 3x = 5 - 3 \\times (-2) = 11",
    "x = -2 \\Rightarrow 5 - 3x = 5 - 3 - 2 = 0",
    {"square_negative": "حساب مربع عدد سالب دون أقواس",
     "square_whole_product": "تربيع الجداء كله بدل x وحده",
     "double_instead": "حساب 2x بدل مربع x",
     "missing_brackets": "التعويض دون أقواس فيُقرأ الجداء طرحًا",
     "sign_substitution": "إهمال إشارة القيمة المعوّضة",
     "order_of_operations": "الطرح قبل الضرب"},
    [("square", "application", _square_value,
      [(3, -5, -3), (2, 7, -4), (5, -1, -3), (4, 3, -5), (2, -9, -3), (3, 4, -4), (6, -7, -1), (5, 2, -6), (2, -11, -5)]),
     ("linear", "application", _linear_value,
      [(5, 3, -2), (7, 2, -4), (4, 5, -3), (10, 3, -5), (6, 4, -2), (9, 2, -6), (1, 7, -3), (8, 5, -3), (3, 6, -5)]),
     ("two_values", "application", _two_values,
      [(3, 2, 4, -5), (5, 3, 2, -4), (2, 7, -3, -2), (4, 5, 3, -3), (6, 2, -2, -7), (7, 3, 1, -6),
       (2, 4, 5, -1), (3, 8, -1, -2)]),
     ("method", "method", _substitute_method, [(3, -4), (5, -2)]),
     ("error", "error_analysis", _substitute_error, [(5, 3, -2), (8, 2, -3)])],
    mode="foundation")


# --- expansion ---------------------------------------------------------------------------------

def _square_sum(k, a):
    right = poly([k * k, 2 * k * a, a * a])
    coefficient = (poly([k, 2 * k * a, a * a]), "square_coefficient") if k != 1 else (poly([1, 2 * a, 2 * a]), "double_constant")
    return item(f"انشر ثم بسّط: $({poly([k, a])})^{{2}}$",
                f"${right}$",
                [(f"${poly([k * k, 0, a * a])}$", "square_each_term"), (f"${coefficient[0]}$", coefficient[1]),
                 (f"${poly([k * k, k * a, a * a])}$", "missing_double")],
                "استعمل $(a + b)^{2} = a^{2} + 2ab + b^{2}$ ولا تنس الحد المضاعف.",
                [f"$({poly([k, a])})^{{2}} = ({poly([k, 0])})^{{2}} + 2 \\times {poly([k, 0])} \\times {a} + {a}^{{2}}$",
                 f"$= {right}$"], rank=1 if k == 1 else 2)


def _square_difference(k, a):
    right = poly([k * k, -2 * k * a, a * a])
    return item(f"انشر ثم بسّط: $({poly([k, -a])})^{{2}}$",
                f"${right}$",
                [(f"${poly([k * k, 0, -a * a])}$", "square_each_term"),
                 (f"${poly([k * k, -2 * k * a, -a * a])}$", "sign_last_term"),
                 (f"${poly([k * k, 2 * k * a, a * a])}$", "sign_middle")],
                "استعمل $(a - b)^{2} = a^{2} - 2ab + b^{2}$: مربع الحد الثاني موجب دائمًا.",
                [f"$({poly([k, -a])})^{{2}} = ({poly([k, 0])})^{{2}} - 2 \\times {poly([k, 0])} \\times {a} + {a}^{{2}}$",
                 f"$= {right}$"], rank=2)


def _distribute(k, a):
    """k (x + a) with a negative k."""
    right = poly([k, k * a])
    return item(f"انشر: ${k}({poly([1, a])})$",
                f"${right}$",
                [(f"${poly([k, a])}$", "partial_distribution"), (f"${poly([k, -k * a])}$", "sign_distribution")],
                "نضرب العدد الذي خارج القوسين في كل حد داخلهما، مع إشارته.",
                [f"${k}({poly([1, a])}) = {k} \\times x + ({k}) \\times ({a})$", f"$= {right}$"], rank=1)


def _expand_method(a):
    return item(f"لنشر $(x + {a})^{{2}}$ نستعمل:",
                "$(a + b)^{2} = a^{2} + 2ab + b^{2}$",
                [("$(a + b)^{2} = a^{2} + b^{2}$", "square_each_term"), ("$(a + b)^{2} = a^{2} + ab + b^{2}$", "missing_double")],
                "مربع مجموع ليس مجموع المربعين.",
                [f"$(x + {a})^{{2}} = x^{{2}} + 2 \\times x \\times {a} + {a}^{{2}}$", f"$= {poly([1, 2 * a, a * a])}$"], rank=2)


def _expand_error(a):
    return item(f"نشر تلميذ: $(x - {a})^{{2}} = x^{{2}} - {a * a}$. ما النشر الصحيح؟",
                f"${poly([1, -2 * a, a * a])}$",
                [(f"${poly([1, 0, -a * a])}$", "square_each_term"), (f"${poly([1, -2 * a, -a * a])}$", "sign_last_term"),
                 (f"${poly([1, -a, a * a])}$", "missing_double")],
                "نسي التلميذ الحد المضاعف $-2ab$.",
                [f"$(x - {a})^{{2}} = x^{{2}} - 2 \\times x \\times {a} + {a}^{{2}}$", f"$= {poly([1, -2 * a, a * a])}$"], rank=3)


P_EXPAND = Skill(
    "p_expand", "النشر والمتطابقات الشهيرة",
    QUADRATIC_PLACES,
    "نشر جداء وتبسيطه، والمتطابقتان $(a + b)^{2}$ و $(a - b)^{2}$.",
    "(a + b)^{2} = a^{2} + 2ab + b^{2}, \\quad (a - b)^{2} = a^{2} - 2ab + b^{2}",
    "(x + 3)^{2} = x^{2} + 6x + 9",
    "(x + 3)^{2} = x^{2} + 9",
    {"square_each_term": "تربيع كل حد دون الحد المضاعف",
     "square_coefficient": "نسيان تربيع معامل x",
     "double_constant": "مضاعفة الثابت بدل تربيعه",
     "missing_double": "نسيان مضاعفة الجداء",
     "sign_last_term": "إشارة مربع الحد الثاني",
     "sign_middle": "خطأ في إشارة الحد المضاعف",
     "partial_distribution": "ضرب الحد الأول فقط",
     "sign_distribution": "خطأ في إشارة الجداء عند النشر"},
    [("square_sum", "application", _square_sum,
      [(1, 3), (2, 5), (1, 7), (3, 2), (2, 1), (1, 4), (3, 5), (4, 1), (5, 2)]),
     ("square_difference", "application", _square_difference,
      [(1, 5), (2, 3), (1, 6), (3, 4), (2, 7), (1, 2), (4, 3), (5, 1), (3, 1)]),
     ("distribute", "application", _distribute,
      [(-3, -4), (-2, 5), (-5, -1), (-4, 3), (-6, -2), (-7, 4), (-3, 8), (-2, -9)]),
     ("method", "method", _expand_method, [(5,), (8,)]),
     ("error", "error_analysis", _expand_error, [(3,), (6,)])],
    mode="foundation")

SKILLS = [P_SIGNS, P_PROPORTION, P_SUBSTITUTE, P_EXPAND]
