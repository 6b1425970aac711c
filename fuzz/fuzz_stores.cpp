// Any bytes as one of the learner's files, read by its store as the app reads it at start, then one
// change saved: each must end without a fault, keep what it could not use aside byte for byte, and
// hold every number it reads to its range. The stores that refuse a file they cannot trust must
// never write over it, and what any store saves must load again. The first byte picks the store.
#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/reminders/ReminderScheduler.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/TevDailyPractice.h"
#include "engine/Stage.h"
#include "lessons/ChapterConfidenceStore.h"
#include "lessons/SeriesCompletionStore.h"
#include "quiz/StudyAdviceStore.h"
#include "exams/StudyPlanStore.h"
#include "shell/SessionState.h"
#include "teacher/AIServiceManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace {
// Made once in LLVMFuzzerInitialize and kept for the whole run. The path stays the same while the
// folder's content is wiped before every input.
QTemporaryDir* g_data = nullptr;
Curriculum* g_curriculum = nullptr;
// The same key names the file in targets() and is passed to the load and save calls there, so the
// fuzzed bytes are the ones the store reads.
const QString KEY(64, QLatin1Char('a'));

// Aborts in every build, where assert would vanish under NDEBUG; libFuzzer then keeps the input
// that led here.
void check(bool holds) {
    if (!holds) std::abort();
}

bool in_count(qint64 v) { return v >= 0 && v <= Numbers::MAX_COUNT; }

// The review records, from their file or their journal.
void use_review_records() {
    // Runs for both the records file and the journal, whichever was filled with the fuzzed bytes.
    // The two record calls come first, so the loop sees the read records with a change on top.
    SpacedRepetitionManager s;
    s.record_result(QStringLiteral("c"), false);
    s.record_error_type(QStringLiteral("c"), QStringLiteral("sign"));
    for (const auto& [id, record] : s.all_records().items()) {
        // A NaN compares false with everything, so one such priority would spoil any ordering by
        // it.
        const double p = s.priority(QString::fromStdString(id));
        check(std::isfinite(p));
    }
    (void)s.stats();
}

// A file to fill with the input and the code that then opens its store. run takes no argument,
// because the bytes are already on disk when it is called.
struct Target {
    QString file;  // under the data folder
    std::function<void()> run;
};

// A file that cannot be opened reads as empty, so a missing file and an empty one compare equal.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The learner every per-learner store is keyed by, and its context key.
QObject* g_profile = nullptr;
Stage* g_stage = nullptr;
// targets() takes its file names from this once, while the use_ functions ask again on every run.
// The key must therefore stay the same for the whole process, which holds as long as the profile's
// properties are left alone.
QString owner() { return AdaptiveChainStore::context(nullptr); }
// Target::file goes through Paths::user_file again before use, so the absolute path a store gives
// is cut back to the part below the data folder.
QString in_data(const QString& absolute) { return QDir(Paths::user_file(QString())).relativeFilePath(absolute); }

// A store that refuses a file never replaces it: the bytes stay as they were.
void kept_when_refused(bool refused, const QString& file, const QByteArray& before) {
    // The caller must take the earlier bytes before its first call to the store, or a change made
    // while loading would go unseen.
    if (refused) check(slurp(file) == before);
}

// The counts agree with each other: total 1 is correct 1 plus wrong 0. updated_at is the manual
// clock's instant in seconds, 1789462800000 / 1000.
const nlohmann::json ADVICE_ROW = {{"module", "M3"}, {"topic", "t"},  {"total", 1},         {"independent", 1},
                                   {"correct", 1},   {"wrong", 0},    {"basic_wrong", 0},   {"fresh", 1},
                                   {"fresh_correct", 1}, {"assisted", 0}, {"skipped", 0}, {"limited", 0},
                                   {"updated_at", 1789462800}};

// The save is tried even after a refused load, since that is the case in question: it must then
// fail and leave the bytes alone. A reply without "ok" counts as refused. When the save goes
// through, a fresh load must accept the file and give at least one row.
void use_study_advice() {
    const QString file = StudyAdviceStore::file_path(owner());
    const QByteArray before = slurp(file);
    const bool refused = StudyAdviceStore::load_rows().value("ok", false) != true;
    const bool saved = StudyAdviceStore::save(nullptr, owner(), nlohmann::json::array({ADVICE_ROW}),
                                              {QString(64, QLatin1Char('e'))});
    check(!(refused && saved));
    kept_when_refused(refused, file, before);
    if (saved) {
        const nlohmann::json after = StudyAdviceStore::load_rows();
        check(after.value("ok", false) == true && !after["rows"].empty());
    }
}

