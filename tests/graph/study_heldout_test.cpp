// The study's table checked against the function itself: every cell against dense sampling of f
// and f′ between its columns, for functions a pupil types, with finite and open intervals.
#include "support/AppFixture.h"

#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/SignVarTableCanvas.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Game = GraphCalculatorGame;
using Table = SignVarTableCanvas;

// The minus is U+2212, not the ASCII hyphen. Cell texts are compared with these strings, so a cell
// holding a plain "-" would match no sign and be judged as a claim that f is undefined.
const QString PLUS = QStringLiteral("+"), MINUS = QStringLiteral("\u2212");
// Steps per interval. The loop takes both ends, so each cell is sampled at up to 10001 points.
constexpr int SAMPLES = 10000;
// Distance kept from a column's x. Roots and poles sit on the columns and are located numerically,
// so a sample right at one could fall on the wrong side or on the zero itself.
constexpr double AWAY = 1e-6;

// Left at its defaults, a case is studied on the closed interval [-10, 10]. On an open side the
// number in a or b is ignored, which is why cases open on both sides can write 0, 0. The text is
// only pointed to, so it must outlive the call to check.
struct Case {
    const char* f;
    double a = -10, b = 10;
    bool neg_inf = false, pos_inf = false;
    // Points outside the domain between two of its pieces, as exact values.
    std::vector<double> excluded = {};
};

double eval(const Expr& tree, double x) { return ExprParser::eval(tree, x); }

// What a cell claims, checked at one sample; empty when it holds.
std::string disagrees(const QString& cell, double v, const char* row) {
    // Infinity counts neither as positive nor as negative, so an overflowing value fails a signed
    // cell. A "0" cell demands an exact zero: abs(x)-x gives x - x = 0 for positive x, with no
    // rounding left over. Any other text is read as the undefined mark and needs a value that is
    // not finite.
    const bool ok = cell == PLUS              ? std::isfinite(v) && v > 0
                    : cell == MINUS           ? std::isfinite(v) && v < 0
                    : cell == QStringLiteral("0") ? v == 0
                                                  : !std::isfinite(v);
    return ok ? std::string() : std::string(row) + " cell " + cell.toStdString() + " but " + std::to_string(v);
}

class StudyHeldOut : public StageFixture {
protected:
    // The base set-up has to run first, because the palette is constructed from the fixture's
    // stage.
    void SetUp() override {
        StageFixture::SetUp();
        Services::add(QStringLiteral("Palette"), new Palette(stage));
    }

