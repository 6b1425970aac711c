/*
 * Evaluates five fixed functions, their reference curves and the primitives of the difference,
 * from which it derives the oriented integral and the geometric area. integral() subtracts two
 * primitive values, and area() adds up absolute integrals over the pieces that splits() marks out.
 * The id indexes the text tables and selects the switch cases alike, so a changed function needs
 * its texts, f or g, primitive and splits changed together.
 */
#include "graph/integral_lab/IntegralModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

const std::array<QString, IntegralModel::COUNT> IntegralModel::NAMES{
    QStringLiteral("المربّع · x²"),
    QStringLiteral("المستقيم · x"),
    QStringLiteral("تغيّر الإشارة · x² − 1"),
    QStringLiteral("الدالة الخطية · 2x + 1"),
    QStringLiteral("بين منحنيين · x و x²"),
};

const std::array<QString, IntegralModel::COUNT> IntegralModel::FORMS{
    QStringLiteral("f(x)=x^2"),
    QStringLiteral("f(x)=x"),
    QStringLiteral("f(x)=x^2-1"),
    QStringLiteral("f(x)=2x+1"),
    QStringLiteral("f(x)=x,\\quad g(x)=x^2"),
};

const std::array<QString, IntegralModel::COUNT> IntegralModel::PRIMS{
    QStringLiteral("F(x)=\\frac{x^3}{3}"),
    QStringLiteral("F(x)=\\frac{x^2}{2}"),
    QStringLiteral("F(x)=\\frac{x^3}{3}-x"),
    QStringLiteral("F(x)=x^2+x"),
    QStringLiteral("H(x)=\\frac{x^2}{2}-\\frac{x^3}{3}"),
};

namespace {
// Where f − g changes sign (id 0's 0 is a contact: cutting there changes nothing).
std::vector<double> splits(int id) {
    // Has to list each sign change of f − g: area() counts on one sign per piece, as otherwise
    // positive and negative parts would cancel inside it.
    switch (id) {
    case 0: return {0.0};
    case 1: return {0.0};
    case 2: return {-1.0, 1.0};
    case 3: return {-0.5};
    case 4: return {0.0, 1.0};
    default: return {};
    }
}
}  // namespace

double IntegralModel::f(int id, double x) {
    switch (id) {
    case 0: return x * x;
    case 1: return x;
    case 2: return x * x - 1.0;
    case 3: return 2.0 * x + 1.0;
    case 4: return x;
    default: return 0.0;
    }
}

double IntegralModel::g(int id, double x) { return id == 4 ? x * x : 0.0; }

double IntegralModel::primitive(int id, double x) {
    switch (id) {
    case 0: return x * x * x / 3.0;
    case 1: return x * x / 2.0;
    case 2: return x * x * x / 3.0 - x;
    case 3: return x * x + x;
    case 4: return x * x / 2.0 - x * x * x / 3.0;
    default: return 0.0;
    }
}

double IntegralModel::integral(int id, double a, double b) { return primitive(id, b) - primitive(id, a); }

// For id 2 from 0 to 2 the cuts are 0, 1, 2 and the sum is |−2/3| + |4/3| = 2, while the oriented
// integral is 2/3. Equal bounds give 0.
double IntegralModel::area(int id, double a, double b) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    std::vector<double> cuts{lo};
    for (double s : splits(id))
        if (s > lo && s < hi) cuts.push_back(s);
    cuts.push_back(hi);
    std::sort(cuts.begin(), cuts.end());
    double sum = 0.0;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) sum += std::fabs(integral(id, cuts[i], cuts[i + 1]));
    return sum;
}
