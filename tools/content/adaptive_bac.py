"""Bac modules of the final year: primitives and integrals, probability, arithmetic and space
geometry, and the same ideas in the economy and literary streams' own modules."""
from fractions import Fraction as F

import adaptive_final as final
from adaptive_lib import Skill, bare, item, paren, poly, tex_num as n
from adaptive_streams import LETTERS, dec

SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]
ECONOMY = "economy_management"


def top3(right, wrongs):
    """At most three wrong options: several mistakes can lead to the same number."""
    kept, seen = [], {bare(right)}
    for w, c in wrongs:
        if w is not None and bare(w) not in seen:
            seen.add(bare(w))
            kept.append((w, c))
    return kept[:3]


def mono(c, k):
    """c x^k as TeX."""
    return poly([c] + [0] * k)


def scaled(c, body):
    """c times a bracketed body, the coefficient 1 or -1 left implicit."""
    c = F(c)
    if c == 1:
        return body
    if c == -1:
        return f"-{body}"
    return f"{n(c)}{body}"


def lin(a, b):
    return poly([a, b])


# --- primitives ---------------------------------------------------------------------------------

def _prim_monomial(a, k):
    return item(f"الدالة الأصلية $F$ للدالة $f(x) = {mono(a, k)}$ على $\\mathbb{{R}}$ والتي تنعدم عند $0$ هي:",
                f"$F(x) = {mono(F(a, k + 1), k + 1)}$",
                [(f"$F(x) = {mono(a, k + 1)}$", "no_divide"),
                 (f"$F(x) = {mono(a * k, k - 1)}$", "derivative_instead"),
                 (f"$F(x) = {mono(F(a, k), k + 1)}$", "divide_old_exponent")],
                "نرفع الأس بواحد ثم نقسم على الأس الجديد.",
                [f"$F(x) = {a} \\times \\frac{{x^{{{k + 1}}}}}{{{k + 1}}} = {mono(F(a, k + 1), k + 1)}$",
                 "$F(0) = 0$"], rank=1, domain="على $\\mathbb{R}$")


def _prim_trinomial(a, b, c):
    right = poly([F(a, 3), F(b, 2), c, 0])
    return item(f"الدالة الأصلية $F$ للدالة $f(x) = {poly([a, b, c])}$ على $\\mathbb{{R}}$ والتي تنعدم عند $0$ هي:",
                f"$F(x) = {right}$",
                [(f"$F(x) = {poly([2 * a, b])}$", "derivative_instead"),
                 (f"$F(x) = {poly([a, b, c, 0])}$", "no_divide"),
                 (f"$F(x) = {poly([F(a, 3), F(b, 2), 0])}$", "constant_dropped")],
                "نأخذ دالة أصلية لكل حد: الثابت $c$ دالته الأصلية $cx$.",
                [f"$F(x) = {a} \\times \\frac{{x^{{3}}}}{{3}} + {paren(b)} \\times \\frac{{x^{{2}}}}{{2}} + {paren(c)}x$",
                 f"$F(x) = {right}$"], rank=2, domain="على $\\mathbb{R}$")


def _prim_linear_power(a, b, k):
    inner = f"({lin(a, b)})^{{{k + 1}}}"
    # A first power is written as the bracket alone.
    power = f"({lin(a, b)})" + (f"^{{{k}}}" if k != 1 else "")
    return item(f"من بين الدوال التالية، دالة أصلية للدالة $f(x) = {power}$ على $\\mathbb{{R}}$ هي:",
                f"$F(x) = {scaled(F(1, a * (k + 1)), inner)}$",
                [(f"$F(x) = {scaled(F(1, k + 1), inner)}$", "inner_not_divided"),
                 (f"$F(x) = {scaled(F(a, k + 1), inner)}$", "inner_multiplied"),
                 (f"$F(x) = {scaled(a * k, f'({lin(a, b)})' + (f'^{{{k - 1}}}' if k > 2 else ''))}$" if k > 1 else None,
                  "derivative_instead")],
                "نتحقق بالاشتقاق: مشتقة $(ax + b)^{n+1}$ هي $a(n + 1)(ax + b)^{n}$، فنقسم على $a(n + 1)$.",
                [f"$\\left({inner}\\right)' = {a * (k + 1)}{power}$",
                 f"$F(x) = \\frac{{1}}{{{a * (k + 1)}}}{inner}$" if a * (k + 1) > 0 else
                 f"$F(x) = -\\frac{{1}}{{{-a * (k + 1)}}}{inner}$"], rank=3, domain="على $\\mathbb{R}$")


def _prim_method():
    return item("دالة أصلية للدالة $x \\mapsto x^{n}$ على $\\mathbb{R}$ حيث $n$ عدد طبيعي هي:",
                "$x \\mapsto \\frac{x^{n+1}}{n+1}$",
                [("$x \\mapsto nx^{n-1}$", "derivative_instead"), ("$x \\mapsto x^{n+1}$", "no_divide"),
                 ("$x \\mapsto \\frac{x^{n+1}}{n}$", "divide_old_exponent")],
                "نتحقق بالاشتقاق: مشتقة الدالة الأصلية هي الدالة نفسها.",
                ["$\\left(\\frac{x^{n+1}}{n+1}\\right)' = \\frac{(n+1)x^{n}}{n+1} = x^{n}$"], rank=2)


def _prim_method_linear():
    return item("دالة أصلية للدالة $x \\mapsto (ax + b)^{n}$ على $\\mathbb{R}$ حيث $a \\neq 0$ هي:",
                "$x \\mapsto \\frac{(ax + b)^{n+1}}{a(n+1)}$",
                [("$x \\mapsto \\frac{(ax + b)^{n+1}}{n+1}$", "inner_not_divided"),
                 ("$x \\mapsto \\frac{a(ax + b)^{n+1}}{n+1}$", "inner_multiplied")],
                "نشتق الجواب المقترح ونقارن بالدالة.",
                ["$\\left(\\frac{(ax + b)^{n+1}}{a(n+1)}\\right)' = \\frac{a(n+1)(ax + b)^{n}}{a(n+1)} = (ax + b)^{n}$"], rank=3)


def _prim_error(a, k):
    return item(f"كتب تلميذ: دالة أصلية للدالة $f(x) = {mono(a, k)}$ هي $F(x) = {mono(a * k, k - 1)}$. ما الصواب؟",
                f"$F(x) = {mono(F(a, k + 1), k + 1)}$",
                [(f"$F(x) = {mono(a * k, k - 1)}$", "derivative_instead"), (f"$F(x) = {mono(a, k + 1)}$", "no_divide")],
                "التلميذ اشتق الدالة بدل البحث عن دالة أصلية لها.",
                [f"$F'(x) = {mono(a, k)} = f(x)$"], rank=3)


