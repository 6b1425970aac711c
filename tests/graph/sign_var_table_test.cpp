#include "support/AppFixture.h"
#include "support/GoldenImage.h"

#include "../../tools/SignTableShot.h"
#include "engine/Services.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Table = SignVarTableCanvas;
using A = Table::Arrow;
using E = Table::Extremum;
using I = Table::Ink;

const QString P = QStringLiteral("+"), M = QStringLiteral("\u2212"), Z = QStringLiteral("0"), U = Table::UNDEFINED;

class SignTable : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        palette = new Palette(stage);
        Services::add(QStringLiteral("Palette"), palette);
    }
    // A table of phone width; colours are picked when it is made.
    std::unique_ptr<Table> make(int w = 412) {
        auto t = std::make_unique<Table>();
        t->resize(w, Table::MIN_HEIGHT);
        return t;
    }
    static Expr tree(const char* text) {
        ExprParser parser;
        return parser.parse(QString::fromUtf8(text));
    }
    Palette* palette = nullptr;
};

struct Case {
    const char* f;
    double a, b;
    std::vector<QString> labels;
    std::vector<I> label_inks;
    std::vector<QString> fp;
    std::vector<A> arrows;
    std::vector<QString> signs;
    // Column index and what stands there: the extremum, its value text.
    std::vector<std::tuple<int, E, QString>> extrema;
    std::vector<int> roots, poles, crits;
};

