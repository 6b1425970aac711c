/*
 * Counts what a learner does and unlocks a badge once the figure it watches reaches its goal.
 * Callers report events through the record and note methods, which raise counters held in memory
 * and then run _changed(), where the badges are checked first and the state is saved second. Some
 * figures are not counted here but read from the profile, the gamification service or the game
 * catalogue at the moment of the check. The constructor must fill the counter list before loading,
 * because loading and saving both walk that list. Unlocks are permanent and kept with their time
 * and order.
 */
#include "learner/progress/AchievementManager.h"

#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/SoundCues.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

const QString AchievementManager::SAVE_FILE = QStringLiteral("achievements.json");

namespace {
// Upper size handed to the loader for the save file, 1024 * 1024 = 1,048,576 bytes.
constexpr qint64 MAX_FILE_BYTES = 1024 * 1024;

// The integer counters in file order; _save writes the maps between them.
const char* const INTEGER_COUNTERS[] = {"total_correct",      "total_answered",    "daily_done",     "best_streak",
                                        "best_combo",         "flawless_rounds",   "reviewed_cards", "mistakes_corrected",
                                        "lessons_completed",  "practice_events",   "review_correct", "study_days",
                                        "weekly_complete",    "skill_points"};

// Each of these events adds to practice_events. A completed lesson is in the list too, so it
// raises lessons_completed and practice_events together.
const QStringList PRACTICE_EVENTS{"lesson_completed", "exercise_completed", "game_completed", "duel_completed",
                                  "mock_exam_completed"};

// The JSON library works with UTF-8 std::string, so Arabic module names and other ids pass through
// here on their way to the file.
std::string key(const QString& text) { return text.toStdString(); }

// Looked up afresh on each call and possibly null, so callers test the pointer before using it.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
GamificationManager* gamification() { return Services::get<GamificationManager>(QStringLiteral("Gamification")); }

}  // namespace

// Built on first use and shared afterwards. The order of rows is the order of checking and of the
// lists handed out. An id is also the key under which an unlock is saved, so renaming one makes
// the badge count as locked again. The keyword matters only to module_kw rows and the tier only to
// tier_correct rows.
const std::vector<AchievementManager::Badge>& AchievementManager::table() {
    static const std::vector<Badge> badges = {
        {"first_steps", "", "الخطوة الأولى", "أجب عن أول بطاقة بشكل صحيح", "total_correct", 1, "", 0},
        {"fifty_correct", "", "خمسون إجابة صحيحة", "أجب بشكل صحيح عن 50 بطاقة", "total_correct", 50, "", 0},
        {"centurion", "✔", "المئوية", "أجب بشكل صحيح عن 100 بطاقة", "total_correct", 100, "", 0},
        {"derivatives_100", "", "100 مشتقة محلولة", "أجب بشكل صحيح عن 100 بطاقة في الاشتقاقية", "module_kw", 100,
         "اشتقاق", 0},
        {"exponential_50", "↗", "خبير الأسية واللوغاريتم",
         "أجب بشكل صحيح عن 50 بطاقة في الدالة الأسية واللوغاريتمية", "module_kw", 50, "الأسية", 0},
        {"probability_50", "", "سيّد الاحتمالات", "أجب بشكل صحيح عن 50 بطاقة في الاحتمالات", "module_kw", 50, "احتمال",
         0},
        {"streak_7", "", "7 أيام متتالية", "سجّل الدخول 7 أيام متتالية", "best_streak", 7, "", 0},
        {"streak_30", "", "30 يومًا متتالية", "سجّل الدخول 30 يومًا متتالية", "best_streak", 30, "", 0},
        {"olympiad_master", "★", "بطل الأولمبياد", "أجب بشكل صحيح عن 25 بطاقة من أصعب مستوى (المستوى 5)",
         "tier_correct", 25, "", 5},
        {"daily_7", "", "محارب التحدي", "أكمل تحدي اليوم 7 مرات", "daily_done", 7, "", 0},
        {"xp_5000", "★", "5000 نقطة خبرة", "اجمع 5000 XP", "total_xp", 5000, "", 0},
        {"combo_10", "🔥", "كومبو ×10", "حقّق 10 إجابات صحيحة متتالية في جولة واحدة", "best_combo", 10, "", 0},
        {"flawless_round", "💎", "جولة كاملة بدون خطأ", "أكمل جولة لعبة كاملة بنسبة 100%", "flawless_rounds", 1, "", 0},
        {"chapter_master", "🗺\uFE0F", "فاتح الفصل", "العب كل ألعاب فصل واحد على الأقل", "chapter_complete", 1, "", 0},
        {"review_10", "🔁", "مراجع نشيط", "راجع 10 بطاقات بتركيز", "reviewed_cards", 10, "", 0},
        {"review_50", "🧠", "ذاكرة قوية", "راجع 50 بطاقة", "reviewed_cards", 50, "", 0},
        {"mistake_5", "🛠\uFE0F", "مصلح الأخطاء", "صحّح 5 أخطاء سابقة", "mistakes_corrected", 5, "", 0},
        {"mistake_20", "🎯", "لا تكرر الخطأ", "صحّح 20 خطأ سابقًا", "mistakes_corrected", 20, "", 0},
        {"lesson_3", "📘", "قارئ الدروس", "أكمل 3 دروس تعليمية", "lessons_completed", 3, "", 0},
        {"practice_25", "✍\uFE0F", "ربع المئة", "أكمل 25 نشاطًا تعليميًا", "practice_events", 25, "", 0},
        {"accuracy_10", "📈", "تحسن واضح", "حقق 10 إجابات صحيحة بعد مراجعة", "review_correct", 10, "", 0},
        {"study_7", "🔥", "أسبوع تعلم", "ادرس 7 أيام مختلفة", "study_days", 7, "", 0},
        {"weekly_goal", "🏁", "بطل الأسبوع", "أكمل تحديًا أسبوعيًا", "weekly_complete", 1, "", 0},
        {"skill_100", "⭐", "مهارة متقدمة", "اجمع 100 نقطة مهارة", "skill_points", 100, "", 0},
    };
    return badges;
}

