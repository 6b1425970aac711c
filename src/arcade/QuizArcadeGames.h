#pragma once

class ScreenRegistry;

// The arcade quizzes of 1AS and 2AS and the true-false sprint, registered under their catalog screens (games/<id>/<Id>Game).
namespace QuizArcadeGames {
void register_screens(ScreenRegistry& screens);
}
