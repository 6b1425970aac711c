/*
 * Builds a quiz from the cards due today or, when an opener has left a topic in the static
 * requested_module, from the cards of that topic. The base class's ready() calls _configure and
 * then _build_rounds, which takes the topic over into _topic; this class's ready() then uses
 * _topic and the built rounds to ask for the chapter self-assessment.
 */
#include "quiz/ReviewTodayGame.h"

#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "quiz/QuizRound.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
QString text_field(const json& card, const char* key) {
    const auto it = card.find(key);
    return it != card.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

QString ReviewTodayGame::card_topic(const json& card) {
    if (!card.is_object()) return {};
    const QString title = text_field(card, "module_title").trimmed();
    // Trimming comes before the test, so a title of spaces alone falls back to the module.
    return title.isEmpty() ? text_field(card, "module").trimmed() : title;
}

RoundQuizGame::Cards ReviewTodayGame::review_pool() {
    if (auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"))) {
        Cards deck = banks->get_filtered_mcq(GENERAL_DECK);
        // An empty deck counts as no deck and lets the plan's pool take its place.
        if (!deck->empty()) return deck;
    }
    // The dream plan's pool, served by name.
    if (QObject* plan = Services::find(QStringLiteral("DreamStudyPlan")); plan && MetaCall::has_method(plan, "pool")) {
        json cards = JsonVariant::from_variant(MetaCall::value(plan, "pool", {}));
        if (cards.is_array()) return std::make_shared<const json>(std::move(cards));
    }
    // An empty array, not a null pointer, because callers dereference the pool unchecked.
    return std::make_shared<const json>(json::array());
}

ReviewTodayGame::ReviewTodayGame(QWidget* parent) : CardQuizGame(parent) {
    setObjectName(QStringLiteral("ReviewTodayGame"));
}

void ReviewTodayGame::_configure() {
    if (game_id.isEmpty()) game_id = QStringLiteral("review_today");
    base_xp = 120;
    _learner_identity();
}

RoundQuizGame::Cards ReviewTodayGame::_student_pool() { return review_pool(); }

RoundQuizGame::Rounds ReviewTodayGame::_build_rounds() {
    _topic = requested_module.trimmed();
    // Cleared once read; otherwise the next opening without a topic would repeat this one.
    requested_module.clear();
    Rounds rounds = _topic.isEmpty() ? _rounds_due_today(LIMIT) : _topic_rounds(review_pool());
    return rounds.isEmpty() ? _empty_rounds(EMPTY_PROMPT, EMPTY_OPTION) : rounds;
}

RoundQuizGame::Rounds ReviewTodayGame::_topic_rounds(const Cards& pool) {
    // These pointers lead into the pool, which the caller keeps alive until the rounds have been
    // copied out.
    std::vector<const json*> cards;
    for (const json& card : *pool)
        if (card_topic(card) == _topic) cards.push_back(&card);
    return _rounds_due_first(std::move(cards), LIMIT);
}

void ReviewTodayGame::ready() {
    // Must run first: it fills _topic and _rounds through _build_rounds.
    CardQuizGame::ready();
    if (_topic.isEmpty()) return;
    // The chapter of the topic's rounds when they share one, else the topic itself.
    QString module;
    bool single = true;
    for (const QVariantMap& round : _rounds) {
        const QString id = QuizRound::text(round, "id"), own = QuizRound::text(round, "module");
        // Rounds lacking an id or a module have no say in the choice. Modules "a", "", "a" still
        // count as one shared chapter, while "a", "b" do not.
        if (id.isEmpty() || own.isEmpty()) continue;
        if (module.isEmpty()) module = own;
        else if (own != module) single = false;
    }
    if (module.isEmpty() || !single) module = QStringLiteral("review:") + _topic;
    if (QObject* confidence = Services::find(QStringLiteral("ChapterConfidence")))
        MetaCall::call(confidence, "ask", {QVariant::fromValue<QObject*>(this), academic_year, module, _topic});
}
