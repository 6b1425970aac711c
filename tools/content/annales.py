"""The exam papers, flashcards/annales/: six BEM training papers worked question by question (typed
answers graded by the validator) and six mock Bac papers for the mathematics and experimental
sciences streams, read whole in the paper reader, with figures drawn from each exercise's numbers.
Every paper is the same programme with its own numbers, all computed here."""
import math
from fractions import Fraction as F
from math import gcd, isqrt

from content_lib import boolean, expr, frac, num, point, sset, with_spellings
from exam_lib import dec, lin, numbered_lines, quad, tf, typed

SOURCE_BEM = "بنك QalaMiro — موضوع تدريبي غير رسمي على نمط شهادة التعليم المتوسط"
SOURCE_BAC = "بنك QalaMiro — موضوع تحضيري غير رسمي على نمط البكالوريا"
FIGURES = "flashcards/annales/figures"


def q(qid, prompt, points, spec, answer, mistake, hint, *steps):
    return {"q_id": qid, "prompt": prompt, "points": points,
            "answer_spec": with_spellings(prompt, spec, answer), "answer": answer,
            "typical_mistake": mistake, "hint": hint,
            "solution_steps": [{"text": s, "rule": ""} for s in steps]}


def exercise(title, statement, *questions):
    return {"title": title, "statement": statement, "questions": list(questions)}


def balls(n, colour, colour_two):
    """A count of balls with the noun in the number Arabic wants after it."""
    if n == 2:
        return f"كريتان {colour_two}"
    return f"${n}$ كريات {colour}" if n <= 10 else f"${n}$ كرية {colour}"


def euclid(a, b):
    """The gcd, the division lines, and the last divisor before it (a pupil's usual slip)."""
    lines, before = [], a
    while b:
        qt, r = divmod(a, b)
        lines.append(f"${a} = {qt} \\times {b} + {r}$")
        before = a
        a, b = b, r
    return a, lines, before


# ---- BEM papers ----

BEM = [
    # gcd pair, root coefficients (k1, k2) of sqrt(3 k1^2) - 2 sqrt(3 k2^2), E = (ax+b)^2 - (ax+b)(cx+d),
    # Thales (AB, AC, AM, AN, BC), right triangle legs, marks, offers (fee, per session A, per session B)
    dict(g=(1755, 1053), k=(5, 2), e=(2, -3, 1, 4), th=(5, 7, 3, F(21, 5), 6), legs=(9, 12),
         marks=[(8, 3), (10, 5), (12, 7), (14, 4), (16, 1)], offer=(1500, 400, 550)),
    dict(g=(1386, 990), k=(4, 1), e=(3, 1, 1, -5), th=(6, 9, 4, 6, 6), legs=(5, 12),
         marks=[(7, 2), (9, 6), (11, 8), (13, 3), (15, 1)], offer=(2000, 300, 500)),
    dict(g=(2145, 1287), k=(6, 2), e=(2, 5, 1, -1), th=(8, 10, 6, F(15, 2), 9), legs=(8, 15),
         marks=[(6, 1), (10, 4), (12, 9), (14, 5), (18, 1)], offer=(1200, 250, 400)),
    dict(g=(1232, 784), k=(7, 3), e=(4, -1, 3, 2), th=(4, 6, 3, F(9, 2), 5), legs=(12, 16),
         marks=[(9, 5), (11, 5), (13, 6), (15, 3), (17, 1)], offer=(2400, 350, 550)),
    dict(g=(3003, 1155), k=(3, 1), e=(5, 2, 2, -4), th=(9, 12, 6, 8, 12), legs=(7, 24),
         marks=[(8, 2), (10, 7), (12, 6), (14, 4), (16, 1)], offer=(1800, 450, 600)),
    dict(g=(1584, 1056), k=(8, 3), e=(3, -4, 2, 1), th=(10, 15, 4, 6, 12), legs=(20, 21),
         marks=[(5, 1), (9, 4), (11, 7), (13, 6), (17, 2)], offer=(3000, 500, 800)),
]


