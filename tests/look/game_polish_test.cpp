/*
 * Checks the helpers that dress game screens, by applying them to small widget trees and reading
 * back geometry, style overrides and, for wrapped text, the drawn pixels. Formula buttons and
 * verdict marks are tested together, since a mark recolours the formula that `button_math` put in
 * the button. The scrolling, touch-target and fitting helpers work on a finished tree, so those
 * tests build their widgets first and call the helper afterwards. Much of the expected geometry
 * comes from fixed margins and minimum sizes, and the length limits are tested on both sides.
 */
#include "support/AppFixture.h"

#include "look/AdaptiveTevAccess.h"
#include "look/GamePolishUI.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "math/TeXEngine.h"
#include "math/MathTeXLabel.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The palette is a shared service, so a test that depends on the mode sets it itself before
// building its widgets.
class GamePolishTest : public StageFixture {
protected:
    Palette* palette() { return Services::get<Palette>("Palette"); }
};

TEST_F(GamePolishTest, MathLabelShowsTheSourceInTheTextColour) {
    for (bool light : {true, false}) {
        palette()->set_light(light);
        // The label comes back without a parent, as the last check confirms, so the caller owns it
        // until it is put in a layout or another widget.
        std::unique_ptr<MathTeXLabel> label(GamePolishUI::math("x^2 + 1"));
        EXPECT_EQ(label->font_size, 19);
        EXPECT_EQ(label->color(), light ? Palette::C_TEXT_L : Palette::C_TEXT);
        EXPECT_EQ(label->_source, TeXEngine::to_math_source("x^2 + 1"));
        EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(label->parent(), nullptr);
    }
}

