// The local sign-in provider and auth service against what a browser or a program could send them:
// codes only for the app's loopback, PKCE, a code used once, escaped names, and id tokens trusted
// only as this provider signed them.
#include "LocalStackFixture.h"

#include "server/LocalBackend.h"

#include "engine/Jwt.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

// The default status 0 also stands for a request that never got an HTTP answer, because a missing
// status attribute converts to 0. `location` stays empty unless the reply carried a Location
// header, which is how the tests tell a page from a redirect.
struct Answer {
    int status = 0;
    QByteArray body;
    QUrl location;
};

// The helpers build on one another: `request()` makes a well-formed authorize request,
// `code_for()` posts it for a person and takes the code from the redirect, and `exchange()` trades
// that code for tokens. The constants they share keep the challenge, verifier and nonce consistent
// between the steps.
class ProviderTest : public LocalStackFixture {
protected:
    Answer send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                const QByteArray& type = "application/x-www-form-urlencoded") {
        QNetworkRequest request(QUrl(program()->url + path));
        // The code arrives in the Location of a 302 that points at port 4567, where this test
        // starts no listener. Following the redirect would lose both the status and the code.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // A request without a body, such as the GETs here, goes out with no content type.
        if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        // The JSON type doubles as the sign of a call to the auth service, which gets the
        // anonymous key. Form posts and plain GETs to the provider go without it.
        if (type == "application/json") request.setRawHeader("apikey", anon_key().toLatin1());
        QNetworkReply* reply = net.sendCustomRequest(request, method, body);
        // A fatal ASSERT cannot be used in a function that returns a value, so a timeout is
        // recorded here and the caller goes on with whatever the reply holds.
        EXPECT_TRUE(wait_until([&] { return reply->isFinished(); }));
        Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->header(QNetworkRequest::LocationHeader).toUrl()};
        reply->deleteLater();
        return a;
    }
    // Read from the settings file at each call. If the file cannot be opened or parsed, the result
    // is an empty string rather than an error.
    static QString anon_key() {
        QFile file(program()->settings);
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("anon_key")).toString();
    }
    // The authorize request's fields, with one changed (an empty value leaves it out).
    static QByteArray request(const QString& field = {}, const QString& value = {}) {
        // A fresh list for each call, so changing a value below affects this request alone. With
        // the default empty `field` no key matches, and the complete request comes out.
        QList<QPair<QString, QString>> fields = {
            {"client_id", LocalBackend::CLIENT_ID}, {"redirect_uri", "http://127.0.0.1:4567/"},
            {"response_type", "code"},               {"scope", "openid email profile"},
            {"state", "st"},                          {"nonce", NONCE_HASH},
            {"code_challenge", challenge(VERIFIER)}, {"code_challenge_method", "S256"}};
        QByteArray out;
        for (auto& [k, v] : fields) {
            if (k == field) v = value;
            // Leaves the pair out altogether instead of sending `key=`: the case with
            // `code_challenge` and an empty value therefore sends no challenge at all.
            if (v.isEmpty()) continue;
            // Keys and values are encoded one by one and the separators stay raw, so the same
            // bytes serve as a query string for GET and as a form body for POST.
            out += (out.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
        }
        return out;
    }
    // The S256 form of PKCE: the 32-byte SHA-256 digest as base64url without padding, which gives
    // 43 characters.
    static QString challenge(const QString& verifier) {
        return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                       .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    }
    // `person` must already be form-encoded, as in `name=Nadia&email=nadia%40example.dz`, because
    // it is appended as it stands. The result is empty when the answer's Location has no code.
    QString code_for(const QByteArray& person) {
        const Answer a = send("POST", "/oidc/authorize", request() + '&' + person);
        EXPECT_EQ(a.status, 302) << a.body.constData();
        return QUrlQuery(a.location.query()).queryItemValue(QStringLiteral("code"));
    }
    // The redirect address repeats the one from the authorize request. The code and verifier are
    // inserted without escaping, so a verifier passed here must keep to characters that need none
    // in a form.
    Answer exchange(const QString& code, const QString& verifier = VERIFIER) {
        return send("POST", "/oidc/token",
                    "grant_type=authorization_code&client_id=qalamiro-local&redirect_uri=" +
                        QUrl::toPercentEncoding("http://127.0.0.1:4567/") + "&code=" + code.toLatin1() +
                        "&code_verifier=" + verifier.toLatin1());
    }
    static inline const QString VERIFIER = QStringLiteral("a-verifier-long-enough-for-pkce-0123456789");
    static inline const QString RAW_NONCE = QStringLiteral("raw-nonce");
    // Must stay below `RAW_NONCE`, whose value it reads while being initialised. The authorize
    // request carries this hash in hex, while the auth service is later given the raw nonce to
    // compare.
    static inline const QString NONCE_HASH =
        QString::fromLatin1(QCryptographicHash::hash(RAW_NONCE.toUtf8(), QCryptographicHash::Sha256).toHex());
    QNetworkAccessManager net;
};

