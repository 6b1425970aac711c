// The full study's columns and the summary under its table.
#include "graph/GraphCalculatorGame.h"

#include "graph/GraphAnalysis.h"

#include <algorithm>
#include <cmath>

void GraphCalculatorGame::_merge_break(std::vector<StudyBreak>& list, double x, bool StudyBreak::*flag) {
    for (auto& entry : list)
        if (std::abs(entry.x - x) < STUDY_MERGE) {
            entry.*flag = true;
            return;
        }
    StudyBreak entry;
    entry.x = x;
    entry.*flag = true;
    list.push_back(entry);
}

std::vector<StudyBreak> GraphCalculatorGame::_study_breaks(const Expr& f, const Expr& fp, double a, double b,
                                                          const std::vector<double>& excluded, bool /*neg_inf*/,
                                                          bool /*pos_inf*/) {
    const auto inside = [&](double x) { return x > a + STUDY_INSIDE && x < b - STUDY_INSIDE; };
    std::vector<StudyBreak> list;
    if (f)
        for (double x : GraphAnalysis::find_roots(f, a, b))
            if (inside(x)) _merge_break(list, x, &StudyBreak::root);
    for (double x : excluded)
        if (inside(x)) _merge_break(list, x, &StudyBreak::pole);
    if (fp)
        for (double x : GraphAnalysis::find_roots(fp, a, b))
            if (inside(x)) _merge_break(list, x, &StudyBreak::crit);
    if (list.size() > size_t(STUDY_MAX_BREAKS)) {
        std::stable_sort(list.begin(), list.end(),
                         [](const StudyBreak& l, const StudyBreak& r) { return std::abs(l.x) < std::abs(r.x); });
        list.resize(STUDY_MAX_BREAKS);
    }
    std::sort(list.begin(), list.end(), [](const StudyBreak& l, const StudyBreak& r) { return l.x < r.x; });
    StudyBreak lo, hi;
    lo.x = a;
    hi.x = b;
    list.insert(list.begin(), lo);
    list.push_back(hi);
    return list;
}

GraphCalculatorGame::StudyPlan GraphCalculatorGame::_study_plan(const Expr& f, const Expr& fp, const Domain& domain,
                                                                 double a, double b, bool neg_inf, bool pos_inf) {
    StudyPlan plan;
    plan.pieces = GraphAnalysis::clip_to_domain(domain, a, b, neg_inf, pos_inf);
    if (plan.pieces.empty()) return plan;
    plan.empty = false;
    plan.excluded = GraphAnalysis::forbidden_points_of(plan.pieces);
    if (plan.excluded.size() > size_t(STUDY_MAX_EXCLUDED)) {
        std::stable_sort(plan.excluded.begin(), plan.excluded.end(),
                         [](double l, double r) { return std::abs(l) < std::abs(r); });
        plan.excluded.resize(STUDY_MAX_EXCLUDED);
        std::sort(plan.excluded.begin(), plan.excluded.end());
    }
    plan.asymptote_points = plan.excluded;
    plan.breaks = _study_breaks(f, fp, a, b, plan.excluded, neg_inf, pos_inf);
    return plan;
}

namespace {

QString tagged_line(const char* colour, const QString& text) {
    return QStringLiteral("[color=") + QLatin1String(colour) + QStringLiteral("]") + text + QStringLiteral("[/color]");
}

QString point_list(const std::vector<StudyBreak>& breaks, bool StudyBreak::*flag) {
    QString out;
    for (const auto& entry : breaks)
        if (entry.*flag) out += QStringLiteral("x=") + GraphAnalysis::fmt(entry.x) + QStringLiteral("   ");
    return out;
}

}  // namespace

QString GraphCalculatorGame::_study_sign_summary(const std::vector<StudyBreak>& breaks) {
    const auto any = [&](bool StudyBreak::*flag) {
        return std::any_of(breaks.begin(), breaks.end(), [&](const StudyBreak& e) { return e.*flag; });
    };
    QStringList lines;
    if (!any(&StudyBreak::root)) {
        // Across an excluded point the sign may still change, so only the missing roots are told.
        lines << tagged_line("#9aa0c0", any(&StudyBreak::pole) ? QStringLiteral("لا جذور داخل المجال.")
                                                                : QStringLiteral("لا جذور داخل المجال — إشارة f ثابتة."));
    } else {
        lines << tagged_line("#8A5A12", QStringLiteral("جذور f (f=0): ") + point_list(breaks, &StudyBreak::root));
    }
    if (any(&StudyBreak::crit))
        lines << tagged_line("#A9761C", QStringLiteral("نقاط حرجة (f′=0): ") + point_list(breaks, &StudyBreak::crit));
    if (any(&StudyBreak::pole))
        lines << tagged_line("#7A5CFF", QStringLiteral("نقاط انقطاع (‖): ") + point_list(breaks, &StudyBreak::pole));
    lines << tagged_line("#9aa0c0",
                         QStringLiteral("الصف «إشارة f» يعطي إشارة الدالة، والصف الأوسط تغيّراتها حسب إشارة f′."));
    return lines.join(QLatin1Char('\n'));
}
