/*
 * Exercises the practice record of the current day, which add_session updates in a JSON file and
 * load_today reads back. Tests either build the record through add_session or plant bytes at
 * SAVE_PATH, then compare the whole record. The fixture's clock decides which day is current, and
 * a record from another day counts as empty. Damaged files and an unusable folder show that
 * reading changes nothing on disk and that a failed write stays quiet.
 */
#include "MissionsFixture.h"

#include "engine/Clock.h"
#include "engine/Paths.h"
#include "missions/FocusJourneyTracker.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

using nlohmann::json;
using Journey = FocusJourneyTracker;

class JourneyTest : public MissionsFixture {
protected:
    // Goes around add_session, so a test can plant shapes and days that the tracker itself would
    // not write.
    void store(const json& record) {
        write_data(QString::fromLatin1(Journey::SAVE_PATH), QByteArray::fromStdString(record.dump()));
    }
    // The record expected when nothing has been counted: all keys are present, with zeros and
    // empty objects, so a comparison also catches a missing key.
    static json fresh(const QString& on = day()) {
        return {{"day", on.toStdString()}, {"seconds", 0}, {"sessions", 0}, {"kinds", json::object()},
                {"modules", json::object()}};
    }
};

TEST_F(JourneyTest, TodayIsTheLocalDay) {
    EXPECT_EQ(Journey::today(), QStringLiteral("2026-09-15"));
    // 23:30 UTC is already the next day in Algiers.
    Clock::instance().set_unix_ms(QDateTime(QDate(2026, 9, 15), QTime(23, 30), QTimeZone::utc()).toMSecsSinceEpoch());
    EXPECT_EQ(Journey::today(), QStringLiteral("2026-09-16"));
    // The empty record carries the new local date too, so reading and naming the day agree after
    // midnight.
    EXPECT_EQ(Journey::load_today(), fresh(QStringLiteral("2026-09-16")));
}

// Time is held between 0 and 3600 seconds for each session: 5000 adds 3600 and -40 adds nothing.
// The running total goes 120, 3720, 7320 and then stays there while sessions climbs to 5.
TEST_F(JourneyTest, SessionsAddTheirSeconds) {
    struct Case {
        qint64 seconds;
        qint64 added;
    } cases[] = {{120, 120}, {5000, 3600}, {3600, 3600}, {-40, 0}, {0, 0}};
    qint64 total = 0;
    int sessions = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Journey::add_session(QStringLiteral("focus"), QStringLiteral("M3"), c.seconds);
        total += c.added;
        const json record = Journey::load_today();
        EXPECT_EQ(record["seconds"], total);
        EXPECT_EQ(record["sessions"], ++sessions) << "every session counts, whatever its time";
    }
}

// The seconds are 300 + 200 + 100 + 240 + 0 + 0 = 840. An empty module id adds no key, so six
// sessions give module counts of just 2 and 1.
TEST_F(JourneyTest, KindsAndModulesAreCounted) {
    Journey::add_session(QStringLiteral("focus"), QStringLiteral("M3"), 300);
    Journey::add_session(QStringLiteral("bac"), QStringLiteral("MR"), 200);
    Journey::add_session(QStringLiteral("focus"), QStringLiteral("M3"), 100);
    Journey::add_session(QStringLiteral("mission"), QString(), 240);
    Journey::add_session(QStringLiteral("mastery"), QString(), 0);
    Journey::add_session(QStringLiteral("mastery"), QString(), 0);
    EXPECT_EQ(Journey::load_today(), (json{{"day", day().toStdString()},
                                           {"seconds", 840},
                                           {"sessions", 6},
                                           {"kinds", {{"focus", 2}, {"bac", 1}, {"mission", 1}, {"mastery", 2}}},
                                           {"modules", {{"M3", 2}, {"MR", 1}}}}));
    EXPECT_TRUE(read_data(QString::fromLatin1(Journey::SAVE_PATH)).contains("\n  \"day\": ")) << "two-space JSON";
}

TEST_F(JourneyTest, AnotherDaysRecordReadsFresh) {
    store({{"day", day(-1).toStdString()}, {"seconds", 900}, {"sessions", 3}, {"kinds", {{"focus", 3}}},
           {"modules", {{"M1", 3}}}});
    EXPECT_EQ(Journey::load_today(), fresh());
    Journey::add_session(QStringLiteral("mission"), QString(), 60);
    // Parses the file itself, because load_today would return an empty record for a stale day and
    // so could not show that the old counts were overwritten.
    EXPECT_EQ(json::parse(read_data(QString::fromLatin1(Journey::SAVE_PATH)).toStdString()),
              (json{{"day", day().toStdString()}, {"seconds", 60}, {"sessions", 1}, {"kinds", {{"mission", 1}}},
                    {"modules", json::object()}}))
        << "yesterday's counts are gone";
}

