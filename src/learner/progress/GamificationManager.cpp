/*
 * Counts learning events, with or without XP, through one path. Each accepted event ends in
 * _record, which moves the day and week on, refuses a source already seen that day, adds to the
 * capped task and goal counts and the skill points, advances the study streak, notifies the
 * achievements service and saves. award_learning_xp hands the XP to the profile service first and
 * gives up when there is none. The counters belong to the day or week key stored beside them, so
 * they are rolled to the current key before they are changed or summarised. The constructor loads
 * the file and rolls both keys before any other call.
 */
#include "learner/progress/GamificationManager.h"

#include "learner/progress/DayStreak.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/PlayerProfileManager.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

// XP needed for levels 1 to 18. level_for_xp counts the entries not above the total, so the list
// must start at 0 and rise.
const int GamificationManager::LEVEL_THRESHOLDS[18] = {0,    100,  250,   500,   850,   1300,  1900,  2700,  3800,
                                                       5200, 7000, 9300, 12200, 15800, 20200, 25500, 32000, 40000};
// Eight titles serve eighteen levels: level 8 and those above it share the last one.
const char* const GamificationManager::LEVEL_TITLES[8] = {"البداية", "المستكشف", "المتدرّب", "المجتهد",
                                                          "المتمكن", "المتفوق",  "الخبير",   "بطل الرياضيات"};
// The ids are also the keys of daily_progress in the save file, so a renamed id no longer finds
// its stored count and starts at 0. The loops over this table use a literal 3.
const GamificationManager::Task GamificationManager::DAILY_TASKS[3] = {
    {"practice", "حل تمرين جديد", 1},
    {"review", "راجع 5 بطاقات", 5},
    {"mistake", "صحّح خطأ سابقًا", 1},
};
// The order matters: improvement_report reads index 1 as reviews and index 2 as corrected
// mistakes. The 150 of "xp" is repeated as a literal cap in award_learning_xp, and the two must
// stay equal.
const GamificationManager::Goal GamificationManager::WEEKLY_GOALS[4] = {
    {"practice", 5}, {"review", 25}, {"mistake", 5}, {"xp", 150}};
const QString GamificationManager::SAVE_FILE = QStringLiteral("gamification.json");

namespace {
constexpr qint64 MAX_FILE_BYTES = 1024 * 1024;

const QStringList PRACTICE_EVENTS{"exercise_completed", "game_completed", "lesson_completed", "duel_completed",
                                  "mock_exam_completed"};
const QStringList REVIEW_EVENTS{"review_completed", "card_reviewed"};
const QString MISTAKE_EVENT = QStringLiteral("mistake_corrected");

// The task (and weekly goal) an event type counts towards; null for none.
const char* task_of(const QString& event_type) {
    // The returned ids must match those in DAILY_TASKS and WEEKLY_GOALS, because _record finds the
    // rows by comparing the text. "xp" is not among them, since award_learning_xp counts that goal
    // itself.
    if (PRACTICE_EVENTS.contains(event_type)) return "practice";
    if (REVIEW_EVENTS.contains(event_type)) return "review";
    if (event_type == MISTAKE_EVENT) return "mistake";
    return nullptr;
}

// Looked up by name on each call, not kept as a pointer; the callers handle a null result.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

QDate local_today() { return Clock::instance().now_local().date(); }

std::string key(const QString& text) { return text.toStdString(); }
}  // namespace

// A first start has an empty day and week, so both rolls report a move and the file is written at
// once. One save covers both.
GamificationManager::GamificationManager(QObject* parent) : QObject(parent) {
    _load();
    const bool day_moved = _roll_day();
    const bool week_moved = _roll_week();
    if (day_moved || week_moved) _save();
}

