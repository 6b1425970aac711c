/*
 * Checks the study advice card in its two uses: a stored card on a menu page that follows the
 * learner's saved rows, and the card a finished quiz puts under its result. Rows are saved through
 * StudyAdviceStore before or after a card is placed, or by a quiz, and the card is then read
 * through child widgets found by object name. The shared Clock decides when advice falls due,
 * while seconds() and frames() let the card refresh itself. Registered screens, services and the
 * requested module are shared too, so a test that changes them in a loop has to put them back
 * before the next pass.
 */
#include "QuizFixture.h"
#include "support/FakeServices.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "quiz/StudyAdvice.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyAdviceCard.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// A stored-mode card on a page of the menu screen, as the home hub places it.
class StudyAdviceCardTest : public QuizFixture {
protected:
    void SetUp() override {
        // The base comes first, because the page needs the stage's current screen as its parent.
        // Being a child of that screen, the page is hidden with it when another one opens.
        QuizFixture::SetUp();
        register_test_screens({StudyAdvice::CHECK_SCREEN});
        ScreenRegistry::instance().add(StudyAdviceCard::PATH, [] { return new StudyAdviceCard; });
        page = new QWidget(stage->current_screen());
        page->setGeometry(0, 0, 412, 900);
        new QVBoxLayout(page);
        page->show();
    }
    // The frame runs after the card has joined the layout, so its content is ready on return. Each
    // call adds one more card to the page, and earlier ones stay.
    StudyAdviceCard* place() {
        auto* card = new StudyAdviceCard;
        card->setObjectName(QStringLiteral("HomeStudyAdvice"));
        page->layout()->addWidget(card);
        frames(1);
        return card;
    }
    // Three fresh independent answers, all right: a check_later proposal until a day has passed.
    static json strong_row(const char* module, const char* topic, qint64 at) {
        // The counts obey the store's rules, or save() would return false: total 3 is independent
        // 3 plus no assisted, skipped or limited, and independent 3 is correct 3 plus wrong 0.
        return {{"module", module}, {"topic", topic}, {"total", 3}, {"independent", 3}, {"correct", 3}, {"fresh", 3},
                {"fresh_correct", 3}, {"wrong", 0}, {"basic_wrong", 0}, {"assisted", 0}, {"skipped", 0},
                {"limited", 0}, {"updated_at", at}};
    }
    // The owner key is worked out at each call, so the row goes to the learner the profile names
    // at that moment.
    bool save(const json& row) { return StudyAdviceStore::save(stage, AdaptiveChainStore::context(stage), json::array({row})); }
    // A missing button gives an empty string, so a comparison with its text fails instead of
    // crashing the test.
    static QString text_of(StudyAdviceCard* card, const char* name) {
        auto* w = card->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return w ? w->text() : QString();
    }
    QWidget* page = nullptr;
};

TEST_F(StudyAdviceCardTest, AppearsWithinASecondOfTheFirstSaveAndTurnsIntoRetentionByItself) {
    StudyAdviceCard* card = place();
    EXPECT_TRUE(card->isHidden());  // no rows yet

    const qint64 now = Clock::instance().unix_seconds();
    ASSERT_TRUE(save(strong_row("M2", "عموميات حول الدوال", now)));
    // Nothing touches the card after the save; slightly more than a second is enough for it to
    // find the row by itself.
    seconds(1.05);
    ASSERT_FALSE(card->isHidden());
    EXPECT_NE(card->findChild<QLabel*>(QStringLiteral("DailyEncouragement")), nullptr);
    EXPECT_EQ(text_of(card, "AdviceCheck"), "تحقق بأسئلة جديدة — اختياري الآن");
    EXPECT_EQ(card->due_at(), now + StudyAdvice::DAY);

    // The clock takes milliseconds and the rows hold seconds, hence the factor 1000. The row is
    // not saved again: time alone turns the optional check into a due one, and due_at() drops to
    // 0.
    Clock::instance().set_unix_ms((now + StudyAdvice::DAY) * 1000);
    seconds(1.05);
    EXPECT_EQ(text_of(card, "AdviceCheck"), "ابدأ اختبارًا بأسئلة جديدة");
    EXPECT_EQ(card->due_at(), 0);
}

