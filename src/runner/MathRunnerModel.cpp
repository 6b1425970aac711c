/*
 * Holds the rules of a run as a state machine: READ, RUN, FEEDBACK, then the next question or
 * FINISHED, with PAUSED remembering the phase it interrupted. _reset_run clears the totals and
 * seeds one generator, and _prepare draws each question's track from it, so the order of draws is
 * part of what a seed means. During RUN, step moves the runner from object to object, resolve_span
 * books what was passed, and decide_gate judges the lane at the end. Totals span the whole run,
 * while the round values are differences from copies taken in _prepare. The challenge, the
 * gamefeel and the companion can only be set up in READ.
 */
#include "runner/MathRunnerModel.h"

#include "engine/SeededDraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double HURDLE_AT = 14.0;
constexpr double BAR_AT = 24.0;
// The first three coins lie in the trail lane and the last two in another. With the obstacles at
// 14 and 24, only the coins at 13 and 23 are near enough to have to give way.
constexpr std::array<double, 5> COIN_AT{8.0, 13.0, 18.0, 23.0, 28.0};
// A coin this close to an obstacle in its lane gives way to it.
constexpr double COIN_CLEARANCE = 2.0;
// How far from a lane's centre the body still counts as in it, for obstacles and for coins.
constexpr double OBSTACLE_REACH = 0.72;
// Wider than the obstacle reach, in the pupil's favour: at 0.75 from the centre an obstacle is
// missed but a coin is still taken.
constexpr double COIN_REACH = 0.8;
// A hurdle is cleared from this height up.
constexpr double CLEAR_HEIGHT = 0.7;
// In seconds: at speed 5 one call moves the runner at most 0.5 units.
constexpr double LONGEST_FRAME = 0.1;
// Past the last obstacle the coach turns the pupil toward the gates.
constexpr double GATES_NEAR_AT = 24.0;
constexpr int MAGNET_CHARGES = 5;
constexpr int EXTRA_GOAL_BONUS = 25;

// A static object, so current() can return a reference even when there is no question at the
// index.
const RunnerQuestion& empty_question() {
    static const RunnerQuestion none;
    return none;
}

QString side_name(int lane) {
    switch (lane) {
    case 0: return QStringLiteral("يسار");
    case 1: return QStringLiteral("وسط");
    default: return QStringLiteral("يمين");
    }
}

}  // namespace

MathRunnerModel::MathRunnerModel() {
    obstacles.reserve(2);
    pickups.reserve(COIN_AT.size());
    skill_pickups.reserve(2);
}

void MathRunnerModel::launch() {
    if (phase == READ) phase = RUN;
}

// The guard matters: a second pause would store PAUSED as the previous phase, and resume could
// never leave it.
void MathRunnerModel::pause() {
    if (phase != READ && phase != RUN && phase != FEEDBACK) return;
    previous_phase = phase;
    phase = PAUSED;
}

void MathRunnerModel::resume() {
    if (phase == PAUSED) phase = previous_phase;
}

// After the last question index equals the number of questions, so current() gives the empty
// question once the run is FINISHED.
void MathRunnerModel::next() {
    if (phase != FEEDBACK) return;
    ++index;
    if (index >= int(questions.size()))
        phase = FINISHED;
    else
        _prepare();
}

const RunnerQuestion& MathRunnerModel::current() const {
    if (index < 0 || index >= int(questions.size())) return empty_question();
    return questions[std::size_t(index)];
}

// With 8 correct, 20 coins and 3 hits this is 800 + 100 + 65 = 965 before bonuses. Hits beyond 16
// cost nothing more.
int MathRunnerModel::score() const {
    return 100 * correct + 5 * coins + 5 * std::max(0, 16 - hits) + bonus_points + quest_bonus;
}

int MathRunnerModel::round_coins() const { return coins - _round_start_coins; }
int MathRunnerModel::round_hits() const { return hits - _round_start_hits; }
int MathRunnerModel::round_dodges() const { return dodges - _round_start_dodges; }

