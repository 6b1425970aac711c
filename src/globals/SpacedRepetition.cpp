/*
 * Keeps one JSON record per flashcard and schedules its next review from right and wrong answers.
 * The records are read from disk once at construction and then live in memory. Each counted answer
 * or error reason changes its record and writes the whole set back. The queries read only memory,
 * turning due time and ease into a sort key, a due test or a count. record_result has to come
 * before record_error_type for a card, since only the former creates a record.
 */
#include "globals/SpacedRepetition.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "globals/FlashcardManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

using nlohmann::json;

const QString SpacedRepetitionManager::SAVE_PATH = QStringLiteral("srs_state.json");

struct SpacedRepetitionManager::State {
    json records = json::object();  // sorted by card id, as the file wants
    // Reasons of each card in the order they were first counted (file order after a restart);
    // ties of dominant_error_type go to the earliest.
    std::unordered_map<std::string, std::vector<std::string>> error_order;
};

namespace {
double now_seconds() { return double(Clock::instance().unix_ms()) / 1000.0; }

// Loaded records are not validated: a field of the wrong type reads as its default.
double number(const json& record, const char* key, double fallback) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : fallback;
}

// A fractional count is cut toward zero, so 2.7 reads as 2.
std::int64_t whole(const json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    return it->is_number_integer() ? it->get<std::int64_t>() : std::int64_t(it->get<double>());
}

std::string key_of(const QString& card_id) { return card_id.toStdString(); }

// Lower values come first. A card two days overdue with ease 2.5 gets -2 - 0.5 = -2.5, ahead of an
// unseen card at -1.0; the same card due right now gets -0.5, and one due tomorrow 0.5. A lower
// ease pulls a card forward, and a record without a due time counts as due exactly now.
double priority_at(const json& records, const std::string& id, double now) {
    auto it = records.find(id);
    if (it == records.end()) return -1.0;
    const double due = number(*it, "due", now);
    const double ease = number(*it, "ease", SpacedRepetitionManager::START_EASE);
    return -((now - due) / SpacedRepetitionManager::DAY) - (3.0 - ease);
}

// A card without a record, or whose record has no numeric due time, is due at once.
bool due_at(const json& records, const std::string& id, double now) {
    auto it = records.find(id);
    return it == records.end() || now >= number(*it, "due", 0.0);
}
}  // namespace

SpacedRepetitionManager::SpacedRepetitionManager(QObject* parent) : QObject(parent), _s(std::make_unique<State>()) {
    _load();
}

// Defined here because the unique_ptr can delete State only where that type is complete.
SpacedRepetitionManager::~SpacedRepetitionManager() = default;

// On a failed read or parse the records stay an empty object, so every card counts as unseen.
void SpacedRepetitionManager::_load() {
    QByteArray bytes;
    if (Files::read_capped(Paths::user_file(SAVE_PATH), -1, &bytes) != Files::ReadStatus::Ok) return;
    json parsed;
    if (!JsonFile::parse(bytes, parsed) || !parsed.is_object()) {
        qCritical("SRS: corrupted state file");
        return;
    }
    _s->records = std::move(parsed);
    for (auto& [id, record] : _s->records.items()) {
        if (!record.is_object()) continue;
        auto types = record.find("error_types");
        if (types == record.end() || !types->is_object()) continue;
        auto& order = _s->error_order[id];
        // JSON objects iterate sorted by key, so after a load the tie order is alphabetical, not
        // the order of the earlier session.
        for (auto& entry : types->items()) order.push_back(entry.key());
    }
#ifndef QT_NO_DEBUG
    qDebug("SRS: loaded %d card records", int(_s->records.size()));
#endif
}

// Only records go to disk; error_order is rebuilt by _load. After a failed write the memory state
// stands, and the next save writes it in full.
void SpacedRepetitionManager::_save() {
    if (!Files::atomic_write(Paths::user_file(SAVE_PATH), JsonFile::dump_compact(_s->records)))
        qCritical("SRS: failed to save state");
}

void SpacedRepetitionManager::record_result(const QString& card_id, bool correct) {
    if (card_id.isEmpty()) return;
    const std::string id = key_of(card_id);
    const double now = now_seconds();
    // For an unknown id, operator[] inserts null, which the object check below turns into a fresh
    // record.
    json& record = _s->records[id];
    if (!record.is_object()) {
        record = {{"ease", START_EASE}, {"interval", 0.0}, {"reps", 0},  {"seen", 0},
                  {"correct", 0},       {"error_types", json::object()}, {"last_error_type", ""}};
    }
    const double ease = number(record, "ease", START_EASE);
    std::int64_t reps = whole(record, "reps");
    double interval = number(record, "interval", 0.0);
    if (correct) {
        ++reps;
        // Uses the ease from before this answer's raise: the first two correct answers in a row
        // give 1 and 3 days, and a third with a stored ease of 2.0 gives 3 * 2.0 = 6 days.
        interval = reps == 1 ? 1.0 : reps == 2 ? 3.0 : interval * ease;
        record["ease"] = std::min(MAX_EASE, ease + 0.1);
    } else {
        // A miss restarts the ladder at half a day, so the next correct answer gives 1 day again,
        // while the lowered ease slows later growth.
        reps = 0;
        interval = 0.5;
        record["ease"] = std::max(MIN_EASE, ease - 0.2);
    }
    record["reps"] = reps;
    record["interval"] = interval;
    record["due"] = now + interval * DAY;
    record["last"] = now;
    record["seen"] = whole(record, "seen") + 1;
    record["correct"] = whole(record, "correct") + (correct ? 1 : 0);
    auto types = record.find("error_types");
    if (types == record.end() || !types->is_object()) {
        record["error_types"] = json::object();
        // The order list must not outlive the counts it describes.
        _s->error_order.erase(id);
    }
    _save();
}

