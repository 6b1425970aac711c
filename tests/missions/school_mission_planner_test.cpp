// The calendars, the phase of a day and of a card, and which cards a mission may use.
#include "MissionsFixture.h"

#include "engine/Paths.h"
#include "missions/SchoolMissionPlanner.h"

#include <QFile>

using nlohmann::json;
using Planner = SchoolMissionPlanner;

// These tests call the static functions of the planner directly and compare their results with
// tables of small cases. SetUp packages the test calendars after the base fixture is ready, so a
// test that wants another calendar replaces the file itself. Calendars are kept once they have
// been read, which makes the order of packaging, forgetting and reading matter. The tests build on
// each other in meaning: a date gives a phase, a card gets a phase, and a card may be used when
// its phase is not past the boundary and its stream, year and options fit.
class PlannerTest : public MissionsFixture {
protected:
    void SetUp() override {
        MissionsFixture::SetUp();
        package_calendars();
    }
};

// The result is an index into the stream's phase list: the last phase whose start has been reached
// in a school year that runs from September to August. The expected values fit weeks counted as
// (day - 1) / 7 + 1, so the 28th gives 4, the 29th gives 5 and the 31st still gives 5. Index 0 is
// also the answer when nothing has started or the day cannot be read, so a caller cannot tell
// these apart from a running first phase.
TEST_F(PlannerTest, SuggestedPhaseFollowsTheSchoolYear) {
    struct Case {
        const char* day;
        int phase;
        const char* why;
    } cases[] = {
        {"2026-09-01", 0, "week 1: the first phases start in week 2, none has started"},
        {"2026-09-08", 1, "week 2: both September phases have started, the later one counts"},
        {"2026-10-28", 1, "week 4 of October, the October phase starts in week 5"},
        {"2026-10-29", 2, "the 29th is week 5"},
        {"2026-10-31", 2, "so is the 31st"},
        {"2026-12-31", 2, "a January phase has not started in December"},
        {"2027-01-01", 3, "January comes after December"},
        {"2027-03-14", 3, "week 2 of March"},
        {"2027-03-15", 4, "week 3 of March"},
        {"2027-08-31", 4, "the end of August: every phase has started"},
        {"", 0, "no day reads as the 1st of September"},
        {"2026-13-40", 0, "nor does a month and day out of range"},
        {"2026-10", 1, "a missing day is the 1st"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Planner::suggested_phase(QStringLiteral("bem"), QString::fromLatin1(c.day)), c.phase);
    }
    // A stream with no phases still gives 0, not -1, so the index alone does not prove that a row
    // exists.
    EXPECT_EQ(Planner::suggested_phase(QStringLiteral("lettres_philo"), QStringLiteral("2027-05-01")), 0)
        << "a stream without a calendar";
    // Each stream is measured against its own calendar, so the same index can mean different
    // lessons in two streams.
    EXPECT_EQ(Planner::suggested_phase(QStringLiteral("mathematics"), QStringLiteral("2026-11-02")), 2);
}

// With no rows to walk through, the answer must still be 0 and not an index before the start. The
// date is late in the school year, when a filled calendar would give its last phase.
TEST_F(PlannerTest, SuggestedPhaseOfAnEmptyCalendarIsTheFirst) {
    package(QString::fromLatin1(Planner::MIDDLE_CALENDAR), {{"phases", json::array()}});
    // Drops a calendar that was kept from an earlier read, so that the empty one just packaged is
    // the one the next calls see.
    forget_calendars();
    EXPECT_EQ(Planner::suggested_phase(QStringLiteral("bem"), QStringLiteral("2027-05-01")), 0);
    EXPECT_TRUE(Planner::phases(QStringLiteral("bem")).empty());
}

