/*
 * Runs one task at a time over two JSON values, the module definition and the learner's record.
 * setup() and next() pick a task through choose(), submit() judges an answer against current(),
 * and finish() turns the end of a task into a status, a streak and a review date. A wrong answer
 * sets support_pending, which blocks submit() until answer_support() or reveal_support() clears
 * it. The assisted flag, once set, stays until choose() starts another task, and finish() reads it
 * to withhold independent credit. The caller supplies the time in seconds, and history and review
 * dates are built from it.
 */
#include "lessons/GuidedStepsEngine.h"

#include "engine/Numbers.h"

#include "lessons/GuidedStepsCatalog.h"
#include "lessons/StepMath.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {
const char* const FINISH_SUPPORT_FIRST = "أكمل التحقق التأسيسي أولًا.";
const char* const PICK_A_CHOICE = "اختر حجة من الخيارات المعروضة.";
const char* const STEP_RIGHT = "خطوة صحيحة. الصيغ الرياضية المتكافئة مقبولة.";
const char* const STEP_WRONG =
    "هذه الخطوة لم تصح. لا تكفي إجابة واحدة لتحديد سبب الخطأ؛ نراجع فكرة قصيرة ثم نعيد المحاولة.";
const char* const DEFAULT_SUPPORT = "نطبق القاعدة ثم نختبرها بسؤال آخر.";
const char* const NO_SUPPORT_PENDING = "لا يوجد تحقق تأسيسي معلّق.";
const char* const SUPPORT_RIGHT = "صحيح؛ ارجع إلى الخطوة الأصلية وحاول من جديد. تبقى هذه المحاولة بمساعدة.";
const char* const SUPPORT_WRONG = "لم تصح بعد. راجع القاعدة؛ تستطيع عرض الحل التعليمي للمتابعة دون احتساب إتقان.";
const char* const NO_HINT = "راجع القاعدة والشرح بعد المحاولة؛ لا توجد نتيجة تلقائية.";

const char* const SUMMARY_PROOF =
    "أكملت برهانًا موجّهًا أو فحص حجة؛ هذا ليس تقييمًا لكتابة برهان حر مستقل. نستخدم مسألة جديدة للمراجعة.";
const char* const SUMMARY_STABLE =
    "نجحت في تحقق مؤجل جديد دون مساعدة: احتفاظ أولي ضمن نمط المسائل المعروض، لا إثبات تعميم الفهم أو إتقان المحور كله.";
const char* const SUMMARY_SUPPORTED =
    "أكملت المحاولة مع دعم. لا نحتسبها نجاحًا مستقلًا؛ نعود إلى خطوات موجهة بمعطيات جديدة.";
const char* const SUMMARY_WAITING =
    "نجحت في تحققين مستقلين بمعطيات مختلفة. الخطوة التالية مراجعة مؤجلة بعد يوم على الأقل، لا إعلان إتقان نهائي.";
const char* const SUMMARY_GO_ON =
    "الخطوات الموجهة لا تكفي وحدها. تابع بمسألة جديدة دون خطوات أو خيارات للتحقق المستقل.";

// A missing key or a value of another type reads as an empty string instead of throwing, since
// module files and saved records are both read through here.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool flag(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Callers read the fallback 0 as the first step, no streak or no review date.
qint64 whole(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    return Numbers::checked(*it, Numbers::SIGNED).value_or(0);
}

// Returns a reference into the task, or to one shared empty array, so nothing is copied. It is
// valid only as long as the task it came from.
const json& steps_of(const json& task) {
    static const json none = json::array();
    auto it = task.is_object() ? task.find("steps") : task.end();
    return task.is_object() && it != task.end() && it->is_array() ? *it : none;
}

// The empty task id is what makes setup() pick a first task, and review_due 0 means no review is
// scheduled.
json new_record(const QString& module) {
    return {{"schema", 1},       {"module", module.toStdString()}, {"phase", "guided"}, {"status", "not_assessed"},
            {"task", ""},        {"step", 0},                      {"seen", json::array()},
            {"history", json::array()}, {"streak", 0},             {"review_due", 0},
            {"assisted", false}, {"support_pending", false},       {"finished", false}};
}

// supported = false tells the caller that nothing was judged; each use returns before the record
// has been changed.
GuidedStepsEngine::Result refused(const QString& message) { return {false, false, message}; }
}  // namespace