void SpacedRepetitionManager::record_error_type(const QString& card_id, const QString& error_type) {
    // Trimming serves only the blank test; the reason is stored as passed.
    if (card_id.isEmpty() || error_type.trimmed().isEmpty()) return;
    auto it = _s->records.find(key_of(card_id));
    if (it == _s->records.end() || !it->is_object()) return;
    const std::string reason = error_type.toStdString();
    json& types = (*it)["error_types"];
    if (!types.is_object()) types = json::object();
    auto& order = _s->error_order[it.key()];
    // Keeps each reason in the list once, at the position of its first count.
    if (!types.contains(reason) && std::find(order.begin(), order.end(), reason) == order.end())
        order.push_back(reason);
    types[reason] = whole(types, reason.c_str()) + 1;
    (*it)["last_error_type"] = reason;
    _save();
}

bool SpacedRepetitionManager::has_record(const QString& card_id) const {
    return _s->records.contains(key_of(card_id));
}

// Returns a copy, and an empty object for an unknown card.
json SpacedRepetitionManager::get_record(const QString& card_id) const {
    auto it = _s->records.find(key_of(card_id));
    return it == _s->records.end() ? json::object() : *it;
}

// A reference to the live records, so later answers show through it.
const json& SpacedRepetitionManager::all_records() const { return _s->records; }

bool SpacedRepetitionManager::is_due(const QString& card_id) const {
    return due_at(_s->records, key_of(card_id), now_seconds());
}

double SpacedRepetitionManager::priority(const QString& card_id) const {
    return priority_at(_s->records, key_of(card_id), now_seconds());
}

// Orders without filtering: cards not yet due are kept, behind more urgent ones. The stable sort
// leaves equal priorities, such as several unseen cards at -1.0, in their given order.
json SpacedRepetitionManager::get_due_first(const json& cards) const {
    if (!cards.is_array()) return json::array();
    // One "now" for the whole sort: a comparison that read the clock could contradict itself.
    const double now = now_seconds();
    std::vector<double> prio;
    prio.reserve(cards.size());
    for (const json& card : cards) prio.push_back(priority_at(_s->records, FlashcardManager::card_id(card), now));
    std::vector<std::size_t> order(cards.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return prio[a] < prio[b]; });
    json out = json::array();
    out.get_ref<json::array_t&>().reserve(cards.size());
    for (std::size_t i : order) out.push_back(cards[i]);
    return out;
}

// Unseen cards count as due, and a card listed twice counts twice.
int SpacedRepetitionManager::count_due(const json& cards) const {
    if (!cards.is_array()) return 0;
    const double now = now_seconds();
    int due = 0;
    for (const json& card : cards) due += due_at(_s->records, FlashcardManager::card_id(card), now) ? 1 : 0;
    return due;
}

// Covers only cards with a record, so unlike count_due it leaves out unseen cards.
json SpacedRepetitionManager::stats() const {
    const double now = now_seconds();
    int due = 0;
    for (const json& record : _s->records) due += record.is_object() && now >= number(record, "due", 0.0) ? 1 : 0;
    return json{{"tracked", _s->records.size()}, {"due", due}};
}

// The match is exact and case-sensitive; any other id gets the fallback label.
QString SpacedRepetitionManager::error_type_label(const QString& error_type) {
    static const struct {
        const char* id;
        const char* label;
    } labels[] = {
        {"concept", "عدم فهم الفكرة"},    {"calculation", "خطأ في الحساب"}, {"sign", "خطأ في الإشارة"},
        {"rule", "نسيان القاعدة"},        {"reading", "سوء قراءة السؤال"}, {"unknown", "لست متأكدًا"},
    };
    for (const auto& row : labels)
        if (error_type == QLatin1String(row.id)) return QString::fromUtf8(row.label);
    return QStringLiteral("سبب غير محدد");
}

QString SpacedRepetitionManager::dominant_error_type(const QString& card_id) const {
    const std::string id = key_of(card_id);
    auto it = _s->records.find(id);
    auto order = _s->error_order.find(id);
    if (it == _s->records.end() || !it->is_object() || order == _s->error_order.end()) return {};
    auto types = it->find("error_types");
    if (types == it->end() || !types->is_object()) return {};
    std::string best;
    double best_count = 0.0;
    for (const std::string& reason : order->second) {
        const double count = number(*types, reason.c_str(), 0.0);
        // The strict comparison keeps the earlier reason on a tie: with rule 2 then sign 2, rule
        // wins. If no count is above zero, the result is empty.
        if (count > best_count) {
            best = reason;
            best_count = count;
        }
    }
    return QString::fromStdString(best);
}
