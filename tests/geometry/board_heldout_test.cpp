// The figures checked by other means than the canvas's own formulas, over seeded point sets:
// cross products for parallels, midpoints, equal distances, std::complex.
#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <complex>
#include <numbers>
#include <random>

namespace {

using C = GeometryCanvas;

// Twice the signed area of the triangle spanned by u and v, zero when they are parallel. Its size
// grows with both lengths, so most callers divide by a length: cross(p, d) / norm(d) is the
// distance of p from the line through the origin along d.
double cross(QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); }
double dot(QPointF u, QPointF v) { return u.x() * v.x() + u.y() * v.y(); }
double norm(QPointF u) { return std::sqrt(dot(u, u)); }

// GoogleTest builds a new fixture object for each test, so the generator restarts from the same
// seed every time and a test sees the same point sets whether it runs alone or with others.
class BoardHeldOut : public BoardFixture {
protected:
    static constexpr int SETS = 300;
    std::mt19937 rng{20260915};
    // The braces fix the order of the two draws, x before y, which keeps the sequence
    // reproducible.
    QPointF anywhere(double half = 4) {
        std::uniform_real_distribution<double> d(-half, half);
        return {d(rng), d(rng)};
    }
    // Every stored point of the mode dragged to a fresh position, in the map's order.
    void scatter() {
        // The drawn position is not kept: some modes snap a dragged point to a grid, so the tests
        // read the result back with point().
        for (const auto& [name, p] : canvas->points()) place(name, anywhere());
    }
    // A name the mode does not have yields a point so far away that the comparisons fail, instead
    // of an empty optional being dereferenced.
    QPointF derived(const char* name) { return canvas->figure_point(QString::fromUtf8(name)).value_or(QPointF(1e9, 1e9)); }
};

TEST_F(BoardHeldOut, ThalesParallelAndEqualRatios) {
    for (int i = 0; i < SETS; ++i) {
        canvas->set_mode(C::THALES);
        scatter();
        paint();  // M is put back on [OA]
        const QPointF o = point('O'), a = point('A'), b = point('B'), m = point('M'), n = derived("N");
        // The checks below divide by these lengths, and a very short side would magnify rounding
        // beyond the tolerance.
        if (norm(a - o) < 0.5 || norm(b - o) < 0.5 || norm(b - a) < 0.5) continue;
        SCOPED_TRACE(i);
        const double scale = norm(a - o) * norm(b - a);
        // Dividing by the length twice gives the distance of M from the line as a fraction of OA,
        // whatever the size of the triangle.
        EXPECT_NEAR(cross(m - o, a - o) / (norm(a - o) * norm(a - o)), 0, 1e-5) << "M on (OA)";
        EXPECT_NEAR(cross(n - o, b - o) / (norm(b - o) * norm(b - o)), 0, 1e-5) << "N on (OB)";
        EXPECT_NEAR(cross(n - m, b - a) / scale, 0, 1e-5) << "(MN) parallel to (AB)";
        const double t = metric("t");
        // M is dropped anywhere in the square, so its place along [OA] has to be clamped to this
        // range.
        EXPECT_GE(t, 0.05);
        EXPECT_LE(t, 0.97);
        EXPECT_NEAR(norm(m - o) / norm(a - o), t, 1e-5);
        EXPECT_NEAR(norm(n - o) / norm(b - o), t, 1e-5);
        EXPECT_NEAR(norm(n - m) / norm(b - a), t, 1e-5);
    }
}

TEST_F(BoardHeldOut, MidsegmentIsHalfOfAndParallelToTheThirdSide) {
    for (int i = 0; i < SETS; ++i) {
        SCOPED_TRACE(i);
        canvas->set_mode(C::MIDSEG);
        scatter();
        const QPointF a = point('A'), b = point('B'), c = point('C'), ii = derived("I"), j = derived("J");
        // Dragged vertices land on the half grid here, so midpoints are multiples of a quarter,
        // which floating point holds exactly. Nothing is divided by a length, so coinciding
        // vertices need no skipping.
        EXPECT_EQ(ii, (a + b) / 2);
        EXPECT_EQ(j, (a + c) / 2);
        EXPECT_NEAR(cross(j - ii, c - b), 0, 1e-9);
        EXPECT_NEAR(norm(j - ii), norm(c - b) / 2, 1e-9);
        EXPECT_NEAR(metric("ij"), norm(c - b) / 2, 1e-9);
        EXPECT_NEAR(metric("bc"), norm(c - b), 1e-9);
    }
}

