/*
 * Checks the lesson's quiz, first as a table and then as a running page. The table test parses
 * option texts into complex numbers with values_of and compares them, in whatever order, with
 * values that std::complex works out afresh. The page tests drive an opened lesson with the
 * fixture's answer() and next() and read its score, feedback and buttons along the way. The table
 * stores the right option first; the page shuffles its own questions' options and moves correct
 * with them.
 */
#include "LessonFixture.h"

#include "learner/progress/PlayerProfileManager.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"

#include <QLabel>
#include <QRegularExpression>
#include <cmath>
#include <complex>

namespace {

using Lesson = ComplexNumbersLesson;
using C = std::complex<double>;

// A value option as a pupil reads it: "−1", "3 − 2i", "−i", "−½", or both signs "±3i", "3 ± 3i".
std::vector<C> values_of(QString text) {
    // The pattern below knows only ASCII, so "3 − 2i" becomes "3-2i" and "−½" becomes "-0.5"
    // first.
    text.replace(QChar(0x2212), '-').replace(QStringLiteral("½"), QStringLiteral("0.5")).remove(' ');
    // Each sign gets its own call: "3±3i" is read as "3+3i" and "3-3i" and gives both values. A
    // second ± would make the inner calls return something other than one value, and the text is
    // refused.
    if (const int both = int(text.indexOf(QStringLiteral("±"))); both >= 0) {
        auto plus = values_of(QString(text).replace(both, 1, '+')), minus = values_of(QString(text).replace(both, 1, '-'));
        if (plus.size() != 1 || minus.size() != 1) return {};
        return {plus[0], minus[0]};
    }
    std::vector<C> out;
    // Group 1 is the leading number and group 2 an i straight after it; groups 3 and 4 are the
    // sign and size of an imaginary part that follows. "3-2i" gives 3, nothing, - and 2, while
    // "-i" gives - and i.
    static const QRegularExpression form(R"(^([-+]?[0-9.]*)(i?)(?:([-+])([0-9.]*)i)?$)");
    for (const QString& part : {text}) {
        const auto m = form.match(part);
        // Every part of the pattern is optional, so an empty text would match and is turned away
        // by hand. An empty result means that the text is no number.
        if (!m.hasMatch() || part.isEmpty()) return {};
        // A missing number before i counts as one: "+" or nothing is 1 and "-" is -1.
        auto number = [](const QString& s) { return s.isEmpty() || s == "+" ? 1.0 : s == "-" ? -1.0 : s.toDouble(); };
        if (!m.captured(2).isEmpty()) {  // a pure imaginary: "3i", "-i"
            out.emplace_back(0.0, number(m.captured(1)));
        } else {
            const double im = m.captured(3).isEmpty() ? 0.0 : (m.captured(3) == "-" ? -1 : 1) * number(m.captured(4));
            out.emplace_back(m.captured(1).toDouble(), im);
        }
    }
    return out;
}

// Takes b by value because each match is struck from it, so order does not matter but repeats do:
// 3, 3 is not 3, 4. The tolerance is needed as exp(iπ) has a tiny imaginary part left from
// rounding.
bool same(const std::vector<C>& a, std::vector<C> b) {
    if (a.size() != b.size()) return false;
    for (const C& x : a) {
        auto it = std::find_if(b.begin(), b.end(), [&x](const C& y) { return std::abs(x - y) < 1e-9; });
        if (it == b.end()) return false;
        b.erase(it);
    }
    return true;
}

TEST(ComplexQuizTable, RightAnswersAreRightAndTheOthersDiffer) {
    const auto& table = Lesson::question_table();
    ASSERT_EQ(table.size(), size_t(Lesson::QUESTION_COUNT));
    for (const auto& q : table) {
        SCOPED_TRACE(qPrintable(q.q));
        EXPECT_EQ(q.correct, 0);
        ASSERT_EQ(q.options.size(), 4);
        EXPECT_EQ(QSet<QString>(q.options.begin(), q.options.end()).size(), 4);
        EXPECT_FALSE(q.hint.isEmpty());
    }
    // Questions and options typeset with the label's own commands; hints and options read as
    // plain text too, so they hold no TeX.
    static const QRegularExpression command(QStringLiteral("\\\\([A-Za-z]+)"));
    for (const auto& q : table) {
        QStringList texts{q.q};
        texts << q.options;
        for (const QString& text : texts)
            for (auto it = command.globalMatch(TeXEngine::to_math_source(text)); it.hasNext();) {
                const QString name = it.next().captured(1);
                EXPECT_TRUE(known_command(name)) << qPrintable(name) << " in " << qPrintable(text);
            }
        QStringList plain_texts = q.options;
        plain_texts << q.hint;
        for (const QString& plain : plain_texts)
            EXPECT_FALSE(plain.contains('\\') || plain.contains('$')) << qPrintable(plain);
    }
    const C i(0, 1), pi_i(0, M_PI);
    const C j = std::exp(C(0, 2 * M_PI / 3));
    // Questions whose answer is a number, by index from 0; 3, 5, 8 and 12 are not listed. For
    // example, i to the 13th is i because 13 = 3 · 4 + 1, and the discriminant is 4 − 20 = −16.
    const struct {
        int question;
        std::vector<C> value;
    } values[] = {
        {0, {i * i}},
        {1, {std::conj(C(3, 2))}},
        {2, {std::abs(C(3, 4))}},
        {4, {std::pow(i, 13)}},
        {6, {C(1) / (C(1) - C(2))}},       // the fixed point of z' = 2z + 1
        {7, {std::sqrt(C(-9)), -std::sqrt(C(-9))}},
        {9, {C(-2) * C(-2) - C(4 * 1 * 5)}},  // b² − 4ac of z² − 2z + 5
        {10, {C(5)}},                          // the five fifth roots of unity
        {11, {C(1) + j + j * j}},
        {13, {std::exp(pi_i)}},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.question);
        const auto& q = table[size_t(v.question)];
        EXPECT_TRUE(same(values_of(q.options[0]), v.value)) << qPrintable(q.options[0]);
        for (int k = 1; k < 4; ++k) {
            // A wrong option must parse too, since an unread text gives an empty list and would
            // differ from the answer without proving anything.
            const auto other = values_of(q.options[k]);
            EXPECT_FALSE(other.empty()) << "a value among values: " << qPrintable(q.options[k]);
            EXPECT_FALSE(same(other, v.value)) << qPrintable(q.options[k]);
        }
    }
    // The roots of z² − 2z + 5 and of unity, as the lesson's worked example and table say.
    for (const C z : {C(1, 2), C(1, -2)}) EXPECT_LT(std::abs(z * z - 2.0 * z + 5.0), 1e-12);
    for (int k = 0; k < 5; ++k) EXPECT_LT(std::abs(std::pow(std::exp(C(0, 2 * M_PI * k / 5)), 5) - 1.0), 1e-12);
    const C a(1, -1);
    EXPECT_NEAR(std::abs(a), std::sqrt(2.0), 1e-12);  // z' = (1 − i)z + 2: ratio √2, angle −π/4
    EXPECT_NEAR(std::arg(a), -M_PI / 4, 1e-12);
}