// Real functions through their own roots, poles and critical points, as a pupil writes them.
TEST_F(SignTable, CellsOfSchoolFunctions) {
    const std::vector<Case> cases{
        {"x^2-4", -10, 10, {"-10", "-2", "0", "2", "10"}, {I::Text, I::Root, I::Crit, I::Root, I::Text},
         {M, M, P, P}, {A::Down, A::Down, A::Up, A::Up}, {P, M, M, P}, {{2, E::Min, "f=-4"}}, {1, 3}, {}, {2}},
        {"1/x", -10, 10, {"-10", "0", "10"}, {I::Text, I::Pole, I::Text}, {M, M}, {A::Down, A::Down}, {M, P}, {}, {}, {1}, {}},
        {"(x^2+1)/(x-1)", -10, 10, {"-10", "-0.41", "1", "2.41", "10"}, {I::Text, I::Crit, I::Pole, I::Crit, I::Text},
         {P, M, M, P}, {A::Up, A::Down, A::Down, A::Up}, {M, M, P, P},
         {{1, E::Max, "f=-0.83"}, {3, E::Min, "f=4.83"}}, {}, {2}, {1, 3}},
        {"-x^2+2x+3", -10, 10, {"-10", "-1", "1", "3", "10"}, {I::Text, I::Root, I::Crit, I::Root, I::Text},
         {P, P, M, M}, {A::Up, A::Up, A::Down, A::Down}, {M, P, P, M}, {{2, E::Max, "f=4"}}, {1, 3}, {}, {2}},
        // A root and a critical point at one place; no extremum since f rises on both sides.
        {"x^3", -2, 2, {"-2", "0", "2"}, {I::Text, I::Crit, I::Text}, {P, P}, {A::Up, A::Up}, {M, P},
         {{1, E::Plain, "f=0"}}, {1}, {}, {1}},
        {"exp(x)", -10, 10, {"-10", "10"}, {I::Text, I::Text}, {P}, {A::Up}, {P}, {}, {}, {}, {}},
        {"x*exp(x)", -10, 10, {"-10", "-1", "0", "10"}, {I::Text, I::Crit, I::Root, I::Text}, {M, P, P},
         {A::Down, A::Up, A::Up}, {M, M, P}, {{1, E::Min, "f=-0.37"}}, {2}, {}, {1}},
        {"ln(x)", 0.5, 10, {"0.50", "1", "10"}, {I::Text, I::Root, I::Text}, {P, P}, {A::Up, A::Up}, {M, P}, {}, {1}, {}, {}},
        // Outside the domain of ln the formula 1/x of f′ is still defined, but f neither rises nor
        // falls where it does not exist: no sign of f′, no arrow, and the sign cell says so.
        {"ln(x)", -5, -1, {"-5", "-1"}, {I::Text, I::Text}, {QString()}, {A::None}, {U}, {}, {}, {}, {}},
        // A constant: f′ ≡ 0 is no list of critical points; it shows "0" and a level arrow.
        {"3", -1, 1, {"-1", "1"}, {I::Text, I::Text}, {Z}, {A::Level}, {P}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f) + " on " + std::to_string(c.a));
        auto t = make();
        const Expr f = tree(c.f);
        const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
        t->set_data(f, fp, SignTableShot::breaks_of(f, fp, c.a, c.b));
        const Table::Table got = t->table();
        ASSERT_FALSE(got.placeholder);
        ASSERT_EQ(got.columns.size(), c.labels.size());
        ASSERT_EQ(got.intervals.size(), c.fp.size());
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const auto& col = got.columns[i];
            EXPECT_EQ(col.label, c.labels[i]) << i;
            EXPECT_EQ(col.ink, c.label_inks[i]) << i;
            const bool root = std::count(c.roots.begin(), c.roots.end(), int(i)) > 0;
            const bool pole = std::count(c.poles.begin(), c.poles.end(), int(i)) > 0;
            const bool crit = std::count(c.crits.begin(), c.crits.end(), int(i)) > 0;
            EXPECT_EQ(col.f_zero, root) << i;
            EXPECT_EQ(col.double_bar, pole) << i;
            EXPECT_EQ(col.fp_zero, crit) << i;
            EXPECT_EQ(col.line, !pole && i > 0 && i + 1 < c.labels.size()) << i;
            E ext = E::None;
            QString value;
            for (const auto& [at, e, v] : c.extrema)
                if (at == int(i)) ext = e, value = v;
            EXPECT_EQ(col.ext, ext) << i;
            EXPECT_EQ(col.value, value) << i;
        }
        for (size_t i = 0; i < c.fp.size(); ++i) {
            const auto& cell = got.intervals[i];
            EXPECT_EQ(cell.fp, c.fp[i]) << i;
            EXPECT_EQ(cell.arrow, c.arrows[i]) << i;
            EXPECT_EQ(cell.sign, c.signs[i]) << i;
            const I fp_ink = c.fp[i] == P ? I::Pos : c.fp[i] == M ? I::Neg : c.fp[i] == Z ? I::Crit : I::Muted;
            const I sign_ink = c.signs[i] == P ? I::Pos : c.signs[i] == M ? I::Neg : c.signs[i] == Z ? I::Root : I::Muted;
            EXPECT_EQ(cell.fp_ink, fp_ink) << i;
            EXPECT_EQ(cell.sign_ink, sign_ink) << i;
        }
    }
}

