// The guided-steps modules, read as the engine reads them: StepMath for every written answer and
// the progress store's own check for the state a new task starts from.
#include "ContentCheck.h"

#include "engine/Node.h"
#include "engine/Paths.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"
#include "lessons/StepMath.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ContentCheck {
namespace {

using nlohmann::json;

// A short name for the shared field reader. The code below tests its result for emptiness instead
// of looking for the key first.
const auto str = &text_of;

// What the module file must declare, and how many tasks it needs at least. The streams are
// compared as an ordered list, so the same names in another order are a finding.
struct ModuleRule {
    QString level;
    QStringList streams;
    int min_tasks;
};

ModuleRule rule_of(const QString& id) {
    // The suffix of the id decides. "thales_4am" gives 4AM with 8 tasks, another id ending in
    // "_4am" gives 4AM with 12, and the rest are 3AS with three streams and 12 tasks.
    if (id.endsWith("_4am")) return {"4AM", {"common_core"}, id == "thales_4am" ? 8 : 12};
    return {"3AS", {"mathematics", "technical_math", "experimental_sciences"}, 12};
}

// Holds the place being checked, so that each finding names it. `file` stays the same for one
// module, while check_guided moves `task` along; an empty `task` marks a finding about the module
// as a whole.
struct GuidedWalker {
    Report& r;
    QString file;
    QString task;

    void fault(const QString& message) { r.findings.append({file, task, message}); }

    void prose(const QString& where, const QString& text) {
        for (const QString& p : tex_problems(text)) fault(where + ": " + p);
    }
    void maths(const QString& where, const QString& tex) {
        // These fields hold bare TeX without dollar signs, so the signs are added before the text
        // check reads the line as a formula. Blank lines are caught first, as wrapping would turn
        // them into a formula with nothing in it.
        if (tex.trimmed().isEmpty()) fault(where + ": empty maths line");
        else prose(where, "$" + tex + "$");
    }
    void required_text(const json& o, const char* key, const QString& where) {
        const QString t = str(o, key);
        if (t.trimmed().isEmpty()) fault(QString("%1 has no %2").arg(where, key));
        else prose(where + " " + key, t);
    }
    // Statements, prompts and notes are shown as plain labels: maths between $ would show raw.
    void plain_text(const json& o, const char* key, const QString& where) {
        if (str(o, key).trimmed().isEmpty()) fault(QString("%1 has no %2").arg(where, key));
        if (str(o, key).contains('$')) fault(QString("%1 %2 is shown as plain text; put its maths in a math line").arg(where, key));
    }
    // A written answer the engine compares; false when StepMath cannot read it.
    bool readable(const QString& answer, const QString& where, bool numeric) {
        const StepMath::Parsed p = StepMath::parse(answer);
        if (!p.ok) {
            fault(QString("%1 \"%2\" does not read: %3").arg(where, answer, p.message));
            return false;
        }
        // A degree above zero means that x is left in the expression: "2x+1" has degree 1, "3" has
        // degree 0. The return value still says true, because the answer can be read; the finding
        // alone records the problem.
        if (numeric && StepMath::degree(p.poly) > 0)
            fault(QString("%1 \"%2\" holds x in a number step").arg(where, answer));
        return true;
    }

