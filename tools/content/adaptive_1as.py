"""More 1AS skills, from the ideas of the year's lessons that had none: intervals and inequalities
with an absolute value, the reference functions and a table of variations, parity, the equation of a
line, the mean of a series given by a frequency table, systems of two linear equations, and sign tables."""
from fractions import Fraction as F

from adaptive_lib import Skill, counted, item, pair, paren, poly, tex_num as n
from adaptive_remaining import _three
from adaptive_streams import dec

BOTH = ("science_core", "letters_core")


def _places(module, streams=BOTH):
    return {"contexts": [{"level": "1AS", "stream": s, "module": module} for s in streams]}


def _chain(lo, middle, hi, strict=False):
    """lo ≤ middle ≤ hi as TeX, the bounds written as pupils write them."""
    op = "<" if strict else "\\leq"
    return f"{dec(lo)} {op} {middle} {op} {dec(hi)}"


def _abs_lhs(k, centre):
    """|kx - c| as TeX: |x + 3| when the centre is negative."""
    head = "" if k == 1 else str(k)
    if centre == 0:
        return f"|{head}x|"
    return f"|{head}x {'-' if centre > 0 else '+'} {abs(centre)}|"


# --- intervals and inequalities with an absolute value (AS1_NUM) ---------------------------------

def _intersection(a, b, c, d, rank):
    """[a; b[ ∩ ]c; d] with a < c < b < d is ]c; b[."""
    return item(f"$I = [{a}; {b}[$ و $J = ]{c}; {d}]$. ما المجال $I \\cap J$؟",
                f"$]{c}; {b}[$",
                [(f"$[{a}; {d}]$", "union_instead"), (f"$[{c}; {b}]$", "bracket_kind"),
                 (f"$]{c}; {d}]$", "one_interval_kept")],
                "التقاطع هو الأعداد التي تنتمي إلى المجالين معًا؛ نمثّلهما على مستقيم مدرّج.",
                [f"$x \\in I \\cap J \\iff {a} \\leq x < {b}$ و ${c} < x \\leq {d}$",
                 f"$\\iff {c} < x < {b}$", f"$I \\cap J = ]{c}; {b}[$"], rank=rank)


def _union(a, b, c, d, rank):
    """[a; b] ∪ ]c; d[ with a < c < b < d is [a; d[ (d None: ]c; +∞[)."""
    top = "+\\infty" if d is None else str(d)
    return item(f"$I = [{a}; {b}]$ و $J = ]{c}; {top}[$. ما المجال $I \\cup J$؟",
                f"$[{a}; {top}[$",
                [(f"$]{c}; {b}]$", "intersection_instead"),
                 (f"$[{a}; {top}]$", "infinity_closed" if d is None else "bracket_kind"),
                 (f"$]{a}; {top}[$" if d is not None else None, "bracket_kind")],
                "الاتحاد هو الأعداد التي تنتمي إلى أحد المجالين على الأقل، وطرفاه أصغر بداية وأكبر نهاية.",
                [f"${c} < {b}$: المجالان متداخلان", f"$I \\cup J = [{a}; {top}[$"], rank=rank)


def _half_lines(b, c, rank):
    """]-∞; b] ∩ [c; +∞[: [c; b] when c < b, empty when b < c."""
    question = f"عيّن المجموعة $]-\\infty; {b}] \\cap [{c}; +\\infty[$."
    hint = "نمثّل نصفي المستقيم على مستقيم مدرّج ونبحث عن الجزء المشترك."
    if c < b:
        return item(question, f"$[{c}; {b}]$",
                    [("$\\mathbb{R}$", "union_instead"), (f"$]{c}; {b}[$", "bracket_kind"),
                     (f"$[{c}; +\\infty[$", "one_interval_kept")],
                    hint, [f"$x \\leq {b}$ و $x \\geq {c}$", f"$\\iff {c} \\leq x \\leq {b}$"], rank=rank)
    return item(question, "$\\varnothing$",
                [(f"$[{b}; {c}]$", "gap_taken"), (f"$]-\\infty; {b}] \\cup [{c}; +\\infty[$", "union_instead"),
                 (f"$]{b}; {c}[$", "gap_taken")],
                hint, [f"$x \\leq {b}$ و $x \\geq {c}$ مع ${b} < {c}$: لا يوجد عدد يحقق الشرطين",
                       "$\\varnothing$"], rank=rank)


def _outside(lo, hi, strict):
    if strict:
        return f"]-\\infty; {n(lo)}[ \\cup ]{n(hi)}; +\\infty["
    return f"]-\\infty; {n(lo)}] \\cup [{n(hi)}; +\\infty["


def _inside(lo, hi, strict):
    return f"]{n(lo)}; {n(hi)}[" if strict else f"[{n(lo)}; {n(hi)}]"


def _abs_outside(a, r, strict, rank):
    """|x - a| ≥ r (or > r): the numbers at a distance at least r from a."""
    op = ">" if strict else "\\geq"
    return item(f"مجموعة حلول المتراجحة ${_abs_lhs(1, a)} {op} {r}$ هي:",
                f"${_outside(a - r, a + r, strict)}$",
                [(f"${_inside(a - r, a + r, strict)}$", "inside_instead"),
                 (f"${_outside(-a - r, -a + r, strict)}$", "centre_sign"),
                 (f"${_outside(a - r, a + r, not strict)}$" if strict else
                  f"$[{a + r}; +\\infty[$", "bracket_kind" if strict else "one_side_only")],
                f"${_abs_lhs(1, a)}$ هي المسافة بين $x$ و ${a}$: نبحث عن الأعداد البعيدة عن ${a}$ بـ ${r}$ على الأقل."
                if not strict else
                f"${_abs_lhs(1, a)}$ هي المسافة بين $x$ و ${a}$: نبحث عن الأعداد البعيدة عن ${a}$ بأكثر من ${r}$.",
                [f"${_abs_lhs(1, a)} {op} {r} \\iff x - {paren(a)} {'<' if strict else chr(92) + 'leq'} -{r}$ أو $x - {paren(a)} {op} {r}$",
                 f"$\\iff x {'<' if strict else chr(92) + 'leq'} {a - r}$ أو $x {op} {a + r}$",
                 f"$S = {_outside(a - r, a + r, strict)}$"], rank=rank)


def _abs_scaled(k, b, r, rank):
    """|kx - b| < r: (b - r)/k < x < (b + r)/k."""
    lo, hi = F(b - r, k), F(b + r, k)
    return item(f"مجموعة حلول المتراجحة ${_abs_lhs(k, b)} < {r}$ هي:",
                f"$]{n(lo)}; {n(hi)}[$",
                [(f"$]{b - r}; {b + r}[$", "not_divided"),
                 (f"$]{n(F(b, k) - r)}; {n(F(b, k) + r)}[$", "radius_not_divided"),
                 (f"$]{n(F(-b - r, k))}; {n(F(-b + r, k))}[$", "centre_sign")],
                f"نحصر: $-{r} < {k}x {'-' if b > 0 else '+'} {abs(b)} < {r}$، ثم نضيف العدد نفسه إلى الأطراف الثلاثة ونقسمها على ${k}$.",
                [f"$-{r} < {k}x {'-' if b > 0 else '+'} {abs(b)} < {r}$",
                 f"$\\iff {b - r} < {k}x < {b + r}$",
                 f"$\\iff {n(lo)} < x < {n(hi)}$"], rank=rank)


def _abs_method(a, r):
    return item(f"لحل المتراجحة ${_abs_lhs(1, a)} \\geq {r}$ نكتب:",
                f"$x \\leq {a - r} \\ \\vee\\ x \\geq {a + r}$",
                [(f"${a - r} \\leq x \\leq {a + r}$", "inside_instead"), (f"$x \\geq {a + r}$", "one_side_only")],
                "المسافة بين $x$ و المركز أكبر من نصف القطر أو تساويه: $x$ على يسار المجال أو على يمينه.",
                [f"$x - {paren(a)} \\leq -{r} \\ \\vee\\ x - {paren(a)} \\geq {r}$"], rank=2)


def _scaled_method(k, b, r):
    lhs = f"{k}x {'-' if b > 0 else '+'} {abs(b)}"
    return item(f"الخطوة الأولى لحل المتراجحة ${_abs_lhs(k, b)} < {r}$ هي كتابة:",
                f"$-{r} < {lhs} < {r}$",
                [(f"${lhs} < {r}$", "one_side_only"),
                 (f"$-{r} < x {'-' if b > 0 else '+'} {n(F(abs(b), k))} < {r}$", "radius_not_divided")],
                "$|X| < r$ يكافئ $-r < X < r$.",
                [f"${_abs_lhs(k, b)} < {r} \\iff -{r} < {lhs} < {r}$",
                 f"$\\iff {n(F(b - r, k))} < x < {n(F(b + r, k))}$"], rank=2)


def _intersection_error(a, b, c, d):
    return item(f"كتب تلميذ: $[{a}; {b}[ \\cap ]{c}; {d}] = [{a}; {d}]$. ما الصواب؟",
                f"$]{c}; {b}[$",
                [(f"$[{a}; {d}]$", "union_instead"), (f"$[{c}; {b}]$", "bracket_kind")],
                "كتب التلميذ الاتحاد: الأعداد التي تنتمي إلى أحد المجالين.",
                [f"$[{a}; {b}[ \\cup ]{c}; {d}] = [{a}; {d}]$",
                 f"$[{a}; {b}[ \\cap ]{c}; {d}] = ]{c}; {b}[$"], rank=3)


def _scaled_error(k, b, r):
    wrong = f"]{n(F(b, k) - r)}; {n(F(b, k) + r)}["
    return item(f"لحل ${_abs_lhs(k, b)} < {r}$ كتب تلميذ ${_abs_lhs(1, F(b, k))} < {r}$ فوجد ${wrong}$. ما مجموعة الحلول الصحيحة؟",
                f"$]{n(F(b - r, k))}; {n(F(b + r, k))}[$",
                [(f"${wrong}$", "radius_not_divided"), (f"$]{b - r}; {b + r}[$", "not_divided")],
                f"${_abs_lhs(k, b)} = {k}{_abs_lhs(1, F(b, k))}$: يجب قسمة ${r}$ أيضًا على ${k}$.",
                [f"${_abs_lhs(k, b)} < {r} \\iff {_abs_lhs(1, F(b, k))} < {n(F(r, k))}$",
                 f"$S = ]{n(F(b - r, k))}; {n(F(b + r, k))}[$"], rank=3)


