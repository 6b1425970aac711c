"""4AM focus decks: three cards at each of the five stages of a module, from a bare rule (stage 1)
to a short problem (stage 5); every value computed exactly, every distractor a pupil's mistake."""
from fractions import Fraction as F
from math import gcd, isqrt

from focus_lib import card, m, tex, dec


def lcm(a, b):
    return a * b // gcd(a, b)


def m1():
    out = []
    for a, b in ((84, 36), (90, 126), (48, 180)):
        g = gcd(a, b)
        out.append(card(1, rf"القاسم المشترك الأكبر للعددين ${a}$ و ${b}$ هو:", f"${g}$",
                        [f"${lcm(a, b)}$", f"${g // 2 if g % 2 == 0 else g * 2}$", f"${a - b if a > b else b - a}$"],
                        "استعمل خوارزمية إقليدس: اقسم الأكبر على الأصغر ثم الأصغر على الباقي.",
                        rf"$PGCD({a};{b})={g}$: آخر باقٍ غير معدوم في خوارزمية إقليدس.",
                        euclid_steps(max(a, b), min(a, b))))
    for a, b in ((84, 36), (90, 126), (48, 180)):
        g = gcd(a, b)
        half = 2 if g % 2 == 0 and g != 2 else 3
        out.append(card(2, rf"الكسر غير القابل للاختزال المساوي لـ $\frac{{{a}}}{{{b}}}$ هو:",
                        rf"$\frac{{{a // g}}}{{{b // g}}}$",
                        [rf"$\frac{{{b // g}}}{{{a // g}}}$", rf"$\frac{{{a - g}}}{{{b - g}}}$", rf"$\frac{{{a // g + 1}}}{{{b // g + 1}}}$"],
                        "اقسم البسط والمقام على قاسمهما المشترك الأكبر.",
                        rf"$PGCD({a};{b})={g}$ إذن $\frac{{{a}}}{{{b}}}=\frac{{{a // g}}}{{{b // g}}}$.",
                        [rf"$PGCD({a};{b})={g}$", rf"$\frac{{{a}\div {g}}}{{{b}\div {g}}}=\frac{{{a // g}}}{{{b // g}}}$"]))
    for a, b, c, d in ((2, 3, 1, 4), (5, 6, 3, 8), (3, 10, 4, 15)):
        s = F(a, b) + F(c, d)
        out.append(card(3, rf"احسب $\frac{{{a}}}{{{b}}}+\frac{{{c}}}{{{d}}}$:", m(s),
                        [m(F(a + c, b + d)), m(F(a * c, b * d)), m(F(a * d + c, b * d))],
                        "وحّد المقامات أولاً ثم اجمع البسطين.",
                        rf"$\frac{{{a}}}{{{b}}}+\frac{{{c}}}{{{d}}}={tex(s)}$: لا نجمع المقامات.",
                        [rf"المقام المشترك ${lcm(b, d)}$", rf"$\frac{{{a * lcm(b, d) // b}}}{{{lcm(b, d)}}}+\frac{{{c * lcm(b, d) // d}}}{{{lcm(b, d)}}}={tex(s)}$"]))
    for a, b, c, d, e, f in ((1, 2, 3, 4, 2, 9), (2, 3, 5, 6, 3, 10), (3, 4, 1, 2, 4, 5)):
        right = F(a, b) + F(c, d) * F(e, f)
        out.append(card(4, rf"احسب $\frac{{{a}}}{{{b}}}+\frac{{{c}}}{{{d}}}\times\frac{{{e}}}{{{f}}}$ واكتب الناتج على شكل كسر غير قابل للاختزال:",
                        m(right), [m((F(a, b) + F(c, d)) * F(e, f)), m(F(a, b) + F(c, d) + F(e, f)), m(F(a + c * e, b + d * f))],
                        "الضرب قبل الجمع.",
                        rf"نحسب الجداء أولاً: $\frac{{{c}}}{{{d}}}\times\frac{{{e}}}{{{f}}}={tex(F(c, d) * F(e, f))}$، ثم نجمع.",
                        [rf"$\frac{{{c}}}{{{d}}}\times\frac{{{e}}}{{{f}}}={tex(F(c, d) * F(e, f))}$",
                         rf"$\frac{{{a}}}{{{b}}}+{tex(F(c, d) * F(e, f))}={tex(right)}$"]))
    for a, b, c, d in ((1, 3, 1, 4), (2, 5, 1, 3), (1, 4, 2, 3)):
        right = F(c, d) * (1 - F(a, b))
        out.append(card(5, rf"زرع فلاح $\frac{{{a}}}{{{b}}}$ أرضه قمحاً، ثم زرع $\frac{{{c}}}{{{d}}}$ الباقي شعيراً. ما الكسر الذي يمثل الشعير من كل الأرض؟",
                        m(right), [m(F(c, d)), m(1 - F(a, b) - F(c, d)), m(F(a, b) * F(c, d))],
                        "الشعير جزء من الباقي، لا من كل الأرض.",
                        rf"الباقي ${tex(1 - F(a, b))}$ من الأرض، والشعير $\frac{{{c}}}{{{d}}}\times {tex(1 - F(a, b))}={tex(right)}$.",
                        [rf"$1-\frac{{{a}}}{{{b}}}={tex(1 - F(a, b))}$", rf"$\frac{{{c}}}{{{d}}}\times {tex(1 - F(a, b))}={tex(right)}$"]))
    return out


def euclid_steps(a, b):
    steps = []
    while b:
        steps.append(rf"${a}={b}\times {a // b}+{a % b}$")
        a, b = b, a % b
    steps.append(rf"آخر باقٍ غير معدوم: ${a}$")
    return steps


