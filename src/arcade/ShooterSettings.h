#pragma once
#include <QRgb>
#include <QString>
#include <span>

class ActionArcadeBase;

// One row of the shooter table: who a 1AS shooter is (id, chapter, title, the module its answers
// count for) and how it plays (emoji, motion, speeds, gap, instruction line, accent).
struct ShooterSettings {
    const char* game_id;
    const char* chapter_id;
    const char* game_title;
    const char* module_title;
    const char* target_emoji;
    const char* motion;
    double speed_min, speed_max;
    double spawn_gap;
    const char* intro_text;
    QRgb accent;
    bool show_debug_overlay = false;

    static constexpr int BASE_XP = 130;

    // Sets the game's fields; an id given before the screen opened stays.
    void apply(ActionArcadeBase& game) const;

    static std::span<const ShooterSettings> all();
    static const ShooterSettings& of(const char* game_id);
};
