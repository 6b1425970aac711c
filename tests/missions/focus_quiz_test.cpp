/*
 * Plays the focus quiz through its widgets, from choosing the rounds to counting the finished
 * session. Tests write a deck, select a level and module, open the page, and then drive it with
 * step, which answers, gives a reason after a miss and presses the next button. Along the way they
 * read the quiz's own round list and stage, since misses lengthen the list during play. The
 * learner profile, the diagnostic report, the review records and the daily journey are shared
 * services and files that the quiz reads or updates.
 */
#include "MissionGameFixture.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusJourneyTracker.h"
#include "missions/FocusQuizGame.h"
#include "quiz/QuizRound.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>

using nlohmann::json;
using Quiz = FocusQuizGame;

class FocusQuizTest : public MissionGameFixture {
protected:
    // Keys in extra are written last and so replace those of the base card, as {"tier", 1} does
    // for the support card.
    static json focus(const std::string& id, int stage, const json& extra = json::object(), const std::string& level = "3AS") {
        json c = card(id, level, {{"focus_stage", stage}});
        for (const auto& [k, v] : extra.items()) c[k] = v;
        return c;
    }
    // count cards of each stage, ids "<prefix>s<stage>-<n>".
    static json deck_of(const std::string& prefix, std::initializer_list<std::pair<int, int>> counts,
                        const std::string& level = "3AS") {
        json cards = json::array();
        for (auto [stage, n] : counts)
            for (int i = 1; i <= n; ++i) cards.push_back(focus(prefix + "s" + std::to_string(stage) + "-" + std::to_string(i), stage, json::object(), level));
        return cards;
    }
    // The selection is static and has to be made before the page opens, because the quiz builds
    // its rounds from it.
    Quiz* start(const QString& level, const QString& module) {
        Quiz::select(level, module, QStringLiteral("محور"));
        return open_as<Quiz>(Quiz::PATH);
    }
    // A round without focus_stage reads as 0, so a missing stage shows up in the comparison.
    static QList<int> stages(Quiz* quiz) {
        QList<int> out;
        for (const QVariantMap& r : quiz->_rounds) out << r.value(QStringLiteral("focus_stage")).toInt();
        return out;
    }
    // Advances time until the button exists, for up to 10 seconds, and returns null if it does not
    // come. Callers check for that before clicking.
    QAbstractButton* wait_for(Quiz* quiz, const QString& name) {
        QAbstractButton* b = nullptr;
        for (int i = 0; i < 20 && !(b = quiz->findChild<QAbstractButton*>(name)); ++i) seconds(0.5);
        return b;
    }
    // Answers the round; a wrong answer picks the reason, then the next button is pressed.
    void step(Quiz* quiz, bool right, const QString& reason = QStringLiteral("sign")) {
        answer(quiz, right);
        // The picker stands between a wrong answer and the next button, so waiting for NextButton
        // without choosing a reason would run out.
        if (!right) {
            QAbstractButton* picked = wait_for(quiz, QStringLiteral("Reason_") + reason);
            ASSERT_NE(picked, nullptr);
            picked->click();
        }
        QAbstractButton* next = wait_for(quiz, QStringLiteral("NextButton"));
        // A fatal assertion in a helper leaves the helper only; the calling test carries on with
        // its next line.
        ASSERT_NE(next, nullptr);
        next->click();
        frames(1);
    }
};

// No selection is made here, so the getters return their built-in level, module and title.
TEST_F(FocusQuizTest, DefaultsWhileNothingIsSelected) {
    EXPECT_EQ(Quiz::selected_level(), QStringLiteral("4AM"));
    EXPECT_EQ(Quiz::selected_module(), QStringLiteral("M1"));
    EXPECT_EQ(Quiz::selected_title(), QStringLiteral("الأعداد الناطقة والحساب عليها"));
}

