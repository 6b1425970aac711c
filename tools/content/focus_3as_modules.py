"""3AS focus decks of the nine programme modules, flashcards/3AS_FOCUS_M1 … M9: six cards at each
of stages 1 to 4 and two at stage 5, from a bare rule to a Bac-style question. Stage 1 cards are
the support cards (tier 1). Each card names the calendar phase it belongs to and the skill it
trains, for the mission's placement map. Values are computed exactly; each distractor is the
result of a mistake pupils make."""
from fractions import Fraction as F
from math import comb, gcd, isqrt, perm

from focus_lib import card, dec, m, pi_multiple, tex


TIMES = r"\times "


def fc(phase, skill, stage, question, right, wrong, hint, summary, steps):
    c = card(stage, question, right, wrong, hint, summary, steps)
    c["phase"] = phase
    c["skill"] = skill
    return c


def poly(*terms):
    """A polynomial in TeX from (coefficient, power) pairs, highest first: 3x^{2}-x+5."""
    out = ""
    for coef, power in terms:
        coef = F(coef)
        if coef == 0:
            continue
        var = "" if power == 0 else ("x" if power == 1 else f"x^{{{power}}}")
        mag = abs(coef)
        body = tex(mag) if (mag != 1 or not var) else ""
        body += var
        if not out:
            out = ("-" if coef < 0 else "") + body
        else:
            out += ("-" if coef < 0 else "+") + body
    return out or "0"


def power(base, e):
    """(base)^{e}, the power 1 left out."""
    return f"({base})" if e == 1 else f"({base})^{{{e}}}"


def signed(value):
    """+3, -3 or nothing for 0, to follow another term."""
    v = F(value)
    if v == 0:
        return ""
    return ("+" if v > 0 else "-") + tex(abs(v))


def plus_frac(k, den):
    """+\frac{k}{den}, the sign in front: -\frac{5}{x-2} rather than +\frac{-5}{x-2}."""
    return ("+" if k > 0 else "-") + rf"\frac{{{abs(k)}}}{{{den}}}"


def cx(re, im):
    """A complex number a+bi in TeX with exact parts."""
    re, im = F(re), F(im)
    if im == 0:
        return tex(re)
    mag = abs(im)
    i_part = ("" if mag == 1 else tex(mag)) + "i"
    if mag.denominator != 1:
        i_part = rf"\frac{{{mag.numerator}}}{{{mag.denominator}}}i"
    if re == 0:
        return ("-" if im < 0 else "") + i_part
    return tex(re) + ("-" if im < 0 else "+") + i_part


def cmul(a, b):
    return (a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0])


def cdiv(a, b):
    d = F(b[0] * b[0] + b[1] * b[1])
    return (F(a[0] * b[0] + a[1] * b[1]) / d, F(a[1] * b[0] - a[0] * b[1]) / d)


# --- M1: sequences -------------------------------------------------------------------------

def m1():
    out = []
    for u0, r, n in ((5, 3, 12), (-4, 2, 15), (10, -3, 8)):
        un = u0 + n * r
        out.append(fc("arith_geo_sequences", "arithmetic_term", 1,
                      rf"$(u_{{n}})$ متتالية حسابية حدها الأول $u_{{0}}={u0}$ وأساسها $r={r}$. الحد $u_{{{n}}}$ يساوي:",
                      f"${un}$", [f"${u0 + (n - 1) * r}$", f"${n * r}$", f"${u0 + n + r}$", f"${u0 * n * r}$"],
                      r"$u_{n}=u_{0}+n\,r$ عندما يبدأ الترقيم من $0$.", rf"$u_{{{n}}}={u0}+{n}\times ({r})={un}$.",
                      [rf"$u_{{{n}}}=u_{{0}}+{n}r$", rf"$u_{{{n}}}={u0}+{n}\times ({r})={un}$"]))
    for v0, q, n in ((3, 2, 5), (2, 3, 4), (5, -2, 3)):
        vn = v0 * q ** n
        out.append(fc("arith_geo_sequences", "geometric_term", 1,
                      rf"$(v_{{n}})$ متتالية هندسية حدها الأول $v_{{0}}={v0}$ وأساسها $q={q}$. الحد $v_{{{n}}}$ يساوي:",
                      f"${vn}$", [f"${v0 * q ** (n - 1)}$", f"${v0 + n * q}$", f"${(v0 * q) ** n}$", f"${v0 * q * n}$"],
                      r"$v_{n}=v_{0}\times q^{n}$.", rf"$v_{{{n}}}={v0}\times ({q})^{{{n}}}={vn}$.",
                      [rf"$({q})^{{{n}}}={q ** n}$", rf"$v_{{{n}}}={v0}\times ({q ** n})={vn}$"]))
    for u0, r, n in ((2, 3, 10), (1, 4, 9), (5, 2, 19)):
        un = u0 + n * r
        s = F((n + 1) * (u0 + un), 2)
        out.append(fc("arith_geo_sequences", "arithmetic_sum", 2,
                      rf"$(u_{{n}})$ حسابية مع $u_{{0}}={u0}$ و $r={r}$. المجموع $S=u_{{0}}+u_{{1}}+\dots+u_{{{n}}}$ يساوي:",
                      m(s), [m(F(n * (u0 + un), 2)), m((n + 1) * (u0 + un)), m((n + 1) * un)],
                      "المجموع = عدد الحدود × (الحد الأول + الحد الأخير) ÷ 2، وعدد الحدود من $u_{0}$ إلى $u_{n}$ هو $n+1$.",
                      rf"$S=\frac{{{n + 1}\times({u0}+{un})}}{{2}}={tex(s)}$.",
                      [rf"$u_{{{n}}}={u0}+{n}\times {r}={un}$", rf"عدد الحدود ${n + 1}$", rf"$S=\frac{{{n + 1}\times {u0 + un}}}{{2}}={tex(s)}$"]))
    up, down, flat, mixed = "متزايدة تمامًا", "متناقصة تمامًا", "ثابتة", "ليست رتيبة"
    for expr, right, steps in (
            (r"u_{n}=5-\frac{2}{n+1}", up, [r"$u_{n+1}-u_{n}=\frac{2}{n+1}-\frac{2}{n+2}$", r"$=\frac{2}{(n+1)(n+2)}>0$"]),
            (r"u_{n}=\frac{3}{n+1}+1", down, [r"$u_{n+1}-u_{n}=\frac{3}{n+2}-\frac{3}{n+1}$", r"$=\frac{-3}{(n+1)(n+2)}<0$"]),
            (r"u_{n}=n^{2}-4n", mixed, [r"$u_{n+1}-u_{n}=2n-3$", r"سالب من أجل $n=0$ و $n=1$، موجب من أجل $n\ge 2$"])):
        out.append(fc("induction", "monotonicity", 2, rf"المتتالية $(u_{{n}})$ المعرفة على $\mathbb{{N}}$ بـ ${expr}$ هي:",
                      right, [w for w in (up, down, mixed, flat) if w != right],
                      r"ادرس إشارة الفرق $u_{n+1}-u_{n}$.", "إشارة الفرق $u_{n+1}-u_{n}$ تعطي اتجاه تغيّر المتتالية.", steps))
    for a, q, b in ((4, F(1, 2), 3), (-2, F(2, 3), 5), (7, F(3, 4), -1)):
        out.append(fc("sequence_limits", "geometric_limit", 3,
                      rf"نهاية المتتالية $u_{{n}}={a}\left({tex(q)}\right)^{{n}}{signed(b)}$ عندما يؤول $n$ إلى $+\infty$:",
                      f"${b}$", [f"${a + b}$", r"$+\infty$", "$0$", f"${a}$"],
                      r"إذا كان $-1<q<1$ فإن $\lim q^{n}=0$.",
                      rf"$\lim\left({tex(q)}\right)^{{n}}=0$ لأن $0<{tex(q)}<1$، إذن $\lim u_{{n}}={b}$.",
                      [rf"$\lim\left({tex(q)}\right)^{{n}}=0$", rf"$\lim u_{{n}}={a}\times 0{signed(b)}={b}$"]))
    for a, b in ((F(1, 2), 3), (F(1, 3), 2), (F(3, 4), 1)):
        ell = F(b) / (1 - a)
        out.append(fc("sequence_limits", "auxiliary_sequence", 3,
                      rf"$u_{{n+1}}={tex(a)}u_{{n}}+{b}$. العدد الحقيقي $\ell$ الذي يجعل $v_{{n}}=u_{{n}}-\ell$ متتالية هندسية هو:",
                      m(ell), [m(F(b) / (1 + a)), m(b * (1 - a)), m(F(b) / a), m(-ell), m(b)],
                      r"$\ell$ يحقق $\ell={0}\ell+{1}$.".replace("{0}", tex(a)).replace("{1}", str(b)),
                      rf"$\ell={tex(a)}\ell+{b}$ تعطي $\ell={tex(ell)}$، ثم $v_{{n+1}}={tex(a)}v_{{n}}$.",
                      [rf"$\ell-{tex(a)}\ell={b}$", rf"${tex(1 - a)}\ell={b}$", rf"$\ell={tex(ell)}$"]))
    for a, b, u0 in ((F(1, 2), 3, 2), (F(1, 3), 4, 1), (F(1, 2), 1, 5)):
        ell = F(b) / (1 - a)
        c0 = u0 - ell

        def term(c, shift=""):
            return rf"{tex(ell)}{signed(c) if abs(c) != 1 else ('+' if c > 0 else '-')}\left({tex(a)}\right)^{{n{shift}}}"
        out.append(fc("sequence_limits", "general_term_recurrence", 4,
                      rf"$u_{{0}}={u0}$ و $u_{{n+1}}={tex(a)}u_{{n}}+{b}$. عبارة الحد العام $u_{{n}}$ هي:",
                      f"$u_{{n}}={term(c0)}$", [f"$u_{{n}}={term(F(u0))}$", f"$u_{{n}}={term(c0, '+1')}$", f"$u_{{n}}={term(-c0)}$"],
                      r"اكتب $u_{n}=\ell+v_{n}$ حيث $(v_{n})$ هندسية أساسها معامل $u_{n}$.",
                      rf"$v_{{n}}=u_{{n}}-{tex(ell)}$ هندسية أساسها ${tex(a)}$ وحدها الأول $v_{{0}}={tex(c0)}$.",
                      [rf"$\ell={tex(ell)}$", rf"$v_{{0}}={u0}-{tex(ell)}={tex(c0)}$", f"$u_{{n}}={term(c0)}$"]))
    for v0, q, n in ((3, 2, 7), (2, 3, 5), (5, 2, 6)):
        s = v0 * F(q ** (n + 1) - 1, q - 1)
        out.append(fc("arith_geo_sequences", "geometric_sum", 4,
                      rf"$(v_{{n}})$ هندسية مع $v_{{0}}={v0}$ و $q={q}$. المجموع $v_{{0}}+v_{{1}}+\dots+v_{{{n}}}$ يساوي:",
                      m(s), [m(v0 * F(q ** n - 1, q - 1)), m(v0 * q ** (n + 1)), m(F(q ** (n + 1) - 1, q - 1)), m(v0 * (q ** (n + 1) - 1))],
                      r"$v_{0}+\dots+v_{n}=v_{0}\times\frac{q^{n+1}-1}{q-1}$: عدد الحدود $n+1$.",
                      rf"المجموع $={v0}\times\frac{{{q}^{{{n + 1}}}-1}}{{{q}-1}}={tex(s)}$.".replace(r"\frac{" + f"{q}^{{{n + 1}}}-1" + "}{1}", f"({q}^{{{n + 1}}}-1)"),
                      [rf"عدد الحدود ${n + 1}$", rf"${q}^{{{n + 1}}}={q ** (n + 1)}$",
                       (rf"${v0}\times\frac{{{q ** (n + 1) - 1}}}{{{q - 1}}}={tex(s)}$" if q != 2 else rf"${v0}\times {q ** (n + 1) - 1}={tex(s)}$")]))
    for u0, a, b, what in ((1000, F(9, 10), 200, "سمكة"), (500, F(4, 5), 150, "شجرة")):
        ell = F(b) / (1 - a)
        out.append(fc("sequence_limits", "sequence_model", 5,
                      rf"في محمية ${u0}$ {what}. كل سنة يختفي ${dec((1 - a) * 100)}\%$ منها ويُضاف ${b}$ جديدة، فـ $u_{{n+1}}={dec(a)}u_{{n}}+{b}$. "
                      "إلى أي عدد يقترب العدد مع مرور السنين؟",
                      m(ell), [m(u0), r"$+\infty$", m(u0 + b), m(F(b) / (1 + a))],
                      r"النهاية $\ell$ إن وُجدت تحقق $\ell={0}\ell+{1}$.".replace("{0}", dec(a)).replace("{1}", str(b)),
                      rf"$v_{{n}}=u_{{n}}-{tex(ell)}$ هندسية أساسها ${dec(a)}$ بين $0$ و $1$، إذن $\lim u_{{n}}={tex(ell)}$.",
                      [rf"$\ell={dec(a)}\ell+{b}$", rf"${dec(1 - a)}\ell={b}$", rf"$\ell={tex(ell)}$"]))
    return out


