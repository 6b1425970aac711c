/*
 * Checks how the bridge turns saved skill progress, guided steps and a diagnostic report into
 * ranked study rows, and how one of those rows is chosen over the older recommendation. The tests
 * save states through the fixture, ask for the live rows at a fixed time and compare their order,
 * texts and keys. A fake diagnostic store supplies reports in most tests, while the last test goes
 * through the real store. The comparison function is also tested by itself, because sorting relies
 * on it being consistent.
 */
#include "NextStepFixture.h"

#include "adaptive/AdaptiveStudyBridge.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/RevisionEngine.h"
#include "missions/FocusDiagnosticService.h"
#include "missions/FocusDiagnosticStore.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using nlohmann::json;

namespace {
// "skill_id action priority" of each row, in order.
std::vector<std::string> ranked(const json& rows) {
    std::vector<std::string> out;
    // A missing action prints as "-" and a missing priority as -1, so an incomplete row shows up
    // as a mismatch instead of throwing.
    for (const json& r : rows)
        out.push_back(r.value("skill_id", "") + " " + r.value("action", "-") + " " + std::to_string(r.value("priority", -1)));
    return out;
}

class StudyBridgeTest : public NextStepFixture {
protected:
    void SetUp() override {
        NextStepFixture::SetUp();
        // The fake is registered under the name the bridge looks up, so a test can set a report
        // directly without saving one.
        Services::add(QStringLiteral("FocusDiagnosticStore"), &diagnostic);
    }
    void report(qint64 at, const json& modules) { diagnostic.report = {{"updated_at", at}, {"modules", modules}}; }
    FakeFocusDiagnostic diagnostic;
};

// Each case saves some progress or a report and lists only the rows expected at the top. Rows
// below them aren't compared, so a case states just what its own input changes.
TEST_F(StudyBridgeTest, RowsRankByTheirPriorityTable) {
    const qint64 day = 86400;
    struct Case {
        const char* name;
        std::function<void()> given;
        std::vector<std::string> top;  // the first rows of the list
    };
    const Case cases[] = {
        {"nothing known: every skill initial, guided modules without history left out", [] {},
         {"base_powers initial 10", "base_signs initial 10", "sk_a initial 10"}},
        {"a due review is first whatever the status",
         [&] {
             // The status alone would give support at 80, but the review fell due a minute before
             // now, so the row becomes retention at 100.
             json s = state("sk_e", "needs_support", now - 60, 2);
             save(s);
         },
         {"sk_e retention 100", "base_powers initial 10"}},
        {"support with its foundation before it; a second skill routed there adds no second row",
         [&] {
             // Both skills lead to base_signs, which gets a single foundation row at 90 and loses
             // its initial row. The two support rows tie at 80, and sk_b comes first because its
             // update, 9, is later than 7.
             pattern("sk_a", 7);
             pattern("sk_b", 9);
         },
         {"base_signs foundation 90", "sk_b support 80", "sk_a support 80", "base_powers initial 10"}},
        {"a practised foundation gives no row",
         [&] {
             pattern("sk_a");
             // base_signs already has an answer of its own, so it is listed as practice at 40 and
             // not as a foundation at 90.
             save(state("base_signs", "improving", 0, 1));
         },
         {"sk_a support 80", "base_signs practice 40", "base_powers initial 10"}},
        {"a module 3 of 4 gives 35 to its first untouched skill",
         [&] { report(now - day, {{"M2", {{"total", 4}, {"correct", 3}}}}); },
         {"sk_c diagnostic_followup 35", "base_powers initial 10"}},
        {"4 of 4 gives 25", [&] { report(now - day, {{"M2", {{"total", 4}, {"correct", 4}}}}); },
         {"sk_c diagnostic_followup 25", "base_powers initial 10"}},
        {"a report 31 days old gives none", [&] { report(now - 31 * day, {{"M2", {{"total", 4}, {"correct", 3}}}}); },
         {"base_powers initial 10"}},
        {"a report from the future gives none", [&] { report(now + 60, {{"M2", {{"total", 4}, {"correct", 3}}}}); },
         {"base_powers initial 10"}},
        {"a damaged report gives none",
         [&] {
             // The report is set directly because the helper takes only a number for the time, and
             // this case needs text there.
             diagnostic.report = {{"updated_at", "today"}, {"modules", {{"M2", {{"total", 4}, {"correct", 3}}}}}};
         },
         {"base_powers initial 10"}},
        {"a module record of the wrong shape gives none",
         [&] { report(now, {{"M2", {{"total", "4"}, {"correct", 3}}}, {"M4", json::array()}}); }, {"base_powers initial 10"}},
        {"total 1 gives none", [&] { report(now, {{"M2", {{"total", 1}, {"correct", 0}}}}); }, {"base_powers initial 10"}},
        {"a module with answers gives none",
         [&] {
             // One answered skill in M2 is enough to drop the follow-up for the whole module, so
             // even the untouched sk_c gets no row from the report.
             save(state("sk_d", "improving", 0, 1));
             report(now, {{"M2", {{"total", 4}, {"correct", 1}}}});
         },
         {"sk_d practice 40", "base_powers initial 10"}},
        {"a guided_completed module with a review date gives 55",
         [&] { save_guided(guided("guided_completed", now + day)); },
         {"chain_3as independent 55", "base_powers initial 10"}},
        {"a guided module answered independently without review gives 55",
         [&] { save_guided(guided("improving", 0, "independent")); }, {"chain_3as independent 55"}},
        {"a guided module needing support",
         [&] { save_guided(guided("needs_support", 0, "independent")); }, {"chain_3as support 80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has run SetUp once for the whole test; running it again for each case
        // gives the case a fresh start. The fake store is a member that SetUp only registers
        // again, so its report has to be cleared by hand.
        SetUp();
        diagnostic.report = json::object();
        c.given();
        const json rows = AdaptiveStudyBridge::live(nullptr, now);
        const std::vector<std::string> got = ranked(rows);
        // This has to be fatal: the next line builds a range from the first rows, which would run
        // past the end of a shorter list.
        ASSERT_GE(got.size(), c.top.size());
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + std::ptrdiff_t(c.top.size())), c.top);
    }
}

TEST_F(StudyBridgeTest, RowsCarryTheirTextsKeysAndModules) {
    pattern("sk_a", 7);
    save_guided(guided("guided_completed"));
    const json rows = AdaptiveStudyBridge::live(nullptr, now);
    ASSERT_GE(rows.size(), 3u);
    // The positions follow from the priorities: foundation 90, support 80, then the guided module
    // at 55.
    const json& foundation = rows[0];
    EXPECT_EQ(foundation["title"], "ابدأ بالقاعدة: قاعدة الإشارات");
    EXPECT_EQ(foundation["reason"], "تكرر نمط خطأ في «مهارة أ». نتحقق من هذه القاعدة أولًا، ثم نعود للمهارة الأصلية؛ السبب ما زال احتمالًا.");
    // The row mixes two skills: its key belongs to base_signs, the skill to open, while its time,
    // 7, comes from the error pattern recorded for sk_a.
    EXPECT_EQ(foundation["context_key"], AdaptiveSkillLibrary::key(nullptr, "base_signs").toStdString());
    EXPECT_EQ(foundation["updated_at"], 7);
    EXPECT_EQ(foundation["module"], "M5");
    const json& support = rows[1];
    EXPECT_EQ(support["title"], "تدريب علاجي: مهارة أ");
    EXPECT_EQ(support["reason"], "السبب المحتمل المسجل: خطأ في الإشارة. نراجع القاعدة ونتحقق بسؤال آخر، دون تشخيص يقيني.");
    EXPECT_EQ(support["status_label"], "تحتاج دعمًا");
    const json& written = rows[2];
    EXPECT_EQ(written["kind"], "guided_steps");
    EXPECT_EQ(written["context_key"], GuidedStepsStore::key(nullptr, "chain_3as").toStdString());
    EXPECT_EQ(written["updated_at"], now - 50);  // the last history entry's time
    EXPECT_EQ(written["status_label"], "يحتاج تحققًا مستقلًا");
    // An unreadable row has exactly its documented fields.
    Files::atomic_write(skill_file("sk_e"), "{");
    for (const json& row : AdaptiveStudyBridge::live(nullptr, now))
        if (row["skill_id"] == "sk_e") {
            // The exact count catches an extra field that checks on single names would miss.
            EXPECT_EQ(row.size(), 8u);
            EXPECT_EQ(row["title"], "تعذر قراءة تقدم المهارة");
            EXPECT_EQ(row["actionable"], false);
        }
    // A finished module whose every task was seen gives no row.
    json done = guided("guided_completed");
    // The finished flag, the step and the list of seen tasks are set together, so nothing in the
    // module is left to offer.
    done["finished"] = true;
    done["step"] = 2;
    done["seen"] = {"ch1", "ch2"};
    save_guided(done);
    for (const json& row : AdaptiveStudyBridge::live(nullptr, now)) EXPECT_NE(row["skill_id"], "chain_3as");
}

TEST_F(StudyBridgeTest, FeaturedPicksTheFirstActionableRow) {
    // Only initial rows: the catalog row.
    json row = AdaptiveStudyBridge::featured(nullptr, now);
    // Initial rows alone don't single out a skill, so the row points to the catalog with an empty
    // skill id and the learner's general key.
    EXPECT_EQ(row["action"], "catalog");
    EXPECT_EQ(row["skill_id"], "");
    EXPECT_EQ(row["skill_title"], "مهارات 3AS");
    EXPECT_EQ(row["context_key"], AdaptiveChainStore::context().toStdString());
    // A practised skill is featured itself.
    save(state("sk_c", "improving", 0, 1));
    EXPECT_EQ(AdaptiveStudyBridge::featured(nullptr, now)["skill_id"], "sk_c");
    // Without a learner context key every row is unreadable: the first is featured, not actionable.
    learner.student_id.clear();
    row = AdaptiveStudyBridge::featured(nullptr, now);
    EXPECT_EQ(row["skill_id"], "base_powers");
    EXPECT_EQ(row["actionable"], false);
    // A year without skills or modules features nothing.
    learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
    learner.selected_year = QStringLiteral("2AS");
    EXPECT_EQ(AdaptiveStudyBridge::featured(nullptr, now), json::object());
}

// The first table covers the choice between the older recommendation and the bridge's row. A weak
// card holds against practice at 40 but gives way to support at 80, while new or empty ones give
// way already at 40. A row that can't be acted on loses even at 100, and so does an empty one.
TEST_F(StudyBridgeTest, ChooseAndSignature) {
    const json weak = {{"kind", "weak_card"}}, fresh = {{"kind", "new"}}, empty = {{"kind", "empty"}};
    const json practice = {{"actionable", true}, {"priority", 40}}, support = {{"actionable", true}, {"priority", 80}};
    const json stuck = {{"actionable", false}, {"priority", 100}};
    const struct {
        json legacy, adaptive, expected;
    } cases[] = {
        {weak, practice, weak},   {fresh, practice, practice}, {empty, practice, practice}, {weak, support, support},
        {fresh, stuck, fresh},    {weak, json::object(), weak},
    };
    for (const auto& c : cases) EXPECT_EQ(AdaptiveStudyBridge::choose(c.legacy, c.adaptive), c.expected);

    const json row = {{"kind", "adaptive_skill"}, {"context_key", "k"}, {"skill_id", "s"}, {"action", "practice"},
                      {"review_due", 0},          {"updated_at", 10},   {"actionable", true}, {"title", "a"}};
    json other = row;
    other["updated_at"] = 11;
    EXPECT_NE(AdaptiveStudyBridge::signature(row), AdaptiveStudyBridge::signature(other));
    other = row;
    // The title is only display text, so changing it must keep the signature, while a new update
    // time must change it.
    other["title"] = "b";
    EXPECT_EQ(AdaptiveStudyBridge::signature(row), AdaptiveStudyBridge::signature(other));
    // An empty row still gives a full signature: absent texts count as "", times as 0 and
    // actionable as false.
    EXPECT_EQ(AdaptiveStudyBridge::signature(json::object()), "[\"\",\"\",\"\",\"\",0,0,false]");
}

TEST_F(StudyBridgeTest, TheServiceForwardsToTheBridge) {
    StudyBridgeService service;
    save(state("sk_c", "improving", 0, 1));
    EXPECT_EQ(service.featured(nullptr, now), AdaptiveStudyBridge::featured(nullptr, now));
    // Callers reach the service by method name, so the exact signatures, with their parameter
    // types, are part of what it promises.
    EXPECT_TRUE(Services::has_method(&service, "featured(QObject*,qint64)"));
    EXPECT_TRUE(Services::has_method(&service, "choose(nlohmann::json,nlohmann::json)"));
    // The study recommendation reaches it by name: a foundation row outranks any revision kind.
    Services::add(QStringLiteral("AdaptiveStudyBridge"), &service);
    pattern("sk_a");
    QObject root;
    // The engine isn't given the bridge; it finds the registered service. The recorded pattern in
    // sk_a yields the foundation row for base_signs at 90.
    const json chosen = RevisionEngine::next_recommendation(&root);
    EXPECT_EQ(chosen["action"], "foundation");
    EXPECT_EQ(chosen["skill_id"], "base_signs");
    // The registry was given the address of a local object, so the entry is removed before that
    // object goes out of scope.
    Services::remove(QStringLiteral("AdaptiveStudyBridge"));
}

// std::sort has undefined behaviour unless its comparison is a strict weak order. The test checks
// the rules on all pairs and triples of 60 rows: nothing precedes itself, no two rows precede each
// other, and both order and equivalence carry over from a to c.
TEST(StudyBridgeOrder, EqualPrioritiesSortUnderAStrictWeakOrder) {
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 random(42);
    std::vector<json> rows;
    for (int i = 0; i < 60; ++i) {
        // About half the rows have a review date and the rest have 0. The few possible dates,
        // times and ids make ties frequent, so the later sort keys and full equality get exercised
        // too.
        const bool dated = random() % 2;
        rows.push_back({{"priority", 20},
                        {"review_due", dated ? qint64(1000 + random() % 5) : 0},
                        {"updated_at", qint64(random() % 4)},
                        {"skill_id", std::string(1, char('a' + random() % 3))}});
    }
    const auto less = AdaptiveStudyBridge::before;
    for (const json& a : rows) {
        EXPECT_FALSE(less(a, a));
        for (const json& b : rows) {
            if (less(a, b)) EXPECT_FALSE(less(b, a));
            for (const json& c : rows) {
                if (less(a, b) && less(b, c)) EXPECT_TRUE(less(a, c));
                // Two rows are equivalent when neither comes before the other. That relation must
                // carry over as well, which a comparison mixing dated and undated rows by
                // different keys could easily break.
                const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
                if (ab && bc) EXPECT_TRUE(!less(a, c) && !less(c, a));
            }
        }
    }
    std::sort(rows.begin(), rows.end(), less);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), less));
    // Two dated rows: the earlier date first, whatever updated_at says; two undated: the later
    // update first, then the smaller id.
    const json early = {{"priority", 20}, {"review_due", 100}, {"updated_at", 1}, {"skill_id", "z"}};
    // Everything but the date speaks for this row: its update is later and its id smaller. It
    // still comes second, so the date is compared first.
    const json late = {{"priority", 20}, {"review_due", 200}, {"updated_at", 9}, {"skill_id", "a"}};
    EXPECT_TRUE(less(early, late));
    // The id "z" would place this row last, so its win shows that the update time is compared
    // before the id.
    const json newer = {{"priority", 20}, {"updated_at", 9}, {"skill_id", "z"}};
    const json older = {{"priority", 20}, {"updated_at", 1}, {"skill_id", "a"}};
    const json older_b = {{"priority", 20}, {"updated_at", 1}, {"skill_id", "b"}};
    EXPECT_TRUE(less(newer, older));
    EXPECT_TRUE(less(older, older_b));
    // A higher priority wins alone, even over a dated row and with all the other fields absent.
    EXPECT_TRUE(less(json{{"priority", 21}}, early));
}

}  // namespace

