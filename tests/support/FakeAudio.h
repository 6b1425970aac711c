#pragma once
#include <QObject>
#include <QStringList>

// Stands in for the sound service: records effects and vibrations in the order asked.
class FakeAudio : public QObject {
    Q_OBJECT
public:
    QStringList log;
    Q_INVOKABLE void play_sfx(const QString& name) { log << QStringLiteral("sfx:") + name; }
    Q_INVOKABLE void vibrate_light() { log << QStringLiteral("vibrate_light"); }
};