AS1_INTERVALS = Skill(
    "as1_intervals_abs", "المجالات: التقاطع والاتحاد والمتراجحات بالقيمة المطلقة",
    _places("AS1_NUM"),
    "تعيين تقاطع مجالين واتحادهما، وحل متراجحات من الشكل $|x - a| \\geq r$ و $|kx - b| < r$.",
    "|x - a| \\geq r \\iff x \\leq a - r \\ \\vee\\ x \\geq a + r, \\quad |X| < r \\iff -r < X < r",
    "|2x - 6| < 4 \\iff -4 < 2x - 6 < 4 \\iff 1 < x < 5",
    "|2x - 6| < 4 \\iff |x - 3| < 4 \\iff -1 < x < 7",
    {"union_instead": "أخذ الاتحاد بدل التقاطع",
     "intersection_instead": "أخذ التقاطع بدل الاتحاد",
     "bracket_kind": "خطأ في نوع المعقوف عند طرف مفتوح أو مغلق",
     "one_interval_kept": "الاكتفاء بأحد المجالين",
     "gap_taken": "أخذ الأعداد الواقعة بين مجالين منفصلين",
     "infinity_closed": "غلق المجال عند اللانهاية",
     "inside_instead": "أخذ الأعداد القريبة من المركز بدل البعيدة عنه",
     "centre_sign": "خطأ في إشارة المركز",
     "one_side_only": "الاكتفاء بإحدى الحالتين",
     "not_divided": "عدم قسمة الأطراف على معامل x",
     "radius_not_divided": "قسمة المركز وحده على معامل x دون نصف القطر"},
    [("intersection", "application", _intersection,
      [(-2, 5, 1, 8, 1), (-4, 3, 0, 6, 2), (1, 7, 4, 10, 1), (-6, -1, -3, 2, 3), (0, 9, 5, 12, 2),
       (-5, 2, -1, 4, 2), (3, 8, 6, 11, 3)]),
     ("union", "application", _union,
      [(-3, 4, 1, 7, 1), (2, 6, 5, None, 2), (-5, 0, -2, 3, 2), (-1, 5, 3, None, 3), (0, 8, 6, 10, 1),
       (-7, -2, -4, None, 3)]),
     ("half_lines", "application", _half_lines,
      [(4, -1, 2), (2, 5, 2), (0, -3, 1), (-2, 3, 3), (6, 1, 1), (-4, -1, 3), (3, -5, 2)]),
     ("abs_outside", "application", _abs_outside,
      [(2, 3, False, 1), (-1, 4, True, 2), (5, 2, False, 2), (-3, 1, False, 3), (4, 4, True, 3),
       (1, 5, False, 2)]),
     ("abs_scaled", "application", _abs_scaled,
      [(2, 6, 4, 1), (3, 3, 6, 2), (2, -3, 5, 3), (4, 8, 2, 2), (2, 1, 3, 3), (3, -6, 9, 1)]),
     ("method", "method", _abs_method, [(3, 2)]),
     ("method", "method", _scaled_method, [(2, 4, 6)]),
     ("error", "error_analysis", _intersection_error, [(-1, 6, 2, 9)]),
     ("error", "error_analysis", _scaled_error, [(2, 6, 4)])])


# --- reference functions and a table of variations (AS1_FUN) --------------------------------------

def _square_range(lo, hi, rank):
    lo, hi = F(lo), F(hi)
    if lo >= 0:
        right, lines = (lo * lo, hi * hi), [
            f"الدالة $x \\mapsto x^{{2}}$ متزايدة على $[0; +\\infty[$: تحفظ الترتيب",
            f"${_chain(lo, 'x', hi)} \\Rightarrow {dec(lo)}^{{2}} \\leq x^{{2}} \\leq {dec(hi)}^{{2}}$"]
    elif hi <= 0:
        right, lines = (hi * hi, lo * lo), [
            f"الدالة $x \\mapsto x^{{2}}$ متناقصة على $]-\\infty; 0]$: تعكس الترتيب",
            f"${_chain(lo, 'x', hi)} \\Rightarrow ({dec(hi)})^{{2}} \\leq x^{{2}} \\leq ({dec(lo)})^{{2}}$"]
    else:
        right, lines = (F(0), max(lo * lo, hi * hi)), [
            f"$x \\in [{dec(lo)}; 0]$: $0 \\leq x^{{2}} \\leq {dec(lo * lo)}$، و $x \\in [0; {dec(hi)}]$: $0 \\leq x^{{2}} \\leq {dec(hi * hi)}$",
            "$x^{2}$ تبلغ $0$ عند $x = 0$ لأن $0$ ينتمي إلى المجال"]
    lines.append(f"${_chain(right[0], 'x^{2}', right[1])}$")
    shown = lambda pair_: f"${_chain(pair_[0], 'x^{2}', pair_[1])}$"
    text = shown(right)
    wrongs = [(shown(sorted((lo * lo, hi * hi))), "endpoints_squared"),
              (shown(sorted((lo * abs(lo), hi * abs(hi)))), "sign_kept"),
              (shown((lo * lo, hi * hi)) if hi <= 0 else None, "square_order_kept"),
              (shown((2 * lo, 2 * hi)), "doubled_instead"),
              (shown((F(0), max(lo * lo, hi * hi))), "zero_added")]
    return item(f"إذا كان ${_chain(lo, 'x', hi)}$، فما حصر $x^{{2}}$؟", text, _three(text, wrongs),
                "ندرس إشارة $x$: دالة المربع متناقصة على الأعداد السالبة ومتزايدة على الأعداد الموجبة.",
                lines, rank=rank)


def _inverse_range(lo, hi, rank):
    lo, hi = F(lo), F(hi)
    shown = lambda a, b: f"${n(a)} \\leq \\frac{{1}}{{x}} \\leq {n(b)}$"
    text = shown(1 / hi, 1 / lo)
    wrongs = [(shown(1 / lo, 1 / hi), "order_kept"), (shown(-hi, -lo), "opposite_instead"),
              (shown(abs(1 / lo), abs(1 / hi)) if lo < 0 else None, "sign_dropped")]
    where = "]0; +\\infty[" if lo > 0 else "]-\\infty; 0["
    return item(f"إذا كان ${n(lo)} \\leq x \\leq {n(hi)}$، فما حصر $\\frac{{1}}{{x}}$؟", text, _three(text, wrongs),
                "دالة المقلوب متناقصة على كل من $]-\\infty; 0[$ و $]0; +\\infty[$: تعكس الترتيب.",
                [f"$x \\mapsto \\frac{{1}}{{x}}$ متناقصة على ${where}$",
                 f"${n(lo)} \\leq x \\leq {n(hi)} \\Rightarrow \\frac{{1}}{{{n(hi)}}} \\leq \\frac{{1}}{{x}} \\leq \\frac{{1}}{{{n(lo)}}}$"  if lo.denominator == 1 and hi.denominator == 1 else
                 f"${n(lo)} \\leq x \\leq {n(hi)} \\Rightarrow {n(1 / hi)} \\leq \\frac{{1}}{{x}} \\leq {n(1 / lo)}$",
                 text], rank=rank)


def _sqrt_range(lo, hi, rank):
    a, b = round(lo ** 0.5), round(hi ** 0.5)
    shown = lambda p, q: f"${dec(p)} \\leq \\sqrt{{x}} \\leq {dec(q)}$"
    text = shown(a, b)
    return item(f"إذا كان ${lo} \\leq x \\leq {hi}$، فما حصر $\\sqrt{{x}}$؟", text,
                _three(text, [(shown(F(lo, 2), F(hi, 2)), "halved_instead"), (shown(lo * lo, hi * hi), "squared_instead")]),
                "الدالة $x \\mapsto \\sqrt{x}$ متزايدة على $[0; +\\infty[$: تحفظ الترتيب.",
                [f"${lo} \\leq x \\leq {hi} \\Rightarrow \\sqrt{{{lo}}} \\leq \\sqrt{{x}} \\leq \\sqrt{{{hi}}}$", text], rank=rank)


def _table_extreme(xs, ys, rises, ask_max, rank):
    """f on [x0; x2], monotonic on [x0; x1] and on [x1; x2] (rises: increasing first)."""
    (x0, x1, x2), (y0, y1, y2) = xs, ys
    first, second = ("متزايدة", "متناقصة") if rises else ("متناقصة", "متزايدة")
    turn = y1
    other = min(y0, y2) if rises else max(y0, y2)
    at_other = x0 if other == y0 else x2
    big, small = (turn, other) if rises else (other, turn)
    right = big if ask_max else small
    where = (x1 if rises else at_other) if ask_max else (at_other if rises else x1)
    kind = "العظمى" if ask_max else "الصغرى"
    text = f"${right}$"
    wrongs = [(f"${where}$", "abscissa_instead"), (f"${small if ask_max else big}$", "extreme_confused"),
              (f"${y2}$", "endpoint_image"), (f"${y0}$", "endpoint_image")]
    return item(f"$f$ دالة معرّفة على $[{x0}; {x2}]$، {first} على $[{x0}; {x1}]$ و{second} على $[{x1}; {x2}]$، "
                f"حيث $f({x0}) = {y0}$ و $f({x1}) = {y1}$ و $f({x2}) = {y2}$. ما القيمة الحدية {kind} للدالة $f$؟",
                text, _three(text, wrongs),
                "نقرأ جدول التغيرات: القيمة الحدية صورةٌ، ونقارن الصور عند طرفي المجال وعند نقطة تغيّر الاتجاه.",
                [f"$f({x0}) = {y0}$، $f({x1}) = {y1}$، $f({x2}) = {y2}$",
                 f"القيمة الحدية {kind} هي ${right}$، تبلغها $f$ عند $x = {where}$"], rank=rank)


def _inverse_method(rank):
    return item("إذا كان $0 < a < b$ فإن:", "$\\frac{1}{a} > \\frac{1}{b}$",
                [("$\\frac{1}{a} < \\frac{1}{b}$", "order_kept"), ("$-a < -b$", "opposite_instead")],
                "دالة المقلوب متناقصة على $]0; +\\infty[$.",
                ["$0 < a < b \\Rightarrow \\frac{1}{a} > \\frac{1}{b}$"], rank=rank)