def m2():
    out = []
    for am, ab, ac in ((3, 5, 10), (4, 6, 9), (2, 8, 12)):
        an = F(am * ac, ab)
        out.append(card(1, rf"في المثلث $ABC$: $M\in[AB]$ و $N\in[AC]$ و $(MN)\parallel(BC)$ مع $AM={am}$ و $AB={ab}$ و $AC={ac}$. الطول $AN$ يساوي:",
                        f"${dec(an)}$", [f"${dec(F(ab * ac, am))}$", f"${dec(F(am * ab, ac))}$", f"${dec(ac - ab + am)}$"],
                        r"$\frac{AN}{AC}=\frac{AM}{AB}$.", rf"$AN=\frac{{{am}\times {ac}}}{{{ab}}}={dec(an)}$.",
                        [rf"$\frac{{AN}}{{{ac}}}=\frac{{{am}}}{{{ab}}}$", rf"$AN={dec(an)}$"]))
    for am, ab, bc in ((2, 5, 15), (3, 4, 10), (6, 9, 12)):
        mn = F(am * bc, ab)
        out.append(card(2, rf"$(MN)\parallel(BC)$ في المثلث $ABC$ مع $AM={am}$ و $AB={ab}$ و $BC={bc}$. الطول $MN$ يساوي:",
                        f"${dec(mn)}$", [f"${dec(F(ab * bc, am))}$", f"${dec(F(am * bc, ab - am))}$", f"${dec(bc - ab + am)}$"],
                        r"$\frac{MN}{BC}=\frac{AM}{AB}$: الضلع على الضلع الموافق.", rf"$MN=\frac{{{am}\times {bc}}}{{{ab}}}={dec(mn)}$.",
                        [rf"$\frac{{MN}}{{{bc}}}=\frac{{{am}}}{{{ab}}}$", rf"$MN={dec(mn)}$"]))
    for am, ab, an, ac in ((2, 5, 3, 7), (4, 10, 6, 15), (3, 9, 4, 12)):
        par = F(am, ab) == F(an, ac)
        yes, no = "$(MN)\\parallel(BC)$", "$(MN)$ لا يوازي $(BC)$"
        out.append(card(3, rf"$M\in[AB]$ و $N\in[AC]$ مع $AM={am}$ و $AB={ab}$ و $AN={an}$ و $AC={ac}$. نستنتج أن:",
                        yes if par else no, [no if par else yes, "المثلث $ABC$ قائم في $A$", "لا يمكن الاستنتاج دون قياس الزوايا"],
                        "قارن النسبتين $\\frac{AM}{AB}$ و $\\frac{AN}{AC}$.",
                        ("النسبتان متساويتان والنقط في الترتيب نفسه: حسب عكس مبرهنة طالس المستقيمان متوازيان."
                         if par else "النسبتان مختلفتان، ولو توازى المستقيمان لتساوتا حسب مبرهنة طالس."),
                        [rf"$\frac{{AM}}{{AB}}={tex(F(am, ab))}$", rf"$\frac{{AN}}{{AC}}={tex(F(an, ac))}$"]))
    for am, ab, ac in ((2, 6, 9), (3, 4, 8), (5, 10, 7)):
        an = F(am * ac, ab)
        out.append(card(4, rf"النقطة $A$ بين $M$ و $B$ وبين $N$ و $C$، و $(MN)\parallel(BC)$ مع $AM={am}$ و $AB={ab}$ و $AC={ac}$. الطول $AN$ يساوي:",
                        f"${dec(an)}$", [f"${dec(F(ab * ac, am))}$", f"${dec(F(am * ac, ab + am))}$", f"${dec(ac + am - ab)}$"],
                        "في وضعية الفراشة تبقى النسب نفسها.", rf"$\frac{{AN}}{{AC}}=\frac{{AM}}{{AB}}$ إذن $AN={dec(an)}$.",
                        [rf"$\frac{{AN}}{{{ac}}}=\frac{{{am}}}{{{ab}}}$", rf"$AN={dec(an)}$"]))
    for stick, shadow, tree_shadow in ((F(3, 2), 2, 8), (1, F(5, 4), 10), (2, 3, 12)):
        h = F(stick) * F(tree_shadow) / F(shadow)
        out.append(card(5, rf"عصا شاقولية طولها ${dec(stick)}\,m$ ظلها ${dec(shadow)}\,m$، وظل شجرة في اللحظة نفسها ${dec(tree_shadow)}\,m$. ارتفاع الشجرة:",
                        rf"${dec(h)}\,m$", [rf"${dec(F(shadow) * tree_shadow / F(stick))}\,m$", rf"${dec(tree_shadow - F(shadow) + F(stick))}\,m$",
                                           rf"${dec(F(stick) * F(shadow) / tree_shadow)}\,m$"],
                        "أشعة الشمس متوازية: المثلثان في وضعية طالس.",
                        rf"$\frac{{h}}{{{dec(stick)}}}=\frac{{{dec(tree_shadow)}}}{{{dec(shadow)}}}$ إذن $h={dec(h)}\,m$.",
                        [rf"$\frac{{h}}{{{dec(stick)}}}=\frac{{{dec(tree_shadow)}}}{{{dec(shadow)}}}$", rf"$h={dec(h)}\,m$"]))
    return out


def root(k, n):
    """k√n in TeX."""
    if n == 1:
        return str(k)
    return (f"{k}" if k != 1 else "") + rf"\sqrt{{{n}}}"


def simplify(n):
    k = 1
    for d in range(isqrt(n), 1, -1):
        if n % (d * d) == 0:
            k = d
            break
    return k, n // (k * k)


