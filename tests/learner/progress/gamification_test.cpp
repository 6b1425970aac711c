/*
 * Checks how learning events become daily tasks, weekly goals, skill points, a study streak, badge
 * counters and XP in the profile. Events enter through record_event or the two award calls, and
 * the tests read the outcome from the summaries, the seen list, the profile and the saved file.
 * Day and week follow the shared clock, which the fixture sets to a fixed date and the tests move
 * on. A test that restarts the manager carries on with the pointer the restart returned.
 */
#include "ProgressFixture.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QFile>

namespace {

const QString FILE_NAME = "gamification.json";

class GamificationTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // The date shows up again in the expected keys: events end in 2026-09-15, and the week is
        // named after Monday the 14th.
        at(QDate(2026, 9, 15), QTime(8, 0));  // a Tuesday
        profile = start_profile();
        g = start_gamification();
    }
    int daily(const char* id) {
        for (const QVariant& t : g->daily_summary().value("tasks").toList())
            if (t.toMap().value("id") == id) return t.toMap().value("current").toInt();
        // No task has this id. A 0 would look like a task that has not been started.
        return -1;
    }
    // An id without a goal reads as 0 here, unlike in daily, because a missing map entry converts
    // to 0.
    int weekly(const char* id) { return g->weekly_summary().value("progress").toMap().value(id).toInt(); }
    PlayerProfileManager* profile = nullptr;
    GamificationManager* g = nullptr;
};

// An award is bound by type, source and day. The skill M1 is not part of the key.
TEST_F(GamificationTest, OnceOnlyAwardsPayOncePerTypeSourceAndDay) {
    EXPECT_EQ(g->award_xp_once(20, "exercise_completed", "M1", "ex-1"), 20);
    EXPECT_EQ(g->award_xp_once(20, "exercise_completed", "M1", "ex-1"), 0);
    EXPECT_EQ(g->award_xp_once(20, "lesson_completed", "M1", "ex-1"), 20);  // another type
    EXPECT_EQ(g->award_xp_once(20, "exercise_completed", "M1", "ex-2"), 20);  // another source
    // Three of the four awards were accepted, 20 XP each. The refused one adds neither XP nor
    // practice.
    EXPECT_EQ(profile->student_xp(), 60);
    EXPECT_EQ(weekly("practice"), 3);
    // The date is part of the key, so the same exercise pays again on the next day.
    next_day();
    EXPECT_EQ(g->award_xp_once(20, "exercise_completed", "M1", "ex-1"), 20);
    // Without a source nothing binds the award.
    EXPECT_EQ(g->award_xp_once(5, "exercise_completed"), 5);
    EXPECT_EQ(g->award_xp_once(5, "exercise_completed"), 5);
}

// A source alone does not bind an award; without the once flag the same game pays 10 three times
// and no key is stored.
TEST_F(GamificationTest, AnAwardThatIsNotOnceCountsEveryTimeAndLeavesNoKey) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->award_learning_xp(10, "game_completed", "arcade", "g1"), 10);
    EXPECT_EQ(profile->student_xp(), 30);
    EXPECT_EQ(weekly("practice"), 3);
    EXPECT_TRUE(g->seen_events().isEmpty());
}

// Whichever call comes first uses up the key. After record_event the award pays 0, and after a
// paid award the same event no longer counts.
TEST_F(GamificationTest, RecordedEventsAndOnceOnlyAwardsShareTheirKey) {
    g->record_event("exercise_completed", "M2", "ex-9");
    EXPECT_EQ(g->award_xp_once(15, "exercise_completed", "M2", "ex-9"), 0);
    EXPECT_EQ(profile->student_xp(), 0);
    EXPECT_EQ(g->award_xp_once(15, "card_reviewed", "M2", "c-1"), 15);
    // Only one review has been counted so far, below the daily limit of 5, so a second count would
    // show.
    const int review_before = daily("review");
    g->record_event("card_reviewed", "M2", "c-1");
    EXPECT_EQ(daily("review"), review_before);
    // Keys stand in order of arrival, each as type, source and day joined by colons.
    EXPECT_EQ(g->seen_events(),
              (QStringList{"exercise_completed:ex-9:2026-09-15", "card_reviewed:c-1:2026-09-15"}));
}

