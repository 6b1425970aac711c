/*
 * Checks three quiz games, two for the Bac and one for the olympiad, by writing card banks to
 * disk, opening a game's screen by its path and reading the rounds it drew. A game is expected to
 * use its own banks first and to turn to the general deck ported/ALL only when those give nothing.
 * After that the games differ: the Bac games play a built-in round, the olympiad tries a single
 * extra bank and otherwise ends. A draw stops at twelve rounds. Banks have to be written before
 * the screen is shown, because the rounds are read as soon as the show call returns.
 */
#include "ExamFixture.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/BacCardQuizzes.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/QuizRound.h"
#include "support/LayoutCheck.h"

#include <QLabel>
#include <QSet>

using nlohmann::json;

namespace {

// n multiple-choice cards named prefix1 … prefixN of a year, the right option first.
json bank(const std::string& prefix, int n, const char* level = "3AS") {
    json cards = json::array();
    // In nlohmann::json a brace list made only of pairs led by a string becomes an object, other
    // lists become arrays. So a card is an object, while its options, whose two entries are
    // objects themselves, form an array.
    for (int i = 1; i <= n; ++i)
        cards.push_back({{"id", prefix + std::to_string(i)},
                         {"level", level},
                         {"question", "السؤال " + prefix + std::to_string(i)},
                         {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}, {"is_correct", false}}}}});
    return cards;
}

// Keeps the order of the rounds, which the check on due cards relies on.
QStringList ids(const RoundQuizGame::Rounds& rounds) {
    QStringList out;
    for (const QVariantMap& r : rounds) out << QuizRound::text(r, "id");
    return out;
}

class BacCardQuizTest : public ExamFixture {
protected:
    void SetUp() override {
        ExamFixture::SetUp();
        // The level set here decides which cards fit: bank() marks its cards 3AS unless told
        // otherwise, so its default cards can be drawn and those made as 1AS or 2AS cannot.
        set_learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
        // The packaged banks of the app stay out of sight: every bank a game reads starts empty.
        QStringList all = Bac3ASMathGame::banks() + Bac3ASTMGame::banks() + Olympiade3ASGame::banks();
        // Both fallbacks join the games' own lists. A packaged card left in either would turn up
        // where a test expects few rounds or none.
        all << Olympiade3ASGame::SINGLE_BANK << QStringLiteral("ported/ALL");
        for (const QString& name : all) bank_file(name, json::array());
    }
    // Takes the bank's name without folder or ending: ported/ALL is written to
    // flashcards/ported/ALL.json.
    void bank_file(const QString& name, const json& cards) { write_packaged(QStringLiteral("flashcards/") + name + ".json", cards); }
    // Gives null when the path shows something other than a RoundQuizGame, so callers assert on
    // the result before they use it.
    RoundQuizGame* play(const QString& path) { return qobject_cast<RoundQuizGame*>(show_screen(path)); }
};

TEST_F(BacCardQuizTest, EachGameSetsItsIdentity) {
    struct Case {
        QString path;
        const char* id;
        const char* chapter;
        const char* exercise;
        QStringList streams;
        int xp;
        QString title;
    } cases[] = {
        {Bac3ASMathGame::PATH, "bac_3as_math", "3as-bac-math", "bac-3as-math-001", {"experimental_sciences", "mathematics"}, 160,
         QStringLiteral("تحدّي البكالوريا · رياضيات")},
        {Bac3ASTMGame::PATH, "bac_3as_tm", "3as-bac-tm", "bac-3as-tm-001", {"technical_math", "mathematics"}, 160,
         QStringLiteral("تحدّي البكالوريا · تقني رياضي")},
        {Olympiade3ASGame::PATH, "olympiade_3as", "3as-olympiade", "bac-olymp-001", {"technical_math", "mathematics"}, 240,
         QStringLiteral("تحدّي الأولمبياد")},
    };
    // Three general cards give each game something to draw, the olympiad included, which with no
    // card at all would already be finished.
    bank_file(QStringLiteral("ported/ALL"), bank("all", 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RoundQuizGame* game = play(c.path);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->game_id, c.id);
        EXPECT_EQ(game->chapter_id, c.chapter);
        EXPECT_EQ(game->linked_exercise_ids, QStringList{c.exercise});
        EXPECT_EQ(game->academic_year, "3AS");
        EXPECT_EQ(game->stream_tags, c.streams);
        EXPECT_EQ(game->base_xp, c.xp);
        QStringList labels;
        // The title is searched among the texts of all labels, so the check does not depend on the
        // name or place of the title label.
        for (QLabel* l : game->findChildren<QLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(c.title)) << labels.join(" | ").toStdString();
    }
}

