// The packaged adaptive catalog and banks pass the checker, each kind of fault is named with its file
// and item, and every bank carries scripted learners through the real engines.
#include "ContentCheck.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveSkillEngine.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningEvidence.h"
#include "engine/Node.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iostream>
#include <set>
#include <nlohmann/json.hpp>

using nlohmann::json;
using ContentCheck::Report;

namespace {

constexpr qint64 T = 1'800'000'000;

json packaged(const QString& path) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(path, &ok);
    return ok ? json::parse(bytes.toStdString(), nullptr, false) : json();
}

json catalog() { return packaged(QStringLiteral("curriculum/adaptive_v2/catalog.json")); }

json bank_of(const json& entry) {
    const json doc = packaged(QString::fromStdString(entry.value("bank_file", "")));
    return doc.is_object() ? doc.value("questions", json::array()) : json::array();
}

// A foundation's support questions, as the library hands them to the engine.
AdaptiveSkillEngine::SupportLoader loader(const json& entries) {
    return [entries](const std::string& id) {
        json out = json::array();
        for (const json& e : entries)
            if (e.value("id", "") == id && e.value("mode", "") == "foundation")
                for (const json& q : bank_of(e))
                    if (q.value("kind", "") == "support") out.push_back(q);
        return out;
    };
}

// A wrong option, of another cause than `avoid` when the question has one.
std::string wrong_option(const json& question, const std::string& avoid = {}) {
    std::string any;
    for (const json& o : question["options"]) {
        if (o.value("id", "") == question.value("correct_option_id", "")) continue;
        if (!avoid.empty() && o.value("misconception_id", "") != avoid) return o["id"];
        if (any.empty()) any = o["id"];
    }
    return any;
}

// A scripted learner: `answer(n, question)` says whether the n-th answer (from 1) is right.
struct Run {
    int shown = 0;
    std::string stop;
};
template <class Engine, class Answer>
Run play(Engine& engine, Answer answer) {
    Run run;
    while (true) {
        const json question = engine.next_question();
        if (question.empty()) break;
        ++run.shown;
        const bool right = answer(run.shown, question);
        const std::string option = right ? question.value("correct_option_id", "")
                                         : wrong_option(question);
        EXPECT_EQ(engine.submit(option)["accepted"], true);
        EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state())) << engine.state().dump();
        if (engine.ended()) break;
    }
    run.stop = engine.stop_reason();
    return run;
}

// The three learners of the issue, over one bank and engine kind.
template <class Engine>
void script(const std::string& name, const json& bank, const std::function<void(Engine&, const json&, qint64)>& setup) {
    SCOPED_TRACE(name);
    {
        Engine engine;
        setup(engine, json::object(), T);
        const Run run = play(engine, [](int, const json&) { return true; });
        ASSERT_EQ(run.stop, "assessment_passed");
        EXPECT_EQ(engine.state()["last_evidence"]["varied"], true);
        const json passed = engine.state();
        Engine later;
        const qint64 due = passed["review_due"].get<qint64>();
        setup(later, passed, due + 60);
        EXPECT_EQ(later.phase(), "delayed");
        EXPECT_EQ(play(later, [](int, const json&) { return true; }).stop, "assessment_passed");
        EXPECT_EQ(later.state()["status"], "stable_initial");
    }
    {
        // Wrong at first, then support answers right and right-wrong in turn in practice, each wrong
        // practice answer showing another mistake, so support and practice take turns.
        Engine engine;
        setup(engine, json::object(), T);
        bool last = false;
        int guided = 0;
        Run run;
        while (!engine.ended()) {
            const json question = engine.next_question();
            if (question.empty()) break;
            ++run.shown;
            const std::string phase = engine.phase();
            bool right = false;
            if (phase == "support") right = true;
            else if (phase == "practice") right = last = !last;
            else if (phase == "transfer" || phase == "delayed") right = true;
            guided += phase == "support" || phase == "practice";
            engine.submit(right ? question.value("correct_option_id", "")
                                : wrong_option(question, phase == "practice" ? engine.session_cause() : ""));
            EXPECT_TRUE(AdaptiveChainStore::valid_state(engine.state()));
        }
        EXPECT_NE(engine.stop_reason(), "insufficient_fresh_questions") << run.shown << " questions";
        EXPECT_NE(engine.stop_reason(), "foundation_unavailable");
        EXPECT_GE(guided, 10);
    }
    {
        Engine engine;
        setup(engine, json::object(), T);
        const Run run = play(engine, [](int, const json&) { return false; });
        EXPECT_EQ(run.shown, 4);
        EXPECT_EQ(run.stop, "prerequisite_support_needed");
    }
    (void)bank;
}

}  // namespace

