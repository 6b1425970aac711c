/*
 * Gives nine shooters their identity, speeds and look from one constant table. A lookup by id
 * yields a reference to a row, and apply() writes that row into a game's fields. Each row names
 * its own motion, while the base XP is one constant shared by all.
 */
#include "arcade/ShooterSettings.h"

#include "arcade/ActionArcadeBase.h"
#include "arcade/ArcadeIdentity.h"

#include <cstring>

namespace {

const ShooterSettings kShooters[] = {
    {"abs_sniper", "1as-intervals", "🎯 قناص القيمة المطلقة", "المسافة والقيمة المطلقة", "🎯", "side", 70, 110, 0.85,
     "صوّب على متراجحة القيمة المطلقة الصحيحة للمنطقة المستهدفة!", qRgb(0xC2, 0x18, 0x5B)},
    {"asteroid_smasher", "1as-arithmetic", "☄\uFE0F مُدمّر الكويكبات", "التحليل إلى عوامل أوّلية", "☄\uFE0F", "down", 70,
     110, 0.8, "أطلق على عاملٍ أوّليٍّ يقسم الكويكب قبل أن يصطدم بك!", qRgb(0x6D, 0x4C, 0x41), true},
    {"cipher_racing", "1as-expand-factor", "🏎\uFE0F سباق التشفير", "النشر والتحليل والمتطابقات الشهيرة", "🏁", "down",
     85, 130, 0.78, "وجّه سيارتك إلى التحليل الصحيح قبل الاصطدام بالحاجز!", qRgb(0xD8, 0x43, 0x15)},
    {"interval_guard", "1as-intervals", "🏰 حارس المجالات", "المجالات والمعقوفات", "🛡\uFE0F", "down", 70, 110, 0.85,
     "أطلق على المجال الموافق للشرط قبل أن يصل العدوّ للقلعة!", qRgb(0x15, 0x65, 0xC0)},
    {"interval_ninja", "1as-intervals", "🥷 نينجا المجالات", "تقاطع واتحاد المجالات", "🗡\uFE0F", "down", 90, 140, 0.72,
     "اقطع المجال الصحيح الناتج عن التقاطع ∩ أو الاتحاد ∪!", qRgb(0x45, 0x27, 0xA0)},
    {"laser_hacker", "1as-affine-functions", "🟢 هاكر الليزر", "الدوال التآلفية ومعادلة مستقيم", "🟢", "down", 70, 110,
     0.9, "أطلق الليزر على معادلة المستقيم الصحيحة لاختراق النظام!", qRgb(0x2E, 0x7D, 0x32)},
    {"potion_alchemist", "1as-percentages", "🧪 خيميائي النسب", "النسب المئوية والتطوّرات المتعاقبة", "🧪", "up", 70,
     110, 0.9, "أمسك المعامل الضربي الإجمالي الصحيح للجرعة!", qRgb(0x7B, 0x1F, 0xA2)},
    {"trig_wheel", "1as-trigonometry", "🎯 عجلة الرماة المثلثية", "النسب المثلثية للزوايا المشهورة", "🎯", "up", 70, 110,
     0.9, "أطلق على القيمة المثلثية الصحيحة للزاوية المشهورة!", qRgb(0xE6, 0x51, 0x00)},
    {"vector_radar", "1as-vectors-analytic", "📡 رادار الأشعة", "الأشعة والهندسة التحليلية", "📡", "side", 70, 110,
     0.85, "التقط الهدف الصحيح على شاشة الرادار قبل أن يفلت!", qRgb(0x00, 0x83, 0x8F)},
};

}  // namespace

std::span<const ShooterSettings> ShooterSettings::all() { return kShooters; }

// Ids are compared by content with strcmp, so game_id must be a terminated string and not null. An
// unmatched id gives the abs_sniper row, as it stands first.
const ShooterSettings& ShooterSettings::of(const char* game_id) {
    for (const ShooterSettings& row : kShooters)
        if (std::strcmp(row.game_id, game_id) == 0) return row;
    return kShooters[0];  // every caller names a row of the table
}

void ShooterSettings::apply(ActionArcadeBase& game) const {
    apply_arcade_identity(game, game_id, chapter_id, game_title, module_title, intro_text, BASE_XP);
    game.target_emoji = QString::fromUtf8(target_emoji);
    game.motion = QString::fromUtf8(motion);
    game.speed_min = speed_min;
    game.speed_max = speed_max;
    game.spawn_gap = spawn_gap;
    // A QColor built from a QRgb takes its red, green and blue parts and is opaque.
    game.accent = QColor(accent);
    game.show_debug_overlay = show_debug_overlay;
}
