/*
 * Starts, restarts and stops the progress services for tests, and controls their clock and data
 * files. Each started service is registered by name and also held in a list that owns it. Stopping
 * takes it out of both, the registry entry before the object. Tear-down stops the services in
 * reverse order of starting, so a later service is gone before those it may rely on.
 */
#include "ProgressFixture.h"

#include "learner/progress/Curriculum.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "learner/progress/GamificationManager.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QDir>
#include <QFile>

// Must finish before the base class tears down the surroundings in which the services were
// started.
void ProgressFixture::TearDown() {
    while (!_services.empty()) stop(_services.back().first);
    AppFixture::TearDown();
}

void ProgressFixture::at(const QDate& day, const QTime& time, const QTimeZone& zone) {
    Clock::instance().set_manual(QDateTime(day, time, zone).toMSecsSinceEpoch(), zone);
}

void ProgressFixture::advance_hours(double hours) { Clock::instance().advance_ms(qint64(hours * 3'600'000.0)); }

void ProgressFixture::next_day() {
    auto& clock = Clock::instance();
    const QDateTime now = clock.now_local();
    // Built from date and time in the zone rather than by adding 24 hours, so the wall-clock time
    // stays the same across a change of offset.
    clock.set_unix_ms(QDateTime(now.date().addDays(1), now.time(), clock.time_zone()).toMSecsSinceEpoch());
}

// Expects a service without a streak, since the first act must give 1. A second act on the same
// day adds nothing, consecutive days count 2 and 3, and a jump of two days starts again at 1.
void ProgressFixture::expect_day_streak(const std::function<void()>& act, const std::function<int()>& streak) {
    const struct {
        const char* name;
        int days_later;
        int streak;
    } steps[] = {{"first day", 0, 1}, {"same day", 0, 1}, {"next day", 1, 2},
                 {"next day again", 1, 3}, {"a day missed", 2, 1}, {"next day", 1, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (int d = 0; d < s.days_later; ++d) next_day();
        act();
        EXPECT_EQ(streak(), s.streak);
    }
}

namespace {
// Takes ownership of the service; the returned pointer is for use only and ends with stop or
// tear-down.
template <class T>
T* keep(std::vector<std::pair<QString, std::unique_ptr<QObject>>>& services, const QString& name, T* service) {
    Services::add(name, service);
    services.emplace_back(name, std::unique_ptr<QObject>(service));
    return service;
}
}  // namespace

Curriculum* ProgressFixture::start_curriculum() { return keep(_services, "Curriculum", new Curriculum); }
PlayerProfileManager* ProgressFixture::start_profile() { return keep(_services, "Profile", new PlayerProfileManager); }
GamificationManager* ProgressFixture::start_gamification() {
    return keep(_services, "Gamification", new GamificationManager);
}
AchievementManager* ProgressFixture::start_achievements() {
    return keep(_services, "Achievements", new AchievementManager);
}

void ProgressFixture::stop(const QString& name) {
    for (auto it = _services.begin(); it != _services.end(); ++it) {
        if (it->first != name) continue;
        // A test may have removed this service or put another under its name; only the fixture's
        // own entry is taken out.
        if (Services::find(name) == it->second.get()) Services::remove(name);
        _services.erase(it);
        // Leaves at once: the iterator is no longer valid, and name may refer to the string just
        // erased, as it does when called from TearDown. An unknown name changes nothing.
        return;
    }
}

QByteArray ProgressFixture::read_file(const QString& name) const {
    QFile file(data_path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

nlohmann::ordered_json ProgressFixture::read_json(const QString& name) const {
    const QByteArray bytes = read_file(name);
    // With exceptions turned off, a missing or broken file yields a discarded value, which is
    // neither an object nor an array.
    return nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

void ProgressFixture::write_file(const QString& name, const QByteArray& bytes) const {
    // A failure here ends only this helper, though the test is still marked as failed.
    ASSERT_TRUE(Files::atomic_write(data_path(name), bytes));
}

QStringList ProgressFixture::set_aside_files(const QString& name) const {
    return QDir(data_path(".")).entryList({name + ".unreadable-*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}
