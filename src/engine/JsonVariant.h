#pragma once
#include <QVariant>
#include <nlohmann/json_fwd.hpp>

// JSON values as Qt variants and back, for records handed to callers through properties and
// invokable operations. Objects become QVariantMap, arrays QVariantList.
namespace JsonVariant {

QVariant to_variant(const nlohmann::ordered_json& value);
nlohmann::ordered_json from_variant(const QVariant& value);

}  // namespace JsonVariant
