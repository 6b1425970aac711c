#include "CalculatorFixture.h"

#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"

#include "math/MathTeXLabel.h"

#include <QLayout>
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
        // Where the domain begins: a bar when f is undefined there, a plain column when it is not.
        {"ln(x)", -10, 10, {{-10, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 0}, {10, 0, 0, 0}}},
        {"sqrt(x-1)+1", -10, 10, {{-10, 0, 0, 0}, {1, 0, 0, 0}, {10, 0, 0, 0}}},
        // The corner of |x − 1| + 1 turns the arrows without a zero of f′.
        {"abs(x-1)+1", -10, 10, {{-10, 0, 0, 0}, {1, 0, 0, 0}, {10, 0, 0, 0}}},
        // A constant's derivative vanishes everywhere: no critical points.
        {"5", -10, 10, {{-10, 0, 0, 0}, {10, 0, 0, 0}}},
        // f and f′ are 0 all along the right: one column where that begins.
        {"abs(x)-x", -10, 10, {{-10, 0, 0, 0}, {0, 1, 0, 0}, {10, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        const auto s = study(c.f, c.a, c.b);
        ASSERT_FALSE(s.plan.empty) << c.f;
        EXPECT_EQ(rows(s.plan.breaks), c.want) << c.f;
    }
}

// An open side is searched as far as the domain is, and its end stands beyond what is found there.
TEST(StudyBreaks, OpenSidesReachPastTheirStandIns) {
    struct Case {
        const char* f;
        double a, b;
        bool neg_inf, pos_inf;
        std::vector<Row> want;
    } cases[] = {
        {"x+30", -20, 10, true, false, {{-31, 0, 0, 0}, {-30, 1, 0, 0}, {10, 0, 0, 0}}},
        {"(x-25)*(x+1)", -10, 20, false, true, {{-10, 0, 0, 0}, {-1, 1, 0, 0}, {12, 0, 0, 1}, {25, 1, 0, 0}, {26, 0, 0, 0}}},
        {"1/(x-40)", 0, 20, false, true, {{0, 0, 0, 0}, {40, 0, 1, 0}, {41, 0, 0, 0}}},
        {"ln(x+30)", -20, 10, true, false, {{-31, 0, 0, 0}, {-30, 0, 1, 0}, {-29, 1, 0, 0}, {10, 0, 0, 0}}},
        // Nothing beyond ±20: the ends stay where the plots stop.
        {"x^2-4", -20, 20, true, true, {{-20, 0, 0, 0}, {-2, 1, 0, 0}, {0, 0, 0, 1}, {2, 1, 0, 0}, {20, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        const auto s = study(c.f, c.a, c.b, c.neg_inf, c.pos_inf);
        ASSERT_FALSE(s.plan.empty) << c.f;
        EXPECT_EQ(rows(s.plan.breaks), c.want) << c.f;
    }
}

// The domain's scan places a pole to a few thousandths; the table needs it where f blows up.
TEST(StudyBreaks, ExcludedPointsArePlacedWhereFBlowsUp) {
    struct Case {
        const char* f;
        std::vector<double> want;
    } cases[] = {
        {"(x+1)/(3x+2)", {-2.0 / 3}},
        {"1/(x-0.3)^2", {0.3}},
        {"1/(x^2-2)", {-std::sqrt(2.0), std::sqrt(2.0)}},
        {"tan(x)", {-M_PI / 2, M_PI / 2}},
        // A hole is no pole: it stays where the domain put it.
        {"x/x", {0}},
    };
    for (const auto& c : cases) {
        const auto s = study(c.f, -3, 3);
        ASSERT_EQ(s.plan.excluded.size(), c.want.size()) << c.f;
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(s.plan.excluded[i], c.want[i], 1e-9) << c.f;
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

// The points the study hands to the asymptote writers: excluded points, and the domain's open ends
// where f grows without bound, read through the real writer and probes.
class StudyAsymptotes : public CalculatorFixture {};

TEST_F(StudyAsymptotes, OpenEndsWhereFBlowsUpAreVertical) {
    struct Case {
        const char* f;
        double a, b;
        bool neg_inf, pos_inf;
        std::vector<double> vertical, horizontal;
        QString first_line;
    } cases[] = {
        {"ln(x)", -10, 10, false, false, {0}, {}, QStringLiteral("• مقارب عمودي: $x = 0$")},
        {"ln(x)", -20, 10, true, false, {0}, {}, QStringLiteral("• مقارب عمودي: $x = 0$")},
        {"1/sqrt(x)", -10, 10, false, false, {0}, {0}, QStringLiteral("• مقارب عمودي: $x = 0$")},
        {"1/x", -10, 10, false, false, {0}, {0}, QStringLiteral("• مقارب عمودي: $x = 0$")},
        {"(x+1)/(3x+2)", -10, 10, false, false, {-2.0 / 3}, {1.0 / 3}, QStringLiteral("• مقارب عمودي: $x = -0{,}67$")},
        // f tends to 0 at the open end, or the end lies outside the interval: no vertical line.
        {"x*ln(x)", -10, 10, false, false, {}, {}, QString()},
        {"ln(x)", 2, 10, false, false, {}, {}, QString()},
        {"sqrt(x)", -10, 10, false, false, {}, {}, QString()},
    };
    QWidget* box = calc->_make_math_box(calc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        const auto s = study(c.f, c.a, c.b, c.neg_inf, c.pos_inf);
        calc->_recompute_asym_geometry(s.f, s.plan.asymptote_points);
        ASSERT_EQ(calc->_asym_v_cache.size(), c.vertical.size());
        for (size_t i = 0; i < c.vertical.size(); ++i) EXPECT_NEAR(calc->_asym_v_cache[i], c.vertical[i], 1e-9);
        ASSERT_EQ(calc->_asym_h_cache.size(), c.horizontal.size());
        for (size_t i = 0; i < c.horizontal.size(); ++i) EXPECT_NEAR(calc->_asym_h_cache[i], c.horizontal[i], 1e-6);
        calc->_fill_asymptotes_full(box, s.f, s.plan.asymptote_points, c.neg_inf, c.pos_inf);
        QStringList vertical_lines;
        for (int i = 0; i < box->layout()->count(); ++i)
            if (auto* line = qobject_cast<MathTeXLabel*>(box->layout()->itemAt(i)->widget()))
                if (line->_source.contains(QStringLiteral("مقارب عمودي"))) vertical_lines << line->_source;
        EXPECT_EQ(vertical_lines, c.first_line.isEmpty() ? QStringList() : QStringList{c.first_line});
    }
}

}  // namespace
