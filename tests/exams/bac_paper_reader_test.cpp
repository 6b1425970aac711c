/*
 * Opens a reader for mock exam papers over a plain host screen and checks what it shows and what
 * it stores. Drafts and self-given marks live in the reader and go to one settings file, with a
 * section for each paper. They are written shortly after the last change, and at once on a mode
 * switch, on closing, on an app pause and on deletion. The tests compare the two sides: the
 * reader's getters for what it holds, the file read back for what was saved. A drafts file
 * prepared by a test must exist before the reader opens.
 */
#include "ExamFixture.h"

#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/BacPaperReader.h"
#include "lessons/solution/AnnalesSolutionPanel.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using nlohmann::json;

namespace {

// The default points add up to 20. The ids e1, e2 and so on are also the stems of the keys in the
// drafts file, such as e1_draft and e1_mark, in a section named after exam_id.
json paper(const char* id = "bac_mock_math_03", std::vector<double> points = {4, 5, 4, 7}) {
    json exercises = json::array();
    for (size_t i = 0; i < points.size(); ++i)
        exercises.push_back({{"id", "e" + std::to_string(i + 1)},
                             {"title", "التمرين " + std::to_string(i + 1)},
                             {"points", points[i]},
                             {"statement", "احسب $\\int_0^1 x^" + std::to_string(i + 1) + "\\,dx$ ثم فسّر النتيجة هندسياً."},
                             {"solution_steps", {"$F(x)=\\frac{x^2}{2}$", "النتيجة $\\frac{1}{2}$"}}});
    return {{"content_kind", "bac_mock_paper"}, {"exam_id", id}, {"instructions", "اختر أحد الموضوعين."}, {"exercises", exercises}};
}

class BacPaperReaderTest : public ExamFixture {
protected:
    void SetUp() override {
        ExamFixture::SetUp();
        // A reader needs a screen below it: host becomes its parent, takes over again when it
        // closes, and can be asked which readers are still there.
        host = new QWidget;
        stage->add_screen(host);
        stage->set_current_screen(host);
        frames(1);
    }
    // The reader takes up stored drafts while opening, so write_drafts has to be called before
    // this.
    BacPaperReader* open(const json& p) {
        auto* reader = new BacPaperReader(host);
        reader->open(p);
        frames(1);
        return reader;
    }
    QString drafts_path() const { return Paths::user_file(BacPaperReader::DRAFT_PATH); }
    // Loads the file anew on each call, so a check sees what reached the disk and not what the
    // reader holds in memory.
    ConfigFile saved() const {
        ConfigFile file;
        file.load(drafts_path());
        return file;
    }
    // The QFile closes at the end of the scope, so the whole text is on disk when the helper
    // returns. ASSERT_TRUE leaves this helper only, not the calling test.
    void write_drafts(const QString& text) {
        QFile file(drafts_path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QWidget* host = nullptr;
};

TEST_F(BacPaperReaderTest, ABurstOfTypingWritesOnceAfterTheLastKey) {
    BacPaperReader* reader = open(paper());
    reader->set_mode(1);
    QFile::remove(drafts_path());  // the switch saved; count from here
    // findChild returns the first match, here the field of exercise e1, as the key read below
    // shows.
    auto* field = reader->findChild<QPlainTextEdit*>(QStringLiteral("DraftField"));
    ASSERT_NE(field, nullptr);
    for (const char* text : {"ن", "نض", "نضع $v_n$"}) {
        // Each change has to restart the delay. If it did not, 20 + 20 = 40 frames, about 0.67 s,
        // would have passed by the second check and the file would already be there.
        field->setPlainText(QString::fromUtf8(text));
        frames(20);  // a third of a second between keys
        EXPECT_FALSE(QFile::exists(drafts_path())) << text;
    }
    frames(8);  // 0.45 s after the last key
    ASSERT_TRUE(QFile::exists(drafts_path()));
    EXPECT_EQ(saved().get_value("bac_mock_math_03", "e1_draft").toString(), "نضع $v_n$");
    // Removed so that a second write would show as a new file during the next 60 frames, one
    // second.
    QFile::remove(drafts_path());
    frames(60);
    EXPECT_FALSE(QFile::exists(drafts_path())) << "one write per burst";

    // Closing before the delay still saves, then tells the screen below.
    field->setPlainText("آخر سطر");
    // The spy has to exist before the close, which sends the signal at once.
    QSignalSpy closed(reader, &BacPaperReader::closed);
    reader->_close();
    EXPECT_EQ(closed.count(), 1);
    // No frame has run since the close, so the write must happen inside _close and not through the
    // delay.
    EXPECT_EQ(saved().get_value("bac_mock_math_03", "e1_draft").toString(), "آخر سطر");
    frames(1);
    EXPECT_TRUE(host->findChildren<BacPaperReader*>().isEmpty());
}

TEST_F(BacPaperReaderTest, StoredMarksAreHeldToThePointsAndBadValuesReadAsZero) {
    // e1 is worth 4 points, so 9.5 is cut to 4. The quoted "4" is text and not a number, so e2
    // reads 0 although it is worth 5; nan and the negative mark read 0 as well.
    write_drafts(QStringLiteral("[bac_mock_math_03]\ne1_mark=9.5\ne2_mark=\"4\"\ne3_mark=nan\ne4_mark=-2.0\ne1_draft=\"مسودة\"\n"));
    BacPaperReader* reader = open(paper());
    EXPECT_EQ(reader->mark("e1"), 4);
    EXPECT_EQ(reader->mark("e2"), 0);
    EXPECT_EQ(reader->mark("e3"), 0);
    EXPECT_EQ(reader->mark("e4"), 0);
    EXPECT_EQ(reader->draft("e1"), "مسودة");
    reader->set_mode(3);
    const QList<QDoubleSpinBox*> fields = reader->findChildren<QDoubleSpinBox*>(QStringLiteral("MarkField"));
    // The fields follow the order of the exercises, so the first belongs to e1. The count has to
    // be asserted before the list is indexed.
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0]->value(), 4);
    EXPECT_EQ(fields[0]->maximum(), 4);
    EXPECT_EQ(fields[0]->suffix(), "/ 4");
    EXPECT_EQ(fields[0]->singleStep(), 0.25);
}

TEST_F(BacPaperReaderTest, ASaveKeepsTheOtherPapers) {
    write_drafts(QStringLiteral("[bac_mock_math_01]\ne1_draft=\"الموضوع الأول\"\ne1_mark=3.0\n"));
    BacPaperReader* reader = open(paper());
    // set_draft changes what the reader holds, and _save then writes without waiting for the
    // delay.
    reader->set_draft("e2", "جديد");
    reader->_save();
    const ConfigFile file = saved();
    EXPECT_EQ(file.get_value("bac_mock_math_01", "e1_draft").toString(), "الموضوع الأول");
    EXPECT_EQ(file.get_value("bac_mock_math_01", "e1_mark").toDouble(), 3.0);
    EXPECT_EQ(file.get_value("bac_mock_math_03", "e2_draft").toString(), "جديد");
    // The other paper has 3.0 under the same key, so a zero here shows that the sections keep the
    // papers apart.
    EXPECT_EQ(file.get_value("bac_mock_math_03", "e1_mark").toDouble(), 0.0);

    // Opened again, the paper shows its last save.
    reader->_close();
    frames(1);
    BacPaperReader* again = open(paper());
    EXPECT_EQ(again->draft("e2"), "جديد");
}

TEST_F(BacPaperReaderTest, AnUnreadableDraftsFileIsKeptAsideAndItsReadableDraftsSurvive) {
    // The line without a key or value makes the file unreadable as a whole. One draft stands
    // before it and one after it, and both have to be recovered.
    write_drafts(QStringLiteral("[bac_mock_math_01]\ne1_draft=\"محفوظ\"\nthis line is no setting\n[bac_mock_math_03]\ne1_draft=\"لي\"\n"));
    BacPaperReader* reader = open(paper());
    // The pattern leaves the end of the name open, since only its beginning is fixed here.
    const QStringList aside = QDir(Paths::data_dir()).entryList({QStringLiteral("bac_paper_drafts.cfg.unreadable-*")});
    EXPECT_EQ(aside.size(), 1);
    EXPECT_EQ(reader->draft("e1"), "لي");
    reader->set_mark("e2", 2.5);
    reader->_save();
    // The save has to write back the recovered draft of the other paper too, or the first save
    // after the damage would lose it.
    EXPECT_EQ(saved().get_value("bac_mock_math_01", "e1_draft").toString(), "محفوظ");
    EXPECT_EQ(saved().get_value("bac_mock_math_03", "e2_mark").toDouble(), 2.5);
}

TEST_F(BacPaperReaderTest, AFailedWriteIsLoggedAndTheDraftsStayInMemory) {
    BacPaperReader* reader = open(paper());
    QDir().mkpath(drafts_path());  // a folder where the file should be: every write fails
    // Capturing starts after the paper is open, so the lines belong to the save. last() needs a
    // line to return, which is why the check on the empty list stops the test.
    LogCapture log;
    reader->set_draft("e1", "لا يضيع");
    reader->_save();
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().startsWith("Could not save local BAC draft: ")) << log.lines().last().toStdString();
    EXPECT_EQ(reader->draft("e1"), "لا يضيع");
    // Frees the path again. The draft is not set a second time, so the next save can only take it
    // from the reader's memory.
    QDir().rmdir(drafts_path());
    reader->_save();  // the next save tries again
    EXPECT_EQ(saved().get_value("bac_mock_math_03", "e1_draft").toString(), "لا يضيع");
}

