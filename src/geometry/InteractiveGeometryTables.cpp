// The board's modes by school year and its challenges, with the check that judges a challenge
// against the canvas's measures of the moment and the feedback after a miss.
#include "geometry/InteractiveGeometryGame.h"

#include <nlohmann/json.hpp>

#include <cmath>

using ordered_json = nlohmann::ordered_json;
using Game = InteractiveGeometryGame;

namespace {

// A key the canvas does not report raises no error: measured() then reads 999 and the challenge
// can't be passed. Both optionals are filled here, so the fallbacks of 0 and 0.1 in _evaluate
// don't come into play for these rows.
Game::Challenge measure(const char* key, double target, double tol, const QString& text) {
    Game::Challenge c;
    c.form = Game::Challenge::MEASURE;
    c.key = QString::fromLatin1(key);
    c.target = target;
    c.tol = tol;
    c.text = text;
    return c;
}

// Carries no target or tolerance. The verdict rests on the "right_vertex" string in the metrics,
// so how close to 90° counts as right is settled by whoever fills them.
Game::Challenge right(const char* vertex) {
    Game::Challenge c;
    c.form = Game::Challenge::RIGHT_ANGLE;
    c.vertex = QString::fromLatin1(vertex);
    c.text = QStringLiteral("اسحب رؤوس المثلث حتى يصبح قائمًا في الرأس $%1$.").arg(c.vertex);
    return c;
}

// The tolerance applies to each coordinate separately and is not shown in the text. The numbers
// print in short form, so -2 appears as "-2", not "-2.00".
Game::Challenge midpoint(double tx, double ty, double tol) {
    Game::Challenge c;
    c.form = Game::Challenge::MIDPOINT;
    c.tx = tx;
    c.ty = ty;
    c.tol = tol;
    c.text = QStringLiteral("اسحب A و B حتى يصبح منتصف $[AB]$ هو النقطة $I(%1\\,;\\,%2)$.").arg(tx).arg(ty);
    return c;
}

// For display only; checks compare the unrounded value. With target 0.5 and tolerance 0.03, a
// reading of 0.534 shows as "0.53" yet misses by 0.034.
QString two(double v) { return QString::asprintf("%.2f", v); }

// THALES: M on [OA] at the ratio asked.
Game::Challenge thales(double t) {
    // A ratio of 0.33 is accepted from about 0.30 to 0.36, so an exact third passes.
    return measure("t", t, 0.03,
                   QStringLiteral("اسحب M على $[OA]$ حتى تصبح $\\dfrac{OM}{OA}\\approx %1$.").arg(two(t)));
}

// A length with the tolerance the check allows, as "AB = 5 (± 0.3)".
QString length_goal(const QString& name, double target, double tol) {
    // Only words the tolerance; the check uses the one handed to measure(). The two must be
    // changed together or the learner is told a different margin from the one applied.
    return QStringLiteral("$%1 = %2\\,(\\pm %3)$").arg(name).arg(target).arg(tol);
}

// Integers and floating values both count as numbers. An absent key, a null or a string gives the
// caller's fallback, and the lookup never adds a key.
double value_of(const ordered_json& m, const char* key, double missing) {
    const auto it = m.find(key);
    return it != m.end() && it->is_number() ? it->get<double>() : missing;
}

// Empty when there is no string to read, which matches none of the table's vertices.
QString right_vertex(const ordered_json& m) {
    const auto it = m.find("right_vertex");
    return it != m.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The measured value a measure row reads.
double measured(const Game::Challenge& c, const ordered_json& m) {
    // "_dy" is computed rather than looked up: ay = 2.1 and by = 2 give 0.1, inside the 0.2
    // allowed for a horizontal line.
    if (c.key == QLatin1String("_dy")) return value_of(m, "ay", 0.0) - value_of(m, "by", 0.0);
    // The largest target in the table is 270, so the 999 fallback lies outside every tolerance and
    // a missing metric fails. The temporary byte array lives until the call returns, so the
    // pointer stays valid.
    return value_of(m, c.key.toUtf8().constData(), 999.0);
}

}  // namespace

// Built on the first call and shared afterwards. The ids also index CHALLENGES() and form part of
// xp_key, so renumbering a mode would pair it with other challenges and other reward keys. Hints
// are plain text with Unicode symbols, while challenge texts carry TeX.
const QList<Game::BoardModeRow>& Game::MODES() {
    static const QList<BoardModeRow> rows{
        {0, QStringLiteral("طالس"), {QStringLiteral("4AM")},
         QStringLiteral("اسحب O أو A أو B لتغيير المثلّث، واسحب M على [OA]. القطعة (MN) تبقى موازية لـ (AB).")},
        {1, QStringLiteral("فيثاغورس"), {QStringLiteral("4AM")},
         QStringLiteral("اسحب الرؤوس A و B و C. عندما تصبح إحدى الزوايا قائمة يتحقّق a²+b²=c².")},
        {2, QStringLiteral("معلَم"), {QStringLiteral("4AM"), QStringLiteral("1AS"), QStringLiteral("2AS"), QStringLiteral("3AS")},
         QStringLiteral("اسحب النقطتين A و B (تلتصقان بالشبكة). تُعرض الإحداثيات والمنتصف والمسافة.")},
        {3, QStringLiteral("أشعّة"), {QStringLiteral("1AS"), QStringLiteral("2AS"), QStringLiteral("3AS")},
         QStringLiteral("اسحب A و B و C. تُرسم الأشعّة AB و AC ومجموعهما AB+AC (قاعدة متوازي الأضلاع).")},
        {4, QStringLiteral("الدائرة"), {QStringLiteral("2AS"), QStringLiteral("3AS")},
         QStringLiteral("اسحب P حول الدائرة المثلّثية. تُعرض θ و cosθ و sinθ و tanθ والزاوية المرافقة π−θ مباشرة.")},
        {5, QStringLiteral("المستقيم"), {QStringLiteral("1AS"), QStringLiteral("2AS")},
         QStringLiteral("اسحب A و B لتغيير المستقيم، واسحب C لاختبار انتمائها. يُحسب الميل m والمعادلة y = m·x + p.")},
        {6, QStringLiteral("جداء سلّمي"), {QStringLiteral("2AS"), QStringLiteral("3AS")},
         QStringLiteral("اسحب A و B و C. يُحسب الجداء السلّمي AB·AC والزاوية بين الشعاعين.")},
        {7, QStringLiteral("جيب التمام"), {QStringLiteral("4AM"), QStringLiteral("1AS")},
         QStringLiteral("اسحب A و B. المثلث يبقى قائمًا في C دائمًا. تُعرض الزاوية A و cos(A) = المجاور/الوتر مباشرة.")},
        {8, QStringLiteral("القطعة المتوسطة"), {QStringLiteral("4AM")},
         QStringLiteral("اسحب رؤوس المثلث A و B و C. النقطتان I و J منتصفا [AB] و [AC]: لاحظ أنّ IJ = BC/2 وأنّ (IJ) موازية لـ (BC).")},
        {9, QStringLiteral("الدائرة المحيطة"), {QStringLiteral("4AM")},
         QStringLiteral("اسحب الرؤوس حتى يصبح المثلث قائمًا: تظهر الدائرة المحيطة ومركزها منتصف الوتر.")},
        {10, QStringLiteral("مركّبات"), {QStringLiteral("3AS")},
         QStringLiteral("اسحب النقطة M. تُعرض لاحقتها z = a + bi والمرافق z̄ والمعيار |z| والعمدة arg(z) مباشرة.")},
    };
    return rows;
}

// Built once by the lambda, then read-only. Since position feeds xp_key, inserting or reordering
// rows makes existing keys point at different challenges; appending at the end of a list keeps
// them stable.
const std::array<QList<Game::Challenge>, Game::MODE_COUNT>& Game::CHALLENGES() {
    static const std::array<QList<Challenge>, MODE_COUNT> table = [] {
        std::array<QList<Challenge>, MODE_COUNT> t;
        // Neighbours in this order have ranges that don't meet, so one position of M can't solve
        // two in a row: 0.33 ends near 0.36 and 0.4 starts near 0.37. Ratios 0.2 and 0.25 do
        // overlap but are not adjacent.
        for (const double r : {0.5, 0.25, 0.75, 0.1, 0.2, 0.33, 0.4, 0.6, 0.67, 0.9}) t[0] << thales(r);

        const QString side = QStringLiteral("اسحب رأسًا من رؤوس المثلث حتى يصبح ");
        // The same metric may recur with another target: "ab" is asked for 5 at index 3 and for 8
        // at index 6, giving the separate keys "1_3" and "1_6".
        t[1] << right("A") << right("B") << right("C")
             << measure("ab", 5, 0.3, side + length_goal(QStringLiteral("AB"), 5, 0.3) + QStringLiteral("."))
             << measure("bc", 5, 0.3, side + length_goal(QStringLiteral("BC"), 5, 0.3) + QStringLiteral("."))
             << measure("ca", 6, 0.3, side + length_goal(QStringLiteral("CA"), 6, 0.3) + QStringLiteral("."))
             << measure("ab", 8, 0.3, side + length_goal(QStringLiteral("AB"), 8, 0.3) + QStringLiteral("."));

        const QString distance = QStringLiteral("اسحب A أو B حتى تصبح المسافة ");
        // Many positions satisfy each goal. A(0, 0) with B(3, 4) gives the distance 5, and A(-1,
        // -3) with B(-3, -1) gives the midpoint (-2, -2).
        t[2] << measure("dist", 5, 0.3, distance + length_goal(QStringLiteral("AB"), 5, 0.3) + QStringLiteral("."))
             << midpoint(0, 0, 0.3)
             << measure("_dy", 0, 0.2,
                        QStringLiteral("اسحب A أو B حتى يصبح المستقيم $(AB)$ أفقيًا: $y_A-y_B=0$."))
             << measure("dist", 4, 0.3, distance + length_goal(QStringLiteral("AB"), 4, 0.3) + QStringLiteral("."))
             << measure("dist", 8, 0.3, distance + length_goal(QStringLiteral("AB"), 8, 0.3) + QStringLiteral("."))
             << measure("ay", 0, 0.2, QStringLiteral("اسحب A إلى محور الفواصل: $y_A=0$."))
             << measure("by", 0, 0.2, QStringLiteral("اسحب B إلى محور الفواصل: $y_B=0$."))
             << measure("ax", 0, 0.2, QStringLiteral("اسحب A إلى محور التراتيب: $x_A=0$."))
             << midpoint(2, 0, 0.3) << midpoint(0, 2, 0.3) << midpoint(-2, -2, 0.3);

        const QString vec = QStringLiteral("اسحب B أو C حتى يصبح ");
        // Tolerances are on the determinant or product itself, not on an angle, so longer vectors
        // must be aligned more closely. The sign matters too: exchanging the two vectors turns a
        // determinant of 6 into -6, which is a separate challenge.
        t[3] << measure("det", 0, 0.3,
                        QStringLiteral("اسحب B أو C حتى يصبح الشعاعان مرتبطين خطّيًا: $\\det(\\vec{AB},\\vec{AC})=0$."))
             << measure("dot", 0, 0.4,
                        QStringLiteral("اسحب B أو C حتى يصبح الشعاعان متعامدين: $\\vec{AB}\\cdot\\vec{AC}=0$."))
             << measure("sum_y", 0, 0.25,
                        QStringLiteral("اجعل المجموع $\\vec{AB}+\\vec{AC}$ أفقيًا: ترتيبه $=0$."))
             << measure("sum_x", 0, 0.25,
                        QStringLiteral("اجعل المجموع $\\vec{AB}+\\vec{AC}$ عموديًا: فاصلته $=0$."))
             << measure("det", 6, 0.4, vec + QStringLiteral("$\\det(\\vec{AB},\\vec{AC})=6$."))
             << measure("det", -6, 0.4, vec + QStringLiteral("$\\det(\\vec{AB},\\vec{AC})=-6$."))
             << measure("dot", 4, 0.5, vec + QStringLiteral("$\\vec{AB}\\cdot\\vec{AC}=4$."))
             << measure("dot", -4, 0.5, vec + QStringLiteral("$\\vec{AB}\\cdot\\vec{AC}=-4$."))
             << measure("sum_y", 3, 0.3, QStringLiteral("اجعل ترتيب المجموع $\\vec{AB}+\\vec{AC}$ يساوي $3$."))
             << measure("sum_x", 4, 0.3, QStringLiteral("اجعل فاصلة المجموع $\\vec{AB}+\\vec{AC}$ تساوي $4$."));

        // The check takes a plain difference with no wrap at 360, so the 270° goal needs a
        // theta_deg between 266 and 274; a reading of -90 would not match.
        const auto angle = [](double deg) {
            return measure("theta_deg", deg, 4, QStringLiteral("اسحب P حتى تصبح $\\theta=%1^{\\circ}$.").arg(deg));
        };
        const QString p = QStringLiteral("اسحب P حتى يصبح ");
        // The trigonometric goals accept any angle with the right value: cosine 0.5 is met at 60°
        // and 300°, tangent 1 at 45° and 225°.
        t[4] << angle(30) << angle(90) << measure("cos", 0.5, 0.05, p + QStringLiteral("$\\cos\\theta=0.5$."))
             << measure("sin_minus_cos", 0, 0.06, p + QStringLiteral("$\\sin\\theta-\\cos\\theta=0$."))
             << angle(120) << angle(135) << angle(150) << angle(180)
             << measure("cos", -0.5, 0.05, p + QStringLiteral("$\\cos\\theta=-0.5$."))
             << measure("sin", 0.5, 0.05, p + QStringLiteral("$\\sin\\theta=0.5$."))
             << measure("tan", 1, 0.15, p + QStringLiteral("$\\tan\\theta=1$.")) << angle(270);

        // Steeper targets are given a wider tolerance, as the same small turn of the line changes
        // m more when it is steep. A slope of 3 passes from 2.75 to 3.25.
        const auto slope = [](double m, double tol) {
            return measure("m", m, tol, QStringLiteral("اسحب A أو B حتى يصبح الميل $m=%1$.").arg(m));
        };
        const auto intercept = [](double v) {
            return measure("p", v, 0.3, QStringLiteral("اسحب A أو B حتى يصبح الترتيب عند المبدأ $p=%1$.").arg(v));
        };
        t[5] << slope(1, 0.12)
             << measure("p", 0, 0.3, QStringLiteral("اسحب A أو B حتى يمرّ المستقيم بالمبدأ: $p=0$."))
             << measure("m", 0, 0.1, QStringLiteral("اسحب A أو B حتى يصبح المستقيم أفقيًا: $m=0$.")) << slope(-2, 0.2)
             << measure("c_dist", 0, 0.06, QStringLiteral("اسحب C حتى تنتمي إلى المستقيم $(AB)$."))
             << slope(2, 0.2) << slope(0.5, 0.12) << slope(-1, 0.12) << intercept(2) << intercept(-2) << slope(3, 0.25);

        // Mode 7 reads the same "angle_deg" key through at_a, so what the key measures depends on
        // the mode the metrics come from.
        const auto between = [](double deg, double tol) {
            return measure("angle_deg", deg, tol,
                           QStringLiteral("اسحب B أو C حتى تصبح الزاوية بين $\\vec{AB}$ و $\\vec{AC}$ تساوي $%1^{\\circ}$.")
                               .arg(deg));
        };
        const auto area = [](double a, double tol) {
            return measure("area", a, tol, QStringLiteral("اسحب الرؤوس حتى تصبح مساحة المثلث $S_{ABC}=%1$.").arg(a));
        };
        // The dot product margin depends on the lengths: with sides 3 and 4, a product of 0.5
        // passes at about 87.6°. The 90° challenge further on accepts 85° to 95° whatever the
        // lengths.
        t[6] << measure("dot", 0, 0.5, QStringLiteral("اسحب B أو C حتى يصبح $\\vec{AB}\\cdot\\vec{AC}=0$."))
             << between(60, 6) << between(120, 6) << area(6, 0.3) << between(90, 5) << between(45, 6) << between(30, 6)
             << area(4, 0.3) << area(8, 0.4)
             << measure("nu", 5, 0.3, QStringLiteral("اسحب B حتى يصبح طول الشعاع $\\vec{AB}$ يساوي $5$."))
             << measure("nv", 5, 0.3, QStringLiteral("اسحب C حتى يصبح طول الشعاع $\\vec{AC}$ يساوي $5$."));

        const auto at_a = [](double deg) {
            return measure("angle_deg", deg, 3,
                           QStringLiteral("اسحب A أو B حتى تصبح الزاوية $A$ تساوي $%1^{\\circ}$.").arg(deg));
        };
        // The margin is on the cosine, not the angle: 0.8 accepts 0.77 to 0.83, roughly 39.6° down
        // to 33.9°.
        const auto cos_a = [](double v) {
            return measure("cos", v, 0.03, QStringLiteral("اسحب A أو B حتى يصبح $\\cos A=%1$.").arg(v));
        };
        t[7] << at_a(60) << at_a(45) << cos_a(0.8) << at_a(30) << at_a(53) << at_a(75) << cos_a(0.6) << cos_a(0.9);

        const auto bc = [](double v, double tol) {
            return measure("bc", v, tol, QStringLiteral("اسحب B أو C حتى يصبح $BC=%1$.").arg(v));
        };
        // IJ is half of BC, so 0.15 here equals 0.3 on BC: the goal of 2.5 corresponds to BC
        // between 4.7 and 5.3.
        const auto ij = [](double v) {
            return measure("ij", v, 0.15, QStringLiteral("اسحب رؤوس المثلث حتى يصبح $IJ=%1$.").arg(v));
        };
        t[8] << bc(6, 0.25) << ij(2.5) << bc(8, 0.25) << bc(4, 0.25) << bc(7, 0.3) << ij(1.5) << ij(4) << bc(5, 0.25);

        // Same goals as the first three of mode 1, but keyed "9_0" to "9_2", so they count
        // separately.
        t[9] << right("A") << right("B") << right("C");

        const auto mod = [](double v) {
            return measure("mod", v, 0.15, QStringLiteral("اسحب M حتى يصبح المعيار $|z|=%1$.").arg(v));
        };
        // The targets used lie between 30° and 135°, away from the jump at 180° or 360°, so a
        // plain difference is enough.
        const auto arg = [](double v) {
            return measure("arg_deg", v, 3, QStringLiteral("اسحب M حتى تصبح العمدة $\\arg(z)=%1^{\\circ}$.").arg(v));
        };
        // The a = b goal is tighter than the 45° one before it: M(3, 3.1) has an argument near
        // 45.9° and passes that, but differs by 0.1 and fails the 0.05 here.
        t[10] << mod(5) << arg(45)
              << measure("re_minus_im", 0, 0.05,
                         QStringLiteral("اسحب M حتى يتساوى الجزءان الحقيقي والتخيّلي: $a-b=0$."))
              << mod(3) << mod(4) << arg(30) << arg(60)
              << measure("x", 0, 0.2, QStringLiteral("اسحب M حتى يصبح $z$ تخيّليًا صرفًا: $a=0$.")) << arg(135)
              << measure("x", 2, 0.2, QStringLiteral("اسحب M حتى يصبح الجزء الحقيقي $a=2$."))
              << measure("y", -2, 0.2, QStringLiteral("اسحب M حتى يصبح الجزء التخيّلي $b=-2$."));
        return t;
    }();
    return table;
}

// Years are compared exactly, case included. "1AS" yields modes 2, 3, 5 and 7; an empty year
// passes every row.
QList<int> Game::_compute_allowed(const QString& year) {
    QList<int> allowed;
    for (const BoardModeRow& row : MODES())
        if (year.isEmpty() || row.years.isEmpty() || row.years.contains(year)) allowed << row.id;
    // A year that no row names would otherwise leave the learner without a mode, so the result is
    // never empty.
    if (allowed.isEmpty())
        for (const BoardModeRow& row : MODES()) allowed << row.id;
    return allowed;
}

// Depends only on its arguments and changes no state; recording the success and giving XP are left
// to the caller.
bool Game::_evaluate(const Challenge& c, const ordered_json& m) {
    // Without this, an empty object would make "_dy" read 0 - 0 and pass the horizontal line
    // challenge before anything was measured.
    if (!m.is_object() || m.empty()) return false;
    switch (c.form) {
    case Challenge::RIGHT_ANGLE: return right_vertex(m) == c.vertex;
    case Challenge::MIDPOINT: {
        const double tol = c.tol.value_or(0.1);
        // Each axis is judged alone, so the accepted zone is a square: for (0, 0) with 0.3, the
        // point (0.25, -0.25) passes although it is about 0.35 away. The fallback of 99 fails for
        // a missing coordinate.
        return std::abs(value_of(m, "mid_x", 99.0) - c.tx) <= tol && std::abs(value_of(m, "mid_y", 99.0) - c.ty) <= tol;
    }
    // The bound is inclusive, and a NaN reading fails because its comparison is false.
    case Challenge::MEASURE: return std::abs(measured(c, m) - c.target.value_or(0.0)) <= c.tol.value_or(0.1);
    }
    return false;
}

// Reads through the same helpers and fallbacks as _evaluate, so the learner sees the value that
// was judged. It doesn't turn away an empty object, so absent measures can show as 99.00 or
// 999.00.
QString Game::_feedback(const Challenge& c, const ordered_json& m) {
    switch (c.form) {
    case Challenge::RIGHT_ANGLE: {
        const QString vertex = m.is_object() ? right_vertex(m) : QString();
        return QStringLiteral("الزاوية القائمة الحالية: ") + (vertex.isEmpty() ? QStringLiteral("لا توجد") : vertex);
    }
    case Challenge::MIDPOINT:
        // Both numbers go in through one arg() call, which replaces the two placeholders in a
        // single pass.
        return QStringLiteral("المنتصف الحالي: (%1؛%2)")
            .arg(two(m.is_object() ? value_of(m, "mid_x", 99.0) : 99.0), two(m.is_object() ? value_of(m, "mid_y", 99.0) : 99.0));
    case Challenge::MEASURE:
        // A reading of 4.2 against a target of 5 shows "4.20" and "5.00"; the tolerance is left
        // out. For "_dy" the value shown is the difference, not either ordinate.
        return QStringLiteral("القيمة الحالية: %1 (الهدف: %2)")
            .arg(two(m.is_object() ? measured(c, m) : 999.0), two(c.target.value_or(0.0)));
    }
    return {};
}

// The index counts from 0, so the fourth challenge of mode 5 is "5_3". The underscore keeps mode
// and index apart when either has two digits.
QString Game::xp_key(int mode, int index) { return QStringLiteral("%1_%2").arg(mode).arg(index); }
