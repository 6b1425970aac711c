#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>
#include <memory>

// The one-level-per-account lock, as the service "LevelLock": the first choice of year and
// stream is kept, one correction is allowed within 12 hours, later changes only in June (which
// opens a new correction window). All accounts of the device share level_lock.json.
class LevelLockManager : public QObject {
    Q_OBJECT
public:
    static inline const QString SAVE_PATH = QStringLiteral("level_lock.json");
    static constexpr double CORRECTION_WINDOW_HOURS = 12.0;
    static constexpr int CHANGE_MONTH = 6;

    explicit LevelLockManager(QObject* parent = nullptr, bool enabled = true);
    ~LevelLockManager() override;

    Q_INVOKABLE bool is_active() const { return _enabled; }
    Q_INVOKABLE QString account_key() const;
    Q_INVOKABLE bool has_lock() const;
    Q_INVOKABLE QString locked_year() const;
    Q_INVOKABLE QString locked_stream() const;
    Q_INVOKABLE double hours_since_first() const;
    Q_INVOKABLE double hours_left_in_window() const;
    Q_INVOKABLE QVariantMap can_change_now() const;
    Q_INVOKABLE QVariantMap evaluate(const QString& new_year, const QString& new_stream) const;
    Q_INVOKABLE void commit(const QString& new_year, const QString& new_stream, const QString& mode);
    Q_INVOKABLE QVariantMap ui_notice() const;

private:
    const nlohmann::json* entry() const;  // the current account's, or null
    bool window_open() const;
    bool is_june() const;
    std::pair<QString, QString> labels() const;  // year part, stream part
    void save() const;

    bool _enabled;
    std::unique_ptr<nlohmann::json> _locks;
};
