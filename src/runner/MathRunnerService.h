#pragma once
#include <QObject>
#include <QString>

// The runner under the service name "MathRunnerModel", for the games hub, which asks it by name
// whether the learner's year and stream may play.
class MathRunnerService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool available(const QString& year, const QString& stream) const;
};
