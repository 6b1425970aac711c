/*
 * Makes a throwaway certificate chain in memory with OpenSSL and hands it to Qt as PEM. The
 * authority signs itself, then signs the loopback server's certificate with its own key. shared()
 * builds the chain on first use and keeps the Qt copies, and trust() adds the authority to the
 * default TLS configuration.
 */
#include "support/TestTls.h"

#include "server/Jwt.h"

#include <QSslConfiguration>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key ec_key() { return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free); }

// The issuer and the subject go into the context because some extensions are worked out from them.
// A value OpenSSL cannot turn into an extension adds nothing.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext) {
        // X509_add_ext stores a copy at the end of the list, so ext is still ours to free.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

// A null issuer makes a self-signed certificate: its own name becomes the issuer name, and
// issuer_key must then be its own key.
Cert make_cert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, long serial, bool ca) {
    Cert cert(X509_new(), &X509_free);
    // X.509 versions count from zero, so 2 means version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // TLS checks use the real clock, not the tests' manual one.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    // Together with the start a day back, this gives a window of 31 days around now.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509* issuer_cert = issuer ? issuer : cert.get();
    if (ca) {
        add_extension(cert.get(), issuer_cert, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(cert.get(), issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add_extension(cert.get(), issuer_cert, NID_basic_constraints, "critical,CA:FALSE");
        // Clients match the host they connect to against these names, so both the address and
        // localhost must be listed.
        add_extension(cert.get(), issuer_cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        add_extension(cert.get(), issuer_cert, NID_ext_key_usage, "serverAuth");
    }
    // The signature covers all the fields and extensions, so signing has to come last.
    X509_sign(cert.get(), issuer_key, EVP_sha256());
    return cert;
}

QByteArray pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the bytes are copied before the BIO is freed.
    QByteArray out(data, int(n));
    BIO_free(bio);
    return out;
}

QByteArray pem(EVP_PKEY* key) { return Jwt::private_key_pem(key); }
}  // namespace

const TestTls& TestTls::shared() {
    static const TestTls tls = [] {
        TestTls t;
        Key ca_key = ec_key();
        Key server_key = ec_key();
        // The authority's key is passed twice, as subject and as signer; the two serials differ
        // because they share one issuer.
        Cert ca = make_cert(ca_key.get(), "Qalamiro test authority", nullptr, ca_key.get(), 1, true);
        Cert server = make_cert(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), 2, false);
        t.ca = QSslCertificate(pem(ca.get()), QSsl::Pem);
        t.server_certificate = QSslCertificate(pem(server.get()), QSsl::Pem);
        t.server_key = QSslKey(pem(server_key.get()), QSsl::Ec, QSsl::Pem);
        return t;
    }();
    return tls;
}

void TestTls::trust() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Repeated calls add the authority once. The default configuration is picked up by sockets and
    // requests made afterwards.
    if (!config.caCertificates().contains(ca)) {
        config.addCaCertificate(ca);
        QSslConfiguration::setDefaultConfiguration(config);
    }
}
