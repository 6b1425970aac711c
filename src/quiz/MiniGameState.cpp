/*
 * Supplies the default enter and exit, which only switch the widget's visibility.
 */
#include "quiz/MiniGameState.h"

MiniGameState::MiniGameState(QWidget* parent) : QWidget(parent) {}

void MiniGameState::enter() { show(); }

void MiniGameState::exit() { hide(); }
