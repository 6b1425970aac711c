/*
 * Checks the rules of six route missions: which two-number designs are valid, which of them pass,
 * what answer the learner should predict, and the texts and points that follow. A design travels
 * as a QVariantList, is held against the mission's range and step, and is then judged by
 * conditions on height, slope or area. evaluate joins that verdict with a prediction coded 0, 1 or
 * 2, for below, equal or above. No test leaves state for another, so their order is free.
 */
#include "escape/RouteLabModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

using Design = std::pair<double, double>;

QVariantList v(double a, double c) { return {a, c}; }

// Every design on a mission's grid.
std::vector<Design> grid(int index) {
    const RouteLevel level = RouteLabModel::level(index);
    std::vector<Design> out;
    // The 1e-9 slack keeps the last value if summed steps end a hair above the maximum. Results
    // are later compared exactly with literals, which works for halves because they are exact in
    // binary; a step such as 0.1 would drift.
    for (double a = level.params[0].minimum; a <= level.params[0].maximum + 1e-9; a += level.params[0].step)
        for (double c = level.params[1].minimum; c <= level.params[1].maximum + 1e-9; c += level.params[1].step)
            out.emplace_back(a, c);
    return out;
}

TEST(RouteLabModelTest, MissionTableHoldsSixMissionsInOrder) {
    const QStringList ids{"relay", "valley", "climb", "tangent", "energy", "reactor"};
    ASSERT_EQ(RouteLabModel::LEVELS.size(), 6u);
    ASSERT_EQ(RouteLabModel::PURPOSES.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const RouteLevel level = RouteLabModel::level(i);
        EXPECT_EQ(level.id, ids[i]);
        EXPECT_EQ(level.params.size(), 2u);
        EXPECT_EQ(level.choices.size(), 3);
        EXPECT_TRUE(RouteLabModel::valid_params(i, RouteLabModel::design(RouteLabModel::initial(i)))) << i;
        EXPECT_TRUE(RouteLabModel::valid_params(i, RouteLabModel::design(level.solution))) << i;
    }
    // level clamps its index, so -3 gives the first mission and 17 the last. valid_params does not
    // clamp: it refuses -1 and 6.
    EXPECT_EQ(RouteLabModel::level(-3).id, QStringLiteral("relay"));
    EXPECT_EQ(RouteLabModel::level(17).id, QStringLiteral("reactor"));
    // The maths stays in reading order inside the Arabic text.
    EXPECT_EQ(RouteLabModel::level(0).objective,
              QStringLiteral("مرّر الروبوت بالبوابة \u2066(2,\u00A03)\u2069. غيّر الميل والارتفاع، ثم توقّع موضعه عند "
                             "\u2066x\u00A0=\u00A02\u2069."));
    EXPECT_EQ(RouteLabModel::level(1).formula, QStringLiteral("f(x)=\\dfrac{1}{2}(x-b)^2+c"));
    // Energy is judged by the area under its line, so it has no gate to pass through.
    EXPECT_EQ(RouteLabModel::level(4).gates.size(), 0u);
    EXPECT_EQ(RouteLabModel::level(5).gates.size(), 3u);
}

TEST(RouteLabModelTest, InitialAndSolutionDesigns) {
    // 0 means the compared value starts below its target; the reactor starts above, hence 2.
    const int initial_expected[6] = {0, 0, 0, 0, 0, 2};
    for (int i = 0; i < 6; ++i) {
        const QVariantList start = RouteLabModel::design(RouteLabModel::initial(i));
        EXPECT_FALSE(RouteLabModel::route_ok(i, start)) << i;
        EXPECT_EQ(RouteLabModel::expected(i, RouteLabModel::initial(i)), initial_expected[i]) << i;
        const QList<double> solution = RouteLabModel::level(i).solution;
        EXPECT_TRUE(RouteLabModel::route_ok(i, RouteLabModel::design(solution))) << i;
        // A solved climb still answers 2. Its height meets the gate exactly, so the prediction
        // concerns the slope, which must lie above 0.
        EXPECT_EQ(RouteLabModel::expected(i, solution), i == 2 ? 2 : 1) << i;
        EXPECT_TRUE(RouteLabModel::evaluate(i, RouteLabModel::design(solution), i == 2 ? 2 : 1).ok) << i;
    }
}

