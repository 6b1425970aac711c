#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>

// The quiz round: the record a flashcard question becomes in a round quiz. It stays a plain
// dictionary so a screen can build rounds by hand (fallback questions, empty states) or add keys of
// its own; every key is read with its default, so a hand-built round needs only a prompt, its
// options and the index of the right one.
namespace QuizRound {

using Rounds = QList<QVariantMap>;

// Readers with the record's defaults: missing text is empty, a missing `correct` is -1, a missing
// list is empty.
QString text(const QVariantMap& round, const char* key);
int correct(const QVariantMap& round);
QStringList options(const QVariantMap& round);
QStringList steps(const QVariantMap& round);
// What a round shows as its statement: its `question`, else its `prompt`.
QString statement(const QVariantMap& round);

// A hand-built round.
QVariantMap make(const QString& prompt, const QStringList& options, int correct, const QString& hint = {},
                 const QString& id = {});

// Flashcard cards into rounds, in order; a card without options gives none.
Rounds from_cards(const nlohmann::json& cards);
// One card; false in *kept when it has no options.
QVariantMap from_card(const nlohmann::json& card, bool* kept = nullptr);

}  // namespace QuizRound
