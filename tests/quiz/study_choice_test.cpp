/*
 * Opens the study choice screen over a small deck and checks which choices it shows and where a
 * press leads. A test writes its deck and sets the learner first and opens the hub afterwards,
 * because the list of choices is built from both on opening. Choices also depend on registered
 * screens, on services and on the HubLinks hook, which the fixture provides and single tests take
 * away again. Buttons and cards are found by object name, so those names are part of what is
 * tested. The topic asked for travels to the review game in a static field, which is cleared
 * around each test.
 */
#include "QuizFixture.h"
#include "adaptive/AdaptiveStudyCard.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/review/FlashcardManager.h"
#include "home/HubLinks.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "learner/progress/LearnerScope.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/ReviewTodayGame.h"
#include "quiz/StudyAdviceCard.h"
#include "quiz/StudyChoiceScreen.h"

#include <QAbstractButton>
#include <QLabel>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// The route lab's and escape room's rule: 3AS in the three maths streams.
class FakeThreeAsModel : public QObject {
    Q_OBJECT
public:
    // Invokable so that it can be called by name on a plain QObject. The learner is read on each
    // call, so a change of year or stream counts without registering the model again.
    Q_INVOKABLE bool available() const {
        const QString stream = LearnerScope::effective_stream();
        return LearnerScope::year() == QLatin1String("3AS") &&
               (stream == QLatin1String("mathematics") || stream == QLatin1String("technical_math") ||
                stream == QLatin1String("experimental_sciences"));
    }
};

// A card that the default learner (2AS, mathematics) can see, and so can lettres_philo. The id
// goes into the question, which keeps the question texts of a deck different from each other.
json card(const std::string& id, const char* title, const char* level = "2AS") {
    return {{"id", id},
            {"level", level},
            {"streams", {"mathematics", "lettres_philo"}},
            {"module", "M1"},
            {"module_title", title},
            {"question", "سؤال " + id},
            {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}}}},
            {"validation", "mcq"}};
}

// The review hub over a deck of the test's own, with the screens it leads to as test screens.
class StudyChoiceTest : public QuizFixture {
protected:
    // The base set-up comes first, since the rest adds to what it prepares. The default learner
    // set here can be replaced by a test before it opens the hub.
    void SetUp() override {
        QuizFixture::SetUp();
        // Packaged files are now looked up under the test's own data folder, which is where deck()
        // writes.
        Paths::set_packaged_override(data_path("pkg"));
        register_card_quizzes();
        ScreenRegistry::instance().add(StudyAdviceCard::PATH, [] { return new StudyAdviceCard; });
        // Without a registered screen its choice is left out of the hub, so these stand in as
        // targets.
        register_test_screens({StudyChoiceScreen::SKILLS_SCREEN, StudyChoiceScreen::DREAM_PLAN_SCREEN,
                               StudyChoiceScreen::ROUTE_LAB_SCREEN, StudyChoiceScreen::ESCAPE_SCREEN});
        // One object serves both names, so the two choices appear and disappear together unless a
        // test removes one service.
        Services::add(QStringLiteral("RouteLabModel"), &model);
        Services::add(QStringLiteral("EscapeModel"), &model);
        HubLinks::links().make_next_step_card = []() -> QWidget* { return new AdaptiveStudyCard; };
        learner("2AS", "mathematics");
        // A static field outlives the test, so a topic left by an earlier one would otherwise leak
        // into this one.
        ReviewTodayGame::requested_module.clear();
    }
    void TearDown() override {
        HubLinks::reset();
        ReviewTodayGame::requested_module.clear();
        QuizFixture::TearDown();
    }
    void learner(const char* year, const char* stream) { profile()->set_identity(QStringLiteral("سارة"), year, stream); }
    // A failed write is recorded as a fatal failure, but the ASSERT returns from this helper only,
    // not from the test that called it.
    void deck(const json& cards) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/ALL.json"), JsonFile::dump_compact(cards)));
    }
    StudyChoiceScreen* hub() { return open_screen<StudyChoiceScreen>(StudyChoiceScreen::PATH); }
    // Gives the first line of each matching button, since a button's text holds a title and a
    // second line below it. An empty list means there is no such button.
    static QStringList titles(QWidget* hub, const char* name) {
        QStringList out;
        for (auto* b : hub->findChildren<QAbstractButton*>(QString::fromLatin1(name))) out << b->text().section('\n', 0, 0);
        return out;
    }
    // Tells whether the widget exists in the tree, not whether it is visible: a hidden one counts
    // as present.
    static bool has(QWidget* hub, const char* name) { return hub->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr; }
    FakeThreeAsModel model;
};

