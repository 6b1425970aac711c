#pragma once
#include "engine/StyleBox.h"

#include <QColor>
#include <QFont>
#include <QString>

class KitButton;
class PanelContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Builders the progress screens share: Arabic fonts, right-to-left wrapping labels, rounded cards
// and a vertical scroll body. Sizes are pixels; callers multiply by their UI unit first.
namespace PageKit {

// The app's Arabic face at a pixel size; bold uses the packaged bold face, loaded on first use.
QFont font(int px, bool bold = false);
QLabel* label(const QString& text, int px, bool bold, const QColor& colour, QWidget* parent = nullptr);
// An emoji icon of side `side` drawn once per text, size and opacity and then shown as a picture:
// colour emoji are bitmaps to decode, and a fade effect per icon costs every painting. The text
// stays the label's accessible name.
QLabel* icon(const QString& text, int px, int side, double opacity, QWidget* parent = nullptr);
void set_colour(QWidget* label, const QColor& colour);
// A left-to-right run ("+82 XP", "-4", "10 / 0", a formula) isolated so that inside an Arabic
// line it keeps its own order and its sign stays in front.
QString ltr(const QString& run);

// `over` laid at `amount` opacity on `base`, as one opaque colour (shadows never show through).
QColor blend(const QColor& base, const QColor& over, double amount);

struct Card {
    PanelContainer* panel;
    QVBoxLayout* column;
};
Card card(const StyleBox& box, int spacing, QWidget* parent = nullptr);

struct ScrollBody {
    QScrollArea* scroll;
    QWidget* body;
    QVBoxLayout* column;
};
// A vertical-only scroll view with a transparent body that follows the view's width.
ScrollBody scroll_body(QWidget* parent, int spacing);

// A sign at the foot of a scroll view that more lies below: its background fading in over the
// last lines, with a small arrow, shown while the view is not at its end. It takes no touches.
QWidget* more_below_hint(QScrollArea* scroll, const QColor& background);

// A progress screen's frame: the mode's background, the drifting particles, a vertical scroll view
// and a content column with the kit's responsive page margins (safe-area insets included).
ScrollBody particle_page(QWidget* screen, double unit, int spacing);

// "←  رجوع" in the kit's plain look, with the press effect; it runs go_back below.
KitButton* back_button(QWidget* parent, double unit);
// A main button in the theme's GoldButton look, wrapping its text.
KitButton* gold_button(const QString& text, double unit, int font_px, int min_height, QWidget* parent = nullptr);

// The back action of a screen: the "click" effect when sound exists, then go_back.
void go_back();
void play_click();

}  // namespace PageKit