PRIMITIVES = Skill(
    "primitives", "الدوال الأصلية",
    {"level": "3AS", "streams": SCIENCE, "module": "M4"},
    "إيجاد دالة أصلية لدالة كثير حدود ولدالة من الشكل $(ax + b)^{n}$.",
    "F' = f, \\quad \\int x^{n} \\to \\frac{x^{n+1}}{n+1}",
    "f(x) = 3x^{2} \\Rightarrow F(x) = x^{3}",
    "f(x) = 3x^{2} \\Rightarrow F(x) = 6x",
    {"no_divide": "رفع الأس دون القسمة على الأس الجديد",
     "derivative_instead": "الاشتقاق بدل البحث عن دالة أصلية",
     "divide_old_exponent": "القسمة على الأس القديم",
     "constant_dropped": "إهمال الدالة الأصلية للحد الثابت",
     "inner_not_divided": "عدم القسمة على معامل x في الدالة الداخلية",
     "inner_multiplied": "الضرب في معامل x بدل القسمة عليه"},
    [("monomial", "application", _prim_monomial,
      [(3, 2), (4, 3), (6, 2), (2, 1), (5, 4), (10, 4), (-3, 2), (8, 3), (1, 2), (2, 3), (-4, 1), (9, 2)]),
     ("trinomial", "application", _prim_trinomial,
      [(3, 2, 1), (6, 4, -5), (3, -8, 2), (9, 2, -1), (-3, 6, 4), (12, -2, 3), (3, 10, -7), (6, -6, 1), (-6, 4, 2)]),
     ("linear_power", "application", _prim_linear_power,
      [(2, 1, 2), (3, -1, 1), (2, 5, 3), (4, -3, 1), (-1, 2, 2), (5, 1, 2), (2, -1, 4), (3, 2, 2)]),
     ("method", "method", lambda which: _prim_method() if which == 0 else _prim_method_linear(), [(0,), (1,)]),
     ("error", "error_analysis", _prim_error, [(6, 2), (4, 3)])])


# --- integrals ----------------------------------------------------------------------------------

def _integral(body):
    return f"\\int_{{{body[0]}}}^{{{body[1]}}}"


def _integral_linear(a, b, p, q):
    prim = [F(a, 2), b, 0]

    def at(x):
        return F(a, 2) * x * x + b * x

    right = at(q) - at(p)
    return item(f"احسب ${_integral((p, q))} ({lin(a, b)})\\,dx$",
                f"${n(right)}$",
                [(f"${n(-right)}$", "bounds_reversed"), (f"${n(a * (q - p))}$", "f_instead_of_F"),
                 (f"${n(at(q))}$", "lower_bound_dropped")],
                "نعيّن دالة أصلية $F$ ثم نحسب $F(b) - F(a)$: الحد العلوي أوّلًا.",
                [f"$F(x) = {poly(prim)}$",
                 f"$F({q}) - F({p}) = {n(at(q))} - {paren(at(p))} = {n(right)}$"], rank=1 if p == 0 else 2)


def _integral_square(a, p, q):
    right = F(a, 3) * (q ** 3 - p ** 3)
    return item(f"احسب ${_integral((p, q))} {mono(a, 2)}\\,dx$",
                f"${n(right)}$",
                [(f"${n(-right)}$", "bounds_reversed"), (f"${n(a * (q * q - p * p))}$", "f_instead_of_F"),
                 (f"${n(a * (q ** 3 - p ** 3))}$", "no_divide")],
                "دالة أصلية للدالة $ax^{2}$ هي $\\frac{a}{3}x^{3}$.",
                [f"$F(x) = {mono(F(a, 3), 3)}$",
                 f"$F({q}) - F({p}) = {n(F(a, 3) * q ** 3)} - {paren(F(a, 3) * p ** 3)} = {n(right)}$"], rank=2)


def _mean_value(a, p, q):
    integral = F(a, 3) * (q ** 3 - p ** 3)
    right = integral / (q - p)
    return item(f"القيمة المتوسطة للدالة $f(x) = {mono(a, 2)}$ على المجال $[{p}; {q}]$ هي:",
                f"${n(right)}$",
                [(f"${n(integral)}$", "mean_not_divided"), (f"${n(F(a * p * p + a * q * q, 2))}$", "endpoint_average"),
                 (f"${n(-right)}$", "bounds_reversed")],
                "القيمة المتوسطة هي $\\frac{1}{b - a}\\int_{a}^{b} f(x)\\,dx$.",
                [f"${_integral((p, q))} {mono(a, 2)}\\,dx = {n(integral)}$",
                 f"$\\mu = \\frac{{1}}{{{q} - {paren(p)}}} \\times {n(integral)} = {n(right)}$"], rank=3)


def _integral_method(p, q):
    return item(f"إذا كانت $F$ دالة أصلية للدالة $f$ على $[{p}; {q}]$ فإن ${_integral((p, q))} f(x)\\,dx$ يساوي:",
                f"$F({q}) - F({p})$",
                [(f"$F({p}) - F({q})$", "bounds_reversed"), (f"$f({q}) - f({p})$", "f_instead_of_F"),
                 (f"$F({q})$", "lower_bound_dropped")],
                "التكامل هو فرق قيمتي الدالة الأصلية: الحد العلوي ناقص الحد السفلي.",
                [f"${_integral((p, q))} f(x)\\,dx = \\left[F(x)\\right]_{{{p}}}^{{{q}}} = F({q}) - F({p})$"], rank=2)


def _integral_error(a, b, p, q):
    right = F(a, 2) * (q * q - p * p) + b * (q - p)
    return item(f"لحساب ${_integral((p, q))} ({lin(a, b)})\\,dx$ كتب تلميذ: $f({q}) - f({p}) = {a * (q - p)}$. ما القيمة الصحيحة؟",
                f"${n(right)}$",
                [(f"${a * (q - p)}$", "f_instead_of_F"), (f"${n(-right)}$", "bounds_reversed")],
                "نعوّض في الدالة الأصلية لا في الدالة نفسها.",
                [f"$F(x) = {poly([F(a, 2), b, 0])}$", f"$F({q}) - F({p}) = {n(right)}$"], rank=3)


INTEGRAL_CAUSES = {"bounds_reversed": "عكس حدّي التكامل",
                   "f_instead_of_F": "التعويض في الدالة بدل الدالة الأصلية",
                   "lower_bound_dropped": "إهمال قيمة الدالة الأصلية عند الحد السفلي",
                   "no_divide": "رفع الأس دون القسمة على الأس الجديد",
                   "mean_not_divided": "عدم القسمة على طول المجال",
                   "endpoint_average": "أخذ متوسط قيمتي الدالة عند الطرفين"}