// Both values exist from the start, so the header's accessors can dereference them before setup()
// has run.
GuidedStepsEngine::GuidedStepsEngine()
    : _definition(std::make_unique<json>(json::object())), _state(std::make_unique<json>(json::object())) {}

// Defined here because unique_ptr needs the complete json type to delete it, and the header only
// forward-declares that type.
GuidedStepsEngine::~GuidedStepsEngine() = default;

void GuidedStepsEngine::setup(const QString& module_id, const json& previous, qint64 now) {
    _module = module_id;
    *_definition = GuidedStepsCatalog::module(module_id);
    _now = now;
    *_state = previous.is_object() && !previous.empty() ? previous : new_record(module_id);
    // A saved task is resumed where it stands, finished or not. If choose() finds no task, the id
    // stays empty and current() returns an empty object.
    if (text_of(*_state, "task").isEmpty()) choose("guided");
}

void GuidedStepsEngine::set_state(const json& state) { *_state = state; }

bool GuidedStepsEngine::proof() const { return text_of(*_definition, "kind") == QLatin1String("guided_proof"); }
QString GuidedStepsEngine::phase() const { return text_of(*_state, "phase"); }
bool GuidedStepsEngine::finished() const { return flag(*_state, "finished"); }
bool GuidedStepsEngine::support_pending() const { return flag(*_state, "support_pending"); }
int GuidedStepsEngine::step_index() const { return int(whole(*_state, "step")); }

// Proofs, guided tasks and practice are walked step by step; the independent and retention phases
// ask one transfer question and count 1. submit() compares the advanced index with this number to
// know when to finish.
int GuidedStepsEngine::step_count() const {
    const QString p = phase();
    if (proof() || p == QLatin1String("guided") || p == QLatin1String("practice")) {
        const json* t = task_ref();
        return t ? int(steps_of(*t).size()) : 0;
    }
    return 1;
}

// The pointer aims into _definition, so it must not be kept across setup(). It is null when the
// record has no task or the module does not list its id.
const json* GuidedStepsEngine::task_ref() const {
    const std::string id = text_of(*_state, "task").toStdString();
    if (id.empty()) return nullptr;
    auto tasks = _definition->find("tasks");
    if (tasks == _definition->end() || !tasks->is_array()) return nullptr;
    for (const json& t : *tasks)
        if (t.is_object() && t.value("id", json()) == id) return &t;
    return nullptr;
}

json GuidedStepsEngine::task() const {
    const json* t = task_ref();
    return t ? *t : json::object();
}

json GuidedStepsEngine::current() const {
    const json* t = task_ref();
    if (!t || finished()) return json::object();
    const json& steps = steps_of(*t);
    const QString p = phase();
    if (proof() || p == QLatin1String("guided") || p == QLatin1String("practice")) {
        const int i = step_index();
        return i >= 0 && i < int(steps.size()) && steps[size_t(i)].is_object() ? steps[size_t(i)] : json::object();
    }
    // The single check step: the transfer record laid over the step it stands for.
    auto transfer = t->find("transfer");
    if (steps.empty() || transfer == t->end() || !transfer->is_object()) return json::object();
    // The last step is the base unless support_index names a valid one: with 4 steps,
    // support_index 1 selects steps[1], while 7 or a negative number leaves steps[3].
    qint64 index = qint64(steps.size()) - 1;
    if (auto at = transfer->find("support_index"); at != transfer->end() && at->is_number_integer()) {
        const qint64 asked = Numbers::checked(*at, Numbers::COUNT).value_or(-1);
        if (asked >= 0 && asked < qint64(steps.size())) index = asked;
    }
    json step = steps[size_t(index)].is_object() ? steps[size_t(index)] : json::object();
    // The transfer record's keys win. What it leaves out, such as support or mistakes, still comes
    // from the base step.
    for (auto it = transfer->begin(); it != transfer->end(); ++it) step[it.key()] = it.value();
    return step;
}

// A step without its own support_check gets a fixed question, so a pending support can still be
// answered.
json GuidedStepsEngine::support() const {
    const json step = current();
    auto check = step.find("support_check");
    if (check != step.end() && check->is_object()) return *check;
    return {{"prompt", "تحقق تأسيسي قصير: احسب الناتج."}, {"math", "2+3"}, {"answer", "5"}};
}

