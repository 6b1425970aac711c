// The daily mission: its rounds in both modes, what a finish awards and writes, the settings.
#include "MissionGameFixture.h"

#include "engine/Paths.h"
#include "learner/review/SpacedRepetition.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/SchoolMissionPlanner.h"
#include "missions/StudyEncouragement.h"
#include "quiz/QuizRound.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

using nlohmann::json;
using Mission = DailyFocusMissionGame;

namespace {
// Keeps the order of the rounds, so comparing two lists also compares the order in which questions
// are asked.
QStringList ids(const RoundQuizGame::Rounds& rounds) {
    QStringList out;
    for (const QVariantMap& r : rounds) out << QuizRound::text(r, "id");
    return out;
}

json bem_pool(int n, const std::string& phase = "p0", const std::string& prefix = "b") {
    json pool = json::array();
    // Each card has a skill of its own, equal to its id, so no two cards of one pool share a
    // skill.
    for (int i = 0; i < n; ++i)
        pool.push_back(MissionGameFixture::card(prefix + std::to_string(i), "4AM",
                                                {{"streams", {"bem"}}, {"school_phase_id", phase}, {"school_skill", prefix + std::to_string(i)}}));
    return pool;
}
}  // namespace

class DailyMissionTest : public MissionGameFixture {
protected:
    void SetUp() override {
        // The base comes first because it creates the folder the calendars are written to.
        MissionGameFixture::SetUp();
        package_calendars();
    }
    // A 4AM learner whose class has reached p0, with a pool of six cards.
    Mission* open_bem(bool with_lesson = true) {
        deck(QStringLiteral("4AM_SCHOOL_VARIANTS"), bem_pool(6));
        // The stored lesson is keyed by school year, level and stream, and its value is an index
        // into the calendar, 0 being p0. Without with_lesson nothing is written, and a file stored
        // earlier in the test stays as it is.
        if (with_lesson) write_data(QString::fromLatin1(Mission::SCHOOL_SAVE), R"({"2026-2027/4AM/bem":0})");
        return open_as<Mission>(Mission::PATH);
    }
    // Searches the current screen afresh on each call, so null means that no settings dialog is
    // open at that moment.
    QWidget* dialog() const { return current() ? current()->findChild<QWidget*>(QStringLiteral("SchoolSettings")) : nullptr; }
};

TEST_F(DailyMissionTest, XpOfAMission) {
    const struct Case {
        const char* pattern;
        bool done_before;
        int xp;
    } cases[] = {{"RRRR", false, 83}, {"RRRR", true, 63}, {"RWRR", false, 58}, {"WWWW", false, 20}};
    // The first finish of a day is worth 20: WWWW earns just that, and RRRR drops from 83 to 63
    // once the day is already recorded. Without that bonus RWRR earns 38, so the one slip costs
    // 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        gamification.awards.clear();
        // A row that is not done before removes the file, because the finish played by the
        // previous row has just written today into it.
        if (c.done_before) write_data(QString::fromLatin1(Mission::SAVE_PATH_4AM), QByteArray(R"({"day":")") + day().toUtf8() + "\"}");
        else QFile::remove(Paths::user_file(QString::fromLatin1(Mission::SAVE_PATH_4AM)));
        Mission* mission = open_bem();
        ASSERT_NE(mission, nullptr);
        ASSERT_EQ(mission->_rounds.size(), 4);
        EXPECT_EQ(mission->game_id, "daily_focus_mission_4am");
        play(mission, QString::fromLatin1(c.pattern));
        ASSERT_EQ(gamification.awards.size(), 1);
        // An award is logged as text whose first field, up to the bar, is the amount.
        EXPECT_EQ(gamification.awards[0].section('|', 0, 0).toInt(), c.xp);
        EXPECT_TRUE(Mission::is_done_today(QStringLiteral("4AM")));
    }
}

