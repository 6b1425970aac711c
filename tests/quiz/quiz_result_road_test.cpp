/*
 * Plays whole quizzes over fake services and checks what the finish sends out and what the learner
 * sees on the way. The fixture registers the fakes, play() drives a quiz through its buttons, and
 * the tests then read back the logs the fakes keep and the quiz's own widgets. Time moves by
 * seconds() and frames(), so a reveal is looked at by stepping just past its pause. Game id and
 * learning writes are set before open(), since they are meant for the quiz it opens.
 */
#include "QuizFixture.h"
#include "support/FakeResultRoad.h"
#include "support/PaintedText.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "quiz/QuizRound.h"
#include "quiz/StudyAdviceStore.h"
#include "quiz/StudyMotivation.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// A quiz over fakes of every service the finish writes to.
class ResultRoadTest : public QuizFixture {
protected:
    void SetUp() override {
        QuizFixture::SetUp();
        learner = std::make_unique<FakeResultProfile>(QStringLiteral("1AS"), QStringLiteral("science_core"));
        Services::add(QStringLiteral("Profile"), learner.get());
        Services::add(QStringLiteral("Gamification"), &gamification);
        Services::add(QStringLiteral("Achievements"), &badges);
        Services::add(QStringLiteral("Backend"), &backend);
    }

    // R right, W wrong, S skip; each answer is followed by its reveal's next button.
    void play(TestQuiz* quiz, const QString& pattern) {
        // A letter other than R or S is played as a wrong answer. A skip opens no reveal to close,
        // so one frame takes the place of next(). After the last letter the quiz is finished,
        // which the finish test relies on: "RW" over two rounds ends with _finished set.
        for (QChar c : pattern) {
            if (c == QLatin1Char('S')) {
                quiz->_btn_skip->click();
                frames(1);
                continue;
            }
            answer(quiz, c == QLatin1Char('R'));
            next(quiz);
        }
    }

    // Ids run c0, c1, c2 and so on, a different card for each round. A repeated id would let a
    // right answer count as correcting an earlier mistake, which is what the correction test sets
    // up on purpose.
    static RoundQuizGame::Rounds rounds(int n) {
        RoundQuizGame::Rounds out;
        for (int i = 0; i < n; ++i) out << round(QStringLiteral("c%1").arg(i));
        return out;
    }

    std::unique_ptr<FakeResultProfile> learner;
    FakeGamification gamification;
    FakeBadges badges;
    FakeBackend backend;
};

struct FinishCase {
    const char* name;
    QString game_id;
    QString pattern;
    bool with_gamification;
    bool new_record;
    // Right rounds out of the pattern's length, as a percentage rounded half up: seven of ten
    // gives 70, one of eight gives 12.5 and so 13.
    int earned;  // before the run's bonus
    QString stars_line;
    // Skipped rounds are left out of the shown total but stay in the recorded one: for the pattern
    // S the line reads 0 / 0 while record holds 0|1. U+2066 and U+2069 around the numbers isolate
    // them as left-to-right text inside the Arabic line.
    QString correct_line;
    QString event;   // "event|source|quantity" of the award, empty when it goes to the profile
    QString record;  // "correct|total", empty for none
    // A full score alone is not enough: twelve of twelve is flawless, one of one is not.
    bool flawless;
};