// Three outcomes: a refusal leaves the record untouched, a right answer advances the step, and a
// wrong one opens support and stays on the same step.
GuidedStepsEngine::Result GuidedStepsEngine::submit(const QString& answer) {
    if (finished() || support_pending()) return refused(QString::fromUtf8(FINISH_SUPPORT_FIRST));
    const json step = current();
    if (step.empty()) return refused(QString::fromUtf8(FINISH_SUPPORT_FIRST));
    Result verdict;
    if (text_of(step, "kind") == QLatin1String("choice")) {
        bool known = false;
        if (auto choices = step.find("choices"); choices != step.end() && choices->is_array())
            for (const json& c : *choices) known = known || (!answer.isEmpty() && text_of(c, "id") == answer);
        // Only an id that the step offers is judged; an empty or unknown one adds no history entry
        // and does not mark the attempt as assisted.
        if (!known) return refused(QString::fromUtf8(PICK_A_CHOICE));
        verdict = {true, answer == text_of(step, "answer"), {}};
    } else {
        const StepMath::Verdict v = StepMath::compare(answer, text_of(step, "answer"),
                                                      text_of(step, "kind") == QLatin1String("number"));
        if (!v.supported) return refused(v.message);
        verdict = {true, v.correct, {}};
    }

    json& s = *_state;
    s["updated_at"] = _now;
    json& history = s["history"];
    if (!history.is_array()) history = json::array();
    // Written before the step index and the assisted flag change, so the entry describes the
    // attempt as it was made: a first unaided mistake is logged with assisted false. Beyond 200
    // entries the oldest are dropped.
    history.push_back({{"task", s.value("task", json(""))},
                       {"step", step_index()},
                       {"phase", s.value("phase", json("guided"))},
                       {"correct", verdict.correct},
                       {"assisted", flag(s, "assisted")},
                       {"time", _now}});
    while (history.size() > size_t(MAX_HISTORY)) history.erase(history.begin());

    if (verdict.correct) {
        s["step"] = step_index() + 1;
        // step_index() already reads the advanced value: in a task of 3 steps, a right answer at
        // index 2 makes it 3, and 3 >= 3 finishes. A single check finishes at 1 >= 1.
        if (step_index() >= step_count()) finish();
        verdict.message = QString::fromUtf8(STEP_RIGHT);
        return verdict;
    }
    s["assisted"] = true;
    s["support_pending"] = true;
    // A mistake in practice leaves the status, streak and review date alone, so a scheduled review
    // survives it. In the other phases they are reset at once, before the task is finished.
    if (phase() != QLatin1String("practice")) {
        s["status"] = "needs_support";
        s["streak"] = 0;
        s["review_due"] = 0;
    }
    QString reason = QString::fromUtf8(STEP_WRONG);
    // The first listed mistake that StepMath finds equal to the answer replaces the general
    // message with its own reason.
    if (auto mistakes = step.find("mistakes"); mistakes != step.end() && mistakes->is_array())
        for (const json& m : *mistakes) {
            if (!m.is_object()) continue;
            const StepMath::Verdict same = StepMath::compare(answer, text_of(m, "answer"));
            if (same.supported && same.correct) {
                reason = text_of(m, "reason");
                break;
            }
        }
    const QString help = text_of(step, "support");
    verdict.message = reason + QLatin1Char('\n') + (help.isEmpty() ? QString::fromUtf8(DEFAULT_SUPPORT) : help);
    return verdict;
}

// Judges against the support question, not the step. A right answer only clears support_pending:
// the step index does not move, so the original step must be answered again, and the attempt
// remains assisted.
GuidedStepsEngine::Result GuidedStepsEngine::answer_support(const QString& answer) {
    if (!support_pending() || finished()) return refused(QString::fromUtf8(NO_SUPPORT_PENDING));
    const QString reference = text_of(support(), "answer");
    const StepMath::Verdict v = StepMath::compare(answer, reference, StepMath::is_constant(reference));
    if (!v.supported) return refused(v.message);
    if (!v.correct) return {true, false, QString::fromUtf8(SUPPORT_WRONG)};
    (*_state)["support_pending"] = false;
    return {true, true, QString::fromUtf8(SUPPORT_RIGHT)};
}

