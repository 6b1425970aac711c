/*
 * Drives four card-based quiz games end to end: a test writes small decks into its own packaged
 * folder, opens a game as a screen, answers it through the fixture and then reads what reached the
 * fake services and the learner's profile. Decks, the backend's assignment, the learner's identity
 * and the requested topic must be in place before the screen opens, because the tests inspect the
 * rounds straight afterwards. Time comes from a clock the tests advance by hand, which makes due
 * dates, streaks and the daily choice repeatable. Static helpers of the games are also called
 * directly where a rule is easier to check with plain numbers.
 */
#include "QuizFixture.h"
#include "support/DreamPools.h"
#include "support/FakeAudio.h"
#include "support/FakeResultRoad.h"
#include "support/LayoutCheck.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/AssignmentGame.h"
#include "quiz/DailyChallengeGame.h"
#include "quiz/DerivativeClamberGame.h"
#include "quiz/QuizRound.h"
#include "quiz/ReviewTodayGame.h"

#include <QAbstractButton>
#include <QLabel>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Builds a complete multiple-choice card that suits a 1AS learner in science_core unless the
// caller changes level or streams. The first option alone carries is_correct; the other three
// leave the key out instead of setting it to false.
json card(const QString& id, const QString& title = QStringLiteral("الدوال"), const char* module = "M1",
          const char* level = "1AS") {
    return {{"id", id.toStdString()},
            {"level", level},
            {"streams", {"science_core", "mathematics"}},
            {"module", module},
            {"module_title", title.toStdString()},
            {"question", ("سؤال " + id).toStdString()},
            {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}}, {{"text", "$3$"}}, {{"text", "$4$"}}}},
            {"hint", "فكرة"},
            {"visual_reveal_steps", {"خطوة"}},
            {"validation", "mcq"}};
}

// Keeps the order of the rounds, so comparing two results checks the sequence as well as the
// choice of cards. Tests that care about the choice alone sort the list first.
QStringList ids(const RoundQuizGame::Rounds& rounds) {
    QStringList out;
    for (const QVariantMap& r : rounds) out << QuizRound::text(r, "id");
    return out;
}

// The cards are borrowed pointers, so the JSON they point into must still exist during the call;
// the returned ids are copies. A card without an id throws here, since at() does not supply a
// default.
QStringList ids(const std::vector<const json*>& cards) {
    QStringList out;
    for (const json* c : cards) out << QString::fromStdString(c->at("id").get<std::string>());
    return out;
}

// The card quiz games over a packaged folder of the test's own, with fakes of the services a
// finish writes to; the learner is in 1AS.
class CardQuizGamesTest : public QuizFixture {
protected:
    // The packaged override must name the same folder that deck() writes to, or the games would
    // not see the test's cards. requested_module is static and outlives a test, so it is cleared
    // here and again in TearDown to keep one test's topic out of the next.
    void SetUp() override {
        QuizFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
        register_card_quizzes();
        Services::add(QStringLiteral("Gamification"), &gamification);
        Services::add(QStringLiteral("Achievements"), &badges);
        Services::add(QStringLiteral("Backend"), &backend);
        Services::add(QStringLiteral("Audio"), &audio);
        ReviewTodayGame::requested_module.clear();
    }
    void TearDown() override {
        ReviewTodayGame::requested_module.clear();
        QuizFixture::TearDown();
    }
    // The name may hold a subfolder, as in ported/ALL, and carries no file type. ASSERT_TRUE
    // returns from this helper alone: after a failed write the test is marked as failed but its
    // body goes on.
    void deck(const QString& name, const json& cards) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/" + name + ".json"), JsonFile::dump_compact(cards)));
    }
    // Ids are padded to two digits, so up to 100 cards sort as text in number order: general(60)
    // gives d00 to d59. The call replaces the whole ported/ALL deck, so cards from an earlier call
    // do not pile up.
    void general(int n, const QString& prefix = QStringLiteral("d")) {
        json cards = json::array();
        for (int i = 0; i < n; ++i) cards.push_back(card(QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))));
        deck(QStringLiteral("ported/ALL"), cards);
    }
    // Looks the service up on each call instead of keeping a pointer, because a test may remove
    // SRS halfway.
    SpacedRepetitionManager* srs() { return Services::get<SpacedRepetitionManager>(QStringLiteral("SRS")); }
    // Nothing of the result road ran.
    void expect_nothing_written() {
        // The fakes collect entries until a test clears them, so when this runs after each case of
        // a loop it covers the earlier cases too, and one stray write also fails the cases that
        // follow.
        EXPECT_TRUE(gamification.awards.isEmpty());
        EXPECT_TRUE(badges.log.isEmpty());
        EXPECT_TRUE(backend.scores.isEmpty());
        EXPECT_TRUE(backend.results.isEmpty());
        EXPECT_TRUE(profile()->game_progress().isEmpty());
        EXPECT_FALSE(profile()->daily_challenge_done_today());
    }
    // Services holds the addresses of these fakes. As members they outlive both the test body and
    // TearDown, which locals of SetUp would not.
    FakeGamification gamification;
    FakeBadges badges;
    FakeBackend backend;
    FakeAudio audio;
};

