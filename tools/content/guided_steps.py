"""The seven guided written-step modules, written to data/curriculum/guided_steps/<id>.json.

Each task is built from a few numbers by a small writer per kind of task, so the mathematics of
every step follows from the same values as its statement. Task ids are permanent (a pupil's saved
progress names them): guided_task_ids.json lists every id ever published and may only grow.
"""
from fractions import Fraction as F

S_4AM = ["common_core"]
S_3AS = ["mathematics", "technical_math", "experimental_sciences"]


def q(value):
    """A rational as the text StepMath reads: 3, -2, 5/4."""
    value = F(value)
    return str(value.numerator) if value.denominator == 1 else f"{value.numerator}/{value.denominator}"


def tq(value):
    """The same rational in TeX."""
    value = F(value)
    if value.denominator == 1:
        return str(value.numerator)
    sign = "-" if value < 0 else ""
    return rf"{sign}\dfrac{{{abs(value.numerator)}}}{{{value.denominator}}}"


def lin(a, b, var="x"):
    """a·x + b as plain text (also valid TeX)."""
    a, b = F(a), F(b)
    if a == 0:
        return q(b)
    head = var if a == 1 else ("-" + var if a == -1 else f"{q(a)}{var}")
    if b == 0:
        return head
    return f"{head}+{q(b)}" if b > 0 else f"{head}-{q(-b)}"


def mistake(answer, reason):
    return {"answer": answer, "reason": reason}


def choice_step(prompt, choices, right, place, support):
    """`choices` are (id, label) pairs with the right one first; it moves to `place`."""
    ordered = [c for c in choices if c[0] != right]
    ordered.insert(place % len(choices), next(c for c in choices if c[0] == right))
    return {"kind": "choice", "prompt": prompt, "answer": right,
            "choices": [{"id": i, "label": label} for i, label in ordered], "support": support}


# ---------------------------------------------------------------- 4AM: first-degree equations

SUPPORT_EXPAND = {"prompt": "انشر العبارة:", "math": "2(x+3)", "answer": "2x+6"}
SUPPORT_MOVE = {"prompt": "حل المعادلة ثم اكتب قيمة x:", "math": "x+5=9", "answer": "4"}
SUPPORT_DIVIDE = {"prompt": "حل المعادلة ثم اكتب قيمة x:", "math": "3x=12", "answer": "4"}
# Second support questions, for the task whose own step is the first one.
COLLECT_CHECKS = [{"prompt": "اختزل العبارة:", "math": "5x-2x", "answer": "3x"},
                  {"prompt": "اختزل العبارة:", "math": "7x-4x", "answer": "3x"}]
DIVIDE_CHECKS = [SUPPORT_DIVIDE, {"prompt": "حل المعادلة ثم اكتب قيمة x:", "math": "2x=10", "answer": "5"}]


def other_check(step_math, checks):
    """The first support question that is not the step it supports."""
    return next(c for c in checks if c["math"] != step_math)


def eq_bracket(tid, a, b, c):
    """a(x+b)=c."""
    rhs = F(c - a * b)
    x = rhs / a
    math = f"{a}({lin(1, b)})={c}"
    return {
        "id": tid,
        "statement": "حل المعادلة التالية خطوة بخطوة.",
        "math": math,
        "steps": [
            {"kind": "expression", "prompt": "انشر الطرف الأول.", "math": f"{a}({lin(1, b)})",
             "answer": lin(a, a * b),
             "mistakes": [mistake(lin(a, b), "ضربت العدد في الحد الأول فقط؛ وزّعه على الحدين كليهما.")],
             "support": "خاصية التوزيع: $k(a+b)=ka+kb$.", "support_check": SUPPORT_EXPAND},
            {"kind": "number", "prompt": "انقل الحد الثابت إلى الطرف الثاني: بكم يساوي الحد الذي فيه x؟",
             "math": f"{lin(a, a * b)}={c}", "answer": q(rhs),
             "mistakes": [mistake(q(c + a * b), "عند نقل حد من طرف إلى آخر نغيّر إشارته.")],
             "support": "نطرح العدد نفسه من الطرفين فتبقى المساواة صحيحة.", "support_check": SUPPORT_MOVE},
            {"kind": "number", "prompt": "ما قيمة x التي تحقق المعادلة؟", "math": f"{a}x={q(rhs)}",
             "answer": q(x),
             "mistakes": [mistake(q(rhs - a), f"طرحت ${a}$ بدل القسمة عليه؛ نقسم الطرفين على معامل x."),
                          mistake(q(rhs * a), f"ضربت في ${a}$ بدل القسمة عليه.")],
             "support": "نقسم الطرفين على معامل x غير المعدوم.", "support_check": SUPPORT_DIVIDE},
        ],
        "transfer": {"prompt": "حل المعادلة مباشرة واكتب قيمة x.", "math": math},
        "solution_math": [f"{lin(a, a * b)}={c}", f"{a}x={q(rhs)}", f"x={tq(x)}"],
        "solution_note": "ننشر، ثم ننقل الحد الثابت مع تغيير إشارته، ثم نقسم على معامل x.",
    }


