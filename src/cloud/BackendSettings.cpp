/*
 * Decides which backend URL the app expects and hands out the keys set at build time. The expected
 * URL comes from the first source that has one: the test override, the local stack's settings,
 * then the build setting.
 */
#include "cloud/BackendSettings.h"

#include "BackendBuildSettings.h"
#include "engine/LocalStack.h"

#include <QUrl>

namespace BackendSettings {

namespace {
// A function-local static is built on first use, whatever order other static objects start in.
QString& test_url() {
    static QString url;
    return url;
}
}  // namespace

QString expected_project_url() {
    if (!test_url().isEmpty()) return test_url();
    if (const LocalStack::Settings* local = LocalStack::settings()) return local->url;
    return QStringLiteral(QALAMIRO_BACKEND_URL_SETTING);
}

bool is_secure_url(const QString& url) {
    // Plain http only where the traffic never leaves the machine.
    return url.startsWith(QLatin1String("https://")) ||
           (url.startsWith(QLatin1String("http://")) && LocalStack::is_loopback(QUrl(url, QUrl::StrictMode)));
}

QByteArray config_key() { return QByteArrayLiteral(QALAMIRO_BACKEND_CONFIG_KEY_SETTING); }

QByteArray session_key_prefix() { return QByteArrayLiteral(QALAMIRO_SESSION_KEY_PREFIX_SETTING); }

void set_expected_project_url_for_tests(const QString& url) { test_url() = url; }

}  // namespace BackendSettings