TEST_F(BacPaperReaderTest, SelfMarksTotalOutOfTwentyReadLeftToRight) {
    // Two exercises of 5 points make 10, yet the total below still reads out of 20.
    BacPaperReader* reader = open(paper("bac_mock_math_02", {5, 5}));
    reader->set_mode(3);
    const QList<QDoubleSpinBox*> fields = reader->findChildren<QDoubleSpinBox*>(QStringLiteral("MarkField"));
    ASSERT_EQ(fields.size(), 2);
    fields[0]->setValue(4.25);
    fields[1]->setValue(3.5);
    const QString total = reader->findChild<QLabel*>(QStringLiteral("TotalLabel"))->text();
    // The sum is 4.25 + 3.5 = 7.75. U+2066 and U+2069 isolate the numbers from the Arabic text
    // around them; without them the right-to-left line could show 20 before 7.75.
    EXPECT_EQ(total, QStringLiteral("تقديرك الذاتي: \u20667.75 / 20\u2069"));
    // 28 frames are about 0.47 s, enough for the delayed save, so a changed mark is stored in the
    // same way as typed text.
    frames(28);
    EXPECT_EQ(saved().get_value("bac_mock_math_02", "e1_mark").toDouble(), 4.25);
}

TEST_F(BacPaperReaderTest, ThePaperNumberComesFromTheLastTwoCharactersOfItsId) {
    BacPaperReader* reader = open(paper("bac_mock_math_03"));
    // The ending of the id is used as text, so 03 keeps its zero in the heading and in the footer.
    EXPECT_EQ(reader->findChild<QLabel*>(QStringLiteral("ReaderHeading"))->text(), "موضوع تحضيري 03");
    EXPECT_TRUE(reader->findChild<QLabel*>(QStringLiteral("ReaderFooter"))->text().startsWith("المصدر: بنك QalaMiro — الموضوع 03."));
}

