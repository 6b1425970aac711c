"""The Bac card quiz of the technical-math and mathematics streams, flashcards/ported/3AS_TM_M1 …
3AS_TM_M9: twelve multiple-choice cards per module, three families of four. Each family computes
the right option from its numbers and each distractor from the mistake that produces it."""
from fractions import Fraction as F
from math import comb, gcd, isqrt

from content_lib import Module, mcq
from exam_lib import lin, quad, terms, tf
import year_3as

STREAMS = ["technical_math", "mathematics"]
TITLES = {m.module: m.title for m in year_3as.MODULES}


def card(question, right, wrong, hint, summary, steps, tier=3):
    """Options are TeX between `$`; distractors equal to the right option or to one another are
    dropped (a mistake that happens to give the right value is no distractor)."""
    seen = {right}
    kept = []
    for w in wrong:
        if w not in seen:
            seen.add(w)
            kept.append(w)
    assert len(kept) >= 2, (question, right, wrong)
    return mcq(question, f"${right}$", [f"${w}$" for w in kept[:3]], hint, summary, steps, tier)


# ---- M1 sequences ----

def m1():
    out = []
    for u0, r, n in ((3, 4, 10), (-2, 5, 8), (7, -3, 12), (1, F(1, 2), 6)):
        right = u0 + n * r
        out.append(card(f"$(u_{{n}})$ متتالية حسابية حدها الأول $u_{{0}} = {tf(u0)}$ وأساسها $r = {tf(r)}$. ما قيمة $u_{{{n}}}$؟",
                        tf(right), [tf(u0 + (n - 1) * r), tf(u0 + (n + 1) * r), tf(n * r)],
                        "الحد العام $u_{n} = u_{0} + nr$.", f"$u_{{{n}}} = {tf(right)}$.",
                        [f"$u_{{{n}}} = {tf(u0)} + {n} \\times {tf(r)} = {tf(right)}$."], 2))
    for u0, q, n in ((1, 2, 5), (3, 2, 4), (2, 3, 3), (5, -2, 4)):
        right = u0 * F(q ** (n + 1) - 1, q - 1)
        out.append(card(f"$(v_{{n}})$ هندسية حدها الأول $v_{{0}} = {u0}$ وأساسها ${q}$. ما قيمة $v_{{0}} + v_{{1}} + \\cdots + v_{{{n}}}$؟",
                        tf(right), [tf(u0 * F(q ** n - 1, q - 1)), tf(u0 * q ** n), tf(u0 * q ** (n + 1))],
                        "عدد الحدود هو $n + 1$، والمجموع $v_{0} \\times \\dfrac{q^{n + 1} - 1}{q - 1}$.",
                        f"المجموع ${tf(right)}$.",
                        [f"${u0} \\times \\dfrac{{({q})^{{{n + 1}}} - 1}}{{{q} - 1}} = {tf(right)}$."], 3))
    for q, r in ((F(1, 2), 3), (F(1, 3), 4), (F(2, 3), 1), (F(3, 4), 2)):
        lim = r / (1 - q)
        out.append(card(f"$u_{{n + 1}} = {tf(q)}u_{{n}} + {r}$ و$u_{{0}} = 0$. ما نهاية المتتالية $(u_{{n}})$؟",
                        tf(lim), [tf(r / (1 + q)), tf(r * q), "+\\infty"],
                        "النهاية $\\ell$ تحقق $\\ell = q\\ell + r$ لأن الدالة تآلفية مستمرة.",
                        f"$\\ell = {tf(lim)}$.",
                        [f"$\\ell = {tf(q)}\\ell + {r}$ تعطي ${tf(1 - q)}\\ell = {r}$، ومنه $\\ell = {tf(lim)}$."], 4))
    return out


# ---- M2 limits ----

