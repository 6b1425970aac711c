// The day's four questions.
#include "MissionsFixture.h"

#include "missions/SchoolMissionPlanner.h"

#include <QDate>
#include <algorithm>
#include <set>

using nlohmann::json;
using Planner = SchoolMissionPlanner;

namespace {
const QString BEM = QStringLiteral("bem");
// The boundary that select uses by default: p0 and p1 count as earlier phases, while cards of p3
// and p4 may not be used yet.
constexpr int CURRENT = 2;  // p2

// Keeps the order of the mission and gives an empty text for a card without an id, so the result
// has as many entries as there are cards.
std::vector<std::string> ids_of(const json& cards) {
    std::vector<std::string> ids;
    for (const json& card : cards) ids.push_back(card.value("id", ""));
    return ids;
}

// A missing field reads as an empty text, so a card without a role shows up as "" in the expected
// lists.
std::vector<std::string> field_of(const json& cards, const char* key) {
    std::vector<std::string> out;
    for (const json& card : cards) out.push_back(card.value(key, ""));
    return out;
}

// Starting from an explicit array makes each card one element, even when there is a single card.
// Braces around one json value could otherwise be taken as a copy of that value.
json pool_of(std::initializer_list<json> cards) {
    json pool = json::array();
    for (const json& card : cards) pool.push_back(card);
    return pool;
}

// The card at a difficulty stage the first takes hold back.
json hard(json card) {
    // Works on its own copy of the card. The first takes accept stages up to 2, so 3 is just past
    // the limit.
    card["focus_stage"] = 3;
    return card;
}
}  // namespace

// These tests run the choice of a mission over small pools and check which cards come out and in
// what order. The choice fills places in turn: recall, apply, a question once answered wrong,
// error check, and then whatever is left, with the current phase before earlier ones. Within a
// place the order depends on the day, so most tests repeat a case over several days to separate a
// rule from a lucky draw. SetUp packages the calendars, without which no card would have a phase
// and every mission would be empty.
class SelectTest : public MissionsFixture {
protected:
    void SetUp() override {
        MissionsFixture::SetUp();
        package_calendars();
    }
    // A card of every role in the current phase, two spare current cards and two earlier ones.
    static json full_pool() {
        // Each card has a different skill, so the rule about skills already trained does not
        // influence which card is taken.
        return pool_of({bem_card("r1", "p2", "recall", "A"), bem_card("a1", "p2", "apply", "C"), bem_card("e1", "p2", "error_check", "D"),
                        bem_card("x1", "p2", "", "E"), bem_card("x2", "p2", "", "F"),
                        bem_card("old1", "p0", "recall", "G"), bem_card("old2", "p1", "apply", "H")});
    }
    // Puts the arguments that tests change most first and fills in the rest: a 4AM mission at p2
    // with no records, no recent questions and no mapping. The order differs from that of
    // Planner::select, so take care when copying a call.
    static json select(const json& pool, const json& records = json::object(), const Planner::Signatures& recent = {},
                       const QString& on = day(), int boundary = CURRENT, const QString& stream = BEM,
                       const json& mapping = json::object()) {
        return Planner::select(pool, stream, boundary, on, records, recent, mapping);
    }
    static std::vector<QString> days(int n) {
        std::vector<QString> out;
        for (int i = 0; i < n; ++i) out.push_back(day(i));
        return out;
    }
};

