/*
 * Checks how a flashcard in JSON becomes the map a quiz round is read from. A table of cards goes
 * through from_card, with only the keys named by a case compared; from_cards is then tried on a
 * mixed list, and the reading helpers on maps built by hand. Together they pin the defaults, the
 * fallbacks between keys, the choice of the right option and which cards are dropped.
 */
#include "quiz/QuizRound.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

struct Case {
    const char* name;
    // nlohmann reads a brace list made up of string-and-value pairs as an object and other lists
    // as an array, so an extra or missing pair of braces changes what the card is.
    json card;
    QVariantMap expected;  // the keys to compare; the others are not looked at
};

QVariantMap keys(std::initializer_list<std::pair<const char*, QVariant>> list) {
    QVariantMap out;
    for (const auto& [k, v] : list) out.insert(QString::fromLatin1(k), v);
    return out;
}

TEST(QuizRoundTest, CardsBecomeRounds) {
    const QStringList abcd{"a", "b", "c", "d"};
    // Two stages come out of one card. focus_stage takes the card's focus_stage, then its tier,
    // then 1, while advice_stage takes only the card's focus_stage and is otherwise 0. A card with
    // tier 3 alone gives 3 and 0; with focus_stage 2 added it gives 2 and 2. Numeric text in
    // focus_stage becomes a number, but tier stays as the text "3".
    const Case cases[] = {
        {"plain options: the first is right", {{"question", "q"}, {"options", {"a", "b", "c", "d"}}},
         keys({{"options", abcd}, {"correct", 0}})},
        {"a marked option", {{"options", {{{"text", "x"}}, {{"text", "y"}, {"is_correct", true}}}}},
         keys({{"options", QStringList{"x", "y"}}, {"correct", 1}})},
        {"two marked: the later", {{"options", {{{"text", "x"}, {"is_correct", true}}, {{"text", "y"}},
                                                 {{"text", "z"}, {"is_correct", true}}}}},
         keys({{"correct", 2}})},
        {"only a true flag marks", {{"options", {{{"text", "x"}}, {{"text", "y"}, {"is_correct", "true"}}}}},
         keys({{"correct", 0}})},
        {"plain values as text", {{"options", {3, 2.5, "b"}}}, keys({{"options", QStringList{"3", "2.5", "b"}}})},
        {"an option record without text", {{"options", {{{"is_correct", true}}}}},
         keys({{"options", QStringList{""}}, {"correct", 0}})},
        {"missing keys take their defaults", {{"options", {"a"}}},
         keys({{"id", ""}, {"prompt", ""}, {"hint", ""}, {"steps", QStringList{}}, {"summary", ""}, {"module", ""},
               {"module_title", ""}, {"tier", 0}, {"focus_stage", 1}, {"advice_stage", 0}, {"level", ""}})},
        {"every key from the card",
         {{"id", "4AM_M1_001"}, {"question", "ما هو $PGCD(24;36)$؟"}, {"options", {"a"}}, {"hint", "h"},
          {"visual_reveal_steps", {"s1", "s2"}}, {"flashcard_summary", "sum"}, {"module", "M1"},
          {"module_title", "الأعداد"}, {"tier", 2}, {"focus_stage", 4}, {"level", "4AM"}},
         keys({{"id", "4AM_M1_001"}, {"prompt", "ما هو $PGCD(24;36)$؟"}, {"hint", "h"},
               {"steps", QStringList{"s1", "s2"}}, {"summary", "sum"}, {"module", "M1"}, {"module_title", "الأعداد"},
               {"tier", 2}, {"focus_stage", 4}, {"advice_stage", 4}, {"level", "4AM"}})},
        {"the prompt when there is no question", {{"prompt", "p"}, {"options", {"a"}}}, keys({{"prompt", "p"}})},
        {"the question before the prompt", {{"question", "q"}, {"prompt", "p"}, {"options", {"a"}}},
         keys({{"prompt", "q"}})},
        {"module_title falls back to module", {{"module", "M3"}, {"options", {"a"}}}, keys({{"module_title", "M3"}})},
        {"tier 3 without focus_stage", {{"tier", 3}, {"options", {"a"}}},
         keys({{"tier", 3}, {"focus_stage", 3}, {"advice_stage", 0}})},
        {"focus_stage before tier", {{"tier", 3}, {"focus_stage", 2}, {"options", {"a"}}},
         keys({{"focus_stage", 2}, {"advice_stage", 2}})},
        {"stages as numeric text", {{"tier", "3"}, {"focus_stage", "2"}, {"options", {"a"}}},
         keys({{"tier", "3"}, {"focus_stage", 2}, {"advice_stage", 2}})},
        {"texts from numbers", {{"id", 17}, {"hint", 5}, {"options", {"a"}}}, keys({{"id", "17"}, {"hint", "5"}})},
        {"steps that are not a list", {{"visual_reveal_steps", "one"}, {"options", {"a"}}},
         keys({{"steps", QStringList{}}})},
    };
    for (const Case& c : cases) {
        // Starts false, so the check below passes only if from_card sets it.
        bool kept = false;
        const QVariantMap round = QuizRound::from_card(c.card, &kept);
        EXPECT_TRUE(kept) << c.name;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(round.value(it.key()), it.value()) << c.name << ": " << it.key().toStdString();
        // Runs for the cases that do not name correct as well: a kept round must have a right
        // option that can be indexed.
        const int right = QuizRound::correct(round);
        EXPECT_TRUE(right >= 0 && right < QuizRound::options(round).size()) << c.name;
    }
}

TEST(QuizRoundTest, CardsWithoutOptionsAreDroppedAndOrderIsKept) {
    // Six entries, two survivors: no options key, an empty list, a string in its place and an
    // entry that is no object are all dropped. json::array() is spelled out because bare braces
    // would not make an array.
    const json cards = {
        {{"id", "first"}, {"options", {"a"}}},
        {{"id", "none"}},
        {{"id", "empty"}, {"options", json::array()}},
        {{"id", "not a list"}, {"options", "a"}},
        "not a card",
        {{"id", "last"}, {"options", {"a", "b"}}},
    };
    const QuizRound::Rounds rounds = QuizRound::from_cards(cards);
    ASSERT_EQ(rounds.size(), 2);
    EXPECT_EQ(QuizRound::text(rounds[0], "id"), "first");
    EXPECT_EQ(QuizRound::text(rounds[1], "id"), "last");
    EXPECT_TRUE(QuizRound::from_cards(json::object()).isEmpty());
}

TEST(QuizRoundTest, HandBuiltRoundsReadWithDefaults) {
    const QVariantMap bare{{"prompt", "p"}};
    // A map that did not come from from_card may lack correct. The reader then answers -1, not 0,
    // so a caller has to check before using it as an index.
    EXPECT_EQ(QuizRound::correct(bare), -1);
    EXPECT_TRUE(QuizRound::options(bare).isEmpty());
    EXPECT_TRUE(QuizRound::steps(bare).isEmpty());
    EXPECT_EQ(QuizRound::text(bare, "hint"), "");
    EXPECT_EQ(QuizRound::statement(bare), "p");
    EXPECT_EQ(QuizRound::statement({{"prompt", "p"}, {"question", "q"}}), "q");
    const QVariantMap made = QuizRound::make("p", {"x", "y"}, 1);
    EXPECT_EQ(QuizRound::correct(made), 1);
    EXPECT_EQ(QuizRound::options(made), (QStringList{"x", "y"}));
    EXPECT_EQ(QuizRound::text(made, "id"), "");
}

}  // namespace