// Turns a table row into the map that callers receive. The keyword and tier keys exist only for
// the metrics that use them, and progress() reads the same keys back.
QVariantMap AchievementManager::record_of(const Badge& badge) {
    QVariantMap record{{"id", QString::fromUtf8(badge.id)},     {"icon", QString::fromUtf8(badge.icon)},
                       {"title", QString::fromUtf8(badge.title)}, {"desc", QString::fromUtf8(badge.desc)},
                       {"metric", QString::fromUtf8(badge.metric)}, {"goal", badge.goal}};
    if (qstrcmp(badge.metric, "module_kw") == 0) record.insert("keyword", QString::fromUtf8(badge.keyword));
    if (qstrcmp(badge.metric, "tier_correct") == 0) record.insert("tier", badge.tier);
    return record;
}

QVariantList AchievementManager::badges() const {
    QVariantList list;
    for (const Badge& badge : table()) list << record_of(badge);
    return list;
}

// Starting up already runs a full check and save, so a badge whose figure grew elsewhere, such as
// the XP total, is granted here without waiting for a new event.
AchievementManager::AchievementManager(QObject* parent) : QObject(parent) {
    // All names must be present before _load(), which reads only the counters it finds in this
    // list. The list does not grow later in this code, so references returned by _counter() stay
    // valid.
    for (const char* name : INTEGER_COUNTERS) _counters.emplace_back(name, 0);
    _load();
    if (PlayerProfileManager* p = profile()) {
        qint64& best = _counter("best_streak");
        // The signal connected below tells only of later changes, so the streak that already
        // stands is taken over by hand. With a saved best of 5 and a current streak of 8, the best
        // becomes 8.
        best = std::max<qint64>(best, p->current_streak());
        connect(p, &PlayerProfileManager::streak_changed, this, &AchievementManager::note_streak);
    }
    _changed();
}

// Returns a reference so that callers can change the stored value in place. The name must be one
// of INTEGER_COUNTERS: any other reaches Q_UNREACHABLE, which is undefined behaviour. For names
// that may be unknown use counter(), which gives 0.
qint64& AchievementManager::_counter(const char* name) {
    for (auto& [counter_name, value] : _counters)
        if (qstrcmp(counter_name, name) == 0) return value;
    Q_UNREACHABLE();
}

qint64 AchievementManager::counter(const QString& name) const {
    for (const auto& [counter_name, value] : _counters)
        if (name == QLatin1String(counter_name)) return value;
    return 0;
}

