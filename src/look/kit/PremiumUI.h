#pragma once
#include "engine/StyleBox.h"

#include <QColor>
#include <QString>
#include <memory>

class QAbstractButton;
class QIcon;
class MarginContainer;
class Theme;

// The style kit: colours per mode, the pane and button styles, the app-wide theme per mode,
// responsive page margins, and title helpers. Colours follow the palette's mode at the moment a
// style is made.
class PremiumUI {
public:
    static bool light();  // is_light of Palette; light when there is no palette
    static QColor ink();
    static QColor muted();
    static QColor border();
    static QColor surface();
    static QColor disabled_text();  // the text of a disabled button, whatever its look

    static StyleBox pane(double unit = 1.0, bool highlight = false);
    static StyleBox button_style(bool primary, double unit = 1.0, const QString& state = QStringLiteral("normal"));
    static void button(QAbstractButton* b, double unit = 1.0, bool primary = false);
    static std::shared_ptr<const Theme> make_theme(const std::shared_ptr<const Theme>& base, bool light);
    static void responsive_margin(MarginContainer* margin, double unit, double max_width = 720.0);
    static QString clean_title(const QString& text);
    static QString icon_for(const QString& text);
    static QString icon_path(const QString& icon);  // the packaged SVG of an icon name
    // The pickers' arrow, the picture of ui/premium/chevron_down.svg drawn without QtSvg so a
    // first frame that shows it needs no SVG library.
    static QIcon chevron_down();

    static void forget_themes();  // tests
};
