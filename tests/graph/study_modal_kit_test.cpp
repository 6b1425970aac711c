// The study modals' shared members: number formats and reader, the readable-ink rule, step
// cards, rich text, the modal frame and the clearing of formula boxes.
#include "CalculatorFixture.h"
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeServices.h"
#include "support/TestScreens.h"

#include "engine/Layer.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCalculatorGame.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Calc = GraphCalculatorGame;

// Each row carries its formatter as a function pointer, so one loop covers five static functions.
// _fmt prints 2.0004 as "2" but -0.003 as "-0.00": the first is near enough to a whole number to
// snap to it, the second keeps its decimals and its sign. The 1e27 row holds the exact value of
// the nearest double, which a detour through a 64-bit integer could not give.
TEST(StudyNumberFormats, FollowTheirRoundingAndDecimalRules) {
    struct Case {
        const char* name;
        QString (*format)(double);
        double v;
        const char* expected;
    } cases[] = {
        {"fmt near a whole number", Calc::_fmt, 2.0004, "2"},
        {"fmt two decimals", Calc::_fmt, 2.5, "2.50"},
        {"fmt negative whole", Calc::_fmt, -3, "-3"},
        {"fmt small negative", Calc::_fmt, -0.003, "-0.00"},
        {"fmt2 near a whole number", Calc::_fmt2, 3.0004, "3"},
        {"fmt2 three decimals", Calc::_fmt2, 0.1234, "0.123"},
        {"exact trims zeros", Calc::_fmt_exact, 1.5, "1.5"},
        {"exact eighth", Calc::_fmt_exact, 0.125, "0.125"},
        {"exact third", Calc::_fmt_exact, 1.0 / 3.0, "0.333333"},
        {"exact within 1e-9", Calc::_fmt_exact, 2 + 1e-10, "2"},
        {"exact beyond 64 bits", Calc::_fmt_exact, 1e27, "1000000000000000013287555072"},
        {"tex decimal comma", Calc::_tex, 2.5, "2{,}50"},
        {"tex whole", Calc::_tex, 7.0001, "7"},
        {"tex exact", Calc::_tex_exact, 0.125, "0{,}125"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.format(c.v), QString::fromUtf8(c.expected)) << c.name;
}

// The text counts as a whole or not at all: "2x" gives the fallback 7, not the leading 2. U+2212
// works as a minus sign and both the Latin and the Arabic comma as a decimal point, while the
// overflowing "1e999" falls back. No readable row expects 7, so the two outcomes cannot be
// confused.
TEST(StudyNumberReader, ReadsPlainDecimalsAndFallsBackOtherwise) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"−2,5", -2.5}, {"-2.5", -2.5}, {"  3،25 ", 3.25}, {"1e3", 1000}, {"+.5", 0.5}, {"2.", 2},
        {"", 7}, {"pi", 7}, {"2x", 7}, {"1.2.3", 7}, {"-", 7}, {"1e", 7}, {"1e999", 7}, {"٣", 7},
    };
    QLineEdit field;
    for (const Case& c : cases) {
        field.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(Calc::_read_float(&field, 7), c.expected) << c.text;
    }
    EXPECT_DOUBLE_EQ(Calc::_read_float(nullptr, 4), 4);
}

TEST(StudyForwarders, AnswerWhatTheNumericAnalysisAnswers) {
    ExprParser parser;
    const Expr tree = parser.parse(QStringLiteral("x^2-4"));
    EXPECT_EQ(Calc::_find_roots(tree, -5, 5), GraphAnalysis::find_roots(tree, -5, 5));
    EXPECT_DOUBLE_EQ(Calc::_numeric_integral(tree, 0, 3), GraphAnalysis::numeric_integral(tree, 0, 3));
    EXPECT_TRUE(Calc::_node_has_var(tree));
    EXPECT_FALSE(Calc::_node_has_var(parser.parse(QStringLiteral("2+3"))));
}

