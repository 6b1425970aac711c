/*
 * Accepts or refuses an ingest link by walking its text once and then checking the pieces.
 * validate_full_ingest_url runs the checks in a fixed order and returns the code of the first that
 * fails: form, host, port, path, escapes, then quality and bitrate. split_form cuts the link into
 * views that the later checks read, so they can rely on the characters it has let through.
 */
#include "community/LiveStreamConfig.h"

namespace {
bool ascii_alnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}
bool host_char(QChar c) { return ascii_alnum(c) || c == u'.' || c == u'-'; }
// '#' is not in the set, so a link with a fragment fails the form check. '?' is absent because it
// ends the path; split_form admits it separately inside the query.
bool path_char(QChar c) {
    if (ascii_alnum(c)) return true;
    switch (c.unicode()) {
    case '@': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '(':
    case ')': case '*': case '+': case ',': case ';': case '=': case ':': case '%': case '/': case '-':
        return true;
    default:
        return false;
    }
}
int hex_value(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Where the parts of a link of the required form lie; the path runs to the query or the end.
struct Parts {
    // Views into the checked text, not copies: they hold only while that text lives unchanged.
    QStringView host, port, path;
};

// The whole text against: "rtmps://" host [":" 1-5 digits] "/" path-char+ ["?" (path-char | "?")+].
bool split_form(QStringView text, Parts* parts) {
    static constexpr QStringView scheme = u"rtmps://";
    if (!text.startsWith(scheme)) return false;
    qsizetype i = scheme.size();
    const qsizetype n = text.size();
    const qsizetype host_start = i;
    // The first character must be a letter or digit, so a host can't be empty or start with '.' or
    // '-'.
    if (i >= n || !ascii_alnum(text[i])) return false;
    while (i < n && host_char(text[i])) ++i;
    parts->host = text.sliced(host_start, i - host_start);
    if (i < n && text[i] == u':') {
        const qsizetype port_start = ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') ++i;
        if (i == port_start || i - port_start > 5) return false;
        parts->port = text.sliced(port_start, i - port_start);
    }
    if (i >= n || text[i] != u'/') return false;
    const qsizetype path_start = i++;
    while (i < n && path_char(text[i])) ++i;
    // The slash counts, so "/a" is long enough and "/" alone is not.
    if (i - path_start < 2) return false;
    parts->path = text.sliced(path_start, i - path_start);
    if (i == n) return true;
    if (text[i] != u'?') return false;
    const qsizetype query_start = ++i;
    while (i < n && (path_char(text[i]) || text[i] == u'?')) ++i;
    return i == n && i > query_start;
}

bool host_ok(QStringView host) {
    if (host.size() > 253 || host.endsWith(u'.')) return false;
    // KeepEmptyParts makes "a..b" yield its empty middle label, which is then refused.
    for (QStringView label : host.tokenize(u'.', Qt::KeepEmptyParts)) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-')) return false;
    }
    return true;
}

bool escapes_ok(QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'%') continue;
        if (i + 2 >= n) return false;
        const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return false;
        const int byte = high * 16 + low;
        // Control bytes are refused in escaped form too: "%0A" is 10 and fails, "%41" is 65 and
        // passes.
        if (byte < 32 || byte == 127) return false;
        // Steps over both digits, so "%2541" is read as "%25" followed by plain "41" and is not
        // decoded twice.
        i += 2;
    }
    return true;
}
}  // namespace

LiveStreamConfig::Check LiveStreamConfig::validate_full_ingest_url(const QString& endpoint, int height, int fps,
                                                                   int bitrate_kbps) {
    auto fail = [](const char* code) { return Check{false, QString::fromLatin1(code)}; };
    if (endpoint.size() > MAX_LENGTH) return fail("invalid_secure_endpoint");
    Parts parts;
    if (!split_form(endpoint, &parts)) return fail("invalid_secure_endpoint");
    if (!host_ok(parts.host)) return fail("invalid_host");
    // split_form refuses a colon without digits, so an empty port means the link names none.
    if (!parts.port.isEmpty()) {
        const int port = parts.port.toInt();  // at most five digits, read by value: "01935" is 1935
        if (port < 1 || port > 65535) return fail("invalid_port");
    }
    // The slash that opens the path yields an empty first segment, which passes. The query lies
    // outside the path and is not searched.
    for (QStringView segment : parts.path.tokenize(u'/', Qt::KeepEmptyParts)) {
        if (segment == u"." || segment == u"..") return fail("invalid_path");
    }
    if (!escapes_ok(endpoint)) return fail("invalid_escape");
    if ((height != 720 && height != 1080) || (fps != 24 && fps != 30)) return fail("unsupported_quality");
    if (bitrate_kbps < 300 || bitrate_kbps > 12000) return fail("invalid_bitrate");
    return {true, QString()};
}
