/*
 * Turns stored learning progress into a ranked list of next steps. live() reads the summary of
 * each allowed skill and has snapshot() make a row of it with an action, a reason and a priority;
 * helpers then add foundation rows, adjust unanswered rows from the diagnostic report and add
 * guided-step rows, and before() sets the final order. featured() takes the first actionable row
 * of that list, and choose() decides between such a row and a legacy suggestion. The entries and
 * summaries share their indexes, which the foundation step depends on.
 */
#include "adaptive/AdaptiveStudyBridge.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/Numbers.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"

#include <QVariantMap>

#include <algorithm>
#include <set>
#include <vector>

using nlohmann::json;
using AdaptiveRead::answered;
using AdaptiveRead::text;
using AdaptiveRead::whole_field;

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The focus diagnostic report, from its store when that service exists; empty otherwise.
json diagnostic_report(const QObject* root) {
    QObject* store = Services::find(QStringLiteral("FocusDiagnosticStore"));
    if (!MetaCall::has_method(store, "load_report")) return json::object();
    QVariant result;
    if (!MetaCall::call(store, "load_report", {QVariant::fromValue(const_cast<QObject*>(root))}, &result))
        return json::object();
    json report;
    // The service may answer with JSON directly or with another variant, which is dumped and
    // parsed again. Parsing without exceptions gives a discarded value on bad text, and the
    // is_object() test below turns that into an empty report.
    if (result.metaType() == QMetaType::fromType<json>())
        report = result.value<json>();
    else
        report = json::parse(JsonVariant::from_variant(result).dump(), nullptr, false);
    return report.is_object() ? report : json::object();
}

// The library's per-skill key (the chain rule's is the context key itself).
QString skill_key(const QString& context, const QString& id) {
    if (context.isEmpty()) return {};
    if (id == QLatin1String(AdaptiveSkillLibrary::CHAIN_RULE)) return context;
    // Context and id are joined with a bar and hashed, so skills of one learner get different
    // keys: context "c" and skill "s" hash "c|s".
    return Crypto::sha256_hex((context + QLatin1Char('|') + id).toUtf8());
}

// Keeps has_answers beside the row, where it can guide apply_diagnostic() without appearing in the
// returned JSON.
struct Built {
    json row;
    bool has_answers = false;
};

// For a skill that needs support because of a repeated, known cause, looks up the foundation skill
// its catalog entry routes that cause to and offers it first. summaries[i] must belong to
// entries[i].
void add_foundation_rows(std::vector<Built>& rows, const json& entries, const std::vector<json>& summaries,
                         const QString& context) {
    // Gives each foundation at most one row. If two skills route to the same one, the earlier
    // entry supplies the reason text.
    std::set<std::string> done;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& entry = entries[i];
        const json& summary = summaries[i];
        if (!summary.is_object() || summary.value("_failed", false)) continue;
        const std::string cause = text(summary, "cause");
        if (AdaptiveRead::status(summary) != AdaptiveStatus::NEEDS_SUPPORT ||
            text(summary, "cause_confidence") != AdaptiveConfidence::REPEATED_PATTERN || cause.empty() ||
            cause == AdaptiveCause::UNKNOWN)
            continue;
        const std::string skill = text(entry, "id");
        // operator[] on a const JSON object requires the key to exist, hence the contains() test.
        // The fallback is a temporary that the const reference keeps alive.
        const json& routes = entry.contains("foundation_routes") ? entry["foundation_routes"] : json();
        const std::string foundation = text(routes, cause.c_str());
        if (foundation.empty() || foundation == skill || done.count(foundation)) continue;
        // The foundation must be eligible, readable, untouched and marked as a foundation.
        std::size_t at = entries.size();
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (text(entries[j], "id") == foundation) at = j;
        if (at == entries.size()) continue;
        const json& base = summaries[at];
        // An unreadable foundation, or one with answers already, is not proposed.
        if (!base.is_object() || base.value("_failed", false) || answered(base)) continue;
        if (text(entries[at], "mode") != "foundation") continue;
        done.insert(foundation);
        json own = AdaptiveSkillLibrary::entry(qs(foundation));
        json definition = entries[at];
        definition["module"] = text(own, "module");
        // With now at 0 no review date can count as reached, so the snapshot never takes the
        // retention case. Its title, reason, action and priority are replaced below in any case.
        json row = AdaptiveStudyBridge::snapshot(definition, base, 0);
        const std::string title = text(entries[at], "title");
        row["title"] = "ابدأ بالقاعدة: " + title;
        row["reason"] = "تكرر نمط خطأ في «" + text(entry, "title") +
                        "». نتحقق من هذه القاعدة أولًا، ثم نعود للمهارة الأصلية؛ السبب ما زال احتمالًا.";
        // Above the struggling skill's own support row at 80, but below a review that has come due
        // at 100.
        row["priority"] = 90;
        row["action"] = "foundation";
        row["context_key"] = skill_key(context, qs(foundation)).toStdString();
        // The date comes from the skill that showed the error pattern, since the foundation itself
        // has no answers yet.
        row["updated_at"] = whole_field(summary, "updated_at");
        rows.push_back({std::move(row), false});
    }
}

