#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

// JSON in files and bodies: nlohmann/json, parsed without exceptions, written with one tab per
// level (ordered_json keeps the key order a store writes in).
namespace JsonFile {

// Parses text; false on broken JSON. Never throws.
bool parse(const QByteArray& text, nlohmann::json& out);
bool parse(const QByteArray& text, nlohmann::ordered_json& out);

// Reads and parses a file of at most max_bytes (checked before reading).
bool load(const QString& path, nlohmann::json& out, qint64 max_bytes = 8 * 1024 * 1024, QString* error = nullptr);
bool load(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes = 8 * 1024 * 1024,
          QString* error = nullptr);

QByteArray dump_tabs(const nlohmann::ordered_json& value);
QByteArray dump_tabs(const nlohmann::json& value);
QByteArray dump_compact(const nlohmann::json& value);
QByteArray dump_compact(const nlohmann::ordered_json& value);

// Atomic write of the tab-indented text.
bool save_tabs(const QString& path, const nlohmann::ordered_json& value, QString* error = nullptr);
// The same written by the writer thread (Files::atomic_write_later).
bool save_tabs_later(const QString& path, const nlohmann::ordered_json& value, const char* failure_line = nullptr);

QString to_qstring(const nlohmann::json& value);  // a string value as text, else empty
// A number field of an object, or the fallback when it is missing or not a number.
double number_or(const nlohmann::json& object, const char* key, double fallback);

}  // namespace JsonFile
