"""The 4AM school calendar, curriculum/4am_school.json, and the daily mission's cards placed on it,
flashcards/4AM_SCHOOL_VARIANTS.json: for every lesson a recall, an applied and an error-spotting
question of two skills or more, stages 1 and 2, values computed exactly, distractors the mistakes
pupils make."""
import re
from fractions import Fraction as F
from math import gcd, isqrt

from focus_4am import euclid_steps, lin, mean, root, simplify
from dream_deck import years
from focus_lib import card, dec, m, tex

# The 2026-2027 school year as the ministry sets it out: classes from Sunday 20 September 2026,
# winter holidays from 18 December, second term from 3 January 2027, spring holidays from 19 March,
# third term from 4 April until the BEM in June. A week is the planner's: days 1-7 of a month are
# week 1, 8-14 week 2, 15-21 week 3, 22-28 week 4, 29-31 week 5.
PHASES = [
    # id, term, module, title, month, week
    ("pgcd", 1, "M1", "القاسم المشترك الأكبر", 9, 4),
    ("irreducible", 1, "M1", "اختزال الكسور والحساب عليها", 10, 1),
    ("sqrt_def", 1, "M3", "الجذر التربيعي لعدد موجب", 10, 2),
    ("sqrt_calc", 1, "M3", "الحساب على الجذور", 10, 3),
    ("sqrt_denominator", 1, "M3", "جعل مقام نسبة عدداً ناطقاً", 10, 4),
    ("expand", 1, "M5", "النشر والمتطابقات الشهيرة", 11, 1),
    ("factor", 1, "M5", "التحليل إلى جداء عاملين", 11, 2),
    ("thales", 1, "M2", "خاصية طالس في المثلث", 11, 3),
    ("thales_converse", 1, "M2", "عكس خاصية طالس", 11, 4),
    ("scaling", 1, "M2", "التكبير والتصغير", 12, 1),
    ("pythagoras", 1, "M9", "مبرهنة فيثاغورس وعكسها", 12, 2),
    ("trigonometry", 1, "M9", "النسب المثلثية", 12, 3),
    ("equations", 2, "M6", "معادلات الدرجة الأولى", 1, 1),
    ("product_zero", 2, "M6", "معادلة الجداء المعدوم", 1, 2),
    ("inequalities", 2, "M6", "متراجحات الدرجة الأولى", 1, 3),
    ("systems", 2, "M4", "جملة معادلتين بمجهولين", 1, 4),
    ("systems_problems", 2, "M4", "حل مشكلات بجملة معادلتين", 2, 1),
    ("linear", 2, "M7", "الدالة الخطية والنسب المئوية", 2, 2),
    ("affine", 2, "M7", "الدالة التآلفية", 2, 3),
    ("coordinates", 2, "M9", "المنتصف والمسافة في المعلم", 2, 4),
    ("vectors", 2, "M10", "الأشعة وتساوي شعاعين", 3, 1),
    ("vector_sum", 2, "M10", "مجموع شعاعين وعلاقة شال", 3, 2),
    ("translation", 2, "M10", "الانسحاب", 3, 3),
    ("rotation", 3, "M11", "الدوران", 4, 1),
    ("angles", 3, "M11", "الزوايا المحيطية والمركزية", 4, 2),
    ("polygons", 3, "M11", "المضلعات المنتظمة", 4, 3),
    ("statistics", 3, "M8", "الوسط الحسابي المتوازن", 4, 4),
    ("median", 3, "M8", "الوسيط والمدى", 5, 1),
    ("sphere", 3, "M12", "الكرة والجلة", 5, 2),
    ("solids", 3, "M12", "المقاطع والتكبير في الفضاء", 5, 3),
]


def calendar():
    return {"school_year": "2026-2027", "phases": [
        {"id": pid, "term": term, "title": title, "month": month, "week": week}
        for pid, term, _, title, month, week in PHASES]}


def q(skill, role, stage, question, right, wrong, hint, summary, steps, diagram=None):
    """One mission card: `role` is the part it can play (recall, apply, error_check)."""
    c = card(stage, question, right, wrong, hint, summary, steps)
    c["school"] = (skill, role, diagram)
    return c


def numeric_truth(writing):
    """Whether a writing made of one numeric equality between dollars holds; None when it is not one
    (letters, words, several formulas)."""
    if writing.count("$") != 2 or not (writing.startswith("$") and writing.endswith("$")):
        return None
    body = writing[1:-1]
    if body.count("=") != 1:
        return None
    e = body.replace("{,}", ".").replace(r"\times", "*").replace(r"\div", "/").replace("^", "**")
    e = re.sub(r"\\frac\{([^{}]*)\}\{([^{}]*)\}", r"((\1)/(\2))", e)
    e = re.sub(r"\\sqrt\{([^{}]*)\}", r"((\1)**0.5)", e)
    e = e.replace("{", "(").replace("}", ")")
    e = re.sub(r"(?<=[0-9)])\(", "*(", e)  # 3\sqrt{2} is a product
    if re.search(r"[A-Za-z\\]", e):
        return None
    left, right = e.split("=")
    return abs(eval(left) - eval(right)) < 1e-9


def spot(skill, stage, intro, false, trues, hint, summary, steps, diagram=None):
    """An error-spotting card: three true writings and the one a pupil gets wrong, to be found. A
    writing that is a numeric equality is worked out, so a true one never reads false or the reverse."""
    for w in trues + [false]:
        if numeric_truth(w) is not None and numeric_truth(w) != (w != false):
            raise ValueError(f"{intro}: {w} is {'false' if w != false else 'true'}")
    return q(skill, "error_check", stage, intro + " إحدى الكتابات الآتية خاطئة؛ ما هي؟", false, trues,
             hint, summary, steps, diagram)


def par(v):
    """A negative number in brackets, as it is written after an operation sign."""
    return f"({dec(v)})" if v < 0 else dec(v)


def sq(v):
    return rf"\sqrt{{{v}}}"


def pct(v):
    return rf"${dec(v)}\,\%$"


def cm(v):
    return rf"${dec(v)}\,cm$"


# ---- term 1 ---------------------------------------------------------------------------------

def pgcd():
    out = []
    for a, b in ((252, 180), (315, 140)):
        g = gcd(a, b)
        out.append(q("pgcd_euclid", "recall", 1, rf"باستعمال خوارزمية إقليدس، القاسم المشترك الأكبر $PGCD({a};{b})$ يساوي:",
                     f"${g}$", [f"${a * b // g}$", f"${a - b}$", f"${g * 2}$", f"${g // 2}$"],
                     "اقسم الأكبر على الأصغر، ثم المقسوم عليه على الباقي، حتى يصير الباقي صفراً.",
                     rf"$PGCD({a};{b})={g}$: آخر باقٍ غير معدوم.", euclid_steps(a, b)))
    out.append(q("coprime", "recall", 1, r"نقول إن عددين طبيعيين أوليان فيما بينهما إذا كان:",
                 "قاسمهما المشترك الأكبر يساوي $1$",
                 ["كل منهما عدد أولي", "أحدهما فردي والآخر زوجي", "قاسمهما المشترك الأكبر يساوي $0$"],
                 "فكّر في القواسم المشتركة للعددين.", r"العددان أوليان فيما بينهما إذا كان قاسمهما المشترك الوحيد هو $1$.",
                 [r"$PGCD(8;15)=1$: العددان $8$ و $15$ أوليان فيما بينهما مع أن أياً منهما ليس أولياً."]))
    red, white = 168, 120
    g = gcd(red, white)
    out.append(q("pgcd_euclid", "apply", 2, rf"لدى بائع ${red}$ وردة حمراء و ${white}$ وردة بيضاء، ويريد صنع أكبر عدد من الباقات المتماثلة مستعملاً كل الورود. عدد الباقات:",
                 f"${g}$", [f"${red * white // g}$", f"${red - white}$", f"${red + white}$", f"${g // 2}$"],
                 "عدد الباقات قاسم مشترك للعددين، ونريده أكبر ما يمكن.",
                 rf"$PGCD({red};{white})={g}$، في كل باقة ${red // g}$ حمراء و ${white // g}$ بيضاء.", euclid_steps(red, white)))
    for a, b in ((91, 65),):
        g = gcd(a, b)
        out.append(q("coprime", "apply", 2, rf"العددان ${a}$ و ${b}$:",
                     rf"ليسا أوليين فيما بينهما لأن $PGCD({a};{b})={g}$",
                     ["أوليان فيما بينهما لأن كليهما فردي", rf"أوليان فيما بينهما لأن ${a}$ لا يقبل القسمة على ${b}$",
                      "ليسا أوليين فيما بينهما لأن كليهما يقبل القسمة على $5$"],
                     "احسب قاسمهما المشترك الأكبر.", rf"$PGCD({a};{b})={g}\neq 1$.", euclid_steps(a, b)))
    out.append(spot("pgcd_euclid", 2, "في حساب القاسم المشترك الأكبر:", r"$PGCD(36;48)=144$",
                    [r"$PGCD(36;48)=12$", r"$PGCD(35;21)=7$", r"$PGCD(17;51)=17$"],
                    "القاسم المشترك لا يتجاوز أصغر العددين.",
                    r"$144$ هو المضاعف المشترك الأصغر للعددين $36$ و $48$، لا قاسمهما المشترك الأكبر.",
                    [r"$48=36\times 1+12$", r"$36=12\times 3+0$", r"$PGCD(36;48)=12$"]))
    out.append(spot("coprime", 2, "في الأعداد الأولية فيما بينها:", r"$9$ و $15$ أوليان فيما بينهما",
                    [r"$9$ و $16$ أوليان فيما بينهما", r"$14$ و $25$ أوليان فيما بينهما", r"$12$ و $18$ ليسا أوليين فيما بينهما"],
                    "ابحث عن قاسم مشترك غير $1$.", r"$3$ يقسم $9$ و $15$ معاً، إذن $PGCD(9;15)=3$.",
                    [r"$9=3\times 3$", r"$15=3\times 5$", r"$PGCD(9;15)=3\neq 1$"]))
    return out


def irreducible():
    out = []
    for a, b in ((252, 180), (132, 220)):
        g = gcd(a, b)
        out.append(q("reduce", "recall", 1, rf"الكسر غير القابل للاختزال الذي يساوي $\frac{{{a}}}{{{b}}}$ هو:",
                     rf"$\frac{{{a // g}}}{{{b // g}}}$",
                     [rf"$\frac{{{a // 2}}}{{{b // 2}}}$", rf"$\frac{{{b // g}}}{{{a // g}}}$", rf"$\frac{{{a // g + 1}}}{{{b // g + 1}}}$"],
                     "اقسم البسط والمقام على قاسمهما المشترك الأكبر.",
                     rf"$PGCD({a};{b})={g}$ إذن $\frac{{{a}}}{{{b}}}=\frac{{{a // g}}}{{{b // g}}}$.",
                     [rf"$PGCD({a};{b})={g}$", rf"$\frac{{{a}\div {g}}}{{{b}\div {g}}}=\frac{{{a // g}}}{{{b // g}}}$"]))
    a, b, c, d = 3, 4, 5, 6
    s = F(a, b) - F(c, d) * F(3, 5)
    out.append(q("rational_ops", "recall", 1, rf"قيمة $\frac{{{a}}}{{{b}}}-\frac{{{c}}}{{{d}}}\times\frac{{3}}{{5}}$ هي:", m(s),
                 [m((F(a, b) - F(c, d)) * F(3, 5)), m(F(a - c * 3, b - d * 5)), m(F(a, b) - F(c, d) + F(3, 5))],
                 "الضرب قبل الطرح.", rf"$\frac{{{c}}}{{{d}}}\times\frac{{3}}{{5}}=\frac{{1}}{{2}}$ ثم $\frac{{3}}{{4}}-\frac{{1}}{{2}}={tex(s)}$.",
                 [r"$\frac{5}{6}\times\frac{3}{5}=\frac{15}{30}=\frac{1}{2}$", rf"$\frac{{3}}{{4}}-\frac{{2}}{{4}}={tex(s)}$"]))
    a, b = 1071, 1029
    g = gcd(a, b)
    out.append(q("reduce", "apply", 2, rf"بعد حساب $PGCD({a};{b})$، نكتب $\frac{{{a}}}{{{b}}}$ على شكل كسر غير قابل للاختزال:",
                 rf"$\frac{{{a // g}}}{{{b // g}}}$", [rf"$\frac{{{a // 3}}}{{{b // 3}}}$", rf"$\frac{{{b // g}}}{{{a // g}}}$", rf"$\frac{{{a // g}}}{{{b // 3}}}$"],
                 "خوارزمية إقليدس تعطي القاسم المشترك الأكبر، ثم اقسم عليه مرة واحدة.",
                 rf"$PGCD({a};{b})={g}$ إذن $\frac{{{a}}}{{{b}}}=\frac{{{a // g}}}{{{b // g}}}$.", euclid_steps(a, b)))
    for part1, part2 in ((F(1, 3), F(1, 4)), (F(2, 5), F(1, 3))):
        rest = 1 - part1 - part2
        out.append(q("rational_ops", "apply", 2, rf"صرف تلميذ ${tex(part1)}$ من مصروفه على الكتب و ${tex(part2)}$ منه على الأدوات. الكسر الباقي من مصروفه:",
                     m(rest), [m(part1 + part2), m(F(part1.numerator + part2.numerator, part1.denominator + part2.denominator)),
                               m(1 - part1 * part2), m(1 - part1)],
                     "اجمع الكسرين ثم اطرح المجموع من الكل $1$.",
                     rf"$1-\left({tex(part1)}+{tex(part2)}\right)={tex(rest)}$.",
                     [rf"${tex(part1)}+{tex(part2)}={tex(part1 + part2)}$", rf"$1-{tex(part1 + part2)}={tex(rest)}$"]))
    out.append(spot("reduce", 1, "في اختزال الكسور:", r"$\frac{16}{64}=\frac{1}{6}$",
                    [r"$\frac{16}{64}=\frac{1}{4}$", r"$\frac{45}{60}=\frac{3}{4}$", r"$\frac{28}{35}=\frac{4}{5}$"],
                    "الاختزال قسمة للبسط والمقام على العدد نفسه، لا شطب للأرقام.",
                    r"شطب الرقم $6$ ليس اختزالاً: $\frac{16}{64}=\frac{16\div 16}{64\div 16}=\frac{1}{4}$.",
                    [r"$PGCD(16;64)=16$", r"$\frac{16}{64}=\frac{1}{4}$"]))
    out.append(spot("rational_ops", 2, "في الحساب على الأعداد الناطقة:", r"$\frac{2}{3}+\frac{1}{5}=\frac{3}{8}$",
                    [r"$\frac{2}{3}+\frac{1}{5}=\frac{13}{15}$", r"$\frac{2}{3}\times\frac{1}{5}=\frac{2}{15}$", r"$\frac{2}{3}\div\frac{1}{5}=\frac{10}{3}$"],
                    "لا نجمع المقامات.", r"نوحّد المقامين: $\frac{10}{15}+\frac{3}{15}=\frac{13}{15}$.",
                    [r"$\frac{2}{3}=\frac{10}{15}$", r"$\frac{1}{5}=\frac{3}{15}$", r"$\frac{10}{15}+\frac{3}{15}=\frac{13}{15}$"]))
    return out


def sqrt_def():
    out = []
    for n in (49, 144):
        r = isqrt(n)
        out.append(q("sqrt_value", "recall", 1, rf"الجذر التربيعي للعدد ${n}$، أي ${sq(n)}$، يساوي:", f"${r}$",
                     [f"${n // 2}$", f"$-{r}$", f"${n * n}$", f"${r + 1}$"],
                     "ابحث عن العدد الموجب الذي مربعه العدد المعطى.", rf"${r}^2={n}$ و ${r}>0$ إذن ${sq(n)}={r}$.",
                     [rf"${r}\times {r}={n}$", rf"${sq(n)}={r}$"]))
    out.append(q("square_root_eq", "recall", 1, r"حلول المعادلة $x^2=25$ هي:", r"$5$ و $-5$",
                 [r"$5$ فقط", r"$12{,}5$ و $-12{,}5$", r"لا حل لها"],
                 "عددان متعاكسان لهما المربع نفسه.", r"$x^2=25$ يعني $x=5$ أو $x=-5$.",
                 [r"$5^2=25$", r"$(-5)^2=25$"]))
    out.append(q("sqrt_value", "apply", 2, r"مربع مساحته $81\,cm^2$. طول ضلعه:", cm(9),
                 [cm(F(81, 4)), cm(F(81, 2)), cm(3)],
                 "مساحة المربع هي مربع طول ضلعه.", r"$c^2=81$ و $c>0$ إذن $c=\sqrt{81}=9\,cm$.",
                 [r"$c^2=81$", r"$c=\sqrt{81}=9$"]))
    for a in (7, 11):
        out.append(q("square_root_eq", "apply", 2, rf"حلول المعادلة $x^2={a}$ هي:", rf"${sq(a)}$ و $-{sq(a)}$",
                     [rf"${sq(a)}$ فقط", rf"${dec(F(a, 2))}$ و $-{dec(F(a, 2))}$", rf"${a * a}$ و $-{a * a}$"],
                     "العدد موجب، فللمعادلة حلان متعاكسان.", rf"$x^2={a}$ يعني $x={sq(a)}$ أو $x=-{sq(a)}$.",
                     [rf"${a}>0$", rf"$x={sq(a)}$ أو $x=-{sq(a)}$"]))
    out.append(spot("sqrt_value", 1, "في الجذور التربيعية:", r"$\sqrt{16}=8$",
                    [r"$\sqrt{16}=4$", r"$\sqrt{0{,}25}=0{,}5$", r"$\sqrt{1}=1$"],
                    "الجذر ليس النصف.", r"$\sqrt{16}=4$ لأن $4^2=16$؛ أما $8^2=64$.",
                    [r"$4\times 4=16$", r"$8\times 8=64$"]))
    out.append(spot("square_root_eq", 2, "في حل المعادلات من الشكل $x^2=a$:", r"$x^2=-9$ يعني $x=-3$",
                    [r"$x^2=9$ يعني $x=3$ أو $x=-3$", r"$x^2=0$ يعني $x=0$", r"$x^2=2$ يعني $x=\sqrt{2}$ أو $x=-\sqrt{2}$"],
                    "مربع أي عدد موجب أو معدوم.", r"$(-3)^2=9$ لا $-9$؛ المعادلة $x^2=-9$ ليس لها حل.",
                    [r"$(-3)^2=9$", r"$x^2\geq 0$ دائماً"]))
    return out


