/*
 * Drives a SharedUIManager on a 412 by 915 widget and checks its score label, floating gain texts
 * and feedback overlay, then the right-to-left form of combo boxes. XP enters either through the
 * profile's add_xp or through the hud's own update_xp, and the tests read it back from the label,
 * the profile total and the gamification summaries. The fixture puts the profile and a fake audio
 * into Services before a hud is built; gamification joins only in the test that starts it.
 * Animations are checked by letting a set time pass with seconds or frames.
 */
#include "support/AppFixture.h"
#include "support/FakeAudio.h"

#include "engine/Services.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "engine/Theme.h"
#include "look/RTLOptionButton.h"
#include "look/kit/PremiumUI.h"
#include "look/SharedUIManager.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>

namespace {

// Owns the services through unique_ptr while Services is handed plain pointers to them, so the
// fixture has to empty the registry before it frees what was registered.
class HudTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        profile = std::make_unique<PlayerProfileManager>();
        Services::add("Profile", profile.get());
        Services::add("Audio", &audio);
        screen.resize(412, 915);
    }
    void TearDown() override {
        // The order matters: the hud goes while its services are still alive, then the registry is
        // emptied, and only then are the registered objects freed. Freeing the profile first would
        // leave Services holding a dangling pointer.
        hud.reset();
        Services::clear();
        gamification.reset();
        profile.reset();
        AppFixture::TearDown();
    }
    // A second call builds the new hud before the old one is deleted, so both exist for a moment,
    // and a pointer returned by an earlier call dangles afterwards.
    SharedUIManager* make_hud() {
        hud = std::make_unique<SharedUIManager>(&screen);
        return hud.get();
    }
    void start_gamification() {
        gamification = std::make_unique<GamificationManager>();
        Services::add("Gamification", gamification.get());
    }
    // Relies on the practice count being the first task of the day. at(0) needs a list that is not
    // empty, while a missing key would simply read as 0.
    int practice_today() {
        return gamification->daily_summary().value("tasks").toList().at(0).toMap().value("current").toInt();
    }
    QWidget screen;
    FakeAudio audio;
    std::unique_ptr<PlayerProfileManager> profile;
    std::unique_ptr<GamificationManager> gamification;
    std::unique_ptr<SharedUIManager> hud;
};

TEST_F(HudTest, ShowsTheTotalAndFloatsEachGain) {
    // Earned before the hud exists: it must appear in the total the hud starts with, yet float no
    // text.
    profile->add_xp(30);
    auto* h = make_hud();
    EXPECT_EQ(h->score_label()->text(), "XP: 30");
    EXPECT_TRUE(h->feedback_overlay()->isHidden());
    ASSERT_NE(h->findChild<QWidget*>("ObjectPool"), nullptr);
    EXPECT_EQ(h->findChild<QWidget*>("ObjectPool")->findChildren<QLabel*>().size(), SharedUIManager::POOL_SIZE);

    profile->add_xp(12);
    EXPECT_EQ(h->score_label()->text(), "XP: 42");
    EXPECT_EQ(h->floating_count(), 1);
    EXPECT_EQ(audio.log, QStringList{"sfx:xp_gain"});
    // Exactly one text is floating, so the one label in the pool that is not hidden is the one to
    // follow.
    QLabel* floating = nullptr;
    for (QLabel* l : h->findChild<QWidget*>("ObjectPool")->findChildren<QLabel*>())
        if (!l->isHidden()) floating = l;
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->text(), "+12 XP");
    const QPoint start = floating->pos();
    // The text starts 40 pixels below the score label's top left corner, measured in the hud's
    // coordinates.
    EXPECT_EQ(start, h->score_label()->mapTo(h, QPoint(0, 40)));
    // The text rises 50 pixels in one second at an even speed, so half a second gives 25. The
    // tolerance of 2 allows for the steps between frames.
    seconds(0.5);
    EXPECT_NEAR(floating->pos().y(), start.y() - 25, 2);
    // 1.1 seconds in all, past the end of the float: the label counts as free but keeps its last
    // position.
    seconds(0.6);
    EXPECT_EQ(h->floating_count(), 0);
    EXPECT_EQ(floating->pos().y(), start.y() - 50);
}

TEST_F(HudTest, ACloudMergeWritesTheTotalButFloatsNothing) {
    auto* h = make_hud();
    profile->apply_snapshot({{"xp", 900}});
    EXPECT_EQ(h->score_label()->text(), "XP: 900");
    EXPECT_EQ(h->floating_count(), 0);
    EXPECT_TRUE(audio.log.isEmpty());
}

TEST_F(HudTest, TenTextsFloatAtOnceAndTheEleventhWaits) {
    auto* h = make_hud();
    for (int i = 1; i <= 11; ++i) {
        profile->add_xp(i);
        frames(3);
    }
    // The total is 1 + 2 + ... + 11 = 66, so the eleventh gain is paid in full although only ten
    // labels float.
    EXPECT_EQ(h->floating_count(), 10);
    EXPECT_EQ(h->score_label()->text(), "XP: 66");
    seconds(1.0);
    EXPECT_EQ(h->floating_count(), 0);
    profile->add_xp(1);
    EXPECT_EQ(h->floating_count(), 1);  // the pool is free again
}

