#pragma once
#include "engine/Services.h"
#include "look/Palette.h"

#include "engine/Theme.h"

#include <QColor>
#include <QWidget>

// Colours the round quiz takes from the palette when it builds, with the light mode's when the
// palette is absent.
namespace QuizLook {

inline Palette* palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
inline bool light() { return !palette() || palette()->is_light(); }
inline QColor text() { return palette() ? palette()->text_primary() : Palette::C_TEXT_L; }
inline QColor mute() { return palette() ? palette()->text_mute() : Palette::C_MUTE_L; }
inline QColor page() { return palette() ? palette()->background_color() : Palette::BG_LIGHT; }
// The score line's gold, readable on either page.
inline QColor score_gold() { return light() ? QColor(0x80, 0x50, 0x17) : QColor(0xEA, 0xC2, 0x6B); }

// A page of the mode: its background filled, the palette's theme, read right to left.
inline void dress_page(QWidget* page) {
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QuizLook::page());
    page->setPalette(colours);
    if (Palette* p = palette()) Themes::set_theme(page, p->current_theme());
    page->setLayoutDirection(Qt::RightToLeft);
}

}  // namespace QuizLook
