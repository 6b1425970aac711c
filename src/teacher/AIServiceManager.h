#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

// The global service `AI`: the app's one client of AI text-generation services. Started after
// `Backend`, it reads once its key file gemini.cfg and the packaged gemini_default.json (keys,
// models, proxy, chat providers), then its solution bank solutions_bank.json; the reply cache
// ai_cache.json, megabytes after a while, is read once when it is first used, so it never holds up
// the app's start. It also keeps the daily count of photo corrections. Keys are never logged,
// shown or written in the clear.
class AIServiceManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DAILY_LIMIT_MESSAGE READ daily_limit_message CONSTANT)
public:
    static inline const QString DAILY_LIMIT_MESSAGE =
        QStringLiteral("أحسنت المحاولة اليوم. راجع التصحيح على مهلك، وعد غدًا لمحاولة جديدة.");
    static inline const QString DEFAULT_MODEL = QStringLiteral("gemini-2.5-flash");
    static const QStringList _DEPRECATED_MODELS;
    static const QStringList _GROQ_DEFAULT_MODELS;
    static const QStringList _CEREBRAS_DEFAULT_MODELS;
    static const QStringList _OR_DEFAULT_MODELS;
    static constexpr int _CACHE_MAX = 200000;
    // Reads of the cache and the bank stop here: room for _CACHE_MAX entries of about a kilobyte.
    static constexpr qint64 STORE_MAX_BYTES = qint64(_CACHE_MAX) * 1024;
    static constexpr qint64 PACKAGED_MAX_BYTES = 1024 * 1024;
    static constexpr int _photo_cap = 2;
    static inline const QString KEY_FILE = QStringLiteral("gemini.cfg");
    static inline const QString PACKAGED_FILE = QStringLiteral("gemini_default.json");
    static inline const QString CACHE_FILE = QStringLiteral("ai_cache.json");
    static inline const QString BANK_FILE = QStringLiteral("solutions_bank.json");
    static inline const QString LEGACY_PHOTO_FILE = QStringLiteral("photo_quota.cfg");

    explicit AIServiceManager(QObject* parent = nullptr);
    ~AIServiceManager() override;

    QString daily_limit_message() const { return DAILY_LIMIT_MESSAGE; }

    Q_INVOKABLE bool is_busy() const { return _busy; }
    Q_INVOKABLE bool has_key() const;
    Q_INVOKABLE bool using_proxy() const { return !_proxy_url.trimmed().isEmpty(); }
    Q_INVOKABLE bool has_groq() const;
    Q_INVOKABLE bool has_cerebras() const;
    Q_INVOKABLE bool has_openrouter() const;
    bool _has_any_fallback() const { return has_groq() || has_cerebras() || has_openrouter(); }

    // Key store and settings, in the order the service loads them.
    void _load_key();
    void _load_baked_proxy();
    void _load_baked_default();
    QStringList _parse_key_array(const QStringList& plain, const QStringList& obfuscated) const;
    void _build_rotation_list();
    void _load_openrouter_config();
    QString _baked_default_key() const;
    void _save_key() const;

    // Reply cache.
    static QString _cache_key(const QString& mode, const QByteArray& payload);
    // The key of a generateContent request body under the current model.
    QString _request_cache_key(const QByteArray& compact_sorted_body) const;
    QString _cache_get(const QString& key);
    void _cache_put(const QString& key, const QString& value);
    void _load_cache();
    void _save_cache();
    Q_INVOKABLE void clear_cache();
    int cache_size();
    QStringList cache_keys();  // in their order

    // Solution bank.
    static QString _qhash(const QString& statement);
    Q_INVOKABLE QString get_saved_solution(const QString& exercise_id, const QString& statement = QString()) const;
    Q_INVOKABLE void save_solution(const QString& exercise_id, const QString& text, const QString& statement = QString());
    // The saved solution, else the backend's shared one; done runs once, at once or after the
    // backend's wait (not at all when this service is gone by then).
    void fetch_solution(const QString& exercise_id, const QString& statement, std::function<void(const QString&)> done);
    void _load_solution_bank();
    void _save_solbank() const;
    void _push_solution_to_cloud(const QString& exercise_id, const QString& qhash, const QString& solution) const;

    // Daily budget, through TeacherDailyBudget.
    int remaining_today() const;
    bool _reserve_teacher_attempt() const;

    // Photo corrections a day.
    struct PhotoCounts {
        QString owner;
        qint64 corr_count = 0, ocr_count = 0;
        QString corr_day, ocr_day;
        bool foreign_own_file = false;  // the account's own file names another account
    };
    bool _photo_allow(const QString& kind) const;
    void _photo_note(const QString& kind) const;
    Q_INVOKABLE int photos_remaining_today(const QString& kind = QStringLiteral("correct")) const;
    QString _photo_limit_msg(const QString&) const { return DAILY_LIMIT_MESSAGE; }
    PhotoCounts _photo_load() const;
    void _photo_save(const PhotoCounts& counts) const;
    static QString _today_str();
    static QString photo_file_of(const QString& owner);

    // The state the loading leaves, for the transport and for tests.
    const QString& api_key() const { return _api_key; }
    const QStringList& api_keys() const { return _api_keys; }
    const QString& model() const { return _model; }
    const QString& proxy_url() const { return _proxy_url; }
    const QString& proxy_token() const { return _proxy_token; }
    bool groq_enabled() const { return _groq_enabled; }
    bool cerebras_enabled() const { return _cerebras_enabled; }
    bool openrouter_enabled() const { return _or_enabled; }
    const QString& groq_key() const { return _groq_key; }
    const QString& cerebras_key() const { return _cerebras_key; }
    const QString& openrouter_key() const { return _or_key; }
    const QStringList& groq_models() const { return _groq_models; }
    const QStringList& cerebras_models() const { return _cerebras_models; }
    const QStringList& openrouter_models() const { return _or_models; }

private:
    struct Solution {
        QString solution, qhash;
        qint64 ts = 0;
    };
    void _store_solution(const QString& exercise_id, const Solution& entry);

    QString _api_key;
    QStringList _api_keys;
    int _key_cursor = 0;
    QString _model = DEFAULT_MODEL;
    QString _proxy_url, _proxy_token;
    bool _busy = false;
    bool _fast_correction = false;
    bool _groq_enabled = true, _cerebras_enabled = true, _or_enabled = true;
    QString _groq_key, _cerebras_key, _or_key;
    QStringList _groq_models = _GROQ_DEFAULT_MODELS, _cerebras_models = _CEREBRAS_DEFAULT_MODELS,
                _or_models = _OR_DEFAULT_MODELS;

    // The cache in its order, with an index by key; kept as UTF-8, the form it is written in.
    using CacheOrder = std::list<std::pair<std::string, std::string>>;
    void _ensure_cache() {
        if (!_cache_loaded) _load_cache();
    }
    bool _cache_loaded = false;
    CacheOrder _cache_order;
    std::unordered_map<std::string, CacheOrder::iterator> _cache_index;

    std::map<QString, Solution> _bank;
};