INTEGRAL_COMPUTE = Skill(
    "integral_compute", "حساب تكامل وقيمة متوسطة",
    {"level": "3AS", "streams": SCIENCE, "module": "M4"},
    "حساب تكامل دالة كثير حدود بدالة أصلية، والقيمة المتوسطة لدالة على مجال.",
    "\\int_{a}^{b} f(x)\\,dx = F(b) - F(a)",
    "\\int_{0}^{2} 3x^{2}\\,dx = 2^{3} - 0^{3} = 8",
    "\\int_{0}^{2} 3x^{2}\\,dx = 3 \\times 2^{2} - 0 = 12",
    INTEGRAL_CAUSES,
    [("linear", "application", _integral_linear,
      [(2, 1, 0, 3), (4, -1, 1, 2), (6, 2, -1, 2), (2, -3, 1, 4), (-2, 5, 0, 2), (4, 3, -2, 1), (2, 2, 1, 3),
       (6, -4, 0, 1), (-4, 1, -1, 1), (8, -2, 1, 2), (2, 7, -3, 0)]),
     ("square", "application", _integral_square,
      [(3, 0, 2), (3, 1, 2), (6, -1, 1), (1, 0, 3), (9, 1, 2), (3, -2, 1), (-3, 0, 1), (2, 0, 3), (12, 0, 1)]),
     ("mean", "application", _mean_value, [(3, 0, 2), (3, 1, 3), (6, 0, 1), (1, 0, 3), (3, -1, 2), (9, 0, 2)]),
     ("method", "method", _integral_method, [(1, 4), (-2, 3)]),
     ("error", "error_analysis", _integral_error, [(4, 1, 1, 3), (2, 3, 0, 2)])])


def _marginal_integral(a, b, p, q):
    """The extra cost of raising output from p to q units, from the marginal cost ax + b."""
    right = F(a, 2) * (q * q - p * p) + b * (q - p)
    return item(f"التكلفة الحدية لإنتاج $x$ وحدة هي $C'(x) = {lin(a, b)}$ بآلاف الدنانير. احسب ارتفاع التكلفة عند رفع الإنتاج من ${p}$ إلى ${q}$ وحدة، أي ${_integral((p, q))} C'(x)\\,dx$.",
                f"${n(right)}$",
                [(f"${a * (q - p)}$", "f_instead_of_F"), (f"${n(-right)}$", "bounds_reversed"),
                 (f"${n(F(a, 2) * q * q + b * q)}$", "lower_bound_dropped")],
                "ارتفاع التكلفة هو $C(q) - C(p)$، و$C$ دالة أصلية للتكلفة الحدية.",
                [f"$C(x) = {poly([F(a, 2), b, 0])} + k$",
                 f"$C({q}) - C({p}) = {n(right)}$"], rank=2, domain="$x$ عدد الوحدات المنتجة")


ECO_INTEGRAL = Skill(
    "eco_integral", "الدوال الأصلية والتكامل في الاقتصاد",
    {"contexts": [{"level": "3AS", "stream": ECONOMY, "module": "ECO_INT"}]},
    "حساب تكامل دالة كثير حدود، واستعماله لحساب تغيّر التكلفة انطلاقًا من التكلفة الحدية.",
    "\\int_{a}^{b} f(x)\\,dx = F(b) - F(a)",
    "\\int_{1}^{3} 2x\\,dx = 3^{2} - 1^{2} = 8",
    "\\int_{1}^{3} 2x\\,dx = 2 \\times 3 - 2 \\times 1 = 4",
    INTEGRAL_CAUSES,
    [("marginal", "application", _marginal_integral,
      [(2, 10, 0, 5), (4, 5, 10, 20), (2, 30, 5, 10), (6, 2, 0, 4), (2, 8, 10, 15), (4, 20, 5, 10), (2, 50, 20, 30),
       (6, 10, 2, 6), (2, 4, 30, 40)]),
     ("linear", "application", _integral_linear,
      [(2, 3, 0, 2), (4, 1, 1, 3), (2, -5, 0, 4), (6, -1, 1, 2), (-2, 4, 0, 3), (4, -2, -1, 2), (2, 6, 2, 5),
       (8, 1, 0, 1), (2, -1, -2, 1)]),
     ("square", "application", _integral_square,
      [(3, 0, 1), (3, 2, 3), (6, 0, 2), (1, 0, 6), (9, -1, 1), (3, -1, 0), (2, 0, 6), (12, 1, 2)]),
     ("method", "method", _integral_method, [(0, 5), (2, 7)]),
     ("error", "error_analysis", _integral_error, [(2, 5, 1, 4), (4, 3, 0, 3)])])


# --- conditional probability --------------------------------------------------------------------

def p_(text):
    return f"P({text})"


def _intersection(pa, cb):
    pa, cb = F(pa, 10), F(cb, 10)
    right = pa * cb
    return item(f"$A$ و $B$ حادثتان حيث ${p_('A')} = {dec(pa)}$ و $P_{{A}}(B) = {dec(cb)}$. احسب $P(A \\cap B)$.",
                f"${dec(right)}$",
                [(f"${dec(pa + cb)}$" if pa + cb <= 1 else None, "add_instead"), (f"${dec(cb)}$", "condition_as_joint"),
                 (f"${dec(pa * (1 - cb))}$", "complement_branch")],
                "احتمال التقاطع هو جداء احتمال الحادثة الأولى في الاحتمال الشرطي.",
                [f"$P(A \\cap B) = {p_('A')} \\times P_{{A}}(B) = {dec(pa)} \\times {dec(cb)} = {dec(right)}$"], rank=1)


def _conditional(pa, joint):
    pa, joint = F(pa, 10), F(joint, 100)
    right = joint / pa
    return item(f"$A$ و $B$ حادثتان حيث ${p_('A')} = {dec(pa)}$ و $P(A \\cap B) = {dec(joint)}$. احسب $P_{{A}}(B)$.",
                f"${dec(right)}$",
                [(f"${dec(joint * pa)}$", "multiply_instead"), (f"${dec(joint)}$", "joint_as_condition"),
                 (f"${dec(pa / joint)}$", "inverted_quotient")],
                "الاحتمال الشرطي هو احتمال التقاطع مقسومًا على احتمال الحادثة المعلومة.",
                [f"$P_{{A}}(B) = \\frac{{P(A \\cap B)}}{{{p_('A')}}} = \\frac{{{dec(joint)}}}{{{dec(pa)}}} = {dec(right)}$"],
                rank=2, domain_note="$P(A) \\neq 0$")


