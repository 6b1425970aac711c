"""The olympiad challenge's banks: flashcards/ported/3AS_TM_OLYMP_M1 … M7 (eight harder
multiple-choice cards per module, two families of four) and 3AS_TM_OLYMP (twenty more cards of the
same families with other numbers, and six open problems written out in full)."""
import math
from fractions import Fraction as F

from content_lib import Module, step
from exam_lib import terms, tf
from tm_banks import STREAMS, TITLES, card


# ---- one family per function: numbers -> card ----

def telescoping(n):
    right = F(n, n + 1)
    return card(f"ما قيمة المجموع $\\dfrac{{1}}{{1 \\times 2}} + \\dfrac{{1}}{{2 \\times 3}} + \\cdots + \\dfrac{{1}}{{{n} \\times {n + 1}}}$؟",
                tf(right), [tf(F(1, n + 1)), tf(F(n, n + 2)), "1"],
                "اكتب $\\dfrac{1}{k(k + 1)} = \\dfrac{1}{k} - \\dfrac{1}{k + 1}$: المجموع متداخل.",
                f"المجموع ${tf(right)}$.", [f"$1 - \\dfrac{{1}}{{{n + 1}}} = {tf(right)}$."], 5)


def linear_recurrence(a, b, n):
    u = [a, b]
    while len(u) <= n + 1:
        u.append(u[-1] + u[-2])
    return card(f"$u_{{0}} = {a}$ و$u_{{1}} = {b}$ و$u_{{n + 2}} = u_{{n + 1}} + u_{{n}}$. ما قيمة $u_{{{n}}}$؟",
                str(u[n]), [str(u[n - 1]), str(u[n + 1]), str(a + n * (b - a)), str(u[n] + 1)],
                "احسب الحدود واحداً واحداً: كل حد مجموع السابقين.",
                f"$u_{{{n}}} = {u[n]}$.", [", ".join(f"$u_{{{k}}} = {v}$" for k, v in enumerate(u[:n + 1])) + "."], 5)


def root_difference(a):
    ax = f"+ {a}x" if a > 0 else f"- {-a}x"
    return card(f"ما قيمة $\\lim_{{x \\to +\\infty}} \\left(\\sqrt{{x^{{2}} {ax}}} - x\\right)$؟",
                tf(F(a, 2)), [str(a), "0", "+\\infty"],
                "اضرب في المرافق $\\sqrt{x^{2} + ax} + x$ ثم اقسم على $x$.",
                f"النهاية ${tf(F(a, 2))}$.",
                [f"$\\dfrac{{{a}x}}{{\\sqrt{{x^{{2}} {ax}}} + x}} = \\dfrac{{{a}}}{{\\sqrt{{1 + \\frac{{{a}}}{{x}}}} + 1}} \\to {tf(F(a, 2))}$."], 5)


def compound(a):
    ea = "e" if a == 1 else f"e^{{{a}}}"
    return card(f"ما قيمة $\\lim_{{n \\to +\\infty}} \\left(1 + \\dfrac{{{a}}}{{n}}\\right)^{{n}}$؟",
                ea, ["1", "+\\infty", f"{a}e" if a > 1 else "e^{2}"],
                "اكتبها $e^{n\\ln(1 + \\frac{a}{n})}$ واستعمل $\\ln(1 + t) \\sim t$.",
                f"النهاية ${ea}$.", [f"$n\\ln\\left(1 + \\dfrac{{{a}}}{{n}}\\right) \\to {a}$، فالنهاية ${ea}$."], 5)


def am_gm(k):
    return card(f"ما أصغر قيمة للدالة $x \\mapsto x + \\dfrac{{{k * k}}}{{x}}$ على $]0 ; +\\infty[$؟",
                str(2 * k), [str(k), str(k * k), str(2 * k * k), str(k * k + 1)],
                "ادرس المشتقة، أو استعمل $a + b \\ge 2\\sqrt{ab}$ للموجبين.",
                f"القيمة الصغرى ${2 * k}$ عند $x = {k}$.",
                [f"$x + \\dfrac{{{k * k}}}{{x}} \\ge 2\\sqrt{{{k * k}}} = {2 * k}$، والمساواة عند $x = {k}$."], 5)


