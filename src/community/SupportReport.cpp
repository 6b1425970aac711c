/*
 * Prepares a support mail: a form for the user to fill in, a length count and a mailto link. The
 * form takes in the app version and the result of system_name(); the link takes the finished body
 * and the address that CommunityLinks loads.
 */
#include "community/SupportReport.h"

#include "community/CommunityLinks.h"

#include <QCoreApplication>
#include <QSysInfo>

QString SupportReport::EMAIL() { return CommunityLinks::load().support_email; }

// Product names are tried first, then the kernel. A Linux distribution reports its own name as
// product type, matches none of them and becomes "Linux" through the kernel.
QString SupportReport::system_name() {
    // The platform's own name only ("Android"), never its version or the device.
    const QString type = QSysInfo::productType().toLower();
    if (type == QLatin1String("android")) return QStringLiteral("Android");
    if (type == QLatin1String("ios")) return QStringLiteral("iOS");
    if (type == QLatin1String("macos") || type == QLatin1String("osx")) return QStringLiteral("macOS");
    if (type == QLatin1String("windows")) return QStringLiteral("Windows");
    const QString kernel = QSysInfo::kernelType().toLower();
    if (kernel == QLatin1String("linux")) return QStringLiteral("Linux");
    return kernel.isEmpty() ? QStringLiteral("غير محدد") : QSysInfo::kernelType();
}

QString SupportReport::template_text() {
    const QString version = QCoreApplication::applicationVersion().trimmed();
    // The empty strings become blank lines to write in, since a newline is added after each entry.
    const QString lines[] = {
        QStringLiteral("وصف المشكلة:"),
        QString(),
        QString(),
        QStringLiteral("خطوات تكرار المشكلة:"),
        QStringLiteral("1. "),
        QStringLiteral("2. "),
        QString(),
        QStringLiteral("ما الذي توقعت حدوثه؟"),
        QString(),
        QStringLiteral("ما الذي حدث بدلًا من ذلك؟"),
        QString(),
        QStringLiteral("---"),
        QStringLiteral("التطبيق: QalaMiro"),
        QStringLiteral("الإصدار: ") + (version.isEmpty() ? QStringLiteral("غير محدد") : version),
        QStringLiteral("النظام: ") + system_name(),
    };
    QString out;
    for (const QString& line : lines) out += line + QLatin1Char('\n');
    return out;
}

// Counts code points, not UTF-16 units: an emoji such as 🔥 counts 1, where QString::size() gives
// 2.
int SupportReport::length(const QString& body) { return int(body.toUcs4().size()); }

QString SupportReport::mailto(const QString& body) {
    QString text = body;
    // Pairs go first: replacing single "\r" beforehand would turn each "\r\n" into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QStringLiteral("mailto:") + EMAIL() + QStringLiteral("?subject=") +
           QString::fromLatin1(CommunityLinks::percent_encode(SUBJECT)) + QStringLiteral("&body=") +
           QString::fromLatin1(CommunityLinks::percent_encode(text));
}
