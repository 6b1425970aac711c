/*
 * Checks where the list of games for each school year comes from and how it is read. A catalog
 * loads when it is constructed and again on reload(): it takes the packaged catalog.json if that
 * holds an object, and the built-in table otherwise. So each test writes its file first and
 * constructs the catalog afterwards, with a LogCapture already in place where messages matter. The
 * last test joins the built-in table to the badges, which count completed chapters from it.
 */
#include "support/AppFixture.h"
#include "support/LogCapture.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/MathGameCatalog.h"

#include <QDir>
#include <QLoggingCategory>
#include <memory>

namespace {

// Has to match the message the catalog logs word for word; change both together.
const QString kInvalid = QStringLiteral("MathGameCatalog: catalog.json invalid — using built-in defaults");

// Keeps the order of the entries, so the lists below also fix the order in which games are
// offered.
QStringList ids(const QVariantList& entries) {
    QStringList out;
    for (const QVariant& e : entries) out << MathGameCatalog::entry_id(e.toMap());
    return out;
}

// Gives an empty map when the year has no such game, so a missing row shows up as failed
// comparisons on empty values.
QVariantMap entry(const MathGameCatalog& catalog, const QString& year, const QString& id) {
    for (const QVariant& e : catalog.games_for_year(year))
        if (MathGameCatalog::entry_id(e.toMap()) == id) return e.toMap();
    return {};
}

class GameCatalogTest : public AppFixture {
protected:
    // A packaged catalog.json of this text in the test's override folder.
    void package(const QByteArray& text) {
        // The folder is made before the write, and the override is set last, so a failed write
        // returns before the catalog is pointed at the new folder.
        const QString root = data_path(QStringLiteral("pkg"));
        QDir().mkpath(root + QStringLiteral("/games"));
        ASSERT_TRUE(Files::atomic_write(root + QStringLiteral("/games/catalog.json"), text));
        Paths::set_packaged_override(root);
    }
};

TEST_F(GameCatalogTest, WithoutAFileTheBuiltInTableServesInItsOrder) {
    // Captures from before the catalog is constructed, because that is when loading would log.
    LogCapture log;
    MathGameCatalog catalog;
    EXPECT_EQ(catalog.all_years(), (QStringList{"1AS", "2AS", "3AS", "4AM"}));
    EXPECT_EQ(ids(catalog.games_for_year("1AS")),
              (QStringList{"asteroid_smasher", "abs_sniper", "laser_hacker", "interval_ninja", "potion_alchemist",
                           "cipher_racing", "linear_maze", "gem_mine", "stat_detective", "space_engineer",
                           "cipher_breaker", "set_sorter", "true_false_sprint", "interval_guard", "function_coaster",
                           "vector_radar", "trig_wheel", "inequality_balance", "geometry_interactive", "math_duel",
                           "explainers"}));
    EXPECT_EQ(catalog.games_for_year("2AS").size(), 12);
    EXPECT_EQ(ids(catalog.games_for_year("3AS")),
              (QStringList{"math_runner_3as", "derivative_match", "true_false_sprint", "complex_numbers_lesson",
                           "bac_3as_math", "bac_3as_tm", "olympiade_3as", "geometry_interactive", "graph_calculator",
                           "math_duel", "explainers"}));
    EXPECT_EQ(catalog.games_for_year("4AM").size(), 17);
    EXPECT_TRUE(catalog.games_for_year("1AM").isEmpty());
    // Looked up again after asking for the year, so asking must not have added an empty entry for
    // it.
    EXPECT_FALSE(catalog.games().contains("1AM"));
    // Having no packaged file is a normal start and not an error, so the built-in table is used
    // without a complaint.
    EXPECT_TRUE(log.lines().filter("MathGameCatalog").filter("invalid").isEmpty());
    // Every entry carries the six keys, and a screen in the folder of its id unless told otherwise.
    for (const QString& year : catalog.all_years())
        for (const QVariant& e : catalog.games_for_year(year)) {
            const QVariantMap m = e.toMap();
            for (const char* key : {"id", "title_ar", "chapter_id", "exercise_ids", "mechanic", "scene"})
                EXPECT_TRUE(m.contains(key)) << qPrintable(year) << " " << qPrintable(m.value("id").toString()) << " " << key;
            EXPECT_FALSE(m.value("title_ar").toString().isEmpty());
        }
    // The usual screen path: the id as the folder, then its words capitalised and joined with Game
    // at the end. The duel and explainer rows tested further down are given other paths.
    EXPECT_EQ(entry(catalog, "2AS", "quad_forge").value("scene").toString(), "games/quad_forge/QuadForgeGame");
    EXPECT_EQ(entry(catalog, "1AS", "true_false_sprint").value("scene").toString(),
              "games/true_false_sprint/TrueFalseSprintGame");
}

// A pupil's build prints nothing of what loading found; a developer turns the lines on by rule.
TEST_F(GameCatalogTest, LoadingIsQuietUnlessADeveloperAsks) {
    package(R"({"1AS": [{"id": "a", "name": "A", "icon": "x", "scene": "s", "desc": "d", "theme": "t"}]})");
    {
        // The inner blocks give each load its own capture, so the quiet load and the loud one are
        // counted apart.
        LogCapture log;
        MathGameCatalog catalog;
        // Shows that the packaged file really was loaded; otherwise the silence checked next could
        // just mean that nothing was read.
        ASSERT_EQ(catalog.all_years(), QStringList{"1AS"});
        EXPECT_TRUE(log.lines().filter("year groups").isEmpty()) << log.lines().join("\n").toStdString();
    }
    // Filter rules hold for the whole process, so they are cleared again at the end of this test,
    // as is the packaged override.
    QLoggingCategory::setFilterRules(QStringLiteral("qalamiro.load.debug=true"));
    {
        LogCapture log;
        MathGameCatalog catalog;
        EXPECT_EQ(log.lines().filter("year groups").size(), 1);
    }
    QLoggingCategory::setFilterRules(QString());
    Paths::set_packaged_override({});
}

TEST_F(GameCatalogTest, TellingRowsStandAsTheTableGivesThem) {
    MathGameCatalog catalog;
    struct Case {
        const char* year;
        const char* id;
        const char* mechanic;
        QString title;
        const char* scene;
        QStringList streams;  // empty: no streams key
    };
    // Rows where the table departs from a simple pattern: tools beside quizzes, two runner ids
    // that share one screen, and a sprint that has streams in 3AS but none in 2AS. The streams are
    // compared as lists, so their order counts too.
    const Case cases[] = {
        {"1AS", "math_duel", "tool", "⚔️ دوّلو 1×1", "games/duel/DuelGame", {}},
        {"4AM", "geometry_interactive", "tool", "📐 الهندسة التفاعلية", "games/geometry_interactive/InteractiveGeometryGame", {}},
        {"2AS", "graph_calculator", "tool", "الآلة الحاسبة البيانية", "games/graph_calculator/GraphCalculatorGame", {}},
        {"3AS", "explainers", "tool", "شروحات متحرّكة", "games/explainers/ExplainerPlayer", {}},
        {"3AS", "math_runner_3as", "runner", "🏃 Math Runner — مغامرة المسارات", "games/math_runner/MathRunnerGame",
         {"mathematics", "technical_math", "experimental_sciences"}},
        {"4AM", "math_runner_4am", "runner", "🏃 Math Runner — مغامرة المسارات", "games/math_runner/MathRunnerGame", {}},
        {"3AS", "true_false_sprint", "round_quiz", "⚡ صح أم خطأ — سباق الثواني",
         "games/true_false_sprint/TrueFalseSprintGame", {"experimental_sciences", "technical_math", "mathematics"}},
        {"2AS", "true_false_sprint", "round_quiz", "⚡ صح أم خطأ — سباق الثواني",
         "games/true_false_sprint/TrueFalseSprintGame", {}},
        {"3AS", "bac_3as_math", "round_quiz", "بكالوريا — رياضيات (علوم تجريبية)", "games/bac_3as_math/Bac3ASMathGame",
         {"experimental_sciences", "mathematics"}},
        {"3AS", "bac_3as_tm", "round_quiz", "بكالوريا — تقني رياضي / رياضيات", "games/bac_3as_tm/Bac3ASTMGame",
         {"technical_math", "mathematics"}},
        {"3AS", "olympiade_3as", "round_quiz", "★ تحدّي الأولمبياد — تميّز", "games/olympiade_3as/Olympiade3ASGame",
         {"technical_math", "mathematics"}},
        {"2AS", "derivative_clamber", "round_quiz", "تسلّق الاشتقاق", "games/derivative_clamber/DerivativeClamberGame", {}},
    };
    for (const Case& c : cases) {
        const QVariantMap m = entry(catalog, c.year, c.id);
        // One side must be a std::string, since two plain character pointers cannot be added.
        SCOPED_TRACE(std::string(c.year) + " " + c.id);
        EXPECT_EQ(m.value("mechanic").toString(), c.mechanic);
        EXPECT_EQ(m.value("title_ar").toString(), c.title);
        EXPECT_EQ(m.value("scene").toString(), c.scene);
        // Checked on its own because value() gives the same empty list for a missing key and for a
        // key with an empty list.
        EXPECT_EQ(m.contains("streams"), !c.streams.isEmpty());
        EXPECT_EQ(m.value("streams").toStringList(), c.streams);
    }
    // This row names a lesson file besides its mechanic. A row without one lacks the key
    // altogether, as abs_sniper shows below.
    const QVariantMap lesson = entry(catalog, "3AS", "complex_numbers_lesson");
    EXPECT_EQ(lesson.value("lesson_file").toString(), "3AS_MATH_M6_LESSON");
    EXPECT_EQ(lesson.value("mechanic").toString(), "tool");
    EXPECT_EQ(entry(catalog, "3AS", "bac_3as_math").value("exercise_ids").toStringList(), QStringList{"bac-3as-math-001"});
    EXPECT_EQ(entry(catalog, "2AS", "derivative_clamber").value("exercise_ids").toStringList(), QStringList{"deriv-2as-001"});
    // The key is there, as the first test demands, but its list is empty.
    EXPECT_TRUE(entry(catalog, "1AS", "abs_sniper").value("exercise_ids").toStringList().isEmpty());
    EXPECT_FALSE(entry(catalog, "1AS", "abs_sniper").contains("lesson_file"));
    // The sprint practises another chapter in each year.
    QStringList chapters;
    for (const char* year : {"1AS", "2AS", "3AS", "4AM"})
        chapters << entry(catalog, year, "true_false_sprint").value("chapter_id").toString();
    EXPECT_EQ(chapters, (QStringList{"1as-inequalities", "2as-derivatives", "3as-derivatives", "4am-equations"}));
}

TEST_F(GameCatalogTest, APackagedFileReplacesTheWholeTableOrIsRefused) {
    struct Case {
        const char* name;
        QByteArray text;
        QStringList years;         // all_years after loading
        QList<int> sizes;          // entries of 1AS, 2AS, 3AS, 4AM
        int error_lines;
    };
    // An object is taken as it stands, even an empty one, and nothing is filled in from the
    // built-in table. Anything else brings the whole table back, 21, 12, 11 and 17 games, with one
    // line in the log. Years keep the order of the file, 3AS before 2AS in the sixth case, and a
    // year whose value is a number stays listed with no games. In the last case just {} and the
    // entry "k" are objects, so two of six remain.
    const Case cases[] = {
        {"an empty object empties every year", "{}", {}, {0, 0, 0, 0}, 0},
        {"a list at the top", "[{\"1AS\": []}]", {"1AS", "2AS", "3AS", "4AM"}, {21, 12, 11, 17}, 1},
        {"broken JSON", "{\"1AS\": [", {"1AS", "2AS", "3AS", "4AM"}, {21, 12, 11, 17}, 1},
        {"a text, not an object", "\"games\"", {"1AS", "2AS", "3AS", "4AM"}, {21, 12, 11, 17}, 1},
        {"only 2AS", "{\"2AS\": [{\"id\": \"a\"}, {\"id\": \"b\"}]}", {"2AS"}, {0, 2, 0, 0}, 0},
        {"a year that is a number", "{\"3AS\": 5, \"2AS\": [{\"id\": \"a\"}]}", {"3AS", "2AS"}, {0, 1, 0, 0}, 0},
        {"entries that are not objects", "{\"1AS\": [1, \"x\", null, [], {}, {\"id\": \"k\"}]}", {"1AS"}, {2, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        package(c.text);
        LogCapture log;
        MathGameCatalog catalog;
        EXPECT_EQ(catalog.all_years(), c.years);
        QList<int> sizes;
        // Asks for all four years each time, so a year the file leaves out is shown to be empty
        // and not filled from the table.
        for (const char* year : {"1AS", "2AS", "3AS", "4AM"}) sizes << int(catalog.games_for_year(year).size());
        EXPECT_EQ(sizes, c.sizes);
        // An exact count, so a refused file must be reported once and not on every later read.
        EXPECT_EQ(log.count(kInvalid), c.error_lines);
        // The property readers use says the same.
        EXPECT_EQ(catalog.property("GAMES").toMap().value("2AS").toList().size(), c.sizes.at(1));
    }
}

TEST_F(GameCatalogTest, ReadersTakeTheirDefaultsForMissingOrMistypedKeys) {
    package(R"({"1AS": [{}, {"id": "only_id"}, {"id": ["x"], "title_ar": {"a": 1}, "scene": 7}]})");
    MathGameCatalog catalog;
    const QVariantList list = catalog.games_for_year("1AS");
    ASSERT_EQ(list.size(), 3);
    // With neither a title nor an id there is nothing to show but the question mark.
    EXPECT_EQ(MathGameCatalog::entry_title(list[0].toMap()), "?");
    EXPECT_EQ(MathGameCatalog::entry_id(list[0].toMap()), "");
    // Without a title the id stands in for it.
    EXPECT_EQ(MathGameCatalog::entry_title(list[1].toMap()), "only_id");
    EXPECT_EQ(MathGameCatalog::entry_scene(list[1].toMap()), "");
    // A list where the id should be counts as no id, and an object where the title should be
    // counts as no title. So this entry has no id to fall back on and also ends up with the
    // question mark.
    EXPECT_EQ(MathGameCatalog::entry_id(list[2].toMap()), "");
    EXPECT_EQ(MathGameCatalog::entry_title(list[2].toMap()), "?");
    // A file read again by reload replaces what was loaded before.
    package("{\"4AM\": []}");
    catalog.reload();
    // 1AS is gone, since a reload replaces the list and does not add to it. 4AM is listed although
    // it has no games.
    EXPECT_EQ(catalog.all_years(), QStringList{"4AM"});
}

// The badges' completed-chapters count reads the real table: the sprint belongs to a different
// chapter in each year.
TEST_F(GameCatalogTest, TheSprintCountsTowardsEachYearsOwnChapter) {
    auto profile = std::make_unique<PlayerProfileManager>();
    // The registry is given a plain pointer while this test keeps ownership, so the service has to
    // be removed before the test ends.
    Services::add("Profile", profile.get());
    MathGameCatalog catalog;
    Services::add("MathGameCatalog", &catalog);
    AchievementManager badges;
    // Gives -1 when the badge is not listed at all, so a missing badge cannot pass for a count of
    // 0.
    auto chapters_done = [&badges] {
        for (const QVariant& b : badges.all_with_state())
            if (b.toMap().value("id") == "chapter_master") return b.toMap().value("current").toInt();
        return -1;
    };
    profile->set_identity("Amina", "1AS", "science_core");
    badges.note_game_played("true_false_sprint", "1as-inequalities");
    // A chapter counts once all its games for the year have been played. The sprint is one of two
    // here, so the count stays at 0 until inequality_balance follows.
    EXPECT_EQ(chapters_done(), 0);
    badges.note_game_played("inequality_balance", "1as-inequalities");
    EXPECT_EQ(chapters_done(), 1);
    // In 4AM the sprint stands with the equations, whose other game is not played yet.
    profile->set_identity("Amina", "4AM", "common_core");
    // The chapter finished in 1AS does not count for a 4AM learner.
    EXPECT_EQ(chapters_done(), 0);
    // The sprint is not played again. It was noted with the 1AS chapter, yet it counts here, so
    // the badge goes by the game's id and by the chapter the catalog gives that game in the
    // learner's year.
    badges.note_game_played("equation_balance", "4am-equations");
    EXPECT_EQ(chapters_done(), 1);
    // Both services are taken out while the catalog and the profile still exist, so the registry
    // is not left pointing at destroyed objects.
    Services::remove("MathGameCatalog");
    Services::remove("Profile");
}

}  // namespace
