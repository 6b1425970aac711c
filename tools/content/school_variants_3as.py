"""The 3AS school-mission variants, flashcards/3AS_SCHOOL_VARIANTS.json: for each phase of the
science streams' calendar, two skills, each with a recall question (the rule), an applied one
(the rule used on numbers) and an error-spotting one (a pupil's line with the mistake pupils make).
Every value is computed exactly; the mission takes one of each role a day."""
import random
from fractions import Fraction as F
from math import comb, isqrt, perm

from focus_lib import dec, m, pi_multiple, tex
from focus_3as_modules import cmul, cx, lin3, poly, pt, signed

# The module each phase belongs to, for the card's tags and the dream plan's topics.
MODULE_OF = {
    "limits": "M2", "continuity": "M2", "derivatives": "M3", "function_study": "M3",
    "induction": "M1", "arith_geo_sequences": "M1", "sequence_limits": "M1",
    "divisibility": "M9", "congruences": "M9", "gcd_bezout": "M9",
    "exponential": "M5", "logarithm": "M5", "exp_log_study": "M5",
    "primitives": "M4", "integrals": "M4", "differential_equations": "M4",
    "complex": "M6", "complex_equations": "M6", "transformations": "M6",
    "space_lines_planes": "M7", "space_products": "M7",
    "counting": "M8", "probability": "M8", "binomial": "M8", "bac_review": "MR",
}
STAGE = {"recall": 1, "apply": 2, "error_check": 2}


def sv(phase, skill, objective, question, right, wrong, hint, summary, steps):
    if len(set([right] + list(wrong))) != 4:
        raise ValueError(f"four different options needed: {question}: {right} {wrong}")
    return {"phase": phase, "skill": skill, "objective": objective, "question": question, "right": right,
            "wrong": list(wrong), "hint": hint, "summary": summary, "steps": list(steps)}


def pupil(work):
    """The opening of an error-spotting question."""
    return f"كتب تلميذ: {work} أين الخطأ؟"


# --- sequences ----------------------------------------------------------------------------

def sequences():
    out = []
    out.append(sv("induction", "induction_steps", "recall",
                  r"لبرهنة أن خاصية $P(n)$ صحيحة لكل عدد طبيعي $n$ بالتراجع، نتحقق من $P(0)$ ثم:",
                  r"نفرض $P(n)$ صحيحة ونبرهن $P(n+1)$",
                  [r"نتحقق من $P(1)$ و $P(2)$ ونعمّم", r"نفرض $P(n+1)$ صحيحة ونبرهن $P(n)$", r"نبرهن $P(n)$ من أجل $n$ كبير"],
                  "الاستدلال بالتراجع خطوتان: الابتداء والوراثة.",
                  "الوراثة: إذا صحت الخاصية من أجل $n$ صحت من أجل $n+1$.",
                  ["الابتداء: $P(0)$", r"الوراثة: $P(n)\Rightarrow P(n+1)$"]))
    out.append(sv("induction", "bounded_by_induction", "recall",
                  r"$u_{0}=1$ و $u_{n+1}=\frac{1}{2}u_{n}+1$. لإثبات $u_{n}<2$ بالتراجع، خطوة الوراثة هي:",
                  r"إذا كان $u_{n}<2$ فإن $\frac{1}{2}u_{n}+1<2$",
                  [r"إذا كان $u_{n+1}<2$ فإن $u_{n}<2$", r"$u_{0}=1<2$ إذن $u_{n}<2$", r"$u_{1}=\frac{3}{2}<2$ إذن $u_{n}<2$"],
                  "الوراثة تنطلق من $u_{n}$ وتصل إلى $u_{n+1}$.",
                  r"$u_{n}<2$ يعطي $\frac{1}{2}u_{n}<1$ ثم $u_{n+1}<2$.",
                  [r"$u_{n}<2$", r"$\frac{1}{2}u_{n}+1<\frac{1}{2}\times 2+1=2$"]))
    for a, b, u0 in ((F(1, 3), 2, 0),):
        ell = F(b) / (1 - a)
        out.append(sv("induction", "bounded_by_induction", "apply",
                      rf"$u_{{0}}={u0}$ و $u_{{n+1}}={tex(a)}u_{{n}}+{b}$. العدد الذي يحصر الحدود بالتراجع $u_{{n}}<\ell$ هو النقطة الصامدة $\ell$ وتساوي:",
                      m(ell), [m(F(b) / (1 + a)), m(b * (1 - a)), m(F(b) / a)],
                      r"النقطة الصامدة تحقق $\ell={0}\ell+{1}$.".replace("{0}", tex(a)).replace("{1}", str(b)),
                      rf"$\ell-{tex(a)}\ell={b}$ إذن $\ell={tex(ell)}$.",
                      [rf"${tex(1 - a)}\ell={b}$", rf"$\ell={tex(ell)}$"]))
    out.append(sv("induction", "induction_steps", "apply",
                  r"نبرهن بالتراجع أن $2^{n}\ge n+1$ لكل $n\in\mathbb{N}$. في الوراثة نفرض $2^{n}\ge n+1$، فنكتب:",
                  r"$2^{n+1}=2\times 2^{n}\ge 2n+2\ge n+2$",
                  [r"$2^{n+1}=2^{n}+1\ge n+2$", r"$2^{n+1}\ge (n+1)+1$ لأن $2^{1}=2$", r"$2^{n+1}=2n+2$"],
                  r"اضرب طرفي $2^{n}\ge n+1$ في $2$.",
                  r"$2n+2\ge n+2$ لأن $n\ge 0$.",
                  [r"$2\times 2^{n}\ge 2(n+1)$", r"$2n+2\ge n+2$"]))
    out.append(sv("induction", "induction_steps", "error_check",
                  pupil(r"«$P(n)$: $3^{n}\ge 2n+1$. نفرض $P(n+1)$ صحيحة ونستنتج $P(n)$.»"),
                  "عكس الوراثة: يجب أن يفرض $P(n)$ ويبرهن $P(n+1)$",
                  ["نسي أن يتحقق من $P(1)$", "الخاصية خاطئة من أجل $n=0$", "لا خطأ في عمله"],
                  "الوراثة تنتقل من $n$ إلى $n+1$.", "الانتقال من $P(n+1)$ إلى $P(n)$ لا يبرهن شيئًا عن الأعداد التالية.",
                  [r"الصواب: $P(n)\Rightarrow P(n+1)$"]))
    out.append(sv("induction", "bounded_by_induction", "error_check",
                  pupil(r"«$u_{0}=1$ و $u_{1}=\frac{3}{2}$ و $u_{2}=\frac{7}{4}$ كلها أصغر من $2$، إذن $u_{n}<2$ لكل $n$.»"),
                  "التحقق من حدود أولى لا يبرهن الخاصية لكل $n$: يلزم التراجع",
                  ["الحساب خاطئ: $u_{2}=2$", "يجب أن يبدأ من $u_{1}$", "لا خطأ في عمله"],
                  "بعض الأمثلة ليست برهانًا.", "البرهان يحتاج الوراثة بعد الابتداء.",
                  ["أمثلة ≠ برهان", "نبرهن الوراثة"]))
    # arithmetic and geometric
    out.append(sv("arith_geo_sequences", "arithmetic_reason", "recall",
                  r"المتتالية $(u_{n})$ حسابية أساسها $r$ إذا وفقط إذا كان لكل $n$:",
                  r"$u_{n+1}-u_{n}=r$", [r"$\frac{u_{n+1}}{u_{n}}=r$", r"$u_{n+1}=r\,u_{n}$", r"$u_{n}=u_{0}+r^{n}$"],
                  "الحسابية: نضيف العدد نفسه كل مرة.", "الفرق بين حدين متتاليين ثابت.", [r"$u_{n+1}=u_{n}+r$"]))
    out.append(sv("arith_geo_sequences", "geometric_reason", "recall",
                  r"المتتالية $(v_{n})$ هندسية أساسها $q$ وحدها الأول $v_{0}$. حدها العام:",
                  r"$v_{n}=v_{0}\,q^{n}$", [r"$v_{n}=v_{0}+nq$", r"$v_{n}=v_{0}\,q^{n-1}$", r"$v_{n}=(v_{0}q)^{n}$"],
                  "الهندسية: نضرب في العدد نفسه كل مرة.", r"من $v_{0}$ إلى $v_{n}$ نضرب $n$ مرة في $q$.", [r"$v_{n}=v_{0}\times q\times\cdots\times q$"]))
    u3, u8 = 11, 26
    r = F(u8 - u3, 5)
    out.append(sv("arith_geo_sequences", "arithmetic_reason", "apply",
                  rf"$(u_{{n}})$ حسابية مع $u_{{3}}={u3}$ و $u_{{8}}={u8}$. أساسها $r$ يساوي:",
                  m(r), [m(F(u8 - u3, 8)), m(u8 - u3), m(F(u8, u3))],
                  r"$u_{8}-u_{3}=(8-3)r$.", rf"${u8}-{u3}=5r$ إذن $r={tex(r)}$.", [rf"$5r={u8 - u3}$", rf"$r={tex(r)}$"]))
    v1, v4 = 6, 162
    q = next(k for k in range(1, v4) if k ** 3 * v1 == v4)
    out.append(sv("arith_geo_sequences", "geometric_reason", "apply",
                  rf"$(v_{{n}})$ هندسية حدودها موجبة مع $v_{{1}}={v1}$ و $v_{{4}}={v4}$. أساسها $q$ يساوي:",
                  f"${q}$", [f"${(v4 - v1) // 3}$", f"${v4 // v1}$", f"${tex(F(v4, v1 * 3))}$"],
                  r"$v_{4}=v_{1}\,q^{3}$.", rf"$q^{{3}}=\frac{{{v4}}}{{{v1}}}={v4 // v1}$ إذن $q={q}$.", [rf"$q^{{3}}={v4 // v1}$", rf"$q={q}$"]))
    out.append(sv("arith_geo_sequences", "arithmetic_reason", "error_check",
                  pupil(r"«$u_{0}=4$ و $r=3$، إذن $u_{10}=4+9\times 3=31$.»"),
                  r"من $u_{0}$ إلى $u_{10}$ نضيف $r$ عشر مرات: $u_{10}=34$",
                  [r"الصواب $u_{10}=4\times 3^{10}$", r"الصواب $u_{10}=4+3=7$", "لا خطأ في عمله"],
                  r"$u_{n}=u_{0}+nr$ عندما يبدأ الترقيم من $0$.", r"$u_{10}=4+10\times 3=34$.", [r"$u_{10}=u_{0}+10r$", "$=34$"]))
    out.append(sv("arith_geo_sequences", "geometric_reason", "error_check",
                  pupil(r"«$v_{0}=5$ و $q=2$، إذن $v_{3}=5+3\times 2=11$.»"),
                  r"عامل المتتالية كأنها حسابية: $v_{3}=5\times 2^{3}=40$",
                  [r"الصواب $v_{3}=5\times 2^{2}=20$", r"الصواب $v_{3}=10^{3}$", "لا خطأ في عمله"],
                  "في الهندسية نضرب في الأساس.", r"$v_{3}=5\times 2^{3}=40$.", [r"$v_{3}=v_{0}q^{3}$", "$=40$"]))
    # limits of sequences
    out.append(sv("sequence_limits", "limit_of_powers", "recall",
                  r"إذا كان $-1<q<1$ فإن $\lim\limits_{n\to+\infty}q^{n}$ تساوي:",
                  "$0$", ["$1$", r"$+\infty$", "$q$"], "العدد بين $-1$ و $1$ يصغر كلما رفعناه إلى قوة أكبر.",
                  r"$\lim q^{n}=0$ لما $|q|<1$، و $+\infty$ لما $q>1$.", [r"$|q|<1\Rightarrow q^{n}\to 0$"]))
    out.append(sv("sequence_limits", "monotone_convergence", "recall",
                  "متتالية متزايدة ومحدودة من الأعلى:",
                  "متقاربة", ["متباعدة نحو $+\\infty$", "ثابتة بالضرورة", "ليست رتيبة"],
                  "مبرهنة التقارب الرتيب.", "كل متتالية متزايدة ومحدودة من الأعلى متقاربة.", ["رتيبة + محدودة ⇒ متقاربة"]))
    out.append(sv("sequence_limits", "limit_of_powers", "apply",
                  r"$\lim\limits_{n\to+\infty}\frac{3^{n}+2^{n}}{3^{n}}$ تساوي:",
                  "$1$", ["$2$", r"$+\infty$", "$0$"], r"اقسم: $1+\left(\frac{2}{3}\right)^{n}$.",
                  r"$\left(\frac{2}{3}\right)^{n}\to 0$ إذن النهاية $1$.", [r"$\frac{3^{n}+2^{n}}{3^{n}}=1+\left(\frac{2}{3}\right)^{n}$", "النهاية $1$"]))
    out.append(sv("sequence_limits", "monotone_convergence", "apply",
                  r"$(u_{n})$ متناقصة و $u_{n}\ge 2$ لكل $n$. نستنتج أن:",
                  r"$(u_{n})$ متقاربة ونهايتها $\ell\ge 2$", [r"$\lim u_{n}=2$ بالضرورة", r"$\lim u_{n}=-\infty$", r"$(u_{n})$ متقاربة ونهايتها $\ell<2$"],
                  "متناقصة ومحدودة من الأسفل.", "تتقارب، ونهايتها تحافظ على الحصر $u_{n}\\ge 2$.", ["متناقصة ومحدودة من الأسفل ⇒ متقاربة", r"$\ell\ge 2$"]))
    out.append(sv("sequence_limits", "limit_of_powers", "error_check",
                  pupil(r"«$\lim\limits_{n\to+\infty}(1{,}01)^{n}=0$ لأن $1{,}01$ قريب من $1$.»"),
                  r"$1{,}01>1$ إذن $(1{,}01)^{n}\to+\infty$",
                  [r"الصواب $\lim(1{,}01)^{n}=1$", r"الصواب $\lim(1{,}01)^{n}=1{,}01$", "لا خطأ في عمله"],
                  r"قارن الأساس بـ $1$.", r"$q>1$ يعطي $q^{n}\to+\infty$ مهما كان قريبًا من $1$.", [r"$q=1{,}01>1$", r"$q^{n}\to+\infty$"]))
    out.append(sv("sequence_limits", "monotone_convergence", "error_check",
                  pupil(r"«$u_{n}=n^{2}$ متزايدة، إذن هي متقاربة.»"),
                  "المتزايدة تتقارب فقط إذا كانت محدودة من الأعلى، و $n^{2}$ غير محدودة",
                  ["$n^{2}$ متناقصة", "كل متتالية متزايدة متباعدة", "لا خطأ في عمله"],
                  "شرطان معًا: الرتابة والحصر.", r"$\lim n^{2}=+\infty$.", [r"$n^{2}\to+\infty$"]))
    return out


