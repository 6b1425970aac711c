/*
 * Drives EscapeRoomView, the drawn room with five pins, through its zooms, door animation and
 * progress display, and checks both its state and the pixels it paints. The fixture sizes the view
 * so that art coordinates and pixels coincide, and helpers render it off screen to sample colours.
 * Timed tests step through animations with the fixture's seconds and frames, while others switch
 * on reduced motion to land on the end state at once. Golden pictures cover the whole look last.
 */
#include "escape/EscapeModel.h"
#include "escape/EscapeRoomView.h"
#include "LearnerFixture.h"
#include "engine/Services.h"
#include "support/GoldenImage.h"

#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Paints the widget and its pins into an image of the same size. With DrawChildren as the sole
// flag the window background is left out, so unpainted areas stay transparent.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Near a colour, allowing for anti-aliasing and image scaling.
bool near(const QColor& a, const QColor& b) {
    // The three channel differences are summed and must stay under 30 together; alpha is ignored.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
}

// Gives each test a fresh view on top of the lifecycle fixture. The view is created after the base
// is set up and destroyed before the base is torn down, so it does not outlive what the base
// provides.
class EscapeRoomViewTest : public LifecycleFixture {
protected:
    void SetUp() override {
        LifecycleFixture::SetUp();
        view = std::make_unique<EscapeRoomView>();
        view->resize(900, 660);  // one pixel per art unit
    }
    void TearDown() override {
        view.reset();
        LifecycleFixture::TearDown();
    }
    // Takes a point in art units, so it works at any view size. Each call renders the whole widget
    // again and thus sees the current state.
    QColor at_art(double x, double y) {
        const QPointF p = view->to_view({x, y});
        return render(*view).pixelColor(int(p.x()), int(p.y()));
    }
    QStringList labels() const {
        QStringList out;
        for (int i = 0; i < 5; ++i) out << view->pin(i)->text();
        return out;
    }
    // isVisible is false for children of a window that has not been shown, so tests must call
    // show() before relying on this.
    bool any_pin_shown() const {
        for (int i = 0; i < 5; ++i)
            if (view->pin(i)->isVisible()) return true;
        return false;
    }
    std::unique_ptr<EscapeRoomView> view;
};

// Covers an immediate zoom with reduced motion, then a timed one on a second view.
TEST_F(EscapeRoomViewTest, ZoomsIntoAPlace) {
    view->reduced_motion = true;
    view->show();
    ASSERT_TRUE(any_pin_shown());
    // An index outside the places is ignored and leaves the whole room in view, focus -1.
    view->inspect(7);  // no such place
    EXPECT_EQ(view->focus(), -1);
    view->inspect(3);
    EXPECT_EQ(view->camera(), EscapeArt::FOCUS[3]);
    EXPECT_EQ(view->reveal(), 1.0);
    EXPECT_FALSE(view->animating());
    EXPECT_FALSE(any_pin_shown());
    EXPECT_TRUE(near(at_art(20, 430), QColor(0x17232b)));  // the cabinet's door panel swung open

    // With motion: the camera gets there in 0.32 s, the reveal in 0.38 s.
    auto moving = std::make_unique<EscapeRoomView>();
    moving->resize(400, 400);
    moving->show();
    moving->inspect(0);
    // Half of the camera's 0.32 s, so its x must lie strictly between the start and the target.
    seconds(0.16);
    EXPECT_TRUE(moving->animating());
    EXPECT_GT(moving->camera().x(), 0.0);
    EXPECT_LT(moving->camera().x(), EscapeArt::FOCUS[0].x());
    // At 0.34 s in total the camera has arrived but the reveal, which needs 0.38 s, has not.
    seconds(0.18);
    EXPECT_EQ(moving->camera(), EscapeArt::FOCUS[0]);
    EXPECT_LT(moving->reveal(), 1.0);
    // At 0.40 s both are over, and one more frame lets the view settle.
    seconds(0.06);
    frames(1);
    EXPECT_EQ(moving->reveal(), 1.0);
    EXPECT_FALSE(moving->animating());
}

