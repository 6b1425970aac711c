#pragma once
#include "support/AppFixture.h"
#include "support/FakeGoogleAuth.h"
#include "support/LoopbackBackend.h"

#include "cloud/BackendService.h"
#include "cloud/RestResult.h"

#include <memory>

// The client against the loopback backend: a `Backend` configured for that server, a fake
// `GoogleAuth`, and helpers that wait for the asynchronous operations.
class LoopbackFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A Google sign-in of sub as the sign-in service would make it, with a fresh nonce.
    bool sign_in(const QString& sub);
    RestResult rest(const QString& method, const QString& path, const QByteArray& body = {},
                    const QStringList& extra = {});
    // The service as the app would start it again, reading the same files.
    void restart_backend();
    void write_config(const nlohmann::json& config);

    std::unique_ptr<LoopbackBackend> server;
    std::unique_ptr<BackendService> backend;
    FakeGoogleAuth* google = nullptr;
    std::unique_ptr<QTemporaryDir> _packaged;
};
