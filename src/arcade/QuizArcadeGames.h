#pragma once

class ScreenRegistry;

// The six 1AS arcade quizzes, registered under their catalog screens (games/<id>/<Id>Game).
namespace QuizArcadeGames {
void register_screens(ScreenRegistry& screens);
}
