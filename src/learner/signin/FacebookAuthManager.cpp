#include "learner/signin/FacebookAuthManager.h"

#include "engine/ConfigFile.h"
#include "engine/Paths.h"
#include "engine/MetaCall.h"
#include "engine/Plugins.h"

#include <QCryptographicHash>
#include <QtEndian>

FacebookAuthManager::FacebookAuthManager(QObject* parent) : QObject(parent) {
    _plugin = Plugins::find_first(PLUGIN_NAMES);
    if (_plugin) {
        for (const char* signal : {"facebook_signed_in", "login_success"}) {
            // A plugin may report the payload as a record, a bare token or a variant.
            MetaCall::connect_signal(_plugin, signal, this, "_on_plugin_signed_in(QVariant)") ||
                MetaCall::connect_signal(_plugin, signal, this, "_on_plugin_signed_in_map(QVariantMap)") ||
                MetaCall::connect_signal(_plugin, signal, this, "_on_plugin_signed_in_text(QString)");
        }
        for (const char* signal : {"facebook_sign_in_failed", "login_failed"})
            MetaCall::connect_signal(_plugin, signal, this, "_on_plugin_failed(QString)");
    }
    ConfigFile cache;
    if (cache.load(Paths::user_file(CACHE_FILE))) {
        const QString s = QStringLiteral("facebook");
        _account_id = cache.get_value(s, QStringLiteral("account_id")).toString();
        _email = cache.get_value(s, QStringLiteral("email")).toString();
        _display_name = cache.get_value(s, QStringLiteral("display_name")).toString();
    }
}

void FacebookAuthManager::sign_in() {
    if (!_plugin) {
        emit sign_in_failed(MSG_NO_PLUGIN);
        return;
    }
    const QByteArray method = MetaCall::first_method(_plugin, {"signIn", "sign_in", "login"});
    if (method.isEmpty() ||
        !MetaCall::call(_plugin, method.constData(), {QStringList{QStringLiteral("public_profile"), QStringLiteral("email")}})) {
        emit sign_in_failed(MSG_NO_METHOD);
    }
}

void FacebookAuthManager::_on_plugin_signed_in(const QVariant& payload) {
    QString token, id, mail, name;
    if (payload.canConvert<QVariantMap>() && payload.metaType().id() != QMetaType::QString) {
        const QVariantMap m = payload.toMap();
        auto first = [&m](std::initializer_list<const char*> keys) {
            for (const char* k : keys)
                if (m.contains(QLatin1String(k))) return m.value(QLatin1String(k)).toString();
            return QString();
        };
        token = first({"access_token", "token"});
        id = first({"user_id", "id", "account_id"});
        mail = first({"email"});
        name = first({"name", "display_name"});
    } else {
        token = payload.toString();
    }
    _access_token = token.trimmed();
    _account_id = id.trimmed();
    _email = mail.trimmed();
    _display_name = name.trimmed();
    if (_account_id.isEmpty() && _access_token.isEmpty()) {
        emit sign_in_failed(MSG_NO_ACCOUNT);
        return;
    }
    if (_account_id.isEmpty()) _account_id = fallback_account_id(_access_token);
    _save_cache();
    emit signed_in(_account_id);
}

void FacebookAuthManager::_on_plugin_failed(const QString& message) {
    emit sign_in_failed(message.isEmpty() ? MSG_FAILED : message);
}

void FacebookAuthManager::sign_out() {
    _account_id.clear();
    _email.clear();
    _display_name.clear();
    _access_token.clear();
    const QByteArray method = MetaCall::first_method(_plugin, {"signOut", "logout"});
    if (!method.isEmpty()) MetaCall::call(_plugin, method.constData());
    _save_cache();
    emit signed_out();
}

QString FacebookAuthManager::fallback_account_id(const QString& token) {
    // The first four bytes of the token's SHA-256, as an unsigned number: stable across runs.
    const QByteArray digest = QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
    const quint32 h = qFromBigEndian<quint32>(digest.constData());
    return QStringLiteral("fb_") + QString::number(h);
}

void FacebookAuthManager::_save_cache() const {
    ConfigFile cache;
    const QString s = QStringLiteral("facebook");
    cache.set_value(s, QStringLiteral("account_id"), _account_id);
    cache.set_value(s, QStringLiteral("email"), _email);
    cache.set_value(s, QStringLiteral("display_name"), _display_name);
    cache.save(Paths::user_file(CACHE_FILE));
}