def bem_paper(n, p):
    pid = f"bem{n:02d}"
    a, b = p["g"]
    g, lines, slip = euclid(a, b)
    r = F(a, b)
    k1, k2 = p["k"]
    coef = k1 - 2 * k2
    ex1 = exercise(
        "التمرين الأول (الأعداد والجذور)", "",
        q(f"{pid}_e1_q1", f"احسب القاسم المشترك الأكبر للعددين ${a}$ و${b}$.", 1.5, num(g), f"${g}$", str(slip),
          "استعمل خوارزمية إقليدس: آخر باقٍ غير معدوم هو القاسم المشترك الأكبر.", *lines, f"القاسم المشترك الأكبر هو ${g}$."),
        q(f"{pid}_e1_q2", f"اكتب الكسر $\\dfrac{{{a}}}{{{b}}}$ على شكل كسر غير قابل للاختزال.", 1.5, frac(typed(r)), f"${tf(r)}$",
          typed(1 / r), "اقسم البسط والمقام على قاسمهما المشترك الأكبر.",
          f"$\\dfrac{{{a}}}{{{b}}} = \\dfrac{{{a} \\div {g}}}{{{b} \\div {g}}} = {tf(r)}$."),
        q(f"{pid}_e1_q3", f"نضع $A = \\sqrt{{{3 * k1 * k1}}} - 2\\sqrt{{{3 * k2 * k2}}}$. اكتب $A$ على الشكل $a\\sqrt{{3}}$: ما قيمة $a$؟", 1,
          num(coef), f"${coef}$", str(k1 - k2), "ابحث عن أكبر مربع تام يقسم كل عدد تحت الجذر.",
          f"$\\sqrt{{{3 * k1 * k1}}} = {k1}\\sqrt{{3}}$" + (f" و$2\\sqrt{{{3 * k2 * k2}}} = {2 * k2}\\sqrt{{3}}$." if k2 > 1 else "."),
          f"$A = ({k1} - {2 * k2})\\sqrt{{3}}$، ومنه $a = {coef}$."),
    )
    ea, eb, ec, ed = p["e"]
    # E = (ea x + eb)(ea x + eb - ec x - ed) = (ea x + eb)((ea - ec) x + (eb - ed))
    qa, qb, qc = ea * ea - ea * ec, 2 * ea * eb - ea * ed - eb * ec, eb * eb - eb * ed
    wrong_c = eb * eb + eb * ed
    r1, r2 = F(-eb, ea), F(ed - eb, ea - ec)
    # A value where neither factor vanishes, so forgetting the sign of the product shows.
    x0 = next(v for v in (1, 2, 3) if ec * v + ed and ea * v + eb)
    e1 = (ea * x0 + eb) ** 2 - (ea * x0 + eb) * (ec * x0 + ed)
    first = f"({lin(ea, eb)})"
    e_text = f"E = {first}^{{2}} - {first}({lin(ec, ed)})"
    expr_ans = quad(qa, qb, qc).replace(" ", "").replace("^{2}", "^2")
    expr_bad = quad(qa, qb, wrong_c).replace(" ", "").replace("^{2}", "^2")
    ex2 = exercise(
        "التمرين الثاني (الحساب الحرفي)", f"نعتبر العبارة ${e_text}$.",
        q(f"{pid}_e2_q1", "انشر ثم بسّط العبارة $E$.", 1.5, expr(expr_ans), f"${quad(qa, qb, qc)}$", expr_bad,
          "انشر المربع بمتطابقة شهيرة، ثم ضع الجداء بين قوسين قبل الطرح.",
          f"${first}^{{2}} = {quad(ea * ea, 2 * ea * eb, eb * eb)}$ و${first}({lin(ec, ed)}) = {quad(ea * ec, ea * ed + eb * ec, eb * ed)}$.",
          f"$E = {quad(qa, qb, qc)}$."),
        q(f"{pid}_e2_q2", f"حلّل $E$ ثم حل المعادلة $E = 0$. اكتب مجموعة الحلول.", 1.5,
          sset([typed(r1), typed(r2)]), f"$\\{{{tf(r1)} ; {tf(r2)}\\}}$", "{" + typed(-r1) + ";" + typed(-r2) + "}",
          f"العامل المشترك هو ${first}$.",
          f"$E = {first}[{first} - ({lin(ec, ed)})] = {first}({lin(ea - ec, eb - ed)})$.",
          f"الجداء معدوم إذا انعدم أحد عامليه: $x = {tf(r1)}$ أو $x = {tf(r2)}$."),
        q(f"{pid}_e2_q3", f"احسب قيمة $E$ من أجل $x = {x0}$.", 1, num(e1), f"${e1}$",
          str((ea * x0 + eb) ** 2 + (ea * x0 + eb) * (ec * x0 + ed)), "عوّض $x$ في الشكل المحلل فهو أسرع.",
          f"$E = ({ea * x0 + eb})({(ea - ec) * x0 + eb - ed}) = {e1}$."),
    )
    ab, ac, am, an, bc = [F(v) for v in p["th"]]
    parallel = am / ab == an / ac
    mn = am / ab * bc
    ex3 = exercise(
        "التمرين الثالث (خاصية طالس)",
        f"$ABC$ مثلث فيه $AB = {dec(ab)}$ و$AC = {dec(ac)}$ و$BC = {dec(bc)}$ (الوحدة السنتيمتر). "
        f"$M$ نقطة من $[AB]$ حيث $AM = {dec(am)}$، و$N$ نقطة من $[AC]$ حيث $AN = {dec(an)}$.",
        q(f"{pid}_e3_q1", "هل المستقيمان $(MN)$ و$(BC)$ متوازيان؟ أجب بصحيح أو خطأ.", 1.5, boolean(parallel),
          "صحيح" if parallel else "خطأ", "خطأ" if parallel else "صحيح", "قارن النسبتين $\\dfrac{AM}{AB}$ و$\\dfrac{AN}{AC}$.",
          f"$\\dfrac{{AM}}{{AB}} = {tf(am / ab)}$ و$\\dfrac{{AN}}{{AC}} = {tf(an / ac)}$.",
          "النسبتان متساويتان والنقط في الترتيب نفسه، فحسب عكس خاصية طالس $(MN) \\parallel (BC)$."),
        q(f"{pid}_e3_q2", "احسب الطول $MN$ بالسنتيمتر.", 1.5, num(dec(mn)), f"${dec(mn)}$", typed(ab / am * bc),
          "طبّق خاصية طالس: $\\dfrac{MN}{BC} = \\dfrac{AM}{AB}$.",
          f"$MN = \\dfrac{{AM}}{{AB}} \\times BC = {tf(am / ab)} \\times {dec(bc)} = {dec(mn)}$."),
    )
    assert parallel and mn.denominator in (1, 2, 4, 5, 10, 20)
    l1, l2 = p["legs"]
    hyp = isqrt(l1 * l1 + l2 * l2)
    assert hyp * hyp == l1 * l1 + l2 * l2
    marks = p["marks"]
    total = sum(c for _, c in marks)
    mean = F(sum(v * c for v, c in marks), total)
    table = " ; ".join(f"{v} \\to {c}" for v, c in marks)
    products = " + ".join(f"{v} \\times {c}" for v, c in marks)
    plain = F(sum(v for v, _ in marks), len(marks))
    assert mean != plain
    ex4 = exercise(
        "التمرين الرابع (فيثاغورس والإحصاء)",
        f"1) $EFG$ مثلث قائم في $E$ حيث $EF = {l1}$ و$EG = {l2}$.\n"
        f"2) علامات قسم في الرياضيات (العلامة $\\to$ التكرار): ${table}$.",
        q(f"{pid}_e4_q1", "احسب الطول $FG$.", 1.5, num(hyp), f"${hyp}$", str(l1 + l2),
          "الوتر يقابل الزاوية القائمة: $FG^{2} = EF^{2} + EG^{2}$.",
          f"$FG^{{2}} = {l1}^{{2}} + {l2}^{{2}} = {l1 * l1} + {l2 * l2} = {hyp * hyp}$.", f"$FG = \\sqrt{{{hyp * hyp}}} = {hyp}$."),
        q(f"{pid}_e4_q2", "احسب المعدل الحسابي لعلامات القسم.", 1.5, num(float(mean)) if 100 % mean.denominator == 0 else frac(typed(mean)),
          f"${tf(mean)}$", dec(plain) if 100 % plain.denominator == 0 else typed(plain),
          "اضرب كل علامة في تكرارها، ثم اقسم المجموع على عدد التلاميذ.",
          f"عدد التلاميذ ${total}$.", f"المعدل $= \\dfrac{{{products}}}{{{total}}} = \\dfrac{{{sum(v * c for v, c in marks)}}}{{{total}}} = {tf(mean)}$."),
    )
    fee, pa, pb = p["offer"]
    even = F(fee, pb - pa)
    sessions = 20
    cost_a, cost_b = fee + pa * sessions, pb * sessions
    ex5 = exercise(
        "الوضعية الإدماجية",
        f"تقترح قاعة رياضة عرضين. العرض الأول: اشتراك سنوي ${fee}$ دج ثم ${pa}$ دج للحصة. "
        f"العرض الثاني: ${pb}$ دج للحصة دون اشتراك. ليكن $x$ عدد الحصص، و$f(x)$ و$g(x)$ مبلغا العرضين بالدينار.",
        q(f"{pid}_e5_q1", "عبّر عن $f(x)$ بدلالة $x$.", 1.5, expr(f"{pa}x+{fee}"), f"${lin(pa, fee)}$", f"{fee}x+{pa}",
          "المبلغ هو الاشتراك زائد ثمن الحصص.", f"$f(x) = {lin(pa, fee)}$، وهي دالة تآلفية."),
        q(f"{pid}_e5_q2", f"احسب $f({sessions})$ بالدينار.", 1.5, num(cost_a), f"${cost_a}$", str(pa * sessions),
          "عوّض $x$ بعدد الحصص دون نسيان الاشتراك.", f"$f({sessions}) = {pa} \\times {sessions} + {fee} = {cost_a}$."),
        q(f"{pid}_e5_q3", "حل المعادلة $f(x) = g(x)$: ما عدد الحصص الذي يتساوى عنده المبلغان؟", 1.5, num(int(even)), f"${tf(even)}$",
          typed(F(fee, pb + pa)), "اجمع حدود $x$ في طرف واحد.",
          f"${lin(pa, fee)} = {lin(pb, 0)}$ تعطي ${pb - pa}x = {fee}$.", f"$x = \\dfrac{{{fee}}}{{{pb - pa}}} = {tf(even)}$."),
        q(f"{pid}_e5_q4", "عيّن إحداثيي نقطة تقاطع المستقيمين الممثلين للدالتين $f$ و$g$ على الشكل $(x ; y)$.", 1.5,
          point([int(even), int(pb * even)]), f"$({tf(even)} ; {tf(pb * even)})$", f"({typed(pb * even)};{typed(even)})",
          "الفاصلة هي حل المعادلة السابقة، والترتيبة هي المبلغ عندها.",
          f"$g({tf(even)}) = {pb} \\times {tf(even)} = {tf(pb * even)}$، فالنقطة $({tf(even)} ; {tf(pb * even)})$.",
          f"مثلاً من أجل ${sessions}$ حصة: $f({sessions}) = {cost_a}$ و$g({sessions}) = {cost_b}$، فالعرض {'الأول' if cost_a < cost_b else 'الثاني'} أنسب."),
    )
    assert even.denominator == 1
    paper = {"content_kind": "bank_training", "title": f"موضوع BEM تدريبي {n}", "exercises": [ex1, ex2, ex3, ex4, ex5]}
    pts = sum(x["points"] for e in paper["exercises"] for x in e["questions"])
    assert pts == 20, (n, pts)
    return f"bem_{n:02d}.json", paper