def _square_method(rank):
    return item("إذا كان $a < b \\leq 0$ فإن:", "$a^{2} > b^{2}$",
                [("$a^{2} < b^{2}$", "square_order_kept"), ("$a^{2} < b^{2} \\leq 0$", "sign_kept")],
                "دالة المربع متناقصة على $]-\\infty; 0]$: تعكس الترتيب.",
                ["$a < b \\leq 0 \\Rightarrow a^{2} > b^{2}$"], rank=rank)


def _square_error(lo, hi):
    top = max(lo * lo, hi * hi)
    return item(f"كتب تلميذ: إذا كان ${lo} \\leq x \\leq {hi}$ فإن ${lo * lo} \\leq x^{{2}} \\leq {hi * hi}$. ما الصواب؟",
                f"$0 \\leq x^{{2}} \\leq {top}$",
                [(f"${lo * lo} \\leq x^{{2}} \\leq {hi * hi}$", "endpoints_squared"),
                 (f"$-{lo * lo} \\leq x^{{2}} \\leq {hi * hi}$", "sign_kept")],
                "الصفر ينتمي إلى المجال، و $0^{2} = 0$ أصغر من مربعي الطرفين.",
                [f"$x = 0$: $x^{{2}} = 0$", f"$0 \\leq x^{{2}} \\leq {top}$"], rank=3)


def _inverse_error(lo, hi):
    return item(f"كتب تلميذ: إذا كان ${lo} \\leq x \\leq {hi}$ فإن $\\frac{{1}}{{{lo}}} \\leq \\frac{{1}}{{x}} \\leq \\frac{{1}}{{{hi}}}$. ما الصواب؟",
                f"$\\frac{{1}}{{{hi}}} \\leq \\frac{{1}}{{x}} \\leq \\frac{{1}}{{{lo}}}$",
                [(f"$\\frac{{1}}{{{lo}}} \\leq \\frac{{1}}{{x}} \\leq \\frac{{1}}{{{hi}}}$", "order_kept"),
                 (f"$-{hi} \\leq \\frac{{1}}{{x}} \\leq -{lo}$", "opposite_instead")],
                "أبقى التلميذ الترتيب، ودالة المقلوب تعكسه على $]0; +\\infty[$.",
                [f"$\\frac{{1}}{{{lo}}} > \\frac{{1}}{{{hi}}}$", f"$\\frac{{1}}{{{hi}}} \\leq \\frac{{1}}{{x}} \\leq \\frac{{1}}{{{lo}}}$"], rank=3)


AS1_REFERENCE = Skill(
    "as1_reference_functions", "الدوال المرجعية وجدول التغيرات",
    _places("AS1_FUN"),
    "استعمال اتجاه تغير الدوال $x \\mapsto x^{2}$ و $x \\mapsto \\frac{1}{x}$ و $x \\mapsto \\sqrt{x}$ لحصر صورة، "
    "وقراءة القيم الحدية في جدول التغيرات.",
    "0 < a < b \\Rightarrow \\frac{1}{a} > \\frac{1}{b}, \\quad a < b \\leq 0 \\Rightarrow a^{2} > b^{2}",
    "-2 \\leq x \\leq 3 \\Rightarrow 0 \\leq x^{2} \\leq 9",
    "-2 \\leq x \\leq 3 \\Rightarrow 4 \\leq x^{2} \\leq 9",
    {"endpoints_squared": "تربيع طرفي الحصر رغم أن الصفر بينهما",
     "sign_kept": "اعتبار مربع العدد السالب سالبًا",
     "square_order_kept": "الإبقاء على الترتيب مع دالة المربع على الأعداد السالبة",
     "doubled_instead": "الخلط بين مربع العدد وضعفه",
     "zero_added": "إدخال الصفر في الحصر وهو خارج المجال",
     "order_kept": "الإبقاء على الترتيب مع دالة المقلوب المتناقصة",
     "opposite_instead": "الخلط بين مقلوب العدد ومعاكسه",
     "sign_dropped": "إهمال إشارة مقلوب العدد السالب",
     "halved_instead": "الخلط بين الجذر التربيعي والنصف",
     "squared_instead": "تربيع العدد بدل أخذ جذره",
     "abscissa_instead": "إعطاء الفاصلة بدل القيمة الحدية",
     "extreme_confused": "الخلط بين القيمة الحدية العظمى والصغرى",
     "endpoint_image": "أخذ صورة طرف المجال بدل القيمة الحدية"},
    [("square_range", "application", _square_range,
      [(1, 3, 1), (-3, 2, 2), (-3, -1, 2), (-4, 1, 3), (2, 5, 1), (F(-5, 2), -1, 3), (-1, 4, 2)]),
     ("inverse_range", "application", _inverse_range,
      [(2, 5, 1), (-4, -2, 2), (F(1, 2), 4, 3), (1, 3, 1), (-5, -1, 2), (F(1, 4), 2, 3), (3, 6, 2)]),
     ("sqrt_range", "application", _sqrt_range,
      [(1, 9, 1), (4, 25, 2), (0, 16, 2), (9, 36, 3), (16, 49, 1), (4, 36, 3)]),
     ("table", "application", _table_extreme,
      [((-3, 1, 5), (-2, 4, 0), True, True, 1), ((-2, 0, 3), (5, -1, 2), False, False, 2),
       ((-4, -1, 2), (1, 6, -3), True, False, 3), ((0, 2, 6), (3, -2, 5), False, True, 3),
       ((-1, 3, 4), (0, 7, 2), True, True, 2), ((-5, 0, 4), (6, 1, 3), False, False, 1)]),
     ("method", "method", _inverse_method, [(2,)]),
     ("method", "method", _square_method, [(2,)]),
     ("error", "error_analysis", _square_error, [(-2, 3)]),
     ("error", "error_analysis", _inverse_error, [(2, 4)])],
    foundation_routes={"sign_kept": "p_substitute", "doubled_instead": "p_substitute"})


# --- parity (AS1_FUN) ------------------------------------------------------------------------------

def _minus_x(coefficients, rank):
    degree = len(coefficients) - 1
    powers = [degree - i for i in range(len(coefficients))]
    right = [c * (-1) ** p for c, p in zip(coefficients, powers)]
    shown = lambda cs: f"$f(-x) = {poly(cs)}$"
    text = shown(right)
    lead = next(i for i, c in enumerate(coefficients) if c)
    first_only = list(coefficients)
    first_only[lead] = right[lead]
    wrongs = [(shown([c if p == 0 else -c for c, p in zip(coefficients, powers)]), "even_power_sign"),
              (shown([-c for c in coefficients]), "minus_f_instead"),
              (shown(coefficients), "sign_not_changed"),
              (shown(right[:-1] + [-right[-1]]) if right[-1] else None, "constant_negated"),
              (shown(first_only), "first_term_only")]
    if right == list(coefficients):
        verdict = "$f(-x) = f(x)$: الدالة $f$ زوجية."
    elif right == [-c for c in coefficients]:
        verdict = "$f(-x) = -f(x)$: الدالة $f$ فردية."
    else:
        verdict = "$f(-x)$ لا يساوي $f(x)$ ولا $-f(x)$: الدالة $f$ ليست زوجية ولا فردية."
    return item(f"$f$ الدالة المعرّفة على $\\mathbb{{R}}$ بـ $f(x) = {poly(coefficients)}$. ما عبارة $f(-x)$؟",
                text, _three(text, wrongs),
                "نعوّض $x$ بـ $(-x)$ في كل حد: $(-x)^{2} = x^{2}$ و $(-x)^{3} = -x^{3}$.",
                [f"$f(-x) = {poly(coefficients, '(-x)')}$", f"$f(-x) = {poly(right)}$", verdict], rank=rank)


def _symmetric_point(a, b, odd, rank):
    right = pair(-a, -b) if odd else pair(-a, b)
    text = f"${right}$"
    wrongs = [(f"${pair(-a, b) if odd else pair(-a, -b)}$", "parity_confused"),
              (f"${pair(a, -b)}$", "axis_confused"), (f"${pair(b, a)}$", "coordinates_swapped")]
    kind, centre = ("فردية", "متناظر بالنسبة إلى المبدأ $O$") if odd else ("زوجية", "متناظر بالنسبة إلى محور التراتيب")
    return item(f"$f$ دالة {kind} على $\\mathbb{{R}}$، ومنحناها يشمل النقطة $A{pair(a, b)}$. أي نقطة أخرى تنتمي حتمًا إلى المنحنى؟",
                text, _three(text, wrongs),
                f"منحنى الدالة ال{kind} {centre}.",
                [f"$f({a}) = {b}$", f"$f({-a}) = {'-f(' + str(a) + ') = ' + str(-b) if odd else 'f(' + str(a) + ') = ' + str(b)}$",
                 f"النقطة ${right}$ تنتمي إلى المنحنى"], rank=rank)


def _extend(odd, coefficients, t, rank):
    """f odd (or even) on R, given by a polynomial for x ≥ 0: f(-t) from f(t)."""
    value = lambda x: sum(c * x ** (len(coefficients) - 1 - i) for i, c in enumerate(coefficients))
    at_t = value(t)
    right = -at_t if odd else at_t
    text = f"${right}$"
    wrongs = [(f"${at_t if odd else -at_t}$", "parity_confused"), (f"${value(-t)}$", "formula_outside_domain"),
              (f"${-value(-t)}$", "formula_outside_domain")]
    kind = "فردية" if odd else "زوجية"
    rule = f"f(-{t}) = -f({t})" if odd else f"f(-{t}) = f({t})"
    return item(f"$f$ دالة {kind} على $\\mathbb{{R}}$، ومن أجل كل $x \\geq 0$: $f(x) = {poly(coefficients)}$. احسب $f(-{t})$.",
                text, _three(text, wrongs),
                f"العبارة معطاة للأعداد الموجبة فقط: نحسب $f({t})$ ثم نستعمل شفعية $f$.",
                [f"$f({t}) = {poly(coefficients, f'({t})')} = {at_t}$",
                 f"$f$ {kind}: ${rule}$", f"$f(-{t}) = {right}$"], rank=rank)