    // Builds the plan and the table for one case, then compares the table with direct evaluation:
    // first its shape, then the open intervals, the zeros, the extrema and the excluded points. A
    // failing ASSERT leaves this method only, so the cases that follow still run.
    void check(const Case& c) {
        SCOPED_TRACE(std::string(c.f) + " on [" + std::to_string(c.a) + ", " + std::to_string(c.b) + "]" +
                     (c.neg_inf ? " from -inf" : "") + (c.pos_inf ? " to +inf" : ""));
        ExprParser parser;
        const Expr f = parser.parse(QString::fromUtf8(c.f));
        ASSERT_TRUE(f);
        // The same derivative tree goes to the plan, to the table and to the samples, so a
        // mismatch cannot come from two different forms of f′.
        const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
        const double a = c.neg_inf ? Game::STUDY_OPEN_LO : c.a, b = c.pos_inf ? Game::STUDY_OPEN_HI : c.b;
        const auto plan = Game::_study_plan(f, fp, GraphAnalysis::compute_domain(f), a, b, c.neg_inf, c.pos_inf);
        // Nothing below works on an empty plan: front() and back() need an element, and br.size()
        // - 1 would wrap round.
        ASSERT_FALSE(plan.empty);
        Table table;
        table.resize(1080, Table::MIN_HEIGHT);
        table.set_data(f, fp, plan.breaks, c.neg_inf, c.pos_inf);
        const Table::Table t = table.table();
        ASSERT_FALSE(t.placeholder);
        const auto& br = plan.breaks;
        // Columns match breaks one to one, and an interval lies between two neighbours: 4 breaks
        // give 4 columns and 3 intervals. The later indexing relies on this.
        ASSERT_EQ(t.columns.size(), br.size());
        ASSERT_EQ(t.intervals.size(), br.size() - 1);
        // Comparing two booleans checks both directions: the infinity label must be there on an
        // open side and absent on a closed one.
        EXPECT_EQ(t.columns.front().label == MINUS + QStringLiteral("∞"), c.neg_inf);
        EXPECT_EQ(t.columns.back().label == PLUS + QStringLiteral("∞"), c.pos_inf);
        // A closed end must be the bound itself, with no tolerance.
        if (!c.neg_inf) EXPECT_EQ(br.front().x, c.a);
        if (!c.pos_inf) EXPECT_EQ(br.back().x, c.b);

        for (size_t i = 0; i + 1 < br.size(); ++i) {
            // Strictly increasing columns keep each interval's width positive.
            ASSERT_LT(br[i].x, br[i + 1].x);
            // An open end's interval reaches out as far as the study searches.
            const double lo = i == 0 && c.neg_inf ? GraphAnalysis::DOMAIN_LO : br[i].x + AWAY;
            // i + 2 == br.size() picks the last interval; with 4 breaks that is i = 2, between
            // br[2] and br[3].
            const double hi = i + 2 == br.size() && c.pos_inf ? GraphAnalysis::DOMAIN_HI : br[i + 1].x - AWAY;
            const auto& cell = t.intervals[i];
            // Where f does not exist the f′ row is blank and no arrow is drawn.
            const bool absent = cell.sign == Table::UNDEFINED;
            if (absent) EXPECT_TRUE(cell.fp.isEmpty() && cell.arrow == Table::Arrow::None) << "f' beside no f";
            // Sampling stops at the first fault, so a wrong cell reports one x instead of
            // thousands.
            std::string fault;
            for (int k = 0; k <= SAMPLES && fault.empty(); ++k) {
                const double x = lo + (hi - lo) * k / SAMPLES;
                if (!absent) fault = disagrees(cell.fp, eval(fp, x), "f'");
                if (fault.empty()) fault = disagrees(cell.sign, eval(f, x), "sign");
                if (!fault.empty()) fault += " at x=" + std::to_string(x);
            }
            EXPECT_EQ(fault, "") << "between " << br[i].x << " and " << br[i + 1].x;
        }

        // A "0" in the f′ row or the sign row is a zero of it, not a corner or a jump beside one.
        for (size_t i = 1; i + 1 < br.size(); ++i) {
            // The slope at 1e-6 from the column is compared with the slope at 1e-3. For x^2 at 0
            // these are 2e-6 and 2e-3, a ratio of 0.001, which passes. At the corner of abs(x-1)
            // both are 1 in size, and 1 is far above 0.01. The added 1e-9 covers a slope that is 0
            // at both distances.
            const double x = br[i].x;
            // Beside a zero |f′| shrinks with the distance; beside a corner it stays.
            if (t.columns[i].fp_zero)
                for (const double d : {-AWAY, AWAY})
                    EXPECT_LE(std::fabs(eval(fp, x + d)), 0.01 * std::fabs(eval(fp, x + 1000 * d)) + 1e-9) << "f'=0 at " << x;
            // f is evaluated at the column itself, and the tolerance allows for a root found
            // numerically.
            if (t.columns[i].f_zero) EXPECT_LT(std::fabs(eval(f, x)), 1e-6) << "f=0 at " << x;
        }

        // A maximum or minimum is tested against 401 points around it. A NaN on either side fails
        // the comparison, so f must be defined throughout the window.
        for (size_t i = 1; i + 1 < br.size(); ++i) {
            const auto ext = t.columns[i].ext;
            if (ext != Table::Extremum::Max && ext != Table::Extremum::Min) continue;
            const double x0 = br[i].x, y0 = eval(f, x0);
            // The window stops at half the distance to either neighbour, so it cannot reach
            // another column. For x^3-3x at -1 the neighbours are about -1.732 and 0, giving
            // halves of 0.366 and 0.5, and the limit 0.05 applies.
            const double reach = std::min({0.05, (x0 - br[i - 1].x) / 2, (br[i + 1].x - x0) / 2});
            for (int k = -200; k <= 200; ++k) {
                const double y = eval(f, x0 + reach * k / 200);
                // The slack grows with the size of the extremum, because rounding error does too.
                const double slack = 1e-9 * (1 + std::fabs(y0));
                if (ext == Table::Extremum::Max) EXPECT_LE(y, y0 + slack) << "max at " << x0;
                else EXPECT_GE(y, y0 - slack) << "min at " << x0;
            }
        }

        for (const double p : c.excluded) {
            // The expected points are exact values such as 3.0 / 7, so the match can be much
            // tighter than the sampling distance.
            const auto at = std::find_if(br.begin(), br.end(), [&](const StudyBreak& e) { return std::fabs(e.x - p) < 1e-7; });
            ASSERT_NE(at, br.end()) << "no column at " << p;
            EXPECT_TRUE(t.columns[size_t(at - br.begin())].double_bar) << p;
        }
    }
};

