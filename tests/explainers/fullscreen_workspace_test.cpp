// The full-screen workspace over a guide that answers as told: its layout from the display, the
// value rule, the texts of both topics, the idea panel and the back key.
#include "support/AppFixture.h"

#include "explainers/ExplainerFullscreenWorkspace.h"
#include "explainers/GuidedConceptCanvas.h"
#include "explainers/UnitCircleCanvas.h"
#include "math/MathTeXLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSlider>
#include <memory>

namespace {

// Stands in for the guide that the workspace asks before it acts on a user's input. It is a local
// type unknown to the workspace, which can reach it only through Qt's meta-object system. That is
// why it needs Q_OBJECT, and the moc include at the end of the file.
class Guide : public QObject {
    Q_OBJECT
public:
    bool allow = true;
    // Found by name at run time, so renaming it would still compile but the question would no
    // longer reach this method.
    Q_INVOKABLE bool _workspace_can_act() const { return allow; }
};

using Workspace = ExplainerFullscreenWorkspace;

class FullscreenWorkspace : public StageFixture {
protected:
    void TearDown() override {
        // A static member outlives the test, so it is cleared here to keep a display set by one
        // test from changing the layout of the next.
        Workspace::display_source = nullptr;
        StageFixture::TearDown();
    }
    // Builds a shown workspace on the shared guide. The host widget owns it, so the returned
    // pointer is valid only until the next open() or the end of the test. Guide, topic and value
    // are set before show(), so the first display already uses them. The default window is an
    // upright phone shape.
    Workspace* open(const QString& topic, double value, QSize window = {412, 915}) {
        // Replacing the host deletes the previous window together with its workspace.
        host = std::make_unique<QWidget>();
        host->resize(window);
        auto* ws = new Workspace(host.get());
        ws->guide = &guide;
        ws->topic = topic;
        ws->value = value;
        host->show();
        ws->show();
        frames(2);
        return ws;
    }
    // Reads the label's source text, so tests compare the TeX commands and not the drawn result. A
    // missing label reads as empty.
    static QString text(const MathTeXLabel* label) { return label ? label->_source : QString(); }
    // Checked state of the presets in their display list order, which lets a test compare the
    // whole row at once.
    static QList<bool> pressed(const Workspace* ws) {
        QList<bool> out;
        for (const QAbstractButton* b : ws->presets()) out << b->isChecked();
        return out;
    }
    Guide guide;
    // Declared after guide, so it is destroyed first and a workspace never outlives the guide it
    // points to.
    std::unique_ptr<QWidget> host;
};

// geometry_for is called without a window, so the numbers can be checked by hand. The phone's
// short edge is 1080 / (420 / 160) = 411.43 units. The scale is 720 / 411.43 = 1.75, and the
// surface is 720 / 1.75 by 1600 / 1.75, about 411.4 by 914.3.
TEST_F(FullscreenWorkspace, LayoutFromThePhonesDensityAndFromADesktopWindow) {
    Workspace::Display phone;
    phone.mobile = true;
    phone.window_pixels = QSizeF(1080, 2400);
    phone.dpi = 420;
    const Workspace::Geometry g = Workspace::geometry_for(phone, QSizeF(720, 1600), Workspace::TRIG, {}, 0);
    EXPECT_NEAR(g.short_edge, 411.43, 0.01);
    EXPECT_NEAR(g.scale, 1.75, 1e-9);
    EXPECT_NEAR(g.surface.width(), 411.4, 0.1);
    EXPECT_NEAR(g.surface.height(), 914.3, 0.1);
    EXPECT_TRUE(g.vertical);
    // A vertical layout has no column beside the plot, so no width is reserved for one.
    EXPECT_EQ(g.side_min_width, 0);
    // A notch of 35 units on top is 20 of the scaled surface (whole units), the rest 8.
    const Workspace::Geometry notched =
        Workspace::geometry_for(phone, QSizeF(720, 1600), Workspace::TRIG, QMarginsF(0, 35, 0, 0), 0);
    // 35 / 1.75 = 20, added to the base margin of 8, gives 28. The sides without an inset keep the
    // 8.
    EXPECT_EQ(notched.margins, QMarginsF(8, 28, 8, 8));
    // A low density is taken as 160 dpi, and a tiny phone's edge is held to 320.
    phone.dpi = 100;
    phone.window_pixels = QSizeF(480, 800);
    // Taken literally, 100 dpi would give 480 × 160 / 100 = 768 units. With the floor of 160 the
    // edge stays at 480.
    EXPECT_EQ(Workspace::geometry_for(phone, QSizeF(480, 800), Workspace::TRIG, {}, 0).short_edge, 480);
    phone.window_pixels = QSizeF(200, 300);
    EXPECT_EQ(Workspace::geometry_for(phone, QSizeF(200, 300), Workspace::TRIG, {}, 0).short_edge, 320);

    const Workspace::Display desktop;
    struct Case {
        QString topic;
        QSizeF size;
        bool vertical;
        double side;
    };
    // At 700 wide the side column takes 245 for DISCUSSION, which is 35 percent, and 280 for TRIG,
    // which is 40 percent. At 1280 it is 310, far below 40 percent, so the share does not simply
    // grow with the window. The upright 640 by 800 window stacks its parts.
    for (const Case& c : {Case{Workspace::TRIG, {1280, 720}, false, 310}, Case{Workspace::DISCUSSION, {700, 400}, false, 245},
                          Case{Workspace::TRIG, {700, 400}, false, 280}, Case{Workspace::DISCUSSION, {640, 800}, true, 0}}) {
        const Workspace::Geometry d = Workspace::geometry_for(desktop, c.size, c.topic, {}, 0);
        EXPECT_EQ(d.scale, 1);
        EXPECT_EQ(d.surface, c.size);
        EXPECT_EQ(d.vertical, c.vertical) << c.size.width();
        EXPECT_NEAR(d.side_min_width, c.side, 0.5) << c.size.width();
    }
    // An override of the short edge scales a desktop window too.
    EXPECT_EQ(Workspace::geometry_for(desktop, QSizeF(800, 1200), Workspace::TRIG, {}, 400).scale, 2);
}

TEST_F(FullscreenWorkspace, DesktopWindowLaysTheSideColumnBeside) {
    Workspace* ws = open(Workspace::TRIG, 45, {1280, 720});
    EXPECT_FALSE(ws->geometry().vertical);
    // The same 310 that geometry_for gives for this window and topic, now checked on the real
    // widget.
    EXPECT_EQ(ws->side_column()->width(), 310);
    EXPECT_EQ(ws->surface()->size(), QSize(1280, 720));
    // Positions are mapped into the workspace first, because x() is relative to each widget's own
    // parent and the two could not be compared directly.
    EXPECT_GT(ws->circle()->mapTo(ws, QPoint()).x(), ws->side_column()->mapTo(ws, QPoint()).x() + 300)
        << "the plot stands at the reading start, on the right";
}

TEST_F(FullscreenWorkspace, AngleTextsListAndPresets) {
    Workspace* ws = open(Workspace::TRIG, 45);
    EXPECT_EQ(ws->angle_list()->currentText(), QStringLiteral("45°"));
    EXPECT_TRUE(text(ws->formula_label()).contains(QStringLiteral("\\frac{\\pi}{4}")));
    EXPECT_TRUE(text(ws->cosine_label()).contains(QLatin1Char('=')));
    EXPECT_FALSE(text(ws->cosine_label()).contains(QStringLiteral("\\approx")));
    EXPECT_EQ(ws->circle()->degrees(), 45);

    ws->set_external_value(100);
    EXPECT_EQ(ws->angle_list()->currentIndex(), -1);
    EXPECT_TRUE(text(ws->cosine_label()).contains(QStringLiteral("\\approx")));
    EXPECT_TRUE(text(ws->cosine_label()).contains(QStringLiteral("-0.174")));
    EXPECT_TRUE(text(ws->sine_label()).contains(QStringLiteral("0.985")));

    // 360 is not folded to 0. It has its own entry at the end of the list and presses no preset,
    // while 0 selects the first of both.
    ws->set_external_value(360);
    EXPECT_EQ(ws->angle_list()->currentIndex(), ws->angle_list()->count() - 1);
    EXPECT_EQ(pressed(ws), (QList<bool>{false, false, false, false}));
    ws->set_external_value(0);
    EXPECT_EQ(ws->angle_list()->currentIndex(), 0);
    EXPECT_EQ(pressed(ws), (QList<bool>{true, false, false, false}));
}

TEST_F(FullscreenWorkspace, LevelCountsAndTheValueRule) {
    Workspace* ws = open(Workspace::DISCUSSION, 2);
    QSignalSpy changes(ws, &Workspace::value_changed);
    struct Case {
        double m;
        const char* status;
    };
    for (const Case& c : {Case{2, "حلّان مختلفان"}, Case{1.75, "ثلاثة حلول مختلفة"}, Case{-2.25, "حلّ واحد"}}) {
        // The first case repeats the opening value and emits nothing, yet its texts must already
        // be right. Quarters are exact in binary, so the canvas value can be compared with plain
        // equality.
        ws->set_value_from_user(c.m);
        EXPECT_EQ(text(ws->status_label()), QString::fromUtf8(c.status)) << c.m;
        EXPECT_EQ(ws->concept_canvas()->graph_m(), c.m);
    }
    EXPECT_EQ(changes.count(), 2) << "2 was the value already";
    EXPECT_EQ(text(ws->level_label()), QStringLiteral("$m=-2.25$"));

    // Rounded to a quarter and clamped; a near-equal value is no change.
    ws->set_value_from_user(1.1);
    EXPECT_EQ(ws->value, 1.0);
    ws->set_value_from_user(9);
    EXPECT_EQ(ws->value, 3.0);
    // The slider counts in quarters, so 3.0 is position 3 × 4 = 12.
    EXPECT_EQ(ws->slider()->value(), 12);
    EXPECT_EQ(pressed(ws), (QList<bool>{false, false, false, false, true}));
    const int before = int(changes.count());
    // Rounds back to 3.0, the current value, so no signal goes out.
    ws->set_value_from_user(3.000001);
    EXPECT_EQ(changes.count(), before);
    // Pressing the current value's preset leaves it pressed.
    ws->presets().last()->click();
    EXPECT_TRUE(ws->presets().last()->isChecked());
    EXPECT_EQ(changes.count(), before);
}

// A slider or button has already changed its own look when the workspace hears of it, so a refusal
// must put the control back as well as keep the value.
TEST_F(FullscreenWorkspace, RefusingGuideSnapsTheControlsBackAndEmitsNothing) {
    Workspace* ws = open(Workspace::DISCUSSION, 0.5);
    QSignalSpy changes(ws, &Workspace::value_changed);
    guide.allow = false;
    // Position 8 would be m = 2.0. The refusal returns it to 2, the position of the kept value
    // 0.5.
    ws->slider()->setValue(8);
    EXPECT_EQ(ws->slider()->value(), 2);
    ws->presets().first()->click();
    EXPECT_FALSE(ws->presets().first()->isChecked());
    ws->idea_button()->click();
    EXPECT_FALSE(ws->idea_shown());
    EXPECT_EQ(ws->value, 0.5);
    EXPECT_EQ(changes.count(), 0);
    // The way back still works while refused.
    QSignalSpy closed(ws, &Workspace::closed);
    QSignalSpy next(ws, &Workspace::next_requested);
    ws->back_button()->click();
    ws->next_button()->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(next.count(), 1);

    // This deletes the first workspace, so ws must not be used from here on.
    Workspace* circle = open(Workspace::TRIG, 30);
    QSignalSpy picks(circle, &Workspace::value_changed);
    // Emits the combo box's own signal directly, as when a user picks a row, followed by a pick on
    // the circle. Both must be refused in the same way.
    circle->angle_list()->activated(5);
    emit circle->circle()->angle_picked(200);
    EXPECT_EQ(circle->value, 30);
    EXPECT_EQ(circle->angle_list()->currentText(), QStringLiteral("30°"));
    EXPECT_EQ(picks.count(), 0);
}

// There are two ways in. set_external_value skips the guide and stays silent, so a sender that
// also listens is not answered with its own value. A pick on the circle asks the guide and emits.
// Both round to whole degrees: 89.6 becomes 90 and 135.4 becomes 135.
TEST_F(FullscreenWorkspace, ExternalValueIsShownButNotEchoed) {
    Workspace* ws = open(Workspace::TRIG, 0);
    QSignalSpy changes(ws, &Workspace::value_changed);
    guide.allow = false;  // the guide is not asked either
    ws->set_external_value(89.6);
    EXPECT_EQ(ws->value, 90);
    EXPECT_EQ(ws->slider()->value(), 90);
    EXPECT_EQ(ws->circle()->degrees(), 90);
    EXPECT_EQ(changes.count(), 0);
    guide.allow = true;
    emit ws->circle()->angle_picked(135.4);
    // Stops the test if nothing was emitted, because first() below needs an entry.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toDouble(), 135);
}

// Back works in two steps, and each call returns true because it was used: the first hides an open
// idea panel, the second emits closed. At m = -2 the panel explains that the point of tangency
// counts once.
TEST_F(FullscreenWorkspace, BackKeyHidesTheIdeaFirstThenCloses) {
    Workspace* ws = open(Workspace::DISCUSSION, -2);
    QSignalSpy closed(ws, &Workspace::closed);
    ws->idea_button()->click();
    ASSERT_TRUE(ws->idea_shown());
    EXPECT_TRUE(text(ws->idea_label()).startsWith(QStringLiteral("عند $m=-2.0$")));
    EXPECT_TRUE(text(ws->idea_label()).contains(QStringLiteral("نقطة التماس تُعدّ مرة واحدة")));
    ws->set_external_value(1);  // the open panel follows the value
    EXPECT_TRUE(text(ws->idea_label()).startsWith(QStringLiteral("عند $m=1.0$")));
    EXPECT_TRUE(ws->consume_system_back());
    EXPECT_FALSE(ws->idea_shown());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(ws->consume_system_back());
    EXPECT_EQ(closed.count(), 1);

    // Escape does the same.
    ws->idea_button()->click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ws, &escape);
    // QWidget's default key handler ignores such a key, so an accepted event shows that the
    // workspace handled it itself.
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_FALSE(ws->idea_shown());
    QApplication::sendEvent(ws, &escape);
    // One close came from the back call above and one from the second Escape. The first Escape
    // only hid the panel.
    EXPECT_EQ(closed.count(), 2);
}

}  // namespace

#include "fullscreen_workspace_test.moc"
