/*
 * Splits a token at its dots, decodes the second part and returns it as a JSON object.
 */
#include "engine/Jwt.h"

#include "engine/JsonFile.h"

#include <QJsonDocument>
#include <QStringList>

namespace Jwt {
QJsonObject claims(const QString& token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() < 2) return {};
    QByteArray b64 = parts[1].toLatin1();
    // Qt's default decoding wants the standard alphabet and padding: 10 characters get two '=' to
    // reach 12.
    b64.replace('-', '+').replace('_', '/');
    while (b64.size() % 4) b64.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return {};
    QJsonDocument doc;
    return JsonFile::parse(decoded.decoded, doc) && doc.isObject() ? doc.object() : QJsonObject();
}
}  // namespace Jwt
