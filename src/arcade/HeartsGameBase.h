#pragma once
#include "arcade/ArcadeRound.h"
#include "quiz/ArcadeGameBase.h"

#include <QList>
#include <algorithm>
#include <vector>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// What the hearts games share: nine multiple-choice questions built when the screen opens, three
// hearts for the whole game, points and runs in a header, optionally a countdown per question on a
// bar under the header, and one answer button per option. Every pause is a timer of the game,
// frozen with it while the app is away, whose continuation does nothing once the game has ended or
// its screen is gone; the end after a pause waits until the app is active again. The end goes
// through finish_with_score with the right answers, the questions and the longest run.
class HeartsGameBase : public ArcadeGameBase {
    Q_OBJECT
public:
    static constexpr int HEARTS = 3;

    explicit HeartsGameBase(QWidget* parent = nullptr);
    ~HeartsGameBase() override;

    QString game_title = QStringLiteral("لعبة");
    QString intro_text;
    QVariantMap ach_info;  // goes with every answer to the badges: its module_title

    // Presses the button of the right option, or of the first wrong one still enabled, when the
    // question takes a pick now; for tests and the snapshot tool.
    bool answer_current(bool right) override;
    // The question takes a pick now.
    virtual bool accepting() const = 0;

    // What the game holds and shows, for tests and tools.
    const std::vector<ArcadeRound>& rounds() const { return _rounds; }
    const ArcadeRound& round() const { return _rounds.at(size_t(std::min<int>(_index, int(_rounds.size()) - 1))); }
    int index() const { return _index; }
    int correct_count() const { return _correct; }
    int combo() const { return _combo; }
    int best_combo() const { return _best_combo; }
    int score() const { return _score; }
    int hearts() const { return _hearts; }
    bool running() const { return _running; }
    double time_left() const { return _time_left; }
    double time_full() const { return _time_full; }
    const QList<QAbstractButton*>& option_buttons() const { return _btns; }

protected:
    virtual std::vector<ArcadeRound> _build_rounds() = 0;
    ArcadeRound _mk(const QString& prompt, const QString& correct_val, const QVariantList& distractors);
    std::mt19937& rng();

    void _start_game() final;
    void _process(double dt) final;

    // Hooks of the screen: what stands under the header (the countdown bar by default, when the
    // game has a countdown), what comes under the buttons, one button per option, and what a
    // loaded question or a run-out countdown does.
    virtual QWidget* _make_gauge(QWidget* parent);
    virtual void _add_footer(QVBoxLayout*) {}
    virtual QAbstractButton* _make_option(const QString& text, int index, int correct) = 0;
    virtual void _round_loaded() {}
    virtual bool _clock_runs() const { return false; }
    virtual void _time_up() {}

    void _load_round();
    void _refresh_hud();
    // A right answer with the points it brings; the run grows.
    void _count_right(int points);
    // A heart and the run go; true when no heart is left.
    bool _lose_heart();
    // Every button disabled; the right one stands out, the others dimmed.
    void _reveal_correct(int correct);
    // After the pause: the next question, or the end after the last.
    void _next_after(double seconds);
    void _end_after(double seconds);
    void _end_game();
    QPointF _centre_of(const QWidget* w) const;

    std::vector<ArcadeRound> _rounds;
    int _index = 0;
    int _correct = 0;
    int _combo = 0;
    int _best_combo = 0;
    int _score = 0;
    int _hearts = HEARTS;
    bool _running = false;
    double _time_full = 0.0;  // seconds per question; 0 for none
    double _time_left = 0.0;
    QList<QAbstractButton*> _btns;
    QProgressBar* _bar = nullptr;

private:
    void _build_screen();
    void _show_time();
    void _finish_when_active();

    QLabel* _hearts_label = nullptr;
    QLabel* _progress = nullptr;
    QLabel* _score_label = nullptr;
    QLabel* _prompt = nullptr;
    QVBoxLayout* _options = nullptr;
};
