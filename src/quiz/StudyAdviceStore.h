#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

class QObject;

// Per learner: the latest study advice rows and the fingerprints of the questions already shown,
// in one compact JSON file named by the learner context key. Every call reads the file again and
// trusts only a file that passes every check (bytes unchanged since the last read or write are not
// parsed again); a file that fails is never replaced. Writes are synchronous and atomic, so
// save()'s answer, revision() and the caller's `save_ok` tell what is on disk.
class StudyAdviceStore {
public:
    static const QString DIRECTORY;  // "study_advice_v1", in the data folder
    static constexpr qint64 MAX_BYTES = 524288;
    static constexpr int MAX_ROWS = 40;
    static constexpr int MAX_SEEN = 4096;
    static constexpr int SCHEMA = 1;
    static constexpr const char* REVISION_KEY = "study_advice_revision";  // main-loop metadata

    // Raised by one after every successful save; 0 when never raised or without a main loop.
    static qint64 revision();
    static bool valid(const nlohmann::json& row);

    // {"ok": bool, "rows": [row...], "seen": ["<64 hex>"...]}, as stored, oldest seen first.
    // ok false (with both lists empty) without a learner or for a file that cannot be trusted;
    // ok true with empty lists when the learner has no file yet.
    static nlohmann::json load_rows(const QObject* root = nullptr);
    // Merges rows (rows or proposals: only the row keys are kept) and the fingerprints of questions
    // shown into the file of expected_owner; true when the file was written.
    static bool save(const QObject* root, const QString& expected_owner, const nlohmann::json& rows,
                     const QStringList& exposures = {});

    static QString file_path(const QString& key);
};
