// The reply cache, the solution bank and the photo counts of the AI service.
#include "teacher/AIServiceManager.h"

#include "cloud/SharedSolutionsBridge.h"
#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"
#include "teacher/AICrypto.h"
#include "teacher/TeacherDailyBudget.h"

#include <QFile>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace {
constexpr char COMPONENT[] = "AI";
constexpr char PHOTO_SECTION[] = "photos";

// Null when there is no such service or when it does not implement the bridge; callers then work
// with the local bank alone.
SharedSolutionsBridge* shared_solutions() {
    return dynamic_cast<SharedSolutionsBridge*>(Services::find(QStringLiteral("Backend")));
}

// Keeps surrounding blanks. A null, as the bank loader passes for a missing hash, becomes an empty
// text.
QString text_of(const nlohmann::json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}
}  // namespace

// Reply cache ---------------------------------------------------------------------------------

QString AIServiceManager::_cache_key(const QString& mode, const QByteArray& payload) {
    // The control character marks where the mode ends. Without it, mode "ab" with payload "c" and
    // mode "a" with payload "bc" would hash the same bytes.
    return AICrypto::salted_hash(mode.toUtf8() + QString(QChar(0x0001)).toUtf8() + payload);
}

// The model is part of the key, so a reply from one model is not served after a switch to another.
// The caller must pass the body with sorted keys and no extra spacing, or equal requests get
// different keys.
QString AIServiceManager::_request_cache_key(const QByteArray& compact_sorted_body) const {
    return _cache_key(QStringLiteral("gemini|") + _model, compact_sorted_body);
}

// An empty text means a miss, which is unambiguous because _cache_put() refuses blank replies. A
// hit does not move the entry, so its place in the eviction order depends on when it was written,
// not on when it was last read.
QString AIServiceManager::_cache_get(const QString& key) {
    _ensure_cache();
    auto it = _cache_index.find(key.toStdString());
    return it == _cache_index.end() ? QString() : QString::fromStdString(it->second->second);
}

void AIServiceManager::_cache_put(const QString& key, const QString& value) {
    if (key.isEmpty() || value.trimmed().isEmpty()) return;
    _ensure_cache();
    std::string k = key.toStdString();
    if (auto it = _cache_index.find(k); it != _cache_index.end()) {
        // The list node goes first, since its iterator is read from the index entry erased next.
        // The new value is then appended, so a rewritten reply counts as the newest.
        _cache_order.erase(it->second);
        _cache_index.erase(it);
    }
    _cache_order.emplace_back(k, value.toStdString());
    // The list received a copy of k above, so it can be moved here. The index may hold list
    // iterators because adding or removing other nodes leaves them valid; a vector would not allow
    // this.
    _cache_index.emplace(std::move(k), std::prev(_cache_order.end()));
    _save_cache();
}

int AIServiceManager::cache_size() {
    _ensure_cache();
    return int(_cache_order.size());
}

// Runs from the next entry to be evicted to the last one written.
QStringList AIServiceManager::cache_keys() {
    _ensure_cache();
    QStringList keys;
    for (const auto& [key, value] : _cache_order) keys << QString::fromStdString(key);
    return keys;
}

void AIServiceManager::_load_cache() {
    // Set before the early return below, so a missing or unreadable file gives an empty cache for
    // this run instead of a new read at each access.
    _cache_loaded = true;
    _cache_order.clear();
    _cache_index.clear();
    // The file is written with its keys sorted, so the sorted order of the reader is the file's.
    nlohmann::json file;
    const QString path = Paths::user_file(CACHE_FILE);
    if (StoreFile::load_store(COMPONENT, path, file, STORE_MAX_BYTES, nullptr) != StoreFile::Load::Ok) return;
    bool unusable = false;
    for (auto& [key, value] : file.items()) {
        if (!value.is_string() || key.empty()) {
            unusable = true;
            continue;
        }
        // Moves the reply out of the parsed document, which avoids holding megabytes twice. Loaded
        // entries stand in key order ahead of whatever is put later, so eviction reaches them
        // first.
        _cache_order.emplace_back(key, std::move(value.get_ref<std::string&>()));
        _cache_index.emplace(key, std::prev(_cache_order.end()));
    }
    // What cannot be used is kept in the file set aside, not lost at the next write.
    if (unusable) StoreFile::set_aside_if_bad(COMPONENT, path, {QStringLiteral("entries")}, nullptr);
}

