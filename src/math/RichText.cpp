#include "math/RichText.h"

#include <QRegularExpression>
#include <vector>

namespace RichText {
namespace {

struct Tag {
    const char* name;
    const char* open;
    const char* close;
};

constexpr Tag TAGS[] = {
    {"b", "<b>", "</b>"},         {"i", "<i>", "</i>"},
    {"u", "<u>", "</u>"},         {"sup", "<sup>", "</sup>"},
    {"sub", "<sub>", "</sub>"},   {"right", "<div align=\"right\">", "</div>"},
    {"center", "<div align=\"center\">", "</div>"},
};

const Tag* find_tag(QStringView name) {
    for (const Tag& t : TAGS)
        if (name == QLatin1String(t.name)) return &t;
    return nullptr;
}

bool valid_colour(QStringView hex) {
    static const QRegularExpression re(QStringLiteral("^#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    return re.match(hex.toString()).hasMatch();
}

// Qt reads #AARRGGBB; the tags write alpha last (#RRGGBBAA), as the bracket-tag texts do.
QString html_colour(QStringView hex) {
    if (hex.size() != 9) return hex.toString();
    return QStringLiteral("#") + hex.mid(7, 2).toString() + hex.mid(1, 6).toString();
}

void escape_into(QString& out, QChar c) {
    switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\n': out += QLatin1String("<br/>"); break;
        default: out += c;
    }
}

struct Open {
    QString name;
    QString close;
};

}  // namespace

QString from_tags(const QString& tagged) {
    // pre-wrap keeps runs of blanks, which the maths conversion writes on purpose.
    QString out = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    out.reserve(tagged.size() + 48);
    std::vector<Open> open;
    auto close_to = [&](size_t depth) {
        while (open.size() > depth) {
            out += open.back().close;
            open.pop_back();
        }
    };
    const qsizetype n = tagged.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tagged[i];
        if (c != '[') {
            escape_into(out, c);
            continue;
        }
        // Tags are short: a "]" is looked for only nearby, so text full of "[" stays linear.
        qsizetype end = -1;
        for (qsizetype j = i + 1; j < std::min(n, i + 25); ++j)
            if (tagged[j] == ']') {
                end = j;
                break;
            }
        if (end < 0) {
            escape_into(out, c);
            continue;
        }
        const QStringView body = QStringView(tagged).mid(i + 1, end - i - 1);
        if (body == QLatin1String("lb")) {
            out += '[';
            i = end;
            continue;
        }
        if (body.startsWith('/')) {
            const QStringView name = body.mid(1);
            auto it = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.name == name; });
            if (it != open.rend()) {
                close_to(size_t(open.rend() - it) - 1);
                i = end;
                continue;
            }
            escape_into(out, c);  // a closing tag with nothing open shows as written
            continue;
        }
        if (body.startsWith(QLatin1String("color="))) {
            const QStringView hex = body.mid(6);
            if (valid_colour(hex)) {
                out += QStringLiteral("<span style=\"color:%1\">").arg(html_colour(hex));
                open.push_back({QStringLiteral("color"), QStringLiteral("</span>")});
                i = end;
                continue;
            }
        } else if (const Tag* tag = find_tag(body)) {
            out += QLatin1String(tag->open);
            open.push_back({body.toString(), QLatin1String(tag->close)});
            i = end;
            continue;
        }
        escape_into(out, c);
    }
    close_to(0);
    out += QLatin1String("</div>");
    return out;
}

}  // namespace RichText
