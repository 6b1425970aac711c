// The 3AS focus decks through the focus quiz and the diagnostic, and the mission's placement of
// them in the school calendar: the packaged files pass, and a small tree shows each fault named.
#include "FocusPlanCheck.h"
#include "support/AppFixture.h"

#include "app/Startup.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "missions/SchoolMissionPlanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

using ContentCheck::Report;
using nlohmann::json;

namespace {

// The planner keeps its calendars as meta entries on the application object, which outlives a
// single test. Without this, a calendar read from one packaged root would still be served after
// the root has changed.
void forget_calendars() {
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::MIDDLE_CACHE);
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::CONFIG_CACHE);
}

class FocusPlanFixture : public StageFixture {
protected:
    // The root and the caches are reset before the base fixture sets up, so nothing it starts can
    // read a tree or calendar left by another test.
    void SetUp() override {
        Paths::set_packaged_override(QString());
        forget_calendars();
        StageFixture::SetUp();
    }
    // The base fixture is taken down first, while its files are still in reach. After that the
    // override and the caches are cleared, so the next test starts from the real packaged files.
    void TearDown() override {
        StageFixture::TearDown();
        Paths::set_packaged_override(QString());
        forget_calendars();
    }
};

}  // namespace

TEST_F(FocusPlanFixture, PackagedDecksFillTheQuizFromEachStartStageAndTheDiagnostic) {
    Report report;
    ContentCheck::check_focus_paths(report);
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
}

TEST_F(FocusPlanFixture, PackagedPlacementsNameACardAndAPhase) {
    Report report;
    ContentCheck::check_focus_map(report);
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    // Placed focus cards per phase of each stream, for reading at a glance.
    const json mapping = ContentCheck::packaged_json(QString::fromLatin1(SchoolMissionPlanner::CARD_MAP));
    for (const char* stream : {"mathematics", "technical_math", "experimental_sciences"}) {
        const json phases = SchoolMissionPlanner::phases(QString::fromLatin1(stream));
        std::map<int, int> per_phase;
        for (const auto& [id, place] : mapping.items()) {
            // The map is keyed by card id, so a card holding just its id, and the placement's
            // streams where given, is enough for phase_for to find its place.
            const json card = {{"id", id}};
            json placed = card;
            if (place.contains("streams")) placed["streams"] = place["streams"];
            const int at = SchoolMissionPlanner::phase_for(placed, mapping, QString::fromLatin1(stream));
            // A placement that lists no streams gives an empty array here and is therefore counted
            // for none of them.
            const json streams = place.value("streams", json::array());
            // A negative result means the card has no phase in this stream's calendar. The stream
            // must also be named by the placement itself for the card to count.
            if (at >= 0 && std::find(streams.begin(), streams.end(), stream) != streams.end()) ++per_phase[at];
        }
        std::cout << "3AS " << stream << ": " << phases.size() << " phases; focus cards per phase:";
        // Walks the calendar rather than the counts, so a phase with no cards is printed as well;
        // operator[] on the map supplies the 0.
        for (std::size_t i = 0; i < phases.size(); ++i)
            std::cout << " " << phases[i].value("id", std::string()) << " " << per_phase[int(i)];
        // Flushed before the check below, so the figures are in the log when it fails.
        std::cout << std::endl;
        // The first lesson of the year already has a mission's four questions.
        EXPECT_GE(per_phase[0], 4) << stream;
    }
}