# --- limits, continuity, derivatives --------------------------------------------------------

def analysis():
    out = []
    out.append(sv("limits", "rational_degree_rule", "recall",
                  r"عند $+\infty$، نهاية دالة ناطقة تساوي نهاية:",
                  "حاصل قسمة الحدين الأعلى درجة في البسط والمقام",
                  ["حاصل قسمة الحدين الثابتين", "البسط وحده", "حاصل قسمة معاملي $x$"],
                  "الحد الأعلى درجة يغلب عند اللانهاية.", "نحتفظ بالحد الأعلى درجة في البسط وفي المقام.", [r"$\frac{ax^{n}}{bx^{p}}$"]))
    out.append(sv("limits", "horizontal_asymptote", "recall",
                  r"إذا كان $\lim\limits_{x\to+\infty}f(x)=3$ فإن منحنى $f$ يقبل بجوار $+\infty$:",
                  r"مستقيمًا مقاربًا أفقيًا معادلته $y=3$",
                  [r"مستقيمًا مقاربًا عموديًا معادلته $x=3$", r"مستقيمًا مقاربًا مائلاً معادلته $y=3x$", "مماسًا أفقيًا عند $3$"],
                  "نهاية منتهية عند اللانهاية ← مقارب أفقي.", r"$y=3$ مقارب أفقي.", [r"$\lim f=3$ ⇒ $y=3$"]))
    a, b = 6, 3
    out.append(sv("limits", "rational_degree_rule", "apply",
                  rf"$\lim\limits_{{x\to+\infty}}\frac{{{a}x^{{3}}-x}}{{{b}x^{{3}}+5x^{{2}}}}$ تساوي:",
                  m(F(a, b)), [m(F(-1, 5)), r"$+\infty$", "$0$"],
                  "الحدان الأعلى درجة من الدرجة نفسها.", rf"$\frac{{{a}x^{{3}}}}{{{b}x^{{3}}}}={tex(F(a, b))}$.", [rf"$\frac{{{a}}}{{{b}}}={tex(F(a, b))}$"]))
    a, b, c, d = 4, 1, 2, -3
    ell = F(a, c)
    out.append(sv("limits", "horizontal_asymptote", "apply",
                  rf"المستقيم المقارب الأفقي لمنحنى $f(x)=\frac{{{poly((a, 1), (b, 0))}}}{{{poly((c, 1), (d, 0))}}}$ بجوار $+\infty$ معادلته:",
                  f"$y={tex(ell)}$", [f"$x={tex(ell)}$", f"$y={tex(F(-d, c))}$", f"$y={tex(F(b, d))}$"],
                  "احسب النهاية عند $+\\infty$.", rf"$\lim\frac{{{a}x}}{{{c}x}}={tex(ell)}$.", [rf"$\lim f(x)={tex(ell)}$", f"$y={tex(ell)}$"]))
    out.append(sv("limits", "rational_degree_rule", "error_check",
                  pupil(r"«$\lim\limits_{x\to+\infty}\frac{2x^{2}+1}{x^{3}}=2$.»"),
                  r"درجة المقام أكبر: $\frac{2x^{2}}{x^{3}}=\frac{2}{x}\to 0$",
                  [r"الصواب $+\infty$", r"الصواب $1$", "لا خطأ في عمله"],
                  "قارن درجتي البسط والمقام.", "النهاية $0$.", [r"$\frac{2x^{2}}{x^{3}}=\frac{2}{x}$", "$\\to 0$"]))
    out.append(sv("limits", "horizontal_asymptote", "error_check",
                  pupil(r"«$\lim\limits_{x\to 1}f(x)=+\infty$ إذن $y=1$ مقارب أفقي.»"),
                  r"نهاية غير منتهية عند $1$ تعطي مقاربًا عموديًا $x=1$",
                  [r"الصواب $y=+\infty$", r"الصواب: مقارب مائل $y=x+1$", "لا خطأ في عمله"],
                  "العمودي: $x=a$؛ الأفقي: $y=b$.", r"$x=1$ مقارب عمودي.", [r"$\lim\limits_{x\to 1}f=+\infty$ ⇒ $x=1$"]))
    # The first lesson also carries the weeks before classes, so it holds more than a week of questions.
    out.append(sv("limits", "indeterminate_forms", "recall",
                  "أي من الأشكال التالية حالة عدم تعيين؟",
                  r"$(+\infty)-(+\infty)$", [r"$(+\infty)+(+\infty)$", r"$\frac{1}{+\infty}$", r"$2\times(+\infty)$"],
                  r"حالات عدم التعيين الأربع: $\infty-\infty$ و $0\times\infty$ و $\frac{\infty}{\infty}$ و $\frac{0}{0}$.",
                  r"الأشكال الأخرى لها نهاية معروفة: $+\infty$ و $0$ و $+\infty$.",
                  [r"$\infty-\infty$: حالة عدم تعيين"]))
    out.append(sv("limits", "indeterminate_forms", "apply",
                  r"$\lim\limits_{x\to+\infty}\left(x^{2}-3x\right)$ تساوي:",
                  r"$+\infty$", [r"$-\infty$", "$0$", "$-3$"],
                  r"أخرج $x^{2}$ عاملاً مشتركًا.", r"$x^{2}\left(1-\frac{3}{x}\right)\to+\infty$.",
                  [r"$x^{2}-3x=x^{2}\left(1-\frac{3}{x}\right)$", r"$\to+\infty$"]))
    out.append(sv("limits", "indeterminate_forms", "error_check",
                  pupil(r"«$\lim\limits_{x\to+\infty}\left(x-\sqrt{x}\right)=+\infty-\infty=0$.»"),
                  r"$\infty-\infty$ حالة عدم تعيين وليست $0$: $x-\sqrt{x}=\sqrt{x}\left(\sqrt{x}-1\right)\to+\infty$",
                  [r"الصواب $-\infty$", r"الصواب $1$", "لا خطأ في عمله"],
                  "أخرج الحد الغالب عاملاً مشتركًا.", r"$\sqrt{x}\to+\infty$ و $\sqrt{x}-1\to+\infty$.",
                  [r"$x-\sqrt{x}=\sqrt{x}(\sqrt{x}-1)$", r"$\to+\infty$"]))
    out.append(sv("limits", "comparison_limits", "recall",
                  r"إذا كان $f(x)\ge g(x)$ بجوار $+\infty$ و $\lim\limits_{x\to+\infty}g(x)=+\infty$ فإن:",
                  r"$\lim\limits_{x\to+\infty}f(x)=+\infty$", [r"$\lim\limits_{x\to+\infty}f(x)=-\infty$", "لا يمكن الاستنتاج", r"$\lim\limits_{x\to+\infty}f(x)=0$"],
                  r"الدالة الأكبر من دالة تؤول إلى $+\infty$ تؤول إليها أيضًا.",
                  "مبرهنة المقارنة.", [r"$f\ge g$ و $g\to+\infty$", r"$f\to+\infty$"]))
    out.append(sv("limits", "comparison_limits", "apply",
                  r"باستعمال الحصر $-\frac{1}{x}\le\frac{\sin x}{x}\le\frac{1}{x}$ من أجل $x>0$، النهاية $\lim\limits_{x\to+\infty}\frac{\sin x}{x}$ تساوي:",
                  "$0$", ["$1$", r"$+\infty$", "غير موجودة"],
                  "مبرهنة الحصر (الدركيين).", r"$\frac{1}{x}\to 0$ و $-\frac{1}{x}\to 0$.",
                  [r"$\lim\frac{1}{x}=\lim\left(-\frac{1}{x}\right)=0$", "النهاية $0$"]))
    out.append(sv("limits", "comparison_limits", "error_check",
                  pupil(r"«$\cos x$ ليست لها نهاية عند $+\infty$، إذن $\lim\limits_{x\to+\infty}(x+\cos x)$ غير موجودة.»"),
                  r"$x+\cos x\ge x-1$ و $x-1\to+\infty$، إذن النهاية $+\infty$ بالمقارنة",
                  [r"الصواب $0$", r"الصواب $1$", "لا خطأ في عمله"],
                  r"احصر $\cos x$ بين $-1$ و $1$.", r"$x+\cos x\ge x-1$.", [r"$\cos x\ge -1$", r"$x+\cos x\ge x-1\to+\infty$"]))
    out.append(sv("limits", "composite_limit", "recall",
                  r"إذا كان $\lim\limits_{x\to a}u(x)=b$ و $\lim\limits_{X\to b}f(X)=c$ فإن $\lim\limits_{x\to a}f(u(x))$ تساوي:",
                  "$c$", ["$b$", "$f(a)$", r"$b\times c$"],
                  "نهاية دالة مركبة: من الداخل إلى الخارج.", r"$u\to b$ ثم $f\to c$.", [r"$u(x)\to b$", r"$f(X)\to c$"]))
    inner = 4
    root = isqrt(inner)
    out.append(sv("limits", "composite_limit", "apply",
                  rf"$\lim\limits_{{x\to+\infty}}\sqrt{{\frac{{{inner}x+1}}{{x-2}}}}$ تساوي:",
                  f"${root}$", [f"${inner}$", r"$+\infty$", m(F(1, root))],
                  r"احسب نهاية ما تحت الجذر أولاً.", rf"$\frac{{{inner}x+1}}{{x-2}}\to {inner}$ و $\sqrt{{{inner}}}={root}$.",
                  [rf"$\frac{{{inner}x+1}}{{x-2}}\to {inner}$", rf"$\sqrt{{{inner}}}={root}$"]))
    out.append(sv("limits", "composite_limit", "error_check",
                  pupil(r"«$\lim\limits_{x\to 0^{+}}\frac{1}{\sqrt{x}}=\frac{1}{0}=0$.»"),
                  r"$\sqrt{x}\to 0^{+}$ إذن $\frac{1}{\sqrt{x}}\to+\infty$",
                  [r"الصواب $1$", r"الصواب $-\infty$", "لا خطأ في عمله"],
                  r"مقلوب عدد موجب يقترب من $0$ يكبر.", r"$\frac{1}{X}\to+\infty$ لما $X\to 0^{+}$.", [r"$X=\sqrt{x}\to 0^{+}$", r"$\frac{1}{X}\to+\infty$"]))
    # continuity
    out.append(sv("continuity", "intermediate_values", "recall",
                  r"$f$ مستمرة على $[a;b]$ و $f(a)$ و $f(b)$ مختلفان في الإشارة. نستنتج أن المعادلة $f(x)=0$:",
                  r"تقبل حلاً على الأقل في $]a;b[$", [r"تقبل حلاً وحيدًا في $]a;b[$", "لا تقبل حلاً", r"تقبل حلين في $]a;b[$"],
                  "مبرهنة القيم المتوسطة؛ الوحدانية تحتاج الرتابة التامة.", "حل على الأقل، ووحيد إذا كانت رتيبة تمامًا.", ["مستمرة + تغيّر إشارة ⇒ حل على الأقل"]))
    out.append(sv("continuity", "continuity_at_point", "recall",
                  r"$f$ مستمرة عند العدد $a$ يعني:",
                  r"$\lim\limits_{x\to a}f(x)=f(a)$", [r"$f(a)=0$", r"$f$ قابلة للاشتقاق عند $a$", r"$\lim\limits_{x\to a}f(x)=+\infty$"],
                  "النهاية تساوي الصورة.", "الاستمرار: النهاية عند $a$ موجودة وتساوي $f(a)$.", [r"$\lim\limits_{x\to a}f=f(a)$"]))
    f = lambda x: x ** 3 - 2 * x - 5  # noqa: E731
    lo = next(k for k in range(-5, 5) if f(k) < 0 < f(k + 1))
    out.append(sv("continuity", "intermediate_values", "apply",
                  r"$f(x)=x^{3}-2x-5$. المجال الذي يضمن فيه تغيّر إشارة $f$ وجود حل للمعادلة $f(x)=0$ هو:",
                  rf"$[{lo};{lo + 1}]$", [rf"$[{k};{k + 1}]$" for k in (lo - 2, lo - 1, lo - 3)],
                  "احسب $f$ عند طرفي كل مجال.", rf"$f({lo})={f(lo)}<0$ و $f({lo + 1})={f(lo + 1)}>0$.",
                  [rf"$f({lo})={f(lo)}$", rf"$f({lo + 1})={f(lo + 1)}$"]))
    out.append(sv("continuity", "continuity_at_point", "apply",
                  r"$f(x)=\frac{x^{2}-1}{x-1}$ من أجل $x\ne 1$ و $f(1)=k$. قيمة $k$ التي تجعل $f$ مستمرة عند $1$:",
                  f"${1 + 1}$", ["$0$", "$1$", r"لا توجد قيمة"],
                  "بسّط الكسر من أجل $x\\ne 1$.", rf"$\frac{{x^{{2}}-1}}{{x-1}}=x+1\to {1 + 1}$.",
                  [rf"$\lim\limits_{{x\to 1}}(x+1)={1 + 1}$", f"$k={1 + 1}$"]))
    out.append(sv("continuity", "intermediate_values", "error_check",
                  pupil(r"«$f(0)=-1$ و $f(2)=3$، إذن المعادلة $f(x)=0$ تقبل حلاً وحيدًا في $]0;2[$.»"),
                  "الوحدانية تحتاج أن تكون $f$ مستمرة ورتيبة تمامًا على المجال",
                  ["الحل يكون في $]2;+\\infty[$", "$f(0)$ و $f(2)$ من الإشارة نفسها", "لا خطأ في عمله"],
                  "ماذا يضمن تغيّر الإشارة وحده؟", "تغيّر الإشارة مع الاستمرار يعطي حلاً على الأقل.", ["الوجود: الاستمرار", "الوحدانية: الرتابة التامة"]))
    out.append(sv("continuity", "continuity_at_point", "error_check",
                  pupil(r"«$f(x)=\frac{x^{2}-4}{x-2}$ و $f(2)=0$؛ بما أن $f(2)$ معرّفة فإن $f$ مستمرة عند $2$.»"),
                  r"$\lim\limits_{x\to 2}f(x)=4\ne f(2)$ إذن $f$ غير مستمرة عند $2$",
                  [r"$f(2)$ غير معرّفة", r"$\lim\limits_{x\to 2}f(x)=0$", "لا خطأ في عمله"],
                  "قارن النهاية بالصورة.", r"$\frac{x^{2}-4}{x-2}=x+2\to 4$.", [r"$\lim\limits_{x\to 2}f=4$", r"$4\ne 0$"]))
    # derivatives
    out.append(sv("derivatives", "product_rule", "recall",
                  r"مشتقة جداء دالتين $(uv)'$ تساوي:",
                  r"$u'v+uv'$", [r"$u'v'$", r"$u'v-uv'$", r"$\frac{u'}{v'}$"],
                  "مشتقة الجداء ليست جداء المشتقتين.", r"$(uv)'=u'v+uv'$.", [r"$(uv)'=u'v+uv'$"]))
    out.append(sv("derivatives", "tangent_slope", "recall",
                  r"معامل توجيه المماس لمنحنى $f$ عند النقطة ذات الفاصلة $a$ هو:",
                  r"$f'(a)$", [r"$f(a)$", r"$\frac{f(a)}{a}$", r"$f'(0)$"],
                  "العدد المشتق هو ميل المماس.", r"المماس: $y=f'(a)(x-a)+f(a)$.", [r"الميل $f'(a)$"]))
    n = 2
    out.append(sv("derivatives", "product_rule", "apply",
                  rf"$f(x)=x^{{{n}}}e^{{x}}$. الدالة المشتقة:",
                  rf"$f'(x)=({poly((1, n), (n, n - 1))})e^{{x}}$", [rf"$f'(x)={poly((n, n - 1))}e^{{x}}$", rf"$f'(x)={poly((1, n))}e^{{x}}$",
                                                                 rf"$f'(x)={poly((n, n - 1))}\,e^{{x-1}}$"],
                  r"$u=x^{2}$ و $v=e^{x}$.", r"$2xe^{x}+x^{2}e^{x}=(x^{2}+2x)e^{x}$.", [r"$u'v=2xe^{x}$", r"$uv'=x^{2}e^{x}$"]))
    a0 = 2
    out.append(sv("derivatives", "tangent_slope", "apply",
                  rf"$f(x)=x^{{3}}-x$. معامل توجيه المماس لمنحناها عند النقطة ذات الفاصلة ${a0}$:",
                  f"${3 * a0 * a0 - 1}$", [f"${a0 ** 3 - a0}$", f"${3 * a0 - 1}$", f"${3 * a0 * a0}$"],
                  r"$f'(x)=3x^{2}-1$.", rf"$f'({a0})=3\times {a0 * a0}-1={3 * a0 * a0 - 1}$.", [r"$f'(x)=3x^{2}-1$", rf"$f'({a0})={3 * a0 * a0 - 1}$"]))
    out.append(sv("derivatives", "product_rule", "error_check",
                  pupil(r"«$f(x)=x\ln x$، إذن $f'(x)=1\times\frac{1}{x}=\frac{1}{x}$.»"),
                  r"ضرب المشتقتين؛ الصواب $f'(x)=\ln x+1$",
                  [r"الصواب $f'(x)=\ln x$", r"الصواب $f'(x)=\frac{\ln x}{x}$", "لا خطأ في عمله"],
                  r"$(uv)'=u'v+uv'$.", r"$1\times\ln x+x\times\frac{1}{x}=\ln x+1$.", [r"$u'v=\ln x$", r"$uv'=1$"]))
    out.append(sv("derivatives", "tangent_slope", "error_check",
                  pupil(r"«$f(x)=x^{2}$، المماس عند $1$: $y=f(1)(x-1)+f'(1)=x+1$.»"),
                  r"بدّل $f(1)$ و $f'(1)$؛ الصواب $y=2(x-1)+1=2x-1$",
                  [r"الصواب $y=2x+1$", r"الصواب $y=x-1$", "لا خطأ في عمله"],
                  r"$y=f'(a)(x-a)+f(a)$.", r"$f'(1)=2$ و $f(1)=1$.", [r"$y=2(x-1)+1$", "$y=2x-1$"]))
    # function study
    out.append(sv("function_study", "derivative_sign", "recall",
                  r"إذا كان $f'(x)>0$ لكل $x$ من مجال $I$ فإن $f$ على $I$:",
                  "متزايدة تمامًا", ["متناقصة تمامًا", "ثابتة", "موجبة"],
                  "إشارة المشتقة تعطي اتجاه التغيّر.", "$f'>0$ ⇒ متزايدة تمامًا.", ["$f'>0$ ⇒ $f$ متزايدة تمامًا"]))
    out.append(sv("function_study", "local_extremum", "recall",
                  r"إذا انعدمت $f'$ عند $a$ وغيّرت إشارتها من موجبة إلى سالبة، فإن $f(a)$:",
                  "قيمة حدية عظمى محليًا", ["قيمة حدية صغرى محليًا", "نقطة انعطاف دائمًا", "منعدمة"],
                  "متزايدة ثم متناقصة.", "تبلغ $f$ قيمة عظمى محلية عند $a$.", ["$f'$: $+$ ثم $-$", "عظمى محلية"]))
    top = 3
    out.append(sv("function_study", "derivative_sign", "apply",
                  rf"$f(x)={poly((1, 2), (-2 * top, 1), (1, 0))}$. الدالة $f$ متزايدة تمامًا على المجال:",
                  rf"$[{top};+\infty[$", [rf"$]-\infty;{top}]$", rf"$[{2 * top};+\infty[$", rf"$[{-top};+\infty[$"],
                  rf"$f'(x)={poly((2, 1), (-2 * top, 0))}$.", rf"${poly((2, 1), (-2 * top, 0))}\ge 0$ تعني $x\ge {top}$.",
                  [rf"$f'(x)={poly((2, 1), (-2 * top, 0))}$", rf"$x\ge {top}$"]))
    peak = 2
    g = lambda x: -x * x + 2 * peak * x + 1  # noqa: E731
    out.append(sv("function_study", "local_extremum", "apply",
                  rf"$f(x)={poly((-1, 2), (2 * peak, 1), (1, 0))}$. القيمة العظمى للدالة $f$:",
                  f"${g(peak)}$", [f"${peak}$", f"${g(0)}$", f"${g(peak) + 2 * peak * peak}$"],
                  rf"$f'(x)={poly((-2, 1), (2 * peak, 0))}$ تنعدم عند ${peak}$.", rf"$f({peak})=-{peak * peak}+{2 * peak * peak}+1={g(peak)}$.",
                  [rf"$f'({peak})=0$", rf"$f({peak})={g(peak)}$"]))
    out.append(sv("function_study", "derivative_sign", "error_check",
                  pupil(r"«$f'(x)=x^{2}+1$ موجبة، إذن $f(x)$ موجبة لكل $x$.»"),
                  "إشارة $f'$ تعطي اتجاه تغيّر $f$ لا إشارة $f$",
                  ["$x^{2}+1$ سالبة", "$f$ متناقصة", "لا خطأ في عمله"],
                  "المشتقة الموجبة تعني أن الدالة متزايدة.", "متزايدة لا تعني موجبة.", ["$f'>0$ ⇒ $f$ متزايدة"]))
    out.append(sv("function_study", "local_extremum", "error_check",
                  pupil(r"«$f(x)=x^{3}$ و $f'(0)=0$، إذن $f(0)$ قيمة حدية محلية.»"),
                  r"$f'(x)=3x^{2}$ لا تغيّر إشارتها عند $0$، فلا قيمة حدية",
                  [r"$f'(0)=3$", "$f(0)$ قيمة عظمى مطلقة", "لا خطأ في عمله"],
                  "انعدام المشتقة وحده لا يكفي.", "يلزم تغيّر إشارة $f'$.", [r"$3x^{2}\ge 0$ من الجهتين"]))
    return out


