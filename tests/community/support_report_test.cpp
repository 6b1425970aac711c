// The problem report: its form, its mail link and the screen's three buttons.
#include "support/AppFixture.h"
#include "support/FakeShareSheet.h"
#include "support/LayoutCheck.h"

#include "community/SupportReport.h"
#include "community/SupportReportScreen.h"
#include "engine/FrameClock.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
// Splits the query while it is still encoded and decodes the value afterwards, so an encoded "&"
// inside the body cannot be taken for the start of another field.
QString body_of(const QUrl& url) {
    return QUrlQuery(url.query(QUrl::FullyEncoded)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}
}  // namespace

// Opens the report screen before each test, coming from an empty start screen so that Back has a
// place to return to. A failed assertion in SetUp keeps the test body from running, so the tests
// use the screen pointer without checking it.
class SupportReportTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ScreenRegistry::instance().add(SupportReportScreen::PATH, [] { return new SupportReportScreen; });
        ScreenRegistry::instance().add(QStringLiteral("test/Start"), [] { return new Screen; });
        // Mail links go to the catcher instead of starting a mail program.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        stage->show();
        auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
        ASSERT_EQ(nav->change_scene(QStringLiteral("test/Start")), NavStatus::Success);
        frames(2);
        ASSERT_EQ(nav->change_scene(SupportReportScreen::PATH), NavStatus::Success);
        frames(2);
        screen = qobject_cast<SupportReportScreen*>(stage->current_screen());
        ASSERT_TRUE(screen);
    }
    void TearDown() override {
        // The handler refers to the catcher member, so it is removed before the fixture is
        // destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        StageFixture::TearDown();
    }
    QAbstractButton* button(const char* name) const { return screen->findChild<QAbstractButton*>(name); }
    ShareLinkCatcher catcher;
    SupportReportScreen* screen = nullptr;
};

TEST_F(SupportReportTest, TheFormHoldsFifteenLinesWithTheVersionAndTheSystemOnly) {
    // The version is read when the form is made, so it has to be set first. Emptying it further
    // down brings the form's wording for an unknown version.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.1"));
    QStringList lines = SupportReport::template_text().split('\n');
    ASSERT_EQ(lines.size(), 16);  // fifteen lines, each ended by a line break
    // Splitting after the last line break leaves an empty sixteenth piece; taking it off leaves
    // the form's own lines.
    EXPECT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines[0], "وصف المشكلة:");
    EXPECT_EQ(lines[4], "1. ");
    EXPECT_EQ(lines[5], "2. ");
    EXPECT_EQ(lines[12], "التطبيق: QalaMiro");
    EXPECT_EQ(lines[13], "الإصدار: 2.3.1");
    EXPECT_EQ(lines[14], "النظام: " + SupportReport::system_name());
    // No digits at all means that the system is given by name, without its version number.
    EXPECT_FALSE(SupportReport::system_name().contains(QRegularExpression("[0-9]")));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(SupportReport::template_text().contains("الإصدار: غير محدد\n"));
}

TEST_F(SupportReportTest, TheMailLinkEncodesSubjectAndBodyAndMakesEveryLineEndOneBreak) {
    // Holds all three kinds of line end, CR LF, CR and LF, and each becomes one %0A. The plus
    // turns into %2B because a bare one can be read as a space, while the tilde needs no encoding.
    const QString link = SupportReport::mailto("a b\r\nc\rd\ne+~");
    EXPECT_TRUE(link.startsWith("mailto:" + SupportReport::EMAIL() + "?subject="));
    EXPECT_FALSE(SupportReport::EMAIL().isEmpty());
    EXPECT_TRUE(link.endsWith("&body=a%20b%0Ac%0Ad%0Ae%2B~"));
    EXPECT_FALSE(link.contains('+'));
    // %E2%80%94 is the long dash in UTF-8, so the subject is encoded byte by byte.
    EXPECT_TRUE(link.contains("subject=QalaMiro%20%E2%80%94%20"));
    EXPECT_TRUE(SupportReport::mailto("").endsWith("&body="));
}

