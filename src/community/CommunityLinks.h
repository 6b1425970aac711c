#pragma once
#include <QByteArray>
#include <QString>

// The store page link, the messaging share address and the support address, packaged in
// community_links.json so they change without a code change. Empty when the file is missing or
// damaged; callers then show their failure lines.
struct CommunityLinks {
    static inline const QString FILE = QStringLiteral("community_links.json");
    QString app_link;
    QString messaging_share;
    QString support_email;
    static CommunityLinks load();
    // Each UTF-8 byte other than letters, digits, "-", ".", "_" and "~" as %XX (RFC 3986).
    static QByteArray percent_encode(const QString& text);
    // Asks the system to open a link given in its encoded form; false when it could not.
    static bool open_link(const QByteArray& encoded);
};
