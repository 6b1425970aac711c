// A 4AM pupil whose class is at a second-term lesson plays a week of daily missions through the real
// screen over the packaged calendar and deck.
#include "MissionGameFixture.h"

#include "engine/Node.h"
#include "engine/Paths.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/SchoolMissionPlanner.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <map>

using nlohmann::json;
using Mission = DailyFocusMissionGame;

class MissionWeekTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        // The calendars and decks as shipped, read afresh.
        Paths::set_packaged_override({});
        Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::MIDDLE_CACHE);
        Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::CONFIG_CACHE);
    }
};

TEST_F(MissionWeekTest, ASecondTermPupilMeetsFourNewQuestionsEveryDay) {
    const json phases = SchoolMissionPlanner::phases(QStringLiteral("bem"));
    int lesson = -1;  // the third lesson of the second term
    for (int i = 0, seen = 0; i < int(phases.size()) && lesson < 0; ++i)
        if (phases[size_t(i)].value("term", 0) == 2 && ++seen == 3) lesson = i;
    ASSERT_GE(lesson, 0) << "the packaged calendar has a second term";
    write_data(QString::fromLatin1(Mission::SCHOOL_SAVE),
               QByteArray(R"({"2026-2027/4AM/bem":)") + QByteArray::number(lesson) + "}");
    move_days(int(QDate(2026, 9, 15).daysTo(QDate(2027, 1, 24))));

    std::map<QString, int> shown;  // question signature -> day it was shown
    const char* patterns[] = {"RRRR", "RWRR", "WWRR", "RRRW", "WRWR", "RRRR", "WRRR"};
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        Mission* mission = open_as<Mission>(Mission::PATH);
        ASSERT_NE(mission, nullptr);
        ASSERT_EQ(mission->_rounds.size(), 4);
        ASSERT_EQ(mission->_school_last_keys.size(), 4);
        const auto* scope = mission->findChild<QLabel*>(QStringLiteral("SchoolScopeText"));
        ASSERT_NE(scope, nullptr);
        EXPECT_TRUE(scope->text().startsWith(QStringLiteral("الفصل 2 · "))) << scope->text().toStdString();
        for (const QString& key : mission->_school_last_keys) {
            const auto [at, fresh] = shown.emplace(key, d);
            EXPECT_TRUE(fresh) << key.toStdString() << " was shown on day " << at->second;
        }
        play(mission, QString::fromLatin1(patterns[d]));
        EXPECT_TRUE(Mission::is_done_today(QStringLiteral("4AM")));
        move_days(1);
    }
    EXPECT_EQ(shown.size(), 28u);
    // The record keeps the week's rows, so tomorrow's mission still knows them.
    const json record = read_json(QString::fromLatin1(Mission::SAVE_PATH_4AM));
    EXPECT_EQ(record.value("school_history", json::array()).size(), 7u);
}
