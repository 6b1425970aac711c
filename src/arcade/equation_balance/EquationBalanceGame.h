#pragma once
#include "arcade/DragDropBase.h"
#include "arcade/LinearEquation.h"

#include <random>
#include <vector>

// The balance: the two sides of a·x + b = c, and the zone every operation chip is dropped on.
// It paints its texts itself, so that it can wobble about its centre.
class BalanceBeam : public DropPanel {
    Q_OBJECT
public:
    explicit BalanceBeam(QWidget* parent = nullptr);
    void set_sides(const QString& left, const QString& right);
    QString left() const { return _left; }
    QString right() const { return _right; }
    void set_angle(double degrees);
    double angle() const { return _angle; }
    QSize sizeHint() const override { return {360, 160}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _left, _right;
    double _angle = 0.0;
};

// Six equations in three tiers, solved step by step by dropping operation chips on the balance:
// first the constant moves across, then both sides are divided by the coefficient.
class EquationBalanceGame : public DragDropBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/equation_balance/EquationBalanceGame");
    static constexpr int EQUATIONS = 6;
    static constexpr double SOLVED_PAUSE = 0.9;
    static constexpr double END_PAUSE = 0.5;

    enum class Op { Subtract, Divide, WrongSign, Multiply };
    struct Chip {
        Op op;
        QString label;
        int v = 0;  // the constant a subtract chip removes
    };

    explicit EquationBalanceGame(QWidget* parent = nullptr);

    static std::vector<LinearEquation> equations(std::mt19937& random);
    // The chips an equation offers, unshuffled: subtract (b ≠ 0), divide (a ≠ 1), wrong sign, multiply.
    static std::vector<Chip> chips_for(int a, int b);

    const std::vector<LinearEquation>& all() const { return _equations; }
    int index() const { return _index; }
    int solved_clean() const { return _solved_clean; }
    bool waiting() const { return _waiting; }
    BalanceBeam* beam() const { return _beam; }
    int a() const { return _a; }
    int b() const { return _b; }
    int c() const { return _c; }
    // For the snapshot tool: the first step of the equation taken.
    Q_INVOKABLE void snap_first_step();

protected:
    void _configure() override;
    void _start_game() override;
    bool _on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id) override;

private:
    void _show_equation();
    void _show_sides();
    bool _error(const QString& status);
    void _accept(DragChip* chip, const QString& message);
    void _wobble();

    std::vector<LinearEquation> _equations;
    int _index = 0;
    int _a = 1, _b = 0, _c = 0;
    bool _error_mark = false;
    bool _waiting = false;
    int _solved_clean = 0;
    BalanceBeam* _beam = nullptr;
};
