// The online screens' own work: a class ranking, a dashboard roster and a leaderboard of 100 rows
// built (goal: 20 ms each), a leaderboard mode switch up to its request (goal: 5 ms) and the
// dashboard's bank list at start (goal: 10 ms).
#include "support/bench_main.h"
#include "support/hosted_app.h"

#include "community/ClassScreen.h"
#include "community/LeaderboardScreen.h"
#include "community/TeacherScreen.h"

#include <QVariantList>

namespace {

// One row shape serves all three lists, with both `xp` and `total_xp`. Rows come in falling XP
// order; row 99 has xp 901, total_xp 5099 and streak 99 % 30 = 9.
QVariantList members(int n) {
    QVariantList rows;
    for (int i = 0; i < n; ++i)
        rows << QVariantMap{{"name", QStringLiteral("تلميذ %1").arg(i)}, {"xp", 1000 - i}, {"total_xp", 5000 + i},
                            {"streak", i % 30}, {"student_id", QStringLiteral("id-%1").arg(i)}};
    return rows;
}

// Makes the screen current and runs two frames before returning, so the work of its first
// appearance stays out of the timed loops.
template <class S>
S* shown(HostedApp& hosted) {
    auto* screen = new S;
    hosted.app->stage()->add_screen(screen);
    hosted.app->stage()->set_current_screen(screen);
    HostedApp::frame();
    HostedApp::frame();
    return screen;
}

void BM_ClassRankingOf100(benchmark::State& state) {
    HostedApp hosted;
    auto* screen = shown<ClassScreen>(hosted);
    const QVariantList rows = members(100);
    // The reply handler is called directly, so no request is timed. From the second iteration on,
    // the screen already holds 100 rows, and dealing with those is part of the time.
    for (auto _ : state) screen->_on_members_loaded(true, rows);
}
BENCHMARK(BM_ClassRankingOf100)->Unit(benchmark::kMillisecond);

void BM_DashboardRosterOf100(benchmark::State& state) {
    HostedApp hosted;
    auto* screen = shown<TeacherScreen>(hosted);
    const QVariantList rows = members(100);
    for (auto _ : state) screen->_on_members_loaded(true, rows);
}
BENCHMARK(BM_DashboardRosterOf100)->Unit(benchmark::kMillisecond);

void BM_LeaderboardOf100(benchmark::State& state) {
    HostedApp hosted;
    auto* screen = shown<LeaderboardScreen>(hosted);
    const QVariantList rows = members(100);
    // The rows are passed under the mode the screen is in at that moment, as a reply to its
    // current request would be.
    for (auto _ : state) screen->_show_rows(screen->_mode, true, rows);
}
BENCHMARK(BM_LeaderboardOf100)->Unit(benchmark::kMillisecond);

void BM_LeaderboardModeSwitch(benchmark::State& state) {
    HostedApp hosted;
    auto* screen = shown<LeaderboardScreen>(hosted);
    // The calls alternate games, weekly, games, so after the first each one is a real change of
    // mode.
    bool weekly = false;
    for (auto _ : state) {
        screen->_set_mode(weekly ? QStringLiteral("weekly") : QStringLiteral("games"));
        weekly = !weekly;
    }
}
BENCHMARK(BM_LeaderboardModeSwitch)->Unit(benchmark::kMillisecond);

void BM_DashboardBankList(benchmark::State& state) {
    HostedApp hosted;
    // A static call: it needs the hosted app but no screen, so only the listing is timed.
    for (auto _ : state) benchmark::DoNotOptimize(TeacherScreen::_populate_files());
}
BENCHMARK(BM_DashboardBankList)->Unit(benchmark::kMillisecond);

}  // namespace

QALAMIRO_BENCH_MAIN()
