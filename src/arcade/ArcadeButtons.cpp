/*
 * Creates answer buttons and recolours single ones through overrides set on the button itself.
 */
#include "arcade/ArcadeButtons.h"

#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

namespace {
constexpr int BUTTON_RADIUS = 16;
}

KitButton* ArcadeButtons::option(const QString& text, QWidget* parent) {
    auto* button = new KitButton(text, parent);
    PremiumUI::button(button, 1.0, false);
    // Font, wrapping and height follow the shared styling, so these values are the ones that hold.
    button->setFont(PageKit::font(20, true));
    button->set_autowrap(true);
    button->setMinimumHeight(56);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ArcadeButtons::tint(QAbstractButton* button, const QColor& colour) {
    if (!button) return;
    StyleBox box;
    box.bg_color = colour;
    box.set_corner_radius_all(BUTTON_RADIUS);
    // Read before the override below replaces it, so the text keeps its margins when the colour
    // changes. Tinting a button again copies the margins kept the first time. Without a normal
    // box, StyleBox's own defaults stay.
    if (const auto normal = Themes::get_stylebox(button, QStringLiteral("normal"), QStringLiteral("Button")))
        for (int side = 0; side < 4; ++side) box.content_margin[side] = normal->content_margin[side];
    for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
        Themes::set_stylebox_override(button, QString::fromLatin1(state), box);
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color", "font_disabled_color"})
        Themes::set_color_override(button, QString::fromLatin1(name), Qt::white);
    button->update();
}
