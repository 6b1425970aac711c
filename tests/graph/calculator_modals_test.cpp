// The solve, area and definite-integral modals on the calculator screen: their buttons, what
// they need typed, the marks and shadings they leave on the main plot, their fields and
// constant buttons, closing by the button and the back key, a second press in one frame, the
// text-size pass and the layout in both modes at two phone sizes.
#include "CalculatorFixture.h"
#include "ModalText.h"
#include "support/LayoutCheck.h"

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ZoomView.h"
#include "graph/ExprParser.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphUi.h"
#include "graph/PinchPanZoom.h"
#include "look/PageKit.h"
#include "math/MathTeXLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using Calc = GraphCalculatorGame;

// Helpers shared by the modal tests. They look widgets up by object name at the moment of use,
// because a modal's widgets come and go with its layer and a kept pointer could outlive them.
class ModalsTest : public CalculatorFixture {
protected:
    // A null root gives null instead of a crash here, but the tests that chain click() onto the
    // result rely on the modal being open and the name being right.
    QAbstractButton* button(QWidget* root, const QString& name) const {
        return root ? root->findChild<QAbstractButton*>(name) : nullptr;
    }
    // The click runs its handlers before this returns, and no frame passes in between, so two
    // calls in a row act as two presses in one frame. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    void press(const char* name) {
        QAbstractButton* b = button(calc, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Leaves out layers already queued for deletion: they are still children of the screen until
    // they are destroyed, and would make a closed modal look open or a single one look double.
    std::vector<Layer*> open_layers(const char* name) const {
        std::vector<Layer*> open;
        for (Layer* layer : calc->findChildren<Layer*>(QString::fromLatin1(name)))
            if (!Node::is_queued_for_deletion(layer)) open.push_back(layer);
        return open;
    }
    // Replaces both formulas, so an empty string clears what an earlier step of the same test
    // typed. fromUtf8 keeps signs outside ASCII intact.
    void type(const char* f, const char* g) {
        calc->f_input()->setText(QString::fromUtf8(f));
        calc->g_input()->setText(QString::fromUtf8(g));
    }
    // Counts since the log was last cleared. A test that wants the clicks of one action clears the
    // log just before it, or earlier presses are counted too.
    int clicks() const { return int(audio.log.count(QStringLiteral("sfx:click"))); }
    GraphCanvas* canvas() const { return calc->canvas(); }
    // Joins the findings of four checks into one list. Tests compare it with an empty list rather
    // than testing for emptiness, so a failure prints the faults themselves.
    QStringList layout_faults(QWidget* root) const {
        return LayoutCheck::overlaps(root) + LayoutCheck::cut_off(root) + LayoutCheck::short_wrapped_labels(root) +
               LayoutCheck::reading_faults(root);
    }
};

TEST_F(ModalsTest, TheScreenCarriesTheModalsButtonsInOrderAboveTheStatusLine) {
    const char* names[] = {"GraphIntegral_f", "GraphIntegral_g", "GraphSolve", "GraphArea"};
    const char* texts[] = {"∫  حساب تكامل f(x)", "∫  حساب تكامل g(x)", "🎯  حلّ f(x)=0 ونقاط التقاطع", "▨  المساحة بين f و g : ∫(f−g)"};
    // Heights are mapped to the screen, since widgets with different parents have y values that
    // cannot be compared. The plot panel's top starts the chain, and each button must then lie
    // strictly below the one before; the status line closes it.
    int last_y = calc->findChild<QWidget*>(QStringLiteral("GraphPlotPanel"))->mapTo(calc, QPoint()).y();
    for (int i = 0; i < 4; ++i) {
        QAbstractButton* b = button(calc, QString::fromLatin1(names[i]));
        ASSERT_NE(b, nullptr) << names[i];
        EXPECT_EQ(b->text(), QString::fromUtf8(texts[i]));
        EXPECT_GE(b->minimumHeight(), 54);
        const int y = b->mapTo(calc, QPoint()).y();
        EXPECT_GT(y, last_y) << names[i];
        last_y = y;
    }
    EXPECT_GT(calc->status()->mapTo(calc, QPoint()).y(), last_y);
    EXPECT_EQ(button(calc, QStringLiteral("GraphIntegral_f"))->font().pixelSize(), 19);
}

// With f = x² and g = x, f and g each vanish at 0 and the curves meet where x² = x, at 0 and 1.
// That gives one root of f and two meeting points to mark, different counts, so mixing up the two
// overlay lists would show.
TEST_F(ModalsTest, SolveMarksTheRootsAndPointsAndTheMarksOutliveTheModal) {
    type("x^2", "x");
    press("GraphSolve");
    press("GraphSolve");  // twice in one frame: one modal
    frames(2);
    ASSERT_EQ(open_layers("GraphSolveModal").size(), 1u);
    Layer* layer = calc->_solve_layer;
    EXPECT_EQ(layer->number(), Calc::SOLVE_LAYER);
    EXPECT_EQ(plain_of(layer->findChild<QLabel*>(QStringLiteral("ModalTitle"))), QStringLiteral("حلّ f(x)=0 ونقاط التقاطع"));
    EXPECT_EQ(plain_of(calc->_solve_out),
              QStringLiteral("جذور f(x)=0:\n• x = 0\n\nجذور g(x)=0:\n• x = 0\n\nنقاط التقاطع f=g:\n• (0 ، 0)\n• (1 ، 1)"));
    EXPECT_EQ(calc->_solve_out->font().pixelSize(), 21);
    // The roots of f and the meeting points are marked; g's roots are only listed.
    EXPECT_EQ(canvas()->overlays()._sol_x.size(), 1u);
    EXPECT_EQ(canvas()->overlays()._inter.size(), 2u);
    EXPECT_TRUE(canvas()->overlays()._show_sol);

    seconds(0.3);
    // Opening the modal may have logged sounds as well; clearing here makes the single click
    // counted below belong to the back key.
    audio.log.clear();
    nav()->go_back();
    frames(3);
    EXPECT_EQ(calc->_solve_layer, nullptr);
    EXPECT_TRUE(open_layers("GraphSolveModal").empty());
    EXPECT_EQ(stage->current_screen(), calc);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(canvas()->overlays()._show_sol);

    // Again, the hide button clears the marks and leaves the modal open.
    press("GraphSolve");
    frames(2);
    button(calc->_solve_layer, QStringLiteral("SolveHideMarks"))->click();
    EXPECT_FALSE(canvas()->overlays()._show_sol);
    EXPECT_TRUE(canvas()->overlays()._sol_x.empty());
    EXPECT_NE(calc->_solve_layer, nullptr);
    // The marks are already hidden at this point, so this part checks only that the button closes
    // the layer; that marks survive closing is checked with the back key above.
    button(calc->_solve_layer, QStringLiteral("ModalClose"))->click();
    frames(2);
    EXPECT_EQ(calc->_solve_layer, nullptr);
}

// The two formulas are treated differently: f is required, while a g that cannot be read is
// reported in the status line and the modal still opens with the roots of f. "sin" serves as the
// unreadable formula, being a function name with no argument.
TEST_F(ModalsTest, SolveNeedsFAndOpensWithoutAGThatDoesNotRead) {
    type("", "x");
    press("GraphSolve");
    frames(1);
    EXPECT_EQ(calc->status()->text(), QStringLiteral("⚠ أدخِل الدالة f(x) أولاً"));
    EXPECT_EQ(calc->status_tint(), Calc::C_ERR);
    EXPECT_EQ(calc->_solve_layer, nullptr);
    type("x^2-4", "sin");
    press("GraphSolve");
    frames(2);
    ASSERT_NE(calc->_solve_layer, nullptr);
    EXPECT_TRUE(calc->status()->text().startsWith(QStringLiteral("⚠ g: ")));
    EXPECT_EQ(plain_of(calc->_solve_out),
              QStringLiteral("جذور f(x)=0:\n• x = -2\n• x = 2\n\nأدخِل g(x) لعرض نقاط التقاطع بين المنحنيين."));
    EXPECT_EQ(canvas()->overlays()._sol_x.size(), 2u);
    // An f that does not read opens nothing.
    calc->_close_solve();
    type("sin", "");
    press("GraphSolve");
    frames(1);
    EXPECT_EQ(calc->_solve_layer, nullptr);
    EXPECT_TRUE(calc->status()->text().startsWith(QStringLiteral("⚠ f: ")));
}

// The line f = x against g = 0 tells the area from the signed integral: over [-2, 2] the two
// halves cancel to 0 when signed, but add up to 2 + 2 = 4 as an area. The first step also shows
// that a g of "0" does not make up for an empty f.
TEST_F(ModalsTest, AreaShadesTheRegionRecomputesOnEnterAndKeepsTheShadingAfterClosing) {
    type("", "0");
    press("GraphArea");
    frames(1);
    EXPECT_EQ(calc->status()->text(), QStringLiteral("⚠ أدخِل الدالتين f(x) و g(x) لحساب المساحة بينهما"));
    EXPECT_EQ(calc->_area_layer, nullptr);

    type("x", "0");
    press("GraphArea");
    press("GraphArea");  // twice in one frame: one modal
    frames(2);
    ASSERT_EQ(open_layers("GraphAreaModal").size(), 1u);
    ASSERT_NE(calc->_area_layer, nullptr);
    EXPECT_EQ(calc->_area_layer->number(), Calc::AREA_LAYER);
    EXPECT_EQ(calc->_area_a->text(), QStringLiteral("-2"));
    EXPECT_EQ(calc->_area_b->text(), QStringLiteral("2"));
    EXPECT_TRUE(plain_of(calc->_area_out).contains(QStringLiteral("= ∫|f−g| = 4 وحدة²")));
    EXPECT_TRUE(canvas()->overlays()._area_on);
    EXPECT_DOUBLE_EQ(canvas()->overlays()._area_a, -2);

    // Reversed bounds: computed on [3, 4], the field keeps its text.
    calc->_area_a->setText(QStringLiteral("3"));
    calc->_area_b->setText(QStringLiteral("1"));
    // Enter in a bound field recomputes without the button. As b = 1 is not above a = 3, b is
    // taken as a + 1 = 4, and the integral of x from 3 to 4 is (16 − 9) / 2 = 3.5. The overlay
    // must carry the 4 that was used, not the 1 still typed.
    QTest::keyClick(calc->_area_b, Qt::Key_Return);
    EXPECT_EQ(calc->_area_b->text(), QStringLiteral("1"));
    EXPECT_TRUE(plain_of(calc->_area_out).startsWith(QStringLiteral("∫ (من 3 إلى 4) (f−g) dx = 3.500")));
    EXPECT_DOUBLE_EQ(canvas()->overlays()._area_b, 4);

    // f edited into a formula that does not read: the modal says so, the status line is left alone.
    const QString status = calc->status()->text();
    calc->f_input()->setText(QStringLiteral("sin"));
    button(calc->_area_layer, QStringLiteral("BoundsGo"))->click();
    EXPECT_EQ(plain_of(calc->_area_out), QStringLiteral("تعذّر تحليل الدالتين."));
    EXPECT_EQ(calc->status()->text(), status);

    // 1/x across its pole: no number, no primitive line.
    calc->f_input()->setText(QStringLiteral("1/x"));
    calc->_area_a->setText(QStringLiteral("-2"));
    calc->_area_b->setText(QStringLiteral("2"));
    calc->_refresh_area();
    // The interval [-2, 2] holds the pole at 0, so both results must show the undefined marker.
    // Counting two catches the case where just one of them is guarded.
    EXPECT_EQ(plain_of(calc->_area_out).count(Calc::UNDEFINED), 2);
    EXPECT_FALSE(plain_of(calc->_area_out).contains(QStringLiteral("H(x)")));

    seconds(0.3);
    nav()->go_back();
    frames(3);
    EXPECT_EQ(calc->_area_layer, nullptr);
    // The shading stays on the main plot after the area modal closes, as the solve marks do. The
    // integral modal behaves the other way and takes its shading with it.
    EXPECT_TRUE(canvas()->overlays()._area_on);
}

// Adds opening the integral of f with chosen bounds, and reading the result without its markup and
// direction marks.
class IntegralModalTest : public ModalsTest {
protected:
    // A null bound leaves the modal's own default in its field, 0 for a and 1 for b. The refresh
    // comes after both texts are set, so the result belongs to the pair and not to one new and one
    // old bound. The layer check guards the field accesses that follow it.
    void open_integral(const char* f, const char* a = nullptr, const char* b = nullptr) {
        type(f, "");
        press("GraphIntegral_f");
        frames(2);
        ASSERT_NE(calc->_integral_layer, nullptr);
        if (a) calc->_int_a->setText(QString::fromUtf8(a));
        if (b) calc->_int_b->setText(QString::fromUtf8(b));
        if (a || b) calc->_refresh_integral();
    }
    QString result() const { return plain_of(calc->_int_out); }
};

TEST_F(IntegralModalTest, OpensWithItsPartsShadesBothPlotsAndClosesByTheBackKeyAsByTheButton) {
    open_integral("x^2");
    Layer* layer = calc->_integral_layer;
    EXPECT_EQ(layer->number(), Calc::INTEGRAL_LAYER);
    EXPECT_EQ(plain_of(layer->findChild<QLabel*>(QStringLiteral("ModalTitle"))), QStringLiteral("حساب تكامل f(x)"));
    EXPECT_EQ(calc->_int_a->text(), QStringLiteral("0"));
    EXPECT_EQ(calc->_int_b->text(), QStringLiteral("1"));
    // Field a is the active one from the start, so a constant button has somewhere to write before
    // the pupil has touched a field.
    EXPECT_EQ(calc->_int_active, calc->_int_a);
    // The integral of x² from 0 to 1 is 1/3. Only the start is compared, since more lines follow
    // the value.
    EXPECT_TRUE(result().startsWith(QStringLiteral("∫ (من 0 إلى 1) f(x) dx = 0.333333")));
    EXPECT_TRUE(calc->_int_math->_source.endsWith(QStringLiteral(" + C$")));
    EXPECT_EQ(calc->_int_math->color(), QColor(0xC8, 0x86, 0x2A));
    // Its own plot: the integrand alone, shaded, two fingers left to the page.
    ASSERT_NE(calc->_int_canvas, nullptr);
    EXPECT_FALSE(calc->_int_canvas->pinch_zoom_enabled);
    EXPECT_GE(calc->_int_canvas->minimumHeight(), 320);
    EXPECT_EQ(calc->_int_canvas->g_tree, nullptr);
    EXPECT_TRUE(calc->_int_canvas->overlays()._iarea_on);
    EXPECT_TRUE(canvas()->overlays()._iarea_on);
    EXPECT_FALSE(canvas()->overlays()._iarea_g);
    // One card for x², closed.
    const auto heads = layer->findChildren<QAbstractButton*>(QStringLiteral("StepHead"));
    ASSERT_EQ(heads.size(), 1);
    // The formula is wrapped as a left-to-right run, because the Arabic heading around it would
    // otherwise reorder its brackets and signs. The expected text needs the same wrapping to
    // match.
    EXPECT_EQ(heads[0]->text(), QStringLiteral("▸  الخطوة 1:  ") + GraphUi::ltr_run(QStringLiteral("∫ (x²) dx")));
    ASSERT_NE(calc->page_zoom(), nullptr);

    seconds(0.3);
    audio.log.clear();
    nav()->go_back();
    frames(3);
    EXPECT_EQ(calc->_integral_layer, nullptr);
    EXPECT_EQ(calc->_int_canvas, nullptr);
    EXPECT_EQ(stage->current_screen(), calc);
    // Closing the integral takes its shading off the main plot. The modal is then opened a second
    // time to check that the close button leaves the same state as the back key.
    EXPECT_FALSE(canvas()->overlays()._iarea_on);
    EXPECT_EQ(clicks(), 1);

    open_integral("x^2");
    button(calc->_integral_layer, QStringLiteral("ModalClose"))->click();
    frames(2);
    EXPECT_EQ(calc->_integral_layer, nullptr);
    EXPECT_FALSE(canvas()->overlays()._iarea_on);
}

// f holds a valid x throughout, so a g button that read the wrong field would open the modal at
// the first press. Empty and unreadable g are both refused; then 2x over [0, 1] gives 1, where x
// would give 0.5.
TEST_F(IntegralModalTest, NeedsItsFunctionAndTheGButtonIntegratesG) {
    type("x", "");
    press("GraphIntegral_g");
    frames(1);
    EXPECT_EQ(calc->status()->text(), QStringLiteral("⚠ أدخِل دالة g(x) أولاً"));
    EXPECT_EQ(calc->_integral_layer, nullptr);
    calc->g_input()->setText(QStringLiteral("sin"));
    press("GraphIntegral_g");
    frames(1);
    EXPECT_EQ(calc->_integral_layer, nullptr);
    calc->g_input()->setText(QStringLiteral("2x"));
    press("GraphIntegral_g");
    press("GraphIntegral_g");  // twice in one frame: one modal
    frames(2);
    EXPECT_EQ(open_layers("GraphIntegralModal").size(), 1u);
    EXPECT_EQ(plain_of(calc->_integral_layer->findChild<QLabel*>(QStringLiteral("ModalTitle"))), QStringLiteral("حساب تكامل g(x)"));
    EXPECT_TRUE(canvas()->overlays()._iarea_g);
    EXPECT_TRUE(result().startsWith(QStringLiteral("∫ (من 0 إلى 1) g(x) dx = 1")));
}

TEST_F(IntegralModalTest, ConstantButtonsInsertAtTheCaretOfTheActiveFieldAndRefresh) {
    open_integral("sin(x)");
    auto consts = calc->_integral_layer->findChildren<QAbstractButton*>(QStringLiteral("IntegralConst"));
    ASSERT_EQ(consts.size(), 6);
    QStringList labels;
    for (auto* c : consts) {
        labels << c->text();
        // The buttons must not take the focus: a click has to leave it in the bound field being
        // edited, with the caret where the constant is to go.
        EXPECT_EQ(c->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(labels, (QStringList{"π", "e", "π/2", "2π", "e²", "ln2"}));
    // No field focused since opening: a takes it.
    calc->_int_a->setText(QString());
    consts[0]->click();
    EXPECT_EQ(calc->_int_a->text(), QStringLiteral("pi"));
    EXPECT_TRUE(result().startsWith(QStringLiteral("∫ (من 3.14 إلى 1) f(x) dx = ")));
    // b takes the focus; π goes at its caret, after "0", with nothing replaced.
    calc->_int_a->setText(QStringLiteral("0"));
    calc->_int_b->setText(QStringLiteral("1*"));
    calc->_int_b->setFocus();
    frames(1);
    EXPECT_EQ(calc->_int_active, calc->_int_b);
    // Sets the caret explicitly after the star, so that the expected "1*pi" depends on the caret
    // rule and not on where setText left it.
    calc->_int_b->setCursorPosition(2);
    consts[0]->click();
    EXPECT_EQ(calc->_int_b->text(), QStringLiteral("1*pi"));
    // The integral of sin from 0 to π is −cos π + cos 0 = 2. The line break in the expected text
    // pins the value to a bare 2, with no decimals after it. The last line repeats the value from
    // Simpson's rule with 1000 subintervals and must agree.
    EXPECT_TRUE(result().startsWith(QStringLiteral("∫ (من 0 إلى 3.14) f(x) dx = 2\n")));
    EXPECT_TRUE(result().endsWith(QStringLiteral("تحقّق عددي (سيمبسون، 1000 قسمة): 2 ✓")));
    // ln2 writes its call.
    calc->_int_b->setText(QString());
    // The label and the inserted text differ here: the button shows ln2 but has to write a form
    // the parser can read as a call.
    consts[5]->click();
    EXPECT_EQ(calc->_int_b->text(), QStringLiteral("ln(2)"));
}

// Checks two links between the bounds and the modal's plot: equal bounds leave no region to shade
// and no formula to show, and the view is refitted when a bound has changed, not on every refresh.
TEST_F(IntegralModalTest, EqualBoundsLeaveTheModalPlotUnshadedAndTheFitFollowsOnlyMovedBounds) {
    open_integral("x^2", "1", "1");
    EXPECT_EQ(result(), QStringLiteral("∫ = 0   (الحدّان متساويان a=b)"));
    EXPECT_FALSE(calc->_int_canvas->overlays()._iarea_on);
    EXPECT_TRUE(calc->_int_math->_source.isEmpty());
    // The pupil's own view stays while the bounds stay.
    calc->_int_b->setText(QStringLiteral("3"));
    calc->_refresh_integral();
    calc->_int_canvas->zoom(0.5);
    // Taken after the zoom, so it is the pupil's own view that is compared. Enter then recomputes
    // with 1 and 3 unchanged, and the width must come out the same.
    const double half = calc->_int_canvas->x_half;
    QTest::keyClick(calc->_int_a, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(calc->_int_canvas->x_half, half);
    // Typed with the true minus sign U+2212 instead of a hyphen, and it must read as −2. From −2
    // to 3 the integral of x² is (27 + 8) / 3 = 11.666667, and the moved bound makes the plot fit
    // itself again.
    calc->_int_a->setText(QStringLiteral("−2"));
    button(calc->_integral_layer, QStringLiteral("BoundsGo"))->click();
    EXPECT_NE(calc->_int_canvas->x_half, half);
    EXPECT_TRUE(result().startsWith(QStringLiteral("∫ (من -2 إلى 3) f(x) dx = 11.666667")));
}

// The two halves of 1/x over [-1, 1] would cancel by symmetry, so a plain numeric sum could give a
// believable 0. The message must appear instead, and the formula area must be empty.
TEST_F(IntegralModalTest, UnreadableBoundsFallBackAndUndefinedIntegralsShowTheirBoundsAsTyped) {
    open_integral("1/x", "-1", "1");
    EXPECT_EQ(result(), QStringLiteral("⚠ التكامل غير معرّف على [-1 ؛ 1] — الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."));
    EXPECT_TRUE(calc->_int_math->_source.isEmpty());
    calc->_int_a->setText(QStringLiteral("hello"));
    // A comma is accepted as the decimal mark, so this reads as 2.5 and is shown as 2.50. The
    // unreadable a keeps its text in the field even though 0 is used for it.
    calc->_int_b->setText(QStringLiteral("2,5"));
    calc->_refresh_integral();
    // a falls back to 0: the pole sits at the bound.
    EXPECT_TRUE(result().contains(QStringLiteral("[0 ؛ 2.50]")));
    EXPECT_EQ(calc->_int_a->text(), QStringLiteral("hello"));
}

// Puts labels of several kinds into the open modal, below the readable size, and runs the pass
// over them: 8 px becomes 10, 9 px becomes 11 and a formula label of 6 becomes 11, while the 24 px
// result is left alone.
TEST_F(IntegralModalTest, TheTextSizePassRaisesSmallTextsFromTheirFirstSizes) {
    open_integral("x^2");
    QWidget* box = calc->_integral_layer->findChild<QWidget*>(QStringLiteral("ModalBox"));
    auto* plain = new QLabel(QStringLiteral("صغير"));
    plain->setFont(PageKit::font(8));
    auto* rich = calc->_make_rich(box);
    rich->setFont(PageKit::font(9));
    auto* unsized = new QLabel(QStringLiteral("بلا حجم"));
    // A font sized in points reports −1 as its pixel size, so the pass cannot work from that
    // number; such a label is expected to end at 14 px.
    QFont points = unsized->font();
    points.setPointSize(9);
    unsized->setFont(points);
    auto* math = new MathTeXLabel;
    math->font_size = 6;
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(unsized), static_cast<QWidget*>(math)})
        box->layout()->addWidget(w);
    calc->_apply_font_scale_live();
    EXPECT_EQ(plain->font().pixelSize(), 10);
    EXPECT_EQ(rich->font().pixelSize(), 11);
    EXPECT_EQ(unsized->font().pixelSize(), 14);
    EXPECT_EQ(math->font_size, 11);
    EXPECT_EQ(calc->_int_out->font().pixelSize(), 24);  // already large: kept
    // Later passes start from the first sizes.
    plain->setFont(PageKit::font(30));
    calc->_apply_font_scale_tree(calc->_integral_layer);
    EXPECT_EQ(plain->font().pixelSize(), 10);
}

TEST_F(IntegralModalTest, ThePageZoomStepsTheStageAndGoesWithTheModal) {
    open_integral("x^2");
    QWidget* stage_widget = calc->_integral_layer->findChild<QWidget*>(QStringLiteral("ModalStage"));
    ASSERT_EQ(calc->page_zoom()->target(), stage_widget);
    audio.log.clear();
    calc->_page_zoom_step(1.25);
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(stage_widget), 1.25);
    EXPECT_EQ(clicks(), 1);
    calc->_page_zoom_reset();
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(stage_widget), 1);
    EXPECT_EQ(clicks(), 2);
    // Leaves the page at twice its size so that the modal closes while zoomed, which checks that
    // the zoom goes away with it.
    calc->_page_zoom_step(2);
    ASSERT_NE(ZoomView::of(stage_widget), nullptr);
    calc->_close_integral();
    frames(2);
    EXPECT_EQ(calc->page_zoom(), nullptr);
    calc->_page_zoom_step(1.25);  // nothing open: only the click
    // Two clicks were counted before; the step to 2, the close and this last step add one each,
    // making five.
    EXPECT_EQ(clicks(), 5);
}

