/*
 * Checks how a diagnostic report is graded, validated, written and read back for the learner in
 * session. The row helper passes raw counts through Store::classify, report wraps such rows in the
 * envelope fields, and the tests hand the result to valid, save and load_report. SetUp registers
 * the fake learner before it asks for the context key, and that key then ties the reports, the
 * file path and the ownership checks together. The last test reads the same stored report through
 * the service as a QVariantMap.
 */
#include "MissionsFixture.h"
#include "support/FakeServices.h"

#include "engine/Files.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "missions/FocusDiagnosticService.h"
#include "missions/FocusDiagnosticStore.h"

#include <QFile>
#include <functional>

using nlohmann::json;
using Store = FocusDiagnosticStore;

namespace {
// A row of counts with ids prefix-1 … prefix-total, classified.
json row(int bt, int bc, int at, int ac, const std::string& prefix) {
    // One id is made per counted question, because valid refuses a row with fewer ids than its
    // total: row(2, 1, 1, 1, "q") gives q-1, q-2 and q-3. Rows in one report need different
    // prefixes, since an id shared by two rows is refused as well.
    json ids = json::array();
    for (int i = 1; i <= bt + at; ++i) ids.push_back(prefix + "-" + std::to_string(i));
    // The totals are sums of the two tiers, so a row starts out consistent. The stage is fixed
    // here, and a count edited afterwards does not update it.
    return Store::classify({{"total", bt + at}, {"correct", bc + ac}, {"basic_total", bt}, {"basic_correct", bc},
                            {"applied_total", at}, {"applied_correct", ac}, {"question_ids", ids}});
}
}  // namespace

class FocusDiagnosticStoreTest : public MissionsFixture {
protected:
    // A failed assertion here is fatal, so the test body does not run with an owner key of another
    // length. The profile has to be registered first, as the key depends on the learner.
    void SetUp() override {
        MissionsFixture::SetUp();
        Services::add(QStringLiteral("Profile"), &learner);
        owner = AdaptiveChainStore::context();
        ASSERT_EQ(owner.size(), 64);
    }
    json report(const json& modules) const {
        return {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true}, {"updated_at", 1789000000},
                {"modules", modules}};
    }
    QString file() const { return Store::path_of(owner); }
    // Registered by address, so changing stream or student_id on this member changes what the
    // store sees on its next call.
    FakeProfile learner{QStringLiteral("3AS"), QStringLiteral("mathematics")};
    QString owner;
};

// Basics decide first: 1/2 basic stays at stage 1 even with 2/2 applied, and so does a sample of
// one or no basic question, with its own label. With 2/2 basic, applied 2/2 gives stage 3, while a
// miss (1/2) or a short sample (1/1) gives stage 2.
TEST_F(FocusDiagnosticStoreTest, ClassifySetsStageAndLabel) {
    struct Case {
        int bt, bc, at, ac;
        int stage;
        const char* label;
    } cases[] = {
        {2, 2, 2, 2, 3, "نتيجة أولية مشجعة؛ نتحقق بحل مستقل"},
        {2, 2, 2, 1, 2, "أساسيات مشجعة؛ يحتاج التطبيق إلى تثبيت"},
        {2, 2, 1, 1, 2, "أساسيات مشجعة؛ يحتاج التطبيق إلى تثبيت"},
        {2, 1, 2, 2, 1, "راجع الأساسيات ثم اختبرها بأسئلة جديدة"},
        {1, 1, 2, 2, 1, "عينة محدودة؛ نبدأ بتثبيت الأساسيات"},
        {0, 0, 2, 2, 1, "عينة محدودة؛ نبدأ بتثبيت الأساسيات"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bc) + "/" + std::to_string(c.bt) + " " + std::to_string(c.ac) + "/" + std::to_string(c.at));
        // Just the four tier counts are passed, so classify has to work without total, correct or
        // question_ids.
        const json stats = {{"basic_total", c.bt}, {"basic_correct", c.bc}, {"applied_total", c.at}, {"applied_correct", c.ac}};
        const json before = stats;
        const json out = Store::classify(stats);
        EXPECT_EQ(out["recommended_stage"], c.stage);
        EXPECT_EQ(out["label"], c.label);
        EXPECT_EQ(out["basic_total"], c.bt);
        EXPECT_EQ(stats, before) << "the input is not changed";
    }
}

