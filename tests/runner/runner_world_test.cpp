/*
 * Drives the run's 3D world from a model whose fields are set by hand, then reads positions, tints
 * and texts back from the scene's nodes. The nodes follow the model when update_world is called,
 * so each change needs another call before it can be checked. Colours take a separate path through
 * the adventure and the style, and the ghost has a call of its own that needs no model.
 */
#include "RunnerDecks.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
using namespace runner_test;
using M = MathRunnerModel;

// Colours are turned into their #rrggbb names so that a whole world can be compared with a palette
// in one step.
std::array<QString, MathRunnerWorld::SLOTS> shown(const MathRunnerWorld& world) {
    std::array<QString, MathRunnerWorld::SLOTS> colours;
    for (int i = 0; i < MathRunnerWorld::SLOTS; ++i) colours[std::size_t(i)] = world.slot_colour(i).name();
    return colours;
}

TEST(RunnerWorldTest, AdventuresAndStylesRecolourTheSlots) {
    for (int adventure : {1, 2, 3}) {
        MathRunnerWorld world;
        world.set_adventure(adventure);
        world.set_cosmetic(QStringLiteral("sunset"));
        // Sunset replaces the adventure's colours, so all three adventures must match the palette
        // asked for with adventure 1.
        EXPECT_EQ(shown(world), MathRunnerWorld::palette(1, QStringLiteral("sunset"))) << adventure;
        EXPECT_EQ(world.slot_colour(0), QColor(0xf2, 0xc0, 0x9e));
        // An unknown style falls back to islands, and the colours of the current adventure return.
        // The world must therefore remember its adventure while another style covers it.
        world.set_cosmetic(QStringLiteral("no-such-style"));
        EXPECT_EQ(world.cosmetic, QStringLiteral("islands"));
        EXPECT_EQ(shown(world), MathRunnerWorld::palette(adventure, QStringLiteral("islands")));
    }
    // Numbers outside 1-3 are held to the nearest end: 0 shows adventure 1 and 7 shows adventure
    // 3.
    const struct {
        int asked;
        int shown;
        const char* sky;
    } cases[] = {{0, 1, "#a4dfe8"}, {2, 2, "#edbba9"}, {7, 3, "#223759"}};
    for (const auto& c : cases) {
        MathRunnerWorld world;
        world.set_adventure(c.asked);
        EXPECT_EQ(world.adventure(), c.shown);
        EXPECT_EQ(world.slot_colour(0).name(), QLatin1String(c.sky));
        // Choosing the same adventure again must not touch a material; the counter would reveal a
        // needless repaint that the colours cannot show.
        const int changes = world.scene.material_changes();
        world.set_adventure(c.asked);
        EXPECT_EQ(world.scene.material_changes(), changes);
    }
}

TEST(RunnerWorldTest, PlacesThePiecesOfTheRun) {
    MathRunnerWorld world;
    RunnerScene& s = world.scene;
    M model;
    start(model, deck(2));
    model.enable_gamefeel();
    model.launch();
    ASSERT_EQ(model.phase, M::RUN);

    model.total_distance = 80.0;
    world.update_world(&model);
    EXPECT_FLOAT_EQ(s.node(world.road[0]).translation.z(), -56.0f);

    // Signs: urgent within 0.6 s of running, pale further away.
    model.speed = 5.0;
    // At speed 5 the limit of 0.6 s is 3 units of track. The first sign is 0.5 / 5 = 0.1 s away
    // and turns gold, the second 4 / 5 = 0.8 s away and stays pale.
    model.obstacles[0].at = model.distance + 0.5;
    model.obstacles[1].at = model.distance + 4.0;
    world.update_world(&model);
    const QColor gold(MathRunnerFeedback::GOLD);
    EXPECT_EQ(s.node(world.signs[0]).tint, gold);
    EXPECT_NE(s.node(world.signs[1]).tint, gold);
    // An invalid colour would also differ from gold, so the pale tint has to be checked for being
    // a real colour.
    EXPECT_TRUE(s.node(world.signs[1]).tint.isValid());

    // The marker from the decision point on, under the lane the hero heads for.
    model.distance = 29.9;
    world.update_world(&model);
    EXPECT_FALSE(s.node(world.marker).visible);
    // The decision point itself counts: 29.9 hides the marker and 30.0 shows it.
    model.distance = 30.0;
    for (int lane : {1, 2, 0}) {
        // The marker follows the target lane and not the hero's present x. Lanes 0, 1 and 2 stand
        // at −2, 0 and 2.
        model.motor.lane = lane;
        world.update_world(&model);
        EXPECT_TRUE(s.node(world.marker).visible);
        EXPECT_FLOAT_EQ(s.node(world.marker).translation.x(), float((lane - 1) * 2));
    }

    // Gate labels carry the answer unit, left to right.
    model.questions[std::size_t(model.index)].options = {9, 12, 3};
    model.questions[std::size_t(model.index)].answer_unit = QStringLiteral("π");
    world.update_world(&model);
    const QString labels[] = {QStringLiteral("9π"), QStringLiteral("12π"), QStringLiteral("3π")};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.node(world.gate_labels[std::size_t(k)]).text, labels[k]);
        // Each gate must lie left of the next. The last one has no neighbour and is compared with
        // 99, a bound far to the right.
        EXPECT_LT(s.world_position(world.gates[std::size_t(k)]).x(), k < 2 ? s.world_position(world.gates[std::size_t(k + 1)]).x() : 99.0f);
    }
    const int builds = s.text_builds();
    world.update_world(&model);
    EXPECT_EQ(s.text_builds(), builds);  // unchanged labels are not drawn again

    // Without a model: the resting scene.
    world.update_world(nullptr);
    EXPECT_FALSE(s.node(world.gates[0]).visible);
    EXPECT_FALSE(s.node(world.coins[0]).visible);
    EXPECT_EQ(world.frame(), 6);
    EXPECT_EQ(s.node(world.hero).translation, QVector3D(0, 1.5f, 0));
}