def m2():
    out = []
    for a, b, c, d in ((3, 1, 2, 5), (-4, 2, 1, 3), (5, -1, 10, 1), (6, 4, -3, 2)):
        out.append(card(f"ما قيمة $\\lim_{{x \\to +\\infty}} \\dfrac{{{quad(a, b, 0)}}}{{{quad(c, 0, d)}}}$؟",
                        tf(F(a, c)), [tf(F(b, d)), "0", "+\\infty"],
                        "عند اللانهاية نهاية الناطقة هي نهاية حاصل قسمة الحدين الأعلى درجة.",
                        f"النهاية ${tf(F(a, c))}$.", [f"$\\dfrac{{{quad(a, 0, 0)}}}{{{quad(c, 0, 0)}}} = {tf(F(a, c))}$."], 2))
    for a in (2, 3, -1, 5):
        sq = a * a
        out.append(card(f"ما قيمة $\\lim_{{x \\to {a}}} \\dfrac{{x^{{2}} - {sq}}}{{x {'-' if a > 0 else '+'} {abs(a)}}}$؟",
                        str(2 * a), [str(a), "0", str(sq), str(-2 * a)],
                        "حالة عدم تعيين من الشكل $\\dfrac{0}{0}$: حلّل البسط.",
                        f"النهاية ${2 * a}$.",
                        [f"$\\dfrac{{x^{{2}} - {sq}}}{{x {'-' if a > 0 else '+'} {abs(a)}}} = x {'+' if a > 0 else '-'} {abs(a)}$ من أجل $x \\ne {a}$، والنهاية ${2 * a}$."], 3))
    for k in (1, 4, 9, 16):
        s = isqrt(k)
        out.append(card(f"ما قيمة $\\lim_{{x \\to 0}} \\dfrac{{\\sqrt{{x + {k}}} - {s}}}{{x}}$؟",
                        tf(F(1, 2 * s)), [tf(F(1, s)), tf(F(1, k)) if k > 1 else "0", str(2 * s), "+\\infty"],
                        "اضرب في المرافق، أو اعرفها عدداً مشتقاً للدالة $\\sqrt{x + k}$ عند $0$.",
                        f"النهاية ${tf(F(1, 2 * s))}$.",
                        [f"$\\dfrac{{\\sqrt{{x + {k}}} - {s}}}{{x}} = \\dfrac{{1}}{{\\sqrt{{x + {k}}} + {s}}} \\to \\dfrac{{1}}{{{2 * s}}}$."], 4))
    return out


# ---- M3 derivatives ----

def m3():
    out = []
    for a, b, c, d in ((2, 1, 1, 3), (1, -2, 1, 1), (3, 1, 1, -2), (1, 4, 2, 1)):
        right = a * d - b * c
        out.append(card(f"$f(x) = \\dfrac{{{lin(a, b)}}}{{{lin(c, d)}}}$. إذا كان $f'(x) = \\dfrac{{k}}{{({lin(c, d)})^{{2}}}}$ فما قيمة $k$؟",
                        str(right), [str(a * d + b * c), str(b * c - a * d), tf(F(a, c))],
                        "$\\left(\\dfrac{u}{v}\\right)' = \\dfrac{u'v - uv'}{v^{2}}$.", f"$k = {right}$.",
                        [f"$k = {a} \\times ({d}) - ({b}) \\times {c} = {right}$."], 2))
    for p, x0 in ((1, 2), (-3, 1), (2, -1), (-5, 3)):
        right = 3 * x0 * x0 + p
        out.append(card(f"ما معامل توجيه المماس لمنحنى $f(x) = {terms([(1, 'x^{3}'), (p, 'x')])}$ عند النقطة ذات الفاصلة ${x0}$؟",
                        str(right), [str(x0 ** 3 + p * x0), str(3 * x0 + p), str(3 * x0 * x0), str(3 * x0 * x0 - p)],
                        "معامل التوجيه هو العدد المشتق $f'(x_{0})$.", f"$f'({x0}) = {right}$.",
                        [f"$f'(x) = 3x^{{2}} {'+' if p > 0 else '-'} {abs(p)}$ و$f'({x0}) = {right}$."], 2))
    for k in (1, 2, 3, 4):
        out.append(card(f"ما القيمة الحدية المحلية الكبرى للدالة $f(x) = x^{{3}} - {3 * k * k}x$؟",
                        str(2 * k ** 3), [str(-2 * k ** 3), str(k), str(k ** 3), str(-k)],
                        "المشتقة $3x^{2} - 3k^{2}$ تنعدم عند $\\pm k$؛ الكبرى عند الجذر السالب.",
                        f"القيمة الكبرى ${2 * k ** 3}$ عند $x = {-k}$.",
                        [f"$f'(x) = 3(x - {k})(x + {k})$ موجبة ثم سالبة عند $-{k}$، و$f(-{k}) = {-k ** 3} + {3 * k ** 3} = {2 * k ** 3}$."], 4))
    return out