# --- M2: limits and continuity ---------------------------------------------------------------

def m2():
    out = []
    for a, b, c, d in ((3, 1, 2, 5), (4, -1, 6, 1), (5, 2, -10, 3)):
        out.append(fc("limits", "rational_limit_infinity", 1,
                      rf"$\lim\limits_{{x\to+\infty}}\frac{{{poly((a, 2), (b, 0))}}}{{{poly((c, 2), (d, 0))}}}$ تساوي:",
                      m(F(a, c)), [m(F(b, d)), r"$+\infty$", m(a), m(F(c, a))],
                      "عند اللانهاية نهاية دالة ناطقة هي نهاية حاصل قسمة الحدين الأعلى درجة.",
                      rf"$\frac{{{a}x^{{2}}}}{{{c}x^{{2}}}}={tex(F(a, c))}$.",
                      [rf"$\lim\frac{{{a}x^{{2}}}}{{{c}x^{{2}}}}=\frac{{{a}}}{{{c}}}$", f"$={tex(F(a, c))}$"]))
    for a, k, c in ((2, 3, 1), (-1, 5, -2), (4, -1, 3)):
        out.append(fc("limits", "vertical_asymptote", 1,
                      rf"المستقيم المقارب العمودي لمنحنى الدالة $f(x)={a}{plus_frac(k, poly((1, 1), (-c, 0)))}$ معادلته:",
                      f"$x={c}$", [f"$x={-c}$", f"$y={a}$", f"$y={c}$"],
                      "ابحث عن القيمة التي يُعدم عندها المقام.",
                      rf"$\lim\limits_{{x\to {c}}}|f(x)|=+\infty$ إذن $x={c}$ مقارب عمودي.",
                      [rf"${poly((1, 1), (-c, 0))}=0$ تعني $x={c}$", rf"المقارب العمودي $x={c}$"]))
    for a, b, c in ((-2, 5, 1), (3, -7, 2), (-1, 4, -6)):
        right = r"$+\infty$" if a > 0 else r"$-\infty$"
        other = r"$-\infty$" if a > 0 else r"$+\infty$"
        out.append(fc("limits", "polynomial_limit", 2,
                      rf"$\lim\limits_{{x\to+\infty}}\left({poly((a, 3), (b, 2), (c, 0))}\right)$ تساوي:",
                      right, [other, f"${a}$", f"${c}$", "$0$"],
                      "عند اللانهاية نهاية كثير حدود هي نهاية حده الأعلى درجة.",
                      rf"$\lim\limits_{{x\to+\infty}}{poly((a, 3))}={right[1:-1]}$.",
                      [rf"الحد الأعلى درجة ${poly((a, 3))}$", f"النهاية {right}"]))
    for k, c, side in ((3, 2, "+"), (2, -1, "-"), (-4, 1, "+")):
        positive = (k > 0) == (side == "+")
        right = r"$+\infty$" if positive else r"$-\infty$"
        other = r"$-\infty$" if positive else r"$+\infty$"
        sign = "موجب" if side == "+" else "سالب"
        out.append(fc("limits", "one_sided_limit", 2,
                      rf"$\lim\limits_{{x\to {c}^{{{side}}}}}\frac{{{k}}}{{{poly((1, 1), (-c, 0))}}}$ تساوي:",
                      right, [other, "$0$", f"${k}$"],
                      rf"ما إشارة المقام عندما يقترب $x$ من ${c}$ من جهة {'اليمين' if side == '+' else 'اليسار'}؟",
                      rf"المقام يؤول إلى $0$ وهو {sign}، والبسط ${k}$، إذن النهاية {right}.",
                      [rf"${poly((1, 1), (-c, 0))}\to 0^{{{side}}}$", f"النهاية {right}"]))
    for a in (3, -2, 5):
        out.append(fc("limits", "factor_indeterminate", 3,
                      rf"$\lim\limits_{{x\to {a}}}\frac{{x^{{2}}-{a * a}}}{{{poly((1, 1), (-a, 0))}}}$ تساوي:",
                      f"${2 * a}$", [f"${a}$", "$0$", f"${a * a}$"],
                      r"حالة عدم تعيين $\frac{0}{0}$: حلّل البسط.",
                      rf"$\frac{{x^{{2}}-{a * a}}}{{{poly((1, 1), (-a, 0))}}}={poly((1, 1), (a, 0))}$ من أجل $x\ne {a}$، والنهاية ${2 * a}$.",
                      [rf"$x^{{2}}-{a * a}=({poly((1, 1), (-a, 0))})({poly((1, 1), (a, 0))})$", rf"$\lim\limits_{{x\to {a}}}({poly((1, 1), (a, 0))})={2 * a}$"]))
    for a, b, k, c in ((2, -1, 3, 1), (-1, 4, 2, -3), (3, 2, -5, 2)):
        out.append(fc("limits", "oblique_asymptote", 3,
                      rf"$f(x)={poly((a, 1), (b, 0))}{plus_frac(k, poly((1, 1), (-c, 0)))}$. المستقيم المقارب المائل لمنحناها بجوار $+\infty$ معادلته:",
                      f"$y={poly((a, 1), (b, 0))}$", [f"$y={poly((a, 1))}$", f"$y={poly((a, 1), (b + k, 0))}$", f"$x={c}$"],
                      r"ابحث عن $y=ax+b$ بحيث $\lim\left[f(x)-(ax+b)\right]=0$.",
                      rf"$f(x)-({poly((a, 1), (b, 0))})={plus_frac(k, poly((1, 1), (-c, 0))).lstrip('+')}$ تؤول إلى $0$.",
                      [rf"$\lim\limits_{{x\to+\infty}}\frac{{{k}}}{{{poly((1, 1), (-c, 0))}}}=0$", f"$y={poly((a, 1), (b, 0))}$"]))
    for k in (3, 5, 12):
        f = lambda x: x ** 3 + x - k  # noqa: E731
        halves = [F(i, 2) for i in range(0, 8)]
        lo = next(h for h in halves if f(h) < 0 < f(h + F(1, 2)))

        def iv(a):
            return rf"$\left]{dec(a)};{dec(a + F(1, 2))}\right[$"
        out.append(fc("continuity", "intermediate_value", 4,
                      rf"الدالة $f(x)=x^{{3}}+x-{k}$ مستمرة ومتزايدة تمامًا على $\mathbb{{R}}$. المعادلة $f(x)=0$ تقبل حلاً وحيدًا $\alpha$ ينتمي إلى:",
                      iv(lo), [iv(lo + F(1, 2)), iv(lo - F(1, 2)), iv(lo + 1)],
                      "احسب $f$ عند طرفي كل مجال وابحث عن تغيّر الإشارة.",
                      rf"$f({dec(lo)})={dec(f(lo))}<0$ و $f({dec(lo + F(1, 2))})={dec(f(lo + F(1, 2)))}>0$: حسب مبرهنة القيم المتوسطة.",
                      [rf"$f({dec(lo)})={dec(f(lo))}$", rf"$f({dec(lo + F(1, 2))})={dec(f(lo + F(1, 2)))}$", "تغيّر الإشارة يحصر $\\alpha$"]))
    for a in (4, 6, -2):
        out.append(fc("limits", "conjugate_limit", 4,
                      rf"$\lim\limits_{{x\to+\infty}}\left(\sqrt{{{poly((1, 2), (a, 1))}}}-x\right)$ تساوي:",
                      m(F(a, 2)), ["$0$", f"${a}$", r"$+\infty$"],
                      "اضرب البسط والمقام في المرافق.",
                      rf"$\frac{{{a}x}}{{\sqrt{{{poly((1, 2), (a, 1))}}}+x}}$ يؤول إلى $\frac{{{a}}}{{2}}={tex(F(a, 2))}$.",
                      [rf"$\sqrt{{{poly((1, 2), (a, 1))}}}-x=\frac{{{a}x}}{{\sqrt{{{poly((1, 2), (a, 1))}}}+x}}$", rf"$=\frac{{{a}}}{{\sqrt{{1{'+' if a > 0 else '-'}\frac{{{abs(a)}}}{{x}}}}+1}}$", rf"النهاية ${tex(F(a, 2))}$"]))
    for a, b in ((2, 3), (-1, 5)):
        k = a + b - 1
        out.append(fc("continuity", "continuity_parameter", 5,
                      rf"$f(x)=x^{{2}}+k$ من أجل $x\le 1$ و $f(x)={poly((a, 1), (b, 0))}$ من أجل $x>1$. قيمة $k$ التي تجعل $f$ مستمرة عند $1$:",
                      f"${k}$", [f"${a + b}$", f"${a + b + 1}$", f"${b}$", f"${b - a}$"],
                      "النهايتان من اليمين ومن اليسار عند $1$ تساويان $f(1)$.",
                      rf"$1+k={a + b}$ إذن $k={k}$.",
                      [rf"$f(1)=1+k$", rf"$\lim\limits_{{x\to 1^{{+}}}}f(x)={a}+{b}={a + b}$".replace("+-", "-"), rf"$k={k}$"]))
    return out