TEST_F(FocusPlanFixture, PackagedSchoolVariantsFillEveryPhaseOfEachStream) {
    Report report;
    ContentCheck::check_school_variants_3as(report);
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    // School cards per phase and role (recall/apply/error_check) of each stream, for reading at a glance.
    const json cards = ContentCheck::packaged_json(QStringLiteral("flashcards/3AS_SCHOOL_VARIANTS.json"));
    for (const char* stream : {"mathematics", "technical_math", "experimental_sciences"}) {
        const json phases = SchoolMissionPlanner::phases(QString::fromLatin1(stream));
        std::map<int, std::map<std::string, int>> roles;
        for (const json& c : cards) {
            const json streams = c.value("streams", json::array());
            // A school card can serve several streams, so it is skipped only when this one is not
            // in its list, and it is counted again under the others.
            if (std::find(streams.begin(), streams.end(), stream) == streams.end()) continue;
            // An empty mapping is passed because these cards are not placed by the focus map;
            // their phase has to come from the card itself.
            const int at = SchoolMissionPlanner::phase_for(c, json::object(), QString::fromLatin1(stream));
            if (at >= 0) ++roles[at][c.value("school_objective", std::string())];
        }
        std::cout << "3AS " << stream << " school cards per phase (recall/apply/error_check):";
        for (std::size_t i = 0; i < phases.size(); ++i) {
            // Taken by reference and read with operator[], which creates missing entries as 0. A
            // phase without cards is thus printed as 0/0/0.
            auto& r = roles[int(i)];
            std::cout << " " << phases[i].value("id", std::string()) << " " << r["recall"] << "/" << r["apply"] << "/" << r["error_check"];
        }
        std::cout << std::endl;
    }
}

namespace {

// A 3AS M1 focus card of `stage` with four options.
json focus_card(int n, int stage) {
    // The number is padded to three digits, so card 7 becomes 3AS_FOCUS_M1_007, the form the fault
    // cases look for.
    char id[32];
    std::snprintf(id, sizeof id, "3AS_FOCUS_M1_%03d", n);
    return {{"id", id}, {"level", "3AS"}, {"streams", {"mathematics", "technical_math", "experimental_sciences"}},
            {"module", "M1"}, {"module_title", "المتتاليات العددية"}, {"tier", stage == 1 ? 1 : 2},
            {"question", "سؤال رقم $" + std::to_string(n) + "$"}, {"validation", "mcq"}, {"focus_stage", stage},
            {"options", {{{"text", "$1$"}, {"is_correct", false}}, {{"text", "$2$"}, {"is_correct", true}},
                         {{"text", "$3$"}, {"is_correct", false}}, {{"text", "$4$"}, {"is_correct", false}}}}};
}

// A school card of the mathematics calendar's phase 0.
json school_card(int n, const std::string& objective, const std::string& skill) {
    // Starts from a stage 1 focus card, which satisfies the rule that a school card has
    // focus_stage 1 or 2, and then replaces the id. That id is not padded: the first card is
    // 3AS_SCHOOL_1.
    json c = focus_card(n, 1);
    c["id"] = "3AS_SCHOOL_" + std::to_string(n);
    c["school_phase"] = 0;
    c["school_objective"] = objective;
    c["school_skill"] = skill;
    return c;
}

// Holds the four files of a small 3AS tree in memory, so that a case can spoil one of them before
// run() writes them all. Only module M1 has a deck.
struct Tree {
    json deck = json::array();
    json variants = json::array();
    json mapping = json::object();
    // Mathematics has phases 0 and 1 while the other two streams have only phase 0. This is what
    // lets phase 1 be valid for mathematics and still be reported for technical_math, whereas
    // phase 7 exists in none.
    json calendar = {{"streams",
                      {{"mathematics", {{"phases", {{{"id", "induction"}, {"term", 1}, {"title", "التراجع"}, {"month", 9}, {"week", 3}},
                                                    {{"id", "complex"}, {"term", 2}, {"title", "المركبة"}, {"month", 3}, {"week", 2}}}}}},
                       {"technical_math", {{"phases", {{{"id", "induction"}, {"term", 1}, {"title", "التراجع"}, {"month", 9}, {"week", 3}}}}}},
                       {"experimental_sciences", {{"phases", {{{"id", "induction"}, {"term", 1}, {"title", "التراجع"}, {"month", 9}, {"week", 3}}}}}}}}};
    // The six school cards come in pairs with skills "a" and "b": indexes 0 and 1 are recall, 2
    // and 3 apply, 4 and 5 error_check. Two different skills per role is the least that fills a
    // phase.
    Tree() {
        for (const char* objective : {"recall", "apply", "error_check"})
            for (const char* skill : {"a", "b"}) variants.push_back(school_card(int(variants.size()) + 1, objective, skill));
        // n runs on across the stages: cards 1 to 6 are stage 1, 7 to 12 stage 2, 13 to 18 stage
        // 3, 19 to 24 stage 4, and 25 and 26 stage 5. The card numbered n sits at index n - 1,
        // which the fault cases rely on when they erase by position.
        int n = 1;
        for (int stage = 1; stage <= 5; ++stage)
            for (int k = 0; k < (stage == 5 ? 2 : 6); ++k, ++n) {
                deck.push_back(focus_card(n, stage));
                // Each card is placed in phase 0 with the streams it declares itself and a skill
                // of its own, so the sound tree gives the map check nothing to report.
                mapping[deck.back()["id"].get<std::string>()] = {{"phase", 0}, {"streams", deck.back()["streams"]}, {"skill", "s" + std::to_string(n)}};
            }
    }
};

class FocusPlanFaults : public FocusPlanFixture {
protected:
    // Being a member, the folder is removed only after TearDown has turned the override away from
    // it.
    QTemporaryDir dir;
    // Returns void because ASSERT_TRUE needs it. A failed open ends this function alone, and run()
    // carries on with the failure recorded.
    void write(const QString& rel, const json& value) {
        const QString path = dir.filePath(rel);
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(value.dump()));
    }
    enum Check { Paths_, Map, Variants };
    // The order is the point: the files are written, the root is switched to them, the cached
    // calendars are dropped and the services restarted, and only then does the chosen check run.
    // Switching the root later would let the services or the planner read the previous tree.
    Report run(const Tree& t, Check check) {
        write("flashcards/3AS_FOCUS_M1.json", t.deck);
        write("flashcards/3AS_SCHOOL_VARIANTS.json", t.variants);
        write(QString::fromLatin1(SchoolMissionPlanner::CARD_MAP), t.mapping);
        write(QString::fromLatin1(SchoolMissionPlanner::CONFIG), t.calendar);
        Paths::set_packaged_override(dir.path());
        forget_calendars();
        // Fresh services, so no deck read for an earlier case is served from the cache.
        Startup::stop_services();
        // Started only now that the override is in place, so whatever the services load comes from
        // this tree.
        Startup::start_services(stage);
        Report r;
        if (check == Paths_) ContentCheck::check_focus_paths(r);
        else if (check == Map) ContentCheck::check_focus_map(r);
        else ContentCheck::check_school_variants_3as(r);
        return r;
    }
};

}  // namespace