TEST_F(FocusDiagnosticStoreTest, ValidFollowsEveryRule) {
    // M1 holds 4/4 and M4 holds 1/3 with three ids, so both rows add up before a case touches
    // them. The assertion matters: if this report were refused, the false cases would pass for the
    // wrong reason.
    const json good = report({{"M1", row(2, 2, 2, 2, "a")}, {"M4", row(1, 0, 2, 1, "b")}});
    ASSERT_TRUE(Store::valid(good, owner));
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        bool valid;
    } cases[] = {
        {"counts stored as 2.0", [](json& r) { r["modules"]["M1"]["total"] = 4.0; r["modules"]["M1"]["basic_total"] = 2.0; }, true},
        {"no label", [](json& r) { r["modules"]["M1"].erase("label"); }, true},
        {"a count of 2.5", [](json& r) { r["modules"]["M1"]["basic_correct"] = 2.5; }, false},
        {"a count as text", [](json& r) { r["modules"]["M1"]["correct"] = "4"; }, false},
        {"a count missing", [](json& r) { r["modules"]["M1"].erase("applied_correct"); }, false},
        {"stage 3 with 1/2 basic",
         [](json& r) {
             // Lowering correct to 3 along with basic_correct keeps the sum right (1 + 2), so what
             // remains wrong is the stage 3 worked out from the old counts.
             r["modules"]["M1"]["basic_correct"] = 1;
             r["modules"]["M1"]["correct"] = 3;
         },
         false},
        {"one id in two rows", [](json& r) { r["modules"]["M4"]["question_ids"][0] = "a-1"; }, false},
        {"an id twice in a row", [](json& r) { r["modules"]["M1"]["question_ids"][1] = "a-1"; }, false},
        {"an empty id", [](json& r) { r["modules"]["M1"]["question_ids"][1] = ""; }, false},
        {"an id of 256 characters", [](json& r) { r["modules"]["M1"]["question_ids"][1] = std::string(256, 'x'); }, true},
        {"an id of 257 characters", [](json& r) { r["modules"]["M1"]["question_ids"][1] = std::string(257, 'x'); }, false},
        {"fewer ids than total", [](json& r) { r["modules"]["M1"]["question_ids"].erase(3); }, false},
        {"tiers not adding up", [](json& r) { r["modules"]["M4"]["total"] = 4; }, false},
        {"three applied", [](json& r) { r["modules"]["M4"] = row(0, 0, 3, 3, "b"); }, false},
        {"another owner", [](json& r) { r["owner"] = std::string(64, 'a'); }, false},
        {"schema 1", [](json& r) { r["schema"] = 1; }, false},
        {"schema 2.0", [](json& r) { r["schema"] = 2.0; }, true},
        {"not completed", [](json& r) { r["completed"] = false; }, false},
        {"completed as 1", [](json& r) { r["completed"] = 1; }, false},
        {"updated_at 0", [](json& r) { r["updated_at"] = 0; }, false},
        {"no modules", [](json& r) { r["modules"] = json::object(); }, false},
        {"module M10", [](json& r) { r["modules"]["M10"] = r["modules"]["M1"]; r["modules"].erase("M1"); }, false},
        {"module MR", [](json& r) { r["modules"]["MR"] = r["modules"]["M1"]; r["modules"].erase("M1"); }, false},
        {"a row that is no object", [](json& r) { r["modules"]["M4"] = json::array(); }, false},
        {"no object", [](json& r) { r = json::array(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one change from leaking into the next verdict.
        json r = good;
        c.change(r);
        EXPECT_EQ(Store::valid(r, owner), c.valid);
    }
    EXPECT_FALSE(Store::valid(good, QString())) << "no owner";
}

// The report is tied to the learner both when reading and when writing. Switching the stream away
// and back shows that the first file is untouched, not merely hidden.
TEST_F(FocusDiagnosticStoreTest, SaveThenLoadIsTheCurrentLearnersOnly) {
    const json r = report({{"M2", row(2, 1, 1, 1, "q")}});
    ASSERT_TRUE(Store::save(nullptr, owner, r));
    EXPECT_EQ(Store::load_report(), r);
    EXPECT_EQ(QFile(file()).size(), qint64(r.dump().size())) << "compact";
    // Another stream is another key: it reads nothing and cannot write the first's file.
    learner.stream = QStringLiteral("technical_math");
    EXPECT_EQ(Store::load_report(), json::object());
    // The owner argument still matches the report, so the refusal comes from the current learner
    // having another key.
    EXPECT_FALSE(Store::save(nullptr, owner, r));
    learner.stream = QStringLiteral("mathematics");
    EXPECT_EQ(Store::load_report(), r);
    learner.student_id.clear();
    EXPECT_EQ(Store::load_report(), json::object()) << "no identity, no report";
}

TEST_F(FocusDiagnosticStoreTest, RefusedSaveKeepsTheOldFile) {
    ASSERT_TRUE(Store::save(nullptr, owner, report({{"M1", row(2, 2, 2, 2, "a")}})));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // Three applied questions break the limit on a tier although the sums and ids agree, so this
    // save fails on validity.
    json bad = report({{"M1", row(0, 0, 3, 3, "b")}});
    EXPECT_FALSE(Store::save(nullptr, owner, bad));
    // The ids reach 252 characters ("-4" after 250), still within the 256 allowed. The padding
    // alone then passes the byte limit, and the valid check above the save proves that size is the
    // cause of the refusal.
    json big = report({{"M1", row(2, 2, 2, 2, std::string(250, 'z'))}});
    big["padding"] = std::string(33000, 'p');
    ASSERT_TRUE(Store::valid(big, owner));
    EXPECT_FALSE(Store::save(nullptr, owner, big)) << "over 32,768 bytes";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(FocusDiagnosticStoreTest, ReadsAtMostTheSizeLimit) {
    const json r = report({{"M3", row(2, 2, 0, 0, "c")}});
    const std::string text = r.dump();
    // The limit is inclusive: a file of exactly MAX_BYTES loads, and one byte more gives the empty
    // object.
    for (qint64 size : {Store::MAX_BYTES, Store::MAX_BYTES + 1}) {
        SCOPED_TRACE(size);
        // Trailing spaces are still JSON, so only the size tells the two apart.
        const QByteArray bytes = QByteArray::fromStdString(text) + QByteArray(size - qint64(text.size()), ' ');
        // Written straight to the path, since save would not produce these bytes.
        ASSERT_TRUE(Files::atomic_write(file(), bytes));
        EXPECT_EQ(Store::load_report(), size <= Store::MAX_BYTES ? r : json::object());
    }
    // Cut-off text, an empty file, and JSON that is not an object all read as an empty object, so
    // callers get one shape to test for.
    for (const char* broken : {"{", "", "null", "[1]"}) {
        ASSERT_TRUE(Files::atomic_write(file(), QByteArray(broken)));
        EXPECT_EQ(Store::load_report(), json::object()) << broken;
    }
}

TEST_F(FocusDiagnosticStoreTest, ServiceServesTheReport) {
    FocusDiagnosticService service;
    // Nothing is saved yet, so the service answers with an empty map.
    EXPECT_TRUE(service.load_report(nullptr).isEmpty());
    ASSERT_TRUE(Store::save(nullptr, owner, report({{"M5", row(2, 2, 2, 2, "e")}})));
    const QVariantMap got = service.load_report(nullptr);
    EXPECT_EQ(got.value(QStringLiteral("schema")).toInt(), 2);
    EXPECT_EQ(got.value(QStringLiteral("modules")).toMap().value(QStringLiteral("M5")).toMap().value(QStringLiteral("recommended_stage")).toInt(), 3);
}