// Uses a recent diagnostic report to move one unanswered row per module ahead of the plain initial
// rows. Modules where the learner has already answered something are left as they are.
void apply_diagnostic(std::vector<Built>& rows, const QObject* root, qint64 now) {
    const json report = diagnostic_report(root);
    if (report.empty() || !report.contains("modules") || !report["modules"].is_object()) return;
    auto stamp = report.find("updated_at");
    if (stamp == report.end() || !stamp->is_number()) return;
    const qint64 at = Numbers::whole(*stamp, Numbers::SIGNED);
    // A report dated in the future or older than the allowed age is ignored.
    if (at > now || now - at > AdaptiveStudyBridge::DIAGNOSTIC_MAX_AGE) return;
    std::vector<bool> taken(rows.size(), false);
    for (const auto& [module, record] : report["modules"].items()) {
        if (module.empty() || !record.is_object()) continue;
        const json& total_v = record.contains("total") ? record["total"] : json();
        const json& correct_v = record.contains("correct") ? record["correct"] : json();
        if (!total_v.is_number() || !correct_v.is_number()) continue;
        const qint64 total = Numbers::whole(total_v, Numbers::COUNT);
        const qint64 correct = Numbers::whole(correct_v, Numbers::COUNT);
        // rows.size() stands for "none found". The loop runs on after a pick because a later row
        // with answers still rules the whole module out.
        std::size_t pick = rows.size();
        bool practised = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (text(rows[i].row, "module") != module) continue;
            if (rows[i].has_answers) practised = true;
            else if (pick == rows.size() && !taken[i] && rows[i].row.value("actionable", false) == true)
                pick = i;
        }
        if (pick == rows.size() || total < 2 || practised) continue;
        taken[pick] = true;
        json& row = rows[pick].row;
        row["action"] = "diagnostic_followup";
        // 3 correct of 5 gives 35 and 5 of 5 gives 25. Both rank above an untouched skill at 10
        // and below practice already begun at 40.
        row["priority"] = correct < total ? 35 : 25;
        row["updated_at"] = at;
        row["title"] = "الخطوة التالية: " + text(row, "skill_title");
        row["reason"] = QStringLiteral("المحور: %1 من %2. نبدأ بتقدير هذه المهارة؛ النتيجة لا تثبت ضعفًا محددًا.")
                            .arg(correct)
                            .arg(total)
                            .toStdString();
    }
}