def _odd_method(rank):
    return item("تكون الدالة $f$ المعرّفة على مجموعة $D_{f}$ متناظرة بالنسبة إلى $0$ فردية إذا كان من أجل كل $x$ من $D_{f}$:",
                "$f(-x) = -f(x)$",
                [("$f(-x) = f(x)$", "parity_confused"), ("$f(-x) = \\frac{1}{f(x)}$", "inverse_for_opposite")],
                "فردية: صورة معاكس العدد هي معاكس صورته.",
                ["$f(-x) = -f(x)$: المنحنى متناظر بالنسبة إلى المبدأ"], rank=rank)


def _even_method(rank):
    return item("في معلم متعامد، منحنى دالة زوجية متناظر بالنسبة إلى:", "$(yy')$",
                [("$(xx')$", "axis_confused"), ("$O$", "parity_confused")],
                "زوجية: $f(-x) = f(x)$، فالنقطتان $(x; y)$ و $(-x; y)$ متناظرتان بالنسبة إلى محور التراتيب.",
                ["$M(x\\,;\\,y) \\in C_{f} \\Rightarrow M'(-x\\,;\\,y) \\in C_{f}$"], rank=rank)


def _minus_x_error(a, c):
    return item(f"$f(x) = {poly([a, 0, -c])}$. كتب تلميذ: $f(-x) = {poly([-a, 0, -c])}$. ما الصواب؟",
                f"$f(-x) = {poly([a, 0, -c])}$",
                [(f"$f(-x) = {poly([-a, 0, -c])}$", "even_power_sign"), (f"$f(-x) = {poly([-a, 0, c])}$", "minus_f_instead")],
                "$(-x)^{2} = x^{2}$: الأس زوجي.",
                [f"$f(-x) = {a}(-x)^{{2}} - {c} = {poly([a, 0, -c])}$", "$f(-x) = f(x)$: الدالة زوجية"], rank=3)


def _extend_error(t):
    g = t * t + 2 * t
    wrong = t * t - 2 * t
    return item(f"$f$ دالة فردية على $\\mathbb{{R}}$، و $f(x) = x^{{2}} + 2x$ من أجل $x \\geq 0$. "
                f"كتب تلميذ: $f(-{t}) = (-{t})^{{2}} + 2 \\times (-{t}) = {wrong}$. ما الصواب؟",
                f"$f(-{t}) = {-g}$",
                [(f"$f(-{t}) = {wrong}$", "formula_outside_domain"), (f"$f(-{t}) = {g}$", "parity_confused")],
                f"العبارة لا تصلح إلا للأعداد الموجبة، و $-{t} < 0$.",
                [f"$f({t}) = {t * t} + {2 * t} = {g}$", f"$f(-{t}) = -f({t}) = {-g}$"], rank=3)


AS1_PARITY = Skill(
    "as1_parity", "شفعية دالة",
    _places("AS1_FUN"),
    "حساب $f(-x)$ لدالة كثير حدود، واستعمال شفعية دالة لحساب صورة أو لتعيين نقطة من منحناها.",
    "f(-x) = f(x) \\Rightarrow M'(-x\\,;\\,y) \\in C_{f}, \\quad f(-x) = -f(x) \\Rightarrow M'(-x\\,;\\,-y) \\in C_{f}",
    "f(x) = x^{3} - 2x \\Rightarrow f(-x) = -x^{3} + 2x = -f(x)",
    "f(x) = x^{3} - 2x \\Rightarrow f(-x) = x^{3} - 2x = f(x)",
    {"even_power_sign": "تغيير إشارة كل حدود x حتى ذات الأس الزوجي",
     "minus_f_instead": "الخلط بين f(−x) و −f(x)",
     "constant_negated": "تغيير إشارة الحد الثابت",
     "sign_not_changed": "تعويض x بـ −x دون تغيير أي إشارة",
     "first_term_only": "تعويض x بـ −x في الحد الأول فقط",
     "parity_confused": "الخلط بين الدالة الزوجية والدالة الفردية",
     "axis_confused": "الخلط بين محور التراتيب ومحور الفواصل",
     "coordinates_swapped": "تبديل الفاصلة والترتيب",
     "formula_outside_domain": "تعويض عدد سالب في عبارة معطاة للأعداد الموجبة فقط",
     "inverse_for_opposite": "الخلط بين المعاكس والمقلوب"},
    [("minus_x", "application", _minus_x,
      [([2, 0, -5, 1], 1), ([3, 0, -4], 1), ([1, 0, -2, 0], 2), ([1, 0, 3, 0, -5], 2), ([-1, 4, 0, 2], 3),
       ([2, -3, 5], 2), ([4, 0, 1, 0], 3), ([-3, 0, 2, 0, 7], 3), ([5, 0, 0, -2], 2)]),
     ("symmetric_point", "application", _symmetric_point,
      [(2, 5, False, 1), (3, -4, True, 2), (-1, 6, False, 2), (4, 1, True, 1), (-2, -3, True, 3),
       (5, -2, False, 3), (1, 7, True, 2), (-3, 4, False, 1)]),
     ("extend", "application", _extend,
      [(True, [1, -3, 0], 2, 2), (False, [1, -3, 0], 2, 1), (True, [2, 1, 0], 3, 3), (False, [2, 1, -1], 1, 1),
       (True, [-1, 4, 0], 1, 2), (False, [2, -1, 3], 2, 3), (True, [1, 2, 0], 4, 2), (False, [-1, 2, 5], 3, 3),
       (True, [3, -1, 0], 2, 3)]),
     ("method", "method", _odd_method, [(2,)]),
     ("method", "method", _even_method, [(1,)]),
     ("error", "error_analysis", _minus_x_error, [(3, 4)]),
     ("error", "error_analysis", _extend_error, [(1,)])],
    foundation_routes={"even_power_sign": "p_substitute"})


# --- equation of a line and collinearity (AS1_GEO) -----------------------------------------------

def _line(m, p):
    return f"y = {poly([m, p])}" if m else f"y = {n(p)}"


def _slope(xa, ya, xb, yb, rank):
    m = F(yb - ya, xb - xa)
    text = f"$m = {n(m)}$"
    wrongs = [(f"$m = {n(F(xb - xa, yb - ya))}$" if yb != ya else None, "slope_inverted"),
              (f"$m = {n(-m)}$" if m else None, "order_mixed"), (f"$m = {yb - ya}$", "difference_only")]
    return item(f"في معلم للمستوي: $A{pair(xa, ya)}$ و $B{pair(xb, yb)}$. ما معامل توجيه المستقيم $(AB)$؟",
                text, _three(text, wrongs),
                "$m = \\frac{y_{B} - y_{A}}{x_{B} - x_{A}}$: فرق الترتيبين على فرق الفاصلتين بالترتيب نفسه.",
                [f"$m = \\frac{{{yb} - {paren(ya)}}}{{{xb} - {paren(xa)}}} = \\frac{{{yb - ya}}}{{{xb - xa}}}$", text], rank=rank)


def _two_points(xa, ya, xb, yb, rank):
    m = F(yb - ya, xb - xa)
    through = lambda k: ya - k * xa
    text = f"${_line(m, through(m))}$"
    wrongs = [(f"${_line(m, ya + m * xa)}$", "p_sign"),
              (f"${_line(1 / m, through(1 / m))}$" if m else None, "slope_inverted"),
              (f"${_line(-m, through(-m))}$" if m else None, "order_mixed")]
    return item(f"$A{pair(xa, ya)}$ و $B{pair(xb, yb)}$. ما المعادلة المختصرة للمستقيم $(AB)$؟",
                text, _three(text, wrongs),
                "نحسب معامل التوجيه $m$، ثم نجد $p$ بتعويض إحداثيي $A$ في $y = mx + p$.",
                [f"$m = \\frac{{{yb - ya}}}{{{xb - xa}}} = {n(m)}$",
                 f"${ya} = {n(m)} \\times {paren(xa)} + p \\Rightarrow p = {n(through(m))}$", text], rank=rank)


def _collinear(xa, ya, xb, yb, xc, rank):
    u1, u2, v1 = xb - xa, yb - ya, xc - xa
    right = ya + F(u2 * v1, u1)
    text = f"$y = {n(right)}$"
    wrongs = [(f"$y = {n(ya - F(u2 * v1, u1))}$", "det_sign"),
              (f"$y = {n(ya + F(u1 * v1, u2))}$", "cross_swapped"),
              (f"$y = {n(F(u2 * xc, u1))}$", "points_for_vectors")]
    return item(f"$A{pair(xa, ya)}$ و $B{pair(xb, yb)}$ و $C(" + n(xc) + "\\,;\\,y)$. "
                "ما قيمة $y$ التي تجعل النقط $A$ و $B$ و $C$ في استقامية؟",
                text, _three(text, wrongs),
                "النقط في استقامية إذا كان $\\overrightarrow{AB}$ و $\\overrightarrow{AC}$ مرتبطين خطيًا: $xy' - x'y = 0$.",
                [f"$\\overrightarrow{{AB}}{pair(u1, u2)}$ و $\\overrightarrow{{AC}}({v1}\\,;\\,y - {paren(ya)})$",
                 f"${u1}(y - {paren(ya)}) - {paren(u2)} \\times {paren(v1)} = 0$", text], rank=rank)


def _parallel(m, q, a, b, rank):
    p = b - m * a
    text = f"${_line(m, p)}$"
    wrongs = [(f"${_line(m, b + m * a)}$", "p_sign"), (f"${_line(m, q)}$", "intercept_kept"),
              (f"${_line(a, b)}$", "point_as_slope")]
    return item(f"ما المعادلة المختصرة للمستقيم الذي يشمل $A{pair(a, b)}$ ويوازي المستقيم $(d): {_line(m, q)}$؟",
                text, _three(text, wrongs),
                f"المستقيمان المتوازيان لهما معامل التوجيه نفسه ${n(m)}$، ثم نعوّض إحداثيي $A$.",
                [f"${_line(m, 0)} + p$", f"${b} = {n(m)} \\times {paren(a)} + p \\Rightarrow p = {n(p)}$", text], rank=rank)


