#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>

// Calls by name through Qt's meta-object system, for objects whose class this code does not know:
// native plugins, and services of other subsystems reached by their documented operation names.
namespace MetaCall {

// Whether the object has a method (or signal) of that name, whatever its arguments.
bool has_method(const QObject* object, const char* name);
bool has_signal(const QObject* object, const char* name);
// The first of the names the object offers as a method, or empty.
QByteArray first_method(const QObject* object, const QList<QByteArray>& names);

// Calls the method of that name whose argument count matches, converting each argument to the
// method's parameter type. False when there is no such method or an argument does not convert.
bool call(QObject* object, const char* name, const QVariantList& args = {}, QVariant* result = nullptr);
// The method's result, or fallback when the call cannot be made.
QVariant value(QObject* object, const char* name, const QVariantList& args, const QVariant& fallback = {});

// Connects every signal of that name to the receiver's slot (a signature such as
// "on_done(QString)") when their arguments are compatible. Returns how many were connected.
int connect_signal(QObject* object, const char* signal_name, QObject* receiver, const char* slot_signature);

}  // namespace MetaCall
