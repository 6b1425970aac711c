/*
 * Runs one session as a phase machine over JSON records. After setup, next_question picks a
 * question for the current phase and holds it as pending; submit consumes it, adds one event to
 * both the session and the stored history, then moves the phase; finish closes the session with a
 * reason. Mistakes lead through confirming and support to practice, and right answers given
 * without help lead to transfer. The shared data lives in Fields, where the id and fingerprint
 * sets mirror parts of the state and must change together with it.
 */
#include "adaptive/AdaptiveChainEngine.h"

#include "adaptive/AdaptiveEngineFields.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/LearningEvidence.h"
#include "adaptive/SkillQuestionSequence.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

using nlohmann::json;
namespace Phase = AdaptivePhase;
namespace Status = AdaptiveStatus;

namespace {
// These ids are compared exactly with a question's skill_id, so a bank that spells them
// differently yields no candidates.
constexpr char MAIN_SKILL[] = "chain_power";
constexpr char POWER_RULE[] = "power_rule";
constexpr char INNER_DERIVATIVE[] = "inner_derivative";

// A question the learner can answer: at least one option with an id.
bool answerable(const json& question) {
    // The list check comes first because reading a missing key of a const json record is
    // undefined.
    if (!AdaptiveRead::is_list(question, "options")) return false;
    for (const json& option : question["options"])
        if (!AdaptiveRead::text(option, "id").empty()) return true;
    return false;
}

// A linear scan is enough here: the list of used ids stops growing at MAX_QUESTIONS.
bool contains_text(const json& list, const std::string& value) {
    for (const json& entry : list)
        if (entry.is_string() && entry.get_ref<const std::string&>() == value) return true;
    return false;
}

// A null counts as absent, but a present value of the wrong type is kept, so readers still have to
// check types.
void default_field(json& state, const char* key, json value) {
    auto it = state.find(key);
    if (it == state.end() || it->is_null()) state[key] = std::move(value);
}

// A missing or non-numeric field reads as 0, which for review_due means that no review is planned.
double number(const json& state, const char* key) {
    auto it = state.find(key);
    return it != state.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Whether a record's field is the text value (an absent field matches nothing).
bool same_text(const json& record, const char* key, const std::string& value) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    return it != record.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

qint64 later(qint64 now, qint64 seconds) { return Numbers::add(now, seconds, Numbers::COUNT); }
}  // namespace

AdaptiveChainEngine::AdaptiveChainEngine() : _f(std::make_unique<Fields>()) {}
// Defined here rather than in the header because unique_ptr needs the complete Fields type to
// destroy it.
AdaptiveChainEngine::~AdaptiveChainEngine() = default;

// NOT_ASSESSED and any unrecognised status share the last label.
QString AdaptiveChainEngine::status_label(const QString& status) {
    if (status == QLatin1String(Status::NEEDS_SUPPORT)) return QStringLiteral("تحتاج دعمًا");
    if (status == QLatin1String(Status::IMPROVING)) return QStringLiteral("أدلة أولية — يلزم تحقق جديد");
    if (status == QLatin1String(Status::STABLE_INITIAL)) return QStringLiteral("مستقرة مبدئيًا");
    return QStringLiteral("لم تُقيَّم بعد");
}

QString AdaptiveChainEngine::cause_label(const QString& cause) {
    if (cause == QLatin1String(AdaptiveCause::MISSING_INNER)) return QStringLiteral("عدم ضرب مشتقة الدالة الداخلية");
    if (cause == QLatin1String(AdaptiveCause::SIGN_INNER)) return QStringLiteral("إشارة مشتقة الدالة الداخلية");
    if (cause == QLatin1String(AdaptiveCause::OUTER_POWER)) return QStringLiteral("تطبيق قاعدة القوة");
    return QStringLiteral("سبب غير محدد");
}

// Resets every session counter but carries the learner's state over. The state must be repaired
// before the sets are read from it, and the sets and phase depend on that repaired state.
void AdaptiveChainEngine::setup(json questions, json previous, qint64 timestamp, const std::string& token) {
    Fields& f = *_f;
    f.bank = questions.is_array() ? std::move(questions) : json::array();
    f.prints_known = false;
    f.now = Numbers::whole(timestamp, Numbers::COUNT);
    f.session_id = token;
    // Compared as a double so that 1 and 1.0 both pass. A state with any other version, or none,
    // is dropped whole, history included.
    const bool current = previous.is_object() && previous.contains("schema_version") &&
                         previous["schema_version"].is_number() && previous["schema_version"].get<double>() == 1.0;
    f.state = current ? std::move(previous) : json::object();
    // Later code appends to these two lists without checking them, so anything that is not a list
    // is replaced by an empty one here.
    for (const char* key : {"history", "exposed_assessment"})
        if (!AdaptiveRead::is_list(f.state, key)) f.state[key] = json::array();
    f.state["schema_version"] = SCHEMA_VERSION;
    default_field(f.state, "status", Status::NOT_ASSESSED);
    default_field(f.state, "cause", "");
    default_field(f.state, "cause_confidence", AdaptiveConfidence::NONE);
    default_field(f.state, "review_due", 0);
    f.assessed_ids.clear();
    f.exposed_ids.clear();
    f.stored_prints.clear();
    // With a null key the list holds the texts themselves; otherwise the text is read from that
    // field of each record. Empty texts are left out, so an empty id never matches.
    auto gather = [&](std::unordered_set<std::string>& into, const char* list, const char* key) {
        if (!AdaptiveRead::is_list(f.state, list)) return;
        for (const json& entry : f.state[list]) {
            std::string text = key ? AdaptiveRead::text(entry, key) : (entry.is_string() ? entry.get<std::string>() : "");
            if (!text.empty()) into.insert(std::move(text));
        }
    };
    gather(f.assessed_ids, "exposed_assessment", nullptr);
    gather(f.assessed_ids, "history", "question_id");
    // Copied only after both gathers above, so that every assessed id also counts as exposed.
    f.exposed_ids = f.assessed_ids;
    gather(f.exposed_ids, "exposed_questions", nullptr);
    gather(f.stored_prints, "exposed_fingerprints", nullptr);
    // With review_due 86400 and now 90000 the session opens in the delayed phase; with review_due
    // 0, or a date still ahead, it opens in the diagnostic one.
    const double due = number(f.state, "review_due");
    f.phase = due > 0 && double(f.now) >= due ? Phase::DELAYED : Phase::DIAGNOSTIC;
    f.pending = json::object();
    f.used = json::array();
    f.session_events = json::array();
    f.diagnostic_correct = f.practice_streak = f.practice_failures = f.assessment_streak = 0;
    f.support_count = f.support_correct = 0;
    f.session_cause.clear();
    f.ended = false;
    f.stop_reason.clear();
}

// Chooses in stages: filter the bank by phase, skill and freshness, let the subclass narrow the
// result, then let the sequence chooser pick one. Exposure is recorded when a question is handed
// out, not when it is answered, so an abandoned question still counts as seen.
json AdaptiveChainEngine::next_question() {
    Fields& f = *_f;
    if (f.ended) return json::object();
    if (!f.pending.empty()) return f.pending;
    // Counts questions handed out: after fourteen, the next request ends the session instead of
    // showing a fifteenth.
    if (shown() >= MAX_QUESTIONS) {
        finish(AdaptiveStop::SESSION_LIMIT);
        return json::object();
    }
    std::string target = main_target();
    if (f.phase == Phase::SUPPORT) {
        target = support_target();
        if (target.empty()) {
            finish(AdaptiveStop::FOUNDATION_UNAVAILABLE);
            return json::object();
        }
    }
    // This hook must run before the freshness flags and pointers below are taken, because both
    // refer to bank positions that a change to the bank would invalidate.
    before_candidates();

    const bool assessing = AdaptiveRead::assessment_phase(f.phase);
    // Left empty outside the assessment phases, so open[i] may be read only when assessing is
    // true.
    const std::vector<bool> open = assessing ? unassessed() : std::vector<bool>();
    // Points into the bank to avoid copying questions; the bank must stay unchanged until the
    // chosen ones are copied into list.
    std::vector<const json*> candidates;
    for (std::size_t i = 0; f.bank.is_array() && i < f.bank.size(); ++i) {
        const json& question = f.bank[i];
        const std::string id = AdaptiveRead::text(question, "id");
        // A question without an id or options could be neither recorded nor answered.
        if (id.empty() || target.empty() || AdaptiveRead::text(question, "kind") != f.phase ||
            AdaptiveRead::text(question, "skill_id") != target || contains_text(f.used, id) || !answerable(question))
            continue;
        if (assessing && !open[i]) continue;
        if (admits(question, target)) candidates.push_back(&question);
    }
    if (candidates.empty()) {
        finish(AdaptiveStop::INSUFFICIENT_FRESH_QUESTIONS);
        return json::object();
    }
    narrow(candidates);
    json list = json::array();
    for (const json* question : candidates) list.push_back(*question);
    // The history grows by one with each accepted answer, so this number moves on without any
    // random source.
    const auto rotation = qint64(f.state["history"].size());
    json choice = SkillQuestionSequence::choose(list, f.session_events, f.phase, rotation);
    if (choice.empty()) {
        finish(AdaptiveStop::VARIETY_LIMIT);
        return json::object();
    }
    const std::string id = AdaptiveRead::text(choice, "id");
    // From here the state and its mirror sets are updated side by side; missing one of them would
    // let unassessed disagree with what the next setup reads back.
    f.used.push_back(id);
    LearningEvidence::record_exposure(f.state, choice);
    f.exposed_ids.insert(id);
    if (std::string print = LearningEvidence::fingerprint(choice); !print.empty()) f.stored_prints.insert(std::move(print));
    // Closes the question to later assessment phases even if the learner never answers it.
    if (assessing) {
        f.state["exposed_assessment"].push_back(id);
        f.assessed_ids.insert(id);
    }
    f.pending = std::move(choice);
    return f.pending;
}

// A refused call changes nothing, so the same question can still be answered with a valid option.
// An accepted one records the event first and only then decides the next phase.
json AdaptiveChainEngine::submit(const std::string& option_id, bool assisted) {
    Fields& f = *_f;
    const json refused = {{"accepted", false}};
    if (f.ended || f.pending.empty()) return refused;
    const json* chosen = nullptr;
    if (AdaptiveRead::is_list(f.pending, "options"))
        for (const json& option : f.pending["options"])
            if (same_text(option, "id", option_id)) {
                chosen = &option;
                break;
            }
    if (!chosen) return refused;

    // Moving the record hands over its heap storage, so chosen still points at a live option
    // inside question. Emptying pending afterwards makes a second submit for the same question
    // fail.
    const json question = std::move(f.pending);
    f.pending = json::object();
    const std::string answered_in = f.phase;
    const bool correct = same_text(question, "correct_option_id", option_id);
    // A right answer has an empty cause; a wrong option that names no misconception gets UNKNOWN.
    const std::string cause = correct ? std::string() : AdaptiveRead::nonempty(*chosen, "misconception_id", AdaptiveCause::UNKNOWN);
    // The next setup reads question_id back from the stored history to rebuild the assessed ids,
    // so that key must keep its name.
    const json event = {
        {"session_id", f.session_id},
        {"question_id", AdaptiveRead::text(question, "id")},
        {"skill_id", AdaptiveRead::text(question, "skill_id")},
        {"family", AdaptiveRead::text(question, "family")},
        {"fingerprint", LearningEvidence::fingerprint(question)},
        {"evidence_policy", LearningEvidence::POLICY_VERSION},
        {"phase", answered_in},
        {"pedagogy_intent", AdaptiveRead::intent(question)},
        {"pedagogy_rank", AdaptiveRead::rank(question)},
        {"scaffolded", answered_in == Phase::SUPPORT || answered_in == Phase::PRACTICE},
        {"option_id", option_id},
        {"correct", correct},
        {"assisted", assisted},
        {"cause", cause},
        {"source", correct ? "answer" : "mapped_distractor"},
        {"timestamp", f.now},
    };
    // Must come before the phase logic: the pattern check, the assessment and finish all read
    // session_events and need this answer in it.
    f.session_events.push_back(event);
    f.state["history"].push_back(event);
    f.assessed_ids.insert(event["question_id"].get<std::string>());
    f.state["updated_at"] = f.now;
    // Applies in every phase. Clearing review_due cancels a planned review, so unless a later pass
    // sets a new date the next session starts with the diagnostic.
    if (!correct) {
        f.state["status"] = Status::NEEDS_SUPPORT;
        f.state["review_due"] = 0;
    }

    // Help never earns progress: only independent answers raise the counters that lead onward.
    const bool independent = correct && !assisted;
    if (answered_in == Phase::DIAGNOSTIC) {
        if (independent) {
            if (++f.diagnostic_correct >= 2) set_phase(Phase::TRANSFER);
        } else if (correct) {
            set_phase(Phase::PRACTICE);
        } else {
            set_session_cause(cause, assisted, answered_in);
            set_phase(Phase::CONFIRM);
        }
    } else if (answered_in == Phase::CONFIRM) {
        // The same mistake made twice without help can raise the confidence. Support follows in
        // any case, even after a right answer.
        if (!correct && !assisted && cause == f.session_cause &&
            LearningEvidence::confirmed_pattern(f.session_events, cause))
            f.state["cause_confidence"] = AdaptiveConfidence::REPEATED_PATTERN;
        set_phase(Phase::SUPPORT);
    } else if (answered_in == Phase::SUPPORT) {
        ++f.support_count;
        if (independent) ++f.support_correct;
        // Support lasts two questions. One independent right answer out of two is enough for
        // practice; none ends the session.
        if (f.support_count >= 2) {
            if (f.support_correct == 0) finish(AdaptiveStop::PREREQUISITE_SUPPORT_NEEDED);
            else set_phase(Phase::PRACTICE);
        }
    } else if (answered_in == Phase::PRACTICE) {
        if (independent) {
            f.practice_failures = 0;
            if (++f.practice_streak >= 2) set_phase(Phase::TRANSFER);
        } else if (correct) {
            // An assisted right answer breaks both runs and stays in practice, counting neither as
            // progress nor as failure.
            f.practice_streak = f.practice_failures = 0;
        } else {
            f.practice_streak = 0;
            ++f.practice_failures;
            // A mistake with the known cause is tolerated once: the first leaves practice_failures
            // at 1, a second in a row makes it 2 and returns to support. A different cause returns
            // there at once.
            if (cause != f.session_cause || f.practice_failures >= 2) {
                set_session_cause(cause, assisted, answered_in);
                // Without this reset support_count would still be 2 from the earlier round, and
                // the new round would be judged after a single question.
                reset_support();
                f.practice_failures = 0;
                set_phase(Phase::SUPPORT);
            }
        }
    } else if (AdaptiveRead::assessment_phase(answered_in)) {
        if (independent) {
            // Three independent answers in a row are needed, so right, right, wrong starts again
            // from 0. The check then ends the session whether or not the evidence suffices.
            if (++f.assessment_streak >= 3) independent_check(answered_in);
        } else if (!correct) {
            // practice_streak is cleared too: left at 2 from earlier practice, it would send the
            // learner back to transfer after one right answer.
            f.assessment_streak = f.practice_streak = 0;
            set_session_cause(cause, assisted, answered_in);
            f.state["status"] = Status::NEEDS_SUPPORT;
            f.state["review_due"] = 0;
            after_assessment_wrong();
        } else {
            f.assessment_streak = f.practice_streak = 0;
            // Set directly rather than through set_session_cause, so the cause stored in the state
            // survives an answer that was right.
            f.session_cause = AdaptiveCause::UNKNOWN;
            f.state["status"] = Status::IMPROVING;
            f.state["review_due"] = 0;
            after_assessment_assisted();
        }
    }
    // Read ended before next_phase: finish leaves the phase as it was, so a closed session still
    // reports one.
    return json{{"accepted", true}, {"correct", correct}, {"cause", cause},     {"phase", answered_in},
                {"next_phase", f.phase}, {"ended", f.ended}};
}

// A mistake made with help is not attributed to a cause: it becomes UNKNOWN with confidence NONE.
// An unaided one becomes SUSPECTED, which also replaces a REPEATED_PATTERN stored earlier.
void AdaptiveChainEngine::set_session_cause(const std::string& cause, bool assisted, const std::string& answered_in) {
    Fields& f = *_f;
    if (answered_in == Phase::PRACTICE) f.session_cause = assisted ? AdaptiveCause::UNKNOWN : cause;
    else f.session_cause = !assisted && !cause.empty() ? cause : AdaptiveCause::UNKNOWN;
    if (f.session_cause.empty()) f.session_cause = AdaptiveCause::UNKNOWN;
    // Only wrong answers set it, so the state follows.
    f.state["cause"] = f.session_cause;
    f.state["cause_confidence"] =
        f.session_cause == AdaptiveCause::UNKNOWN ? AdaptiveConfidence::NONE : AdaptiveConfidence::SUSPECTED;
}

void AdaptiveChainEngine::independent_check(const std::string& answered_in) {
    Fields& f = *_f;
    const json evidence = LearningEvidence::assessment(f.session_events, answered_in);
    // finish recomputes this record from the same events and adds the time and session id.
    f.state["last_evidence"] = evidence;
    if (!AdaptiveRead::is(evidence, "sufficient", true)) {
        finish(AdaptiveStop::INSUFFICIENT_DISTINCT_EVIDENCE);
        return;
    }
    if (answered_in == Phase::DELAYED) {
        // Only varied evidence after a delay gives STABLE_INITIAL; a narrow pass lowers an earlier
        // stable status to IMPROVING. Both plan the next review 3 × 86400 = 259200 seconds ahead.
        const bool varied = AdaptiveRead::is(evidence, "varied", true);
        f.state["status"] = varied ? Status::STABLE_INITIAL : Status::IMPROVING;
        if (varied) f.state["last_retention_pass"] = f.now;
        f.state["review_due"] = later(f.now, 3 * RETENTION_SECONDS);
    } else {
        if (AdaptiveRead::text(f.state, "status") != Status::STABLE_INITIAL) f.state["status"] = Status::IMPROVING;
        // A date already set is kept, so passing again early does not push the review back;
        // otherwise it falls one day from now.
        if (!(number(f.state, "review_due") > 0)) f.state["review_due"] = later(f.now, RETENTION_SECONDS);
    }
    finish(AdaptiveStop::ASSESSMENT_PASSED);
}

// May be called from outside with any reason. It drops an unanswered question, so a later submit
// is refused.
void AdaptiveChainEngine::finish(const std::string& reason) {
    Fields& f = *_f;
    if (f.ended) return;  // the first ending stands
    // Walks backwards to the latest assessment answer and judges that phase. A session without one
    // leaves the evidence of an earlier session in place.
    for (auto it = f.session_events.rbegin(); it != f.session_events.rend(); ++it) {
        const std::string phase = AdaptiveRead::text(*it, "phase");
        if (!AdaptiveRead::assessment_phase(phase)) continue;
        json evidence = LearningEvidence::assessment(f.session_events, phase);
        evidence["assessed_at"] = f.now;
        evidence["session_id"] = f.session_id;
        f.state["last_evidence"] = std::move(evidence);
        break;
    }
    f.ended = true;
    f.stop_reason = reason;
    f.pending = json::object();
    f.state["last_stop_reason"] = reason;
    f.state["last_session_id"] = f.session_id;
    f.state["updated_at"] = f.now;
    // A wrong answer has already set NEEDS_SUPPORT, so this reaches only sessions whose answers
    // were all right. A session with no answers stays unassessed.
    if (AdaptiveRead::text(f.state, "status") == Status::NOT_ASSESSED && !f.session_events.empty())
        f.state["status"] = Status::IMPROVING;
}

// The order of the tests matters: the reason for stopping outranks the stored status, which may
// come from an earlier session.
QString AdaptiveChainEngine::recommendation() const {
    const Fields& f = *_f;
    const std::string& reason = f.stop_reason;
    const json evidence = f.state.is_object() && f.state.contains("last_evidence") ? f.state["last_evidence"] : json();
    if (reason == AdaptiveStop::INSUFFICIENT_DISTINCT_EVIDENCE)
        return QStringLiteral("لم نكمل ثلاث مسائل متميزة مستقلة؛ لا نعتمد إعادة صياغة السؤال نفسه دليلًا جديدًا.");
    // Must precede the STABLE_INITIAL test, since a transfer pass keeps an older stable status and
    // would otherwise hide that this sample was narrow.
    if (reason == AdaptiveStop::ASSESSMENT_PASSED && !AdaptiveRead::is(evidence, "varied", true))
        return QStringLiteral("نجحت في عينة محدودة التنوّع. نراجع لاحقًا، لكن لا نمنح استقرارًا مبدئيًا حتى تتوفر عينة "
                              "أوسع. لا تكفي معطيات عددية جديدة لإثبات تعميم الفهم.");
    if (reason == AdaptiveStop::FOUNDATION_UNAVAILABLE)
        return QStringLiteral("تعذر تحميل الخطوة التأسيسية بأمان. لم نحتسب دعمًا أو نجاحًا وهميًا؛ يمكنك الرجوع إلى المهارات.");
    if (reason == AdaptiveStop::PREREQUISITE_SUPPORT_NEEDED) return prerequisite_advice();
    if (reason == AdaptiveStop::INSUFFICIENT_FRESH_QUESTIONS)
        return QStringLiteral("لا تتوفر أسئلة جديدة كافية لإثبات التقدم. يمكنك التدريب؛ لا نستنتج إتقانًا من التكرار.");
    if (AdaptiveRead::text(f.state, "status") == Status::STABLE_INITIAL)
        return QStringLiteral("سبق أن نجحت في تحقق مؤجل على أسئلة جديدة. استقرار مبدئي لهذه المهارة فقط، مع مراجعة لاحقة.");
    if (number(f.state, "review_due") > 0)
        return QStringLiteral("أكملت تحققًا مستقلًا قصيرًا. الخطوة التالية مراجعة مؤجلة بعد يوم على الأقل، لا إعلان إتقان نهائي.");
    return QStringLiteral("راجع السبب المحتمل، ثم جرّب تدريبًا قصيرًا جديدًا. الإجابات بمساعدة لا تكفي لإثبات الاستقلال.");
}

std::string AdaptiveChainEngine::main_target() const { return MAIN_SKILL; }

// Every cause other than OUTER_POWER, UNKNOWN included, is supported through the inner derivative.
std::string AdaptiveChainEngine::support_target() {
    return _f->session_cause == AdaptiveCause::OUTER_POWER ? POWER_RULE : INNER_DERIVATIVE;
}

bool AdaptiveChainEngine::admits(const json&, const std::string&) const { return true; }

void AdaptiveChainEngine::after_assessment_wrong() { set_phase(Phase::PRACTICE); }

void AdaptiveChainEngine::after_assessment_assisted() { set_phase(Phase::PRACTICE); }

QString AdaptiveChainEngine::prerequisite_advice() const {
    return QStringLiteral("ابدأ بمراجعة مشتقة الدالة الداخلية أو قاعدة القوة؛ لا حاجة للاستعجال في المركبات.");
}

// Keeps one entry per bank position, empty fingerprints included, so that indexes match the bank.
const std::vector<std::string>& AdaptiveChainEngine::bank_prints() {
    Fields& f = *_f;
    if (!f.prints_known) {
        f.prints.clear();
        if (f.bank.is_array())
            for (const json& question : f.bank) f.prints.push_back(LearningEvidence::fingerprint(question));
        f.prints_known = true;
    }
    return f.prints;
}

// Works in two passes: collect the fingerprints of bank questions already exposed, then close each
// question that shares one. If A was shown and B has the same fingerprint, B is closed although
// its own id is new.
std::vector<bool> AdaptiveChainEngine::unassessed() {
    // LearningEvidence::exposed over the bank's own questions, from the sets kept since set-up.
    const Fields& f = *_f;
    const std::vector<std::string>& prints = bank_prints();
    std::vector<std::string> ids;
    ids.reserve(prints.size());
    // These views point into prints, which must not be rebuilt while the set is in use.
    std::unordered_set<std::string_view> seen_prints;
    for (std::size_t i = 0; i < prints.size(); ++i) {
        ids.push_back(AdaptiveRead::text(f.bank[i], "id"));
        if (!ids.back().empty() && f.exposed_ids.count(ids.back()) && !prints[i].empty()) seen_prints.insert(prints[i]);
    }
    std::vector<bool> open(prints.size(), false);
    for (std::size_t i = 0; i < prints.size(); ++i) {
        if (ids[i].empty() || f.assessed_ids.count(ids[i])) continue;
        // An empty fingerprint matches nothing, so such a question is closed only by its id being
        // assessed.
        open[i] = prints[i].empty() || (!seen_prints.count(prints[i]) && !f.stored_prints.count(prints[i]));
    }
    return open;
}

// Needed after any change to the bank: next_question indexes the freshness flags by bank position,
// and flags built from an old, shorter bank would be read past their end.
void AdaptiveChainEngine::bank_changed() { _f->prints_known = false; }

// Changes the phase alone; counters carry over unless the caller resets them.
void AdaptiveChainEngine::set_phase(const std::string& phase) { _f->phase = phase; }

void AdaptiveChainEngine::reset_support() { _f->support_count = _f->support_correct = 0; }

qint64 AdaptiveChainEngine::shown() const { return qint64(_f->used.size()); }

// The cache is dropped when this is called, not when the bank is written, so take a new reference
// for each change instead of keeping one.
json& AdaptiveChainEngine::bank() {
    bank_changed();  // the caller may replace it
    return _f->bank;
}
const json& AdaptiveChainEngine::bank() const { return _f->bank; }
const json& AdaptiveChainEngine::state() const { return _f->state; }
const std::string& AdaptiveChainEngine::phase() const { return _f->phase; }
const json& AdaptiveChainEngine::pending() const { return _f->pending; }
const json& AdaptiveChainEngine::used() const { return _f->used; }
const json& AdaptiveChainEngine::session_events() const { return _f->session_events; }
const std::string& AdaptiveChainEngine::session_id() const { return _f->session_id; }
qint64 AdaptiveChainEngine::now() const { return _f->now; }
// Affects later timestamps and review dates only; whether the session is a delayed review was
// settled in setup.
void AdaptiveChainEngine::set_now(qint64 seconds) { _f->now = Numbers::whole(seconds, Numbers::COUNT); }
int AdaptiveChainEngine::diagnostic_correct() const { return _f->diagnostic_correct; }
int AdaptiveChainEngine::practice_streak() const { return _f->practice_streak; }
int AdaptiveChainEngine::practice_failures() const { return _f->practice_failures; }
int AdaptiveChainEngine::assessment_streak() const { return _f->assessment_streak; }
int AdaptiveChainEngine::support_count() const { return _f->support_count; }
int AdaptiveChainEngine::support_correct() const { return _f->support_correct; }
const std::string& AdaptiveChainEngine::session_cause() const { return _f->session_cause; }
bool AdaptiveChainEngine::ended() const { return _f->ended; }
const std::string& AdaptiveChainEngine::stop_reason() const { return _f->stop_reason; }