// WCAG 2 contrast, written apart from the screen's.
double channel(double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); }
// The lighter colour goes on top, so the order of the arguments does not matter; black against
// white gives 1.05 / 0.05 = 21. Alpha is ignored.
double wcag(const QColor& a, const QColor& b) {
    auto lum = [](const QColor& c) { return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF()); };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

TEST(StudyReadableInk, PaleInksBecomeTheStudyTextAndOthersBlendUntilReadable) {
    const QColor white(Qt::white), navy("#171E39");
    // The same answer on three very different backgrounds shows that these inks skip the blending;
    // the last argument picks the study text, dark for light mode and pale for dark mode.
    for (const QColor& background : {white, navy, QColor("#777777")}) {
        EXPECT_EQ(Calc::readable_on(Calc::C_EQ, background, true).name(), "#252d3d");
        EXPECT_EQ(Calc::readable_on(Calc::C_EQ, background, false).name(), "#f4f8fd");
        EXPECT_EQ(Calc::readable_on(Calc::C_MUTE, background, true).name(), "#252d3d");
        EXPECT_EQ(Calc::readable_on(Calc::C_HEAD, background, false).name(), "#f4f8fd");
    }
    // Green on white: six twentieths of the way to the light study colour, the first readable step.
    const QColor on_white = Calc::readable_on(Calc::C_POS, white, true);
    EXPECT_EQ(on_white.rgb(), blend(Calc::C_POS, QColor("#252d3d"), 6 / 20.0).rgb());
    EXPECT_NEAR(wcag(on_white, white), 4.66, 0.02);
    // Five twentieths still misses 4.5, which is what makes six the first step that passes.
    EXPECT_LT(wcag(blend(Calc::C_POS, QColor("#252d3d"), 5 / 20.0), white), 4.5);
    // Already readable on a dark panel: unchanged, at full opacity.
    QColor faint = Calc::C_POS;
    // The lowered alpha is there to be dropped: a contrast figure holds only for the colour
    // actually seen, so the ink has to come back with alpha 255.
    faint.setAlphaF(0.4f);
    const QColor on_navy = Calc::readable_on(faint, navy, false);
    EXPECT_EQ(on_navy.rgb(), Calc::C_POS.rgb());
    EXPECT_EQ(on_navy.alpha(), 255);
    EXPECT_NEAR(wcag(on_navy, navy), 5.41, 0.02);
    EXPECT_NEAR(Calc::contrast(on_navy, navy), wcag(on_navy, navy), 1e-9);
    // No blend reaches 4.5 on a mid grey: the study colour itself.
    EXPECT_EQ(Calc::readable_on(QColor("#808080"), QColor("#767676"), false).name(), "#f4f8fd");
}

class StudyKitTest : public CalculatorFixture {
protected:
    // Counts over the whole log, so a test that wants the sounds of one action must take the total
    // before it into account or clear the log first.
    int clicks() const { return int(audio.log.count(QStringLiteral("sfx:click"))); }
};

TEST_F(StudyKitTest, ReadableInkFollowsTheModeAndThePanel) {
    for (bool light : {true, false}) {
        palette->set_light(light);
        frames(3);  // the switch rebuilds the screen
        // The rebuild replaces the screen object, so the fixture's pointer has to be fetched again
        // before it is used; the cast gives null if another kind of screen is on the stage.
        calc = qobject_cast<Calc*>(stage->current_screen());
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(calc->_readable_math_color(Calc::C_EQ), Calc::study_text(light)) << light;
        const QColor panel = Calc::panel_background();
        EXPECT_EQ(panel.alpha(), 255);
        EXPECT_EQ(panel.name(), light ? "#ffffff" : "#171e39");  // the theme's flat panel
        EXPECT_GE(wcag(calc->_readable_math_color(Calc::C_NEG), panel), 4.5) << light;
    }
}

