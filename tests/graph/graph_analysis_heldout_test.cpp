// The numeric studies held against references of their own: GSL's adaptive quadrature for the
// Simpson sum, and a scan a thousand times finer with bisected edges for the domain.
#include "ExprText.h"
#include "GslQuadrature.h"

#include "graph/GraphAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

// Errors are measured relative to the reference value, so a row's integral must not be 0: the
// assertion on the reference could not hold and the division would have no meaning.
TEST(GraphIntegralHeldOut, SimpsonAgreesWithAdaptiveQuadrature) {
    const struct {
        const char* formula;
        double a, b;
        // Used by the rows that give no fourth value. Only sqrt(x) sets its own.
        double relative = 1e-9;
    } rows[] = {
        {"x^3-2x+1", -1, 2},
        {"5x^4-3x^2", 0, 2},
        {"(2x-1)^5", 0, 1.5},
        {"exp(x)", 0, 3},
        {"exp(-x^2)", -2, 2},
        {"x*exp(-x)", 0, 4},
        {"exp(2x)*cos(x)", 0, 1},
        {"sin(x)", 0, PI},
        {"cos(2x)+1", 0, 1},
        {"x*sin(x)", 0, PI},
        {"tan(x)", 0, 1},
        {"sin(x)^2", -1, 2},
        {"1/(1+x^2)", -1, 1},
        {"(2x+1)/(x^2+x+1)", 0, 2},
        {"1/(x+3)", 0, 2},
        {"1/(x-5)", 0, 3},
        {"(x^2-1)/(x^2+1)", -2, 3},
        {"x/(x^2-4)", 2.5, 6},
        {"ln(x)", 1, 3},
        {"sqrt(x+1)", 0, 3},
        {"atan(x)", 0, 1},
        {"cosh(x)", -1, 1},
        {"2^x", -1, 2},
        // An end where the derivative is infinite: a fixed Simpson sum is off by about 2.6e-6.
        {"sqrt(x)", 0, 1, 1e-5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        const Expr f = parsed(row.formula);
        const Quadrature reference = qags(f, row.a, row.b);
        // The reference has to be a hundred times tighter than the 1e-9 asked of the Simpson sum,
        // or a miss could not be blamed on either side.
        ASSERT_LT(reference.error, 1e-11 * std::fabs(reference.value));
        const double simpson = GraphAnalysis::numeric_integral(f, row.a, row.b);
        const double relative = std::fabs(simpson - reference.value) / std::fabs(reference.value);
        EXPECT_LT(relative, row.relative);
        // A lower bound for the loosened row. Should the sum become more accurate than 1e-7 there,
        // this fails and shows that the wider tolerance is no longer needed.
        if (row.relative > 1e-9) EXPECT_GT(relative, 1e-7);  // the table's note still holds
    }
}

// A domain found by a scan of a million samples: undefined runs with bisected edges, and poles
// where a sign change bisects to a huge value or |f| peaks above 1e5.
Domain dense_domain(const Expr& f, double lo, double hi) {
    constexpr int n = 1'000'000;
    // Computed from the index instead of by adding a step, so rounding does not build up over a
    // million samples. A window from -500 to 500 is sampled every 0.001.
    auto x_at = [&](int i) { return lo + (hi - lo) * i / n; };
    // Takes the undefined side first and the defined side second, and keeps them so while halving.
    // It returns the defined side, so f can be evaluated at the edge it gives.
    auto edge = [&](double undef, double def) {
        for (int k = 0; k < 60; ++k) {
            const double mid = (undef + def) / 2;
            (std::isfinite(ExprParser::eval(f, mid)) ? def : undef) = mid;
        }
        return def;
    };
    std::vector<double> ys(n + 1);
    for (int i = 0; i <= n; ++i) ys[size_t(i)] = ExprParser::eval(f, x_at(i));
    Domain runs;
    for (int i = 0; i <= n; ++i) {
        const bool here = std::isfinite(ys[size_t(i)]);
        const bool before = i > 0 && std::isfinite(ys[size_t(i) - 1]);
        if (here && !before) {
            // Only the ends and their infinite flags are filled in. The open or closed flags are
            // not compared with this scan; the brackets in the written answer cover them.
            DomainPiece p;
            p.lo_inf = i == 0;
            p.lo = i == 0 ? lo : edge(x_at(i - 1), x_at(i));
            runs.push_back(p);
        }
        // The arguments are swapped against the call above, because here the undefined sample lies
        // on the right. A pole that falls exactly on a sample, such as x = 2 for 1/(x^2-4),
        // already splits the run this way and needs no cut below.
        if (!here && before) runs.back().hi = edge(x_at(i), x_at(i - 1));
    }
    // A run still open at the last sample reaches the window's end and counts as infinite. The
    // comma keeps both assignments under the if.
    if (!runs.empty() && std::isfinite(ys.back())) runs.back().hi = hi, runs.back().hi_inf = true;

    std::vector<double> poles;
    for (int i = 1; i <= n; ++i) {
        const double y0 = ys[size_t(i) - 1], y1 = ys[size_t(i)];
        if (!std::isfinite(y0) || !std::isfinite(y1)) continue;
        // Either a root or an odd pole lies between the two samples. Exact zeros are left out,
        // since they are plain roots.
        if ((y0 < 0) != (y1 < 0) && y0 != 0 && y1 != 0) {
            double a = x_at(i - 1), b = x_at(i);
            for (int k = 0; k < 60; ++k) {
                const double mid = (a + b) / 2, ym = ExprParser::eval(f, mid);
                if (!std::isfinite(ym)) break;
                ((ym < 0) == (y0 < 0) ? a : b) = mid;
            }
            // At a root the value has shrunk towards 0, at a pole it has grown huge. Written as a
            // negated "less than" so that NaN, left when the bisection broke off at an undefined
            // midpoint, counts as a pole too.
            if (!(std::fabs(ExprParser::eval(f, (a + b) / 2)) < 1e6)) poles.push_back((a + b) / 2);
        }
        // Catches even poles, which keep their sign. For 1/(x-0.3)^2 at a step of 0.001 the
        // nearest sample is at most 0.0005 away, so it reaches at least 4,000,000.
        if (i < n && std::isfinite(ys[size_t(i) + 1]) && std::fabs(y1) > 1e5 && std::fabs(y1) > std::fabs(y0) &&
            std::fabs(y1) > std::fabs(ys[size_t(i) + 1]))
            poles.push_back(x_at(i));
    }
    // The cuts below move run.lo to the right each time, so they need the poles in ascending
    // order.
    std::sort(poles.begin(), poles.end());
    Domain pieces;
    for (DomainPiece run : runs) {
        for (const double p : poles) {
            if ((run.lo_inf || p > run.lo) && (run.hi_inf || p < run.hi) &&
                (pieces.empty() || std::fabs(pieces.back().hi - p) > 1e-3)) {
                // The left part keeps the run's lower end and the rest keeps its upper end. For
                // 1/(3x-1), one run from -500 to 500 becomes -500 to 1/3 and 1/3 to 500, each
                // infinite on its outer side only.
                DomainPiece left = run;
                left.hi = p, left.hi_inf = false;
                pieces.push_back(left);
                run.lo = p, run.lo_inf = false;
            }
        }
        pieces.push_back(run);
    }
    return pieces;
}

// Each formula is held against its written LaTeX first, then piece by piece against the dense
// scan. 1/sin(x) has seven poles between -10 and 10, and the text lists six of them before the
// dots.
TEST(GraphDomainHeldOut, AgreesWithADenseScanAndItsWrittenAnswer) {
    const struct {
        const char* formula;
        const char* latex;
        double lo = GraphAnalysis::DOMAIN_LO, hi = GraphAnalysis::DOMAIN_HI;
    } rows[] = {
        {"1/(3x-1)", "\\mathbb{R} \\setminus \\{0{,}33\\}"},
        {"(x+1)/(3x+2)", "\\mathbb{R} \\setminus \\{-0{,}67\\}"},
        {"1/(x-0.3)^2", "\\mathbb{R} \\setminus \\{0{,}30\\}"},
        {"1/(x-0.5)", "\\mathbb{R} \\setminus \\{0{,}50\\}"},
        {"(x^2+1)/(x^2-4)", "\\mathbb{R} \\setminus \\{-2 ; 2\\}"},
        {"x/(x^2+x-6)", "\\mathbb{R} \\setminus \\{-3 ; 2\\}"},
        {"1/(x^2-2)", "\\mathbb{R} \\setminus \\{-1{,}41 ; 1{,}41\\}"},
        {"(2x-1)/(x+0.7)^2", "\\mathbb{R} \\setminus \\{-0{,}70\\}"},
        {"x^2-3x+2", "\\mathbb{R}"},
        {"exp(-x)*x", "\\mathbb{R}"},
        {"ln(x^2-1)", "]-\\infty \\;;\\; -1[ \\cup ]1 \\;;\\; +\\infty["},
        {"1/sqrt(3-x)", "]-\\infty \\;;\\; 3["},
        {"acos(x/2)", "[-2 \\;;\\; 2]"},
        {"sqrt(x-0.5)", "[0{,}50 \\;;\\; +\\infty["},
        {"ln(x)/(x-2)", "]0 \\;;\\; 2[ \\cup ]2 \\;;\\; +\\infty["},
        {"sqrt(x)/(x-1)", "[0 \\;;\\; 1[ \\cup ]1 \\;;\\; +\\infty["},
        {"ln(2x+1)", "]-0{,}50 \\;;\\; +\\infty["},
        {"sqrt(x^2-1)", "]-\\infty \\;;\\; -1] \\cup [1 \\;;\\; +\\infty["},
        {"tan(x)", "\\mathbb{R} \\setminus \\{-7{,}85 ; -4{,}71 ; -1{,}57 ; 1{,}57 ; 4{,}71 ; 7{,}85\\}", -10, 10},
        {"1/sin(x)", "\\mathbb{R} \\setminus \\{-9{,}42 ; -6{,}28 ; -3{,}14 ; 0 ; 3{,}14 ; 6{,}28 ; \\dots\\}", -10, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        const Expr f = parsed(row.formula);
        const Domain got = GraphAnalysis::compute_domain(f, row.lo, row.hi);
        EXPECT_EQ(GraphAnalysis::domain_to_latex(got), QString::fromUtf8(row.latex));
        const Domain want = dense_domain(f, row.lo, row.hi);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].lo_inf, want[i].lo_inf) << i;
            EXPECT_EQ(got[i].hi_inf, want[i].hi_inf) << i;
            // Edges within 0.003 of a whole or half number are snapped by the study, so the two
            // results may differ by that much.
            EXPECT_NEAR(got[i].lo, want[i].lo, 0.003) << i;
            EXPECT_NEAR(got[i].hi, want[i].hi, 0.003) << i;
        }
    }
}

TEST(GraphDomainHeldOut, TangentExcludesExactlyItsPoles) {
    const std::vector<double> excluded = GraphAnalysis::forbidden_points_of(GraphAnalysis::compute_domain(parsed("tan(x)"), -10, 10));
    ASSERT_EQ(excluded.size(), 6u);
    // Index 0 gives -5π/2 and index 5 gives 5π/2, in steps of π. The tolerance is far below the
    // two decimals of the written domain, so this checks the poles themselves.
    for (size_t i = 0; i < excluded.size(); ++i) EXPECT_NEAR(excluded[i], (2.0 * double(i) - 5.0) * PI / 2, 1e-9) << i;
}

}  // namespace
