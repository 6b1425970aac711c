#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"

#include <QCoreApplication>
#include <QObject>

namespace {
using FrameClockTest = AppFixture;

TEST_F(FrameClockTest, OneFrameRunsItsPhasesInOrder) {
    auto& clock = FrameClock::instance();
    QObject owner;
    QStringList log;
    clock.call_deferred(&owner, [&] { log << "deferred-before"; });
    frames(1);  // the deferred call of "between frames" runs at the end of the next frame
    ASSERT_EQ(log, QStringList{"deferred-before"});
    log.clear();

    clock.on_frame(&owner, [&](double) { log << "frame"; });
    clock.next_frame(&owner, [&] { log << "next"; });
    FrameTimer::once(&owner, 1.0 / 120.0, [&] { log << "timer"; });
    clock.on_frame(&owner, [&](double) {
        if (!log.contains("deferred")) clock.call_deferred(&owner, [&] { log << "deferred"; });
    });
    frames(1);
    EXPECT_EQ(log, (QStringList{"next", "frame", "timer", "deferred"}));
}

TEST_F(FrameClockTest, DeferredCallsRunFirstInFirstOutAndNestedOnesInTheSameDrain) {
    auto& clock = FrameClock::instance();
    QStringList log;
    clock.on_frame(nullptr, [&](double) {
        if (clock.frame_count() != 1) return;
        clock.call_deferred(nullptr, [&] {
            log << "a";
            clock.call_deferred(nullptr, [&] { log << "c"; });
        });
        clock.call_deferred(nullptr, [&] { log << "b"; });
    });
    frames(1);
    EXPECT_EQ(log, (QStringList{"a", "b", "c"}));
}

TEST_F(FrameClockTest, CallsOfADeadOwnerAreDropped) {
    auto& clock = FrameClock::instance();
    int ran = 0;
    auto* owner = new QObject;
    clock.call_deferred(owner, [&] { ++ran; });
    clock.next_frame(owner, [&] { ++ran; });
    clock.on_frame(owner, [&](double) { ++ran; });
    delete owner;
    frames(2);
    EXPECT_EQ(ran, 0);
}

TEST_F(FrameClockTest, SteppingAdvancesTheManualClock) {
    const qint64 before = Clock::instance().monotonic_ms();
    const qint64 wall = Clock::instance().unix_ms();
    frames(60);
    EXPECT_NEAR(Clock::instance().monotonic_ms() - before, 1000, 20);
    EXPECT_NEAR(Clock::instance().unix_ms() - wall, 1000, 20);
}

TEST_F(FrameClockTest, PerFrameWorkStopsWhileItsOwnerIsSuspendedAndResumes) {
    QObject root;
    QObject child(&root);
    int ticks = 0;
    FrameClock::instance().on_frame(&child, [&](double) { ++ticks; });
    frames(3);
    Node::set_process_mode(&root, Node::ProcessMode::Disabled);
    frames(3);
    Node::set_process_mode(&root, Node::ProcessMode::Inherit);
    frames(2);
    EXPECT_EQ(ticks, 5);
}

TEST_F(FrameClockTest, ACallbackMayRemoveItself) {
    auto& clock = FrameClock::instance();
    int ticks = 0;
    int id = 0;
    id = clock.on_frame(nullptr, [&](double) {
        if (++ticks == 2) clock.remove(id);
    });
    frames(5);
    EXPECT_EQ(ticks, 2);
}

}  // namespace

// Start-up builds the first screen in the first frame: the real clock runs it as soon as the
// event loop does, not one interval (16 ms) after it was started, and only once.
TEST_F(FrameClockTest, TheRealClockRunsItsFirstFrameAtOnce) {
    auto& clock = FrameClock::instance();
    const qint64 before = clock.frame_count();
    clock.start(1);  // an interval of a second: only the first frame can come in this test
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const qint64 after = clock.frame_count();
    clock.stop();
    EXPECT_EQ(after, before + 1);
}
