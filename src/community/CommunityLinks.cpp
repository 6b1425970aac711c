/*
 * Loads three optional addresses from a packaged JSON file and hands finished links to the system.
 * A file that can't be read, parsed or taken as an object leaves all three fields empty.
 */
#include "community/CommunityLinks.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <QDesktopServices>
#include <QUrl>
#include <nlohmann/json.hpp>

CommunityLinks CommunityLinks::load() {
    CommunityLinks out;
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(FILE, &ok, 64 * 1024);
    nlohmann::json doc;
    if (!ok || !JsonFile::parse(bytes, doc) || !doc.is_object()) return out;
    // A missing or non-string entry empties its own field only; the others still load.
    const auto text = [&doc](const char* key) {
        const auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? JsonFile::to_qstring(*it).trimmed() : QString();
    };
    out.app_link = text("app_link");
    out.messaging_share = text("messaging_share");
    out.support_email = text("support_email");
    return out;
}

QByteArray CommunityLinks::percent_encode(const QString& text) {
    // QByteArray::toPercentEncoding leaves exactly the RFC 3986 unreserved set and writes upper case.
    return text.toUtf8().toPercentEncoding();
}

bool CommunityLinks::open_link(const QByteArray& encoded) {
    // Strict mode refuses malformed input instead of repairing it, so free text needs
    // percent_encode first.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}
