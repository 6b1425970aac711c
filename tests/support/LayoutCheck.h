#pragma once
#include <QStringList>

class QWidget;

// Looks for the faults a squeezed or overflowing layout shows on screen, below root (all shown
// widgets, including those scrolled out of view). Each answer names the widgets at fault; empty
// means the layout is sound.
namespace LayoutCheck {

// Word-wrapped labels given less height than their text needs at the width they got.
QStringList short_wrapped_labels(const QWidget* root);
// Controls and panels that overlap, where neither holds the other; content under a scroll view
// counts only where its viewport shows it.
QStringList overlaps(const QWidget* root);
// Controls reaching outside an ancestor that clips them; below a scroll view's viewport only
// sideways, since the rest scrolls into view.
QStringList cut_off(const QWidget* root);

// Labels and fields showing Arabic whose alignment, once their direction is applied, puts the text
// against the left edge of a widget wider than it: Arabic starts at the right.
QStringList left_hugging_arabic(const QWidget* root);
// Buttons whose whole text is one bidi-mirrored character (≤, ∈, (, < …) not held left to right:
// drawn in a right-to-left app it shows its mirror image, ≥ on the key that means ≤.
QStringList mirrored_symbols(const QWidget* root);
// Content wider than the screen: root wider than its window, a widget reaching past root's sides,
// or a scroll view whose content is wider than its viewport.
QStringList wider_than_screen(const QWidget* root);
// The three above, as a pupil reading right to left on a phone would see them.
QStringList reading_faults(const QWidget* root);

}  // namespace LayoutCheck
