/*
 * Works out how much room the system bars take at the top and bottom of the window, in layout
 * units. Both insets start from a fresh metrics() call, which asks the injected source when one is
 * set and measures the stage otherwise, and both give zero unless the result is marked mobile.
 */
#include "shell/SafeArea.h"

#include "engine/Stage.h"

#include <QScreen>

SafeArea::SafeArea(Stage* stage) : QObject(stage), _stage(stage) {}

SafeArea::Metrics SafeArea::metrics() const {
    if (_source) return _source();
    Metrics m;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    m.mobile = true;
#endif
    if (!_stage) return m;
    const double ratio = _stage->devicePixelRatioF();
    m.window_height = _stage->height() * ratio;
    m.visible_height = _stage->height();
    if (const QScreen* screen = _stage->screen()) {
        // The available area leaves out the system bars; in the window's own pixels.
        const QRect avail = screen->availableGeometry();
        const QPoint origin = _stage->mapToGlobal(QPoint(0, 0));
        m.safe_area = QRectF((avail.x() - origin.x()) * ratio, (avail.y() - origin.y()) * ratio, avail.width() * ratio,
                             avail.height() * ratio);
    }
    return m;
}

double SafeArea::units_per_pixel(const Metrics& m) const {
    // Converts pixels to layout units: a window 2400 px high showing 800 units gives 1/3, so a 90
    // px bar becomes 30 units. A zero height falls back to 1.0 instead of dividing by zero.
    return m.window_height > 0 ? m.visible_height / m.window_height : 1.0;
}

double SafeArea::top_inset() const {
    const Metrics m = metrics();
    if (!m.mobile) return 0.0;
    return std::max(0.0, m.safe_area.top()) * units_per_pixel(m);
}

double SafeArea::bottom_inset() const {
    const Metrics m = metrics();
    if (!m.mobile) return 0.0;
    return std::max(0.0, m.window_height - (m.safe_area.top() + m.safe_area.height())) * units_per_pixel(m);
}
