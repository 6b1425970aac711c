#pragma once
#include "arcade/ArcadeRound.h"
#include "quiz/ArcadeGameBase.h"

#include <QList>
#include <algorithm>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

// The engine of the multiple-choice arcade quizzes: a short series of questions, one at a time,
// each with up to four answer buttons. A tap marks the answer at once (the right option green, a
// wrong pick red), shows the hint line and grows or breaks the run; 0.95 s later the next question
// comes. No countdown, no hearts: each question is answered once. The end goes through
// finish_with_score with the right answers, the questions and the longest run. A game sets its
// fields in _configure and gives its questions from _build_rounds.
class QuizArcadeBase : public ArcadeGameBase {
    Q_OBJECT
public:
    static constexpr double ANSWER_PAUSE = 0.95;
    static constexpr int RIGHT_CONFETTI = 14;
    static constexpr int POINTS_SIZE = 26;

    explicit QuizArcadeBase(QWidget* parent = nullptr);
    ~QuizArcadeBase() override;

    QString game_title = QStringLiteral("لعبة");
    QString intro_text;    // the instruction line; none when empty
    QVariantMap ach_info;  // goes with every answer to the badges; games put their module_title in it

    // The points a right answer brings with the run it makes.
    static int points_for(int combo) { return 12 + 2 * combo; }

    // The header every arcade quiz shows: the progress, then the score line.
    static QWidget* header_row(ArcadeGameBase& game, QWidget* parent, QLabel*& progress, QLabel*& score);
    // The question on its card, large, centred and wrapping.
    static QWidget* prompt_card(ArcadeGameBase& game, QWidget* parent, QLabel*& prompt);

    // The pupil's tap on option `choice`; one per question, however fast the taps come.
    void _on_answer(int choice);
    bool answer_current(bool right) override;

    // What the game holds and shows, for tests and tools.
    const std::vector<ArcadeRound>& rounds() const { return _rounds; }
    const ArcadeRound& round() const { return _rounds.at(size_t(std::min<int>(_index, int(_rounds.size()) - 1))); }
    int index() const { return _index; }
    int correct_count() const { return _correct; }
    int combo() const { return _combo; }
    int best_combo() const { return _best_combo; }
    int score() const { return _score; }
    bool locked() const { return _locked; }
    const QList<QAbstractButton*>& option_buttons() const { return _buttons; }

protected:
    virtual std::vector<ArcadeRound> _build_rounds() { return {}; }
    ArcadeRound _mk(const QString& prompt, const QString& correct_val, const QVariantList& distractors,
                    const QString& hint = {});
    std::mt19937& rng();

    void _start_game() final;
    void _load_round();
    void _refresh_hud();
    void _tint_button(QAbstractButton* button, const QColor& colour);
    void _end_game();

private:
    void _build_screen();
    void _after_pause();

    std::vector<ArcadeRound> _rounds;
    int _index = 0;
    int _correct = 0;
    int _combo = 0;
    int _best_combo = 0;
    int _score = 0;
    bool _locked = false;

    QLabel* _progress = nullptr;
    QLabel* _score_label = nullptr;
    QLabel* _prompt = nullptr;
    QLabel* _hint = nullptr;
    QVBoxLayout* _options = nullptr;
    QList<QAbstractButton*> _buttons;
};