// The limit is 2000 characters as a reader counts them, not UTF-16 units or bytes of the link.
// 1000 letters and 1000 emoji are 2000 code points but 3000 units, so a check based on
// QString::size() would wrongly refuse them.
TEST_F(SupportReportTest, TheLimitCountsCodePoints) {
    struct Case {
        QString body;
        bool fits;
    } cases[] = {
        {QString(2000, QChar(0x0628)), true},   // an Arabic letter is one character, six in the link
        {QString(2001, QChar(0x0628)), false},
        {QString(2000, 'x'), true},
        {QString(1000, 'x') + QString::fromUcs4(std::u32string(1000, U'\U0001F600').c_str()), true},  // 3000 UTF-16 units
        {QString(1000, 'x') + QString::fromUcs4(std::u32string(1001, U'\U0001F600').c_str()), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SupportReport::fits(c.body), c.fits) << SupportReport::length(c.body);
}

TEST_F(SupportReportTest, TheOpenButtonRefusesAboveTheLimitAndOpensUpToIt) {
    EXPECT_EQ(screen->draft()->toPlainText(), SupportReport::template_text());
    EXPECT_EQ(screen->status()->text(), SupportReportScreen::START_STATUS);

    // One character over the limit: no link is opened and the draft stays, so the text can be
    // shortened instead of being typed again.
    screen->draft()->setPlainText(QString(2001, QChar(0x0628)));
    button("SupportOpenMail")->click();
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(screen->status()->text(), SupportReportScreen::TOO_LONG);
    EXPECT_EQ(screen->draft()->toPlainText().size(), 2001);  // untouched

    screen->draft()->setPlainText(QString(2000, QChar(0x0628)));
    button("SupportOpenMail")->click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].scheme(), "mailto");
    // Decoding the link gives back the whole text, so nothing is cut off or changed at the very
    // edge of the limit.
    EXPECT_EQ(body_of(catcher.opened[0]), QString(2000, QChar(0x0628)));
    EXPECT_EQ(screen->status()->text(), SupportReportScreen::OPENED);

    // An empty draft is accepted too; the link keeps its body field with no value.
    screen->draft()->clear();
    button("SupportOpenMail")->click();
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_TRUE(catcher.opened[1].toString(QUrl::FullyEncoded).endsWith("&body="));
}

TEST_F(SupportReportTest, TheCopyButtonsFillTheClipboardWhateverTheLength) {
    button("SupportCopyAddress")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), SupportReport::EMAIL());
    EXPECT_EQ(screen->status()->text(), "نُسخ عنوان البريد. يمكنك لصقه في خانة المستلِم.");
    // Longer than a mail link may carry. Copying has no such limit, which leaves a way to send a
    // long report.
    screen->draft()->setPlainText(QString(3000, 'x'));
    button("SupportCopyReport")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(3000, 'x'));
    EXPECT_EQ(screen->status()->text(), "نُسخ نص البلاغ. راجعه وأرسله بنفسك إلى " + SupportReport::EMAIL());
}

TEST_F(SupportReportTest, ItsLayoutHoldsOnAPhone) {
    // No size is set here, so the checks run at the one the stage already has.
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
}

// Every line of the form starts at the right, the numbered steps too, with the text the mail sends.
TEST_F(SupportReportTest, TheFormsLinesStartAtTheRight) {
    QTextDocument* doc = screen->draft()->document();
    const double width = screen->draft()->viewport()->width();
    // Digits and dashes have no right-to-left letter that would settle their direction. These are
    // the lines that would start at the left if each line took its direction from its own text.
    for (const char* text : {"1. ", "2. ", "وصف المشكلة:", "---"}) {
        SCOPED_TRACE(text);
        QTextBlock block = doc->begin();
        while (block.isValid() && block.text() != QString::fromUtf8(text)) block = block.next();
        // A text that matches no line runs the search past the last block, which is invalid, and
        // the test stops here instead of measuring nothing.
        ASSERT_TRUE(block.isValid());
        // Where the caret stands before the line's first character.
        const QRect start = screen->draft()->cursorRect(QTextCursor(block));
        // In a viewport 400 wide the caret has to stand beyond 200. Half the width is enough to
        // tell the sides apart without depending on margins.
        EXPECT_GT(start.x(), width / 2) << "starts at " << start.x() << " of " << width;
    }
}

TEST_F(SupportReportTest, BackReturnsAndANewVisitStartsFromAFreshForm) {
    screen->draft()->setPlainText("draft");
    button("SupportBack")->click();
    // Gives the way back time to end. From here on the screen member belongs to the visit that was
    // left, so the test asks the stage for the new one.
    frames(30);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Start");
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    ASSERT_EQ(nav->change_scene(SupportReportScreen::PATH), NavStatus::Success);
    frames(2);
    auto* again = qobject_cast<SupportReportScreen*>(stage->current_screen());
    ASSERT_TRUE(again);
    // The edited draft is gone, because the registered factory makes a new screen for the visit
    // and that screen fills in the form again.
    EXPECT_EQ(again->draft()->toPlainText(), SupportReport::template_text());
}

