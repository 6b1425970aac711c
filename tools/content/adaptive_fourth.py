"""More 4AM goals: reducing fractions, distance in a frame, the converses of Pythagoras and Thales,
trigonometry in the right triangle, inequalities, the mean and where two lines meet."""
from fractions import Fraction as F
from math import gcd, isqrt

from adaptive_lib import Skill, item, pair, paren, poly, refigured, tex_num as n
from adaptive_streams import dec

MIDDLE = {"level": "4AM", "streams": ["common_core"]}


def _smallest_common_prime(a, b):
    g = gcd(a, b)
    p = 2
    while g % p:
        p += 1
    return p


# --- reducing a fraction by the greatest common divisor ------------------------------------------

def _reduce(a, b):
    g, p = gcd(a, b), _smallest_common_prime(a, b)
    return item(f"اكتب الكسر $\\frac{{{a}}}{{{b}}}$ على شكل كسر غير قابل للاختزال.",
                f"$\\frac{{{a // g}}}{{{b // g}}}$",
                [(f"$\\frac{{{a // p}}}{{{b // p}}}$" if p != g else None, "partial_reduction"),
                 (f"$\\frac{{{a - p}}}{{{b - p}}}$", "subtract_same"),
                 (f"$\\frac{{{a // g}}}{{{b}}}$", "one_term_divided")],
                "نقسم البسط والمقام على قاسمهما المشترك الأكبر.",
                [f"$\\text{{PGCD}}({a}; {b}) = {g}$", f"$\\frac{{{a}}}{{{b}}} = \\frac{{{a} \\div {g}}}{{{b} \\div {g}}} = \\frac{{{a // g}}}{{{b // g}}}$"],
                rank=1 if p == g else 2, domain="الكسر غير القابل للاختزال")


def _pgcd(a, b):
    g, p = gcd(a, b), _smallest_common_prime(a, b)
    return item(f"احسب $\\text{{PGCD}}({a}; {b})$ بخوارزمية إقليدس.",
                f"${g}$",
                [(f"${a * b // g}$", "lcm_instead"), (f"${p}$" if p != g else None, "common_divisor_not_greatest"),
                 (f"${a % b}$" if a % b not in (0, g) else None, "first_remainder")],
                "آخر باقٍ غير معدوم في خوارزمية إقليدس هو القاسم المشترك الأكبر.",
                _euclid_lines(a, b), rank=2)


def _euclid_lines(a, b):
    lines = []
    while b:
        lines.append(f"${a} = {b} \\times {a // b} + {a % b}$")
        a, b = b, a % b
    return lines


def _reduce_method(a, b):
    g = gcd(a, b)
    return item(f"لجعل الكسر $\\frac{{{a}}}{{{b}}}$ غير قابل للاختزال مرة واحدة نقسم حديه على:",
                f"$\\text{{PGCD}}({a}; {b}) = {g}$",
                [(f"${_smallest_common_prime(a, b)}$", "partial_reduction"),
                 (f"$\\text{{PPCM}}({a}; {b}) = {a * b // g}$", "lcm_instead")],
                "القاسم المشترك الأكبر يختزل الكسر مرة واحدة.",
                [f"$\\frac{{{a}}}{{{b}}} = \\frac{{{a // g}}}{{{b // g}}}$"], rank=2)


def _reduce_error(a, b):
    g = gcd(a, b)
    return item(f"كتب تلميذ: $\\frac{{{a}}}{{{b}}} = \\frac{{{a - 2}}}{{{b - 2}}}$ بطرح 2 من الحدين. ما الاختزال الصحيح؟",
                f"$\\frac{{{a // g}}}{{{b // g}}}$",
                [(f"$\\frac{{{a - 2}}}{{{b - 2}}}$", "subtract_same"), (f"$\\frac{{{a // g}}}{{{b}}}$", "one_term_divided")],
                "الاختزال قسمة الحدين على العدد نفسه، لا طرح العدد نفسه منهما.",
                [f"$\\frac{{{a}}}{{{b}}} = \\frac{{{a // g} \\times {g}}}{{{b // g} \\times {g}}} = \\frac{{{a // g}}}{{{b // g}}}$"], rank=3)


P_REDUCE = Skill(
    "p_reduce", "القاسم المشترك الأكبر واختزال كسر",
    {**MIDDLE, "module": "B1"},
    "حساب القاسم المشترك الأكبر لعددين بخوارزمية إقليدس وكتابة كسر على شكل غير قابل للاختزال.",
    "\\frac{a}{b} = \\frac{a \\div d}{b \\div d}, \\quad d = \\text{PGCD}(a; b)",
    "\\text{PGCD}(84; 126) = 42 \\Rightarrow \\frac{84}{126} = \\frac{2}{3}",
    "\\text{PGCD}(84; 126) = 21 \\Rightarrow \\frac{84}{126} = \\frac{4}{6}",
    {"partial_reduction": "القسمة على قاسم مشترك غير الأكبر",
     "subtract_same": "طرح العدد نفسه من البسط والمقام",
     "one_term_divided": "قسمة البسط وحده",
     "lcm_instead": "الخلط بين القاسم المشترك الأكبر والمضاعف المشترك الأصغر",
     "common_divisor_not_greatest": "أخذ قاسم مشترك غير الأكبر",
     "first_remainder": "التوقف عند الباقي الأول في خوارزمية إقليدس"},
    [("reduce", "application", _reduce,
      [(84, 126), (36, 48), (45, 75), (56, 98), (60, 84), (72, 120), (35, 63), (90, 126), (144, 180), (51, 85),
       (132, 198), (28, 70), (48, 80), (66, 110)]),
     ("pgcd", "application", _pgcd,
      [(126, 84), (252, 144), (165, 99), (210, 126), (96, 60), (180, 108), (195, 117), (312, 234), (147, 105),
       (288, 216), (225, 135), (364, 156), (198, 132), (240, 150)]),
     ("method", "method", _reduce_method, [(84, 126), (60, 90)]),
     ("error", "error_analysis", _reduce_error, [(36, 48), (45, 60)])],
    foundation_routes={"one_term_divided": "p_fractions"})


# --- distance between two points ---------------------------------------------------------------

def _root_text(k):
    """sqrt(k) as a pupil leaves it: a whole number when k is a perfect square."""
    return str(isqrt(k)) if isqrt(k) ** 2 == k else f"\\sqrt{{{k}}}"


def _eq_reduced(num, den):
    """num/den, then its reduced form when that reads differently."""
    shown, reduced = f"\\frac{{{dec(num)}}}{{{dec(den)}}}", n(F(num) / F(den))
    return shown if shown == reduced else f"{shown} = {reduced}"


