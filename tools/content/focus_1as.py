"""1AS focus decks: three cards at each of the five stages of a common-core module, values computed
exactly, distractors from the mistakes of a pupil entering secondary school."""
from fractions import Fraction as F
from math import gcd, isqrt

from focus_lib import card, m, tex, dec, pi_multiple
from focus_4am import lin


def minus(a, var="x"):
    """x - a written as a pupil writes it: x-3, x+2."""
    return lin(1, -a, var)


def m1():
    out = []
    for a, r in ((3, 2), (-1, 4), (5, 3)):
        out.append(card(1, rf"مجموعة الأعداد الحقيقية $x$ التي تحقق $|{minus(a)}|\leq {r}$ هي:", f"$[{a - r};{a + r}]$",
                        [f"$[{-a - r};{-a + r}]$", f"$]{a - r};{a + r}[$", f"$[{a};{a + r}]$"],
                        r"$|x-a|\leq r$ تعني أن المسافة بين $x$ و $a$ لا تتجاوز $r$.",
                        rf"$-{r}\leq {minus(a)}\leq {r}$ إذن ${a - r}\leq x\leq {a + r}$.", [rf"${a}-{r}\leq x\leq {a}+{r}$"]))
    for p, q in ((3, 4), (2, 5), (5, 2)):
        out.append(card(2, rf"بسّط $\frac{{2^{{{p + q}}}}}{{2^{{{q}}}}}\times 2^{{{p}}}$:", f"$2^{{{2 * p}}}$",
                        [f"$2^{{{2 * p + 2 * q}}}$", f"$2^{{{p}}}$", f"$2^{{{p * q}}}$", f"$2^{{{q}}}$"],
                        r"$\frac{a^{m}}{a^{n}}=a^{m-n}$ و $a^{m}\times a^{n}=a^{m+n}$.",
                        rf"$2^{{{p + q}-{q}+{p}}}=2^{{{2 * p}}}$.", [rf"$\frac{{2^{{{p + q}}}}}{{2^{{{q}}}}}=2^{{{p}}}$", rf"$2^{{{p}}}\times 2^{{{p}}}=2^{{{2 * p}}}$"]))
    for a, b in ((2, 3), (5, 2), (3, 7)):
        out.append(card(3, rf"انشر $(x-{a})(x+{b})$:", f"$x^{{2}}{'+' if b - a > 0 else '-'}{abs(b - a)}x-{a * b}$".replace("1x", "x"),
                        [f"$x^{{2}}-{a * b}$", f"$x^{{2}}{'+' if a - b > 0 else '-'}{abs(a - b)}x-{a * b}$".replace("1x", "x"),
                         f"$x^{{2}}{'+' if b - a > 0 else '-'}{abs(b - a)}x+{a * b}$".replace("1x", "x")],
                        "كل حد من القوس الأول في كل حد من الثاني.",
                        rf"$x^{{2}}+{b}x-{a}x-{a * b}$.", [rf"$x\times x=x^{{2}}$", rf"${b}x-{a}x={lin(b - a, 0)}$", rf"$-{a}\times {b}=-{a * b}$"]))
    for lo, hi, lo2, hi2 in ((-2, 5, 1, 8), (0, 4, -3, 2), (-5, -1, -3, 6)):
        a, b = max(lo, lo2), min(hi, hi2)
        out.append(card(4, rf"$[{lo};{hi}]\cap[{lo2};{hi2}]$ يساوي:", f"$[{a};{b}]$",
                        [f"$[{min(lo, lo2)};{max(hi, hi2)}]$", f"$[{min(lo, lo2)};{b}]$", f"$[{a};{max(hi, hi2)}]$"],
                        "التقاطع: الأعداد التي تنتمي إلى المجالين معاً.",
                        f"أكبر الحدين الأدنيين ${a}$ وأصغر الحدين الأعليين ${b}$.", [f"$[{a};{b}]$"]))
    for n, d in ((3, 4), (5, 6), (7, 12)):
        x = F(n, d)
        # 1/(1 - 1/(...)) style: (a/b)/(c/d)
        val = F(1) / (1 - x)
        out.append(card(5, rf"احسب $\frac{{1}}{{1-\frac{{{n}}}{{{d}}}}}$:", m(val),
                        [m(1 - x), m(F(1) / (1 + x)), m(1 - F(d, n))],
                        "احسب المقام أولاً ثم اقلب الكسر.",
                        rf"$1-\frac{{{n}}}{{{d}}}={tex(1 - x)}$ ومقلوبه ${tex(val)}$.", [rf"$1-\frac{{{n}}}{{{d}}}={tex(1 - x)}$", rf"$\frac{{1}}{{{tex(1 - x)}}}={tex(val)}$"]))
    return out


