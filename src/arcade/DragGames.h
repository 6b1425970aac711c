#pragma once

class ScreenRegistry;

// The drag-and-drop games and the derivative matching game, registered under their catalog screens.
namespace DragGames {
void register_screens(ScreenRegistry& screens);
}
