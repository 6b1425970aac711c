/*
 * Checks the three things the study advice settles for a chapter: which flashcards can make a
 * check, whether the check may start, and which lesson belongs to a topic. The tests write small
 * decks and lessons as JSON under the packaged override, set the learner through the Profile
 * service, then call StudyAdvice or DreamStudyPlan. The static ChapterCheckRequest::pending
 * carries a started check to its screen and outlives a single test, so the fixture clears it
 * before and after.
 */
#include "support/AppFixture.h"
#include "support/TestScreens.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "missions/DreamStudyPlan.h"
#include "quiz/ChapterCheckRequest.h"
#include "quiz/StudyAdvice.h"
#include "shell/BackButtonManager.h"

#include <QObject>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace {
using V = std::vector<std::string>;

json option(const char* text, bool correct = false) { return {{"text", text}, {"is_correct", correct}}; }

// The default year and the streams fit the learner of SetUp, so a card built with the defaults is
// refused just for what a test changes in it.
json card(const std::string& id, const char* question, json options, const char* level = "3AS",
          const char* module = "M3") {
    return {{"id", id},         {"level", level},   {"module", module},       {"module_title", "الاشتقاقية"},
            {"streams", {"mathematics", "technical_math", "experimental_sciences"}},
            {"question", question}, {"options", std::move(options)}, {"validation", "mcq"}};
}

// The first option is the correct one. Passing the same text for a and b gives a card with a
// repeated answer.
json four(const char* a = "$1$", const char* b = "$2$", const char* c = "$3$", const char* d = "$4$") {
    return {option(a, true), option(b), option(c), option(d)};
}

// Keeps the order of the cards, so a comparison with a list checks the order of the result too.
V ids(const json& cards) {
    V out;
    for (const json& c : cards) out.push_back(c["id"]);
    return out;
}

// The app's services on a stage, the learner in 3AS mathematics, and a small general deck.
class ChapterCheckCardsTest : public StageFixture {
protected:
    // The base fixture goes first: learner() needs the Profile service, which nothing in this
    // class registers.
    void SetUp() override {
        StageFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
        learner("3AS");
        ChapterCheckRequest::pending = {};
    }
    void TearDown() override {
        ChapterCheckRequest::pending = {};
        StageFixture::TearDown();
    }
    // Uses the Profile service without a null check, so call it only while that service is
    // registered.
    static void learner(const char* year, const char* stream = "mathematics") {
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", year, stream);
    }
    // Writes the whole deck, replacing an earlier one. A failed ASSERT_TRUE returns from this
    // helper alone, and the calling test runs on with the failure recorded.
    void deck(const json& cards) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/ALL.json"), JsonFile::dump_compact(cards)));
    }
    // The name is both the file name and, without .json, what lesson_file is expected to return.
    // The sections stay empty, so the search has to work from the year, module, title and streams.
    void lesson(const char* name, const char* level, const char* module, const char* title,
                json streams = {"mathematics", "technical_math", "experimental_sciences"}) {
        const json doc = {{"level", level}, {"module", module}, {"module_title", title}, {"streams", streams},
                          {"sections", json::array()}};
        ASSERT_TRUE(Files::atomic_write(data_path(QString("pkg/lessons/%1.json").arg(name)), JsonFile::dump_compact(doc)));
    }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    QObject* root() const { return stage; }
};

TEST_F(ChapterCheckCardsTest, OnlyCardsAQuizCanTrustAreValid) {
    const struct Case {
        const char* name;
        // Held as finished json so that a row can carry a broken shape, such as the bare string of
        // the last case.
        json card;
        bool valid;
    } cases[] = {
        {"four options, one correct, four texts", card("ok", "احسب", four()), true},
        {"five options", card("five", "احسب", {option("$1$", true), option("$2$"), option("$3$"), option("$4$"), option("$5$")}), false},
        {"three options", card("three", "احسب", {option("$1$", true), option("$2$"), option("$3$")}), false},
        {"two marked correct", card("two", "احسب", {option("$1$", true), option("$2$", true), option("$3$"), option("$4$")}), false},
        {"none marked correct", card("none", "احسب", {option("$1$"), option("$2$"), option("$3$"), option("$4$")}), false},
        {"two equal texts", card("equal", "احسب", four("$1$", "$1$")), false},
        {"texts equal once spaced alike still differ", card("spaced", "احسب", four("$1$", "$ 1$")), true},
        {"a blank text", card("blank", "احسب", four("$1$", " \n")), false},
        {"a text that is not text", card("number", "احسب", {option("$1$", true), {{"text", 2}}, option("$3$"), option("$4$")}), false},
        {"plain options", card("plain", "احسب", {"$1$", "$2$", "$3$", "$4$"}), false},
        {"a question of spaces", card("empty", "   ", four()), false},
        {"a prompt stands for a missing question", [] { json c = card("prompt", "", four()); c.erase("question"); c["prompt"] = "احسب"; return c; }(), true},
        {"options that are not a list", card("object", "احسب", json::object()), false},
        {"a card that is not a record", json("احسب"), false},
    };
    // Each card goes in alone, so the rule that drops a repeated question cannot be the reason for
    // a refusal here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One accepted card gives a list of one. Option texts keep their inner spaces when
        // compared, so "$1$" and "$ 1$" are two answers, while questions are compared without
        // regard to spaces.
        EXPECT_EQ(DreamStudyPlan::valid_cards(json::array({c.card})).size(), c.valid ? 1u : 0u);
    }
}

