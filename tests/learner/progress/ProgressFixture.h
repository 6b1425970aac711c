#pragma once
#include "support/AppFixture.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

class Curriculum;
class PlayerProfileManager;
class GamificationManager;
class AchievementManager;

// The learner-progress services on a manual clock in Algiers, started in the app's order; each
// test starts only what it needs and may restart a service to see what it loads back.
class ProgressFixture : public AppFixture {
protected:
    void TearDown() override;

    // Sets the clock to a local date and time in the given zone (Algiers by default).
    static void at(const QDate& day, const QTime& time, const QTimeZone& zone = QTimeZone("Africa/Algiers"));
    static void advance_hours(double hours);
    static void next_day();  // same local time, the next calendar day

    Curriculum* start_curriculum();
    PlayerProfileManager* start_profile();
    GamificationManager* start_gamification();
    AchievementManager* start_achievements();
    void stop(const QString& name);  // deletes and unregisters a service started here

    // Acts on days spaced as a streak table says and checks the day streak after each act.
    static void expect_day_streak(const std::function<void()>& act, const std::function<int()>& streak);

    QByteArray read_file(const QString& name) const;
    nlohmann::ordered_json read_json(const QString& name) const;
    void write_file(const QString& name, const QByteArray& bytes) const;
    QStringList set_aside_files(const QString& name) const;  // "<name>.unreadable-*" in the data folder

private:
    std::vector<std::pair<QString, std::unique_ptr<QObject>>> _services;
};