def eq_sides(tid, a, b, c, d):
    """ax+b=cx+d with a ≠ c."""
    k, r = a - c, F(d - b)
    x = r / k
    math = f"{lin(a, b)}={lin(c, d)}"
    mistakes_x = [mistake(q(F(k) / r), "قلبت الكسر: نقسم الطرف الثاني على معامل x وليس العكس.")] if r not in (0, k, -k) else []
    return {
        "id": tid,
        "statement": "حل المعادلة التالية خطوة بخطوة.",
        "math": math,
        "steps": [
            {"kind": "expression", "prompt": "اجمع حدود x في الطرف الأول: ما الطرف الأول بعد الاختزال؟",
             "math": f"{a}x-{'(' + str(c) + ')' if c < 0 else c}x", "answer": lin(k, 0),
             "mistakes": [mistake(lin(a + c, 0), "عند نقل الحد ذي x إلى الطرف الأول نغيّر إشارته فنطرحه.")],
             "support": "ننقل الحدود التي فيها x إلى طرف والأعداد إلى الطرف الآخر مع تغيير الإشارة.",
             "support_check": other_check(f"{a}x-{'(' + str(c) + ')' if c < 0 else c}x", COLLECT_CHECKS)},
            {"kind": "number", "prompt": "ما قيمة الطرف الثاني بعد نقل الأعداد إليه؟",
             "math": f"{d}-({b})" if b < 0 else f"{d}-{b}", "answer": q(r),
             "mistakes": [mistake(q(d + b), "نسيت تغيير إشارة العدد المنقول.")],
             "support": "نطرح العدد نفسه من الطرفين.", "support_check": SUPPORT_MOVE},
            {"kind": "number", "prompt": "ما قيمة x التي تحقق المعادلة؟", "math": f"{lin(k, 0)}={q(r)}",
             "answer": q(x), "mistakes": mistakes_x,
             "support": "نقسم الطرفين على معامل x غير المعدوم.", "support_check": other_check(f"{lin(k, 0)}={q(r)}", DIVIDE_CHECKS)},
        ],
        "transfer": {"prompt": "حل المعادلة مباشرة واكتب قيمة x.", "math": math},
        "solution_math": [f"{lin(k, 0)}={q(r)}", f"x={tq(x)}"],
        "solution_note": "نجمع حدود x في طرف والأعداد في الطرف الآخر، ثم نقسم على معامل x.",
    }


def equations_4am():
    tasks = [eq_bracket("eq1", 3, 2, 12), eq_bracket("eq2", 5, -1, 20), eq_bracket("eq3", 2, 4, 3),
             eq_bracket("eq4", 4, 3, 6), eq_bracket("eq5", 6, -2, -3), eq_bracket("eq6", -2, 5, 4),
             eq_sides("eq7", 5, 3, 2, 15), eq_sides("eq8", 7, -4, 3, 8), eq_sides("eq9", 4, 9, -2, 6),
             eq_sides("eq10", 3, -5, 8, 10), eq_sides("eq11", 6, 1, 2, -6), eq_sides("eq12", 9, -7, 5, 2),
             eq_bracket("eq13", 7, -3, 14), eq_sides("eq14", 2, 11, -3, 1)]
    return {"title": "المعادلات من الدرجة الأولى بمجهول واحد", "level": "4AM", "streams": S_4AM,
            "kind": "calculation", "tasks": tasks}


