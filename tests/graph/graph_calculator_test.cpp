// The graph calculator screen over the real canvas and parser: start-up, the keypad's editing
// rules, the ready-made functions, plotting and its messages, pasting, the full-screen graph and
// the back key, the session check, the layout in both modes and its place on the learning path.
#include "adaptive/PathFixture.h"
#include "CalculatorFixture.h"
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeServices.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "adaptive/PathLearningResources.h"
#include "adaptive/PathResourceHost.h"
#include "app/Startup.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/ExprParser.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/GraphCanvas.h"
#include "home/MainMenu.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/Palette.h"
#include "shell/BackButtonManager.h"
#include "shell/ZoomController.h"
#include "quiz/GameSessionGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Calc = GraphCalculatorGame;

// Tests drive the screen the way a user would: they find buttons by object name, click them, then
// read back the two inputs, the status line and the trees on the canvas. The inherited calc is the
// screen under test, and the accessors below only forward to it, so each call reads the current
// state.
class CalculatorTest : public CalculatorFixture {
protected:
    // Many buttons share one object name, as the 27 keys do, so the text tells them apart. An
    // empty text accepts the first button of that name, and null comes back when nothing matches.
    QAbstractButton* button(const QString& name, const QString& text = {}) const {
        for (QAbstractButton* b : calc->findChildren<QAbstractButton*>(name))
            if (text.isEmpty() || b->text() == text) return b;
        return nullptr;
    }
    // The label must match the button's text exactly, symbols included, hence UTF-8. A failed
    // ASSERT in this helper leaves the helper alone; the calling test records the failure and
    // carries on.
    void key(const char* label) {
        QAbstractButton* b = button(QStringLiteral("GraphKey"), QString::fromUtf8(label));
        ASSERT_NE(b, nullptr) << label;
        b->click();
    }
    // click() needs an enabled button but not a visible one, so a chip can be used while the strip
    // that holds it is still hidden.
    void chip(const char* label) {
        QAbstractButton* b = button(QStringLiteral("GraphChip"), QString::fromUtf8(label));
        ASSERT_NE(b, nullptr) << label;
        b->click();
    }
    void press(const char* name) {
        QAbstractButton* b = button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    QLineEdit* f() const { return calc->f_input(); }
    QLineEdit* g() const { return calc->g_input(); }
    GraphCanvas* canvas() const { return calc->canvas(); }
    QString status() const { return calc->status()->text(); }
    // The comparison is exact on purpose: a refit that lands almost on the old view still counts
    // as a change of view. Tests take one copy before an action and compare it with the view
    // afterwards.
    struct View {
        double cx, cy, half;
        bool operator==(const View& o) const { return cx == o.cx && cy == o.cy && half == o.half; }
    };
    static View view(const GraphCanvas* c) { return {c->cx, c->cy, c->x_half}; }
    // A fresh parser gives the expected wording, so tests that use it check that the screen passes
    // the parser's own message on, whatever that message says.
    static QString parser_error(const QString& text) {
        ExprParser parser;
        parser.parse(text);
        return parser.error();
    }

};

TEST_F(CalculatorTest, StartsWithTheParabolaFittedAndTheKeypadHidden) {
    EXPECT_EQ(f()->text(), QStringLiteral("x^2 - 4"));
    EXPECT_EQ(f()->objectName(), "Math_f_input");
    EXPECT_EQ(g()->objectName(), "Math_g_input");
    EXPECT_TRUE(g()->text().isEmpty());
    EXPECT_EQ(calc->active_input(), f());
    ASSERT_NE(canvas()->f_tree, nullptr);
    EXPECT_EQ(canvas()->g_tree, nullptr);
    // The tree is checked by value as well as by presence: 3^2 - 4 = 5 shows that the curve
    // belongs to the text in the input.
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->f_tree, 3), 5);
    // Fitted on the parabola, not left at the default view.
    EXPECT_FALSE(view(canvas()) == (View{0, 0, 10}));
    EXPECT_EQ(status(), Calc::PLOTTED);
    EXPECT_EQ(calc->status_tint(), Calc::C_INFO);
    EXPECT_FALSE(calc->keypad_shown());
    EXPECT_TRUE(calc->findChild<QWidget*>(QStringLiteral("GraphChips"))->isHidden());
    EXPECT_TRUE(Node::in_group(calc, ZoomController::NO_ZOOM_GROUP));
    EXPECT_NE(calc->session(), nullptr);
    // After the touch pass every button is touch-sized and focusable, but the keypad and its toggle.
    auto* toggle = button(QStringLiteral("GraphKeypadToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(toggle->text(), QStringLiteral("⌨ لوحة الرموز والدوال ▾"));
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("فتح لوحة الرموز والدوال"));
    // Keys that refuse the focus leave the caret and the selection of the input alone when they
    // are pressed, which the editing rules depend on.
    const auto keys = calc->findChildren<QAbstractButton*>(QStringLiteral("GraphKey"));
    ASSERT_EQ(keys.size(), 27);
    for (QAbstractButton* k : keys) EXPECT_EQ(k->focusPolicy(), Qt::NoFocus) << k->text().toStdString();
    // This covers every button of the screen, keys included, for height; the focus rule then
    // leaves out the keys and the toggle, which were checked above.
    for (QAbstractButton* b : calc->findChildren<QAbstractButton*>()) {
        EXPECT_GE(b->minimumHeight(), 44) << b->text().toStdString();
        if (b != toggle && !keys.contains(b)) EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus) << b->text().toStdString();
    }
    // Five to a row from the left: x is left of x², and sin starts the fourth row.
    QAbstractButton* x = button(QStringLiteral("GraphKey"), QStringLiteral("x"));
    QAbstractButton* x2 = button(QStringLiteral("GraphKey"), QStringLiteral("x²"));
    // Positions mean nothing until the opened keypad has been laid out, so two frames pass before
    // any x() is compared. Equal x() values then mean the same column.
    toggle->click();
    frames(2);
    EXPECT_TRUE(calc->keypad_shown());
    EXPECT_EQ(toggle->text(), QStringLiteral("إخفاء لوحة الرموز والدوال ▴"));
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("إخفاء لوحة الرموز والدوال"));
    EXPECT_LT(x->x(), x2->x());
    EXPECT_EQ(button(QStringLiteral("GraphKey"), QStringLiteral("sin"))->x(), x->x());
    EXPECT_GE(x->width(), 50);
    toggle->click();
    EXPECT_FALSE(calc->keypad_shown());
}

