/*
 * Sets up right-to-left screens with style sheet backgrounds and runs their ready() hook on first
 * entry.
 */
#include "engine/Screen.h"

#include "engine/ScreenRegistry.h"

Screen::Screen(QWidget* parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground, true);
}

QString Screen::scene_path() const { return ScreenRegistry::path_of(this); }

void Screen::enter_tree() {
    if (_entered) return;
    // Set before ready(), so a call back into enter_tree() from there does nothing.
    _entered = true;
    ready();
}
