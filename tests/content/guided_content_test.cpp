// The packaged guided-steps modules pass the checker, and each kind of fault in a module file is
// named with its file and task.
#include "ContentCheck.h"

#include "engine/Node.h"
#include "engine/Paths.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsEngine.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

using ContentCheck::Report;

namespace {

// The source tree's files, as the fixtures find them.
struct Source : AppFixture {
    using AppFixture::source_path;
};

// A file that cannot be opened, broken JSON and a top level that is not an object all come back as
// an empty object, so callers can tell a failed read only by isEmpty().
QJsonObject read_object(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The catalog keeps the module files it read for the process.
void forget_modules() {
    // The cache hangs on the application object, so without one there is nothing to remove it
    // from. Removing it makes the catalog read its files again, which matters when the packaged
    // override has moved between tests.
    if (QCoreApplication::instance()) Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
}

// Maps each module id to the array of task ids that must still exist in that module.
QJsonObject published() { return read_object(Source::source_path("tools/content/guided_task_ids.json")); }

}  // namespace

TEST(PackagedGuidedSteps, PassEveryCheckAndKeepEveryPublishedTask) {
    Paths::set_packaged_override(QString());
    const QJsonObject ids = published();
    // Stops here if the list could not be read, because an empty list would leave no published ids
    // to hold the modules to.
    ASSERT_FALSE(ids.isEmpty()) << "the committed list of task ids is missing";
    Report report;
    ContentCheck::check_guided(report, ids);
    std::cout << report.counts().toStdString() << std::endl;
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    // One entry per module shows that none was skipped; a module whose file cannot be read gets no
    // entry, as the damaged file test below relies on.
    EXPECT_EQ(report.guided_per_module.size(), GuidedStepsCatalog::IDS.size());
}

// Every task solved with its own answers, step by step, finishes unassisted: the answers the
// file gives are the ones the engine grades right.
TEST(PackagedGuidedSteps, EveryTaskSolvesWithItsOwnAnswers) {
    Paths::set_packaged_override(QString());
    // An earlier test may have left modules in the cache, and the tasks solved here must come from
    // the packaged files.
    forget_modules();
    for (const QString& id : GuidedStepsCatalog::IDS) {
        GuidedStepsEngine engine;
        engine.setup(id, nlohmann::json::object(), 1000);
        int solved = 0;
        // setup() already opens the first task, so the body runs once before next() is asked for
        // another.
        do {
            // Taken before solving, so the failure messages name the task being solved.
            const std::string task = engine.state().value("task", std::string());
            while (!engine.finished()) {
                const nlohmann::json step = engine.current();
                ASSERT_TRUE(step.is_object()) << id.toStdString() << " " << task;
                const auto verdict = engine.submit(QString::fromStdString(step.value("answer", std::string())));
                // A fatal assertion, so a refused answer ends the test at once instead of letting
                // the loop go on with a task that may never finish.
                ASSERT_TRUE(verdict.supported && verdict.correct)
                    << id.toStdString() << " " << task << ": " << verdict.message.toStdString();
            }
            // The default of true makes a missing flag fail instead of passing as unassisted.
            EXPECT_FALSE(engine.state().value("assisted", true)) << id.toStdString() << " " << task;
            // The count also moves the clock for next(): after the first task the time is 1000
            // plus 4 days, after the second 1000 plus 8 days.
            ++solved;
            // Past the one-day review wait, so the next task is always an assessed one.
        } while (engine.next(1000 + qint64(solved) * 4 * GuidedStepsEngine::DAY, true));
        EXPECT_EQ(solved, int(GuidedStepsCatalog::module(id).at("tasks").size())) << id.toStdString();
    }
}

// Each test gets its own temporary folder, but repeated check() calls inside one test share it and
// write over the same files.
class GuidedFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Runs while dir still exists, so the override is dropped before the folder is deleted, and
    // the cache is cleared so that no faulty module reaches a later test.
    void TearDown() override {
        Paths::set_packaged_override(QString());
        forget_modules();
    }
    // The packaged modules, one of them changed by `edit`, checked against `ids`.
    Report check(const QString& module, const std::function<void(QJsonObject&)>& edit, const QJsonObject& ids) {
        // Every module is written, not just the edited one, because the override moves the whole
        // data folder and a module left out would be reported as missing.
        for (const QString& id : GuidedStepsCatalog::IDS) {
            QJsonObject doc = read_object(Source::source_path("data/" + GuidedStepsCatalog::file_of(id)));
            if (id == module) edit(doc);
            const QString path = dir.filePath(GuidedStepsCatalog::file_of(id));
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            // Fatal assertions work only in functions that return void, and this one returns a
            // Report.
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(doc).toJson());
        }
        // Stays set after the return until TearDown, so a test can change a file in dir and run
        // the checker on it again.
        Paths::set_packaged_override(dir.path());
        Report r;
        ContentCheck::check_guided(r, ids);
        return r;
    }
};