// Hand-made breaks for what a study hands over but no function above shows.
TEST_F(SignTable, EndsPlaceholderAndUndefinedSides) {
    auto t = make();
    // Nothing, half the data or one break: the placeholder.
    EXPECT_TRUE(t->table().placeholder);
    t->set_data(tree("x"), nullptr, {{-1}, {1}});
    EXPECT_TRUE(t->table().placeholder);
    t->set_data(tree("x"), tree("1"), {{0}});
    EXPECT_TRUE(t->table().placeholder);
    t->set_data(tree("x"), tree("1"), {});
    EXPECT_TRUE(t->table().placeholder);

    // Open ends show infinities, never the finite stand-ins.
    t->set_data(tree("x+1"), tree("1"), {{-20}, {-1, true}, {20}}, true, true);
    auto got = t->table();
    ASSERT_EQ(got.columns.size(), 3u);
    EXPECT_EQ(got.columns.front().label, QStringLiteral("\u2212∞"));
    EXPECT_EQ(got.columns.back().label, QStringLiteral("+∞"));
    EXPECT_EQ(got.columns[1].label, QStringLiteral("-1"));
    t->set_data(tree("x+1"), tree("1"), {{-20}, {20}}, false, true);
    EXPECT_EQ(t->table().columns.front().label, QStringLiteral("-20"));

    // f′ undefined on the right of a critical point: that side is not rising, so f′ > 0 on the
    // left makes a maximum; the undefined cell shows "?" and no arrow.
    t->set_data(tree("x"), tree("sqrt(-x)"), {{-1}, {0, false, false, true}, {1}});
    got = t->table();
    EXPECT_EQ(got.columns[1].ext, E::Max);
    EXPECT_EQ(got.intervals[1].fp, QStringLiteral("?"));
    EXPECT_EQ(got.intervals[1].arrow, A::None);
    EXPECT_EQ(got.intervals[1].fp_ink, I::Muted);
    // Mirrored: undefined on the left, rising on the right: a minimum.
    t->set_data(tree("x"), tree("sqrt(x)"), {{-1}, {0, false, false, true}, {1}});
    EXPECT_EQ(t->table().columns[1].ext, E::Min);
    // f undefined at the critical point: no value and no tag.
    t->set_data(tree("1/x"), tree("x"), {{-1}, {0, false, false, true}, {1}});
    got = t->table();
    EXPECT_EQ(got.columns[1].ext, E::None);
    EXPECT_TRUE(got.columns[1].value.isEmpty());
    EXPECT_TRUE(got.columns[1].fp_zero);

    // f ≡ 0 is neither positive nor negative.
    t->set_data(tree("0"), tree("0"), {{-1}, {1}});
    EXPECT_EQ(t->table().intervals[0].sign, Z);
    // e^(x³) and its derivative underflow to 0 at −10, the middle of ]−∞ ; 0[, but are positive.
    t->set_data(tree("exp(x^3)"), tree("3x^2*exp(x^3)"), {{-20}, {0, false, false, true}, {10}}, true, false);
    got = t->table();
    ASSERT_EQ(got.intervals.size(), 2u);
    for (const auto& cell : got.intervals) {
        EXPECT_EQ(cell.sign, P);
        EXPECT_EQ(cell.fp, P);
        EXPECT_EQ(cell.arrow, A::Up);
    }
}

// Columns stand evenly from the header line to the right edge whatever the values, however many.
TEST_F(SignTable, ColumnsAreEvenlySpaced) {
    for (const int w : {360, 412, 1080}) {
        auto t = make(w);
        for (const int n : {2, 5, 40}) {
            std::vector<StudyBreak> b;
            for (int i = 0; i < n; ++i) b.push_back({std::pow(1.3, i) - 1.0, i > 0 && i + 1 < n});
            t->set_data(tree("x-3"), tree("1"), b);
            const auto cols = t->table().columns;
            ASSERT_EQ(int(cols.size()), n);
            EXPECT_DOUBLE_EQ(cols.front().sx, Table::PAD + Table::HEADER_W);
            EXPECT_DOUBLE_EQ(cols.back().sx, w - Table::PAD);
            for (int i = 1; i < n; ++i) EXPECT_NEAR(cols[i].sx - cols[i - 1].sx, (w - 100.0) / (n - 1), 1e-9) << w << " " << n;
        }
    }
}