// Switching reduced motion on in mid zoom jumps to the end state; switching it off again must
// neither restart the zoom nor change a pixel.
TEST_F(EscapeRoomViewTest, ReducedMotionSettlesAZoomAndNeverStartsOne) {
    view->show();
    view->inspect(2);
    seconds(0.1);
    // Without a zoom under way the checks below would prove nothing, so the test stops here.
    ASSERT_TRUE(view->animating());
    view->set_reduced(true);
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(view->camera(), EscapeArt::FOCUS[2]);
    EXPECT_EQ(view->reveal(), 1.0);
    const QImage settled = render(*view);
    view->set_reduced(false);
    EXPECT_EQ(render(*view), settled);
    EXPECT_FALSE(view->animating());
}

// The door slides from x = 681 to 806 in about 0.55 s, then a flash fades out.
TEST_F(EscapeRoomViewTest, DoorOpensThenFlashes) {
    view->escaped = true;
    view->show();
    view->celebrate();
    // The room is already marked as escaped, yet celebrating starts from the closed door.
    EXPECT_EQ(view->door_x(), 681.0);
    seconds(0.55);
    frames(1);
    EXPECT_NEAR(view->door_x(), 806.0, 0.5);
    EXPECT_GT(view->flash(), 0.9);
    // At 0.72 s the flash is part way down; the next step, to 0.92 s, sees it gone.
    seconds(0.17);
    EXPECT_GT(view->flash(), 0.0);
    EXPECT_LT(view->flash(), 0.6);
    seconds(0.2);
    EXPECT_EQ(view->flash(), 0.0);
    EXPECT_FALSE(view->animating());
    EXPECT_TRUE(near(at_art(700, 200), QColor(0xffe3a1)));  // light through the doorway

    // A pause half way: the door stands open, no rays.
    view->celebrate();
    seconds(0.3);
    // The second celebration has to start over from a closed door, although the first left it
    // open.
    ASSERT_LT(view->opening(), 1.0);
    lifecycle->on_background();
    EXPECT_EQ(view->opening(), 1.0);
    EXPECT_EQ(view->flash(), 0.0);
    EXPECT_FALSE(view->animating());
    lifecycle->on_foreground();
    // Longer than the whole sequence, to show that returning to the foreground does not resume the
    // interrupted flash.
    seconds(1.0);
    EXPECT_EQ(view->flash(), 0.0);
}

TEST_F(EscapeRoomViewTest, PinsFollowProgress) {
    // Three steps make a place complete and give it a tick. Below that the pin shows the place's
    // own number, not the steps done, so one finished step at index 1 still reads 2.
    view->steps = {3, 1, 0, 3};
    view->show();
    EXPECT_EQ(labels(), (QStringList{"✓", "2", "3", "✓", "قفل"}));
    EXPECT_EQ(view->pin(4)->toolTip(), QStringLiteral("باب الخروج"));
    EXPECT_EQ(view->pin(0)->toolTip(), EscapeModel::NAMES[0]);
    EXPECT_EQ(view->pin(4)->size(), QSize(44, 44));
    // Widget geometry is in whole pixels, so the centre may be off by a fraction; 1.5 allows for
    // that rounding in x and y together.
    EXPECT_LE((QRectF(view->pin(4)->geometry()).center() - QPointF(747, 178.2)).manhattanLength(), 1.5);

    // Setting progress shows the door open or shut at once; the slide belongs to celebrate().
    view->set_progress({3, 3, 3, 3}, true);
    EXPECT_EQ(labels(), (QStringList{"✓", "✓", "✓", "✓", "فتح"}));
    EXPECT_EQ(view->opening(), 1.0);
    EXPECT_FALSE(view->animating());
    view->set_progress({3, 3, 3, 3}, false);
    EXPECT_EQ(view->opening(), 0.0);

    // A click reports the pin's index, with 4 for the door.
    QSignalSpy spy(view.get(), &EscapeRoomView::selected);
    view->pin(2)->click();
    view->pin(4)->click();
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 2);
    EXPECT_EQ(spy[1][0].toInt(), 4);

    // Pins keep to their places when the view changes size.
    view->resize(450, 330);
    EXPECT_LE((QRectF(view->pin(1)->geometry()).center() - view->to_view({765, 402.6})).manhattanLength(), 1.5);
}