// Exact right triangles (a vertex, two perpendicular legs) and near ones within the tolerance.
TEST_F(BoardHeldOut, CircumCentreIsTheHypotenusesMidpoint) {
    int right = 0;
    for (int i = 0; i < SETS; ++i) {
        SCOPED_TRACE(i);
        canvas->set_mode(C::CIRCUM);
        const bool exact = i % 2 == 0;
        const QPointF v = anywhere(2);
        const double turn = std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(rng);
        const double off = exact ? 0 : std::uniform_real_distribution<double>(-7, 7)(rng) * std::numbers::pi / 180;
        // These leg lengths keep the other two angles out of the right-angle tolerance. In the
        // worst case, legs 3 and 1 with 83° between them, the next largest angle is about 78°, 12°
        // away from a right one.
        const double l1 = std::uniform_real_distribution<double>(1, 3)(rng), l2 = std::uniform_real_distribution<double>(1, 3)(rng);
        const QPointF p1 = v + l1 * QPointF(std::cos(turn), std::sin(turn));
        const QPointF p2 = v + l2 * QPointF(std::cos(turn + std::numbers::pi / 2 + off), std::sin(turn + std::numbers::pi / 2 + off));
        // The right angle at a vertex chosen in turn, the legs to the two others.
        const char at = char('A' + i % 3);
        // The two remaining letters in alphabetical order: B and C for A, A and C for B, A and B
        // for C.
        const char first = at == 'A' ? 'B' : 'A', second = at == 'C' ? 'B' : 'C';
        // The triangle's coordinates stay within 5 of the origin (2 for the vertex plus a leg of
        // 3), well clear of these parking places.
        place('A', {10, 10});  // out of the way first, so each press picks the intended vertex
        place('B', {-10, 10});
        place('C', {10, -10});
        place(at, v);
        place(first, p1);
        place(second, p2);
        const nlohmann::ordered_json metrics = canvas->get_metrics();
        ASSERT_EQ(metrics.at("right_vertex"), std::string(1, at));
        ++right;
        const QPointF o = derived("O"), h1 = point(first), h2 = point(second), va = point(at);
        // O is the midpoint of the longest side even when the angle is only nearly right, so this
        // holds for both kinds of set.
        EXPECT_NEAR(norm(o - (h1 + h2) / 2), 0, 1e-12);
        const QStringList lines = texts();
        EXPECT_EQ(lines.value(3), QStringLiteral("R=\\dfrac{c}{2}=") + QString::asprintf("%.2f", norm(h2 - h1) / 2));
        // Only an exact right angle puts the vertex on the circle too. With legs 3 and 3 at 97°,
        // the vertex is about 1.99 from O while the radius is about 2.25.
        if (exact) {
            const double r = norm(o - h1);
            EXPECT_NEAR(norm(o - h2), r, 1e-5 * r);
            EXPECT_NEAR(norm(o - va), r, 1e-5 * r);
        }
    }
    EXPECT_EQ(right, SETS);
}

TEST_F(BoardHeldOut, DotFootIsOnTheLineAndPerpendicular) {
    for (int i = 0; i < SETS; ++i) {
        canvas->set_mode(C::DOT);
        scatter();
        const QPointF a = point('A'), b = point('B'), c = point('C'), h = derived("H");
        const double ab = norm(b - a);
        if (ab < 0.2) continue;
        SCOPED_TRACE(i);
        EXPECT_NEAR(cross(h - a, b - a) / ab, 0, 1e-9) << "H on (AB)";
        // The component of CH along AB, in board units, which vanishes when they are
        // perpendicular.
        EXPECT_NEAR(dot(c - h, b - a) / ab, 0, 1e-9) << "(CH) perpendicular to (AB)";
        // The projection is signed: it is negative when H lies on the far side of A from B.
        EXPECT_NEAR(metric("proj"), dot(h - a, b - a) / ab, 1e-9);
        EXPECT_NEAR(metric("area"), norm(b - a) * norm(c - h) / 2, 1e-9);
        // Dividing w by u subtracts their arguments, giving the turn from AB to AC. The absolute
        // value drops its direction: u = 1 and w = -2i give -90°, compared as 90°. The skip above
        // keeps u from being zero.
        const std::complex<double> u(b.x() - a.x(), b.y() - a.y()), w(c.x() - a.x(), c.y() - a.y());
        EXPECT_NEAR(metric("angle_deg"), std::abs(std::arg(w / u)) * 180 / std::numbers::pi, 1e-6);
    }
}

