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

}  // namespace LayoutCheck
