#pragma once

// Device vibration. There is a vibrator on phones only; elsewhere the device is absent and a
// vibration does nothing. Tests install a device of their own.
class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    virtual void vibrate(int duration_ms, double strength) = 0;
};

namespace Vibration {
VibrationDevice* device();                 // null when absent
void set_device(VibrationDevice* device);  // not owned
void vibrate(int duration_ms, double strength);
}  // namespace Vibration
