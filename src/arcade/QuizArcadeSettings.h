#pragma once
#include <span>

class QuizArcadeBase;

// One row of the quiz table: who an arcade quiz is (id, chapter, title, instruction line, the
// module its answers count for, and its year with its stream tag and base XP).
struct QuizArcadeSettings {
    const char* game_id;
    const char* chapter_id;
    const char* game_title;
    const char* intro_text;
    const char* module_title;
    const char* academic_year = "1AS";
    const char* stream_tag = "1as";
    int base_xp = BASE_XP;

    static constexpr int BASE_XP = 120;
    static constexpr int BASE_XP_2AS = 130;

    // Sets the game's fields; an id given before the screen opened stays.
    void apply(QuizArcadeBase& game) const;

    // The quizzes of one year ("1AS" or "2AS"); none for another.
    static std::span<const QuizArcadeSettings> all(const char* academic_year = "1AS");
    static const QuizArcadeSettings& of(const char* game_id);
};
