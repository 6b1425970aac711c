#pragma once
#include <QObject>
#include <QVariantMap>

// The learner's diagnostic report under the service name "FocusDiagnosticStore", for the
// next-step ranking, which asks for it by name.
class FocusDiagnosticService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap load_report(QObject* root) const;
};