def _total(pa, c1, c2):
    pa, c1, c2 = F(pa, 10), F(c1, 10), F(c2, 10)
    right = pa * c1 + (1 - pa) * c2
    return item(f"${p_('A')} = {dec(pa)}$ و $P_{{A}}(B) = {dec(c1)}$ و $P_{{\\overline{{A}}}}(B) = {dec(c2)}$. احسب ${p_('B')}$.",
                f"${dec(right)}$",
                [(f"${dec(c1 + c2)}$", "forget_weights"), (f"${dec(pa * c1)}$", "one_branch"),
                 (f"${dec(pa * c1 + pa * c2)}$", "complement_weight")],
                "دستور الاحتمالات الكلية: نجمع احتمالي الفرعين المؤديين إلى $B$ في الشجرة.",
                [f"$P(\\overline{{A}}) = 1 - {dec(pa)} = {dec(1 - pa)}$",
                 f"${p_('B')} = {dec(pa)} \\times {dec(c1)} + {dec(1 - pa)} \\times {dec(c2)} = {dec(right)}$"], rank=3)


def _total_method():
    return item("إذا كانت الحادثتان $A$ و $\\overline{A}$ تشكّلان تجزئة لمجموعة الإمكانيات $\\Omega$ فإن $P(B)$ يساوي:",
                "$P(A)P_{A}(B) + P(\\overline{A})P_{\\overline{A}}(B)$",
                [("$P_{A}(B) + P_{\\overline{A}}(B)$", "forget_weights"), ("$P(A)P_{A}(B)$", "one_branch"),
                 ("$P(A)P_{A}(B) + P(A)P_{\\overline{A}}(B)$", "complement_weight")],
                "كل فرع من الشجرة يُضرب في احتمال الفرع الذي قبله.",
                ["$P(B) = P(A \\cap B) + P(\\overline{A} \\cap B)$"], rank=2)


def _conditional_method():
    return item("إذا كان $P(A) \\neq 0$ فإن $P_{A}(B)$ يساوي:",
                "$\\frac{P(A \\cap B)}{P(A)}$",
                [("$\\frac{P(A \\cap B)}{P(B)}$", "wrong_condition"), ("$P(A) \\times P(A \\cap B)$", "multiply_instead")],
                "نقسم على احتمال الحادثة التي نعلم أنها وقعت.",
                ["$P(A \\cap B) = P(A) \\times P_{A}(B)$"], rank=2)


def _total_error(pa, c1, c2):
    pa, c1, c2 = F(pa, 10), F(c1, 10), F(c2, 10)
    right = pa * c1 + (1 - pa) * c2
    return item(f"${p_('A')} = {dec(pa)}$ و $P_{{A}}(B) = {dec(c1)}$ و $P_{{\\overline{{A}}}}(B) = {dec(c2)}$. كتب تلميذ: ${p_('B')} = {dec(c1)} + {dec(c2)} = {dec(c1 + c2)}$. ما الصواب؟",
                f"${dec(right)}$",
                [(f"${dec(c1 + c2)}$", "forget_weights"), (f"${dec(pa * c1)}$", "one_branch")],
                "نسي التلميذ ضرب كل احتمال شرطي في احتمال فرعه.",
                [f"${p_('B')} = {dec(pa)} \\times {dec(c1)} + {dec(1 - pa)} \\times {dec(c2)} = {dec(right)}$"], rank=3)


PROB_CAUSES = {"add_instead": "جمع الاحتمالين بدل ضربهما",
               "condition_as_joint": "اعتبار الاحتمال الشرطي احتمال التقاطع",
               "complement_branch": "استعمال فرع الحادثة العكسية في الشجرة",
               "multiply_instead": "الضرب بدل القسمة في الاحتمال الشرطي",
               "joint_as_condition": "اعتبار احتمال التقاطع هو الاحتمال الشرطي",
               "inverted_quotient": "قلب حاصل القسمة",
               "forget_weights": "جمع الاحتمالات الشرطية دون ضربها في احتمالات الفروع",
               "one_branch": "الاكتفاء بفرع واحد من الشجرة",
               "complement_weight": "ضرب الفرعين في الاحتمال نفسه",
               "wrong_condition": "القسمة على احتمال الحادثة الأخرى"}

INTERSECTIONS = [(4, 5), (6, 3), (2, 7), (5, 4), (3, 6), (7, 2), (8, 6), (5, 8), (9, 3)]
CONDITIONALS = [(4, 12), (5, 20), (2, 6), (8, 24), (5, 35), (4, 28), (6, 18), (2, 14), (5, 45)]
TOTALS = [(4, 5, 2), (3, 6, 1), (6, 2, 5), (5, 8, 4), (7, 3, 6), (2, 9, 4), (8, 5, 3), (4, 1, 7)]

PROB_CONDITIONAL = Skill(
    "prob_conditional", "الاحتمال الشرطي ودستور الاحتمالات الكلية",
    {"level": "3AS", "streams": SCIENCE, "module": "M8"},
    "حساب احتمال تقاطع حادثتين واحتمال شرطي، واستعمال دستور الاحتمالات الكلية على شجرة.",
    "P_{A}(B) = \\frac{P(A \\cap B)}{P(A)}, \\quad P(B) = P(A)P_{A}(B) + P(\\overline{A})P_{\\overline{A}}(B)",
    "P(A) = 0{,}4,\\ P_{A}(B) = 0{,}5 \\Rightarrow P(A \\cap B) = 0{,}2",
    "P(A) = 0{,}4,\\ P_{A}(B) = 0{,}5 \\Rightarrow P(A \\cap B) = 0{,}9",
    PROB_CAUSES,
    [("intersection", "application", _intersection, INTERSECTIONS),
     ("conditional", "application", _conditional, CONDITIONALS),
     ("total", "application", _total, TOTALS),
     ("method", "method", lambda which: _total_method() if which == 0 else _conditional_method(), [(0,), (1,)]),
     ("error", "error_analysis", _total_error, [(4, 5, 2), (6, 7, 3)])])


def _expectation(values, weights):
    probs = [F(w, 10) for w in weights]
    right = sum(v * p for v, p in zip(values, probs))
    listed = " و ".join(f"${v}$" for v in values)
    chances = " و ".join(f"${dec(p)}$" for p in probs)
    terms = " + ".join(f"{paren(v)} \\times {dec(p)}" for v, p in zip(values, probs))
    return item(f"في لعبة، يمثّل المتغير العشوائي $X$ ربح اللاعب بالدينار. يأخذ $X$ القيم {listed} باحتمالات {chances} على الترتيب. احسب الأمل الرياضياتي $E(X)$.",
                f"$E(X) = {dec(right)}$",
                [(f"$E(X) = {dec(F(sum(values), len(values)))}$", "unweighted_mean"),
                 (f"$E(X) = {dec(sum(abs(v) * p for v, p in zip(values, probs)))}$", "sign_dropped"),
                 (f"$E(X) = {sum(values)}$", "sum_without_weights")],
                "نضرب كل قيمة في احتمالها ثم نجمع، والخسارة قيمة سالبة.",
                [f"$E(X) = {terms}$", f"$E(X) = {dec(right)}$"], rank=2)


