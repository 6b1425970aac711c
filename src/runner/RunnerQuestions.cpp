// The runner's topic lists, the stage decks' entry point, the 4AM core questions and the
// quick-arithmetic race.
#include "runner/MathRunnerModel.h"

#include "engine/SeededDraw.h"
#include "runner/RunnerFormat.h"
#include "runner/RunnerOptions.h"
#include "runner/RunnerTopicBank.h"

#include <QStringList>
#include <algorithm>

using RunnerFormat::fill;

// The position is the topic number: make_stage_question makes 0 to 2 itself and sends 3 to 7 to
// the topic bank. A new order would put wrong skill names on the questions.
const QStringList MathRunnerModel::TOPICS_4 = {
    QStringLiteral("الدوال والمعادلات"), QStringLiteral("القوى والجذور"), QStringLiteral("الحساب العددي"),
    QStringLiteral("الاحتمالات"),        QStringLiteral("الإحصاء"),      QStringLiteral("الهندسة"),
    QStringLiteral("النسب المئوية"),     QStringLiteral("المثلثات")};

const QStringList MathRunnerModel::TOPICS_3AS_STAGE = {
    QStringLiteral("المشتقات"),   QStringLiteral("خواص الدالة الأسية exp"), QStringLiteral("خواص اللوغاريتم ln"),
    QStringLiteral("حساب بسيط"),  QStringLiteral("النهايات"),               QStringLiteral("الاحتمالات"),
    QStringLiteral("المتتاليات"), QStringLiteral("الدوال"),                 QStringLiteral("المثلثات"),
    QStringLiteral("المعادلات"),  QStringLiteral("الإحصاء"),                QStringLiteral("الهندسة"),
    QStringLiteral("الأعداد المركبة"), QStringLiteral("التكامل")};

// Same order as the operations in make_reflex_question: 0 adds, 1 subtracts, 2 multiplies.
const QStringList MathRunnerModel::TOPICS_REFLEX = {QStringLiteral("الجمع السريع"), QStringLiteral("الطرح السريع"),
                                                     QStringLiteral("الضرب البسيط")};

namespace {

bool is_3as(const QString& y) { return y == QLatin1String("3AS"); }

}  // namespace

// Chooses the source of a stage question. The 3AS year has its own maker and gets the stage number
// as it came; for other years the number is held to levels 1 to 3. Topics from 3 up go to the
// topic bank, levels 1 and 2 of the first three topics reuse make_question, and level 3 is built
// below.
RunnerQuestion MathRunnerModel::make_stage_question(const QString& y, int number, int n, int selected_topic,
                                                    std::mt19937& r) {
    if (is_3as(y)) return make_3as_stage_question(number, n, selected_topic, r);
    const int level = std::clamp(number, 1, 3);
    if (selected_topic >= 3) return MathRunnerTopicBank::make(y, std::clamp(selected_topic, 3, 7), level, n, r);
    const int t = std::clamp(selected_topic, 0, 2);  // a negative topic plays the first
    if (level < 3) {
        static constexpr int FIRST_STAGE_VARIANT[3] = {1, 0, 0};  // an equation, a square root, the order
        // The variant is passed as make_question's serial, whose parity picks the form. Level 1
        // fixes it, level 2 draws it; topic 2 has a single form, so there the draw changes nothing
        // in the formula.
        const int variant = level == 1 ? FIRST_STAGE_VARIANT[t] : SeededDraw::between(r, 0, 1);
        RunnerQuestion q = make_question(y, t, r, variant);
        q.difficulty = level;
        return q;
    }

    // These draws and the shuffle share r, so changing their order or number changes the questions
    // that a given seed produces.
    const int a = SeededDraw::between(r, 2, 6);
    const int b = SeededDraw::between(r, 1, 5);
    const int x = SeededDraw::between(r, 2, 4);
    RunnerQuestion q;
    int v = 0;
    switch (t) {
    case 0:
        // The equation is built back from its solution: a = 3, b = 2, x = 4 give 4x+2=3x+6, and
        // taking 3x and 2 from both sides leaves x = 4.
        v = x;
        q.prompt = QStringLiteral("حل المعادلة بجمع الحدود المتشابهة.");
        q.formula = fill(u"%dx+%d=%dx+%d", {a + 1, b, a, b + x});
        q.explanation = fill(u"نطرح %dx و%d من الطرفين، فنجد x = %d.", {a, b, v});
        break;
    case 1:
        // The root is taken of a * a, so it comes out whole: a = 3 and b = 2 give √9 + 2² = 7.
        v = a + b * b;
        q.prompt = QStringLiteral("احسب الجذر والقوة ثم اجمع.");
        q.formula = fill(u"\\sqrt{%d}+%d^2=?", {a * a, b});
        q.explanation = fill(u"الجذر يساوي %d، والمربع %d؛ المجموع %d.", {a, b * b, v});
        break;
    default:
        // With a = 3, b = 2 and x = 4 this is 5 × 16 = 80.
        v = (a + b) * x * x;
        q.prompt = QStringLiteral("ابدأ بالأقواس والقوة قبل الضرب.");
        q.formula = fill(u"(%d+%d)\\times %d^2=?", {a, b, x});
        q.explanation = fill(u"(%d + %d) × %d² = %d × %d = %d.", {a, b, x, a + b, x * x, v});
        break;
    }
    // a is at least 2 and b at least 1, so the three gates always differ. For the answer 4 with a
    // = 3 and b = 2 they are 4, 7 and 2.
    RunnerOptions::apply(q, v, a, b, r);
    RunnerOptions::identify(q, TOPICS_4[t], y, a, b, x, n, t);
    q.difficulty = 3;
    return q;
}

