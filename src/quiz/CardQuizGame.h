#pragma once
#include "quiz/RoundQuizGame.h"

// What the card quiz games share: the learner's year and stream as their identity, and the empty
// state, one hand-built round whose single option leaves the quiz. An empty state awards and
// records nothing: it has no HUD (so no skip can finish it) and its answer only leaves.
class CardQuizGame : public RoundQuizGame {
    Q_OBJECT
public:
    using RoundQuizGame::RoundQuizGame;

    bool empty_state() const { return _empty_state; }

    void _setup_hud() override;
    void _show_round() override;
    void _on_answer(int choice) override;
    void _finish() override;
    // Plays "click", then leaves through the navigation service.
    void _go_back() override;

protected:
    // academic_year and stream_tags from the profile.
    void _learner_identity();
    Rounds _empty_rounds(const QString& prompt, const QString& option);

private:
    bool _empty_state = false;
};
