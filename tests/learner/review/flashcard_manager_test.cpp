/*
 * Checks how flashcard banks are read from disk, sorted into views, filtered for the learner and
 * kept in a cache of limited size. A request loads the bank by name and derives a view from it;
 * with the curriculum, filter and profile services registered, cards that do not suit the learner
 * drop out. Those services are locals handed over by address, so a test that adds them takes them
 * out again before it ends. The first fixture reads the repository's fixtures, while the second
 * writes banks sized to fill the cache.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Keeps the order of the view, so comparisons built on it check order as well as membership.
std::vector<std::string> ids(const FlashcardManager::Cards& cards) {
    std::vector<std::string> out;
    for (const json& card : *cards) out.push_back(FlashcardManager::card_id(card));
    return out;
}

class FlashcardManagerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Paths::set_packaged_override(source_path("tests/fixtures"));
    }
    FlashcardManager cards;
};

TEST_F(FlashcardManagerTest, ViewsSortCardsByHowTheyAreAnswered) {
    using V = std::vector<std::string>;
    // The two views below hold three cards each, so four of the ten belong to neither.
    EXPECT_EQ(cards.get_all_flashcards("views")->size(), 10u);
    EXPECT_EQ(ids(cards.get_mcq_flashcards("views")), (V{"mcq_default", "mcq_named", "mcq_maths_only"}));
    EXPECT_EQ(ids(cards.get_open_problems("views")), (V{"typed", "typed_maths_only", "ai"}));
    // Without the content filter the filtered views are the plain ones.
    EXPECT_EQ(ids(cards.get_filtered_mcq("views")), ids(cards.get_mcq_flashcards("views")));
    // "ai" is an open problem but not an input problem, so it drops out here even with no filter
    // service registered.
    EXPECT_EQ(ids(cards.get_filtered_input_problems("views")), (V{"typed", "typed_maths_only"}));

    Curriculum curriculum;
    ContentFilter filter;
    FakeProfile profile("1AS", "science_core");
    Services::add("Curriculum", &curriculum);
    Services::add("ContentFilter", &filter);
    Services::add("Profile", &profile);
    // The profile is 1AS science_core, which costs each view its maths-only card; over the whole
    // bank six of ten cards remain.
    EXPECT_EQ(ids(cards.get_filtered_mcq("views")), (V{"mcq_default", "mcq_named"}));
    EXPECT_EQ(ids(cards.get_filtered_input_problems("views")), (V{"typed"}));
    EXPECT_EQ(cards.get_filtered_flashcards("views")->size(), 6u);
    Services::remove("ContentFilter");
    Services::remove("Curriculum");
    Services::remove("Profile");
}

TEST_F(FlashcardManagerTest, FilteredViewsAreKeptForTheSameLearnerOnly) {
    Curriculum curriculum;
    ContentFilter filter;
    PlayerProfileManager profile;
    profile.set_identity("سارة", "1AS", "science_core");
    Services::add("Curriculum", &curriculum);
    Services::add("ContentFilter", &filter);
    Services::add("Profile", &profile);
    using V = std::vector<std::string>;
    // The handle is kept so the next call can be compared with it as an object; equal ids alone
    // would not show that the filtering was skipped.
    const FlashcardManager::Cards first = cards.get_filtered_mcq("views");
    EXPECT_EQ(ids(first), (V{"mcq_default", "mcq_named"}));
    EXPECT_EQ(cards.get_filtered_mcq("views"), first);  // the same view, not filtered again
    // The kept view has to give way when the year and stream change: a stale one would still lack
    // mcq_maths_only.
    profile.set_identity("سارة", "3AS", "mathematics");
    EXPECT_EQ(ids(cards.get_filtered_mcq("views")), (V{"mcq_default", "mcq_named", "mcq_maths_only"}));
    profile.set_identity("سارة", "1AS", "science_core");
    EXPECT_EQ(ids(cards.get_filtered_mcq("views")), ids(first));
    // ContentFilter stays registered here, so this also shows that a view kept from before the
    // removal is not served.
    Services::remove("Curriculum");  // without the rules every card passes
    EXPECT_EQ(ids(cards.get_filtered_mcq("views")), ids(cards.get_mcq_flashcards("views")));
    Services::remove("ContentFilter");
    Services::remove("Profile");
}

TEST_F(FlashcardManagerTest, ABankIsReadOnceWhileCached) {
    cards.get_mcq_flashcards("views");
    cards.get_all_flashcards("views");
    cards.preload_flashcards_file("views");
    EXPECT_EQ(cards.file_reads(), 1);
    EXPECT_TRUE(cards.is_cached("views"));
    EXPECT_EQ(cards.get_all_flashcards("ported/ALL")->size(), 7u);
}

TEST_F(FlashcardManagerTest, UnusableBanksGiveEmptyViewsAndAreTriedAgain) {
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"missing", "FlashcardManager: File not found -> flashcards/missing.json"},
        {"broken", "FlashcardManager: JSON Parse Error in flashcards/broken.json"},
        {"object", "FlashcardManager: JSON Parse Error in flashcards/object.json"},
        {"../fixtures/flashcards/views", "FlashcardManager: File not found -> flashcards/../fixtures/flashcards/views.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(cards.get_all_flashcards(c.name)->empty());
        EXPECT_TRUE(cards.get_mcq_flashcards(c.name)->empty());
        EXPECT_TRUE(cards.get_filtered_input_problems(c.name)->empty());
        // One line for each of the three calls above: a failed load is not remembered, and a
        // derived view tries the bank once, not twice.
        EXPECT_EQ(log.count(c.line), 3);
        EXPECT_FALSE(cards.is_cached(c.name));
    }
}

class FlashcardBudgetTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
    }
    // A bank of one card whose text is about `characters` long, in Arabic (two bytes each).
    void bank(const QString& name, qint64 characters) {
        std::string arabic;
        // The 40 leaves room for the JSON around the text: with a one-letter name that is 26
        // characters, so the file ends 14 short of the request.
        for (qint64 i = 0; i < characters - 40; ++i) arabic += "س";
        const json cards = json::array({{{"id", name.toStdString()}, {"question", arabic}}});
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/" + name + ".json"),
                                        QByteArray::fromStdString(cards.dump())));
    }
    FlashcardManager cards;
};

TEST_F(FlashcardBudgetTest, TheLeastRecentlyUsedBankGoesFirstAndNeverTheNewOne) {
    const qint64 mib = 1024 * 1024;
    // At 1.5 Mi characters each, two banks fit (3 Mi) and three do not.
    for (const char* name : {"a", "b", "c", "d"}) bank(name, 3 * mib / 2);
    bank("huge", 5 * mib);
    cards.preload_flashcards_file("a");
    cards.preload_flashcards_file("b");
    cards.preload_flashcards_file("c");  // 4.5 Mi characters: a goes
    EXPECT_FALSE(cards.is_cached("a"));
    EXPECT_TRUE(cards.is_cached("b") && cards.is_cached("c"));
    cards.preload_flashcards_file("b");  // b is now the most recent
    // Loading order alone would now evict b; the repeated preload made c the oldest, so c goes.
    cards.preload_flashcards_file("d");
    EXPECT_FALSE(cards.is_cached("c"));
    EXPECT_TRUE(cards.is_cached("b") && cards.is_cached("d"));
    EXPECT_LE(cards.cached_charge(), FlashcardManager::CACHE_BUDGET_BYTES);

    // A bank above the whole budget stays while alone, and is the first to go after.
    cards.preload_flashcards_file("huge");
    EXPECT_TRUE(cards.is_cached("huge"));
    EXPECT_FALSE(cards.is_cached("b") || cards.is_cached("d"));
    cards.preload_flashcards_file("a");
    EXPECT_FALSE(cards.is_cached("huge"));
    EXPECT_TRUE(cards.is_cached("a"));
}

TEST_F(FlashcardBudgetTest, TheChargeCountsCharactersNotBytes) {
    const qint64 mib = 1024 * 1024;
    bank("left", 19 * mib / 10);  // 3.8 MiB of UTF-8 each, 1.9 Mi characters
    bank("right", 19 * mib / 10);
    cards.preload_flashcards_file("left");
    cards.preload_flashcards_file("right");
    EXPECT_TRUE(cards.is_cached("left") && cards.is_cached("right"));
    // Counted in bytes the pair would come to about 7.6 Mi and could not both stay. The two files
    // together are about 22 characters short of 3.8 Mi, well within the tolerance of 100.
    EXPECT_NEAR(double(cards.cached_charge()), 3.8 * mib, 100.0);
}

}  // namespace
