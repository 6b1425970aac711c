"""4AM goal skills of the geometry, functions and statistics modules, with the figure each item's
numbers describe (Thales, straight-line graph, bar chart)."""
from fractions import Fraction as F

from adaptive_lib import Skill, item, poly, paren, tex_num as n

MIDDLE = {"level": "4AM", "streams": ["common_core"]}
THALES_SETTING = "النقط $A$ و $M$ و $B$ في استقامية، والنقط $A$ و $N$ و $C$ في استقامية، و $(MN) \\parallel (BC)$."


# --- Thales ------------------------------------------------------------------------------------

def _thales_side(ab, am, ac):
    right = F(am * ac, ab)
    return item(f"{THALES_SETTING} إذا كان $AB = {ab}$ و $AM = {am}$ و $AC = {ac}$، احسب $AN$.",
                f"$AN = {n(right)}$",
                [(f"$AN = {n(F(ab * ac, am))}$", "inverted_ratio"), (f"$AN = {ac - (ab - am)}$" if ac > ab - am else None, "additive_reasoning"),
                 (f"$AN = {n(F(am * ac, ab - am))}$", "segment_ratio")],
                "خاصية طالس: $\\frac{AM}{AB} = \\frac{AN}{AC} = \\frac{MN}{BC}$.",
                [f"$\\frac{{AN}}{{AC}} = \\frac{{AM}}{{AB}} \\Rightarrow AN = \\frac{{{am} \\times {ac}}}{{{ab}}}$", f"$AN = {n(right)}$"],
                rank=1, domain="الأطوال بوحدة الطول نفسها", diagram={"type": "thales", "a": ab, "c": am})


def _thales_parallel(ab, am, bc):
    right = F(am * bc, ab)
    return item(f"{THALES_SETTING} إذا كان $AB = {ab}$ و $AM = {am}$ و $BC = {bc}$، احسب $MN$.",
                f"$MN = {n(right)}$",
                [(f"$MN = {n(F(ab * bc, am))}$", "inverted_ratio"), (f"$MN = {bc - (ab - am)}$" if bc > ab - am else None, "additive_reasoning"),
                 (f"$MN = {n(F(am * bc, ab - am))}$", "segment_ratio")],
                "النسبة التي تضم MN هي $\\frac{MN}{BC}$، وهي تساوي $\\frac{AM}{AB}$.",
                [f"$\\frac{{MN}}{{BC}} = \\frac{{AM}}{{AB}} \\Rightarrow MN = \\frac{{{am} \\times {bc}}}{{{ab}}}$", f"$MN = {n(right)}$"],
                rank=2, domain="الأطوال بوحدة الطول نفسها", diagram={"type": "thales", "a": ab, "c": am})


def _thales_method(ab, am):
    return item(f"{THALES_SETTING} إذا كان $AB = {ab}$ و $AM = {am}$، فإن النسب المتساوية هي:",
                "$\\frac{AM}{AB} = \\frac{AN}{AC} = \\frac{MN}{BC}$",
                [("$\\frac{AM}{MB} = \\frac{AN}{AC} = \\frac{MN}{BC}$", "segment_ratio"),
                 ("$\\frac{AM}{AB} = \\frac{AC}{AN} = \\frac{MN}{BC}$", "inverted_ratio")],
                "كل نسبة تقارن ضلعًا من المثلث الصغير AMN بالضلع الذي يقابله في المثلث الكبير ABC.",
                [f"$\\frac{{AM}}{{AB}} = \\frac{{{am}}}{{{ab}}}$"], rank=2, diagram={"type": "thales", "a": ab, "c": am})


def _thales_error(ab, am, ac):
    return item(f"{THALES_SETTING} $AB = {ab}$ و $AM = {am}$ و $AC = {ac}$. كتب تلميذ: $AN = {ac} - ({ab} - {am}) = {ac - (ab - am)}$. ما القيمة الصحيحة؟",
                f"$AN = {n(F(am * ac, ab))}$",
                [(f"$AN = {ac - (ab - am)}$", "additive_reasoning"), (f"$AN = {n(F(ab * ac, am))}$", "inverted_ratio")],
                "الأطوال متناسبة: نضرب في النسبة ولا نطرح الفرق.",
                [f"$AN = {ac} \\times \\frac{{{am}}}{{{ab}}} = {n(F(am * ac, ab))}$"], rank=3,
                diagram={"type": "thales", "a": ab, "c": am})


