// The dream plan screen: the optional interest, the topic of the day and its proposal, the
// refused writes, and the picker's shortened titles.
#include "MissionGameFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/MainMenu.h"
#include "look/PageKit.h"
#include "missions/DreamPlanScreen.h"
#include "missions/DreamPracticeGame.h"
#include "missions/DreamStudyPlan.h"
#include "shell/BackButtonManager.h"
#include "support/TestScreens.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

using nlohmann::json;
using Plan = DreamStudyPlan;

namespace {
// Ids run from topic-0 upwards, and the cards are for 3AS mathematics, the learner that SetUp
// chooses. An empty title leaves dream_topic_title out of the cards altogether.
json topic_cards(const std::string& topic, int n, const std::string& title = "") {
    json cards = json::array();
    for (int i = 0; i < n; ++i) {
        json extra = {{"dream_topic", topic}, {"streams", {"mathematics"}}};
        if (!title.empty()) extra["dream_topic_title"] = title;
        cards.push_back(MissionGameFixture::card(topic + "-" + std::to_string(i), "3AS", extra));
    }
    return cards;
}
}  // namespace

// SetUp offers two topics, T1 with four cards and T2 with five, so in the topic picker index 0 is
// the placeholder, 1 is T1 and 2 is T2. The tests find buttons by object name and check the
// screen's widgets as well as the plan stored through DreamStudyPlan.
class DreamPlanScreenTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        ScreenRegistry::instance().add(DreamPlanScreen::PATH, [] { return new DreamPlanScreen; });
        // LessonsButton needs a main menu to open, so a test screen is registered under that path.
        // The registry is a singleton and would carry the entry into later tests, which is why
        // TearDown removes it.
        register_test_screens({QStringLiteral("ui/MainMenu")});
        learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
        json cards = topic_cards("T1", 4, "الدوال");
        for (const json& c : topic_cards("T2", 5, "المتتاليات")) cards.push_back(c);
        deck(QStringLiteral("DREAM_FOUNDATIONS"), cards);
    }
    void TearDown() override {
        ScreenRegistry::instance().remove(QStringLiteral("ui/MainMenu"));
        MissionGameFixture::TearDown();
    }
    DreamPlanScreen* visit() { return open_as<DreamPlanScreen>(DreamPlanScreen::PATH); }
    // Saving an interest or starting the practice replaces the current screen over several frames.
    // Forty single frames let that finish before a test reads current().
    void settle() {
        for (int i = 0; i < 40; ++i) frames(1);
    }
    // Gives null when the root has no button of that name. The tests use this to tell a button
    // that was not built from one that is hidden.
    static QAbstractButton* button(QWidget* root, const char* name) { return root->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
    // Reads the widget's own hidden flag instead of isVisible(), so the answer does not depend on
    // whether its parents are on screen. A missing widget counts as not shown.
    static bool shown(QWidget* root, const char* name) {
        QWidget* w = root->findChild<QWidget*>(QString::fromLatin1(name));
        return w && !w->isHidden();
    }
    // QComboBox emits activated for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand after the index has moved.
    static void pick(QComboBox* picker, int index) {
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
    // Writes from now on fail: the data folder sits under a file.
    void refuse_writes() {
        // The real folder is noted before anything can fail, so allow_writes() can restore it even
        // if the assertion below leaves this helper early. Calling refuse_writes() twice without
        // allow_writes() between would note the blocked folder instead.
        _kept = Paths::data_dir();
        QFile blocker(_blocked.path() + QStringLiteral("/file"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Paths::set_data_dir(blocker.fileName() + QStringLiteral("/data"));
    }
    // Has to run before a test compares the stored plan, which lies in the real data folder.
    void allow_writes() { Paths::set_data_dir(_kept); }
    QTemporaryDir _blocked;
    QString _kept;
};

TEST_F(DreamPlanScreenTest, FirstVisitAndTheOptionalInterest) {
    DreamPlanScreen* screen = visit();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(shown(screen, "InterestEditor"));
    EXPECT_FALSE(shown(screen, "ShowEditorButton"));
    EXPECT_FALSE(button(screen, "StartButton")->isEnabled());
    EXPECT_EQ(screen->_proposal->text(),
              QStringLiteral("نبدأ من تقدّمك أنت. اختر المحور أولاً؛ لن نختار درساً لم تصل إليه بالنيابة عنك."));
    // The placeholder at index 0, ten choices at 1 to 10, and the undecided entry at 11.
    EXPECT_EQ(screen->_goal_picker->count(), 12);
    EXPECT_EQ(screen->_goal_picker->itemText(0), QStringLiteral("اختر اهتمامك — اختياري"));
    EXPECT_EQ(screen->_goal_picker->itemText(11), QStringLiteral("لم أقرر بعد"));
    EXPECT_EQ(screen->_topic_picker->count(), 3);
    // Without a saved interest there is nothing to remove, so the button is absent, not merely
    // hidden.
    EXPECT_EQ(button(screen, "RemoveGoalButton"), nullptr);

    // The placeholder saves nothing.
    button(screen, "SaveGoalButton")->click();
    EXPECT_EQ(screen->_status->text(), QStringLiteral("اختر اهتماماً أو أكمل دون اختيار."));
    // This also shows that opening the screen does not write a plan by itself.
    EXPECT_FALSE(QFile::exists(Paths::user_file(QString::fromLatin1(Plan::SAVE))));

    // Later: hidden now and on the next visit, with a way back to the editor.
    button(screen, "LaterButton")->click();
    EXPECT_FALSE(shown(screen, "InterestEditor"));
    EXPECT_TRUE(shown(screen, "ShowEditorButton"));
    screen = visit();
    EXPECT_FALSE(shown(screen, "InterestEditor"));
    button(screen, "ShowEditorButton")->click();
    EXPECT_TRUE(shown(screen, "InterestEditor"));

    // Saving an interest rebuilds the screen around it and clears the dismissal.
    pick(screen->_goal_picker, screen->_goal_picker->findData(QStringLiteral("health")));
    button(screen, "SaveGoalButton")->click();
    settle();
    // The rebuild puts a new screen in place, so the old pointer must not be used any further. The
    // same holds after the removal below.
    screen = qobject_cast<DreamPlanScreen*>(current());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Plan::read()["dismissed"], false);
    EXPECT_EQ(screen->findChild<QLabel*>("InterestCardTitle")->text(), QStringLiteral("اتجاهي: الطب والصحة"));
    EXPECT_FALSE(shown(screen, "InterestEditor"));
    // With an interest saved, the card offers ChangeGoalButton as the way to the editor, and
    // ShowEditorButton is not built.
    EXPECT_EQ(button(screen, "ShowEditorButton"), nullptr);
    EXPECT_EQ(screen->_goal_picker->currentData().toString(), QStringLiteral("health"));
    button(screen, "ChangeGoalButton")->click();
    EXPECT_TRUE(shown(screen, "InterestEditor"));
    ASSERT_NE(button(screen, "RemoveGoalButton"), nullptr);
    button(screen, "RemoveGoalButton")->click();
    settle();
    screen = qobject_cast<DreamPlanScreen*>(current());
    EXPECT_EQ(screen->findChild<QLabel*>("InterestCardTitle")->text(), QStringLiteral("ماذا تحب أن تصبح مستقبلاً؟"));
    EXPECT_TRUE(Plan::goal().empty());
}

TEST_F(DreamPlanScreenTest, TopicProposalAndPractice) {
    DreamPlanScreen* screen = visit();
    pick(screen->_topic_picker, 2);
    EXPECT_EQ(Plan::state()["topic"], "T2");
    EXPECT_TRUE(button(screen, "StartButton")->isEnabled());
    // T2 has five cards, but a day's step asks four of them.
    EXPECT_EQ(button(screen, "StartButton")->text(), QStringLiteral("ابدأ خطوة اليوم — 4 أسئلة"));
    EXPECT_EQ(screen->_proposal->text(),
              QStringLiteral("اقتراح اليوم: المتتاليات\n① استرجع قاعدة واحدة.\n② جرّب 4 أسئلة مع تلميح وتصحيح.\n③ اشرح فكرة واحدة بكلماتك."));
    // The visible item text may be shortened to fit the picker, so the full title is kept in the
    // tooltip.
    EXPECT_EQ(screen->_topic_picker->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("المتتاليات"));

    // The placeholder clears the topic.
    pick(screen->_topic_picker, 0);
    // Clearing stores an empty string for the topic, so the learner's entry in the plan remains.
    EXPECT_EQ(Plan::state()["topic"], "");
    EXPECT_FALSE(button(screen, "StartButton")->isEnabled());

    // A stored topic no longer offered counts as none.
    ASSERT_TRUE(Plan::save_topic(QStringLiteral("gone")));
    // save_topic() accepts an id that no card carries. It is the screen that compares the stored
    // topic with those on offer and falls back to the placeholder.
    screen = visit();
    EXPECT_EQ(screen->_topic_picker->currentIndex(), 0);
    EXPECT_FALSE(button(screen, "StartButton")->isEnabled());

    // After today's practice the retry is optional and still starts.
    ASSERT_TRUE(Plan::save_topic(QStringLiteral("T1")));
    // Marks today as completed for the current learner, as a finished practice would, without
    // playing one.
    Plan::finish(day());
    screen = visit();
    EXPECT_EQ(screen->_topic_picker->currentIndex(), 1);
    EXPECT_TRUE(screen->_proposal->text().startsWith(QStringLiteral("أنجزت خطوة اليوم. إعادة التدريب اختيارية.\nالدوال")));
    EXPECT_EQ(button(screen, "StartButton")->text(), QStringLiteral("أراجع مرة أخرى باختياري"));
    button(screen, "StartButton")->click();
    button(screen, "StartButton")->click();  // a second press in the same frame changes nothing
    settle();
    EXPECT_EQ(ScreenRegistry::path_of(current()), DreamPracticeGame::PATH);
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    settle();
    // Going back returns to the very same screen object, so the practice was opened on top of the
    // plan and did not replace it.
    EXPECT_EQ(current(), screen);

    // Yesterday's practice is no step of today.
    move_days(1);
    // The stored completion day no longer equals today, so the ordinary proposal returns, while
    // the chosen topic T1 is kept.
    screen = visit();
    EXPECT_TRUE(screen->_proposal->text().startsWith(QStringLiteral("اقتراح اليوم: الدوال")));
}

TEST_F(DreamPlanScreenTest, RefusedWritesChangeNothingElse) {
    ASSERT_TRUE(Plan::save_topic(QStringLiteral("T1")));
    DreamPlanScreen* screen = visit();
    // Kept to show that a refused topic leaves the proposal for T1 untouched.
    const QString proposal = screen->_proposal->text();
    refuse_writes();
    pick(screen->_topic_picker, 2);
    EXPECT_EQ(screen->_status->text(), QStringLiteral("تعذّر حفظ المحور محلياً؛ حاول مجدداً."));
    // pick() had already moved the picker to T2, so the screen itself must put it back on the
    // stored topic.
    EXPECT_EQ(screen->_topic_picker->currentIndex(), 1);
    EXPECT_EQ(screen->_proposal->text(), proposal);
    // Index 3 is a real interest. The placeholder would stop at its own message before any write
    // was tried.
    pick(screen->_goal_picker, 3);
    button(screen, "SaveGoalButton")->click();
    EXPECT_EQ(screen->_status->text(), QStringLiteral("تعذّر حفظ الاختيار محلياً؛ حاول مجدداً."));
    settle();
    // A successful save would have put another object here once the frames had run.
    EXPECT_EQ(current(), screen);  // not rebuilt
    allow_writes();
    EXPECT_EQ(Plan::state()["topic"], "T1");
    EXPECT_TRUE(Plan::goal().empty());

    // The goal is stored while writes still work, because the change and remove buttons need a
    // saved interest.
    ASSERT_TRUE(Plan::set_goal(QStringLiteral("coding")));
    screen = visit();
    refuse_writes();
    button(screen, "ChangeGoalButton")->click();
    button(screen, "RemoveGoalButton")->click();
    EXPECT_EQ(screen->_status->text(), QStringLiteral("تعذّر حذف الاختيار؛ حاول مجدداً."));
    allow_writes();
    EXPECT_EQ(Plan::goal()["id"], "coding");
}

TEST_F(DreamPlanScreenTest, DamagedPlanAndEmptyPool) {
    // The first plan is valid JSON with a wrong type in each field, the second is not valid UTF-8,
    // and the third has an unknown goal and a number as topic under the learner's own key. Each
    // must open like a first visit; the text "yes" does not count as a dismissal.
    for (const QByteArray& bytes : {QByteArray("{\"goal\":7,\"dismissed\":\"yes\",\"contexts\":[]}"), QByteArray("\xff\xfe"),
                                    QByteArray("{\"goal\":\"astronaut\",\"contexts\":{\"3AS/mathematics\":{\"topic\":3}}}")}) {
        SCOPED_TRACE(bytes.toStdString());
        write_data(QString::fromLatin1(Plan::SAVE), bytes);
        DreamPlanScreen* screen = visit();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(shown(screen, "InterestEditor"));
        EXPECT_EQ(screen->_topic_picker->currentIndex(), 0);
        EXPECT_FALSE(button(screen, "StartButton")->isEnabled());
    }
    deck(QStringLiteral("DREAM_FOUNDATIONS"), json::array());
    learner(QStringLiteral("1AS"), QStringLiteral("science_core"));
    DreamPlanScreen* screen = visit();
    // Just the placeholder is left.
    EXPECT_EQ(screen->_topic_picker->count(), 1);
    EXPECT_FALSE(button(screen, "StartButton")->isEnabled());
    EXPECT_TRUE(shown(screen, "NoTopicText"));
    // Qt ignores click() on a disabled button, so no practice may open. The path check after
    // settle() would reveal one.
    button(screen, "StartButton")->click();
    // Starts from a tab other than the expected 0, so the check below proves that LessonsButton
    // sets it.
    MainMenu::_last_tab = 2;
    button(screen, "LessonsButton")->click();
    settle();
    EXPECT_EQ(ScreenRegistry::path_of(current()), QStringLiteral("ui/MainMenu"));
    EXPECT_EQ(MainMenu::_last_tab, 0);
}

TEST_F(DreamPlanScreenTest, TopicTitlesInThePicker) {
    const QFont font = PageKit::font(16);
    const QFontMetrics metrics(font);
    const int width = 200;
    // This title gets a different wording instead of a cut, so the result has no ellipsis.
    EXPECT_EQ(DreamPlanScreen::shorten_title(QStringLiteral("الحساب في Z والموافقات"), font, width),
              QStringLiteral("الحساب في الأعداد الصحيحة"));
    EXPECT_EQ(DreamPlanScreen::shorten_title(QStringLiteral("الدوال"), font, width), QStringLiteral("الدوال"));
    const QString long_title = QStringLiteral("المتتاليات العددية والبرهان بالتراجع ودراسة رتابة المتتاليات 🧮");
    const QString marks = QStringLiteral("دراسةُ الدوالِّ الأسيةِ واللوغاريتميةِ وتطبيقاتُها في المسائلِ");
    // The titles cover plain words with an emoji at the end, letters with combining marks, and
    // emoji that each take two UTF-16 units. A cut by units alone could split the last two kinds.
    for (const QString& title : {long_title, marks, QStringLiteral("🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮🧮")}) {
        SCOPED_TRACE(title.toStdString());
        const QString shown = DreamPlanScreen::shorten_title(title, font, width);
        ASSERT_TRUE(shown.endsWith(DreamPlanScreen::ELLIPSIS));
        // The ellipsis is a single UTF-16 unit, so chopping one leaves exactly the part taken from
        // the title.
        const QString kept = shown.chopped(1);
        EXPECT_TRUE(title.startsWith(kept));
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        // Cut between whole characters: the kept part ends on a grapheme boundary.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
        finder.setPosition(kept.size());
        EXPECT_TRUE(finder.isAtBoundary());
        // And as long as fits: one more character would not.
        finder.toNextBoundary();
        // The next boundary is the smallest possible extension. If that text with its ellipsis
        // also fitted, the title would have been cut too early.
        EXPECT_GT(metrics.horizontalAdvance(title.left(finder.position()) + DreamPlanScreen::ELLIPSIS), width);
    }
    // Nothing fits: one whole character stays.
    EXPECT_EQ(DreamPlanScreen::shorten_title(QStringLiteral("دُّراسة"), font, 1), QStringLiteral("دُّ…"));
    // The ellipsis is added even when the one character kept is the whole title, and the result
    // may then be wider than asked.
    EXPECT_EQ(DreamPlanScreen::shorten_title(QStringLiteral("🧮"), font, 1), QStringLiteral("🧮…"));
}

TEST_F(DreamPlanScreenTest, LaysOutOnPhones) {
    // An interest, a topic and the opened editor together put the most content on the page. The
    // stage is resized before each visit, so the screen is built at that size.
    ASSERT_TRUE(Plan::set_goal(QStringLiteral("engineering")));
    ASSERT_TRUE(Plan::save_topic(QStringLiteral("T2")));
    for (const QSize size : {QSize(360, 800), QSize(412, 915)}) {
        SCOPED_TRACE(size.width());
        stage->resize(size);
        DreamPlanScreen* screen = visit();
        button(screen, "ChangeGoalButton")->click();
        frames(2);
        // Each check returns the faults it finds, so comparing with an empty list makes a failure
        // print them.
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
    }
}