// The formula is a child label laid over the button, whose own text is cleared. The button's
// minimum height follows the label's, with a floor of 58.
TEST_F(GamePolishTest, FormulaButtonGrowsWithItsFormula) {
    struct Case {
        const char* src;
        bool tall;
    } cases[] = {{"$x+1$", false}, {R"($\dfrac{\dfrac{1}{x+1}}{\dfrac{2}{x-1}}$)", true}, {"<b>$a<b$</b>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        QWidget page;
        // Starts with a text and a height of 40, so the test shows that the text is removed and
        // the height is raised.
        auto* b = new QPushButton("نص", &page);
        b->resize(300, 40);
        GamePolishUI::button_math(b, c.src);
        page.resize(320, 400);
        page.show();
        frames(2);
        auto* formula = b->findChild<MathTeXLabel*>("Formula");
        ASSERT_NE(formula, nullptr);
        EXPECT_TRUE(b->text().isEmpty());
        // The tooltip is read as rich text, so the source must be escaped in it. In the third case
        // the `<b>` tags and the `<` inside the formula would otherwise be taken as markup and
        // vanish.
        EXPECT_EQ(QTextDocumentFragment::fromHtml(b->toolTip()).toPlainText(), c.src);  // shown as written
        EXPECT_EQ(formula->font_size, 21);
        EXPECT_EQ(formula->halign, "center");
        // Clicks have to pass through to the button, which the label covers almost entirely.
        EXPECT_TRUE(formula->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Insets of 12 at the sides and 8 above and below: at a width of 300 the formula gets 276.
        EXPECT_EQ(formula->geometry(), b->rect().adjusted(12, 8, -12, -8));
        // The 16 is the two vertical insets. A formula 30 high would need 46 and gets the floor of
        // 58, while one 50 high gives 66.
        EXPECT_EQ(b->minimumHeight(), std::max(58, formula->minimumHeight() + 16));
        if (c.tall) {
            EXPECT_GT(formula->minimumHeight(), 2 * formula->font_size);  // truly a taller formula
            EXPECT_GT(b->minimumHeight(), 58);
        }
        // The floor holds when the formula shrinks again.
        formula->set_source("1");
        // The height is worked out anew when the source changes, so a button that held a tall
        // fraction comes back down, but not below 58.
        EXPECT_EQ(b->minimumHeight(), std::max(58, formula->minimumHeight() + 16));
    }
}

// `button_math` runs first because `mark` also recolours the formula label. The four cases cover
// both verdicts in both modes.
TEST_F(GamePolishTest, MarkTintsTheButtonAndAddsOneBadge) {
    struct Case {
        bool light, positive;
        const char* tone;
        const char* bg;
    } cases[] = {
        {true, true, "#256445", "#e8f1ec"},
        {false, true, "#72bc8f", "#223b30"},
        {true, false, "#a82d25", "#fce9e7"},
        {false, false, "#e9a099", "#422c2b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light << c.positive);
        palette()->set_light(c.light);
        KitButton b;
        b.resize(200, 60);
        b.show();
        GamePolishUI::button_math(&b, "$x$");
        // The focus box is compared by pointer: a mark must leave the very same override in place,
        // so that keyboard focus still shows on a marked button.
        const StyleBox* focus_before = Themes::stylebox_override(&b, "focus");
        GamePolishUI::mark(&b, c.positive ? "✔" : "✖", c.positive);
        // The states share one look, so the verdict does not fade when the button is disabled,
        // hovered or pressed.
        for (const char* state : {"normal", "disabled", "hover", "pressed"}) {
            const StyleBox* box = Themes::stylebox_override(&b, state);
            ASSERT_NE(box, nullptr) << state;
            EXPECT_EQ(box->bg_color, QColor(c.bg));
            EXPECT_EQ(box->border_color, QColor(c.tone));
            EXPECT_EQ(box->border_width[StyleBox::Top], 2);
            EXPECT_EQ(box->corner_radius[StyleBox::BottomLeft], 10);
            EXPECT_EQ(box->content_margin[StyleBox::Left], 10);
        }
        EXPECT_EQ(Themes::stylebox_override(&b, "focus"), focus_before);
        EXPECT_EQ(b.findChild<MathTeXLabel*>("Formula")->color(), QColor(c.tone));
        auto* badge = b.findChild<QLabel*>("Verdict");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->text(), c.positive ? "✔" : "✖");
        // The badge sits 3 pixels from the right edge and is 22 wide: on a button 200 wide it runs
        // from 175 to 197. `right()` in Qt is the last pixel inside, hence the + 1 on the next
        // line.
        EXPECT_EQ(badge->geometry().left(), 200 - 25);
        EXPECT_EQ(badge->geometry().right() + 1, 200 - 3);
        EXPECT_TRUE(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
        b.resize(260, 60);
        // After the resize to 260 the left edge must be at 235, so the badge has to follow the
        // button's size and not only be placed once.
        EXPECT_EQ(badge->geometry().left(), 260 - 25);  // stays in the corner

        // Marked again: the new tone, the old badge.
        GamePolishUI::mark(&b, "✖", !c.positive);
        EXPECT_EQ(b.findChildren<QLabel*>("Verdict").size(), 1);
        // The second mark passes "✖" in both cases, yet a badge that began as "✔" keeps it: the
        // sign is set when the badge is made, and later marks leave it.
        EXPECT_EQ(badge->text(), c.positive ? "✔" : "✖");
    }
}

TEST_F(GamePolishTest, ScrollBodyScrollsVerticallyInPageMargins) {
    QWidget host;
    host.resize(360, 300);
    // Made without a parent: it becomes the scroll area's widget, which then owns it.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 12; ++i) {
        buttons.push_back(new QPushButton(QStringLiteral("زر %1").arg(i)));
        // Twelve buttons of at least 60 need more than 720 pixels, far beyond the 268 that the
        // host leaves, so scrolling is certain to be needed.
        buttons.back()->setMinimumHeight(60);
        column->addWidget(buttons.back());
    }
    QScrollArea* scroll = GamePolishUI::scroll_body(&host, body);
    host.show();
    frames(2);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), body);
    EXPECT_EQ(scroll->mapTo(&host, QPoint(0, 0)), QPoint(16, 16));
    // A margin of 16 on each side of a 360 by 300 host leaves 328 by 268.
    EXPECT_EQ(scroll->size(), QSize(360 - 32, 300 - 32));
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The body takes the viewport's width. With the horizontal bar switched off, anything wider
    // could not be reached.
    EXPECT_EQ(body->width(), scroll->viewport()->width());
    EXPECT_GT(body->height(), scroll->viewport()->height());
    // Focus on the last button brings it into view.
    host.activateWindow();
    // Focus only takes effect in an active window, which is why the host is activated first and
    // frames are run before looking at the scroll position.
    buttons.back()->setFocus();
    frames(2);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    // The visible part in the body's own coordinates, the same ones as the button's geometry: its
    // top is the scroll value and its size is the viewport's.
    const QRect seen(QPoint(0, scroll->verticalScrollBar()->value()), scroll->viewport()->size());
    EXPECT_TRUE(seen.contains(buttons.back()->geometry()));
}

