#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>
#include <memory>

// The one-level-per-account lock, as the service "LevelLock": the first choice of year and
// stream is kept, one correction is allowed within 12 hours, later changes only in June (which
// opens a new correction window). All accounts of the device share level_lock.json, each under
// the identity its sign-in verified, never under a value a learner could edit in a file.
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
    void load();
    // The current account's entry, or null. An entry still under the e-mail older versions keyed
    // it by moves to the verified key the first time that account is seen.
    const nlohmann::ordered_json* entry() const;
    QString legacy_key() const;
    bool window_open() const;
    bool is_june() const;
    std::pair<QString, QString> labels() const;  // year part, stream part
    void save() const;

    bool _enabled;
    bool _keep_off_disk = false;  // a damaged file could not be set aside: never write over it
    // The table changes inside const reads when a legacy entry moves to its verified key.
    std::unique_ptr<nlohmann::ordered_json> _locks;
};
