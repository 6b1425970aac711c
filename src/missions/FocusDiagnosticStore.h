#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The 3AS diagnostic report of one learner context key: per module M1 … M9 the counts of the
// basic and applied questions answered, the start stage of the focus quiz and its verdict. One
// compact file per key, read again by every reader, refused whole when any rule fails.
class FocusDiagnosticStore {
public:
    static constexpr const char* DIRECTORY = "focus_diagnostic_v2";
    static constexpr qint64 MAX_BYTES = 32768;
    static constexpr int MAX_ID_LENGTH = 256;

    // A copy of the counts with `recommended_stage` and `label` set; stats is not changed.
    static nlohmann::json classify(const nlohmann::json& stats);
    static int stage_for(const nlohmann::json& stats);
    static bool valid(const nlohmann::json& value, const QString& owner);
    // The current learner's valid report, or an empty object.
    static nlohmann::json load_report(const QObject* root = nullptr);
    // Writes the report when owner is the current learner and it is valid; true only when the
    // file on disk is the new one. A refusal leaves the previous file as it was.
    static bool save(const QObject* root, const QString& owner, const nlohmann::json& report);
    static QString path_of(const QString& owner);
};
