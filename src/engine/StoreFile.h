#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <string>

// Loading the JSON stores the app rewrites whole. A file that cannot be used is moved aside under
// a name of its own (never overwritten) before anything is saved over it, so no progress it held
// is destroyed by the next save.
namespace StoreFile {

enum class Load { Missing, Ok, Bad };

// Reads a JSON object of at most max_bytes; Bad when the file cannot be read, is too large, is
// broken JSON or is not an object (reason says which).
Load load_object(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes, QString* reason = nullptr);

// Renames the file to "<path>.unreadable-<unix seconds>[-n]"; the new path, or empty on failure.
QString set_aside(const QString& path);

// load_object for a store: a Bad file is reported as "<component>: Corrupted save file!" and set
// aside (its new path in *aside).
Load load_store(const char* component, const QString& path, nlohmann::ordered_json& out, qint64 max_bytes,
                QString* aside);
// After reading the fields: when some had the wrong type, reports them and sets the file aside;
// true when it did.
bool set_aside_if_bad(const char* component, const QString& path, const QStringList& bad, QString* aside);

// Reads known keys of a loaded object. An absent or null key keeps the default; a key of the
// wrong type keeps the default and is listed in bad(). Numbers read as integers whatever their
// JSON form.
class Fields {
public:
    explicit Fields(const nlohmann::ordered_json& object) : _object(object) {}
    void integer(const char* key, qint64& out);
    void integer(const char* key, int& out);
    void text(const char* key, QString& out);
    void boolean(const char* key, bool& out);
    void texts(const char* key, QStringList& out);  // a list of texts
    // The value when it is an object (or an array); null when absent, null or of another type.
    const nlohmann::ordered_json* object(const char* key);
    const nlohmann::ordered_json* array(const char* key);
    void mark_bad(const QString& key) { _bad << key; }
    const QStringList& bad() const { return _bad; }

private:
    const nlohmann::ordered_json* present(const char* key) const;
    const nlohmann::ordered_json& _object;
    QStringList _bad;
};

// Adds a key known to be new at the end of an object, without the search operator[] makes.
void append(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value);

bool is_number(const nlohmann::ordered_json& value);
qint64 to_integer(const nlohmann::ordered_json& value);  // truncates decimals; 0 for non-numbers

}  // namespace StoreFile
