// A small arcade game on the arcade base, for looking at the base's top bar and its end panel.
// Only the snapshot tool uses it.
#pragma once
#include "engine/FrameClock.h"
#include "engine/ScreenRegistry.h"
#include "quiz/ArcadeGameBase.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

class FixtureArcadeGame : public ArcadeGameBase {
public:
    static inline const QString PATH = QStringLiteral("tools/FixtureArcadeGame");
    static void register_screen() {
        ScreenRegistry::instance().add(PATH, [] { return new FixtureArcadeGame; });
    }

protected:
    void _configure() override {
        game_id = QStringLiteral("fixture_arcade");
        chapter_id = QStringLiteral("1as-intervals");
        academic_year = QStringLiteral("1AS");
    }
    void _start_game() override {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(make_top_bar(QStringLiteral("🎯 لعبة تجريبية")));
        column->addWidget(_big_label(QStringLiteral("٣ + ٤ = ؟"), 40, COL_BLUE, true), 1);
    }
};

namespace ArcadeShot {
// Answers the current question of an arcade game, right or with its first wrong option, once the
// game can take it (a shooter's target has first to come onto the field): at most 20 s of frames.
inline bool answer(QWidget* root, bool right) {
    auto* game = qobject_cast<ArcadeGameBase*>(root);
    for (int i = 0; game && i < 20 * 60; ++i) {
        if (game->answer_current(right)) return true;
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
    return false;
}

// "C/T" or "C/T/BONUS".
inline bool finish(QWidget* root, const QString& score) {
    auto* game = qobject_cast<ArcadeGameBase*>(root);
    const QStringList parts = score.split(QLatin1Char('/'));
    if (!game || parts.size() < 2 || parts.size() > 3) return false;
    game->finish_with_score(parts[0].toInt(), parts[1].toInt(), parts.value(2).toInt());
    return game->ended();
}
}  // namespace ArcadeShot
