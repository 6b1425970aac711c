#pragma once
#include "quiz/RoundQuizGame.h"

// Ten 2AS derivative cards as plain rounds (no id: no review record and no study evidence, the
// badge counters still count them), with five built-in questions when no deck has any.
class DerivativeClamberGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/derivative_clamber/DerivativeClamberGame");
    static inline const QStringList DECKS{QStringLiteral("ported/2AS_M5"), QStringLiteral("ported/2AS_M6"),
                                          QStringLiteral("ported/2AS_M4"), QStringLiteral("ported/2AS_M3")};
    static constexpr int ENOUGH = 60;  // no further deck once this many cards are in
    static constexpr int LIMIT = 10;

    explicit DerivativeClamberGame(QWidget* parent = nullptr);

    // The five built-in questions, their right option first.
    static Rounds built_in();
    // prompt, options, correct and hint only.
    Rounds _cards_to_rounds(const nlohmann::json& cards) override;

    void _configure() override;
    Rounds _build_rounds() override;
};
