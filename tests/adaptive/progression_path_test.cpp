/*
 * Checks which step a learner gets next on the way to a goal, and the saved choice of starting
 * with the basics. The first test feeds hand-written definitions and states straight to
 * ProgressionPath::plan and its helpers, so it needs no files. The later tests go through the
 * stores: they save or damage files for the current learner and then read back the choice or the
 * live plan. In those tests the order matters, since a file left by one step is what the next step
 * finds.
 */
#include "NextStepFixture.h"

#include "adaptive/ProgressionPath.h"
#include "engine/JsonFile.h"
#include "learner/review/AdaptiveChainStore.h"

#include <string>

using nlohmann::json;

namespace {
// Seconds, not milliseconds. Due dates and evidence ages in the plan table are offsets from this
// fixed value, so the results do not depend on the device clock.
const qint64 NOW = 1789000000;
const qint64 HOUR = 3600, DAY = 86400;

// Two goals and four foundations. The goals carry no mode; "foundation" is the mode that lets an
// entry be offered as a basis. "solo" has no foundation to offer, which gives the rows about a
// goal without one.
json definitions() {
    json out = {{"chain_rule", {{"id", "chain_rule"}, {"title", "المشتقة المركبة"}}},
                {"solo", {{"id", "solo"}, {"title", "مهارة بلا أساس"}}}};
    for (const char* id : {"base_derivatives", "base_powers", "base_substitution", "base_signs"})
        out[id] = {{"id", id}, {"title", id}, {"mode", "foundation"}};
    return out;
}

// With the defaults and a past date this passes as recent independent work. Changing one argument
// is enough to fail it: two distinct items instead of three, or a date after NOW.
json evidence(qint64 assessed, int distinct = 3) {
    return {{"policy_version", 1}, {"sufficient", true}, {"distinct_items", distinct}, {"independent_correct", 3},
            {"assessed_at", assessed}};
}

// A due date of 0 means that no review is planned. There is no last_evidence here, so a foundation
// built with this helper cannot count as recently verified and must earn its stage by status and
// due date.
json goal_state(const char* status, qint64 due = 0, const char* cause = "", const char* confidence = "none") {
    return {{"status", status}, {"review_due", due}, {"cause", cause}, {"cause_confidence", confidence}, {"updated_at", NOW - DAY}};
}

TEST(ProgressionPlan, StagesFollowTheSavedResults) {
    // Starts with a space because it is appended to the ordinary text of the initial stage. The
    // two "solo" rows differ in the basics-first flag alone, and this sentence appears just when
    // the flag is on.
    const std::string NO_LINK = " لا يوجد رابط تأسيسي صريح ومناسب متاح لهذه المهارة؛ نبقى داخل هدفك بدل اختراع متطلب سابق.";
    // Updated two days ago and assessed one day ago: no answer came after the assessment, so the
    // evidence still describes the learner. A later row reverses this, with an update one hour ago
    // and an assessment one day ago, and the foundation is offered again.
    const json recent = {{"status", "improving"}, {"updated_at", NOW - 2 * DAY}, {"last_evidence", evidence(NOW - DAY)}};
    struct Case {
        const char* name;
        const char* goal;
        json states;
        bool first;
        const char* stage;
        const char* next;
        std::string reason;  // the whole reason, or empty to skip
    };
    // The rows fix which rule wins. A review due at NOW - 3600 comes before basics first, although
    // the flag is on. Due at NOW + 86400 gives "waiting" while improving, but with needs_support
    // and a repeated cause the same date gives "foundation". Evidence one day old lets a
    // foundation be passed over, evidence 31 days old does not. Once a cause leads to a foundation
    // with recent evidence, the plan goes back to the goal instead of sending the learner there
    // again.
    const Case cases[] = {
        {"a review due an hour ago, basics first on", "chain_rule", {{"chain_rule", goal_state("improving", NOW - HOUR)}}, true,
         "review", "chain_rule", "نعود إلى مسائل لم تعرض عليك سابقًا. نجاح التدريب الفوري لا يثبت وحده الاحتفاظ بالفهم."},
        {"due tomorrow while improving", "chain_rule", {{"chain_rule", goal_state("improving", NOW + DAY)}}, true, "waiting",
         "chain_rule", ""},
        {"due tomorrow while needing support: the foundation rules", "chain_rule",
         {{"chain_rule", goal_state("needs_support", NOW + DAY, "sign_inner", "repeated_pattern")}}, false, "foundation",
         "base_signs", ""},
        {"a repeated sign error routes to base_signs", "chain_rule",
         {{"chain_rule", goal_state("needs_support", 0, "sign_inner", "repeated_pattern")}}, false, "foundation", "base_signs",
         "تكرر نمط خطأ محتمل؛ نقترح التحقق من قاعدة مرتبطة به، دون تشخيص يقيني. بعدها عد إلى هذه الصفحة للرجوع إلى هدفك."},
        {"an unknown cause stays in the goal", "chain_rule",
         {{"chain_rule", goal_state("needs_support", 0, "unknown", "repeated_pattern")}}, false, "support", "chain_rule", ""},
        {"basics first passes a recent foundation", "chain_rule",
         {{"chain_rule", goal_state("not_assessed")}, {"base_derivatives", recent}}, true, "foundation", "base_powers",
         "اخترت البدء بالأساسيات. هذا اقتراح تعليمي، وليس نتيجة تشخيص أو وصفًا لمستواك. يمكنك تدريب الهدف مباشرة."},
        {"basics first without a foundations entry", "solo", {{"solo", goal_state("not_assessed")}}, true, "initial", "solo",
         "تقدير أولي قصير لهذه المهارة؛ لا نحتاج إلى اختبار البرنامج كله، ولا نحكم على مستواك من خطأ واحد." + NO_LINK},
        {"basics first off adds no sentence", "solo", {{"solo", goal_state("not_assessed")}}, false, "initial", "solo",
         "تقدير أولي قصير لهذه المهارة؛ لا نحتاج إلى اختبار البرنامج كله، ولا نحكم على مستواك من خطأ واحد."},
        {"evidence 31 days old is not recent", "chain_rule",
         {{"chain_rule", goal_state("not_assessed")},
          {"base_derivatives", {{"status", "improving"}, {"updated_at", NOW - 40 * DAY}, {"last_evidence", evidence(NOW - 31 * DAY)}}}},
         true, "foundation", "base_derivatives", ""},
        {"answers after assessed_at are not recent", "chain_rule",
         {{"chain_rule", goal_state("not_assessed")},
          {"base_derivatives", {{"status", "improving"}, {"updated_at", NOW - HOUR}, {"last_evidence", evidence(NOW - DAY)}}}},
         true, "foundation", "base_derivatives", ""},
        {"a cause route with recent evidence returns to the goal", "chain_rule",
         {{"chain_rule", goal_state("needs_support", 0, "missing_inner", "repeated_pattern")}, {"base_derivatives", recent}},
         false, "return", "chain_rule",
         "توجد عينة تحقق مستقلة حديثة في القاعدة. نعود لاختبار استعمالها داخل المهارة الأصلية؛ هذا ليس إعلان إتقان أو دليلًا على تعميم الفهم."},
        {"a foundation with a later review returns with the second texts", "chain_rule",
         {{"chain_rule", goal_state("not_assessed")}, {"base_derivatives", goal_state("improving", NOW + DAY)}}, true, "return",
         "chain_rule",
         "تدرّبت على القاعدة ولها مراجعة قادمة. يمكنك العودة إلى الهدف دون انتظار إتقان شامل؛ لم نلغ موعد مراجعة القاعدة."},
        {"answers without a review give practice", "chain_rule",
         {{"chain_rule", {{"status", "improving"}, {"review_due", 0}, {"has_history", true}}}}, false, "practice", "chain_rule", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json plan = ProgressionPath::plan(c.goal, definitions(), c.states, NOW, c.first);
        EXPECT_EQ(plan["stage"], c.stage);
        EXPECT_EQ(plan["next_id"], c.next);
        // Both flags are tied to the stage in either direction: true for the named stage and false
        // for the others. The std::string makes this a comparison of text; two const char pointers
        // would compare addresses.
        EXPECT_EQ(plan["optional"], std::string(c.stage) == "waiting");
        EXPECT_EQ(plan["return_to_goal"], std::string(c.stage) == "return");
        if (!c.reason.empty()) EXPECT_EQ(plan["reason"], c.reason);
    }
    // An unknown goal yields an empty object, not an error and not a plan with blank fields, so
    // callers can test for emptiness.
    EXPECT_EQ(ProgressionPath::plan("missing", definitions(), json::object(), NOW), json::object());
    // Options keep the table's order, only defined foundations that are not the goal.
    json defs = definitions();
    // One foundation is removed and another loses its mode, which leaves base_derivatives.
    // base_signs is still defined as a foundation but is absent from the result: the goal's list
    // does not name it, and it is reached through a cause such as sign_inner.
    defs.erase("base_powers");
    defs["base_substitution"]["mode"] = "practice";
    EXPECT_EQ(ProgressionPath::foundations("chain_rule", defs), json({"base_derivatives"}));
    // A catalog route wins over the fallback table; unknown and empty causes route nowhere.
    const json routed = {{"id", "chain_rule"}, {"foundation_routes", {{"sign_inner", "base_powers"}}}};
    // The fallback sends sign_inner to base_signs, as the plan table shows; the route in the entry
    // changes that to base_powers. outer_power has no route in the entry, so the fallback still
    // answers for it.
    EXPECT_EQ(ProgressionPath::cause_foundation(routed, "sign_inner"), "base_powers");
    EXPECT_EQ(ProgressionPath::cause_foundation(routed, "outer_power"), "base_derivatives");
    EXPECT_EQ(ProgressionPath::cause_foundation(routed, "unknown"), "");
    EXPECT_EQ(ProgressionPath::cause_foundation(routed, ""), "");
    // Evidence from the future or too thin is not recent either.
    EXPECT_FALSE(ProgressionPath::recent_independent({{"last_evidence", evidence(NOW + 10)}}, NOW));
    // Two distinct items against the three of the helper's default. The next line is the control:
    // same date, three items, accepted, so the refusal comes from the count.
    EXPECT_FALSE(ProgressionPath::recent_independent({{"last_evidence", evidence(NOW - DAY, 2)}}, NOW));
    EXPECT_TRUE(ProgressionPath::recent_independent({{"last_evidence", evidence(NOW - DAY)}}, NOW));
}

// Adds nothing to the fixture; it gives the tests that touch files their own suite name.
class ProgressionStoreTest : public NextStepFixture {};

TEST_F(ProgressionStoreTest, ChoiceFilesAreCheckedWhole) {
    const QString owner = AdaptiveChainStore::context();
    const json good = {{"schema", 1}, {"owner", owner.toStdString()}, {"goal", "sk_a"}, {"foundation_first", true}};
    // Copies the valid choice and sets one key, so a refused row can be blamed on that key alone.
    // A key that is not there yet is added, which is how the fifth key arises.
    auto with = [&good](const char* key, const json& value) {
        json v = good;
        v[key] = value;
        return v;
    };
    // The check is on the exact shape: four keys, no more. A goal may have 1 to 127 characters,
    // foundation_first must be a real boolean and not the number 1, and the owner must equal the
    // key passed beside the value.
    const struct {
        const char* name;
        json value;
        bool valid;
    } cases[] = {
        {"the four keys", good, true},
        {"a fifth key", with("extra", 1), false},
        {"a goal of 127 characters", with("goal", std::string(127, 'g')), true},
        {"a goal of 128 characters", with("goal", std::string(128, 'g')), false},
        {"an empty goal", with("goal", ""), false},
        {"foundation_first written as 1", with("foundation_first", 1), false},
        {"schema 2", with("schema", 2), false},
        {"another owner", with("owner", std::string(64, 'a')), false},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressionPathStore::valid(c.value, owner), c.valid) << c.name;

    QObject root;
    // Having no file is a normal state: ok with an empty choice. This keeps "nothing chosen yet"
    // apart from the damaged files below, which report an error.
    EXPECT_EQ(ProgressionPathStore::load_choice(&root), json({{"ok", true}, {"choice", json::object()}}));
    ASSERT_TRUE(ProgressionPathStore::save_choice(&root, owner, "sk_a", true));
    EXPECT_EQ(ProgressionPathStore::load_choice(&root)["choice"], good);
    // A save for another key, or of a goal that is not eligible, is refused.
    EXPECT_FALSE(ProgressionPathStore::save_choice(&root, QString(64, 'b'), "sk_b", false));
    EXPECT_FALSE(ProgressionPathStore::save_choice(&root, owner, "nope", false));
    EXPECT_FALSE(ProgressionPathStore::save_choice(nullptr, owner, "sk_b", false));

    // Damaged, oversized and stale files fail and are never written over.
    const QString path = ProgressionPathStore::file_path(owner);
    // The error tells the causes apart. 4097 blanks are not JSON either, yet they give "read" and
    // not "corrupt", so the size limit stops the file before it is parsed. A well-formed file
    // whose goal has gone is "ineligible".
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } damaged[] = {
        {"not JSON", "{", "corrupt"},
        {"a fifth key", JsonFile::dump_compact(with("extra", true)), "corrupt"},
        {"over 4096 bytes", QByteArray(4097, ' '), "read"},
        {"a goal no longer eligible", JsonFile::dump_compact(with("goal", "gone")), "ineligible"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        // Written past the store, since save_choice would not produce such content. Each round
        // replaces the bytes of the round before.
        ASSERT_TRUE(Files::atomic_write(path, d.bytes));
        EXPECT_EQ(ProgressionPathStore::load_choice(&root)["error"], d.error);
        // Refused because of what is on disk, and the bytes read back below prove that nothing was
        // rewritten. The QFile closes at the end of the round, before the next write replaces the
        // file.
        EXPECT_FALSE(ProgressionPathStore::save_choice(&root, owner, "sk_b", false));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), d.bytes);
    }
    // A coming-soon year has no path.
    learner.selected_year = QStringLiteral("1AM");
    EXPECT_FALSE(ProgressionPathStore::available(&root));
    // The file with the ineligible goal is still there, but the answer is "access": the learner's
    // year is checked before the file is looked at. This step comes last because it closes the
    // path for any later call.
    EXPECT_EQ(ProgressionPathStore::load_choice(&root)["error"], "access");
}

