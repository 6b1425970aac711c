#include "support/AppFixture.h"

#include "engine/Clock.h"

namespace {
using ClockTest = AppFixture;

TEST_F(ClockTest, LocalDayFollowsTheTimeZone) {
    auto& clock = Clock::instance();
    // 23:30 UTC on 14 Sept is already 15 Sept in Algiers (UTC+1).
    const qint64 t = QDateTime(QDate(2026, 9, 14), QTime(23, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    clock.set_manual(t, QTimeZone("Africa/Algiers"));
    EXPECT_EQ(clock.today(), "2026-09-15");
    clock.set_time_zone(QTimeZone::utc());
    EXPECT_EQ(clock.today(), "2026-09-14");
    EXPECT_EQ(clock.unix_seconds(), t / 1000);
}

TEST_F(ClockTest, AdvanceMovesBothClocksAndMonotonicNeverGoesBack) {
    auto& clock = Clock::instance();
    const qint64 mono = clock.monotonic_ms();
    const qint64 wall = clock.unix_ms();
    clock.advance_ms(1500);
    EXPECT_EQ(clock.monotonic_ms() - mono, 1500);
    EXPECT_EQ(clock.unix_ms() - wall, 1500);
    clock.set_unix_ms(wall - 86'400'000);  // the learner sets the phone's date back
    EXPECT_GE(clock.monotonic_ms(), mono + 1500);
    EXPECT_EQ(clock.monotonic_us(), clock.monotonic_ms() * 1000);
}

// The microsecond reading is the same clock as the millisecond one, only finer.
TEST_F(ClockTest, MicrosecondsFollowTheSystemsMonotonicClock) {
    auto& clock = Clock::instance();
    clock.set_system();
    const qint64 before = clock.monotonic_ms();
    const qint64 us = clock.monotonic_us();
    const qint64 after = clock.monotonic_ms();
    EXPECT_GE(us, before * 1000);
    EXPECT_LT(us, (after + 1) * 1000);
}

TEST_F(ClockTest, DayKeyIsZeroPadded) { EXPECT_EQ(Clock::day_key(QDate(2027, 1, 5)), "2027-01-05"); }

}  // namespace
