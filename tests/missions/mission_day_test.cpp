/*
 * Pins the text hash and the day arithmetic to fixed numbers. Each hash case goes through the
 * string_view and the QString form, which must agree. The day tests run on the app fixture because
 * noon depends on the zone of the shared clock, which the last test changes halfway.
 */
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "missions/MissionDay.h"
#include "missions/TextHash.h"

#include <QTimeZone>

TEST(TextHash, IsFnv1aOverUtf8) {
    struct Case {
        const char* text;
        quint64 hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ULL},            // the offset basis
        {"a", 0xaf63dc4c8601ec8cULL},           // the published test vector
        {"2026-09-15", 0x86cc66d57b50723aULL},
        {"قلم", 0xa2c3c93c242fe1b5ULL},         // Arabic hashed by its UTF-8 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextHash::of(std::string_view(c.text)), c.hash);
        EXPECT_EQ(TextHash::of(QString::fromUtf8(c.text)), c.hash);
    }
    // Two parts hash like their plain concatenation, with no separator, so ("ab", "c") and ("a",
    // "bc") give the same value.
    EXPECT_EQ(TextHash::of("card_1", "2026-09-15bem2"), TextHash::of(std::string_view("card_12026-09-15bem2")));
}

class MissionDayTest : public AppFixture {};

TEST_F(MissionDayTest, DaysAreCountedBetweenLocalNoons) {
    struct Case {
        const char* earlier;
        const char* later;
        // No value means that a day could not be read, which differs from 0, the answer for the
        // same day twice.
        std::optional<qint64> seconds;
    } cases[] = {
        {"2026-09-14", "2026-09-15", 86400},
        {"2026-09-15", "2026-09-15", 0},
        {"2026-09-15", "2026-09-08", -7 * 86400},
        {"2026-02-28", "2026-03-01", 86400},
        {"2025-12-31", "2026-01-01", 86400},
        {"2026-9-15", "2026-09-15", std::nullopt},  // not the day format
        {"2026-02-30", "2026-03-01", std::nullopt},
        {"", "2026-09-15", std::nullopt},
        {"2026-09-15T12:00", "2026-09-15", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " " + c.later);
        EXPECT_EQ(MissionDay::seconds_between(QString::fromLatin1(c.earlier), QString::fromLatin1(c.later)), c.seconds);
    }
}

TEST_F(MissionDayTest, NoonIsTakenInTheClocksZone) {
    EXPECT_EQ(MissionDay::noon(QStringLiteral("2026-09-15")), 1789470000);  // 11:00 UTC in Algiers
    Clock::instance().set_time_zone(QTimeZone::utc());
    // Noon in UTC comes 3600 seconds after noon in Algiers, which is one hour ahead.
    EXPECT_EQ(MissionDay::noon(QStringLiteral("2026-09-15")), 1789473600);
}
