#pragma once
// The started app on a phone-sized stage for a 3AS learner, with a throwaway data folder and a
// fixed clock, for benchmarks of screens.
#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QTemporaryDir>
#include <memory>

struct LearnerApp {
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    LearnerApp() {
        Paths::set_data_dir(data.path());
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    ~LearnerApp() {
        app.reset();
        Files::flush_writes();  // the saves land before the folder goes
    }
    Stage* stage() const { return app->stage(); }
};