TEST_F(GamificationTest, NothingIsRecordedForAnAwardOfNothingOrWithoutAProfile) {
    // The file is there once the manager has started. Removing it makes any save by the two empty
    // awards visible, since a save would bring it back.
    ASSERT_TRUE(QFile::remove(data_path(FILE_NAME)));
    EXPECT_EQ(g->award_learning_xp(0, "exercise_completed", "M1", "ex-1", true), 0);
    EXPECT_EQ(g->award_learning_xp(-4, "exercise_completed", "M1"), 0);
    EXPECT_FALSE(QFile::exists(data_path(FILE_NAME)));
    EXPECT_EQ(daily("practice"), 0);
    EXPECT_TRUE(g->improvement_report().value("strongest_skill").toString().isEmpty());

    // An award that cannot be paid is not counted as practice either, so counts and XP stay in
    // step.
    stop("Profile");
    EXPECT_EQ(g->award_learning_xp(10, "exercise_completed", "M1"), 0);
    EXPECT_EQ(daily("practice"), 0);
    EXPECT_EQ(g->level_info().value("xp").toInt(), 0);
    EXPECT_EQ(g->improvement_report().value("weekly_xp").toInt(), 0);
    // Events without XP still count without a profile.
    g->record_event("exercise_completed");
    EXPECT_EQ(daily("practice"), 1);
}

// Daily tasks and weekly goals have limits of their own. Three times 10 reviews make 30, shown as
// 5 for the day and 25 for the week; six practice events show as 1 and 5.
TEST_F(GamificationTest, TasksAndGoalsAreCapped) {
    struct Case {
        const char* name;
        const char* type;
        int quantity;
        int times;
        const char* task;
        int daily_count, weekly_count;
    };
    const Case cases[] = {
        {"twelve reviews at once", "review_completed", 12, 1, "review", 5, 12},
        {"quantity 0 counts as 1", "card_reviewed", 0, 1, "review", 1, 1},
        {"negative quantity counts as 1", "mistake_corrected", -3, 1, "mistake", 1, 1},
        {"six practice events", "duel_completed", 1, 6, "practice", 1, 5},
        {"review goal caps at 25", "review_completed", 10, 3, "review", 5, 25},
        {"other types count towards no task", "badge_viewed", 4, 2, "practice", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int d = 0; d < 7; ++d) next_day();  // a fresh week each time
        // Skill and source stay empty, so no key binds these events and each repeat counts.
        for (int i = 0; i < c.times; ++i) g->record_event(c.type, "", "", c.quantity);
        EXPECT_EQ(daily(c.task), c.daily_count);
        EXPECT_EQ(weekly(c.task), c.weekly_count);
    }
}

// The limit applies to the goal and not to the payment: 120 and 80 give the profile 200 XP, while
// the week shows 150.
TEST_F(GamificationTest, WeeklyXpIsCappedAtItsGoal) {
    g->award_learning_xp(120, "exercise_completed");
    g->award_learning_xp(80, "mock_exam_completed");
    EXPECT_EQ(weekly("xp"), 150);
    EXPECT_EQ(profile->student_xp(), 200);
    const QVariantMap summary = g->weekly_summary();
    EXPECT_EQ(summary.value("goals").toMap(),
              (QVariantMap{{"practice", 5}, {"review", 25}, {"mistake", 5}, {"xp", 150}}));
    // The two awards bring practice to 2 of 5 at most, so XP is the one goal reached.
    EXPECT_EQ(summary.value("done").toInt(), 1);
    EXPECT_EQ(summary.value("total").toInt(), 4);
    EXPECT_FALSE(summary.value("complete").toBool());
}