// Each case spoils one field of a request that is otherwise accepted, so the refusal can only come
// from that field. The refusal has to be a plain 400 page: answering by redirect would send the
// browser to an address that has not been accepted.
TEST_F(ProviderTest, TheAuthorizePageRefusesRequestsThatCouldLeakACode) {
    struct Case {
        const char* name;
        QString field, value;
    } cases[] = {
        {"a redirect off this machine", "redirect_uri", "https://evil.example/back"},
        {"a redirect whose name only looks local", "redirect_uri", "http://127.0.0.1.evil.example/"},
        {"another client", "client_id", "someone-else"},
        {"no PKCE", "code_challenge", ""},
        {"plain PKCE", "code_challenge_method", "plain"},
        {"not the code flow", "response_type", "token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GET draws the page and POST issues the code, so the checks must hold in each by itself,
        // whether or not the page was fetched first.
        for (const QByteArray& method : {QByteArray("GET"), QByteArray("POST")}) {
            const Answer a = method == "GET"
                                 ? send("GET", "/oidc/authorize?" + QString::fromLatin1(request(c.field, c.value)))
                                 : send("POST", "/oidc/authorize", request(c.field, c.value) + "&name=x&email=x%40y.dz");
            EXPECT_EQ(a.status, 400);
            EXPECT_TRUE(a.body.contains(LocalBackend::MSG_BAD_REQUEST));
            EXPECT_TRUE(a.location.isEmpty());
        }
    }
}

TEST_F(ProviderTest, ThePageAsksAgainForABadPersonAndShowsNamesAsText) {
    const Answer page = send("GET", "/oidc/authorize?" + QString::fromLatin1(request()));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("dir=\"rtl\""));
    // These requests are sound and only the person is wrong, hence the page again with status 200
    // and a message, not the 400 of a bad request. The last one picks a person from the list who
    // is not on it.
    for (const char* person : {"name=&email=a%40b.dz", "name=Ali&email=not-an-address", "name=Ali&email=",
                               "pick=nobody-listed"}) {
        SCOPED_TRACE(person);
        const Answer a = send("POST", "/oidc/authorize", request() + '&' + person);
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.body.contains(LocalBackend::MSG_BAD_PERSON));
        EXPECT_TRUE(a.location.isEmpty());
    }
    // The name decodes to `<script>alert(1)</script>`. It is accepted as a name, and signing in
    // puts the person on the list that the next page shows.
    EXPECT_FALSE(code_for("name=%3Cscript%3Ealert(1)%3C%2Fscript%3E&email=script%40example.dz").isEmpty());
    const Answer listed = send("GET", "/oidc/authorize?" + QString::fromLatin1(request()));
    EXPECT_TRUE(listed.body.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    // Holds only while the page itself has no bare script tag; adding one to the page would fail
    // this line even with names escaped.
    EXPECT_FALSE(listed.body.contains("<script>"));
}

