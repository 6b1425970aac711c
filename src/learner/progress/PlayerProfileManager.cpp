/*
 * Keeps one learner's record in memory and writes the whole of it after a change. The public
 * methods here that alter it save it themselves, apart from set_game_progress, which leaves that
 * to its caller. The constructor sets defaults, lets _load replace what the file holds and makes
 * an id if none came. XP days, the daily reward, the daily challenge and the game streak go by
 * local day keys, while the login streak measures hours. Game entries stay as JSON so that keys
 * owned by other components survive a load and a save.
 */
#include "learner/progress/PlayerProfileManager.h"

#include "learner/progress/Curriculum.h"
#include "learner/progress/DayStreak.h"
#include "engine/Log.h"
#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"

#include <QRandomGenerator>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

const QString PlayerProfileManager::SAVE_FILE = QStringLiteral("student_profile.json");

namespace {
constexpr qint64 MAX_FILE_BYTES = 4 * 1024 * 1024;

// Unlocked on a new profile. A list in the save file replaces these as a whole; the two are not
// merged.
const char* const DEFAULT_CHAPTERS[] = {"1as-systems", "2as-quadratic", "2as-derivatives", "3as-derivatives",
                                        "4am-review"};

Curriculum* curriculum() { return Services::get<Curriculum>(QStringLiteral("Curriculum")); }

std::string key(const QString& text) { return text.toStdString(); }

// The numbers of a game progress entry and what each can be.
struct EntryNumber {
    const char* name;
    Numbers::Range range;
};
// The same 0 to 3 that stars_for can return.
constexpr EntryNumber STARS{"stars", {0, 3}};
constexpr EntryNumber BEST_SCORE{"best_score", Numbers::SIGNED};
constexpr EntryNumber PLAYS{"plays", Numbers::COUNT};

// A missing number reads as 0 and leaves changed untouched, so absence does not count as damage.
qint64 entry_int(const ordered_json& entry, const EntryNumber& number, bool* changed = nullptr) {
    auto it = entry.find(number.name);
    return it != entry.end() ? Numbers::whole(*it, number.range, 0, changed) : 0;
}

// Holds the known numbers of every entry to their ranges (a value of another type reads as 0);
// true when they all were numbers within them.
bool hold_entry_numbers(ordered_json& games) {
    // Expects every entry to be an object, which _load checks first. A missing or null number is
    // accepted. A number out of range is replaced in the entry, while a value of another type
    // stays as it is and only turns the result false.
    bool usable = true;
    for (auto& entry : games) {
        for (const EntryNumber* number : {&STARS, &BEST_SCORE, &PLAYS}) {
            auto it = entry.find(number->name);
            if (it == entry.end() || it->is_null()) continue;
            bool changed = false;
            const qint64 held = entry_int(entry, *number, &changed);
            if (it->is_number() && changed) *it = held;
            usable = usable && it->is_number() && !changed;
        }
    }
    return usable;
}

bool known_year(const QString& year) { return Curriculum::years().contains(year); }
}  // namespace

// Holds the JSON members behind a pointer, so that the type can be complete in this file alone.
struct PlayerProfileManager::Games {
    ordered_json progress = ordered_json::object();
    ordered_json unlocked_chapters = ordered_json::array();
};

PlayerProfileManager::PlayerProfileManager(QObject* parent) : QObject(parent), _games(std::make_unique<Games>()) {
    // Has to precede _load, which may replace the list.
    for (const char* chapter : DEFAULT_CHAPTERS) _games->unlocked_chapters.push_back(chapter);
    _load();
    // Saved at once, so the next start finds the same id instead of making another.
    if (_student_id.trimmed().isEmpty()) {
        _make_student_id();
        save_progress();
    }
}

// Defined here because unique_ptr needs the complete Games type to delete it.
PlayerProfileManager::~PlayerProfileManager() = default;

