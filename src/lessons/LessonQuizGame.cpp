/*
 * Builds a round quiz from the multiple-choice cards of the named decks and leaves the ordinary
 * running of rounds to the base class. _configure copies the opener's static values into the
 * object, and _build_rounds reads the copied file names. When no card is usable, a single marked
 * round takes the place of the questions. The display and answer overrides test for that mark and
 * turn its one option into the way back.
 */
#include "lessons/LessonQuizGame.h"

#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/QuizRound.h"
#include "quiz/RoundQuizRandom.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <nlohmann/json.hpp>

using nlohmann::json;

LessonQuizGame::LessonQuizGame(QWidget* parent) : RoundQuizGame(parent) {
    setObjectName(QStringLiteral("LessonQuizGame"));
    _add_header(false);
}

// files() and title() keep their answers when a later opener overwrites the pending values,
// because this works on copies.
void LessonQuizGame::_configure() {
    game_id = QStringLiteral("lesson_quiz");
    academic_year = LearnerScope::year();
    base_xp = BASE_XP;
    _files = pending_files;
    _title = pending_title;
}

void LessonQuizGame::ready() {
    RoundQuizGame::ready();
    if (_header_label && !_title.isEmpty()) _header_label->setText(HEADER.arg(_title));
}

QVariantMap LessonQuizGame::_empty_round() {
    QVariantMap round = QuizRound::make(EMPTY_PROMPT, {EMPTY_OPTION}, 0);
    round.insert(QStringLiteral("id"), QString());
    round.insert(QStringLiteral("hint"), QString());
    round.insert(QStringLiteral("empty_lesson_quiz"), true);
    return round;
}

// A normal quiz may also have one round, so the count alone does not decide. A round without the
// key yields an invalid QVariant, which reads as false.
bool LessonQuizGame::_is_empty_lesson_quiz() const {
    return _rounds.size() == 1 && _rounds.front().value(QStringLiteral("empty_lesson_quiz")).toBool();
}

RoundQuizGame::Rounds LessonQuizGame::_build_rounds() {
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    std::vector<Cards> decks;  // keeps the cards the pointers below point into
    std::vector<const json*> cards;
    if (banks) {
        for (const QString& name : _files) {
            decks.push_back(banks->get_filtered_mcq(name));
            if (!decks.back()->is_array()) continue;
            for (const json& card : *decks.back()) cards.push_back(&card);
        }
    }
    // No fallback to the general deck: the quiz is the lesson's or it says it has none.
    if (cards.empty()) return {_empty_round()};
    // Shuffling comes before the cut: from 14 cards the loop below takes ten, and without a
    // shuffle they could be the same ten each time. Without the SRS service this random order is
    // final.
    std::shuffle(cards.begin(), cards.end(), _random_source().engine);
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) cards = srs->get_due_first(std::move(cards));
    json chosen = json::array();
    for (std::size_t i = 0; i < cards.size() && int(i) < LIMIT; ++i) chosen.push_back(*cards[i]);
    Rounds rounds = _cards_to_rounds(chosen);
    // Cards can be present and still convert to no rounds, so emptiness is tested a second time.
    return rounds.isEmpty() ? Rounds{_empty_round()} : rounds;
}

void LessonQuizGame::_show_round() {
    // The base runs first; the empty state is then laid over what it has shown.
    RoundQuizGame::_show_round();
    if (!_is_empty_lesson_quiz()) return;
    if (_progress) _progress->setText(EMPTY_PROGRESS);
    for (QWidget* w : {static_cast<QWidget*>(_hud_label.data()), static_cast<QWidget*>(_progress_bar.data()),
                       static_cast<QWidget*>(_btn_fifty.data()), static_cast<QWidget*>(_btn_skip.data())})
        if (w) w->hide();
    if (_btn_fifty && _btn_fifty->parentWidget()) _btn_fifty->parentWidget()->hide();  // the lifeline row
}

void LessonQuizGame::_on_answer(int choice) {
    if (!_is_empty_lesson_quiz()) {
        RoundQuizGame::_on_answer(choice);
        return;
    }
    // Not locked: a refused back (a change under way) leaves the option to press again; the
    // navigation takes two presses in one frame as one.
    if (can_act() && !_finished) _go_back();
}
