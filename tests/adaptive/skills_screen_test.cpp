/*
 * Drives the skills list screen against a small catalog written to disk, and checks how it builds,
 * filters, stops and hands over to other screens. The fixture writes the catalog before the screen
 * is opened, since the screen takes its modules and cards from it. Cards are built in batches, one
 * per frame, so the tests either step frames by hand to catch a half-built list or let a second
 * pass to see the whole one. Changing the learner's id under an open screen must stop it, and
 * choices travel to the next screen through shared slots or saved files.
 */
#include "PathFixture.h"
#include "support/LayoutCheck.h"

#include "adaptive/AdaptiveSkillsScreen.h"
#include "adaptive/ProgressionPath.h"
#include "learner/review/AdaptiveChainStore.h"
#include "missions/FocusQuizGame.h"
#include "look/kit/PremiumColumns.h"
#include "shell/AppLifecycle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>

using nlohmann::json;

namespace {
class SkillsScreenTest : public PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        // The skills differ only in id and module; all are for 3AS mathematics, so the year and
        // stream never decide which of them appears.
        auto skill = [](const std::string& id, const char* module) {
            return json{{"id", id}, {"title", "مهارة " + id}, {"level", "3AS"}, {"streams", {"mathematics"}}, {"module", module}};
        };
        json entries = json::array();
        // The order matters to later tests: m1_1 to m1_5 take positions 0 to 4, b_1 position 5 and
        // x_1 position 6.
        for (int i = 1; i <= 5; ++i) entries.push_back(skill("m1_" + std::to_string(i), "M1"));
        entries.push_back(skill("b_1", "BASE"));
        entries.push_back(skill("x_1", "XTRA"));
        // An ordered object keeps the modules as written, where plain json would sort them by key
        // and put BASE ahead of M1. EMPTY stands first and has no skills, so a filter that simply
        // took the first module would be caught.
        catalog = nlohmann::ordered_json{{"entries", entries},
                   {"modules",
                    {{"EMPTY", {{"title", "محور فارغ"}, {"checklist", json::array()}}},
                     {"M1", {{"title", "المتتاليات"}, {"checklist", {"التراجع", "الرتابة"}}}},
                     {"BASE", {{"title", "الأساسيات"}, {"checklist", {"الكسور"}}}},
                     {"XTRA", {{"title", "إضافي"}, {"checklist", json::array()}}}}}};
        put("curriculum/adaptive_v2/catalog.json", catalog.dump());
        ScreenRegistry::instance().add(AdaptiveSkillsScreen::PATH, [] { return new AdaptiveSkillsScreen; });
        register_test_screens({ProgressionPath::SCENE});
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(3);
    }
    AdaptiveSkillsScreen* open() {
        // An expectation is used because the fatal assertions need a void function. The cast gives
        // null when another screen is showing, and the callers assert on the result.
        EXPECT_EQ(nav->change_scene(AdaptiveSkillsScreen::PATH), NavStatus::Success);
        frames(3);
        return qobject_cast<AdaptiveSkillsScreen*>(current());
    }
    static int cards(const AdaptiveSkillsScreen* screen) {
        int n = 0;
        // Cards are counted among the list's direct children only, so widgets nested inside a card
        // can't add to the number.
        for (QWidget* w : screen->list()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->objectName().startsWith(QLatin1String("SkillCard_"))) ++n;
        return n;
    }
    // The search goes through all levels below the list and gives null when nothing matches, so
    // the tests also use it to show that a widget is absent.
    static QWidget* in_list(const AdaptiveSkillsScreen* screen, const QString& name) {
        return screen->list()->findChild<QWidget*>(name);
    }
};

