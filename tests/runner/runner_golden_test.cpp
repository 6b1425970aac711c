/*
 * Renders the runner's world to an image at a fixed stage size and compares it with stored
 * pictures. A Frame supplies a model frozen at a chosen distance and time, update_world() carries
 * it into the scene, and shot() paints the scene for against() to measure. The celebration test
 * then draws the feedback widget on top of such an image. The last test checks scene nodes and
 * faces instead of a picture, with one hero frame that cannot be decoded.
 */
#include "RunnerDecks.h"
#include "engine/Paths.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerWorld.h"
#include "support/AppFixture.h"
#include "support/GoldenImage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {
using namespace runner_test;
using M = MathRunnerModel;
const QSize STAGE(360, 300);

// A run of the hand-made deck held at a distance, its pieces where a case needs them.
struct Frame {
    M model;
    // Nothing steps the model after this, so the picture depends only on the values set here and
    // by the case. Elapsed time picks the hero's animation frame, hence the fixed zero.
    explicit Frame(double distance) {
        start(model, deck(2));
        model.enable_gamefeel();
        model.launch();
        model.distance = model.total_distance = distance;
        model.elapsed = 0.0;
    }
};

QImage shot(MathRunnerWorld& world) {
    QImage image(STAGE, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    world.scene.render(painter, STAGE);
    return image;
}

struct RunnerGoldenTest : AppFixture {
    // The name is the file's base name, so "sunset" is compared with
    // tests/fixtures/runner_world/sunset.png.
    static double against(const QImage& image, const QString& name) {
        return GoldenImage::against(image, source_path(QStringLiteral("tests/fixtures/runner_world/%1.png").arg(name)));
    }
};

TEST_F(RunnerGoldenTest, WorldFramesMatchTheirGoldenImages) {
    const struct {
        const char* name;
        int adventure;
        const char* style;
        std::function<void(M&)> set;  // null: the resting scene without a model
        bool ghost;
    } cases[] = {
        {"islands_1", 1, "islands", nullptr, false},
        {"islands_2", 2, "islands", nullptr, false},
        {"islands_3", 3, "islands", nullptr, false},
        {"sunset", 1, "sunset", nullptr, false},
        {"aurora", 1, "aurora", nullptr, false},
        {"royal", 1, "royal", nullptr, false},
        {"pieces",
         1,
         "islands",
         [](M& m) {
             m.distance = 36.0;  // the gates in sight and the marker shown
             lay(m, 0, 2, 1);
             // Each obstacle shares its position with its skill pickup, here 6 and 10 units ahead
             // of the runner at 36.
             m.obstacles[0].at = m.skill_pickups[0].at = 42.0;
             m.obstacles[1].at = m.skill_pickups[1].at = 46.0;
             // Coins stand 1.2 units apart from 38.0 on, so the fifth is at 42.8.
             for (std::size_t i = 0; i < m.pickups.size(); ++i) m.pickups[i].at = 38.0 + 1.2 * double(i);
         },
         false},
        {"ghost", 3, "islands", [](M&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MathRunnerWorld world;
        world.set_adventure(c.adventure);
        world.set_cosmetic(QString::fromLatin1(c.style));
        Frame frame(10.0);
        if (c.set) {
            c.set(frame.model);
            world.update_world(&frame.model);
        }
        if (c.ghost) {
            MathRunnerChallenge::GhostPose pose;
            pose.visible = true;
            // The centre of the right-hand lane, clear of the hero in the middle one.
            pose.x = 2.0;
            world.update_ghost(pose, true);
        }
        EXPECT_LT(against(shot(world), QString::fromLatin1(c.name)), 0.004);
    }
}

// The display's celebration and burst over a light and a dark stage.
TEST_F(RunnerGoldenTest, CelebrationOverLightAndDarkStages) {
    for (const int adventure : {1, 3}) {
        SCOPED_TRACE(adventure);
        MathRunnerWorld world;
        world.set_adventure(adventure);
        Frame frame(10.0);
        world.update_world(&frame.model);
        QImage image = shot(world);
        MathRunnerFeedback display;
        // The display is painted from the image's top left corner, so it needs the stage's size to
        // line up with the world.
        display.resize(STAGE);
        display.configure(1.0, false);
        display.update_state(frame.model);
        display.celebrate(QStringLiteral("أحسنت! السؤال 2 من 2"));
        display.advance(0.2);  // the dots halfway out
        ASSERT_TRUE(display.burst_drawn());
        // Leaving out DrawWindowBackground keeps the widget from filling its rectangle, so the
        // stage already in the image shows through.
        display.render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_LT(against(image, adventure == 1 ? QStringLiteral("display_light") : QStringLiteral("display_dark")), 0.004);
    }
}

// A hero frame that cannot be read is an empty sprite: the world builds, places and renders.
TEST_F(RunnerGoldenTest, UnreadableFoxFrameIsAnEmptySprite) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("games/math_runner/assets")));
    QFile broken(folder.path() + QStringLiteral("/games/math_runner/assets/fox_3.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The override has to be in place while the world is constructed, because the sprites are read
    // there. It can be dropped straight after, and the broken frame stays empty.
    Paths::set_packaged_override(folder.path());
    MathRunnerWorld world;
    Paths::set_packaged_override(QString());  // the fixture clears it too

    Frame frame(10.0);
    frame.model.elapsed = 1.0 / 3.0;  // the running cycle's fourth frame
    world.update_world(&frame.model);
    // Without this the null check could be looking at a different frame of the cycle.
    ASSERT_EQ(world.frame(), 3);
    EXPECT_TRUE(world.scene.node(world.hero).image.isNull());
    shot(world);
    // An empty sprite must add no face to the scene, so none may point back to the hero's node.
    for (int i = 0; i < world.scene.face_count(); ++i) EXPECT_NE(world.scene.face(i).node, world.hero);

    // Only fox_3.png was put in the temporary folder, so a picture here also shows that the other
    // frames were still found elsewhere.
    frame.model.elapsed = 0.0;  // the next readable frame shows again
    world.update_world(&frame.model);
    EXPECT_FALSE(world.scene.node(world.hero).image.isNull());
}

}  // namespace
