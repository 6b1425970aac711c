/*
 * Checks what PathLearningResources offers for a goal and what open() does with a request. as()
 * sets the year and stream by which lessons() and topic() pick their matches; options() lists what
 * has a registered screen, and open() accepts only such an option. The lesson rows are cached on
 * the application object, and the screen registry, explainer links and request fields are shared
 * as well, so the tests change them explicitly between steps.
 */
#include "PathFixture.h"

#include "adaptive/AdaptiveServices.h"
#include "adaptive/PathLearningResources.h"
#include "engine/MetaCall.h"
#include "learner/review/AdaptiveChainStore.h"

using nlohmann::json;

namespace {
class PathResourcesTest : public PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        ScreenRegistry::instance().add(QStringLiteral("ui/LessonScreen"), [] { return new TestScreen; });
    }
    // Keeps the order of the rows, so comparing the result also checks the ranking. A row without
    // the key adds an empty string, which keeps the list as long as the rows.
    static QStringList files(const json& rows) {
        QStringList out;
        for (const json& row : rows) out << QString::fromStdString(row.value("file", ""));
        return out;
    }
    static QStringList kinds(const json& options) {
        QStringList out;
        for (const json& option : options) out << QString::fromStdString(option.value("kind", ""));
        return out;
    }
};

TEST_F(PathResourcesTest, LessonsFollowTheModuleTableOverridesAndThePreferredModule) {
    struct Case {
        const char* name;
        const char* year;
        const char* stream;
        const char* goal;
        QStringList expected;
    } cases[] = {
        // M3 first, then M1, M2, M6 in list order; the letters lesson is filtered out.
        {"2AS preferred module first", "2AS", "mathematics", "as2_derivative_study",
         {"2AS_B", "2AS_E", "2AS_A", "2AS_C", "2AS_D"}},
        // B1 maps to M1, but p_linear takes M5 only.
        {"4AM override", "4AM", "", "p_linear", {"4AM_M5"}},
        {"3AS module pair", "3AS", "mathematics", "limit_factor", {"3AS_M2"}},
        {"no lesson modules", "3AS", "mathematics", "sk_plain", {}},
        {"goal of another year", "3AS", "mathematics", "p_linear", {}},
    };
    for (const Case& c : cases) {
        as(c.year, c.stream);
        EXPECT_EQ(files(PathLearningResources::lessons(nullptr, QString::fromLatin1(c.goal))), c.expected) << c.name;
    }
    as("2AS");
    const json rows = PathLearningResources::lessons(nullptr, QStringLiteral("as2_derivative_study"));
    ASSERT_FALSE(rows.empty());
    // Compares the entire object, so an extra key in a row would fail too. The braces around the
    // one stream build a JSON array, not a string.
    EXPECT_EQ(rows[0], json({{"file", "2AS_B"}, {"title", "درس 2AS_B"}, {"level", "2AS"}, {"module", "M3"}, {"streams", {"mathematics"}}}));
}

TEST_F(PathResourcesTest, LessonRowsAreReadOncePerProcessAndSkipFilesThatAreNoObject) {
    const json rows = PathLearningResources::lesson_rows();
    EXPECT_FALSE(files(rows).contains(QStringLiteral("broken")));
    EXPECT_FALSE(files(rows).contains(QStringLiteral("listed")));
    EXPECT_EQ(rows.size(), 10u);
    // A lesson added later is not seen: the rows are the process's.
    put("lessons/4AM_Z.json", lesson("4AM_Z", "4AM", "M5", "common_core").dump());
    EXPECT_EQ(PathLearningResources::lesson_rows().size(), 10u);
    // Without a title the file name stands in; absent fields read empty.
    Node::remove_meta(QCoreApplication::instance(), PathLearningResources::CACHE_KEY);
    put("lessons/bare.json", "{}");
    for (const json& row : PathLearningResources::lesson_rows())
        if (row["file"] == "bare")
            EXPECT_EQ(row, json({{"file", "bare"}, {"title", "bare"}, {"level", ""}, {"module", ""}, {"streams", json::array()}}));
}

