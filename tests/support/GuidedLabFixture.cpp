/*
 * Prepares a stage on which guided labs can be opened through the real player and navigation.
 * SetUp registers the screens and the profile before moving to a plain menu screen, and open_lab
 * then navigates from there to the player.
 */
#include "support/GuidedLabFixture.h"
#include "support/TestScreens.h"

#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerPlayer.h"
#include "explainers/GuidedExplainer3AS.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

void GuidedLabFixture::SetUp() {
    StageFixture::SetUp();
    register_test_screens({QStringLiteral("test/Menu")});
    ScreenRegistry::instance().add(ExplainerPlayer::PATH, [](QWidget* parent) { return new ExplainerPlayer(parent); });
    ScreenRegistry::instance().add(GuidedExplainer3AS::PATH, [](QWidget* parent) { return new GuidedExplainer3AS(parent); });
    profile = std::make_unique<PlayerProfileManager>();
    Services::add(QStringLiteral("Profile"), profile.get());
    Paths::set_packaged_override(QString());
    // These are static and would carry over from one test to the next, so they are emptied here
    // and again in TearDown.
    ExplainerPlayer::requested_topic.clear();
    ExplainerPlayer::lesson_topics.clear();
    stage->resize(412, 915);
    stage->show();
    nav()->change_scene(QStringLiteral("test/Menu"));
    frames(2);
}

void GuidedLabFixture::TearDown() {
    Paths::set_packaged_override(QString());
    ExplainerPlayer::requested_topic.clear();
    ExplainerPlayer::lesson_topics.clear();
    StageFixture::TearDown();
    // Released last, so the profile still exists while the base fixture tears down.
    profile.reset();
}

BackButtonManager* GuidedLabFixture::nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

QWidget* GuidedLabFixture::open_lab(const QString& topic) {
    // Set before the scene change, so the topic is already in place when the player is created.
    // The result is null if another screen is showing.
    ExplainerPlayer::requested_topic = topic;
    nav()->change_scene(ExplainerPlayer::PATH);
    frames(3);
    auto* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
    return player ? player->hosted_lab() : nullptr;
}