P_THALES = Skill(
    "p_thales", "خاصية طالس",
    {**MIDDLE, "module": "B9"},
    "حساب طول في وضعية طالس: مستقيمان متوازيان يقطعان مستقيمين متقاطعين.",
    "(MN) \\parallel (BC) \\Rightarrow \\frac{AM}{AB} = \\frac{AN}{AC} = \\frac{MN}{BC}",
    "AM = 3,\\ AB = 5,\\ AC = 10 \\Rightarrow AN = \\frac{3 \\times 10}{5} = 6",
    "AM = 3,\\ AB = 5,\\ AC = 10 \\Rightarrow AN = 10 - 2 = 8",
    {"inverted_ratio": "قلب نسبة طالس",
     "additive_reasoning": "طرح الفرق بدل استعمال النسبة",
     "segment_ratio": "استعمال MB بدل AB في النسبة"},
    [("side", "application", _thales_side,
      [(5, 3, 10), (6, 4, 9), (8, 6, 12), (10, 4, 15), (9, 6, 12), (12, 8, 9), (7, 3, 14), (15, 9, 10), (4, 3, 8)]),
     ("parallel", "application", _thales_parallel,
      [(5, 2, 10), (6, 2, 9), (8, 2, 12), (10, 6, 15), (9, 3, 6), (12, 9, 8), (7, 4, 21), (15, 6, 10), (4, 1, 12)]),
     ("side_long", "application", _thales_side,
      [(6, 2, 15), (10, 8, 5), (12, 4, 9), (8, 3, 16), (5, 4, 15), (9, 2, 18), (14, 6, 7), (20, 15, 8)]),
     ("method", "method", _thales_method, [(5, 2), (8, 6)]),
     ("error", "error_analysis", _thales_error, [(6, 4, 12), (10, 6, 5)])],
    foundation_routes={"additive_reasoning": "p_proportion", "inverted_ratio": "p_fractions"})


# --- affine function: image and antecedent ------------------------------------------------------

def _affine(a, b):
    return poly([a, b])


def _image(a, b, x0):
    right = a * x0 + b
    return item(f"$f$ دالة تآلفية حيث $f(x) = {_affine(a, b)}$. احسب $f({x0})$.",
                f"$f({x0}) = {right}$",
                [(f"$f({x0}) = {a * x0}$", "intercept_forgotten"),
                 (f"$f({x0}) = {n(F(x0 - b, a))}$", "antecedent_instead"),
                 (f"$f({x0}) = {a * abs(x0) + b}$" if x0 < 0 else f"$f({x0}) = {a + x0 + b}$",
                  "sign_substitution" if x0 < 0 else "product_as_sum")],
                "الصورة: نعوّض x بالعدد المعطى في عبارة f.",
                [f"$f({x0}) = {a} \\times {paren(x0)} {'+' if b > 0 else '-'} {abs(b)}$", f"$f({x0}) = {right}$"],
                rank=1, diagram={"type": "graph", "a": a, "b": b, "at": x0})


def _antecedent(a, b, y0):
    right = F(y0 - b, a)
    return item(f"$f$ دالة تآلفية حيث $f(x) = {_affine(a, b)}$. عيّن العدد الذي صورته ${y0}$.",
                f"$x = {n(right)}$",
                [(f"$x = {a * y0 + b}$", "image_instead"), (f"$x = {n(F(y0 + b, a))}$", "sign_move"),
                 (f"$x = {(y0 - b) * a}$", "multiply_instead")],
                "السابقة: نحل المعادلة $f(x) = $ العدد المعطى.",
                [f"${_affine(a, b)} = {y0}$", f"$x = \\frac{{{y0} {'-' if b > 0 else '+'} {abs(b)}}}{{{a}}} = {n(right)}$"],
                rank=2, diagram={"type": "graph", "a": a, "b": b, "at": int(right)}
                if right.denominator == 1 and max(abs(right), abs(a), abs(b)) <= 4 else None)


def _image_method(a, b, x0):
    return item(f"لحساب صورة ${x0}$ بالدالة $f(x) = {_affine(a, b)}$ نكتب:",
                f"$f({x0}) = {a} \\times {paren(x0)} {'+' if b > 0 else '-'} {abs(b)}$",
                [(f"${_affine(a, b)} = {x0}$", "antecedent_instead"), (f"$f({x0}) = {a} \\times {paren(x0)}$", "intercept_forgotten")],
                "الصورة تُحسب بالتعويض، والسابقة تُعيَّن بحل معادلة.",
                [f"$f({x0}) = {a * x0 + b}$"], rank=2)


