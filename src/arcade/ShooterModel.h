#pragma once
#include "arcade/ArcadeRound.h"

#include <vector>

// The rules of a moving-target shooter, apart from its screen: the rounds, hearts, score and runs,
// and when and which target comes next. The screen moves the targets and reports the taps.
class ShooterModel {
public:
    static constexpr int HEARTS = 3;

    // A fresh game over these rounds; without any it plays the one round that says so.
    void start(std::vector<ArcadeRound> rounds, double spawn_gap);
    // Loads the current round with a shuffled spawn order and the timer primed, so its first target
    // comes with the next tick. False once every round is done.
    bool load_round(std::mt19937& random);
    // Adds a frame's time while the round is active; true when a target is due (the excess time is
    // dropped).
    bool tick(double dt);
    // The option the next target carries: the spawn order over and over, or -1 without options.
    int next_option();
    // The tap on the correct target: the round is solved and the points it brings are returned.
    int hit_correct();
    // The tap on a wrong target: a heart and the run go; true when it was the last heart.
    bool hit_wrong();
    void stop();

    const ArcadeRound& round() const { return _rounds.at(std::min(_index, int(_rounds.size()) - 1)); }
    const std::vector<ArcadeRound>& rounds() const { return _rounds; }
    int round_count() const { return int(_rounds.size()); }
    int index() const { return _index; }
    int correct() const { return _correct; }
    int combo() const { return _combo; }
    int best_combo() const { return _best_combo; }
    int score() const { return _score; }
    int hearts() const { return _hearts; }
    bool running() const { return _running; }
    bool round_active() const { return _round_active; }
    const std::vector<int>& spawn_order() const { return _spawn_order; }
    int spawn_count() const { return _spawn_count; }

    QString hearts_text() const;    // one heart per heart left
    QString progress_text() const;  // "round / rounds", the round from 1
    QString score_text() const;     // with the run from two on

private:
    std::vector<ArcadeRound> _rounds;
    double _spawn_gap = 0.85;
    int _index = 0;
    int _correct = 0;
    int _combo = 0;
    int _best_combo = 0;
    int _score = 0;
    int _hearts = HEARTS;
    bool _running = false;
    bool _round_active = false;
    double _spawn_timer = 0.0;
    std::vector<int> _spawn_order;
    int _spawn_count = 0;
};
