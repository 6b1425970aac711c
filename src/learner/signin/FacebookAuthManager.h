#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

// Facebook login, as the service "FacebookAuth". A login the plugin reports counts only once its
// token is verified: a Limited Login token by the backend's auth service, an access token by the
// Graph API. The verified account is kept sealed to this device, so no hand-made file signs
// anyone in.
class FacebookAuthManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString account_id READ account_id)
    Q_PROPERTY(QString email READ email)
    Q_PROPERTY(QString display_name READ display_name)
    Q_PROPERTY(QString access_token READ access_token)
    Q_PROPERTY(QString verified_id READ verified_id)
public:
    static inline const QStringList PLUGIN_NAMES{QStringLiteral("QalaMiroFacebookLogin"),
                                                  QStringLiteral("FacebookLogin")};
    static inline const QString CONFIG_FILE = QStringLiteral("facebook_signin.json");
    static inline const QString CACHE_FILE = QStringLiteral("facebook.cfg");  // older, unverified
    static inline const QString SEALED_FILE = QStringLiteral("facebook_account.enc");
    static inline const QString GRAPH_URL = QStringLiteral("https://graph.facebook.com");
    static inline const QString MSG_NO_PLUGIN = QStringLiteral("تسجيل الدخول بـ Facebook غير متاح على هذا الجهاز.");
    static inline const QString MSG_NO_METHOD = QStringLiteral("الإضافة لا توفّر signIn().");
    static inline const QString MSG_NO_ACCOUNT = QStringLiteral("تعذّر قراءة بيانات الحساب.");
    static inline const QString MSG_FAILED = QStringLiteral("فشل تسجيل الدخول.");
    static inline const QString MSG_NOT_VERIFIED =
        QStringLiteral("تعذّر التحقّق من حساب Facebook. تحقّق من الاتصال ثم أعد المحاولة.");

    explicit FacebookAuthManager(QObject* parent = nullptr);
    static QByteArray sealing_password();  // of SEALED_FILE, on this device

    Q_INVOKABLE bool is_available() const { return _plugin != nullptr; }
    Q_INVOKABLE bool is_signed_in() const { return !_verified_id.isEmpty() && !_account_id.trimmed().isEmpty(); }
    Q_INVOKABLE void sign_in();
    Q_INVOKABLE void sign_out();

    QString account_id() const { return _account_id; }
    QString email() const { return _email; }
    QString display_name() const { return _display_name; }
    QString access_token() const { return _access_token; }
    QString verified_id() const { return _verified_id; }  // the Facebook user id the check confirmed
    bool is_verifying() const { return _verifying; }

    // The stand-in account id when the plugin reports none. It is made from the verified user id,
    // not from the token, so it stays the same when the plugin hands out a new token.
    static QString fallback_account_id(const QString& verified_id);
    // Points the Graph API checks at a loopback server; tests only. Empty restores it.
    static void set_graph_url_for_tests(const QString& url);

signals:
    void signed_in(const QString& account_id);
    void sign_in_failed(const QString& message);
    void signed_out();

private slots:
    void _on_plugin_signed_in(const QVariant& payload);
    void _on_plugin_signed_in_map(const QVariantMap& payload) { _on_plugin_signed_in(QVariant(payload)); }
    void _on_plugin_signed_in_text(const QString& token) { _on_plugin_signed_in(QVariant(token)); }
    void _on_plugin_failed(const QString& message);

private:
    // Both answer the Facebook user id the token belongs to, or "" when it cannot be verified.
    using Verified = std::function<void(const QString& user_id)>;
    void _verify(const QString& token, const QString& nonce, Verified done);
    void _check_with_graph(const QString& token, Verified done);
    void _cancel_check();
    void _load_sealed();
    bool _save_sealed() const;

    QPointer<QObject> _plugin;
    QString _app_id;
    int _login_generation = 0;  // raised by every login report and sign-out; older checks are dropped
    QPointer<QObject> _check;   // owns the running check's requests: deleting it cancels them
    bool _verifying = false;
    QString _account_id, _email, _display_name, _access_token, _verified_id;
};
