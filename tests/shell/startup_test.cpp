/*
 * Runs the app's start on a stage with hand-stepped frames and checks where it ends up. The first
 * tests register the real screens, go to the intro through the BackButton service and follow the
 * chain from intro through boot to login, counting boot openings on the stage's change signal. The
 * later ones stop and start the services on the same stage to see what a new start reads from
 * disk. The fixture has already started the services once, so a test that writes files must stop
 * them first and start them again afterwards.
 */
#include "support/AppFixture.h"
#include "support/ReturningLearner.h"

#include "app/Startup.h"
#include "cloud/BackendService.h"
#include "engine/ConfigFile.h"
#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Dialogs.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "shell/Intro.h"
#include "teacher/AIServiceManager.h"

namespace {

// An intro whose video "plays" until the test ends it.
class PlayingIntro : public Intro {
protected:
    // True reports a running video, so the intro stays until video_ended() is called or its own
    // time limit passes.
    bool start_video() override { return true; }
};

class StartupTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        // This must come after register_screens(), as it takes over the path the real intro was
        // registered under.
        ScreenRegistry::instance().add("ui/Intro", [] { return new PlayingIntro; });
    }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    int boots_opened = 0;
    // Each call adds one more connection, so a test that calls it again has to disconnect first,
    // or one boot would count twice.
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
    // Three outcomes: the video ends at 3 s and the intro leaves then; it never ends and the limit
    // moves on at 11 s; it would end at 20 s, but the limit comes first.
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
            // The loop's path check protects this raw pointer: once another screen is current, the
            // intro is no longer called.
            if (c.video_ends_at >= 0 && t >= c.video_ends_at && intro) intro->video_ended();
            frames(1);
            t += 1.0 / 60.0;
        }
        EXPECT_NEAR(t, c.leaves_at, 0.1);
        // In the first case this runs from 3 s to about 15 s, past the 11 s limit, so a limit
        // still armed would open boot a second time.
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
    // A single frame has to carry the whole chain from intro through boot to login, and the line
    // after next checks that no step of it stays in the back history.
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
    // The intro is done as soon as its video ends, although the refused request has not yet
    // changed the screen.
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
    // Comparing pointers matters here: two separate objects would both be found, yet each would
    // hold its own state.
    EXPECT_EQ(Services::find("FlashcardManagerAutoload"), cards);
    for (const char* name : {"Lessons", "SRS"}) EXPECT_NE(Services::find(name), nullptr) << name;
    Startup::stop_services();
    EXPECT_EQ(Services::find("FlashcardManagerAutoload"), nullptr);
    Startup::start_services(stage);  // the fixture stops them again
}
}  // namespace

namespace {
using ReturningLearner::Sealing;

// A returning learner's start opens three sealed files (the backend session, the Facebook
// account, the AI key) before the first screen; the device id is stretched once for all three.
class ReturningStartTest : public StageFixture, public ::testing::WithParamInterface<Sealing> {
protected:
    // The override is process-wide and would otherwise carry over into the next test.
    void TearDown() override {
        Device::set_unique_id_override({});
        StageFixture::TearDown();
    }
    void expect_signed_in() const {
        EXPECT_EQ(Services::get<BackendService>("Backend")->cloud_student_id(), ReturningLearner::CLOUD_USER);
        EXPECT_EQ(Services::find("FacebookAuth")->property("account_id").toString(), ReturningLearner::FACEBOOK_ACCOUNT);
        EXPECT_EQ(Services::get<AIServiceManager>("AI")->api_key(), ReturningLearner::AI_KEY);
    }
    // The key is one Base64 value inside a config file, so it is decoded before its leading bytes
    // can be compared with those of the two files that are sealed whole.
    static QByteArray sealed_ai_key() {
        ConfigFile file;
        file.load(Paths::user_file(AIServiceManager::KEY_FILE));
        return QByteArray::fromBase64(file.get_value("gemini", "key").toString().toLatin1());
    }
    static QByteArray read(const QString& path) {
        QByteArray bytes;
        Files::read_capped(path, 4096, &bytes);
        return bytes;
    }
};

TEST_P(ReturningStartTest, OpensEverySealedFileWithOneStretchingOfTheDeviceId) {
    Startup::stop_services();
    // A fresh random id for each parameter keeps a stretching remembered from an earlier run from
    // lowering the count.
    Device::set_unique_id_override("device-" + Crypto::secure_random_bytes(8).toHex());
    // The counter runs for the whole process, so only differences from a starting value mean
    // anything.
    const int before = Crypto::pbkdf2_runs_for_tests();
    ReturningLearner::write(GetParam());
    Startup::start_services(stage);
    expect_signed_in();
    // The process seals and opens all three with one stretching. Older files cost a run each to
    // seal and, once, to open: they are sealed again the current way.
    EXPECT_EQ(Crypto::pbkdf2_runs_for_tests() - before, GetParam() == Sealing::Older ? 3 + 3 + 1 : 1);
    // With older files this also proves the resealing, since they were written the older way and
    // start_services() was the only step in between.
    for (const QByteArray& sealed :
         {read(ReturningLearner::session_path()), read(ReturningLearner::facebook_path()), sealed_ai_key()})
        EXPECT_TRUE(sealed.startsWith("QLS2"));

    const QByteArray session = read(ReturningLearner::session_path());
    Startup::stop_services();
    const int again = Crypto::pbkdf2_runs_for_tests();
    Startup::start_services(stage);
    expect_signed_in();
    EXPECT_EQ(Crypto::pbkdf2_runs_for_tests(), again) << "the id stays stretched for the run";
    EXPECT_EQ(read(ReturningLearner::session_path()), session) << "a current file is left as it is";

    // On another device none of them opens, and none is replaced.
    Startup::stop_services();
    // A different id gives a different key. The unchanged session bytes at the end show that
    // failing to open a file does not overwrite it, so the learner's own device could still read
    // it.
    Device::set_unique_id_override("device-two");
    Startup::start_services(stage);
    EXPECT_EQ(Services::get<BackendService>("Backend")->cloud_student_id(), QString());
    EXPECT_EQ(Services::find("FacebookAuth")->property("account_id").toString(), QString());
    EXPECT_NE(Services::get<AIServiceManager>("AI")->api_key(), ReturningLearner::AI_KEY);
    EXPECT_EQ(read(ReturningLearner::session_path()), session);
}

// The names must be unique within the suite: a further Sealing value would also be called "Older"
// here and needs its own branch.
INSTANTIATE_TEST_SUITE_P(Startup, ReturningStartTest, ::testing::Values(Sealing::Current, Sealing::Older),
                         [](const auto& info) { return info.param == Sealing::Current ? "Current" : "Older"; });
}  // namespace
