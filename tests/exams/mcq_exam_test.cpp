/*
 * Plays a whole multiple-choice mock exam through its screen: setup, questions, hand-in and
 * results. A deck is written as the general bank, the screen is opened with a fixed random seed,
 * and the tests press its buttons by object name. They then compare what the exam passes on:
 * review results, experience points, sounds and a history file. The order of the options may
 * change on screen, so helpers look for an option by its rightness or its text. Time passes only
 * through frames, which lets a test place the clock exactly.
 */
#include "ExamFixture.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/ExamKit.h"
#include "exams/MockExamHistory.h"
#include "exams/MockExamScreen.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

using nlohmann::json;

namespace {

// Takes the place of the review service and notes each result as card id and outcome, for example
// "c3|1" for a right answer and "c3|0" for a wrong one.
class FakeReviews : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by name through Qt's meta-object system, so the caller
    // need not know this class.
    Q_INVOKABLE void record_result(const QString& card_id, bool correct) { log << card_id + (correct ? "|1" : "|0"); }
    QStringList log;
};

json option(const std::string& text, bool right) { return {{"text", text}, {"is_correct", right}}; }

// Card i: one right option "$i$" among two wrong ones.
json card(int i, json options = nullptr) {
    const std::string n = std::to_string(i);
    // Card 2 gets "$2$", "$-2$" and "$0.2$". The right option comes first, and the check of the
    // results screen relies on that place.
    if (options.is_null()) options = {option("$" + n + "$", true), option("$-" + n + "$", false), option("$0." + n + "$", false)};
    return {{"id", "c" + n}, {"level", "3AS"}, {"question", "كم يساوي $" + n + "\\times 1$؟"}, {"options", options}};
}

// Ids run from c1 to cN, all of level 3AS.
json deck(int n) {
    json cards = json::array();
    for (int i = 1; i <= n; ++i) cards.push_back(card(i));
    return cards;
}

class McqExamTest : public ExamFixture {
protected:
    void SetUp() override {
        ExamFixture::SetUp();
        reviews = std::make_unique<FakeReviews>();
        // Registered as a bare pointer while the test keeps ownership, so the fake has to outlive
        // each use of the service.
        Services::add(QStringLiteral("SRS"), reviews.get());
    }
    void TearDown() override {
        // The base goes first, so that the fake is freed only after the fixture has been taken
        // down.
        ExamFixture::TearDown();
        reviews.reset();
    }