TEST_F(StudyHeldOut, FiniteIntervals) {
    const double s2 = std::sqrt(2.0);
    // The excluded list names columns that must carry a double bar. A bar elsewhere is not
    // reported by that check, so an entry without a list leaves its bars untested.
    const std::vector<Case> cases{
        {"x^2-4x+3"},
        {"-2x^2+3x+5"},
        {"x^3-3x"},
        {"x^3-6x^2+9x+1"},
        {"x^4-4x^2"},
        {"x^4-2x^3"},
        {"(x-1)^2*(x+2)"},
        {"x^3", -2, 2},
        {"x^3-3x^2+3x"},
        {"2x+5"},
        {"(x+1)/(3x+2)", -10, 10, false, false, {-2.0 / 3}},
        {"(2x-1)/(x+3)", -10, 10, false, false, {-3}},
        {"1/(x^2-2)", -10, 10, false, false, {-s2, s2}},
        {"1/(x-0.3)^2", -10, 10, false, false, {0.3}},
        {"x/(x^2+1)"},
        {"(x^2-3)/(x-2)", -10, 10, false, false, {2}},
        {"x+1/x", -10, 10, false, false, {0}},
        {"(x^2+x+1)/(x+1)", -10, 10, false, false, {-1}},
        {"(x^2-1)/(x^2-4)", -10, 10, false, false, {-2, 2}},
        {"1/(7x-3)", -10, 10, false, false, {3.0 / 7}},
        {"x*exp(x)"},
        {"x*ln(x)"},
        {"ln(x)/x"},
        {"ln(x)"},
        {"exp(x)/(x+1)", -10, 10, false, false, {-1}},
        {"sqrt(x^2-1)"},
        {"sqrt(x)"},
        {"x*sqrt(4-x^2)"},
        {"(x-1)*exp(-x)"},
        {"x^2*exp(-x)"},
        {"exp(-x^2)"},
        {"ln(x^2+1)"},
        {"tan(x)", -3, 3, false, false, {-M_PI / 2, M_PI / 2}},
        {"sin(x)", -3, 3},
        {"abs(x-1)"},
        {"abs(x^2-4)-3"},
        {"abs(x)+1"},
        // 0 on a whole stretch: one column where the stretch begins.
        {"abs(x)-x"},
        {"5"},
        {"(x^2-4)/(x-2)", -10, 10, false, false, {2}},
        {"(x-3)/(x^2-9)", -10, 10, false, false, {-3, 3}},
        {"1/x^2-1", -10, 10, false, false, {0}},
        {"x-ln(x)"},
        {"ln(x)^2"},
        {"1/ln(x)", -10, 10, false, false, {1}},
        {"ln(x^2-4)"},
        {"ln(abs(x))", -10, 10, false, false, {0}},
        {"x*exp(-x^2)"},
        {"(x^2-1)*exp(x)"},
        {"exp(x)-2"},
        {"cos(x)", -3, 3},
        {"(x-0.37)^2*(x+2)", -10.3, 9.9},
        {"x^3-x", -1.5, 1.5},
        {"sqrt(x^2+1)-x"},
    };
    for (const Case& c : cases) check(c);
}

