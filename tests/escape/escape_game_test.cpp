#include "escape/EscapeGame.h"
#include "escape/EscapeModel.h"
#include "escape/EscapeRoomView.h"
#include "escape/RescueJourney.h"
#include "escape/RouteLabModel.h"
#include "support/AppFixture.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"
#include "EscapeGameFixture.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using json = nlohmann::json;

namespace {

TEST_F(EscapeGameTest, BackKeyWalksFromEveryViewTowardsTheLobbyThenLeaves) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, false, true)));
    EscapeGame* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_TRUE(Node::in_group(game, QStringLiteral("no_global_zoom")));
    ASSERT_TRUE(press(game, "EscapeContinue"));
    EXPECT_EQ(game->view(), "room");
    EXPECT_EQ(game->title(), "الغرفة الأخيرة");
    ASSERT_TRUE(press(game, "EscapeRestart"));
    EXPECT_EQ(game->view(), "restart");

    struct Step {
        const char* from;
        bool taken;
        const char* to;
    };
    for (const Step& step : {Step{"restart", true, "room"}, Step{"room", true, "lobby"}, Step{"lobby", false, "lobby"}}) {
        SCOPED_TRACE(step.from);
        EXPECT_EQ(game->view(), step.from);
        EXPECT_EQ(game->consume_system_back(), step.taken);
        EXPECT_EQ(game->view(), step.to);
    }
    // The back action itself: the lobby does not take it, so the screen is left.
    back();
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), START);
}

TEST_F(EscapeGameTest, ShortSurveyMedalAndRaisingTheGoal) {
    EscapeGame* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(shows(game, "اختر رحلتك: استطلاع قصير بدليلين، أو إنقاذ كامل بأربعة أدلة. ترتيب الألغاز من اختيارك."));
    ASSERT_TRUE(press(game, "EscapeSurvey"));
    EXPECT_EQ(game->view(), "room");
    EXPECT_EQ(EscapeModel::load_session()["goal"], 2);
    EXPECT_EQ(EscapeModel::load_session()["challenge"], false);
    EXPECT_NE(button(game, "EscapeSuggestion"), nullptr);
    EXPECT_EQ(button(game, "EscapeRaiseGoal"), nullptr);

    // Two clues found by the short survey.
    back();  // to the lobby
    back();  // and out
    ASSERT_TRUE(EscapeModel::store(session_with({3, 0, 3, 0}, 2)));
    game = open();
    ASSERT_TRUE(press(game, "EscapeContinue"));
    EXPECT_TRUE(shows(game, "وسام المستكشف! أنجزت هدف الدليلين."));
    EXPECT_NE(button(game, "EscapeRaiseGoal"), nullptr);
    EXPECT_EQ(button(game, "EscapeSuggestion"), nullptr);
    EXPECT_EQ(game->status(), "2 من 4 أقفال محلولة · اضغط دائرة في الغرفة");
    ASSERT_TRUE(press(game, "EscapeRaiseGoal"));
    EXPECT_EQ(game->session()["goal"], 4);
    EXPECT_EQ(EscapeModel::load_session()["goal"], 4);
    ASSERT_NE(button(game, "EscapeSuggestion"), nullptr);
    EXPECT_EQ(button(game, "EscapeSuggestion")->text(), "اقتراح البداية: " + EscapeModel::NAMES[1]);
    EXPECT_EQ(button(game, "EscapeRaiseGoal"), nullptr);
}

TEST_F(EscapeGameTest, EnteringAgainKeepsAStartedSessionsGoalAndChallenge) {
    struct Case {
        const char* name;
        json stored;
        const char* press;
        int goal;
        bool challenge;
    };
    const Case cases[] = {
        {"fresh room, full rescue with the challenge", json::object(), "EscapeChallenge", 4, true},
        {"fresh room, full rescue", json::object(), "EscapeRescue", 4, false},
        {"unstarted session takes the new choice", session_with({0, 0, 0, 0}, 4, true), "EscapeSurvey", 2, false},
        {"started survey with the challenge stays so", session_with({1, 0, 0, 0}, 2, true), "EscapeContinue", 2, true},
        {"started rescue stays so", session_with({0, 0, 2, 0}, 4, false), "EscapeContinue", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Paths::user_file(EscapeModel::SAVE));
        QFile::remove(Paths::user_file(EscapeModel::BACKUP));
        if (!c.stored.empty()) ASSERT_TRUE(EscapeModel::store(c.stored));
        EscapeGame* game = open();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(press(game, c.press));
        EXPECT_EQ(game->view(), "room");
        const json saved = EscapeModel::load_session();
        EXPECT_EQ(saved["goal"], c.goal);
        EXPECT_EQ(saved["challenge"], c.challenge);
        if (!c.stored.empty()) EXPECT_EQ(saved["seed"], c.stored["seed"]);
        EXPECT_EQ(shows(game, QStringLiteral("نقاط التحدي: %1 من 1500 · الأفضل المحلي: 0")
                                  .arg(EscapeModel::challenge_score(saved))),
                  c.challenge);
        back();  // room → lobby
        back();  // and out
        ASSERT_EQ(ScreenRegistry::path_of(stage->current_screen()), START);
    }
}