// Functions not worked above, their cells against dense sampling of f′ and f between the columns:
// a "+" holds no sample at or below 0, a "−" none at or above 0; every inner pole is a double bar;
// every "max"/"min" is a local extremum of the samples beside it.
TEST_F(SignTable, CellsAgreeWithSampling) {
    const std::vector<std::tuple<const char*, double, double>> corpus{
        {"x^3-3x", -10, 10},        {"x^4-5x^2+4", -10, 10},    {"(x+1)/(3x+2)", -10, 10}, {"1/(x^2-1)", -10, 10},
        {"x*ln(x)", 0.1, 5},        {"ln(x)/x", 0.5, 10},       {"exp(x)/(x+1)", -10, 10}, {"(x-1)*exp(-x)", -10, 10},
        {"sqrt(x^2-1)", 1.5, 10},   {"tan(x)", -3, 3},          {"abs(x-1)", -10, 10},     {"x^3", -2, 2},
        {"(2x-1)/(x^2+1)", -10, 10}, {"x^2*exp(-x)", -3, 10},   {"x-ln(x)", 0.2, 8},       {"(x^2-4)/(x-1)", -10, 10},
    };
    auto sign_ok = [](const QString& cell, double v) {
        if (!std::isfinite(v)) return true;
        if (cell == P) return v > 0;
        if (cell == M) return v < 0;
        if (cell == Z) return v == 0;
        return false;
    };
    for (const auto& [text, a, b] : corpus) {
        SCOPED_TRACE(text);
        auto t = make();
        const Expr f = tree(text);
        const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
        const auto breaks = SignTableShot::breaks_of(f, fp, a, b);
        t->set_data(f, fp, breaks);
        const auto got = t->table();
        ASSERT_EQ(got.intervals.size() + 1, breaks.size());
        for (size_t i = 0; i + 1 < breaks.size(); ++i) {
            // The pole finder places a pole within a 64th of its grid step, about 4e-5 here.
            const double lo = breaks[i].x + 1e-4, hi = breaks[i + 1].x - 1e-4;
            int fp_bad = 0, f_bad = 0;
            for (int k = 0; k <= 2000; ++k) {
                const double x = lo + (hi - lo) * k / 2000;
                fp_bad += !sign_ok(got.intervals[i].fp, ExprParser::eval(fp, x));
                f_bad += !sign_ok(got.intervals[i].sign, ExprParser::eval(f, x));
            }
            EXPECT_EQ(fp_bad, 0) << "f′ on interval " << i;
            EXPECT_EQ(f_bad, 0) << "f on interval " << i;
        }
        for (size_t i = 1; i + 1 < breaks.size(); ++i) {
            const double x = breaks[i].x;
            if (!std::isfinite(ExprParser::eval(f, x))) EXPECT_TRUE(got.columns[i].double_bar) << x;
            const double here = ExprParser::eval(f, x), before = ExprParser::eval(f, x - 1e-3), after = ExprParser::eval(f, x + 1e-3);
            if (got.columns[i].ext == E::Max) EXPECT_TRUE(here >= before && here >= after) << x;
            if (got.columns[i].ext == E::Min) EXPECT_TRUE(here <= before && here <= after) << x;
        }
    }
}

// Whether the segment passes through the box, sampled finely along its length.
bool crosses(const QLineF& line, const QRectF& box) {
    for (int k = 0; k <= 400; ++k)
        if (box.contains(line.pointAt(k / 400.0))) return true;
    return false;
}