// The number after W is the month of the Monday, not a week number of the year. For a Sunday
// dayOfWeek() is 7, so addDays(-6) goes back to its Monday; for a Monday it is 1 and the date
// stays.
QString GamificationManager::week_key(const QDate& day) {
    // Monday is the first day of the week, Sunday the seventh; calendar dates only, so the key
    // changes exactly at local midnight between Sunday and Monday.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return QStringLiteral("%1-W%2-%3")
        .arg(monday.year(), 4, 10, QLatin1Char('0'))
        .arg(monday.month(), 2, 10, QLatin1Char('0'))
        .arg(monday.day(), 2, 10, QLatin1Char('0'));
}

// The day is part of the key, so the same source can count again on the next day.
QString GamificationManager::event_key(const QString& event_type, const QString& source_id, const QString& day) {
    return event_type + QLatin1Char(':') + source_id + QLatin1Char(':') + day;
}

// Leaves the defaults in place when the file cannot be used. Otherwise it takes field by field
// what is readable, and writes the file anew if the bad original was set aside.
void GamificationManager::_load() {
    const QString path = Paths::user_file(SAVE_FILE);
    ordered_json root;
    if (StoreFile::load_store("Gamification", path, root, MAX_FILE_BYTES, &_set_aside_path) != StoreFile::Load::Ok)
        return;
    StoreFile::Fields f(root);
    f.text("day", _day);
    // Counts per task id, each held between 0 and its target.
    const auto read_counts = [&f](const char* name, auto& rows, int* counts) {
        const auto* map = f.object(name);
        if (!map) return;
        for (size_t i = 0; i < std::size(rows); ++i) {
            // Found by id, so the order in the file is free and an absent id keeps its 0. A stored
            // 9 for "review" with a daily target of 5 becomes 5.
            auto it = map->find(rows[i].id);
            if (it == map->end()) continue;
            if (const auto count = f.number_in(name, *it, Numbers::COUNT))
                counts[i] = int(std::min<qint64>(*count, rows[i].target));
        }
    };
    read_counts("daily_progress", DAILY_TASKS, _daily_progress);
    f.boolean("daily_claimed", _daily_claimed);
    if (const auto* skills = f.object("skill_points")) {
        // ordered_json iterates in file order, which keeps the order of first recording that
        // improvement_report uses to settle ties.
        for (auto it = skills->begin(); it != skills->end(); ++it)
            if (const auto points = f.number_in("skill_points", *it, Numbers::COUNT))
                _skill_points.emplace_back(QString::fromStdString(it.key()), *points);
    }
    QStringList seen;
    f.texts("seen_events", seen);
    // Going through _remember rebuilds the set and the escaped texts, drops duplicates and applies
    // the retention limit to what was loaded.
    for (const QString& k : seen) _remember(k);
    f.text("study_day", _study_day);
    f.count("study_streak", _study_streak);
    f.text("week", _week);
    read_counts("weekly_progress", WEEKLY_GOALS, _weekly_progress);
    if (StoreFile::set_aside_if_bad("Gamification", path, f.bad(), &_set_aside_path)) _save();
}