TEST_F(EscapeGameTest, RestartGivesADifferentDoorCodeAndKeepsTheBestScore) {
    json won = session_with({3, 3, 3, 3}, 4, true, true);
    ASSERT_TRUE(EscapeModel::store(won));
    const int best = EscapeModel::best_score();
    ASSERT_GE(best, 1200);
    const QString old_code = EscapeModel::code(won);
    EscapeGame* game = open();
    ASSERT_TRUE(press(game, "EscapeContinue"));
    EXPECT_TRUE(shows(game, "تم إنقاذ الأرشيف! أحسنت الربط!"));
    ASSERT_TRUE(press(game, "EscapeRestart"));
    EXPECT_EQ(game->title(), "ملف جديد");
    EXPECT_EQ(game->status(), "تأكيد إعادة الغرفة");
    ASSERT_TRUE(press(game, "EscapeRestartKeep"));
    EXPECT_EQ(game->view(), "room");
    ASSERT_TRUE(press(game, "EscapeRestart"));

    // Pressed twice in one frame: the second press belongs to a replaced view.
    QPointer<KitButton> yes = button(game, "EscapeRestartYes");
    ASSERT_TRUE(yes);
    yes->click();
    const json renewed = game->session();
    yes->click();
    EXPECT_EQ(game->session(), renewed);
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_NE(EscapeModel::code(renewed), old_code);
    EXPECT_EQ(renewed["steps"], json({0, 0, 0, 0}));
    EXPECT_EQ(renewed["goal"], 4);
    EXPECT_EQ(renewed["challenge"], false);
    EXPECT_EQ(renewed["escaped"], false);
    EXPECT_EQ(EscapeModel::load_session(), renewed);
    EXPECT_EQ(EscapeModel::best_score(), best);
    // The mission is chosen again.
    EXPECT_NE(button(game, "EscapeSurvey"), nullptr);
    EXPECT_EQ(game->consume_system_back(), false);
}

TEST_F(EscapeGameTest, ConfirmingARestartOutsideItsViewDoesNothing) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, false, true)));
    EscapeGame* game = open();
    const json before = game->session();
    game->_confirm_restart();  // from the lobby
    EXPECT_EQ(game->session(), before);
    // A room whose door is closed has no restart.
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 1, 0})));
    back();
    game = open();
    game->_room();
    EXPECT_EQ(button(game, "EscapeRestart"), nullptr);
    game->_restart();
    EXPECT_EQ(game->view(), "room");
}