TEST_F(DailyMissionTest, FourAmDialogUntilALessonIsConfirmed) {
    Mission* mission = open_bem(false);
    ASSERT_NE(mission, nullptr);
    frames(2);
    ASSERT_NE(dialog(), nullptr);
    // Cancelling keeps the key absent: the dialog comes back next time.
    dialog()->findChild<QAbstractButton*>(QStringLiteral("CancelSettings"))->click();
    frames(2);
    // The screen is already showing, so this reloads it, and the pointer is taken again instead of
    // relying on the earlier one.
    mission = open_as<Mission>(Mission::PATH);
    frames(2);
    ASSERT_NE(dialog(), nullptr);
    auto* terms = dialog()->findChild<QComboBox*>(QStringLiteral("TermPicker"));
    auto* lessons = dialog()->findChild<QComboBox*>(QStringLiteral("LessonPicker"));
    ASSERT_EQ(lessons->count(), 2);  // the lessons of term 1
    terms->setCurrentIndex(1);
    ASSERT_EQ(lessons->count(), 1);
    // The item data is the lesson's index in the whole calendar, not its place in the list: p2 is
    // the sole lesson of term 2 and still carries 2.
    EXPECT_EQ(lessons->currentData().toInt(), 2);
    terms->setCurrentIndex(0);
    // The second lesson of term 1 is p1, so index 1 is what the mission and the file must both
    // show.
    lessons->setCurrentIndex(1);
    dialog()->findChild<QAbstractButton*>(QStringLiteral("ApplyLesson"))->click();
    frames(2);
    EXPECT_EQ(mission->_school_phase, 1);
    EXPECT_EQ(read_json(QString::fromLatin1(Mission::SCHOOL_SAVE)), json({{"2026-2027/4AM/bem", 1}}));
    open_as<Mission>(Mission::PATH);
    frames(2);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DailyMissionTest, ThreeAsFollowsTheCalendarUntilALessonIsStored) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    // Four cards for each of three lessons give twelve, so whichever lesson the mission follows
    // has enough cards to fill it.
    json pool = json::array();
    for (const char* phase : {"limits", "derivatives", "complex"})
        for (int i = 0; i < 4; ++i)
            pool.push_back(card(std::string(phase) + std::to_string(i), "3AS",
                                {{"streams", {"mathematics"}}, {"school_phase_id", phase}, {"school_skill", std::string(phase) + std::to_string(i)}}));
    deck(QStringLiteral("3AS_FOCUS_ALL"), pool);
    Mission* mission = open_as<Mission>(Mission::PATH);
    ASSERT_NE(mission, nullptr);
    frames(2);
    EXPECT_EQ(dialog(), nullptr);  // only 4AM is asked at once
    // The expected value comes from the planner itself, so this checks that the mission follows
    // the calendar without fixing which lesson that is.
    EXPECT_EQ(mission->_school_phase, SchoolMissionPlanner::suggested_phase(QStringLiteral("mathematics"), day()));
    mission->_open_school_settings();
    auto* lessons = dialog()->findChild<QComboBox*>(QStringLiteral("LessonPicker"));
    lessons->setCurrentIndex(0);
    dialog()->findChild<QAbstractButton*>(QStringLiteral("ApplyLesson"))->click();
    frames(2);
    // From mid-September, 15 + 31 + 30 + 31 = 107 days reach the end of December, and the other 23
    // fall in January.
    move_days(130);  // into January, when the calendar has moved on
    // Guards the check below: the calendar now proposes 2, so a mission that stays at 0 can only
    // have taken it from the stored lesson.
    ASSERT_EQ(SchoolMissionPlanner::suggested_phase(QStringLiteral("mathematics"), day(130)), 2);
    mission = open_as<Mission>(Mission::PATH);
    EXPECT_EQ(mission->_school_phase, 0);
}

