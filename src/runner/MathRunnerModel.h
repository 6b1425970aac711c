#pragma once
#include "runner/RunnerMotor.h"
#include "runner/RunnerQuestion.h"

#include <QtCore/qcontainerfwd.h>
#include <array>
#include <random>
#include <vector>

// One run of the math runner and its rules: a deck of questions, each a stretch of 50 units on
// three lanes with two obstacles, five coins and, with coaching on, two skill pickups; the lane
// in which the runner reaches the gates at the end answers the question. Obstacles never end a
// run, a hit only costs points. The screen owns a model, feeds it frame time and reads its fields.
class MathRunnerModel {
public:
    static constexpr double RUN_LENGTH = 50.0;
    // From here on the gates are the next thing ahead; nothing lies beyond 28.
    static constexpr double DECISION_AT = 30.0;

    enum Phase { MENU = 0, READ = 1, RUN = 2, FEEDBACK = 3, PAUSED = 4, FINISHED = 5 };

    // Topic lists: a topic is an index into the list of the run's year and mode. 4AM topics 0-2
    // and 3AS topics 0-4 have their own generators, the rest come from the topic bank; in the
    // race the topic is the operation (addition, subtraction, multiplication).
    static const QStringList TOPICS_4;
    static const QStringList TOPICS_3AS_STAGE;
    static const QStringList TOPICS_REFLEX;
    // The 3AS streams that may play; 4AM plays whatever its stream.
    static const QStringList STREAMS;
    static constexpr std::array<int, 3> STAGE_COUNTS{2, 4, 6};
    static constexpr std::array<int, 3> STAGE_TARGETS{2, 3, 5};
    static const QStringList ADVENTURES;

    struct Obstacle {
        int lane = 0;
        double at = 0.0;
        int kind = 0;  // 0 a hurdle (jump), 1 a bar (slide)
        bool done = false;
    };
    struct Coin {
        int lane = 0;
        double at = 0.0;
        bool done = false;
    };
    // The same lane, distance and kind as one obstacle; gained by clearing it.
    using SkillPickup = Obstacle;

    Phase phase = MENU;
    Phase previous_phase = READ;
    MathRunnerMotor motor;
    std::mt19937 rng;  // the run's only source of chance; bounded draws go through SeededDraw
    std::vector<RunnerQuestion> questions;
    int index = 0;
    int topic = -1;
    bool reflex_mode = false;
    std::vector<int> selected_topics;
    int stage_number = 1;
    double speed = 5.0;
    double _base_speed = 5.0;
    double distance = 0.0;
    double total_distance = 0.0;
    double elapsed = 0.0;
    std::vector<Obstacle> obstacles;
    std::vector<Coin> pickups;
    std::vector<SkillPickup> skill_pickups;
    int selected_answer = -1;
    bool feedback_ok = false;
    int correct = 0;
    int answered = 0;
    int hits = 0;
    int coins = 0;
    int dodges = 0;
    int answer_streak = 0;
    int best_streak = 0;
    int round_bonus = 0;
    int bonus_points = 0;
    bool challenge_done = false;
    int challenges_completed = 0;
    bool challenge_mode = false;
    bool gamefeel = false;
    int skill_coins = 0;
    int companion = -1;  // -1 none, 0 shield, 1 magnet
    bool shield_ready = false;
    int shields_used = 0;
    int magnet_left = 0;
    int magnet_coins = 0;
    int quest_bonus = 0;
    bool finished_committed = false;
    int _round_start_coins = 0;
    int _round_start_hits = 0;
    int _round_start_dodges = 0;

    MathRunnerModel();

    void launch();
    void pause();
    void resume();
    void next();
    // The question at index, or the empty record once index has passed the deck.
    const RunnerQuestion& current() const;
    void step(double delta);
    int score() const;
    int round_coins() const;
    int round_hits() const;
    int round_dodges() const;
    static int nearest_lane(double value);
    void enable_challenge();
    void enable_gamefeel();
    void equip_companion(int choice);
    QString companion_status() const;
    std::array<int, 3> coach_key() const;
    QString coach_text() const;

    // Who may play, the result ids and the opening rule of the three stages of each mode.
    static bool available(const QString& y, const QString& s);
    static QString game_id(const QString& y);
    static const QStringList& topics_for(const QString& y, bool reflex = false);
    static QString adventure_name(int number);
    static QString stage_id(const QString& y, bool reflex, int number);
    // Stage 1 always; a later stage once the previous stage's entry of the profile's game
    // progress has "passed" true.
    static bool stage_unlocked(const QVariantMap& progress, const QString& y, bool reflex, int number);

    // Resets the run, builds its deck from the seed and prepares the first question (READ).
    void start_stage(const QString& y, qint64 seed_value, int stage_value, int topic_value = -1, bool normal = false,
                     bool reflex = false, const std::vector<int>& topic_pool = {});
    int pass_target() const;
    bool passed() const;

    // The generators: each draws only from the generator it is handed, in a fixed order, so a
    // generator in the same state gives the same question, option order included.
    static RunnerQuestion make_stage_question(const QString& y, int number, int n, int selected_topic, std::mt19937& r);
    static RunnerQuestion make_question(const QString& y, int t, std::mt19937& r, int serial = 0);
    static RunnerQuestion make_reflex_question(const QString& y, int round_index, int selected_topic, std::mt19937& r);
    static RunnerQuestion make_3as_stage_question(int number, int n, int selected_topic, std::mt19937& r);
    // The rule a 3AS curriculum template exercises (topics 0, 1, 2 and 4; topic 3 shows its
    // completed formula instead, so it has none here).
    static QString rule_3as(int level, int t, int variant);

    void _reset_run(const QString& y, qint64 seed_value, int topic_value, bool normal, bool reflex, int max_topic);
    void _prepare();

private:
    bool in_lane(int lane, double reach) const;
    bool clears(const Obstacle& obstacle) const;
    void resolve_span(double from, double to);
    void decide_gate();
    void copy_skill_pickups();
};
