/*
 * Checks AdaptiveChainStore from three sides: which states and keys it accepts, how loads, saves
 * and the summary cache treat the file on disk, and how the key is derived from the current
 * learner. Most states start as good_state() with one thing changed; they go to disk through
 * save_state(), or as raw bytes where the store would refuse them. They come back through
 * load_state() or load_summary() as an object holding ok with either a state or an error name. The
 * file tests use a fixed key and need no profile, while LearnerContextTest ties that key to a
 * concrete learner.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "learner/review/AdaptiveChainStore.h"
#include "engine/Files.h"
#include "engine/Numbers.h"
#include "engine/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// What context() returns for the 1AS science_core profile in LearnerContextTest. If the derivation
// changes, that test fails, while the file tests go on working, since they only need 64 lower-case
// hex digits.
const QString KEY = QStringLiteral("6bdd34b8afe04de24f12609b34c3c9c33d4bfb6188e9f4add4036a2d96d9a0d8");

json event() { return {{"correct", true}, {"assisted", false}, {"question_id", "q1"}, {"session_id", "s1"}}; }

// Holds just the four required fields; the rows that erase one of them are all refused. Each call
// builds a new object, so a test may change its copy freely.
json good_state() {
    return {{"schema_version", 1}, {"status", "improving"}, {"history", json::array({event()})}, {"review_due", 0}};
}

// Two counts sit right on their bounds: family_count 14 is the highest accepted, as 15 is refused,
// and distinct_items 0 is the lowest, as -1 is refused.
json evidence() {
    return {{"policy_version", 1},   {"scope", "varied_bank_sample"}, {"sufficient", true},
            {"varied", false},       {"free_proof_assessed", false},  {"independent_correct", 3},
            {"distinct_items", 0},   {"family_count", 14}};
}

json list_of(std::size_t n, const json& entry) { return json(std::vector<json>(n, entry)); }

// Reads past the store, with no size cap, so the checks do not depend on the code under test. A
// file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AdaptiveChainStoreTest : public AppFixture {
protected:
    QString path() const { return AdaptiveChainStore::state_path(KEY); }
    // Writes raw bytes without the store's checks, which is how invalid files get on disk. A
    // failed ASSERT here only leaves put(); the calling test is marked failed but runs on.
    void put(const QByteArray& bytes) const { ASSERT_TRUE(Files::atomic_write(path(), bytes)); }
};

TEST_F(AdaptiveChainStoreTest, AcceptanceRules) {
    const std::string hex64(64, 'a');
    struct Case {
        const char* name;
        // A std::function and not a plain function pointer, because the row with 64 hex digits
        // captures hex64.
        std::function<void(json&)> change;
        bool valid;
    };
    // Numbers are judged by value, so 1.0 passes as schema version 1 while the text "1" does not.
    // The fractional counts guard against checking after truncation: 14.5 would become 14 and -0.5
    // would become 0, both inside the bounds. Lists are tried on both sides of their limit, 2000
    // accepted and 2001 refused.
    const Case cases[] = {
        {"the base state", [](json&) {}, true},
        {"fields outside the rules are kept", [](json& s) { s["notes"] = {{"any", 1}}; }, true},
        {"not an object", [](json& s) { s = json::array({s}); }, false},
        {"schema_version missing", [](json& s) { s.erase("schema_version"); }, false},
        {"schema_version 2", [](json& s) { s["schema_version"] = 2; }, false},
        {"schema_version 1.0", [](json& s) { s["schema_version"] = 1.0; }, true},
        {"schema_version as text", [](json& s) { s["schema_version"] = "1"; }, false},
        {"status needs_support", [](json& s) { s["status"] = "needs_support"; }, true},
        {"status not_assessed", [](json& s) { s["status"] = "not_assessed"; }, true},
        {"status stable_initial", [](json& s) { s["status"] = "stable_initial"; }, true},
        {"status unknown", [](json& s) { s["status"] = "mastered"; }, false},
        {"status missing", [](json& s) { s.erase("status"); }, false},
        {"history missing", [](json& s) { s.erase("history"); }, false},
        {"history not a list", [](json& s) { s["history"] = json::object(); }, false},
        {"history empty", [](json& s) { s["history"] = json::array(); }, true},
        {"history of 2000", [](json& s) { s["history"] = list_of(2000, event()); }, true},
        {"history of 2001", [](json& s) { s["history"] = list_of(2001, event()); }, false},
        {"event without assisted", [](json& s) { s["history"][0].erase("assisted"); }, false},
        {"event correct as text", [](json& s) { s["history"][0]["correct"] = "true"; }, false},
        {"event empty question_id", [](json& s) { s["history"][0]["question_id"] = ""; }, false},
        {"event without session_id", [](json& s) { s["history"][0].erase("session_id"); }, false},
        {"event not an object", [](json& s) { s["history"][0] = "q1"; }, false},
        {"review_due missing", [](json& s) { s.erase("review_due"); }, false},
        {"review_due -1", [](json& s) { s["review_due"] = -1; }, false},
        {"review_due 0", [](json& s) { s["review_due"] = 0; }, true},
        {"review_due fractional", [](json& s) { s["review_due"] = 1789000000.5; }, true},
        {"review_due as text", [](json& s) { s["review_due"] = "5"; }, false},
        {"exposed_questions empty", [](json& s) { s["exposed_questions"] = json::array(); }, true},
        {"exposed_questions with an empty text", [](json& s) { s["exposed_questions"] = {"q1", ""}; }, false},
        {"exposed_questions not a list", [](json& s) { s["exposed_questions"] = "q1"; }, false},
        {"exposed_assessment with a number", [](json& s) { s["exposed_assessment"] = {5}; }, false},
        {"exposed_assessment of 2001", [](json& s) { s["exposed_assessment"] = list_of(2001, "q"); }, false},
        {"fingerprints of 64 hex", [&](json& s) { s["exposed_fingerprints"] = {hex64, std::string(64, 'F')}; }, true},
        {"fingerprint of 63 hex", [](json& s) { s["exposed_fingerprints"] = {std::string(63, 'a')}; }, false},
        {"fingerprint with a g", [](json& s) { s["exposed_fingerprints"] = {std::string(63, 'a') + "g"}; }, false},
        {"last_evidence complete", [](json& s) { s["last_evidence"] = evidence(); }, true},
        {"family_count 15", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["family_count"] = 15; }, false},
        {"family_count 14.5", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["family_count"] = 14.5; }, false},
        {"distinct_items -0.5", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["distinct_items"] = -0.5; }, false},
        {"distinct_items -1", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["distinct_items"] = -1; }, false},
        {"limited scope", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["scope"] = "limited_bank_sample"; }, true},
        {"other scope", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["scope"] = "full_bank"; }, false},
        {"policy_version 2", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"]["policy_version"] = 2; }, false},
        {"sufficient missing", [](json& s) { s["last_evidence"] = evidence(); s["last_evidence"].erase("sufficient"); }, false},
        {"last_evidence not an object", [](json& s) { s["last_evidence"] = json::array(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json state = good_state();
        c.change(state);
        EXPECT_EQ(AdaptiveChainStore::valid_state(state), c.valid);
        // The loader applies the same rules to what it reads.
        put(QByteArray::fromStdString(state.dump()));
        // The dump keeps 1.0 as 1.0, so the loader meets the same number type as valid_state() did
        // above.
        const json loaded = AdaptiveChainStore::load_state(KEY);
        EXPECT_EQ(loaded["ok"], c.valid);
        if (!c.valid) EXPECT_EQ(loaded["error"], "invalid_saved_state");
    }
}

TEST_F(AdaptiveChainStoreTest, KeysOtherThanWhatContextMakesAreRefused) {
    // The path row is "../" plus 61 digits, 64 characters in all, so its length is right and only
    // the character check can refuse it. The same holds for the row ending in g.
    const struct {
        const char* name;
        QString key;
        bool valid;
    } cases[] = {
        {"64 lower-case digits", KEY, true},
        {"63 digits", KEY.left(63), false},
        {"65 digits", KEY + QLatin1Char('0'), false},
        {"a letter beyond f", KEY.left(63) + QLatin1Char('g'), false},
        {"upper case", KEY.toUpper(), false},
        {"a path", QStringLiteral("../") + KEY.left(61), false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdaptiveChainStore::valid_key(c.key), c.valid);
        if (c.valid) continue;
        EXPECT_EQ(AdaptiveChainStore::load_state(c.key)["error"], "invalid_context");
        EXPECT_EQ(AdaptiveChainStore::load_summary(c.key)["error"], "invalid_context");
        EXPECT_FALSE(AdaptiveChainStore::save_state(c.key, good_state()));
    }
    // The valid row leaves the loop before any load or save, so the folder could only come from a
    // refused key. Refusal has to happen before anything is created on disk.
    EXPECT_FALSE(QDir(data_path("adaptive_chain")).exists());
}

TEST_F(AdaptiveChainStoreTest, LoadReportsEachFailureAndLeavesTheFileAlone) {
    // The second row is sound JSON that lacks review_due. In the third, the byte 0xff can never
    // occur in UTF-8, so the text fails before its schema_version is even looked at.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"not JSON", "{\"schema_version\": 1,", "invalid_saved_state"},
        {"JSON breaking a rule", R"({"schema_version":1,"status":"improving","history":[]})", "invalid_saved_state"},
        {"not UTF-8", "{\"schema_version\": \"\xff\"}", "invalid_saved_state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        EXPECT_EQ(AdaptiveChainStore::load_state(KEY)["error"], c.error);
        EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["error"], c.error);
        EXPECT_EQ(slurp(path()), c.bytes);
        // The cache is asked by absolute path. A failed load must leave no entry there, or a later
        // call could be answered with a summary of a file that was refused.
        EXPECT_FALSE(AdaptiveChainStore::summary_cached(QFileInfo(path()).absoluteFilePath()));
    }
    ASSERT_TRUE(QFile::remove(path()));
    // A missing file is not an error: it reads as ok with an empty state, which is how a learner
    // with nothing saved yet looks.
    EXPECT_EQ(AdaptiveChainStore::load_state(KEY), (json{{"ok", true}, {"state", json::object()}}));
    ASSERT_TRUE(QDir().mkpath(path()));  // a folder where the file should be
    EXPECT_EQ(AdaptiveChainStore::load_state(KEY)["error"], "read_failed");
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["error"], "read_failed");
}

TEST_F(AdaptiveChainStoreTest, TheSizeCapHoldsAtExactlyTwoMebibytes) {
    QByteArray text = QByteArray::fromStdString(good_state().dump());
    text.append(QByteArray(AdaptiveChainStore::MAX_BYTES - text.size(), ' '));  // JSON allows trailing blanks
    put(text);
    EXPECT_EQ(AdaptiveChainStore::load_state(KEY)["ok"], true);
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["ok"], true);
    // One byte over the cap. The added blank changes nothing in the JSON, so the size alone is the
    // reason for the refusal.
    put(text + ' ');
    EXPECT_EQ(AdaptiveChainStore::load_state(KEY)["error"], "file_too_large");
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["error"], "file_too_large");
    // The load at the exact cap had succeeded for this path, so this also shows that a later
    // failed load leaves no earlier summary behind.
    EXPECT_FALSE(AdaptiveChainStore::summary_cached(QFileInfo(path()).absoluteFilePath()));
}

TEST_F(AdaptiveChainStoreTest, SaveWritesSortedTabbedJsonThatLoadsBack) {
    json state = good_state();
    state["zeta"] = "نص";
    // Given as b before a; the file must have them sorted, at the nested level as well as at the
    // top.
    state["alpha"] = {{"b", 1}, {"a", 2}};
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, state));
    const QByteArray text = slurp(path());
    EXPECT_TRUE(text.startsWith("{\n\t\"alpha\": {\n\t\t\"a\": 2,\n\t\t\"b\": 1\n\t},\n\t\"history\""));
    // The write goes through a temporary file, and none may be left over after a successful save.
    EXPECT_TRUE(Files::temporaries_of(path()).isEmpty());
    EXPECT_EQ(AdaptiveChainStore::load_state(KEY)["state"], state);
    // The same key in another directory is a separate file, so nothing is found there.
    EXPECT_EQ(AdaptiveChainStore::load_state(KEY, QStringLiteral("adaptive_skills_v2"))["state"], json::object());
}

TEST_F(AdaptiveChainStoreTest, RefusedSavesLeaveTheEarlierFileByteIdentical) {
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, good_state()));
    const QByteArray before = slurp(path());
    json too_large = good_state();
    // The text alone is as long as the cap, so the JSON around it pushes the file over. Unknown
    // fields are otherwise accepted, which leaves size as the only ground for refusal.
    too_large["notes"] = std::string(AdaptiveChainStore::MAX_BYTES, 'x');
    json broken = good_state();
    broken["review_due"] = -1;
    EXPECT_FALSE(AdaptiveChainStore::save_state(KEY, too_large));
    EXPECT_FALSE(AdaptiveChainStore::save_state(KEY, broken));
    EXPECT_EQ(slurp(path()), before);
}

TEST_F(AdaptiveChainStoreTest, AFileWhereAFolderShouldBeRefusesTheSave) {
    // A plain file takes the place of a folder the save has to create, once as the last part of
    // the path and once as its parent. The save must report failure and not clear the blocker out
    // of its way.
    const struct {
        const char* name;
        QString blocker;
        QString directory;
    } cases[] = {
        {"the store's folder", QStringLiteral("adaptive_chain"), QStringLiteral("adaptive_chain")},
        {"a parent folder", QStringLiteral("stores"), QStringLiteral("stores/adaptive_skills_v2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Files::atomic_write(data_path(c.blocker), "keep"));
        EXPECT_FALSE(AdaptiveChainStore::save_state(KEY, good_state(), c.directory));
        EXPECT_EQ(slurp(data_path(c.blocker)), "keep");
    }
}

TEST_F(AdaptiveChainStoreTest, SummaryFieldsAndDefaults) {
    json full = good_state();
    // The fractions show that times are cut and not rounded: 1789000000.9 is expected as
    // 1789000000, not as 1789000001.
    full.update({{"review_due", 1789000000.9}, {"updated_at", 1788000000.2}, {"cause", "sign_rule"},
                 {"cause_confidence", "high"}, {"last_evidence", evidence()}, {"skill_id", "chain_rule"}});
    json bare = good_state();
    bare["history"] = json::array();
    // The summaries are compared whole, so an extra field fails too. The second row has no
    // skill_id: unlike cause or cause_confidence, it gets no default and is left out when the
    // state lacks it. has_history is false for an empty list, not just for a missing one.
    const struct {
        const char* name;
        json state;
        json summary;
    } cases[] = {
        {"every field", full,
         {{"status", "improving"}, {"review_due", 1789000000}, {"updated_at", 1788000000}, {"cause", "sign_rule"},
          {"has_history", true}, {"cause_confidence", "high"}, {"last_evidence", evidence()},
          {"skill_id", "chain_rule"}}},
        {"defaults", bare,
         {{"status", "improving"}, {"review_due", 0}, {"updated_at", 0}, {"cause", "unknown"},
          {"has_history", false}, {"cause_confidence", "none"}, {"last_evidence", json::object()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows save to the same path, so the second summary is right only if the first is not
        // served again from the cache.
        ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, c.state));
        EXPECT_EQ(AdaptiveChainStore::load_summary(KEY), (json{{"ok", true}, {"state", c.summary}}));
    }
}

// Loading leaves a bad file as it is; the save that would replace it keeps it aside first, also
// when this run never read it.
TEST_F(AdaptiveChainStoreTest, ASaveKeepsAnUnusableFileAsideByteForByte) {
    // Balanced brackets 100,000 levels deep in only 200,000 bytes, far below the size cap, so the
    // file is read and its depth has to be dealt with.
    const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
    const QByteArray good = QByteArray::fromStdString(good_state().dump());
    // chopped(1) takes off the closing brace so that another field can be added. The nest under an
    // unknown key is the sharpest of the three: such a field is otherwise accepted whatever it
    // holds, so depth alone must refuse it.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"truncated", good.left(good.size() / 2), "invalid_saved_state"},
        {"wrong root type", "[" + good + "]", "invalid_saved_state"},
        {"NaN", R"({"schema_version":1,"status":"improving","history":[],"review_due":NaN})", "invalid_saved_state"},
        {"-5", R"({"schema_version":1,"status":"improving","history":[],"review_due":-5})", "invalid_saved_state"},
        {"nested at the top", deep, "invalid_saved_state"},
        {"nested in a field", R"({"schema_version":1,"status":"improving","review_due":0,"history":)" + deep + "}",
         "invalid_saved_state"},
        {"nested under an unknown key", good.chopped(1) + ",\"zz\":" + deep + "}", "invalid_saved_state"},
        {"50 MB", good.chopped(1) + ",\"pad\":\"" + QByteArray(50 * 1024 * 1024, 'x') + "\"}", "file_too_large"},
    };
    for (const auto& c : cases) {
        // The unread pass shows that the save inspects the existing file itself and does not rely
        // on an earlier load having found it bad.
        for (const bool read_first : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (read_first ? ", read first" : ", never read"));
            // The pointer difference is the row's index, so each pass has its own folder, such as
            // read_0 and unread_0. With a shared folder the count of kept files below would grow
            // with each pass.
            const QString folder = read_first ? QStringLiteral("read_%1").arg(&c - cases) : QStringLiteral("unread_%1").arg(&c - cases);
            const QString file = AdaptiveChainStore::state_path(KEY, folder);
            ASSERT_TRUE(Files::atomic_write(file, c.bytes));
            if (read_first) {
                EXPECT_EQ(AdaptiveChainStore::load_state(KEY, folder)["error"], c.error);
                EXPECT_EQ(AdaptiveChainStore::load_summary(KEY, folder)["error"], c.error);
                // Compared inside EXPECT_TRUE so that a mismatch does not print both byte arrays,
                // which reach 50 MB in the last row.
                EXPECT_TRUE(slurp(file) == c.bytes);
            }
            ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, good_state(), folder));
            const QStringList kept = QFileInfo(file).dir().entryList({QFileInfo(file).fileName() + ".unreadable-*"});
            // Asserted, not just expected, because first() below needs a non-empty list.
            ASSERT_EQ(kept.size(), 1);
            EXPECT_TRUE(slurp(QFileInfo(file).dir().filePath(kept.first())) == c.bytes);
            EXPECT_EQ(AdaptiveChainStore::load_state(KEY, folder)["state"], good_state());
        }
    }
    // A good file is simply replaced.
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, good_state()));
    // The second save is the one that matters, as it meets a valid file already in place. Nothing
    // may be set aside then, or copies would pile up with each ordinary save.
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, good_state()));
    EXPECT_TRUE(QFileInfo(path()).dir().entryList({"*.unreadable-*"}).isEmpty());
}

TEST_F(AdaptiveChainStoreTest, SummaryTimesAreHeldToWhatATimeCanBe) {
    // The numbers are pasted in as text so the parser meets them unaltered. 18446744073709551616
    // is 2^64, one more than an unsigned 64-bit integer holds; 9223372036854775808 is 2^63, which
    // fits unsigned but would turn negative in a qint64 and end up as 0 instead of the maximum.
    // Negative values are tried only on updated_at, since a negative review_due makes the whole
    // state invalid.
    const struct {
        const char* name;
        QByteArray due, updated;
        qint64 summary_due, summary_updated;
    } cases[] = {
        {"1e300", "1e300", "1e300", Numbers::MAX_UNIX, Numbers::MAX_UNIX},
        {"-5", "0", "-5", 0, 0},
        {"past 64 bits", "18446744073709551616", "9223372036854775808", Numbers::MAX_UNIX, Numbers::MAX_UNIX},
        {"far below", "0", "-1e19", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(R"({"schema_version":1,"status":"improving","history":[],"review_due":)" + c.due + R"(,"updated_at":)" +
            c.updated + "}");
        const json summary = AdaptiveChainStore::load_summary(KEY)["state"];
        EXPECT_EQ(summary["review_due"], c.summary_due);
        EXPECT_EQ(summary["updated_at"], c.summary_updated);
    }
}

TEST_F(AdaptiveChainStoreTest, AStateTooDeepToReadBackIsNotSaved) {
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, good_state()));
    const QByteArray before = slurp(path());
    json deep = json::array();
    // Built from the inside out in a loop, each level moved into the next. Copying would walk the
    // whole nest again at each step.
    for (int i = 0; i < 100'000; ++i) deep = json::array({std::move(deep)});
    json state = good_state();
    state["notes"] = std::move(deep);
    EXPECT_FALSE(AdaptiveChainStore::valid_state(state));
    EXPECT_FALSE(AdaptiveChainStore::save_state(KEY, state));
    EXPECT_EQ(slurp(path()), before);
    json infinite = good_state();
    // Infinity passes a simple check for not being negative, so it has to be caught separately.
    infinite["review_due"] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(AdaptiveChainStore::save_state(KEY, infinite));  // it would be written as null
}

TEST_F(AdaptiveChainStoreTest, TheSummaryCacheFollowsTheFileBytes) {
    const QString absolute = QFileInfo(path()).absoluteFilePath();
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, good_state()));
    // Saving does not fill the cache; the entry appears with the first load_summary().
    EXPECT_FALSE(AdaptiveChainStore::summary_cached(absolute));
    const json first = AdaptiveChainStore::load_summary(KEY);
    EXPECT_TRUE(AdaptiveChainStore::summary_cached(absolute));
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY), first);

    // Same length, other bytes: the fingerprint, not the size or time, decides.
    QByteArray changed = slurp(path());
    changed.replace("\"review_due\": 0", "\"review_due\": 7");
    // Written around save_state(), so nothing tells the cache about the change and the next load
    // has to notice it from the bytes.
    put(changed);
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["state"]["review_due"], 7);

    json saved = good_state();
    saved["status"] = "stable_initial";
    ASSERT_TRUE(AdaptiveChainStore::save_state(KEY, saved));
    // A save drops the entry for its path at once, without waiting for the next load to find the
    // bytes changed.
    EXPECT_FALSE(AdaptiveChainStore::summary_cached(absolute));
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["state"]["status"], "stable_initial");

    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(AdaptiveChainStore::load_summary(KEY)["state"], json::object());
    // Loading a missing file also removes its entry, so a deleted state does not live on in the
    // cache.
    EXPECT_FALSE(AdaptiveChainStore::summary_cached(absolute));
}

TEST_F(AdaptiveChainStoreTest, TheSummaryCacheDropsTheEarliestPathFirst) {
    const QByteArray text = QByteArray::fromStdString(good_state().dump());
    QStringList paths;
    // Runs one past the limit, so the last load needs a place and exactly one entry has to go.
    for (int i = 0; i <= AdaptiveChainStore::SUMMARY_CACHE_LIMIT; ++i) {
        const QString folder = QStringLiteral("skills_%1").arg(i);
        ASSERT_TRUE(Files::atomic_write(AdaptiveChainStore::state_path(KEY, folder), text));
        ASSERT_EQ(AdaptiveChainStore::load_summary(KEY, folder)["ok"], true);
        paths.append(QFileInfo(AdaptiveChainStore::state_path(KEY, folder)).absoluteFilePath());
        if (i == 1) {
            // Refreshing a present entry (new bytes) keeps its place in the queue.
            json other = good_state();
            other["review_due"] = 5;
            // skills_0 is loaded again after skills_1 has entered. If that moved it to the back of
            // the queue, skills_1 would be the one dropped at the end, and the checks below would
            // fail on both paths.
            ASSERT_TRUE(Files::atomic_write(AdaptiveChainStore::state_path(KEY, QStringLiteral("skills_0")),
                                            QByteArray::fromStdString(other.dump())));
            ASSERT_EQ(AdaptiveChainStore::load_summary(KEY, QStringLiteral("skills_0"))["state"]["review_due"], 5);
        }
    }
    EXPECT_FALSE(AdaptiveChainStore::summary_cached(paths.first()));
    for (int i = 1; i < paths.size(); ++i) EXPECT_TRUE(AdaptiveChainStore::summary_cached(paths[i])) << i;
}

class LearnerContextTest : public AppFixture {
protected:
    // The registry is emptied before its services are deleted, so that it never holds pointers to
    // freed objects, and both happen before the base fixture is taken down.
    void TearDown() override {
        Services::clear();
        qDeleteAll(owned);
        AppFixture::TearDown();
    }
    template <class T>
    T* own(const QString& name, T* service) {
        owned.append(service);
        Services::add(name, service);
        return service;
    }
    // Also keeps services that a test has since unregistered with Services::clear(). They stay
    // alive until TearDown(), so replacing a profile halfway through a test frees nothing early.
    QList<QObject*> owned;
};

TEST_F(LearnerContextTest, TheKeyIsTheHashOfIdentityYearStreamAndTag) {
    own("Profile", new FakeProfile("1AS", "science_core"));
    // With no sign-in service registered, the identity falls back to the profile's student id with
    // the prefix local.
    EXPECT_EQ(AdaptiveChainStore::identity(), "local:stu_0123456789abcdef01234567");
    EXPECT_EQ(AdaptiveChainStore::context(), KEY);
}

TEST_F(LearnerContextTest, IdentityTakesTheFirstAccountThatIsNotBlank) {
    // Blankness is judged on the trimmed id, but the id itself is used as it stands: " g-1 "
    // counts as filled and gives "GoogleAuth: g-1 ", spaces included, while three spaces pass the
    // turn to Facebook.
    const struct {
        const char* name;
        const char* google;  // null: no service
        const char* facebook;
        const char* student;
        const char* identity;
    } cases[] = {
        {"Google first", "g-1", "fb-1", "stu_1", "GoogleAuth:g-1"},
        {"Google held untrimmed", " g-1 ", nullptr, "stu_1", "GoogleAuth: g-1 "},
        {"blank Google, Facebook next", "   ", "fb-1", "stu_1", "FacebookAuth:fb-1"},
        {"no sign-in services", nullptr, nullptr, "stu_1", "local:stu_1"},
        {"nothing at all", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the accounts of the row before; a null column means no service, and a leftover
        // one would still be found.
        Services::clear();
        own("Profile", new FakeProfile("2AS", "mathematics", c.student));
        if (c.google) own("GoogleAuth", new FakeAccount(c.google));
        if (c.facebook) own("FacebookAuth", new FakeAccount(c.facebook));
        EXPECT_EQ(AdaptiveChainStore::identity(), c.identity);
        const QString key = AdaptiveChainStore::context();
        // No identity must mean no key, so that learners who cannot be told apart do not end up
        // sharing one state file.
        EXPECT_EQ(key.isEmpty(), QString(c.identity).isEmpty());
        if (!key.isEmpty()) EXPECT_TRUE(AdaptiveChainStore::valid_key(key));
    }
}

TEST_F(LearnerContextTest, TheKeyFollowsAccountYearAndEffectiveStream) {
    // Starts from an empty registry each time, so a key depends only on the arguments given. The
    // profile is taken over by the fixture and freed in TearDown().
    auto key_of = [&](QObject* profile, const char* google = nullptr) {
        Services::clear();
        own("Profile", profile);
        if (google) own("GoogleAuth", new FakeAccount(google));
        return AdaptiveChainStore::context();
    };
    // The comparisons below each change one input against this base, so a different key can be put
    // down to that input alone.
    const QString base = key_of(new FakeProfile("3AS", "mathematics"));
    EXPECT_NE(key_of(new FakeProfile("2AS", "mathematics")), base);
    EXPECT_NE(key_of(new FakeProfile("3AS", "technical_math")), base);
    EXPECT_NE(key_of(new FakeProfile("3AS", "mathematics"), "g-1"), base);
    // A middle-school year hashes common_core whatever stream is stored.
    EXPECT_EQ(key_of(new FakeProfile("4AM", "mathematics")), key_of(new FakeProfile("4AM", "common_core")));
    // Also through a profile that only has the stored fields.
    auto* plain = new QObject;
    // setProperty() on a plain QObject adds dynamic properties, which property() reads like
    // declared ones. The equal key shows that mapping mathematics to common_core for 4AM needs no
    // help from the profile class.
    plain->setProperty("selected_year", "4AM");
    plain->setProperty("stream", "mathematics");
    plain->setProperty("student_id", "stu_0123456789abcdef01234567");
    EXPECT_EQ(key_of(plain), key_of(new FakeProfile("4AM", "common_core")));
    // Without a profile there is no learner, even when signed in.
    Services::clear();
    // The account alone would be enough for an identity, but year and stream come from the
    // profile, so the key stays empty.
    own("GoogleAuth", new FakeAccount("g-1"));
    EXPECT_EQ(AdaptiveChainStore::context(), QString());
}

}  // namespace
