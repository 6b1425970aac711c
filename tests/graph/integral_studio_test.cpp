// The integral lab as a 3AS pupil opens it from the calculator: its readings, steps, challenges,
// layouts and guard; and the theorems modal's two sections with their continuity check.
#include "CalculatorFixture.h"
#include "ModalText.h"
#include "support/LayoutCheck.h"

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "graph/ExprParser.h"
#include "graph/integral_lab/IntegralCanvas.h"
#include "graph/integral_lab/IntegralStudio.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using Calc = GraphCalculatorGame;

// Opens the calculator as a 3AS mathematics pupil, the identity under which these tests expect the
// lab's button. Tests reach the studio through open_lab and must check it for null before use.
class LabTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        // The path has to be registered and the identity set before open(), so that the calculator
        // finds both in place when it is built.
        ScreenRegistry::instance().add(IntegralStudio::PATH, [](QWidget* parent) { return new IntegralStudio(parent); });
        learner->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
        open();
    }
    // A layer closed with a deferred delete stays among its parent's children until the event loop
    // removes it, so those already queued are left out; otherwise a closed lab would still count
    // as open.
    std::vector<Layer*> open_layers(const char* name) const {
        std::vector<Layer*> open;
        for (Layer* layer : calc->findChildren<Layer*>(QString::fromLatin1(name)))
            if (!Node::is_queued_for_deletion(layer)) open.push_back(layer);
        return open;
    }
    QAbstractButton* button(QWidget* root, const char* name) const {
        return root ? root->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // Goes through the real button rather than building the studio directly, then lets two frames
    // pass for the layer to appear. Gives null when the button, the layer or the studio in it is
    // absent.
    IntegralStudio* open_lab() {
        QAbstractButton* b = button(calc, "GraphIntegralLabButton");
        if (!b) return nullptr;
        b->click();
        frames(2);
        const auto layers = open_layers("GraphIntegralLab");
        return layers.empty() ? nullptr : layers.front()->findChild<IntegralStudio*>();
    }
    // The label's source text, with its TeX, so that tests compare strings and not rendered
    // formulas.
    static QString result(const IntegralStudio* s) { return s->read_result->_source; }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to act as a pupil's pick.
    static void pick(QComboBox* combo, int i) {
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // The back key, past the debounce of the one before.
    void back() {
        Clock::instance().advance_ms(1000);
        nav()->go_back();
    }
    // Joins the findings of the four checks; an empty list means that none of them found a fault.
    static QStringList layout_faults(QWidget* root) {
        return LayoutCheck::overlaps(root) + LayoutCheck::cut_off(root) + LayoutCheck::short_wrapped_labels(root) +
               LayoutCheck::reading_faults(root);
    }
};

// x² is not negative on [0, 2], so the integral and the area agree: 8/3 ≈ 2.667.
TEST_F(LabTest, StartsOnTheSquareFrom0To2AndReadsTheIntegralAndTheArea) {
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(result(s), QStringLiteral("$\\int_{0.00}^{2.00}f(x)\\,dx\\approx 2.667$\nالمساحة الهندسية $A\\approx 2.667$"));
    EXPECT_EQ(s->read_formula->_source, QStringLiteral("$f(x)=x^2$\n$F(x)=\\frac{x^3}{3}$"));
    EXPECT_EQ(s->step_button->text(), QStringLiteral("أظهر خطوة الحساب"));
    EXPECT_TRUE(s->steps->_source.isEmpty());
    EXPECT_EQ(s->values[0]->text(), QStringLiteral("0.00"));
    EXPECT_EQ(s->values[1]->text(), QStringLiteral("2.00"));
    // isHidden tells whether the widget itself was hidden, whatever its parents do; isVisible
    // would also be false inside a hidden parent.
    EXPECT_TRUE(s->task_box->isHidden());
    EXPECT_TRUE(audio.log.isEmpty());  // no sound on opening
}

TEST_F(LabTest, SlidersAndPickerMoveTheReadingsAndTheSteps) {
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    pick(s->picker, 1);
    // The sliders count in quarters: -4 is −1.00 and 4 is 1.00.
    s->sliders[0]->setValue(-4);
    s->sliders[1]->setValue(4);
    // For x the halves cancel, −1/2 + 1/2 = 0, while their areas add up, 1/2 + 1/2 = 1.
    EXPECT_EQ(result(s), QStringLiteral("$\\int_{-1.00}^{1.00}f(x)\\,dx\\approx 0.000$\nالمساحة الهندسية $A\\approx 1.000$"));
    EXPECT_EQ(s->plot->id, 1);
    EXPECT_DOUBLE_EQ(s->plot->a, -1.0);

    // The bounds swapped on the square, with two steps shown.
    pick(s->picker, 0);
    // a = 8/4 = 2 now lies above b = 0. The bounds keep their order and are not sorted, so the
    // integral is F(0) − F(2) = 0 − 8/3 ≈ −2.667 and the area stays positive.
    s->sliders[0]->setValue(8);
    s->sliders[1]->setValue(0);
    s->step_button->click();
    EXPECT_EQ(s->step_button->text(), QStringLiteral("أظهر خطوة الحساب التالية"));
    s->step_button->click();
    EXPECT_EQ(result(s), QStringLiteral("$\\int_{2.00}^{0.00}f(x)\\,dx\\approx -2.667$\nالمساحة الهندسية $A\\approx 2.667$"));
    EXPECT_EQ(s->steps->_source, QStringLiteral("1 · نختار دالة أصلية: $F(x)=\\frac{x^3}{3}$\n"
                                                "2 · نعوّض الحدّين: $F(b)-F(a)\\approx 0.000-(2.667)$"));
    // Between two curves: (f-g), H, and the steps kept as the integrand changes.
    pick(s->picker, 4);
    s->sliders[0]->setValue(0);
    s->sliders[1]->setValue(4);
    // Two steps were already shown on the square and the count outlives the change of integrand,
    // so this one click reaches the third and last step. The button then offers to start again,
    // and the next click empties the list.
    s->step_button->click();
    EXPECT_EQ(s->step_button->text(), QStringLiteral("إعادة الخطوات"));
    // x − x² from 0 to 1 is 1/2 − 1/3 = 1/6 ≈ 0.167.
    EXPECT_EQ(result(s), QStringLiteral("$\\int_{0.00}^{1.00}(f-g)\\,dx\\approx 0.167$\nالمساحة الهندسية $A\\approx 0.167$"));
    EXPECT_TRUE(s->steps->_source.contains(QStringLiteral("$H(b)-H(a)\\approx 0.167-(0.000)$")));
    EXPECT_TRUE(s->steps->_source.endsWith(QStringLiteral("3 · التكامل الموجّه $\\approx 0.167$")));
    s->step_button->click();
    EXPECT_TRUE(s->steps->_source.isEmpty());
}

TEST_F(LabTest, ACanvasDragMovesTheBoundsAndTheSliders) {
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    IntegralCanvas* c = s->plot;
    // screen() turns graph coordinates into pixels, so the plot is laid out first for the canvas's
    // present size; the drag below would otherwise start from outdated positions.
    c->layout_plot();
    auto send = [c](QEvent::Type type, QPointF at) {
        // A release carries the button that changed but no button still held, as Qt itself reports
        // it.
        QMouseEvent e(type, at, c->mapToGlobal(at), Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    };
    send(QEvent::MouseButtonPress, c->screen(2, 0));
    send(QEvent::MouseMove, c->screen(1, 0));
    send(QEvent::MouseButtonRelease, c->screen(1, 0));
    // The drag must reach the studio's own bound as well as its widgets: b = 1.00 is 4 quarters on
    // the slider.
    EXPECT_DOUBLE_EQ(s->b, 1.0);
    EXPECT_EQ(s->sliders[1]->value(), 4);
    EXPECT_EQ(s->values[1]->text(), QStringLiteral("1.00"));

    // In the challenges the canvas does not move and the explore cards are hidden.
    pick(s->tabs, 1);
    EXPECT_TRUE(s->controls->isHidden());
    EXPECT_TRUE(s->results->isHidden());
    EXPECT_FALSE(s->task_box->isHidden());
    EXPECT_EQ(s->graph_help->text(), QStringLiteral("الأزرق: f • الأخضر: g عند المقارنة • الحدود ثابتة في التحدّي"));
    // The press lands on the handle of b at 2, so it would start a drag if the canvas still took
    // input.
    send(QEvent::MouseButtonPress, c->screen(2, 0));
    send(QEvent::MouseMove, c->screen(0.5, 0));
    send(QEvent::MouseButtonRelease, c->screen(0.5, 0));
    EXPECT_DOUBLE_EQ(s->b, 2.0);  // the first challenge's bounds
    // Both copies of the bound are checked, since the studio and the canvas each hold one.
    EXPECT_DOUBLE_EQ(c->b, 2.0);
}

TEST_F(LabTest, ChallengesCheckAnswersAndLeaveTheirIntegrandToExplore) {
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    pick(s->tabs, 1);
    // The list counts from 0, so 7 is the eighth challenge, x² from 2 to 0.
    pick(s->task_picker, 7);
    EXPECT_EQ(s->task_question->_source, QStringLiteral("احسب $\\int_2^0x^2\\,dx$."));
    EXPECT_EQ(s->answer_buttons[1]->text(), QStringLiteral("−8/3"));
    // A wrong answer does not close the question: the hint and the right answer, given afterwards,
    // each replace the feedback.
    s->answer_buttons[0]->click();
    EXPECT_EQ(s->feedback->_source, QStringLiteral("ليست هذه الإجابة. جرّب مرة أخرى أو استخدم التلميح."));
    button(s, "IntegralHint")->click();
    EXPECT_EQ(s->feedback->_source, QStringLiteral("تلميح: عكس حدّي التكامل يغيّر إشارة التكامل."));
    s->answer_buttons[1]->click();
    EXPECT_EQ(s->feedback->_source, QStringLiteral("أحسنت! الحل:\n$\\int_2^0x^2\\,dx=-\\int_0^2x^2\\,dx=-\\frac{8}{3}$"));
    pick(s->task_picker, 6);
    // Changing the challenge clears the feedback, so a verdict does not stay under another
    // question.
    EXPECT_TRUE(s->feedback->_source.isEmpty());
    pick(s->task_picker, 7);
    // Back in explore mode the challenge's integrand and its bounds 2 and 0 remain, and the canvas
    // can be dragged again.
    pick(s->tabs, 0);
    EXPECT_EQ(s->picker->currentIndex(), 0);
    EXPECT_EQ(s->values[0]->text(), QStringLiteral("2.00"));
    EXPECT_EQ(s->values[1]->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(s->plot->editable);
}

// First the choice of layout for given sizes, then the real layouts for overlapping or cut-off
// content.
TEST_F(LabTest, LaysOutByTheWindowsShape) {
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    struct Case {
        double x, y;
        // Three separate outcomes: 650 by 900 stacks the panels yet keeps the answers in a row,
        // and 1000 by 450 puts them side by side but drops the welcome panel.
        bool side_by_side, answers_in_a_row, welcome;
    } cases[] = {
        {800, 600, true, true, true},
        {650, 900, false, true, true},
        {1000, 450, true, true, false},
        {412, 915, false, false, true},
        {700, 700, false, true, true},  // not wider than tall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y);
        // Called directly with a size, so the choice is tested without resizing the stage or
        // waiting for frames.
        s->relayout_for(QSizeF(c.x, c.y));
        EXPECT_EQ(s->layout_box->direction() == QBoxLayout::LeftToRight, c.side_by_side);
        EXPECT_EQ(s->choices_box->direction() == QBoxLayout::LeftToRight, c.answers_in_a_row);
        EXPECT_EQ(!s->hero_panel->isHidden(), c.welcome);
    }
    // The stage's own size leads the layout at every resize.
    stage->resize(800, 600);
    frames(2);
    EXPECT_EQ(s->layout_box->direction(), QBoxLayout::LeftToRight);
    // Both modes are walked through all sizes because they show different cards.
    for (int mode : {0, 1}) {
        pick(s->tabs, mode);
        for (QSize size : {QSize(412, 915), QSize(360, 800), QSize(800, 600)}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << size.width() << "x" << size.height());
            stage->resize(size);
            // The frames let the resize reach the nested layouts before their geometry is
            // measured.
            frames(3);
            EXPECT_EQ(layout_faults(s), QStringList());
        }
    }
}

// The learner changes while the lab is already open, so the guard has to hold at each action and
// not just on opening.
TEST_F(LabTest, AnotherStreamLeavesOnlyTheBackButton) {
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    learner->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("experimental_sciences"));
    // Read after the change of stream and before any input, so the comparison shows what the input
    // alone did.
    const QString before = result(s);
    pick(s->picker, 2);
    s->sliders[0]->setValue(-8);
    s->step_button->click();
    pick(s->tabs, 1);
    // Emitted by hand, this signal skips any refusal by the canvas, so the studio's own handler
    // has to turn it away.
    emit s->plot->bounds_changed(-1, 1);
    EXPECT_EQ(result(s), before);
    // The widgets may have moved, as pick and setValue change them directly; what must stay put is
    // the studio's state.
    EXPECT_EQ(s->step, 0);
    EXPECT_EQ(s->mode, 0);
    EXPECT_EQ(s->id, 0);
    EXPECT_FALSE(s->active());
    // Closing must still work for a learner who may no longer use the lab.
    button(s, "IntegralBack")->click();
    frames(2);
    EXPECT_TRUE(open_layers("GraphIntegralLab").empty());
}

// Opening takes effect over frames, so the gaps between press and result are tested too: a second
// press, or the back key, before the next frame.
TEST_F(LabTest, OpensOncePerPressAndClosesByTheBackKey) {
    QAbstractButton* b = button(calc, "GraphIntegralLabButton");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), Calc::LAB_BUTTON);
    b->click();
    b->click();  // twice in one frame
    frames(2);
    // ASSERT, because front() on the next line needs a layer to exist.
    ASSERT_EQ(open_layers("GraphIntegralLab").size(), 1u);
    EXPECT_EQ(open_layers("GraphIntegralLab").front()->findChildren<IntegralStudio*>().size(), 1);
    back();
    frames(2);
    EXPECT_TRUE(open_layers("GraphIntegralLab").empty());
    // The lab is a layer over the calculator, so closing it leaves the same screen object current.
    EXPECT_EQ(calc, stage->current_screen());
    // Back at once after the press, before a frame has passed.
    b->click();
    // back() moves the clock but lets no frame pass, so it meets an opening still under way;
    // nothing may appear once the frames run.
    back();
    frames(2);
    EXPECT_TRUE(open_layers("GraphIntegralLab").empty());
    // Opened again: from the start.
    IntegralStudio* s = open_lab();
    ASSERT_NE(s, nullptr);
    // The reopened lab starts again at the first integrand with no steps shown.
    EXPECT_EQ(s->id, 0);
    EXPECT_EQ(s->step, 0);
    // Nothing opens while the screen may not act.
    back();
    frames(2);
    // While the session is suspended the click must have no effect; it is resumed at the end so
    // that the fixture is not torn down in a suspended state.
    calc->session()->suspend();
    b->click();
    frames(1);
    EXPECT_TRUE(open_layers("GraphIntegralLab").empty());
    calc->session()->resume();
}

