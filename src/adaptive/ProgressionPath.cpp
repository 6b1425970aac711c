/*
 * Picks the next study step toward one goal skill from saved results, and stores the learner's
 * choice of goal. `live` collects the catalog entries and saved states, passes them to `plan`, and
 * adds the titles and labels that a page shows. `plan` works on its arguments alone and settles on
 * one stage by precedence: a review that is due, a wait for a later review, a foundation or return
 * step, then support, practice or the initial text. The store half keeps one small JSON record per
 * owner, and `save_choice` goes through `load_choice` and `valid` before it writes.
 */
#include "adaptive/ProgressionPath.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningEvidence.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "shell/SchoolLevelAvailability.h"

#include <QDir>
#include <nlohmann/json.hpp>

using nlohmann::json;
using AdaptiveRead::answered;
using AdaptiveRead::text;
using AdaptiveRead::whole_field;

// Order inside each list counts: with basics first, `plan` takes the earliest foundation that
// lacks recent independent evidence. For limit_factor that is base_expansion, and base_fractions
// gets its turn once base_expansion has such evidence. An id listed here still has to pass
// `is_foundation` before it is offered.
const json ProgressionPath::FOUNDATIONS = {
    {"chain_rule", {"base_derivatives", "base_powers", "base_substitution"}},
    {"limit_factor", {"base_expansion", "base_fractions"}},
    {"limit_rational", {"base_powers", "base_fractions"}},
    {"limit_polynomial", {"base_powers", "base_signs"}},
    {"seq_arithmetic", {"base_indexing", "base_substitution"}},
    {"seq_geometric", {"base_powers", "base_indexing"}},
    {"p_reduce", {"p_fractions"}},
    {"p_factor", {"p_expand"}},
    {"p_zero_product", {"p_linear", "p_expand"}},
    {"p_system", {"p_linear", "p_substitute"}},
    {"p_affine_image", {"p_substitute"}},
    {"p_affine_slope", {"p_signs", "p_fractions"}},
    {"p_thales", {"p_proportion", "p_fractions"}},
    {"p_pythagoras", {"p_powers"}},
    {"p_distance", {"p_signs", "p_powers"}},
    {"p_weighted_mean", {"p_fractions"}},
    {"p_frequency", {"p_fractions"}},
    {"p_quadratic", {"p_expand", "p_substitute"}},
    {"p_derivative", {"p_powers", "p_signs"}},
};

const json ProgressionPath::CAUSE_FOUNDATIONS = {
    {"chain_rule", {{"missing_inner", "base_derivatives"}, {"sign_inner", "base_signs"}, {"outer_power", "base_derivatives"}}},
};

const json ProgressionPath::WRITTEN = {
    {"chain_rule", "chain_3as"},           {"limit_factor", "limits_factor_3as"}, {"limit_rational", "limits_infinity_3as"},
    {"limit_polynomial", "limits_infinity_3as"}, {"p_linear", "equations_4am"},   {"p_thales", "thales_4am"},
};

const QString ProgressionPathStore::DIRECTORY = QStringLiteral("progression_path_v1");