TEST_F(ChapterCheckCardsTest, TheFirstValidCardOfAQuestionWins) {
    const json pool = json::array({
        card("broken", "احسب المشتقة", four("$1$", "$1$")),
        card("first", "احسب  المشتقة", four()),
        card("again", "احسبالمشتقة ", four()),
        card("stream", "سؤال آخر", four()),
        card("other", "سؤال آخر", four()),
    });
    // The pool is const, so the card at index 3, the one with the id "stream", is changed in a
    // copy.
    json pool_with_stream = pool;
    pool_with_stream[3]["streams"] = json::array({"lettres_philo"});  // not for this learner: does not claim its question
    // "broken" has two equal answers, so it does not claim the question and "first" gets it.
    // "again" asks the same once spaces are ignored and is dropped. With "stream" out, "other" is
    // the first valid card of the second question.
    EXPECT_EQ(ids(DreamStudyPlan::valid_cards(pool_with_stream)), (V{"first", "other"}));
}

TEST_F(ChapterCheckCardsTest, CardsAreTheLearnersYearAndModule) {
    deck({card("m3_a", "س1", four()), card("m4", "س2", four(), "3AS", "M4"), card("2as_m3", "س3", four(), "2AS"),
          card("m3_bad", "س4", four("$1$", "$1$")), card("m3_b", "س5", four()), card("m3_same", "س 5", four()),
          card("1am", "س6", four(), "1AM", "M1")});
    // Of the five 3AS M3 cards, "m3_bad" falls to its equal answers and "m3_same" repeats the
    // question of "m3_b" but for a space, which leaves two in deck order.
    EXPECT_EQ(ids(StudyAdvice::cards(root(), "3AS", "M3")), (V{"m3_a", "m3_b"}));
    EXPECT_EQ(ids(StudyAdvice::cards(root(), "3AS", "M4")), (V{"m4"}));

    // The learner's year and the year asked for are separate fields, so a row can make them
    // differ. The deck does hold a 2AS M3 card, so the first row shows that the year alone keeps
    // it out.
    const struct Case {
        const char* name;
        const char* learner_year;
        const char* level;
        const char* module;
    } empty[] = {
        {"another year than the learner's", "3AS", "2AS", "M3"},
        {"no module", "3AS", "3AS", ""},
        {"a module without cards", "3AS", "3AS", "M9"},
        {"a coming-soon year", "1AM", "1AM", "M1"},
    };
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        // The std::string makes this compare the text, not two pointers. 1AM has its own stream,
        // common_core.
        learner(c.learner_year, c.learner_year == std::string("1AM") ? "common_core" : "mathematics");
        EXPECT_TRUE(StudyAdvice::cards(root(), c.level, c.module).empty());
    }
}

TEST_F(ChapterCheckCardsTest, CardsNeedTheProfileAndTheBanks) {
    deck({card("m3_a", "س1", four())});
    // The flashcard service is not put back, so the second check below runs with both services
    // gone. Each must give an empty list instead of failing.
    Services::remove("FlashcardManager");
    EXPECT_TRUE(StudyAdvice::cards(root(), "3AS", "M3").empty());
    Services::remove("Profile");
    EXPECT_TRUE(StudyAdvice::cards(root(), "3AS", "M3").empty());
}

