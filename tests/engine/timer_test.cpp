#include "support/AppFixture.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"

#include <QPointer>

namespace {
using TimerTest = AppFixture;

TEST_F(TimerTest, OneShotFiresOnceAfterItsWaitAndFreesItself) {
    QObject owner;
    int fired = 0;
    QPointer<FrameTimer> t = FrameTimer::once(&owner, 0.5, [&] { ++fired; });
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(t.isNull());
}

TEST_F(TimerTest, RepeatingTimerKeepsItsPhase) {
    QObject owner;
    int fired = 0;
    FrameTimer::repeat(&owner, 0.25, [&] { ++fired; });
    frames(60);
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, ASuspendedOwnerStopsItsTimerWhichLaterResumesWhereItStopped) {
    QObject screen;
    int fired = 0;
    FrameTimer::once(&screen, 1.0, [&] { ++fired; });
    frames(30);
    Node::set_process_mode(&screen, Node::ProcessMode::Disabled);
    frames(120);
    EXPECT_EQ(fired, 0);
    Node::set_process_mode(&screen, Node::ProcessMode::Inherit);
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, TimerDiesWithItsOwner) {
    auto* owner = new QObject;
    int fired = 0;
    FrameTimer::once(owner, 0.1, [&] { ++fired; });
    delete owner;
    frames(20);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, PausedTreeStopsPausableTimersButNotAlwaysOnes) {
    QObject pausable, always;
    Node::set_process_mode(&always, Node::ProcessMode::Always);
    int a = 0, b = 0;
    FrameTimer::repeat(&pausable, 0.1, [&] { ++a; });
    FrameTimer::repeat(&always, 0.1, [&] { ++b; });
    Node::set_tree_paused(true);
    frames(30);
    Node::set_tree_paused(false);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
}

TEST_F(TimerTest, StoppedTimerReportsNoTimeLeft) {
    QObject owner;
    FrameTimer t(&owner, 2.0, true);
    t.start();
    frames(60);
    EXPECT_NEAR(t.time_left(), 1.0, 0.02);
    t.stop();
    EXPECT_TRUE(t.is_stopped());
    EXPECT_EQ(t.time_left(), 0.0);
}

}  // namespace
