#pragma once
#include "arcade/HeartsGameBase.h"

#include <array>

// The notable identities as nine bombs: each has an 11-second fuse and one coloured wire per
// option, and takes exactly one cut. The right wire defuses it; a wrong wire or the fuse burning
// out makes it explode, costs a heart and shows the right wire.
class BombDefuseGame : public HeartsGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/bomb_defuse/BombDefuseGame");
    static constexpr double BOMB_TIME = 11.0;
    static constexpr double NEXT_PAUSE = 0.7;
    static constexpr int RIGHT_CONFETTI = 16;
    static inline const std::array<QColor, 4> WIRE_COLORS{COL_RED, COL_BLUE, COL_GREEN, COL_GOLD};
    static inline const QString WIRE_MARK = QStringLiteral("✂  ");

    explicit BombDefuseGame(QWidget* parent = nullptr);
    ~BombDefuseGame() override;

    // The points of a right cut that makes a run of `combo` with `time_left` seconds of fuse left.
    static int points_for(int combo, double time_left);

    static ArcadeRound _expand_plus(std::mt19937& random, int n);
    static ArcadeRound _expand_minus(std::mt19937& random, int n);
    static ArcadeRound _expand_diff(std::mt19937& random, int n);
    static ArcadeRound _factor_square(std::mt19937& random, int n);
    static ArcadeRound _factor_diff(std::mt19937& random, int n);
    using Kind = ArcadeRound (*)(std::mt19937&, int);
    // The nine bombs' kinds in their order.
    static const std::array<Kind, 9>& kinds();
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

    void _on_cut(int index, int correct_index, QAbstractButton* button);
    bool locked() const { return _locked; }
    bool accepting() const override { return _running && !_locked; }

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
    QAbstractButton* _make_option(const QString& text, int index, int correct) override;
    void _round_loaded() override { _locked = false; }
    bool _clock_runs() const override { return !_locked; }
    void _time_up() override;

private:
    QAbstractButton* _make_wire(const QString& text, const QColor& colour, int index, int correct_index);
    void _next_after_delay();
    void _explode_by_time();

    bool _locked = true;
};
