// The runner's generators walked over many seeded draws: every template, topic, level and
// variant gives three different whole-number options with the answer among them, TeX the math
// label knows, no placeholder left unfilled, and an answer that the test finds again from the
// numbers shown, by its own means (differences, limits, Simpson's rule, counting outcomes...).
#include "engine/SeededDraw.h"
#include "math/label/MathParser.h"
#include "math/label/MathSymbols.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerFormat.h"
#include "runner/RunnerTopicBank.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {
using M = MathRunnerModel;
using C = const std::vector<int>&;
using Z = std::complex<double>;
// The trigonometry rows use it for their angles. In the circle and cylinder rows it is multiplied
// in and then divided out again, because their formulas end in "?\pi" and the number sought is
// only the coefficient of π.
const double PI = std::acos(-1.0);

// Symmetric difference: the even error terms cancel, so a quadratic comes out exact up to
// rounding. For 3t² at 1 the difference is 12h and dividing by 2h gives 6. f has to be defined on
// both sides of the point, which is why ln is only differentiated where its argument stays
// positive a small step either way.
double deriv(const std::function<double(double)>& f, double at) {
    // A compromise: a much smaller step lets rounding in the subtraction grow when it is divided
    // by 2h, and a much larger one lets the curvature of e^x and ln show. The result only has to
    // fall within the 1e-3 that the test allows.
    const double h = 1e-5;
    return (f(at + h) - f(at - h)) / (2 * h);
}
// Both sides close to the point.
double near(const std::function<double(double)>& f, double at) {
    // The point itself is not evaluated, since quotients such as (e^{3t}−1)/t are 0/0 there and
    // would give NaN. Averaging the two sides also cancels the linear term: that quotient is about
    // 3+4.5t, so +h and −h together give 3.
    const double h = 1e-7;
    return (f(at + h) + f(at - h)) / 2;
}
// The whole number in −300…300 at which f vanishes; NaN when none does.
double solve(const std::function<double(double)>& f) {
    // Counting in int makes each candidate an exact whole number, so a whole root of a linear row
    // gives zero or a rounding error far below 1e-9. The scan goes upwards and returns the
    // smallest root. A row with an unwanted root or a limited domain must therefore return
    // something large there, as the x²=c row does with 1e9 for t≤0. The bound also keeps e^{2t}
    // finite, since e^600 still fits a double.
    for (int t = -300; t <= 300; ++t)
        if (std::abs(f(t)) < 1e-9) return t;
    // NaN is not near any number, so the comparison with the question's value fails instead of
    // passing on a made-up root.
    return std::nan("");
}
// Composite Simpson rule: parabolas through neighbouring points, exact up to cubics apart from
// rounding. With just two intervals, 3x² on 0…1 would give 0+3+4×0.75=6, then 6×0.5/3=1. The rows
// with e^x and 1/x are approximated, and the fine grid keeps that error far below the test's
// tolerance.
double simpson(const std::function<double(double)>& f, double lo, double hi) {
    // Must stay even: the weights run 4, 2, 4 … 4 between the two ends, and an odd number of
    // intervals would leave the last one without its partner.
    const int n = 1000;
    const double h = (hi - lo) / n;
    double sum = f(lo) + f(hi);
    // Odd inner points are the middles of the parabolas and weigh 4. Even ones are shared by two
    // neighbouring parabolas and weigh 2. The two ends were already added once each.
    for (int i = 1; i < n; ++i) sum += f(lo + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}
// Outcomes of one fair draw among `of` that make the event.
int count(int of, const std::function<bool(int)>& event) {
    int hits = 0;
    // The bool adds 0 or 1. For P(A)=7/10 the event i<7 holds for 0…6, so 7 outcomes count and the
    // row turns them into 100×7/10=70.
    for (int i = 0; i < of; ++i) hits += event(i);
    return hits;
}
// Outcomes of two independent ten-sided draws: each of the 100 is one percent.
double pairs(const std::function<bool(int, int)>& event) {
    int hits = 0;
    // Ordered pairs, so independence comes from the grid itself and not from a product formula.
    // With 3/10 and 4/10 the intersection has 3×4=12 pairs and the union 100−7×6=58. Exactly one
    // success with p=3/10 has 3×7+7×3=42.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) hits += event(i, j);
    // No scaling is needed, because the grid has 100 cells and the count already is the
    // percentage.
    return hits;
}
// Walks the sequence term by term instead of using u_n=u_0+nr, the rule the questions themselves
// quote. `steps` counts additions from the given term, not an index: from u_2 to u_4 it is 2, and
// 0 returns the start unchanged.
double arithmetic(int start, int step, int steps) {
    double u = start;
    for (int i = 0; i < steps; ++i) u += step;
    return u;
}
// Same walk with a multiplication per step, and 0 steps again gives the first term. From 3 with
// ratio 2 the terms are 3, 6 and 12, so the row for u_0+u_1+u_2 finds 21.
double geometric(int start, int ratio, int steps) {
    double u = start;
    for (int i = 0; i < steps; ++i) u *= ratio;
    return u;
}
// Takes a copy because sorting reorders the values. {7,2,5} becomes {2,5,7} and index 3/2=1 gives
// 5.
double median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    // Right for an odd, non-empty count, which is what the one calling row passes with its three
    // numbers. An even count would yield the upper of the two middle values and an empty list
    // would be read out of range.
    return values[values.size() / 2];
}

