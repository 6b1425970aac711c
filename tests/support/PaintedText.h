#pragma once
#include <QStringList>

class QWidget;

// The texts a widget's painting draws, as a reader sees them: each line (one baseline) read left
// to right from the drawn runs, whatever order and direction they were drawn in; texts apart on
// one line are parted by a space. Children are left out: only the widget's own painting. It reads the
// order of runs only: a glyph mirrored by the shaper (≤ drawn as ≥) is not told apart.
namespace PaintedText {

QStringList lines(QWidget* widget);

}  // namespace PaintedText
