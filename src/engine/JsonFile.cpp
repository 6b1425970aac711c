#include "engine/JsonFile.h"

#include "engine/Files.h"

#include <nlohmann/json.hpp>

namespace JsonFile {
namespace {
template <class J>
bool parse_any(const QByteArray& text, J& out) {
    out = J::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    return !out.is_discarded();
}

template <class J>
bool load_any(const QString& path, J& out, qint64 max_bytes, QString* error) {
    QByteArray bytes;
    switch (Files::read_capped(path, max_bytes, &bytes)) {
    case Files::ReadStatus::Ok: break;
    case Files::ReadStatus::Missing:
        if (error) *error = QStringLiteral("missing");
        return false;
    case Files::ReadStatus::TooLarge:
        if (error) *error = QStringLiteral("too large");
        return false;
    case Files::ReadStatus::Unreadable:
        if (error) *error = QStringLiteral("unreadable");
        return false;
    }
    if (!parse_any(bytes, out)) {
        if (error) *error = QStringLiteral("invalid JSON");
        return false;
    }
    return true;
}

template <class J>
QByteArray dump(const J& value, int indent, char ch) {
    // Replace, not throw, on invalid UTF-8 that slipped into a string.
    std::string s = value.dump(indent, ch, false, nlohmann::json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}
}  // namespace

bool parse(const QByteArray& text, nlohmann::json& out) { return parse_any(text, out); }
bool parse(const QByteArray& text, nlohmann::ordered_json& out) { return parse_any(text, out); }

bool load(const QString& path, nlohmann::json& out, qint64 max_bytes, QString* error) {
    return load_any(path, out, max_bytes, error);
}
bool load(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes, QString* error) {
    return load_any(path, out, max_bytes, error);
}

QByteArray dump_tabs(const nlohmann::ordered_json& value) { return dump(value, 1, '\t'); }
QByteArray dump_tabs(const nlohmann::json& value) { return dump(value, 1, '\t'); }
QByteArray dump_compact(const nlohmann::json& value) { return dump(value, -1, ' '); }
QByteArray dump_compact(const nlohmann::ordered_json& value) { return dump(value, -1, ' '); }

bool save_tabs(const QString& path, const nlohmann::ordered_json& value, QString* error) {
    return Files::atomic_write(path, dump_tabs(value), error);
}

bool save_tabs_later(const QString& path, const nlohmann::ordered_json& value, const char* failure_line) {
    return Files::atomic_write_later(path, dump_tabs(value), failure_line);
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
