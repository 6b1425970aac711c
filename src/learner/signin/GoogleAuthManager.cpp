/*
 * Runs Google sign-in attempts one at a time through a plugin reached by method and signal names,
 * and holds the resulting account. sign_in() marks an attempt pending and calls the plugin; its
 * success report goes on to the backend bridge, and an accepted token ends in _finish_verified(),
 * which stores the account, writes the cache and emits signed_in. A generation counter raised by
 * sign_in() and sign_out() lets a late backend answer see that its attempt is over. The account
 * read from the cache at start-up is no session by itself, since is_signed_in() also asks the
 * backend.
 */
#include "learner/signin/GoogleAuthManager.h"

#include "engine/ConfigFile.h"
#include "engine/Jwt.h"
#include "engine/LocalStack.h"
#include "engine/Paths.h"
#include "engine/MetaCall.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "learner/signin/GoogleSessionBridge.h"

#include <QJsonDocument>

namespace {
// Looked up at each use rather than kept, so a backend registered later is still found. Null when
// the service is absent or does not implement the bridge; callers test for it.
GoogleSessionBridge* backend() { return dynamic_cast<GoogleSessionBridge*>(Services::find(QStringLiteral("Backend"))); }
}  // namespace

GoogleAuthManager::GoogleAuthManager(QObject* parent) : QObject(parent) {
    bool ok = false;
    const QByteArray config = Paths::read_packaged(CONFIG_FILE, &ok);
    if (ok) {
        const QJsonDocument doc = QJsonDocument::fromJson(config);
        // A missing file, bad JSON or a missing field leaves the id empty, and an empty id later
        // fails the suffix test in _initialize_plugin().
        if (doc.isObject()) _web_client_id = doc.object().value(QStringLiteral("web_client_id")).toString().trimmed();
    }
    // Read after the packaged file so that local settings win over it.
    if (const LocalStack::Settings* local = LocalStack::settings()) _web_client_id = local->web_client_id;

    _plugin = Plugins::find_first(PLUGIN_NAMES);
    if (_plugin) {
        if (!MetaCall::connect_signal(_plugin, "sign_in_success_with_nonce", this,
                                     "_on_plugin_success_with_nonce(QString,QString,QString,QString)"))
            qCritical("STAGING: nonce-enabled Google plugin required");
        // The second signal name is tried only when the first does not connect, so one failure is
        // not reported twice.
        if (!MetaCall::connect_signal(_plugin, "sign_in_failed", this, "_on_plugin_failed(QString)"))
            MetaCall::connect_signal(_plugin, "google_sign_in_failed", this, "_on_plugin_failed(QString)");
        _initialize_plugin();
    }

    // The token is not in the cache, so after a restart id_token() stays empty until a new
    // sign-in, even when the account and e-mail are restored.
    ConfigFile cache;
    if (cache.load(Paths::user_file(CACHE_FILE))) {
        _account_id = cache.get_value(QStringLiteral("google"), QStringLiteral("account_id")).toString();
        _email = cache.get_value(QStringLiteral("google"), QStringLiteral("email")).toString();
    }
}

// True means the plugin has been asked to initialise, not that it succeeded: the result of the
// call is not looked at, and a problem arrives through _on_plugin_failed().
bool GoogleAuthManager::_initialize_plugin() {
    if (_initialized) return true;
    const LocalStack::Settings* local = LocalStack::settings();
    // With local settings the id has to equal theirs, whatever its form; otherwise it must end in
    // the Google client suffix.
    const bool known_client = local ? _web_client_id == local->web_client_id : _web_client_id.endsWith(CLIENT_ID_SUFFIX);
    if (!_plugin || !known_client) return false;
    _initialized = true;
    QByteArray method = MetaCall::first_method(
        _plugin, {"initialize", "init", "setup", "configure", "setServerClientId", "setWebClientId"});
    if (method.isEmpty()) method = "initialize";
    MetaCall::call(_plugin, method.constData(), {_web_client_id});
    return true;
}

