/*
 * Runs the skill library, the small-wins ledger, the daily mission and the daily screen against a
 * catalog written to a temporary folder, a fake learner and a clock the tests can move. The
 * fixtures stack: the library set-up comes first, and others add navigation, answers or whole
 * sessions. An answer travels as an event inside a skill state; the state is saved under the
 * skill's key, and the ledger or the mission then checks it from there. A test that moves the
 * clock must also refresh the fixture's now, because new answers are stamped with it.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveServices.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningEvidence.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/TevDailyPractice.h"
#include "adaptive/TevDailyScreen.h"
#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/Curriculum.h"
#include "learner/review/AdaptiveChainStore.h"
#include "shell/BackButtonManager.h"
#include "look/kit/KitButton.h"
#include "engine/Node.h"
#include "engine/MetaCall.h"
#include "support/LayoutCheck.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// The id also goes into the question and the formula, so rows with different ids are different
// questions. With the same id, a_text changes just the text of the correct option, which stands
// second in the list.
json option_row(const std::string& id, const std::string& a_text = "1") {
    return {{"id", id},
            {"kind", "main"},
            {"question", "سؤال " + id},
            {"display_math", {"x^2 + " + id}},
            {"options", {{{"id", "b"}, {"latex", "2"}}, {{"id", "a"}, {"latex", a_text}}}},
            {"correct_option_id", "a"}};
}

QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small packaged catalog: skills for 2AS and 3AS, a foundation skill, a 3AS skill in a module
// closed to some streams, and the chain rule.
class LibraryTest : public AppFixture {
protected:
    // The packaged folder is redirected before anything is written or read, so the library finds
    // the catalog and banks built here. The profile and curriculum are registered as pointers to
    // fixture members, so a later change to learner shows at the next call.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(packaged.isValid());
        Paths::set_packaged_override(packaged.path());
        // Among the entries, ctx has contexts beside its own level 1AS, plain3 appears twice,
        // closed lists two streams but sits in module M9, notfound shares found's bank without the
        // foundation mode, and the last element is a string that has to be skipped.
        const json catalog = {
            {"entries",
             {{{"id", "ctx"},
               {"title", "مهارة السياقات"},
               {"contexts", {{{"level", "2AS"}, {"stream", "science_core"}, {"module", "M4"}},
                             {{"level", "3AS"}, {"stream", "mathematics"}, {"module", "M2"}}}},
               {"level", "1AS"},
               {"bank_file", "banks/ctx.json"}},
              {{"id", "plain3"}, {"title", "مهارة بلا مستوى"}, {"streams", {"mathematics", "experimental_sciences"}},
               {"module", "M1"}, {"bank_file", "banks/plain3.json"}},
              {{"id", "closed"}, {"title", "وحدة مغلقة"}, {"streams", {"mathematics", "experimental_sciences"}},
               {"module", "M9"}, {"bank_file", "banks/plain3.json"}},
              {{"id", "found"}, {"title", "أساس"}, {"mode", "foundation"}, {"streams", {"mathematics"}},
               {"module", "M1"}, {"bank_file", "banks/found.json"}},
              {{"id", "notfound"}, {"title", "ليس أساسًا"}, {"streams", {"mathematics"}},
               {"module", "M1"}, {"bank_file", "banks/found.json"}},
              {{"id", "chain_rule"}, {"title", "مشتقة مركبة"}, {"streams", {"mathematics"}}, {"module", "M1"}},
              {{"id", "plain3"}, {"title", "مهارة بلا مستوى (الأخيرة)"}, {"streams", {"mathematics"}},
               {"module", "M1"}, {"bank_file", "banks/plain3.json"}},
              "not a record"}},
            {"modules", json::object()}};
        put("curriculum/adaptive_v2/catalog.json", catalog.dump());
        // One support row and one main row in the same bank, so that a filter on kind has
        // something to leave out.
        json support = option_row("s1");
        support["kind"] = "support";
        put("banks/found.json", json{{"questions", {support, option_row("m1")}}}.dump());
        Services::add(QStringLiteral("Profile"), &learner);
        Services::add(QStringLiteral("Curriculum"), &curriculum);
    }
    // Takes a path relative to the packaged folder and makes its parent folders first. A failed
    // ASSERT in here leaves just this helper, not the test that called it.
    void put(const QString& relative, const std::string& text) {
        QDir(packaged.path()).mkpath(QFileInfo(relative).path());
        ASSERT_TRUE(Files::atomic_write(QDir(packaged.path()).filePath(relative), QByteArray::fromStdString(text)));
    }
    void learn(const char* year, const char* stream) {
        learner.selected_year = QString::fromLatin1(year);
        learner.stream = QString::fromLatin1(stream);
    }
    QTemporaryDir packaged;
    FakeProfile learner{QStringLiteral("3AS"), QStringLiteral("mathematics")};
    Curriculum curriculum;
};

TEST_F(LibraryTest, ScopeAndEligibilityFollowYearStreamAndModule) {
    struct Case {
        const char* year;
        const char* stream;
        const char* skill;
        bool eligible;
        const char* module;
    };
    // ctx takes its module from the matching context, M4 or M2, and its own level 1AS opens
    // nothing. plain3 names no level and is refused to 2AS. closed lists experimental_sciences
    // among its streams, yet the module keeps that stream out.
    const Case cases[] = {
        {"2AS", "science_core", "ctx", true, "M4"},      {"3AS", "mathematics", "ctx", true, "M2"},
        {"1AS", "science_core", "ctx", false, ""},       {"2AS", "mathematics", "ctx", false, ""},
        {"3AS", "mathematics", "plain3", true, "M1"},    {"2AS", "mathematics", "plain3", false, ""},
        {"3AS", "mathematics", "closed", true, "M9"},    {"3AS", "experimental_sciences", "closed", false, ""},
        {"3AS", "mathematics", "unknown", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream + " " + c.skill);
        learn(c.year, c.stream);
        const QString id = QString::fromLatin1(c.skill);
        EXPECT_EQ(AdaptiveSkillLibrary::eligible(nullptr, id), c.eligible);
        // Kept in a named variable because found points into it.
        const json listed = AdaptiveSkillLibrary::entries(nullptr);
        const json* found = nullptr;
        for (const json& e : listed)
            if (e["id"] == c.skill) found = &e;
        EXPECT_EQ(found != nullptr, c.eligible);
        if (found) {
            EXPECT_EQ((*found)["module"], c.module);
            // The listed copy carries the learner's year, not the stored one: ctx is stored as 1AS
            // but is listed as 2AS or 3AS.
            EXPECT_EQ((*found)["level"], c.year);
        }
    }
    // The later entry of an id wins; copies are the caller's own.
    EXPECT_EQ(AdaptiveSkillLibrary::entry("plain3")["title"], "مهارة بلا مستوى (الأخيرة)");
    json copy = AdaptiveSkillLibrary::entry("plain3");
    copy["title"] = "x";
    EXPECT_NE(AdaptiveSkillLibrary::entry("plain3")["title"], "x");
    // Without a profile nothing is eligible.
    Services::remove(QStringLiteral("Profile"));
    EXPECT_FALSE(AdaptiveSkillLibrary::eligible(nullptr, "plain3"));
}

TEST_F(LibraryTest, AnUnreadableCatalogIsReadAgainLater) {
    put("curriculum/adaptive_v2/catalog.json", "{broken");
    // The catalog is cached on the application object, so the broken file would go unread while an
    // earlier copy remained there.
    Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
    EXPECT_TRUE(AdaptiveSkillLibrary::catalog().empty());
    EXPECT_FALSE(AdaptiveSkillLibrary::eligible(nullptr, "plain3"));
    put("curriculum/adaptive_v2/catalog.json", R"({"entries": [{"id": "plain3", "streams": ["mathematics"]}]})");
    // The cache is not cleared by hand this time: the failed read must not have been cached, or
    // the repaired file would stay unseen.
    EXPECT_TRUE(AdaptiveSkillLibrary::eligible(nullptr, "plain3"));
}

TEST_F(LibraryTest, KeysLoadsAndSaves) {
    const QString context = AdaptiveChainStore::context(nullptr);
    ASSERT_FALSE(context.isEmpty());
    // chain_rule uses the learner's context itself as its key, and the chain store's own folder.
    // Another skill hashes the context, a bar and its id, which keeps its files apart per learner
    // and per skill.
    EXPECT_EQ(AdaptiveSkillLibrary::key(nullptr, "chain_rule"), context);
    EXPECT_EQ(AdaptiveSkillLibrary::directory("chain_rule"), AdaptiveChainStore::DIRECTORY);
    const QString key = AdaptiveSkillLibrary::key(nullptr, "plain3");
    EXPECT_EQ(key, Crypto::sha256_hex((context + "|plain3").toUtf8()));
    EXPECT_EQ(AdaptiveSkillLibrary::directory("plain3"), "adaptive_skills_v2");
    EXPECT_TRUE(AdaptiveSkillLibrary::key(nullptr, "unknown").isEmpty());

    const json event = {{"correct", true}, {"assisted", false}, {"question_id", "q1"}, {"session_id", "s1"}};
    const json state = {{"schema_version", 1}, {"skill_id", "plain3"}, {"status", "improving"},
                        {"history", {event}}, {"review_due", 0}};
    json other = state;
    other["skill_id"] = "ctx";
    // Two refusals: a state that names another skill, then a right state under the wrong key,
    // since the bare context belongs to chain_rule.
    EXPECT_FALSE(AdaptiveSkillLibrary::save_progress(nullptr, "plain3", key, other));
    EXPECT_FALSE(AdaptiveSkillLibrary::save_progress(nullptr, "plain3", context, state));
    ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, "plain3", key, state));
    EXPECT_EQ(AdaptiveSkillLibrary::load_progress(nullptr, "plain3")["state"]["skill_id"], "plain3");
    json chain = state;
    // A chain_rule state is accepted without a skill_id.
    chain.erase("skill_id");
    EXPECT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, "chain_rule", context, chain));

    // A file of another skill under this skill's name is reported, not served.
    ASSERT_TRUE(AdaptiveChainStore::save_state(key, other, "adaptive_skills_v2"));
    EXPECT_EQ(AdaptiveSkillLibrary::load_progress(nullptr, "plain3")["error"], "skill_mismatch");
    EXPECT_EQ(AdaptiveSkillLibrary::load_summary(nullptr, "plain3")["error"], "skill_mismatch");

    learn("3AS", "experimental_sciences");
    const json refused = AdaptiveSkillLibrary::load_progress(nullptr, "closed");
    EXPECT_EQ(refused["error"], "not_eligible");
    EXPECT_EQ(refused["eligible"], false);

    learn("3AS", "mathematics");
    // Without a student id there is no context and so no place to load from, but eligibility rests
    // on year, stream and module and still holds.
    learner.student_id.clear();
    const json no_context = AdaptiveSkillLibrary::load_progress(nullptr, "plain3");
    EXPECT_EQ(no_context["error"], "invalid_context");
    EXPECT_EQ(no_context["eligible"], true);
    EXPECT_TRUE(AdaptiveSkillLibrary::eligible(nullptr, "plain3"));
}

TEST_F(LibraryTest, SignatureTeacherNotesAndSupportQuestions) {
    const json row = option_row("m1");
    json reordered = row;
    std::swap(reordered["options"][0], reordered["options"][1]);
    // The order of the options does not enter the signature, but their text does: an a option of 7
    // instead of 1 gives another one.
    EXPECT_EQ(AdaptiveSkillLibrary::review_signature(row), AdaptiveSkillLibrary::review_signature(reordered));
    EXPECT_NE(AdaptiveSkillLibrary::review_signature(row), AdaptiveSkillLibrary::review_signature(option_row("m1", "7")));
    EXPECT_EQ(AdaptiveSkillLibrary::review_signature(row).size(), 64);

    // The signature ties the note to the exact question it was written for. On a match,
    // worked_steps becomes the explanation and common_error becomes teacher_common_error; the
    // self-check the note lacks arrives as an empty string.
    const json note = {{"source_signature", AdaptiveSkillLibrary::review_signature(row).toStdString()},
                       {"worked_steps", {"a", "b"}},
                       {"common_error", "خطأ"}};
    put("curriculum/teacher/plain3.json", json{{"skill_id", "plain3"}, {"questions", {{"m1", note}}}}.dump());
    put("banks/plain3.json", json{{"questions", {row}}}.dump());
    json rows = AdaptiveSkillLibrary::questions("plain3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["explanation"], json({"a", "b"}));
    EXPECT_EQ(rows[0]["teacher_common_error"], "خطأ");
    EXPECT_EQ(rows[0]["teacher_self_check"], "");
    // The option's text changed since the note: the bank's own explanation stays.
    put("banks/plain3.json", json{{"questions", {option_row("m1", "7")}}}.dump());
    // The bank row has no explanation of its own here, so its absence shows the note was dropped
    // while the question is still served.
    EXPECT_FALSE(AdaptiveSkillLibrary::questions("plain3")[0].contains("explanation"));
    // A note file naming another skill applies to nothing.
    put("banks/plain3.json", json{{"questions", {row}}}.dump());
    put("curriculum/teacher/plain3.json", json{{"skill_id", "ctx"}, {"questions", {{"m1", note}}}}.dump());
    EXPECT_FALSE(AdaptiveSkillLibrary::questions("plain3")[0].contains("explanation"));
    put("banks/plain3.json", "[1, 2]");
    EXPECT_TRUE(AdaptiveSkillLibrary::questions("plain3").empty());

    const json support = AdaptiveSkillLibrary::support_questions(nullptr, "found");
    ASSERT_EQ(support.size(), 1u);
    EXPECT_EQ(support[0]["id"], "s1");
    // This skill reads the same bank as found, so the empty result comes from its missing
    // foundation mode.
    EXPECT_TRUE(AdaptiveSkillLibrary::support_questions(nullptr, "notfound").empty());
    learn("2AS", "science_core");
    EXPECT_TRUE(AdaptiveSkillLibrary::support_questions(nullptr, "found").empty());
}

class OpenSkillTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        stage = new Stage;
        stage->resize(412, 915);
        nav = new BackButtonManager(stage);
        Services::add(QStringLiteral("BackButton"), nav);
        ScreenRegistry::instance().add(QStringLiteral("ui/AdaptiveSkillScreen"), [] { return new Screen; });
        ScreenRegistry::instance().add(QStringLiteral("ui/AdaptiveChainScreen"), [] { return new Screen; });
        ScreenRegistry::instance().add(QStringLiteral("ui/Home"), [] { return new Screen; });
    }
    // The navigation leaves the registry before it is deleted, and goes before the stage it was
    // built on. The base fixture is torn down last.
    void TearDown() override {
        Services::remove(QStringLiteral("BackButton"));
        delete nav;
        delete stage;
        LibraryTest::TearDown();
    }
    Stage* stage = nullptr;
    BackButtonManager* nav = nullptr;
};

TEST_F(OpenSkillTest, OpeningRefusesStrangersAndKeepsTheHandOffWhenBusy) {
    const QString key = AdaptiveSkillLibrary::key(nullptr, "plain3");
    // A wrong key is refused, and so is an unknown id with a key that is right for another skill.
    // Neither touches the selected id.
    EXPECT_EQ(AdaptiveSkillLibrary::open_skill(nullptr, "plain3", "wrong"), SkillOpen::Unauthorized);
    EXPECT_EQ(AdaptiveSkillLibrary::open_skill(nullptr, "closed_x", key), SkillOpen::Unauthorized);
    EXPECT_TRUE(AdaptiveSkillLibrary::selected_skill_id().isEmpty());

    ASSERT_EQ(nav->change_scene("ui/Home"), NavStatus::Success);
    // Navigation needs frames to finish; a skill opened before that gets Busy, as the end of this
    // test shows.
    frames(2);
    EXPECT_EQ(AdaptiveSkillLibrary::open_skill(nullptr, "plain3", key), SkillOpen::Success);
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), "plain3");
    frames(2);
    QWidget* first = stage->current_screen();
    // Already on the skill screen: rebuilt in place for the new skill.
    EXPECT_EQ(AdaptiveSkillLibrary::open_skill(nullptr, "found", AdaptiveSkillLibrary::key(nullptr, "found")),
              SkillOpen::Success);
    frames(2);
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), "found");
    EXPECT_NE(stage->current_screen(), first);
    // Rebuilding in place adds no history, so one step back is still what remains after two
    // openings.
    EXPECT_EQ(nav->history_size(), 1);

    // A busy navigation refuses: the field keeps its value.
    ASSERT_EQ(nav->change_scene("ui/Home"), NavStatus::Success);
    // No frames have run since change_scene, so the navigation is still under way.
    EXPECT_EQ(AdaptiveSkillLibrary::open_skill(nullptr, "plain3", key), SkillOpen::Busy);
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), "found");
}

// ---- the small-wins ledger ----

class LedgerTest : public LibraryTest {
protected:
    // Captured once, for the learner and time at set-up. Switching the learner later leaves owner
    // and key on the first one, which the stale-key test relies on.
    void SetUp() override {
        LibraryTest::SetUp();
        owner = AdaptiveChainStore::context(nullptr);
        key = AdaptiveSkillLibrary::key(nullptr, "plain3");
        now = Clock::instance().unix_seconds();
    }
    // An at of 0 means now, so a real timestamp of 0 has to be set on the event afterwards. The
    // fingerprint comes from the question name alone, so a question keeps one fingerprint whatever
    // the phase.
    json answer(const std::string& question, const std::string& phase = "diagnostic", qint64 at = 0) {
        return {{"correct", true},          {"assisted", false},       {"question_id", question},
                {"session_id", "s1"},       {"phase", phase},          {"fingerprint", AdaptiveBankPrint(question)},
                {"option_id", "a"},         {"timestamp", at ? at : now}};
    }
    static std::string AdaptiveBankPrint(const std::string& q) { return Crypto::sha256_hex(QByteArray::fromStdString(q)).toStdString(); }
    // Saves the skill's state with this history and records its last answer.
    json win_history(json history) {
        const json state = {{"schema_version", 1}, {"skill_id", "plain3"}, {"status", "improving"},
                            {"history", std::move(history)}, {"review_due", 0}};
        // The save has to come first: record_mcq receives no event, so the answer can reach it
        // only through the stored state.
        EXPECT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, "plain3", key, state));
        return LearningJourneyStore::record_mcq(nullptr, "plain3", key);
    }
    // Replaces the stored history with this one answer, so remembering earlier questions is left
    // to the ledger.
    json win(const std::string& q, const std::string& phase = "diagnostic") { return win_history(json::array({answer(q, phase)})); }
    QString ledger() const { return LearningJourneyStore::file_path(owner); }
    QString owner, key;
    qint64 now = 0;
};

TEST_F(LedgerTest, WinsCountFreshAnswersThreeADay) {
    const json first = win("q1");
    EXPECT_EQ(first["added"], true);
    EXPECT_EQ(first["count"], 1);
    EXPECT_EQ(first["message"], "حللت سؤالًا صحيحًا بنفسك؛ خطوة طيبة في التعلم. (1/3)");
    EXPECT_EQ(win("q1")["added"], false);  // the same item again
    const json assisted = win("q2", "support");
    EXPECT_EQ(assisted["message"], "خطوة صحيحة في التدريب. أحسنت المراجعة والمحاولة. (2/3)");
    EXPECT_EQ(win("q3", "transfer")["message"], "نجحت في سؤال تحقق مستقل. (3/3)");
    const json fourth = win("q4");
    // q4 is a new question, but three wins fill the day. The reply is a bare refusal with no error
    // or count.
    EXPECT_EQ(fourth, json({{"added", false}}));
    const json snap = LearningJourneyStore::snapshot(nullptr);
    EXPECT_EQ(snap["count"], 3);
    EXPECT_EQ(snap["complete"], true);
    // Three wins moved the counter three times; the repeated q1 and the refused q4 did not.
    EXPECT_EQ(LearningJourneyStore::revision(), 3);
    // The file keeps a field it does not know.
    json stored;
    ASSERT_TRUE(JsonFile::parse(slurp(ledger()), stored));
    stored["extra"] = {{"k", 1}};
    ASSERT_TRUE(Files::atomic_write(ledger(), JsonFile::dump_compact(stored)));

    // After midnight the count is 0; the first win of the day keeps `seen`.
    Clock::instance().advance_ms(24 * 3600 * 1000);
    // Without this, new answers would carry yesterday's time and fall outside the accepted window.
    now = Clock::instance().unix_seconds();
    EXPECT_EQ(LearningJourneyStore::snapshot(nullptr)["count"], 0);
    EXPECT_EQ(LearningJourneyStore::snapshot(nullptr)["complete"], false);
    // Seen items outlast the day, so q1 earns nothing on the second day either.
    EXPECT_EQ(win("q1")["added"], false);
    EXPECT_EQ(win("q5", "practice")["count"], 1);
    ASSERT_TRUE(JsonFile::parse(slurp(ledger()), stored));
    // q1, q2, q3 and q5 make four; q4 was refused and left no trace. Wins start over with the day
    // and hold q5 alone.
    EXPECT_EQ(stored["seen"].size(), 4u);
    EXPECT_EQ(stored["wins"].size(), 1u);
    // The event says it was not assisted, but the practice phase counts as assisted by itself.
    EXPECT_EQ(stored["wins"][0]["assisted"], true);
    EXPECT_EQ(stored["extra"], json({{"k", 1}}));
}

TEST_F(LedgerTest, EventTimesAndPhases) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        bool added;
        const char* type;
        bool assisted;
    };
    // The window runs from 300 s before now to 60 s after it, both ends included. A time must be a
    // whole number of seconds, though a real holding one will do. time is read when timestamp is
    // missing. The phase sets the type, and a hint marks a delayed review as assisted.
    const Case cases[] = {
        {"300 s old", [this](json& e) { e["timestamp"] = now - 300; }, true, "practice", false},
        {"301 s old", [this](json& e) { e["timestamp"] = now - 301; }, false, "", false},
        {"60 s ahead", [this](json& e) { e["timestamp"] = now + 60; }, true, "practice", false},
        {"61 s ahead", [this](json& e) { e["timestamp"] = now + 61; }, false, "", false},
        {"at 0", [](json& e) { e["timestamp"] = 0; }, false, "", false},
        {"a real with a fraction", [this](json& e) { e["timestamp"] = double(now) + 0.5; }, false, "", false},
        {"a whole real", [this](json& e) { e["timestamp"] = double(now); }, true, "practice", false},
        {"time without timestamp", [this](json& e) { e.erase("timestamp"); e["time"] = now; }, true, "practice", false},
        {"delayed", [](json& e) { e["phase"] = "delayed"; }, true, "review", false},
        {"delayed with a hint", [](json& e) { e["phase"] = "delayed"; e["assisted"] = true; }, true, "review", true},
        {"practice", [](json& e) { e["phase"] = "practice"; }, true, "practice", true},
        {"wrong", [](json& e) { e["correct"] = false; }, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise q1 would count as already seen from the case before.
        QFile::remove(ledger());
        json event = answer("q1");
        c.change(event);
        const json result = win_history(json::array({event}));
        EXPECT_EQ(result["added"], c.added);
        if (!c.added) continue;
        json stored;
        ASSERT_TRUE(JsonFile::parse(slurp(ledger()), stored));
        EXPECT_EQ(stored["wins"][0]["type"], c.type);
        EXPECT_EQ(stored["wins"][0]["assisted"], c.assisted);
    }
}

TEST_F(LedgerTest, TheSameItemCountsAgainAfter128NewerKeys) {
    ASSERT_EQ(win("q0")["added"], true);
    json seen = json::array();
    // 127 keys plus q0 fill the list to 128. They are appended after q0, which leaves q0 the
    // oldest and first to go.
    for (int i = 1; i <= 127; ++i) seen.push_back(Crypto::sha256_hex(QByteArray::number(i)).toStdString());
    json stored;
    ASSERT_TRUE(JsonFile::parse(slurp(ledger()), stored));
    // A ledger with a win whose key is not in seen is unreadable, and q9 is about to push q0 out,
    // so the q0 win has to go first.
    stored["wins"] = json::array();
    for (const json& k : seen) stored["seen"].push_back(k);
    ASSERT_EQ(stored["seen"].size(), 128u);
    ASSERT_TRUE(Files::atomic_write(ledger(), JsonFile::dump_compact(stored)));
    EXPECT_EQ(win("q0")["added"], false);  // still remembered
    EXPECT_EQ(win("q9")["added"], true);   // pushes q0 out
    EXPECT_EQ(win("q0")["added"], true);
}

TEST_F(LedgerTest, DamagedLedgersAreReportedAndLeftAlone) {
    ASSERT_EQ(win("q0")["added"], true);
    json good;
    ASSERT_TRUE(JsonFile::parse(slurp(ledger()), good));
    const std::string k0 = good["seen"][0];
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* error;
    };
    // Builds a damaged copy when called and leaves good as it was. good is held by reference, so
    // it has to outlive the cases.
    const auto with = [&good](std::function<void(json&)> change) {
        return [&good, change] {
            json v = good;
            change(v);
            return JsonFile::dump_compact(v);
        };
    };
    // Two kinds of trouble are told apart: a ledger that breaks its rules gives ledger_read, while
    // one that is sound but dated ahead of the clock gives clock.
    const Case cases[] = {
        {"foreign owner", with([](json& v) { v["owner"] = std::string(64, 'a'); }), "ledger_read"},
        {"duplicate seen", with([&](json& v) { v["seen"].push_back(k0); }), "ledger_read"},
        {"63-character key", with([](json& v) { v["seen"].push_back(std::string(63, 'b')); }), "ledger_read"},
        {"win missing from seen", with([](json& v) { v["wins"][0]["key"] = std::string(64, 'c'); }), "ledger_read"},
        {"unknown type", with([](json& v) { v["wins"][0]["type"] = "bonus"; }), "ledger_read"},
        {"bad day", with([](json& v) { v["day"] = "2026/09/15"; }), "ledger_read"},
        {"not JSON", [] { return QByteArray("{\"schema\":"); }, "ledger_read"},
        {"tomorrow", with([](json& v) { v["day"] = "2026-09-16"; }), "clock"},
        {"updated 301 s ahead", with([this](json& v) { v["updated_at"] = now + 301; }), "clock"},
        {"32769 bytes", with([](json& v) { v["pad"] = ""; }), "ledger_read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes();
        if (std::string(c.name) == "32769 bytes") {
            json v = good;
            // Adding the field costs 9 bytes before its content: a comma, five for the quoted
            // name, a colon and two quotes. The filler then brings the file to exactly 32769, one
            // over the limit.
            v["pad"] = std::string(32769 - JsonFile::dump_compact(good).size() - 9, 'x');
            bytes = JsonFile::dump_compact(v);
            ASSERT_EQ(bytes.size(), 32769);
        }
        ASSERT_TRUE(Files::atomic_write(ledger(), bytes));
        // Taken before the attempt: a refused win must leave both the counter and the bytes on
        // disk unchanged.
        const qint64 revision = LearningJourneyStore::revision();
        EXPECT_EQ(win("q7")["error"], c.error);
        EXPECT_EQ(slurp(ledger()), bytes);
        EXPECT_EQ(LearningJourneyStore::revision(), revision);
        if (std::string(c.error) == "ledger_read") {
            EXPECT_EQ(LearningJourneyStore::snapshot(nullptr)["ok"], false);
            EXPECT_EQ(LearningJourneyStore::progress_line(nullptr),
                      "تعذر قراءة خطواتك المحفوظة؛ لم نستبدلها. يمكنك متابعة التدريب.");
        }
    }
    // Exactly 32768 bytes still loads.
    json v = good;
    v["pad"] = std::string(32768 - JsonFile::dump_compact(good).size() - 9, 'x');
    const QByteArray bytes = JsonFile::dump_compact(v);
    ASSERT_EQ(bytes.size(), 32768);
    ASSERT_TRUE(Files::atomic_write(ledger(), bytes));
    EXPECT_EQ(LearningJourneyStore::snapshot(nullptr)["ok"], true);
}

TEST_F(LedgerTest, EachLearnerHasALedgerAndAStaleKeyAddsNothing) {
    ASSERT_EQ(win("q1")["added"], true);
    const QString first = ledger();
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    // key was made for the first learner and no longer fits the current one, so nothing is added
    // to either ledger.
    EXPECT_EQ(LearningJourneyStore::record_mcq(nullptr, "plain3", key), json({{"added", false}}));
    EXPECT_EQ(LearningJourneyStore::snapshot(nullptr)["count"], 0);
    learner.selected_year = QStringLiteral("5AS");
    // With the year 5AS the ledger is unavailable, and the snapshot is empty rather than a count
    // of 0.
    EXPECT_FALSE(LearningJourneyStore::available(nullptr));
    EXPECT_TRUE(LearningJourneyStore::snapshot(nullptr).empty());
    EXPECT_TRUE(QFile::exists(first));

    // A file where the folder should be: the save fails and the counter stays.
    QDir(Paths::data_dir()).rename(LearningJourneyStore::DIRECTORY, "moved");
    ASSERT_TRUE(Files::atomic_write(QDir(Paths::data_dir()).filePath(LearningJourneyStore::DIRECTORY), "x"));
    learner.selected_year = QStringLiteral("3AS");
    learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
    const qint64 revision = LearningJourneyStore::revision();
    // q2 is new and the learner has one win so far, so nothing but the save stands in its way.
    EXPECT_EQ(win("q2")["error"], "ledger_save");
    EXPECT_EQ(LearningJourneyStore::revision(), revision);
    // The file has to go first, because it occupies the name the folder is given back.
    QFile::remove(QDir(Paths::data_dir()).filePath(LearningJourneyStore::DIRECTORY));
    QDir(Paths::data_dir()).rename("moved", LearningJourneyStore::DIRECTORY);

    // The service answers the callers that reach it by name.
    learner.selected_year = QStringLiteral("3AS");
    learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
    LearningJourneyService service;
    // The pointer's type decides what the QVariant holds, here a QObject* and not the service's
    // own type.
    QObject* root = &service;
    EXPECT_EQ(MetaCall::value(&service, "snapshot", {QVariant::fromValue(root)}).toMap().value("count").toInt(), 1);
    QVariant reply;
    // The ASSERT is about the call reaching the method; the answer itself comes back in reply.
    ASSERT_TRUE(MetaCall::call(&service, "record_written",
                               {QVariant::fromValue(root), QStringLiteral("equations_4am"), QStringLiteral("x")}, &reply));
    EXPECT_FALSE(reply.toMap().value("added").toBool());
    SkillLibraryService library;
    EXPECT_EQ(MetaCall::value(&library, "entry", {QStringLiteral("ctx")}).toMap().value("title").toString(),
              QStringLiteral("مهارة السياقات"));
    EXPECT_TRUE(MetaCall::value(&library, "eligible", {QVariant::fromValue(root), QStringLiteral("plain3")}).toBool());
    EXPECT_TRUE(MetaCall::value(&library, "catalog", {}).toMap().contains("entries"));
}

// ---- the daily short mission ----

class MissionTest : public LedgerTest {
protected:
    // Questions run from q0 to q(n-1) in one session, so session(3) is the start of session(4) as
    // long as now stays the same.
    json session(int n, const std::string& sid = "s1", qint64 at = 0) {
        json events = json::array();
        for (int i = 0; i < n; ++i) events.push_back(answer("q" + std::to_string(i), "diagnostic", at ? at : now));
        for (json& e : events) e["session_id"] = sid;
        return events;
    }
    void store(const json& history) {
        const json state = {{"schema_version", 1}, {"skill_id", "plain3"}, {"status", "improving"},
                            {"history", history}, {"review_due", 0}};
        ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, "plain3", key, state));
    }
    json daily() {
        json v;
        EXPECT_TRUE(JsonFile::parse(slurp(TevDailyPractice::file_path(owner)), v));
        return v;
    }
};

TEST_F(MissionTest, CompletionsAreCountedOncePerMission) {
    const json events = session(4);
    store(events);
    // Round brackets copy the array; braces could wrap it in a second one.
    const json three(json::array({events[0], events[1], events[2]}));
    // The challenge: three then four events of one mission give one hash.
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, three));  // not the newest history
    EXPECT_TRUE(TevDailyPractice::complete(nullptr, "plain3", key, events));
    store(three);
    EXPECT_TRUE(TevDailyPractice::complete(nullptr, "plain3", key, three));
    store(events);
    EXPECT_TRUE(TevDailyPractice::complete(nullptr, "plain3", key, events));
    // Completions of session s1 with four, three and again four events leave one hash, so a
    // mission that grows is not counted twice.
    EXPECT_EQ(daily()["sessions"].size(), 1u);
    // A second mission adds a hash.
    json both = events;
    for (const json& e : session(3, "s2")) both.push_back(e);
    // The s2 events stand at the end of the history, so they are the newest three and complete on
    // their own.
    store(both);
    EXPECT_TRUE(TevDailyPractice::complete(nullptr, "plain3", key, session(3, "s2")));
    EXPECT_EQ(daily()["sessions"].size(), 2u);

    // Refusals.
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, session(2, "s2")));
    json fifteen = json::array();
    for (int i = 0; i < 15; ++i) fifteen.push_back(session(1, "s3")[0]);
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, fifteen));
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", "x", session(3, "s2")));
    json changed = session(3, "s2");
    // One changed field in one event is enough, since the events no longer match the stored ones.
    changed[1]["option_id"] = "b";
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, changed));

    // A new day empties the sessions and keeps the skill.
    ASSERT_TRUE(TevDailyPractice::choose_goal(nullptr, "plain3"));
    Clock::instance().advance_ms(24 * 3600 * 1000);
    now = Clock::instance().unix_seconds();
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, session(3, "s2")));  // 24 h old
    store(session(3, "s4"));
    EXPECT_TRUE(TevDailyPractice::complete(nullptr, "plain3", key, session(3, "s4")));
    EXPECT_EQ(daily()["sessions"].size(), 1u);
    EXPECT_EQ(daily()["skill"], "plain3");
    EXPECT_EQ(TevDailyPractice::selected(nullptr), "plain3");

    // The clock set back behind the stored day.
    Clock::instance().set_unix_ms(Clock::instance().unix_ms() - 2 * 24 * 3600 * 1000LL);
    now = Clock::instance().unix_seconds();
    store(session(3, "s5"));
    const QByteArray before = slurp(TevDailyPractice::file_path(owner));
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, session(3, "s5")));
    EXPECT_EQ(slurp(TevDailyPractice::file_path(owner)), before);
}

TEST_F(MissionTest, DamagedDailyRecordsDoNotLoad) {
    ASSERT_TRUE(TevDailyPractice::choose_goal(nullptr, "plain3"));
    const json good = daily();
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        bool loads;
    };
    const auto hashes = [](int n) {
        json out = json::array();
        for (int i = 0; i < n; ++i) out.push_back(Crypto::sha256_hex(QByteArray::number(i)).toStdString());
        return out;
    };
    // Two limits are met exactly and then passed by one: 20 and 21 sessions, 128 and 129
    // characters. Session hashes may not repeat.
    const Case cases[] = {
        {"20 hashes", [&](json& v) { v["sessions"] = hashes(20); }, true},
        {"21 hashes", [&](json& v) { v["sessions"] = hashes(21); }, false},
        {"a repeated hash", [&](json& v) { v["sessions"] = hashes(1); v["sessions"].push_back(v["sessions"][0]); }, false},
        {"128-character skill", [](json& v) { v["skill"] = std::string(128, 's'); }, true},
        {"129-character skill", [](json& v) { v["skill"] = std::string(129, 's'); }, false},
        {"another owner", [](json& v) { v["owner"] = std::string(64, 'a'); }, false},
        {"schema 2", [](json& v) { v["schema"] = 2; }, false},
        {"8193 bytes", [](json& v) { v["pad"] = std::string(8200, 'x'); }, false},
    };
    // A record near the cap is not grown past it by a completion.
    json full = good;
    // Fills the record to exactly 8192 bytes, with 9 of them for the field itself. One more
    // session hash would go over, so the completion is refused and the record still loads.
    full["pad"] = std::string(8192 - JsonFile::dump_compact(good).size() - 9, 'x');
    ASSERT_EQ(JsonFile::dump_compact(full).size(), 8192);
    ASSERT_TRUE(Files::atomic_write(TevDailyPractice::file_path(owner), JsonFile::dump_compact(full)));
    store(session(3));
    EXPECT_FALSE(TevDailyPractice::complete(nullptr, "plain3", key, session(3)));
    EXPECT_EQ(TevDailyPractice::load_data(nullptr)["ok"], true);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json v = good;
        c.change(v);
        const QByteArray bytes = JsonFile::dump_compact(v);
        ASSERT_TRUE(Files::atomic_write(TevDailyPractice::file_path(owner), bytes));
        EXPECT_EQ(TevDailyPractice::load_data(nullptr)["ok"], c.loads);
        // A record that does not load closes off the rest too: no goal can be chosen, none is
        // selected and opening reports CannotWrite, all without touching the file.
        if (c.loads) continue;
        EXPECT_FALSE(TevDailyPractice::choose_goal(nullptr, "plain3"));
        EXPECT_TRUE(TevDailyPractice::selected(nullptr).isEmpty());
        EXPECT_EQ(TevDailyPractice::open_daily(nullptr, "plain3"), SkillOpen::CannotWrite);
        EXPECT_EQ(slurp(TevDailyPractice::file_path(owner)), bytes);
    }
}

TEST_F(MissionTest, TheHandOffIsTakenOnce) {
    struct Case {
        const char* name;
        const char* skill;
        bool other_learner;
        bool mission;
    };
    const Case cases[] = {
        {"this skill", "plain3", false, true},
        {"another skill", "found", false, false},
        {"another learner", "plain3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
        // Without navigation the opening fails and leaves no hand-off.
        EXPECT_EQ(TevDailyPractice::open_daily(nullptr, "plain3"), SkillOpen::NotConfigured);
        EXPECT_FALSE(Node::has_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY));
        // Placed by hand, since an opening cannot succeed here. The owner is recorded before the
        // learner may be switched.
        Node::set_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY,
                       QVariantMap{{"owner", AdaptiveChainStore::context(nullptr)}, {"skill", "plain3"}});
        if (c.other_learner) learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
        EXPECT_EQ(TevDailyPractice::consume_request(nullptr, c.skill), c.mission);
        // The request is cleared even when it is for another skill or learner, so it cannot start
        // a mission later.
        EXPECT_FALSE(Node::has_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY));
        EXPECT_FALSE(TevDailyPractice::consume_request(nullptr, c.skill));
    }
    EXPECT_EQ(TevDailyPractice::open_daily(nullptr, "closed_x"), SkillOpen::Unauthorized);
}

TEST_F(MissionTest, AvoidLastMistakeDropsEveryCopyOfTheItem) {
    json wrong = answer("q2");
    wrong["correct"] = false;
    // answer() derives its fingerprint from the id alone; to match a row of the bank, the event
    // needs the fingerprint of the row itself.
    wrong["fingerprint"] = LearningEvidence::fingerprint(option_row("q2"));
    // The mistake is not the last event: a right answer to q3 follows it, and the mistake is still
    // found.
    json history = json::array({answer("q1"), wrong, answer("q3")});
    json copy = option_row("other_id");
    copy["display_math"] = option_row("q2")["display_math"];  // the same statement under another id
    const json bank = json::array({option_row("q1"), option_row("q2"), copy, option_row("q3")});
    AdaptiveChainEngine engine;
    engine.setup(bank, json{{"schema_version", 1}, {"history", history}}, now, "t");
    ASSERT_TRUE(TevDailyPractice::avoid_last_mistake(engine));
    // Four rows become two: q2 goes, and so does the copy, although its id and question text
    // differ.
    ASSERT_EQ(engine.bank().size(), 2u);
    EXPECT_EQ(engine.bank()[0]["id"], "q1");
    EXPECT_EQ(engine.bank()[1]["id"], "q3");

    AdaptiveChainEngine clean;
    clean.setup(bank, json{{"schema_version", 1}, {"history", {answer("q1")}}}, now, "t");
    EXPECT_FALSE(TevDailyPractice::avoid_last_mistake(clean));
    EXPECT_EQ(clean.bank().size(), 4u);
}

TEST(TevDailyScreenLabel, LongTitlesAreCut) {
    // Up to 32 characters pass whole; 33 are cut to 30 plus the ellipsis, 31 in all.
    EXPECT_EQ(TevDailyScreen::goal_label(QString(32, QChar(0x0628))), QString(32, QChar(0x0628)));
    EXPECT_EQ(TevDailyScreen::goal_label(QString(33, QChar(0x0628))), QString(30, QChar(0x0628)) + QStringLiteral("…"));
}
}  // namespace

namespace {
class DailyScreenTest : public OpenSkillTest {
protected:
    // EXPECT is used because a fatal ASSERT cannot leave a function that returns a value. The cast
    // gives null when another screen is up, which the callers check.
    TevDailyScreen* open() {
        ScreenRegistry::instance().add(TevDailyScreen::PATH, [] { return new TevDailyScreen; });
        stage->show();
        EXPECT_EQ(nav->change_scene(TevDailyScreen::PATH), NavStatus::Success);
        frames(3);
        return qobject_cast<TevDailyScreen*>(stage->current_screen());
    }
};

TEST_F(DailyScreenTest, PicksAGoalAndStartsOnce) {
    ASSERT_TRUE(TevDailyPractice::choose_goal(nullptr, "found"));
    TevDailyScreen* screen = open();
    ASSERT_TRUE(screen);
    QComboBox* goal = screen->findChild<QComboBox*>("DailyGoal");
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->currentData().toString(), "found");  // the stored goal is preselected
    EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
    EXPECT_TRUE(LayoutCheck::short_wrapped_labels(screen).isEmpty());
    goal->setCurrentIndex(goal->findData("plain3"));
    EXPECT_TRUE(screen->findChild<QLabel*>("DailyReason")->text().startsWith(
        QStringLiteral("هدفك: مهارة بلا مستوى (الأخيرة)\n")));

    // Another learner signs in: the press renders for them and opens nothing.
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    screen->begin();
    frames(2);
    EXPECT_EQ(stage->current_screen(), screen);
    EXPECT_FALSE(Node::has_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY));
    learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
    // Gives the screen time to notice that the first learner is back and to render again.
    seconds(1.1);

    // Two presses in one frame: one opening, and its hand-off survives the second press.
    screen->findChild<QComboBox*>("DailyGoal")->setCurrentIndex(
        screen->findChild<QComboBox*>("DailyGoal")->findData("plain3"));
    screen->begin();
    screen->begin();
    frames(3);
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), "plain3");
    EXPECT_TRUE(TevDailyPractice::consume_request(nullptr, "plain3"));
    EXPECT_NE(stage->current_screen(), screen);
}

TEST_F(DailyScreenTest, AnUnreadableRecordAndNoSkills) {
    const QString path = TevDailyPractice::file_path(AdaptiveChainStore::context(nullptr));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(Files::atomic_write(path, "{broken"));
    TevDailyScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->findChild<QLabel*>("DailyUnreadable"));
    EXPECT_FALSE(screen->findChild<QComboBox*>("DailyGoal"));
    EXPECT_EQ(slurp(path), QByteArray("{broken"));

    QFile::remove(path);
    // No skill fits this learner: ctx names the level 1AS, but its contexts take precedence.
    learn("1AS", "science_core");
    seconds(1.1);  // a new learner context: rendered again
    frames(2);
    EXPECT_EQ(screen->findChild<QLabel*>("DailyReason")->text(), QStringLiteral("لا يوجد مسار مهارة مناسب لهذا المستوى والشعبة بعد."));
    EXPECT_FALSE(screen->findChild<KitButton*>("DailyBegin"));
}
}  // namespace
