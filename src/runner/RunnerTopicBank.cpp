/*
 * Builds one multiple-choice question from a topic, a level and a handful of random draws. make
 * turns the topic into a Kind through two pairs of parallel tables, draws small operands, and
 * hands them with a row number from 0 to 8 to that kind's function. The function fills a Filled,
 * working out the answer in integers from the same operands it prints. make then adds two wrong
 * options, has them shuffled, and copies the result into the RunnerQuestion. The unit ties the two
 * halves together, because "%" switches how the wrong options are made.
 */
#include "runner/RunnerTopicBank.h"

#include "engine/SeededDraw.h"
#include "runner/RunnerFormat.h"
#include "runner/RunnerOptions.h"

#include <algorithm>
#include <array>

using RunnerFormat::fill;

// The position picks the templates, not the text: make uses one index for this list and for
// KINDS_3, so an entry added, removed or moved here needs the same change there. The clamp to 5-13
// in make also counts on nine entries. The text itself goes into template_id, so rewording an
// entry changes the ids of its questions.
const QStringList MathRunnerTopicBank::EXTRA_3 = {
    QStringLiteral("الاحتمالات"), QStringLiteral("المتتاليات"), QStringLiteral("الدوال"),
    QStringLiteral("المثلثات"),   QStringLiteral("المعادلات"),  QStringLiteral("الإحصاء"),
    QStringLiteral("الهندسة"),    QStringLiteral("الأعداد المركبة"), QStringLiteral("التكامل")};

// Paired with KINDS_4 by position in the same way. Geometry is at index 2 here but at index 6 in
// EXTRA_3, so an index means something only together with its own list.
const QStringList MathRunnerTopicBank::EXTRA_4 = {QStringLiteral("الاحتمالات"), QStringLiteral("الإحصاء"),
                                                  QStringLiteral("الهندسة"), QStringLiteral("النسب المئوية"),
                                                  QStringLiteral("المثلثات")};

