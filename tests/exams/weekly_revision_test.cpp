/*
 * Runs the weekly revision screen on decks and practice records made by the fixture, and checks
 * which cards it picks, the HTML sheet it writes and what it reports. A screen test first calls
 * start with its deck, then open, then exports by the button or by export_sheet. A successful
 * export writes the file named after the clock's day and passes its URL to the desktop services,
 * where the opener member records it. The sheet's text is also checked alone, through the static
 * functions that need no screen.
 */
#include "RevisionFixture.h"

#include "engine/Clock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "exams/WeeklyRevisionScreen.h"
#include "math/MathTeXLabel.h"
#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>

using nlohmann::json;

namespace {
// Stands in for the system's handler of local files, so nothing opens.
class FileOpener : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival and not cleared, so its size is the number of opened sheets in the
    // test so far.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it has to stay a
    // slot taking one QUrl, and the class needs Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { opened << url; }
};

QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// One card in the form that sheet() takes. acc and seen are fixed because the expected sheet text
// shows neither.
json row(const std::string& q, const std::string& a, const std::string& title) {
    return {{"q", q}, {"a", a}, {"title", title}, {"q_math", q}, {"a_math", a}, {"acc", 0.5}, {"seen", 2}};
}
}  // namespace

class WeeklyRevisionTest : public RevisionFixture {
protected:
    void SetUp() override {
        RevisionFixture::SetUp();
        // The handler is registered for the scheme of local files and isn't owned by Qt; as a
        // member, opener lives until after TearDown.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    }
    // The registration holds for the whole process, so it is taken back before this test's opener
    // is destroyed.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        RevisionFixture::TearDown();
    }
    // Gives null when the shown screen is of another class, which is why the tests assert on the
    // result before using it.
    WeeklyRevisionScreen* open() { return qobject_cast<WeeklyRevisionScreen*>(show_screen(WeeklyRevisionScreen::PATH)); }
    static QStringList texts(QWidget* s, const char* name) {
        QStringList out;
        for (QLabel* l : s->findChildren<QLabel*>(QString::fromLatin1(name))) out << l->text();
        return out;
    }
    // Twenty cards of one chapter; four practised and weak, two due for review but not weak.
    void pool_of_twenty() {
        json deck = json::array(), records = json::object();
        for (int i = 0; i < 20; ++i) deck.push_back(mcq("c" + std::to_string(i), "الدوال"));
        // The first two numbers are times seen and times right: c3 has 1 of 4, shown as 25%. The
        // four weak cards stand at 25%, 0%, 40% and 0%, so the expected order is c7, c15, c3, c11.
        // The third number alone would put c3 before c15.
        records["c3"] = record(4, 1, 1.5);
        records["c7"] = record(4, 0, 1.3);
        records["c11"] = record(5, 2, 2.0);
        records["c15"] = record(2, 0, 1.8);
        // Both were right 5 times of 5, so they aren't weak. The negative last number makes them
        // due, which lifts them above c0 although they stand last in the deck.
        records["c18"] = record(5, 5, 2.6, -2.0);
        records["c19"] = record(5, 5, 2.6, -1.0);
        start(deck, records);
    }
    FileOpener opener;
};