TEST_F(CalculatorTest, ReadyFunctionsWriteTheActiveInputWithoutRefitting) {
    // The active input follows the focus, and the chips write to whichever input is active. A
    // frame has to pass before the change is looked at.
    g()->setFocus();
    frames(1);
    EXPECT_EQ(calc->active_input(), g());
    EXPECT_TRUE(calc->keypad_shown());  // a focused input shows the keypad
    const View before = view(canvas());
    const QString status_before = status();
    // A chip replaces the whole text and draws it straight away, yet the view must stay as it was.
    // This one, written into g, also leaves the status line alone, while the logarithm chip
    // written into f further down puts up a hint about studying f(x).
    chip("e^x  الأسية");
    EXPECT_EQ(g()->text(), QStringLiteral("exp(x)"));
    ASSERT_NE(canvas()->g_tree, nullptr);
    EXPECT_NEAR(ExprParser::eval(canvas()->g_tree, 1), std::exp(1.0), 1e-12);
    EXPECT_TRUE(view(canvas()) == before);
    EXPECT_EQ(status(), status_before);
    // The whole log is compared, so one chip press must make exactly one click sound, and neither
    // the focus change nor the drawing may add another.
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});

    // Losing the focus keeps g active.
    f()->clearFocus();
    g()->clearFocus();
    frames(1);
    EXPECT_EQ(calc->active_input(), g());
    f()->setFocus();
    frames(1);
    chip("ln x  اللوغاريتمية");
    EXPECT_EQ(f()->text(), QStringLiteral("ln(x)"));
    // The caret ends up behind the inserted formula: ln(x) has five characters.
    EXPECT_EQ(f()->cursorPosition(), 5);
    EXPECT_EQ(status(), QStringLiteral("★ دالة نموذجية جاهزة! غيّرها كما تشاء ثم اضغط «دراسة تغيّرات f(x)»."));
    EXPECT_TRUE(view(canvas()) == before);
}

