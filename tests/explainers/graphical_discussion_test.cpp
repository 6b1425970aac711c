/*
 * Holds the solver of f(x) = m to known answers, f being x³ - 3x as the closed form below implies.
 * Tables fix the number of solutions, the roots and the Arabic result text, with most care at the
 * levels 2 and -2, where two roots meet. A sweep over quarter steps then compares the roots with
 * an independent formula and their number with count_solutions, so the solver and the counter have
 * to agree.
 */
#include "explainers/GraphicalDiscussionModel.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

using Model = GraphicalDiscussionModel;

TEST(GraphicalDiscussion, SolutionCounts) {
    // The last two rows bound the tolerance around a turning level: 1.99999 still has three
    // solutions, while 2 + 1e-9 already counts as touching and has two.
    const struct {
        double m;
        int count;
    } cases[] = {{2, 2}, {-2, 2}, {1.75, 3}, {0, 3}, {2.25, 1}, {-3, 1}, {3, 1}, {1.99999, 3}, {2 + 1e-9, 2}};
    for (const auto& c : cases) EXPECT_EQ(Model::count_solutions(c.m), c.count) << c.m;
}

TEST(GraphicalDiscussion, RootsAtTheTurningPointsAndZero) {
    const struct {
        double m;
        std::vector<double> roots;
    } cases[] = {
        {2, {-1, 2}},
        {-2, {-2, 1}},
        {0, {-std::sqrt(3.0), 0, std::sqrt(3.0)}},
        {1, {-1.532089, -0.347296, 1.879385}},
        {3, {2.103803}},
    };
    for (const auto& c : cases) {
        const std::vector<double> got = Model::roots(c.m);
        ASSERT_EQ(got.size(), c.roots.size()) << c.m;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.roots[i], 1e-6) << c.m;
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {inf, -inf, std::nan("")}) {
        EXPECT_TRUE(Model::roots(bad).empty()) << bad;
        EXPECT_TRUE(Model::result_source(bad).isEmpty()) << bad;
    }
}

// An independent solver: the trigonometric form for three roots, Cardano's for one.
std::vector<double> closed_form(double m) {
    // The double root is listed once by hand, since the trigonometric form would give it twice.
    if (std::abs(std::abs(m) - 2) < 1e-12) return m > 0 ? std::vector<double>{-1, 2} : std::vector<double>{-2, 1};
    if (std::abs(m) < 2) {
        const double phi = std::acos(m / 2) / 3;
        std::vector<double> r;
        // For m = 1, phi is 20°, and the three turns give 1.879, -0.347 and -1.532; sorting brings
        // them into the solver's rising order.
        for (int k = 0; k < 3; ++k) r.push_back(2 * std::cos(phi - 2 * std::numbers::pi * k / 3));
        std::sort(r.begin(), r.end());
        return r;
    }
    const double d = std::sqrt(m * m - 4);
    return {std::cbrt((m + d) / 2) + std::cbrt((m - d) / 2)};
}

TEST(GraphicalDiscussion, HeldOutAgainstTheClosedForm) {
    for (int step = -12; step <= 12; ++step) {
        const double m = step * 0.25;
        SCOPED_TRACE(m);
        const std::vector<double> got = Model::roots(m), expected = closed_form(m);
        ASSERT_EQ(int(got.size()), Model::count_solutions(m));
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_LT(std::abs(Model::f(got[i]) - m), 1e-9);
            EXPECT_NEAR(got[i], expected[i], 1e-7);
            if (i > 0) EXPECT_GT(got[i] - got[i - 1], Model::SAME_ROOT);
        }
    }
}

TEST(GraphicalDiscussion, ResultTexts) {
    // The exact wording belongs to an exact level: -0.001 is shown as 0.0, without a minus, yet
    // its roots stay approximate.
    const struct {
        double m;
        const char* text;
    } cases[] = {
        {1, "عند $m=1.0$: ثلاثة حلول مختلفة.\nفواصل تقريبية: $x\\approx-1.53$، $x\\approx-0.35$، $x\\approx1.88$"},
        {2, "عند $m=2.0$: حلّان مختلفان.\nحلول دقيقة: $x=-1$ أو $x=2$. نقطة التماس تُعدّ مرة واحدة."},
        {-2, "عند $m=-2.0$: حلّان مختلفان.\nحلول دقيقة: $x=-2$ أو $x=1$. نقطة التماس تُعدّ مرة واحدة."},
        {0, "عند $m=0.0$: ثلاثة حلول مختلفة.\nحلول دقيقة: $x=-\\sqrt3$، $x=0$، $x=\\sqrt3$."},
        {-3, "عند $m=-3.0$: حلّ واحد.\nفواصل تقريبية: $x\\approx-2.1$"},
        {1.754, "عند $m=1.75$: ثلاثة حلول مختلفة.\nفواصل تقريبية: $x\\approx-1.27$، $x\\approx-0.7$، $x\\approx1.97$"},
        {-0.001, "عند $m=0.0$: ثلاثة حلول مختلفة.\nفواصل تقريبية: $x\\approx-1.73$، $x\\approx0.0$، $x\\approx1.73$"},
    };
    for (const auto& c : cases) EXPECT_EQ(Model::result_source(c.m), QString::fromUtf8(c.text)) << c.m;
}

}  // namespace
