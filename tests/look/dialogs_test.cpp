// In-window dialogs over a screen's layers, and in the colours of the mode in force.
#include "support/AppFixture.h"
#include "support/TestScreens.h"

#include "engine/Dialogs.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "look/SharedUIManager.h"
#include "shell/BackButtonManager.h"

#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class DialogsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Services::remove("UIFX");  // plain changes: what is looked at is the screen at rest
        register_test_screens({"ui/A"});
        stage->show();
        nav()->change_scene("ui/A");
        frames(2);
    }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    QWidget* screen() const { return stage->current_screen(); }
    static QPoint centre_in(const QWidget* w, const QWidget* root) { return w->mapTo(root, w->rect().center()); }
    static bool within(const QWidget* hit, const QWidget* w) { return hit && (hit == w || w->isAncestorOf(hit)); }
};

// A game's HUD layer with its feedback showing, and a question over it: the question is drawn on
// top and takes the taps, also after something else was added to the screen (which restacks the
// layers).
TEST_F(DialogsTest, ADialogSitsAboveTheHudInDrawingAndTaps) {
  for (const bool popup : {true, false}) {
    SCOPED_TRACE(popup ? "popped up" : "shown");
    auto* hud = new SharedUIManager(screen(), 100);
    hud->show();
    frames(2);
    hud->show_feedback(QStringLiteral("أحسنت"), QColor(0, 255, 0), 5.0);
    auto* dialog = new ConfirmationDialog(screen());
    dialog->set_text(QStringLiteral("هل تريد المتابعة؟"));
    if (popup) {
        dialog->popup_centered(QSize(300, 180));
    } else {
        dialog->setGeometry(screen()->rect());
        dialog->show();
    }
    (new QWidget(screen()))->show();
    frames(3);

    EXPECT_TRUE(within(stage->childAt(10, 10), dialog)) << "its backdrop covers the HUD's bar";
    const QPoint panel = centre_in(dialog->panel(), stage);
    EXPECT_TRUE(within(stage->childAt(panel), dialog));
    const QColor shown = stage->grab().toImage().pixelColor(dialog->panel()->mapTo(stage, QPoint(12, 12)));
    EXPECT_GT(qGray(shown.rgb()), 200) << "the light panel, not the green feedback";
    QSignalSpy confirmed(dialog, &AcceptDialog::confirmed);
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, centre_in(dialog->ok_button(), stage));
    EXPECT_EQ(confirmed.count(), 1);
    delete dialog;
    delete hud;
  }
}

// The exit question takes the colours of the mode in force each time it shows, also after a switch.
TEST_F(DialogsTest, TheExitQuestionFollowsTheMode) {
    auto* palette = Services::get<Palette>("Palette");
    for (const bool light : {true, false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        palette->set_light(light);
        frames(3);
        seconds(0.2);
        nav()->go_back();  // nothing to return to: the question
        frames(2);
        ConfirmationDialog* question = nav()->exit_dialog();
        ASSERT_TRUE(question && !question->isHidden());
        const QImage shot = stage->grab().toImage();
        const int panel = qGray(shot.pixel(question->panel()->mapTo(stage, QPoint(12, 12))));
        if (light) EXPECT_GT(panel, 200);
        else EXPECT_LT(panel, 80);
        // The question's text reads on it: its inkiest pixel stands far from the panel.
        const auto* text = question->findChild<QWidget*>("text");
        int farthest = 0;
        for (int y = 0; y < text->height(); ++y)
            for (int x = 0; x < text->width(); ++x)
                farthest = std::max(farthest, std::abs(qGray(shot.pixel(text->mapTo(stage, QPoint(x, y)))) - panel));
        EXPECT_GT(farthest, 120);
        question->cancel();
        frames(2);
    }
}

}  // namespace
