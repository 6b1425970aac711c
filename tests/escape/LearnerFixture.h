#pragma once
#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/AppLifecycle.h"
#include "support/AppFixture.h"

#include <memory>

// A temporary data folder with a profile and content filter of its own, and a 3AS mathematics
// learner: the stores key their progress by the learner's year and stream.
class LearnerFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        _profile = std::make_unique<PlayerProfileManager>();  // once the data folder is the test's
        _filter = std::make_unique<ContentFilter>();
        Services::add(QStringLiteral("Profile"), _profile.get());
        Services::add(QStringLiteral("ContentFilter"), _filter.get());
        learner("3AS", "mathematics");
    }
    static void learner(const char* year, const char* stream) {
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("Amina"), QString::fromLatin1(year), QString::fromLatin1(stream));
    }
    void TearDown() override {
        _filter.reset();
        _profile.reset();  // while its data folder is still there
        AppFixture::TearDown();
    }
    std::unique_ptr<PlayerProfileManager> _profile;
    std::unique_ptr<ContentFilter> _filter;
};

// LearnerFixture plus the lifecycle service, for what holds or settles while the app is paused.
class LifecycleFixture : public LearnerFixture {
protected:
    void SetUp() override {
        LearnerFixture::SetUp();
        lifecycle = std::make_unique<AppLifecycle>(nullptr);
        Services::add(QStringLiteral("AppLifecycle"), lifecycle.get());
    }
    void TearDown() override {
        Services::remove(QStringLiteral("AppLifecycle"));
        lifecycle.reset();
        LearnerFixture::TearDown();
    }
    std::unique_ptr<AppLifecycle> lifecycle;
};
