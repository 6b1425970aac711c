/*
 * Runs a profile manager against a student_profile.json in the fixture's data folder, with the
 * clock set by hand, and checks what it remembers, what it refuses and what reaches the disk. A
 * typical test sets the time, may write the file itself, starts the profile, calls its methods,
 * then compares getters, signals and the saved JSON. Loading happens at start, so a hand-written
 * file must be in place before start_profile() or restart(). A restart proves that a value came
 * back from the file and not from memory. Several tests also start the curriculum first, because
 * years and streams are checked against it.
 */
#include "ProgressFixture.h"

#include "engine/Files.h"
#include "engine/Clock.h"
#include "engine/Numbers.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// A bare name: read_json, write_file and set_aside_files take it as it is, while QFile, QDir and
// Files calls need data_path() around it.
const QString FILE_NAME = "student_profile.json";

// Fixes the local time at 08:00 on 15 September 2026, which the literal day keys such as
// "2026-09-15" in the tests depend on. Changing that date breaks those expectations.
class ProfileTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        at(QDate(2026, 9, 15), QTime(8, 0));
    }
    // Stops the service and loads a new one from the file. Use the returned pointer afterwards,
    // not the one from before. Some loops call this with no profile started yet, so stopping must
    // also work when nothing runs.
    PlayerProfileManager* restart() {
        stop("Profile");
        return start_profile();
    }
};

// The id is "stu_" plus 24 lower-case hex digits. It is read from the file before anything changes
// the profile, so the start itself must save it; otherwise a restart would make up a new one.
TEST_F(ProfileTest, FreshProfileHasDefaultsAndALearnerIdThatIsSaved) {
    auto* p = start_profile();
    EXPECT_TRUE(QRegularExpression("^stu_[0-9a-f]{24}$").match(p->student_id()).hasMatch()) << p->student_id().toStdString();
    EXPECT_EQ(p->selected_year(), "1AS");
    EXPECT_FALSE(p->has_profile());
    EXPECT_EQ(read_json(FILE_NAME)["student_id"], p->student_id().toStdString());
    EXPECT_EQ(restart()->student_id(), p->student_id());
}

// The expected order is not alphabetical, so read_json has to return a type that keeps insertion
// order. A plain nlohmann::json sorts its keys and would fail here even with a correct file.
TEST_F(ProfileTest, FileKeepsItsKeysInOrderWithTabIndentation) {
    auto* p = start_profile();
    p->add_xp(30);
    p->record_game_result("g1", 3, 4, 70);
    const auto file = read_json(FILE_NAME);
    std::vector<std::string> keys;
    for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
    const std::vector<std::string> expected{"xp",
                                            "streak",
                                            "last_active_unix",
                                            "last_active_day",
                                            "unlocked_chapters",
                                            "xp_by_day",
                                            "last_daily_done_day",
                                            "last_reward_claim_day",
                                            "reward_day_index",
                                            "student_name",
                                            "stream",
                                            "selected_year",
                                            "student_id",
                                            "class_code",
                                            "game_progress",
                                            "last_game_day",
                                            "game_streak",
                                            "game_favorites",
                                            "battery_saver"};
    EXPECT_EQ(keys, expected);
    // Parsing drops whitespace, so indentation is checked on the raw text: one tab for a top-level
    // key, two inside a map. The day has no comma after it because it is the map's single entry.
    EXPECT_TRUE(read_file(FILE_NAME).contains("\n\t\"xp\": 30,\n"));
    EXPECT_TRUE(read_file(FILE_NAME).contains("\n\t\t\"2026-09-15\": 30\n"));
    // Nothing here unlocked a chapter; the five come from the defaults of a fresh profile.
    EXPECT_EQ(file["unlocked_chapters"].size(), 5u);
    EXPECT_TRUE(Files::temporaries_of(data_path(FILE_NAME)).isEmpty());
}