TEST_F(SkillsScreenTest, FiveSkillsOfAModuleAreBuiltOverThreeFrames) {
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    // The filter opens on the first module that has skills.
    EXPECT_EQ(screen->filter()->currentData().toString(), QStringLiteral("M1"));
    EXPECT_EQ(screen->filter()->itemText(0), QStringLiteral("كل المحاور"));
    // findData returns -1 for a value the combo box doesn't hold: a module without skills isn't
    // offered.
    EXPECT_EQ(screen->filter()->findData(QStringLiteral("EMPTY")), -1);
    EXPECT_EQ(screen->property("filter").value<QObject*>(), screen->filter());
    // Opening already ran some frames, so the build is started again here. The first batch is made
    // inside this call, which is why the batch count begins at 1.
    screen->_render();
    EXPECT_TRUE(in_list(screen, QStringLiteral("SkillsModule_M1")));
    // Two cards a batch at most, fewer when a batch runs out of its time budget (a loaded machine).
    int batches = 1;
    int built = cards(screen);
    EXPECT_GE(built, 1);
    EXPECT_LE(built, 2);
    // With two cards a batch, five cards take 2 + 2 + 1, three batches; at one card each they take
    // five. The limit of 10 stops the loop if building stalls. The checklist must stay absent
    // until the last card is in.
    while (built < 5 && batches < 10) {
        EXPECT_FALSE(in_list(screen, QStringLiteral("SkillsChecklist_M1")));
        screen->frame();
        ++batches;
        const int now = cards(screen);
        EXPECT_GE(now - built, 1);
        EXPECT_LE(now - built, 2);
        built = now;
    }
    EXPECT_EQ(built, 5);
    EXPECT_GE(batches, 3);
    // The last card can use up its batch's time, leaving the checklist waiting for one more frame.
    if (screen->pending() > 0) screen->frame();
    auto* checklist = qobject_cast<QLabel*>(in_list(screen, QStringLiteral("SkillsChecklist_M1")));
    ASSERT_TRUE(checklist);
    EXPECT_EQ(checklist->text(), QStringLiteral("خريطة المحور: التراجع · الرتابة"));
    EXPECT_EQ(screen->pending(), 0u);
    EXPECT_GT(screen->_batch_max_usec, 0);
    frames(2);
    EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());

    // Every module in the catalog's order.
    screen->filter()->setCurrentIndex(0);
    seconds(1);
    // Index 0 is the entry for all modules: five cards from M1 and one each from BASE and XTRA.
    EXPECT_EQ(cards(screen), 7);
    QStringList headings;
    // The prefix is 13 characters long, so mid(13) leaves the module id. The quiz buttons, named
    // SkillsModuleQuiz_, don't match it because of the missing underscore.
    for (QWidget* w : screen->list()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QLatin1String("SkillsModule_"))) headings << w->objectName().mid(13);
    EXPECT_EQ(headings, (QStringList{"M1", "BASE", "XTRA"}));
}

TEST_F(SkillsScreenTest, TheBasicsButtonSelectsBaseOrOnlyRebuilds) {
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->_basics();
    EXPECT_EQ(screen->filter()->currentData().toString(), QStringLiteral("BASE"));
    seconds(1);
    EXPECT_TRUE(in_list(screen, QStringLiteral("SkillCard_b_1")));
    EXPECT_EQ(cards(screen), 1);
    // Without a basics module the selection stays and the list is built again.
    catalog["entries"].erase(5);
    put("curriculum/adaptive_v2/catalog.json", catalog.dump());
    // The catalog is cached on the application object, so the rewritten file is read only once
    // that entry is gone.
    Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
    nav->go_back();
    seconds(1);
    screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->filter()->findData(QStringLiteral("BASE")), -1);
    // The rebuilt card has the same name as the old one, so a lookup by name couldn't tell them
    // apart. The QPointer turns null when the original widget is destroyed.
    QPointer<QWidget> first = in_list(screen, QStringLiteral("SkillCard_m1_1"));
    screen->_basics();
    EXPECT_EQ(screen->filter()->currentData().toString(), QStringLiteral("M1"));
    seconds(1);
    EXPECT_FALSE(first);  // rebuilt
    EXPECT_EQ(cards(screen), 5);
}

