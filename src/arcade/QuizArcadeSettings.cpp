#include "arcade/QuizArcadeSettings.h"

#include "arcade/ArcadeIdentity.h"
#include "arcade/QuizArcadeBase.h"

#include <cstring>

namespace {

const QuizArcadeSettings kQuizzes[] = {
    {"cipher_breaker", "1as-expand-factor", "🔓 مفكك الشيفرات", "انشر أو حلّل العبارة بدقة لاختراق النظام!",
     "النشر والتحليل والمتطابقات"},
    {"gem_mine", "1as-roots-powers", "💎 منجم الجذور والقوى", "بسّط الحجر إلى أبسط صورة لتصنع الجوهرة!",
     "الجذور والقوى والكتابة العلمية"},
    {"inequality_balance", "1as-inequalities", "⚗\uFE0F ميزان المتراجحات",
     "وازن المتراجحة وانتبه لانقلاب الاتجاه عند القسمة على سالب!", "حلّ المتراجحات من الدرجة الأولى"},
    {"linear_maze", "1as-linear-systems", "🌀 متاهة الجمل الخطية", "احلّ الجملة وأوجد (x, y) لتفتح الباب!",
     "جملة معادلتين من الدرجة الأولى"},
    {"space_engineer", "1as-space-geometry", "🚀 مهندس الفضاء", "تخيّل المقطع أو احسب الحجم لتصنع قطعة الغيار!",
     "الهندسة في الفضاء"},
    {"stat_detective", "1as-statistics", "🕵\uFE0F محقق الإحصاء", "احسب المؤشر الإحصائي لتحديد ملامح الجاني!",
     "الوسط والوسيط والمنوال"},
};

}  // namespace

std::span<const QuizArcadeSettings> QuizArcadeSettings::all() { return kQuizzes; }

const QuizArcadeSettings& QuizArcadeSettings::of(const char* game_id) {
    for (const QuizArcadeSettings& row : kQuizzes)
        if (std::strcmp(row.game_id, game_id) == 0) return row;
    return kQuizzes[0];  // every caller names a row of the table
}

void QuizArcadeSettings::apply(QuizArcadeBase& game) const {
    apply_arcade_identity(game, game_id, chapter_id, game_title, module_title, intro_text, BASE_XP);
}
