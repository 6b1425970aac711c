#pragma once
#include "engine/Numbers.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// Loading the files the app rewrites whole. A file that cannot be used is moved aside under a name
// of its own (never overwritten) before anything is saved over it, so no progress it held is
// destroyed by the next save.
namespace StoreFile {

enum class Load { Missing, Ok, Bad };

// Reads a JSON object of at most max_bytes; Bad when the file cannot be read, is too large, is
// broken or too deeply nested JSON, or is not an object (reason says which).
Load load_object(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes, QString* reason = nullptr);
Load load_object(const QString& path, nlohmann::json& out, qint64 max_bytes, QString* reason = nullptr);

// Renames the file to "<path>.unreadable-<unix seconds>[-n]" and syncs its folder; the new path,
// or empty on failure.
QString set_aside(const QString& path);
// Reports that the file at path could not be used and sets it aside: "<component>: <path> is
// <reason>; kept as <new path>". The new path, or empty when the rename failed.
QString keep_aside(const char* component, const QString& path, const QString& reason);

// load_object for a store: a Bad file is reported with failure_line (by default
// "<component>: Corrupted save file!") and kept aside (its new path in *aside).
Load load_store(const char* component, const QString& path, nlohmann::ordered_json& out, qint64 max_bytes,
                QString* aside, const char* failure_line = nullptr);
Load load_store(const char* component, const QString& path, nlohmann::json& out, qint64 max_bytes,
                QString* aside, const char* failure_line = nullptr);
// After reading the fields: when some were unusable, reports them and sets the file aside; true
// when it did.
bool set_aside_if_bad(const char* component, const QString& path, const QStringList& bad, QString* aside);

// Reads known keys of a loaded object. An absent or null key keeps the default; a key of the
// wrong type keeps the default and is listed in bad(); a number outside its range is held to the
// range and listed too. Numbers read as whole numbers whatever their JSON form.
class Fields {
public:
    explicit Fields(const nlohmann::ordered_json& object) : _object(object) {}
    void integer(const char* key, qint64& out, Numbers::Range range);
    void integer(const char* key, int& out, Numbers::Range range);
    void count(const char* key, qint64& out) { integer(key, out, Numbers::COUNT); }
    void instant(const char* key, qint64& out) { integer(key, out, Numbers::UNIX); }
    void text(const char* key, QString& out);
    void boolean(const char* key, bool& out);
    void texts(const char* key, QStringList& out);  // a list of texts
    // The value when it is an object (or an array); null when absent, null or of another type.
    const nlohmann::ordered_json* object(const char* key);
    const nlohmann::ordered_json* array(const char* key);
    // A number found inside the value of key (an entry of its object), held to range; nothing for
    // a value that is no number. Either way key is listed in bad() when the value was unusable.
    std::optional<qint64> number_in(const char* key, const nlohmann::ordered_json& value, Numbers::Range range);
    void mark_bad(const QString& key) {
        if (!_bad.contains(key)) _bad << key;
    }
    const QStringList& bad() const { return _bad; }

private:
    const nlohmann::ordered_json* present(const char* key) const;
    const nlohmann::ordered_json& _object;
    QStringList _bad;
};

// Adds a key known to be new at the end of an object, without the search operator[] makes.
void append(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value);

}  // namespace StoreFile
