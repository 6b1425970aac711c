/*
 * Paints a scene through a view that keeps its last picture, and compares picture size and render
 * count to tell a fresh drawing from a reused one.
 */
#include "runner/RunnerScene.h"
#include "runner/RunnerView.h"

#include <gtest/gtest.h>

namespace {

struct ViewFixture : ::testing::Test {
    RunnerScene scene;
    RunnerView view{&scene};
    ViewFixture() {
        scene.background = Qt::blue;
        view.resize(360, 300);
    }
    void paint() { view.grab(); }
};

TEST_F(ViewFixture, FullOrHalfResolutionStretchedIntoTheArea) {
    const struct {
        bool half;
        QSize picture;
    } cases[] = {{false, {360, 300}}, {true, {180, 150}}};
    for (const auto& c : cases) {
        view.set_half_resolution(c.half);
        const QImage shot = view.grab().toImage();
        EXPECT_EQ(view.picture().size(), c.picture);
        EXPECT_EQ(shot.size(), QSize(360, 300));
        EXPECT_EQ(shot.pixelColor(359, 299), QColor(Qt::blue));  // stretched to the far corner
    }
    // The last row left half resolution on, so the new area of 500 by 400 must give a picture of
    // 250 by 200.
    view.resize(500, 400);
    paint();
    EXPECT_EQ(view.picture().size(), QSize(250, 200));  // follows its area
}

TEST_F(ViewFixture, RedrawsEveryFrameOrOnlyWhenAsked) {
    paint();
    const int first = view.renders();
    // In this mode a new frame alone must not cost a render; a redraw has to be requested.
    view.frame();
    paint();
    EXPECT_EQ(view.renders(), first);  // the kept picture is shown again
    view.request_redraw();
    paint();
    EXPECT_EQ(view.renders(), first + 1);
    view.set_continuous(true);
    view.frame();
    paint();
    view.frame();
    paint();
    EXPECT_EQ(view.renders(), first + 3);
}

}  // namespace