namespace {
const json EMPTY = json::object();

// Returns a reference into `record`, or to the shared EMPTY when the record is not an object or
// lacks the key, so lookups can be chained without checks. EMPTY is an object, so a missing key
// fails the callers' number, string and boolean tests and gives loops nothing to visit. The record
// must outlive the result.
const json& field(const json& record, const std::string& key) {
    if (!record.is_object()) return EMPTY;
    auto it = record.find(key);
    return it == record.end() ? EMPTY : *it;
}

// `contains` has to come first, because const operator[] on a json object requires the key to
// exist.
bool is_foundation(const json& definitions, const std::string& id) {
    return definitions.is_object() && definitions.contains(id) && text(definitions[id], "mode") == "foundation";
}

struct StageText {
    const char* heading;
    const char* reason;
};
const StageText INITIAL{"نبدأ من موضعك الحالي",
                    "تقدير أولي قصير لهذه المهارة؛ لا نحتاج إلى اختبار البرنامج كله، ولا نحكم على مستواك من خطأ واحد."};
const StageText REVIEW{"حان التحقق المؤجل",
                   "نعود إلى مسائل لم تعرض عليك سابقًا. نجاح التدريب الفوري لا يثبت وحده الاحتفاظ بالفهم."};
const StageText WAITING{"تدريب اختياري حتى موعد المراجعة",
                    "لديك مراجعة مؤجلة. يمكنك مراجعة المهارة الآن أو أخذ استراحة؛ لا نعد التدريب المبكر بديلًا عن التحقق المؤجل."};
const StageText RETURN_RECENT{"نعود إلى المهارة المستهدفة",
                          "توجد عينة تحقق مستقلة حديثة في القاعدة. نعود لاختبار استعمالها داخل المهارة الأصلية؛ هذا ليس إعلان إتقان أو دليلًا على تعميم الفهم."};
const StageText RETURN_LATER{"نجرّب استعمال القاعدة في هدفك",
                         "تدرّبت على القاعدة ولها مراجعة قادمة. يمكنك العودة إلى الهدف دون انتظار إتقان شامل؛ لم نلغ موعد مراجعة القاعدة."};
const StageText FOUNDATION_PATTERN{"خطوة تأسيسية قبل هدفك",
                               "تكرر نمط خطأ محتمل؛ نقترح التحقق من قاعدة مرتبطة به، دون تشخيص يقيني. بعدها عد إلى هذه الصفحة للرجوع إلى هدفك."};
const StageText FOUNDATION_FIRST{"خطوة تأسيسية قبل هدفك",
                             "اخترت البدء بالأساسيات. هذا اقتراح تعليمي، وليس نتيجة تشخيص أو وصفًا لمستواك. يمكنك تدريب الهدف مباشرة."};
const StageText SUPPORT{"نفهم الفكرة ثم نخفف المساعدة",
                    "نراجع الشرح والمثال وخطوات التدريب في المهارة نفسها. لا نختار قاعدة بديلة بلا رابط مناسب؛ إن استمر التعثر فاستعن بأستاذ."};
const StageText PRACTICE{"من التدريب إلى الحل المستقل",
                     "أكمل المحاولة المتدرجة. اطلب التلميح عند الحاجة؛ المحاولة بمساعدة مفيدة للتعلم، لكنها لا تثبت الحل المستقل."};
// The leading space matters: `plan` appends this text to a reason that ends in a full stop.
const char NO_LINK[] = " لا يوجد رابط تأسيسي صريح ومناسب متاح لهذه المهارة؛ نبقى داخل هدفك بدل اختراع متطلب سابق.";

// Replaces all three fields together, so a later call overrides an earlier one and the heading and
// reason stay in step with the stage.
void set_stage(json& plan, const char* stage, const StageText& texts) {
    plan["stage"] = stage;
    plan["heading"] = texts.heading;
    plan["reason"] = texts.reason;
}

json read_failure(const QString& goal) { return json{{"error", "read"}, {"goal", goal.toStdString()}}; }
}  // namespace

// The route in the skill's own entry wins; CAUSE_FOUNDATIONS is consulted when the entry does not
// list the cause. Without such a route, chain_rule with missing_inner gives base_derivatives. An
// empty or UNKNOWN cause gives an empty string. The result is not checked against the catalog
// here, so callers do that.
QString ProgressionPath::cause_foundation(const json& definition, const QString& cause) {
    if (cause.isEmpty() || cause == QLatin1String(AdaptiveCause::UNKNOWN)) return {};
    const std::string c = cause.toStdString();
    const json& routes = field(definition, "foundation_routes");
    if (routes.is_object() && routes.contains(c)) return QString::fromStdString(text(routes, c.c_str()));
    return QString::fromStdString(text(field(CAUSE_FOUNDATIONS, text(definition, "id")), c.c_str()));
}

// Keeps the table's order and drops the goal itself and ids that the catalog lacks or does not
// mark as foundations. A goal without a table row gives an empty array.
json ProgressionPath::foundations(const QString& goal, const json& definitions) {
    json out = json::array();
    const std::string g = goal.toStdString();
    for (const json& id : field(FOUNDATIONS, g))
        if (id.get<std::string>() != g && is_foundation(definitions, id.get<std::string>())) out.push_back(id);
    return out;
}