def _slope_method(xa, ya, xb, yb):
    return item(f"لحساب معامل توجيه المستقيم $(AB)$ حيث $A{pair(xa, ya)}$ و $B{pair(xb, yb)}$ نكتب:",
                f"$m = \\frac{{{yb} - {paren(ya)}}}{{{xb} - {paren(xa)}}}$",
                [(f"$m = \\frac{{{xb} - {paren(xa)}}}{{{yb} - {paren(ya)}}}$", "slope_inverted"),
                 (f"$m = \\frac{{{yb} - {paren(ya)}}}{{{xa} - {paren(xb)}}}$", "order_mixed")],
                "نطرح في البسط والمقام بالترتيب نفسه: إحداثيا $B$ ناقص إحداثيي $A$.",
                [f"$m = {n(F(yb - ya, xb - xa))}$"], rank=2)


def _collinear_method(rank):
    return item("الشعاعان $\\vec{u}(x\\,;\\,y)$ و $\\vec{v}(x'\\,;\\,y')$ مرتبطان خطيًا إذا وفقط إذا:",
                "$xy' - x'y = 0$",
                [("$xy' + x'y = 0$", "det_sign"), ("$xx' - yy' = 0$", "cross_swapped")],
                "نضرب المركبات المتقاطعة ونطرح.",
                ["$\\vec{u}(2\\,;\\,3),\\ \\vec{v}(4\\,;\\,6): 2 \\times 6 - 4 \\times 3 = 0$"], rank=rank)


def _slope_error(xa, ya, xb, yb):
    m = F(yb - ya, xb - xa)
    return item(f"$A{pair(xa, ya)}$ و $B{pair(xb, yb)}$. كتب تلميذ: $m = \\frac{{{xb} - {paren(xa)}}}{{{yb} - {paren(ya)}}} = {n(1 / m)}$. ما الصواب؟",
                f"$m = {n(m)}$",
                [(f"$m = {n(1 / m)}$", "slope_inverted"), (f"$m = {n(-m)}$", "order_mixed")],
                "قسم التلميذ فرق الفاصلتين على فرق الترتيبين.",
                [f"$m = \\frac{{{yb} - {paren(ya)}}}{{{xb} - {paren(xa)}}} = {n(m)}$"], rank=3)


def _intercept_error(m, a, b):
    return item(f"مستقيم معامل توجيهه ${m}$ ويشمل $A{pair(a, b)}$. كتب تلميذ: $p = {b} + {m} \\times {paren(a)} = {b + m * a}$. ما معادلة المستقيم؟",
                f"${_line(m, b - m * a)}$",
                [(f"${_line(m, b + m * a)}$", "p_sign"), (f"${_line(a, b)}$", "point_as_slope")],
                "من $y_{A} = m x_{A} + p$ نجد $p = y_{A} - m x_{A}$.",
                [f"${b} = {m} \\times {paren(a)} + p$", f"$p = {b} - {paren(m * a)} = {b - m * a}$"], rank=3)


AS1_LINE = Skill(
    "as1_line_equation", "معادلة مستقيم والاستقامية",
    _places("AS1_GEO", ("science_core",)),
    "حساب معامل توجيه مستقيم من نقطتين، وكتابة معادلته المختصرة، ومعادلة مستقيم موازٍ، وشرط استقامية ثلاث نقط.",
    "m = \\frac{y_{B} - y_{A}}{x_{B} - x_{A}}, \\quad p = y_{A} - m x_{A}",
    "A(-1\\,;\\,4),\\ B(3\\,;\\,-4) \\Rightarrow m = \\frac{-8}{4} = -2,\\ p = 4 - 2 = 2",
    "A(-1\\,;\\,4),\\ B(3\\,;\\,-4) \\Rightarrow m = \\frac{4}{-8} = -\\frac{1}{2}",
    {"slope_inverted": "قسمة فرق الفاصلتين على فرق الترتيبين",
     "order_mixed": "الطرح في البسط والمقام باتجاهين مختلفين",
     "difference_only": "عدم القسمة على فرق الفاصلتين",
     "p_sign": "خطأ في الإشارة عند حساب الترتيب إلى المبدأ",
     "det_sign": "جمع الجداءين بدل طرحهما في شرط الارتباط الخطي",
     "cross_swapped": "ضرب المركبات المتناظرة بدل المتقاطعة",
     "points_for_vectors": "استعمال إحداثيي النقطة بدل إحداثيي الشعاع",
     "intercept_kept": "الإبقاء على ترتيب المستقيم المعطى إلى المبدأ",
     "point_as_slope": "أخذ إحداثيي النقطة معاملًا وترتيبًا إلى المبدأ"},
    [("slope", "application", _slope,
      [(1, 2, 3, 8, 1), (-1, 4, 3, -4, 2), (0, -3, 2, 1, 1), (2, 5, 6, 3, 3), (-2, -1, 1, 5, 2),
       (-3, 2, 1, 0, 3), (4, -2, 6, 4, 2)]),
     ("two_points", "application", _two_points,
      [(1, 3, 3, 7, 1), (-1, 4, 3, -4, 2), (2, 1, 4, -5, 2), (0, -2, 3, 4, 1), (-2, 5, 2, 3, 3),
       (1, -1, 5, 1, 3), (-3, -4, -1, 2, 2)]),
     ("collinear", "application", _collinear,
      [(1, 2, 3, 6, 5, 2), (0, 1, 2, -3, 4, 1), (-1, 3, 1, 7, 4, 3), (2, -1, 4, 0, 8, 2), (-2, 0, 1, 6, 3, 3),
       (1, 5, 4, -1, -1, 2)]),
     ("parallel", "application", _parallel,
      [(2, 1, 3, 4, 1), (-3, 5, 1, -2, 2), (F(1, 2), -1, 4, 3, 3), (4, -2, -1, 2, 2), (-1, 3, 2, -5, 1),
       (3, 0, -2, 1, 3)]),
     ("method", "method", _slope_method, [(2, -1, 5, 8)]),
     ("method", "method", _collinear_method, [(2,)]),
     ("error", "error_analysis", _slope_error, [(1, 2, 3, 8)]),
     ("error", "error_analysis", _intercept_error, [(2, 3, 1)])],
    foundation_routes={"p_sign": "p_substitute"})


# --- mean of a frequency table, class centres, cumulative frequencies (AS1_DATA) ------------------

def _listed(values):
    return "، ".join(f"${v}$" for v in values)


def _table_mean(values, counts, rank):
    total, weight = sum(c * v for v, c in zip(values, counts)), sum(counts)
    right = F(total, weight)
    text = f"$\\bar{{x}} = {dec(right)}$"
    wrongs = [(f"$\\bar{{x}} = {dec(F(sum(values), len(values)))}$", "counts_ignored"),
              (f"$\\bar{{x}} = {dec(F(total, len(values)))}$", "divided_by_values")]
    products = " + ".join(f"{c} \\times {v}" for v, c in zip(values, counts))
    return item(f"العلامات {_listed(values)} تكراراتها على الترتيب {_listed(counts)}. ما المتوسط الحسابي لهذه العلامات؟",
                text, _three(text, wrongs),
                "نضرب كل قيمة في تكرارها، ونقسم المجموع على التكرار الكلي.",
                [f"$N = {' + '.join(str(c) for c in counts)} = {weight}$",
                 f"$\\bar{{x}} = \\frac{{{products}}}{{{weight}}} = \\frac{{{total}}}{{{weight}}}$", text], rank=rank)


def _class_mean(bounds, counts, rank):
    centres = [F(a + b, 2) for a, b in zip(bounds, bounds[1:])]
    weight = sum(counts)
    right = sum(c * x for c, x in zip(counts, centres)) / weight
    text = f"$\\bar{{x}} = {dec(right)}$"
    wrongs = [(f"$\\bar{{x}} = {dec(F(sum(c * a for c, a in zip(counts, bounds)), weight))}$", "lower_bound_used"),
              (f"$\\bar{{x}} = {dec(sum(centres) / len(centres))}$", "counts_ignored"),
              (f"$\\bar{{x}} = {dec(sum(c * x for c, x in zip(counts, centres)) / len(centres))}$", "divided_by_values")]
    classes = "، ".join(f"$[{a}; {b}[$" for a, b in zip(bounds, bounds[1:]))
    products = " + ".join(f"{c} \\times {dec(x)}" for c, x in zip(counts, centres))
    return item(f"توزّعت أطوال نباتات (بالسنتيمتر) على الفئات {classes} بالتكرارات {_listed(counts)} على الترتيب. "
                "ما المتوسط الحسابي باستعمال مراكز الفئات؟",
                text, _three(text, wrongs),
                "مركز الفئة $[a; b[$ هو $\\frac{a + b}{2}$، ثم نحسب المتوسط كما لو كانت كل القيم في المراكز.",
                ["المراكز: " + _listed(dec(x) for x in centres),
                 f"$\\bar{{x}} = \\frac{{{products}}}{{{weight}}}$",
                 text], rank=rank)


def _cumulative(values, counts, k, rank):
    right = sum(counts[:k + 1])
    text = f"${right}$"
    wrongs = [(f"${counts[k]}$", "frequency_only"), (f"${sum(counts[:k])}$", "value_excluded"),
              (f"${sum(counts[k:])}$", "decreasing_cumulative")]
    return item(f"القيم {_listed(values)} تكراراتها على الترتيب {_listed(counts)}. ما التكرار المجمع الصاعد للقيمة ${values[k]}$؟",
                text, _three(text, wrongs),
                "التكرار المجمع الصاعد لقيمة هو عدد القيم الأصغر منها أو المساوية لها.",
                [f"${' + '.join(str(c) for c in counts[:k + 1])} = {right}$"], rank=rank)


def _combined(n1, m1, n2, m2, rank):
    right = F(n1 * m1 + n2 * m2, n1 + n2)
    text = f"${dec(right)}$"
    wrongs = [(f"${dec(F(m1 + m2, 2))}$", "unweighted_groups"),
              (f"${dec(F(n2 * m1 + n1 * m2, n1 + n2))}$", "weights_swapped")]
    return item(f"في قسم {counted(n1, 'pupil', False)} معدلهم ${dec(m1)}$، وفي قسم آخر {counted(n2, 'pupil', False)} معدلهم ${dec(m2)}$. ما معدل تلاميذ القسمين معًا؟",
                text, _three(text, wrongs),
                "المتوسط الكلي هو المتوسط المتوازن للمعدلين بعددي التلاميذ.",
                [f"$\\frac{{{n1} \\times {dec(m1)} + {n2} \\times {dec(m2)}}}{{{n1} + {n2}}} = \\frac{{{dec(n1 * m1 + n2 * m2)}}}{{{n1 + n2}}}$",
                 f"$= {dec(right)}$"], rank=rank)


