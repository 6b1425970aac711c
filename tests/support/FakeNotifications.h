/*
 * Appends requests to a single call list in the order they arrive, so a test can check their
 * sequence as well as their content. The yes-or-no answers of the base class come from flags the
 * test sets beforehand, and a refusal is still recorded. hasPermission leaves no entry.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

// The notification plugin's side, recording what it was asked.
class FakeNotifications : public QObject {
    Q_OBJECT
public:
    bool permission = false;
    bool schedule_ok = true;
    bool test_ok = true;
    QStringList calls;
    Q_INVOKABLE void requestPermission() { calls << "requestPermission"; }
    Q_INVOKABLE bool hasPermission() { return permission; }
    Q_INVOKABLE bool scheduleDaily(int id, int h, int m, const QString& title, const QString& body) {
        // Only the id and time enter the list, unpadded: id 7 at 18:05 gives
        // "scheduleDaily:7:18:5". Title and body keep just the latest call's values.
        calls << QStringLiteral("scheduleDaily:%1:%2:%3").arg(id).arg(h).arg(m);
        last_title = title;
        last_body = body;
        return schedule_ok;
    }
    Q_INVOKABLE void cancelAll() { calls << "cancelAll"; }
    Q_INVOKABLE void openSettings() { calls << "openSettings"; }
    Q_INVOKABLE bool sendTest() {
        calls << "sendTest";
        return test_ok;
    }
    QString last_title, last_body;
};

// A plugin that can also turn tomorrow's reminder into a retry encouragement.
class FakeNotificationsWithRetry : public FakeNotifications {
    Q_OBJECT
public:
    Q_INVOKABLE bool recordRetryTomorrow() {
        calls << "recordRetryTomorrow";
        return true;
    }
};