TEST_F(StudyAdviceCardTest, AModuleWithoutCardsOrLessonShowsTheNoLinkLine) {
    ASSERT_TRUE(save(strong_row("M77", "موضوع بلا بطاقات", Clock::instance().unix_seconds())));
    StudyAdviceCard* card = place();
    ASSERT_FALSE(card->isHidden());
    EXPECT_NE(card->findChild<QLabel*>(QStringLiteral("AdviceNoLink")), nullptr);
    EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
}

TEST_F(StudyAdviceCardTest, AChangedLearnerHidesTheCardAndItsCheckDoesNothing) {
    ASSERT_TRUE(save(strong_row("M2", "عموميات حول الدوال", Clock::instance().unix_seconds())));
    StudyAdviceCard* card = place();
    // Found while the card is still shown, so that the click below can use a button from before
    // the learner changed.
    auto* check = card->findChild<QAbstractButton*>(QStringLiteral("AdviceCheck"));
    ASSERT_NE(check, nullptr);
    QWidget* before = stage->current_screen();
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("letters_core"));
    seconds(1.05);
    EXPECT_TRUE(card->isHidden());
    // click() works on a hidden button as well, so this does reach the card's handler, and hiding
    // the card is not enough to stop it. The frames after it give a screen change time to show.
    check->click();
    frames(3);
    EXPECT_EQ(stage->current_screen(), before);
}

TEST_F(StudyAdviceCardTest, AFinishedQuizShowsItsOwnProposalUnderTheResult) {
    StudyAdviceCard* home = place();
    EXPECT_TRUE(home->isHidden());
    RoundQuizGame::Rounds rounds;
    // The three rounds share one module and title, so their answers end up in a single row, as the
    // size check below expects.
    for (const char* id : {"a", "b", "c"}) {
        QVariantMap r = round(id);
        r.insert("module", "M2");
        r.insert("module_title", "عموميات حول الدوال");
        rounds << r;
    }
    TestQuiz* quiz = open(rounds);
    ASSERT_NE(quiz, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The first answer is wrong and the other two right. next() has to follow each answer, and
        // after the third one it brings up the result.
        answer(quiz, i != 0);
        next(quiz);
    }
    auto* result = quiz->findChild<StudyAdviceCard*>(QStringLiteral("StudyAdviceResult"));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->result_mode);
    EXPECT_TRUE(result->save_ok);
    EXPECT_FALSE(result->isHidden());
    EXPECT_NE(result->findChild<QLabel*>(QStringLiteral("SessionEncouragement")), nullptr);
    // The two uses carry different encouragement labels: SessionEncouragement under a result,
    // DailyEncouragement on a stored card.
    EXPECT_EQ(result->findChild<QLabel*>(QStringLiteral("DailyEncouragement")), nullptr);
    const QLayout* column = quiz->_result->parentWidget()->layout();
    EXPECT_EQ(column->indexOf(result), column->indexOf(quiz->_result) + 1);
    EXPECT_EQ(StudyAdviceStore::load_rows(stage).value("rows", json::array()).size(), 1u);
    // The home card finds the saved row within a second.
    EXPECT_FALSE(result->findChild<QLabel*>(QStringLiteral("AdviceHeading"))->text().isEmpty());
    // Published once.
    quiz->_study_publish();
    EXPECT_EQ(quiz->findChildren<StudyAdviceCard*>(QStringLiteral("StudyAdviceResult")).size(), 1);
    // Back home, the stored card shows the saved advice by itself within a second.
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    seconds(1.5);
    // This card was placed before any row existed and has not been touched since, so it must have
    // read the file again after the return.
    EXPECT_FALSE(home->isHidden());
}

