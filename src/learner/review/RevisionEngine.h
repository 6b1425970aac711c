#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// Turns the card review records over the general deck into revision material for the current
// learner: the card pool, the weakest cards, revision rows, progress per chapter and the next study
// recommendation. Stateless; every service it reads may be absent, giving empty results.
class RevisionEngine {
public:
    static const QString CATALOG;  // "ported/ALL"

    static nlohmann::json student_pool();                    // multiple-choice cards of the learner, deck order
    static nlohmann::json weak_cards(int limit);             // weakest first
    static nlohmann::json revision_cards(int limit);         // weak cards, topped up from the pool
    static nlohmann::json chapter_progress();                // rows by title
    static nlohmann::json legacy_recommendation();
    // Merged with the adaptive next step when that exists; the legacy one without a screen tree.
    static nlohmann::json next_recommendation(QObject* root);
};
