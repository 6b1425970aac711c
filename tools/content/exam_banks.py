"""The written mock exam's banks, flashcards/ported/4AM_BEM.json, 2AS_EXAMS.json and 3AS_EXAMS.json:
one written paper each, open problems graded by the AI teacher or by hand. `base_xp` is each
exercise's weight; the exam shares its 20 points in proportion, so the weights are chosen to give
whole quarters that sum to 20. Every number in a statement and its answer is computed here."""
from fractions import Fraction as F
from math import gcd, isqrt

from exam_lib import lin, numbered_lines, quad, shares, tf
import year_4am
import year_2as
import year_3as

TITLES = {(m.year, m.module): m.title for y in (year_4am, year_2as, year_3as) for m in y.MODULES}
SCIENCE = ["mathematics", "technical_math", "experimental_sciences"]


def card(cid, year, module, streams, weight, question, hint, steps, answer):
    return {"id": cid, "level": year, "streams": list(streams), "module": module,
            "module_title": TITLES[(year, module)], "tier": 4, "question": numbered_lines(question),
            "validation": "ai", "hint": hint, "flashcard_summary": answer,
            "visual_reveal_steps": list(steps), "answer": answer, "base_xp": weight}


def euclid(a, b):
    lines = []
    while b:
        q, r = divmod(a, b)
        lines.append(f"${a} = {q} \\times {b} + {r}$")
        a, b = b, r
    return a, lines