# ---------------------------------------------------------------- 4AM: Thales, guided proof

def thales(tid, am, ab, an, ac, place):
    r1, r2 = F(str(am)) / F(str(ab)), F(str(an)) / F(str(ac))
    parallel = r1 == r2

    def num(v):
        return str(v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)

    steps = [
        choice_step("أي خاصية نستعمل لنعرف هل (MN) يوازي (BC)؟", [
            ("converse", "عكس مبرهنة طالس: نقارن $\\dfrac{AM}{AB}$ و $\\dfrac{AN}{AC}$"),
            ("pythagoras", "مبرهنة فيثاغورس في المثلث AMN"),
            ("equal", "نقارن الطولين $AM$ و $AN$"),
        ], "converse", place,
            "لإثبات التوازي من أطوال على ضلعين نقارن نسبتين، والنقط A وM وB من جهة وA وN وC من جهة أخرى في الترتيب نفسه."),
        {"kind": "number", "prompt": "احسب النسبة AM/AB واكتبها كسرًا مختزلًا أو عددًا عشريًا.",
         "math": f"\\dfrac{{AM}}{{AB}}=\\dfrac{{{num(am)}}}{{{num(ab)}}}", "answer": q(r1),
         "mistakes": [mistake(q(1 / r1), "قلبت النسبة: الطول الجزئي AM في البسط والضلع AB في المقام.")],
         "support": "نقسم AM على AB ثم نختزل.",
         "support_check": {"prompt": "اكتب الكسر مختزلًا:", "math": "\\dfrac{6}{8}", "answer": "3/4"}},
        {"kind": "number", "prompt": "احسب النسبة AN/AC.",
         "math": f"\\dfrac{{AN}}{{AC}}=\\dfrac{{{num(an)}}}{{{num(ac)}}}", "answer": q(r2),
         "mistakes": [mistake(q(1 / r2), "قلبت النسبة: AN في البسط و AC في المقام.")],
         "support": "نقسم AN على AC ثم نختزل؛ يمكن ضرب البسط والمقام في 10 للتخلص من الفاصلة.",
         "support_check": {"prompt": "اكتب الكسر مختزلًا:", "math": "\\dfrac{1.5}{6}", "answer": "1/4"}},
        choice_step("ماذا نستنتج؟", [
            ("yes", "النسبتان متساويتان والنقط في الترتيب نفسه، إذن $(MN)\\parallel(BC)$"),
            ("no", "النسبتان مختلفتان، إذن (MN) لا يوازي (BC)"),
            ("unknown", "لا يمكن الاستنتاج دون قياس الزوايا"),
        ], "yes" if parallel else "no", place + 1,
            "إذا تساوت النسبتان والنقط في الترتيب نفسه فالمستقيمان متوازيان؛ وإذا اختلفتا فلو كانا متوازيين لتساوتا حسب مبرهنة طالس، إذن هما غير متوازيين."),
    ]
    return {
        "id": tid,
        "statement": "في المثلث ABC، النقطة M من [AB] والنقطة N من [AC]. بيّن هل المستقيمان (MN) و(BC) متوازيان.",
        "conditions_math": "M\\in[AB],\\quad N\\in[AC]",
        "givens_math": [f"AM={num(am)},\\quad AB={num(ab)}", f"AN={num(an)},\\quad AC={num(ac)}"],
        "diagram": {"am": am, "ab": ab, "an": an, "ac": ac},
        "steps": steps,
        "solution_math": [f"\\dfrac{{AM}}{{AB}}={tq(r1)}", f"\\dfrac{{AN}}{{AC}}={tq(r2)}",
                          "(MN)\\parallel(BC)" if parallel else "\\dfrac{AM}{AB}\\neq\\dfrac{AN}{AC}"],
        "solution_note": ("النسبتان متساويتان والنقط A وM وB وA وN وC في الترتيب نفسه، إذن حسب عكس مبرهنة طالس (MN) يوازي (BC)."
                          if parallel else
                          "النسبتان مختلفتان، ولو كان (MN) يوازي (BC) لتساوتا حسب مبرهنة طالس؛ إذن (MN) لا يوازي (BC)."),
    }


