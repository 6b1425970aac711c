/*
 * Checks the two hand-drawn widgets of the escape room by themselves, without the screen around
 * them. The dial is sent made-up mouse, touch, key and wheel events, and both its final digit and
 * the digits it announces on the way are compared. The experiment is given parameters and a value,
 * and its computed geometry, counts and texts are read back. Both are also drawn into images and
 * compared with stored pictures. Time comes from Clock and is moved by hand, so the rules about
 * recent touches do not depend on the speed of the machine.
 */
#include "engine/Clock.h"
#include "escape/EscapeDial.h"
#include "escape/EscapeExperiment.h"
#include "escape/EscapeModel.h"
#include "support/AppFixture.h"
#include "support/GoldenImage.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Gives each test a fresh dial in a shown window. The window owns the dial, so the plain pointer
// is valid only until TearDown.
class EscapeWidgetsTest : public AppFixture {
public:
    void SetUp() override {
        AppFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(400, 400);
        dial = new EscapeDial(window.get());
        // One unit is two pixels here, so pixel distances in the tests are twice the dial's own
        // measures.
        dial->unit = 2;
        dial->position_number = 2;
        dial->setGeometry(0, 0, 116, 200);
        window->show();
    }
    void TearDown() override {
        // Destroyed before the base fixture is taken down, so no widget outlives the application's
        // set-up.
        window.reset();
        AppFixture::TearDown();
    }
    void mouse(QEvent::Type type, double y) {
        // Follows Qt's rules for mouse events: a move names no button but reports the left one as
        // held, and a release names the button but no longer reports it as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const QPointF at(58, y);
        QMouseEvent e(type, at, dial->mapToGlobal(at), button, held, {});
        QCoreApplication::sendEvent(dial, &e);
    }
    // Takes the first argument of each recorded signal, in the order of sending.
    static QList<int> emitted(const QSignalSpy& spy) {
        QList<int> out;
        for (const QList<QVariant>& args : spy) out << args[0].toInt();
        return out;
    }
    static QImage render(QWidget& widget) {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Drawn without the window background, so pixels the widget does not paint stay
        // transparent in the image.
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    std::unique_ptr<QWidget> window;
    EscapeDial* dial = nullptr;
};

// Every gesture from a given digit, with the digits it emits on the way (unit 2: a drag starts
// at 24 px and each 44 px is one step).
TEST_F(EscapeWidgetsTest, DialTurnsByTapDragKeysAndWheel) {
    struct Case {
        const char* name;
        int start;
        std::function<void(EscapeWidgetsTest&)> gesture;
        int end;
        QList<int> changes;
    };
    // Presses at y 150, moves through the given heights and releases at the last. An empty list is
    // a press and release on the spot, which is a tap. Smaller heights are further up.
    const auto drag = [](std::vector<double> heights) {
        return [heights](EscapeWidgetsTest& t) {
            t.mouse(QEvent::MouseButtonPress, 150);
            for (double y : heights) t.mouse(QEvent::MouseMove, y);
            t.mouse(QEvent::MouseButtonRelease, heights.empty() ? 150 : heights.back());
        };
    };
    const auto key = [](Qt::Key k) { return [k](EscapeWidgetsTest& t) { QTest::keyClick(t.dial, k); }; };
    const auto wheel = [](int delta) {
        return [delta](EscapeWidgetsTest& t) {
            QWheelEvent e(QPointF(58, 100), t.dial->mapToGlobal(QPointF(58, 100)), {}, QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(t.dial, &e);
        };
    };
    // A drag is measured from the press and rounded to whole steps. With heights 90, 80, 110 and
    // 150 the distances are 60, 70, 40 and 0 px; divided by 44 they round to 1, 2, 1 and 0, so
    // from 4 the dial gives 5, 6, 5, 4. A release after a drag adds no tap. A wheel delta of 240
    // is two steps of 120 but one signal, so 8 goes straight to 0.
    const Case cases[] = {
        {"a tap at 9 wraps to 0", 9, drag({}), 0, {0}},
        {"20 px up (10 units) is still a tap", 4, drag({130}), 5, {5}},
        {"60 px up (30 units) gives one", 4, drag({90}), 5, {5}},
        {"70 px up (35 units) gives two, back to the start gives the start", 4, drag({90, 80, 110, 150}), 4, {5, 6, 5, 4}},
        {"a drag down takes away and wraps", 1, drag({150 + 44, 150 + 90}), 9, {0, 9}},
        {"Down at 0 shows 9", 0, key(Qt::Key_Down), 9, {9}},
        {"Left takes one away", 5, key(Qt::Key_Left), 4, {4}},
        {"Up adds one", 5, key(Qt::Key_Up), 6, {6}},
        {"Right adds one", 5, key(Qt::Key_Right), 6, {6}},
        {"Space adds one", 5, key(Qt::Key_Space), 6, {6}},
        {"Enter adds one", 5, key(Qt::Key_Return), 6, {6}},
        {"the wheel up adds one per step", 8, wheel(240), 0, {0}},
        {"the wheel down takes one per step", 0, wheel(-120), 9, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a full second between cases, so that no gesture counts as recent when the next one
        // begins.
        Clock::instance().advance_ms(1000);
        dial->set_digit(c.start);
        QSignalSpy spy(dial, &EscapeDial::changed);
        c.gesture(*this);
        EXPECT_EQ(dial->digit(), c.end);
        EXPECT_EQ(emitted(spy), c.changes);
    }
}

// A tap on a touch screen can arrive twice, as a touch and as a mouse press made from it. The dial
// must count it once, yet still accept a real mouse later.
TEST_F(EscapeWidgetsTest, DialFollowsOneTouchAndIgnoresItsMouseCopy) {
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QSignalSpy spy(dial, &EscapeDial::changed);
    // Each of these statements sends its event when the temporary object ends. The events go to
    // the window, and the dial sits at its origin, so the positions are the same in both.
    QTest::touchEvent(window.get(), device.get()).press(0, QPoint(58, 150));
    QTest::touchEvent(window.get(), device.get()).release(0, QPoint(58, 150));
    // The device's mouse copy of that tap.
    Clock::instance().advance_ms(120);
    mouse(QEvent::MouseButtonPress, 150);
    mouse(QEvent::MouseButtonRelease, 150);
    EXPECT_EQ(dial->digit(), 1);
    EXPECT_EQ(emitted(spy), QList<int>{1});

    // A second finger is not followed: lifting it is no tap.
    QTest::touchEvent(window.get(), device.get()).press(0, QPoint(58, 150));
    QTest::touchEvent(window.get(), device.get()).stationary(0).press(1, QPoint(58, 100));
    QTest::touchEvent(window.get(), device.get()).stationary(0).release(1, QPoint(58, 100));
    EXPECT_EQ(dial->digit(), 1);
    QTest::touchEvent(window.get(), device.get()).release(0, QPoint(58, 150));
    EXPECT_EQ(dial->digit(), 2);

    // A mouse press after the window of 400 ms counts again; losing the focus ends a press.
    Clock::instance().advance_ms(400);
    mouse(QEvent::MouseButtonPress, 150);
    EXPECT_TRUE(dial->hasFocus());
    // Comes between press and release. Without it the release would complete a tap and the digit
    // would be 3.
    dial->clearFocus();
    mouse(QEvent::MouseButtonRelease, 150);
    EXPECT_EQ(dial->digit(), 2);
}

TEST_F(EscapeWidgetsTest, DialSetDigitWrapsSilentlyAndTellsItsPlace) {
    QSignalSpy spy(dial, &EscapeDial::changed);
    const struct {
        int given, shown;
    } cases[] = {{13, 3}, {-1, 9}, {20, 0}, {-11, 9}};
    for (const auto& c : cases) {
        dial->set_digit(c.given);
        EXPECT_EQ(dial->digit(), c.shown) << c.given;
    }
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(dial->toolTip(), "قرص 2: اسحب عمودياً، أو استعمل سهمي أعلى وأسفل. الضغط يضيف واحداً.");
    EXPECT_EQ(dial->minimumSizeHint(), QSize(116, 200));
}

TEST_F(EscapeWidgetsTest, ExperimentValuesWindowsAndBag) {
    EscapeParameters p;
    p.limit = 2, p.r = 2, p.n = 8, p.vertex = 3, p.minimum = 1, p.a = 1, p.b = 2;
    EscapeExperiment e;
    e.set_parameters(p);
    e.resize(400, 220);

    // Values are held between 0 and 1. NaN has no place in that range and leaves the value before
    // it, here 1, unchanged.
    e.set_value(1.7);
    EXPECT_EQ(e.value(), 1.0);
    e.set_value(std::numeric_limits<double>::infinity());
    EXPECT_EQ(e.value(), 1.0);
    e.set_value(std::nan(""));
    EXPECT_EQ(e.value(), 1.0);
    e.set_value(-3);
    EXPECT_EQ(e.value(), 0.0);

    struct Case {
        int topic;
        double x0, x1, y0, y1;
    };
    // With these parameters the window of topic 0 is centred on the hole at (2, 4), 1.5 to each
    // side and 2 up and down; that of topic 1 is centred across on the vertex, 3.
    for (const Case& c : {Case{0, 0.5, 3.5, 2, 6}, Case{1, 1, 5, 0, 6}, Case{2, 0, 2.2, 0, 7}}) {
        e.topic = c.topic;
        const EscapeExperiment::Window w = e.window();
        EXPECT_EQ(w.x0, c.x0) << c.topic;
        EXPECT_EQ(w.x1, c.x1) << c.topic;
        EXPECT_EQ(w.y0, c.y0) << c.topic;
        EXPECT_EQ(w.y1, c.y1) << c.topic;
    }
    e.topic = 0;
    EXPECT_EQ(e.hole(), QPointF(2, 4));
    // In a 400 by 220 widget this leaves margins of 30 at the left, 15 at the top and right, and
    // 25 at the bottom.
    EXPECT_EQ(e.plot_area(), QRectF(30, 15, 355, 180));

    e.topic = 2;
    // The value moves the right edge of the shaded part: at 1 it reaches b, which is 2, and at 0
    // the part is empty.
    e.set_value(1);
    EXPECT_EQ(e.shaded(), (QPair<double, double>{0, 2}));
    e.set_value(0);
    EXPECT_EQ(e.shaded(), (QPair<double, double>{0, 0}));

    e.topic = 3;
    EXPECT_EQ(e.red_in_bag(), 2);
    EXPECT_EQ(e.balls_in_bag(), 8);
    EXPECT_EQ(e.describe(), "قبل السحب: 2 حمراء و6 زرقاء. اضغط لإظهار أثر شرط «الأولى حمراء»؛ لا نفترض استقلال السحبتين.");
    // Showing the condition takes one red ball out for good, so both counts fall by one: 2 of 8
    // becomes 1 of 7.
    e.set_value(1);
    EXPECT_EQ(e.red_in_bag(), 1);
    EXPECT_EQ(e.balls_in_bag(), 7);
    EXPECT_EQ(e.describe(), "عرض الشرط: سُحبت حمراء ولم تُعَد؛ صار في الكيس 1 حمراء من 7 كرة. هذا ليس سحباً عشوائياً ولا "
                            "تقديراً تجريبياً للاحتمال.");
    // A topic outside 0 to 3 has no description and gives an empty text.
    e.topic = 7;
    EXPECT_TRUE(e.describe().isEmpty());
}

// The pictures draw only in the room's own dark colours, whatever the app's mode.
TEST_F(EscapeWidgetsTest, GoldenPictures) {
    EscapeParameters p;
    p.limit = 2, p.r = 2, p.n = 8, p.vertex = 2, p.minimum = 1, p.a = 1, p.b = 1;
    EscapeExperiment e;
    e.set_parameters(p);
    e.resize(360, 200);
    for (int topic = 0; topic < 4; ++topic)
        for (double v : {0.0, 0.5, 1.0}) {
            e.topic = topic;
            e.set_value(v);
            // The value is written as tenths in the file name, so 0, 0.5 and 1 give the endings 0,
            // 5 and 10.
            const QString golden =
                source_path(QStringLiteral("tests/fixtures/escape_room/experiment_%1_%2.png").arg(topic).arg(int(v * 10)));
            EXPECT_LT(GoldenImage::against(render(e), golden), 0.002) << golden.toStdString();
        }
    dial->set_digit(7);
    // The stored picture shows the dial with the focus, so the focus must be set before drawing.
    dial->setFocus();
    const QString golden = source_path(QStringLiteral("tests/fixtures/escape_room/dial_7.png"));
    EXPECT_LT(GoldenImage::against(render(*dial), golden), 0.002) << golden.toStdString();

    // No parameters: the panel alone, drawn without fault.
    e.clear_parameters();
    EXPECT_FALSE(render(e).isNull());
}

}  // namespace
