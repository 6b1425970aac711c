/*
 * Solves x^3 - 3x = m and words the answer as Arabic text with math source. result_source takes
 * the number of solutions from count_solutions and, away from the special levels -2, 0 and 2, the
 * values from roots. The two work by separate means: a threshold on m gives the count, bisection
 * gives the values.
 */
#include "explainers/GraphicalDiscussionModel.h"

#include "explainers/UnitCircleModel.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

int GraphicalDiscussionModel::count_solutions(double m) {
    // f turns at (-1, 2) and (1, -2): a line through a turning point touches the curve there.
    if (std::abs(std::abs(m) - 2) < EPS) return 2;
    return std::abs(m) < 2 ? 3 : 1;
}

std::vector<double> GraphicalDiscussionModel::roots(double m) {
    std::vector<double> found;
    if (!std::isfinite(m)) return found;
    const auto add = [&found](double x) {
        for (const double y : found)
            if (std::abs(x - y) < SAME_ROOT) return;
        found.push_back(x);
    };
    // The bound puts the outer ends beyond the outermost roots: for m = 3 it is 7, where f(7) - 3
    // = 319 and f(-7) - 3 = -325.
    const double bound = std::max(3.0, std::abs(m) + 4);
    // f is monotonic on each bracket, so each holds at most one root.
    const double brackets[3][2] = {{-bound, -1}, {-1, 1}, {1, bound}};
    for (const auto& bracket : brackets) {
        double a = bracket[0], b = bracket[1];
        double fa = f(a) - m;
        const double fb = f(b) - m;
        bool ended = false;
        if (std::abs(fa) < EPS) add(a), ended = true;
        if (std::abs(fb) < EPS) add(b), ended = true;
        // A root on a bracket end is already added, so bisection is skipped. At m = 2 the first
        // two brackets both report -1, which add keeps once, and the third bisects to 2.
        if (fa * fb >= 0 || ended) continue;
        for (int k = 0; k < 72; ++k) {
            const double mid = (a + b) / 2, fm = f(mid) - m;
            if (fa * fm <= 0) {
                b = mid;
            } else {
                a = mid;
                fa = fm;
            }
        }
        add((a + b) / 2);
    }
    std::sort(found.begin(), found.end());
    return found;
}

QString GraphicalDiscussionModel::count_text(int count) {
    switch (count) {
    case 1: return QStringLiteral("حلّ واحد");
    case 2: return QStringLiteral("حلّان مختلفان");
    default: return QStringLiteral("ثلاثة حلول مختلفة");
    }
}

QString GraphicalDiscussionModel::result_source(double m) {
    if (!std::isfinite(m)) return {};
    const QString first = QStringLiteral("عند $m=%1$: %2.").arg(UnitCircleModel::decimal_text(m, 2), count_text(count_solutions(m)));
    const auto near = [m](double target) { return std::abs(m - target) < std::max(0.00001, 0.00001 * std::abs(m)); };
    QString second;
    if (near(2)) {
        second = QStringLiteral("حلول دقيقة: $x=-1$ أو $x=2$. نقطة التماس تُعدّ مرة واحدة.");
    } else if (near(-2)) {
        second = QStringLiteral("حلول دقيقة: $x=-2$ أو $x=1$. نقطة التماس تُعدّ مرة واحدة.");
    } else if (std::abs(m) < 0.00001) {
        second = QStringLiteral("حلول دقيقة: $x=-\\sqrt3$، $x=0$، $x=\\sqrt3$.");
    } else {
        // An ordinary level lists its roots in ascending order: m = 1 has three, near -1.53, -0.35
        // and 1.88.
        QStringList parts;
        for (const double x : roots(m)) parts << QStringLiteral("$x\\approx%1$").arg(UnitCircleModel::decimal_text(x, 2));
        second = QStringLiteral("فواصل تقريبية: ") + parts.join(QStringLiteral("، "));
    }
    return first + QLatin1Char('\n') + second;
}