void AIServiceManager::_save_cache() {
    // Drops from the front until the limit holds: with 200001 entries one goes. The index entry is
    // erased first, as its key is read from the list node that pop_front() destroys.
    while (_cache_order.size() > size_t(_CACHE_MAX)) {
        _cache_index.erase(_cache_order.front().first);
        _cache_order.pop_front();
    }
    // Written straight from the entries, keys sorted: no copy of every reply in a JSON value.
    std::vector<const std::pair<std::string, std::string>*> sorted;
    sorted.reserve(_cache_order.size());
    // Estimates the output size: 2 for the braces and 6 an entry for four quotes, a colon and a
    // comma. One entry with a 64-byte key and a 1000-byte reply gives 1072, and the sixteenth
    // added below for escapes makes it 1139. A low estimate costs a reallocation, not correctness.
    size_t bytes = 2;
    for (const auto& entry : _cache_order) {
        sorted.push_back(&entry);
        bytes += entry.first.size() + entry.second.size() + 6;
    }
    // Sorts pointers, so the strings stay in place and _cache_order keeps its eviction order. The
    // pointers hold as long as the list is not changed before the text is built.
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string text;
    text.reserve(bytes + bytes / 16);
    text += '{';
    for (const auto* entry : sorted) {
        // The text is longer than the opening brace from the second entry on, so no comma precedes
        // the first.
        if (text.size() > 1) text += ',';
        JsonFile::append_quoted(text, entry->first);
        text += ':';
        JsonFile::append_quoted(text, entry->second);
    }
    text += '}';
    // By the writer thread: a reply is not held up by the device. A failed write is silent, and
    // memory keeps the reply for this run.
    Files::atomic_write_later(Paths::user_file(CACHE_FILE), QByteArray(text.data(), qsizetype(text.size())));
}

void AIServiceManager::clear_cache() {
    _ensure_cache();  // an unreadable file is kept aside before the empty one replaces it
    _cache_order.clear();
    _cache_index.clear();
    Files::atomic_write_later(Paths::user_file(CACHE_FILE), QByteArrayLiteral("{}"));
}

// Solution bank -------------------------------------------------------------------------------

QString AIServiceManager::_qhash(const QString& statement) {
    // Blanks around the statement do not change the hash, but a change inside it does. An empty
    // hash stands for "statement unknown" and switches the version check off.
    const QString trimmed = statement.trimmed();
    return trimmed.isEmpty() ? QString() : AICrypto::salted_hash(trimmed.toUtf8());
}

// The version check needs both sides: a caller without a statement, or an entry saved without a
// hash, gets the solution by id alone. A mismatch looks to the caller just like nothing saved.
QString AIServiceManager::get_saved_solution(const QString& exercise_id, const QString& statement) const {
    if (exercise_id.isEmpty()) return {};
    auto it = _bank.find(exercise_id);
    if (it == _bank.end() || it->second.solution.trimmed().isEmpty()) return {};
    // A solution written for another version of the exercise is not this one's.
    if (!statement.trimmed().isEmpty() && !it->second.qhash.isEmpty() && _qhash(statement) != it->second.qhash)
        return {};
    return it->second.solution.trimmed();
}

void AIServiceManager::save_solution(const QString& exercise_id, const QString& text, const QString& statement) {
    if (exercise_id.isEmpty() || text.trimmed().isEmpty()) return;
    const QString qhash = _qhash(statement);
    // Stored locally first, so the solution is kept even when there is no backend to push to. The
    // text goes in untrimmed and is trimmed when it is read.
    _store_solution(exercise_id, {text, qhash, Clock::instance().unix_seconds()});
    _push_solution_to_cloud(exercise_id, qhash, text);
}

// The bank holds one entry per exercise, so a solution for a new wording replaces the one for the
// old. The whole bank is written out each time.
void AIServiceManager::_store_solution(const QString& exercise_id, const Solution& entry) {
    _bank[exercise_id] = entry;
    _save_solbank();
}

void AIServiceManager::_push_solution_to_cloud(const QString& exercise_id, const QString& qhash,
                                               const QString& solution) const {
    if (SharedSolutionsBridge* backend = shared_solutions()) backend->push_solution(exercise_id, qhash, solution);
}