TEST_F(DailyMissionTest, TwoFinishesInADayKeepOneRowAndOneLoggedDay) {
    play(open_bem());
    play(open_bem(), QStringLiteral("WWRR"));
    const json record = read_json(QString::fromLatin1(Mission::SAVE_PATH_4AM));
    // The second finish replaces the row of the same day instead of adding another, while the four
    // question keys remain.
    ASSERT_EQ(record["school_history"].size(), 1u);
    EXPECT_EQ(record["school_history"][0]["day"], day().toStdString());
    EXPECT_EQ(record["school_history"][0]["stream"], "bem");
    EXPECT_EQ(record["school_history"][0]["keys"].size(), 4u);
    // The counts are those of the latest finish, 2 of 4, neither the better first run nor a sum of
    // the two.
    EXPECT_EQ(record["correct"], 2);
    EXPECT_EQ(record["total"], 4);
    EXPECT_EQ(StudyEncouragement::read()["4AM"]["days"], json::array({day().toStdString()}));
    ASSERT_EQ(gamification.awards.size(), 2);
    // A repeat still earns XP for its answers: 27 here, where a first finish would have added 20.
    EXPECT_EQ(gamification.awards[1].section('|', 0, 0).toInt(), 23 + 4);  // no bonus the second time
    // The shared file of the other years is untouched.
    EXPECT_FALSE(QFile::exists(Paths::user_file(QString::fromLatin1(Mission::SAVE_PATH))));
}

