/*
 * Drives the runner's MathRunnerFeedback widget without a window or a real clock: time passes only
 * through advance(), and the tests read back text, opacity, burst and progress. celebrate()
 * refills the shared _life countdown, advance() drains it, and both the text's opacity and the
 * dots follow from it. update_state() is the other way in and copies progress and advice from a
 * model, whose fields the tests write directly instead of playing a run.
 */
#include "RunnerDecks.h"
#include "runner/RunnerFeedback.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {
using namespace runner_test;

struct Display : ::testing::Test {
    MathRunnerFeedback feedback;
    Display() {
        feedback.resize(360, 300);
        feedback.configure(1.0, false);
    }
    // Frames of 1/60 s after a celebration, until `until` seconds have passed.
    void run_frames(double until) {
        // Rounded, not truncated, so a product that lands just under a whole number loses no
        // frame: 1.15 s is 69 frames.
        const int frames = int(std::lround(until * 60.0));
        for (int i = 0; i < frames; ++i) feedback.advance(1.0 / 60.0);
    }
};

TEST_F(Display, CelebrationFadesAndBurstEnds) {
    // Each row is an age of a celebration that lives 1.3 s. At 1.0 s there is 0.3 s left and the
    // text is still full; at 1.15 s half of that is left and opacity is 0.5. The dots end earlier,
    // between 0.55 and 0.6 s.
    const struct {
        double at;
        double opacity;
        bool shown;
        bool dots;
    } cases[] = {
        {0.5, 1.0, true, true},     {0.55, 1.0, true, true},  {0.6, 1.0, true, false},
        {1.0, 1.0, true, false},    {1.15, 0.5, true, false}, {1.3, 0.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The widget is shared by the rows, so this must restart the countdown; otherwise the ages
        // would add up from row to row.
        feedback.celebrate(QStringLiteral("إجابة صحيحة!"));
        run_frames(c.at);
        EXPECT_NEAR(feedback.event_opacity(), c.opacity, 1e-6);
        EXPECT_EQ(feedback.event_shown(), c.shown);
        EXPECT_EQ(feedback.burst_drawn(), c.dots);
    }
}

TEST_F(Display, LongFrameAgesOnlyATenthAndNewCelebrationRestarts) {
    feedback.celebrate(QStringLiteral("أول"));
    feedback.advance(0.5);
    // The life starts at 1.3 and the half-second frame takes only 0.1 of it.
    EXPECT_NEAR(feedback._life, 1.2, 1e-9);
    feedback.advance(-1.0);  // a clock going back ages nothing
    EXPECT_NEAR(feedback._life, 1.2, 1e-9);

    // The age is now about 0.9 s: past the dots but with the text still up, so the return of the
    // burst below can only come from the new celebration.
    run_frames(0.8);
    EXPECT_FALSE(feedback.burst_drawn());
    feedback.celebrate(QStringLiteral("ثان"));
    EXPECT_EQ(feedback.event_text(), QStringLiteral("ثان"));
    EXPECT_DOUBLE_EQ(feedback._life, 1.3);
    EXPECT_DOUBLE_EQ(feedback.event_opacity(), 1.0);
    EXPECT_TRUE(feedback.burst_drawn());

    feedback.clear_event();
    EXPECT_FALSE(feedback.event_shown());
    EXPECT_FALSE(feedback.burst_drawn());
    // With nothing to show, the countdown stays at exactly zero and does not go negative.
    feedback.advance(0.1);
    EXPECT_EQ(feedback._life, 0.0);
}

TEST_F(Display, CalmModeShowsTextWithoutDots) {
    feedback.configure(1.0, true);
    feedback.celebrate(QStringLiteral("رائع"), true);
    EXPECT_TRUE(feedback.event_shown());
    EXPECT_FALSE(feedback.burst_drawn());
    run_frames(1.15);
    EXPECT_NEAR(feedback.event_opacity(), 0.5, 1e-6);  // the text still fades
}

TEST_F(Display, ProgressFollowsDistance) {
    MathRunnerModel model;
    start(model, deck(2));
    // 12.4 of 50 is 24.8 %, which rounds to 25. Distances beyond the gate or behind the start are
    // held to 100 and 0.
    const struct {
        double distance;
        int percent;
    } cases[] = {{0.0, 0}, {12.4, 25}, {50.0, 100}, {80.0, 100}, {-3.0, 0}};
    for (const auto& c : cases) {
        model.distance = c.distance;
        feedback.update_state(model);
        EXPECT_EQ(feedback.progress->value(), c.percent) << c.distance;
        EXPECT_EQ(feedback._progress_percent, c.percent);
    }
}

TEST_F(Display, AdviceLinesAndRebuilds) {
    const struct {
        const char* name;
        int companion;
        int lines;
    } cases[] = {{"no companion", -1, 1}, {"shield", 0, 2}, {"magnet", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathRunnerFeedback display;
        display.resize(360, 300);
        MathRunnerModel model;
        start(model, deck(2));
        model.enable_gamefeel();
        // Splitting an empty string still gives one item, so without this check the one-line case
        // would pass with no advice at all.
        ASSERT_FALSE(model.coach_text().isEmpty());
        if (c.companion >= 0) model.equip_companion(c.companion);
        display.update_state(model);
        const QString first = display.goal->text();
        EXPECT_EQ(first.split(QLatin1Char('\n')).size(), c.lines);
        EXPECT_EQ(first.split(QLatin1Char('\n'))[0], model.coach_text());

        // Called every frame, the text is built again only when an input changes.
        const int builds = display.goal_builds();
        // Distance moves the bar but is no input of the advice text, so the build counter must
        // stand still.
        model.distance = 10.0;
        display.update_state(model);
        display.update_state(model);
        EXPECT_EQ(display.goal_builds(), builds);

        if (c.companion == 0) {
            model.shield_ready = false;  // the shield took a hit
            display.update_state(model);
            EXPECT_EQ(display.goal_builds(), builds + 1);
            const QStringList lines = display.goal->text().split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 2);
            // The companion's line has to differ from the one shown before the hit, which proves
            // the rebuild used the new shield state.
            EXPECT_NE(lines[1], first.split(QLatin1Char('\n'))[1]);
            EXPECT_EQ(lines[1], model.companion_status());
        }
    }
}

TEST_F(Display, TakesNoPointerInput) {
    EXPECT_TRUE(feedback.testAttribute(Qt::WA_TransparentForMouseEvents));
    // findChildren() searches the whole subtree, so a widget added later at any depth is covered
    // too.
    for (QWidget* child : feedback.findChildren<QWidget*>())
        EXPECT_TRUE(child->testAttribute(Qt::WA_TransparentForMouseEvents)) << child->metaObject()->className();
}

}  // namespace