# --- arithmetic -----------------------------------------------------------------------------

def arithmetic():
    out = []
    out.append(sv("divisibility", "linear_combination", "recall",
                  r"إذا كان $d$ يقسم $a$ و $d$ يقسم $b$ فإن $d$ يقسم:",
                  r"$ma+nb$ لكل عددين صحيحين $m$ و $n$", [r"$\frac{a}{b}$", r"$a+1$", r"$a^{2}+b$ فقط إذا كان $a>b$"],
                  "القاسم المشترك يقسم كل تركيبة خطية.", r"$a=dk$ و $b=dk'$ إذن $ma+nb=d(mk+nk')$.", [r"$ma+nb=d(mk+nk')$"]))
    out.append(sv("divisibility", "division_quotient", "recall",
                  r"القسمة الإقليدية لـ $a$ على $b>0$ تعطي $a=bq+r$ مع:",
                  r"$0\le r<b$", [r"$0\le r\le b$", r"$0<r<b$", r"$-b<r<b$"],
                  "الباقي موجب أو معدوم وأصغر تمامًا من القاسم.", "الثنائية $(q;r)$ وحيدة.", [r"$0\le r<b$"]))
    out.append(sv("divisibility", "linear_combination", "apply",
                  r"$d$ قاسم مشترك لـ $n+3$ و $2n+1$. نستنتج أن $d$ يقسم:",
                  f"${2 * 3 - 1}$", ["$3$", "$1$", "$2n$"],
                  r"احسب $2(n+3)-(2n+1)$.", rf"$2(n+3)-(2n+1)={2 * 3 - 1}$.", [rf"$2(n+3)-(2n+1)={2 * 3 - 1}$"]))
    q, r = divmod(-38, 7)
    out.append(sv("divisibility", "division_quotient", "apply",
                  r"حاصل القسمة الإقليدية للعدد $-38$ على $7$ هو:",
                  f"${q}$", [f"${q + 1}$", f"${-q}$", f"${r}$"],
                  "الباقي يجب أن يكون بين $0$ و $6$.", rf"$-38=7\times ({q})+{r}$.", [rf"$-38=7\times ({q})+{r}$", rf"$q={q}$"]))
    out.append(sv("divisibility", "linear_combination", "error_check",
                  pupil(r"«$3$ يقسم $a$ و $3$ يقسم $b$، إذن $9$ يقسم $a+b$.»"),
                  r"نستنتج فقط أن $3$ يقسم $a+b$: العددان $3$ و $3$ مضاعفان لـ $3$ ومجموعهما $6$ لا يقبل القسمة على $9$",
                  [r"الصواب: $3$ لا يقسم $a+b$", r"الصواب: $6$ يقسم $a+b$", "لا خطأ في عمله"],
                  "القاسم المشترك يقسم المجموع.", r"$3\mid a+b$، و $9$ لا يقسمه دائمًا.", [r"$a+b=3(k+k')$"]))
    out.append(sv("divisibility", "division_quotient", "error_check",
                  pupil(r"«$-17=5\times(-3)-2$، إذن باقي قسمة $-17$ على $5$ هو $-2$.»"),
                  r"الباقي لا يكون سالبًا: $-17=5\times(-4)+3$ والباقي $3$",
                  ["الباقي $2$", "الحاصل $-3$ والباقي $2$", "لا خطأ في عمله"],
                  "الباقي بين $0$ و $4$.", r"$-17=5\times(-4)+3$.", [r"$-17=-20+3$", "$r=3$"]))
    out.append(sv("congruences", "congruence_powers", "recall",
                  r"إذا كان $a\equiv b\,[n]$ فإن لكل عدد طبيعي $k$:",
                  r"$a^{k}\equiv b^{k}\,[n]$", [r"$a^{k}\equiv b\,[n]$", r"$ka\equiv b\,[kn]$", r"$a^{k}\equiv b^{k}\,[n^{k}]$"],
                  "الموافقة تتلاءم مع الضرب والقوى.", "نرفع الطرفين إلى القوة نفسها بالترديد نفسه.", [r"$a\equiv b$ ⇒ $a^{k}\equiv b^{k}$"]))
    out.append(sv("congruences", "congruence_sums", "recall",
                  r"$a\equiv b\,[n]$ يعني:",
                  r"$n$ يقسم $a-b$", [r"$n$ يقسم $a+b$", r"$a$ يقسم $b$", r"$a-b=n$"],
                  "نفس الباقي في القسمة على $n$.", r"$a-b=kn$ مع $k\in\mathbb{Z}$.", [r"$a-b=kn$"]))
    out.append(sv("congruences", "congruence_powers", "apply",
                  r"باقي قسمة $4^{50}$ على $3$:",
                  f"${pow(4, 50, 3)}$", ["$0$", "$2$", "$4$"],
                  r"$4\equiv 1\,[3]$.", r"$4^{50}\equiv 1^{50}=1\,[3]$.", [r"$4\equiv 1\,[3]$", r"$4^{50}\equiv 1\,[3]$"]))
    out.append(sv("congruences", "congruence_sums", "apply",
                  r"باقي قسمة $2026+2027\times 13$ على $5$:",
                  f"${(2026 + 2027 * 13) % 5}$", [f"${(1 + 2 + 3) % 5}$", f"${((1 + 2) * 3) % 5}$", "$0$"],
                  "عوّض كل عدد بباقيه.", rf"$2026\equiv 1$ و $2027\equiv 2$ و $13\equiv 3\,[5]$: $1+2\times 3=7\equiv {(2026 + 2027 * 13) % 5}\,[5]$.",
                  [r"$1+2\times 3=7$", rf"$7\equiv {(2026 + 2027 * 13) % 5}\,[5]$"]))
    out.append(sv("congruences", "congruence_powers", "error_check",
                  pupil(r"«$2^{3}\equiv 1\,[7]$ و $20=3\times 6+2$، إذن $2^{20}\equiv 2^{6}\,[7]$.»"),
                  r"الأس الباقي هو $2$ لا $6$: $2^{20}\equiv 2^{2}=4\,[7]$",
                  [r"$2^{20}\equiv 1\,[7]$", r"$2^{20}\equiv 2\,[7]$", "لا خطأ في عمله"],
                  r"$2^{20}=(2^{3})^{6}\times 2^{2}$.", r"$(2^{3})^{6}\equiv 1$ إذن $2^{20}\equiv 4\,[7]$.", [r"$2^{20}=(2^{3})^{6}\times 2^{2}$", r"$\equiv 4\,[7]$"]))
    out.append(sv("congruences", "congruence_sums", "error_check",
                  pupil(r"«$6x\equiv 6\,[9]$، نقسم على $6$: $x\equiv 1\,[9]$.»"),
                  r"لا نقسم موافقة على $6$ لأن $PGCD(6;9)=3\ne 1$؛ مثلاً $x=4$ حل",
                  [r"الصواب $x\equiv 6\,[9]$", r"الصواب $x\equiv 0\,[9]$", "لا خطأ في عمله"],
                  "الاختزال يحتاج عددًا أوليًا مع الترديد.", r"$6\times 4=24\equiv 6\,[9]$ و $4\not\equiv 1\,[9]$.", [r"$PGCD(6;9)=3$", r"$x\equiv 1\,[3]$"]))
    out.append(sv("gcd_bezout", "bezout_theorem", "recall",
                  r"حسب مبرهنة بيزو، العددان $a$ و $b$ أوليان فيما بينهما إذا وفقط إذا:",
                  r"وُجد عددان صحيحان $u$ و $v$ بحيث $au+bv=1$", [r"$a$ و $b$ أوليان", r"$a+b=1$", r"$ab=1$"],
                  r"$PGCD(a;b)=1$.", r"$au+bv=1$ لثنائية صحيحة.", [r"$au+bv=1$"]))
    out.append(sv("gcd_bezout", "gauss_theorem", "recall",
                  r"حسب مبرهنة غوص: إذا كان $a$ يقسم $bc$ و $PGCD(a;b)=1$ فإن:",
                  r"$a$ يقسم $c$", [r"$a$ يقسم $b$", r"$b$ يقسم $c$", r"$a=bc$"],
                  "العامل الأولي مع $a$ لا يساهم.", r"$a\mid bc$ و $a\wedge b=1$ ⇒ $a\mid c$.", [r"$a\mid c$"]))
    u, v = 3, -5
    out.append(sv("gcd_bezout", "bezout_theorem", "apply",
                  r"$7\times 3+4\times(-5)=1$. نستنتج أن:",
                  r"$PGCD(7;4)=1$", [r"$PGCD(7;4)=3$", r"$PGCD(7;4)=5$", r"$PGCD(3;5)=7$"],
                  "مبرهنة بيزو.", r"توجد ثنائية $(3;-5)$ تحقق $7u+4v=1$.", [rf"$7\times {u}+4\times ({v})=1$"]))
    out.append(sv("gcd_bezout", "gauss_theorem", "apply",
                  r"$5x=3y$ مع $x$ و $y$ صحيحين. نستنتج أن:",
                  r"$3$ يقسم $x$", [r"$5$ يقسم $x$", r"$x=3$ و $y=5$ فقط", r"$3$ يقسم $5$"],
                  "استعمل غوص: $3\\mid 5x$ و $PGCD(3;5)=1$.", r"$3\mid 5x$ و $3\wedge 5=1$ ⇒ $3\mid x$.", [r"$3\mid 5x$", r"$3\mid x$"]))
    out.append(sv("gcd_bezout", "bezout_theorem", "error_check",
                  pupil(r"«$6\times 3+4\times(-4)=2$، إذن $PGCD(6;4)$ يقسم $2$ وهما أوليان فيما بينهما.»"),
                  r"أوليان فيما بينهما يتطلب مساواة بـ $1$؛ هنا $PGCD(6;4)=2$",
                  [r"الحساب خاطئ: $18-16=1$", r"$PGCD(6;4)=4$", "لا خطأ في عمله"],
                  "بيزو تخص المساواة بـ $1$.", r"$PGCD(6;4)=2$.", [r"$au+bv=2$ لا يعطي $PGCD=1$"]))
    out.append(sv("gcd_bezout", "gauss_theorem", "error_check",
                  pupil(r"«$6$ يقسم $4\times 9$، إذن $6$ يقسم $4$ أو $6$ يقسم $9$.»"),
                  r"غوص يحتاج $PGCD(6;4)=1$ وهذا غير محقق",
                  [r"$6$ لا يقسم $36$", r"$6$ يقسم $9$", "لا خطأ في عمله"],
                  "تحقق من شرط غوص.", r"$6\mid 36$ ولا يقسم $4$ ولا $9$.", [r"$PGCD(6;4)=2\ne 1$"]))
    return out


