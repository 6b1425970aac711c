#pragma once
#include <QString>

// Effects and vibrations asked of the sound service by name; nothing when it is absent or lacks
// the operation.
namespace SoundCues {
void play_sfx(const QString& name);
void vibrate_light();
}  // namespace SoundCues
