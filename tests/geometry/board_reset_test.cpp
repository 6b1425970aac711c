// Every mode right after its reset: the info lines as the side panel receives them, the metrics
// the challenges read and the bubble of a held point.
#include "BoardFixture.h"

#include <gtest/gtest.h>

namespace {

using BoardReset = BoardFixture;
using C = GeometryCanvas;

// Builds an expected title line. The literals hold Arabic and symbols, hence fromUtf8.
InfoLine title(const char* s) { return {QString::fromUtf8(s), false, C::_COL_TITLE, 18, true}; }
// The default empty colour is itself an expectation: the line must carry no colour of its own.
// Weight is explicitly regular here, unlike in tex().
InfoLine plain(const char* s, const QString& colour = {}) { return {QString::fromUtf8(s), false, colour, 18, false}; }
// Formulas leave the weight unset, which describe() tells apart from regular. The longer formulas
// in the table pass 22 in place of the default size.
InfoLine tex(const char* s, const QString& colour = {}, int size = 26) {
    return {QString::fromUtf8(s), true, colour, size, std::nullopt};
}

// One expected numeric entry of get_metrics().
struct Metric {
    const char* key;
    double value;  // to within 0.005, as the lines show it
};

// What one mode must show straight after set_mode(). Lines and metrics are compared in order and
// in full, so a line or key added to a mode has to be added here at the same place.
struct Case {
    int mode;
    const char* name;
    QList<InfoLine> lines;
    std::vector<Metric> metrics;
    // When set, the metrics must end with this vertex and then is_right as true; when null,
    // neither key may appear.
    const char* right_vertex;  // PYTHAGORE and CIRCUM, else null
    // Points to press, each with the bubble expected while it is held.
    std::vector<std::pair<char, const char*>> bubbles;
};

const std::vector<Case>& cases() {
    // Built on the first call rather than at program start, so it does not depend on the
    // initialisation order of other static objects. The numbers follow from the reset positions:
    // in REPERE, A(-3,2) and B(4,-1) are √(49 + 9) = 7.616 apart, shown as 7.62; in VECTEURS,
    // (4,2) and (1,4.5) give the determinant 4·4.5 − 2·1 = 16 and the dot product 4 + 9 = 13.
    static const std::vector<Case> all = {
        {C::THALES, "thales",
         {title("نظرية طالس (Thalès)"), tex("(MN)\\parallel(AB)"), tex("\\dfrac{OM}{OA}=0.50", C::_COL_OK),
          tex("\\dfrac{ON}{OB}=0.50", C::_COL_OK), tex("\\dfrac{MN}{AB}=0.50", C::_COL_OK),
          plain("⇒ النسب الثلاث متساوية ✔", C::_COL_OK)},
         {{"t", 0.5}}, nullptr, {{'M', "OM/OA = 0.50"}, {'O', "OM/OA = 0.50"}}},
        {C::PYTHAGORE, "pythagore",
         {title("نظرية فيثاغورس (Pythagore)"), tex("AB=7.07\\quad BC=5.00\\quad CA=5.00", {}, 22),
          tex("a^2+b^2=50.00", C::_COL_BLUE), tex("c^2=50.00", C::_COL_AMBER), plain("✔ مثلث قائم في C", C::_COL_OK),
          tex("a^2+b^2=c^2", C::_COL_OK)},
         {{"ab", 7.071}, {"bc", 5}, {"ca", 5}}, "C", {{'A', "90° at C"}, {'B', "90° at C"}, {'C', "90° at C"}}},
        {C::REPERE, "repere",
         {title("المعلَم المتعامد (Repère)"), tex("A(-3.00;2.00)", C::_COL_AMBER), tex("B(4.00;-1.00)", C::_COL_TITLE),
          plain("منتصف [AB] :"), tex("I(0.50;0.50)", C::_COL_OK),
          tex("AB=\\sqrt{(x_B-x_A)^2+(y_B-y_A)^2}=7.62", C::_COL_BLUE, 22)},
         {{"ax", -3}, {"ay", 2}, {"bx", 4}, {"by", -1}, {"mid_x", 0.5}, {"mid_y", 0.5}, {"dist", 7.616}}, nullptr,
         {{'A', "(-3.0 ; 2.0)"}, {'B', "(4.0 ; -1.0)"}}},
        {C::VECTEURS, "vecteurs",
         {title("الأشعّة (Vecteurs)"), tex("\\vec{AB}(4.00;2.00)", C::_COL_AMBER), tex("\\vec{AC}(1.00;4.50)", C::_COL_TITLE),
          tex("\\vec{AB}+\\vec{AC}(5.00;6.50)", C::_COL_OK), tex("\\det(\\vec{AB},\\vec{AC})=16.00"),
          plain("⇒ غير مرتبطين خطّيًا", C::_COL_BLUE)},
         {{"det", 16}, {"dot", 13}, {"sum_x", 5}, {"sum_y", 6.5}}, nullptr, {{'C', "AB.AC = 13.00"}}},
        {C::TRIG, "trig",
         {title("الدائرة المثلّثية"), tex("\\theta=40.00^{\\circ}", C::_COL_OK), tex("\\cos\\theta=0.77", C::_COL_TITLE),
          tex("\\sin\\theta=0.64", C::_COL_AMBER), tex("\\tan\\theta=0.84"), plain("الزاوية المرافقة π − θ :", C::_COL_BLUE),
          tex("\\sin(\\pi-\\theta)=\\sin\\theta", C::_COL_OK), tex("\\cos(\\pi-\\theta)=-\\cos\\theta", C::_COL_OK)},
         {{"theta_deg", 40}, {"cos", 0.766}, {"sin", 0.643}, {"tan", 0.839}, {"sin_minus_cos", -0.123}}, nullptr,
         {{'P', "θ = 40°"}}},
        {C::LINE, "line",
         {title("معادلة المستقيم"), plain("الميل :"), tex("m=0.60", C::_COL_AMBER), plain("الترتيب عند المبدأ :"),
          tex("p=0.80", C::_COL_OK), tex("y=0.60\\cdot x + 0.80", C::_COL_AMBER, 22), tex("d(C,(AB))=1.89", C::_COL_ERR)},
         {{"m", 0.6}, {"p", 0.8}, {"dx", 5}, {"c_dist", 1.886}}, nullptr, {{'C', "d = 1.89"}, {'A', "m = 0.60"}}},
        {C::DOT, "dot",
         {title("الجداء السلّمي"), tex("‖\\vec{AB}‖=4.03\\quad ‖\\vec{AC}‖=4.03", {}, 22),
          tex("\\vec{AB}\\cdot\\vec{AC}=9.75", C::_COL_OK), tex("\\angle(\\vec{AB},\\vec{AC})=53.13^{\\circ}", C::_COL_BLUE),
          tex("AH=\\dfrac{\\vec{AB}\\cdot\\vec{AC}}{‖\\vec{AB}‖}=2.42", C::_COL_BLUE),
          tex("S_{ABC}=\\dfrac{|\\det|}{2}=6.50", C::_COL_AMBER)},
         {{"dot", 9.75}, {"angle_deg", 53.13}, {"nu", 4.031}, {"nv", 4.031}, {"area", 6.5}, {"proj", 2.419}}, nullptr,
         {{'B', "AB.AC = 9.75"}}},
        {C::COSINUS, "cosinus",
         {title("جيب تمام زاوية حادّة (Cosinus)"), plain("المثلث ABC قائم في C دائمًا"), tex("A=52.43^{\\circ}", C::_COL_AMBER),
          tex("AC=4.00\\quad AB=6.56", {}, 22), tex("\\cos A=\\dfrac{AC}{AB}=0.61", C::_COL_OK)},
         {{"cos", 0.6097}, {"angle_deg", 52.43}}, nullptr, {{'A', "cos(A) = 0.61"}}},
        {C::MIDSEG, "midseg",
         {title("القطعة المتوسطة في المثلث"), plain("I منتصف [AB] و J منتصف [AC]"), tex("BC=5.15\\quad IJ=2.57", {}, 22),
          tex("IJ=\\dfrac{BC}{2}", C::_COL_OK), tex("(IJ)\\parallel(BC)", C::_COL_OK)},
         {{"bc", 5.148}, {"ij", 2.574}}, nullptr, {{'B', "IJ = 2.57"}}},
        {C::CIRCUM, "circum",
         {title("الدائرة المحيطة بالمثلث القائم"), plain("✔ المثلث قائم في A", C::_COL_OK),
          plain("مركز الدائرة O = منتصف الوتر", C::_COL_OK), tex("R=\\dfrac{c}{2}=3.16", C::_COL_OK)},
         {}, "A", {{'C', "right at A"}}},
        {C::COMPLEX, "complex",
         {title("الأعداد المركبة (Nombres complexes)"), tex("z=2.50+1.50i", C::_COL_OK), tex("\\bar{z}=2.50-1.50i"),
          tex("|z|=\\sqrt{a^2+b^2}=2.92", C::_COL_BLUE), tex("\\arg(z)=30.96^{\\circ}", C::_COL_AMBER)},
         {{"x", 2.5}, {"y", 1.5}, {"mod", 2.915}, {"arg_deg", 30.96}, {"re_minus_im", 1}}, nullptr,
         {{'M', "z = 2.5 + 1.5i"}}},
    };
    return all;
}

// Flattens the lines to text, one row per line with all five properties, so a failed comparison
// prints a readable difference. The weight has three states: "bold", "regular", and "-" when it is
// unset.
std::string describe(const QList<InfoLine>& lines) {
    std::string out;
    for (const InfoLine& l : lines)
        out += QStringLiteral("[%1|%2|%3|%4|%5]\n")
                   .arg(l.s, l.math ? "tex" : "plain", l.color)
                   .arg(l.size)
                   .arg(l.bold ? (*l.bold ? "bold" : "regular") : "-")
                   .toStdString();
    return out;
}

TEST_F(BoardReset, EveryModeResetsToItsFigure) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The counter runs on through the loop, so it is cleared to count this mode's report
        // alone.
        emitted = 0;
        canvas->set_mode(c.mode);
        // Fatal on failure, because without a report the recorded lines would still be those of an
        // earlier mode.
        ASSERT_EQ(emitted, 1);
        EXPECT_EQ(describe(last), describe(c.lines));