def thales_4am():
    tasks = [thales("th1", 2, 5, 3, 7.5, 0), thales("th2", 3, 4, 4.5, 6, 1), thales("th3", 4, 10, 3, 7, 2),
             thales("th4", 1.5, 6, 2, 8, 1), thales("th5", 6, 9, 4, 6, 2), thales("th6", 2.4, 4, 3, 6, 0),
             thales("th7", 3.5, 7, 2.5, 5, 2), thales("th8", 5, 8, 6, 9.6, 0), thales("th9", 2, 3, 5, 8, 1)]
    return {"title": "برهان موجّه: عكس مبرهنة طالس", "level": "4AM", "streams": S_4AM,
            "kind": "guided_proof", "tasks": tasks}


# ---------------------------------------------------------------- 3AS: chain rule

def poly_text(coeffs):
    """Coefficients by power → plain text, e.g. [1, 0, 2] → 2x^2+1."""
    out = ""
    for p in range(len(coeffs) - 1, -1, -1):
        c = F(coeffs[p])
        if c == 0:
            continue
        mag = abs(c)
        body = ("" if mag == 1 and p > 0 else q(mag)) + ("x" if p == 1 else (f"x^{p}" if p > 1 else ""))
        out += ("-" if c < 0 else ("+" if out else "")) + body
    return out or "0"


def chain(tid, inner, n):
    """f(x)=(u(x))^n with u a polynomial given by its coefficients."""
    du = [p * inner[p] for p in range(1, len(inner))]
    u, u1 = poly_text(inner), poly_text(du)
    power = f"({u})^{{{n - 1}}}" if n > 2 else f"({u})"
    deriv = f"{n}({u1})({u})^{n - 1}" if n > 2 else f"{n}({u1})({u})"
    wrong_forgot = f"{n}({u})^{n - 1}" if n > 2 else f"{n}({u})"
    wrong_power = f"{n}({u1})({u})^{n}"
    # A first power is written as the function alone.
    reduced = f"$u^{{{n - 1}}}$" if n > 2 else "$u$"
    u_power = f"u(x)^{{{n - 1}}}" if n > 2 else "u(x)"
    steps = [
        {"kind": "expression", "prompt": "ما مشتقة الدالة الداخلية u؟", "math": f"u(x)={u}", "answer": u1,
         "mistakes": [mistake(poly_text([du[0] + inner[0]] + du[1:]),
                              "مشتقة العدد الثابت معدومة؛ لا يبقى الثابت في المشتقة.")] if inner[0] else [],
         "support": "مشتقة $x^n$ هي $nx^{n-1}$ ومشتقة العدد الثابت معدومة.",
         "support_check": {"prompt": "اشتق:", "math": "u(x)=x^2+5x", "answer": "2x+5"}},
        {"kind": "expression", "prompt": "اكتب f'(x) بتطبيق قاعدة مشتقة قوة دالة.",
         "math": f"f(x)=({u})^{n}", "answer": deriv,
         "mistakes": [mistake(wrong_forgot, "نسيت ضرب المشتقة في $u'(x)$، مشتقة الدالة الداخلية."),
                      mistake(wrong_power, f"الأس ينقص واحدًا: نكتب {reduced} وليس $u^{n}$.")],
         "support": "مشتقة $u^n$ هي $nu'u^{n-1}$: نشتق الدالة الخارجية ثم نضرب في مشتقة الداخلية.",
         "support_check": {"prompt": "اشتق الدالة:", "math": "g(x)=(x+1)^2", "answer": "2x+2"}},
    ]
    return {
        "id": tid,
        "statement": "احسب مشتقة الدالة المركبة f المعرفة على مجموعة الأعداد الحقيقية.",
        "math": f"f(x)=({u})^{n}",
        "steps": steps,
        "transfer": {"prompt": "اكتب f'(x) مباشرة (يمكنك تركها محللة).", "math": f"f(x)=({u})^{n}"},
        "solution_math": [f"u(x)={u},\\quad u'(x)={u1}", f"f'(x)={n}u'(x){u_power}",
                          f"f'(x)={n}({u1}){power}"],
        "solution_note": "قاعدة السلسلة: نشتق الدالة الخارجية (القوة) ثم نضرب في مشتقة الدالة الداخلية، وينقص الأس واحدًا.",
    }


