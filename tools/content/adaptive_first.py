"""1AS skills of the geometry and statistics modules: coordinates of vectors, and the mean and
median of a small series."""
from adaptive_lib import Skill, item, pair as _pair, paren


def _vector_ab(xa, ya, xb, yb):
    return item(f"في معلم للمستوي: $A{_pair(xa, ya)}$ و $B{_pair(xb, yb)}$. ما إحداثيا الشعاع $\\overrightarrow{{AB}}$؟",
                f"$\\overrightarrow{{AB}}{_pair(xb - xa, yb - ya)}$",
                [(f"$\\overrightarrow{{AB}}{_pair(xa - xb, ya - yb)}$", "order_reversed"),
                 (f"$\\overrightarrow{{AB}}{_pair(xb + xa, yb + ya)}$", "added_coordinates"),
                 (f"$\\overrightarrow{{AB}}{_pair(xb - ya, yb - xa)}$", "mixed_coordinates")],
                "إحداثيا $\\overrightarrow{AB}$: إحداثيا النهاية B ناقص إحداثيي البداية A.",
                [f"$x_B - x_A = {xb} - {paren(xa)} = {xb - xa}$", f"$y_B - y_A = {yb} - {paren(ya)} = {yb - ya}$"], rank=1)


def _vector_sum(a, b, c, d):
    return item(f"$\\vec{{u}}{_pair(a, b)}$ و $\\vec{{v}}{_pair(c, d)}$. ما إحداثيا $\\vec{{u}} + \\vec{{v}}$؟",
                f"${_pair(a + c, b + d)}$",
                [(f"${_pair(a + b, c + d)}$", "components_mixed"), (f"${_pair(a * c, b * d)}$", "multiplied"),
                 (f"${_pair(a - c, b - d)}$", "subtracted")],
                "نجمع الفاصلتين معًا والترتيبين معًا.",
                [f"$\\vec{{u}} + \\vec{{v}}\\left({a} + {paren(c)}\\,;\\,{b} + {paren(d)}\\right)$",
                 f"$\\vec{{u}} + \\vec{{v}}{_pair(a + c, b + d)}$"], rank=2)


def _vector_scale(k, a, b):
    times = {1: "", -1: "-"}.get(k, str(k))
    return item(f"$\\vec{{u}}{_pair(a, b)}$. ما إحداثيا الشعاع ${times}\\vec{{u}}$؟",
                f"${_pair(k * a, k * b)}$",
                [(f"${_pair(k * a, b)}$", "partial_scaling"), (f"${_pair(k + a, k + b)}$", "added_scalar")],
                "نضرب كل مركبة في العدد نفسه.",
                [f"${times}\\vec{{u}}{_pair(k * a, k * b)}$"], rank=1)


def _vector_method(xa, ya, xb, yb):
    return item(f"لحساب إحداثيي $\\overrightarrow{{AB}}$ حيث $A{_pair(xa, ya)}$ و $B{_pair(xb, yb)}$ نكتب:",
                f"$\\left({xb} - {paren(xa)}\\,;\\,{yb} - {paren(ya)}\\right)$",
                [(f"$\\left({xa} - {paren(xb)}\\,;\\,{ya} - {paren(yb)}\\right)$", "order_reversed"),
                 (f"$\\left({xb} + {paren(xa)}\\,;\\,{yb} + {paren(ya)}\\right)$", "added_coordinates")],
                "نبدأ دائمًا بإحداثيي النهاية.",
                [f"$\\overrightarrow{{AB}}{_pair(xb - xa, yb - ya)}$"], rank=2)


def _vector_error(xa, ya, xb, yb):
    return item(f"$A{_pair(xa, ya)}$ و $B{_pair(xb, yb)}$. كتب تلميذ: $\\overrightarrow{{AB}}{_pair(xa - xb, ya - yb)}$. ما الصواب؟",
                f"$\\overrightarrow{{AB}}{_pair(xb - xa, yb - ya)}$",
                [(f"$\\overrightarrow{{AB}}{_pair(xa - xb, ya - yb)}$", "order_reversed"),
                 (f"$\\overrightarrow{{AB}}{_pair(xb + xa, yb + ya)}$", "added_coordinates")],
                "ما كتبه التلميذ هو إحداثيا $\\overrightarrow{BA}$.",
                [f"$\\overrightarrow{{AB}} = -\\overrightarrow{{BA}}$"], rank=3)


AS1_VECTORS = Skill(
    "as1_vector_coordinates", "إحداثيات شعاع في معلم",
    {"contexts": [{"level": "1AS", "stream": "science_core", "module": "AS1_GEO"}]},
    "إحداثيا شعاع معرّف بنقطتين، ومجموع شعاعين، وجداء شعاع في عدد.",
    "\\overrightarrow{AB}(x_B - x_A\\,;\\,y_B - y_A)",
    "A(1\\,;\\,2),\\ B(4\\,;\\,-1) \\Rightarrow \\overrightarrow{AB}(3\\,;\\,-3)",
    "A(1\\,;\\,2),\\ B(4\\,;\\,-1) \\Rightarrow \\overrightarrow{AB}(-3\\,;\\,3)",
    {"order_reversed": "طرح إحداثيي النهاية من إحداثيي البداية",
     "added_coordinates": "جمع الإحداثيات بدل طرحها",
     "mixed_coordinates": "الخلط بين الفاصلة والترتيب",
     "components_mixed": "جمع مركبتي الشعاع نفسه",
     "multiplied": "ضرب المركبات بدل جمعها",
     "subtracted": "طرح المركبات بدل جمعها",
     "partial_scaling": "ضرب المركبة الأولى فقط",
     "added_scalar": "جمع العدد إلى المركبات بدل ضربها"},
    [("from_points", "application", _vector_ab,
      [(1, 2, 4, -1), (-2, 3, 1, 5), (0, -1, 3, 2), (2, 2, -1, 4), (-3, -2, 2, 1), (4, 1, 1, -3), (-1, 5, 2, 0),
       (3, -4, -2, -1), (5, 0, 1, 3)]),
     ("sum", "application", _vector_sum,
      [(2, 3, 1, -4), (-1, 5, 3, 2), (4, -2, -3, 1), (0, 3, 2, -5), (3, 1, 2, 4), (-2, -3, 5, 1), (1, -1, -4, 6),
       (5, 2, -1, -3), (2, 6, 3, -2)]),
     ("scale", "application", _vector_scale,
      [(2, 3, -1), (3, -2, 4), (-2, 1, 5), (4, 2, -3), (-3, -1, 2), (2, -5, 4), (5, 1, -2), (-1, 3, 6)]),
     ("method", "method", _vector_method, [(2, -1, 5, 3), (-3, 4, 1, 1)]),
     ("error", "error_analysis", _vector_error, [(1, 3, 4, 7), (-2, 0, 3, -4)])])

SKILLS = [AS1_VECTORS]
MODULES = {"AS1_GEO": {"title": "الهندسة والأشعة",
                       "checklist": ["أحسب إحداثيي شعاع معرّف بنقطتين", "أجمع شعاعين وأضرب شعاعًا في عدد"]}}