        const nlohmann::ordered_json metrics = canvas->get_metrics();
        ASSERT_TRUE(metrics.is_object());
        // ordered_json keeps insertion order, so one iterator walks the object and checks names,
        // order and completeness together. For PYTHAGORE it meets mode, ab, bc, ca, right_vertex,
        // is_right and then the end.
        auto key = metrics.begin();
        EXPECT_EQ(key.key(), "mode");
        EXPECT_EQ(key.value(), c.name);
        // The mode's keys follow in the table's order, each a full-precision real.
        for (const Metric& m : c.metrics) {
            // The macro evaluates its argument once, so this advances by one entry. It must be
            // fatal: the lines below read the entry, which is not allowed at the end.
            ASSERT_NE(++key, metrics.end()) << m.key;
            EXPECT_EQ(key.key(), m.key);
            // Whole values such as 5 must be stored as reals too, not as JSON integers.
            ASSERT_TRUE(key.value().is_number_float()) << m.key;
            EXPECT_NEAR(key.value().get<double>(), m.value, 0.005) << m.key;
        }
        if (c.right_vertex) {
            // Advances here, then the next line reads the value of the same entry; the pair below
            // works the same way.
            EXPECT_EQ((++key).key(), "right_vertex");
            EXPECT_EQ(key.value(), c.right_vertex);
            EXPECT_EQ((++key).key(), "is_right");
            EXPECT_EQ(key.value(), true);
        }
        // One more step has to reach the end, so an unexpected extra key fails the test.
        EXPECT_EQ(++key, metrics.end());