// The assignment's game id is built from the backend's id, a7 giving assignment_a7, so each
// assignment has its own progress entry. The clamber keeps its own year and streams although the
// learner is in 1AS, while the other three show the learner's.
TEST_F(CardQuizGamesTest, IdentityOfEachGame) {
    deck(QStringLiteral("ported/ALL"), json::array({card("a1")}));
    backend.active_assignment = {{"id", "a7"}, {"source_file", "ported/ALL"}, {"card_ids", QStringList{"a1"}}};
    const struct Case {
        QString path;
        QString game_id;
        int base_xp;
        QString year;
        QStringList streams;
        QString chapter;
    } cases[] = {
        {AssignmentGame::PATH, "assignment_a7", 120, "1AS", {"science_core"}, ""},
        {DailyChallengeGame::PATH, "daily_challenge", 150, "1AS", {"science_core"}, ""},
        {DerivativeClamberGame::PATH, "derivative_clamber", 140, "2AS",
         {"experimental_sciences", "mathematics", "technical_math"}, "2as-derivatives"},
        {ReviewTodayGame::PATH, "review_today", 120, "1AS", {"science_core"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto* game = open_screen<RoundQuizGame>(c.path);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->game_id, c.game_id);
        EXPECT_EQ(game->base_xp, c.base_xp);
        EXPECT_EQ(game->academic_year, c.year);
        EXPECT_EQ(game->stream_tags, c.streams);
        EXPECT_EQ(game->chapter_id, c.chapter);
        // The four layout checks are joined into one list, so a failure prints every fault of that
        // screen at once.
        const QStringList faults =
            LayoutCheck::short_wrapped_labels(game) + LayoutCheck::overlaps(game) + LayoutCheck::cut_off(game) + LayoutCheck::reading_faults(game);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        change_scene(QStringLiteral("test/Menu"));
    }
    auto* clamber = open_screen<DerivativeClamberGame>(DerivativeClamberGame::PATH);
    EXPECT_EQ(clamber->linked_exercise_ids, QStringList{"deriv-2as-001"});
}

// An assignment lacking card ids, a usable deck name or an id gets the same prompt as no
// assignment at all. One that is well formed but matches no card in its deck gets a different
// prompt, which tells the two situations apart.
TEST_F(CardQuizGamesTest, EveryEmptyStateLeavesThroughItsOptionAndWritesNothing) {
    const struct Case {
        const char* name;
        QString path;
        QVariantMap assignment;
        bool with_backend;
        QString prompt;
        QString option;
    } cases[] = {
        {"no backend", AssignmentGame::PATH, {}, false, "لا يوجد واجب محدد.", "رجوع"},
        {"no assignment", AssignmentGame::PATH, {}, true, "لا يوجد واجب محدد.", "رجوع"},
        {"no card ids", AssignmentGame::PATH, {{"id", "a1"}, {"source_file", "ported/ALL"}}, true, "لا يوجد واجب محدد.", "رجوع"},
        {"a deck name that climbs out", AssignmentGame::PATH,
         {{"id", "a1"}, {"source_file", "ported/../../secret"}, {"card_ids", QStringList{"x"}}}, true, "لا يوجد واجب محدد.", "رجوع"},
        {"a deck name with a file type", AssignmentGame::PATH,
         {{"id", "a1"}, {"source_file", "ported/ALL.json"}, {"card_ids", QStringList{"x"}}}, true, "لا يوجد واجب محدد.", "رجوع"},
        {"no id to report to", AssignmentGame::PATH, {{"source_file", "ported/ALL"}, {"card_ids", QStringList{"x"}}}, true,
         "لا يوجد واجب محدد.", "رجوع"},
        {"none of its cards", AssignmentGame::PATH,
         {{"id", "a1"}, {"source_file", "ported/ALL"}, {"card_ids", QStringList{"x", "y"}}}, true, "تعذّر تحميل بطاقات الواجب.",
         "رجوع"},
        {"no daily cards", DailyChallengeGame::PATH, {}, true, "لا توجد بطاقات متاحة لتحدي اليوم.", "رجوع للقائمة"},
        {"no review cards", ReviewTodayGame::PATH, {}, true, "لا توجد بطاقات متاحة في هذا المحور حاليًا. اختر محورًا آخر.",
         "رجوع للقائمة"},
    };
    // Cards of another year only: nothing for this learner, and the daily fallback finds none of its year.
    deck(QStringLiteral("ported/ALL"), json::array({card("x", "الدوال", "M1", "3AS")}));
    // The review falls back on the dream plan's pool, whose packaged decks would fill it.
    for (const char* pool : DREAM_POOL_DECKS) deck(QString::fromLatin1(pool), json::array());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.log.clear();
        backend.active_assignment = c.assignment;
        // The first case takes the backend out, so the later ones have to register it again.
        if (c.with_backend) Services::add(QStringLiteral("Backend"), &backend);
        else Services::remove(QStringLiteral("Backend"));
        auto* game = open_screen<CardQuizGame>(c.path);
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->empty_state());
        // The empty state is itself a round: it has no id, its statement is the message and its
        // one option is the way out. That is why it can be read with the same helpers as a real
        // question.
        ASSERT_EQ(game->_rounds.size(), 1);
        EXPECT_EQ(QuizRound::text(game->_rounds[0], "id"), "");
        EXPECT_EQ(QuizRound::statement(game->_rounds[0]), c.prompt);
        const QList<QAbstractButton*> options = game->option_buttons();
        ASSERT_EQ(options.size(), 1);
        EXPECT_EQ(options[0]->toolTip(), c.option);
        EXPECT_EQ(game->findChild<QAbstractButton*>(QStringLiteral("SkipButton")), nullptr);
        EXPECT_TRUE(game->_progress->isHidden());
        options[0]->click();
        options[0]->click();  // twice in one frame
        // Lets a second pass so that the change of scene can complete before the current path is
        // read.
        seconds(1.0);
        EXPECT_EQ(current_path(), "test/Menu");
        EXPECT_TRUE(audio.log.contains("sfx:click"));
        expect_nothing_written();
    }
}