# --- M3: derivatives and the study of functions ------------------------------------------------

def m3():
    out = []
    for a, b, c, x0 in ((2, -3, 4, 2), (1, 2, -5, 2), (-1, 4, 1, 3)):
        right = 3 * a * x0 ** 2 + 2 * b * x0 + c
        out.append(fc("derivatives", "polynomial_derivative", 1,
                      rf"$f(x)={poly((a, 3), (b, 2), (c, 1), (1, 0))}$. العدد $f'({x0})$ يساوي:",
                      f"${right}$", [f"${a * x0 ** 2 + b * x0 + c}$", f"${3 * a * x0 ** 2 + 2 * b * x0 + c + 1}$",
                                     f"${a * x0 ** 3 + b * x0 ** 2 + c * x0 + 1}$", f"${3 * a * x0 + 2 * b + c}$"],
                      r"$(x^{n})'=nx^{n-1}$ ومشتقة الثابت معدومة.",
                      rf"$f'(x)={poly((3 * a, 2), (2 * b, 1), (c, 0))}$ إذن $f'({x0})={right}$.",
                      [rf"$f'(x)={poly((3 * a, 2), (2 * b, 1), (c, 0))}$", rf"$f'({x0})={right}$"]))
    for b, c, x0 in ((-2, 3, 2), (4, -1, -1), (1, 1, 1)):
        f0, d0 = x0 * x0 + b * x0 + c, 2 * x0 + b
        line = lambda slope, icpt: f"$y={poly((slope, 1), (icpt, 0))}$"  # noqa: E731
        out.append(fc("derivatives", "tangent_line", 1,
                      rf"معادلة المماس لمنحنى الدالة $f(x)={poly((1, 2), (b, 1), (c, 0))}$ عند النقطة ذات الفاصلة ${x0}$:",
                      line(d0, f0 - d0 * x0), [line(d0, f0), line(f0, d0 - f0 * x0), line(d0, f0 + d0 * x0), line(d0 + 1, f0 - d0 * x0)],
                      r"$y=f'(a)(x-a)+f(a)$.",
                      rf"$f({x0})={f0}$ و $f'({x0})={d0}$.",
                      [rf"$f'(x)={poly((2, 1), (b, 0))}$", rf"$f({x0})={f0}$ و $f'({x0})={d0}$",
                       f"$y={poly((d0, 1), (f0 - d0 * x0, 0))}$"]))
    for a, b, c, d in ((2, 1, 1, 3), (1, -4, 2, 1), (3, 2, -1, 5)):
        k = a * d - b * c
        den = f"({poly((c, 1), (d, 0))})^{{2}}"
        out.append(fc("derivatives", "quotient_derivative", 2,
                      rf"الدالة المشتقة للدالة $f(x)=\frac{{{poly((a, 1), (b, 0))}}}{{{poly((c, 1), (d, 0))}}}$ هي:",
                      rf"$f'(x)=\frac{{{k}}}{{{den}}}$", [rf"$f'(x)=\frac{{{-k}}}{{{den}}}$", rf"$f'(x)=\frac{{{a * d + b * c}}}{{{den}}}$",
                                                        rf"$f'(x)={tex(F(a, c))}$"],
                      r"$\left(\frac{u}{v}\right)'=\frac{u'v-uv'}{v^{2}}$.",
                      rf"البسط: ${a}\times {d}-{b}\times {c}={k}$.".replace("-(-", "+").replace("-(", "-"),
                      [rf"$u'v-uv'={a}({poly((c, 1), (d, 0))})-{c}({poly((a, 1), (b, 0))})$", f"$={k}$"]))
    for k in (1, 2, 3):
        out.append(fc("function_study", "variations", 2,
                      rf"$f(x)=x^{{3}}-{3 * k * k}x$. الدالة $f$ متناقصة تمامًا على المجال:",
                      rf"$\left[-{k};{k}\right]$", [rf"$\left[0;{k}\right]$", rf"$\left[{k};+\infty\right[$", rf"$\left[-{3 * k * k};{3 * k * k}\right]$"],
                      r"ادرس إشارة $f'(x)$.",
                      rf"$f'(x)=3x^{{2}}-{3 * k * k}=3(x-{k})(x+{k})$ سالبة بين الجذرين.",
                      [rf"$f'(x)=3(x^{{2}}-{k * k})$", rf"$f'(x)\le 0$ من أجل $-{k}\le x\le {k}$"]))
    for c in (1, -2, 4):
        out.append(fc("function_study", "extremum_value", 3,
                      rf"$f(x)=x^{{3}}-3x{signed(c)}$. القيمة الحدية المحلية العظمى للدالة $f$ هي:",
                      f"${c + 2}$", [f"${c - 2}$", "$-1$", f"${c}$", f"${c + 4}$"],
                      r"$f'(x)=3x^{2}-3$ تنعدم عند $-1$ و $1$.",
                      rf"$f'$ موجبة ثم سالبة عند $-1$: القيمة العظمى $f(-1)={c + 2}$.",
                      [r"$f'(x)=3(x-1)(x+1)$", rf"$f(-1)=-1+3{signed(c)}={c + 2}$"]))
    for a, b, n, x0 in ((2, -1, 3, 1), (3, 1, 2, -1), (2, 1, 4, 0)):
        right = n * a * (a * x0 + b) ** (n - 1)
        out.append(fc("derivatives", "chain_rule", 3,
                      rf"$f(x)=({poly((a, 1), (b, 0))})^{{{n}}}$. العدد $f'({x0})$ يساوي:",
                      f"${right}$", [f"${n * (a * x0 + b) ** (n - 1)}$", f"${n * a * (a * x0 + b) ** n}$", f"${a * (a * x0 + b) ** (n - 1)}$",
                                     f"${right + 1}$"],
                      r"$(u^{n})'=n\,u'\,u^{n-1}$.",
                      rf"$f'(x)={n}\times {a}{power(poly((a, 1), (b, 0)), n - 1)}$.",
                      [rf"$f'(x)={n * a}{power(poly((a, 1), (b, 0)), n - 1)}$", rf"$f'({x0})={n * a}\times {power(a * x0 + b, n - 1)}={right}$"]))
    for x0, k in ((4, 9), (3, 16), (2, 5)):
        r = isqrt(x0 * x0 + k)
        out.append(fc("derivatives", "sqrt_derivative", 4,
                      rf"$f(x)=\sqrt{{x^{{2}}+{k}}}$. العدد $f'({x0})$ يساوي:",
                      m(F(x0, r)), [m(F(1, 2 * r)), m(F(2 * x0, r)), m(F(x0, 2 * r))],
                      r"$\left(\sqrt{u}\right)'=\frac{u'}{2\sqrt{u}}$.",
                      rf"$f'(x)=\frac{{2x}}{{2\sqrt{{x^{{2}}+{k}}}}}=\frac{{x}}{{\sqrt{{x^{{2}}+{k}}}}}$.",
                      [rf"$\sqrt{{{x0 * x0}+{k}}}={r}$", rf"$f'({x0})=\frac{{{x0}}}{{{r}}}$"]))
    names = {1: "حل واحد", 2: "حلان", 3: "ثلاثة حلول", 0: "لا حل"}
    for mm in (1, 3, -2):
        count = 3 if -2 < mm < 2 else (2 if mm in (-2, 2) else 1)
        out.append(fc("function_study", "solutions_count", 4,
                      rf"$f(x)=x^{{3}}-3x$ قيمتها العظمى المحلية $f(-1)=2$ والصغرى $f(1)=-2$. عدد حلول المعادلة $f(x)={mm}$ في $\mathbb{{R}}$:",
                      names[count], [names[c] for c in (3, 2, 1, 0) if c != count],
                      "ارسم مستقيمًا أفقيًا في جدول التغيرات وعدّ نقط التقاطع.",
                      rf"المستقيم $y={mm}$ يقطع المنحنى في {names[count].replace('حل واحد', 'نقطة واحدة').replace('حلان', 'نقطتين').replace('ثلاثة حلول', 'ثلاث نقط')}.",
                      [r"$f$ متزايدة على $]-\infty;-1]$ ومتناقصة على $[-1;1]$ ومتزايدة على $[1;+\infty[$",
                       rf"نقارن ${mm}$ بـ $-2$ و $2$"]))
    for k in (9, 16):
        r = isqrt(k)
        out.append(fc("function_study", "optimisation", 5,
                      rf"أصغر قيمة للدالة $f(x)=x+\frac{{{k}}}{{x}}$ على المجال $]0;+\infty[$ هي:",
                      f"${2 * r}$", [f"${r}$", f"${k + 1}$", f"${2 * k}$"],
                      r"ابحث عن القيمة التي تنعدم عندها $f'(x)=1-\frac{k}{x^{2}}$.".replace("{k}", str(k)),
                      rf"$f'(x)=0$ من أجل $x={r}$ و $f({r})={r}+{r}={2 * r}$.",
                      [rf"$f'(x)=\frac{{x^{{2}}-{k}}}{{x^{{2}}}}$", rf"$f'$ سالبة ثم موجبة عند ${r}$", rf"$f({r})={2 * r}$"]))
    return out


# --- M4: primitives and integrals ---------------------------------------------------------

