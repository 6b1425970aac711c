#pragma once
#include "arcade/QuizArcadeBase.h"

// General properties of functions: parity, variation, composition, image and preimages, in this
// order, then parity, variation and composition again.
class FunctionForgeGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/function_forge/FunctionForgeGame");
    using QuizArcadeBase::QuizArcadeBase;

    static ArcadeRound _parity_round(std::mt19937& random);
    static ArcadeRound _variation_round(std::mt19937& random);
    static ArcadeRound _compose_round(std::mt19937& random);
    static ArcadeRound _image_round(std::mt19937& random);
    static ArcadeRound _preimage_round(std::mt19937& random);
    // The same questions from given numbers.
    static ArcadeRound compose_round(std::mt19937& random, int a, int b, int c, int x0);
    static ArcadeRound image_round(std::mt19937& random, int a, int b, int x);
    static ArcadeRound preimage_round(std::mt19937& random, int x);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
