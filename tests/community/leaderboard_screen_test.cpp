// The leaderboard screen against the loopback backend: pupils A and B and T, all made 1AS learners.
#include "CommunityFixture.h"

#include "community/LeaderboardScreen.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/MathGameCatalog.h"

#include <QComboBox>
#include <QDir>

namespace {

// Tests open the board as learner A, switch modes by pressing the screen's buttons, and read the
// ranks from the row widgets in display order. Scores reach the server through weekly_score, which
// submits as the chosen learner and then hands the app back to A, so the board opened next is A's.
class LeaderboardTest : public CommunityFixture {
protected:
    LeaderboardScreen* board() {
        auto* screen = open<LeaderboardScreen>(LeaderboardScreen::PATH);
        EXPECT_TRUE(screen);
        // Without a configured backend nothing is loaded, so there is no reply to settle on and
        // the wait is left out.
        if (screen && OnlineKit_configured()) EXPECT_TRUE(settled(screen, "Status"));
        return screen;
    }
    static bool OnlineKit_configured() {
        auto* b = Services::get<BackendService>(QStringLiteral("Backend"));
        return b && b->is_configured();
    }
    void mode(LeaderboardScreen* screen, const char* name) {
        press(screen, (std::string("Mode_") + name).c_str());
        // The ASSERT leaves this helper only. The calling test carries on after a timeout, with
        // the failure recorded.
        ASSERT_TRUE(settled(screen, "Status"));
    }
    static QStringList names(QWidget* screen) { return rows(child(screen, "RankList"), "RankRow", "RankName"); }
    static QStringList marks(QWidget* screen) { return rows(child(screen, "RankList"), "RankRow", "RankMark"); }
    // The XP is added to the learner's own profile first and then submitted through that learner's
    // backend, so as(who) has to come before both.
    void weekly_score(Learner& who, int xp) {
        as(who);
        who.profile->add_xp(xp);
        EXPECT_TRUE(std::get<0>(wait_for<bool>([&](auto reply) { who.backend->submit_score(reply); })));
        as(A);
    }
};

TEST_F(LeaderboardTest, GamePickerTakesTheCatalogThenTheQuickModesOnce) {
    // One entry for each rule. The first speed_race is kept, the tool is left out, the second
    // speed_race is dropped as a duplicate, the empty id is dropped, and no_title stays with its
    // id as its label.
    const nlohmann::json catalog = {{"1AS",
                                     {{{"id", "speed_race"}, {"title_ar", "سباق الكتالوج"}, {"mechanic", "arcade"}},
                                      {{"id", "graph_calculator"}, {"title_ar", "حاسبة"}, {"mechanic", "tool"}},
                                      {{"id", "speed_race"}, {"title_ar", "مكرر"}},
                                      {{"id", ""}, {"title_ar", "بلا معرّف"}},
                                      {{"id", "no_title"}}}}};
    ASSERT_TRUE(Files::atomic_write(QDir(_packaged->path()).filePath(MathGameCatalog::CATALOG_PATH),
                                    JsonFile::dump_compact(catalog)));
    Services::get<MathGameCatalog>(QStringLiteral("MathGameCatalog"))->reload();
    QStringList labels, ids;
    for (const auto& choice : LeaderboardScreen::game_choices()) {
        labels << choice.label;
        ids << choice.id;
    }
    // Two catalog games and five quick modes make seven. Alone there are six quick modes, as
    // checked below, so speed_race is one of them; it is not listed again, and the catalog's title
    // wins.
    EXPECT_EQ(ids, (QStringList{"speed_race", "no_title", "daily_hub", "ladder", "quiz_points", "find_mistake", "matching"}));
    EXPECT_EQ(labels.first(), QStringLiteral("سباق الكتالوج"));
    EXPECT_EQ(labels[1], QStringLiteral("no_title"));
    EXPECT_EQ(labels.last(), QStringLiteral("🃏 لعبة المطابقة"));

    // Taken out without being deleted, then registered again because the fixture still owns it.
    QObject* kept = Services::find(QStringLiteral("MathGameCatalog"));
    Services::remove(QStringLiteral("MathGameCatalog"));
    EXPECT_EQ(LeaderboardScreen::game_choices().size(), 6) << "without the catalog, the quick modes alone";
    Services::add(QStringLiteral("MathGameCatalog"), kept);  // the fixture's, which it deletes
}

TEST_F(LeaderboardTest, WeeklyTopThreeAreStarredAndTheOwnRowMarked) {
    // Puts B and T in the same year and stream, so that they share one board with A.
    for (Learner* who : {&B, &T})
        who->profile->set_identity(who->profile->student_name(), QStringLiteral("1AS"), QStringLiteral("science_core"));
    weekly_score(B, 30);
    weekly_score(T, 20);
    weekly_score(A, 10);
    auto* screen = board();
    EXPECT_TRUE(child(screen, "StreamRow")->isVisible());
    EXPECT_EQ(child<QComboBox>(screen, "StreamRowPicker")->currentData().toString(), QStringLiteral("science_core"));
    mode(screen, "weekly");
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("أفضل 3 هذا الأسبوع"));
    // The first place gets a filled star and the next two hollow ones; from the fourth on the mark
    // is the rank number.
    EXPECT_EQ(marks(screen), (QStringList{"★", "☆", "☆"}));
    EXPECT_EQ(names(screen), (QStringList{"بلال", "الأستاذ طارق", "أمينة  (أنت)"}));
    EXPECT_EQ(rows(child(screen, "RankList"), "RankRow", "RankValue").first(), QStringLiteral("30 XP"));
    EXPECT_TRUE(text(screen, "Hint").startsWith(QStringLiteral("تحتاج اتصالاً")));