# --- exponential and logarithm --------------------------------------------------------------

def exp_log():
    out = []
    out.append(sv("exponential", "exp_derivative", "recall",
                  r"الدالة المشتقة للدالة $x\mapsto e^{u(x)}$ هي:",
                  r"$x\mapsto u'(x)e^{u(x)}$", [r"$x\mapsto e^{u'(x)}$", r"$x\mapsto u(x)e^{u(x)-1}$", r"$x\mapsto e^{u(x)}$"],
                  r"$(e^{u})'=u'e^{u}$.", "مشتقة المركّبة.", [r"$(e^{u})'=u'e^{u}$"]))
    out.append(sv("exponential", "exp_equation_rule", "recall",
                  r"من أجل كل عددين حقيقيين $a$ و $b$، $e^{a}=e^{b}$ تكافئ:",
                  "$a=b$", [r"$a=\ln b$", "$a=-b$", r"$a=e^{b}$"],
                  "الدالة الأسية متزايدة تمامًا.", r"$e^{a}=e^{b}\Leftrightarrow a=b$.", [r"$a=b$"]))
    k, c = 3, -1
    x0 = F(-c, k)
    out.append(sv("exponential", "exp_derivative", "apply",
                  rf"$f(x)=e^{{{poly((k, 1), (c, 0))}}}$. العدد $f'\left({tex(x0)}\right)$ يساوي:",
                  f"${k}$", ["$1$", "$e$", f"${k}e$"],
                  rf"$f'(x)={k}e^{{{poly((k, 1), (c, 0))}}}$.", rf"$f'\left({tex(x0)}\right)={k}e^{{0}}={k}$.",
                  [rf"$f'(x)={k}e^{{{poly((k, 1), (c, 0))}}}$", f"$={k}$"]))
    sq = 4
    root = isqrt(sq)
    out.append(sv("exponential", "exp_equation_rule", "apply",
                  rf"حلول المعادلة $e^{{x^{{2}}}}=e^{{{sq}}}$ في $\mathbb{{R}}$:",
                  rf"$\left\{{-{root};{root}\right\}}$", [rf"$\left\{{{root}\right\}}$", rf"$\left\{{{sq}\right\}}$", rf"$\left\{{-{sq};{sq}\right\}}$"],
                  rf"$x^{{2}}={sq}$.", rf"$x={root}$ أو $x=-{root}$.", [rf"$x^{{2}}={sq}$", rf"$x=\pm {root}$"]))
    out.append(sv("exponential", "exp_derivative", "error_check",
                  pupil(r"«$\left(e^{2x}\right)'=e^{2x}$.»"),
                  r"نسي ضرب مشتقة الأس: $\left(e^{2x}\right)'=2e^{2x}$",
                  [r"الصواب $2xe^{2x-1}$", r"الصواب $e^{2}$", "لا خطأ في عمله"],
                  r"$(e^{u})'=u'e^{u}$.", r"$u=2x$ و $u'=2$.", [r"$u'=2$", r"$2e^{2x}$"]))
    out.append(sv("exponential", "exp_equation_rule", "error_check",
                  pupil(r"«$e^{x}=-1$ تعني $x=\ln(-1)$.»"),
                  r"$e^{x}>0$ دائمًا: المعادلة لا تقبل حلاً، و $\ln(-1)$ غير معرّف",
                  [r"الصواب $x=-1$", r"الصواب $x=0$", "لا خطأ في عمله"],
                  "ما إشارة $e^{x}$؟", "لا حل في $\\mathbb{R}$.", [r"$e^{x}>0$", r"$S=\varnothing$"]))
    out.append(sv("logarithm", "log_rules_recall", "recall",
                  r"من أجل $a>0$ و $b>0$، $\ln(ab)$ يساوي:",
                  r"$\ln a+\ln b$", [r"$\ln a\times\ln b$", r"$\ln a-\ln b$", r"$a\ln b$"],
                  "اللوغاريتم يحوّل الجداء إلى مجموع.", r"$\ln(ab)=\ln a+\ln b$.", [r"$\ln(ab)=\ln a+\ln b$"]))
    out.append(sv("logarithm", "log_domain", "recall",
                  r"الدالة $x\mapsto\ln(u(x))$ معرّفة عندما:",
                  r"$u(x)>0$", [r"$u(x)\ge 0$", r"$u(x)\ne 0$", r"$x>0$"],
                  r"$\ln$ معرّفة على $]0;+\infty[$.", r"نحل $u(x)>0$.", [r"$u(x)>0$"]))
    powers = (3, 1, 2)  # 8 = 2^3, 2, 4 = 2^2
    e = powers[0] + powers[1] - powers[2]
    out.append(sv("logarithm", "log_rules_recall", "apply",
                  rf"العدد $\ln {2 ** powers[0]}+\ln {2 ** powers[1]}-\ln {2 ** powers[2]}$ يساوي:",
                  rf"${e}\ln 2$", [rf"$\ln {2 ** powers[0] + 2 ** powers[1] - 2 ** powers[2]}$", rf"${sum(powers)}\ln 2$", r"$\ln 2$"],
                  r"اكتب كل عدد بدلالة $\ln 2$.", rf"${powers[0]}\ln 2+\ln 2-{powers[2]}\ln 2={e}\ln 2$.",
                  [rf"$\ln {2 ** powers[0]}={powers[0]}\ln 2$ و $\ln {2 ** powers[2]}={powers[2]}\ln 2$", rf"$={e}\ln 2$"]))
    a, b = 6, -2
    edge = tex(F(-a, b))
    out.append(sv("logarithm", "log_domain", "apply",
                  rf"مجموعة تعريف الدالة $f(x)=\ln({a}{b}x)$:",
                  rf"$]-\infty;{edge}[$", [rf"$]{edge};+\infty[$", rf"$]-\infty;{edge}]$", rf"$]0;{edge}[$"],
                  rf"حل ${a}{b}x>0$.", rf"${a}{b}x>0$ تعني $x<{edge}$.", [rf"${b}x>{-a}$", rf"$x<{edge}$"]))
    out.append(sv("logarithm", "log_rules_recall", "error_check",
                  pupil(r"«$\ln(3+5)=\ln 3+\ln 5$.»"),
                  r"$\ln$ يحوّل الجداء لا المجموع: $\ln 3+\ln 5=\ln 15$",
                  [r"الصواب $\ln 3\times\ln 5$", r"الصواب $\ln(3+5)=3+5$", "لا خطأ في عمله"],
                  r"$\ln a+\ln b=\ln(ab)$.", r"$\ln 8\ne\ln 15$.", [r"$\ln 3+\ln 5=\ln 15$"]))
    out.append(sv("logarithm", "log_domain", "error_check",
                  pupil(r"«$\ln(x-1)+\ln(x+1)=\ln 3$ تعطي $x^{2}-1=3$ إذن $x=2$ أو $x=-2$.»"),
                  r"نسي شرط الوجود $x>1$: الحل الوحيد $x=2$",
                  [r"الصواب $x=\pm 1$", r"الصواب $x=4$", "لا خطأ في عمله"],
                  "تحقق من مجموعة التعريف قبل الحل.", r"$x=-2$ لا يحقق $x>1$.", [r"شرط الوجود: $x>1$", r"$S=\{2\}$"]))
    out.append(sv("exp_log_study", "growth_limits", "recall",
                  r"$\lim\limits_{x\to+\infty}\frac{e^{x}}{x}$ تساوي:",
                  r"$+\infty$", ["$0$", "$1$", "$e$"],
                  "الأسية تغلب كل قوة لـ $x$.", r"$\frac{e^{x}}{x}\to+\infty$.", [r"التزايد المقارن"]))
    out.append(sv("exp_log_study", "log_u_derivative", "recall",
                  r"الدالة المشتقة للدالة $x\mapsto\ln(u(x))$ حيث $u>0$:",
                  r"$x\mapsto\frac{u'(x)}{u(x)}$", [r"$x\mapsto\frac{1}{u(x)}$", r"$x\mapsto\frac{u(x)}{u'(x)}$", r"$x\mapsto\ln(u'(x))$"],
                  r"$(\ln u)'=\frac{u'}{u}$.", "مشتقة المركّبة.", [r"$(\ln u)'=\frac{u'}{u}$"]))
    out.append(sv("exp_log_study", "growth_limits", "apply",
                  r"$\lim\limits_{x\to+\infty}\frac{\ln x}{x^{2}}$ تساوي:",
                  "$0$", [r"$+\infty$", "$1$", r"$-\infty$"],
                  r"$x^{2}$ تغلب $\ln x$.", r"$\frac{\ln x}{x^{2}}\to 0$.", [r"التزايد المقارن"]))
    x0 = 0
    du, u = 2 * x0 + 1, x0 * x0 + x0 + 1
    out.append(sv("exp_log_study", "log_u_derivative", "apply",
                  rf"$f(x)=\ln(x^{{2}}+x+1)$. العدد $f'({x0})$:",
                  m(F(du, u)), ["$0$", "$2$", m(F(1, 2))],
                  r"$u'(x)=2x+1$.", rf"$u'({x0})={du}$ و $u({x0})={u}$ إذن $f'({x0})={tex(F(du, u))}$.",
                  [r"$f'(x)=\frac{2x+1}{x^{2}+x+1}$", rf"$f'({x0})={tex(F(du, u))}$"]))
    out.append(sv("exp_log_study", "growth_limits", "error_check",
                  pupil(r"«$\lim\limits_{x\to+\infty}xe^{-x}=+\infty\times 0=0$ لأن $\infty\times 0=0$.»"),
                  r"$\infty\times 0$ حالة عدم تعيين؛ نكتب $\frac{x}{e^{x}}$ ثم التزايد المقارن",
                  [r"الصواب $+\infty$", r"الصواب $1$", "النهاية غير موجودة"],
                  "لا قاعدة لـ $\\infty\\times 0$.", r"$\frac{x}{e^{x}}\to 0$.", [r"$xe^{-x}=\frac{x}{e^{x}}$", r"$\to 0$"]))
    out.append(sv("exp_log_study", "log_u_derivative", "error_check",
                  pupil(r"«$\left(\ln(3x)\right)'=\frac{1}{3x}$.»"),
                  r"نسي $u'=3$: $\left(\ln(3x)\right)'=\frac{3}{3x}=\frac{1}{x}$",
                  [r"الصواب $\frac{3}{x}$", r"الصواب $\ln 3$", "لا خطأ في عمله"],
                  r"$(\ln u)'=\frac{u'}{u}$.", r"$\frac{3}{3x}=\frac{1}{x}$.", [r"$u'=3$", r"$\frac{1}{x}$"]))
    return out


