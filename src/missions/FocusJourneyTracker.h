#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

// Today's focus journey day of the device: {day, seconds, sessions, kinds, modules}, one record
// for the current local day only, written with two-space indentation. No instances.
class FocusJourneyTracker {
public:
    static constexpr const char* SAVE_PATH = "focus_journey_3as.json";
    static constexpr qint64 MAX_SESSION_SECONDS = 3600;

    static QString today();  // the local day, "YYYY-MM-DD"
    // The stored record when it is today's, else a fresh one for today.
    static nlohmann::json load_today();
    // Counts one finished session of kind (and of module, when not empty) and saves.
    static void add_session(const QString& kind, const QString& module, qint64 seconds);
};
