#include "engine/JsonFile.h"

#include "engine/Files.h"

#include <QJsonDocument>
#include <nlohmann/json.hpp>

#include <cstring>
#include <vector>

namespace JsonFile {
namespace {
bool fail(QString* error, const char* reason) {
    if (error) *error = QString::fromLatin1(reason);
    return false;
}

// Size and depth first: the parser itself would build a value of any depth.
bool acceptable(const QByteArray& text, qint64 max_bytes, QString* error) {
    if (max_bytes >= 0 && text.size() > max_bytes) return fail(error, "too large");
    if (!nesting_within(text)) return fail(error, "nested too deep");
    return true;
}

template <class J>
bool parse_any(const QByteArray& text, J& out, qint64 max_bytes, QString* error) {
    if (!acceptable(text, max_bytes, error)) {
        out = J(J::value_t::discarded);
        return false;
    }
    out = J::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    return out.is_discarded() ? fail(error, "invalid JSON") : true;
}

template <class J>
bool load_any(const QString& path, J& out, qint64 max_bytes, QString* error) {
    QByteArray bytes;
    switch (Files::read_capped(path, max_bytes, &bytes)) {
    case Files::ReadStatus::Ok: break;
    case Files::ReadStatus::Missing: return fail(error, "missing");
    case Files::ReadStatus::TooLarge: return fail(error, "too large");
    case Files::ReadStatus::Unreadable: return fail(error, "unreadable");
    }
    return parse_any(bytes, out, max_bytes, error);
}

template <class J>
bool value_within(const J& value, int max_depth) {
    if (!value.is_structured()) return true;
    // Containers still to look into, with their depth.
    std::vector<std::pair<const J*, int>> open{{&value, 1}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (depth > max_depth) return false;
        for (const J& child : *node)
            if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
    return true;
}

template <class J>
QByteArray dump(const J& value, int indent, char ch) {
    if (!value_within(value, MAX_DEPTH)) return {};
    // Replace, not throw, on invalid UTF-8 that slipped into a string.
    std::string s = value.dump(indent, ch, false, nlohmann::json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}
}  // namespace

bool nesting_within(const QByteArray& text, int max_depth) {
    // Counts brackets outside strings. For valid JSON that is its nesting; broken text is
    // refused by the parser whatever this says.
    const char* p = text.constData();
    const char* const end = p + text.size();
    int depth = 0;
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            // To the closing quote: one not preceded by an odd run of backslashes.
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                if (!quote) return true;
                const char* back = quote;
                while (back > p && back[-1] == '\\') --back;
                p = quote + 1;
                if ((quote - back) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool nesting_within(const nlohmann::json& value, int max_depth) { return value_within(value, max_depth); }
bool nesting_within(const nlohmann::ordered_json& value, int max_depth) { return value_within(value, max_depth); }

bool parse(const QByteArray& text, nlohmann::json& out, qint64 max_bytes, QString* error) {
    return parse_any(text, out, max_bytes, error);
}
bool parse(const QByteArray& text, nlohmann::ordered_json& out, qint64 max_bytes, QString* error) {
    return parse_any(text, out, max_bytes, error);
}

bool parse(const QByteArray& text, QJsonDocument& out, qint64 max_bytes, QString* error) {
    out = QJsonDocument();
    if (!acceptable(text, max_bytes, error)) return false;
    QJsonParseError status;
    out = QJsonDocument::fromJson(text, &status);
    return status.error == QJsonParseError::NoError ? true : fail(error, "invalid JSON");
}

bool load(const QString& path, nlohmann::json& out, qint64 max_bytes, QString* error) {
    return load_any(path, out, max_bytes, error);
}
bool load(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes, QString* error) {
    return load_any(path, out, max_bytes, error);
}

void append_quoted(std::string& out, const std::string& text) {
    static const char HEX[] = "0123456789abcdef";
    out += '"';
    const char* run = text.data();
    const char* const end = run + text.size();
    // Runs that need no escape are copied whole: replies are long and mostly plain.
    for (const char* p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    out.append(run, end);
    out += '"';
}

QByteArray dump_tabs(const nlohmann::ordered_json& value) { return dump(value, 1, '\t'); }
QByteArray dump_tabs(const nlohmann::json& value) { return dump(value, 1, '\t'); }
QByteArray dump_compact(const nlohmann::json& value) { return dump(value, -1, ' '); }
QByteArray dump_compact(const nlohmann::ordered_json& value) { return dump(value, -1, ' '); }

bool save_tabs(const QString& path, const nlohmann::ordered_json& value, QString* error) {
    const QByteArray text = dump_tabs(value);
    if (text.isEmpty()) return fail(error, "nested too deep");
    return Files::atomic_write(path, text, error);
}

bool save_tabs_later(const QString& path, const nlohmann::ordered_json& value, const char* failure_line) {
    QByteArray text = dump_tabs(value);
    if (text.isEmpty()) return false;
    return Files::atomic_write_later(path, std::move(text), failure_line);
}

QString to_qstring(const nlohmann::json& value) {
    if (!value.is_string()) return {};
    const auto& s = value.get_ref<const std::string&>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

double number_or(const nlohmann::json& object, const char* key, double fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace JsonFile
