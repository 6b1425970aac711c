/*
 * Checks table by table how LearningEvidence identifies questions and judges answers. A question
 * is reduced to a fingerprint of what it states; the pattern and assessment checks compare those
 * fingerprints, so the same item under two ids does not count twice. Exposure is gathered from
 * several lists of a state and matched against the bank. Events are read in order, and the end of
 * the list decides the verdict. Badly shaped input gives empty or negative results instead of
 * errors.
 */
#include "AdaptiveBank.h"

#include "adaptive/LearningEvidence.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// 64 hex digits in mixed case, so a function that changed the case would be caught. Dropping the
// first character leaves 63, which is how one row below gets a value that must be rejected.
const std::string SOURCE = "ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789";

// Family and cause have defaults, so a row spells them out just where they matter. Events made
// without a family all belong to f1, and so count as one family.
json event(const char* phase, bool correct, bool assisted, const std::string& print, const char* family = "f1",
           const char* cause = "") {
    return {{"phase", phase},   {"correct", correct}, {"assisted", assisted},
            {"fingerprint", print}, {"family", family}, {"cause", cause}};
}
}  // namespace

// The statement is taken from display_math, then function_latex, then question, and the first that
// is not blank wins. White space is dropped, so "f(x) = (2x+1)^3" and "f(x)=(2x\t+1)^3" give one
// hash. The domain and diagram are added to it. Fingerprints are kept in saved states, so a change
// to these rules would stop questions that were already shown from being recognised.
TEST(LearningEvidenceTest, FingerprintIsTheHashOfTheNormalisedStem) {
    const struct {
        const char* name;
        json question;
        const char* expected;  // SHA-256 of the stem the rules give, or "" for none
    } cases[] = {
        {"display_math lines joined, spaces and line breaks gone",
         {{"display_math", {"$f(x) = (2x+1)^3$", "\n g"}}, {"question", "ignored"}},
         "d04ab98e2c862de34f6f50915c6fbdedad289fa43a95993785208e88c1e145cc"},
        {"the same lines spaced otherwise, with tabs and carriage returns",
         {{"display_math", {"$f(x)=(2x\t+1)^3$\r\n", "g"}}},
         "d04ab98e2c862de34f6f50915c6fbdedad289fa43a95993785208e88c1e145cc"},
        {"blank display_math falls to function_latex",
         {{"display_math", {"  ", "\n"}}, {"function_latex", "f(x) = \\sin(3x)"}, {"question", "x"}},
         "4fc946b9adb3042311a6333d8aa77806979f16ad21c34a44d8198d597f9fe3f4"},
        {"then to the question text",
         {{"display_math", json::array()}, {"function_latex", " "}, {"question", "ما اشتقاق $f$ ؟"}},
         "862b5d007a6f533acadb8b8621c35eefd5fbdb7790aa27481698fa56d105a3dd"},
        {"a domain is appended",
         {{"question", "ما اشتقاق $f$ ؟"}, {"domain", "x > 0"}},
         "25f38724031966005f5fa9a7a1cbf29bbe77153b38b17b0bd6459b617b0d70a8"},
        {"a diagram as sorted compact JSON, 2.0 written as 2",
         {{"diagram", {{"b", 2.0}, {"a", {1, 0.5, "x y"}}}}},
         "23e05acc234fe656d6ae9205f7c084f80cb314c3107d254bdf054044505a8a62"},
        {"a huge number in its shortest form",
         {{"question", "شكل"}, {"diagram", {{"s", -3.0}, {"r", 1e300}}}},
         "14d5f17299a43661418b0fd953090e2449c52bf1952ff6026902cbbe6c5f82c9"},
        {"no-break space is no white space here", {{"question", "a\u00a0b"}},
         "9507017c6d887511a5a6ac28ea7e3a438882576e1bd76fe3df27a336f49c263b"},
        {"a precomputed fingerprint wins, unchanged",
         {{"evidence_source_fingerprint", SOURCE}, {"question", "anything"}}, SOURCE.c_str()},
        {"the second precomputed one when the first is not 64 hex",
         {{"evidence_source_fingerprint", SOURCE.substr(1)}, {"evidence_fingerprint", SOURCE}, {"question", "q"}},
         SOURCE.c_str()},
        {"no statement at all", {{"id", "q1"}, {"display_math", {" "}}}, ""},
        {"an empty diagram adds nothing", {{"diagram", json::object()}, {"domain", ""}}, ""},
        {"statement fields of the wrong types",
         {{"display_math", 5}, {"function_latex", {1}}, {"question", json::object()}, {"domain", 3}}, ""},
        {"not a record", json::array({"q"}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A question that states nothing must give an empty text, not the hash of an empty stem;
        // otherwise such questions would all look like one and the same item.
        EXPECT_EQ(LearningEvidence::fingerprint(c.question), c.expected);
    }
}

TEST(LearningEvidenceTest, DiagramTextIsOneFormWhateverTheNumberType) {
    const struct {
        // Large numbers mark the edges: 18446744073709551615 keeps its last digits, which a double
        // could not hold, while 1e20 stays in exponent form although it is whole. An escaped
        // letter comes out as the letter itself, but a line break stays escaped.
        json value;
        const char* text;
    } cases[] = {
        {json::parse(R"({"z":1,"a":{"y":2.50,"x":-0.0}})"), R"({"a":{"x":0,"y":2.5},"z":1})"},
        {json::parse("[1.0, 1, 18446744073709551615, 1e20, 0.1, -7.25e-8]"),
         "[1,1,18446744073709551615,1e+20,0.1,-7.25e-08]"},
        {json::parse(R"(["\u00e9\n", true, null])"), "[\"\u00e9\\n\",true,null]"},
    };
    for (const auto& c : cases) EXPECT_EQ(LearningEvidence::canonical_text(c.value), c.text);
}

// Ids come from three places: q1 from the exposed questions, q2 from the assessment list and q4
// from the history. Each known id also adds the fingerprint of its bank question.
TEST(LearningEvidenceTest, ExposureGathersIdsAndTheFingerprintsOfTheirBankQuestions) {
    using namespace AdaptiveBank;
    const json bank_items = bank({{"q1", "diagnostic", "chain_power", "f1", "application", 2, 1},
                                  {"q2", "transfer", "chain_power", "f1", "application", 2, 2},
                                  {"q3", "transfer", "chain_power", "f1", "application", 2, 3},
                                  {"q4", "transfer"}});  // no fingerprint of its own: its text's
    // The empty id, the numbers 7 and 12 and the text "junk" must be passed over without losing
    // the entries beside them. q3 is named nowhere, so print(3) must not turn up.
    const json state = {
        {"exposed_questions", {"q1", "", 7}},
        {"exposed_assessment", {"q2"}},
        {"exposed_fingerprints", {print(9)}},
        {"history", {{{"question_id", "q4"}}, {{"question_id", 12}}, "junk"}},
    };
    const json seen = LearningEvidence::exposed(state, bank_items);
    EXPECT_EQ(seen["ids"], json({"q1", "q2", "q4"}));
    // print(9) belongs to no bank question; it is in the result because the state lists it
    // directly.
    std::vector<std::string> prints = {print(1), print(2), print(9), LearningEvidence::fingerprint(bank_items[3])};
    // The result is in sorted order, so the expected list is sorted too; the order of the hashes
    // can't be told from their numbers.
    std::sort(prints.begin(), prints.end());
    EXPECT_EQ(seen["fingerprints"], json(prints));
    EXPECT_EQ(LearningEvidence::exposed(json("not a state"), json(5)), json({{"ids", json::array()}, {"fingerprints", json::array()}}));
}

TEST(LearningEvidenceTest, RecordingExposureAddsEachIdAndFingerprintOnce) {
    json state = json::object();
    const json q = AdaptiveBank::question({"q1", "diagnostic", "chain_power", "f1", "application", 2, 4});
    // The same question is recorded twice, as happens when it is shown again, and must leave one
    // entry in each list.
    LearningEvidence::record_exposure(state, q);
    LearningEvidence::record_exposure(state, q);
    LearningEvidence::record_exposure(state, {{"id", ""}});  // neither id nor statement
    EXPECT_EQ(state["exposed_questions"], json::array({"q1"}));
    EXPECT_EQ(state["exposed_fingerprints"], json::array({AdaptiveBank::print(4)}));
    // A list of another type is not repaired; the store refuses the state instead.
    json odd = {{"exposed_questions", "q9"}};
    LearningEvidence::record_exposure(odd, q);
    EXPECT_EQ(odd["exposed_questions"], "q9");
}

// A pattern needs two independent wrong answers with the same known cause, the last one in confirm
// and on another item than the diagnostic one. One item answered wrong twice may show a slip with
// that item, not a pattern.
TEST(LearningEvidenceTest, ConfirmedPatternNeedsTheCauseOnAnotherItem) {
    const std::string p1 = AdaptiveBank::print(1), p2 = AdaptiveBank::print(2);
    const json wrong_diag = event("diagnostic", false, false, p1, "f1", "sign_inner");
    const json wrong_confirm = event("confirm", false, false, p2, "f1", "sign_inner");
    // A record without the flag counts as correct and therefore gives no evidence against the
    // learner.
    json missing_flags = wrong_confirm;
    missing_flags.erase("correct");
    const struct {
        const char* name;
        json events;
        const char* cause;
        bool confirmed;
    } cases[] = {
        {"diagnostic then confirm on another item", {wrong_diag, wrong_confirm}, "sign_inner", true},
        {"the very same item", {wrong_diag, event("confirm", false, false, p1, "f1", "sign_inner")}, "sign_inner", false},
        {"another cause", {wrong_diag, wrong_confirm}, "outer_power", false},
        {"unknown is never a pattern",
         {event("diagnostic", false, false, p1, "f1", "unknown"), event("confirm", false, false, p2, "f1", "unknown")},
         "unknown", false},
        {"empty cause", {wrong_diag, wrong_confirm}, "", false},
        {"the confirm answer was assisted",
         {wrong_diag, event("confirm", false, true, p2, "f1", "sign_inner")}, "sign_inner", false},
        {"the diagnostic answer was assisted",
         {event("diagnostic", false, true, p1, "f1", "sign_inner"), wrong_confirm}, "sign_inner", false},
        {"a missing correct counts as correct", {wrong_diag, missing_flags}, "sign_inner", false},
        {"the latest event is not in confirm", {wrong_confirm, wrong_diag}, "sign_inner", false},
        {"the confirm item has no fingerprint", {wrong_diag, event("confirm", false, false, "", "f1", "sign_inner")},
         "sign_inner", false},
        {"no events", json::array(), "sign_inner", false},
        {"not a list", json("events"), "sign_inner", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LearningEvidence::confirmed_pattern(c.events, c.cause), c.confirmed);
    }
}

// The count covers the unbroken run of right, unaided answers in the phase at the end of the list.
// In the hint row the answers are f2, hinted, f1, f1: the hint wipes out the first, which leaves 2
// answers and 1 family.
TEST(LearningEvidenceTest, AssessmentJudgesTheFinalIndependentRun) {
    using AdaptiveBank::print;
    // Here a flag that is absent counts as assisted. Since this is the last event, it ends the run
    // and all three counts are 0.
    json unmarked = event("transfer", true, false, print(9));
    unmarked.erase("assisted");
    const struct {
        const char* name;
        json events;
        // independent counts answers, distinct counts fingerprints. Items 1, 2, 1 give 3 answers
        // but 2 distinct items, which is not sufficient; empty fingerprints and families add to
        // the answers alone.
        int independent, distinct, families;
        // Three distinct items are sufficient even from one family, but varied also needs a second
        // family.
        bool sufficient, varied;
    } cases[] = {
        {"three items of two families",
         {event("transfer", true, false, print(1), "f1"), event("transfer", true, false, print(2), "f2"),
          event("transfer", true, false, print(3), "f1")},
         3, 3, 2, true, true},
        {"three items of one family",
         {event("transfer", true, false, print(1)), event("transfer", true, false, print(2)),
          event("transfer", true, false, print(3))},
         3, 3, 1, true, false},
        {"a hint restarts the run",
         {event("transfer", true, false, print(1), "f2"), event("transfer", true, true, print(2)),
          event("transfer", true, false, print(3)), event("transfer", true, false, print(4))},
         2, 2, 1, false, false},
        {"two distinct items in three answers",
         {event("transfer", true, false, print(1), "f1"), event("transfer", true, false, print(2), "f2"),
          event("transfer", true, false, print(1), "f1")},
         3, 2, 2, false, false},
        {"another phase empties the run",
         {event("transfer", true, false, print(1)), event("practice", true, false, print(2)),
          event("transfer", true, false, print(3))},
         1, 1, 1, false, false},
        {"a missing assisted counts as assisted", {event("transfer", true, false, print(1)), unmarked}, 0, 0, 0, false, false},
        {"empty fingerprints and families are not counted",
         {event("transfer", true, false, "", ""), event("transfer", true, false, "", "")}, 2, 0, 0, false, false},
        {"no events", json::array(), 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json got = LearningEvidence::assessment(c.events, "transfer");
        EXPECT_EQ(got["independent_correct"], c.independent);
        EXPECT_EQ(got["distinct_items"], c.distinct);
        EXPECT_EQ(got["family_count"], c.families);
        EXPECT_EQ(got["sufficient"], c.sufficient);
        EXPECT_EQ(got["varied"], c.varied);
        // The scope follows varied, not sufficient: three items of one family are sufficient and
        // still a limited sample.
        EXPECT_EQ(got["scope"], c.varied ? "varied_bank_sample" : "limited_bank_sample");
        EXPECT_EQ(got["policy_version"], 1);
        EXPECT_EQ(got["phase"], "transfer");
        EXPECT_EQ(got["format"], "multiple_choice");
        EXPECT_EQ(got["free_proof_assessed"], false);
        // The result carries no time of its own, so it depends on just the events and the phase
        // passed in.
        EXPECT_FALSE(got.contains("assessed_at"));
    }
}

TEST(LearningEvidenceTest, NoteWordsTheEvidence) {
    // This sentence closes both notes that report a sample. It says that multiple choice does not
    // assess a freely written solution or a full proof.
    const QString tail = QStringLiteral(" الاختيار من متعدد لا يقيّم كتابة حل حر أو برهان كامل.");
    // With no evidence recorded, the note says that earlier evidence is kept but was not checked
    // again under the new variety policy. It must not report a sample of 0 items.
    EXPECT_EQ(LearningEvidence::note(json::object()),
              QStringLiteral("الأدلة السابقة محفوظة؛ لم يُعَد التحقق منها بسياسة التنوّع الجديدة."));
    EXPECT_EQ(LearningEvidence::note({{"distinct_items", 3}, {"family_count", 2}, {"varied", true}}),
              QStringLiteral("آخر عينة تحقق مسجّلة: عدد المسائل المتميزة 3، وعدد العائلات 2 بحسب تصنيف البنك.") +
                  QStringLiteral(" هذا نجاح في عينة متنوعة من البنك، وليس إثباتًا لتعميم الفهم في الاستخدام الحقيقي.") + tail);
    // Damaged values are read in the cautious way: "yes" is text and not true, so the sample is
    // called limited; the absent item count is shown as 0; and 1e300 is capped at
    // 9007199254740991.
    EXPECT_EQ(LearningEvidence::note({{"varied", "yes"}, {"family_count", 1e300}}),
              QStringLiteral("آخر عينة تحقق مسجّلة: عدد المسائل المتميزة 0، وعدد العائلات 9007199254740991 بحسب تصنيف البنك.") +
                  QStringLiteral(" تنوّع العينة محدود؛ لا نمنح منها حالة استقرار مبدئي.") + tail);
}