// Goes through the QObject property system, where names are plain strings and the compiler catches
// no mistake. A misspelt or renamed property yields an invalid QVariant, which matches none of the
// expected values.
TEST_F(ProfileTest, OtherComponentsReachEveryFieldByItsKeyName) {
    auto* p = start_profile();
    p->set_identity("  Amina ", "2AS", "mathematics");
    p->add_xp(40);
    p->record_game_result("g1", 1, 1, 5);
    p->toggle_game_favorite("g1");
    QObject* service = Services::find("Profile");
    const struct {
        const char* name;
        QVariant value;
    } fields[] = {
        {"selected_year", "2AS"},
        {"stream", "mathematics"},
        {"student_name", "Amina"},
        {"student_id", p->student_id()},
        {"student_xp", 40},
        {"current_streak", 0},
        {"xp_by_day", QVariantMap{{"2026-09-15", 40}}},
        {"class_code", ""},
        {"game_streak", 1},
        {"game_favorites", QStringList{"g1"}},
        {"battery_saver", false},
        {"REWARD_CYCLE", QVariantList{10, 15, 20, 25, 30, 40, 60}},
    };
    // QVariant compares numbers by value, so the int 40 in the table equals a 64-bit property.
    for (const auto& f : fields) EXPECT_EQ(service->property(f.name), f.value) << f.name;
    EXPECT_EQ(service->property("game_progress").toMap().value("g1").toMap().value("plays").toInt(), 1);

    // The two fields written from outside, then saved by the writer.
    ASSERT_TRUE(service->setProperty("class_code", "CL-42"));
    // property() hands back a copy of the map, and so does each toMap(). The change therefore has
    // to travel back up: into the stage, the stage into the games, and the games into the
    // property.
    QVariantMap games = service->property("game_progress").toMap();
    QVariantMap stage = games.value("g1").toMap();
    stage.insert("passed", true);
    games.insert("g1", stage);
    // setProperty() returns false for a name the class does not declare, even though it then
    // stores a dynamic property, so the result has to be asserted.
    ASSERT_TRUE(service->setProperty("game_progress", games));
    bool saved = false;
    // Two results are checked: invokeMethod tells whether save_progress could be called by name,
    // and saved holds what the method itself returned.
    ASSERT_TRUE(QMetaObject::invokeMethod(service, "save_progress", Q_RETURN_ARG(bool, saved)));
    EXPECT_TRUE(saved);
    auto* again = restart();
    EXPECT_EQ(again->class_code(), "CL-42");
    EXPECT_EQ(again->game_progress().value("g1").toMap().value("passed"), true);
    EXPECT_EQ(again->game_stars("g1"), 3);
}

// Missing keys take defaults and the unknown retired_key does no harm, so the file is not set
// aside. A fractional count is cut, not rounded: 120.9 loads as 120.
TEST_F(ProfileTest, AFileOfAnOlderShapeLoadsItsKnownKeys) {
    write_file(FILE_NAME, R"({"xp": 120.9, "student_name": "Yacine", "selected_year": "3AS", "retired_key": 1})");
    auto* p = start_profile();
    EXPECT_EQ(p->student_xp(), 120);
    EXPECT_EQ(p->student_name(), "Yacine");
    EXPECT_EQ(p->selected_year(), "3AS");
    EXPECT_EQ(p->current_streak(), 0);
    EXPECT_TRUE(p->student_id().startsWith("stu_"));
    EXPECT_TRUE(set_aside_files(FILE_NAME).isEmpty());
}