TEST_F(WeeklyRevisionTest, TheWeakestCardsFirstThenThePoolDueFirst) {
    pool_of_twenty();
    WeeklyRevisionScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(music->log, QStringList{QStringLiteral("music:bgm_menu")});
    EXPECT_EQ(s->row_count(), 10);
    QStringList questions;
    for (MathTeXLabel* m : s->findChildren<MathTeXLabel*>(QStringLiteral("QuestionMath"))) questions << m->accessibleName();
    ASSERT_EQ(questions.size(), 10);
    // Four weak cards, then the two due ones, then unpractised cards in deck order until there are
    // ten. c3 is passed over in that last part because it is already on the list.
    const char* order[] = {"c7", "c15", "c3", "c11", "c18", "c19", "c0", "c1", "c2", "c4"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(questions[i], QStringLiteral("%1. سؤال %2").arg(i + 1).arg(QString::fromLatin1(order[i])));
    EXPECT_EQ(s->findChildren<MathTeXLabel*>(QStringLiteral("AnswerMath"))[0]->accessibleName(), QStringLiteral("✔ صواب c7"));
    EXPECT_EQ(texts(s, "CountLabel"), QStringList{QStringLiteral("أضعف 10 بطاقة حسب أدائك — جاهزة للطباعة.")});
    EXPECT_EQ(texts(s, "CardLine")[0], QStringLiteral("الدوال · دقّتك: 0% · شوهدت 4 مرّة"));
    EXPECT_EQ(texts(s, "CardLine")[2], QStringLiteral("الدوال · دقّتك: 25% · شوهدت 4 مرّة"));
    // Row 6 is c0, which has no record: its share must show as 0% although there are no answers to
    // divide by.
    EXPECT_EQ(texts(s, "CardLine")[6], QStringLiteral("الدوال · دقّتك: 0% · شوهدت 0 مرّة"));
    // Gives the layout some frames to settle, since the checks below read the widgets' final
    // places and sizes.
    frames(3);
    EXPECT_EQ(LayoutCheck::overlaps(s), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(s), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(s), QStringList());
}

TEST_F(WeeklyRevisionTest, AnExportWritesTodaysSheetAndOpensIt) {
    pool_of_twenty();
    WeeklyRevisionScreen* s = open();
    ASSERT_NE(s, nullptr);
    // The day comes from the app's clock, which the fixture holds at 2026-09-15, so the file name
    // doesn't depend on the date of the run.
    const QString path = WeeklyRevisionScreen::sheet_path(Clock::instance().today());
    EXPECT_EQ(path, QDir(Paths::data_dir()).absoluteFilePath(QStringLiteral("revisions/revision_2026-09-15.html")));
    s->findChild<QAbstractButton*>(QStringLiteral("ExportButton"))->click();
    // Read straight after the click, without running frames: writing and opening are done before
    // click() returns.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(path));
    const QString first = read(path);
    EXPECT_TRUE(first.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_EQ(first.count(QStringLiteral("class=\"card\"")), 10);
    EXPECT_TRUE(first.contains(QStringLiteral("<div class=\"sub\">أمين — 3AS · 2026-09-15</div>")));
    // The sheet takes the plain texts, Latin runs isolated.
    EXPECT_TRUE(first.contains(QStringLiteral("<div class=\"q\">1. سؤال \u2066c7\u2069</div><div class=\"a\">✔ صواب \u2066c7\u2069</div>")));
    QStringList lines = s->status().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], WeeklyRevisionScreen::SAVED);
    // The shown path carries invisible characters: zero-width spaces, where a long path may wrap,
    // and direction isolates around it. Without them it must equal the real path.
    EXPECT_EQ(lines[1].remove(QChar(0x200B)).remove(QChar(0x2066)).remove(QChar(0x2069)), path);
    EXPECT_EQ(lines[2], WeeklyRevisionScreen::HOW_TO_PRINT);

    // A second export the same day replaces the first, twice in one frame included.
    learner->student_name = QStringLiteral("سارة");
    // The new name tells the new sheet from the old one. As the file is named by day, both calls
    // hit the same file, and the folder listing shows that no second or temporary file stays
    // behind.
    s->export_sheet();
    s->export_sheet();
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    EXPECT_TRUE(read(path).contains(QStringLiteral("<div class=\"sub\">سارة — 3AS · 2026-09-15</div>")));
    // The next day has a sheet of its own.
    Clock::instance().advance_ms(86400 * 1000LL);
    s->export_sheet();
    EXPECT_TRUE(QFile::exists(WeeklyRevisionScreen::sheet_path(QStringLiteral("2026-09-16"))));
    // One click, two exports in a row and one on the next day: a replaced sheet is opened again as
    // well.
    EXPECT_EQ(opener.opened.size(), 4);
}

