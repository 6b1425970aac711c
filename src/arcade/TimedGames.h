#pragma once

class ScreenRegistry;

// The 4AM games against the clock or with hearts (the three countdown games, the bomb defuse and
// the trillion race), registered under their catalog screens (games/<id>/<Id>Game).
namespace TimedGames {
void register_screens(ScreenRegistry& screens);
}
