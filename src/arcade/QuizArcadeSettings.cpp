/*
 * Keeps the quizzes' identities in one constant table per year and copies a row into a game on
 * request. of() finds a row by its id through all(), and apply() passes its fields on to
 * apply_arcade_identity. A further year needs its own table, a branch in all() and an entry in the
 * year list of of().
 */
#include "arcade/QuizArcadeSettings.h"

#include "arcade/ArcadeIdentity.h"
#include "arcade/QuizArcadeBase.h"

#include <cstring>

namespace {

// These rows stop after module_title, so year, stream tag and base XP take the struct's defaults:
// "1AS", "1as" and 120.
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

// base_xp is the last field, so a row that changes it must also spell out the year and the tag
// before it.
const QuizArcadeSettings k2AS[] = {
    {"analytic_radar", "2as-analytic-geometry", "📡 رادار الهندسة التحليلية", "التقط الإحداثيات الصحيحة على شبكة المعلم!",
     "الهندسة التحليلية", "2AS", "2as", QuizArcadeSettings::BASE_XP_2AS},
    {"derivatives_gate", "2as-derivatives", "🚪 بوابة الاشتقاق", "اعبر البوابة بإجابات اشتقاق صحيحة!", "الاشتقاقية",
     "2AS", "2as", QuizArcadeSettings::BASE_XP_2AS},
    {"function_forge", "2as-functions", "🔧 مسبك الدوال", "افحص الدالة: زوجية أم فردية؟ متزايدة أم متناقصة؟",
     "عموميات على الدوال", "2AS", "2as", QuizArcadeSettings::BASE_XP_2AS},
    {"quad_forge", "2as-quadratic", "⚒\uFE0F مسبك الدرجة الثانية", "اصهر كثيرة الحدود واستخرج جذورها!",
     "المعادلات من الدرجة الثانية", "2AS", "2as", QuizArcadeSettings::BASE_XP_2AS},
    {"sequence_racing", "2as-sequences", "🏎\uFE0F سباق المتتاليات", "تجاوز الحدود بسرعة قبل نهاية المسار!",
     "المتتاليات العددية", "2AS", "2as", QuizArcadeSettings::BASE_XP_2AS},
    {"stat_lab", "2as-statistics", "🧪 مخبر الإحصاء", "حلّل السلاسل الإحصائية كعالم بيانات حقيقي!", "الإحصاء", "2AS",
     "2as", QuizArcadeSettings::BASE_XP_2AS},
};

}  // namespace

// The match is exact, so "1as" gives an empty span. The argument must not be null; the returned
// span views static tables and stays valid.
std::span<const QuizArcadeSettings> QuizArcadeSettings::all(const char* academic_year) {
    if (std::strcmp(academic_year, "1AS") == 0) return kQuizzes;
    if (std::strcmp(academic_year, "2AS") == 0) return k2AS;
    return {};
}

// The 1AS table is searched first and the first match wins, so ids should be unique across both
// years.
const QuizArcadeSettings& QuizArcadeSettings::of(const char* game_id) {
    for (const char* year : {"1AS", "2AS"})
        for (const QuizArcadeSettings& row : all(year))
            if (std::strcmp(row.game_id, game_id) == 0) return row;
    return kQuizzes[0];  // every caller names a row of the table
}

void QuizArcadeSettings::apply(QuizArcadeBase& game) const {
    apply_arcade_identity(game, game_id, chapter_id, game_title, module_title, intro_text, base_xp, academic_year,
                          stream_tag);
}