TEST_F(CalculatorTest, KeysEditAtTheCaretWrapSelectionsAndLivePlotSilently) {
    // Each row gives the input's text and selection, one key, and the text and caret expected
    // after it. A function key closes its bracket only around a selection: in 2x+1 with x+1
    // selected, √ gives 2sqrt(x+1) with the caret at 10, whereas at a bare caret it leaves sqrt(
    // open for typing.
    struct Case {
        const char* name;
        const char* text;
        int sel_start, sel_length;  // a selection, or the caret at sel_start when the length is 0
        const char* key;
        const char* expected;
        int caret;
    } cases[] = {
        {"root wraps the selection", "2x+1", 1, 3, "√", "2sqrt(x+1)", 10},
        {"root at the caret", "2x+1", 4, 0, "√", "2x+1sqrt(", 9},
        {"reciprocal opens a bracket", "x", 1, 0, "1/x", "x1/(", 4},
        {"abs wraps", "x-1", 0, 3, "|x|", "abs(x-1)", 8},
        {"plain key replaces the selection", "x+1", 1, 2, "×", "x*", 2},
        {"x squared in the middle", "2+1", 1, 0, "x²", "2x^2+1", 4},
        {"backspace deletes only the selection", "x^2+3", 3, 2, "⌫", "x^2", 3},
        {"backspace before the caret", "x^2+3", 4, 0, "⌫", "x^23", 3},
        {"backspace at the start", "x^2", 0, 0, "⌫", "x^2", 0},
        {"clear whatever is selected", "x^2+3", 1, 2, "مسح", "", 0},
        {"function key runs into a word", "2x", 2, 0, "sin", "2xsin(", 6},
        {"pi", "2", 1, 0, "π", "2pi", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text goes in first because setText clears the selection and moves the caret to the
        // end; a caret placed before it would be lost.
        f()->setText(QString::fromUtf8(c.text));
        if (c.sel_length > 0) f()->setSelection(c.sel_start, c.sel_length);
        else f()->setCursorPosition(c.sel_start);
        // Taken after the text is set and before the key is pressed, so the comparison below
        // measures the effect of the key alone.
        const Expr before = canvas()->f_tree;
        key(c.key);
        EXPECT_EQ(f()->text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(f()->cursorPosition(), c.caret);
        EXPECT_FALSE(f()->hasSelectedText());
        // Drawn when the text parses; otherwise the last curve stays.
        ExprParser parser;
        // The test's own parser decides which outcome is expected, so a new row in the table needs
        // no extra column saying whether its result can be drawn.
        if (parser.parse(f()->text())) EXPECT_NE(canvas()->f_tree, before);
        else EXPECT_EQ(canvas()->f_tree, before);
    }
    // The two half-typed formulas of the list do not parse: the curve stayed through them.
    for (const char* half : {"2x+1sqrt(", "2xsin("}) {
        ExprParser parser;
        EXPECT_EQ(parser.parse(QString::fromLatin1(half)), nullptr) << half;
    }
    // Some keys above left text that does not parse, and still the status has not changed: live
    // plotting keeps quiet about failures, and reporting them is left to the plot action.
    EXPECT_EQ(status(), Calc::PLOTTED);
    // A formula that parses is drawn at once, in the view as it stands.
    const View before = view(canvas());
    f()->setText(QStringLiteral("2x"));
    f()->setCursorPosition(2);
    key("+");
    EXPECT_EQ(f()->text(), QStringLiteral("2x+"));
    key("x");
    EXPECT_EQ(f()->text(), QStringLiteral("2x+x"));
    // 2x+x at 2 is 6, where the earlier 2x would give 4, so the tree must come from the last key.
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->f_tree, 2), 6);
    EXPECT_TRUE(view(canvas()) == before);
    // The key gave the input the focus back, so the caret stays where it edits.
    EXPECT_TRUE(f()->hasFocus());
}

