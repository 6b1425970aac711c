/*
 * Declares a sign-in object whose sign_in() returns nothing: the outcome comes through signed_in
 * or sign_in_failed, possibly before the call returns. The account fields are filled after the
 * backend accepts a token or from the cache, so a non-empty account_id() alone does not mean
 * signed in; is_signed_in() answers that.
 */
#pragma once
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

// Google sign-in, as the service "GoogleAuth": drives the sign-in plugin, has the backend check
// the id token and open its session for the same account, and keeps the account in google.cfg.
class GoogleAuthManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString account_id READ account_id)
    Q_PROPERTY(QString email READ email)
    Q_PROPERTY(QString id_token READ id_token)
public:
    // Names passed to the plugin lookup in this order.
    static inline const QStringList PLUGIN_NAMES{QStringLiteral("QalaMiroGoogleSignIn"),
                                                  QStringLiteral("GoogleSignIn")};
    static inline const QString CONFIG_FILE = QStringLiteral("google_signin.json");
    static inline const QString CACHE_FILE = QStringLiteral("google.cfg");
    // Ending a client id must have when no local settings are in force.
    static inline const QString CLIENT_ID_SUFFIX = QStringLiteral(".apps.googleusercontent.com");

    static inline const QString MSG_NO_PLUGIN = QStringLiteral("تسجيل الدخول بـ Google غير متاح على هذا الجهاز.");
    static inline const QString MSG_INIT_FAILED =
        QStringLiteral("تعذّر تجهيز تسجيل الدخول. حدّث التطبيق ثم أعد المحاولة.");
    static inline const QString MSG_NOT_VERIFIED =
        QStringLiteral("تعذر ربط حساب Google بالخادم التجريبي. تحقّق من إعداد Google والاتصال.");
    static inline const QString MSG_NO_ACCOUNT = QStringLiteral("تعذّر قراءة بيانات الحساب.");
    static inline const QString MSG_PLUGIN_FAILED =
        QStringLiteral("تعذّر تسجيل الدخول بـ Google. تحقّق من الاتصال ثم أعد المحاولة.");

    explicit GoogleAuthManager(QObject* parent = nullptr);

    Q_INVOKABLE void sign_in();
    Q_INVOKABLE void sign_out();
    // Needs both a stored account and a backend session that matches it, so it is false whenever
    // the backend is absent.
    Q_INVOKABLE bool is_signed_in() const;

    QString account_id() const { return _account_id; }
    QString email() const { return _email; }
    QString id_token() const { return _id_token; }
    bool has_plugin() const { return _plugin != nullptr; }
    // True from sign_in() until a verdict, a plugin failure or a sign-out; sign_in() does nothing
    // meanwhile.
    bool is_pending() const { return _signin_pending; }

    // The token's claims, read without checking its signature (the backend checks the token).
    static QJsonObject decode_jwt_payload(const QString& token);

signals:
    void signed_in(const QString& account_id);
    void sign_in_failed(const QString& message);
    void signed_out();

private slots:
    // Connected by its text signature in the constructor, so a change of name or parameters here
    // must be made there too.
    void _on_plugin_success_with_nonce(const QString& token, const QString& email, const QString& display_name,
                                       const QString& nonce);
    void _on_plugin_failed(const QString& message);

private:
    bool _initialize_plugin();
    void _finish_verified(const QString& token, const QString& plugin_email, const QJsonObject& claims);
    void _save_cache() const;

    // Guarded because the plugin is not owned here: it turns null if the plugin is destroyed.
    QPointer<QObject> _plugin;
    bool _initialized = false;
    QString _web_client_id;
    // Number of the current attempt; answers carrying another number are ignored.
    int _signin_generation = 0;
    bool _signin_pending = false;
    QString _account_id, _email, _id_token;
};