using BelowLab = CalculatorFixture;

// BelowLab is an alias, which gives the suite its own name while the fixture's own identity stays
// in force, without LabTest's change to 3AS.
TEST_F(BelowLab, A2ASPupilHasNoLabButtonButTheTheorems) {
    EXPECT_EQ(calc->findChild<QAbstractButton*>(QStringLiteral("GraphIntegralLabButton")), nullptr);
    auto* theorems = calc->findChild<QAbstractButton*>(QStringLiteral("GraphTheorems"));
    ASSERT_NE(theorems, nullptr);
    EXPECT_EQ(theorems->text(), Calc::THEOREMS_BUTTON);
}

// --- the theorems ---------------------------------------------------------------------------------

Expr tree(const char* text) {
    // An unreadable text gives a null tree without a message, so a test that relies on the tree
    // checks it for itself.
    ExprParser parser;
    return parser.parse(QString::fromUtf8(text));
}
QString tvi(const char* f, double a, double b, double k) { return plain_of_tags(Calc::_tvi_text(tree(f), a, b, k)); }
QString taf(const char* f, double a, double b) { return plain_of_tags(Calc::_taf_text(tree(f), a, b)); }
// Splitting a text without line breaks still gives one part, so last() is valid for the one-line
// warnings too.
QString last_line(const QString& text) { return text.split(QLatin1Char('\n')).last(); }