TEST_F(ResultRoadTest, FinishAwardsRecordsAndTellsTheResult) {
    const FinishCase cases[] = {
        {"seven of ten", "drill", "RWRRWRRWRR", true, true, 70, "⭐⭐☆  جيّد جداً!", "إجابات صحيحة: \u20667 / 10\u2069",
         "game_completed|drill|1", "7|10", false},
        {"one of eight rounds half up", "drill", "RWWWWWWW", true, false, 13, "⭐☆☆  واصل التدرّب!",
         "إجابات صحيحة: \u20661 / 8\u2069", "game_completed|drill|1", "1|8", false},
        {"every round skipped", "drill", "S", true, false, 0, "⭐☆☆  واصل التدرّب!", "إجابات صحيحة: \u20660 / 0\u2069",
         "game_completed|drill|1", "0|1", false},
        {"one round right", "drill", "R", true, false, 100, "⭐⭐⭐  ممتاز!", "إجابات صحيحة: \u20661 / 1\u2069",
         "game_completed|drill|1", "1|1", false},
        {"review of twelve", "review_today", "RRRRRRRRRRRR", true, false, 100, "⭐⭐⭐  ممتاز!",
         "إجابات صحيحة: \u206612 / 12\u2069", "review_completed||12", "12|12", true},
        {"no game id, no gamification", "", "RW", false, false, 50, "⭐☆☆  واصل التدرّب!", "إجابات صحيحة: \u20661 / 2\u2069",
         "", "", false},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes live through the whole table, so entries left from the previous case would
        // upset the exact list comparisons below.
        gamification.awards.clear();
        badges.log.clear();
        backend.scores.clear();
        learner->log.clear();
        learner->new_record = c.new_record;
        // Registration outlasts a loop pass. Adding the service again in the cases that need it
        // keeps them independent of a case that removed it, so rows can be reordered.
        if (c.with_gamification) Services::add(QStringLiteral("Gamification"), &gamification);
        else Services::remove(QStringLiteral("Gamification"));
        TestQuiz::next_game_id = c.game_id;
        TestQuiz* quiz = open(rounds(int(c.pattern.size())));
        ASSERT_NE(quiz, nullptr);
        QStringList completed;
        // Connected before play(), because the signal is emitted while the pattern is played; a
        // later connection would leave completed empty.
        QObject::connect(quiz, &RoundQuizGame::exercise_completed, quiz,
                         [&](const QString& id, int xp) { completed << QStringLiteral("%1|%2").arg(id).arg(xp); });
        play(quiz, c.pattern);
        ASSERT_TRUE(quiz->_finished);
        // The bonus is read from the quiz, so the table pins the base XP and leaves the worth of a
        // run open. The same xp must then turn up in the award, the record, the score, the signal
        // and the label.
        const int xp = c.earned + quiz->_combo_bonus;

        if (c.with_gamification) {
            const QStringList part = c.event.split(QLatin1Char('|'));
            // For the first case the expected entry is xp|game_completed||drill|0|1. The review
            // has an empty source, and split keeps that empty middle part, so part still has three
            // items and the entry becomes xp|review_completed|||0|12.
            EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|%2||%3|0|%4").arg(xp).arg(part[0], part[1], part[2])});
        } else {
            EXPECT_TRUE(learner->log.contains(QStringLiteral("add_xp|%1").arg(xp)));
        }
        const QString record = QStringLiteral("record|%1|%2|%3").arg(c.game_id, c.record).arg(xp);
        EXPECT_EQ(learner->log.filter(QStringLiteral("record|")), c.record.isEmpty() ? QStringList{} : QStringList{record});
        EXPECT_EQ(backend.scores, c.game_id.isEmpty() ? QStringList{} : QStringList{QStringLiteral("%1|%2").arg(c.game_id).arg(xp)});
        EXPECT_EQ(badges.log.contains(QStringLiteral("flawless")), c.flawless);
        EXPECT_TRUE(badges.log.contains(QStringLiteral("combo|%1").arg(quiz->_best_combo)));
        EXPECT_EQ(badges.log.last(), QStringLiteral("played|%1|").arg(c.game_id));

        QStringList lines = quiz->_result->text().split(QLatin1Char('\n'));
        // As drawn, left to right: the XP with its sign in front, the run's "×" before its number.
        const QStringList painted = PaintedText::lines(quiz->_result);
        ASSERT_GE(painted.size(), 4);
        EXPECT_EQ(painted[3], QStringLiteral("+%1 XP").arg(xp));
        EXPECT_TRUE(painted[2].startsWith(QStringLiteral("×%1 ").arg(quiz->_best_combo))) << painted[2].toStdString();
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], c.stars_line);
        EXPECT_EQ(lines[1], c.correct_line);
        EXPECT_EQ(lines[2], QStringLiteral("أطول سلسلة: \u2066×%1\u2069").arg(quiz->_best_combo));
        EXPECT_EQ(lines[3], QStringLiteral("\u2066+%1 XP\u2069").arg(xp));
        // Holds in both directions: a new record adds its line as the fifth and last, and without
        // one that line must be absent. The size is tested first so that lines[4] is not read when
        // there are only four.
        EXPECT_EQ(lines.size() == 5 && lines[4] == QStringLiteral("🏆 رقم قياسي جديد!"), c.new_record);
        EXPECT_FALSE(quiz->_result->isHidden());
        EXPECT_EQ(quiz->_progress->text(), "اكتمل!");
        EXPECT_EQ(completed, QStringList{QStringLiteral("%1|%2").arg(c.game_id).arg(xp)});
        // Finishing happens once.
        quiz->_finish();
        EXPECT_EQ(completed.size(), 1);
    }
}