TEST_F(CalculatorTest, ThePlotActionCleansReportsAndKeepsTheCurvesOnFailure) {
    // The plot action cleans the text before parsing it: the dangling plus is dropped, the
    // shortened formula is written back to the input, and the caret goes to its end at 3.
    f()->setText(QStringLiteral("x^2 +"));
    press("GraphPlot");
    EXPECT_EQ(f()->text(), QStringLiteral("x^2"));
    EXPECT_EQ(f()->cursorPosition(), 3);
    EXPECT_EQ(status(), Calc::PLOTTED);
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->f_tree, 3), 9);
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});

    // The baseline comes from a plot that worked, with x^2 drawn, g empty and the view fitted.
    // Each failure below has to leave all three as they are.
    const Expr shown_f = canvas()->f_tree;
    const View fitted = view(canvas());
    struct Case {
        const char* name;
        const char* f;
        const char* g;
        const char* letter;
    } failures[] = {
        {"letters run together", "2xsin(", "", "f"},
        {"an unknown word in g", "x^2", "2 + foo", "g"},
    };
    // In the second row f is a good formula and only g is wrong, yet neither input may change the
    // canvas: one failing formula holds back both.
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        f()->setText(QString::fromUtf8(c.f));
        g()->setText(QString::fromUtf8(c.g));
        press("GraphPlot");
        // The input is read after the press because the plot action may have rewritten it, and the
        // message refers to the cleaned text. Wrapping one side in std::string makes this a
        // comparison of characters; two plain char pointers would be compared by address.
        const QString typed = c.letter == std::string("f") ? f()->text() : g()->text();
        EXPECT_EQ(status(), QStringLiteral("⚠ %1: ").arg(QString::fromLatin1(c.letter)) + parser_error(typed));
        EXPECT_EQ(calc->status_tint(), Calc::C_ERR);
        EXPECT_EQ(canvas()->f_tree, shown_f);
        EXPECT_EQ(canvas()->g_tree, nullptr);
        EXPECT_TRUE(view(canvas()) == fitted);
    }
    EXPECT_TRUE(status().contains(QStringLiteral("foo")));
    // g still holds 2 + foo from the last row, so both inputs are wrong here, and the message that
    // appears is the one about f.
    f()->setText(QStringLiteral("2xsin("));
    press("GraphPlot");
    EXPECT_TRUE(status().contains(QStringLiteral("xsin"))) << status().toStdString();
    // A product sign between them makes it parse; g blank is no function.
    g()->clear();
    // The missing closing bracket is tolerated: the formula is drawn as 2x*sin(x), which at 1
    // gives 2 sin(1).
    f()->setText(QStringLiteral("2x*sin(x"));
    press("GraphPlot");
    EXPECT_EQ(status(), Calc::PLOTTED);
    EXPECT_NEAR(ExprParser::eval(canvas()->f_tree, 1), 2 * std::sin(1.0), 1e-12);
    // With f blank, g alone; with both blank, nothing.
    f()->clear();
    g()->setText(QStringLiteral("2x + 1"));
    // Enter in an input has to do the same as the plot button. Emitting the signal tests that
    // connection without needing the focus or a key event.
    emit g()->returnPressed();
    // A blank input removes its curve, unlike a formula that fails to parse, which keeps the old
    // one.
    EXPECT_EQ(canvas()->f_tree, nullptr);
    ASSERT_NE(canvas()->g_tree, nullptr);
    g()->clear();
    press("GraphPlot");
    EXPECT_EQ(canvas()->f_tree, nullptr);
    EXPECT_EQ(canvas()->g_tree, nullptr);
    // Two blank inputs count as a successful plot of nothing, so no error is shown.
    EXPECT_EQ(status(), Calc::PLOTTED);
}

TEST_F(CalculatorTest, PastingCleansAndPlotsAndAMegabyteGetsTheLengthMessage) {
    press("GraphPaste_g");  // an empty clipboard does nothing
    EXPECT_TRUE(g()->text().isEmpty());
    EXPECT_TRUE(audio.log.isEmpty());
    // This text has a leading y =, a superscript two and a typographic minus sign, none of which
    // the keypad produces. All three have to be understood for the value at 2 to be 3*4 - 1 = 11.
    QGuiApplication::clipboard()->setText(QStringLiteral("y = 3x² − 1"));
    press("GraphPaste_g");
    // The expected text comes from autofix itself, so this line checks that pasting goes through
    // it; the evaluation below checks that the meaning survived.
    EXPECT_EQ(g()->text(), ExprParser::autofix(QStringLiteral("y = 3x² − 1")));
    ASSERT_NE(canvas()->g_tree, nullptr);
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->g_tree, 2), 11);
    EXPECT_EQ(calc->active_input(), f());  // pasting leaves the active input

    const Expr shown_f = canvas()->f_tree;
    // Seven characters are appended until the text reaches 2^20, which takes about 150,000 repeats
    // and leaves some 300,000 brackets open. The message expected is the one about length, not one
    // about brackets or nesting.
    QString huge;
    huge.reserve(1 << 20);
    while (huge.size() < (1 << 20)) huge += QStringLiteral("x+(sin(");
    QGuiApplication::clipboard()->setText(huge);
    press("GraphPaste_f");
    EXPECT_EQ(status(), QStringLiteral("⚠ f: تعبير طويل جدًا"));
    EXPECT_EQ(canvas()->f_tree, shown_f);
}