# ---- M4 integrals ----

def m4():
    out = []
    for a, b, m in ((2, 1, 3), (4, -1, 2), (6, 2, 3), (1, 3, 4)):
        right = F(a * m * m, 2) + b * m
        out.append(card(f"ما قيمة $\\int_{{0}}^{{{m}}} ({lin(a, b)}) \\, dx$؟", tf(right),
                        [tf(a * m * m + b * m), tf(F(a * m, 2) + b), tf(a + b), tf(F(a * m * m, 2))],
                        "دالة أصلية لـ$ax + b$ هي $\\dfrac{a}{2}x^{2} + bx$.", f"التكامل ${tf(right)}$.",
                        [f"$\\left[{quad(F(a, 2), b, 0)}\\right]_{{0}}^{{{m}}} = {tf(right)}$."], 2))
    for n in (2, 3, 4, 6):
        out.append(card(f"ما قيمة $\\int_{{0}}^{{1}} x^{{{n}}} \\, dx$؟", tf(F(1, n + 1)),
                        [tf(F(1, n)), str(n), tf(F(n, n + 1))],
                        "دالة أصلية لـ$x^{n}$ هي $\\dfrac{x^{n + 1}}{n + 1}$.", f"التكامل ${tf(F(1, n + 1))}$.",
                        [f"$\\left[\\dfrac{{x^{{{n + 1}}}}}{{{n + 1}}}\\right]_{{0}}^{{1}} = {tf(F(1, n + 1))}$."], 2))
    for m in (2, 3, 6, 9):
        out.append(card(f"ما القيمة المتوسطة للدالة $x \\mapsto x^{{2}}$ على المجال $[0 ; {m}]$؟", tf(F(m * m, 3)),
                        [tf(F(m ** 3, 3)), tf(F(m * m, 2)), tf(F(m, 3))],
                        "القيمة المتوسطة $\\dfrac{1}{b - a}\\int_{a}^{b} f(x) \\, dx$.", f"القيمة المتوسطة ${tf(F(m * m, 3))}$.",
                        [f"$\\dfrac{{1}}{{{m}}} \\times \\dfrac{{{m}^{{3}}}}{{3}} = {tf(F(m * m, 3))}$."], 4))
    return out


# ---- M5 exponential and logarithm ----

def m5():
    out = []
    for a, b in ((2, -6), (3, 1), (-1, 4), (4, 2)):
        right = F(-b, a)
        out.append(card(f"ما حل المعادلة $e^{{{lin(a, b)}}} = 1$؟", tf(right), [tf(F(b, a)), tf(F(-a, b)), tf(F(1 - b, a))],
                        "$e^{X} = 1$ يعني $X = 0$.", f"$x = {tf(right)}$.",
                        [f"${lin(a, b)} = 0$، ومنه $x = {tf(right)}$."], 2))
    for p, m in ((2, 3), (3, 2), (2, 5), (5, 3)):
        out.append(card(f"ما قيمة $\\dfrac{{\\ln {p ** m}}}{{\\ln {p}}}$؟", str(m), [f"\\ln {p ** (m - 1)}", str(p ** (m - 1)), str(m + 1), tf(F(p ** m, p * m))],
                        "$\\ln a^{m} = m \\ln a$.", f"القيمة ${m}$.",
                        [f"$\\ln {p ** m} = \\ln {p}^{{{m}}} = {m}\\ln {p}$."], 2))
    for k in (1, 3, 4, 7):
        out.append(card(f"$f(x) = \\ln(x^{{2}} + {k})$. ما قيمة $f'(1)$؟", tf(F(2, 1 + k)), [tf(F(1, 1 + k)), "2", tf(F(2, k)), f"\\ln {1 + k}"],
                        "$(\\ln u)' = \\dfrac{u'}{u}$.", f"$f'(1) = {tf(F(2, 1 + k))}$.",
                        [f"$f'(x) = \\dfrac{{2x}}{{x^{{2}} + {k}}}$ و$f'(1) = \\dfrac{{2}}{{{1 + k}}}$."], 3))
    return out


