#pragma once
#include "arcade/ArcadeRound.h"
#include "arcade/ShooterModel.h"
#include "quiz/ArcadeGameBase.h"

#include <vector>

class QLabel;
class ShooterTarget;
struct ShooterSettings;

// The engine of the moving-target shooters: each round's options drift across a play field as
// targets, one new target every spawn_gap seconds in one shuffled order that repeats, and the pupil
// shoots the one carrying the right answer. A wrong shot costs one of three hearts; the game ends
// through finish_with_score when the rounds or the hearts run out. A game sets its fields in
// _configure and gives its questions from _build_action_rounds.
class ActionArcadeBase : public ArcadeGameBase {
    Q_OBJECT
public:
    enum class Motion { Up, Down, Side };
    static constexpr double CLEAR_FADE = 0.2;
    static constexpr double WRONG_FADE = 0.15;
    static constexpr double WRONG_GROW = 1.3;
    static constexpr double HIT_PAUSE = 0.6;
    static constexpr int HIT_CONFETTI = 14;

    explicit ActionArcadeBase(QWidget* parent = nullptr);
    ~ActionArcadeBase() override;

    QString game_title = QStringLiteral("لعبة");
    QString intro_text;
    QVariantMap ach_info;  // goes with every answer to the badges; games put their module_title in it
    QString target_emoji = QStringLiteral("🎯");
    QColor accent = COL_GOLD;
    QString motion = QStringLiteral("up");  // "up", "down" or "side"; anything else rises
    double speed_min = 70, speed_max = 110;  // pixels per second
    double spawn_gap = 0.85;                 // seconds between two new targets
    bool show_debug_overlay = false;
    // Rising games of the 4AM table: x drawn once at the spawn and kept, whatever the field does.
    bool fixed_x = false;
    QString hit_text = QStringLiteral("+%1");  // floated on a hit, %1 the points
    int target_min_width = 120;
    bool coin_targets = false;  // fully rounded ends

    static Motion motion_of(const QString& motion);

    // What the screen shows and holds, for tests and tools.
    const ShooterModel& model() const { return _model; }
    const std::vector<ShooterTarget*>& targets() const { return _targets; }
    QWidget* field() const { return _field; }
    // The tap on a target, as its button reports it.
    void shoot(ShooterTarget* target);
    // Shoots a target of the current round's right option, or of its first wrong one, when one is
    // on the field and can be shot; false otherwise.
    bool answer_current(bool right) override;

protected:
    virtual std::vector<ArcadeRound> _build_action_rounds() { return {}; }
    // The prompt as the card shows it: its formulas set apart as left-to-right runs.
    virtual QString _shown_prompt(const QString& prompt) const;
    ArcadeRound _mk(const QString& prompt, const QString& correct_val, const QVariantList& distractors,
                    const QString& hint = {});
    std::mt19937& rng();
    // A game of the shooter table: its identity, texts and play settings.
    void _configure_from(const ShooterSettings& settings);

    void _start_game() final;
    void _process(double dt) override;

private:
    void _build_screen();
    void _load_round();
    void _spawn_target();
    void _move_targets(const QSize& field, double dt);
    void _remove_target(ShooterTarget* target);
    void _clear_field();
    void _refresh_status();
    void _update_debug_line(const QSize& field);
    void _after_hit_pause();
    void _end_game();
    QPointF _centre_of(const QWidget* target) const;

    ShooterModel _model;
    Motion _motion = Motion::Up;
    std::vector<ShooterTarget*> _targets;
    QWidget* _field = nullptr;
    QLabel* _hearts = nullptr;
    QLabel* _progress = nullptr;
    QLabel* _score = nullptr;
    QLabel* _prompt = nullptr;
    QLabel* _debug = nullptr;
    double _last_spawn_x = 0;
    bool _game_over = false;
};
