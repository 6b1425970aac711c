#pragma once
#include "arcade/QuizArcadeBase.h"

// Expanding and factoring: two questions of each of four kinds, the kinds in a random order.
class CipherBreakerGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/cipher_breaker/CipherBreakerGame");
    using QuizArcadeBase::QuizArcadeBase;

    static ArcadeRound _factor_diff(std::mt19937& random);
    static ArcadeRound _factor_square(std::mt19937& random);
    static ArcadeRound _expand_product(std::mt19937& random);
    static ArcadeRound _expand_square(std::mt19937& random);
    // The same questions from given numbers.
    static ArcadeRound factor_diff(std::mt19937& random, int a);
    static ArcadeRound factor_square(std::mt19937& random, int a);
    static ArcadeRound expand_product(std::mt19937& random, int a, int b);
    static ArcadeRound expand_square(std::mt19937& random, int a);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