// A side open to infinity: what lies beyond ±20 on it still makes the table's first or last cells.
TEST_F(StudyHeldOut, OpenSides) {
    const std::vector<Case> cases{
        {"x+30", 0, 10, true, false},
        {"(x-25)*(x+1)", -10, 0, false, true},
        {"x^3-900x", 0, 0, true, true},
        {"1/(x+30)", 0, 10, true, false, {-30}},
        {"ln(x+30)", 0, 10, true, false},
        {"(x-40)*exp(-x/10)", -10, 0, false, true},
        {"x^2-1", 0, 0, true, true},
        {"(x+1)/(3x+2)", 0, 0, true, true, {-2.0 / 3}},
        {"x*exp(x)", 0, 10, true, false},
        {"ln(x)/x", -10, 0, false, true},
        {"exp(x)-2", 0, 0, true, true},
        {"1/(x^2-900)", 0, 0, true, true, {-30, 30}},
        {"ln(x^2/100-9)", 0, 0, true, true},
        // A root a few hundredths from where the domain begins, far out.
        {"ln(x+30)+2", 0, 10, true, false},
        {"sqrt(x-25)-0.3", -10, 0, false, true},
        {"(x+25)^2", 0, 10, true, false},
    };
    for (const Case& c : cases) check(c);
}

// Seeded roots and poles off every grid, at least 0.1 apart and from the bounds: products up to
// degree 4 and quotients with two poles, each on [-10, 10] and open on both sides.
TEST_F(StudyHeldOut, SeededPolynomialsAndQuotients) {
    // A fixed seed makes the generator repeat the same sequence, so a failing round can be run
    // again.
    std::mt19937 random(8221);
    std::uniform_real_distribution<double> place(-9.5, 9.5);
    const auto points = [&](int n) {
        std::vector<double> out;
        // Draws again until the point is clear of those already kept. At most 6 points share a
        // width of 19, so few draws are rejected.
        while (int(out.size()) < n) {
            // With four decimals, the ten digits that factor prints write the number in full, and
            // the parsed text has its poles where excluded says.
            const double x = std::round(place(random) * 10000) / 10000;
            if (std::all_of(out.begin(), out.end(), [&](double y) { return std::fabs(x - y) > 0.1; })) out.push_back(x);
        }
        return out;
    };
    // The inner brackets keep a negative root readable: -2.5 becomes (x-(-2.5)).
    const auto factor = [](double r) { return QStringLiteral("(x-(%1))").arg(r, 0, 'g', 10); };
    for (int round = 0; round < 12; ++round) {
        const int degree = 2 + round % 3;
        // Roots and poles come from one draw, so no pole can coincide with a root and cancel it.
        // The first degree points are roots and the last two are poles.
        const std::vector<double> at = points(degree + 2);
        QString product, poles;
        for (int i = 0; i < degree; ++i) product += (i ? QStringLiteral("*") : QString()) + factor(at[size_t(i)]);
        poles = factor(at[size_t(degree)]) + QStringLiteral("*") + factor(at[size_t(degree) + 1]);
        const QString quotient = QStringLiteral("(") + product + QStringLiteral(")/(") + poles + QStringLiteral(")");
        const std::vector<double> excluded{std::min(at[size_t(degree)], at[size_t(degree) + 1]),
                                           std::max(at[size_t(degree)], at[size_t(degree) + 1])};
        // These arrays own the text that the cases below point to, so they must live until the
        // last check of the round.
        const QByteArray p = product.toUtf8(), q = quotient.toUtf8();
        check({p.constData()});
        check({p.constData(), 0, 0, true, true});
        check({q.constData(), -10, 10, false, false, excluded});
        check({q.constData(), 0, 0, true, true, excluded});
    }
}

}  // namespace
