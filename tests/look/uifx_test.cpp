/*
 * Tests the interface effects: the fade between screens, entrances, pop-ins, press and hover
 * scaling, loading texts and skeleton rows, and the keyboard chosen for a field. The fixture opens
 * a first screen on a visible stage and reaches the effects and the navigation as services.
 * Effects advance with the frame clock, so a test starts one, steps frames or seconds and reads
 * scale, opacity and snapshot state from Transform. Several tests grab the stage or a widget and
 * compare pixels, since correct numbers alone do not prove what is painted.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "support/TestScreens.h"
#include "engine/Dialogs.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Transform.h"
#include "shell/BackButtonManager.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QComboBox>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <set>

namespace {

const QString A = "ui/A", B = "ui/B";

class UIFXTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({A, B, UIFX::HOME_SCENE});
        // The hook is static and shared by all test screens, so it is cleared before the first
        // screen is made and again after the test, when its captures are no longer valid.
        TestScreen::on_ready = nullptr;
        stage->show();
        // Goes through the navigation service directly and not through the effects, so the first
        // screen is in place after a few frames.
        nav()->change_scene(A);
        frames(3);
    }
    void TearDown() override {
        TestScreen::on_ready = nullptr;
        // The fake profile is a member of the fixture, so its registration has to end before the
        // fixture is destroyed.
        Services::remove("Profile");
        StageFixture::TearDown();
    }
    UIFX* fx() const { return Services::get<UIFX>("UIFX"); }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    QWidget* screen() const { return stage->current_screen(); }
    QString path() const { return ScreenRegistry::path_of(screen()); }
    // Battery saver is the setting that stands for reduced motion. A test calls this before it
    // starts the effects it looks at.
    void reduce_motion() {
        profile.battery_saver = true;
        Services::add("Profile", &profile);
    }
    // Gives a primary button of 200 x 60 at (100, 300), so its centre is (100, 30) in its own
    // coordinates.
    KitButton* kit_button_on_screen() {
        auto* b = new KitButton("ابدأ", screen());
        PremiumUI::button(b, 1.0, true);
        b->setGeometry(100, 300, 200, 60);
        b->show();
        frames(2);  // enters the tree at the end of the frame
        return b;
    }
    // Frames until the navigation service is free again.
    int frames_until_finished() {
        int n = 0;
        // The limit of 200 frames, a little over three seconds, ends the loop when a navigation
        // never finishes, and the timing or state checks that follow then fail.
        while (nav()->is_navigating() && n < 200) {
            frames(1);
            ++n;
        }
        return n;
    }
    FakeProfile profile;
};

TEST_F(UIFXTest, AnAnimatedChangeFadesTwiceOnLayer128AndBlocksInput) {
    Layer* layer = fx()->fade_layer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->number(), 128);
    EXPECT_EQ(layer->parentWidget(), stage);
    EXPECT_FALSE(fx()->blocking_input());

    QSignalSpy finished(nav(), &BackButtonManager::navigation_finished);
    fx()->change_scene(B);
    frames(1);
    EXPECT_TRUE(fx()->blocking_input());
    // The frame already stepped counts towards the duration.
    int n = 1;
    while (path() != B && n < 100) {
        frames(1);
        ++n;
    }
    // The screen is swapped at the end of the first fade, so the path changes after about
    // FADE_TIME. The slack of 2.5 frames covers starting and rounding, and the whole change gets
    // 4.5.
    EXPECT_NEAR(n / 60.0, UIFX::FADE_TIME, 2.5 / 60.0);  // the swap comes when the screen is covered
    EXPECT_TRUE(fx()->blocking_input());
    n += frames_until_finished();
    EXPECT_NEAR(n / 60.0, 2 * UIFX::FADE_TIME, 4.5 / 60.0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(fx()->blocking_input());
}

TEST_F(UIFXTest, NothingBelowTheFadeCanBeTouchedNotEvenOverlays) {
    auto* plain = new KitButton("زر", screen());
    plain->setGeometry(20, 100, 150, 60);
    plain->show();
    auto* overlay = new Layer(150, screen());  // an overlay above the fade's number
    auto* on_overlay = new KitButton("نافذة", overlay);
    on_overlay->setGeometry(20, 400, 150, 60);
    on_overlay->show();
    frames(2);
    QSignalSpy plain_clicks(plain, &QAbstractButton::clicked);
    QSignalSpy overlay_clicks(on_overlay, &QAbstractButton::clicked);
    // The click goes to the window and not to the button, so Qt finds the receiver by position as
    // it does for a touch. A click sent straight to the button would go past whatever lies on top.
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(90, 130));
    EXPECT_EQ(plain_clicks.count(), 1);  // reachable at rest

    fx()->change_scene(B);
    frames(4);
    ASSERT_TRUE(fx()->blocking_input());
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(90, 130));
    // This point lies in the button on layer 150. Its number is above the fade's 128, so stacking
    // by number alone would let the click through.
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, QPoint(90, 430));
    EXPECT_EQ(plain_clicks.count(), 1);
    EXPECT_EQ(overlay_clicks.count(), 0);
    // Lets the change end, so that no navigation is still running at tear-down.
    frames_until_finished();
}

TEST_F(UIFXTest, ANewScreenEntersAndAReturnDoesNot) {
    fx()->change_scene(B);
    while (path() != B) frames(1);
    frames(1);
    QWidget* b = screen();
    EXPECT_NEAR(Transform::scale(b), 0.985, 0.01);
    EXPECT_LT(Transform::opacity(b), 1.0);
    // During the entrance the screen is drawn as a picture, which is scaled and faded in place of
    // its live widgets.
    EXPECT_TRUE(Transform::shows_snapshot(b));
    frames_until_finished();
    seconds(0.2);
    EXPECT_DOUBLE_EQ(Transform::scale(b), 1.0);
    EXPECT_DOUBLE_EQ(Transform::opacity(b), 1.0);
    EXPECT_FALSE(Transform::shows_snapshot(b));  // the live screen took over
    EXPECT_FALSE(b->graphicsEffect());

    seconds(0.2);
    nav()->go_back();
    // Keeps the smallest scale seen over a second in which the first screen is back. Any entrance
    // would take it below 1 for at least a frame, which a check at the end would miss.
    double lowest = 1.0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (path() == A) lowest = std::min(lowest, Transform::scale(screen()));
    }
    EXPECT_EQ(path(), A);
    EXPECT_DOUBLE_EQ(lowest, 1.0);
}

// A card that the new screen pops in from its start-up plays while the screen enters: the frames
// of the entrance show it coming in, not the empty place it had when the entrance began.
TEST_F(UIFXTest, PopInsStartedInAStartUpPlayDuringTheEntrance) {
    // Runs while the new screen starts up, so the pop-in begins before the entrance does.
    TestScreen::on_ready = [this](TestScreen* s) {
        auto* card = new QWidget(s);
        card->setAutoFillBackground(true);
        QPalette colours = card->palette();
        colours.setColor(QPalette::Window, Qt::red);
        card->setPalette(colours);
        card->setGeometry(60, 300, 240, 160);
        card->show();
        fx()->pop_in(card);
    };
    fx()->change_scene(B);
    while (path() != B) frames(1);
    frames(1);  // the entrance starts the frame after the swap
    QWidget* entering = screen();
    // Guards the loop below: if the entrance were already over, no samples would be taken.
    ASSERT_FALSE(Transform::at_rest(entering));
    // The card's centre, while the screen is still entering: red shows as green going.
    std::vector<int> green;
    for (int i = 0; i < 60 && !Transform::at_rest(entering); ++i) {
        frames(1);
        // Asked again after the frame, because that frame may have ended the entrance, and its
        // picture must not count. The sampled point is the card's centre: 60 + 240 / 2 = 180 and
        // 300 + 160 / 2 = 380.
        if (!Transform::at_rest(entering)) green.push_back(stage->grab().toImage().pixelColor(180, 380).green());
    }
    ASSERT_GE(green.size(), 10u);
    // Pure red has no green, so the value falls as the card covers the lighter screen. One sample
    // under 160 means that the card was clearly there before the entrance ended.
    EXPECT_LT(*std::min_element(green.begin(), green.end()), 160) << "the card shows before the entrance ends";
    const std::set<int> distinct(green.begin(), green.end());
    EXPECT_GE(distinct.size(), 5u) << "and its pixels change as it comes in";
    frames_until_finished();
    seconds(0.3);
    EXPECT_EQ(stage->grab().toImage().pixelColor(180, 380), QColor(Qt::red));
}

// The entering screen's picture is painted over memory handed on from the fade (a picture of
// the screen left, opaque): none of what the memory held may show, and a canvas someone else
// still holds is left as it is.
TEST_F(UIFXTest, APictureTakenAheadOverAnOldCanvasIsTheFullPicture) {
    auto* card = new QWidget(screen());
    QPalette clear = card->palette();
    clear.setColor(QPalette::Window, Qt::transparent);  // between its texts the screen shows
    card->setPalette(clear);
    auto* box = new QVBoxLayout(card);
    box->addWidget(new QLabel("عنوان البطاقة", card));
    box->addWidget(new KitButton("ابدأ", card));
    card->setGeometry(20, 200, 300, 160);
    card->show();
    frames(2);
    // Grabs the stage and then puts the card back to full scale for a frame, so the next round
    // starts from rest and has to use the picture taken ahead for it.
    const auto scaled_shot = [&] {
        const QImage shot = stage->grab().toImage();
        Transform::set_scale(card, 1.0);
        frames(1);
        return shot;
    };
    Transform::set_scale(card, 0.9);
    // The reference is made the ordinary way, with no canvas handed over, at the same scale as the
    // rounds below.
    const QImage expected = scaled_shot();

    // The canvas is sized in device pixels, like a picture of the card. Any red left in the result
    // would be old content showing through the card's transparent parts.
    QPixmap red(card->size() * card->devicePixelRatio());
    red.fill(Qt::red);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "a canvas held elsewhere" : "a canvas handed over");
        // copy() makes separate pixel data, so the canvas has no other holder unless the next line
        // adds one.
        QPixmap canvas = red.copy();
        // Assigning a QPixmap shares its data. This second reference is what makes the canvas one
        // that is held elsewhere.
        const QPixmap kept = held ? canvas : QPixmap();
        // The move matters: a canvas still referenced from here would count as held in both
        // rounds, and reuse would never be tested.
        Transform::take_picture_ahead(card, 0.5, std::move(canvas));
        FrameClock::instance().next_frame(card, [card] { Transform::set_scale(card, 0.9); });
        frames(1);
        EXPECT_EQ(scaled_shot(), expected);
        // Painting into shared data would turn this pixel into part of the card's picture.
        if (held) EXPECT_EQ(kept.toImage().pixelColor(5, 5), QColor(Qt::red));
    }
}

// The fade covers the old screen with the stage's picture, copied from the window rather than
// painted again: it must be what a grab paints, a change not yet painted included.
TEST_F(UIFXTest, TheStagesPictureIsWhatAGrabPaints) {
    auto* label = new QLabel("الدرس الأول", screen());
    label->setGeometry(40, 120, 260, 60);
    label->show();
    frames(2);
    const auto same = [&] {
        const QImage grabbed = stage->grab().toImage();
        // QImage compares images of different formats as unequal even when they look the same, so
        // the picture is converted first.
        return stage->picture().toImage().convertToFormat(grabbed.format()) == grabbed;
    };
    EXPECT_TRUE(same());
    label->setText("الدرس الثاني: المعادلات");
    label->move(60, 400);
    // No frame is stepped after the change, so the window still shows the old text. The picture
    // has to bring the window up to date before copying it.
    EXPECT_TRUE(same()) << "a change made since the last frame";
    frames(1);
    EXPECT_TRUE(same());
}

TEST_F(UIFXTest, GoHomeKeepsTheGameBelowAFreshHome) {
    fx()->go_home();
    frames(1);
    frames_until_finished();
    EXPECT_EQ(path(), UIFX::HOME_SCENE);
    // The screen left behind stays in the history, but going back from home does not return to it
    // and opens the exit dialog instead.
    EXPECT_EQ(nav()->history_size(), 1);
    seconds(0.2);
    nav()->go_back();
    frames(2);
    ASSERT_TRUE(nav()->exit_dialog());
    EXPECT_FALSE(nav()->exit_dialog()->isHidden());
}

TEST_F(UIFXTest, PressAndHoverScaleAKitButtonAboutItsCentre) {
    KitButton* b = kit_button_on_screen();
    EXPECT_TRUE(Node::has_meta(b, "_uifx"));
    // The picture at rest is the reference for the shift of the edges measured further down.
    const QImage rest = b->grab().toImage();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(100, 30));
    // The extra 0.02 s, just over one frame, makes sure that the effect has reached its end value.
    seconds(UIFX::PRESS_TIME + 0.02);
    EXPECT_NEAR(Transform::scale(b), UIFX::PRESS_SCALE, 1e-6);
    EXPECT_EQ(Transform::pivot(b), QPointF(100, 30));
    EXPECT_FALSE(Transform::shows_snapshot(b));  // the kit button paints its own scale
    // Both side edges moved in by the same amount: the box shrank about its centre.
    const QImage pressed = b->grab().toImage();
    // Walks along the middle row from one side and returns how many pixels lie before the first
    // dark one. The box colour #3948B5 has a red of 57, well under 120. If nothing dark is found
    // the result is -1 for both pictures at worst, and the difference then fails the check for at
    // least 4.
    auto edge = [](const QImage& img, bool from_left) {
        for (int i = 0; i < img.width(); ++i) {
            const int x = from_left ? i : img.width() - 1 - i;
            if (img.pixelColor(x, img.height() / 2).red() < 120) return i;  // the primary blue
        }
        return -1;
    };
    const int grown_left = edge(pressed, true) - edge(rest, true);
    const int grown_right = edge(pressed, false) - edge(rest, false);
    EXPECT_GE(grown_left, 4);
    // A scale about a corner would move one edge much more than the other. One pixel of difference
    // is allowed for rounding.
    EXPECT_NEAR(grown_left, grown_right, 1);

    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(100, 30));
    seconds(UIFX::RELEASE_TIME + 0.02);
    EXPECT_NEAR(Transform::scale(b), 1.0, 1e-6);

    QEvent enter(QEvent::Enter);
    // Enter and leave are sent by hand because no real pointer moves over the button in a test.
    QCoreApplication::sendEvent(b, &enter);
    seconds(0.15);
    EXPECT_NEAR(Transform::scale(b), UIFX::HOVER_SCALE, 1e-6);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    seconds(0.15);
    EXPECT_NEAR(Transform::scale(b), 1.0, 1e-6);
}

TEST_F(UIFXTest, ReducedMotionEndsEffectsAtOnce) {
    reduce_motion();
    KitButton* b = kit_button_on_screen();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    frames(1);
    // Read while the button is still held: the press changes nothing at all, rather than jumping
    // to the pressed scale.
    EXPECT_DOUBLE_EQ(Transform::scale(b), 1.0);
    auto* card = new QLabel("بطاقة", screen());
    card->show();
    // The delay is dropped along with the motion, since the checks follow without a frame in
    // between.
    fx()->pop_in(card, 0.1);
    EXPECT_DOUBLE_EQ(Transform::opacity(card), 1.0);
    EXPECT_DOUBLE_EQ(Transform::scale(card), 1.0);
    EXPECT_FALSE(Transform::shows_snapshot(card));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(UIFXTest, PopInShowsAScaledFadedSnapshotThenTheLiveWidgets) {
    auto* card = new QWidget(screen());
    auto* box = new QVBoxLayout(card);
    box->addWidget(new QLabel("عنوان", card));
    box->addWidget(new QLabel("سطر", card));
    card->setGeometry(20, 200, 300, 120);
    card->show();
    fx()->pop_in(card);
    EXPECT_TRUE(Transform::shows_snapshot(card));
    EXPECT_TRUE(card->graphicsEffect());  // the live widget is hidden under its picture
    // Six frames are a tenth of a second, which is inside the pop-in. The scale may pass 1 a
    // little on its way, so it is only held under 1.05.
    frames(6);
    EXPECT_GT(Transform::opacity(card), 0.0);
    EXPECT_LT(Transform::opacity(card), 1.0);
    EXPECT_LT(Transform::scale(card), 1.05);
    seconds(UIFX::POP_TIME);
    EXPECT_DOUBLE_EQ(Transform::opacity(card), 1.0);
    EXPECT_DOUBLE_EQ(Transform::scale(card), 1.0);
    EXPECT_FALSE(Transform::shows_snapshot(card));
    // The effect that hid the live widgets must be taken off with the picture, or the card would
    // stay invisible.
    EXPECT_FALSE(card->graphicsEffect());
}

TEST_F(UIFXTest, APressDuringPopInMakesTheButtonOpaqueAndTakesOver) {
    KitButton* b = kit_button_on_screen();
    fx()->pop_in(b);
    frames(3);
    ASSERT_LT(Transform::opacity(b), 1.0);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    // Checked with no frame in between: the press itself makes the button opaque, so it never
    // stays half faded under a finger.
    EXPECT_DOUBLE_EQ(Transform::opacity(b), 1.0);
    // Long enough for leftover steps of the pop-in to show: if it were still running it would pull
    // the scale away from the pressed value.
    seconds(0.3);
    EXPECT_NEAR(Transform::scale(b), UIFX::PRESS_SCALE, 1e-6);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(UIFXTest, DelaysAreCappedAndStaggerGrows) {
    auto* late = new QLabel("x", screen());
    late->show();
    // A whole second is asked for, but the label is still invisible at 0.22 s and already visible
    // at 0.32 s, so the delay used lies between the two.
    fx()->pop_in(late, 1.0);
    seconds(0.22);
    EXPECT_DOUBLE_EQ(Transform::opacity(late), 0.0);
    seconds(0.1);
    EXPECT_GT(Transform::opacity(late), 0.0);

    QList<QObject*> nodes;
    std::vector<QWidget*> controls;
    for (int i = 0; i < 7; ++i) {
        // The plain object sits before the third control and must not use up a step: that control
        // still starts after 0.06 x 2 = 0.12 s.
        if (i == 2) nodes << new QObject(screen());  // not a control: not counted
        auto* w = new QLabel(QString::number(i), screen());
        w->show();
        controls.push_back(w);
        nodes << w;
    }
    fx()->stagger(nodes);
    const double t = 0.3;
    seconds(t);
    for (int i = 0; i < 7; ++i) {
        const double delay = std::min(0.06 * i, UIFX::MAX_STAGGER_DELAY);
        // Opacity grows evenly over POP_TIME after each control's own delay. One that has not
        // started is held at 0 and one that is done at 1, and 0.07 allows for a few frames of
        // error.
        EXPECT_NEAR(Transform::opacity(controls[i]), std::clamp((t - delay) / UIFX::POP_TIME, 0.0, 1.0), 0.07) << i;
    }
}

// The name is matched without regard to case, and the open codes are tested because a general rule
// for codes would hide what a pupil types. A name that matches nothing leaves the field as it is.
TEST_F(UIFXTest, FieldsGetTheirKeyboardFromTheirName) {
    using K = UIFX::Keyboard;
    struct Case {
        const char* name;
        K keyboard;
    } cases[] = {
        {"AnswerNum", K::Default}, {"MathInput", K::Default}, {"StepCode", K::Default},
        {"EmailField", K::Email},  {"ProfileUrl", K::Url},    {"ShareLink", K::Url},
        {"PasswordField", K::Password}, {"ApiKey", K::Password},
        // Class and duel codes are typed in the open.
        {"ClassCode", K::Default}, {"DUEL_CODE", K::Default}, {"NameField", K::Untouched},
    };
    for (const Case& c : cases) EXPECT_EQ(UIFX::keyboard_for(c.name), c.keyboard) << c.name;

    auto* code = new QLineEdit(screen());
    code->setObjectName("ClassCodeInput");
    auto* secret = new QLineEdit(screen());
    secret->setObjectName("password");
    // The fields are set up when they enter the tree at the end of a frame, so they have their
    // names before this.
    frames(2);
    EXPECT_EQ(code->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(secret->inputMethodHints() & Qt::ImhHiddenText);
}

TEST_F(UIFXTest, APlainButtonPressedThroughItsSnapshotStillClicks) {
    auto* plain = new QPushButton("حسنًا", screen());
    plain->setGeometry(50, 500, 160, 50);
    plain->show();
    frames(2);
    QSignalSpy clicks(plain, &QAbstractButton::clicked);
    // Pressed and released through the window, at the button's centre, so the events have to find
    // the live button although its picture is what is seen.
    QTest::mousePress(stage->windowHandle(), Qt::LeftButton, {}, QPoint(130, 525));
    seconds(UIFX::PRESS_TIME + 0.02);
    EXPECT_NEAR(Transform::scale(plain), UIFX::PRESS_SCALE, 1e-6);
    EXPECT_TRUE(Transform::shows_snapshot(plain));  // a plain Qt button scales as a picture
    QTest::mouseRelease(stage->windowHandle(), Qt::LeftButton, {}, QPoint(130, 525));
    EXPECT_EQ(clicks.count(), 1);
    seconds(UIFX::RELEASE_TIME + 0.05);
    EXPECT_FALSE(Transform::shows_snapshot(plain));
}

TEST_F(UIFXTest, OptionButtonsAndMarkedButtonsAreLeftAlone) {
    auto* options = new QComboBox(screen());
    auto* marked = new KitButton("x");
    // The mark is set before the button gets its parent. Once it has entered the tree unmarked,
    // the effects would already be attached.
    Node::set_meta(marked, "_uifx", true);
    marked->setParent(screen());
    frames(2);
    EXPECT_FALSE(Node::has_meta(options, "_uifx"));
    QTest::mousePress(marked, Qt::LeftButton);
    seconds(0.1);
    EXPECT_DOUBLE_EQ(Transform::scale(marked), 1.0);
    QTest::mouseRelease(marked, Qt::LeftButton);
}

TEST_F(UIFXTest, LoadingDotsStopAtTheCallersTextAndStartAgain) {
    auto* label = new QLabel(screen());
    fx()->loading(label, "جارٍ");
    EXPECT_EQ(label->text(), "جارٍ");
    // A step takes 0.35 s, so 0.36 s is just past the first one. The next wait ends at 1.41 s,
    // just past the fourth step at 1.40 s, where the dots begin again.
    seconds(0.36);
    EXPECT_EQ(label->text(), "جارٍ.");
    seconds(0.35 * 3);
    EXPECT_EQ(label->text(), "جارٍ");  // four steps: none, one, two, three dots, then again
    label->setText("تمّ");
    // More than two steps go by. A loader that did not notice the foreign text would have written
    // over it.
    seconds(0.8);
    EXPECT_EQ(label->text(), "تمّ");
    // The label was used for loading before, and that must not keep a second start from working.
    fx()->loading(label, "جارٍ");
    seconds(0.36);
    EXPECT_EQ(label->text(), "جارٍ.");
}

TEST_F(UIFXTest, SkeletonReplacesTheContentWithShimmeringRows) {
    auto* list = new QWidget(screen());
    auto* box = new QVBoxLayout(list);
    // The QPointer becomes null when the label is destroyed, which tells a removed label from one
    // that is only hidden.
    QPointer<QLabel> old = new QLabel("قديم", list);
    box->addWidget(old);
    fx()->skeleton(list, 3, 40.0);
    frames(1);
    EXPECT_TRUE(old.isNull());
    const auto rows = list->findChildren<QWidget*>("SkeletonRow");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->minimumHeight(), 40);
    // The shimmer swings between 0.45 and 1 with 0.6 s each way: it starts low, is full at 0.6 s
    // and low again at 1.2 s.
    const double start = Transform::opacity(rows[0]);
    EXPECT_NEAR(start, 0.45, 0.05);
    seconds(0.6);
    EXPECT_NEAR(Transform::opacity(rows[0]), 1.0, 0.05);
    seconds(0.6);
    EXPECT_NEAR(Transform::opacity(rows[0]), 0.45, 0.05);
}

}  // namespace
