// The online duel on the host's or guest's screen (learner A, the app's own services) against a
// second client for learner B with its own profile and session, over the loopback backend.
#include "DuelFixture.h"
#include "support/FakeGoogleAuth.h"
#include "support/LoopbackBackend.h"
#include "server/PgServer.h"

#include "cloud/BackendService.h"
#include "cloud/BackendSettings.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/AppLifecycle.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <optional>

using nlohmann::json;

namespace {

// Collects the cards' ids in list order, so comparing two results checks both which questions were
// picked and the order they are played in. A card without an id gives an empty string instead of
// throwing.
std::vector<std::string> ids(const std::vector<json>& cards) {
    std::vector<std::string> out;
    for (const json& c : cards) out.push_back(c.value("id", ""));
    return out;
}

// Two clients share one LoopbackBackend: `a` is registered as the app's Backend and serves the
// screen under test, while `b` is driven by hand through the b_ helpers. The registered Profile is
// A's, except while B signs in, joins or creates. Duel timing runs on the fixture's frame clock
// through seconds(), but replies arrive over a real socket, so they are awaited with wait_until.
class DuelOnlineTest : public DuelFixture {
protected:
    void SetUp() override {
        DuelFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be checked again here before its results are used.
        if (HasFatalFailure()) return;
        PgServer* pg = PgServer::shared();
        // The skip leaves SetUp early, but GoogleTest still runs TearDown, which therefore has to
        // cope with members that were never filled.
        if (!pg) GTEST_SKIP() << "no PostgreSQL for the backend tests: " << PgServer::unavailable_reason().toStdString();
        ASSERT_TRUE(pg->reset_tables());
        server = std::make_unique<LoopbackBackend>(pg->conninfo());
        ASSERT_TRUE(server->start());
        BackendSettings::set_expected_project_url_for_tests(server->url());
        const json config = {{"url", (server->url() + "/").toStdString()}, {"anon_key", server->anon_key().toStdString()}};
        // The config is written before either BackendService is constructed below, and it carries
        // the URL and key of the server that has just started.
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/backend_default.json"), JsonFile::dump_compact(config)));
        Device::set_unique_id_override("device-one");
        google = std::make_unique<FakeGoogleAuth>();
        Services::add(QStringLiteral("GoogleAuth"), google.get());
        // Kept before B's profile is registered under the same name, so that A's can be put back
        // after each swap.
        own_profile = profile();
        profile_b = std::make_unique<PlayerProfileManager>();
        profile_b->set_identity(QStringLiteral("بلال"), QStringLiteral("1AS"), QStringLiteral("science_core"));
        Services::add(QStringLiteral("Profile"), profile_b.get());
        b = std::make_unique<BackendService>();
        // B signs in while B's profile is the registered one. A's is put back before `a` is
        // constructed and signed in, so the two accounts are not tied to the same learner.
        ASSERT_TRUE(sign_in(*b, QStringLiteral("sub-b")));
        Services::add(QStringLiteral("Profile"), own_profile);
        a = std::make_unique<BackendService>();
        ASSERT_TRUE(sign_in(*a, QStringLiteral("sub-a")));
        Services::add(QStringLiteral("Backend"), a.get());
        // Twenty cards, c100 to c119: the first ten in M1, the other ten in M2. That is more than
        // the 14 questions a duel takes, so picking the questions is a real choice.
        for (int i = 0; i < 20; ++i) cards.push_back(card("c" + std::to_string(100 + i), i < 10 ? "M1" : "M2"));
        deck(cards);
    }
    void TearDown() override {
        // The service is unregistered before its object is destroyed, and A's profile goes back in
        // place before the base class cleans up. The clients are reset before the server they talk
        // to. The two overrides at the end are set through static functions and would otherwise
        // carry over into later tests.
        Services::remove(QStringLiteral("Backend"));
        if (own_profile) Services::add(QStringLiteral("Profile"), own_profile);
        DuelFixture::TearDown();
        a.reset();
        b.reset();
        server.reset();
        profile_b.reset();
        google.reset();
        BackendSettings::set_expected_project_url_for_tests({});
        Device::set_unique_id_override({});
    }

