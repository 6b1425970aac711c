// The layout check's reading rules find what a pupil reading right to left would see wrong, on
// small hand-made screens, and say nothing of the sound forms beside them.
#include <gtest/gtest.h>

#include "support/LayoutCheck.h"

#include "look/PageKit.h"
#include "look/kit/KitButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString GREETING = QStringLiteral("مرحبا بكم");

// A shown screen 412 wide holding one card.
struct Screen {
    // Must stay declared before card, whose initialiser takes its address. As the Qt parent, root
    // also deletes the card and whatever a test puts on it.
    QWidget root;
    QWidget* card = new QWidget(&root);
    Screen() {
        root.setLayoutDirection(Qt::RightToLeft);
        root.resize(412, 300);
        // Findings name a widget by its path of object names, such as Card/Greeting, which the
        // tests look for.
        card->setObjectName(QStringLiteral("Card"));
        card->setGeometry(0, 0, 412, 300);
        root.show();
    }
};

TEST(LayoutCheckReading, ArabicAgainstTheLeftEdgeIsFound) {
    // QLabel mirrors a plain AlignLeft or AlignRight when its text runs right to left, so
    // AlignRight puts Arabic at the left edge and AlignLeft puts it at the right. AlignAbsolute
    // switches the mirroring off. The direction comes from the first strongly directed letter:
    // "+82 XP أحسنت" counts as Latin because of the X, and its Arabic therefore ends up in a line
    // starting at the left.
    const struct {
        const char* name;
        QString text;
        Qt::Alignment alignment;
        int width;
        bool fault;
    } cases[] = {
        {"right, mirrored by the Arabic text", GREETING, Qt::AlignRight, 300, true},
        {"absolute left", GREETING, Qt::AlignLeft | Qt::AlignAbsolute, 300, true},
        {"markup, right, mirrored", QStringLiteral("<b>%1</b>").arg(GREETING), Qt::AlignRight, 300, true},
        {"a line that starts in Latin reads left to right", QStringLiteral("+82 XP أحسنت"), Qt::AlignLeft, 300, true},
        {"the default start", GREETING, Qt::AlignLeft, 300, false},
        {"absolute right", GREETING, Qt::AlignRight | Qt::AlignAbsolute, 300, false},
        {"centred", GREETING, Qt::AlignHCenter, 300, false},
        {"Latin keeps its own start", QStringLiteral("f(x) = 2x + 1"), Qt::AlignLeft, 300, false},
        {"a text that fills its widget", GREETING, Qt::AlignRight, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        auto* label = new QLabel(c.text, screen.card);
        label->setObjectName(QStringLiteral("Greeting"));
        label->setAlignment(c.alignment | Qt::AlignVCenter);
        // At a width of 20 the greeting has no free room on either side, so its alignment cannot
        // be seen and is no fault.
        label->setGeometry(0, 0, c.width, 40);
        label->show();
        const QStringList found = LayoutCheck::left_hugging_arabic(&screen.root);
        EXPECT_EQ(found.size(), c.fault ? 1 : 0) << found.join(QLatin1Char('\n')).toStdString();
        // The check for an empty list keeps first() from being called on nothing when the size
        // expectation above has already failed.
        if (c.fault && !found.isEmpty()) EXPECT_TRUE(found.first().contains(QStringLiteral("Card/Greeting")));
        label->hide();
        EXPECT_EQ(LayoutCheck::left_hugging_arabic(&screen.root), QStringList());  // hidden: not seen
    }
}

TEST(LayoutCheckReading, ArabicFieldsStartAtTheRight) {
    Screen screen;
    auto* field = new QLineEdit(screen.card);
    field->setPlaceholderText(GREETING);
    field->setGeometry(0, 0, 300, 40);
    field->show();
    // With no alignment set, the field takes the screen's right-to-left direction and its
    // placeholder starts at the right.
    EXPECT_EQ(LayoutCheck::left_hugging_arabic(&screen.root), QStringList());
    // AlignAbsolute holds the text at the left whatever the direction, which is a fault while the
    // Arabic placeholder shows.
    field->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    EXPECT_EQ(LayoutCheck::left_hugging_arabic(&screen.root).size(), 1);
    field->setText(QStringLiteral("x+1"));  // a formula typed left to right may start at the left
    EXPECT_EQ(LayoutCheck::left_hugging_arabic(&screen.root), QStringList());
}

// The fault needs three things at once: a button, a text that is one character once trimmed, and a
// character that has a mirrored form. So " ( " is found, while π, which has no mirror image, and
// "≤ 3", which is longer, are not.
TEST(LayoutCheckReading, OneMirroredCharacterDrawnRightToLeftIsFound) {
    const struct {
        QString text;
        Qt::LayoutDirection direction;
        bool button;
        bool fault;
        // False unless a row says otherwise, and it outranks button when the widget is made.
        bool kit = false;
    } cases[] = {
        {QStringLiteral("≤"), Qt::RightToLeft, true, true},
        {QStringLiteral("∈"), Qt::RightToLeft, true, true},
        {QStringLiteral(" ( "), Qt::RightToLeft, true, true},
        {QStringLiteral("≤"), Qt::LeftToRight, true, true},  // the app's direction draws it still
        {QStringLiteral("\u2066≥\u2069"), Qt::RightToLeft, true, false},  // isolated left to right
        {QStringLiteral("π"), Qt::RightToLeft, true, false},
        {QStringLiteral("≤ 3"), Qt::RightToLeft, true, false},
        {QStringLiteral("<"), Qt::RightToLeft, false, false},  // a label draws by its own text's direction
        {QStringLiteral("("), Qt::LeftToRight, true, false, true},   // the kit's button draws in its own
        {QStringLiteral("("), Qt::RightToLeft, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Screen screen;
        QWidget* w = c.kit      ? static_cast<QWidget*>(new KitButton(c.text, screen.card))
                     : c.button ? static_cast<QWidget*>(new QPushButton(c.text, screen.card))
                                : static_cast<QWidget*>(new QLabel(c.text, screen.card));
        w->setObjectName(QStringLiteral("Key"));
        w->setLayoutDirection(c.direction);
        w->setGeometry(0, 0, 44, 44);
        w->show();
        const QStringList found = LayoutCheck::mirrored_symbols(&screen.root);
        EXPECT_EQ(found.size(), c.fault ? 1 : 0) << found.join(QLatin1Char('\n')).toStdString();
        if (c.fault && !found.isEmpty()) EXPECT_TRUE(found.first().contains(QStringLiteral("Card/Key")));
        // What the rule says is what Qt draws: a button's lone symbol looks other than the same
        // symbol held left to right exactly where the rule finds a fault.
        QString symbol = c.text.trimmed();
        // U+2066 and U+2069 open and close a left-to-right isolate. Without them the isolated row
        // is also a single symbol and takes part in the drawing check.
        symbol.remove(QChar(0x2066)).remove(QChar(0x2069));
        if (c.button && symbol.size() == 1) {
            const QString isolated = QChar(0x2066) + symbol + QChar(0x2069);
            // Made only after mirrored_symbols has run, so this second button cannot add to the
            // findings counted above.
            QPushButton* held = c.kit ? new KitButton(isolated, screen.card) : new QPushButton(isolated, screen.card);
            // Same direction and size as the first button, so that only the symbol itself can make
            // the two pictures differ.
            held->setLayoutDirection(c.direction);
            held->setGeometry(100, 0, 44, 44);
            held->show();
            EXPECT_EQ(w->grab().toImage() != held->grab().toImage(), c.fault);
        }
    }
}

// Three ways to be too wide: a child that reaches past the side, a scroll view whose content is
// wider than its view, and a screen root wider than its window.
TEST(LayoutCheckReading, ContentWiderThanTheScreenIsFound) {
    {
        SCOPED_TRACE("a child past the side");
        Screen screen;
        auto* wide = new QWidget(screen.card);
        wide->setGeometry(0, 0, 623, 40);
        wide->show();
        EXPECT_EQ(LayoutCheck::wider_than_screen(&screen.root).size(), 1);
        // Exactly the screen's width is still allowed; only what goes beyond 412 is a finding.
        wide->setGeometry(0, 0, 412, 40);
        EXPECT_EQ(LayoutCheck::wider_than_screen(&screen.root), QStringList());
    }
    {
        SCOPED_TRACE("a scroll view's content");
        Screen screen;
        auto* scroll = new QScrollArea(screen.card);
        scroll->setObjectName(QStringLiteral("Summary"));
        scroll->setWidgetResizable(true);
        // With the bar switched off nothing on the screen would show that the content goes on
        // sideways, so the check has to look at the content's width.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setGeometry(0, 0, 412, 300);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        auto* button = new QPushButton(QStringLiteral("إعادة تدريب المهارة: ") + GREETING);
        button->setMinimumWidth(623);  // as a long title that does not wrap asks
        column->addWidget(button);
        scroll->setWidget(body);
        scroll->show();
        // Lets the layout settle first: a resizable scroll area fits its content to the view but
        // never below the content's minimum, here 623 and the layout's margins against a view of
        // at most 412.
        QApplication::processEvents();
        const QStringList found = LayoutCheck::wider_than_screen(&screen.root);
        ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
        // The one finding names the scroll view, not the button or the body inside it.
        EXPECT_TRUE(found.first().contains(QStringLiteral("Card/Summary")));
        button->setMinimumWidth(0);  // wrapped, it takes the view's width
        QApplication::processEvents();
        // Gives the body the view's width outright, so that the check measures the narrow state
        // and not a width left from before.
        scroll->widget()->resize(scroll->viewport()->width(), body->height());
        EXPECT_EQ(LayoutCheck::wider_than_screen(&screen.root), QStringList());
    }
    {
        SCOPED_TRACE("the screen itself");
        QWidget window;
        window.resize(412, 300);
        auto* root = new QWidget(&window);
        root->setGeometry(0, 0, 623, 300);
        window.show();
        // The root is passed without its parent, so it is the window around it, 412 wide, that the
        // 623 is held against.
        EXPECT_EQ(LayoutCheck::wider_than_screen(root).size(), 1);
        root->setGeometry(0, 0, 412, 300);
        EXPECT_EQ(LayoutCheck::wider_than_screen(root), QStringList());
    }
}

}  // namespace

namespace {

// The sign that more lies below shows while there is more, and never over a page that fits.
TEST(MoreBelowHint, ShowsWhileTheViewIsNotAtItsEnd) {
    // The content is 600 high in a view of about 200, so the page starts with more below.
    QWidget root;
    auto* scroll = new QScrollArea(&root);
    scroll->setWidgetResizable(true);
    scroll->setGeometry(0, 0, 300, 200);
    auto* body = new QWidget;
    body->setMinimumHeight(600);
    scroll->setWidget(body);
    QWidget* hint = PageKit::more_below_hint(scroll, Qt::white);
    root.show();
    // The scroll range is worked out while events are handled; before that the hint has nothing to
    // go by.
    QApplication::processEvents();
    EXPECT_TRUE(hint->isVisible());
    // The hint sits on the lower edge of the viewport, inside the visible area.
    EXPECT_EQ(hint->geometry().bottom(), scroll->viewport()->geometry().bottom());
    // No events are run after this: the hint has to react to the bar's value change at once.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_FALSE(hint->isVisible());
    scroll->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(hint->isVisible());
    body->setMinimumHeight(50);  // the page now fits: nothing lies below
    // Here the bar stays at 0 and only its range shrinks, so the hint must follow range changes as
    // well as scrolling.
    QApplication::processEvents();
    EXPECT_FALSE(hint->isVisible());
    // The hint lies over the page, so clicks and touches have to pass through to what is beneath
    // it.
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