def m4():
    out = []
    for a, b, c in ((3, 2, -1), (6, -4, 5), (12, 6, 1)):
        right = f"$F(x)={poly((F(a, 3), 3), (F(b, 2), 2), (c, 1))}$"
        out.append(fc("primitives", "polynomial_primitive", 1,
                      rf"دالة أصلية للدالة $f(x)={poly((a, 2), (b, 1), (c, 0))}$ على $\mathbb{{R}}$ هي:",
                      right, [f"$F(x)={poly((2 * a, 1), (b, 0))}$", f"$F(x)={poly((a, 3), (b, 2), (c, 1))}$",
                              f"$F(x)={poly((F(a, 2), 3), (F(b, 1), 2), (c, 1))}$"],
                      r"دالة أصلية لـ $x^{n}$ هي $\frac{x^{n+1}}{n+1}$.",
                      "نتحقق بالاشتقاق: $F'=f$.", [right, rf"$F'(x)={poly((a, 2), (b, 1), (c, 0))}$"]))
    for cc in (2, 3, 5):
        v = cc * cc + cc
        out.append(fc("integrals", "basic_integral", 1,
                      rf"قيمة التكامل $\int_{{0}}^{{{cc}}}(2x+1)\,dx$:",
                      f"${v}$", [f"${2 * cc + 1}$", f"${cc * cc}$", f"${2 * cc}$", f"${2 * cc * cc + cc}$"],
                      r"دالة أصلية لـ $2x+1$ هي $x^{2}+x$.",
                      rf"$\left[x^{{2}}+x\right]_{{0}}^{{{cc}}}={cc * cc}+{cc}-0={v}$.",
                      [r"$F(x)=x^{2}+x$", rf"$F({cc})-F(0)={v}$"]))
    for k in (1, 3, 5):
        out.append(fc("primitives", "log_primitive", 2,
                      rf"دالة أصلية للدالة $f(x)=\frac{{2x}}{{x^{{2}}+{k}}}$ على $\mathbb{{R}}$ هي:",
                      rf"$F(x)=\ln\left(x^{{2}}+{k}\right)$", [rf"$F(x)=\frac{{1}}{{x^{{2}}+{k}}}$", rf"$F(x)=2\ln\left(x^{{2}}+{k}\right)$",
                                                              rf"$F(x)=\ln\left(2x\right)$"],
                      r"الشكل $\frac{u'}{u}$ دالته الأصلية $\ln u$ عندما $u>0$.",
                      rf"$u(x)=x^{{2}}+{k}>0$ و $u'(x)=2x$.", [rf"$u(x)=x^{{2}}+{k}$", rf"$F(x)=\ln\left(x^{{2}}+{k}\right)$"]))
    for k in (3, -2, F(1, 2)):
        kt = tex(k)
        out.append(fc("differential_equations", "differential_equation_general", 2,
                      rf"الحلول على $\mathbb{{R}}$ للمعادلة التفاضلية $y'={kt}y$ هي الدوال:",
                      rf"$y=Ce^{{{kt}x}}$ حيث $C\in\mathbb{{R}}$", [rf"$y=Ce^{{{tex(-k)}x}}$ حيث $C\in\mathbb{{R}}$",
                                                                  rf"$y={kt}x+C$ حيث $C\in\mathbb{{R}}$", rf"$y=Ce^{{x}}{signed(k)}$ حيث $C\in\mathbb{{R}}$"],
                      r"حلول $y'=ay$ هي $y=Ce^{ax}$.", rf"$a={kt}$.", [rf"$y'=ay$ مع $a={kt}$", rf"$y=Ce^{{{kt}x}}$"]))
    for k in (2, 5, 3):
        out.append(fc("integrals", "exp_integral", 3,
                      rf"قيمة التكامل $\int_{{0}}^{{\ln {k}}}e^{{x}}\,dx$:",
                      f"${k - 1}$", [f"${k}$", rf"$\ln {k}$", rf"$e^{{{k}}}-1$"],
                      r"دالة أصلية لـ $e^{x}$ هي $e^{x}$ و $e^{\ln a}=a$.",
                      rf"$e^{{\ln {k}}}-e^{{0}}={k}-1={k - 1}$.", [rf"$\left[e^{{x}}\right]_{{0}}^{{\ln {k}}}$", rf"$={k}-1={k - 1}$"]))
    for a in (3, 2, 6):
        out.append(fc("integrals", "area_integral", 3,
                      rf"مساحة الحيّز المحدد بمنحنى $f(x)=x^{{2}}$ ومحور الفواصل والمستقيمين $x=0$ و $x={a}$، بوحدة المساحة:",
                      m(F(a ** 3, 3)), [m(F(a * a, 2)), m(a ** 3), m(2 * a), m(a * a)],
                      r"$f\ge 0$ على المجال، فالمساحة هي $\int_{0}^{a}x^{2}\,dx$.".replace("{a}", str(a)),
                      rf"$\left[\frac{{x^{{3}}}}{{3}}\right]_{{0}}^{{{a}}}={tex(F(a ** 3, 3))}$.",
                      [r"$F(x)=\frac{x^{3}}{3}$", rf"$F({a})-F(0)={tex(F(a ** 3, 3))}$"]))
    for a, b, n in ((2, 1, 2), (3, 1, 3), (3, -1, 2)):
        val = F((a + b) ** (n + 1) - b ** (n + 1), a * (n + 1))
        out.append(fc("integrals", "power_integral", 4,
                      rf"قيمة التكامل $\int_{{0}}^{{1}}({poly((a, 1), (b, 0))})^{{{n}}}\,dx$:",
                      m(val), [m(F((a + b) ** (n + 1) - b ** (n + 1), n + 1)), m(F((a + b) ** n - b ** n)),
                               m(F((a + b) ** (n + 1), a * (n + 1))), m(F((a + b) ** (n + 1) - b ** (n + 1), n))],
                      r"دالة أصلية لـ $(ax+b)^{n}$ هي $\frac{(ax+b)^{n+1}}{a(n+1)}$.",
                      rf"$\left[\frac{{({poly((a, 1), (b, 0))})^{{{n + 1}}}}}{{{a * (n + 1)}}}\right]_{{0}}^{{1}}={tex(val)}$.",
                      [rf"$F(x)=\frac{{({poly((a, 1), (b, 0))})^{{{n + 1}}}}}{{{a * (n + 1)}}}$",
                       rf"$F(1)-F(0)=\frac{{{(a + b) ** (n + 1)}-({b ** (n + 1)})}}{{{a * (n + 1)}}}={tex(val)}$"]))
    for p, q, c, L in ((3, -1, 2, 5), (4, 2, 3, 6), (-2, 5, 2, 4)):
        s = p + q
        right = c * s + L
        out.append(fc("integrals", "integral_linearity", 4,
                      rf"$\int_{{0}}^{{2}}f(x)\,dx={p}$ و $\int_{{2}}^{{{L}}}f(x)\,dx={q}$. قيمة $\int_{{0}}^{{{L}}}\left({c}f(x)+1\right)dx$:",
                      f"${right}$", [f"${c * s}$", f"${c * s + 1}$", f"${s + L}$", f"${c * s + 2}$"],
                      "علاقة شال ثم الخطية: تكامل الثابت $1$ على مجال طوله $L$ هو $L$.".replace("$L$", f"${L}$"),
                      rf"${c}\times({p}{signed(q)})+{L}={right}$.",
                      [rf"$\int_{{0}}^{{{L}}}f(x)\,dx={p}{signed(q)}={s}$", rf"$\int_{{0}}^{{{L}}}1\,dx={L}$", rf"${c}\times {s}+{L}={right}$"]))
    for a, b, y0 in ((-2, 6, 5), (3, -6, 4)):
        ell = F(-b, a)
        cst = y0 - ell

        def sol(c, k, e):
            return f"$y={tex(c) if c != 1 else ''}e^{{{tex(k)}x}}{signed(e)}$"
        out.append(fc("differential_equations", "differential_equation", 5,
                      rf"حل المعادلة التفاضلية $y'={a}y{signed(b)}$ الذي يحقق $y(0)={y0}$ هو:",
                      sol(cst, a, ell), [sol(F(y0), a, ell), sol(cst, -a, ell), sol(cst, a, -ell)],
                      r"حلول $y'=ay+b$ هي $y=Ce^{ax}-\frac{b}{a}$، ثم $y(0)$ يعطي $C$.",
                      rf"$-\frac{{b}}{{a}}={tex(ell)}$ و $C+{tex(ell)}={y0}$ إذن $C={tex(cst)}$.".replace("+-", "-"),
                      [rf"$y=Ce^{{{a}x}}{signed(ell)}$", rf"$C={y0}{signed(-ell)}={tex(cst)}$", sol(cst, a, ell)]))
    return out


# --- M5: exponential and logarithm -----------------------------------------------------------

def m5():
    out = []
    for a, b, c in ((3, 5, 2), (4, -1, 6), (2, 7, 4)):
        e = a + b - c
        out.append(fc("exponential", "exp_rules", 1,
                      rf"العدد $\frac{{e^{{{a}}}\times e^{{{b}}}}}{{e^{{{c}}}}}$ يساوي:",
                      f"$e^{{{e}}}$", [f"$e^{{{a * b - c}}}$", f"$e^{{{tex(F(a * b, c))}}}$", f"$e^{{{a + b + c}}}$"],
                      r"$e^{a}\times e^{b}=e^{a+b}$ و $\frac{e^{a}}{e^{b}}=e^{a-b}$.",
                      rf"${a}{signed(b)}-{c}={e}$.".replace("-(", "-"), [rf"$e^{{{a}}}\times e^{{{b}}}=e^{{{a + b}}}$", rf"$\frac{{e^{{{a + b}}}}}{{e^{{{c}}}}}=e^{{{e}}}$"]))
    for a, b, k in ((12, 3, 2), (24, 3, 2), (54, 2, 3)):
        q = a // b
        # q is a power of k
        n = 0
        while k ** n < q:
            n += 1
        out.append(fc("logarithm", "log_rules", 1,
                      rf"العدد $\ln {a}-\ln {b}$ يساوي:",
                      rf"${n}\ln {k}$", [rf"$\ln {a - b}$", rf"$\frac{{\ln {a}}}{{\ln {b}}}$", rf"${q}\ln {k}$"],
                      r"$\ln a-\ln b=\ln\frac{a}{b}$ و $\ln\left(a^{n}\right)=n\ln a$.",
                      rf"$\ln\frac{{{a}}}{{{b}}}=\ln {q}=\ln\left({k}^{{{n}}}\right)={n}\ln {k}$.",
                      [rf"$\ln {a}-\ln {b}=\ln {q}$", rf"$\ln {q}={n}\ln {k}$"]))
    for a, b, c, d in ((2, -1, 1, 3), (3, 2, 1, -4), (5, 1, 2, 7)):
        x = F(d - b, a - c)
        out.append(fc("exponential", "exp_equation", 2,
                      rf"حل المعادلة $e^{{{poly((a, 1), (b, 0))}}}=e^{{{poly((c, 1), (d, 0))}}}$ في $\mathbb{{R}}$:",
                      f"$x={tex(x)}$", [f"$x={tex(F(d + b, a - c))}$", f"$x={tex(F(d - b, a + c))}$", f"$x={tex(-x)}$"],
                      r"$e^{a}=e^{b}$ تعني $a=b$.", rf"${poly((a, 1), (b, 0))}={poly((c, 1), (d, 0))}$ إذن $x={tex(x)}$.",
                      [rf"${poly((a - c, 1))}={d - b}$", f"$x={tex(x)}$"]))
    for a, b, c in ((2, -1, 5), (3, 1, 7), (1, -4, 2)):
        x = F(c - b, a)
        out.append(fc("logarithm", "log_equation", 2,
                      rf"حل المعادلة $\ln({poly((a, 1), (b, 0))})=\ln {c}$:",
                      f"$x={tex(x)}$", [f"$x={tex(F(c + b, a))}$", f"$x={tex(F(c, a))}$", f"$x={tex(F(c - b))}$", f"$x={tex(x + 1)}$"],
                      r"$\ln a=\ln b$ تعني $a=b$ مع $a>0$.",
                      rf"${poly((a, 1), (b, 0))}={c}$ و ${poly((a, 1), (b, 0))}>0$ محقق.",
                      [rf"${poly((a, 1), (b, 0))}={c}$", rf"$x={tex(x)}$"]))
    for expr, right in ((r"e^{x}-5x", r"+\infty"), (r"\ln x-2x", r"-\infty"), (r"x-3\ln x", r"+\infty")):
        other = r"-\infty" if right == r"+\infty" else r"+\infty"
        out.append(fc("exp_log_study", "compared_growth", 3,
                      rf"$\lim\limits_{{x\to+\infty}}\left({expr}\right)$ تساوي:",
                      f"${right}$", [f"${other}$", "$0$", "$1$"],
                      r"حالة عدم تعيين $\infty-\infty$: أخرج الحد الغالب عاملاً مشتركًا.",
                      r"$e^{x}$ تغلب $x$، و $x$ تغلب $\ln x$ عند $+\infty$.",
                      [rf"نحلل العبارة بإخراج الحد الغالب", f"النهاية ${right}$"]))
    for x0, k in ((1, 3), (2, 1), (3, 7)):
        out.append(fc("logarithm", "log_derivative", 3,
                      rf"$f(x)=\ln\left(x^{{2}}+{k}\right)$. العدد $f'({x0})$ يساوي:",
                      m(F(2 * x0, x0 * x0 + k)), [m(F(1, x0 * x0 + k)), m(F(x0, x0 * x0 + k)), m(F(2 * x0)), m(F(2 * x0, k))],
                      r"$\left(\ln u\right)'=\frac{u'}{u}$.", rf"$f'(x)=\frac{{2x}}{{x^{{2}}+{k}}}$.",
                      [rf"$f'({x0})=\frac{{{2 * x0}}}{{{x0 * x0 + k}}}$", f"$={tex(F(2 * x0, x0 * x0 + k))}$"]))
    for a, k in ((1, 3), (2, 5), (-1, 4)):
        hi = k + a

        def iv(lo, top):
            return rf"$\left]{lo};{top}\right[$"
        out.append(fc("logarithm", "log_inequality", 4,
                      rf"مجموعة حلول المتراجحة $\ln({poly((1, 1), (-a, 0))})<\ln {k}$:",
                      iv(a, hi), [iv(r"-\infty", hi), iv(a, k), iv(hi, r"+\infty")],
                      r"لا تنس شرط الوجود: ما داخل $\ln$ موجب تمامًا.",
                      rf"${poly((1, 1), (-a, 0))}>0$ و ${poly((1, 1), (-a, 0))}<{k}$ إذن ${a}<x<{hi}$.",
                      [rf"شرط الوجود $x>{a}$", rf"$\ln$ متزايدة: ${poly((1, 1), (-a, 0))}<{k}$", rf"$x<{hi}$"]))
    for k in (F(-1), F(-2), F(-1, 3)):
        x = -1 / k
        out.append(fc("exp_log_study", "exp_extremum", 4,
                      rf"$f(x)=xe^{{{tex(k) if k != -1 else '-'}x}}$. فاصلة النقطة التي تبلغ فيها $f$ قيمتها العظمى:",
                      m(x), [m(-x), m(k), "$0$", m(1 - k), m(2 * x)],
                      r"$\left(xe^{kx}\right)'=(1+kx)e^{kx}$.",
                      rf"$f'(x)=\left(1{signed(k) if k != -1 else '-'}x\right)e^{{{tex(k) if k != -1 else '-'}x}}$ تنعدم وتغيّر إشارتها عند $x={tex(x)}$.",
                      [rf"$f'(x)=\left(1{signed(k) if k != -1 else '-'}x\right)e^{{{tex(k) if k != -1 else '-'}x}}$", rf"$e^{{{tex(k) if k != -1 else '-'}x}}>0$", f"$x={tex(x)}$"]))
    for start, limit in ((300, 10000), (50, 5000)):
        n = 0
        while start * 2 ** n <= limit:
            n += 1
        out.append(fc("exp_log_study", "log_model", 5,
                      rf"عدد البكتيريا في مزرعة يتضاعف كل ساعة، وكان في البداية ${start}$. بعد كم ساعة يتجاوز ${limit}$ لأول مرة؟",
                      f"${n}$", [f"${n - 1}$", f"${limit // start}$", f"${n + 1}$"],
                      rf"حلّ المتراجحة ${start}\times 2^{{n}}>{limit}$ باستعمال $\ln$.",
                      rf"$n>\frac{{\ln {tex(F(limit, start))}}}{{\ln 2}}$، وأصغر عدد طبيعي هو ${n}$.".replace(r"\ln \frac", r"\ln\frac"),
                      [rf"$2^{{n}}>{tex(F(limit, start))}$", rf"$2^{{{n - 1}}}={2 ** (n - 1)}$ و $2^{{{n}}}={2 ** n}$", f"$n={n}$"]))
    return out