// Adds a row for each guided module with a written history. Modules whose state cannot be read are
// skipped, with no notice row such as live() makes for skills.
void add_written_rows(std::vector<Built>& rows, const QObject* root, qint64 now) {
    for (const json& module : GuidedStepsCatalog::available(root)) {
        const QString id = qs(text(module, "id"));
        const json loaded = GuidedStepsStore::load_state(root, id);
        if (loaded.value("ok", false) != true) continue;
        const json& state = loaded["state"];
        if (!state.is_object() || state.empty() || !AdaptiveRead::is_list(state, "history") || state["history"].empty())
            continue;
        // The definition holds just an id and a title, so the row's module is empty and a support
        // reason uses the engine's general cause label.
        json row = AdaptiveStudyBridge::snapshot(json{{"id", id.toStdString()}, {"title", text(module, "title")}}, state, now);
        row["kind"] = "guided_steps";
        row["context_key"] = GuidedStepsStore::key(root, id).toStdString();
        qint64 updated = whole_field(state, "updated_at");
        // A state without its own update time borrows the time of its last history item.
        if (updated == 0) updated = whole_field(state["history"].back(), "time");
        row["updated_at"] = updated;
        const std::string status = AdaptiveRead::status(state);
        const json meta = GuidedStepsCatalog::metadata(id);
        if (status == AdaptiveStatus::NEEDS_SUPPORT)
            row["reason"] = "ظهرت صعوبة في خطوة مكتوبة. نراجع الفكرة المرتبطة بها، ثم نعيد التحقق بمسألة جديدة؛ إجابة واحدة لا تكفي لتحديد السبب.";
        // Guided proofs get their own reason and status label but keep the action and priority
        // chosen by snapshot().
        if (text(meta, "kind") == "guided_proof") {
            row["reason"] = "نراجع بناء الحجة بخطوات ومسألة جديدة. هذا التدريب لا يقيّم برهانًا حرًا كاملًا.";
            row["status_label"] = status == AdaptiveStatus::NEEDS_SUPPORT ? "يحتاج مراجعة موجّهة" : "تقدم في برهان موجّه";
        } else if (status == "guided_completed" ||
                   (AdaptiveRead::nonempty(state, "phase", "guided") == "independent" && whole_field(state, "review_due") == 0 &&
                    status != AdaptiveStatus::NEEDS_SUPPORT)) {
            // Reached when the guided steps are complete, or in the independent phase with no
            // review date and no need for support. 55 ranks this check above ordinary practice at
            // 40 and below support at 80.
            row["title"] = "تحقق بإجابة مكتوبة: " + text(module, "title");
            row["reason"] = "بعد الخطوات الموجّهة، اختبر الفهم بمسألة جديدة دون خيارات أو تلميح. لا يكفي إكمال الشرح وحده.";
            row["action"] = "independent";
            row["priority"] = 55;
            row["status_label"] = "يحتاج تحققًا مستقلًا";
        }
        const qint64 tasks = whole_field(meta, "task_count");
        const qint64 seen = AdaptiveRead::is_list(state, "seen") ? qint64(state["seen"].size()) : 0;
        // A module disappears only when it is finished and all its tasks were seen. With 6 tasks
        // and 4 seen, even a finished one keeps its row.
        if (AdaptiveRead::is(state, "finished", true) && seen >= tasks) continue;
        rows.push_back({std::move(row), true});
    }
}
}  // namespace