// Roles and phases are compared instead of ids, because the day may pick either x1 or x2 for the
// fourth place while the pattern stays the same.
TEST_F(SelectTest, FourRolesInTheirOrder) {
    struct Case {
        const char* why;
        json pool;
        // Answers so far by card id. A card is an earlier mistake when correct is below seen: 1 of
        // 3 puts old2 third, moves the error check to fourth and leaves no place for a spare card,
        // while 3 of 3 changes nothing. The id "gone" is in no pool and must be ignored.
        json records;
        std::vector<std::string> objectives;
        std::vector<std::string> phases;
    } cases[] = {
        {"no earlier mistake: recall, apply, error check and one more current card", full_pool(), json::object(),
         {"recall", "apply", "error_check", ""}, {"p2", "p2", "p2", "p2"}},
        {"an earlier mistake comes third", full_pool(), {{"old2", {{"seen", 3}, {"correct", 1}}}},
         {"recall", "apply", "apply", "error_check"}, {"p2", "p2", "p1", "p2"}},
        {"answered as often right as seen is no mistake", full_pool(),
         {{"old2", {{"seen", 3}, {"correct", 3}}}, {"gone", {{"seen", 5}, {"correct", 0}}}},
         {"recall", "apply", "error_check", ""}, {"p2", "p2", "p2", "p2"}},
        {"every current question chosen: the fourth is of an earlier phase",
         pool_of({bem_card("r1", "p2", "recall", "A"), bem_card("a1", "p2", "apply", "C"),
                  bem_card("e1", "p2", "error_check", "D"), bem_card("old1", "p0", "recall", "G")}),
         json::object(), {"recall", "apply", "error_check", "recall"}, {"p2", "p2", "p2", "p0"}},
        {"no card in the current phase: the roles come from every eligible phase",
         pool_of({bem_card("rec0", "p0", "recall", "A"), bem_card("app1", "p1", "apply", "B"),
                  bem_card("err0", "p0", "error_check", "C"), bem_card("any0", "p0", "", "D")}),
         json::object(), {"recall", "apply", "error_check", ""}, {"p0", "p1", "p0", "p0"}},
        {"a single current card takes the first place whatever its role",
         pool_of({bem_card("cur", "p2", "", "E"), bem_card("rec0", "p0", "recall", "A")}), json::object(),
         {"", "recall"}, {"p2", "p0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The pattern has to hold on each of these days, whatever order the day gives the cards.
        for (const QString& on : days(5)) {
            SCOPED_TRACE(on.toStdString());
            const json chosen = select(c.pool, c.records, {}, on);
            EXPECT_EQ(field_of(chosen, "school_objective"), c.objectives);
            EXPECT_EQ(field_of(chosen, "school_phase_id"), c.phases);
        }
    }
}

// The same day, pool and records must give the same mission, so that opening it again does not
// change the questions.
TEST_F(SelectTest, TheSameDayGivesTheSameMission) {
    // Three cards of each role and three without one, so the day's order decides every place.
    json pool = json::array();
    // Numbers the skills S1 to S12, so no two cards share one and the skill rule never decides a
    // place.
    int skill = 0;
    for (const char* role : {"recall", "apply", "error_check", ""})
        for (int i = 1; i <= 3; ++i)
            pool.push_back(bem_card(std::string(*role ? role : "other") + "_" + std::to_string(i), "p2", role,
                                    "S" + std::to_string(++skill)));
    const json first = select(pool);
    // Exact ids are fixed here. A change to the way a day orders the cards, to these ids or to the
    // default day gives another list, and pupils would then see another mission for the same day.
    EXPECT_EQ(ids_of(first), (std::vector<std::string>{"recall_1", "apply_1", "error_check_2", "other_2"}));
    json reversed = pool;
    // Same cards, opposite order: a result that depended on the position in the pool would differ.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(select(reversed), first) << "the order comes from the ids, not from the pool";
    EXPECT_EQ(select(pool), first);
    std::set<std::vector<std::string>> missions;
    // A set keeps different missions once, so its size tells how many the fourteen days gave.
    for (const QString& on : days(14)) missions.insert(ids_of(select(pool, json::object(), {}, on)));
    EXPECT_GT(missions.size(), 3u) << "other days give other cards";
}

// A recently shown question is used when the fresh ones run out, and not before, whatever its role
// or its record of mistakes.
TEST_F(SelectTest, RecentQuestionsComeLast) {
    // The signature reads the question text alone, so these two cards stand for the ones in the
    // pools although their role, skill or phase differs. This needs bem_card to give the same
    // question for the same id.
    const Planner::Signatures recent = {Planner::signature(bem_card("q1", "p2")), Planner::signature(bem_card("q2", "p2"))};
    // Exactly four fresh cards, enough for a full mission, so neither q1 nor q2 may appear.
    const json four_fresh = pool_of({bem_card("r1", "p2", "recall", "A"), bem_card("a1", "p2", "apply", "C"),
                                     bem_card("e1", "p2", "error_check", "D"), bem_card("x1", "p2", "", "E"),
                                     bem_card("q1", "p2", "recall", "Q"), bem_card("q2", "p1", "", "R")});
    // Left in, a recent earlier mistake would be the review take's only card.
    const json mistakes = {{"q2", {{"seen", 2}, {"correct", 0}}}};
    // With three fresh cards one recent question has to fill the fourth place. Skills A and B are
    // trained by then, so q2 with skill R goes before q1 with skill A.
    const json three_fresh = pool_of({bem_card("f1", "p2", "recall", "A"), bem_card("f2", "p2", "apply", "B"),
                                      bem_card("f3", "p2", "", "A"), bem_card("q1", "p2", "recall", "A"),
                                      bem_card("q2", "p2", "error_check", "R")});
    for (const QString& on : days(7)) {
        SCOPED_TRACE(on.toStdString());
        const auto with_four = ids_of(select(four_fresh, mistakes, recent, on));
        ASSERT_EQ(with_four.size(), 4u);
        for (const std::string& id : with_four) EXPECT_TRUE(id != "q1" && id != "q2") << id;

        const auto with_three = ids_of(select(three_fresh, json::object(), recent, on));
        // Has to stop the test on a short mission, since the next line takes three elements
        // without checking.
        ASSERT_EQ(with_three.size(), 4u);
        std::vector<std::string> fresh(with_three.begin(), with_three.begin() + 3);
        // Sorted because the rule is about which cards take the first three places, not about
        // their order among themselves.
        std::sort(fresh.begin(), fresh.end());
        EXPECT_EQ(fresh, (std::vector<std::string>{"f1", "f2", "f3"}));
        // f3 repeats f1's skill and still comes before a recent question; of those, the one whose
        // skill is not trained yet comes first.
        EXPECT_EQ(with_three[3], "q2");
    }
}

// All three same_ cards have the signature "combienfont2+2?" but differ in id, role and skill, so
// each could be taken for a different place if cards were compared by id.
TEST_F(SelectTest, NoQuestionTwice) {
    json same_a = bem_card("same_a", "p2", "recall", "A");
    same_a["question"] = "Combien  font\n2 + 2 ?";
    json same_b = bem_card("same_b", "p2", "apply", "B");
    same_b["question"] = "combien font 2+2 ?";
    json same_c = bem_card("same_c", "p2", "error_check", "C");
    same_c["question"] = "COMBIEN FONT 2 + 2 ?";
    const json pool = pool_of({same_a, same_b, same_c, bem_card("x1", "p2", "", "E"), bem_card("x2", "p1", "", "F")});
    for (const QString& on : days(10)) {
        const auto ids = ids_of(select(pool, json::object(), {}, on));
        // Five cards hold three different questions, so the mission stays at three and is not
        // filled up with a repeat.
        EXPECT_EQ(ids.size(), 3u) << "three questions in all";
        // rfind with position 0 tests whether the id starts with "same_". Which of the three is
        // kept is left open.
        EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const std::string& id) { return id.rfind("same_", 0) == 0; }), 1);
    }
}

