#pragma once
#include <QObject>

// The route lab's rules as a service: what the hubs ask before offering the lab.
class RouteLabService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool available() const;
    Q_INVOKABLE bool reduced_motion() const;
};