namespace {

// Changes step `s` of task `t`.
void edit_step(QJsonObject& doc, int t, int s, const std::function<void(QJsonObject&)>& edit) {
    // toArray() and toObject() return copies, so the edited step has to be put back level by
    // level, from the step to its task to the document. Without those assignments doc would stay
    // as it was. Both t and s must be indices that exist.
    QJsonArray tasks = doc["tasks"].toArray();
    QJsonObject task = tasks[t].toObject();
    QJsonArray steps = task["steps"].toArray();
    QJsonObject step = steps[s].toObject();
    edit(step);
    steps[s] = step;
    task["steps"] = steps;
    tasks[t] = task;
    doc["tasks"] = tasks;
}

// Works like edit_step one level higher, for faults in a task's own fields; t must be an existing
// index.
void edit_task(QJsonObject& doc, int t, const std::function<void(QJsonObject&)>& edit) {
    QJsonArray tasks = doc["tasks"].toArray();
    QJsonObject task = tasks[t].toObject();
    edit(task);
    tasks[t] = task;
    doc["tasks"] = tasks;
}

}  // namespace

TEST_F(GuidedFixture, EachKindOfFaultIsNamedWithItsFileAndTask) {
    const QString EQ = "equations_4am", TH = "thales_4am", CH = "chain_3as";
    struct Case {
        const char* name;
        QString module;
        std::function<void(QJsonObject&)> edit;
        // The task id expected in the finding, which counts from 1 where the edits count from 0:
        // task 4 of equations_4am is eq5. It is empty for faults of the whole module, such as too
        // few tasks.
        QString task;
        QString message;
    };
    const QList<Case> cases = {
        {"mistake equal to the answer", EQ, [](QJsonObject& d) { edit_step(d, 0, 0, [](QJsonObject& s) {
             // The mistake carries a reason, so the missing reason tested further down cannot be
             // the fault found here.
             s["mistakes"] = QJsonArray{QJsonObject{{"answer", "6+3x"}, {"reason", QStringLiteral("خطأ.")}}}; }); },
         "eq1", "mistake \"6+3x\" equals the answer"},
        {"answer the step parser cannot read", EQ, [](QJsonObject& d) { edit_step(d, 0, 0, [](QJsonObject& s) { s["answer"] = "3X+6"; }); },
         "eq1", "step 1 answer \"3X+6\" does not read"},
        {"support answer the step parser cannot read", CH, [](QJsonObject& d) { edit_step(d, 1, 0, [](QJsonObject& s) {
             s["support_check"] = QJsonObject{{"prompt", QStringLiteral("اشتق:")}, {"answer", "2x+"}}; }); },
         "ch2", "support answer \"2x+\" does not read"},
        {"support question that is the step itself", CH, [](QJsonObject& d) { edit_step(d, 0, 0, [](QJsonObject& s) {
             // Maths and answer are taken from the step itself, so the case still holds when the
             // module's numbers change.
             s["support_check"] = QJsonObject{{"prompt", QStringLiteral("اشتق:")}, {"math", s["math"]}, {"answer", s["answer"]}}; }); },
         "ch1", "support_check repeats the step"},
        {"number step whose answer holds x", EQ, [](QJsonObject& d) { edit_step(d, 2, 2, [](QJsonObject& s) { s["answer"] = "x/2"; }); },
         "eq3", "holds x in a number step"},
        {"mistake without a reason", CH, [](QJsonObject& d) { edit_step(d, 0, 1, [](QJsonObject& s) {
             s["mistakes"] = QJsonArray{QJsonObject{{"answer", "x"}}}; }); },
         "ch1", "mistake without a reason"},
        {"calculation task without transfer", CH, [](QJsonObject& d) { edit_task(d, 3, [](QJsonObject& t) { t.remove("transfer"); }); },
         "ch4", "needs its transfer step"},
        {"task without steps, which no state can start", EQ, [](QJsonObject& d) { edit_task(d, 4, [](QJsonObject& t) { t["steps"] = QJsonArray(); }); },
         "eq5", "refused by the progress store"},
        {"task id used twice", EQ, [](QJsonObject& d) { edit_task(d, 5, [](QJsonObject& t) { t["id"] = "eq1"; }); },
         "eq1", "used twice"},
        {"maths in a plain statement", CH, [](QJsonObject& d) { edit_task(d, 2, [](QJsonObject& t) {
             t["statement"] = QStringLiteral("اشتق على $\\mathbb{R}$."); }); },
         "ch3", "statement is shown as plain text"},
        {"broken maths line", CH, [](QJsonObject& d) { edit_task(d, 0, [](QJsonObject& t) { t["math"] = "f(x)=\\fraq{1}{2}"; }); },
         "ch1", "math: an unknown command"},
        {"diagram side of length zero", TH, [](QJsonObject& d) { edit_task(d, 1, [](QJsonObject& t) {
             // The diagram is a copy too and must be stored back into the task.
             QJsonObject g = t["diagram"].toObject(); g["ac"] = 0; t["diagram"] = g; }); },
         "th2", "diagram ac is missing or not a positive length"},
        {"diagram missing", TH, [](QJsonObject& d) { edit_task(d, 2, [](QJsonObject& t) { t.remove("diagram"); }); },
         "th3", "needs its diagram"},
        {"choice answer that is no choice", TH, [](QJsonObject& d) { edit_step(d, 0, 0, [](QJsonObject& s) { s["answer"] = "nowhere"; }); },
         "th1", "is none of its choices"},
        {"too few tasks", CH, [](QJsonObject& d) { QJsonArray t = d["tasks"].toArray(); while (t.size() > 3) t.removeLast(); d["tasks"] = t; },
         "", "3 tasks; a module needs at least 12"},
        {"right choice always first", TH, [](QJsonObject& d) {
             // The finding concerns the module as a whole, so the choice steps 0 and 3 of every
             // task are reordered; changing one task would not make the right choice come first
             // throughout.
             for (int t = 0; t < d["tasks"].toArray().size(); ++t)
                 for (int s : {0, 3}) edit_step(d, t, s, [](QJsonObject& step) {
                     QJsonArray choices = step["choices"].toArray(), ordered;
                     // Two passes put the right choice first and keep the rest in order: choices
                     // a, b, c with answer b become b, a, c.
                     for (const QJsonValue& c : choices) if (c["id"] == step["answer"]) ordered.append(c);
                     for (const QJsonValue& c : choices) if (c["id"] != step["answer"]) ordered.append(c);
                     step["choices"] = ordered; }); },
         "", "always choice 1"},
    };
    const QJsonObject ids = published();
    for (const Case& c : cases) {
        const Report r = check(c.module, c.edit, ids);
        const QString file = GuidedStepsCatalog::file_of(c.module);
        // Only the expected finding is looked for, not a count, since one edit can cause several:
        // cutting a module to 3 tasks can also drop published ids.
        EXPECT_TRUE(r.has(file, c.task, c.message)) << c.name << " gave:\n" << r.text().toStdString();
    }
}

