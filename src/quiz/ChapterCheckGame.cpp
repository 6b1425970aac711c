/*
 * Runs a short, ungraded check from a one-shot request. _configure moves the request into the
 * screen, and _build_rounds yields questions only while the current learner context equals the
 * request's owner. Each question is saved as seen when it shows, and the finish publishes the
 * study evidence and reports 0 XP. That finish replaces the base one without calling it, so it
 * sets the end flags and the closing text itself.
 */
#include "quiz/ChapterCheckGame.h"

#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "quiz/QuestionFingerprint.h"
#include "quiz/QuizRound.h"
#include "quiz/RoundQuizRandom.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
QString question_of(const json& card) {
    // The "question" key wins whenever it is present. If its value is not a string the result is
    // empty, and "prompt" is not tried.
    const auto q = card.find("question");
    const auto it = q != card.end() ? q : card.find("prompt");
    return it != card.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

ChapterCheckGame::ChapterCheckGame(QWidget* parent) : RoundQuizGame(parent) {
    setObjectName(QStringLiteral("ChapterCheckGame"));
    _add_header(true);
}

void ChapterCheckGame::_configure() {
    // Copy first, then empty: a second check screen opened without a new request finds a blank
    // owner and gets no rounds.
    _request = ChapterCheckRequest::pending;
    ChapterCheckRequest::pending = {};
    game_id = QStringLiteral("chapter_level_check");
    academic_year = _request.level;
    chapter_id = _request.module;
    base_xp = 0;
}

RoundQuizGame::Rounds ChapterCheckGame::_build_rounds() {
    if (_request.owner.isEmpty() || _request.owner != AdaptiveChainStore::context(this)) return {};
    json pool = StudyAdvice::cards(this, _request.level, _request.module);
    std::vector<const json*> cards;
    // These pointers refer to elements of pool, which must not change until the chosen cards are
    // copied below.
    for (const json& card : pool) cards.push_back(&card);
    // Shuffling before the split leaves both groups in random order, since the split keeps the
    // relative order.
    std::shuffle(cards.begin(), cards.end(), _random_source().engine);
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    std::vector<const json*> fresh, familiar;
    for (const json* card : cards) {
        // Either sign is enough: the question's fingerprint among those seen before, or a review
        // record for the card id. Without the review service only the fingerprint counts.
        const bool met = _study_prior_seen.contains(QuestionFingerprint::of(question_of(*card))) ||
                         (srs && srs->has_record(QString::fromStdString(FlashcardManager::card_id(*card))));
        (met ? familiar : fresh).push_back(card);
    }
    // Familiar cards only fill up what is left: 4 fresh and 10 familiar give 4 fresh and 2
    // familiar, while 8 fresh leave no room for familiar ones.
    fresh.insert(fresh.end(), familiar.begin(), familiar.end());
    json chosen = json::array();
    for (std::size_t i = 0; i < fresh.size() && int(i) < LIMIT; ++i) chosen.push_back(*fresh[i]);
    return _cards_to_rounds(chosen);
}

void ChapterCheckGame::ready() {
    RoundQuizGame::ready();
    if (_header_label) _header_label->setText(HEADING);
    if (_back_button) _back_button->setText(BACK_TEXT);
}

void ChapterCheckGame::_show_round() {
    RoundQuizGame::_show_round();
    // Past the last round, or once finished, there is no current question to record, and
    // at(_index) would be out of range.
    if (_finished || !can_act() || _index >= _rounds.size()) return;
    // Seen from the moment it shows, even if the learner leaves now; a refused save makes the
    // check's evidence unsafe to store at the end.
    const QString fingerprint = QuestionFingerprint::of(QuizRound::text(_rounds.at(_index), "prompt"));
    if (!StudyAdviceStore::save(this, _study_owner, json::array(), {fingerprint})) _study_evidence_safe = false;
}

void ChapterCheckGame::_finish() {
    // If the learner context has changed since the check began, nothing is shown or published.
    if (_finished || !can_act() || AdaptiveChainStore::context(this) != _study_owner) return;
    // Set before anything is published, so a repeated call returns at the guard above.
    _finished = true;
    _locked = true;
    _clear_question();
    const bool none = _rounds.isEmpty();
    if (_progress) _progress->setText(none ? QStringLiteral("لا توجد أسئلة مناسبة") : QStringLiteral("اكتمل الاختبار القصير"));
    if (_result) {
        _result->setText(none ? QStringLiteral("لا تتوفر أسئلة مناسبة لهذا الاختيار. لم نحدد مستوى أو نغيّر تقدمك.")
                              : QStringLiteral("هذا تقدير أولي لهذا الفصل، وليس حكمًا على مستوى الرياضيات كله.\n"
                                               "إجابات صحيحة: %1 من %2. لا XP ولا تغيير لإتقان الفصل من مجرد هذا الاختبار.")
                                    .arg(_correct_count)
                                    .arg(_rounds.size()));
        _result->show();
    }
    _study_publish();
    emit exercise_completed(game_id, 0);
}
