/*
 * Runs a small OpenID Connect provider inside the backend and keeps its secrets, people and
 * accounts in one JSON file. A sign-in goes from authorize_page() to authorize_submit(), which
 * stores a short-lived code and redirects the browser to the app; token() then trades that code
 * for an RS256 id token, and check_id_token() checks such a token with the same key. The
 * constructor reads the file first and saves at its end, and state_changed() writes nothing until
 * loading is over. Codes live in memory alone, so a restart drops the ones still open.
 */
#include "server/LocalBackend.h"

#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Files.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

using nlohmann::json;

const char* const LocalBackend::PAGE_TITLE = "تسجيل الدخول المحلي";
const char* const LocalBackend::MSG_BAD_REQUEST = "طلب تسجيل الدخول هذا غير صالح. ارجع إلى التطبيق وحاول من جديد.";
const char* const LocalBackend::MSG_BAD_PERSON = "اكتب اسمًا (40 حرفًا على الأكثر) وبريدًا إلكترونيًا صحيحًا.";

namespace {
constexpr qint64 CODE_SECONDS = 600;
constexpr qint64 ID_TOKEN_SECONDS = 3600;
constexpr int MAX_NAME = 40;
constexpr int MAX_EMAIL = 254;

qint64 now_s() { return Clock::instance().unix_seconds(); }

QString text_of(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

QString random_code() { return QString::fromLatin1(Jwt::base64url(Crypto::secure_random_bytes(24))); }

// The app's desktop sign-in listens on loopback; a code is never sent anywhere else.
bool loopback_redirect(const QString& uri) {
    // Strict parsing refuses malformed text instead of repairing it. The port is left free, since
    // a desktop app may listen on whichever it gets; the host must match as a whole, so
    // localhost.example fails.
    const QUrl url(uri, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost") ||
            url.host() == QLatin1String("::1")) &&
           url.userInfo().isEmpty() && url.fragment().isEmpty();
}

bool plausible_email(const QString& email) {
    static const QRegularExpression shape(QStringLiteral(R"(^[^@\s<>"]+@[^@\s<>"]+\.[^@\s<>"]+$)"));
    return email.size() <= MAX_EMAIL && shape.match(email).hasMatch();
}

QUrlQuery form_of(const QHttpServerRequest& request) {
    // Form bodies write spaces as '+'.
    QByteArray body = request.body();
    // Must come before percent-decoding, which happens when a field is read: a real plus arrives
    // as %2B and is still in that form here, so it survives.
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body));
}

// The authorize page carries these through its forms as hidden inputs, so the POST can be checked
// by the same valid_authorize() as the GET. A parameter not listed here is lost between the two.
const char* const AUTHORIZE_FIELDS[] = {"client_id", "redirect_uri", "response_type", "scope",
                                        "state",     "nonce",        "code_challenge", "code_challenge_method"};
}  // namespace

struct LocalBackend::Stored {
    json state;
    QByteArray secret;
    QString error;
};

namespace {
// A file that does not exist is a first run and no error. One that cannot be opened or is not a
// JSON object sets error, which makes the constructor stop before its save().
LocalBackend::Stored read_state(const QString& path) {
    LocalBackend::Stored stored;
    LocalBackend::Stored* out = &stored;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            out->error = QStringLiteral("cannot read ") + path;
            return stored;
        }
        out->state = json::parse(file.readAll().toStdString(), nullptr, false);
        if (!out->state.is_object()) {
            out->error = path + QStringLiteral(" is damaged; it holds the local accounts, remove it to start afresh");
            out->state = json::object();
            return stored;
        }
        out->secret = QByteArray::fromBase64(text_of(out->state, "jwt_secret").toLatin1());
    } else {
        out->state = json::object();
    }
    if (out->secret.size() < 32) out->secret = Crypto::secure_random_bytes(32);
    return stored;
}
}  // namespace

// The file is read before the delegated constructor starts, because BackendServer needs the secret
// when it is built.
LocalBackend::LocalBackend(const QString& conninfo, const QString& state_path, QObject* parent)
    : LocalBackend(conninfo, state_path, read_state(state_path), parent) {}

