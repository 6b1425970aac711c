#include "learner/review/SpacedRepetition.h"

#include "engine/Log.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"
#include "learner/review/FlashcardManager.h"

#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

using nlohmann::json;

const QString SpacedRepetitionManager::SAVE_PATH = QStringLiteral("srs_state.json");
const QString SpacedRepetitionManager::JOURNAL_PATH = QStringLiteral("srs_state.journal");

namespace {
struct Timing {
    bool has_due;
    double due;
    double ease;
};
}  // namespace

struct SpacedRepetitionManager::State {
    json records = json::object();  // sorted by card id, as the file wants
    // Reasons of each card in the order they were first counted (file order after a restart);
    // ties of dominant_error_type go to the earliest.
    std::unordered_map<std::string, std::vector<std::string>> error_order;
    // Each record's `"id":{...}` text, sorted by id, once made: a compaction serialises only the
    // records that changed since the last one.
    std::map<std::string, std::string> fragments;
    bool file_current = true;  // the file holds every record: no journal line since the last compaction
    qint64 journal_bytes = 0;
    // Due time and ease by card id, beside the records: ordering a deck costs a hash lookup per card.
    std::unordered_map<std::string, Timing> timing;
    QString set_aside_path;

    void index(const std::string& id, const json& record);

    std::string fragment(const std::string& id) const {
        const json::error_handler_t replace = json::error_handler_t::replace;
        return json(id).dump(-1, ' ', false, replace) + ':' + records.at(id).dump(-1, ' ', false, replace);
    }
};

namespace {
double now_seconds() { return double(Clock::instance().unix_ms()) / 1000.0; }

// Loaded records are not validated: a field of the wrong type reads as its default.
constexpr auto number = JsonFile::number_or;

std::int64_t whole(const json& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? 0 : Numbers::whole(*it, Numbers::COUNT);
}

// What each number of a record can be; a value outside is held to its range when loading.
struct Bound {
    const char* key;
    double low, high;
    bool count;  // a whole number
};
constexpr Bound BOUNDS[] = {
    {"ease", SpacedRepetitionManager::MIN_EASE, SpacedRepetitionManager::MAX_EASE, false},
    {"interval", 0.0, SpacedRepetitionManager::MAX_INTERVAL_DAYS, false},
    {"due", 0.0, double(Numbers::MAX_UNIX), false},
    {"last", 0.0, double(Numbers::MAX_UNIX), false},
    {"reps", 0.0, double(Numbers::MAX_COUNT), true},
    {"seen", 0.0, double(Numbers::MAX_COUNT), true},
    {"correct", 0.0, double(Numbers::MAX_COUNT), true},
};

// Holds one number to its bound; true when it had to change. Other types stay as they are: they
// read as their defaults when used.
bool hold(json& value, const Bound& bound) {
    if (!value.is_number()) return false;
    bool changed = false;
    if (bound.count) {
        const qint64 held = Numbers::whole(value, {qint64(bound.low), qint64(bound.high)}, 0, &changed);
        if (changed) value = held;
    } else {
        const double held = Numbers::real(value, bound.low, bound.high, bound.low, &changed);
        if (changed) value = held;
    }
    return changed;
}

// Holds the numbers of a loaded record to what they can mean; true when any had to change. One
// pass over the record's fields, as the load reads every record.
bool hold_numbers(json& record) {
    static constexpr Bound REASON_COUNT{"", 0.0, double(Numbers::MAX_COUNT), true};
    bool changed = false;
    for (auto field = record.begin(); field != record.end(); ++field) {
        json& value = field.value();
        if (value.is_object() && field.key() == "error_types") {
            for (json& count : value) changed = hold(count, REASON_COUNT) || changed;
            continue;
        }
        if (!value.is_number()) continue;
        for (const Bound& bound : BOUNDS) {
            if (field.key() != bound.key) continue;
            changed = hold(value, bound) || changed;
            break;
        }
    }
    return changed;
}

std::string key_of(const QString& card_id) { return card_id.toStdString(); }

using Timings = std::unordered_map<std::string, Timing>;

// Long-overdue and hard cards first; a card without a record ranks like one due now at ease 2.0.
double priority_at(const Timings& timing, const std::string& id, double now) {
    auto it = timing.find(id);
    if (it == timing.end()) return -1.0;
    const double due = it->second.has_due ? it->second.due : now;
    return -((now - due) / SpacedRepetitionManager::DAY) - (3.0 - it->second.ease);
}

bool due_at(const Timings& timing, const std::string& id, double now) {
    auto it = timing.find(id);
    return it == timing.end() || now >= (it->second.has_due ? it->second.due : 0.0);
}

// The card's id without a copy in the usual case of a text id.
template <class Use>
auto with_id(const json& card, Use use) {
    if (card.is_object()) {
        auto it = card.find("id");
        if (it != card.end() && it->is_string()) return use(it->get_ref<const std::string&>());
    }
    return use(FlashcardManager::card_id(card));
}
}  // namespace

