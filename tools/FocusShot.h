// Learner files of the focus screens written for the learner the snapshot shows: the diagnostic
// report belongs to their context key and the journey day to today, so neither can be a fixture
// file copied with --data. Only the snapshot tool uses this.
#pragma once
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"
#include "missions/FocusDiagnosticStore.h"
#include "missions/FocusJourneyTracker.h"

#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace FocusShot {

inline nlohmann::json row(const std::string& module, int bt, int bc, int at, int ac) {
    nlohmann::json ids = nlohmann::json::array();
    for (int i = 1; i <= bt + at; ++i) ids.push_back(module + "-q" + std::to_string(i));
    return FocusDiagnosticStore::classify({{"total", bt + at}, {"correct", bc + ac}, {"basic_total", bt}, {"basic_correct", bc},
                                           {"applied_total", at}, {"applied_correct", ac}, {"question_ids", ids}});
}

// "report": a finished diagnostic of three modules; "journey:SECONDS": today's journey day.
inline bool prepare(const QString& spec, QObject* root) {
    if (spec == QLatin1String("report")) {
        const QString owner = AdaptiveChainStore::context(root);
        const nlohmann::json report = {{"schema", 2},
                                       {"owner", owner.toStdString()},
                                       {"completed", true},
                                       {"updated_at", 1789000000},
                                       {"modules", {{"M1", row("M1", 2, 2, 2, 2)}, {"M2", row("M2", 2, 1, 2, 1)}, {"M3", row("M3", 2, 2, 2, 1)}}}};
        if (FocusDiagnosticStore::save(root, owner, report)) return true;
        std::fprintf(stderr, "qalamiro-snap: no diagnostic report without a 3AS learner\n");
        return false;
    }
    bool ok = false;
    const int seconds = spec.section(':', 1).toInt(&ok);
    if (spec.section(':', 0, 0) != QLatin1String("journey") || !ok || seconds < 0) {
        std::fprintf(stderr, "qalamiro-snap: --focus-data takes report or journey:SECONDS\n");
        return false;
    }
    const nlohmann::json day = {{"day", FocusJourneyTracker::today().toStdString()}, {"seconds", seconds}, {"sessions", 2},
                                {"kinds", {{"focus", 1}, {"mission", 1}}}, {"modules", {{"M1", 1}}}};
    return Files::atomic_write(Paths::user_file(QString::fromLatin1(FocusJourneyTracker::SAVE_PATH)), JsonFile::dump_spaces(day));
}

}  // namespace FocusShot