TEST_F(ProfileTest, AnUnusableFileIsKeptAsideAndNeverOverwritten) {
    // A damaged file loses no more than its unreadable parts. Text that is not a JSON object
    // leaves defaults; in an object, each usable key survives. So "xp": "900" gives 0 while the id
    // beside it is kept, and a bad day entry leaves xp at 900. The last case has keeps_id false
    // simply because its text holds no id.
    struct Case {
        const char* name;
        QByteArray text;
        int xp_after;  // what the record holds after loading
        bool keeps_id;
    };
    const Case cases[] = {
        {"broken JSON", R"({"xp": 900, "student_id": "stu_aaaaaaaaaaaaaaaaaaaaaaaa")", 0, false},
        {"not an object", R"([{"xp": 900}])", 0, false},
        {"wrong types", R"({"xp": "900", "streak": 4, "student_id": "stu_aaaaaaaaaaaaaaaaaaaaaaaa"})", 0, true},
        {"a day map with text", R"({"xp": 900, "xp_by_day": {"2026-09-14": "x"}})", 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies set aside by the previous case would upset the count of one below, so the folder
        // is emptied first.
        for (const QString& f : QDir(data_path(".")).entryList(QDir::Files)) QFile::remove(data_path(f));
        // The previous case's profile is still running at this point. The test relies on stop()
        // not saving, since a save would replace this text before the new profile reads it.
        write_file(FILE_NAME, c.text);
        auto* p = restart();
        EXPECT_EQ(p->student_xp(), c.xp_after);
        EXPECT_EQ(p->student_id() == "stu_aaaaaaaaaaaaaaaaaaaaaaaa", c.keeps_id);
        // Adding XP forces a save over the damaged file, which is the moment the old contents
        // could be lost. The copy is compared byte for byte only after that.
        p->add_xp(5);
        const QStringList aside = set_aside_files(FILE_NAME);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(p->set_aside_path(), data_path(aside.first()));
        QFile kept(data_path(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.text);
        EXPECT_EQ(read_json(FILE_NAME)["xp"], c.xp_after + 5);
    }
}

// A failed save must leave the record in memory ahead of the file. The 10 XP stay, and once the
// folder is gone the next change writes the whole record, so the file shows 15 and not 5.
TEST_F(ProfileTest, AFailedSaveKeepsTheRecordAndTheNextChangeTriesAgain) {
    auto* p = start_profile();
    ASSERT_TRUE(QFile::remove(data_path(FILE_NAME)));
    ASSERT_TRUE(QDir().mkpath(data_path(FILE_NAME)));  // a folder now stands where the file goes
    p->add_xp(10);
    EXPECT_FALSE(p->save_progress());
    EXPECT_EQ(p->student_xp(), 10);
    ASSERT_TRUE(QDir(data_path(FILE_NAME)).removeRecursively());
    p->add_xp(5);
    EXPECT_EQ(read_json(FILE_NAME)["xp"], 15);
}

TEST_F(ProfileTest, AddXpIgnoresNothingAmountsAndLandsOnTheLocalDay) {
    auto* p = start_profile();
    QSignalSpy changed(p, &PlayerProfileManager::xp_changed);
    // With the file gone, any save would create it again, which lets the existence check below
    // detect a write that changed no value.
    ASSERT_TRUE(QFile::remove(data_path(FILE_NAME)));
    p->add_xp(0);
    p->add_xp(-5);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFile::exists(data_path(FILE_NAME)));  // nothing saved either
    EXPECT_EQ(p->student_xp(), 0);

    // 00:30 local time belongs to the new local day, whatever the zone's offset from UTC.
    const char* zones[] = {"Africa/Algiers", "UTC", "Pacific/Kiritimati", "America/Los_Angeles", "Asia/Kolkata"};
    int total = 0;
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        // The same local date stands for different UTC days: 00:30 on 1 October is 10:30 UTC on 30
        // September in Kiritimati, but 07:30 UTC on 1 October in Los Angeles. A key built from UTC
        // would split the total over two days.
        at(QDate(2026, 10, 1), QTime(0, 30), QTimeZone(zone));
        // The zones share one day key, so the day's sum grows from 7 to 35 over the loop and each
        // check has to be relative to the value before.
        const int before = p->xp_by_day().value("2026-10-01").toInt();
        p->add_xp(7);
        total += 7;
        EXPECT_EQ(p->xp_by_day().value("2026-10-01").toInt(), before + 7);
        EXPECT_EQ(p->xp_today(), before + 7);
        EXPECT_EQ(p->xp_this_week(), before + 7);
    }
    // Five signals for five real additions; the 0 and -5 above sent none. The arguments are the
    // new total, 35, and the amount just added, 7.
    ASSERT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.last().at(0).toInt(), total);
    EXPECT_EQ(changed.last().at(1).toInt(), 7);
}

TEST_F(ProfileTest, WeekXpIsARollingWindowOfSevenCalendarDays) {
    // Across the end of summer time in Paris (25 October 2026), seven calendar days still count.
    const QTimeZone paris("Europe/Paris");
    auto* p = start_profile();
    for (int d = 0; d < 9; ++d) {
        at(QDate(2026, 10, 20).addDays(d), QTime(0, 10), paris);
        p->add_xp(d + 1);  // 1 on the 20th ... 9 on the 28th
    }
    EXPECT_EQ(p->xp_today(), 9);
    // The window is today and the six dates before it, 22 to 28 October, which gives 42. The 1 and
    // 2 earned on the 20th and 21st have dropped out.
    EXPECT_EQ(p->xp_this_week(), 3 + 4 + 5 + 6 + 7 + 8 + 9);
}

