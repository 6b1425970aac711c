/*
 * Runs the learner's path screen against stored choices and learning states. choose() saves a goal
 * through the store, open() navigates to the screen, and the tests read its widgets by object name
 * and its plan by stage. They then change the learner, the saved state or the time from outside
 * and check that the screen notices within a second or at the next action, showing a new plan or
 * locking itself. A choice meant to be shown must be saved before open(), since the screen loads
 * it when it opens.
 */
#include "PathFixture.h"
#include "support/LayoutCheck.h"

#include "adaptive/PathResourceHost.h"
#include "adaptive/ProgressionPath.h"
#include "adaptive/ProgressionPathScreen.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "shell/SchoolLevelAvailability.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>

using nlohmann::json;

namespace {
class PathScreenTest : public PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        // Lets a test put its own guided-steps files in place; a catalog cached earlier would hide
        // them.
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        ScreenRegistry::instance().add(ProgressionPathScreen::PATH, [] { return new ProgressionPathScreen; });
        ScreenRegistry::instance().add(PathResourceHost::PATH, [] { return new TestScreen; });
        // Static, so a module picked by an earlier test would otherwise remain set and could
        // satisfy the written-button check.
        GuidedStepsScreen::selected_module.clear();
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(3);
    }
    ProgressionPathScreen* open() {
        EXPECT_EQ(nav->change_scene(ProgressionPathScreen::PATH), NavStatus::Success);
        frames(3);
        return qobject_cast<ProgressionPathScreen*>(current());
    }
    void choose(const char* goal, bool first = false) {
        ASSERT_TRUE(ProgressionPathStore::save_choice(stage, AdaptiveChainStore::context(nullptr), QString::fromLatin1(goal), first));
    }
    template <class T = QWidget>
    T* named(const QWidget* root, const char* name) const {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    static QStringList texts(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    bool shown(const QWidget* root, const char* name) const {
        const QWidget* w = named(root, name);
        // A missing widget and a hidden one both give false, so use named() where the difference
        // matters.
        return w && w->isVisible();
    }
};

TEST_F(PathScreenTest, AFirstVisitOpensThePanelWithOnlyModulesThatHaveSkills) {
    ProgressionPathScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->panel()->isVisible());
    EXPECT_EQ(named<QLabel>(screen->body(), "PathNoGoal")->text(), QStringLiteral("ابدأ بهدف واحد. لا نختار لك نقطة ضعف دون أدلة."));
    // B1 belongs to 4AM and has no skill for this 3AS learner.
    EXPECT_EQ(texts(named<QComboBox>(screen, "PathModule")), (QStringList{"اختر المحور", "النهايات", "محور آخر"}));
    auto* goals = named<QComboBox>(screen, "PathGoal");
    // Until a module is picked, only the placeholder is there; choosing index 1 refills the box
    // with that module's skills.
    EXPECT_EQ(texts(goals), QStringList{"اختر المهارة المستهدفة"});
    named<QComboBox>(screen, "PathModule")->setCurrentIndex(1);
    EXPECT_EQ(texts(goals), (QStringList{"اختر المهارة المستهدفة", "نهاية بالتحليل", "النشر"}));
    EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
}

TEST_F(PathScreenTest, SavingThePlaceholderKeepsTheGoalAndSavingASkillRenders) {
    choose("sk_plain");
    ProgressionPathScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->panel()->isVisible());
    auto* goals = named<QComboBox>(screen, "PathGoal");
    EXPECT_EQ(goals->currentData().toString(), QStringLiteral("sk_plain"));  // the saved goal's module is selected
    const QString file = ProgressionPathStore::file_path(AdaptiveChainStore::context(nullptr));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    // Index 0 is the placeholder, which carries no skill; save() must answer with a message and
    // keep sk_plain.
    goals->setCurrentIndex(0);
    screen->save();
    EXPECT_EQ(screen->message()->text(), QStringLiteral("اختر المحور ثم المهارة؛ لم نغيّر هدفك السابق."));
    EXPECT_EQ(screen->goal(), QStringLiteral("sk_plain"));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);

    // The module goes first because choosing it refills the goal box. The goal is then found by
    // its id, not by position, so the order of the skills doesn't matter.
    named<QComboBox>(screen, "PathModule")->setCurrentIndex(1);
    goals->setCurrentIndex(goals->findData(QStringLiteral("limit_factor")));
    named<QCheckBox>(screen, "FoundationFirst")->setChecked(true);
    screen->save();
    EXPECT_EQ(screen->goal(), QStringLiteral("limit_factor"));
    EXPECT_FALSE(screen->panel()->isVisible());
    EXPECT_EQ(named<QLabel>(screen->body(), "PathGoalLine")->text(), QStringLiteral("هدفي: نهاية بالتحليل"));
    const json loaded = ProgressionPathStore::load_choice(stage);
    EXPECT_EQ(loaded["choice"]["goal"], "limit_factor");
    EXPECT_EQ(loaded["choice"]["foundation_first"], true);
    frames(2);
    EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
}