def _mean_method(rank):
    return item("سلسلة قيمها $x_{1}, \\dots, x_{p}$ وتكراراتها $n_{1}, \\dots, n_{p}$. متوسطها الحسابي هو:",
                "$\\bar{x} = \\frac{n_{1}x_{1} + \\dots + n_{p}x_{p}}{n_{1} + \\dots + n_{p}}$",
                [("$\\bar{x} = \\frac{x_{1} + \\dots + x_{p}}{p}$", "counts_ignored"),
                 ("$\\bar{x} = \\frac{n_{1}x_{1} + \\dots + n_{p}x_{p}}{p}$", "divided_by_values")],
                "نقسم على التكرار الكلي $N$، لا على عدد القيم المختلفة.",
                ["$N = n_{1} + \\dots + n_{p}$"], rank=rank)


def _centre_method(a, b):
    return item(f"لحساب متوسط سلسلة مبوّبة نعوّض كل فئة بمركزها. مركز الفئة $[{a}; {b}[$ هو:",
                f"${dec(F(a + b, 2))}$",
                [(f"${a}$", "lower_bound_used"), (f"${b - a}$", "width_for_centre")],
                "المركز منتصف الفئة: $\\frac{a + b}{2}$.",
                [f"$\\frac{{{a} + {b}}}{{2}} = {dec(F(a + b, 2))}$"], rank=1)


def _mean_error(values, counts):
    total, weight = sum(c * v for v, c in zip(values, counts)), sum(counts)
    plain = F(sum(values), len(values))
    return item(f"العلامات {_listed(values)} تكراراتها على الترتيب {_listed(counts)}. "
                f"كتب تلميذ: $\\bar{{x}} = \\frac{{{' + '.join(str(v) for v in values)}}}{{{len(values)}}} = {dec(plain)}$. ما الصواب؟",
                f"$\\bar{{x}} = {dec(F(total, weight))}$",
                [(f"$\\bar{{x}} = {dec(plain)}$", "counts_ignored"),
                 (f"$\\bar{{x}} = {dec(F(total, len(values)))}$", "divided_by_values")],
                "أهمل التلميذ التكرارات: كل قيمة تُحسب بعدد مرات ظهورها.",
                [f"$\\bar{{x}} = \\frac{{{total}}}{{{weight}}} = {dec(F(total, weight))}$"], rank=3)


def _combined_error(n1, m1, n2, m2):
    return item(f"قسم فيه {counted(n1, 'pupil', False)} بمعدل ${m1}$ وقسم فيه {counted(n2, 'pupil', False)} بمعدل ${m2}$. "
                f"كتب تلميذ: المعدل الكلي $\\frac{{{m1} + {m2}}}{{2}} = {dec(F(m1 + m2, 2))}$. ما الصواب؟",
                f"${dec(F(n1 * m1 + n2 * m2, n1 + n2))}$",
                [(f"${dec(F(m1 + m2, 2))}$", "unweighted_groups"),
                 (f"${dec(F(n2 * m1 + n1 * m2, n1 + n2))}$", "weights_swapped")],
                "القسمان مختلفان في العدد، فلا نأخذ متوسط المعدلين.",
                [f"$\\frac{{{n1} \\times {m1} + {n2} \\times {m2}}}{{{n1 + n2}}} = {dec(F(n1 * m1 + n2 * m2, n1 + n2))}$"], rank=3)


AS1_GROUPED_MEAN = Skill(
    "as1_grouped_mean", "متوسط سلسلة بتكراراتها والتكرارات المجمعة",
    _places("AS1_DATA"),
    "حساب المتوسط الحسابي لسلسلة معطاة بجدول تكرارات أو بفئات، وتعيين التكرار المجمع الصاعد، ومتوسط مجموعتين.",
    "\\bar{x} = \\frac{n_{1}x_{1} + n_{2}x_{2} + \\dots + n_{p}x_{p}}{N}, \\quad N = n_{1} + \\dots + n_{p}",
    "x_{i}: 8, 12 \\quad n_{i}: 3, 1 \\Rightarrow \\bar{x} = \\frac{24 + 12}{4} = 9",
    "x_{i}: 8, 12 \\quad n_{i}: 3, 1 \\Rightarrow \\bar{x} = \\frac{8 + 12}{2} = 10",
    {"counts_ignored": "حساب متوسط القيم دون مراعاة تكراراتها",
     "divided_by_values": "القسمة على عدد القيم المختلفة بدل التكرار الكلي",
     "lower_bound_used": "استعمال الحد الأدنى للفئة بدل مركزها",
     "width_for_centre": "أخذ طول الفئة بدل مركزها",
     "frequency_only": "أخذ تكرار القيمة وحده بدل التكرار المجمع",
     "value_excluded": "إهمال تكرار القيمة نفسها في التكرار المجمع",
     "decreasing_cumulative": "حساب التكرار المجمع النازل بدل الصاعد",
     "unweighted_groups": "حساب متوسط المعدلين دون مراعاة عدد كل مجموعة",
     "weights_swapped": "ضرب كل معدل في عدد المجموعة الأخرى"},
    [("table_mean", "application", _table_mean,
      [((8, 10, 12, 14), (3, 5, 8, 4), 1), ((5, 10, 15), (2, 5, 3), 1), ((6, 9, 11, 16), (4, 6, 7, 3), 2),
       ((2, 4, 6, 8), (1, 4, 3, 2), 2), ((10, 12, 15, 18), (5, 7, 6, 2), 3), ((7, 11, 13), (4, 10, 6), 2),
       ((0, 1, 2, 3, 4), (3, 6, 5, 4, 2), 3)]),
     ("class_mean", "application", _class_mean,
      [((0, 10, 20, 30), (4, 10, 6), 1), ((150, 160, 170, 180), (5, 9, 6), 2), ((0, 4, 8, 12, 16), (3, 7, 6, 4), 3),
       ((20, 30, 40, 50), (6, 8, 6), 1), ((10, 14, 18, 22), (2, 5, 3), 2), ((40, 50, 60, 70, 80), (2, 6, 8, 4), 3)]),
     ("cumulative", "application", _cumulative,
      [((8, 10, 12, 14, 16), (3, 5, 8, 4, 2), 2, 1), ((1, 2, 3, 4), (6, 9, 7, 3), 1, 2),
       ((5, 10, 15, 20, 25), (2, 7, 11, 6, 4), 3, 3), ((0, 1, 2, 3), (4, 12, 9, 5), 2, 1),
       ((11, 12, 13, 14, 15), (5, 8, 6, 9, 2), 1, 2), ((6, 8, 10, 12), (3, 11, 6, 5), 2, 3),
       ((2, 3, 4, 5, 6), (1, 4, 10, 7, 3), 3, 2)]),
     ("combined", "application", _combined,
      [(20, 12, 30, 10, 1), (25, 14, 15, 10, 2), (10, 9, 30, 13, 2), (24, 11, 16, 16, 3), (18, 15, 12, 10, 3),
       (35, 12, 15, 8, 1)]),
     ("method", "method", _mean_method, [(2,)]),
     ("method", "method", _centre_method, [(10, 14)]),
     ("error", "error_analysis", _mean_error, [((8, 10, 12), (1, 2, 7))]),
     ("error", "error_analysis", _combined_error, [(20, 12, 30, 10)])])


# --- systems of two linear equations (AS1_FUN) -------------------------------------------------

def _eq(a, b, c):
    """ax + by = c as TeX."""
    return f"{poly([a, 0])} {'-' if b < 0 else '+'} {'' if abs(b) == 1 else abs(b)}y = {c}"


def _system(a1, b1, c1, a2, b2, c2):
    return f"\\begin{{cases}} {_eq(a1, b1, c1)} \\\\ {_eq(a2, b2, c2)} \\end{{cases}}"


def _cramer_lines(a1, b1, c1, a2, b2, c2):
    d = a1 * b2 - a2 * b1
    return [f"$\\Delta = {a1} \\times {paren(b2)} - {paren(a2)} \\times {paren(b1)} = {d}$",
            f"$x = \\frac{{{c1} \\times {paren(b2)} - {paren(c2)} \\times {paren(b1)}}}{{{d}}} = {n(F(c1 * b2 - c2 * b1, d))}$",
            f"$y = \\frac{{{a1} \\times {paren(c2)} - {paren(a2)} \\times {paren(c1)}}}{{{d}}} = {n(F(a1 * c2 - a2 * c1, d))}$"]


def _solve(a1, b1, a2, b2, x0, y0, rank):
    c1, c2 = a1 * x0 + b1 * y0, a2 * x0 + b2 * y0
    shown = lambda x, y: f"$S = \\{{{pair(x, y)}\\}}$"
    text = shown(x0, y0)
    wrongs = [(shown(y0, x0), "pair_swapped"), (shown(x0, F(c1 + a1 * x0, b1)), "transpose_sign"),
              (shown(x0, F(c2 + a2 * x0, b2)), "transpose_sign")]
    return item(f"حلّ في $\\mathbb{{R}}^{{2}}$ الجملة ${_system(a1, b1, c1, a2, b2, c2)}$.",
                text, _three(text, wrongs),
                "نحسب المحدد ثم $x$ و $y$، أو نحذف مجهولًا بالجمع، ونتحقق من الزوج في المعادلتين.",
                _cramer_lines(a1, b1, c1, a2, b2, c2) + [text], rank=rank)


def _determinant(a1, b1, c1, a2, b2, c2, rank):
    d = a1 * b2 - a2 * b1
    shown = lambda v: f"$\\Delta = {v}$"
    text = shown(d)
    verdict = ("$\\Delta \\neq 0$: للجملة حل وحيد" if d else
               "$\\Delta = 0$: المستقيمان متوازيان، فلا حل وحيد للجملة")
    return item(f"ما محدد الجملة ${_system(a1, b1, c1, a2, b2, c2)}$؟", text,
                _three(text, [(shown(a1 * b2 + a2 * b1), "det_sign"), (shown(a1 * a2 - b1 * b2), "cross_swapped"),
                              (shown(a2 * b1 - a1 * b2), "subtraction_order")]),
                "محدد الجملة $ax + by = c$ و $a'x + b'y = c'$ هو $ab' - a'b$.",
                [f"$\\Delta = {a1} \\times {paren(b2)} - {paren(a2)} \\times {paren(b1)} = {d}$", verdict], rank=rank)