# --- integrals ----------------------------------------------------------------------------

def integrals():
    out = []
    out.append(sv("primitives", "exp_primitive", "recall",
                  r"دالة أصلية للدالة $x\mapsto e^{ax}$ حيث $a\ne 0$:",
                  r"$x\mapsto\frac{1}{a}e^{ax}$", [r"$x\mapsto ae^{ax}$", r"$x\mapsto e^{ax}$", r"$x\mapsto\frac{e^{ax+1}}{ax+1}$"],
                  "اشتق الجواب لتتحقق.", r"$\left(\frac{1}{a}e^{ax}\right)'=e^{ax}$.", [r"$\frac{1}{a}\times a\,e^{ax}=e^{ax}$"]))
    out.append(sv("primitives", "primitive_condition", "recall",
                  r"إذا كانت $F$ و $G$ دالتين أصليتين لـ $f$ على مجال، فإن:",
                  r"$G=F+c$ حيث $c$ ثابت", [r"$G=cF$", r"$G=F$ دائمًا", r"$G=F'$"],
                  "الأصليات تختلف بثابت.", "على مجال، أصليتان لدالة واحدة تختلفان بثابت.", [r"$(G-F)'=0$"]))
    a = -2
    out.append(sv("primitives", "exp_primitive", "apply",
                  rf"دالة أصلية للدالة $f(x)=e^{{{a}x}}$ على $\mathbb{{R}}$:",
                  rf"$F(x)={tex(F(1, a))}e^{{{a}x}}$", [rf"$F(x)={a}e^{{{a}x}}$", rf"$F(x)={tex(F(-1, a))}e^{{{a}x}}$", rf"$F(x)=e^{{{a}x}}$"],
                  rf"$a={a}$.", rf"$\left({tex(F(1, a))}e^{{{a}x}}\right)'=e^{{{a}x}}$.", [rf"$\frac{{1}}{{a}}={tex(F(1, a))}$"]))
    a, b, x0 = 2, 3, 1
    c = -(F(a, 2) * x0 * x0 + b * x0)
    out.append(sv("primitives", "primitive_condition", "apply",
                  rf"الدالة الأصلية $F$ للدالة $f(x)={poly((a, 1), (b, 0))}$ التي تحقق $F({x0})=0$:",
                  f"$F(x)={poly((F(a, 2), 2), (b, 1), (c, 0))}$", [f"$F(x)={poly((F(a, 2), 2), (b, 1))}$", f"$F(x)={poly((F(a, 2), 2), (b, 1), (-c, 0))}$",
                                                              f"$F(x)={poly((a, 2), (b, 1), (-(a + b), 0))}$"],
                  rf"$F(x)={poly((F(a, 2), 2), (b, 1))}+c$ ثم $F({x0})=0$.", rf"${tex(-c)}+c=0$ إذن $c={tex(c)}$.",
                  [rf"$F(x)={poly((F(a, 2), 2), (b, 1))}+c$", f"$c={tex(c)}$"]))
    out.append(sv("primitives", "exp_primitive", "error_check",
                  pupil(r"«دالة أصلية لـ $e^{3x}$ هي $3e^{3x}$.»"),
                  r"اشتق بدل أن يجد أصلية؛ الصواب $\frac{1}{3}e^{3x}$",
                  [r"الصواب $e^{3x+1}$", r"الصواب $\frac{e^{3x+1}}{3x+1}$", "لا خطأ في عمله"],
                  "تحقق: مشتقة الجواب تساوي الدالة؟", r"$(3e^{3x})'=9e^{3x}$.", [r"$\left(\frac{1}{3}e^{3x}\right)'=e^{3x}$"]))
    out.append(sv("primitives", "primitive_condition", "error_check",
                  pupil(r"«أصلية $f(x)=4x$ التي تنعدم عند $1$ هي $F(x)=2x^{2}$.»"),
                  r"$F(1)=2\ne 0$؛ الصواب $F(x)=2x^{2}-2$",
                  [r"الصواب $F(x)=4x^{2}$", r"الصواب $F(x)=2x^{2}+2$", "لا خطأ في عمله"],
                  "تحقق من الشرط $F(1)=0$.", r"$2+c=0$ إذن $c=-2$.", [r"$F(x)=2x^{2}+c$", "$c=-2$"]))
    out.append(sv("integrals", "integral_positivity", "recall",
                  r"إذا كانت $f$ مستمرة و $f(x)\ge 0$ على $[a;b]$ مع $a<b$، فإن $\int_{a}^{b}f(x)\,dx$:",
                  "موجب أو معدوم", ["سالب", "يساوي $f(b)-f(a)$", "يساوي $b-a$"],
                  "التكامل مساحة عندما تكون الدالة موجبة.", r"موجبية التكامل.", [r"$f\ge 0$ ⇒ $\int_{a}^{b}f\ge 0$"]))
    out.append(sv("integrals", "mean_value", "recall",
                  r"القيمة المتوسطة لدالة $f$ على $[a;b]$ هي:",
                  r"$\frac{1}{b-a}\int_{a}^{b}f(x)\,dx$", [r"$\frac{f(a)+f(b)}{2}$", r"$\int_{a}^{b}f(x)\,dx$", r"$\frac{f(b)-f(a)}{b-a}$"],
                  "التكامل مقسومًا على طول المجال.", r"$\mu=\frac{1}{b-a}\int_{a}^{b}f$.", [r"$\mu=\frac{1}{b-a}\int_{a}^{b}f$"]))
    prim = lambda x: F(x) ** 4 / 4  # noqa: E731
    out.append(sv("integrals", "integral_positivity", "apply",
                  r"قيمة $\int_{-1}^{1}x^{3}\,dx$:",
                  m(prim(1) - prim(-1)), [m(prim(1)), m(prim(1) + prim(-1) + F(3, 2)), m(-prim(1))],
                  r"دالة أصلية $\frac{x^{4}}{4}$.", rf"${tex(prim(1))}-{tex(prim(-1))}={tex(prim(1) - prim(-1))}$.",
                  [rf"$\left[\frac{{x^{{4}}}}{{4}}\right]_{{-1}}^{{1}}={tex(prim(1) - prim(-1))}$"]))
    mean = F(1, 2) * F(8, 3)
    out.append(sv("integrals", "mean_value", "apply",
                  r"القيمة المتوسطة للدالة $f(x)=x^{2}$ على $[0;2]$:",
                  m(mean), [m(2), m(F(8, 3)), m(1)],
                  r"$\int_{0}^{2}x^{2}\,dx=\frac{8}{3}$.", rf"$\frac{{1}}{{2}}\times\frac{{8}}{{3}}={tex(mean)}$.", [r"$\int_{0}^{2}x^{2}\,dx=\frac{8}{3}$", rf"$\mu={tex(mean)}$"]))
    out.append(sv("integrals", "integral_positivity", "error_check",
                  pupil(r"«مساحة الحيّز بين منحنى $f(x)=x-2$ ومحور الفواصل على $[0;2]$ هي $\int_{0}^{2}(x-2)\,dx=-2$.»"),
                  r"المساحة لا تكون سالبة: $f\le 0$ على المجال فالمساحة $2$ وحدة مساحة",
                  ["المساحة $-2$ صحيحة", "المساحة $4$", "المساحة $0$"],
                  r"إذا كانت $f\le 0$ فالمساحة $-\int f$.", r"المساحة $=-(-2)=2$.", [r"$\int_{0}^{2}(x-2)\,dx=-2$", "المساحة $2$"]))
    out.append(sv("integrals", "mean_value", "error_check",
                  pupil(r"«القيمة المتوسطة لـ $f(x)=x^{2}$ على $[0;3]$ هي $\frac{f(0)+f(3)}{2}=\frac{9}{2}$.»"),
                  r"القيمة المتوسطة تُحسب بالتكامل: $\frac{1}{3}\int_{0}^{3}x^{2}\,dx=3$",
                  [r"الصواب $9$", r"الصواب $\frac{9}{4}$", "لا خطأ في عمله"],
                  "ليست متوسط القيمتين عند الطرفين.", r"$\frac{1}{3}\times 9=3$.", [r"$\int_{0}^{3}x^{2}\,dx=9$", r"$\mu=3$"]))
    out.append(sv("differential_equations", "constant_solution", "recall",
                  r"الحل الثابت للمعادلة التفاضلية $y'=ay+b$ حيث $a\ne 0$ هو:",
                  r"$y=-\frac{b}{a}$", [r"$y=\frac{b}{a}$", r"$y=b$", r"$y=-\frac{a}{b}$"],
                  "الثابت مشتقته معدومة: $0=ay+b$.", r"$y=-\frac{b}{a}$.", [r"$0=ay+b$"]))
    out.append(sv("differential_equations", "check_solution", "recall",
                  r"للتحقق أن دالة $g$ حل للمعادلة $y'=2y$ نتحقق أن:",
                  r"$g'(x)=2g(x)$ لكل $x$", [r"$g(0)=2$", r"$g'(0)=0$", r"$g(x)=2x$"],
                  "نعوّض $y$ بـ $g$.", r"$g'=2g$ على المجال كله.", [r"$g'(x)=2g(x)$"]))
    a, b = -3, 12
    y = F(-b, a)
    out.append(sv("differential_equations", "constant_solution", "apply",
                  rf"الحل الثابت للمعادلة $y'={a}y+{b}$:",
                  f"$y={tex(y)}$", [f"$y={tex(-y)}$", f"$y={b}$", f"$y={a}$"],
                  rf"$0={a}y+{b}$.", f"$y={tex(y)}$.", [rf"${-a}y={b}$", f"$y={tex(y)}$"]))
    out.append(sv("differential_equations", "check_solution", "apply",
                  r"أي دالة حل للمعادلة $y'=-y$؟",
                  r"$y=5e^{-x}$", [r"$y=5e^{x}$", r"$y=-x$", r"$y=e^{-x}+1$"],
                  "اشتق كل دالة وقارن.", r"$(5e^{-x})'=-5e^{-x}$.", [r"$y'=-5e^{-x}=-y$"]))
    out.append(sv("differential_equations", "constant_solution", "error_check",
                  pupil(r"«حلول $y'=2y+6$ هي $y=Ce^{2x}+3$.»"),
                  r"الحل الثابت $-\frac{6}{2}=-3$: الصواب $y=Ce^{2x}-3$",
                  [r"الصواب $y=Ce^{-2x}+3$", r"الصواب $y=Ce^{6x}$", "لا خطأ في عمله"],
                  r"الحل الثابت $-\frac{b}{a}$.", r"$0=2y+6$ تعطي $y=-3$.", [r"$y=-3$", r"$y=Ce^{2x}-3$"]))
    out.append(sv("differential_equations", "check_solution", "error_check",
                  pupil(r"«$g(x)=e^{2x}$ و $g(0)=1$، إذن $g$ حل لـ $y'=y$.»"),
                  r"$g'(x)=2e^{2x}\ne g(x)$؛ قيمة واحدة لا تكفي",
                  [r"$g(0)=2$", r"$g'=g$ صحيح", "لا خطأ في عمله"],
                  "نتحقق من المساواة لكل $x$.", r"$2e^{2x}\ne e^{2x}$.", [r"$g'(x)=2e^{2x}$"]))
    return out