TEST_F(GamePolishTest, TouchTargetsRaiseShortButtonsBelowTheNode) {
    auto root = std::make_unique<QPushButton>();
    root->setMinimumHeight(30);
    // Starts with no focus, as do the buttons below, so the test can tell those the helper changed
    // from the root, which it must leave alone.
    root->setFocusPolicy(Qt::NoFocus);
    struct Case {
        // Heights below 44 are raised to 44, so 30 and 0 both become 44. Those already at 44 or
        // above, such as 60, stay as they are.
        int before, after;
    } cases[] = {{60, 60}, {30, 44}, {0, 44}, {44, 44}};
    std::vector<QPushButton*> buttons;
    auto* holder = new QWidget(root.get());  // deeper levels count too
    for (const Case& c : cases) {
        buttons.push_back(new QPushButton(holder));
        buttons.back()->setMinimumHeight(c.before);
        buttons.back()->setFocusPolicy(Qt::NoFocus);
    }
    auto* picker = new RTLOptionButton(holder);
    auto* label = new QLabel("نص", holder);
    GamePolishUI::touch_targets(root.get());
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->minimumHeight(), cases[i].after) << cases[i].before;
        EXPECT_EQ(buttons[i]->focusPolicy(), Qt::StrongFocus);
    }
    EXPECT_GE(picker->minimumHeight(), 44);
    // Only controls that can be pressed are raised; a label keeps its minimum of 0.
    EXPECT_EQ(label->minimumHeight(), 0);
    EXPECT_EQ(root->minimumHeight(), 30);  // the node itself is left alone
    EXPECT_EQ(root->focusPolicy(), Qt::NoFocus);
}