TEST_F(StudyAdviceCardTest, PracticeOpensTheReviewOfTheTopicAndReloadsItWhenItIsCurrent) {
    const QString topic = QStringLiteral("عموميات حول الدوال");
    ASSERT_TRUE(save(strong_row("M2", "عموميات حول الدوال", Clock::instance().unix_seconds())));
    EXPECT_EQ(place()->findChild<QAbstractButton*>(QStringLiteral("AdvicePractice")), nullptr);  // no review screen yet
    register_card_quizzes();
    StudyAdviceCard* card = place();
    auto* practice = card->findChild<QAbstractButton*>(QStringLiteral("AdvicePractice"));
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->text(), "ابدأ تدريب هذا الفصل");
    auto* feedback = card->findChild<QLabel*>(QStringLiteral("AdviceFeedback"));
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->isHidden());

    practice->click();
    frames(2);
    auto* review = qobject_cast<ReviewTodayGame*>(current());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->topic(), topic);
    // requested_module is static and hands the topic to the review screen. It must be empty again
    // once taken, or a later review would inherit it.
    EXPECT_TRUE(ReviewTodayGame::requested_module.isEmpty());

    // A card on the review quiz itself gives a fresh quiz of the topic, the history unchanged.
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Practice on the review itself replaces the current screen. If that added to the history,
    // going back would land on the same review again.
    const int history = nav->history_size();
    auto* on_quiz = new StudyAdviceCard(review->body_column());
    review->body_column()->layout()->addWidget(on_quiz);
    frames(1);
    on_quiz->findChild<QAbstractButton*>(QStringLiteral("AdvicePractice"))->click();
    frames(2);
    auto* again = qobject_cast<ReviewTodayGame*>(current());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, review);
    EXPECT_EQ(again->topic(), topic);
    EXPECT_EQ(nav->history_size(), history);
}

TEST_F(StudyAdviceCardTest, PracticeSaysWhyItCannotStart) {
    register_card_quizzes();
    ASSERT_TRUE(save(strong_row("M2", "عموميات حول الدوال", Clock::instance().unix_seconds())));
    QObject* banks = Services::find(QStringLiteral("FlashcardManager"));
    // before runs once the card is placed and its button found, so the offer was valid when shown
    // and the handler has to notice the change at the click.
    const struct Case {
        const char* name;
        std::function<void()> before;
        QString said;
    } cases[] = {
        {"a changed learner",
         [this] { profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("letters_core")); },
         "تغير الحساب أو المستوى. أعد فتح التوصية للحساب الحالي."},
        {"no review cards of the topic any more", [] { Services::remove(QStringLiteral("FlashcardManager")); },
         "لم يعد تدريب هذا الفصل متاحًا لهذا المستوى. اختر فصلًا آخر."},
        // Last: the page it leaves behind is hidden.
        {"a change already under way",
         [] { Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(TestQuiz::PATH); },
         "تعذر فتح تدريب الفصل الآن. حاول مجددًا؛ تقدمك محفوظ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudyAdviceCard* card = place();
        auto* practice = card->findChild<QAbstractButton*>(QStringLiteral("AdvicePractice"));
        ASSERT_NE(practice, nullptr);
        // A marker: a refused start must leave this value alone, neither clearing it nor putting
        // the card's topic in its place.
        ReviewTodayGame::requested_module = QStringLiteral("قبل");
        c.before();
        // No frame runs between the change and the click, so the card has no chance to refresh or
        // hide first.
        practice->click();
        auto* feedback = card->findChild<QLabel*>(QStringLiteral("AdviceFeedback"));
        EXPECT_FALSE(feedback->isHidden());
        EXPECT_EQ(feedback->text(), c.said);
        EXPECT_EQ(ReviewTodayGame::requested_module, "قبل");
        frames(3);
        EXPECT_FALSE(qobject_cast<ReviewTodayGame*>(current()));
        ReviewTodayGame::requested_module.clear();
        // Learner and service are put back after every case, since the next card must offer
        // practice again before its own change.
        profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
        Services::add(QStringLiteral("FlashcardManager"), banks);
    }
}

}  // namespace
