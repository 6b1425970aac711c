#pragma once
#include "quiz/CardQuizGame.h"

#include <vector>

// Five cards a day, the same all (UTC) day for unchanged review records, with a bonus for a login
// streak; its finish marks the day's challenge done once.
class DailyChallengeGame : public CardQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/daily_challenge/DailyChallengeGame");
    static constexpr int DAILY_COUNT = 5;
    static constexpr int URGENT_KEPT = 50;  // the most urgent cards the day's draw is made from
    static constexpr qint64 DAY = 86400;
    static inline const QString EMPTY_PROMPT = QStringLiteral("لا توجد بطاقات متاحة لتحدي اليوم.");
    static inline const QString EMPTY_OPTION = QStringLiteral("رجوع للقائمة");

    explicit DailyChallengeGame(QWidget* parent = nullptr);

    // The day's cards out of a pool: the most urgent 50 (with the review service), by id, shuffled
    // with the day as seed, the first five. The pool must outlive the result.
    static std::vector<const nlohmann::json*> daily_selection(const nlohmann::json& pool, qint64 unix_seconds);
    // round(earned × min(streak, 7) / 10) for an active streak of at least 2 days, else 0.
    static int streak_bonus(int earned, qint64 streak, bool active);

    void _configure() override;
    Rounds _build_rounds() override;
    int _bonus_xp(int base_earned) override;
    void _on_finished() override;
};