    MockExamScreen* open(const json& cards, const QString& year = QStringLiteral("3AS")) {
        write_packaged(QStringLiteral("flashcards/ported/ALL.json"), cards);
        // The profile is made once for each fixture, and the year is set on each call, so a test
        // can open several exams in a row.
        if (!profile) with_result_road(year);
        profile->selected_year = year;
        auto* exam = qobject_cast<MockExamScreen*>(show_screen(MockExamScreen::PATH));
        // Seeded after the screen is shown and before an exam is started, so the draw of a test
        // repeats from run to run. Null comes back when another screen is shown.
        if (exam) exam->seed_random(11);
        return exam;
    }
    template <class T = QWidget>
    static T* part(QWidget* root, const QString& name) {
        // Looks through all descendants and returns null when none has this name and type.
        return root->findChild<T*>(name);
    }
    static QString text(QWidget* root, const char* name) {
        auto* label = part<QLabel>(root, QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    static void click(QWidget* root, const QString& name) {
        auto* b = part<QAbstractButton>(root, name);
        // Stops this helper only; the test itself goes on after the failure is noted.
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    // The index of the current question's first right (or wrong) option in its shown order.
    static int option_index(MockExamScreen* exam, bool right) {
        // _opts holds the options in their shown order, the same order in which the option buttons
        // are numbered.
        const json& options = (*exam->_opts)[std::size_t(exam->_idx)];
        for (int i = 0; i < int(options.size()); ++i)
            if (options[std::size_t(i)].value("is_correct", false) == right) return i;
        return -1;
    }
    // One letter per question: R right, W wrong, - none (the pupil moves on).
    void play(MockExamScreen* exam, const std::string& script) {
        // An answer moves on to the next question by itself, and the check at the top of each turn
        // confirms it. The last question has no NextButton, so a final "-" presses nothing. After
        // "RR-WR-" the exam stands on question six, ready to be handed in.
        for (std::size_t q = 0; q < script.size(); ++q) {
            ASSERT_EQ(exam->_idx, int(q));
            if (script[q] == '-') {
                if (q + 1 < script.size()) click(exam, QStringLiteral("NextButton"));
                continue;
            }
            click(exam, QStringLiteral("Option%1").arg(option_index(exam, script[q] == 'R')));
        }
    }
    // The shown position of question q's first option whose text starts so.
    static int find_option(MockExamScreen* exam, int q, const QString& start) {
        // Works for any question, not only the one on screen. A start such as "$b" finds "$b_3$".
        const json& options = (*exam->_opts)[std::size_t(q)];
        for (int i = 0; i < int(options.size()); ++i)
            if (QString::fromStdString(options[std::size_t(i)]["text"].get<std::string>()).startsWith(start)) return i;
        return -1;
    }
    static json history() {
        json array;
        // Reads the stored file on each call, so the checks see what was written.
        JsonFile::load(MockExamHistory::path(), array);
        return array;
    }
    std::unique_ptr<FakeReviews> reviews;
};

TEST_F(McqExamTest, SetupOffersAnExamOnlyFromFiveCardsAndPreselectsByYear) {
    struct Case {
        const char* name;
        QString year;
        json cards;
        bool offered;
        QString title;
        // Expected for the number of questions and for the minutes alike: 30 for 3AS, 20 for 4AM.
        int preset;
    } cases[] = {
        {"four cards", QStringLiteral("3AS"), deck(4), false, QStringLiteral("✎ محاكاة BAC"), 30},
        {"a card of one option does not count", QStringLiteral("3AS"),
         [] {
             json d = deck(4);
             // This fifth card has a single option, so only four cards can be used and no exam is
             // offered.
             d.push_back(card(9, {option("$9$", true)}));
             return d;
         }(),
         false, QStringLiteral("✎ محاكاة BAC"), 30},
        {"five cards, 3AS", QStringLiteral("3AS"), deck(5), true, QStringLiteral("✎ محاكاة BAC"), 30},
        {"4AM", QStringLiteral("4AM"), [] {
             json d = deck(6);
             for (json& c : d) c["level"] = "4AM";
             return d;
         }(),
         true, QStringLiteral("✎ محاكاة BEM"), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MockExamScreen* exam = open(c.cards, c.year);
        ASSERT_NE(exam, nullptr);
        EXPECT_EQ(text(exam, "TitleLabel"), c.title);
        EXPECT_EQ(text(exam, "InfoLabel"), QStringLiteral("أسئلة من مستواك (%1) — بدون تصحيح فوري، النتيجة في النهاية.").arg(c.year));
        EXPECT_NE(part<QAbstractButton>(exam, QStringLiteral("HistoryButton")), nullptr);
        // The warning and the start button exclude each other: with four usable cards only the
        // warning is there, with five only the button.
        EXPECT_EQ(text(exam, "WarningLabel"), c.offered ? QStringLiteral("<none>") : MockExamScreen::NOT_ENOUGH);
        EXPECT_EQ(part<QAbstractButton>(exam, QStringLiteral("StartButton")) != nullptr, c.offered);
        EXPECT_EQ(exam->_count, c.preset);
        EXPECT_EQ(exam->_minutes, c.preset);
        if (c.offered) {
            auto* count = part<QComboBox>(exam, QStringLiteral("CountChoice"));
            auto* minutes = part<QComboBox>(exam, QStringLiteral("MinutesChoice"));
            ASSERT_TRUE(count && minutes);
            EXPECT_EQ(count->currentText(), QStringLiteral("%1 سؤال").arg(c.preset));
            EXPECT_EQ(minutes->currentText(), QStringLiteral("%1 دقيقة").arg(c.preset));
            // The label gives the cards at hand, here 5 or 6, even though 30 or 20 questions are
            // preselected.
            EXPECT_EQ(text(exam, "PoolLabel"), QStringLiteral("متوفّر: %1 سؤال").arg(c.cards.size()));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(McqExamTest, AValueNotOfferedPreselectsTheSecondEntryAndAChoiceIsKept) {
    MockExamScreen* exam = open(deck(12));
    // 7 is not in the list, so the setup has to fall back to the entry at index 1.
    exam->_count = 7;
    exam->show_setup();
    auto* count = part<QComboBox>(exam, QStringLiteral("CountChoice"));
    EXPECT_EQ(count->currentIndex(), 1);
    auto* minutes = part<QComboBox>(exam, QStringLiteral("MinutesChoice"));
    minutes->setCurrentIndex(3);
    // Setting the index from code does not send activated, which stands for a choice by the user,
    // so the test sends it.
    emit minutes->activated(3);
    EXPECT_EQ(exam->_minutes, 45);
    count->setCurrentIndex(0);
    emit count->activated(0);
    click(exam, QStringLiteral("StartButton"));
    // Ten of the twelve cards are asked, as the first entry of the list says.
    EXPECT_EQ(exam->_questions->size(), 10u);
    EXPECT_EQ(exam->timer_label()->text(), "45:00");
    exam->answer_all();
    exam->hand_in();
    click(exam, QStringLiteral("NewExamButton"));  // the last choices preselected
    EXPECT_EQ(part<QComboBox>(exam, QStringLiteral("CountChoice"))->currentText(), QStringLiteral("10 سؤال"));
    EXPECT_EQ(part<QComboBox>(exam, QStringLiteral("MinutesChoice"))->currentText(), QStringLiteral("45 دقيقة"));
}

TEST_F(McqExamTest, HandInScoresRecordsAwardsAndReviews) {
    struct Case {
        // In these cases a right answer is worth 5 XP, so three right give 15. Percentages are
        // rounded: 1 of 8 is 12.5 and shows as 13, 2 of 3 shows as 67. From half upwards the score
        // is green with the winning sound, so 3 of 6 still counts as good. With none right the
        // note reads +0 XP, but no award is sent at all.
        const char* name;
        int cards;
        // The exam asks the smaller of this number and the pool: 30 with 5 cards gives 5
        // questions, 3 with 5 cards gives 3. The script needs one letter for each question asked.
        int count;
        std::string script;
        QString score;
        QString xp_note;
        QStringList awards;
        QString sound;
        bool green;
    } cases[] = {
        {"all five of a pool of five, 30 chosen", 5, 30, "RRRRR", "5 / 5  (100%)", "+25 XP", {"25|mock_exam_completed|mock_exam||0|1"},
         "xp_gain", true},
        {"none right", 5, 10, "WW-W-", "0 / 5  (0%)", "+0 XP", {}, "wrong", false},
        {"one of eight", 8, 10, "RWWWWWW-", "1 / 8  (13%)", "+5 XP", {"5|mock_exam_completed|mock_exam||0|1"}, "wrong", false},
        {"two of three", 5, 3, "RRW", "2 / 3  (67%)", "+10 XP", {"10|mock_exam_completed|mock_exam||0|1"}, "xp_gain", true},
        {"exactly half", 6, 10, "RR-WR-", "3 / 6  (50%)", "+15 XP", {"15|mock_exam_completed|mock_exam||0|1"}, "xp_gain", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MockExamScreen* exam = open(deck(c.cards));
        // Set on the screen directly, so a number can be tested whether or not the list offers it.
        exam->_count = c.count;
        click(exam, QStringLiteral("StartButton"));
        ASSERT_EQ(exam->_questions->size(), c.script.size());
        EXPECT_EQ(text(exam, "ProgressLabel"), QStringLiteral("سؤال 1 / %1").arg(c.script.size()));
        play(exam, c.script);
        EXPECT_EQ(text(exam, "ProgressLabel"), QStringLiteral("سؤال %1 / %1").arg(c.script.size()));
        // Drops the sounds made while answering, so that only the one of the hand-in is compared.
        audio->log.clear();
        click(exam, QStringLiteral("HandInButton"));
        EXPECT_EQ(exam->view(), MockExamScreen::View::Results);
        QLabel* score = part<QLabel>(exam, QStringLiteral("ScoreLabel"));
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->text(), c.score);
        EXPECT_EQ(score->palette().color(QPalette::WindowText), c.green ? ExamKit::success() : ExamKit::error());
        // Takes out the invisible direction marks U+200F, U+2066 and U+2069, so only the text a
        // pupil sees is compared.
        EXPECT_EQ(text(exam, "XpNote").remove(QChar(0x200F)).remove(QChar(0x2066)).remove(QChar(0x2069)), c.xp_note + QStringLiteral(" · تمّت إضافة الأخطاء إلى المراجعة المتباعدة."));
        EXPECT_EQ(gamification->awards, c.awards);
        // The points went to the gamification service, so the profile must not receive them a
        // second time.
        EXPECT_EQ(profile->log, QStringList());
        EXPECT_EQ(audio->log, QStringList{QStringLiteral("sfx:") + c.sound});
        // Every question asked is in the review records, a question left open as wrong.
        QStringList expected;
        for (std::size_t q = 0; q < c.script.size(); ++q)
            expected << QString::fromStdString((*exam->_questions)[q]["id"].get<std::string>()) + (c.script[q] == 'R' ? "|1" : "|0");
        EXPECT_EQ(reviews->log, expected);
        // Counting by pattern catches a review card too many, which the lookup by number below
        // would not notice.
        const QList<QWidget*> cards = exam->findChildren<QWidget*>(QRegularExpression("^ReviewCard\\d+$"));
        EXPECT_EQ(cards.size(), int(c.script.size()));
        for (std::size_t q = 0; q < c.script.size(); ++q) {
            QWidget* review = part<QWidget>(exam, QStringLiteral("ReviewCard%1").arg(q));
            ASSERT_NE(review, nullptr);
            // _questions keeps the options in the order of the deck, where card() puts the right
            // one first; only _opts follows the screen.
            const QString right = QString::fromStdString((*exam->_questions)[q]["options"][0]["text"].get<std::string>());
            EXPECT_EQ(part<MathTeXLabel>(review, QStringLiteral("ReviewRight"))->_source, QStringLiteral("✔ ") + right);
            auto* yours = part<MathTeXLabel>(review, QStringLiteral("ReviewYours"));
            // A right answer shows no line of its own, an open question shows the fixed notice,
            // and a wrong one repeats the option that was chosen.
            if (c.script[q] == 'R') EXPECT_EQ(yours, nullptr);
            else if (c.script[q] == '-') EXPECT_EQ(yours ? yours->_source : QString(), MockExamScreen::UNANSWERED);
            else {
                // An answer is an index into the shown options, so it has to be looked up in _opts
                // and not in the question's own list.
                const json& given = (*exam->_opts)[q][std::size_t(exam->_answers[q])];
                EXPECT_FALSE(given["is_correct"].get<bool>());
                EXPECT_EQ(yours ? yours->_source : QString(),
                          QStringLiteral("إجابتك: ") + QString::fromStdString(given["text"].get<std::string>()));
            }
        }
        const json records = history();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["total"], c.script.size());
        EXPECT_EQ(records[0]["target"], "محاكاة BAC");
        EXPECT_EQ(records[0]["year"], "3AS");
        // This is the chosen length and not the time used: no frame has run since the start, yet
        // 30 is stored.
        EXPECT_EQ(records[0]["minutes"], 30);
        EXPECT_EQ(records[0]["date"], "2026-09-15 08:00");
        TearDown();
        SetUp();
    }
}

TEST_F(McqExamTest, WithoutGamificationTheProfileGetsTheXpAndWithoutTheProfileTheYearIsEmpty) {
    MockExamScreen* exam = open(deck(5));
    // Removed before the start. Two right answers then have to bring 2 × 5 = 10 XP straight to the
    // profile.
    Services::remove(QStringLiteral("Gamification"));
    click(exam, QStringLiteral("StartButton"));
    play(exam, "RRW--");
    exam->hand_in();
    EXPECT_EQ(profile->log, QStringList{"add_xp|10"});

    Services::remove(QStringLiteral("Profile"));
    // Shown without the open helper, which would set a year on the profile. The deck written
    // earlier is still in place.
    auto* anonymous = qobject_cast<MockExamScreen*>(show_screen(MockExamScreen::PATH));
    ASSERT_NE(anonymous, nullptr);
    EXPECT_EQ(text(anonymous, "TitleLabel"), QStringLiteral("✎ امتحان تجريبي"));
    // Without a year the preselected number is 20.
    EXPECT_EQ(anonymous->_count, 20);
}

TEST_F(McqExamTest, AnswersAreReplacedKeptOnTheLastQuestionAndEitherOfTwoRightOptionsCounts) {
    json cards = json::array();
    for (int i = 1; i <= 5; ++i)
        cards.push_back(card(i, {option("$a$", false), option("$b_" + std::to_string(i) + "$", true), option("$c$", true), "نص"}));
    MockExamScreen* exam = open(cards);
    click(exam, QStringLiteral("StartButton"));
    // Reads the current question at each call, so the same helper follows the exam as it moves on.
    const auto index_of = [exam](const QString& start) { return find_option(exam, exam->_idx, start); };
    // The first question right, then changed to wrong: only the last choice counts.
    click(exam, QStringLiteral("Option%1").arg(index_of("$b")));
    EXPECT_EQ(exam->_idx, 1);
    click(exam, QStringLiteral("PreviousButton"));
    // Going back shows the earlier choice still marked, which only works if the question keeps its
    // order of options.
    EXPECT_TRUE(part<QAbstractButton>(exam, QStringLiteral("Option%1").arg(index_of("$b")))->property("chosen").toBool());
    click(exam, QStringLiteral("Option%1").arg(index_of("$a")));
    // The second right option of a card counts as well; a plain-text option never does.
    click(exam, QStringLiteral("Option%1").arg(index_of("$c")));
    click(exam, QStringLiteral("Option%1").arg(index_of("نص")));
    // The fourth question is passed over without an answer, which leads to the fifth and last.
    click(exam, QStringLiteral("NextButton"));
    ASSERT_EQ(exam->_idx, 4);
    // A choice on the last question keeps it on screen, chosen, until the hand-in.
    const int last = index_of("$b");
    click(exam, QStringLiteral("Option%1").arg(last));
    EXPECT_EQ(exam->_idx, 4);
    EXPECT_EQ(exam->view(), MockExamScreen::View::Question);
    auto* chosen = part<QAbstractButton>(exam, QStringLiteral("Option%1").arg(last));
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->property("chosen").toBool());
    // The tick in front of the text marks the chosen option, besides its property.
    EXPECT_TRUE(part<MathTeXLabel>(chosen, QStringLiteral("Formula"))->_source.startsWith(QStringLiteral("✓ ")));
    EXPECT_NE(part<QAbstractButton>(exam, QStringLiteral("HandInButton")), nullptr);
    EXPECT_EQ(part<QAbstractButton>(exam, QStringLiteral("NextButton")), nullptr);
    // One entry for each question, as an index into its shown options, with -1 for the question
    // passed over. The first entry is the changed choice.
    EXPECT_EQ(exam->_answers, (std::vector<int>{find_option(exam, 0, "$a"), find_option(exam, 1, "$c"), find_option(exam, 2, "نص"), -1, last}));

    click(exam, QStringLiteral("HandInButton"));
    // Only the second and the fifth question are right, by $c$ and by $b$, and 2 of 5 is 40%.
    EXPECT_EQ(text(exam, "ScoreLabel"), "2 / 5  (40%)");
    // In the order of the card the first right option stands at index 1, and the review names that
    // one although $c$ is right as well.
    const QString first_right = QString::fromStdString((*exam->_questions)[0]["options"][1]["text"].get<std::string>());
    EXPECT_EQ(part<MathTeXLabel>(part<QWidget>(exam, "ReviewCard0"), "ReviewRight")->_source, QStringLiteral("✔ ") + first_right);
    EXPECT_EQ(part<MathTeXLabel>(part<QWidget>(exam, "ReviewCard0"), "ReviewYours")->_source, QStringLiteral("إجابتك: $a$"));
    // The answer $c$ was right, so the review has no line for it.
    EXPECT_EQ(part<MathTeXLabel>(part<QWidget>(exam, "ReviewCard1"), "ReviewYours"), nullptr);
    EXPECT_EQ(part<MathTeXLabel>(part<QWidget>(exam, "ReviewCard2"), "ReviewYours")->_source, QStringLiteral("إجابتك: نص"));
    EXPECT_EQ(reviews->log.size(), 5);
}

TEST_F(McqExamTest, TheClockRunsOnFramesTurnsRedAndTimeOutHandsInWhatWasGiven) {
    MockExamScreen* exam = open(deck(6));
    exam->_minutes = 10;
    click(exam, QStringLiteral("StartButton"));
    QLabel* timer = exam->timer_label();
    EXPECT_EQ(timer->text(), "10:00");
    EXPECT_EQ(timer->palette().color(QPalette::WindowText), ExamKit::text());
    frames(1, 0.5);
    // The shown time is rounded up: 599.5 seconds left still read as 10:00, and only at 599 does
    // the label change to 09:59.
    EXPECT_EQ(exam->timer_label()->text(), "10:00");
    frames(1, 0.5);
    EXPECT_EQ(exam->timer_label()->text(), "09:59");
    play(exam, "RW");
    frames(1, 539.0);
    // Answering took no time, so 599 − 539 leaves exactly 60 seconds. A full minute is still in
    // the normal colour; at 59 the label turns red.
    EXPECT_EQ(exam->timer_label()->text(), "01:00");
    EXPECT_EQ(exam->timer_label()->palette().color(QPalette::WindowText), ExamKit::text());
    frames(1, 0.5);
    EXPECT_EQ(exam->timer_label()->text(), "01:00");
    frames(1, 0.5);
    EXPECT_EQ(exam->timer_label()->text(), "00:59");
    EXPECT_EQ(exam->timer_label()->palette().color(QPalette::WindowText), ExamKit::error());
    EXPECT_EQ(exam->_idx, 2);
    frames(1, 58.5);
    // 59 − 58.5 leaves half a second, shown as 00:01, so the label does not reach zero while the
    // exam still runs.
    EXPECT_EQ(exam->timer_label()->text(), "00:01");
    EXPECT_EQ(exam->view(), MockExamScreen::View::Question);
    frames(1, 0.5);
    // The last half second brings the rest to zero, and the exam hands itself in without a button.
    EXPECT_EQ(exam->view(), MockExamScreen::View::Results);
    EXPECT_EQ(text(exam, "ScoreLabel"), "1 / 6  (17%)");
    // All six questions go to the review, the four never answered among them.
    EXPECT_EQ(reviews->log.size(), 6);
    const json records = history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["correct"], 1);
    EXPECT_EQ(records[0]["minutes"], 10);
    // The frames add up to 600 seconds, so the fixture's clock has moved ten minutes along with
    // the exam's timer.
    EXPECT_EQ(records[0]["date"], "2026-09-15 08:10");
    frames(1, 600.0);  // nothing more after the hand-in
    EXPECT_EQ(history().size(), 1u);
    EXPECT_EQ(reviews->log.size(), 6);
}

TEST_F(McqExamTest, LeavingDuringTheExamRecordsNothingAndAHandInRunsOnce) {
    write_packaged(QStringLiteral("flashcards/ported/ALL.json"), deck(5));
    with_result_road(QStringLiteral("3AS"));
    register_test_screens({QStringLiteral("test/Menu")});
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // A menu is opened first through the navigation, so that going back from the exam has a screen
    // to return to.
    nav->change_scene(QStringLiteral("test/Menu"));
    frames(30);
    nav->change_scene(MockExamScreen::PATH);
    frames(30);
    // The exam may be deleted once it is left; a QPointer then turns null instead of pointing at
    // freed memory.
    QPointer<MockExamScreen> exam = qobject_cast<MockExamScreen*>(stage->current_screen());
    ASSERT_NE(exam, nullptr);
    click(exam, QStringLiteral("StartButton"));
    play(exam, "RR");
    nav->go_back();
    frames(60);
    EXPECT_NE(qobject_cast<TestScreen*>(stage->current_screen()), nullptr);
    // An hour is longer than the exam of 30 minutes, so a timer still running behind the menu
    // would have handed it in.
    frames(1, 3600.0);
    EXPECT_TRUE(exam.isNull() || exam->view() == MockExamScreen::View::Question);
    EXPECT_EQ(reviews->log, QStringList());
    EXPECT_EQ(gamification->awards, QStringList());
    // The file is not even created, so an exam left early leaves no trace in the history.
    EXPECT_FALSE(QFile::exists(MockExamHistory::path()));
}

TEST_F(McqExamTest, PressingHandInTwiceInOneFrameRecordsOnce) {
    MockExamScreen* exam = open(deck(5));
    click(exam, QStringLiteral("StartButton"));
    // Four answers lead to the fifth and last question, where the button to hand in is found.
    play(exam, "RRRR");
    auto* hand_in = part<QAbstractButton>(exam, QStringLiteral("HandInButton"));
    ASSERT_NE(hand_in, nullptr);
    hand_in->click();
    // The button is used again after its first click has already led to the results, so the screen
    // must not delete it while that click is handled.
    hand_in->click();
    // The direct call is a third attempt, past the button, and has to be ignored as well.
    exam->hand_in();
    EXPECT_EQ(reviews->log.size(), 5);
    EXPECT_EQ(gamification->awards.size(), 1);
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(McqExamTest, TheLayoutHoldsAtBothPhoneSizes) {
    json cards = deck(6);
    // A long question with a fraction and a set difference, which puts wrapping and formula height
    // to the test.
    cards[0]["question"] = "لتكن الدالة $f(x)=\\dfrac{x^2-1}{x+1}$ المعرّفة على $\\mathbb{R}\\setminus\\{-1\\}$. ما هي نهايتها عند $-1$؟";
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        SCOPED_TRACE(size.width());
        stage->resize(size);
        MockExamScreen* exam = open(cards);
        // Runs two frames before measuring, and names the view in the message, since the same
        // checks serve four views at each size.
        const auto check = [exam](const char* view) {
            frames(2);
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(exam), QStringList()) << view;
            EXPECT_EQ(LayoutCheck::overlaps(exam), QStringList()) << view;
            EXPECT_EQ(LayoutCheck::cut_off(exam), QStringList()) << view;
        };
        check("setup");
        click(exam, QStringLiteral("StartButton"));
        check("question");
        // Ends on the last question, where the button to hand in takes the place of the one to
        // move on.
        exam->answer_all();
        check("last question");
        exam->hand_in();
        check("results");
    }
}

}  // namespace

#include "mcq_exam_test.moc"
