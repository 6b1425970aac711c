#pragma once
#include "engine/Http.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

class QImage;

// The global service `AI`: the app's one client of AI text-generation services. Started after
// `Backend`, it reads once its key file gemini.cfg and the packaged gemini_default.json (keys,
// models, proxy, chat providers), then its solution bank solutions_bank.json; the reply cache
// ai_cache.json, megabytes after a while, is read once when it is first used, so it never holds up
// the app's start. It also keeps the daily count of photo corrections. Keys are never logged,
// shown or written in the clear.
//
// Requests run one at a time (`is_busy()`): each operation checks, spends the day's attempt, builds
// one generateContent request and hands it to the transport, which answers from the reply cache or
// asks the chat providers (text only) and Gemini in turn, with its tries and waits on the frame
// clock. The outcome comes on the signals, which carry no request id.
class AIServiceManager : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE(<QImage>)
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

    // Texts of the teacher operations.
    static inline const QString UNAVAILABLE_MESSAGE =
        QStringLiteral("الأستاذ الذكي غير متاح الآن. حاول لاحقًا؛ يمكنك متابعة الدروس والحلول المحفوظة.");
    static inline const QString NO_IMAGE_MESSAGE = QStringLiteral("لا توجد صورة.");
    static inline const QString PHOTO_BUSY_MESSAGE = QStringLiteral("المعالجة قيد التنفيذ، انتظر قليلاً.");
    static inline const QString GRADING_BUSY_MESSAGE = QStringLiteral("التصحيح قيد التنفيذ، انتظر قليلاً.");
    static inline const QString UNREADABLE_MESSAGE = QStringLiteral("لم أستطع قراءة الرد من الخدمة.");
    static const QString CORRECTION_INSTRUCTIONS;
    static const QString VERDICT_RULE;

    // Transport.
    static constexpr int _MAX_ATTEMPTS = 2;
    static constexpr double _RETRY_BASE_DELAY = 0.8;
    static constexpr double GEMINI_TIMEOUT = 25.0, FAST_GEMINI_TIMEOUT = 20.0;
    static constexpr double CHAT_TIMEOUT = 25.0, FAST_CHAT_TIMEOUT = 8.0;
    static constexpr int UPLOAD_MAX_SIDE = 1280;
    static constexpr int UPLOAD_JPEG_QUALITY = 80;
    // A Gemini key of this form is an access token, sent as a bearer token.
    static inline const QString ACCESS_TOKEN_PREFIX = QStringLiteral("ya");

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

    // Teacher operations; the outcome comes on the signals below.
    Q_INVOKABLE void correct_text(const QString& statement, const QString& student_solution,
                                  const QString& reference_solution = QString());
    Q_INVOKABLE void solve_text(const QString& statement, const QString& reference_solution = QString());
    Q_INVOKABLE void correct_image(const QString& statement, const QImage& image,
                                   const QString& reference_solution = QString());
    Q_INVOKABLE void grade_text(const QString& statement, const QString& student_solution, double max_points,
                                const QString& reference_solution = QString());
    // A photographed answer corrected without a statement (the chapter quizzes' photo check).
    Q_INVOKABLE void request_gemini_analysis(const QImage& image);

    void _send(const nlohmann::json& parts, int max_tokens = 2048, bool fast_correction = false);
    static double _parse_score(const QString& feedback, double max_points);
    QString _audience_line() const;
    QString _teacher_system() const;
    static QImage _downscale_for_upload(const QImage& src, int max_side);
    // The Base64 text of the photo as it is sent: at most UPLOAD_MAX_SIDE, JPEG.
    static QByteArray _encode_for_upload(const QImage& image);
    QString _teacher_limit_message() const { return DAILY_LIMIT_MESSAGE; }
    QString _server_error_message(int, const QString&) const { return UNAVAILABLE_MESSAGE; }

    // Transport. Every leg answers once through done, on the main loop, unless the service is gone.
    struct Result {
        int code = -1;  // the HTTP status; -1 when none came
        QString text;   // the reply body (the extracted reply text for the chat legs)
    };
    using ResultFn = std::function<void(const Result&)>;
    struct Signature {
        QString system, user;
        bool text_only = true;
    };
    static nlohmann::json _body(const QString& system, const nlohmann::json& parts, double temperature,
                                int max_tokens);
    void _post_gemini(const nlohmann::json& body, ResultFn done);
    // The Gemini legs take the request's JSON text.
    void _post_gemini_rotating(const QByteArray& body, ResultFn done);
    void _post_gemini_once(const QByteArray& body, int max_attempts, ResultFn done);
    void _post_openai_chat(const QString& endpoint, const QString& api_key, const QStringList& models,
                           const QString& system_text, const QString& user_text, const QString& provider, bool fast,
                           ResultFn done);
    void _post_groq(const QString& system, const QString& user, ResultFn done);
    void _post_cerebras(const QString& system, const QString& user, ResultFn done);
    void _post_openrouter(const QString& system, const QString& user, ResultFn done);
    void _run_fast_correction(const QString& system, const QString& user, ResultFn done);
    void _run_fallbacks(const QString& system, const QString& user, ResultFn done);
    static Signature _request_signature(const nlohmann::json& body);
    static QString _extract_text(const QString& reply);
    static QString _extract_text_openai(const QString& reply);
    static QString _wrap_as_gemini(const QString& reply);
    QUrl _endpoint() const;  // Gemini direct or through the proxy
    Http::Headers _gemini_headers() const;
    QString _proxy_base() const;
    QUrl _proxy_provider_url(const QString& provider) const;
    Http::Headers _proxy_headers() const;
    QString _stable_user_id() const;
    int key_cursor() const { return _key_cursor; }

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

signals:
    void correction_started();
    void correction_completed(bool success, const QString& feedback);
    void analysis_completed(bool is_correct, int xp_reward, const QString& message);
    void grading_completed(bool success, double score, const QString& feedback);

private:
    // Sets the busy flag, announces the request, posts it and clears the flag before done runs.
    void _run(const nlohmann::json& body, bool fast, ResultFn done);
    QUrl _proxy_url_with(const QString& name, const QString& value) const;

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
