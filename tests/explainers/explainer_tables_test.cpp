// The explainer's constant tables and the lookups every screen of the subsystem reads.
#include "explainers/ExplainerPlayer.h"

#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::json;
using EP = ExplainerPlayer;

namespace {

// Keeps catalogue order and any duplicates, so callers can compare order as well as membership.
QStringList ids(const QList<EP::Topic>& topics) {
    QStringList out;
    for (const EP::Topic& topic : topics) out << topic.id;
    return out;
}

// The topic list is the reference for the other tables. Every listed id must have a level list, a
// chapter that exists and a deck entry named default. A new topic therefore has to be added to
// those three tables together, and the counts here have to move with it.
TEST(ExplainerTables, TopicsAreThirtyTwoUniqueRowsOfEveryTable) {
    // Stops the test at once on a wrong size, because front() and back() below need a list that is
    // not empty.
    ASSERT_EQ(EP::TOPICS().size(), 32);
    const QStringList all = ids(EP::TOPICS());
    // A set drops repeats, so 32 entries in both the list and the set mean that no id occurs
    // twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 32);
    EXPECT_EQ(all.front(), QStringLiteral("pythagore"));
    EXPECT_EQ(all.back(), QStringLiteral("graphical_discussion"));
    QSet<QString> chapters;
    for (const EP::Chapter& chapter : EP::CHAPTERS()) chapters << chapter.id;
    for (const QString& id : all) {
        SCOPED_TRACE(id.toStdString());
        // value() returns an empty default for a missing key, so this one check catches both an
        // absent row and an empty one.
        EXPECT_FALSE(EP::TOPIC_LEVELS().value(id).isEmpty());
        EXPECT_TRUE(chapters.contains(EP::TOPIC_CHAPTER().value(id)));
        EXPECT_TRUE(EP::TOPIC_DECKS().value(id).contains(QStringLiteral("default")));
    }
    // With 32 distinct ids already found in each table, a size of exactly 32 leaves no room for a
    // stray key that belongs to no topic.
    EXPECT_EQ(EP::TOPIC_LEVELS().size(), 32);
    EXPECT_EQ(EP::TOPIC_CHAPTER().size(), 32);
    EXPECT_EQ(EP::TOPIC_DECKS().size(), 32);
    // Only graphical_discussion has no keywords.
    EXPECT_EQ(EP::TOPIC_KEYWORDS().size(), 31);
    // The missing key has a meaning: card_matches accepts every card for a topic without keywords,
    // as the card test below shows. Adding an empty or partial row here would need that rule
    // checked again.
    EXPECT_FALSE(EP::TOPIC_KEYWORDS().contains(QStringLiteral("graphical_discussion")));
}

// Both lookups must cope with an id that is not in the catalogue: the title falls back to the id
// itself and the duration to DEFAULT_DURATION. Matching is exact, so "Thales" and " thales" count
// as unknown and are neither trimmed nor case-folded.
TEST(ExplainerTables, TitlesAndDurationsAreTheCataloguesOwn) {
    struct Case {
        const char* id;
        QString title;
        double duration;
    } cases[] = {
        {"pythagore", QStringLiteral("📐 فيثاغورس"), 12.0},
        {"vectors", QStringLiteral("➡\uFE0F الأشعّة"), 10.0},
        {"identity", QStringLiteral("+ (a+b)²"), 12.0},
        {"sequences", QStringLiteral("المتتاليات"), 18.0},
        {"stats", QStringLiteral("المتوسط الحسابي"), 9.0},
        {"barycenter", QStringLiteral("⚖\uFE0F المرجّح"), 10.0},
        {"diff_squares", QStringLiteral("✂\uFE0F التعميل: a²−b²"), 12.0},
        {"graphical_discussion", QStringLiteral("المناقشة البيانية"), 15.0},
        // Ids that are not topics: ten seconds and titled with themselves, exact case and blanks.
        {"unknown_topic", QStringLiteral("unknown_topic"), 10.0},
        {"Thales", QStringLiteral("Thales"), 10.0},
        {" thales", QStringLiteral(" thales"), 10.0},
        {"", QString(), 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // For the empty id the expected title is a null QString. Qt compares null and empty
        // strings as equal, so either result passes.
        EXPECT_EQ(EP::title_of(QString::fromUtf8(c.id)), c.title);
        // A duration of 10 does not by itself mark an unknown id, since vectors and barycenter
        // last 10 as well. Only the title tells the two cases apart.
        EXPECT_DOUBLE_EQ(EP::duration_of(QString::fromUtf8(c.id)), c.duration);
    }
    EXPECT_DOUBLE_EQ(EP::DEFAULT_DURATION, 10.0);
    // The emoji presentation selector follows the symbol in these titles only.
    QStringList selected;
    // Scans the whole catalogue instead of the three known titles, so a selector that slips into
    // another title is caught too.
    for (const EP::Topic& topic : EP::TOPICS())
        if (topic.title.contains(QChar(0xFE0F))) selected << topic.id;
    // The inner parentheses are needed: the preprocessor does not group by braces, so the commas
    // of a bare list would split it into extra macro arguments.
    EXPECT_EQ(selected, (QStringList{"vectors", "barycenter", "diff_squares"}));
}

// Counts offers in two directions. The years add up to 11 + 12 + 16 + 13 = 52, more than 32,
// because a topic may be offered in several years. The chapters add up to 6 + 11 + 3 + 9 + 3 = 32,
// because a topic has one chapter.
TEST(ExplainerTables, OffersPerYearAndTopicsPerChapter) {
    struct Offer {
        const char* year;
        int topics;
    } offers[] = {{"4AM", 11}, {"1AS", 12}, {"2AS", 16}, {"3AS", 13}, {"1AM", 0}, {"3as", 0}};
    for (const Offer& o : offers) {
        int n = 0;
        // year_offered gives a truth value that adds 1 or 0. The year is compared with its case,
        // so "3as" offers nothing although "3AS" offers 13 topics.
        for (const EP::Topic& topic : EP::TOPICS()) n += EP::year_offered(topic.id, QString::fromLatin1(o.year));
        EXPECT_EQ(n, o.topics) << o.year;
    }
    QStringList chapters;
    QList<int> counts;
    for (const EP::Chapter& chapter : EP::CHAPTERS()) {
        chapters << chapter.id;
        int n = 0;
        // The comparison binds tighter than +=, so this adds 1 for a topic of this chapter and 0
        // otherwise.
        for (const EP::Topic& topic : EP::TOPICS()) n += EP::TOPIC_CHAPTER().value(topic.id) == chapter.id;
        counts << n;
    }
    // Compared as a list, so the order of the chapters is fixed as well as their ids. The counts
    // that follow are in that same order.
    EXPECT_EQ(chapters, (QStringList{"algebra", "analysis", "trig", "geometry", "prob_stats"}));
    EXPECT_EQ(counts, (QList<int>{6, 11, 3, 9, 3}));
    EXPECT_EQ(EP::CHAPTERS().constFirst().title, QStringLiteral("🧮 الجبر والحساب"));
}

// A bank depends on topic and year together: derivative gives M2 for 2AS and M3 for 3AS. An empty
// year still finds a bank for thales. An unknown id, or one in the wrong case, gives an empty
// string, and the word default is not accepted as a topic id.
TEST(ExplainerTables, BankOfATopicForAYear) {
    struct Case {
        const char* id;
        const char* year;
        const char* bank;
    } cases[] = {
        {"space_geo", "4AM", "ported/4AM_M12"},  // a year key whatever the topic's years say
        {"space_geo", "3AS", "ported/3AS_M7"},
        {"derivative", "3AS", "ported/3AS_M3"},
        {"derivative", "2AS", "ported/2AS_M2"},
        {"homothety", "1AS", "ported/1AS_M6"},
        {"homothety", "2AS", "ported/2AS_M5"},
        {"graphical_discussion", "3AS", "ported/3AS_M3"},
        {"thales", "", "ported/4AM_M2"},
        {"default", "4AM", ""},
        {"nothing", "3AS", ""},
        {"Limits", "3AS", ""},
    };
    // Ids, years and bank names here are plain ASCII, so fromLatin1 converts them without loss.
    for (const Case& c : cases)
        EXPECT_EQ(EP::bank_for(QString::fromLatin1(c.id), QString::fromLatin1(c.year)), QString::fromLatin1(c.bank))
            << c.id << " " << c.year;
}

// Matching is a search for a keyword inside the lower-cased question and hint. The two are joined
// with a blank, so "جمل" and "ة" do not fuse into the keyword "جملة". Fields that are not strings
// are passed over without an error, and a card that is not an object does not match limits.
TEST(ExplainerTables, ACardMatchesByItsQuestionOrHint) {
    struct Case {
        const char* name;
        const char* topic;
        json card;
        bool matches;
    } cases[] = {
        {"keyword with its damma", "identity", {{"question", "انشُر العبارة"}}, true},
        {"keyword without it", "identity", {{"question", "انشر العبارة"}}, true},
        {"another diacritic is another word", "identity", {{"question", "انشِر العبارة"}}, false},
        {"in the hint only", "pythagore", {{"question", "احسب BC"}, {"hint", "استعمل الوتر"}}, true},
        {"lower-cased question", "trig_right", {{"question", "Calculer COS(30)"}}, true},
        {"lower-cased keyword", "exp_log", {{"question", "EXP(2)"}}, true},
        {"no keyword", "thales", {{"question", "احسب المساحة"}, {"hint", "الطول × العرض"}}, false},
        {"across question and hint only with the blank", "systems", {{"question", "جمل"}, {"hint", "ة"}}, false},
        {"fields that are no text", "pythagore", {{"question", 5}, {"hint", json::array({"الوتر"})}}, false},
        {"no keywords: every card", "graphical_discussion", {{"question", "أي شيء"}}, true},
        {"no keywords: even an empty card", "graphical_discussion", json::object(), true},
        {"an unknown topic has no keywords", "nothing", {{"question", "x"}}, true},
        {"no object", "limits", json::array({"نهاية"}), false},
        {"a symbol keyword", "limits", {{"question", "x → +∞"}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(EP::card_matches(c.card, QString::fromLatin1(c.topic)), c.matches) << c.name;
    // Matching does not strip diacritics, so the spelling with the damma and the bare one must
    // both be listed. Dropping either would lose the cards written that way, just as the spelling
    // with a kasra finds nothing above.
    const QStringList identity = EP::TOPIC_KEYWORDS().value(QStringLiteral("identity"));
    EXPECT_TRUE(identity.contains(QStringLiteral("انشُر")));
    EXPECT_TRUE(identity.contains(QStringLiteral("انشر")));
}

// The choice falls through three steps: the restriction if it matches at least one topic, else the
// topics of the year, else the full catalogue. For example, "Limits" and "limits " match no id, so
// 2AS decides and 16 topics appear.
TEST(ExplainerTables, VisibleTopicsAreNeverEmpty) {
    struct Case {
        const char* name;
        QStringList restriction;
        const char* year;
        // Follows the catalogue and not the restriction: limits is asked for before thales, yet
        // thales comes first.
        QStringList first;  // the first ids, in order
        // Size of the whole result, which for a year equals its count in the offers test above.
        int size;
    } cases[] = {
        {"a restriction, in catalogue order", {"limits", "thales", "nothing"}, "2AS", {"thales", "limits"}, 2},
        {"a restriction outside the year still holds", {"integral"}, "4AM", {"integral"}, 1},
        {"a restriction matching nothing: the year", {"Limits", "limits "}, "2AS", {"derivative", "vectors"}, 16},
        {"4AM", {}, "4AM", {"pythagore", "thales", "identity"}, 11},
        {"3AS", {}, "3AS", {"derivative", "limits", "integral"}, 13},
        {"an empty year: every topic", {}, "", {"pythagore", "thales"}, 32},
        {"a year no topic lists: every topic", {}, "1AM", {"pythagore", "thales"}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList shown = ids(EP::visible_topics(c.restriction, QString::fromLatin1(c.year)));
        EXPECT_EQ(shown.size(), c.size);
        // mid() returns what there is when the list is shorter, so a short result fails the
        // comparison without reading out of range.
        EXPECT_EQ(shown.mid(0, c.first.size()), c.first);
    }
}

// Other screens get the catalogue as generic Qt values, so the key names and the row order are a
// contract with them.
TEST(ExplainerTables, RowsForOtherScreens) {
    const QVariantList rows = EP::topic_rows();
    // Must hold before the loop, which uses the row index to read TOPICS() as well.
    ASSERT_EQ(rows.size(), 32);
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap row = rows[i].toMap();
        // QVariantMap keeps its keys sorted, hence the alphabetical order here. Comparing the full
        // list also rejects an extra key.
        EXPECT_EQ(row.keys(), (QStringList{"duration", "id", "title"}));
        EXPECT_EQ(row.value("id").toString(), EP::TOPICS()[i].id);
        EXPECT_EQ(row.value("title").toString(), EP::TOPICS()[i].title);
        EXPECT_DOUBLE_EQ(row.value("duration").toDouble(), EP::TOPICS()[i].duration);
    }
    const QVariantMap levels = EP::topic_levels_map();
    EXPECT_EQ(levels.size(), 32);
    EXPECT_EQ(levels.value("trig_circle").toStringList(), (QStringList{"1AS", "2AS", "3AS"}));
}

TEST(ExplainerTables, ScalarsAndTheQuotedCards) {
    // The order matters as well as the values: 0.5 comes last, after 2.0. Copying into a vector
    // allows the comparison whatever container SPEEDS is.
    EXPECT_EQ((std::vector<double>(EP::SPEEDS.begin(), EP::SPEEDS.end())), (std::vector<double>{1.0, 1.5, 2.0, 0.5}));
    EXPECT_EQ(EP::QUIZ_XP_DEFAULT, 20);
    EXPECT_EQ(EP::CHECKPOINT_XP, 10);
    EXPECT_DOUBLE_EQ(EP::AUTOPLAY_DELAY, 2.0);
    EXPECT_EQ(EP::SAVE_PATH, QStringLiteral("explainer_progress.json"));

    const json& cards = EP::TOPIC_QUIZ_FALLBACK();
    QStringList with_cards;
    for (const auto& [id, list] : cards.items()) {
        with_cards << QString::fromStdString(id);
        EXPECT_EQ(list.size(), 1u) << id;
    }
    // Both lists are sorted before they are compared, so only the set of topics with a card
    // counts, not the order in which the object yields them.
    with_cards.sort();
    QStringList expected{"pythagore", "thales", "trig_right", "identity", "diff_squares", "systems",
                         "stats", "linear", "affine", "inscribed_angle", "central_symmetry", "space_geo"};
    expected.sort();
    EXPECT_EQ(with_cards, expected);
    // nlohmann reads a brace list of pairs that start with a string as an object, and other lists
    // as arrays, so options becomes an array of four objects. The answer is √(36 + 64) = 10. The
    // wrong ones are 6 + 8 = 14, 6 × 8 = 48 and 100 with the root left out.
    const json pythagore = {
        {"question", "مثلث قائم في A، الضلعان AB=6 و AC=8. كم يساوي طول الوتر BC؟"},
        {"options", {{{"text", "10"}, {"is_correct", true}}, {{"text", "14"}, {"is_correct", false}},
                     {{"text", "48"}, {"is_correct", false}}, {{"text", "100"}, {"is_correct", false}}}},
        {"hint", "طبّق فيثاغورس: BC² = AB² + AC² = 36 + 64."},
        {"flashcard_summary", "في المثلث القائم: مربع الوتر = مجموع مربعَي الضلعين القائمين."}};
    // Object keys compare in any order but array elements do not, so moving an option fails here.
    // The same goes for the identity card below.
    EXPECT_EQ(cards["pythagore"][0], pythagore);
    // (x + 3)² = x² + 2·3·x + 9, hence 6x. The wrong options drop the middle term, forget its
    // factor 2, or end in 6 in place of 9.
    const json identity = {
        {"question", "انشر المتطابقة: (x + 3)² ="},
        {"options", {{{"text", "x² + 6x + 9"}, {"is_correct", true}}, {{"text", "x² + 9"}, {"is_correct", false}},
                     {{"text", "x² + 3x + 9"}, {"is_correct", false}}, {{"text", "x² + 6x + 6"}, {"is_correct", false}}}},
        {"hint", "(a+b)² = a² + 2ab + b²."},
        {"flashcard_summary", "لا تنسَ الحدّ الأوسط 2ab!"}};
    EXPECT_EQ(cards["identity"][0], identity);
    // The right answers the other cards are built on.
    for (const auto& [id, answer] : std::vector<std::pair<std::string, std::string>>{
             {"thales", "5"}, {"diff_squares", "(x − 5)(x + 5)"}, {"systems", "(7 ; 3)"}, {"stats", "12"}, {"linear", "12"}, {"affine", "9"}})
        EXPECT_EQ(cards[id][0]["options"][0]["text"], answer) << id;

    struct Stop {
        const char* topic;
        double t;
    } stops[] = {{"pythagore", 0.36}, {"thales", 0.45},       {"identity", 0.5},      {"derivative", 0.55},
                 {"limits", 0.5},     {"sequences", 0.45},    {"trig_circle", 0.55},  {"probability", 0.55},
                 {"second_degree", 0.6}, {"integral", 0.55},  {"quadratic", 0.5},     {"func_comp", 0.5}};
    // As many as the rows above, so together with the loop it shows that no other topic has a
    // checkpoint.
    EXPECT_EQ(EP::CHECKPOINTS().size(), 12);
    for (const Stop& s : stops) {
        const QList<EP::Checkpoint> list = EP::CHECKPOINTS().value(QString::fromLatin1(s.topic));
        // A topic without a checkpoint yields an empty list, and front() on that is invalid, so
        // the test must stop here.
        ASSERT_EQ(list.size(), 1) << s.topic;
        EXPECT_DOUBLE_EQ(list.front().t, s.t) << s.topic;
        // The index points into opts, so the first option is the right one at these stops.
        // Reordering the options means changing this index too.
        EXPECT_EQ(list.front().correct, 0) << s.topic;
    }
    const EP::Checkpoint pythagore_stop = EP::CHECKPOINTS().value(QStringLiteral("pythagore")).front();
    EXPECT_EQ(pythagore_stop.q, QStringLiteral("قبل أن نكمل: ماذا نبني على كلّ ضلع من أضلاع المثلث القائم؟"));
    EXPECT_EQ(pythagore_stop.opts, (QStringList{"مربّعاً طول ضلعه = طول الضلع", "دائرة قطرها = طول الضلع"}));
    EXPECT_EQ(pythagore_stop.why, QStringLiteral("نبني مربّعات على الأضلاع لنقارن مساحاتها: a² + b² = c²."));
    const EP::Checkpoint limits_stop = EP::CHECKPOINTS().value(QStringLiteral("limits")).front();
    EXPECT_EQ(limits_stop.q, QStringLiteral("عندما يكبر x كثيراً، ماذا يحدث للحدّ 1/x؟"));
    EXPECT_EQ(limits_stop.opts, (QStringList{"يقترب من 0", "يكبر بلا حدّ"}));
    EXPECT_EQ(limits_stop.why, QStringLiteral("المقام يكبر فالكسر يصغر نحو 0 — لذلك lim f(x) = 2."));
    // The formulas of the unit circle's options are isolated left to right.
    for (const QString& option : EP::CHECKPOINTS().value(QStringLiteral("trig_circle")).front().opts) {
        // U+2066 opens a left-to-right isolate and U+2069 closes it. Without the pair, the
        // surrounding Arabic could reorder the signs and numbers of a formula. Both ends are
        // checked, since an unclosed isolate would run on into the text after it.
        EXPECT_TRUE(option.startsWith(QChar(0x2066))) << option.toStdString();
        EXPECT_TRUE(option.endsWith(QChar(0x2069))) << option.toStdString();
    }
}

}  // namespace