void PlayerProfileManager::_load() {
    const QString path = Paths::user_file(SAVE_FILE);
    ordered_json root;
    // An unusable file is kept aside, never overwritten: the record starts afresh, but the
    // progress the file may still hold is not destroyed by the next save.
    switch (StoreFile::load_store("PlayerProfile", path, root, MAX_FILE_BYTES, &_set_aside_path)) {
    case StoreFile::Load::Missing:
#ifndef NDEBUG
        qCDebug(lcLoad, "PlayerProfile: No save file found. Starting fresh.");
#endif
        // Both returns keep the defaults; the constructor then sees whether an id is needed.
        return;
    case StoreFile::Load::Bad: return;
    case StoreFile::Load::Ok: break;
    }

    StoreFile::Fields f(root);
    f.count("xp", _student_xp);
    f.count("streak", _current_streak);
    f.instant("last_active_unix", _last_active_unix);
    f.text("last_active_day", _last_active_day);
    if (const auto* chapters = f.array("unlocked_chapters")) _games->unlocked_chapters = *chapters;
    if (const auto* days = f.object("xp_by_day")) {
        // All or nothing: the days are gathered in a separate map, and one unusable value leaves
        // _xp_by_day as it was rather than half loaded.
        QMap<QString, qint64> loaded;
        bool ok = true;
        for (auto it = days->begin(); it != days->end() && ok; ++it) {
            const auto xp = f.number_in("xp_by_day", *it, Numbers::COUNT);
            ok = xp.has_value();
            if (ok) loaded.insert(QString::fromStdString(it.key()), *xp);
        }
        if (ok) _xp_by_day = loaded;
    }
    f.text("last_daily_done_day", _last_daily_done_day);
    f.text("last_reward_claim_day", _last_reward_claim_day);
    qint64 reward_index = _reward_day_index;
    f.integer("reward_day_index", reward_index, Numbers::SIGNED);
    if (reward_index < 0 || reward_index > 6) f.mark_bad(QStringLiteral("reward_day_index"));
    // C++ keeps the sign of a remainder, hence the added 7: -1 becomes 6 and 9 becomes 2. The
    // result is always a valid index into the seven rewards, although a value outside 0 to 6 also
    // marks the file as bad.
    _reward_day_index = int(((reward_index % 7) + 7) % 7);
    f.text("student_name", _student_name);
    f.text("stream", _stream);
    // Read into a copy, so an unknown year from the file does not reach _selected_year.
    QString year = _selected_year;
    f.text("selected_year", year);
    if (known_year(year)) _selected_year = year;
    else f.mark_bad(QStringLiteral("selected_year"));
    f.text("student_id", _student_id);
    f.text("class_code", _class_code);
    if (const auto* games = f.object("game_progress")) {
        // One entry that is not an object rejects the whole map, because the code that follows
        // treats each entry as an object.
        bool objects = true;
        for (const auto& entry : *games) objects = objects && entry.is_object();
        if (objects) {
            // Entries with numbers out of range stay (other components own keys in them) and read
            // held to their ranges; the file is kept aside as it was.
            _games->progress = *games;
            if (!hold_entry_numbers(_games->progress)) f.mark_bad(QStringLiteral("game_progress"));
        } else {
            f.mark_bad(QStringLiteral("game_progress"));
        }
    }
    f.text("last_game_day", _last_game_day);
    f.count("game_streak", _game_streak);
    f.texts("game_favorites", _game_favorites);
    f.boolean("battery_saver", _battery_saver);

    // Keys of the wrong type keep their defaults; the original file is kept aside.
    if (StoreFile::set_aside_if_bad("PlayerProfile", path, f.bad(), &_set_aside_path)) save_progress();
#ifndef NDEBUG
    qCDebug(lcLoad, "PlayerProfile: Loaded. XP = %lld", _student_xp);
#endif
}

void PlayerProfileManager::_make_student_id() {
    static const char HEX[] = "0123456789abcdef";
    QString id = QStringLiteral("stu_");
    auto* random = QRandomGenerator::system();
    // 24 hex digits make 96 random bits from the system generator, so ids made apart from each
    // other are not expected to collide.
    for (int i = 0; i < 24; ++i) id += QLatin1Char(HEX[random->bounded(16)]);
    _student_id = id;
}

QString PlayerProfileManager::_today() const { return Clock::instance().today(); }

// Goes back by calendar date rather than by 24 hours, so a day of 23 or 25 hours still gives the
// right key.
QString PlayerProfileManager::_yesterday() const {
    return Clock::day_key(Clock::instance().now_local().date().addDays(-1));
}