TEST_F(PathScreenTest, AWaitingPlanTurnsIntoReviewWithinASecondOfItsDate) {
    const qint64 now = Clock::instance().unix_seconds();
    // The review falls due 20 seconds from now by the test's clock, so the plan is waiting at
    // first.
    save(state("sk_plain", "stable_initial", now + 20, 3));
    choose("sk_plain");
    ProgressionPathScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->plan()["stage"], "waiting");
    EXPECT_EQ(named<QAbstractButton>(screen->body(), "PathNext")->text(), QStringLiteral("تدرّب باختيارك"));
    EXPECT_TRUE(shown(screen->body(), "PathReview"));
    seconds(20);
    // After 20 seconds the date is reached, and the extra second leaves room for the screen's
    // periodic check: at now + 21 the plan must read review.
    seconds(1);
    EXPECT_EQ(screen->plan()["stage"], "review");
    EXPECT_EQ(named<QAbstractButton>(screen->body(), "PathNext")->text(), QStringLiteral("ابدأ التحقق المؤجل"));
}

TEST_F(PathScreenTest, APlanChangedElsewhereIsShownAgainInsteadOfOpened) {
    choose("sk_plain");
    ProgressionPathScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->plan()["stage"], "initial");
    // Written straight to the saved state while the screen still holds its initial plan. The
    // review was due 5 seconds ago, so a plan worked out afresh comes to review.
    save(state("sk_plain", "stable_initial", Clock::instance().unix_seconds() - 5, 3));
    // open_next() compares the plan on screen with a fresh one. As initial and review differ, it
    // stays and shows the new plan with the message; the second call finds them equal and opens
    // the skill.
    screen->open_next();
    frames(3);
    EXPECT_EQ(current(), screen);
    EXPECT_EQ(screen->message()->text(), ProgressionPathScreen::STALE);
    EXPECT_EQ(screen->plan()["stage"], "review");
    // The fresh plan opens.
    screen->open_next();
    frames(3);
    EXPECT_EQ(current_path(), QStringLiteral("ui/AdaptiveSkillScreen"));
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), QStringLiteral("sk_plain"));
}

TEST_F(PathScreenTest, AnotherLearnerLocksTheScreenAndEveryLaterActionDoesNothing) {
    choose("limit_factor");
    ProgressionPathScreen* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(named(screen->body(), "PathNextCard"));
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    seconds(1.1);
    EXPECT_TRUE(screen->locked());
    EXPECT_EQ(named<QLabel>(screen->body(), "PathLocked")->text(), ProgressionPathScreen::GUARD_MESSAGE);
    // Gives the removed cards time to be deleted.
    frames(2);
    EXPECT_FALSE(named(screen->body(), "PathNextCard"));
    // Taken after the switch, so this is the second learner's file, which the save() below must
    // not create.
    const QString other = ProgressionPathStore::file_path(AdaptiveChainStore::context(nullptr));
    named<QComboBox>(screen, "PathGoal")->setCurrentIndex(1);
    screen->save();
    screen->open_next();
    screen->open_goal();
    screen->open_resource(QStringLiteral("series"));
    // Rendering a locked screen again must not add a second notice, which the count at the end
    // checks.
    screen->render();
    frames(3);
    EXPECT_EQ(current(), screen);
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(screen->findChildren<QLabel*>(QStringLiteral("PathLocked")).size(), 1);
}

TEST_F(PathScreenTest, AFoundationStageShowsBothButtonsAndOtherStagesOne) {
    struct Case {
        const char* name;
        bool first;
        const char* stage;
        bool direct;
    } cases[] = {
        {"foundation first", true, "foundation", true},
        {"goal straight away", false, "initial", false},
    };
    for (const Case& c : cases) {
        // Both rounds use limit_factor and overwrite the saved choice, so only the
        // foundation_first flag explains the different stage.
        choose("limit_factor", c.first);
        ProgressionPathScreen* screen = open();
        ASSERT_TRUE(screen) << c.name;
        EXPECT_EQ(screen->plan()["stage"], c.stage) << c.name;
        EXPECT_TRUE(shown(screen->body(), "PathNext")) << c.name;
        EXPECT_EQ(shown(screen->body(), "PathGoalDirect"), c.direct) << c.name;
        nav->go_back();
        seconds(1);
    }
}

