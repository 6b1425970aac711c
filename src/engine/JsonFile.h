#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>

class QJsonDocument;

// The one reader and writer of JSON, for files, packaged data and network bodies alike:
// nlohmann/json, parsed without exceptions, written with one tab per level (ordered_json keeps
// the key order a store writes in). A text longer than its cap or nested deeper than MAX_DEPTH is
// refused before it is parsed, so no value the app holds is deep enough to exhaust the stack of
// the recursive copy, compare and dump.
namespace JsonFile {

constexpr int MAX_DEPTH = 64;                    // arrays and objects inside one another
constexpr qint64 MAX_BYTES = 8 * 1024 * 1024;  // the cap of a text when the caller names none

// Parses text; false on broken JSON, a text over max_bytes or nested over MAX_DEPTH, with the
// reason ("too large", "nested too deep", "invalid JSON") in *error. Never throws.
bool parse(const QByteArray& text, nlohmann::json& out, qint64 max_bytes = MAX_BYTES, QString* error = nullptr);
bool parse(const QByteArray& text, nlohmann::ordered_json& out, qint64 max_bytes = MAX_BYTES,
           QString* error = nullptr);
// The same limits for code that works with Qt's JSON classes.
bool parse(const QByteArray& text, QJsonDocument& out, qint64 max_bytes = MAX_BYTES, QString* error = nullptr);

// Reads and parses a file of at most max_bytes (checked before reading); *error as for parse,
// or "missing", "unreadable".
bool load(const QString& path, nlohmann::json& out, qint64 max_bytes = MAX_BYTES, QString* error = nullptr);
bool load(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes = MAX_BYTES, QString* error = nullptr);

// Whether a text or a value nests arrays and objects at most max_depth deep. Neither recurses.
bool nesting_within(const QByteArray& text, int max_depth = MAX_DEPTH);
bool nesting_within(const nlohmann::json& value, int max_depth = MAX_DEPTH);
bool nesting_within(const nlohmann::ordered_json& value, int max_depth = MAX_DEPTH);

// The text of a value; empty when it nests deeper than MAX_DEPTH (which no reader would take back).
QByteArray dump_tabs(const nlohmann::ordered_json& value);
QByteArray dump_tabs(const nlohmann::json& value);
QByteArray dump_compact(const nlohmann::json& value);
QByteArray dump_compact(const nlohmann::ordered_json& value);
QByteArray dump_spaces(const nlohmann::json& value);  // two spaces per level

// Appends text as a JSON string (quotes and escapes), for writers that build large texts of many
// strings without a JSON value in between. text must be UTF-8.
void append_quoted(std::string& out, const std::string& text);

// Atomic write of the tab-indented text; false for a value nested too deep.
bool save_tabs(const QString& path, const nlohmann::ordered_json& value, QString* error = nullptr);
// The same written by the writer thread (Files::atomic_write_later).
bool save_tabs_later(const QString& path, const nlohmann::ordered_json& value, const char* failure_line = nullptr);

QString to_qstring(const nlohmann::json& value);  // a string value as text, else empty
// A number field of an object, or the fallback when it is missing or not a number.
double number_or(const nlohmann::json& object, const char* key, double fallback);

}  // namespace JsonFile