def cubic_roots(c):
    count = 3 if abs(c) < 2 else (2 if abs(c) == 2 else 1)
    poly = "x^{3} - 3x" + (f" + {c}" if c > 0 else (f" - {-c}" if c < 0 else ""))
    return card(f"كم حلاً حقيقياً للمعادلة ${poly} = 0$؟", str(count), [str(v) for v in (1, 2, 3, 0) if v != count],
                "القيمتان الحديتان للدالة $x^{3} - 3x$ هما $2$ و$-2$: قارن العدد $-c$ بهما.",
                f"عدد الحلول ${count}$.",
                [f"المعادلة تكافئ $x^{{3}} - 3x = {-c}$، والمستقيم $y = {-c}$ يقطع المنحنى في ${count}$ نقط."], 5)


def odd_integral(a, b):
    return card(f"ما قيمة $\\int_{{-{a}}}^{{{a}}} ({terms([(1, 'x^{3}'), (b, 'x')])}) \\, dx$؟", "0",
                [tf(F(a ** 4, 2) + b * a * a), tf(F(a ** 4, 4) + F(b * a * a, 2)), str(2 * a)],
                "الدالة فردية والمجال متناظر بالنسبة إلى $0$.", "التكامل $0$.",
                [f"$f(-x) = -f(x)$، فالتكامل على $[-{a} ; {a}]$ معدوم."], 5)


def floor_integral(n):
    right = F(n * (n - 1), 2)
    return card(f"ما قيمة $\\int_{{0}}^{{{n}}} E(x) \\, dx$ حيث $E(x)$ الجزء الصحيح للعدد $x$؟", tf(right),
                [tf(F(n * (n + 1), 2)), tf(F(n * n, 2)), str(n * n)],
                "على $[k ; k + 1[$ يساوي $E(x)$ العدد $k$: قسّم المجال.",
                f"التكامل ${tf(right)}$.", [f"$0 + 1 + \\cdots + {n - 1} = {tf(right)}$."], 5)


def log_domain(a, b):
    # x (x - a) = b with the root outside the domain rejected
    disc = a * a + 4 * b
    r = math.isqrt(disc)
    assert r * r == disc
    good, bad = F(a + r, 2), F(a - r, 2)
    return card(f"ما مجموعة حلول المعادلة $\\ln x + \\ln(x - {a}) = \\ln {b}$؟", f"\\{{{tf(good)}\\}}",
                [f"\\{{{tf(bad)} ; {tf(good)}\\}}", f"\\{{{tf(bad)}\\}}", "\\emptyset"],
                f"المعادلة معرفة من أجل $x > {a}$ فقط.", f"الحل ${tf(good)}$.",
                [f"$x(x - {a}) = {b}$ تعطي $x = {tf(good)}$ أو $x = {tf(bad)}$، والثاني لا ينتمي إلى مجال التعريف."], 5)


def exp_minimum(k, k_tex, value, wrongs):
    kx = "x" if k == 1 else f"{k_tex}x"
    return card(f"ما أصغر قيمة للدالة $x \\mapsto e^{{x}} - {kx}$ على $\\mathbb{{R}}$؟", value, wrongs,
                "المشتقة $e^{x} - k$ تنعدم عند $x = \\ln k$.", f"القيمة الصغرى ${value}$.",
                [f"عند $x = \\ln {k_tex}$ القيمة $e^{{\\ln {k_tex}}} - {k_tex}\\ln {k_tex} = {value}$." if k != 1 else "عند $x = 0$ القيمة $e^{0} - 0 = 1$."], 5)


def power_1_plus_i(n):
    z = (1 + 1j) ** n
    re, im = round(z.real), round(z.imag)
    text = lambda x, y: (str(x) if y == 0 else (f"{y}i" if x == 0 else f"{x} + {y}i"))
    return card(f"ما قيمة $(1 + i)^{{{n}}}$؟", text(re, im), [text(-re, -im), text(im, re), str(2 ** n)],
                "$(1 + i)^{2} = 2i$.", f"$(1 + i)^{{{n}}} = {text(re, im)}$.",
                [f"$(1 + i)^{{{n}}} = (2i)^{{{n // 2}}} = {text(re, im)}$."], 5)