// A login on a new date extends the streak if at most 48 hours have passed since the last one, so
// a skipped date can be forgiven. From 09:00 on the 16th, 47 hours lead to 08:00 on the 18th and
// the streak goes from 2 to 3; 49 more lead to 09:00 on the 20th and it restarts at 1.
TEST_F(ProfileTest, LoginStreakFollowsTheFortyEightHourRule) {
    struct Step {
        const char* name;
        double hours_later;  // after the previous step
        int streak;
        bool signal;
    };
    const Step steps[] = {
        {"first login ever", 0, 1, true},
        {"again the same day", 3, 1, false},
        {"the next day", 22, 2, true},
        {"47 hours later, a day skipped", 47, 3, true},
        {"49 hours later", 49, 1, true},
        {"23 hours later, a new day", 23, 2, true},
    };
    auto* p = start_profile();
    at(QDate(2026, 9, 15), QTime(8, 0));
    QSignalSpy streak(p, &PlayerProfileManager::streak_changed);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        advance_hours(s.hours_later);
        const int signals_before = streak.count();
        const QString day_before = p->last_active_day();
        p->register_login();
        EXPECT_EQ(p->current_streak(), s.streak);
        // The timestamp moves on each login, even a second one on the same day that leaves streak
        // and day alone. The hours are thus counted from the latest login, not from the first of
        // the day.
        EXPECT_EQ(p->last_active_unix(), Clock::instance().unix_seconds());
        EXPECT_EQ(streak.count() - signals_before, s.signal ? 1 : 0);
        EXPECT_EQ(p->last_active_day(), s.signal ? Clock::instance().today() : day_before);
        EXPECT_TRUE(p->is_streak_active());
    }
    // The limit is inclusive: exactly 48 hours is still active, and 0.001 hours, or 3.6 seconds,
    // more is not.
    advance_hours(48);
    EXPECT_TRUE(p->is_streak_active());
    advance_hours(0.001);
    EXPECT_FALSE(p->is_streak_active());
    // A lapsed streak keeps its stored number; is_streak_active() reports the lapse, and the count
    // drops at the next login.
    EXPECT_EQ(restart()->current_streak(), 2);
}

TEST_F(ProfileTest, LoginAcrossASummerTimeChangeCountsOneNewDay) {
    // 23:30 on 28 March, then 23:30 on 29 March in Paris: 23 real hours, two calendar days.
    const QTimeZone paris("Europe/Paris");
    auto* p = start_profile();
    at(QDate(2026, 3, 28), QTime(23, 30), paris);
    p->register_login();
    at(QDate(2026, 3, 29), QTime(23, 30), paris);
    p->register_login();
    // The calendar date decides that a new day began. A rule asking for 24 full hours would see 23
    // and leave the streak at 1.
    EXPECT_EQ(p->current_streak(), 2);
    EXPECT_EQ(p->last_active_day(), "2026-03-29");
}

// Stars follow the share of correct answers: 1 or 5 of 10 give one, 6 give two, 9 give three. A
// total of 0 gives none, and a negative count with a real total still gives one. A record needs an
// earlier play and a strictly higher score, so neither the first 900 nor the equal 900 counts, but
// 901 does.
TEST_F(ProfileTest, GameResultsGiveStarsAndRecordsByTheRules) {
    struct Case {
        const char* name;
        int correct, total, score;
        int stars;  // of this result
        bool new_record;
        int best, stored_stars, plays;
    };
    const Case cases[] = {
        {"first play, high score", 5, 10, 900, 1, false, 900, 1, 1},
        {"9 of 10", 9, 10, 100, 3, false, 900, 3, 2},
        {"6 of 10, worse score", 6, 10, 50, 2, false, 900, 3, 3},
        {"equal score", 10, 10, 900, 3, false, 900, 3, 4},
        {"higher score", 1, 10, 901, 1, true, 901, 3, 5},
        {"total 0 still counts a play", 0, 0, 10, 0, false, 901, 3, 6},
        {"negative correct", -3, 10, 0, 1, false, 901, 3, 7},
    };
    auto* p = start_profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned stars belong to this play, while game_stars() keeps the best so far: 6 of
        // 10 returns 2 and the stored value stays 3. Rows build on each other, so their order
        // matters.
        const QVariantMap r = p->record_game_result("shooter", c.correct, c.total, c.score);
        EXPECT_EQ(r.value("stars").toInt(), c.stars);
        EXPECT_EQ(r.value("new_record").toBool(), c.new_record);
        EXPECT_EQ(r.value("best_score").toInt(), c.best);
        EXPECT_EQ(p->game_stars("shooter"), c.stored_stars);
        EXPECT_EQ(p->game_best_score("shooter"), c.best);
        EXPECT_EQ(p->game_progress().value("shooter").toMap().value("plays").toInt(), c.plays);
    }
    // An id that is blank after trimming gets a result of the usual shape with zeros, and no entry
    // is made for it.
    const QVariantMap blank = p->record_game_result("  ", 10, 10, 50);
    EXPECT_EQ(blank, (QVariantMap{{"stars", 0}, {"new_record", false}, {"best_score", 0}}));
    EXPECT_EQ(p->game_progress().size(), 1);
    EXPECT_EQ(p->game_stars("never"), 0);
    EXPECT_EQ(restart()->game_best_score("shooter"), 901);
}