// An unknown stream gives an empty list, and its case has no first id because there is no row to
// look at.
TEST_F(PlannerTest, PhaseListsByStream) {
    struct Case {
        const char* stream;
        size_t rows;
        const char* first;
    } cases[] = {
        {"bem", 5, "p0"},
        {"mathematics", 4, "limits"},
        {"technical_math", 3, "limits"},
        {"experimental_sciences", 4, "limits"},
        {"lettres_philo", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        const json rows = Planner::phases(QString::fromLatin1(c.stream));
        // This must stop the test on a mismatch, because rows[0] below is read without a further
        // check.
        ASSERT_EQ(rows.size(), c.rows);
        if (c.first) {
            EXPECT_EQ(rows[0]["id"], c.first);
        }
    }
    for (const char* stream : {"bem", "mathematics", "technical_math", "experimental_sciences"})
        EXPECT_TRUE(Planner::supported(QString::fromLatin1(stream))) << stream;
    // Stream names are matched exactly: "Mathematics" with a capital is not supported although
    // "mathematics" is.
    for (const char* stream : {"lettres_philo", "common_core", "Mathematics", ""})
        EXPECT_FALSE(Planner::supported(QString::fromLatin1(stream))) << stream;
}

// A placement index counts rows of the mathematics calendar. The id of that row is then looked up
// in the calendar of the stream asked for, so one index can land in different places. Index 2 is
// the complex row in mathematics, which is phase 2 there, phase 1 in technical_math and phase 3 in
// experimental_sciences. The result is -1 when the card has no usable placement or the stream
// lacks the id.
TEST_F(PlannerTest, PhaseOfACard) {
    // A phase_id in the mapping wins over its index: "mapped_id" has index 0 but lands on
    // derivatives, giving 1, 2 and 1. The last entry is a bare number instead of a record and must
    // count as no placement.
    const json mapping = {{"mapped", {{"phase", 2}}},
                          {"mapped_id", {{"phase", 0}, {"phase_id", "derivatives"}}},
                          {"overridden", {{"phase", 3}}},
                          {"not_a_record", 2}};
    struct Case {
        const char* why;
        json card;
        // The expected phase in each stream, with -1 for none.
        int mathematics, technical_math, experimental_sciences;
    } cases[] = {
        {"own index", {{"id", "a"}, {"school_phase", 1}}, 1, 2, 1},
        {"a decimal index is cut", {{"id", "a"}, {"school_phase", 1.0}}, 1, 2, 1},
        {"placed by the mapping, id of the mathematics row", {{"id", "mapped"}}, 2, 1, 3},
        {"the mapping's phase id", {{"id", "mapped_id"}}, 1, 2, 1},
        {"the card's own index beats the mapping", {{"id", "overridden"}, {"school_phase", 0}}, 0, 0, 0},
        {"own id beats the index's row", {{"id", "a"}, {"school_phase", 0}, {"school_phase_id", "complex"}}, 2, 1, 3},
        {"transformations counts as complex outside experimental sciences",
         {{"id", "a"}, {"school_phase", 2}, {"school_phase_id", "transformations"}}, 2, 1, 2},
        {"an id the stream lacks", {{"id", "a"}, {"school_phase", 3}}, 3, -1, -1},
        {"an index past the mathematics rows", {{"id", "a"}, {"school_phase", 4}}, -1, -1, -1},
        {"a negative index", {{"id", "a"}, {"school_phase", -1}}, -1, -1, -1},
        {"an index that is no number", {{"id", "a"}, {"school_phase", "1"}}, -1, -1, -1},
        {"a placement that is no record", {{"id", "not_a_record"}}, -1, -1, -1},
        {"an id without an index", {{"id", "a"}, {"school_phase_id", "complex"}}, -1, -1, -1},
        {"no placement at all", {{"id", "a"}}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Called without a stream, phase_for answers for mathematics.
        EXPECT_EQ(Planner::phase_for(c.card, mapping), c.mathematics);
        EXPECT_EQ(Planner::phase_for(c.card, mapping, QStringLiteral("technical_math")), c.technical_math);
        EXPECT_EQ(Planner::phase_for(c.card, mapping, QStringLiteral("experimental_sciences")), c.experimental_sciences);
        // No placement can help in a stream without a calendar, so this holds for every card in
        // the table.
        EXPECT_EQ(Planner::phase_for(c.card, mapping, QStringLiteral("lettres_philo")), -1);
    }
}

// A 4AM card is placed by its school_phase_id alone, looked up in the middle school calendar. The
// year must be present and must match, even if the phase id is known.
TEST_F(PlannerTest, PhaseOfAMiddleSchoolCard) {
    struct Case {
        const char* why;
        json card;
        int phase;
    } cases[] = {
        {"by its phase id", bem_card("a", "p3"), 3},
        {"an unknown id", bem_card("a", "p9"), -1},
        {"no id", {{"level", "4AM"}}, -1},
        {"another year", {{"level", "3AS"}, {"school_phase_id", "p1"}}, -1},
        {"no year", {{"school_phase_id", "p1"}}, -1},
        {"not a record", json::array({"p1"}), -1},
    };
    // The card "a" with the unknown id p9 would land in phase 1 if this entry were used, so its
    // expected -1 shows that the mapping is left out.
    const json mapping = {{"a", {{"phase_id", "p1"}}}};  // the middle school calendar uses no mapping
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Planner::phase_for(c.card, mapping, QStringLiteral("bem")), c.phase);
    }
}

