/*
 * Loads JSON object files up to a size limit, renames those that cannot be used, and checks their
 * fields one by one. A store is read in two steps: load_store deals with a file that is broken as
 * a whole, then Fields collects the keys with unusable values and set_aside_if_bad takes that
 * list. Both steps end in keep_aside, so they rename and log alike. They must be done before the
 * next save to the same path, because the rename takes whatever file is there at that moment.
 */
#include "engine/StoreFile.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"

#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace StoreFile {
namespace {
// Missing is kept apart from Bad, so a file that was never written is not reported as broken.
// After Bad, out is not to be used: when the object check fails it still holds the array or plain
// value that was parsed.
template <class J>
Load load_any(const QString& path, J& out, qint64 max_bytes, QString* reason) {
    // Without the wait, a file whose first write is still under way could count as Missing.
    Files::wait_for_write(path);
    if (!QFileInfo::exists(path)) return Load::Missing;
    QString error;
    if (!JsonFile::load(path, out, max_bytes, &error)) {
        if (reason) *reason = error;
        return Load::Bad;
    }
    if (!out.is_object()) {
        if (reason) *reason = QStringLiteral("not a JSON object");
        return Load::Bad;
    }
    return Load::Ok;
}

QString kept_as(const QString& aside) { return aside.isEmpty() ? QStringLiteral("(could not rename it)") : aside; }

// Missing and Ok pass straight through and leave aside untouched. Bad stays Bad whether or not the
// rename worked; an empty aside tells that it did not.
template <class J>
Load load_store_any(const char* component, const QString& path, J& out, qint64 max_bytes, QString* aside,
                    const char* failure_line) {
    QString reason;
    const Load status = load_any(path, out, max_bytes, &reason);
    if (status != Load::Bad) return status;
    if (failure_line) qCritical("%s", failure_line);
    else qCritical("%s: Corrupted save file!", component);
    const QString moved = keep_aside(component, path, reason);
    if (aside) *aside = moved;
    return status;
}
}  // namespace

Load load_object(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes, QString* reason) {
    return load_any(path, out, max_bytes, reason);
}
Load load_object(const QString& path, nlohmann::json& out, qint64 max_bytes, QString* reason) {
    return load_any(path, out, max_bytes, reason);
}

QString set_aside(const QString& path) {
    Files::wait_for_write(path);  // a write still on its way would land after the rename
    const QString base = path + QStringLiteral(".unreadable-") + QString::number(Clock::instance().unix_seconds());
    QString target = base;
    // QFile::rename refuses a name already taken, so a second file set aside within the same
    // second gets a number: a.json.unreadable-1700000000, then a.json.unreadable-1700000000-2,
    // then -3.
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target)) return {};
    Files::sync_folder(QFileInfo(target).absolutePath());  // or a power cut could bring the old name back
    return target;
}

QString keep_aside(const char* component, const QString& path, const QString& reason) {
    const QString moved = set_aside(path);
    qCritical("%s: %s is %s; kept as %s", component, qPrintable(path), qPrintable(reason), qPrintable(kept_as(moved)));
    return moved;
}

Load load_store(const char* component, const QString& path, nlohmann::ordered_json& out, qint64 max_bytes,
                QString* aside, const char* failure_line) {
    return load_store_any(component, path, out, max_bytes, aside, failure_line);
}
Load load_store(const char* component, const QString& path, nlohmann::json& out, qint64 max_bytes, QString* aside,
                const char* failure_line) {
    return load_store_any(component, path, out, max_bytes, aside, failure_line);
}

// Takes the list gathered by Fields::bad(). True means that the list had entries; a failed rename
// shows only as an empty aside.
bool set_aside_if_bad(const char* component, const QString& path, const QStringList& bad, QString* aside) {
    if (bad.isEmpty()) return false;
    const QString moved = keep_aside(component, path, QStringLiteral("unusable in ") + bad.join(QStringLiteral(", ")));
    if (aside) *aside = moved;
    return true;
}

// The key must not be in the object yet: with no lookup, a second push of it would leave two
// entries. A value that is not an object is replaced by an empty one first, so what it held is
// lost.
void append(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value) {
    if (!object.is_object()) object = nlohmann::ordered_json::object();
    // ordered_map is a vector of pairs: pushing keeps the order and skips the linear lookup.
    object.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the object given to the constructor, which Fields only refers to; that
// object must outlive it and stay unchanged while the pointer is used.
const nlohmann::ordered_json* Fields::present(const char* key) const {
    auto it = _object.find(key);
    if (it == _object.end() || it->is_null()) return nullptr;
    return &*it;
}

void Fields::integer(const char* key, qint64& out, Numbers::Range range) {
    const auto* v = present(key);
    if (!v) return;
    if (auto held = number_in(key, *v, range)) out = *held;
}

// Narrows the range to what an int holds before reading, so the cast back loses nothing: with a
// range up to 10000000000, a stored 5000000000 comes out as 2147483647 and the key is listed as
// bad. Starting wide from out keeps the default when nothing usable is found.
void Fields::integer(const char* key, int& out, Numbers::Range range) {
    qint64 wide = out;
    integer(key, wide,
            {std::max<qint64>(range.low, std::numeric_limits<int>::min()),
             std::min<qint64>(range.high, std::numeric_limits<int>::max())});
    out = int(wide);
}

// A number that had to be changed is still returned, unlike a value of another type. Bad entries
// are listed under the outer key, so several in one object give one name.
std::optional<qint64> Fields::number_in(const char* key, const nlohmann::ordered_json& value, Numbers::Range range) {
    if (!value.is_number()) {
        mark_bad(QString::fromLatin1(key));
        return std::nullopt;
    }
    bool changed = false;
    const qint64 held = Numbers::whole(value, range, 0, &changed);
    if (changed) mark_bad(QString::fromLatin1(key));
    return held;
}

void Fields::text(const char* key, QString& out) {
    const auto* v = present(key);
    if (!v) return;
    if (v->is_string()) out = JsonFile::to_qstring(*v);
    else mark_bad(QString::fromLatin1(key));
}

void Fields::boolean(const char* key, bool& out) {
    const auto* v = present(key);
    if (!v) return;
    if (v->is_boolean()) out = v->get<bool>();
    else mark_bad(QString::fromLatin1(key));
}

void Fields::texts(const char* key, QStringList& out) {
    const auto* v = present(key);
    if (!v) return;
    if (!v->is_array()) {
        mark_bad(QString::fromLatin1(key));
        return;
    }
    // Filled apart from out, so the list is taken whole or not at all: ["a", 3] leaves the default
    // in place, while an empty array replaces it with an empty list.
    QStringList list;
    for (const auto& item : *v) {
        if (!item.is_string()) {
            mark_bad(QString::fromLatin1(key));
            return;
        }
        list << JsonFile::to_qstring(item);
    }
    out = list;
}

const nlohmann::ordered_json* Fields::object(const char* key) {
    const auto* v = present(key);
    if (!v) return nullptr;
    if (v->is_object()) return v;
    mark_bad(QString::fromLatin1(key));
    return nullptr;
}

const nlohmann::ordered_json* Fields::array(const char* key) {
    const auto* v = present(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    mark_bad(QString::fromLatin1(key));
    return nullptr;
}

}  // namespace StoreFile