ECO_PROBABILITY = Skill(
    "eco_probability", "الاحتمالات والأمل الرياضياتي",
    {"contexts": [{"level": "3AS", "stream": ECONOMY, "module": "ECO_PROB"}]},
    "حساب احتمال التقاطع والاحتمال الشرطي والأمل الرياضياتي لمتغير عشوائي.",
    "E(X) = x_{1}p_{1} + x_{2}p_{2} + \\cdots + x_{n}p_{n}",
    "E(X) = (-2) \\times 0{,}5 + 4 \\times 0{,}5 = 1",
    "E(X) = \\frac{-2 + 4}{2} \\times 0{,}5",
    {**PROB_CAUSES,
     "unweighted_mean": "حساب متوسط القيم دون احتمالاتها",
     "sign_dropped": "اعتبار الخسارة قيمة موجبة",
     "sum_without_weights": "جمع القيم دون ضربها في احتمالاتها"},
    [("expectation", "application", _expectation,
      [((-2, 3, 10), (5, 3, 2)), ((-5, 0, 20), (6, 3, 1)), ((-1, 2, 5), (5, 4, 1)), ((-3, 1, 6), (4, 4, 2)),
       ((-4, 2, 8), (6, 3, 1)), ((-2, 5, 15), (7, 2, 1)), ((-10, 5, 20), (5, 4, 1)), ((-1, 1, 4), (6, 3, 1)),
       ((-6, 2, 12), (5, 3, 2))]),
     ("intersection", "application", _intersection, [(3, 5), (6, 4), (2, 5), (8, 3), (4, 7), (7, 4), (9, 2), (5, 6), (1, 6)]),
     ("conditional", "application", _conditional, [(4, 8), (5, 15), (2, 12), (8, 16), (5, 25), (4, 32), (6, 42), (2, 18)]),
     ("method", "method", lambda which: _total_method() if which == 0 else _conditional_method(), [(1,), (0,)]),
     ("error", "error_analysis", _total_error, [(5, 6, 2), (3, 8, 4)])])


# --- arithmetic: remainders and congruences -----------------------------------------------------

def mod(m):
    return f"\\ [{m}]"


def _period(a, m):
    p, x = 1, a % m
    while x != 1:
        x = x * a % m
        p += 1
    return p


def _power_remainder(a, k, m):
    p = _period(a, m)
    right = pow(a, k, m)
    return item(f"ما باقي القسمة الإقليدية للعدد ${a}^{{{k}}}$ على ${m}$ ؟",
                f"${right}$",
                top3(f"${right}$", [(f"${pow(a, k % m, m)}$", "wrong_period"),
                                    (f"${a * k % m}$", "multiply_exponent"), (f"${k % m}$", "exponent_remainder"),
                                    ("$1$", "cycle_rest_dropped")]),
                f"ابحث أوّلًا عن أصغر عدد طبيعي غير معدوم $p$ يحقق ${a}^{{p}} \\equiv 1{mod(m)}$.",
                [f"${a}^{{{p}}} \\equiv 1{mod(m)}$ و ${k} = {p} \\times {k // p} + {k % p}$",
                 f"${a}^{{{k}}} \\equiv {a}^{{{k % p}}} \\equiv {right}{mod(m)}$"], rank=2)


def _negative_division(a, b):
    right = (-a) % b
    quotient = (-a) // b
    return item(f"ما باقي القسمة الإقليدية للعدد $-{a}$ على ${b}$ ؟",
                f"${right}$",
                [(f"${a % b}$", "sign_ignored"), (f"$-{a % b}$", "negative_remainder"),
                 (f"${quotient}$", "quotient_given")],
                "الباقي في القسمة الإقليدية عدد طبيعي أصغر تمامًا من القاسم.",
                [f"$-{a} = {b} \\times ({quotient}) + {right}$", f"$0 \\leq {right} < {b}$"], rank=2)


def _linear_congruence(r, m, k, c):
    right = (k * r + c) % m
    return item(f"إذا كان $x \\equiv {r}{mod(m)}$ فما باقي قسمة ${lin(k, c)}$ على ${m}$ ؟",
                f"${right}$",
                [(f"${k * r + c}$" if k * r + c >= m else None, "not_reduced"), (f"${(r + c) % m}$", "coefficient_dropped"),
                 (f"${k * r % m}$", "constant_dropped")],
                "نعوّض $x$ بباقيه ثم نختزل النتيجة بترديد القاسم.",
                [f"${lin(k, c)} \\equiv {k} \\times {r} + {c} \\equiv {k * r + c}{mod(m)}$",
                 f"${k * r + c} \\equiv {right}{mod(m)}$"], rank=1)


def _arith_method(a, m, k):
    p = _period(a, m)
    right = pow(a, k, m)
    return item(f"بما أن ${a}^{{{p}}} \\equiv 1{mod(m)}$ و ${k} = {p} \\times {k // p} + {k % p}$ فإن:",
                f"${a}^{{{k}}} \\equiv {right}{mod(m)}$",
                [(f"${a}^{{{k}}} \\equiv 1{mod(m)}$", "cycle_rest_dropped"),
                 (f"${a}^{{{k}}} \\equiv {pow(a, k % m, m)}{mod(m)}$", "wrong_period")],
                "نكتب الأس بدلالة الدور: الباقي يعيّن القوة المتبقية.",
                [f"${a}^{{{k}}} = \\left({a}^{{{p}}}\\right)^{{{k // p}}} \\times {a}^{{{k % p}}}$"], rank=2)


def _arith_error(a, b):
    quotient = (-a) // b
    return item(f"كتب تلميذ: $-{a} = {b} \\times ({quotient + 1}) - {a % b}$ إذن باقي قسمة $-{a}$ على ${b}$ هو $-{a % b}$. ما الباقي الصحيح؟",
                f"${(-a) % b}$",
                [(f"$-{a % b}$", "negative_remainder"), (f"${a % b}$", "sign_ignored")],
                "الباقي لا يكون سالبًا: ننقص الحاصل بواحد.",
                [f"$-{a} = {b} \\times ({quotient}) + {(-a) % b}$"], rank=3)