def sqrt_calc():
    out = []
    for n in (72, 50):
        k, r = simplify(n)
        out.append(q("sqrt_simplify", "recall", 1, rf"الكتابة على الشكل $a\sqrt{{b}}$ حيث $b$ أصغر ما يمكن للعدد ${sq(n)}$:",
                     f"${root(k, r)}$", [f"${root(k * k, r)}$", f"${root(r, k * k)}$", f"${root(r, k)}$"],
                     "ابحث عن أكبر مربع تام يقسم العدد.", rf"${sq(n)}={sq(k * k)}\times {sq(r)}={root(k, r)}$.",
                     [rf"${n}={k * k}\times {r}$", rf"${sq(n)}={root(k, r)}$"]))
    out.append(q("sqrt_product", "recall", 1, r"الجداء $\sqrt{3}\times\sqrt{12}$ يساوي:", r"$6$",
                 [r"$\sqrt{15}$", r"$36$", r"$3\sqrt{12}$"],
                 r"$\sqrt{a}\times\sqrt{b}=\sqrt{a\times b}$.", r"$\sqrt{3}\times\sqrt{12}=\sqrt{36}=6$.",
                 [r"$3\times 12=36$", r"$\sqrt{36}=6$"]))
    coef = 2 + 2 * 3 - 5  # √12 = 2√3, 2√27 = 6√3, √75 = 5√3
    out.append(q("sqrt_simplify", "apply", 2, r"العبارة $A=\sqrt{12}+2\sqrt{27}-\sqrt{75}$ تساوي:", f"${root(coef, 3)}$",
                 [rf"${sq(12 + 54 - 75)}$", f"${root(2 + 2 * 3 + 5, 3)}$", f"${root(1 + 2 - 1, 3)}$"],
                 r"اكتب كل جذر على الشكل $a\sqrt{3}$ ثم اجمع.", r"$A=2\sqrt{3}+6\sqrt{3}-5\sqrt{3}=3\sqrt{3}$.",
                 [r"$\sqrt{12}=2\sqrt{3}$", r"$2\sqrt{27}=6\sqrt{3}$", r"$\sqrt{75}=5\sqrt{3}$"]))
    for l, w, right, wrong, steps in (
            (20, 10, r"$10\sqrt{2}\,cm^2$", [r"$\sqrt{30}\,cm^2$", r"$200\,cm^2$", r"$2\sqrt{30}\,cm^2$"],
             [r"$\sqrt{20}\times\sqrt{10}=\sqrt{200}$", r"$\sqrt{200}=\sqrt{100}\times\sqrt{2}=10\sqrt{2}$"]),
            (9, 21, r"$3\sqrt{21}\,cm^2$", [r"$\sqrt{30}\,cm^2$", r"$189\,cm^2$", r"$9\sqrt{21}\,cm^2$"],
             [r"$\sqrt{9}=3$", r"$\sqrt{9}\times\sqrt{21}=3\sqrt{21}$"])):
        out.append(q("sqrt_product", "apply", 2, rf"مستطيل طوله ${sq(l)}\,cm$ وعرضه ${sq(w)}\,cm$. مساحته:", right, wrong,
                     r"المساحة جداء البعدين، و $\sqrt{a}\times\sqrt{b}=\sqrt{ab}$.",
                     rf"$S={sq(l)}\times {sq(w)}={right[1:-7]}\,cm^2$.", steps))
    out.append(spot("sqrt_product", 1, "في الحساب على الجذور:", r"$\sqrt{9+16}=7$",
                    [r"$\sqrt{9\times 16}=12$", r"$\sqrt{9+16}=5$", r"$\sqrt{\frac{9}{16}}=\frac{3}{4}$"],
                    "الجذر يتوزع على الضرب والقسمة، لا على الجمع.", r"$\sqrt{9+16}=\sqrt{25}=5$ وليس $\sqrt{9}+\sqrt{16}=7$.",
                    [r"$9+16=25$", r"$\sqrt{25}=5$"]))
    out.append(spot("sqrt_simplify", 2, "في تبسيط الجذور:", r"$\sqrt{2}+\sqrt{8}=\sqrt{10}$",
                    [r"$\sqrt{2}+\sqrt{8}=3\sqrt{2}$", r"$\sqrt{8}=2\sqrt{2}$", r"$\sqrt{18}=3\sqrt{2}$"],
                    "لا نجمع ما تحت الجذر.", r"$\sqrt{8}=2\sqrt{2}$ إذن $\sqrt{2}+\sqrt{8}=3\sqrt{2}$.",
                    [r"$\sqrt{8}=2\sqrt{2}$", r"$\sqrt{2}+2\sqrt{2}=3\sqrt{2}$"]))
    return out


def sqrt_denominator():
    out = []
    for a, n in ((6, 3), (10, 5)):
        k = F(a, n)
        out.append(q("rationalize_simple", "recall", 1, rf"نكتب $\frac{{{a}}}{{{sq(n)}}}$ بمقام ناطق على الشكل:",
                     f"${root(int(k), n)}$", [rf"$\frac{{{a}}}{{{n}}}$", rf"$\frac{{{sq(n)}}}{{{a}}}$", f"${root(a * n, n)}$", f"${root(a, n)}$"],
                     rf"اضرب البسط والمقام في ${sq(n)}$.",
                     rf"$\frac{{{a}}}{{{sq(n)}}}=\frac{{{a}{sq(n)}}}{{{n}}}={root(int(k), n)}$.",
                     [rf"$\frac{{{a}\times {sq(n)}}}{{{sq(n)}\times {sq(n)}}}=\frac{{{a}{sq(n)}}}{{{n}}}$", rf"$\frac{{{a}}}{{{n}}}={int(k)}$"]))
    out.append(q("rationalize_conjugate", "recall", 1, r"لجعل مقام $\frac{1}{\sqrt{5}-2}$ عدداً ناطقاً نضرب البسط والمقام في:",
                 r"$\sqrt{5}+2$", [r"$\sqrt{5}-2$", r"$\sqrt{5}$", r"$2$"],
                 r"تذكّر $(a-b)(a+b)=a^2-b^2$.", r"$(\sqrt{5}-2)(\sqrt{5}+2)=5-4=1$: مقام ناطق.",
                 [r"$(\sqrt{5})^2-2^2=5-4$", r"$=1$"]))
    out.append(q("rationalize_simple", "apply", 2, r"العدد $\frac{\sqrt{2}}{\sqrt{8}}+\frac{3}{\sqrt{3}}$ يساوي:",
                 r"$\frac{1}{2}+\sqrt{3}$", [r"$\frac{1}{4}+\sqrt{3}$", r"$\frac{1}{2}+3\sqrt{3}$", r"$\frac{1}{2}+\frac{\sqrt{3}}{3}$"],
                 r"بسّط الكسر الأول ثم اجعل مقام الثاني ناطقاً.",
                 r"$\frac{\sqrt{2}}{\sqrt{8}}=\sqrt{\frac{2}{8}}=\frac{1}{2}$ و $\frac{3}{\sqrt{3}}=\sqrt{3}$.",
                 [r"$\sqrt{\frac{2}{8}}=\sqrt{\frac{1}{4}}=\frac{1}{2}$", r"$\frac{3\sqrt{3}}{3}=\sqrt{3}$"]))
    for a, b in ((3, 1), (7, 2)):
        d = a - b * b
        out.append(q("rationalize_conjugate", "apply", 2, rf"الكتابة بمقام ناطق للعدد $\frac{{{d}}}{{{sq(a)}+{b}}}$ هي:",
                     rf"${sq(a)}-{b}$", [rf"${sq(a)}+{b}$", rf"$\frac{{{d}}}{{{a + b}}}$", rf"${d}{sq(a)}-{d * b}$" if d != 1 else rf"$\frac{{{sq(a)}-{b}}}{{{a + b * b}}}$"],
                     rf"اضرب البسط والمقام في المرافق ${sq(a)}-{b}$.",
                     rf"$({sq(a)}+{b})({sq(a)}-{b})={a}-{b * b}={d}$، فيبقى ${sq(a)}-{b}$.",
                     [rf"$\frac{{{d}({sq(a)}-{b})}}{{({sq(a)}+{b})({sq(a)}-{b})}}$", rf"$=\frac{{{d}({sq(a)}-{b})}}{{{d}}}={sq(a)}-{b}$"]))
    out.append(spot("rationalize_simple", 1, "في جعل المقام ناطقاً:", r"$\frac{4}{\sqrt{2}}=2$",
                    [r"$\frac{4}{\sqrt{2}}=2\sqrt{2}$", r"$\frac{1}{\sqrt{2}}=\frac{\sqrt{2}}{2}$", r"$\frac{6}{\sqrt{6}}=\sqrt{6}$"],
                    "اضرب البسط والمقام معاً في الجذر.", r"$\frac{4}{\sqrt{2}}=\frac{4\sqrt{2}}{2}=2\sqrt{2}$: قسمة $4$ على $2$ وحدها تُسقط الجذر خطأً.",
                    [r"$\frac{4\times\sqrt{2}}{\sqrt{2}\times\sqrt{2}}=\frac{4\sqrt{2}}{2}$", r"$=2\sqrt{2}$"]))
    out.append(spot("rationalize_conjugate", 2, "في الضرب في المرافق:", r"$(\sqrt{7}-2)(\sqrt{7}+2)=3\sqrt{7}$",
                    [r"$(\sqrt{7}-2)(\sqrt{7}+2)=3$", r"$(\sqrt{3}+1)(\sqrt{3}-1)=2$", r"$(\sqrt{6}-\sqrt{2})(\sqrt{6}+\sqrt{2})=4$"],
                    r"$(a-b)(a+b)=a^2-b^2$.", r"$(\sqrt{7})^2-2^2=7-4=3$: لا يبقى جذر.",
                    [r"$(\sqrt{7})^2=7$", r"$7-4=3$"]))
    return out


def expand():
    out = []
    for a, b in ((3, 2), (5, 4)):
        out.append(q("identities", "recall", 1, rf"نشر $({lin(1, a)})^2$ يعطي:", rf"$x^2+{2 * a}x+{a * a}$",
                     [rf"$x^2+{a * a}$", rf"$x^2+{a}x+{a * a}$", rf"$x^2+{2 * a}x+{2 * a}$"],
                     r"$(a+b)^2=a^2+2ab+b^2$.", rf"$({lin(1, a)})^2=x^2+2\times {a}\times x+{a}^2=x^2+{2 * a}x+{a * a}$.",
                     [r"$(a+b)^2=a^2+2ab+b^2$", rf"$x^2+{2 * a}x+{a * a}$"]))
    out.append(q("distribute", "recall", 1, r"نشر $(x+3)(2x-1)$ يعطي:", r"$2x^2+5x-3$",
                 [r"$2x^2-3$", r"$2x^2+7x-3$", r"$3x+2$"],
                 "اضرب كل حد من القوس الأول في كل حد من الثاني.", r"$2x^2-x+6x-3=2x^2+5x-3$.",
                 [r"$x\times 2x+x\times(-1)+3\times 2x+3\times(-1)$", r"$=2x^2-x+6x-3=2x^2+5x-3$"]))
    for k in (101, 99):
        d = k - 100
        right = k * k
        out.append(q("identities", "apply", 2, rf"باستعمال متطابقة شهيرة، قيمة ${k}^2$ هي:", f"${right}$",
                     [f"${10000 + d * d}$", f"${10000 + 100 * d + d * d}$", f"${k * 2}$"],
                     rf"اكتب ${k}=100{'+' if d > 0 else '-'}1$.",
                     rf"$(100{'+' if d > 0 else '-'}1)^2=10000{'+' if d > 0 else '-'}200+1={right}$.",
                     [rf"$(100{'+' if d > 0 else '-'}1)^2=100^2{'+' if d > 0 else '-'}2\times 100+1^2$", f"$={right}$"]))
    out.append(q("distribute", "apply", 2, r"العبارة $A=(2x+1)^2-(x-3)(x+3)$ بعد النشر والتبسيط:",
                 r"$3x^2+4x+10$", [r"$3x^2+4x-8$", r"$3x^2+2x+10$", r"$5x^2+4x-8$"],
                 "انشر كل جزء ثم انتبه للإشارة أمام القوس الثاني.",
                 r"$4x^2+4x+1-(x^2-9)=3x^2+4x+10$.",
                 [r"$(2x+1)^2=4x^2+4x+1$", r"$(x-3)(x+3)=x^2-9$", r"$4x^2+4x+1-x^2+9=3x^2+4x+10$"]))
    out.append(spot("identities", 1, "في المتطابقات الشهيرة:", r"$(x-4)^2=x^2-16$",
                    [r"$(x-4)^2=x^2-8x+16$", r"$(x+4)(x-4)=x^2-16$", r"$(x+4)^2=x^2+8x+16$"],
                    r"$(a-b)^2=a^2-2ab+b^2$: لا تنسَ الحد الأوسط.", r"$(x-4)^2=x^2-8x+16$؛ و $x^2-16$ هو $(x-4)(x+4)$.",
                    [r"$(x-4)^2=x^2-2\times 4\times x+4^2$", r"$=x^2-8x+16$"]))
    out.append(spot("distribute", 2, "في النشر:", r"$-(x-5)=-x-5$",
                    [r"$-(x-5)=-x+5$", r"$3(x-2)=3x-6$", r"$-2(x+1)=-2x-2$"],
                    "الإشارة ناقص أمام القوس تغيّر إشارة كل حد فيه.", r"$-(x-5)=-x+5$.",
                    [r"$-(x-5)=-x-(-5)$", r"$=-x+5$"]))
    return out


def factor():
    out = []
    for a in (3, 7):
        out.append(q("difference_squares", "recall", 1, rf"تحليل $x^2-{a * a}$ هو:", rf"$({lin(1, -a)})({lin(1, a)})$",
                     [rf"$({lin(1, -a)})^2$", rf"$(x-{a * a})(x+{a * a})$", rf"$x({lin(1, -a * a)})$"],
                     r"$a^2-b^2=(a-b)(a+b)$.", rf"$x^2-{a * a}=x^2-{a}^2=({lin(1, -a)})({lin(1, a)})$.",
                     [rf"${a * a}={a}^2$", rf"$x^2-{a}^2=({lin(1, -a)})({lin(1, a)})$"]))
    out.append(q("common_factor", "recall", 1, r"تحليل $(x+2)(3x-1)+(x+2)(x+4)$ هو:", r"$(x+2)(4x+3)$",
                 [r"$(x+2)(2x-5)$", r"$(x+2)^2(4x+3)$", r"$(x+2)+(4x+3)$"],
                 r"العامل المشترك هو $(x+2)$.", r"$(x+2)\left[(3x-1)+(x+4)\right]=(x+2)(4x+3)$.",
                 [r"$(x+2)\left[3x-1+x+4\right]$", r"$=(x+2)(4x+3)$"]))
    out.append(q("difference_squares", "apply", 2, r"تحليل $(2x+1)^2-9$ هو:", r"$(2x-2)(2x+4)$",
                 [r"$(2x-8)(2x+10)$", r"$4x^2-8$", r"$(2x-2)^2$"],
                 r"اكتب $9=3^2$ واستعمل $a^2-b^2$ مع $a=2x+1$.", r"$(2x+1-3)(2x+1+3)=(2x-2)(2x+4)$.",
                 [r"$(2x+1)^2-3^2$", r"$=(2x+1-3)(2x+1+3)=(2x-2)(2x+4)$"]))
    for a in (5, 6):
        out.append(q("common_factor", "apply", 2, rf"تحليل $x^2-{a}x$ هو:", rf"$x(x-{a})$",
                     [rf"$x(x+{a})$", rf"$(x-{a})^2$", rf"$x^2(1-{a}x)$"],
                     r"العامل المشترك بين الحدين هو $x$.", rf"$x^2-{a}x=x\times x-{a}\times x=x(x-{a})$.",
                     [rf"$x^2-{a}x=x\times x-x\times {a}$", rf"$=x(x-{a})$"]))
    out.append(spot("difference_squares", 1, "في التحليل:", r"$x^2+9=(x+3)(x-3)$",
                    [r"$x^2-9=(x+3)(x-3)$", r"$x^2+6x+9=(x+3)^2$", r"$4x^2-1=(2x-1)(2x+1)$"],
                    r"المتطابقة $a^2-b^2$ تخص الفرق وحده.", r"$(x+3)(x-3)=x^2-9$ لا $x^2+9$.",
                    [r"$(x+3)(x-3)=x^2-3x+3x-9$", r"$=x^2-9$"]))
    out.append(spot("common_factor", 2, "في إخراج العامل المشترك:", r"$2x^2+4x=2x(x+4)$",
                    [r"$2x^2+4x=2x(x+2)$", r"$5x-10=5(x-2)$", r"$x^2+x=x(x+1)$"],
                    "انشر النتيجة لتتحقق منها.", r"$2x(x+4)=2x^2+8x$؛ الصحيح $2x(x+2)$.",
                    [r"$2x^2=2x\times x$", r"$4x=2x\times 2$", r"$2x^2+4x=2x(x+2)$"]))
    return out