def _image_error(a, b, x0):
    return item(f"كتب تلميذ: $f(x) = {_affine(a, b)}$ إذن $f({x0}) = {a * x0}$. ما الصواب؟",
                f"$f({x0}) = {a * x0 + b}$",
                [(f"$f({x0}) = {a * x0}$", "intercept_forgotten"), (f"$f({x0}) = {n(F(x0 - b, a))}$", "antecedent_instead")],
                "نسي التلميذ الحد الثابت b.",
                [f"$f({x0}) = {a * x0} {'+' if b > 0 else '-'} {abs(b)} = {a * x0 + b}$"], rank=3,
                diagram={"type": "graph", "a": a, "b": b, "at": x0})


P_AFFINE_IMAGE = Skill(
    "p_affine_image", "صورة عدد وسابقته بدالة تآلفية",
    {**MIDDLE, "module": "B7"},
    "حساب صورة عدد بدالة تآلفية وتعيين عدد علمت صورته.",
    "f(x) = ax + b: \\quad f(x_0) = ax_0 + b, \\quad f(x) = y_0 \\iff x = \\frac{y_0 - b}{a}",
    "f(x) = 2x + 1 \\Rightarrow f(-3) = 2 \\times (-3) + 1 = -5",
    "f(x) = 2x + 1 \\Rightarrow f(-3) = -6",
    {"intercept_forgotten": "نسيان الحد الثابت b",
     "antecedent_instead": "الخلط بين الصورة والسابقة",
     "sign_substitution": "إهمال إشارة القيمة المعوّضة",
     "product_as_sum": "جمع المعامل والعدد بدل ضربهما",
     "image_instead": "حساب الصورة بدل السابقة",
     "sign_move": "عدم تغيير الإشارة عند النقل",
     "multiply_instead": "الضرب في المعامل بدل القسمة"},
    [("image", "application", _image,
      [(2, 1, 3), (3, -2, -1), (-2, 3, 2), (4, -1, -2), (-3, 2, -1), (2, -3, 4), (1, 4, -3), (-1, 2, 3), (3, 1, -2)]),
     ("antecedent", "application", _antecedent,
      [(2, 1, 7), (3, -2, 10), (-2, 3, -5), (4, -1, 11), (-3, 2, 8), (2, -3, 2), (5, 4, -6), (-2, 2, 6), (3, 1, -8)]),
     ("image_more", "application", _image,
      [(2, 3, -2), (-2, -1, 3), (3, 2, 2), (-4, 1, -1), (1, -2, 4), (2, -4, -3), (-3, -2, 2), (4, 2, 1)]),
     ("method", "method", _image_method, [(3, -4, -2), (2, 5, 3)]),
     ("error", "error_analysis", _image_error, [(2, 3, 4), (-3, 1, 2)])],
    foundation_routes={"sign_substitution": "p_substitute"})


# --- frequencies -------------------------------------------------------------------------------

def _clubs(values):
    listed = " و ".join(f"${v}$" for v in values)
    return f"يبيّن المخطط بالأعمدة أعداد تلاميذ أربعة نوادٍ مرقّمة من 1 إلى 4: {listed} على الترتيب، أي {sum(values)} تلميذًا."


def _frequency(values, i):
    total = sum(values)
    count = values[i]
    right = F(count, total)
    return item(f"{_clubs(values)} ما تواتر النادي {i + 1}؟",
                f"${n(right)}$",
                [(f"${count}$", "count_as_frequency"), (f"${n(F(count, max(values)))}$" if max(values) != count else f"${n(F(count, total - count))}$",
                  "wrong_total"), (f"${n(F(total, count))}$", "inverted_frequency")],
                "التواتر = تكرار القيمة مقسومًا على التكرار الكلي.",
                [f"$\\frac{{{count}}}{{{total}}} = {n(right)}$"],
                rank=1, diagram={"type": "bars", "values": list(values)})


def _percentage(values, i):
    total = sum(values)
    count = values[i]
    right = F(count * 100, total)
    return item(f"{_clubs(values)} ما النسبة المئوية لتلاميذ النادي {i + 1}؟",
                f"${n(right)}$",
                [(f"${count}$", "count_as_frequency"), (f"${n(F(count, total))}$", "percent_not_scaled"),
                 (f"${n(F(count * 100, max(values)))}$" if max(values) != count else f"${n(F(count * 100, total - count))}$", "wrong_total")],
                "النسبة المئوية = التواتر مضروبًا في 100.",
                [f"$\\frac{{{count}}}{{{total}}} \\times 100 = {n(right)}$"], rank=2, diagram={"type": "bars", "values": list(values)})