TEST_F(ResultRoadTest, UnconfiguredBackendGetsNoScore) {
    backend.configured = false;
    TestQuiz::next_game_id = QStringLiteral("drill");
    TestQuiz* quiz = open(rounds(1));
    play(quiz, QStringLiteral("R"));
    EXPECT_TRUE(backend.scores.isEmpty());
}

struct CorrectionCase {
    const char* name;
    QString pattern;  // over two rounds of the same card
    // Switching off the learning writes silences the event but not the encouragement: the third
    // case still has corrected_here true, with no event. A skip is not a mistake, so the right
    // answer after it corrects nothing.
    bool records;
    bool corrected_here;
    int mistake_events;
};

TEST_F(ResultRoadTest, ARightAnswerAfterAWrongOneCorrectsTheMistake) {
    const CorrectionCase cases[] = {
        {"wrong then right", "WR", true, true, 1},
        {"skipped then right", "SR", true, false, 0},
        {"wrong then right without learning writes", "WR", false, true, 0},
    };
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        gamification.events.clear();
        TestQuiz::next_records = c.records;
        const QString id = QString::fromUtf8(c.name);  // a card of its own, without review history
        TestQuiz* quiz = open({round(id), round(id)});
        ASSERT_NE(quiz, nullptr);
        if (c.pattern[0] == QLatin1Char('S')) {
            quiz->_btn_skip->click();
            frames(1);
        } else {
            answer(quiz, false);
            next(quiz);
        }
        answer(quiz, true);
        // Stops just past the pause with the second reveal open and next not pressed, so the
        // encouragement line is there to compare.
        seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
        auto* line = quiz->findChild<QLabel*>(QStringLiteral("LearningEncouragement"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), StudyMotivation::answer(true, false, c.corrected_here, quiz->_index));
        EXPECT_EQ(gamification.events.filter(QStringLiteral("mistake_corrected|")).size(), c.mistake_events);
    }
}