LocalBackend::LocalBackend(const QString& conninfo, const QString& state_path, Stored stored, QObject* parent)
    : BackendServer(conninfo, stored.secret, parent), _state_path(state_path), _secret(stored.secret) {
    _error = stored.error;
    // Leaving here keeps _ok false and _loading true, so state_changed() will not write over a
    // file that could not be read.
    if (!_error.isEmpty()) return;
    const QByteArray pem = text_of(stored.state, "signing_key").toLatin1();
    // No stored key means a new one; a stored key that does not load is an error, not a reason to
    // replace it.
    if (pem.isEmpty() ? !RsaKey::generate(&_key) : !_key.load_pem(pem)) {
        _error = QStringLiteral("cannot make or read the sign-in key in ") + state_path;
        return;
    }
    // The id comes from the public key itself, hashed with an empty kid in its place, so the same
    // key gets the same id after a restart.
    _kid = Crypto::sha256_hex(_key.public_jwk({}).dump().c_str()).left(16);
    if (const auto people = stored.state.find("people"); people != stored.state.end() && people->is_array())
        for (const json& p : *people)
            if (p.is_object() && !text_of(p, "sub").isEmpty())
                _people.push_back({text_of(p, "sub"), text_of(p, "name"), text_of(p, "email")});
    // _loading is still true here, so a state_changed() raised by load_state() cannot save a
    // half-restored state. The save() that follows writes out a new secret and key, and its result
    // is what ok() reports.
    load_state(stored.state.value("accounts", json::object()));
    _loading = false;
    _ok = save();
}

LocalBackend::~LocalBackend() = default;

QString LocalBackend::issuer() const { return url() + QStringLiteral("/oidc"); }

json LocalBackend::app_settings() const {
    return {{"url", url().toStdString()},
            {"anon_key", anon_key().toStdString()},
            {"google",
             {{"web_client_id", CLIENT_ID},
              {"authorize", (issuer() + QStringLiteral("/authorize")).toStdString()},
              {"token", (issuer() + QStringLiteral("/token")).toStdString()}}}};
}

void LocalBackend::state_changed() {
    if (!_loading) save();
}

