/*
 * Adds a named 3AS mathematics learner and an audio fake with music to the exam stage, then, when
 * a test calls start(), writes a deck and review records and brings up the flashcard and review
 * services. The static helpers build the JSON that start() takes: chapter() fills deck and records
 * together from mcq() and record().
 */
#include "RevisionFixture.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"

using nlohmann::json;

void RevisionFixture::SetUp() {
    ExamFixture::SetUp();
    music = std::make_unique<MusicAudio>();
    // Uses the same service name as the base fixture's audio, whose object stays alive in its own
    // member.
    Services::add(QStringLiteral("Audio"), music.get());
    learner = std::make_unique<NamedProfile>(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    Services::add(QStringLiteral("Profile"), learner.get());
}

void RevisionFixture::TearDown() {
    // The base goes first so that the stage is gone before the services and fakes below are freed.
    ExamFixture::TearDown();
    srs.reset();
    cards.reset();
    learner.reset();
    music.reset();
}

void RevisionFixture::start(const json& deck, const json& records) {
    write_packaged(QStringLiteral("flashcards/ported/ALL.json"), deck);
    ASSERT_TRUE(Files::atomic_write(Paths::user_file(SpacedRepetitionManager::SAVE_PATH), JsonFile::dump_compact(records)));
    // Both files are in place before the services that read them exist.
    cards = std::make_unique<FlashcardManager>();
    srs = std::make_unique<SpacedRepetitionManager>();
    Services::add(QStringLiteral("FlashcardManager"), cards.get());
    Services::add(QStringLiteral("SRS"), srs.get());
}

json RevisionFixture::mcq(const std::string& id, const std::string& chapter) {
    return {{"id", id},
            {"level", "3AS"},
            {"module_title", chapter},
            {"question", "سؤال " + id},
            {"options", {{{"text", "خطأ"}, {"is_correct", false}}, {{"text", "صواب " + id}, {"is_correct", true}}}}};
}

json RevisionFixture::record(int seen, int correct, double ease, double due_in_days) {
    // Due times are in seconds: due_in_days 1.0 gives now + 86400, and -0.5 gives 43200 seconds
    // ago.
    const double now = double(Clock::instance().unix_seconds());
    return {{"seen", seen}, {"correct", correct}, {"ease", ease}, {"due", now + due_in_days * 86400.0}};
}

void RevisionFixture::chapter(json& deck, json& records, const std::string& title, int n, int practised, int seen,
                              int correct) {
    // With title "A", n 3 and practised 1, the deck gains A0, A1 and A2, but only A0 gets a
    // record. Deck and records are added to, not replaced, so several chapters can share them.
    for (int i = 0; i < n; ++i) {
        const std::string id = title + std::to_string(i);
        deck.push_back(mcq(id, title));
        if (i < practised) records[id] = record(seen, correct);
    }
}