int MathRunnerModel::nearest_lane(double value) {
    // NaN would pass through the clamp, and converting it to int is undefined, so it counts as the
    // middle lane.
    if (std::isnan(value)) return 1;
    // std::round takes halves away from zero: x = 1 is lane 2, x = −1 lane 0.
    const double lane = std::clamp(std::round(value / 2.0) + 1.0, 0.0, 2.0);
    return int(lane);
}

// Leaves the questions empty and the phase untouched; the questions must be filled and _prepare
// called before the run can start.
void MathRunnerModel::_reset_run(const QString& y, qint64 seed_value, int topic_value, bool normal, bool reflex,
                                 int max_topic) {
    Q_UNUSED(y);  // the deck builder reads the year; the rules do not
    selected_topics.clear();
    questions.clear();
    reflex_mode = reflex;
    // The inner max keeps the upper bound from falling below -1, which std::clamp does not allow.
    topic = std::clamp(topic_value, -1, std::max(-1, max_topic));
    // Only the low 32 bits count, so seeds that differ by a multiple of 2^32 give the same run.
    rng.seed(std::mt19937::result_type(quint64(seed_value) & 0xFFFFFFFFu));
    index = correct = hits = coins = answered = answer_streak = best_streak = bonus_points = 0;
    challenges_completed = dodges = skill_coins = shields_used = magnet_left = magnet_coins = quest_bonus = 0;
    total_distance = elapsed = 0.0;
    challenge_mode = gamefeel = shield_ready = finished_committed = false;
    skill_pickups.clear();
    companion = -1;
    _base_speed = normal ? 6.5 : 5.0;
}

// Speed grows with the question: at index 10 a normal run has 6.5 + 1.0 = 7.5 and the slower one
// 5.0 + 0.8 = 5.8, while a challenge stays at 5.0.
void MathRunnerModel::_prepare() {
    if (challenge_mode)
        speed = 5.0;
    else if (_base_speed > 5.0)
        speed = _base_speed + index * 0.1;
    else
        speed = 5.0 + index * 0.08;

    motor.reset();
    distance = 0.0;
    obstacles.clear();
    pickups.clear();
    selected_answer = -1;
    round_bonus = 0;
    challenge_done = false;
    _round_start_coins = coins;
    _round_start_hits = hits;
    _round_start_dodges = dodges;

    // The draws, in this order: the hurdle's lane, the bar's lane, the trail lane, the trail's move.
    const int hurdle_lane = SeededDraw::between(rng, 0, 2);
    obstacles.push_back({hurdle_lane, HURDLE_AT, 0, false});
    const int bar_lane = SeededDraw::between(rng, 0, 2);
    obstacles.push_back({bar_lane, BAR_AT, 1, false});
    const int trail = SeededDraw::between(rng, 0, 2);
    // Adding 1 or 2 modulo 3 always gives a different lane: from trail 2, a draw of 1 leads to
    // lane 0.
    const int moved = (trail + SeededDraw::between(rng, 1, 2)) % 3;
    for (std::size_t i = 0; i < COIN_AT.size(); ++i) {
        Coin coin{i < 3 ? trail : moved, COIN_AT[i], false};
        // With the hurdle in lane 1, a lane 1 coin at 13 moves to lane 2. One pass is enough
        // because the obstacles are 10 apart, so no coin is within 2 of both.
        for (const Obstacle& obstacle : obstacles)
            if (coin.lane == obstacle.lane && std::abs(coin.at - obstacle.at) <= COIN_CLEARANCE)
                coin.lane = (coin.lane + 1) % 3;
        pickups.push_back(coin);
    }

    phase = READ;
    if (gamefeel) copy_skill_pickups();
}

// Each pickup repeats an obstacle's lane, place and kind, so this has to run again whenever the
// obstacles are redrawn.
void MathRunnerModel::copy_skill_pickups() {
    skill_pickups.clear();
    for (const Obstacle& obstacle : obstacles) skill_pickups.push_back({obstacle.lane, obstacle.at, obstacle.kind, false});
}

