// Every page of the hub and the learner dashboard, for each school year, in both modes and at two
// phone sizes: nothing squeezed, stacked on a neighbour or cut off.
#include "HubFixture.h"
#include "support/LayoutCheck.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/HubLinks.h"
#include "home/MainMenu.h"
#include "home/StudentDashboard.h"
#include "look/Palette.h"

namespace {

struct Learner {
    const char* year;
    const char* stream;
};
// The seven years; the three not open yet land on the login screen instead of the hub.
const Learner kLearners[] = {{"1AM", "common_core"}, {"2AM", "common_core"}, {"3AM", "common_core"},
                             {"4AM", "common_core"}, {"1AS", "science_core"}, {"2AS", "mathematics"},
                             {"3AS", "mathematics"}, {"3AS", "lettres_philo"}};

QStringList findings(const QWidget* root) {
    QStringList out = LayoutCheck::short_wrapped_labels(root);
    out += LayoutCheck::overlaps(root);
    out += LayoutCheck::cut_off(root);
    out += LayoutCheck::reading_faults(root);
    return out;
}

class HubLayout : public HubFixture, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        const auto [size, light] = GetParam();
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        stage->resize(size);
        frames(2);
    }
};

TEST_P(HubLayout, EveryPageOfEveryYearLaysOutSoundly) {
    // The explainers page with topics for every year, one of them with a long title.
    HubLinks::links().explainer_topics = [] {
        return QVariantList{QVariantMap{{"id", "limits"}, {"title", QStringLiteral("النهايات والاستمرارية")}},
                            QVariantMap{{"id", "derivative"},
                                        {"title", QStringLiteral("المشتقة ومعناها الهندسي: المماس وسرعة التغير في نقطة")}},
                            QVariantMap{{"id", "vectors"}, {"title", QStringLiteral("الأشعة")}}};
    };
    for (const Learner& l : kLearners) {
        SCOPED_TRACE(std::string(l.year) + " " + l.stream);
        learner(QString::fromLatin1(l.year), QString::fromLatin1(l.stream));
        open_home();
        auto* home = qobject_cast<MainMenu*>(current());
        if (!home) {
            // A year not open yet never shows the hub.
            EXPECT_EQ(ScreenRegistry::path_of(current()), QStringLiteral("ui/LoginScreen"));
            continue;
        }
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            home->_select_tab(tab);
            seconds(0.6);  // past the page's entrance
            EXPECT_EQ(findings(home->page(tab)), QStringList());
        }
    }
}

TEST_P(HubLayout, TheDashboardLaysOutSoundly) {
    ScreenRegistry::instance().add(QStringLiteral("ui/StudentDashboard"), [] { return new StudentDashboard; });
    for (const Learner& l : kLearners) {
        SCOPED_TRACE(std::string(l.year) + " " + l.stream);
        learner(QString::fromLatin1(l.year), QString::fromLatin1(l.stream));
        auto* dashboard = new StudentDashboard;
        stage->add_screen(dashboard);
        stage->set_current_screen(dashboard);
        frames(5);
        EXPECT_EQ(findings(dashboard), QStringList());
        delete dashboard;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HubLayout,
                         ::testing::Combine(::testing::Values(QSize(412, 915), QSize(360, 640)), ::testing::Bool()));

}  // namespace