TEST_F(PathResourcesTest, TopicsFollowTheRulesAndTheExplainersYears) {
    explainer_topics();
    as("3AS");
    EXPECT_EQ(PathLearningResources::topic(nullptr, QStringLiteral("limit_factor")), QStringLiteral("limits"));
    EXPECT_EQ(PathLearningResources::topic(nullptr, QStringLiteral("p_affine_image")), QString());  // affine is not shown in 3AS
    // The same goal gains its topic when the year changes: the rule maps p_affine_image to affine,
    // and the explainer's table then decides whether that year shows it.
    as("4AM", "");
    EXPECT_EQ(PathLearningResources::topic(nullptr, QStringLiteral("p_affine_image")), QStringLiteral("affine"));
    EXPECT_EQ(PathLearningResources::topic(nullptr, QStringLiteral("limit_factor")), QString());
    // Without the explainer's table no topic is offered.
    HubLinks::reset();
    // Back to 3AS, where limit_factor gave limits above. In 4AM the topic was empty already, so
    // the check there wouldn't show that the missing table matters.
    as("3AS");
    EXPECT_EQ(PathLearningResources::topic(nullptr, QStringLiteral("limit_factor")), QString());
}

TEST_F(PathResourcesTest, TopicRulesForSequencesAndLimits) {
    HubLinks::links().explainer_topic_levels = [] {
        // All three topics are open to 3AS, so the goal's id alone decides each result below.
        return QVariantMap{{QStringLiteral("sequences"), QStringList{QStringLiteral("3AS")}},
                           {QStringLiteral("limits"), QStringList{QStringLiteral("3AS")}},
                           {QStringLiteral("derivative"), QStringList{QStringLiteral("3AS")}}};
    };
    as("3AS");
    // limit_seq_x contains both words and must come out as limits, so the limit rule wins over the
    // sequence rule; x_seq_seq_y shows that seq also counts in the middle of an id.
    const std::pair<const char*, const char*> cases[] = {
        {"seq_arithmetic", "sequences"}, {"x_seq_seq_y", "sequences"}, {"limit_seq_x", "limits"},
        {"chain_rule", "derivative"},    {"p_unknown", ""},
    };
    for (const auto& [goal, topic] : cases)
        EXPECT_EQ(PathLearningResources::topic(nullptr, QString::fromLatin1(goal)), QString::fromLatin1(topic)) << goal;
}

TEST_F(PathResourcesTest, OptionsComeInTheirOrderAndOnlyForScreensThatExist) {
    explainer_topics();
    ScreenRegistry::instance().add(QStringLiteral("games/explainers/ExplainerPlayer"), [] { return new TestScreen; });
    ScreenRegistry::instance().add(QStringLiteral("games/graph_calculator/GraphCalculatorGame"), [] { return new TestScreen; });
    as("3AS");
    const json options = PathLearningResources::options(nullptr, QStringLiteral("limit_factor"));
    EXPECT_EQ(kinds(options), (QStringList{"lesson", "explainer", "graph", "series"}));
    EXPECT_EQ(options[1]["topic"], "limits");
    // Every expression of a graph task is isolated left to right.
    const QString task = QString::fromStdString(options[2]["task"].get<std::string>());
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Inside right-to-left text an
    // expression such as (x^2-1)/(x-1) could otherwise be displayed with its parts reordered.
    EXPECT_TRUE(task.contains(QStringLiteral("\u2066(x^2-1)/(x-1)\u2069")));
    EXPECT_TRUE(task.contains(QStringLiteral("\u2066x+1\u2069")));
    // Equal counts mean no isolate is left open; an open one would reach to the end of the
    // paragraph.
    EXPECT_EQ(task.count(QChar(0x2066)), task.count(QChar(0x2069)));
    // A goal with nothing else still offers the series.
    EXPECT_EQ(kinds(PathLearningResources::options(nullptr, QStringLiteral("sk_plain"))), QStringList{"series"});
    EXPECT_TRUE(PathLearningResources::options(nullptr, QStringLiteral("p_linear")).empty());  // not eligible
    // Until the graph calculator and the explainer are there, they are not offered.
    ScreenRegistry::instance().remove(QStringLiteral("games/graph_calculator/GraphCalculatorGame"));
    ScreenRegistry::instance().remove(QStringLiteral("games/explainers/ExplainerPlayer"));
    EXPECT_EQ(kinds(PathLearningResources::options(nullptr, QStringLiteral("limit_factor"))), (QStringList{"lesson", "series"}));
}

