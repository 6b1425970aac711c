"""The dream plan's foundations deck, flashcards/DREAM_FOUNDATIONS.json: six everyday topics of
eight cards for every year (no `level`), values computed exactly, distractors from real mistakes."""
import random
from fractions import Fraction as F
from math import lcm

from focus_4am import lin
from focus_lib import card, dec, m, tex


def years(value):
    """An age with its counted noun: 7 سنوات, 12 سنة."""
    v = F(value)
    noun = "سنوات" if v.denominator == 1 and 3 <= v <= 10 else "سنة"
    return f"${tex(v)}$ {noun}"

TOPICS = [
    ("fractions", "الكسور"),
    ("percentages", "النسب المئوية"),
    ("proportion", "التناسبية"),
    ("powers", "القوى"),
    ("equations", "المعادلات"),
    ("graphs", "قراءة المخططات والتمثيلات"),
]


def fractions():
    out = []
    for a, b, c, d in ((1, 2, 1, 3), (2, 3, 1, 4), (3, 5, 1, 2), (5, 6, 3, 4)):
        s = F(a, b) + F(c, d)
        out.append(card(1, rf"احسب $\frac{{{a}}}{{{b}}}+\frac{{{c}}}{{{d}}}$:", m(s), [m(F(a + c, b + d)), m(F(a * c, b * d)), m(F(a + c, b * d))],
                        "وحّد المقامين قبل الجمع.", rf"$\frac{{{a}}}{{{b}}}+\frac{{{c}}}{{{d}}}={tex(s)}$.", [rf"المقام المشترك ${lcm(b, d)}$", f"${tex(s)}$"]))
    for part, whole, total in ((3, 4, 120), (2, 5, 350), (5, 8, 240), (1, 6, 90)):
        v = F(part, whole) * total
        out.append(card(2, rf"كم يساوي $\frac{{{part}}}{{{whole}}}$ من ${total}$؟", m(v), [m(F(total, whole)), m(F(total * whole, part)), m(total - v), m(F(total, part)), m(total * part)],
                        "اقسم على المقام ثم اضرب في البسط.", rf"${total}\div {whole}\times {part}={tex(v)}$.", [rf"${total}\div {whole}={tex(F(total, whole))}$", rf"${tex(F(total, whole))}\times {part}={tex(v)}$"]))
    return out


def percentages():
    out = []
    for p, price in ((20, 1500), (15, 800), (30, 2400), (25, 640)):
        v = F(price * (100 - p), 100)
        out.append(card(1, rf"سعر حذاء ${price}$ دينار، وعليه تخفيض ${p}\,\%$. سعره بعد التخفيض:", rf"${dec(v)}$ دينار",
                        [rf"${dec(F(price * p, 100))}$ دينار", rf"${price - p}$ دينار", rf"${dec(F(price * (100 + p), 100))}$ دينار"],
                        "احسب قيمة التخفيض ثم اطرحها من السعر.", rf"${price}\times {tex(F(100 - p, 100))}={dec(v)}$.",
                        [rf"التخفيض ${dec(F(price * p, 100))}$", rf"${price}-{dec(F(price * p, 100))}={dec(v)}$"]))
    for part, total in ((9, 36), (12, 40), (21, 60), (7, 28)):
        pct = F(part * 100, total)
        out.append(card(2, rf"أجاب تلميذ عن ${part}$ سؤالاً صحيحاً من ${total}$. نسبة الإجابات الصحيحة:", rf"${dec(pct)}\,\%$",
                        [rf"${part}\,\%$", rf"${dec(F(total * 100, part))}\,\%$", rf"${dec(100 - pct)}\,\%$"],
                        "الجزء على الكل، ثم في $100$.", rf"$\frac{{{part}}}{{{total}}}\times 100={dec(pct)}$.", [rf"$\frac{{{part}}}{{{total}}}={tex(F(part, total))}$", f"${dec(pct)}$"]))
    return out


