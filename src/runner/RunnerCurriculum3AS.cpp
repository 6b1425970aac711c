// The 3AS curriculum questions: derivatives, exp, ln, simple computation and limits, three
// templates per stage level, each carrying the rule it exercises.
#include "runner/MathRunnerModel.h"

#include "engine/SeededDraw.h"
#include "runner/RunnerFormat.h"
#include "runner/RunnerOptions.h"
#include "runner/RunnerTopicBank.h"

#include <QStringList>
#include <algorithm>

using RunnerFormat::fill;

namespace {

// What a template hands back: the texts and the right answer v, from which the options are built
// later.
struct Filled {
    QString formula;
    int v = 0;
    QString explanation;
    QString prompt;  // empty: the topic's own
};

// row = 3 × (level − 1) + variant
void derivatives(Filled& f, int row, int a, int b, int x) {
    // Callers pass a from 2 to 6, b from 1 to 4 and x as 2 or 3. In each case v is set before the
    // explanation, because the explanation prints it.
    switch (row) {
    case 0:
        f.formula = fill(u"f(x)=%dx+%d,\\quad f'(x)=?", {a, b});
        f.v = a;
        f.explanation = fill(u"مشتقة ax + b هي a؛ إذن الجواب %d.", {f.v});
        break;
    case 1:
        f.formula = fill(u"f(x)=%dx^2,\\quad f'(1)=?", {a});
        // The x in 2ax is 1 here, so a = 5 gives 10.
        f.v = 2 * a;
        f.explanation = fill(u"f′(x) = 2ax؛ عند 1 نحصل على 2 × %d = %d.", {a, f.v});
        break;
    case 2:
        // The constant is shown as one number, so a = 4 and b = 3 print 7, while the answer is 0
        // for every draw.
        f.formula = fill(u"f(x)=%d,\\quad f'(x)=?", {a + b});
        f.v = 0;
        f.explanation = QStringLiteral("مشتقة الدالة الثابتة تساوي صفرًا.");
        break;
    case 3:
        f.formula = fill(u"f(x)=%de^x,\\quad f'(0)=?", {a});
        f.v = a;
        f.explanation = fill(u"مشتقة aeˣ هي aeˣ؛ وe⁰ = 1، إذن f′(0) = %d.", {f.v});
        break;
    case 4:
        f.formula = fill(u"f(x)=%d\\ln(x),\\ x>0,\\quad f'(1)=?", {a});
        f.v = a;
        f.explanation = fill(u"على x > 0، المشتقة a/x؛ عند 1 تساوي %d.", {f.v});
        break;
    case 5:
        f.formula = fill(u"f(x)=%dx^2+%dx,\\quad f'(1)=?", {a, b});
        // With a = 3 and b = 4 the slope at 1 is 6 + 4 = 10.
        f.v = 2 * a + b;
        f.explanation = fill(u"f′(x) = 2ax + b؛ عند 1: 2 × %d + %d = %d.", {a, b, f.v});
        break;
    case 6:
        f.formula = fill(u"f(x)=e^{%dx},\\quad f'(0)=?", {a});
        f.v = a;
        f.explanation = fill(u"بالاشتقاق المركب: f′(x) = %de^(%dx)؛ عند 0 تكون القيمة %d.", {a, a, f.v});
        break;
    case 7:
        f.formula = fill(u"f(x)=\\ln(%dx+1),\\quad f'(0)=?", {a});
        // At 0 the denominator ax + 1 is 1, which leaves a alone as the answer.
        f.v = a;
        f.explanation = fill(u"f′(x) = %d/(%dx + 1)؛ عند 0 تساوي %d. الصفر ضمن مجال التعريف.", {a, a, f.v});
        f.prompt = QStringLiteral("على المجال ax + 1 > 0، احسب المشتقة عند الصفر.");
        break;
    default:
        f.formula = fill(u"f(x)=%dx^2+%dx,\\quad f'(%d)=?", {a, b, x});
        // The one derivative row that uses x: a = 3, b = 1 and x = 2 give 2 × 3 × 2 + 1 = 13. The
        // largest draw, 6, 4 and 3, gives 40.
        f.v = 2 * a * x + b;
        f.explanation = fill(u"f′(x) = 2ax + b؛ بالتعويض: 2 × %d × %d + %d = %d.", {a, x, b, f.v});
        break;
    }
}

void exp_properties(Filled& f, int row, int a, int b) {
    // Each row reduces to whole-number arithmetic on a and b, so no answer needs a rounded power
    // of e. Both are at least 1, which keeps every ln(a) and ln(b) here defined.
    switch (row) {
    case 0:
        f.formula = fill(u"%de^0=?", {a});
        f.v = a;
        f.explanation = fill(u"e⁰ = 1، لذا %d × 1 = %d.", {a, f.v});
        break;
    case 1:
        f.formula = fill(u"e^{\\ln(%d)}=?", {a});
        f.v = a;
        f.explanation = fill(u"لكل a > 0: e^(ln(a)) = a؛ والعدد %d موجب.", {a});
        break;
    case 2:
        f.formula = fill(u"e^0+%d=?", {b});
        f.v = 1 + b;
        f.explanation = fill(u"e⁰ = 1؛ إذن 1 + %d = %d.", {b, f.v});
        break;
    case 3:
        f.formula = fill(u"e^x=e^{%d},\\quad x=?", {a});
        f.v = a;
        f.explanation = fill(u"الدالة الأسية متزايدة تمامًا؛ تساوي الصورتين يعني x = %d.", {f.v});
        break;
    case 4:
        f.formula = fill(u"e^{\\ln(%d)}+%d=?", {a, b});
        f.v = a + b;
        f.explanation = fill(u"نستعمل e^(ln(a)) = a؛ إذن %d + %d = %d.", {a, b, f.v});
        break;
    case 5:
        f.formula = fill(u"\\frac{e^{%d}}{e^{%d}}+%d=?", {a, a, b});
        // The two exponents are the same number, so the quotient is 1 whatever a is; b = 3 gives
        // 4.
        f.v = 1 + b;
        f.explanation = fill(u"العدد e^%d موجب؛ قسمته على نفسه تعطي 1، ثم 1 + %d = %d.", {a, b, f.v});
        break;
    case 6:
        f.formula = fill(u"e^{\\ln(%d)+\\ln(%d)}=?", {a, b});
        // Adding the logarithms multiplies their arguments: a = 4 and b = 3 give 12, not 7.
        f.v = a * b;
        f.explanation = fill(u"للعددين الموجبين: ln(a) + ln(b) = ln(ab)، إذن النتيجة %d × %d = %d.", {a, b, f.v});
        break;
    case 7:
        // The exponent is built as 2a so that halving it gives a whole x: a = 5 shows 10 and the
        // answer is 5.
        f.formula = fill(u"e^{2x}=e^{%d},\\quad x=?", {2 * a});
        f.v = a;
        f.explanation = fill(u"بتساوي الأسّين: 2x = %d؛ بالقسمة على 2 نجد x = %d.", {2 * a, f.v});
        break;
    default:
        f.formula = fill(u"%de^0+e^{\\ln(%d)}=?", {a, b});
        f.v = a + b;
        f.explanation = fill(u"e⁰ = 1 وe^(ln(b)) = b لأن b موجب؛ النتيجة %d + %d = %d.", {a, b, f.v});
        break;
    }
}

void ln_properties(Filled& f, int row, int a, int b) {
    // As with the exponentials, the arguments are 1, e, powers of e or small positive numbers, so
    // each expression is defined and comes out whole.
    switch (row) {
    case 0:
        f.formula = fill(u"\\ln(1)+%d=?", {b});
        f.v = b;
        f.explanation = fill(u"ln(1) = 0؛ إذن 0 + %d = %d.", {b, f.v});
        break;
    case 1:
        f.formula = fill(u"\\ln(e^{%d})=?", {a});
        f.v = a;
        f.explanation = fill(u"ln(e^a) = a لكل عدد حقيقي a؛ هنا الجواب %d.", {f.v});
        break;
    case 2:
        f.formula = fill(u"\\ln(e)+%d=?", {b});
        f.v = 1 + b;
        f.explanation = fill(u"ln(e) = 1؛ إذن 1 + %d = %d.", {b, f.v});
        break;
    case 3:
        f.formula = fill(u"\\ln(e^{%d})-\\ln(e^{%d})=?", {a, b});
        // The only template in these five functions whose answer can be negative: a = 2 and b = 4
        // give -2, and equal draws give 0. Anything that builds options from v has to cope with
        // both.
        f.v = a - b;
        f.explanation = fill(u"ln(e^a) = a؛ إذن %d − %d = %d.", {a, b, f.v});
        break;
    case 4:
        f.formula = fill(u"\\ln(e^{%d})+\\ln(e^{%d})=?", {a, b});
        f.v = a + b;
        f.explanation = fill(u"نحسب كل لوغاريتم أولًا، فنجد %d + %d = %d.", {a, b, f.v});
        break;
    case 5:
        f.formula = fill(u"%d\\ln(e)+\\ln(1)=?", {a});
        f.v = a;
        f.explanation = fill(u"ln(e) = 1 وln(1) = 0؛ إذن %d × 1 + 0 = %d.", {a, f.v});
        break;
    case 6:
        f.formula = fill(u"\\ln(e^{%d}\\times e^{%d})=?", {a, b});
        // The exponents add although the formula shows a product: a = 3 and b = 2 give 5.
        f.v = a + b;
        f.explanation = fill(u"العاملان موجبان؛ ln(e^a × e^b) = ln(e^(a+b)) = %d + %d = %d.", {a, b, f.v});
        break;
    case 7:
        f.formula = fill(u"\\ln((e^{%d})^2)=?", {a});
        f.v = 2 * a;
        f.explanation = fill(u"(e^a)² = e^(2a)، إذن اللوغاريتم يساوي 2 × %d = %d.", {a, f.v});
        break;
    default:
        f.formula = fill(u"\\ln(x-%d)=\\ln(%d),\\quad x=?", {a, b});
        // Since b is at least 1, a + b is greater than a, so the solution lies inside the domain x
        // > a for every draw. Letting b reach 0 would break this.
        f.v = a + b;
        f.explanation =
            fill(u"بتساوي اللوغاريتمين: x − %d = %d، إذن x = %d؛ وهو أكبر من %d، لذا الحل مقبول.", {a, b, f.v, a});
        f.prompt = fill(u"على المجال x > %d، حل المعادلة.", {a});
        break;
    }
}

void simple_computation(Filled& f, int row, int a, int b, int x) {
    // Rows 0 to 2 use one operation, rows 3 to 5 mix two, and rows 6 to 8 add brackets, squares or
    // a function value.
    switch (row) {
    case 0:
        f.formula = fill(u"%d+%d=?", {a, b});
        f.v = a + b;
        f.explanation = fill(u"نجمع: %d + %d = %d.", {a, b, f.v});
        break;
    case 1:
        f.formula = fill(u"%d\\times %d=?", {a, b});
        f.v = a * b;
        f.explanation = fill(u"نضرب: %d × %d = %d.", {a, b, f.v});
        break;
    case 2:
        // The first number is built as a + b so that the difference is a and stays positive: a = 5
        // and b = 3 show 8 - 3.
        f.formula = fill(u"%d-%d=?", {a + b, b});
        f.v = a;
        f.explanation = fill(u"نطرح: %d − %d = %d.", {a + b, b, f.v});
        break;
    case 3:
        f.formula = fill(u"%d\\times %d+%d=?", {a, x, b});
        f.v = a * x + b;
        f.explanation = fill(u"الضرب قبل الجمع: %d × %d + %d = %d.", {a, x, b, f.v});
        break;
    case 4:
        f.formula = fill(u"%d^2-%d=?", {a, b});
        // The smallest case is a = 2 with b = 4, which gives 0, so this answer does not go below
        // zero.
        f.v = a * a - b;
        f.explanation = fill(u"نحسب المربع ثم نطرح: %d − %d = %d.", {a * a, b, f.v});
        break;
    case 5:
        // The numerator is the product a × b, so the division is exact: a = 4, b = 3 and x = 2
        // show 12/4 + 2 and give 5.
        f.formula = fill(u"\\frac{%d}{%d}+%d=?", {a * b, a, x});
        f.v = b + x;
        f.explanation = fill(u"نحسب القسمة أولًا: %d/%d = %d؛ ثم %d + %d = %d.", {a * b, a, b, b, x, f.v});
        break;
    case 6:
        f.formula = fill(u"(%d+%d)\\times %d=?", {a, b, x});
        f.v = (a + b) * x;
        f.explanation = fill(u"الأقواس أولًا: (%d + %d) × %d = %d.", {a, b, x, f.v});
        break;
    case 7:
        f.formula = fill(u"(%d+%d)^2=?", {a, b});
        // The largest answer of this topic comes from here: 6 + 4 squared is 100.
        f.v = (a + b) * (a + b);
        f.explanation = fill(u"نجمع داخل القوس ثم نربّع: %d² = %d.", {a + b, f.v});
        break;
    default:
        f.formula = fill(u"f(x)=%dx^2+%d,\\quad f(%d)=?", {a, b, x});
        // The square belongs to x alone: a = 5, b = 2 and x = 3 give 5 × 9 + 2 = 47.
        f.v = a * x * x + b;
        f.explanation = fill(u"نعوّض ثم نحسب القوة والضرب والجمع: %d × %d² + %d = %d.", {a, x, b, f.v});
        break;
    }
}

void limits(Filled& f, int row, int a, int b) {
    // The first three rows are solved by direct substitution; the rest need a standard limit or a
    // simplification. Rows whose logarithm limits x set their own prompt to state the domain.
    switch (row) {
    case 0:
        f.formula = fill(u"\\lim_{x\\to 0}%de^x=?", {a});
        f.v = a;
        f.explanation = fill(u"الدالة الأسية مستمرة؛ نعوّض x = 0، فنجد %d × e⁰ = %d.", {a, f.v});
        break;
    case 1:
        f.formula = fill(u"\\lim_{x\\to 1}(\\ln(x)+%d)=?", {b});
        f.v = b;
        f.explanation = fill(u"ln مستمرة على الأعداد الموجبة؛ نعوّض x = 1: ln(1) + %d = %d.", {b, f.v});
        f.prompt = QStringLiteral("على المجال x > 0، احسب النهاية.");
        break;
    case 2:
        f.formula = fill(u"\\lim_{x\\to 0}(%dx+%d)=?", {a, b});
        // The term in x vanishes at 0, so a has no effect on the answer; a = 6 and b = 2 give 2.
        f.v = b;
        f.explanation = fill(u"الدالة التآلفية مستمرة؛ بالتعويض عند 0 نحصل على %d.", {f.v});
        break;
    case 3:
        f.formula = fill(u"\\lim_{x\\to 0}\\frac{e^{%dx}-1}{x}=?", {a});
        f.v = a;
        f.explanation = fill(u"نضع u = %dx؛ باستعمال النهاية المرجعية (eᵘ − 1)/u → 1 تكون النتيجة %d.", {a, f.v});
        break;
    case 4:
        f.formula = fill(u"\\lim_{x\\to 0}\\frac{\\ln(1+%dx)}{x}=?", {a});
        f.v = a;
        f.explanation = fill(u"نضع u = %dx؛ النهاية المرجعية ln(1 + u)/u → 1، فتكون النتيجة %d.", {a, f.v});
        f.prompt = QStringLiteral("على المجال 1 + ax > 0، احسب النهاية.");
        break;
    case 5:
        f.formula = fill(u"\\lim_{x\\to 1}\\frac{%d\\ln(x)}{x-1}=?", {a});
        f.v = a;
        f.explanation = fill(u"هذه النهاية تساوي %d مرة مشتقة ln عند 1، ومشتقتها هناك تساوي 1؛ النتيجة %d.", {a, f.v});
        f.prompt = QStringLiteral("على المجال x > 0، احسب النهاية.");
        break;
    case 6:
        // The upper coefficient is the product a × b, so dividing by b gives a whole answer: a = 3
        // and b = 4 show 12x over 4x and give 3.
        f.formula = fill(u"\\lim_{x\\to 0}\\frac{e^{%dx}-1}{%dx}=?", {a * b, b});
        f.v = a;
        f.explanation = fill(u"النهاية المرجعية تعطي نسبة المعاملين: %d/%d = %d.", {a * b, b, f.v});
        break;
    case 7:
        f.formula = fill(u"\\lim_{x\\to 0}\\frac{\\ln(1+%dx)}{%dx}=?", {a * b, b});
        f.v = a;
        f.explanation = fill(u"نستعمل ln(1 + u)/u → 1؛ تبقى نسبة المعاملين %d/%d = %d.", {a * b, b, f.v});
        // The prompt is filled with the product because that is the coefficient of x in the
        // formula; a alone would state a different domain.
        f.prompt = fill(u"على المجال 1 + %dx > 0، احسب النهاية.", {a * b});
        break;
    default:
        // After dividing by e^x the second term is b times e^(-x), which tends to 0, so b does not
        // affect the limit.
        f.formula = fill(u"\\lim_{x\\to +\\infty}\\frac{%de^x+%d}{e^x}=?", {a, b});
        f.v = a;
        f.explanation = fill(u"نبسّط إلى %d + %de⁻ˣ؛ وعند +∞ يقترب e⁻ˣ من 0، فتكون النهاية %d.", {a, b, f.v});
        break;
    }
}

// The rules of topics 0, 1, 2 and 4, by row.
const char16_t* const RULES[5][9] = {
    {u"(ax+b)'=a", u"(ax^2)'=2ax", u"(c)'=0", u"(ae^x)'=ae^x", u"(a\\ln x)'=\\frac{a}{x},\\ x>0",
     u"(ax^2+bx)'=2ax+b", u"(e^{ax})'=ae^{ax}", u"(\\ln(ax+1))'=\\frac{a}{ax+1}", u"(ax^2+bx)'=2ax+b"},
    {u"e^0=1", u"e^{\\ln a}=a,\\ a>0", u"e^0=1", u"e^u=e^v\\iff u=v", u"e^{\\ln a}=a,\\ a>0",
     u"\\frac{e^u}{e^v}=e^{u-v}", u"e^{u+v}=e^u e^v", u"e^u=e^v\\iff u=v", u"e^0=1,\\ e^{\\ln a}=a"},
    {u"\\ln(1)=0", u"\\ln(e^a)=a", u"\\ln(e)=1", u"\\ln\\frac{u}{v}=\\ln u-\\ln v,\\ u,v>0",
     u"\\ln(uv)=\\ln u+\\ln v,\\ u,v>0", u"\\ln(e)=1,\\ \\ln(1)=0", u"\\ln(uv)=\\ln u+\\ln v,\\ u,v>0",
     u"\\ln(u^n)=n\\ln u,\\ u>0", u"\\ln u=\\ln v\\iff u=v,\\ u,v>0"},
    {},
    {u"e^0=1", u"\\ln(1)=0", u"\\lim_{x\\to c}(ax+b)=ac+b", u"\\lim_{u\\to 0}\\frac{e^u-1}{u}=1",
     u"\\lim_{u\\to 0}\\frac{\\ln(1+u)}{u}=1", u"\\lim_{x\\to 1}\\frac{\\ln x}{x-1}=1",
     u"\\lim_{u\\to 0}\\frac{e^u-1}{u}=1", u"\\lim_{u\\to 0}\\frac{\\ln(1+u)}{u}=1",
     u"\\lim_{x\\to +\\infty}e^{-x}=0"},
};

// One prompt for each of topics 0 to 4, used when the template leaves its own prompt empty.
const char16_t* const DEFAULT_PROMPTS[5] = {u"احسب قيمة المشتقة المطلوبة.", u"احسب بدقة.", u"احسب بدقة.",
                                            u"احسب بدقة.", u"احسب النهاية."};

}  // namespace