TEST(RouteLabModelTest, AcceptedDesignsAreThoseOfTheGateEquations) {
    // Solved by hand: relay 2a + c = 3; valley vertex (2, 1); climb 2a + c = 3 with a > 0;
    // tangent 2a = 2 and 4a + c = 4; energy 2a + 2c = 4; reactor c = 1 and 4a + c = 5.
    const std::vector<std::set<Design>> accepted{
        {{0, 3}, {0.5, 2}, {1, 1}, {1.5, 0}},
        {{2, 1}},
        {{0.5, 2}, {1, 1}, {1.5, 0}},
        {{1, 0}},
        {{0, 2}, {0.5, 1.5}, {1, 1}, {1.5, 0.5}, {2, 0}},
        {{1, 1}},
    };
    for (int i = 0; i < 6; ++i) {
        std::set<Design> found;
        // Walking the whole grid checks both directions: a missing design fails the comparison
        // just as an extra one does. In relay, (0.5, 2) passes because 2 * 0.5 + 2 = 3.
        for (const Design& d : grid(i))
            if (RouteLabModel::route_ok(i, v(d.first, d.second))) found.insert(d);
        EXPECT_EQ(found, accepted[i]) << RouteLabModel::level(i).id.toStdString();
        // A passing design has an alternative where its mission accepts several: relay has four,
        // climb three and energy five, while the others have one.
        for (const Design& d : accepted[i])
            EXPECT_EQ(RouteLabModel::has_alternative(i, v(d.first, d.second)), i == 0 || i == 2 || i == 4) << i;
    }
}

TEST(RouteLabModelTest, ValidDesigns) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails every ordered comparison, so a check that merely rejects values below or above the
    // range would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int index;
        QVariantList p;
        bool valid;
    };
    const Case cases[] = {
        {0, {0.25, 1}, false},                  // not on the step
        {0, {-1.5, 1}, false},                  // below the range
        {0, {2.0005, 1}, false},                // within the widened range, off the step
        {0, {1, 1}, true},                      // whole numbers
        {0, {qlonglong(1), 1u}, true},
        {0, {1.0004, 1}, true},                 // within 0.001 of the grid
        {0, {QStringLiteral("1"), 1}, false},   // a text
        {0, {true, 1}, false},
        {0, {nan, 1}, false},
        {0, {1, inf}, false},
        {0, {1, 1, 1}, false},
        {0, {1}, false},
        {0, {QVariant(), 1}, false},
        {3, {-0.5, -1}, true},
        {6, {1, 1}, false},
        {-1, {1, 1}, false},
    };
    for (const Case& c : cases) {
        // The failure message reads p[0], so a new case needs at least one value in its list.
        EXPECT_EQ(RouteLabModel::valid_params(c.index, c.p), c.valid) << c.index << " " << c.p[0].toString().toStdString();
        if (!c.valid) {
            // An invalid design gets no verdict: there are no condition rows, and the evaluation
            // is invalid although prediction 1 is itself in range.
            EXPECT_FALSE(RouteLabModel::route_ok(c.index, c.p));
            EXPECT_TRUE(RouteLabModel::conditions(c.index, c.p).isEmpty());
            const RouteEvaluation e = RouteLabModel::evaluate(c.index, c.p, 1);
            EXPECT_FALSE(e.valid);
            EXPECT_FALSE(e.ok);
        }
    }
}

TEST(RouteLabModelTest, ComparisonAndEvaluation) {
    // Differences under 0.01 count as equal, and 0.01 itself does not. In doubles both 3 - 2.99
    // and 3.01 - 3 come out slightly below 0.01, so a bare "difference < 0.01" would answer 1 for
    // them.
    EXPECT_EQ(RouteLabModel::comparison(2.995, 3), 1);
    EXPECT_EQ(RouteLabModel::comparison(2.99, 3), 0);
    EXPECT_EQ(RouteLabModel::comparison(3.01, 3), 2);
    EXPECT_EQ(RouteLabModel::comparison(2.991, 3), 1);
    EXPECT_EQ(RouteLabModel::comparison(-0.5, 0), 0);

    // f(2) = 2 + 1 = 3 with slope 1, so the route passes, but guess 1 is wrong. ok needs both
    // halves.
    const RouteEvaluation right_route_wrong_guess = RouteLabModel::evaluate(2, v(1, 1), 1);
    EXPECT_TRUE(right_route_wrong_guess.valid);
    EXPECT_TRUE(right_route_wrong_guess.route_ok);
    EXPECT_EQ(right_route_wrong_guess.expected, 2);
    EXPECT_FALSE(right_route_wrong_guess.prediction_ok);
    EXPECT_FALSE(right_route_wrong_guess.ok);

    // Predictions run from 0 to 2. One outside that range makes the evaluation invalid even though
    // (1, 1) solves relay.
    for (int prediction : {-1, 3}) EXPECT_FALSE(RouteLabModel::evaluate(0, v(1, 1), prediction).valid);
    // f(2) = 1 lies below 3, so guess 0 is right about a route that misses the gate.
    const RouteEvaluation wrong_route_right_guess = RouteLabModel::evaluate(0, v(0, 1), 0);
    EXPECT_TRUE(wrong_route_right_guess.prediction_ok);
    EXPECT_FALSE(wrong_route_right_guess.ok);
}

