/*
 * Runs one browser sign-in at a time: it listens on a loopback port, opens the consent page, takes
 * the code from the redirect and trades it for an id token. The state, nonce, verifier and
 * redirect address made at the start are members, because the later steps must compare or resend
 * the same values. Callbacks carry the attempt number they were made under and do nothing once it
 * has moved on. One timer covers the whole path, from opening the browser to the token reply.
 */
#include "learner/signin/DesktopGoogleSignIn.h"

#include "engine/Http.h"
#include "engine/JsonFile.h"
#include "engine/LocalStack.h"
#include "engine/Jwt.h"
#include "engine/plugins/NetModule.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

namespace {
// The generator fills whole 32-bit words, so the count must be a multiple of four; a remainder
// would stay uninitialized. 24 bytes give 32 characters and 48 give 64, within the 43 to 128 PKCE
// allows a verifier. The URL alphabet without padding needs no escaping in a query.
QString random_token(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(raw.data()),
                                         reinterpret_cast<quint32*>(raw.data() + (bytes / 4) * 4));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Google copies the nonce it is shown into the token; the backend's id-token grant is given the raw
// nonce and compares its SHA-256 (lower-case hex) with that claim. So Google is shown the hash.
QString nonce_hash(const QString& raw) {
    return QString::fromLatin1(QCryptographicHash::hash(raw.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// There is no Content-Length, so the closing connection marks the end of the page. The text is
// handed over before the outcome is known and so cannot report success or failure.
const char* PAGE =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n"
    "<!doctype html><html dir=\"rtl\" lang=\"ar\"><meta charset=\"utf-8\"><body style=\"font-family:sans-serif;"
    "text-align:center;padding:3em\"><h2>\xd9\x8a\xd9\x85\xd9\x83\xd9\x86\xd9\x83 \xd8\xa7\xd9\x84\xd8\xb9\xd9\x88"
    "\xd8\xaf\xd8\xa9 \xd8\xa5\xd9\x84\xd9\x89 \xd8\xa7\xd9\x84\xd8\xaa\xd8\xb7\xd8\xa8\xd9\x8a\xd9\x82</h2></body>"
    "</html>";
}  // namespace

DesktopGoogleSignIn::DesktopGoogleSignIn(Endpoints endpoints, Opener opener, QObject* parent)
    : QObject(parent),
      _endpoints(std::move(endpoints)),
      _opener(opener ? std::move(opener) : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })),
      _timeout(new QTimer(this)) {
    _timeout->setSingleShot(true);
    connect(_timeout, &QTimer::timeout, this, [this] { fail(QStringLiteral("sign-in timed out")); });
}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// deleting them needs the full types.
DesktopGoogleSignIn::~DesktopGoogleSignIn() = default;

// With the local stack the client secret stays empty, and exchange() then leaves that field out of
// the form. An unset environment variable has the same effect.
DesktopGoogleSignIn::Endpoints DesktopGoogleSignIn::default_endpoints() {
    Endpoints e;
    if (const LocalStack::Settings* local = LocalStack::settings()) {
        // The local stack's provider stands where Google stands.
        e.authorize = local->authorize;
        e.token = local->token;
        return e;
    }
    e.client_secret = qEnvironmentVariable("QALAMIRO_GOOGLE_CLIENT_SECRET");
    return e;
}

void DesktopGoogleSignIn::initialize(const QString& web_client_id) { _client_id = web_client_id.trimmed(); }

void DesktopGoogleSignIn::signInWithGoogleButton() {
    if (_client_id.isEmpty()) {
        emit sign_in_failed(QStringLiteral("not initialized"));
        return;
    }
    // Pressing the button again replaces a running attempt without a failure signal: its listener
    // goes, and the new number makes its late callbacks stale.
    stop_listening();
    ++_attempt;
    // Without the network module there is nothing to listen with: the same failure as a busy loopback.
    NetModule* net = NetModule::get();
    if (net) {
        _server = net->listen_loopback(this, PAGE, [this, attempt = _attempt](const QByteArray& line) {
            on_redirect(attempt, line);
        });
    }
    if (!_server) {
        fail(QStringLiteral("cannot listen for the redirect"));
        return;
    }
    if (!_net) _net = net->create_client();
    _state = random_token(24);
    _nonce = random_token(24);
    _verifier = random_token(48);
    // The port is known only once the server listens. The token request must repeat this exact
    // address, so it is kept.
    _redirect = QStringLiteral("http://127.0.0.1:%1/").arg(_server->port());
    // The hash is taken over the verifier's text as sent later, not over the random bytes behind
    // it.
    const QByteArray challenge = QCryptographicHash::hash(_verifier.toLatin1(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("client_id"), _client_id);
    q.addQueryItem(QStringLiteral("redirect_uri"), _redirect);
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid email profile"));
    q.addQueryItem(QStringLiteral("state"), _state);
    q.addQueryItem(QStringLiteral("nonce"), nonce_hash(_nonce));
    q.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    q.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    q.addQueryItem(QStringLiteral("prompt"), QStringLiteral("select_account"));
    QUrl url = _endpoints.authorize;
    url.setQuery(q);
    _timeout->start(_endpoints.timeout_ms);
    if (!_opener(url)) fail(QStringLiteral("cannot open the browser"));
}

void DesktopGoogleSignIn::on_redirect(int attempt, const QByteArray& request_line) {
    const QList<QByteArray> request = request_line.split(' ');
    // A request line such as "GET /?state=a&code=b HTTP/1.1" splits into three parts, the second
    // being the path and query. Requests dropped here or just below leave the listener open for
    // the real redirect.
    if (attempt != _attempt || request.size() < 2 || request[0] != "GET") return;
    const QUrlQuery q(QUrl(QString::fromLatin1(request[1])).query());
    if (!q.hasQueryItem(QStringLiteral("state")) && !q.hasQueryItem(QStringLiteral("error"))) return;  // e.g. favicon
    stop_listening();
    // State is compared before the error is read, so an error reply without this attempt's state
    // is reported as a mismatch.
    if (q.queryItemValue(QStringLiteral("state")) != _state) {
        fail(QStringLiteral("state mismatch"));
    } else if (q.hasQueryItem(QStringLiteral("error"))) {
        fail(q.queryItemValue(QStringLiteral("error")));
    } else {
        exchange(q.queryItemValue(QStringLiteral("code")));
    }
}

void DesktopGoogleSignIn::exchange(const QString& code) {
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("code"), code);
    form.addQueryItem(QStringLiteral("client_id"), _client_id);
    if (!_endpoints.client_secret.isEmpty()) form.addQueryItem(QStringLiteral("client_secret"), _endpoints.client_secret);
    form.addQueryItem(QStringLiteral("code_verifier"), _verifier);
    form.addQueryItem(QStringLiteral("redirect_uri"), _redirect);
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    const QByteArray sent = form.toString(QUrl::FullyEncoded).toLatin1();
    _net->post_form(_endpoints.token, sent, Http::MAX_REPLY_BYTES + 1,
                    [this, attempt = _attempt](bool ok, const QByteArray& reply) {
        // A timeout, sign-out or newer attempt may have come while the request ran; past this
        // check, _nonce is still the one this token was requested with.
        if (attempt != _attempt) return;
        QJsonDocument reply_doc;
        JsonFile::parse(reply, reply_doc, Http::MAX_REPLY_BYTES);
        const QJsonObject body = reply_doc.object();
        const QString token = body.value(QStringLiteral("id_token")).toString();
        if (!ok || token.isEmpty()) {
            fail(QStringLiteral("token exchange failed"));
            return;
        }
        const QJsonObject claims = Jwt::claims(token);
        // The token must be bound to this attempt's nonce, or it was not issued for this sign-in.
        if (claims.value(QStringLiteral("nonce")).toString() != nonce_hash(_nonce)) {
            fail(QStringLiteral("nonce mismatch"));
            return;
        }
        // Stopped before the signal, so a slot that starts another sign-in keeps its new timer
        // running.
        _timeout->stop();
        emit sign_in_success_with_nonce(token, claims.value(QStringLiteral("email")).toString(),
                                        claims.value(QStringLiteral("name")).toString(), _nonce);
    });
}

// Raising the number drops replies still on their way, so an attempt that failed cannot succeed
// later. The signal comes last, so a slot may start a new sign-in at once.
void DesktopGoogleSignIn::fail(const QString& message) {
    stop_listening();
    _timeout->stop();
    ++_attempt;
    emit sign_in_failed(message);
}

void DesktopGoogleSignIn::stop_listening() { _server.reset(); }

// Abandons a running attempt without any signal. The client id stays, so signing in again needs no
// new initialize().
void DesktopGoogleSignIn::signOut() {
    stop_listening();
    _timeout->stop();
    ++_attempt;
}
