/*
 * Gives the platform name fixed at compile time, unless a test has stored an override.
 */
#include "engine/plugins/SystemName.h"

namespace SystemName {
namespace {
QString g_override;

// Android has to be tested before Linux, since Qt defines Q_OS_LINUX there too.
QString real_name() {
#if defined(Q_OS_ANDROID)
    return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("iOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QStringLiteral("Unix");
#endif
}
}  // namespace

QString get() { return g_override.isEmpty() ? real_name() : g_override; }
void set_for_tests(const QString& name) { g_override = name; }
}  // namespace SystemName
