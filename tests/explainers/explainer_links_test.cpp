// What waited for the explainer screen, with the app's own registrations: the home hub's
// explainers tab, the lesson overlay's explainer button and picker, and the learning path's
// explainer resource.
#include "adaptive/PathFixture.h"
#include "support/AppFixture.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "adaptive/PathResourceHost.h"
#include "app/Startup.h"
#include "community/ShareScreen.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerPlayer.h"
#include "home/HubLinks.h"
#include "home/MainMenu.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/LessonGate.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QDir>
#include <nlohmann/json.hpp>

namespace {

// The hub tab, the request and the restriction live in static fields that outlast a screen and a
// test, so this fixture sets them at both ends. It runs over the app's own registrations and adds
// one neutral screen to come from.
class ExplainerLinksTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        HubLinks::reset();
        Startup::register_screens();
        register_test_screens({QStringLiteral("test/Elsewhere")});
        // The hub reads its opening tab from this static, and page 2 holds the explainer buttons.
        MainMenu::_last_tab = 2;
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        stage->show();
    }
    void TearDown() override {
        HubLinks::reset();
        MainMenu::_last_tab = 0;
        // The lesson test points this at a temporary folder that is deleted as the test body ends,
        // so the override must not outlive it.
        Paths::set_packaged_override({});
        StageFixture::TearDown();
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    // Stores the identity before the hub is built, because the listed topics depend on the year.
    // Returns null if some other screen is showing after the wait, which callers assert on.
    MainMenu* home_of(const char* year, const char* stream) {
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QString::fromLatin1(year), QString::fromLatin1(stream));
        // Opening the screen one is on does nothing: a new hub comes from elsewhere.
        if (qobject_cast<MainMenu*>(stage->current_screen())) {
            nav()->change_scene(QStringLiteral("test/Elsewhere"));
            frames(3);
        }
        nav()->change_scene(QStringLiteral("ui/MainMenu"));
        seconds(2.0);  // the transition and the cards' entrance settled
        return qobject_cast<MainMenu*>(stage->current_screen());
    }
    // Strips the ten characters of the "Explainer_" prefix, so "Explainer_thales" gives "thales".
    // The ids keep the order of the widget tree, and that lets the caller compare the order of the
    // buttons as well as their set.
    static QStringList explainer_buttons(QWidget* page) {
        QStringList out;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(QLatin1String("Explainer_"))) out << b->objectName().mid(10);
        return out;
    }
};

TEST_F(ExplainerLinksTest, TheHubsTabListsTheYearsTopicsAndOpensThePlayerOnOne) {
    struct Case {
        const char* year;
        const char* stream;
        int topics;
    } cases[] = {{"2AS", "mathematics", 16}, {"4AM", "", 11}};
    MainMenu* home = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        home = home_of(c.year, c.stream);
        ASSERT_NE(home, nullptr);
        QStringList expected;
        // The expected list comes from the same year rule the player uses, so the fixed counts, 16
        // and 11, are asserted separately: a rule that offered nothing would otherwise match an
        // empty tab.
        for (const ExplainerPlayer::Topic& topic : ExplainerPlayer::TOPICS())
            if (ExplainerPlayer::year_offered(topic.id, QString::fromLatin1(c.year))) expected << topic.id;
        ASSERT_EQ(expected.size(), c.topics);
        EXPECT_EQ(explainer_buttons(home->page(2)), expected);
        // The hub shows the title without its leading symbol.
        const QString first = home->findChild<QAbstractButton*>(QStringLiteral("Explainer_") + expected.front())->text();
        // Every string ends with an empty one, so the check on the title's ending means something
        // only for a text that is not empty.
        EXPECT_FALSE(first.isEmpty());
        EXPECT_TRUE(ExplainerPlayer::title_of(expected.front()).endsWith(first)) << first.toStdString();
        QWidget* page = home->page(2);
        // The fault lists are added together so that one failure prints the findings of all four
        // checks.
        EXPECT_EQ(LayoutCheck::reading_faults(page) + LayoutCheck::overlaps(page) + LayoutCheck::cut_off(page) +
                      LayoutCheck::short_wrapped_labels(page),
                  QStringList());
    }
    // A topic button: the screen opens on that topic and has taken the request.
    home->findChild<QAbstractButton*>(QStringLiteral("Explainer_thales"))->click();
    // Enough frames for the hub's change of screen to finish before the current screen is read.
    frames(40);
    auto* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->topic(), QStringLiteral("thales"));
    EXPECT_TRUE(ExplainerPlayer::requested_topic.isEmpty());
}

// With the app's registrations the share button reaches the share card's own fields, and the
// share card comes back to the explainer.
TEST_F(ExplainerLinksTest, ShareHandsTheCardItsLineAndComesBack) {
    // With no profile service the classic player opens instead of a guided lab, and only its
    // position and share button are of use here.
    Services::remove(QStringLiteral("Profile"));
    ShareScreen::custom_line.clear();
    ShareScreen::return_scene.clear();
    ExplainerPlayer::requested_topic = QStringLiteral("trig_circle");
    nav()->change_scene(ExplainerPlayer::PATH);
    frames(3);
    auto* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
    ASSERT_NE(player, nullptr);
    // A position away from the start makes a rebuilt or restarted player visible after the return.
    player->_seek(0.3);
    player->share_button()->click();
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ShareScreen::PATH);
    EXPECT_EQ(ShareScreen::custom_line,
              QStringLiteral("📺 شاهدتُ شرح «○ الدائرة المثلثية» المتحرّك على QalaMiro وفهمته! جرّبه أنت أيضاً."));
    EXPECT_EQ(ShareScreen::return_scene, ExplainerPlayer::PATH);
    nav()->go_back();
    seconds(1.0);
    // The same object must come back, not a new player on the same path; together with the
    // position of 0.3 this shows the screen was kept while the card was open.
    EXPECT_EQ(stage->current_screen(), player);
    EXPECT_TRUE(ShareScreen::custom_line.isEmpty());  // the card clears them as it leaves
    EXPECT_DOUBLE_EQ(player->position(), 0.3);
}

