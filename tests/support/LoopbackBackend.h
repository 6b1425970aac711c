#pragma once
#include "server/BackendServer.h"
#include "support/Jwt.h"

// The hosted backend on loopback HTTPS, backed by the test PostgreSQL, trusting the test issuers of
// Google and of Facebook's Limited Login as the hosted auth service trusts the real ones.
class LoopbackBackend : public BackendServer {
    Q_OBJECT
public:
    explicit LoopbackBackend(const QString& conninfo, QObject* parent = nullptr);

    bool start();  // https://127.0.0.1:<free port>
    const GoogleTestIssuer& issuer() const { return _issuer; }
    const FacebookTestIssuer& facebook_issuer() const { return _facebook; }
    QString user_id_for(const QString& google_sub) const {
        return BackendServer::user_id_for(QStringLiteral("google"), google_sub);
    }

protected:
    Identity check_id_token(const std::string& provider, const nlohmann::json& body) override;

private:
    GoogleTestIssuer _issuer;
    FacebookTestIssuer _facebook;
};