TEST_F(ProfileTest, GameStreakCountsDaysWithResults) {
    auto* p = start_profile();
    // The day rules sit in the fixture's shared check, which receives the action and the getter.
    // Both lambdas hold p, so they are valid only while this profile runs.
    expect_day_streak([p] { p->record_game_result("g", 1, 1, 1); }, [p] { return p->game_streak(); });
}

// Nine days cover the seven amounts and the wrap: day 7 pays 10 again with index 0, day 8 pays 15
// with index 1.
TEST_F(ProfileTest, DailyRewardRunsItsSevenDayCycle) {
    auto* p = start_profile();
    EXPECT_EQ(p->reward_index_for_today(), 0);
    const int amounts[] = {10, 15, 20, 25, 30, 40, 60, 10, 15};
    int xp = 0;
    for (int day = 0; day < 9; ++day) {
        SCOPED_TRACE(day);
        if (day > 0) next_day();
        ASSERT_TRUE(p->can_claim_daily_reward());
        EXPECT_EQ(p->daily_reward_amount(), amounts[day]);
        const QVariantMap r = p->claim_daily_reward();
        xp += amounts[day];
        EXPECT_EQ(r, (QVariantMap{{"ok", true}, {"amount", amounts[day]}, {"index", day % 7}}));
        EXPECT_EQ(p->student_xp(), xp);
        // Until the next day the index still points at the day just claimed.
        EXPECT_FALSE(p->can_claim_daily_reward());
        EXPECT_EQ(p->reward_index_for_today(), day % 7);
        // A refused claim reports the index that comes next, unlike reward_index_for_today(),
        // which stays on the claimed one. After the 60 on day 6, the refusal says 0 while the
        // getter still says 6.
        const QVariantMap again = p->claim_daily_reward();
        EXPECT_EQ(again, (QVariantMap{{"ok", false}, {"amount", 0}, {"index", (day + 1) % 7}}));
    }
    // A day without a claim starts the cycle again.
    next_day();
    // The first step alone would reach the day after the last claim and continue at index 2. The
    // second leaves one day unclaimed, so the cycle falls back to index 0 and 10 XP.
    next_day();
    EXPECT_EQ(p->reward_index_for_today(), 0);
    EXPECT_EQ(p->claim_daily_reward().value("amount").toInt(), 10);
}

TEST_F(ProfileTest, RewardDaysFollowTheLocalCalendarAcrossTheYearEnd) {
    auto* p = start_profile();
    at(QDate(2026, 12, 31), QTime(23, 50));
    p->claim_daily_reward();
    Clock::instance().advance_ms(20 * 60 * 1000);  // 00:10 on 1 January
    EXPECT_TRUE(p->can_claim_daily_reward());
    // 15 is the second amount of the cycle, so 31 December and 1 January count as consecutive days
    // although only twenty minutes separate them.
    EXPECT_EQ(p->daily_reward_amount(), 15);
}

