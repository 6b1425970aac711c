#pragma once

class KitButton;
class QAbstractButton;
class QColor;
class QString;
class QWidget;

namespace ArcadeButtons {
// An answer button of the multiple-choice games: large, wrapping, without keyboard focus.
KitButton* option(const QString& text, QWidget* parent);
// A flat background of the colour with white text in every state, the disabled one included, so
// a marked answer keeps its colour once the buttons are switched off.
void tint(QAbstractButton* button, const QColor& colour);
}  // namespace ArcadeButtons
