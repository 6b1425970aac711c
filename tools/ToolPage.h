// The look every tool page starts from: the page colour and the theme of the mode in force.
#pragma once
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"

#include <QWidget>

inline Palette* dress_tool_page(QWidget* page) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    page->setAutoFillBackground(true);
    QPalette colours;
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_LIGHT);
    page->setPalette(colours);
    if (palette) Themes::set_theme(page, palette->current_theme());
    return palette;
}
