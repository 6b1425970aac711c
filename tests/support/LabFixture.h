/*
 * SetUp registers the screens and services, redirects the lesson folder, then shows the stage on a
 * menu that leave() can go back to. open_lab hands its topic to the player through a static member
 * before changing scene, then asks the player for the lab it hosts. The topic, the lesson list and
 * the folder override are process-wide, so SetUp and TearDown both set them to a known state.
 */
#pragma once
// The explainer screen with both guided labs registered, over the tests' small lesson files, a
// learner profile with the curriculum's years and streams, and a phone-sized stage.
#include "support/AppFixture.h"
#include "support/TestScreens.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerPlayer.h"
#include "explainers/GuidedExplainer3AS.h"
#include "explainers/GuidedExplainerSchool.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/PlayerProfileManager.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"

#include <QFile>
#include <memory>
#include <nlohmann/json.hpp>

class LabFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({QStringLiteral("test/Menu")});
        ScreenRegistry::instance().add(ExplainerPlayer::PATH, [](QWidget* parent) { return new ExplainerPlayer(parent); });
        ScreenRegistry::instance().add(GuidedExplainer3AS::PATH, [](QWidget* parent) { return new GuidedExplainer3AS(parent); });
        ScreenRegistry::instance().add(GuidedExplainerSchool::PATH,
                                       [](QWidget* parent) { return new GuidedExplainerSchool(parent); });
        // Registered by address: the fixture keeps ownership of the curriculum and the profile, so
        // both must outlive their use through Services.
        Services::add(QStringLiteral("Curriculum"), &curriculum);
        profile = std::make_unique<PlayerProfileManager>();
        profile->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
        Services::add(QStringLiteral("Profile"), profile.get());
        Paths::set_packaged_override(source_path(QStringLiteral("tests/fixtures/guided_explainers")));
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        stage->resize(412, 915);
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }
    void TearDown() override {
        // A source installed by a test would otherwise stay in place for the next one.
        GameSessionGuard::reduced_motion_source = nullptr;
        Paths::set_packaged_override(QString());
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        StageFixture::TearDown();
        // Freed only after the base teardown, so the profile is still alive while the base takes
        // its own parts down.
        profile.reset();
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    template <class Lab>
    Lab* open_lab(const QString& topic) {
        ExplainerPlayer::requested_topic = topic;
        nav()->change_scene(ExplainerPlayer::PATH);
        frames(3);
        auto* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
        // Null when another screen is showing, when the player hosts no lab, or when the lab is of
        // another type than Lab.
        return player ? qobject_cast<Lab*>(player->hosted_lab()) : nullptr;
    }
    void leave() {
        seconds(0.25);  // past the back key's debounce
        nav()->go_back();
        seconds(1.0);
    }
    static QString text(const MathTeXLabel* label) { return label ? label->_source : QStringLiteral("(none)"); }
    // A file of the data folder once its queued write has landed; null when missing or broken.
    nlohmann::json data_json(const QString& name) const {
        // Without the flush, the read could find the file as it was before the last queued write.
        Files::flush_writes();
        QFile f(data_path(name));
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        return nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
    }
    // A failed open marks the test as failed but returns only from this helper, so the test body
    // carries on.
    void write_data(const QString& name, const QByteArray& bytes) {
        QFile f(data_path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    Curriculum curriculum;
    std::unique_ptr<PlayerProfileManager> profile;
};
