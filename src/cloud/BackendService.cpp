/*
 * Holds the service's configuration and session, and the request path that the table operations
 * use. Settings are loaded once at construction and checked again by is_configured before each
 * request. _rest obtains a session, builds headers and address, sends, and folds the outcome into
 * one RestResult. The latest failure is also kept as a short code in _last_error, and
 * _friendly_error turns such codes into text for the learner.
 */
#include "cloud/BackendService.h"

#include "learner/progress/LearnerScope.h"
#include "learner/progress/PlayerProfileManager.h"
#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/LocalStack.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "cloud/BackendSettings.h"
#include "cloud/RestResult.h"
#include "cloud/SupabaseSession.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

namespace {
constexpr double REST_TIMEOUT_SECONDS = 20.0;
constexpr qint64 WEEK_EPOCH = 1704067200;  // Monday 1 January 2024, 00:00 UTC
constexpr qint64 WEEK_SECONDS = 604800;
// Holds 31 characters, the same number _gen_token passes as its bound; the two must change
// together.
const char TOKEN_ALPHABET[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";  // no I, L, O, 0 or 1

QString trimmed_text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed() : QString();
}

// Splits at the first colon only, so a value may contain colons itself. "Prefer: return=minimal"
// becomes the pair Prefer and return=minimal; a line with no colon or no name is skipped.
Http::Headers to_pairs(const QStringList& lines) {
    Http::Headers pairs;
    for (const QString& line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) continue;
        pairs.append({line.left(colon).trimmed().toUtf8(), line.mid(colon + 1).trimmed().toUtf8()});
    }
    return pairs;
}
}  // namespace

BackendService::BackendService(QObject* parent)
    : QObject(parent), _rng(std::make_unique<QRandomGenerator>(QRandomGenerator::system()->generate())) {
    // Codes come from the secure random source, which needs no seeding; duel seeds from the
    // service's own generator.
    _load_config();
    // The order matters: the address and key must be loaded before the session is configured with
    // them, and the cached session is read last.
    _session = new SupabaseSession(this);
    _session->configure(_url, _anon_key);
    _session->_load_cache();
}

BackendService::~BackendService() = default;

// Local stack settings win outright, and the packaged file is then not read. Otherwise the file's
// values replace the members only where they are not empty, so an unreadable file or a missing
// entry leaves them as they were.
void BackendService::_load_config() {
    if (const LocalStack::Settings* local = LocalStack::settings()) {
        _url = local->url;
        _anon_key = local->anon_key;
        return;
    }
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(QStringLiteral("backend_default.json"), &ok);
    nlohmann::json config;
    if (!ok || !JsonFile::parse(bytes, config) || !config.is_object()) return;
    QString url = trimmed_text(config, "url");
    // _rest appends "/rest/v1/", so a slash left at the end would be doubled.
    if (url.endsWith(QLatin1Char('/'))) url.chop(1);
    QString key;
    const QString encoded = trimmed_text(config, "anon_key_enc");
    if (!encoded.isEmpty()) key = _deobfuscate(encoded);
    // The plain entry is used only when the encoded one is absent or decodes to nothing.
    if (key.isEmpty()) key = trimmed_text(config, "anon_key");
    if (!url.isEmpty()) _url = url;
    if (!key.isEmpty()) _anon_key = key;
}

QString BackendService::_deobfuscate(const QString& encoded) {
    return QString::fromUtf8(Crypto::xor_deobfuscate(encoded, BackendSettings::config_key()));
}

// The address must equal the expected one exactly, so a different project in the settings turns
// the cloud features off and sends nothing to it.
bool BackendService::is_configured() const {
    return !_url.isEmpty() && _url == BackendSettings::expected_project_url() && !_anon_key.trimmed().isEmpty();
}

// Weeks run Monday to Monday in UTC. The epoch itself gives W0 and 604800 seconds later gives W1.
// One second before the epoch the division gives 0 with remainder -1, so the step down makes it
// W-1.
QString BackendService::week_id_at(qint64 t) {
    const qint64 offset = t - WEEK_EPOCH;
    qint64 n = offset / WEEK_SECONDS;
    if (offset % WEEK_SECONDS != 0 && offset < 0) --n;  // floor, also before the epoch
    return QStringLiteral("W") + QString::number(n);
}

QString BackendService::current_week_id() const { return week_id_at(Clock::instance().unix_seconds()); }

QString BackendService::cloud_student_id() const { return _session ? _session->user_id() : QString(); }