TEST_F(BoardHeldOut, VectorsSumIsAParallelogram) {
    for (int i = 0; i < SETS; ++i) {
        SCOPED_TRACE(i);
        canvas->set_mode(C::VECTEURS);
        scatter();
        const QPointF a = point('A'), b = point('B'), c = point('C'), s = derived("S");
        EXPECT_EQ(s - b, c - a);
        EXPECT_EQ(s - c, b - a);
        // Exact equality of doubles is possible because this mode snaps dragged points to halves.
        // The determinant is exact for the same reason, so comparing it with zero below is
        // meaningful.
        EXPECT_EQ(metric("sum_x"), s.x() - a.x());
        EXPECT_EQ(metric("sum_y"), s.y() - a.y());
        EXPECT_EQ(metric("det") == 0, texts().contains(QStringLiteral("\\vec{AB}\\parallel\\vec{AC}")));
    }
}

TEST_F(BoardHeldOut, LineDistanceIsTheAreaOverTheBase) {
    for (int i = 0; i < SETS; ++i) {
        SCOPED_TRACE(i);
        canvas->set_mode(C::LINE);
        scatter();
        const QPointF a = point('A'), b = point('B'), c = point('C');
        const double base = norm(b - a);
        // Twice the triangle's area over its base is the height from C: A(0,0), B(4,0), C(1,3)
        // give 12 / 4 = 3. The first branch also covers A and B on one spot, where the base would
        // be zero.
        const double expected = a.x() == b.x() ? std::abs(c.x() - a.x()) : std::abs(cross(b - a, c - a)) / base;
        EXPECT_NEAR(metric("c_dist"), expected, 1e-9);
        // Multiplying the slope back avoids a division. A vertical line is left out because its
        // slope metric is a placeholder, 9999.
        if (a.x() != b.x()) EXPECT_NEAR(metric("m") * (b.x() - a.x()), b.y() - a.y(), 1e-9);
    }
}

TEST_F(BoardHeldOut, TrigPointSitsOnTheCircleAndQIsItsMirror) {
    for (int i = 0; i < SETS; ++i) {
        SCOPED_TRACE(i);
        canvas->set_mode(C::TRIG);
        place('P', anywhere());
        // Read before paint(), which moves P onto the circle; afterwards the pointer's direction
        // could no longer be compared.
        const QPointF raw = point('P');
        const nlohmann::ordered_json before = canvas->get_metrics();
        paint();
        const QPointF p = point('P'), q = derived("Q");
        EXPECT_NEAR(norm(p), GeometryCanvas::TRIG_R, 1e-6);
        // Too close to the centre, the direction is poorly defined and the division unstable.
        if (norm(raw) > 0.01) EXPECT_NEAR(cross(raw, p) / norm(raw), 0, 1e-5) << "in the direction of the pointer";
        // Q stands for the angle π − θ: the cosine changes sign and the sine stays.
        EXPECT_NEAR(q.x(), -p.x(), 1e-6);
        EXPECT_NEAR(q.y(), p.y(), 1e-6);
        // The measures depend on the direction only: the same before and after the drawing.
        const nlohmann::ordered_json after = canvas->get_metrics();
        for (const char* key : {"theta_deg", "cos", "sin", "sin_minus_cos"})
            EXPECT_NEAR(after.at(key).get<double>(), before.at(key).get<double>(), 1e-5) << key;
        const std::complex<double> z(p.x(), p.y());
        EXPECT_NEAR(metric("cos"), z.real() / 3, 1e-6);
        EXPECT_NEAR(metric("sin"), z.imag() / 3, 1e-6);
    }
}

TEST_F(BoardHeldOut, ComplexAgreesWithStdComplex) {
    for (int i = 0; i < SETS; ++i) {
        SCOPED_TRACE(i);
        canvas->set_mode(C::COMPLEX);
        place('M', anywhere());
        const QPointF m = point('M');
        const std::complex<double> z(m.x(), m.y());
        EXPECT_DOUBLE_EQ(metric("mod"), std::abs(z));
        if (std::abs(z) > 0) {
            double arg = std::arg(z) * 180 / std::numbers::pi;
            // std::arg ranges from -180° to 180°, the metric from 0° to 360°: for -2-2i, -135°
            // becomes 225°.
            if (arg < 0) arg += 360;
            EXPECT_NEAR(metric("arg_deg"), arg, 1e-9);
        } else {
            // Snapping can put M exactly on the origin, where the metric is fixed at 0.
            EXPECT_EQ(metric("arg_deg"), 0);
        }
        const std::complex<double> bar = std::conj(z);
        EXPECT_EQ(derived("M'"), QPointF(bar.real(), bar.imag()));
        EXPECT_EQ(metric("re_minus_im"), z.real() - z.imag());
    }
}

}  // namespace
