// The explainer's tables against the packaged banks and the maths-text rules: every bank it names
// is packaged, every built-in card and checkpoint is well formed and reads right in the math label.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "explainers/ExplainerPlayer.h"
#include "math/TeXEngine.h"

#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::json;
using EP = ExplainerPlayer;

namespace {

// Checks the text after to_math_source, in the form the math label is given, rather than as it
// stands in the table. A blank text counts as empty, and an empty list means nothing is wrong.
QStringList problems(const QString& text) {
    QStringList out;
    if (text.trimmed().isEmpty()) out << QStringLiteral("an empty text");
    out << ContentCheck::tex_problems(TeXEngine::to_math_source(text));
    return out;
}

TEST(ExplainerContent, EveryBankOfTheTablesIsPackaged) {
    // The begin and end iterators come from separate calls, so TOPIC_DECKS() has to return the
    // same map each time and not a fresh copy.
    for (auto topic = EP::TOPIC_DECKS().constBegin(); topic != EP::TOPIC_DECKS().constEnd(); ++topic)
        for (const QString& bank : topic.value())
            EXPECT_TRUE(Paths::packaged_exists(QStringLiteral("flashcards/%1.json").arg(bank)))
                << topic.key().toStdString() << ": " << bank.toStdString();
}

TEST(ExplainerContent, BuiltInCardsHaveOneRightOptionFirstAndReadRight) {
    for (const auto& [id, cards] : EP::TOPIC_QUIZ_FALLBACK().items()) {
        ASSERT_TRUE(cards.is_array()) << id;
        for (const json& card : cards) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(card.contains("base_xp"));
            const json& options = card["options"];
            // Stops the test here if the count is off, because options[0] is read below and a
            // const json array must not be indexed past its end.
            ASSERT_EQ(options.size(), 4u);
            int right = 0;
            QStringList texts;
            for (const json& option : options) {
                // The flag is added as 0 or 1, so the sum is the number of right options.
                right += option["is_correct"].get<bool>();
                texts << QString::fromStdString(option["text"].get<std::string>());
            }
            EXPECT_EQ(right, 1);
            EXPECT_TRUE(options[0]["is_correct"].get<bool>());
            // The set merges equal texts, so two options that read the same leave fewer than 4.
            EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 4) << "options repeat";
            for (const char* key : {"question", "hint", "flashcard_summary"})
                EXPECT_EQ(problems(QString::fromStdString(card[key].get<std::string>())), QStringList()) << key;
            for (const QString& text : texts) EXPECT_EQ(problems(text), QStringList()) << text.toStdString();
            // The card belongs to its own topic by the quiz's keyword rule.
            EXPECT_TRUE(EP::card_matches(card, QString::fromStdString(id)));
        }
    }
}

TEST(ExplainerContent, CheckpointsStopInsideThePlayAndReadRight) {
    for (auto topic = EP::CHECKPOINTS().constBegin(); topic != EP::CHECKPOINTS().constEnd(); ++topic) {
        SCOPED_TRACE(topic.key().toStdString());
        EXPECT_TRUE(EP::TOPIC_LEVELS().contains(topic.key()));
        for (const EP::Checkpoint& stop : topic.value()) {
            // t is a fraction of the play, with both ends allowed.
            EXPECT_GE(stop.t, 0.0);
            EXPECT_LE(stop.t, 1.0);
            // Fatal on purpose, since both options are indexed on the next line.
            ASSERT_EQ(stop.opts.size(), 2);
            EXPECT_NE(stop.opts[0], stop.opts[1]);
            EXPECT_GE(stop.correct, 0);
            // correct is an index into opts, so with two options it is 0 or 1.
            EXPECT_LT(stop.correct, stop.opts.size());
            for (const QString& text : QStringList{stop.q, stop.why} + stop.opts)
                EXPECT_EQ(problems(text), QStringList()) << text.toStdString();
        }
    }
}

}  // namespace
