/*
 * Drives the resource host through real navigation: open() files a request for the current
 * learner, and a few frames later the host on stage takes that request and shows the matching
 * resource or a denial. The tests then change the learner, the year or the time and watch whether
 * the resource stays, goes away or stops acting. Learner, selected skill and request fields are
 * shared state, so each test calls as() before it opens anything.
 */
#include "PathFixture.h"
#include "support/LayoutCheck.h"

#include "adaptive/PathResourceHost.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/LessonScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QLabel>

using nlohmann::json;

namespace {
class PathHostTest : public PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        ScreenRegistry::instance().add(PathResourceHost::PATH, [] { return new PathResourceHost; });
        ScreenRegistry::instance().add(LessonScreen::PATH, [] { return new LessonScreen; });
        ScreenRegistry::instance().add(QStringLiteral("games/explainers/ExplainerPlayer"), [] { return new TestScreen; });
        explainer_topics();
        // Both hooks only record their argument, so a test can tell which topic the host asked for
        // and whether it narrowed the topic list.
        HubLinks::links().request_explainer_topic = [this](const QString& id) { requested_topic = id; };
        HubLinks::links().restrict_explainer_topics = [this](const QStringList& topics) { restricted = topics; };
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(3);
    }
    PathResourceHost* open(const char* goal, const char* kind) {
        const ResourceOpen result =
            PathLearningResources::open(stage, AdaptiveChainStore::context(nullptr), QString::fromLatin1(goal), QString::fromLatin1(kind));
        // EXPECT is used because a googletest ASSERT needs a function that returns void. A refused
        // request is reported here, and the caller's own ASSERT_TRUE stops the test when the cast
        // below yields null.
        EXPECT_EQ(result, ResourceOpen::Success) << goal << " " << kind;
        frames(3);
        return qobject_cast<PathResourceHost*>(current());
    }
    bool denial_shown(PathResourceHost* host) const {
        auto* label = host->findChild<QLabel*>(QStringLiteral("PathResourceDenied"));
        return label && label->isVisible() && label->text() == PathResourceHost::DENIED;
    }
    QString requested_topic;
    // Starts non-empty so that an empty list later proves the host called the hook with no
    // restriction, and not that the hook never ran.
    QStringList restricted{QStringLiteral("earlier")};
};

TEST_F(PathHostTest, ALessonIsReadInTheHostAndItsPracticeOpensTheGoalsSession) {
    as("2AS");
    PathResourceHost* host = open("as2_derivative_study", "lesson");
    ASSERT_TRUE(host);
    // The host empties the three request fields when it takes them over, so a later visit can't
    // reuse this request.
    EXPECT_TRUE(PathLearningResources::requested_kind.isEmpty() && PathLearningResources::requested_goal.isEmpty() &&
                PathLearningResources::requested_owner.isEmpty());
    EXPECT_TRUE(host->valid());
    EXPECT_TRUE(host->path_access_valid(QStringLiteral("lesson")));
    EXPECT_FALSE(host->path_access_valid(QStringLiteral("series")));
    auto* reader = qobject_cast<LessonScreen*>(host->resource());
    ASSERT_TRUE(reader);
    QComboBox* selector = host->lesson_selector();
    ASSERT_TRUE(selector);
    ASSERT_EQ(selector->count(), 5);
    EXPECT_EQ(selector->itemText(0), QStringLiteral("درس 2AS_B"));
    EXPECT_EQ(reader->lesson_file, QStringLiteral("2AS_B"));
    EXPECT_TRUE(reader->reading_built());  // the reading view, not the guided presenter
    selector->setCurrentIndex(2);
    EXPECT_EQ(reader->lesson_file, QStringLiteral("2AS_A"));
    // The slot fills the page below the selector.
    EXPECT_GT(reader->height(), stage->height() / 2);
    EXPECT_EQ(LayoutCheck::overlaps(host), QStringList());

    reader->_on_practice_pressed();
    frames(3);
    EXPECT_EQ(current_path(), QStringLiteral("ui/AdaptiveSkillScreen"));
    EXPECT_EQ(AdaptiveSkillLibrary::selected_skill_id(), QStringLiteral("as2_derivative_study"));
}

TEST_F(PathHostTest, BeforeTheNextCheckTheReaderAlreadyActsForNoOtherLearner) {
    as("2AS");
    PathResourceHost* host = open("as2_derivative_study", "lesson");
    ASSERT_TRUE(host);
    auto* reader = qobject_cast<LessonScreen*>(host->resource());
    ASSERT_TRUE(reader);
    // Cleared first, so that the empty id checked at the end shows that the practice button set
    // nothing.
    AdaptiveSkillLibrary::set_selected_skill_id(QString());
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    // No second passes after the switch, so the host's timed check hasn't run yet and the refusal
    // has to come from the action itself. Index 1 would be 2AS_E, but the reader keeps 2AS_B.
    host->lesson_selector()->setCurrentIndex(1);
    EXPECT_EQ(reader->lesson_file, QStringLiteral("2AS_B"));
    reader->_on_practice_pressed();
    frames(3);
    EXPECT_EQ(current(), host);
    EXPECT_TRUE(AdaptiveSkillLibrary::selected_skill_id().isEmpty());
}