// Sends touches through the window, not to the button, because on the zoomed page a control is
// drawn away from where its own geometry says it is. The tap has to be carried back to the widget.
TEST_F(IntegralModalTest, ATapOnTheZoomedPageReachesTheControlUnderIt) {
    open_integral("sin(x)");
    calc->_page_zoom_step(1.25);
    frames(1);
    PinchPanZoom* zoom = calc->page_zoom();
    QWidget* view = ZoomView::of(zoom->target());
    ASSERT_NE(view, nullptr);
    auto* pi = calc->_integral_layer->findChildren<QAbstractButton*>(QStringLiteral("IntegralConst")).first();
    // Where the π button shows on the zoomed page, in the window.
    const QPointF on_stage = pi->mapTo(zoom->target(), QPointF(pi->rect().center()));
    const QPoint shown = view->mapTo(stage, (on_stage * zoom->scale() + zoom->position()).toPoint());
    ASSERT_TRUE(stage->rect().contains(shown));
    const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
    QPointingDevice* finger = owned.get();
    calc->_int_a->setText(QString());
    // A drag pans and clicks nothing; a second finger makes no tap either.
    QTest::touchEvent(stage->windowHandle(), finger).press(0, shown);
    QTest::touchEvent(stage->windowHandle(), finger).move(0, shown + QPoint(30, 0));
    QTest::touchEvent(stage->windowHandle(), finger).release(0, shown + QPoint(30, 0));
    EXPECT_EQ(calc->_int_a->text(), QString());
    // The drag has panned the page, so the button is no longer under the computed point. Resetting
    // and zooming again brings back the position that point was worked out for.
    zoom->zoom_reset();
    calc->_page_zoom_step(1.25);
    QTest::touchEvent(stage->windowHandle(), finger).press(0, shown).press(1, shown + QPoint(0, 40));
    QTest::touchEvent(stage->windowHandle(), finger).release(0, shown).release(1, shown + QPoint(0, 40));
    EXPECT_EQ(calc->_int_a->text(), QString());
    // A tap where the button shows presses it.
    QTest::touchEvent(stage->windowHandle(), finger).press(0, shown);
    QTest::touchEvent(stage->windowHandle(), finger).release(0, shown);
    EXPECT_EQ(calc->_int_a->text(), QStringLiteral("pi"));
    EXPECT_TRUE(result().startsWith(QStringLiteral("∫ (من 3.14 إلى 1) f(x) dx = ")));
}