TEST_F(SkillsScreenTest, TheModuleQuizButtonIsForThreeASNumberedModulesOnce) {
    ScreenRegistry::instance().add(AdaptiveSkillsScreen::FOCUS_QUIZ, [] { return new TestScreen; });
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    // All modules are shown so that the missing buttons on BASE and XTRA are due to the modules
    // themselves and not to the filter.
    screen->filter()->setCurrentIndex(0);
    seconds(1);
    EXPECT_TRUE(in_list(screen, QStringLiteral("SkillsModuleQuiz_M1")));
    EXPECT_FALSE(in_list(screen, QStringLiteral("SkillsModuleQuiz_BASE")));
    EXPECT_FALSE(in_list(screen, QStringLiteral("SkillsModuleQuiz_XTRA")));
    qobject_cast<QAbstractButton*>(in_list(screen, QStringLiteral("SkillsModuleQuiz_M1")))->click();
    seconds(1);
    EXPECT_EQ(current_path(), AdaptiveSkillsScreen::FOCUS_QUIZ);
    // The chosen level, module and title are left as meta values on the application object, where
    // the next screen can find them.
    QObject* loop = QCoreApplication::instance();
    EXPECT_EQ(Node::get_meta(loop, AdaptiveSkillsScreen::FOCUS_LEVEL).toString(), QStringLiteral("3AS"));
    EXPECT_EQ(Node::get_meta(loop, AdaptiveSkillsScreen::FOCUS_MODULE).toString(), QStringLiteral("M1"));
    EXPECT_EQ(Node::get_meta(loop, AdaptiveSkillsScreen::FOCUS_TITLE).toString(), QStringLiteral("المتتاليات"));
    // The quiz reads the same slots.
    EXPECT_EQ(FocusQuizGame::selected_level() + FocusQuizGame::selected_module() + FocusQuizGame::selected_title(),
              QStringLiteral("3ASM1المتتاليات"));

    // Another year never sees it.
    nlohmann::ordered_json moved = catalog;
    for (auto& entry : moved["entries"]) entry["level"] = "2AS";
    put("curriculum/adaptive_v2/catalog.json", moved.dump());
    Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
    as("2AS");
    // Two steps back are needed: from the quiz to the skills screen, then from there to home. The
    // skills screen is then opened again for the new year.
    for (int i = 0; i < 2; ++i) {
        nav->go_back();
        seconds(1);
    }
    ASSERT_EQ(current_path(), QStringLiteral("ui/Home"));
    screen = open();
    ASSERT_TRUE(screen);
    seconds(1);
    // The five M1 cards show that the list was built for 2AS, so the missing quiz button isn't
    // just the result of an empty list.
    EXPECT_EQ(cards(screen), 5);
    EXPECT_FALSE(in_list(screen, QStringLiteral("SkillsModuleQuiz_M1")));
}

TEST_F(SkillsScreenTest, NoBatchRunsInTheBackgroundOrWhileSuspended) {
    AppLifecycle life(stage);
    Services::add(QStringLiteral("AppLifecycle"), &life);
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    // Starting the build again leaves it at its first batch, with cards still to come, so a pause
    // has something to hold back.
    screen->_render();
    // A batch stops at its time budget too, so a loaded machine builds fewer cards per frame.
    const int first = cards(screen);
    ASSERT_GT(first, 0);
    life.on_background();
    frames(3);
    EXPECT_EQ(cards(screen), first);
    life.on_foreground();
    frames(1);
    EXPECT_GT(cards(screen), first);
    // Suspended under another screen: neither building nor checking the learner.
    screen->_render();
    ASSERT_EQ(nav->change_scene(QStringLiteral("ui/TevDailyScreen")), NavStatus::Success);
    frames(1);
    ASSERT_EQ(current_path(), QStringLiteral("ui/TevDailyScreen"));
    const int built = cards(screen);
    // Had all five cards been built already, an unchanged count would prove nothing about
    // suspension.
    ASSERT_LT(built, 5);
    // A visible screen would stop at its next frame after this change; a suspended one must not
    // notice it.
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    frames(3);
    EXPECT_FALSE(screen->stopped());
    EXPECT_EQ(cards(screen), built);
    Services::remove(QStringLiteral("AppLifecycle"));
}

TEST_F(SkillsScreenTest, ALearnerChangeMidBuildStopsAtTheNextFrame) {
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->_render();
    // Work must still be waiting when the learner changes, or the test wouldn't reach the middle
    // of a build.
    ASSERT_GT(screen->pending(), 0u);
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    frames(1);
    EXPECT_TRUE(screen->stopped());
    EXPECT_EQ(screen->pending(), 0u);
    EXPECT_FALSE(screen->filter()->isEnabled());
    auto* notice = qobject_cast<QLabel*>(in_list(screen, QStringLiteral("SkillsChanged")));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), AdaptiveSkillsScreen::CHANGED);
    frames(2);
    // The notice takes the place of the cards already built, and later frames don't add any back.
    EXPECT_EQ(cards(screen), 0);
    // The basics button repeats the notice until the first learner is back.
    screen->_basics();
    EXPECT_TRUE(screen->stopped());
    // With the first id restored, the same button starts a real build, and its first batch is
    // there as soon as the call returns.
    learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
    screen->_basics();
    EXPECT_FALSE(screen->stopped());
    EXPECT_TRUE(screen->filter()->isEnabled());
    EXPECT_GT(cards(screen), 0);
}