TEST_F(PathHostTest, ALearnerChangeRemovesTheResourceWithinASecond) {
    as("3AS");
    PathResourceHost* host = open("limit_factor", "explainer");
    ASSERT_TRUE(host);
    EXPECT_EQ(requested_topic, QStringLiteral("limits"));
    EXPECT_TRUE(restricted.isEmpty());  // among every topic of the year
    // QPointer turns null when the widget is destroyed, which tells a freed resource from one the
    // host merely let go of.
    QPointer<QWidget> resource = host->resource();
    ASSERT_TRUE(resource);
    learner.student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    seconds(1.1);
    EXPECT_FALSE(host->valid());
    EXPECT_FALSE(host->resource());
    frames(2);
    EXPECT_FALSE(resource);  // freed, not only hidden
    EXPECT_TRUE(denial_shown(host));
    EXPECT_TRUE(host->findChild<QWidget*>(QStringLiteral("PathResourceBack"))->isVisible());
    EXPECT_EQ(LayoutCheck::overlaps(host), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(host), QStringList());
    // The first learner back does not bring the resource back.
    learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
    seconds(1.1);
    EXPECT_FALSE(host->valid());
}

TEST_F(PathHostTest, AGoalThatStopsBeingEligibleOrAComingSoonYearAlsoDenies) {
    for (const char* change : {"year", "coming soon"}) {
        as("3AS");
        ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(3);
        PathResourceHost* host = open("sk_plain", "series");
        ASSERT_TRUE(host) << change;
        ASSERT_TRUE(host->resource()) << change;
        // The name is turned into std::string because == on two C strings compares addresses.
        // Moving from 3AS to 2AS makes sk_plain ineligible, while 1AM is a coming-soon year; both
        // must end in the same denial.
        learner.selected_year = std::string(change) == "year" ? QStringLiteral("2AS") : QStringLiteral("1AM");
        seconds(1.1);
        EXPECT_FALSE(host->resource()) << change;
        EXPECT_TRUE(denial_shown(host)) << change;
    }
}

TEST_F(PathHostTest, AHostWithoutAValidRequestShowsOnlyTheBackButtonAndTheDenial) {
    as("3AS");
    const QString owner = AdaptiveChainStore::context(nullptr);
    const Request cases[] = {
        {"nothing requested", QString(), "", ""},
        {"another learner", QStringLiteral("a").repeated(64), "limit_factor", "lesson"},
        {"kind not offered", owner, "sk_plain", "graph"},
        {"unknown kind", owner, "limit_factor", "video"},
    };
    for (const Request& c : cases) {
        // The fields are written directly because open() would refuse these requests and never
        // reach the host. Each round thus tests the host's own check of owner, goal and kind.
        PathLearningResources::requested_owner = c.owner;
        PathLearningResources::requested_goal = QString::fromLatin1(c.goal);
        PathLearningResources::requested_kind = QString::fromLatin1(c.kind);
        ASSERT_EQ(nav->change_scene(PathResourceHost::PATH), NavStatus::Success);
        frames(3);
        auto* host = qobject_cast<PathResourceHost*>(current());
        ASSERT_TRUE(host) << c.name;
        EXPECT_FALSE(host->valid()) << c.name;
        EXPECT_FALSE(host->resource()) << c.name;
        EXPECT_FALSE(host->lesson_selector()) << c.name;
        EXPECT_TRUE(denial_shown(host)) << c.name;
        EXPECT_TRUE(PathLearningResources::requested_kind.isEmpty()) << c.name;
        nav->go_back();
        seconds(1);
    }
}

TEST_F(PathHostTest, AKindWhoseScreenCannotBeMadeIsDenied) {
    as("3AS");
    // The path is still registered, so open() offers the series and succeeds; only the null widget
    // tells the host that nothing can be shown.
    ScreenRegistry::instance().add(QStringLiteral("ui/ExerciseSeriesScreen"), []() -> QWidget* { return nullptr; });
    PathResourceHost* host = open("sk_plain", "series");
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->valid());
    EXPECT_TRUE(denial_shown(host));
}

TEST_F(PathHostTest, TwoOpeningsInOneFrameServeTheFirst) {
    as("3AS");
    const QString owner = AdaptiveChainStore::context(nullptr);
    ASSERT_EQ(PathLearningResources::open(stage, owner, QStringLiteral("sk_plain"), QStringLiteral("series")), ResourceOpen::Success);
    // No frame has run since the first call, so its navigation is still pending. Busy must leave
    // the first request's fields alone, or the host made below would find nothing to serve.
    EXPECT_EQ(PathLearningResources::open(stage, owner, QStringLiteral("sk_plain"), QStringLiteral("series")), ResourceOpen::Busy);
    frames(3);
    auto* host = qobject_cast<PathResourceHost*>(current());
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->valid());
}

TEST_F(PathHostTest, TheBackButtonReturnsToThePath) {
    as("3AS");
    PathResourceHost* host = open("sk_plain", "series");
    ASSERT_TRUE(host);
    auto* back = host->findChild<QAbstractButton*>(QStringLiteral("PathResourceBack"));
    ASSERT_TRUE(back);
    back->click();
    // Gives the way back time to finish; Home is the screen SetUp() opened before the host.
    seconds(1);
    EXPECT_EQ(current_path(), QStringLiteral("ui/Home"));
}
}  // namespace