TEST_F(ModalsTest, HostileBoundsGiveAMessageOrANumberThatWrapsNeverAWiderPage) {
    type("x^2", "x");
    calc->_open_area_between();
    frames(2);
    // b ≤ a is read as a + 1, which 1e300 cannot move: undefined, and the 301 digits wrap.
    calc->_area_a->setText(QStringLiteral("1e300"));
    // The next double above 1e300 is far more than 1 away, so a + 1 equals a and the interval has
    // no width.
    calc->_area_b->setText(QStringLiteral("-5"));
    calc->_refresh_area();
    frames(2);
    EXPECT_EQ(plain_of(calc->_area_out).count(Calc::UNDEFINED), 2);
    EXPECT_EQ(layout_faults(calc->_area_layer), QStringList());
    calc->_close_area();
    // f is still x² here, which the expected values in the rows rest on: 1/3 over the fallback
    // bounds 0 and 1, and (1 − 27) / 3 = −8.666667 from 3 down to 1. Unlike the area, the integral
    // keeps reversed bounds and lets the sign turn.
    calc->_open_integral(calc->f_input(), QStringLiteral("f"));
    frames(2);
    const struct {
        const char* a;
        const char* b;
        const char* starts;
    } rows[] = {
        // Not finite: a falls back to 0; b is finite and its 301 digits wrap.
        {"-10^300*10^10", "10^300", "⚠ التكامل غير معرّف على [0 ؛ 1000000000000000052504760255204420248704468581108159"},
        {"1/0", "sqrt(-1)", "∫ (من 0 إلى 1) f(x) dx = 0.333333"},
        // Arabic digits read as ours; an unreadable b falls back to 1.
        {"٣", "(((", "∫ (من 3 إلى 1) f(x) dx = -8.666667"},
    };
    for (const auto& row : rows) {
        calc->_int_a->setText(QString::fromUtf8(row.a));
        calc->_int_b->setText(QString::fromUtf8(row.b));
        calc->_refresh_integral();
        frames(2);
        // Zero-width spaces are removed before comparing, since a break point among the long run
        // of digits would split the expected start. The shown output is cut to 80 characters to
        // keep a failure readable.
        EXPECT_TRUE(plain_of(calc->_int_out).remove(QChar(0x200B)).startsWith(QString::fromUtf8(row.starts)))
            << plain_of(calc->_int_out).left(80).toStdString();
        // A field showing Arabic digits reads left to right, as every formula field.
        if (QString::fromUtf8(row.a) != QStringLiteral("٣")) EXPECT_EQ(layout_faults(calc->_integral_layer), QStringList()) << row.a;
    }
}