TEST_F(WeeklyRevisionTest, TheSheetIsItsPiecesInOrder) {
    // The first row has markup characters in each text. Its answer already reads &lt; and must
    // come out as &amp;lt; because the texts count as plain, never as ready HTML.
    const json rows = {row("a<b & c>d", "x&lt;y", "<b>فصل</b>"), row("س2", "ج2", "ف"), row("س3", "ج3", "ف")};
    const QString sheet = WeeklyRevisionScreen::sheet(rows, QStringLiteral("<أمين> & — 3AS"), QStringLiteral("2026-09-15"));
    const QStringList pieces = sheet.split(QLatin1Char('\n'));
    // Thirteen pieces before the cards (0 to 12), one line for each card and the closing tags. The
    // pieces are joined by line breaks with none at the end, so split gives no empty last piece.
    ASSERT_EQ(pieces.size(), 13 + 3 + 1);
    EXPECT_EQ(pieces[0], QStringLiteral("<!DOCTYPE html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"));
    EXPECT_EQ(pieces[3], QStringLiteral("*{box-sizing:border-box}body{font-family:'Noto Sans Arabic',Arial,sans-serif;margin:24px;color:#16203a}"));
    EXPECT_EQ(pieces[4], QStringLiteral("h1{font-size:20px;margin:0 0 4px}.sub{color:#667;margin-bottom:16px;font-size:13px}"));
    EXPECT_EQ(pieces[5], QStringLiteral(".card{border:1px solid #cdd3e6;border-radius:10px;padding:12px 14px;margin:10px 0;page-break-inside:avoid}"));
    EXPECT_EQ(pieces[6], QStringLiteral(".q{font-weight:700;margin-bottom:6px}.a{color:#2E7D5B}.m{color:#7a82a0;font-size:12px;margin-top:6px}"));
    EXPECT_EQ(pieces[7], QStringLiteral("@media print{body{margin:0}.noprint{display:none}}"));
    EXPECT_EQ(pieces[8], QStringLiteral("button{padding:8px 14px;border:0;border-radius:8px;background:#A9761C;color:#fff;font-size:14px;cursor:pointer}"));
    EXPECT_EQ(pieces[10], QStringLiteral("<h1>ورقة مراجعة الأسبوع — 10 بطاقات ضعيفة</h1>"));
    EXPECT_EQ(pieces[11], QStringLiteral("<div class=\"sub\">&lt;أمين&gt; &amp; — 3AS · 2026-09-15</div>"));
    EXPECT_EQ(pieces[12], QStringLiteral("<button class=\"noprint\" onclick=\"window.print()\">طباعة / حفظ PDF</button>"));
    EXPECT_EQ(pieces[13], QStringLiteral("<div class=\"card\"><div class=\"q\">1. a&lt;b &amp; c&gt;d</div><div class=\"a\">✔ x&amp;lt;y</div>"
                                         "<div class=\"m\">&lt;b&gt;فصل&lt;/b&gt;</div></div>"));
    // The number in front of a question is the row's position, counted from 1.
    EXPECT_TRUE(pieces[15].startsWith(QStringLiteral("<div class=\"card\"><div class=\"q\">3. س3")));
    EXPECT_EQ(pieces.last(), QStringLiteral("</body></html>"));
    EXPECT_FALSE(sheet.endsWith(QLatin1Char('\n')));
    // Quotes stay as they are. The ampersand has to be replaced before the brackets, or the & of a
    // new &lt; would be escaped again.
    EXPECT_EQ(WeeklyRevisionScreen::escape(QStringLiteral("\"'&<>")), QStringLiteral("\"'&amp;&lt;&gt;"));
}

TEST_F(WeeklyRevisionTest, WithoutAProfileTheSubLineStartsWithTheDot) {
    json deck = json::array();
    for (int i = 0; i < 3; ++i) deck.push_back(mcq("c" + std::to_string(i), "الدوال"));
    start(deck);
    // Taken away after start and before open, so the screen is built with no profile. The
    // learner's line is then empty and the sheet's sub line keeps just the separator and the date.
    Services::remove(QStringLiteral("Profile"));
    EXPECT_EQ(WeeklyRevisionScreen::learner_line(), QString());
    WeeklyRevisionScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->row_count(), 3);  // every level without a year
    ASSERT_TRUE(s->export_sheet());
    const QString sheet = read(WeeklyRevisionScreen::sheet_path(Clock::instance().today()));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<div class=\"sub\"> · 2026-09-15</div>")));
    EXPECT_EQ(sheet.count(QStringLiteral("class=\"card\"")), 3);
    EXPECT_TRUE(sheet.contains(QStringLiteral("10 بطاقات ضعيفة")));
}

TEST_F(WeeklyRevisionTest, ARefusedWriteOpensNothingAndSaysSo) {
    pool_of_twenty();
    // An empty file under the folder's name keeps the folder from being made, so the export fails
    // at its first step on disk.
    QFile blocker(Paths::user_file(QStringLiteral("revisions")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WeeklyRevisionScreen* s = open();
    ASSERT_NE(s, nullptr);
    s->findChild<QAbstractButton*>(QStringLiteral("ExportButton"))->click();
    // The sheet is opened after a successful write only; otherwise an old or missing file would be
    // shown.
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(s->status(), WeeklyRevisionScreen::NOT_SAVED);
    // Also guards the wording: the failure text must not contain the success text.
    EXPECT_FALSE(s->status().contains(WeeklyRevisionScreen::SAVED));
    EXPECT_TRUE(QFileInfo(Paths::user_file(QStringLiteral("revisions"))).isFile());
}

TEST_F(WeeklyRevisionTest, NoCardsNoSheet) {
    start(json::array());
    WeeklyRevisionScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(texts(s, "EmptyLabel"), QStringList{WeeklyRevisionScreen::EMPTY});
    // With no cards the button isn't built at all, rather than shown disabled.
    EXPECT_EQ(s->findChild<QAbstractButton*>(QStringLiteral("ExportButton")), nullptr);
    EXPECT_TRUE(s->findChildren<QWidget*>(QStringLiteral("RevisionCard")).isEmpty());
}

#include "weekly_revision_test.moc"