TEST_F(ProgressionStoreTest, LiveLoadsTheGoalItsFoundationsAndItsCauseRoute) {
    QObject root;
    pattern("sk_a");
    // Basics first is off, so the foundation stage below can come only from the cause saved for
    // sk_a.
    json plan = ProgressionPath::live(&root, "sk_a", false, now);
    // The cause route of the entry leads to base_signs, which has no progress yet.
    EXPECT_EQ(plan["stage"], "foundation");
    EXPECT_EQ(plan["next_id"], "base_signs");
    EXPECT_EQ(plan["goal_title"], "مهارة أ");
    EXPECT_EQ(plan["next_title"], "قاعدة الإشارات");
    EXPECT_EQ(plan["goal_status"], "تحتاج دعمًا");
    EXPECT_EQ(plan["context"], AdaptiveChainStore::context().toStdString());
    EXPECT_EQ(plan["bank_limited"], false);
    EXPECT_EQ(plan["written_id"], "");
    // A damaged state of the routed foundation is a read error, never a made-up plan.
    save(state("base_signs", "improving", 0, 1));
    // The file is first saved whole and then cut to a lone brace, so the foundation has a file
    // that exists but cannot be parsed. That differs from the case above, where having no progress
    // was fine.
    ASSERT_TRUE(Files::atomic_write(skill_file("base_signs"), "{"));
    // Compares the whole object: no stage or next_id may stand beside the error, or a caller could
    // act on half a plan.
    EXPECT_EQ(ProgressionPath::live(&root, "sk_a", false, now), json({{"error", "read"}, {"goal", "sk_a"}}));
    EXPECT_EQ(ProgressionPath::live(&root, "unknown", false, now), json::object());
    // A goal without a file starts initial; a stopped bank is reported.
    json limited = state("sk_c", "improving", 0, 1);
    // base_signs is still damaged at this point, yet sk_c gets its plan: a broken foundation
    // blocks the goal that routes to it, not the others. The stop reason is passed on as a flag
    // beside the stage "practice".
    limited["last_stop_reason"] = "insufficient_fresh_questions";
    save(limited);
    plan = ProgressionPath::live(&root, "sk_c", false, now);
    EXPECT_EQ(plan["stage"], "practice");
    EXPECT_EQ(plan["bank_limited"], true);
}

}  // namespace