// The single card is for 1AS and the learner is in 2AS, so the deck is not empty but the learner's
// pool is. The topic heading stays, with a line saying there are none, and the choices that need
// cards are gone.
TEST_F(StudyChoiceTest, AnEmptyPoolOffersTheSkillsAndNoReview) {
    deck(json::array({card("x", "الدوال", "1AS")}));  // nothing for 2AS
    StudyChoiceScreen* screen = hub();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(titles(screen, "ProgramSkillsChoice"), QStringList{"مهارات الرياضيات — 2AS"});
    EXPECT_TRUE(has(screen, "TopicSectionTitle"));
    EXPECT_TRUE(has(screen, "NoTopicsLine"));
    EXPECT_TRUE(has(screen, "StudyAdviceCard"));
    EXPECT_TRUE(has(screen, "AdaptiveDailyCard"));
    EXPECT_TRUE(has(screen, "DreamPlanButton"));
    for (const char* absent : {"MixedReviewChoice", "TopicChoice", "DailyChallengeChoice"}) EXPECT_FALSE(has(screen, absent)) << absent;
    // An empty topic asks for a mixed review; with no cards it is refused by returning false.
    EXPECT_FALSE(screen->start_review(QString()));
    // The four checks each give a list of faults; joined, they show all the problems in one
    // failure message.
    const QStringList faults =
        LayoutCheck::short_wrapped_labels(screen) + LayoutCheck::overlaps(screen) + LayoutCheck::cut_off(screen) + LayoutCheck::reading_faults(screen);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Six cards make four topics. Titles are trimmed before they are compared, so cards b and d share
// one topic, as a and e do by equal titles. BEM keeps its name as a topic, but its button reads as
// a mixed review.
TEST_F(StudyChoiceTest, TopicsAreSortedEachOnceAndBemIsAMixedReview) {
    deck(json::array({card("a", "المتتاليات"), card("b", " الدوال"), card("c", "BEM"), card("d", "الدوال "),
                      card("e", "المتتاليات"), card("f", "")}));
    StudyChoiceScreen* screen = hub();
    ASSERT_NE(screen, nullptr);
    // "f" has no title: its module is its topic.
    EXPECT_EQ(StudyChoiceScreen::topics(), (QStringList{"BEM", "M1", "الدوال", "المتتاليات"}));
    EXPECT_EQ(titles(screen, "TopicChoice"), (QStringList{"مراجعة متنوعة", "M1", "الدوال", "المتتاليات"}));
    EXPECT_TRUE(has(screen, "MixedReviewChoice"));
    EXPECT_TRUE(has(screen, "DailyChallengeChoice"));
    EXPECT_FALSE(has(screen, "NoTopicsLine"));

    // Index 0 is the BEM button, because the buttons follow the sorted topics.
    screen->findChildren<QAbstractButton*>("TopicChoice").at(0)->click();
    frames(2);
    auto* review = qobject_cast<ReviewTodayGame*>(current());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->topic(), "BEM");
    // Card c alone has this topic, so the review has a single round.
    EXPECT_EQ(review->_rounds.size(), 1);
    // The app's self-assessment prompt, reached by its service name.
    EXPECT_NE(review->findChild<QWidget*>("ChapterConfidence"), nullptr);
}

