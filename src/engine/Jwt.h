#pragma once
#include <QJsonObject>
#include <QString>

namespace Jwt {
// The claims of a JSON web token (its base64url middle part), without checking its signature:
// empty when the token has fewer than two parts or the middle is not a JSON object.
QJsonObject claims(const QString& token);
}  // namespace Jwt
