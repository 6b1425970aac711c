#pragma once
#include <QString>

class KitButton;
class QColor;
class QLabel;
class QVBoxLayout;
class QWidget;

// The page of the focus screens: the mode's background, right to left, a vertical-only scroll
// view and a column in the study screens' responsive margin (at most 720 wide). Controls are
// built at unit 1 and the column is scaled by the UI unit at the end (the study screens' legacy
// pass), so fonts fall into its size buckets.
namespace FocusPage {

struct Column {
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
    double unit = 1.0;
};

Column build(QWidget* screen, const QString& name);
// A wrapping right-to-left label of px pixels (before scaling).
QLabel* label(QVBoxLayout* column, const QString& name, const QString& text, int px, bool bold, const QColor& colour);
// A button of the shared style (not primary), right to left, wrapping; press effect when asked.
KitButton* button(QVBoxLayout* column, const QString& name, const QString& text, bool press_effect);
// The stretch at the end and the scaling of the whole column.
void finish(const Column& page);

}  // namespace FocusPage