// Every text of a crowded or roomy table stands alone, inside the frame and its own row; signs
// and the zeros keep apart and off the column lines; the arrows pass no extremum's text.
TEST_F(SignTable, TextsNeverCollide) {
    // A dense sine gives the study's most columns; a slower one, 24 of its roots and extrema far
    // out between huge bounds, gives the longest numbers beside them.
    std::vector<StudyBreak> crowded{{-1e6}};
    for (int k = -12; k < 12; ++k) crowded.push_back({k * M_PI / 2, k % 2 == 0, false, k % 2 != 0});
    crowded.push_back({1e6});
    struct Scene {
        const char* f;
        double a, b;
        bool neg_inf = false, pos_inf = false;
        std::vector<StudyBreak> breaks = {};
    };
    const std::vector<Scene> scenes{
        {"x^3-3x", -10, 10},
        {"x^2-4", -10, 10},
        {"(x^2+1)/(x-1)", -10, 10},
        {"tan(x)", -3, 3},
        {"sin(3x)", -10, 10},
        {"sin(3x)", -10, 10, true, true},
        {"x^3-3x", -1e6, 1e6},
        {"(x^2+1)/(x-1)", -10, 10, true, true},
        {"x*exp(x)", -10, 10, true, false},
        {"sqrt(x^2-1)", -10, 10},
        {"ln(x)", -5, -1},
        // Critical points that are no extremum keep their value in the middle of the row.
        {"x^3", -2, 2},
        {"x^4-4x^3", -10, 10, true, true},
        {"sin(x)", -1e6, 1e6, false, false, crowded},
    };
    for (const int w : {360, 412, 1080}) {
        for (const Scene& sc : scenes) {
            SCOPED_TRACE(std::string(sc.f) + " at " + std::to_string(w) + (sc.neg_inf || sc.pos_inf ? " open" : ""));
            auto t = make(w);
            const Expr f = tree(sc.f);
            const Expr fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(f)));
            std::vector<StudyBreak> b = sc.breaks;
            if (b.empty()) {
                const auto plan = GraphCalculatorGame::_study_plan(f, fp, GraphAnalysis::compute_domain(f), sc.a, sc.b, sc.neg_inf, sc.pos_inf);
                b = plan.empty ? std::vector<StudyBreak>{{sc.a}, {sc.b}} : plan.breaks;
            }
            t->set_data(f, fp, b, sc.neg_inf, sc.pos_inf);
            const auto got = t->table();
            ASSERT_FALSE(got.placeholder);
            const QRectF frame(Table::PAD, Table::Y0, w - 2 * Table::PAD, Table::Y4 - Table::Y0);
            const auto& cols = got.columns;
            size_t labels = 0;
            for (size_t i = 0; i < got.texts.size(); ++i) {
                const auto& a = got.texts[i];
                SCOPED_TRACE(a.s.toStdString());
                EXPECT_GE(a.px, Table::MIN_PX);
                EXPECT_TRUE(frame.contains(a.rect)) << a.rect.left() << " " << a.rect.top();
                for (size_t j = i + 1; j < got.texts.size(); ++j)
                    EXPECT_FALSE(a.rect.adjusted(-0.5, -0.5, 0.5, 0.5).intersects(got.texts[j].rect))
                        << "beside " << got.texts[j].s.toStdString() << " at " << a.rect.left();
                using R = Table::Role;
                const double top = a.role == R::Label ? Table::Y0
                                   : a.role == R::FpSign || a.role == R::FpZero ? Table::Y1
                                   : a.role == R::Value || a.role == R::Tag     ? Table::Y2
                                   : a.role == R::Sign || a.role == R::SignZero ? Table::Y3
                                                                                : Table::Y0;
                const double bottom = a.role == R::Label ? Table::Y1
                                      : a.role == R::FpSign || a.role == R::FpZero ? Table::Y2
                                      : a.role == R::Value || a.role == R::Tag     ? Table::Y3
                                                                                   : Table::Y4;
                EXPECT_GT(a.rect.top(), top);
                EXPECT_LT(a.rect.bottom(), bottom);
                if (a.role == R::Header) EXPECT_LT(a.rect.right(), Table::PAD + Table::HEADER_W);
                else EXPECT_GT(a.rect.left(), Table::PAD + Table::HEADER_W);
                labels += a.role == R::Label;
                // A sign stays between its column lines; a zero stands on its own.
                if (a.role == R::FpSign || a.role == R::Sign) {
                    EXPECT_GT(a.rect.left(), cols[size_t(a.at)].sx + 1);
                    EXPECT_LT(a.rect.right(), cols[size_t(a.at) + 1].sx - 1);
                }
                if (a.role == R::FpZero || a.role == R::SignZero)
                    EXPECT_TRUE(a.rect.left() < cols[size_t(a.at)].sx && cols[size_t(a.at)].sx < a.rect.right());
                for (const auto& col : cols)
                    if (col.f_zero) EXPECT_FALSE(a.rect.intersects(QRectF(col.zero_dot - QPointF(4, 4), QSizeF(8, 8))));
                if (a.role != R::Value && a.role != R::Tag) continue;
                for (const auto& cell : got.intervals)
                    if (cell.arrow != A::None) EXPECT_FALSE(crosses(cell.arrow_line, a.rect.adjusted(-1.5, -1.5, 1.5, 1.5)));
            }
            EXPECT_EQ(labels, cols.size());
            // Each arrow runs left to right between its own column lines, clear of them.
            for (size_t i = 0; i < got.intervals.size(); ++i) {
                const QLineF& line = got.intervals[i].arrow_line;
                if (got.intervals[i].arrow == A::None) continue;
                EXPECT_GT(line.dx(), 0) << i;
                EXPECT_GT(std::min(line.x1(), line.x2()), cols[i].sx + 2) << i;
                EXPECT_LT(std::max(line.x1(), line.x2()), cols[i + 1].sx - 2) << i;
            }
        }
    }
}