// Both rules put cards back rather than remove them. In the first case r1 trains S, so a1 with S
// is passed over for a2 with T. In the last one the limit on the stage is stronger than the role:
// x, easy and without a role, comes before the hard recall card, which then takes the second
// place.
TEST_F(SelectTest, SkillsAndHardCardsWait) {
    struct Case {
        const char* why;
        json pool;
        std::vector<std::string> first_two;
    } cases[] = {
        {"the apply take skips a card of the skill already trained",
         pool_of({bem_card("r1", "p2", "recall", "S"), bem_card("a1", "p2", "apply", "S"), bem_card("a2", "p2", "apply", "T")}),
         {"r1", "a2"}},
        {"the skill may come from the card's module",
         pool_of({[] { json c = bem_card("r1", "p2", "recall"); c["module"] = "M1"; return c; }(),
                  [] { json c = bem_card("a1", "p2", "apply"); c["module"] = "M1"; return c; }(),
                  [] { json c = bem_card("a2", "p2", "apply"); c["module"] = "M2"; return c; }()}),
         {"r1", "a2"}},
        {"cards without a skill share none",
         pool_of({bem_card("r1", "p2", "recall"), bem_card("a1", "p2", "apply"), bem_card("x", "p2", "", "S")}),
         {"r1", "a1"}},
        {"a stage above 2 waits while an easier card of the role is there",
         pool_of({hard(bem_card("r_hard", "p2", "recall", "A")), bem_card("r_easy", "p2", "recall", "B"),
                  bem_card("a1", "p2", "apply", "C")}),
         {"r_easy", "a1"}},
        {"a hard card of the role waits behind an easy card of none",
         pool_of({hard(bem_card("r_hard", "p2", "recall", "A")), bem_card("x", "p2", "", "B")}), {"x", "r_hard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const QString& on : days(7)) {
            SCOPED_TRACE(on.toStdString());
            auto ids = ids_of(select(c.pool, json::object(), {}, on));
            // Without this check, resize would pad a short list with empty ids and hide the real
            // length.
            ASSERT_GE(ids.size(), 2u);
            ids.resize(2);
            EXPECT_EQ(ids, c.first_two);
        }
    }
}

// Both cards are in phase 1 with the same role and no skill, so what is left to tell them apart is
// where the phase comes from: the card itself or the mapping.
TEST_F(SelectTest, CardsWithTheirOwnPhaseComeFirstInTheCurrentPhase) {
    const json mapping = {{"mapped", {{"phase", 1}}}};
    const auto card = [](const std::string& id) {
        return json{{"id", id},
                    {"question", "q " + id},
                    {"level", "3AS"},
                    {"streams", {"mathematics"}},
                    {"school_objective", "recall"},
                    {"options", {{{"text", "1"}, {"is_correct", true}}, "2", "3", "4"}}};
    };
    json own = card("own");
    // The one difference that matters here; "mapped" keeps no index and depends on the mapping
    // entry.
    own["school_phase"] = 1;
    const json pool = pool_of({card("mapped"), own});
    for (const QString& on : days(10)) {
        const auto ids = ids_of(select(pool, json::object(), {}, on, 1, QStringLiteral("mathematics"), mapping));
        EXPECT_EQ(ids, (std::vector<std::string>{"own", "mapped"})) << on.toStdString();
    }
}

// One card is reached in two ways. Mathematics has no transformations row and counts it as
// complex, its phase 2, while experimental_sciences has the row itself, also as phase 2. At
// boundary 1 it is therefore still closed in both.
TEST_F(SelectTest, TransformationsByStream) {
    const json pool = pool_of({{{"id", "t"},
                                {"question", "صورة نقطة بدوران"},
                                {"level", "3AS"},
                                {"streams", {"mathematics", "experimental_sciences"}},
                                {"school_phase", 2},
                                {"school_phase_id", "transformations"},
                                {"options", {{{"text", "1"}, {"is_correct", true}}, "2", "3", "4"}}}});
    struct Case {
        const char* stream;
        int boundary;
        size_t cards;
    } cases[] = {
        {"mathematics", 2, 1},            // in complex
        {"mathematics", 1, 0},
        {"experimental_sciences", 1, 0},  // transformations is its phase 2
        {"experimental_sciences", 2, 1},
        {"lettres_philo", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stream) + " " + std::to_string(c.boundary));
        EXPECT_EQ(select(pool, json::object(), {}, day(), c.boundary, QString::fromLatin1(c.stream)).size(), c.cards);
    }
}