bool GamificationManager::_save() {
    ordered_json root = ordered_json::object();
    root["day"] = key(_day);
    ordered_json daily = ordered_json::object();
    for (int i = 0; i < 3; ++i) daily[DAILY_TASKS[i].id] = _daily_progress[i];
    root["daily_progress"] = std::move(daily);
    root["daily_claimed"] = false;
    ordered_json skills = ordered_json::object();
    for (const auto& [skill, points] : _skill_points) StoreFile::append(skills, key(skill), points);
    root["skill_points"] = std::move(skills);
    root["seen_events"] = ordered_json::array();  // spliced in below from the escaped keys
    root["study_day"] = key(_study_day);
    root["study_streak"] = _study_streak;
    root["week"] = key(_week);
    ordered_json weekly = ordered_json::object();
    for (int i = 0; i < 4; ++i) weekly[WEEKLY_GOALS[i].id] = _weekly_progress[i];
    root["weekly_progress"] = std::move(weekly);
    // The seen list is most of the file: its keys are escaped once, when they are added, rather
    // than on every save. The marker is unique: inside strings a newline is always escaped.
    QByteArray text = JsonFile::dump_tabs(root);
    // With no seen events the "[]" already in the text is right. Otherwise the marker must match
    // the tab layout of dump_tabs exactly; if it is not found, nothing is written, so the file on
    // disk keeps its list.
    if (!_seen_json.empty()) {
        static const QByteArray marker = QByteArrayLiteral("\n\t\"seen_events\": []");
        const qsizetype at = text.indexOf(marker);
        if (at < 0) return false;
        QByteArray list = QByteArrayLiteral("\n\t\"seen_events\": [");
        for (size_t i = 0; i < _seen_json.size(); ++i) {
            list += i == 0 ? QByteArrayLiteral("\n\t\t") : QByteArrayLiteral(",\n\t\t");
            list.append(_seen_json[i].data(), qsizetype(_seen_json[i].size()));
        }
        list += QByteArrayLiteral("\n\t]");
        text.replace(at, marker.size(), list);
    }
    return Files::atomic_write_later(Paths::user_file(SAVE_FILE), std::move(text));  // a failed save is silent
}

// The list, the set and the escaped texts hold the same keys and must change together: the list
// gives the age, the set the quick lookup, the texts the saved form. Key 501 pushes out the oldest
// from all three.
void GamificationManager::_remember(const QString& k) {
    if (_seen_set.contains(k)) return;
    _seen_events << k;
    _seen_set.insert(k);
    _seen_json.push_back(JsonFile::dump_compact(ordered_json(k.toStdString())).toStdString());
    while (_seen_events.size() > EVENT_RETENTION) {
        _seen_set.remove(_seen_events.takeFirst());
        _seen_json.pop_front();
    }
}

// Any difference from today's key resets the counts, so several missed days are one reset. The
// caller has to save when this returns true.
bool GamificationManager::_roll_day() {
    const QString today = Clock::day_key(local_today());
    if (_day == today) return false;
    _day = today;
    for (int& count : _daily_progress) count = 0;
    _daily_claimed = false;
    return true;
}

bool GamificationManager::_roll_week() {
    const QString week = week_key(local_today());
    if (_week == week) return false;
    _week = week;
    for (int& count : _weekly_progress) count = 0;
    return true;
}

// The id must be one of WEEKLY_GOALS. With any other the loop runs out into Q_UNREACHABLE, which
// is undefined behaviour.
int& GamificationManager::_weekly(const char* id) {
    for (int i = 0; i < 4; ++i)
        if (qstrcmp(WEEKLY_GOALS[i].id, id) == 0) return _weekly_progress[i];
    Q_UNREACHABLE();
}

// Returns the XP granted, or 0 when nothing was: no profile, an amount of 0 or less, or a
// once-only source already seen today. In those cases no event is recorded either.
qint64 GamificationManager::award_learning_xp(qint64 amount, const QString& event_type, const QString& skill,
                                              const QString& source_id, bool once, int quantity) {
    PlayerProfileManager* p = profile();
    if (!p || amount <= 0) return 0;
    // A blank source cannot be remembered, so once has no effect without one.
    const bool bound = once && !source_id.trimmed().isEmpty();
    if (bound && _seen_set.contains(event_key(event_type, source_id, Clock::instance().today()))) return 0;
    p->add_xp(amount);
    // Must come before the XP is counted: otherwise the first award of a new week would go to the
    // old counter and be zeroed by the roll inside _record. The move is saved at the end of
    // _record.
    _roll_week();
    int& xp = _weekly("xp");
    // Only the goal's counter is capped: at 140 an award of 30 gives 150, while the profile
    // receives the full 30.
    xp = int(std::min<qint64>(150, Numbers::add(xp, amount)));
    // Only a once-only award is bound to its source: any other award counts every time.
    _record(event_type, skill, once ? source_id : QString(), quantity);
    return amount;
}