QString MathRunnerModel::rule_3as(int level, int t, int variant) {
    // Topic 3 is refused because its row in RULES holds only null pointers; its rule text is made
    // from the question itself. The other bounds keep the row index within 0 to 8.
    if (level < 1 || level > 3 || t < 0 || t > 4 || t == 3 || variant < 0 || variant > 2) return {};
    // Level 2 with variant 1 reads row 3 × 1 + 1 = 4, the same row number the template functions
    // switch on. RULES and those cases must therefore be reordered together.
    return QString::fromUtf16(RULES[t][3 * (level - 1) + variant]);
}

// Out-of-range levels and topics are clamped rather than refused, so a question comes back for any
// input. All chance comes from r, which makes the result repeatable for the same generator state
// and arguments.
RunnerQuestion MathRunnerModel::make_3as_stage_question(int number, int n, int selected_topic, std::mt19937& r) {
    static const QString YEAR = QStringLiteral("3AS");
    const int level = std::clamp(number, 1, 3);
    // Leaves before any draw is made here, so the topic bank receives the generator untouched.
    // Topics above 13 are played as 13.
    if (selected_topic >= 5) return MathRunnerTopicBank::make(YEAR, std::clamp(selected_topic, 5, 13), level, n, r);
    const int t = std::clamp(selected_topic, 0, 4);  // a negative topic plays the first

    // The four draws happen in this order for every topic, even where x is not used. Reordering,
    // adding or dropping one would change which question a given seed produces.
    const int a = SeededDraw::between(r, 2, 6);
    const int b = SeededDraw::between(r, 1, 4);
    const int x = SeededDraw::between(r, 2, 3);
    const int variant = SeededDraw::between(r, 0, 2);
    const int row = 3 * (level - 1) + variant;
    Filled f;
    switch (t) {
    case 0: derivatives(f, row, a, b, x); break;
    case 1: exp_properties(f, row, a, b); break;
    case 2: ln_properties(f, row, a, b); break;
    case 3: simple_computation(f, row, a, b, x); break;
    default: limits(f, row, a, b); break;
    }

    RunnerQuestion q;
    // Receives the generator after the four draws above, so moving this call ahead of them would
    // change the questions for a seed.
    RunnerOptions::apply(q, f.v, a, b, r);
    q.prompt = f.prompt.isEmpty() ? QString::fromUtf16(DEFAULT_PROMPTS[t]) : f.prompt;
    q.formula = f.formula;
    q.explanation = f.explanation;
    RunnerOptions::identify(q, TOPICS_3AS_STAGE[t], YEAR, a, b, x, n, t);
    q.difficulty = level;
    // Level 2, topic 0 and variant 1 give "2_0_1", which names the template but not the numbers
    // drawn for it.
    q.template_id = fill(u"%d_%d_%d", {level, t, variant});
    q.variant = variant;
    q.mode = QStringLiteral("curriculum_3as");
    if (t == 3) {
        QString completed = f.formula;
        // Simple computation shows the solved line as its rule: with a = 4 and b = 3, "4\times
        // 3=?" becomes "4\times 3=12". Each formula of this topic holds a single question mark, so
        // nothing else is replaced.
        completed.replace(QLatin1Char('?'), QString::number(f.v));
        q.rule_formula = completed;
    } else {
        q.rule_formula = rule_3as(level, t, variant);
    }
    q.domain_positive = true;
    return q;
}
