/*
 * Checks how badges are counted, unlocked, announced and saved. Events go into the badge service
 * directly or through the profile and gamification services. The results are read from its
 * counters, its state list, its unlock signal and the JSON file it writes. A manual clock fixes
 * days and unlock times. Services that a test needs are registered before the badge service
 * starts, and a prepared file is written before that as well, because it is read at the start.
 */
#include "ProgressFixture.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "support/FakeAudio.h"
#include "support/FakeGameCatalog.h"

#include <QFile>
#include <QSignalSpy>

namespace {

const QString FILE_NAME = "achievements.json";

class AchievementsTest : public ProgressFixture {
protected:
    // The sound service is in place before any badge can unlock, so that each unlock leaves its
    // entries in the log.
    void SetUp() override {
        ProgressFixture::SetUp();
        at(QDate(2026, 9, 15), QTime(8, 0));
        Services::add("Audio", &audio);
    }
    // The spy can connect only once the service exists, so badges unlocked while it starts are not
    // in announced(). Tests of such badges ask is_unlocked instead.
    AchievementManager* start() {
        badges = start_achievements();
        unlocked = std::make_unique<QSignalSpy>(badges, &AchievementManager::achievement_unlocked);
        return badges;
    }
    // Reads the ids from the recorded signals, in the order in which they were sent.
    QStringList announced() const {
        QStringList ids;
        for (const auto& args : *unlocked) ids << args.at(0).toMap().value("id").toString();
        return ids;
    }
    // An unknown id gives an empty map, whose values read as 0 or false.
    QVariantMap state_of(const char* id) {
        for (const QVariant& b : badges->all_with_state())
            if (b.toMap().value("id") == id) return b.toMap();
        return {};
    }
    FakeAudio audio;
    // Owned by the fixture's list of services and deleted there.
    AchievementManager* badges = nullptr;
    std::unique_ptr<QSignalSpy> unlocked;
};

TEST_F(AchievementsTest, TheTableHoldsTwentyFourBadgesInItsOrder) {
    start();
    // Read through the property, as code without the class's header would see the table. The fixed
    // positions below make a reordering of the table fail.
    const QVariantList table = badges->property("BADGES").toList();
    ASSERT_EQ(table.size(), 24);
    const QVariantMap first = table.first().toMap();
    EXPECT_EQ(first.value("id"), "first_steps");
    EXPECT_EQ(first.value("icon"), "");
    EXPECT_EQ(first.value("title"), "الخطوة الأولى");
    EXPECT_EQ(first.value("metric"), "total_correct");
    EXPECT_EQ(table.at(3).toMap().value("keyword"), "اشتقاق");
    EXPECT_EQ(table.at(8).toMap().value("tier").toInt(), 5);
    EXPECT_EQ(table.at(13).toMap().value("icon"), QString::fromUtf8("🗺\uFE0F"));
    EXPECT_EQ(table.last().toMap().value("id"), "skill_100");
    const QVariantList state = badges->all_with_state();
    ASSERT_EQ(state.size(), 24);
    EXPECT_EQ(state.at(10).toMap().value("id"), "xp_5000");
    for (const char* key : {"current", "goal", "ratio", "done", "title", "desc"})
        EXPECT_TRUE(state.at(10).toMap().contains(key)) << key;
}

TEST_F(AchievementsTest, AnswersCountByModuleAndTier) {
    start();
    badges->record_answer({{"module_title", "M2"}}, false);
    EXPECT_EQ(badges->counter("total_answered"), 1);
    EXPECT_EQ(badges->counter("total_correct"), 0);
    EXPECT_TRUE(announced().isEmpty());
    EXPECT_EQ(read_json(FILE_NAME)["total_answered"], 1);  // evaluated and saved all the same

    badges->record_answer({{"module_title", "الاشتقاقية"}, {"tier", 5}}, true);
    EXPECT_EQ(announced(), QStringList{"first_steps"});
    // The manual clock stands still between the unlock and this check, so the times can be
    // compared exactly.
    EXPECT_EQ(badges->unlocked_at("first_steps"), Clock::instance().unix_seconds());

    struct Case {
        QVariantMap info;
        const char* badge;
        int current;
    };
    // The cases build on each other and on the answer above, which already gave one derivatives
    // answer and one of tier 5. A tier given as the text "5" counts like the number. Tiers that
    // are 0, empty or absent are not counted, and tier 3 leaves the olympiad badge at 2.
    const Case cases[] = {
        {{{"module_title", "تطبيقات الاشتقاق"}}, "derivatives_100", 2},  // another title, same keyword
        {{{"module_title", "اشتقاق"}, {"tier", "5"}}, "olympiad_master", 2},
        {{{"tier", 0}}, "olympiad_master", 2},
        {{{"tier", ""}}, "olympiad_master", 2},
        {{}, "olympiad_master", 2},
        {{{"tier", 3}}, "olympiad_master", 2},
        {{{"module_title", "الدالة الأسية"}}, "exponential_50", 1},
        {{{"module_title", "الاحتمالات"}}, "probability_50", 1},
    };
    for (const Case& c : cases) {
        badges->record_answer(c.info, true);
        EXPECT_EQ(state_of(c.badge).value("current").toInt(), c.current) << c.badge;
    }
    // One correct answer above and eight in the table; the wrong answer at the start is not among
    // them.
    EXPECT_EQ(badges->counter("total_correct"), 9);
    EXPECT_EQ(read_json(FILE_NAME)["correct_by_tier"], (nlohmann::ordered_json{{"3", 1}, {"5", 2}}));
}

TEST_F(AchievementsTest, LearningEventsRaiseTheirCounters) {
    start();
    struct Case {
        const char* type;
        int quantity;
        std::vector<std::pair<const char*, int>> raised;
    };
    // A completed review counts its cards as correct too, while a single reviewed card does not. A
    // quantity of 0 still counts as one, as the corrected mistake shows, and an unknown type
    // raises nothing.
    const Case cases[] = {
        {"review_completed", 12, {{"reviewed_cards", 12}, {"review_correct", 12}}},
        {"card_reviewed", 1, {{"reviewed_cards", 1}}},
        {"mistake_corrected", 0, {{"mistakes_corrected", 1}}},
        {"lesson_completed", 2, {{"lessons_completed", 2}, {"practice_events", 2}}},
        {"exercise_completed", 1, {{"practice_events", 1}}},
        {"game_completed", 3, {{"practice_events", 3}}},
        {"duel_completed", 1, {{"practice_events", 1}}},
        {"mock_exam_completed", 1, {{"practice_events", 1}}},
        {"something_else", 9, {}},
    };
    const char* counters[] = {"reviewed_cards",    "review_correct",  "mistakes_corrected",
                              "lessons_completed", "practice_events", "total_correct"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Counters carry over from case to case, so the rise is measured and not the total.
        std::map<std::string, qint64> before;
        for (const char* name : counters) before[name] = badges->counter(name);
        badges->note_gamification_event(c.type, c.quantity);
        for (const char* name : counters) {
            // A counter that the case does not list must stay put, so an event that raises too
            // much fails as well.
            int expected = 0;
            for (const auto& [raised, by] : c.raised)
                if (qstrcmp(raised, name) == 0) expected = by;
            EXPECT_EQ(badges->counter(name) - before[name], expected) << name;
        }
    }
}

TEST_F(AchievementsTest, SeveralBadgesUnlockInOneEvaluationInTableOrder) {
    start();
    // One event of 50 cards passes the goals of 10 and 50 together. Both are announced, the
    // smaller first, each with its own sound and vibration: 3 badges make 6 log entries.
    badges->note_gamification_event("review_completed", 50);
    EXPECT_EQ(announced(), (QStringList{"review_10", "review_50", "accuracy_10"}));
    EXPECT_EQ(audio.log, (QStringList{"sfx:achievement", "vibrate_light", "sfx:achievement", "vibrate_light",
                                      "sfx:achievement", "vibrate_light"}));
    EXPECT_EQ(unlocked->first().at(0).toMap().value("title"), "مراجع نشيط");
    badges->note_gamification_event("review_completed", 50);
    EXPECT_EQ(announced().size(), 3);  // never announced again
    // The ordered JSON type keeps keys as written; a sorting one would hide the order of
    // unlocking.
    const auto file = read_json(FILE_NAME);
    std::vector<std::string> order;
    for (auto it = file["unlocked"].begin(); it != file["unlocked"].end(); ++it) order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"review_10", "review_50", "accuracy_10"}));
    // Without the sound service the badges still unlock.
    Services::remove("Audio");
    badges->note_flawless();
    EXPECT_EQ(announced().last(), "flawless_round");
    // Still the six entries from before: the last unlock had no sound service to call.
    EXPECT_EQ(audio.log.size(), 6);
}