def chain_3as():
    tasks = [chain("ch1", [1, 0, 1], 2), chain("ch2", [3, 0, 1], 2), chain("ch3", [1, 2], 3),
             chain("ch4", [-2, 3], 3), chain("ch5", [1, 0, 1], 3), chain("ch6", [5, -1], 4),
             chain("ch7", [0, -3, 1], 2), chain("ch8", [-1, 0, 2], 3), chain("ch9", [4, 3], 5),
             chain("ch10", [2, 1, 1], 2), chain("ch11", [1, -2], 4), chain("ch12", [-4, 0, 1], 2),
             chain("ch13", [3, -1], 3)]
    return {"title": "اشتقاق الدوال المركبة: قاعدة السلسلة", "level": "3AS", "streams": S_3AS,
            "kind": "calculation", "tasks": tasks}


# ---------------------------------------------------------------- 3AS: limits

STATEMENT_LIMIT = "احسب النهاية التالية خطوة بخطوة."
CHECK_VALUE = {"prompt": "احسب:", "math": "2\\times 3^2-5", "answer": "13"}


def lim(point):
    return f"\\lim_{{x\\to {point}}}"


def direct(tid, a, num_c, den_c):
    """(polynomial)/(polynomial) at a point where the denominator is not zero."""
    def value(c):
        return sum(F(c[p]) * F(a) ** p for p in range(len(c)))
    n, d = value(num_c), value(den_c)

    def value_at(t):
        return sum(F(num_c[p]) * F(t) ** p for p in range(len(num_c)))
    nt, dt = poly_text(num_c), poly_text(den_c)
    math = f"{lim(a)}\\dfrac{{{nt}}}{{{dt}}}"
    steps = [
        {"kind": "number", "prompt": f"احسب نهاية البسط عندما يؤول x إلى {a}.", "math": f"{lim(a)}({nt})",
         "answer": q(n),
         "mistakes": [mistake(q(value_at(-a)), f"عوّضت x بالعدد ${-a}$؛ انتبه إلى الإشارة عند التعويض.")] if value_at(-a) != n else [],
         "support": "الدالة كثيرة الحدود مستمرة: نهايتها عند عدد هي قيمتها عنده.", "support_check": CHECK_VALUE},
        {"kind": "number", "prompt": "احسب نهاية المقام.", "math": f"{lim(a)}({dt})", "answer": q(d),
         "support": "نعوّض x بالقيمة في المقام؛ إذا لم تكن النهاية صفرًا فلا حالة عدم تعيين.",
         "support_check": CHECK_VALUE},
        {"kind": "number", "prompt": "ما قيمة النهاية؟", "math": math, "answer": q(n / d),
         "mistakes": [mistake(q(d / n), "قلبت الكسر: نهاية البسط على نهاية المقام.")] if n not in (0, d, -d) else [],
         "support": "نهاية حاصل القسمة هي حاصل قسمة النهايتين عندما لا تكون نهاية المقام صفرًا.",
         "support_check": {"prompt": "اكتب الكسر مختزلًا:", "math": "\\dfrac{6}{-4}", "answer": "-3/2"}},
    ]
    return {"id": tid, "statement": STATEMENT_LIMIT, "math": math, "steps": steps,
            "transfer": {"prompt": "احسب النهاية مباشرة.", "math": math},
            "solution_math": [f"{lim(a)}({nt})={q(n)}", f"{lim(a)}({dt})={q(d)}", f"{math}={tq(n / d)}"],
            "solution_note": "الدالة الناطقة مستمرة عند كل عدد لا يعدم المقام، فنعوّض مباشرة."}


def limits_direct_3as():
    tasks = [direct("ld1", 2, [1, 3, 1], [1, 1]), direct("ld2", -1, [4, 0, 2], [3, 1]),
             direct("ld3", 3, [-5, 2], [0, 0, 1]), direct("ld4", 1, [7, -4, 0, 1], [2, 3]),
             direct("ld5", 0, [6, 1, 1], [-3, 2]), direct("ld6", -2, [1, 0, 1], [1, -1]),
             direct("ld7", 4, [-2, 0, 1], [2, 1]), direct("ld8", 5, [3, -1], [-1, 0, 1]),
             direct("ld9", -3, [9, 1, 1], [5, 2]), direct("ld10", 2, [-1, 0, 0, 1], [-5, 1]),
             direct("ld11", 1, [5, 2, 1], [4, 0, 1]), direct("ld12", -1, [2, -3], [-2, 0, 3])]
    return {"title": "النهايات المباشرة عند عدد", "level": "3AS", "streams": S_3AS,
            "kind": "calculation", "tasks": tasks}