ARITH_CAUSES = {"wrong_period": "قسمة الأس على القاسم بدل الدور",
                "multiply_exponent": "ضرب الأساس في الأس",
                "exponent_remainder": "أخذ باقي الأس بدل باقي القوة",
                "cycle_rest_dropped": "إهمال باقي قسمة الأس على الدور",
                "sign_ignored": "إهمال إشارة العدد السالب",
                "negative_remainder": "قبول باقٍ سالب",
                "quotient_given": "الخلط بين الحاصل والباقي",
                "not_reduced": "عدم اختزال النتيجة بترديد القاسم",
                "coefficient_dropped": "إهمال معامل x",
                "constant_dropped": "إهمال الحد الثابت"}

ARITH_CONGRUENCE = Skill(
    "arith_congruence", "القسمة الإقليدية والموافقات في Z",
    # Arithmetic is taught in the mathematics and technical streams only.
    {"level": "3AS", "streams": ["mathematics", "technical_math"], "module": "M9"},
    "باقي القسمة الإقليدية لعدد صحيح، وباقي قسمة قوة بدراسة دور البواقي.",
    "a \\equiv b\\ [n] \\Rightarrow a^{k} \\equiv b^{k}\\ [n]",
    "2^{3} \\equiv 1\\ [7] \\Rightarrow 2^{100} = \\left(2^{3}\\right)^{33} \\times 2 \\equiv 2\\ [7]",
    "2^{100} \\equiv 2^{2} = 4\\ [7]",
    ARITH_CAUSES,
    [("power", "application", _power_remainder,
      [(2, 100, 7), (3, 50, 7), (2, 2025, 5), (3, 83, 5), (4, 61, 7), (5, 40, 7), (3, 77, 8), (2, 50, 9),
       (4, 35, 9), (3, 2026, 10), (7, 45, 10), (2, 30, 11)]),
     ("negative", "application", _negative_division, [(17, 5), (23, 4), (40, 7), (11, 3), (58, 9), (26, 6), (31, 8), (15, 4)]),
     ("linear", "application", _linear_congruence,
      [(3, 7, 2, 5), (4, 5, 3, 2), (2, 9, 5, 1), (5, 6, 4, 3), (1, 4, 7, 2), (6, 11, 3, 4), (3, 8, 5, 6), (2, 7, 6, 3)]),
     ("method", "method", _arith_method, [(2, 7, 100), (3, 7, 100)]),
     ("error", "error_analysis", _arith_error, [(17, 5), (29, 6)])])

LIT_CONGRUENCE = Skill(
    "lit_congruence", "الموافقات والقسمة الإقليدية",
    {"contexts": [{"level": "3AS", "stream": s, "module": "LIT_ARITH"} for s in LETTERS]},
    "باقي القسمة الإقليدية لعدد صحيح، والموافقات بترديد عدد طبيعي.",
    "a \\equiv r\\ [n] \\Rightarrow ka + c \\equiv kr + c\\ [n]",
    "x \\equiv 3\\ [7] \\Rightarrow 2x + 5 \\equiv 11 \\equiv 4\\ [7]",
    "x \\equiv 3\\ [7] \\Rightarrow 2x + 5 \\equiv 2 \\times 3 = 6\\ [7]",
    ARITH_CAUSES,
    [("linear", "application", _linear_congruence,
      [(2, 7, 3, 4), (3, 5, 2, 4), (4, 9, 2, 3), (1, 6, 5, 4), (5, 8, 3, 1), (2, 5, 4, 3), (6, 7, 2, 3), (3, 4, 3, 2),
       (7, 9, 2, 5), (4, 6, 5, 2)]),
     ("negative", "application", _negative_division, [(13, 5), (22, 3), (9, 4), (34, 6), (19, 7), (50, 8), (27, 10), (14, 9)]),
     ("power", "application", _power_remainder,
      [(2, 13, 5), (4, 15, 5), (3, 8, 10), (2, 20, 7), (5, 9, 6), (2, 11, 5), (3, 15, 7), (3, 14, 5)]),
     ("method", "method", _arith_method, [(3, 10, 17), (7, 10, 13)]),
     ("error", "error_analysis", _arith_error, [(13, 4), (22, 5)])])


# --- space geometry -----------------------------------------------------------------------------

def vec(v):
    return "(" + "\\,;\\,".join(str(x) for x in v) + ")"


def _plane_text(a, b, c, d):
    out = ""
    for coef, var in ((a, "x"), (b, "y"), (c, "z"), (d, "")):
        if coef == 0:
            continue
        mag = abs(coef)
        body = (str(mag) if mag != 1 or not var else "") + var
        out += ("-" if coef < 0 else "") + body if not out else (" - " if coef < 0 else " + ") + body
    return out + " = 0"


NORMS = {(1, 2, 2): 3, (2, -1, 2): 3, (2, 3, 6): 7, (1, -2, 2): 3, (4, 4, 7): 9, (6, 2, -3): 7, (2, 2, 1): 3,
         (2, -6, 3): 7, (8, 1, 4): 9}


def _distance_plane(normal, d, point):
    a, b, c = normal
    N = NORMS[normal]
    value = a * point[0] + b * point[1] + c * point[2] + d
    right = F(abs(value), N)
    return item(f"في معلم متعامد ومتجانس للفضاء، $(P)$ المستوي ذو المعادلة ${_plane_text(a, b, c, d)}$. احسب المسافة بين النقطة $A{vec(point)}$ والمستوي $(P)$.",
                f"${n(right)}$",
                [(f"${abs(value)}$", "norm_forgotten"), (f"${n(F(abs(value), N * N))}$", "norm_squared"),
                 (f"${n(F(value, N))}$" if value < 0 else f"${n(F(abs(value - d), N))}$",
                  "absolute_dropped" if value < 0 else "constant_dropped")],
                "$d(A, (P)) = \\frac{|ax_{A} + by_{A} + cz_{A} + d|}{\\sqrt{a^{2} + b^{2} + c^{2}}}$",
                [f"$|{a} \\times {paren(point[0])} + {paren(b)} \\times {paren(point[1])} + {paren(c)} \\times {paren(point[2])} + {paren(d)}| = {abs(value)}$",
                 f"$\\sqrt{{{a * a + b * b + c * c}}} = {N}$", f"$d = {n(right)}$"], rank=3,
                domain="في معلم متعامد ومتجانس")


def _dot_space(u, v):
    right = sum(x * y for x, y in zip(u, v))
    times = " + ".join(f"{paren(x)} \\times {paren(y)}" for x, y in zip(u, v))
    return item(f"في معلم متعامد ومتجانس للفضاء، $\\vec{{u}}{vec(u)}$ و $\\vec{{v}}{vec(v)}$. احسب الجداء السلمي $\\vec{{u}} \\cdot \\vec{{v}}$.",
                f"${right}$",
                [(f"${vec([x * y for x, y in zip(u, v)])}$", "componentwise"),
                 (f"${u[0] * v[0] + u[1] * v[1]}$" if u[2] * v[2] != 0 else None, "coordinate_dropped"),
                 (f"${sum(abs(x * y) for x, y in zip(u, v))}$", "sign_slip")],
                "الجداء السلمي عدد: نجمع جداءات الإحداثيات المتناظرة الثلاث.",
                [f"$\\vec{{u}} \\cdot \\vec{{v}} = {times} = {right}$"],
                rank=1)