// Each bad value is replaced on its own while good neighbours survive. In the second case "ten"
// counts as 0 and gives 30, 2.0 sessions become 3, and a kind count stored as the text "2" starts
// again at 1.
TEST_F(JourneyTest, OddStoredValuesCountFromEmpty) {
    struct Case {
        const char* why;
        json stored;
        json after;  // the record once a focus session of M2 with 30 s is added
    } cases[] = {
        {"kinds as a list", {{"day", day().toStdString()}, {"seconds", 10}, {"sessions", 1}, {"kinds", {"focus"}}},
         {{"day", day().toStdString()}, {"seconds", 40}, {"sessions", 2}, {"kinds", {{"focus", 1}}}, {"modules", {{"M2", 1}}}}},
        {"modules as a number and a count as a text",
         {{"day", day().toStdString()}, {"seconds", "ten"}, {"sessions", 2.0}, {"kinds", {{"focus", "2"}}}, {"modules", 7}},
         {{"day", day().toStdString()}, {"seconds", 30}, {"sessions", 3}, {"kinds", {{"focus", 1}}}, {"modules", {{"M2", 1}}}}},
        {"other keys stay",
         {{"day", day().toStdString()}, {"note", "kept"}},
         {{"day", day().toStdString()}, {"note", "kept"}, {"seconds", 30}, {"sessions", 1}, {"kinds", {{"focus", 1}}},
          {"modules", {{"M2", 1}}}}},
        {"a day that is no text", {{"day", 20260915}, {"seconds", 500}}, [] {
             // A numeric day does not match today's text, so the stored 500 seconds are dropped
             // and the result is 30 rather than 530.
             json r = {{"day", "2026-09-15"}, {"seconds", 30}, {"sessions", 1}, {"kinds", {{"focus", 1}}},
                       {"modules", {{"M2", 1}}}};
             return r;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        store(c.stored);
        // Indexing a const json needs the key to exist, so a new case must include a day of some
        // type.
        EXPECT_EQ(Journey::load_today()["day"], c.stored["day"].is_string() ? c.stored["day"] : json(day().toStdString()));
        Journey::add_session(QStringLiteral("focus"), QStringLiteral("M2"), 30);
        EXPECT_EQ(Journey::load_today(), c.after);
    }
}

TEST_F(JourneyTest, ADamagedFileIsSetAsideByTheNextWrite) {
    const QByteArray damaged[] = {
        "{\"day\": \"2026-09-15\", \"seconds\": 12",    // cut short
        "[\"2026-09-15\", 12]",                           // no object
        "{\"day\": \"2026-09-15\", \"x\": \"\xff\"}",   // not UTF-8
    };
    for (const QByteArray& file : damaged) {
        SCOPED_TRACE(file.toStdString());
        // Removes the live file and the copies set aside in earlier rounds, so the count of one
        // below belongs to this round alone.
        for (const QString& old : data_files(QStringLiteral("focus_journey_3as.json")))
            QFile::remove(Paths::user_file(old));
        write_data(QString::fromLatin1(Journey::SAVE_PATH), file);
        EXPECT_EQ(Journey::load_today(), fresh());
        EXPECT_TRUE(data_files(QStringLiteral("focus_journey_3as.json.unreadable")).isEmpty()) << "reads rename nothing";
        // The first write after the damage moves the old bytes to a new name and starts from
        // empty, which is why seconds is 90 and the 12 in the damaged text is not added.
        Journey::add_session(QStringLiteral("bac"), QStringLiteral("MR"), 90);
        const QStringList aside = data_files(QStringLiteral("focus_journey_3as.json.unreadable-"));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(read_data(aside[0]), file);
        EXPECT_EQ(Journey::load_today()["seconds"], 90);
    }
}

TEST_F(JourneyTest, AnUnwritableFolderFailsSilently) {
    write_data(QStringLiteral("in_the_way"), "a file where the folder should be");
    // The data folder would sit beneath a regular file, so it cannot be created. add_session must
    // return normally and load_today must still give a usable record.
    Paths::set_data_dir(Paths::user_file(QStringLiteral("in_the_way")) + QStringLiteral("/data"));
    Journey::add_session(QStringLiteral("focus"), QStringLiteral("M1"), 60);
    EXPECT_EQ(Journey::load_today(), fresh());
}