// The assignment asks for c3, c1 and c9 from a deck of c1, c2 and c3. The rounds follow the
// assignment's order, the unknown c9 is dropped without an error and c2 stays out because it was
// not asked for.
TEST_F(CardQuizGamesTest, AssignmentTakesItsCardsInItsOrderAndReportsBack) {
    deck(QStringLiteral("ported/2AS_M1"), json::array({card("c1"), card("c2"), card("c3")}));
    backend.active_assignment = {{"id", "a7"}, {"title", "<b>واجب</b> الدوال"}, {"source_file", "ported/2AS_M1"},
                                 {"card_ids", QStringList{"c3", "c1", "c9"}}};
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured);
        backend.configured = configured;
        backend.results.clear();
        auto* game = open_screen<AssignmentGame>(AssignmentGame::PATH);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(ids(game->_rounds), (QStringList{"c3", "c1"}));
        auto* header = game->findChild<QLabel*>(QStringLiteral("HeaderLabel"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), "<b>واجب</b> الدوال");
        // The title comes from the backend, so it is shown as plain text: its tags appear as
        // characters and do not format the label.
        EXPECT_EQ(header->textFormat(), Qt::PlainText);
        play(game, QStringLiteral("RW"));
        ASSERT_TRUE(game->_finished);
        // One right and one wrong answer report a7&#124;1&#124;2, meaning one correct out of two.
        // The total counts the rounds played, not the three ids requested. A backend that is not
        // configured receives no report.
        EXPECT_EQ(backend.results, configured ? QStringList{"a7|1|2"} : QStringList{});
        EXPECT_TRUE(profile()->game_progress().contains("assignment_a7"));
        change_scene(QStringLiteral("test/Menu"));
    }
    // Without a title the header falls back on a general word for an assignment.
    backend.active_assignment.remove("title");
    auto* game = open_screen<AssignmentGame>(AssignmentGame::PATH);
    EXPECT_EQ(game->findChild<QLabel*>(QStringLiteral("HeaderLabel"))->text(), "واجب");
}

