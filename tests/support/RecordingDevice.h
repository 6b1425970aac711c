#pragma once
// A paint device of a given size at 96 dpi whose engine records instead of drawing, for the
// support helpers that read what a widget's painting does.
#include <QPaintDevice>
#include <QSize>

template <typename Engine>
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : _size(size) {}
    QPaintEngine* paintEngine() const override { return &_engine; }
    Engine& recorder() { return _engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return _size.width();
        case PdmHeight: return _size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize _size;
    mutable Engine _engine;
};