class ComplexQuiz : public LessonFixture {
protected:
    QString score() const { return lesson->_score_label->text(); }
    QString feedback() const { return lesson->_feedback->text(); }
    // Joins the options of each question in their present order, so two visits can be compared as
    // lists.
    QStringList order() const {
        QStringList out;
        for (const auto& q : lesson->_questions) out << q.options.join('|');
        return out;
    }
    static bool marked(QAbstractButton* b) { return b->findChild<QLabel*>("Verdict", Qt::FindDirectChildrenOnly) != nullptr; }
};

TEST_F(ComplexQuiz, ScoresCountRightFirstAnswers) {
    const struct {
        const char* name;
        int wrong_at;  // −1: none
        const char* end;
    } rows[] = {{"all right", -1, "نتيجتك: 14 / 14"}, {"one wrong first", 0, "نتيجتك: 13 / 14"}, {"the last wrong", 13, "نتيجتك: 13 / 14"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(score(), "النقاط: 0");
        for (int i = 0; i < Lesson::QUESTION_COUNT; ++i) {
            EXPECT_TRUE(lesson->_q_label->_source.startsWith(QStringLiteral("السؤال %1 من 14:\n").arg(i + 1)));
            // Index −1 equals no question, so that row answers all 14 rightly.
            answer(i != row.wrong_at);
            next();
        }
        EXPECT_EQ(score(), row.end);
        EXPECT_EQ(lesson->_q_label->_source, "✔ أحسنت! أنهيت التمارين.");
        EXPECT_EQ(lesson->_next_btn->text(), "🔁 إعادة");
        for (auto* b : lesson->_opt_buttons) EXPECT_TRUE(b->isHidden());
        EXPECT_TRUE(feedback().isEmpty());
        nav()->go_back();
        seconds(1);
    }
}

TEST_F(ComplexQuiz, AnAnswerCountsOnceAndNextWaitsForIt) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(lesson->_next_btn->isHidden());
    lesson->_on_next();  // a press routed to the hidden button
    EXPECT_EQ(lesson->_current, 0);
    answer(true);
    const QString said = feedback();
    EXPECT_TRUE(said.startsWith("✅ إجابة صحيحة! ")) << qPrintable(said);
    EXPECT_EQ(score(), "النقاط: 1");
    EXPECT_FALSE(lesson->_next_btn->isHidden());
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(lesson->_opt_buttons[k]->isEnabled());
        // Calls the slot directly, past the disabled button, to show that the slot itself refuses
        // a second answer.
        lesson->_on_option(k);  // the same press again, and every other
    }
    EXPECT_EQ(lesson->_score, 1);
    EXPECT_EQ(feedback(), said);
    next();
    EXPECT_EQ(lesson->_current, 1);
    EXPECT_TRUE(lesson->_next_btn->isHidden());
    for (auto* b : lesson->_opt_buttons) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(marked(b));  // the last question's verdicts are gone
        ASSERT_NE(b->findChild<MathTeXLabel*>("Formula"), nullptr);
        // More than one would mean that the last question's label was left in the button.
        EXPECT_EQ(b->findChildren<MathTeXLabel*>("Formula").size(), 1);
    }
}