TEST_F(AchievementsTest, CombosAndGamesChangeNothingWhenNotNew) {
    start();
    badges->note_combo(10);
    EXPECT_EQ(announced(), QStringList{"combo_10"});
    // The file serves as a probe: once removed, it exists again only if something was saved.
    ASSERT_TRUE(QFile::remove(data_path(FILE_NAME)));
    badges->note_combo(10);
    badges->note_combo(4);
    EXPECT_FALSE(QFile::exists(data_path(FILE_NAME)));  // nothing written
    EXPECT_EQ(badges->counter("best_combo"), 10);

    badges->note_game_played("g1", "ch1");
    ASSERT_TRUE(QFile::remove(data_path(FILE_NAME)));
    // A game already played keeps its first chapter, and a blank id is not recorded. Neither leads
    // to a save.
    badges->note_game_played("g1", "ch2");
    badges->note_game_played("  ", "ch2");
    EXPECT_FALSE(QFile::exists(data_path(FILE_NAME)));
    badges->note_flawless();  // a real change saves what is held
    EXPECT_EQ(read_json(FILE_NAME)["played_games"], (nlohmann::ordered_json{{"g1", "ch1"}}));
}

TEST_F(AchievementsTest, AChapterIsCompleteWhenEveryOneOfItsGamesWasPlayed) {
    // Chapter ch1 has three games that count: a, b and c. The tool and the entry with an empty id
    // must not be required, or the chapter could not be completed here.
    FakeGameCatalog catalog;
    catalog.add("2AS", "a", "ch1");
    catalog.add("2AS", "b", "ch1");
    catalog.add("2AS", "c", "ch1");
    catalog.add("2AS", "calc", "ch1", "tool");
    catalog.add("2AS", "", "ch1");
    catalog.add("2AS", "d", "ch2");
    catalog.add("3AS", "x", "ch9");
    auto* profile = start_profile();
    // The learner's year selects which chapters of the catalogue are looked at, so ch9 of 3AS
    // plays no part yet.
    profile->set_identity("Amina", "2AS", "mathematics");
    Services::add("MathGameCatalog", &catalog);
    start();
    badges->note_game_played("a", "ch1");
    badges->note_game_played("b", "ch1");
    EXPECT_TRUE(announced().isEmpty());
    badges->note_game_played("c", "other chapter id");  // the catalogue's chapters count
    EXPECT_EQ(announced(), QStringList{"chapter_master"});
    // Another year's chapters count now, but the badge stays.
    profile->set_identity("Amina", "3AS", "mathematics");
    // The current value is worked out anew for the new year, while done comes from the unlock
    // record and is not taken back.
    EXPECT_EQ(state_of("chapter_master").value("current").toInt(), 0);
    EXPECT_TRUE(state_of("chapter_master").value("done").toBool());
    // The only game of ch9, so a single play completes that chapter.
    badges->note_game_played("x", "ch9");
    EXPECT_EQ(state_of("chapter_master").value("current").toInt(), 1);
    // Without the catalogue no chapter counts.
    Services::remove("MathGameCatalog");
    EXPECT_EQ(state_of("chapter_master").value("current").toInt(), 0);
}