void use_chapter_confidence() {
    const QString file = ChapterConfidenceStore::path_for(owner(), QStringLiteral("2AS"), QStringLiteral("M3"));
    const QByteArray before = slurp(file);
    const bool refused =
        ChapterConfidenceStore::load_rating(nullptr, QStringLiteral("2AS"), QStringLiteral("M3")).value("ok", false) != true;
    const bool saved = ChapterConfidenceStore::save(nullptr, owner(), QStringLiteral("2AS"), QStringLiteral("M3"), 3);
    check(!(refused && saved));
    kept_when_refused(refused, file, before);
    // The default of 0 makes a missing rating fail the comparison with the 3 just saved.
    if (saved) {
        const nlohmann::json after = ChapterConfidenceStore::load_rating(nullptr, QStringLiteral("2AS"), QStringLiteral("M3"));
        check(after.value("ok", false) == true && after["data"].value("rating", 0) == 3);
    }
}

// The same pattern as use_study_advice: a refused state must block the record and stay on disk
// untouched, and a recorded series must be found as done under its module on the next load.
void use_series_completion() {
    const QString file = SeriesCompletionStore::file_path(owner());
    const QByteArray before = slurp(file);
    const bool refused = SeriesCompletionStore::load_state(owner()).value("ok", false) != true;
    const bool saved = SeriesCompletionStore::record(owner(), QStringLiteral("M3"), QStringLiteral("c1"), true);
    check(!(refused && saved));
    kept_when_refused(refused, file, before);
    if (saved) {
        const nlohmann::json after = SeriesCompletionStore::load_state(owner());
        check(after.value("ok", false) == true && after["modules"]["M3"].value("c1", false) == true);
    }
}

// A study plan is never changed by reading it; one that loads, saved again, reads the same.
void use_study_plan() {
    const QString file = StudyPlanStore::path_of(owner());
    const QByteArray before = slurp(file);
    const nlohmann::json read = StudyPlanStore::load_plan(owner());
    check(slurp(file) == before);
    // A refused plan and an empty one both stop here, as neither gives a state to save again.
    if (read.value("ok", false) != true || read["state"].empty()) return;
    // The whole reply is compared, not just the state, so the second load must match the first in
    // every field.
    if (StudyPlanStore::save_plan(owner(), read["state"])) check(StudyPlanStore::load_plan(owner()) == read);
}

// The ledger as read, written back, reads the same.
void use_learning_journey() {
    const nlohmann::json read = LearningJourneyStore::_load(nullptr);
    if (read.value("ok", false) != true) return;
    // A save that is declined is allowed; only one that reports success must give back the same
    // state.
    if (LearningJourneyStore::_save(nullptr, owner(), read["state"]))
        check(LearningJourneyStore::_load(nullptr)["state"] == read["state"]);
}

// The shape is checked only for an accepted file, but selected() runs in both cases, so it also
// meets data that was refused.
void use_daily_practice() {
    const nlohmann::json read = TevDailyPractice::load_data(nullptr);
    if (read.value("ok", false) == true) check(read["data"].is_object() && read["data"]["sessions"].is_array());
    (void)TevDailyPractice::selected(nullptr);
}

// The reply cache and the solutions bank: whatever they save, a new start reads again.
void use_ai_stores() {
    {
        // This block ends the first manager before the second is built, so the checks below cannot
        // be met from its memory.
        AIServiceManager ai;
        (void)ai.cache_size();
        (void)ai.get_saved_solution(QStringLiteral("ex1"));
        ai._cache_put(QStringLiteral("k"), QStringLiteral("reply"));
        ai._save_cache();
        ai.save_solution(QStringLiteral("ex1"), QStringLiteral("solution"), QStringLiteral("statement"));
    }
    // Writes may still be queued at this point. Without the flush the second manager could read
    // the files as they were before the saves.
    Files::flush_writes();
    AIServiceManager again;
    check(again._cache_get(QStringLiteral("k")) == QStringLiteral("reply"));
    check(again.get_saved_solution(QStringLiteral("ex1"), QStringLiteral("statement")) == QStringLiteral("solution"));
}