// Each row checks some fragments and the exact last line. sqrt(x^2-1) has a value at both ends of
// [-2, 2] but none between −1 and 1, so checking the ends alone would not be enough. For x^3-3x
// the three solutions are −√3, 0 and √3, with √3 ≈ 1.732.
TEST(Theorems, TviStepsValuesUniquenessAndSolutions) {
    struct Case {
        const char* f;
        double a, b, k;
        std::vector<const char*> holds;
        const char* last;
    } cases[] = {
        // f′(0) = 0 is a sample, yet x³ is strictly increasing: the solution is unique.
        {"x^3", -2, 2, 2, {"f(-2) = -8   ,   f(2) = 8", "-8 ≤ 2 ≤ 8 ✓", "f متزايدة تماماً", "وحيد"}, "6) القيمة (تقريباً): c ≈ 1.260"},
        {"sin(x)", -M_PI / 2, M_PI / 2, 0, {"f(-1.57) = -1   ,   f(1.57) = 1", "f متزايدة تماماً"}, "6) القيمة (تقريباً): c ≈ 0"},
        {"-x^3", -2, 2, 0, {"f متناقصة تماماً"}, "6) القيمة (تقريباً): c ≈ 0"},
        {"x^3-3x", -2, 2, 0, {"5) f غير رتيبة تماماً على المجال ⇒ قد يوجد أكثر من حلّ."},
         "6) القيمة (تقريباً): c ≈ -1.732   ,   0   ,   1.732"},
        {"x^2", 1, 2, 10, {"3) نتحقّق أنّ k = 10 محصورة بين f(a) و f(b):"},
         "   k ∉ [1 ؛ 4] ⇒ لا تضمن TVI وجود حلّ على هذا المجال. جرّب مجالاً آخر."},
        {"ln(x)", -1, 2, 0, {}, "⚠ الدالة غير معرّفة عند أحد طرفَي المجال."},
        {"x", 3, 1, 0, {}, "⚠ يجب أن يكون a < b."},
        // Not continuous on [a ; b]: no c is promised.
        {"1/x", -2, 2, 0, {}, "⚠ الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        {"1/(x-0.3)", -2, 2, 0, {}, "⚠ الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
        {"sqrt(x^2-1)", -2, 2, 1, {}, "⚠ الدالة غير معرّفة أو بها نقطة انقطاع داخل المجال."},
    };
    for (const Case& c : cases) {
        const QString text = tvi(c.f, c.a, c.b, c.k);
        SCOPED_TRACE(text.toStdString());
        // The rows with an empty list skip this loop and rest on the last line alone.
        for (const char* part : c.holds) EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
        EXPECT_EQ(last_line(text), QString::fromUtf8(c.last));
    }
}

// For x^3 on [-2, 2] the slope is (8 + 8) / 4 = 4, and 3c² = 4 gives c = ±2/√3 ≈ ±1.155. For
// abs(x) on [-1, 2] the slope is 1/3, while f′ jumps from −1 to 1 at 0 without taking that value,
// so no c is found.
TEST(Theorems, TafSlopeDerivativeAndSolutions) {
    struct Case {
        const char* f;
        double a, b;
        std::vector<const char*> holds;
        const char* c_line;  // the values of c, or the last line
    } cases[] = {
        {"x^3", -2, 2, {"(f(b) − f(a)) / (b − a) = (8 − -8) / (2 − -2) = 4", "f′(c) = 4."}, "   c ≈ -1.155   ,   1.155"},
        {"x^2", -2, 2, {"= 0", "f′(c) = 0."}, "   c ≈ 0"},  // a sample meets the target exactly
        {"1/x", -1, 1, {}, nullptr},
        {"ln(x)", -1, 2, {}, nullptr},
        {"x", 2, 2, {}, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = taf(c.f, c.a, c.b);
        SCOPED_TRACE(text.toStdString());
        for (const char* part : c.holds) EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
        if (c.c_line) {
            const QStringList lines = text.split(QLatin1Char('\n'));
            // Guards the index below, which takes the line before the last; that is where the
            // values of c stand.
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.c_line));
            EXPECT_EQ(lines.last(), QStringLiteral("6) تفسير هندسي: المماس عند x = c يوازي الوتر (AB)."));
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("⚠ ")));
            // A refusal is one warning line, with no steps before or after it.
            EXPECT_EQ(text.count(QLatin1Char('\n')), 0);
        }
    }
    EXPECT_TRUE(taf("x^3", -2, 2).contains(QStringLiteral("f′(x) = 3x²")));
    // Laid out right to left as the modal shows them, every minus stays in front of its digits.
    EXPECT_EQ(minus_on_the_wrong_side(Calc::_tvi_text(tree("x^3"), -2, 2, -1)), QStringList());
    EXPECT_EQ(minus_on_the_wrong_side(Calc::_taf_text(tree("x^3"), -2, 2)), QStringList());
    // A corner is not seen by the text, and the jump of f′ across the slope is no solution.
    EXPECT_EQ(last_line(taf("abs(x)", -1, 2)), QStringLiteral("5) تعذّر تحديد c عددياً على هذا المجال."));
}