TEST_F(BacCardQuizTest, RoundsComeFromTheGamesBanksDueCardsFirst) {
    // Three of the ten Bac banks hold the learner's cards; the others hold none of the year.
    bank_file(QStringLiteral("ported/3AS_M1"), bank("m1_", 5, "1AS"));
    // These three banks offer 6 + 6 + 6 = 18 cards of the right year for 12 rounds, so the draw
    // has to choose. The five 1AS cards above and the six general cards below must stay out.
    bank_file(QStringLiteral("ported/3AS_M2"), bank("m2_", 6));
    bank_file(QStringLiteral("ported/3AS_M5"), bank("m5_", 6));
    bank_file(QStringLiteral("ported/3AS_MR"), bank("mr_", 6));
    bank_file(QStringLiteral("ported/ALL"), bank("all_", 6));
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    ASSERT_NE(srs, nullptr);
    // The due cards lie in three banks and at different places in them, so bank order alone would
    // not bring them to the front.
    const QStringList due = {"m5_4", "mr_6", "m2_1"};
    for (const QString& id : due) srs->record_result(id, false);
    Clock::instance().advance_ms(3 * 86400 * 1000LL);  // now overdue

    RoundQuizGame* game = play(Bac3ASMathGame::PATH);
    ASSERT_NE(game, nullptr);
    const QStringList drawn = ids(game->_rounds);
    ASSERT_EQ(drawn.size(), 12);
    // Compared as sets, since the order among the due cards is left open. The size check above has
    // to stop the test on failure: begin() + 3 needs at least three entries.
    EXPECT_EQ(QSet<QString>(drawn.begin(), drawn.begin() + 3), QSet<QString>(due.begin(), due.end()));
    for (const QString& id : drawn)
        EXPECT_TRUE(id.startsWith("m2_") || id.startsWith("m5_") || id.startsWith("mr_")) << id.toStdString();
    // Twelve different ids mean that no card was drawn twice.
    EXPECT_EQ(QSet<QString>(drawn.begin(), drawn.end()).size(), 12);
}