TEST_F(EscapeGameTest, AFailedStoreIsToldAndBlocksTheHandOffUntilARetrySucceeds) {
    register_test_screens({ROUTE_LAB});
    // A folder where the save goes: every store fails.
    ASSERT_TRUE(QDir().mkpath(Paths::user_file(EscapeModel::SAVE)));
    EscapeGame* game = open();
    ASSERT_TRUE(press(game, "EscapeRescue"));
    EXPECT_FALSE(game->save_ok());
    EXPECT_TRUE(shows(game, "تعذّر الحفظ على الجهاز. تقدّم هذه الجلسة موجود في الذاكرة فقط."));
    ASSERT_NE(button(game, "EscapeRetrySave"), nullptr);
    ASSERT_TRUE(game->consume_system_back());
    ASSERT_TRUE(press(game, "EscapeToRouteLab"));
    frames(20);
    EXPECT_EQ(stage->current_screen(), game);
    EXPECT_EQ(game->status(), "تعذّر الحفظ؛ أعد محاولة الحفظ قبل الانتقال حتى لا تفقد أدلتك.");
    EXPECT_EQ(RescueJourney::take(QStringLiteral("route")), -1);

    // Retried once the disk takes it: saved, and the hand-off goes.
    ASSERT_TRUE(press(game, "EscapeRescue"));
    EXPECT_FALSE(game->save_ok());
    ASSERT_TRUE(QDir(Paths::user_file(EscapeModel::SAVE)).removeRecursively());
    ASSERT_TRUE(press(game, "EscapeRetrySave"));
    EXPECT_TRUE(game->save_ok());
    EXPECT_EQ(game->view(), "room");
    EXPECT_FALSE(shows(game, "تعذّر الحفظ على الجهاز. تقدّم هذه الجلسة موجود في الذاكرة فقط."));
    EXPECT_EQ(EscapeModel::load_session(), game->session());
    ASSERT_TRUE(game->consume_system_back());
    const int history = nav()->history_size();
    // Pressed twice before the fade ends: one navigation, one hand-off.
    QPointer<KitButton> go = button(game, "EscapeToRouteLab");
    ASSERT_TRUE(go);
    go->click();
    go->click();
    // Back while the fade runs is refused.
    back();
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ROUTE_LAB);
    EXPECT_EQ(nav()->history_size(), history + 1);
    EXPECT_EQ(RescueJourney::take(QStringLiteral("route")), RescueJourney::next_route({}));
}

TEST_F(EscapeGameTest, WithoutTheRouteLabNoButtonHandsOff) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, false, true)));
    EscapeGame* game = open();
    EXPECT_NE(game->findChild<QWidget*>("EscapeStoryPanel"), nullptr);
    EXPECT_EQ(button(game, "EscapeToRouteLab"), nullptr);
    ASSERT_TRUE(press(game, "EscapeContinue"));
    EXPECT_TRUE(shows(game, "تم إنقاذ الأرشيف! أحسنت الربط!"));
    EXPECT_EQ(button(game, "EscapeToRouteLab"), nullptr);
    // Asked anyway, the refused navigation leaves no hand-off behind.
    game->_journey_to(3);
    frames(20);
    EXPECT_EQ(stage->current_screen(), game);
    EXPECT_EQ(RescueJourney::take(QStringLiteral("route")), -1);
}

TEST_F(EscapeGameTest, PressesOnAReplacedViewOrInTheBackgroundDoNothing) {
    EscapeGame* game = open();
    QPointer<KitButton> rescue = button(game, "EscapeRescue");
    QPointer<KitButton> survey = button(game, "EscapeSurvey");
    ASSERT_TRUE(rescue && survey);
    const int token = game->token();
    // Both in one frame: the first replaces the view, so the second is stale.
    survey->click();
    rescue->click();
    EXPECT_GT(game->token(), token);
    EXPECT_EQ(game->session()["goal"], 2);
    EXPECT_EQ(game->view(), "room");

    lifecycle()->on_background();
    EXPECT_TRUE(game->suspended());
    const int room_token = game->token();
    for (const char* name : {"EscapeStation0", "EscapeSuggestion", "EscapeNotebook", "EscapeDoor"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(press(game, name));
    }
    QString asked;
    EscapeGame::open_view = [&](EscapeGame*, const QString& view, int) { asked = view; };
    emit game->room_view()->selected(0);
    game->_select(0);
    EXPECT_TRUE(asked.isEmpty());
    QCheckBox* toggle = nullptr;
    for (QCheckBox* box : game->findChildren<QCheckBox*>("EscapeReducedMotion"))
        if (box->isVisible()) toggle = box;
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(EscapeModel::reduced_motion());
    EXPECT_EQ(game->token(), room_token);
    EXPECT_EQ(game->view(), "room");

    lifecycle()->on_foreground();
    EXPECT_FALSE(game->suspended());
    struct Press {
        const char* button;
        const char* view;
        int topic;
    };
    for (const Press& p : {Press{"EscapeStation0", "inspect", 0}, Press{"EscapeDoor", "door", -1},
                           Press{"EscapeNotebook", "notebook", -1}}) {
        SCOPED_TRACE(p.button);
        QString view;
        int topic = -2;
        EscapeGame::open_view = [&](EscapeGame*, const QString& v, int t) { view = v, topic = t; };
        ASSERT_TRUE(press(game, p.button));
        EXPECT_EQ(view, p.view);
        EXPECT_EQ(topic, p.topic);
    }
    toggle->click();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(EscapeModel::reduced_motion());
    EXPECT_TRUE(game->room_view()->reduced_motion);
}

TEST_F(EscapeGameTest, StationsOpenTheirViewByProgress) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 1, 0, 0})));
    EscapeGame* game = open();
    game->_room();
    const struct {
        int topic;
        const char* view;
    } cases[] = {{0, "clue"}, {1, "inspect"}, {2, "inspect"}, {4, "door"}, {5, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(game->_station_view(c.topic), c.view);
    }
    // The station buttons tell the found clue's digit or the steps done.
    const int digit = EscapeModel::puzzle(4217, 0).digit;
    EXPECT_EQ(button(game, "EscapeStation0")->text(), QStringLiteral("1 · %1\nالدليل: %2").arg(EscapeModel::NAMES[0]).arg(digit));
    EXPECT_EQ(button(game, "EscapeStation1")->text(), QStringLiteral("2 · %1\n1 من 3 خطوات").arg(EscapeModel::NAMES[1]));
    EXPECT_EQ(button(game, "EscapeSuggestion")->text(), "أكمل دليلي: " + EscapeModel::NAMES[1]);
    EXPECT_EQ(game->room_view()->steps, (std::array<int, 4>{3, 1, 0, 0}));
}