FIG = r"في الشكل: $D\in[AB]$ و $E\in[AC]$ و $(DE)\parallel(BC)$"


def thales():
    out = []
    for ad, ab, ac in ((4, 10, 15), (3, 9, 7)):
        ae = F(ad * ac, ab)
        out.append(q("thales_length", "recall", 1, rf"{FIG}، مع $AD={ad}$ و $AB={ab}$ و $AC={ac}$. الطول $AE$ يساوي:",
                     f"${dec(ae)}$", [f"${dec(F(ab * ac, ad))}$", f"${dec(F(ad * ab, ac))}$", f"${dec(ac - ab + ad)}$"],
                     r"$\frac{AD}{AB}=\frac{AE}{AC}$.", rf"$AE=\frac{{{ad}\times {ac}}}{{{ab}}}={dec(ae)}$.",
                     [rf"$\frac{{{ad}}}{{{ab}}}=\frac{{AE}}{{{ac}}}$", rf"$AE={dec(ae)}$"], "thales"))
    out.append(q("thales_ratios", "recall", 1, rf"{FIG}. حسب خاصية طالس:", r"$\frac{AD}{AB}=\frac{AE}{AC}=\frac{DE}{BC}$",
                 [r"$\frac{AD}{DB}=\frac{AE}{AC}=\frac{DE}{BC}$", r"$\frac{AD}{AB}=\frac{AC}{AE}=\frac{DE}{BC}$", r"$\frac{AB}{AD}=\frac{AE}{AC}=\frac{BC}{DE}$"],
                 "كل نسبة: ضلع من المثلث الصغير على الضلع الموافق له في المثلث الكبير.",
                 r"المثلثان $ADE$ و $ABC$: $\frac{AD}{AB}=\frac{AE}{AC}=\frac{DE}{BC}$.",
                 [r"المثلث الصغير $ADE$ والكبير $ABC$", r"$\frac{AD}{AB}=\frac{AE}{AC}=\frac{DE}{BC}$"], "thales"))
    for ad, ab, bc in ((2, 5, 12), (6, 8, 10)):
        de = F(ad * bc, ab)
        out.append(q("thales_ratios", "apply", 2, rf"{FIG}، مع $AD={ad}\,cm$ و $AB={ab}\,cm$ و $BC={bc}\,cm$. الطول $DE$:",
                     cm(de), [cm(F(ab * bc, ad)), cm(F(ad * bc, ab - ad)), cm(bc - ab + ad)],
                     r"$\frac{DE}{BC}=\frac{AD}{AB}$.", rf"$DE=\frac{{{ad}\times {bc}}}{{{ab}}}={dec(de)}\,cm$.",
                     [rf"$\frac{{DE}}{{{bc}}}=\frac{{{ad}}}{{{ab}}}$", rf"$DE={dec(de)}\,cm$"], "thales"))
    ad, db, ae = 3, 2, F(9, 2)
    ac = ae * (ad + db) / ad
    out.append(q("thales_length", "apply", 2, rf"{FIG}، مع $AD={ad}$ و $DB={db}$ و $AE={dec(ae)}$. الطول $AC$:",
                 f"${dec(ac)}$", [f"${dec(ae * db / ad)}$", f"${dec(ae + db)}$", f"${dec(ae * ad / (ad + db))}$"],
                 r"احسب أولاً $AB=AD+DB$.", rf"$AB={ad + db}$ و $AC=\frac{{{dec(ae)}\times {ad + db}}}{{{ad}}}={dec(ac)}$.",
                 [rf"$AB={ad}+{db}={ad + db}$", rf"$\frac{{{dec(ae)}}}{{AC}}=\frac{{{ad}}}{{{ad + db}}}$", rf"$AC={dec(ac)}$"], "thales"))
    out.append(spot("thales_ratios", 2, rf"{FIG}، مع $AD=2$ و $DB=3$ و $AE=4$.", r"$\frac{AE}{AC}=\frac{2}{3}$",
                    [r"$AB=5$", r"$\frac{AD}{AB}=\frac{2}{5}$", r"$AC=10$"],
                    r"النسبة $\frac{AD}{AB}$ وليست $\frac{AD}{DB}$.", r"$\frac{AE}{AC}=\frac{AD}{AB}=\frac{2}{5}$ إذن $AC=10$.",
                    [r"$AB=2+3=5$", r"$\frac{4}{AC}=\frac{2}{5}$", r"$AC=10$"], "thales"))
    out.append(spot("thales_length", 1, "في حساب الأطوال بخاصية طالس، حيث $(DE)\\parallel(BC)$ و $AD=3$ و $AB=6$ و $BC=8$:",
                    r"$DE=16$", [r"$DE=4$", r"$\frac{AD}{AB}=\frac{1}{2}$", r"$\frac{DE}{BC}=\frac{1}{2}$"],
                    "الضلع الصغير أقصر من الضلع الموافق له.", r"$DE=\frac{3\times 8}{6}=4$؛ أما $16$ فمن قلب النسبة.",
                    [r"$\frac{DE}{8}=\frac{3}{6}$", r"$DE=4$"], "thales"))
    return out


def thales_converse():
    out = []
    for ad, ab, ae, ac in ((3, 5, 6, 10), (4, 7, 5, 9)):
        par = F(ad, ab) == F(ae, ac)
        yes, no = r"$(DE)\parallel(BC)$", r"$(DE)$ لا يوازي $(BC)$"
        out.append(q("converse_test", "recall", 1, rf"$D\in[AB]$ و $E\in[AC]$ مع $AD={ad}$ و $AB={ab}$ و $AE={ae}$ و $AC={ac}$. نستنتج أن:",
                     yes if par else no, [no if par else yes, r"$(DE)\perp(BC)$", "لا يمكن الاستنتاج دون قياس الزوايا"],
                     r"قارن $\frac{AD}{AB}$ و $\frac{AE}{AC}$.",
                     "النسبتان متساويتان والنقط في الترتيب نفسه: حسب عكس خاصية طالس المستقيمان متوازيان." if par
                     else "النسبتان مختلفتان، ولو توازى المستقيمان لتساوتا حسب خاصية طالس.",
                     [rf"$\frac{{AD}}{{AB}}={tex(F(ad, ab))}$", rf"$\frac{{AE}}{{AC}}={tex(F(ae, ac))}$"], "thales"))
    out.append(q("converse_order", "recall", 1, r"لتطبيق عكس خاصية طالس على النقط $A,D,B$ و $A,E,C$ نحتاج إلى:",
                 "تساوي النسبتين والنقط في الترتيب نفسه على المستقيمين",
                 ["تساوي النسبتين فقط", "أن يكون المثلث قائماً", r"تساوي الطولين $AD$ و $AE$"],
                 "الشرطان معاً: النسب والترتيب.", r"إذا كان $\frac{AD}{AB}=\frac{AE}{AC}$ والنقط في الترتيب نفسه فإن $(DE)\parallel(BC)$.",
                 [r"$\frac{AD}{AB}=\frac{AE}{AC}$", "الترتيب $A,D,B$ مثل $A,E,C$"]))
    for ad, ab, ae, ac in ((F(5, 2), 4, 3, F(24, 5)), (F(18, 10), 3, 2, F(7, 2))):
        par = F(ad) / ab == F(ae) / ac
        out.append(q("converse_test", "apply", 2, rf"$D\in[AB]$ و $E\in[AC]$ مع $AD={dec(ad)}$ و $AB={ab}$ و $AE={ae}$ و $AC={dec(ac)}$. هل $(DE)\parallel(BC)$؟",
                     r"نعم، لأن $\frac{AD}{AB}=\frac{AE}{AC}$" if par else r"لا، لأن $\frac{AD}{AB}\neq\frac{AE}{AC}$",
                     [r"لا، لأن $\frac{AD}{AB}\neq\frac{AE}{AC}$" if par else r"نعم، لأن $\frac{AD}{AB}=\frac{AE}{AC}$",
                      r"نعم، لأن $AD<AE$", r"لا، لأن $AB\neq AC$"],
                     "احسب النسبتين على شكل كسرين غير قابلين للاختزال.",
                     rf"$\frac{{AD}}{{AB}}={tex(F(ad) / ab)}$ و $\frac{{AE}}{{AC}}={tex(F(ae) / ac)}$.",
                     [rf"$\frac{{{dec(ad)}}}{{{ab}}}={tex(F(ad) / ab)}$", rf"$\frac{{{ae}}}{{{dec(ac)}}}={tex(F(ae) / ac)}$"]))
    out.append(q("converse_order", "apply", 2, r"النقط $D,A,B$ و $E,A,C$ في استقامية مع $A$ بين $D$ و $B$ وبين $E$ و $C$، و $\frac{AD}{AB}=\frac{AE}{AC}$. إذن:",
                 r"$(DE)\parallel(BC)$ في وضعية الفراشة", [r"لا يمكن تطبيق عكس خاصية طالس", r"$(DE)\perp(BC)$", r"$DE=BC$"],
                 "الترتيب نفسه: $A$ بين النقطتين في الحالتين.",
                 "النقط في الترتيب نفسه والنسبتان متساويتان: المستقيمان متوازيان.",
                 ["الترتيب $D,A,B$ مثل $E,A,C$", r"$\frac{AD}{AB}=\frac{AE}{AC}$"]))
    out.append(spot("converse_test", 2, r"مع $AD=2$ و $AB=6$ و $AE=3$ و $AC=9$ والنقط في الترتيب نفسه:",
                    r"$(DE)$ لا يوازي $(BC)$ لأن $AD\neq AE$",
                    [r"$\frac{AD}{AB}=\frac{1}{3}$", r"$\frac{AE}{AC}=\frac{1}{3}$", r"$(DE)\parallel(BC)$"],
                    "المقارنة بين النسب، لا بين الأطوال.", r"$\frac{2}{6}=\frac{3}{9}=\frac{1}{3}$ إذن $(DE)\parallel(BC)$.",
                    [r"$\frac{2}{6}=\frac{1}{3}$", r"$\frac{3}{9}=\frac{1}{3}$"]))
    out.append(spot("converse_order", 1, "في عكس خاصية طالس:", r"تساوي النسبتين يكفي دون النظر إلى ترتيب النقط",
                    [r"إذا كانت $\frac{AD}{AB}\neq\frac{AE}{AC}$ فالمستقيمان غير متوازيين", "عكس خاصية طالس يثبت التوازي",
                     "خاصية طالس تحسب الأطوال"],
                    "فكّر في نقطة على امتداد القطعة.", "يلزم أيضاً أن تكون النقط في الترتيب نفسه.",
                    ["شرط النسب", "شرط الترتيب"]))
    return out


def scaling():
    out = []
    for k, side in ((F(3, 2), 4), (F(2, 5), 10)):
        out.append(q("scale_lengths", "recall", 1, rf"نكبّر أو نصغّر مثلثاً بالنسبة $k={dec(k)}$. ضلع طوله ${side}\,cm$ يصير طوله:",
                     cm(k * side), [cm(side + k), cm(F(side) / k), cm(k * k * side)],
                     "الأطوال تضرب في $k$.", rf"${side}\times {dec(k)}={dec(k * side)}\,cm$.",
                     [rf"${side}\times {dec(k)}$", rf"$={dec(k * side)}\,cm$"]))
    out.append(q("scale_areas", "recall", 1, r"في تكبير بالنسبة $k$، تُضرب المساحات في:", r"$k^2$",
                 [r"$k$", r"$2k$", r"$k^3$"], "المساحة جداء طولين، وكل طول يضرب في $k$.",
                 r"المساحة تضرب في $k\times k=k^2$.", [r"طول $\times k$", r"مساحة $\times k^2$"]))
    for k, area in ((3, 5), (F(1, 2), 36)):
        out.append(q("scale_areas", "apply", 2, rf"مستطيل مساحته ${area}\,cm^2$، نحوّله بالنسبة $k={dec(k)}$. مساحة المستطيل الجديد:",
                     rf"${dec(k * k * area)}\,cm^2$", [rf"${dec(k * area)}\,cm^2$", rf"${dec(k * k * k * area)}\,cm^2$", rf"${dec(area + k)}\,cm^2$"],
                     "المساحة تضرب في مربع النسبة.", rf"${area}\times {dec(k)}^2={dec(k * k * area)}\,cm^2$.",
                     [rf"$k^2={dec(k * k)}$", rf"${area}\times {dec(k * k)}={dec(k * k * area)}$"]))
    small, big = 6, 15
    out.append(q("scale_lengths", "apply", 2, rf"ضلع في مثلث طوله ${small}\,cm$ ويوافقه في تكبيره ضلع طوله ${big}\,cm$. نسبة التكبير:",
                 f"${dec(F(big, small))}$", [f"${dec(F(small, big))}$", f"${big - small}$", f"${dec(F(big * big, small * small))}$"],
                 "النسبة: الطول الجديد على الطول الأصلي.", rf"$k=\frac{{{big}}}{{{small}}}={dec(F(big, small))}$.",
                 [rf"$k=\frac{{{big}}}{{{small}}}$", rf"$k={dec(F(big, small))}$"]))
    out.append(spot("scale_areas", 2, r"نكبّر مربعاً ضلعه $2\,cm$ بالنسبة $3$:", r"مساحته الجديدة $12\,cm^2$",
                    [r"ضلعه الجديد $6\,cm$", r"مساحته الجديدة $36\,cm^2$", r"مساحته الأصلية $4\,cm^2$"],
                    "المساحة تضرب في $3^2$.", r"$4\times 9=36\,cm^2$، أما $12$ فضرب المساحة في $3$ وحدها.",
                    [r"$2\times 3=6$", r"$6^2=36$"]))
    out.append(spot("scale_lengths", 1, "في التصغير بالنسبة $k=0{,}5$:", r"ضلع طوله $8\,cm$ يصير $16\,cm$",
                    [r"ضلع طوله $8\,cm$ يصير $4\,cm$", "الزوايا لا تتغير", r"ضلع طوله $3\,cm$ يصير $1{,}5\,cm$"],
                    "في التصغير $k<1$ فتقصر الأطوال.", r"$8\times 0{,}5=4\,cm$.", [r"$8\times 0{,}5=4$"]))
    return out


RIGHT = "المثلث $ABC$ قائم في $A$"


