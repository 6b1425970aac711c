/*
 * Adds the quizzes to the shooters' stage and drives them by clicking option buttons. TestQuiz
 * takes its questions and base XP from static fields that SetUp fills, and the factories here seed
 * the random numbers as each screen is built.
 */
#include "QuizArcadeFixture.h"

#include "arcade/QuizArcadeGames.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include <QTest>

void QuizArcadeFixture::SetUp() {
    ShooterFixture::SetUp();
    // Static fields outlive a test, so they are set afresh here; a test that wants other rounds
    // changes them before open_quiz.
    TestQuiz::next_rounds = rounds(8);
    // The shared rounds come with empty hints, so each gets one, with a formula inside Arabic
    // text.
    for (ArcadeRound& r : TestQuiz::next_rounds) r.hint = QStringLiteral("x^2 تبقى كما هي");
    TestQuiz::next_base_xp = 120;
    ScreenRegistry::instance().add(TestQuiz::PATH, [](QWidget* parent) {
        auto* game = new TestQuiz(parent);
        game->seed_random(seed);
        return game;
    });
    QuizArcadeGames::register_screens(ScreenRegistry::instance());
    ScreenRegistry::instance().add(GemMineGame::PATH, [](QWidget* parent) {
        auto* game = new GemMineGame(parent);
        game->seed_random(seed);
        return game;
    });
}

QuizArcadeBase* QuizArcadeFixture::open_quiz(const QString& path) {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (ScreenRegistry::path_of(stage->current_screen()) == path) nav->reload_scene();
    else nav->change_scene(path);
    frames(2);
    return qobject_cast<QuizArcadeBase*>(stage->current_screen());
}

void QuizArcadeFixture::tap(QuizArcadeBase* game, int option) {
    // An option without a button gives null here, which the assertion reports before the click.
    QAbstractButton* button = game->option_buttons().value(option);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QString QuizArcadeFixture::bare(const QString& text) {
    return QString(text).remove(QChar(0x200F)).remove(QChar(0x2066)).remove(QChar(0x2069)).replace(QChar(0x00A0), ' ');
}
