#include "quiz/CardQuizGame.h"

#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "quiz/QuizRound.h"

#include <QLabel>
#include "shell/SoundCues.h"

void CardQuizGame::_learner_identity() {
    academic_year = LearnerScope::year();
    const QString stream = Services::read_text(Services::find(QStringLiteral("Profile")), "stream");
    stream_tags = stream.isEmpty() ? QStringList() : QStringList{stream};
}

RoundQuizGame::Rounds CardQuizGame::_empty_rounds(const QString& prompt, const QString& option) {
    _empty_state = true;
    return {QuizRound::make(prompt, {option}, 0)};
}

void CardQuizGame::_setup_hud() {
    if (!_empty_state) RoundQuizGame::_setup_hud();
}

void CardQuizGame::_show_round() {
    RoundQuizGame::_show_round();
    if (_empty_state && _progress) _progress->hide();  // a message, not "question 1 of 1"
}

void CardQuizGame::_on_answer(int choice) {
    if (!_empty_state) {
        RoundQuizGame::_on_answer(choice);
        return;
    }
    // Not locked: a refused back request (a change under way) leaves the option to press again,
    // and the navigation service already takes two presses in one frame as one.
    if (can_act() && !_finished && choice == 0) _go_back();
}

void CardQuizGame::_finish() {
    if (!_empty_state) RoundQuizGame::_finish();
}

void CardQuizGame::_go_back() {
    SoundCues::play_sfx(QStringLiteral("click"));
    RoundQuizGame::_go_back();
}