TEST_F(CardQuizGamesTest, TheDailySelectionHoldsForTheUtcDay) {
    general(60);
    // The ten last are answered today: the least urgent, so never among the 50 kept.
    for (int i = 50; i < 60; ++i) srs()->record_result(QStringLiteral("d%1").arg(i), true);
    const json pool = *Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"))->get_filtered_mcq("ported/ALL");
    const qint64 now = Clock::instance().unix_seconds();
    // Integer division drops the part of the day already gone, and adding one moves to the next
    // UTC midnight. With days of 86400 seconds, a time of 100000 gives 1, then 2, then 172800. A
    // time exactly on midnight yields the following one, so midnight - 1 still lies in the same
    // day as now.
    const qint64 midnight = (now / DailyChallengeGame::DAY + 1) * DailyChallengeGame::DAY;
    const QStringList today = ids(DailyChallengeGame::daily_selection(pool, now));
    ASSERT_EQ(today.size(), 5);
    EXPECT_EQ(ids(DailyChallengeGame::daily_selection(pool, midnight - 1)), today);
    EXPECT_NE(ids(DailyChallengeGame::daily_selection(pool, midnight)), today);

    // Counts how often one of the ten answered cards turns up in 40 days of five picks, 200 in
    // all. The text comparison with d50 works because of the two-digit ids. The day reaches the
    // selection as an argument while the clock stands still, so the review records do not age
    // between the picks.
    auto later_cards = [&] {
        int seen = 0;
        for (int day = 0; day < 40; ++day)
            for (const QString& id : ids(DailyChallengeGame::daily_selection(pool, now + day * DailyChallengeGame::DAY)))
                seen += id >= "d50";
        return seen;
    };
    EXPECT_EQ(later_cards(), 0);
    Services::remove(QStringLiteral("SRS"));  // without review records the pool is not cut
    EXPECT_GT(later_cards(), 0);
}

// Thirty cards make a chance match negligible: two independent draws of five would agree about
// once in 142506 times, even with order ignored. The ids are copied before the first game is left,
// so the comparison does not depend on that screen still existing.
TEST_F(CardQuizGamesTest, TwoOpeningsOnOneDayShowTheSameCards) {
    general(30);
    auto* first = open_screen<DailyChallengeGame>(DailyChallengeGame::PATH);
    ASSERT_NE(first, nullptr);
    const QStringList shown = ids(first->_rounds);
    EXPECT_EQ(shown.size(), 5);
    change_scene(QStringLiteral("test/Menu"));
    EXPECT_EQ(ids(open_screen<DailyChallengeGame>(DailyChallengeGame::PATH)->_rounds), shown);
}