TEST_F(EscapeGameTest, ALearnerOutsideTheScientificStreamsSeesOnlyTheWayBack) {
    learner("3AS", "lettres_philo");
    EscapeGame* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(texts(game->body()),
              QStringList{"هذه الغرفة مخصّصة للثالثة ثانوي: رياضيات، تقني رياضي وعلوم تجريبية. لا تغيّر تقدّم بقية المستويات."});
    EXPECT_EQ(game->findChild<QWidget*>("EscapeStoryPanel"), nullptr);
    KitButton* back = button(game, "EscapeLeave");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), "العودة");
    back->click();
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), START);
}

TEST_F(EscapeGameTest, AChangeOfStreamReloadsAndEachStreamKeepsItsOwnRoom) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 2, 0, 0})));
    EscapeGame* game = open();
    ASSERT_TRUE(press(game, "EscapeContinue"));
    // Another learner of another stream takes the device while the room is open.
    learner("3AS", "technical_math", "Yacine");
    QString asked;
    EscapeGame::open_view = [&](EscapeGame*, const QString& view, int) { asked = view; };
    ASSERT_TRUE(press(game, "EscapeStation1"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_TRUE(game->session().empty());  // the first learner's room is not theirs
    ASSERT_TRUE(press(game, "EscapeRescue"));
    EXPECT_EQ(game->session()["steps"], json({0, 0, 0, 0}));
    const json theirs = game->session();

    // Back to the first: the next press finds their own room, untouched by the second's.
    learner("3AS", "mathematics");
    ASSERT_TRUE(press(game, "EscapeDoor"));
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_EQ(game->session()["steps"], json({3, 2, 0, 0}));
    EXPECT_TRUE(asked.isEmpty());
    learner("3AS", "technical_math", "Yacine");
    EXPECT_EQ(EscapeModel::load_session(), theirs);

    // A stream without the room: the next action shows only the way back.
    learner("3AS", "lettres_philo");
    ASSERT_TRUE(press(game, "EscapeContinue"));
    EXPECT_EQ(game->view(), "lobby");
    EXPECT_EQ(button(game, "EscapeLeave")->text(), "العودة");
}

TEST_F(EscapeGameTest, DamagedAndHostileSavesOpenTheLobbyAndAreReplacedAtTheNextStore) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool session;  // a session survives the reading
    };
    const QByteArray huge = "{\"contexts\":{},\"pad\":\"" + QByteArray(int(EscapeModel::MAX_BYTES), 'x') + "\"}";
    const Case cases[] = {
        {"not JSON", "{\"contexts\": {\"3AS/mathem", false},
        {"over the size cap", huge, false},
        {"contexts of the wrong type", "{\"contexts\":[1,2,3]}", false},
        {"hostile session", R"({"contexts":{"3AS/mathematics":{"seed":-5,"steps":["a",null,{},9]}}})", false},
        {"steps out of range",
         R"({"contexts":{"3AS/mathematics":{"seed":12,"steps":[7,-1,3,99],"assists":[false,false,false,false]}}})", false},
        {"an open door claimed with one clue",
         R"({"contexts":{"3AS/mathematics":{"seed":12,"steps":[3,0,0,0],"assists":[false,false,false,false],)"
         R"("escaped":true,"goal":"2"}}})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Paths::user_file(EscapeModel::BACKUP));
        ASSERT_TRUE(Files::atomic_write(Paths::user_file(EscapeModel::SAVE), c.bytes));
        EscapeGame* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->view(), "lobby");
        EXPECT_EQ(!game->session().empty(), c.session);
        if (c.session) {
            ASSERT_NE(button(game, "EscapeContinue"), nullptr);
            EXPECT_EQ(button(game, "EscapeContinue")->text(), "أتابع الاستكشاف · 1 من 4 أدلة");
        }
        ASSERT_TRUE(press(game, c.session ? "EscapeContinue" : "EscapeRescue"));
        EXPECT_EQ(game->view(), "room");
        EXPECT_TRUE(game->save_ok());
        // What the room shows is what a fresh start reads back.
        EXPECT_EQ(EscapeModel::load_session(), game->session());
        EXPECT_EQ(game->session()["escaped"], false);
        EXPECT_EQ(game->session()["goal"], 4);
        back();
        back();
    }
}