def m2():
    out = []
    for a, b, x in ((2, -3, 4), (-1, 5, 3), (3, 1, -3)):
        fx = a * x * x + b
        lead = {1: "", -1: "-"}.get(a, str(a))
        out.append(card(1, rf"لتكن الدالة $f(x)={lead}x^{{2}}{'+' if b > 0 else '-'}{abs(b)}$. صورة العدد ${x}$ هي:",
                        f"${fx}$", [f"${-a * x * x + b}$", f"${a * x * 2 + b}$", f"${(a * x) ** 2 + b}$", f"${a * x * x - b}$"],
                        "عوّض $x$ بالعدد بين قوسين: مربع العدد السالب موجب.",
                        rf"$f({x})={a}\times ({x})^{{2}}{'+' if b > 0 else '-'}{abs(b)}={fx}$.", [rf"$({x})^{{2}}={x * x}$", rf"$f({x})={fx}$"]))
    for a in (3, -2, 5):
        out.append(card(2, rf"مجموعة تعريف الدالة $f(x)=\frac{{1}}{{{minus(a)}}}$ هي:", rf"$\mathbb{{R}}-\{{{a}\}}$",
                        [rf"$\mathbb{{R}}-\{{{-a}\}}$", r"$\mathbb{R}$", rf"$]{a};+\infty[$"],
                        "المقام لا ينعدم.", rf"${minus(a)}=0$ تعني $x={a}$، فنحذفه.", [rf"$x\neq {a}$"]))
    for a in (2, 3, 5):
        out.append(card(3, rf"مجموعة تعريف الدالة $g(x)=\sqrt{{x-{a}}}$ هي:", rf"$[{a};+\infty[$",
                        [rf"$]{a};+\infty[$", rf"$[-{a};+\infty[$", rf"$]-\infty;{a}]$"],
                        "ما تحت الجذر موجب أو معدوم.", rf"$x-{a}\geq 0$ تعني $x\geq {a}$.", [rf"$x-{a}\geq 0$", rf"$x\geq {a}$"]))
    for expr_, parity in ((r"x^{3}-2x", "فردية"), (r"x^{4}+3x^{2}", "زوجية"), (r"x^{2}+x", "ليست زوجية ولا فردية")):
        others = [p for p in ("فردية", "زوجية", "ليست زوجية ولا فردية", "زوجية وفردية معاً") if p != parity]
        out.append(card(4, rf"الدالة $f(x)={expr_}$ المعرّفة على $\mathbb{{R}}$:", parity, others,
                        "احسب $f(-x)$ وقارنه بـ $f(x)$ وبـ $-f(x)$.",
                        f"بحساب $f(-x)$ نجد أن الدالة {parity}.", [r"$\mathbb{R}$ متناظرة بالنسبة إلى $0$", "نحسب $f(-x)$"]))
    for a, h, k in ((1, 2, -3), (2, -1, 4), (-1, 3, 5)):
        extreme = "قيمة حدية صغرى" if a > 0 else "قيمة حدية كبرى"
        other = "قيمة حدية كبرى" if a > 0 else "قيمة حدية صغرى"
        lead = "" if a == 1 else ("-" if a == -1 else str(a))
        out.append(card(5, rf"$f(x)={lead}(x{'-' if h > 0 else '+'}{abs(h)})^{{2}}{'+' if k > 0 else '-'}{abs(k)}$. للدالة $f$:",
                        f"{extreme} ${k}$ عند ${h}$", [f"{other} ${k}$ عند ${h}$", f"{extreme} ${k}$ عند ${-h}$", f"{extreme} ${h}$ عند ${k}$"],
                        "المربع موجب دائماً، وينعدم عند قيمة واحدة.",
                        rf"$(x{'-' if h > 0 else '+'}{abs(h)})^{{2}}\geq 0$ وينعدم عند $x={h}$.", [rf"$f({h})={k}$", "إشارة المعامل تحدد نوع القيمة الحدية"]))
    return out