// Every template as the test reads it, with the answer found from the numbers it shows.
struct Held {
    // Has to equal what held_id builds for the question, character for character, as it is the key
    // of the lookup.
    const char* id;
    // The formula in the notation that pattern_of reads: %d stands for a shown number and %% for
    // one percent sign. Digits written out, like the 10 of a denominator, must appear as they are
    // and are not handed to `answer`.
    const char16_t* pattern;
    // A plain function pointer, so the outer lambda of a row may not capture anything. The inner
    // ones capture the number list by reference, which is fine because they are used up before the
    // call returns.
    double (*answer)(C);
};
// c[0], c[1] … are the shown numbers from left to right, so the order of %d in the pattern and the
// indices in the lambda have to change together. The access is unchecked: a row that reads c[2]
// needs three %d. Ids must be unique, since the rows go into a map and the final count compares
// distinct ids with the number of rows. A new template in the generators needs its row here, or
// the sweep stops at the unknown id.
const Held HELD[] = {
    {"1_0_0", u"f(x)=%dx+%d,\\quad f'(x)=?", [](C c) -> double { return deriv([&](double t) { return c[0] * t + c[1]; }, 0.7); }},
    {"1_0_1", u"f(x)=%dx^2,\\quad f'(1)=?", [](C c) -> double { return deriv([&](double t) { return c[0] * t * t; }, 1.0); }},
    {"1_0_2", u"f(x)=%d,\\quad f'(x)=?", [](C c) -> double { return deriv([&](double) { return double(c[0]); }, 0.5); }},
    {"2_0_0", u"f(x)=%de^x,\\quad f'(0)=?", [](C c) -> double { return deriv([&](double t) { return c[0] * std::exp(t); }, 0.0); }},
    {"2_0_1", u"f(x)=%d\\ln(x),\\ x>0,\\quad f'(1)=?", [](C c) -> double { return deriv([&](double t) { return c[0] * std::log(t); }, 1.0); }},
    {"2_0_2", u"f(x)=%dx^2+%dx,\\quad f'(1)=?", [](C c) -> double { return deriv([&](double t) { return c[0] * t * t + c[1] * t; }, 1.0); }},
    {"3_0_0", u"f(x)=e^{%dx},\\quad f'(0)=?", [](C c) -> double { return deriv([&](double t) { return std::exp(c[0] * t); }, 0.0); }},
    {"3_0_1", u"f(x)=\\ln(%dx+1),\\quad f'(0)=?", [](C c) -> double { return deriv([&](double t) { return std::log(c[0] * t + 1); }, 0.0); }},
    {"3_0_2", u"f(x)=%dx^2+%dx,\\quad f'(%d)=?", [](C c) -> double { return deriv([&](double t) { return c[0] * t * t + c[1] * t; }, c[2]); }},
    {"1_1_0", u"%de^0=?", [](C c) -> double { return c[0] * std::exp(0.0); }},
    {"1_1_1", u"e^{\\ln(%d)}=?", [](C c) -> double { return std::exp(std::log(double(c[0]))); }},
    {"1_1_2", u"e^0+%d=?", [](C c) -> double { return std::exp(0.0) + c[0]; }},
    {"2_1_0", u"e^x=e^{%d},\\quad x=?", [](C c) -> double { return solve([&](double t) { return std::exp(t) - std::exp(c[0]); }); }},
    {"2_1_1", u"e^{\\ln(%d)}+%d=?", [](C c) -> double { return std::exp(std::log(double(c[0]))) + c[1]; }},
    {"2_1_2", u"\\frac{e^{%d}}{e^{%d}}+%d=?", [](C c) -> double { return std::exp(c[0]) / std::exp(c[1]) + c[2]; }},
    {"3_1_0", u"e^{\\ln(%d)+\\ln(%d)}=?", [](C c) -> double { return std::exp(std::log(double(c[0])) + std::log(double(c[1]))); }},
    {"3_1_1", u"e^{2x}=e^{%d},\\quad x=?", [](C c) -> double { return solve([&](double t) { return std::exp(2 * t) - std::exp(c[0]); }); }},
    {"3_1_2", u"%de^0+e^{\\ln(%d)}=?", [](C c) -> double { return c[0] * std::exp(0.0) + std::exp(std::log(double(c[1]))); }},
    {"1_2_0", u"\\ln(1)+%d=?", [](C c) -> double { return std::log(1.0) + c[0]; }},
    {"1_2_1", u"\\ln(e^{%d})=?", [](C c) -> double { return std::log(std::exp(c[0])); }},
    {"1_2_2", u"\\ln(e)+%d=?", [](C c) -> double { return std::log(std::exp(1.0)) + c[0]; }},
    {"2_2_0", u"\\ln(e^{%d})-\\ln(e^{%d})=?", [](C c) -> double { return std::log(std::exp(c[0])) - std::log(std::exp(c[1])); }},
    {"2_2_1", u"\\ln(e^{%d})+\\ln(e^{%d})=?", [](C c) -> double { return std::log(std::exp(c[0])) + std::log(std::exp(c[1])); }},
    {"2_2_2", u"%d\\ln(e)+\\ln(1)=?", [](C c) -> double { return c[0] * std::log(std::exp(1.0)) + std::log(1.0); }},
    {"3_2_0", u"\\ln(e^{%d}\\times e^{%d})=?", [](C c) -> double { return std::log(std::exp(c[0]) * std::exp(c[1])); }},
    {"3_2_1", u"\\ln((e^{%d})^2)=?", [](C c) -> double { return std::log(std::pow(std::exp(c[0]), 2)); }},
    {"3_2_2", u"\\ln(x-%d)=\\ln(%d),\\quad x=?", [](C c) -> double { return solve([&](double t) { return t > c[0] ? std::log(t - c[0]) - std::log(c[1]) : 1e9; }); }},
    {"1_3_0", u"%d+%d=?", [](C c) -> double { return c[0] + c[1]; }},
    {"1_3_1", u"%d\\times %d=?", [](C c) -> double { return c[0] * c[1]; }},
    {"1_3_2", u"%d-%d=?", [](C c) -> double { return c[0] - c[1]; }},
    {"2_3_0", u"%d\\times %d+%d=?", [](C c) -> double { return c[0] * c[1] + c[2]; }},
    {"2_3_1", u"%d^2-%d=?", [](C c) -> double { return c[0] * c[0] - c[1]; }},
    {"2_3_2", u"\\frac{%d}{%d}+%d=?", [](C c) -> double { return double(c[0]) / c[1] + c[2]; }},
    {"3_3_0", u"(%d+%d)\\times %d=?", [](C c) -> double { return (c[0] + c[1]) * c[2]; }},
    {"3_3_1", u"(%d+%d)^2=?", [](C c) -> double { return std::pow(c[0] + c[1], 2); }},
    {"3_3_2", u"f(x)=%dx^2+%d,\\quad f(%d)=?", [](C c) -> double { return c[0] * std::pow(c[2], 2) + c[1]; }},
    {"1_4_0", u"\\lim_{x\\to 0}%de^x=?", [](C c) -> double { return near([&](double t) { return c[0] * std::exp(t); }, 0.0); }},
    {"1_4_1", u"\\lim_{x\\to 1}(\\ln(x)+%d)=?", [](C c) -> double { return near([&](double t) { return std::log(t) + c[0]; }, 1.0); }},
    {"1_4_2", u"\\lim_{x\\to 0}(%dx+%d)=?", [](C c) -> double { return near([&](double t) { return c[0] * t + c[1]; }, 0.0); }},
    {"2_4_0", u"\\lim_{x\\to 0}\\frac{e^{%dx}-1}{x}=?", [](C c) -> double { return near([&](double t) { return (std::exp(c[0] * t) - 1) / t; }, 0.0); }},
    {"2_4_1", u"\\lim_{x\\to 0}\\frac{\\ln(1+%dx)}{x}=?", [](C c) -> double { return near([&](double t) { return std::log(1 + c[0] * t) / t; }, 0.0); }},
    {"2_4_2", u"\\lim_{x\\to 1}\\frac{%d\\ln(x)}{x-1}=?", [](C c) -> double { return near([&](double t) { return c[0] * std::log(t) / (t - 1); }, 1.0); }},
    {"3_4_0", u"\\lim_{x\\to 0}\\frac{e^{%dx}-1}{%dx}=?", [](C c) -> double { return near([&](double t) { return (std::exp(c[0] * t) - 1) / (c[1] * t); }, 0.0); }},
    {"3_4_1", u"\\lim_{x\\to 0}\\frac{\\ln(1+%dx)}{%dx}=?", [](C c) -> double { return near([&](double t) { return std::log(1 + c[0] * t) / (c[1] * t); }, 0.0); }},
    {"3_4_2", u"\\lim_{x\\to +\\infty}\\frac{%de^x+%d}{e^x}=?", [](C c) -> double { return (c[0] * std::exp(40.0) + c[1]) / std::exp(40.0); }},
    {"extra_الاحتمالات_1_0", u"P(A)=\\frac{%d}{10}=?\\%%", [](C c) -> double { return 100.0 * count(10, [&](int i) { return i < c[0]; }) / 10; }},
    {"extra_الاحتمالات_1_1", u"P(A)=\\frac{%d}{20}=?\\%%", [](C c) -> double { return 100.0 * count(20, [&](int i) { return i < c[0]; }) / 20; }},
    {"extra_الاحتمالات_1_2", u"P(A)=1-\\frac{%d}{10}=?\\%%", [](C c) -> double { return 100.0 * count(10, [&](int i) { return i >= c[0]; }) / 10; }},
    {"extra_الاحتمالات_2_0", u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(A\\cap B)=?\\%%", [](C c) -> double { return pairs([&](int i, int j) { return i < c[0] && j < c[1]; }); }},
    {"extra_الاحتمالات_2_1", u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(A\\cap\\overline B)=?\\%%", [](C c) -> double { return pairs([&](int i, int j) { return i < c[0] && j >= c[1]; }); }},
    {"extra_الاحتمالات_2_2", u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(\\overline A\\cap\\overline B)=?\\%%", [](C c) -> double { return pairs([&](int i, int j) { return i >= c[0] && j >= c[1]; }); }},
    {"extra_الاحتمالات_3_0", u"p=\\frac{%d}{10},\\ P(X=1)=?\\%%", [](C c) -> double { return pairs([&](int i, int j) { return (i < c[0]) != (j < c[0]); }); }},
    {"extra_الاحتمالات_3_1", u"p=\\frac{%d}{10},\\ P(X\\geq1)=?\\%%", [](C c) -> double { return pairs([&](int i, int j) { return i < c[0] || j < c[0]; }); }},
    {"extra_الاحتمالات_3_2", u"P(A)=\\frac{%d}{10},\\ P(B)=\\frac{%d}{10},\\ P(A\\cup B)=?\\%%", [](C c) -> double { return pairs([&](int i, int j) { return i < c[0] || j < c[1]; }); }},
    {"extra_المتتاليات_1_0", u"u_0=%d,\\ r=%d,\\ u_1=?", [](C c) -> double { return arithmetic(c[0], c[1], 1); }},
    {"extra_المتتاليات_1_1", u"u_n=%dn+%d,\\ u_1=?", [](C c) -> double { return c[0] * 1 + c[1]; }},
    {"extra_المتتاليات_1_2", u"u_n=%dn+%d,\\ u_{n+1}-u_n=?", [](C c) -> double { return (c[0] * 5 + c[1]) - (c[0] * 4 + c[1]); }},
    {"extra_المتتاليات_2_0", u"u_0=%d,\\ r=%d,\\ u_%d=?", [](C c) -> double { return arithmetic(c[0], c[1], c[2]); }},
    {"extra_المتتاليات_2_1", u"u_0=%d,\\ q=2,\\ u_%d=?", [](C c) -> double { return geometric(c[0], 2, c[1]); }},
    {"extra_المتتاليات_2_2", u"u_0=%d,\\ u_{n+1}=u_n+%d,\\ u_2=?", [](C c) -> double { return arithmetic(c[0], c[1], 2); }},
    {"extra_المتتاليات_3_0", u"u_0=%d,\\ r=%d,\\ u_0+u_1+u_2=?", [](C c) -> double { return arithmetic(c[0], c[1], 0) + arithmetic(c[0], c[1], 1) + arithmetic(c[0], c[1], 2); }},
    {"extra_المتتاليات_3_1", u"u_0=%d,\\ q=2,\\ u_0+u_1+u_2=?", [](C c) -> double { return geometric(c[0], 2, 0) + geometric(c[0], 2, 1) + geometric(c[0], 2, 2); }},
    {"extra_المتتاليات_3_2", u"u_2=%d,\\ r=%d,\\ u_4=?", [](C c) -> double { return arithmetic(c[0], c[1], 2); }},
    {"extra_الدوال_1_0", u"f(x)=%dx+%d,\\ f(0)=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t + c[1]; }; return f(0); }},
    {"extra_الدوال_1_1", u"f(x)=%dx+%d,\\ f(1)=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t + c[1]; }; return f(1); }},
    {"extra_الدوال_1_2", u"f(x)=%d,\\ f(%d)=?", [](C c) -> double { auto f = [&](double) { return double(c[0]); }; return f(c[1]); }},
    {"extra_الدوال_2_0", u"f(x)=%dx+%d,\\ f(%d)=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t + c[1]; }; return f(c[2]); }},
    {"extra_الدوال_2_1", u"f(x)=x^2+%d,\\ f(%d)=?", [](C c) -> double { auto f = [&](double t) { return t * t + c[0]; }; return f(c[1]); }},
    {"extra_الدوال_2_2", u"f(x)=%dx^2,\\ f(1)=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t * t; }; return f(1); }},
    {"extra_الدوال_3_0", u"f(x)=%dx^2+%dx,\\ f(%d)=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t * t + c[1] * t; }; return f(c[2]); }},
    {"extra_الدوال_3_1", u"f(x)=%dx+%d,\\ f(x)=%d,\\ x=?", [](C c) -> double { return solve([&](double t) { return c[0] * t + c[1] - c[2]; }); }},
    {"extra_الدوال_3_2", u"f(x)=%dx,\\ g(x)=x+%d,\\ f(g(%d))=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t; }; auto g = [&](double t) { return t + c[1]; }; return f(g(c[2])); }},
    {"extra_المثلثات_1_0", u"%d\\sin(0)+%d=?", [](C c) -> double { return c[0] * std::sin(0.0) + c[1]; }},
    {"extra_المثلثات_1_1", u"%d\\cos(0)=?", [](C c) -> double { return c[0] * std::cos(0.0); }},
    {"extra_المثلثات_1_2", u"%d\\sin(\\frac{\\pi}{2})=?", [](C c) -> double { return c[0] * std::sin(PI / 2); }},
    {"extra_المثلثات_2_0", u"%d\\cos(\\pi)=?", [](C c) -> double { return c[0] * std::cos(PI); }},
    {"extra_المثلثات_2_1", u"%d(\\sin^2x+\\cos^2x)=?", [](C c) -> double { return c[0] * (std::pow(std::sin(0.3), 2) + std::pow(std::cos(0.3), 2)); }},
    {"extra_المثلثات_2_2", u"%d\\tan(\\frac{\\pi}{4})=?", [](C c) -> double { return c[0] * std::tan(PI / 4); }},
    {"extra_المثلثات_3_0", u"%d\\cos(\\frac{\\pi}{3})=?", [](C c) -> double { return c[0] * std::cos(PI / 3); }},
    {"extra_المثلثات_3_1", u"%d\\sin(\\frac{\\pi}{6})=?", [](C c) -> double { return c[0] * std::sin(PI / 6); }},
    {"extra_المثلثات_3_2", u"%d(1-\\cos\\pi)=?", [](C c) -> double { return c[0] * (1 - std::cos(PI)); }},
    {"extra_المعادلات_1_0", u"%dx=%d", [](C c) -> double { return solve([&](double t) { return c[0] * t - c[1]; }); }},
    {"extra_المعادلات_1_1", u"x+%d=%d", [](C c) -> double { return solve([&](double t) { return t + c[0] - c[1]; }); }},
    {"extra_المعادلات_1_2", u"2x=%d", [](C c) -> double { return solve([&](double t) { return 2 * t - c[0]; }); }},
    {"extra_المعادلات_2_0", u"%dx+%d=%d", [](C c) -> double { return solve([&](double t) { return c[0] * t + c[1] - c[2]; }); }},
    {"extra_المعادلات_2_1", u"%d(x+%d)=%d", [](C c) -> double { return solve([&](double t) { return c[0] * (t + c[1]) - c[2]; }); }},
    {"extra_المعادلات_2_2", u"\\frac{x}{%d}=%d", [](C c) -> double { return solve([&](double t) { return t / c[0] - c[1]; }); }},
    {"extra_المعادلات_3_0", u"%dx+%d=%dx+%d", [](C c) -> double { return solve([&](double t) { return c[0] * t + c[1] - (c[2] * t + c[3]); }); }},
    {"extra_المعادلات_3_1", u"x^2=%d,\\ x>0", [](C c) -> double { return solve([&](double t) { return t > 0 ? t * t - c[0] : 1e9; }); }},
    {"extra_المعادلات_3_2", u"2(x+%d)=%d", [](C c) -> double { return solve([&](double t) { return 2 * (t + c[0]) - c[1]; }); }},
    {"extra_الإحصاء_1_0", u"\\overline x=\\frac{%d+%d+%d}{3}=?", [](C c) -> double { return (c[0] + c[1] + c[2]) / 3.0; }},
    {"extra_الإحصاء_1_1", u"\\mathrm{Med}(%d,%d,%d)=?", [](C c) -> double { return median({c[0], c[1], c[2]}); }},
    {"extra_الإحصاء_1_2", u"R=%d-%d=?", [](C c) -> double { return c[0] - c[1]; }},
    {"extra_الإحصاء_2_0", u"\\overline x=\\frac{%d\\times%d+%d\\times%d}{%d}=?", [](C c) -> double { return double(c[0] * c[1] + c[2] * c[3]) / c[4]; }},
    {"extra_الإحصاء_2_1", u"\\overline x=\\frac{%d+%d}{2}=?", [](C c) -> double { return (c[0] + c[1]) / 2.0; }},
    {"extra_الإحصاء_2_2", u"\\overline x=\\frac{%d+%d+%d}{3}=?", [](C c) -> double { return (c[0] + c[1] + c[2]) / 3.0; }},
    {"extra_الإحصاء_3_0", u"\\overline x=\\frac{%d+%d+%d}{3}=?", [](C c) -> double { return (c[0] + c[1] + c[2]) / 3.0; }},
    {"extra_الإحصاء_3_1", u"\\overline x=\\frac{%d+2\\times%d}{3}=?", [](C c) -> double { return (c[0] + 2.0 * c[1]) / 3.0; }},
    {"extra_الإحصاء_3_2", u"\\frac{%d+%d+x}{3}=%d,\\ x=?", [](C c) -> double { return solve([&](double t) { return (c[0] + c[1] + t) / 3 - c[2]; }); }},
    {"extra_الهندسة_1_0", u"L=%d,\\ l=%d,\\ P=?", [](C c) -> double { return 2.0 * (c[0] + c[1]); }},
    {"extra_الهندسة_1_1", u"L=%d,\\ l=%d,\\ S=?", [](C c) -> double { return double(c[0]) * c[1]; }},
    {"extra_الهندسة_1_2", u"b=%d,\\ h=%d,\\ S_{triangle}=?", [](C c) -> double { return c[0] * c[1] / 2.0; }},
    {"extra_الهندسة_2_0", u"r=%d,\\ S_{cercle}=?\\pi", [](C c) -> double { return PI * c[0] * c[0] / PI; }},
    {"extra_الهندسة_2_1", u"r=%d,\\ P_{cercle}=?\\pi", [](C c) -> double { return 2 * PI * c[0] / PI; }},
    {"extra_الهندسة_2_2", u"AB=%d,\\ AC=%d,\\ BC=?", [](C c) -> double { return std::hypot(c[0], c[1]); }},
    {"extra_الهندسة_3_0", u"L=%d,\\ l=%d,\\ h=%d,\\ V=?", [](C c) -> double { return double(c[0]) * c[1] * c[2]; }},
    {"extra_الهندسة_3_1", u"S=%d,\\ k=2,\\ S'=?", [](C c) -> double { return 2.0 * 2.0 * c[0]; }},
    {"extra_الهندسة_3_2", u"r=%d,\\ h=%d,\\ V_{cylindre}=?\\pi", [](C c) -> double { return PI * c[0] * c[0] * c[1] / PI; }},
    {"extra_الأعداد المركبة_1_0", u"\\mathrm{Re}(%d+%di)=?", [](C c) -> double { return std::real(Z(c[0], c[1])); }},
    {"extra_الأعداد المركبة_1_1", u"\\mathrm{Im}(%d+%di)=?", [](C c) -> double { return std::imag(Z(c[0], c[1])); }},
    {"extra_الأعداد المركبة_1_2", u"%di^2=?", [](C c) -> double { return std::real(double(c[0]) * Z(0, 1) * Z(0, 1)); }},
    {"extra_الأعداد المركبة_2_0", u"\\mathrm{Re}((%d+%di)+(%d+%di))=?", [](C c) -> double { return std::real(Z(c[0], c[1]) + Z(c[2], c[3])); }},
    {"extra_الأعداد المركبة_2_1", u"(%d+%di)(%d-%di)=?", [](C c) -> double { return std::real(Z(c[0], c[1]) * Z(c[2], -c[3])); }},
    {"extra_الأعداد المركبة_2_2", u"\\mathrm{Im}((%d+%di)+(%d+%di))=?", [](C c) -> double { return std::imag(Z(c[0], c[1]) + Z(c[2], c[3])); }},
    {"extra_الأعداد المركبة_3_0", u"\\mathrm{Re}((%d+%di)(%d+i))=?", [](C c) -> double { return std::real(Z(c[0], c[1]) * Z(c[2], 1)); }},
    {"extra_الأعداد المركبة_3_1", u"\\mathrm{Im}((%d+%di)(%d+i))=?", [](C c) -> double { return std::imag(Z(c[0], c[1]) * Z(c[2], 1)); }},
    {"extra_الأعداد المركبة_3_2", u"|%d+%di|^2=?", [](C c) -> double { return std::norm(Z(c[0], c[1])); }},
    {"extra_التكامل_1_0", u"\\int_0^1 %d\\,dx=?", [](C c) -> double { return simpson([&](double) { return double(c[0]); }, 0, 1); }},
    {"extra_التكامل_1_1", u"\\int_0^{%d}1\\,dx=?", [](C c) -> double { return simpson([&](double) { return 1.0; }, 0, c[0]); }},
    {"extra_التكامل_1_2", u"\\int_0^1 %dx\\,dx=?", [](C c) -> double { return simpson([&](double t) { return c[0] * t; }, 0, 1); }},
    {"extra_التكامل_2_0", u"\\int_0^{%d}%d\\,dt=?", [](C c) -> double { return simpson([&](double) { return double(c[1]); }, 0, c[0]); }},
    {"extra_التكامل_2_1", u"\\int_0^1(%dx+%d)\\,dx=?", [](C c) -> double { return simpson([&](double t) { return c[0] * t + c[1]; }, 0, 1); }},
    {"extra_التكامل_2_2", u"\\int_0^1 %dx^2\\,dx=?", [](C c) -> double { return simpson([&](double t) { return c[0] * t * t; }, 0, 1); }},
    {"extra_التكامل_3_0", u"\\int_0^{\\ln2}%de^x\\,dx=?", [](C c) -> double { return simpson([&](double t) { return c[0] * std::exp(t); }, 0, std::log(2.0)); }},
    {"extra_التكامل_3_1", u"\\int_1^e\\frac{%d}{x}\\,dx=?", [](C c) -> double { return simpson([&](double t) { return c[0] / t; }, 1, std::exp(1.0)); }},
    {"extra_التكامل_3_2", u"\\int_0^1(%dx^2+%dx)\\,dx=?", [](C c) -> double { return simpson([&](double t) { return c[0] * t * t + c[1] * t; }, 0, 1); }},
    {"extra_النسب المئوية_1_0", u"10\\%%\\times%d=?", [](C c) -> double { return 10.0 / 100 * c[0]; }},
    {"extra_النسب المئوية_1_1", u"50\\%%\\times%d=?", [](C c) -> double { return 50.0 / 100 * c[0]; }},
    {"extra_النسب المئوية_1_2", u"\\frac{%d}{10}=?\\%%", [](C c) -> double { return double(c[0]) / 10 * 100; }},
    {"extra_النسب المئوية_2_0", u"25\\%%\\times%d=?", [](C c) -> double { return 25.0 / 100 * c[0]; }},
    {"extra_النسب المئوية_2_1", u"%d-10\\%%\\times%d=?", [](C c) -> double { return c[0] - 10.0 / 100 * c[1]; }},
    {"extra_النسب المئوية_2_2", u"\\frac{%d}{20}=?\\%%", [](C c) -> double { return double(c[0]) / 20 * 100; }},
    {"extra_النسب المئوية_3_0", u"%d+20\\%%\\times%d=?", [](C c) -> double { return c[0] + 20.0 / 100 * c[1]; }},
    {"extra_النسب المئوية_3_1", u"%d(1-50\\%%)=?", [](C c) -> double { return c[0] * (1 - 50.0 / 100); }},
    {"extra_النسب المئوية_3_2", u"\\frac{%d}{%d}=?\\%%", [](C c) -> double { return double(c[0]) / c[1] * 100; }},
    {"core_0_0", u"f(x)=%dx+%d,\\quad f(%d)=?", [](C c) -> double { auto f = [&](double t) { return c[0] * t + c[1]; }; return f(c[2]); }},
    {"core_0_1", u"%dx+%d=%d", [](C c) -> double { return solve([&](double t) { return c[0] * t + c[1] - c[2]; }); }},
    {"core_1_0", u"\\sqrt{%d}=?", [](C c) -> double { return std::sqrt(double(c[0])); }},
    {"core_1_1", u"%d^2=?", [](C c) -> double { return std::pow(c[0], 2); }},
    {"core_2_0", u"%d+%d\\times %d=?", [](C c) -> double { return c[0] + double(c[1]) * c[2]; }},
    {"core_2_1", u"%d+%d\\times %d=?", [](C c) -> double { return c[0] + double(c[1]) * c[2]; }},
    {"core3_0", u"%dx+%d=%dx+%d", [](C c) -> double { return solve([&](double t) { return c[0] * t + c[1] - (c[2] * t + c[3]); }); }},
    {"core3_1", u"\\sqrt{%d}+%d^2=?", [](C c) -> double { return std::sqrt(double(c[0])) + std::pow(c[1], 2); }},
    {"core3_2", u"(%d+%d)\\times %d^2=?", [](C c) -> double { return (c[0] + c[1]) * std::pow(c[2], 2); }},
    {"reflex_0", u"%d+%d=?", [](C c) -> double { return double(c[0] + c[1]); }},
    {"reflex_1", u"%d-%d=?", [](C c) -> double { return double(c[0] - c[1]); }},
    {"reflex_2", u"%d\\times %d=?", [](C c) -> double { return double(c[0]) * c[1]; }},
};

// The 3AS curriculum's explanations and rules, and the topic bank's rules, as the test reads them.
struct Texts {
    // Same key as in HELD, here always of the form level_topic_variant. The test rebuilds it from
    // the question's own fields as well.
    const char* id;
    // Read by pattern_of like the formulas, so %d accepts any whole number. The wording is checked
    // this way, while the numbers inside the explanation are not compared with the answer.
    const char16_t* explanation;
    const char16_t* rule;  // null: the completed formula
};
// Needs a row for each curriculum template, as a missing one stops the test. The subtraction sign
// in these sentences is the typographic minus, while the sign that a %d may take is the ASCII
// hyphen, so the two must not be swapped when a text is edited. Rules are compared as whole
// strings, spacing commands included.
const Texts TEXTS_3AS[] = {
    {"1_0_0", u"مشتقة ax + b هي a؛ إذن الجواب %d.", u"(ax+b)'=a"},
    {"1_0_1", u"f′(x) = 2ax؛ عند 1 نحصل على 2 × %d = %d.", u"(ax^2)'=2ax"},
    {"1_0_2", u"مشتقة الدالة الثابتة تساوي صفرًا.", u"(c)'=0"},
    {"2_0_0", u"مشتقة aeˣ هي aeˣ؛ وe⁰ = 1، إذن f′(0) = %d.", u"(ae^x)'=ae^x"},
    {"2_0_1", u"على x > 0، المشتقة a/x؛ عند 1 تساوي %d.", u"(a\\ln x)'=\\frac{a}{x},\\ x>0"},
    {"2_0_2", u"f′(x) = 2ax + b؛ عند 1: 2 × %d + %d = %d.", u"(ax^2+bx)'=2ax+b"},
    {"3_0_0", u"بالاشتقاق المركب: f′(x) = %de^(%dx)؛ عند 0 تكون القيمة %d.", u"(e^{ax})'=ae^{ax}"},
    {"3_0_1", u"f′(x) = %d/(%dx + 1)؛ عند 0 تساوي %d. الصفر ضمن مجال التعريف.", u"(\\ln(ax+1))'=\\frac{a}{ax+1}"},
    {"3_0_2", u"f′(x) = 2ax + b؛ بالتعويض: 2 × %d × %d + %d = %d.", u"(ax^2+bx)'=2ax+b"},
    {"1_1_0", u"e⁰ = 1، لذا %d × 1 = %d.", u"e^0=1"},
    {"1_1_1", u"لكل a > 0: e^(ln(a)) = a؛ والعدد %d موجب.", u"e^{\\ln a}=a,\\ a>0"},
    {"1_1_2", u"e⁰ = 1؛ إذن 1 + %d = %d.", u"e^0=1"},
    {"2_1_0", u"الدالة الأسية متزايدة تمامًا؛ تساوي الصورتين يعني x = %d.", u"e^u=e^v\\iff u=v"},
    {"2_1_1", u"نستعمل e^(ln(a)) = a؛ إذن %d + %d = %d.", u"e^{\\ln a}=a,\\ a>0"},
    {"2_1_2", u"العدد e^%d موجب؛ قسمته على نفسه تعطي 1، ثم 1 + %d = %d.", u"\\frac{e^u}{e^v}=e^{u-v}"},
    {"3_1_0", u"للعددين الموجبين: ln(a) + ln(b) = ln(ab)، إذن النتيجة %d × %d = %d.", u"e^{u+v}=e^u e^v"},
    {"3_1_1", u"بتساوي الأسّين: 2x = %d؛ بالقسمة على 2 نجد x = %d.", u"e^u=e^v\\iff u=v"},
    {"3_1_2", u"e⁰ = 1 وe^(ln(b)) = b لأن b موجب؛ النتيجة %d + %d = %d.", u"e^0=1,\\ e^{\\ln a}=a"},
    {"1_2_0", u"ln(1) = 0؛ إذن 0 + %d = %d.", u"\\ln(1)=0"},
    {"1_2_1", u"ln(e^a) = a لكل عدد حقيقي a؛ هنا الجواب %d.", u"\\ln(e^a)=a"},
    {"1_2_2", u"ln(e) = 1؛ إذن 1 + %d = %d.", u"\\ln(e)=1"},
    {"2_2_0", u"ln(e^a) = a؛ إذن %d − %d = %d.", u"\\ln\\frac{u}{v}=\\ln u-\\ln v,\\ u,v>0"},
    {"2_2_1", u"نحسب كل لوغاريتم أولًا، فنجد %d + %d = %d.", u"\\ln(uv)=\\ln u+\\ln v,\\ u,v>0"},
    {"2_2_2", u"ln(e) = 1 وln(1) = 0؛ إذن %d × 1 + 0 = %d.", u"\\ln(e)=1,\\ \\ln(1)=0"},
    {"3_2_0", u"العاملان موجبان؛ ln(e^a × e^b) = ln(e^(a+b)) = %d + %d = %d.", u"\\ln(uv)=\\ln u+\\ln v,\\ u,v>0"},
    {"3_2_1", u"(e^a)² = e^(2a)، إذن اللوغاريتم يساوي 2 × %d = %d.", u"\\ln(u^n)=n\\ln u,\\ u>0"},
    {"3_2_2", u"بتساوي اللوغاريتمين: x − %d = %d، إذن x = %d؛ وهو أكبر من %d، لذا الحل مقبول.", u"\\ln u=\\ln v\\iff u=v,\\ u,v>0"},
    {"1_3_0", u"نجمع: %d + %d = %d.", nullptr},
    {"1_3_1", u"نضرب: %d × %d = %d.", nullptr},
    {"1_3_2", u"نطرح: %d − %d = %d.", nullptr},
    {"2_3_0", u"الضرب قبل الجمع: %d × %d + %d = %d.", nullptr},
    {"2_3_1", u"نحسب المربع ثم نطرح: %d − %d = %d.", nullptr},
    {"2_3_2", u"نحسب القسمة أولًا: %d/%d = %d؛ ثم %d + %d = %d.", nullptr},
    {"3_3_0", u"الأقواس أولًا: (%d + %d) × %d = %d.", nullptr},
    {"3_3_1", u"نجمع داخل القوس ثم نربّع: %d² = %d.", nullptr},
    {"3_3_2", u"نعوّض ثم نحسب القوة والضرب والجمع: %d × %d² + %d = %d.", nullptr},
    {"1_4_0", u"الدالة الأسية مستمرة؛ نعوّض x = 0، فنجد %d × e⁰ = %d.", u"e^0=1"},
    {"1_4_1", u"ln مستمرة على الأعداد الموجبة؛ نعوّض x = 1: ln(1) + %d = %d.", u"\\ln(1)=0"},
    {"1_4_2", u"الدالة التآلفية مستمرة؛ بالتعويض عند 0 نحصل على %d.", u"\\lim_{x\\to c}(ax+b)=ac+b"},
    {"2_4_0", u"نضع u = %dx؛ باستعمال النهاية المرجعية (eᵘ − 1)/u → 1 تكون النتيجة %d.", u"\\lim_{u\\to 0}\\frac{e^u-1}{u}=1"},
    {"2_4_1", u"نضع u = %dx؛ النهاية المرجعية ln(1 + u)/u → 1، فتكون النتيجة %d.", u"\\lim_{u\\to 0}\\frac{\\ln(1+u)}{u}=1"},
    {"2_4_2", u"هذه النهاية تساوي %d مرة مشتقة ln عند 1، ومشتقتها هناك تساوي 1؛ النتيجة %d.", u"\\lim_{x\\to 1}\\frac{\\ln x}{x-1}=1"},
    {"3_4_0", u"النهاية المرجعية تعطي نسبة المعاملين: %d/%d = %d.", u"\\lim_{u\\to 0}\\frac{e^u-1}{u}=1"},
    {"3_4_1", u"نستعمل ln(1 + u)/u → 1؛ تبقى نسبة المعاملين %d/%d = %d.", u"\\lim_{u\\to 0}\\frac{\\ln(1+u)}{u}=1"},
    {"3_4_2", u"نبسّط إلى %d + %de⁻ˣ؛ وعند +∞ يقترب e⁻ˣ من 0، فتكون النهاية %d.", u"\\lim_{x\\to +\\infty}e^{-x}=0"},
};
// One row per template, although many share a rule, so that each id is checked on its own and a
// rule that drifts in a single variant shows up under that variant's name.
const struct {
    const char* id;
    // Finished TeX compared literally and not a pattern, so a percent sign is written once after
    // its backslash. Doubling it as in HELD would make the comparison fail.
    const char16_t* rule;
} BANK_RULES[] = {
    {"extra_الاحتمالات_1_0", u"P(A)=\\frac{n(A)}{n(\\Omega)},\\quad P(\\overline A)=1-P(A)"},
    {"extra_الاحتمالات_1_1", u"P(A)=\\frac{n(A)}{n(\\Omega)},\\quad P(\\overline A)=1-P(A)"},
    {"extra_الاحتمالات_1_2", u"P(A)=\\frac{n(A)}{n(\\Omega)},\\quad P(\\overline A)=1-P(A)"},
    {"extra_الاحتمالات_2_0", u"P(A\\cap B)=P(A)P(B)"},
    {"extra_الاحتمالات_2_1", u"P(A\\cap B)=P(A)P(B)"},
    {"extra_الاحتمالات_2_2", u"P(A\\cap B)=P(A)P(B)"},
    {"extra_الاحتمالات_3_0", u"P(X=1)=2p(1-p)"},
    {"extra_الاحتمالات_3_1", u"P(X\\geq1)=1-(1-p)^2"},
    {"extra_الاحتمالات_3_2", u"P(A\\cup B)=P(A)+P(B)-P(A)P(B)"},
    {"extra_المتتاليات_1_0", u"u_n=u_0+nr"},
    {"extra_المتتاليات_1_1", u"u_n=u_0+nr"},
    {"extra_المتتاليات_1_2", u"u_n=u_0+nr"},
    {"extra_المتتاليات_2_0", u"u_n=u_0+nr,\\quad v_n=v_0q^n"},
    {"extra_المتتاليات_2_1", u"u_n=u_0+nr,\\quad v_n=v_0q^n"},
    {"extra_المتتاليات_2_2", u"u_n=u_0+nr,\\quad v_n=v_0q^n"},
    {"extra_المتتاليات_3_0", u"u_{n+k}=u_n+kr,\\quad S=u_0+u_1+u_2"},
    {"extra_المتتاليات_3_1", u"u_{n+k}=u_n+kr,\\quad S=u_0+u_1+u_2"},
    {"extra_المتتاليات_3_2", u"u_{n+k}=u_n+kr,\\quad S=u_0+u_1+u_2"},
    {"extra_الدوال_1_0", u"x\\mapsto f(x)"},
    {"extra_الدوال_1_1", u"x\\mapsto f(x)"},
    {"extra_الدوال_1_2", u"x\\mapsto f(x)"},
    {"extra_الدوال_2_0", u"x\\mapsto f(x)"},
    {"extra_الدوال_2_1", u"x\\mapsto f(x)"},
    {"extra_الدوال_2_2", u"x\\mapsto f(x)"},
    {"extra_الدوال_3_0", u"x\\mapsto f(x)"},
    {"extra_الدوال_3_1", u"x\\mapsto f(x)"},
    {"extra_الدوال_3_2", u"x\\mapsto f(x)"},
    {"extra_المثلثات_1_0", u"\\sin0=0,\\quad\\cos0=1,\\quad\\sin\\frac{\\pi}{2}=1"},
    {"extra_المثلثات_1_1", u"\\sin0=0,\\quad\\cos0=1,\\quad\\sin\\frac{\\pi}{2}=1"},
    {"extra_المثلثات_1_2", u"\\sin0=0,\\quad\\cos0=1,\\quad\\sin\\frac{\\pi}{2}=1"},
    {"extra_المثلثات_2_0", u"\\cos\\pi=-1,\\quad\\sin^2x+\\cos^2x=1"},
    {"extra_المثلثات_2_1", u"\\cos\\pi=-1,\\quad\\sin^2x+\\cos^2x=1"},
    {"extra_المثلثات_2_2", u"\\cos\\pi=-1,\\quad\\sin^2x+\\cos^2x=1"},
    {"extra_المثلثات_3_0", u"\\cos\\frac{\\pi}{3}=\\sin\\frac{\\pi}{6}=\\frac12"},
    {"extra_المثلثات_3_1", u"\\cos\\frac{\\pi}{3}=\\sin\\frac{\\pi}{6}=\\frac12"},
    {"extra_المثلثات_3_2", u"\\cos\\frac{\\pi}{3}=\\sin\\frac{\\pi}{6}=\\frac12"},
    {"extra_المعادلات_1_0", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_1_1", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_1_2", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_2_0", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_2_1", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_2_2", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_3_0", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_3_1", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_المعادلات_3_2", u"ax+b=c\\ \\Longrightarrow\\ x=\\frac{c-b}{a},\\ a\\ne0"},
    {"extra_الإحصاء_1_0", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الإحصاء_1_1", u"x_1\\leq x_2\\leq x_3,\\quad \\mathrm{Med}=x_2"},
    {"extra_الإحصاء_1_2", u"R=x_{max}-x_{min}"},
    {"extra_الإحصاء_2_0", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الإحصاء_2_1", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الإحصاء_2_2", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الإحصاء_3_0", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الإحصاء_3_1", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الإحصاء_3_2", u"\\overline x=\\frac{\\sum n_ix_i}{\\sum n_i}"},
    {"extra_الهندسة_1_0", u"P=2(L+l)"},
    {"extra_الهندسة_1_1", u"S=Ll"},
    {"extra_الهندسة_1_2", u"S=\\frac{bh}{2}"},
    {"extra_الهندسة_2_0", u"S=\\pi r^2"},
    {"extra_الهندسة_2_1", u"P=2\\pi r"},
    {"extra_الهندسة_2_2", u"BC^2=AB^2+AC^2"},
    {"extra_الهندسة_3_0", u"V=Llh"},
    {"extra_الهندسة_3_1", u"S'=k^2S"},
    {"extra_الهندسة_3_2", u"V=\\pi r^2h"},
    {"extra_الأعداد المركبة_1_0", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_1_1", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_1_2", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_2_0", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_2_1", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_2_2", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_3_0", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_3_1", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_الأعداد المركبة_3_2", u"i^2=-1,\\quad z\\overline z=|z|^2=a^2+b^2"},
    {"extra_التكامل_1_0", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_1_1", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_1_2", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_2_0", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_2_1", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_2_2", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_3_0", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_3_1", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_التكامل_3_2", u"\\int_a^b f(x)\\,dx=F(b)-F(a),\\quad F'=f"},
    {"extra_النسب المئوية_1_0", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_1_1", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_1_2", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_2_0", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_2_1", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_2_2", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_3_0", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_3_1", u"p\\%=\\frac{p}{100}"},
    {"extra_النسب المئوية_3_2", u"p\\%=\\frac{p}{100}"},
};

// Gives the key under which a question's row stands in HELD. The order of the tests matters: an id
// carried by the question wins, then the reflex mode, then level 3, and what remains is told apart
// by topic and serial.
QString held_id(const RunnerQuestion& q) {
    if (q.template_id) return *q.template_id;
    // A reflex question without an operation becomes "reflex_-1", which has no row, so the mistake
    // surfaces in the lookup and not as a wrong match.
    if (q.mode == QStringLiteral("reflex")) return QStringLiteral("reflex_%1").arg(q.operation.value_or(-1));
    // An empty difficulty does not compare equal to 3, so questions made without a level fall
    // through to the next line. At level 3 the template depends on the topic alone and the serial
    // plays no part.
    if (q.difficulty == 3) return QStringLiteral("core3_%1").arg(q.topic);
    // Two templates per topic take turns with the serial: topic 1 with serial 4 is "core_1_0",
    // with serial 5 "core_1_1". Levels 1 and 2 share these rows.
    return QStringLiteral("core_%1_%2").arg(q.topic).arg(q.serial % 2);
}

// A template as a pattern: each %d a (possibly negative) number, %% one percent sign.
QRegularExpression pattern_of(const char16_t* pattern) {
    const QString p = QString::fromUtf16(pattern);
    // Anchored here and with $ at the end, so the whole text has to fit. Without the anchors a
    // template could match inside a longer formula and hide surplus text.
    QString re = QStringLiteral("^");
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == u'%' && i + 1 < p.size() && p[i + 1] == u'd') {
            // The sign belongs to the number, so "%d-%d=?" reads "-4-12=?" as −4 and 12, the
            // hyphen between them being the literal one. The group is what later hands the number
            // to the answer function.
            re += QStringLiteral("(-?\\d+)");
            // Steps over the d, which would otherwise be demanded as a literal letter after the
            // number.
            ++i;
        } else if (p[i] == u'%' && i + 1 < p.size() && p[i + 1] == u'%') {
            // The percent sign has no special meaning in a regular expression and needs no escape.
            re += QStringLiteral("%");
            ++i;
        } else {
            // TeX is full of characters that mean something in a regular expression, such as \, {,
            // (, +, ^ and ?. Escaped one by one they match only themselves; a bare "=?" would mean
            // an optional equals sign.
            re += QRegularExpression::escape(QString(p[i]));
        }
    }
    return QRegularExpression(re + QLatin1Char('$'));
}

// Joins each id to its compiled pattern and answer function. Callers get a reference to a table
// that lives until the program ends.
const std::map<QString, std::pair<QRegularExpression, double (*)(C)>>& held() {
    // Built on the first call only. The sweep looks up thousands of questions, and compiling the
    // expressions afresh for each would be a waste.
    static const auto table = [] {
        std::map<QString, std::pair<QRegularExpression, double (*)(C)>> t;
        // Assignment through the key means that a repeated id would silently replace the earlier
        // row here. The count at the end of the sweep test is what brings that to light.
        for (const Held& h : HELD) t[QString::fromUtf8(h.id)] = {pattern_of(h.pattern), h.answer};
        return t;
    }();
    return table;
}

// What in a TeX text the math label would not take: an unknown command (shown as its bare
// name), an unbalanced brace.
QStringList tex_faults(const QString& tex) {
    // Commands that shape the layout and are accepted by name here, beside the three tables of
    // MathSymbols. A new layout command in a template has to be added, or it is reported as
    // unknown.
    static const QSet<QString> structural = {"frac", "sqrt", "mathrm", "int", "sum", "overline"};
    QStringList faults;
    int depth = 0;
    for (qsizetype i = 0; i < tex.size(); ++i) {
        const QChar c = tex[i];
        if (c == u'{') ++depth;
        // The depth only drops when the character is a closing brace, because && stops before the
        // decrement otherwise. This check catches "}{", whose depth is back at 0 by the end and
        // would pass the balance test below.
        if (c == u'}' && --depth < 0) faults << QStringLiteral("closing brace first");
        if (c != u'\\' || i + 1 >= tex.size()) continue;
        // A command name runs over ASCII letters only, so "\frac12" is read as frac and an Arabic
        // letter straight after a command is not swallowed.
        qsizetype end = i + 1;
        while (end < tex.size() && tex[end].isLetter() && tex[end].unicode() < 128) ++end;
        // With no letter after the backslash the command is that single character, as in "\," or
        // "\%", and it is looked up in the same tables.
        const QString name = end == i + 1 ? QString(tex[i + 1]) : tex.mid(i + 1, end - i - 1);
        if (!structural.contains(name) && !MathSymbols::SYMBOLS().contains(name) &&
            !MathSymbols::EXTRA_SYMBOLS().contains(name) && !MathSymbols::FUNCS().contains(name))
            faults << QLatin1Char('\\') + name;
        // Jumps to the last character of the command and the loop's own step then goes past it.
        // For "\ln(" starting at 0, end is 3, i becomes 2 and reading goes on at the bracket. A
        // brace that is itself the command is skipped too and so does not count towards the depth.
        i = end == i + 1 ? i + 1 : end - 1;
    }
    // Catches groups left open. A surplus closing brace may be reported both here and above, which
    // does no harm as an empty list is the only pass.
    if (depth != 0) faults << QStringLiteral("unbalanced braces");
    // An independent second opinion: the scan above knows names and braces only, while the label's
    // own parser has to yield a tree from the whole text.
    if (!MathParser::_parse_string(tex)) faults << QStringLiteral("no tree");
    return faults;
}

// Every key of a question, so two can be compared whole.
QString describe(const RunnerQuestion& q) {
    // Joined in a fixed order into one string, so a single comparison covers the question and a
    // failure prints both sides in full.
    QStringList parts{q.prompt, q.formula, q.explanation, q.skill, q.year};
    for (int o : q.options) parts << QString::number(o);
    // −99 stands in for an absent number, so a missing variant does not look like variant 0.
    for (int n : {q.correct, q.value, q.a, q.b, q.x, q.serial, q.topic, q.difficulty.value_or(-99), q.variant.value_or(-99),
                  q.operation.value_or(-99), int(q.domain_positive.value_or(false))})
        parts << QString::number(n);
    // The dash keeps an absent text apart from an empty one. That matters for the answer unit,
    // which topic bank questions carry even when it is empty.
    parts << q.template_id.value_or("-") << q.mode.value_or("-") << q.rule_formula.value_or("-")
          << q.answer_unit.value_or("-");
    return parts.join(QLatin1Char('|'));
}

// The questions of every generator, topic and level over many seeds.
std::vector<RunnerQuestion> sweep(int seeds) {
    // Collects everything before anything is checked, in an order fixed by the seeds, so a failing
    // draw comes back on the next run.
    std::vector<RunnerQuestion> all;
    for (int seed = 0; seed < seeds; ++seed) {
        // One generator per seed, shared by all calls of that round. The cast is needed because
        // braces refuse the narrowing from a signed int variable to the unsigned seed.
        std::mt19937 r{quint32(seed)};
        // Walks the third argument of the stage generator through 0…5. Over 400 seeds each value
        // comes up 66 or 67 times, at all three levels and for all topics.
        const int n = seed % 6;
        for (int level = 1; level <= 3; ++level) {
            for (int t = 0; t < M::TOPICS_4.size(); ++t) all.push_back(M::make_stage_question("4AM", level, n, t, r));
            for (int t = 0; t < M::TOPICS_3AS_STAGE.size(); ++t)
                all.push_back(M::make_stage_question("3AS", level, n, t, r));
        }
        // The generator without a level, for both parities of the serial, since that parity
        // selects the template.
        for (int t = 0; t < 3; ++t)
            for (int serial = 0; serial < 2; ++serial) all.push_back(M::make_question("4AM", t, r, serial));
        // Reflex questions for six rounds and each of the three operations, 18 per seed.
        for (int round = 0; round < 6; ++round)
            for (int op = 0; op < 3; ++op) all.push_back(M::make_reflex_question("3AS", round, op, r));
    }
    return all;
}

// A leftover "%%" counts as a fault too, as the formatter should have turned it into one sign. A
// single percent sign is let through because explanations may end in a percentage.
bool no_placeholder(const QString& text) {
    return !text.contains(QLatin1String("%d")) && !text.contains(QLatin1String("%s")) &&
           !text.contains(QLatin1String("%%"));
}
// In TeX a percent sign is always the escaped one.
bool percent_escaped(const QString& tex) {
    // The test for position 0 comes first and keeps the look at the previous character inside the
    // text. An unescaped sign would start a comment in TeX and swallow the rest of the line.
    for (qsizetype i = 0; i < tex.size(); ++i)
        if (tex[i] == u'%' && (i == 0 || tex[i - 1] != u'\\')) return false;
    return true;
}

// Pins down the formatter on which the generated texts rest: numbers and strings mixed in one
// list, a negative number with its sign, "%%" reduced to one sign, and unknown or trailing percent
// signs left as they were.
TEST(RunnerQuestionsTest, FormatterFillsInOrder) {
    using RunnerFormat::fill;
    const QString key = QStringLiteral("الهندسة");
    // Both members are strings, so the formatter runs while the table is being filled and the loop
    // below only compares.
    const struct {
        QString got, want;
    } cases[] = {
        {fill(u"%d+%d=?", {3, 4}), "3+4=?"},
        {fill(u"%d-%d=?", {-4, 12}), "-4-12=?"},
        {fill(u"P(A)=\\frac{%d}{10}=?\\%%", {7}), "P(A)=\\frac{7}{10}=?\\%"},
        {fill(u"extra_%s_%d_%d", {key, 2, 1}), QStringLiteral("extra_الهندسة_2_1")},
        {fill(u"النتيجة %d%s.", {30, QStringLiteral("%")}), QStringLiteral("النتيجة 30%.")},
        {fill(u"%d and %d", {5}), "5 and %d"},  // a short list leaves the hole visible
        {fill(u"100%", {}), "100%"},
        {fill(u"%x%", {1}), "%x%"},
    };
    // Expectations and not assertions, so one wrong case does not hide the ones after it.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Identifies each question, checks its form, solves it from the formula text alone, and then
// checks the keys and texts that belong to its mode. Assertions guard the steps that would
// otherwise index or dereference something missing; the other checks go on after a failure.
TEST(RunnerQuestionsTest, EveryTemplateOverManyDraws) {
    // Variants are drawn, so the number of seeds has to be large enough for each of them to come
    // up. Cutting it down could make the completeness check at the end fail with no fault in the
    // generators.
    const std::vector<RunnerQuestion> all = sweep(400);
    QSet<QString> seen;
    for (const RunnerQuestion& q : all) {
        const QString id = held_id(q);
        // Adds the id and the formula to any failure inside this round of the loop; the bare
        // messages would not tell which of the many questions went wrong.
        SCOPED_TRACE(qPrintable(id + QLatin1Char(' ') + q.formula));
        seen << id;
        // Options: three different whole numbers, the answer at `correct`.
        ASSERT_EQ(q.options.size(), 3u);
        // Compared pair by pair, since "different" has to hold for all three pairs: 4, 5, 4 would
        // pass if only neighbours were looked at.
        EXPECT_NE(q.options[0], q.options[1]);
        EXPECT_NE(q.options[0], q.options[2]);
        EXPECT_NE(q.options[1], q.options[2]);
        // Both bounds are assertions because the next check uses the value as an index.
        ASSERT_GE(q.correct, 0);
        ASSERT_LE(q.correct, 2);
        // Together with the three inequalities this makes exactly one option right.
        EXPECT_EQ(q.options[std::size_t(q.correct)], q.value);
        // Filled texts, TeX the label takes.
        for (const QString& text : {q.prompt, q.explanation, q.skill, q.template_id.value_or(QString())})
            EXPECT_TRUE(no_placeholder(text)) << qPrintable(text);
        EXPECT_TRUE(no_placeholder(q.formula));
        EXPECT_TRUE(percent_escaped(q.formula));
        // Compared with an empty list instead of asking for emptiness, so a failure prints the
        // faults themselves.
        EXPECT_EQ(tex_faults(q.formula), QStringList());
        EXPECT_FALSE(q.prompt.isEmpty());
        EXPECT_FALSE(q.explanation.isEmpty());
        if (q.rule_formula) {
            EXPECT_FALSE(q.rule_formula->isEmpty());
            EXPECT_TRUE(percent_escaped(*q.rule_formula));
            EXPECT_EQ(tex_faults(*q.rule_formula), QStringList()) << qPrintable(*q.rule_formula);
        }
        // The answer found again from the numbers shown.
        const auto found = held().find(id);
        // An id without a row ends the test here, before the iterator is dereferenced. This is how
        // a template unknown to HELD is noticed.
        ASSERT_NE(found, held().end());
        const auto match = found->second.first.match(q.formula);
        // The formula must have the shape of its template, otherwise there are no numbers to solve
        // with and the rows would read past the end of the list.
        ASSERT_TRUE(match.hasMatch());
        std::vector<int> numbers;
        // Group 0 is the whole match, so the numbers start at 1, in the order in which they are
        // shown.
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) numbers.push_back(match.captured(i).toInt());
        // For "core_0_1" and the text "4x+3=19" the list is 4, 3, 19, and the search finds
        // 4×4+3−19=0, so the answer is 4. Neither the options nor the question's stored value
        // takes part in this.
        const double answer = found->second.second(numbers);
        // Wide enough for the error of differences, near-limits and integration, yet a thousand
        // times narrower than the gap to the next whole number.
        EXPECT_NEAR(answer, q.value, 1e-3);

        // The keys of each kind of generator.
        const QString mode = q.mode.value_or(QString());
        // Topic bank questions are the ones with a unit and a rule from BANK_RULES; several checks
        // below depend on this flag.
        const bool bank = mode == QLatin1String("topic_adventure");
        // Presence is compared in both directions: the key must be there for its own mode and
        // absent for the rest. An empty unit still counts as present.
        EXPECT_EQ(bool(q.answer_unit), bank);
        EXPECT_EQ(bool(q.domain_positive), mode == QLatin1String("curriculum_3as"));
        EXPECT_EQ(bool(q.operation), mode == QLatin1String("reflex"));
        // The curriculum and the topic bank name their templates themselves; for the other kinds
        // held_id has to work the id out. A rule formula goes with a template id and is missing
        // without one.
        EXPECT_EQ(bool(q.template_id), bank || mode == QLatin1String("curriculum_3as"));
        EXPECT_EQ(bool(q.rule_formula), bool(q.template_id));
        if (bank) {
            const QString unit = *q.answer_unit;
            // All probability questions ask for a percentage, but in the percentages topic only
            // variant 2 does, the one whose formulas end in "=?\%". The others there ask for an
            // amount and carry no unit.
            const bool percent = q.skill == QStringLiteral("الاحتمالات") ||
                                 (q.skill == QStringLiteral("النسب المئوية") && q.variant == 2);
            // Circle area, circumference and cylinder volume, whose value is the factor of π:
            // radius 3 gives an area with value 9 and unit π. The other six geometry templates
            // have plain numbers.
            const bool pi = q.skill == QStringLiteral("الهندسة") &&
                            (*q.template_id == QStringLiteral("extra_الهندسة_2_0") ||
                             *q.template_id == QStringLiteral("extra_الهندسة_2_1") ||
                             *q.template_id == QStringLiteral("extra_الهندسة_3_2"));
            EXPECT_EQ(unit, percent ? QStringLiteral("%") : pi ? QStringLiteral("π") : QString());
            // Ties the explanation to the answer: value, unit and full stop must follow the word
            // directly, so a text that states another result or leaves out the unit fails.
            EXPECT_TRUE(q.explanation.contains(QStringLiteral("النتيجة %1%2.").arg(q.value).arg(unit)));
            // The wrong options have to be possible percentages as well; one of 110 or −10 could
            // be ruled out without any calculation.
            if (percent)
                for (int o : q.options) EXPECT_TRUE(o >= 0 && o <= 100) << o;
        } else {
            // Outside the topic bank no answer is a percentage, so any percent sign here would be
            // a stray one or the rest of a placeholder.
            EXPECT_FALSE(q.explanation.contains(QLatin1Char('%')));
        }
        if (bank) {
            // A linear search by id. The table is an array of an unnamed type, hence the generic
            // lambda.
            const auto rule = std::find_if(std::begin(BANK_RULES), std::end(BANK_RULES),
                                           [&](const auto& row) { return QString::fromUtf8(row.id) == id; });
            // Asserted before the row is used, as the end of the array must not be dereferenced.
            ASSERT_NE(rule, std::end(BANK_RULES));
            EXPECT_EQ(*q.rule_formula, QString::fromUtf16(rule->rule));
        }
        if (mode == QLatin1String("curriculum_3as")) {
            const auto texts = std::find_if(std::begin(TEXTS_3AS), std::end(TEXTS_3AS),
                                            [&](const Texts& row) { return QString::fromUtf8(row.id) == id; });
            ASSERT_NE(texts, std::end(TEXTS_3AS));
            // Only the shape is compared: the fixed words must agree and each %d must be a whole
            // number.
            EXPECT_TRUE(pattern_of(texts->explanation).match(q.explanation).hasMatch()) << qPrintable(q.explanation);
            // A null rule marks the plain arithmetic topic, whose rule depends on the numbers
            // drawn and is checked below.
            if (texts->rule) EXPECT_EQ(*q.rule_formula, QString::fromUtf16(texts->rule));
            // Binds the id to the three separate fields: level 2, topic 4, variant 1 must read
            // "2_4_1". Otherwise a question could be solved by the right row and still report the
            // wrong topic.
            EXPECT_EQ(*q.template_id, QStringLiteral("%1_%2_%3").arg(*q.difficulty).arg(q.topic).arg(*q.variant));
            // Arithmetic has no general rule to quote, so the solved line takes its place: "3+4=?"
            // with value 7 must show "3+4=7".
            if (q.topic == 3) {
                // A copy, because replace changes the string in place and the question is const.
                QString completed = q.formula;
                EXPECT_EQ(*q.rule_formula, completed.replace(QLatin1Char('?'), QString::number(q.value)));
            } else {
                // The rule is also available on its own by level, topic and variant, and both ways
                // must give the same text.
                EXPECT_EQ(*q.rule_formula, M::rule_3as(*q.difficulty, q.topic, *q.variant));
            }
        }
    }
    // Every template turned up, and nothing else did.
    for (const Held& h : HELD) EXPECT_TRUE(seen.contains(QString::fromUtf8(h.id))) << h.id;
    // With every row already seen, equal counts mean that no further id turned up and that no id
    // stands twice in HELD.
    EXPECT_EQ(seen.size(), qsizetype(std::size(HELD)));
}

// Two generators with the same seed go through the same calls, and the questions must agree in all
// the parts that describe writes out. A source of chance other than the generator passed in would
// show up here.
TEST(RunnerQuestionsTest, SameStateSameQuestion) {
    std::mt19937 first(99), second(99);
    // Filled by a lambda called on the spot, so the reference list can be const. It is complete
    // before the second generator is touched, which would bring out state carried over between
    // calls.
    const std::vector<RunnerQuestion> a = [&] {
        std::vector<RunnerQuestion> out;
        // Topics 0…13, then the three reflex operations. The literal 14 is also the offset used in
        // the comparison, so the loops have to change together.
        for (int t = 0; t < 14; ++t) out.push_back(M::make_stage_question("3AS", 3, 1, t, first));
        for (int op = 0; op < 3; ++op) out.push_back(M::make_reflex_question("4AM", 4, op, first));
        return out;
    }();
    // Same arguments and same order as above, so both calls of a pair start from equal generator
    // states.
    for (int t = 0; t < 14; ++t) EXPECT_EQ(describe(a[std::size_t(t)]), describe(M::make_stage_question("3AS", 3, 1, t, second)));
    // The reflex questions stand behind the 14 stage questions, at indices 14 to 16.
    for (int op = 0; op < 3; ++op)
        EXPECT_EQ(describe(a[std::size_t(14 + op)]), describe(M::make_reflex_question("4AM", 4, op, second)));
}

}  // namespace