TEST_F(ExplainerLinksTest, TheLessonOverlayOffersTheLessonsExplainers) {
    // Stands in for the packaged data, so the overlay reads a lesson whose explainers are known.
    // The folder must exist before the lesson is written into it.
    QTemporaryDir pack;
    Paths::set_packaged_override(pack.path());
    QDir(pack.path()).mkpath(QStringLiteral("lessons"));
    const nlohmann::json doc = {{"title", "النهايات"},
                                {"level", "2AS"},
                                {"module", "M4"},
                                {"explainers", {"limits", "derivative"}},
                                {"sections", {{{"heading", "النهاية"}, {"body", "نهاية دالة"}}}}};
    // The file name without its ending is the lesson id handed to the gate below; the two have to
    // change together.
    ASSERT_TRUE(Files::atomic_write(QDir(pack.path()).filePath(QStringLiteral("lessons/2AS_LIMITS.json")), JsonFile::dump_compact(doc)));
    MainMenu* home = home_of("2AS", "mathematics");
    ASSERT_NE(home, nullptr);
    auto* gate = qobject_cast<LessonGate*>(ScreenRegistry::instance().instantiate(LessonGate::PATH));
    ASSERT_NE(gate, nullptr);
    // The hub becomes the gate's parent, so the gate shows over it and is deleted with it.
    gate->setParent(home);
    gate->setGeometry(home->rect());
    gate->show();
    gate->open(QStringLiteral("2AS_LIMITS"), QString(), true);
    frames(2);
    auto* button = gate->findChild<QAbstractButton*>(QStringLiteral("LessonExplainersButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("شروحات متحركة لهذا الدرس"));
    button->click();
    frames(2);
    // Two topics: the picker, titled from the catalogue, in the lesson's order.
    auto* limits = gate->findChild<QAbstractButton*>(QStringLiteral("Topic_limits"));
    // Asserted because the button is pressed below. A lesson with two topics has to ask which one;
    // the picker's text must be the catalogue's title, not one from the lesson file.
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->text(), ExplainerPlayer::title_of(QStringLiteral("limits")));
    ASSERT_NE(gate->findChild<QAbstractButton*>(QStringLiteral("Topic_derivative")), nullptr);
    limits->click();
    limits->click();  // a second press while the first change runs
    frames(40);
    auto* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->topic(), QStringLiteral("limits"));
    // One entry, the hub, means the double press made a single change; a second one would have
    // added to the history and cost the pupil an extra step back.
    EXPECT_EQ(nav()->history_size(), 1);
}

// Covers the player as a resource inside the learning path, where no request is made by a hub or a
// lesson and the player is a child of the host screen.
class ExplainerOnThePath : public PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        Startup::register_screens();
        // The path's own stand-ins again, over the app's screens of the same paths.
        register_test_screens({QStringLiteral("ui/Home"), QStringLiteral("ui/MainMenu")});
        // Leftovers from an earlier visit are planted here; the path must replace the request with
        // its own topic and drop the restriction.
        ExplainerPlayer::requested_topic = QStringLiteral("earlier");
        ExplainerPlayer::lesson_topics = {QStringLiteral("earlier")};
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(3);
    }
    void TearDown() override {
        // Cleared here as well, since a test that stops at a failed assertion may never reach the
        // player that uses the fields up.
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        PathFixture::TearDown();
    }
};

// Follows one goal from the list of resources to the open player: the option must exist and name
// "limits", and opening it must lead to that same topic inside the host.
TEST_F(ExplainerOnThePath, A3ASLimitGoalEmbedsThePlayerOnLimits) {
    as("3AS");
    const nlohmann::json options = PathLearningResources::options(stage, QStringLiteral("limit_factor"));
    nlohmann::json explainer;
    for (const auto& option : options)
        if (option.value("kind", "") == "explainer") explainer = option;
    // With no option of this kind the variable stays null and fails here, printing the whole list
    // it was looked for in.
    ASSERT_TRUE(explainer.is_object()) << options.dump();
    EXPECT_EQ(explainer.value("topic", ""), "limits");

    ASSERT_EQ(PathLearningResources::open(stage, AdaptiveChainStore::context(nullptr), QStringLiteral("limit_factor"),
                                          QStringLiteral("explainer")),
              ResourceOpen::Success);
    frames(3);
    // The current screen is the host, not the player: the player is reached through the host's
    // resource, so looking for it on the stage directly would give null.
    auto* host = qobject_cast<PathResourceHost*>(current());
    ASSERT_NE(host, nullptr);
    auto* player = qobject_cast<ExplainerPlayer*>(host->resource());
    ASSERT_NE(player, nullptr);
    // The planted restriction "earlier" must not reach this player; a pupil sent here by the path
    // sees the full choice for the year.
    EXPECT_TRUE(player->restriction().isEmpty());
    EXPECT_EQ(player->topic(), QStringLiteral("limits"));
    EXPECT_TRUE(ExplainerPlayer::requested_topic.isEmpty());
    EXPECT_TRUE(ExplainerPlayer::lesson_topics.isEmpty());
}

}  // namespace
