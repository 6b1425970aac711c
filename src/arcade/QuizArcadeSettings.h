#pragma once
#include <span>

class QuizArcadeBase;

// One row of the quiz table: who a 1AS arcade quiz is (id, chapter, title, instruction line and
// the module its answers count for).
struct QuizArcadeSettings {
    const char* game_id;
    const char* chapter_id;
    const char* game_title;
    const char* intro_text;
    const char* module_title;

    static constexpr int BASE_XP = 120;

    // Sets the game's fields; an id given before the screen opened stays.
    void apply(QuizArcadeBase& game) const;

    static std::span<const QuizArcadeSettings> all();
    static const QuizArcadeSettings& of(const char* game_id);
};