TEST_F(DailyMissionTest, RecentRowsAndTheHistoryLength) {
    // Four cards shown on a row of `age` days ago: a recent row puts the two others first, any
    // other row leaves the day's mission as it is without history.
    const QStringList plain = ids(open_bem()->_rounds);
    // The window covers 1 to 7 days ago. Today's own row, one from 8 days ago and one dated
    // tomorrow must leave the selection alone.
    const struct Case {
        int age;
        bool recent;
    } cases[] = {{0, false}, {1, true}, {7, true}, {8, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        json rows = json::array();
        // Twenty old rows without keys, 30 to 49 days back, make the history long enough to be cut
        // without touching the selection.
        for (int i = 0; i < 20; ++i) rows.push_back({{"day", day(-30 - i).toStdString()}, {"keys", json::array()}, {"stream", "bem"}});
        // Keys are question texts without their blanks: card b0 asks "سؤال b0" and is remembered
        // as "سؤالb0". A key that kept the space would match nothing.
        rows.push_back({{"day", day(-c.age).toStdString()},
                        {"keys", {"سؤالb0", "سؤالb1", "سؤالb2", "سؤالb3"}},
                        {"stream", "bem"}});
        // An entry that is not an object must be passed over rather than stop the mission from
        // opening.
        rows.push_back("not a row");
        write_data(QString::fromLatin1(Mission::SAVE_PATH_4AM), QByteArray::fromStdString(json{{"school_history", rows}}.dump()));
        Mission* mission = open_bem();
        const QStringList shown = ids(mission->_rounds);
        // Of six cards the row marks b0 to b3 as seen, so b4 and b5 must both be among the four
        // rounds. Their position is left open.
        if (c.recent) EXPECT_TRUE(shown.contains("b4") && shown.contains("b5")) << shown.join(',').toStdString();
        else EXPECT_EQ(shown, plain);
        play(mission);
        const json saved = read_json(QString::fromLatin1(Mission::SAVE_PATH_4AM));
        // The file held 22 entries, counting the one that is not a row. A finish leaves 14, with
        // today's last, also when a row for today or tomorrow was already there.
        EXPECT_EQ(saved["school_history"].size(), 14u);
        EXPECT_EQ(saved["school_history"].back()["day"], day().toStdString());
    }
}

TEST_F(DailyMissionTest, DialogRefusedWhileRevealingAndARestartAfterTheEnd) {
    Mission* mission = open_bem();
    // Answering starts the reveal, and the settings stay shut until next() has moved on.
    answer(mission, true);
    mission->_open_school_settings();
    EXPECT_EQ(dialog(), nullptr);
    next(mission);
    mission->_open_school_settings();
    ASSERT_NE(dialog(), nullptr);
    dialog()->findChild<QAbstractButton*>(QStringLiteral("CancelSettings"))->click();
    frames(1);
    // One question is already answered, so this plays the remaining three and reaches the end.
    play(mission);
    ASSERT_TRUE(mission->_finished);
    const int awards = gamification.awards.size();
    mission->_open_school_settings();
    ASSERT_NE(dialog(), nullptr);
    dialog()->findChild<QAbstractButton*>(QStringLiteral("ApplyLesson"))->click();
    frames(2);
    // Applying a lesson starts over inside the same screen object, so the pointer stays valid and
    // the counters below have to return to zero on it.
    EXPECT_EQ(current(), mission);
    EXPECT_FALSE(mission->_finished);
    EXPECT_EQ(mission->_index, 0);
    EXPECT_EQ(mission->_correct_count, 0);
    EXPECT_EQ(mission->_combo_bonus, 0);
    EXPECT_EQ(mission->option_buttons().size(), 4);
    EXPECT_FALSE(mission->_result->isVisible());
    EXPECT_EQ(gamification.awards.size(), awards);  // what was recorded stays
    EXPECT_TRUE(Mission::is_done_today(QStringLiteral("4AM")));
}

TEST_F(DailyMissionTest, LegacyOrderAndCorrectedMistakes) {
    // The packaged calendars have no rows for this stream, so the mission falls back to choosing
    // by focus stage and review record, and shows no school scope.
    learner(QStringLiteral("3AS"), QStringLiteral("lettres_philo"));
    json pool = json::array();
    pool.push_back(card("hard1", "3AS", {{"focus_stage", 3}}));
    pool.push_back(card("easy", "3AS", {{"focus_stage", 1}}));
    pool.push_back(card("hard2", "3AS", {{"focus_stage", 2}}));
    pool.push_back(card("slip", "3AS", {{"focus_stage", 3}}));
    pool.push_back(card("slip2", "3AS", {{"focus_stage", 3}}));
    pool.push_back(card("known", "3AS", {{"focus_stage", 2}}));
    deck(QStringLiteral("3AS_FOCUS_ALL"), pool);
    // The records must exist before the screen opens, because they decide the choice. They give
    // slip 1 of 4 right, slip2 1 of 2, and known and hard2 no mistakes; easy and hard1 have no
    // record.
    review(QStringLiteral("slip"), 4, 1);
    review(QStringLiteral("slip2"), 2, 1);
    review(QStringLiteral("known"), 3, 3);
    review(QStringLiteral("hard2"), 2, 2);
    Mission* mission = open_as<Mission>(Mission::PATH);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->findChild<QWidget*>(QStringLiteral("SchoolScope")), nullptr);
    // easy, the weakest earlier mistake, then never answered, then the lower accuracy.
    EXPECT_EQ(ids(mission->_rounds), QStringList({"easy", "slip", "hard1", "slip2"}));
    // Both slips count as earlier mistakes, although slip2 gained its place through its 50%
    // accuracy, ahead of the two cards at 100%.
    EXPECT_EQ(mission->_mistake_ids, QSet<QString>({"slip", "slip2"}));
    play(mission);
    EXPECT_EQ(mission->_corrected_old_mistakes, 2);
    EXPECT_TRUE(mission->_result->text().contains(QString::fromUtf8("\xF0\x9F\x9B\xA0\xEF\xB8\x8F صحّحت خطأً سابقًا")));
    EXPECT_TRUE(mission->_result->text().contains(QStringLiteral("إجابات صحيحة: 4 من 4")));
    const json record = read_json(QString::fromLatin1(Mission::SAVE_PATH));
    EXPECT_EQ(record["corrected_mistakes"], 2);
    // Without a calendar for the stream a finish adds no school row, yet it still counts in the
    // journey file checked below.
    EXPECT_TRUE(record["school_history"].empty());
    EXPECT_EQ(read_json(QStringLiteral("focus_journey_3as.json"))["kinds"]["mission"], 1);
}

