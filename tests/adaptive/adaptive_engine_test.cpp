/*
 * Plays scripted sessions through the chain-rule engine and checks the phases, the ending, the
 * state to be saved and the advice. In the table tests a bank, a previous state and a list of
 * answers go in; play() alternates next_question() and submit(), then check() or the test body
 * compares the outcome. Time is handed to the engine, T at set-up and a new value through
 * set_now() before an answer, so review dates can be compared to the second. Each case builds its
 * own engine, so no session state passes between cases unless a test hands one state to the next
 * set-up.
 */
#include "AdaptiveBank.h"
#include "support/AppFixture.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveSkillEngine.h"
#include "learner/review/AdaptiveChainStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

using nlohmann::json;
using AdaptiveBank::Item;
using AdaptiveBank::bank;

namespace {
constexpr qint64 T = 1800000000;  // set-up time; answer i (from 1) is given at T + 60 i
constexpr qint64 DAY = 86400;

// One scripted reply: the id of the chosen option, and whether the learner had help.
struct Answer {
    const char* option;
    bool assisted = false;
};
// In the test questions a is the right option, b a wrong one tied to a misconception
// (missing_inner unless a test changes it), and c a wrong one tied to none. So WRONG can name a
// cause and WRONG_PLAIN can't.
const Answer RIGHT{"a"}, HINTED{"a", true}, WRONG{"b"}, WRONG_PLAIN{"c"}, WRONG_HINTED{"b", true};

// The chain-rule bank most cases share: two diagnostic items, a confirm item, two support items
// per rule, practice items, and transfer and delayed items over two families.
json chain_bank() {
    // A row gives id, phase, skill, family, pedagogy intent, pedagogy rank and the number the
    // fingerprint is made from, as the expected record for d1 further down shows. The numbers here
    // all differ, so no item counts as a copy of another; a new row needs an unused number to keep
    // that so.
    return bank({
        {"d1", "diagnostic", "chain_power", "f1", "application", 1, 1},
        {"d2", "diagnostic", "chain_power", "f2", "application", 1, 2},
        {"c1", "confirm", "chain_power", "f1", "application", 2, 3},
        {"s1", "support", "inner_derivative", "g1", "application", 1, 4},
        {"s2", "support", "inner_derivative", "g2", "method", 1, 5},
        {"s3", "support", "inner_derivative", "g3", "application", 1, 9},
        {"w1", "support", "power_rule", "g4", "application", 1, 6},
        {"w2", "support", "power_rule", "g5", "application", 1, 7},
        {"p1", "practice", "chain_power", "f1", "application", 2, 8},
        {"p2", "practice", "chain_power", "f2", "method", 2, 10},
        {"p3", "practice", "chain_power", "f3", "application", 2, 22},
        {"t1", "transfer", "chain_power", "f1", "application", 2, 11},
        {"t2", "transfer", "chain_power", "f2", "application", 2, 12},
        {"t3", "transfer", "chain_power", "f1", "application", 2, 13},
        {"t4", "transfer", "chain_power", "f2", "application", 2, 14},
        {"l1", "delayed", "chain_power", "f1", "application", 2, 15},
        {"l2", "delayed", "chain_power", "f2", "application", 2, 16},
        {"l3", "delayed", "chain_power", "f1", "application", 2, 17},
    });
}

// The delayed items of chain_bank() with f2 changed to f1: three right answers still pass the
// check but are not varied evidence, which keeps the status at improving.
json delayed_one_family() {
    return bank({{"l1", "delayed", "chain_power", "f1", "application", 2, 15},
                 {"l2", "delayed", "chain_power", "f1", "application", 2, 16},
                 {"l3", "delayed", "chain_power", "f1", "application", 2, 17}});
}

// A current record with nothing due. update() replaces whole top-level keys, so a history given in
// fields takes the place of the empty one instead of being added to it.
json previous_with(json fields) {
    json state = {{"schema_version", 1}, {"status", "improving"}, {"history", json::array()}, {"review_due", 0}};
    state.update(fields);
    return state;
}

// Runs the answers one by one as the session screen does, checking after every step that the
// state is one the store would save. Gives the phases answered in.
std::vector<std::string> play(AdaptiveChainEngine& engine, const std::vector<Answer>& answers) {
    std::vector<std::string> phases;
    // Grows by 60 before each submit, so the first answer is given at T + 60 and the fifth at T +
    // 300, the times answer_time() works out for the expected dates.
    qint64 at = T;
    for (const Answer& answer : answers) {
        // Asking for a question can itself change the state, by noting an ending for instance, so
        // the state is checked here as well as after the answer.
        const json question = engine.next_question();
        EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state())) << engine.state().dump();
        // A script longer than the session could run is reported as a failure here, with the stop
        // reason, and the phases collected so far are still returned.
        if (question.empty()) {
            ADD_FAILURE() << "the session ended before answer " << phases.size() + 1 << ": " << engine.stop_reason();
            break;
        }
        // The time must be set before submit(), which stamps the answer with it.
        engine.set_now(at += 60);
        const json result = engine.submit(answer.option, answer.assisted);
        EXPECT_EQ(result["accepted"], true);
        // This is the phase the question belonged to; the one the answer leads to is read from the
        // engine afterwards.
        phases.push_back(result["phase"].get<std::string>());
        EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state())) << engine.state().dump();
        // Answers left over once a session has ended are dropped without a failure here; check()
        // then finds fewer phases than the row expects.
        if (engine.ended()) break;
    }
    return phases;
}

