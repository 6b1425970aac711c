/*
 * Parses JSON text into an nlohmann::json value by recursive descent over a byte range that need
 * not be NUL-terminated. parse() sets up one Reader, whose cursor p moves forward as value() picks
 * a method by the first byte, and object() and array() call value() again for their members.
 * Strings are checked as UTF-8 through a table of byte kinds while they are scanned. A method that
 * fails returns false at once without restoring the cursor or depth, so parse() then drops the
 * partial value and hands back a discarded one.
 */
#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

using nlohmann::json;

namespace JsonReader {
namespace {

constexpr int MAX_NESTING = 512;  // the recursion's guard; JsonFile refuses more than 64 first

// What a byte inside a string starts: the UTF-8 lead bytes name the range of their second byte.
enum Kind : unsigned char { PLAIN, QUOTE, ESCAPE, BAD, LEAD2, LEAD_E0, LEAD3, LEAD_ED, LEAD_F0, LEAD4, LEAD_F4 };

// Builds the table at compile time. E0, ED, F0 and F4 get kinds of their own because their second
// byte has a narrower range than that of their neighbours, and the E0 and ED tests must precede
// the general one for three-byte leads.
constexpr std::array<Kind, 256> kinds() {
    std::array<Kind, 256> k{};
    for (int c = 0; c < 256; ++c) {
        if (c < 0x20) k[c] = BAD;  // control characters must be escaped
        else if (c == '"') k[c] = QUOTE;
        else if (c == '\\') k[c] = ESCAPE;
        else if (c < 0x80) k[c] = PLAIN;
        else if (c < 0xC2) k[c] = BAD;  // a lone continuation byte or an overlong lead
        else if (c < 0xE0) k[c] = LEAD2;
        else if (c == 0xE0) k[c] = LEAD_E0;
        else if (c == 0xED) k[c] = LEAD_ED;
        else if (c < 0xF0) k[c] = LEAD3;
        else if (c == 0xF0) k[c] = LEAD_F0;
        else if (c < 0xF4) k[c] = LEAD4;
        else if (c == 0xF4) k[c] = LEAD_F4;
        else k[c] = BAD;
    }
    return k;
}
constexpr std::array<Kind, 256> KINDS = kinds();

// Compares as unsigned, since a byte of 0x80 or more is negative where char is signed.
bool in(char c, unsigned lo, unsigned hi) {
    const auto u = static_cast<unsigned char>(c);
    return u >= lo && u <= hi;
}
bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads four hex digits, "00e9" giving 233, or returns -1 at the first other character. The caller
// must have checked that four bytes are there.
int hex4(const char* p) {
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        v <<= 4;
        if (c >= '0' && c <= '9') v |= c - '0';
        else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
        else return -1;
    }
    return v;
}

// Splits the code point into groups of six bits from the low end: U+00E9 becomes C3 A9, and
// U+1F600 becomes F0 9F 98 80. Surrogates are not checked here; escape() refuses or combines them
// first.
void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Numbers are read as the C locale writes them, whatever the app's locale.
locale_t c_numbers() {
    // Created once and kept. Under a locale with a decimal comma, plain strtod would stop at the
    // point and read 1.5 as 1. A null result makes number_value() fall back to strtod.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

struct Reader {
    const char* p;
    const char* const end;
    // Containers open at the moment, not the total: raised on entry and lowered at the closing
    // bracket, so siblings do not add up.
    int depth = 0;
    std::string escaped;  // a string with escapes, put together; reused
    std::string number;   // a floating-point number's text, terminated for strtod; reused

    void space() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    // At the opening quote.
    bool string(std::string& out) {
        // run marks the first byte not yet copied. Checked multi-byte sequences stay inside the
        // run, and only an escape ends it early.
        const char* run = ++p;
        bool with_escapes = false;
        for (;;) {
            while (p < end && KINDS[static_cast<unsigned char>(*p)] == PLAIN) ++p;
            if (p >= end) return false;
            const std::ptrdiff_t left = end - p;
            switch (KINDS[static_cast<unsigned char>(*p)]) {
            case PLAIN: break;
            case QUOTE:
                if (with_escapes) {
                    escaped.append(run, p);
                    out.assign(escaped);
                } else {
                    // Without escapes the string is one unbroken run, copied once and without
                    // touching the shared buffer.
                    out.assign(run, p);
                }
                ++p;
                return true;
            case ESCAPE:
                if (!with_escapes) {
                    escaped.clear();
                    with_escapes = true;
                }
                // The bytes before the backslash go in first, then escape() adds the decoded
                // character and moves p on, where the next run starts. For a\nb the buffer grows
                // by a, a newline, and at the quote b.
                escaped.append(run, p);
                if (!escape()) return false;
                run = p;
                break;
            case BAD: return false;
            case LEAD2:
                if (left < 2 || !in(p[1], 0x80, 0xBF)) return false;
                p += 2;
                break;
            case LEAD_E0:
            case LEAD3:
            case LEAD_ED: {
                const Kind k = KINDS[static_cast<unsigned char>(*p)];
                // The raised lower bound after E0 refuses overlong forms, the lowered upper bound
                // after ED refuses encoded surrogates.
                const unsigned lo = k == LEAD_E0 ? 0xA0 : 0x80, hi = k == LEAD_ED ? 0x9F : 0xBF;
                if (left < 3 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF)) return false;
                p += 3;
                break;
            }
            case LEAD_F0:
            case LEAD4:
            case LEAD_F4: {
                const Kind k = KINDS[static_cast<unsigned char>(*p)];
                // After F0 this refuses overlong forms, after F4 code points above U+10FFFF.
                const unsigned lo = k == LEAD_F0 ? 0x90 : 0x80, hi = k == LEAD_F4 ? 0x8F : 0xBF;
                if (left < 4 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF) || !in(p[3], 0x80, 0xBF)) return false;
                p += 4;
                break;
            }
            }
        }
    }