def bisector(a, b):
    m = F(a + b, 2)
    return card(f"مجموعة النقط $M$ ذات اللاحقة $z = x + iy$ حيث $|z - {a}| = |z {'-' if b > 0 else '+'} {abs(b)}|$ هي المستقيم:",
                f"x = {tf(m)}", [f"y = {tf(m)}", f"x = {tf(F(a - b, 2))}", f"x = {a + b}"],
                "النقطة متساوية البعد عن $A$ و$B$: محور القطعة $[AB]$.", f"المستقيم $x = {tf(m)}$.",
                [f"محور القطعة الواصلة بين $({a} ; 0)$ و$({b} ; 0)$ هو $x = {tf(m)}$."], 5)


def plane_distance(n, norm, p, d):
    num = abs(sum(x * y for x, y in zip(n, p)) + d)
    right = F(num, norm)
    return card(f"ما بعد النقطة $A({p[0]} ; {p[1]} ; {p[2]})$ عن المستوي ${terms(list(zip(n, 'xyz')) + [(d, '')])} = 0$؟",
                tf(right), [str(num), tf(F(num, norm * norm)), tf(F(abs(sum(x * y for x, y in zip(n, p))), norm))],
                "البعد $\\dfrac{|ax_{0} + by_{0} + cz_{0} + d|}{\\sqrt{a^{2} + b^{2} + c^{2}}}$.", f"البعد ${tf(right)}$.",
                [f"$\\dfrac{{{num}}}{{\\sqrt{{{norm * norm}}}}} = {tf(right)}$."], 5)


def tetrahedron(a, b, c):
    right = F(a * b * c, 6)
    return card(f"ما حجم رباعي الوجوه $OABC$ حيث $A({a} ; 0 ; 0)$ و$B(0 ; {b} ; 0)$ و$C(0 ; 0 ; {c})$؟", tf(right),
                [tf(F(a * b * c, 3)), str(a * b * c), tf(F(a * b * c, 2))],
                "الحجم $\\dfrac{1}{3} \\times$ مساحة القاعدة $\\times$ الارتفاع.", f"الحجم ${tf(right)}$.",
                [f"$\\dfrac{{1}}{{3}} \\times \\dfrac{{{a} \\times {b}}}{{2}} \\times {c} = {tf(right)}$."], 5)


MODULES = {
    "M1": [lambda: telescoping(5), lambda: telescoping(9), lambda: telescoping(19), lambda: telescoping(99),
           lambda: linear_recurrence(1, 1, 7), lambda: linear_recurrence(2, 1, 6), lambda: linear_recurrence(1, 3, 5),
           lambda: linear_recurrence(0, 2, 8)],
    "M2": [lambda a=a: root_difference(a) for a in (2, 3, 6, -4)] + [lambda a=a: compound(a) for a in (1, 2, 3, -1)],
    "M3": [lambda k=k: am_gm(k) for k in (2, 3, 5, 6)] + [lambda c=c: cubic_roots(c) for c in (0, 1, 2, 3)],
    "M4": [lambda a=a, b=b: odd_integral(a, b) for a, b in ((1, 2), (2, 1), (3, -1), (2, 5))] + [lambda n=n: floor_integral(n) for n in (3, 4, 5, 10)],
    "M5": [lambda a=a, b=b: log_domain(a, b) for a, b in ((1, 6), (2, 3), (3, 10), (1, 12))] + [
        lambda: exp_minimum(1, "1", "1", ["0", "-1", "e"]),
        lambda: exp_minimum(2, "2", "2 - 2\\ln 2", ["2", "2\\ln 2", "0"]),
        lambda: exp_minimum(3, "3", "3 - 3\\ln 3", ["3", "3\\ln 3", "1"]),
        lambda: exp_minimum(5, "5", "5 - 5\\ln 5", ["5", "5\\ln 5", "1"])],
    "M6": [lambda n=n: power_1_plus_i(n) for n in (4, 6, 8, 10)] + [lambda a=a, b=b: bisector(a, b) for a, b in ((1, 5), (-3, 7), (2, -4), (-2, 6))],
    "M7": [lambda n=n, m=m, p=p, d=d: plane_distance(n, m, p, d) for n, m, p, d in (((1, 2, 2), 3, (1, 1, 1), 4), ((2, 3, 6), 7, (1, 0, 2), -3),
                                                                    ((2, 1, 2), 3, (0, 4, 1), 5), ((6, 2, 3), 7, (1, 1, -1), 2))]
          + [lambda a=a, b=b, c=c: tetrahedron(a, b, c) for a, b, c in ((3, 4, 5), (2, 6, 1), (6, 6, 6), (3, 2, 7))],
}