TEST_F(StudyKitTest, AModalFrameStopsInputAndItsHeaderClosesAsTheBackKeyDoes) {
    int screen_presses = 0;
    auto* beneath = calc->findChild<QAbstractButton*>(QStringLiteral("GraphReset"));
    ASSERT_NE(beneath, nullptr);
    QObject::connect(beneath, &QAbstractButton::clicked, [&] { ++screen_presses; });
    int closes = 0;
    Calc::Modal modal;
    auto open = [&] {
        modal = calc->_make_modal(123);
        // The close callback runs after this lambda has returned, possibly when the layer is
        // already gone; the guarded pointer then reads as null and the deletion is skipped. The
        // counter is still raised, so a second call would be noticed.
        QPointer<Layer> layer(modal.layer);
        auto close = [&closes, layer] {
            ++closes;
            // Hiding comes first because queue_free leaves the deletion for later; until then a
            // visible layer would go on catching taps.
            if (layer) layer->hide(), Node::queue_free(layer);
        };
        nav()->register_overlay(modal.layer, close);
        calc->_modal_header(modal.box, QStringLiteral("حلّ"), close);
        frames(2);
    };
    open();
    ASSERT_NE(modal.layer, nullptr);
    EXPECT_EQ(modal.layer->number(), 123);
    EXPECT_EQ(modal.layer->parentWidget(), calc);
    // The header is the first child: its title, then the close button.
    auto* header = modal.box->findChild<QWidget*>(QStringLiteral("ModalHeader"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(modal.box->layout()->itemAt(0)->widget(), header);
    EXPECT_EQ(header->layout()->itemAt(0)->widget()->objectName(), "ModalTitle");
    auto* close = qobject_cast<QAbstractButton*>(header->layout()->itemAt(1)->widget());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("✕ إغلاق"));
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
    // A tap where the reset button lies reaches the dimmer, never the screen.
    const QPoint at = beneath->mapTo(stage, beneath->rect().center());
    // The click goes to the window and not to the button, so normal hit testing decides who gets
    // it; beneath->click() would pass the dimmer by and prove nothing.
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, at);
    frames(1);
    EXPECT_EQ(screen_presses, 0);

    close->click();
    frames(2);
    EXPECT_EQ(closes, 1);
    open();
    seconds(0.3);
    nav()->go_back();
    frames(3);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(stage->current_screen(), calc);
    // Closed, the screen takes the tap again.
    QTest::mouseClick(stage->windowHandle(), Qt::LeftButton, {}, at);
    frames(1);
    // The same point now counts one press, which also proves that the zero above came from the
    // modal and not from a missed button.
    EXPECT_EQ(screen_presses, 1);
}

TEST_F(StudyKitTest, StepCardsOpenWithAClickAndCloseSilentlyEachOnItsOwn) {
    const Calc::Modal modal = calc->_make_modal(120);
    calc->_add_step_card(modal.box, QStringLiteral("1"), QStringLiteral("المشتقة"), QStringLiteral("[b]f'(x) = 2x[/b]"));
    calc->_add_step_card(modal.box, QStringLiteral("2"), QStringLiteral("الإشارة"), QStringLiteral("موجبة"));
    frames(1);
    // Both lists come in the order of creation, so index 0 is the head and the body of the first
    // card.
    const auto heads = modal.box->findChildren<QAbstractButton*>(QStringLiteral("StepHead"));
    const auto bodies = modal.box->findChildren<QWidget*>(QStringLiteral("StepBody"));
    ASSERT_EQ(heads.size(), 2);
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(heads[0]->text(), QStringLiteral("▸  1  المشتقة"));
    // isHidden tells the widget's own state, whereas isVisible would also be false when a parent
    // is not shown.
    EXPECT_TRUE(bodies[0]->isHidden());
    heads[0]->click();
    EXPECT_EQ(heads[0]->text(), QStringLiteral("▾  1  المشتقة"));
    EXPECT_FALSE(bodies[0]->isHidden());
    // One click for opening; the same total after closing below is what shows that closing is
    // silent.
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(heads[1]->text(), QStringLiteral("▸  2  الإشارة"));
    EXPECT_TRUE(bodies[1]->isHidden());
    heads[0]->click();
    EXPECT_EQ(heads[0]->text(), QStringLiteral("▸  1  المشتقة"));
    EXPECT_TRUE(bodies[0]->isHidden());
    EXPECT_EQ(clicks(), 1);
    // A card whose parts are gone is left alone.
    calc->_on_step_toggled(true, nullptr, bodies[1], QStringLiteral("x"));
    calc->_on_step_toggled(true, heads[1], nullptr, QStringLiteral("x"));
    EXPECT_TRUE(bodies[1]->isHidden());
    EXPECT_EQ(heads[1]->text(), QStringLiteral("▸  2  الإشارة"));
}