// Numbers merge field by field and day by day, keeping the larger: with 50 local and 1 in the
// cloud, 15 September stays 50, while the absent 14th takes the cloud's 80. Name, year and stream
// are taken from the row only when no local identity is set. A day map of the wrong type is
// skipped without spoiling the rest of the row.
TEST_F(ProfileTest, CloudMergeTakesTheLargerSideAndFillsOnlyAnEmptyIdentity) {
    struct Case {
        const char* name;
        bool local_identity;
        QVariantMap row;
        int xp, streak, day14, day15;
        QString name_after, year_after, stream_after;
    };
    const QVariantMap days_row{{"2026-09-14", 80}, {"2026-09-15", 1}};
    const Case cases[] = {
        {"lower cloud values", true, {{"xp", 5}, {"streak", 1}, {"xp_by_day", QVariantMap{{"2026-09-15", 1}}}},
         50, 1, 0, 50, "Amina", "2AS", "mathematics"},
        {"higher cloud values", true,
         {{"xp", 500}, {"streak", 9}, {"xp_by_day", days_row}, {"name", "Other"}, {"year", "3AS"}, {"stream", "lettres_philo"}},
         500, 9, 80, 50, "Amina", "2AS", "mathematics"},
        {"no local identity", false,
         {{"xp", 70.0}, {"name", "Nour"}, {"year", "3AS"}, {"stream", ""}, {"xp_by_day", "not a map"}},
         70, 1, 0, 50, "Nour", "3AS", ""},
        {"empty row", true, {}, 50, 1, 0, 50, "Amina", "2AS", "mathematics"},
    };
    start_curriculum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh record, because merging keeps the larger value and 500 XP from
        // one case would hide the result of the next.
        QFile::remove(data_path(FILE_NAME));
        auto* p = restart();
        p->register_login();
        p->add_xp(50);
        if (c.local_identity) p->set_identity("Amina", "2AS", "mathematics");
        // The spy starts after the local setup, so the signal from add_xp(50) is not counted.
        QSignalSpy changed(p, &PlayerProfileManager::xp_changed);
        p->apply_snapshot(c.row);
        EXPECT_EQ(p->student_xp(), c.xp);
        EXPECT_EQ(p->current_streak(), c.streak);
        EXPECT_EQ(p->xp_by_day().value("2026-09-14", 0).toInt(), c.day14);
        EXPECT_EQ(p->xp_by_day().value("2026-09-15").toInt(), c.day15);
        EXPECT_EQ(p->student_name(), c.name_after);
        EXPECT_EQ(p->selected_year(), c.year_after);
        EXPECT_EQ(p->stream(), c.stream_after);
        // One signal is sent per merge, even for an empty row that changes nothing. Its second
        // argument is 0, since merged XP was not earned now.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.first().at(0).toInt(), c.xp);
        EXPECT_EQ(changed.first().at(1).toInt(), 0);
        EXPECT_EQ(read_json(FILE_NAME)["xp"], c.xp);
    }
}

TEST_F(ProfileTest, XpIsSixtyFourBitAndSaturates) {
    const qint64 big = 3'000'000'000;  // past what an int holds
    // One arg() call replaces each %1, so the four fields get the same number.
    write_file(FILE_NAME, QStringLiteral(R"({"xp": %1, "streak": %1, "game_streak": %1, "xp_by_day": {"2026-09-15": %1}})")
                              .arg(big)
                              .toUtf8());
    auto* p = start_profile();
    EXPECT_TRUE(set_aside_files(FILE_NAME).isEmpty());
    EXPECT_EQ(p->student_xp(), big);
    EXPECT_EQ(p->property("student_xp").toLongLong(), big);
    EXPECT_EQ(p->current_streak(), big);
    EXPECT_EQ(p->game_streak(), big);
    EXPECT_EQ(p->xp_today(), big);
    EXPECT_EQ(p->xp_this_week(), big);
    QSignalSpy changed(p, &PlayerProfileManager::xp_changed);
    p->add_xp(big);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toLongLong(), 2 * big);
    EXPECT_EQ(changed.first().at(1).toLongLong(), big);
    // Near the top every sum stops there instead of wrapping.
    p->add_xp(std::numeric_limits<qint64>::max());
    EXPECT_EQ(p->student_xp(), Numbers::MAX_COUNT);
    EXPECT_EQ(p->xp_today(), Numbers::MAX_COUNT);
    EXPECT_EQ(p->xp_this_week(), Numbers::MAX_COUNT);
    EXPECT_EQ(read_json(FILE_NAME)["xp"], Numbers::MAX_COUNT);
    p->register_login();
    EXPECT_GT(p->current_streak(), 0);
}