def m3():
    out = []
    for p, q in ((3, 2), (4, 3), (2, 5)):
        out.append(card(1, rf"درجة كثير الحدود $(x^{{{p}}}+1)(2x^{{{q}}}-x)$ هي:", f"${p + q}$",
                        [f"${p * q}$", f"${max(p, q)}$", f"${p + q + 1}$", f"${p + q - 1}$"],
                        "درجة جداء كثيري حدود: مجموع الدرجتين.", rf"الحد الأعلى $2x^{{{p + q}}}$.", [rf"$x^{{{p}}}\times 2x^{{{q}}}=2x^{{{p + q}}}$"]))
    for a, b, c, x in ((1, -3, 2, 2), (2, 1, -3, 1), (1, 2, -8, 2)):
        v = a * x * x + b * x + c
        poly = f"{'' if a == 1 else a}x^{{2}}{'+' if b > 0 else '-'}{'' if abs(b) == 1 else abs(b)}x{'+' if c > 0 else '-'}{abs(c)}"
        out.append(card(2, rf"هل العدد ${x}$ جذر لكثير الحدود $P(x)={poly}$؟", f"نعم لأن $P({x})=0$",
                        [f"لا لأن $P({x})={a * x * x - b * x + c if a * x * x - b * x + c != 0 else 1}$", f"لا لأن $P(0)={c}$", "لا يمكن معرفة ذلك دون تحليل"],
                        "عوّض $x$ بالعدد واحسب.", rf"$P({x})={v}$ إذن ${x}$ جذر.", [rf"$P({x})={a * x * x}{'+' if b * x >= 0 else '-'}{abs(b * x)}{'+' if c > 0 else '-'}{abs(c)}=0$"]))
    for r1, r2 in ((1, 3), (-2, 5), (2, 4)):
        s_, p_ = r1 + r2, r1 * r2
        poly = f"x^{{2}}{'-' if s_ > 0 else '+'}{abs(s_)}x{'+' if p_ > 0 else '-'}{abs(p_)}"
        out.append(card(3, rf"حلّل $P(x)={poly}$ علماً أن ${r1}$ جذر له:", f"$(x{'-' if r1 > 0 else '+'}{abs(r1)})(x{'-' if r2 > 0 else '+'}{abs(r2)})$",
                        [f"$(x{'+' if r1 > 0 else '-'}{abs(r1)})(x{'+' if r2 > 0 else '-'}{abs(r2)})$", f"$(x{'-' if r1 > 0 else '+'}{abs(r1)})(x{'+' if r2 > 0 else '-'}{abs(r2)})$",
                         f"$(x{'-' if r1 > 0 else '+'}{abs(r1)})(x{'-' if p_ > 0 else '+'}{abs(p_)})$",
                         f"$(x{'+' if r1 > 0 else '-'}{abs(r1)})(x{'-' if r2 > 0 else '+'}{abs(r2)})$"],
                        "إذا كان $a$ جذراً فإن $(x-a)$ عامل. ابحث عن الجذر الآخر بالجداء.",
                        rf"جداء الجذرين ${p_}$ إذن الجذر الآخر ${r2}$.", [rf"$P(x)=({minus(r1)})(x-b)$", rf"${r1}\times b={p_}$ إذن $b={r2}$"]))
    for a, b in ((2, 3), (1, -4), (3, 1)):
        # (ax+b)^2 expanded: coefficient of x
        out.append(card(4, rf"معامل $x$ في نشر $({a}x{'+' if b > 0 else '-'}{abs(b)})^{{2}}$ هو:".replace("(1x", "(x"), f"${2 * a * b}$",
                        [f"${a * b}$", f"${b * b}$", f"${a * a}$"], r"$(A+B)^{2}=A^{2}+2AB+B^{2}$.",
                        rf"$2\times {lin(a, 0)}\times ({b})={2 * a * b}x$.", [rf"$2AB={2 * a * b}x$"]))
    for r1, r2, r3 in ((1, 2, -4), (-1, 2, 4), (1, -2, 5)):
        out.append(card(5, rf"كثير حدود من الدرجة الثالثة معامله الأعلى $1$ وجذوره ${r1}$ و ${r2}$ و ${r3}$. قيمة $P(0)$:", f"${-r1 * r2 * r3}$",
                        [f"${r1 * r2 * r3}$", f"${r1 + r2 + r3}$", "$0$", f"${-(r1 + r2 + r3)}$", "$1$"],
                        r"$P(x)=(x-r_{1})(x-r_{2})(x-r_{3})$.", rf"$P(0)=(0-({r1}))(0-({r2}))(0-({r3}))={-r1 * r2 * r3}$.",
                        [r"$P(0)=(0-r_{1})(0-r_{2})(0-r_{3})$", rf"$=-({r1})({r2})({r3})={-r1 * r2 * r3}$"]))
    return out