# The single bank's cards: the same families with other numbers.
MIXED = [("M1", lambda: telescoping(49)), ("M1", lambda: linear_recurrence(3, 2, 6)), ("M1", lambda: linear_recurrence(1, 2, 9)),
         ("M2", lambda: root_difference(8)), ("M2", lambda: root_difference(-10)), ("M2", lambda: compound(4)),
         ("M3", lambda: am_gm(4)), ("M3", lambda: am_gm(7)), ("M3", lambda: cubic_roots(-1)), ("M3", lambda: cubic_roots(-5)),
         ("M4", lambda: odd_integral(1, 7)), ("M4", lambda: floor_integral(6)), ("M4", lambda: floor_integral(8)),
         ("M5", lambda: log_domain(4, 5)), ("M5", lambda: log_domain(5, 6)),
         ("M6", lambda: power_1_plus_i(12)), ("M6", lambda: bisector(-5, 1)), ("M6", lambda: bisector(4, 9)),
         ("M7", lambda: tetrahedron(4, 5, 6)), ("M7", lambda: plane_distance((4, 4, 7), 9, (1, 2, 0), 6))]


def open_problem(n, module, question, hint, steps, answer):
    return {"id": f"3AS_TM_OLYMP_{n:03d}", "level": "3AS", "streams": list(STREAMS), "module": module,
            "module_title": TITLES[module], "tier": 5, "question": question, "validation": "ai", "hint": hint,
            "flashcard_summary": answer, "solution_steps": [step(s) for s in steps],
            "visual_reveal_steps": list(steps), "answer": answer, "base_xp": 40}