TEST_F(EscapeGameTest, AHandOffFromTheRouteLabOpensItsTopic) {
    struct Case {
        const char* name;
        json stored;
        const char* handed_by;  // the learner's stream when the hand-off was left
        const char* view;       // asked of the clue views, or empty
    };
    const Case cases[] = {
        {"no session: a fresh full rescue, then the brief", json::object(), "mathematics", "brief"},
        {"a found clue opens the clue view", session_with({0, 0, 3, 0}, 2, true), "mathematics", "clue"},
        {"left by another stream's learner", json::object(), "experimental_sciences", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Paths::user_file(EscapeModel::SAVE));
        QFile::remove(Paths::user_file(EscapeModel::BACKUP));
        if (!c.stored.empty()) ASSERT_TRUE(EscapeModel::store(c.stored));
        learner("3AS", c.handed_by);
        ASSERT_TRUE(RescueJourney::request(QStringLiteral("escape"), 2));
        learner("3AS", "mathematics");
        QString asked;
        int topic = -1;
        EscapeGame::open_view = [&](EscapeGame*, const QString& v, int t) { asked = v, topic = t; };
        EXPECT_EQ(nav()->change_scene(EscapeGame::PATH), NavStatus::Success);
        frames(3);
        EXPECT_EQ(asked, c.view);
        EXPECT_EQ(RescueJourney::take(QStringLiteral("escape")), -1);  // consumed either way
        if (!asked.isEmpty()) {
            EXPECT_EQ(topic, 2);
            const json saved = EscapeModel::load_session();
            ASSERT_FALSE(saved.empty());
            if (c.stored.empty()) {
                EXPECT_EQ(saved["goal"], 4);
                EXPECT_EQ(saved["challenge"], false);
            } else {
                EXPECT_EQ(saved, EscapeModel::clean(c.stored));
            }
        } else {
            EXPECT_TRUE(EscapeModel::load_session().empty());
        }
        back();
    }
}

TEST_F(EscapeGameTest, AnInstanceWaitingUnderASecondOneShowsWhatTheSecondSaved) {
    register_test_screens({ROUTE_LAB});
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 0, 0}, 2)));
    EscapeGame* first = open();
    ASSERT_TRUE(press(first, "EscapeContinue"));
    ASSERT_TRUE(first->consume_system_back());
    ASSERT_TRUE(press(first, "EscapeToRouteLab"));
    seconds(1.0);
    ASSERT_EQ(ScreenRegistry::path_of(stage->current_screen()), ROUTE_LAB);
    RescueJourney::take(QStringLiteral("route"));
    // The route lab hands back; a second room opens on top and raises the goal.
    EXPECT_EQ(nav()->change_scene(EscapeGame::PATH, true), NavStatus::Success);
    seconds(1.0);
    auto* second = qobject_cast<EscapeGame*>(stage->current_screen());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(press(second, "EscapeContinue"));
    ASSERT_TRUE(press(second, "EscapeRaiseGoal"));
    EXPECT_EQ(EscapeModel::load_session()["goal"], 4);

    // Back twice: the first shows the goal the second stored, and its next store keeps it.
    ASSERT_TRUE(second->consume_system_back());
    back();
    back();
    ASSERT_EQ(stage->current_screen(), first);
    EXPECT_EQ(first->session()["goal"], 4);
    EXPECT_EQ(first->view(), "lobby");
    ASSERT_TRUE(press(first, "EscapeContinue"));
    EXPECT_EQ(EscapeModel::load_session()["goal"], 4);
    EXPECT_EQ(button(first, "EscapeRaiseGoal"), nullptr);
}