# --- complex numbers --------------------------------------------------------------------

def complexes():
    out = []
    out.append(sv("complex", "conjugate", "recall",
                  r"مرافق العدد المركب $z=a+ib$ حيث $a$ و $b$ حقيقيان:",
                  r"$\overline{z}=a-ib$", [r"$\overline{z}=-a+ib$", r"$\overline{z}=-a-ib$", r"$\overline{z}=b+ia$"],
                  "نغيّر إشارة الجزء التخيلي.", r"$z\overline{z}=a^{2}+b^{2}$.", [r"$\overline{a+ib}=a-ib$"]))
    out.append(sv("complex", "modulus_argument_product", "recall",
                  r"من أجل عددين مركبين غير معدومين $z$ و $z'$، $\arg(zz')$ يساوي:",
                  r"$\arg z+\arg z'$ بترديد $2\pi$", [r"$\arg z\times\arg z'$ بترديد $2\pi$", r"$\arg z-\arg z'$ بترديد $2\pi$", r"$|z|\arg z'$"],
                  "العمدة تتصرف كاللوغاريتم.", r"$|zz'|=|z||z'|$ و $\arg(zz')=\arg z+\arg z'$.", [r"$\arg(zz')=\arg z+\arg z'$"]))
    z = (3, -2)
    out.append(sv("complex", "conjugate", "apply",
                  rf"$z={cx(*z)}$. العدد $z\overline{{z}}$ يساوي:",
                  f"${z[0] ** 2 + z[1] ** 2}$", [f"${z[0] ** 2 - z[1] ** 2}$", f"${cx(z[0] ** 2 - z[1] ** 2, 2 * z[0] * z[1])}$", f"${z[0] * 2}$"],
                  r"$z\overline{z}=a^{2}+b^{2}$.", rf"${z[0] ** 2}+{z[1] ** 2}={z[0] ** 2 + z[1] ** 2}$.", [rf"$z\overline{{z}}=(3-2i)(3+2i)$", f"$={z[0] ** 2 + z[1] ** 2}$"]))
    (r1, t1), (r2, t2) = (2, F(1, 3)), (3, F(1, 6))
    assert t1 + t2 == F(1, 2)  # the product lies on the imaginary axis
    out.append(sv("complex", "modulus_argument_product", "apply",
                  rf"$|z|={r1}$ و $\arg z={pi_multiple(t1)}$، $|z'|={r2}$ و $\arg z'={pi_multiple(t2)}$. العدد $zz'$ يساوي:",
                  f"${r1 * r2}i$", [f"${r1 + r2}i$", f"${r1 * r2}$", rf"${r1 * r2}e^{{i{pi_multiple(t1 * t2)}}}$"],
                  "اضرب الطويلتين واجمع العمدتين.", rf"${r1 * r2}e^{{i{pi_multiple(t1 + t2)}}}={r1 * r2}i$.",
                  [rf"$|zz'|={r1 * r2}$", rf"$\arg(zz')={pi_multiple(t1 + t2)}$"]))
    out.append(sv("complex", "conjugate", "error_check",
                  pupil(r"«$z=2+5i$، إذن $\overline{z}=-2-5i$.»"),
                  r"غيّر إشارة الجزءين؛ الصواب $\overline{z}=2-5i$",
                  [r"الصواب $\overline{z}=5+2i$", r"الصواب $\overline{z}=-2+5i$", "لا خطأ في عمله"],
                  "المرافق يغيّر إشارة الجزء التخيلي وحده.", r"$-2-5i=-z$ لا $\overline{z}$.", [r"$\overline{z}=2-5i$"]))
    out.append(sv("complex", "modulus_argument_product", "error_check",
                  pupil(r"«$|z|=2$ و $|z'|=3$، إذن $|z+z'|=5$.»"),
                  r"الطويلة تتلاءم مع الجداء لا مع المجموع: $|z+z'|\le 5$ فقط",
                  [r"الصواب $|z+z'|=6$", r"الصواب $|z+z'|=1$", "لا خطأ في عمله"],
                  "مثال: $z=2$ و $z'=-3$.", r"$|2+(-3)|=1\ne 5$.", [r"$|zz'|=|z||z'|$", r"$|z+z'|\le|z|+|z'|$"]))
    out.append(sv("complex_equations", "complex_discriminant", "recall",
                  r"المعادلة $az^{2}+bz+c=0$ بمعاملات حقيقية و $\Delta<0$ تقبل في $\mathbb{C}$:",
                  "حلين مركبين مترافقين", ["لا حل", "حلاً حقيقيًا مضاعفًا", "حلين حقيقيين"],
                  r"$\sqrt{\Delta}$ تصبح $i\sqrt{-\Delta}$.", r"$z=\frac{-b\pm i\sqrt{-\Delta}}{2a}$.", [r"$z_{1}$ و $z_{2}=\overline{z_{1}}$"]))
    out.append(sv("complex_equations", "exponential_form", "recall",
                  r"الشكل الأسي لعدد مركب طويلته $r$ وعمدته $\theta$:",
                  r"$re^{i\theta}$", [r"$\theta e^{ir}$", r"$e^{r\theta}$", r"$r+e^{i\theta}$"],
                  r"$r(\cos\theta+i\sin\theta)=re^{i\theta}$.", "دستور أولر.", [r"$e^{i\theta}=\cos\theta+i\sin\theta$"]))
    b, c = 4, 13
    delta = b * b - 4 * c
    s = isqrt(-delta)
    re_, im_ = F(-b, 2), F(s, 2)
    pair = lambda x, y: rf"${cx(x, -y)}$ و ${cx(x, y)}$"  # noqa: E731
    out.append(sv("complex_equations", "complex_discriminant", "apply",
                  rf"مميز المعادلة $z^{{2}}+{b}z+{c}=0$ هو $\Delta={delta}$. حلاها:",
                  pair(re_, im_), [pair(-re_, im_), pair(re_, 2 * im_), pair(-b, im_)],
                  rf"$\sqrt{{-\Delta}}={s}$.", rf"$z=\frac{{{-b}\pm {s}i}}{{2}}$.", [rf"$\frac{{{-b}\pm {s}i}}{{2}}={cx(re_, 0)}\pm {tex(im_)}i$"]))
    out.append(sv("complex_equations", "exponential_form", "apply",
                  r"الشكل الأسي للعدد $z=1-i$:",
                  r"$\sqrt{2}e^{-i\frac{\pi}{4}}$", [r"$\sqrt{2}e^{i\frac{\pi}{4}}$", r"$2e^{-i\frac{\pi}{4}}$", r"$\sqrt{2}e^{i\frac{3\pi}{4}}$"],
                  r"احسب $|z|$ ثم $\cos\theta$ و $\sin\theta$.", r"$|z|=\sqrt{2}$ و $\theta=-\frac{\pi}{4}$.", [r"$|z|=\sqrt{2}$", r"$\theta=-\frac{\pi}{4}$"]))
    out.append(sv("complex_equations", "complex_discriminant", "error_check",
                  pupil(r"«$z^{2}+9=0$ لا تقبل حلاً لأن $z^{2}=-9$ مستحيل.»"),
                  r"مستحيل في $\mathbb{R}$ فقط؛ في $\mathbb{C}$ الحلان $3i$ و $-3i$",
                  [r"الحل $z=-3$", r"الحل $z=9i$", "لا خطأ في عمله"],
                  r"$i^{2}=-1$.", r"$(3i)^{2}=-9$.", [r"$z=\pm 3i$"]))
    out.append(sv("complex_equations", "exponential_form", "error_check",
                  pupil(r"«$z=-2$ طويلته $-2$ وعمدته $0$.»"),
                  r"الطويلة موجبة: $|z|=2$ و $\arg z=\pi$",
                  [r"$|z|=4$ و $\arg z=0$", r"$|z|=2$ و $\arg z=\frac{\pi}{2}$", "لا خطأ في عمله"],
                  "الطويلة مسافة.", r"$-2=2e^{i\pi}$.", [r"$-2=2e^{i\pi}$"]))
    out.append(sv("transformations", "homothety_translation", "recall",
                  r"الكتابة المركبة للتحاكي الذي مركزه $\Omega(\omega)$ ونسبته $k$:",
                  r"$z'-\omega=k(z-\omega)$", [r"$z'=kz+\omega$", r"$z'-\omega=e^{ik}(z-\omega)$", r"$z'=z+k\omega$"],
                  "المركز صامد والمسافات تُضرب في $|k|$.", r"$z'=k(z-\omega)+\omega$.", [r"$\overrightarrow{\Omega M'}=k\,\overrightarrow{\Omega M}$"]))
    out.append(sv("transformations", "rotation_writing", "recall",
                  r"الكتابة المركبة للدوران الذي مركزه $\Omega(\omega)$ وزاويته $\theta$:",
                  r"$z'-\omega=e^{i\theta}(z-\omega)$", [r"$z'-\omega=\theta(z-\omega)$", r"$z'=e^{i\theta}z+\theta$", r"$z'=z+e^{i\theta}$"],
                  "الدوران يحفظ المسافة إلى المركز ويدير بالزاوية.", r"$|e^{i\theta}|=1$.", [r"$z'=e^{i\theta}(z-\omega)+\omega$"]))
    w, k, z0 = (1, 1), 2, (3, 0)
    img = (w[0] + k * (z0[0] - w[0]), w[1] + k * (z0[1] - w[1]))
    out.append(sv("transformations", "homothety_translation", "apply",
                  rf"صورة النقطة $M({cx(*z0)})$ بالتحاكي الذي مركزه $\Omega({cx(*w)})$ ونسبته ${k}$:",
                  f"${cx(*img)}$", [f"${cx(k * z0[0], k * z0[1])}$", f"${cx(k * z0[0] + w[0], k * z0[1] + w[1])}$", f"${cx(img[0], -img[1])}$"],
                  r"$z'=k(z-\omega)+\omega$.", rf"$z'=2({cx(z0[0] - w[0], z0[1] - w[1])})+{cx(*w)}={cx(*img)}$.", [rf"$z-\omega={cx(z0[0] - w[0], z0[1] - w[1])}$", f"$z'={cx(*img)}$"]))
    rot = cmul((0, 1), (2, 1))
    out.append(sv("transformations", "rotation_writing", "apply",
                  r"صورة النقطة $M(2+i)$ بالدوران الذي مركزه $O$ وزاويته $\frac{\pi}{2}$:",
                  f"${cx(*rot)}$", [f"${cx(1, 2)}$", f"${cx(-2, -1)}$", f"${cx(1, -2)}$"],
                  r"$z'=iz$.", rf"$i(2+i)=2i+i^{{2}}={cx(*rot)}$.", [r"$z'=i(2+i)$", f"$={cx(*rot)}$"]))
    out.append(sv("transformations", "homothety_translation", "error_check",
                  pupil(r"«الانسحاب الذي شعاعه لاحقته $2-i$ يحوّل $z$ إلى $z'=(2-i)z$.»"),
                  r"الانسحاب يضيف الشعاع: $z'=z+2-i$",
                  [r"الصواب $z'=z-2+i$", r"الصواب $z'=(2-i)(z-1)$", "لا خطأ في عمله"],
                  "الضرب تحاكٍ أو دوران، والانسحاب جمع.", r"$z'=z+b$.", [r"$z'=z+(2-i)$"]))
    out.append(sv("transformations", "rotation_writing", "error_check",
                  pupil(r"«الدوران الذي مركزه $\Omega(1)$ وزاويته $\frac{\pi}{2}$: $z'=iz+1$.»"),
                  r"نسي طرح المركز قبل الدوران: $z'=i(z-1)+1=iz+1-i$",
                  [r"الصواب $z'=iz-1$", r"الصواب $z'=z+i$", "لا خطأ في عمله"],
                  r"$z'-\omega=e^{i\theta}(z-\omega)$.", r"$z'=i(z-1)+1$.", [r"$z'=iz+1-i$"]))
    return out


