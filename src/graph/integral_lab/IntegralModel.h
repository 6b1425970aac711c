#pragma once
#include <QString>
#include <array>

// The integral lab's five fixed integrands: f, its reference curve g (the x axis but for id 4)
// and the exact primitive P of f − g. No state; every value is in closed form. An id outside
// 0..4 reads 0 everywhere.
class IntegralModel {
public:
    static constexpr int COUNT = 5;
    static const std::array<QString, COUNT> NAMES;  // the picker's texts
    static const std::array<QString, COUNT> FORMS;  // TeX of f (and g)
    static const std::array<QString, COUNT> PRIMS;  // TeX of the primitive

    static double f(int id, double x);
    static double g(int id, double x);
    static double primitive(int id, double x);
    // The oriented integral of f − g from a to b: P(b) − P(a).
    static double integral(int id, double a, double b);
    // The geometric area between f and g over the interval between a and b, in either order:
    // cut where f − g changes sign, absolute values summed.
    static double area(int id, double a, double b);
};
