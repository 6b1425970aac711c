/*
 * Answers each provider address from one test address when that is set and from the build's
 * setting otherwise, and tests whether an address is https.
 */
#include "teacher/AISettings.h"

#include "TeacherBuildSettings.h"

#include <QUrl>

namespace AISettings {

namespace {
QString& test_url() {
    static QString url;
    return url;
}

QString base(const char* setting) { return test_url().isEmpty() ? QString::fromUtf8(setting) : test_url(); }
}  // namespace

QString gemini_base() { return base(QALAMIRO_AI_GEMINI_URL_SETTING); }
QString groq_base() { return base(QALAMIRO_AI_GROQ_URL_SETTING); }
QString cerebras_base() { return base(QALAMIRO_AI_CEREBRAS_URL_SETTING); }
QString openrouter_base() { return base(QALAMIRO_AI_OPENROUTER_URL_SETTING); }
QString site_url() { return QString::fromUtf8(QALAMIRO_AI_SITE_URL_SETTING); }

void set_base_url_for_tests(const QString& url) { test_url() = url; }

bool is_secure(const QString& url) {
    // Spaces at the ends are trimmed first. QUrl lowercases the scheme, so an address typed with
    // HTTPS passes the comparison.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == QLatin1String("https") && !parsed.host().isEmpty();
}

}  // namespace AISettings