# --- M6: complex numbers and transformations -----------------------------------------------

def m6():
    out = []
    for a, b in (((2, 3), (1, -1)), ((1, 2), (3, 4)), ((-1, 2), (2, 1))):
        p = cmul(a, b)
        wrong_sign = (a[0] * b[0] + a[1] * b[1], a[0] * b[1] + a[1] * b[0])
        out.append(fc("complex", "complex_product", 1,
                      rf"الشكل الجبري للعدد $({cx(*a)})({cx(*b)})$ هو:",
                      f"${cx(*p)}$", [f"${cx(*wrong_sign)}$", f"${cx(a[0] * b[0], a[1] * b[1])}$", f"${cx(p[0], -p[1])}$"],
                      r"انشر ثم استعمل $i^{2}=-1$.",
                      rf"${a[0] * b[0]}{signed(a[0] * b[1])}i{signed(a[1] * b[0])}i{signed(a[1] * b[1])}i^{{2}}={cx(*p)}$.",
                      [rf"$i^{{2}}=-1$", f"$={cx(*p)}$"]))
    for a, b in ((3, 4), (5, -12), (-6, 8)):
        r = isqrt(a * a + b * b)
        out.append(fc("complex", "modulus", 1,
                      rf"طويلة العدد المركب $z={cx(a, b)}$ هي:",
                      f"${r}$", [f"${a * a + b * b}$", f"${abs(a) + abs(b)}$", f"${a + b}$", f"${r + 1}$"],
                      r"$|a+ib|=\sqrt{a^{2}+b^{2}}$.", rf"$|z|=\sqrt{{{a * a}+{b * b}}}=\sqrt{{{a * a + b * b}}}={r}$.",
                      [rf"$a^{{2}}+b^{{2}}={a * a + b * b}$", rf"$|z|={r}$"]))
    for a, b in (((1, 2), (1, 1)), ((3, 1), (1, -1)), ((4, 2), (1, 3))):
        q = cdiv(a, b)
        out.append(fc("complex", "complex_quotient", 2,
                      rf"الشكل الجبري للعدد $\frac{{{cx(*a)}}}{{{cx(*b)}}}$ هو:",
                      f"${cx(*q)}$", [f"${cx(F(a[0], b[0]), F(a[1], b[1]))}$", f"${cx(q[0], -q[1])}$", f"${cx(*cmul(a, (b[0], -b[1])))}$"],
                      "اضرب البسط والمقام في مرافق المقام.",
                      rf"$\frac{{({cx(*a)})({cx(b[0], -b[1])})}}{{{b[0] ** 2 + b[1] ** 2}}}={cx(*q)}$.",
                      [rf"المقام: ${b[0] ** 2 + b[1] ** 2}$", rf"البسط: ${cx(*cmul(a, (b[0], -b[1])))}$", f"$={cx(*q)}$"]))
    for z, theta in ((r"2+2i", F(1, 4)), (r"-3+3i", F(3, 4)), (r"\sqrt{3}+i", F(1, 6))):
        out.append(fc("complex", "argument", 2,
                      rf"عمدة للعدد المركب $z={z}$ هي:",
                      f"${pi_multiple(theta)}$", [f"${pi_multiple(-theta)}$", f"${pi_multiple(F(1, 2) - theta)}$", f"${pi_multiple(theta + F(1, 2))}$", f"${pi_multiple(1 - theta)}$", f"${pi_multiple(theta + 1)}$", f"${pi_multiple(F(1, 3))}$"],
                      r"$\cos\theta=\frac{a}{|z|}$ و $\sin\theta=\frac{b}{|z|}$.",
                      rf"نجد $\cos\theta$ و $\sin\theta$ من الطويلة فنحصل على $\theta={pi_multiple(theta)}$.",
                      [r"نحسب $|z|$", rf"$\theta={pi_multiple(theta)}$"]))
    for a, b in ((1, 2), (2, 3), (-1, 1)):
        sol = rf"$\left\{{{cx(a, -b)};{cx(a, b)}\right\}}$"
        out.append(fc("complex_equations", "complex_quadratic", 3,
                      rf"مجموعة حلول المعادلة $z^{{2}}{signed(-2 * a) if a != 0 else ''}z+{a * a + b * b}=0$ في $\mathbb{{C}}$:".replace("{-2}z", "-2z").replace("+2z", "+2z"),
                      sol, [rf"$\left\{{{cx(-a, -b)};{cx(-a, b)}\right\}}$", rf"$\left\{{{cx(a, -2 * b)};{cx(a, 2 * b)}\right\}}$", r"$\varnothing$"],
                      r"$\Delta<0$: الحلان $\frac{-b\pm i\sqrt{-\Delta}}{2a}$.",
                      rf"$\Delta={4 * a * a}-{4 * (a * a + b * b)}={-4 * b * b}=({2 * b}i)^{{2}}$.",
                      [rf"$\Delta={-4 * b * b}$", rf"$z={cx(a, b)}$ أو $z={cx(a, -b)}$"]))
    for base, n in (((1, 1), 4), ((1, 1), 6), ((1, -1), 8)):
        p = (1, 0)
        for _ in range(n):
            p = cmul(p, base)
        out.append(fc("complex_equations", "complex_power", 3,
                      rf"العدد $({cx(*base)})^{{{n}}}$ يساوي:",
                      f"${cx(*p)}$", [f"${cx(-p[0], -p[1])}$", f"${cx(p[1], p[0])}$", f"${2 ** n}$", f"${cx(2 ** (n // 2) if p[0] == 0 else -p[0], 0)}$"],
                      r"اكتب العدد على الشكل الأسي: $1+i=\sqrt{2}e^{i\frac{\pi}{4}}$.",
                      rf"$({cx(*base)})^{{2}}={cx(*cmul(base, base))}$ ثم نرفع إلى القوة ${n // 2}$.",
                      [rf"$({cx(*base)})^{{2}}={cx(*cmul(base, base))}$", rf"$({cx(*cmul(base, base))})^{{{n // 2}}}={cx(*p)}$"]))
    names = {"iso_right": r"قائم ومتساوي الساقين في $A$", "right": r"قائم في $A$ وليس متساوي الساقين",
             "equi": "متقايس الأضلاع", "iso": r"متساوي الساقين في $A$ وليس قائمًا"}
    for za, zb, q in (((1, 1), (3, 2), (0, 1)), ((0, 2), (2, -1), (0, -1)), ((2, 0), (3, 1), (0, 2))):
        zc = (za[0] + cmul(q, (zb[0] - za[0], zb[1] - za[1]))[0], za[1] + cmul(q, (zb[0] - za[0], zb[1] - za[1]))[1])
        kind = "iso_right" if q[0] == 0 and abs(q[1]) == 1 else "right"
        out.append(fc("complex_equations", "triangle_nature", 4,
                      rf"النقط $A$ و $B$ و $C$ لاحقاتها $z_{{A}}={cx(*za)}$ و $z_{{B}}={cx(*zb)}$ و $z_{{C}}={cx(*zc)}$. المثلث $ABC$:",
                      names[kind], [v for k, v in names.items() if k != kind],
                      r"احسب $\frac{z_{C}-z_{A}}{z_{B}-z_{A}}$.",
                      rf"$\frac{{z_{{C}}-z_{{A}}}}{{z_{{B}}-z_{{A}}}}={cx(*q)}$: طويلته ${abs(q[1])}$ وعمدته ${pi_multiple(F(1, 2) if q[1] > 0 else F(-1, 2))}$.",
                      [rf"$z_{{C}}-z_{{A}}={cx(zc[0] - za[0], zc[1] - za[1])}$", rf"$z_{{B}}-z_{{A}}={cx(zb[0] - za[0], zb[1] - za[1])}$",
                       rf"النسبة ${cx(*q)}$"]))
    for w, z in (((1, 0), (3, 2)), ((0, 1), (2, 1)), ((-1, 1), (1, 3))):
        d = (z[0] - w[0], z[1] - w[1])
        img = (w[0] + cmul((0, 1), d)[0], w[1] + cmul((0, 1), d)[1])
        no_centre = cmul((0, 1), z)
        minus = (w[0] + cmul((0, -1), d)[0], w[1] + cmul((0, -1), d)[1])
        out.append(fc("transformations", "rotation_image", 4,
                      rf"الدوران الذي مركزه $\Omega({cx(*w)})$ وزاويته $\frac{{\pi}}{{2}}$ يحوّل النقطة $M({cx(*z)})$ إلى النقطة ذات اللاحقة:",
                      f"${cx(*img)}$", [f"${cx(*no_centre)}$", f"${cx(*minus)}$", f"${cx(img[0] + 1, img[1])}$"],
                      r"$z'-\omega=e^{i\frac{\pi}{2}}(z-\omega)=i(z-\omega)$.",
                      rf"$z'={cx(*w)}+i({cx(*d)})={cx(*img)}$.".replace("$z'=0+", "$z'="),
                      [rf"$z-\omega={cx(*d)}$", rf"$i(z-\omega)={cx(*cmul((0, 1), d))}$", rf"$z'={cx(*img)}$"]))
    for a, b in (((1, 1), (2, 0)), ((0, 2), (1, -2))):
        one_minus = (1 - a[0], -a[1])
        om = cdiv(b, one_minus)
        out.append(fc("transformations", "similitude_centre", 5,
                      rf"التشابه المباشر $z'={cx(*a) if a[0] == 0 else '(' + cx(*a) + ')'}z{'+' if b[0] > 0 or (b[0] == 0 and b[1] > 0) else ''}{cx(*b)}$ مركزه النقطة ذات اللاحقة:",
                      f"${cx(*om)}$", [f"${cx(*cdiv(b, (1 + a[0], a[1])))}$", f"${cx(-om[0], -om[1])}$", f"${cx(*b)}$"],
                      r"المركز هو النقطة الصامدة: $\omega=a\omega+b$.",
                      rf"$\omega=\frac{{{cx(*b)}}}{{{cx(*one_minus)}}}={cx(*om)}$.",
                      [rf"$\omega(1-a)=b$", rf"$1-a={cx(*one_minus)}$", rf"$\omega={cx(*om)}$"]))
    return out


