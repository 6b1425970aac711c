/*
 * Checks how review records and the general deck turn into weak cards, revision lists, chapter
 * progress and a recommended next step. start() writes the deck and the records to disk and then
 * registers fresh services, which the RevisionEngine functions work from, so it has to run before
 * them; the pool test registers a flashcard manager of its own instead. The helpers build cards
 * and records whose scores can be worked out by hand. A missing service is a tested state too: the
 * engine then skips a rule or falls back to a simpler answer.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "learner/progress/Curriculum.h"
#include "learner/review/RevisionEngine.h"
#include "math/TeXEngine.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"

#include <memory>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// The wrong option stands first, so an answer taken by position instead of by is_correct would
// show up in the rows. With no streams key the card passes the stream rule for science_core.
json mcq(const std::string& id, const std::string& chapter, const char* level = "1AS") {
    return {{"id", id},
            {"level", level},
            {"module_title", chapter},
            {"question", "سؤال " + id},
            {"options", {{{"text", "خطأ"}, {"is_correct", false}}, {{"text", "صواب " + id}, {"is_correct", true}}}}};
}

// due is an absolute time in seconds, set from the clock; by default a card falls due a day from
// now, so it is not yet due while the test runs.
json record(int seen, int correct, double ease, double due_in_days = 1.0) {
    const double now = double(Clock::instance().unix_seconds());
    return {{"seen", seen}, {"correct", correct}, {"ease", ease}, {"due", now + due_in_days * 86400.0}};
}

std::vector<std::string> ids(const json& rows) {
    std::vector<std::string> out;
    for (const json& row : rows) out.push_back(row["id"]);
    return out;
}

using V = std::vector<std::string>;

class RevisionEngineTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
        profile = std::make_unique<FakeProfile>("1AS", "science_core");
        Services::add("Profile", profile.get());
        Services::add("Curriculum", &curriculum);
    }
    // The general deck and the review records, then the services that read them.
    void start(const json& deck, const json& records) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/ALL.json"), JsonFile::dump_compact(deck)));
        ASSERT_TRUE(Files::atomic_write(Paths::user_file(SpacedRepetitionManager::SAVE_PATH),
                                        JsonFile::dump_compact(records)));
        // New managers are made after both files are written, so neither can have kept an earlier
        // deck or earlier records.
        cards = std::make_unique<FlashcardManager>();
        srs = std::make_unique<SpacedRepetitionManager>();
        Services::add("FlashcardManager", cards.get());
        Services::add("SRS", srs.get());
    }
    static json chapter_cards(const std::string& chapter, int n) {
        json deck = json::array();
        for (int i = 0; i < n; ++i) deck.push_back(mcq(chapter + std::to_string(i), chapter));
        return deck;
    }
    std::unique_ptr<FakeProfile> profile;
    Curriculum curriculum;
    std::unique_ptr<FlashcardManager> cards;
    std::unique_ptr<SpacedRepetitionManager> srs;
    // Plays the screen tree that next_recommendation takes; with a null one the bridge is not
    // asked.
    QObject root;
};

TEST_F(RevisionEngineTest, WeakCardsByAccuracyAndEase) {
    // The score is 0.7 times accuracy plus 0.3 times ease, with ease scaled from 1.3..3.0 to 0..1
    // and capped at 1; lower means weaker. For 4 of 5 right at ease 2.3 that is 0.56 + 0.3 * 1.0 /
    // 1.7, about 0.736. The same accuracy counts as weak at ease 2.3 but not at 2.5.
    const struct {
        const char* name;
        int seen, correct;
        double ease;
        bool weak;
        double score;
    } cases[] = {
        {"accurate and easy", 5, 4, 2.5, false, 0},
        {"accurate but hard", 5, 4, 2.3, true, 0.8 * 0.7 + (1.0 / 1.7) * 0.3},  // about 0.736
        {"never right at the lowest ease", 4, 0, 1.3, true, 0.0},
        {"ease above the top holds at 1", 2, 1, 3.5, true, 0.5 * 0.7 + 0.3},
    };
    json deck = json::array(), records = json::object();
    for (const auto& c : cases) {
        deck.push_back(mcq(c.name, "الدوال"));
        records[c.name] = record(c.seen, c.correct, c.ease);
    }
    // Records that do not count: a card gone from the deck, another year, another stream, unseen.
    deck.push_back(mcq("other year", "الدوال", "2AS"));
    json letters = mcq("other stream", "الدوال");
    letters["streams"] = {"letters_core"};
    deck.push_back(letters);
    deck.push_back(mcq("unseen", "الدوال"));
    // Each of these would score 0 and lead the list if it counted, so its absence from the result
    // is a real check. The unseen record has no accuracy to compute, being 0 of 0.
    for (const char* id : {"gone", "other year", "other stream"}) records[id] = record(3, 0, 1.3);
    records["unseen"] = record(0, 0, 1.3);
    start(deck, records);

    const json weak = RevisionEngine::weak_cards(10);
    EXPECT_EQ(ids(weak), (V{"never right at the lowest ease", "ease above the top holds at 1", "accurate but hard"}));
    for (const json& row : weak) {
        for (const auto& c : cases)
            if (row["id"] == c.name) EXPECT_NEAR(row["score"].get<double>(), c.score, 1e-9) << c.name;
    }
    EXPECT_NEAR(weak[2]["score"].get<double>(), 0.736, 1e-3);
    EXPECT_EQ(ids(RevisionEngine::weak_cards(1)), (V{"never right at the lowest ease"}));
    EXPECT_TRUE(RevisionEngine::weak_cards(0).empty());
}

TEST_F(RevisionEngineTest, RevisionRowsCarryTheCardAsMathsAndPlainText) {
    json card = mcq("c1", "");
    card.erase("module_title");
    card["module"] = "M3";
    card["question"] = "  احسب $x^2$\nعند $x=2$ ";
    card["hint"] = "$x^2=x\\times x$";
    json summary_only = {{"id", "c2"}, {"level", "1AS"}, {"validation", "input"}, {"flashcard_summary", "$4$"},
                         {"answer", "أربعة"}};
    start(json::array({card, summary_only}), {{"c1", record(2, 0, 2.0)}, {"c2", record(1, 0, 2.0)}});
    srs->record_error_type("c1", "sign");
    TeXEngine tex;
    Services::add("TeX", &tex);

    const json rows = RevisionEngine::weak_cards(5);
    ASSERT_EQ(rows.size(), 2u);
    // Both cards have accuracy 0 and ease 2.0, so their scores tie; the rows are picked by id
    // instead of position.
    const json& row = rows[0]["id"] == "c1" ? rows[0] : rows[1];
    EXPECT_EQ(row["q_math"], card["question"]);
    // Maths kept left to right; a blank on one side of it only stays with the prose.
    EXPECT_EQ(row["q"], "احسب \u2066x²\u2069 عند\u2066 x=2 \u2069");
    EXPECT_EQ(row["a_math"], "صواب c1");
    EXPECT_EQ(row["hint"], "\u2066x²=x× x\u2069");
    EXPECT_EQ(row["title"], "M3");
    EXPECT_EQ(row["error_type"], "sign");
    EXPECT_EQ(row["seen"], 2);
    EXPECT_EQ(row["acc"], 0.0);
    const json& other = rows[0]["id"] == "c2" ? rows[0] : rows[1];
    EXPECT_EQ(other["q_math"], "c2");  // no question: the id
    EXPECT_EQ(other["a"], "\u20664\u2069");
    EXPECT_EQ(other["title"], "");
    Services::remove("TeX");
    // Without TeX the dollar signs stay in the plain text. This looks at row 0, so it relies on c1
    // coming first in the tie: c2 has no question, and its text is the bare id.
    EXPECT_EQ(RevisionEngine::weak_cards(5)[0]["q"].get<std::string>().find('$') != std::string::npos, true);
}

TEST_F(RevisionEngineTest, RevisionCardsTopUpWithDueFirstPoolCards) {
    json deck = chapter_cards("p", 10);
    json records = {{"p0", record(3, 0, 1.5)}, {"p1", record(3, 1, 1.5)}, {"p2", record(3, 2, 1.5)},
                    // Practised well and due later: ranks after the unseen cards.
                    {"p3", record(5, 5, 3.0, 2.0)}};
    start(deck, records);
    const json rows = RevisionEngine::revision_cards(10);
    // p0, p1 and p2 are weak, with 0, 1 and 2 of 3 right, and come first by score. The unseen
    // cards follow in deck order.
    EXPECT_EQ(ids(rows), (V{"p0", "p1", "p2", "p4", "p5", "p6", "p7", "p8", "p9", "p3"}));
    EXPECT_FALSE(rows[3].contains("error_type"));
    EXPECT_EQ(rows[9]["score"], rows[9]["acc"]);
    EXPECT_EQ(ids(RevisionEngine::revision_cards(2)), (V{"p0", "p1"}));
    EXPECT_EQ(ids(RevisionEngine::revision_cards(4)), (V{"p0", "p1", "p2", "p4"}));
}

TEST_F(RevisionEngineTest, WithAnEmptyPoolOnlyTheWeakCardsRemain) {
    json deck = json::array();
    for (const char* id : {"t0", "t1", "t2"})
        deck.push_back({{"id", id}, {"level", "1AS"}, {"validation", "input"}, {"module_title", "م"}});
    start(deck, {{"t0", record(2, 0, 2.0)}, {"t1", record(2, 1, 2.0)}, {"t2", record(4, 1, 2.0)}});
    // These cards have no options and stay out of the pool, yet their records still make them
    // weak. The ease is equal, so accuracy decides the order: 0, then 1/4, then 1/2.
    EXPECT_EQ(ids(RevisionEngine::revision_cards(10)), (V{"t0", "t2", "t1"}));
    EXPECT_TRUE(RevisionEngine::student_pool().empty());
}

TEST_F(RevisionEngineTest, ChapterProgressAndAWeakCardFirst) {
    json deck = chapter_cards("A", 20);
    for (const json& card : chapter_cards("B", 3)) deck.push_back(card);
    json untitled = mcq("loose", "");
    untitled.erase("module_title");
    deck.push_back(untitled);
    // Chapter A: 5 of 20 cards practised, 30 answers, 21 correct.
    const int correct[] = {5, 4, 4, 4, 4};
    json records = json::object();
    for (int i = 0; i < 5; ++i) records["A" + std::to_string(i)] = record(6, correct[i], 2.5);
    start(deck, records);

    const json rows = RevisionEngine::chapter_progress();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["title"], "A");
    EXPECT_NEAR(rows[0]["acc"].get<double>(), 0.7, 1e-12);
    EXPECT_NEAR(rows[0]["coverage"].get<double>(), 0.25, 1e-12);
    // Mastery is 0.7 times accuracy plus 0.3 times coverage: 0.49 + 0.075 = 0.565. Accuracy counts
    // answers (21 of 30), coverage counts cards (5 of 20).
    EXPECT_NEAR(rows[0]["mastery"].get<double>(), 0.565, 1e-12);
    EXPECT_EQ(rows[0]["seen"], 30);
    EXPECT_EQ(rows[0]["total"], 20);
    EXPECT_EQ(rows[0]["practiced"], 5);
    // A chapter without answers gets zeros instead of a division by zero; comparing the whole
    // object also rules out extra keys.
    EXPECT_EQ(rows[1], (json{{"title", "B"}, {"acc", 0.0}, {"coverage", 0.0}, {"mastery", 0.0}, {"seen", 0},
                             {"total", 3}, {"practiced", 0}}));
    EXPECT_EQ(rows[2]["title"], "؟");

    // Below 0.8 accuracy the chapter holds a weak card, which comes first.
    const json rec = RevisionEngine::legacy_recommendation();
    EXPECT_EQ(rec["kind"], "weak_card");
    EXPECT_EQ(rec["module"], "A");
    EXPECT_EQ(rec["title"], "راجع مهارة تحتاج تثبيتًا");
    // The 67% is A1's own 4 of 6, not the chapter's 70%. A1 to A4 tie, and the first in the deck
    // is chosen; A0, with 5 of 6 at ease 2.5, is not weak.
    EXPECT_EQ(rec["reason"], "دقتك الحالية في هذا المحور 67%؛ مراجعة مثال واحد قد تساعدك.");
    EXPECT_EQ(rec["card_id"], "A1");
}

TEST_F(RevisionEngineTest, AChapterShortOfMasteryWithoutWeakCards) {
    // Both cards sit at 0.8 accuracy with ease of at least 2.4, so neither is weak. With 2 of 20
    // cards practised, mastery is 0.56 + 0.03 = 0.59, which is the 59% in the reason.
    json records = {{"A0", record(5, 4, 2.5)}, {"A1", record(5, 4, 2.4)}};
    start(chapter_cards("A", 20), records);
    const json progress = RevisionEngine::chapter_progress();
    EXPECT_NEAR(progress[0]["acc"].get<double>(), 0.8, 1e-12);
    EXPECT_NEAR(progress[0]["coverage"].get<double>(), 0.1, 1e-12);
    EXPECT_NEAR(progress[0]["mastery"].get<double>(), 0.59, 1e-12);
    EXPECT_EQ(RevisionEngine::legacy_recommendation(),
              (json{{"kind", "chapter"}, {"module", "A"}, {"title", "ثبّت مهارة لم تكتمل بعد"},
                    {"reason", "مؤشر متابعتك الحالي في هذا المحور 59%؛ لا يكفي وحده لإثبات الإتقان."},
                    {"card_id", ""}}));
}

TEST_F(RevisionEngineTest, TheAdaptiveNextStepMergesByPriorityAndKind) {
    auto adaptive = [](int priority, bool actionable = true) {
        return json{{"kind", "adaptive_skill"}, {"title", "مهارة"}, {"actionable", actionable}, {"priority", priority}};
    };
    // choose_calls is 0 just where the row has priority 80, which wins without the bridge being
    // asked to choose; in the other cases it is asked once, whether or not its row wins.
    const struct {
        const char* name;
        bool weak_card;
        json row;
        const char* kind;
        int choose_calls;
    } cases[] = {
        {"nothing practised: any actionable row", false, adaptive(20), "adaptive_skill", 1},
        {"nothing practised: a row that cannot act", false, adaptive(20, false), "new", 1},
        {"a weak card over priority 55", true, adaptive(55), "weak_card", 1},
        {"priority 80 over a weak card", true, adaptive(80), "adaptive_skill", 0},
        {"no row at all", true, json::object(), "weak_card", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing comes first because SetUp() replaces the profile, and the registry would
        // otherwise hold the address of the destroyed one until the new one is added.
        Services::clear();
        SetUp();
        start(chapter_cards("A", 3), c.weak_card ? json{{"A0", record(3, 0, 1.3)}} : json::object());
        FakeStudyBridge bridge(c.row);
        Services::add("AdaptiveStudyBridge", &bridge);
        EXPECT_EQ(RevisionEngine::next_recommendation(&root)["kind"], c.kind);
        EXPECT_EQ(bridge.choose_calls, c.choose_calls);
        // Without a screen tree the bridge is not asked.
        EXPECT_EQ(RevisionEngine::next_recommendation(nullptr), RevisionEngine::legacy_recommendation());
        // Still one, from the call with &root, which shows that the null call did not reach the
        // bridge.
        EXPECT_EQ(bridge.featured_calls, 1);
        Services::remove("AdaptiveStudyBridge");
        EXPECT_EQ(RevisionEngine::next_recommendation(&root), RevisionEngine::legacy_recommendation());
    }
}

TEST_F(RevisionEngineTest, ThePoolFollowsTheLearnersYearAndStream) {
    Paths::set_packaged_override(source_path("tests/fixtures"));
    cards = std::make_unique<FlashcardManager>();
    Services::add("FlashcardManager", cards.get());
    EXPECT_EQ(ids(RevisionEngine::student_pool()), (V{"1as_sci", "1as_any"}));
    // start() was not used, so this test added no SRS service; with a pool to draw on, the answer
    // is "new", as for a learner with no practice.
    EXPECT_EQ(RevisionEngine::legacy_recommendation()["kind"], "new");

    profile->stream = "letters_core";
    EXPECT_EQ(ids(RevisionEngine::student_pool()), (V{"1as_any", "1as_letters"}));
    // Without the curriculum the stream rule is skipped.
    Services::remove("Curriculum");
    // The level condition still holds here, so "untagged" stays out until the profile goes too.
    EXPECT_EQ(ids(RevisionEngine::student_pool()), (V{"1as_sci", "1as_any", "1as_letters"}));
    // Without the profile the year is empty: the level condition goes, and only cards that pass the
    // stream rule for an empty stream stay.
    Services::add("Curriculum", &curriculum);
    Services::remove("Profile");
    EXPECT_EQ(ids(RevisionEngine::student_pool()), (V{"1as_any", "untagged"}));
    // Without the flashcard service there is nothing to study.
    Services::remove("FlashcardManager");
    EXPECT_TRUE(RevisionEngine::student_pool().empty());
    EXPECT_TRUE(RevisionEngine::chapter_progress().empty());
    // An empty pool has a kind of its own, distinct from the "new" given when there are cards to
    // start on.
    EXPECT_EQ(RevisionEngine::legacy_recommendation(),
              (json{{"kind", "empty"}, {"module", ""}, {"title", "اختر موضوع دراستك"},
                    {"reason", "اختر المحور والتمارين التي تناسب هدفك اليوم."}, {"card_id", ""}}));
}

}  // namespace