TEST_F(HudTest, MiniGameXpCountsTheGameOnceAndPaysEveryAward) {
    start_gamification();
    auto* h = make_hud();
    // Awards of zero or less must neither change the XP nor count as a practised game.
    h->update_xp(0);
    h->update_xp(-5);
    EXPECT_EQ(profile->student_xp(), 0);
    EXPECT_EQ(practice_today(), 0);
    h->update_xp(10);
    h->update_xp(15);
    h->update_xp(5);
    EXPECT_EQ(profile->student_xp(), 30);
    // Three awards in one hud pay 10 + 15 + 5 = 30 XP and raise the mini_game skill by three, but
    // count as a single practice.
    EXPECT_EQ(gamification->weekly_summary().value("progress").toMap().value("practice").toInt(), 1);
    EXPECT_EQ(gamification->weekly_summary().value("progress").toMap().value("xp").toInt(), 30);
    EXPECT_EQ(gamification->snapshot().value("skills").toMap().value("mini_game").toInt(), 3);
    // A new game screen is a new game.
    make_hud()->update_xp(5);
    EXPECT_EQ(gamification->weekly_summary().value("progress").toMap().value("practice").toInt(), 2);
}

// No Gamification service is registered here, so update_xp has to pay the profile directly, and
// the label follows the profile.
TEST_F(HudTest, WithoutGamificationTheXpGoesToTheProfile) {
    auto* h = make_hud();
    h->update_xp(7);
    EXPECT_EQ(profile->student_xp(), 7);
    EXPECT_EQ(h->score_label()->text(), "XP: 7");
}

TEST_F(HudTest, FeedbackShowsTintedThenFadesAway) {
    auto* h = make_hud();
    const QColor tint(20, 160, 80, 180);
    h->show_feedback("أحسنت!", tint, 1.0);
    QWidget* overlay = h->feedback_overlay();
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->findChild<QLabel*>("MessageLabel")->text(), "أحسنت!");
    EXPECT_EQ(overlay->palette().color(QPalette::Window), tint);
    // The floating XP texts stay above the message.
    QWidget* pool = h->findChild<QWidget*>("ObjectPool");
    // Qt paints sibling widgets in the order of the parent's child list, so a higher index means
    // drawn on top.
    EXPECT_GT(h->children().indexOf(pool), h->children().indexOf(overlay));
    seconds(0.9);
    h->show_feedback("حاول مجددًا", Qt::red, 1.0);  // a new message starts its wait anew
    // Two seconds after the first message but 1.1 after the second: the second wait of 1.0 is over
    // and the fade has just begun. Had the old wait kept running, the overlay would be hidden by
    // now.
    seconds(1.1);
    EXPECT_FALSE(overlay->isHidden());
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_LT(fade->opacity(), 1.0);
    seconds(0.3);
    EXPECT_TRUE(overlay->isHidden());
}

TEST_F(HudTest, OptionButtonsTurnRightToLeft) {
    RTLOptionButton::apply_rtl(nullptr);
    QComboBox plain;
    plain.addItems({"السنة الأولى ثانوي", "السنة الثانية ثانوي"});
    RTLOptionButton::apply_rtl(&plain);
    EXPECT_EQ(plain.layoutDirection(), Qt::RightToLeft);
    // The drop-down list is a widget of its own, so its direction is checked apart from the box's.
    EXPECT_EQ(plain.view()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(plain.property("arrow_margin").toInt(), 12);
    // Items sit on the right as drawn: a bare right alignment would be mirrored to the left.
    auto drawn_on_right = [](const QComboBox& box, int i) {
        // The alignment is stored as a plain number in the item. visualAlignment turns it into the
        // side really drawn: under a right-to-left box AlignRight becomes left unless
        // AlignAbsolute is set with it.
        const auto align = Qt::Alignment(box.itemData(i, Qt::TextAlignmentRole).toInt());
        return bool(QStyle::visualAlignment(box.layoutDirection(), align) & Qt::AlignRight);
    };
    for (int i = 0; i < plain.count(); ++i) EXPECT_TRUE(drawn_on_right(plain, i)) << i;

    auto* own = new RTLOptionButton;
    own->addItems({"رياضيات", "تقني رياضي"});
    // apply_rtl is not called for this button: being given a parent is enough, and the items added
    // before that must be aligned too.
    own->setParent(&screen);  // entering the screen
    EXPECT_EQ(own->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(drawn_on_right(*own, 1));
}

// The current text, or the placeholder while nothing is chosen, is drawn at the right of the
// picker, also under a window's style sheet.
TEST_F(HudTest, OptionButtonTextSitsAtTheRight) {
    for (bool styled : {false, true})
        for (bool chosen : {true, false}) {
            SCOPED_TRACE(testing::Message() << "styled " << styled << ", chosen " << chosen);
            QWidget window;
            if (styled) Themes::set_theme(&window, PremiumUI::make_theme(nullptr, true));
            auto* plain = new QComboBox(&window);
            plain->addItem("أ");
            plain->setPlaceholderText("اختر مستواك");
            plain->setCurrentIndex(chosen ? 0 : -1);
            plain->setGeometry(0, 0, 300, 44);
            RTLOptionButton::apply_rtl(plain);
            window.resize(300, 44);
            window.show();
            QImage image(plain->size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            plain->render(&image);
            // Text pixels, away from the border, lie in the right half only (the placeholder is paler).
            const int ink = chosen ? 100 : 200;
            int left = 0, right = 0;
            // The box is 300 by 44, so x = 150 is its middle. The wider strip skipped at the left
            // keeps out the drop-down arrow, which a right-to-left box draws on that side.
            for (int y = 8; y < 36; ++y)
                for (int x = 40; x < 296; ++x)
                    if (qGray(image.pixel(x, y)) < ink) ++(x < 150 ? left : right);
            EXPECT_GT(right, 0);
            EXPECT_EQ(left, 0);
        }
}

}  // namespace
