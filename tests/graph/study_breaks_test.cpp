#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"

#include <gtest/gtest.h>

namespace {

using Game = GraphCalculatorGame;

struct Plan {
    Expr f, fp;
    Game::StudyPlan plan;
};

Plan study(const char* text, double a, double b, bool neg_inf = false, bool pos_inf = false) {
    ExprParser parser;
    Plan out;
    out.f = parser.parse(QString::fromUtf8(text));
    out.fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(out.f)));
    out.plan = Game::_study_plan(out.f, out.fp, GraphAnalysis::compute_domain(out.f), a, b, neg_inf, pos_inf);
    return out;
}

// x, root, pole, crit
using Row = std::tuple<double, bool, bool, bool>;

std::vector<Row> rows(const std::vector<StudyBreak>& breaks) {
    std::vector<Row> out;
    for (const auto& e : breaks) out.emplace_back(std::round(e.x * 1000) / 1000, e.root, e.pole, e.crit);
    return out;
}

TEST(StudyBreaks, ColumnsCarryTheirKinds) {
    struct Case {
        const char* f;
        double a, b;
        std::vector<Row> want;
    } cases[] = {
        {"x^2-4", -10, 10, {{-10, 0, 0, 0}, {-2, 1, 0, 0}, {0, 0, 0, 1}, {2, 1, 0, 0}, {10, 0, 0, 0}}},
        {"1/x", -10, 10, {{-10, 0, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 0}}},
        {"x^2", -10, 10, {{-10, 0, 0, 0}, {0, 1, 0, 1}, {10, 0, 0, 0}}},
        // A root on a bound is no inner column.
        {"x-1", 1, 5, {{1, 0, 0, 0}, {5, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        const auto s = study(c.f, c.a, c.b);
        ASSERT_FALSE(s.plan.empty) << c.f;
        EXPECT_EQ(rows(s.plan.breaks), c.want) << c.f;
    }
}

TEST(StudyBreaks, AMissedDomainLeavesNothingToStudy) {
    const auto s = study("ln(x)", -5, -1);
    EXPECT_TRUE(s.plan.empty);
    EXPECT_TRUE(s.plan.breaks.empty());
}

TEST(StudyBreaks, MergeKeepsTheFirstPointsX) {
    std::vector<StudyBreak> list;
    Game::_merge_break(list, 1.0, &StudyBreak::root);
    Game::_merge_break(list, 1.02, &StudyBreak::crit);
    Game::_merge_break(list, 1.05, &StudyBreak::pole);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(rows(list), (std::vector<Row>{{1.0, 1, 0, 1}, {1.05, 0, 1, 0}}));
}

TEST(StudyBreaks, SummaryNamesWhatTheTableHolds) {
    const auto roots = Game::_study_sign_summary(study("x^2-4", -10, 10).plan.breaks);
    EXPECT_TRUE(roots.contains(QStringLiteral("جذور f (f=0): x=-2   x=2   ")));
    EXPECT_TRUE(roots.contains(QStringLiteral("نقاط حرجة (f′=0): x=0   ")));
    EXPECT_FALSE(roots.contains(QStringLiteral("نقاط انقطاع")));
    // A sign change across an excluded point: the sign is not called constant.
    const auto pole = Game::_study_sign_summary(study("1/x", -10, 10).plan.breaks);
    EXPECT_TRUE(pole.contains(QStringLiteral("نقاط انقطاع (‖): x=0   ")));
    EXPECT_TRUE(pole.contains(QStringLiteral("لا جذور داخل المجال.")));
    EXPECT_FALSE(pole.contains(QStringLiteral("ثابتة")));
    const auto constant = Game::_study_sign_summary(study("x^2+1", -10, 10).plan.breaks);
    EXPECT_TRUE(constant.contains(QStringLiteral("لا جذور داخل المجال — إشارة f ثابتة.")));
    EXPECT_TRUE(constant.endsWith(QStringLiteral("تغيّراتها حسب إشارة f′.[/color]")));
}

}  // namespace
