// The school calendars and the daily mission's decks: the packaged ones pass, and each kind of fault is
// named with its file and card on a small tree of both calendars written for the purpose.
#include "ContentCheck.h"
#include "PackagedTree.h"

#include "engine/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

using ContentCheck::Report;
using nlohmann::json;

namespace {

// These paths are relative to the packaged root and serve twice: check() writes the tree under
// them, and the fault cases expect a finding to carry the same string as its file.
const QString MIDDLE = "curriculum/4am_school.json";
const QString CONFIG = "curriculum/3as_math_tech_2026.json";
const QString BEM_DECK = "flashcards/4AM_SCHOOL_VARIANTS.json";
const QString TECH_DECK = "flashcards/3AS_SCHOOL_VARIANTS.json";
const QString ALL = "flashcards/ported/ALL.json";
// The three values of school_objective that lesson_cards() deals out, two cards for each, which
// makes the six cards a lesson has in the valid tree.
const char* ROLES[] = {"recall", "apply", "error_check"};

// The id goes into the title, so that no two phases share one and none is blank. Month and week
// give the start of the lesson: phase("p0", 1, 9, 3) is a first-term lesson that starts in the
// third week of September.
json phase(const char* id, int term, int month, int week) {
    return {{"id", id}, {"term", term}, {"title", std::string("درس ") + id}, {"month", month}, {"week", week}};
}

// Builds a card that keeps the rules the fault cases break one by one: four options with only the
// second right, a focus_stage the planner does not hold back, a role and a skill. It names no
// stream and no lesson; a card for a school deck gets both from the extra keys of lesson_cards().
json school_card(const std::string& id, const std::string& level, const char* role, const std::string& skill) {
    return {{"id", id},
            {"level", level},
            {"question", "سؤال " + id},
            {"focus_stage", 1},
            {"school_objective", role},
            {"school_skill", skill},
            {"options",
             {{{"text", "$1$"}, {"is_correct", false}},
              {{"text", "$2$"}, {"is_correct", true}},
              {{"text", "$3$"}, {"is_correct", false}},
              {{"text", "$4$"}, {"is_correct", false}}}}};
}

// Two cards of two skills for each role: what a lesson needs.
void lesson_cards(json& deck, const std::string& prefix, const std::string& level, const json& extra) {
    // The ids are built from prefix, role and number, and the fault cases look cards up by them:
    // prefix "4AM_p1", role "apply" and k = 1 give "4AM_p1_apply1". The skill depends on k alone,
    // so "4AM_p1_skill1" is shared by the recall, apply and error_check cards numbered 1, and each
    // role still has two skills.
    for (const char* role : ROLES)
        for (int k = 0; k < 2; ++k) {
            json c = school_card(prefix + "_" + role + std::to_string(k), level, role, prefix + "_skill" + std::to_string(k));
            // Adds the streams and the placement. A key that the card already has would be
            // replaced by the one in extra.
            c.update(extra);
            deck.push_back(c);
        }
}

// A tree that passes: both calendars, each lesson with its six cards, a general deck of one card.
struct Tree {
    // One lesson for each term, dated in the order of the school year, where September comes
    // before January and April. Since no term has a second lesson, moving one lesson to another
    // term is enough to leave a term empty.
    json middle = {{"phases", {phase("p0", 1, 9, 3), phase("p1", 2, 1, 1), phase("p2", 3, 4, 1)}}};
    json config;
    json bem = json::array();
    json tech = json::array();
    json all = json::array({{{"id", "4AM_M1_001"}, {"module_title", "الأعداد الناطقة والحساب عليها"}}});
    // A focus card the placement file puts in the first lesson, for mathematics only.
    json focus = json::array({{{"id", "3AS_FOCUS_M1_001"}, {"level", "3AS"}, {"question", "سؤال التركيز"},
                               {"streams", {"mathematics", "technical_math"}}, {"options", school_card("x", "3AS", "recall", "s")["options"]}}});
    // The placement gives the card its lesson by number, 0 being limits. The focus card has no
    // school_objective, so the lesson's count lists it as "other".
    json map = {{"3AS_FOCUS_M1_001", {{"phase", 0}, {"streams", {"mathematics"}}, {"skill", "limits_read"}}}};
    Tree() {
        // The mathematics and technical_math streams share these three lessons. They have no
        // lesson called transformations, which only the experimental sciences get below.
        const json rows = {phase("limits", 1, 9, 3), phase("complex", 2, 1, 1), phase("space", 3, 4, 1)};
        json experimental = rows;
        // Inserted at index 2, this moves space from 2 to 3 in the experimental sciences alone.
        // The same index therefore no longer means the same lesson in every stream.
        experimental.insert(experimental.begin() + 2, phase("transformations", 2, 2, 2));
        config = {{"streams", {{"mathematics", {{"phases", rows}}}, {"technical_math", {{"phases", rows}}},
                               {"experimental_sciences", {{"phases", experimental}}}}}};
        for (const char* p : {"p0", "p1", "p2"})
            lesson_cards(bem, std::string("4AM_") + p, "4AM", {{"streams", {"bem"}}, {"school_phase_id", p}});
        const json all_streams = {"mathematics", "technical_math", "experimental_sciences"};
        // The index i is a place in the mathematics list: 2 means space, also for the experimental
        // sciences, where space stands at 3. Were it read on each stream's own list, these six
        // cards would fall into transformations there and the valid tree's count of 6 would become
        // 12.
        for (int i = 0; i < 3; ++i)
            lesson_cards(tech, "3AS_" + std::to_string(i), "3AS", {{"streams", all_streams}, {"school_phase", i}});
        // Taught inside the complex numbers except in the experimental sciences.
        lesson_cards(tech, "3AS_t", "3AS", {{"streams", all_streams}, {"school_phase", 1}, {"school_phase_id", "transformations"}});
    }
    // Returns a reference into the deck, so that a fault can edit the card in place. The reference
    // holds only as long as no card is added to or removed from bem.
    json& bem_card(const char* id) {
        for (json& c : bem)
            if (c["id"] == id) return c;
        // A misspelt id in a fault case stops the test here, instead of leaving the tree valid and
        // the case hard to explain.
        throw std::runtime_error(id);
    }
};

class SchoolFixture : public PackagedTree {
protected:
    // The base method must be called by its qualified name, because this one hides it: a plain
    // write() would find only the version that takes json.
    void write(const QString& rel, const json& value) { PackagedTree::write(rel, QByteArray::fromStdString(value.dump())); }
    // Writes all seven files of the tree, then runs both checks into one Report. A fault case can
    // thus expect a finding about a calendar or a deck from the first check, or about a chapter
    // title from the second.
    Report check(const Tree& t) {
        write(MIDDLE, t.middle);
        write(CONFIG, t.config);
        write("curriculum/3as_focus_map.json", t.map);
        write(BEM_DECK, t.bem);
        write(TECH_DECK, t.tech);
        write("flashcards/3AS_FOCUS_ALL.json", t.focus);
        write(ALL, t.all);
        use();
        Report r;
        ContentCheck::check_school(r);
        ContentCheck::check_chapter_titles(r);
        return r;
    }
};

}  // namespace