def bem():
    y, s = "4AM", ["bem"]
    cards = []
    # Exercise 1: GCD, a reduced fraction and a root
    a, b = 1755, 1053
    g, lines = euclid(a, b)
    ra = F(a, b)
    n1, n2 = 75, 12  # sqrt(75) - 2 sqrt(12) = (5 - 4) sqrt(3)
    k1, k2 = isqrt(n1 // 3), isqrt(n2 // 3)
    root = k1 - 2 * k2
    cards.append(card("4AM_BEM_01", y, "M1", s, 30,
                      f"التمرين الأول: 1) احسب القاسم المشترك الأكبر للعددين ${a}$ و${b}$ بخوارزمية إقليدس. "
                      f"2) اكتب الكسر $\\dfrac{{{a}}}{{{b}}}$ على شكل كسر غير قابل للاختزال. "
                      f"3) اكتب العدد $A = \\sqrt{{{n1}}} - 2\\sqrt{{{n2}}}$ على الشكل $a\\sqrt{{3}}$ حيث $a$ عدد صحيح.",
                      "في خوارزمية إقليدس آخر باقٍ غير معدوم هو القاسم المشترك الأكبر؛ ولتبسيط جذر نبحث عن أكبر مربع تام يقسم العدد.",
                      lines + [f"القاسم المشترك الأكبر هو ${g}$.",
                               f"$\\dfrac{{{a}}}{{{b}}} = \\dfrac{{{a} \\div {g}}}{{{b} \\div {g}}} = {tf(ra)}$.",
                               f"$\\sqrt{{{n1}}} = {k1}\\sqrt{{3}}$ و$\\sqrt{{{n2}}} = {k2}\\sqrt{{3}}$، فـ$A = {k1}\\sqrt{{3}} - {2 * k2}\\sqrt{{3}} = {'' if root == 1 else root}\\sqrt{{3}}$."],
                      f"القاسم المشترك الأكبر ${g}$، الكسر ${tf(ra)}$، و$A = {'' if root == 1 else root}\\sqrt{{3}}$."))
    # Exercise 2: expand, factor and solve a product equal to zero
    # E = (2x - 3)^2 - (2x - 3)(x + 4) = (2x - 3)(x - 7)
    e_a, e_b, e_c = 4 - 2, -12 - 5, 9 + 12
    r1, r2 = F(3, 2), F(7)
    cards.append(card("4AM_BEM_02", y, "M5", s, 30,
                      "التمرين الثاني: نعتبر العبارة $E = (2x - 3)^{2} - (2x - 3)(x + 4)$. "
                      "1) انشر ثم بسّط $E$. 2) حلّل $E$ إلى جداء عاملين من الدرجة الأولى. "
                      "3) حل المعادلة $(2x - 3)(x - 7) = 0$.",
                      "العامل المشترك هو $(2x - 3)$؛ انتبه لإشارة ما بعد الطرح عند النشر.",
                      [f"$(2x - 3)^{{2}} = 4x^{{2}} - 12x + 9$ و$(2x - 3)(x + 4) = 2x^{{2}} + 5x - 12$.",
                       f"$E = 4x^{{2}} - 12x + 9 - 2x^{{2}} - 5x + 12 = {quad(e_a, e_b, e_c)}$.",
                       "$E = (2x - 3)[(2x - 3) - (x + 4)] = (2x - 3)(x - 7)$.",
                       f"الجداء معدوم: $2x - 3 = 0$ أو $x - 7 = 0$، ومنه $x = {tf(r1)}$ أو $x = {tf(r2)}$."],
                      f"$E = {quad(e_a, e_b, e_c)} = (2x - 3)(x - 7)$، والحلان ${tf(r1)}$ و${tf(r2)}$."))
    # Exercise 3: Thales and its converse
    am, ab, an, ac, bc = F(3), F(5), F(42, 10), F(7), F(6)
    mn = am / ab * bc
    cards.append(card("4AM_BEM_03", y, "M2", s, 30,
                      f"التمرين الثالث: $ABC$ مثلث فيه $AB = {tf(ab)}$ و$AC = {tf(ac)}$ و$BC = {tf(bc)}$ (الوحدة السنتيمتر). "
                      f"$M$ نقطة من $[AB]$ حيث $AM = {tf(am)}$، و$N$ نقطة من $[AC]$ حيث $AN = 4.2$. "
                      "1) بيّن أن المستقيمين $(MN)$ و$(BC)$ متوازيان. 2) احسب الطول $MN$.",
                      "قارن النسبتين $\\dfrac{AM}{AB}$ و$\\dfrac{AN}{AC}$ ثم طبّق خاصية طالس.",
                      [f"$\\dfrac{{AM}}{{AB}} = {tf(am / ab)}$ و$\\dfrac{{AN}}{{AC}} = \\dfrac{{4.2}}{{7}} = {tf(an / ac)}$.",
                       "النسبتان متساويتان والنقط $A$ و$M$ و$B$ ثم $A$ و$N$ و$C$ في الترتيب نفسه، فحسب عكس خاصية طالس $(MN) \\parallel (BC)$.",
                       f"حسب خاصية طالس: $\\dfrac{{MN}}{{BC}} = \\dfrac{{AM}}{{AB}}$، ومنه $MN = {tf(am / ab)} \\times {tf(bc)} = {tf(mn)}$."],
                      f"$(MN) \\parallel (BC)$ و$MN = {tf(mn)}$ سم."))
    # Exercise 4: statistics of marks
    marks = [(8, 3), (10, 5), (12, 7), (14, 4), (16, 1)]
    total = sum(c for _, c in marks)
    mean = F(sum(v * c for v, c in marks), total)
    table = " ; ".join(f"{v} \\to {c}" for v, c in marks)
    products = " + ".join(f"{v} \\times {c}" for v, c in marks)
    cards.append(card("4AM_BEM_04", y, "M8", s, 30,
                      f"التمرين الرابع: علامات قسم في الرياضيات (العلامة $\\to$ التكرار): ${table}$. "
                      "1) ما عدد تلاميذ القسم؟ 2) احسب المعدل الحسابي للعلامات. "
                      "3) ما النسبة المئوية للتلاميذ الذين تحصلوا على $12$ فأكثر؟",
                      "المعدل هو مجموع جداءات العلامات في تكراراتها مقسوماً على التكرار الكلي.",
                      [f"عدد التلاميذ: ${' + '.join(str(c) for _, c in marks)} = {total}$.",
                       f"المعدل: $\\dfrac{{{products}}}{{{total}}} = \\dfrac{{{sum(v * c for v, c in marks)}}}{{{total}}} = {tf(mean)}$.",
                       f"الذين تحصلوا على $12$ فأكثر: ${7 + 4 + 1}$ تلميذاً، أي $\\dfrac{{12}}{{{total}}} \\times 100 = {tf(F(1200, total))}$ بالمئة."],
                      f"${total}$ تلميذاً، المعدل ${tf(mean)}$، والنسبة ${tf(F(1200, total))}$ بالمئة."))
    # Integrated problem: two subscriptions of a sports hall
    pa, fee, pb = 400, 1500, 550
    n = F(fee, pb - pa)
    cards.append(card("4AM_BEM_05", y, "M7", s, 80,
                      f"الوضعية الإدماجية: تقترح قاعة رياضة على سعيد عرضين. العرض الأول: اشتراك سنوي ${fee}$ دج ثم ${pa}$ دج للحصة. "
                      f"العرض الثاني: ${pb}$ دج للحصة دون اشتراك. ليكن $x$ عدد الحصص في السنة. "
                      "1) عبّر بدلالة $x$ عن المبلغ $f(x)$ في العرض الأول والمبلغ $g(x)$ في العرض الثاني. "
                      "2) ما طبيعة كل من الدالتين $f$ و$g$؟ 3) حل المعادلة $f(x) = g(x)$ وفسّر النتيجة. "
                      "4) سعيد يتوقع حضور $15$ حصة في السنة: ما العرض الأنسب له؟ علّل.",
                      "ترجم كل عرض إلى دالة، ثم قارن المبلغين بحل معادلة من الدرجة الأولى.",
                      [f"$f(x) = {lin(pa, fee)}$ و$g(x) = {lin(pb, 0)}$.",
                       "$f$ دالة تآلفية و$g$ دالة خطية.",
                       f"${lin(pa, fee)} = {lin(pb, 0)}$ تعطي ${pb - pa}x = {fee}$، ومنه $x = {tf(n)}$: عند ${tf(n)}$ حصص يتساوى المبلغان.",
                       f"$f(15) = {pa * 15 + fee}$ و$g(15) = {pb * 15}$، فالعرض {'الأول' if pa * 15 + fee < pb * 15 else 'الثاني'} أنسب لسعيد."],
                      f"$f(x) = {lin(pa, fee)}$، $g(x) = {lin(pb, 0)}$، يتساويان عند $x = {tf(n)}$، والعرض {'الأول' if pa * 15 + fee < pb * 15 else 'الثاني'} أنسب لـ$15$ حصة."))
    return cards


def exams_2as():
    y, s = "2AS", SCIENCE
    cards = []
    # Exercise 1: a second-degree polynomial
    a, b, c = 2, -5, -3
    d = b * b - 4 * a * c
    r = isqrt(d)
    x1, x2 = F(-b - r, 2 * a), F(-b + r, 2 * a)
    cards.append(card("2AS_EXAMS_01", y, "M2", s, 40,
                      f"التمرين الأول: ليكن كثير الحدود $P(x) = {quad(a, b, c)}$. 1) احسب المميز وعيّن جذري $P$. "
                      "2) حلّل $P(x)$ إلى جداء عاملين. 3) ادرس إشارة $P(x)$ ثم حل المتراجحة $P(x) \\le 0$.",
                      "المميز $\\Delta = b^{2} - 4ac$؛ إشارة كثير الحدود عكس إشارة $a$ بين الجذرين.",
                      [f"$\\Delta = ({b})^{{2}} - 4 \\times {a} \\times ({c}) = {d}$، و$\\sqrt{{\\Delta}} = {r}$.",
                       f"$x_{{1}} = {tf(x1)}$ و$x_{{2}} = {tf(x2)}$.",
                       f"$P(x) = {a}(x + \\dfrac{{1}}{{2}})(x - 3) = (2x + 1)(x - 3)$.",
                       f"$P(x) \\le 0$ بين الجذرين: $S = [{tf(x1)} ; {tf(x2)}]$."],
                      f"الجذران ${tf(x1)}$ و${tf(x2)}$، و$S = [{tf(x1)} ; {tf(x2)}]$."))
    # Exercise 2: derivative and tangent
    x0 = 1
    f0, d0 = x0 ** 3 - 3 * x0 + 2, 3 * x0 ** 2 - 3
    x0b = 2
    f2, d2 = x0b ** 3 - 3 * x0b + 2, 3 * x0b ** 2 - 3
    cards.append(card("2AS_EXAMS_02", y, "M3", s, 40,
                      "التمرين الثاني: $f$ الدالة المعرفة على $\\mathbb{R}$ بـ$f(x) = x^{3} - 3x + 2$. "
                      "1) احسب $f'(x)$ وادرس إشارتها. 2) شكّل جدول تغيرات $f$. "
                      f"3) اكتب معادلة المماس للمنحنى عند النقطة ذات الفاصلة ${x0b}$.",
                      "المشتقة $3x^{2} - 3 = 3(x - 1)(x + 1)$؛ معادلة المماس $y = f'(a)(x - a) + f(a)$.",
                      ["$f'(x) = 3x^{2} - 3 = 3(x - 1)(x + 1)$: موجبة خارج $[-1 ; 1]$ وسالبة داخله.",
                       f"$f$ متزايدة على $]-\\infty ; -1]$ وعلى $[1 ; +\\infty[$ ومتناقصة على $[-1 ; 1]$، و$f(-1) = 4$ و$f(1) = {f0}$.",
                       f"$f({x0b}) = {f2}$ و$f'({x0b}) = {d2}$، فالمماس: $y = {d2}(x - {x0b}) + {f2} = {lin(d2, f2 - d2 * x0b)}$."],
                      f"$f'(x) = 3(x - 1)(x + 1)$، قيمة حدية كبرى $4$ وصغرى ${f0}$، والمماس $y = {lin(d2, f2 - d2 * x0b)}$."))
    # Exercise 3: an arithmetic-geometric sequence
    u0 = 1
    cards.append(card("2AS_EXAMS_03", y, "M9", s, 50,
                      f"التمرين الثالث: $(u_{{n}})$ متتالية معرفة بـ$u_{{0}} = {u0}$ و$u_{{n + 1}} = 2u_{{n}} + 3$. "
                      "1) احسب $u_{1}$ و$u_{2}$. 2) نضع $v_{n} = u_{n} + 3$: بيّن أن $(v_{n})$ هندسية وعيّن أساسها وحدها الأول. "
                      "3) اكتب $u_{n}$ بدلالة $n$ ثم احسب $u_{5}$.",
                      "احسب $v_{n + 1}$ بدلالة $v_{n}$ باستعمال $u_{n + 1} = 2u_{n} + 3$.",
                      [f"$u_{{1}} = {2 * u0 + 3}$ و$u_{{2}} = {2 * (2 * u0 + 3) + 3}$.",
                       "$v_{n + 1} = u_{n + 1} + 3 = 2u_{n} + 6 = 2v_{n}$: هندسية أساسها $2$.",
                       f"$v_{{0}} = {u0 + 3}$، فـ$v_{{n}} = {u0 + 3} \\times 2^{{n}}$ و$u_{{n}} = {u0 + 3} \\times 2^{{n}} - 3$.",
                       f"$u_{{5}} = {u0 + 3} \\times 32 - 3 = {(u0 + 3) * 32 - 3}$."],
                      f"$u_{{n}} = {u0 + 3} \\times 2^{{n}} - 3$ و$u_{{5}} = {(u0 + 3) * 32 - 3}$."))
    # Exercise 4: a rational function, limits and asymptotes
    cards.append(card("2AS_EXAMS_04", y, "M6", s, 70,
                      "التمرين الرابع: $g$ الدالة المعرفة على $\\mathbb{R} - \\{1\\}$ بـ$g(x) = \\dfrac{2x + 1}{x - 1}$ و$(C)$ منحناها. "
                      "1) احسب نهايات $g$ عند أطراف مجموعة تعريفها واستنتج المستقيمين المقاربين. "
                      "2) بيّن أن $g(x) = 2 + \\dfrac{3}{x - 1}$. 3) احسب $g'(x)$ واستنتج اتجاه تغير $g$. "
                      "4) عيّن نقط تقاطع $(C)$ مع محوري الإحداثيات.",
                      "عند $\\pm\\infty$ نقسم على $x$؛ عند $1$ ندرس إشارة المقام من الجهتين.",
                      ["$\\lim_{x \\to \\pm\\infty} g(x) = 2$، فالمستقيم $y = 2$ مقارب أفقي.",
                       "$\\lim_{x \\to 1^{-}} g(x) = -\\infty$ و$\\lim_{x \\to 1^{+}} g(x) = +\\infty$، فالمستقيم $x = 1$ مقارب عمودي.",
                       "$2 + \\dfrac{3}{x - 1} = \\dfrac{2x - 2 + 3}{x - 1} = \\dfrac{2x + 1}{x - 1}$.",
                       "$g'(x) = -\\dfrac{3}{(x - 1)^{2}} < 0$: $g$ متناقصة تماماً على كل من $]-\\infty ; 1[$ و$]1 ; +\\infty[$.",
                       f"$g(0) = -1$، و$g(x) = 0$ تعطي $x = {tf(F(-1, 2))}$: النقطتان $(0 ; -1)$ و$({tf(F(-1, 2))} ; 0)$."],
                      "مقاربان $y = 2$ و$x = 1$، $g$ متناقصة على كل مجال، والتقاطع $(0 ; -1)$ و$(-\\dfrac{1}{2} ; 0)$."))
    return cards


def exams_3as():
    y, s = "3AS", SCIENCE
    cards = []
    # Exercise 1: a sequence converging to a fixed point
    cards.append(card("3AS_EXAMS_01", y, "M1", s, 40,
                      "التمرين الأول: $(u_{n})$ معرفة بـ$u_{0} = 5$ و$u_{n + 1} = \\dfrac{1}{2}u_{n} + 1$. "
                      "1) برهن بالتراجع أن $u_{n} > 2$ لكل عدد طبيعي $n$. 2) بيّن أن $(u_{n})$ متناقصة. "
                      "3) نضع $v_{n} = u_{n} - 2$: بيّن أن $(v_{n})$ هندسية، ثم اكتب $u_{n}$ بدلالة $n$ واحسب نهايتها.",
                      "النقطة الصامدة $\\ell$ تحقق $\\ell = \\dfrac{1}{2}\\ell + 1$، أي $\\ell = 2$.",
                      ["$u_{0} = 5 > 2$؛ إذا كان $u_{n} > 2$ فإن $u_{n + 1} = \\dfrac{1}{2}u_{n} + 1 > 1 + 1 = 2$.",
                       "$u_{n + 1} - u_{n} = 1 - \\dfrac{1}{2}u_{n} = \\dfrac{1}{2}(2 - u_{n}) < 0$.",
                       "$v_{n + 1} = \\dfrac{1}{2}u_{n} - 1 = \\dfrac{1}{2}v_{n}$ و$v_{0} = 3$.",
                       "$u_{n} = 3\\left(\\dfrac{1}{2}\\right)^{n} + 2$، و$\\lim_{n \\to +\\infty} u_{n} = 2$."],
                      "$u_{n} = 3\\left(\\dfrac{1}{2}\\right)^{n} + 2$ ونهايتها $2$."))
    # Exercise 2: complex numbers
    z1, z2 = complex(1, 1), complex(1, -1)
    cards.append(card("3AS_EXAMS_02", y, "M6", s, 40,
                      "التمرين الثاني: 1) حل في $\\mathbb{C}$ المعادلة $z^{2} - 2z + 2 = 0$. "
                      "2) اكتب الحلين على الشكل الأسي. 3) في المستوي المركب، $A$ و$B$ صورتا الحلين و$O$ المبدأ: ما طبيعة المثلث $OAB$؟",
                      "المميز سالب: $\\Delta = -4 = (2i)^{2}$.",
                      ["$\\Delta = 4 - 8 = -4 = (2i)^{2}$، فالحلان $z_{1} = 1 + i$ و$z_{2} = 1 - i$.",
                       "$|z_{1}| = \\sqrt{2}$ و$\\arg z_{1} = \\dfrac{\\pi}{4}$: $z_{1} = \\sqrt{2}e^{i\\frac{\\pi}{4}}$ و$z_{2} = \\sqrt{2}e^{-i\\frac{\\pi}{4}}$.",
                       "$OA = OB = \\sqrt{2}$ والزاوية بين الشعاعين $\\dfrac{\\pi}{2}$: المثلث $OAB$ قائم ومتساوي الساقين في $O$."],
                      "$z = 1 \\pm i = \\sqrt{2}e^{\\pm i\\frac{\\pi}{4}}$، والمثلث $OAB$ قائم متساوي الساقين في $O$."))
    assert abs(z1 * z1 - 2 * z1 + 2) < 1e-12 and abs(z2 * z2 - 2 * z2 + 2) < 1e-12
    # Exercise 3: probabilities with two draws
    red, blue = 3, 2
    n = red + blue
    p_same = F(red * (red - 1) + blue * (blue - 1), n * (n - 1))
    p_rr = F(red * (red - 1), n * (n - 1))
    cards.append(card("3AS_EXAMS_03", y, "M8", s, 50,
                      f"التمرين الثالث: كيس فيه ${red}$ كريات حمراء و${blue}$ زرقاء متماثلة. نسحب عشوائياً كريتين على التوالي دون إرجاع. "
                      "1) احسب احتمال سحب كريتين حمراوين. 2) احسب احتمال سحب كريتين من اللون نفسه. "
                      "3) $X$ عدد الكريات الحمراء المسحوبة: عرّف قانون احتمال $X$ واحسب أمله الرياضياتي.",
                      "استعمل شجرة الاحتمالات: في السحب الثاني ينقص عدد الكريات بواحد.",
                      [f"$P(RR) = \\dfrac{{{red}}}{{{n}}} \\times \\dfrac{{{red - 1}}}{{{n - 1}}} = {tf(p_rr)}$.",
                       f"$P(BB) = {tf(F(blue * (blue - 1), n * (n - 1)))}$، فاحتمال اللون نفسه ${tf(p_same)}$.",
                       f"$P(X = 0) = {tf(F(blue * (blue - 1), n * (n - 1)))}$ و$P(X = 1) = {tf(1 - p_same)}$ و$P(X = 2) = {tf(p_rr)}$.",
                       f"$E(X) = 0 \\times {tf(F(blue * (blue - 1), n * (n - 1)))} + 1 \\times {tf(1 - p_same)} + 2 \\times {tf(p_rr)} = {tf((1 - p_same) + 2 * p_rr)}$."],
                      f"$P(RR) = {tf(p_rr)}$، احتمال اللون نفسه ${tf(p_same)}$، و$E(X) = {tf((1 - p_same) + 2 * p_rr)}$."))
    # Exercise 4: a function with the exponential, its study and an area
    cards.append(card("3AS_EXAMS_04", y, "M5", s, 70,
                      "التمرين الرابع: $f$ الدالة المعرفة على $\\mathbb{R}$ بـ$f(x) = (x - 1)e^{x} + 1$ و$(C)$ منحناها. "
                      "1) احسب $\\lim_{x \\to -\\infty} f(x)$ و$\\lim_{x \\to +\\infty} f(x)$. "
                      "2) بيّن أن $f'(x) = xe^{x}$ وشكّل جدول تغيرات $f$. "
                      "3) استنتج أن $f(x) \\ge 0$ لكل $x$. "
                      "4) تحقق أن $F(x) = (x - 2)e^{x} + x$ دالة أصلية لـ$f$، ثم احسب $\\int_{0}^{1} f(x) \\, dx$.",
                      "$\\lim_{x \\to -\\infty} xe^{x} = 0$؛ مشتقة جداء $(uv)' = u'v + uv'$.",
                      ["$\\lim_{x \\to -\\infty} f(x) = 1$ لأن $xe^{x} \\to 0$ و$e^{x} \\to 0$، و$\\lim_{x \\to +\\infty} f(x) = +\\infty$.",
                       "$f'(x) = e^{x} + (x - 1)e^{x} = xe^{x}$: سالبة على $]-\\infty ; 0]$ وموجبة على $[0 ; +\\infty[$.",
                       "القيمة الحدية الصغرى $f(0) = -1 + 1 = 0$، فـ$f(x) \\ge 0$.",
                       "$F'(x) = e^{x} + (x - 2)e^{x} + 1 = (x - 1)e^{x} + 1 = f(x)$.",
                       "$\\int_{0}^{1} f(x) \\, dx = F(1) - F(0) = (1 - e) - (-2) = 3 - e$."],
                      "$f$ متناقصة ثم متزايدة وقيمتها الصغرى $0$، و$\\int_{0}^{1} f(x) \\, dx = 3 - e$."))
    return cards


def build():
    banks = {"4AM_BEM": bem(), "2AS_EXAMS": exams_2as(), "3AS_EXAMS": exams_3as()}
    for name, cards in banks.items():
        assert sum(shares([c["base_xp"] for c in cards])) == 20, name
    return banks