// Room is used as it is: a roomy table keeps the full sizes on one line, a crowded one staggers its
// x labels rather than let them run together.
TEST_F(SignTable, ShrinksOnlyWhenCrowded) {
    const std::vector<std::tuple<const char*, int, double, bool>> cases{
        {"x^2-4", 1080, 18, false}, {"x^2-4", 412, 18, false}, {"x^3-3x", 1080, 18, false}, {"sin(3x)", 360, 0, true},
    };
    for (const auto& [text, w, label_px, staggered] : cases) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(w));
        auto t = make(w);
        ASSERT_TRUE(SignTableShot::show(t.get(), QString::fromUtf8(text)));
        const auto got = t->table();
        std::set<double> baselines;
        for (const auto& a : got.texts) {
            if (a.role != Table::Role::Label) continue;
            if (label_px > 0) EXPECT_EQ(a.px, label_px);
            baselines.insert(a.baseline.y());
        }
        EXPECT_EQ(baselines.size() > 1, staggered);
        if (!staggered)
            for (const auto& a : got.texts)
                if (a.role == Table::Role::FpSign) EXPECT_EQ(a.px, 30);
    }
}

bool near(const QColor& a, const QColor& b, int tol = 40) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tol;
}

// Whether any pixel of the box has about this colour.
bool has_ink(const QImage& img, QRect box, const QColor& ink) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (near(img.pixelColor(x, y), ink)) return true;
    return false;
}