    bool sign_in(BackendService& backend, const QString& sub) {
        google->account_id = sub;
        const QString nonce = QStringLiteral("nonce-") + sub;
        // Stays empty until the callback runs, which tells a missing reply from a refused sign-in.
        // Both end as false, but a missing reply also fails the wait.
        std::optional<bool> outcome;
        backend.test_google_sign_in(QString::fromLatin1(server->issuer().id_token(sub, nonce)), nonce, sub,
                                    [&](bool ok) { outcome = ok; });
        EXPECT_TRUE(wait_until([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }

    // B's operations run with B's profile as the app's, then A's comes back.
    QVariantMap b_join(const QString& code) {
        std::optional<QVariantMap> out;
        Services::add(QStringLiteral("Profile"), profile_b.get());
        b->join_duel(code, BackendService::Record(&owner, [&](bool ok, const QString& message, const QVariantMap& data) {
                         EXPECT_TRUE(ok) << message.toStdString();
                         out = data;
                     }));
        // The reply is awaited before A's profile returns, so the whole join runs with B's. If no
        // reply comes, the caller gets an empty map and the test has already failed.
        EXPECT_TRUE(wait_until([&] { return out.has_value(); }));
        Services::add(QStringLiteral("Profile"), own_profile);
        return out.value_or(QVariantMap{});
    }
    QString b_create() {
        std::optional<QString> out;
        Services::add(QStringLiteral("Profile"), profile_b.get());
        // On success the callback's string is the new duel's code, where join_duel passes a
        // message in the same position.
        b->create_duel({}, BackendService::Record(&owner, [&](bool ok, const QString& code, const QVariantMap&) {
                           EXPECT_TRUE(ok);
                           out = code;
                       }));
        EXPECT_TRUE(wait_until([&] { return out.has_value(); }));
        Services::add(QStringLiteral("Profile"), own_profile);
        return out.value_or(QString());
    }
    QVariantMap b_push(const QString& code, int score, int idx, bool finished) {
        std::optional<QVariantMap> out;
        // Score and index are totals, not steps: 7 and 14 mean seven points with all fourteen
        // questions played. The success flag is ignored, and callers look at the returned row or
        // at the screen instead.
        b->push_duel_live(code, score, idx, finished,
                          BackendService::State(&owner, [&](bool, const QVariantMap& row) { out = row; }));
        EXPECT_TRUE(wait_until([&] { return out.has_value(); }));
        return out.value_or(QVariantMap{});
    }
    QString column(const QString& code, const char* name) {
        // Reads the stored row over its own connection, past both clients. The column name is
        // pasted into the SQL, so pass only a literal; the code is bound as $1. The cast to text
        // is why numbers are compared as strings, such as "9".
        return PgConnection(PgServer::shared()->conninfo())
            .exec(QStringLiteral("select %1::text from duels where code = $1").arg(QLatin1String(name)), {code})
            .value();
    }
    // One poll period on the frame clock, then the reply over the socket.
    void poll_once(const std::function<bool()>& until) {
        // The extra 0.05 s carries the clock past the end of the period instead of stopping right
        // on it.
        seconds(DuelGame::POLL_SECONDS + 0.05);
        EXPECT_TRUE(wait_until(until));
    }
    DuelGame* host() {
        DuelGame* duel = open();
        if (!duel) return nullptr;
        press(duel, "CreateDuelButton");
        // The lobby phase is reached once the create reply is in, so callers can read
        // _online_code() from here on. A timeout records a failure but still returns the screen;
        // only a failed open() gives null.
        EXPECT_TRUE(wait_until([&] { return duel->_phase == QLatin1String("lobby"); }));
        return duel;
    }
    // Plays every own question with the pattern (R, W or T) and waits until the finishing push landed.
    void play_online(DuelGame* duel, const QString& pattern) {
        play(duel, pattern);
        // The screen waits even when the opponent has already finished, because the result is
        // shown from a row the server sends, not from the last answer itself.
        EXPECT_EQ(duel->_phase, QStringLiteral("waiting"));
    }

    std::unique_ptr<LoopbackBackend> server;
    std::unique_ptr<FakeGoogleAuth> google;
    std::unique_ptr<PlayerProfileManager> profile_b;
    // Not owned here. It stays null when SetUp stops early, which is why TearDown checks it.
    PlayerProfileManager* own_profile = nullptr;
    std::unique_ptr<BackendService> a, b;
    std::vector<json> cards;
    QObject owner;
};

TEST_F(DuelOnlineTest, HostAndGuestPlayTheSameCardsAndATieGivesFifteenXpOnce) {
    DuelGame* duel = host();
    ASSERT_NE(duel, nullptr);
    const QString code = duel->_online_code();
    EXPECT_EQ(label(duel, "LobbyCode"), code);
    press(duel, "CopyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    EXPECT_EQ(duel->findChild<QAbstractButton*>("CopyButton")->text(), "✔ نُسخ الرمز — أرسله لصديقك!");

    // Two leading spaces and lower case stand for a code typed carelessly; the join must still
    // find the duel.
    const QVariantMap joined = b_join(QStringLiteral("  ") + code.toLower());
    EXPECT_EQ(joined.value("host_name").toString(), "سارة");
    poll_once([&] { return duel->_phase == QLatin1String("playing"); });
    // B's device lists its deck in its own order: the same questions all the same.
    std::vector<json> b_pool(cards.rbegin(), cards.rend());
    EXPECT_EQ(ids(duel->_qs), ids(DuelGame::seeded_questions(b_pool, joined.value("seed").toLongLong(),
                                                             joined.value("topic").toString())));
    // 14 of the 20 cards are used.
    EXPECT_EQ(duel->_qs.size(), 14u);
    // The escapes are Unicode isolates (LRI and PDI). They keep "1/14" reading left to right
    // inside the Arabic line.
    EXPECT_EQ(label(duel, "TurnLine"), "أنت — السؤال \u20661/14\u2069");
    EXPECT_EQ(label(duel, "ScoreLine"), "أنا: 0   ⚔   بلال: 0");  // B's name from the first question

    // B plays through first; the host sees it at the next poll.
    b_push(code, 7, 14, true);
    poll_once([&] { return duel->_opp_done; });
    EXPECT_EQ(label(duel, "ScoreLine"), "أنا: 0   ⚔   بلال: 7 ✔");
    // Read before the first answer. The later difference of exactly 15 therefore also shows that
    // the seven right answers add no XP of their own.
    const qint64 xp_before = own_profile->student_xp();
    // Seven R and seven W give 7 points, level with the 7 that B pushed.
    play_online(duel, "RWRWRWRWRWRWRW");
    EXPECT_TRUE(wait_until([&] { return label(duel, "Headline") == QStringLiteral("🤝 تعادل!"); }));
    // The result may come from a row read before the finishing push landed; that push still goes.
    EXPECT_TRUE(wait_until([&] { return column(code, "status") == QStringLiteral("done"); }));
    EXPECT_EQ(label(duel, "ResultScore"), "سارة 7  —  7 بلال");
    EXPECT_EQ(own_profile->student_xp(), xp_before + 15);
    // The poll and a late copy of the finishing reply both report the end: nothing more.
    const QVariantMap done = b_push(code, 7, 14, true);
    duel->_on_duel_state(true, done);
    // Seven seconds cover more than one poll period, so a poll that was still running would have
    // had time to report the end again.
    seconds(7);
    EXPECT_TRUE(wait_until([&] { return !duel->_push_in_flight; }));
    EXPECT_EQ(own_profile->student_xp(), xp_before + 15);
    // A second handling of the end would show up here as a second result view.
    EXPECT_EQ(duel->findChildren<QLabel*>("Headline").size(), 1);
    EXPECT_EQ(duel->findChild<QAbstractButton*>("ShareButton")->property("share_sentence").toString(),
              "🤝 تعادلت 7–7 مع بلال في مبارزة 1×1 على QalaMiro! من يحسمها؟");
}

TEST_F(DuelOnlineTest, NineCardsPlayNineQuestionsAndATimeOutOnTheLastStillFinishes) {
    // Fewer cards than the usual 14, so the duel is as long as the deck: nine questions.
    std::vector<json> nine(cards.begin(), cards.begin() + 9);
    deck(nine);
    DuelGame* duel = host();
    ASSERT_NE(duel, nullptr);
    const QString code = duel->_online_code();
    b_join(code);
    poll_once([&] { return duel->_phase == QLatin1String("playing"); });
    ASSERT_EQ(duel->_qs.size(), 9u);
    b_push(code, 3, 8, false);
    poll_once([&] { return duel->_opp_idx == 8; });
    EXPECT_FALSE(duel->_opp_done);  // 8 of 9
    b_push(code, 3, 9, true);
    poll_once([&] { return duel->_opp_done; });
    const qint64 xp_before = own_profile->student_xp();
    // Eight right and a time-out on the ninth give 8 against B's 3, which is a win and 30 XP.
    play_online(duel, "RRRRRRRRT");
    EXPECT_TRUE(wait_until([&] { return label(duel, "Headline") == QStringLiteral("🏆 فزت بالمبارزة!"); }));
    // The timed-out question still moves the index to 9, while the score stays at 8.
    EXPECT_TRUE(wait_until([&] { return column(code, "host_idx") == QStringLiteral("9"); }));
    EXPECT_EQ(column(code, "host_score"), "8");
    EXPECT_EQ(own_profile->student_xp(), xp_before + 30);
    EXPECT_EQ(label(duel, "XpLine"), "+30 XP");
}

TEST_F(DuelOnlineTest, AGuestStartsAtOnceAndALossGivesTenXp) {
    const QString code = b_create();
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    duel->findChild<QLineEdit*>("CodeField")->setText(code.toLower());
    press(duel, "JoinDuelButton");
    // Checked straight after the press, before the reply has been waited for; once it arrives the
    // view changes.
    EXPECT_EQ(label(duel, "StatusLine"), "⏳ جارٍ الانضمام...");
    // No poll period is needed here: the guest goes from the join reply straight to playing, while
    // a host learns of its guest from a poll.
    ASSERT_TRUE(wait_until([&] { return duel->_phase == QLatin1String("playing"); }));
    EXPECT_EQ(duel->_opp_name_str, "بلال");
    b_push(code, 5, 14, true);
    const qint64 xp_before = own_profile->student_xp();
    // Fourteen wrong answers give 0 against 5, a loss that still earns 10 XP.
    play_online(duel, "WWWWWWWWWWWWWW");
    EXPECT_TRUE(wait_until([&] { return label(duel, "Headline") == QStringLiteral("😤 فاز بلال — ثأر!"); }));
    EXPECT_EQ(own_profile->student_xp(), xp_before + 10);
    press(duel, "NewDuelButton");
    EXPECT_TRUE(duel->_online.isEmpty());
    EXPECT_NE(duel->findChild<QWidget*>("StartButton"), nullptr);
}

TEST_F(DuelOnlineTest, AnEmptyCodeIsRefusedOnTheStartView) {
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    press(duel, "JoinDuelButton");
    // The joining text may show first even for an empty field, so the test waits for it to be
    // replaced before reading the refusal.
    ASSERT_TRUE(wait_until([&] { return label(duel, "StatusLine") != QStringLiteral("⏳ جارٍ الانضمام..."); }));
    EXPECT_EQ(label(duel, "StatusLine"), "⚠\uFE0F أدخل رمز المبارزة");
    EXPECT_TRUE(duel->_online.isEmpty());
}

TEST_F(DuelOnlineTest, CancellingAndCreatingAgainLeavesOneLoopOnTheNewCode) {
    DuelGame* duel = host();
    ASSERT_NE(duel, nullptr);
    const QString first = duel->_online_code();
    // Puts the two loops out of step. With a 3 s period, the first loop's wait would end at 3 s
    // and the second's, started at about 1 s, at 4 s.
    seconds(1);
    press(duel, "CancelButton");
    EXPECT_FALSE(duel->_live_poll_on);
    press(duel, "CreateDuelButton");
    ASSERT_TRUE(wait_until([&] { return duel->_phase == QLatin1String("lobby"); }));
    const QString second = duel->_online_code();
    ASSERT_NE(first, second);
    b_join(first);  // the old duel gets a guest: its rows must not start this lobby
    const int sent = duel->_polls_sent;
    // The clock is now at 3.1 s: past the end of the first loop's wait, short of the second's. Any
    // poll counted here would come from the cancelled loop.
    seconds(2.1);  // the first loop's wait ends here
    EXPECT_EQ(duel->_polls_sent, sent);
    // At 4.1 s the new loop has sent its first poll, and 3 s later its second. A surviving old
    // loop would have made the count higher.
    seconds(1);
    EXPECT_EQ(duel->_polls_sent, sent + 1);
    seconds(3);
    EXPECT_EQ(duel->_polls_sent, sent + 2);
    const int heard = duel->_rows_heard;
    // Both replies are awaited, so the lobby check below is made after the rows were handled and
    // not merely before they arrived.
    EXPECT_TRUE(wait_until([&] { return duel->_rows_heard >= 2; })) << heard;  // the new code's rows
    EXPECT_EQ(duel->_phase, "lobby");
    // The row looks like a duel that has started, with a guest and active status, but it bears the
    // old code and so must be ignored.
    QVariantMap other = {{"code", first}, {"status", "active"}, {"guest_id", "x"}, {"guest_name", "غريب"}};
    duel->_on_duel_state(true, other);
    EXPECT_EQ(duel->_phase, "lobby");
    b_join(second);
    poll_once([&] { return duel->_phase == QLatin1String("playing"); });
}

TEST_F(DuelOnlineTest, TheLobbyKeepsPollingUnderTheShareScreen) {
    DuelGame* duel = host();
    ASSERT_NE(duel, nullptr);
    const QString code = duel->_online_code();
    press(duel, "ShareButton");
    // Gives the screen change time to finish before the current path is read.
    frames(30);
    ASSERT_EQ(current_path(), DuelGame::SHARE_SCREEN);
    EXPECT_EQ(shared_line, QStringLiteral("⚔\uFE0F تحدّيتك في مبارزة 1×1 على QalaMiro! رمز المبارزة: %1 — انضم ولنلعب الآن!").arg(code));
    b_join(code);
    poll_once([&] { return duel->_phase == QLatin1String("playing"); });
    EXPECT_EQ(current_path(), DuelGame::SHARE_SCREEN);
    seconds(5);
    // The duel is already in its playing phase, yet five seconds on the clock take nothing off the
    // answer time while another screen covers it. After going back, two seconds take off exactly
    // two.
    EXPECT_EQ(duel->_time_left, DuelGame::ANSWER_SECONDS);  // the first question waits for the screen
    go_back();
    frames(30);
    ASSERT_EQ(current(), duel);
    seconds(2);
    EXPECT_EQ(duel->_time_left, DuelGame::ANSWER_SECONDS - 2);
}

TEST_F(DuelOnlineTest, TwoPressesCreateOneDuelAndLeavingEndsThePoll) {
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    auto* create = duel->findChild<QAbstractButton*>("CreateDuelButton");
    // Both clicks come before the create reply has been waited for, so the second meets a request
    // still under way. The row count in the database shows that only one duel was made.
    create->click();
    create->click();
    ASSERT_TRUE(wait_until([&] { return duel->_phase == QLatin1String("lobby"); }));
    EXPECT_EQ(PgConnection(PgServer::shared()->conninfo()).exec(QStringLiteral("select count(*)::text from duels")).value(), "1");
    poll_once([&] { return duel->_rows_heard == 1; });
    go_back();
    frames(60);
    ASSERT_EQ(current_path(), "test/Menu");
    // Counted on the server after the screen has gone, so a request from any leftover loop would
    // show, not just one the screen itself counts.
    const int requests = server->rest_requests;
    seconds(10);
    EXPECT_EQ(server->rest_requests, requests);
}

TEST_F(DuelOnlineTest, ThePollPausesInTheBackgroundAndEndsForAnotherLearner) {
    DuelGame* duel = host();
    ASSERT_NE(duel, nullptr);
    auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"));
    ASSERT_NE(life, nullptr);
    const int sent = duel->_polls_sent;
    // The signal is emitted directly, so the test needs no real change of the application's state.
    emit life->app_paused();
    seconds(10);
    EXPECT_EQ(duel->_polls_sent, sent);
    emit life->app_resumed();
    frames(2);
    EXPECT_EQ(duel->_polls_sent, sent + 1);  // the wait under way goes on where it stopped
    // The name stays the same and only the year and stream change; that is enough to end the poll.
    // The loop finds out when its wait is over and stops without sending, so the count stays at
    // sent + 1.
    own_profile->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    seconds(DuelGame::POLL_SECONDS + 0.1);
    EXPECT_FALSE(duel->_live_poll_on);
    seconds(7);
    EXPECT_EQ(duel->_polls_sent, sent + 1);
}

TEST_F(DuelOnlineTest, AnswersWhileTheNetworkHangsGoOutInOrderOnceItAnswers) {
    DuelGame* duel = host();
    ASSERT_NE(duel, nullptr);
    const QString code = duel->_online_code();
    b_join(code);
    poll_once([&] { return duel->_phase == QLatin1String("playing"); });
    frames(1);  // a layout shows new option buttons on the next pass of the event loop, before a pupil can tap
    // From here replies are held back, so the first push stays under way while the next answers
    // come in.
    server->hold_rest = true;
    for (int i = 0; i < 5; ++i) {
        answer(duel, true);
        press(duel, "NextButton");
    }
    EXPECT_TRUE(duel->_push_in_flight);  // one push under way, the newest waiting behind it
    // Makes sure a request really reached the server and was held before it is let go.
    EXPECT_TRUE(wait_until([&] { return server->held_count() >= 1; }));
    // Holding is switched off before the release; otherwise the push that follows the first would
    // be held in its turn.
    server->hold_rest = false;
    server->release_held();
    // Pushes carry totals, so the newest one covers those it replaced: the row ends at index 5 and
    // score 5 without five separate pushes having to arrive.
    EXPECT_TRUE(wait_until([&] { return !duel->_push_in_flight && column(code, "host_idx") == QStringLiteral("5"); }));
    EXPECT_EQ(column(code, "host_score"), "5");
    EXPECT_EQ(duel->_phase, "playing");
}

}  // namespace