def proportion():
    out = []
    for n1, p1, n2 in ((3, 240, 5), (4, 180, 6), (6, 270, 9), (5, 350, 8)):
        v = F(p1, n1) * n2
        out.append(card(1, rf"ثمن ${n1}$ كتب ${p1}$ دينار. ثمن ${n2}$ كتب من النوع نفسه:", rf"${dec(v)}$ دينار",
                        [rf"${p1 + n2 - n1}$ دينار", rf"${dec(F(p1 * n1, n2))}$ دينار", rf"${p1 * n2}$ دينار"],
                        "احسب ثمن الكتاب الواحد أولاً.", rf"${p1}\div {n1}\times {n2}={dec(v)}$.", [rf"ثمن الكتاب ${dec(F(p1, n1))}$", rf"${dec(F(p1, n1))}\times {n2}={dec(v)}$"]))
    for scale, cm in ((50000, 4), (25000, 6), (100000, 3), (20000, 9)):
        km = F(scale * cm, 100000)
        out.append(card(2, rf"خريطة سلّمها $\frac{{1}}{{{scale}}}$. مسافة ${cm}\,cm$ على الخريطة تمثل في الواقع:", rf"${dec(km)}\,km$",
                        [rf"${dec(km * 10)}\,km$", rf"${dec(km / 10)}\,km$", rf"${dec(F(scale, cm * 100000))}\,km$"],
                        "اضرب في مقام السلّم ثم حوّل من $cm$ إلى $km$.", rf"${cm}\times {scale}={scale * cm}\,cm={dec(km)}\,km$.",
                        [rf"${cm}\times {scale}={scale * cm}\,cm$", rf"$1\,km=100000\,cm$"]))
    return out


def powers():
    out = []
    for a, p, q in ((2, 3, 4), (3, 2, 3), (5, 2, 1), (10, 3, 2)):
        out.append(card(1, rf"اكتب ${a}^{{{p}}}\times {a}^{{{q}}}$ على شكل قوة:", f"${a}^{{{p + q}}}$",
                        [f"${a}^{{{p * q}}}$", f"${a * a}^{{{p + q}}}$", f"${a}^{{{abs(p - q)}}}$"],
                        "عند ضرب قوتين للأساس نفسه نجمع الأسين.", rf"${a}^{{{p}}}\times {a}^{{{q}}}={a}^{{{p}+{q}}}={a}^{{{p + q}}}$.", [f"${a}^{{{p + q}}}$"]))
    for mantissa, exp in ((F(32, 10), 4), (F(5), -3), (F(71, 100), 6), (F(48, 10), -2)):
        v = mantissa * F(10) ** exp
        sci_m, sci_e = mantissa, exp
        while sci_m >= 10:
            sci_m, sci_e = sci_m / 10, sci_e + 1
        while sci_m < 1:
            sci_m, sci_e = sci_m * 10, sci_e - 1
        out.append(card(2, rf"الكتابة العلمية للعدد ${dec(v)}$:", rf"${dec(sci_m)}\times 10^{{{sci_e}}}$",
                        [rf"${dec(sci_m)}\times 10^{{{-sci_e}}}$", rf"${dec(sci_m * 10)}\times 10^{{{sci_e - 1}}}$", rf"${dec(sci_m)}\times 10^{{{sci_e + 1}}}$"],
                        r"الكتابة العلمية $a\times 10^{n}$ حيث $1\leq a<10$.", rf"${dec(v)}={dec(sci_m)}\times 10^{{{sci_e}}}$.", [rf"$a={dec(sci_m)}$", f"$n={sci_e}$"]))
    return out