def _distance(x1, y1, dx, dy):
    x2, y2 = x1 + dx, y1 + dy
    sq = dx * dx + dy * dy
    root = isqrt(sq)
    right = str(root) if root * root == sq else f"\\sqrt{{{sq}}}"
    return item(f"في معلم متعامد ومتجانس، $A{pair(x1, y1)}$ و $B{pair(x2, y2)}$. احسب الطول $AB$.",
                f"$AB = {right}$",
                [(f"$AB = {sq}$", "forget_root"), (f"$AB = {abs(dx) + abs(dy)}$", "add_differences"),
                 (f"$AB = {_root_text((x1 + x2) ** 2 + (y1 + y2) ** 2)}$", "sum_coordinates")],
                "$AB = \\sqrt{(x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2}}$",
                [f"$x_{{B}} - x_{{A}} = {x2} - {paren(x1)} = {dx}, \\quad y_{{B}} - y_{{A}} = {y2} - {paren(y1)} = {dy}$",
                 f"$AB = \\sqrt{{{paren(dx)}^{{2}} + {paren(dy)}^{{2}}}} = \\sqrt{{{sq}}}" + (f" = {root}$" if root * root == sq else "$")],
                rank=1 if root * root == sq else 2, domain="في معلم متعامد ومتجانس")


def _distance_method():
    return item("في معلم متعامد ومتجانس، المسافة بين $A(x_{A}; y_{A})$ و $B(x_{B}; y_{B})$ هي:",
                "$\\sqrt{(x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2}}$",
                [("$(x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2}$", "forget_root"),
                 ("$\\sqrt{(x_{B} + x_{A})^{2} + (y_{B} + y_{A})^{2}}$", "sum_coordinates"),
                 ("$(x_{B} - x_{A}) + (y_{B} - y_{A})$", "add_differences")],
                "القاعدة هي خاصية فيثاغورس في المثلث القائم الذي وتره [AB].",
                ["$AB^{2} = (x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2}$"], rank=2)


def _distance_error(x1, y1, dx, dy):
    x2, y2 = x1 + dx, y1 + dy
    sq = dx * dx + dy * dy
    return item(f"$A{pair(x1, y1)}$ و $B{pair(x2, y2)}$ في معلم متعامد ومتجانس. كتب تلميذ: $AB = {abs(dx)} + {abs(dy)} = {abs(dx) + abs(dy)}$. ما الصواب؟",
                f"$AB = {isqrt(sq)}$",
                [(f"$AB = {abs(dx) + abs(dy)}$", "add_differences"), (f"$AB = {sq}$", "forget_root")],
                "نجمع مربعي الفرقين ثم نأخذ الجذر.",
                [f"$AB = \\sqrt{{{dx * dx} + {dy * dy}}} = {isqrt(sq)}$"], rank=3)


P_DISTANCE = Skill(
    "p_distance", "المسافة بين نقطتين في معلم",
    {**MIDDLE, "module": "B10"},
    "حساب المسافة بين نقطتين علمت إحداثياتهما في معلم متعامد ومتجانس.",
    "AB = \\sqrt{(x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2}}",
    "A(1; 2),\\ B(4; 6) \\Rightarrow AB = \\sqrt{9 + 16} = 5",
    "A(1; 2),\\ B(4; 6) \\Rightarrow AB = 3 + 4 = 7",
    {"forget_root": "نسيان الجذر التربيعي",
     "add_differences": "جمع الفرقين دون تربيع",
     "sum_coordinates": "جمع الإحداثيات بدل طرحها"},
    [("exact", "application", _distance,
      [(1, 2, 3, 4), (-2, 1, 4, 3), (0, -3, 6, 8), (3, -1, -4, 3), (-1, -2, 5, 12), (2, 5, -6, -8), (-4, 0, 8, 6),
       (1, -5, 12, 5), (-3, 2, 3, -4), (5, 1, -8, 6), (-2, -4, 6, -8), (0, 2, -5, -12), (4, -2, -3, 4)]),
     ("root", "application", _distance,
      [(1, 1, 1, 2), (-2, 3, 3, 1), (0, -1, 2, 3), (2, -2, -1, 4), (-1, 0, 3, -2), (3, 4, -1, -3), (-3, -1, 2, 5),
       (1, -3, -4, 1), (0, 0, 5, 1), (-2, 2, 1, -5), (4, 1, -2, -3), (2, 0, 1, -3), (-1, -1, 4, 1)]),
     ("method", "method", lambda _: _distance_method(), [(0,)]),
     ("error", "error_analysis", _distance_error, [(1, 2, 3, 4), (-1, 3, 6, 8), (2, -1, 5, 12)])],
    foundation_routes={"forget_root": "p_powers", "sum_coordinates": "p_signs"})


# --- the converse of Pythagoras ----------------------------------------------------------------

def _right_vertex(sides, names):
    """Sides of the triangle named by the segments in `names`, the longest opposite the right angle."""
    (s1, n1), (s2, n2), (s3, n3) = sorted(zip(sides, names))
    vertex = next(ch for ch in "ABC" if ch not in n3)
    ends = [ch for ch in n3]
    shown = " و ".join(f"${nm} = {dec(s)}$" for s, nm in zip(sides, names))
    others = [ch for ch in "ABC" if ch != vertex]
    return item(f"مثلث $ABC$ فيه {shown}. بيّن أنه قائم وعيّن رأس الزاوية القائمة.",
                f"$\\widehat{{{others[0]}{vertex}{others[1]}}} = 90^{{\\circ}}$",
                [(f"$\\widehat{{{vertex}{ends[0]}{ends[1]}}} = 90^{{\\circ}}$", "longest_side_vertex"),
                 (f"$\\widehat{{{vertex}{ends[1]}{ends[0]}}} = 90^{{\\circ}}$", "longest_side_vertex")],
                "الزاوية القائمة تقابل أطول ضلع.",
                [f"${n3}^{{2}} = {dec(s3 * s3)}, \\quad {n1}^{{2}} + {n2}^{{2}} = {dec(s1 * s1)} + {dec(s2 * s2)} = {dec(s1 * s1 + s2 * s2)}$",
                 f"${n3}^{{2}} = {n1}^{{2}} + {n2}^{{2}}$"], rank=2)