TEST_F(CalculatorTest, HostileFormulasPlotOrAnswerWithAMessage) {
    // The list mixes a null character, repeated operators, a division by zero, 300 open brackets,
    // growth past the range of a double, direction marks, markup and an overflowing number. Either
    // outcome is accepted, a plot or a message for f; the point is that the screen answers and can
    // still be painted.
    const QString hostile[] = {
        QStringLiteral("x\u0000+1"), QStringLiteral("x^^^^2"), QStringLiteral("1/0"), QString(300, QLatin1Char('(')) + QStringLiteral("x"),
        QStringLiteral("exp(exp(exp(exp(x))))"), QStringLiteral("\u202Ex+1\u202C"), QStringLiteral("<b>x</b>"), QStringLiteral("9e999*x"),
    };
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.left(40).toStdString());
        QGuiApplication::clipboard()->setText(text);
        press("GraphPaste_f");
        const bool plotted = status() == Calc::PLOTTED;
        EXPECT_TRUE(plotted || status().startsWith(QStringLiteral("⚠ f: "))) << status().toStdString();
        calc->grab();  // and it draws
    }
    // A function key pressed until the formula is far too long: the live plot stays silent and the
    // plot action says so.
    f()->clear();
    // Every press adds the four characters sin( at the caret, so 300 presses give 1200. The keypad
    // sets no limit of its own at this length.
    for (int i = 0; i < 300; ++i) key("sin");
    EXPECT_EQ(f()->text().size(), 1200);
    press("GraphPlot");
    EXPECT_EQ(status(), QStringLiteral("⚠ f: تعبير طويل جدًا"));
}

TEST_F(CalculatorTest, NothingActsForAnotherLearnerOrWhileTheAppIsAway) {
    // The session belongs to the learner the screen was opened for. With another level set,
    // plotting, Enter and pasting must all be ignored, and the empty sound log shows that the
    // check comes before the click sound.
    learner->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    f()->setText(QStringLiteral("x"));
    press("GraphPlot");
    emit f()->returnPressed();
    QGuiApplication::clipboard()->setText(QStringLiteral("x^3"));
    press("GraphPaste_g");
    EXPECT_TRUE(g()->text().isEmpty());
    // The input already says x, which would give 3 here; the value 5 belongs to x^2 - 4, so the
    // first curve is still drawn.
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->f_tree, 3), 5);
    EXPECT_TRUE(audio.log.isEmpty());
    // Going back to the first identity makes the session valid again without reopening the screen.
    // The suspended session is then the one thing left that can stop the plot.
    learner->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    calc->session()->suspend();
    press("GraphPlot");
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->f_tree, 3), 5);
    calc->session()->resume();
    press("GraphPlot");
    // The formula typed during the blocked phase was kept in the input, so the first accepted
    // press draws it: x at 3 is 3.
    EXPECT_DOUBLE_EQ(ExprParser::eval(canvas()->f_tree, 3), 3);
}

