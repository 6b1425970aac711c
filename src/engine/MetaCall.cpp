/*
 * Looks up methods and signals by name in an object's QMetaObject, then invokes or connects them.
 * The lookups scan the whole method table, inherited entries included, base classes first. call()
 * does the invoking, and value() wraps it to supply a fallback.
 */
#include "engine/MetaCall.h"

#include <QMetaMethod>
#include <vector>

namespace MetaCall {
namespace {
bool has_member(const QObject* object, const char* name, bool signal) {
    if (!object) return false;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != name) continue;
        // A name match of the other kind does not end the search, as a later entry may be of the
        // kind asked for.
        if (signal == (m.methodType() == QMetaMethod::Signal)) return true;
    }
    return false;
}
}  // namespace

bool has_method(const QObject* object, const char* name) { return has_member(object, name, false); }

bool has_signal(const QObject* object, const char* name) { return has_member(object, name, true); }

QByteArray first_method(const QObject* object, const QList<QByteArray>& names) {
    for (const QByteArray& n : names)
        if (has_method(object, n.constData())) return n;
    return {};
}

bool call(QObject* object, const char* name, const QVariantList& args, QVariant* result) {
    // Ten is the size of the argument array below and the most that invoke() takes here.
    if (!object || args.size() > 10) return false;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != name || m.methodType() == QMetaMethod::Signal || m.parameterCount() != args.size()) continue;
        // Owns the converted values until invoke() returns, since the QGenericArguments only point
        // into it. Those pointers are taken after the vector is full.
        std::vector<QVariant> converted;
        converted.reserve(size_t(args.size()));
        bool ok = true;
        for (int p = 0; p < args.size() && ok; ++p) {
            QVariant v = args[p];
            const QMetaType want = m.parameterMetaType(p);
            // A failed conversion, such as "abc" to int, rules out only this overload; the loop
            // goes on to the next with the same name and count.
            if (want.id() != QMetaType::QVariant && v.metaType() != want) ok = v.convert(want);
            converted.push_back(std::move(v));
        }
        if (!ok) continue;
        QGenericArgument a[10];
        for (size_t p = 0; p < converted.size(); ++p) {
            const QMetaType want = m.parameterMetaType(int(p));
            // A QVariant parameter needs the address of the variant itself, the others that of the
            // value inside it.
            if (want.id() == QMetaType::QVariant)
                a[p] = QGenericArgument("QVariant", &converted[p]);
            else
                a[p] = QGenericArgument(want.name(), converted[p].constData());
        }
        QVariant ret;
        const QMetaType ret_type = m.returnMetaType();
        bool called;
        if (result && ret_type.isValid() && ret_type.id() != QMetaType::Void) {
            // Makes a default value of the return type, giving invoke() storage to write the
            // result into.
            ret = QVariant(ret_type);
            called = m.invoke(object, Qt::DirectConnection, QGenericReturnArgument(ret_type.name(), ret.data()), a[0],
                              a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
        } else {
            called = m.invoke(object, Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
        }
        if (called && result) *result = ret;
        // The first overload whose arguments convert decides the outcome, even if invoking it
        // fails.
        return called;
    }
    return false;
}

int connect_signal(QObject* object, const char* signal_name, QObject* receiver, const char* slot_signature) {
    if (!object || !receiver) return 0;
    // Normalizing drops spaces and const references, so "on_done( const QString & )" finds
    // on_done(QString).
    const int slot_index = receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot_signature));
    if (slot_index < 0) return 0;
    const QMetaMethod slot = receiver->metaObject()->method(slot_index);
    const QMetaObject* meta = object->metaObject();
    int connected = 0;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != QMetaMethod::Signal || m.name() != signal_name) continue;
        // The slot may take fewer arguments than the signal, but those it takes must match in
        // type.
        if (!QMetaObject::checkConnectArgs(m, slot)) continue;
        // Connections are not made unique: calling this twice with the same arguments makes the
        // slot run twice per signal.
        if (QObject::connect(object, m, receiver, slot)) ++connected;
    }
    return connected;
}

// A void method that was called gives an invalid variant, not the fallback.
QVariant value(QObject* object, const char* name, const QVariantList& args, const QVariant& fallback) {
    QVariant result;
    return call(object, name, args, &result) ? result : fallback;
}

}  // namespace MetaCall