void SpacedRepetitionManager::State::index(const std::string& id, const json& record) {
    auto due = record.find("due");
    const bool has_due = due != record.end() && due->is_number();
    timing[id] = Timing{has_due, has_due ? due->get<double>() : 0.0, number(record, "ease", START_EASE)};
}

SpacedRepetitionManager::SpacedRepetitionManager(QObject* parent) : QObject(parent), _s(std::make_unique<State>()) {
    _load();
}


void SpacedRepetitionManager::_apply_loaded(const std::string& id, json& record, QStringList& held) {
    _s->error_order.erase(id);
    if (!record.is_object()) return;
    if (hold_numbers(record) && held.size() < 5 && !held.contains(QString::fromStdString(id)))
        held << QString::fromStdString(id);
    _s->index(id, record);
    auto types = record.find("error_types");
    if (types == record.end() || !types->is_object()) return;
    auto& order = _s->error_order[id];
    for (auto& entry : types->items()) order.push_back(entry.key());
}

void SpacedRepetitionManager::_load() {
    // A file that cannot be used is kept aside: the next answer would otherwise save over every
    // record it holds.
    const QString path = Paths::user_file(SAVE_PATH);
    json parsed;
    QStringList held;
    if (StoreFile::load_store("SRS", path, parsed, MAX_BYTES, &_s->set_aside_path, "SRS: corrupted state file") ==
        StoreFile::Load::Ok) {
        _s->records = std::move(parsed);
        for (auto& [id, record] : _s->records.items()) _apply_loaded(id, record, held);
        // The records go on with their numbers held, and are saved so at once; the file as it was is kept.
        if (!held.isEmpty() &&
            StoreFile::set_aside_if_bad("SRS", path, {QStringLiteral("records ") + held.join(QStringLiteral(", "))},
                                        &_s->set_aside_path))
            _s->file_current = false;
    }
    _replay_journal();
    if (!_s->file_current && !held.isEmpty()) compact();
#ifndef QT_NO_DEBUG
    qCDebug(lcLoad, "SRS: loaded %d card records", int(_s->records.size()));
#endif
}