TEST(PackagedSchool, PassesEveryCheck) {
    // The override is shared by the whole process, so it is cleared first: the test must read the
    // packaged files whatever test ran before it.
    Paths::set_packaged_override(QString());
    Report r;
    ContentCheck::check_school(r);
    ContentCheck::check_chapter_titles(r);
    std::cout << r.counts().toStdString() << std::endl;
    EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
    // A report without findings could also come from a calendar that was never read, so the
    // lessons counted for the BEM must be there as well.
    EXPECT_FALSE(r.school_lessons.value("4AM bem").isEmpty()) << "the BEM calendar and its deck are packaged";
}

TEST_F(SchoolFixture, ValidTreeHasNoFinding) {
    const Report r = check(Tree());
    EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
    // ASSERT and not EXPECT, because the next line indexes the list and must not run on a shorter
    // one.
    ASSERT_EQ(r.school_lessons.value("4AM bem").size(), 3);
    EXPECT_EQ(r.school_lessons.value("4AM bem")[1], "p1 (term 2): 6 cards, recall 2, apply 2, error_check 2");
    // The transformations cards count in the complex numbers for the streams that teach them there.
    EXPECT_EQ(r.school_lessons.value("3AS mathematics")[1], "complex (term 2): 12 cards, recall 4, apply 4, error_check 4");
    // Six and not twelve: only the cards that name transformations count here, not those placed at
    // index 2 of the mathematics list, which belong to space.
    EXPECT_EQ(r.school_lessons.value("3AS experimental_sciences")[2], "transformations (term 2): 6 cards, recall 2, apply 2, error_check 2");
    // A placed focus card counts where the placement puts it, for the streams it names.
    EXPECT_EQ(r.school_lessons.value("3AS mathematics")[0], "limits (term 1): 7 cards, recall 2, apply 2, error_check 2, other 1");
    // One card fewer than in mathematics. The focus card names technical_math among its own
    // streams, but its placement names mathematics alone, and the placement decides.
    EXPECT_EQ(r.school_lessons.value("3AS technical_math")[0], "limits (term 1): 6 cards, recall 2, apply 2, error_check 2");
}

