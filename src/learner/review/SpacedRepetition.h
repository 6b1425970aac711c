#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

// One review record per flashcard card id, for the whole device: when the card is next due, how
// easy it has proved, how often it was seen and answered correctly, and why it went wrong. Kept in
// srs_state.json; each change is appended, synced, to srs_state.journal as one line holding the
// whole changed record, so an answer costs one record, not all of them. Loading replays the journal
// over the file; compact() folds it back into the file (atomically) when the app is paused or
// closed and whenever the journal has grown past MAX_JOURNAL_BYTES.
class SpacedRepetitionManager : public QObject {
    Q_OBJECT
public:
    static const QString SAVE_PATH;     // "srs_state.json"
    static const QString JOURNAL_PATH;  // "srs_state.journal"
    static constexpr qint64 MAX_JOURNAL_BYTES = 1024 * 1024;
    static constexpr double DAY = 86400.0;
    static constexpr double START_EASE = 2.5;
    static constexpr double MIN_EASE = 1.3;
    static constexpr double MAX_EASE = 3.0;
    static constexpr double MAX_INTERVAL_DAYS = 36500.0;  // beyond any school career; keeps "due" finite
    static constexpr qint64 MAX_BYTES = 16 * 1024 * 1024;  // some 80,000 records

    explicit SpacedRepetitionManager(QObject* parent = nullptr);
    ~SpacedRepetitionManager() override;

    Q_INVOKABLE void record_result(const QString& card_id, bool correct);
    Q_INVOKABLE void record_error_type(const QString& card_id, const QString& error_type);
    Q_INVOKABLE bool has_record(const QString& card_id) const;
    Q_INVOKABLE bool is_due(const QString& card_id) const;
    Q_INVOKABLE double priority(const QString& card_id) const;
    Q_INVOKABLE QString dominant_error_type(const QString& card_id) const;
    Q_INVOKABLE static QString error_type_label(const QString& error_type);

    nlohmann::json get_record(const QString& card_id) const;  // a copy, or an empty object
    const nlohmann::json& all_records() const;                // card id -> record; read only
    // The cards in ascending priority of their "id", equal priorities in the given order. Points
    // into the given list, which must outlive the result.
    std::vector<const nlohmann::json*> get_due_first(const nlohmann::json& cards) const;
    std::vector<const nlohmann::json*> get_due_first(std::vector<const nlohmann::json*> cards) const;
    int count_due(const nlohmann::json& cards) const;
    nlohmann::json stats() const;  // {"tracked", "due"}
    // Where an unreadable file, or one whose numbers had to be held to their ranges, was kept at
    // start; empty when the file loaded as it was.
    QString set_aside_path() const;
    // Writes every record to the file and drops the journal; nothing when the file is current.
    Q_INVOKABLE void compact();

private:
    void _load();
    void _save(const std::string& changed_id);
    void _replay_journal();
    void _apply_loaded(const std::string& id, nlohmann::json& record, QStringList& held);
    struct State;
    std::unique_ptr<State> _s;
};