void AIServiceManager::fetch_solution(const QString& exercise_id, const QString& statement,
                                      std::function<void(const QString&)> done) {
    // A saved solution whose hash does not match comes back empty here, so the backend is asked in
    // that case too.
    const QString saved = get_saved_solution(exercise_id, statement);
    SharedSolutionsBridge* backend = shared_solutions();
    // In this branch done runs before the method returns, with an empty text when there is neither
    // a saved solution nor a backend. Callers must be ready for that.
    if (!saved.isEmpty() || !backend) {
        if (done) done(saved);
        return;
    }
    // The backend's answer may come after this object is destroyed. The guarded pointer turns null
    // then, whereas a captured this would dangle.
    QPointer<AIServiceManager> self(this);
    backend->fetch_solution(exercise_id, [self, exercise_id, statement, done](const QString& solution, const QString& qhash) {
        if (!self) return;
        const QString text = solution.trimmed();
        // An empty answer is not stored, so it cannot replace what the bank already has for this
        // exercise.
        if (text.isEmpty()) {
            if (done) done({});
            return;
        }
        // Goes through _store_solution() and not save_solution(), which would push the fetched
        // text straight back to the backend.
        self->_store_solution(exercise_id, {text, qhash, Clock::instance().unix_seconds()});
        // Stored either way; shown only for the statement it was written for.
        const bool other = !statement.trimmed().isEmpty() && !qhash.isEmpty() && _qhash(statement) != qhash;
        if (done) done(other ? QString() : text);
    });
}

void AIServiceManager::_load_solution_bank() {
    _bank.clear();
    nlohmann::json file;
    const QString path = Paths::user_file(BANK_FILE);
    if (StoreFile::load_store(COMPONENT, path, file, STORE_MAX_BYTES, nullptr) != StoreFile::Load::Ok) return;
    QStringList bad;
    for (const auto& item : file.items()) {
        const nlohmann::json& value = item.value();  // a plain reference: lambdas capture it
        const QString id = QString::fromStdString(item.key());
        if (value.is_string()) {  // the older form: the bare text
            // The bare form carries no hash or time, so the entry matches whatever statement is
            // asked for. The next save writes it in the object form.
            _bank[id] = {text_of(value), {}, 0};
            continue;
        }
        // Gives null for an absent field, so the checks below treat a missing field and an
        // explicit null alike. It may be called on objects only, hence the is_object() tests.
        const auto field = [&value](const char* name) {
            auto it = value.find(name);
            return it == value.end() ? nlohmann::json() : *it;
        };
        const nlohmann::json solution = value.is_object() ? field("solution") : nlohmann::json();
        const nlohmann::json qhash = value.is_object() ? field("qhash") : nlohmann::json();
        const nlohmann::json ts = value.is_object() ? field("ts") : nlohmann::json();
        // The solution must be a text, while the hash and time may be missing but not of a wrong
        // type: {"solution": "x", "ts": "5"} is rejected as a whole.
        if (id.isEmpty() || !solution.is_string() || !(qhash.is_null() || qhash.is_string()) ||
            !(ts.is_null() || ts.is_number())) {
            // At most eight ids are collected for the report; further bad entries are still
            // skipped.
            if (bad.size() < 8) bad << (id.isEmpty() ? QStringLiteral("an empty id") : id);
            continue;
        }
        _bank[id] = {text_of(solution), text_of(qhash), Numbers::whole(ts, Numbers::UNIX)};
    }
    // Has to happen before a save, since _save_solbank() writes what is in _bank and the skipped
    // entries are not there.
    StoreFile::set_aside_if_bad(COMPONENT, path, bad, nullptr);
}

void AIServiceManager::_save_solbank() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, entry] : _bank)
        object[id.toStdString()] = {{"solution", entry.solution.toStdString()},
                                    {"qhash", entry.qhash.toStdString()},
                                    {"ts", entry.ts}};
    // The text is built here and handed over complete, so later changes to _bank cannot mix into a
    // write that is still waiting.
    Files::atomic_write_later(Paths::user_file(BANK_FILE), JsonFile::dump_compact(object));
}

// Daily budget and photo counts -----------------------------------------------------------------

int AIServiceManager::remaining_today() const { return TeacherDailyBudget::remaining(); }

bool AIServiceManager::_reserve_teacher_attempt() const { return TeacherDailyBudget::reserve(); }

QString AIServiceManager::_today_str() { return Clock::instance().today(); }

// Hashing gives each account its own file with a name made of plain hex digits, whatever
// characters the owner's id contains.
QString AIServiceManager::photo_file_of(const QString& owner) {
    return Paths::user_file(QStringLiteral("photo_quota_v2_") + Crypto::sha256_hex(owner.toUtf8()) +
                            QStringLiteral(".cfg"));
}

