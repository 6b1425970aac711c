/*
 * Holds the fixed values of four rising-target games and copies one row onto a game object. A
 * game's id picks its row through of(), and apply() writes that row into the game's fields,
 * turning UTF-8 literals into QString and the Fill choice into a colour. The table is constant, so
 * the references and spans handed out stay valid while the program runs.
 */
#include "arcade/RisingShooterSettings.h"

#include "arcade/ActionArcadeBase.h"
#include "arcade/ArcadeIdentity.h"

#include <cstring>

namespace {

using Fill = RisingShooterSettings::Fill;

// The first row is also what of() returns when no id matches. Values are given by position and
// must follow the order of the struct's fields.
const RisingShooterSettings kRising[] = {
    {"angle_sniper", "4am-trigonometry", "🎯 قناص الزوايا", "النسب المثلثية",
     "🔭 أطلق على الهدف الذي يحمل الإجابة الصحيحة قبل أن يفلت!", 170, "", 96, Fill::Blue, false, 70, 110, 0.85,
     "🎯 +%1"},
    {"divisor_hunter", "4am-pgcd-fractions", "🪙 صائد القواسم", "القاسم المشترك الأكبر والكسور",
     "🎯 أطلق على العملة التي تحمل الإجابة الصحيحة قبل أن تفلت!", 110, "", 96, Fill::Gold, true, 70, 110, 0.85,
     "🪙 +%1"},
    {"laser_beam", "4am-vectors", "🔦 أشعة الليزر", "الأشعة والانسحاب",
     "🎯 صوّب شعاعك على الهدف الذي يحمل الإجابة الصحيحة قبل أن يفلت!", 180, "", 110, Fill::Blue, false, 70, 110,
     0.85, "🔦 +%1"},
    {"vault_gate", "4am-systems", "🔐 بوابة الخزنة", "جمل المعادلات",
     "🎯 أطلق على القفل الذي يحمل الحل الصحيح قبل أن يفلت!", 160, "🔒", 120, Fill::Violet, false, 65, 100, 0.9,
     "🔓 +%1"},
};

// Blue leaves the switch and shares the final return, so a value outside the enum gets a colour
// too.
QColor fill_colour(Fill fill) {
    switch (fill) {
    case Fill::Gold: return ArcadeGameBase::COL_GOLD;
    case Fill::Violet: return QColor(0x7E, 0x6B, 0xA8);  // muted: white text stays readable on it
    case Fill::Blue: break;
    }
    return ArcadeGameBase::COL_BLUE;
}

}  // namespace

std::span<const RisingShooterSettings> RisingShooterSettings::all() { return kRising; }

const RisingShooterSettings& RisingShooterSettings::of(const char* game_id) {
    for (const RisingShooterSettings& row : kRising)
        if (std::strcmp(row.game_id, game_id) == 0) return row;
    return kRising[0];  // every caller names a row of the table
}

void RisingShooterSettings::apply(ActionArcadeBase& game) const {
    apply_arcade_identity(game, game_id, chapter_id, game_title, module_title, intro_text, base_xp, "4AM", "bem");
    game.target_emoji = QString::fromUtf8(target_emoji);
    // Motion and fixed_x are the same for every row, so they are written here and not kept in the
    // table.
    game.motion = QStringLiteral("up");
    game.fixed_x = true;
    game.speed_min = speed_min;
    game.speed_max = speed_max;
    game.spawn_gap = spawn_gap;
    game.accent = fill_colour(fill);
    game.coin_targets = coin;
    game.target_min_width = min_width;
    game.hit_text = QString::fromUtf8(hit_text);
    game.show_debug_overlay = false;
}