def open_problems(start):
    cubes = [k ** 3 for k in range(1, 6)]
    assert sum(cubes) == (5 * 6 // 2) ** 2
    return [
        open_problem(start, "M9", "برهن أن العدد $n^{3} - n$ يقبل القسمة على $6$ من أجل كل عدد طبيعي $n$.",
                     "حلّل $n^{3} - n$ إلى جداء ثلاثة أعداد متتابعة.",
                     ["$n^{3} - n = (n - 1)n(n + 1)$ جداء ثلاثة أعداد طبيعية متتابعة.",
                      "بين عددين متتابعين عدد زوجي، فالجداء يقبل القسمة على $2$.",
                      "بين ثلاثة أعداد متتابعة مضاعف لـ$3$، فالجداء يقبل القسمة على $3$.",
                      "$2$ و$3$ أوليان فيما بينهما، فالجداء يقبل القسمة على $6$."],
                     "$n^{3} - n = (n - 1)n(n + 1)$ يقبل القسمة على $2$ وعلى $3$، إذن على $6$."),
        open_problem(start + 1, "M9", "عيّن كل الثنائيات $(x ; y)$ من الأعداد الطبيعية التي تحقق $x^{2} - y^{2} = 15$.",
                     "$x^{2} - y^{2} = (x - y)(x + y)$، و$x + y \\ge x - y$.",
                     ["$(x - y)(x + y) = 15$ مع $x + y \\ge x - y \\ge 0$.",
                      "إما $x - y = 1$ و$x + y = 15$، وإما $x - y = 3$ و$x + y = 5$.",
                      "الحالة الأولى تعطي $(8 ; 7)$ والثانية $(4 ; 1)$."],
                     "الثنائيتان $(8 ; 7)$ و$(4 ; 1)$."),
        open_problem(start + 2, "M1", "برهن بالتراجع أن $1^{3} + 2^{3} + \\cdots + n^{3} = \\left(\\dfrac{n(n + 1)}{2}\\right)^{2}$ لكل عدد طبيعي غير معدوم $n$.",
                     "في مرحلة الوراثة أضف $(n + 1)^{3}$ واستخرج $(n + 1)^{2}$ عاملاً مشتركاً.",
                     ["من أجل $n = 1$: $1 = 1^{2}$.",
                      "نفرض الخاصية صحيحة من أجل $n$: المجموع حتى $n + 1$ هو $\\dfrac{n^{2}(n + 1)^{2}}{4} + (n + 1)^{3}$.",
                      "$= \\dfrac{(n + 1)^{2}(n^{2} + 4n + 4)}{4} = \\left(\\dfrac{(n + 1)(n + 2)}{2}\\right)^{2}$.",
                      f"مثلاً من أجل $n = 5$: ${' + '.join(str(c) for c in cubes)} = {sum(cubes)} = 15^{{2}}$."],
                     "الخاصية صحيحة من أجل $1$ وتنتقل من $n$ إلى $n + 1$، فهي صحيحة لكل $n \\ge 1$."),
        open_problem(start + 3, "M3", "برهن أن $e^{x} \\ge x + 1$ لكل عدد حقيقي $x$.",
                     "ادرس تغيرات الدالة $g(x) = e^{x} - x - 1$.",
                     ["$g'(x) = e^{x} - 1$ سالبة على $]-\\infty ; 0]$ وموجبة على $[0 ; +\\infty[$.",
                      "للدالة $g$ قيمة صغرى عند $0$: $g(0) = 0$.",
                      "إذن $g(x) \\ge 0$، أي $e^{x} \\ge x + 1$، والمساواة عند $x = 0$ فقط."],
                     "$g(x) = e^{x} - x - 1$ قيمتها الصغرى $g(0) = 0$، إذن $e^{x} \\ge x + 1$."),
        open_problem(start + 4, "M6", "$z$ عدد مركب غير معدوم حيث $z + \\dfrac{1}{z}$ حقيقي. برهن أن $z$ حقيقي أو $|z| = 1$.",
                     "اكتب $z + \\dfrac{1}{z} = \\overline{z} + \\dfrac{1}{\\overline{z}}$ ثم حلّل.",
                     ["$z + \\dfrac{1}{z} = \\overline{z} + \\dfrac{1}{\\overline{z}}$ تعطي $(z - \\overline{z}) - \\dfrac{z - \\overline{z}}{z\\overline{z}} = 0$.",
                      "$(z - \\overline{z})\\left(1 - \\dfrac{1}{|z|^{2}}\\right) = 0$.",
                      "إما $z = \\overline{z}$ أي $z$ حقيقي، وإما $|z|^{2} = 1$ أي $|z| = 1$."],
                     "$(z - \\overline{z})(1 - \\dfrac{1}{|z|^{2}}) = 0$: $z$ حقيقي أو $|z| = 1$."),
        open_problem(start + 5, "M4", "احسب $\\lim_{n \\to +\\infty} \\dfrac{1}{n}\\sum_{k = 1}^{n} \\left(\\dfrac{k}{n}\\right)^{2}$ وفسّرها بتكامل.",
                     "هو مجموع مساحات مستطيلات تحت منحنى $x^{2}$ على $[0 ; 1]$.",
                     ["$\\dfrac{1}{n}\\sum_{k = 1}^{n} \\left(\\dfrac{k}{n}\\right)^{2} = \\dfrac{1}{n^{3}} \\times \\dfrac{n(n + 1)(2n + 1)}{6}$.",
                      "$= \\dfrac{(n + 1)(2n + 1)}{6n^{2}} \\to \\dfrac{2}{6} = \\dfrac{1}{3}$.",
                      "وهي قيمة $\\int_{0}^{1} x^{2} \\, dx = \\dfrac{1}{3}$."],
                     "النهاية $\\dfrac{1}{3} = \\int_{0}^{1} x^{2} \\, dx$."),
    ]


def build():
    banks = {}
    for module, makers in MODULES.items():
        cards = [make() for make in makers]
        assert len(cards) == 8, module
        name = f"3AS_TM_OLYMP_{module}"
        banks[name] = Module("3AS", module, TITLES[module], STREAMS, None, cards).cards_json(cards, name)
    # The single bank spans modules: each card keeps its family's module.
    out = []
    for n, (module, make) in enumerate(MIXED, start=1):
        c = make()
        name = f"3AS_TM_OLYMP_{n:03d}"
        out += Module("3AS", module, TITLES[module], STREAMS, None, [c]).cards_json([c], name)
        out[-1]["id"] = name
    out += open_problems(len(out) + 1)
    banks["3AS_TM_OLYMP"] = out
    return banks

