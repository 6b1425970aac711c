/*
 * Keeps one signed-in Supabase session for a Google account, in memory and in a sealed cache file
 * per project. configure comes first; sign_in_google then opens a session from a Google token,
 * ensure_session reuses, loads or refreshes it, and clear_session drops it. Sign-in and refresh
 * both post through _request and hand the reply to _accept_session, which checks, installs and
 * saves the tokens. While _busy is set, further ensure_session calls wait for session_ready, and
 * _generation tells replies of a dropped session from current ones. check_facebook_token shares
 * only _request and leaves the session as it was.
 */
#include "cloud/SupabaseSession.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "cloud/BackendSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr double AUTH_TIMEOUT_SECONDS = 20.0;
constexpr qint64 CACHE_MAX_BYTES = 64 * 1024;
// With an expiry of 1000 the token is used as it is up to second 939; from second 940 on,
// ensure_session asks for a new one.
constexpr qint64 USABLE_MARGIN_SECONDS = 60;  // refresh this long before expiry
// Smaller than the margin above, so a token with 45 seconds left is accepted but refreshed on the
// next ensure_session.
constexpr qint64 ACCEPT_MARGIN_SECONDS = 30;  // a new token must outlive this

// A field of the wrong type reads as empty, just like an absent one, so callers need only one
// isEmpty check.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A time field in seconds: 0 when absent or no number; nothing when it is a number no instant or
// lifetime can be (1e308, 2^64), which makes the reply or cache that holds it damaged.
std::optional<qint64> seconds_of(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    return Numbers::checked(*it, Numbers::UNIX);
}

bool is_uuid(const QString& text) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

qint64 now_s() { return Clock::instance().unix_seconds(); }

// A refresh the auth service answered with a refusal (an invalid or revoked refresh token, or a
// key it does not accept), as opposed to one that got no answer or a server failure.
bool refused_refresh(const QString& error) {
    return error == QLatin1String("auth_http_400") || error == QLatin1String("auth_http_401");
}
}  // namespace

// data is an object whenever ok is true. error counts only when ok is false, because _request
// fills it in for a good reply too.
struct SupabaseSession::AuthResult {
    bool ok = false;
    json data;
    QString error;
};

SupabaseSession::SupabaseSession(QObject* parent) : QObject(parent) {}

// Clears only the values in memory. The cache file, _loaded and _cache_invalid are left to the
// caller.
void SupabaseSession::_forget_tokens() {
    _access_token.clear();
    _refresh_token.clear();
    _user_id.clear();
    _google_subject.clear();
    _expires_at = 0;
}

// A new URL drops the session in memory and lets the next ensure_session read that project's own
// cache file. A new key for the same URL keeps the session.
void SupabaseSession::configure(const QString& url, const QString& key) {
    if (url != _project_url) {
        ++_generation;
        _forget_tokens();
        _loaded = false;
        _cache_invalid = false;
    }
    _project_url = url;
    _public_key = key;
}

// The URL is hashed so that any URL gives a valid file name and each project gets its own file.
// Empty while no project is configured.
QString SupabaseSession::cache_path() const {
    if (_project_url.isEmpty()) return {};
    return Paths::user_file(QStringLiteral("supabase_session_") + Crypto::sha256_hex(_project_url.toUtf8()) +
                            QStringLiteral(".enc"));
}

// An empty password means failure to both callers: loading marks the cache invalid and saving
// returns false.
QByteArray SupabaseSession::_cache_password() const {
    return Device::sealing_password(BackendSettings::session_key_prefix());
}

// Nothing when the GoogleAuth service is not registered, an empty string when it is there but has
// no account_id. _load_cache turns down a cached session in both cases.
std::optional<QString> SupabaseSession::google_account_id() {
    QObject* google = Services::find(QStringLiteral("GoogleAuth"));
    if (!google) return std::nullopt;
    return google->property("account_id").toString();
}