TEST_F(CardQuizGamesTest, TheDailyPoolFallsBackToTheYearWithoutTheFilter) {
    // For this learner's year but no stream of theirs: the filter drops it, the fallback keeps it.
    json own_year = card("y1");
    own_year["streams"] = {"letters_core"};
    deck(QStringLiteral("ported/ALL"), json::array({own_year, card("z1", "الدوال", "M1", "3AS")}));
    // z1 shows that the fallback loosens the stream and not the year: it is a 3AS card and stays
    // out even though the pool is nearly empty.
    EXPECT_EQ(ids(open_screen<DailyChallengeGame>(DailyChallengeGame::PATH)->_rounds), QStringList{"y1"});
}

// The game is built without being opened, since the bonus needs the profile and the clock but no
// screen. The first login starts the streak at 1 and nine more, a day apart, bring it to 10.
TEST_F(CardQuizGamesTest, StreakBonus) {
    DailyChallengeGame game;
    const qint64 day = 86400000;
    profile()->register_login();
    EXPECT_EQ(game._bonus_xp(100), 0);  // a 1-day streak
    for (int i = 1; i < 10; ++i) {
        Clock::instance().advance_ms(day);
        profile()->register_login();
    }
    ASSERT_EQ(profile()->current_streak(), 10);
    EXPECT_EQ(game._bonus_xp(100), 70);
    // Multiplying before dividing keeps the figure exact: 49 * 86400000 / 24 is 176400000 ms. No
    // login is registered here, so the bonus lapses through the passing of time alone.
    Clock::instance().advance_ms(49 * day / 24);  // the last login 49 hours ago
    EXPECT_EQ(game._bonus_xp(100), 0);

    const struct Case {
        int earned;
        qint64 streak;
        bool active;
        int bonus;
    } cases[] = {{100, 2, true, 20}, {100, 7, true, 70}, {100, 30, true, 70}, {15, 3, true, 5}, {100, 1, true, 0},
                 {100, 10, false, 0}, {0, 10, true, 0}};
    // The rows fit a tenth of the earned XP per streak day, counted up to seven days: 100 XP gives
    // 20 at two days and 70 at both 7 and 30. For 15 XP at three days, 4.5 is rounded up to 5. A
    // streak of one day or an inactive one gives nothing.
    for (const Case& c : cases) EXPECT_EQ(DailyChallengeGame::streak_bonus(c.earned, c.streak, c.active), c.bonus);
    Services::remove(QStringLiteral("Profile"));
    EXPECT_EQ(game._bonus_xp(100), 0);
}

// The logs are cleared before each round so that the counts belong to that round, while the
// profile is kept. The second finish therefore meets a day already marked: it earns XP and adds a
// play, but does not count towards the daily badge again.
TEST_F(CardQuizGamesTest, TheDailyFinishMarksTheDayOnce) {
    general(8);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        audio.log.clear();
        badges.log.clear();
        gamification.awards.clear();
        auto* game = open_screen<DailyChallengeGame>(DailyChallengeGame::PATH);
        ASSERT_NE(game, nullptr);
        play(game);
        ASSERT_TRUE(game->_finished);
        EXPECT_EQ(gamification.awards.size(), 1);  // the XP each time
        EXPECT_TRUE(audio.log.contains("sfx:timer_end"));
        EXPECT_TRUE(audio.log.contains("vibrate_light"));
        EXPECT_TRUE(profile()->daily_challenge_done_today());
        EXPECT_EQ(badges.log.count("daily"), round == 0 ? 1 : 0);
        change_scene(QStringLiteral("test/Menu"));
    }
    EXPECT_EQ(profile()->game_progress().value("daily_challenge").toMap().value("plays").toInt(), 2);
}