// A card passes when its year, stream, phase and options all fit. The streams of a placement in
// the mapping replace the card's own, which is why "placed_for_math" is refused for
// experimental_sciences although the card lists it.
TEST_F(PlannerTest, EligibleCards) {
    const json mapping = {{"placed_for_math", {{"phase", 1}, {"streams", {"mathematics"}}}},
                          {"placed_everywhere", {{"phase", 1}}}};
    // Starts from a card that passes every check and changes one thing, so a refusal can have one
    // cause.
    const auto card = [](const std::string& id, json changes) {
        json c = {{"id", id},
                  {"question", "q " + id},
                  {"level", "3AS"},
                  {"streams", {"mathematics", "experimental_sciences"}},
                  {"school_phase", 1},
                  {"options", {{{"text", "1"}, {"is_correct", true}}, {{"text", "2"}}, {{"text", "3"}}, {{"text", "4"}}}}};
        // A merge patch removes a key whose new value is null and replaces arrays whole.
        // {"school_phase", nullptr} therefore gives a card with no phase of its own, and a new
        // options list is not mixed with the old one.
        c.merge_patch(changes);
        return c;
    };
    // Plain texts carry no is_correct flag, so four of them make a card without a right answer.
    const json four_plain = {"1", "2", "3", "4"};
    struct Case {
        const char* why;
        json card;
        bool mathematics;  // at boundary 1
        bool experimental_sciences;
    } cases[] = {
        {"a good card", card("good", json::object()), true, true},
        {"placed for mathematics only", card("placed_for_math", {{"school_phase", nullptr}}), true, false},
        {"a placement without streams keeps the card's", card("placed_everywhere", {{"school_phase", nullptr}}), true, true},
        {"not for the stream", card("x", {{"streams", {"experimental_sciences"}}}), false, true},
        {"streams as a text", card("x", {{"streams", "mathematics"}}), false, false},
        {"no streams", card("x", {{"streams", nullptr}}), false, false},
        {"another year", card("x", {{"level", "2AS"}}), false, false},
        {"a later phase", card("x", {{"school_phase", 2}}), false, false},
        {"an earlier phase", card("x", {{"school_phase", 0}}), true, true},
        {"no phase", card("x", {{"school_phase", nullptr}}), false, false},
        {"three options", card("x", {{"options", {{{"text", "1"}, {"is_correct", true}}, {{"text", "2"}}, {{"text", "3"}}}}}),
         false, false},
        {"two right options",
         card("x", {{"options", {{{"text", "1"}, {"is_correct", true}}, {{"text", "2"}, {"is_correct", true}}, {{"text", "3"}}, {{"text", "4"}}}}}),
         false, false},
        {"no right option", card("x", {{"options", four_plain}}), false, false},
        {"right is flagged as a text",
         card("x", {{"options", {{{"text", "1"}, {"is_correct", "true"}}, {{"text", "2"}}, {{"text", "3"}}, {{"text", "4"}}}}}),
         false, false},
        {"plain options beside one right record",
         card("x", {{"options", {{{"text", "1"}, {"is_correct", true}}, "2", "3", "4"}}}), true, true},
    };
    // All cases go into one pool, so the test also shows that a refused card or an entry that is
    // no card does not disturb its neighbours.
    json pool = json::array();
    for (const Case& c : cases) pool.push_back(c.card);
    pool.push_back("not a card");
    pool.push_back(nullptr);
    for (const char* stream : {"mathematics", "experimental_sciences"}) {
        SCOPED_TRACE(stream);
        // The conversion to std::string makes this compare the text; two const char* would compare
        // addresses.
        const bool math = stream == std::string("mathematics");
        json expected = json::array();
        for (const Case& c : cases)
            if (math ? c.mathematics : c.experimental_sciences) expected.push_back(c.card);
        // Comparing whole arrays also fixes the order: cards come back unchanged and in pool
        // order. Each stream keeps five here, and two of them may share the id "x", so repeated
        // ids are not dropped at this step.
        EXPECT_EQ(Planner::eligible(pool, QString::fromLatin1(stream), 1, mapping), expected);
    }
    EXPECT_TRUE(Planner::eligible(pool, QStringLiteral("lettres_philo"), 1, mapping).empty());
    EXPECT_TRUE(Planner::eligible(json::object(), QStringLiteral("mathematics"), 1, mapping).empty());
    // Just one card in the table has school_phase 0. A boundary of -5 must give the same single
    // card, and 99 the same as 3, the last index of the four mathematics rows.
    EXPECT_EQ(Planner::eligible(pool, QStringLiteral("mathematics"), 0, mapping).size(), 1u) << "only phase 0";
    EXPECT_EQ(Planner::eligible(pool, QStringLiteral("mathematics"), -5, mapping).size(), 1u) << "held to phase 0";
    EXPECT_EQ(Planner::eligible(pool, QStringLiteral("mathematics"), 99, mapping).size(),
              Planner::eligible(pool, QStringLiteral("mathematics"), 3, mapping).size())
        << "held to the last phase";
}