TEST_F(BacCardQuizTest, FewCardsGiveFewRoundsAndEmptyBanksFallBackToTheGeneralDeck) {
    struct Case {
        const char* name;
        QString path;
        // In the first case 3 + 2 + 2 = 7 cards stay below the limit of twelve, and the nine
        // general cards must not fill the gap.
        std::vector<std::pair<QString, json>> banks;
        // The last case shows the limit: 14 cards in the single bank, 12 rounds.
        int rounds;
        // A prefix tells which source was used: "t" covers t1_, t4_ and t9_ but shuts out all_.
        QString prefix;
    } cases[] = {
        {"seven over three technical banks", Bac3ASTMGame::PATH,
         {{"ported/3AS_TM_M1", bank("t1_", 3)}, {"ported/3AS_TM_M4", bank("t4_", 2)}, {"ported/3AS_TM_M9", bank("t9_", 2)},
          {"ported/ALL", bank("all_", 9)}},
         7, "t"},
        {"seven olympiad cards", Olympiade3ASGame::PATH,
         {{"ported/3AS_TM_OLYMP_M2", bank("o2_", 4)}, {"ported/3AS_TM_OLYMP_M7", bank("o7_", 3)}, {"ported/ALL", bank("all_", 9)}}, 7,
         "o"},
        {"the game's banks hold only other years", Bac3ASMathGame::PATH,
         {{"ported/3AS_M3", bank("m3_", 4, "2AS")}, {"ported/ALL", [] {
              json all = bank("all_", 5);
              // The general deck then holds ten cards, five of them 1AS. Only five rounds may come
              // out, so the year counts in the fallback too.
              for (const json& c : bank("old_", 5, "1AS")) all.push_back(c);
              return all;
          }()}},
         5, "all_"},
        {"the olympiad falls back to the general deck before its single bank", Olympiade3ASGame::PATH,
         {{"ported/3AS_TM_OLYMP", bank("single_", 4)}, {"ported/ALL", bank("all_", 2)}}, 2, "all_"},
        {"then to its single bank", Olympiade3ASGame::PATH, {{"ported/3AS_TM_OLYMP", bank("single_", 14)}}, 12, "single_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new fixture, so no bank of the case before it remains. The order keeps
        // the calls balanced, as the framework runs SetUp before the test body and TearDown after
        // it.
        TearDown();
        SetUp();
        for (const auto& [name, cards] : c.banks) bank_file(name, cards);
        RoundQuizGame* game = play(c.path);
        ASSERT_NE(game, nullptr);
        const QStringList drawn = ids(game->_rounds);
        EXPECT_EQ(drawn.size(), c.rounds);
        for (const QString& id : drawn) EXPECT_TRUE(id.startsWith(c.prefix)) << id.toStdString();
    }
}

TEST_F(BacCardQuizTest, WithNoCardAnywhereTheBacGamesPlayTheirBuiltInRoundAndTheOlympiadEnds) {
    struct Case {
        QString path;
        QString prompt;
        QStringList options;  // the right one first
    } cases[] = {
        {Bac3ASMathGame::PATH, QStringLiteral("$\\lim_{x \\to +\\infty} e^{x}$ ؟"),
         {QStringLiteral("$+\\infty$"), QStringLiteral("$0$"), QStringLiteral("$1$"), QStringLiteral("$-\\infty$")}},
        {Bac3ASTMGame::PATH, QStringLiteral("$e^{0}$ ؟"), {QStringLiteral("$1$"), QStringLiteral("$0$"), QStringLiteral("$e$"), QStringLiteral("غير معرّف")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        RoundQuizGame* game = play(c.path);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->_rounds.size(), 1);
        const QVariantMap& round = game->_rounds[0];
        EXPECT_EQ(QuizRound::statement(round), c.prompt);
        QStringList shown = QuizRound::options(round);
        // The index refers to the options as shown, which may be in another order than the table.
        // value() returns an empty string for an index out of range, so a bad index fails here
        // without ending the run.
        EXPECT_EQ(shown.value(QuizRound::correct(round)), c.options[0]);
        // Sorting both lists compares the content alone. It has to come after the lookup above,
        // which needs the shown order.
        shown.sort();
        QStringList expected = c.options;
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(game->_finished);
    }
    // With its own banks, the general deck and the single bank all empty, the olympiad opens with
    // no round and is finished at once.
    RoundQuizGame* olympiad = play(Olympiade3ASGame::PATH);
    ASSERT_NE(olympiad, nullptr);
    EXPECT_TRUE(olympiad->_rounds.isEmpty());
    EXPECT_TRUE(olympiad->_finished);
}

TEST_F(BacCardQuizTest, TheOlympiadListsTheOpenProblemsOfItsSingleBank) {
    json cards = bank("mcq_", 2);
    // p1 carries no level and p2 a different year, yet both must be listed, in bank order. The
    // multiple-choice cards between them must not.
    cards.insert(cards.begin(), json{{"id", "p1"}, {"validation", "ai"}, {"question", "برهن أنّ..."}});
    cards.push_back({{"id", "p2"}, {"validation", "number"}, {"question", "احسب..."}, {"level", "1AS"}});
    bank_file(QStringLiteral("ported/3AS_TM_OLYMP"), cards);
    auto* game = qobject_cast<Olympiade3ASGame*>(play(Olympiade3ASGame::PATH));
    ASSERT_NE(game, nullptr);
    QStringList open;
    for (const json& card : *game->open_problems()) open << QString::fromStdString(card["id"].get<std::string>());
    EXPECT_EQ(open, (QStringList{"p1", "p2"}));
}

TEST_F(BacCardQuizTest, TheLayoutHoldsAtBothPhoneSizes) {
    json cards = bank("b", 3);
    // A long question that mixes Arabic text with a fraction and an interval, which puts line
    // wrapping to the test.
    cards[0]["question"] = "لتكن $f(x)=x+\\dfrac{1}{x}$ على $]0;+\\infty[$. أيّ العبارات التالية صحيحة بالنسبة إلى قيمتها الحدّية؟";
    bank_file(QStringLiteral("ported/3AS_M1"), cards);
    bank_file(QStringLiteral("ported/3AS_TM_M1"), cards);
    bank_file(QStringLiteral("ported/3AS_TM_OLYMP_M1"), cards);
    for (const QSize size : {QSize(412, 915), QSize(360, 800)})
        for (const QString& path : {Bac3ASMathGame::PATH, Bac3ASTMGame::PATH, Olympiade3ASGame::PATH}) {
            SCOPED_TRACE(path.toStdString());
            // Resized before the game opens, so the screen is built at the size under test.
            stage->resize(size);
            RoundQuizGame* game = play(path);
            ASSERT_NE(game, nullptr);
            frames(2);
            // Each check returns its findings as text, so comparing with an empty list makes a
            // failure print them.
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(game), QStringList()) << size.width();
            EXPECT_EQ(LayoutCheck::overlaps(game), QStringList()) << size.width();
            EXPECT_EQ(LayoutCheck::cut_off(game), QStringList()) << size.width();
        }
}

}  // namespace