TEST(PackagedAdaptive, PassEveryCheck) {
    Paths::set_packaged_override(QString());
    Report report;
    ContentCheck::check_adaptive(report);
    std::cout << report.counts().toStdString() << std::endl;
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    EXPECT_TRUE(report.adaptive_per_skill.contains("chain_rule"));
}

TEST(PackagedAdaptive, EveryBankCarriesScriptedLearnersThroughTheEngine) {
    Paths::set_packaged_override(QString());
    const json entries = catalog()["entries"];
    ASSERT_FALSE(entries.empty());
    for (const json& entry : entries) {
        const json bank = bank_of(entry);
        ASSERT_FALSE(bank.empty()) << entry.dump();
        const std::string id = entry["id"];
        if (id == "chain_rule") {
            script<AdaptiveChainEngine>(id, bank, [&](AdaptiveChainEngine& e, const json& previous, qint64 now) {
                e.setup(bank, previous, now, "session");
            });
            continue;
        }
        script<AdaptiveSkillEngine>(id, bank, [&](AdaptiveSkillEngine& e, const json& previous, qint64 now) {
            e.setup(bank, previous, now, "session", entry);
            e.set_support_loader(loader(entries));
        });
    }
}

// A fixture catalog with one fault of each kind; the checker names the file and the item.
TEST(PackagedAdaptive, EachFaultIsNamedWithItsFileAndItem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Paths::set_packaged_override(dir.path());
    const auto put = [&](const QString& relative, const json& value) {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        ASSERT_TRUE(Files::atomic_write(QDir(dir.path()).filePath(relative), QByteArray::fromStdString(value.dump())));
    };
    // Start from the packaged files, then damage copies.
    Paths::set_packaged_override(QString());
    json cat = catalog();
    json chain = packaged(QStringLiteral("curriculum/adaptive/chain_rule_v1.json"));
    json fractions = packaged(QStringLiteral("curriculum/adaptive_v2/banks/p_fractions.json"));
    Paths::set_packaged_override(dir.path());
    for (json& e : cat["entries"]) {
        if (e["id"] == "p_linear") e["foundation_routes"] = {{"sign_move", "p_pythagoras"}};
        if (e["id"] == "p_powers") e["misconceptions"].erase("multiply_bases");
        if (e["id"] == "p_derivative") e["foundation_routes"] = {{"constant_kept", "p_linear"}};  // 4AM only
        if (e["id"] == "limit_polynomial") e["rule"] = "\\frac{1}{";
        if (e["id"] == "base_powers") e.erase("mode");  // the path table routes limits to it
        if (e["id"] == "p_mean") e["module"] = "B15";  // no such 4AM module: no lessons to offer
    }
    for (json& e : cat["entries"])
        if (e["id"] == "as2_probability_models")
            for (json& place : e["contexts"]) place["level"] = "3AS";  // the 2AS lesson table still prefers M4 for it
    json& listed_entries = cat["entries"];
    // The explainer table still names p_cosine, the 2AS lesson table as2_dot_product_plane.
    for (const char* gone : {"p_cosine", "as2_dot_product_plane"})
        for (auto it = listed_entries.begin(); it != listed_entries.end(); ++it)
            if ((*it)["id"] == gone) {
                listed_entries.erase(it);
                break;
            }
    // The lessons without 2AS M7, which the 2AS lesson table puts first for as2_trig_reasoning.
    QDirIterator lessons(Paths::packaged(QStringLiteral("lessons")), QDir::Files);
    while (lessons.hasNext()) {
        const QString name = QFileInfo(lessons.next()).fileName();
        if (name == QLatin1String("2AS_MATH_M7_LESSON.json")) continue;
        put("lessons/" + name, packaged("lessons/" + name));
    }
    std::string beginner_in_transfer;
    for (const json& e : cat["entries"])
        if (e["id"] != "p_fractions" && e["id"] != "chain_rule") {
            Paths::set_packaged_override(QString());
            json b = packaged(QString::fromStdString(e["bank_file"].get<std::string>()));
            Paths::set_packaged_override(dir.path());
            if (e["id"] == "p_pythagoras") b["questions"][0]["diagram"] = {{"type", "graph"}, {"a", 1}, {"b", 0}, {"at", 7}};
            if (e["id"] == "as1_abs_distance") b["questions"][0].erase("content_revision");
            if (e["id"] == "base_fractions")
                for (json& row : b["questions"])
                    if (row["kind"] == "transfer") {
                        row["beginner_only"] = true;  // never served there
                        beginner_in_transfer = row["id"];
                        break;
                    }
            put(QString::fromStdString(e["bank_file"].get<std::string>()), b);
        }
    json& rows = fractions["questions"];
    rows[1]["id"] = rows[0]["id"];                      // a repeated id
    rows[2]["correct_option_id"] = "z";                 // no right option
    rows[3]["options"][1]["latex"] = rows[3]["options"][0]["latex"];  // two options alike
    rows[4]["question"] = rows[5]["question"];          // a repeated statement
    for (json& o : rows[6]["options"]) o.erase("misconception_id");  // an unnamed mistake
    rows[7]["kind"] = "quiz";                           // an unknown phase
    rows[8]["pedagogy_rank"] = 4;
    rows[9]["content_revision"] = "5";
    rows[10]["evidence_source_fingerprint"] = "not-a-digest";    // the engine would ignore it
    put("curriculum/adaptive_v2/banks/p_fractions.json", fractions);
    Paths::set_packaged_override(QString());
    json notes = packaged(QStringLiteral("curriculum/teacher/limit_rational.json"));
    Paths::set_packaged_override(dir.path());
    ASSERT_TRUE(notes["questions"].contains("limit_rational_01"));
    notes["questions"]["limit_rational_01"]["source_signature"] = std::string(64, '0');  // reviewed an older version
    put("curriculum/teacher/limit_rational.json", notes);
    chain["questions"] = json::array({chain["questions"][0]});  // too shallow
    put("curriculum/adaptive/chain_rule_v1.json", chain);
    put("curriculum/adaptive_v2/catalog.json", cat);

    Report report;
    ContentCheck::check_adaptive(report);
    const QString bank = "curriculum/adaptive_v2/banks/p_fractions.json";
    const QString listed = "curriculum/adaptive_v2/catalog.json";
    EXPECT_TRUE(report.has(bank, "p_fractions_01", "used twice")) << report.text().toStdString();
    EXPECT_TRUE(report.has(bank, "p_fractions_03", "names no option"));
    EXPECT_TRUE(report.has(bank, "p_fractions_04", "read the same"));
    EXPECT_TRUE(report.has(bank, "p_fractions_06", "repeats"));
    EXPECT_TRUE(report.has(bank, "p_fractions_07", "names no misconception_id"));
    EXPECT_TRUE(report.has(bank, "p_fractions_08", "unknown kind"));
    EXPECT_TRUE(report.has(bank, "p_fractions_09", "pedagogy_rank"));
    EXPECT_TRUE(report.has(bank, "p_fractions_10", "content_revision"));
    EXPECT_TRUE(report.has(bank, "p_fractions_11", "64 hexadecimal digits"));
    EXPECT_TRUE(report.has(listed, "p_linear", "no foundation"));
    EXPECT_TRUE(report.has(listed, "p_powers", "has no label"));
    EXPECT_TRUE(report.has(listed, "p_derivative", "not open in 2AS"));
    EXPECT_TRUE(report.has(listed, "limit_polynomial", "rule"));
    EXPECT_TRUE(report.has(listed, "limit_rational", "the path table names base_powers"));
    EXPECT_TRUE(report.has(listed, "p_cosine", "the path resources name p_cosine"));
    EXPECT_TRUE(report.has(listed, "p_mean", "module B15 of 4AM has no lesson modules"));
    EXPECT_TRUE(report.has(listed, "as2_dot_product_plane", "preferred-lesson table names as2_dot_product_plane, which is no"));
    EXPECT_TRUE(report.has(listed, "as2_probability_models", "not open in 2AS"));
    EXPECT_TRUE(report.has(listed, "as2_trig_reasoning", "preferred module \"M7\" has no packaged 2AS lesson"));
    EXPECT_TRUE(report.has("curriculum/adaptive_v2/banks/as1_abs_distance.json", "as1_abs_distance_01", "content_revision 5"));
    EXPECT_TRUE(report.has("curriculum/adaptive_v2/banks/p_pythagoras.json", "p_pythagoras_01", "within -4"));
    EXPECT_TRUE(report.has("curriculum/adaptive_v2/banks/base_fractions.json", QString::fromStdString(beginner_in_transfer),
                           "beginner_only"));
    EXPECT_TRUE(report.has("curriculum/adaptive/chain_rule_v1.json", "", "the engine needs"));
    EXPECT_TRUE(report.has("curriculum/teacher/limit_rational.json", "limit_rational_01", "stale"));
    Paths::set_packaged_override(QString());
}