// Makes one of five basic forms: topics 0 and 1 have an even and an odd one, topic 2 has one. All
// three numbers are drawn before the form is chosen, so each form takes the same draws from r; b
// also serves the wrong options where the formula does not show it.
RunnerQuestion MathRunnerModel::make_question(const QString& y, int t, std::mt19937& r, int serial) {
    t = std::clamp(t, 0, 2);
    const int a = SeededDraw::between(r, 2, 7);
    const int b = SeededDraw::between(r, 1, 6);
    const int x = SeededDraw::between(r, 2, 5);
    // Compared with 0, not 1, because the remainder of a negative odd serial is -1.
    const bool odd = serial % 2 != 0;
    RunnerQuestion q;
    int v = 0;
    if (t == 0 && !odd) {
        // With a = 3, b = 2 and x = 4 the answer is 14 and the wrong gates are 17 and 12; 12 is
        // the product with the constant forgotten.
        v = a * x + b;
        q.prompt = QStringLiteral("احسب صورة العدد بالدالة التآلفية.");
        q.formula = fill(u"f(x)=%dx+%d,\\quad f(%d)=?", {a, b, x});
        q.explanation = QStringLiteral("نعوّض x ثم نجري الضرب والجمع بالترتيب.");
    } else if (t == 0) {
        v = x;
        q.prompt = QStringLiteral("ما حل المعادلة؟");
        q.formula = fill(u"%dx+%d=%d", {a, b, a * x + b});
        q.explanation = QStringLiteral("نطرح الحد الثابت من الطرفين، ثم نقسم على معامل x.");
    } else if (t == 1 && !odd) {
        // The formula shows a * a, so the root is whole: a = 4 and b = 3 ask for √16, with gates
        // 4, 8 and 1.
        v = a;
        q.prompt = QStringLiteral("احسب الجذر التربيعي الموجب.");
        q.formula = fill(u"\\sqrt{%d}=?", {a * a});
        q.explanation = QStringLiteral("الجذر التربيعي الموجب هو العدد الموجب الذي مربعه العدد المعطى.");
    } else if (t == 1) {
        v = a * a;
        q.prompt = QStringLiteral("احسب القوة.");
        q.formula = fill(u"%d^2=?", {a});
        q.explanation = QStringLiteral("مربع عدد هو حاصل ضرب العدد في نفسه.");
    } else {
        v = b + a * x;
        q.prompt = QStringLiteral("احترم أولوية العمليات.");
        q.formula = fill(u"%d+%d\\times %d=?", {b, a, x});
        q.explanation = QStringLiteral("نحسب الضرب أولًا، ثم نجمع؛ الضرب يسبق الجمع.");
    }
    RunnerOptions::apply(q, v, a, b, r);
    RunnerOptions::identify(q, TOPICS_4[t], y, a, b, x, serial, t);
    return q;
}

RunnerQuestion MathRunnerModel::make_reflex_question(const QString& y, int round_index, int selected_topic,
                                                     std::mt19937& r) {
    // The level rises every two rounds: 0 and 1 play level 0, 2 and 3 level 1, and all later
    // rounds level 2.
    const int level = std::clamp(round_index / 2, 0, 2);
    const int operation = std::clamp(selected_topic, 0, 2);
    static constexpr int LIMIT[3] = {6, 9, 12};
    static constexpr int FACTOR_LIMIT[3] = {2, 3, 3};
    // Drawn for every operation, though subtraction draws b again and multiplication draws both.
    // Moving these draws into the branches would change what a seed produces.
    int a = SeededDraw::between(r, 1, LIMIT[level]);
    int b = SeededDraw::between(r, 1, LIMIT[level]);
    RunnerQuestion q;
    int v = 0;
    if (operation == 0) {
        v = a + b;
        q.formula = fill(u"%d+%d=?", {a, b});
        q.explanation = fill(u"نجمع العددين: %d + %d = %d.", {a, b, v});
    } else if (operation == 1) {
        // b is drawn no higher than a, so the difference is never negative, which the search for
        // wrong options below relies on.
        b = SeededDraw::between(r, 1, a);
        v = a - b;
        q.formula = fill(u"%d-%d=?", {a, b});
        q.explanation = fill(u"نطرح العدد الثاني من الأول: %d − %d = %d.", {a, b, v});
    } else {
        // Small factors keep the product at 15 or less.
        a = SeededDraw::between(r, 1, FACTOR_LIMIT[level]);
        b = SeededDraw::between(r, 1, 5);
        v = a * b;
        q.formula = fill(u"%d\\times %d=?", {a, b});
        q.explanation = fill(u"ضرب بسيط: %d × %d = %d.", {a, b, v});
    }
    q.value = v;
    q.options = {v};
    q.options.reserve(3);
    // Answers are never negative, so three whole candidates within 3 of it always exist.
    while (q.options.size() < 3) {
        // Draws that give a negative number or a repeat are thrown away and drawn again. For the
        // answer 1, a draw of -2 gives -1 and is refused, while 2 gives 3 and is kept.
        const int candidate = v + SeededDraw::between(r, -3, 3);
        if (candidate >= 0 && std::find(q.options.begin(), q.options.end(), candidate) == q.options.end())
            q.options.push_back(candidate);
    }
    // Called directly instead of through apply, which would replace these close candidates with v
    // + a and v - b.
    RunnerOptions::shuffle_and_mark(q, r);
    q.prompt = QStringLiteral("اختر الناتج");
    // There is no x in these questions, so 0 is recorded; a and b are the numbers shown, after any
    // second draw.
    RunnerOptions::identify(q, fill(u"حساب سريع · مستوى %d من ٤", {level + 1}), y, a, b, 0, round_index, operation);
    q.mode = QStringLiteral("reflex");
    q.difficulty = level + 1;
    q.operation = operation;
    return q;
}
