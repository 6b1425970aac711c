#pragma once
#include <QObject>
#include <QVariantList>

// The dream plan's card pool under the service name "DreamStudyPlan", for the review quiz, which
// asks it by name.
class DreamPlanService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList pool() const;
};