TEST_F(BacPaperReaderTest, ModesRebuildTheBodyAndSwitchingSaves) {
    BacPaperReader* reader = open(paper());
    struct Case {
        int mode;
        // Names a widget that each exercise has once in this mode, so a paper of four exercises
        // shows four.
        const char* button;
        const char* field;
    } cases[] = {{0, "CorrectionButton", "Statement"}, {1, "StatementButton", "DraftField"}, {2, "StatementButton", nullptr},
                 {3, "ReviewButton", "MarkField"}};
    for (const Case& c : cases) {
        // The text differs for each mode, so the file can hold it only if this very switch saved
        // it.
        reader->set_draft("e1", QStringLiteral("مسودة %1").arg(c.mode));
        reader->set_mode(c.mode);
        EXPECT_EQ(saved().get_value("bac_mock_math_03", "e1_draft").toString(), QStringLiteral("مسودة %1").arg(c.mode)) << c.mode;
        EXPECT_EQ(reader->findChild<QComboBox*>(QStringLiteral("ModeList"))->currentText(), BacPaperReader::MODES[c.mode]);
        // The old body has to be out of the tree at once, with no frame in between. Modes 1 and 2
        // both use StatementButton, so a body left over would make 4 + 4 = 8.
        EXPECT_EQ(reader->findChildren<QWidget*>(QString::fromLatin1(c.button)).size(), 4) << c.mode;
        if (c.field) EXPECT_EQ(reader->findChildren<QWidget*>(QString::fromLatin1(c.field)).size(), 4) << c.mode;
        EXPECT_EQ(reader->scroll()->verticalScrollBar()->value(), 0);
    }
    reader->set_mode(1);
    // The field is new, but its text was set before the switch to mode 3: drafts outlive the
    // rebuilding of the body.
    EXPECT_EQ(reader->findChild<QPlainTextEdit*>(QStringLiteral("DraftField"))->toPlainText(), "مسودة 3");
}