// What a session must leave behind. phases lists where the answers were given, while phase_after
// is where the engine stands after the last one, so {diagnostic} with confirm means that one
// answer moved the session on.
struct Expect {
    std::vector<std::string> phases;
    std::string phase_after;
    std::string stop;  // "" while the session runs
    std::string status;
    // Left empty, the date is not compared at all; 0 is a real expectation, namely that no review
    // is set.
    std::optional<qint64> review_due;
    std::string cause = "";
    std::string confidence = "none";
    // Unlike review_due, an empty value here is checked too: the state must then have no
    // last_retention_pass.
    std::optional<qint64> retention_pass = std::nullopt;
};

void check(AdaptiveChainEngine& engine, const std::vector<std::string>& phases, const Expect& e) {
    EXPECT_EQ(phases, e.phases);
    EXPECT_EQ(engine.phase(), e.phase_after);
    EXPECT_EQ(engine.stop_reason(), e.stop);
    // The stop reason and the ended flag must agree: a running session has no reason, an ended one
    // has.
    EXPECT_EQ(engine.ended(), !e.stop.empty());
    const json& state = engine.state();
    EXPECT_EQ(state["status"], e.status);
    if (e.review_due) EXPECT_EQ(state["review_due"], *e.review_due);
    EXPECT_EQ(state["cause"], e.cause);
    EXPECT_EQ(state["cause_confidence"], e.confidence);
    // value() with a null default makes a missing key fail the comparison; operator[] on a const
    // json must not be used for a key that may be absent.
    if (e.retention_pass) EXPECT_EQ(state.value("last_retention_pass", json()), *e.retention_pass);
    else EXPECT_FALSE(state.contains("last_retention_pass"));
    // An ending has to be written into the state with its session id, and an ended session must go
    // on giving no question.
    if (!e.stop.empty()) {
        EXPECT_EQ(state["last_stop_reason"], e.stop);
        EXPECT_EQ(state["last_session_id"], "tok");
        EXPECT_TRUE(engine.next_question().empty());
    }
    // Every answer is one record in both lists.
    const json& history = state["history"];
    // history may begin with records of earlier sessions, so the events of this one are compared
    // with its tail. With 9 records and 4 events, events[0] is held against history[5]. The fatal
    // size check comes first because the unsigned subtraction would wrap if there were more events
    // than records.
    const json& events = engine.session_events();
    ASSERT_LE(events.size(), history.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i], history[history.size() - events.size() + i]);
}

qint64 answer_time(std::size_t n) { return T + 60 * qint64(n); }
}  // namespace