TEST_F(StudyChoiceTest, APressReadsTheTopicsAgain) {
    // Limited to one stream, so this topic disappears when the learner changes to lettres_philo,
    // while card a stays in the pool.
    json only_maths = card("b", "الدوال");
    only_maths["streams"] = {"mathematics"};
    deck(json::array({card("a", "المتتاليات"), only_maths}));
    StudyChoiceScreen* screen = hub();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(titles(screen, "TopicChoice"), (QStringList{"الدوال", "المتتاليات"}));
    // After the list was built the topic is no longer the learner's.
    learner("2AS", "lettres_philo");
    // The button is still there from the first build, but its topic is now out of reach. The press
    // must leave the hub open and request nothing, instead of starting a review without cards.
    screen->findChildren<QAbstractButton*>("TopicChoice").at(0)->click();
    frames(2);
    EXPECT_EQ(current(), screen);
    EXPECT_TRUE(ReviewTodayGame::requested_module.isEmpty());
    // Still works, because card a belongs to the new stream too; the empty topic below means no
    // topic was singled out.
    screen->findChild<QAbstractButton*>("MixedReviewChoice")->click();
    frames(2);
    auto* review = qobject_cast<ReviewTodayGame*>(current());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->topic(), "");
}

// The second case has the right year with the wrong stream, and the third the right stream with
// the wrong year, so each condition is tested on its own.
TEST_F(StudyChoiceTest, RouteLabAndEscapeRoomOnlyFor3asMathsStreams) {
    deck(json::array({card("a", "الدوال", "3AS")}));
    const struct Case {
        const char* year;
        const char* stream;
        bool shown;
    } cases[] = {{"3AS", "mathematics", true}, {"3AS", "lettres_philo", false}, {"2AS", "mathematics", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.stream);
        learner(c.year, c.stream);
        StudyChoiceScreen* screen = hub();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(has(screen, "RouteLabButton"), c.shown);
        EXPECT_EQ(has(screen, "EscapeButton"), c.shown);
        // Leaves the hub, so that the next pass opens it for its own learner.
        change_scene("test/Menu");
    }
    // This learner did get the button in the first case, so now the absent service alone accounts
    // for its absence.
    Services::remove("RouteLabModel");
    learner("3AS", "mathematics");
    EXPECT_FALSE(has(hub(), "RouteLabButton"));
}

TEST_F(StudyChoiceTest, ChoicesOfScreensNotBuiltAreLeftOut) {
    deck(json::array({card("a", "الدوال")}));
    // Has to happen before the hub opens, because the choices are settled while it is built.
    for (const QString& path : {StudyChoiceScreen::SKILLS_SCREEN, StudyChoiceScreen::DREAM_PLAN_SCREEN}) ScreenRegistry::instance().remove(path);
    // Drops the function that makes the next-step card, and with it AdaptiveDailyCard.
    HubLinks::reset();
    StudyChoiceScreen* screen = hub();
    ASSERT_NE(screen, nullptr);
    for (const char* absent : {"ProgramSkillsChoice", "DreamPlanButton", "AdaptiveDailyCard"}) EXPECT_FALSE(has(screen, absent)) << absent;
    screen->findChild<QAbstractButton*>("DailyChallengeChoice")->click();
    frames(2);
    EXPECT_EQ(current_path(), "games/daily_challenge/DailyChallengeGame");
}

// Guards against a button measured for its title alone, which would cut off the second line. Each
// button is compared with a twin that has the same style and the same width but only the first
// line of text.
TEST_F(StudyChoiceTest, EachChoiceHasTheHeightOfBothItsLines) {
    deck(json::array({card("a", "المتتاليات"), card("b", "الدوال")}));
    StudyChoiceScreen* screen = hub();
    ASSERT_NE(screen, nullptr);
    // Lets the layout settle first, since the width of each button is used below.
    frames(2);
    for (const char* name : {"ProgramSkillsChoice", "MixedReviewChoice", "TopicChoice", "DailyChallengeChoice"}) {
        for (auto* b : screen->findChildren<KitButton*>(QString::fromLatin1(name))) {
            SCOPED_TRACE(b->text().toStdString());
            KitButton title_only(b->text().section('\n', 0, 0));
            PremiumUI::button(&title_only, 1.0, false);
            // Both minimum heights are cleared after styling, so that a fixed minimum can't hide
            // the difference between one line and two.
            title_only.setMinimumHeight(0);
            b->setMinimumHeight(0);
            EXPECT_GT(b->heightForWidth(b->width()), title_only.heightForWidth(b->width()));
        }
    }
    const QStringList faults =
        LayoutCheck::short_wrapped_labels(screen) + LayoutCheck::overlaps(screen) + LayoutCheck::cut_off(screen) + LayoutCheck::reading_faults(screen);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

}  // namespace

#include "study_choice_test.moc"
