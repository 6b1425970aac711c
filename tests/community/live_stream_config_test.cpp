/*
 * Runs LiveStreamConfig::validate_full_ingest_url over a table of links and quality settings and
 * compares the error code it returns. Rows with one fault probe a single rule, often on both sides
 * of its limit. Rows with several faults fix which one is reported: host, then port, path,
 * escapes, quality and last the bitrate. A new check must keep that order, or the rows named
 * "before" fail.
 */
#include "community/LiveStreamConfig.h"

#include <gtest/gtest.h>

namespace {

// One call and its expected result. The same row gives both expectations: the error text, and ok
// being true exactly when that text is empty.
struct Case {
    const char* name;
    QString url;
    int height, fps, bitrate;
    const char* error;  // "" when the link passes
};

// A link that passes by itself. Rows about height, frame rate or bitrate use it so that nothing
// but the numbers can fail.
const QString KEY = QStringLiteral("rtmps://live.example.com:443/app/stream-key");

// Gives n letters, valid in a host or a path, to build parts of an exact length.
QString label(int n) { return QString(n, QLatin1Char('a')); }

// Several rows pin what the check must not do. It reads the path as written, so an escaped dot-dot
// passes while a plain one fails, and three dots are an ordinary name. An escape is judged by its
// byte: 31, 127 and 0 are refused, 32, 128 and 255 pass. After a good escape the scan goes on
// behind it, so in "%25%" the lone last percent is still found.
TEST(LiveStreamConfigTest, ChecksTheLinkAndQualityInOrder) {
    const Case cases[] = {
        {"plain link", KEY, 720, 30, 2500, ""},
        {"no port", QStringLiteral("rtmps://live.example.com/app/key"), 1080, 24, 4500, ""},
        {"query", QStringLiteral("rtmps://h.example/app?key=a?b"), 720, 30, 2500, ""},
        {"empty query", QStringLiteral("rtmps://h.example/app?"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"no path", QStringLiteral("rtmps://live.example.com"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"no path with port", QStringLiteral("rtmps://live.example.com:443"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"nothing after slash", QStringLiteral("rtmps://live.example.com/"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"upper-case scheme", QStringLiteral("RTMPS://live.example.com/app"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"plain rtmp", QStringLiteral("rtmp://live.example.com/app"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"space", QStringLiteral("rtmps://live.example.com/app key"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"fragment", QStringLiteral("rtmps://live.example.com/app#key"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"trailing line break", KEY + QLatin1Char('\n'), 720, 30, 2500, "invalid_secure_endpoint"},
        {"host starts with dash", QStringLiteral("rtmps://-live.example/app"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"six-digit port", QStringLiteral("rtmps://h.example:001935/app"), 720, 30, 2500, "invalid_secure_endpoint"},
        {"too long", QStringLiteral("rtmps://h.example/") + label(4096 - 18 + 1), 720, 30, 2500, "invalid_secure_endpoint"},
        {"longest", QStringLiteral("rtmps://h.example/") + label(4096 - 18), 720, 30, 2500, ""},
        {"port 0", QStringLiteral("rtmps://h.example:0/app"), 720, 30, 2500, "invalid_port"},
        {"port 65536", QStringLiteral("rtmps://h.example:65536/app"), 720, 30, 2500, "invalid_port"},
        {"port 65535", QStringLiteral("rtmps://h.example:65535/app"), 720, 30, 2500, ""},
        {"leading zeros", QStringLiteral("rtmps://h.example:01935/app"), 720, 30, 2500, ""},
        {"dot-dot segment", QStringLiteral("rtmps://h.example/app/../key"), 720, 30, 2500, "invalid_path"},
        {"dot segment", QStringLiteral("rtmps://h.example/./key"), 720, 30, 2500, "invalid_path"},
        {"escaped dot-dot", QStringLiteral("rtmps://h.example/app/%2E%2E/key"), 720, 30, 2500, ""},
        {"dots in a name", QStringLiteral("rtmps://h.example/app/.../key"), 720, 30, 2500, ""},
        {"percent last", QStringLiteral("rtmps://h.example/app%"), 720, 30, 2500, "invalid_escape"},
        {"percent second last", QStringLiteral("rtmps://h.example/app%4"), 720, 30, 2500, "invalid_escape"},
        {"not hexadecimal", QStringLiteral("rtmps://h.example/a%G1"), 720, 30, 2500, "invalid_escape"},
        {"byte 31", QStringLiteral("rtmps://h.example/a%1F"), 720, 30, 2500, "invalid_escape"},
        {"byte 127", QStringLiteral("rtmps://h.example/a%7f"), 720, 30, 2500, "invalid_escape"},
        {"byte 32", QStringLiteral("rtmps://h.example/a%20"), 720, 30, 2500, ""},
        {"byte 128", QStringLiteral("rtmps://h.example/a%80%ff"), 720, 30, 2500, ""},
        {"escape in the query", QStringLiteral("rtmps://h.example/a?k=%00"), 720, 30, 2500, "invalid_escape"},
        {"escape scanned past", QStringLiteral("rtmps://h.example/a%25%"), 720, 30, 2500, "invalid_escape"},
        {"label of 64", QStringLiteral("rtmps://") + label(64) + QStringLiteral(".example/app"), 720, 30, 2500, "invalid_host"},
        {"label of 63", QStringLiteral("rtmps://") + label(63) + QStringLiteral(".example/app"), 720, 30, 2500, ""},
        {"two dots", QStringLiteral("rtmps://h..example/app"), 720, 30, 2500, "invalid_host"},
        {"trailing dot", QStringLiteral("rtmps://h.example./app"), 720, 30, 2500, "invalid_host"},
        {"label ends with dash", QStringLiteral("rtmps://h-.example/app"), 720, 30, 2500, "invalid_host"},
        {"host of 254", QStringLiteral("rtmps://") + (label(63) + QLatin1Char('.')).repeated(3) + label(62) + QStringLiteral("/a"), 720, 30, 2500, "invalid_host"},
        {"host before port", QStringLiteral("rtmps://h..example:0/a/../%1F"), 720, 30, 2500, "invalid_host"},
        {"port before path", QStringLiteral("rtmps://h.example:0/a/../%1F"), 720, 30, 2500, "invalid_port"},
        {"path before escape", QStringLiteral("rtmps://h.example/a/../%1F"), 720, 30, 2500, "invalid_path"},
        {"escape before quality", QStringLiteral("rtmps://h.example/a%1F"), 480, 30, 100, "invalid_escape"},
        {"height 480", KEY, 480, 30, 2500, "unsupported_quality"},
        {"25 fps", KEY, 720, 25, 2500, "unsupported_quality"},
        {"quality before bitrate", KEY, 720, 60, 100, "unsupported_quality"},
        {"299 kbit/s", KEY, 720, 30, 299, "invalid_bitrate"},
        {"300 kbit/s", KEY, 720, 30, 300, ""},
        {"12000 kbit/s", KEY, 1080, 30, 12000, ""},
        {"12001 kbit/s", KEY, 1080, 30, 12001, "invalid_bitrate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = LiveStreamConfig::validate_full_ingest_url(c.url, c.height, c.fps, c.bitrate);
        // Compared as std::string, so the contents count and not the pointers, and a null QString
        // equals "".
        EXPECT_EQ(check.error.toStdString(), c.error);
        // Checked apart from the text, so a result with ok set and an error named, or the reverse,
        // fails too.
        EXPECT_EQ(check.ok, *c.error == '\0');
    }
}

}  // namespace