TEST_F(BacPaperReaderTest, TheJumpListScrollsToTheExerciseAndResets) {
    stage->resize(412, 700);
    BacPaperReader* reader = open(paper());
    frames(2);
    QComboBox* jump = reader->jump_list();
    // One heading entry and four exercises make five, so entry 3 stands for the third exercise,
    // which is exercise_panel(2).
    ASSERT_EQ(jump->count(), 5);
    EXPECT_EQ(jump->itemText(0), BacPaperReader::JUMP_FIRST);
    EXPECT_EQ(jump->itemText(3), "التمرين 3");
    // Sends the signal of a user's choice directly; changing the current index from code would not
    // send it.
    jump->activated(3);
    frames(1);
    QWidget* third = reader->exercise_panel(2);
    ASSERT_NE(third, nullptr);
    // Measured inside the scrolled content, so the result does not depend on how far the area is
    // scrolled.
    const int top = third->mapTo(reader->scroll()->widget(), QPoint(0, 0)).y();
    EXPECT_GT(top, 0);
    // A panel near the end cannot reach the top edge, because the bar stops at its maximum; the
    // smaller of the two values is the right one.
    EXPECT_EQ(reader->scroll()->verticalScrollBar()->value(), std::min(top, reader->scroll()->verticalScrollBar()->maximum()));
    EXPECT_EQ(jump->currentIndex(), 0);
}

TEST_F(BacPaperReaderTest, PanelsStackAndBackClosesTheTopOneFirst) {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    BacPaperReader* reader = open(paper());
    reader->set_mode(1);
    const QList<QAbstractButton*> buttons = reader->findChildren<QAbstractButton*>(QStringLiteral("StatementButton"));
    // Two clicks on the same button open two panels, and each takes one press of back. The later
    // panel comes second in the list and lies on top.
    buttons[0]->click();
    buttons[0]->click();
    frames(1);
    QList<AnnalesSolutionPanel*> panels = reader->findChildren<AnnalesSolutionPanel*>();
    ASSERT_EQ(panels.size(), 2);
    // A QPointer turns null when its panel is deleted, so the checks accept a closed panel whether
    // it is deleted or only hidden.
    QPointer<AnnalesSolutionPanel> first(panels[0]), second(panels[1]);
    nav->go_back();
    frames(3);
    EXPECT_TRUE(second.isNull() || !second->isVisible());
    EXPECT_TRUE(first && first->isVisible());
    Clock::instance().advance_ms(500);
    nav->go_back();
    frames(3);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    // Two presses went to the panels and must leave the reader open; only the third closes it.
    QPointer<BacPaperReader> alive(reader);
    EXPECT_TRUE(alive && alive->isVisible());
    Clock::instance().advance_ms(500);
    nav->go_back();
    frames(3);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(stage->current_screen(), host);
}

