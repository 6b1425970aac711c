"""Skills of the economy and literary streams: sequences met through savings, and the weighted mean
of marks, in the modules those streams study."""
from fractions import Fraction as F

from adaptive_lib import Skill, counted, item, poly, tex_num as n
import adaptive_base as base
import adaptive_final as final

LETTERS = ["lettres_philo", "foreign_languages"]


def dec(value):
    """A mean as pupils write it: a decimal with a comma when it ends, else the exact fraction."""
    value = F(value)
    d = value.denominator
    while d % 2 == 0:
        d //= 2
    while d % 5 == 0:
        d //= 5
    if d != 1:
        return n(value)
    whole, rest = divmod(abs(value.numerator), value.denominator)
    digits = ""
    while rest:
        rest *= 10
        digits += str(rest // value.denominator)
        rest %= value.denominator
    sign = "-" if value < 0 else ""
    return f"{sign}{whole}{{,}}{digits}" if digits else f"{sign}{whole}"


def _result(total, weight):
    """The last explanation line: the quotient, then its value when it differs in writing."""
    shown = dec(F(total, weight))
    head = f"\\frac{{{total}}}{{{weight}}}"
    return f"${head} = {shown}$" if shown != head else f"${head}$"


# --- savings: arithmetic and geometric growth --------------------------------------------------

def _simple_interest(capital, rate, years):
    gain = capital * rate // 100
    right = capital + years * gain
    return item(f"أودع شخص ${capital}$ دج في بنك بفائدة بسيطة قدرها ${rate}$ بالمئة سنويًا. كم يصبح رصيده بعد {counted(years, 'year')} بالدينار؟",
                f"${right}$",
                [(f"${capital + gain}$", "one_year_only"), (f"${years * gain}$", "capital_forgotten"),
                 (f"${capital + years * rate}$", "rate_as_amount")],
                "الفائدة البسيطة نفسها كل سنة: الأرصدة تشكل متتالية حسابية أساسها الفائدة السنوية.",
                [f"${capital} \\times \\frac{{{rate}}}{{100}} = {gain}$",
                 f"$u_{{{years}}} = {capital} + {years} \\times {gain} = {right}$"], rank=1)


def _doubling(capital, years):
    """A population or capital that doubles each year: geometric with ratio 2."""
    right = capital * 2 ** years
    return item(f"يتضاعف عدد مشتركي موقع كل سنة. كان عددهم ${capital}$ في البداية. كم يصبح عددهم بعد {counted(years, 'year')}؟",
                f"${right}$",
                [(f"${capital * 2 * years}$", "arithmetic_confusion"), (f"${capital * 2 ** (years - 1)}$", "index_shift"),
                 (f"${capital + 2 * years}$", "add_instead")],
                "التضاعف كل سنة يعني الضرب في 2 كل سنة: متتالية هندسية أساسها 2.",
                [f"$u_{{{years}}} = {capital} \\times 2^{{{years}}}$", f"$u_{{{years}}} = {right}$"], rank=2)


def _interest_method(capital, rate):
    gain = capital * rate // 100
    return item(f"رصيد بفائدة بسيطة: $u_0 = {capital}$ والفائدة السنوية ${gain}$ دج. عبارة الرصيد بعد n سنة هي:",
                f"$u_n = {capital} + {gain}n$",
                [(f"$u_n = {capital} \\times {gain}^{{n}}$", "arithmetic_confusion"), (f"$u_n = {gain}n$", "capital_forgotten")],
                "نضيف الفائدة نفسها كل سنة.",
                [f"$u_1 = {capital} + {gain} = {capital + gain}$", f"$u_n = {capital} + {gain}n$"], rank=2)


def _interest_error(capital, rate, years):
    gain = capital * rate // 100
    return item(f"أودع ${capital}$ دج بفائدة بسيطة ${rate}$ بالمئة سنويًا. قال تلميذ إن الرصيد بعد {counted(years, 'year')} هو ${years * gain}$ دج. ما الرصيد الصحيح؟",
                f"${capital + years * gain}$",
                [(f"${years * gain}$", "capital_forgotten"), (f"${capital + gain}$", "one_year_only")],
                "حسب التلميذ الفوائد وحدها ونسي المبلغ المودع.",
                [f"${capital} + {years} \\times {gain} = {capital + years * gain}$"], rank=3)


SEQ_SAVINGS = Skill(
    "seq_savings", "المتتاليات في وضعيات الادخار والنمو",
    {"contexts": [{"level": "3AS", "stream": "economy_management", "module": "ECO_SEQ"}] +
                 [{"level": "3AS", "stream": s, "module": "LIT_SEQ"} for s in LETTERS]},
    "نمذجة رصيد بفائدة بسيطة بمتتالية حسابية، ونمو بالتضاعف بمتتالية هندسية، وحساب حدودهما.",
    "u_n = u_0 + nr, \\quad v_n = v_0 \\times q^{n}",
    "u_0 = 10000,\\ r = 500 \\Rightarrow u_{4} = 10000 + 4 \\times 500 = 12000",
    "u_0 = 10000,\\ r = 500 \\Rightarrow u_{4} = 4 \\times 500 = 2000",
    {"one_year_only": "حساب فائدة سنة واحدة فقط",
     "capital_forgotten": "نسيان المبلغ الأصلي",
     "rate_as_amount": "اعتبار النسبة المئوية مبلغًا",
     "arithmetic_confusion": "الخلط بين النمو الحسابي والهندسي",
     "index_shift": "الخلط بين الحد الأول $u_0$ و $u_1$",
     "add_instead": "جمع الرتبة والأساس بدل ضربهما"},
    [("simple_interest", "application", _simple_interest,
      [(10000, 5, 4), (20000, 4, 3), (50000, 2, 6), (8000, 10, 5), (15000, 6, 3), (40000, 3, 7), (12000, 5, 3),
       (30000, 4, 5), (25000, 8, 4)]),
     ("doubling", "application", _doubling,
      [(100, 3), (250, 4), (50, 5), (300, 3), (120, 3), (75, 4), (500, 3), (40, 6), (200, 5)]),
     ("general", "application", final._arith_general,
      [(6, 4, 10), (-3, 5, 7), (15, -2, 9), (2, 9, 6), (8, 3, 20), (-1, 7, 5), (20, -5, 4), (5, 5, 12)]),
     ("method", "method", _interest_method, [(10000, 3), (6000, 5)]),
     ("error", "error_analysis", _interest_error, [(20000, 5, 3), (9000, 10, 4)])])


# --- weighted mean -----------------------------------------------------------------------------

def _weighted(*marks):
    """marks: (mark, coefficient) pairs."""
    total = sum(m * c for m, c in marks)
    weight = sum(c for _, c in marks)
    right = F(total, weight)
    plain = F(sum(m for m, _ in marks), len(marks))
    listed = "، ".join(f"${m}$ بمعامل ${c}$" for m, c in marks)
    products = " + ".join(f"{m} \\times {c}" for m, c in marks)
    weights = " + ".join(str(c) for _, c in marks)
    return item(f"تحصّل تلميذ على العلامات: {listed}. احسب معدله.",
                f"${dec(right)}$",
                [(f"${dec(plain)}$", "coefficients_ignored"), (f"${dec(F(total, len(marks)))}$", "divide_by_count"),
                 (f"${total}$", "total_not_divided")],
                "نضرب كل علامة في معاملها، ثم نقسم المجموع على مجموع المعاملات.",
                [f"$\\frac{{{products}}}{{{weights}}}$",
                 _result(total, weight)], rank=2)


def _frequency_mean(*values):
    """values: (value, count) pairs of a frequency table."""
    total = sum(v * k for v, k in values)
    count = sum(k for _, k in values)
    right = F(total, count)
    listed = "، ".join(f"القيمة ${v}$ بتكرار ${k}$" for v, k in values)
    return item(f"سلسلة إحصائية: {listed}. احسب وسطها الحسابي.",
                f"${dec(right)}$",
                [(f"${dec(F(sum(v for v, _ in values), len(values)))}$", "coefficients_ignored"),
                 (f"${dec(F(total, len(values)))}$", "divide_by_count"), (f"${dec(F(count, len(values)))}$", "mean_of_counts")],
                "الوسط الحسابي هو مجموع جداءات القيم في تكراراتها مقسومًا على التكرار الكلي.",
                [_result(total, count)], rank=2)


def _mean_method(*marks):
    times = " \\times "
    top = " + ".join(f"{m}{times}{c}" for m, c in marks)
    bottom = " + ".join(str(c) for _, c in marks)
    listed = "، ".join(f"${m}$ بمعامل ${c}$" for m, c in marks)
    return item(f"لحساب معدل العلامات {listed} نكتب:",
                f"$\\frac{{{top}}}{{{bottom}}}$",
                [(f"$\\frac{{{' + '.join(str(m) for m, _ in marks)}}}{{{len(marks)}}}$", "coefficients_ignored"),
                 (f"$\\frac{{{top}}}{{{len(marks)}}}$", "divide_by_count")],
                "المعاملات تدخل في البسط وفي المقام معًا.",
                [_result(sum(m * c for m, c in marks), sum(c for _, c in marks))], rank=2)


def _mean_error(*marks):
    total = sum(m * c for m, c in marks)
    listed = "، ".join(f"${m}$ بمعامل ${c}$" for m, c in marks)
    weight = sum(c for _, c in marks)
    return item(f"علامات تلميذ: {listed}. قسم المجموع ${total}$ على ${len(marks)}$ فوجد ${dec(F(total, len(marks)))}$. ما المعدل الصحيح؟",
                f"${dec(F(total, weight))}$",
                [(f"${dec(F(total, len(marks)))}$", "divide_by_count"),
                 (f"${dec(F(sum(m for m, _ in marks), len(marks)))}$", "coefficients_ignored")],
                "نقسم على مجموع المعاملات لا على عدد العلامات.",
                [_result(total, weight)], rank=3)


MEAN_WEIGHTED = Skill(
    "lit_weighted_mean", "المعدل المتوازن والوسط الحسابي",
    {"contexts": [{"level": "2AS", "stream": s, "module": "LIT_DATA"} for s in LETTERS] +
                 [{"level": "3AS", "stream": s, "module": "LIT_DATA"} for s in LETTERS]},
    "حساب معدل علامات بمعاملات ووسط حسابي لسلسلة إحصائية من جدول تكرارات.",
    "\\bar{x} = \\frac{n_1x_1 + n_2x_2 + \\dots + n_px_p}{n_1 + n_2 + \\dots + n_p}",
    "\\frac{12 \\times 3 + 15 \\times 2 + 9 \\times 1}{3 + 2 + 1} = \\frac{75}{6} = 12{,}5",
    "\\frac{12 \\times 3 + 15 \\times 2 + 9 \\times 1}{3 + 2 + 1} = \\frac{12 + 15 + 9}{3} = 12",
    {"coefficients_ignored": "إهمال المعاملات أو التكرارات",
     "divide_by_count": "القسمة على عدد القيم بدل مجموع المعاملات",
     "total_not_divided": "نسيان القسمة على مجموع المعاملات",
     "mean_of_counts": "حساب وسط التكرارات بدل وسط القيم"},
    [("marks", "application", _weighted,
      [((12, 3), (15, 2), (9, 1)), ((14, 2), (10, 3), (16, 1)), ((8, 1), (13, 4), (11, 3)), ((15, 3), (12, 1), (6, 2)),
       ((10, 2), (17, 2), (7, 1)), ((9, 4), (14, 1), (12, 3)), ((16, 2), (11, 1), (13, 2)), ((18, 1), (10, 2), (12, 2)),
       ((7, 3), (15, 2), (11, 5))]),
     ("table", "application", _frequency_mean,
      [((2, 3), (4, 5), (6, 2)), ((10, 4), (12, 6), (15, 5)), ((1, 7), (3, 2), (5, 1)), ((8, 2), (9, 5), (11, 3)),
       ((0, 4), (2, 6), (5, 2)), ((12, 3), (14, 4), (16, 1)), ((3, 5), (6, 3), (9, 2)), ((5, 6), (7, 2), (10, 2)),
       ((20, 1), (15, 3), (10, 4))]),
     ("marks_more", "application", _weighted,
      [((11, 2), (14, 3)), ((9, 1), (16, 3)), ((13, 4), (8, 1)), ((17, 2), (12, 3)), ((6, 3), (14, 2)),
       ((15, 1), (10, 4)), ((12, 5), (18, 1)), ((8, 2), (13, 3))]),
     ("method", "method", _mean_method, [((13, 2), (9, 3)), ((16, 1), (11, 4))]),
     ("error", "error_analysis", _mean_error, [((14, 3), (8, 1)), ((10, 2), (16, 3))])])

SKILLS = [SEQ_SAVINGS, MEAN_WEIGHTED]

MODULES = {
    "ECO_SEQ": {"title": "المتتاليات لشعبة تسيير واقتصاد",
                "checklist": ["أنمذج رصيدًا بفائدة بسيطة بمتتالية حسابية", "أميّز النمو بالتضاعف"]},
    "LIT_SEQ": {"title": "المتتاليات للشعب الأدبية",
                "checklist": ["أحسب حدًّا من متتالية حسابية", "أنمذج وضعية نمو بمتتالية"]},
    "LIT_DATA": {"title": "الإحصاء للشعب الأدبية",
                 "checklist": ["أحسب معدلًا بمعاملات", "أحسب وسطًا حسابيًا من جدول تكرارات"]},
}


# --- derivative of polynomial functions: cost and marginal cost ----------------------------------

def _marginal_cost(a, b, c, q):
    right = 2 * a * q + b
    return item(f"تكلفة إنتاج $x$ وحدة هي $C(x) = {poly([a, b, c])}$. احسب التكلفة الحدية $C'({q})$.",
                f"${right}$",
                [(f"${a * q * q + b * q + c}$", "value_instead"), (f"${2 * a * q + b + c}$", "constant_kept"),
                 (f"${a * q + b}$", "exponent_not_multiplied")],
                "التكلفة الحدية هي قيمة المشتقة: اشتق أوّلًا ثم عوّض.",
                [f"$C'(x) = {poly([2 * a, b])}$", f"$C'({q}) = {2 * a} \\times {q} + {b} = {right}$"], rank=2)


def _eco_derivative_method(a, b, c):
    return item(f"لحساب $C'(x)$ حيث $C(x) = {poly([a, b, c])}$ نكتب:",
                f"$C'(x) = {poly([2 * a, b])}$",
                [(f"$C'(x) = {poly([2 * a, b + c])}$", "constant_kept"), (f"$C'(x) = {poly([a, b])}$", "exponent_not_multiplied")],
                "نشتق حدًّا بحد، ومشتقة الثابت معدومة.",
                [f"$({poly([a, 0, 0])})' = {poly([2 * a, 0])}$"], rank=2)


def _eco_derivative_error(a, b, c, q):
    return item(f"لحساب التكلفة الحدية عند ${q}$ حيث $C(x) = {poly([a, b, c])}$ عوّض تلميذ في $C$ فوجد ${a * q * q + b * q + c}$. ما القيمة الصحيحة؟",
                f"${2 * a * q + b}$",
                [(f"${a * q * q + b * q + c}$", "value_instead"), (f"${2 * a * q + b + c}$", "constant_kept")],
                "التكلفة الحدية تُقرأ على المشتقة لا على الدالة.",
                [f"$C'(x) = {poly([2 * a, b])}$", f"$C'({q}) = {2 * a * q + b}$"], rank=3)


def _eco_skill():
    return Skill(
        "eco_derivative", "المشتقة والتكلفة الحدية",
        {"contexts": [{"level": "3AS", "stream": "economy_management", "module": "ECO_FUN"}] +
                     [{"level": "3AS", "stream": s, "module": "LIT_FUN"} for s in LETTERS]},
        "اشتقاق دالة كثير حدود وحساب التكلفة الحدية.",
        "(ax^{2} + bx + c)' = 2ax + b",
        "C(x) = x^{2} + 4x + 100 \\Rightarrow C'(10) = 2 \\times 10 + 4 = 24",
        "C(x) = x^{2} + 4x + 100 \\Rightarrow C'(10) = 240",
        {**{k: base.BASE_DERIVATIVES.misconceptions[k] for k in ("exponent_not_multiplied", "exponent_kept",
                                                                   "constant_kept", "linear_term_dropped")},
         "value_instead": "حساب قيمة الدالة بدل قيمة مشتقتها"},
        [("marginal", "application", _marginal_cost,
          [(1, 4, 100, 10), (2, 5, 50, 6), (3, 2, 80, 4), (1, 10, 200, 15), (2, 3, 40, 8), (4, 1, 60, 5), (1, 6, 90, 12),
           (3, 5, 70, 3), (2, 8, 120, 7)]),
         ("trinomial", "application", base._trinomial,
          [(2, 7, -3), (-1, 5, 4), (3, -6, 2), (4, 2, -9), (-2, 8, 1), (5, -3, 6), (1, -8, 5), (6, 4, -2), (-3, 9, 7)]),
         ("monomial", "application", base._monomial, [(2, 3), (5, 4), (-3, 2), (4, 3), (6, 5), (-2, 4), (3, 5), (7, 2)]),
         ("method", "method", _eco_derivative_method, [(3, 5, 20), (2, -4, 15)]),
         ("error", "error_analysis", _eco_derivative_error, [(1, 3, 50, 10), (2, 4, 30, 5)])])


ECO_DERIVATIVE = _eco_skill()
SKILLS.append(ECO_DERIVATIVE)
MODULES.update({
    "ECO_FUN": {"title": "الدوال لشعبة تسيير واقتصاد",
                "checklist": ["أحسب مشتقة دالة كثير حدود", "أستعمل المشتقة في دراسة تغيرات دالة"]},
    "LIT_FUN": {"title": "الدوال للشعب الأدبية",
                "checklist": ["أحسب مشتقة دالة كثير حدود", "أعوّض في المشتقة لا في الدالة"]},
})
