/*
 * Draws the day's cards and quizzes the learner on them. _build_rounds finds a pool,
 * daily_selection narrows it and shuffles it with the UTC day number as seed, and the picks are
 * copied out and turned into rounds. At the end, the hooks read the profile for the streak bonus
 * and mark the day as done; without a profile there is neither bonus nor mark.
 */
#include "quiz/DailyChallengeGame.h"

#include "engine/Clock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "shell/SoundCues.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Our own generator, so the day's draw is the same on every device and library: SplitMix64, and
// a bound by rejection so each j in 0..i is equally likely.
class DayGenerator {
public:
    explicit DayGenerator(quint64 seed) : _state(seed) {}
    quint64 next() {
        // Unsigned arithmetic wraps modulo 2^64, and the generator relies on that.
        quint64 z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    quint64 below(quint64 n) {  // 0 .. n-1
        // limit is a multiple of n, so each remainder is equally frequent below it. On a 4-bit
        // scale with n = 4, 15 - 15 % 4 = 12: values 0 to 11 are used and 12 to 15 drawn again. n
        // must not be 0.
        const quint64 limit = ~quint64(0) - (~quint64(0) % n);
        quint64 x = next();
        while (x >= limit) x = next();
        return x % n;
    }

private:
    quint64 _state;
};
}  // namespace

DailyChallengeGame::DailyChallengeGame(QWidget* parent) : CardQuizGame(parent) {
    setObjectName(QStringLiteral("DailyChallengeGame"));
}

void DailyChallengeGame::_configure() {
    // An id set beforehand is kept.
    if (game_id.isEmpty()) game_id = QStringLiteral("daily_challenge");
    base_xp = 150;
    _learner_identity();
}

std::vector<const json*> DailyChallengeGame::daily_selection(const json& pool, qint64 unix_seconds) {
    std::vector<const json*> cards;
    if (!pool.is_array()) return cards;
    cards.reserve(pool.size());
    for (const json& card : pool) cards.push_back(&card);
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) {
        cards = srs->get_due_first(std::move(cards));
        // The cut must follow the due-first ordering, or urgent cards could be lost. Without the
        // review service the whole pool stays in the draw.
        cards.resize(std::min<std::size_t>(cards.size(), URGENT_KEPT));
    }
    std::vector<std::pair<std::string, const json*>> by_id;
    by_id.reserve(cards.size());
    for (const json* card : cards) by_id.emplace_back(FlashcardManager::card_id(*card), card);
    // Sorting by id makes the shuffle's starting order independent of the order in the pool or by
    // urgency. Cards that share an id keep their relative order.
    std::stable_sort(by_id.begin(), by_id.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < by_id.size(); ++i) cards[i] = by_id[i].second;
    // Whole-day division gives all seconds of a day one seed: 172800 and 172805 both give 2. Times
    // before 1970 count as day 0.
    DayGenerator generator(quint64(std::max<qint64>(0, unix_seconds) / DAY));
    // Fisher-Yates from the end: with 5 cards i runs from 4 down to 1 and swaps with a place in
    // 0..i. An empty or single-card list is left as it is.
    for (std::size_t i = cards.size(); i-- > 1;) std::swap(cards[i], cards[generator.below(i + 1)]);
    cards.resize(std::min<std::size_t>(cards.size(), DAILY_COUNT));
    return cards;
}

RoundQuizGame::Rounds DailyChallengeGame::_build_rounds() {
    Cards pool = _student_pool();
    if (pool->empty()) {
        // The year's cards without the content filter; every card without a profile.
        if (auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"))) {
            const Cards all = banks->get_mcq_flashcards(GENERAL_DECK);
            const bool has_profile = Services::find(QStringLiteral("Profile")) != nullptr;
            const std::string year = LearnerScope::year().toStdString();
            json kept = json::array();
            for (const json& card : *all) {
                const auto level = card.find("level");
                // With a profile, a card whose level is missing or not a string is left out.
                if (!has_profile || (level != card.end() && level->is_string() && level->get<std::string>() == year))
                    kept.push_back(card);
            }
            pool = std::make_shared<const json>(std::move(kept));
        }
    }
    json chosen = json::array();
    // The selection points into *pool, so the cards are copied while pool is still held.
    for (const json* card : daily_selection(*pool, Clock::instance().unix_seconds())) chosen.push_back(*card);
    Rounds rounds = _cards_to_rounds(chosen);
    return rounds.isEmpty() ? _empty_rounds(EMPTY_PROMPT, EMPTY_OPTION) : rounds;
}

int DailyChallengeGame::streak_bonus(int earned, qint64 streak, bool active) {
    if (!active || streak < 2) return 0;
    // For 150 earned, a streak of 3 adds 45, and a streak of 10 is capped at 7 and adds 105.
    // Halves round away from zero: 75 at streak 3 is 22.5, so 23.
    return int(std::lround(double(earned) * double(std::min<qint64>(streak, 7)) / 10.0));
}

int DailyChallengeGame::_bonus_xp(int earned) {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    if (!profile) return 0;
    const bool active = MetaCall::value(profile, "is_streak_active", {}, false).toBool();
    return streak_bonus(earned, profile->property("current_streak").toLongLong(), active);
}

void DailyChallengeGame::_on_finished() {
    SoundCues::play_sfx(QStringLiteral("timer_end"));
    SoundCues::vibrate_light();
    QObject* profile = Services::find(QStringLiteral("Profile"));
    // The sound and vibration above come with each finish, but the mark and the badge count are
    // skipped once the day is done, so replays do not count again.
    if (!profile || MetaCall::value(profile, "daily_challenge_done_today", {}, false).toBool()) return;
    MetaCall::call(profile, "mark_daily_done");
    if (QObject* badges = Services::find(QStringLiteral("Achievements"))) MetaCall::call(badges, "note_daily_challenge");
}
