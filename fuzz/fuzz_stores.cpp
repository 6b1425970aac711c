// Any bytes as one of the learner's files, read by its store as the app reads it at start, then one
// change saved: each must end without a fault, keep what it could not use aside byte for byte, and
// hold every number it reads to its range. The first byte picks the store.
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

#include <QCoreApplication>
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
QTemporaryDir* g_data = nullptr;
Curriculum* g_curriculum = nullptr;
const QString KEY(64, QLatin1Char('a'));

void check(bool holds) {
    if (!holds) std::abort();
}

bool in_count(qint64 v) { return v >= 0 && v <= Numbers::MAX_COUNT; }

// The review records, from their file or their journal.
void use_review_records() {
    SpacedRepetitionManager s;
    s.record_result(QStringLiteral("c"), false);
    s.record_error_type(QStringLiteral("c"), QStringLiteral("sign"));
    for (const auto& [id, record] : s.all_records().items()) {
        const double p = s.priority(QString::fromStdString(id));
        check(std::isfinite(p));
    }
    (void)s.stats();
}

struct Target {
    QString file;
    std::function<void()> run;
};

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {PlayerProfileManager::SAVE_FILE,
         [] {
             PlayerProfileManager p;
             p.add_xp(5);
             p.record_game_result(QStringLiteral("g"), 3, 4, 10);
             p.register_login();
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
             for (const auto& badge : AchievementManager::table()) check(in_count(a.counter(QString::fromLatin1(badge.metric))));
             (void)a.all_with_state();
         }},
        {SpacedRepetitionManager::SAVE_PATH, use_review_records},
        {ReminderScheduler::SAVE_PATH,
         [] {
             ReminderScheduler r(nullptr, false);
             check(r.hour() >= 0 && r.hour() <= 23 && r.minute() >= 0 && r.minute() <= 59);
             r.set_time(7, 5);
         }},
        {AdaptiveChainStore::DIRECTORY + QLatin1Char('/') + KEY + QStringLiteral(".json"),
         [] {
             (void)AdaptiveChainStore::load_state(KEY);
             (void)AdaptiveChainStore::load_summary(KEY);
             const nlohmann::json good = {{"schema_version", 1}, {"status", "improving"}, {"history", nlohmann::json::array()},
                                          {"review_due", 0}};
             check(AdaptiveChainStore::save_state(KEY, good));
         }},
        {QStringLiteral("ui_prefs.cfg"),
         [] {
             ConfigFile c;
             c.load_store("Prefs", Paths::user_file(QStringLiteral("ui_prefs.cfg")));
             c.set_value(QStringLiteral("ui"), QStringLiteral("light_mode"), true);
             check(c.save(Paths::user_file(QStringLiteral("ui_prefs.cfg"))));
         }},
        {SpacedRepetitionManager::JOURNAL_PATH, use_review_records},  // last: the seeds' first bytes pick rows
    };
    return all;
}

QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);  // never destroyed: Qt must outlive libFuzzer's exit
    g_data = new QTemporaryDir(QStringLiteral("/dev/shm/qalamiro-fuzz-XXXXXX"));
    if (!g_data->isValid()) g_data = new QTemporaryDir;
    Paths::set_data_dir(g_data->path());
    Clock::instance().set_manual(1789462800000LL, QTimeZone("Africa/Algiers"));
    g_curriculum = new Curriculum;
    Services::add(QStringLiteral("Curriculum"), g_curriculum);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Target& target = targets()[data[0] % targets().size()];
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QDir folder(g_data->path());
    folder.removeRecursively();
    QDir().mkpath(g_data->path());
    const QString path = Paths::user_file(target.file);
    check(Files::atomic_write(path, text));
    target.run();
    Files::flush_writes();
    FrameClock::instance().reset();
    // Whatever the store set aside is the file as it was.
    const QFileInfo info(path);
    for (const QString& kept : info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files))
        check(slurp(info.dir().filePath(kept)) == text);
    return 0;
}