# ---- mock Bac papers ----

BAC = [
    # sequence (u0, q, r), complex (b, kind), urn (red, blue), function (family, p)
    dict(s=(5, F(1, 2), 1), c=(1, 45), u=(3, 2), f=("neg", 1)),
    dict(s=(6, F(1, 3), 2), c=(1, 60), u=(4, 2), f=("pos", 1)),
    dict(s=(1, F(1, 2), 3), c=(2, 45), u=(3, 3), f=("neg", 2)),
    dict(s=(8, F(1, 4), 3), c=(2, 60), u=(5, 2), f=("pos", 2)),
    dict(s=(2, F(2, 3), 1), c=(3, 45), u=(4, 3), f=("neg", 3)),
    dict(s=(10, F(1, 2), 2), c=(3, 60), u=(2, 4), f=("pos", 3)),
]


def svg_curve(name, f, x0, x1, y0, y1, marks, label):
    """A curve in a frame of axes, drawn from its own function; `marks` are points (x, y) shown."""
    w, h, pad = 480, 360, 30
    sx = (w - 2 * pad) / (x1 - x0)
    sy = (h - 2 * pad) / (y1 - y0)
    px = lambda x: pad + (x - x0) * sx
    py = lambda y: h - pad - (y - y0) * sy
    pts = []
    steps = 240
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = f(x)
        if y0 <= y <= y1:
            pts.append(f"{px(x):.1f},{py(y):.1f}")
    grid = []
    for gx in range(math.ceil(x0), math.floor(x1) + 1):
        grid.append(f'<line x1="{px(gx):.1f}" y1="{pad}" x2="{px(gx):.1f}" y2="{h - pad}" stroke="#dde3ea" stroke-width="1"/>')
        grid.append(f'<text x="{px(gx) + 2:.1f}" y="{py(0) + 14:.1f}" font-size="11" fill="#555">{gx}</text>')
    for gy in range(math.ceil(y0), math.floor(y1) + 1):
        grid.append(f'<line x1="{pad}" y1="{py(gy):.1f}" x2="{w - pad}" y2="{py(gy):.1f}" stroke="#dde3ea" stroke-width="1"/>')
        if gy:
            grid.append(f'<text x="{px(0) + 3:.1f}" y="{py(gy) - 2:.1f}" font-size="11" fill="#555">{gy}</text>')
    dots = "".join(f'<circle cx="{px(x):.1f}" cy="{py(y):.1f}" r="4" fill="#c0392b"/>' for x, y in marks)
    body = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect width="{w}" height="{h}" fill="#ffffff"/>' + "".join(grid) +
            f'<line x1="{pad}" y1="{py(0):.1f}" x2="{w - pad}" y2="{py(0):.1f}" stroke="#333" stroke-width="1.5"/>'
            f'<line x1="{px(0):.1f}" y1="{h - pad}" x2="{px(0):.1f}" y2="{pad}" stroke="#333" stroke-width="1.5"/>'
            f'<polyline points="{" ".join(pts)}" fill="none" stroke="#1f6fb2" stroke-width="2.5"/>' + dots +
            f'<text x="{w - pad - 60}" y="{pad + 16}" font-size="16" fill="#1f6fb2">{label}</text></svg>\n')
    return name, body


