/*
 * Checks the guided-steps catalog and the per-learner progress store against small module files
 * written to a temporary packaged directory. A fixture resets the catalog's cache, writes two
 * usable modules and registers a fake profile; the tests then change the files, the profile or the
 * saved bytes and look at the answers. The progress key is worked out from the current profile, so
 * switching learner also switches the file that the helpers read and write. Expected states are
 * built from one well-formed state with single fields replaced or removed.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/KilledWrite.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const json SCIENCE_STREAMS = {"mathematics", "technical_math", "experimental_sciences"};

json step(const char* kind = "number") { return {{"kind", kind}, {"prompt", "احسب"}, {"answer", "2"}}; }

// A calculation module of 3AS: t1 in three steps, t2 in two.
json chain_module() {
    // The counts here are what the state checks measure against: t1 has three steps, so an
    // unfinished guided state may stand at step 0, 1 or 2 and a finished one at 3. The transfer
    // question is a single step of its own, which is why an independent state finishes at 1.
    return {{"title", "قاعدة السلسلة"},
            {"level", "3AS"},
            {"streams", SCIENCE_STREAMS},
            {"kind", "calculation"},
            {"tasks",
             {{{"id", "t1"}, {"statement", "اشتق"}, {"steps", {step(), step("poly"), step("choice")}}, {"transfer", step()}},
              {{"id", "t2"}, {"statement", "اشتق"}, {"steps", {step(), step()}}, {"transfer", step()}}}}};
}

// A guided proof of 4AM: one task in two steps.
json thales_module() {
    // The task has no transfer question, unlike those of the calculation module. The extra braces
    // around it matter: they make tasks a list holding one object, where one level less would give
    // a bare object.
    return {{"title", "برهان طالس"},
            {"level", "4AM"},
            {"streams", {"common_core"}},
            {"kind", "guided_proof"},
            {"tasks", {{{"id", "p1"}, {"statement", "برهن"}, {"steps", {step("choice"), step("choice")}}}}}};
}

// A well-formed state of chain_3as, in its first task's second step.
json state() {
    // Steps count from 0, so step 1 goes with a history holding one event, for step 0. The task in
    // progress must also be in seen. Tests vary this value one field at a time, so it has to stay
    // valid itself or the refusals would prove nothing.
    return {{"schema", 1},      {"module", "chain_3as"}, {"phase", "guided"},   {"status", "not_assessed"},
            {"task", "t1"},     {"step", 1},             {"seen", {"t1"}},       {"streak", 0},
            {"review_due", 0},  {"assisted", false},     {"support_pending", false},
            {"finished", false},
            {"history", {{{"task", "t1"}, {"step", 0}, {"phase", "guided"}, {"correct", true}, {"assisted", false},
                          {"time", 1789000000}}}}};
}

// Replaces whole top-level values and does not merge lists: changing seen to t2 drops t1. Keys the
// base lacks are added. The base is taken by value, so the caller's object stays as it was.
json with(json base, const json& changes) {
    base.update(changes);
    return base;
}
json without(json base, const char* key) {
    base.erase(key);
    return base;
}

// A file that can't be opened and an empty one both give an empty array, so tests that need to
// know a file is absent ask QFile::exists instead.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Owns the fake profile and the module files of one test. The helpers look up key and path at each
// call instead of storing them, so they follow the latest call to learner().
class GuidedStepsTest : public AppFixture {
protected:
    // The cache hangs on the application object and could carry modules over from an earlier test,
    // so it is dropped before anything is read. The override must be set before the catalog is
    // asked for a module. Writing JSON null to each id first gives a file that parses but is no
    // object, which the catalog treats as unknown; the two real modules then overwrite their own.
    void SetUp() override {
        AppFixture::SetUp();
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        Paths::set_packaged_override(data_path("pkg"));
        // Modules this test does not write read as absent, not as the packaged ones behind the override.
        for (const QString& id : GuidedStepsCatalog::IDS) module_file(id, nullptr);
        module_file("chain_3as", chain_module());
        module_file("thales_4am", thales_module());
        learner("3AS", "mathematics");
    }
    // Drops the modules cached by this test, so that later tests in the same process read their
    // own files.
    void TearDown() override {
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        AppFixture::TearDown();
    }
    void module_file(const QString& id, const json& content) { raw_module_file(id, JsonFile::dump_compact(content)); }
    // Takes bytes, not JSON, so that a test can write text that does not parse. A failed assertion
    // returns from this helper only; the calling test is marked as failed but runs on.
    void raw_module_file(const QString& id, const QByteArray& bytes) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + GuidedStepsCatalog::file_of(id)), bytes));
    }
    // Assigning the new profile destroys the previous one, so it has to be registered again each
    // time. Services is given a plain pointer, while the fixture keeps ownership.
    void learner(const QString& year, const QString& stream) {
        profile = std::make_unique<FakeProfile>(year, stream);
        Services::add("Profile", profile.get());
    }
    // Depends on the profile registered at the moment of the call. A test that needs the former
    // learner's file after a switch must keep the key beforehand.
    QString key(const QString& id = "chain_3as") const { return GuidedStepsStore::key(nullptr, id); }
    QString path() const { return GuidedStepsStore::file_path(key()); }
    // Writes straight to the progress file, past the checks in save, so that loading can be tried
    // on content the store would refuse to write.
    void put(const QByteArray& bytes) const { ASSERT_TRUE(Files::atomic_write(path(), bytes)); }
    json load(const QString& id = "chain_3as") const { return GuidedStepsStore::load_state(nullptr, id); }
    bool save(const json& s) const { return GuidedStepsStore::save(nullptr, "chain_3as", key(), s); }

    std::unique_ptr<FakeProfile> profile;
};

json corrupt() { return {{"ok", false}, {"error", "corrupt"}}; }

TEST_F(GuidedStepsTest, TheCatalogListsItsModulesAndCopiesThem) {
    // The order is part of the expectation: available() lists chain_3as before limits_direct_3as,
    // as here.
    EXPECT_EQ(GuidedStepsCatalog::IDS,
              QStringList({"equations_4am", "thales_4am", "chain_3as", "limits_direct_3as", "limits_factor_3as",
                           "limits_conjugate_3as", "limits_infinity_3as"}));
    // An id outside the catalog gives an empty chapter, not an error.
    const struct {
        const char* id;
        const char* chapter;
    } chapters[] = {{"equations_4am", "M6"},     {"thales_4am", "M2"},        {"chain_3as", "M3"},
                    {"limits_direct_3as", "M2"}, {"limits_infinity_3as", "M2"}, {"unknown", ""}};
    for (const auto& c : chapters) EXPECT_EQ(GuidedStepsCatalog::chapter(c.id), c.chapter) << c.id;

    EXPECT_EQ(GuidedStepsCatalog::module("chain_3as"), chain_module());
    json copy = GuidedStepsCatalog::module("chain_3as");
    copy["tasks"].clear();
    EXPECT_EQ(GuidedStepsCatalog::module("chain_3as"), chain_module());  // the cache is not the caller's
    EXPECT_EQ(GuidedStepsCatalog::metadata("thales_4am"),
              json({{"id", "thales_4am"}, {"title", "برهان طالس"}, {"level", "4AM"}, {"streams", {"common_core"}},
                    {"kind", "guided_proof"}, {"task_count", 1}}));
    // Not a module, no file, or a file that is not an object: unknown.
    for (const char* id : {"chain_2as", "limits_direct_3as", ""}) {
        // The three ids fail for different reasons: chain_2as is not in the catalog,
        // limits_direct_3as is but its file holds null, and the last is empty. All must give an
        // empty object, and none may be eligible.
        EXPECT_EQ(GuidedStepsCatalog::module(id), json::object()) << id;
        EXPECT_EQ(GuidedStepsCatalog::metadata(id), json::object()) << id;
        EXPECT_FALSE(GuidedStepsCatalog::eligible(nullptr, id)) << id;
    }
}

TEST_F(GuidedStepsTest, ModuleFilesAreReadOnceAndABrokenOneAgainUntilItReads) {
    // This first read is what fills the cache. Without it the rewritten file below would be the
    // first one read, and the count would be 0 instead of 2.
    ASSERT_EQ(GuidedStepsCatalog::metadata("chain_3as")["task_count"], 2);
    module_file("chain_3as", with(chain_module(), {{"tasks", json::array()}}));
    EXPECT_EQ(GuidedStepsCatalog::metadata("chain_3as")["task_count"], 2);  // kept for the process's life
    EXPECT_TRUE(Node::has_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY));

    // The first and last are valid JSON of the wrong type, the middle one is cut off. None may be
    // remembered as a result, or the good file written after the loop would never be seen.
    for (const QByteArray& broken : {QByteArray("[1, 2]"), QByteArray("{\"title\": "), QByteArray("\"text\"")}) {
        raw_module_file("limits_direct_3as", broken);
        EXPECT_EQ(GuidedStepsCatalog::metadata("limits_direct_3as"), json::object()) << broken.constData();
    }
    module_file("limits_direct_3as", with(chain_module(), {{"title", "النهايات المباشرة"}}));
    EXPECT_EQ(GuidedStepsCatalog::metadata("limits_direct_3as")["title"], "النهايات المباشرة");
}

TEST_F(GuidedStepsTest, EligibilityFollowsTheProfilesYearAndEffectiveStream) {
    module_file("limits_direct_3as", with(chain_module(), {{"title", "النهايات"}}));
    // Expected entries carry just id and title. The 2AS row is empty because no module has that
    // level, and lettres_philo because the stream is missing from the 3AS modules' lists. The 4AM
    // row passes mathematics, yet the common_core module is offered.
    const struct Case {
        const char* year;
        const char* stream;
        json available;
    } cases[] = {
        {"3AS", "mathematics", {{{"id", "chain_3as"}, {"title", "قاعدة السلسلة"}}, {{"id", "limits_direct_3as"}, {"title", "النهايات"}}}},
        {"3AS", "lettres_philo", json::array()},
        {"4AM", "mathematics", {{{"id", "thales_4am"}, {"title", "برهان طالس"}}}},  // common_core in 4AM
        {"2AS", "mathematics", json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream);
        learner(c.year, c.stream);
        EXPECT_EQ(GuidedStepsCatalog::available(nullptr), c.available);
        // Runs over the whole catalog, so eligible() must agree with available() on the modules
        // left out as well as on those listed.
        for (const QString& id : GuidedStepsCatalog::IDS) {
            bool listed = false;
            for (const json& entry : c.available) listed = listed || entry["id"] == id.toStdString();
            EXPECT_EQ(GuidedStepsCatalog::eligible(nullptr, id), listed) << id.toStdString();
        }
    }
    Services::remove("Profile");
    EXPECT_FALSE(GuidedStepsCatalog::eligible(nullptr, "chain_3as"));
    EXPECT_EQ(GuidedStepsCatalog::available(nullptr), json::array());
}

TEST_F(GuidedStepsTest, TheProgressKeyIsTheLearnerKeyAndTheModule) {
    const QString context = AdaptiveChainStore::context();
    // 64 is the length of a SHA-256 digest in hex. Checking it first makes sure the hash below is
    // built on a real learner context and not on an empty one.
    ASSERT_EQ(context.size(), 64);
    EXPECT_EQ(key(), QString::fromLatin1(QCryptographicHash::hash((context + "|chain_3as").toUtf8(),
                                                                  QCryptographicHash::Sha256).toHex()));
    EXPECT_NE(key("chain_3as"), key("thales_4am"));
    // An empty key stands for "no progress file possible": it is returned for an id outside the
    // catalog and, below, for a profile without a student id.
    EXPECT_EQ(key("chain_2as"), "");
    EXPECT_EQ(path(), data_path("guided_steps_v1/" + key() + ".json"));
    profile->student_id.clear();
    EXPECT_EQ(key(), "");
}

TEST_F(GuidedStepsTest, StatesAreCheckedWholeAgainstTheModule) {
    // Doubles above 2^53 are spaced 2 apart, so 2^53 + 1 can't be written as one. This is the
    // first double past the accepted bound of 2^53.
    const double too_big = 9007199254740994.0;  // 2^53 + 2
    // Each row changes the base state just enough to test one rule. Fractions are cut after the
    // sign check: 1.7 counts as step 1, but -0.5 is refused although cutting it would give 0. A
    // finished state must stand exactly at its step count, with no support question waiting. For
    // t1 that count is 3 in guided and practice, and 1 in independent and retention, where only
    // the transfer question is asked.
    const struct Case {
        const char* name;
        json value;
        bool valid;
    } cases[] = {
        {"the base state", state(), true},
        {"schema 1.0", with(state(), {{"schema", 1.0}}), true},
        {"no schema", without(state(), "schema"), false},
        {"schema 2", with(state(), {{"schema", 2}}), false},
        {"schema as text", with(state(), {{"schema", "1"}}), false},
        {"another module", with(state(), {{"module", "thales_4am"}}), false},
        {"an unknown phase", with(state(), {{"phase", "exam"}}), false},
        {"an unknown status", with(state(), {{"status", "mastered"}}), false},
        {"every status", with(state(), {{"status", "guided_review"}}), true},
        {"seen not a list", with(state(), {{"seen", "t1"}}), false},
        {"201 seen", with(state(), {{"seen", json(std::vector<std::string>(201, "t1"))}}), false},
        {"200 seen", with(state(), {{"seen", json(std::vector<std::string>(200, "t1"))}}), true},
        {"201 events", with(state(), {{"history", json(std::vector<json>(201, state()["history"][0]))}}), false},
        {"no history", without(state(), "history"), false},
        {"finished as text", with(state(), {{"finished", "no"}}), false},
        {"no assisted", without(state(), "assisted"), false},
        {"no streak", without(state(), "streak"), false},
        {"a negative step", with(state(), {{"step", -1}}), false},
        {"a fraction of a step, cut", with(state(), {{"step", 1.7}}), true},
        {"a negative fraction", with(state(), {{"step", -0.5}}), false},
        {"review due 1e300", with(state(), {{"review_due", 1e300}}), false},
        {"streak beyond 2^53", with(state(), {{"streak", too_big}}), false},
        {"review due 2^53", with(state(), {{"review_due", 9007199254740992.0}}), true},
        {"review due a huge integer", with(state(), {{"review_due", std::uint64_t(1) << 62}}), false},
        {"a task not in the module", with(state(), {{"task", "t9"}, {"seen", {"t9"}}}), false},
        {"seen without the task", with(state(), {{"seen", {"t2"}}}), false},
        {"seen with an unknown task", with(state(), {{"seen", {"t1", "t9"}}}), false},
        {"seen with a number", with(state(), {{"seen", {"t1", 3}}}), false},
        {"an unfinished task at its step count", with(state(), {{"step", 3}}), false},
        {"a finished task at its step count", with(state(), {{"step", 3}, {"finished", true}}), true},
        {"a finished task below its step count", with(state(), {{"step", 2}, {"finished", true}}), false},
        {"finished with a support question waiting",
         with(state(), {{"step", 3}, {"finished", true}, {"support_pending", true}}), false},
        {"a support question on an unfinished step", with(state(), {{"support_pending", true}}), true},
        {"independent: the one check step finished", with(state(), {{"phase", "independent"}, {"step", 1}, {"finished", true}}), true},
        {"retention: finished at the task's steps", with(state(), {{"phase", "retention"}, {"step", 3}, {"finished", true}}), false},
        {"independent: unfinished at step 0", with(state(), {{"phase", "independent"}, {"step", 0}}), true},
        {"practice counts every step", with(state(), {{"phase", "practice"}, {"step", 3}, {"finished", true}}), true},
        {"an event without correct", with(state(), {{"history", {{{"task", "t1"}, {"assisted", false}}}}}), false},
        {"an event that is not an object", with(state(), {{"history", {1}}}), false},
        {"not an object", json::array({state()}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(GuidedStepsStore::valid(c.value, "chain_3as"), c.valid) << c.name;

    // In a guided proof every phase counts the task's own steps.
    const json proof = {{"schema", 1},       {"module", "thales_4am"}, {"phase", "independent"}, {"status", "improving"},
                        {"task", "p1"},      {"step", 2},              {"seen", {"p1"}},          {"streak", 1},
                        {"review_due", 0},   {"assisted", false},      {"support_pending", false}, {"finished", true},
                        {"history", json::array()}};
    // p1 has two steps, so a finished proof stands at 2 even in the independent phase; at 1, where
    // a calculation module would be done, it is refused. The empty history is accepted.
    EXPECT_TRUE(GuidedStepsStore::valid(proof, "thales_4am"));
    EXPECT_FALSE(GuidedStepsStore::valid(with(proof, {{"step", 1}}), "thales_4am"));
    EXPECT_FALSE(GuidedStepsStore::valid(state(), "limits_direct_3as"));  // a module without its file
}

TEST_F(GuidedStepsTest, LoadingChecksAccessIdentitySizeAndContentInThatOrder) {
    // A missing file is not an error: the caller gets ok with an empty state, and can tell a fresh
    // start from damaged progress.
    EXPECT_EQ(load(), json({{"ok", true}, {"state", json::object()}}));  // never opened
    put(JsonFile::dump_compact(state()));
    EXPECT_EQ(load(), json({{"ok", true}, {"state", state()}}));

    // This parses well but breaks a rule between fields, as the current task t1 is not in seen. It
    // gives the same error as text that does not parse.
    put(JsonFile::dump_compact(with(state(), {{"seen", {"t2"}}})));
    EXPECT_EQ(load(), corrupt());
    put("{\"schema\":1,");
    EXPECT_EQ(load(), corrupt());
    // Deep nesting within the cap is rejected without running out of stack.
    put("{\"history\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}");
    EXPECT_EQ(load(), corrupt());

    // The cap, checked before parsing: a whole state padded to the cap reads, one byte more does not.
    QByteArray text = JsonFile::dump_compact(state());
    // Trailing spaces are legal in JSON, so the padding changes the size and nothing else. The
    // extra byte then yields "read" and not "corrupt", which shows that size is what refused it.
    text += QByteArray(GuidedStepsStore::MAX_BYTES - text.size(), ' ');
    put(text);
    EXPECT_EQ(load()["ok"], true);
    put(text + ' ');
    EXPECT_EQ(load(), json({{"ok", false}, {"error", "read"}}));

    EXPECT_EQ(load("thales_4am"), json({{"ok", false}, {"error", "access"}}));  // a 4AM module for a 3AS learner
    learner("3AS", "lettres_philo");
    EXPECT_EQ(load(), json({{"ok", false}, {"error", "access"}}));
    // Gives access back before the id is cleared, so that the missing identity is the reason for
    // the refusal.
    learner("3AS", "mathematics");
    profile->student_id.clear();
    EXPECT_EQ(load(), json({{"ok", false}, {"error", "identity"}}));
}

TEST_F(GuidedStepsTest, SavingNeedsAccessTheSameLearnerAndAValidStateWithinTheCap) {
    ASSERT_TRUE(save(state()));
    EXPECT_FALSE(slurp(path()).contains('\n'));
    EXPECT_EQ(load()["state"], state());
    // Step 2 is the last unfinished position of t1, so this is still a valid state, and saving it
    // must replace the first one.
    const json next = with(state(), {{"step", 2}});
    ASSERT_TRUE(save(next));
    EXPECT_EQ(load()["state"], next);
    const QByteArray before = slurp(path());

    // Kept as callables so that each attempt runs inside the loop, with the file compared to its
    // earlier bytes right after it. The first is invalid because t1 can't be finished at step 1;
    // the last passes the cap through its note alone.
    const struct Case {
        const char* name;
        std::function<bool()> save;
    } refused[] = {
        {"an invalid state", [&] { return save(with(state(), {{"finished", true}})); }},
        {"an empty key", [&] { return GuidedStepsStore::save(nullptr, "chain_3as", "", state()); }},
        {"another module's key", [&] { return GuidedStepsStore::save(nullptr, "chain_3as", key("thales_4am"), state()); }},
        {"a state past the cap", [&] {
             return save(with(state(), {{"note", std::string(GuidedStepsStore::MAX_BYTES, 'x')}}));
         }},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(c.save()) << c.name;
        EXPECT_EQ(slurp(path()), before) << c.name;
    }

    // A key taken before a stream switch: refused, and the other learner's file is untouched.
    const QString taken = key();
    // technical_math is among the module's streams, so access still holds and the refusal comes
    // from the key no longer matching the learner. From here path() names the new learner's file,
    // which must not have been created.
    learner("3AS", "technical_math");
    EXPECT_FALSE(GuidedStepsStore::save(nullptr, "chain_3as", taken, next));
    EXPECT_EQ(slurp(GuidedStepsStore::file_path(taken)), before);
    EXPECT_FALSE(QFile::exists(path()));

    // Without access nothing is written, even with the learner's own key.
    learner("4AM", "");
    EXPECT_FALSE(GuidedStepsStore::save(nullptr, "chain_3as", key(), state()));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(GuidedStepsTest, AWriteStoppedBeforeItsRenameLeavesTheProgressWhole) {
    ASSERT_TRUE(save(state()));
    const QByteArray before = slurp(path());
    // The new state is a valid one on purpose: save would turn an invalid one away before writing,
    // and the unchanged file would then say nothing about an interrupted write.
    write_and_die([&] { save(with(state(), {{"step", 2}})); });
    EXPECT_EQ(slurp(path()), before);
    EXPECT_EQ(load()["state"], state());
}

}  // namespace
