#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <vector>

class MathRunnerModel;

// The record challenge: six questions fixed by the year, the question mode and the topic set,
// played at one speed, scored on accuracy, control and the best chain, against the ghost of the
// best attempt stored on this device. Records live in one folder, one file per challenge id.
class MathRunnerChallenge {
public:
    static constexpr int VERSION = 1;
    static constexpr double STEP = 0.5;
    static constexpr qint64 MAX_BYTES = 180000;
    static constexpr int MAX_RECORDS = 24;
    static constexpr int MAX_SCORE = 6400;
    static constexpr int QUESTIONS = 6;
    static constexpr int SAMPLES = 101;  // 0 to 50 every STEP

    struct GateResult {
        bool correct = false;
        int coins = 0;
        int dodges = 0;
        int skill = 0;
        int cumulative = 0;
    };
    struct GhostSample {
        double distance = 0.0;
        double x = 0.0;
        double y = 0.0;
        bool slide = false;
        int score = 0;
    };
    using Trace = std::vector<GhostSample>;
    struct Record {
        int version = VERSION;
        QString id;
        int score = 0;
        std::array<GateResult, QUESTIONS> gates{};
        std::array<Trace, QUESTIONS> traces;
    };
    // Filled by pose_at and handed back by reference: read it at once.
    struct GhostPose {
        bool visible = false;
        double x = 0.0;
        double y = 0.0;
        bool slide = false;
        int score = 0;
    };
    struct Result {
        int score = 0;
        int previous_best = 0;
        int best_score = 0;
        bool new_record = false;
        bool saved = false;
        bool had_ghost = false;
        bool save_failed = false;
    };

    QString store_dir;
    QString id;
    std::vector<int> pool;
    std::optional<Record> ghost;
    std::array<Trace, QUESTIONS> traces;
    std::array<std::optional<GateResult>, QUESTIONS> gates;
    std::optional<Result> result;

    // The store folder in the app's data folder; another one for tests and tools.
    MathRunnerChallenge();
    explicit MathRunnerChallenge(QString folder);

    bool begin(MathRunnerModel& model, const QString& year, bool reflex, const std::vector<int>& topics);
    static int movement(int coins, int dodges);
    static int chain(int best_streak);
    int movement_total(const MathRunnerModel& model) const;
    int score(const MathRunnerModel& model) const;
    void gate_completed(const MathRunnerModel& model);
    void capture(const MathRunnerModel& model);
    const GhostPose& pose_at(int question_index, double distance);
    int best_score() const;
    std::optional<Result> finish(const MathRunnerModel& model);
    bool valid_record(const nlohmann::json& data) const;
    std::optional<Record> load_record() const;

    // The configuration text a pool of the year and mode is keyed by.
    static QString configuration(const QString& year, bool reflex, const std::vector<int>& sorted_pool);
    // The record as stored, and back from a value valid_record accepted.
    static nlohmann::json to_json(const Record& record);
    static Record from_json(const nlohmann::json& data);
    QString record_path(const QString& extension) const;  // ".json", ".bak" or ".tmp"

private:
    bool _write_record(const Record& record);
    bool _read_valid(const QString& path, nlohmann::json* out) const;
    void _prune();

    // The last movement state capture saw, and the question it belongs to.
    int _raw_index = -1;
    double _raw_distance = 0.0;
    double _raw_x = 0.0;
    double _raw_y = 0.0;
    bool _raw_slide = false;
    int _next_sample = 0;
    int _cursor = 0;
    int _cursor_index = -1;
    GhostPose _pose;
};
