/*
 * Checks which streams each school year offers and which tagged cards, games, items and modules a
 * learner gets to see. The earlier tests ask a plain Curriculum directly, mostly through tables of
 * cases, so a new rule is usually a new row. The last test sends the same rules through
 * ContentFilter, which takes the learner's year and stream from the profile service. Its order
 * matters: one filter is asked before the services start, while they run, and after the curriculum
 * has stopped.
 */
#include "ProgressFixture.h"

#include "learner/progress/Curriculum.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using CurriculumTest = ProgressFixture;

// A year the curriculum does not know, such as 5AS or the empty text, falls back to the single
// stream common_core and has its own code as label.
TEST_F(CurriculumTest, YearsOfferTheirStreamsInOrder) {
    const Curriculum c;
    struct Case {
        const char* year;
        QStringList streams;
        // True where common_core is all the year offers, so the learner has nothing to pick.
        bool no_choice;
        const char* label;
    };
    // Order counts: the first entry is also the default stream, so moving mathematics would change
    // default_filiere_for for 2AS and 3AS.
    const QStringList six{"mathematics",   "technical_math",    "experimental_sciences",
                          "lettres_philo", "foreign_languages", "economy_management"};
    const Case cases[] = {
        {"1AM", {"common_core"}, true, "السنة الأولى متوسط"},
        {"4AM", {"common_core"}, true, "الرابعة متوسط"},
        {"1AS", {"science_core", "letters_core"}, false, "السنة الأولى ثانوي"},
        {"2AS", six, false, "السنة الثانية ثانوي"},
        {"3AS", six, false, "السنة الثالثة ثانوي"},
        {"5AS", {"common_core"}, true, "5AS"},
        {"", {"common_core"}, true, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        EXPECT_EQ(c.filieres_for_year(k.year), k.streams);
        EXPECT_EQ(c.year_has_no_filiere(k.year), k.no_choice);
        EXPECT_EQ(c.default_filiere_for(k.year), k.streams.first());
        EXPECT_EQ(c.year_label(k.year), QString::fromUtf8(k.label));
        // Asking with the last stream shows that more than the default is valid; for 2AS this is
        // economy_management.
        EXPECT_TRUE(c.is_valid_combo(k.year, k.streams.last()));
        EXPECT_FALSE(c.is_valid_combo(k.year, "nonsense"));
    }
    // The fallback for 5AS does not make it a known year: it stays out of this list.
    EXPECT_EQ(Curriculum::years(), (QStringList{"1AM", "2AM", "3AM", "4AM", "1AS", "2AS", "3AS"}));
}

// An id without a label comes back as it was given, as unknown_stream does.
TEST_F(CurriculumTest, StreamLabels) {
    const Curriculum c;
    const struct {
        const char* id;
        const char* label;
    } cases[] = {
        {"science_core", "جذع مشترك علوم وتكنولوجيا"}, {"letters_core", "جذع مشترك آداب"},
        {"mathematics", "رياضيات"},                     {"technical_math", "تقني رياضي"},
        {"experimental_sciences", "علوم تجريبية"},      {"lettres_philo", "آداب وفلسفة"},
        {"foreign_languages", "لغات أجنبية"},           {"economy_management", "تسيير واقتصاد"},
        {"common_core", "جذع مشترك"},                   {"unknown_stream", "unknown_stream"},
    };
    for (const auto& k : cases) EXPECT_EQ(c.filiere_label(k.id), QString::fromUtf8(k.label)) << k.id;
}

// Tags are compared without regard to case but with their spaces: MT matches mathematics, while "
// mt" does not. One matching tag in a list is enough. An empty list, blank text or no value sets
// no limit.
TEST_F(CurriculumTest, StreamRule) {
    const Curriculum c;
    struct Case {
        const char* name;
        // A variant, because tags may arrive as a list, as one text, as a number or not at all.
        // The number 7 on its own limits nothing, while the 5 inside a list is compared as text
        // like its neighbours.
        QVariant streams;
        const char* filiere;
        bool passes;
    };
    const Case cases[] = {
        {"upper-case tag", QVariantList{"MT"}, "mathematics", true},
        {"tags are not trimmed", QVariantList{" mt"}, "mathematics", false},
        {"accented synonym", QVariantList{"Mathématiques"}, "mathematics", true},
        {"year code is universal", QVariantList{"3as"}, "lettres_philo", true},
        {"bem is universal", QVariantList{"bem"}, "common_core", true},
        {"common core to science core", QVariantList{"common_core"}, "science_core", true},
        {"common core to letters core", QVariantList{"common_core"}, "letters_core", true},
        {"common core not to mathematics", QVariantList{"common_core"}, "mathematics", false},
        {"mathematics not to common core", QVariantList{"mathematics"}, "common_core", false},
        {"tronc commun to an empty stream", QVariantList{"TC"}, "", true},
        {"any other tag to all", QVariantList{"mathematics"}, "all", false},
        {"empty list", QVariantList{}, "mathematics", true},
        {"blank text", QString("  "), "mathematics", true},
        {"a number", 7, "mathematics", true},
        {"no value", QVariant(), "lettres_philo", true},
        {"one tag as text", QString("tm"), "technical_math", true},
        {"one tag as text, other stream", QString("tm"), "mathematics", false},
        {"several tags", QVariantList{"le", "ge"}, "economy_management", true},
        {"a stream with no row", QVariantList{"mathematics"}, "astronomy", false},
        {"numbers are compared as text", QVariantList{5, "m"}, "mathematics", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cards and games share one rule, so each row must give the same answer through both
        // calls.
        EXPECT_EQ(c.card_matches(k.streams, k.filiere), k.passes);
        EXPECT_EQ(c.game_matches(k.streams, k.filiere), k.passes);
    }
}

// An item has to pass on level, stream and module together. The module limits shown here belong to
// 3AS: M9 is closed to experimental_sciences there, while in 2AS the same module passes even for
// lettres_philo.
TEST_F(CurriculumTest, ItemAndModuleRules) {
    const Curriculum c;
    struct Case {
        const char* name;
        // A variant rather than a map, so that the last row can pass in a list; item_passes
        // refuses whatever is not a dictionary.
        QVariant item;
        const char* year;
        const char* filiere;
        bool passes;
    };
    const Case cases[] = {
        {"level case matters", QVariantMap{{"level", "3as"}}, "3AS", "mathematics", false},
        {"no level, any year", QVariantMap{}, "2AS", "mathematics", true},
        {"level of another year", QVariantMap{{"level", "2AS"}}, "3AS", "mathematics", false},
        {"empty year skips the level", QVariantMap{{"level", "2AS"}}, "", "", true},
        {"stream read when streams absent", QVariantMap{{"stream", "tm"}}, "2AS", "technical_math", true},
        {"stream read when streams absent, other", QVariantMap{{"stream", "tm"}}, "2AS", "mathematics", false},
        {"streams win over stream", QVariantMap{{"streams", QVariantList{}}, {"stream", "tm"}}, "2AS", "mathematics", true},
        {"mathematics item, middle school", QVariantMap{{"streams", QVariantList{"mathematics"}}}, "4AM", "common_core",
         false},
        {"M9 hidden from experimental", QVariantMap{{"module", "M9"}}, "3AS", "experimental_sciences", false},
        {"M3 open to experimental", QVariantMap{{"module", "M3"}}, "3AS", "experimental_sciences", true},
        {"MR open to everyone", QVariantMap{{"module", "MR"}}, "3AS", "lettres_philo", true},
        {"M3 hidden from letters", QVariantMap{{"module", "M3"}}, "3AS", "lettres_philo", false},
        {"LETTRES open to letters", QVariantMap{{"module", "LETTRES"}}, "3AS", "lettres_philo", true},
        {"ECO only to economy", QVariantMap{{"module", "ECO"}}, "3AS", "mathematics", false},
        {"modules do not matter in 2AS", QVariantMap{{"module", "M9"}}, "2AS", "lettres_philo", true},
        {"coming-soon year, untagged", QVariantMap{}, "2AM", "common_core", false},
        {"not a dictionary", QVariantList{}, "3AS", "mathematics", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.item_passes(k.item, k.year, k.filiere), k.passes);
    }
    // Items read with Qt's JSON classes follow the same rules.
    const QJsonObject json{{"streams", QJsonArray{"MT"}}, {"module", "M9"}};
    // The variant holds a QJsonObject here, not a QVariantMap, so a check for the map type alone
    // would turn the item away.
    EXPECT_TRUE(c.item_passes(QVariant(json), "3AS", "mathematics"));
    EXPECT_FALSE(c.item_passes(QVariant(json), "3AS", "experimental_sciences"));
    // The array sits inside a QJsonValue and has to be unwrapped. Taken as neither list nor text
    // it would pass for every stream, as the number 7 does in StreamRule.
    EXPECT_FALSE(c.card_matches(QVariant(QJsonValue(QJsonArray{"MT"})), "lettres_philo"));
    // Asked with an item made on the spot from a module and a year.
    EXPECT_FALSE(c.module_allowed(QVariantMap{{"module", "M9"}, {"level", "3AS"}}, "3AS", "experimental_sciences"));
    // Unlike item_passes, the module rule lets a value through that is not a dictionary, since it
    // names no module to refuse.
    EXPECT_TRUE(c.module_allowed(QString("not a dictionary"), "3AS", "experimental_sciences"));
    // An item without a module is still refused in 1AM, so the year alone can close the module
    // rule.
    EXPECT_FALSE(c.module_allowed(QVariantMap{}, "1AM", "common_core"));
}

TEST_F(CurriculumTest, ContentFilterAppliesTheRulesForTheCurrentLearner) {
    ContentFilter filter;
    // Without the services: no year, and everything passes.
    EXPECT_EQ(filter.current_year(), "");
    EXPECT_EQ(filter.current_filiere(), "");
    EXPECT_TRUE(filter.passes(QVariantMap{{"level", "3AS"}}));
    // The 42 is no dictionary. It comes back untouched while no service runs and is dropped once
    // the rules apply; if it were kept then, it would show up below as id 0.
    const QVariantList items{QVariantMap{{"id", 1}, {"streams", QVariantList{"mathematics"}}}, 42,
                             QVariantMap{{"id", 2}, {"streams", QVariantList{"lp"}}},
                             QVariantMap{{"id", 3}, {"module", "M9"}}, QVariantMap{{"id", 4}}};
    EXPECT_EQ(filter.filter_items(items), items);

    // Started after the filter was built, so the filter has to find the services when it is asked
    // and not in its constructor.
    start_curriculum();
    auto* profile = start_profile();
    struct Case {
        const char* year;
        const char* stream;
        QString label;
        QList<int> kept;
    };
    // For experimental_sciences in 3AS, item 1 falls to its mathematics tag, item 2 to lp and item
    // 3 to module M9, which leaves 4. In 2AS the module no longer matters, so 3 returns.
    const Case cases[] = {
        {"3AS", "experimental_sciences", "السنة الثالثة ثانوي — علوم تجريبية", {4}},
        {"3AS", "mathematics", "السنة الثالثة ثانوي — رياضيات", {1, 3, 4}},
        {"2AS", "lettres_philo", "السنة الثانية ثانوي — آداب وفلسفة", {2, 3, 4}},
        {"4AM", "mathematics", "الرابعة متوسط", {3, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        profile->set_identity("Amina", k.year, k.stream);
        EXPECT_EQ(filter.current_year(), k.year);
        EXPECT_EQ(filter.current_label(), k.label);
        QList<int> kept;
        for (const QVariant& item : filter.filter_items(items)) kept << item.toMap().value("id").toInt();
        EXPECT_EQ(kept, k.kept);
    }
    // The last row asked for mathematics in 4AM. That year offers no such stream, so the profile
    // holds common_core, and the label above shows the year alone.
    EXPECT_EQ(filter.current_filiere(), "common_core");
    stop("Curriculum");
    // The year still comes from the profile, but without the curriculum there is no label for it,
    // so the bare code is shown.
    EXPECT_EQ(filter.current_label(), "4AM");
}

}  // namespace