def pythagoras():
    out = []
    for ab, ac in ((6, 8), (5, 12)):
        bc = isqrt(ab * ab + ac * ac)
        out.append(q("pythagoras_direct", "recall", 1, rf"في الشكل، {RIGHT}، مع $AB={ab}\,cm$ و $AC={ac}\,cm$. الوتر $BC$:",
                     cm(bc), [cm(ab + ac), cm(ab * ab + ac * ac), cm(isqrt(ac * ac - ab * ab)) if isqrt(ac * ac - ab * ab) ** 2 == ac * ac - ab * ab
                              else rf"$\sqrt{{{ac * ac - ab * ab}}}\,cm$", cm(F(ab + ac, 2))],
                     r"$BC^2=AB^2+AC^2$.", rf"$BC^2={ab * ab}+{ac * ac}={bc * bc}$ إذن $BC={bc}\,cm$.",
                     [rf"$BC^2={ab}^2+{ac}^2={bc * bc}$", rf"$BC=\sqrt{{{bc * bc}}}={bc}$"], "right"))
    out.append(q("pythagoras_converse", "recall", 1, r"مثلث أطوال أضلاعه $9$ و $12$ و $15$. هذا المثلث:",
                 r"قائم لأن $15^2=9^2+12^2$", [r"غير قائم لأن $15\neq 9+12$", r"متقايس الأضلاع", r"قائم لأن $15=12+3$"],
                 "قارن مربع أطول ضلع بمجموع مربعي الضلعين الآخرين.", r"$225=81+144$: حسب عكس مبرهنة فيثاغورس المثلث قائم.",
                 [r"$15^2=225$", r"$9^2+12^2=81+144=225$"]))
    for bc, ab in ((13, 5), (10, 6)):
        ac = isqrt(bc * bc - ab * ab)
        out.append(q("pythagoras_direct", "apply", 2, rf"في الشكل، {RIGHT}، مع $BC={bc}\,cm$ و $AB={ab}\,cm$. الضلع $AC$:",
                     cm(ac), [cm(bc - ab), rf"$\sqrt{{{bc * bc + ab * ab}}}\,cm$", cm(bc * bc - ab * ab)],
                     "الوتر هو أطول ضلع: اطرح مربع الضلع المعلوم من مربع الوتر.",
                     rf"$AC^2={bc * bc}-{ab * ab}={ac * ac}$ إذن $AC={ac}\,cm$.",
                     [rf"$AC^2=BC^2-AB^2$", rf"$AC^2={bc * bc}-{ab * ab}={ac * ac}$", rf"$AC={ac}$"], "right"))
    a, b, c = 7, 8, 11
    out.append(q("pythagoras_converse", "apply", 2, rf"مثلث $EFG$ فيه $EF={a}$ و $FG={b}$ و $EG={c}$. هل هو قائم؟",
                 rf"لا، لأن ${c}^2\neq {a}^2+{b}^2$", [rf"نعم، لأن ${c}<{a}+{b}$", rf"نعم، قائم في $F$", rf"لا، لأن ${a}+{b}\neq {c}$"],
                 "قارن مربع أطول ضلع بمجموع مربعي الآخرين.", rf"${c * c}\neq {a * a}+{b * b}={a * a + b * b}$: المثلث غير قائم.",
                 [rf"${c}^2={c * c}$", rf"${a}^2+{b}^2={a * a + b * b}$"]))
    out.append(spot("pythagoras_direct", 2, rf"في الشكل، {RIGHT}، وحسب مبرهنة فيثاغورس:", r"$AB^2=AC^2+BC^2$",
                    [r"$BC^2=AB^2+AC^2$", r"$AC^2=BC^2-AB^2$", r"$BC>AB$"],
                    "الوتر يقابل الزاوية القائمة.", r"الوتر هو $[BC]$، فالصحيح $BC^2=AB^2+AC^2$.",
                    [r"الزاوية القائمة في $A$", r"الوتر $[BC]$"], "right"))
    out.append(spot("pythagoras_converse", 1, "في عكس مبرهنة فيثاغورس:", r"المثلث الذي أضلاعه $3$ و $4$ و $6$ قائم",
                    [r"المثلث الذي أضلاعه $6$ و $8$ و $10$ قائم", r"المثلث الذي أضلاعه $5$ و $12$ و $13$ قائم",
                     r"المثلث الذي أضلاعه $2$ و $3$ و $4$ ليس قائماً"],
                    "احسب المربعات.", r"$6^2=36$ بينما $3^2+4^2=25$: المثلث ليس قائماً.", [r"$36\neq 25$"]))
    return out


def trigonometry():
    out = []
    out.append(q("trig_ratio", "recall", 1, rf"في الشكل، {RIGHT}. جيب تمام الزاوية $\widehat{{ABC}}$ هو:", r"$\frac{AB}{BC}$",
                 [r"$\frac{AC}{BC}$", r"$\frac{BC}{AB}$", r"$\frac{AC}{AB}$"],
                 "جيب التمام: الضلع المجاور على الوتر.", r"$\cos\widehat{ABC}=\frac{AB}{BC}$.",
                 [r"الضلع المجاور للزاوية $\widehat{ABC}$ هو $[AB]$", r"الوتر $[BC]$"], "right"))
    out.append(q("trig_ratio", "recall", 1, rf"في الشكل، {RIGHT}. ظل الزاوية $\widehat{{ABC}}$ هو:", r"$\frac{AC}{AB}$",
                 [r"$\frac{AB}{AC}$", r"$\frac{AC}{BC}$", r"$\frac{AB}{BC}$"],
                 "الظل: المقابل على المجاور.", r"$\tan\widehat{ABC}=\frac{AC}{AB}$.",
                 [r"المقابل $[AC]$", r"المجاور $[AB]$"], "right"))
    out.append(q("trig_relations", "recall", 1, r"إذا كان $x$ قيس زاوية حادة فإن:", r"$\cos^2x+\sin^2x=1$",
                 [r"$\cos x+\sin x=1$", r"$\cos^2x-\sin^2x=1$", r"$\tan x=\frac{\cos x}{\sin x}$"],
                 "العلاقة تأتي من مبرهنة فيثاغورس.", r"$\cos^2x+\sin^2x=1$ و $\tan x=\frac{\sin x}{\cos x}$.",
                 [r"$\cos^2x+\sin^2x=\frac{AB^2+AC^2}{BC^2}=1$"]))
    for bc, cos in ((10, F(3, 5)), (8, F(1, 4))):
        out.append(q("trig_ratio", "apply", 2, rf"في الشكل، {RIGHT}، مع $BC={bc}\,cm$ و $\cos\widehat{{ABC}}={dec(cos)}$. الطول $AB$:",
                     cm(cos * bc), [cm(F(bc) / cos), cm(cos + bc), cm((1 - cos) * bc)],
                     r"$\cos\widehat{ABC}=\frac{AB}{BC}$.", rf"$AB=BC\times\cos\widehat{{ABC}}={bc}\times {dec(cos)}={dec(cos * bc)}\,cm$.",
                     [rf"$\frac{{AB}}{{{bc}}}={dec(cos)}$", rf"$AB={dec(cos * bc)}$"], "right"))
    s = F(3, 5)
    c2 = 1 - s * s
    out.append(q("trig_relations", "apply", 2, rf"$x$ قيس زاوية حادة و $\sin x={tex(s)}$. إذن $\cos x$ يساوي:", rf"${tex(F(4, 5))}$",
                 [rf"${tex(1 - s)}$", rf"${tex(c2)}$", rf"${tex(F(5, 3))}$"],
                 r"$\cos^2x=1-\sin^2x$ و $\cos x>0$.", rf"$\cos^2x=1-{tex(s * s)}={tex(c2)}$ إذن $\cos x={tex(F(4, 5))}$.",
                 [rf"$\cos^2x=1-\left({tex(s)}\right)^2={tex(c2)}$", rf"$\cos x=\sqrt{{{tex(c2)}}}={tex(F(4, 5))}$"]))
    assert F(4, 5) ** 2 == c2
    out.append(spot("trig_ratio", 2, rf"في الشكل، {RIGHT}، وفي النسب المثلثية:", r"$\sin\widehat{ABC}=\frac{AB}{BC}$",
                    [r"$\sin\widehat{ABC}=\frac{AC}{BC}$", r"$\cos\widehat{ACB}=\frac{AC}{BC}$", r"$\tan\widehat{ACB}=\frac{AB}{AC}$"],
                    "الجيب: المقابل على الوتر.", r"المقابل للزاوية $\widehat{ABC}$ هو $[AC]$، إذن $\sin\widehat{ABC}=\frac{AC}{BC}$.",
                    [r"المقابل $[AC]$", r"الوتر $[BC]$"], "right"))
    out.append(spot("trig_relations", 2, r"لزاوية حادة قيسها $x$:", r"$\cos x=1{,}2$",
                    [r"$\cos^2x+\sin^2x=1$", r"$\tan x=\frac{\sin x}{\cos x}$", r"$0<\sin x<1$"],
                    "جيب تمام زاوية حادة محصور بين $0$ و $1$.", r"الضلع المجاور أقصر من الوتر، فلا يمكن أن يكون $\cos x=1{,}2$.",
                    [r"$AB<BC$", r"$0<\frac{AB}{BC}<1$"]))
    return out


# ---- term 2 ---------------------------------------------------------------------------------

def sol(v):
    return f"$x={dec(v)}$"


def equations():
    out = []
    for a, b, c in ((3, 5, 20), (4, -7, 9)):
        x = F(c - b, a)
        out.append(q("solve_linear", "recall", 1, rf"حل المعادلة ${lin(a, b)}={c}$ هو:", sol(x),
                     [sol(F(c + b, a)), sol(F(c - b) * a), sol(c - b - a), sol(F(a, c - b))],
                     "انقل الحد الثابت ثم اقسم على معامل $x$.", rf"${a}x={c - b}$ إذن $x={dec(x)}$.",
                     [rf"${a}x={c}{'-' if b > 0 else '+'}{abs(b)}={c - b}$", rf"$x=\frac{{{c - b}}}{{{a}}}={dec(x)}$"]))
    out.append(q("model_equation", "recall", 1, r"عدد إذا أضفنا إلى ثلاثة أمثاله $7$ وجدنا $31$. المعادلة التي تترجم المسألة:",
                 r"$3x+7=31$", [r"$3(x+7)=31$", r"$x+3+7=31$", r"$3x=31+7$"],
                 r"ثلاثة أمثال العدد $x$ هي $3x$.", r"$3x+7=31$ وحلها $x=8$.", [r"$3x+7=31$", r"$3x=24$", r"$x=8$"]))
    a, b, c, d = 5, -3, 2, 9
    x = F(d - b, a - c)
    out.append(q("solve_linear", "apply", 2, rf"حل المعادلة ${lin(a, b)}={lin(c, d)}$ هو:", sol(x),
                 [sol(F(d + b, a - c)), sol(F(d - b, a + c)), sol(F(d - b, c - a))],
                 "اجمع حدود $x$ في طرف والأعداد في الطرف الآخر.", rf"${a - c}x={d - b}$ إذن $x={dec(x)}$.",
                 [rf"${a}x-{c}x={d}+{-b}$", rf"${a - c}x={d - b}$", rf"$x={dec(x)}$"]))
    for total, diff in ((56, 8), (90, 14)):
        small = F(total - diff, 2)
        out.append(q("model_equation", "apply", 2, rf"مجموع عمري أخوين {years(total)}، والكبير يكبر الصغير بـ {years(diff)}. عمر الصغير:",
                     years(small), [years(F(total + diff, 2)), years(total - diff), years(F(total, 2))],
                     r"سمِّ عمر الصغير $x$، فعمر الكبير $x+" + str(diff) + "$.",
                     rf"$x+x+{diff}={total}$ إذن $2x={total - diff}$ و $x={dec(small)}$.",
                     [rf"$2x+{diff}={total}$", rf"$2x={total - diff}$", rf"$x={dec(small)}$"]))
    out.append(spot("solve_linear", 1, "في حل المعادلة $2x+6=10$:", r"$2x=16$",
                    [r"$2x=4$", r"نطرح $6$ من الطرفين", r"$x=2$"],
                    "العدد المنقول إلى الطرف الآخر يغيّر إشارته.", r"$2x=10-6=4$ إذن $x=2$.", [r"$2x=10-6$", r"$x=2$"]))
    out.append(spot("model_equation", 2, r"ثمن $3$ أقلام وكراسٍ واحد ثمنه $45$ دينار هو $120$ دينار. نسمي ثمن القلم $x$:",
                    r"$3(x+45)=120$", [r"$3x+45=120$", r"$3x=75$", r"$x=25$"],
                    "الكراس واحد لا يضرب في $3$.", r"$3x+45=120$ إذن $x=25$ دينار.", [r"$3x=120-45=75$", r"$x=25$"]))
    return out


def product_zero():
    out = []
    for a, b in ((3, -5), (-2, 7)):
        r1, r2 = F(-a), F(-b)
        out.append(q("null_product", "recall", 1, rf"حلول المعادلة $({lin(1, a)})({lin(1, b)})=0$ هي:",
                     rf"${dec(r1)}$ و ${dec(r2)}$", [rf"${dec(-r1)}$ و ${dec(-r2)}$", rf"${dec(r1)}$ فقط", rf"${dec(r1 * r2)}$"],
                     "الجداء معدوم إذا كان أحد عوامله معدوماً.", rf"${lin(1, a)}=0$ أو ${lin(1, b)}=0$.",
                     [rf"${lin(1, a)}=0$ يعني $x={dec(r1)}$", rf"${lin(1, b)}=0$ يعني $x={dec(r2)}$"]))
    out.append(q("factor_then_solve", "recall", 1, r"لحل المعادلة $x^2-4x=0$ نكتبها أولاً:", r"$x(x-4)=0$",
                 [r"$x^2=4x$ ثم نقسم على $x$", r"$(x-2)^2=0$", r"$x-4x=0$"],
                 "حلّل الطرف الأول إلى جداء.", r"$x(x-4)=0$ إذن $x=0$ أو $x=4$.", [r"$x(x-4)=0$", r"$x=0$ أو $x=4$"]))
    out.append(q("null_product", "apply", 2, r"حلول المعادلة $(2x-3)(x+4)=0$ هي:", r"$\frac{3}{2}$ و $-4$",
                 [r"$-\frac{3}{2}$ و $4$", r"$3$ و $-4$", r"$\frac{2}{3}$ و $-4$"],
                 "حل كل معادلة من الدرجة الأولى على حدة.", r"$2x-3=0$ يعني $x=\frac{3}{2}$، و $x+4=0$ يعني $x=-4$.",
                 [r"$2x=3$", r"$x=\frac{3}{2}$ أو $x=-4$"]))
    for a in (5, 3):
        out.append(q("factor_then_solve", "apply", 2, rf"حلول المعادلة $x^2-{a * a}=0$ هي:", rf"${a}$ و $-{a}$",
                     [rf"${a}$ فقط", rf"${a * a}$ و $-{a * a}$", rf"${dec(F(a * a, 2))}$"],
                     r"حلّل بالمتطابقة $a^2-b^2$.", rf"$({lin(1, -a)})({lin(1, a)})=0$ إذن $x={a}$ أو $x=-{a}$.",
                     [rf"$x^2-{a}^2=({lin(1, -a)})({lin(1, a)})$", rf"$x={a}$ أو $x=-{a}$"]))
    out.append(spot("factor_then_solve", 2, r"في حل $x^2=3x$:", r"نقسم على $x$ فنجد الحل الوحيد $x=3$",
                    [r"$x^2-3x=0$", r"$x(x-3)=0$", r"الحلان $0$ و $3$"],
                    r"القسمة على $x$ تُضيّع الحل $x=0$.", r"$x(x-3)=0$ إذن $x=0$ أو $x=3$.", [r"$x^2-3x=x(x-3)$"]))
    out.append(spot("null_product", 1, r"في حل $(x-1)(x+6)=0$:", r"الحلان $1$ و $6$",
                    [r"$x-1=0$ أو $x+6=0$", r"الحلان $1$ و $-6$", r"$x=-6$ حل للمعادلة"],
                    r"$x+6=0$ يعني $x=-6$.", r"الحلان $1$ و $-6$.", [r"$x+6=0$", r"$x=-6$"]))
    return out


def inequalities():
    out = []
    for a, b, c in ((-2, 3, 11), (-3, -1, 8)):
        bound = F(c - b, a)
        out.append(q("solve_inequality", "recall", 1, rf"حلول المتراجحة ${lin(a, b)}<{c}$ هي:", rf"$x>{dec(bound)}$",
                     [rf"$x<{dec(bound)}$", rf"$x>{dec(-bound)}$", rf"$x<{dec(-bound)}$"],
                     "عند القسمة على عدد سالب يتغير اتجاه المتراجحة.", rf"${a}x<{c - b}$ إذن $x>{dec(bound)}$.",
                     [rf"${a}x<{c}{'-' if b > 0 else '+'}{abs(b)}$", rf"$x>\frac{{{c - b}}}{{{a}}}$", rf"$x>{dec(bound)}$"]))
    out.append(q("read_solutions", "recall", 1, r"الأعداد $x$ حيث $x\geq 2$ نمثلها على مستقيم مدرّج بـ:",
                 r"نصف مستقيم مبدؤه $2$ نحو اليمين والعدد $2$ منه", [r"نصف مستقيم مبدؤه $2$ نحو اليسار",
                                                                  r"نصف مستقيم نحو اليمين دون العدد $2$", r"النقطة $2$ وحدها"],
                 r"العلامة $\geq$ تعني أكبر من أو يساوي.", r"$x\geq 2$: العدد $2$ وكل عدد أكبر منه.", [r"$2$ حل", r"كل عدد أكبر من $2$ حل"]))
    a, b, c, d = 4, -1, 1, 8
    bound = F(d - b, a - c)
    out.append(q("solve_inequality", "apply", 2, rf"حلول المتراجحة ${lin(a, b)}\leq {lin(c, d)}$ هي:", rf"$x\leq {dec(bound)}$",
                 [rf"$x\geq {dec(bound)}$", rf"$x\leq {dec(F(d + b, a - c))}$", rf"$x\leq {dec(F(d - b, a + c))}$"],
                 "اجمع حدود $x$ في الطرف الأيسر.", rf"${a - c}x\leq {d - b}$ إذن $x\leq {dec(bound)}$.",
                 [rf"${a}x-x\leq {d}+1$", rf"${a - c}x\leq {d - b}$", rf"$x\leq {dec(bound)}$"]))
    for fee, per, budget in ((200, 50, 900), (150, 40, 700)):
        n = (budget - fee) // per
        out.append(q("read_solutions", "apply", 2, rf"اشتراك نادٍ ${fee}$ دينار وثمن الحصة ${per}$ دينار. أكبر عدد من الحصص بميزانية ${budget}$ دينار:",
                     f"${n}$", [f"${budget // per}$", f"${n + 1}$", f"${(budget + fee) // per}$"],
                     rf"حل ${fee}+{per}x\leq {budget}$ ثم خذ أكبر عدد طبيعي.",
                     rf"${per}x\leq {budget - fee}$ إذن $x\leq {dec(F(budget - fee, per))}$ وأكبر عدد طبيعي هو ${n}$.",
                     [rf"${fee}+{per}x\leq {budget}$", rf"$x\leq {dec(F(budget - fee, per))}$", f"$x={n}$"]))
    out.append(spot("solve_inequality", 1, r"في حل $-3x>12$:", r"$x>-4$",
                    [r"$x<-4$", r"$-5$ حل للمتراجحة", r"$0$ ليس حلاً للمتراجحة"],
                    "القسمة على $-3$ تقلب الاتجاه.", r"$x<\frac{12}{-3}$ أي $x<-4$.", [r"$x<\frac{12}{-3}$", r"$x<-4$"]))
    out.append(spot("read_solutions", 2, r"في حلول المتراجحة $x<3$:", r"العدد $3$ حل للمتراجحة",
                    [r"العدد $2{,}9$ حل للمتراجحة", r"العدد $-10$ حل للمتراجحة", r"العدد $4$ ليس حلاً"],
                    "المتراجحة صارمة.", r"$3<3$ خاطئة، فالعدد $3$ ليس حلاً.", [r"$3<3$ خاطئة"]))
    return out