// Restores the counters, the two count maps, the played games and the unlocks. When the store does
// not load as Ok, everything keeps its empty starting state. A bad entry inside a map is skipped
// on its own and its neighbours are still read.
void AchievementManager::_load() {
    const QString path = Paths::user_file(SAVE_FILE);
    ordered_json root;
    if (StoreFile::load_store("Achievements", path, root, MAX_FILE_BYTES, &_set_aside_path) != StoreFile::Load::Ok)
        return;
    StoreFile::Fields f(root);
    for (auto& [name, value] : _counters) f.count(name, value);
    const auto read_counts = [&](const char* name, QMap<QString, qint64>& out) {
        const auto* map = f.object(name);
        if (!map) return;
        for (auto it = map->begin(); it != map->end(); ++it)
            if (const auto count = f.number_in(name, *it, Numbers::COUNT)) out.insert(QString::fromStdString(it.key()), *count);
    };
    read_counts("correct_by_module", _correct_by_module);
    read_counts("correct_by_tier", _correct_by_tier);
    if (const auto* played = f.object("played_games")) {
        for (auto it = played->begin(); it != played->end(); ++it) {
            const QString id = QString::fromStdString(it.key());
            if (!it->is_string()) {
                f.mark_bad(QStringLiteral("played_games"));
                continue;
            }
            // The index holds the game's position in _played_games, so it is taken before the
            // append: the first game gets 0. note_game_played() keeps the same pairing.
            _played_index.insert(id, int(_played_games.size()));
            _played_games.emplace_back(id, JsonFile::to_qstring(*it));
        }
    }
    if (const auto* unlocked = f.object("unlocked")) {
        for (auto it = unlocked->begin(); it != unlocked->end(); ++it) {
            const auto at = f.number_in("unlocked", *it, Numbers::UNIX);
            if (!at) continue;
            const QString id = QString::fromStdString(it.key());
            // The map answers whether a badge is unlocked, while the list keeps the order for
            // saving. Both must be filled together, or an unlock would be lost at the next save.
            _unlocked.insert(id, *at);
            _unlocked_order.emplace_back(id, *at);
        }
    }
    // Has to come after all sections are read, since f collects the bad fields along the way.
    StoreFile::set_aside_if_bad("Achievements", path, f.bad(), &_set_aside_path);  // the start saves next
}

// The key order of the file follows from the order of these assignments, because ordered_json
// keeps insertion order. Reordering INTEGER_COUNTERS therefore also moves the maps, which are tied
// to two of its names.
bool AchievementManager::_save() {
    ordered_json root = ordered_json::object();
    const auto counts = [](const QMap<QString, qint64>& map) {
        ordered_json object = ordered_json::object();
        // QMap iterates in sorted key order, and tiers are text, so "10" would come before "2".
        for (auto it = map.cbegin(); it != map.cend(); ++it) StoreFile::append(object, key(it.key()), it.value());
        return object;
    };
    for (const auto& [name, value] : _counters) {
        root[name] = value;
        // The maps sit between the integer counters in the file's key order.
        if (qstrcmp(name, "total_answered") == 0) {
            root["correct_by_module"] = counts(_correct_by_module);
            root["correct_by_tier"] = counts(_correct_by_tier);
        } else if (qstrcmp(name, "flawless_rounds") == 0) {
            ordered_json played = ordered_json::object();
            for (const auto& [game, chapter] : _played_games) StoreFile::append(played, key(game), key(chapter));
            root["played_games"] = std::move(played);
            ordered_json unlocked = ordered_json::object();
            for (const auto& [badge, at] : _unlocked_order) StoreFile::append(unlocked, key(badge), at);
            root["unlocked"] = std::move(unlocked);
        }
    }
    return JsonFile::save_tabs_later(Paths::user_file(SAVE_FILE), root);  // a failed save is silent
}

// The check runs before the save so that a badge unlocked by this change goes into the same write.
void AchievementManager::_changed() {
    _evaluate();
    _save();
}

// Changes the counter only. The calling method must finish with _changed(), which lets one event
// raise several counters with a single check and save.
void AchievementManager::_bump(const char* name, qint64 by) {
    qint64& value = _counter(name);
    value = Numbers::add(value, by);
}