// Each row runs one session from set-up. In the first, two right diagnostic answers open the
// transfer check, and three right unaided answers over f1 and f2 pass it. The last answer comes at
// T + 300, so the review falls due one day after that, at T + 300 + 86400.
TEST(AdaptiveChainEngineTest, SessionsMoveThroughThePhases) {
    const struct {
        const char* name;
        // The bank decides how much a passed check is worth. Both delayed passes set the next
        // review three days after the third answer, but only the one over two families reaches
        // stable_initial and records a retention pass.
        json bank;
        // The review date picks the opening phase: one at or before T starts a delayed check,
        // while T + 1 still starts the diagnostic. An empty object stands for a learner without a
        // record.
        json previous;
        // Help changes what a right answer proves. Two hinted support answers end the session like
        // two wrong ones, a hinted diagnostic answer leads to practice instead of a second
        // diagnostic, and a hinted transfer answer breaks off the check.
        std::vector<Answer> answers;
        // A first unaided b gives the cause missing_inner as suspected, and the same cause on the
        // confirm item raises it to repeated_pattern; an aided b or a plain c leaves unknown with
        // none. A date still ahead survives a passed transfer check, but a wrong answer or a
        // hinted transfer answer sets it to 0.
        Expect expect;
    } cases[] = {
        {"two right diagnostic answers, then a varied transfer check",
         chain_bank(), json::object(), {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT},
         {{"diagnostic", "diagnostic", "transfer", "transfer", "transfer"}, "transfer", "assessment_passed", "improving",
          answer_time(5) + DAY}},
        {"a set review date survives a passed transfer check",
         chain_bank(), previous_with({{"review_due", T + 50 * DAY}}), {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT},
         {{"diagnostic", "diagnostic", "transfer", "transfer", "transfer"}, "transfer", "assessment_passed", "improving",
          T + 50 * DAY}},
        {"a passed transfer check keeps stable_initial",
         chain_bank(), previous_with({{"status", "stable_initial"}, {"review_due", T + 50 * DAY}}),
         {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT},
         {{"diagnostic", "diagnostic", "transfer", "transfer", "transfer"}, "transfer", "assessment_passed",
          "stable_initial", T + 50 * DAY}},
        {"due now: a delayed check with varied evidence",
         chain_bank(), previous_with({{"review_due", T}}), {RIGHT, RIGHT, RIGHT},
         {{"delayed", "delayed", "delayed"}, "delayed", "assessment_passed", "stable_initial", answer_time(3) + 3 * DAY, "",
          "none", answer_time(3)}},
        {"a delayed check on one family",
         delayed_one_family(), previous_with({{"review_due", T - 5}}), {RIGHT, RIGHT, RIGHT},
         {{"delayed", "delayed", "delayed"}, "delayed", "assessment_passed", "improving", answer_time(3) + 3 * DAY}},
        {"a review date still ahead opens the diagnostic",
         chain_bank(), previous_with({{"review_due", T + 1}}), {RIGHT},
         {{"diagnostic"}, "diagnostic", "", "improving", T + 1}},
        {"two wrong support answers",
         chain_bank(), json::object(), {WRONG, WRONG_PLAIN, WRONG, WRONG},
         {{"diagnostic", "confirm", "support", "support"}, "support", "prerequisite_support_needed", "needs_support", 0,
          "missing_inner", "suspected"}},
        {"two right but assisted support answers",
         chain_bank(), json::object(), {WRONG, WRONG_PLAIN, HINTED, HINTED},
         {{"diagnostic", "confirm", "support", "support"}, "support", "prerequisite_support_needed", "needs_support", 0,
          "missing_inner", "suspected"}},
        {"one right support answer leads to practice",
         chain_bank(), json::object(), {WRONG, WRONG_PLAIN, WRONG, RIGHT},
         {{"diagnostic", "confirm", "support", "support"}, "practice", "", "needs_support", 0, "missing_inner", "suspected"}},
        {"the confirm answer repeats the cause on another item",
         chain_bank(), json::object(), {WRONG, WRONG},
         {{"diagnostic", "confirm"}, "support", "", "needs_support", 0, "missing_inner", "repeated_pattern"}},
        {"an assisted wrong diagnostic answer",
         chain_bank(), json::object(), {WRONG_HINTED},
         {{"diagnostic"}, "confirm", "", "needs_support", 0, "unknown", "none"}},
        {"a wrong answer without a misconception",
         chain_bank(), json::object(), {WRONG_PLAIN},
         {{"diagnostic"}, "confirm", "", "needs_support", 0, "unknown", "none"}},
        {"stable_initial loses its review date on a wrong answer",
         chain_bank(), previous_with({{"status", "stable_initial"}, {"review_due", T + 9 * DAY}}), {WRONG},
         {{"diagnostic"}, "confirm", "", "needs_support", 0, "missing_inner", "suspected"}},
        {"a right assisted diagnostic answer goes to practice",
         chain_bank(), json::object(), {HINTED}, {{"diagnostic"}, "practice", "", "not_assessed", 0}},
        {"two right practice answers lead to transfer",
         chain_bank(), json::object(), {HINTED, RIGHT, RIGHT}, {{"diagnostic", "practice", "practice"}, "transfer", "", "not_assessed", 0}},
        {"a wrong transfer answer goes to practice",
         chain_bank(), json::object(), {RIGHT, RIGHT, RIGHT, WRONG},
         {{"diagnostic", "diagnostic", "transfer", "transfer"}, "practice", "", "needs_support", 0, "missing_inner", "suspected"}},
        {"a hinted transfer answer goes to practice and clears the date",
         chain_bank(), previous_with({{"review_due", T + 9 * DAY}, {"status", "stable_initial"}}), {RIGHT, RIGHT, HINTED},
         {{"diagnostic", "diagnostic", "transfer"}, "practice", "", "improving", 0}},
        {"a new practice cause sends the learner to support",
         chain_bank(), json::object(), {HINTED, WRONG}, {{"diagnostic", "practice"}, "support", "", "needs_support", 0, "missing_inner", "suspected"}},
        {"three transfer items without statements are no distinct evidence",
         bank({{"d1", "diagnostic", "chain_power", "f1", "application", 1, 1}, {"d2", "diagnostic", "chain_power", "f2", "application", 1, 2},
               {"n1", "transfer", "chain_power", "f1", "application", 2, -1}, {"n2", "transfer", "chain_power", "f2", "application", 2, -1},
               {"n3", "transfer", "chain_power", "f1", "application", 2, -1}}),
         json::object(), {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT},
         {{"diagnostic", "diagnostic", "transfer", "transfer", "transfer"}, "transfer", "insufficient_distinct_evidence",
          "improving", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveChainEngine engine;
        engine.setup(c.bank, c.previous, T, "tok");
        // play() runs while the arguments are being built, so the whole session is over before
        // check() reads the engine.
        check(engine, play(engine, c.answers), c.expect);
    }
}

// The cause found in the diagnostic has to choose which rule is practised in support, here
// power_rule instead of inner_derivative.
TEST(AdaptiveChainEngineTest, TheSupportPhaseTargetsTheRuleOfTheCause) {
    json items = chain_bank();
    for (json& q : items)
        if (q["id"] == "d1") q["options"][1]["misconception_id"] = "outer_power";
    // options[1] is the b that WRONG picks. Only d1 is changed, so the new cause can come from
    // nowhere else.
    AdaptiveChainEngine engine;
    engine.setup(items, json::object(), T, "tok");
    // The confirm answer is c, which has no misconception, so the cause taken from d1 must stand.
    play(engine, {WRONG, WRONG_PLAIN});
    EXPECT_EQ(engine.session_cause(), "outer_power");
    EXPECT_EQ(engine.next_question()["skill_id"], "power_rule");
    // Answers the question the line above left pending. Support answers are recorded as scaffolded
    // even when the learner took no help.
    engine.submit("b");
    EXPECT_EQ(engine.session_events().back()["skill_id"], "power_rule");
    EXPECT_EQ(engine.session_events().back()["scaffolded"], true);
}

TEST(AdaptiveChainEngineTest, EndingsAndTheirAdvice) {
    // A check that passed on one family, the session limit, a bank without the phase's questions
    // and the variety rule.
    json practice_only = bank({{"d1", "diagnostic", "chain_power", "f1", "application", 1, 1}});
    // Thirteen practice items, each with its own family and number, make 14 with d1, so variety
    // can't end the session. After 14 answers the bank is used up as well, and the expected reason
    // shows that the session limit goes before a lack of questions.
    for (int i = 0; i < 13; ++i)
        practice_only.push_back(AdaptiveBank::question(
            {"p" + std::to_string(i), "practice", "chain_power", "f" + std::to_string(i), "application", 2, 30 + i}));
    json one_idea = bank({{"d1", "diagnostic", "chain_power", "f1", "application", 1, 1}});
    // Five items alike in family, intent and rank but with different numbers, so they are distinct
    // questions on one idea. After d1 three of them are answered; the next request is refused
    // although two are left.
    for (int i = 0; i < 5; ++i)
        one_idea.push_back(AdaptiveBank::question({"p" + std::to_string(i), "practice", "chain_power", "f1", "method", 2, 40 + i}));
    const struct {
        const char* name;
        json bank;
        json previous;
        std::vector<Answer> answers;
        // The reason alone doesn't settle the advice: assessment_passed has three texts, for a
        // transfer pass, a varied delayed pass and a delayed pass on one family, while
        // session_limit and variety_limit share one.
        const char* stop;
        const char* phase;
        const char* status;
        QString advice;
    } cases[] = {
        {"after 14 shown, the next request ends mid-phase", practice_only, json::object(),
         std::vector<Answer>(14, HINTED), "session_limit", "practice", "improving",
         QStringLiteral("راجع السبب المحتمل، ثم جرّب تدريبًا قصيرًا جديدًا. الإجابات بمساعدة لا تكفي لإثبات الاستقلال.")},
        {"a fourth question on one idea is refused", one_idea, json::object(), {HINTED, HINTED, HINTED, HINTED},
         "variety_limit", "practice", "improving",
         QStringLiteral("راجع السبب المحتمل، ثم جرّب تدريبًا قصيرًا جديدًا. الإجابات بمساعدة لا تكفي لإثبات الاستقلال.")},
        // Only right answers and no check: not_assessed becomes improving at the end.
        {"no transfer questions", practice_only, json::object(), {HINTED, RIGHT, RIGHT}, "insufficient_fresh_questions",
         "transfer", "improving", QStringLiteral("لا تتوفر أسئلة جديدة كافية لإثبات التقدم. يمكنك التدريب؛ لا نستنتج إتقانًا من التكرار.")},
        {"a limited delayed pass", delayed_one_family(), previous_with({{"review_due", T}}), {RIGHT, RIGHT, RIGHT},
         "assessment_passed", "delayed", "improving",
         QStringLiteral("نجحت في عينة محدودة التنوّع. نراجع لاحقًا، لكن لا نمنح استقرارًا مبدئيًا حتى تتوفر عينة أوسع. لا تكفي "
                        "معطيات عددية جديدة لإثبات تعميم الفهم.")},
        {"a varied delayed pass", chain_bank(), previous_with({{"review_due", T}}), {RIGHT, RIGHT, RIGHT}, "assessment_passed",
         "delayed", "stable_initial",
         QStringLiteral("سبق أن نجحت في تحقق مؤجل على أسئلة جديدة. استقرار مبدئي لهذه المهارة فقط، مع مراجعة لاحقة.")},
        {"a varied transfer pass", chain_bank(), json::object(), {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT}, "assessment_passed",
         "transfer", "improving",
         QStringLiteral("أكملت تحققًا مستقلًا قصيرًا. الخطوة التالية مراجعة مؤجلة بعد يوم على الأقل، لا إعلان إتقان نهائي.")},
        {"three right transfer answers on items without statements",
         bank({{"d1", "diagnostic", "chain_power", "f1", "application", 1, 1}, {"d2", "diagnostic", "chain_power", "f2", "application", 1, 2},
               {"n1", "transfer", "chain_power", "f1", "application", 2, -1}, {"n2", "transfer", "chain_power", "f2", "application", 2, -1},
               {"n3", "transfer", "chain_power", "f1", "application", 2, -1}}),
         json::object(), {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT}, "insufficient_distinct_evidence", "transfer", "improving",
         QStringLiteral("لم نكمل ثلاث مسائل متميزة مستقلة؛ لا نعتمد إعادة صياغة السؤال نفسه دليلًا جديدًا.")},
        {"support without a right answer", chain_bank(), json::object(), {WRONG, WRONG, WRONG, WRONG},
         "prerequisite_support_needed", "support", "needs_support",
         QStringLiteral("ابدأ بمراجعة مشتقة الدالة الداخلية أو قاعدة القوة؛ لا حاجة للاستعجال في المركبات.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveChainEngine engine;
        engine.setup(c.bank, c.previous, T, "tok");
        play(engine, c.answers);
        // Some endings come only with the request for a further question, as in the row with 14
        // shown. Where submit() has already ended the session this call is skipped.
        if (!engine.ended()) EXPECT_TRUE(engine.next_question().empty());
        EXPECT_EQ(engine.stop_reason(), c.stop);
        EXPECT_EQ(engine.phase(), c.phase);
        EXPECT_EQ(engine.state()["status"], c.status);
        EXPECT_EQ(engine.recommendation(), c.advice);
        // The cap of 14 shown questions holds for every row, whatever ended it.
        EXPECT_LE(engine.used().size(), 14u);
        EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
    }
}

// The evidence of a check is kept beside the history and must outlast later sessions that assess
// nothing.
TEST(AdaptiveChainEngineTest, EvidenceIsStampedWhenTheSessionEnds) {
    AdaptiveChainEngine engine;
    engine.setup(chain_bank(), json::object(), T, "tok");
    play(engine, {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT});
    const json& evidence = engine.state()["last_evidence"];
    EXPECT_EQ(evidence["phase"], "transfer");
    // Five answers were right, but only the three of the transfer check count; the two diagnostic
    // ones are left out here and in exposed_assessment.
    EXPECT_EQ(evidence["independent_correct"], 3);
    EXPECT_EQ(evidence["varied"], true);
    EXPECT_EQ(evidence["assessed_at"], answer_time(5));
    EXPECT_EQ(evidence["session_id"], "tok");
    EXPECT_EQ(engine.state()["exposed_assessment"].size(), 3u);

    // A session without assessed answers leaves the stored evidence as it was.
    AdaptiveChainEngine next;
    // Set up a minute after the last answer, while the review is due a day after it, so this
    // session opens with the diagnostic and not with a delayed check. Four wrong answers then end
    // it in support, before any assessed question.
    next.setup(chain_bank(), engine.state(), answer_time(6), "tok2");
    play(next, {WRONG, WRONG, WRONG, WRONG});
    EXPECT_EQ(next.state()["last_evidence"], evidence);
    // Five records carried over from the first session and four new ones.
    EXPECT_EQ(next.state()["history"].size(), 9u);
}

TEST(AdaptiveChainEngineTest, AnswerEventsCarryTheQuestion) {
    AdaptiveChainEngine engine;
    engine.setup(chain_bank(), json::object(), T, "tok");
    const json q = engine.next_question();
    ASSERT_EQ(q["id"], "d1");
    // Set after the question was shown: the record and updated_at must carry the time of the
    // answer, T + 7, not the time of set-up.
    engine.set_now(T + 7);
    engine.submit("b", true);
    // Compared as a whole, so a field added to or dropped from the record fails here. The record
    // keeps the cause tied to option b although help was used, whereas the cause in the state
    // stays unknown after an aided wrong answer, as a row of the phase table shows.
    const json expected = {{"session_id", "tok"},       {"question_id", "d1"},     {"skill_id", "chain_power"},
                           {"family", "f1"},            {"fingerprint", AdaptiveBank::print(1)},
                           {"evidence_policy", 1},      {"phase", "diagnostic"},   {"pedagogy_intent", "application"},
                           {"pedagogy_rank", 1},        {"scaffolded", false},     {"option_id", "b"},
                           {"correct", false},          {"assisted", true},        {"cause", "missing_inner"},
                           {"source", "mapped_distractor"}, {"timestamp", T + 7}};
    EXPECT_EQ(engine.session_events().back(), expected);
    EXPECT_EQ(engine.state()["history"].back(), expected);
    EXPECT_EQ(engine.state()["updated_at"], T + 7);
    // The shown question is noted by id and by fingerprint. exposed_assessment stays empty, as a
    // diagnostic item is no check.
    EXPECT_EQ(engine.state()["exposed_questions"], json::array({"d1"}));
    EXPECT_EQ(engine.state()["exposed_fingerprints"], json::array({AdaptiveBank::print(1)}));
    EXPECT_TRUE(engine.state()["exposed_assessment"].empty());
}

TEST(AdaptiveChainEngineTest, APendingQuestionComesBackAndRefusalsChangeNothing) {
    AdaptiveChainEngine engine;
    EXPECT_EQ(engine.submit("a")["accepted"], false);  // nothing set up, nothing pending
    engine.setup(chain_bank(), json::object(), T, "tok");
    EXPECT_EQ(engine.submit("a")["accepted"], false);  // nothing shown yet
    const json first = engine.next_question();
    // Until it is answered, asking again gives the same question and doesn't count it a second
    // time in used().
    EXPECT_EQ(engine.next_question(), first);
    EXPECT_EQ(engine.used(), json::array({first["id"]}));
    // A copy, not a reference: a reference would follow the engine and make the comparison below
    // pass whatever changed.
    const json before = engine.state();
    // An unknown id, an empty one, and a right one in the wrong case: option ids must match
    // exactly.
    for (const char* foreign : {"z", "", "A"}) {
        SCOPED_TRACE(foreign);
        EXPECT_EQ(engine.submit(foreign), json({{"accepted", false}}));
        EXPECT_EQ(engine.state(), before);
        EXPECT_EQ(engine.pending(), first);
        EXPECT_TRUE(engine.session_events().empty());
    }
    // After three refusals the question can still be answered. One right diagnostic answer isn't
    // enough to move on, so next_phase is diagnostic again.
    const json result = engine.submit("a");
    EXPECT_EQ(result, json({{"accepted", true}, {"correct", true}, {"cause", ""}, {"phase", "diagnostic"},
                            {"next_phase", "diagnostic"}, {"ended", false}}));
    EXPECT_EQ(engine.submit("a")["accepted"], false);  // answered already
}

TEST(AdaptiveChainEngineTest, AnEmptyBankEndsAtOnceAndRecordsOnlyTheEnding) {
    // notes is a field the engine has no use for; it must come through unchanged, as must status
    // and cause.
    const json previous = previous_with({{"status", "needs_support"}, {"cause", "sign_inner"}, {"cause_confidence", "suspected"},
                                         {"updated_at", T - 100}, {"notes", "kept"}});
    // An empty list, a list without a diagnostic question, and a value that is no list at all must
    // end the same way.
    for (const json& items : {json::array(), bank({{"p1", "practice"}}), json("not a bank")}) {
        AdaptiveChainEngine engine;
        engine.setup(items, previous, T, "tok");
        EXPECT_TRUE(engine.next_question().empty());
        EXPECT_EQ(engine.stop_reason(), "insufficient_fresh_questions");
        // Starting from the previous state and changing four keys shows that an ending without
        // answers touches nothing else; needs_support, for one, is not raised. updated_at is T
        // because set_now() was not called.
        json expected = previous;
        expected["exposed_assessment"] = json::array();
        expected["last_stop_reason"] = "insufficient_fresh_questions";
        expected["last_session_id"] = "tok";
        expected["updated_at"] = T;
        EXPECT_EQ(engine.state(), expected);
        EXPECT_EQ(engine.submit("a")["accepted"], false);
    }
}

TEST(AdaptiveChainEngineTest, SetUpCopiesOnlyACurrentRecord) {
    const struct {
        const char* name;
        json previous;
        bool kept;
    } cases[] = {
        {"schema 1", previous_with({{"status", "stable_initial"}}), true},
        {"schema 1.0", previous_with({{"schema_version", 1.0}, {"status", "stable_initial"}}), true},
        {"schema 2", previous_with({{"schema_version", 2}, {"status", "stable_initial"}}), false},
        {"schema as text", previous_with({{"schema_version", "1"}, {"status", "stable_initial"}}), false},
        {"not a record", json::array({previous_with({{"status", "stable_initial"}})}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveChainEngine engine;
        engine.setup(chain_bank(), c.previous, T, "tok");
        EXPECT_EQ(engine.state()["status"], c.kept ? "stable_initial" : "not_assessed");
        EXPECT_EQ(engine.state()["schema_version"], 1);
        // From here on the kept and the refused rows expect the same values: previous_with() gives
        // no cause or cause_confidence, so the engine has to fill them in even for a kept record,
        // or the state would lack them.
        EXPECT_EQ(engine.state()["review_due"], 0);
        EXPECT_EQ(engine.state()["cause"], "");
        EXPECT_EQ(engine.state()["cause_confidence"], "none");
        EXPECT_EQ(engine.state()["history"], json::array());
        EXPECT_FALSE(engine.state().contains("skill_id"));
        EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
    }
}

// Texts outside the known set, the empty one included, fall back to a label: a status to that of
// not_assessed, a cause to that of unknown.
TEST(AdaptiveChainEngineTest, LabelsOfStatusesAndCauses) {
    const struct {
        const char* status;
        QString label;
    } statuses[] = {
        {"not_assessed", QStringLiteral("لم تُقيَّم بعد")},
        {"needs_support", QStringLiteral("تحتاج دعمًا")},
        {"improving", QStringLiteral("أدلة أولية — يلزم تحقق جديد")},
        {"stable_initial", QStringLiteral("مستقرة مبدئيًا")},
        {"mastered", QStringLiteral("لم تُقيَّم بعد")},
        {"", QStringLiteral("لم تُقيَّم بعد")},
    };
    for (const auto& s : statuses) EXPECT_EQ(AdaptiveChainEngine::status_label(s.status), s.label) << s.status;
    const struct {
        const char* cause;
        QString label;
    } causes[] = {
        {"missing_inner", QStringLiteral("عدم ضرب مشتقة الدالة الداخلية")},
        {"sign_inner", QStringLiteral("إشارة مشتقة الدالة الداخلية")},
        {"outer_power", QStringLiteral("تطبيق قاعدة القوة")},
        {"unknown", QStringLiteral("سبب غير محدد")},
        {"", QStringLiteral("سبب غير محدد")},
        {"limits_confusion", QStringLiteral("سبب غير محدد")},
    };
    for (const auto& c : causes) EXPECT_EQ(AdaptiveChainEngine::cause_label(c.cause), c.label) << c.cause;
    // The catalog-skill engine has none of its own.
    EXPECT_EQ(AdaptiveSkillEngine::status_label("improving"), AdaptiveChainEngine::status_label("improving"));
}

TEST(AdaptiveChainEngineTest, ChecksTakeOnlyItemsNeverShownBefore) {
    // old and l2 share the number 16 and so the fingerprint, which makes them one item under two
    // ids. blank has -1 and no fingerprint, so it can be recognised only by its id.
    const json items = bank({{"l1", "delayed", "chain_power", "f1", "application", 2, 15},
                             {"l2", "delayed", "chain_power", "f2", "application", 2, 16},
                             {"old", "practice", "chain_power", "f1", "application", 2, 16},
                             {"blank", "delayed", "chain_power", "f1", "application", 2, -1}});
    // Every question a delayed check would offer: set up again and again, each time with the
    // last one offered recorded as assessed.
    auto offered = [&](json state, bool bank_replaced) {
        std::vector<std::string> all;
        // Three delayed items allow three offers and then an empty question; the bound only stops
        // the loop if an item were offered again and again.
        for (int guard = 0; guard < 6; ++guard) {
            AdaptiveChainEngine engine;
            // A new engine for each round, since an unanswered question would otherwise come back
            // as pending.
            engine.setup(bank_replaced ? json::array() : items, state, T, "tok");
            // Here set-up sees no items. The result must still be the same, so the fingerprint of
            // a question known only by id has to be found in the bank as it is when a question is
            // chosen.
            if (bank_replaced) engine.bank() = items;  // as the daily mission does right after set-up
            const json q = engine.next_question();
            if (q.empty()) break;
            all.push_back(q["id"].get<std::string>());
            // state is the lambda's own copy, so the caller's record stays as it was for the
            // second run. push_back turns a missing list, created here as null, into an array.
            state["exposed_assessment"].push_back(q["id"]);
        }
        // The order of the offers depends on the length of the history, so only the set is
        // compared.
        std::sort(all.begin(), all.end());
        return all;
    };
    const json event = {{"question_id", "l1"}, {"correct", true}, {"assisted", false}, {"session_id", "s"}};
    const struct {
        const char* name;
        // Merged over a record that is due at T. With exposed_questions holding old, the engine
        // finds fingerprint 16 in the bank, drops l2, which has the same one, and offers blank and
        // l1.
        json exposure;
        std::vector<std::string> offered;
    } cases[] = {
        {"nothing seen", json::object(), {"blank", "l1", "l2"}},
        {"an id in the history", {{"history", {event}}}, {"blank", "l2"}},
        {"an id already assessed", {{"exposed_assessment", {"l2"}}}, {"blank", "l1"}},
        {"a stored fingerprint", {{"exposed_fingerprints", {AdaptiveBank::print(15)}}}, {"blank", "l2"}},
        // Shown only in practice, yet the same item by its fingerprint.
        {"the fingerprint of another question shown", {{"exposed_questions", {"old"}}}, {"blank", "l1"}},
        {"a question shown before, by its own fingerprint", {{"exposed_questions", {"l1"}}}, {"blank", "l2"}},
        // Without a fingerprint only an assessed id excludes a question.
        {"a question without statement shown before", {{"exposed_questions", {"blank"}}}, {"blank", "l1", "l2"}},
        {"a question without statement assessed before", {{"exposed_assessment", {"blank"}}}, {"l1", "l2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json previous = previous_with({{"review_due", T}});
        previous.update(c.exposure);
        EXPECT_EQ(offered(previous, false), c.offered);
        EXPECT_EQ(offered(previous, true), c.offered);
    }
}

// Sessions hold no randomness: the order of the questions follows from the inputs alone.
TEST(AdaptiveChainEngineTest, TheSameInputsGiveTheSameSessionAndTheFirstEndingStands) {
    const std::vector<Answer> script = {RIGHT, WRONG, WRONG, RIGHT, HINTED, RIGHT, RIGHT, RIGHT, RIGHT};
    auto run = [&](const json& previous) {
        AdaptiveChainEngine engine;
        engine.setup(chain_bank(), previous, T, "tok");
        play(engine, script);
        // One request more after the script, so that the choice following the last answer is
        // compared too if the session still runs.
        engine.next_question();
        // Copies both values out before the engine goes; used() keeps the order in which the
        // questions were shown.
        return std::pair{engine.state(), engine.used()};
    };
    const auto first = run(json::object());
    EXPECT_EQ(run(json::object()), first);
    // The rotation is the history's length: another history offers equal choices in another order.
    json older = previous_with({{"status", "not_assessed"}, {"history", {{{"question_id", "x"}, {"correct", true},
                                                                           {"assisted", false}, {"session_id", "s"}}}}});
    // The event names x, which is not in the bank, so it rules no item out; only the history's
    // length differs. used() is compared and not the state, which would differ by the extra record
    // anyway.
    EXPECT_NE(run(older).second, first.second);

    AdaptiveChainEngine engine;
    engine.setup(json::array(), json::object(), T, "tok");
    // finish() can be called without any question shown. The second call must change neither the
    // reason nor the stored ending.
    engine.finish("assessment_passed");
    engine.finish("session_limit");
    EXPECT_EQ(engine.stop_reason(), "assessment_passed");
    EXPECT_EQ(engine.state()["last_stop_reason"], "assessment_passed");
}