def pair(x, y):
    return rf"$(x;y)=({dec(x)};{dec(y)})$"


def systems():
    out = []
    for (a, b, c), (d, e, f) in (((1, 1, 10), (1, -1, 4)), ((2, 1, 11), (1, -1, 1))):
        det = a * e - b * d
        x, y = F(c * e - b * f, det), F(a * f - c * d, det)
        out.append(q("solve_system", "recall", 1,
                     rf"حل الجملة $\begin{{cases}}{lin(a, 0)}+{'y' if b == 1 else lin(b, 0, 'y')}={c}\\ {lin(d, 0)}{'-y' if e == -1 else '+' + lin(e, 0, 'y')}={f}\end{{cases}}$ هو:",
                     pair(x, y), [pair(y, x), pair(x, -y), pair(c, f), pair(x + 1, y - 1)],
                     "اجمع المعادلتين لحذف $y$.", rf"$x={dec(x)}$ ثم $y={dec(y)}$.",
                     [rf"${a + d}x={c + f}$", rf"$x={dec(x)}$", rf"$y={dec(y)}$"]))
    out.append(q("check_solution", "recall", 1, r"الثنائية $(2;3)$ حل للجملة:", r"$\begin{cases}x+y=5\\ 2x-y=1\end{cases}$",
                 [r"$\begin{cases}x+y=5\\ x-y=1\end{cases}$", r"$\begin{cases}x+y=6\\ 2x-y=1\end{cases}$", r"$\begin{cases}2x+y=5\\ x-y=1\end{cases}$"],
                 "عوّض $x=2$ و $y=3$ في المعادلتين معاً.", r"$2+3=5$ و $2\times 2-3=1$.", [r"$2+3=5$", r"$4-3=1$"]))
    (a, b, c), (d, e, f) = (3, 2, 16), (2, -1, 6)
    det = a * e - b * d
    x, y = F(c * e - b * f, det), F(a * f - c * d, det)
    out.append(q("solve_system", "apply", 2, rf"حل الجملة $\begin{{cases}}3x+2y=16\\ 2x-y=6\end{{cases}}$ هو:", pair(x, y),
                 [pair(y, x), pair(F(c + 2 * f, a + 2 * d), 0), pair(x, -y), pair(2, 5)],
                 r"من المعادلة الثانية $y=2x-6$، عوّضها في الأولى.", rf"$3x+2(2x-6)=16$ إذن $7x=28$ و $x={dec(x)}$ و $y={dec(y)}$.",
                 [r"$y=2x-6$", r"$3x+4x-12=16$", rf"$x={dec(x)}$ و $y={dec(y)}$"]))
    assert (x, y) == (4, 2)
    for xs, ys in ((1, 4), (3, -1)):
        out.append(q("check_solution", "apply", 2, rf"هل الثنائية $({xs};{ys})$ حل للجملة $\begin{{cases}}2x+y=6\\ x-y=-3\end{{cases}}$؟",
                     *_check_pair(xs, ys)))
    out.append(spot("solve_system", 2, r"في حل الجملة $\begin{cases}x+y=7\\ x-y=1\end{cases}$ بالجمع:", r"$2x=6$",
                    [r"$2x=8$", r"$x=4$", r"$y=3$"],
                    "اجمع الطرفين الأيمنين أيضاً.", r"$2x=7+1=8$ إذن $x=4$ و $y=3$.", [r"$2x=8$", r"$x=4$", r"$y=3$"]))
    out.append(spot("check_solution", 1, r"للجملة $\begin{cases}x+2y=8\\ x-y=2\end{cases}$:", r"$(2;3)$ حل للجملة",
                    [r"$(4;2)$ حل للجملة", r"$(8;0)$ يحقق المعادلة الأولى فقط", r"$(2;0)$ يحقق المعادلة الثانية فقط"],
                    "الحل يحقق المعادلتين معاً.", r"$2+6=8$ لكن $2-3=-1\neq 2$، فـ $(2;3)$ ليست حلاً.", [r"$2-3=-1$"]))
    return out


def _check_pair(xs, ys):
    ok1, ok2 = 2 * xs + ys == 6, xs - ys == -3
    right = "نعم، تحقق المعادلتين" if ok1 and ok2 else ("لا، تحقق الأولى فقط" if ok1 else ("لا، تحقق الثانية فقط" if ok2 else "لا، لا تحقق أياً منهما"))
    wrong = [t for t in ("نعم، تحقق المعادلتين", "لا، تحقق الأولى فقط", "لا، تحقق الثانية فقط", "لا، لا تحقق أياً منهما") if t != right]
    return (right, wrong, "عوّض في كل معادلة.",
            rf"$2\times {xs}+{ys if ys >= 0 else f'({ys})'}={2 * xs + ys}$ و ${xs}-{ys if ys >= 0 else f'({ys})'}={xs - ys}$.",
            [rf"$2x+y={2 * xs + ys}$", rf"$x-y={xs - ys}$"])


def systems_problems():
    out = []
    for total, legs in ((20, 56), (30, 100)):
        # chickens (2 legs) and rabbits (4 legs)
        rabbits = F(legs - 2 * total, 2)
        out.append(q("model_system", "recall", 1, rf"في مزرعة ${total}$ رأساً من الدجاج والأرانب و ${legs}$ رجلاً. بتسمية $x$ عدد الدجاج و $y$ عدد الأرانب، الجملة المناسبة:",
                     rf"$\begin{{cases}}x+y={total}\\ 2x+4y={legs}\end{{cases}}$",
                     [rf"$\begin{{cases}}x+y={legs}\\ 2x+4y={total}\end{{cases}}$", rf"$\begin{{cases}}x+y={total}\\ 4x+2y={legs}\end{{cases}}$",
                      rf"$\begin{{cases}}x+y={total}\\ x+y={legs}\end{{cases}}$"],
                     "معادلة للرؤوس ومعادلة للأرجل.", rf"نجد $y={dec(rabbits)}$ و $x={dec(total - rabbits)}$.",
                     [rf"$x+y={total}$", rf"$2x+4y={legs}$"]))
    out.append(q("interpret_solution", "recall", 1, r"بعد حل جملة تترجم مسألة، نتحقق من أن الحل:",
                 "يحقق المعادلتين ويناسب معطيات المسألة", ["يحقق المعادلة الأولى فقط", "عدد موجب دائماً دون تحقق", "يساوي مجموع المعاملات"],
                 "عوّض الحل في نص المسألة نفسه.", "الحل المقبول يحقق الجملة ويكون معقولاً: عدد أشخاص طبيعي مثلاً.",
                 ["التعويض في الجملة", "التحقق من المعنى"]))
    # 2 pens + 3 notebooks = 340; 3 pens + 1 notebook = 300
    x, y = _solve(2, 3, 340, 3, 1, 300)
    out.append(q("model_system", "apply", 2, r"ثمن قلمين و $3$ كراريس $340$ دينار، وثمن $3$ أقلام وكراس واحد $300$ دينار. ثمن القلم:",
                 rf"${dec(x)}$ دينار", [rf"${dec(y)}$ دينار", rf"${dec(F(340, 5))}$ دينار", rf"${dec(F(300, 4))}$ دينار"],
                 r"اكتب $2x+3y=340$ و $3x+y=300$ ثم احذف $y$.",
                 rf"$y=300-3x$ ومنه $2x+900-9x=340$ أي $7x=560$ و $x={dec(x)}$.",
                 [r"$y=300-3x$", r"$-7x=-560$", rf"$x={dec(x)}$ و $y={dec(y)}$"]))
    for adults, kids, total_people, money in ((300, 150, 12, 3000), (500, 200, 10, 3800)):
        a, k = _solve(1, 1, total_people, adults, kids, money)
        out.append(q("interpret_solution", "apply", 2, rf"تذكرة الكبير ${adults}$ دينار والصغير ${kids}$ دينار. دفعت مجموعة عدد أفرادها ${total_people}$ مبلغ ${money}$ دينار. عدد الكبار:",
                     f"${dec(a)}$", [f"${dec(k)}$", f"${dec(F(money, adults))}$", f"${dec(F(total_people, 2))}$"],
                     rf"$x+y={total_people}$ و ${adults}x+{kids}y={money}$.",
                     rf"الكبار ${dec(a)}$ والصغار ${dec(k)}$، والتحقق: ${adults}\times {dec(a)}+{kids}\times {dec(k)}={money}$.",
                     [rf"$y={total_people}-x$", rf"${adults - kids}x={money - kids * total_people}$", rf"$x={dec(a)}$"]))
    out.append(spot("model_system", 2, r"عددان مجموعهما $30$ وفرقهما $6$:", r"$\begin{cases}x+y=30\\ x+y=6\end{cases}$",
                    [r"$\begin{cases}x+y=30\\ x-y=6\end{cases}$", r"العددان $18$ و $12$", r"$2x=36$"],
                    "الفرق طرح لا جمع.", r"$x+y=30$ و $x-y=6$ إذن $x=18$ و $y=12$.", [r"$2x=36$", r"$x=18$", r"$y=12$"]))
    out.append(spot("interpret_solution", 1, r"حلّ تلميذ جملة تترجم عدد تلاميذ قسمين:", r"عدد التلاميذ $x=17{,}5$ حل مقبول",
                    ["عدد التلاميذ عدد طبيعي", "نتحقق من الحل في المعادلتين", "الحل السالب لعدد أشخاص مرفوض"],
                    "عدد الأشخاص لا يكون كسرياً.", r"$17{,}5$ ليس عدداً طبيعياً: الحل يشير إلى خطأ في الترجمة أو الحساب.",
                    ["راجع الجملة", "راجع الحساب"]))
    return out


def _solve(a, b, c, d, e, f):
    det = a * e - b * d
    return F(c * e - b * f, det), F(a * f - c * d, det)


def linear():
    out = []
    for x0, y0, x1 in ((2, 6, 5), (4, 10, 6)):
        a = F(y0, x0)
        out.append(q("linear_coefficient", "recall", 1, rf"$f$ دالة خطية و $f({x0})={y0}$. إذن $f({x1})$ يساوي:", f"${dec(a * x1)}$",
                     [f"${y0 + x1 - x0}$", f"${dec(F(x1, a))}$", f"${dec(a * x1 + 1)}$"],
                     r"الدالة الخطية $f(x)=ax$: احسب $a$ أولاً.", rf"$a=\frac{{{y0}}}{{{x0}}}={dec(a)}$ و $f({x1})={dec(a)}\times {x1}={dec(a * x1)}$.",
                     [rf"$a=\frac{{{y0}}}{{{x0}}}={dec(a)}$", rf"$f({x1})={dec(a * x1)}$"]))
    out.append(q("percentage", "recall", 1, r"زيادة سعر بنسبة $20\,\%$ تعني ضرب السعر في:", r"$1{,}2$",
                 [r"$0{,}2$", r"$20$", r"$0{,}8$"], r"السعر الجديد $=$ السعر $+\frac{20}{100}$ من السعر.",
                 r"$1+\frac{20}{100}=1{,}2$.", [r"$p+0{,}2p=1{,}2p$"]))
    for price, rate in ((2500, 12), (1800, 25)):
        new = F(price * (100 - rate), 100)
        out.append(q("percentage", "apply", 2, rf"سعر هاتف ${price}$ دينار، خُفّض بنسبة ${rate}\,\%$. سعره الجديد:",
                     rf"${dec(new)}$ دينار", [rf"${dec(F(price * rate, 100))}$ دينار", rf"${price - rate}$ دينار", rf"${dec(F(price * (100 + rate), 100))}$ دينار"],
                     rf"اضرب في $1-{dec(F(rate, 100))}$.", rf"${price}\times {dec(F(100 - rate, 100))}={dec(new)}$ دينار.",
                     [rf"$1-{dec(F(rate, 100))}={dec(F(100 - rate, 100))}$", rf"${price}\times {dec(F(100 - rate, 100))}={dec(new)}$"]))
    out.append(q("linear_coefficient", "apply", 2, r"تمثيل الدالة الخطية $f$ مستقيم يشمل النقطة $A(3;-6)$. عبارة $f(x)$:",
                 r"$f(x)=-2x$", [r"$f(x)=-\frac{1}{2}x$", r"$f(x)=2x$", r"$f(x)=x-9$"],
                 r"$f(3)=-6$ و $f(x)=ax$.", r"$3a=-6$ إذن $a=-2$.", [r"$3a=-6$", r"$a=-2$"]))
    out.append(spot("percentage", 2, "في النسب المئوية:", r"زيادة $10\,\%$ ثم تخفيض $10\,\%$ تعيد السعر نفسه",
                    [r"زيادة $10\,\%$ تعني الضرب في $1{,}1$", r"تخفيض $10\,\%$ يعني الضرب في $0{,}9$", r"$1{,}1\times 0{,}9=0{,}99$"],
                    "النسبة الثانية تحسب من السعر الجديد.", r"$1{,}1\times 0{,}9=0{,}99$: السعر ينقص $1\,\%$.", [r"$1{,}1\times 0{,}9=0{,}99$"]))
    out.append(spot("linear_coefficient", 1, "في الدالة الخطية:", r"تمثيل الدالة $f(x)=3x$ يشمل النقطة $(3;1)$",
                    [r"تمثيل الدالة $f(x)=3x$ يشمل المبدأ", r"$f(2)=6$", r"صورة $-1$ هي $-3$"],
                    r"احسب $f(3)$.", r"$f(3)=9$، فالنقطة $(3;9)$ وليست $(3;1)$.", [r"$f(3)=3\times 3=9$"]))
    return out


def affine():
    out = []
    for a, b, x0 in ((2, -3, 4), (-3, 5, 2)):
        out.append(q("affine_image", "recall", 1, rf"$g(x)={lin(a, b)}$. صورة العدد ${x0}$ بالدالة $g$:", f"${a * x0 + b}$",
                     [f"${a * (x0 + b)}$", f"${a + b + x0}$", f"${dec(F(x0 - b, a))}$"],
                     "عوّض $x$ بالعدد.", rf"$g({x0})={a}\times {x0}{'+' if b > 0 else '-'}{abs(b)}={a * x0 + b}$.",
                     [rf"$g({x0})={a}\times {x0}{'+' if b > 0 else '-'}{abs(b)}$", f"$={a * x0 + b}$"]))
    out.append(q("affine_from_points", "recall", 1, r"معامل توجيه المستقيم الذي يشمل $A(x_A;y_A)$ و $B(x_B;y_B)$ هو:",
                 r"$\frac{y_B-y_A}{x_B-x_A}$", [r"$\frac{x_B-x_A}{y_B-y_A}$", r"$\frac{y_B+y_A}{x_B+x_A}$", r"$y_B-y_A$"],
                 "تغيّر الترتيبات على تغيّر الفواصل.", r"$a=\frac{y_B-y_A}{x_B-x_A}$.", [r"$a=\frac{\Delta y}{\Delta x}$"]))
    for (xa, ya), (xb, yb) in (((1, 3), (3, 7)), ((-1, 4), (2, -2))):
        a = F(yb - ya, xb - xa)
        b = ya - a * xa
        out.append(q("affine_from_points", "apply", 2, rf"دالة تآلفية $h$ حيث $h({xa})={ya}$ و $h({xb})={yb}$. عبارتها:",
                     f"$h(x)={lin(int(a), int(b))}$", [f"$h(x)={lin(int(b), int(a))}$", f"$h(x)={lin(int(a), ya)}$", rf"$h(x)={tex(F(xb - xa, yb - ya))}x+{int(b)}$" if b > 0 else rf"$h(x)={tex(F(xb - xa, yb - ya))}x{int(b)}$",
                                                     f"$h(x)={lin(int(-a), int(b))}$"],
                     r"احسب المعامل $a$ ثم $b$ من إحدى النقطتين.",
                     rf"$a=\frac{{{yb}-{par(ya)}}}{{{xb}-{par(xa)}}}={dec(a)}$ ثم $b={dec(b)}$.",
                     [rf"$a={dec(a)}$", rf"$b={ya}-({dec(a)})\times {par(xa)}={dec(b)}$"]))
    rent, per_km = 1500, 40
    out.append(q("affine_image", "apply", 2, rf"تسعيرة كراء سيارة: ${rent}$ دينار ثابتة و ${per_km}$ دينار لكل كيلومتر. ثمن رحلة $120\,km$:",
                 rf"${rent + per_km * 120}$ دينار", [rf"${per_km * 120}$ دينار", rf"${(rent + per_km) * 120}$ دينار", rf"${rent + per_km + 120}$ دينار"],
                 r"الثمن $p(x)=" + str(per_km) + "x+" + str(rent) + "$.",
                 rf"$p(120)={per_km}\times 120+{rent}={rent + per_km * 120}$.", [rf"${per_km}\times 120={per_km * 120}$", rf"${per_km * 120}+{rent}={rent + per_km * 120}$"]))
    out.append(spot("affine_image", 1, r"للدالة $g(x)=-2x+1$:", r"$g(3)=-7$ و $g(0)=0$",
                    [r"$g(0)=1$", r"$g(3)=-5$", r"تمثيلها مستقيم"],
                    "صورة الصفر هي العدد الثابت.", r"$g(0)=1$ لا $0$، و $g(3)=-5$.", [r"$g(0)=-2\times 0+1=1$", r"$g(3)=-6+1=-5$"]))
    out.append(spot("affine_from_points", 2, r"للمستقيم الذي يشمل $A(0;2)$ و $B(2;8)$:", r"معامل توجيهه $\frac{1}{3}$",
                    [r"معامل توجيهه $3$", r"ترتيبه عند المبدأ $2$", r"عبارته $y=3x+2$"],
                    "الفرق في الترتيبات على الفرق في الفواصل، لا العكس.", r"$a=\frac{8-2}{2-0}=3$.", [r"$a=\frac{6}{2}=3$"]))
    return out