def m3():
    out = []
    for a in (49, 121, 225):
        r = isqrt(a)
        out.append(card(1, rf"قيمة $\sqrt{{{a}}}$ هي:", f"${r}$", [f"${a // 2 if a % 2 == 0 else (a + 1) // 2}$", f"${r * r * 2}$", f"$-{r}$"],
                        "ابحث عن العدد الموجب الذي مربعه هو العدد تحت الجذر.",
                        rf"${r}^{{2}}={a}$ و ${r}>0$ إذن $\sqrt{{{a}}}={r}$.", [rf"${r}\times {r}={a}$"]))
    for n in (50, 72, 45):
        k, rest = simplify(n)
        out.append(card(2, rf"اكتب $\sqrt{{{n}}}$ على الشكل $a\sqrt{{b}}$ حيث $b$ أصغر ما يمكن:", f"${root(k, rest)}$",
                        [f"${root(k * k, rest)}$", f"${root(rest, k)}$", f"${root(rest, k * k)}$"],
                        "فكّك العدد إلى جداء مربع تام في عدد آخر.",
                        rf"$\sqrt{{{n}}}=\sqrt{{{k * k}\times {rest}}}={root(k, rest)}$.",
                        [rf"${n}={k * k}\times {rest}$", rf"$\sqrt{{{n}}}=\sqrt{{{k * k}}}\times\sqrt{{{rest}}}={root(k, rest)}$"]))
    for a, b, base in ((8, 18, 2), (12, 27, 3), (20, 45, 5)):
        ka, kb = isqrt(a // base), isqrt(b // base)
        s = ka + kb
        out.append(card(3, rf"احسب $\sqrt{{{a}}}+\sqrt{{{b}}}$:", f"${root(s, base)}$",
                        [rf"$\sqrt{{{a + b}}}$", f"${root(s, 2 * base)}$", f"${root(ka * kb, base)}$"],
                        "بسّط كل جذر أولاً ثم اجمع الجذور المتشابهة.",
                        rf"$\sqrt{{{a}}}={root(ka, base)}$ و $\sqrt{{{b}}}={root(kb, base)}$.",
                        [rf"$\sqrt{{{a}}}+\sqrt{{{b}}}={root(ka, base)}+{root(kb, base)}={root(s, base)}$"]))
    for a, b in ((6, 3), (10, 5), (4, 2)):
        k = F(a, b)
        out.append(card(4, rf"اكتب $\frac{{{a}}}{{\sqrt{{{b}}}}}$ بمقام ناطق:", f"${root(int(k), b)}$",
                        [rf"$\frac{{{a}}}{{{b}}}$", rf"$\frac{{\sqrt{{{b}}}}}{{{a}}}$", f"${root(a, b)}$"],
                        rf"اضرب البسط والمقام في $\sqrt{{{b}}}$.",
                        rf"$\frac{{{a}}}{{\sqrt{{{b}}}}}=\frac{{{a}\sqrt{{{b}}}}}{{{b}}}={root(int(k), b)}$.",
                        [rf"$\frac{{{a}\times\sqrt{{{b}}}}}{{\sqrt{{{b}}}\times\sqrt{{{b}}}}}=\frac{{{a}\sqrt{{{b}}}}}{{{b}}}$", rf"$={root(int(k), b)}$"]))
    for a, b in ((3, 2), (1, 5), (2, 3)):
        const, mid = a * a + b, 2 * a
        out.append(card(5, rf"انشر وبسّط $(\,{a}+\sqrt{{{b}}}\,)^{{2}}$:", f"${const}+{root(mid, b)}$",
                        [f"${const}$", f"${a * a + b * b}+{root(mid, b)}$", f"${const}+{root(a, b)}$"],
                        r"$(a+b)^{2}=a^{2}+2ab+b^{2}$ و $\left(\sqrt{b}\right)^{2}=b$.",
                        rf"$({a}+\sqrt{{{b}}})^{{2}}={a * a}+{root(mid, b)}+{b}={const}+{root(mid, b)}$.",
                        [rf"${a}^{{2}}={a * a}$", rf"$2\times {a}\times\sqrt{{{b}}}={root(mid, b)}$", rf"$\left(\sqrt{{{b}}}\right)^{{2}}={b}$"]))
    return out


def lin(a, b, var="x"):
    """a·x + b in TeX, without a coefficient 1 or a term 0."""
    head = {1: var, -1: f"-{var}"}.get(a, f"{a}{var}")
    if b == 0:
        return head
    return f"{head}{'+' if b > 0 else '-'}{abs(b)}"


def m4():
    out = []
    for x, y, a1, b1, a2, b2 in ((2, 1, 1, 1, 1, -1), (3, -1, 2, 1, 1, -2), (1, 4, 3, -1, 1, 1)):
        c1, c2 = a1 * x + b1 * y, a2 * x + b2 * y
        system = rf"$\begin{{cases}}{lin2(a1, b1)}={c1}\\{lin2(a2, b2)}={c2}\end{{cases}}$"
        out.append(card(1, f"أي ثنائية حلّ للجملة {system}؟", f"$({x};{y})$",
                        [f"$({y};{x})$", f"$({x};{-y})$", f"$({c1};{c2})$"],
                        "عوّض $x$ و $y$ في المعادلتين معاً.",
                        f"الثنائية $({x};{y})$ تحقق المعادلتين معاً.",
                        [rf"${a1}\times {x}+{b1}\times ({y})={c1}$".replace("1\\times ", "") , rf"${a2}\times {x}+{b2}\times ({y})={c2}$"]))
    for x, y in ((3, 2), (5, 1), (4, 3)):
        s_, d = x + y, x - y
        out.append(card(2, rf"حلّ الجملة $\begin{{cases}}x+y={s_}\\x-y={d}\end{{cases}}$:", f"$({x};{y})$",
                        [f"$({y};{x})$", f"$({s_};{d})$", f"$({x};{-y})$"],
                        "اجمع المعادلتين طرفاً إلى طرف لتتخلص من $y$.",
                        rf"بالجمع $2x={s_ + d}$ إذن $x={x}$ ثم $y={s_}-{x}={y}$.",
                        [rf"$2x={s_ + d}$", f"$x={x}$", f"$y={y}$"]))
    for x, y, a, b in ((2, 3, 3, 2), (4, 1, 2, 5), (1, 5, 4, 1)):
        c1, c2 = a * x + y, x + b * y
        out.append(card(3, rf"حلّ الجملة $\begin{{cases}}{a}x+y={c1}\\x+{b}y={c2}\end{{cases}}$:", f"$({x};{y})$",
                        [f"$({y};{x})$", f"$({x};{c1 - a * x + 1})$", f"$({x + 1};{c1 - a * (x + 1)})$"],
                        rf"من الأولى $y={c1}-{a}x$، عوّض في الثانية.",
                        rf"$x+{b}({c1}-{a}x)={c2}$ تعطي $x={x}$ ثم $y={y}$.",
                        [rf"$y={c1}-{a}x$", rf"$x+{b * c1}-{a * b}x={c2}$", f"$x={x}$ و $y={y}$"]))
    for p1, p2, n1, n2 in ((30, 20, 3, 4), (50, 40, 5, 3), (25, 15, 4, 6)):
        t1, t2 = n1 * p1 + n2 * p2, n2 * p1 + n1 * p2
        out.append(card(4, rf"ثمن ${n1}$ كراريس و ${n2}$ أقلام ${t1}$ دينار، وثمن ${n2}$ كراريس و ${n1}$ أقلام ${t2}$ دينار. نسمي $x$ ثمن الكراس و $y$ ثمن القلم. الجملة المناسبة:",
                        rf"$\begin{{cases}}{n1}x+{n2}y={t1}\\{n2}x+{n1}y={t2}\end{{cases}}$",
                        [rf"$\begin{{cases}}{n1}x+{n2}y={t2}\\{n2}x+{n1}y={t1}\end{{cases}}$",
                         rf"$\begin{{cases}}{n2}x+{n1}y={t1}\\{n1}x+{n2}y={t2}\end{{cases}}$",
                         rf"$\begin{{cases}}x+y={t1}\\x+y={t2}\end{{cases}}$"],
                        "كل معادلة تترجم جملة من النص: العدد في الثمن.",
                        "كل معادلة تجمع ثمن الكراريس وثمن الأقلام لشراء واحد.",
                        [rf"الشراء الأول: ${n1}x+{n2}y={t1}$", rf"الشراء الثاني: ${n2}x+{n1}y={t2}$"]))
    for adults, kids, pa, pk in ((3, 5, 200, 80), (4, 2, 150, 60), (2, 6, 300, 100)):
        n, total = adults + kids, adults * pa + kids * pk
        out.append(card(5, rf"دخل ${n}$ أشخاص متحفاً ودفعوا ${total}$ دينار. تذكرة الكبير ${pa}$ دينار وتذكرة الصغير ${pk}$ دينار. كم عدد الكبار؟",
                        f"${adults}$", [f"${kids}$", f"${total // pa}$", f"${total // (pa + pk)}$", f"${adults + 1}$", f"${adults - 1}$"],
                        rf"$x+y={n}$ و ${pa}x+{pk}y={total}$.",
                        rf"$x={adults}$ كبار و $y={kids}$ صغار: ${pa}\times {adults}+{pk}\times {kids}={total}$.",
                        [rf"$y={n}-x$", rf"${pa}x+{pk}({n}-x)={total}$", rf"${pa - pk}x={total - pk * n}$", f"$x={adults}$"]))
    return out


def lin2(a, b):
    """a·x + b·y in TeX."""
    return lin(a, 0) + ("+" if b > 0 else "-") + ("y" if abs(b) == 1 else f"{abs(b)}y")


def m5():
    out = []
    for k, a in ((3, 4), (-2, 5), (5, -3)):
        out.append(card(1, rf"انشر $ {k}(x{'+' if a > 0 else '-'}{abs(a)})$:", f"${lin(k, k * a)}$",
                        [f"${lin(k, a)}$", f"${lin(k, -k * a)}$", f"${lin(1, k * a)}$"],
                        "اضرب العدد في كل حد داخل القوسين.",
                        rf"$ {k}\times x$ و ${k}\times ({a})={k * a}$.",
                        [rf"${k}(x{'+' if a > 0 else '-'}{abs(a)})={lin(k, k * a)}$"]))
    for a in (3, 5, 7):
        out.append(card(2, rf"انشر $(x+{a})^{{2}}$:", f"$x^{{2}}+{2 * a}x+{a * a}$",
                        [f"$x^{{2}}+{a * a}$", f"$x^{{2}}+{a}x+{a * a}$", f"$x^{{2}}+{2 * a}x+{2 * a}$"],
                        r"$(a+b)^{2}=a^{2}+2ab+b^{2}$.",
                        rf"$(x+{a})^{{2}}=x^{{2}}+2\times {a}\times x+{a}^{{2}}$.",
                        [rf"$2\times x\times {a}={2 * a}x$", rf"${a}^{{2}}={a * a}$"]))
    for a in (4, 6, 9):
        out.append(card(3, rf"حلّل $x^{{2}}-{a * a}$ إلى جداء عاملين:", f"$(x-{a})(x+{a})$",
                        [f"$(x-{a})^{{2}}$", f"$(x-{a * a})(x+{a * a})$", f"$(x+{a})^{{2}}$"],
                        r"$a^{2}-b^{2}=(a-b)(a+b)$.", rf"${a * a}={a}^{{2}}$ إذن $x^{{2}}-{a}^{{2}}=(x-{a})(x+{a})$.",
                        [rf"$x^{{2}}-{a * a}=x^{{2}}-{a}^{{2}}$", f"$=(x-{a})(x+{a})$"]))
    for a, b, c in ((2, 1, 3), (3, 2, 5), (1, 4, 2)):
        out.append(card(4, rf"حلّل $(x+{a})(x+{b})+(x+{a})(x+{c})$:", f"$(x+{a})(2x+{b + c})$",
                        [f"$(x+{a})^{{2}}(x+{b + c})$", f"$(x+{a})(x+{b + c})$", f"$2(x+{a})(x+{b * c})$"],
                        rf"العامل المشترك هو $(x+{a})$.",
                        rf"$(x+{a})[(x+{b})+(x+{c})]=(x+{a})(2x+{b + c})$.",
                        [rf"عامل مشترك $(x+{a})$", rf"$(x+{b})+(x+{c})=2x+{b + c}$"]))
    for a, b in ((2, 3), (3, 1), (4, 5)):
        # (ax+b)^2 - (ax-b)^2 = 4abx
        out.append(card(5, rf"بسّط $({a}x+{b})^{{2}}-({a}x-{b})^{{2}}$:", f"${4 * a * b}x$",
                        [f"${2 * b * b}$", "$0$", f"${2 * a * a}x^{{2}}+{2 * b * b}$"],
                        r"انشر كل مربع، أو استعمل $A^{2}-B^{2}=(A-B)(A+B)$.",
                        rf"$(A-B)(A+B)=({2 * b})({2 * a}x)={4 * a * b}x$.",
                        [rf"$A-B={2 * b}$", rf"$A+B={2 * a}x$", rf"الجداء ${4 * a * b}x$"]))
    return out


def m6():
    out = []
    for a, b, c in ((3, 5, 20), (4, -7, 9), (5, 2, -13)):
        x = F(c - b, a)
        out.append(card(1, rf"حلّ المعادلة ${lin(a, b)}={c}$:", f"$x={tex(x)}$",
                        [f"$x={tex(F(c + b, a))}$", f"$x={tex(F(c - b) * a)}$", f"$x={tex(F(a, c - b))}$"],
                        "انقل العدد الثابت ثم اقسم على معامل $x$.",
                        rf"${a}x={c - b}$ إذن $x={tex(x)}$.", [rf"${a}x={c}-({b})$", rf"$x={tex(x)}$"]))
    for a, b, c in ((2, 3, 11), (3, -4, 5), (5, 1, 16)):
        x = F(c - b, a)
        out.append(card(2, rf"حلول المتراجحة ${lin(a, b)}<{c}$ هي:", f"$x<{tex(x)}$",
                        [f"$x>{tex(x)}$", f"$x<{tex(F(c + b, a))}$", f"$x\\leq {tex(x)}$"],
                        "معامل $x$ موجب: اتجاه المتراجحة لا يتغير.",
                        rf"${a}x<{c - b}$ إذن $x<{tex(x)}$.", [rf"${a}x<{c - b}$", rf"$x<{tex(x)}$"]))
    for a, b, c in ((3, 2, 5), (1, 4, -8), (2, 3, -1)):
        r1, r2 = F(a), F(-c, b)
        out.append(card(3, rf"حلول المعادلة $(x-{a})({lin(b, c)})=0$ هي:", f"$x={tex(r1)}$ أو $x={tex(r2)}$",
                        [f"$x={tex(-r1)}$ أو $x={tex(-r2)}$", f"$x={tex(r1)}$ فقط", f"$x={tex(r1)}$ أو $x={tex(F(c, b))}$"],
                        "جداء معدوم: أحد العاملين معدوم.",
                        rf"$x-{a}=0$ أو ${lin(b, c)}=0$.", [f"$x={tex(r1)}$", f"$x={tex(r2)}$"]))
    for a, b, c in ((-2, 3, 11), (-3, 1, -8), (-5, 4, 19)):
        x = F(c - b, a)
        out.append(card(4, rf"حلول المتراجحة ${lin(a, b)}\geq {c}$ هي:", f"$x\\leq {tex(x)}$",
                        [f"$x\\geq {tex(x)}$", f"$x\\leq {tex(-x)}$", f"$x\\geq {tex(-x)}$"],
                        "القسمة على عدد سالب تعكس اتجاه المتراجحة.",
                        rf"${a}x\geq {c - b}$، نقسم على ${a}$ ونعكس الاتجاه: $x\leq {tex(x)}$.",
                        [rf"${a}x\geq {c - b}$", rf"$x\leq {tex(x)}$"]))
    for fee, per, budget in ((300, 50, 1200), (500, 80, 2100), (200, 35, 1000)):
        n = (budget - fee) // per
        out.append(card(5, rf"اشتراك نادٍ ${fee}$ دينار ثم ${per}$ دينار لكل حصة. ما أكبر عدد من الحصص بميزانية ${budget}$ دينار؟",
                        f"${n}$", [f"${budget // per}$", f"${n + 1}$", f"${(budget + fee) // per}$"],
                        rf"حلّ المتراجحة ${fee}+{per}x\leq {budget}$.",
                        rf"$x\leq {tex(F(budget - fee, per))}$ وأكبر عدد طبيعي هو ${n}$.",
                        [rf"${per}x\leq {budget - fee}$", rf"$x\leq {tex(F(budget - fee, per))}$", f"$x={n}$"]))
    return out


def m7():
    out = []
    for a, x in ((3, 4), (-2, 5), (5, -3)):
        out.append(card(1, rf"$f$ دالة خطية حيث $f(x)={a}x$. صورة العدد ${x}$ هي:", f"${a * x}$",
                        [f"${a + x}$", f"${tex(F(x, a))}$", f"${-a * x}$"],
                        "الصورة: نعوّض $x$ بالعدد.", rf"$f({x})={a}\times ({x})={a * x}$.", [rf"$f({x})={a * x}$"]))
    for x, y in ((2, 6), (4, -10), (5, 3)):
        a = F(y, x)
        reduced = "" if gcd(y, x) == 1 and x > 0 else f"={tex(a)}"
        out.append(card(2, rf"$f$ دالة خطية حيث $f({x})={y}$. معاملها هو:", m(a), [m(F(x, y)), m(y - x), m(y * x)],
                        r"معامل الدالة الخطية $a=\frac{f(x)}{x}$.", rf"$a=\frac{{{y}}}{{{x}}}{reduced}$.", [rf"$a=\frac{{{y}}}{{{x}}}{reduced}$"]))
    for x1, y1, x2, y2 in ((1, 5, 3, 9), (2, 1, 5, 10), (-1, 4, 2, -2)):
        a = F(y2 - y1, x2 - x1)
        b = y1 - a * x1
        out.append(card(3, rf"$g$ دالة تآلفية حيث $g({x1})={y1}$ و $g({x2})={y2}$. عبارتها:", f"$g(x)={lin(int(a), int(b))}$",
                        [f"$g(x)={lin(int(a), int(y1 + a * x1))}$", f"$g(x)={lin(int(a), int(y1))}$",
                         f"$g(x)={lin(int(-a), int(b))}$", f"$g(x)={lin(int(a), int(b) + 1)}$"],
                        r"$a=\frac{g(x_{2})-g(x_{1})}{x_{2}-x_{1}}$ ثم $b=g(x_{1})-a\,x_{1}$.",
                        rf"$a=\frac{{{y2}-({y1})}}{{{x2}-({x1})}}={tex(a)}$ و $b={tex(b)}$.",
                        [rf"$a={tex(a)}$", rf"$b={y1}-{tex(a)}\times ({x1})={tex(b)}$"]))
    for a, b, y in ((2, 3, 11), (-3, 1, 7), (4, -5, 3)):
        x = F(y - b, a)
        out.append(card(4, rf"$h(x)={lin(a, b)}$. العدد الذي صورته ${y}$ بالدالة $h$ هو:", m(x),
                        [m(a * y + b), m(F(y + b, a)), m(F(y, a))],
                        "السابقة: نحلّ المعادلة $h(x)$ تساوي الصورة المعطاة.",
                        rf"${lin(a, b)}={y}$ إذن $x={tex(x)}$.", [rf"${a}x={y - b}$", rf"$x={tex(x)}$"]))
    for fixed, per, other in ((400, 20, 30), (1000, 15, 25), (600, 10, 22)):
        n = F(fixed, other - per)
        out.append(card(5, rf"عرض أ: ${fixed}$ دينار اشتراكاً ثم ${per}$ دينار للحصة. عرض ب: ${other}$ دينار للحصة دون اشتراك. ابتداءً من كم حصة يصبح العرض أ أرخص؟",
                        f"${int(n) + 1}$", [f"${int(n)}$", f"${fixed // per}$", f"${fixed // other}$", f"${int(n) + 2}$"],
                        rf"قارن ${fixed}+{per}x$ و ${other}x$.",
                        rf"${fixed}+{per}x<{other}x$ تعني $x>{tex(n)}$، فالعرض أ أرخص ابتداءً من ${int(n) + 1}$ حصة.",
                        [rf"${other - per}x>{fixed}$", rf"$x>{tex(n)}$"]))
    return out


def mean(values, weights):
    return F(sum(v * w for v, w in zip(values, weights)), sum(weights))


def m8():
    out = []
    for data in ((12, 15, 9, 14), (7, 11, 13, 9, 10), (16, 8, 12, 20)):
        mu = F(sum(data), len(data))
        out.append(card(1, "الوسط الحسابي للقيم " + "، ".join(f"${d}$" for d in data) + " هو:", f"${dec(mu)}$",
                        [f"${sum(data)}$", f"${dec(F(max(data) + min(data), 2))}$", f"${dec(F(sum(data), len(data) + 1))}$", f"${dec(mu + 1)}$"],
                        "اجمع القيم ثم اقسم على عددها.", rf"$\frac{{{sum(data)}}}{{{len(data)}}}={dec(mu)}$.",
                        [rf"المجموع ${sum(data)}$", rf"$\frac{{{sum(data)}}}{{{len(data)}}}={dec(mu)}$"]))
    for data in ((3, 8, 5, 12, 7), (14, 9, 11, 20, 6, 10), (2, 9, 4, 7, 15, 1, 8)):
        srt = sorted(data)
        n = len(srt)
        med = F(srt[n // 2]) if n % 2 else F(srt[n // 2 - 1] + srt[n // 2], 2)
        middle = data[n // 2] if n % 2 else F(data[n // 2 - 1] + data[n // 2], 2)
        out.append(card(2, "وسيط السلسلة " + "، ".join(f"${d}$" for d in data) + " هو:", f"${dec(med)}$",
                        [f"${dec(middle)}$", f"${dec(F(sum(data), n))}$", f"${dec(srt[-1] - srt[0])}$", f"${dec(med + 1)}$"],
                        "رتّب القيم أولاً ثم خذ القيمة التي في الوسط.",
                        "بعد الترتيب: " + "، ".join(f"${d}$" for d in srt) + f"، والوسيط ${dec(med)}$.",
                        ["الترتيب تصاعدياً", f"الوسيط ${dec(med)}$"]))
    for values, weights in (((8, 10, 12), (2, 5, 3)), ((5, 10, 15), (4, 4, 2)), ((10, 12, 14, 16), (1, 3, 4, 2))):
        mu = mean(values, weights)
        out.append(card(3, "علامات قسم: " + "، ".join(rf"${v}$ (تكرارها ${w}$)" for v, w in zip(values, weights)) + ". الوسط الحسابي:",
                        f"${dec(mu)}$", [f"${dec(F(sum(values), len(values)))}$", f"${dec(F(sum(v * w for v, w in zip(values, weights)), len(values)))}$",
                                         f"${dec(mu + F(1, 2))}$", f"${dec(mu - 1)}$"],
                        "اضرب كل قيمة في تكرارها ثم اقسم على مجموع التكرارات.",
                        rf"$\frac{{{sum(v * w for v, w in zip(values, weights))}}}{{{sum(weights)}}}={dec(mu)}$.",
                        [rf"مجموع الجداءات ${sum(v * w for v, w in zip(values, weights))}$", rf"مجموع التكرارات ${sum(weights)}$"]))
    for part, total in ((6, 24), (9, 30), (14, 40)):
        pct = F(part * 100, total)
        out.append(card(4, rf"في قسم من ${total}$ تلميذاً، ${part}$ منهم يمارسون الرياضة. التكرار النسبي بالنسبة المئوية:",
                        rf"${dec(pct)}\,\%$", [rf"${part}\,\%$", rf"${dec(F(total * 100, part))}\,\%$", rf"${dec(F(part, total))}\,\%$", rf"${dec(pct + 5)}\,\%$"],
                        "التكرار على المجموع، ثم في $100$.", rf"$\frac{{{part}}}{{{total}}}\times 100={dec(pct)}$.",
                        [rf"$\frac{{{part}}}{{{total}}}={dec(F(part, total))}$", rf"${dec(F(part, total))}\times 100={dec(pct)}$"]))
    for known, target, count in (((12, 14, 9), 12, 4), ((10, 15), 13, 3), ((8, 11, 13, 12), 12, 5)):
        need = target * count - sum(known)
        out.append(card(5, "علامات تلميذ: " + "، ".join(f"${k}$" for k in known) + rf". ما العلامة التي يحتاجها في الفرض القادم ليصبح معدله ${target}$؟",
                        f"${need}$", [f"${target}$", f"${dec(F(sum(known), len(known)))}$", f"${need + target}$", f"${need - 1}$"],
                        rf"المجموع اللازم هو ${target}\times {count}$.",
                        rf"${target}\times {count}-{sum(known)}={need}$.",
                        [rf"${target}\times {count}={target * count}$", rf"${target * count}-{sum(known)}={need}$"]))
    return out


def m9():
    out = []
    for a, b in ((6, 8), (5, 12), (9, 12)):
        c = isqrt(a * a + b * b)
        out.append(card(1, rf"مثلث $ABC$ قائم في $A$ مع $AB={a}$ و $AC={b}$. الطول $BC$ يساوي:", f"${c}$",
                        [f"${a + b}$", f"${a * a + b * b}$", rf"$\sqrt{{{b * b - a * a}}}$"],
                        r"$BC^{2}=AB^{2}+AC^{2}$: الوتر مقابل الزاوية القائمة.",
                        rf"$BC^{{2}}={a * a}+{b * b}={c * c}$ إذن $BC={c}$.", [rf"$BC^{{2}}={a}^{{2}}+{b}^{{2}}={c * c}$", f"$BC={c}$"]))
    for c, a in ((10, 6), (13, 5), (17, 8)):
        b = isqrt(c * c - a * a)
        out.append(card(2, rf"مثلث $ABC$ قائم في $A$ مع $BC={c}$ و $AB={a}$. الطول $AC$ يساوي:", f"${b}$",
                        [rf"$\sqrt{{{c * c + a * a}}}$", f"${c - a}$", f"${c * c - a * a}$"],
                        "الوتر هو أطول الأضلاع: نطرح ولا نجمع.",
                        rf"$AC^{{2}}={c * c}-{a * a}={b * b}$ إذن $AC={b}$.", [rf"$AC^{{2}}=BC^{{2}}-AB^{{2}}$", f"$AC={b}$"]))
    for a, b, c in ((5, 12, 13), (7, 24, 25), (6, 9, 11)):
        right = a * a + b * b == c * c
        yes, no = "قائم لأن $" + f"{c}^{{2}}={a}^{{2}}+{b}^{{2}}$", "ليس قائماً لأن $" + rf"{c}^{{2}}\neq {a}^{{2}}+{b}^{{2}}$"
        out.append(card(3, rf"مثلث أطوال أضلاعه ${a}$ و ${b}$ و ${c}$. هذا المثلث:", yes if right else no,
                        [no if right else yes, "متقايس الأضلاع", "لا يمكن الحكم دون رسمه"],
                        "قارن مربع أطول ضلع بمجموع مربعي الضلعين الآخرين.",
                        rf"${c}^{{2}}={c * c}$ و ${a}^{{2}}+{b}^{{2}}={a * a + b * b}$.",
                        [rf"${c * c}$ و ${a * a + b * b}$", "عكس مبرهنة فيثاغورس" if right else "المساواة غير محققة"]))
    for adj, hyp in ((4, 5), (3, 5), (12, 13)):
        opp = isqrt(hyp * hyp - adj * adj)
        out.append(card(4, rf"مثلث $ABC$ قائم في $A$ مع $AB={adj}$ و $BC={hyp}$. قيمة $\cos\widehat{{ABC}}$:", m(F(adj, hyp)),
                        [m(F(hyp, adj)), m(F(opp, hyp)), m(F(adj, opp))],
                        r"جيب التمام: الضلع المجاور على الوتر.", rf"$\cos\widehat{{ABC}}=\frac{{AB}}{{BC}}={tex(F(adj, hyp))}$.",
                        [rf"$\cos\widehat{{ABC}}=\frac{{AB}}{{BC}}$", rf"$={tex(F(adj, hyp))}$"]))
    for x1, y1, x2, y2 in ((1, 2, 4, 6), (-2, 1, 3, 13), (0, -3, 8, 3)):
        d2 = (x2 - x1) ** 2 + (y2 - y1) ** 2
        out.append(card(5, rf"في معلم متعامد ومتجانس: $A({x1};{y1})$ و $B({x2};{y2})$. المسافة $AB$:", f"${isqrt(d2)}$",
                        [f"${abs(x2 - x1) + abs(y2 - y1)}$", f"${d2}$", rf"$\sqrt{{{(x2 + x1) ** 2 + (y2 + y1) ** 2}}}$"],
                        r"$AB=\sqrt{(x_{B}-x_{A})^{2}+(y_{B}-y_{A})^{2}}$.",
                        rf"$AB=\sqrt{{{(x2 - x1) ** 2}+{(y2 - y1) ** 2}}}={isqrt(d2)}$.",
                        [rf"$x_{{B}}-x_{{A}}={x2 - x1}$", rf"$y_{{B}}-y_{{A}}={y2 - y1}$", rf"$AB=\sqrt{{{d2}}}={isqrt(d2)}$"]))
    return out


def m10():
    out = []
    for x1, y1, x2, y2 in ((1, 2, 4, 7), (-3, 5, 2, -1), (0, 4, -2, 1)):
        u = (x2 - x1, y2 - y1)
        out.append(card(1, rf"$A({x1};{y1})$ و $B({x2};{y2})$. مركبتا الشعاع $\overrightarrow{{AB}}$:", f"$({u[0]};{u[1]})$",
                        [f"$({-u[0]};{-u[1]})$", f"$({x1 + x2};{y1 + y2})$", f"$({u[1]};{u[0]})$"],
                        "نطرح إحداثيات المبدأ من إحداثيات النهاية.",
                        rf"$\overrightarrow{{AB}}({x2}-({x1});{y2}-({y1}))$.", [rf"$x_{{B}}-x_{{A}}={u[0]}$", rf"$y_{{B}}-y_{{A}}={u[1]}$"]))
    for a, b, c, d in ((2, 3, 1, -5), (-1, 4, 3, 2), (5, -2, -3, -1)):
        out.append(card(2, rf"$\vec{{u}}({a};{b})$ و $\vec{{v}}({c};{d})$. مركبتا $\vec{{u}}+\vec{{v}}$:", f"$({a + c};{b + d})$",
                        [f"$({a - c};{b - d})$", f"$({a * c};{b * d})$", f"$({a + b};{c + d})$"],
                        "نجمع المركبتين المتناظرتين.", rf"$({a}+({c});{b}+({d}))=({a + c};{b + d})$.", [f"$({a + c};{b + d})$"]))
    for x1, y1, x2, y2 in ((2, 6, 4, 0), (-3, 1, 5, 7), (1, -4, -5, 2)):
        out.append(card(3, rf"إحداثيا منتصف القطعة $[AB]$ حيث $A({x1};{y1})$ و $B({x2};{y2})$:", f"$({tex(F(x1 + x2, 2))};{tex(F(y1 + y2, 2))})$",
                        [f"$({tex(F(x2 - x1, 2))};{tex(F(y2 - y1, 2))})$", f"$({x1 + x2};{y1 + y2})$", f"$({x2 - x1};{y2 - y1})$"],
                        "نصف مجموع الفواصل ونصف مجموع التراتيب.",
                        rf"$\left(\frac{{{x1}+({x2})}}{{2}};\frac{{{y1}+({y2})}}{{2}}\right)$.",
                        [rf"$x_{{M}}={tex(F(x1 + x2, 2))}$", rf"$y_{{M}}={tex(F(y1 + y2, 2))}$"]))
    for xa, ya, u0, u1 in ((1, 2, 3, -1), (-2, 0, 4, 5), (3, -3, -1, 2)):
        out.append(card(4, rf"صورة النقطة $A({xa};{ya})$ بالانسحاب الذي شعاعه $\vec{{u}}({u0};{u1})$ هي:", f"$({xa + u0};{ya + u1})$",
                        [f"$({xa - u0};{ya - u1})$", f"$({u0 - xa};{u1 - ya})$", f"$({xa + u1};{ya + u0})$"],
                        r"$\overrightarrow{AA'}=\vec{u}$.", rf"$x'={xa}+({u0})$ و $y'={ya}+({u1})$.",
                        [rf"$x'={xa + u0}$", rf"$y'={ya + u1}$"]))
    for xa, ya, xb, yb, xc, yc in ((1, 1, 4, 2, 5, 5), (0, 2, 3, -1, 6, 1), (-2, 3, 1, 4, 2, -1)):
        xd, yd = xa + xc - xb, ya + yc - yb
        out.append(card(5, rf"$A({xa};{ya})$ و $B({xb};{yb})$ و $C({xc};{yc})$. النقطة $D$ التي تجعل $ABCD$ متوازي أضلاع:", f"$D({xd};{yd})$",
                        [f"$D({xb + xc - xa};{yb + yc - ya})$", f"$D({xa + xb - xc};{ya + yb - yc})$", f"$D({xc - xb};{yc - yb})$"],
                        r"$ABCD$ متوازي أضلاع يعني $\overrightarrow{AD}=\overrightarrow{BC}$.",
                        rf"$\overrightarrow{{BC}}({xc - xb};{yc - yb})$ إذن $D({xd};{yd})$.",
                        [rf"$\overrightarrow{{BC}}({xc - xb};{yc - yb})$", rf"$x_{{D}}={xa}+({xc - xb})={xd}$", rf"$y_{{D}}={ya}+({yc - yb})={yd}$"]))
    return out


def m11():
    out = []
    for arc in (80, 110, 64):
        out.append(card(1, rf"زاوية مركزية قيسها ${arc}^{{\circ}}$. قيس الزاوية المحيطية التي تحصر القوس نفسه:", rf"${arc // 2}^{{\circ}}$",
                        [rf"${arc * 2}^{{\circ}}$", rf"${arc}^{{\circ}}$", rf"${180 - arc}^{{\circ}}$"],
                        "المحيطية نصف المركزية التي تحصر القوس نفسه.", rf"$\frac{{{arc}}}{{2}}={arc // 2}$.", [rf"${arc}\div 2={arc // 2}$"]))
    for n in (5, 6, 8):
        out.append(card(2, rf"قيس الزاوية المركزية لمضلع منتظم عدد أضلاعه ${n}$:", rf"${dec(F(360, n))}^{{\circ}}$",
                        [rf"${dec(F(180 * (n - 2), n))}^{{\circ}}$", rf"${dec(F(180, n))}^{{\circ}}$", rf"${360 * n}^{{\circ}}$"],
                        r"الزوايا المركزية متقايسة ومجموعها $360^{\circ}$.", rf"$\frac{{360}}{{{n}}}={dec(F(360, n))}$.", [rf"$360\div {n}={dec(F(360, n))}$"]))
    for n in (5, 6, 9):
        out.append(card(3, rf"قيس الزاوية الداخلية لمضلع منتظم عدد أضلاعه ${n}$:", rf"${dec(F(180 * (n - 2), n))}^{{\circ}}$",
                        [rf"${dec(F(360, n))}^{{\circ}}$", rf"${180 * (n - 2)}^{{\circ}}$", rf"${dec(F(180 * n, n - 2))}^{{\circ}}$"],
                        r"مجموع زوايا مضلع ذي $n$ ضلعاً هو $(n-2)\times 180^{\circ}$.",
                        rf"$\frac{{({n}-2)\times 180}}{{{n}}}={dec(F(180 * (n - 2), n))}$.",
                        [rf"$({n}-2)\times 180={180 * (n - 2)}$", rf"${180 * (n - 2)}\div {n}={dec(F(180 * (n - 2), n))}$"]))
    for xa, ya in ((3, 1), (-2, 5), (4, -3)):
        out.append(card(4, rf"صورة النقطة $A({xa};{ya})$ بالدوران الذي مركزه المبدأ $O$ وزاويته $90^{{\circ}}$ في الاتجاه المباشر:", f"$({-ya};{xa})$",
                        [f"$({ya};{-xa})$", f"$({-xa};{-ya})$", f"$({ya};{xa})$"],
                        "الاتجاه المباشر عكس دوران عقارب الساعة.",
                        rf"الدوران بزاوية $90^{{\circ}}$ حول $O$ يحوّل $(x;y)$ إلى $(-y;x)$.", [f"$({xa};{ya})$ تصبح $({-ya};{xa})$"]))
    for r_, n in ((4, 6), (6, 6), (5, 6)):
        out.append(card(5, rf"سداسي منتظم مرسوم في دائرة نصف قطرها ${r_}\,cm$. محيطه:", rf"${n * r_}\,cm$",
                        [rf"${2 * n * r_}\,cm$", rf"${dec(F(n * r_, 2))}\,cm$", rf"${2 * r_}\,cm$"],
                        "ضلع السداسي المنتظم يساوي نصف قطر الدائرة المحيطة به.",
                        rf"ستة أضلاع طول كل منها ${r_}\,cm$: $6\times {r_}={n * r_}$.", [rf"الضلع ${r_}\,cm$", rf"المحيط ${n * r_}\,cm$"]))
    return out


def m12():
    out = []
    for a, b, c in ((3, 4, 5), (2, 6, 10), (5, 5, 8)):
        out.append(card(1, rf"حجم متوازي مستطيلات أبعاده ${a}\,cm$ و ${b}\,cm$ و ${c}\,cm$:", rf"${a * b * c}\,cm^{{3}}$",
                        [rf"${a + b + c}\,cm^{{3}}$", rf"${2 * (a * b + b * c + a * c)}\,cm^{{3}}$", rf"${a * b}\,cm^{{3}}$", rf"${4 * (a + b + c)}\,cm^{{3}}$"],
                        "الحجم جداء الأبعاد الثلاثة.", rf"${a}\times {b}\times {c}={a * b * c}$.", [rf"$V={a}\times {b}\times {c}={a * b * c}$"]))
    for base, h in ((12, 5), (30, 4), (27, 8)):
        out.append(card(2, rf"هرم مساحة قاعدته ${base}\,cm^{{2}}$ وارتفاعه ${h}\,cm$. حجمه:", rf"${dec(F(base * h, 3))}\,cm^{{3}}$",
                        [rf"${base * h}\,cm^{{3}}$", rf"${dec(F(base * h, 2))}\,cm^{{3}}$", rf"${base + h}\,cm^{{3}}$"],
                        r"حجم الهرم $\frac{1}{3}\times$ مساحة القاعدة $\times$ الارتفاع.",
                        rf"$\frac{{{base}\times {h}}}{{3}}={dec(F(base * h, 3))}$.", [rf"${base}\times {h}={base * h}$", rf"${base * h}\div 3={dec(F(base * h, 3))}$"]))
    for r_, h in ((3, 5), (4, 3), (5, 4)):
        out.append(card(3, rf"أسطوانة نصف قطر قاعدتها ${r_}\,cm$ وارتفاعها ${h}\,cm$. حجمها:", rf"${r_ * r_ * h}\pi\,cm^{{3}}$",
                        [rf"${2 * r_ * h}\pi\,cm^{{3}}$", rf"${r_ * h}\pi\,cm^{{3}}$", rf"${4 * r_ * r_ * h}\pi\,cm^{{3}}$"],
                        r"$V=\pi r^{2}h$.", rf"$\pi\times {r_}^{{2}}\times {h}={r_ * r_ * h}\pi$.", [rf"$r^{{2}}={r_ * r_}$", rf"$V={r_ * r_ * h}\pi$"]))
    for r_ in (6, 9, 12):
        v = F(4, 3) * r_ ** 3
        out.append(card(4, rf"حجم كرة نصف قطرها ${r_}\,cm$:", rf"${dec(v)}\pi\,cm^{{3}}$",
                        [rf"${4 * r_ * r_}\pi\,cm^{{3}}$", rf"${dec(F(4, 3) * r_ * r_)}\pi\,cm^{{3}}$", rf"${r_ ** 3}\pi\,cm^{{3}}$"],
                        r"$V=\frac{4}{3}\pi r^{3}$؛ $4\pi r^{2}$ هي المساحة.",
                        rf"$\frac{{4}}{{3}}\times {r_ ** 3}\pi={dec(v)}\pi$.", [rf"${r_}^{{3}}={r_ ** 3}$", rf"$\frac{{4}}{{3}}\times {r_ ** 3}={dec(v)}$"]))
    for h, k in ((12, 3), (9, 3), (10, 2)):
        out.append(card(5, rf"نقطع هرماً ارتفاعه ${h}\,cm$ بمستوٍ موازٍ لقاعدته على ارتفاع ${dec(F(h, k))}\,cm$ من الرأس. حجم الهرم الصغير من حجم الكبير:",
                        m(F(1, k ** 3)), [m(F(1, k)), m(F(1, k * k)), m(F(k - 1, k)), m(F(1, 3 * k))],
                        "في التصغير بمعامل $k$ تُضرب الحجوم في $k^{3}$.",
                        rf"المعامل $\frac{{1}}{{{k}}}$، والحجوم تُضرب في $\left(\frac{{1}}{{{k}}}\right)^{{3}}={tex(F(1, k ** 3))}$.",
                        [rf"$k=\frac{{{dec(F(h, k))}}}{{{h}}}={tex(F(1, k))}$", rf"$k^{{3}}={tex(F(1, k ** 3))}$"]))
    return out


MODULES = {"M1": m1, "M2": m2, "M3": m3, "M4": m4, "M5": m5, "M6": m6, "M7": m7, "M8": m8,
           "M9": m9, "M10": m10, "M11": m11, "M12": m12}
