#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <vector>

// The rules of the exam papers, apart from their screen: which entries of the packaged index a
// learner sees, which file may open, a paper flattened into its questions, the card each question
// gives the typed-answer exercise, and the mark out of 20.
namespace AnnalesPapers {

inline const QString INDEX_PATH = QStringLiteral("flashcards/annales/_INDEX.json");
inline const QString ANNALES_DIR = QStringLiteral("flashcards/annales/");
inline const QString MOCK_KIND = QStringLiteral("bac_mock_paper");
constexpr double MAX_QUESTION_POINTS = 1000.0;

// The index's entries that are objects, each given "streams" from "stream" when it lacks them.
nlohmann::json entries(const nlohmann::json& index);
// "bem" for 4AM, else "bac".
QString wanted_type(const QString& year);
// The entries, in order, that pass the content filter (a function over the entries as variant
// maps, answering those it keeps; none keeps everything) and are of the wanted type ("bac" ones
// only as mock papers).
using Filter = std::function<QVariantList(const QVariantList&)>;
nlohmann::json listed(const nlohmann::json& entries, const QString& year, const Filter& filter);
// The card's meta line.
QString meta_line(const nlohmann::json& entry);
// A file may open only when a listed entry names it and it climbs no folder.
bool may_open(const QString& file, const nlohmann::json& listed);

struct Item {
    QString ex_title;
    QString ex_state;
    const nlohmann::json* q;  // into the paper the items were made from
};
std::vector<Item> flatten(const nlohmann::json& paper);
double question_points(const nlohmann::json& q);  // "points", 1 when absent, held to 0 … 1000
double total_points(const std::vector<Item>& items);
// The statement, a line break and the prompt; the prompt alone when the statement is empty.
QString full_statement(const Item& item);
nlohmann::json card_for(const Item& item);
// The step records' texts as "• " lines, trimmed.
QString reference(const nlohmann::json& steps);
double mark(double score, double total_points);

}  // namespace AnnalesPapers
