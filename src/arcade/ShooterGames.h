#pragma once

class ScreenRegistry;

// The nine 1AS shooters and the four 4AM rising-target ones, registered under their catalog screens (games/<id>/<Id>Game).
namespace ShooterGames {
void register_screens(ScreenRegistry& screens);
}