def _length_space(A, B):
    diff = [b - a for a, b in zip(A, B)]
    sq = sum(x * x for x in diff)
    summed = sum((a + b) ** 2 for a, b in zip(A, B))
    root = int(round(sq ** 0.5))
    right = f"{root}" if root * root == sq else f"\\sqrt{{{sq}}}"
    return item(f"في معلم متعامد ومتجانس للفضاء، $A{vec(A)}$ و $B{vec(B)}$. احسب الطول $AB$.",
                f"$AB = {right}$",
                [(f"$AB = {sq}$", "root_forgotten"), (f"$AB = {sum(abs(x) for x in diff)}$", "differences_added"),
                 # adding the coordinates can give the very length; the mistake is not offered then
                 (f"$AB = \\sqrt{{{summed}}}$" if summed != sq else None, "sum_of_coordinates")],
                "$AB = \\sqrt{(x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2} + (z_{B} - z_{A})^{2}}$",
                [f"$\\overrightarrow{{AB}}{vec(diff)}$",
                 f"$AB = \\sqrt{{{' + '.join(f'{paren(x)}^{{2}}' for x in diff)}}} = {right}$"], rank=2,
                domain="في معلم متعامد ومتجانس")


def _space_method():
    return item("المسافة بين النقطة $A(x_{A}\\,;\\,y_{A}\\,;\\,z_{A})$ والمستوي $ax + by + cz + d = 0$ هي:",
                "$\\frac{|ax_{A} + by_{A} + cz_{A} + d|}{\\sqrt{a^{2} + b^{2} + c^{2}}}$",
                [("$|ax_{A} + by_{A} + cz_{A} + d|$", "norm_forgotten"),
                 ("$\\frac{|ax_{A} + by_{A} + cz_{A} + d|}{a^{2} + b^{2} + c^{2}}$", "norm_squared"),
                 ("$\\frac{|ax_{A} + by_{A} + cz_{A}|}{\\sqrt{a^{2} + b^{2} + c^{2}}}$", "constant_dropped")],
                "نقسم على طويلة الشعاع الناظمي $\\vec{n}(a\\,;\\,b\\,;\\,c)$.",
                ["$\\|\\vec{n}\\| = \\sqrt{a^{2} + b^{2} + c^{2}}$"], rank=2)


def _space_orthogonal_method():
    return item("يكون الشعاعان $\\vec{u}$ و $\\vec{v}$ متعامدين إذا وفقط إذا كان:",
                "$\\vec{u} \\cdot \\vec{v} = 0$",
                [("$xx' + yy' = 0$", "coordinate_dropped"), ("$\\vec{u} \\cdot \\vec{v} = 1$", "unit_product")],
                "في الفضاء يحسب الجداء السلمي بالإحداثيات الثلاث.",
                ["$\\vec{u} \\cdot \\vec{v} = xx' + yy' + zz'$"], rank=1)


def _space_error(normal, d, point):
    a, b, c = normal
    N = NORMS[normal]
    value = a * point[0] + b * point[1] + c * point[2] + d
    return item(f"المستوي $(P)$ معادلته ${_plane_text(a, b, c, d)}$ و $A{vec(point)}$. كتب تلميذ: $d(A, (P)) = {abs(value)}$. ما الصواب؟",
                f"${n(F(abs(value), N))}$",
                [(f"${abs(value)}$", "norm_forgotten"), (f"${n(F(abs(value), N * N))}$", "norm_squared")],
                "نسي التلميذ القسمة على طويلة الشعاع الناظمي.",
                [f"$d = \\frac{{{abs(value)}}}{{\\sqrt{{{a * a + b * b + c * c}}}}} = {n(F(abs(value), N))}$"], rank=3)


SPACE_DISTANCES = Skill(
    "space_distances", "الجداء السلمي والمسافات في الفضاء",
    {"level": "3AS", "streams": SCIENCE, "module": "M7"},
    "حساب جداء سلمي وطول قطعة ومسافة نقطة عن مستوٍ في معلم متعامد ومتجانس للفضاء.",
    "d(A, (P)) = \\frac{|ax_{A} + by_{A} + cz_{A} + d|}{\\sqrt{a^{2} + b^{2} + c^{2}}}",
    "(P): x + 2y + 2z - 1 = 0,\\ A(1\\,;\\,1\\,;\\,2) \\Rightarrow d = \\frac{6}{3} = 2",
    "(P): x + 2y + 2z - 1 = 0,\\ A(1\\,;\\,1\\,;\\,2) \\Rightarrow d = 6",
    {"norm_forgotten": "عدم القسمة على طويلة الشعاع الناظمي",
     "norm_squared": "القسمة على مربع الطويلة",
     "absolute_dropped": "إهمال القيمة المطلقة",
     "constant_dropped": "إهمال الحد الثابت d",
     "componentwise": "اعتبار الجداء السلمي شعاعًا",
     "coordinate_dropped": "إهمال الإحداثية الثالثة",
     "sign_slip": "خطأ في الإشارة",
     "root_forgotten": "نسيان الجذر التربيعي",
     "differences_added": "جمع فروق الإحداثيات دون تربيع",
     "sum_of_coordinates": "جمع الإحداثيات بدل طرحها",
     "unit_product": "اعتبار التعامد جداءً سلميًا يساوي 1"},
    [("plane", "application", _distance_plane,
      [((1, 2, 2), -1, (1, 1, 2)), ((2, -1, 2), 3, (1, 2, -1)), ((2, 3, 6), -5, (1, -1, 2)), ((1, -2, 2), 4, (1, 0, 1)),
       ((4, 4, 7), -2, (1, 0, 1)), ((6, 2, -3), 1, (1, 1, 1)), ((2, 2, 1), -4, (3, -1, 2)), ((2, -6, 3), 2, (1, 2, 0)),
       ((8, 1, 4), -3, (0, 0, 3))]),
     ("dot", "application", _dot_space,
      [((1, 2, 3), (4, -1, 2)), ((2, -1, 1), (3, 2, -4)), ((-1, 3, 2), (2, 1, 5)), ((3, 0, -2), (1, 4, 2)),
       ((2, 2, -1), (1, -3, 4)), ((4, -2, 1), (1, 2, 3)), ((-2, 1, 3), (3, 3, -1)), ((1, -1, 2), (5, 1, -2)),
       ((3, 2, 1), (-1, 4, 2))]),
     ("length", "application", _length_space,
      [((1, 2, 3), (3, 4, 4)), ((0, 1, -1), (2, -1, 0)), ((2, 0, 1), (5, 4, 1)), ((-1, 2, 0), (1, 3, 2)),
       ((1, 1, 1), (2, 3, 4)), ((3, -2, 1), (1, 0, 2)), ((0, 0, 2), (1, 2, 0)), ((2, 1, -3), (4, 4, 3))]),
     ("method", "method", lambda which: _space_method() if which == 0 else _space_orthogonal_method(), [(0,), (1,)]),
     ("error", "error_analysis", _space_error, [((1, 2, 2), -1, (1, 1, 2)), ((2, 3, 6), 2, (1, 1, 0))])])