// The module stays as packaged and an id it does not have is added to the published list, which
// looks the same to the checker as a task taken out.
TEST_F(GuidedFixture, ARemovedPublishedTaskIsNamed) {
    QJsonObject ids = published();
    QJsonArray eq = ids["equations_4am"].toArray();
    eq.append("eq_retired");
    ids["equations_4am"] = eq;
    const Report r = check("equations_4am", [](QJsonObject&) {}, ids);
    // Exactly one finding also shows that the rewritten copies of the modules bring no faults of
    // their own.
    ASSERT_EQ(r.findings.size(), 1) << r.text().toStdString();
    EXPECT_TRUE(r.has("curriculum/guided_steps/equations_4am.json", "eq_retired", "published task id is gone"));
}

TEST_F(GuidedFixture, ADamagedModuleFileIsNamedAndTheOthersAreStillChecked) {
    // Called for its side effects: it fills dir with good modules and leaves the override on it.
    // Its report is not used.
    check("thales_4am", [](QJsonObject&) {}, published());
    QFile f(dir.filePath(GuidedStepsCatalog::file_of("thales_4am")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{\"tasks\": [");
    f.close();
    Report r;
    // Calls the checker directly, because check() would write a good thales_4am file over the
    // damaged one. The good file was already read once, so this also requires the checker to
    // notice the change on disk.
    ContentCheck::check_guided(r, published());
    EXPECT_TRUE(r.has("curriculum/guided_steps/thales_4am.json", "", "missing or not a JSON object")) << r.text().toStdString();
    EXPECT_EQ(r.guided_per_module.size(), GuidedStepsCatalog::IDS.size() - 1);
}