TEST_F(BacPaperReaderTest, EscapePauseAndRemovalSave) {
    BacPaperReader* reader = open(paper());
    reader->set_draft("e3", "قبل التوقف");
    // The signal runs its receivers before it returns, so the file can be read on the next line.
    emit Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->app_paused();
    EXPECT_EQ(saved().get_value("bac_mock_math_03", "e3_draft").toString(), "قبل التوقف");

    reader->set_draft("e3", "قبل الإزالة");
    // Deleted straight after the change, with no frame and no close, so the save has to come from
    // the destruction itself.
    delete reader;
    EXPECT_EQ(saved().get_value("bac_mock_math_03", "e3_draft").toString(), "قبل الإزالة");

    reader = open(paper());
    QSignalSpy closed(reader, &BacPaperReader::closed);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(reader, &escape);
    // An accepted key goes no further, so the widgets below do not react to the same Escape.
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(BacPaperReaderTest, APaperWithoutAnIdOrExercisesIsNoCrashAndWritesNothing) {
    // The paper has no exam_id, one exercise whose statement is a number and one that is not an
    // object. Both entries still count as exercises.
    BacPaperReader* reader = open(json{{"exercises", {{{"statement", 3}}, "not an exercise"}}});
    EXPECT_EQ(reader->exercise_count(), 2);
    // A mode switch normally saves, so passing through all modes also checks that a paper without
    // an id leaves no file behind.
    for (int mode = 0; mode < 4; ++mode) reader->set_mode(mode);
    reader->_save();
    EXPECT_FALSE(QFile::exists(drafts_path()));
}

TEST_F(BacPaperReaderTest, LayoutHoldsInEveryMode) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        stage->resize(size);
        BacPaperReader* reader = open(paper());
        for (int mode = 0; mode < 4; ++mode) {
            reader->set_mode(mode);
            frames(2);
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(reader), QStringList()) << mode << " " << size.width();
            EXPECT_EQ(LayoutCheck::overlaps(reader), QStringList()) << mode << " " << size.width();
            EXPECT_EQ(LayoutCheck::cut_off(reader), QStringList()) << mode << " " << size.width();
        }
        // Closes this reader and lets a frame pass before the next size; otherwise host would
        // carry two readers at once.
        reader->_close();
        frames(1);
    }
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are one and the same, so the fixture above can be used
// here.
TEST_F(BacPaperReaderTest, TheCorrectionShowsAFigureOnlyWhenItsImageIsPackaged) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // QImage::save creates no folders, so the folder has to be there first.
    QDir().mkpath(_data->path() + QStringLiteral("/pkg/figures"));
    ASSERT_TRUE(image.save(_data->path() + QStringLiteral("/pkg/figures/curve.png")));
    json p = paper("bac_mock_math_01", {4, 4, 4});
    p["exercises"][0]["solution_figure"] = "figures/curve.png";
    p["exercises"][0]["figure_caption"] = "منحنى الدالة";
    p["exercises"][1]["solution_figure"] = "figures/missing.png";
    p["exercises"][1]["figure_caption"] = "لا يظهر";
    // This path leads to the very image that exists, but by way of "..". It must give no figure,
    // so the existence of the file is not enough.
    p["exercises"][2]["solution_figure"] = "../pkg/figures/curve.png";
    BacPaperReader* reader = open(p);
    reader->set_mode(2);
    const QList<QLabel*> figures = reader->findChildren<QLabel*>(QStringLiteral("SolutionFigure"));
    ASSERT_EQ(figures.size(), 1);
    EXPECT_TRUE(reader->exercise_panel(0)->isAncestorOf(figures[0]));
    // The image is only 20 pixels high, so a minimum of 380 has to come from the reader and not
    // from the picture.
    EXPECT_GE(figures[0]->minimumHeight(), 380);
    bool caption = false, hidden_caption = false;
    for (QLabel* l : reader->findChildren<QLabel*>()) {
        // Gathers the result over all labels. The caption of an image that is not there must be
        // left out together with the figure.
        caption |= l->text() == QStringLiteral("منحنى الدالة");
        hidden_caption |= l->text() == QStringLiteral("لا يظهر");
    }
    EXPECT_TRUE(caption);
    EXPECT_FALSE(hidden_caption);
}

}  // namespace