def m4():
    out = []
    for a, b, c in ((2, -6, 0), (3, 4, 10), (-4, 2, -6)):
        x = F(c - b, a)
        out.append(card(1, rf"حلّ المعادلة ${lin(a, b)}={c}$:", f"$x={tex(x)}$", [f"$x={tex(F(c + b, a))}$", f"$x={tex(-x)}$", f"$x={tex(F(a, c - b))}$", f"$x={c - b}$"],
                        "اعزل $x$ في طرف.", rf"${a}x={c - b}$.", [rf"$x={tex(x)}$"]))
    for a, b in ((3, 6), (-2, 8), (5, -10)):
        root = F(-b, a)
        pos = "+" if a > 0 else "-"
        neg = "-" if a > 0 else "+"
        out.append(card(2, rf"إشارة العبارة ${lin(a, b)}$ على المجال $]{tex(root)};+\infty[$:", "موجبة" if a > 0 else "سالبة",
                        ["سالبة" if a > 0 else "موجبة", "معدومة", "تتغير داخل المجال"],
                        "بعد الجذر، للعبارة إشارة معامل $x$.", rf"تنعدم عند ${tex(root)}$ وتأخذ إشارة ${a}$ بعده.",
                        [rf"الجذر ${tex(root)}$", f"يمين الجذر: ${pos}$، يساره: ${neg}$"]))
    for a, b in ((2, 3), (-1, 4), (5, -2)):
        out.append(card(3, rf"حلول المتراجحة $({minus(a)})({minus(b)})<0$:", f"$]{min(a, b)};{max(a, b)}[$",
                        [f"$]-\\infty;{min(a, b)}[\\cup]{max(a, b)};+\\infty[$", f"$[{min(a, b)};{max(a, b)}]$", f"$]{-max(a, b)};{-min(a, b)}[$"],
                        "جدول الإشارة: الجداء سالب بين الجذرين.", rf"الجذران ${a}$ و ${b}$ والجداء سالب بينهما.", [f"الجذران ${min(a, b)}$ و ${max(a, b)}$", "سالب بين الجذرين"]))
    for a, r in ((1, 3), (-2, 5), (4, 1)):
        out.append(card(4, rf"حلول المعادلة $|{minus(a)}|={r}$:", f"$x={a - r}$ أو $x={a + r}$",
                        [f"$x={a + r}$ فقط", f"$x={-a - r}$ أو $x={-a + r}$", f"$x={r - a}$ أو $x={-r - a}$"],
                        "القيمة المطلقة تعطي حالتين.", rf"${minus(a)}={r}$ أو ${minus(a)}=-{r}$.", [f"$x={a + r}$", f"$x={a - r}$"]))
    for cost, price, fixed in ((40, 65, 1000), (120, 150, 2400), (15, 25, 600)):
        n = F(fixed, price - cost)
        need = n.numerator // n.denominator + 1  # the least whole number above n
        out.append(card(5, rf"ورشة تنفق ${fixed}$ دينار أعباء ثابتة و ${cost}$ دينار للقطعة وتبيعها بـ ${price}$ دينار. أقل عدد من القطع لتحقيق ربح:",
                        f"${need}$", [f"${need - 1}$", f"${fixed // price}$", f"${fixed // cost}$", f"${need + 1}$"],
                        rf"الربح ${price}x-{cost}x-{fixed}>0$.", rf"${price - cost}x>{fixed}$ تعني $x>{tex(n)}$.",
                        [rf"${price - cost}x>{fixed}$", rf"$x>{tex(n)}$", f"أصغر عدد طبيعي ${need}$"]))
    return out