TEST_F(ProviderTest, ACodeIsExchangedOnceWithItsVerifierForATokenTheAuthTrustsOnlyAsSigned) {
    const QString refused_code = code_for("name=Nadia&email=nadia%40example.dz");
    // The failed attempt matters as much as its status: it uses the code up, so the right verifier
    // on the next line is refused too.
    EXPECT_EQ(exchange(refused_code, QStringLiteral("another-verifier")).status, 400);
    EXPECT_EQ(exchange(refused_code).status, 400) << "a code that was tried is spent";

    const QString code = code_for("name=Nadia&email=nadia%40example.dz");
    const Answer token = exchange(code);
    ASSERT_EQ(token.status, 200) << token.body.constData();
    EXPECT_EQ(exchange(code).status, 400) << "used once";
    const QString id_token = QJsonDocument::fromJson(token.body).object().value(QStringLiteral("id_token")).toString();
    const QJsonObject claims = Jwt::claims(id_token);
    // The provider copies the nonce and does not hash it again; the comparison with the raw nonce
    // is left to the auth service.
    EXPECT_EQ(claims.value(QStringLiteral("nonce")).toString(), NONCE_HASH) << "the nonce as the request carried it";
    EXPECT_EQ(claims.value(QStringLiteral("iss")).toString(), program()->url + QStringLiteral("/oidc"));
    EXPECT_EQ(claims.value(QStringLiteral("email")).toString(), QStringLiteral("nadia@example.dz"));

    // The id token's claims with another subject, under the same signature.
    QStringList parts = id_token.split(QLatin1Char('.'));
    QJsonObject other = claims;
    other[QStringLiteral("sub")] = QStringLiteral("someone-else");
    // Only the middle of the three parts, header, payload and signature, is replaced. The token
    // still parses, so it is the signature check that has to refuse it.
    parts[1] = QString::fromLatin1(QJsonDocument(other).toJson(QJsonDocument::Compact).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    struct Case {
        const char* name;
        QString provider, token, nonce;
        int status;
        const char* error_code;
    } cases[] = {
        {"the hashed nonce given back", "google", id_token, NONCE_HASH, 400, "validation_failed"},
        {"no nonce", "google", id_token, "", 400, "validation_failed"},
        {"a changed subject", "google", parts.join(QLatin1Char('.')), RAW_NONCE, 400, "bad_jwt"},
        {"a provider not enabled here", "facebook", id_token, RAW_NONCE, 400, "validation_failed"},
        {"as signed, with its raw nonce", "google", id_token, RAW_NONCE, 200, ""},
    };
    // The accepted case uses the same token as refused ones before it, which also shows that a
    // refusal does not spend an id token.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject body{{"provider", c.provider}, {"id_token", c.token}};
        // An empty nonce in the table means that the field is missing from the body, not that it
        // is sent empty.
        if (!c.nonce.isEmpty()) body[QStringLiteral("nonce")] = c.nonce;
        const Answer a = send("POST", "/auth/v1/token?grant_type=id_token", QJsonDocument(body).toJson(), "application/json");
        EXPECT_EQ(a.status, c.status) << a.body.constData();
        // A successful answer has no `error_code`, which reads as an empty string and matches the
        // "" of the last case.
        EXPECT_EQ(QJsonDocument::fromJson(a.body).object().value(QStringLiteral("error_code")).toString(),
                  QLatin1String(c.error_code));
    }
}

TEST_F(ProviderTest, DiscoveryNamesTheEndpointsAndTheKeySetVerifiesTheTokens) {
    const Answer discovery = send("GET", "/oidc/.well-known/openid-configuration");
    ASSERT_EQ(discovery.status, 200);
    const QJsonObject doc = QJsonDocument::fromJson(discovery.body).object();
    const QString issuer = program()->url + QStringLiteral("/oidc");
    EXPECT_EQ(doc.value(QStringLiteral("issuer")).toString(), issuer);
    EXPECT_EQ(doc.value(QStringLiteral("authorization_endpoint")).toString(), issuer + QStringLiteral("/authorize"));
    EXPECT_EQ(doc.value(QStringLiteral("token_endpoint")).toString(), issuer + QStringLiteral("/token"));
    EXPECT_EQ(doc.value(QStringLiteral("jwks_uri")).toString(), issuer + QStringLiteral("/jwks"));
    const Answer keys = send("GET", "/oidc/jwks");
    // An empty or missing key list gives an empty object here, so the checks below fail instead of
    // the test crashing.
    const QJsonObject key = QJsonDocument::fromJson(keys.body).object().value(QStringLiteral("keys")).toArray().at(0).toObject();
    EXPECT_EQ(key.value(QStringLiteral("kty")).toString(), QStringLiteral("RSA"));
    EXPECT_EQ(key.value(QStringLiteral("alg")).toString(), QStringLiteral("RS256"));
    // In a JSON Web Key for RSA, `d` is the private exponent.
    EXPECT_FALSE(key.contains(QStringLiteral("d"))) << "only the public half";

    const Answer token = exchange(code_for("name=Karim&email=karim%40example.dz"));
    const QString id_token = QJsonDocument::fromJson(token.body).object().value(QStringLiteral("id_token")).toString();
    const QJsonObject header = QJsonDocument::fromJson(QByteArray::fromBase64(
        id_token.section(QLatin1Char('.'), 0, 0).toLatin1(), QByteArray::Base64UrlEncoding)).object();
    // A client chooses the verifying key by this id, so the token's header and the published key
    // must carry the same one.
    EXPECT_EQ(header.value(QStringLiteral("kid")).toString(), key.value(QStringLiteral("kid")).toString());
}

}  // namespace