// Tells whether the last evidence still counts as a fresh, unaided success. All the tests have to
// pass, and evidence recorded under another policy version is rejected before its counts are
// looked at.
bool ProgressionPath::recent_independent(const json& state, qint64 now) {
    if (AdaptiveRead::status(state) == AdaptiveStatus::NEEDS_SUPPORT) return false;
    const json& evidence = field(state, "last_evidence");
    if (!evidence.is_object() || !evidence.contains("policy_version") || !evidence["policy_version"].is_number() ||
        evidence["policy_version"].get<double>() != LearningEvidence::POLICY_VERSION)
        return false;
    if (!AdaptiveRead::is(evidence, "sufficient", true)) return false;
    // Both counts need at least 3: four distinct items with two independent correct answers are
    // refused.
    for (const char* key : {"distinct_items", "independent_correct"}) {
        const json& v = field(evidence, key);
        if (!v.is_number() || v.get<double>() < 3) return false;
    }
    // With RECENT_SECONDS at 2,592,000 and now at 10,000,000, an assessment at 7,408,000 still
    // passes and one at 7,407,999 does not. A time in the future fails, and so does one earlier
    // than the state's updated_at, because the state has changed since that evidence was taken.
    const qint64 assessed = whole_field(evidence, "assessed_at");
    return assessed > 0 && assessed <= now && now - assessed <= RECENT_SECONDS && assessed >= whole_field(state, "updated_at");
}

// The two review checks return early, so `foundation_first` has no effect once either of them
// applies. `next_id` starts as the goal and changes in the foundation stage alone; in the return
// stage `foundation_id` names the base while `next_id` stays on the goal.
json ProgressionPath::plan(const QString& goal, const json& definitions, const json& states, qint64 now,
                           bool foundation_first) {
    const std::string g = goal.toStdString();
    if (!definitions.is_object() || !definitions.contains(g)) return json::object();
    const json& state = field(states, g);
    const qint64 due = whole_field(state, "review_due");
    const std::string status = AdaptiveRead::status(state);
    const json options = foundations(goal, definitions);
    const json& evidence = field(state, "last_evidence");
    json plan = {{"goal", g},
                 {"next_id", g},
                 {"foundation_id", ""},
                 {"return_to_goal", false},
                 {"due", due},
                 {"evidence", evidence.is_object() ? evidence : json::object()},
                 {"optional", false},
                 {"foundation_options", options}};
    // Stands as the default and remains when none of the branches below applies.
    set_stage(plan, "initial", INITIAL);
    // With due at 1000, a now of 1000 gives the review and 999 goes on to the next check. A due of
    // 0 matches neither check. A skill that needs support is still sent to a review whose time has
    // come.
    if (due > 0 && now >= due) {
        set_stage(plan, "review", REVIEW);
        return plan;
    }
    // A skill that needs support does not wait for its date; it goes on to the foundation and
    // support branches.
    if (due > now && status != AdaptiveStatus::NEEDS_SUPPORT) {
        set_stage(plan, "waiting", WAITING);
        plan["optional"] = true;
        return plan;
    }
    std::string chosen;
    bool by_pattern = false;
    // A repeated error pattern picks a foundation even when the learner did not ask for basics
    // first, and it takes precedence over that preference. The candidate need not be among
    // `options`, but it must be a catalog foundation other than the goal.
    if (status == AdaptiveStatus::NEEDS_SUPPORT && text(state, "cause_confidence") == AdaptiveConfidence::REPEATED_PATTERN) {
        const std::string candidate =
            cause_foundation(definitions[g], QString::fromStdString(AdaptiveRead::text(state, "cause", AdaptiveCause::UNKNOWN)))
                .toStdString();
        if (!candidate.empty() && candidate != g && is_foundation(definitions, candidate)) chosen = candidate, by_pattern = true;
    }
    // Leaves `chosen` empty when all options have recent evidence; the goal's own stage then
    // applies.
    if (chosen.empty() && foundation_first)
        for (const json& id : options)
            if (!recent_independent(field(states, id.get<std::string>()), now)) {
                chosen = id.get<std::string>();
                break;
            }
    if (!chosen.empty()) {
        const json& base = field(states, chosen);
        plan["foundation_id"] = chosen;
        // Holds for a base chosen by pattern only, because the loop above passes over bases with
        // recent evidence.
        if (recent_independent(base, now)) {
            set_stage(plan, "return", RETURN_RECENT);
            plan["return_to_goal"] = true;
        } else if (whole_field(base, "review_due") > now && AdaptiveRead::status(base) != AdaptiveStatus::NEEDS_SUPPORT) {
            set_stage(plan, "return", RETURN_LATER);
            plan["return_to_goal"] = true;
        } else {
            // A base without recent evidence lands here when it has no review ahead or needs
            // support itself.
            set_stage(plan, "foundation", by_pattern ? FOUNDATION_PATTERN : FOUNDATION_FIRST);
            plan["next_id"] = chosen;
        }
    } else if (status == AdaptiveStatus::NEEDS_SUPPORT) {
        set_stage(plan, "support", SUPPORT);
    } else if (answered(state)) {
        set_stage(plan, "practice", PRACTICE);
    }
    // `chosen` is tested too, since a cause route can supply a foundation even where `options` is
    // empty.
    if (foundation_first && options.empty() && chosen.empty())
        plan["reason"] = plan["reason"].get<std::string>() + NO_LINK;
    return plan;
}