// Writes the whole state anew from memory, the base class's accounts included, so it must not run
// before everything is loaded. A failed write is kept in _error and logged, and the state in
// memory stays as it was.
bool LocalBackend::save() {
    json people = json::array();
    for (const Person& p : _people)
        people.push_back({{"sub", p.sub.toStdString()}, {"name", p.name.toStdString()}, {"email", p.email.toStdString()}});
    const json state = {{"jwt_secret", _secret.toBase64().toStdString()},
                        {"signing_key", _key.private_pem().toStdString()},
                        {"people", people},
                        {"accounts", BackendServer::state()}};
    QString why;
    if (!Files::atomic_write(_state_path, QByteArray::fromStdString(state.dump(1)), &why)) {
        _error = QStringLiteral("cannot write ") + _state_path + QStringLiteral(": ") + why;
        qWarning("%s", qPrintable(_error));
        return false;
    }
    // It holds the signing secrets: the owner's alone.
    QFile::setPermissions(_state_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// For google the token must be signed by this backend's own key. A bad signature reaches
// check_oidc_claims() as null claims rather than ending here.
BackendServer::Identity LocalBackend::check_id_token(const std::string& provider, const json& body) {
    // The local provider stands where Google stands; no other provider is enabled here.
    if (provider != "google") return BackendServer::check_id_token(provider, body);
    return check_oidc_claims(Jwt::verify_rs256(QByteArray::fromStdString(body.value("id_token", "")), _key.get()),
                             issuer().toStdString(), CLIENT_ID, body.value("nonce", ""));
}

// Returns false with nothing sent when path and method do not match as a pair, so a POST to
// /oidc/jwks is left to the caller just like an unknown path.
bool LocalBackend::handle_other(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    Response r;
    if (path == QLatin1String("/auth/v1/health") && get) {
        r.body = R"({"name":"qalamiro-backend","description":"local auth"})";
    } else if (path == QLatin1String("/oidc/.well-known/openid-configuration") && get) {
        r = discovery();
    } else if (path == QLatin1String("/oidc/jwks") && get) {
        r.body = QByteArray::fromStdString(json{{"keys", json::array({_key.public_jwk(_kid)})}}.dump());
    } else if (path == QLatin1String("/oidc/authorize") && get) {
        r = authorize_page(request.query());
    } else if (path == QLatin1String("/oidc/authorize") && post) {
        r = authorize_submit(request);
    } else if (path == QLatin1String("/oidc/token") && post) {
        r = token(request);
    } else {
        return false;
    }
    r.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    send(request, socket, r);
    return true;
}

BackendServer::Response LocalBackend::discovery() const {
    // The endpoints are built from the same issuer() that token() puts into iss, which a client
    // compares with this document.
    const std::string base = issuer().toStdString();
    const json doc = {{"issuer", base},
                      {"authorization_endpoint", base + "/authorize"},
                      {"token_endpoint", base + "/token"},
                      {"jwks_uri", base + "/jwks"},
                      {"response_types_supported", {"code"}},
                      {"subject_types_supported", {"public"}},
                      {"id_token_signing_alg_values_supported", {"RS256"}},
                      {"scopes_supported", {"openid", "email", "profile"}},
                      {"token_endpoint_auth_methods_supported", {"none", "client_secret_post"}},
                      {"grant_types_supported", {"authorization_code"}},
                      {"code_challenge_methods_supported", {"S256"}},
                      {"claims_supported", {"iss", "aud", "sub", "exp", "iat", "nonce", "email", "name"}}};
    return {200, QByteArray::fromStdString(doc.dump())};
}

// Runs on the page request and again on the posted form. Scope is matched by whole words: openid
// email passes, openidx does not.
bool LocalBackend::valid_authorize(const QUrlQuery& q) {
    auto v = [&q](const char* name) { return q.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    return v("client_id") == QLatin1String(CLIENT_ID) && v("response_type") == QLatin1String("code") &&
           loopback_redirect(v("redirect_uri")) && v("scope").split(QLatin1Char(' ')).contains(QStringLiteral("openid")) &&
           // PKCE is required: a code caught on its way back to the app is useless alone.
           v("code_challenge_method") == QLatin1String("S256") && !v("code_challenge").isEmpty();
}

BackendServer::Response LocalBackend::authorize_page(const QUrlQuery& params, const char* error) const {
    QString html = QStringLiteral(
        "<!doctype html><html dir=\"rtl\" lang=\"ar\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>%1</title>"
        "<style>body{font-family:'Noto Sans Arabic',sans-serif;max-width:26em;margin:2em auto;padding:0 1em;"
        "text-align:right;background:#f4f6fb;color:#1d2433}form{background:#fff;border-radius:12px;padding:1em;"
        "margin:1em 0;box-shadow:0 1px 4px #0002}label{display:block;margin:.6em 0 .2em}input[type=text],"
        "input[type=email]{width:100%;box-sizing:border-box;padding:.5em;font-size:1em}button{margin-top:1em;"
        "padding:.6em 1.4em;font-size:1em;border:0;border-radius:8px;background:#2f6fed;color:#fff}"
        ".pick{background:#e8eefc;color:#1d2433;width:100%;text-align:right}.error{color:#b3261e}"
        "small{color:#5b6477}</style></head><body><h1>%1</h1>")
                       .arg(QString::fromUtf8(PAGE_TITLE));
    // Answered with a page rather than a redirect, because the redirect_uri itself may be what
    // failed.
    if (!valid_authorize(params)) {
        html += QStringLiteral("<p class=\"error\">%1</p></body></html>").arg(QString::fromUtf8(MSG_BAD_REQUEST));
        return {400, html.toUtf8(), {}, "text/html; charset=utf-8"};
    }
    html += QStringLiteral("<p><small>مزوّد تسجيل دخول على هذا الجهاز، للتجربة: يكفي اسم وبريد.</small></p>");
    if (error) html += QStringLiteral("<p class=\"error\">%1</p>").arg(QString::fromUtf8(error));
    QString hidden;
    // Values come from the request, so they are escaped before they go inside an attribute; the
    // browser undoes that and posts the original text.
    for (const char* field : AUTHORIZE_FIELDS) {
        const QString value = params.queryItemValue(QString::fromLatin1(field), QUrl::FullyDecoded);
        hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(QString::fromLatin1(field), escaped(value));
    }
    // hidden is joined on outside arg(), so a % sequence in a request value is not taken for a
    // place marker. The relative action leads back to /oidc/authorize.
    html += QStringLiteral("<form method=\"post\" action=\"authorize\">") + hidden +
            QStringLiteral("<label for=\"name\">الاسم</label><input type=\"text\" id=\"name\" name=\"name\" maxlength=\"40\" required>"
                           "<label for=\"email\">البريد الإلكتروني</label><input type=\"email\" id=\"email\" name=\"email\" dir=\"ltr\" required>"
                           "<button type=\"submit\">تسجيل الدخول</button></form>");
    if (!_people.empty()) {
        html += QStringLiteral("<p>أو اختر حسابًا سبق استعماله:</p>");
        // Each person's texts fill one arg() call in a single pass, so someone called %3 is shown
        // as typed. The form identifies the person by sub alone, without name or e-mail.
        for (const Person& p : _people)
            html += QStringLiteral("<form method=\"post\" action=\"authorize\">") + hidden +
                    QStringLiteral("<input type=\"hidden\" name=\"pick\" value=\"%1\"><button class=\"pick\" type=\"submit\">%2 "
                                   "<small dir=\"ltr\">%3</small></button></form>")
                        .arg(escaped(p.sub), escaped(p.name), escaped(p.email));
    }
    html += QStringLiteral("</body></html>");
    return {200, html.toUtf8(), {}, "text/html; charset=utf-8"};
}

BackendServer::Response LocalBackend::authorize_submit(const QHttpServerRequest& request) {
    const QUrlQuery form = form_of(request);
    if (!valid_authorize(form)) return authorize_page(form);
    auto v = [&form](const char* name) { return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    const Person* person = nullptr;
    if (form.hasQueryItem(QStringLiteral("pick"))) {
        for (const Person& p : _people)
            if (p.sub == v("pick")) person = &p;
    } else {
        // simplified() also joins inner runs of spaces, and lower case lets two spellings of an
        // address that differ only in case meet in one account.
        const QString name = v("name").simplified();
        const QString email = v("email").trimmed().toLower();
        if (name.isEmpty() || name.size() > MAX_NAME || !plausible_email(email)) return authorize_page(form, MSG_BAD_PERSON);
        // One account per e-mail, as a provider has: the same address signs in the same person.
        for (Person& p : _people)
            if (p.email == email) {
                p.name = name;
                person = &p;
            }
        if (!person) {
            // The pointer is taken after push_back(), since growing the vector may move its
            // elements; nothing more is added to _people while person is in use.
            _people.push_back({QUuid::createUuid().toString(QUuid::WithoutBraces), name, email});
            person = &_people.back();
        }
        save();
    }
    if (!person) return authorize_page(form, MSG_BAD_PERSON);
    prune_codes();
    const QString code = random_code();
    // The code is tied to the client, redirect address, nonce and challenge of this request, for
    // token() to use. Issued at second 1000 it expires at 1600, and at 1600 exactly it is already
    // refused.
    _codes.insert(code, {person->sub, v("client_id"), v("redirect_uri"), v("nonce"), v("code_challenge"),
                         now_s() + CODE_SECONDS});
    QUrl target(v("redirect_uri"));
    // A query the app put in its redirect_uri is kept: /cb?x=1 becomes /cb?x=1&code=...&state=...
    QUrlQuery back(target.query());
    back.addQueryItem(QStringLiteral("code"), code);
    back.addQueryItem(QStringLiteral("state"), v("state"));
    target.setQuery(back);
    return {302, {}, {{"Location", target.toEncoded()}}};
}

void LocalBackend::prune_codes() {
    for (auto it = _codes.begin(); it != _codes.end();) it = it->expires <= now_s() ? _codes.erase(it) : std::next(it);
}

BackendServer::Response LocalBackend::token(const QHttpServerRequest& request) {
    auto refuse = [](const char* error, const char* description) {
        return Response{400, QByteArray::fromStdString(json{{"error", error}, {"error_description", description}}.dump())};
    };
    const QUrlQuery form = form_of(request);
    auto v = [&form](const char* name) { return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    if (v("grant_type") != QLatin1String("authorization_code")) return refuse("unsupported_grant_type", "authorization_code only");
    // A code is used once, whatever the outcome.
    const auto found = _codes.constFind(v("code"));
    if (found == _codes.constEnd()) return refuse("invalid_grant", "unknown or used code");
    // A copy, because remove() destroys the entry that found points to. Removal comes before the
    // checks below, so a wrong verifier also uses the code up.
    const Code code = *found;
    _codes.remove(v("code"));
    prune_codes();
    // PKCE: hashing the verifier must give the challenge sent at the start. The 32 digest bytes
    // encode to 43 characters without padding, the form an S256 challenge has.
    const QByteArray challenge = QCryptographicHash::hash(v("code_verifier").toLatin1(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Expiry is tested here as well, since the code left _codes before prune_codes() ran.
    // redirect_uri must equal the earlier one character for character.
    if (code.expires <= now_s() || code.client_id != v("client_id") || code.redirect_uri != v("redirect_uri") ||
        QString::fromLatin1(challenge) != code.challenge)
        return refuse("invalid_grant", "the code does not match this request");
    const Person* person = nullptr;
    for (const Person& p : _people)
        if (p.sub == code.sub) person = &p;
    if (!person) return refuse("invalid_grant", "unknown account");
    const qint64 now = now_s();
    // iat and exp share one reading of the clock: with now at 1000, exp is 4600. iss and aud must
    // agree with what check_id_token() passes to check_oidc_claims().
    json claims = {{"iss", issuer().toStdString()}, {"aud", CLIENT_ID},
                   {"sub", person->sub.toStdString()}, {"email", person->email.toStdString()},
                   {"email_verified", true}, {"name", person->name.toStdString()},
                   {"iat", now}, {"exp", now + ID_TOKEN_SECONDS}};
    // As Google: the nonce the authorize request carried, copied as it was.
    if (!code.nonce.isEmpty()) claims["nonce"] = code.nonce.toStdString();
    // The access token is random text that is not recorded; the identity is in the id_token, whose
    // kid names the key listed at /oidc/jwks.
    const json reply = {{"access_token", random_code().toStdString()},
                        {"token_type", "Bearer"},
                        {"expires_in", ID_TOKEN_SECONDS},
                        {"scope", "openid email profile"},
                        {"id_token", Jwt::rs256(claims, _key.get(), _kid).toStdString()}};
    return {200, QByteArray::fromStdString(reply.dump())};
}