TEST_F(FocusQuizTest, RoundsFollowTheStagesOfTheYearAndModule) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    deck("3AS_FOCUS_M1", deck_of("a", {{1, 6}, {2, 6}, {3, 6}, {4, 6}}));
    deck("3AS_FOCUS_M2", deck_of("b", {{1, 6}, {2, 6}, {3, 6}, {4, 6}}));
    deck("3AS_FOCUS_MR", deck_of("r", {{1, 3}, {2, 1}, {3, 3}, {4, 3}, {5, 3}}));
    deck("1AS_FOCUS_M3", deck_of("c", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}, "1AS"));
    deck("3AS_FOCUS_M5", deck_of("d", {{2, 25}}));
    // M2 has a report row of stage 3.
    const QString owner = AdaptiveChainStore::context();
    json row = FocusDiagnosticStore::classify({{"total", 4}, {"correct", 4}, {"basic_total", 2}, {"basic_correct", 2},
                                               {"applied_total", 2}, {"applied_correct", 2}, {"question_ids", {"x1", "x2", "x3", "x4"}}});
    // Full marks in both tiers give this row stage 3, which moves M2 to stages 3 and 4 while M1,
    // without a row, stays at 1 and 2.
    ASSERT_TRUE(FocusDiagnosticStore::save(nullptr, owner, {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true},
                                                             {"updated_at", 5}, {"modules", {{"M2", row}}}}));
    struct Case {
        const char* level;
        const char* module;
        QList<int> stages;
    } cases[] = {
        {"3AS", "M1", {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {"3AS", "M2", {3, 3, 3, 3, 3, 4, 4, 4, 4, 4}},
        {"3AS", "MR", {1, 1, 2, 3, 3, 4, 4, 5, 5, 0}},  // the gap of stage 2 filled at the end
        {"1AS", "M3", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {"3AS", "M5", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    // A 3AS module takes five cards from each of two neighbouring stages, while MR and the other
    // year take two from each of five. MR has a single stage 2 card, so nine are placed and the
    // tenth comes from what is left. M5 holds nothing but stage 2 and still fills ten rounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.module);
        learner(QString::fromLatin1(c.level), QStringLiteral("mathematics"));
        Quiz* quiz = start(QString::fromLatin1(c.level), QString::fromLatin1(c.module));
        ASSERT_NE(quiz, nullptr);
        QList<int> got = stages(quiz);
        ASSERT_EQ(got.size(), 10);
        // A 0 in the expected list marks a place where any stage will do, so the actual value is
        // overwritten before comparing.
        if (c.stages.last() == 0) got.last() = 0;  // a leftover of any stage
        EXPECT_EQ(got, c.stages);
        // The option count follows the stage of the round: two choices up to stage 1 and four
        // above it.
        for (const QVariantMap& r : quiz->_rounds)
            EXPECT_EQ(QuizRound::options(r).size(), r.value(QStringLiteral("focus_stage")).toInt() <= 1 ? 2 : 4);
        EXPECT_EQ(quiz->game_id, QStringLiteral("focus_%1_%2").arg(QString::fromLatin1(c.level).toLower(), QString::fromLatin1(c.module).toLower()));
    }
}

// The opening miss leaves stage 1. Three right answers in a row raise it to 2, and the count then
// starts again, so three more are needed for 3 before the final miss takes it back to 2. The shown
// stage follows the answers, not the stage of the card on screen.
TEST_F(FocusQuizTest, ShownStageRisesAfterThreeRightAndFallsOnAMiss) {
    deck("4AM_FOCUS_M1", deck_of("e", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}, "4AM"));
    Quiz* quiz = start(QStringLiteral("4AM"), QStringLiteral("M1"));
    ASSERT_EQ(quiz->_rounds.size(), 10);
    struct Step {
        bool right;
        int stage;
    } steps[] = {{false, 1}, {true, 1}, {true, 1}, {true, 2}, {true, 2}, {true, 2}, {true, 3}, {false, 2}};
    for (const Step& s : steps) {
        step(quiz, s.right);
        EXPECT_EQ(quiz->_focus_stage, s.stage);
    }
    EXPECT_TRUE(quiz->_progress->text().endsWith(QStringLiteral("  ·  مرحلة 2"))) << quiz->_progress->text().toStdString();
}

TEST_F(FocusQuizTest, MissesAddRetriesAndASupportCopy) {
    // The support card is the one of tier 1, later in the list than the two missed rounds.
    json cards = deck_of("f", {{1, 2}, {2, 2}, {3, 1}, {4, 2}, {5, 2}}, "4AM");
    // This card brings the deck to exactly ten, so all cards are in play and the later sizes come
    // from misses alone.
    cards.push_back(focus("easy", 3, {{"tier", 1}}, "4AM"));
    deck("4AM_FOCUS_M2", cards);
    Quiz* quiz = start(QStringLiteral("4AM"), QStringLiteral("M2"));
    ASSERT_EQ(quiz->_rounds.size(), 10);
    const QString first = QuizRound::text(quiz->_rounds.at(0), "id"), second = QuizRound::text(quiz->_rounds.at(1), "id");
    // A single miss appends one retry, making 11 rounds.
    step(quiz, false);
    EXPECT_EQ(quiz->_rounds.size(), 11);
    step(quiz, false);
    // The second miss in a row adds its own retry and also inserts a support round right after it,
    // so 11 becomes 13. The insertion at index 2 pushes the first retry from index 10 to 11.
    ASSERT_EQ(quiz->_rounds.size(), 13);
    EXPECT_EQ(quiz->_progress_bar->maximum(), 13);
    const QVariantMap support = quiz->_rounds.at(2);
    EXPECT_EQ(QuizRound::text(support, "id"), QStringLiteral("easy"));
    // The support round carries the same mark as a retry, and that mark is what keeps a missed
    // copy from being copied again.
    EXPECT_EQ(support.value(QStringLiteral("focus_retry")).toInt(), 1);
    EXPECT_EQ(QuizRound::text(quiz->_rounds.at(11), "id"), first);
    EXPECT_EQ(QuizRound::text(quiz->_rounds.at(12), "id"), second);
    EXPECT_EQ(quiz->_rounds.at(12).value(QStringLiteral("focus_retry")).toInt(), 1);
    // The support copy missed: a third miss in a row, no new copy of a copy, no support.
    step(quiz, false);
    EXPECT_EQ(quiz->_rounds.size(), 13);
}

TEST_F(FocusQuizTest, ThreeSeparateMissesMakeThirteenRounds) {
    deck("4AM_FOCUS_M3", deck_of("g", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}, "4AM"));
    Quiz* quiz = start(QStringLiteral("4AM"), QStringLiteral("M3"));
    // Misses fall at rounds 0, 3 and 6 with right answers between them, so no support round is
    // added. Ten rounds plus three retries make 13, and 7 right answers plus the 3 retries make
    // the 10 counted as correct.
    const QString pattern = QStringLiteral("WRRWRRWRRR");
    for (int i = 0; i < 13 && !quiz->_finished; ++i) step(quiz, i >= pattern.size() || pattern.at(i) == QLatin1Char('R'));
    frames(2);
    ASSERT_TRUE(quiz->_finished);
    EXPECT_EQ(quiz->_rounds.size(), 13);
    EXPECT_EQ(quiz->_correct_count, 10);
    EXPECT_EQ(RoundQuizGame::earned_xp(Quiz::BASE_XP, 10, 13), 46);
}

TEST_F(FocusQuizTest, TheChosenReasonIsCountedOnTheCard) {
    deck("4AM_FOCUS_M4", deck_of("h", {{2, 3}}, "4AM"));
    Quiz* quiz = start(QStringLiteral("4AM"), QStringLiteral("M4"));
    const QString id = QuizRound::text(quiz->_rounds.at(0), "id");
    QStringList sent;
    // The signal is recorded in a local list, so a repeated choice would show as a second entry.
    QObject::connect(quiz, &Quiz::error_reason_selected, quiz, [&sent](const QString& r) { sent << r; });
    answer(quiz, false);
    QAbstractButton* reason = wait_for(quiz, QStringLiteral("Reason_rule"));
    ASSERT_NE(reason, nullptr);
    // Until a reason is chosen there is no next button and the answer options are gone, so the
    // learner cannot skip the picker.
    EXPECT_EQ(quiz->findChild<QAbstractButton*>(QStringLiteral("NextButton")), nullptr) << "the reveal waits";
    EXPECT_TRUE(quiz->option_buttons().isEmpty());
    reason->click();
    // Calls the handler directly because the picker's buttons may already be gone after the first
    // click.
    quiz->_select_error_reason(id, QStringLiteral("sign"));  // a second tap does nothing
    EXPECT_EQ(sent, QStringList{QStringLiteral("rule")});
    // The review record must hold the first reason alone, with a count of one, under the id of the
    // card that was missed.
    const json record = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))->get_record(id);
    EXPECT_EQ(record["error_types"]["rule"], 1);
    EXPECT_EQ(record["error_types"].size(), 1u);
    EXPECT_EQ(record["last_error_type"], "rule");
    EXPECT_NE(wait_for(quiz, QStringLiteral("NextButton")), nullptr);
}