// Maps one state to one row without reading or writing any store. An empty definition gives an
// empty object.
json AdaptiveStudyBridge::snapshot(const json& definition, const json& state, qint64 now) {
    if (!definition.is_object() || definition.empty()) return json::object();
    const std::string title = text(definition, "title");
    const std::string status = AdaptiveRead::status(state);
    const qint64 due = whole_field(state, "review_due");
    json row = {{"kind", "adaptive_skill"}, {"skill_id", text(definition, "id")}, {"module", text(definition, "module")}};
    std::string action, heading, reason;
    int priority = 0;
    // The order of the cases matters. With a review date of 1000, now = 1200 gives retention at
    // 100 even if support is needed; now = 900 gives support at 80 if needed, otherwise optional
    // practice at 20, or 5 for a stable skill.
    if (due > 0 && now >= due) {
        action = "retention", priority = 100, heading = "حان التحقق المؤجل: ";
        reason = "أسئلة جديدة للتحقق من الاحتفاظ بالتعلم. استخدام التلميح لا يُحسب حلًا مستقلًا.";
    } else if (status == AdaptiveStatus::NEEDS_SUPPORT) {
        action = "support", priority = 80, heading = "تدريب علاجي: ";
        const std::string cause = AdaptiveRead::text(state, "cause", AdaptiveCause::UNKNOWN);
        const json& labels = definition.contains("misconceptions") ? definition["misconceptions"] : json();
        // The skill's own wording for the cause is preferred, with the engine's general label as
        // the fallback.
        std::string label = text(labels, cause.c_str());
        if (label.empty()) label = AdaptiveChainEngine::cause_label(qs(cause)).toStdString();
        reason = "السبب المحتمل المسجل: " + label + ". نراجع القاعدة ونتحقق بسؤال آخر، دون تشخيص يقيني.";
    } else if (due > 0) {
        action = "optional_practice", priority = status == AdaptiveStatus::STABLE_INITIAL ? 5 : 20;
        heading = "مراجعة قادمة: ";
        reason = "موعد التحقق المؤجل لم يحن بعد. التدريب الآن اختياري ولا يعوض تحقق الاحتفاظ.";
    } else if (answered(state)) {
        action = "practice", priority = 40, heading = "أكمل تدريب المهارة: ";
        reason = "لدينا محاولات سابقة، لكن لم يكتمل تحقق مستقل جديد. لا نعلن الإتقان من مجرد فتح الجلسة.";
    } else {
        action = "initial", priority = 10, heading = "ابدأ تقديرًا أوليًا: ";
        reason = "لا تتوفر أدلة كافية بعد. التقييم يخص هذه المهارة، وليس إتقان المحور كاملًا.";
    }
    const json& evidence = state.is_object() && state.contains("last_evidence") ? state["last_evidence"] : json();
    // Added to the reason of whichever case was chosen, when evidence exists but is not marked as
    // varied.
    if (evidence.is_object() && !evidence.empty() && !AdaptiveRead::is(evidence, "varied", true))
        reason += " تنوّع عينة التحقق محدود؛ نحتاج مسائل أوسع قبل اعتماد الاستقرار.";
    row["title"] = heading + title;
    row["reason"] = reason;
    row["status"] = status;
    row["status_label"] = AdaptiveChainEngine::status_label(qs(status)).toStdString();
    row["action"] = action;
    row["actionable"] = true;
    row["priority"] = priority;
    row["review_due"] = due;
    row["updated_at"] = whole_field(state, "updated_at");
    row["skill_title"] = title;
    return row;
}

// Orders by higher priority, then earlier review date, newer update and skill id. At equal
// priority, a date of 500 comes before 900, and both before a row without a date.
bool AdaptiveStudyBridge::before(const json& a, const json& b) {
    const qint64 pa = whole_field(a, "priority"), pb = whole_field(b, "priority");
    if (pa != pb) return pa > pb;
    const qint64 da = whole_field(a, "review_due"), db = whole_field(b, "review_due");
    // Dated rows before undated ones: the order the Part leaves free, fixed so the order is total.
    if ((da > 0) != (db > 0)) return da > 0;
    if (da > 0 && da != db) return da < db;
    const qint64 ua = whole_field(a, "updated_at"), ub = whole_field(b, "updated_at");
    if (ua != ub) return ua > ub;
    return text(a, "skill_id") < text(b, "skill_id");
}