TEST_F(ResultRoadTest, ABadgeDuringTheRevealShowsItsNoticeWhileTheStepsGoOn) {
    QVariantMap worked = round("steps");
    worked.insert(QStringLiteral("steps"), QStringList{"$a$", "$b$", "$c$"});
    TestQuiz* quiz = open({worked, round("other")});
    answer(quiz, true);
    seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
    ASSERT_NE(quiz->findChild<QWidget*>(QStringLiteral("RevealStep0")), nullptr);
    // findChild also finds hidden widgets, so a null here means the second step is not in the quiz
    // yet, not merely that it is out of sight.
    EXPECT_EQ(quiz->findChild<QWidget*>(QStringLiteral("RevealStep1")), nullptr) << quiz->steps.join(",").toStdString();
    emit badges.achievement_unlocked({{"icon", "🏅"}, {"title", "المثابر"}});
    auto* toast = quiz->findChild<QLabel*>(QStringLiteral("AchievementToast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "★ وسام جديد: 🏅 المثابر");
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    seconds(3 * RoundQuizGame::STEP_PAUSE + 0.1);
    EXPECT_NE(quiz->findChild<QWidget*>(QStringLiteral("RevealStep2")), nullptr);
    EXPECT_NE(next_button(quiz), nullptr);
    // The notice has to be gone from the widget tree, not just faded out, and the two extra frames
    // give its removal time to happen.
    seconds(RoundQuizGame::TOAST_STAY + RoundQuizGame::TOAST_FADE);
    frames(2);
    EXPECT_EQ(quiz->findChild<QLabel*>(QStringLiteral("AchievementToast")), nullptr);
}

// Leaving during the reveal: nothing of it runs on the freed quiz.
TEST_F(ResultRoadTest, LeavingDuringTheRevealLeavesNothingToRun) {
    QVariantMap worked = round("steps");
    worked.insert(QStringLiteral("steps"), QStringList{"$a$", "$b$"});
    TestQuiz* quiz = open({worked});
    // Leaving may delete the quiz or only hide it; QPointer turns null by itself on deletion, so
    // both outcomes can be checked without touching a freed object.
    QPointer<TestQuiz> held(quiz);
    answer(quiz, false);
    seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
    quiz->_go_back();
    seconds(2.0);
    EXPECT_TRUE(held.isNull() || !held->isVisible());
    if (held) EXPECT_EQ(next_button(held), nullptr);
}

TEST_F(ResultRoadTest, TheRevealShowsTheAnswerTheIdeaAndTheSummary) {
    QVariantMap r = round("full");
    r.insert(QStringLiteral("hint"), QStringLiteral("الفكرة هنا"));
    r.insert(QStringLiteral("summary"), QStringLiteral("الخلاصة"));
    TestQuiz* quiz = open({r});
    const QString right = QuizRound::options(quiz->_rounds[0]).at(QuizRound::correct(quiz->_rounds[0]));
    answer(quiz, false);
    seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
    auto* verdict = quiz->findChild<QLabel*>(QStringLiteral("RevealVerdict"));
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->text(), "↺ فرصة للتعلّم — لنراجع الحل");
    EXPECT_TRUE(quiz->option_buttons().isEmpty());
    ASSERT_NE(quiz->findChild<QWidget*>(QStringLiteral("RevealAnswer")), nullptr);
    EXPECT_EQ(quiz->findChild<QWidget*>(QStringLiteral("RevealAnswer"))->toolTip().isEmpty(), true);
    ASSERT_NE(quiz->findChild<QWidget*>(QStringLiteral("RevealHint")), nullptr);
    ASSERT_NE(quiz->findChild<QWidget*>(QStringLiteral("RevealSummary")), nullptr);
    // This test puts no steps into the round, so the next button is expected right after the
    // pause. As it is the only round, the button reads as the end of the quiz instead of a move to
    // the next.
    ASSERT_NE(next_button(quiz), nullptr);
    EXPECT_EQ(next_button(quiz)->text(), "إنهاء ⏎");
    Q_UNUSED(right);
}

// The finish publishes the quiz's advice once and only for the learner who started it.
TEST_F(ResultRoadTest, CaptureFollowsTheOwnerAndTheLevel) {
    QVariantMap other_year = round("old");
    other_year.insert(QStringLiteral("level"), QStringLiteral("2AS"));
    QVariantMap no_level = QuizRound::make(QStringLiteral("بلا مستوى"), {"$1$", "$2$"}, 0, QString(), QStringLiteral("free"));
    TestQuiz* quiz = open({round("mine"), other_year, no_level, QuizRound::make("بلا معرّف", {"$1$", "$2$"}, 0)});
    // Four right answers, one captured: the second round belongs to another year, the third has no
    // level and the fourth has neither id nor level.
    play(quiz, QStringLiteral("RRRR"));
    QStringList ids;
    for (const QVariant& e : quiz->_study_answers) ids << e.toMap().value("id").toString();
    // The round without a level is taken at the quiz's year, which this quiz leaves empty.
    EXPECT_EQ(ids, QStringList{"mine"});
    const QVariantMap event = quiz->_study_answers.value(0).toMap();
    EXPECT_FALSE(event.value("familiar").toBool());
    EXPECT_EQ(event.value("options_count").toInt(), 4);
}

}  // namespace