json GuidedStepsEngine::reveal_support() {
    // The empty object tells the caller that nothing was pending and nothing changed.
    if (!support_pending()) return json::object();
    const json question = support();
    (*_state)["assisted"] = true;
    (*_state)["support_pending"] = false;
    return question;
}

// Asking is enough to mark the attempt as assisted, even when the step has no help text.
json GuidedStepsEngine::hint() {
    if (finished()) return {{"ok", false}};
    (*_state)["assisted"] = true;
    const QString help = text_of(current(), "support");
    return {{"ok", true}, {"message", (help.isEmpty() ? QString::fromUtf8(NO_HINT) : help).toStdString()}};
}

void GuidedStepsEngine::finish() {
    json& s = *_state;
    s["finished"] = true;
    s["support_pending"] = false;
    const bool helped = flag(s, "assisted");
    const QString p = phase();
    // Practice ends its task without touching the status, streak or date, so a pending review
    // stays pending.
    if (p == QLatin1String("practice")) return;
    if (proof()) {
        s["status"] = helped ? "needs_support" : "guided_review";
        // An unaided proof comes back after a day; after a helped one, 0 lets next() give a guided
        // task at once.
        s["review_due"] = helped ? 0 : _now + DAY;
    } else if (p == QLatin1String("guided")) {
        s["status"] = helped ? "needs_support" : "guided_completed";
    } else if (helped) {
        s["status"] = "needs_support";
        s["streak"] = 0;
        s["review_due"] = 0;
    } else if (p == QLatin1String("retention")) {
        s["status"] = "stable_initial";
        s["review_due"] = _now + 3 * DAY;
    } else {
        // Two unaided independent successes are needed. The first makes the streak 1 and leaves
        // review_due at 0, so next() gives another independent task; the second makes it 2 and
        // sets the date a day ahead.
        const qint64 streak = whole(s, "streak") + 1;
        s["streak"] = streak;
        s["status"] = "improving";
        if (streak >= 2) s["review_due"] = _now + DAY;
    }
}

// Takes the first task in file order whose id is not in seen, so one record does not get the same
// task twice. On false the current task stays as it was.
bool GuidedStepsEngine::choose(const char* phase) {
    json& s = *_state;
    json& seen = s["seen"];
    if (!seen.is_array()) seen = json::array();
    // A 201st task would make a state the store refuses: the module ends there.
    if (seen.size() >= size_t(MAX_HISTORY)) return false;
    auto tasks = _definition->find("tasks");
    if (tasks == _definition->end() || !tasks->is_array()) return false;
    for (const json& t : *tasks) {
        const QString id = text_of(t, "id");
        if (id.isEmpty() || std::find(seen.begin(), seen.end(), json(id.toStdString())) != seen.end()) continue;
        seen.push_back(id.toStdString());
        s["task"] = id.toStdString();
        s["phase"] = phase;
        s["step"] = 0;
        // Help given on the previous task does not carry over, whereas status, streak, history and
        // review_due do.
        s["assisted"] = false;
        s["support_pending"] = false;
        s["finished"] = false;
        return true;
    }
    return false;
}

bool GuidedStepsEngine::next(qint64 now, bool optional) {
    _now = now;
    if (!finished()) return false;
    const qint64 due = whole(*_state, "review_due");
    const bool reached = due == 0 || _now >= due;
    if (proof()) return choose(reached ? "guided" : "practice");
    // With review_due 1000 and now 900, a task is given only if optional is true, and as practice.
    // From 1000 on, the same call gives retention.
    if (due != 0) {
        if (reached) return choose("retention");
        return optional && choose("practice");
    }
    return choose(text_of(*_state, "status") == QLatin1String("needs_support") ? "guided" : "independent");
}

// stable_initial is tested before the date, because that status also comes with a future
// review_due and would otherwise get the waiting message.
QString GuidedStepsEngine::summary() const {
    if (proof()) return QString::fromUtf8(SUMMARY_PROOF);
    const QString status = text_of(*_state, "status");
    if (status == QLatin1String("stable_initial")) return QString::fromUtf8(SUMMARY_STABLE);
    if (status == QLatin1String("needs_support")) return QString::fromUtf8(SUMMARY_SUPPORTED);
    if (whole(*_state, "review_due") > _now) return QString::fromUtf8(SUMMARY_WAITING);
    return QString::fromUtf8(SUMMARY_GO_ON);
}