json AdaptiveStudyBridge::live(const QObject* root, qint64 now) {
    // A negative time means the current clock. It is resolved once so that all rows are judged
    // against the same moment.
    if (now < 0) now = Clock::instance().unix_seconds();
    const json entries = AdaptiveSkillLibrary::entries(root);
    std::vector<Built> rows;
    std::vector<json> summaries;
    rows.reserve(entries.size() + 8);
    summaries.reserve(entries.size());
    // entries() has checked eligibility, so each summary is read straight from the store under a
    // key made from one learner context key: the library would work both out again per skill.
    const QString context = AdaptiveChainStore::context(root);
    for (const json& entry : entries) {
        const QString id = qs(text(entry, "id"));
        const QString key = skill_key(context, id);
        json loaded = AdaptiveChainStore::load_summary(key, AdaptiveSkillLibrary::directory(id));
        // A stored state that names another skill is treated as unreadable, while one without a
        // skill id is accepted.
        if (loaded.value("ok", false) == true && loaded["state"].is_object() && !loaded["state"].empty() &&
            text(loaded["state"], "skill_id", id.toStdString()) != id.toStdString())
            loaded = json{{"ok", false}, {"error", "skill_mismatch"}};
        if (loaded.value("ok", false) != true) {
            // The marker keeps summaries aligned with entries; skipping it would shift every later
            // index in add_foundation_rows().
            summaries.push_back(json{{"_failed", true}});
            rows.push_back({json{{"kind", "adaptive_skill"},
                                 {"skill_id", id.toStdString()},
                                 {"skill_title", text(entry, "title")},
                                 {"title", "تعذر قراءة تقدم المهارة"},
                                 {"reason", "لم نستبدل الملف التالف أو ننشئ نتيجة بديلة. بقية موضوعات الدراسة متاحة."},
                                 {"actionable", false},
                                 {"priority", 0},
                                 {"context_key", key.toStdString()}},
                            false});
            continue;
        }
        json summary = loaded["state"].is_object() ? std::move(loaded["state"]) : json::object();
        json row = snapshot(entry, summary, now);
        row["context_key"] = key.toStdString();
        // answered() has to read the summary before it is moved away on the next statement.
        rows.push_back({std::move(row), answered(summary)});
        summaries.push_back(std::move(summary));
    }
    // Foundation rows come first because they need only the entries and summaries. The diagnostic
    // step then runs before the written rows are added, so it looks at skill rows alone.
    add_foundation_rows(rows, entries, summaries, context);
    apply_diagnostic(rows, root, now);
    add_written_rows(rows, root, now);
    std::stable_sort(rows.begin(), rows.end(), [](const Built& a, const Built& b) { return before(a.row, b.row); });
    json out = json::array();
    for (Built& b : rows) out.push_back(std::move(b.row));
    return out;
}

json AdaptiveStudyBridge::featured(const QObject* root, qint64 now) {
    const json rows = live(root, now);
    for (const json& row : rows) {
        if (row.value("actionable", false) != true) continue;
        // The rows are sorted, so a first actionable row at 10 means nothing more pressing exists.
        // A general invitation to open the catalog is returned then, with no single skill named.
        if (whole_field(row, "priority") != 10) return row;
        return json{{"kind", "adaptive_skill"},
                    {"skill_id", ""},
                    {"skill_title", "مهارات " + LearnerScope::year().toStdString()},
                    {"title", "اختر مهارة للتقدير الأولي"},
                    {"reason", "لا تتوفر نتائج كافية لترتيب نقاط ضعفك. اختر محورًا من برنامج مستواك وشعبتك."},
                    {"action", "catalog"},
                    {"actionable", true},
                    {"priority", 10},
                    {"context_key", AdaptiveChainStore::context(root).toStdString()},
                    {"review_due", 0},
                    {"updated_at", 0}};
    }
    // With nothing actionable, the first notice about unreadable progress is shown, or an empty
    // object if there are no rows.
    return rows.empty() ? json::object() : rows.front();
}

// An adaptive row at 90 replaces any legacy suggestion, while one at 55 does so only if the legacy
// kind is "new" or "empty". A row that is empty or not actionable never wins.
json AdaptiveStudyBridge::choose(const json& legacy, const json& adaptive) {
    if (!adaptive.is_object() || adaptive.empty() || !AdaptiveRead::is(adaptive, "actionable", true)) return legacy;
    const std::string kind = text(legacy, "kind");
    if (whole_field(adaptive, "priority") >= 80 || kind == "new" || kind == "empty") return adaptive;
    return legacy;
}

// Covers identity, action, dates and actionability in a fixed order. Title, reason and priority
// are left out, so a change in those alone gives the same signature.
QString AdaptiveStudyBridge::signature(const json& row) {
    const json values = {text(row, "kind"),       text(row, "context_key"), text(row, "skill_id"),
                         text(row, "action"),     whole_field(row, "review_due"), whole_field(row, "updated_at"),
                         AdaptiveRead::is(row, "actionable", true)};
    return QString::fromUtf8(JsonFile::dump_compact(values));
}

json StudyBridgeService::featured(QObject* root, qint64 now) const { return AdaptiveStudyBridge::featured(root, now); }

json StudyBridgeService::choose(const json& legacy, const json& adaptive) const {
    return AdaptiveStudyBridge::choose(legacy, adaptive);
}