# --- logarithm in the economy stream --------------------------------------------------------------

def _ln_equation(a, b, k):
    """ln(ax + b) = k: x = (e^k - b) / a; k = 0 keeps the answer a plain number."""
    if k == 0:
        shown = n(F(1 - b, a))
        wrongs = [(f"$x = {n(F(-b, a))}$", "ln_zero_as_zero"), (f"$x = {n(F(1 + b, a))}$", "sign_move_inside")]
    else:
        ek = "e" if k == 1 else f"e^{{{k}}}"
        minus, plus = ("-", "+") if b > 0 else ("+", "-")

        def over_a(top):
            return top if a == 1 else f"\\frac{{{top}}}{{{a}}}"
        shown = over_a(f"{ek} {minus} {abs(b)}")
        # Dividing first changes nothing when a = 1, so that mistake is not offered then.
        wrongs = [(f"$x = {n(F(k - b, a))}$", "ln_zero_as_zero"),
                  (f"$x = {over_a(ek)} {minus} {abs(b)}$" if a != 1 else None, "divide_first"),
                  (f"$x = {over_a(f'{ek} {plus} {abs(b)}')}$", "sign_move_inside")]
    return item(f"حلّ في المجال الذي تكون فيه العبارة معرّفة المعادلة: $\\ln({lin(a, b)}) = {k}$",
                f"$x = {shown}$", wrongs,
                "$\\ln X = k$ تكافئ $X = e^{k}$ مع $X > 0$.",
                [f"${lin(a, b)} = {'1' if k == 0 else ek}$", f"$x = {shown}$"], rank=2 if k == 0 else 3,
                domain_note=f"${lin(a, b)} > 0$")


ECO_LOG = Skill(
    "eco_log", "الدالة اللوغاريتمية: الخواص والمعادلات",
    {"contexts": [{"level": "3AS", "stream": ECONOMY, "module": "ECO_LOG"}]},
    "تحويل مجموع وفرق لوغاريتمات إلى لوغاريتم عدد واحد، وحل معادلات من الشكل $\\ln(ax + b) = k$.",
    "\\ln (ab) = \\ln a + \\ln b, \\quad \\ln X = k \\iff X = e^{k}",
    "\\ln(2x - 1) = 0 \\iff 2x - 1 = 1 \\iff x = 1",
    "\\ln(2x - 1) = 0 \\iff 2x - 1 = 0",
    {"sum_inside": "جمع العددين داخل ln",
     "product_of_logs": "اعتبار لوغاريتم الجداء جداء اللوغاريتمين",
     "difference_inside": "طرح العددين داخل ln",
     "quotient_of_logs": "اعتبار لوغاريتم حاصل القسمة حاصل قسمة اللوغاريتمين",
     "ln_zero_as_zero": "اعتبار $\\ln X = k$ تعني $X = k$",
     "divide_first": "القسمة على المعامل قبل نقل الحد الثابت",
     "sign_move_inside": "عدم تغيير إشارة الحد الثابت عند نقله"},
    [("equation", "application", _ln_equation,
      [(2, -1, 0), (3, 1, 0), (1, -4, 0), (2, 5, 0), (4, -3, 0), (2, 1, 1), (3, -2, 2), (1, 3, 1), (5, -1, 0)]),
     ("sum", "application", final._log_sum, [(2, 5), (3, 4), (5, 7), (2, 11), (4, 3), (6, 5), (3, 10), (7, 2), (5, 9)]),
     ("difference", "application", final._log_difference, [(2, 3), (4, 2), (3, 5), (6, 4), (5, 3), (2, 9), (7, 4), (3, 6)]),
     ("method", "method", final._log_method, [(3, 7), (5, 2)]),
     ("error", "error_analysis", final._log_error, [(3, 5), (2, 9)])])

SKILLS = [PRIMITIVES, INTEGRAL_COMPUTE, PROB_CONDITIONAL, ARITH_CONGRUENCE, SPACE_DISTANCES,
          ECO_INTEGRAL, ECO_LOG, ECO_PROBABILITY, LIT_CONGRUENCE]

MODULES = {
    "M4": {"title": "الدوال الأصلية والحساب التكاملي",
           "checklist": ["أعيّن دالة أصلية لدالة كثير حدود", "أحسب تكاملًا بدالة أصلية", "أحسب القيمة المتوسطة لدالة"]},
    "M7": {"title": "الهندسة في الفضاء",
           "checklist": ["أحسب جداءً سلميًا في الفضاء", "أحسب المسافة بين نقطة ومستوٍ"]},
    "M8": {"title": "الاحتمالات",
           "checklist": ["أحسب احتمالًا شرطيًا", "أستعمل دستور الاحتمالات الكلية على شجرة"]},
    "M9": {"title": "القسمة في Z والموافقات",
           "checklist": ["أعيّن باقي القسمة الإقليدية لعدد صحيح", "أدرس بواقي قوى عدد طبيعي"]},
    "ECO_INT": {"title": "الدوال الأصلية والحساب التكاملي لشعبة تسيير واقتصاد",
                "checklist": ["أحسب تكاملًا بدالة أصلية", "أحسب تغيّر التكلفة من التكلفة الحدية"]},
    "ECO_LOG": {"title": "الدالة اللوغاريتمية لشعبة تسيير واقتصاد",
                "checklist": ["أطبّق خواص الدالة ln", "أحل معادلة من الشكل $\\ln(ax + b) = k$"]},
    "ECO_PROB": {"title": "الاحتمالات لشعبة تسيير واقتصاد",
                 "checklist": ["أحسب احتمالًا شرطيًا", "أحسب الأمل الرياضياتي لمتغير عشوائي"]},
    "LIT_ARITH": {"title": "الموافقات للشعب الأدبية",
                  "checklist": ["أعيّن باقي القسمة الإقليدية لعدد صحيح", "أستعمل الموافقات لإيجاد باقٍ"]},
}