qint64 GamificationManager::award_xp_once(qint64 amount, const QString& event_type, const QString& skill,
                                          const QString& source_id) {
    return award_learning_xp(amount, event_type, skill, source_id, true, 1);
}

// Gives no XP. A source_id passed here always limits the event to once a day, while
// award_learning_xp passes one on only for once-only awards.
void GamificationManager::record_event(const QString& event_type, const QString& skill, const QString& source_id,
                                       int quantity) {
    _record(event_type, skill, source_id, quantity);
}

void GamificationManager::_record(const QString& event_type, const QString& skill, const QString& source_id,
                                  int quantity) {
    // Rolled first because the key below is built from _day. Saved here because a repeated event
    // returns before the save at the end.
    const bool day_moved = _roll_day();
    const bool week_moved = _roll_week();
    if (day_moved || week_moved) _save();
    if (!source_id.trimmed().isEmpty()) {
        const QString k = event_key(event_type, source_id, _day);
        if (_seen_set.contains(k)) return;
        _remember(k);
    }
    // An event counts at least once, even with a quantity of 0 or less.
    const int n = std::max(1, quantity);
    if (const char* task = task_of(event_type)) {
        // The sum is taken in 64 bits and then cut to the target, so a large quantity cannot
        // overflow the int. With 4 reviews done, 3 more make 5 of 5 for the day and 7 of 25 for
        // the week.
        for (int i = 0; i < 3; ++i)
            if (qstrcmp(DAILY_TASKS[i].id, task) == 0)
                _daily_progress[i] = int(std::min<qint64>(DAILY_TASKS[i].target, qint64(_daily_progress[i]) + n));
        for (int i = 0; i < 4; ++i)
            if (qstrcmp(WEEKLY_GOALS[i].id, task) == 0)
                _weekly_progress[i] = int(std::min<qint64>(WEEKLY_GOALS[i].target, qint64(_weekly_progress[i]) + n));
    }
    if (!skill.trimmed().isEmpty()) {
        auto it = std::find_if(_skill_points.begin(), _skill_points.end(),
                               [&](const auto& entry) { return entry.first == skill; });
        if (it == _skill_points.end()) _skill_points.emplace_back(skill, n);
        else it->second = Numbers::add(it->second, n);
    }
    // Runs for event types without a task too: any event that is not a repeat keeps the streak
    // going.
    advance_day_streak(_study_day, _study_streak);
    // Comes after the counts and the streak are updated, because the badges read those values when
    // they are evaluated.
    if (auto* badges = Services::get<AchievementManager>(QStringLiteral("Achievements")))
        badges->note_gamification_event(event_type, n);
    _save();
}

// For 300 XP the thresholds 0, 100 and 250 are reached: level 3, from 250 to 500, with 50 of 250
// inside and a ratio of 0.2.
QVariantMap GamificationManager::level_for_xp(qint64 xp) {
    xp = Numbers::whole(xp, Numbers::COUNT);
    int level = 0;
    for (int threshold : LEVEL_THRESHOLDS)
        if (threshold <= xp) ++level;
    level = std::max(1, level);
    const int current = LEVEL_THRESHOLDS[level - 1];
    // The last level has no next threshold, so a span of 100 stands in: 40050 XP shows 50 of 100,
    // and from 40100 on the bar stays full.
    const int next = level < 18 ? LEVEL_THRESHOLDS[level] : current + 100;
    const int span = std::max(1, next - current);
    const int inside = int(std::clamp<qint64>(xp - current, 0, span));
    return {{"xp", xp},
            {"level", level},
            {"title", QString::fromUtf8(LEVEL_TITLES[std::min(level, 8) - 1])},
            {"current_threshold", current},
            {"next_threshold", next},
            {"inside", inside},
            {"span", span},
            {"ratio", std::clamp(double(inside) / double(span), 0.0, 1.0)}};
}