def _meet(m1, p1, m2, p2, rank):
    x0 = F(p2 - p1, m1 - m2)
    at = lambda x: m1 * x + p1
    shown = lambda x: f"${pair(x, at(x))}$"
    text = shown(x0)
    x_sign = F(p2 + p1, m1 - m2)
    wrongs = [(f"${pair(at(x0), x0)}$", "pair_swapped"), (shown(x_sign), "transpose_sign"),
              (shown(F(p2 - p1, m1 + m2)) if m1 + m2 else None, "slopes_added")]
    return item(f"ما إحداثيا نقطة تقاطع المستقيمين $(d): {_line(m1, p1)}$ و $(d'): {_line(m2, p2)}$؟",
                text, _three(text, wrongs),
                "نقطة التقاطع تحقق المعادلتين معًا: نساوي عبارتي $y$ ونحل المعادلة الناتجة.",
                [f"${poly([m1, p1])} = {poly([m2, p2])}$",
                 f"${poly([m1 - m2, 0])} = {p2 - p1} \\Rightarrow x = {n(x0)}$",
                 f"$y = {n(at(x0))}$", text], rank=rank)


def _check_pair(a1, b1, a2, b2, x0, y0, rank):
    c1, c2 = a1 * x0 + b1 * y0, a2 * x0 + b2 * y0
    text = f"${pair(x0, y0)}$"
    wrongs = [(f"${pair(x0 + b1, y0 - a1)}$", "one_equation_checked"), (f"${pair(y0, x0)}$", "pair_swapped"),
              (f"${pair(x0 + b2, y0 - a2)}$", "one_equation_checked")]
    return item(f"أي الأزواج التالية حل للجملة ${_system(a1, b1, c1, a2, b2, c2)}$؟", text, _three(text, wrongs),
                "الحل يحقق المعادلتين معًا: نعوّض في كل واحدة منهما.",
                [f"${a1} \\times {paren(x0)} + {paren(b1)} \\times {paren(y0)} = {c1}$",
                 f"${a2} \\times {paren(x0)} + {paren(b2)} \\times {paren(y0)} = {c2}$"], rank=rank)


def _unique_method(rank):
    return item("الجملة $\\begin{cases} ax + by = c \\\\ a'x + b'y = c' \\end{cases}$ تقبل حلًا وحيدًا إذا وفقط إذا:",
                "$ab' - a'b \\neq 0$",
                [("$ab' - a'b = 0$", "det_zero_confused"), ("$ab' + a'b \\neq 0$", "det_sign")],
                "المحدد غير معدوم يعني أن المستقيمين غير متوازيين فيتقاطعان في نقطة واحدة.",
                ["$ab' - a'b = 0$: المستقيمان متوازيان (لا حل) أو منطبقان (عدد غير منته من الحلول)"], rank=rank)


def _eliminate_method(a1, b, c1, a2, c2):
    left = f"({_eq(a1, b, c1).split(' = ')[0]}) {{}} ({_eq(a2, -b, c2).split(' = ')[0]})"
    return item(f"لحذف $y$ من الجملة ${_system(a1, b, c1, a2, -b, c2)}$ نكتب:",
                "$" + left.replace("{}", "+") + f" = {c1} + {paren(c2)}$",
                [("$" + left.replace("{}", "-") + f" = {c1} - {paren(c2)}$", "wrong_combination"),
                 ("$" + left.replace("{}", "+") + f" = {c1} - {paren(c2)}$", "rhs_mismatch")],
                "معاملا $y$ متعاكسان: نجمع المعادلتين طرفًا لطرف.",
                [f"${poly([a1 + a2, 0])} = {c1 + c2}$"], rank=2)


def _swap_error(a1, b1, a2, b2, x0, y0):
    c1, c2 = a1 * x0 + b1 * y0, a2 * x0 + b2 * y0
    return item(f"حلّ تلميذ الجملة ${_system(a1, b1, c1, a2, b2, c2)}$ فوجد $x = {x0}$ و $y = {y0}$، "
                f"ثم كتب $S = \\{{{pair(y0, x0)}\\}}$. ما الصواب؟",
                f"$S = \\{{{pair(x0, y0)}\\}}$",
                [(f"$S = \\{{{pair(y0, x0)}\\}}$", "pair_swapped"),
                 (f"$S = \\{{{pair(x0, F(c1 + a1 * x0, b1))}\\}}$", "transpose_sign")],
                "الزوج يُكتب دائمًا $(x; y)$: الفاصلة أولًا.",
                [f"${a1} \\times {paren(x0)} + {paren(b1)} \\times {paren(y0)} = {c1}$"], rank=3)


def _meet_error(m1, p1, m2, p2):
    x0 = F(p2 - p1, m1 - m2)
    xs = F(p2 + p1, m1 - m2)
    return item(f"لتعيين تقاطع $(d): {_line(m1, p1)}$ و $(d'): {_line(m2, p2)}$ كتب تلميذ: "
                f"${poly([m1 - m2, 0])} = {p2} + {paren(p1)}$. ما نقطة التقاطع؟",
                f"${pair(x0, m1 * x0 + p1)}$",
                [(f"${pair(xs, m1 * xs + p1)}$", "transpose_sign"), (f"${pair(m1 * x0 + p1, x0)}$", "pair_swapped")],
                f"نقل ${p1}$ إلى الطرف الآخر يغيّر إشارته.",
                [f"${poly([m1 - m2, 0])} = {p2} - {paren(p1)} = {p2 - p1}$", f"$x = {n(x0)}, \\quad y = {n(m1 * x0 + p1)}$"],
                rank=3)


AS1_SYSTEM = Skill(
    "as1_linear_system", "جملة معادلتين خطيتين بمجهولين",
    _places("AS1_FUN"),
    "حل جملة معادلتين من الدرجة الأولى بمجهولين بالمحدد أو بالجمع، والتحقق من حل، وتفسير الحل بتقاطع مستقيمين.",
    "\\Delta = ab' - a'b \\neq 0 \\Rightarrow x = \\frac{cb' - c'b}{\\Delta},\\ y = \\frac{ac' - a'c}{\\Delta}",
    "\\begin{cases} 2x + y = 7 \\\\ x - y = 2 \\end{cases} \\Rightarrow \\Delta = -3,\\ S = \\{(3\\,;\\,1)\\}",
    "\\begin{cases} 2x + y = 7 \\\\ x - y = 2 \\end{cases} \\Rightarrow S = \\{(1\\,;\\,3)\\}",
    {"pair_swapped": "تبديل قيمتي x و y في الزوج",
     "transpose_sign": "نقل حد إلى الطرف الآخر دون تغيير إشارته",
     "slopes_added": "خطأ في الإشارة عند نقل الحد الذي فيه x",
     "det_sign": "جمع الجداءين بدل طرحهما في المحدد",
     "cross_swapped": "ضرب المعاملات المتناظرة بدل المتقاطعة",
     "subtraction_order": "عكس ترتيب الطرح في المحدد",
     "one_equation_checked": "التحقق من معادلة واحدة فقط",
     "det_zero_confused": "الخلط بين شرط الحل الوحيد وانعدام المحدد",
     "wrong_combination": "اختيار عملية لا تحذف المجهول",
     "rhs_mismatch": "عدم إجراء العملية نفسها على الطرفين"},
    [("solve", "application", _solve,
      [(2, 1, 1, -1, 3, 1, 1), (3, 2, 1, -2, 2, 3, 2), (1, 3, 2, -1, -1, 2, 2), (4, -1, 3, 2, 1, -2, 3),
       (2, 3, 5, -2, 4, -1, 3), (1, -2, 3, 1, 5, 2, 1), (3, -1, 2, 3, -2, -3, 2)]),
     ("determinant", "application", _determinant,
      [(2, 3, 8, 1, -4, -7, 1), (5, 2, 1, 3, 1, 4, 2), (1, -3, 2, 4, 2, -1, 2), (3, 4, 0, 6, 8, 5, 3),
       (-2, 5, 3, 1, 3, 1, 3), (4, -1, 2, -3, 2, 6, 1)]),
     ("intersection", "application", _meet,
      [(2, 1, -1, 7, 1), (3, -2, 1, 4, 2), (-2, 5, 1, -1, 2), (4, -3, 2, 1, 3), (1, 4, -3, -4, 3),
       (-1, 2, 3, -6, 1), (5, -1, 2, 8, 2)]),
     ("check_pair", "application", _check_pair,
      [(1, 1, 1, -1, 4, 2, 1), (2, -1, 1, 3, 3, 1, 2), (3, 2, 1, -1, 1, 2, 1), (1, -2, 2, 1, -1, 3, 3),
       (4, 1, 2, -3, 2, -3, 2), (2, 5, 1, -2, -2, 1, 3)]),
     ("method", "method", _unique_method, [(2,)]),
     ("method", "method", _eliminate_method, [(3, 2, 12, 1, -4)]),
     ("error", "error_analysis", _swap_error, [(3, 1, 1, -1, 2, 5)]),
     ("error", "error_analysis", _meet_error, [(3, 2, -1, 10)])])


# --- the sign of ax + b and sign tables (AS1_FUN) -------------------------------------------------

def _region(lo, hi, inside, lo_closed, hi_closed):
    """The numbers between lo and hi (inside) or outside them, with the brackets asked for."""
    if inside:
        return f"{'[' if lo_closed else ']'}{n(lo)}; {n(hi)}{']' if hi_closed else '['}"
    return (f"]-\\infty; {n(lo)}{']' if lo_closed else '['} \\cup "
            f"{'[' if hi_closed else ']'}{n(hi)}; +\\infty[")


def _side(r, right_of, closed=False):
    if right_of:
        return f"{'[' if closed else ']'}{n(r)}; +\\infty["
    return f"]-\\infty; {n(r)}{']' if closed else '['}"