TEST(RunnerWorldTest, HeroFramesAndReducedMotion) {
    const struct {
        const char* name;
        std::function<void(M&)> set;
        int frame;
    } cases[] = {
        {"running, a ninth of a second in", [](M& m) { m.elapsed = 0.25; }, 2},
        {"in the air", [](M& m) { m.motor.y = 1.0; }, 4},
        {"sliding", [](M& m) { m.motor.slide_left = 0.3; }, 5},
        {"after a right answer", [](M& m) { m.phase = M::FEEDBACK; m.feedback_ok = true; }, 7},
        {"after a wrong answer", [](M& m) { m.phase = M::FEEDBACK; m.feedback_ok = false; }, 6},
        {"paused", [](M& m) { m.phase = M::PAUSED; }, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathRunnerWorld world;
        M model;
        start(model, deck(2));
        model.launch();
        // The row's change comes after launch, so it is the state that update_world sees.
        c.set(model);
        world.update_world(&model);
        EXPECT_EQ(world.frame(), c.frame);
    }

    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        MathRunnerWorld world;
        world.reduced = reduced;
        M model;
        start(model, deck(2));
        model.launch();
        // Time, distance and sideways position are all set away from zero, so with full motion
        // each effect below has something to show.
        model.elapsed = 0.3;
        model.total_distance = 10.0;
        model.motor.x = 1.0;
        model.motor.lane = 2;
        world.update_world(&model);
        const RunnerScene& s = world.scene;
        // Comparing the equality with the flag tests both directions at once: the value must rest
        // when motion is reduced and must differ from rest when it is not.
        EXPECT_EQ(s.camera.position.x() == 0.0f, reduced);
        EXPECT_EQ(s.node(world.hero).roll == 0.0, reduced);
        EXPECT_EQ(s.node(world.coins[0]).yaw == 0.0, reduced);
        EXPECT_EQ(s.node(world.hero).translation.y() == 1.5f, reduced);  // no bob
        EXPECT_EQ(world.frame() == 0, reduced);
    }
}

TEST(RunnerWorldTest, GhostShownOnlyWhileRunningAtAVisiblePose) {
    MathRunnerWorld world;
    MathRunnerChallenge::GhostPose pose;
    pose.visible = true;
    pose.x = 2.0;
    // The ghost needs both a visible pose and the running flag; the two later calls take away one
    // of them at a time.
    world.update_ghost(pose, true);
    EXPECT_TRUE(world.scene.node(world.ghost).visible);
    EXPECT_EQ(world.scene.node(world.ghost).translation, QVector3D(2, 0.95f, -1.5f));
    world.update_ghost(pose, false);
    EXPECT_FALSE(world.scene.node(world.ghost).visible);
    world.update_ghost(MathRunnerChallenge::GhostPose{}, true);
    EXPECT_FALSE(world.scene.node(world.ghost).visible);
}
}  // namespace