TEST_F(CardQuizGamesTest, ReviewOfATopicTakesItsDueCardsElseTheMostUrgent) {
    json cards = json::array();
    // The titles have spaces around them and the request below has them in front, so the cards
    // match only if both sides are trimmed.
    for (int i = 0; i < 20; ++i) cards.push_back(card(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), " الدوال "));
    cards.push_back(card("o1", "المتتاليات"));
    deck(QStringLiteral("ported/ALL"), cards);
    // Four answered wrong (due again in half a day), sixteen right (due tomorrow).
    for (int i = 0; i < 20; ++i) srs()->record_result(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), i >= 4);
    // Eighteen hours lies between the two due times: cards due after 12 hours are now due, those
    // due after 24 are not. That leaves t00 to t03.
    Clock::instance().advance_ms(18LL * 3600 * 1000);
    ReviewTodayGame::requested_module = QStringLiteral("  الدوال");
    auto* game = open_screen<ReviewTodayGame>(ReviewTodayGame::PATH);
    ASSERT_NE(game, nullptr);
    // Opening consumes the request; the game keeps the trimmed topic for itself, and a later
    // opening starts without one.
    EXPECT_TRUE(ReviewTodayGame::requested_module.isEmpty());
    EXPECT_EQ(game->topic(), "الدوال");
    QStringList got = ids(game->_rounds);
    got.sort();
    EXPECT_EQ(got, (QStringList{"t00", "t01", "t02", "t03"}));
    change_scene(QStringLiteral("test/Menu"));

    // Nothing due: five answered twice are the least urgent and left out of fifteen.
    for (int i = 0; i < 20; ++i) srs()->record_result(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), true);
    // These numbers already have two digits, so the ids match the padded ones without padding
    // here.
    for (int i = 15; i < 20; ++i) srs()->record_result(QStringLiteral("t%1").arg(i), true);
    ReviewTodayGame::requested_module = QStringLiteral("الدوال");
    got = ids(open_screen<ReviewTodayGame>(ReviewTodayGame::PATH)->_rounds);
    ASSERT_EQ(got.size(), 15);
    got.sort();
    EXPECT_EQ(got.first(), "t00");
    EXPECT_EQ(got.last(), "t14");
    change_scene(QStringLiteral("test/Menu"));

    // The next opening without a request reviews today's due cards.
    EXPECT_EQ(ids(open_screen<ReviewTodayGame>(ReviewTodayGame::PATH)->_rounds), QStringList{"o1"});
}

// A title of spaces counts as missing and gives way to the trimmed module. A title that is not
// text, with no module beside it, and a card that is not an object both give an empty topic
// instead of an error.
TEST_F(CardQuizGamesTest, CardTopicIsTheTitleElseTheModule) {
    EXPECT_EQ(ReviewTodayGame::card_topic(json{{"module_title", "  الدوال "}, {"module", "M1"}}), "الدوال");
    EXPECT_EQ(ReviewTodayGame::card_topic(json{{"module_title", " "}, {"module", " M1 "}}), "M1");
    EXPECT_EQ(ReviewTodayGame::card_topic(json{{"module_title", 3}}), "");
    EXPECT_EQ(ReviewTodayGame::card_topic(json("M1")), "");
}

// The self-assessment service, recording what it is asked.
class FakeConfidence : public QObject {
    Q_OBJECT
public:
    // Joins host name, level, module and title with bars, so one string comparison checks the
    // whole request; a null host leaves the first part empty. Returning null stands for no dialog
    // being opened.
    Q_INVOKABLE QObject* ask(QObject* host, const QString& level, const QString& module, const QString& title) {
        asked << QStringLiteral("%1|%2|%3|%4").arg(host ? host->objectName() : QString(), level, module, title);
        return nullptr;
    }
    QStringList asked;
};

