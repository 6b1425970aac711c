/*
 * Keeps the table of games per school year and turns each entry into a string-keyed map that
 * screens read. The built-in data is split in two: what a game is, and where each year places it;
 * entry() joins the halves by id. Loading puts this table in place first, and a valid packaged
 * file then replaces it completely. Either way _games and _years are filled together, because the
 * map sorts its keys and only the list remembers the order of years. The static readers at the end
 * turn absent or mistyped text into an empty string or a fallback.
 */
#include "quiz/MathGameCatalog.h"

#include "engine/Log.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>
#include <span>

namespace {

// What an id brings wherever it stands; a scene left empty is games/<id>/<Id in PascalCase>Game.
struct Game {
    // The key a Row refers to. It must be unique, since the lookup stops at the first match, and
    // it also forms the scene path when scene is empty.
    const char* id;
    // Read as UTF-8, unlike the id, mechanic, scene and lesson_file, which are read as Latin-1 and
    // so should stay plain ASCII.
    const char* title;
    const char* mechanic = "round_quiz";
    const char* scene = "";
    const char* exercise_ids = "";  // blank-separated
    // Copied into the entry only when it is not empty, so most entries do not have the key at all.
    const char* lesson_file = "";
};

// A game offered in several years stands here once, and the order of this table does not reach the
// screens. Fields are filled by position, so a row that sets a later one must spell out those
// before it: derivative_clamber passes "round_quiz" and an empty scene to reach its exercise id.
const Game kGames[] = {
    {"asteroid_smasher", "☄\uFE0F مُدمّر الكويكبات"},
    {"abs_sniper", "🎯 قناص القيمة المطلقة"},
    {"laser_hacker", "🟢 هاكر الليزر"},
    {"interval_ninja", "🥷 نينجا المجالات"},
    {"potion_alchemist", "🧪 خيميائي النسب"},
    {"cipher_racing", "🏎\uFE0F سباق التشفير"},
    {"linear_maze", "🌀 متاهة الجمل الخطية"},
    {"gem_mine", "💎 منجم الجذور والقوى"},
    {"stat_detective", "🕵\uFE0F محقق الإحصاء"},
    {"space_engineer", "🚀 مهندس الفضاء"},
    {"cipher_breaker", "🔓 مفكك الشيفرات"},
    {"set_sorter", "🛰️ فارز المجموعات"},
    {"true_false_sprint", "⚡ صح أم خطأ — سباق الثواني"},
    {"interval_guard", "🏰 حارس المجالات"},
    {"function_coaster", "🎢 أفعوانية الدوال"},
    {"vector_radar", "📡 رادار الأشعة"},
    {"trig_wheel", "🎯 عجلة الرماة المثلثية"},
    {"inequality_balance", "⚗\uFE0F ميزان المتراجحات"},
    {"geometry_interactive", "📐 الهندسة التفاعلية", "tool", "games/geometry_interactive/InteractiveGeometryGame"},
    {"math_duel", "⚔️ دوّلو 1×1", "tool", "games/duel/DuelGame"},
    {"explainers", "شروحات متحرّكة", "tool", "games/explainers/ExplainerPlayer"},
    {"graph_calculator", "الآلة الحاسبة البيانية", "tool", "games/graph_calculator/GraphCalculatorGame"},
    {"quad_forge", "⚒\uFE0F مسبك الدرجة الثانية"},
    {"function_forge", "🔧 مسبك الدوال"},
    {"analytic_radar", "📡 رادار الهندسة التحليلية"},
    {"sequence_racing", "🏎\uFE0F سباق المتتاليات"},
    {"stat_lab", "🧪 مخبر الإحصاء"},
    {"derivatives_gate", "🚪 بوابة الاشتقاق"},
    {"derivative_clamber", "تسلّق الاشتقاق", "round_quiz", "", "deriv-2as-001"},
    {"math_runner_3as", "🏃 Math Runner — مغامرة المسارات", "runner", "games/math_runner/MathRunnerGame"},
    {"math_runner_4am", "🏃 Math Runner — مغامرة المسارات", "runner", "games/math_runner/MathRunnerGame"},
    {"derivative_match", "🔗 طابق الدالة بمشتقتها"},
    {"complex_numbers_lesson", "📘 درس الأستاذ الذكي — الأعداد المركّبة", "tool",
     "games/complex_numbers_lesson/ComplexNumbersLesson", "", "3AS_MATH_M6_LESSON"},
    {"bac_3as_math", "بكالوريا — رياضيات (علوم تجريبية)", "round_quiz", "games/bac_3as_math/Bac3ASMathGame",
     "bac-3as-math-001"},
    {"bac_3as_tm", "بكالوريا — تقني رياضي / رياضيات", "round_quiz", "games/bac_3as_tm/Bac3ASTMGame", "bac-3as-tm-001"},
    {"olympiade_3as", "★ تحدّي الأولمبياد — تميّز", "round_quiz", "games/olympiade_3as/Olympiade3ASGame",
     "bac-olymp-001"},
    {"divisor_hunter", "🪙 صائد القواسم"},
    {"sqrt_ninja", "🥷 نينجا الجذور"},
    {"bridge_builder", "🌉 باني الجسور"},
    {"equation_balance", "⚖️ ميزان المعادلات"},
    {"bomb_defuse", "💣 تفكيك القنابل"},
    {"vault_gate", "🔐 بوابة الخزنة"},
    {"angle_sniper", "🎯 قناص الزوايا"},
    {"laser_beam", "🔦 أشعة الليزر"},
    {"pyramid_shadows", "🏛\uFE0F ظلال الأهرامات"},
    {"stats_detective", "🕵\uFE0F المحقق الإحصائي"},
    {"liquid_factory", "🧪 مصنع السوائل"},
    {"trillion_race", "🚀 سباق التريليون"},
};

// One row of a year's list; streams are blank-separated, empty for an entry without the key.
struct Row {
    // Must name a row of kGames; entry() relies on it.
    const char* id;
    // Kept per row and not per game, because one game can serve another chapter in each year:
    // true_false_sprint is 1as-inequalities in 1AS and 4am-equations in 4AM.
    const char* chapter;
    const char* streams = "";
};

// The words are split into a list in the order written, so math_runner_3as, which names the same
// three streams in another order, gets a differently ordered list.
constexpr const char* kScience3AS = "experimental_sciences technical_math mathematics";

// Row order is the order of the buttons on the screen. No row here names streams, so the stream
// filter of the level screen keeps them all.
const Row k1AS[] = {{"asteroid_smasher", "1as-arithmetic"}, {"abs_sniper", "1as-intervals"}, {"laser_hacker", "1as-affine-functions"},
      {"interval_ninja", "1as-intervals"}, {"potion_alchemist", "1as-percentages"}, {"cipher_racing", "1as-expand-factor"},
      {"linear_maze", "1as-linear-systems"}, {"gem_mine", "1as-roots-powers"}, {"stat_detective", "1as-statistics"},
      {"space_engineer", "1as-space-geometry"}, {"cipher_breaker", "1as-expand-factor"}, {"set_sorter", "1as-number-sets"},
      {"true_false_sprint", "1as-inequalities"}, {"interval_guard", "1as-intervals"}, {"function_coaster", "1as-functions"},
      {"vector_radar", "1as-vectors-analytic"}, {"trig_wheel", "1as-trigonometry"},
      {"inequality_balance", "1as-inequalities"}, {"geometry_interactive", "geometry-interactive"},
      {"math_duel", "math-duel"}, {"explainers", "explainers"}};
// Several rows may share a chapter, as the three for 2as-derivatives do; a chapter id therefore
// does not identify one entry.
const Row k2AS[] = {{"true_false_sprint", "2as-derivatives"}, {"quad_forge", "2as-quadratic"}, {"function_forge", "2as-functions"},
      {"analytic_radar", "2as-analytic-geometry"}, {"sequence_racing", "2as-sequences"}, {"stat_lab", "2as-statistics"},
      {"derivatives_gate", "2as-derivatives"}, {"derivative_clamber", "2as-derivatives"},
      {"geometry_interactive", "geometry-interactive"}, {"graph_calculator", "graph-calculator"},
      {"math_duel", "math-duel"}, {"explainers", "explainers"}};
// The only built-in year whose rows name streams. The last four do not and are kept for every
// learner, while bac_3as_tm, for one, is marked for technical_math and mathematics only.
const Row k3AS[] = {{"math_runner_3as", "3as-functions", "mathematics technical_math experimental_sciences"},
      {"derivative_match", "3as-derivatives", kScience3AS},
      {"true_false_sprint", "3as-derivatives", kScience3AS},
      {"complex_numbers_lesson", "3as-complex-numbers", kScience3AS},
      {"bac_3as_math", "3as-bac-math", "experimental_sciences mathematics"},
      {"bac_3as_tm", "3as-bac-tm", "technical_math mathematics"},
      {"olympiade_3as", "3as-olympiade", "technical_math mathematics"},
      {"geometry_interactive", "geometry-interactive"}, {"graph_calculator", "graph-calculator"},
      {"math_duel", "math-duel"}, {"explainers", "explainers"}};
// math_runner_4am opens the same scene as math_runner_3as but has its own id, so the scene path
// alone does not tell the two entries apart.
const Row k4AM[] = {{"math_runner_4am", "4am-functions"}, {"true_false_sprint", "4am-equations"},
      {"divisor_hunter", "4am-pgcd-fractions"}, {"sqrt_ninja", "4am-square-roots"},
      {"bridge_builder", "4am-linear-functions"}, {"equation_balance", "4am-equations"},
      {"bomb_defuse", "4am-identities"}, {"vault_gate", "4am-systems"}, {"angle_sniper", "4am-trigonometry"},
      {"laser_beam", "4am-vectors"}, {"pyramid_shadows", "4am-thales"}, {"stats_detective", "4am-statistics"},
      {"liquid_factory", "4am-space-geometry"}, {"trillion_race", "4am-scientific-notation"},
      {"geometry_interactive", "geometry-interactive"}, {"math_duel", "math-duel"}, {"explainers", "explainers"}};

struct Year {
    const char* code;
    // A view and not a copy: the arrays have different lengths and live as long as the program, so
    // the span stays valid.
    std::span<const Row> rows;
};
// The order here becomes the order of builtin_years(), and of all_years() while the built-in table
// is in use.
const Year kYears[] = {{"1AS", k1AS}, {"2AS", k2AS}, {"3AS", k3AS}, {"4AM", k4AM}};

// Scans for an exact, case-sensitive match and gives null when there is none.
const Game* game_of(const char* id) {
    for (const Game& g : kGames)
        if (qstrcmp(g.id, id) == 0) return &g;
    return nullptr;
}

// Raises only the first letter of each part and leaves the rest as it is: abs_sniper gives
// games/abs_sniper/AbsSniperGame. A screen must be registered under exactly this path for the game
// to open.
QString pascal_scene(const QString& id) {
    QString name;
    for (const QString& part : id.split(QLatin1Char('_'), Qt::SkipEmptyParts)) name += part.left(1).toUpper() + part.mid(1);
    return QStringLiteral("games/%1/%2Game").arg(id, name);
}

// Empty text gives an empty list and not a list with one empty word, because empty parts are
// skipped.
QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Joins a year's row with its game under the keys that readers look up. An empty scene is replaced
// by the derived path here, so a built-in entry always carries one.
QVariantMap entry(const Row& row) {
    const Game* game = game_of(row.id);
    // The lines below read through this pointer, so a new row needs its game in kGames; the assert
    // reports a mismatch in debug builds.
    Q_ASSERT(game);
    const QString id = QString::fromLatin1(row.id);
    QVariantMap e{{QStringLiteral("id"), id},
                  {QStringLiteral("title_ar"), QString::fromUtf8(game->title)},
                  {QStringLiteral("chapter_id"), QString::fromLatin1(row.chapter)},
                  {QStringLiteral("exercise_ids"), words(game->exercise_ids)},
                  {QStringLiteral("mechanic"), QString::fromLatin1(game->mechanic)},
                  {QStringLiteral("scene"), *game->scene ? QString::fromLatin1(game->scene) : pascal_scene(id)}};
    // The key is left out and not stored as an empty list, because the level screen tests for its
    // presence to decide whether to filter.
    if (*row.streams) e.insert(QStringLiteral("streams"), words(row.streams));
    if (*game->lesson_file) e.insert(QStringLiteral("lesson_file"), QString::fromLatin1(game->lesson_file));
    return e;
}

// A missing key gives an empty string, and a simple value such as a number is converted to its
// text.
QString text_of(const QVariantMap& entry, const char* key) {
    const QVariant value = entry.value(QString::fromLatin1(key));
    // A list or a record where text belongs reads as missing.
    return value.canConvert<QString>() && value.typeId() != QMetaType::QVariantList &&
                   value.typeId() != QMetaType::QVariantMap
               ? value.toString()
               : QString();
}

}  // namespace