def _frequency_method(values, i):
    total = sum(values)
    return item(f"يضم النادي {i + 1} ${values[i]}$ تلميذًا من بين ${total}$. لحساب تواتره نكتب:",
                f"$\\frac{{{values[i]}}}{{{total}}}$",
                [(f"$\\frac{{{total}}}{{{values[i]}}}$", "inverted_frequency"), (f"$\\frac{{{values[i]}}}{{{max(values)}}}$", "wrong_total")],
                "نقسم على العدد الكلي للتلاميذ.",
                [f"$\\frac{{{values[i]}}}{{{total}}} = {n(F(values[i], total))}$"], rank=2, diagram={"type": "bars", "values": list(values)})


def _frequency_error(values, i):
    total = sum(values)
    return item(f"قال تلميذ إن تواتر النادي {i + 1} هو ${values[i]}$ لأن عموده يصل إلى {values[i]}. ما التواتر الصحيح؟",
                f"${n(F(values[i], total))}$",
                [(f"${values[i]}$", "count_as_frequency"), (f"${n(F(total, values[i]))}$", "inverted_frequency")],
                "العمود يبيّن التكرار؛ التواتر نسبته إلى المجموع.",
                [f"$\\frac{{{values[i]}}}{{{total}}} = {n(F(values[i], total))}$"], rank=3, diagram={"type": "bars", "values": list(values)})


P_FREQUENCY = Skill(
    "p_frequency", "التكرار والتواتر والنسبة المئوية",
    {**MIDDLE, "module": "B8"},
    "قراءة مخطط بالأعمدة وحساب التواتر والنسبة المئوية.",
    "f_i = \\frac{n_i}{N}",
    "n_i = 9,\\ N = 30 \\Rightarrow f_i = \\frac{9}{30} = \\frac{3}{10}",
    "n_i = 9,\\ N = 30 \\Rightarrow f_i = 9",
    {"count_as_frequency": "اعتبار التكرار تواترًا",
     "wrong_total": "القسمة على غير التكرار الكلي",
     "inverted_frequency": "قلب الكسر: المجموع على التكرار",
     "percent_not_scaled": "نسيان الضرب في 100"},
    [("frequency", "application", _frequency,
      [((6, 9, 3, 12), 1), ((5, 10, 15, 20), 2), ((8, 4, 12, 16), 0), ((7, 14, 7, 12), 3), ((10, 5, 20, 15), 1),
       ((3, 6, 9, 2), 2), ((12, 6, 4, 18), 3), ((9, 3, 6, 12), 0), ((4, 8, 16, 12), 1)]),
     ("percentage", "application", _percentage,
      [((5, 10, 15, 20), 0), ((6, 9, 3, 12), 3), ((8, 4, 12, 16), 2), ((10, 5, 20, 15), 3), ((3, 6, 9, 2), 1),
       ((12, 6, 4, 18), 0), ((9, 3, 6, 12), 2), ((4, 8, 16, 12), 3), ((20, 10, 5, 15), 1)]),
     ("frequency_more", "application", _frequency,
      [((20, 10, 5, 15), 2), ((6, 9, 3, 12), 0), ((5, 10, 15, 20), 3), ((8, 4, 12, 16), 1), ((7, 14, 7, 12), 1),
       ((3, 6, 9, 2), 0), ((12, 6, 4, 18), 2), ((10, 5, 20, 15), 0)]),
     ("method", "method", _frequency_method, [((6, 9, 3, 12), 2), ((5, 10, 15, 20), 1)]),
     ("error", "error_analysis", _frequency_error, [((8, 4, 12, 16), 3), ((9, 3, 6, 12), 1)])],
    foundation_routes={"inverted_frequency": "p_fractions"})

SKILLS = [P_THALES, P_AFFINE_IMAGE, P_FREQUENCY]

MODULES = {
    "B7": {"title": "الدالة التآلفية",
           "checklist": ["أحسب صورة عدد بدالة تآلفية", "أعيّن عددًا علمت صورته", "أقرأ صورة على التمثيل البياني"]},
    "B8": {"title": "الإحصاء",
           "checklist": ["أقرأ مخططًا بالأعمدة", "أحسب تواترًا ونسبة مئوية"]},
    "B9": {"title": "خاصية طالس",
           "checklist": ["أتعرّف على وضعية طالس", "أكتب النسب المتساوية", "أحسب طولًا مجهولًا"]},
}
