#include "cloud/BackendSettings.h"

#include "BackendBuildSettings.h"

namespace BackendSettings {

namespace {
QString& test_url() {
    static QString url;
    return url;
}
}  // namespace

QString expected_project_url() {
    if (!test_url().isEmpty()) return test_url();
    return QStringLiteral(QALAMIRO_BACKEND_URL_SETTING);
}

QByteArray config_key() { return QByteArrayLiteral(QALAMIRO_BACKEND_CONFIG_KEY_SETTING); }

QByteArray session_key_prefix() { return QByteArrayLiteral(QALAMIRO_SESSION_KEY_PREFIX_SETTING); }

void set_expected_project_url_for_tests(const QString& url) { test_url() = url; }

}  // namespace BackendSettings
