/*
 * Checks the geometry and styling of the login form on a shown stage: margins and title size at
 * several window sizes, the first frame the learner sees, and fonts, colours and heights by role.
 * Profile, account and backend session are put in place before the screen opens, so that it starts
 * signed in or out as the case asks. Tests with several rounds in one body call TearDown() and
 * SetUp() themselves: a round then starts on a fresh fixture, and the framework's closing
 * TearDown() still has one to take down.
 */
#include "LoginFixture.h"

#include "app/Startup.h"
#include "engine/Plugins.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "learner/signin/LoginScreen.h"
#include "learner/signin/PremiumLoginLayout.h"
#include "look/kit/PremiumUI.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

class LoginLayoutTest : public LoginFixture {};

// The form is centred, at most 560 units wide, and every control of it lies inside the panel, at
// phone, tablet and desktop sizes, signed out and signed in.
TEST_F(LoginLayoutTest, TheFormIsCentredAndNothingInItIsClipped) {
    // The margin is half of what the capped form leaves free: on the tablet 800 - 560 gives 120 a
    // side, and at unit 1.25 the cap is 700, so 1600 leaves 450 a side. The phones are narrower
    // than the cap and keep 16.
    struct Case {
        const char* name;
        QSize size;
        bool signed_in;
        double unit;
        int side;  // the scroll view's left and right margin
    } cases[] = {
        {"small phone", {360, 640}, false, 1.0, 16},
        {"phone, signed in", {412, 915}, true, 1.0, 16},
        {"tablet", {800, 1280}, true, 1.0, 120},
        {"wide desktop", {1600, 1000}, false, 1.25, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage_size = c.size;
        write_profile("أمينة", "2AS", "mathematics");
        if (c.signed_in) {
            write_google_account("1089", "amina@example.com");
            backend.session_subject = "1089";
        }
        ASSERT_TRUE(open());
        frames(2);
        auto* layout = screen->findChild<PremiumLoginLayout*>();
        ASSERT_TRUE(layout && layout->applied());
        EXPECT_DOUBLE_EQ(layout->unit(), c.unit);
        auto* scroll = screen->findChild<QScrollArea*>("LoginScroll");
        EXPECT_EQ(scroll->x(), c.side);
        // QRect::right() is x + width - 1, hence the extra 1 to get the free space on the right.
        EXPECT_EQ(screen->width() - scroll->geometry().right() - 1, c.side);
        EXPECT_LE(scroll->width(), int(560 * c.unit) + 1);
        EXPECT_EQ(scroll->y(), int(20 * c.unit));
        // The pickers' rules follow the unit in force, whatever unit the screen was built with.
        EXPECT_EQ(scroll->styleSheet(), PremiumLoginLayout::scroll_sheet(c.unit));
        QStyleOptionComboBox option;
        // The arrow's rectangle is asked of the style itself, so the sheet is also tested by its
        // effect: 28 wide at unit 1.0, 35 at 1.25.
        option.initFrom(year_picker());
        const QRect drop = year_picker()->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow,
                                                                  year_picker());
        EXPECT_EQ(drop.width(), int(28 * c.unit));

        QWidget* box = screen->findChild<QWidget*>("VBox");
        EXPECT_LE(box->mapTo(scroll->viewport(), QPoint(box->width(), 0)).x(), scroll->viewport()->width());
        for (QObject* child : box->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // children() also returns objects that are not widgets, such as the layout, for which
            // the cast gives null.
            if (!w || w->isHidden()) continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_GE(w->x(), 0);
            EXPECT_LE(w->geometry().right(), box->width());
            // A wrapped label needs the height of its text at the width it really got; with less,
            // its last lines would be cut off.
            if (auto* text = qobject_cast<QLabel*>(w); text && text->wordWrap() && !text->text().isEmpty())
                EXPECT_GE(w->height(), text->heightForWidth(w->width()));
        }
        // The title fits by its own rule, not scaled by the unit.
        QLabel* title = label("TitleLabel");
        const int size = title->font().pixelSize();
        // The fit leaves 4 pixels spare and never works with less than 120: a label 300 wide is
        // fitted to 296, one 100 wide to 120.
        EXPECT_EQ(size, LoginScreen::fitted_title_size(title->font(), title->text(), std::max(120, title->width() - 4)));
        EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->width());
        // Narrowed later, the title is fitted again (at 24 it may wrap, never clip).
        stage->resize(320, c.size.height());
        frames(2);
        EXPECT_EQ(title->font().pixelSize(),
                  LoginScreen::fitted_title_size(title->font(), title->text(), std::max(120, title->width() - 4)));
        // The size must really drop at 320; an equal size would let a title that was fitted only
        // once pass the check above.
        EXPECT_LT(title->font().pixelSize(), size);
        EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        EXPECT_EQ(scroll->width(), 320 - 2 * int(16 * c.unit));
        TearDown();
        SetUp();
    }
}

