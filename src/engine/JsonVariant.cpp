/*
 * Walks a JSON value or a QVariant recursively and builds its counterpart in the other form. Both
 * public functions start their walker at depth 0, and a walker passes depth + 1 to itself for what
 * a container holds. Signed, unsigned and floating numbers keep their kind in both directions. The
 * trip does not keep key order: QVariantMap sorts its keys, so the order of an ordered_json object
 * is lost on the way to Qt.
 */
#include "engine/JsonVariant.h"

#include "engine/JsonFile.h"

#include <nlohmann/json.hpp>

namespace JsonVariant {
namespace {
// Both ways recurse, so both stop at the depth the JSON reader allows; deeper parts become null.
QVariant to_variant_at(const nlohmann::ordered_json& value, int depth);
nlohmann::ordered_json from_variant_at(const QVariant& value, int depth);
}  // namespace

QVariant to_variant(const nlohmann::ordered_json& value) { return to_variant_at(value, 0); }
nlohmann::ordered_json from_variant(const QVariant& value) { return from_variant_at(value, 0); }

namespace {
QVariant to_variant_at(const nlohmann::ordered_json& value, int depth) {
    // Only containers are cut. If the limit were 3, those at depths 0 to 2 would be built and one
    // at depth 3 would come back as an invalid variant, while a number or string at depth 3 would
    // still be converted.
    if (value.is_structured() && depth >= JsonFile::MAX_DEPTH) return {};
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::boolean: return value.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer: return QVariant::fromValue(value.get<qint64>());
    case nlohmann::ordered_json::value_t::number_unsigned: return QVariant::fromValue(value.get<quint64>());
    case nlohmann::ordered_json::value_t::number_float: return value.get<double>();
    case nlohmann::ordered_json::value_t::string: return JsonFile::to_qstring(value);
    case nlohmann::ordered_json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const auto& item : value) list << to_variant_at(item, depth + 1);
        return list;
    }
    case nlohmann::ordered_json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), to_variant_at(it.value(), depth + 1));
        return map;
    }
    // JSON null ends here as an invalid QVariant, which from_variant_at turns back into null.
    default: return {};
    }
}

nlohmann::ordered_json from_variant_at(const QVariant& value, int depth) {
    const int type = value.typeId();
    const bool structured = type == QMetaType::QStringList || type == QMetaType::QVariantList ||
                            type == QMetaType::QVariantMap || type == QMetaType::QVariantHash;
    if (structured && depth >= JsonFile::MAX_DEPTH) return nullptr;
    switch (type) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: return value.toLongLong();
    // Kept apart from the signed types so that a quint64 above 9223372036854775807 does not turn
    // negative.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString().toStdString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        auto array = nlohmann::ordered_json::array();
        for (const QVariant& item : value.toList()) array.push_back(from_variant_at(item, depth + 1));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        auto object = nlohmann::ordered_json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) object[it.key().toStdString()] = from_variant_at(it.value(), depth + 1);
        return object;
    }
    // Types without a case of their own, such as QDate, are stored as their text when Qt can
    // convert them; the rest become null.
    default:
        if (!value.isValid() || value.isNull()) return nullptr;
        if (value.canConvert<QString>()) return value.toString().toStdString();
        return nullptr;
    }
}
}  // namespace

}  // namespace JsonVariant