def coordinates():
    out = []
    for (xa, ya), (xb, yb) in (((2, 5), (6, -1)), ((-3, 4), (5, 0))):
        mx, my = F(xa + xb, 2), F(ya + yb, 2)
        out.append(q("midpoint", "recall", 1, rf"إحداثيا منتصف القطعة $[AB]$ حيث $A({xa};{ya})$ و $B({xb};{yb})$:", rf"$({dec(mx)};{dec(my)})$",
                     [rf"$({xa + xb};{ya + yb})$", rf"$({dec(F(xb - xa, 2))};{dec(F(yb - ya, 2))})$", rf"$({dec(my)};{dec(mx)})$"],
                     "نصف مجموع الفاصلتين ونصف مجموع الترتيبتين.", rf"$x_M=\frac{{{xa}+{xb}}}{{2}}={dec(mx)}$ و $y_M=\frac{{{ya}+{par(yb)}}}{{2}}={dec(my)}$.",
                     [rf"$x_M={dec(mx)}$", rf"$y_M={dec(my)}$"]))
    out.append(q("distance", "recall", 1, r"المسافة بين النقطتين $A$ و $B$ في معلم متعامد ومتجانس:",
                 r"$AB=\sqrt{(x_B-x_A)^2+(y_B-y_A)^2}$", [r"$AB=(x_B-x_A)+(y_B-y_A)$", r"$AB=\sqrt{(x_B+x_A)^2+(y_B+y_A)^2}$", r"$AB=(x_B-x_A)^2+(y_B-y_A)^2$"],
                 "مبرهنة فيثاغورس في المعلم.", r"$AB^2=(x_B-x_A)^2+(y_B-y_A)^2$.", [r"$AB^2=\Delta x^2+\Delta y^2$"]))
    for (xa, ya), (xb, yb) in (((1, 2), (4, 6)), ((-2, 1), (3, -11))):
        d2 = (xb - xa) ** 2 + (yb - ya) ** 2
        d = isqrt(d2)
        out.append(q("distance", "apply", 2, rf"في معلم متعامد ومتجانس: $A({xa};{ya})$ و $B({xb};{yb})$. الطول $AB$:", f"${d}$",
                     [f"${abs(xb - xa) + abs(yb - ya)}$", f"${d2}$", rf"$\sqrt{{{(xb + xa) ** 2 + (yb + ya) ** 2}}}$"],
                     "احسب الفرقين ثم طبّق القاعدة.", rf"$AB=\sqrt{{{xb - xa}^2+{abs(yb - ya)}^2}}=\sqrt{{{d2}}}={d}$.",
                     [rf"$x_B-x_A={xb - xa}$", rf"$y_B-y_A={yb - ya}$", rf"$AB=\sqrt{{{d2}}}={d}$"]))
        assert d * d == d2
    xa, ya, mx, my = 1, -2, 4, 3
    out.append(q("midpoint", "apply", 2, rf"$M({mx};{my})$ منتصف $[AB]$ و $A({xa};{ya})$. إحداثيا $B$:", rf"$({2 * mx - xa};{2 * my - ya})$",
                 [rf"$({dec(F(mx + xa, 2))};{dec(F(my + ya, 2))})$", rf"$({mx - xa};{my - ya})$", rf"$({2 * mx + xa};{2 * my + ya})$"],
                 r"$x_B=2x_M-x_A$.", rf"$x_B=2\times {mx}-{xa}={2 * mx - xa}$ و $y_B=2\times {my}-{par(ya)}={2 * my - ya}$.",
                 [rf"$\frac{{{xa}+x_B}}{{2}}={mx}$", rf"$x_B={2 * mx - xa}$", rf"$y_B={2 * my - ya}$"]))
    out.append(spot("midpoint", 1, r"لـ $A(2;4)$ و $B(6;8)$:", r"منتصف $[AB]$ هو $(8;12)$",
                    [r"منتصف $[AB]$ هو $(4;6)$", r"$x_B-x_A=4$", r"$y_B-y_A=4$"], "لا تنسَ القسمة على $2$.",
                    r"$\left(\frac{2+6}{2};\frac{4+8}{2}\right)=(4;6)$.", [r"$\frac{8}{2}=4$", r"$\frac{12}{2}=6$"]))
    out.append(spot("distance", 2, r"لـ $A(0;0)$ و $B(3;4)$:", r"$AB=7$",
                    [r"$AB=5$", r"$AB^2=25$", r"$x_B-x_A=3$"], "المسافة ليست مجموع الفرقين.",
                    r"$AB=\sqrt{9+16}=5$.", [r"$AB=\sqrt{25}=5$"]))
    return out


def vec(x, y):
    return rf"$\begin{{pmatrix}}{dec(x)}\\ {dec(y)}\end{{pmatrix}}$"


def vectors():
    out = []
    out.append(q("equal_vectors", "recall", 1, r"إذا كان $\overrightarrow{AB}=\overrightarrow{DC}$ فإن الرباعي $ABCD$:",
                 "متوازي أضلاع", ["مربع حتماً", "شبه منحرف غير متوازي أضلاع", "مستطيل حتماً"],
                 "شعاعان متساويان: الاتجاه نفسه والمنحى نفسه والطول نفسه.", r"$\overrightarrow{AB}=\overrightarrow{DC}$ يعني أن $ABCD$ متوازي أضلاع.",
                 [r"$(AB)\parallel(DC)$", r"$AB=DC$", "المنحى نفسه"]))
    out.append(q("equal_vectors", "recall", 1, r"الشعاعان $\overrightarrow{AB}$ و $\overrightarrow{BA}$:",
                 "لهما الطول نفسه والاتجاه نفسه ومنحيان متعاكسان", ["متساويان", "لهما المنحى نفسه", "طولاهما مختلفان"],
                 "الشعاع يتحدد بالاتجاه والمنحى والطول.", r"$\overrightarrow{BA}=-\overrightarrow{AB}$.", [r"$\overrightarrow{BA}=-\overrightarrow{AB}$"]))
    for (xa, ya), (xb, yb) in (((1, 2), (4, 7)), ((-2, 5), (3, -1))):
        out.append(q("vector_coords", "recall", 1, rf"إحداثيا الشعاع $\overrightarrow{{AB}}$ حيث $A({xa};{ya})$ و $B({xb};{yb})$:",
                     vec(xb - xa, yb - ya), [vec(xa - xb, ya - yb), vec(xa + xb, ya + yb), vec(yb - ya, xb - xa)],
                     "إحداثيات النهاية ناقص إحداثيات البداية.", rf"$\overrightarrow{{AB}}$ إحداثياه ${xb - xa}$ و ${yb - ya}$.",
                     [rf"$x_B-x_A={xb}-{par(xa)}={xb - xa}$", rf"$y_B-y_A={yb}-{par(ya)}={yb - ya}$"]))
    xa, ya, xb, yb, xc, yc = 1, 1, 4, 3, 6, 0
    xd, yd = xc - (xb - xa), yc - (yb - ya)
    out.append(q("vector_coords", "apply", 2, rf"$A({xa};{ya})$ و $B({xb};{yb})$ و $C({xc};{yc})$. إحداثيا $D$ حيث $\overrightarrow{{AB}}=\overrightarrow{{DC}}$:",
                 rf"$({xd};{yd})$", [rf"$({xc + xb - xa};{yc + yb - ya})$", rf"$({xb - xa};{yb - ya})$", rf"$({xa + xc - xb};{ya + yc + yb})$"],
                 r"$\overrightarrow{DC}$ إحداثياه $x_C-x_D$ و $y_C-y_D$.", rf"$x_C-x_D={xb - xa}$ إذن $x_D={xd}$، و $y_D={yd}$.",
                 [rf"$\overrightarrow{{AB}}$: ${xb - xa}$ و ${yb - ya}$", rf"${xc}-x_D={xb - xa}$ و ${yc}-y_D={yb - ya}$", rf"$D({xd};{yd})$"]))
    out.append(q("equal_vectors", "apply", 2, r"$ABCD$ متوازي أضلاع. الشعاع المساوي لـ $\overrightarrow{AD}$ هو:", r"$\overrightarrow{BC}$",
                 [r"$\overrightarrow{CB}$", r"$\overrightarrow{DC}$", r"$\overrightarrow{AC}$"],
                 "الضلعان المتقابلان متوازيان ولهما المنحى نفسه.", r"$\overrightarrow{AD}=\overrightarrow{BC}$ في متوازي الأضلاع $ABCD$.",
                 [r"$[AD]$ و $[BC]$ متقابلان", r"المنحى من $A$ إلى $D$ مثل المنحى من $B$ إلى $C$"]))
    out.append(spot("equal_vectors", 2, r"في متوازي الأضلاع $ABCD$:", r"$\overrightarrow{AB}=\overrightarrow{CD}$",
                    [r"$\overrightarrow{AB}=\overrightarrow{DC}$", r"$\overrightarrow{AD}=\overrightarrow{BC}$", r"$\overrightarrow{BA}=\overrightarrow{CD}$"],
                    "انتبه إلى المنحى.", r"$\overrightarrow{CD}=-\overrightarrow{AB}$؛ الصحيح $\overrightarrow{AB}=\overrightarrow{DC}$.", [r"$\overrightarrow{CD}=\overrightarrow{BA}$"]))
    out.append(spot("vector_coords", 1, r"لـ $A(2;3)$ و $B(5;1)$:", r"$\overrightarrow{AB}$ إحداثياه $-3$ و $2$",
                    [r"$\overrightarrow{AB}$ إحداثياه $3$ و $-2$", r"$\overrightarrow{BA}$ إحداثياه $-3$ و $2$", r"$AB=\sqrt{13}$"],
                    "النهاية ناقص البداية.", r"$\overrightarrow{AB}$: $5-2=3$ و $1-3=-2$.", [r"$x_B-x_A=3$", r"$y_B-y_A=-2$"]))
    return out


def vector_sum():
    out = []
    out.append(q("chasles", "recall", 1, r"حسب علاقة شال، $\overrightarrow{AB}+\overrightarrow{BC}$ يساوي:", r"$\overrightarrow{AC}$",
                 [r"$\overrightarrow{CA}$", r"$\overrightarrow{BB}$", r"$\overrightarrow{AB}$"],
                 "نهاية الأول بداية الثاني.", r"$\overrightarrow{AB}+\overrightarrow{BC}=\overrightarrow{AC}$.", [r"$B$ نهاية الأول وبداية الثاني"]))
    for (a, b), (c, d) in (((2, -1), (3, 4)), ((-5, 2), (1, -6))):
        out.append(q("sum_coords", "recall", 1, rf"$\vec{{u}}$ إحداثياه ${a}$ و ${b}$، و $\vec{{v}}$ إحداثياه ${c}$ و ${d}$. إحداثيا $\vec{{u}}+\vec{{v}}$:",
                     vec(a + c, b + d), [vec(a * c, b * d), vec(a - c, b - d), vec(a + b, c + d)],
                     "نجمع الفاصلتين ونجمع الترتيبتين.", rf"${a}+{c}={a + c}$ و ${b}+{par(d)}={b + d}$.",
                     [rf"${a}+{c}={a + c}$", rf"${b}+{par(d)}={b + d}$"]))
    out.append(q("chasles", "apply", 2, r"المجموع $\overrightarrow{AB}+\overrightarrow{CA}+\overrightarrow{BC}$ يساوي:", r"$\vec{0}$",
                 [r"$\overrightarrow{AC}$", r"$2\overrightarrow{AB}$", r"$\overrightarrow{CB}$"],
                 "رتّب الحدود لتطبّق علاقة شال.", r"$\overrightarrow{CA}+\overrightarrow{AB}+\overrightarrow{BC}=\overrightarrow{CC}=\vec{0}$.",
                 [r"$\overrightarrow{CA}+\overrightarrow{AB}=\overrightarrow{CB}$", r"$\overrightarrow{CB}+\overrightarrow{BC}=\vec{0}$"]))
    for (xa, ya), (xb, yb), (xc, yc) in (((0, 0), (2, 3), (5, 1)), ((1, -2), (4, 0), (3, 5))):
        out.append(q("sum_coords", "apply", 2, rf"$A({xa};{ya})$ و $B({xb};{yb})$ و $C({xc};{yc})$. إحداثيا $\overrightarrow{{AB}}+\overrightarrow{{BC}}$:",
                     vec(xc - xa, yc - ya), [vec(xc - xb, yc - yb), vec(xb + xc, yb + yc), vec(xa - xc, ya - yc)],
                     r"طبّق علاقة شال أولاً: المجموع هو $\overrightarrow{AC}$.", rf"$\overrightarrow{{AC}}$: ${xc}-{par(xa)}={xc - xa}$ و ${yc}-{par(ya)}={yc - ya}$.",
                     [r"$\overrightarrow{AB}+\overrightarrow{BC}=\overrightarrow{AC}$", rf"${xc - xa}$ و ${yc - ya}$"]))
    out.append(spot("chasles", 1, "في علاقة شال:", r"$\overrightarrow{AB}+\overrightarrow{AC}=\overrightarrow{BC}$",
                    [r"$\overrightarrow{AB}+\overrightarrow{BC}=\overrightarrow{AC}$", r"$\overrightarrow{AB}+\overrightarrow{BA}=\vec{0}$", r"$\overrightarrow{CA}+\overrightarrow{AB}=\overrightarrow{CB}$"],
                    "تُطبّق العلاقة حين تكون نهاية الأول بداية الثاني.", r"$\overrightarrow{AB}+\overrightarrow{AC}$ ليس $\overrightarrow{BC}$؛ فمثلاً $\overrightarrow{BA}+\overrightarrow{AC}=\overrightarrow{BC}$.",
                    [r"$\overrightarrow{BA}+\overrightarrow{AC}=\overrightarrow{BC}$"]))
    out.append(spot("sum_coords", 2, r"$\vec{u}$ إحداثياه $1$ و $-2$، و $\vec{v}$ إحداثياه $-4$ و $5$:", r"$\vec{u}+\vec{v}$ إحداثياه $-3$ و $-7$",
                    [r"$\vec{u}+\vec{v}$ إحداثياه $-3$ و $3$", r"$\vec{u}-\vec{v}$ إحداثياه $5$ و $-7$", r"$2\vec{u}$ إحداثياه $2$ و $-4$"],
                    "انتبه لجمع الأعداد النسبية.", r"$-2+5=3$ لا $-7$.", [r"$1+(-4)=-3$", r"$-2+5=3$"]))
    return out