# Support questions of the factor tasks, two of each: a task is given one that is not its own step.
FACTOR_CHECKS = [{"prompt": "حلل على الشكل (x-2)Q(x) واكتب Q(x):", "math": "x^2-5x+6", "answer": "x-3"},
                 {"prompt": "حلل على الشكل (x-3)Q(x) واكتب Q(x):", "math": "x^2-4x+3", "answer": "x-1"}]
REDUCED_CHECKS = [{"prompt": "احسب:", "math": "\\lim_{x\\to 2}(x-3)", "answer": "-1"},
                  {"prompt": "احسب:", "math": "\\lim_{x\\to 3}(x+1)", "answer": "4"}]



def factor(tid, a, b):
    """(x-a)(x-b)/(x-a) written expanded: limit a-b at a."""
    num_c = [a * b, -(a + b), 1]
    nt = poly_text(num_c)
    math = f"{lim(a)}\\dfrac{{{nt}}}{{{lin(1, -a)}}}"
    steps = [
        {"kind": "number", "prompt": f"احسب قيمة البسط عند x={a}.", "math": f"x={a}",
         "answer": "0", "support": "البسط والمقام يؤولان إلى صفر: حالة عدم تعيين من الشكل $\\dfrac{0}{0}$، فالعدد a جذر للبسط.",
         "support_check": CHECK_VALUE},
        {"kind": "expression", "prompt": f"حلل البسط على الشكل (x-{a})Q(x) واكتب Q(x).".replace("x--", "x+"),
         "math": nt, "answer": lin(1, -b),
         "mistakes": [mistake(lin(1, b), "تحقق بالنشر: $(x-a)(x-b)=x^2-(a+b)x+ab$، فانتبه إلى إشارة الجذر الثاني.")] if b != 0 else [],
         "support": "إذا كان a جذرًا لكثير الحدود فإنه يقبل القسمة على $(x-a)$.",
         "support_check": other_check(nt, FACTOR_CHECKS)},
        {"kind": "number", "prompt": "بعد الاختزال، ما قيمة النهاية؟", "math": f"{lim(a)}({lin(1, -b)})",
         "answer": q(a - b), "mistakes": [mistake("0", "الصفر هو نهاية البسط قبل الاختزال؛ بعد الاختزال نعوّض في Q(x).")] if a != b else [],
         "support": "بعد اختزال العامل $(x-a)$ تصبح الدالة مستمرة عند a فنعوّض.",
         "support_check": other_check(f"{lim(a)}({lin(1, -b)})", REDUCED_CHECKS)},
    ]
    return {"id": tid, "statement": STATEMENT_LIMIT, "math": math, "steps": steps,
            "transfer": {"prompt": "احسب النهاية مباشرة.", "math": math},
            "solution_math": [f"{nt}=({lin(1, -a)})({lin(1, -b)})", f"{math}={lim(a)}({lin(1, -b)})={q(a - b)}"],
            "solution_note": "نرفع حالة عدم التعيين بالتحليل ثم الاختزال بالعامل المشترك."}


def limits_factor_3as():
    tasks = [factor("lf1", 2, 3), factor("lf2", 1, -4), factor("lf3", 3, -3), factor("lf4", -1, 5),
             factor("lf5", 4, 1), factor("lf6", -2, -5), factor("lf7", 5, 2), factor("lf8", 1, 6),
             factor("lf9", -3, 2), factor("lf10", 2, -7), factor("lf11", 6, 4), factor("lf12", -4, 1)]
    return {"title": "النهايات: رفع عدم التعيين بالتحليل", "level": "3AS", "streams": S_3AS,
            "kind": "calculation", "tasks": tasks}


