#pragma once
#include "quiz/RoundQuizGame.h"

#include <QStringList>

// The Bac and olympiad card quizzes of 3AS: twelve rounds from fixed lists of packaged banks,
// cards due for review first, played by the round-quiz engine. Each only sets its identity and
// chooses its cards.
class Bac3ASMathGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/bac_3as_math/Bac3ASMathGame");
    static constexpr int ROUNDS = 12;
    static QStringList banks();  // the nine module banks, then the review bank

    explicit Bac3ASMathGame(QWidget* parent = nullptr);
    void _configure() override;
    Rounds _build_rounds() override;
};

class Bac3ASTMGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/bac_3as_tm/Bac3ASTMGame");
    static QStringList banks();

    explicit Bac3ASTMGame(QWidget* parent = nullptr);
    void _configure() override;
    Rounds _build_rounds() override;
};

class Olympiade3ASGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/olympiade_3as/Olympiade3ASGame");
    static inline const QString SINGLE_BANK = QStringLiteral("ported/3AS_TM_OLYMP");
    static QStringList banks();

    explicit Olympiade3ASGame(QWidget* parent = nullptr);
    void _configure() override;
    Rounds _build_rounds() override;
    // The open problems of the single olympiad bank, in bank order.
    Cards open_problems() const;
};