TEST_F(EscapeRoomViewTest, PowerMeterAndBallBag) {
    view->rescue_power = 6;
    EscapeParameters bag;
    bag.n = 13;
    bag.r = 5;
    view->set_ball_parameters(bag);
    view->show();
    // Six cells, 13 units apart, with the first centred on x = 339.5. At a power of 6 they are all
    // lit.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(at_art(339.5 + 13 * i, 54.5), QColor(0x8ce0bd))) << i;
    view->rescue_power = 2;
    view->update();
    // With a power of 2, cells 0 and 1 are lit and index 2, at x = 365.5, is the first dark one.
    EXPECT_TRUE(near(at_art(339.5 + 13 * 2, 54.5), QColor(0x42616c)));

    for (int i = 0; i < 5; ++i) view->pin(i)->hide();  // the cabinet's pin lies over the bag
    // Fifteen places in rows of five: 5 red, then blue up to 13, and the last two empty. Index 12
    // falls in the third row at x = 56 + 64 = 120, y = 381 + 82 - 6 = 457.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const QColor c = at_art(56 + 32 * (i % 5), 381 + 41 * (i / 5) - 6);
        if (i < 5) EXPECT_TRUE(near(c, QColor(0xef9eae)));
        else if (i < 13) EXPECT_TRUE(near(c, QColor(0x86d9db))) << c.name().toStdString();
        else EXPECT_TRUE(near(c, QColor(0x101820)));  // the bag's dark inside
    }
    view->clear_ball_parameters();
    view->update();
    EXPECT_FALSE(near(at_art(56, 375), QColor(0xef9eae)));

    // Focused, the meter goes.
    view->reduced_motion = true;
    view->resize(400, 400);
    view->inspect(0);
    const QPointF cell = view->to_view({339.5, 54.5});
    // The cell's place must still lie inside the widget, or the colour check below would read
    // outside the image and mean nothing.
    ASSERT_TRUE(view->rect().contains(cell.toPoint()));
    EXPECT_FALSE(near(render(*view).pixelColor(cell.toPoint()), QColor(0x8ce0bd)));
}

// The height is a width times 660/900 and the scale: 328 is 360 less 32, a narrow 100 uses 248,
// and 1080 gives 262.53, which corresponds to 358. The widget takes a whole number of pixels, 263.
TEST_F(EscapeRoomViewTest, MinimumHeightFollowsTheWindow) {
    EXPECT_NEAR(EscapeRoomView::minimum_height(1080, 1.0), 262.53, 0.01);
    EXPECT_NEAR(EscapeRoomView::minimum_height(100, 2.0), 248 * 660.0 / 900 * 2, 1e-9);
    EXPECT_NEAR(EscapeRoomView::minimum_height(360, 1.0), 328 * 660.0 / 900, 1e-9);
    view->resize(1080, 800);
    view->show();
    EXPECT_EQ(view->minimumHeight(), 263);
    // The art keeps its shape, centred.
    view->resize(1080, 1000);
    // At 1080 wide the art is 1080 * 660 / 900 = 792 high, and the 208 left over are split into
    // 104 above and below.
    const QRectF art = view->art_rect();
    EXPECT_NEAR(art.x(), 0, 1e-6);
    EXPECT_NEAR(art.y(), 104, 1e-6);
    EXPECT_NEAR(art.width(), 1080, 1e-6);
    EXPECT_NEAR(art.height(), 792, 1e-6);
}

// Renders the whole room, each of the five places and the open door, and compares them with stored
// pictures.
TEST_F(EscapeRoomViewTest, GoldenPictures) {
    struct Case {
        const char* name;
        int focus;
        bool open;
    } cases[] = {{"room", -1, false}, {"board", 0, false}, {"screen", 1, false}, {"desk", 2, false},
                 {"cabinet", 3, false}, {"door", 4, false}, {"open", -1, true}};
    for (const Case& c : cases) {
        auto v = std::make_unique<EscapeRoomView>();
        v->resize(412, 302);
        // Reduced motion makes inspect land on its final picture, so the render does not depend on
        // timing.
        v->reduced_motion = true;
        v->rescue_power = 3;
        v->steps = {3, 2, 0, c.open ? 3 : 1};
        if (c.open) v->steps = {3, 3, 3, 3};
        v->escaped = c.open;
        // A fixed seed keeps the same balls in the bag from run to run.
        v->set_ball_parameters(EscapeModel::parameters(100));
        v->show();
        v->inspect(c.focus);
        const QString golden = source_path(QStringLiteral("tests/fixtures/escape_room/%1.png").arg(c.name));
        EXPECT_LT(GoldenImage::against(render(*v), golden), 0.002) << golden.toStdString();
    }
}

}  // namespace