class ModalsLayoutTest : public ModalsTest, public ::testing::WithParamInterface<std::tuple<bool, QSize>> {};

TEST_P(ModalsLayoutTest, EachModalFitsAndReadsFromTheRight) {
    const auto [light, size] = GetParam();
    show_at(light, size);
    // show_at looks the screen up again, so the pointer from before the change must not be used,
    // and a failed lookup has to stop the test here.
    ASSERT_NE(calc, nullptr);
    type("x^2-4", "x");
    const std::function<void()> openers[] = {
        [this] { calc->_open_solve(); },
        [this] { calc->_open_area_between(); },
        [this] { calc->_open_integral(calc->f_input(), QStringLiteral("f")); },
    };
    for (const auto& open : openers) {
        open();
        frames(3);
        // One modal is open at a time, as every round closes its own, so the first pointer that is
        // not null is the one just opened.
        Layer* layer = calc->_solve_layer ? calc->_solve_layer.data()
                       : calc->_area_layer ? calc->_area_layer.data()
                                           : calc->_integral_layer.data();
        ASSERT_NE(layer, nullptr);
        SCOPED_TRACE(layer->objectName().toStdString());
        // Open every step card, then look at the top, the middle and the end.
        for (QAbstractButton* head : layer->findChildren<QAbstractButton*>(QStringLiteral("StepHead"))) head->click();
        frames(2);
        auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("ModalScroll"));
        // Measured after the step cards are open and the frames have run, because opening them
        // makes the page taller.
        const int full = scroll->widget()->height();
        for (int at : {0, full / 2, full}) {
            // The full height lies beyond the bar's range and is clamped to its maximum, so the
            // last position is the very end of the page.
            scroll->verticalScrollBar()->setValue(at);
            frames(1);
            EXPECT_EQ(layout_faults(layer), QStringList()) << at;
        }
        // Closing whichever modal is open also clears the way for the next round, whose choice of
        // layer above depends on the earlier pointers being null.
        if (calc->_solve_layer) calc->_close_solve();
        if (calc->_area_layer) calc->_close_area();
        if (calc->_integral_layer) calc->_close_integral();
        frames(2);
    }
}

// Two modes by two phone sizes give four runs, and every run goes through the three modals.
INSTANTIATE_TEST_SUITE_P(Sizes, ModalsLayoutTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(QSize(360, 800), QSize(412, 915))));

}  // namespace
