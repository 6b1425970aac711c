/*
 * Converts between Qt values and the JSON of the REST interface: callers build request bodies here
 * and read replies back as variant maps and lists. The readers never report an error; a failed or
 * oddly shaped reply simply comes out empty.
 */
#include "cloud/BackendRows.h"

#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "cloud/RestResult.h"

#include <nlohmann/json.hpp>

namespace BackendRows {

QByteArray one_row(const nlohmann::json& row) { return JsonFile::dump_compact(nlohmann::json::array({row})); }

QByteArray object(const nlohmann::json& value) { return JsonFile::dump_compact(value); }

nlohmann::json text(const QString& value) { return value.toStdString(); }

QVariantList rows(const RestResult& result) {
    QVariantList out;
    if (!result.ok || !result.data.is_array()) return out;
    out.reserve(qsizetype(result.data.size()));
    // Entries that are not objects are skipped, so the list can be shorter than the reply.
    for (const nlohmann::json& row : result.data)
        if (row.is_object()) out.append(JsonVariant::to_variant(nlohmann::ordered_json(row)));
    return out;
}

QVariantMap first_row(const RestResult& result) {
    if (!result.ok || !result.data.is_array() || result.data.empty() || !result.data[0].is_object()) return {};
    return JsonVariant::to_variant(nlohmann::ordered_json(result.data[0])).toMap();
}

QVariantMap object_of(const RestResult& result) {
    if (!result.ok || !result.data.is_object()) return {};
    return JsonVariant::to_variant(nlohmann::ordered_json(result.data)).toMap();
}

// A null, a number or a missing key gives an empty string; nothing is converted to text.
QString text_of(const QVariantMap& row, const char* key) {
    const QVariant value = row.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace BackendRows
