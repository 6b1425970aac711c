/*
 * Turns JSON text into values and values into text, with limits on size and nesting in both
 * directions of travel where they apply. Incoming text passes the byte cap and a bracket count
 * before a parser sees it; parse_any() then sends nlohmann::json to JsonReader and ordered_json to
 * nlohmann's own parser. Outgoing values have their nesting checked by dump() before the recursive
 * Writer builds the text, which the save functions hand to Files. Failure shows as false, or as
 * empty text from the dump functions. The functions keep no state between calls.
 */
#include "engine/JsonFile.h"

#include "engine/Files.h"
#include "engine/JsonReader.h"

#include <QJsonDocument>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace JsonFile {
namespace {
// Returns false so that a caller can report the reason and leave in one statement. On success
// *error is not written, so callers should go by the return value.
bool fail(QString* error, const char* reason) {
    if (error) *error = QString::fromLatin1(reason);
    return false;
}

// Size and depth first: the parser itself would build a value of any depth.
bool acceptable(const QByteArray& text, qint64 max_bytes, QString* error) {
    // A negative max_bytes switches the size cap off; the nesting limit still holds.
    if (max_bytes >= 0 && text.size() > max_bytes) return fail(error, "too large");
    if (!nesting_within(text)) return fail(error, "nested too deep");
    return true;
}

template <class J>
bool parse_any(const QByteArray& text, J& out, qint64 max_bytes, QString* error) {
    if (!acceptable(text, max_bytes, error)) {
        // A refused text leaves out discarded, just as a failed parse does, so an earlier value in
        // out cannot be mistaken for the result.
        out = J(J::value_t::discarded);
        return false;
    }
    // The faster reader where the value's type allows; it takes and builds what nlohmann does.
    if constexpr (std::is_same_v<J, nlohmann::json>)
        JsonReader::parse(text.constData(), text.constData() + text.size(), out);
    else
        out = J::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    return out.is_discarded() ? fail(error, "invalid JSON") : true;
}

template <class J>
bool load_any(const QString& path, J& out, qint64 max_bytes, QString* error) {
    QByteArray bytes;
    // When the read fails, out keeps what it held; it is replaced once parse_any() runs.
    switch (Files::read_capped(path, max_bytes, &bytes)) {
    case Files::ReadStatus::Ok: break;
    case Files::ReadStatus::Missing: return fail(error, "missing");
    case Files::ReadStatus::TooLarge: return fail(error, "too large");
    case Files::ReadStatus::Unreadable: return fail(error, "unreadable");
    }
    return parse_any(bytes, out, max_bytes, error);
}

// Walks the value with its own stack instead of recursion, so a very deep value cannot exhaust the
// call stack while it is being measured. A scalar has no depth, the outermost container counts as
// 1, and [[1]] as 2.
template <class J>
bool value_within(const J& value, int max_depth) {
    if (!value.is_structured()) return true;
    // Containers still to look into, with their depth.
    std::vector<std::pair<const J*, int>> open{{&value, 1}};
    while (!open.empty()) {
        // Copied, not referenced: pop_back() ends the entry's life and emplace_back() below may
        // reallocate the vector.
        const auto [node, depth] = open.back();
        open.pop_back();
        if (depth > max_depth) return false;
        for (const J& child : *node)
            if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
    return true;
}

// Whether a string is written as it is: well-formed UTF-8 with no quote, backslash or control
// character (the byte ranges of well-formed sequences, as the Unicode standard lists them).
bool plain_text(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // Returning false costs speed, not correctness, because Writer::string() then leaves
            // the string to nlohmann.
            if (c < 0x20 || c == '"' || c == '\\' || c == 0x7F) return false;
            ++p;
            continue;
        }
        const std::ptrdiff_t left = end - p;
        if (in(c, 0xC2, 0xDF)) {
            if (left < 2 || !in(p[1], 0x80, 0xBF)) return false;
            p += 2;
        } else if (in(c, 0xE0, 0xEF)) {
            // The second byte has a narrower range after two leads: E0 needs at least A0, or the
            // form would be overlong, and ED at most 9F, or it would encode a surrogate.
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF)) return false;
            p += 3;
        } else if (in(c, 0xF0, 0xF4)) {
            // Likewise F0 needs at least 90 to avoid an overlong form, and F4 at most 8F to stay
            // within U+10FFFF.
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF) || !in(p[3], 0x80, 0xBF)) return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

// The text nlohmann's dump makes (same bytes, checked by the tests against it), written straight
// into one growing buffer: plain strings and integers are copied or formatted here; anything
// else (escapes, replaced bad UTF-8, floating numbers, binary) is left to nlohmann.
template <class J>
class Writer {
public:
    // A negative indent gives compact text on one line. Zero still breaks lines but adds no
    // indent, which is why _pretty is kept apart from _step.
    Writer(int indent, char ch) : _pretty(indent >= 0), _step(std::max(0, indent)), _ch(ch) {}