def m5():
    out = []
    for deg in (60, 135, 210):
        r = F(deg, 180)
        out.append(card(1, rf"القيس بالراديان لزاوية قيسها ${deg}^{{\circ}}$:", f"${pi_multiple(r)}$",
                        [f"${pi_multiple(1 / r)}$", rf"$\frac{{{deg}}}{{\pi}}$", rf"${deg}\pi$"],
                        r"$180^{\circ}$ توافق $\pi$ راديان.", rf"$\frac{{{deg}\pi}}{{180}}$ بعد الاختزال.", [rf"$\frac{{{deg}}}{{180}}={tex(r)}$"]))
    for name, val, wrong in ((r"\cos\frac{\pi}{3}", r"\frac{1}{2}", [r"\frac{\sqrt{3}}{2}", r"\frac{\sqrt{2}}{2}", "1"]),
                             (r"\sin\frac{\pi}{4}", r"\frac{\sqrt{2}}{2}", [r"\frac{1}{2}", r"\frac{\sqrt{3}}{2}", r"\sqrt{2}"]),
                             (r"\sin\frac{\pi}{6}", r"\frac{1}{2}", [r"\frac{\sqrt{3}}{2}", r"\frac{\sqrt{2}}{2}", r"\frac{\pi}{6}"])):
        out.append(card(2, f"قيمة ${name}$ هي:", f"${val}$", [f"${w}$" for w in wrong], "تذكر جدول القيم الشهيرة أو الدائرة المثلثية.",
                        f"${name}={val}$.", [f"${name}={val}$"]))
    for c_ in (F(3, 5), F(5, 13), F(8, 17)):
        s2 = 1 - c_ * c_
        s = F(isqrt(s2.numerator), isqrt(s2.denominator))
        out.append(card(3, rf"$x\in\left]0;\frac{{\pi}}{{2}}\right[$ و $\cos x={tex(c_)}$. قيمة $\sin x$:", m(s),
                        [m(1 - c_), m(-s), m(s2)], r"$\cos^{2}x+\sin^{2}x=1$، و $\sin x>0$ على هذا المجال.",
                        rf"$\sin^{{2}}x=1-{tex(c_ * c_)}={tex(s2)}$ إذن $\sin x={tex(s)}$.", [rf"$\sin^{{2}}x={tex(s2)}$", rf"$\sin x={tex(s)}$"]))
    for k, base in ((7, 6), (13, 6), (11, 4)):
        r = F(k, base)
        out.append(card(4, rf"قيمة $\cos\frac{{{k}\pi}}{{{base}}}$:", {6: r"$\frac{\sqrt{3}}{2}$", 4: r"$\frac{\sqrt{2}}{2}$"}[base] if (k % (2 * base) in (1, 2 * base - 1)) else {6: r"$-\frac{\sqrt{3}}{2}$", 4: r"$-\frac{\sqrt{2}}{2}$"}[base],
                        [{6: r"$\frac{\sqrt{3}}{2}$", 4: r"$\frac{\sqrt{2}}{2}$"}[base] if not (k % (2 * base) in (1, 2 * base - 1)) else {6: r"$-\frac{\sqrt{3}}{2}$", 4: r"$-\frac{\sqrt{2}}{2}$"}[base],
                         r"$\frac{1}{2}$", r"$-\frac{1}{2}$"],
                        "اكتب الزاوية على شكل مضاعف لـ $2\\pi$ مضافاً إليه زاوية شهيرة، أو $\\pi$ زائد زاوية.",
                        f"نستعمل الدائرة المثلثية: الزاوية ${tex(r)}\\pi$ تعطي نقطة معروفة.", [rf"$\frac{{{k}\pi}}{{{base}}}$ على الدائرة المثلثية"]))
    for r_, deg in ((6, 60), (10, 90), (4, 45)):
        length = F(r_ * deg, 180)
        out.append(card(5, rf"طول قوس من دائرة نصف قطرها ${r_}\,cm$ وزاويته المركزية ${deg}^{{\circ}}$:", rf"${pi_multiple(length)}\,cm$",
                        [rf"${r_ * deg}\,cm$", rf"${pi_multiple(length * 2)}\,cm$", rf"${tex(F(deg, r_))}\,cm$"],
                        r"طول القوس $L=r\,\alpha$ حيث $\alpha$ بالراديان.",
                        rf"$\alpha={pi_multiple(F(deg, 180))}$ و $L={r_}\times {pi_multiple(F(deg, 180))}$.", [rf"$\alpha={pi_multiple(F(deg, 180))}$", rf"$L={pi_multiple(length)}$"]))
    return out