TEST(RouteLabModelTest, CurvesAndAreas) {
    // With the vertex at (2, 1), half of (4 - 2)^2 plus 1 gives 3, and the slope is 4 - 2 = 2.
    EXPECT_DOUBLE_EQ(RouteLabModel::height(1, {2, 1}, 4), 3);
    EXPECT_DOUBLE_EQ(RouteLabModel::slope(1, {2, 1}, 4), 2);
    // Tangent uses a * x^2 + c, so f(2) = 4 and f'(1) = 2.
    EXPECT_DOUBLE_EQ(RouteLabModel::height(3, {1, 0}, 2), 4);
    EXPECT_DOUBLE_EQ(RouteLabModel::slope(3, {1, 0}, 1), 2);
    // The reactor's parabola is centred on x = 2: f(0) = (0 - 2)^2 + 1 = 5, with slope 2 * (0 - 2)
    // = -4.
    EXPECT_DOUBLE_EQ(RouteLabModel::height(5, {1, 1}, 0), 5);
    EXPECT_DOUBLE_EQ(RouteLabModel::slope(5, {1, 1}, 0), -4);
    EXPECT_DOUBLE_EQ(RouteLabModel::height(4, {0.5, 1.5}, 2), 2.5);
    // Areas start at x = 0 under the line x + 1: up to 1 that is 0.5 + 1 = 1.5, and up to 2 it is
    // 2 + 2 = 4.
    EXPECT_DOUBLE_EQ(RouteLabModel::partial_area({1, 1}, 1), 1.5);
    EXPECT_DOUBLE_EQ(RouteLabModel::area({1, 1}), 4);
    // A design missing its values reads them as 0 rather than past the list.
    EXPECT_DOUBLE_EQ(RouteLabModel::height(5, {1}, 0), 4);
    // Both values read as 0, so f(2) = 0 is below the gate. expected does not demand a valid
    // design first.
    EXPECT_EQ(RouteLabModel::expected(0, {}), 0);
}

TEST(RouteLabModelTest, NumbersAndEvidence) {
    // Numbers show at most one decimal and drop a trailing ".0". 0.25 is an exact tie and goes up
    // to 0.3, not to the even 0.2; -0.04 rounds to zero and must lose its sign.
    const std::pair<double, const char*> numbers[] = {
        {2, "2"}, {-1, "-1"}, {0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {-0.5, "-0.5"}, {1.5, "1.5"}, {0.25, "0.3"},
        {1.96, "2"}, {-0.04, "0"}, {2.0000000000001, "2"},
    };
    for (const auto& [value, text] : numbers) EXPECT_EQ(RouteLabModel::number(value), QString::fromLatin1(text)) << value;

    // f(2) = 2 * 0.5 + 1 = 2. The match is exact, including the marks that isolate left-to-right
    // maths and the no-break spaces inside formulas.
    EXPECT_EQ(RouteLabModel::evidence(0, {0.5, 1}),
              QStringLiteral("عند \u2066x\u00A0=\u00A02\u2069، ارتفاع المسار = 2. ارتفاع البوابة = 3؛ استعمل "
                             "\u2066f(2)\u00A0=\u00A02a\u00A0+\u00A0c\u2069."));
    EXPECT_EQ(RouteLabModel::evidence(1, {0.5, 2}),
              QStringLiteral("رأس المنحنى الحالي: \u2066(0.5, 2)\u2069. المطلوب \u2066(2,\u00A01)\u2069."));
    EXPECT_EQ(RouteLabModel::evidence(2, {-0.5, 2}),
              QStringLiteral("الميل \u2066a = -0.5\u2069؛ والارتفاع عند البوابة \u2066f(2) = 1\u2069. نحتاج ميلاً موجباً "
                             "وارتفاعاً يساوي 3."));
    // Here f'(1) = 2 * 0.5 = 1 and f(2) = 4 * 0.5 + 0 = 2.
    EXPECT_EQ(RouteLabModel::evidence(3, {0.5, 0}),
              QStringLiteral("ميل المماس \u2066f′(1) = 1\u2069؛ و\u2066f(2) = 2\u2069. المطلوب 2 و4 على الترتيب."));
    EXPECT_EQ(RouteLabModel::evidence(4, {0.5, 0.5}),
              QStringLiteral("المساحة الحالية = 2 وحدة مربعة؛ المطلوب 4. تساوي المساحة \u20662a\u00A0+\u00A02c\u2069."));
    // The middle height is c = 2, and either end is 4 * 0.5 + 2 = 4.
    EXPECT_EQ(RouteLabModel::evidence(5, {0.5, 2}),
              QStringLiteral("ارتفاع الوسط = 2؛ ارتفاع كل طرف = 4. المطلوب 1 في الوسط و5 في الطرفين."));
}

TEST(RouteLabModelTest, Checklists) {
    for (const Design& d : grid(4)) {
        const QList<RouteCondition> rows = RouteLabModel::conditions(4, v(d.first, d.second));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].ok, std::fabs(2 * d.first + 2 * d.second - 4) < 0.01);
        // No design on this grid takes the line below zero over the area's range, so the second
        // row holds throughout and the area alone decides.
        EXPECT_TRUE(rows[1].ok);
        EXPECT_EQ(rows[1].label, QStringLiteral("الدالة غير سالبة على مجال المساحة"));
    }
    // Rows follow the gates from left to right. The middle height is c = 1 and passes, while both
    // ends reach 4 * 0.5 + 1 = 3 instead of 5.
    const QList<RouteCondition> reactor = RouteLabModel::conditions(5, v(0.5, 1));
    ASSERT_EQ(reactor.size(), 3);
    EXPECT_EQ(reactor[0].label, QStringLiteral("المرور بالبوابة \u2066(0, 5)\u2069"));
    EXPECT_FALSE(reactor[0].ok);  // f(0) = 3
    EXPECT_TRUE(reactor[1].ok);
    EXPECT_FALSE(reactor[2].ok);

    const QList<RouteCondition> climb = RouteLabModel::conditions(2, v(0, 3));
    ASSERT_EQ(climb.size(), 2);
    EXPECT_TRUE(climb[0].ok);   // through the gate
    EXPECT_FALSE(climb[1].ok);  // but flat
    const QList<RouteCondition> valley = RouteLabModel::conditions(1, v(2, 1));
    ASSERT_EQ(valley.size(), 2);
    EXPECT_TRUE(valley[0].ok && valley[1].ok);
}

