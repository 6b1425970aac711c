/*
 * Requests for a view go through _bank, which finds the bank in the cache or reads, parses and
 * stores it, evicting older banks when the total charge passes the budget. Type views are picked
 * out of the full list on first request and kept in the bank; filtered views are built on top of
 * those and rebuilt when the learner context changes. A bank that can't be loaded yields a shared
 * empty array. Callers hold shared pointers, so a view they already have outlives the eviction of
 * its bank.
 */
#include "learner/review/FlashcardManager.h"

#include "learner/progress/ContentTags.h"
#include "learner/progress/ContentFilter.h"

#include "engine/Log.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"

#include <nlohmann/json.hpp>

#include <list>
#include <unordered_map>

using nlohmann::json;

// A null view pointer means "not built yet"; a view with no matching cards is a non-null empty
// array, so it isn't built again.
struct FlashcardManager::Bank {
    Cards all;
    Cards mcq;
    Cards open;
    Cards input;
    // The filtered views of all, mcq and input, each with the filter context it was made for.
    struct Filtered {
        QString context;
        Cards cards;
    };
    // Indexed by FilteredView, so the array length must match that enum.
    Filtered filtered[3];
    // Counts the file text alone; the views built later add nothing to it.
    qint64 charge = 0;
    // This bank's own node in State::order, which lets a cache hit move it without searching the
    // list.
    std::list<QString>::iterator place;
};

// Each key in banks has one entry in order, and total is the sum of the banks' charges; loading
// and evicting must change all three together.
struct FlashcardManager::State {
    std::unordered_map<QString, Bank> banks;
    std::list<QString> order;  // least recently used first
    qint64 total = 0;
    int reads = 0;
};