MathGameCatalog::MathGameCatalog(QObject* parent) : QObject(parent) {
    use_builtin();
    reload();
}

QStringList MathGameCatalog::builtin_years() {
    QStringList years;
    for (const Year& y : kYears) years << QString::fromLatin1(y.code);
    return years;
}

// The year code must match exactly; an unknown one gives an empty list.
QVariantList MathGameCatalog::builtin_entries(const QString& year) {
    QVariantList list;
    for (const Year& y : kYears)
        if (year == QLatin1String(y.code))
            for (const Row& row : y.rows) list << entry(row);
    return list;
}

void MathGameCatalog::use_builtin() {
    _games.clear();
    _years = builtin_years();
    for (const QString& year : _years) _games.insert(year, builtin_entries(year));
}

QVariantList MathGameCatalog::games_for_year(const QString& year) const { return _games.value(year).toList(); }

// The built-in table goes in first, so each early return below leaves a complete table: no file, a
// file that cannot be opened, or one that is not a JSON object. Calling it again also drops
// whatever an earlier file had loaded.
void MathGameCatalog::reload() {
    use_builtin();
    if (!Paths::packaged_exists(CATALOG_PATH)) return;
    bool opened = false;
    const QByteArray text = Paths::read_packaged(CATALOG_PATH, &opened);
    if (!opened) return;
    // The ordered type keeps the keys as the file lists them, which sets the order of _years; the
    // plain json type would sort them.
    nlohmann::ordered_json root;
    if (!JsonFile::parse(text, root, MAX_FILE_BYTES) || !root.is_object()) {
        qCritical("MathGameCatalog: catalog.json invalid — using built-in defaults");
        return;
    }
    // The file replaces the whole table. Odd content is made safe to read rather than refused: a
    // year that is not a list has no games and an entry that is not an object is left out, since a
    // reader's conversion of a mistyped value must never be what stops the app.
    _games.clear();
    _years.clear();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // For {"1AS": [{"id": "stat_lab"}, 5], "2AS": "x"} the year 1AS gets one entry and 2AS an
        // empty list, and both are still listed as years.
        QVariantList list;
        if (it.value().is_array())
            for (const auto& item : it.value())
                if (item.is_object()) list << JsonVariant::to_variant(item);
        const QString year = QString::fromStdString(it.key());
        _years << year;
        _games.insert(year, list);
    }
    qCDebug(lcLoad, "MathGameCatalog: loaded %d year groups from catalog.json", int(_years.size()));
}

QString MathGameCatalog::entry_id(const QVariantMap& entry) { return text_of(entry, "id"); }

// An entry with only the id stat_lab is shown as "stat_lab", so a button never has an empty
// caption.
QString MathGameCatalog::entry_title(const QVariantMap& entry) {
    QString title = text_of(entry, "title_ar");
    if (title.isEmpty()) title = entry_id(entry);
    return title.isEmpty() ? QStringLiteral("?") : title;
}

// Nothing is derived here: an entry from the file without a scene reads as empty, and
// LevelManager::launch then logs it and opens nothing.
QString MathGameCatalog::entry_scene(const QVariantMap& entry) { return text_of(entry, "scene"); }

QString MathGameCatalog::entry_mechanic(const QVariantMap& entry) { return text_of(entry, "mechanic"); }