    // Returns the place of the right choice, or -1.
    int step(const json& s, const QString& where) {
        // Checks the texts first, then the answer by kind, then the optional mistakes and support
        // question. A transfer step also comes through here once check_guided has completed it.
        if (!s.is_object()) { fault(where + " is not an object"); return -1; }
        plain_text(s, "prompt", where);
        if (!str(s, "math").isEmpty()) maths(where + " math", str(s, "math"));
        if (str(s, "support").trimmed().isEmpty()) fault(where + " has no support text");
        else prose(where + " support", str(s, "support"));
        const QString kind = str(s, "kind");
        const QString answer = str(s, "answer");
        // Stays -1 for a written answer, so that the caller counts places for choice steps only.
        int place = -1;
        if (kind == "choice") {
            auto choices = s.find("choices");
            if (choices == s.end() || !choices->is_array() || choices->size() < 2) {
                fault(where + " needs at least two choices");
                return -1;
            }
            QSet<QString> ids;
            for (std::size_t i = 0; i < choices->size(); ++i) {
                const json& c = (*choices)[i];
                // A choice that is not an object gets an empty id and is reported by the same test
                // as a blank or repeated one.
                const QString id = c.is_object() ? str(c, "id") : QString();
                if (id.isEmpty() || ids.contains(id)) fault(QString("%1 choice %2 has an empty or repeated id").arg(where).arg(i + 1));
                ids.insert(id);
                if (c.is_object()) required_text(c, "label", QString("%1 choice %2").arg(where).arg(i + 1));
                // The loop runs on after a match, so that the later choices are checked as well.
                if (id == answer) place = int(i);
            }
            if (place < 0) fault(QString("%1 answer \"%2\" is none of its choices").arg(where, answer));
        } else {
            // A kind other than "choice" is a written answer that StepMath has to read. Only
            // "number" forbids x in it.
            const bool numeric = kind == "number";
            if (answer.isEmpty()) fault(where + " has no answer");
            else readable(answer, where + " answer", numeric);
        }
        // A step may have no mistakes at all; check_guided asks for them once per task, not per
        // step.
        auto mistakes = s.find("mistakes");
        if (mistakes != s.end()) {
            if (!mistakes->is_array()) fault(where + " mistakes is not an array");
            else for (const json& m : *mistakes) {
                const QString wrong = m.is_object() ? str(m, "answer") : QString();
                if (!m.is_object() || str(m, "reason").trimmed().isEmpty()) fault(where + " has a mistake without a reason");
                else prose(where + " mistake reason", str(m, "reason"));
                // The wrong answer of a choice step is not an expression to parse, so there only
                // the reason is checked.
                if (kind == "choice" || wrong.isEmpty()) continue;
                // Read with `numeric` false even in a number step: a typical mistake may well
                // leave an x behind.
                if (!readable(wrong, where + " mistake", false)) continue;
                const StepMath::Verdict v = StepMath::compare(wrong, answer);
                // StepMath's verdict decides, not the spelling, and it counts only when the
                // comparison is supported. A mistake equal to the answer would have a correct
                // pupil told off.
                if (v.supported && v.correct) fault(QString("%1 mistake \"%2\" equals the answer").arg(where, wrong));
            }
        }
        auto check = s.find("support_check");
        // The support question is optional, but once present it needs its own prompt and an answer
        // StepMath can read.
        if (check != s.end()) {
            if (!check->is_object() || str(*check, "answer").isEmpty()) fault(where + " support_check has no answer");
            else {
                plain_text(*check, "prompt", where + " support_check");
                if (!str(*check, "math").isEmpty()) maths(where + " support_check math", str(*check, "math"));
                // A support question asks something else than the step the pupil just failed.
                if (!str(*check, "math").isEmpty() && str(*check, "math") == str(s, "math"))
                    fault(where + " support_check repeats the step it supports");
                readable(str(*check, "answer"), where + " support answer", false);
            }
        }
        return place;
    }

    // The four lengths are checked one by one, then against each other.
    void diagram(const json& t) {
        auto d = t.find("diagram");
        if (d == t.end() || !d->is_object()) { fault("a guided proof task needs its diagram"); return; }
        for (const char* key : {"am", "ab", "an", "ac"}) {
            auto v = d->find(key);
            if (v == d->end() || !v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() <= 0)
                fault(QString("diagram %1 is missing or not a positive length").arg(key));
        }
        // Gives 0 for a missing or non-numeric length, so the comparison below cannot throw. A
        // missing "ab" therefore brings a second finding, since am = 3 is not less than 0.
        auto len = [&](const char* k) { auto v = d->find(k); return v != d->end() && v->is_number() ? v->get<double>() : 0.0; };
        // The limits are strict: am = 3 with ab = 5 passes, while am = 5 with ab = 5 would put M
        // on B and is refused.
        if (len("am") >= len("ab") || len("an") >= len("ac")) fault("diagram: M and N must lie inside [AB] and [AC]");
    }

