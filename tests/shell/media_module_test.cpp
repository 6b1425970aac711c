#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/UnusableModules.h"

#include "app/Startup.h"
#include "engine/Audio.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/plugins/CameraFeeds.h"
#include "engine/plugins/DesktopLiveBroadcaster.h"
#include "engine/plugins/MediaModule.h"
#include "shell/BackButtonManager.h"
#include "shell/Intro.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

// QtMultimedia lives in a module loaded on first need. Without it (not installed, damaged, or some
// other library under its name) the app is silent, the intro has no video and there is no camera
// or microphone, with a warning; it never fails.
class MediaModuleTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        module = MediaModule::file();
        // A packaged intro video, so the intro asks for the module.
        ASSERT_TRUE(_packaged.isValid());
        QDir(_packaged.path()).mkpath(QStringLiteral("intro"));
        QFile video(_packaged.filePath(Intro::VIDEO_RESOURCE));
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        video.write("not a video");
        video.close();
        Paths::set_packaged_override(_packaged.path());
    }
    void TearDown() override {
        MediaModule::set_file(module);
        StageFixture::TearDown();
    }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    QString module;
    QTemporaryDir _packaged;
};

TEST_F(MediaModuleTest, WithoutTheModuleTheAppIsSilentAndHasNoVideoOrCamera) {
    const auto cases = unusable_modules(QDir(_data->path()), MediaModule::FILE_NAME);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        MediaModule::set_file(c.file);
        EXPECT_EQ(MediaModule::get(), nullptr);
        EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("media: no QtMultimedia module")).size(), 1);
        MediaModule::get();  // reported once
        EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("media: no QtMultimedia module")).size(), 1);

        // A sound still plays by the frame clock, unheard.
        AudioPlayer player(QStringLiteral("SFX"), nullptr);
        player.set_stream(SoundStream::load(QStringLiteral("audio/sfx/win.ogg")));
        EXPECT_FALSE(AudioPlayer::device_available());
        player.play();
        EXPECT_TRUE(player.is_playing());
        seconds(1.2);
        EXPECT_FALSE(player.is_playing());

        // The intro goes straight on, as without a packaged video.
        ASSERT_EQ(nav()->change_scene("ui/Intro"), NavStatus::Success);
        frames(1);
        EXPECT_EQ(current_path(), "ui/LoginScreen");
        frames(1);

        CameraFeeds::instance().set_watching(true);
        EXPECT_TRUE(CameraFeeds::instance().watching());
        EXPECT_TRUE(CameraFeeds::instance().feeds().isEmpty());
        CameraFeeds::instance().set_watching(false);

        // The microphone cannot be taken: a broadcast with it ends in the start error.
        QWidget source;
        source.resize(40, 80);
        DesktopLiveBroadcaster broadcaster(&source);
        EXPECT_TRUE(broadcaster.start(QStringLiteral("rtmps://127.0.0.1:9/live/key"), true, 720));
        EXPECT_EQ(broadcaster.getState(), QStringLiteral("error_start"));
    }
}

TEST_F(MediaModuleTest, WithTheModuleThePackagedVideoIsShownUntilItEnds) {
    ASSERT_NE(MediaModule::get(), nullptr);
    ASSERT_EQ(nav()->change_scene("ui/Intro"), NavStatus::Success);
    frames(1);
    auto* intro = qobject_cast<Intro*>(stage->current_screen());
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->findChild<QWidget*>(QStringLiteral("Video")), nullptr);
    // This file cannot be played: it ends at once when the player says so, after 11 s at most.
    seconds(Intro::MAX_SECONDS + 0.5);
    EXPECT_EQ(current_path(), "ui/LoginScreen");
}

}  // namespace