AIServiceManager::PhotoCounts AIServiceManager::_photo_load() const {
    PhotoCounts counts;
    counts.owner = TeacherDailyBudget::owner();
    const QString today = _today_str();
    // The starting point for the early returns: nothing used, counted from today. The empty owner
    // returned next is what _photo_allow() and _photo_note() test.
    counts.corr_day = counts.ocr_day = today;
    if (counts.owner.isEmpty()) return counts;
    ConfigFile file;
    const QString own = photo_file_of(counts.owner);
    // The older shared file is consulted until the account has a file of its own, which the first
    // _photo_save() creates.
    ConfigFile::Load loaded = QFile::exists(own) ? file.load_store(COMPONENT, own)
                                                 : file.read(Paths::user_file(LEGACY_PHOTO_FILE));
    if (loaded == ConfigFile::Load::Missing) return counts;
    const QString section = QString::fromLatin1(PHOTO_SECTION);
    // Counts that name another account are not applied to this one. The flag is raised only when
    // they came from the account's own file, as the shared one may well belong to someone else and
    // is not written here.
    if (file.get_value(section, QStringLiteral("key")).toString() != counts.owner) {
        counts.foreign_own_file = QFile::exists(own);
        return counts;
    }
    const auto read = [&](const char* count_key, const char* day_key, qint64& count, QString& day) {
        day = file.get_value(section, QString::fromLatin1(day_key)).toString();
        count = Numbers::whole(file.get_value(section, QString::fromLatin1(count_key)), Numbers::COUNT);
        // Days are compared as text, which relies on a form in which later days sort later. A
        // count of 2 from yesterday becomes 0 for today; a day later than today, as after the
        // clock was set back, is kept for the callers to refuse.
        if (day.isEmpty() || day < today) {
            count = 0;
            day = today;
        }
    };
    read("corr_count", "corr_day", counts.corr_count, counts.corr_day);
    read("ocr_count", "ocr_day", counts.ocr_count, counts.ocr_day);
    return counts;
}

void AIServiceManager::_photo_save(const PhotoCounts& counts) const {
    const QString path = photo_file_of(counts.owner);
    // Counts of another account under this name are kept aside, never written over.
    if (counts.foreign_own_file) StoreFile::keep_aside(COMPONENT, path, QStringLiteral("of another account"));
    // Both pairs of counts are written although one changes, because the new store begins empty.
    // The owner goes in with them, as _photo_load() checks it before using the counts.
    ConfigFile file;
    const QString section = QString::fromLatin1(PHOTO_SECTION);
    file.set_value(section, QStringLiteral("key"), counts.owner);
    file.set_value(section, QStringLiteral("corr_count"), counts.corr_count);
    file.set_value(section, QStringLiteral("corr_day"), counts.corr_day);
    file.set_value(section, QStringLiteral("ocr_count"), counts.ocr_count);
    file.set_value(section, QStringLiteral("ocr_day"), counts.ocr_day);
    file.save(path);  // a failed write loses this count, as the counts are read at every check
}

// Only asks and changes nothing; _photo_note() does the counting. With a cap of 2, counts of 0 and
// 1 pass and 2 is refused.
bool AIServiceManager::_photo_allow(const QString& kind) const {
    const PhotoCounts counts = _photo_load();
    if (counts.owner.isEmpty()) return false;
    const bool correct = kind == QLatin1String("correct");
    const QString& day = correct ? counts.corr_day : counts.ocr_day;
    // A stored day after today refuses the photo, so setting the clock back does not yield a fresh
    // allowance.
    return day <= _today_str() && (correct ? counts.corr_count : counts.ocr_count) < _photo_cap;
}

void AIServiceManager::_photo_note(const QString&) const {
    // Loaded afresh so that an old day is already reset: the first photo of a new day is saved as
    // 1, not added to yesterday's count.
    PhotoCounts counts = _photo_load();
    if (counts.owner.isEmpty()) return;
    // Photo corrections are the one kind the app counts.
    counts.corr_count = Numbers::add(counts.corr_count, 1);
    _photo_save(counts);
}

int AIServiceManager::photos_remaining_today(const QString& kind) const {
    const PhotoCounts counts = _photo_load();
    const bool correct = kind == QLatin1String("correct");
    if ((correct ? counts.corr_day : counts.ocr_day) > _today_str()) return 0;
    // Held at 0 from below: a stored count of 5 against the cap of 2 gives 0, not -3.
    const int left = int(std::max<qint64>(0, _photo_cap - (correct ? counts.corr_count : counts.ocr_count)));
    // A correction also depends on the teacher's daily budget, so with 2 photos left and 1 attempt
    // remaining the answer is 1. Other kinds answer to the photo cap alone.
    return correct ? std::min(left, remaining_today()) : left;
}
