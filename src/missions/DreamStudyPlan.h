#pragma once
#include <nlohmann/json_fwd.hpp>

// The dream plan's rules over flashcard cards. For now only the card validity rule, which the
// chapter check relies on: a quiz built on a card that breaks it cannot be trusted as evidence.
class DreamStudyPlan {
public:
    // The cards of pool, in pool order, that suit the learner's year and stream, have exactly four
    // options of which exactly one is a record marked `is_correct`, carry four distinct non-blank
    // option texts and a question; of several cards whose questions differ only in spaces the
    // first is kept.
    static nlohmann::json valid_cards(nlohmann::json pool);
};