// The drawing in both modes: its images, its colours where the cells stand, and an Arabic page
// around it that changes nothing.
TEST_F(SignTable, DrawsAsOnPaperInBothModes) {
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light ? "light" : "dark");
        palette->set_light(light);
        for (const char* scene : {"x^2-4", "1/x"}) {
            SCOPED_TRACE(scene);
            auto t = make();
            ASSERT_TRUE(SignTableShot::show(t.get(), QString::fromUtf8(scene)));
            t->show();
            const QImage img = t->grab().toImage();
            const QString name = QString::fromUtf8(scene) == "1/x" ? "reciprocal" : "parabola";
            const QString file = QStringLiteral("tests/fixtures/graph/sign_table_%1_%2.png").arg(name, light ? "light" : "dark");
            EXPECT_LT(GoldenImage::against(img, source_path(file)), 0.002) << file.toStdString();

            const QColor bg = light ? QColor::fromRgbF(1.0f, 0.996f, 0.976f) : QColor::fromRgbF(0.078f, 0.094f, 0.18f);
            EXPECT_TRUE(near(img.pixelColor(2, 2), bg, 6));
            EXPECT_TRUE(near(img.pixelColor(2, 300), bg, 6));
            const auto table = t->table();
            const int y3 = int(Table::Y3), y4 = int(Table::Y4), y2 = int(Table::Y2);
            for (size_t i = 0; i < table.intervals.size(); ++i) {
                const auto& cell = table.intervals[i];
                // The arrow's middle, in its colour; the f′ sign and the sign cell in theirs.
                const int mx = int((table.columns[i].sx + table.columns[i + 1].sx) / 2);
                const QColor arrow = cell.arrow == A::Up ? t->ink(I::Pos) : t->ink(I::Neg);
                EXPECT_TRUE(has_ink(img, QRect(mx - 3, (y2 + y3) / 2 - 4, 7, 9), arrow)) << i;
                EXPECT_TRUE(has_ink(img, QRect(int(cell.c) - 8, int(Table::Y1) + 10, 18, 30), t->ink(cell.fp_ink))) << i;
                EXPECT_TRUE(has_ink(img, QRect(int(cell.c) - 8, y3 + 14, 18, 40), t->ink(cell.sign_ink))) << i;
            }
            for (const auto& col : table.columns) {
                const int x = int(std::round(col.sx));
                // A pole's double bar: violet on both sides of the column, the page between them.
                if (col.double_bar) {
                    EXPECT_TRUE(has_ink(img, QRect(x - 4, y4 - 12, 3, 4), t->ink(I::Pole)));
                    EXPECT_TRUE(has_ink(img, QRect(x + 2, y4 - 12, 3, 4), t->ink(I::Pole)));
                    EXPECT_TRUE(near(img.pixelColor(x, y4 - 10), bg, 30));
                }
                if (col.f_zero) EXPECT_TRUE(near(img.pixelColor(x, (y3 + y4) / 2), t->ink(I::Root), 30));
                if (col.ext == E::Min) EXPECT_TRUE(has_ink(img, QRect(x - 2, int(col.ext_dot.y()) - 2, 5, 5), t->ink(I::Crit)));
            }

            // On an Arabic page the table still reads left to right, pixel for pixel.
            QWidget rtl;
            rtl.setLayoutDirection(Qt::RightToLeft);
            rtl.resize(t->size());
            Table* inside = new Table(&rtl);
            inside->resize(t->size());
            SignTableShot::show(inside, QString::fromUtf8(scene));
            rtl.show();
            EXPECT_DOUBLE_EQ(GoldenImage::differing(inside->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                                                    img.convertToFormat(QImage::Format_ARGB32)),
                             0.0);
            EXPECT_LT(inside->table().columns.front().sx, inside->table().columns.back().sx);
        }
    }
}

// Nothing is drawn past the frame on a narrow phone: the end labels are held inside the value
// columns, and the placeholder wraps from the right inside its margins.
TEST_F(SignTable, TextStaysInsideOnNarrowPhones) {
    for (const int w : {360, 412}) {
        SCOPED_TRACE(w);
        auto t = make(w);
        const QColor bg = QColor::fromRgbF(1.0f, 0.996f, 0.976f);
        t->set_data(tree("x+1"), tree("1"), {{-20}, {-1, true}, {20}}, true, true);
        t->show();
        QImage img = t->grab().toImage();
        // Right of the frame's right edge, the page only; inside the last column, the "+∞".
        EXPECT_FALSE(has_ink(img, QRect(w - 6, 0, 6, int(Table::Y4)), t->ink(I::Text)));
        EXPECT_TRUE(has_ink(img, QRect(w - 40, 10, 30, 30), t->ink(I::Text)));
        // The "−∞" starts right of the header line, not over "x".
        EXPECT_FALSE(has_ink(img, QRect(int(Table::PAD + 30), 12, int(Table::HEADER_W - 32), 30), t->ink(I::Text)));

        t->set_data(nullptr, nullptr, {});
        img = t->grab().toImage();
        int lo = w, hi = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < w; ++x)
                if (!near(img.pixelColor(x, y), bg, 24)) lo = std::min(lo, x), hi = std::max(hi, x);
        ASSERT_GE(hi, 0);
        EXPECT_GE(lo, 14);
        EXPECT_LE(hi, w - 14);
        EXPECT_GE(hi, w - 24);  // Arabic starts at the right
    }
}

}  // namespace
