// The focus screens laid out soundly on a phone: a question, the reason picker, the hint, the end.
#include "MissionGameFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Services.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusQuizGame.h"

#include <QAbstractButton>

using nlohmann::json;

class FocusLayoutTest : public MissionGameFixture {
protected:
    // Both screens draw from the same kind of card, and the stage is set here so that a deck can
    // mix stages.
    static json focus(const std::string& id, const std::string& level, const std::string& module, int stage) {
        return card(id, level, {{"module", module}, {"focus_stage", stage}});
    }
    // Each check returns the names of offenders, so comparing with an empty list prints them on
    // failure, and the trace tells which screen was showing.
    static void expect_sound(const QWidget* root, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(root), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(root), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(root), QStringList());
    }
    // Polls for at most 20 × 0.5 = 10 seconds and does not fail by itself when the button stays
    // away. The two extra frames let the new widgets be laid out before they are measured.
    void until(QWidget* root, const QString& name) {
        for (int i = 0; i < 20 && !root->findChild<QAbstractButton*>(name); ++i) seconds(0.5);
        frames(2);
    }
};

TEST_F(FocusLayoutTest, FocusQuizQuestionHintAndReasons) {
    deck("4AM_FOCUS_M1", {focus("a", "4AM", "M1", 1), focus("b", "4AM", "M1", 2)});
    // The quiz alone: the chapter self-assessment page is the lessons' own.
    Services::remove(QStringLiteral("ChapterConfidence"));
    FocusQuizGame::select(QStringLiteral("4AM"), QStringLiteral("M1"), QStringLiteral("الأعداد الناطقة والحساب عليها"));
    auto* quiz = open_as<FocusQuizGame>(FocusQuizGame::PATH);
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->_rounds.size(), 2);
    frames(2);
    expect_sound(quiz, "question");
    auto* hint = quiz->findChild<QAbstractButton*>(QStringLiteral("HintButton"));
    ASSERT_NE(hint, nullptr);
    hint->click();
    EXPECT_EQ(hint->text(), QStringLiteral("إخفاء التلميح"));
    frames(2);
    expect_sound(quiz, "hint shown");
    // Closing the hint puts the button text back, so the reason picker is measured without the
    // hint open.
    hint->click();
    EXPECT_EQ(hint->text(), QStringLiteral("💡 تلميح صغير"));
    // A wrong answer is what brings up the reason picker; a right one would go on without it.
    answer(quiz, false);
    until(quiz, QStringLiteral("Reason_unknown"));
    expect_sound(quiz, "reason picker");
}

TEST_F(FocusLayoutTest, DiagnosticQuestionAndResult) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    deck("3AS_FOCUS_M1", {focus("a", "3AS", "M1", 1), focus("b", "3AS", "M1", 3)});
    auto* game = open_as<FocusDiagnosticGame>(FocusDiagnosticGame::PATH);
    ASSERT_NE(game, nullptr);
    frames(2);
    expect_sound(game, "question");
    // One pass for each of the two cards; the result page follows the second press.
    for (int i = 0; i < 2; ++i) {
        answer(game, true);
        until(game, QStringLiteral("NextButton"));
        game->findChild<QAbstractButton*>(QStringLiteral("NextButton"))->click();
        frames(2);
    }
    until(game, QStringLiteral("SkillsButton"));
    // Confirms that the diagnostic has really ended, so the layout check does not measure a
    // leftover question.
    ASSERT_TRUE(game->_finished);
    expect_sound(game, "result");
}