// The resume point: an instant no clock shows is never, and what is saved is read again.
void use_session_state() {
    QVariantMap lesson{{QStringLiteral("type"), QStringLiteral("lesson")}, {QStringLiteral("lesson_file"), QStringLiteral("L1")}};
    {
        // The inner scope closes the first object before the second opens, so the lesson must come
        // from what was saved. The instant is checked before set_context, while it is still the
        // one read from the fuzzed file.
        SessionState state(g_stage);
        check(state.updated_at() >= 0 && state.updated_at() <= Numbers::MAX_UNIX);
        state.set_context(lesson);
    }
    SessionState again(g_stage);
    check(again.context().value(QStringLiteral("lesson_file")) == QStringLiteral("L1"));
}

// Built on the first call, which must come after the profile is registered, because several file
// names depend on owner(). An entry's position is the byte that picks it in a seed, so entries may
// be added at the end but not moved. With the 17 entries here, byte 3 and byte 20 both pick the
// review records, as 20 % 17 = 3.
const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {PlayerProfileManager::SAVE_FILE,
         [] {
             PlayerProfileManager p;
             p.add_xp(5);
             p.record_game_result(QStringLiteral("g"), 3, 4, 10);
             p.register_login();
             // Checked after the additions, so a total read near the upper bound must stay within
             // it once 5 XP and a game are added.
             check(in_count(p.student_xp()) && in_count(p.current_streak()) && in_count(p.xp_this_week()));
             check(in_count(p.game_streak()) && p.game_stars(QStringLiteral("g")) <= 3);
         }},
        {GamificationManager::SAVE_FILE,
         [] {
             GamificationManager g;
             g.record_event(QStringLiteral("exercise_completed"), QStringLiteral("M1"), QStringLiteral("s"), 3);
             check(in_count(g.study_streak()) && in_count(g.total_skill_points()));
             (void)g.snapshot();
         }},
        {AchievementManager::SAVE_FILE,
         [] {
             AchievementManager a;
             a.record_answer({{"module_title", "اشتقاق"}, {"tier", "5"}}, true);
             // Goes through the badge table, so the counter behind each badge is checked, not only
             // those the answer above changes.
             for (const auto& badge : AchievementManager::table()) check(in_count(a.counter(QString::fromLatin1(badge.metric))));
             (void)a.all_with_state();
         }},
        {SpacedRepetitionManager::SAVE_PATH, use_review_records},
        {ReminderScheduler::SAVE_PATH,
         [] {
             ReminderScheduler r(nullptr, false);
             // The ranges are checked before set_time, which would replace the hour and minute
             // that came from the file.
             check(r.hour() >= 0 && r.hour() <= 23 && r.minute() >= 0 && r.minute() <= 59);
             r.set_time(7, 5);
         }},
        {AdaptiveChainStore::DIRECTORY + QLatin1Char('/') + KEY + QStringLiteral(".json"),
         [] {
             (void)AdaptiveChainStore::load_state(KEY);
             (void)AdaptiveChainStore::load_summary(KEY);
             const nlohmann::json good = {{"schema_version", 1}, {"status", "improving"}, {"history", nlohmann::json::array()},
                                          {"review_due", 0}};
             // The state is loaded first, so the fuzzed bytes are read before they are replaced.
             // Here the save must succeed whatever the file held, unlike in the stores that may
             // refuse.
             check(AdaptiveChainStore::save_state(KEY, good));
         }},
        {QStringLiteral("ui_prefs.cfg"),
         [] {
             ConfigFile c;
             c.load_store("Prefs", Paths::user_file(QStringLiteral("ui_prefs.cfg")));
             c.set_value(QStringLiteral("ui"), QStringLiteral("light_mode"), true);
             // What load_store returns is not looked at: even after an unreadable file, setting
             // one value and saving must work.
             check(c.save(Paths::user_file(QStringLiteral("ui_prefs.cfg"))));
         }},
        {SpacedRepetitionManager::JOURNAL_PATH, use_review_records},  // the seeds' first bytes pick rows
        // Appended, so the older seeds keep their stores.
        {in_data(StudyAdviceStore::file_path(owner())), use_study_advice},
        {in_data(ChapterConfidenceStore::path_for(owner(), QStringLiteral("2AS"), QStringLiteral("M3"))), use_chapter_confidence},
        {in_data(SeriesCompletionStore::file_path(owner())), use_series_completion},
        {in_data(LearningJourneyStore::file_path(owner())), use_learning_journey},
        {in_data(TevDailyPractice::file_path(owner())), use_daily_practice},
        {AIServiceManager::CACHE_FILE, use_ai_stores},
        {AIServiceManager::BANK_FILE, use_ai_stores},
        {SessionState::FILE_NAME, use_session_state},
        {in_data(StudyPlanStore::path_of(owner())), use_study_plan},
    };
    return all;
}

}  // namespace

