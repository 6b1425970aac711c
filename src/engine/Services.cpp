/*
 * Keeps a process-wide table from names to services without owning them; a destroyed service is
 * found as null. Operations are reached by name through Qt's meta-object system.
 */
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
    // A service that already has an object name keeps it, also when it is added under a second
    // name.
    if (service->objectName().isEmpty()) service->setObjectName(name);
    table().insert(name, service);
}

void remove(const QString& name) { table().remove(name); }

QObject* find(const QString& name) { return table().value(name).data(); }

bool has_method(const QObject* service, const char* method) {
    if (!service) return false;
    const QMetaObject* meta = service->metaObject();
    QByteArray sig(method);
    // indexOfMethod() matches whole signatures, so "is_navigating" is looked up as
    // "is_navigating()".
    if (!sig.contains('(')) sig += "()";
    return meta->indexOfMethod(QMetaObject::normalizedSignature(sig.constData()).constData()) >= 0;
}

bool invoke(const QString& name, const char* method) {
    QObject* service = find(name);
    if (!has_method(service, method)) return false;
    // A direct call: the operation runs in the caller's thread and has finished on return.
    return QMetaObject::invokeMethod(service, method, Qt::DirectConnection);
}

QString read_text(const QObject* service, const char* name) {
    if (!service) return {};
    const QVariant value = service->property(name);
    if (value.isValid()) return value.toString();
    if (!has_method(service, name)) return {};
    QString out;
    // An operation that does not return a QString fails to match the return argument, and out
    // stays empty.
    QMetaObject::invokeMethod(const_cast<QObject*>(service), name, Qt::DirectConnection, Q_RETURN_ARG(QString, out));
    return out;
}

void clear() { table().clear(); }

}  // namespace Services
