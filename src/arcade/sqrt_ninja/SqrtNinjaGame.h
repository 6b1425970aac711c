#pragma once
#include "quiz/ArcadeGameBase.h"

#include <array>
#include <random>
#include <vector>

class QLabel;
class ShooterTarget;

// Square roots against the clock: bubbles carrying √n rise through the field, and the pupil
// slices those whose n is a perfect square. Forty seconds and three hearts; twelve right slices
// make a full result.
class SqrtNinjaGame : public ArcadeGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/sqrt_ninja/SqrtNinjaGame");
    static constexpr int GOAL = 12;
    static constexpr double GAME_TIME = 40.0;
    static constexpr std::array<int, 12> PERFECT = {4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169};
    static constexpr int HEARTS = 3;
    static constexpr double SPAWN_GAP = 0.95;
    static constexpr double SECOND_BUBBLE = 0.35;
    static constexpr double SQUARE_SHARE = 0.55;
    static constexpr double SPEED_MIN = 95, SPEED_MAX = 150;
    static constexpr int BUBBLE = 88;
    static constexpr double OUT_ABOVE = 100;   // past the top by this much, a bubble is gone
    static constexpr double START_ABOVE = 20;  // a new bubble shows this much above the bottom
    static constexpr double SLICE_GROW = 1.4;
    static constexpr double SLICE_FADE = 0.18;
    static constexpr int SLICE_CONFETTI = 12;

    explicit SqrtNinjaGame(QWidget* parent = nullptr);
    ~SqrtNinjaGame() override;

    static bool is_square(int n);
    // A near miss of a perfect square: entry + offset, or entry + 2 when that is a square or below 2.
    static int near_miss(int entry, int offset);
    // The number of a new bubble, a perfect square with the square share, else a near miss.
    static int draw_number(std::mt19937& random);

    // The tap on a bubble, as its button reports it.
    void slice(ShooterTarget* bubble);
    bool answer_current(bool right) override;

    const std::vector<ShooterTarget*>& bubbles() const { return _bubbles; }
    QWidget* field() const { return _field; }
    bool running() const { return _running; }
    double time_left() const { return _time_left; }
    int hearts() const { return _hearts; }
    int score() const { return _score; }
    int combo() const { return _combo; }
    int best_combo() const { return _best_combo; }
    int correct() const { return _correct; }

protected:
    void _configure() override;
    void _start_game() override;
    void _process(double dt) override;

private:
    void _build_screen();
    void _spawn();
    void _remove(ShooterTarget* bubble);
    void _refresh();
    void _end_game();

    std::vector<ShooterTarget*> _bubbles;
    QWidget* _field = nullptr;
    QLabel* _hearts_label = nullptr;
    QLabel* _score_label = nullptr;
    QLabel* _time_label = nullptr;
    bool _running = false;
    bool _over = false;
    double _time_left = GAME_TIME;
    double _spawn_timer = 0;
    int _hearts = HEARTS;
    int _score = 0;
    int _combo = 0;
    int _best_combo = 0;
    int _correct = 0;
};