# --- M7: geometry in space ------------------------------------------------------------------

def lin3(a, b, c, d=0):
    """ax+by+cz+d in TeX, without the terms of coefficient 0 and the 1s."""
    out = ""
    for coef, var in ((a, "x"), (b, "y"), (c, "z")):
        if coef == 0:
            continue
        body = ("" if abs(coef) == 1 else str(abs(coef))) + var
        out += ("-" if coef < 0 else ("+" if out else "")) + body
    return out + signed(d)


def lin_t(p0, u):
    """p0+ut, the coordinate of a parametric line."""
    return poly((u, 1), (p0, 0)).replace("x", "t")


def pt(p):
    return "(" + ";".join(str(v) for v in p) + ")"


def m7():
    out = []
    for a, d in (((1, 2, 3), (2, 1, 2)), ((0, -1, 2), (1, 4, 8)), ((2, 0, -1), (2, 3, 6))):
        b = tuple(x + y for x, y in zip(a, d))
        r = isqrt(sum(x * x for x in d))
        out.append(fc("space_products", "space_distance", 1,
                      rf"في معلم متعامد ومتجانس: $A{pt(a)}$ و $B{pt(b)}$. المسافة $AB$ تساوي:",
                      f"${r}$", [f"${r * r}$", f"${sum(d)}$", rf"$\sqrt{{{sum(d)}}}$", f"${r + 1}$"],
                      r"$AB=\sqrt{(x_{B}-x_{A})^{2}+(y_{B}-y_{A})^{2}+(z_{B}-z_{A})^{2}}$.",
                      rf"$AB=\sqrt{{{d[0] ** 2}+{d[1] ** 2}+{d[2] ** 2}}}={r}$.",
                      [rf"$\overrightarrow{{AB}}{pt(d)}$", rf"$AB=\sqrt{{{r * r}}}={r}$"]))
    for u, v in (((1, 2, -1), (3, 0, 2)), ((2, -1, 4), (1, 3, 1)), ((-1, 2, 2), (2, 2, -1))):
        dot = sum(x * y for x, y in zip(u, v))
        out.append(fc("space_products", "space_dot", 1,
                      rf"الجداء السلمي $\vec{{u}}\cdot\vec{{v}}$ للشعاعين $\vec{{u}}{pt(u)}$ و $\vec{{v}}{pt(v)}$:",
                      f"${dot}$", [f"${sum(x + y for x, y in zip(u, v))}$", f"${u[0] * v[0] + u[1] * v[1]}$", f"${-dot}$", f"${dot + 1}$"],
                      r"$\vec{u}\cdot\vec{v}=xx'+yy'+zz'$.",
                      rf"${u[0]}\times {v[0]}+({u[1]})\times {v[1]}+({u[2]})\times ({v[2]})={dot}$.",
                      [rf"$xx'+yy'+zz'$", f"$={dot}$"]))
    for a, b, c, d in ((2, -1, 3, 5), (1, 4, -2, -3), (3, 0, 1, 2)):
        eq = lin3(a, b, c, d) + "=0"
        out.append(fc("space_lines_planes", "plane_normal", 2,
                      rf"شعاع ناظمي للمستوي $(P): {eq}$ هو:",
                      rf"$\vec{{n}}{pt((a, b, c))}$", [rf"$\vec{{n}}{pt((a, b, d))}$", rf"$\vec{{n}}{pt((b, c, d))}$", rf"$\vec{{n}}{pt((a, b, c, d))}$"],
                      r"المستوي $ax+by+cz+d=0$ له الشعاع الناظمي $\vec{n}(a;b;c)$.",
                      rf"المعاملات ${a}$ و ${b}$ و ${c}$ تعطي الشعاع الناظمي.", [rf"$\vec{{n}}{pt((a, b, c))}$"]))
    for n, p in (((1, 2, -1), (2, 1, 3)), ((3, -1, 2), (1, 4, -2)), ((2, 2, 1), (-1, 3, 5))):
        d = -sum(x * y for x, y in zip(n, p))
        out.append(fc("space_lines_planes", "plane_through_point", 2,
                      rf"قيمة العدد $d$ التي تجعل النقطة $A{pt(p)}$ تنتمي إلى المستوي ${lin3(*n)}+d=0$:",
                      f"${d}$", [f"${-d}$", f"${sum(p)}$", f"${d + 1}$"],
                      "عوّض إحداثيات $A$ في معادلة المستوي.",
                      rf"${-d}+d=0$ إذن $d={d}$.", [rf"${n[0]}\times {p[0]}+{n[1]}\times {p[1]}+({n[2]})\times {p[2]}={-d}$".replace("+-", "-"), f"$d={d}$"]))
    for p0, u, xt in (((1, -1, 0), (2, 1, 3), 5), ((1, 2, 1), (1, -1, 2), 3), ((3, 0, -2), (-1, 2, 1), 1)):
        t = F(xt - p0[0], u[0])
        q = tuple(p0[i] + t * u[i] for i in range(3))
        qt = "(" + ";".join(tex(v) for v in q) + ")"
        wrong_t = tuple(p0[i] + (t + 1) * u[i] for i in range(3))
        out.append(fc("space_lines_planes", "line_parametric", 3,
                      rf"المستقيم $(\Delta)$ له التمثيل الوسيطي $x={lin_t(p0[0], u[0])}$ ، $y={lin_t(p0[1], u[1])}$ ، $z={lin_t(p0[2], u[2])}$ حيث $t\in\mathbb{{R}}$. النقطة من $(\Delta)$ التي فاصلتها ${xt}$ هي:",
                      f"${qt}$", ["$(" + ";".join(tex(v) for v in wrong_t) + ")$", "$(" + ";".join(tex(v) for v in (xt, u[1], u[2])) + ")$",
                                  "$(" + ";".join(tex(v) for v in (xt, p0[1] + xt * u[1], p0[2] + xt * u[2])) + ")$"],
                      "ابحث أولاً عن قيمة الوسيط $t$ من الفاصلة.",
                      rf"${lin_t(p0[0], u[0])}={xt}$ تعطي $t={tex(t)}$.",
                      [rf"$t={tex(t)}$", f"$y={tex(q[1])}$ و $z={tex(q[2])}$"]))
    for n, d, p in (((1, 2, 2), -4, (3, 1, 2)), ((2, 3, 6), 5, (1, -1, 1)), ((2, -1, 2), 1, (0, 3, 4))):
        norm = isqrt(sum(x * x for x in n))
        num = sum(x * y for x, y in zip(n, p)) + d
        out.append(fc("space_products", "distance_to_plane", 3,
                      rf"بُعد النقطة $A{pt(p)}$ عن المستوي ${lin3(*n, d)}=0$:",
                      m(F(abs(num), norm)), [m(abs(num)), m(F(abs(num), norm * norm)), m(F(abs(num - d), norm))],
                      r"$d(A,P)=\frac{|ax_{A}+by_{A}+cz_{A}+d|}{\sqrt{a^{2}+b^{2}+c^{2}}}$.",
                      rf"البسط $|{num}|={abs(num)}$ والمقام $\sqrt{{{norm * norm}}}={norm}$.",
                      [rf"$|{num}|={abs(num)}$", rf"$\sqrt{{{norm * norm}}}={norm}$", rf"$d={tex(F(abs(num), norm))}$"]))
    for p0, u, n, d in (((1, 0, 2), (1, 1, -1), (1, 2, 1), -9), ((0, 1, -1), (2, -1, 1), (1, 1, 1), -4), ((2, 2, 0), (1, 0, 2), (2, -1, 1), -8)):
        k = sum(a * b for a, b in zip(n, u))
        t = F(-(sum(a * b for a, b in zip(n, p0)) + d), k)
        q = tuple(p0[i] + t * u[i] for i in range(3))
        fmt = lambda v: "$(" + ";".join(tex(x) for x in v) + ")$"  # noqa: E731
        out.append(fc("space_lines_planes", "line_plane_intersection", 4,
                      rf"المستقيم المار بالنقطة $A{pt(p0)}$ وشعاع توجيهه $\vec{{u}}{pt(u)}$ يقطع المستوي ${lin3(*n, d)}=0$ في النقطة:",
                      fmt(q), [fmt(tuple(p0[i] - t * u[i] for i in range(3))), fmt(tuple(p0[i] + (t + 1) * u[i] for i in range(3))),
                               fmt(tuple(t * u[i] for i in range(3)))],
                      "عوّض التمثيل الوسيطي للمستقيم في معادلة المستوي واحسب $t$.",
                      rf"المعادلة في $t$ تعطي $t={tex(t)}$.",
                      [rf"${poly((k, 1), (sum(a * b for a, b in zip(n, p0)) + d, 0)).replace('x', 't')}=0$", rf"$t={tex(t)}$", f"النقطة {fmt(q)}"]))
    for n1, n2m in (((1, 2, -1), (1, 3)), ((2, -1, 3), (2, -1)), ((1, 1, 1), (4, -2))):
        # n2 = (m, b, c): n1.n2 = 0 gives m
        b, c = n2m
        mval = F(-(n1[1] * b + n1[2] * c), n1[0])
        out.append(fc("space_products", "perpendicular_planes", 4,
                      rf"المستويان $(P): {lin3(*n1, 1)}=0$ و $(Q): mx{'+' if b > 0 else ''}{lin3(0, b, c, -2)}=0$ متعامدان من أجل $m$ يساوي:",
                      m(mval), [m(-mval), m(F(n1[1] * b + n1[2] * c, n1[0]) + 1), m(n1[0]), m(mval + 2), m(b * c)],
                      "مستويان متعامدان إذا كان شعاعاهما الناظميان متعامدين.",
                      rf"$\vec{{n}}\cdot\vec{{n'}}={poly((n1[0], 1), (n1[1] * b + n1[2] * c, 0)).replace('x', 'm')}=0$.",
                      [rf"$\vec{{n}}{pt(n1)}$ و $\vec{{n'}}(m;{b};{c})$", rf"$m={tex(mval)}$"]))
    for a, b, c in ((3, 4, 6), (2, 5, 3)):
        v = F(a * b * c, 6)
        out.append(fc("space_products", "tetrahedron_volume", 5,
                      rf"$O$ مبدأ المعلم و $A({a};0;0)$ و $B(0;{b};0)$ و $C(0;0;{c})$. حجم رباعي الوجوه $OABC$:",
                      m(v), [m(a * b * c), m(F(a * b * c, 3)), m(F(a * b * c, 2))],
                      r"حجم الهرم $\frac{1}{3}\times$ مساحة القاعدة $\times$ الارتفاع.",
                      rf"القاعدة $OAB$ مساحتها $\frac{{{a}\times {b}}}{{2}}$ والارتفاع $OC={c}$.",
                      [rf"مساحة $OAB$: ${tex(F(a * b, 2))}$", rf"$V=\frac{{1}}{{3}}\times {tex(F(a * b, 2))}\times {c}={tex(v)}$"]))
    return out