void SupabaseSession::_load_cache() {
    // Set before anything can fail, so the file is tried once and not on every ensure_session
    // call.
    _loaded = true;
    const QString path = cache_path();
    // A missing file is no damage: the tokens stay empty and ensure_session ends with
    // login_required.
    if (path.isEmpty() || !QFile::exists(path)) return;
    QByteArray sealed;
    QByteArray plain;
    json record;
    const QByteArray password = _cache_password();
    bool older = false;
    // The order matters, as each step fills the buffer the next one reads, and the first failure
    // stops the chain.
    if (password.isEmpty() || Files::read_capped(path, CACHE_MAX_BYTES, &sealed) != Files::ReadStatus::Ok ||
        !Device::open_sealed(sealed, password, &plain, &older) || !JsonFile::parse(plain, record) ||
        !record.is_object()) {
        // Stays set until clear_session or a change of project, and until then ensure_session
        // fails with session_cache_invalid. A new sign-in gets past it because it calls
        // clear_session first.
        _cache_invalid = true;
        return;
    }
    if (older) Device::seal_again(path, plain, password);
    if (text_of(record, "url") != _project_url) return;
    _access_token = text_of(record, "access_token");
    _refresh_token = text_of(record, "refresh_token");
    _user_id = text_of(record, "user_id");
    _google_subject = text_of(record, "google_subject");
    const std::optional<qint64> expires_at = seconds_of(record, "expires_at");
    if (!expires_at) {
        _forget_tokens();
        _cache_invalid = true;
        return;
    }
    _expires_at = *expires_at;
    // A cached session is used only while the same Google account is signed in on the app's side.
    // Otherwise its tokens are forgotten in memory, but the file remains and the cache does not
    // count as invalid.
    const auto account = google_account_id();
    if (_user_id.isEmpty() || _refresh_token.isEmpty() || _google_subject.isEmpty() || !account ||
        *account != _google_subject) {
        _forget_tokens();
        _last_error = QStringLiteral("login_required");
    }
}

bool SupabaseSession::_save_cache() {
    const json record = {
        {"url", _project_url.toStdString()},
        {"access_token", _access_token.toStdString()},
        {"refresh_token", _refresh_token.toStdString()},
        {"user_id", _user_id.toStdString()},
        {"google_subject", _google_subject.toStdString()},
        {"expires_at", _expires_at},
    };
    const QByteArray password = _cache_password();
    if (password.isEmpty()) return false;
    const QByteArray sealed = Device::seal(JsonFile::dump_compact(record), password);
    if (sealed.isEmpty()) return false;
    // Written to a temporary file of its own, then renamed over the cache.
    return Files::atomic_write(cache_path(), sealed);
}

// Turns each outcome into an AuthResult: request_failed when nothing was sent, network_error when
// no complete reply came, auth_http_ plus the status, such as auth_http_400, for a status outside
// 200-299.
void SupabaseSession::_request(const QString& path, const json& body, std::function<void(const AuthResult&)> done) {
    const QUrl url = QUrl::fromEncoded((_project_url + QStringLiteral("/auth/v1/") + path).toUtf8(), QUrl::StrictMode);
    const Http::Headers headers = {
        {QByteArrayLiteral("apikey"), _public_key.toUtf8()},
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
    };
    Http::send(QByteArrayLiteral("POST"), url, headers, JsonFile::dump_compact(body), AUTH_TIMEOUT_SECONDS, this,
               [done](const Http::Reply& reply) {
                   AuthResult result;
                   if (!reply.started) {
                       result.error = QStringLiteral("request_failed");
                   } else if (!reply.completed) {
                       result.error = QStringLiteral("network_error");
                   } else if (reply.status < 200 || reply.status > 299) {
                       result.error = QStringLiteral("auth_http_") + QString::number(reply.status);
                   } else {
                       // The parse result is not checked here: a body that is no JSON object fails
                       // the is_object test and is reported as invalid_auth_response.
                       JsonFile::parse(reply.body, result.data);
                       result.ok = result.data.is_object();
                       result.error = QStringLiteral("invalid_auth_response");
                   }
                   done(result);
               });
}