    // The state a new task starts from, as the engine writes it.
    void fresh_state(const QString& module_id, const QString& task_id, const char* phase) {
        // The task id stands both as the current task and as the one entry already seen. These
        // fields must follow the store's format: if the store comes to require another one, each
        // task is reported here until it is added.
        const json state = {{"schema", 1}, {"module", module_id.toStdString()}, {"phase", phase},
                            {"status", "not_assessed"}, {"task", task_id.toStdString()}, {"step", 0},
                            {"seen", json::array({task_id.toStdString()})}, {"history", json::array()},
                            {"streak", 0}, {"review_due", 0}, {"updated_at", 0}, {"assisted", false},
                            {"support_pending", false}, {"finished", false}};
        if (!GuidedStepsStore::valid(state, module_id))
            fault(QString("a fresh %1 state of this task is refused by the progress store").arg(phase));
    }
};

}  // namespace

// Goes through the catalog's modules one by one: header fields, then tasks, then the published
// ids. `published` maps a module id to the list of task ids already given out. The cache has to be
// dropped before the first fresh_state call.
void check_guided(Report& report, const QJsonObject& published) {
    // The catalog keeps the files it read for the process: drop them, so the store judges the
    // states against the files as they are now.
    if (QCoreApplication::instance()) Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
    for (const QString& id : GuidedStepsCatalog::IDS) {
        const QString file = GuidedStepsCatalog::file_of(id);
        GuidedWalker w{report, file, QString()};
        bool read = false;
        const QByteArray bytes = Paths::read_packaged(file, &read);
        // The last argument turns parse exceptions off. Broken JSON gives a discarded value, which
        // is not an object and so ends in the same finding as a missing file.
        const json doc = read ? json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false) : json();
        if (!read || !doc.is_object()) { w.fault("the module file is missing or not a JSON object"); continue; }
        const ModuleRule rule = rule_of(id);
        const bool proof = str(doc, "kind") == "guided_proof";
        w.required_text(doc, "title", "the module");
        if (str(doc, "level") != rule.level) w.fault(QString("the module belongs to %1").arg(rule.level));
        QStringList streams;
        if (doc.contains("streams") && doc["streams"].is_array())
            for (const json& s : doc["streams"]) if (s.is_string()) streams << QString::fromStdString(s.get<std::string>());
        if (streams != rule.streams) w.fault("streams should be " + rule.streams.join(", "));
        // Being the Thales module and being a guided proof must go together, so either one without
        // the other is a finding.
        if ((id == "thales_4am") != proof) w.fault(proof ? "only the Thales module is a guided proof" : "the Thales module is a guided proof");

        auto tasks = doc.find("tasks");
        if (tasks == doc.end() || !tasks->is_array()) { w.fault("the module has no task list"); continue; }
        // The count is recorded before the minimum is tested, so the report shows it for a short
        // module too.
        report.guided_per_module[id] = int(tasks->size());
        if (int(tasks->size()) < rule.min_tasks)
            w.fault(QString("%1 tasks; a module needs at least %2, as no task is given twice").arg(tasks->size()).arg(rule.min_tasks));

        QSet<QString> ids;
        QMap<int, int> right_places;  // place of the right choice -> choice steps
        for (const json& t : *tasks) {
            const QString tid = t.is_object() ? str(t, "id") : QString();
            w.task = tid;
            // The id names the task in findings and in saved states, so a task without one is not
            // checked further.
            if (tid.isEmpty()) { w.fault("a task has no id"); continue; }
            if (ids.contains(tid)) w.fault("the task id is used twice");
            ids.insert(tid);
            w.plain_text(t, "statement", "the task");
            // A task gives its maths in one of two forms: a list of givens with a conditions line,
            // or a single "math" line. The presence of givens_math picks the form, and
            // conditions_math is then required.
            if (t.contains("givens_math")) {
                // A line that is not a text is passed on as an empty one, which `maths` reports.
                if (!t["givens_math"].is_array() || t["givens_math"].empty()) w.fault("givens_math is not a list of lines");
                else for (const json& g : t["givens_math"]) w.maths("givens_math", g.is_string() ? QString::fromStdString(g.get<std::string>()) : QString());
                w.maths("conditions_math", str(t, "conditions_math"));
            } else {
                w.maths("math", str(t, "math"));
            }
            auto steps = t.find("steps");
            const bool has_steps = steps != t.end() && steps->is_array() && !steps->empty();
            if (!has_steps) {
                w.fault("the task has no steps");
                // The starting state is still tried, as the store's answer is a separate matter
                // from the missing steps.
                w.fresh_state(id, tid, "guided");
                continue;
            }
            bool any_mistake = false;
            for (std::size_t i = 0; i < steps->size(); ++i) {
                const int place = w.step((*steps)[i], QString("step %1").arg(i + 1));
                if (place >= 0) right_places[place] += 1;
                // One step with a "mistakes" field is enough for the whole task.
                any_mistake = any_mistake || ((*steps)[i].is_object() && (*steps)[i].contains("mistakes"));
            }
            if (!any_mistake) w.fault("no step names a typical mistake");
            if (!proof) {
                auto transfer = t.find("transfer");
                if (transfer == t.end() || !transfer->is_object()) {
                    w.fault("a calculation task needs its transfer step");
                } else {
                    // Without a support_index the transfer builds on the last step: with 4 steps
                    // that is index 3.
                    const int index = transfer->contains("support_index") && (*transfer)["support_index"].is_number_integer()
                                          ? (*transfer)["support_index"].get<int>() : int(steps->size()) - 1;
                    if (index < 0 || index >= int(steps->size())) w.fault("transfer support_index is out of range");
                    else {
                        // The transfer holds only what differs, so its fields are laid over a copy
                        // of the chosen step. A step with prompt P, answer 5 and support S, under
                        // a transfer with prompt Q and answer 7, is checked as Q, 7 and S.
                        // Inherited mistakes are compared with the new answer. The returned place
                        // is not counted.
                        json laid = (*steps)[std::size_t(index)];
                        for (auto it = transfer->begin(); it != transfer->end(); ++it) laid[it.key()] = it.value();
                        w.step(laid, "transfer");
                    }
                }
            } else {
                w.diagram(t);
            }
            auto solution = t.find("solution_math");
            if (solution == t.end() || !solution->is_array() || solution->empty()) w.fault("the task has no solution_math");
            else for (const json& line : *solution) w.maths("solution_math", line.is_string() ? QString::fromStdString(line.get<std::string>()) : QString());
            w.plain_text(t, "solution_note", "the task");
            w.fresh_state(id, tid, "guided");
            // A guided proof is tried in the guided phase only; calculation modules must be able
            // to start in the independent phase too.
            if (!proof) w.fresh_state(id, tid, "independent");
        }
        // The findings that follow concern the module, so they must not carry the last task's id.
        w.task.clear();
        // The screen shows choices in file order: a right answer always at one place is learnt by place.
        if (right_places.size() == 1 && right_places.first() > 1)
            w.fault(QString("the right choice is always choice %1").arg(right_places.firstKey() + 1));
        // A module with no published list gives an empty array here, so nothing is compared.
        // Adding tasks is free, but removing or renaming a published one is a finding.
        for (const QJsonValue& v : published.value(id).toArray())
            if (!ids.contains(v.toString()))
                report.findings.append({file, v.toString(), "a published task id is gone; saved progress naming it would read as corrupt"});
    }
}

}  // namespace ContentCheck