TEST_F(SkillsScreenTest, SettingAGoalAfterALearnerChangeWritesNothing) {
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    seconds(1);
    // Goal buttons share one name across cards, so the search starts from the card and not from
    // the list.
    auto* goal = in_list(screen, QStringLiteral("SkillCard_m1_1"))->findChild<QAbstractButton*>(QStringLiteral("SkillGoal"));
    ASSERT_TRUE(goal);
    ASSERT_EQ(goal->text(), QStringLiteral("اجعل هذه المهارة هدفي"));
    // The file path depends on the learner, so it is taken before and after the change. Both files
    // are checked: the goal must not land with the old learner or the new one.
    const QString first = ProgressionPathStore::file_path(AdaptiveChainStore::context(nullptr));
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    const QString second = ProgressionPathStore::file_path(AdaptiveChainStore::context(nullptr));
    // No frame runs between the change and the click, so the click's own handling has to notice
    // the new learner; the check made on each frame can't have done it.
    goal->click();
    EXPECT_TRUE(screen->stopped());
    EXPECT_TRUE(in_list(screen, QStringLiteral("SkillsChanged")));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    frames(3);
    EXPECT_EQ(current(), screen);
}

TEST_F(SkillsScreenTest, SettingAGoalSavesItWithoutBasicsFirstAndOpensThePath) {
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    seconds(1);
    in_list(screen, QStringLiteral("SkillCard_m1_2"))->findChild<QAbstractButton*>(QStringLiteral("SkillGoal"))->click();
    seconds(1);
    EXPECT_EQ(current_path(), ProgressionPath::SCENE);
    // The choice is read back through the store, which shows it was saved and not merely passed to
    // the path screen.
    const json loaded = ProgressionPathStore::load_choice(stage);
    EXPECT_EQ(loaded["choice"]["goal"], "m1_2");
    EXPECT_EQ(loaded["choice"]["foundation_first"], false);
}

TEST_F(SkillsScreenTest, ACorruptStateGivesACardWithoutButtons) {
    const QString key = AdaptiveSkillLibrary::key(nullptr, QStringLiteral("m1_3"));
    // The file must sit where the library looks for m1_3's progress, and its folder has to exist
    // before the write.
    const QString path = QDir(Paths::data_dir()).filePath(AdaptiveSkillLibrary::DIRECTORY + QLatin1Char('/') + key + ".json");
    QDir().mkpath(QFileInfo(path).path());
    // The JSON is cut off before its closing brace, so it can't be parsed.
    ASSERT_TRUE(Files::atomic_write(path, "{\"schema_version\": 1, \"status\": 7"));
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    seconds(1);
    QWidget* card = in_list(screen, QStringLiteral("SkillCard_m1_3"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("SkillUnreadable")));
    EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
    // A neighbouring card keeps both its buttons, so the damage is confined to the one skill.
    EXPECT_EQ(in_list(screen, QStringLiteral("SkillCard_m1_1"))->findChildren<QAbstractButton*>().size(), 2);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes must be unchanged: showing the card must not overwrite or repair a file that
    // couldn't be read.
    EXPECT_EQ(kept.readAll(), QByteArray("{\"schema_version\": 1, \"status\": 7"));
}

TEST_F(SkillsScreenTest, StartingASkillOpensItsSession) {
    AdaptiveSkillsScreen* screen = open();
    ASSERT_TRUE(screen);
    seconds(1);
    in_list(screen, QStringLiteral("SkillCard_m1_4"))->findChild<QAbstractButton*>(QStringLiteral("SkillOpen"))->click();
    seconds(1);
    EXPECT_EQ(current_path(), QStringLiteral("ui/AdaptiveSkillScreen"));
    // The session screen takes no argument; the skill is handed over through the library's
    // selected id.
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), QStringLiteral("m1_4"));
}
}  // namespace
