#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// Facebook login, as the service "FacebookAuth": no backend session; the learner counts as
// signed in once an account id is known, and the account is kept in facebook.cfg.
class FacebookAuthManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString account_id READ account_id)
    Q_PROPERTY(QString email READ email)
    Q_PROPERTY(QString display_name READ display_name)
    Q_PROPERTY(QString access_token READ access_token)
public:
    static inline const QStringList PLUGIN_NAMES{QStringLiteral("QalaMiroFacebookLogin"),
                                                  QStringLiteral("FacebookLogin")};
    static inline const QString CACHE_FILE = QStringLiteral("facebook.cfg");
    static inline const QString MSG_NO_PLUGIN = QStringLiteral("تسجيل الدخول بـ Facebook غير متاح على هذا الجهاز.");
    static inline const QString MSG_NO_METHOD = QStringLiteral("الإضافة لا توفّر signIn().");
    static inline const QString MSG_NO_ACCOUNT = QStringLiteral("تعذّر قراءة بيانات الحساب.");
    static inline const QString MSG_FAILED = QStringLiteral("فشل تسجيل الدخول.");

    explicit FacebookAuthManager(QObject* parent = nullptr);

    Q_INVOKABLE bool is_available() const { return _plugin != nullptr; }
    Q_INVOKABLE bool is_signed_in() const { return !_account_id.trimmed().isEmpty(); }
    Q_INVOKABLE void sign_in();
    Q_INVOKABLE void sign_out();

    QString account_id() const { return _account_id; }
    QString email() const { return _email; }
    QString display_name() const { return _display_name; }
    QString access_token() const { return _access_token; }

    // The stand-in account id when the plugin gives none: it follows the token.
    static QString fallback_account_id(const QString& token);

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
    void _save_cache() const;

    QPointer<QObject> _plugin;
    QString _account_id, _email, _display_name, _access_token;
};
