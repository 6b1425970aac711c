#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <optional>

class MathRunnerModel;

// The runner's colour styles, what finished journeys have earned and the style in use, kept in one
// small validated file with a backup copy. Styles change colours only, never questions or scores.
class MathRunnerCollection {
public:
    static constexpr int VERSION = 1;
    static constexpr qint64 MAX_BYTES = 4096;
    static constexpr int MAX_JOURNEYS = 9999;
    static const QStringList IDS;
    static const QStringList TITLES;
    static const QStringList RULES;

    struct State {
        int version = VERSION;
        QString selected = QStringLiteral("islands");
        int journeys = 0;
        bool first_clear = false;
        int best_chain = 0;
        bool perfect_six = false;
        bool operator==(const State&) const = default;
    };
    struct CommitResult {
        bool saved = false;
        QStringList unlocked;
        int previous_chain = 0;
        bool chain_improved = false;
    };
    struct Goal {
        QString style;
        int current = 0;
        int target = 0;
        QString text;
    };

    State data;
    QString path;
    bool load_warning = false;
    bool recovered = false;

    // The file in the app's data folder; another one for tests and tools.
    MathRunnerCollection();
    explicit MathRunnerCollection(QString file);

    static State fresh() { return {}; }
    static bool unlocked(const QString& style, const State& state);
    static QString title(const QString& style);
    static QString rule(const QString& style);
    static bool valid(const nlohmann::json& value);
    static nlohmann::json to_json(const State& state);

    void load_state();
    bool equip(const QString& style);
    std::optional<CommitResult> commit(const MathRunnerModel& model, const QString& token);
    int count_unlocked() const;
    Goal goal() const;

private:
    std::optional<State> _read(const QString& file) const;
    bool _write(const State& state);

    QString _last_token;
    CommitResult _last_result;
};