def equations():
    out = []
    for a, b, c in ((3, 4, 19), (5, -2, 13), (2, 7, 1), (4, -6, 10)):
        x = F(c - b, a)
        lhs = f"{a}x{'+' if b > 0 else '-'}{abs(b)}"
        out.append(card(1, rf"حلّ المعادلة ${lhs}={c}$:", f"$x={tex(x)}$", [f"$x={tex(F(c + b, a))}$", f"$x={tex(F(c - b) * a)}$", f"$x={tex(F(c, a) - b)}$"],
                        "انقل العدد الثابت ثم اقسم على معامل $x$.", rf"${a}x={c - b}$ إذن $x={tex(x)}$.", [rf"${a}x={c - b}$", f"$x={tex(x)}$"]))
    for age_diff, factor in ((24, 3), (30, 4), (21, 2), (28, 5)):
        # child's age x, parent x + d, parent = factor * x
        x = F(age_diff, factor - 1)
        out.append(card(2, rf"يكبر أب ابنه بـ ${age_diff}$ سنة، وعمره الآن ${factor}$ أضعاف عمر ابنه. عمر الابن:", years(x),
                        [years(F(age_diff, factor)), years(F(age_diff, factor + 1)), years(age_diff * factor), years(age_diff)],
                        rf"سمِّ عمر الابن $x$: $x+{age_diff}={factor}x$.", rf"${lin(factor - 1, 0)}={age_diff}$ إذن $x={tex(x)}$.", [rf"$x+{age_diff}={factor}x$", rf"$x={tex(x)}$"]))
    return out


def graphs():
    out = []
    for days in ((("السبت", 12), ("الأحد", 8), ("الاثنين", 15), ("الثلاثاء", 5)),
                 (("الأحد", 20), ("الاثنين", 14), ("الثلاثاء", 26), ("الأربعاء", 10)),
                 (("السبت", 7), ("الأحد", 9), ("الاثنين", 4), ("الثلاثاء", 12)),
                 (("الاثنين", 30), ("الثلاثاء", 18), ("الأربعاء", 22), ("الخميس", 16))):
        best = max(days, key=lambda d: d[1])
        low = min(days, key=lambda d: d[1])
        out.append(card(1, "مخطط بالأعمدة لعدد الكتب المعارة: " + "، ".join(f"{d} ${n}$" for d, n in days) + ". الفرق بين أكبر عمود وأصغر عمود:",
                        f"${best[1] - low[1]}$", [f"${best[1]}$", f"${sum(n for _, n in days)}$", f"${days[0][1] - days[-1][1]}$" if days[0][1] - days[-1][1] != best[1] - low[1] else f"${best[1] + low[1]}$", f"${best[1] + low[1]}$"],
                        "اقرأ أطول عمود وأقصر عمود ثم اطرح.", rf"${best[1]}-{low[1]}={best[1] - low[1]}$.", [f"أكبر قيمة ${best[1]}$", f"أصغر قيمة ${low[1]}$"]))
    for x1, y1, x2, y2 in ((0, 2, 4, 10), (0, 5, 3, -1), (1, 1, 5, 9), (0, -3, 6, 0)):
        slope = F(y2 - y1, x2 - x1)
        out.append(card(2, rf"مستقيم في معلم يمر بالنقطتين $({x1};{y1})$ و $({x2};{y2})$. عندما تزيد $x$ بـ $1$ تتغير $y$ بـ:", m(slope),
                        [m(F(x2 - x1, y2 - y1)), m(y2 - y1), m(-slope)],
                        "قسّم تغير $y$ على تغير $x$.", rf"$\frac{{{y2}-({y1})}}{{{x2}-{x1}}}={tex(slope)}$.", [rf"تغير $y$: ${y2 - y1}$", rf"تغير $x$: ${x2 - x1}$"]))
    return out


BUILDERS = {"fractions": fractions, "percentages": percentages, "proportion": proportion,
            "powers": powers, "equations": equations, "graphs": graphs}


def cards():
    out = []
    for topic, title in TOPICS:
        for n, c in enumerate(BUILDERS[topic](), start=1):
            cid = f"DREAM_{topic.upper()}_{n:02d}"
            options = [{"text": c["right"], "is_correct": True}] + [{"text": w, "is_correct": False} for w in c["wrong"]]
            random.Random(cid).shuffle(options)
            out.append({"id": cid, "streams": ["all"], "dream_topic": topic, "dream_topic_title": title,
                        "tier": c["tier"], "question": c["question"], "options": options, "validation": "mcq",
                        "focus_stage": c["stage"], "hint": c["hint"], "flashcard_summary": c["summary"],
                        "visual_reveal_steps": c["steps"], "base_xp": 10 + 5 * (c["tier"] - 1)})
    return out
