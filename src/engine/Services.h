#pragma once
#include <QObject>
#include <QString>

// Global services by their fixed names. Lookup is nullable: a caller that finds nothing (or a
// service without the operation it wants) takes its own fallback, so any service may be absent.
namespace Services {

void add(const QString& name, QObject* service);
void remove(const QString& name);
QObject* find(const QString& name);
template <class T>
T* get(const QString& name) {
    return qobject_cast<T*>(find(name));
}
// Calls a Q_INVOKABLE operation without arguments by name; false when the service or the
// operation is missing.
bool invoke(const QString& name, const char* method);
// method is a bare name ("is_navigating", no arguments) or a full signature ("render_plain(QString)").
bool has_method(const QObject* service, const char* method);
// A text field of a service: its property of that name, else an operation of that name without
// arguments; empty when it has neither.
QString read_text(const QObject* service, const char* name);
void clear();  // forgets every registration (tests)

}  // namespace Services