// A threshold belongs to the level it opens: 99 XP is still level 1 and 100 is level 2. At 39999
// the learner is 7999 into a span of 8000. Past the last threshold, 40000, the next one is set 100
// higher, and progress stops at 100 of 100 however much XP follows.
TEST_F(GamificationTest, LevelsFollowTheThresholdTable) {
    struct Case {
        qint64 xp;
        int level;
        const char* title;
        int current, next, inside;
        double ratio;
    };
    const Case cases[] = {
        {0, 1, "البداية", 0, 100, 0, 0.0},
        {99, 1, "البداية", 0, 100, 99, 0.99},
        {100, 2, "المستكشف", 100, 250, 0, 0.0},
        {1900, 7, "الخبير", 1900, 2700, 0, 0.0},
        {2700, 8, "بطل الرياضيات", 2700, 3800, 0, 0.0},
        {39999, 17, "بطل الرياضيات", 32000, 40000, 7999, 7999.0 / 8000.0},
        {40000, 18, "بطل الرياضيات", 40000, 40100, 0, 0.0},
        {40100, 18, "بطل الرياضيات", 40000, 40100, 100, 1.0},
        {99999, 18, "بطل الرياضيات", 40000, 40100, 100, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        const QVariantMap info = GamificationManager::level_for_xp(c.xp);
        EXPECT_EQ(info.value("level").toInt(), c.level);
        EXPECT_EQ(info.value("title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(info.value("current_threshold").toInt(), c.current);
        EXPECT_EQ(info.value("next_threshold").toInt(), c.next);
        EXPECT_EQ(info.value("inside").toInt(), c.inside);
        EXPECT_EQ(info.value("span").toInt(), c.next - c.current);
        // Compared with a small tolerance, since quotients such as 7999 / 8000 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(info.value("ratio").toDouble(), c.ratio);
    }
    // The same table reached through the running profile instead of a number passed in.
    profile->add_xp(2700);
    EXPECT_EQ(g->level_info().value("level").toInt(), 8);
}

// The number after W is the month of the week's Monday and not a week number. 1 January 2026 is a
// Thursday, its Monday is 29 December 2025, and so even the year in the key is the old one.
TEST_F(GamificationTest, WeekKeysNameTheMonday) {
    struct Case {
        QDate day;
        const char* key;
    };
    const Case cases[] = {
        {QDate(2025, 12, 22), "2025-W12-22"},  // a Monday
        {QDate(2025, 12, 28), "2025-W12-22"},  // its Sunday
        {QDate(2025, 12, 29), "2025-W12-29"},  // the next Monday
        {QDate(2026, 1, 1), "2025-W12-29"},    // New Year's Day belongs to December's Monday
        {QDate(2026, 1, 4), "2025-W12-29"},
        {QDate(2026, 1, 5), "2026-W01-05"},
        {QDate(2026, 3, 1), "2026-W02-23"},
        {QDate(2028, 2, 29), "2028-W02-28"},
    };
    for (const Case& c : cases) EXPECT_EQ(GamificationManager::week_key(c.day), c.key) << c.key;
}

TEST_F(GamificationTest, TheWeekTurnsAtLocalMidnightBetweenSundayAndMonday) {
    struct Case {
        const char* name;
        QDate first, second;
        QTime first_time, second_time;
        bool same_week;
        // Rows that name no zone take this one; the two about summer time set their own.
        const char* zone = "Africa/Algiers";
    };
    const Case cases[] = {
        {"Sunday night, then Monday just after midnight", QDate(2026, 9, 20), QDate(2026, 9, 21), QTime(23, 59),
         QTime(0, 0), false},
        {"Monday, then Sunday of the same week", QDate(2026, 9, 14), QDate(2026, 9, 20), QTime(0, 0), QTime(23, 59), true},
        {"across New Year, same week", QDate(2026, 12, 28), QDate(2027, 1, 3), QTime(9, 0), QTime(21, 0), true},
        {"across New Year, next week", QDate(2027, 1, 3), QDate(2027, 1, 4), QTime(23, 0), QTime(0, 30), false},
        {"summer time starts on the Sunday", QDate(2026, 3, 29), QDate(2026, 3, 30), QTime(23, 59), QTime(0, 1), false,
         "Europe/Paris"},
        {"summer time ends within the week", QDate(2026, 10, 19), QDate(2026, 10, 25), QTime(0, 0), QTime(23, 59), true,
         "Europe/Paris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(c.first, c.first_time, QTimeZone(c.zone));
        g->record_event("exercise_completed");
        // Read back instead of assumed to be 1, because a row can start in the week where the row
        // before it ended: 3 January 2027 still belongs to the Monday of 28 December.
        const int first = weekly("practice");
        const QString first_key = g->weekly_summary().value("week").toString();
        at(c.second, c.second_time, QTimeZone(c.zone));
        g->record_event("exercise_completed");
        EXPECT_EQ(g->weekly_summary().value("week").toString() == first_key, c.same_week);
        // In a new week the count starts over, and the second event is the first one in it.
        EXPECT_EQ(weekly("practice"), c.same_week ? first + 1 : 1);
    }
}

// 23:50 plus 15 minutes is 00:05 on the 16th in São Paulo. In UTC it is already 02:50 on the 16th
// at the start, so a day counted in UTC would not turn here at all.
TEST_F(GamificationTest, TheDayTurnsAtLocalMidnightInTheLearnersZone) {
    const QTimeZone zone("America/Sao_Paulo");
    at(QDate(2026, 9, 15), QTime(23, 50), zone);
    g->record_event("exercise_completed");
    EXPECT_EQ(daily("practice"), 1);
    Clock::instance().advance_ms(15 * 60 * 1000);
    // No event follows the move of the clock, so asking for the summary has to turn the day by
    // itself.
    const QVariantMap summary = g->daily_summary();
    EXPECT_EQ(summary.value("date"), "2026-09-16");
    EXPECT_EQ(daily("practice"), 0);
    EXPECT_EQ(summary.value("total").toInt(), 3);
    // The turn is saved as well, so a restart after midnight does not bring back yesterday's
    // tasks.
    EXPECT_EQ(read_json(FILE_NAME)["day"], "2026-09-16");
    EXPECT_EQ(read_json(FILE_NAME)["daily_claimed"], false);
}

// The events c0 to c499 fill the list. c500 pushes out c0, which is then free to be paid again and
// pushes out c1 in turn, so c2 ends up first.
TEST_F(GamificationTest, TheSeenListKeepsTheFiveHundredNewest) {
    for (int i = 0; i < 500; ++i) g->record_event("card_reviewed", "", QString("c%1").arg(i));
    EXPECT_EQ(g->seen_events().size(), 500);
    const int review = weekly("review");
    g->record_event("card_reviewed", "", "c0");  // still seen: nothing counts
    EXPECT_EQ(weekly("review"), review);
    g->record_event("card_reviewed", "", "c500");  // the 501st drops the oldest
    EXPECT_EQ(g->seen_events().size(), 500);
    EXPECT_EQ(g->seen_events().first(), "card_reviewed:c1:2026-09-15");
    EXPECT_EQ(g->seen_events().last(), "card_reviewed:c500:2026-09-15");
    EXPECT_EQ(g->award_xp_once(3, "card_reviewed", "", "c0"), 3);  // accepted again the same day
    EXPECT_EQ(g->seen_events().first(), "card_reviewed:c2:2026-09-15");
    stop("Gamification");
    // The whole list survives a restart, so keys from before it still refuse repeats.
    EXPECT_EQ(start_gamification()->seen_events().size(), 500);
}

// An event of any type keeps the streak going, even some_event, which belongs to no task.
TEST_F(GamificationTest, StudyStreakCountsConsecutiveDaysWithEvents) {
    expect_day_streak([this] { g->record_event("some_event"); }, [this] { return g->study_streak(); });
    // Across the start of summer time: 23:30 on 28 and 29 March in Paris, 23 real hours apart.
    at(QDate(2026, 3, 28), QTime(23, 30), QTimeZone("Europe/Paris"));
    g->record_event("some_event");
    at(QDate(2026, 3, 29), QTime(23, 30), QTimeZone("Europe/Paris"));
    g->record_event("some_event");
    // Days are counted by calendar date. Dividing the 23 hours by 24 would give 0 days and leave
    // the streak at 1.
    EXPECT_EQ(g->study_streak(), 2);
    // Days without events do not lower it until the next event.
    next_day();
    next_day();
    next_day();
    EXPECT_EQ(g->snapshot().value("study_streak").toInt(), 2);
}

// Skill points grow by the quantity of each event, and skill names keep their spaces. M2 gets 3 +
// 1 and " M1 " gets 4; on the tie the skill recorded first wins.
TEST_F(GamificationTest, ImprovementReportNamesTheStrongestSkill) {
    g->record_event("exercise_completed", "M2", "", 3);
    g->record_event("exercise_completed", " M1 ", "", 4);
    g->record_event("exercise_completed", "M2", "", 1);  // ties with " M1 ", recorded first
    g->record_event("mistake_corrected", "  ");          // a blank skill gets no points
    g->record_event("review_completed", "", "", 30);
    QVariantMap report = g->improvement_report();
    EXPECT_EQ(report.value("strongest_skill"), "M2");
    EXPECT_EQ(report.value("strongest_skill_points").toInt(), 4);
    // Taken from the weekly goal, so the 30 reviews appear as its limit of 25.
    EXPECT_EQ(report.value("reviews").toInt(), 25);
    // The event with the blank skill earned no skill points but still counts as a corrected
    // mistake.
    EXPECT_EQ(report.value("mistakes_corrected").toInt(), 1);
    EXPECT_EQ(report.value("weekly_xp").toInt(), 0);
    // Events were recorded but no XP was earned this week, and the report still invites the
    // learner to start. The 5 XP awarded next change the message.
    EXPECT_EQ(report.value("message"), "ابدأ اليوم بتمرين واحد ومراجعة قصيرة.");
    // Adds one skill point and not five, because points follow the quantity and not the XP. That
    // lifts " M1 " from 4 to 5, past M2.
    g->award_learning_xp(5, "exercise_completed", " M1 ");
    report = g->improvement_report();
    EXPECT_EQ(report.value("strongest_skill"), " M1 ");
    EXPECT_EQ(report.value("message"), "واصل بنفس النسق — التعلم المنتظم أهم من جلسة طويلة واحدة.");
    EXPECT_EQ(g->snapshot().value("skills").toMap(), (QVariantMap{{"M2", 4}, {" M1 ", 5}}));
}

// Saves through one manager and loads through a second, so a field left out on either side shows
// up as a lost value.
TEST_F(GamificationTest, StateRoundTripsThroughItsFileInKeyOrder) {
    g->award_xp_once(10, "exercise_completed", "M3", "ex-1");
    g->record_event("review_completed", "M1", "", 7);
    const auto file = read_json(FILE_NAME);
    std::vector<std::string> keys;
    for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
    // This order is not alphabetical, so the comparison relies on read_json keeping the keys as
    // they stand in the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"day", "daily_progress", "daily_claimed", "skill_points", "seen_events",
                                              "study_day", "study_streak", "week", "weekly_progress"}));
    // Fixes the layout too: one tab of indent and one space after the colon.
    EXPECT_TRUE(read_file(FILE_NAME).contains("\n\t\"week\": \"2026-W09-14\",\n"));
    // Written exactly as the JSON library writes it with tabs, also with keys that need escaping.
    g->record_event("quote\"and\\back\nslash", "", "src");
    const auto reread = read_json(FILE_NAME);
    ASSERT_TRUE(reread.is_object());
    EXPECT_EQ(reread.dump(1, '\t'), read_file(FILE_NAME).toStdString());
    // Escaping belongs to the file alone; the key read back holds the real quote, backslash and
    // line break.
    EXPECT_EQ(reread["seen_events"].back(), "quote\"and\\back\nslash:src:2026-09-15");
    stop("Gamification");
    auto* again = start_gamification();
    EXPECT_EQ(again->snapshot().value("skills").toMap(), (QVariantMap{{"M3", 1}, {"M1", 7}}));
    EXPECT_EQ(again->study_streak(), 1);
    EXPECT_EQ(again->weekly_summary().value("progress").toMap().value("review").toInt(), 7);
    // The key was saved with the state, so restarting on the same day does not let the exercise
    // pay twice.
    EXPECT_EQ(again->award_xp_once(10, "exercise_completed", "M3", "ex-1"), 0);
}

TEST_F(GamificationTest, AnUnusableFileIsReportedAndKeptAside) {
    g->record_event("exercise_completed", "M1");
    // Stopped before the file is replaced, so the running manager cannot write over the broken
    // one.
    stop("Gamification");
    // Valid JSON with one value of the wrong type: the points of M1 are a text. The streak beside
    // it is sound and has to survive.
    const QByteArray broken = R"({"skill_points": {"M1": "many"}, "study_streak": 4})";
    write_file(FILE_NAME, broken);
    auto* again = start_gamification();
    EXPECT_EQ(again->study_streak(), 4);  // what was well typed still loads
    EXPECT_EQ(again->total_skill_points(), 0);
    ASSERT_EQ(set_aside_files(FILE_NAME).size(), 1);
    // The same size as the broken text shows that the file was set aside as it was, not as a
    // repaired copy.
    EXPECT_EQ(QFile(again->set_aside_path()).size(), broken.size());
    EXPECT_TRUE(read_json(FILE_NAME).is_object());
}

// The badges start after the manager and still receive its events. The quantity travels along, so
// one review_completed of 12 adds 12 reviewed cards.
TEST_F(GamificationTest, CountedEventsReachTheBadges) {
    auto* badges = start_achievements();
    g->award_learning_xp(10, "review_completed", "", "", false, 12);
    g->record_event("lesson_completed", "", "x");
    g->record_event("lesson_completed", "", "x");  // refused: counts nowhere
    EXPECT_EQ(badges->counter("reviewed_cards"), 12);
    EXPECT_EQ(badges->counter("lessons_completed"), 1);
    // The lesson counts as practice and the review does not; the refused repeat adds nothing here
    // either.
    EXPECT_EQ(badges->counter("practice_events"), 1);
}

}  // namespace