TEST_F(StudyBridgeTest, TheSavedDiagnosticReportAddsItsFollowUp) {
    // The real service takes the fake's place here, so the report passes through saving and
    // loading before the bridge sees it.
    FocusDiagnosticService store;
    Services::add(QStringLiteral("FocusDiagnosticStore"), &store);
    const QString owner = AdaptiveChainStore::context();
    // The counts agree with each other: 2 of 2 basic and 1 of 2 applied make 3 of 4, with one id
    // for each question.
    const json row = FocusDiagnosticStore::classify({{"total", 4}, {"correct", 3}, {"basic_total", 2}, {"basic_correct", 2},
                                                     {"applied_total", 2}, {"applied_correct", 1},
                                                     {"question_ids", {"q1", "q2", "q3", "q4"}}});
    // The owner inside the report matches the one it is saved for, and the report is one day old,
    // well within the age the bridge accepts. Three right out of four then gives sk_c its
    // follow-up at 35.
    ASSERT_TRUE(FocusDiagnosticStore::save(nullptr, owner, {{"schema", 2}, {"owner", owner.toStdString()}, {"completed", true},
                                                             {"updated_at", now - 86400}, {"modules", {{"M2", row}}}}));
    const std::vector<std::string> got = ranked(AdaptiveStudyBridge::live(nullptr, now));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "sk_c diagnostic_followup 35");
    Services::add(QStringLiteral("FocusDiagnosticStore"), &diagnostic);
}
