/*
 * Records each orientation request in a shared list and, on Android, passes it on to the activity.
 */
#include "shell/ScreenOrientation.h"

#if defined(Q_OS_ANDROID)
#include <QCoreApplication>
#include <QJniObject>
#endif

QList<ScreenOrientation::Request>& ScreenOrientation::requests() {
    static QList<Request> asked;
    return asked;
}

void ScreenOrientation::request(Request r) {
    requests().append(r);
    if (requests().size() > 64) requests().removeFirst();  // only the latest matter
#if defined(Q_OS_ANDROID)
    // ActivityInfo.SCREEN_ORIENTATION_SENSOR_LANDSCAPE and SCREEN_ORIENTATION_PORTRAIT.
    const jint value = r == Request::SensorLandscape ? 6 : 1;
    // Android wants its activity changed on its own main thread, not Qt's. The value is captured
    // by copy because the lambda may run after this function has returned.
    QNativeInterface::QAndroidApplication::runOnAndroidMainThread([value] {
        QJniObject activity = QNativeInterface::QAndroidApplication::context();
        if (activity.isValid()) activity.callMethod<void>("setRequestedOrientation", "(I)V", value);
    });
#endif
}