// The first function takes the derivative, not f, and answers 1 for increasing, -1 for decreasing
// and 0 for neither. An isolated zero of the derivative is allowed, as for 3x² at 0, but a change
// of sign is not.
TEST(Theorems, MonotonicityAndTheNumericSolver) {
    struct Case {
        const char* fp;
        double a, b;
        int expected;
    } cases[] = {
        {"3*x^2", -2, 2, 1}, {"-3*x^2", -2, 2, -1}, {"cos(x)", -1.5, 1.5, 1}, {"x", -1, 1, 0},
        {"0", -1, 1, 0},  // constant: flat everywhere
        {"abs(x)", -1, 1, 1},  // f′ = |x| vanishes at 0 alone: f strictly increasing
        {"sqrt(x)", -1, -0.5, 0},  // nothing defined
    };
    for (const Case& c : cases) {
        const Expr fp = tree(c.fp);
        ASSERT_TRUE(fp) << c.fp;
        EXPECT_EQ(Calc::_is_strictly_monotone(fp, c.a, c.b), c.expected) << c.fp;
    }
    // Exact inner zeros and sign changes, ascending, never merged; the ends are not inner zeros.
    const std::vector<double> roots = Calc::_solve_val(tree("sin(x)"), -4, 4, 0);
    // sin(x) = 0 on [-4, 4] has the solutions −π, 0 and π, as ±2π lie outside. ASSERT protects the
    // three indexed reads below.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_NEAR(roots[0], -M_PI, 1e-12);
    // Compared exactly, unlike its neighbours: 0 is itself a double, while ±π is not.
    EXPECT_EQ(roots[1], 0.0);
    EXPECT_NEAR(roots[2], M_PI, 1e-12);
    // The one solution, 0, is an end of [0, 1] and so is left out; x² = −1 below has no solution
    // at all.
    EXPECT_TRUE(Calc::_solve_val(tree("x"), 0, 1, 0).empty());
    EXPECT_TRUE(Calc::_solve_val(tree("x^2"), -1, 1, -1).empty());
}

