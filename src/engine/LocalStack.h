#pragma once
#include <QString>
#include <QUrl>

// The settings of a backend and sign-in provider on this machine (the local stack that
// scripts/run starts), read from the user's config folder when present. They stand over the
// packaged backend and sign-in files, and only on a loopback address: a file naming any other host
// is ignored, so no file on disk can send a learner's data or sign-in elsewhere.
namespace LocalStack {

struct Settings {
    QString url;  // no trailing slash
    QString anon_key;
    QString web_client_id;
    QUrl authorize;
    QUrl token;
};

// Null when there is no usable file. Read once.
const Settings* settings();
QString default_file();  // <config>/qalamiro/local_backend.json
// Tests: read path instead (empty: no file at all), again at the next settings().
void set_file_for_tests(const QString& path);

// Whether url is http or https on 127.0.0.1, ::1 or localhost.
bool is_loopback(const QUrl& url);

}  // namespace LocalStack