namespace {
const FlashcardManager::Cards& empty_cards() {
    static const FlashcardManager::Cards none = std::make_shared<const json>(json::array());
    return none;
}

// The bank's length in characters: UTF-8 bytes that start a character.
qint64 characters(const QByteArray& utf8) {
    qint64 n = 0;
    // Continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, where C3 counts and A9
    // doesn't, giving 1.
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Copies the matching cards into a new array and drops entries that aren't objects, so keep only
// ever sees objects.
template <class Keep>
FlashcardManager::Cards select(const json& all, Keep keep) {
    json out = json::array();
    if (all.is_array())
        for (const json& card : all)
            if (card.is_object() && keep(card)) out.push_back(card);
    return std::make_shared<const json>(std::move(out));
}

bool is_input(const json& card) {
    auto it = card.find("validation");
    return it != card.end() && *it == "input";
}

enum FilteredView { ALL_VIEW = 0, MCQ_VIEW = 1, INPUT_VIEW = 2 };
}  // namespace

// The content filter when it exists; the list unfiltered otherwise. A filtered view is kept with
// what the filter's answer depends on (the learner's year and stream, and the curriculum rules
// being there), so a quiz asking again for the same learner reuses it.
FlashcardManager::Cards FlashcardManager::_filtered(Bank& bank, int view, const Cards& cards) {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    // Nothing is stored without a filter, so a filter that appears later still gets its view
    // built.
    if (!filter || !cards->is_array()) return cards;
    const QString context = filter->current_year() + QLatin1Char('|') + filter->current_filiere() +
                            (Services::find(QStringLiteral("Curriculum")) ? QLatin1String("|rules") : QLatin1String("|none"));
    Bank::Filtered& kept = bank.filtered[view];
    // The context alone decides reuse, because the list behind each view doesn't change while the
    // bank is cached.
    if (kept.cards && kept.context == context) return kept.cards;
    json out = json::array();
    for (const json& card : *cards)
        if (card.is_object() && filter->passes(ContentTags::of(card))) out.push_back(card);
    kept = {context, std::make_shared<const json>(std::move(out))};
    return kept.cards;
}

FlashcardManager::FlashcardManager(QObject* parent) : QObject(parent), _s(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
FlashcardManager::~FlashcardManager() = default;

bool FlashcardManager::is_mcq(const json& card) {
    if (!card.is_object()) return false;
    auto validation = card.find("validation");
    // A card without "validation" can still be multiple choice, provided it has a non-empty
    // options array.
    if (validation != card.end() && *validation != "mcq") return false;
    auto options = card.find("options");
    return options != card.end() && options->is_array() && !options->empty();
}

// Needs "validation" to be present, so a card with neither that nor options is in neither view,
// while an "input" card counts as open too.
bool FlashcardManager::is_open_problem(const json& card) {
    if (!card.is_object()) return false;
    auto validation = card.find("validation");
    return validation != card.end() && *validation != "mcq";
}

std::string FlashcardManager::card_id(const json& card) {
    if (!card.is_object()) return {};
    auto it = card.find("id");
    if (it == card.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // Other JSON values become their JSON text, so the number 12 gives "12"; strings are returned
    // above because dump would add quotes.
    return it->dump();
}

// Returns null on failure and caches nothing, so the next request tries the file again. The
// pointer is good only until a later load evicts that bank.
FlashcardManager::Bank* FlashcardManager::_bank(const QString& file_name) {
    auto cached = _s->banks.find(file_name);
    if (cached != _s->banks.end()) {
        // Splicing moves the node to the most recently used end and leaves the stored iterator
        // valid.
        _s->order.splice(_s->order.end(), _s->order, cached->second.place);
        return &cached->second;
    }
    const QString path = QStringLiteral("flashcards/") + file_name + QStringLiteral(".json");
    if (!Paths::packaged_exists(path)) {
        qCritical("%s", qUtf8Printable(QStringLiteral("FlashcardManager: File not found -> ") + path));
        return nullptr;
    }
    QByteArray text;
    const Files::ReadStatus read = Files::read_capped(Paths::packaged(path), MAX_BANK_BYTES, &text);
    if (read != Files::ReadStatus::Ok) {
        qCritical("%s", qUtf8Printable(QStringLiteral("FlashcardManager: Cannot open -> ") + path));
        return nullptr;
    }
    // Counted before parsing, so a file with broken JSON also counts as a read.
    ++_s->reads;
    json parsed;
    // A bank is a list of cards; any other JSON is as unusable as broken JSON.
    if (!JsonFile::parse(text, parsed, MAX_BANK_BYTES) || !parsed.is_array()) {
        qCritical("%s", qUtf8Printable(QStringLiteral("FlashcardManager: JSON Parse Error in ") + path));
        return nullptr;
    }
    Bank bank;
    bank.all = std::make_shared<const json>(std::move(parsed));
    bank.charge = characters(text);
    bank.place = _s->order.insert(_s->order.end(), file_name);
    _s->total += bank.charge;
    // References to unordered_map elements survive rehashing and the erasure of other entries, so
    // this pointer stays good through the eviction below.
    Bank* loaded = &_s->banks.emplace(file_name, std::move(bank)).first->second;
    // Evict the least recently used, never the bank just loaded.
    while (_s->total > CACHE_BUDGET_BYTES && _s->banks.size() > 1) {
        // With banks of 3,000,000 and then 2,000,000 characters, the total of 5,000,000 exceeds
        // 4,194,304, so the first goes and 2,000,000 remains. A single bank over the budget stays.
        auto victim = _s->order.begin();
        if (*victim == file_name) ++victim;
        auto it = _s->banks.find(*victim);
        _s->total -= it->second.charge;
        _s->banks.erase(it);
        _s->order.erase(victim);
    }
#ifndef QT_NO_DEBUG
    qCDebug(lcLoad, "FlashcardManager: Loaded %s successfully.", qUtf8Printable(file_name));
#endif
    return loaded;
}

void FlashcardManager::preload_flashcards_file(const QString& file_name) { _bank(file_name); }

FlashcardManager::Cards FlashcardManager::get_all_flashcards(const QString& file_name) {
    Bank* bank = _bank(file_name);
    return bank ? bank->all : empty_cards();
}

FlashcardManager::Cards FlashcardManager::get_mcq_flashcards(const QString& file_name) {
    Bank* bank = _bank(file_name);
    if (!bank) return empty_cards();
    if (!bank->mcq) bank->mcq = select(*bank->all, is_mcq);
    return bank->mcq;
}

FlashcardManager::Cards FlashcardManager::get_open_problems(const QString& file_name) {
    Bank* bank = _bank(file_name);
    if (!bank) return empty_cards();
    if (!bank->open) bank->open = select(*bank->all, is_open_problem);
    return bank->open;
}

FlashcardManager::Cards FlashcardManager::get_filtered_flashcards(const QString& file_name) {
    Bank* bank = _bank(file_name);
    return bank ? _filtered(*bank, ALL_VIEW, bank->all) : empty_cards();
}

FlashcardManager::Cards FlashcardManager::get_filtered_mcq(const QString& file_name) {
    Bank* bank = _bank(file_name);
    if (!bank) return empty_cards();
    if (!bank->mcq) bank->mcq = select(*bank->all, is_mcq);
    return _filtered(*bank, MCQ_VIEW, bank->mcq);
}

FlashcardManager::Cards FlashcardManager::get_filtered_input_problems(const QString& file_name) {
    Bank* bank = _bank(file_name);
    if (!bank) return empty_cards();
    if (!bank->input) bank->input = select(*bank->all, is_input);
    return _filtered(*bank, INPUT_VIEW, bank->input);
}

// Leaves the eviction order as it is, unlike the getters.
bool FlashcardManager::is_cached(const QString& file_name) const { return _s->banks.count(file_name) > 0; }

qint64 FlashcardManager::cached_charge() const { return _s->total; }

int FlashcardManager::file_reads() const { return _s->reads; }
