"""4AM goal skills of the geometry, functions and statistics modules, with the figure each item's
numbers describe (Thales, straight-line graph, bar chart)."""
from fractions import Fraction as F

from adaptive_lib import Skill, counted, item, pair as _pair, poly, paren, refigured, roots as _roots, tex_num as n
import adaptive_streams as st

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
    # Its graph marked the point at the abscissa asked for, which read the answer off the axis; the
    # figure is gone and the item keeps its fingerprint.
    shown = ({"type": "graph", "a": a, "b": b, "at": int(right)}
             if right.denominator == 1 and max(abs(right), abs(a), abs(b)) <= 4 else None)
    return refigured(item(f"$f$ دالة تآلفية حيث $f(x) = {_affine(a, b)}$. عيّن العدد الذي صورته ${y0}$.",
                f"$x = {n(right)}$",
                [(f"$x = {a * y0 + b}$", "image_instead"), (f"$x = {n(F(y0 + b, a))}$", "sign_move"),
                 (f"$x = {(y0 - b) * a}$", "multiply_instead")],
                "السابقة: نحل المعادلة $f(x) = $ العدد المعطى.",
                [f"${_affine(a, b)} = {y0}$", f"$x = \\frac{{{y0} {'-' if b > 0 else '+'} {abs(b)}}}{{{a}}} = {n(right)}$"],
                rank=2), None, before=shown)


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
    return item(f"عدد تلاميذ النادي رقم ${i + 1}$ هو ${values[i]}$ من أصل {counted(total, 'pupil', False)}. لحساب تواتره نكتب:",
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


# --- systems of two equations ------------------------------------------------------------------

def _system_sum(s, d):
    """x + y = s, x - y = d."""
    x, y = F(s + d, 2), F(s - d, 2)
    return item(f"حلّ الجملة: $x + y = {s}$ و $x - y = {d}$.",
                f"$(x; y) = {_pair(x, y)}$",
                [(f"$(x; y) = {_pair(y, x)}$", "swapped_solution"), (f"$(x; y) = {_pair(x, -y)}$", "substitution_sign"),
                 (f"$(x; y) = {_pair(s + d, -d)}$", "division_forgotten")],
                "اجمع المعادلتين طرفًا لطرف فيختفي y، ثم عوّض قيمة x في إحدى المعادلتين.",
                [f"$2x = {s} + {paren(d)} = {s + d} \\Rightarrow x = {n(x)}$", f"$y = {s} - {paren(x)} = {n(y)}$"],
                rank=1)


def _system_double(x, y):
    """2x + y = a, x - y = b, built from its solution (x, y)."""
    a, b = 2 * x + y, x - y
    return item(f"حلّ الجملة: $2x + y = {a}$ و $x - y = {b}$.",
                f"$(x; y) = {_pair(x, y)}$",
                [(f"$(x; y) = {_pair(y, x)}$", "swapped_solution"), (f"$(x; y) = {_pair(x, b - x)}$", "substitution_sign"),
                 (f"$(x; y) = {_pair(a + b, a + b - b)}$", "division_forgotten")],
                "بالجمع طرفًا لطرف نحصل على $3x$، ثم نعوّض.",
                [f"$3x = {a} + {paren(b)} = {a + b} \\Rightarrow x = {x}$", f"$y = x - {paren(b)} = {y}$"], rank=2)


def _system_method(s, d):
    return item(f"لحل الجملة $x + y = {s}$ و $x - y = {d}$ بالجمع طرفًا لطرف نكتب:",
                f"$2x = {s} + {paren(d)}$",
                [(f"$2x = {s} - {paren(d)}$", "substitution_sign"), (f"$x = {s} + {paren(d)}$", "division_forgotten")],
                "عند الجمع يختفي y لأن معامليه متعاكسان.",
                [f"$x = {n(F(s + d, 2))}$"], rank=2)


def _system_error(s, d):
    x, y = F(s + d, 2), F(s - d, 2)
    return item(f"كتب تلميذ أن حل الجملة $x + y = {s}$ و $x - y = {d}$ هو $(x; y) = {_pair(y, x)}$. ما الحل الصحيح؟",
                f"$(x; y) = {_pair(x, y)}$",
                [(f"$(x; y) = {_pair(y, x)}$", "swapped_solution"), (f"$(x; y) = {_pair(s + d, -d)}$", "division_forgotten")],
                "نتحقق بالتعويض في المعادلتين: الترتيب في الزوج هو $(x; y)$.",
                [f"${n(x)} + {paren(y)} = {s}, \\quad {n(x)} - {paren(y)} = {d}$"], rank=3)


P_SYSTEM = Skill(
    "p_system", "جملة معادلتين من الدرجة الأولى بمجهولين",
    {**MIDDLE, "module": "B5"},
    "حل جملة معادلتين بمجهولين بالجمع أو بالتعويض والتحقق من الحل.",
    "\\begin{cases} x + y = s \\\\ x - y = d \\end{cases} \\Rightarrow x = \\frac{s + d}{2},\\ y = \\frac{s - d}{2}",
    "x + y = 7,\\ x - y = 1 \\Rightarrow (x; y) = (4; 3)",
    "x + y = 7,\\ x - y = 1 \\Rightarrow (x; y) = (3; 4)",
    {"swapped_solution": "تبديل قيمتي x و y",
     "substitution_sign": "خطأ في الإشارة عند التعويض",
     "division_forgotten": "نسيان القسمة على معامل x"},
    [("sum", "application", _system_sum,
      [(7, 1), (10, 4), (9, 3), (12, -2), (5, -1), (15, 5), (8, 6), (11, -3), (14, 2)]),
     ("double", "application", _system_double,
      [(3, 1), (2, 5), (4, -1), (1, 3), (5, 2), (-1, 4), (3, -2), (2, 2), (6, 1)]),
     ("sum_more", "application", _system_sum,
      [(6, 2), (13, 1), (4, -2), (16, 6), (3, 7), (20, 4), (1, -5), (18, -2)]),
     ("method", "method", _system_method, [(9, 5), (6, -4)]),
     ("error", "error_analysis", _system_error, [(11, 5), (10, -2)])],
    foundation_routes={"substitution_sign": "p_substitute", "division_forgotten": "p_linear"})


# --- factorising -------------------------------------------------------------------------------

def _difference_squares(k, a):
    """k^2 x^2 - a^2."""
    return item(f"حلّل إلى جداء عاملين: ${poly([k * k, 0, -a * a])}$",
                f"$({poly([k, -a])})({poly([k, a])})$",
                [(f"$({poly([k, -a])})^{{2}}$", "square_confusion"), (f"$({poly([k, -a * a])})({poly([k, a * a])})$", "root_not_taken"),
                 (f"$({poly([k * k, -a])})({poly([k * k, a])})$" if k != 1 else None, "root_not_taken")],
                "استعمل $a^{2} - b^{2} = (a - b)(a + b)$.",
                [f"${poly([k * k, 0, -a * a])} = {'x' if k == 1 else f'({k}x)'}^{{2}} - {a}^{{2}}$", f"$= ({poly([k, -a])})({poly([k, a])})$"],
                rank=1 if k == 1 else 2)


def _perfect_square(a):
    """x^2 + 2a x + a^2 (a may be negative)."""
    return item(f"حلّل: ${poly([1, 2 * a, a * a])}$",
                f"$({poly([1, a])})^{{2}}$",
                [(f"$({poly([1, a * a])})^{{2}}$", "root_not_taken"), (f"$({poly([1, 2 * a])})^{{2}}$", "middle_as_root"),
                 (f"$({poly([1, -a])})^{{2}}$", "square_sign")],
                "ابحث عن $a^{2} + 2ab + b^{2}$: الحد الثابت مربع والحد الأوسط ضعف الجداء.",
                [f"${poly([1, 2 * a, a * a])} = x^{{2}} {'+' if a > 0 else '-'} 2 \\times {abs(a)} \\times x + {abs(a)}^{{2}}$",
                 f"$= ({poly([1, a])})^{{2}}$"], rank=2)


def _common_factor(g, p, q):
    """g x (p x + q) expanded, with g the common factor."""
    return item(f"حلّل بإخراج العامل المشترك: ${poly([g * p, g * q, 0])}$",
                f"${poly([g, 0])}({poly([p, q])})$",
                [(f"${poly([g, 0])}({poly([p, g * q])})$", "partial_factor"),
                 (f"${poly([g, 0])}({poly([p, q, 0])})$", "factor_not_removed")],
                "العامل المشترك يُخرج من كل الحدود، ويبقى داخل القوسين ما تبقى من كل حد.",
                [f"${poly([g * p, g * q, 0])} = {poly([g, 0])} \\times {poly([p, 0])} + {poly([g, 0])} \\times {paren(q)}$",
                 f"$= {poly([g, 0])}({poly([p, q])})$"], rank=2)


def _factor_method(a):
    return item(f"لتحليل $x^{{2}} - {a * a}$ نلاحظ أنّ:",
                f"$x^{{2}} - {a * a} = x^{{2}} - {a}^{{2}}$",
                [(f"$x^{{2}} - {a * a} = (x - {a})^{{2}}$", "square_confusion"),
                 (f"$x^{{2}} - {a * a} = x^{{2}} - {a * a}^{{2}}$", "root_not_taken")],
                "الحد الثابت مربع عدد: نكتبه على شكل مربع.",
                [f"$x^{{2}} - {a}^{{2}} = (x - {a})(x + {a})$"], rank=2)


def _factor_error(a):
    return item(f"حلّل تلميذ: $x^{{2}} - {a * a} = (x - {a})^{{2}}$. ما التحليل الصحيح؟",
                f"$(x - {a})(x + {a})$",
                [(f"$(x - {a})^{{2}}$", "square_confusion"), (f"$(x - {a * a})(x + {a * a})$", "root_not_taken")],
                f"ننشر $(x - {a})^{{2}}$ فنجد حدًّا أوسط غير موجود في العبارة.",
                [f"$(x - {a})^{{2}} = {poly([1, -2 * a, a * a])}$", f"$x^{{2}} - {a * a} = (x - {a})(x + {a})$"], rank=3)


P_FACTOR = Skill(
    "p_factor", "التحليل إلى جداء عوامل",
    {**MIDDLE, "module": "B3"},
    "التحليل بإخراج عامل مشترك وبالمتطابقات الشهيرة.",
    "a^{2} - b^{2} = (a - b)(a + b), \\quad a^{2} + 2ab + b^{2} = (a + b)^{2}",
    "x^{2} - 9 = (x - 3)(x + 3)",
    "x^{2} - 9 = (x - 3)^{2}",
    {"square_confusion": "الخلط بين فرق مربعين ومربع فرق",
     "root_not_taken": "عدم أخذ الجذر التربيعي للحد الثابت",
     "middle_as_root": "أخذ معامل الحد الأوسط بدل نصفه",
     "square_sign": "خطأ في إشارة داخل المربع",
     "partial_factor": "إخراج العامل من حد واحد فقط",
     "factor_not_removed": "إبقاء العامل المشترك داخل القوسين"},
    [("difference", "application", _difference_squares,
      [(1, 3), (1, 5), (2, 3), (1, 7), (3, 2), (2, 5), (1, 4), (3, 4), (1, 6)]),
     ("perfect", "application", _perfect_square, [(a,) for a in (3, 5, -2, 4, -3, 6, -5, 7, -4)]),
     ("common", "application", _common_factor,
      [(3, 2, 3), (2, 5, 7), (4, 3, -1), (5, 2, 3), (6, 1, -2), (2, 3, -5), (7, 1, 3), (3, 4, -5)]),
     ("method", "method", _factor_method, [(6,), (8,)]),
     ("error", "error_analysis", _factor_error, [(4,), (9,)])],
    foundation_routes={"square_confusion": "p_expand", "middle_as_root": "p_expand"})


# --- zero product ------------------------------------------------------------------------------

def _zero_product(a, b):
    """(x - a)(x + b) = 0."""
    return item(f"حلّ المعادلة: $({poly([1, -a])})({poly([1, b])}) = 0$",
                f"${_roots([a, -b])}$",
                [(f"${_roots([-a, b])}$", "root_sign"), (f"${_roots([a])}$", "one_factor_only"),
                 (f"${_roots([a, b])}$" if b != a else None, "one_root_sign")],
                "جداء معدوم: أحد العاملين على الأقل معدوم.",
                [f"${poly([1, -a])} = 0$ أو ${poly([1, b])} = 0$", f"${_roots([a, -b])}$"], rank=1)


def _zero_product_coefficient(k, m, c):
    """(k x + m)(x - c) = 0."""
    root = F(-m, k)
    return item(f"حلّ المعادلة: $({poly([k, m])})({poly([1, -c])}) = 0$",
                f"${_roots([root, c])}$",
                [(f"${_roots([-m, c])}$", "coefficient_forgotten"), (f"${_roots([-root, -c])}$", "root_sign"),
                 (f"${_roots([c])}$", "one_factor_only")],
                "حل كل معادلة من الدرجة الأولى على حدة، مع القسمة على معامل x.",
                [f"${poly([k, m])} = 0$ أو ${poly([1, -c])} = 0$", f"$x = {n(root)}$ أو $x = {c}$"], rank=2)


def _zero_method(a, b):
    return item(f"لحل $({poly([1, -a])})({poly([1, b])}) = 0$ نكتب:",
                f"${poly([1, -a])} = 0 \\ \\vee\\ {poly([1, b])} = 0$",
                [(f"${poly([1, -a])} = 0$", "one_factor_only"), (f"${poly([1, -a])} = {poly([1, b])}$", "factors_equated")],
                "الجداء معدوم إذا انعدم أحد عامليه.",
                [f"${_roots([a, -b])}$"], rank=2)


def _zero_error(a, b):
    return item(f"كتب تلميذ: $({poly([1, -a])})({poly([1, b])}) = 0$ إذن ${_roots([-a, b])}$. ما الصواب؟",
                f"${_roots([a, -b])}$",
                [(f"${_roots([-a, b])}$", "root_sign"), (f"${_roots([a])}$", "one_factor_only")],
                "حل $x - a = 0$ هو $x = a$: الإشارة تتغير عند النقل.",
                [f"$x = {a}$ أو $x = {-b}$"], rank=3)


P_ZERO_PRODUCT = Skill(
    "p_zero_product", "معادلة جداء معدوم",
    {**MIDDLE, "module": "B4"},
    "حل معادلة من الشكل $(ax + b)(cx + d) = 0$.",
    "AB = 0 \\iff A = 0 \\ \\vee\\ B = 0",
    "(x - 3)(x + 2) = 0 \\Rightarrow S = \\{-2; 3\\}",
    "(x - 3)(x + 2) = 0 \\Rightarrow S = \\{-3; 2\\}",
    {"root_sign": "خطأ في إشارة الحل",
     "one_factor_only": "الاكتفاء بحل عامل واحد",
     "one_root_sign": "خطأ في إشارة أحد الحلين",
     "factors_equated": "مساواة العاملين بدل انعدام أحدهما",
     "coefficient_forgotten": "نسيان القسمة على معامل x"},
    [("simple", "application", _zero_product,
      [(3, 2), (5, 1), (2, 7), (4, 3), (1, 6), (6, 5), (7, 2), (2, 9), (8, 1)]),
     ("coefficient", "application", _zero_product_coefficient,
      [(2, -3, 4), (3, 1, -2), (2, 5, 1), (4, -1, 3), (3, -2, -5), (5, 2, 6), (2, 7, -1), (4, 3, 2), (3, 4, 5)]),
     ("simple_more", "application", _zero_product,
      [(-3, -5), (-1, 4), (9, 2), (-4, -6), (5, 8), (-2, 3), (10, 1), (3, 9)]),
     ("method", "method", _zero_method, [(4, 7), (2, 3)]),
     ("error", "error_analysis", _zero_error, [(5, 4), (6, 1)])],
    foundation_routes={"coefficient_forgotten": "p_linear", "root_sign": "p_linear"})

SKILLS += [P_SYSTEM, P_FACTOR, P_ZERO_PRODUCT]
MODULES.update({
    "B3": {"title": "الحساب الحرفي والتحليل",
           "checklist": ["أُخرج عاملًا مشتركًا", "أحلّل بالمتطابقات الشهيرة"]},
    "B4": {"title": "المعادلات والمتراجحات",
           "checklist": ["أحل معادلة جداء معدوم", "أتحقق من الحلول بالتعويض"]},
    "B5": {"title": "جمل معادلتين بمجهولين",
           "checklist": ["أحل جملة بالجمع أو بالتعويض", "أتحقق من الحل في المعادلتين"]},
})


# --- slope of a line through two points --------------------------------------------------------

def _slope(a, b, x1, x2):
    """The line y = a x + b through A(x1, y1) and B(x2, y2)."""
    y1, y2 = a * x1 + b, a * x2 + b
    return item(f"المستقيم $(d)$ تمثيل دالة تآلفية ويشمل النقطتين $A({x1}; {y1})$ و $B({x2}; {y2})$. ما معامل توجيهه؟",
                f"${a}$",
                [(f"${n(F(x2 - x1, y2 - y1))}$", "inverted_slope"), (f"${-a}$", "order_mixed"),
                 (f"${n(F(y2, x2))}$" if x2 != 0 and F(y2, x2) not in (a, -a) else None, "coordinates_ratio")],
                "معامل التوجيه هو فرق الترتيبين مقسومًا على فرق الفاصلتين، بالترتيب نفسه.",
                [f"$a = \\frac{{y_B - y_A}}{{x_B - x_A}} = \\frac{{{y2} - {paren(y1)}}}{{{x2} - {paren(x1)}}}$",
                 f"$a = \\frac{{{y2 - y1}}}{{{x2 - x1}}} = {a}$"],
                rank=1 if a > 0 else 2, diagram={"type": "graph", "a": a, "b": b, "at": x1})


def _slope_method(a, b, x1, x2):
    y1, y2 = a * x1 + b, a * x2 + b
    return item(f"لحساب معامل توجيه المستقيم $(AB)$ حيث $A({x1}; {y1})$ و $B({x2}; {y2})$ نكتب:",
                f"$\\frac{{{y2} - {paren(y1)}}}{{{x2} - {paren(x1)}}}$",
                [(f"$\\frac{{{x2} - {paren(x1)}}}{{{y2} - {paren(y1)}}}$", "inverted_slope"),
                 (f"$\\frac{{{y2} - {paren(y1)}}}{{{x1} - {paren(x2)}}}$", "order_mixed")],
                "الترتيبات في البسط والفواصل في المقام، بالترتيب نفسه.",
                [f"$= {a}$"], rank=2, diagram={"type": "graph", "a": a, "b": b, "at": x1})


def _slope_error(a, b, x1, x2):
    y1, y2 = a * x1 + b, a * x2 + b
    return item(f"للنقطتين $A({x1}; {y1})$ و $B({x2}; {y2})$ كتب تلميذ: $\\frac{{{y2} - {paren(y1)}}}{{{x1} - {paren(x2)}}} = {-a}$. ما معامل التوجيه الصحيح؟",
                f"${a}$",
                [(f"${-a}$", "order_mixed"), (f"${n(F(x2 - x1, y2 - y1))}$", "inverted_slope")],
                "بدأ التلميذ بالنقطة B في البسط وبالنقطة A في المقام.",
                [f"$\\frac{{{y2} - {paren(y1)}}}{{{x2} - {paren(x1)}}} = {a}$"], rank=3,
                diagram={"type": "graph", "a": a, "b": b, "at": x1})


P_AFFINE_SLOPE = Skill(
    "p_affine_slope", "معامل توجيه مستقيم",
    {**MIDDLE, "module": "B7"},
    "حساب معامل توجيه مستقيم يشمل نقطتين معلومتين.",
    "a = \\frac{y_B - y_A}{x_B - x_A}",
    "A(1; 3),\\ B(3; 7) \\Rightarrow a = \\frac{7 - 3}{3 - 1} = 2",
    "A(1; 3),\\ B(3; 7) \\Rightarrow a = \\frac{3 - 1}{7 - 3} = \\frac{1}{2}",
    {"inverted_slope": "قلب الكسر: فرق الفواصل على فرق الترتيبات",
     "order_mixed": "عدم احترام الترتيب نفسه في البسط والمقام",
     "coordinates_ratio": "قسمة ترتيب نقطة على فاصلتها"},
    [("positive", "application", _slope,
      [(2, 1, 1, 3), (3, -2, 0, 2), (1, 3, -2, 1), (4, -1, 1, 2), (2, -3, -1, 2), (3, 1, -1, 1), (1, -2, 2, 4), (2, 2, -3, 0),
       (4, 0, -1, 1)]),
     ("negative", "application", _slope,
      [(-2, 1, 1, 3), (-3, 2, 0, 2), (-1, 4, -2, 1), (-4, 1, 1, 2), (-2, -1, -1, 2), (-3, -2, -1, 1), (-1, 3, 2, 4),
       (-2, 3, -3, 0), (-4, 2, -1, 1)]),
     ("fraction_points", "application", _slope,
      [(1, 1, -3, 3), (2, -4, 1, 4), (3, 3, -2, 0), (-1, -3, -4, 2), (-2, 4, 2, 3), (1, -4, -1, 4), (-3, 1, 2, -1),
       (2, 0, -2, 2)]),
     ("method", "method", _slope_method, [(3, -1, 1, 3), (-2, 2, 0, 3)]),
     ("error", "error_analysis", _slope_error, [(2, 1, 0, 2), (-3, 4, 1, 2)])],
    foundation_routes={"order_mixed": "p_signs", "inverted_slope": "p_fractions"})

SKILLS += [P_AFFINE_SLOPE]


# --- weighted mean of marks (the 4AM statistics module) ----------------------------------------

def _table_mean(*values):
    """A frequency table; when its values are 1, 2, ... the bar numbers are the values and the
    chart shows the table (other values would sit under the wrong numbers)."""
    counts = [k for _, k in values]
    plain = [v for v, _ in values] == list(range(1, len(values) + 1)) and len(values) <= 4
    return refigured(st._frequency_mean(*values), {"type": "bars", "values": counts} if plain else None)


def _mean_skill():
    return Skill(
        "p_weighted_mean", "المعدل المتوازن",
        {**MIDDLE, "module": "B8"},
        "حساب معدل علامات بمعاملات ووسط حسابي لسلسلة من جدول تكرارات.",
        st.MEAN_WEIGHTED.rule,
        st.MEAN_WEIGHTED.correct_example,
        st.MEAN_WEIGHTED.common_error,
        st.MEAN_WEIGHTED.misconceptions,
        [("marks", "application", st._weighted,
          [((13, 2), (10, 3), (16, 1)), ((9, 3), (14, 2), (12, 1)), ((15, 2), (8, 2), (11, 1)), ((12, 4), (16, 1)),
           ((7, 2), (13, 3)), ((10, 1), (14, 4)), ((11, 3), (17, 1), (9, 1)), ((16, 3), (12, 2)), ((14, 1), (9, 4))]),
         ("table", "application", _table_mean,
          [((1, 4), (2, 3), (3, 3)), ((5, 2), (10, 6), (15, 2)), ((2, 5), (4, 4), (6, 1)), ((10, 3), (11, 4), (13, 3)),
           ((0, 2), (1, 5), (2, 3)), ((6, 4), (8, 5), (9, 1)), ((4, 2), (7, 6), (12, 2)), ((3, 6), (5, 3), (8, 1)),
           ((14, 2), (15, 5), (17, 3))]),
         ("marks_more", "application", st._weighted,
          [((8, 3), (12, 2)), ((15, 4), (10, 1)), ((6, 1), (11, 4)), ((13, 3), (18, 2)), ((9, 2), (12, 3)),
           ((16, 1), (13, 4)), ((10, 3), (15, 2)), ((7, 4), (17, 1))]),
         ("method", "method", st._mean_method, [((14, 2), (11, 3)), ((12, 1), (15, 4))]),
         ("error", "error_analysis", st._mean_error, [((12, 3), (6, 1)), ((11, 2), (15, 3))])])


P_WEIGHTED_MEAN = _mean_skill()
SKILLS += [P_WEIGHTED_MEAN]
