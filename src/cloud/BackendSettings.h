#pragma once
#include <QByteArray>
#include <QString>

// The backend values a build is made with: the one project it talks to and the keys of its
// packaged configuration and session cache. They come from the build settings, not from code.
namespace BackendSettings {

// The build's project, or the local stack's backend when its settings file is present.
QString expected_project_url();
// https, or plain http to a loopback address (the local stack).
bool is_secure_url(const QString& url);
QByteArray config_key();          // de-obfuscates `anon_key_enc` of backend_default.json
QByteArray session_key_prefix();  // part of the session cache password

// Points the build's expected project at a loopback server; tests only. Empty restores it.
void set_expected_project_url_for_tests(const QString& url);

}  // namespace BackendSettings