def svg_plane(name, points, label):
    """Points of the complex plane with their segments to the origin and between them."""
    w, h, pad = 400, 400, 30
    lim = max(max(abs(x), abs(y)) for _, x, y in points) + 1
    s = (w - 2 * pad) / (2 * lim)
    px = lambda x: w / 2 + x * s
    py = lambda y: h / 2 - y * s
    parts = [f'<rect width="{w}" height="{h}" fill="#ffffff"/>',
             f'<line x1="{pad}" y1="{h / 2}" x2="{w - pad}" y2="{h / 2}" stroke="#333" stroke-width="1.5"/>',
             f'<line x1="{w / 2}" y1="{h - pad}" x2="{w / 2}" y2="{pad}" stroke="#333" stroke-width="1.5"/>']
    for t in range(-int(lim), int(lim) + 1):
        if t:
            parts.append(f'<text x="{px(t) - 3:.1f}" y="{h / 2 + 14}" font-size="11" fill="#555">{t}</text>')
            parts.append(f'<text x="{w / 2 + 4}" y="{py(t) + 4:.1f}" font-size="11" fill="#555">{t}</text>')
    xs = [(n, x, y) for n, x, y in points]
    for i in range(len(xs)):
        _, x, y = xs[i]
        _, x2, y2 = xs[(i + 1) % len(xs)]
        parts.append(f'<line x1="{px(x):.1f}" y1="{py(y):.1f}" x2="{px(x2):.1f}" y2="{py(y2):.1f}" stroke="#1f6fb2" stroke-width="2"/>')
    for n, x, y in xs:
        parts.append(f'<circle cx="{px(x):.1f}" cy="{py(y):.1f}" r="4.5" fill="#c0392b"/>')
        parts.append(f'<text x="{px(x) + 7:.1f}" y="{py(y) - 7:.1f}" font-size="16" fill="#222">{n}</text>')
    if label:
        parts.append(f'<text x="{pad}" y="{pad}" font-size="14" fill="#1f6fb2">{label}</text>')
    return name, f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">' + "".join(parts) + "</svg>\n"