        for (const auto& [point, bubble] : c.bubbles) {
            SCOPED_TRACE(point);
            mouse(QEvent::MouseButtonPress, screen_of(point));
            // Makes sure the press took the intended point before its bubble is judged.
            ASSERT_EQ(canvas->held(), point);
            EXPECT_EQ(canvas->bubble_text(), QString::fromUtf8(bubble));
            // Letting go clears the bubble and frees the canvas for the next point in the list.
            mouse(QEvent::MouseButtonRelease, screen_of(point));
            EXPECT_TRUE(canvas->bubble_text().isEmpty());
        }
        // The single report is the one from set_mode() above.
        EXPECT_EQ(emitted, 1) << "holding and letting go report nothing";
    }
}

// The reset positions as the mode table gives them, not snapped, and the derived points.
TEST_F(BoardReset, ResetPointsAndDerivedPoints) {
    // Points are named by strings because derived ones can have names such as M', which a char
    // cannot hold. figure_point() answers for stored points as well, like A in COSINUS, whose x of
    // 2.6 lies off the quarter grid that drags in that mode snap to.
    struct Case {
        int mode;
        const char* point;
        QPointF at;
    } const cases[] = {
        {C::THALES, "N", {1.7, 0.3}},       {C::THALES, "M'", {-1.7, 0.3}},  {C::COSINUS, "C", {2.6, 2}},
        {C::COSINUS, "A", {2.6, -2}},       {C::CIRCUM, "O", {0, -0.2}},     {C::DOT, "H", {0.9, -0.7}},
        {C::REPERE, "I", {0.5, 0.5}},       {C::VECTEURS, "S", {4, 5}},      {C::MIDSEG, "J", {-1.25, 0.25}},
        {C::TRIG, "P", {2.2981333, 1.9283628}}, {C::COMPLEX, "M'", {2.5, -1.5}}, {C::LINE, "p", {0, 0.8}},
    };
    // The expected places can be worked out by hand: P in TRIG is at 40° on the circle of radius
    // 3, so 3·cos 40° = 2.298 and 3·sin 40° = 1.928. N in THALES is halfway from O(0, 3.2) to B,
    // and p in LINE is where the line meets the y axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        canvas->set_mode(c.mode);
        const std::optional<QPointF> p = canvas->figure_point(QString::fromUtf8(c.point));
        // Fatal, since the optional is dereferenced next.
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x(), c.at.x(), 1e-5);
        EXPECT_NEAR(p->y(), c.at.y(), 1e-5);
    }
    // PYTHAGORE has its three vertices and no circle centre, so the name O, valid in CIRCUM, must
    // give an empty optional here rather than a leftover position.
    canvas->set_mode(C::PYTHAGORE);
    EXPECT_EQ(canvas->points().size(), 3u);
    EXPECT_FALSE(canvas->figure_point(QStringLiteral("O")));
}

}  // namespace