QVariantMap GamificationManager::level_info() const {
    PlayerProfileManager* p = profile();
    return level_for_xp(p ? p->student_xp() : 0);
}

// Not const: the first call on a new day resets the counts and saves before reading them.
QVariantMap GamificationManager::daily_summary() {
    if (_roll_day()) _save();
    QVariantList tasks;
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        const bool task_done = _daily_progress[i] >= DAILY_TASKS[i].target;
        done += task_done ? 1 : 0;
        tasks << QVariantMap{{"id", DAILY_TASKS[i].id},
                             {"title", QString::fromUtf8(DAILY_TASKS[i].title)},
                             {"target", DAILY_TASKS[i].target},
                             {"current", _daily_progress[i]},
                             {"done", task_done}};
    }
    return {{"date", _day}, {"tasks", tasks}, {"done", done}, {"total", 3}, {"complete", done == 3}};
}

QVariantMap GamificationManager::weekly_summary() {
    if (_roll_week()) _save();
    QVariantMap progress;
    QVariantMap goals;
    int done = 0;
    for (int i = 0; i < 4; ++i) {
        progress.insert(WEEKLY_GOALS[i].id, _weekly_progress[i]);
        goals.insert(WEEKLY_GOALS[i].id, WEEKLY_GOALS[i].target);
        done += _weekly_progress[i] >= WEEKLY_GOALS[i].target ? 1 : 0;
    }
    return {{"week", _week}, {"progress", progress}, {"goals", goals}, {"done", done}, {"total", 4}, {"complete", done == 4}};
}

// Without the roll, a week completed earlier would still read as complete after Monday has come.
bool GamificationManager::weekly_complete() {
    if (_roll_week()) _save();
    for (int i = 0; i < 4; ++i)
        if (_weekly_progress[i] < WEEKLY_GOALS[i].target) return false;
    return true;
}

qint64 GamificationManager::total_skill_points() const {
    qint64 sum = 0;
    for (const auto& entry : _skill_points) sum = Numbers::add(sum, entry.second);
    return sum;
}

// Being const, it does not roll the week, so the review and mistake counts are those of the stored
// week. The XP covers the profile's last seven days instead, a different span from the "xp" goal,
// which starts on Monday.
QVariantMap GamificationManager::improvement_report() const {
    PlayerProfileManager* p = profile();
    const qint64 weekly_xp = p ? p->xp_this_week() : 0;
    QString strongest;
    qint64 strongest_points = 0;
    for (const auto& [skill, points] : _skill_points) {
        // Strictly more: on equal points the skill recorded first stays.
        if (strongest.isEmpty() || points > strongest_points) {
            strongest = skill;
            strongest_points = points;
        }
    }
    const QString message = weekly_xp > 0
                                ? QStringLiteral("واصل بنفس النسق — التعلم المنتظم أهم من جلسة طويلة واحدة.")
                                : QStringLiteral("ابدأ اليوم بتمرين واحد ومراجعة قصيرة.");
    return {{"weekly_xp", weekly_xp},
            {"reviews", _weekly_progress[1]},
            {"mistakes_corrected", _weekly_progress[2]},
            {"study_streak", _study_streak},
            {"strongest_skill", strongest},
            {"strongest_skill_points", strongest_points},
            {"message", message}};
}

// The level fields lie at the top of the map, the other parts under their own keys. weekly_summary
// has to run before improvement_report so that the report reads rolled counts.
QVariantMap GamificationManager::snapshot() {
    QVariantMap result = level_info();
    result.insert("daily", daily_summary());
    result.insert("weekly", weekly_summary());
    result.insert("report", improvement_report());
    result.insert("study_streak", _study_streak);
    QVariantMap skills;
    for (const auto& [skill, points] : _skill_points) skills.insert(skill, points);
    result.insert("skills", skills);
    return result;
}