# --- space geometry ------------------------------------------------------------------------

def space():
    out = []
    out.append(sv("space_lines_planes", "collinear_vectors", "recall",
                  r"المستقيمان $(\Delta)$ و $(\Delta')$ متوازيان إذا كان شعاعا توجيههما:",
                  "مرتبطين خطيًا", ["متعامدين", "متساويين في الطويلة", "غير مرتبطين خطيًا"],
                  r"$\vec{u'}=k\vec{u}$.", "الشعاعان مرتبطان خطيًا.", [r"$\vec{u'}=k\,\vec{u}$"]))
    out.append(sv("space_lines_planes", "plane_equation", "recall",
                  r"المستوي المار بالنقطة $A(x_{0};y_{0};z_{0})$ وشعاعه الناظمي $\vec{n}(a;b;c)$ معادلته:",
                  r"$a(x-x_{0})+b(y-y_{0})+c(z-z_{0})=0$", [r"$x_{0}(x-a)+y_{0}(y-b)+z_{0}(z-c)=0$", r"$ax+by+cz=1$", r"$\frac{x-x_{0}}{a}=\frac{y-y_{0}}{b}=\frac{z-z_{0}}{c}$"],
                  r"$\overrightarrow{AM}\cdot\vec{n}=0$.", "نقطة $M$ من المستوي تحقق تعامد $\\overrightarrow{AM}$ و $\\vec{n}$.", [r"$\overrightarrow{AM}\cdot\vec{n}=0$"]))
    u = (2, -1, 3)
    k = 2
    mval = k * u[1]
    out.append(sv("space_lines_planes", "collinear_vectors", "apply",
                  rf"قيمة $m$ التي تجعل الشعاعين $\vec{{u}}{pt(u)}$ و $\vec{{v}}({k * u[0]};m;{k * u[2]})$ مرتبطين خطيًا:",
                  f"$m={mval}$", [f"$m={-mval}$", f"$m={u[1]}$", f"$m={tex(F(u[1], k))}$"],
                  rf"$\vec{{v}}={k}\vec{{u}}$.", rf"$m={k}\times({u[1]})={mval}$.", [rf"$\vec{{v}}={k}\vec{{u}}$", f"$m={mval}$"]))
    a, n = (1, 0, 2), (2, 1, -1)
    d = -sum(x * y for x, y in zip(n, a))
    out.append(sv("space_lines_planes", "plane_equation", "apply",
                  rf"معادلة المستوي المار بـ $A{pt(a)}$ وشعاعه الناظمي $\vec{{n}}{pt(n)}$:",
                  f"${lin3(*n, d)}=0$", [f"${lin3(*n, d - 4)}=0$", f"${lin3(*a, -sum(n))}=0$", f"${lin3(*n, d + 4)}=0$"],
                  rf"${lin3(*n)}+d=0$ ثم عوّض $A$.", f"$d={d}$، والمعادلة ${lin3(*n, d)}=0$.",
                  [rf"${n[0]}\times {a[0]}+{n[1]}\times {a[1]}+({n[2]})\times {a[2]}+d=0$", f"$d={d}$"]))
    out.append(sv("space_lines_planes", "collinear_vectors", "error_check",
                  pupil(r"«$\vec{u}(1;2;3)$ و $\vec{v}(2;4;5)$ مرتبطان خطيًا لأن $2=2\times 1$ و $4=2\times 2$.»"),
                  r"يجب أن تتناسب الإحداثيات الثلاث: $5\ne 2\times 3$",
                  ["الشعاعان متعامدان", "الإحداثيتان الأوليان لا تتناسبان", "لا خطأ في عمله"],
                  "قارن الإحداثيات الثلاث.", "الإحداثية الثالثة لا تتناسب: الشعاعان غير مرتبطين خطيًا.", [r"$5\ne 2\times 3$"]))
    out.append(sv("space_lines_planes", "plane_equation", "error_check",
                  pupil(r"«المستوي $x+2y-z+3=0$ شعاعه الناظمي $\vec{n}(1;2;3)$.»"),
                  r"أخذ الحد الثابت مكان معامل $z$: $\vec{n}(1;2;-1)$",
                  [r"الصواب $\vec{n}(2;-1;3)$", r"الصواب $\vec{n}(1;2;-1;3)$", "لا خطأ في عمله"],
                  "معاملات $x$ و $y$ و $z$.", r"$\vec{n}(1;2;-1)$.", [r"$\vec{n}(a;b;c)$"]))
    out.append(sv("space_products", "orthogonality", "recall",
                  r"الشعاعان $\vec{u}$ و $\vec{v}$ متعامدان إذا وفقط إذا:",
                  r"$\vec{u}\cdot\vec{v}=0$", [r"$\vec{u}\cdot\vec{v}=1$", r"$\|\vec{u}\|=\|\vec{v}\|$", r"$\vec{u}=-\vec{v}$"],
                  "الجداء السلمي ينعدم.", r"$xx'+yy'+zz'=0$.", [r"$\vec{u}\cdot\vec{v}=0$"]))
    out.append(sv("space_products", "vector_norm", "recall",
                  r"في معلم متعامد ومتجانس، طويلة الشعاع $\vec{u}(x;y;z)$:",
                  r"$\sqrt{x^{2}+y^{2}+z^{2}}$", [r"$x^{2}+y^{2}+z^{2}$", r"$|x|+|y|+|z|$", r"$\sqrt{x+y+z}$"],
                  "فيثاغورس في الفضاء.", r"$\|\vec{u}\|^{2}=x^{2}+y^{2}+z^{2}$.", [r"$\|\vec{u}\|=\sqrt{x^{2}+y^{2}+z^{2}}$"]))
    u, v = (1, None, 2), (3, 1, -2)
    rest = u[0] * v[0] + u[2] * v[2]
    mval = F(-rest, v[1])
    out.append(sv("space_products", "orthogonality", "apply",
                  rf"قيمة $m$ التي تجعل $\vec{{u}}({u[0]};m;{u[2]})$ و $\vec{{v}}{pt(v)}$ متعامدين:",
                  f"$m={tex(mval)}$", [f"$m={tex(-mval)}$", f"$m={u[0] * v[0] - u[2] * v[2]}$", f"$m={-(u[0] * v[0] - u[2] * v[2])}$"],
                  rf"$\vec{{u}}\cdot\vec{{v}}={u[0] * v[0]}+m{signed(u[2] * v[2])}$.", rf"$m{signed(rest)}=0$.",
                  [rf"${u[0] * v[0]}+m{signed(u[2] * v[2])}=0$", f"$m={tex(mval)}$"]))
    u = (2, -3, 6)
    sq = sum(x * x for x in u)
    out.append(sv("space_products", "vector_norm", "apply",
                  rf"طويلة الشعاع $\vec{{u}}{pt(u)}$:",
                  f"${isqrt(sq)}$", [f"${sq}$", f"${sum(u)}$", f"${sum(abs(x) for x in u)}$"],
                  "+".join(f"${x * x}$" for x in u).replace("$+$", "+") + ".", rf"$\sqrt{{{sq}}}={isqrt(sq)}$.",
                  [rf"$\|\vec{{u}}\|^{{2}}={sq}$", f"$={isqrt(sq)}$"]))
    out.append(sv("space_products", "orthogonality", "error_check",
                  pupil(r"«$\vec{u}(1;2;-1)$ و $\vec{v}(2;1;4)$: $\vec{u}\cdot\vec{v}=2+2+4=8$.»"),
                  r"أهمل إشارة $-1$: $2+2-4=0$ والشعاعان متعامدان",
                  [r"الصواب $\vec{u}\cdot\vec{v}=5$", r"الصواب $\vec{u}\cdot\vec{v}=-8$", "لا خطأ في عمله"],
                  "انتبه للإشارات.", r"$(-1)\times 4=-4$.", [r"$1\times 2+2\times 1+(-1)\times 4=0$"]))
    out.append(sv("space_products", "vector_norm", "error_check",
                  pupil(r"«$\vec{u}(1;-2;2)$، إذن $\|\vec{u}\|=\sqrt{1-4+4}=1$.»"),
                  r"مربع $-2$ هو $4$: $\|\vec{u}\|=\sqrt{1+4+4}=3$",
                  [r"الصواب $\|\vec{u}\|=9$", r"الصواب $\|\vec{u}\|=5$", "لا خطأ في عمله"],
                  "المربعات موجبة.", r"$(-2)^{2}=4$.", [r"$1+4+4=9$", "$=3$"]))
    return out


# --- probability -------------------------------------------------------------------------

