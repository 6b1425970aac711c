// Profile sync, weekly and per-game scores and the rankings, against the loopback backend over
// PostgreSQL with learners A and B and teacher T.
#include "support/LearnersFixture.h"

#include "cloud/BackendSettings.h"

#include <QSignalSpy>

namespace {


// Adds to the learners' fixture a look at the database row and at the message of a sync. The tests
// use them to compare three places: the profile in memory, its file and the cloud.
class SyncTest : public LearnersFixture {
protected:
    // The cloud profile row of A: xp, name, year, stream; empty when there is none.
    QStringList cloud_row() {
        const PgResult r = sql(QStringLiteral("select xp::text, name, year, stream from profiles where student_id = '{A}'"));
        // A failed query and a missing row both give an empty list. Comparing with a full expected
        // list catches either one.
        if (!r.ok || r.rows.empty()) return {};
        return {r.value(0, 0), r.value(0, 1), r.value(0, 2), r.value(0, 3)};
    }
    QString sync_message(Learner& who) {
        // The spy has to exist before the sync starts. The message is the second argument of the
        // signal, which must have been sent by the time the reply arrives; with no signal the
        // result is an empty string.
        QSignalSpy spy(who.backend.get(), &BackendService::profile_synced);
        wait_for<bool>([&](auto reply) { as(who)->sync_now(reply); });
        return spy.isEmpty() ? QString() : spy.last().at(1).toString();
    }
};

struct SyncCase {
    const char* name;
    // Pasted as it stands after the student id in an INSERT, so text values carry their own SQL
    // quotes and the order must match the column list.
    const char* cloud;  // SQL values of A's cloud row (xp, name, year, stream), or null for none
    bool local_named;
    qint64 expect_xp;  // local and cloud afterwards
    const char* expect_name;
    const char* expect_year;
    const char* expect_stream;
};

// The device starts with 40 points. The larger total wins on both sides, so a cloud total of 500
// gives 500 and one of 10 gives 40. Name, year and stream do not follow the total: a device with a
// name keeps its own even when the cloud has more points, and a nameless one takes the cloud's.
const SyncCase SYNC_CASES[] = {
    {"first_sync_creates_the_row", nullptr, true, 40, "أمينة", "1AS", "science_core"},
    {"larger_cloud_total_raises_the_local_one", "500, 'Cloud', '3AS', 'mathematics'", true, 500, "أمينة", "1AS",
     "science_core"},
    {"smaller_cloud_total_takes_the_device_one", "10, 'Cloud', '3AS', 'mathematics'", true, 40, "أمينة", "1AS",
     "science_core"},
    {"nameless_profile_takes_name_year_stream", "10, 'Cloud', '3AS', 'mathematics'", false, 40, "Cloud", "3AS",
     "mathematics"},
};

class SyncCases : public SyncTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SyncCases, PullsMergesAndPushesBack) {
    const SyncCase& c = GetParam();
    // Signing out comes before the points are added, so the 40 belong to the nameless profile that
    // is then synced.
    if (!c.local_named) A.profile->sign_out();
    A.profile->add_xp(40);
    if (c.cloud)
        ASSERT_TRUE(sql(QStringLiteral("insert into profiles (student_id, xp, name, year, stream) values ('{A}', ") +
                        QLatin1String(c.cloud) + QLatin1Char(')'))
                        .ok);
    EXPECT_EQ(sync_message(A), QStringLiteral("تمت المزامنة ✔"));
    EXPECT_EQ(A.profile->student_xp(), c.expect_xp);
    EXPECT_EQ(A.profile->student_name(), QString::fromUtf8(c.expect_name));
    EXPECT_EQ(A.profile->selected_year(), QLatin1String(c.expect_year));
    EXPECT_EQ(A.profile->stream(), QLatin1String(c.expect_stream));
    // The cloud row must equal the merged profile, not what was inserted above. This shows that
    // the result of the merge was pushed back.
    EXPECT_EQ(cloud_row(), (QStringList{QString::number(c.expect_xp), QString::fromUtf8(c.expect_name),
                                        QLatin1String(c.expect_year), QLatin1String(c.expect_stream)}));
}