def conjugate(tid, a, k, place, flipped=False):
    """lim_{x→a} (√(x+c) − k)/(x − a) with a + c = k², or its inverse when flipped."""
    c = k * k - a
    root = f"\\sqrt{{{lin(1, c)}}}"
    frac_text = f"\\dfrac{{x-{a}}}{{{root}-{k}}}" if flipped else f"\\dfrac{{{root}-{k}}}{{x-{a}}}"
    frac_text = frac_text.replace("x-0", "x").replace("x--", "x+")
    math = f"{lim(a)}{frac_text}"
    value = F(2 * k) if flipped else F(1, 2 * k)
    steps = [
        choice_step("بأي عبارة نضرب البسط والمقام لرفع عدم التعيين؟", [
            ("conj", "بمرافق العبارة الجذرية (الجذر زائد العدد)"),
            ("same", "بالعبارة الجذرية نفسها (الجذر ناقص العدد)"),
            ("square", "نربّع الكسر كله"),
        ], "conj", place, "المرافق يحوّل $\\sqrt{A}-k$ إلى $A-k^2$ حسب المتطابقة $(u-v)(u+v)=u^2-v^2$."),
        {"kind": "number", "prompt": f"احسب نهاية المرافق عندما يؤول x إلى {a}.",
         "math": f"{lim(a)}\\left({root}+{k}\\right)", "answer": q(2 * k),
         "mistakes": [mistake(q(k), f"نهاية الجذر نفسه ${k}$، ثم نضيف ${k}$.")],
         "support": f"نعوّض: $\\sqrt{{{a}+{c}}}={k}$.".replace("+-", "-"), "support_check": CHECK_VALUE},
        {"kind": "number", "prompt": "بعد الاختزال، ما قيمة النهاية؟", "math": math, "answer": q(value),
         "mistakes": [mistake(q(1 / value), "قلبت الكسر: انظر أين بقيت عبارة المرافق، في البسط أم في المقام."),
                      mistake("0", "الصفر يخص البسط قبل الضرب في المرافق؛ بعد الاختزال نعوّض.")],
         "support": "بعد الضرب في المرافق يُختزل العامل $(x-a)$ فنعوّض.",
         "support_check": {"prompt": "اكتب الكسر مختزلًا:", "math": "\\dfrac{1}{2\\times 3}", "answer": "1/6"}},
    ]
    simplified = f"\\dfrac{{1}}{{{root}+{k}}}" if not flipped else f"{root}+{k}"
    return {"id": tid, "statement": STATEMENT_LIMIT, "math": math, "steps": steps,
            "transfer": {"prompt": "احسب النهاية مباشرة.", "math": math},
            "solution_math": [f"{frac_text}={simplified}", f"{math}={tq(value)}"],
            "solution_note": "نضرب في المرافق فيظهر العامل المشترك، نختزله ثم نعوّض."}


def limits_conjugate_3as():
    tasks = [conjugate("lc1", 0, 2, 0), conjugate("lc2", 1, 2, 1), conjugate("lc3", 5, 3, 2),
             conjugate("lc4", 3, 2, 1, True), conjugate("lc5", 4, 3, 0), conjugate("lc6", 2, 3, 2, True),
             conjugate("lc7", 7, 4, 1), conjugate("lc8", 0, 1, 2, True), conjugate("lc9", 6, 5, 0),
             conjugate("lc10", 1, 3, 2), conjugate("lc11", 8, 4, 0, True), conjugate("lc12", 2, 2, 1)]
    return {"title": "النهايات: رفع عدم التعيين بالمرافق", "level": "3AS", "streams": S_3AS,
            "kind": "calculation", "tasks": tasks}