def translation():
    out = []
    out.append(q("translation_image", "recall", 1, r"صورة النقطة $A$ بالانسحاب الذي شعاعه $\overrightarrow{BC}$ هي النقطة $D$ حيث:",
                 r"$\overrightarrow{AD}=\overrightarrow{BC}$", [r"$\overrightarrow{DA}=\overrightarrow{BC}$", r"$\overrightarrow{AB}=\overrightarrow{CD}$", r"$AD=BC$ فقط"],
                 "الانسحاب ينقل كل نقطة وفق الشعاع نفسه.", r"$D$ صورة $A$ يعني $\overrightarrow{AD}=\overrightarrow{BC}$.", [r"$\overrightarrow{AD}=\overrightarrow{BC}$"]))
    out.append(q("translation_props", "recall", 1, "الانسحاب يحفظ:", "الأطوال والزوايا والتوازي",
                 ["الأطوال فقط، ويغيّر الزوايا", "الزوايا فقط، ويغيّر الأطوال", "لا يحفظ شيئاً"],
                 "الشكل ينزلق دون أن يدور أو يتغير حجمه.", "صورة شكل بانسحاب شكل يقايسه.", ["تقايس", "توازي"]))
    for (x, y), (a, b) in (((2, -1), (3, 4)), ((-4, 3), (5, -6))):
        out.append(q("translation_image", "apply", 2, rf"صورة النقطة $M({x};{y})$ بالانسحاب الذي شعاعه $\vec{{u}}$ ذو الإحداثيين ${a}$ و ${b}$:",
                     rf"$M'({x + a};{y + b})$", [rf"$M'({x - a};{y - b})$", rf"$M'({a - x};{b - y})$", rf"$M'({x * a};{y * b})$"],
                     r"$\overrightarrow{MM'}=\vec{u}$.", rf"$x'={x}+{a}={x + a}$ و $y'={y}+{par(b)}={y + b}$.",
                     [rf"$x'-{par(x)}={a}$", rf"$y'-{par(y)}={b}$", rf"$M'({x + a};{y + b})$"]))
    out.append(q("translation_props", "apply", 2, r"صورة دائرة مركزها $O$ ونصف قطرها $3\,cm$ بانسحاب هي:",
                 r"دائرة نصف قطرها $3\,cm$ ومركزها صورة $O$", [r"دائرة مركزها $O$ ونصف قطرها $6\,cm$", r"الدائرة نفسها دائماً", r"قطعة مستقيم"],
                 "الانسحاب يحفظ الأطوال.", "مركز الصورة صورة المركز، ونصف القطر لا يتغير.", ["صورة المركز", "نصف القطر نفسه"]))
    out.append(spot("translation_image", 2, r"بالانسحاب الذي شعاعه $\overrightarrow{AB}$:", r"صورة $B$ هي $A$",
                    [r"صورة $A$ هي $B$", r"صورة كل نقطة $M$ هي $M'$ حيث $\overrightarrow{MM'}=\overrightarrow{AB}$", "صورة مستقيم مستقيم يوازيه"],
                    "المنحى من البداية إلى النهاية.", r"صورة $A$ هي $B$؛ أما $A$ فصورة $B$ بالانسحاب الذي شعاعه $\overrightarrow{BA}$.",
                    [r"$\overrightarrow{AB}$: من $A$ إلى $B$"]))
    out.append(spot("translation_props", 1, "في خواص الانسحاب:", "صورة مثلث بانسحاب مثلث أكبر منه",
                    ["صورة مثلث بانسحاب مثلث يقايسه", "صورة قطعة قطعة لها الطول نفسه", "صورة زاوية زاوية لها القيس نفسه"],
                    "الانسحاب لا يغيّر الأطوال.", "الصورة تقايس الأصل: لا تكبير ولا تصغير.", ["تقايس"]))
    return out


# ---- term 3 ---------------------------------------------------------------------------------

def rotation():
    out = []
    out.append(q("rotation_def", "recall", 1, r"صورة النقطة $M$ بالدوران الذي مركزه $O$ وزاويته $\alpha$ هي $M'$ حيث:",
                 r"$OM'=OM$ و $\widehat{MOM'}=\alpha$", [r"$OM'=2OM$ و $\widehat{MOM'}=\alpha$", r"$\overrightarrow{MM'}=\overrightarrow{OM}$", r"$M'$ منتصف $[OM]$"],
                 "الدوران يحفظ البعد عن المركز.", r"$OM'=OM$ والزاوية الموجهة من $M$ إلى $M'$ قيسها $\alpha$.", [r"$OM'=OM$", r"$\widehat{MOM'}=\alpha$"]))
    out.append(q("rotation_props", "recall", 1, "الدوران يحفظ:", "الأطوال والزوايا والمساحات",
                 ["الأطوال فقط", "الاتجاهات دائماً", "المنحى ويغيّر الأطوال"], "الدوران تقايس.", "صورة شكل بدوران شكل يقايسه.", ["تقايس"]))
    for angle, side in ((90, 4), (60, 5)):
        out.append(q("rotation_def", "apply", 2, rf"$M'$ صورة $M$ بالدوران الذي مركزه $O$ وزاويته ${angle}^\circ$، مع $OM={side}\,cm$. المثلث $OMM'$:",
                     *(("متساوي الساقين وقائم في $O$", ["متقايس الأضلاع", "قائم في $M$", "مختلف الأضلاع"]) if angle == 90
                       else ("متقايس الأضلاع", ["قائم في $O$", "متساوي الساقين فقط وقاعدته أطول", "مختلف الأضلاع"])),
                     r"$OM'=OM$ والزاوية في $O$ معلومة.",
                     rf"$OM=OM'={side}$ و $\widehat{{MOM'}}={angle}^\circ$.", [rf"$OM'={side}\,cm$", rf"$\widehat{{MOM'}}={angle}^\circ$"]))
    out.append(q("rotation_props", "apply", 2, r"مثلث مساحته $12\,cm^2$ وقيس إحدى زواياه $40^\circ$. صورته بدوران:",
                 r"مساحتها $12\,cm^2$ وفيها زاوية قيسها $40^\circ$", [r"مساحتها $24\,cm^2$", r"فيها زاوية قيسها $130^\circ$ بدل $40^\circ$", r"مساحتها تتعلق بزاوية الدوران"],
                 "الدوران يحفظ الأطوال والزوايا.", "الصورة تقايس الأصل.", ["المساحة نفسها", "الزوايا نفسها"]))
    out.append(spot("rotation_def", 2, r"بالدوران الذي مركزه $O$ وزاويته $90^\circ$:", r"صورة $O$ نقطة أخرى",
                    ["صورة $O$ هي $O$", r"$OM'=OM$ لكل نقطة $M$", r"$\widehat{MOM'}=90^\circ$ لكل نقطة $M$ غير $O$"],
                    "المركز لا يتحرك.", "مركز الدوران صورته نفسه.", ["النقطة الصامدة هي المركز"]))
    out.append(spot("rotation_props", 1, "في خواص الدوران:", "صورة مستقيم بدوران مستقيم يوازيه دائماً",
                    ["صورة قطعة قطعة تقايسها", "صورة دائرة دائرة لها نصف القطر نفسه", "الدوران يحفظ قيس الزوايا"],
                    r"فكّر في دوران زاويته $90^\circ$.", r"بدوران زاويته $90^\circ$ صورة مستقيم مستقيم يعامده.", [r"زاوية $90^\circ$"]))
    return out


def angles():
    out = []
    for central in (80, 130):
        out.append(q("inscribed_angle", "recall", 1, rf"زاوية مركزية قيسها ${central}^\circ$. قيس الزاوية المحيطية التي تحصر معها القوس نفسه:",
                     rf"${dec(F(central, 2))}^\circ$", [rf"${2 * central}^\circ$", rf"${central}^\circ$", rf"${180 - central}^\circ$"],
                     "المحيطية نصف المركزية.", rf"$\frac{{{central}}}{{2}}={dec(F(central, 2))}^\circ$.", [rf"${central}\div 2={dec(F(central, 2))}$"]))
    out.append(q("same_arc", "recall", 1, "زاويتان محيطيتان تحصران القوس نفسه:", "متقايستان",
                 ["متكاملتان", "متتامتان", "إحداهما ضعف الأخرى"], "كل منهما نصف الزاوية المركزية نفسها.",
                 "الزوايا المحيطية التي تحصر القوس نفسه متقايسة.", ["نصف المركزية", "متقايستان"]))
    for inscribed in (35, 62):
        out.append(q("inscribed_angle", "apply", 2, rf"النقط $A,B,M$ على دائرة مركزها $O$، و $\widehat{{AMB}}={inscribed}^\circ$ تحصر القوس $AB$. قيس $\widehat{{AOB}}$:",
                     rf"${2 * inscribed}^\circ$", [rf"${dec(F(inscribed, 2))}^\circ$", rf"${inscribed}^\circ$", rf"${180 - 2 * inscribed}^\circ$"],
                     "المركزية ضعف المحيطية.", rf"$\widehat{{AOB}}=2\times {inscribed}^\circ={2 * inscribed}^\circ$.", [rf"$2\times {inscribed}={2 * inscribed}$"]))
    out.append(q("same_arc", "apply", 2, r"$[AB]$ قطر لدائرة و $M$ نقطة منها غير $A$ و $B$. قيس $\widehat{AMB}$:", r"$90^\circ$",
                 [r"$180^\circ$", r"$45^\circ$", r"$60^\circ$"], r"الزاوية المركزية $\widehat{AOB}$ مستقيمة.",
                 r"$\widehat{AOB}=180^\circ$ إذن $\widehat{AMB}=90^\circ$.", [r"$\frac{180}{2}=90$"]))
    out.append(spot("inscribed_angle", 2, r"في دائرة مركزها $O$ تحصر $\widehat{AMB}$ و $\widehat{AOB}$ القوس نفسه:", r"$\widehat{AMB}=2\widehat{AOB}$",
                    [r"$\widehat{AOB}=2\widehat{AMB}$", r"إذا كان $\widehat{AOB}=100^\circ$ فإن $\widehat{AMB}=50^\circ$", "المحيطية أصغر من المركزية"],
                    "المركزية هي الكبرى.", r"$\widehat{AOB}=2\widehat{AMB}$ وليس العكس.", [r"$\widehat{AMB}=\frac{1}{2}\widehat{AOB}$"]))
    out.append(spot("same_arc", 1, "في الزوايا المحيطية:", "زاويتان محيطيتان تحصران القوس نفسه مجموعهما دائماً $180^\\circ$",
                    ["زاويتان محيطيتان تحصران القوس نفسه متقايستان", "الزاوية المحيطية التي تحصر نصف دائرة قائمة", "المحيطية نصف المركزية التي تحصر القوس نفسه"],
                    "كل منهما نصف المركزية نفسها.", "الزاويتان متقايستان، لا متكاملتان.", ["متقايستان"]))
    return out


def polygons():
    out = []
    for n in (5, 8):
        out.append(q("central_angle", "recall", 1, rf"قيس الزاوية المركزية لمضلع منتظم عدد أضلاعه ${n}$:", rf"${dec(F(360, n))}^\circ$",
                     [rf"${dec(F(180, n))}^\circ$", rf"${dec(F(180 * (n - 2), n))}^\circ$", rf"${360 - n}^\circ$"],
                     r"الزوايا المركزية متقايسة ومجموعها $360^\circ$.", rf"$\frac{{360}}{{{n}}}={dec(F(360, n))}^\circ$.", [rf"$360\div {n}={dec(F(360, n))}$"]))
    out.append(q("polygon_construction", "recall", 1, "مضلع منتظم مرسوم في دائرة. رؤوسه:",
                 "على الدائرة وأضلاعه متقايسة", ["داخل الدائرة", "أضلاعه مختلفة الطول", "مركزه أحد رؤوسه"],
                 "المضلع المنتظم محاط بدائرة مركزها مركزه.", "كل الرؤوس على الدائرة، والأضلاع والزوايا متقايسة.", ["رؤوس على الدائرة", "أضلاع متقايسة"]))
    for n in (6, 10):
        out.append(q("central_angle", "apply", 2, rf"قيس كل زاوية داخلية لمضلع منتظم عدد أضلاعه ${n}$:", rf"${dec(F(180 * (n - 2), n))}^\circ$",
                     [rf"${dec(F(360, n))}^\circ$", rf"${180 * (n - 2)}^\circ$", rf"${dec(F(180, n))}^\circ$"],
                     r"الزاوية الداخلية $=180^\circ-$ الزاوية المركزية.", rf"$180-\frac{{360}}{{{n}}}={dec(F(180 * (n - 2), n))}^\circ$.",
                     [rf"المركزية ${dec(F(360, n))}^\circ$", rf"$180-{dec(F(360, n))}={dec(F(180 * (n - 2), n))}$"]))
    out.append(q("polygon_construction", "apply", 2, r"مسدس منتظم مرسوم في دائرة نصف قطرها $4\,cm$. طول ضلعه:", cm(4),
                 [cm(8), cm(2), r"$4\sqrt{2}\,cm$"], r"المثلثات الستة حول المركز متقايسة الأضلاع: الزاوية $60^\circ$.",
                 r"ضلع المسدس المنتظم يساوي نصف قطر الدائرة المحيطة: $4\,cm$.", [r"$\frac{360}{6}=60^\circ$", "مثلث متقايس الأضلاع"]))
    out.append(spot("central_angle", 2, "في المضلعات المنتظمة:", r"الزاوية المركزية لمربع قيسها $45^\circ$",
                    [r"الزاوية المركزية لمثلث متقايس الأضلاع قيسها $120^\circ$", r"الزاوية المركزية لمسدس منتظم قيسها $60^\circ$",
                     r"الزاوية الداخلية لمربع قيسها $90^\circ$"],
                    r"اقسم $360^\circ$ على عدد الأضلاع.", r"$\frac{360}{4}=90^\circ$ للمربع.", [r"$360\div 4=90$"]))
    out.append(spot("polygon_construction", 1, r"لرسم خماسي منتظم في دائرة:", r"نأخذ زوايا مركزية قيسها $72^\circ$ ثم $60^\circ$ بالتناوب",
                    [r"نقسم الدائرة بزوايا مركزية قيسها $72^\circ$", "نصل النقط المتتالية على الدائرة", "نحصل على خمسة أضلاع متقايسة"],
                    "الزوايا المركزية كلها متقايسة.", r"كل الزوايا المركزية $72^\circ$.", [r"$360\div 5=72$"]))
    return out


def table(values, weights):
    return ("، ".join(rf"${v}$ (التكرار ${w}$)" for v, w in zip(values, weights)))


def statistics():
    out = []
    for values, weights in (((8, 10, 12, 15), (3, 5, 4, 8)), ((5, 9, 11, 14), (2, 6, 7, 5))):
        mu = mean(values, weights)
        out.append(q("weighted_mean", "recall", 1, rf"علامات قسم: {table(values, weights)}. الوسط الحسابي المتوازن:", f"${dec(mu)}$",
                     [f"${dec(F(sum(values), len(values)))}$", f"${dec(F(sum(v * w for v, w in zip(values, weights)), len(values)))}$",
                      f"${dec(F(sum(weights), len(weights)))}$"],
                     "اضرب كل قيمة في تكرارها واقسم على مجموع التكرارات.",
                     rf"$\frac{{{sum(v * w for v, w in zip(values, weights))}}}{{{sum(weights)}}}={dec(mu)}$.",
                     [rf"$\sum n_ix_i={sum(v * w for v, w in zip(values, weights))}$", rf"$N={sum(weights)}$", rf"$\bar{{x}}={dec(mu)}$"]))
    out.append(q("grouped_classes", "recall", 1, r"في جدول إحصائي بفئات، نحسب الوسط الحسابي باستعمال:", "مراكز الفئات",
                 ["الحد الأدنى لكل فئة", "عدد الفئات", "أكبر تكرار"], r"مركز الفئة $[a;b[$ هو $\frac{a+b}{2}$.",
                 "نعوّض كل فئة بمركزها ثم نحسب الوسط المتوازن.", [r"مركز $[10;20[$ هو $15$"]))
    classes, weights = ((0, 10), (10, 20), (20, 30)), (4, 10, 6)
    centers = [F(a + b, 2) for a, b in classes]
    mu = mean(centers, weights)
    out.append(q("grouped_classes", "apply", 2, r"أعمار مشتركي نادٍ: الفئة $[0;10[$ تكرارها $4$، و $[10;20[$ تكرارها $10$، و $[20;30[$ تكرارها $6$. الوسط الحسابي:",
                 f"${dec(mu)}$", [f"${dec(mean([a for a, _ in classes], weights))}$", f"${dec(F(sum(weights), 3))}$", f"${dec(mean([b for _, b in classes], weights))}$"],
                 "استعمل مراكز الفئات $5$ و $15$ و $25$.", rf"$\frac{{5\times 4+15\times 10+25\times 6}}{{20}}={dec(mu)}$.",
                 [r"المراكز $5$ و $15$ و $25$", r"$20+150+150=320$", rf"$\frac{{320}}{{20}}={dec(mu)}$"]))
    marks, wanted = (12, 9, 14), 12
    need = wanted * 4 - sum(marks)
    out.append(q("weighted_mean", "apply", 2, rf"علامات تلميذ في ثلاثة فروض: ${marks[0]}$ و ${marks[1]}$ و ${marks[2]}$. العلامة اللازمة في الفرض الرابع ليكون المعدل ${wanted}$:",
                 f"${need}$", [f"${wanted}$", f"${dec(F(sum(marks) + wanted, 4))}$", f"${wanted * 3 - sum(marks) + wanted}$" if wanted * 3 - sum(marks) + wanted != need else "$15$"],
                 rf"مجموع العلامات الأربع يجب أن يساوي $4\times {wanted}$.", rf"$4\times {wanted}-{sum(marks)}={need}$.",
                 [rf"$4\times {wanted}={wanted * 4}$", rf"${wanted * 4}-{sum(marks)}={need}$"]))
    out.append(spot("weighted_mean", 1, r"القيم $10$ (التكرار $1$) و $20$ (التكرار $3$):", r"الوسط الحسابي $15$",
                    [r"الوسط الحسابي $17{,}5$", r"مجموع التكرارات $4$", r"$10\times 1+20\times 3=70$"],
                    "التكرارات تعطي كل قيمة وزنها.", r"$\frac{70}{4}=17{,}5$؛ أما $15$ فمتوسط القيمتين دون تكرار.", [r"$\frac{70}{4}=17{,}5$"]))
    out.append(spot("grouped_classes", 2, r"في الفئة $[40;60[$:", r"مركز الفئة $60$",
                    [r"مركز الفئة $50$", r"طول الفئة $20$", r"العدد $40$ ينتمي إلى الفئة"],
                    "المركز منتصف الحدين.", r"$\frac{40+60}{2}=50$.", [r"$\frac{40+60}{2}=50$"]))
    return out