TEST_F(CalculatorTest, TheFullScreenGraphMirrorsOverlaysAtItsOwnViewAndTheBackKeyClosesItFirst) {
    // What a closed modal left switched on.
    canvas()->set_solutions({-2, 2}, {{1, 1}}, true);
    canvas()->set_asymptotes({1}, {0}, {{1, 2}}, true);
    // The main view is moved away from the default so that the full-screen canvas, which must open
    // at centre 0, 0 and half-width 10, cannot pass by copying it.
    canvas()->zoom(0.5);
    press("GraphFull");
    press("GraphFull");  // twice in one frame: one layer stays
    frames(2);
    std::vector<Layer*> open;
    // A layer that has been closed may still be among the children until its deletion runs, so
    // those already queued are not counted.
    for (Layer* layer : calc->findChildren<Layer*>(QStringLiteral("GraphFullscreen")))
        if (!Node::is_queued_for_deletion(layer)) open.push_back(layer);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], calc->fullscreen_layer());
    EXPECT_EQ(open[0]->number(), Calc::FULLSCREEN_LAYER);
    GraphCanvas* full = calc->fullscreen_canvas();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->f_tree, canvas()->f_tree);
    EXPECT_TRUE(view(full) == (View{0, 0, 10}));
    EXPECT_EQ(full->overlays()._sol_x, (std::vector<double>{-2, 2}));
    EXPECT_TRUE(full->overlays()._show_sol);
    EXPECT_TRUE(full->overlays()._asym_on);
    EXPECT_EQ(full->overlays()._asym_o, (std::vector<std::vector<double>>{{1, 2}}));
    EXPECT_GT(full->height(), stage->height() / 2);
    // Each check returns a list of faults. Joining them and comparing with an empty list makes a
    // failure print every fault at once.
    EXPECT_EQ(LayoutCheck::overlaps(open[0]) + LayoutCheck::cut_off(open[0]) + LayoutCheck::reading_faults(open[0]),
              QStringList());
    // Its pans and zooms are its own; a live plot reaches it.
    const double main_half = canvas()->x_half;
    // After this zoom the two canvases differ in scale. The keys then edit f in the screen
    // underneath, and the new curve, x+x with the value 2 at 1, must appear in the full-screen
    // canvas while the main half-width stays put.
    full->zoom(2);
    f()->setText(QStringLiteral("x"));
    f()->setCursorPosition(1);
    key("+");
    key("x");
    EXPECT_DOUBLE_EQ(ExprParser::eval(full->f_tree, 1), 2);
    EXPECT_DOUBLE_EQ(canvas()->x_half, main_half);
    auto* reset = open[0]->findChild<QAbstractButton*>(QStringLiteral("GraphFullscreenReset"));
    reset->click();
    EXPECT_TRUE(view(full) == (View{0, 0, 10}));

    // The earlier presses and keys have filled the log; it is emptied so that the single click
    // expected below can come only from closing the layer.
    audio.log.clear();
    seconds(0.3);
    // The first back request is used up by the open layer and leaves the calculator as the current
    // screen. The second finds no layer and goes to the menu.
    nav()->go_back();
    frames(3);
    EXPECT_EQ(calc->fullscreen_layer(), nullptr);
    EXPECT_EQ(calc->fullscreen_canvas(), nullptr);
    EXPECT_EQ(stage->current_screen(), calc);
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});
    seconds(0.3);
    nav()->go_back();
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
}

