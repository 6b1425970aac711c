#pragma once
#include "ShooterFixture.h"

#include "arcade/QuizArcadeBase.h"

#include <QAbstractButton>

// A quiz whose questions and base XP a test sets before opening it.
class TestQuiz : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("test/Quiz");
    static inline std::vector<ArcadeRound> next_rounds;
    static inline int next_base_xp = 120;
    using QuizArcadeBase::QuizArcadeBase;

protected:
    void _configure() override {
        game_id = QStringLiteral("test_quiz");
        chapter_id = QStringLiteral("1as-statistics");
        base_xp = next_base_xp;
        game_title = QStringLiteral("🧮 اختبار");
        intro_text = QStringLiteral("اختر الجواب الصحيح!");
        ach_info = {{QStringLiteral("module_title"), QStringLiteral("الإحصاء")}};
    }
    std::vector<ArcadeRound> _build_rounds() override { return next_rounds; }
};

// The shooters' stage and result road, with the quizzes registered and opened as a pupil opens them.
class QuizArcadeFixture : public ShooterFixture {
protected:
    void SetUp() override;
    QuizArcadeBase* open_quiz(const QString& path = TestQuiz::PATH);
    // Taps an option as a finger does.
    static void tap(QuizArcadeBase* game, int option);
    static void tap_right(QuizArcadeBase* game) { tap(game, game->round().correct); }
    static void tap_wrong(QuizArcadeBase* game) { tap(game, (game->round().correct + 1) % int(game->round().options.size())); }
    // A text as read: without the labels' right-to-left mark, the isolates of its formulas and
    // their no-break spaces.
    static QString bare(const QString& text);
    static QString shown(QWidget* game, const char* name) { return bare(text(game, name)); }
};