void GoogleAuthManager::sign_in() {
    if (_signin_pending) return;
    // Gives this attempt its own number, which the verification callback compares before it
    // touches any state.
    ++_signin_generation;
    _signin_pending = true;
    if (!_plugin) {
        _signin_pending = false;
        emit sign_in_failed(MSG_NO_PLUGIN);
        return;
    }
    if (!_initialize_plugin()) {
        _signin_pending = false;
        emit sign_in_failed(MSG_INIT_FAILED);
        return;
    }
    QByteArray method = MetaCall::first_method(
        _plugin, {"signInWithGoogleButton", "signInWithAccountChooser", "signInWithAllAccounts", "signIn", "sign_in"});
    if (method.isEmpty()) method = "signInWithGoogleButton";
    if (!MetaCall::call(_plugin, method.constData())) {
        // The plugin was never asked, so no report will come to end the attempt.
        _signin_pending = false;
        emit sign_in_failed(MSG_PLUGIN_FAILED);
    }
}

void GoogleAuthManager::_on_plugin_success_with_nonce(const QString& token, const QString& plugin_email,
                                                      const QString&, const QString& nonce) {
    // A report with no attempt pending is dropped, such as one that arrives after sign_out().
    if (!_signin_pending) return;
    const int generation = _signin_generation;
    const QJsonObject claims = decode_jwt_payload(token);
    const QString subject = claims.value(QStringLiteral("sub")).toString().trimmed();
    GoogleSessionBridge* bridge = subject.isEmpty() ? nullptr : backend();
    // The bridge may answer after this object is destroyed, so the callback holds a guarded
    // pointer instead of a bare this.
    QPointer<GoogleAuthManager> self(this);
    auto verified = [self, generation, token, plugin_email, claims](bool ok) {
        // For example, sign_in() makes the generation 1 and sign_out() makes it 2; the answer for
        // 1 then changes nothing and emits nothing.
        if (!self || self->_signin_generation != generation) return;  // a sign-out came meanwhile
        self->_signin_pending = false;
        if (!ok) {
            emit self->sign_in_failed(MSG_NOT_VERIFIED);
            return;
        }
        self->_finish_verified(token, plugin_email, claims);
    };
    // With no subject in the token or no backend, the attempt still ends through the same
    // callback, which clears the pending flag and reports the failure.
    if (!bridge) {
        verified(false);
        return;
    }
    bridge->test_google_sign_in(token, nonce, subject, verified);
}

void GoogleAuthManager::_finish_verified(const QString& token, const QString& plugin_email, const QJsonObject& claims) {
    _id_token = token.trimmed();
    _email = plugin_email.trimmed();
    // The plugin's address comes first; the token's claim fills in when the plugin gave none.
    if (_email.isEmpty()) _email = claims.value(QStringLiteral("email")).toString().trimmed();
    _account_id = claims.value(QStringLiteral("sub")).toString().trimmed();
    if (_account_id.isEmpty()) {
        emit sign_in_failed(MSG_NO_ACCOUNT);
        return;
    }
    _save_cache();
    emit signed_in(_account_id);
}

void GoogleAuthManager::_on_plugin_failed(const QString& message) {
    _signin_pending = false;
    // Clearing the flag makes the next sign_in() initialise the plugin again instead of taking the
    // early return.
    if (message.toLower().contains(QStringLiteral("not initialized"))) _initialized = false;
    emit sign_in_failed(MSG_PLUGIN_FAILED);
}

void GoogleAuthManager::sign_out() {
    // Raised before anything else, so an answer still on its way belongs to an old generation and
    // cannot sign the account back in.
    ++_signin_generation;
    _signin_pending = false;
    if (GoogleSessionBridge* bridge = backend()) bridge->test_google_sign_out();
    _account_id.clear();
    _id_token.clear();
    _email.clear();
    if (MetaCall::has_method(_plugin, "signOut")) MetaCall::call(_plugin, "signOut");
    // Saved after the fields are cleared: this writes empty values over the cached account, so the
    // next start restores none.
    _save_cache();
    emit signed_out();
}

bool GoogleAuthManager::is_signed_in() const {
    if (_account_id.trimmed().isEmpty()) return false;
    GoogleSessionBridge* bridge = backend();
    return bridge && bridge->test_session_matches_google();
}

void GoogleAuthManager::_save_cache() const {
    ConfigFile cache;
    cache.set_value(QStringLiteral("google"), QStringLiteral("account_id"), _account_id);
    cache.set_value(QStringLiteral("google"), QStringLiteral("email"), _email);
    cache.save(Paths::user_file(CACHE_FILE));  // a failed write only costs the next start's shortcut
}

QJsonObject GoogleAuthManager::decode_jwt_payload(const QString& token) { return Jwt::claims(token); }