# --- M8: probability ------------------------------------------------------------------------

def m8():
    out = []
    for n, k, what in ((10, 3, "تلاميذ"), (8, 2, "كرات"), (12, 4, "سؤالاً")):
        out.append(fc("counting", "combinations", 1,
                      rf"عدد الطرق لاختيار ${k}$ من بين ${n}$ {what} دون ترتيب هو:",
                      f"${comb(n, k)}$", [f"${perm(n, k)}$", f"${n ** k}$", f"${n * k}$"],
                      r"الاختيار دون ترتيب ودون تكرار: $C_{n}^{k}=\frac{n!}{k!\,(n-k)!}$.",
                      rf"$C_{{{n}}}^{{{k}}}={comb(n, k)}$.",
                      [rf"$C_{{{n}}}^{{{k}}}=\frac{{{perm(n, k)}}}{{{perm(k, k)}}}$", f"$={comb(n, k)}$"]))
    for n, k in ((8, 3), (10, 2), (6, 4)):
        out.append(fc("counting", "arrangements", 1,
                      rf"في سباق يشارك فيه ${n}$ عدّائين. عدد الترتيبات الممكنة للمراتب الـ ${k}$ الأولى هو:",
                      f"${perm(n, k)}$", [f"${comb(n, k)}$", f"${n ** k}$", f"${n * k}$"],
                      r"الترتيب مهم ودون تكرار: $A_{n}^{k}=n(n-1)\cdots(n-k+1)$.",
                      rf"$A_{{{n}}}^{{{k}}}={TIMES.join(str(n - i) for i in range(k))}={perm(n, k)}$.",
                      [rf"$A_{{{n}}}^{{{k}}}={TIMES.join(str(n - i) for i in range(k))}$", f"$={perm(n, k)}$"]))
    for pa, pab in ((F(1, 2), F(1, 5)), (F(2, 5), F(1, 10)), (F(3, 5), F(3, 10))):
        out.append(fc("probability", "conditional_probability", 2,
                      rf"$P(A)={dec(pa)}$ و $P(A\cap B)={dec(pab)}$. الاحتمال الشرطي $P_{{A}}(B)$ يساوي:",
                      f"${dec(pab / pa)}$", [f"${dec(pab * pa)}$", f"${dec(pa / pab)}$", f"${dec(pa - pab)}$", f"${dec(pa + pab)}$"],
                      r"$P_{A}(B)=\frac{P(A\cap B)}{P(A)}$.",
                      rf"$P_{{A}}(B)=\frac{{{dec(pab)}}}{{{dec(pa)}}}={dec(pab / pa)}$.",
                      [rf"$\frac{{{dec(pab)}}}{{{dec(pa)}}}$", f"$={dec(pab / pa)}$"]))
    for values, probs in (((-2, 1, 4), (F(1, 2), F(1, 4), F(1, 4))), ((0, 2, 5), (F(1, 2), F(3, 10), F(1, 5))), ((-1, 3, 6), (F(3, 5), F(1, 5), F(1, 5)))):
        e = sum(v * p for v, p in zip(values, probs))
        plain = F(sum(values), len(values))
        table = " ، ".join(rf"$P(X={v})={dec(p)}$" for v, p in zip(values, probs))
        out.append(fc("probability", "expectation", 2,
                      f"المتغير العشوائي $X$ يأخذ القيم ${values[0]}$ و ${values[1]}$ و ${values[2]}$ مع {table}. الأمل الرياضي $E(X)$:",
                      f"${dec(e)}$", [f"${dec(plain)}$", f"${dec(sum(abs(v) * p for v, p in zip(values, probs)))}$", f"${dec(sum(values))}$", f"${dec(e + 1)}$"],
                      r"$E(X)=\sum x_{i}\,P(X=x_{i})$.",
                      "نضرب كل قيمة في احتمالها ثم نجمع.",
                      ["$E(X)=" + "+".join(rf"({v})\times {dec(p)}" for v, p in zip(values, probs)) + "$", f"$={dec(e)}$"]))
    for pa, pba, pbna in ((F(3, 5), F(1, 2), F(1, 4)), (F(1, 4), F(4, 5), F(2, 5)), (F(7, 10), F(1, 10), F(1, 5))):
        pb = pa * pba + (1 - pa) * pbna
        out.append(fc("probability", "total_probability", 3,
                      rf"$P(A)={dec(pa)}$ و $P_{{A}}(B)={dec(pba)}$ و $P_{{\overline{{A}}}}(B)={dec(pbna)}$. الاحتمال $P(B)$ يساوي:",
                      f"${dec(pb)}$", [f"${dec(pba + pbna)}$", f"${dec(pa * pba)}$", f"${dec(F(pba + pbna, 2))}$", f"${dec(pa * pba + pa * pbna)}$"],
                      "استعمل دستور الاحتمالات الكلية مع الجملة التامة $A$ و $\\overline{A}$.",
                      rf"$P(B)={dec(pa)}\times {dec(pba)}+{dec(1 - pa)}\times {dec(pbna)}={dec(pb)}$.",
                      [rf"$P(\overline{{A}})={dec(1 - pa)}$", rf"$P(B)={dec(pa * pba)}+{dec((1 - pa) * pbna)}={dec(pb)}$"]))
    for n, k, p in ((4, 2, F(1, 2)), (3, 1, F(1, 3)), (5, 2, F(1, 2))):
        right = comb(n, k) * p ** k * (1 - p) ** (n - k)
        out.append(fc("binomial", "binomial_probability", 3,
                      rf"$X$ يتبع قانون ثنائي الحد $\mathcal{{B}}\left({n};{tex(p)}\right)$. الاحتمال $P(X={k})$ يساوي:",
                      m(right), [m(p ** k * (1 - p) ** (n - k)), m(comb(n, k) * p ** k), m(F(k, n)), m(comb(n, k) * p ** n)],
                      r"$P(X=k)=C_{n}^{k}\,p^{k}(1-p)^{n-k}$.",
                      rf"$C_{{{n}}}^{{{k}}}\left({tex(p)}\right)^{{{k}}}\left({tex(1 - p)}\right)^{{{n - k}}}={tex(right)}$.",
                      [rf"$C_{{{n}}}^{{{k}}}={comb(n, k)}$", rf"$P(X={k})={tex(right)}$"]))
    for pa, pba, pbna in ((F(1, 2), F(3, 5), F(1, 5)), (F(3, 10), F(1, 2), F(1, 10)), (F(2, 5), F(3, 4), F(1, 4))):
        pb = pa * pba + (1 - pa) * pbna
        right = pa * pba / pb
        out.append(fc("probability", "bayes", 4,
                      rf"$P(A)={dec(pa)}$ و $P_{{A}}(B)={dec(pba)}$ و $P_{{\overline{{A}}}}(B)={dec(pbna)}$. الاحتمال $P_{{B}}(A)$ يساوي:",
                      m(right), [m(pba), m(pa * pba), m(pa * pba / pa), m(pba / pb), m(pa / pb)],
                      r"$P_{B}(A)=\frac{P(A\cap B)}{P(B)}$ و $P(B)$ من دستور الاحتمالات الكلية.",
                      rf"$P(A\cap B)={dec(pa * pba)}$ و $P(B)={dec(pb)}$.",
                      [rf"$P(A\cap B)={dec(pa)}\times {dec(pba)}={dec(pa * pba)}$", rf"$P(B)={dec(pb)}$", rf"$P_{{B}}(A)={tex(right)}$"]))
    for n, p in ((20, F(1, 4)), (50, F(1, 5)), (12, F(1, 3))):
        v = n * p * (1 - p)
        out.append(fc("binomial", "binomial_variance", 4,
                      rf"$X$ يتبع قانون ثنائي الحد $\mathcal{{B}}\left({n};{tex(p)}\right)$. التباين $V(X)$ يساوي:",
                      m(v), [m(n * p), m(n * p * p), m(n * (1 - p)), m(p * (1 - p))],
                      r"$V(X)=np(1-p)$ و $E(X)=np$.",
                      rf"$V(X)={n}\times {tex(p)}\times {tex(1 - p)}={tex(v)}$.",
                      [rf"$np={tex(n * p)}$", rf"$V(X)={tex(n * p)}\times {tex(1 - p)}={tex(v)}$"]))
    for n, p, what in ((3, F(1, 6), r"نرمي زهرة نرد متوازنة $3$ مرات"), (4, F(1, 4), r"نسحب مع الإرجاع $4$ مرات كرة من كيس فيه كرة حمراء وثلاث كرات بيضاء")):
        right = 1 - (1 - p) ** n
        target = "الرقم $6$ مرة واحدة على الأقل" if p == F(1, 6) else "كرة حمراء مرة واحدة على الأقل"
        out.append(fc("binomial", "at_least_one", 5,
                      f"{what}. احتمال الحصول على {target}:",
                      m(right), [m(n * p), m((1 - p) ** n), m(p ** n), m(1 - p ** n)],
                      "الحادثة العكسية: لا نحصل عليه ولا مرة.",
                      rf"$1-\left({tex(1 - p)}\right)^{{{n}}}={tex(right)}$.",
                      [rf"$P(\text{{ولا مرة}})=\left({tex(1 - p)}\right)^{{{n}}}={tex((1 - p) ** n)}$".replace(r"P(\text{ولا مرة})", r"P(X=0)"),
                       rf"$1-{tex((1 - p) ** n)}={tex(right)}$"]))
    return out