// A negative `now` stands for the current clock time. One failed read gives up the whole plan,
// because a base with an empty state would look unpractised and be proposed again.
json ProgressionPath::live(const QObject* root, const QString& goal, bool foundation_first, qint64 now) {
    if (SchoolLevelAvailability::current_is_coming_soon(root)) return json::object();
    if (now < 0) now = Clock::instance().unix_seconds();
    json definitions = json::object();
    for (json& entry : AdaptiveSkillLibrary::entries(root)) {
        // The id is copied out before the entry is moved from. Entries without an id are left out,
        // and a repeated id keeps the later entry.
        const std::string id = text(entry, "id");
        if (!id.empty()) definitions[id] = std::move(entry);
    }
    const std::string g = goal.toStdString();
    if (!definitions.contains(g)) return json::object();
    std::vector<std::string> ids;
    for (const json& id : foundations(goal, definitions)) ids.push_back(id.get<std::string>());
    // The goal joins the list so that the search below also rejects a route leading back to it.
    // The loading loop then skips it, as its state is already held.
    ids.push_back(g);
    const json loaded = AdaptiveSkillLibrary::load_progress(root, goal);
    if (loaded.value("ok", false) != true) return read_failure(goal);
    json states = json::object();
    states[g] = loaded["state"].is_object() ? loaded["state"] : json::object();
    // `plan` may follow the goal's cause to a base outside its FOUNDATIONS list, so that base's
    // state must be loaded as well. For chain_rule, sign_inner leads to base_signs through the
    // fallback table, while its list holds base_derivatives, base_powers and base_substitution.
    const std::string route =
        cause_foundation(definitions[g], QString::fromStdString(AdaptiveRead::text(states[g], "cause", AdaptiveCause::UNKNOWN)))
            .toStdString();
    if (!route.empty() && definitions.contains(route) && std::find(ids.begin(), ids.end(), route) == ids.end())
        ids.push_back(route);
    for (const std::string& id : ids) {
        if (id == g) continue;
        const json summary = AdaptiveSkillLibrary::load_summary(root, QString::fromStdString(id));
        if (summary.value("ok", false) != true) return read_failure(goal);
        states[id] = summary["state"].is_object() ? summary["state"] : json::object();
    }
    json result = plan(goal, definitions, states, now, foundation_first);
    const std::string next = text(result, "next_id");
    const std::string stop = text(states[g], "last_stop_reason");
    result["goal_title"] = text(definitions[g], "title");
    result["next_title"] = text(field(definitions, next), "title");
    result["context"] = AdaptiveChainStore::context(root).toStdString();
    result["goal_status"] = AdaptiveChainEngine::status_label(QString::fromStdString(AdaptiveRead::status(states[g]))).toStdString();
    result["bank_limited"] = stop == AdaptiveStop::INSUFFICIENT_FRESH_QUESTIONS || stop == AdaptiveStop::INSUFFICIENT_DISTINCT_EVIDENCE;
    // `written_id` stays empty unless the goal's module in WRITTEN is eligible, so a page can
    // decide on its button by testing for emptiness.
    const QString written = QString::fromStdString(text(WRITTEN, g.c_str()));
    result["written_id"] = !written.isEmpty() && GuidedStepsCatalog::eligible(root, written) ? written.toStdString() : "";
    return result;
}