TEST_F(DailyMissionTest, DoneTodayReadsTheYearsFile) {
    // Today's date alone is enough to count as done; no score or history is needed.
    const QByteArray today = QByteArray(R"({"day":")") + day().toUtf8() + "\"}";
    const struct Case {
        const char* file;
        QByteArray bytes;
        bool four_am, others;
    } cases[] = {
        {Mission::SAVE_PATH_4AM, today, true, false},
        {Mission::SAVE_PATH, today, false, true},
        {Mission::SAVE_PATH, QByteArray(R"({"day":")") + day(-1).toUtf8() + "\"}", false, false},
        {Mission::SAVE_PATH, "{\"day\":", false, false},
        {Mission::SAVE_PATH, "[1]", false, false},
    };
    // Yesterday's date, JSON cut off halfway and an array in place of an object must all read as
    // not done, without throwing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // Both files are removed first, so each case sees the one file it names and a mix-up
        // between the two years shows.
        QFile::remove(Paths::user_file(QString::fromLatin1(Mission::SAVE_PATH)));
        QFile::remove(Paths::user_file(QString::fromLatin1(Mission::SAVE_PATH_4AM)));
        write_data(QString::fromLatin1(c.file), c.bytes);
        EXPECT_EQ(Mission::is_done_today(QStringLiteral("4AM")), c.four_am);
        // Without an argument the question is about the years that share the common file, so a 4AM
        // finish must not answer it.
        EXPECT_EQ(Mission::is_done_today(), c.others);
    }
}

TEST_F(DailyMissionTest, AnEmptyMissionAwardsAndRecordsNothing) {
    deck(QStringLiteral("4AM_SCHOOL_VARIANTS"), json::array());
    // A lesson is stored so that the mission is empty for want of cards, not because the lesson is
    // still to be chosen.
    write_data(QString::fromLatin1(Mission::SCHOOL_SAVE), R"({"2026-2027/4AM/bem":0})");
    Mission* mission = open_as<Mission>(Mission::PATH);
    ASSERT_NE(mission, nullptr);
    frames(2);
    // With no question to play the mission is finished on opening, but this must not pass for a
    // real finish: no award, no badge, no saved day.
    EXPECT_TRUE(mission->_finished);
    EXPECT_EQ(mission->_result->text(), Mission::EMPTY_TEXT);
    EXPECT_TRUE(mission->_back_button->isVisible());
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_TRUE(badges.log.isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::user_file(QString::fromLatin1(Mission::SAVE_PATH_4AM))));
    EXPECT_TRUE(StudyEncouragement::read().empty());
}

TEST_F(DailyMissionTest, ADamagedSettingsFileIsSetAsideWhenReplaced) {
    deck(QStringLiteral("4AM_SCHOOL_VARIANTS"), bem_pool(6));
    write_data(QString::fromLatin1(Mission::SCHOOL_SAVE), "{broken");
    open_as<Mission>(Mission::PATH);
    frames(2);
    // A file that cannot be parsed counts as no lesson stored, so the learner is asked again.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(read_data(QString::fromLatin1(Mission::SCHOOL_SAVE)), "{broken");  // a read keeps it
    // Only confirming a lesson replaces the file. The lesson offered is applied untouched, and it
    // is p0, hence the 0 below.
    dialog()->findChild<QAbstractButton*>(QStringLiteral("ApplyLesson"))->click();
    frames(2);
    EXPECT_EQ(read_json(QString::fromLatin1(Mission::SCHOOL_SAVE)), json({{"2026-2027/4AM/bem", 0}}));
    // The broken bytes are kept under a new name, and exactly one such copy is made.
    EXPECT_EQ(QDir(_data->path()).entryList({"school_mission_settings.json.unreadable-*"}).size(), 1);
}