TEST_F(AchievementsTest, TheLoginStreakIsFollowedFromTheProfile) {
    auto* profile = start_profile();
    // Six logins on six days before the badge service exists. The clock is then already on the
    // seventh day.
    for (int d = 0; d < 6; ++d) {
        profile->register_login();
        next_day();
    }
    start();
    // The streak reached earlier is picked up at the start, not only from later logins.
    EXPECT_EQ(badges->counter("best_streak"), 6);
    profile->register_login();
    EXPECT_EQ(announced(), QStringList{"streak_7"});
    // Three days later, so days without a login lie in between.
    advance_hours(72);
    profile->register_login();  // the streak restarts; the best stays
    EXPECT_EQ(profile->current_streak(), 1);
    EXPECT_EQ(badges->counter("best_streak"), 7);
}

TEST_F(AchievementsTest, XpGivenToTheProfileDirectlyIsSeenAtTheNextChange) {
    auto* profile = start_profile();
    start();
    profile->add_xp(5000);
    // XP added on the profile does not itself trigger an evaluation.
    EXPECT_TRUE(announced().isEmpty());
    // Even a wrong answer evaluates all badges, and the XP is noticed then.
    badges->record_answer({}, false);
    EXPECT_EQ(announced(), QStringList{"xp_5000"});
}