def _converse_equality(a, b, c):
    """a, b, c in tenths: AB = a, AC = b, BC = c, right or not."""
    a, b, c = F(a, 10), F(b, 10), F(c, 10)
    right_angle = a * a + b * b == c * c
    return item(f"مثلث $ABC$ فيه $AB = {dec(a)}$ و $AC = {dec(b)}$ و $BC = {dec(c)}$. أيّ العبارات صحيحة؟",
                "$BC^{2} = AB^{2} + AC^{2}$" if right_angle else f"$BC^{{2}} = {dec(c * c)} \\neq AB^{{2}} + AC^{{2}} = {dec(a * a + b * b)}$",
                [(f"$BC = AB + AC = {dec(a + b)}$" if right_angle else "$BC^{2} = AB^{2} + AC^{2}$",
                  "add_sides" if right_angle else "near_equal"),
                 ("$AB^{2} = AC^{2} + BC^{2}$", "longest_side_vertex")],
                "نقارن مربع أطول ضلع بمجموع مربعي الضلعين الآخرين.",
                [f"$BC^{{2}} = {dec(c * c)}, \\quad AB^{{2}} + AC^{{2}} = {dec(a * a + b * b)}$",
                 "إذن المثلث قائم في $A$." if right_angle else "إذن المثلث غير قائم."], rank=3)


def _converse_method():
    return item("لإثبات أن مثلثًا $ABC$ أطول أضلاعه $[BC]$ قائم نتحقق من:",
                "$BC^{2} = AB^{2} + AC^{2}$",
                [("$BC = AB + AC$", "add_sides"), ("$AB^{2} = AC^{2} + BC^{2}$", "longest_side_vertex")],
                "الخاصية العكسية لفيثاغورس تستعمل مربع أطول ضلع.",
                ["إذا كان $BC^{2} = AB^{2} + AC^{2}$ فإن المثلث قائم في $A$."], rank=2)


def _converse_error():
    return item("مثلث $ABC$ فيه $AB = 6$ و $AC = 8$ و $BC = 10$. كتب تلميذ: المثلث قائم في $B$. ما الصواب؟",
                "$\\widehat{BAC} = 90^{\\circ}$",
                [("$\\widehat{ABC} = 90^{\\circ}$", "longest_side_vertex"), ("$\\widehat{ACB} = 90^{\\circ}$", "longest_side_vertex")],
                "أطول ضلع هو الوتر، والزاوية القائمة هي الزاوية المقابلة له.",
                ["$BC^{2} = 100 = 36 + 64 = AB^{2} + AC^{2}$"], rank=3)


P_PYTHAGORAS_CONVERSE = Skill(
    "p_pythagoras_converse", "الخاصية العكسية لفيثاغورس",
    {**MIDDLE, "module": "B10"},
    "إثبات أن مثلثًا قائم أو غير قائم بمقارنة مربع أطول ضلع بمجموع مربعي الضلعين الآخرين.",
    "BC^{2} = AB^{2} + AC^{2} \\Rightarrow \\widehat{BAC} = 90^{\\circ}",
    "AB = 5,\\ AC = 12,\\ BC = 13:\\ 169 = 25 + 144 \\Rightarrow \\widehat{BAC} = 90^{\\circ}",
    "AB = 5,\\ AC = 12,\\ BC = 13 \\Rightarrow \\widehat{ABC} = 90^{\\circ}",
    {"longest_side_vertex": "وضع الزاوية القائمة عند طرف أطول ضلع",
     "add_sides": "جمع الأطوال بدل مربعاتها",
     "near_equal": "الحكم بالقائمية رغم عدم تساوي المربعين"},
    [("vertex", "application", _right_vertex,
      [((3, 4, 5), ("AB", "AC", "BC")), ((6, 10, 8), ("AB", "AC", "BC")), ((13, 5, 12), ("AB", "AC", "BC")),
       ((8, 17, 15), ("AB", "BC", "AC")), ((9, 15, 12), ("AC", "AB", "BC")), ((24, 7, 25), ("AB", "AC", "BC")),
       ((20, 12, 16), ("BC", "AB", "AC")), ((10, 26, 24), ("AC", "BC", "AB")), ((15, 9, 12), ("BC", "AC", "AB")),
       ((F(9, 2), 6, F(15, 2)), ("AB", "AC", "BC")), ((21, 29, 20), ("AB", "BC", "AC")), ((35, 12, 37), ("AC", "AB", "BC")),
       ((40, 41, 9), ("BC", "AB", "AC")), ((16, 34, 30), ("AC", "AB", "BC"))]),
     ("equality", "application", _converse_equality,
      [(6, 8, 10), (45, 60, 75), (5, 12, 14), (9, 12, 15), (30, 40, 52), (15, 20, 25), (7, 24, 25), (40, 50, 60),
       (12, 16, 20), (20, 21, 29), (8, 15, 18), (36, 48, 60), (24, 32, 40), (10, 24, 26), (18, 24, 30)]),
     ("method", "method", lambda _: _converse_method(), [(0,)]),
     ("error", "error_analysis", lambda _: _converse_error(), [(0,)])])


# --- the converse of Thales --------------------------------------------------------------------

def _thales_ratio(am, ab, an, ac):
    return item(f"النقط $A$ و $M$ و $B$ في استقامية وكذلك $A$ و $N$ و $C$ وبالترتيب نفسه، حيث $AM = {dec(am)}$ و $AB = {dec(ab)}$ و $AN = {dec(an)}$ و $AC = {dec(ac)}$. قارن $\\frac{{AM}}{{AB}}$ و $\\frac{{AN}}{{AC}}$.",
                f"$\\frac{{AM}}{{AB}} = \\frac{{AN}}{{AC}} = {n(F(am) / F(ab))}$",
                [("$\\frac{AM}{AB} \\neq \\frac{AN}{AC}$", "segment_ratio"),
                 (f"$\\frac{{AM}}{{AB}} = {n(F(ab) / F(am))}$", "inverted_ratio")],
                "نحسب كل نسبة على حدة ثم نقارن؛ تساويهما مع الترتيب نفسه يعطي التوازي.",
                [f"$\\frac{{AM}}{{AB}} = {_eq_reduced(am, ab)}, \\quad \\frac{{AN}}{{AC}} = {_eq_reduced(an, ac)}$",
                 "إذن $(MN) \\parallel (BC)$."], rank=2)


def _thales_figure(am, ab):
    """AM and AB scaled to whole numbers: the figure only needs their ratio."""
    scale = F(am).denominator * F(ab).denominator
    return {"type": "thales", "a": int(F(ab) * scale), "c": int(F(am) * scale)}