// A wrong answer raises total_answered alone; the module and tier counts cover correct answers
// only.
void AchievementManager::record_answer(const QVariantMap& info, bool correct) {
    _bump("total_answered");
    if (correct) {
        _bump("total_correct");
        const auto bump = [](qint64& count) { count = Numbers::add(count, 1); };
        const QString module = info.value(QStringLiteral("module_title")).toString();
        // Indexing the map creates a missing module with 0, which the bump then makes 1.
        if (!module.isEmpty()) bump(_correct_by_module[module]);
        const QString tier = info.value(QStringLiteral("tier")).toString();
        // Tiers are kept as text, so a numeric 5 arrives as "5" and matches the key that _value()
        // builds from the badge's tier. A missing tier or "0" is not counted.
        if (!tier.isEmpty() && tier != QLatin1String("0")) bump(_correct_by_tier[tier]);
    }
    _changed();
}

void AchievementManager::note_daily_challenge() {
    _bump("daily_done");
    _changed();
}

// Keeps the highest streak seen: with a best of 7, a new streak of 3 leaves it at 7.
void AchievementManager::note_streak(qint64 streak) {
    qint64& best = _counter("best_streak");
    best = std::max<qint64>(best, streak);
    _changed();
}

void AchievementManager::note_gamification_event(const QString& event_type, int quantity) {
    // A quantity of 0 or less still counts as one event.
    const qint64 n = std::max(1, quantity);
    if (event_type == QLatin1String("review_completed")) {
        _bump("reviewed_cards", n);
        _bump("review_correct", n);
    } else if (event_type == QLatin1String("card_reviewed")) {
        _bump("reviewed_cards", n);
    } else if (event_type == QLatin1String("mistake_corrected")) {
        _bump("mistakes_corrected", n);
    }
    // Kept apart from the chain above because a completed lesson must also pass the practice test
    // on the next line.
    if (event_type == QLatin1String("lesson_completed")) _bump("lessons_completed", n);
    if (PRACTICE_EVENTS.contains(event_type)) _bump("practice_events", n);
    // Runs even for an event type that matches no counter, so badges fed by the gamification
    // service are checked again as well.
    _changed();
}

void AchievementManager::note_combo(int combo) {
    qint64& best = _counter("best_combo");
    // A combo that does not beat the best returns early, which avoids a needless check and save.
    if (combo <= best) return;
    best = combo;
    _changed();
}

void AchievementManager::note_flawless() {
    _bump("flawless_rounds");
    _changed();
}

void AchievementManager::note_game_played(const QString& game_id, const QString& chapter_id) {
    // Only the first play of a game is recorded, and its chapter id stays as given then. Trimming
    // serves the blank test alone; the id is stored untouched.
    if (game_id.trimmed().isEmpty() || _played_index.contains(game_id)) return;
    _played_index.insert(game_id, int(_played_games.size()));
    _played_games.emplace_back(game_id, chapter_id);
    _changed();
}

// Counts the chapters of the learner's selected year in which all listed games have been played.
// The chapter comes from the catalogue, not from the one saved with the play. Without a catalogue
// the result is 0.
qint64 AchievementManager::_chapters_complete() const {
    QObject* catalog = Services::find(QStringLiteral("MathGameCatalog"));
    PlayerProfileManager* p = profile();
    if (!catalog) return 0;
    const QString year = p ? p->selected_year() : QString();
    const QVariantList games = catalog->property("GAMES").toMap().value(year).toList();
    QStringList chapters;  // in catalogue order
    QHash<QString, bool> complete;
    for (const QVariant& game : games) {
        const QVariantMap entry = game.toMap();
        const QString id = entry.value(QStringLiteral("id")).toString();
        const QString chapter = entry.value(QStringLiteral("chapter_id")).toString();
        // Tools are skipped before their chapter is noted, so they never hold a chapter back, and
        // a chapter made up of tools alone is not counted.
        if (entry.value(QStringLiteral("mechanic")).toString() == QLatin1String("tool")) continue;
        if (id.isEmpty() || chapter.isEmpty()) continue;
        if (!complete.contains(chapter)) {
            chapters << chapter;
            complete.insert(chapter, true);
        }
        // A chapter starts as complete and a single unplayed game turns it off for good. With g1
        // played and g2 not, the chapter adds 0; once both are played it adds 1.
        if (!_played_index.contains(id)) complete[chapter] = false;
    }
    qint64 count = 0;
    for (const QString& chapter : chapters) count += complete.value(chapter) ? 1 : 0;
    return count;
}