// From the moves until they are taken back, the unlocked chapters and the game progress are empty
// in memory. Nothing in between may return early or read them.
bool PlayerProfileManager::save_progress() {
    ordered_json root = ordered_json::object();
    root["xp"] = _student_xp;
    root["streak"] = _current_streak;
    root["last_active_unix"] = _last_active_unix;
    root["last_active_day"] = key(_last_active_day);
    // The two JSON-held fields are lent to the document and taken back after the write, sparing
    // a deep copy on every save.
    root["unlocked_chapters"] = std::move(_games->unlocked_chapters);
    ordered_json days = ordered_json::object();
    for (auto it = _xp_by_day.cbegin(); it != _xp_by_day.cend(); ++it) StoreFile::append(days, key(it.key()), it.value());
    root["xp_by_day"] = std::move(days);
    root["last_daily_done_day"] = key(_last_daily_done_day);
    root["last_reward_claim_day"] = key(_last_reward_claim_day);
    root["reward_day_index"] = _reward_day_index;
    root["student_name"] = key(_student_name);
    root["stream"] = key(_stream);
    root["selected_year"] = key(_selected_year);
    root["student_id"] = key(_student_id);
    root["class_code"] = key(_class_code);
    root["game_progress"] = std::move(_games->progress);
    root["last_game_day"] = key(_last_game_day);
    root["game_streak"] = _game_streak;
    ordered_json favorites = ordered_json::array();
    for (const QString& id : _game_favorites) favorites.push_back(key(id));
    root["game_favorites"] = std::move(favorites);
    root["battery_saver"] = _battery_saver;
    static const char* const FAILED = "PlayerProfile: Failed to save progress!";
    const bool saved = JsonFile::save_tabs_later(Paths::user_file(SAVE_FILE), root, FAILED);
    // Taken back whether or not the save succeeded; otherwise a failed write would also lose the
    // data in memory.
    _games->unlocked_chapters = std::move(root["unlocked_chapters"]);
    _games->progress = std::move(root["game_progress"]);
    if (!saved) qCritical("%s", FAILED);
    return saved;
}

// The name alone decides: after sign_out this is false, though XP and id are still there.
bool PlayerProfileManager::has_profile() const { return !_student_name.trimmed().isEmpty(); }

// The year is settled first because the stream is checked against it. A stream that does not fit
// the year gives way to the year's default; without a curriculum service it is stored as given.
void PlayerProfileManager::set_identity(const QString& name, const QString& year, const QString& stream_tag) {
    _student_name = name.trimmed();
    if (known_year(year)) _selected_year = year;  // an empty or unknown year keeps the current one
    if (auto* c = curriculum())
        _stream = c->is_valid_combo(_selected_year, stream_tag) ? stream_tag : c->default_filiere_for(_selected_year);
    else
        _stream = stream_tag;
    save_progress();
}

// The stored stream is not altered, so it counts again once a year with streams is selected.
QString PlayerProfileManager::effective_stream() const {
    if (auto* c = curriculum(); c && c->year_has_no_filiere(_selected_year)) return QStringLiteral("common_core");
    return _stream;
}

// Clears only the name and the stream; XP, streaks, games and the id stay. With the name gone,
// apply_snapshot may fill in the identity again.
void PlayerProfileManager::sign_out() {
    _student_name.clear();
    _stream.clear();
    save_progress();
}

// Ignores amounts of 0 or less, so XP cannot be lowered through here.
void PlayerProfileManager::add_xp(qint64 amount) {
    if (amount <= 0) return;
    _student_xp = Numbers::add(_student_xp, amount);
    // operator[] creates today's entry at 0 on the first gain of the day.
    qint64& day = _xp_by_day[_today()];
    day = Numbers::add(day, amount);
    // Emitted after both totals are updated, so a connected slot reads the new values.
    emit xp_changed(_student_xp, amount);
    save_progress();
}

// value() is used rather than operator[] so that asking does not create an empty day.
qint64 PlayerProfileManager::xp_today() const { return _xp_by_day.value(_today(), 0); }

qint64 PlayerProfileManager::xp_this_week() const {
    // Today and the six calendar days before it; calendar arithmetic, so a summer-time change
    // cannot skip or repeat a day.
    const QDate today = Clock::instance().now_local().date();
    qint64 sum = 0;
    for (int back = 0; back < 7; ++back) sum = Numbers::add(sum, _xp_by_day.value(Clock::day_key(today.addDays(-back)), 0));
    return sum;
}

// Keeps the login streak, which is separate from the game streak. Needs both the day key, to count
// a day once, and the time, to measure the gap.
void PlayerProfileManager::register_login() {
    const qint64 now = Clock::instance().unix_seconds();
    const QString today = _today();
    // 0 stands for no login so far.
    if (_last_active_unix == 0) {
        _current_streak = 1;
    } else if (today == _last_active_day) {
        // A further login on the same day leaves the streak alone and sends no signal, but moves
        // the time on, so the 48 hours run from the latest login.
        _last_active_unix = now;
        save_progress();
        return;
    } else {
        // Measured from the latest login of any kind, so a skipped calendar day does not break the
        // streak while the logins stay within 48 hours.
        const double hours = double(now - _last_active_unix) / 3600.0;
        // After a login on Monday at 20:00, one on Wednesday at 19:00 is 47 hours later and adds
        // one; at 21:00 it is 49 hours and the streak restarts at 1.
        _current_streak = hours > STREAK_BREAK_HOURS ? 1 : Numbers::add(_current_streak, 1);
    }
    _last_active_day = today;
    _last_active_unix = now;
    emit streak_changed(_current_streak);
    save_progress();
}