# ---- M6 complex numbers ----

def m6():
    out = []
    for a, b in ((3, 4), (5, 12), (-6, 8), (8, -15)):
        mod = isqrt(a * a + b * b)
        z = f"{a} {'+' if b > 0 else '-'} {abs(b)}i"
        out.append(card(f"ما طويلة العدد المركب $z = {z}$؟", str(mod), [str(abs(a) + abs(b)), str(a * a + b * b), str(abs(a - b)), str(abs(a + b))],
                        "$|a + bi| = \\sqrt{a^{2} + b^{2}}$.", f"$|z| = {mod}$.",
                        [f"$|z| = \\sqrt{{{a * a} + {b * b}}} = {mod}$."], 2))
    for a, b, c, d in ((1, 2, 3, -1), (2, -1, 1, 3), (3, 1, 2, 2), (-1, 4, 2, 1)):
        re_, im = a * c - b * d, a * d + b * c
        show = lambda x, y: f"{x} {'+' if y >= 0 else '-'} {abs(y)}i"
        out.append(card(f"ما الشكل الجبري للجداء $({show(a, b)})({show(c, d)})$؟", show(re_, im),
                        [show(a * c + b * d, im), show(a * c, b * d), show(re_, a * d - b * c)],
                        "انشر ثم عوّض $i^{2} = -1$.", f"الجداء ${show(re_, im)}$.",
                        [f"$({show(a, b)})({show(c, d)}) = {a * c} + {a * d}i + {b * c}i + {b * d}i^{{2}} = {show(re_, im)}$."], 3))
    for z, arg in (("1 + i", "\\dfrac{\\pi}{4}"), ("1 + \\sqrt{3}i", "\\dfrac{\\pi}{3}"), ("-1 + i", "\\dfrac{3\\pi}{4}"),
                   ("-\\sqrt{3} + i", "\\dfrac{5\\pi}{6}")):
        wrong = [a for a in ("\\dfrac{\\pi}{4}", "\\dfrac{\\pi}{3}", "\\dfrac{3\\pi}{4}", "\\dfrac{5\\pi}{6}", "\\dfrac{\\pi}{6}") if a != arg]
        out.append(card(f"ما عمدة العدد المركب $z = {z}$ (في المجال $]-\\pi ; \\pi]$)؟", arg, wrong,
                        "احسب $\\cos\\theta = \\dfrac{a}{|z|}$ و$\\sin\\theta = \\dfrac{b}{|z|}$ وانتبه لإشارة الجزء الحقيقي.",
                        f"$\\arg z = {arg}$.", [f"من $\\cos\\theta$ و$\\sin\\theta$ نجد $\\theta = {arg}$."], 3))
    return out


# ---- M7 geometry in space ----