// The generator's signatures are the library's: every note reaches its question through the overlay.
TEST(PackagedAdaptive, TeacherNotesReachTheirQuestions) {
    Paths::set_packaged_override(QString());
    Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
    int noted = 0;
    const json entries = catalog()["entries"];
    for (const json& entry : entries) {
        const QString skill = QString::fromStdString(entry.value("id", ""));
        const json notes = packaged(QStringLiteral("curriculum/teacher/") + skill + QStringLiteral(".json"));
        if (!notes.is_object()) continue;
        for (const json& row : AdaptiveSkillLibrary::questions(skill)) {
            if (!notes["questions"].contains(row.value("id", ""))) continue;
            ++noted;
            EXPECT_FALSE(row.value("teacher_self_check", "").empty()) << row.dump();
        }
    }
    EXPECT_GT(noted, 0);
}

// A question that was given a figure after it shipped carries the fingerprint of its statement
// without it, so a learner's saved exposure and last mistake still name the same question. One
// whose statement was mended as well carries the fingerprint of a former statement, never its own.
TEST(PackagedAdaptive, QuestionsGivenAFigureKeepTheirFingerprint) {
    Paths::set_packaged_override(QString());
    int kept = 0;
    const json entries = catalog()["entries"];
    for (const json& entry : entries)
        for (json row : bank_of(entry)) {
            if (!row.contains("evidence_source_fingerprint")) continue;
            const std::string stamp = row["evidence_source_fingerprint"];
            row.erase("evidence_source_fingerprint");
            EXPECT_NE(LearningEvidence::fingerprint(row), stamp) << row["id"] << ": the stamp changes nothing";
            if (!row.contains("diagram")) continue;
            row.erase("diagram");
            kept += LearningEvidence::fingerprint(row) == stamp;
        }
    EXPECT_GT(kept, 0);
}