TEST_F(FocusQuizTest, A3ASFinishCountsAJourneySession) {
    struct Case {
        const char* level;
        const char* module;
        const char* kind;  // none for other years
    } cases[] = {{"1AS", "M2", nullptr}, {"3AS", "M4", "focus"}, {"3AS", "MR", "bac"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        learner(QString::fromLatin1(c.level), QStringLiteral("mathematics"));
        deck(QStringLiteral("%1_FOCUS_%2").arg(QString::fromLatin1(c.level), QString::fromLatin1(c.module)), deck_of("j", {{2, 1}}, c.level));
        // The journey file is shared by the cases, so each one takes its own starting point. The
        // kind counts still end at 1, since M4 counts as focus and MR as bac.
        const json before = FocusJourneyTracker::load_today();
        Quiz* quiz = start(QString::fromLatin1(c.level), QString::fromLatin1(c.module));
        // Moves the clock 90 seconds while the quiz is open. Answering adds some time of its own,
        // which is why the check below is for at least 90.
        Clock::instance().advance_ms(90'000);
        step(quiz, true);
        frames(2);
        ASSERT_TRUE(quiz->_finished);
        const json after = FocusJourneyTracker::load_today();
        // Another year's quiz must leave the whole record as it was, session count included.
        if (!c.kind) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after["kinds"][c.kind], 1);
        EXPECT_EQ(after["modules"][c.module], 1);
        EXPECT_GE(after["seconds"].get<int>() - before["seconds"].get<int>(), 90);
    }
}

TEST_F(FocusQuizTest, LeavingWhileThePickerWaitsLeavesNothingWaiting) {
    deck("4AM_FOCUS_M5", deck_of("k", {{2, 2}}, "4AM"));
    Services::remove(QStringLiteral("ChapterConfidence"));  // its page would take the first back
    // A QPointer turns null when its object is destroyed, so the test can ask about the quiz after
    // leaving it without touching freed memory.
    QPointer<Quiz> quiz = start(QStringLiteral("4AM"), QStringLiteral("M5"));
    answer(quiz, false);
    ASSERT_NE(wait_for(quiz, QStringLiteral("Reason_concept")), nullptr);
    Clock::instance().advance_ms(1000);  // past the back key's debounce
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    // Gives the pending wait and the deferred deletion time to run out; the quiz must then be both
    // off the screen and destroyed.
    seconds(1.0);
    EXPECT_NE(current(), static_cast<QWidget*>(quiz.data()));
    EXPECT_TRUE(quiz.isNull()) << "the quiz and its wait are gone";
}