def bac_paper(n, p):
    figures = []
    u0, qq, r = p["s"]
    lim = F(r) / (1 - qq)
    c0 = u0 - lim
    above = u0 > lim
    u1, u2 = qq * u0 + r, qq * (qq * u0 + r) + r
    ex1 = {"id": "ex1", "title": "التمرين الأول: المتتاليات", "points": 4,
           "statement": f"$(u_{{n}})$ المتتالية المعرفة بـ$u_{{0}} = {u0}$ و$u_{{n + 1}} = {tf(qq)}u_{{n}} + {r}$ لكل عدد طبيعي $n$. "
                        f"1) احسب $u_{{1}}$ و$u_{{2}}$. 2) برهن بالتراجع أن $u_{{n}} {'>' if above else '<'} {tf(lim)}$ لكل $n$. "
                        f"3) نضع $v_{{n}} = u_{{n}} - {tf(lim)}$: بيّن أن $(v_{{n}})$ هندسية وعيّن أساسها وحدها الأول. "
                        f"4) اكتب $u_{{n}}$ بدلالة $n$ واحسب $\\lim_{{n \\to +\\infty}} u_{{n}}$.",
           "solution_steps": [
               f"$u_{{1}} = {tf(qq)} \\times {u0} + {r} = {tf(u1)}$ و$u_{{2}} = {tf(qq)} \\times {tf(u1)} + {r} = {tf(u2)}$.",
               f"$u_{{0}} = {u0} {'>' if above else '<'} {tf(lim)}$؛ وإذا كان $u_{{n}} {'>' if above else '<'} {tf(lim)}$ فإن "
               f"$u_{{n + 1}} {'>' if above else '<'} {tf(qq)} \\times {tf(lim)} + {r} = {tf(lim)}$ لأن ${tf(qq)} > 0$.",
               f"$v_{{n + 1}} = {tf(qq)}u_{{n}} + {r} - {tf(lim)} = {tf(qq)}(u_{{n}} - {tf(lim)}) = {tf(qq)}v_{{n}}$، "
               f"فهي هندسية أساسها ${tf(qq)}$ وحدها الأول $v_{{0}} = {tf(c0)}$.",
               f"$u_{{n}} = {tf(c0)} \\times \\left({tf(qq)}\\right)^{{n}} + {tf(lim)}$.",
               f"بما أن $0 < {tf(qq)} < 1$ فإن $\\left({tf(qq)}\\right)^{{n}} \\to 0$، ومنه $\\lim_{{n \\to +\\infty}} u_{{n}} = {tf(lim)}$."]}
    b, kind = p["c"]
    if kind == 45:
        arg, mod_text = "\\dfrac{\\pi}{4}", f"{'' if b == 1 else b}\\sqrt{{2}}"
        tri = "قائم ومتساوي الساقين في $O$"
        angle = "\\dfrac{\\pi}{2}"
        im_text = f"{'' if b == 1 else b}i"
        zsq = f"z^{{2}} - {2 * b}z + {2 * b * b} = 0"
        disc = f"\\Delta = {4 * b * b} - {8 * b * b} = -{4 * b * b} = ({2 * b}i)^{{2}}"
        cy = b
    else:
        mod_text = f"{2 * b}"
        arg = "\\dfrac{\\pi}{3}"
        tri = "متساوي الساقين في $O$ وزاويته $\\dfrac{2\\pi}{3}$"
        angle = "\\dfrac{2\\pi}{3}"
        im_text = f"{'' if b == 1 else b}\\sqrt{{3}}i"
        zsq = f"z^{{2}} - {2 * b}z + {4 * b * b} = 0"
        disc = f"\\Delta = {4 * b * b} - {16 * b * b} = -{12 * b * b} = ({2 * b}\\sqrt{{3}}i)^{{2}}"
        cy = b * math.sqrt(3)
    fig = f"{FIGURES}/bac_{n:02d}_complex.svg"
    figures.append(svg_plane(fig, [("O", 0, 0), ("A", b, cy), ("B", b, -cy)], ""))
    ex2 = {"id": "ex2", "title": "التمرين الثاني: الأعداد المركبة", "points": 5,
           "statement": f"1) حل في $\\mathbb{{C}}$ المعادلة ${zsq}$. 2) اكتب كلاً من الحلين على الشكل الأسي. "
                        "3) $A$ و$B$ صورتا الحلين (الجزء التخيلي لـ$A$ موجب) في المستوي المركب المنسوب إلى معلم متعامد ومتجانس مبدؤه $O$: "
                        "عيّن طبيعة المثلث $OAB$. 4) عيّن العدد المركب $\\dfrac{z_{A}}{z_{B}}$ على الشكل الأسي.",
           "solution_steps": [
               f"${disc}$، فالحلان $z_{{A}} = {b} + {im_text}$ و$z_{{B}} = {b} - {im_text}$.",
               f"$|z_{{A}}| = {mod_text}$ و$\\arg z_{{A}} = {arg}$: $z_{{A}} = {mod_text}e^{{i{arg}}}$ و$z_{{B}} = {mod_text}e^{{-i{arg}}}$.",
               f"$OA = OB = {mod_text}$ والزاوية $(\\overrightarrow{{OB}} ; \\overrightarrow{{OA}}) = {angle}$: المثلث $OAB$ {tri}.",
               f"$\\dfrac{{z_{{A}}}}{{z_{{B}}}} = e^{{i{angle}}}$."],
           "solution_figure": fig, "figure_caption": "صورتا الحلين $A$ و$B$ والمثلث $OAB$."}
    red, blue = p["u"]
    tot = red + blue
    prr = F(red * (red - 1), tot * (tot - 1))
    pbb = F(blue * (blue - 1), tot * (tot - 1))
    p1 = 1 - prr - pbb
    ex_v = p1 + 2 * prr
    assert ex_v == F(2 * red, tot)
    ex3 = {"id": "ex3", "title": "التمرين الثالث: الاحتمالات", "points": 4,
           "statement": f"كيس فيه {balls(red, 'حمراء', 'حمراوان')} و{balls(blue, 'زرقاء', 'زرقاوان')} لا نفرق بينها باللمس. نسحب عشوائياً كريتين على التوالي دون إرجاع. "
                        "1) احسب احتمال سحب كريتين حمراوين. 2) احسب احتمال سحب كريتين من اللون نفسه. "
                        "3) $X$ المتغير العشوائي الذي يرفق بكل سحب عدد الكريات الحمراء المسحوبة: عيّن قانون احتماله واحسب أمله الرياضياتي $E(X)$.",
           "solution_steps": [
               f"$P(RR) = \\dfrac{{{red}}}{{{tot}}} \\times \\dfrac{{{red - 1}}}{{{tot - 1}}} = {tf(prr)}$.",
               f"$P(BB) = \\dfrac{{{blue}}}{{{tot}}} \\times \\dfrac{{{blue - 1}}}{{{tot - 1}}} = {tf(pbb)}$، فاحتمال اللون نفسه ${tf(prr + pbb)}$.",
               f"$P(X = 0) = {tf(pbb)}$ و$P(X = 1) = 1 - {tf(prr + pbb)} = {tf(p1)}$ و$P(X = 2) = {tf(prr)}$.",
               f"$E(X) = 0 \\times {tf(pbb)} + 1 \\times {tf(p1)} + 2 \\times {tf(prr)} = {tf(ex_v)}$."]}
    fam, k = p["f"]
    ek = "e" if k == 1 else f"e^{{{k}}}"
    if fam == "neg":
        # f(x) = (x + k) e^{-x}: maximum at 1 - k, zero at -k, area over [-k ; 0] = e^k - k - 1
        f_text = f"({lin(1, k)})e^{{-x}}"
        fn = lambda x: (x + k) * math.exp(-x)
        top = 1 - k
        top_val = {1: "1", 2: "e"}.get(k, f"e^{{{k - 1}}}")
        steps = [
            f"$\\lim_{{x \\to +\\infty}} f(x) = 0$ لأن $xe^{{-x}} \\to 0$، و$\\lim_{{x \\to -\\infty}} f(x) = -\\infty$.",
            f"$f'(x) = e^{{-x}} - ({lin(1, k)})e^{{-x}} = ({lin(-1, 1 - k)})e^{{-x}}$، تنعدم عند $x = {top}$: $f$ متزايدة على $]-\\infty ; {top}]$ ومتناقصة على $[{top} ; +\\infty[$.",
            f"القيمة الحدية الكبرى $f({top}) = {top_val}$، والمنحنى يقطع محور الفواصل في $({-k} ; 0)$.",
            f"$F(x) = ({lin(-1, -k - 1)})e^{{-x}}$ دالة أصلية لـ$f$ لأن $F'(x) = -e^{{-x}} + ({lin(1, k + 1)})e^{{-x}} = f(x)$.",
            f"$\\int_{{{-k}}}^{{0}} f(x) \\, dx = F(0) - F({-k}) = {-k - 1} + {ek} = {ek} - {k + 1}$ وحدة مساحة."]
        window, marks = (-k - 1.5, 4.5, -2, math.exp(k - 1) + 1), [(-k, 0), (top, math.exp(k - 1))]
        q4 = f"احسب مساحة الحيز المحدد بالمنحنى ومحور الفواصل والمستقيمين $x = {-k}$ و$x = 0$."
        q2 = f"بيّن أن $f'(x) = ({lin(-1, 1 - k)})e^{{-x}}$ وشكّل جدول تغيرات $f$."
        q3 = f"تحقق أن $F(x) = ({lin(-1, -k - 1)})e^{{-x}}$ دالة أصلية لـ$f$."
    else:
        # f(x) = (k - x) e^{x}: maximum at k - 1, zero at k, area over [0 ; k] = e^k - k - 1
        f_text = f"({lin(-1, k)})e^{{x}}"
        fn = lambda x: (k - x) * math.exp(x)
        top = k - 1
        top_val = {1: "1", 2: "e"}.get(k, f"e^{{{k - 1}}}")
        steps = [
            f"$\\lim_{{x \\to -\\infty}} f(x) = 0$ لأن $xe^{{x}} \\to 0$، و$\\lim_{{x \\to +\\infty}} f(x) = -\\infty$.",
            f"$f'(x) = -e^{{x}} + ({lin(-1, k)})e^{{x}} = ({lin(-1, k - 1)})e^{{x}}$، تنعدم عند $x = {top}$: $f$ متزايدة على $]-\\infty ; {top}]$ ومتناقصة على $[{top} ; +\\infty[$.",
            f"القيمة الحدية الكبرى $f({top}) = {top_val}$، والمنحنى يقطع محور الفواصل في $({k} ; 0)$.",
            f"$F(x) = ({lin(-1, k + 1)})e^{{x}}$ دالة أصلية لـ$f$ لأن $F'(x) = -e^{{x}} + ({lin(-1, k + 1)})e^{{x}} = f(x)$.",
            f"$\\int_{{0}}^{{{k}}} f(x) \\, dx = F({k}) - F(0) = {ek} - {k + 1}$ وحدة مساحة."]
        window, marks = (-4.5, k + 1.5, -2, math.exp(k - 1) + 1), [(k, 0), (top, math.exp(k - 1))]
        q4 = f"احسب مساحة الحيز المحدد بالمنحنى ومحور الفواصل والمستقيمين $x = 0$ و$x = {k}$."
        q2 = f"بيّن أن $f'(x) = ({lin(-1, k - 1)})e^{{x}}$ وشكّل جدول تغيرات $f$."
        q3 = f"تحقق أن $F(x) = ({lin(-1, k + 1)})e^{{x}}$ دالة أصلية لـ$f$."
    fig = f"{FIGURES}/bac_{n:02d}_curve.svg"
    figures.append(svg_curve(fig, fn, *window, marks, "(C)"))
    ex4 = {"id": "ex4", "title": "التمرين الرابع: دراسة دالة أسية", "points": 7,
           "statement": f"$f$ الدالة المعرفة على $\\mathbb{{R}}$ بـ$f(x) = {f_text}$ و$(C)$ تمثيلها البياني في معلم متعامد ومتجانس. "
                        f"1) احسب نهايتي $f$ عند $-\\infty$ وعند $+\\infty$. 2) {q2} "
                        f"3) عيّن نقطة تقاطع $(C)$ مع محور الفواصل ثم ارسم $(C)$. 4) {q3} 5) {q4}",
           "solution_steps": steps,
           "solution_figure": fig, "figure_caption": f"المنحنى $(C)$ للدالة $f(x) = {f_text}$ ونقطتاه المميزتان."}
    for x in (ex1, ex2, ex3, ex4):
        x["statement"] = numbered_lines(x["statement"])
    paper = {"content_kind": "bac_mock_paper", "exam_id": f"bac_mock_{n:02d}",
             "instructions": "يحتوي الموضوع على أربعة تمارين. أجب عنها بالترتيب الذي تختاره، وعلّل كل خطوة. "
                             "تُحسب دقة الحساب ووضوح التحرير وصحة الرسم.",
             "exercises": [ex1, ex2, ex3, ex4]}
    assert sum(e["points"] for e in paper["exercises"]) == 20
    return f"bac_{n:02d}.json", paper, figures


def build():
    """The index, the papers (file name -> paper) and the figures (packaged path -> SVG text)."""
    papers, figures, entries = {}, {}, []
    for n, p in enumerate(BEM, start=1):
        name, paper = bem_paper(n, p)
        papers[name] = paper
        entries.append({"type": "bem", "content_kind": "bank_training", "title": paper["title"], "level": "4AM",
                        "streams": ["bem"], "total_points": 20, "duration_min": 120, "source": SOURCE_BEM, "file": name})
    for n, p in enumerate(BAC, start=1):
        name, paper, figs = bac_paper(n, p)
        papers[name] = paper
        figures.update(figs)
        entries.append({"type": "bac", "content_kind": "bac_mock_paper", "title": f"موضوع بكالوريا تحضيري {n}",
                        "level": "3AS", "streams": ["mathematics", "experimental_sciences"], "total_points": 20,
                        "duration_min": 240, "source": SOURCE_BAC, "file": name})
    return {"exams": entries}, papers, figures
