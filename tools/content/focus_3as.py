"""3AS focus decks: the Bac review (MR) climbs through five stages of mixed Bac questions of the
science streams, three at each; values computed exactly, distractors from real mistakes. The
module decks (focus_3as_modules) add the nine modules of the programme."""
from fractions import Fraction as F

from focus_lib import card, m, tex


def mr():
    out = []
    for u0, r, n in ((3, 4, 10), (-2, 5, 8), (7, -3, 12)):
        un = u0 + n * r
        out.append(card(1, rf"$(u_{{n}})$ متتالية حسابية حدها الأول $u_{{0}}={u0}$ وأساسها $r={r}$. الحد $u_{{{n}}}$ يساوي:", f"${un}$",
                        [f"${u0 + (n - 1) * r}$", f"${u0 + n + r}$", f"${n * r}$", f"${u0 * n * r}$"],
                        r"$u_{n}=u_{0}+n\,r$.", rf"$u_{{{n}}}={u0}+{n}\times ({r})={un}$.", [rf"$u_{{{n}}}={u0}+{n}\times ({r})$", f"$={un}$"], tier=1))
    for a, b in ((3, 5), (4, -7), (-2, 3)):
        out.append(card(2, rf"الدالة المشتقة للدالة $f(x)=e^{{{a}x}}+{b}x$ هي:".replace("+-", "-"), rf"$f'(x)={a}e^{{{a}x}}+{b}$".replace("+-", "-"),
                        [rf"$f'(x)=e^{{{a}x}}+{b}$".replace("+-", "-"), rf"$f'(x)={a}xe^{{{a - 1}x}}+{b}$".replace("+-", "-"), rf"$f'(x)={a}e^{{{a}x}}$"],
                        r"$\left(e^{u}\right)'=u'e^{u}$.", rf"مشتقة $e^{{{a}x}}$ هي ${a}e^{{{a}x}}$.", [rf"$u(x)={a}x$ و $u'(x)={a}$"], tier=1))
    for k, n in ((2, 3), (3, 2), (5, 4)):
        out.append(card(3, rf"حلّ المعادلة $e^{{x}}={k}^{{{n}}}$ في $\mathbb{{R}}$:", rf"$x={n}\ln {k}$",
                        [rf"$x=\ln {n * k}$", rf"$x={k}\ln {n}$", rf"$x=e^{{{k ** n}}}$"],
                        r"$e^{x}=a$ تعني $x=\ln a$ من أجل $a>0$.", rf"$x=\ln\left({k}^{{{n}}}\right)={n}\ln {k}$.", [rf"$\ln\left({k}^{{{n}}}\right)={n}\ln {k}$"]))
    for a, b in ((1, 3), (2, 5), (1, 4)):
        # integral of 2x from a to b
        v = b * b - a * a
        out.append(card(4, rf"قيمة التكامل $\int_{{{a}}}^{{{b}}}2x\,dx$:", f"${v}$",
                        [f"${2 * (b - a)}$", f"${(b - a) ** 2}$", f"${b * b + a * a}$", f"${2 * b}$"],
                        r"دالة أصلية لـ $2x$ هي $x^{2}$.", rf"$\left[x^{{2}}\right]_{{{a}}}^{{{b}}}={b * b}-{a * a}={v}$.",
                        [rf"$F(x)=x^{{2}}$", rf"$F({b})-F({a})={v}$"]))
    for red, blue, bag in ((3, 2, "كيس فيه $3$ كرات حمراء وكرتان زرقاوان"), (4, 1, "كيس فيه $4$ كرات حمراء وكرة زرقاء واحدة"),
                           (2, 3, "كيس فيه كرتان حمراوان وثلاث كرات زرقاء")):
        total = red + blue
        p = F(red, total) * F(red - 1, total - 1)
        out.append(card(5, f"{bag}. نسحب كرتين على التوالي دون إرجاع. احتمال أن تكونا حمراوين:",
                        m(p), [m(F(red, total) ** 2), m(F(red, total)), m(F(red * (red - 1), total * total))],
                        "بعد السحب الأول يبقى في الكيس كرة حمراء أقل.",
                        rf"$\frac{{{red}}}{{{total}}}\times\frac{{{red - 1}}}{{{total - 1}}}={tex(p)}$.",
                        [rf"$P(R_{{1}})=\frac{{{red}}}{{{total}}}$", rf"$P(R_{{2}}/R_{{1}})=\frac{{{red - 1}}}{{{total - 1}}}$", f"${tex(p)}$"]))
    return out


MODULES = {"MR": mr}

# The module decks join after the review, so its card ids stay as they are.
from focus_3as_modules import MODULES as _PROGRAMME  # noqa: E402
MODULES = {**_PROGRAMME, **MODULES}