TEST_F(PathScreenTest, TheWrittenButtonNeedsAWrittenModuleTheLearnerMayOpen) {
    QFile source(source_path(QStringLiteral("tests/fixtures/guided_steps/curriculum/guided_steps/equations_4am.json")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Copied from the source tree's fixtures to the place where the catalog looks for this module.
    put(GuidedStepsCatalog::file_of(QStringLiteral("equations_4am")), source.readAll().toStdString());
    // null is valid JSON but no object, so the module of limit_factor counts as not packaged.
    put(GuidedStepsCatalog::file_of(QStringLiteral("limits_factor_3as")), "null");
    struct Case {
        const char* year;
        const char* goal;
        bool written;
    } cases[] = {
        {"3AS", "sk_plain", false},      // no written module
        {"3AS", "limit_factor", false},  // its module is not packaged
        {"4AM", "p_linear", true},
    };
    for (const Case& c : cases) {
        as(c.year, std::string(c.year) == "4AM" ? "" : "mathematics");
        choose(c.goal);
        ProgressionPathScreen* screen = open();
        ASSERT_TRUE(screen) << c.goal;
        EXPECT_EQ(shown(screen->body(), "PathWritten"), c.written) << c.goal;
        if (c.written) {
            screen->open_written();
            seconds(1);
            EXPECT_EQ(GuidedStepsScreen::selected_module, QStringLiteral("equations_4am"));
            EXPECT_EQ(current_path(), GuidedStepsScreen::PATH);
        }
        nav->go_back();
        seconds(1);
    }
}

TEST_F(PathScreenTest, AComingSoonYearOrAChoiceThatCannotBeUsedLocksTheScreen) {
    const QString unreadable = QStringLiteral("تعذر قراءة اختيار مسارك بأمان.");
    struct Case {
        const char* name;
        std::function<void()> setup;
        QString text;
    } cases[] = {
        {"coming soon", [this] { as("2AM", ""); }, SchoolLevelAvailability::NOTICE},
        // The goal leaves the catalog: the stored choice is no longer eligible.
        {"goal no longer eligible",
         [this] {
             choose("limit_factor");
             nlohmann::ordered_json trimmed = catalog;
             // The choice is saved first, while the goal is still in the catalog. Index 3 has to
             // be the entry of limit_factor, and the cached catalog is dropped below so that the
             // trimmed file is read.
             trimmed["entries"].erase(3);
             put("curriculum/adaptive_v2/catalog.json", trimmed.dump());
             Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
         },
         unreadable},
        // A damaged file is left as it is, and blocks every later save.
        {"damaged file",
         [this] {
             const QString file = ProgressionPathStore::file_path(AdaptiveChainStore::context(nullptr));
             QDir().mkpath(QFileInfo(file).path());
             // Written past the store; the text ends after the owner key, so it can't be parsed.
             ASSERT_TRUE(Files::atomic_write(file, "{\"schema\": 1, \"owner\": "));
         },
         unreadable},
    };
    for (const Case& c : cases) {
        c.setup();
        // Made in place: navigation itself sends a coming-soon learner to the login screen.
        auto* screen = new ProgressionPathScreen;
        stage->add_screen(screen);
        frames(2);
        EXPECT_TRUE(screen->locked()) << c.name;
        // A screen locked from the start never builds its choice panel.
        EXPECT_FALSE(screen->panel()) << c.name;
        auto* label = named<QLabel>(screen, "PathLocked");
        ASSERT_TRUE(label) << c.name;
        EXPECT_TRUE(label->text().startsWith(c.text)) << c.name;
        // Deleted by hand, since no navigation put it there or will take it away.
        delete screen;
        as("3AS");
    }
    // The damaged file comes last in the list because it has to be still in place here: it makes
    // the store refuse the save, though sk_plain itself can be chosen.
    EXPECT_FALSE(ProgressionPathStore::save_choice(stage, AdaptiveChainStore::context(nullptr), QStringLiteral("sk_plain"), false));
}

TEST_F(PathScreenTest, ResourceCardsOpenTheHost) {
    choose("limit_factor");
    ProgressionPathScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(shown(screen->body(), "PathResource_series"));
    EXPECT_FALSE(named(screen->body(), "PathResource_lesson"));  // the lesson reader is not registered here
    named<QAbstractButton>(screen->body(), "PathOpenResource_series")->click();
    frames(3);
    EXPECT_EQ(current_path(), PathResourceHost::PATH);
    // A real host would have emptied this field by now; the test screen registered in its place
    // leaves it to be read.
    EXPECT_EQ(PathLearningResources::requested_kind, QStringLiteral("series"));
}
}  // namespace
