/*
 * Keeps the state of one shooter game as plain numbers and flags. start() must come first, then
 * load_round() opens a round, tick() says when a target is due and next_option() which option it
 * carries, until hit_correct() or the last lost heart closes the round. Neither hit method checks
 * that a round is open, so that is left to the caller.
 */
#include "arcade/ShooterModel.h"

#include "arcade/ArcadeText.h"

#include <algorithm>
#include <numeric>

void ShooterModel::start(std::vector<ArcadeRound> rounds, double spawn_gap) {
    _rounds = std::move(rounds);
    if (_rounds.empty()) _rounds.push_back(ArcadeRound::none());
    _spawn_gap = spawn_gap;
    _index = _correct = _combo = _best_combo = _score = 0;
    _hearts = HEARTS;
    _running = true;
    _round_active = false;
    _spawn_order.clear();
    _spawn_count = 0;
    _spawn_timer = 0.0;
}

bool ShooterModel::load_round(std::mt19937& random) {
    if (!_running || _index >= round_count()) return false;
    _spawn_order.resize(size_t(round().options.size()));
    std::iota(_spawn_order.begin(), _spawn_order.end(), 0);
    std::shuffle(_spawn_order.begin(), _spawn_order.end(), random);
    _spawn_count = 0;
    _spawn_timer = _spawn_gap;
    _round_active = true;
    return true;
}

bool ShooterModel::tick(double dt) {
    if (!_running || !_round_active) return false;
    _spawn_timer += dt;
    if (_spawn_timer < _spawn_gap) return false;
    _spawn_timer = 0.0;
    return true;
}

int ShooterModel::next_option() {
    if (!_round_active || _spawn_order.empty()) return -1;
    // With the order 2, 0, 1 the calls give 2, 0, 1, 2 and so on, so a missed option comes back.
    return _spawn_order[size_t(_spawn_count++) % _spawn_order.size()];
}

int ShooterModel::hit_correct() {
    _round_active = false;
    ++_correct;
    ++_combo;
    _best_combo = std::max(_best_combo, _combo);
    // The run already counts this hit: the first brings 14 points, the second in a row 16.
    const int points = 12 + 2 * _combo;
    _score += points;
    ++_index;
    return points;
}

bool ShooterModel::hit_wrong() {
    _hearts = std::max(0, _hearts - 1);
    _combo = 0;
    if (_hearts > 0) return false;
    _round_active = false;
    return true;
}

void ShooterModel::stop() {
    _running = false;
    _round_active = false;
}

QString ShooterModel::hearts_text() const { return QStringLiteral("❤").repeated(_hearts); }

QString ShooterModel::progress_text() const {
    // Once the last round is solved the index equals the count; the cap then shows "8 / 8" and not
    // "9 / 8".
    return QStringLiteral("%1 / %2").arg(std::min(_index + 1, round_count())).arg(round_count());
}

QString ShooterModel::score_text() const { return ArcadeText::score_line(_score, _combo); }