// The signature is the question text in lower case with all white space taken out, so two cards
// that differ in layout alone count as one question. Signs and formula marks stay, and lower case
// also works outside ASCII, as in "ÉTUDE Δ" to "étudeδ". Without a question the signature is
// empty.
TEST_F(PlannerTest, SignatureIgnoresSpacesLineBreaksAndCase) {
    struct Case {
        json card;
        const char* signature;
    } cases[] = {
        {{{"question", "Solve  2X + 1 = 0\n"}}, "solve2x+1=0"},
        {{{"question", "solve 2x\r\n+1=0"}}, "solve2x+1=0"},
        {{{"question", "حل  المعادلة $X^2 = 4$"}}, "حلالمعادلة$x^2=4$"},
        {{{"question", "ÉTUDE Δ"}}, "étudeδ"},
        {{{"prompt", "not a question"}}, ""},
        {json::array(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Planner::signature(c.card), c.signature) << c.card.dump();
}

// Every way of failing ends in the fallback: a missing file, broken JSON, a path that leads out of
// the packaged data, and also a file that parses well but holds null.
TEST_F(PlannerTest, ReadJsonFromPackagedDataOrAFile) {
    // A value that none of the files contains, so getting it back can mean nothing but the
    // fallback.
    const json fallback = {{"fallback", true}};
    package(QStringLiteral("curriculum/list.json"), json::array({1, 2}));
    package(QStringLiteral("curriculum/null.json"), nullptr);
    // This goes into the user's data, which the cases reach through Paths::user_file, while the
    // relative paths are looked up in the packaged data.
    write_data(QStringLiteral("own.json"), R"({"mine": 1})");
    write_data(QStringLiteral("broken.json"), R"({"mine": )");
    struct Case {
        QString path;
        json value;
    } cases[] = {
        {QStringLiteral("curriculum/list.json"), json::array({1, 2})},
        {QStringLiteral("curriculum/null.json"), fallback},
        {QStringLiteral("curriculum/missing.json"), fallback},
        {Paths::user_file(QStringLiteral("own.json")), {{"mine", 1}}},
        {Paths::user_file(QStringLiteral("broken.json")), fallback},
        {Paths::user_file(QStringLiteral("missing.json")), fallback},
        {QStringLiteral("../outside.json"), fallback},
    };
    for (const Case& c : cases) EXPECT_EQ(Planner::read_json(c.path, fallback), c.value) << qPrintable(c.path);
}

// The steps depend on their order, and forget_calendars is left out on purpose: a failed read must
// not be kept, or the good file packaged later would not be seen.
TEST_F(PlannerTest, ACalendarIsReadAgainUntilItCouldBeRead) {
    package_text(QString::fromLatin1(Planner::MIDDLE_CALENDAR), "{\"phases\": [");
    EXPECT_TRUE(Planner::phases(QStringLiteral("bem")).empty());
    package(QString::fromLatin1(Planner::MIDDLE_CALENDAR), json::array({"not an object"}));
    // Valid JSON that is not an object counts as unread too, so the next call tries again.
    EXPECT_TRUE(Planner::phases(QStringLiteral("bem")).empty());
    package(QString::fromLatin1(Planner::MIDDLE_CALENDAR), bem_calendar());
    EXPECT_EQ(Planner::phases(QStringLiteral("bem")).size(), 5u) << "the file that appeared is read";
    package(QString::fromLatin1(Planner::MIDDLE_CALENDAR), {{"phases", json::array()}});
    // The file now has no phases, so the 5 can come from nothing but the kept calendar.
    EXPECT_EQ(Planner::phases(QStringLiteral("bem")).size(), 5u) << "once read, never read again";
}