TEST_F(GamePolishTest, FitControlsWrapsLongTextsAndClipsShortPickers) {
    QWidget root;
    // The first item added to an empty combo box becomes the current one, so `length` sets the
    // text that counts, while the item of 60 characters sets the natural width.
    auto picker = [&](int length) {
        auto* p = new RTLOptionButton(&root);
        p->addItem(QString(length, QChar(u'ب')));
        p->addItem(QString(60, QChar(u'ت')));  // a long item it fits to until told otherwise
        return p;
    };
    RTLOptionButton* long_picker = picker(30);
    RTLOptionButton* short_picker = picker(10);
    // Has to be measured before `fit_controls` changes the size policy, as it is the width to
    // compare with at the end.
    const int fitted_width = short_picker->sizeHint().width();
    // The pairs sit on either side of the limits: a button wraps at 25 characters but not at 24, a
    // label at 33 but not at 32.
    auto* long_button = new KitButton(QString(25, QChar(u'ك')), &root);
    auto* short_button = new KitButton(QString(24, QChar(u'ك')), &root);
    auto* label_32 = new QLabel(QString(32, QChar(u'ل')), &root);
    auto* label_33 = new QLabel(QString(33, QChar(u'ل')), &root);
    GamePolishUI::fit_controls(&root);

    EXPECT_TRUE(long_button->autowrap());
    EXPECT_FALSE(short_button->autowrap());
    EXPECT_FALSE(label_32->wordWrap());
    EXPECT_TRUE(label_33->wordWrap());
    // The picker showing 30 characters keeps the policy it started with; only the one showing 10
    // is switched to a minimum length.
    EXPECT_EQ(long_picker->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);  // not clipped
    EXPECT_EQ(short_picker->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EXPECT_LT(short_picker->sizeHint().width(), fitted_width / 2);  // no longer fits its longest item
}

// Plain and option buttons with long texts wrap as kit buttons do: in a narrow column they grow
// taller and draw their text on several lines instead of being cut or widening the column.
TEST_F(GamePolishTest, FitControlsWrapsPlainAndOptionButtons) {
    const QString long_text = QStringLiteral("اختر الإجابة الصحيحة من بين الخيارات");
    // Guards the test itself: if the limit were raised past this text, nothing would wrap and the
    // checks below would fail for the wrong reason.
    ASSERT_GT(long_text.size(), GamePolishUI::WRAP_BUTTON_TEXT);
    QWidget column;
    auto* box = new QVBoxLayout(&column);
    auto* plain = new QPushButton(long_text, &column);
    auto* picker = new RTLOptionButton(&column);
    picker->addItem(long_text);
    auto* short_plain = new QPushButton(QStringLiteral("تحقّق"), &column);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(picker), static_cast<QWidget*>(short_plain)})
        box->addWidget(w);
    // The height of the unwrapped button, taken before `fit_controls`, is the base for judging
    // growth.
    const int one_line = plain->sizeHint().height();
    column.setFixedWidth(160);
    column.show();
    GamePolishUI::fit_controls(&column);
    // Layout changes are posted as events. The first pass delivers them, `adjustSize` takes up the
    // new heights, and the second pass settles what that caused.
    QCoreApplication::processEvents();
    column.adjustSize();
    QCoreApplication::processEvents();

    struct Case {
        const char* name;
        QWidget* control;
    } cases[] = {{"plain button", plain}, {"option button", picker}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(c.control->width(), 160);
        // Half a line is enough to show growth while leaving room for padding that differs between
        // the two kinds of control.
        EXPECT_GE(c.control->height(), one_line + c.control->fontMetrics().lineSpacing() / 2);
        // Ink on more than one line: rows with dark text pixels span more than one line's height.
        const QImage shot = c.control->grab().toImage();
        // The first and last rows with a dark pixel, with -1 for none. If nothing is drawn the
        // difference is 0 and the check below fails, as it should.
        int first = -1, last = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = shot.width() * 3 / 10; x < shot.width() * 9 / 10; ++x)  // clear of the arrow
                if (qGray(shot.pixel(x, y)) < 90) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        EXPECT_GT(last - first, c.control->fontMetrics().lineSpacing()) << "text on two lines";
    }
    EXPECT_EQ(plain->text(), long_text);  // only its drawing is broken into lines
    // The short button must keep its natural height, so the extra room goes only to the texts that
    // need it.
    EXPECT_EQ(short_plain->height(), short_plain->sizeHint().height());
}

// The builders add what they make to the parent's layout, in the order of the calls, and return it
// for further changes.
TEST_F(GamePolishTest, BuildersAddWrappingTextsAndButtons) {
    QWidget parent;
    auto* column = new QVBoxLayout(&parent);
    QLabel* label = AdaptiveTevAccess::label(&parent, "نص السؤال", 23);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->font().pixelSize(), 23);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), palette()->text_primary());
    EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(column->indexOf(label), 0);

    struct Case {
        // `unit` scales the height of 52 and the font of 18: 1.5 gives 78 and 27, while 0.75 gives
        // 39 and 13, the font's 13.5 being rounded down.
        double unit;
        int height, font;
    } cases[] = {{1.0, 52, 18}, {1.5, 78, 27}, {0.75, 39, 13}};
    int pressed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        KitButton* b = AdaptiveTevAccess::button(&parent, "تحقّق", [&] { ++pressed; }, c.unit);
        EXPECT_EQ(b->minimumHeight(), c.height);
        EXPECT_EQ(Themes::get_font_size(b, "Button"), c.font);
        EXPECT_TRUE(b->autowrap());
        // The label took index 0. A button that never reached the layout would give -1 and fail
        // here too.
        EXPECT_GE(column->indexOf(b), 1);
        // The counter runs on through the cases, so each click is measured against the value just
        // before it.
        const int before = pressed;
        b->click();
        EXPECT_EQ(pressed, before + 1);
    }
    QWidget bare;  // without a layout the widget is simply a child
    EXPECT_EQ(AdaptiveTevAccess::label(&bare, "نص")->parentWidget(), &bare);
}

}  // namespace