bool MathRunnerModel::in_lane(int lane, double reach) const {
    return std::abs(motor.x - MathRunnerMotor::LANES[std::size_t(std::clamp(lane, 0, 2))]) < reach;
}

bool MathRunnerModel::clears(const Obstacle& obstacle) const {
    return obstacle.kind == 0 ? motor.y >= CLEAR_HEIGHT : motor.slide_left > 0.0;
}

void MathRunnerModel::step(double delta) {
    // The negated comparisons also turn away NaN, which a plain "less than or equal" test would
    // let through.
    if (phase != RUN || !(delta > 0.0) || !(speed > 0.0)) return;
    // A stalled frame slows the run instead of carrying the runner past obstacles unseen.
    const double dt = std::min(delta, LONGEST_FRAME);
    const double target = std::min(distance + speed * dt, RUN_LENGTH);
    // The motor is advanced exactly to each obstacle and coin, so what is hit or taken depends on
    // the inputs and the distances, never on the frame rate.
    while (distance < target) {
        // From 12.9 at speed 5 with a target of 13.4, the first pass stops at the coin at 13.0
        // after 0.02 s and the second covers the remaining 0.08 s. Each stop lies beyond the
        // current distance, so the loop ends.
        double event = target;
        for (const Obstacle& obstacle : obstacles)
            if (!obstacle.done && obstacle.at > distance && obstacle.at < event) event = obstacle.at;
        for (const Coin& coin : pickups)
            if (!coin.done && coin.at > distance && coin.at < event) event = coin.at;
        const double time = (event - distance) / speed;
        motor.step(time);
        elapsed += time;
        total_distance += event - distance;
        const double from = distance;
        distance = event;
        resolve_span(from, distance);
    }
    if (distance >= RUN_LENGTH) decide_gate();
}

// The span excludes its start and includes its end, so an object exactly at a stop is handled
// once, by the span that ends there.
void MathRunnerModel::resolve_span(double from, double to) {
    const auto passed = [&](double at) { return at > from && at <= to; };
    for (Obstacle& obstacle : obstacles) {
        if (obstacle.done || !passed(obstacle.at)) continue;
        obstacle.done = true;
        if (!in_lane(obstacle.lane, OBSTACLE_REACH)) continue;
        // Clearing is tested first, so a well-timed jump or slide does not spend the shield.
        if (clears(obstacle)) {
            ++dodges;
        } else if (shield_ready) {
            shield_ready = false;
            ++shields_used;
        } else {
            ++hits;
        }
    }
    for (SkillPickup& pickup : skill_pickups) {
        if (pickup.done || !passed(pickup.at)) continue;
        pickup.done = true;
        if (in_lane(pickup.lane, OBSTACLE_REACH) && clears(pickup)) {
            coins += 2;
            skill_coins += 2;
        }
    }
    for (Coin& coin : pickups) {
        if (coin.done || !passed(coin.at)) continue;
        coin.done = true;
        // A coin in reach uses no magnet charge; only a coin that would be missed does.
        if (in_lane(coin.lane, COIN_REACH)) {
            ++coins;
        } else if (magnet_left > 0) {
            ++coins;
            --magnet_left;
            ++magnet_coins;
        }
    }
}

void MathRunnerModel::decide_gate() {
    // Only x decides: height and sliding play no part at the gates.
    selected_answer = nearest_lane(motor.x);
    feedback_ok = selected_answer == current().correct;
    if (feedback_ok) {
        ++correct;
        ++answer_streak;
        best_streak = std::max(best_streak, answer_streak);
        // Streaks of 1, 2 and 3 give 0, 10 and 20, and from 5 on the bonus stays at 40. A streak
        // of 3 with the extra goal met earns 45.
        round_bonus = 10 * std::min(answer_streak - 1, 4);
        bool goal = false;
        // The goal rotates with the question: three coins, no hits, one dodge. Skill and magnet
        // coins count toward the three, and a collision taken by the shield is not a hit.
        switch (index % 3) {
        case 0: goal = round_coins() >= 3; break;
        case 1: goal = round_hits() == 0; break;
        default: goal = round_dodges() >= 1; break;
        }
        if (goal) {
            challenge_done = true;
            ++challenges_completed;
            round_bonus += EXTRA_GOAL_BONUS;
        }
        bonus_points += round_bonus;
    } else {
        answer_streak = 0;
    }
    ++answered;
    phase = FEEDBACK;
}

