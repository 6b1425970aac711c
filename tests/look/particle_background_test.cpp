/*
 * Tests the drifting particle backdrop: how it seeds, moves, pauses and takes its colours. The
 * fixture registers the screens and shows a phone-sized page, and the tests add backgrounds to it
 * through the screen registry. Time passes only by stepping frames, so positions can be compared
 * with speed times time. The profile, the app lifecycle and the palette are reached as named
 * services, which is how the tests switch battery saver, foreground and mode.
 */
#include "support/AppFixture.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "app/Startup.h"
#include "shell/AppLifecycle.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/ParticleBackground.h"

namespace {

// A palette of either mode that can announce a switch.
class ModePalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool is_light MEMBER is_light)
public:
    // Assigning this announces nothing, so a test must also emit theme_changed for a background
    // that already exists.
    bool is_light = true;
signals:
    void theme_changed(bool light);
};

class ParticleBackgroundTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // make() asks the registry for the background by path, so the registration has to come
        // first.
        Startup::register_screens();
        page.resize(412, 915);
        page.show();
    }
    ParticleBackground* make() {
        auto* bg = qobject_cast<ParticleBackground*>(ScreenRegistry::instance().instantiate("ui/ParticleBackground"));
        EXPECT_NE(bg, nullptr);
        bg->setParent(&page);
        // Changing a widget's parent hides it, so it has to be shown again here.
        bg->show();
        return bg;
    }
    PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>("Profile"); }
    AppLifecycle* life() { return Services::get<AppLifecycle>("AppLifecycle"); }
    QWidget page;
};

bool all_within(const ParticleBackground& bg, double w, double top, double bottom) {
    for (const auto& p : bg.particles())
        if (p.x < 0 || p.x > w || p.y < top || p.y > bottom) return false;
    return true;
}

TEST_F(ParticleBackgroundTest, SeedsOverAStandInSizeUntilItsParentHasOne) {
    QWidget empty;
    empty.resize(0, 0);
    auto* bg = new ParticleBackground(&empty);
    ASSERT_EQ(bg->particles().size(), size_t(ParticleBackground::COUNT));
    EXPECT_TRUE(all_within(*bg, 720, 0, 1280));
    bool beyond_page = false;
    for (const auto& p : bg->particles()) {
        // One particle outside 412 x 915 is enough to show that the seeding area was not the page.
        beyond_page = beyond_page || p.x > 412 || p.y > 915;
        EXPECT_GE(p.radius, ParticleBackground::MIN_R);
        EXPECT_LE(p.radius, ParticleBackground::MAX_R);
        EXPECT_GE(p.speed, 6.0);
        EXPECT_LE(p.speed, 20.0);
    }
    EXPECT_TRUE(beyond_page);
    empty.show();
    empty.resize(200, 100);  // the first real size seeds again
    QCoreApplication::processEvents();
    EXPECT_EQ(bg->size(), QSize(200, 100));
    EXPECT_TRUE(all_within(*bg, 200, 0, 100));
}

TEST_F(ParticleBackgroundTest, DriftsUpAndReentersBelow) {
    page.resize(412, 40);  // short, so every particle soon passes the top
    auto* bg = make();
    ASSERT_TRUE(bg->is_updating());
    const auto before = bg->particles();
    // Thirty frames are half a second. At most 20 pixels a second, a particle climbs 10 pixels, so
    // one that wrapped during this time lies below y = 30.
    frames(30);
    EXPECT_NEAR(bg->running_time(), 0.5, 1e-6);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& now = bg->particles()[i];
        if (now.y < before[i].y) EXPECT_NEAR(before[i].y - now.y, before[i].speed * 0.5, 1e-6);
        else EXPECT_GT(now.y, 40.0 - 20.0 * 0.5);  // wrapped to the bottom
    }
    seconds(10);  // the slowest particle climbs 60 pixels: every one has wrapped
    EXPECT_TRUE(all_within(*bg, 412, -6, 40 + 6));
}

TEST_F(ParticleBackgroundTest, RunsOnlyWhileSeenAndInFront) {
    auto* bg = make();
    frames(6);
    const double t = bg->running_time();
    life()->on_background();
    EXPECT_FALSE(bg->is_updating());
    frames(6);
    // Exact equality is intended: a paused background adds nothing at all to its time.
    EXPECT_EQ(bg->running_time(), t);
    life()->on_foreground();
    EXPECT_TRUE(bg->is_updating());
    bg->hide();
    EXPECT_FALSE(bg->is_updating());
    bg->show();
    frames(6);
    EXPECT_GT(bg->running_time(), t);
}

TEST_F(ParticleBackgroundTest, BatterySaverHidesItForGood) {
    profile()->set_battery_saver(true);
    auto* bg = make();
    EXPECT_TRUE(bg->isHidden());
    frames(10);
    EXPECT_EQ(bg->running_time(), 0.0);
    // The saver is off again, and then a return to the foreground and an explicit show each get a
    // chance to bring the background back. It must stay hidden, because the choice made at the
    // start holds.
    profile()->set_battery_saver(false);
    life()->on_background();
    life()->on_foreground();
    bg->show();
    EXPECT_TRUE(bg->isHidden());
    EXPECT_FALSE(bg->is_updating());
}

TEST_F(ParticleBackgroundTest, ColoursFollowTheMode) {
    auto* light = make();
    EXPECT_EQ(light->colour(false), QColor::fromRgbF(0.905f, 0.7f, 0.3f));  // no palette: light
    ModePalette palette;
    palette.is_light = false;
    // The service points to a local object, so it is removed again before the test returns.
    Services::add("Palette", &palette);
    auto* bg = make();
    EXPECT_EQ(bg->colour(false), QColor::fromRgbF(0.925f, 0.91f, 0.863f));
    EXPECT_EQ(bg->colour(true), QColor::fromRgbF(0.905f, 0.812f, 0.475f));
    palette.is_light = true;
    emit palette.theme_changed(true);
    EXPECT_EQ(bg->colour(true), QColor::fromRgbF(0.357f, 0.56f, 0.85f));
    Services::remove("Palette");
}

}  // namespace

#include "particle_background_test.moc"
