/*
 * Passes vibrations to the installed device, which must be unset before it is destroyed, as only
 * its pointer is kept.
 */
#include "engine/plugins/Vibration.h"

namespace Vibration {
namespace {
VibrationDevice* g_device = nullptr;
}
VibrationDevice* device() { return g_device; }
void set_device(VibrationDevice* d) { g_device = d; }
void vibrate(int duration_ms, double strength) {
    if (g_device && duration_ms > 0) g_device->vibrate(duration_ms, strength);
}
}  // namespace Vibration