def m6():
    out = []
    for k, a, b in ((2, 3, -1), (-3, 1, 4), (F(1, 2), 4, 6)):
        out.append(card(1, rf"$\vec{{u}}({a};{b})$. مركبتا الشعاع ${tex(k)}\vec{{u}}$:", f"$({tex(k * a)};{tex(k * b)})$",
                        [f"$({tex(k * a)};{b})$", f"$({tex(k + a)};{tex(k + b)})$", f"$({tex(-k * a)};{tex(-k * b)})$"],
                        "نضرب كل مركبة في العدد.", rf"$({tex(k)}\times {a};{tex(k)}\times ({b}))$.", [f"$({tex(k * a)};{tex(k * b)})$"]))
    for a, b, c, d in ((2, 3, 4, 6), (1, -2, -3, 6), (2, 5, 3, 7)):
        col = a * d - b * c == 0
        out.append(card(2, rf"الشعاعان $\vec{{u}}({a};{b})$ و $\vec{{v}}({c};{d})$:", "مرتبطان خطياً" if col else "غير مرتبطين خطياً",
                        ["غير مرتبطين خطياً" if col else "مرتبطان خطياً", "متعامدان", "متساويان"],
                        r"احسب $xy'-x'y$.", rf"${a}\times {d}-({b})\times ({c})={a * d - b * c}$.", [rf"$xy'-x'y={a * d - b * c}$"]))
    for a, b in ((3, 4), (5, 12), (6, 8)):
        out.append(card(3, rf"طويلة الشعاع $\vec{{u}}({a};{-b})$:", f"${isqrt(a * a + b * b)}$",
                        [f"${a + b}$", f"${a - b}$", f"${a * a + b * b}$"], r"$\|\vec{u}\|=\sqrt{x^{2}+y^{2}}$.",
                        rf"$\sqrt{{{a * a}+{b * b}}}={isqrt(a * a + b * b)}$.", [rf"$\sqrt{{{a * a + b * b}}}={isqrt(a * a + b * b)}$"]))
    for a, b, c, d in ((2, 3, 4, -1), (1, -2, 3, 5), (-1, 4, 2, 2)):
        out.append(card(4, rf"$\vec{{u}}({a};{b})$ و $\vec{{v}}({c};{d})$. مركبتا $2\vec{{u}}-\vec{{v}}$:", f"$({2 * a - c};{2 * b - d})$",
                        [f"$({2 * a + c};{2 * b + d})$", f"$({a - c};{b - d})$", f"$({2 * (a - c)};{2 * (b - d)})$"],
                        "اضرب ثم اطرح مركبة مركبة.", rf"$(2\times {a}-({c});2\times ({b})-({d}))$.", [f"$({2 * a - c};{2 * b - d})$"]))
    for m_ in (F(2, 3), F(3, 2), F(-1, 2)):
        # u(2;m·... ) find y so u(2;y) collinear with v(3;... ) -> choose v(4;y) collinear with (2;1)*?
        y = 6 * m_
        out.append(card(5, rf"قيمة العدد $y$ التي تجعل $\vec{{u}}(3;{tex(3 * m_)})$ و $\vec{{v}}(6;y)$ مرتبطين خطياً:", m(y),
                        [m(3 * m_), m(F(3, 1) / (6 * m_)), m(-y)], r"$xy'-x'y=0$.",
                        rf"$3y-6\times {tex(3 * m_)}=0$ إذن $y={tex(y)}$.", [rf"$3y={tex(18 * m_)}$", rf"$y={tex(y)}$"]))
    return out


