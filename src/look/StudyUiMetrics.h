#pragma once

class QAbstractButton;
class QObject;
class QWidget;

// The UI scale unit: the factor by which screens multiply sizes, fonts, margins and radii, and the
// one pass that rescales screens built with fixed sizes.
class StudyUiMetrics {
public:
    static constexpr const char* MARK = "_study_metrics";

    static double scale_for(const QWidget* control);
    // The unit from a window's width in device pixels, its screen's dots per inch, whether densities
    // count (Android), the visible width of the viewport in layout pixels and the device pixels per
    // layout pixel.
    static double scale_for_values(double window_width_px, double dpi, bool android, double viewport_width,
                                   double device_pixel_ratio = 1.0);
    static void apply_legacy_tree(QObject* node, double unit);
    static void style_button(QAbstractButton* button, double unit, bool primary = false);
    static int font_bucket(int size, bool is_button);
};
