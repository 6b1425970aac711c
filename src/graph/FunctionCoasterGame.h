#pragma once
#include "quiz/ArcadeGameBase.h"

#include <QPointer>
#include <random>

class GraphCanvas;
class QLabel;

// A five-round arcade game of 1AS: the pupil steps the slope and the intercept of a green line
// until it lies on the blue target line y = a·x + b. A hint shows the target at the cost of the
// round's credit. It reports only through the arcade result road.
class FunctionCoasterGame : public ArcadeGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/function_coaster/FunctionCoasterGame");
    static constexpr int ROUNDS = 5;
    static constexpr double SOLVED_PAUSE = 1.0;  // seconds between a solve and the next round
    static constexpr double END_WAIT = 0.3;
    static constexpr int SLOPE_LIMIT = 4, INTERCEPT_LIMIT = 6;

    explicit FunctionCoasterGame(QWidget* parent = nullptr);

    // The state of a game, for its screen and its tests.
    struct Play {
        int _ta = 0, _tb = 0;  // the target
        int _sa = 0, _sb = 0;  // the pupil's line
        int _round = 0;        // rounds solved
        int _correct = 0;      // rounds solved without the hint
        int _combo = 0, _best_combo = 0;
        int _score = 0;        // star points of the header
        bool _round_clean = true;
        bool _paused = false;  // from a solve until the next round is loaded
    };
    const Play& play() const { return _play; }
    GraphCanvas* canvas() const { return _canvas; }

    void seed_random(quint32 seed) override;

    void _step_a(int d);
    void _step_b(int d);
    void _on_hint();
    // The line a·x + b as the pupil reads it: "x", "−x" or "%dx", then " + %d" or " − %d".
    static QString _lin(int a, int b);

protected:
    void _configure() override;
    void _start_game() override;

private:
    void _load_round();
    void _refresh();
    void _on_solved();
    void _end_game();
    QWidget* stepper_row(const QString& title, QLabel*& value, const char* name, void (FunctionCoasterGame::*step)(int));
    bool inert() const { return ended() || _play._paused; }

    Play _play;
    std::mt19937 _rng{std::random_device{}()};
    // Children of the screen, living as long as it does.
    GraphCanvas* _canvas = nullptr;
    QLabel *_progress_lbl = nullptr, *_score_lbl = nullptr, *_status_lbl = nullptr, *_expr_lbl = nullptr;
    QLabel *_a_lbl = nullptr, *_b_lbl = nullptr;
};