TEST_F(ComplexQuiz, AWrongAnswerMarksBothAndNamesTheRightOption) {
    ASSERT_NE(open(false), nullptr);
    const auto& q = lesson->_questions[0];
    // The next option, wrapping round: a right option 3 gives 0, so the two never coincide.
    const int wrong = (q.correct + 1) % 4;
    lesson->_opt_buttons[wrong]->click();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(marked(lesson->_opt_buttons[k]), k == q.correct || k == wrong) << k;
    EXPECT_EQ(lesson->_opt_buttons[q.correct]->findChild<QLabel*>("Verdict")->text(), "✔");
    EXPECT_EQ(lesson->_opt_buttons[wrong]->findChild<QLabel*>("Verdict")->text(), "✖");
    EXPECT_EQ(feedback(), "❌ الصحيح: " + Lesson::_feedback_bidi(q.options[q.correct]) + "\n" + Lesson::_feedback_bidi(q.hint));
    EXPECT_EQ(lesson->_feedback->palette().color(QPalette::WindowText).name(), "#e9a099");
    EXPECT_EQ(score(), "النقاط: 0");
}

TEST_F(ComplexQuiz, TheOrderHoldsThroughARestartAndChangesWithTheVisit) {
    ASSERT_NE(open(), nullptr);
    const QStringList first = order();
    // The address difference is the question's index, which pairs it with its table row: the
    // questions keep the table's order and correct follows the right text to its new place.
    for (const auto& q : lesson->_questions) EXPECT_EQ(q.options[q.correct], Lesson::question_table()[&q - &lesson->_questions[0]].options[0]);
    QStringList shown;
    for (int i = 0; i < Lesson::QUESTION_COUNT; ++i) {
        shown << lesson->_opt_buttons[0]->toolTip();
        answer(true);
        next();
    }
    // Fourteen presses led to the end screen, so this one starts over with the same order.
    next();  // restart
    EXPECT_EQ(lesson->_current, 0);
    EXPECT_EQ(score(), "النقاط: 0");
    EXPECT_EQ(lesson->_next_btn->text(), "التالي ▶");
    EXPECT_EQ(order(), first);
    EXPECT_EQ(lesson->_opt_buttons[0]->toolTip(), shown[0]);
    for (auto* b : lesson->_opt_buttons) EXPECT_FALSE(b->isHidden());
    nav()->go_back();
    seconds(1);
    // Set before open(), so that the new visit is shuffled another way.
    seed = 8;  // another visit
    ASSERT_NE(open(), nullptr);
    EXPECT_NE(order(), first);
    // The right option moved with the shuffle in at least one question.
    int moved = 0;
    for (const auto& q : lesson->_questions) moved += q.correct != 0;
    EXPECT_GT(moved, 0);
}

TEST_F(ComplexQuiz, NothingAnswersWhileTheGuardRefuses) {
    ASSERT_NE(open(), nullptr);
    lesson->guard()->suspend();
    answer(true);
    // A refused answer is not used up: the same question can be answered after resume().
    EXPECT_FALSE(lesson->_answered);
    EXPECT_TRUE(feedback().isEmpty());
    lesson->guard()->resume();
    answer(true);
    lesson->guard()->suspend();
    next();
    EXPECT_EQ(lesson->_current, 0);
    lesson->guard()->resume();
    next();
    EXPECT_EQ(lesson->_current, 1);
    // Another learner's year: the guard refuses for good.
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))->set_identity("ب", "2AS", "mathematics");
    answer(true);
    // The last next() opened a fresh question, so _answered was false and has to stay so.
    EXPECT_FALSE(lesson->_answered);
}

}  // namespace
