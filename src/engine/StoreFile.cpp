#include "engine/StoreFile.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <nlohmann/json.hpp>

namespace StoreFile {

Load load_object(const QString& path, nlohmann::ordered_json& out, qint64 max_bytes, QString* reason) {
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

QString set_aside(const QString& path) {
    Files::wait_for_write(path);  // a write still on its way would land after the rename
    const QString base = path + QStringLiteral(".unreadable-") + QString::number(Clock::instance().unix_seconds());
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

namespace {
QString kept_as(const QString& aside) { return aside.isEmpty() ? QStringLiteral("(could not rename it)") : aside; }
}  // namespace

Load load_store(const char* component, const QString& path, nlohmann::ordered_json& out, qint64 max_bytes,
                QString* aside) {
    QString reason;
    const Load status = load_object(path, out, max_bytes, &reason);
    if (status != Load::Bad) return status;
    qCritical("%s: Corrupted save file!", component);
    const QString moved = set_aside(path);
    if (aside) *aside = moved;
    qCritical("%s: %s is %s; kept as %s", component, qPrintable(path), qPrintable(reason), qPrintable(kept_as(moved)));
    return status;
}

bool set_aside_if_bad(const char* component, const QString& path, const QStringList& bad, QString* aside) {
    if (bad.isEmpty()) return false;
    const QString moved = set_aside(path);
    if (aside) *aside = moved;
    qCritical("%s: wrong types in %s (%s); kept as %s", component, qPrintable(path), qPrintable(bad.join(", ")),
              qPrintable(kept_as(moved)));
    return true;
}

void append(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value) {
    if (!object.is_object()) object = nlohmann::ordered_json::object();
    // ordered_map is a vector of pairs: pushing keeps the order and skips the linear lookup.
    object.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(std::move(key), std::move(value));
}

bool is_number(const nlohmann::ordered_json& value) { return value.is_number(); }

qint64 to_integer(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) return 0;
        if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    return 0;
}

const nlohmann::ordered_json* Fields::present(const char* key) const {
    auto it = _object.find(key);
    if (it == _object.end() || it->is_null()) return nullptr;
    return &*it;
}

void Fields::integer(const char* key, qint64& out) {
    const auto* v = present(key);
    if (!v) return;
    if (v->is_number()) out = to_integer(*v);
    else _bad << QString::fromLatin1(key);
}

void Fields::integer(const char* key, int& out) {
    qint64 wide = out;
    integer(key, wide);
    out = int(std::clamp<qint64>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Fields::text(const char* key, QString& out) {
    const auto* v = present(key);
    if (!v) return;
    if (v->is_string()) out = JsonFile::to_qstring(*v);
    else _bad << QString::fromLatin1(key);
}

void Fields::boolean(const char* key, bool& out) {
    const auto* v = present(key);
    if (!v) return;
    if (v->is_boolean()) out = v->get<bool>();
    else _bad << QString::fromLatin1(key);
}

void Fields::texts(const char* key, QStringList& out) {
    const auto* v = present(key);
    if (!v) return;
    if (!v->is_array()) {
        _bad << QString::fromLatin1(key);
        return;
    }
    QStringList list;
    for (const auto& item : *v) {
        if (!item.is_string()) {
            _bad << QString::fromLatin1(key);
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
    _bad << QString::fromLatin1(key);
    return nullptr;
}

const nlohmann::ordered_json* Fields::array(const char* key) {
    const auto* v = present(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    _bad << QString::fromLatin1(key);
    return nullptr;
}

}  // namespace StoreFile