TEST_F(ChapterCheckCardsTest, StartCheckHandsTheRequestOverOnlyWhenTheCheckOpens) {
    deck({card("m3_a", "س1", four()), card("1am", "س6", four(), "1AM", "M1")});
    // Differs from what a start would write in owner, module and title, so a pending request that
    // was overwritten or cleared shows up below.
    const ChapterCheckRequest earlier{"someone", "3AS", "M1", "قديم"};
    const struct Case {
        const char* name;
        const char* learner_year;
        const char* level;
        bool registered;
    } refused[] = {
        {"another year than the learner's", "3AS", "2AS", true},
        {"a coming-soon year", "1AM", "1AM", true},
        {"the check screen is not there yet", "3AS", "3AS", false},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Removed on each pass, so that whether the screen exists depends on this row and not on
        // the one before.
        ScreenRegistry::instance().remove(StudyAdvice::CHECK_SCREEN);
        if (c.registered) register_test_screens({StudyAdvice::CHECK_SCREEN});
        learner(c.learner_year, c.learner_year == std::string("1AM") ? "common_core" : "mathematics");
        ChapterCheckRequest::pending = earlier;
        // The 1AM row asks for M1 because that is the module of the deck's 1AM card.
        EXPECT_FALSE(StudyAdvice::start_check(stage, c.level, c.learner_year == std::string("1AM") ? "M1" : "M3", "الاشتقاقية"));
        EXPECT_EQ(ChapterCheckRequest::pending, earlier);
        // Gives a scene change time to happen, so that the path below is not read too early to
        // show one.
        frames(2);
        EXPECT_NE(current_path(), StudyAdvice::CHECK_SCREEN);
    }

    // The last refused row left the check screen unregistered, so it has to be added before a
    // start can succeed.
    learner("3AS");
    register_test_screens({StudyAdvice::CHECK_SCREEN});
    ASSERT_TRUE(StudyAdvice::start_check(stage, "3AS", "M3", "الاشتقاقية"));
    // The owner is built the same way as the one start_check must store. Its length is checked as
    // well, since two empty owners would also compare equal.
    const ChapterCheckRequest handed{AdaptiveChainStore::context(stage), "3AS", "M3", "الاشتقاقية"};
    EXPECT_EQ(ChapterCheckRequest::pending, handed);
    EXPECT_EQ(handed.owner.size(), 64);
    frames(2);
    EXPECT_EQ(current_path(), StudyAdvice::CHECK_SCREEN);
}

TEST_F(ChapterCheckCardsTest, LessonOfAChapter) {
    // Sorted by name: an earlier lesson found by keyword wins over a later exact title.
    lesson("3AS_M3_a_letters", "3AS", "M3", "اشتقاق الدوال المركبة", json::array({"lettres_philo"}));
    // The lesson before this one sorts first and has the exact title of the first case, but it is
    // for another stream and must be passed over. This one then wins by keyword.
    lesson("3AS_M3_b", "3AS", "M3", "الاشتقاقية ودراسة الدوال");
    lesson("3AS_M3_c", "3AS", "M3", "اشتقاق الدوال المركبة");
    // The third case asks for just the first word of this title. That is no exact match, and as a
    // keyword it belongs to another module, so nothing is found.
    lesson("3AS_M3_d", "3AS", "M3", "التكامل بالتجزئة");
    lesson("3AS_M4", "3AS", "M4", "المتتاليات");
    // Found by its exact title alone: for 2AS there are no keywords to fall back on.
    lesson("2AS_M3", "2AS", "M3", "الاشتقاقية");
    const struct Case {
        const char* name;
        const char* learner_year;
        const char* level;
        const char* module;
        const char* topic;
        const char* lesson;
    } cases[] = {
        {"a shared keyword of the module", "3AS", "3AS", "M3", "اشتقاق الدوال المركبة", "3AS_M3_b"},
        {"an exact title, trimmed", "3AS", "3AS", "M3", "  التكامل بالتجزئة ", "3AS_M3_d"},
        {"a keyword of another module does not count", "3AS", "3AS", "M3", "التكامل", ""},
        {"the module must match", "3AS", "3AS", "M4", "الاشتقاقية ودراسة الدوال", ""},
        {"another module's own exact title", "3AS", "3AS", "M4", "المتتاليات", "3AS_M4"},
        {"2AS: an exact title", "2AS", "2AS", "M3", "الاشتقاقية", "2AS_M3"},
        {"2AS: no keywords", "2AS", "2AS", "M3", "اشتقاق الدوال", ""},
        {"another year than the learner's", "2AS", "3AS", "M3", "الاشتقاقية ودراسة الدوال", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        learner(c.learner_year);
        EXPECT_EQ(StudyAdvice::lesson_file(root(), c.level, c.module, QString::fromUtf8(c.topic)), c.lesson);
    }
    // The last case left a 2AS learner, so the query below is the one that found 2AS_M3 in the
    // loop, and the removed service is the only difference. Keep a 2AS learner last if cases are
    // added.
    Services::remove("Lessons");
    EXPECT_EQ(StudyAdvice::lesson_file(root(), "2AS", "M3", "الاشتقاقية"), "");
}

}  // namespace
