#include "support/AppFixture.h"

#include "app/Startup.h"
#include "engine/Dialogs.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "shell/Intro.h"

namespace {

// An intro whose video "plays" until the test ends it.
class PlayingIntro : public Intro {
protected:
    bool start_video() override { return true; }
};

class StartupTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        ScreenRegistry::instance().add("ui/Intro", [] { return new PlayingIntro; });
    }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    int boots_opened = 0;
    void count_boots() {
        QObject::connect(stage, &Stage::current_screen_changed, stage, [this](QWidget* s) {
            if (ScreenRegistry::path_of(s) == "ui/Boot") ++boots_opened;
        });
    }
};

TEST_F(StartupTest, IntroMovesOnOnceWhicheverComesFirst) {
    struct Case {
        double video_ends_at;  // seconds; < 0: never
        double leaves_at;
    };
    const Case cases[] = {{3.0, 3.0}, {-1.0, 11.0}, {20.0, 11.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video_ends_at);
        boots_opened = 0;
        count_boots();
        ASSERT_EQ(nav()->change_scene("ui/Intro"), NavStatus::Success);
        frames(2);
        auto* intro = qobject_cast<Intro*>(stage->current_screen());
        ASSERT_NE(intro, nullptr);
        double t = 0;
        while (t < 25.0 && current_path() == "ui/Intro") {
            if (c.video_ends_at >= 0 && t >= c.video_ends_at && intro) intro->video_ended();
            frames(1);
            t += 1.0 / 60.0;
        }
        EXPECT_NEAR(t, c.leaves_at, 0.1);
        seconds(12);  // the later of the two sources fires into nothing
        EXPECT_EQ(boots_opened, 1);
        EXPECT_EQ(current_path(), "ui/LoginScreen");
        QObject::disconnect(stage, &Stage::current_screen_changed, stage, nullptr);
    }
}

TEST_F(StartupTest, WithoutAVideoTheAppReachesTheLoginScreenInItsFirstFrame) {
    ScreenRegistry::instance().add("ui/Intro", [] { return new Intro; });
    count_boots();
    ASSERT_EQ(nav()->change_scene("ui/Intro"), NavStatus::Success);
    frames(1);
    EXPECT_EQ(current_path(), "ui/LoginScreen");
    EXPECT_EQ(nav()->history_size(), 0);
    EXPECT_EQ(boots_opened, 1);
    // The chain still ends as one change: a press in that frame is refused, the next frame's is not.
    EXPECT_EQ(nav()->change_scene("ui/MainMenu"), NavStatus::Busy);
    frames(1);
    EXPECT_FALSE(nav()->is_navigating());
    QObject::disconnect(stage, &Stage::current_screen_changed, stage, nullptr);
}

TEST_F(StartupTest, BackOnTheIntroAsksToLeave) {
    ASSERT_EQ(nav()->change_scene("ui/Intro"), NavStatus::Success);
    frames(2);
    seconds(0.2);
    nav()->go_back();
    frames(2);
    ASSERT_NE(nav()->exit_dialog(), nullptr);
    EXPECT_FALSE(nav()->exit_dialog()->isHidden());
}

TEST_F(StartupTest, ABusyRefusalIsAskedAgainAfterTheChange) {
    // A back press accepted in the frame the video ends makes the first request busy.
    ASSERT_EQ(nav()->change_scene("ui/Intro"), NavStatus::Success);
    frames(2);
    auto* intro = qobject_cast<Intro*>(stage->current_screen());
    seconds(0.2);
    nav()->go_back();
    intro->video_ended();
    EXPECT_TRUE(intro->done());
    frames(2);
    nav()->exit_dialog()->cancel();
    frames(8);
    EXPECT_EQ(current_path(), "ui/LoginScreen");
}

}  // namespace

namespace {
using StartedServicesTest = StageFixture;

TEST_F(StartedServicesTest, TheFlashcardServiceIsOneObjectUnderBothNames) {
    QObject* cards = Services::find("FlashcardManager");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(Services::find("FlashcardManagerAutoload"), cards);
    for (const char* name : {"Lessons", "SRS"}) EXPECT_NE(Services::find(name), nullptr) << name;
    Startup::stop_services();
    EXPECT_EQ(Services::find("FlashcardManagerAutoload"), nullptr);
    Startup::start_services(stage);  // the fixture stops them again
}
}  // namespace