TEST_F(StudyKitTest, RichTextShowsFormulaMarkupAsText) {
    const Calc::Modal modal = calc->_make_modal(120);
    QLabel* rich = calc->_make_rich(modal.box);
    Calc::set_tags(rich, QStringLiteral("[b]x<b>1 & 2</b>[/b] [color=#2E7D5B]ok[/color]"));
    // The document parses the label's HTML as a label would, so its plain text is what a reader
    // sees: "<b>" from the formula as characters, "[b]" as formatting.
    QTextDocument shown;
    shown.setHtml(rich->text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("x<b>1 & 2</b> ok"));
    EXPECT_TRUE(rich->text().contains(QStringLiteral("&lt;b&gt;")));
    // The format is set outright, since Qt's automatic guess could take a text without tags for
    // plain and show "&amp;" as typed.
    EXPECT_EQ(rich->textFormat(), Qt::RichText);
}

TEST_F(StudyKitTest, ClearedBoxesEndTheFrameWithOnlyTheirNewLines) {
    const Calc::Modal modal = calc->_make_modal(120);
    QWidget* box = calc->_make_math_box(modal.box);
    calc->_math_line(box, QStringLiteral("$x^2$"), 8, Calc::C_EQ);
    calc->_math_line(box, QStringLiteral("$x^3$"), 20, Calc::C_POS);
    // The refill follows in the same frame, so clearing must take exactly the two lines present
    // now and leave a line added later alone.
    Calc::_clear_box(box);
    MathTeXLabel* fresh = calc->_math_line(box, QStringLiteral("$2x$"), 20, Calc::C_EQ);
    frames(1);
    const auto lines = box->findChildren<MathTeXLabel*>();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], fresh);
    EXPECT_EQ(fresh->font_size, 20);
    EXPECT_EQ(fresh->color(), calc->_readable_math_color(Calc::C_EQ));
    // A requested size of 8 comes out as 11, while the 20 above passes unchanged: small sizes are
    // raised to a floor.
    EXPECT_EQ(calc->_math_line(box, QStringLiteral("$1$"), 8, Calc::C_EQ)->font_size, 11);
    QPointer<QWidget> gone(box);
    Calc::_clear_box(nullptr);
    // Deleting the box deletes its lines too and turns the guarded pointer null, so the next call
    // is a second null case.
    delete box;
    Calc::_clear_box(gone);
    frames(1);
}

TEST_F(StudyKitTest, WideButtonsWrapFillAndNeverTakeTheFocus) {
    const Calc::Modal modal = calc->_make_modal(122);
    int presses = 0;
    QAbstractButton* wide = calc->_add_wide_btn(modal.box, QStringLiteral("∫  حساب تكامل f(x)"), [&] { ++presses; });
    frames(1);
    EXPECT_EQ(wide->focusPolicy(), Qt::NoFocus);
    EXPECT_GE(wide->minimumHeight(), 54);
    EXPECT_EQ(wide->font().pixelSize(), 18);
    // Nine tenths of the box leaves room for margins but not for a button sized by its text.
    EXPECT_GT(wide->width(), modal.box->width() * 9 / 10);
    wide->click();
    EXPECT_EQ(presses, 1);
}

}  // namespace