// Too large a value is held at MAX_COUNT, while a negative one or NaN loses to the local 40.
// Numeric text is read as a number, so "9e99" also reaches the limit. The boolean case proves only
// that 40 stays, which holds whether true is ignored or read as 1.
TEST_F(ProfileTest, HostileCloudRowsNeitherWrapNorLowerAnything) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QVariant value;
        qint64 xp_after;
    } cases[] = {
        {"1e300", 1e300, Numbers::MAX_COUNT},
        {"-5", -5, 40},
        {"NaN", NaN, 40},
        {"past 64 bits", QVariant::fromValue(std::numeric_limits<quint64>::max()), Numbers::MAX_COUNT},
        {"a numeric text", QStringLiteral("9e99"), Numbers::MAX_COUNT},
        {"a boolean", true, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(data_path(FILE_NAME));
        auto* p = restart();
        p->add_xp(40);
        p->apply_snapshot({{"xp", c.value}, {"streak", c.value}, {"xp_by_day", QVariantMap{{"2026-09-14", c.value}}}});
        EXPECT_EQ(p->student_xp(), c.xp_after);
        EXPECT_GE(p->current_streak(), 0);
        EXPECT_GE(p->xp_by_day().value("2026-09-14", 0).toLongLong(), 0);
        // With a huge row, 14 September may already sit at the limit, and the 40 XP of the 15th
        // come on top. The week's sum has to stop there too.
        EXPECT_LE(p->xp_this_week(), Numbers::MAX_COUNT);
    }
}

// Values out of range are moved to the nearest limit: 1e300 stars become 3, and
// 9223372036854775808, one past the largest qint64, becomes MAX_COUNT. The -5 plays become 0,
// which shows at the end, where one more play gives 1.
TEST_F(ProfileTest, GameRecordsOutOfRangeAreHeldKeptAsideOnceAndSavedHeld) {
    write_file(FILE_NAME, R"({"game_progress": {"g1": {"stars": 1e300, "best_score": 9223372036854775808,)"
                          R"( "plays": -5, "passed": true}}})");
    auto* p = start_profile();
    EXPECT_EQ(set_aside_files(FILE_NAME).size(), 1);
    EXPECT_EQ(p->game_stars("g1"), 3);
    EXPECT_EQ(p->game_best_score("g1"), Numbers::MAX_COUNT);
    EXPECT_EQ(p->game_progress().value("g1").toMap().value("passed"), true);  // others' keys stay
    // A poor result, 1 of 10 with score 5, adds a play and triggers the save without disturbing
    // the held best score.
    const QVariantMap result = p->record_game_result("g1", 1, 10, 5);
    EXPECT_EQ(result.value("best_score").toLongLong(), Numbers::MAX_COUNT);
    auto* again = restart();
    EXPECT_EQ(set_aside_files(FILE_NAME).size(), 1);  // what was saved loads cleanly
    EXPECT_EQ(again->game_progress().value("g1").toMap().value("plays").toLongLong(), 1);
}

TEST_F(ProfileTest, AYearOutsideTheYearTableIsRefused) {
    // The curriculum has to run before the profile loads, so that there is a table to check "9ZZ"
    // against.
    start_curriculum();
    write_file(FILE_NAME, R"({"student_name": "Amina", "selected_year": "9ZZ"})");
    auto* p = start_profile();
    EXPECT_EQ(p->selected_year(), "1AS");
    EXPECT_EQ(set_aside_files(FILE_NAME).size(), 1);
    p->set_identity("Amina", "3AS", "mathematics");
    p->set_identity("Amina", "<b>4AS</b>", "mathematics");
    EXPECT_EQ(p->selected_year(), "3AS");
    // Signing out empties the identity, so the merge below tries to fill it. Without this step the
    // row's identity would be passed over and "13AS" would never be tested.
    p->sign_out();
    p->apply_snapshot({{"name", "Nour"}, {"year", "13AS"}, {"stream", "mathematics"}});
    EXPECT_EQ(p->selected_year(), "3AS");
    EXPECT_EQ(restart()->selected_year(), "3AS");
}

