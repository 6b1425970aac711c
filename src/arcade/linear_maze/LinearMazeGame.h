#pragma once
#include "arcade/QuizArcadeBase.h"

// Systems of two equations in two unknowns: eight of one kind, the pair (x , y) opening the door.
class LinearMazeGame : public QuizArcadeBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/linear_maze/LinearMazeGame");
    using QuizArcadeBase::QuizArcadeBase;

    static constexpr int REDRAWS = 40;

    // One equation: the x term (_lead), the y term (_mid), " = " and the constant.
    static QString _lead(int a);
    static QString _mid(int b);
    static QString _eq(int a, int b, int c);

    // The system a1·x + b1·y = c1, a2·x + b2·y = c2 with the solution (x , y).
    static ArcadeRound round_for(std::mt19937& random, int x, int y, int a1, int b1, int a2, int b2);
    static ArcadeRound _system(std::mt19937& random);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