def probability():
    out = []
    out.append(sv("counting", "factorial_count", "recall",
                  r"عدد طرق ترتيب $n$ عناصر مختلفة في صف:",
                  r"$n!$", [r"$n^{2}$", r"$n^{n}$", r"$2^{n}$"],
                  "الأول $n$ اختيارات، الثاني $n-1$ …", r"$n\times(n-1)\times\cdots\times 1=n!$.", [r"$n!$"]))
    out.append(sv("counting", "combination_symmetry", "recall",
                  r"من أجل $0\le k\le n$، $C_{n}^{k}$ يساوي:",
                  r"$C_{n}^{n-k}$", [r"$C_{n}^{k+1}$", r"$C_{k}^{n}$", r"$n\,C_{n-1}^{k}$"],
                  "اختيار $k$ عناصر يعني ترك $n-k$.", r"$C_{n}^{k}=C_{n}^{n-k}$.", [r"$C_{n}^{k}=C_{n}^{n-k}$"]))
    out.append(sv("counting", "factorial_count", "apply",
                  r"عدد طرق جلوس $5$ تلاميذ على $5$ كراسٍ في صف:",
                  f"${perm(5, 5)}$", ["$25$", f"${5 ** 5}$", "$10$"],
                  r"$5!$.", r"$5\times 4\times 3\times 2\times 1=120$.", [r"$5!=120$"]))
    out.append(sv("counting", "combination_symmetry", "apply",
                  r"العدد $C_{20}^{18}$ يساوي:",
                  f"${comb(20, 18)}$", [f"${perm(20, 2)}$", "$38$", "$360$"],
                  r"$C_{20}^{18}=C_{20}^{2}$.", r"$\frac{20\times 19}{2}=190$.", [r"$C_{20}^{2}=\frac{20\times 19}{2}$", "$=190$"]))
    out.append(sv("counting", "factorial_count", "error_check",
                  pupil(r"«عدد ترتيبات حروف الكلمة «قلم» هو $3\times 3\times 3=27$.»"),
                  r"الحروف لا تتكرر في الترتيب: $3!=6$",
                  ["الصواب $9$", "الصواب $3$", "لا خطأ في عمله"],
                  "كل حرف يُستعمل مرة واحدة.", r"$3\times 2\times 1=6$.", [r"$3!=6$"]))
    out.append(sv("counting", "combination_symmetry", "error_check",
                  pupil(r"«عدد طرق اختيار لجنة من $2$ بين $6$ أشخاص: $A_{6}^{2}=30$.»"),
                  r"اللجنة دون ترتيب: $C_{6}^{2}=15$",
                  ["الصواب $36$", "الصواب $12$", "لا خطأ في عمله"],
                  "هل الترتيب مهم في اللجنة؟", r"$\frac{30}{2}=15$.", [r"$C_{6}^{2}=15$"]))
    out.append(sv("probability", "independence", "recall",
                  r"الحادثتان $A$ و $B$ مستقلتان إذا وفقط إذا:",
                  r"$P(A\cap B)=P(A)\times P(B)$", [r"$P(A\cap B)=0$", r"$P(A\cup B)=P(A)+P(B)$", r"$P(A)=P(B)$"],
                  "لا تؤثر إحداهما في الأخرى.", r"$P_{A}(B)=P(B)$.", [r"$P(A\cap B)=P(A)P(B)$"]))
    out.append(sv("probability", "complement_rule", "recall",
                  r"احتمال الحادثة العكسية $\overline{A}$:",
                  r"$1-P(A)$", [r"$-P(A)$", r"$\frac{1}{P(A)}$", r"$P(A)-1$"],
                  "الحادثة وعكسها يكوّنان الفضاء كله.", r"$P(A)+P(\overline{A})=1$.", [r"$P(\overline{A})=1-P(A)$"]))
    pa, pb = F(2, 5), F(1, 4)
    out.append(sv("probability", "independence", "apply",
                  rf"$A$ و $B$ مستقلتان مع $P(A)={dec(pa)}$ و $P(B)={dec(pb)}$. الاحتمال $P(A\cap B)$:",
                  f"${dec(pa * pb)}$", [f"${dec(pa + pb)}$", "$0$", f"${dec(pa + pb - pa * pb)}$"],
                  "الاستقلال: الجداء.", rf"${dec(pa)}\times {dec(pb)}={dec(pa * pb)}$.", [rf"$P(A\cap B)={dec(pa * pb)}$"]))
    hit = F(7, 10)
    out.append(sv("probability", "complement_rule", "apply",
                  rf"احتمال أن يصيب رامٍ الهدف ${dec(hit)}$. احتمال أن يخطئه:",
                  f"${dec(1 - hit)}$", [f"${dec(hit)}$", f"${dec(-hit)}$", f"${dec(1 + hit)}$"],
                  "الحادثة العكسية.", rf"$1-{dec(hit)}={dec(1 - hit)}$.", [rf"$1-{dec(hit)}={dec(1 - hit)}$"]))
    out.append(sv("probability", "independence", "error_check",
                  pupil(r"«$A$ و $B$ غير متلائمتين، إذن هما مستقلتان و $P(A\cap B)=P(A)P(B)$.»"),
                  r"غير متلائمتين تعني $P(A\cap B)=0$، وهذا لا يساوي $P(A)P(B)$ إذا كان الاحتمالان موجبين",
                  ["غير المتلائمتين مستقلتان دائمًا", r"الصواب $P(A\cap B)=1$", "لا خطأ في عمله"],
                  "لا تخلط بين الاستقلال وعدم التلاؤم.", r"$0\ne P(A)P(B)$.", [r"$P(A\cap B)=0$"]))
    out.append(sv("probability", "complement_rule", "error_check",
                  pupil(r"«نرمي قطعة نقدية مرتين. احتمال الحصول على وجه واحد على الأقل $\frac{1}{2}+\frac{1}{2}=1$.»"),
                  r"لا نجمع احتمالي حادثتين يمكن وقوعهما معًا؛ بالحادثة العكسية: $1-\frac{1}{4}=\frac{3}{4}$",
                  [r"الصواب $\frac{1}{4}$", r"الصواب $\frac{1}{2}$", "لا خطأ في عمله"],
                  "«على الأقل» ← الحادثة العكسية.", r"$P(\text{ولا وجه})=\frac{1}{4}$.".replace(r"P(\text{ولا وجه})", r"P(\overline{A})"), [r"$1-\frac{1}{4}=\frac{3}{4}$"]))
    out.append(sv("binomial", "binomial_mean", "recall",
                  r"الأمل الرياضي لمتغير يتبع قانون ثنائي الحد $\mathcal{B}(n;p)$:",
                  r"$np$", [r"$np(1-p)$", r"$\frac{n}{p}$", r"$p^{n}$"],
                  "عدد التجارب × احتمال النجاح.", r"$E(X)=np$.", [r"$E(X)=np$"]))
    out.append(sv("binomial", "bernoulli_scheme", "recall",
                  "قانون ثنائي الحد يصف عدد النجاحات في:",
                  "تكرار تجربة برنولي نفسها مرات مستقلة", ["تجارب احتمال نجاحها يتغير", "سحب دون إرجاع دائمًا", "تجربة واحدة بثلاث نتائج"],
                  "تجارب مستقلة متماثلة بنتيجتين.", "مخطط برنولي.", ["$n$ تجارب مستقلة، احتمال النجاح $p$ في كل منها"]))
    n, p = 30, F(1, 6)
    out.append(sv("binomial", "binomial_mean", "apply",
                  rf"نرمي زهرة نرد متوازنة ${n}$ مرة. متوسط عدد مرات ظهور الرقم $6$:",
                  m(n * p), ["$6$", m(p), m(n * (1 - p))],
                  rf"$X\sim\mathcal{{B}}\left({n};{tex(p)}\right)$.", rf"${n}\times {tex(p)}={tex(n * p)}$.", [rf"$E(X)=np={tex(n * p)}$"]))
    draws, red, green = 4, 3, 2
    law = lambda n, p: rf"$\mathcal{{B}}\left({n};{tex(p)}\right)$"  # noqa: E731
    out.append(sv("binomial", "bernoulli_scheme", "apply",
                  rf"نسحب مع الإرجاع ${draws}$ كرات من كيس فيه ${red}$ كرات حمراء وكرتان خضراوان. عدد الكرات الحمراء $X$ يتبع:",
                  law(draws, F(red, red + green)), [law(draws, F(green, red + green)), law(red + green, F(red, red + green)), law(draws, F(red, draws))],
                  "السحب مع الإرجاع: تجارب مستقلة متماثلة.", rf"$n={draws}$ و $p={tex(F(red, red + green))}$.",
                  [rf"$p={tex(F(red, red + green))}$", f"$n={draws}$"]))
    out.append(sv("binomial", "binomial_mean", "error_check",
                  pupil(r"«$X\sim\mathcal{B}(10;0{,}2)$، إذن $E(X)=10\times 0{,}2\times 0{,}8=1{,}6$.»"),
                  r"حسب التباين بدل الأمل: $E(X)=np=2$",
                  [r"الصواب $E(X)=0{,}2$", r"الصواب $E(X)=8$", "لا خطأ في عمله"],
                  r"$E(X)=np$ و $V(X)=np(1-p)$.", r"$10\times 0{,}2=2$.", [r"$E(X)=2$"]))
    out.append(sv("binomial", "bernoulli_scheme", "error_check",
                  pupil(r"«نسحب دون إرجاع $3$ بطاقات من $5$، فعدد البطاقات الرابحة يتبع قانون ثنائي الحد.»"),
                  "دون إرجاع يتغير الاحتمال من سحب لآخر، فالتجارب غير مستقلة",
                  ["يتبع قانون ثنائي الحد $\\mathcal{B}(5;3)$", "يتبع قانونًا منتظمًا", "لا خطأ في عمله"],
                  "هل تبقى التجارب مستقلة؟", "ثنائي الحد يحتاج تجارب مستقلة متماثلة.", ["دون إرجاع ⇒ غير مستقلة"]))
    return out


# --- the Bac review weeks -------------------------------------------------------------------

def review():
    out = []
    out.append(sv("bac_review", "review_functions", "recall",
                  r"لدراسة دالة في تمرين بكالوريا، بعد مجموعة التعريف والنهايات ندرس:",
                  "المشتقة وإشارتها ثم جدول التغيرات", ["المساحة أولاً", "التكامل ثم النهايات", "الأعداد المركبة"],
                  "الترتيب المعتاد لدراسة دالة.", "المشتقة تعطي التغيرات.", ["النهايات", "المشتقة", "جدول التغيرات"]))
    out.append(sv("bac_review", "review_sequences", "recall",
                  r"لإثبات أن متتالية $u_{n+1}=f(u_{n})$ متزايدة نستطيع:",
                  r"إثبات $u_{n}\le u_{n+1}$ بالتراجع", [r"حساب $u_{0}$ و $u_{1}$ فقط", r"حساب $\lim u_{n}$", r"إثبات أن $f$ موجبة"],
                  "الرتابة لكل $n$ تحتاج برهانًا.", "التراجع مع تزايد $f$.", [r"$u_{n}\le u_{n+1}\Rightarrow f(u_{n})\le f(u_{n+1})$"]))
    out.append(sv("bac_review", "review_functions", "apply",
                  r"$f(x)=(x-1)e^{x}$. الدالة المشتقة وإشارتها:",
                  r"$f'(x)=xe^{x}$، سالبة على $]-\infty;0]$ وموجبة على $[0;+\infty[$",
                  [r"$f'(x)=e^{x}$، موجبة دائمًا", r"$f'(x)=(x-1)e^{x}$، موجبة على $[1;+\infty[$", r"$f'(x)=xe^{x}$، موجبة دائمًا"],
                  r"$(uv)'=u'v+uv'$.", r"$e^{x}+(x-1)e^{x}=xe^{x}$.", [r"$f'(x)=xe^{x}$", r"إشارة $f'$ هي إشارة $x$"]))
    u0, a, b = 4, F(1, 2), 1
    out.append(sv("bac_review", "review_sequences", "apply",
                  rf"$u_{{0}}={u0}$ و $u_{{n+1}}={tex(a)}u_{{n}}+{b}$. الحد $u_{{2}}$:",
                  m(a * (a * u0 + b) + b), [m(a * u0 + b), m(u0 + 2 * b), m(a * a * u0)],
                  "احسب $u_{1}$ ثم $u_{2}$.", rf"$u_{{1}}={tex(a * u0 + b)}$ و $u_{{2}}={tex(a * (a * u0 + b) + b)}$.",
                  [rf"$u_{{1}}={tex(a * u0 + b)}$", rf"$u_{{2}}={tex(a * (a * u0 + b) + b)}$"]))
    out.append(sv("bac_review", "review_functions", "error_check",
                  pupil(r"«$f'(x)=\frac{-2}{(x+1)^{2}}<0$ إذن $f$ متناقصة تمامًا على $\mathbb{R}$.»"),
                  r"$f$ غير معرّفة عند $-1$: متناقصة على كل من $]-\infty;-1[$ و $]-1;+\infty[$",
                  [r"$f'(x)>0$", r"$f$ متزايدة على $\mathbb{R}$", "لا خطأ في عمله"],
                  "الرتابة على مجال لا على اتحاد مجالين.", r"المجالان منفصلان عند $-1$.", [r"$D_{f}=\mathbb{R}\setminus\{-1\}$"]))
    out.append(sv("bac_review", "review_sequences", "error_check",
                  pupil(r"«$(u_{n})$ متقاربة نحو $\ell$ و $u_{n+1}=\sqrt{u_{n}+2}$، إذن $\ell=\sqrt{\ell+2}$ ومنه $\ell=2$ أو $\ell=-1$.»"),
                  r"$\ell=-1$ مرفوض لأن $\sqrt{\ell+2}\ge 0$: النهاية $2$",
                  [r"النهاية $-1$", r"النهاية $\sqrt{2}$", "لا خطأ في عمله"],
                  "تحقق من كل حل في المعادلة الأصلية.", r"$\sqrt{1}=1\ne -1$.", [r"$\ell^{2}=\ell+2$", r"$\ell\ge 0$ ⇒ $\ell=2$"]))
    return out


def cards():
    return sequences() + analysis() + arithmetic() + exp_log() + integrals() + complexes() + space() + probability() + review()


def write_all(root, write, modules, math_index, phase_streams):
    """Writes the variants; `modules` maps a module id to its Module (tags), `math_index` places a
    phase in the mathematics list, `phase_streams` names the streams that teach a phase."""
    out = []
    for n, c in enumerate(cards(), start=1):
        cid = f"3AS_SCHOOL_{n:03d}"
        module = modules[MODULE_OF[c["phase"]]]
        card = {"id": cid, **module.tags()}
        card["streams"] = [s for s in module.streams if s in phase_streams(c["phase"])]
        card["tier"] = 1 if c["objective"] == "recall" else 2
        card["question"] = c["question"]
        options = [{"text": c["right"], "is_correct": True}] + [{"text": w, "is_correct": False} for w in c["wrong"]]
        random.Random(cid).shuffle(options)
        card["options"] = options
        card["validation"] = "mcq"
        card["focus_stage"] = STAGE[c["objective"]]
        card["hint"] = c["hint"]
        card["flashcard_summary"] = c["summary"]
        card["visual_reveal_steps"] = c["steps"]
        card["base_xp"] = 10
        card["school_phase"] = math_index(c["phase"])
        if c["phase"] == "transformations":
            card["school_phase_id"] = c["phase"]
        card["school_skill"] = c["skill"]
        card["school_objective"] = c["objective"]
        out.append(card)
    write(root / "flashcards" / "3AS_SCHOOL_VARIANTS.json", out)
    print(f"3AS_SCHOOL_VARIANTS: {len(out)} cards")