def _thales_missing(am, ab, ac):
    an = F(am) * F(ac) / F(ab)
    # The figure draws the parallel the length must give; the length itself is not drawn.
    return refigured(item(f"النقط $A$ و $M$ و $B$ في استقامية وكذلك $A$ و $N$ و $C$ وبالترتيب نفسه، حيث $AM = {dec(am)}$ و $AB = {dec(ab)}$ و $AC = {dec(ac)}$. ما الطول $AN$ الذي يجعل $(MN) \\parallel (BC)$؟",
                f"$AN = {dec(an)}$",
                [(f"$AN = {dec(F(am) * F(ab) / F(ac))}$", "inverted_ratio"),
                 (f"$AN = {dec(F(ac) - (F(ab) - F(am)))}$", "difference_instead"),
                 (f"$AN = {dec(F(ab) * F(ac) / F(am))}$", "segment_ratio")],
                "يجب أن يكون $\\frac{AN}{AC} = \\frac{AM}{AB}$.",
                [f"$AN = \\frac{{AM \\times AC}}{{AB}} = \\frac{{{dec(am)} \\times {dec(ac)}}}{{{dec(ab)}}} = {dec(an)}$"], rank=3),
                     _thales_figure(am, ab))


def _thales_converse_method():
    return item("النقط $A$ و $M$ و $B$ في استقامية وكذلك $A$ و $N$ و $C$ وبالترتيب نفسه. لإثبات أن $(MN) \\parallel (BC)$ نتحقق من:",
                "$\\frac{AM}{AB} = \\frac{AN}{AC}$",
                [("$\\frac{AM}{AB} = \\frac{MN}{BC}$", "third_ratio"), ("$\\frac{AM}{MB} = \\frac{AN}{AC}$", "segment_ratio")],
                "الخاصية العكسية تستعمل النسبتين على المستقيمين المتقاطعين في A فقط.",
                ["$\\frac{AM}{AB} = \\frac{AN}{AC}$ مع الترتيب نفسه يعطي $(MN) \\parallel (BC)$."], rank=2)


def _thales_converse_error(am, ab, an, ac):
    return item(f"$AM = {am}$ و $AB = {ab}$ و $AN = {an}$ و $AC = {ac}$ والنقط بالترتيب نفسه. قارن تلميذ $\\frac{{AM}}{{MB}}$ و $\\frac{{AN}}{{AC}}$ فاستنتج أن المستقيمين غير متوازيين. ما الصواب؟",
                f"$\\frac{{AM}}{{AB}} = \\frac{{AN}}{{AC}} = {n(F(am, ab))}$",
                [("$\\frac{AM}{AB} \\neq \\frac{AN}{AC}$", "segment_ratio"), (f"$\\frac{{AM}}{{AB}} = {n(F(ab, am))}$", "inverted_ratio")],
                "نقارن AM بـ AB كاملًا لا بـ MB.",
                [f"$\\frac{{{am}}}{{{ab}}} = \\frac{{{an}}}{{{ac}}} = {n(F(am, ab))}$"], rank=3)


P_THALES_CONVERSE = Skill(
    "p_thales_converse", "الخاصية العكسية لطالس",
    {**MIDDLE, "module": "B9"},
    "إثبات توازي مستقيمين بتساوي نسبتين مع ترتيب النقط نفسه.",
    "\\frac{AM}{AB} = \\frac{AN}{AC} \\Rightarrow (MN) \\parallel (BC)",
    "AM = 2,\\ AB = 5,\\ AN = 3,\\ AC = 7{,}5:\\ \\frac{2}{5} = \\frac{3}{7{,}5} \\Rightarrow (MN) \\parallel (BC)",
    "AM = 2,\\ AB = 5,\\ AN = 3,\\ AC = 7{,}5:\\ \\frac{AM}{AB} \\neq \\frac{AN}{AC}",
    {"segment_ratio": "مقارنة AM بـ MB بدل AB",
     "inverted_ratio": "قلب النسبة",
     "difference_instead": "استعمال الفرق بين الأطوال بدل النسبة",
     "third_ratio": "استعمال النسبة الثالثة MN على BC"},
    [("ratio", "application", _thales_ratio,
      [(2, 5, 3, F(15, 2)), (3, 4, 6, 8), (4, 10, 2, 5), (1, 3, F(3, 2), F(9, 2)), (5, 8, F(15, 2), 12),
       (6, 9, 4, 6), (2, 7, 4, 14), (F(5, 2), 10, 3, 12), (3, 5, F(21, 10), F(7, 2)), (4, 6, 6, 9), (7, 10, F(14, 5), 4),
       (F(3, 2), 6, 2, 8), (9, 12, 6, 8)]),
     ("missing", "application", _thales_missing,
      [(2, 5, 10), (3, 4, 8), (4, 10, 5), (6, 9, 12), (5, 8, 16), (2, 6, 9), (3, 12, 10), (F(3, 2), 6, 10),
       (7, 10, 20), (4, 5, 15), (9, 12, 16), (F(5, 2), 10, 6), (8, 10, 15)]),
     ("method", "method", lambda _: _thales_converse_method(), [(0,)]),
     ("error", "error_analysis", _thales_converse_error, [(2, 6, 3, 9), (4, 10, 6, 15), (3, 9, 4, 12)])],
    foundation_routes={"inverted_ratio": "p_proportion"})


# --- trigonometry in the right triangle -----------------------------------------------------------