// A mission may have fewer than four questions. In the first case three cards share skill A and
// all are used, since a trained skill is no ground for leaving a place empty, while the p3 card
// lies past the boundary.
TEST_F(SelectTest, ShortAndEmptyMissions) {
    json three_as = bem_card("other_year", "p2", "recall", "A");
    // The phase id still fits the calendar, so the year is what rules this card out.
    three_as["level"] = "3AS";
    struct Case {
        const char* why;
        json pool;
        size_t cards;
    } cases[] = {
        {"three eligible cards give three", pool_of({bem_card("r1", "p2", "recall", "A"), bem_card("a1", "p1", "apply", "A"),
                                                    bem_card("x1", "p0", "", "A"), bem_card("later", "p3", "", "B")}), 3},
        {"none eligible gives none", pool_of({three_as, bem_card("later", "p4", "recall", "B")}), 0},
        {"an empty pool", json::array(), 0},
        {"a pool that is no list", json::object(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(select(c.pool).size(), c.cards);
    }
}

// A calendar that cannot be read gives an empty mission, not an error, and the failure is not
// kept.
TEST_F(SelectTest, ACalendarThatAppearsIsUsedOnTheNextCall) {
    package_text(QString::fromLatin1(Planner::MIDDLE_CALENDAR), "not json");
    forget_calendars();
    EXPECT_TRUE(select(full_pool()).empty());
    package(QString::fromLatin1(Planner::MIDDLE_CALENDAR), bem_calendar());
    // No forget_calendars comes before this call: the failed read alone must lead to a new one.
    EXPECT_EQ(select(full_pool()).size(), 4u);
}