def median_of(values):
    s = sorted(values)
    n = len(s)
    return F(s[n // 2]) if n % 2 else F(s[n // 2 - 1] + s[n // 2], 2)


def series(values):
    return "، ".join(f"${v}$" for v in values)


def median():
    out = []
    for values in ((7, 3, 12, 9, 5), (14, 8, 11, 6, 17, 10)):
        med = median_of(values)
        out.append(q("median_value", "recall", 1, rf"وسيط السلسلة: {series(values)} هو:", f"${dec(med)}$",
                     [f"${values[len(values) // 2]}$", f"${dec(F(sum(values), len(values)))}$", f"${dec(F(max(values) + min(values), 2))}$", f"${sorted(values)[len(values) // 2 - 1]}$"],
                     "رتّب القيم أولاً.", rf"بعد الترتيب: {series(sorted(values))}، الوسيط ${dec(med)}$.",
                     [f"الترتيب: {series(sorted(values))}", rf"الوسيط ${dec(med)}$"]))
    out.append(q("range_value", "recall", 1, "مدى سلسلة إحصائية هو:", "الفرق بين أكبر قيمة وأصغر قيمة",
                 ["القيمة الأكثر تكراراً", "مجموع القيم على عددها", "القيمة التي في الوسط"],
                 "المدى يقيس تشتت القيم.", "المدى $=$ أكبر قيمة $-$ أصغر قيمة.", ["أكبر قيمة", "أصغر قيمة"]))
    for values in ((15, 4, 22, 9, 13, 8, 30), (2, 19, 7, 11, 16, 5)):
        out.append(q("range_value", "apply", 2, rf"مدى السلسلة: {series(values)} هو:", f"${max(values) - min(values)}$",
                     [f"${max(values)}$", f"${values[-1] - values[0]}$", f"${dec(F(max(values) + min(values), 2))}$"],
                     "ابحث عن أكبر قيمة وأصغر قيمة.", rf"${max(values)}-{min(values)}={max(values) - min(values)}$.",
                     [rf"أكبر قيمة ${max(values)}$", rf"أصغر قيمة ${min(values)}$"]))
    values = (3, 5, 5, 6, 8, 9, 12, 14)
    med = median_of(values)
    out.append(q("median_value", "apply", 2, rf"أجرة الساعة بمئات الدنانير لـ ${len(values)}$ عمال، مرتبة: {series(values)}. الوسيط:", f"${dec(med)}$",
                 [f"${values[len(values) // 2]}$", f"${dec(F(sum(values), len(values)))}$", f"${values[len(values) // 2 - 1]}$"],
                 "عدد القيم زوجي: الوسيط نصف مجموع القيمتين الوسطيين.", rf"$\frac{{{values[3]}+{values[4]}}}{{2}}={dec(med)}$.",
                 [rf"القيمتان الوسطيان ${values[3]}$ و ${values[4]}$", rf"الوسيط ${dec(med)}$"]))
    out.append(spot("median_value", 2, r"للسلسلة $9$، $2$، $7$:", r"الوسيط $2$ لأنه القيمة الوسطى في الكتابة",
                    [r"الوسيط $7$", r"المدى $7$", r"الوسط الحسابي $6$"],
                    "لا وسيط دون ترتيب.", r"بعد الترتيب $2$، $7$، $9$ الوسيط $7$.", [r"$2<7<9$"]))
    out.append(spot("range_value", 1, r"للسلسلة $4$، $11$، $6$، $20$:", r"المدى $16$ لأنه $20-4$ وهو أيضاً $11-6$",
                    [r"المدى $16$", r"أكبر قيمة $20$", r"أصغر قيمة $4$"], "المدى يستعمل القيمتين القصويين فقط.",
                    r"$20-4=16$؛ أما $11-6=5$ فلا علاقة له بالمدى.", [r"$20-4=16$"]))
    return out


def pi_text(v, unit):
    v = F(v)
    coef = "" if v == 1 else (tex(v) if v.denominator == 1 else tex(v))
    return rf"${coef}\pi\,{unit}$"


def sphere():
    out = []
    for r in (3, 5):
        out.append(q("sphere_area", "recall", 1, rf"مساحة سطح كرة نصف قطرها ${r}\,cm$:", pi_text(4 * r * r, "cm^2"),
                     [pi_text(2 * r * r, "cm^2"), pi_text(4 * r, "cm^2"), pi_text(F(4, 3) * r ** 3, "cm^2"), pi_text(r * r, "cm^2")],
                     r"$S=4\pi r^2$.", rf"$S=4\pi\times {r}^2={4 * r * r}\pi\,cm^2$.", [rf"${r}^2={r * r}$", rf"$4\times {r * r}={4 * r * r}$"]))
    out.append(q("ball_volume", "recall", 1, r"حجم جلة نصف قطرها $r$:", r"$V=\frac{4}{3}\pi r^3$",
                 [r"$V=4\pi r^2$", r"$V=\frac{4}{3}\pi r^2$", r"$V=\pi r^3$"], "الحجم بوحدة مكعبة: القوة $3$.",
                 r"$V=\frac{4}{3}\pi r^3$ و $S=4\pi r^2$.", [r"$V=\frac{4}{3}\pi r^3$"]))
    for r in (6, 9):
        v = F(4, 3) * r ** 3
        out.append(q("ball_volume", "apply", 2, rf"حجم جلة نصف قطرها ${r}\,cm$:", pi_text(v, "cm^3"),
                     [pi_text(4 * r * r, "cm^3"), pi_text(F(4, 3) * r * r, "cm^3"), pi_text(F(4, 3) * (2 * r) ** 3, "cm^3")],
                     r"$V=\frac{4}{3}\pi r^3$.", rf"$\frac{{4}}{{3}}\times {r ** 3}={tex(v)}$ إذن $V={tex(v)}\pi\,cm^3$.",
                     [rf"${r}^3={r ** 3}$", rf"$\frac{{4}}{{3}}\times {r ** 3}={tex(v)}$"]))
    d = 10
    out.append(q("sphere_area", "apply", 2, rf"كرة قطرها ${d}\,cm$. مساحة سطحها:", pi_text(4 * (d // 2) ** 2, "cm^2"),
                 [pi_text(4 * d * d, "cm^2"), pi_text(2 * d * d // 4, "cm^2"), pi_text(d * d, "cm^2") if d * d != 4 * (d // 2) ** 2 else pi_text(2 * d, "cm^2")],
                 "نصف القطر نصف طول القطر: $r=5$.", rf"$S=4\pi\times 5^2={4 * 25}\pi\,cm^2$.", [r"$r=\frac{10}{2}=5$", r"$4\times 25=100$"]))
    out.append(spot("ball_volume", 2, r"لجلة نصف قطرها $3\,cm$:", r"حجمها $36\pi\,cm^2$",
                    [r"حجمها $36\pi\,cm^3$", r"مساحة سطحها $36\pi\,cm^2$", r"قطرها $6\,cm$"], "انتبه إلى الوحدة.",
                    r"الحجم بالسنتيمتر المكعب: $36\pi\,cm^3$.", [r"$\frac{4}{3}\times 27=36$"]))
    out.append(spot("sphere_area", 1, r"لكرة نصف قطرها $2\,cm$:", r"مساحة سطحها $8\pi\,cm^2$",
                    [r"مساحة سطحها $16\pi\,cm^2$", r"حجم الجلة $\frac{32}{3}\pi\,cm^3$", r"قطرها $4\,cm$"], r"$r^2$ وليس $2r$.",
                    r"$4\pi\times 2^2=16\pi\,cm^2$.", [r"$2^2=4$", r"$4\times 4=16$"]))
    return out


def solids():
    out = []
    out.append(q("plane_sections", "recall", 1, "مقطع كرة بمستو يقطعها هو:", "دائرة",
                 ["مربع", "مثلث", "قطعة مستقيم"], "كل نقطة من المقطع على بعد ثابت من مسقط المركز.",
                 "مقطع كرة بمستو دائرة، وأكبرها حين يشمل المستوي المركز.", ["دائرة"]))
    out.append(q("plane_sections", "recall", 1, "مقطع متوازي مستطيلات بمستو يوازي أحد أوجهه هو:", "مستطيل يقايس ذلك الوجه",
                 ["مثلث", "دائرة", "مستطيل أكبر من الوجه"], "المستوي يوازي الوجه.", "المقطع الموازي لوجه يقايس ذلك الوجه.", ["مستطيل"]))
    out.append(q("space_scaling", "recall", 1, r"في تكبير بالنسبة $k$ في الفضاء، تُضرب الحجوم في:", r"$k^3$",
                 [r"$k^2$", r"$k$", r"$3k$"], "الحجم جداء ثلاثة أطوال.", r"الحجوم $\times k^3$ والمساحات $\times k^2$.", [r"$k\times k\times k=k^3$"]))
    for k, vol in ((2, 15), (F(1, 2), 64)):
        out.append(q("space_scaling", "apply", 2, rf"هرم حجمه ${vol}\,cm^3$. نحوّله بالنسبة $k={dec(k)}$. حجم الهرم الجديد:",
                     rf"${dec(k ** 3 * vol)}\,cm^3$", [rf"${dec(k * vol)}\,cm^3$", rf"${dec(k * k * vol)}\,cm^3$", rf"${dec(vol + k)}\,cm^3$"],
                     "الحجم يضرب في مكعب النسبة.", rf"${vol}\times {dec(k)}^3={dec(k ** 3 * vol)}\,cm^3$.",
                     [rf"$k^3={dec(k ** 3)}$", rf"${vol}\times {dec(k ** 3)}={dec(k ** 3 * vol)}$"]))
    h, hs, base = 12, 4, 36
    small = F(hs, h) ** 2 * base
    out.append(q("plane_sections", "apply", 2, rf"هرم ارتفاعه ${h}\,cm$ ومساحة قاعدته ${base}\,cm^2$، نقطعه بمستو يوازي القاعدة على بعد ${hs}\,cm$ من الرأس. مساحة المقطع:",
                 rf"${dec(small)}\,cm^2$", [rf"${dec(F(hs, h) * base)}\,cm^2$", rf"${dec(F(h - hs, h) ** 2 * base)}\,cm^2$", rf"${base}\,cm^2$"],
                 rf"الهرم الصغير تصغير للكبير بالنسبة $k=\frac{{{hs}}}{{{h}}}$.", rf"$k={tex(F(hs, h))}$ والمساحة ${base}\times {tex(F(hs, h) ** 2)}={dec(small)}\,cm^2$.",
                 [rf"$k=\frac{{{hs}}}{{{h}}}={tex(F(hs, h))}$", rf"$k^2={tex(F(hs, h) ** 2)}$", rf"${base}\times {tex(F(hs, h) ** 2)}={dec(small)}$"]))
    out.append(spot("space_scaling", 2, r"نكبّر مكعباً حرفه $1\,cm$ بالنسبة $2$:", r"حجمه الجديد $2\,cm^3$",
                    [r"حجمه الجديد $8\,cm^3$", r"حرفه الجديد $2\,cm$", r"مساحة وجهه الجديدة $4\,cm^2$"], "الحجم يضرب في $2^3$.",
                    r"$1\times 2^3=8\,cm^3$.", [r"$2^3=8$"]))
    out.append(spot("plane_sections", 1, "في مقاطع المجسمات:", "مقطع أسطوانة بمستو يوازي قاعدتها مستطيل",
                    ["مقطع أسطوانة بمستو يوازي قاعدتها دائرة", "مقطع كرة بمستو دائرة", "مقطع مكعب بمستو يوازي وجهاً مربع"],
                    "المستوي الموازي للقاعدة يعطي شكلاً يقايسها.", "مقطع الأسطوانة الموازي للقاعدة دائرة تقايس القاعدة.", ["دائرة"]))
    return out


def extra_pgcd():
    a, b = 126, 84
    g = gcd(a, b)
    return q("coprime", "apply", 2, rf"بعد اختزال الكسر $\frac{{{a}}}{{{b}}}$ بقسمة حديه على $PGCD({a};{b})$، البسط والمقام:",
             "أوليان فيما بينهما", ["زوجيان", rf"يقبلان القسمة على ${g}$", "متساويان"],
             "القسمة على القاسم المشترك الأكبر لا تترك قاسماً مشتركاً غير $1$.",
             rf"$\frac{{{a}}}{{{b}}}=\frac{{{a // g}}}{{{b // g}}}$ و $PGCD({a // g};{b // g})=1$.", euclid_steps(a, b))


def extra_translation():
    return q("translation_props", "recall", 2, r"$A'$ و $B'$ صورتا $A$ و $B$ بانسحاب. الرباعي $ABB'A'$:",
             r"متوازي أضلاع لأن $\overrightarrow{AA'}=\overrightarrow{BB'}$", ["مربع دائماً", "شبه منحرف غير متوازي أضلاع", "معين دائماً"],
             "الشعاع نفسه ينقل $A$ و $B$.", r"$\overrightarrow{AA'}=\overrightarrow{BB'}$ إذن $ABB'A'$ متوازي أضلاع (إن لم تكن النقط في استقامية).",
             [r"$\overrightarrow{AA'}=\overrightarrow{BB'}$"])


def extra_rotation():
    return q("rotation_def", "recall", 2, r"صورة المربع $ABCD$ الذي مركزه $O$ بالدوران الذي مركزه $O$ وزاويته $90^\circ$ في اتجاه $A$ نحو $B$:",
             "المربع نفسه، وصورة $A$ هي $B$", ["مربع آخر خارج الأول", "صورة $A$ هي $C$", "مستطيل غير مربع"],
             r"الزاوية $\widehat{AOB}$ في المربع قائمة و $OA=OB$.", r"$OA=OB$ و $\widehat{AOB}=90^\circ$ إذن صورة $A$ هي $B$.",
             [r"$OA=OB$", r"$\widehat{AOB}=90^\circ$"])


def extra_statistics():
    values, weights = (2, 4, 6), (5, 3, 2)
    mu = mean(values, weights)
    return q("grouped_classes", "apply", 1, rf"عدد الإخوة لتلاميذ قسم: {table(values, weights)}. الوسط الحسابي:", f"${dec(mu)}$",
             [f"${dec(F(sum(values), 3))}$", f"${dec(F(sum(v * w for v, w in zip(values, weights)), 3))}$", f"${dec(F(sum(weights), 3))}$"],
             "الوسط المتوازن: مجموع الجداءات على مجموع التكرارات.",
             rf"$\frac{{10+12+12}}{{10}}={dec(mu)}$.", [r"$2\times 5+4\times 3+6\times 2=34$", rf"$\frac{{34}}{{10}}={dec(mu)}$"])


BUILDERS = {
    "pgcd": lambda: pgcd() + [extra_pgcd()], "irreducible": irreducible, "sqrt_def": sqrt_def, "sqrt_calc": sqrt_calc,
    "sqrt_denominator": sqrt_denominator, "expand": expand, "factor": factor, "thales": thales,
    "thales_converse": thales_converse, "scaling": scaling, "pythagoras": pythagoras, "trigonometry": trigonometry,
    "equations": equations, "product_zero": product_zero, "inequalities": inequalities, "systems": systems,
    "systems_problems": systems_problems, "linear": linear, "affine": affine, "coordinates": coordinates,
    "vectors": vectors, "vector_sum": vector_sum, "translation": lambda: translation() + [extra_translation()],
    "rotation": lambda: rotation() + [extra_rotation()], "angles": angles, "polygons": polygons,
    "statistics": lambda: statistics() + [extra_statistics()], "median": median, "sphere": sphere, "solids": solids,
}


def cards(modules):
    """The deck, phase by phase in teaching order; `modules` are the 4AM modules of year_4am."""
    by_module = {m.module: m for m in modules}
    out = []
    for pid, _, module, _, _, _ in PHASES:
        built = BUILDERS[pid]()
        for c, raw in zip(by_module[module].cards_json(built, f"4AM_SCHOOL_{pid.upper()}"), built):
            skill, role, diagram = raw["school"]
            c["streams"] = ["common_core", "bem"]
            c["school_phase_id"] = pid
            c["school_skill"] = skill
            c["school_objective"] = role
            if diagram:
                c["school_diagram"] = diagram
            out.append(c)
    return out


def write_all(modules, curriculum, flashcards, write):
    write(curriculum / "4am_school.json", calendar())
    deck = cards(modules)
    write(flashcards / "4AM_SCHOOL_VARIANTS.json", deck)
    print(f"4am_school: {len(PHASES)} phases; 4AM_SCHOOL_VARIANTS: {len(deck)} cards")