TEST_F(FocusPlanFaults, EachFaultNamesItsFileAndCard) {
    // map_file is spelled out here, while run() writes the map to SchoolMissionPlanner::CARD_MAP.
    // The two have to name the same file for the map findings to match.
    const QString deck_file = "flashcards/3AS_FOCUS_M1.json", map_file = "curriculum/3as_focus_map.json",
                  variants_file = "flashcards/3AS_SCHOOL_VARIANTS.json";
    {
        // The sound tree: M1 gives no finding (the other modules' decks are absent here).
        const Report r = run(Tree(), Paths_);
        for (const auto& f : r.findings) EXPECT_NE(f.file, deck_file) << f.message.toStdString();
        // The second run happens only if the expectation fails, to print what was found.
        EXPECT_TRUE(run(Tree(), Map).findings.isEmpty()) << run(Tree(), Map).text().toStdString();
        // Only the mathematics phase 0 is filled: the other phases and streams are reported.
        const Report v = run(Tree(), Variants);
        // The mathematics calendar's second phase, complex, has no school cards, so findings as
        // such are expected; only those for the induction phase would be wrong.
        for (const auto& f : v.findings) EXPECT_FALSE(f.message.startsWith("mathematics, phase induction")) << f.message.toStdString();
    }
    struct Case {
        const char* name;
        std::function<void(Tree&)> fault;
        // Selects the one checker to run, so a case is not judged by findings from the other two.
        Check check;
        QString file, card, message;
    };
    // Positions follow the Tree constructor. Erasing index 12 twice removes cards 13 and 14,
    // because the rest move up, and leaves four of stage 3. Erasing from 12 to the end keeps only
    // stages 1 and 2, so the diagnostic finds no applied card. deck[5] is card 006, whose
    // placement still names technical_math after the card's streams are cut. Giving variants[1]
    // the skill "a" makes both recall cards share one skill.
    const Case cases[] = {
        {"stage 3 short of five", [](Tree& t) { t.deck.erase(12); t.deck.erase(12); }, Paths_, deck_file, "",
         "from start stage 2: the quiz gets stages"},
        {"no applied card for the diagnostic", [](Tree& t) { t.deck.erase(t.deck.begin() + 12, t.deck.end()); }, Paths_, deck_file, "",
         "the diagnostic draws 2 basic and 0 applied"},
        {"placement of no card", [](Tree& t) { t.mapping["3AS_FOCUS_M1_099"] = {{"phase", 0}, {"skill", "x"}}; }, Map, map_file,
         "3AS_FOCUS_M1_099", "names no 3AS focus card"},
        {"phase past the calendar", [](Tree& t) { t.mapping["3AS_FOCUS_M1_003"]["phase"] = 7; }, Map, map_file, "3AS_FOCUS_M1_003",
         "names no phase of the mathematics calendar"},
        {"phase missing from a stream", [](Tree& t) { t.mapping["3AS_FOCUS_M1_004"]["phase"] = 1; }, Map, map_file, "3AS_FOCUS_M1_004",
         "names no phase of the technical_math calendar"},
        {"phase id only", [](Tree& t) { t.mapping["3AS_FOCUS_M1_005"] = {{"phase_id", "induction"}, {"skill", "x"}}; }, Map, map_file,
         "3AS_FOCUS_M1_005", "needs the phase's index"},
        {"stream the card is not for", [](Tree& t) { t.deck[5]["streams"] = {"mathematics"}; }, Map, map_file, "3AS_FOCUS_M1_006",
         "not for the stream technical_math"},
        {"no skill", [](Tree& t) { t.mapping["3AS_FOCUS_M1_007"].erase("skill"); }, Map, map_file, "3AS_FOCUS_M1_007", "names no skill"},
        {"objective of no role", [](Tree& t) { t.variants[0]["school_objective"] = "review"; }, Variants, variants_file, "3AS_SCHOOL_1",
         "not recall, apply or error_check"},
        {"two recall cards of one skill", [](Tree& t) { t.variants[1]["school_skill"] = "a"; }, Variants, variants_file, "",
         "mathematics, phase induction: fewer than two recall cards of different skills"},
        {"school card without a phase", [](Tree& t) { t.variants[2]["school_phase"] = 9; }, Variants, variants_file, "3AS_SCHOOL_3",
         "no phase in the mathematics calendar"},
        {"objective that is no text", [](Tree& t) { t.variants[0]["school_objective"] = 3; t.variants[0]["focus_stage"] = "1"; }, Variants,
         variants_file, "3AS_SCHOOL_1", "not recall, apply or error_check"},
        {"placement that is no record", [](Tree& t) { t.mapping["3AS_FOCUS_M1_008"] = "induction"; }, Map, map_file, "3AS_FOCUS_M1_008",
         "needs the phase's index"},
        {"school card of a later stage", [](Tree& t) { t.variants[3]["focus_stage"] = 3; }, Variants, variants_file, "3AS_SCHOOL_4",
         "focus_stage 1 or 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, and run() rewrites all four files from it, so the cases do not
        // depend on their order.
        Tree t;
        c.fault(t);
        const Report r = run(t, c.check);
        // Looks for the expected finding among whatever else the check reports. The variants
        // check, for one, also reports the unfilled phases of the sound tree.
        EXPECT_TRUE(r.has(c.file, c.card, c.message)) << r.text().toStdString();
    }
}
