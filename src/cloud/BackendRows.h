#pragma once
#include <QString>
#include <QVariant>
#include <nlohmann/json_fwd.hpp>

struct RestResult;

// What the table operations share: bodies as the REST interface takes them, and reply rows as
// callers read them. Internal to src/cloud.
namespace BackendRows {

QByteArray one_row(const nlohmann::json& row);   // a JSON array of that one object
QByteArray object(const nlohmann::json& value);  // the object itself (PATCH and rpc bodies)
nlohmann::json text(const QString& value);
// The reply's objects, in the order received; empty unless it succeeded with a JSON list.
QVariantList rows(const RestResult& result);
// The first object of a successful reply list; empty otherwise.
QVariantMap first_row(const RestResult& result);
// The reply when it succeeded with a JSON object; empty otherwise.
QVariantMap object_of(const RestResult& result);
QString text_of(const QVariantMap& row, const char* key);

}  // namespace BackendRows
