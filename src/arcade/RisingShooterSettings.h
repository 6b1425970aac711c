#pragma once
#include <span>

class ActionArcadeBase;

// One row of the 4AM rising-target shooters: who the game is and how its targets look and rise.
// They rise only, keep the x they spawned at, and always play nine rounds.
struct RisingShooterSettings {
    enum class Fill { Blue, Gold, Violet };

    const char* game_id;
    const char* chapter_id;
    const char* game_title;
    const char* module_title;
    const char* intro_text;
    int base_xp;
    const char* target_emoji;  // empty: the option text alone
    int min_width;
    Fill fill;
    bool coin;  // fully rounded ends
    double speed_min, speed_max;
    double spawn_gap;
    const char* hit_text;  // %1 the points

    static constexpr int ROUNDS = 9;

    // Sets the game's fields; an id given before the screen opened stays.
    void apply(ActionArcadeBase& game) const;

    static std::span<const RisingShooterSettings> all();
    static const RisingShooterSettings& of(const char* game_id);
};
