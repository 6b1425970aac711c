#include "learner/signin/FacebookAuthManager.h"

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/Jwt.h"
#include "engine/MetaCall.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "learner/signin/FacebookTokenBridge.h"

#include "BackendBuildSettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>
#include <QtEndian>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr double GRAPH_TIMEOUT_SECONDS = 20.0;
constexpr qint64 SEALED_MAX_BYTES = 64 * 1024;

QString& graph_url_override() {
    static QString url;
    return url;
}
QString graph_url() {
    return graph_url_override().isEmpty() ? FacebookAuthManager::GRAPH_URL : graph_url_override();
}

QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed() : QString();
}

// A Limited Login token is a signed JSON web token; a classic access token has no dots.
bool is_limited_login_token(const QString& token) {
    return token.count(QLatin1Char('.')) == 2 && !Jwt::claims(token).isEmpty();
}

FacebookTokenBridge* backend() { return dynamic_cast<FacebookTokenBridge*>(Services::find(QStringLiteral("Backend"))); }

// One Graph API read with the learner's token (sent as a header, never in the address); the
// reply's object, or null when the token or the reply is not good.
void graph_get(const QString& path, const QString& token, QObject* context, std::function<void(const json&)> done) {
    const QUrl url = QUrl::fromEncoded((graph_url() + path).toUtf8(), QUrl::StrictMode);
    const Http::Headers headers = {
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
    };
    Http::send(QByteArrayLiteral("GET"), url, headers, {}, GRAPH_TIMEOUT_SECONDS, context,
               [done](const Http::Reply& reply) {
                   json body;
                   if (!reply.completed || reply.status != 200 || !JsonFile::parse(reply.body, body) ||
                       !body.is_object())
                       body = nullptr;
                   done(body);
               });
}
}  // namespace

// The sealed account shares the build's session key setting, with its own purpose appended so
// that neither file can stand for the other.
QByteArray FacebookAuthManager::sealing_password() {
    return Device::sealing_password(QByteArrayLiteral(QALAMIRO_SESSION_KEY_PREFIX_SETTING "|facebook_account"));
}

FacebookAuthManager::FacebookAuthManager(QObject* parent) : QObject(parent) {
    bool ok = false;
    const QByteArray config = Paths::read_packaged(CONFIG_FILE, &ok);
    json doc;
    if (ok && JsonFile::parse(config, doc)) _app_id = text_of(doc, "app_id");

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
    // facebook.cfg, which older versions wrote, is never read: anyone can write it.
    _load_sealed();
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
    QString token, id, mail, name, nonce;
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
        nonce = first({"nonce"});  // the raw nonce a Limited Login token is bound to
    } else {
        token = payload.toString();
    }
    token = token.trimmed();
    id = id.trimmed();
    const int generation = ++_login_generation;
    _cancel_check();
    if (id.isEmpty() && token.isEmpty()) {
        _access_token.clear();
        _account_id.clear();
        _email.clear();
        _display_name.clear();
        _verified_id.clear();
        emit sign_in_failed(MSG_NO_ACCOUNT);
        return;
    }
    if (token.isEmpty()) {
        emit sign_in_failed(MSG_NOT_VERIFIED);  // nothing to check the id against
        return;
    }
    _verifying = true;
    _check = new QObject(this);
    QPointer<FacebookAuthManager> self(this);
    _verify(token, nonce.trimmed(), [self, generation, token, id, mail = mail.trimmed(),
                                     name = name.trimmed()](const QString& verified) {
        if (!self || self->_login_generation != generation) return;  // a sign-out or newer login came
        self->_verifying = false;
        if (self->_check) self->_check->deleteLater();
        // The plugin's id must be the one the token belongs to.
        if (verified.isEmpty() || (!id.isEmpty() && id != verified)) {
            emit self->sign_in_failed(MSG_NOT_VERIFIED);
            return;
        }
        self->_access_token = token;
        self->_verified_id = verified;
        self->_account_id = id.isEmpty() ? fallback_account_id(verified) : id;
        self->_email = mail;
        self->_display_name = name;
        // A failed write only costs the next start's shortcut: the learner signs in again then.
        self->_save_sealed();
        QFile::remove(Paths::user_file(CACHE_FILE));
        emit self->signed_in(self->_account_id);
    });
}