def m7():
    out = []
    for u, v in (((1, 2, -1), (3, 0, 2)), ((2, -1, 4), (1, 3, 1)), ((-2, 1, 3), (4, 2, -1)), ((1, 1, 1), (2, -3, 5))):
        dot = sum(x * y for x, y in zip(u, v))
        out.append(card(f"ما قيمة الجداء السلمي $\\vec{{u}} \\cdot \\vec{{v}}$ حيث $\\vec{{u}}({u[0]} ; {u[1]} ; {u[2]})$ و$\\vec{{v}}({v[0]} ; {v[1]} ; {v[2]})$؟",
                        str(dot), [str(sum(abs(x * y) for x, y in zip(u, v))), str(sum(u) * sum(v)), str(u[0] * v[0] + u[1] * v[1])],
                        "$\\vec{u} \\cdot \\vec{v} = xx' + yy' + zz'$.", f"الجداء ${dot}$.",
                        [f"${u[0]} \\times {v[0]} + ({u[1]}) \\times {v[1]} + ({u[2]}) \\times ({v[2]}) = {dot}$."], 2))
    for (dx, dy, dz), d in (((1, 2, 2), 3), ((2, 3, 6), 7), ((1, 4, 8), 9), ((2, 6, 9), 11)):
        a = (1, -1, 2)
        b = (a[0] + dx, a[1] + dy, a[2] + dz)
        out.append(card(f"ما المسافة $AB$ حيث $A({a[0]} ; {a[1]} ; {a[2]})$ و$B({b[0]} ; {b[1]} ; {b[2]})$؟",
                        str(d), [str(dx + dy + dz), str(d * d), f"\\sqrt{{{dx + dy + dz}}}"],
                        "$AB = \\sqrt{(x_{B} - x_{A})^{2} + (y_{B} - y_{A})^{2} + (z_{B} - z_{A})^{2}}$.", f"$AB = {d}$.",
                        [f"$AB = \\sqrt{{{dx * dx} + {dy * dy} + {dz * dz}}} = \\sqrt{{{d * d}}} = {d}$."], 3))
    for n, p in (((2, -1, 3), (1, 1, 1)), ((1, 2, -2), (3, 0, 1)), ((3, 1, 1), (-1, 2, 4)), ((1, -3, 2), (2, 2, -1))):
        d = -sum(x * y for x, y in zip(n, p))
        out.append(card(f"المستوي الذي يشمل $A({p[0]} ; {p[1]} ; {p[2]})$ وشعاعه الناظمي $\\vec{{n}}({n[0]} ; {n[1]} ; {n[2]})$ معادلته "
                        f"${terms(zip(n, 'xyz'))} + d = 0$. ما قيمة $d$؟",
                        str(d), [str(-d), str(d + 1), str(sum(p))],
                        "النقطة $A$ تحقق معادلة المستوي.", f"$d = {d}$.",
                        [f"$d = -({n[0]} \\times {p[0]} + ({n[1]}) \\times {p[1]} + ({n[2]}) \\times ({p[2]})) = {d}$."], 3))
    return out


# ---- M8 probabilities ----

