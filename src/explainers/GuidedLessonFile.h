#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// The guided labs' packaged lessons and their per-topic progress records.
namespace GuidedLessonFile {

constexpr int STEPS = 6;
constexpr qint64 MAX_LESSON_BYTES = 4 * 1024 * 1024;
constexpr qint64 MAX_PROGRESS_BYTES = 256 * 1024;

struct Step {
    QString title, body, math, easy, why;
    QStringList options;
    int answer = -1;
};
struct Lesson {
    QString title;  // whole, as in the file
    QString goal;
    QList<Step> steps;  // always six
    QString picker_title() const { return title.section(QLatin1Char(':'), 0, 0); }
};

// The usable lessons of a parsed file by topic id. A lesson of fewer than six steps, or whose
// question step has no option at its answer, could never be gone through and counts as absent.
QHash<QString, Lesson> lessons_from(const nlohmann::json& file);
// The packaged file read and parsed; empty when missing, broken or no object.
QHash<QString, Lesson> read_packaged(const QString& relative);

struct Progress {
    int step = 0;
    bool passed = false;
    QSet<int> visited;
    std::optional<double> m, degrees;  // read for the topic that keeps one
    bool complete() const { return passed && visited.size() == STEPS; }
};
// A record as the labs read it: a non-object counts as empty, numbers are clamped.
Progress progress_from(const nlohmann::ordered_json& record, const QString& topic);
nlohmann::ordered_json record_of(const Progress& progress, const QString& topic);

}  // namespace GuidedLessonFile