TEST_F(CalculatorTest, TheCloseButtonClosesOnceAndTheBackButtonLeaves) {
    press("GraphFull");
    frames(1);
    auto* close = calc->fullscreen_layer()->findChild<QAbstractButton*>(QStringLiteral("GraphFullscreenClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("⤢ إنهاء ملء الشاشة"));
    audio.log.clear();
    close->click();
    // No frame runs between the two clicks, so the second reaches a button whose layer is already
    // closing. It must not close or sound again, and the button has to outlive its first click.
    close->click();
    EXPECT_EQ(audio.log.count(QStringLiteral("sfx:click")), 1);
    frames(2);
    EXPECT_EQ(calc->findChild<Layer*>(QStringLiteral("GraphFullscreen")), nullptr);
    seconds(0.3);
    press("GraphBack");
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
}

// It adds a light or dark mode and a screen size to the calculator helpers. Two modes and three
// sizes give six runs.
class CalculatorLayoutTest : public CalculatorTest, public ::testing::WithParamInterface<std::tuple<bool, QSize>> {};

TEST_P(CalculatorLayoutTest, FitsWithTheKeypadAndChipsOpen) {
    const auto [light, size] = GetParam();
    show_at(light, size);
    ASSERT_NE(calc, nullptr);
    // As it starts: g's Arabic placeholder reads from the right.
    EXPECT_EQ(LayoutCheck::reading_faults(calc), QStringList());
    // Both inputs are filled and the keypad and the chips are opened, so the page is checked with
    // all of its optional parts taking up room.
    f()->setText(QStringLiteral("ln(x)"));
    g()->setText(QStringLiteral("2x+1"));
    calc->_plot();
    calc->_toggle_keypad();
    press("GraphReadyToggle");
    frames(3);
    auto* scroll = calc->findChild<QScrollArea*>(QStringLiteral("GraphScroll"));
    ASSERT_NE(scroll, nullptr);
    const int full = scroll->widget()->height();
    // The largest scroll position is the content's height less that of the viewport, so asking for
    // the full height is clamped to the very bottom. The three values cover the top, a place
    // further down and the end.
    for (int at : {0, full / 2, full}) {
        SCOPED_TRACE(at);
        scroll->verticalScrollBar()->setValue(at);
        frames(1);
        EXPECT_EQ(LayoutCheck::overlaps(calc) + LayoutCheck::cut_off(calc) + LayoutCheck::short_wrapped_labels(calc) +
                      LayoutCheck::reading_faults(calc),
                  QStringList());
    }
    // The formula labels and the status line read at 4.5:1 on the page.
    const QColor page = palette->background_color();
    for (const char* name : {"GraphLabel_f", "GraphLabel_g", "GraphStatus"}) {
        auto* label = calc->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_GE(Calc::contrast(label->palette().color(QPalette::WindowText), page), 4.5) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CalculatorLayoutTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(QSize(360, 800), QSize(412, 915), QSize(1080, 2400))));

// With the app's registrations, the home hub's tools button opens the calculator.
class CalculatorLinks : public CalculatorFixture {
protected:
    // The app's own registrations make ui/MainMenu available by path, and the test menu is
    // registered beside them.
    void SetUp() override {
        CalculatorFixture::SetUp();
        Startup::register_screens();
        register_test_screens({QStringLiteral("test/Menu")});
    }
    void TearDown() override {
        // The tab index is static and outlives the test; left at 1, it would make a later test's
        // hub start on another tab.
        MainMenu::_last_tab = 0;
        CalculatorFixture::TearDown();
    }
};

TEST_F(CalculatorLinks, TheHubsToolButtonOpensTheCalculator) {
    // The tab is chosen before the scene change because the hub reads it while it is being built.
    MainMenu::_last_tab = 1;
    nav()->change_scene(QStringLiteral("ui/MainMenu"));
    seconds(2.0);
    auto* home = qobject_cast<MainMenu*>(stage->current_screen());
    ASSERT_NE(home, nullptr);
    auto* open_it = home->findChild<QAbstractButton*>(QStringLiteral("GraphCalculatorButton"));
    ASSERT_NE(open_it, nullptr);
    open_it->click();
    open_it->click();  // a second press while the change runs
    seconds(1.0);
    auto* opened = qobject_cast<Calc*>(stage->current_screen());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(home->coming_soon_notice(), nullptr);
    EXPECT_EQ(opened->f_input()->text(), QStringLiteral("x^2 - 4"));
}

// On the learning path: the graph option of a goal with a graph task, embedded and then removed.
class CalculatorOnThePath : public PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        Startup::register_screens();
        register_test_screens({QStringLiteral("ui/Home"), QStringLiteral("ui/MainMenu")});
        // A fatal failure in SetUp keeps the test body from running, so the test can rely on a
        // current screen being in place.
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(3);
    }
};

TEST_F(CalculatorOnThePath, A3ASLimitGoalEmbedsTheCalculatorUntilTheLearnerChanges) {
    as("3AS");
    bool offered = false;
    // The offer is checked apart from the opening, so a failure shows whether the option was
    // missing from the goal or could not be opened.
    for (const auto& option : PathLearningResources::options(stage, QStringLiteral("limit_factor")))
        offered = offered || option.value("kind", "") == "graph";
    ASSERT_TRUE(offered);
    ASSERT_EQ(PathLearningResources::open(stage, AdaptiveChainStore::context(nullptr), QStringLiteral("limit_factor"),
                                          QStringLiteral("graph")),
              ResourceOpen::Success);
    frames(3);
    auto* host = qobject_cast<PathResourceHost*>(current());
    ASSERT_NE(host, nullptr);
    // QPointer turns null when its object is destroyed, which lets the test ask after the
    // calculator's end without touching freed memory.
    QPointer<Calc> embedded = qobject_cast<Calc*>(host->resource());
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->f_input()->text(), QStringLiteral("x^2 - 4"));
    EXPECT_NE(embedded->canvas()->f_tree, nullptr);
    // With the level changed, the host has to remove and destroy the calculator by itself and put
    // the denied notice in its place; nothing in the test closes it.
    as("2AS");
    seconds(1.1);
    EXPECT_EQ(host->resource(), nullptr);
    EXPECT_TRUE(embedded.isNull());
    EXPECT_NE(host->findChild<QWidget*>(QStringLiteral("PathResourceDenied")), nullptr);
}

}  // namespace
