/*
 * Turns the backend's active assignment into a quiz. _configure takes one snapshot of the
 * assignment, and the rounds, the heading and the reported result all read that snapshot, so it
 * has to run before them. The rounds come from looking up the assigned ids in the named deck. When
 * there is nothing to ask, a message round with a single option stands in for the quiz.
 */
#include "quiz/AssignmentGame.h"

#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVariantMap>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <unordered_map>

using nlohmann::json;

AssignmentGame::AssignmentGame(QWidget* parent) : CardQuizGame(parent) {
    setObjectName(QStringLiteral("AssignmentGame"));
    _add_header(false);
}

bool AssignmentGame::packaged_deck_name(const QString& name) {
    // "ported/algebra_1" and "algebra_1" pass; an empty name, "../x" and "ported/ported/x" do not.
    static const QRegularExpression form(QStringLiteral("^(ported/)?[A-Za-z0-9_]+$"));
    return form.match(name).hasMatch();
}

AssignmentGame::Assignment AssignmentGame::read_active() {
    QObject* backend = Services::find(QStringLiteral("Backend"));
    if (!backend) return {};
    const QVariantMap row = backend->property("active_assignment").toMap();
    Assignment a;
    a.id = row.value(QStringLiteral("id")).toString().trimmed();
    a.title = row.value(QStringLiteral("title")).toString().trimmed();
    // A blank title falls back only here; without a backend the returned title stays empty.
    if (a.title.isEmpty()) a.title = DEFAULT_TITLE;
    a.source_file = row.value(QStringLiteral("source_file")).toString().trimmed();
    for (const QVariant& id : row.value(QStringLiteral("card_ids")).toList()) {
        const QString text = id.toString();
        if (!text.isEmpty()) a.card_ids << text;
    }
    return a;
}

void AssignmentGame::_configure() {
    _assignment = read_active();
    game_id = QStringLiteral("assignment_") + _assignment.id;
    base_xp = 120;
    _learner_identity();
}

RoundQuizGame::Rounds AssignmentGame::_build_rounds() {
    // The deck name becomes a packaged path: only the packaged form is taken. An assignment
    // without an id could not be reported back, so it counts as none.
    if (_assignment.id.isEmpty() || _assignment.card_ids.isEmpty() || !packaged_deck_name(_assignment.source_file))
        return _empty_rounds(NO_ASSIGNMENT, EMPTY_OPTION);
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    const Cards deck = banks ? banks->get_filtered_mcq(_assignment.source_file) : std::make_shared<const json>(json::array());
    // The map points into *deck, so deck has to stay alive until the chosen cards are copied.
    std::unordered_map<std::string, const json*> by_id;
    for (const json& card : *deck) by_id.emplace(FlashcardManager::card_id(card), &card);  // the first of an id
    json chosen = json::array();
    // Walking card_ids keeps the assignment's order. Ids c3, c1, c9 against a deck of c1 to c3
    // choose c3, then c1; an unknown id is dropped, and a repeated one is chosen again.
    for (const QString& id : _assignment.card_ids)
        if (auto found = by_id.find(id.toStdString()); found != by_id.end()) chosen.push_back(*found->second);
    Rounds rounds = _cards_to_rounds(chosen);
    return rounds.isEmpty() ? _empty_rounds(NO_CARDS, EMPTY_OPTION) : rounds;
}

void AssignmentGame::ready() {
    CardQuizGame::ready();
    if (_header_label) {
        _header_label->setTextFormat(Qt::PlainText);  // the teacher's text, never markup
        _header_label->setText(_assignment.title);
    }
}

void AssignmentGame::_on_finished() {
    QObject* backend = Services::find(QStringLiteral("Backend"));
    if (!backend || !MetaCall::value(backend, "is_configured", {}, false).toBool()) return;
    // The total sent is at least 1, even if there are no rounds.
    MetaCall::call(backend, "submit_assignment_result",
                   {_assignment.id, _correct_count, std::max<int>(1, int(_rounds.size()))});
}
