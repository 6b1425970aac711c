#pragma once
// A temporary data folder with a 3AS mathematics learner, for the stores keyed by year and stream.
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QTemporaryDir>

struct BenchLearner {
    QTemporaryDir dir;
    PlayerProfileManager profile;
    ContentFilter filter;
    BenchLearner() {
        Paths::set_data_dir(dir.path());
        Services::add(QStringLiteral("Profile"), &profile);
        Services::add(QStringLiteral("ContentFilter"), &filter);
        profile.set_identity(QStringLiteral("Amina"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    }
    ~BenchLearner() { Services::clear(); }
};