TEST(RouteLabModelTest, ChallengePointsAndMedals) {
    struct Case {
        int attempts;
        bool assisted;
        int points;
    };
    // Points fall by 100 per extra run from 1000 and stop at 400, so run 7 and run 12 earn the
    // same. Counts outside 1 to 999 and assisted runs earn 0. The first element names Case so that
    // the loop can deduce the list's type.
    for (const Case& c : {Case{1, false, 1000}, {2, false, 900}, {3, false, 800}, {7, false, 400}, {12, false, 400},
                          {999, false, 400}, {0, false, 0}, {-2, false, 0}, {1000, false, 0}, {1, true, 0}})
        EXPECT_EQ(RouteLabModel::challenge_points(c.attempts, c.assisted), c.points) << c.attempts;

    // Medals exist for the scores a run can earn, 400 to 1000 in hundreds; other numbers give an
    // empty text.
    const std::pair<int, const char*> medals[] = {
        {1000, "وسام الإتقان · أول تشغيل ناجح"}, {900, "وسام الدقة · حتى 3 تشغيلات"},
        {800, "وسام الدقة · حتى 3 تشغيلات"},     {700, "وسام المثابرة · واصلت حتى النجاح"},
        {400, "وسام المثابرة · واصلت حتى النجاح"}, {450, ""}, {1100, ""}, {300, ""}, {0, ""},
    };
    for (const auto& [points, medal] : medals) EXPECT_EQ(RouteLabModel::accuracy_medal(points), QString::fromUtf8(medal)) << points;
}

TEST(RouteLabModelTest, AlternativesAndNextMission) {
    EXPECT_FALSE(RouteLabModel::distinct_design(0, v(1, 1), v(1, 1)));
    // Both designs must pass and differ: 2 * 1 + 1 and 2 * 0 + 3 are both 3.
    EXPECT_TRUE(RouteLabModel::distinct_design(0, v(1, 1), v(0, 3)));
    EXPECT_FALSE(RouteLabModel::distinct_design(1, v(2, 1), v(2, 1)));
    EXPECT_FALSE(RouteLabModel::distinct_design(0, v(1, 1), v(0, 1)));  // the second does not pass
    EXPECT_FALSE(RouteLabModel::distinct_design(0, v(0, 1), v(1, 1)));  // the first did not pass

    RouteCompletions done;
    EXPECT_EQ(RouteLabModel::next_mission(done), 0);
    // An empty initializer makes a default RouteCompletion, which counts as done.
    done.insert(QStringLiteral("relay"), {});
    EXPECT_EQ(RouteLabModel::next_mission(done), 1);
    done.insert(QStringLiteral("valley"), RouteCompletion{false, false, 0});
    EXPECT_EQ(RouteLabModel::next_mission(done), 1);  // an entry not done counts for nothing
    // insert replaces the unfinished valley entry, so no mission stays open and the answer is -1.
    for (const RouteLevel& level : RouteLabModel::LEVELS) done.insert(level.id, {});
    EXPECT_EQ(RouteLabModel::next_mission(done), -1);
}

}  // namespace
