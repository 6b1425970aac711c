/*
 * Checks which cards a quiz draws and in what order, using small decks written to a packaged
 * folder of the test's own. Review results and clock steps decide what is due, then the quiz is
 * asked for rounds from named decks or for those due today. The ids that come back are checked by
 * position where the order is fixed and sorted first where it is not.
 */
#include "QuizFixture.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/QuizRound.h"

#include <QDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

json card(const std::string& id) {
    return {{"id", id}, {"level", "1AS"}, {"streams", {"science_core"}}, {"module", "M1"},
            {"question", "سؤال " + id}, {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}}}}};
}

json deck(std::initializer_list<const char*> ids) {
    json out = json::array();
    for (const char* id : ids) out.push_back(card(id));
    return out;
}

QStringList ids(const RoundQuizGame::Rounds& rounds) {
    QStringList out;
    for (const QVariantMap& r : rounds) out << QuizRound::text(r, "id");
    return out;
}

// Decks of a packaged folder of the test's own, with the general deck replaced.
class QuizRoundsTest : public QuizFixture {
protected:
    void SetUp() override {
        QuizFixture::SetUp();
        packaged = _data->filePath("packaged");
        put("test/deck_a", deck({"a1", "a2", "a3", "a4"}));
        put("test/deck_b", deck({"b1", "b2"}));
        put("test/empty", json::array());
        put("ported/ALL", deck({"g1", "g2", "g3", "g4", "g5"}));
        Paths::set_packaged_override(packaged);
    }
    void put(const QString& name, const json& cards) {
        const QString path = QDir(packaged).filePath("flashcards/" + name + ".json");
        // The name test/deck_a becomes flashcards/test/deck_a.json, and its folders are made
        // before the write. ASSERT_TRUE returns from this helper only, so a failed write marks the
        // test as failed without stopping the caller.
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(Files::atomic_write(path, QByteArray::fromStdString(cards.dump())));
    }
    SpacedRepetitionManager* srs() { return Services::get<SpacedRepetitionManager>("SRS"); }
    // An overdue card, a card answered right today (not due) and the rest never seen.
    void review(const QString& overdue, const QString& answered) {
        srs()->record_result(overdue, false);
        // The wrong answer falls due within these three days, 259,200,000 ms, and the right one,
        // recorded after them, is not due yet. Moving the clock after both would age the right
        // answer too.
        Clock::instance().advance_ms(3LL * 86400 * 1000);
        srs()->record_result(answered, true);
    }
    QString packaged;
    // Built with the fixture, before SetUp runs, so decks and services have to be found when
    // rounds are asked for; removing FlashcardManager inside a test counts on that.
    TestQuiz quiz;
};

TEST_F(QuizRoundsTest, RoundsFromDecksPutTheDecksTogetherMostUrgentFirst) {
    review("a2", "a1");
    const RoundQuizGame::Rounds rounds = quiz._rounds_from_files({"test/deck_a", "test/deck_b"});
    QStringList got = ids(rounds);
    ASSERT_EQ(got.size(), 6);
    EXPECT_EQ(got.first(), "a2");
    EXPECT_EQ(got.last(), "a1");
    got.sort();
    EXPECT_EQ(got, (QStringList{"a1", "a2", "a3", "a4", "b1", "b2"}));
    EXPECT_EQ(quiz._rounds_from_files({"test/deck_a", "test/deck_b"}, 3).size(), 3);
    EXPECT_EQ(QuizRound::text(rounds.first(), "level"), "1AS");
}

TEST_F(QuizRoundsTest, DecksWithoutCardsFallBackToTheGeneralDeck) {
    QStringList got = ids(quiz._rounds_from_files({"test/empty", "test/missing"}, 10, "1AS"));
    got.sort();
    EXPECT_EQ(got, (QStringList{"g1", "g2", "g3", "g4", "g5"}));
    // Cards for another year are not the learner's, so they do not count.
    json other = card("x1");
    other["level"] = "3AS";
    put("test/other_year", json::array({other}));
    EXPECT_EQ(ids(quiz._rounds_from_files({"test/other_year"})).size(), 5);
}

TEST_F(QuizRoundsTest, RoundsDueTodayTakeTheDueCardsInOrder) {
    review("g4", "g2");
    const QStringList got = ids(quiz._rounds_due_today());
    // g4 is overdue, and g1, g3 and g5 count as due because they were not seen before; g2 was
    // answered today and drops out, which leaves four of five.
    EXPECT_EQ(got.size(), 4);
    EXPECT_EQ(got.first(), "g4");
    EXPECT_FALSE(got.contains("g2"));
    EXPECT_EQ(quiz._rounds_due_today(2).size(), 2);
}

TEST_F(QuizRoundsTest, WithNothingDueTheWholePoolComesInOrder) {
    for (const char* id : {"g1", "g2", "g3", "g4", "g5"}) srs()->record_result(id, true);
    srs()->record_result("g3", false);  // lower ease: the most urgent of the not-due cards
    const QStringList got = ids(quiz._rounds_due_today());
    // Five and not one: the wrong answer just given does not make g3 due at once, so the fallback
    // to the whole pool is what gets tested.
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(got.first(), "g3");
}

TEST_F(QuizRoundsTest, WithoutReviewRecordsThePoolIsShuffledByTheQuizGenerator) {
    Services::remove("SRS");
    auto order = [](quint32 seed) {
        TestQuiz q;
        q.seed_random(seed);
        return ids(q._rounds_due_today());
    };
    QStringList first = order(3);
    EXPECT_EQ(first, order(3));
    first.sort();
    EXPECT_EQ(first, (QStringList{"g1", "g2", "g3", "g4", "g5"}));
    QSet<QString> orders;
    // Two seeds may happen to give the same order, so six are tried and only one difference is
    // asked for.
    for (quint32 seed = 1; seed <= 6; ++seed) orders.insert(order(seed).join(','));
    EXPECT_GT(orders.size(), 1);
}

TEST_F(QuizRoundsTest, NoFlashcardServiceGivesNoRounds) {
    Services::remove("FlashcardManager");
    EXPECT_TRUE(quiz._rounds_from_files({"test/deck_a"}).isEmpty());
    EXPECT_TRUE(quiz._rounds_due_today().isEmpty());
}

}  // namespace
