#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

class QDateTime;

// The multiple-choice mock exam's attempts, one file for the device: a JSON array of records,
// oldest first, the newest KEEP at most, rewritten whole with tabs on each hand-in. Reading is
// lenient; a file that is not an array is kept aside before a new array replaces it.
namespace MockExamHistory {

inline const QString FILE_NAME = QStringLiteral("mock_exam_history.json");
constexpr int KEEP = 100;
inline const QString DEFAULT_TARGET = QStringLiteral("امتحان تجريبي");

struct Attempt {
    int pct = 0;  // held to 0 … 100
    qint64 correct = 0;
    qint64 total = 0;
    QString target;
    QString date;
};

struct History {
    std::vector<Attempt> attempts;  // file order; entries that are not records are skipped
    bool malformed = false;         // there is a file, but it cannot be read as an array
};

QString path();  // in the app's data folder
History read(const QString& path);

// One attempt record, its date as "YYYY-MM-DD HH:MM" of the local time.
nlohmann::ordered_json record(const QDateTime& local, double unix_seconds, int pct, int correct, int total,
                              const QString& target, const QString& year, int minutes);
// Appends the record, keeping the newest KEEP; false when the file could not be written.
bool append(const QString& path, const nlohmann::ordered_json& record);

// percent = 100 × right ÷ max(1, total), halves away from zero.
int percent(int right, int total);

struct Stats {
    int count = 0;
    int best = 0;
    int average = 0;  // halves away from zero
    int last = 0;
    std::optional<int> change;  // last − previous, with two attempts or more
};
Stats stats(const std::vector<int>& percentages);

}  // namespace MockExamHistory