// The frame in which the login screen becomes current already shows it laid out: what the window
// shows then is what it shows once everything has settled, signed out (with the level notice the
// start-up adds) and signed in.
TEST_F(LoginLayoutTest, TheFirstFrameShownHasTheFinalLayout) {
    for (const bool signed_in : {false, true}) {
        SCOPED_TRACE(signed_in ? "signed in" : "signed out");
        write_profile("أمينة", "2AS", "mathematics");
        if (signed_in) {
            write_google_account("1089", "amina@example.com");
            backend.session_subject = "1089";
        }
        // Built step by step instead of through open(), because the test has to stop at the very
        // frame in which the login screen becomes current. The change starts from another screen
        // that has already settled, as it would in a running app.
        stage = new Stage;
        stage->resize(stage_size);
        stage->show();
        ScreenRegistry::instance().add("ui/LoginScreen", [] { return new LoginScreen; });
        ScreenRegistry::instance().add("ui/Before", [] { return new Screen; });
        Plugins::register_plugin("QalaMiroGoogleSignIn", &plugin);
        Startup::start_services(stage);
        Services::add("Backend", &backend);
        auto* nav = Services::get<BackButtonManager>("BackButton");
        nav->change_scene("ui/Before");
        frames(3);
        nav->change_scene("ui/LoginScreen");
        while (!qobject_cast<LoginScreen*>(stage->current_screen())) frames(1);
        auto shown = [this] { return stage->screen()->grabWindow(stage->winId()).toImage(); };
        // Grabbed before any further frame runs. The 30 frames after it give late layout passes or
        // notices time to show up as a difference between the two images.
        const QImage first = shown();
        frames(30);
        EXPECT_TRUE(first == shown());
        TearDown();
        SetUp();
    }
}

TEST_F(LoginLayoutTest, TheKitStylesTheFormByRole) {
    write_google_account("1089", "amina@example.com");
    backend.session_subject = "1089";
    ASSERT_TRUE(open());
    EXPECT_FALSE(screen->findChild<QWidget*>("BrandRow")->isVisible());
    EXPECT_EQ(label("SubtitleLabel")->palette().color(QPalette::WindowText), PremiumUI::muted());
    EXPECT_EQ(label("GateLabel")->palette().color(QPalette::WindowText), PremiumUI::ink());
    EXPECT_EQ(label("ErrorLabel")->palette().color(QPalette::WindowText), QColor(0xE9, 0x4B, 0x5F));
    // Heights are lower bounds, so a control may grow with its content, while font sizes and the
    // spacing below are exact.
    EXPECT_GE(name_field()->height(), 52);
    EXPECT_EQ(name_field()->font().pixelSize(), 16);
    EXPECT_EQ(year_picker()->font().pixelSize(), 16);
    for (const char* name : {"StartButton", "GoogleSignInButton"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(button(name)->height(), 52);
    }
    EXPECT_EQ(screen->findChild<QWidget*>("VBox")->layout()->spacing(), 9);
}

}  // namespace