TEST_F(EscapeGameTest, AnInstanceWhoseStoreFailedKeepsItsProgressWhenShownAgain) {
    const QString away = QStringLiteral("test/Away");
    register_test_screens({away});
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 0, 0}, 2)));
    ASSERT_TRUE(QFile::remove(Paths::user_file(EscapeModel::SAVE)));
    ASSERT_TRUE(QDir().mkpath(Paths::user_file(EscapeModel::SAVE)));  // stores fail from now on
    EscapeGame* game = open();
    ASSERT_TRUE(press(game, "EscapeContinue"));
    ASSERT_TRUE(press(game, "EscapeRaiseGoal"));
    ASSERT_FALSE(game->save_ok());
    const json in_memory = game->session();
    ASSERT_EQ(in_memory["goal"], 4);
    ASSERT_EQ(EscapeModel::load_session()["goal"], 2);  // what the backup still holds
    EXPECT_EQ(nav()->change_scene(away, true), NavStatus::Success);
    seconds(1.0);
    back();
    ASSERT_EQ(stage->current_screen(), game);
    EXPECT_EQ(game->session(), in_memory);
    EXPECT_TRUE(shows(game, "تعذّر الحفظ على الجهاز. تقدّم هذه الجلسة موجود في الذاكرة فقط."));
}

TEST_F(EscapeGameTest, PauseSettlesTheRoomViewsAnimation) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, false, true)));
    EscapeGame* game = open();
    ASSERT_TRUE(press(game, "EscapeContinue"));
    EscapeRoomView* view = game->room_view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->escaped);
    view->celebrate();
    frames(5);
    ASSERT_TRUE(view->animating());
    lifecycle()->on_background();
    EXPECT_TRUE(game->suspended());
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(view->opening(), 1.0);
    EXPECT_EQ(view->flash(), 0.0);
    lifecycle()->on_foreground();
    EXPECT_FALSE(game->suspended());
}

TEST_F(EscapeGameTest, TheRevealScrollsTwoFramesLaterUnlessTheViewWasReplaced) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 1, 0})));
    EscapeGame* game = open();
    game->_room();
    frames(2);
    QWidget* last = button(game, "EscapeNotebook");
    ASSERT_NE(last, nullptr);
    game->_reveal(last);
    frames(1);
    EXPECT_EQ(game->scroll()->verticalScrollBar()->value(), 0);
    frames(1);
    EXPECT_GT(game->scroll()->verticalScrollBar()->value(), 0);

    game->_room();
    frames(2);
    game->_reveal(button(game, "EscapeNotebook"));
    game->_room();  // replaced before it runs
    frames(3);
    EXPECT_EQ(game->scroll()->verticalScrollBar()->value(), 0);
}

class EscapeGameLayoutTest : public EscapeGameTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(EscapeGameLayoutTest, LobbyRoomAndRestartLayOutSoundly) {
    stage->resize(GetParam());
    frames(2);
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, true, true)));
    register_test_screens({ROUTE_LAB});
    EscapeGame* game = open();
    ASSERT_NE(game, nullptr);
    for (const char* step : {"lobby", "room", "restart"}) {
        SCOPED_TRACE(step);
        if (QLatin1String(step) == QLatin1String("room")) ASSERT_TRUE(press(game, "EscapeContinue"));
        if (QLatin1String(step) == QLatin1String("restart")) ASSERT_TRUE(press(game, "EscapeRestart"));
        frames(3);
        EXPECT_EQ(game->view(), step);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(game), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(game), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(game), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(game), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, EscapeGameLayoutTest, ::testing::Values(QSize(360, 640), QSize(412, 915)));

}  // namespace