INSTANTIATE_TEST_SUITE_P(Sync, SyncCases, ::testing::ValuesIn(SYNC_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, AnotherSignInDuringThePullMergesNothing) {
    ASSERT_TRUE(sql(QStringLiteral("insert into profiles (student_id, xp, name) values ('{A}', 900, 'Cloud')")).ok);
    A.profile->add_xp(40);
    // Holds the data requests but not the sign-in requests, so B can finish signing in while A's
    // pull is still waiting.
    server->hold_rest = true;
    std::optional<bool> synced;
    as(A)->sync_now(BackendReply<bool>(&owner, [&](bool ok) { synced = ok; }));
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    // B signs in on this device while A's pull is on its way.
    std::swap(backend, A.backend);
    // sign_in() works on the fixture's own backend. A's is therefore swapped into that place for
    // the call and swapped back afterwards, so that B signs in on the very service whose pull is
    // under way.
    ASSERT_TRUE(sign_in(QStringLiteral("sub-b")));
    std::swap(backend, A.backend);
    server->hold_rest = false;
    server->release_held();
    ASSERT_TRUE(wait_until([&] { return synced.has_value(); }));
    // The sync still answers, with false, so its caller is not left waiting.
    EXPECT_FALSE(*synced);
    EXPECT_EQ(A.profile->student_xp(), 40) << "A's cloud total is not merged into the profile signed in now";
}

TEST_F(SyncTest, AServiceGoneDuringThePullLeavesNothingToRun) {
    ASSERT_TRUE(sql(QStringLiteral("insert into profiles (student_id, xp) values ('{A}', 900)")).ok);
    const QByteArray before = profile_file();
    server->hold_rest = true;
    bool answered = false;
    // The reply is tied to owner, which outlives the service. If the late answer were still
    // handled, the callback could run and would be noticed.
    as(A)->sync_now(BackendReply<bool>(&owner, [&](bool) { answered = true; }));
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    A.backend.reset();  // the app closing mid-request
    server->release_held();
    // Lets the event loop turn a few times, so that a late answer has its chance to do harm before
    // the checks.
    frames(3);
    // Not even a false is delivered: once the service is gone, its pending replies are dropped.
    EXPECT_FALSE(answered);
    EXPECT_EQ(A.profile->student_xp(), 0);
    EXPECT_EQ(profile_file(), before);
}

// Every failure of a pull, a push or a join leaves the profile file as it was, byte for byte.

class FailureCases : public SyncTest, public ::testing::WithParamInterface<const char*> {
public:
    void stop_server() { server.reset(); }
    // Uses 41 characters, one over the limit, so the server refuses the write while the device
    // accepts the name.
    void long_name() {
        A.profile->set_identity(QString(41, QLatin1Char('x')), QStringLiteral("1AS"), QStringLiteral("science_core"));
    }
    void sign_out_backend() { A.backend->test_google_sign_out(); }
};

TEST_P(FailureCases, LeaveTheProfileFileAsItWas) {
    const std::string which = GetParam();
    A.profile->add_xp(25);
    // Gives the failed joins something to lose: a join that stored its code too early would
    // replace OLD001.
    A.profile->set_class_code(QStringLiteral("OLD001"));
    A.profile->save_progress();
    QString expected;
    // Chooses between join_class() and a plain sync below. A new name in the parameter list needs
    // a branch of its own, or it runs a sync that succeeds and is compared with an empty message.
    bool join = false;
    if (which == "pull_unreachable") {
        stop_server();
        expected = QStringLiteral("تعذّر الاتصال بالإنترنت");
    } else if (which == "no_session") {
        sign_out_backend();
        expected = QStringLiteral("تعذّر توثيق جلسة المزامنة");
    } else if (which == "push_refused") {
        long_name();  // over the server's 40 characters
        expected = QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا.");
    } else if (which == "join_unknown_code") {
        join = true;
        expected = QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا.");
    } else if (which == "join_push_refused") {
        long_name();
        // A join pushes the profile before it asks for the class. The refused push therefore ends
        // it with the message about syncing first, whatever the code is.
        join = true;
        expected = QStringLiteral("تعذّر مزامنة ملفك قبل الانضمام");
    } else if (which == "join_unreachable") {
        stop_server();
        join = true;
        expected = QStringLiteral("تعذّر مزامنة ملفك قبل الانضمام");
    }
    // Read after the case has been set up, since changing the identity may itself touch the file.
    // From here on, any difference comes from the failed operation.
    const QByteArray before = profile_file();
    ASSERT_FALSE(before.isEmpty());
    if (join) {
        // No class exists in this test, so the code is unknown however its spaces and letter case
        // are treated.
        const auto [ok, message, data] = wait_for<bool, const QString&, const QVariantMap&>(
            [&](auto reply) { as(A)->join_class(QStringLiteral(" nope00 "), reply); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, expected);
        EXPECT_TRUE(data.isEmpty());
    } else {
        EXPECT_EQ(sync_message(A), expected);
    }
    EXPECT_EQ(A.profile->class_code(), QStringLiteral("OLD001"));
    EXPECT_EQ(profile_file(), before);
}

// No name function is given, so GoogleTest numbers the cases from 0: pull_unreachable is 0 and
// join_unreachable is 5.
INSTANTIATE_TEST_SUITE_P(Sync, FailureCases,
                         ::testing::Values("pull_unreachable", "no_session", "push_refused", "join_unknown_code",
                                           "join_push_refused", "join_unreachable"));

TEST_F(SyncTest, PushProfileAloneWritesTheDeviceValues) {
    ASSERT_TRUE(sql(QStringLiteral("insert into profiles (student_id, xp, name) values ('{A}', 900, 'Cloud')")).ok);
    A.profile->add_xp(30);
    const QByteArray before = profile_file();
    const auto [ok] = wait_for<bool>([&](auto reply) { as(A)->push_profile(reply); });
    EXPECT_TRUE(ok);
    // A full sync would have taken the larger 900. The push alone lowers the cloud's total to the
    // device's 30.
    EXPECT_EQ(cloud_row().value(0), QStringLiteral("30")) << "no pull: the cloud takes the device's total";
    EXPECT_EQ(profile_file(), before);
}

// The week's best per game: the larger of the stored and the new score, per week.
struct ScoreCase {
    const char* name;
    // {W} stands for this week and {LAST} for the one before, because the real ids are known only
    // when the test runs. Empty text, not null, means nothing is stored.
    const char* stored;  // SQL rows (week, best) of A's game g1 already stored, or ""
    qint64 score;
    qint64 expect_best;  // this week's
};

class ScoreCases : public LearnersFixture, public ::testing::WithParamInterface<ScoreCase> {};

const ScoreCase SCORE_CASES[] = {
    {"first_score_of_the_week", "", 12, 12},
    {"higher_score_raises_it", "('{W}', 20)", 30, 30},
    {"lower_score_leaves_it", "('{W}', 30)", 12, 30},
    {"new_week_starts_from_the_first_score", "('{LAST}', 50)", 5, 5},
};

TEST_P(ScoreCases, KeepTheWeeksBest) {
    const ScoreCase& c = GetParam();
    const QString week = A.backend->current_week_id();
    // Drops the leading letter, counts one back and puts the letter on again: W120 gives W119.
    const QString last = QStringLiteral("W") + QString::number(week.mid(1).toInt() - 1);
    if (*c.stored) {
        QString values = QString::fromUtf8(c.stored);
        values.replace(QLatin1String("{W}"), week).replace(QLatin1String("{LAST}"), last);
        // Adds the two leading columns to the row. With week W120, ('{W}', 20) has become ('W120',
        // 20) and now turns into ('{A}', 'g1', 'W120', 20); sql() fills in the learner's id.
        values.replace(QLatin1String("('"), QLatin1String("('{A}', 'g1', '"));
        ASSERT_TRUE(sql(QStringLiteral("insert into game_scores (student_id, game_id, week_id, best) values ") + values)
                        .ok);
    }
    const auto [ok] = wait_for<bool>([&](auto reply) { as(A)->submit_game_score(QStringLiteral("g1"), c.score, reply); });
    EXPECT_TRUE(ok);
    const PgResult r = sql(QStringLiteral("select week_id, best::text, name, year from game_scores where student_id = "
                                          "'{A}' and game_id = 'g1' order by week_id"));
    ASSERT_TRUE(r.ok);
    // The rows are sorted by week, so the last one is this week's, even when last week's row is
    // there too. The sort compares text, which fits numbers of equal length such as W119 and W120.
    const PgRow& now = r.rows.back();
    EXPECT_EQ(now[0].value_or(QString()), week);
    EXPECT_EQ(now[1].value_or(QString()), QString::number(c.expect_best));
    EXPECT_EQ(now[2].value_or(QString()), QStringLiteral("أمينة"));
    // Only this case stores two weeks, so here the first row is last week's, and its 50 must
    // survive the new week's 5.
    if (QLatin1String(c.name) == QLatin1String("new_week_starts_from_the_first_score"))
        EXPECT_EQ(r.value(0, 1), QStringLiteral("50")) << "last week's best stays";
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreCases, ::testing::ValuesIn(SCORE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearnersFixture, AGameIdOfSpacesSendsNothing) {
    const int before = server->rest_requests;
    // Spaces alone count as no id. The reply is false and comes without a request, hence the
    // comparison of counts.
    const auto [ok] = wait_for<bool>([&](auto reply) { as(A)->submit_game_score(QStringLiteral("   "), 40, reply); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(server->rest_requests, before);
}

TEST_F(LearnersFixture, OverlappingSubmissionsKeepTheGreaterScore) {
    // Both read "no row yet"; the 30 is written first and the 12 lands last.
    const int base = server->rest_requests;
    server->hold_rest = true;
    std::optional<bool> thirty, twelve;
    as(A)->submit_game_score(QStringLiteral("g1"), 30, BackendReply<bool>(&owner, [&](bool ok) { thirty = ok; }));
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    A.backend->submit_game_score(QStringLiteral("g1"), 12, BackendReply<bool>(&owner, [&](bool ok) { twelve = ok; }));
    // Both reads have now reached the server before any write, so neither submission can know of
    // the other's score.
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 2; }));
    server->release_oldest_held();  // 30's read: its write arrives and is held
    // Waits on the total, because held_count() says too little here: it is 2 before the release
    // and 2 again once the write arrives. Two reads and one write make base + 3.
    ASSERT_TRUE(wait_until([&] { return server->rest_requests == base + 3; }));
    // The oldest is now the read of the 12, since the write of the 30 joined the queue behind it.
    // Afterwards both writes are waiting, with the 30 in front.
    server->release_oldest_held();  // 12's read: its write arrives last
    ASSERT_TRUE(wait_until([&] { return server->rest_requests == base + 4; }));
    server->hold_rest = false;
    server->release_held();
    ASSERT_TRUE(wait_until([&] { return thirty.has_value() && twelve.has_value(); }));
    // The lower score is no error: its submission succeeds as well and leaves the row unchanged.
    EXPECT_TRUE(*thirty && *twelve);
    // Both reads found no row, so the larger score can only have been chosen at the moment of
    // writing.
    EXPECT_EQ(sql(QStringLiteral("select best::text from game_scores where student_id = '{A}'")).value(),
              QStringLiteral("30"));
}

TEST_F(LearnersFixture, SubmitScoreWritesTheWeekAndTheClassRow) {
    ASSERT_TRUE(sql(QStringLiteral("insert into classes (code, name, teacher_id) values ('CLS001', 'c', '{T}')")).ok);
    const auto [joined, message, data] = wait_for<bool, const QString&, const QVariantMap&>(
        [&](auto reply) { as(A)->join_class(QStringLiteral("cls001"), reply); });
    ASSERT_TRUE(joined) << message.toStdString();
    A.profile->add_xp(70);
    const auto [ok] = wait_for<bool>([&](auto reply) { as(A)->submit_score(reply); });
    EXPECT_TRUE(ok);
    const PgResult week = sql(QStringLiteral("select week_id, xp::text, name, year, stream from leaderboard"));
    ASSERT_EQ(week.rows.size(), 1u);
    EXPECT_EQ(week.value(0, 0), A.backend->current_week_id());
    EXPECT_EQ(week.value(0, 1), QStringLiteral("70"));
    EXPECT_EQ(week.value(0, 4), QStringLiteral("science_core"));
    // The class row follows on its own, not waited for.
    const QString member = QStringLiteral("select xp || ' ' || total_xp || ' ' || stream from class_members");
    // The reply of submit_score() comes before this row is sure to be written, so the query is
    // repeated until it matches. The first 70 is the week's points and the second the total.
    EXPECT_TRUE(wait_until([&] { return sql(member).value() == QStringLiteral("70 70 science_core"); }))
        << sql(member).value().toStdString();
}

// Each ranking answers through its signal in every case, also on a service not configured.
TEST_F(LoopbackFixture, RankingsAnswerAlsoWhenNotConfigured) {
    // Changes which project is expected and leaves the configuration alone. The two no longer
    // agree, which makes the restarted backend count as not configured.
    BackendSettings::set_expected_project_url_for_tests(QStringLiteral("https://elsewhere.invalid"));
    restart_backend();
    ASSERT_FALSE(backend->is_configured());
    // The spies are set up before the fetches, because without a service the answers come during
    // the calls themselves and nothing waits for them afterwards.
    QSignalSpy global(backend.get(), &BackendService::global_leaderboard_loaded);
    QSignalSpy weekly(backend.get(), &BackendService::leaderboard_loaded);
    QSignalSpy game(backend.get(), &BackendService::game_leaderboard_loaded);
    QSignalSpy classes(backend.get(), &BackendService::class_challenge_loaded);
    QSignalSpy duel(backend.get(), &BackendService::duel_state_loaded);
    backend->fetch_global_leaderboard(QStringLiteral("1AS"), QStringLiteral("science_core"));
    backend->fetch_leaderboard(QStringLiteral("science_core"), QStringLiteral("1AS"));
    backend->fetch_game_leaderboard(QStringLiteral("g7"));
    backend->fetch_class_challenge();
    backend->fetch_duel(QStringLiteral("ABCDEF"));
    for (QSignalSpy* spy : {&global, &weekly, &game, &classes}) {
        ASSERT_EQ(spy->count(), 1);
        EXPECT_FALSE(spy->at(0).at(0).toBool());
        EXPECT_TRUE(spy->at(0).at(1).toList().isEmpty());
    }
    // The signal carries the game's id, so a listener can match even a failed answer to the game
    // it asked about.
    EXPECT_EQ(game.at(0).at(2).toString(), QStringLiteral("g7"));
    EXPECT_EQ(duel.count(), 0) << "fetch_duel stays silent when not configured";
    EXPECT_EQ(server->rest_requests, 0);
}

TEST_F(LearnersFixture, RankingsComeInTheServersOrder) {
    const QString week = A.backend->current_week_id();
    // The two learners swap places between the tables: Bilal leads in total points (300 to 100)
    // and Amina in the week's (60 to 20), so a ranking read from the wrong table shows at once.
    // Tarek has the highest total but another year and stream, so he must be missing from the
    // global list.
    QString seed = QStringLiteral("insert into profiles (student_id, name, year, stream, xp) values "
                                   "('{A}', 'Amina', '1AS', 'science_core', 100), ('{B}', 'Bilal', '1AS', "
                                   "'science_core', 300), ('{T}', 'Tarek', '3AS', 'mathematics', 900);"
                                   "insert into leaderboard (student_id, week_id, year, stream, name, xp) values "
                                   "('{A}', $1, '1AS', 'science_core', 'Amina', 60), ('{B}', $1, '1AS', "
                                   "'science_core', 'Bilal', 20);"
                                   "insert into game_scores (student_id, game_id, week_id, name, year, best) values "
                                   "('{A}', 'g1', $1, 'Amina', '1AS', 5), ('{B}', 'g1', $1, 'Bilal', '1AS', 9)");
    // Puts the quoted week id in place of $1 in the text before it is sent. The learners'
    // placeholders are left for sql() to fill.
    ASSERT_TRUE(sql(seed.replace(QLatin1String("$1"), QLatin1Char('\'') + week + QLatin1Char('\''))).ok);
    // Turns each row into name:number, so one comparison checks the order, the names and the
    // values together.
    auto names = [](const QVariantList& rows, const char* number) {
        QStringList out;
        for (const QVariant& row : rows)
            out << row.toMap().value(QStringLiteral("name")).toString() + QLatin1Char(':') +
                       row.toMap().value(QLatin1String(number)).toString();
        return out;
    };
    const auto [g_ok, global] = wait_for<bool, const QVariantList&>([&](auto reply) {
        as(A)->fetch_global_leaderboard(QStringLiteral("1AS"), QStringLiteral("science_core"), reply);
    });
    EXPECT_TRUE(g_ok);
    EXPECT_EQ(names(global, "xp"), (QStringList{"Bilal:300", "Amina:100"}));
    const auto [w_ok, weekly] = wait_for<bool, const QVariantList&>([&](auto reply) {
        // The stream comes first and the year second here, the reverse of
        // fetch_global_leaderboard(). Both are strings, so the compiler would not notice a mix-up.
        as(A)->fetch_leaderboard(QStringLiteral("science_core"), QStringLiteral("1AS"), reply);
    });
    EXPECT_EQ(names(weekly, "xp"), (QStringList{"Amina:60", "Bilal:20"}));
    QSignalSpy game(A.backend.get(), &BackendService::game_leaderboard_loaded);
    const auto [b_ok, best] = wait_for<bool, const QVariantList&>(
        [&](auto reply) { as(A)->fetch_game_leaderboard(QStringLiteral("g1"), QStringLiteral("1AS"), reply); });
    EXPECT_EQ(names(best, "best"), (QStringList{"Bilal:9", "Amina:5"}));
    // A fetch that is given a reply still sends the signal, and sends it once.
    ASSERT_EQ(game.count(), 1);
    EXPECT_EQ(game.at(0).at(2).toString(), QStringLiteral("g1"));
    const auto [c_ok, classes] =
        wait_for<bool, const QVariantList&>([&](auto reply) { as(A)->fetch_class_challenge(reply); });
    EXPECT_TRUE(c_ok) << "the empty body {} is what the procedure takes";
    // No class exists, so the list is empty although the call succeeded. The true above is what
    // tells this from a failed fetch, which also gives an empty list.
    EXPECT_TRUE(classes.isEmpty());
}

}  // namespace
