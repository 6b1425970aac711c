#include "math/RichText.h"

#include <QColor>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

namespace RichText {
namespace {

struct Tag {
    const char* name;
    const char* open;
    const char* close;
};

// Tags without a value. Alignment and indent are blocks; Qt puts an indent on the reading side.
constexpr Tag TAGS[] = {
    {"b", "<b>", "</b>"},
    {"i", "<i>", "</i>"},
    {"u", "<u>", "</u>"},
    {"s", "<s>", "</s>"},
    {"code", "<code>", "</code>"},
    {"sup", "<sup>", "</sup>"},
    {"sub", "<sub>", "</sub>"},
    {"right", "<div align=\"right\">", "</div>"},
    {"center", "<div align=\"center\">", "</div>"},
    {"left", "<div align=\"left\">", "</div>"},
    {"fill", "<div align=\"justify\">", "</div>"},
    {"indent", "<div style=\"-qt-block-indent:1\">", "</div>"},
};

// Tags whose look has no counterpart here (a font file, outlines, links): their text shows, plain.
constexpr const char* DROPPED[] = {"font", "fgcolor", "outline_color", "url"};

// Tags carrying a value that becomes a style; a value that does not read as one drops the tag.
constexpr const char* VALUED[] = {"color", "bgcolor", "font_size"};

constexpr int MAX_TAG_LENGTH = 200;  // a "]" is looked for only this far, so text full of "[" stays linear
constexpr int MIN_FONT_PX = 8, MAX_FONT_PX = 96;

const Tag* find_tag(QStringView name) {
    for (const Tag& t : TAGS)
        if (name == QLatin1String(t.name)) return &t;
    return nullptr;
}

template <size_t N>
bool listed(QStringView name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

bool known(QStringView name) { return find_tag(name) || listed(name, DROPPED) || listed(name, VALUED); }

// "#rgb", "#rrggbb", "#rrggbbaa" (alpha last, as the tagged texts write it) or a colour name.
// A value is written out only once it reads as a colour.
std::optional<QString> css_colour(QStringView value) {
    static const QRegularExpression hex(QStringLiteral("^#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    static const QRegularExpression word(QStringLiteral("^[A-Za-z]{1,30}$"));
    const QString v = value.toString();
    if (hex.match(v).hasMatch()) {
        if (v.size() != 9) return v;
        return QStringLiteral("#") + v.mid(7, 2) + v.mid(1, 6);  // Qt reads #AARRGGBB
    }
    if (word.match(v).hasMatch() && QColor::isValidColorName(v)) return QColor::fromString(v).name(QColor::HexArgb);
    return std::nullopt;
}

// The opening markup of a valued tag, or empty when its value is not usable.
QString valued_open(QStringView name, QStringView value) {
    if (name == QLatin1String("font_size")) {
        bool ok = false;
        const int px = value.size() <= 3 ? value.toInt(&ok) : 0;
        if (!ok) return {};
        return QStringLiteral("<span style=\"font-size:%1px\">").arg(std::clamp(px, MIN_FONT_PX, MAX_FONT_PX));
    }
    const auto colour = css_colour(value);
    if (!colour) return {};
    const char* property = name == QLatin1String("bgcolor") ? "background-color" : "color";
    return QStringLiteral("<span style=\"%1:%2\">").arg(QLatin1String(property), *colour);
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
    QString close;  // empty for a dropped tag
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
        qsizetype end = -1;
        for (qsizetype j = i + 1; j < std::min(n, i + MAX_TAG_LENGTH); ++j) {
            if (tagged[j] == ']') {
                end = j;
                break;
            }
            if (tagged[j] == '[' || tagged[j] == '\n') break;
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
        const qsizetype eq = body.indexOf('=');
        const QStringView name = eq < 0 ? body : body.left(eq);
        if (!known(name)) {
            escape_into(out, c);  // not a tag: the lesson's own bracket
            continue;
        }
        Open entry{name.toString(), QString()};
        if (eq < 0) {
            if (const Tag* tag = find_tag(name)) {
                out += QLatin1String(tag->open);
                entry.close = QLatin1String(tag->close);
            }
        } else if (listed(name, VALUED)) {
            const QString markup = valued_open(name, body.mid(eq + 1));
            if (!markup.isEmpty()) {
                out += markup;
                entry.close = QStringLiteral("</span>");
            }
        }
        open.push_back(std::move(entry));
        i = end;
    }
    close_to(0);
    out += QLatin1String("</div>");
    return out;
}

}  // namespace RichText