// Finds the current figure for a badge: first the metrics worked out from maps or services, then
// the plain counter of the same name.
qint64 AchievementManager::_value(const Badge& badge) {
    const QLatin1String metric(badge.metric);
    if (metric == QLatin1String("module_kw")) {
        const QString keyword = QString::fromUtf8(badge.keyword);
        qint64 sum = 0;
        for (auto it = _correct_by_module.cbegin(); it != _correct_by_module.cend(); ++it)
            if (it.key().contains(keyword)) sum = Numbers::add(sum, it.value());
        return sum;
    }
    if (metric == QLatin1String("tier_correct")) return _correct_by_tier.value(QString::number(badge.tier), 0);
    if (metric == QLatin1String("total_xp")) {
        PlayerProfileManager* p = profile();
        return p ? p->student_xp() : 0;
    }
    if (metric == QLatin1String("chapter_complete")) return _chapters_complete();
    GamificationManager* g = gamification();
    // For this and the next two metrics the gamification service comes first, and the saved
    // counter stands in when the service is absent. The weekly metric also falls back to it while
    // the weekly goal is not complete.
    if (metric == QLatin1String("study_days")) return g ? g->study_streak() : counter(metric);
    if (metric == QLatin1String("weekly_complete")) return g && g->weekly_complete() ? 1 : counter(metric);
    if (metric == QLatin1String("skill_points")) return g ? g->total_skill_points() : counter(metric);
    return counter(metric);  // a counter of the same name, or 0 for an unknown metric
}

// Goes through the whole table, so one change can unlock several badges: a total_correct of 120
// with nothing unlocked grants the badges for 1, 50 and 100. An unlocked badge is not measured
// again and stays unlocked even if its figure later drops.
void AchievementManager::_evaluate() {
    for (const Badge& badge : table()) {
        const QString id = QString::fromUtf8(badge.id);
        if (_unlocked.contains(id)) continue;
        if (_value(badge) < badge.goal) continue;
        const qint64 now = Clock::instance().unix_seconds();
        // Recorded before the signal goes out, so a receiver that reports another event from its
        // handler cannot unlock the same badge twice.
        _unlocked.insert(id, now);
        _unlocked_order.emplace_back(id, now);
        SoundCues::play_sfx(QStringLiteral("achievement"));
        SoundCues::vibrate_light();
        emit achievement_unlocked(record_of(badge));
    }
}

QVariantMap AchievementManager::progress(const QVariantMap& badge) {
    // These byte arrays must stay alive as named locals, because row below only points into them.
    const QByteArray metric = badge.value(QStringLiteral("metric")).toString().toUtf8();
    const QByteArray keyword = badge.value(QStringLiteral("keyword")).toString().toUtf8();
    // The id and texts are left empty since _value() reads just the metric, keyword and tier.
    const Badge row{"", "", "", "", metric.constData(), badge.value(QStringLiteral("goal")).toInt(), keyword.constData(),
                    badge.value(QStringLiteral("tier")).toInt()};
    const qint64 value = _value(row);
    const qint64 goal = row.goal;
    // The lower bound of 1 prevents division by zero when the goal is missing. A value of 30 for a
    // goal of 50 gives 0.6; a value of 70 gives 1.0, with current capped at 50.
    const double ratio = std::clamp(double(value) / double(std::max<qint64>(1, goal)), 0.0, 1.0);
    return {{"current", std::min(value, goal)},
            {"goal", goal},
            {"ratio", ratio},
            {"done", _unlocked.contains(badge.value(QStringLiteral("id")).toString())}};
}

// Joins each badge record with its progress, measured anew at each call. The goal occurs in both
// maps with the same value, so overwriting it changes nothing.
QVariantList AchievementManager::all_with_state() {
    QVariantList list;
    for (const Badge& badge : table()) {
        QVariantMap record = record_of(badge);
        const QVariantMap state = progress(record);
        for (auto it = state.cbegin(); it != state.cend(); ++it) record.insert(it.key(), it.value());
        list << record;
    }
    return list;
}