TEST_F(PathResourcesTest, OpenRefusesWhatTheGoalDoesNotOfferAndLeavesNoRequest) {
    as("3AS");
    ASSERT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
    frames(3);
    // A plain test screen doesn't take the request over, so the fields can still be read after a
    // successful open().
    ScreenRegistry::instance().add(PathLearningResources::HOST, [] { return new TestScreen; });
    const QString owner = AdaptiveChainStore::context(nullptr);
    const Request cases[] = {
        {"graph without a task", owner, "sk_plain", "graph"},
        {"graph screen missing", owner, "limit_factor", "graph"},
        {"another learner", QStringLiteral("0").repeated(64), "limit_factor", "lesson"},
        {"no owner", QString(), "limit_factor", "lesson"},
        {"ineligible goal", owner, "p_linear", "series"},
    };
    for (const Request& c : cases) {
        EXPECT_EQ(PathLearningResources::open(stage, c.owner, QString::fromLatin1(c.goal), QString::fromLatin1(c.kind)),
                  ResourceOpen::Unauthorized)
            << c.name;
        EXPECT_TRUE(PathLearningResources::requested_kind.isEmpty() && PathLearningResources::requested_goal.isEmpty() &&
                    PathLearningResources::requested_owner.isEmpty())
            << c.name;
    }
    // Lets any navigation that was queued by mistake happen, so that still being on Home proves
    // none was.
    frames(3);
    EXPECT_EQ(current_path(), QStringLiteral("ui/Home"));
    // A navigation that is refused clears the request again.
    ScreenRegistry::instance().remove(PathLearningResources::HOST);
    // The option itself is valid here, hence NotFound and not Unauthorized: the request passes the
    // checks, and only the navigation fails for lack of a host.
    EXPECT_EQ(PathLearningResources::open(stage, owner, QStringLiteral("limit_factor"), QStringLiteral("lesson")), ResourceOpen::NotFound);
    EXPECT_TRUE(PathLearningResources::requested_kind.isEmpty());
    ScreenRegistry::instance().add(PathLearningResources::HOST, [] { return new TestScreen; });
    EXPECT_EQ(PathLearningResources::open(stage, owner, QStringLiteral("limit_factor"), QStringLiteral("lesson")), ResourceOpen::Success);
    EXPECT_EQ(PathLearningResources::requested_kind, QStringLiteral("lesson"));
    EXPECT_EQ(PathLearningResources::requested_goal, QStringLiteral("limit_factor"));
    EXPECT_EQ(PathLearningResources::requested_owner, owner);
}

TEST_F(PathResourcesTest, TheSelfAssessmentFindsTheLessonsThroughTheServiceRegistry) {
    PathResourcesService service;
    // The service is a local object that the registry reaches by address, which is why the last
    // line removes it.
    Services::add(QStringLiteral("PathLearningResources"), &service);
    as("2AS");
    QVariant found;
    // The call goes by method name with QVariant arguments, so a caller needs no type from this
    // module. The stage is passed as a plain QObject*, and the JSON rows come back as a list of
    // maps.
    ASSERT_TRUE(MetaCall::call(Services::find(QStringLiteral("PathLearningResources")), "lessons",
                               {QVariant::fromValue<QObject*>(stage), QStringLiteral("as2_derivative_study")}, &found));
    const QVariantList rows = found.toList();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("file")).toString(), QStringLiteral("2AS_B"));
    EXPECT_EQ(rows[0].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("درس 2AS_B"));
    Services::remove(QStringLiteral("PathLearningResources"));
}
}  // namespace
