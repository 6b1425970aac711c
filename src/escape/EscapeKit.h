#pragma once
#include "engine/StyleBox.h"

#include <QColor>
#include <QString>

class QCheckBox;
class QProgressBar;
class QVBoxLayout;
class QWidget;

// Building blocks the escape room's and the route lab's screens share; sizes in pixels.
namespace EscapeKit {
// The UI unit: the visible width against the window's, held to a phone's 280..390, at least 1.
double ui_unit(const QWidget* screen);
StyleBox box(const QColor& fill, const QColor& line, int border, int radius, double margin);
// Removes every control of a column; they go at the end of the frame, so a press still being
// delivered to one of them finds it hidden rather than freed.
void empty_column(QVBoxLayout* column);
// A thin gold bar of value out of maximum, without a percentage.
QProgressBar* progress(int maximum, int value, int height);
// The screen's dark background and its column, the safe area's insets added above and below.
QVBoxLayout* shell_column(QWidget* screen, const QColor& background, int side, int vertical, int spacing);
// A switch of at least min_height with a gold pill when on.
QCheckBox* toggle(const QString& text, int font_px, int min_height, int spacing, int pill_width, int pill_height);
}  // namespace EscapeKit