void FacebookAuthManager::_verify(const QString& token, const QString& nonce, Verified done) {
    if (!is_limited_login_token(token)) return _check_with_graph(token, std::move(done));
    // The token's claims are read unchecked only to say whose token it is; the auth service
    // checks its signature, audience, expiry and nonce.
    const QJsonObject claims = Jwt::claims(token);
    const QString subject = claims.value(QStringLiteral("sub")).toString().trimmed();
    FacebookTokenBridge* bridge = backend();
    if (subject.isEmpty() || !bridge || !bridge->can_check_facebook_token()) return done({});
    bridge->test_facebook_sign_in(token, nonce, subject, std::move(done));
}

void FacebookAuthManager::_check_with_graph(const QString& token, Verified done) {
    if (_app_id.isEmpty()) return done({});
    // The token must be a live token of this app (a token another app obtained proves nothing
    // here), and then names its user.
    QPointer<QObject> check = _check;
    const QString app_id = _app_id;
    graph_get(QStringLiteral("/app"), token, check, [check, app_id, token, done](const json& app) {
        if (!check) return;
        if (text_of(app, "id").isEmpty() || text_of(app, "id") != app_id) return done({});
        graph_get(QStringLiteral("/me?fields=id"), token, check, [done](const json& me) { done(text_of(me, "id")); });
    });
}

void FacebookAuthManager::_on_plugin_failed(const QString& message) {
    emit sign_in_failed(message.isEmpty() ? MSG_FAILED : message);
}

void FacebookAuthManager::_cancel_check() {
    _verifying = false;
    delete _check.data();
}

void FacebookAuthManager::sign_out() {
    ++_login_generation;
    _cancel_check();
    _account_id.clear();
    _email.clear();
    _display_name.clear();
    _access_token.clear();
    _verified_id.clear();
    const QByteArray method = MetaCall::first_method(_plugin, {"signOut", "logout"});
    if (!method.isEmpty()) MetaCall::call(_plugin, method.constData());
    QFile::remove(Paths::user_file(SEALED_FILE));
    QFile::remove(Paths::user_file(CACHE_FILE));
    emit signed_out();
}

QString FacebookAuthManager::fallback_account_id(const QString& verified_id) {
    // The first four bytes of the id's SHA-256, as an unsigned number.
    const QByteArray digest = QCryptographicHash::hash(verified_id.toUtf8(), QCryptographicHash::Sha256);
    const quint32 h = qFromBigEndian<quint32>(digest.constData());
    return QStringLiteral("fb_") + QString::number(h);
}

void FacebookAuthManager::set_graph_url_for_tests(const QString& url) { graph_url_override() = url; }

void FacebookAuthManager::_load_sealed() {
    // A sealed account from another device, a damaged one or none leaves the learner signed out;
    // the file stays until the next login replaces it. The key is derived only for a file that is
    // there: without one (every first start) the start does not pay for the derivation.
    QByteArray sealed, plain;
    json record;
    if (Files::read_capped(Paths::user_file(SEALED_FILE), SEALED_MAX_BYTES, &sealed) != Files::ReadStatus::Ok) return;
    const QByteArray password = sealing_password();
    bool older = false;
    if (!Device::open_sealed(sealed, password, &plain, &older) || !JsonFile::parse(plain, record) ||
        !record.is_object())
        return;
    if (older) Device::seal_again(Paths::user_file(SEALED_FILE), plain, password);
    const QString verified = text_of(record, "verified_id");
    const QString account = text_of(record, "account_id");
    if (verified.isEmpty() || account.isEmpty()) return;
    _verified_id = verified;
    _account_id = account;
    _email = text_of(record, "email");
    _display_name = text_of(record, "display_name");
}

bool FacebookAuthManager::_save_sealed() const {
    const QByteArray password = sealing_password();
    if (password.isEmpty()) return false;
    const json record = {
        {"account_id", _account_id.toStdString()},
        {"verified_id", _verified_id.toStdString()},
        {"email", _email.toStdString()},
        {"display_name", _display_name.toStdString()},
    };
    const QByteArray sealed = Device::seal(JsonFile::dump_compact(record), password);
    return !sealed.isEmpty() && Files::atomic_write(Paths::user_file(SEALED_FILE), sealed);
}
