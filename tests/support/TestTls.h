#pragma once
#include <QSslCertificate>
#include <QSslKey>

// A certificate authority made for one test run, and a loopback server certificate it signs
// (for 127.0.0.1 and localhost). trust() makes the process's TLS clients accept that authority.
struct TestTls {
    QSslCertificate ca;
    QSslCertificate server_certificate;
    QSslKey server_key;

    static const TestTls& shared();  // made once per test binary
    void trust() const;
};