// Needs _google_subject set beforehand, by the cache or by sign_in_google. The members change only
// after every check has passed, so a rejected reply leaves the tokens in memory untouched.
bool SupabaseSession::_accept_session(const json& reply) {
    const auto user_it = reply.find("user");
    if (user_it == reply.end() || !user_it->is_object()) return false;
    const json& user = *user_it;
    // A missing flag counts as anonymous.
    const auto anonymous = user.find("is_anonymous");
    if (anonymous == user.end() || !anonymous->is_boolean() || anonymous->get<bool>()) return false;
    if (_google_subject.isEmpty()) return false;

    const auto identities = user.find("identities");
    if (identities == user.end() || !identities->is_array()) return false;
    // One user may have several identities; a single Google one whose sub equals the expected
    // subject is enough.
    bool google_identity = false;
    for (const json& identity : *identities) {
        if (text_of(identity, "provider") != QLatin1String("google")) continue;
        const auto data = identity.find("identity_data");
        if (data != identity.end() && data->is_object() && text_of(*data, "sub") == _google_subject) {
            google_identity = true;
            break;
        }
    }
    if (!google_identity) return false;

    const QString id = text_of(user, "id");
    if (!is_uuid(id)) return false;
    // A refresh must return the same user. At sign-in _user_id is empty, since clear_session ran
    // before, and any valid id is taken.
    if (!_user_id.isEmpty() && id != _user_id) return false;

    const std::optional<qint64> expires_at = seconds_of(reply, "expires_at");
    if (!expires_at) return false;
    qint64 expiry = *expires_at;
    // Without an absolute expiry the lifetime is added to the current time: at second 1000000,
    // expires_in 3600 gives 1003600, well past the required 1000030. With both fields absent the
    // expiry equals now and the reply is rejected below.
    if (expiry <= 0) {
        const std::optional<qint64> expires_in = seconds_of(reply, "expires_in");
        if (!expires_in) return false;
        expiry = now_s() + *expires_in;
    }
    const QString access = text_of(reply, "access_token");
    const QString refresh = text_of(reply, "refresh_token");
    if (access.isEmpty() || refresh.isEmpty() || expiry <= now_s() + ACCEPT_MARGIN_SECONDS) return false;

    _access_token = access;
    _refresh_token = refresh;
    _user_id = id;
    _expires_at = expiry;
    // The new tokens stay in memory even when saving fails. After a refresh, ensure_session sees
    // session_save_failed and tries to save again instead of asking for another token.
    if (!_save_cache()) {
        _last_error = QStringLiteral("session_save_failed");
        return false;
    }
    return true;
}

// Calls done once the session is known to be usable or not; that can happen before this method
// returns.
void SupabaseSession::ensure_session(Done done) {
    if (_busy) {
        // The connection is held in a shared pointer so that the slot can disconnect itself. It
        // does so before calling done, so each waiter is answered by one signal only.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &SupabaseSession::session_ready, this, [connection, done](bool ok) {
            disconnect(*connection);
            if (done) done(ok);
        });
        return;
    }
    auto finish = [done](bool ok) {
        if (done) done(ok);
    };
    if (!BackendSettings::is_secure_url(_project_url) || _public_key.isEmpty()) {
        _last_error = QStringLiteral("auth_not_configured");
        return finish(false);
    }
    if (!_loaded) _load_cache();
    if (_cache_invalid) {
        _last_error = QStringLiteral("session_cache_invalid");
        return finish(false);
    }
    // The only path that succeeds without a request. A session that could not be saved earlier
    // must be saved now before the call counts as a success.
    if (!_access_token.isEmpty() && !_user_id.isEmpty() && _expires_at > now_s() + USABLE_MARGIN_SECONDS) {
        if (_last_error == QLatin1String("session_save_failed")) {
            if (!_save_cache()) return finish(false);
            _last_error.clear();
        }
        return finish(true);
    }
    _busy = true;
    // A refresh needs all three: the token to send, and the user id and subject that
    // _accept_session compares with the reply.
    if (_refresh_token.isEmpty() || _user_id.isEmpty() || _google_subject.isEmpty()) {
        _last_error = QStringLiteral("login_required");
        _busy = false;
        emit session_ready(false);
        return finish(false);
    }
    // Captured by value; if clear_session or a new project raises _generation from 3 to 4
    // meanwhile, the reply still carries 3 and is ignored.
    const int generation = _generation;
    _request(QStringLiteral("token?grant_type=refresh_token"), json{{"refresh_token", _refresh_token.toStdString()}},
             [this, generation, finish](const AuthResult& result) {
                 if (generation != _generation) {
                     // clear_session already released the waiters, and a sign-in started since
                     // owns the state: the stale reply only tells its own caller.
                     const QString current = _last_error;
                     _last_error = QStringLiteral("auth_project_changed");
                     finish(false);
                     _last_error = current;
                     return;
                 }
                 bool success = false;
                 if (result.ok) {
                     success = _accept_session(result.data);
                     if (!success && _last_error != QLatin1String("session_save_failed"))
                         _last_error = QStringLiteral("invalid_auth_response");
                 } else {
                     _last_error = result.error;
                     if (refused_refresh(result.error)) {
                         // The auth service will never take this refresh token again: asking
                         // once per call would only repeat the refusal, so the session ends here
                         // and the learner signs in anew. clear_session releases the waiters.
                         const QString kind = _last_error;
                         clear_session();
                         _last_error = kind;
                         return finish(false);
                     }
                 }
                 if (success) _last_error.clear();
                 // Must be cleared before the signal: a waiter that calls ensure_session from its
                 // callback would otherwise queue for a signal that is already being sent.
                 _busy = false;
                 emit session_ready(success);
                 finish(success);
             });
}