def m7():
    out = []
    for x1, y1, x2, y2 in ((1, 2, 3, 8), (-1, 4, 2, -2), (0, 1, 4, 3)):
        s = F(y2 - y1, x2 - x1)
        out.append(card(1, rf"ميل المستقيم المار بالنقطتين $A({x1};{y1})$ و $B({x2};{y2})$:", m(s),
                        [m(F(x2 - x1, y2 - y1)), m(-s), m(F(y2 - y1, x2 + x1)) if x2 + x1 else m(s + 1), m(F(y2 - y1, x1 - x2 + 1)), m(s + 1)],
                        r"$m=\frac{y_{B}-y_{A}}{x_{B}-x_{A}}$.", rf"$\frac{{{y2}-({y1})}}{{{x2}-({x1})}}={tex(s)}$.", [rf"$m={tex(s)}$"]))
    for a, b in ((2, -3), (-1, 5), (3, 1)):
        out.append(card(2, rf"المستقيم ذو المعادلة $y={lin(a, b)}$ يقطع محور التراتيب في النقطة:", f"$(0;{b})$",
                        [f"$({b};0)$", f"$(0;{a})$", f"$({tex(F(-b, a))};0)$", f"$(0;{-b})$"], "نعوّض $x=0$.", rf"$x=0$ يعطي $y={b}$.", [f"$y={b}$"]))
    for a, x0, y0 in ((2, 1, 5), (-3, 2, 1), (4, -1, 0)):
        b = y0 - a * x0
        out.append(card(3, rf"معادلة المستقيم الذي ميله ${a}$ ويشمل $A({x0};{y0})$:", f"$y={lin(a, b)}$",
                        [f"$y={lin(a, y0)}$", f"$y={lin(a, y0 + a * x0)}$", f"$y={lin(x0, y0)}$"],
                        r"$y=mx+p$ ثم عوّض بإحداثيي $A$ لإيجاد $p$.", rf"${y0}={a}\times ({x0})+p$ إذن $p={b}$.", [rf"$p={y0}-({a * x0})={b}$"]))
    for a, b, c in ((2, 1, 5), (-1, 3, -2), (3, -2, 4)):
        out.append(card(4, rf"المستقيم الموازي لـ $y={lin(a, b)}$ والمار بالنقطة $(0;{c})$:", f"$y={lin(a, c)}$",
                        [f"$y={lin(-a, c)}$", f"$y={lin(c, b)}$", f"$y={lin(a, b + c)}$"],
                        "المستقيمان المتوازيان لهما الميل نفسه.", rf"الميل ${a}$ والترتيب عند المبدأ ${c}$.", [f"$m={a}$", f"$p={c}$"]))
    for a1, b1, a2, b2 in ((2, 1, -1, 7), (1, -3, 3, -7), (-2, 5, 1, -1)):
        x = F(b2 - b1, a1 - a2)
        y = a1 * x + b1
        out.append(card(5, rf"نقطة تقاطع المستقيمين $y={lin(a1, b1)}$ و $y={lin(a2, b2)}$:", f"$({tex(x)};{tex(y)})$",
                        [f"$({tex(y)};{tex(x)})$", f"$({tex(-x)};{tex(a1 * -x + b1)})$", f"$({tex(x)};{tex(a2 * x + b1)})$"],
                        "حلّ المعادلة الناتجة عن تساوي العبارتين.", rf"${lin(a1, b1)}={lin(a2, b2)}$ تعطي $x={tex(x)}$.",
                        [rf"$x={tex(x)}$", rf"$y={tex(y)}$"]))
    return out