// Each journal line is one object {"<card id>": <whole record>}, newest last. A last line without
// its line feed is an append cut short by a crash: its answer never returned, so it is dropped (and
// cut off, so the next line starts clean). Any other unreadable line means the journal was damaged:
// the lines before it are used and the journal is kept aside, as a bad file is.
void SpacedRepetitionManager::_replay_journal() {
    const QString path = Paths::user_file(JOURNAL_PATH);
    QByteArray text;
    const Files::ReadStatus read = Files::read_capped(path, MAX_BYTES, &text);
    if (read == Files::ReadStatus::Missing) return;
    if (read != Files::ReadStatus::Ok) {
        StoreFile::keep_aside("SRS", path, read == Files::ReadStatus::TooLarge ? QStringLiteral("too large")
                                                                                : QStringLiteral("unreadable"));
        return;
    }
    QStringList held;
    qsizetype start = 0;
    QString damage;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0) break;  // the torn tail
        json line;
        if (!JsonFile::parse(QByteArray::fromRawData(text.constData() + start, end - start), line) || !line.is_object() || line.size() != 1 || !line.begin()->is_object()) {
            damage = QStringLiteral("damaged at byte %1").arg(start);
            break;
        }
        const std::string id = line.begin().key();
        _s->records[id] = std::move(*line.begin());
        _s->fragments.erase(id);
        _apply_loaded(id, _s->records[id], held);
        _s->file_current = false;
        start = end + 1;
    }
    if (!damage.isEmpty()) {
        StoreFile::keep_aside("SRS", path, damage);
        _s->journal_bytes = 0;
    } else if (start < text.size()) {
        QFile torn(path);
        if (!torn.resize(start)) StoreFile::keep_aside("SRS", path, QStringLiteral("cut short"));
        _s->journal_bytes = start;
    } else {
        _s->journal_bytes = text.size();
    }
    // Numbers held on replay stay held in memory; the next compaction writes them so.
    if (!held.isEmpty()) qWarning("SRS: journal records %s held to their ranges", qPrintable(held.join(", ")));
}

QString SpacedRepetitionManager::set_aside_path() const { return _s->set_aside_path; }

void SpacedRepetitionManager::compact() {
    if (_s->file_current) return;
    // The first compaction serialises every record; later ones only those that changed.
    for (const auto& [id, record] : _s->records.items()) {
        auto made = _s->fragments.lower_bound(id);
        if (made == _s->fragments.end() || made->first != id) _s->fragments.emplace_hint(made, id, _s->fragment(id));
    }
    // The same bytes as dumping the whole (sorted, compact) object.
    QByteArray text;
    text.reserve(qsizetype(_s->fragments.size() * 192 + 2));
    text.append('{');
    bool first = true;
    for (const auto& [id, fragment] : _s->fragments) {
        if (!first) text.append(',');
        first = false;
        text.append(fragment.data(), qsizetype(fragment.size()));
    }
    text.append('}');
    if (!Files::atomic_write(Paths::user_file(SAVE_PATH), text)) {
        qCritical("SRS: failed to save state");
        return;  // the journal still holds every change
    }
    // A crash before the journal is emptied only replays records the file already holds. It is
    // emptied, not removed, so the next answer's append need not sync the folder for a new file.
    const QString journal = Paths::user_file(JOURNAL_PATH);
    if (_s->journal_bytes > 0 || QFileInfo(journal).size() > 0) Files::atomic_write(journal, {});
    _s->journal_bytes = 0;
    _s->file_current = true;
}

void SpacedRepetitionManager::_save(const std::string& changed_id) {
    _s->file_current = false;
    std::string& fragment = _s->fragments[changed_id];
    fragment = _s->fragment(changed_id);
    QByteArray line;
    line.reserve(qsizetype(fragment.size() + 3));
    line.append('{');
    line.append(fragment.data(), qsizetype(fragment.size()));
    line.append("}\n");
    if (Files::append_synced(Paths::user_file(JOURNAL_PATH), line)) {
        _s->journal_bytes += line.size();
        if (_s->journal_bytes > MAX_JOURNAL_BYTES) compact();
        return;
    }
    qWarning("SRS: cannot append to the journal; saving the whole file");
    compact();
}

SpacedRepetitionManager::~SpacedRepetitionManager() { compact(); }