// Both cards of the first topic belong to M1, so the request names that module. The second topic
// is spread over M1 and M2, so no single module fits and a key made of review: and the title is
// used. Without a topic nothing is asked.
TEST_F(CardQuizGamesTest, AReviewOfATopicAsksForItsChapterSelfAssessment) {
    FakeConfidence confidence;
    Services::add(QStringLiteral("ChapterConfidence"), &confidence);
    deck(QStringLiteral("ported/ALL"), json::array({card("a", "الدوال", "M1"), card("b", "الدوال", "M1"),
                                                    card("c", "مراجعة", "M1"), card("d", "مراجعة", "M2")}));
    const struct Case {
        QString topic;
        QString asked;
    } cases[] = {{"الدوال", "ReviewTodayGame|1AS|M1|الدوال"}, {"مراجعة", "ReviewTodayGame|1AS|review:مراجعة|مراجعة"}, {"", ""}};
    // The topic has to be set again for each case, because opening the screen clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic.toStdString());
        confidence.asked.clear();
        ReviewTodayGame::requested_module = c.topic;
        ASSERT_NE(open_screen<ReviewTodayGame>(ReviewTodayGame::PATH), nullptr);
        EXPECT_EQ(confidence.asked, c.asked.isEmpty() ? QStringList{} : QStringList{c.asked});
        change_scene(QStringLiteral("test/Menu"));
    }
}

// Neither card in ported/ALL becomes a round, not even x2AS, whose level matches the learner's.
// Both prompt lists are sorted because the test checks which questions are asked, not their order.
TEST_F(CardQuizGamesTest, TheClamberWithoutItsDecksAsksItsOwnQuestions) {
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    for (const QString& name : DerivativeClamberGame::DECKS) deck(name, json::array());
    deck(QStringLiteral("ported/ALL"), json::array({card("1AS_x"), card("x2AS", "الدوال", "M1", "2AS")}));
    auto* game = open_screen<DerivativeClamberGame>(DerivativeClamberGame::PATH);
    ASSERT_NE(game, nullptr);
    QStringList prompts;
    for (const QVariantMap& r : game->_rounds) prompts << QuizRound::text(r, "prompt");
    QStringList built_in;
    for (const QVariantMap& r : DerivativeClamberGame::built_in()) built_in << QuizRound::text(r, "prompt");
    prompts.sort();
    built_in.sort();
    EXPECT_EQ(prompts, built_in);
    EXPECT_EQ(built_in.size(), 5);
}

TEST_F(CardQuizGamesTest, TheClamberMakesBareRoundsOfItsDecks) {
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    // A deck's cards become bare rounds: no id, so no review record and no study evidence.
    json m5 = json::array();
    for (int i = 0; i < 12; ++i) m5.push_back(card(QStringLiteral("2AS_M5_%1").arg(i), "المرجح", "M5", "2AS"));
    // The listed decks are emptied before ported/2AS_M5 is written; in the other order a deck that
    // is also in DECKS would lose its twelve cards.
    for (const QString& name : DerivativeClamberGame::DECKS) deck(name, json::array());
    deck(QStringLiteral("ported/2AS_M5"), m5);
    auto* game = open_screen<DerivativeClamberGame>(DerivativeClamberGame::PATH);
    ASSERT_EQ(game->_rounds.size(), DerivativeClamberGame::LIMIT);
    const QVariantMap& first = game->_rounds.first();
    EXPECT_EQ(QuizRound::text(first, "id"), "");
    EXPECT_EQ(QuizRound::text(first, "hint"), "فكرة");
    // The hint survives the conversion, while the card's steps and module are left behind along
    // with its id.
    EXPECT_FALSE(first.contains("steps"));
    EXPECT_FALSE(first.contains("module"));
    answer(game, true);
    EXPECT_TRUE(srs()->all_records().empty());
    EXPECT_TRUE(game->_study_answers.isEmpty());
    EXPECT_EQ(badges.log.filter("answer|").size(), 1);  // the badge counters still count it
}

}  // namespace

#include "card_quiz_games_test.moc"