def m8():
    out = []
    for pa, pb, pab in ((F(1, 2), F(1, 3), F(1, 6)), (F(2, 5), F(1, 2), F(1, 5)), (F(3, 10), F(1, 2), F(1, 10)), (F(1, 4), F(2, 3), F(1, 6))):
        right = pa + pb - pab
        out.append(card(f"$P(A) = {tf(pa)}$ و$P(B) = {tf(pb)}$ و$P(A \\cap B) = {tf(pab)}$. ما قيمة $P(A \\cup B)$؟",
                        tf(right), [tf(pa + pb), tf(pa * pb), tf(pa + pb + pab)] if pa + pb <= 1 else [tf(pa * pb), tf(1 - right), tf(pab)],
                        "$P(A \\cup B) = P(A) + P(B) - P(A \\cap B)$.", f"$P(A \\cup B) = {tf(right)}$.",
                        [f"${tf(pa)} + {tf(pb)} - {tf(pab)} = {tf(right)}$."], 2))
    for n, k, p in ((3, 1, F(1, 2)), (4, 2, F(1, 2)), (3, 2, F(1, 3)), (4, 1, F(1, 4))):
        right = comb(n, k) * p ** k * (1 - p) ** (n - k)
        out.append(card(f"$X$ يتبع القانون الثنائي الحد $\\mathcal{{B}}({n} ; {tf(p)})$. ما قيمة $P(X = {k})$؟",
                        tf(right), [tf(p ** k * (1 - p) ** (n - k)), tf(comb(n, k) * p ** k), tf(F(k, n))],
                        "$P(X = k) = \\binom{n}{k}p^{k}(1 - p)^{n - k}$.", f"$P(X = {k}) = {tf(right)}$.",
                        [f"$\\binom{{{n}}}{{{k}}} \\times \\left({tf(p)}\\right)^{{{k}}} \\times \\left({tf(1 - p)}\\right)^{{{n - k}}} = {tf(right)}$."], 3))
    for pab, pb, pa in ((F(1, 6), F(1, 2), F(1, 3)), (F(1, 10), F(2, 5), F(1, 2)), (F(1, 12), F(1, 3), F(1, 2)), (F(3, 20), F(3, 5), F(1, 2))):
        right = pab / pb
        out.append(card(f"$P(A) = {tf(pa)}$ و$P(B) = {tf(pb)}$ و$P(A \\cap B) = {tf(pab)}$. ما قيمة $P_{{B}}(A)$؟",
                        tf(right), [tf(pab / pa), tf(pab * pb), tf(pa * pb), tf(pa)],
                        "$P_{B}(A) = \\dfrac{P(A \\cap B)}{P(B)}$.", f"$P_{{B}}(A) = {tf(right)}$.",
                        [f"$\\dfrac{{{tf(pab)}}}{{{tf(pb)}}} = {tf(right)}$."], 3))
    return out


# ---- M9 arithmetic ----

def m9():
    out = []
    for base, k, n in ((2, 10, 7), (3, 8, 5), (5, 6, 8), (4, 7, 9)):
        right = pow(base, k, n)
        out.append(card(f"ما باقي القسمة الإقليدية للعدد ${base}^{{{k}}}$ على ${n}$؟", str(right),
                        [str((base * k) % n), str((right + 1) % n), str(k % n), str(pow(base, k - 1, n))],
                        "ابحث عن أصغر قوة تعطي الباقي $1$ ثم استعمل الدورية.", f"الباقي ${right}$.",
                        [f"${base}^{{{k}}} \\equiv {right} \\pmod{{{n}}}$."], 3))
    for a, b in ((252, 198), (1071, 462), (391, 299), (840, 1188)):
        g = gcd(a, b)
        out.append(card(f"ما قيمة $\\gcd({a} ; {b})$؟", str(g), [str(g // 2 if g % 2 == 0 else g * 2), str(abs(a - b)), str(g * 3), str(a * b // g)],
                        "خوارزمية إقليدس: آخر باقٍ غير معدوم.", f"القاسم المشترك الأكبر ${g}$.",
                        [f"بالقسمات المتتالية نصل إلى باقٍ معدوم بعد ${g}$."], 2))
    for a, n in ((3, 7), (5, 11), (4, 9), (7, 10)):
        inv = pow(a, -1, n)
        out.append(card(f"ما العدد $x$ من $\\{{0 ; 1 ; \\ldots ; {n - 1}\\}}$ الذي يحقق ${a}x \\equiv 1 \\pmod{{{n}}}$؟", str(inv),
                        [str(n - inv), str((inv + 1) % n), str(a), str((a * a) % n)],
                        "جرّب القيم أو استعمل خوارزمية إقليدس لإيجاد مقلوب العدد بترديد.", f"$x = {inv}$.",
                        [f"${a} \\times {inv} = {a * inv} = {a * inv // n} \\times {n} + 1$."], 4))
    return out


FAMILIES = {"M1": m1, "M2": m2, "M3": m3, "M4": m4, "M5": m5, "M6": m6, "M7": m7, "M8": m8, "M9": m9}


def build():
    banks = {}
    for module, make in FAMILIES.items():
        cards = make()
        assert len(cards) == 12, (module, len(cards))
        name = f"3AS_TM_{module}"
        banks[name] = Module("3AS", module, TITLES[module], STREAMS, None, cards).cards_json(cards, name)
    return banks