void SpacedRepetitionManager::record_result(const QString& card_id, bool correct) {
    if (card_id.isEmpty()) return;
    const std::string id = key_of(card_id);
    const double now = now_seconds();
    json& record = _s->records[id];
    if (!record.is_object()) {
        record = {{"ease", START_EASE}, {"interval", 0.0}, {"reps", 0},  {"seen", 0},
                  {"correct", 0},       {"error_types", json::object()}, {"last_error_type", ""}};
    }
    const double ease = number(record, "ease", START_EASE);
    std::int64_t reps = whole(record, "reps");
    double interval = number(record, "interval", 0.0);
    if (correct) {
        reps = Numbers::add(reps, 1);
        interval = std::min(MAX_INTERVAL_DAYS, reps == 1 ? 1.0 : reps == 2 ? 3.0 : interval * ease);
        record["ease"] = std::min(MAX_EASE, ease + 0.1);
    } else {
        reps = 0;
        interval = 0.5;
        record["ease"] = std::max(MIN_EASE, ease - 0.2);
    }
    record["reps"] = reps;
    record["interval"] = interval;
    record["due"] = now + interval * DAY;
    record["last"] = now;
    record["seen"] = Numbers::add(whole(record, "seen"), 1);
    record["correct"] = Numbers::add(whole(record, "correct"), correct ? 1 : 0);
    auto types = record.find("error_types");
    if (types == record.end() || !types->is_object()) {
        record["error_types"] = json::object();
        _s->error_order.erase(id);
    }
    _s->index(id, record);
    _save(id);
}

void SpacedRepetitionManager::record_error_type(const QString& card_id, const QString& error_type) {
    if (card_id.isEmpty() || error_type.trimmed().isEmpty()) return;
    auto it = _s->records.find(key_of(card_id));
    if (it == _s->records.end() || !it->is_object()) return;
    const std::string reason = error_type.toStdString();
    json& types = (*it)["error_types"];
    if (!types.is_object()) types = json::object();
    auto& order = _s->error_order[it.key()];
    if (!types.contains(reason) && std::find(order.begin(), order.end(), reason) == order.end())
        order.push_back(reason);
    types[reason] = Numbers::add(whole(types, reason.c_str()), 1);
    (*it)["last_error_type"] = reason;
    _save(it.key());
}

bool SpacedRepetitionManager::has_record(const QString& card_id) const {
    return _s->records.contains(key_of(card_id));
}

json SpacedRepetitionManager::get_record(const QString& card_id) const {
    auto it = _s->records.find(key_of(card_id));
    return it == _s->records.end() ? json::object() : *it;
}

const json& SpacedRepetitionManager::all_records() const { return _s->records; }

bool SpacedRepetitionManager::is_due(const QString& card_id) const {
    return due_at(_s->timing, key_of(card_id), now_seconds());
}

double SpacedRepetitionManager::priority(const QString& card_id) const {
    return priority_at(_s->timing, key_of(card_id), now_seconds());
}

std::vector<const json*> SpacedRepetitionManager::get_due_first(const json& cards) const {
    std::vector<const json*> list;
    if (!cards.is_array()) return list;
    list.reserve(cards.size());
    for (const json& card : cards) list.push_back(&card);
    return get_due_first(std::move(list));
}

std::vector<const json*> SpacedRepetitionManager::get_due_first(std::vector<const json*> cards) const {
    // One "now" for the whole sort: a comparison that read the clock could contradict itself.
    const double now = now_seconds();
    std::vector<std::pair<double, const json*>> keyed;
    keyed.reserve(cards.size());
    for (const json* card : cards)
        keyed.emplace_back(with_id(*card, [&](const std::string& id) { return priority_at(_s->timing, id, now); }), card);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) cards[i] = keyed[i].second;
    return cards;
}

int SpacedRepetitionManager::count_due(const json& cards) const {
    if (!cards.is_array()) return 0;
    const double now = now_seconds();
    int due = 0;
    for (const json& card : cards)
        due += with_id(card, [&](const std::string& id) { return due_at(_s->timing, id, now); }) ? 1 : 0;
    return due;
}

json SpacedRepetitionManager::stats() const {
    const double now = now_seconds();
    int due = 0;
    for (const json& record : _s->records) due += record.is_object() && now >= number(record, "due", 0.0) ? 1 : 0;
    return json{{"tracked", _s->records.size()}, {"due", due}};
}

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
        if (count > best_count) {
            best = reason;
            best_count = count;
        }
    }
    return QString::fromStdString(best);
}