void SupabaseSession::sign_in_google(const QString& token, const QString& nonce, const QString& expected_subject,
                                     Done done) {
    auto finish = [done](bool ok) {
        if (done) done(ok);
    };
    // Checked before clear_session, so an unusable request leaves the present session and its
    // cache file alone.
    if (token.isEmpty() || nonce.isEmpty() || expected_subject.isEmpty() ||
        _project_url != BackendSettings::expected_project_url()) {
        _last_error = QStringLiteral("invalid_google_request");
        return finish(false);
    }
    // Drops the old session first, which also answers its waiters with false and makes replies
    // still on their way stale.
    clear_session();
    _loaded = true;
    _busy = true;
    const int generation = _generation;
    const json body = {{"provider", "google"}, {"id_token", token.toStdString()}, {"nonce", nonce.toStdString()}};
    _request(QStringLiteral("token?grant_type=id_token"), body,
             [this, generation, expected_subject, finish](const AuthResult& result) {
                 if (generation != _generation) return finish(false);
                 // clear_session emptied the subject, and _accept_session needs it to match the
                 // Google identity in the reply.
                 _google_subject = expected_subject;
                 _last_error.clear();
                 const bool success = result.ok && _accept_session(result.data);
                 if (!success) {
                     _last_error = result.ok ? QStringLiteral("invalid_auth_response") : result.error;
                     // Kept aside because the waiters released by clear_session run at once and
                     // may call ensure_session, which would replace the error with login_required.
                     const QString kind = _last_error;
                     clear_session();  // also releases the waiters with false
                     _last_error = kind;
                     return finish(false);
                 }
                 _busy = false;
                 emit session_ready(true);
                 finish(true);
             });
}

// Answers with expected_id when the auth service confirms the token for that Facebook identity,
// else with an empty string. The tokens in the reply are neither kept nor saved, so the Google
// session goes on unchanged.
void SupabaseSession::check_facebook_token(const QString& token, const QString& nonce, const QString& expected_id,
                                           std::function<void(const QString&)> done) {
    if (token.isEmpty() || expected_id.isEmpty() || !BackendSettings::is_secure_url(_project_url) ||
        _public_key.isEmpty() || _project_url != BackendSettings::expected_project_url()) {
        if (done) done({});
        return;
    }
    json body = {{"provider", "facebook"}, {"id_token", token.toStdString()}};
    // The field is left out when there is no nonce, instead of being sent empty.
    if (!nonce.isEmpty()) body["nonce"] = nonce.toStdString();
    _request(QStringLiteral("token?grant_type=id_token"), body, [expected_id, done](const AuthResult& result) {
        if (!done) return;
        if (!result.ok) return done({});
        const auto user = result.data.find("user");
        if (user == result.data.end() || !user->is_object()) return done({});
        const auto anonymous = user->find("is_anonymous");
        if (anonymous == user->end() || !anonymous->is_boolean() || anonymous->get<bool>()) return done({});
        if (!is_uuid(text_of(*user, "id"))) return done({});
        const auto identities = user->find("identities");
        if (identities == user->end() || !identities->is_array()) return done({});
        for (const json& identity : *identities) {
            if (text_of(identity, "provider") != QLatin1String("facebook")) continue;
            const auto data = identity.find("identity_data");
            // The reply must name the very account the caller expects; a valid token of another
            // Facebook user gives an empty answer.
            if (data != identity.end() && data->is_object() && text_of(*data, "sub") == expected_id)
                return done(expected_id);
        }
        done({});
    });
}

void SupabaseSession::clear_session() {
    ++_generation;
    _forget_tokens();
    _cache_invalid = false;
    _busy = false;
    // The cache counts as read, so the next ensure_session goes straight to login_required instead
    // of looking for the file.
    _loaded = true;
    const QString path = cache_path();
    if (!path.isEmpty()) {
        QFile::remove(path);
        Files::remove_temporaries(path);
    }
    // Comes last, so that waiters find the tokens gone, the file removed and _busy cleared when
    // they run.
    emit session_ready(false);
}