TEST_F(AchievementsTest, StudyWeeklyAndSkillBadgesReadGamification) {
    start_profile();
    auto* g = start_gamification();
    start();
    // An event on each of seven consecutive days makes the study streak of 7.
    for (int d = 0; d < 7; ++d) {
        g->record_event("some_event", "M1", "", 15);
        next_day();
    }
    EXPECT_TRUE(announced().contains("study_7"));
    EXPECT_TRUE(announced().contains("skill_100"));
    // The loop has already moved on to the eighth day; this step leaves that day without an event,
    // so the next one starts the streak at 1.
    next_day();
    g->record_event("some_event");  // the study streak breaks
    const QVariantMap study = state_of("study_7");
    // The badge stays done although its current value has fallen back, and the ratio follows the
    // value: 1 of 7.
    EXPECT_TRUE(study.value("done").toBool());
    EXPECT_EQ(study.value("current").toInt(), 1);
    EXPECT_DOUBLE_EQ(study.value("ratio").toDouble(), 1.0 / 7.0);

    EXPECT_FALSE(announced().contains("weekly_goal"));
    // The weekly goal has several parts. The review award and the five exercises do not complete
    // it on their own; the five corrected mistakes below bring the last part.
    g->award_learning_xp(150, "review_completed", "", "", false, 25);
    for (int i = 0; i < 5; ++i) g->record_event("exercise_completed");
    EXPECT_FALSE(announced().contains("weekly_goal"));
    for (int i = 0; i < 5; ++i) g->record_event("mistake_corrected");
    EXPECT_EQ(announced().last(), "weekly_goal");
}

TEST_F(AchievementsTest, WithoutGamificationTheStoredCountersAreRead) {
    // No gamification service is started here, so the numbers can come only from this file. 99
    // skill points are one short of unlocking skill_100.
    write_file(FILE_NAME, R"({"study_days": 7, "skill_points": 99, "weekly_complete": 0})");
    start();
    // Asked directly, because this unlock happens during the start, before the spy listens.
    EXPECT_TRUE(badges->is_unlocked("study_7"));
    EXPECT_FALSE(badges->is_unlocked("skill_100"));
    EXPECT_FALSE(badges->is_unlocked("weekly_goal"));
    // The save after the start keeps the stored counter.
    EXPECT_EQ(read_json(FILE_NAME)["study_days"], 7);
}

TEST_F(AchievementsTest, AnUnusableFileIsKeptAsideAndCountingStartsAgain) {
    // The text breaks off before its braces are closed, so it cannot be parsed. The 40 in it is
    // not salvaged and counting begins at 0.
    const QByteArray broken = R"({"total_correct": 40, "unlocked": {"first_steps": 1)";
    write_file(FILE_NAME, broken);
    start();
    EXPECT_EQ(badges->counter("total_correct"), 0);
    ASSERT_EQ(set_aside_files(FILE_NAME).size(), 1);
    QFile kept(badges->set_aside_path());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy set aside must match byte for byte, so that nothing of the learner's record is
    // lost.
    EXPECT_EQ(kept.readAll(), broken);
    // A new, readable file has already been written in its place; an unreadable one would give a
    // discarded value and fail here.
    EXPECT_TRUE(read_json(FILE_NAME).is_object());
}

}  // namespace
