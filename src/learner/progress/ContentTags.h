#pragma once
#include <QVariant>
#include <nlohmann/json_fwd.hpp>

// The curriculum tags of a content item ("level", "streams", "stream", "module") as the variant
// record the curriculum rules read, without converting the rest of the item.
namespace ContentTags {
QVariantMap of(const nlohmann::json& item);
QVariant value(const nlohmann::json& item, const char* key);  // invalid when absent
}  // namespace ContentTags
