/*
 * Serves the backend over HTTPS on a free loopback port and picks the checker for each sign-in's
 * ID token.
 */
#include "support/LoopbackBackend.h"

#include "support/TestTls.h"

LoopbackBackend::LoopbackBackend(const QString& conninfo, QObject* parent) : BackendServer(conninfo, {}, parent) {}

bool LoopbackBackend::start() {
    if (!database_ok()) return false;
    const TestTls& tls = TestTls::shared();
    tls.trust();
    use_tls(tls.server_certificate.toPem(), tls.server_key.toPem());
    return listen_loopback(0);
}

BackendServer::Identity LoopbackBackend::check_id_token(const std::string& provider, const nlohmann::json& body) {
    if (provider == "facebook") {
        Identity out;
        out.sub = _facebook.check(QByteArray::fromStdString(body.value("id_token", "")),
                                  QString::fromStdString(body.value("nonce", "")));
        return out;
    }
    // Other providers keep the inherited check. A Google token is first verified by the test
    // issuer, and what that yields is then held against the expected issuer URL, client ID and
    // nonce.
    if (provider != "google") return BackendServer::check_id_token(provider, body);
    return check_oidc_claims(_issuer.verify(QByteArray::fromStdString(body.value("id_token", ""))),
                             "https://accounts.google.com", GoogleTestIssuer::CLIENT_ID, body.value("nonce", ""));
}