// Runs once before any input and sets up what the stores look up. The platform is set before
// QApplication, which reads it when built; the data folder and the clock come before the objects
// that may use them, and the profile before the first call to targets().
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);  // never destroyed: Qt must outlive libFuzzer's exit
    g_data = new QTemporaryDir(QStringLiteral("/dev/shm/qalamiro-fuzz-XXXXXX"));
    // /dev/shm is kept in memory on Linux, which suits a folder rewritten for every input. Where
    // it cannot be used, the system's usual temporary folder takes over.
    if (!g_data->isValid()) g_data = new QTemporaryDir;
    Paths::set_data_dir(g_data->path());
    // The time zone is fixed along with the instant, so days and weeks begin at the same moment on
    // every machine and an input gives the same result again.
    Clock::instance().set_manual(1789462800000LL, QTimeZone("Africa/Algiers"));
    g_curriculum = new Curriculum;
    Services::add(QStringLiteral("Curriculum"), g_curriculum);
    // A plain object with dynamic properties takes the place of the profile service. It is
    // separate from the PlayerProfileManager that the first target builds, so fuzzed profile bytes
    // do not change the learner's key.
    g_profile = new QObject;
    g_profile->setProperty("selected_year", QStringLiteral("2AS"));
    g_profile->setProperty("stream", QStringLiteral("mathematics"));
    g_profile->setProperty("effective_stream", QStringLiteral("mathematics"));
    g_profile->setProperty("student_id", QStringLiteral("stu_0123456789abcdef01234567"));
    Services::add(QStringLiteral("Profile"), g_profile);
    g_stage = new Stage;
    // QALAMIRO_FUZZ_WRITE_SEEDS=<folder>: each store's own file, as it writes it from nothing, becomes
    // a seed <index>.bin (the index byte, then the file) in that folder; then the run ends.
    if (const QByteArray seeds = qgetenv("QALAMIRO_FUZZ_WRITE_SEEDS"); !seeds.isEmpty()) {
        for (size_t i = 0; i < targets().size(); ++i) {
            // Emptied before each store, so its seed holds only what that store writes from
            // nothing, not what an earlier one left.
            QDir(g_data->path()).removeRecursively();
            QDir().mkpath(g_data->path());
            targets()[i].run();
            Files::flush_writes();
            const QByteArray bytes = slurp(Paths::user_file(targets()[i].file));
            QFile seed(QDir(QString::fromLocal8Bit(seeds)).filePath(QString::number(i) + QStringLiteral(".bin")));
            // The leading byte is the one LLVMFuzzerTestOneInput picks the store with: 2.bin
            // starts with byte 2 and so returns to the third entry. A store that wrote nothing
            // gets no seed.
            if (!bytes.isEmpty() && seed.open(QIODevice::WriteOnly)) seed.write(char(i) + bytes);
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is needed to pick the store. A single byte is enough, and stands for an empty
    // file.
    if (size == 0) return 0;
    const Target& target = targets()[data[0] % targets().size()];
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QDir folder(g_data->path());
    // Nothing may pass from one input to the next: a file set aside earlier would be compared with
    // the wrong bytes below, and a failure could not be repeated from its input alone.
    folder.removeRecursively();
    QDir().mkpath(g_data->path());
    const QString path = Paths::user_file(target.file);
    // A failed write would leave the store to start from no file, and the run would test nothing,
    // so it stops here.
    check(Files::atomic_write(path, text));
    target.run();
    // Queued writes must land before the check below, and before the next input empties the
    // folder, where a late one would turn up as a stray file.
    Files::flush_writes();
    FrameClock::instance().reset();
    // Whatever the store set aside is the file as it was.
    const QFileInfo info(path);
    // Looks beside the file for its name followed by .unreadable- and any ending. Finding none is
    // accepted; each one found must hold the input without its first byte, exactly as written
    // above.
    for (const QString& kept : info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files))
        check(slurp(info.dir().filePath(kept)) == text);
    return 0;
}