// Uses the same limit as register_login, with the same edge: a gap of exactly the limit still
// counts. It only reports; a lapsed streak keeps its number until the next login.
bool PlayerProfileManager::is_streak_active() const {
    if (_last_active_unix == 0) return false;
    return Clock::instance().unix_seconds() - _last_active_unix <= qint64(STREAK_BREAK_HOURS) * 3600;
}

bool PlayerProfileManager::daily_challenge_done_today() const { return _last_daily_done_day == _today(); }

void PlayerProfileManager::mark_daily_done() {
    // Storing the day instead of a flag means nothing has to be reset at midnight.
    _last_daily_done_day = _today();
    save_progress();
}

// 9 of 10 gives 3 stars, 6 of 10 gives 2 and 5 of 10 gives 1. Even no correct answer earns 1 star;
// 0 is left for a game without questions.
int PlayerProfileManager::stars_for(int correct, int total) {
    if (total <= 0) return 0;
    const double ratio = double(std::max(0, correct)) / double(total);
    if (ratio >= 0.9) return 3;
    if (ratio >= 0.6) return 2;
    return 1;
}

QVariantMap PlayerProfileManager::record_game_result(const QString& game_id, int correct, int total, qint64 score) {
    QVariantMap result{{"stars", 0}, {"new_record", false}, {"best_score", 0}};
    // A blank id records nothing: no play, no streak day, no save.
    if (game_id.trimmed().isEmpty()) return result;
    // Creates the entry for a game not seen before. Only the three known numbers are written
    // below, so other keys in the entry remain.
    ordered_json& entry = _games->progress[key(game_id)];
    if (!entry.is_object()) entry = ordered_json::object();
    // The old values must be read before the entry is written, since both the record and the best
    // depend on them.
    const qint64 old_stars = entry_int(entry, STARS);
    const qint64 old_best = entry_int(entry, BEST_SCORE);
    const qint64 plays = entry_int(entry, PLAYS);
    score = Numbers::whole(score, BEST_SCORE.range);
    const int stars = stars_for(correct, total);
    // The first result of a game sets the record; it never beats one.
    const bool new_record = plays >= 1 && score > old_best;
    const qint64 best = std::max<qint64>(old_best, score);
    // The entry keeps the best stars ever earned, while the result returns the stars of this run.
    entry["stars"] = std::max<qint64>(old_stars, stars);
    entry["best_score"] = best;
    entry["plays"] = Numbers::add(plays, 1);

    advance_day_streak(_last_game_day, _game_streak);
    save_progress();
    result["stars"] = stars;
    result["new_record"] = new_record;
    result["best_score"] = best;
    return result;
}

int PlayerProfileManager::game_stars(const QString& game_id) const {
    // find() instead of operator[], so a query for an unknown game adds no entry to the progress.
    auto it = _games->progress.find(key(game_id));
    return it != _games->progress.end() && it->is_object() ? int(entry_int(*it, STARS)) : 0;
}

qint64 PlayerProfileManager::game_best_score(const QString& game_id) const {
    auto it = _games->progress.find(key(game_id));
    return it != _games->progress.end() && it->is_object() ? entry_int(*it, BEST_SCORE) : 0;
}

bool PlayerProfileManager::is_game_favorite(const QString& game_id) const { return _game_favorites.contains(game_id); }

bool PlayerProfileManager::toggle_game_favorite(const QString& game_id) {
    if (game_id.trimmed().isEmpty()) return false;
    // removeOne returns true if the game was in the list, so one call both tests and removes; only
    // when it was absent is it appended.
    const bool now_favorite = !_game_favorites.removeOne(game_id);
    if (now_favorite) _game_favorites << game_id;
    save_progress();
    return now_favorite;
}

bool PlayerProfileManager::can_claim_daily_reward() const { return _last_reward_claim_day != _today(); }

// _reward_day_index names the reward to claim next, so once today's is claimed the index is
// already one ahead, and adding 6 modulo 7 steps back. After the seventh reward it is 0, and (0 +
// 6) % 7 gives 6, the tile just claimed.
int PlayerProfileManager::reward_index_for_today() const {
    if (_last_reward_claim_day.isEmpty()) return 0;
    if (_last_reward_claim_day == _today()) return (_reward_day_index + 6) % 7;
    if (_last_reward_claim_day == _yesterday()) return _reward_day_index % 7;
    return 0;  // a missed day restarts the cycle
}

