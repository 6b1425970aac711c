#pragma once
#include <QObject>

// The escape room's rules as a service: what the hubs ask before offering the room.
class EscapeService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool available() const;
};