void MathRunnerModel::enable_challenge() {
    if (phase != READ || index != 0) return;
    challenge_mode = true;
    // _prepare has already set the first question's speed, so it is overwritten here along with
    // the base.
    speed = _base_speed = 5.0;
    companion = -1;
    shield_ready = false;
    magnet_left = 0;
    enable_gamefeel();
}

void MathRunnerModel::enable_gamefeel() {
    if (phase != READ) return;
    gamefeel = true;
    copy_skill_pickups();
}

// Accepted once per run, before the first launch; a challenge refuses it. Other numbers are
// clamped, so 5 becomes the magnet.
void MathRunnerModel::equip_companion(int choice) {
    if (challenge_mode || phase != READ || index != 0 || answered != 0 || companion != -1) return;
    companion = std::clamp(choice, 0, 1);
    if (companion == 0)
        shield_ready = true;
    else
        magnet_left = MAGNET_CHARGES;
}

QString MathRunnerModel::companion_status() const {
    if (companion == 0) return shield_ready ? QStringLiteral("درع جاهز") : QStringLiteral("الدرع حماك!");
    if (companion == 1)
        return magnet_left > 0 ? QStringLiteral("مغناطيس: %1 شحنات").arg(magnet_left) : QStringLiteral("المغناطيس استُخدم");
    return {};
}

// The first number tells the cases apart: below 10 a phase, from 10 an obstacle's index, 20 to 22
// a part of the track. At speed 5 the hurdle at 14 is announced from distance 4, and the second
// number turns to 1 from distance 11.
std::array<int, 3> MathRunnerModel::coach_key() const {
    if (phase != RUN) return {int(phase), -1, -1};
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const Obstacle& obstacle = obstacles[i];
        const double ahead = obstacle.at - distance;
        if (obstacle.done || !(ahead > 0.0) || ahead > 2.0 * speed) continue;
        return {10 + int(i), ahead <= 0.6 * speed ? 1 : 0, obstacle.lane};
    }
    return {distance >= DECISION_AT ? 20 : distance >= GATES_NEAR_AT ? 21 : 22, -1, -1};
}

QString MathRunnerModel::coach_text() const {
    if (!gamefeel) return {};
    const std::array<int, 3> key = coach_key();
    switch (key[0]) {
    case READ: return QStringLiteral("اقرأ براحتك، ثم انطلق");
    case FEEDBACK: return feedback_ok ? QString() : QStringLiteral("تعلّم من التصحيح، ثم واصل");
    case 20: return QStringLiteral("بوابات المعرفة: اختر جوابك");
    case 21: return QStringLiteral("استعد لبوابات الإجابة");
    case 22: return QStringLiteral("اجمع العملات أو اسلك الممر الآمن");
    default: break;
    }
    // PAUSED and FINISHED arrive here; without this return the index below would be negative.
    if (key[0] < 10) return {};
    const bool hurdle = obstacles[std::size_t(key[0] - 10)].kind == 0;
    const QString side = side_name(key[2]);
    if (key[1] == 1)
        return QStringLiteral("%1: %2 أو غيّر المسار").arg(side, hurdle ? QStringLiteral("اقفز ↑") : QStringLiteral("انزلق ↓"));
    return (hurdle ? QStringLiteral("%1: استعد للقفز ↑") : QStringLiteral("%1: استعد للانزلاق ↓")).arg(side);
}