    // At the backslash; appends what it stands for to escaped.
    bool escape() {
        if (end - p < 2) return false;
        const char c = p[1];
        p += 2;
        switch (c) {
        case '"': escaped += '"'; return true;
        case '\\': escaped += '\\'; return true;
        case '/': escaped += '/'; return true;
        case 'b': escaped += '\b'; return true;
        case 'f': escaped += '\f'; return true;
        case 'n': escaped += '\n'; return true;
        case 'r': escaped += '\r'; return true;
        case 't': escaped += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        if (end - p < 4) return false;
        int cp = hex4(p);
        if (cp < 0) return false;
        p += 4;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate first
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end - p < 6 || p[0] != '\\' || p[1] != 'u') return false;
            const int low = hex4(p + 2);
            // Also catches bad hex digits, because hex4() returns -1 for them.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            p += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(escaped, unsigned(cp));
        return true;
    }

    // Checks the JSON grammar by hand before converting, since strtod also takes forms JSON lacks,
    // such as hex and "inf". The caller has seen a minus or a digit at p.
    bool number_value(json& out) {
        const char* const start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (p >= end) return false;
        // A leading zero stands alone. For 01 the number ends after the 0, and the caller refuses
        // the 1 as it expects a comma, a bracket or the end.
        if (*p == '0') ++p;
        else if (in(*p, '1', '9'))
            while (p < end && digit(*p)) ++p;
        else return false;
        bool whole = true;
        if (p < end && *p == '.') {
            ++p;
            if (p >= end || !digit(*p)) return false;
            while (p < end && digit(*p)) ++p;
            whole = false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (p >= end || !digit(*p)) return false;
            while (p < end && digit(*p)) ++p;
            whole = false;
        }
        if (whole) {
            // An integer too large for its type is read as a double, as nlohmann does.
            if (negative) {
                std::int64_t v = 0;
                if (std::from_chars(start, p, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            } else {
                // Integers without a minus are stored as unsigned, negative ones as signed.
                // 18446744073709551615 still fits here, while one more goes on to the double
                // below.
                std::uint64_t v = 0;
                if (std::from_chars(start, p, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            }
        }
        number.assign(start, p);
        const locale_t c = c_numbers();
        const double v = c ? strtod_l(number.c_str(), nullptr, c) : std::strtod(number.c_str(), nullptr);
        // 1e999 becomes infinity and is refused; a number too small for a double comes out near or
        // at zero and is accepted.
        if (!std::isfinite(v)) return false;  // nlohmann refuses an overflow
        out = v;
        return true;
    }

    // Matches just the given letters. In "truex" the word is taken and the caller then fails on
    // the x.
    bool word(const char* text, std::size_t n) {
        if (std::size_t(end - p) < n || std::memcmp(p, text, n) != 0) return false;
        p += n;
        return true;
    }

    // Skips space before the value but not after it; the caller does that before looking for a
    // comma, a bracket or the end.
    bool value(json& out) {
        space();
        if (p >= end) return false;
        switch (*p) {
        case '{': return object(out);
        case '[': return array(out);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
            if (!word("true", 4)) return false;
            out = true;
            return true;
        case 'f':
            if (!word("false", 5)) return false;
            out = false;
            return true;
        case 'n':
            if (!word("null", 4)) return false;
            out = nullptr;
            return true;
        default:
            if (*p == '-' || digit(*p)) return number_value(out);
            return false;
        }
    }

    bool object(json& out) {
        // Counted before recursing further, so hostile or broken nesting ends in a plain failure
        // at level 513 and not in a stack overflow.
        if (++depth > MAX_NESTING) return false;
        ++p;
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        space();
        if (p < end && *p == '}') {
            ++p;
            --depth;
            return true;
        }
        std::string key;
        for (;;) {
            space();
            if (p >= end || *p != '"' || !string(key)) return false;
            space();
            if (p >= end || *p != ':') return false;
            ++p;
            // A repeated key keeps its last value, as with nlohmann.
            if (!value(members[std::move(key)])) return false;
            // A moved-from string has unspecified content, so it is cleared before it is reused.
            key.clear();
            space();
            if (p >= end) return false;
            if (*p == ',') {
                // The loop then demands another quote, which is what refuses a trailing comma as
                // in {"a":1,}.
                ++p;
                continue;
            }
            if (*p != '}') return false;
            ++p;
            --depth;
            return true;
        }
    }

    bool array(json& out) {
        if (++depth > MAX_NESTING) return false;
        ++p;
        out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        space();
        if (p < end && *p == ']') {
            ++p;
            --depth;
            return true;
        }
        for (;;) {
            // The new element is filled in place. The reference stays valid because nested calls
            // grow their own containers, not items. After a trailing comma, value() meets the ]
            // and fails.
            if (!value(items.emplace_back())) return false;
            space();
            if (p >= end) return false;
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p != ']') return false;
            ++p;
            --depth;
            return true;
        }
    }
};

}  // namespace

bool parse(const char* begin, const char* end, json& out) {
    Reader reader{begin, end};
    // A byte order mark is skipped; a cut one is an error.
    if (begin != end && static_cast<unsigned char>(*begin) == 0xEF) {
        if (end - begin < 3 || static_cast<unsigned char>(begin[1]) != 0xBB || static_cast<unsigned char>(begin[2]) != 0xBF) {
            out = json(json::value_t::discarded);
            return false;
        }
        reader.p += 3;
    }
    // Built apart from out, so out never shows a half-read value. Empty or blank text fails in
    // value() and ends up discarded too.
    json value;
    bool ok = reader.value(value);
    if (ok) {
        reader.space();
        // nlohmann takes a NUL byte for the end of the text.
        ok = reader.p == end || *reader.p == '\0';
    }
    out = ok ? std::move(value) : json(json::value_t::discarded);
    return ok;
}

}  // namespace JsonReader