    // Games are ranked by game and not by stream, so the game picker takes the stream picker's
    // place. The XP submitted above is no result for a game, hence the empty list.
    mode(screen, "games");
    EXPECT_TRUE(child(screen, "GameRow")->isVisible());
    EXPECT_FALSE(child(screen, "StreamRow")->isVisible());
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("لا نتائج لهذه اللعبة هذا الأسبوع بعد — العبها لتتصدّرها."));
}

TEST_F(LeaderboardTest, RowsNameTheAnonymousAndTheMissing) {
    auto* screen = board();
    // _show_rows drops rows of a mode other than the current one, so the mode is set by hand
    // before rows are fed in.
    screen->_mode = QStringLiteral("global");
    screen->_show_rows(QStringLiteral("global"), true,
                       {QVariantMap{{"name", "  "}, {"xp", 5}}, QVariantMap{{"xp", 4}}, QVariantMap{{"name", "ع"}},
                        QVariantMap{{"name", "<b>%d</b>"}, {"xp", "many"}}, QVariant(QStringLiteral("not a row"))});
    // A blank name counts as anonymous, while a missing name, or an entry that is not a map, gives
    // a dash. Faulty entries keep their place, so five go in and five ranks come out.
    EXPECT_EQ(names(screen), (QStringList{"مجهول", "—", "ع", "<b>%d</b>", "—"})) << "a name is text, never markup";
    EXPECT_EQ(marks(screen), (QStringList{"★", "☆", "☆", "4", "5"}));
    // The text "many" is not a number and shows as 0 XP.
    EXPECT_EQ(rows(child(screen, "RankList"), "RankRow", "RankValue")[3], QStringLiteral("0 XP"));
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("أفضل 5 لاعب"));
    screen->_show_rows(QStringLiteral("weekly"), true, {QVariantMap{{"name", "x"}}});
    EXPECT_EQ(names(screen).size(), 5) << "a reply of another mode is not shown";
    // A failed reply for the current mode also clears the rows already shown.
    screen->_show_rows(QStringLiteral("global"), false, {});
    EXPECT_EQ(text(screen, "Status"), LeaderboardScreen::FAILED);
    EXPECT_TRUE(names(screen).isEmpty());

    // In class mode the own row is found by class code: ABC123 is marked although its name, member
    // count and best pupil are missing and show as placeholders.
    A.profile->set_class_code(QStringLiteral("ABC123"));
    screen->_mode = QStringLiteral("classes");
    screen->_show_rows(QStringLiteral("classes"), true,
                       {QVariantMap{{"class_code", "ZZZ999"}, {"class_name", "أ"}, {"members", 3}, {"best", "سارة"}, {"xp", 90}},
                        QVariantMap{{"class_code", "ABC123"}, {"xp", 10}}});
    EXPECT_EQ(names(screen), (QStringList{"أ (3 تلميذ — الأفضل: سارة)", "؟ (0 تلميذ — الأفضل: —)  (أنت)"}));
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("2 قسم متنافس هذا الأسبوع"));
}

TEST_F(LeaderboardTest, OneStreamYearHidesThePickerAndAsksForCommonCore) {
    // No score is submitted beforehand, so A's row can only be there because opening the board
    // pushed it.
    A.profile->set_identity(A.profile->student_name(), QStringLiteral("4AM"), QString());
    auto* screen = board();
    EXPECT_FALSE(child(screen, "StreamRow")->isVisible());
    EXPECT_EQ(names(screen), QStringList{QStringLiteral("أمينة  (أنت)")}) << "pushed first, then found under common_core";
}

TEST_F(LeaderboardTest, AReplyArrivingAfterAModeChangeIsNotShown) {
    // Gives the weekly board a row to show. Without it, the empty list at the end would not prove
    // that the late weekly reply was dropped.
    weekly_score(A, 10);
    auto* screen = board();
    server->hold_rest = true;
    press(screen, "Mode_weekly");
    // The weekly request must have reached the server before the mode changes, so that its reply
    // really does come late.
    ASSERT_TRUE(wait_until([&] { return server->held_count() >= 1; }));
    press(screen, "Mode_games");
    server->hold_rest = false;
    server->release_held();
    ASSERT_TRUE(settled(screen, "Status"));
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("لا نتائج لهذه اللعبة هذا الأسبوع بعد — العبها لتتصدّرها."));
    EXPECT_TRUE(names(screen).isEmpty());
}

TEST_F(LeaderboardTest, UnconfiguredSaysSoAndAsksNothing) {
    write_config(nlohmann::json::object());
    restart_backend();
    // restart_backend() makes a new service, which has to be registered before the screen looks it
    // up.
    Services::add(QStringLiteral("Backend"), backend.get());
    // Counted after the restart, so that only requests caused by the screen can change the number.
    const int before = server->rest_requests;
    auto* screen = board();
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("هذه الميزة غير متاحة حاليًا. حاول لاحقًا."));
    press(screen, "Mode_weekly");
    press(screen, "RefreshButton");
    // A few frames give the two presses time to send something before the count is compared.
    frames(5);
    EXPECT_EQ(server->rest_requests, before);
    EXPECT_TRUE(text(screen, "Hint").startsWith(QStringLiteral("تحتاج اتصالاً")));
}

}  // namespace