// The snapshot's keys are not those of a cloud row: it says student_name and selected_year where
// apply_snapshot() reads name and year. Feeding one straight into the other would lose the
// identity.
TEST_F(ProfileTest, SnapshotCarriesTheIdentityAndTheDayMap) {
    auto* p = start_profile();
    p->set_identity("Amina", "1AS", "letters_core");
    p->add_xp(12);
    const QVariantMap snap = p->profile_snapshot();
    EXPECT_EQ(snap.value("student_id"), p->student_id());
    EXPECT_EQ(snap.value("student_name"), "Amina");
    EXPECT_EQ(snap.value("selected_year"), "1AS");
    EXPECT_EQ(snap.value("stream"), "letters_core");
    EXPECT_EQ(snap.value("xp").toInt(), 12);
    EXPECT_EQ(snap.value("streak").toInt(), 0);
    EXPECT_EQ(snap.value("xp_by_day").toMap(), (QVariantMap{{"2026-09-15", 12}}));
}

// With the curriculum running, a stream the year does not offer is replaced before storing:
// mathematics in 1AS becomes science_core, in 4AM common_core. Without it there is nothing to
// check against, and the pair is stored as given.
TEST_F(ProfileTest, IdentityTakesOnlyStreamsTheYearOffers) {
    struct Case {
        const char* name;
        bool curriculum;
        QString year, stream;
        QString stored_year, stored_stream, effective;
    };
    const Case cases[] = {
        {"valid combination", true, "2AS", "technical_math", "2AS", "technical_math", "technical_math"},
        {"stream the year lacks", true, "1AS", "mathematics", "1AS", "science_core", "science_core"},
        {"empty year keeps the year", true, "", "letters_core", "1AS", "letters_core", "letters_core"},
        {"middle school", true, "4AM", "mathematics", "4AM", "common_core", "common_core"},
        {"without the curriculum", false, "4AM", "mathematics", "4AM", "mathematics", "mathematics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stopped for each case, or the curriculum from an earlier row would still be running in
        // the one that must do without it.
        stop("Curriculum");
        if (c.curriculum) start_curriculum();
        QFile::remove(data_path(FILE_NAME));
        auto* p = restart();
        p->set_identity(" Amina ", c.year, c.stream);
        EXPECT_EQ(p->student_name(), "Amina");
        EXPECT_EQ(p->selected_year(), c.stored_year);
        EXPECT_EQ(p->stream(), c.stored_stream);
        EXPECT_EQ(p->effective_stream(), c.effective);
    }
    // A stored stream does not matter in a year without streams.
    start_curriculum();
    write_file(FILE_NAME, R"({"selected_year": "4AM", "stream": "mathematics"})");
    // The file bypasses set_identity(), so effective_stream() itself has to correct the stream for
    // the year.
    EXPECT_EQ(restart()->effective_stream(), "common_core");
}

// Sign-out clears the name and stream but keeps the year and learner id along with the progress.
// The checks run after a restart, so they cover what was saved.
TEST_F(ProfileTest, SignOutKeepsEveryKindOfProgress) {
    auto* p = start_profile();
    p->set_identity("Amina", "3AS", "mathematics");
    p->register_login();
    p->add_xp(40);
    p->record_game_result("g", 1, 1, 9);
    const QString id = p->student_id();
    p->sign_out();
    auto* again = restart();
    EXPECT_FALSE(again->has_profile());
    EXPECT_EQ(again->stream(), "");
    EXPECT_EQ(again->student_xp(), 40);
    EXPECT_EQ(again->current_streak(), 1);
    EXPECT_EQ(again->game_best_score("g"), 9);
    EXPECT_EQ(again->selected_year(), "3AS");
    EXPECT_EQ(again->student_id(), id);
}

// The toggle returns the new state, and the list keeps the order of adding: a and b, then b alone,
// then b and a, since a favourite added again goes to the end. A blank id is refused and returns
// false.
TEST_F(ProfileTest, FavouritesAndTheDailyChallengeMark) {
    auto* p = start_profile();
    EXPECT_TRUE(p->toggle_game_favorite("a"));
    EXPECT_TRUE(p->toggle_game_favorite("b"));
    EXPECT_FALSE(p->toggle_game_favorite("a"));
    EXPECT_TRUE(p->toggle_game_favorite("a"));
    EXPECT_FALSE(p->toggle_game_favorite(" "));
    EXPECT_EQ(p->game_favorites(), (QStringList{"b", "a"}));
    EXPECT_TRUE(p->is_game_favorite("a"));

    EXPECT_FALSE(p->daily_challenge_done_today());
    p->mark_daily_done();
    EXPECT_TRUE(p->daily_challenge_done_today());
    next_day();
    EXPECT_FALSE(restart()->daily_challenge_done_today());
}

}  // namespace