// A beginner session of the year a bank's beginner items name opens on one of them; another year's
// beginner session and an ordinary session never see them.
TEST(PackagedAdaptive, BeginnerItemsOpenBeginnerSessionsOfTheirYears) {
    Paths::set_packaged_override(QString());
    const json entries = catalog()["entries"];
    int banks = 0;
    for (const json& entry : entries) {
        if (entry["id"] == "chain_rule") continue;
        const json bank = bank_of(entry);
        std::set<std::string> years;
        for (const json& q : bank)
            if (q.value("beginner_only", false))
                for (const json& y : q.value("beginner_levels", json::array())) years.insert(y.get<std::string>());
        if (years.empty()) continue;
        ++banks;
        SCOPED_TRACE(entry["id"].get<std::string>());
        const auto first = [&](bool beginner, const std::string& year) {
            AdaptiveSkillEngine engine;
            engine.setup(bank, json::object(), T, "session", entry);
            engine.set_support_loader(loader(entries));
            engine.set_prefer_concrete_start(beginner);
            engine.set_beginner_level(year);
            return engine.next_question();
        };
        for (const std::string& year : years) EXPECT_EQ(first(true, year).value("beginner_only", false), true) << year;
        EXPECT_EQ(first(true, "1AM").value("beginner_only", false), false);
        EXPECT_EQ(first(false, *years.begin()).value("beginner_only", false), false);
    }
    EXPECT_GE(banks, 2);
}

// A learner who always answers right, brought back each time a review falls due, gets at least four
// delayed checks from fresh questions before the bank runs dry (the point where the next-step card
// would tell the pupil to ask a teacher for new problems).
TEST(PackagedAdaptive, EverySkillHoldsFourDelayedChecksAfterMastery) {
    Paths::set_packaged_override(QString());
    const json entries = catalog()["entries"];
    ASSERT_FALSE(entries.empty());
    for (const json& entry : entries) {
        const json bank = bank_of(entry);
        const std::string id = entry["id"];
        SCOPED_TRACE(id);
        const auto session = [&](const json& previous, qint64 now, json* state) {
            std::string stop, phase;
            if (id == "chain_rule") {
                AdaptiveChainEngine engine;
                engine.setup(bank, previous, now, "session");
                phase = engine.phase();
                stop = play(engine, [](int, const json&) { return true; }).stop;
                *state = engine.state();
            } else {
                AdaptiveSkillEngine engine;
                engine.setup(bank, previous, now, "session", entry);
                engine.set_support_loader(loader(entries));
                phase = engine.phase();
                stop = play(engine, [](int, const json&) { return true; }).stop;
                *state = engine.state();
            }
            return std::make_pair(phase, stop);
        };
        json state;
        ASSERT_EQ(session(json::object(), T, &state).second, "assessment_passed");
        int checks = 0;
        std::string last;
        for (int review = 0; review < 12; ++review) {
            const qint64 due = state.value("review_due", qint64(0));
            ASSERT_GT(due, 0) << state.dump();
            json next;
            const auto [phase, stop] = session(state, due + 60, &next);
            last = stop;
            if (phase != "delayed" || stop != "assessment_passed") break;
            ++checks;
            state = next;
        }
        std::cout << "delayed checks " << id << ": " << checks << " (then " << last << ")" << std::endl;
        EXPECT_GE(checks, 4) << "stopped with " << last;
    }
}
