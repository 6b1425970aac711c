// The clean-up of a typed or pasted formula into the reader's ASCII grammar. Every step is one
// linear pass: a pasted megabyte is cleaned in milliseconds before the length check rejects it.
#include "graph/ExprParser.h"

namespace {

bool is_digit_or_point(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

// The ordinary digit of a superscript digit, or 0.
char16_t from_superscript(char16_t c) {
    switch (c) {
    case 0x2070: return u'0';
    case 0x00B9: return u'1';
    case 0x00B2: return u'2';
    case 0x00B3: return u'3';
    default: return (c >= 0x2074 && c <= 0x2079) ? char16_t(u'4' + (c - 0x2074)) : 0;
    }
}

// Blanks, digits of both Arabic sets, separators, the many multiplication, division and minus
// signs, full-width brackets, "**", lower case, "π" and superscript exponents (x² is x^2, x¹⁰ is
// x^10), in one pass: each of these rewrites one character, and none makes a character an
// earlier one rewrites.
QString map_characters(const QString& raw) {
    QString out;
    out.reserve(raw.size() + 8);
    bool other_script = false;
    bool in_superscript = false;
    for (const QChar ch : raw) {
        char16_t c = ch.unicode();
        if (c == 0x066C) continue;  // the Arabic thousands separator is dropped
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
        else if (c >= 0x0660 && c <= 0x0669) c = char16_t(u'0' + (c - 0x0660));
        else if (c >= 0x06F0 && c <= 0x06F9) c = char16_t(u'0' + (c - 0x06F0));
        // A decimal comma in every spelling: 1,5 is 1.5.
        else if (c == 0x066B || c == 0x060C || c == u',') c = u'.';
        else if (c == 0x00D7 || c == 0x22C5 || c == 0x00B7 || c == 0x2022 || c == 0x2217 || c == 0xFF0A) c = u'*';
        else if (c == 0x00F7 || c == 0x2215 || c == 0x2044) c = u'/';
        else if (c == 0x2212 || c == 0x2013 || c == 0x2014 || c == 0x2010 || c == 0xFF0D) c = u'-';
        else if (c == 0xFF08) c = u'(';
        else if (c == 0xFF09) c = u')';
        else if (c == 0xFF3E) c = u'^';
        else if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');

        if (c == u'*' && !out.isEmpty() && out.back() == u'*') {  // x**2 is x^2
            out.back() = u'^';
            in_superscript = false;
            continue;
        }
        if (c == 0x03C0 || c == 0x03A0) {
            out += QLatin1String("pi");
            in_superscript = false;
            continue;
        }
        if (const char16_t digit = from_superscript(c)) {
            if (!in_superscript) out += u'^';
            out += QChar(digit);
            in_superscript = true;
            continue;
        }
        in_superscript = false;
        if (c >= 0x80) other_script = true;
        out += QChar(c);
    }
    // Letters of other scripts are lower-cased as well (SIN written in full-width letters).
    if (other_script) out = out.toLower();
    return out;
}

bool continues_with(const QString& s, qsizetype at, QLatin1String word) {
    return QStringView(s).mid(at).startsWith(word);
}

// The root sign over a bracket, pi, x, e or a run of digits; otherwise a bare "sqrt" that the
// reader then rejects (√sin(x) is the unknown name sqrtsin).
QString fix_sqrt(const QString& s) {
    QString out;
    out.reserve(s.size() + 16);
    const qsizetype size = s.size();
    qsizetype i = 0;
    while (i < size) {
        if (s[i] != QChar(0x221A)) {
            out += s[i++];
            continue;
        }
        qsizetype next = i + 1;
        while (next < size && s[next].isSpace()) ++next;
        if (next < size && s[next] == u'(') {
            out += QLatin1String("sqrt");
            ++i;
            continue;
        }
        qsizetype end = next;
        if (continues_with(s, next, QLatin1String("pi"))) end = next + 2;
        else if (next < size && (s[next] == u'x' || s[next] == u'e')) end = next + 1;
        else
            while (end < size && is_digit_or_point(s[end])) ++end;
        if (end > next) {
            out += QLatin1String("sqrt(");
            out += QStringView(s).mid(next, end - next);
            out += u')';
            i = end;
        } else {
            out += QLatin1String("sqrt");
            ++i;
        }
    }
    return out;
}

// Bars taken alternately as abs( and ); an odd count leaves the text as it was.
QString fix_abs(const QString& s) {
    const qsizetype bars = s.count(u'|');
    if (bars < 2 || bars % 2 == 1) return s;
    QString out;
    out.reserve(s.size() + bars * 2);
    bool open = false;
    for (const QChar c : s) {
        if (c != u'|') {
            out += c;
            continue;
        }
        out += open ? QLatin1String(")") : QLatin1String("abs(");
        open = !open;
    }
    return out;
}

// The length of a leading "y =", "f(x) =", "g ( x ) =" or "h=": ^\s*(y|f|g|h)\s*(\(\s*x\s*\))?\s*=
qsizetype leading_name_length(const QString& s) {
    const qsizetype size = s.size();
    qsizetype i = 0;
    const auto blanks = [&](qsizetype at) {
        while (at < size && s[at].isSpace()) ++at;
        return at;
    };
    i = blanks(i);
    if (i >= size || !(s[i] == u'y' || s[i] == u'f' || s[i] == u'g' || s[i] == u'h')) return 0;
    i = blanks(i + 1);
    if (i < size && s[i] == u'(') {
        qsizetype j = blanks(i + 1);
        if (j < size && s[j] == u'x') {
            j = blanks(j + 1);
            if (j < size && s[j] == u')') i = j + 1;
        }
    }
    i = blanks(i);
    return (i < size && s[i] == u'=') ? i + 1 : 0;
}

bool is_trailing_operator(QChar c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^' || c == u'.' || c == u'(';
}

// An unmatched ")" is dropped and every "(" left open is closed at the end.
QString balance_parens(const QString& s) {
    QString out;
    out.reserve(s.size() + 4);
    qsizetype open = 0;
    for (const QChar c : s) {
        if (c == u')') {
            if (open == 0) continue;
            --open;
        } else if (c == u'(') {
            ++open;
        }
        out += c;
    }
    out += QString(open, u')');
    return out;
}

}  // namespace

QString ExprParser::autofix(const QString& raw) {
    if (raw.trimmed().isEmpty()) return {};
    QString s = map_characters(raw);
    if (s.contains(QLatin1String("arc"))) {
        s.replace(QLatin1String("arcsin"), QLatin1String("asin"));
        s.replace(QLatin1String("arccos"), QLatin1String("acos"));
        s.replace(QLatin1String("arctan"), QLatin1String("atan"));
    }
    if (s.contains(QChar(0x221A))) s = fix_sqrt(s);
    s = fix_abs(s);
    if (const qsizetype name = leading_name_length(s)) s.remove(0, name);
    s = s.trimmed();
    // What is left while typing: x^2+ is x^2, sin( is sin.
    qsizetype end = s.size();
    while (end > 0 && is_trailing_operator(s[end - 1])) {
        --end;
        while (end > 0 && s[end - 1].isSpace()) --end;
    }
    s.truncate(end);
    return balance_parens(s);
}
