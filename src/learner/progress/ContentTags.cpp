/*
 * Copies chosen JSON fields into variants, leaving out keys that have no usable value.
 */
#include "learner/progress/ContentTags.h"

#include <nlohmann/json.hpp>

namespace ContentTags {
namespace {
// Recurses into arrays. Numbers become double; null and objects become an invalid variant, which
// inside an array still takes up its place.
QVariant scalar_or_list(const nlohmann::json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_array()) {
        QVariantList list;
        for (const auto& e : v) list << scalar_or_list(e);
        return list;
    }
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>();
    return {};
}
}  // namespace

QVariant value(const nlohmann::json& item, const char* key) {
    if (!item.is_object()) return {};
    auto it = item.find(key);
    return it == item.end() ? QVariant() : scalar_or_list(*it);
}

QVariantMap of(const nlohmann::json& item) {
    QVariantMap tags;
    for (const char* key : {"level", "streams", "stream", "module"}) {
        const QVariant v = value(item, key);
        // Leaving out a null "streams" matters: item_passes() falls back to "stream" when the key
        // is missing.
        if (v.isValid()) tags.insert(QString::fromLatin1(key), v);
    }
    return tags;
}
}  // namespace ContentTags