# --- M9: arithmetic ---------------------------------------------------------------------

def bezout(a, b):
    """(u, v) with a*u + b*v = gcd(a, b), by the extended Euclid algorithm."""
    if b == 0:
        return 1, 0
    u, v = bezout(b, a % b)
    return v, u - (a // b) * v


def m9():
    out = []
    for a, b in ((-47, 5), (-23, 4), (-61, 7)):
        q, r = divmod(a, b)
        out.append(fc("divisibility", "euclidean_division", 1,
                      rf"باقي القسمة الإقليدية للعدد ${a}$ على ${b}$ هو:",
                      f"${r}$", [f"${-(abs(a) % b)}$", f"${abs(a) % b}$", f"${b - r + 1 if b - r + 1 != r else b}$"],
                      r"الباقي $r$ يحقق $0\le r<b$ حتى لو كان المقسوم سالبًا.",
                      rf"${a}={b}\times ({q})+{r}$ مع $0\le {r}<{b}$.", [rf"${a}={b}\times ({q})+{r}$", rf"$r={r}$"]))
    for a, b in ((252, 198), (391, 323), (1071, 462)):
        g = gcd(a, b)
        steps, x, y = [], a, b
        while y:
            steps.append(rf"${x}={y}\times {x // y}+{x % y}$")
            x, y = y, x % y
        out.append(fc("gcd_bezout", "gcd", 1,
                      rf"القاسم المشترك الأكبر $PGCD({a};{b})$ يساوي:",
                      f"${g}$", [f"${a - b}$", f"${g * 2}$", f"${a * b // g}$", f"${g // 3 if g % 3 == 0 else g + 1}$"],
                      "خوارزمية إقليدس: آخر باقٍ غير معدوم.", rf"آخر باقٍ غير معدوم هو ${g}$.", steps))
    for a, n, mod in ((2, 2027, 7), (3, 100, 5), (5, 2026, 6)):
        r = pow(a, n, mod)
        per = next(k for k in range(1, mod + 1) if pow(a, k, mod) == 1)
        out.append(fc("congruences", "power_remainder", 2,
                      rf"باقي القسمة الإقليدية للعدد ${a}^{{{n}}}$ على ${mod}$ هو:",
                      f"${r}$", [f"${pow(a, n % mod, mod)}$", f"${(a * n) % mod}$", f"${n % mod}$", f"${(r + 1) % mod}$", f"${(r + 2) % mod}$"],
                      rf"ابحث عن أصغر قوة $k$ تحقق ${a}^{{k}}\equiv 1\,[{mod}]$.",
                      rf"${a}^{{{per}}}\equiv 1\,[{mod}]$ و ${n}={per}\times {n // per}+{n % per}$.",
                      [rf"${a}^{{{per}}}\equiv 1\,[{mod}]$", rf"${a}^{{{n}}}\equiv {a}^{{{n % per}}}\equiv {r}\,[{mod}]$"]))
    for a, b, mod in ((3, 2, 7), (5, 1, 9), (4, 3, 11)):
        x = next(v for v in range(mod) if (a * v - b) % mod == 0)
        out.append(fc("congruences", "linear_congruence", 2,
                      rf"حلول الموافقة ${a}x\equiv {b}\,[{mod}]$ هي الأعداد الصحيحة $x$ التي تحقق:",
                      rf"$x\equiv {x}\,[{mod}]$", [rf"$x\equiv {(a * b) % mod}\,[{mod}]$", rf"$x\equiv {(b - a) % mod}\,[{mod}]$",
                                                 rf"$x\equiv {mod - x}\,[{mod}]$", rf"$x\equiv {(x + 1) % mod}\,[{mod}]$", rf"$x\equiv {b}\,[{mod}]$", rf"$x\equiv {(x + 2) % mod}\,[{mod}]$"],
                      rf"ابحث عن مقلوب ${a}$ بترديد {mod}: عدد $k$ يحقق ${a}k\equiv 1\,[{mod}]$.".replace(f"بترديد {mod}", f"بترديد ${mod}$"),
                      rf"${a}\times {x}={a * x}\equiv {b}\,[{mod}]$.",
                      [rf"${a}\times {x}={a * x}$", rf"${a * x}\equiv {b}\,[{mod}]$"]))
    for a, b in ((7, 5), (11, 4), (13, 8)):
        u, v = bezout(a, b)
        out.append(fc("gcd_bezout", "bezout_pair", 3,
                      rf"الثنائية $(u;v)$ من الأعداد الصحيحة التي تحقق ${a}u+{b}v=1$ هي:",
                      f"$({u};{v})$", [f"$({v};{u})$", f"$({-u};{-v})$", f"$({u};{-v})$"],
                      "استعمل خوارزمية إقليدس ثم اصعد في المساواة.",
                      rf"${a}\times ({u})+{b}\times ({v})={a * u + b * v}$.", [rf"${a}\times ({u})={a * u}$", rf"${b}\times ({v})={b * v}$", "المجموع $1$"]))
    for n, fact in ((360, ((2, 3), (3, 2), (5, 1))), (72, ((2, 3), (3, 2))), (100, ((2, 2), (5, 2)))):
        count = 1
        for _, e in fact:
            count *= e + 1
        text = r"\times ".join(f"{p}^{{{e}}}" if e > 1 else str(p) for p, e in fact)
        out.append(fc("divisibility", "divisor_count", 3,
                      rf"عدد القواسم الموجبة للعدد ${n}$ هو:",
                      f"${count}$", [f"${sum(e for _, e in fact)}$", f"${sum(e for _, e in fact) + 1}$", f"${count // 2}$", f"${count + 1}$"],
                      r"إذا كان $n=p^{a}q^{b}$ فعدد قواسمه $(a+1)(b+1)$.",
                      rf"${n}={text}$ وعدد القواسم ${TIMES.join(f'({e}+1)' for _, e in fact)}={count}$.",
                      [rf"${n}={text}$", rf"${TIMES.join(f'({e}+1)' for _, e in fact)}={count}$"]))
    for a, b, c in ((5, 3, 1), (7, 4, 2), (4, 9, 3)):
        # a x - b y = c ; particular with the smallest x >= 0
        x0 = next(x for x in range(b) if (a * x - c) % b == 0)
        y0 = (a * x0 - c) // b
        sol = rf"$(x;y)=({poly((b, 1), (x0, 0)).replace('x', 'k')};{poly((a, 1), (y0, 0)).replace('x', 'k')})$ حيث $k\in\mathbb{{Z}}$"
        out.append(fc("gcd_bezout", "diophantine", 4,
                      rf"حلول المعادلة ${a}x-{b}y={c}$ في $\mathbb{{Z}}^{{2}}$ هي:",
                      sol, [rf"$(x;y)=({poly((a, 1), (x0, 0)).replace('x', 'k')};{poly((b, 1), (y0, 0)).replace('x', 'k')})$ حيث $k\in\mathbb{{Z}}$",
                            rf"$(x;y)=({poly((b, 1), (x0, 0)).replace('x', 'k')};{poly((-a, 1), (y0, 0)).replace('x', 'k')})$ حيث $k\in\mathbb{{Z}}$",
                            rf"$(x;y)=({x0};{y0})$ فقط"],
                      "حل خاص ثم مبرهنة غوص على الفرق.",
                      rf"${a}\times {x0}-{b}\times ({y0})={c}$ و $PGCD({a};{b})=1$.",
                      [rf"حل خاص $({x0};{y0})$", rf"${a}(x-{x0})={b}(y{signed(-y0)})$".replace("(x-0)", "x").replace("(y)", "y"), rf"غوص: $x-{x0}={b}k$".replace("x-0=", "x=")]))
    for a, n in ((7, 2027), (3, 2026), (9, 1447)):
        r = pow(a, n, 10)
        per = next(k for k in range(1, 5) if pow(a, k, 10) == 1)
        out.append(fc("congruences", "last_digit", 4,
                      rf"رقم آحاد العدد ${a}^{{{n}}}$ هو:",
                      f"${r}$", [f"${a}$", f"${pow(a, n % 10, 10)}$", f"${(10 - r) % 10}$", f"${(r + 2) % 10}$", f"${(r + 4) % 10}$", f"${(r + 6) % 10}$"],
                      r"رقم الآحاد هو باقي القسمة على $10$.",
                      rf"${a}^{{{per}}}\equiv 1\,[10]$ و ${n}\equiv {n % per}\,[{per}]$.",
                      [rf"${a}^{{{per}}}\equiv 1\,[10]$", rf"${a}^{{{n}}}\equiv {a}^{{{n % per}}}\equiv {r}\,[10]$"]))
    for a, b, c in ((2, 1, 2), (1, 5, 1)):
        # gcd(a n + b, n + c) divides a c - b
        values = sorted({gcd(a * k + b, k + c) for k in range(0, 200)})
        bound = abs(a * c - b)
        st = lambda vals: r"$\left\{" + ";".join(str(v) for v in vals) + r"\right\}$"  # noqa: E731
        out.append(fc("gcd_bezout", "gcd_values", 5,
                      rf"$n$ عدد طبيعي. القيم الممكنة للعدد $PGCD({poly((a, 1), (b, 0)).replace('x', 'n')};{poly((1, 1), (c, 0)).replace('x', 'n')})$ هي:",
                      st(values), [st([bound]), st(list(range(1, bound + 1))), st([1]) if values != [1] else st([1, 2])],
                      "كل قاسم مشترك يقسم كل تركيبة خطية للعددين.",
                      rf"القاسم المشترك يقسم ${a}({poly((1, 1), (c, 0)).replace('x', 'n')})-({poly((a, 1), (b, 0)).replace('x', 'n')})={a * c - b}$، وكل قاسم موجب لـ ${bound}$ يتحقق.".replace("1(", "("),
                      [rf"$d$ يقسم ${bound}$", "نتحقق من كل قيمة بمثال"]))
    return out


MODULES = {"M1": m1, "M2": m2, "M3": m3, "M4": m4, "M5": m5, "M6": m6, "M7": m7, "M8": m8, "M9": m9}
