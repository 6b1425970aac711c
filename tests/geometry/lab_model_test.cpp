/*
 * Checks the model behind the six labs without any window: raw JSON goes through M::clean to a
 * LabState, the state through M::metrics or M::readings, and the metrics through M::evaluate.
 * Tables of cases pin down limits, defaults, tolerances, the exact Arabic and TeX rows and the
 * number formats. The LabHeldOut tests then send seeded random states through the same calls and
 * compare the results with std::complex, dot and cross products and integer fractions worked out
 * here. The tests share no state, so they can run in any order.
 */
#include "geometry/Geometry3ASModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <cmath>
#include <complex>
#include <numeric>
#include <random>

using nlohmann::json;
using M = Geometry3ASModel;

namespace {

constexpr double PI = 3.14159265358979323846;

LabState with(const QString& id, const json& input) { return M::clean(id, input); }

// The literals are decoded as UTF-8, so Arabic rows compare character by character with what the
// model returns.
QStringList list(std::initializer_list<const char*> rows) {
    QStringList out;
    for (const char* r : rows) out << QString::fromUtf8(r);
    return out;
}

// Two outcomes are told apart. A finite number out of range is moved to the nearest limit, so {5,
// -7} becomes (4, -4). A malformed value leaves the default, and one bad coordinate discards the
// whole point: {true, 1} gives A's default (-2, 0), not (-2, 1).
TEST(LabModel, CleaningKeepsOnlyFiniteValuesHeldToTheirLimits) {
    const struct {
        const char* name;
        const char* id;
        json input;
        const char* key;  // a point name or a parameter
        double x, y;      // expected point, or the parameter in x
    } rows[] = {
        {"a point past the frame is held to it", "complex", {{"points", {{"M", {5, -7}}}}}, "M", 4, -4},
        {"integers and reals alike", "complex", {{"points", {{"M", {1, 2.5}}}}}, "M", 1, 2.5},
        {"a point as text keeps the default", "complex", {{"points", {{"M", "1,2"}}}}, "M", 2, 1},
        {"three numbers keep the default", "complex", {{"points", {{"M", {1, 2, 3}}}}}, "M", 2, 1},
        {"an infinite coordinate keeps the default", "complex",
         {{"points", {{"M", {std::numeric_limits<double>::infinity(), 1}}}}}, "M", 2, 1},
        {"a flag is no number", "locus", {{"points", {{"A", {true, 1}}}}}, "A", -2, 0},
        {"points not a map", "vectors", {{"points", json::array({1, 2})}}, "B", 2, 0},
        {"k above its range", "transform", {{"p", {{"k", 3}}}}, "k", 2, 0},
        {"r below its range", "locus", {{"p", {{"r", 0.1}}}}, "r", 0.5, 0},
        {"pitch below its range", "space", {{"p", {{"pitch", -90}}}}, "pitch", -65, 0},
        {"yaw inside its range", "space", {{"p", {{"yaw", -300}}}}, "yaw", -300, 0},
        {"a parameter as text keeps the default", "circle", {{"p", {{"theta", "90"}}}}, "theta", 35, 0},
        {"d held to six", "space", {{"p", {{"d", -60}}}}, "d", -6, 0},
        {"any other parameter to four", "transform", {{"p", {{"bx", 9}}}}, "bx", 4, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LabState s = M::clean(row.id, row.input);
        const QString key = QString::fromLatin1(row.key);
        // A key of one uppercase letter names a point; anything else, such as k or theta, is a
        // parameter. The value -999 is expected by no row, so getting it back fails the row.
        if (key.size() == 1 && key[0].isUpper()) {
            EXPECT_EQ(M::point(s, key), QPointF(row.x, row.y));
        } else {
            EXPECT_EQ(s.param(key, -999), row.x);
        }
    }
}

TEST(LabModel, CleaningKeepsTheDefaultsOrderAndDropsExtraNames) {
    // B is left out and Z is unknown to this lab. The result must still be A, B, C: B filled in
    // from the defaults, Z dropped, and the order that of the defaults, not of the input.
    const json input = {{"points", {{"Z", {1, 1}}, {"C", {1, 1}}, {"A", {0, 0}}}}, {"p", {{"zoom", 3}}}, {"extra", 1}};
    const LabState s = M::clean("vectors", input);
    // An ASSERT, because the lines below index three points and would read past the end of a
    // shorter list.
    ASSERT_EQ(s.points.size(), 3u);
    EXPECT_EQ(s.points[0].first, "A");
    EXPECT_EQ(s.points[1].first, "B");
    EXPECT_EQ(s.points[2].first, "C");
    EXPECT_EQ(s.points[2].second, QPointF(1, 1));
    EXPECT_TRUE(s.p.empty());
    // An empty object, null and an array all count as "nothing given". This is why other tests may
    // pass {} as input and get the default figure.
    for (const QString& id : M::IDS()) {
        SCOPED_TRACE(qPrintable(id));
        EXPECT_EQ(M::clean(id, json::object()), M::defaults(id));
        EXPECT_EQ(M::clean(id, json()), M::defaults(id));
        EXPECT_EQ(M::clean(id, json::array()), M::defaults(id));
    }
    // An unknown id falls back to the complex lab instead of giving an empty state.
    EXPECT_EQ(M::defaults("unknown"), M::defaults("complex"));
    // The order matters as well as the names: the studio's lab picker follows it, and its tests
    // expect vectors at index 3.
    EXPECT_EQ(M::IDS(), list({"complex", "transform", "locus", "vectors", "circle", "space"}));
}

// Without a tolerance the "tol" key is left out altogether, so the evaluator has to apply its own
// default of 0.04.
json check(const char* key, double target, std::optional<double> tol = {}) {
    json c = {{"key", key}, {"target", target}};
    if (tol) c["tol"] = *tol;
    return c;
}
json challenge(std::initializer_list<json> checks) {
    // Starting from json::array() makes challenge({}) an empty list. A bare json value would be
    // null, and the row for an empty list would then test something else.
    json list = json::array();
    for (const json& c : checks) list.push_back(c);
    return {{"checks", list}};
}

TEST(LabModel, ChallengesPassOnlyOnMeasuredValuesWithinTolerance) {
    // Input is cleaned before it is measured, as in the studio; {} arrives here as null and so
    // gives the default figure.
    const auto metrics = [](const char* id, const json& input) { return M::metrics(id, M::clean(id, input)); };
    // So close to the origin arg counts as undefined. The row pairs it with a tolerance of 360,
    // which any angle would meet, so only the validity rule can make it fail.
    const json zero_z = {{"points", {{"M", {0.0005, 0}}}}};
    // A point at modulus 2 and angle -179°. Plain subtraction puts it 358° from a target of 179,
    // but round the circle it is 2° away, so tolerance 3 passes and tolerance 1 fails.
    const json minus_179 = {{"points", {{"M", {std::cos(-179 * PI / 180) * 2, std::sin(-179 * PI / 180) * 2}}}}};
    // Most complex rows use the default z = 2+i, whose modulus is 2.236. With the default
    // tolerance 0.04, a target of 2.27 is 0.034 away and passes, while 2.28 is 0.044 away and
    // fails. Degenerate figures fail before their checks count: B on A in the locus lab fails even
    // an empty list, which a valid figure passes.
    const struct {
        const char* name;
        LabMetrics metrics;
        json challenge;
        bool passes;
    } rows[] = {
        {"A on B never passes", metrics("locus", {{"points", {{"B", {-2, 0}}}}}), challenge({}), false},
        {"a zero vector never passes", metrics("vectors", {{"points", {{"B", {-1, -1}}}}}), challenge({check("dot", 0, 100)}), false},
        {"a zero normal never passes", metrics("space", {{"p", {{"nx", 0}, {"ny", 0}, {"nz", 0}}}}), challenge({}), false},
        {"an empty list passes on a valid figure", metrics("locus", {}), challenge({}), true},
        {"arg near the origin fails whatever its target", metrics("complex", zero_z), challenge({check("arg", 0, 360)}), false},
        {"a key the lab does not measure", metrics("complex", {}), challenge({check("dot", 0, 100)}), false},
        {"179 ± 3 passes at −179", metrics("complex", minus_179), challenge({check("arg", 179, 3)}), true},
        {"179 ± 1 fails at −179", metrics("complex", minus_179), challenge({check("arg", 179, 1)}), false},
        {"no tol means 0.04: 2.27 against 2.236", metrics("complex", {}), challenge({check("mod", 2.27)}), true},
        {"no tol means 0.04: 2.28 against 2.236", metrics("complex", {}), challenge({check("mod", 2.28)}), false},
        {"an error equal to the tolerance passes", metrics("complex", {}), challenge({check("re", 2.5, 0.5)}), true},
        {"every check must hold", metrics("complex", {}), challenge({check("re", 2, 0), check("im", 2, 0.5)}), false},
        {"a flag counts as 1", metrics("transform", {{"p", {{"angle", 0}}}}), challenge({check("translation", 1, 0)}), true},
        {"a flag counts as 0", metrics("transform", {}), challenge({check("translation", 0, 0)}), true},
        {"tan while cos is zero fails", metrics("circle", {{"p", {{"theta", 90}}}}), challenge({check("tan", 0, 1e9)}), false},
        {"theta wraps", metrics("circle", {{"p", {{"theta", -350}}}}), challenge({check("theta", 10, 0.001)}), true},
        {"a point-valued measure fails", metrics("vectors", {}), challenge({check("H", 1.1, 100)}), false},
        {"a damaged check fails", metrics("complex", {}), json{{"checks", {{{"key", 3}, {"target", 2}}}}}, false},
        {"checks that are no list fail", metrics("complex", {}), json{{"checks", "re"}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(M::evaluate(row.challenge, row.metrics), row.passes);
    }
}

// Rows are compared as whole strings, so wording, order, rounding and the choice between = and ≈
// are all fixed here. A deliberate change of text in the model has to be repeated in this test.
TEST(LabModel, DefaultStatesReadAsThePupilSeesThem) {
    const auto readings = [](const char* id, const json& input = json::object()) { return M::readings(id, M::clean(id, input)); };
    EXPECT_EQ(readings("complex"), list({R"($z=2+i$)", R"($|z|\approx2.24,\quad |z|^2=5$)", R"($\overline{z}=2-i$)",
                                         R"($z^2=3+4i$)", R"($\arg(z)\approx26.57^\circ$)"}));
    // The argument is the last row. At the origin it has no value, and a sentence takes its place
    // so that the row is not simply missing.
    EXPECT_EQ(readings("complex", {{"points", {{"M", {0, -1}}}}}).last(), R"($\arg(z)=-90^\circ$)");
    EXPECT_EQ(readings("complex", {{"points", {{"M", {0, 0}}}}}).last(), "عمدة الصفر غير معرّفة؛ حرّك النقطة بعيدًا عن المبدأ.");
    // Traced from z = 2+i, a = 0.5+0.87i and b = 1: the real part is 0.5·2 - 0.866·1 + 1 = 1.13
    // and the imaginary part 0.5·1 + 0.866·2 = 2.23.
    EXPECT_EQ(readings("transform"),
              list({R"($z'=az+b$)", R"($a\approx0.5+0.87i$)", R"($b=1$)", R"($z'\approx1.13+2.23i$)",
                    R"($|a|=1,\quad\theta=60^\circ$)", R"($\omega=\frac{b}{1-a}\approx0.5+0.87i$)"}));
    // With a = 1 the centre b/(1-a) would divide by zero. Its row becomes a sentence, and the
    // count stays at six as in the default state.
    const QStringList identity = readings("transform", {{"p", {{"angle", 0}, {"k", 1}}}});
    ASSERT_EQ(identity.size(), 6);
    EXPECT_EQ(identity[5], "إذا كان a=1: انسحاب عندما b غير منعدم، والهوية عندما b=0؛ لا مركز وحيدًا.");
    // With a = 0 the centre still exists and equals b, here 1/(1-0) = 1. The warning is therefore
    // an extra seventh row and replaces nothing.
    const QStringList collapse = readings("transform", {{"p", {{"k", 0}}}});
    ASSERT_EQ(collapse.size(), 7);
    EXPECT_EQ(collapse[5], R"($\omega=\frac{b}{1-a}=1$)");
    EXPECT_EQ(collapse[6], "عندما a=0 تُرسل جميع النقاط إلى b؛ ليس هذا تشابهًا مباشرًا غير منعدم.");
    // A is (-1, -1), so u = (3, 1) and v = (1, 4). The determinant is 3·4 - 1·1 = 11 and the area
    // half of it. H is A + (7/10)·u = (1.1, -0.3), where 7 is the dot product and 10 is u·u.
    EXPECT_EQ(readings("vectors"),
              list({R"($u=\overrightarrow{AB}=(3, 1)$)", R"($v=\overrightarrow{AC}=(1, 4)$)", R"($u\cdot v=7,\quad\det(u,v)=11$)",
                    R"($\|u\|\approx3.16,\quad\|v\|\approx4.12$)", R"($\mathcal{A}_{ABC}=5.5$)",
                    R"($\theta\approx57.53^\circ,\quad H=(1.1, -0.3)$)"}));
    // Here n·M - d is 6 - 2 = 4, the distance is 4/√3 = 2.31, and H is M moved back by 4/3 of the
    // normal.
    EXPECT_EQ(readings("space"), list({R"($n=(1, 1, 1),\quad d=2$)", R"($M=(2, 1, 3)$)", R"($n\cdot M-d=4$)",
                                       R"($d(M,P)\approx2.31$)", R"($H\approx(0.67, -0.33, 1.67)$)"}));
    EXPECT_EQ(readings("locus"), list({R"($AM\approx3.61,\quad BM\approx2.24$)", R"($AM-r\approx1.61$)", R"($AM-BM\approx1.37$)",
                                       "على الدائرة عندما AM=r. على المنصف العمودي عندما AM=BM."}));
    // 35° reduces to 7/36 of π, but its cosine and sine have no entry among the exact values, so
    // they appear as decimals. The next case, -30°, does have one.
    EXPECT_EQ(readings("circle"), list({R"($\theta=35^\circ=\frac{7\pi}{36}$)", R"($\cos\theta\approx0.82$)",
                                        R"($\sin\theta\approx0.57$)", R"($\tan\theta\approx0.7$)", R"($\cos^2\theta+\sin^2\theta=1$)"}));
    EXPECT_EQ(readings("circle", {{"p", {{"theta", -30}}}})[2], R"($\sin\theta=-\frac12$)");
    EXPECT_EQ(readings("circle", {{"p", {{"theta", 90}}}})[3], "الظل غير معرّف هنا لأن جيب التمام منعدم.");
    // Half degrees must also reduce to an exact fraction of π: 30.5/180 is 61/360. Being near 30°
    // must not bring in that angle's exact cosine.
    const QStringList half = readings("circle", {{"p", {{"theta", 30.5}}}});
    EXPECT_EQ(half[0], R"($\theta=30.5^\circ=\frac{61\pi}{360}$)");
    EXPECT_EQ(half[1], R"($\cos\theta\approx0.86$)");
    EXPECT_EQ(half[2], R"($\sin\theta\approx0.51$)");
}

// A degenerate figure keeps the rows that still have a meaning and closes with the DEGENERATE
// line. Locus has its four usual rows plus that line; vectors loses the angle row and gains the
// line, so it stays at six; space shrinks from five rows to two plus the line.
TEST(LabModel, DegenerateFiguresEndWithTheirRow) {
    const struct {
        const char* id;
        json input;
        int rows;
    } cases[] = {
        {"locus", {{"points", {{"A", {1, 1}}, {"B", {1, 1}}}}}, 5},
        {"vectors", {{"points", {{"C", {-1, -1}}}}}, 6},  // no angle row
        {"space", {{"p", {{"nx", 0}, {"ny", 0}, {"nz", 0}}}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QStringList rows = M::readings(c.id, M::clean(c.id, c.input));
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.last(), M::DEGENERATE);
        EXPECT_LE(rows.size(), 7);
    }
}

// Numbers are rounded to two decimals, then trailing zeros after the point go, while those of 10
// and 360 stay. The double nearest to -1.005 lies slightly closer to zero, so it rounds to -1.
TEST(LabModel, NumbersAreWrittenShort) {
    const struct {
        double v;
        const char* text;
    } rows[] = {{2, "2"}, {2.5, "2.5"}, {2.236, "2.24"}, {10, "10"}, {360, "360"}, {0.0004, "0"}, {-0.003, "-0"}, {-1.005, "-1"}};
    for (const auto& row : rows) EXPECT_EQ(M::fmt(row.v), row.text) << row.v;
    EXPECT_EQ(M::pair({1.5, -2}), "(1.5, -2)");
    EXPECT_EQ(M::triple({1, 0.333333, 2}), "(1, 0.33, 2)");
    EXPECT_EQ(M::eq(2.5), "=");
    // A difference of 0.0000005 from the rounded value still counts as equal, which absorbs
    // floating-point noise. In eq2 and eq3 a single inexact component turns the sign for the whole
    // tuple into ≈.
    EXPECT_EQ(M::eq(2.5000005), "=");
    EXPECT_EQ(M::eq(2.236), "\\approx");
    EXPECT_EQ(M::eq2(1, 2.236), "\\approx");
    EXPECT_EQ(M::eq3({1, 2, 3}), "=");
    EXPECT_EQ(M::eq3({1, 2, 3.001}), "\\approx");

    // A part that rounds to zero is left out, and a coefficient that rounds to one leaves a bare
    // i: 0.9996 gives "i". When both parts vanish the text is "0", not an empty string.
    const struct {
        double re, im;
        const char* text;
    } complexes[] = {{2, -1.5, "2-1.5i"}, {0, -1, "-i"}, {0, 0, "0"}, {-1.5, 0.0004, "-1.5"}, {0.0003, 2, "2i"},
                     {3, 1, "3+i"},       {0, 0.9996, "i"}, {-2, 2, "-2+2i"}};
    for (const auto& c : complexes) EXPECT_EQ(M::complex_source(c.re, c.im), c.text) << c.re << " " << c.im;

    // Degrees over 180 in lowest terms, with any minus sign inside the numerator. A denominator of
    // 1 drops the \frac, so 360 is 2\pi, and 0.1 is 1/1800 of π.
    const struct {
        double degrees;
        const char* text;
    } radians[] = {{35, "\\frac{7\\pi}{36}"}, {180, "\\pi"}, {360, "2\\pi"}, {-90, "\\frac{-\\pi}{2}"}, {0.1, "\\frac{\\pi}{1800}"},
                   {0, "0"},                  {0.0004, "0"}, {-720, "-4\\pi"}};
    for (const auto& r : radians) EXPECT_EQ(M::radians_source(r.degrees), r.text) << r.degrees;
    EXPECT_EQ(M::metric_title("signed"), "البعد الموجه");
    // A key without a title comes back unchanged, so a caller still has something to show.
    EXPECT_EQ(M::metric_title("qmod"), "qmod");
}

TEST(LabModel, ProductsAndQuotientsAreComplex) {
    // Points stand for complex numbers: (1+2i)(3-i) = 3 - i + 6i + 2 = 5+5i. The division below
    // undoes it.
    EXPECT_EQ(M::mul({1, 2}, {3, -1}), QPointF(5, 5));
    EXPECT_EQ(M::divide({5, 5}, {3, -1}), QPointF(1, 2));
    // A divisor this small counts as zero and gives (0, 0). The true quotient would be 20000, far
    // outside any figure.
    EXPECT_EQ(M::divide({1, 1}, {0.00005, 0.00005}), QPointF(0, 0));
    // The circle lab has no point M; asking for a missing point gives the origin.
    EXPECT_EQ(M::point(M::defaults("circle"), "M"), QPointF(0, 0));
}

// Held-out checks: the measures of seeded states against the same facts computed otherwise.
class LabHeldOut : public ::testing::Test {
protected:
    // The range matches the limits used in cleaning, so M::clean passes these values through
    // unchanged. A wider range would make the model measure a clamped point while the test
    // computes from the raw one.
    double coordinate() { return std::uniform_real_distribution<double>(-4, 4)(random); }
    json pt() { return json::array({coordinate(), coordinate()}); }
    // A fixed seed repeats the same states on each run, so a failure can be reproduced. GoogleTest
    // builds a new fixture for each test, which restarts the sequence whatever ran before.
    std::mt19937 random{20270101};
};

TEST_F(LabHeldOut, ComplexAndTransformAgreeWithStdComplex) {
    for (int i = 0; i < 300; ++i) {
        const json zin = pt();
        const std::complex<double> z(zin[0].get<double>(), zin[1].get<double>());
        const LabMetrics c = M::metrics("complex", M::clean("complex", {{"points", {{"M", zin}}}}));
        EXPECT_NEAR(c.value("mod"), std::abs(z), 1e-12);
        // Skipped near the origin, where the model declares arg undefined although std::arg still
        // returns a number.
        if (c.is("arg_valid")) EXPECT_NEAR(c.value("arg"), std::arg(z) * 180 / PI, 1e-9);
        EXPECT_NEAR(c.value("square_re"), (z * z).real(), 1e-12);
        EXPECT_NEAR(c.value("square_im"), (z * z).imag(), 1e-12);

        const double k = std::uniform_real_distribution<double>(0, 2)(random);
        const double angle = std::uniform_real_distribution<double>(-360, 360)(random);
        const json bin = pt();
        // Modulus k and the angle are drawn inside their limits as well, so the a computed below
        // with std::polar is the one the model uses.
        const LabMetrics t = M::metrics("transform", M::clean("transform", {{"points", {{"M", zin}}},
                                                                            {"p", {{"k", k}, {"angle", angle}, {"bx", bin[0]}, {"by", bin[1]}}}}));
        const std::complex<double> a = std::polar(k, angle * PI / 180), b(bin[0].get<double>(), bin[1].get<double>());
        const std::complex<double> q = a * z + b;
        EXPECT_NEAR(t.point2("Q").x(), q.real(), 1e-12);
        EXPECT_NEAR(t.point2("Q").y(), q.imag(), 1e-12);
        EXPECT_NEAR(t.value("qmod"), std::abs(q), 1e-12);
        // The centre is tested by what defines it, a·w + b = w, not by repeating b/(1-a). When a
        // is close to 1 the centre lies far away, so the tolerance grows with |w|.
        if (t.is("center_valid")) {
            const std::complex<double> w(t.point2("center").x(), t.point2("center").y());
            EXPECT_LT(std::abs(a * w + b - w), 1e-9 * std::max(1.0, std::abs(w)));
        }
    }
}

TEST_F(LabHeldOut, SpaceProjectsOnThePlaneAlongTheNormal) {
    for (int i = 0; i < 300; ++i) {
        double n[3], m[3];
        for (double& v : n) v = coordinate();
        for (double& v : m) v = coordinate();
        // d has its own wider limit of six, whereas the other space parameters stop at four.
        const double d = std::uniform_real_distribution<double>(-6, 6)(random);
        const LabMetrics s = M::metrics("space", M::clean("space", {{"p", {{"nx", n[0]}, {"ny", n[1]}, {"nz", n[2]}, {"mx", m[0]},
                                                                           {"my", m[1]}, {"mz", m[2]}, {"d", d}}}}));
        ASSERT_TRUE(s.is("valid"));
        const LabVec3 h = s.point3("H");
        const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
        // H must satisfy the plane's equation. Together with the cross product below this fixes it
        // fully: the one point of the plane reached from M along the normal.
        EXPECT_NEAR(n[0] * h.x + n[1] * h.y + n[2] * h.z, d, 1e-9);
        // M − H parallel to n: their cross product vanishes.
        const double w[3] = {m[0] - h.x, m[1] - h.y, m[2] - h.z};
        EXPECT_NEAR(w[1] * n[2] - w[2] * n[1], 0, 1e-9);
        EXPECT_NEAR(w[2] * n[0] - w[0] * n[2], 0, 1e-9);
        EXPECT_NEAR(w[0] * n[1] - w[1] * n[0], 0, 1e-9);
        EXPECT_NEAR(s.value("distance"), std::abs(n[0] * m[0] + n[1] * m[1] + n[2] * m[2] - d) / std::sqrt(nn), 1e-9);
    }
}

TEST_F(LabHeldOut, VectorsCompleteTheParallelogramAndDropThePerpendicular) {
    for (int i = 0; i < 300; ++i) {
        const json a = pt(), b = pt(), c = pt();
        const LabMetrics v = M::metrics("vectors", M::clean("vectors", {{"points", {{"A", a}, {"B", b}, {"C", c}}}}));
        const QPointF A(a[0].get<double>(), a[1].get<double>()), B(b[0].get<double>(), b[1].get<double>()),
            C(c[0].get<double>(), c[1].get<double>());
        const QPointF D = v.point2("D"), H = v.point2("H");
        // D closes the parallelogram on AB and AC, so it is B + C - A.
        EXPECT_NEAR(D.x(), (B + C - A).x(), 1e-12);
        EXPECT_NEAR(D.y(), (B + C - A).y(), 1e-12);
        const QPointF ch = C - H, ab = B - A;
        // CH and AB are perpendicular when their dot product vanishes. The looser 1e-9 leaves room
        // for the rounding of the division behind H.
        EXPECT_NEAR(ch.x() * ab.x() + ch.y() * ab.y(), 0, 1e-9);
    }
}

// A table entry of trig_source read back as a number: ±1, 0, ±\frac12, ±\frac{\sqrt2}{2}, ±\frac{\sqrt3}{2}.
double read_exact(QString tex) {
    // The sign is taken off first, so each magnitude needs one comparison only. For example
    // "-\frac{\sqrt3}{2}" gives -1 times 1.732/2.
    const double sign = tex.startsWith('-') ? -1 : 1;
    if (sign < 0) tex.remove(0, 1);
    if (tex == "1" || tex == "0") return sign * tex.toDouble();
    if (tex == "\\frac12") return sign * 0.5;
    const QRegularExpression root(R"(^\\frac\{\\sqrt(\d)\}\{2\}$)");
    const auto m = root.match(tex);
    // Text in an unexpected form gives NaN. NaN is within no tolerance, so EXPECT_NEAR fails
    // instead of accepting a wrong spelling.
    return m.hasMatch() ? sign * std::sqrt(m.captured(1).toDouble()) / 2 : NAN;
}

TEST_F(LabHeldOut, ExactTrigValuesAndRadiansAreRight) {
    int exact = 0;
    for (int degrees = -720; degrees <= 720; ++degrees) {
        for (int index : {0, 1}) {
            const QString text = M::trig_source(degrees, index);
            const QString head = index == 0 ? "$\\cos\\theta=" : "$\\sin\\theta=";
            // Only rows written with "=" claim an exact value; the others use ≈ and are passed
            // over. The final count makes sure that this skip does not hide a missing exact value.
            if (!text.startsWith(head)) continue;
            ++exact;
            const double want = index == 0 ? std::cos(degrees * PI / 180) : std::sin(degrees * PI / 180);
            // Removes the heading in front and the closing dollar sign, leaving only the value for
            // read_exact.
            EXPECT_NEAR(read_exact(text.mid(head.size()).chopped(1)), want, 1e-12) << qPrintable(text) << " at " << degrees;
        }
    }
    // A turn holds twelve multiples of 30° and four more of 45°, which makes sixteen. With cosine
    // and sine over four turns that is 128, and both values at 720° bring it to 130.
    EXPECT_EQ(exact, 2 * 16 * 4 + 2);  // sixteen angles in each of four turns, and 720 itself
    // Exact forms have a narrow margin around the angle: 0.00002° away is already too far, while
    // 0.000005° away still counts as 30°.
    EXPECT_TRUE(M::trig_source(30.00002, 0).startsWith("$\\cos\\theta\\approx"));
    EXPECT_EQ(M::trig_source(29.999995, 1), "$\\sin\\theta=\\frac12$");

    const QRegularExpression fraction(R"(^\\frac\{(-?)(\d*)\\pi\}\{(\d+)\}$)");
    for (int i = 0; i < 300; ++i) {
        // Whole thousandths of a degree let the comparison below run in integers, with no rounding
        // on the test's side.
        const long long thousandths = std::uniform_int_distribution<long long>(-360000, 360000)(random);
        if (thousandths == 0) continue;
        const QString text = M::radians_source(thousandths / 1000.0);
        long long num = 0, den = 1;
        const auto m = fraction.match(text);
        if (m.hasMatch()) {
            num = m.captured(2).isEmpty() ? 1 : m.captured(2).toLongLong();
            den = m.captured(3).toLongLong();
            if (!m.captured(1).isEmpty()) num = -num;
        } else {
            // Without a \frac the text is a whole multiple of π. Once "\pi" is removed, an empty
            // string means 1 and a lone minus means -1, because the coefficient 1 is not written.
            const QString whole = QString(text).remove("\\pi");
            num = whole.isEmpty() ? 1 : whole == "-" ? -1 : whole.toLongLong();
        }
        EXPECT_EQ(std::gcd(num, den), 1) << qPrintable(text);
        // num/den = thousandths/180000, cross-multiplied. For 90°, 1/2 gives 1·180000 = 90000·2.
        EXPECT_EQ(num * 180000, thousandths * den) << qPrintable(text);  // degrees × π/180
    }
}

}  // namespace