TEST_F(SchoolFixture, EachKindOfFaultIsNamedWithItsFileAndCard) {
    // A fault edits a valid tree, and the other three fields say which finding must follow. The
    // card is the id of a card or phase, "#2" for a second phase that has no id to be named by, or
    // empty when the fault belongs to the whole file. The message is a piece of the finding's
    // text.
    struct Case {
        const char* name;
        std::function<void(Tree&)> fault;
        QString file;
        QString card;
        QString message;
    };
    // Each case changes as little of the valid tree as it can, so that the finding can be traced
    // to the fault. A new case needs a message specific enough not to be met by a finding of
    // another kind.
    const Case cases[] = {
        {"a fourth term", [](Tree& t) { t.middle["phases"][2]["term"] = 4; }, MIDDLE, "p2", "\"term\""},
        {"a thirteenth month", [](Tree& t) { t.middle["phases"][1]["month"] = 13; }, MIDDLE, "p1", "\"month\""},
        {"a sixth week", [](Tree& t) { t.middle["phases"][0]["week"] = 6; }, MIDDLE, "p0", "\"week\""},
        {"a week given as text", [](Tree& t) { t.middle["phases"][0]["week"] = "2"; }, MIDDLE, "p0", "\"week\""},
        {"two phases of one id", [](Tree& t) { t.middle["phases"][2]["id"] = "p1"; }, MIDDLE, "p1", "another phase's"},
        {"a phase without an id", [](Tree& t) { t.middle["phases"][1].erase("id"); }, MIDDLE, "#2", "\"id\""},
        {"a phase without a title", [](Tree& t) { t.middle["phases"][1]["title"] = " "; }, MIDDLE, "p1", "\"title\""},
        {"maths in a title", [](Tree& t) { t.middle["phases"][1]["title"] = "المعادلة $x^2=a$"; }, MIDDLE, "p1", "plain text"},
        {"a second-term lesson before a first-term one",
         [](Tree& t) { t.middle["phases"].insert(t.middle["phases"].begin(), phase("early", 2, 9, 1)); }, MIDDLE, "p0",
         "term comes before"},
        {"a lesson dated before the previous one", [](Tree& t) { t.middle["phases"][1]["month"] = 12; t.middle["phases"][1]["term"] = 1;
                                                                 // Both lessons are put in December and in term 1,
                                                                 // which leaves the week alone to decide: p0 starts
                                                                 // in week 2 and p1, listed after it, in week 1. Term
                                                                 // 2 loses its only lesson by this, which does not
                                                                 // disturb the case, since just the named finding is
                                                                 // looked for.
                                                                 t.middle["phases"][0]["month"] = 12; t.middle["phases"][0]["week"] = 2;
                                                                 t.middle["phases"][1]["week"] = 1; }, MIDDLE, "p1", "starts before the previous"},
        {"week 5 of February", [](Tree& t) { t.middle["phases"][1]["month"] = 2; t.middle["phases"][1]["week"] = 5; }, MIDDLE, "p1", "week 5"},
        {"a lesson in July", [](Tree& t) { t.middle["phases"][2]["month"] = 7; }, MIDDLE, "p2", "summer"},
        {"a term without a lesson", [](Tree& t) { t.middle["phases"][2]["term"] = 2; }, MIDDLE, "", "term 3 has no lesson"},
        {"no phases", [](Tree& t) { t.middle = json::object(); }, MIDDLE, "", "\"phases\""},
        {"a stream the mission does not plan",
         [](Tree& t) { t.config["streams"]["lettres_philo"] = t.config["streams"]["mathematics"]; }, CONFIG, "", "\"lettres_philo\""},
        {"no mathematics list to place cards in", [](Tree& t) { t.config["streams"].erase("mathematics"); }, CONFIG, "", "mathematics phases"},
        {"a stream's lessons out of order", [](Tree& t) { t.config["streams"]["technical_math"]["phases"][2]["term"] = 1; },
         CONFIG, "space", "technical_math: the phase's term"},
        {"an objective the mission has no take for", [](Tree& t) { t.bem_card("4AM_p0_recall0")["school_objective"] = "review"; },
         BEM_DECK, "4AM_p0_recall0", "\"school_objective\" \"review\""},
        {"a card without a skill", [](Tree& t) { t.bem_card("4AM_p1_apply1").erase("school_skill"); }, BEM_DECK, "4AM_p1_apply1",
         "\"school_skill\""},
        {"a card the planner holds back", [](Tree& t) { t.bem_card("4AM_p1_apply1")["focus_stage"] = 3; }, BEM_DECK, "4AM_p1_apply1",
         "focus_stage 1 or 2"},
        {"five options", [](Tree& t) { t.bem_card("4AM_p2_recall1")["options"].push_back({{"text", "$5$"}, {"is_correct", false}}); },
         BEM_DECK, "4AM_p2_recall1", "four options, one right"},
        {"two right options", [](Tree& t) { t.bem_card("4AM_p2_recall1")["options"][0]["is_correct"] = true; }, BEM_DECK,
         "4AM_p2_recall1", "four options, one right"},
        {"an empty figure", [](Tree& t) { t.bem_card("4AM_p2_recall1")["school_diagram"] = ""; }, BEM_DECK, "4AM_p2_recall1",
         "\"school_diagram\""},
        {"a lesson no calendar has", [](Tree& t) { t.bem_card("4AM_p2_apply0")["school_phase_id"] = "p9"; }, BEM_DECK,
         "4AM_p2_apply0", "no lesson in the bem calendar"},
        {"a 4AM card without the bem stream", [](Tree& t) { t.bem_card("4AM_p2_apply0")["streams"] = {"common_core"}; }, BEM_DECK,
         "4AM_p2_apply0", "no stream with a calendar"},
        {"a card of another year", [](Tree& t) { t.bem_card("4AM_p2_apply0")["level"] = "3AS"; }, BEM_DECK, "4AM_p2_apply0",
         "no lesson in the bem calendar"},
        {"a lesson with one error-spotting skill", [](Tree& t) { t.bem_card("4AM_p1_error_check1")["school_skill"] = "4AM_p1_skill0"; },
         BEM_DECK, "", "bem lesson p1 holds 2 error_check cards of 1 skills"},
        {"a 3AS card placed past the mathematics list", [](Tree& t) { t.tech[0]["school_phase"] = 7; }, TECH_DECK, "3AS_0_recall0",
         "no lesson in the mathematics calendar"},
        {"a lesson id no 3AS calendar has",
         [](Tree& t) { t.tech.back()["school_phase_id"] = "vectors"; },
         TECH_DECK, "3AS_t_error_check1", "no lesson in the mathematics calendar"},
        {"too few cards for a mission",
         [](Tree& t) {
             // Lesson p0 keeps only its two recall cards out of six, while p1 and p2 keep all of
             // theirs. The mission at p0 then has 2 questions where it needs 4. The finding is
             // expected under the calendar file, not under the deck.
             json kept = json::array();
             for (const json& c : t.bem)
                 if (c["school_phase_id"] != "p0" || c["school_objective"] == "recall") kept.push_back(c);
             t.bem = kept;
         },
         MIDDLE, "", "bem: on 2026-09-01 at lesson p0 the mission with no record has 2 questions, not 4"},
        {"a blank chapter title", [](Tree& t) { t.all[0]["module_title"] = " "; }, ALL, "4AM_M1_001", "non-blank"},
        {"a chapter title too long for a study plan",
         [](Tree& t) {
             std::string title;
             // This letter takes two bytes in UTF-8, so the title is 514 bytes long; the expected
             // "257 characters" would not appear if the bytes were counted.
             for (int k = 0; k < 257; ++k) title += "ب";  // counted in letters, not bytes
             t.all[0]["module_title"] = title;
         },
         ALL, "4AM_M1_001", "257 characters"},
        {"a chapter title of blanks", [](Tree& t) { t.all[0]["module_title"] = "\t "; }, ALL, "4AM_M1_001", "non-blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps the faults from adding up, and check() writes all its
        // files again, so the edit of one case does not reach the next.
        Tree t;
        c.fault(t);
        const Report r = check(t);
        // Asks only that the expected finding is there. Others may stand beside it, as one fault
        // can break several rules; the full report is printed when the expected one is absent.
        EXPECT_TRUE(r.has(c.file, c.card, c.message)) << r.text().toStdString();
    }
}