int PlayerProfileManager::daily_reward_amount() const { return REWARD_CYCLE[reward_index_for_today()]; }

// A refused claim returns the stored index, which is that of the next reward, whereas a successful
// one returns the index just paid.
QVariantMap PlayerProfileManager::claim_daily_reward() {
    if (!can_claim_daily_reward()) return {{"ok", false}, {"amount", 0}, {"index", _reward_day_index}};
    // Worked out before the claim day changes, because reward_index_for_today depends on it.
    const int index = reward_index_for_today();
    const int amount = REWARD_CYCLE[index];
    add_xp(amount);
    _last_reward_claim_day = _today();
    // Counts on from the index paid, not from the stored one, so after a missed day the cycle goes
    // on from 0 to 1. After index 6 it wraps to 0.
    _reward_day_index = (index + 1) % 7;
    // add_xp has saved already, but before the claim day and the new index were set; this save
    // records them.
    save_progress();
    return {{"ok", true}, {"amount", amount}, {"index", index}};
}

QVariantMap PlayerProfileManager::profile_snapshot() const {
    return {{"student_id", _student_id}, {"student_name", _student_name}, {"selected_year", _selected_year},
            {"stream", _stream},         {"xp", student_xp()},            {"streak", current_streak()},
            {"xp_by_day", xp_by_day()}};
}

// Taking the larger value makes the merge repeatable: applying the same row twice changes nothing
// more. With 120 XP here and 90 in the row, 120 stays.
void PlayerProfileManager::apply_snapshot(const QVariantMap& row) {
    // XP and the streak take the larger side; the day map merges day by day. The total is not
    // recomputed from the days: the two are merged apart.
    // The row comes from the server: its numbers are held to what a count can be.
    _student_xp = std::max(_student_xp, Numbers::whole(row.value(QStringLiteral("xp")), Numbers::COUNT));
    _current_streak = std::max(_current_streak, Numbers::whole(row.value(QStringLiteral("streak")), Numbers::COUNT));
    const QVariant days = row.value(QStringLiteral("xp_by_day"));
    if (days.typeId() == QMetaType::QVariantMap || days.typeId() == QMetaType::QVariantHash) {
        const QVariantMap map = days.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // -1 marks a value that cannot be used. It is skipped before operator[] runs, so it
            // leaves no empty day behind.
            const qint64 cloud = Numbers::whole(it.value(), {-1, Numbers::MAX_COUNT}, -1);
            if (cloud < 0) continue;
            qint64& local = _xp_by_day[it.key()];
            local = std::max(local, cloud);
        }
    }
    // A local identity wins: name, stream and year are taken from the row only while no name is
    // set, and each only if it is usable.
    if (!has_profile()) {
        const QString name = row.value(QStringLiteral("name")).toString();
        const QString stream = row.value(QStringLiteral("stream")).toString();
        const QString year = row.value(QStringLiteral("year")).toString();
        if (!name.isEmpty()) _student_name = name;
        if (!stream.isEmpty()) _stream = stream;
        if (known_year(year)) _selected_year = year;
    }
    // The amount 0 tells listeners that the total may have changed without a gain.
    emit xp_changed(_student_xp, 0);
    save_progress();
}

QVariantMap PlayerProfileManager::xp_by_day() const {
    QVariantMap map;
    for (auto it = _xp_by_day.cbegin(); it != _xp_by_day.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

QVariantMap PlayerProfileManager::game_progress() const { return JsonVariant::to_variant(_games->progress).toMap(); }

// Replaces the whole record: games missing from the argument are dropped. It does not save, so the
// caller has to call save_progress. Values are stored unchecked, but the readers here hold the
// numbers to their ranges through entry_int.
void PlayerProfileManager::set_game_progress(const QVariantMap& progress) {
    // Games already recorded keep their place in the file; new ones follow.
    ordered_json next = ordered_json::object();
    for (auto it = _games->progress.begin(); it != _games->progress.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        if (progress.contains(id)) next[it.key()] = JsonVariant::from_variant(progress.value(id));
    }
    // Adds only what the first loop did not place, in the key order of the QVariantMap.
    for (auto it = progress.cbegin(); it != progress.cend(); ++it)
        if (!next.contains(key(it.key()))) next[key(it.key())] = JsonVariant::from_variant(it.value());
    _games->progress = std::move(next);
}

QVariantList PlayerProfileManager::reward_cycle() const {
    QVariantList cycle;
    for (int amount : REWARD_CYCLE) cycle << amount;
    return cycle;
}
