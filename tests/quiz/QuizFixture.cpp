/*
 * Implements a quiz whose engine steps can be observed and the fixture that drives quizzes through
 * the real navigation. A test sets TestQuiz's static next_ fields, open() navigates to the quiz,
 * and the new instance picks the values up. From then on answer() and next() press real buttons
 * while time is moved by hand. The statics are shared between tests, so SetUp resets them.
 */
#include "QuizFixture.h"

#include "support/TestScreens.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/AssignmentGame.h"
#include "quiz/ChapterCheckGame.h"
#include "quiz/DailyChallengeGame.h"
#include "quiz/DerivativeClamberGame.h"
#include "quiz/QuizRound.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyChoiceScreen.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

// Copies the settings for this instance, so changing the statics later does not affect it;
// next_rounds and next_builder are instead read when the rounds are built. Root has to exist by
// now, as it is used without a check.
TestQuiz::TestQuiz() {
    records = next_records;
    game_id = next_game_id;
    if (next_with_header) {
        // As a quiz screen's own layout may: a heading and a back button of its own in Root.
        auto* root = findChild<QWidget*>(QStringLiteral("Root"));
        auto* header = new QLabel(QStringLiteral("عنوان"), root);
        header->setObjectName(QStringLiteral("HeaderLabel"));
        auto* back = new QPushButton(QStringLiteral("رجوع"), root);
        back->setObjectName(QStringLiteral("BackButton"));
        root->layout()->addWidget(header);
        root->layout()->addWidget(back);
    }
}

// Does not call the base, and neither does _build_rounds. The overrides below note their name
// before forwarding, so a step that runs inside another appears after it in the list.
void TestQuiz::_configure() { steps << QStringLiteral("configure"); }

RoundQuizGame::Rounds TestQuiz::_build_rounds() {
    steps << QStringLiteral("build_rounds");
    // A builder wins over next_rounds and receives the quiz, so its rounds can depend on the
    // instance.
    return next_builder ? next_builder(this) : next_rounds;
}

void TestQuiz::_setup_navigation() {
    steps << QStringLiteral("navigation");
    RoundQuizGame::_setup_navigation();
}

void TestQuiz::_setup_hud() {
    steps << QStringLiteral("hud");
    RoundQuizGame::_setup_hud();
}

void TestQuiz::_show_round() {
    steps << QStringLiteral("show");
    RoundQuizGame::_show_round();
}

void TestQuiz::_study_capture(const QVariantMap& round, bool correct, bool skipped) {
    // A skipped round gets its own name, which lets a test tell it from an answered one.
    steps << (skipped ? QStringLiteral("capture_skip") : QStringLiteral("capture"));
    RoundQuizGame::_study_capture(round, correct, skipped);
}

void TestQuiz::_learning_writes(const QVariantMap& round, bool correct) {
    steps << QStringLiteral("learning");
    RoundQuizGame::_learning_writes(round, correct);
}

void TestQuiz::_after_answer(const QVariantMap& round, bool correct) {
    steps << QStringLiteral("after");
    RoundQuizGame::_after_answer(round, correct);
}

void TestQuiz::_reveal(const QVariantMap& round, bool correct) {
    steps << QStringLiteral("reveal");
    RoundQuizGame::_reveal(round, correct);
}

void TestQuiz::_finish() {
    steps << QStringLiteral("finish");
    RoundQuizGame::_finish();
}

// The base comes first because it provides the services and the stage used here. The menu is
// opened last, giving the quiz a screen to go back to.
void QuizFixture::SetUp() {
    StageFixture::SetUp();
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    register_test_screens({QStringLiteral("test/Menu")});
    ScreenRegistry::instance().add(TestQuiz::PATH, [] { return new TestQuiz; });
    TestQuiz::next_rounds.clear();
    TestQuiz::next_records = true;
    TestQuiz::next_game_id.clear();
    TestQuiz::next_builder = nullptr;
    TestQuiz::next_with_header = false;
    stage->show();
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    nav->change_scene(QStringLiteral("test/Menu"));
    frames(2);
}

// Cleared before the base shuts down, since a builder may refer to variables of the test that has
// just ended.
void QuizFixture::TearDown() {
    TestQuiz::next_rounds.clear();
    TestQuiz::next_builder = nullptr;
    StageFixture::TearDown();
}

