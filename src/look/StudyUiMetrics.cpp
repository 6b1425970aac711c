/*
 * Turns a window's width into one scale unit and multiplies the fixed sizes of a widget tree by
 * it. The unit is the viewport's layout width divided by the window's density-independent width,
 * so it leaves 1 only when that width meets its limits or a density goes beyond the pixel ratio.
 * The tree pass goes from parent to children and marks each widget it rescales, because sizes
 * multiplied a second time would grow again.
 */
#include "look/StudyUiMetrics.h"

#include "engine/Containers.h"
#include "engine/Node.h"
#include "engine/Theme.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QWidget>

// On Android at ratio 1 and 320 dpi, a window 1080 pixels wide has density 2 and a width of 540,
// so the unit is 1080 / 540 = 2.
double StudyUiMetrics::scale_for_values(double window_width_px, double dpi, bool android, double viewport_width,
                                        double device_pixel_ratio) {
    // Qt lays out in pixels its ratio has already made density-independent: a density the ratio
    // covers is not applied a second time, so a window at ratio 2 gets the unit it has at ratio 1.
    const double density = std::max({1.0, device_pixel_ratio, android ? dpi / 160.0 : 1.0});
    // The limits make the unit follow the window outside them: at density 1, a width of 1600 is
    // held at 1280 and gives 1.25, a width of 240 is raised to 320 and gives 0.75.
    const double dip_width = std::clamp(window_width_px / density, 320.0, 1280.0);
    return std::max(0.5, viewport_width / dip_width);
}

double StudyUiMetrics::scale_for(const QWidget* control) {
    const QWidget* window = control ? control->window() : nullptr;
    if (!window) return 1.0;
    // The window's device pixels are its layout pixels times its ratio.
    const double ratio = window->devicePixelRatioF();
    const double px = window->width() * ratio;
    const QScreen* screen = window->screen();
#ifdef Q_OS_ANDROID
    const bool android = true;
#else
    const bool android = false;
#endif
    // Without a screen, 160 dpi stands for density 1, so the pixel ratio alone decides.
    return scale_for_values(px, screen ? screen->physicalDotsPerInch() : 160.0, android, window->width(), ratio);
}

int StudyUiMetrics::font_bucket(int size, bool is_button) {
    if (is_button) return 16;
    // Small sizes are raised before the ranges are tried: 11 becomes 14, while 22 becomes 20 and
    // 40 becomes 30.
    size = std::max(size, 14);
    if (size >= 16 && size <= 18) return 16;
    if (size >= 19 && size <= 24) return 20;
    if (size >= 26 && size <= 31) return 26;
    if (size >= 32) return 30;
    return size;  // 14, 15 and 25 stay
}

namespace {
bool is_rich(const QWidget* w) { return qobject_cast<const QTextBrowser*>(w) != nullptr; }

void rescale_control(QWidget* w, double unit) {
    const QSize min = w->minimumSize();
    w->setMinimumSize(int(std::round(min.width() * unit)), int(std::round(min.height() * unit)));
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (qobject_cast<QLabel*>(w) || button || is_rich(w)) {
        const bool rich = is_rich(w);
        const QString name = rich ? QStringLiteral("normal_font_size") : QStringLiteral("font_size");
        const QString type = rich ? QStringLiteral("RichTextLabel") : button ? QStringLiteral("Button") : QStringLiteral("Label");
        // The bucket is chosen from the unscaled size and multiplied afterwards: a label of 22 at
        // unit 1.5 goes to 20, then to 30.
        const int bucket = StudyUiMetrics::font_bucket(Themes::get_font_size(w, type, name), button != nullptr);
        const int size = int(std::round(bucket * unit));
        if (rich) {
            for (const char* f : {"normal_font_size", "bold_font_size", "italics_font_size", "bold_italics_font_size", "mono_font_size"})
                Themes::set_font_size_override(w, QString::fromLatin1(f), size);
        } else {
            Themes::set_font_size_override(w, QStringLiteral("font_size"), size);
        }
    }
    if (button) {
        // A button with text gets this height whatever minimum it had; one without text keeps a
        // larger minimum of its own.
        if (!button->text().isEmpty()) button->setMinimumHeight(int(std::round(52.0 * unit)));
        else button->setMinimumHeight(std::max(button->minimumHeight(), int(std::round(48.0 * unit))));
        if (auto* kit = qobject_cast<KitButton*>(button)) kit->set_autowrap(true);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(w->layout())) box->setSpacing(int(std::round(box->spacing() * unit)));
    if (auto* margin = qobject_cast<MarginContainer*>(w)) {
        auto r = [unit](int v) { return int(std::round(v * unit)); };
        margin->set_margins(r(margin->margin_left()), r(margin->margin_top()), r(margin->margin_right()),
                            r(margin->margin_bottom()));
    }
    for (const char* name : {"panel", "normal", "hover", "pressed", "disabled", "focus"}) {
        const StyleBox* own = Themes::stylebox_override(w, QString::fromLatin1(name));
        if (!own) continue;
        // The override is read-only here, so a copy is scaled and set back under the same name.
        StyleBox copy = *own;
        for (double& m : copy.content_margin) m *= unit;
        if (copy.flat)
            for (int& c : copy.corner_radius) c = int(std::round(c * unit));
        Themes::set_stylebox_override(w, QString::fromLatin1(name), copy);
    }
    if (auto* panel = qobject_cast<PanelContainer*>(w)) panel->refresh_style();
}

void visit(QObject* node, double unit) {
    // The adaptive study card scales itself, with everything below it.
    if (node->inherits("AdaptiveStudyCard")) return;
    if (node->isWidgetType()) {
        auto* w = static_cast<QWidget*>(node);
        // A marked widget ends the walk for everything below it too, so children added under it
        // after the first pass keep the sizes they were built with.
        if (Node::has_meta(w, StudyUiMetrics::MARK)) return;
        Node::set_meta(w, StudyUiMetrics::MARK, true);
        rescale_control(w, unit);
    }
    // The loop runs over its own copy of the list, which stays valid if rescaling changes the
    // node's children.
    const QObjectList kids = node->children();
    for (QObject* child : kids) visit(child, unit);
}
}  // namespace

void StudyUiMetrics::apply_legacy_tree(QObject* node, double unit) {
    if (node) visit(node, unit);
}

void StudyUiMetrics::style_button(QAbstractButton* button, double unit, bool primary) {
    PremiumUI::button(button, unit, primary);
}