namespace {

// A new kind needs a case in make's switch as well as a place in a table; without the case the
// question would keep the defaults of Filled, with an empty formula and the answer 0.
enum Kind { PROBABILITY, SEQUENCES, FUNCTIONS, TRIGONOMETRY, EQUATIONS, STATISTICS, GEOMETRY, COMPLEX, INTEGRATION,
            PERCENTAGES };
// The kinds of the entries of EXTRA_3 and EXTRA_4, in their order.
constexpr std::array<Kind, 9> KINDS_3{PROBABILITY, SEQUENCES, FUNCTIONS, TRIGONOMETRY, EQUATIONS,
                                      STATISTICS,  GEOMETRY,  COMPLEX,   INTEGRATION};
// If the size were raised without adding a value, this would still compile and the gap would be
// zero, which reads as PROBABILITY.
constexpr std::array<Kind, 5> KINDS_4{PROBABILITY, STATISTICS, GEOMETRY, PERCENTAGES, TRIGONOMETRY};

// What a template gives; the prompt, rule and unit keep their defaults unless it sets them.
struct Filled {
    // Formula text with the operands already filled in; the unknown is shown as a question mark or
    // as x.
    QString formula;
    // The answer is a whole number, so the templates choose their operands to make divisions and
    // roots come out exact.
    int v = 0;
    QString prompt = QStringLiteral("اختر الناتج.");
    QString rule;
    // Besides being shown after the numbers, this selects the option rule in make: "%" keeps the
    // options within 0-100, while "π" or an empty unit does not.
    QString unit;
};

// row = 3 × (level − 1) + variant
void probability(Filled& f, int row, int a, int b) {
    // Integer division recovers the level from the row: rows 3 to 5 give 2. Row 8 needs its own
    // prompt because rows 6 and 7 speak of two trials with success chance p, while row 8 is about
    // two events.
    const int level = row / 3 + 1;
    f.unit = QStringLiteral("%");
    f.prompt = level == 1 ? QStringLiteral("احسب الاحتمال بالنسبة المئوية؛ اكتب العدد قبل علامة ٪.")
               : level == 2 ? QStringLiteral("الحادثتان مستقلتان؛ احسب النسبة المئوية.")
               : row == 8   ? QStringLiteral("الحادثتان مستقلتان؛ احسب احتمال اتحادهما بالنسبة المئوية.")
                            : QStringLiteral("تجربتان مستقلتان لهما احتمال نجاح p؛ احسب النسبة المئوية.");
    static const QString COUNTING = QStringLiteral("P(A)=\\frac{n(A)}{n(\\Omega)},\\quad P(\\overline A)=1-P(A)");
    static const QString PRODUCT = QStringLiteral("P(A\\cap B)=P(A)P(B)");
    switch (row) {
    // a counts tenths, so one unit of a is worth 10 percent; in the next row it counts twentieths,
    // worth 5 each. With a = 3 the three rows of this level give 30, 15 and 70.
    case 0: f.formula = fill(u"P(A)=\\frac{%d}{10}=?\\%%", {a}); f.v = 10 * a; f.rule = COUNTING; break;
    case 1: f.formula = fill(u"P(A)=\\frac{%d}{20}=?\\%%", {a}); f.v = 5 * a; f.rule = COUNTING; break;
    case 2: f.formula = fill(u"P(A)=1-\\frac{%d}{10}=?\\%%", {a}); f.v = 100 - 10 * a; f.rule = COUNTING; break;
    case 3:
        f.formula = fill(u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(A\\cap B)=?\\%%", {a, b});
        // Tenths times tenths are hundredths, so the product is already a percentage: 3/10 and
        // 4/10 give 12.
        f.v = a * b;
        f.rule = PRODUCT;
        break;
    case 4:
        f.formula = fill(u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(A\\cap\\overline B)=?\\%%", {a, b});
        // The complement is taken in tenths before multiplying: a = 3 and b = 4 give 3 × 6 = 18.
        f.v = a * (10 - b);
        f.rule = PRODUCT;
        break;
    case 5:
        f.formula =
            fill(u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(\\overline A\\cap\\overline B)=?\\%%", {a, b});
        f.v = (10 - a) * (10 - b);
        f.rule = PRODUCT;
        break;
    case 6:
        f.formula = fill(u"p=\\frac{%d}{10},\\ P(X=1)=?\\%%", {a});
        // One success in two trials can come first or second, hence the factor 2: a = 3 gives 2 ×
        // 3 × 7 = 42.
        f.v = 2 * a * (10 - a);
        f.rule = QStringLiteral("P(X=1)=2p(1-p)");
        break;
    case 7:
        f.formula = fill(u"p=\\frac{%d}{10},\\ P(X\\geq1)=?\\%%", {a});
        // Subtracts the chance of two failures from the whole: a = 3 gives 100 − 49 = 51.
        f.v = 100 - (10 - a) * (10 - a);
        f.rule = QStringLiteral("P(X\\geq1)=1-(1-p)^2");
        break;
    default:
        f.formula = fill(u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(A\\cup B)=?\\%%", {a, b});
        // The single terms are scaled by 10 to match the hundredths of the product: a = 3 and b =
        // 4 give 30 + 40 − 12 = 58. With both operands in 1-9 the result runs from 19 to 99.
        f.v = 10 * a + 10 * b - a * b;
        f.rule = QStringLiteral("P(A\\cup B)=P(A)+P(B)-P(A)P(B)");
        break;
    }
}

// b serves as the known term and a as the common difference; x is the index asked for in rows 3
// and 4.
void sequences(Filled& f, int row, int a, int b, int x) {
    f.prompt = QStringLiteral("اقرأ المعطيات وحدّد الحد المطلوب.");
    static const QString RULE_1 = QStringLiteral("u_n=u_0+nr");
    static const QString RULE_2 = QStringLiteral("u_n=u_0+nr,\\quad v_n=v_0q^n");
    static const QString RULE_3 = QStringLiteral("u_{n+k}=u_n+kr,\\quad S=u_0+u_1+u_2");
    switch (row) {
    case 0: f.formula = fill(u"u_0=%d,\\ r=%d,\\ u_1=?", {b, a}); f.v = a + b; f.rule = RULE_1; break;
    case 1: f.formula = fill(u"u_n=%dn+%d,\\ u_1=?", {a, b}); f.v = a + b; f.rule = RULE_1; break;
    case 2: f.formula = fill(u"u_n=%dn+%d,\\ u_{n+1}-u_n=?", {a, b}); f.v = a; f.rule = RULE_1; break;
    case 3: f.formula = fill(u"u_0=%d,\\ r=%d,\\ u_%d=?", {b, a, x}); f.v = b + a * x; f.rule = RULE_2; break;
    // The shift is 2 to the power x. As x is 2 or 3 and b at most 4, the answer stays at 32 or
    // below; b = 3 and x = 3 give 24.
    case 4: f.formula = fill(u"u_0=%d,\\ q=2,\\ u_%d=?", {b, x}); f.v = b * (1 << x); f.rule = RULE_2; break;
    case 5: f.formula = fill(u"u_0=%d,\\ u_{n+1}=u_n+%d,\\ u_2=?", {b, a}); f.v = b + 2 * a; f.rule = RULE_2; break;
    // The sum is b + (b + a) + (b + 2a); b = 1 and a = 4 give 1 + 5 + 9 = 15.
    case 6: f.formula = fill(u"u_0=%d,\\ r=%d,\\ u_0+u_1+u_2=?", {b, a}); f.v = 3 * b + 3 * a; f.rule = RULE_3; break;
    // With the ratio fixed at 2 the terms are b, 2b and 4b, which is where the 7 comes from.
    case 7: f.formula = fill(u"u_0=%d,\\ q=2,\\ u_0+u_1+u_2=?", {b}); f.v = 7 * b; f.rule = RULE_3; break;
    default: f.formula = fill(u"u_2=%d,\\ r=%d,\\ u_4=?", {b, a}); f.v = b + 2 * a; f.rule = RULE_3; break;
    }
}

void functions(Filled& f, int row, int a, int b, int x) {
    f.prompt = QStringLiteral("عوّض بالقيمة المحددة في الدالة.");
    f.rule = QStringLiteral("x\\mapsto f(x)");
    switch (row) {
    case 0: f.formula = fill(u"f(x)=%dx+%d,\\ f(0)=?", {a, b}); f.v = b; break;
    case 1: f.formula = fill(u"f(x)=%dx+%d,\\ f(1)=?", {a, b}); f.v = a + b; break;
    case 2: f.formula = fill(u"f(x)=%d,\\ f(%d)=?", {a, x}); f.v = a; break;
    case 3: f.formula = fill(u"f(x)=%dx+%d,\\ f(%d)=?", {a, b, x}); f.v = a * x + b; break;
    case 4: f.formula = fill(u"f(x)=x^2+%d,\\ f(%d)=?", {b, x}); f.v = x * x + b; break;
    case 5: f.formula = fill(u"f(x)=%dx^2,\\ f(1)=?", {a}); f.v = a; break;
    case 6: f.formula = fill(u"f(x)=%dx^2+%dx,\\ f(%d)=?", {a, b, x}); f.v = a * x * x + b * x; break;
    // Works backwards: x is drawn first and the printed image is computed from it, so the solution
    // is whole. With a = 4, b = 3 and x = 2 the text shows f(x) = 11 and the answer is 2.
    case 7: f.formula = fill(u"f(x)=%dx+%d,\\ f(x)=%d,\\ x=?", {a, b, a * x + b}); f.v = x; break;
    // g is applied first, so b is added before multiplying: a = 4, b = 3 and x = 2 give 4 × 5 =
    // 20, not 11.
    default: f.formula = fill(u"f(x)=%dx,\\ g(x)=x+%d,\\ f(g(%d))=?", {a, b, x}); f.v = a * (x + b); break;
    }
}

// Sets no prompt, so the default of Filled is shown. The angles are ones whose sine, cosine or
// tangent is 0, ±1 or ½, which lets the answers stay whole.
void trigonometry(Filled& f, int row, int a, int b) {
    static const QString RULE_1 = QStringLiteral("\\sin0=0,\\quad\\cos0=1,\\quad\\sin\\frac{\\pi}{2}=1");
    static const QString RULE_2 = QStringLiteral("\\cos\\pi=-1,\\quad\\sin^2x+\\cos^2x=1");
    static const QString RULE_3 = QStringLiteral("\\cos\\frac{\\pi}{3}=\\sin\\frac{\\pi}{6}=\\frac12");
    switch (row) {
    case 0: f.formula = fill(u"%d\\sin(0)+%d=?", {a, b}); f.v = b; f.rule = RULE_1; break;
    case 1: f.formula = fill(u"%d\\cos(0)=?", {a}); f.v = a; f.rule = RULE_1; break;
    case 2: f.formula = fill(u"%d\\sin(\\frac{\\pi}{2})=?", {a}); f.v = a; f.rule = RULE_1; break;
    // The one row here with a negative answer; the plain options in make allow that, since they
    // are not held to a range.
    case 3: f.formula = fill(u"%d\\cos(\\pi)=?", {a}); f.v = -a; f.rule = RULE_2; break;
    case 4: f.formula = fill(u"%d(\\sin^2x+\\cos^2x)=?", {a}); f.v = a; f.rule = RULE_2; break;
    case 5: f.formula = fill(u"%d\\tan(\\frac{\\pi}{4})=?", {a}); f.v = a; f.rule = RULE_2; break;
    // The coefficient is printed doubled because the cosine is ½: a = 5 shows 10 and the answer is
    // 5. The sine row below does the same.
    case 6: f.formula = fill(u"%d\\cos(\\frac{\\pi}{3})=?", {2 * a}); f.v = a; f.rule = RULE_3; break;
    case 7: f.formula = fill(u"%d\\sin(\\frac{\\pi}{6})=?", {2 * a}); f.v = a; f.rule = RULE_3; break;
    default: f.formula = fill(u"%d(1-\\cos\\pi)=?", {a}); f.v = 2 * a; f.rule = RULE_3; break;
    }
}

// The solution is picked first and the right-hand side computed from it, so no drawn operands can
// lead to a fraction.
void equations(Filled& f, int row, int a, int b, int x) {
    f.prompt = QStringLiteral("حل المعادلة لإيجاد x.");
    f.rule = QStringLiteral("ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0");
    switch (row) {
    case 0: f.formula = fill(u"%dx=%d", {a, a * b}); f.v = b; break;
    case 1: f.formula = fill(u"x+%d=%d", {a, a + b}); f.v = b; break;
    case 2: f.formula = fill(u"2x=%d", {2 * a}); f.v = a; break;
    case 3: f.formula = fill(u"%dx+%d=%d", {a, b, a * x + b}); f.v = x; break;
    case 4: f.formula = fill(u"%d(x+%d)=%d", {a, b, a * (x + b)}); f.v = x; break;
    case 5: f.formula = fill(u"\\frac{x}{%d}=%d", {a, b}); f.v = a * b; break;
    // The coefficients differ by exactly 1, so moving terms leaves x alone: a = 3, b = 2 and x = 3
    // print 4x+2=3x+5.
    case 6: f.formula = fill(u"%dx+%d=%dx+%d", {a + 1, b, a, b + x}); f.v = x; break;
    // The printed condition x > 0 is needed because −a solves the equation too.
    case 7: f.formula = fill(u"x^2=%d,\\ x>0", {a * a}); f.v = a; break;
    default: f.formula = fill(u"2(x+%d)=%d", {a, 2 * a + 2 * b}); f.v = b; break;
    }
}

void statistics(Filled& f, int row, int a, int b) {
    f.rule = QStringLiteral("\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}");
    switch (row) {
    case 0:
        f.formula = fill(u"\\overline x=\\frac{%d+%d+%d}{3}=?", {a, a + 2, a + 4});
        f.v = a + 2;
        f.prompt = QStringLiteral("احسب المتوسط الحسابي.");
        break;
    case 1:
        // The prompt says the numbers are in order, which holds because a is positive: b < a + b <
        // 2a + b.
        f.formula = fill(u"\\mathrm{Med}(%d,%d,%d)=?", {b, a + b, 2 * a + b});
        f.v = a + b;
        f.prompt = QStringLiteral("الأعداد مرتبة؛ اختر الوسيط.");
        f.rule = QStringLiteral("x_1\\leq x_2\\leq x_3,\\quad \\mathrm{Med}=x_2");
        break;
    case 2:
        f.formula = fill(u"R=%d-%d=?", {5 * a, 2 * a});
        f.v = 3 * a;
        f.prompt = QStringLiteral("احسب المدى: أكبر قيمة ناقص أصغر قيمة.");
        f.rule = QStringLiteral("R=x_{max}-x_{min}");
        break;
    case 3:
        // Both values carry the same weight b, so it cancels and leaves the middle of a and a + 2:
        // a = 4 and b = 3 give (12 + 18) / 6 = 5.
        f.formula = fill(u"\\overline x=\\frac{%d\\times%d+%d\\times%d}{%d}=?", {a, b, a + 2, b, 2 * b});
        f.v = a + 1;
        break;
    case 4: f.formula = fill(u"\\overline x=\\frac{%d+%d}{2}=?", {a, a + 2 * b}); f.v = a + b; break;
    case 5: f.formula = fill(u"\\overline x=\\frac{%d+%d+%d}{3}=?", {a + b, a + b, a + b}); f.v = a + b; break;
    case 6:
        f.formula = fill(u"\\overline x=\\frac{%d+%d+%d}{3}=?", {3 * a, 3 * a + 3, 3 * a + 6});
        f.v = 3 * a + 3;
        break;
    // The total is 3a + 6, always divisible by 3: a = 4 gives (4 + 14) / 3 = 6.
    case 7: f.formula = fill(u"\\overline x=\\frac{%d+2\\times%d}{3}=?", {a, a + 3}); f.v = a + 2; break;
    // The three terms must add up to 3b. The first may be negative: a = 5 and b = 2 print −3+2+x
    // over 3, equal to 2, so x = 7.
    default: f.formula = fill(u"\\frac{%d+%d+x}{3}=%d,\\ x=?", {b - a, b, b}); f.v = a + b; break;
    }
}

void geometry(Filled& f, int row, int a, int b, int x) {
    static const QString PI = QStringLiteral("π");
    static const QString PI_PROMPT = QStringLiteral("اكتب معامل π في النتيجة.");
    switch (row) {
    case 0:
        f.formula = fill(u"L=%d,\\ l=%d,\\ P=?", {a, b});
        f.v = 2 * (a + b);
        f.prompt = QStringLiteral("مستطيل: احسب المحيط.");
        f.rule = QStringLiteral("P=2(L+l)");
        break;
    case 1:
        f.formula = fill(u"L=%d,\\ l=%d,\\ S=?", {a, b});
        f.v = a * b;
        f.prompt = QStringLiteral("مستطيل: احسب المساحة.");
        f.rule = QStringLiteral("S=Ll");
        break;
    case 2:
        // The base is printed as 2a so that halving the product leaves no fraction.
        f.formula = fill(u"b=%d,\\ h=%d,\\ S_{triangle}=?", {2 * a, b});
        f.v = a * b;
        f.prompt = QStringLiteral("مثلث: احسب المساحة.");
        f.rule = QStringLiteral("S=\\frac{bh}{2}");
        break;
    case 3:
        f.formula = fill(u"r=%d,\\ S_{cercle}=?\\pi", {a});
        // The answer is only the factor before π, which moves into the unit: r = 4 gives 16 with
        // the unit π. The other circle row and the cylinder follow the same rule.
        f.v = a * a;
        f.unit = PI;
        f.prompt = PI_PROMPT;
        f.rule = QStringLiteral("S=\\pi r^2");
        break;
    case 4:
        f.formula = fill(u"r=%d,\\ P_{cercle}=?\\pi", {a});
        f.v = 2 * a;
        f.unit = PI;
        f.prompt = PI_PROMPT;
        f.rule = QStringLiteral("P=2\\pi r");
        break;
    case 5:
        // The sides are the 3-4-5 triangle scaled by b, so the hypotenuse is whole: b = 2 gives 6,
        // 8 and 10.
        f.formula = fill(u"AB=%d,\\ AC=%d,\\ BC=?", {3 * b, 4 * b});
        f.v = 5 * b;
        f.prompt = QStringLiteral("مثلث قائم في A؛ احسب الوتر BC.");
        f.rule = QStringLiteral("BC^2=AB^2+AC^2");
        break;
    case 6:
        f.formula = fill(u"L=%d,\\ l=%d,\\ h=%d,\\ V=?", {a, b, x});
        f.v = a * b * x;
        f.prompt = QStringLiteral("متوازي مستطيلات: احسب الحجم.");
        f.rule = QStringLiteral("V=Llh");
        break;
    case 7:
        f.formula = fill(u"S=%d,\\ k=2,\\ S'=?", {a * b});
        // Lengths doubled make the area grow by 2² = 4.
        f.v = 4 * a * b;
        f.prompt = QStringLiteral("تكبير بمعامل 2؛ احسب المساحة الجديدة.");
        f.rule = QStringLiteral("S'=k^2S");
        break;
    default:
        f.formula = fill(u"r=%d,\\ h=%d,\\ V_{cylindre}=?\\pi", {a, b});
        f.v = a * a * b;
        f.unit = PI;
        f.prompt = QStringLiteral("أسطوانة: اكتب معامل π في الحجم.");
        f.rule = QStringLiteral("V=\\pi r^2h");
        break;
    }
}

void complex_numbers(Filled& f, int row, int a, int b, int x) {
    f.rule = QStringLiteral("i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2");
    switch (row) {
    case 0: f.formula = fill(u"\\mathrm{Re}(%d+%di)=?", {a, b}); f.v = a; break;
    case 1: f.formula = fill(u"\\mathrm{Im}(%d+%di)=?", {a, b}); f.v = b; break;
    case 2: f.formula = fill(u"%di^2=?", {a}); f.v = -a; break;
    case 3: f.formula = fill(u"\\mathrm{Re}((%d+%di)+(%d+%di))=?", {a, b, b, a}); f.v = a + b; break;
    // The cross terms cancel in a product with the conjugate, leaving a² + b², the value row 8
    // asks for as a squared modulus.
    case 4: f.formula = fill(u"(%d+%di)(%d-%di)=?", {a, b, a, b}); f.v = a * a + b * b; break;
    case 5: f.formula = fill(u"\\mathrm{Im}((%d+%di)+(%d+%di))=?", {a, b, x, a}); f.v = a + b; break;
    // The product expands to (ax − b) + (a + bx)i, and this row and the next ask for its two
    // parts: a = 5, b = 2 and x = 3 give 13 and 11.
    case 6: f.formula = fill(u"\\mathrm{Re}((%d+%di)(%d+i))=?", {a, b, x}); f.v = a * x - b; break;
    case 7: f.formula = fill(u"\\mathrm{Im}((%d+%di)(%d+i))=?", {a, b, x}); f.v = a + b * x; break;
    default: f.formula = fill(u"|%d+%di|^2=?", {a, b}); f.v = a * a + b * b; break;
    }
}

void integration(Filled& f, int row, int a, int b, int x) {
    f.prompt = QStringLiteral("احسب التكامل المحدد.");
    f.rule = QStringLiteral("\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f");
    switch (row) {
    case 0: f.formula = fill(u"\\int_0^1 %d\\,dx=?", {a}); f.v = a; break;
    case 1: f.formula = fill(u"\\int_0^{%d}1\\,dx=?", {a}); f.v = a; break;
    // The coefficient is printed as 2a because integrating x over 0 to 1 gives ½. Rows 4, 5 and 8
    // use 2a, 3a or 2b to cancel the ½ or ⅓ in the same way.
    case 2: f.formula = fill(u"\\int_0^1 %dx\\,dx=?", {2 * a}); f.v = a; break;
    case 3: f.formula = fill(u"\\int_0^{%d}%d\\,dt=?", {x, a}); f.v = a * x; break;
    case 4: f.formula = fill(u"\\int_0^1(%dx+%d)\\,dx=?", {2 * a, b}); f.v = a + b; break;
    case 5: f.formula = fill(u"\\int_0^1 %dx^2\\,dx=?", {3 * a}); f.v = a; break;
    // The bound ln 2 makes the integral of the exponential 2 − 1 = 1, so a is the answer; the next
    // row gets its 1 from ln e − ln 1.
    case 6: f.formula = fill(u"\\int_0^{\\ln2}%de^x\\,dx=?", {a}); f.v = a; break;
    case 7: f.formula = fill(u"\\int_1^e\\frac{%d}{x}\\,dx=?", {a}); f.v = a; break;
    default: f.formula = fill(u"\\int_0^1(%dx^2+%dx)\\,dx=?", {3 * a, 2 * b}); f.v = a + b; break;
    }
}

void percentages(Filled& f, int row, int a, int b) {
    f.prompt = QStringLiteral("احسب؛ إذا ظهر الرمز ٪ فأدخل معامل النسبة.");
    // This text does not go through fill, so its percent sign is single, while the formats below
    // write it twice.
    f.rule = QStringLiteral("p\\%=\\frac{p}{100}");
    // Only rows 2, 5 and 8 ask for a percentage. The others show a percent sign in the formula but
    // have a plain number as answer, so they must not get the unit or the 0-100 options.
    if (row % 3 == 2) f.unit = QStringLiteral("%");
    switch (row) {
    case 0: f.formula = fill(u"10\\%%\\times%d=?", {10 * a}); f.v = a; break;
    case 1: f.formula = fill(u"50\\%%\\times%d=?", {2 * a}); f.v = a; break;
    case 2: f.formula = fill(u"\\frac{%d}{10}=?\\%%", {b}); f.v = 10 * b; break;
    case 3: f.formula = fill(u"25\\%%\\times%d=?", {4 * a}); f.v = a; break;
    // The printed base is 10a, so a tenth of it is exactly a: a = 4 gives 40 − 4 = 36.
    case 4: f.formula = fill(u"%d-10\\%%\\times%d=?", {10 * a, 10 * a}); f.v = 9 * a; break;
    case 5: f.formula = fill(u"\\frac{%d}{20}=?\\%%", {b}); f.v = 5 * b; break;
    case 6: f.formula = fill(u"%d+20\\%%\\times%d=?", {5 * a, 5 * a}); f.v = 6 * a; break;
    case 7: f.formula = fill(u"%d(1-50\\%%)=?", {2 * a}); f.v = a; break;
    // a cancels, so the answer is 20 whatever was drawn and only the printed fraction varies, such
    // as 3/15.
    default: f.formula = fill(u"\\frac{%d}{%d}=?\\%%", {a, 5 * a}); f.v = 20; break;
    }
}

// The answer, then v + a, v − b, v ± 1, v ± 2, each held to 0-100 and taken when new.
void percent_options(std::vector<int>& options, int v, int a, int b) {
    options = {v};
    for (const int candidate : {v + a, v - b, v + 1, v - 1, v + 2, v - 2}) {
        if (options.size() == 3) break;
        // Holding comes before the duplicate test because it can make two values equal. With v =
        // 99 and a = b = 9 the first candidate 108 becomes 100 and the second is 90, giving 99,
        // 100 and 90. The steps of 1 and 2 are needed when v is 0 or 100, where one side collapses
        // onto v.
        const int held = std::clamp(candidate, 0, 100);
        if (std::find(options.begin(), options.end(), held) == options.end()) options.push_back(held);
    }
}

}  // namespace

RunnerQuestion MathRunnerTopicBank::make(const QString& y, int topic, int level, int n, std::mt19937& r) {
    const bool senior = y == QLatin1String("3AS");
    // Clamping before subtracting keeps the index inside both tables: for 3AS, topic 20 becomes 13
    // and index 8, and topic 2 becomes 5 and index 0.
    const int index = senior ? std::clamp(topic, 5, 13) - 5 : std::clamp(topic, 3, 7) - 3;
    const Kind kind = senior ? KINDS_3[std::size_t(index)] : KINDS_4[std::size_t(index)];
    const QString& key = senior ? EXTRA_3[index] : EXTRA_4[index];
    level = std::clamp(level, 1, 3);

    // The draws share one generator, so adding, removing or reordering one changes what a given
    // generator state produces. a is at least 2 and b at least 1, which the templates need for
    // divisors and for options that differ.
    int a = SeededDraw::between(r, 2, 6);
    int b = SeededDraw::between(r, 1, 4);
    const int x = SeededDraw::between(r, 2, 3);
    const int variant = SeededDraw::between(r, 0, 2);
    if (kind == PROBABILITY) {
        // Probabilities need tenths from 1 to 9, which excludes the impossible and the certain
        // event. The first a and b are dropped, yet they have already advanced the generator.
        a = SeededDraw::between(r, 1, 9);
        b = SeededDraw::between(r, 1, 9);
    }

    Filled f;
    const int row = 3 * (level - 1) + variant;
    switch (kind) {
    case PROBABILITY: probability(f, row, a, b); break;
    case SEQUENCES: sequences(f, row, a, b, x); break;
    case FUNCTIONS: functions(f, row, a, b, x); break;
    case TRIGONOMETRY: trigonometry(f, row, a, b); break;
    case EQUATIONS: equations(f, row, a, b, x); break;
    case STATISTICS: statistics(f, row, a, b); break;
    case GEOMETRY: geometry(f, row, a, b, x); break;
    case COMPLEX: complex_numbers(f, row, a, b, x); break;
    case INTEGRATION: integration(f, row, a, b, x); break;
    case PERCENTAGES: percentages(f, row, a, b); break;
    }

    RunnerQuestion q;
    q.value = f.v;
    // Either branch puts the right answer first. In the plain one the three values cannot
    // coincide, since v − b < v < v + a; they may be zero or negative.
    if (f.unit == QLatin1String("%"))
        percent_options(q.options, f.v, a, b);
    else
        q.options = {f.v, f.v + a, f.v - b};
    // The options must be complete before this call; code after it can no longer count on the
    // answer being at index 0.
    RunnerOptions::shuffle_and_mark(q, r);
    q.prompt = f.prompt;
    q.formula = f.formula;
    // The unit is passed as an argument, so its percent sign never becomes part of the format.
    q.explanation = fill(u"نطبّق القاعدة على المعطيات؛ النتيجة %d%s. راجع العملية ثم جرّب بوابة جديدة.", {f.v, f.unit});
    q.rule_formula = f.rule;
    RunnerOptions::identify(q, key, y, a, b, x, n, topic);
    q.difficulty = level;
    q.variant = variant;
    // Holds the topic name, clamped level and variant but not the operands, so questions from one
    // template share an id even when their numbers differ.
    q.template_id = fill(u"extra_%s_%d_%d", {key, level, variant});
    q.mode = QStringLiteral("topic_adventure");
    q.answer_unit = f.unit;
    return q;
}
