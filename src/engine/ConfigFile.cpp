/*
 * Turns INI text into an ordered list of sections with typed values, and back. Reading takes the
 * size-capped bytes through UTF-8 decoding to parse, which hands key lines to decode and
 * set_value; saving has to_text encode the values and writes the result atomically. The only state
 * is _sections, which both forms of find scan in order, comparing names exactly, so case matters.
 * encode and decode must change together, since the written form alone carries a value's type:
 * quotes mean text, a decimal point or exponent means a decimal.
 */
#include "engine/ConfigFile.h"

#include "engine/Files.h"
#include "engine/StoreFile.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

ConfigFile::Load ConfigFile::read(const QString& path, QString* reason) {
    // Cleared first, so a missing or refused file leaves no keys from an earlier load.
    _sections.clear();
    const auto bad = [reason](const char* why) {
        if (reason) *reason = QString::fromLatin1(why);
        return Load::Bad;
    };
    QByteArray bytes;
    switch (Files::read_capped(path, MAX_BYTES, &bytes)) {
    case Files::ReadStatus::Ok: break;
    case Files::ReadStatus::Missing: return Load::Missing;
    case Files::ReadStatus::TooLarge: return bad("too large");
    case Files::ReadStatus::Unreadable: return bad("unreadable");
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Parsed before the UTF-8 check, so the readable keys are in _sections even when the answer is
    // Bad. When both checks fail, the encoding is the reason given.
    const bool lines_ok = parse(text);
    if (utf8.hasError()) return bad("not UTF-8");  // saving the replacement characters would change it
    return lines_ok ? Load::Ok : bad("not a config file in every line");
}

ConfigFile::Load ConfigFile::load_store(const char* component, const QString& path, QString* aside) {
    QString reason;
    const Load status = read(path, &reason);
    if (status != Load::Bad) return status;
    // Must come before save writes to the same path. An empty result means the file is not written
    // over. A too large or unreadable file leaves _sections empty, so save is skipped then too.
    const QString moved = StoreFile::keep_aside(component, path, reason);
    if (aside) *aside = moved;
    // What could be read takes the file's place, so a writer that reads the file again before it
    // saves still finds the keys it does not own.
    if (!moved.isEmpty() && !_sections.empty()) save(path);
    return status;
}

bool ConfigFile::load(const QString& path) {
    QString reason;
    switch (read(path, &reason)) {
    case Load::Ok: return true;
    case Load::Missing: return false;
    // Other bad files count as loaded, with the keys that parsed. These two texts must match the
    // ones read gives.
    case Load::Bad: return reason != QLatin1String("too large") && reason != QLatin1String("unreadable");
    }
    return false;
}

// Adds to what is already held; read does the clearing. A repeated header reopens its section, and
// a repeated key keeps its place but takes the last value. Keys before the first header go to the
// section with the empty name, which to_text writes as [].
bool ConfigFile::parse(const QString& text) {
    QString current;
    bool in_bad_section = false;  // keys under a malformed header belong to no section we know
    bool ok = true;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Also drops the carriage return of a Windows line end.
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            in_bad_section = !line.endsWith(QLatin1Char(']'));
            if (in_bad_section) {
                ok = false;
                continue;
            }
            current = line.mid(1, line.size() - 2).trimmed();
            if (!find(current)) _sections.push_back({current, {}});
            continue;
        }
        int eq = line.indexOf(QLatin1Char('='));
        // -1 is a line without '=', 0 one without a key. Only the first '=' splits, so a=b=c gives
        // the key a and the text b=c.
        if (eq <= 0) {
            ok = false;
            continue;
        }
        if (in_bad_section) continue;
        set_value(current, line.left(eq).trimmed(), decode(line.mid(eq + 1).trimmed()));
    }
    return ok;
}

QString ConfigFile::to_text() const {
    QString out;
    for (const Section& s : _sections) {
        if (!out.isEmpty()) out += QLatin1Char('\n');
        if (!s.name.isEmpty() || !s.entries.empty()) out += QLatin1Char('[') + s.name + QStringLiteral("]\n\n");
        for (const auto& [key, value] : s.entries) out += key + QLatin1Char('=') + encode(value) + QLatin1Char('\n');
    }
    return out;
}

bool ConfigFile::save(const QString& path) const { return Files::atomic_write(path, to_text().toUtf8()); }

QVariant ConfigFile::get_value(const QString& section, const QString& key, const QVariant& fallback) const {
    const Section* s = find(section);
    if (!s) return fallback;
    for (const auto& [k, v] : s->entries)
        if (k == key) return v;
    return fallback;
}

void ConfigFile::set_value(const QString& section, const QString& key, const QVariant& value) {
    Section* s = find(section);
    if (!s) {
        _sections.push_back({section, {}});
        // Taken after push_back, which may move the sections and leave earlier results of find
        // dangling.
        s = &_sections.back();
    }
    for (auto& [k, v] : s->entries) {
        if (k == key) {
            v = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

bool ConfigFile::has_section(const QString& section) const { return find(section) != nullptr; }

bool ConfigFile::has_section_key(const QString& section, const QString& key) const {
    const Section* s = find(section);
    if (!s) return false;
    return std::any_of(s->entries.begin(), s->entries.end(), [&](const auto& e) { return e.first == key; });
}

// The section stays when its last key goes: has_section still finds it and to_text still writes a
// named one's header.
void ConfigFile::erase_section_key(const QString& section, const QString& key) {
    Section* s = find(section);
    if (s) std::erase_if(s->entries, [&](const auto& e) { return e.first == key; });
}

QStringList ConfigFile::sections() const {
    QStringList out;
    for (const Section& s : _sections) out << s.name;
    return out;
}

QStringList ConfigFile::keys(const QString& section) const {
    QStringList out;
    if (const Section* s = find(section))
        for (const auto& e : s->entries) out << e.first;
    return out;
}

ConfigFile::Section* ConfigFile::find(const QString& section) {
    for (Section& s : _sections)
        if (s.name == section) return &s;
    return nullptr;
}

const ConfigFile::Section* ConfigFile::find(const QString& section) const {
    for (const Section& s : _sections)
        if (s.name == section) return &s;
    return nullptr;
}

QString ConfigFile::encode(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QLocale::c().toString(value.toDouble(), 'g', 17);
        // 17 digits are enough to read back the same double. A whole number needs the added ".0":
        // 5.0 comes out as "5", which decode would return as an integer. The 'n' leaves nan and
        // inf as they are.
        if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('n')))
            s += QStringLiteral(".0");
        return s;
    }
    default: {
        QString s = value.toString();
        // Backslashes go first, or the ones added by the next steps would be doubled.
        s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    }
}

QVariant ConfigFile::decode(const QString& text) {
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        QString out;
        for (int i = 1; i < text.size() - 1; ++i) {
            QChar c = text[i];
            // The bound keeps a backslash right before the closing quote as a plain character. An
            // escaped character other than n or r stands for itself, which undoes the doubled
            // backslash and the escaped quote.
            if (c == QLatin1Char('\\') && i + 1 < text.size() - 1) {
                QChar n = text[++i];
                out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
            } else {
                out += c;
            }
        }
        return out;
    }
    bool ok = false;
    // Tried before decimals, so "5" is an integer and "5.0" is not. Digits beyond 64 bits fail
    // here and go on as a decimal, such as 9223372036854775808, one past the largest.
    qlonglong i = text.toLongLong(&ok);
    if (ok) return i;
    // "nan" and "inf" stay text: no setting is infinite.
    double d = QLocale::c().toDouble(text, &ok);
    if (ok && std::isfinite(d)) return d;
    return text;
}
