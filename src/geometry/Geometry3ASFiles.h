#pragma once
#include "geometry/Geometry3ASModel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json_fwd.hpp>

// The 3AS studio's two files: the packaged labs (texts, presets, challenges) and the learner's
// progress, one file per stream. The progress is kept as read, unknown keys and all; each use
// validates only what it takes.
namespace Geometry3ASFiles {

inline const QString DATA_FILE = QStringLiteral("games/geometry_interactive/geometry_3as.json");
constexpr qint64 MAX_DATA_BYTES = 4 * 1024 * 1024;
constexpr qint64 MAX_SAVE_BYTES = 1024 * 1024;
constexpr int CHALLENGES = 10;

// The stream as a file name's part: blanks trimmed, path and wildcard characters made "_".
QString safe_stream(const QString& stream);
// "geometry_3as_%s_v1.json" in the data folder.
QString save_path(const QString& effective_stream);

// The packaged labs, each an object under its id; false when the file or a lab is missing.
bool read_data(nlohmann::json& out);

// What the studio takes from the progress.
QString last_lab(const nlohmann::json& progress);  // one of the six ids; `complex` otherwise
LabState saved_state(const nlohmann::json& progress, const QString& lab);
int saved_index(const nlohmann::json& progress, const QString& lab);  // 0..9
// A challenge counts once its solved record is a non-empty map.
bool solved(const nlohmann::json& progress, const QString& lab, const QString& id);
bool independent(const nlohmann::json& progress, const QString& lab, const QString& id);
// Puts the lab's state and index, keeping its `done` and any other key, and sets `last_lab`.
void store(nlohmann::json& progress, const QString& lab, const LabState& state, int index);
void mark_solved(nlohmann::json& progress, const QString& lab, const QString& id, bool independent);
nlohmann::json state_json(const LabState& state);

// The progress file of one stream: read once; written only while the learner is a 3AS pupil
// of the stream read at the start. A file that cannot be read is set aside before any write.
class Save {
public:
    explicit Save(QString path);
    ~Save();
    const QString& path() const { return _path; }
    nlohmann::json& progress() { return *_progress; }
    // The report of a file set aside at reading, empty when there was none.
    const QString& aside() const { return _aside; }
    // Writes the progress as compact JSON; false when it was not written.
    bool write();

private:
    QString _path, _aside;
    std::unique_ptr<nlohmann::json> _progress;
    bool _aside_pending = false;  // a damaged file that could not be set aside yet
};

}  // namespace Geometry3ASFiles