def _triangle(ab, ac, bc):
    """The figure of a right triangle at A labelled AB, AC, BC: whole sides over their common factor."""
    k = gcd(gcd(ab, ac), bc)
    return {"type": "right_triangle", "triangle": [ab // k, ac // k, bc // k], "a": k}


def _cos_ratio(a, b, c, names):
    """Right angle at A; AB = a, AC = b, BC = c; asks cos of the angle at the first name."""
    at, adj, opp = names
    side = "AB" if at == "ABC" else "AC"
    return refigured(item(f"مثلث $ABC$ قائم في $A$ حيث $AB = {a}$ و $AC = {b}$ و $BC = {c}$. احسب $\\cos \\widehat{{{at}}}$.",
                f"$\\cos \\widehat{{{at}}} = {n(F(adj, c))}$",
                [(f"$\\cos \\widehat{{{at}}} = {n(F(opp, c))}$", "opposite_side"),
                 (f"$\\cos \\widehat{{{at}}} = {n(F(c, adj))}$", "inverted_ratio"),
                 (f"$\\cos \\widehat{{{at}}} = {n(F(adj, opp))}$", "tangent_instead")],
                "جيب تمام زاوية حادة = الضلع المجاور ÷ الوتر.",
                [f"$\\cos \\widehat{{{at}}} = \\frac{{{side}}}{{BC}} = {_eq_reduced(adj, c)}$"], rank=1),
                     _triangle(a, b, c))


def _cos_length(adj, cos_tenths):
    cos = F(cos_tenths, 10)
    hyp = F(adj) / cos
    return item(f"مثلث $ABC$ قائم في $A$ حيث $AB = {dec(adj)}$ و $\\cos \\widehat{{ABC}} = {dec(cos)}$. احسب $BC$.",
                f"$BC = {dec(hyp)}$",
                [(f"$BC = {dec(adj * cos)}$", "multiply_instead"), (f"$BC = {dec(cos / adj)}$", "inverted_ratio"),
                 (f"$BC = {dec(adj + cos)}$", "add_instead")],
                "$\\cos \\widehat{ABC} = \\frac{AB}{BC}$، إذن $BC = \\frac{AB}{\\cos \\widehat{ABC}}$.",
                [f"$BC = \\frac{{{dec(adj)}}}{{{dec(cos)}}} = {dec(hyp)}$"], rank=2)


def _cos_method():
    return item("في مثلث $ABC$ قائم في $A$، $\\cos \\widehat{ABC}$ يساوي:",
                "$\\frac{AB}{BC}$",
                [("$\\frac{AC}{BC}$", "opposite_side"), ("$\\frac{BC}{AB}$", "inverted_ratio"), ("$\\frac{AB}{AC}$", "tangent_instead")],
                "المجاور للزاوية B هو [AB]، والوتر هو [BC].",
                ["$\\cos \\widehat{ABC} = \\frac{AB}{BC}$"], rank=2)


def _cos_error():
    return refigured(item("مثلث $ABC$ قائم في $A$ حيث $AB = 3$ و $AC = 4$ و $BC = 5$. كتب تلميذ: $\\cos \\widehat{ABC} = \\frac{4}{5}$. ما الصواب؟",
                "$\\cos \\widehat{ABC} = \\frac{3}{5}$",
                [("$\\cos \\widehat{ABC} = \\frac{4}{5}$", "opposite_side"), ("$\\cos \\widehat{ABC} = \\frac{5}{3}$", "inverted_ratio")],
                "أخذ التلميذ الضلع المقابل للزاوية B بدل المجاور لها.",
                ["$\\cos \\widehat{ABC} = \\frac{AB}{BC} = \\frac{3}{5}$"], rank=3), _triangle(3, 4, 5))


TRIANGLES = [(3, 4, 5), (6, 8, 10), (5, 12, 13), (8, 15, 17), (9, 12, 15), (7, 24, 25), (12, 16, 20), (20, 21, 29),
             (12, 5, 13), (15, 8, 17), (24, 7, 25), (4, 3, 5), (21, 20, 29)]

TRIG_CAUSES = {"opposite_side": "أخذ الضلع المقابل بدل المجاور",
               "adjacent_side": "أخذ الضلع المجاور بدل المقابل",
               "inverted_ratio": "قلب النسبة",
               "tangent_instead": "الخلط مع الظل",
               "cos_instead": "الخلط مع جيب التمام",
               "sin_instead": "الخلط مع الجيب",
               "multiply_instead": "الضرب بدل القسمة",
               "add_instead": "جمع العددين بدل استعمال النسبة"}

P_COSINE = Skill(
    "p_cosine", "جيب تمام زاوية حادة في مثلث قائم",
    {**MIDDLE, "module": "B12"},
    "حساب جيب تمام زاوية حادة في مثلث قائم، واستعماله لحساب طول.",
    "\\cos \\widehat{B} = \\frac{AB}{BC}",
    "AB = 3,\\ BC = 5 \\Rightarrow \\cos \\widehat{ABC} = \\frac{3}{5}",
    "AB = 3,\\ BC = 5 \\Rightarrow \\cos \\widehat{ABC} = \\frac{5}{3}",
    {k: TRIG_CAUSES[k] for k in ("opposite_side", "inverted_ratio", "tangent_instead", "multiply_instead", "add_instead")},
    [("ratio", "application", _cos_ratio,
      [(a, b, c, ("ABC", a, b)) for a, b, c in TRIANGLES[:7]] + [(a, b, c, ("ACB", b, a)) for a, b, c in TRIANGLES[7:]]),
     ("length", "application", _cos_length,
      [(3, 6), (4, 8), (6, 5), (F(9, 2), 9), (8, 4), (6, 8), (F(12, 5), 6), (2, 5), (F(14, 5), 7), (9, 6), (3, 5), (7, 7), (5, 5), (F(3, 2), 3), (4, 2)]),
     ("method", "method", lambda _: _cos_method(), [(0,)]),
     ("error", "error_analysis", lambda _: _cos_error(), [(0,)])],
    foundation_routes={"inverted_ratio": "p_proportion"})


def _sin_tan(a, b, c, kind, at):
    """Right angle at A, AB = a, AC = b, BC = c; sin or tan of the angle at B (ABC) or C (ACB)."""
    opp, adj = (b, a) if at == "ABC" else (a, b)
    opp_name, adj_name = ("AC", "AB") if at == "ABC" else ("AB", "AC")
    if kind == "sin":
        right, wrongs = F(opp, c), [(F(adj, c), "cos_instead"), (F(c, opp), "inverted_ratio"), (F(opp, adj), "tangent_instead")]
        line = f"\\sin \\widehat{{{at}}} = \\frac{{{opp_name}}}{{BC}} = {_eq_reduced(opp, c)}"
    else:
        right, wrongs = F(opp, adj), [(F(adj, opp), "inverted_ratio"), (F(opp, c), "sin_instead"), (F(adj, c), "cos_instead")]
        line = f"\\tan \\widehat{{{at}}} = \\frac{{{opp_name}}}{{{adj_name}}} = {_eq_reduced(opp, adj)}"
    fn = f"\\{kind} \\widehat{{{at}}}"
    return refigured(item(f"مثلث $ABC$ قائم في $A$ حيث $AB = {a}$ و $AC = {b}$ و $BC = {c}$. احسب ${fn}$.",
                f"${fn} = {n(right)}$",
                [(f"${fn} = {n(v)}$", cause) for v, cause in wrongs],
                "الجيب = المقابل ÷ الوتر، والظل = المقابل ÷ المجاور.",
                [f"${line}$"], rank=1 if kind == "sin" else 2), _triangle(a, b, c))


def _tan_length(adj, tan_hundredths):
    tan = F(tan_hundredths, 100)
    opp = F(adj) * tan
    return item(f"مثلث $ABC$ قائم في $A$ حيث $AB = {dec(adj)}$ و $\\tan \\widehat{{ABC}} = {dec(tan)}$. احسب $AC$.",
                f"$AC = {dec(opp)}$",
                [(f"$AC = {dec(F(adj) / tan)}$", "inverted_ratio"), (f"$AC = {dec(F(adj) + tan)}$", "add_instead")],
                "$\\tan \\widehat{ABC} = \\frac{AC}{AB}$، إذن $AC = AB \\times \\tan \\widehat{ABC}$.",
                [f"$AC = {dec(adj)} \\times {dec(tan)} = {dec(opp)}$"], rank=2)


def _trig_method():
    return item("في مثلث $ABC$ قائم في $A$، $\\tan \\widehat{ABC}$ يساوي:",
                "$\\frac{AC}{AB}$",
                [("$\\frac{AB}{AC}$", "inverted_ratio"), ("$\\frac{AC}{BC}$", "sin_instead"), ("$\\frac{AB}{BC}$", "cos_instead")],
                "الظل: المقابل للزاوية B هو [AC] والمجاور لها هو [AB].",
                ["$\\tan \\widehat{ABC} = \\frac{\\sin \\widehat{ABC}}{\\cos \\widehat{ABC}} = \\frac{AC}{AB}$"], rank=2)


def _trig_error():
    return refigured(item("مثلث $ABC$ قائم في $A$ حيث $AB = 8$ و $AC = 6$ و $BC = 10$. كتب تلميذ: $\\sin \\widehat{ABC} = \\frac{8}{10}$. ما الصواب؟",
                "$\\sin \\widehat{ABC} = \\frac{3}{5}$",
                [("$\\sin \\widehat{ABC} = \\frac{4}{5}$", "cos_instead"), ("$\\sin \\widehat{ABC} = \\frac{5}{3}$", "inverted_ratio")],
                "أخذ التلميذ الضلع المجاور فحسب جيب التمام.",
                ["$\\sin \\widehat{ABC} = \\frac{AC}{BC} = \\frac{6}{10} = \\frac{3}{5}$"], rank=3), _triangle(8, 6, 10))


P_TRIG = Skill(
    "p_trig", "الجيب والظل في مثلث قائم",
    {**MIDDLE, "module": "B12"},
    "حساب جيب زاوية حادة وظلها في مثلث قائم، واستعمال الظل لحساب طول.",
    "\\sin \\widehat{B} = \\frac{AC}{BC}, \\quad \\tan \\widehat{B} = \\frac{AC}{AB}",
    "AB = 4,\\ AC = 3,\\ BC = 5 \\Rightarrow \\tan \\widehat{ABC} = \\frac{3}{4}",
    "AB = 4,\\ AC = 3,\\ BC = 5 \\Rightarrow \\tan \\widehat{ABC} = \\frac{4}{3}",
    {k: TRIG_CAUSES[k] for k in ("inverted_ratio", "tangent_instead", "cos_instead", "sin_instead", "add_instead")},
    [("sin", "application", _sin_tan,
      [(a, b, c, "sin", "ABC" if i % 2 == 0 else "ACB") for i, (a, b, c) in enumerate(TRIANGLES[:10])]),
     ("tan", "application", _sin_tan,
      [(a, b, c, "tan", "ACB" if i % 2 == 0 else "ABC") for i, (a, b, c) in enumerate(TRIANGLES[:10])]),
     ("length", "application", _tan_length, [(4, 75), (8, 50), (5, 120), (6, 25), (10, 40), (12, 75), (4, 150), (20, 35)]),
     ("method", "method", lambda _: _trig_method(), [(0,)]),
     ("error", "error_analysis", lambda _: _trig_error(), [(0,)])],
    foundation_routes={"inverted_ratio": "p_proportion"})


# --- inequalities ------------------------------------------------------------------------------

REL = {"<": "<", ">": ">", "<=": "\\leq", ">=": "\\geq"}
FLIP = {"<": ">", ">": "<", "<=": ">=", ">=": "<="}
STRICT = {"<": "<=", ">": ">=", "<=": "<", ">=": ">"}


def _inequality(a, b, rel, c):
    bound = F(c - b, a)
    final_rel = rel if a > 0 else FLIP[rel]
    show = lambda r, v: f"$x {REL[r]} {n(v)}$"
    return item(f"حلّ المتراجحة: ${poly([a, b])} {REL[rel]} {c}$",
                show(final_rel, bound),
                [(show(rel, bound) if a < 0 else show(FLIP[rel], bound), "sign_not_reversed" if a < 0 else "reversed_needlessly"),
                 (show(final_rel, F(c + b, a)), "sign_move"),
                 (show(STRICT[final_rel], bound), "bound_included")],
                "ننقل الحد الثابت ثم نقسم على معامل x؛ القسمة على عدد سالب تعكس اتجاه المتراجحة.",
                [f"${a}x {REL[rel]} {c} {'-' if b > 0 else '+'} {abs(b)} = {c - b}$",
                 f"$x {REL[final_rel]} \\frac{{{c - b}}}{{{a}}} = {n(bound)}$"], rank=1 if a > 0 else 2)


def _inequality_method(a):
    return item(f"عند قسمة طرفي متراجحة على العدد ${a}$:",
                "$-2x < 6 \\iff x > -3$" if a == -2 else "$-3x \\geq 9 \\iff x \\leq -3$",
                [("$-2x < 6 \\iff x < -3$", "sign_not_reversed"), ("$-2x < 6 \\iff x > 3$", "sign_move")] if a == -2 else
                [("$-3x \\geq 9 \\iff x \\geq -3$", "sign_not_reversed"), ("$-3x \\geq 9 \\iff x \\leq 3$", "sign_move")],
                "الضرب أو القسمة على عدد سالب يعكس اتجاه المتراجحة.",
                ["$-2 < 0$" if a == -2 else "$-3 < 0$"], rank=2)


def _inequality_error(a, b, c):
    bound = F(c - b, a)
    return item(f"حلّ تلميذ المتراجحة ${poly([a, b])} < {c}$ فوجد $x < {n(bound)}$. ما الحل الصحيح؟",
                f"$x > {n(bound)}$",
                [(f"$x < {n(bound)}$", "sign_not_reversed"), (f"$x \\geq {n(bound)}$", "bound_included")],
                "قسم التلميذ على عدد سالب دون عكس اتجاه المتراجحة.",
                [f"${a}x < {c - b} \\iff x > {n(bound)}$"], rank=3)


P_INEQUALITY = Skill(
    "p_inequality", "حل متراجحة من الدرجة الأولى بمجهول واحد",
    {**MIDDLE, "module": "B4"},
    "حل متراجحة من الشكل $ax + b < c$ مع الانتباه إلى إشارة المعامل.",
    "a < 0:\\ ax < c \\iff x > \\frac{c}{a}",
    "-2x + 1 < 7 \\iff -2x < 6 \\iff x > -3",
    "-2x + 1 < 7 \\iff x < -3",
    {"sign_not_reversed": "عدم عكس اتجاه المتراجحة عند القسمة على عدد سالب",
     "reversed_needlessly": "عكس اتجاه المتراجحة عند القسمة على عدد موجب",
     "sign_move": "عدم تغيير إشارة الحد المنقول",
     "bound_included": "الخلط بين المتراجحة الواسعة والتامة"},
    [("positive", "application", _inequality,
      [(2, 3, "<", 11), (3, -4, ">", 5), (5, 2, "<=", 17), (4, -1, ">=", 7), (2, -7, "<", 1), (3, 5, ">", -4),
       (6, 1, "<=", 13), (4, 9, ">=", 1), (5, -3, "<", 12), (2, 1, ">", 8), (3, 2, "<=", 3), (7, -2, ">=", 12),
       (3, -1, "<", 8)]),
     ("negative", "application", _inequality,
      [(-2, 1, "<", 7), (-3, 4, ">", -5), (-4, -1, "<=", 7), (-5, 2, ">=", 17), (-2, -3, "<", 5), (-3, 1, ">", 10),
       (-6, 5, "<=", -7), (-4, 3, ">=", -9), (-2, 7, ">", 2), (-5, -4, "<", 6), (-3, -2, ">=", 4), (-7, 1, "<=", 15),
       (-4, -2, ">", 10)]),
     ("method", "method", _inequality_method, [(-2,), (-3,)]),
     ("error", "error_analysis", _inequality_error, [(-2, 1, 9), (-3, 4, 10)])],
    foundation_routes={"sign_move": "p_linear"})


# --- arithmetic mean ---------------------------------------------------------------------------

def _median(values):
    s = sorted(values)
    k = len(s)
    return F(s[k // 2]) if k % 2 else F(s[k // 2 - 1] + s[k // 2], 2)


def _marks_chart(values):
    return {"type": "bars", "values": list(values)} if len(values) <= 4 else None


def _mean(values):
    total, count = sum(values), len(values)
    right = F(total, count)
    listed = " و ".join(f"${v}$" for v in values)
    return refigured(item(f"علامات تلميذ في {count} فروض هي: {listed}. احسب الوسط الحسابي لهذه العلامات.",
                f"${dec(right)}$",
                [(f"${total}$", "not_divided"), (f"${dec(F(total, count - 1))}$", "count_off_by_one"),
                 (f"${dec(_median(values))}$" if _median(values) != right else None, "median_instead")],
                "الوسط الحسابي = مجموع القيم ÷ عددها.",
                [f"${' + '.join(str(v) for v in values)} = {total}$", f"$\\frac{{{total}}}{{{count}}} = {dec(right)}$"],rank=1 if count == 3 else 2),
                     _marks_chart(values))


def _missing_value(values, target):
    count = len(values) + 1
    right = target * count - sum(values)
    listed = " و ".join(f"${v}$" for v in values)
    return item(f"علامات تلميذ في {count - 1} فروض هي: {listed}. كم يجب أن تكون علامته في الفرض الموالي ليصبح الوسط الحسابي ${target}$؟",
                f"${right}$",
                [(f"${target}$", "mean_as_value"), (f"${target * (count - 1) - sum(values)}$", "count_off_by_one"),
                 (f"${2 * target - values[-1]}$", "last_value_only")],
                "مجموع كل العلامات يجب أن يساوي الوسط مضروبًا في عددها.",
                [f"${target} \\times {count} = {target * count}$", f"${target * count} - {sum(values)} = {right}$"],rank=2 if count == 3 else 3)


def _mean_method(count):
    return item(f"لحساب الوسط الحسابي لـ ${count}$ قيم نكتب:",
                f"$\\bar{{x}} = \\frac{{x_{{1}} + x_{{2}} + \\dots + x_{{{count}}}}}{{{count}}}$",
                [(f"$\\bar{{x}} = x_{{1}} + x_{{2}} + \\dots + x_{{{count}}}$", "not_divided"),
                 (f"$\\bar{{x}} = \\frac{{x_{{1}} + x_{{2}} + \\dots + x_{{{count}}}}}{{{count - 1}}}$", "count_off_by_one")],
                "نقسم المجموع على عدد القيم كلها.",
                [f"$\\bar{{x}} = \\frac{{x_{{1}} + \\dots + x_{{{count}}}}}{{{count}}}$"], rank=2)


def _mean_error(values):
    total, count = sum(values), len(values)
    return refigured(item(f"لحساب الوسط الحسابي للقيم {' و '.join(f'${v}$' for v in values)} أخذ تلميذ القيمة التي في الوسط بعد الترتيب. ما الوسط الحسابي؟",
                f"${dec(F(total, count))}$",
                [(f"${dec(_median(values))}$", "median_instead"), (f"${total}$", "not_divided")],
                "القيمة التي في الوسط هي الوسيط، لا الوسط الحسابي.",
                [f"$\\frac{{{total}}}{{{count}}} = {dec(F(total, count))}$"], rank=3), _marks_chart(values))


P_MEAN = Skill(
    "p_mean", "الوسط الحسابي لسلسلة قيم",
    {**MIDDLE, "module": "B8"},
    "حساب الوسط الحسابي لسلسلة قيم، وقيمة مجهولة تعطي وسطًا معلومًا.",
    "\\bar{x} = \\frac{x_{1} + x_{2} + \\dots + x_{n}}{n}",
    "12,\\ 15,\\ 9 \\Rightarrow \\bar{x} = \\frac{36}{3} = 12",
    "12,\\ 15,\\ 9 \\Rightarrow \\bar{x} = 36",
    {"not_divided": "نسيان القسمة على عدد القيم",
     "count_off_by_one": "القسمة على عدد خاطئ من القيم",
     "median_instead": "الخلط بين الوسط الحسابي والوسيط",
     "mean_as_value": "اعتبار العلامة المطلوبة تساوي الوسط",
     "last_value_only": "موازنة العلامة الأخيرة وحدها"},
    [("mean", "application", _mean,
      [((12, 15, 9),), ((8, 14, 11, 15),), ((10, 13, 7, 18),), ((16, 12, 14),), ((9, 11, 16, 12, 17),), ((13, 8, 15, 10),), ((7, 12, 17),), ((14, 18, 11, 9),), ((6, 15, 12, 19),), ((11, 13, 20),), ((15, 9, 14, 10, 12),), ((18, 13, 7, 14),), ((10, 16, 19),)]),
     ("missing", "application", _missing_value,
      [((12, 9, 14), 12), ((10, 15), 13), ((8, 11, 14), 11), ((16, 12), 14), ((9, 13, 11), 12), ((14, 17), 15),
       ((7, 10, 12), 10), ((15, 11, 13), 14), ((11, 16), 14), ((13, 9, 10), 11), ((12, 18), 16), ((6, 14, 10), 11), ((11, 14, 8), 12)]),
     ("method", "method", _mean_method, [(4,), (5,)]),
     ("error", "error_analysis", _mean_error, [((4, 9, 17),), ((6, 7, 14, 15, 18),)])],
    foundation_routes={"not_divided": "p_fractions"})


# --- where two lines meet ------------------------------------------------------------------------

def _intersection(a, b, c, d):
    x = F(d - b, a - c)
    y = a * x + b
    return item(f"عيّن إحداثيي نقطة تقاطع المستقيمين $(D): y = {poly([a, b])}$ و $(\\Delta): y = {poly([c, d])}$.",
                f"${pair(x, y)}$",
                [(f"${pair(y, x)}$" if x != y else None, "coordinates_swapped"),
                 (f"${pair(F(d + b, a - c), a * F(d + b, a - c) + b)}$", "sign_move"),
                 (f"${pair(x, c * x + b)}$" if c * x + b != y else f"${pair(x, -y)}$", "y_from_wrong_line")],
                "نساوي بين العبارتين لإيجاد x ثم نعوّض x في إحداهما.",
                [f"${poly([a, b])} = {poly([c, d])} \\iff {poly([a - c, 0])} = {d - b} \\iff x = {n(x)}$",
                 f"$y = {a} \\times {paren(x)} {'+' if b >= 0 else '-'} {abs(b)} = {n(y)}$"], rank=2,
                domain="في معلم متعامد")


def _intersection_method(a, b, c, d):
    return item(f"لتعيين نقطة تقاطع المستقيمين $y = {poly([a, b])}$ و $y = {poly([c, d])}$ نحل المعادلة:",
                f"${poly([a, b])} = {poly([c, d])}$",
                [(f"${poly([a, b])} + {poly([c, d])} = 0$" if c >= 0 else f"${poly([a, b])} + ({poly([c, d])}) = 0$", "sign_move"),
                 (f"${poly([a, b])} = 0$", "one_line_only")],
                "نقطة التقاطع لها الترتيب نفسه على المستقيمين.",
                [f"$x = {n(F(d - b, a - c))}$"], rank=2)


def _intersection_error(a, b, c, d):
    x = F(d - b, a - c)
    y = a * x + b
    return item(f"عيّن تلميذ نقطة تقاطع $y = {poly([a, b])}$ و $y = {poly([c, d])}$ فكتب ${pair(y, x)}$. ما الصواب؟",
                f"${pair(x, y)}$",
                [(f"${pair(y, x)}$", "coordinates_swapped"), (f"${pair(x, -y)}$", "y_from_wrong_line")],
                "الإحداثي الأول هو الفاصلة x.",
                [f"$x = {n(x)}, \\quad y = {n(y)}$"], rank=3)


P_AFFINE_INTERSECTION = Skill(
    "p_affine_intersection", "نقطة تقاطع مستقيمين",
    {**MIDDLE, "module": "B7"},
    "تعيين إحداثيي نقطة تقاطع مستقيمين معادلتاهما $y = ax + b$ و $y = cx + d$ حسابيًا.",
    "ax + b = cx + d \\iff x = \\frac{d - b}{a - c}",
    "2x + 1 = -x + 4 \\iff 3x = 3 \\iff x = 1,\\ y = 3",
    "2x + 1 = -x + 4 \\iff x = 3,\\ y = 1",
    {"coordinates_swapped": "تبديل الفاصلة والترتيب",
     "sign_move": "خطأ في الإشارة عند نقل الحدود",
     "y_from_wrong_line": "حساب الترتيب بعبارة خاطئة",
     "one_line_only": "الاكتفاء بمعادلة مستقيم واحد"},
    [("intersection", "application", _intersection,
      [(2, 1, -1, 4), (3, -2, 1, 4), (1, 5, -2, -1), (4, -3, 2, 1), (-1, 6, 2, -3), (5, 2, 3, 6), (2, -4, -3, 6),
       (-2, 3, 1, -6), (3, 1, -1, 9), (1, -2, 4, 7), (6, -1, 2, 7), (-3, 5, 1, -3), (2, 7, 5, 1)]),
     ("intersection_frac", "application", _intersection,
      [(3, 1, 1, 2), (4, -1, 2, 2), (2, 3, -2, 4), (5, -2, 1, 1), (-1, 2, 3, -1), (3, 4, -1, 1), (2, -3, 6, 0),
       (-2, 5, 2, 2), (4, 1, -2, 4), (1, 3, 5, 0), (3, -1, -3, 2), (6, 1, 2, -2), (-4, 2, 2, 5)]),
     ("method", "method", _intersection_method, [(2, 1, -1, 4), (3, -2, 1, 4)]),
     ("error", "error_analysis", _intersection_error, [(2, 1, -1, 7), (3, -2, 1, 4)])],
    foundation_routes={"sign_move": "p_linear"})


SKILLS = [P_REDUCE, P_DISTANCE, P_PYTHAGORAS_CONVERSE, P_THALES_CONVERSE, P_COSINE, P_TRIG, P_INEQUALITY, P_MEAN,
          P_AFFINE_INTERSECTION]

MODULES = {
    "B1": {"title": "الأعداد الطبيعية والأعداد الناطقة",
           "checklist": ["أحسب القاسم المشترك الأكبر لعددين", "أختزل كسرًا إلى كسر غير قابل للاختزال"]},
    "B12": {"title": "حساب المثلثات في المثلث القائم",
            "checklist": ["أميّز الضلع المجاور والمقابل والوتر", "أحسب جيب تمام زاوية وجيبها وظلها", "أحسب طولًا بنسبة مثلثية"]},
}
