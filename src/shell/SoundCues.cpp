/*
 * Looks up the Audio service at each call and asks it for an effect or a vibration.
 */
#include "shell/SoundCues.h"

#include "engine/Services.h"

#include <QMetaObject>
#include <QObject>

namespace SoundCues {

void play_sfx(const QString& name) {
    QObject* audio = Services::find(QStringLiteral("Audio"));
    // Looked up first because invokeMethod logs a warning for a method that does not exist.
    if (audio && audio->metaObject()->indexOfMethod("play_sfx(QString)") >= 0)
        QMetaObject::invokeMethod(audio, "play_sfx", Qt::DirectConnection, Q_ARG(QString, name));
}

void vibrate_light() { Services::invoke(QStringLiteral("Audio"), "vibrate_light"); }

}  // namespace SoundCues