def m8():
    out = []
    for data in ((4, 9, 2, 7, 3), (12, 15, 11, 18, 14, 20), (5, 5, 8, 1, 6)):
        rng = max(data) - min(data)
        out.append(card(1, "مدى السلسلة " + "، ".join(f"${d}$" for d in data) + " هو:", f"${rng}$",
                        [f"${data[-1] - data[0]}$", f"${max(data)}$", f"${max(data) + min(data)}$", f"${rng + 1}$"],
                        "المدى: أكبر قيمة ناقص أصغر قيمة.", rf"${max(data)}-{min(data)}={rng}$.", [rf"${max(data)}-{min(data)}={rng}$"]))
    for classes, counts in ((((0, 10), (10, 20), (20, 30)), (3, 5, 2)), (((10, 14), (14, 18), (18, 22)), (4, 4, 2)), (((0, 4), (4, 8), (8, 12)), (1, 6, 3))):
        centres = [F(a + b, 2) for a, b in classes]
        mu = sum(c * n for c, n in zip(centres, counts)) / sum(counts)
        out.append(card(2, "فئات: " + "، ".join(rf"$[{a};{b}[$ تكرارها ${n}$" for (a, b), n in zip(classes, counts)) + ". الوسط الحسابي:",
                        f"${dec(mu)}$", [f"${dec(sum(F(a) * n for (a, _), n in zip(classes, counts)) / sum(counts))}$", f"${dec(sum(centres) / len(centres))}$",
                                         f"${dec(sum(F(b) * n for (_, b), n in zip(classes, counts)) / sum(counts))}$"],
                        "نأخذ مركز كل فئة.", f"مراكز الفئات " + "، ".join(f"${dec(c)}$" for c in centres) + ".",
                        [rf"$\frac{{{dec(sum(c * n for c, n in zip(centres, counts)))}}}{{{sum(counts)}}}={dec(mu)}$"]))
    for data in ((2, 4, 6, 8), (1, 3, 5, 7, 9), (10, 12, 14, 16, 18, 20)):
        cum = [sum(data[:i + 1]) for i in range(len(data))]
        out.append(card(3, "التكرارات " + "، ".join(f"${d}$" for d in data) + ". التكرار المجمّع الصاعد للقيمة الثالثة:", f"${cum[2]}$",
                        [f"${data[2]}$", f"${sum(data)}$", f"${sum(data) - cum[1]}$"], "نجمع التكرارات حتى القيمة الثالثة.",
                        rf"${data[0]}+{data[1]}+{data[2]}={cum[2]}$.", [rf"${cum[2]}$"]))
    for values, weights in (((10, 12, 15), (2, 3, 5)), ((8, 9, 13), (1, 2, 1)), ((14, 11, 17), (3, 4, 1))):
        mu = F(sum(v * w for v, w in zip(values, weights)), sum(weights))
        out.append(card(4, "معاملات المواد: " + "، ".join(rf"علامة ${v}$ بمعامل ${w}$" for v, w in zip(values, weights)) + ". المعدل:",
                        f"${dec(mu)}$", [f"${dec(F(sum(values), len(values)))}$", f"${dec(F(sum(v * w for v, w in zip(values, weights)), len(values)))}$", f"${dec(mu + 1)}$"],
                        "اضرب كل علامة في معاملها ثم اقسم على مجموع المعاملات.", rf"$\frac{{{sum(v * w for v, w in zip(values, weights))}}}{{{sum(weights)}}}={dec(mu)}$.",
                        [rf"مجموع المعاملات ${sum(weights)}$"]))
    for n, mu, new in ((19, 11, 15), (24, 12, 17), (29, 10, 19)):
        nm = F(n * mu + new, n + 1)
        out.append(card(5, rf"معدل ${n}$ تلميذاً ${mu}$. التحق تلميذ علامته ${new}$. المعدل الجديد:", f"${dec(nm)}$",
                        [f"${dec(F(mu + new, 2))}$", f"${dec(F(n * mu + new, n))}$", f"${mu}$"],
                        "المجموع الجديد على العدد الجديد.", rf"$\frac{{{n}\times {mu}+{new}}}{{{n + 1}}}={dec(nm)}$.",
                        [rf"${n * mu}+{new}={n * mu + new}$", rf"$\frac{{{n * mu + new}}}{{{n + 1}}}={dec(nm)}$"]))
    return out


MODULES = {"M1": m1, "M2": m2, "M3": m3, "M4": m4, "M5": m5, "M6": m6, "M7": m7, "M8": m8}