// An empty context leaves no key to store a choice under, so loading and saving both refuse.
bool ProgressionPathStore::available(const QObject* root) {
    return root && !SchoolLevelAvailability::current_is_coming_soon(root) && !AdaptiveChainStore::context(root).isEmpty();
}

// The size check together with the four named fields admits exactly these keys. A missing key
// reaches its type test as the empty object and fails there.
bool ProgressionPathStore::valid(const json& value, const QString& owner) {
    if (!value.is_object() || value.size() != 4 || owner.isEmpty()) return false;
    const json& schema = field(value, "schema");
    if (!schema.is_number() || schema.get<double>() != 1.0) return false;
    const json& stored = field(value, "owner");
    if (!stored.is_string() || stored.get<std::string>() != owner.toStdString()) return false;
    const json& goal = field(value, "goal");
    if (!goal.is_string()) return false;
    // toUcs4 counts code points, so a character that QString holds as a surrogate pair counts
    // once. Lengths from 1 to 127 are accepted.
    const qsizetype length = QString::fromStdString(goal.get<std::string>()).toUcs4().size();
    if (length < 1 || length > GOAL_LIMIT) return false;
    return field(value, "foundation_first").is_boolean();
}

QString ProgressionPathStore::file_path(const QString& owner) {
    return QDir(Paths::data_dir()).filePath(DIRECTORY + QLatin1Char('/') + owner + QStringLiteral(".json"));
}

// A missing file is a success with an empty choice, which lets a first save go ahead. The direct
// access to `goal` near the end relies on `valid` having passed.
json ProgressionPathStore::load_choice(const QObject* root) {
    auto failure = [](const char* error) { return json{{"ok", false}, {"error", error}}; };
    if (!available(root)) return failure("access");
    const QString owner = AdaptiveChainStore::context(root);
    QByteArray bytes;
    switch (Files::read_capped(file_path(owner), MAX_BYTES, &bytes)) {
    case Files::ReadStatus::Missing: return json{{"ok", true}, {"choice", json::object()}};
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable: return failure("read");
    case Files::ReadStatus::Ok: break;
    }
    json choice;
    if (!JsonFile::parse(bytes, choice, MAX_BYTES) || !valid(choice, owner)) return failure("corrupt");
    if (!AdaptiveSkillLibrary::eligible(root, QString::fromStdString(choice["goal"].get<std::string>())))
        return failure("ineligible");
    return json{{"ok", true}, {"choice", std::move(choice)}};
}

bool ProgressionPathStore::save_choice(const QObject* root, const QString& owner, const QString& goal, bool foundation_first) {
    // The caller's owner must still be the current context, so a page opened under one context
    // cannot save after a switch to another.
    if (!available(root) || owner.isEmpty() || AdaptiveChainStore::context(root) != owner ||
        !AdaptiveSkillLibrary::eligible(root, goal))
        return false;
    // An unreadable, foreign or stale file is never written over.
    if (load_choice(root).value("ok", false) != true) return false;
    const json record = {{"schema", 1}, {"owner", owner.toStdString()}, {"goal", goal.toStdString()}, {"foundation_first", foundation_first}};
    const QByteArray text = JsonFile::dump_compact(record);
    json back;
    // The record is parsed and checked from its own bytes before the write. A goal of 128 code
    // points or an oversized dump therefore ends in false with the stored file untouched.
    if (text.size() > MAX_BYTES || !JsonFile::parse(text, back, MAX_BYTES) || !valid(back, owner)) return false;
    return Files::atomic_write(file_path(owner), text);
}
