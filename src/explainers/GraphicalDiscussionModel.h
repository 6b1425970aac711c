#pragma once
#include <QString>
#include <vector>

// The equation x^3 - 3x = m discussed by the crossings of the curve of f with the line y = m:
// how many real solutions it has, the solutions themselves, and the result text.
class GraphicalDiscussionModel {
public:
    static constexpr double EPS = 1e-8;
    // Two solutions closer than this count as one.
    static constexpr double SAME_ROOT = 0.000001;

    static double f(double x) { return x * x * x - 3 * x; }
    static int count_solutions(double m);
    // Ascending and distinct; empty when m is no finite number.
    static std::vector<double> roots(double m);
    // Empty when m is no finite number.
    static QString result_source(double m);
    static QString count_text(int count);
};
