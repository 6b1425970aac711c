#pragma once
#include <QList>

// The screen's orientation as asked of the platform: on Android the activity's requested
// orientation, elsewhere nothing turns. Every request is kept so tests can read what was asked.
class ScreenOrientation {
public:
    enum class Request { SensorLandscape, Portrait };
    static void request(Request r);
    static QList<Request>& requests();
};