def _affine_sign(a, b, positive, rank):
    r = F(-b, a)
    right_of = (a > 0) == positive
    text = f"${_side(r, right_of)}$"
    wrongs = [(f"${_side(r, not right_of)}$", "sign_rule_reversed"),
              (f"${_side(-r, right_of)}$" if r else None, "root_sign"),
              (f"${_side(r, right_of, True)}$", "bracket_kind")]
    above, below = ("يمين", "يسار") if a > 0 else ("يسار", "يمين")
    return item(f"ما مجموعة حلول المتراجحة ${poly([a, b])} {'>' if positive else '<'} 0$؟", text, _three(text, wrongs),
                "تنعدم $ax + b$ عند $-\\frac{b}{a}$، وإشارتها على يمين هذا العدد إشارة $a$.",
                [f"${poly([a, b])} = 0 \\iff x = {n(r)}$",
                 f"$a = {a}$: العبارة موجبة على {above} ${n(r)}$ وسالبة على {below}ه",
                 f"$S = {_side(r, right_of)}$"], rank=rank)


def _product_sign(a1, b1, a2, b2, op, rank):
    r1, r2 = F(-b1, a1), F(-b2, a2)
    lo, hi = sorted((r1, r2))
    lead = a1 * a2
    positive, closed = op in (">", "\\geq"), op in ("\\leq", "\\geq")
    inside = (lead > 0) != positive
    text = f"${_region(lo, hi, inside, closed, closed)}$"
    wrongs = [(f"${_region(lo, hi, not inside, closed, closed)}$", "product_sign"),
              (f"${_region(-hi, -lo, inside, closed, closed)}$", "root_sign"),
              (f"${_region(lo, hi, inside, not closed, not closed)}$", "bracket_kind")]
    f1, f2 = poly([a1, b1]), poly([a2, b2])
    out_sign, in_sign = ("موجب", "سالب") if lead > 0 else ("سالب", "موجب")
    return item(f"ما مجموعة حلول المتراجحة $({f1})({f2}) {op} 0$؟", text, _three(text, wrongs),
                "نعيّن جذر كل عامل، ثم نملأ جدول الإشارة: إشارة الجداء هي جداء الإشارتين في كل مجال.",
                [f"${f1} = 0 \\iff x = {n(r1)}$ و ${f2} = 0 \\iff x = {n(r2)}$",
                 f"الجداء {out_sign} خارج $[{n(lo)}; {n(hi)}]$ و{in_sign} بين الجذرين",
                 f"$S = {_region(lo, hi, inside, closed, closed)}$"], rank=rank)


def _quotient_region(top, bottom, inside):
    """Solutions of (x - top)/(x - bottom) ≥ 0 or ≤ 0: the numerator's root in, the forbidden value out."""
    lo, hi = sorted((top, bottom))
    return _region(lo, hi, inside, lo == top, hi == top)


def _quotient_sign(p, q, op, rank):
    top, bottom = F(-p), F(-q)
    inside = op == "\\leq"
    text = f"${_quotient_region(top, bottom, inside)}$"
    lo, hi = sorted((top, bottom))
    wrongs = [(f"${_region(lo, hi, inside, True, True)}$", "forbidden_included"),
              (f"${_quotient_region(top, bottom, not inside)}$", "product_sign"),
              (f"${_quotient_region(-top, -bottom, inside)}$", "root_sign")]
    fraction = f"\\frac{{{poly([1, p])}}}{{{poly([1, q])}}}"
    return item(f"ما مجموعة حلول المتراجحة ${fraction} {op} 0$؟", text, _three(text, wrongs),
                "القيمة التي تعدم المقام ممنوعة: القوس عندها مفتوح دائمًا.",
                [f"البسط ينعدم عند ${n(top)}$، والمقام ينعدم عند ${n(bottom)}$ (قيمة ممنوعة)",
                 f"الحاصل موجب خارج الجذرين وسالب بينهما",
                 f"$S = {_quotient_region(top, bottom, inside)}$"], rank=rank)


def _affine_method(rank):
    return item("إذا كان $a < 0$ فإن $ax + b > 0$ من أجل:", "$x < -\\frac{b}{a}$",
                [("$x > -\\frac{b}{a}$", "sign_rule_reversed"), ("$x < \\frac{b}{a}$", "root_sign")],
                "على يمين الجذر إشارة $ax + b$ هي إشارة $a$، وعلى يساره عكسها.",
                ["$-2x + 6 > 0 \\iff x < 3$"], rank=rank)


def _forbidden_method(p, q):
    fraction = f"\\frac{{{poly([1, p])}}}{{{poly([1, q])}}}"
    return item(f"لحل المتراجحة ${fraction} \\geq 0$ نستبعد أولًا القيمة:", f"$x = {n(-q)}$",
                [(f"$x = {n(-p)}$", "numerator_root_excluded"), (f"$x = {n(q)}$", "root_sign")],
                "القيمة الممنوعة هي التي تعدم المقام.",
                [f"${poly([1, q])} = 0 \\iff x = {n(-q)}$"], rank=2)


def _product_error(r1, r2):
    lo, hi = sorted((r1, r2))
    student = _region(lo, hi, False, False, False)
    return item(f"حلّ تلميذ المتراجحة $({poly([1, -r1])})({poly([1, -r2])}) < 0$ فكتب $S = {student}$. ما الصواب؟",
                f"$S = {_region(lo, hi, True, False, False)}$",
                [(f"$S = {student}$", "product_sign"), (f"$S = {_region(lo, hi, True, True, True)}$", "bracket_kind")],
                "معامل $x^{2}$ في الجداء موجب: الجداء سالب بين الجذرين.",
                [f"$x = 0$: $({-r1}) \\times ({-r2}) = {r1 * r2} < 0$", f"$S = {_region(lo, hi, True, False, False)}$"],
                rank=3)


def _quotient_error(p, q):
    top, bottom = F(-p), F(-q)
    lo, hi = sorted((top, bottom))
    student = _region(lo, hi, False, True, True)
    return item(f"حلّ تلميذ المتراجحة $\\frac{{{poly([1, p])}}}{{{poly([1, q])}}} \\geq 0$ فكتب $S = {student}$. ما الصواب؟",
                f"$S = {_quotient_region(top, bottom, False)}$",
                [(f"$S = {student}$", "forbidden_included"), (f"$S = {_quotient_region(top, bottom, True)}$", "product_sign")],
                f"العدد ${n(bottom)}$ يعدم المقام فلا ينتمي إلى مجموعة الحلول.",
                [f"$x = {n(bottom)}$: المقام معدوم", f"$S = {_quotient_region(top, bottom, False)}$"], rank=3)


AS1_SIGN = Skill(
    "as1_sign_table", "إشارة عبارة من الدرجة الأولى وجداول الإشارة",
    _places("AS1_FUN"),
    "دراسة إشارة $ax + b$، وحل متراجحات جداء أو حاصل قسمة عاملين من الدرجة الأولى بجدول الإشارة.",
    "a > 0: \\ x > -\\frac{b}{a} \\Rightarrow ax + b > 0, \\quad a < 0: \\ x > -\\frac{b}{a} \\Rightarrow ax + b < 0",
    "\\frac{x + 1}{x - 3} \\geq 0 \\iff x \\in ]-\\infty; -1] \\cup ]3; +\\infty[",
    "\\frac{x + 1}{x - 3} \\geq 0 \\iff x \\in ]-\\infty; -1] \\cup [3; +\\infty[",
    {"sign_rule_reversed": "عكس قاعدة إشارة ax + b",
     "root_sign": "خطأ في إشارة الجذر",
     "bracket_kind": "خطأ في نوع المعقوف عند طرف مفتوح أو مغلق",
     "product_sign": "الخلط بين إشارة العبارة بين الجذرين وخارجهما",
     "forbidden_included": "إدخال القيمة الممنوعة في مجموعة الحلول",
     "numerator_root_excluded": "الخلط بين جذر البسط والقيمة الممنوعة"},
    [("affine", "application", _affine_sign,
      [(2, -6, True, 1), (-2, 6, True, 2), (3, 1, False, 2), (-1, 4, False, 1), (5, 10, True, 1),
       (-3, -9, True, 3), (4, -2, False, 2), (-2, -5, False, 3), (1, 7, True, 1)]),
     ("product", "application", _product_sign,
      [(1, -1, 1, 2, "<", 1), (2, -4, 1, 3, "\\geq", 2), (-1, 3, 1, 1, ">", 3), (1, 4, 1, -2, "\\leq", 2),
       (3, -6, -1, -1, "<", 3), (1, 5, 1, 1, ">", 1), (2, 1, 1, -3, "<", 2), (-2, 4, 1, -5, "\\geq", 3),
       (1, -3, 1, 3, "\\leq", 1)]),
     ("quotient", "application", _quotient_sign,
      [(1, -3, "\\geq", 1), (-2, 1, "\\geq", 2), (3, -1, "\\leq", 2), (-4, 2, "\\leq", 3), (2, 5, "\\geq", 3),
       (-1, -6, "\\leq", 2), (5, -2, "\\geq", 1), (-3, 4, "\\leq", 3)]),
     ("method", "method", _affine_method, [(2,)]),
     ("method", "method", _forbidden_method, [(1, -3)]),
     ("error", "error_analysis", _product_error, [(1, -2)]),
     ("error", "error_analysis", _quotient_error, [(-2, 1)])])


SKILLS = [AS1_INTERVALS, AS1_REFERENCE, AS1_PARITY, AS1_LINE, AS1_GROUPED_MEAN, AS1_SYSTEM, AS1_SIGN]

# Checklist lines the new skills add to their modules' lists.
CHECKLISTS = {
    "AS1_NUM": ["أعيّن تقاطع مجالين واتحادهما", "أحل متراجحة بالقيمة المطلقة"],
    "AS1_FUN": ["أحصر صورة باستعمال اتجاه تغير دالة مرجعية", "أقرأ القيم الحدية في جدول التغيرات",
                "أدرس شفعية دالة", "أحل جملة معادلتين خطيتين بمجهولين",
                "أحل متراجحة جداء أو حاصل قسمة بجدول الإشارة"],
    "AS1_GEO": ["أكتب المعادلة المختصرة لمستقيم", "أتحقق من استقامية ثلاث نقط"],
    "AS1_DATA": ["أحسب متوسط سلسلة بتكراراتها أو بفئاتها", "أعيّن التكرار المجمع الصاعد"],
}
