/*
 * Feeds the shared round-quiz base class with one derivative quiz: fixed settings, then up to
 * LIMIT questions drawn at random from flashcard decks. Cards are gathered as pointers, shuffled,
 * and only the chosen ones are copied and turned into rounds. The built-in questions step in at
 * two points, when the flashcard service is absent and when the chosen cards yield no round.
 */
#include "quiz/DerivativeClamberGame.h"

#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "quiz/QuizRound.h"
#include "quiz/RoundQuizRandom.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using nlohmann::json;

DerivativeClamberGame::DerivativeClamberGame(QWidget* parent) : RoundQuizGame(parent) {
    setObjectName(QStringLiteral("DerivativeClamberGame"));
}

void DerivativeClamberGame::_configure() {
    if (game_id.isEmpty()) game_id = QStringLiteral("derivative_clamber");
    base_xp = 140;
    academic_year = QStringLiteral("2AS");
    stream_tags = {QStringLiteral("experimental_sciences"), QStringLiteral("mathematics"), QStringLiteral("technical_math")};
    chapter_id = QStringLiteral("2as-derivatives");
    // Like game_id above, the linked exercise is only a default: a value set before this call is
    // kept, while the other settings are overwritten.
    if (linked_exercise_ids.isEmpty()) linked_exercise_ids = {QStringLiteral("deriv-2as-001")};
}

RoundQuizGame::Rounds DerivativeClamberGame::built_in() {
    return {
        QuizRound::make(QStringLiteral("ما مشتق $f(x)=3x^2 - 5x + 2$ ؟"),
                        {QStringLiteral("$6x-5$"), QStringLiteral("$3x-5$"), QStringLiteral("$6x+5$"), QStringLiteral("$-6x-5$")}, 0),
        QuizRound::make(QStringLiteral("إذا $f'(x)=6x-5$ فما $f'(2)$ ؟"),
                        {QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("-7")}, 0),
        QuizRound::make(QStringLiteral("ما مشتق $g(x)=x^3$ ؟"),
                        {QStringLiteral("$3x^2$"), QStringLiteral("$x^2$"), QStringLiteral("$3x$"), QStringLiteral("$x^3$")}, 0),
        QuizRound::make(QStringLiteral("ما مشتق $h(x)=5$ ؟"),
                        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("x")}, 0),
        QuizRound::make(QStringLiteral("ما مشتق $p(x)=2x$ ؟"),
                        {QStringLiteral("2"), QStringLiteral("$2x$"), QStringLiteral("x"), QStringLiteral("0")}, 0),
    };
}

RoundQuizGame::Rounds DerivativeClamberGame::_cards_to_rounds(const json& cards) {
    Rounds rounds;
    for (const QVariantMap& full : QuizRound::from_cards(cards))
        rounds << QuizRound::make(QuizRound::text(full, "prompt"), QuizRound::options(full), QuizRound::correct(full),
                                  QuizRound::text(full, "hint"));
    return rounds;
}

RoundQuizGame::Rounds DerivativeClamberGame::_build_rounds() {
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return built_in();
    std::vector<Cards> decks;  // keeps the cards the pointers point into
    std::vector<const json*> cards;
    for (const QString& name : DECKS) {
        decks.push_back(banks->get_filtered_mcq(name));
        for (const json& card : *decks.back()) cards.push_back(&card);
        // Tested only after a whole deck is in, so the count may pass ENOUGH: decks of 40 and 35
        // cards give 75, and the third is not asked for.
        if (int(cards.size()) >= ENOUGH) break;
    }
    if (cards.empty()) {
        decks.push_back(banks->get_filtered_mcq(GENERAL_DECK));
        // rfind with position 0 can match only at the start, so this keeps the general cards whose
        // id begins with 2AS.
        for (const json& card : *decks.back())
            if (FlashcardManager::card_id(card).rfind("2AS", 0) == 0) cards.push_back(&card);
    }
    std::shuffle(cards.begin(), cards.end(), _random_source().engine);
    json chosen = json::array();
    for (std::size_t i = 0; i < cards.size() && int(i) < LIMIT; ++i) chosen.push_back(*cards[i]);
    Rounds rounds = _cards_to_rounds(chosen);
    // Cards may have been found and still give no usable round, so the result is checked again
    // here.
    return rounds.isEmpty() ? built_in() : rounds;
}