PlayerProfileManager* QuizFixture::profile() const {
    return Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
}

// Registers the path again so that the maker carries this seed, and seeds the quiz before the
// registry hands it out. The rounds are stored before navigating because the new quiz reads them
// while opening. Gives null when the quiz did not become the current screen.
TestQuiz* QuizFixture::open(const RoundQuizGame::Rounds& rounds, quint32 seed) {
    TestQuiz::next_rounds = rounds;
    ScreenRegistry::instance().add(TestQuiz::PATH, [seed] {
        auto* quiz = new TestQuiz;
        quiz->seed_random(seed);
        return quiz;
    });
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // A quiz already on show is replaced by a fresh one; opening it again would keep it.
    if (qobject_cast<TestQuiz*>(stage->current_screen())) nav->reload_scene();
    else nav->change_scene(TestQuiz::PATH);
    frames(2);
    return qobject_cast<TestQuiz*>(stage->current_screen());
}

// Finds the option by its stored index, not by its place on screen, so a shuffled order does not
// matter. For a wrong answer it takes the first button with another index. It must return after
// one click, or a wrong answer would go on to tap the remaining wrong options too.
void QuizFixture::answer(RoundQuizGame* quiz, bool right) {
    const QVariantMap& round = quiz->_rounds.at(quiz->_index);
    const int correct = QuizRound::correct(round);
    const QList<QAbstractButton*> buttons = quiz->option_buttons();
    for (QAbstractButton* b : buttons) {
        const bool is_right = b->property(RoundQuizGame::OPTION_INDEX).toInt() == correct;
        if (is_right == right) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no option to tap";
}

QAbstractButton* QuizFixture::next_button(RoundQuizGame* quiz) {
    return quiz->findChild<QAbstractButton*>(QStringLiteral("NextButton"));
}

// Waits slightly longer than the pause, then up to 600 frames more for the button to appear. The
// assertion leaves only this function; the calling test carries on.
void QuizFixture::next(RoundQuizGame* quiz) {
    seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
    // A reveal with worked steps shows them one by one first.
    for (int i = 0; i < 600 && !next_button(quiz); ++i) frames(1);
    QAbstractButton* button = next_button(quiz);
    ASSERT_NE(button, nullptr);
    button->click();
    frames(1);
}

// The right answer is index 0, and the level matches the learner set in SetUp. The id also appears
// in the question text, which keeps rounds distinguishable.
QVariantMap QuizFixture::round(const QString& id, const QStringList& options) {
    QVariantMap r = QuizRound::make(QStringLiteral("سؤال %1").arg(id), options, 0, QString(), id);
    r.insert(QStringLiteral("level"), QStringLiteral("1AS"));
    return r;
}

// Reads the tooltip, where an option button keeps its source text.
QStringList QuizFixture::texts(const QList<QAbstractButton*>& buttons) {
    QStringList out;
    for (QAbstractButton* b : buttons) out << b->toolTip();
    return out;
}

void QuizFixture::register_card_quizzes() {
    auto& screens = ScreenRegistry::instance();
    screens.add(ChapterCheckGame::PATH, [] { return new ChapterCheckGame; });
    screens.add(AssignmentGame::PATH, [] { return new AssignmentGame; });
    screens.add(DailyChallengeGame::PATH, [] { return new DailyChallengeGame; });
    screens.add(DerivativeClamberGame::PATH, [] { return new DerivativeClamberGame; });
    screens.add(ReviewTodayGame::PATH, [] { return new ReviewTodayGame; });
    screens.add(StudyChoiceScreen::PATH, [] { return new StudyChoiceScreen; });
}

void QuizFixture::change_scene(const QString& path) {
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(path);
    frames(2);
}

QWidget* QuizFixture::current() const { return stage->current_screen(); }

QString QuizFixture::current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }

// A pattern of "RW" answers right, then wrong, then right to the end; any letter but W counts as
// right. The bound of one pass more than there are rounds stops a quiz that never finishes: four
// rounds allow five passes. A null quiz is left alone.
void QuizFixture::play(RoundQuizGame* quiz, const QString& pattern) {
    for (int i = 0; quiz && !quiz->_finished && i < quiz->_rounds.size() + 1; ++i) {
        answer(quiz, i >= pattern.size() || pattern.at(i) != QLatin1Char('W'));
        next(quiz);
    }
}