def infinity(tid, num_c, den_c, sign="+"):
    """A rational function at ±∞, degree of the numerator at most that of the denominator."""
    nt, dt = poly_text(num_c), poly_text(den_c)
    hn = [0] * (len(num_c) - 1) + [num_c[-1]]
    hd = [0] * (len(den_c) - 1) + [den_c[-1]]
    value = F(num_c[-1], den_c[-1]) if len(num_c) == len(den_c) else F(0)
    point = f"{sign}\\infty"
    math = f"{lim(point)}\\dfrac{{{nt}}}{{{dt}}}"
    gap = len(den_c) - len(num_c)
    below = ("" if den_c[-1] == 1 else ("-" if den_c[-1] == -1 else str(den_c[-1]))) + ("x" if gap == 1 else f"x^{{{gap}}}")
    steps = [
        {"kind": "expression", "prompt": "ما الحد الأعلى درجة في البسط؟", "math": nt, "answer": poly_text(hn),
         "mistakes": [mistake(poly_text(num_c[:1]), "عند اللانهاية يغلب الحد الأعلى درجة وليس الحد الثابت.")] if num_c[0] else [],
         "support": "نهاية دالة كثيرة حدود عند اللانهاية هي نهاية حدها الأعلى درجة.",
         "support_check": {"prompt": "ما الحد الأعلى درجة؟", "math": "3-x+4x^2", "answer": "4x^2"}},
        {"kind": "expression", "prompt": "ما الحد الأعلى درجة في المقام؟", "math": dt, "answer": poly_text(hd),
         "support": "نأخذ الحد ذا أكبر أس في المقام.",
         "support_check": {"prompt": "ما الحد الأعلى درجة؟", "math": "2x^3-7x", "answer": "2x^3"}},
        {"kind": "number", "prompt": "ما قيمة النهاية؟", "math": math, "answer": q(value),
         "mistakes": ([mistake(q(F(num_c[0], den_c[0])), "نسبة الحدين الثابتين تعطي النهاية عند 0، لا عند اللانهاية.")]
                      if num_c[0] and den_c[0] and F(num_c[0], den_c[0]) != value else [])
                     + ([mistake(q(F(den_c[-1], num_c[-1])), "قلبت نسبة الحدين الأعلى درجة.")]
                        if value and F(den_c[-1], num_c[-1]) != value else []),
         "support": "نهاية الدالة الناطقة عند اللانهاية هي نهاية حاصل قسمة حديها الأعلى درجة.",
         "support_check": {"prompt": "احسب نهاية هذا الكسر عند اللانهاية:", "math": "\\dfrac{6x^2}{3x^2}", "answer": "2"}},
    ]
    return {"id": tid, "statement": STATEMENT_LIMIT, "math": math, "steps": steps,
            "transfer": {"prompt": "احسب النهاية مباشرة.", "math": math},
            # Equal degrees give the limit at once; otherwise the quotient of the leading terms is simplified first.
            "solution_math": ([f"{math}={lim(point)}\\dfrac{{{poly_text(hn)}}}{{{poly_text(hd)}}}={tq(value)}"] if not gap else
                              [f"{math}={lim(point)}\\dfrac{{{poly_text(hn)}}}{{{poly_text(hd)}}}",
                               f"{lim(point)}\\dfrac{{{num_c[-1]}}}{{{below}}}=0"]),
            "solution_note": "عند اللانهاية نحتفظ بالحدين الأعلى درجة في البسط والمقام."}


def limits_infinity_3as():
    tasks = [infinity("li1", [1, -2, 3], [4, 0, 5]), infinity("li2", [7, 4], [1, 2]),
             infinity("li3", [3, 0, -6], [1, 1, 2], "-"), infinity("li4", [5, 1], [2, 0, 1]),
             infinity("li5", [-1, 5, 2], [3, -1, 8]), infinity("li6", [2, -9], [5, 3], "-"),
             infinity("li7", [4, 0, 0, 1], [1, 2, 0, 3]), infinity("li8", [6, 1], [1, 1, 4], "-"),
             infinity("li9", [1, 1, -4], [2, 0, 6]), infinity("li10", [-3, 10], [7, 4]),
             infinity("li11", [8, -2, 0, 5], [1, 0, 3, -10], "-"), infinity("li12", [2, 3, 9], [1, -1, 12])]
    return {"title": "النهايات عند اللانهاية للدوال الناطقة", "level": "3AS", "streams": S_3AS,
            "kind": "calculation", "tasks": tasks}


MODULES = {
    "equations_4am": equations_4am,
    "thales_4am": thales_4am,
    "chain_3as": chain_3as,
    "limits_direct_3as": limits_direct_3as,
    "limits_factor_3as": limits_factor_3as,
    "limits_conjugate_3as": limits_conjugate_3as,
    "limits_infinity_3as": limits_infinity_3as,
}