    // depth is the level of v itself: members are indented one level further and the closing
    // bracket returns to depth. With tabs, {"a":[1]} puts "a" after one tab, 1 after two, the ]
    // after one and the } after none. The recursion has no guard of its own and relies on dump()
    // having checked the nesting.
    void value(const J& v, int depth) {
        switch (v.type()) {
        case J::value_t::object: {
            const auto& object = v.template get_ref<const typename J::object_t&>();
            if (object.empty()) return text("{}", 2);
            open('{');
            bool first = true;
            for (const auto& [key, child] : object) {
                next(first, depth);
                string(key);
                _pretty ? text(": ", 2) : _out.push_back(':');
                value(child, depth + 1);
            }
            close('}', depth);
            return;
        }
        case J::value_t::array: {
            const auto& array = v.template get_ref<const typename J::array_t&>();
            if (array.empty()) return text("[]", 2);
            open('[');
            bool first = true;
            for (const J& child : array) {
                next(first, depth);
                value(child, depth + 1);
            }
            close(']', depth);
            return;
        }
        case J::value_t::string: return string(v.template get_ref<const std::string&>());
        case J::value_t::boolean: return v.template get<bool>() ? text("true", 4) : text("false", 5);
        case J::value_t::null: return text("null", 4);
        case J::value_t::number_integer: return number(v.template get<std::int64_t>());
        case J::value_t::number_unsigned: return number(v.template get<std::uint64_t>());
        default: {
            const std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return text(s.data(), s.size());
        }
        }
    }
    // Moves the buffer out, so the writer is finished after this call.
    QByteArray take() { return std::move(_out); }

private:
    void text(const char* p, std::size_t n) { _out.append(p, qsizetype(n)); }
    void indent(int depth) {
        if (_pretty) _out.append(qsizetype(depth) * _step, _ch);
    }
    void open(char bracket) {
        _out.push_back(bracket);
        if (_pretty) _out.push_back('\n');
    }
    // Before each member: the comma after the one before, then the member's indent.
    void next(bool& first, int depth) {
        if (!first) _pretty ? text(",\n", 2) : _out.push_back(',');
        first = false;
        indent(depth + 1);
    }
    void close(char bracket, int depth) {
        if (_pretty) {
            _out.push_back('\n');
            indent(depth);
        }
        _out.push_back(bracket);
    }
    void string(const std::string& s) {
        if (plain_text(s)) {
            _out.push_back('"');
            text(s.data(), s.size());
            _out.push_back('"');
            return;
        }
        // Replace, not throw, on invalid UTF-8 that slipped into a string.
        const std::string escaped = J(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text(escaped.data(), escaped.size());
    }
    template <class N>
    void number(N n) {
        // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters,
        // so to_chars() has room for both types. It writes no terminator, hence the length taken
        // from the end pointer.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        text(digits, std::size_t(end - digits));
    }
    QByteArray _out;
    bool _pretty;
    int _step;
    char _ch;
};

template <class J>
QByteArray dump(const J& value, int indent, char ch) {
    // Must come before the writer, which recurses once per level. Empty text can stand for refusal
    // because a written value has at least one character; even an empty string gives two quotes.
    if (!value_within(value, MAX_DEPTH)) return {};
    Writer<J> writer(indent, ch);
    writer.value(value, 0);
    return writer.take();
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
                // With no closing quote the rest is string content, so no further bracket counts;
                // the parser refuses the text.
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
    // Cleared first, so a text refused by the limits leaves an empty document and not the caller's
    // old one.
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

// Works in one pass: run marks the first byte not yet copied, and an escape first flushes the
// bytes from run up to p. For a, newline, b it appends a, then \n as two characters, then b after
// the loop. out and text must be different strings, since growing out would invalidate the
// pointers into text.
void append_quoted(std::string& out, const std::string& text) {
    static const char HEX[] = "0123456789abcdef";
    out += '"';
    const char* run = text.data();
    const char* const end = run + text.size();
    // Runs that need no escape are copied whole: replies are long and mostly plain.
    for (const char* p = run; p != end; ++p) {
        // The cast matters where char is signed: bytes of UTF-8 sequences would be negative, fall
        // below 0x20 and be escaped one by one.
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
QByteArray dump_spaces(const nlohmann::json& value) { return dump(value, 2, ' '); }

bool save_tabs(const QString& path, const nlohmann::ordered_json& value, QString* error) {
    const QByteArray text = dump_tabs(value);
    // Empty text means the nesting check failed, and nothing is written, so an existing file is
    // not replaced by an empty one.
    if (text.isEmpty()) return fail(error, "nested too deep");
    return Files::atomic_write(path, text, error);
}

bool save_tabs_later(const QString& path, const nlohmann::ordered_json& value, const char* failure_line) {
    // The text is built before this returns, so the caller may change value straight afterwards.
    // Only the bytes go on to the writer.
    QByteArray text = dump_tabs(value);
    if (text.isEmpty()) return false;
    return Files::atomic_write_later(path, std::move(text), failure_line);
}

QString to_qstring(const nlohmann::json& value) {
    if (!value.is_string()) return {};
    const auto& s = value.get_ref<const std::string&>();
    // The size is passed along so that a NUL inside the string does not cut it short.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Does no conversion from other types: the string "3", true and null give the fallback, while the
// integer 3 gives 3.0. Integers beyond 2^53 may lose their last digits as a double.
double number_or(const nlohmann::json& object, const char* key, double fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace JsonFile