// UTC without a zone suffix: 1704067200 gives 2024-01-01T00:00:00.
QString BackendService::_now_iso() {
    return QDateTime::fromSecsSinceEpoch(Clock::instance().unix_seconds(), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString BackendService::_effective_stream() { return LearnerScope::effective_stream(); }

PlayerProfileManager* BackendService::_profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

QString BackendService::_gen_token(int n) {
    // Class, duel and assignment codes guard pupils' class data, so they come from the secure
    // source rather than a clock-seeded generator.
    QString token;
    token.reserve(n);
    for (int i = 0; i < n; ++i) {
        uint32_t index = 0;
        // If the secure source fails, the result is an empty string, never a code cut short.
        if (!Crypto::secure_random_below(31, &index)) return {};
        token.append(QLatin1Char(TOKEN_ALPHABET[index]));
    }
    return token;
}

// Escapes what would otherwise end or split the filter: "A&B" becomes "A%26B". _rest parses its
// address strictly, so values must arrive encoded.
QString BackendService::_query_value(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void BackendService::test_google_sign_in(const QString& token, const QString& nonce, const QString& sub, Done done) {
    if (!_session || !is_configured()) {
        if (done) done(false);
        return;
    }
    _session->configure(_url, _anon_key);
    _session->sign_in_google(token, nonce, sub, std::move(done));
}

void BackendService::test_facebook_sign_in(const QString& token, const QString& nonce, const QString& expected_id,
                                           std::function<void(const QString&)> done) {
    // Failure is an empty string here, as done takes text and not a flag.
    if (!can_check_facebook_token()) {
        if (done) done({});
        return;
    }
    _session->configure(_url, _anon_key);
    _session->check_facebook_token(token, nonce, expected_id, std::move(done));
}

void BackendService::test_google_sign_out() {
    if (_session) _session->clear_session();
}

// True only when an account id is known, the session has a user, and the session's Google subject
// equals that id.
bool BackendService::test_session_matches_google() const {
    if (!_session) return false;
    const auto account = SupabaseSession::google_account_id();
    return account && !_session->user_id().isEmpty() && !_session->google_subject().isEmpty() &&
           *account == _session->google_subject();
}

// Answers through done, and a failure leaves its reason in _last_error, where _rest picks it up
// for its result. An operation that has already called this may call _rest, which asks again
// before sending.
void BackendService::_ensure_session(Done done) {
    if (!is_configured() || !_session) {
        _last_error = QStringLiteral("not_configured");
        if (done) done(false);
        return;
    }
    _session->configure(_url, _anon_key);
    QPointer<BackendService> self(this);
    _session->ensure_session([self, done](bool ok) {
        if (!self) return;
        if (!ok) self->_last_error = self->_session->last_error();
        if (done) done(ok);
    });
}

QStringList BackendService::_headers(const QStringList& extra) const {
    QStringList lines = {
        QStringLiteral("apikey: ") + _anon_key,
        QStringLiteral("Authorization: Bearer ") + (_session ? _session->access_token() : QString()),
        QStringLiteral("Content-Type: application/json"),
        QStringLiteral("Accept: application/json"),
    };
    lines += extra;
    return lines;
}

// Answers with code 0 when nothing was sent, so a caller testing for a status such as 400 is not
// misled by a missing session. Callers get a RestResult for failures too and must check ok before
// trusting data.
void BackendService::_rest(const QString& method, const QString& path, const QByteArray& body,
                           const QStringList& extra_headers, RestDone done) {
    auto finish = [done](RestResult result) {
        if (done) done(result);
    };
    if (!is_configured()) {
        _last_error = QStringLiteral("not_configured");
        return finish({false, 0, nullptr, _last_error});
    }
    QPointer<BackendService> self(this);
    _ensure_session([self, method, path, body, extra_headers, finish](bool ok) {
        if (!self) return;
        if (!ok) return finish({false, 0, nullptr, self->_last_error});
        const QUrl url =
            QUrl::fromEncoded((self->_url + QStringLiteral("/rest/v1/") + path).toUtf8(), QUrl::StrictMode);
        // A GET carries its filters in the path, so a body passed with it is dropped.
        const QByteArray payload = method == QLatin1String("GET") ? QByteArray() : body;
        Http::send(method.toLatin1(), url, to_pairs(self->_headers(extra_headers)), payload, REST_TIMEOUT_SECONDS,
                   self.data(), [self, finish](const Http::Reply& reply) {
                       RestResult result;
                       result.code = reply.status;
                       if (!reply.started) {
                           self->_last_error = QStringLiteral("request_failed");
                           result.error = self->_last_error;
                           return finish(result);
                       }
                       const QByteArray text = reply.body.trimmed();
                       // A body that is not JSON becomes null without making the request fail; the
                       // status alone decides that, and the row readers then come out empty.
                       if (!text.isEmpty() && !JsonFile::parse(text, result.data)) result.data = nullptr;
                       // Tested before the status, because a transfer that broke off may already
                       // have received a 200.
                       if (!reply.completed) {
                           self->_last_error = QStringLiteral("network_error");
                       } else if (reply.status < 200 || reply.status >= 300) {
                           self->_last_error = QStringLiteral("http_") + QString::number(reply.status);
                       } else {
                           result.ok = true;
                           return finish(result);
                       }
                       result.error = self->_last_error;
                       finish(result);
                   });
    });
}

// Works from the short code in error, not from the HTTP status. Codes not listed, such as
// http_409, reach the general message at the end.
QString BackendService::_friendly_error(const RestResult& result) {
    const QString& kind = result.error;
    if (kind == QLatin1String("not_configured")) return QStringLiteral("هذه الميزة غير متاحة حاليًا. حاول لاحقًا.");
    if (kind == QLatin1String("session_cache_invalid") || kind == QLatin1String("session_save_failed"))
        return QStringLiteral("تعذّر استعادة جلسة المزامنة بأمان؛ تقدّمك المحلي محفوظ");
    static const QStringList sign_in_kinds = {QStringLiteral("auth_http_400"), QStringLiteral("auth_http_401"),
                                              QStringLiteral("auth_http_403"), QStringLiteral("invalid_auth_response"),
                                              QStringLiteral("auth_not_configured")};
    if (sign_in_kinds.contains(kind)) return QStringLiteral("تعذّر تسجيل الدخول للمزامنة. حاول لاحقًا.");
    if (kind == QLatin1String("network_error") || kind == QLatin1String("request_failed"))
        return QStringLiteral("تعذّر الاتصال بالإنترنت");
    return QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا.");
}
