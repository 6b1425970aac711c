#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

// The broadcast plugin's side: answers with the state it is given and records the calls, the
// link included, so a test can tell what left the screen.
class FakeLiveBroadcaster : public QObject {
    Q_OBJECT
public:
    QString state = QStringLiteral("idle");
    bool accept = true;
    qint64 seconds = 0;
    qint64 bitrate = 0;
    QStringList calls;
    Q_INVOKABLE bool start(const QString& url, bool mic, int height) {
        calls << QStringLiteral("start:%1:%2:%3").arg(url).arg(mic ? "mic" : "no-mic").arg(height);
        return accept;
    }
    Q_INVOKABLE void stop() { calls << QStringLiteral("stop"); }
    Q_INVOKABLE QString getState() const { return state; }
    Q_INVOKABLE qint64 getConnectedSeconds() const { return seconds; }
    Q_INVOKABLE qint64 getBitrate() const { return bitrate; }
};