class TheoremsModalTest : public CalculatorFixture {};

TEST_F(TheoremsModalTest, OpensOnFAppliesOnEnterAndClosesByTheBackKey) {
    // With no f the call must stop at the status message and create no layer.
    calc->f_input()->clear();
    calc->_open_theorems();
    EXPECT_EQ(calc->status()->text(), QStringLiteral("⚠ أدخِل الدالة f(x) أولاً"));
    EXPECT_EQ(calc->_th_layer, nullptr);

    calc->f_input()->setText(QStringLiteral("x^3"));
    auto* b = calc->findChild<QAbstractButton*>(QStringLiteral("GraphTheorems"));
    ASSERT_NE(b, nullptr);
    b->click();
    b->click();  // twice in one frame: one modal
    frames(2);
    // Counts the layers not yet queued for deletion, so a modal being closed is not taken for a
    // second one.
    int open = 0;
    for (Layer* layer : calc->findChildren<Layer*>(QStringLiteral("GraphTheoremsModal"))) open += !Node::is_queued_for_deletion(layer);
    EXPECT_EQ(open, 1);
    // All three fields are checked before they are read, so a modal built without one fails here
    // instead of crashing.
    ASSERT_TRUE(calc->_th_a && calc->_th_b && calc->_th_k);
    EXPECT_EQ(calc->_th_a->text(), QStringLiteral("-2"));
    EXPECT_EQ(calc->_th_b->text(), QStringLiteral("2"));
    EXPECT_EQ(calc->_th_k->text(), QStringLiteral("0"));
    EXPECT_EQ(last_line(plain_of(calc->_th_tvi)), QStringLiteral("6) القيمة (تقريباً): c ≈ 0"));
    // f typed afterwards is not read: the modal keeps the f it opened on.
    calc->f_input()->setText(QStringLiteral("1/x"));
    calc->_th_k->setText(QStringLiteral("2"));
    // setText does not emit returnPressed, so Enter is sent by hand. c³ = 2 gives 1.260, which
    // shows that x^3 is still in use and not 1/x.
    emit calc->_th_k->returnPressed();
    EXPECT_EQ(last_line(plain_of(calc->_th_tvi)), QStringLiteral("6) القيمة (تقريباً): c ≈ 1.260"));
    // The fields take expressions as well as numbers: -pi/2 is shown as -1.57.
    calc->_th_a->setText(QStringLiteral("-pi/2"));
    calc->_th_b->setText(QStringLiteral("junk("));  // unreadable: its default 2
    calc->findChild<QAbstractButton*>(QStringLiteral("TheoremsApply"))->click();
    EXPECT_TRUE(plain_of(calc->_th_taf).contains(QStringLiteral("1) f متّصلة على [-1.57 ؛ 2]")));
    for (QSize size : {QSize(412, 915), QSize(360, 800)}) {
        stage->resize(size);
        frames(3);
        EXPECT_EQ(LayoutCheck::overlaps(calc->_th_layer) + LayoutCheck::cut_off(calc->_th_layer) +
                      LayoutCheck::short_wrapped_labels(calc->_th_layer) + LayoutCheck::reading_faults(calc->_th_layer),
                  QStringList());
    }
    nav()->go_back();
    frames(2);
    // Closing has to clear the pointer as well, since a layer deleted behind it would leave it
    // dangling.
    EXPECT_EQ(calc->_th_layer, nullptr);
    EXPECT_EQ(calc, stage->current_screen());
}

}  // namespace
