#include "engine/Services.h"

#include <QHash>
#include <QMetaMethod>
#include <QPointer>

namespace Services {
namespace {
QHash<QString, QPointer<QObject>>& table() {
    static QHash<QString, QPointer<QObject>> services;
    return services;
}
}  // namespace

void add(const QString& name, QObject* service) {
    if (!service) return;
    if (service->objectName().isEmpty()) service->setObjectName(name);
    table().insert(name, service);
}

void remove(const QString& name) { table().remove(name); }

QObject* find(const QString& name) { return table().value(name).data(); }

bool has_method(const QObject* service, const char* method) {
    if (!service) return false;
    const QMetaObject* meta = service->metaObject();
    QByteArray sig = QByteArray(method) + "()";
    return meta->indexOfMethod(QMetaObject::normalizedSignature(sig.constData()).constData()) >= 0;
}

bool invoke(const QString& name, const char* method) {
    QObject* service = find(name);
    if (!has_method(service, method)) return false;
    return QMetaObject::invokeMethod(service, method, Qt::DirectConnection);
}

void clear() { table().clear(); }

}  // namespace Services
