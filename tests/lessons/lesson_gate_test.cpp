/*
 * Checks the lesson overlay LessonGate together with the screens it leads to. Tests write lesson
 * and deck files into a packaged folder of their own, open the gate over a host screen and move on
 * with button clicks and the back key. The gate reads the lesson, records it in SessionState as
 * the resume point and lays a presenter over the reading view, from which practice, quiz and
 * explainers start. Decks and title reach the quiz through LessonQuizGame's static pending fields,
 * and explainer topics go through HubLinks; both outlive a test and have to be reset.
 */
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/HubLinks.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonGate.h"
#include "lessons/LessonQuizGame.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "lessons/exercises/InputExercise.h"
#include "quiz/QuizRound.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/SessionState.h"

#include <QAbstractButton>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A multiple-choice card whose first option is right. The other two leave is_correct out, which
// stands for wrong.
json mcq(const std::string& id, const char* level = "2AS") {
    return {{"id", id},
            {"level", level},
            {"module", "M3"},
            {"question", "سؤال " + id},
            {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}}, {{"text", "$3$"}}}},
            {"validation", "mcq"}};
}

// Ids are the prefix and a count from 0, so deck_of("a", 6) gives a0 to a5. The cards say 2AS and
// M3 whatever deck they are stored in.
json deck_of(const std::string& prefix, int n) {
    json cards = json::array();
    for (int i = 0; i < n; ++i) cards.push_back(mcq(prefix + std::to_string(i)));
    return cards;
}

// The default body contains one explainer keyword, the word for tangent, so this lesson offers
// exactly one topic, "derivative". Its practice points at the deck test/TYPED, which a test writes
// when it needs it.
json lesson_doc(const std::string& title = "الاشتقاقية", const char* body = "معادلة المماس لمنحنى دالة") {
    return {{"title", title},
            {"level", "2AS"},
            {"module", "M3"},
            {"module_title", "الاشتقاقية"},
            {"sections", {{{"heading", "العدد المشتق"}, {"body", body}, {"key_points", {"نقطة"}}}}},
            {"practice", {{"file", "test/TYPED"}, {"module", "M3"}, {"label", "تدرّب"}}}};
}

// The lesson overlay over a host screen of its own, as the home hub opens it, on packaged files of
// the test's own; a 2AS learner.
class LessonGateTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        register_test_screens({"ui/MainMenu", LessonGate::EXPLAINER_PATH});
        // From here on packaged files are looked up in the test's data folder, where lesson() and
        // deck() write.
        Paths::set_packaged_override(data_path("pkg"));
        Services::add(QStringLiteral("Audio"), &audio);
        profile()->set_identity("Amina", "2AS", "mathematics");
        // The quiz copies these static fields and leaves them filled, so values from an earlier
        // test would still be here.
        LessonQuizGame::pending_files.clear();
        LessonQuizGame::pending_title.clear();
        HubLinks::reset();
        stage->show();
        go("ui/MainMenu");  // the home hub, which the resume tracker never records
        host = stage->current_screen();
    }
    void TearDown() override {
        // Tests put lambdas into the links that refer to their local variables, and those are gone
        // by now. Dropping the links first keeps the teardown of the stage from calling one.
        HubLinks::reset();
        StageFixture::TearDown();
    }
    PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
    BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    SessionState* session() { return Services::get<SessionState>(QStringLiteral("SessionState")); }
    void lesson(const QString& name, const json& doc) {
        // A failed assertion in a void helper ends the helper and not the test, which then goes on
        // without the file.
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/" + name + ".json"), JsonFile::dump_compact(doc)));
    }
    void deck(const QString& name, const json& cards) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/" + name + ".json"), JsonFile::dump_compact(cards)));
    }
    // Moves through the navigation manager, so the change enters its history as a real one does.
    // The two frames let the new screen come up.
    void go(const QString& path) {
        ASSERT_EQ(nav()->change_scene(path), NavStatus::Success);
        frames(2);
    }
    // Opened without the self-assessment prompt unless asked for.
    LessonGate* open_gate(const QString& file, QWidget* on = nullptr, bool ask_confidence = false) {
        QWidget* parent = on ? on : host.data();
        auto* gate = qobject_cast<LessonGate*>(ScreenRegistry::instance().instantiate(LessonGate::PATH));
        gate->setParent(parent);
        gate->setGeometry(parent->rect());
        gate->show();
        gate->raise();
        // The last argument is the opposite of ask_confidence: true skips the prompt.
        gate->open(file, QString(), !ask_confidence);
        frames(2);
        return gate;
    }
    // Waits before and after the press. A test that needs the state right after it calls go_back()
    // itself.
    void back() {
        seconds(0.25);  // past the debounce
        nav()->go_back();
        seconds(1.0);   // and the animated return
    }
    // A button already queued for deletion counts as gone: it can still be found among the
    // children until the deletion runs, and clicking it would test the old page. A null parent
    // gives null.
    static QAbstractButton* button(QWidget* under, const QString& name) {
        auto* b = under ? under->findChild<QAbstractButton*>(name) : nullptr;
        return b && !Node::is_queued_for_deletion(b) ? b : nullptr;
    }
    static QString label_text(QWidget* under, const QString& name) {
        auto* l = under ? under->findChild<QLabel*>(name) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Null while any other screen is current, so tests assert it before use.
    LessonQuizGame* quiz() const { return qobject_cast<LessonQuizGame*>(stage->current_screen()); }
    QWidget* reading_column(LessonGate* gate) { return gate->reader()->findChild<QWidget*>(QStringLiteral("Root")); }

    // Services holds its address. As a member it lives until after TearDown().
    FakeAudio audio;
    // Turns null by itself if the screen is destroyed.
    QPointer<QWidget> host;
};

// One small document per case: which explainer topics a lesson offers, by year.
TEST_F(LessonGateTest, ExplainerTopicsOfSmallDocuments) {
    auto body = [](const char* text) { return json{{"sections", {{{"heading", "قسم"}, {"body", text}}}}}; };
    // The heading and body alone would give a topic by keyword; the list added next takes
    // precedence over that search.
    json listed = body("ناقش بيانيا حلول المعادلة");
    listed["explainers"] = {"limits"};
    json listed_twice = listed;
    listed_twice["explainers"] = {"limits", "graphical_discussion"};
    // The keyword for integral stands in an example, the summary and the practice label, none of
    // which is searched.
    json example_only = {{"title", "درس"},
                         {"sections", {{{"heading", "قسم"}, {"examples", {{{"prompt", "احسب التكامل"}}}}}}},
                         {"summary", "تكامل"},
                         {"practice", {{"label", "تكامل"}}}};
    // A number among the key points is passed over. The objective names the barycenter and the key
    // point the homothety, yet the homothety comes first, because the order follows the keyword
    // table and not the text.
    json points = {{"objectives", {"مرجح نقطتين"}}, {"sections", {{{"heading", "x"}, {"key_points", {5, "تحاكي"}}}}}};
    json not_a_list = body("مرجح");
    // A plain string is no list, so it is ignored and the body is searched by keyword, which finds
    // the barycenter.
    not_a_list["explainers"] = "limits";
    // The graphical topic belongs to 3AS: the same wording gives nothing in 4AM, and a lesson's
    // own list gains it in 3AS and stays as it is in 2AS. Vowel signs and stretching strokes do
    // not hinder a match, and one phrase can hit two rows.
    const struct Case {
        const char* name;
        json doc;
        const char* year;
        QStringList topics;
    } cases[] = {
        {"graphical wording, 4AM", body("المناقشة البيانية لعدد الحلول"), "4AM", {}},
        {"graphical wording, 3AS", body("المناقشة البيانية لعدد الحلول"), "3AS", {"graphical_discussion"}},
        {"listed, 3AS adds the graphical topic", listed, "3AS", {"limits", "graphical_discussion"}},
        {"listed, 2AS keeps the list", listed, "2AS", {"limits"}},
        {"already listed, never twice", listed_twice, "3AS", {"limits", "graphical_discussion"}},
        {"with a damma", body("حساب التكامُل"), "3AS", {"integral"}},
        {"stretched by a tatweel", body("حساب التكـــامل"), "3AS", {"integral"}},
        {"only in an example, the summary or the practice", example_only, "3AS", {}},
        {"overlapping rows in table order", body("معادلة من الدرجة الثانية بمجهول واحد"), "2AS", {"second_degree", "quadratic"}},
        {"objectives and key points, in table order", points, "2AS", {"homothety", "barycenter"}},
        {"explainers that are no list", not_a_list, "2AS", {"barycenter"}},
        {"empty document", json::object(), "3AS", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LessonGate::_lesson_topics(c.doc, c.year), c.topics);
    }
    // Pins the size of the table, so a row added or lost has to be acknowledged here.
    EXPECT_EQ(LessonGate::TOPIC_KEYWORDS().size(), 32u);
}

TEST_F(LessonGateTest, QuizDecksAreTheLessonsPackagedBanks) {
    deck("ported/2AS_MX", deck_of("p", 2));
    deck("1AS_MATH_M1", deck_of("m", 2));
    deck("ported/1AS_M1", deck_of("q", 2));
    // The file name is made from level and module, and a deck counts if that file exists. Where
    // both forms exist, the one with MATH comes before the one under ported/. A level with a path
    // in it, a level that is a number and a missing key all give no deck.
    const struct Case {
        json doc;
        QStringList decks;
    } cases[] = {
        {{{"level", "2AS"}, {"module", "MX"}}, {"ported/2AS_MX"}},  // a module without its own deck
        {{{"level", "1AS"}, {"module", "M1"}}, {"1AS_MATH_M1", "ported/1AS_M1"}},
        {{{"level", "3AS"}, {"module", "MZ"}}, {}},  // no bank of that module anywhere
        {{{"level", "2AS"}}, {}},
        {{{"module", "M3"}}, {}},
        {{{"level", "../2AS"}, {"module", "M3"}}, {}},
        {{{"level", 2}, {"module", "M3"}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LessonGate::_module_quiz_files(c.doc), c.decks) << c.doc.dump();
}

// What the overlay records, shows and offers when it opens, for good, broken and hostile files.
TEST_F(LessonGateTest, OpeningRecordsTheLessonAndBuildsTheRow) {
    lesson("L_GOOD", lesson_doc());
    // Cut off after the first key, so it is no valid JSON.
    ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/L_BROKEN.json"), "{\"title\": "));
    lesson("L_ARRAY", json::array({1, 2}));
    // Nested past what any reader takes, and a title that is no text.
    ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/L_DEEP.json"),
                                    "{\"title\": " + QByteArray(200, '[') + QByteArray(200, ']') + "}"));
    // Valid JSON with the wrong types in its fields; it is opened after the loop.
    lesson("L_ODD", json{{"title", json::array({"x"})}, {"level", 7}, {"module", nullptr}, {"sections", "نص"}});
    const struct Case {
        QString file;
        bool loaded;
        QString recorded;  // the lesson_file of the resume point; empty: none set
        QString title;
    } cases[] = {
        {"L_GOOD", true, "L_GOOD", "الاشتقاقية"},
        {"L_BROKEN", false, "L_BROKEN", ""},
        {"L_ARRAY", false, "L_ARRAY", ""},
        {"L_MISSING", false, "L_MISSING", ""},
        {"L_DEEP", false, "L_DEEP", ""},
        {"../lessons/L_GOOD", false, "", ""},
        {"a/b", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Clears the point of the previous case; otherwise a refused name would seem to have
        // recorded something.
        session()->clear();
        LessonGate* gate = open_gate(c.file);
        EXPECT_EQ(gate->number(), LessonGate::LAYER);
        // A plain name is recorded even when its file is missing or broken. A name with a slash is
        // refused before that, and the context stays empty.
        EXPECT_EQ(session()->context().value("lesson_file").toString(), c.recorded);
        if (!c.recorded.isEmpty()) {
            EXPECT_EQ(session()->context().value("type").toString(), "lesson");
            EXPECT_EQ(session()->context().value("title").toString(), c.title);
            // The level comes from the document, so a lesson that could not be read has none.
            EXPECT_EQ(session()->context().value("level").toString(), c.loaded ? "2AS" : "");
        }
        ASSERT_NE(gate->reader(), nullptr);
        // Loaded: the presenter covers the reader; broken: the load-failure text, and the row.
        EXPECT_EQ(gate->reader()->guided() != nullptr, c.loaded);
        EXPECT_EQ(label_text(gate->reader(), "LoadFailed"), c.loaded ? "<none>" : LessonScreen::LOAD_FAILED);
        QWidget* root = reading_column(gate);
        auto* row = root->findChild<QWidget*>(QStringLiteral("LessonButtons"));
        ASSERT_NE(row, nullptr);
        // The row of buttons is the second item of the reading column, also when a load failure
        // stands above it.
        EXPECT_EQ(qobject_cast<QBoxLayout*>(root->layout())->indexOf(row), 1);
        ASSERT_NE(button(row, "LessonQuizButton"), nullptr);
        EXPECT_EQ(button(row, "LessonQuizButton")->text(), LessonGate::QUIZ_TEXT);
        EXPECT_GE(button(row, "LessonQuizButton")->minimumHeight(), 48);
        EXPECT_EQ(button(row, "LessonQuizButton")->focusPolicy(), Qt::NoFocus);
        // "المماس" is a keyword of the derivative topic; a broken lesson has no text.
        EXPECT_EQ(button(row, "LessonExplainersButton") != nullptr, c.loaded);
        // Closed before the next case, so each gate is alone on the host.
        gate->_close();
        frames(2);
    }
    // A document of odd types opens: texts only where they are texts, no topics.
    LessonGate* odd = open_gate("L_ODD");
    EXPECT_EQ(session()->context().value("title").toString(), "");
    // The number 7 is recorded as the text "7", while the list given as title and the null module
    // become empty.
    EXPECT_EQ(session()->context().value("level").toString(), "7");
    EXPECT_EQ(session()->context().value("module").toString(), "");
    EXPECT_EQ(button(odd, "LessonExplainersButton"), nullptr);
    EXPECT_EQ(LessonGate::_module_quiz_files(odd->lesson_data()), QStringList());
    // Two presses, one for the presenter and one for the overlay.
    back();
    back();
    EXPECT_EQ(host->findChildren<LessonGate*>().size(), 0);

    // Without the explainer screen there is no explainer button at all.
    ScreenRegistry::instance().remove(LessonGate::EXPLAINER_PATH);
    LessonGate* gate = open_gate("L_GOOD");
    EXPECT_EQ(button(gate, "LessonExplainersButton"), nullptr);
}

// Back closes the presenter into the reading view, then the overlay with the resume point.
TEST_F(LessonGateTest, BackClosesThePresenterThenTheOverlay) {
    lesson("L_GOOD", lesson_doc());
    // Opened with the prompt allowed. The pointer turns null when the gate is deleted, which the
    // end of the test relies on.
    QPointer<LessonGate> gate = open_gate("L_GOOD", nullptr, true);
    ASSERT_NE(gate->reader()->guided(), nullptr);
    ASSERT_TRUE(session()->has_resume());
    // The self-assessment prompt, when the lesson asks, goes first.
    if (QPointer<ChapterConfidence> prompt = gate->findChild<ChapterConfidence*>()) {
        back();
        // The prompt may have been deleted or merely hidden; either will do, as long as the
        // presenter below it is still open.
        EXPECT_TRUE(!prompt || !prompt->isVisible());
        ASSERT_NE(gate->reader()->guided(), nullptr);
    }
    back();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->reader()->guided(), nullptr);
    EXPECT_TRUE(gate->reader()->reading_built());
    // Asked relative to the stage, so a hidden parent on the way up would count too.
    EXPECT_TRUE(button(gate, "LessonQuizButton")->isVisibleTo(stage));
    EXPECT_TRUE(session()->has_resume());
    back();
    // Closing the overlay deletes it and takes the resume point with it: a lesson left on purpose
    // is not offered again.
    EXPECT_FALSE(gate);
    EXPECT_FALSE(session()->has_resume());
    EXPECT_EQ(stage->current_screen(), host);
    EXPECT_GE(audio.log.count(QStringLiteral("sfx:click")), 1);
}

// The practice, its result page and both page buttons.
TEST_F(LessonGateTest, PracticeEndsOnTheResultPage) {
    lesson("L_GOOD", lesson_doc());
    deck("test/TYPED", deck_of("mcq_only", 3));  // no typed cards at all
    QPointer<LessonGate> gate = open_gate("L_GOOD");
    back();  // into the reading view
    button(gate->reader(), "PracticeButton")->click();
    frames(2);
    QWidget* page = gate->result_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "PracticeResult");
    EXPECT_EQ(gate->reader(), nullptr);
    EXPECT_EQ(label_text(page, "ResultTitle"), LessonGate::NO_TYPED);
    EXPECT_EQ(label_text(page, "ResultHint"), LessonGate::NO_TYPED_HINT);
    EXPECT_EQ(label_text(page, "ResultScore"), "<none>");

    // Calls the end of the flow directly, with a result of 3 out of 5. The wrong attempts do not
    // enter the score line.
    gate->_on_flow_finished({{"total", 5}, {"correct", 3}, {"wrong_attempts", 9}});
    // The page has been built anew, so the earlier pointer must not be used any more.
    page = gate->result_page();
    EXPECT_EQ(label_text(page, "ResultTitle"), "أحسنت!");
    EXPECT_EQ(label_text(page, "ResultScore"), "أجبت صحيحاً عن 3 من 5");
    EXPECT_EQ(label_text(page, "ResultHint"), "<none>");
    EXPECT_GE(button(page, "ResultMCQ")->minimumHeight(), 56);
    EXPECT_EQ(button(page, "ResultBack")->text(), LessonGate::BACK_TEXT);
    frames(2);
    // Each check returns the list of the faults it finds; an empty list means none.
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(gate), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(gate), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(gate), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(gate), QStringList());
    button(page, "ResultBack")->click();
    frames(2);
    EXPECT_FALSE(gate);
    EXPECT_FALSE(session()->has_resume());
}

// Back in the pause after a solved card closes the overlay; the pause's end finds nothing to run.
TEST_F(LessonGateTest, BackDuringThePracticePauseClosesCleanly) {
    lesson("L_GOOD", lesson_doc());
    // Two cards, so that after the first one is solved there is a next one to wait for.
    json typed = json::array();
    for (int i = 0; i < 2; ++i)
        typed.push_back({{"id", "t" + std::to_string(i)}, {"level", "2AS"}, {"module", "M3"}, {"question", "احسب $1+1$"},
                         {"validation", "input"}, {"answer_spec", {{"type", "number"}, {"value", 2}}}});
    deck("test/TYPED", typed);
    QPointer<LessonGate> gate = open_gate("L_GOOD");
    back();
    button(gate->reader(), "PracticeButton")->click();
    frames(2);
    ASSERT_NE(gate->flow(), nullptr);
    InputExercise* exercise = gate->flow()->exercise();
    ASSERT_NE(exercise, nullptr);
    exercise->answer_input()->setText("2");
    exercise->submit_current_input();
    // The flow is in its pause before the second card; the press has to come while this holds.
    ASSERT_TRUE(gate->flow()->waiting());
    ASSERT_TRUE(session()->has_resume());
    // Long enough for the debounce. back() is not used, because it would wait another second
    // before the checks, and the pause could be over by then.
    seconds(0.25);
    nav()->go_back();
    frames(2);
    EXPECT_FALSE(gate);
    EXPECT_FALSE(session()->has_resume());
    // Now the pause would have ended. A timer that still reached for the deleted flow would show
    // itself here.
    seconds(1.0);
    EXPECT_EQ(host->findChildren<LessonGate*>().size(), 0);
    EXPECT_EQ(stage->current_screen(), host);
}

// The quiz hand-off, a return that finds everything as it was, and two presses in one frame.
TEST_F(LessonGateTest, QuizAndBackFindTheOverlayAsLeft) {
    // Lists a title for the derivative alone, so the picker shows that title for the one topic and
    // falls back to the bare id for "limits".
    HubLinks::links().explainer_topics = [] {
        return QVariantList{QVariantMap{{"id", "derivative"}, {"title", "📈 المشتقة"}}};
    };
    QStringList requested;
    HubLinks::links().request_explainer_topic = [&requested](const QString& id) { requested << id; };
    json doc = lesson_doc();
    // Two keywords give two topics, and from two on the button opens the picker.
    doc["sections"][0]["body"] = "معادلة المماس ونهاية الدالة";  // derivative and limits
    lesson("L_GOOD", doc);
    // An empty deck is still a file of the lesson. It appears in the quiz's list but adds no
    // round, so all 4 rounds come from the other deck.
    deck("2AS_MATH_M3", json::array());
    deck("ported/2AS_M3", deck_of("p", 4));
    QPointer<LessonGate> gate = open_gate("L_GOOD");
    back();
    button(gate, "LessonExplainersButton")->click();
    frames(1);
    ASSERT_NE(gate->picker(), nullptr);
    EXPECT_EQ(gate->picker()->number(), LessonGate::PICKER_LAYER);
    EXPECT_EQ(button(gate->picker(), "Topic_derivative")->text(), "📈 المشتقة");
    EXPECT_EQ(button(gate->picker(), "Topic_limits")->text(), "limits");
    for (QWidget* shown : {static_cast<QWidget*>(gate->picker()), static_cast<QWidget*>(reading_column(gate))}) {
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(shown), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(shown), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(shown), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(shown), QStringList());
    }

    // Two presses in one frame: one hand-off, one quiz.
    const int history = nav()->history_size();
    // The screen change takes time, so the second click meets a gate that is still there. One
    // entry in the history shows that it started nothing.
    button(gate, "LessonQuizButton")->click();
    button(gate, "LessonQuizButton")->click();
    seconds(1.0);
    ASSERT_NE(quiz(), nullptr);
    EXPECT_EQ(nav()->history_size(), history + 1);
    EXPECT_EQ(quiz()->files(), (QStringList{"2AS_MATH_M3", "ported/2AS_M3"}));
    EXPECT_EQ(label_text(quiz(), "HeaderLabel"), "تمارين: الاشتقاقية");
    EXPECT_EQ(quiz()->_rounds.size(), 4);

    back();
    EXPECT_EQ(stage->current_screen(), host);
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate->isVisibleTo(stage));
    // The overlay was not closed for the quiz, so the picker is still open on top as it was left.
    EXPECT_TRUE(gate->picker() && gate->picker()->isVisibleTo(stage));
    EXPECT_TRUE(gate->reader()->reading_built());

    // A topic from the picker: asked for, then the explainer screen, and back to the picker.
    button(gate->picker(), "Topic_limits")->click();
    seconds(1.0);
    EXPECT_EQ(requested, QStringList{"limits"});
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), LessonGate::EXPLAINER_PATH);
    back();
    EXPECT_TRUE(gate->picker() && gate->picker()->isVisibleTo(stage));
    back();  // the picker first
    EXPECT_EQ(gate->picker(), nullptr);
    EXPECT_TRUE(gate);
}

// One topic opens straight away, with no picker.
TEST_F(LessonGateTest, OneTopicOpensDirectly) {
    lesson("L_GOOD", lesson_doc());
    QString requested;
    HubLinks::links().request_explainer_topic = [&requested](const QString& id) { requested = id; };
    QPointer<LessonGate> gate = open_gate("L_GOOD");
    back();
    // The default lesson matches one topic, so a picker would offer a single choice and is
    // skipped.
    button(gate, "LessonExplainersButton")->click();
    seconds(1.0);
    EXPECT_EQ(requested, "derivative");
    EXPECT_EQ(gate->picker(), nullptr);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), LessonGate::EXPLAINER_PATH);
}

// The quiz's rounds: the lesson's decks only, due cards first, at most 10.
TEST_F(LessonGateTest, LessonQuizRounds) {
    // The lesson's two decks hold 6 + 9 = 15 cards, more than the 10 a quiz takes. The general
    // deck is there to prove that it is left out.
    deck("2AS_MATH_M3", deck_of("a", 6));
    deck("ported/2AS_M3", deck_of("b", 9));
    deck("ported/ALL", deck_of("g", 5));
    // a3 three days overdue, b5 due in a week; every other card never seen.
    const double now = Clock::instance().unix_seconds();
    // a3 is due and comes first. Of the other 14 cards 13 have never been seen, and these fill the
    // 9 remaining places, so b5 cannot get in.
    json records = {{"a3", {{"ease", 2.5}, {"interval", 1}, {"due", now - 3 * 86400}, {"last", now - 4 * 86400}, {"seen", 1}}},
                    {"b5", {{"ease", 2.5}, {"interval", 8}, {"due", now + 7 * 86400}, {"last", now - 86400}, {"seen", 2}}}};
    ASSERT_TRUE(Files::atomic_write(data_path("srs_state.json"), JsonFile::dump_compact(records)));
    // The running manager knows nothing of the new file. It is deleted and replaced by one created
    // after the file was written; the stage owns the new one.
    delete Services::find(QStringLiteral("SRS"));
    auto* srs = new SpacedRepetitionManager(stage);
    Services::add(QStringLiteral("SRS"), srs);

    // Must be set before the screen is opened, as this is how the quiz learns its decks.
    LessonQuizGame::pending_files = {"2AS_MATH_M3", "ported/2AS_M3"};
    LessonQuizGame::pending_title = "الاشتقاقية";
    go(LessonQuizGame::PATH);
    ASSERT_NE(quiz(), nullptr);
    EXPECT_EQ(quiz()->game_id, "lesson_quiz");
    EXPECT_EQ(quiz()->academic_year, "2AS");
    EXPECT_EQ(quiz()->base_xp, 80);
    EXPECT_EQ(quiz()->chapter_id, "");
    QStringList ids;
    for (const QVariantMap& r : quiz()->_rounds) ids << QuizRound::text(r, "id");
    ASSERT_EQ(ids.size(), 10);
    EXPECT_EQ(ids.first(), "a3");
    EXPECT_FALSE(ids.contains("b5")) << "the card due in a week comes after every unseen one";
    for (const QString& id : ids) EXPECT_FALSE(id.startsWith('g')) << "never the general deck";
    // Copied, not cleared.
    EXPECT_EQ(LessonQuizGame::pending_files.size(), 2);
}

// A deck of 4: 4 rounds, the result counted out of 4; the empty quiz leads back to the overlay.
TEST_F(LessonGateTest, SmallAndEmptyQuizzes) {
    deck("ported/2AS_M3", deck_of("p", 4));
    LessonQuizGame::pending_files = {"ported/2AS_M3"};
    // With no title the header must not end up as the bare prefix and a colon.
    LessonQuizGame::pending_title = "";
    go(LessonQuizGame::PATH);
    ASSERT_NE(quiz(), nullptr);
    EXPECT_EQ(quiz()->_rounds.size(), 4);
    EXPECT_NE(label_text(quiz(), "HeaderLabel"), "تمارين: ");
    for (int i = 0; i < 4; ++i) {
        // Gives the right answer to the current round, then moves on by hand, so no time has to
        // pass between rounds. After four passes the index has gone through the whole deck.
        quiz()->_on_answer(QuizRound::correct(quiz()->_rounds[quiz()->_index]));
        quiz()->_continue_round(quiz()->_index);
    }
    EXPECT_TRUE(quiz()->_finished);
    EXPECT_EQ(quiz()->_correct_count, 4);
    // The wording of the score may use a slash or the Arabic "out of"; both count as right.
    EXPECT_TRUE(label_text(quiz(), "ResultLabel").contains("4 / 4") || label_text(quiz(), "ResultLabel").contains("4 من 4"))
        << label_text(quiz(), "ResultLabel").toStdString();
    back();

    // No deck: one empty round, no HUD, and "رجوع" back to the overlay still open.
    lesson("L_NODECK", json{{"title", "بلا بطاقات"}, {"level", "2AS"}, {"module", "MZ"}});
    QPointer<LessonGate> gate = open_gate("L_NODECK");
    back();
    // No deck exists for module MZ, and the button still leads to the quiz, which then shows its
    // empty form.
    button(gate, "LessonQuizButton")->click();
    seconds(1.0);
    ASSERT_NE(quiz(), nullptr);
    EXPECT_TRUE(quiz()->_is_empty_lesson_quiz());
    EXPECT_EQ(quiz()->files(), QStringList());
    EXPECT_EQ(label_text(quiz(), "ProgressLabel"), "لا توجد أسئلة");
    EXPECT_EQ(label_text(quiz(), "HeaderLabel"), "تمارين: بلا بطاقات");
    for (const char* hidden : {"ScoreLine", "QuizProgress", "FiftyButton", "SkipButton"}) {
        auto* w = quiz()->findChild<QWidget*>(hidden);
        EXPECT_TRUE(!w || w->isHidden()) << hidden;
    }
    const auto options = quiz()->option_buttons();
    // The single option of the empty round is the way back.
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0]->toolTip(), "رجوع");
    EXPECT_EQ(LayoutCheck::overlaps(quiz()), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(quiz()), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(quiz()), QStringList());
    options[0]->click();
    options[0]->click();  // twice in one frame: one return
    seconds(1.0);
    EXPECT_EQ(stage->current_screen(), host);
    EXPECT_TRUE(gate && gate->isVisibleTo(stage));

    // A second opening from another lesson keeps nothing of the first.
    deck("ported/1AS_MX", json::array({mcq("o1", "2AS")}));
    lesson("L_OTHER", json{{"title", "درس آخر"}, {"level", "1AS"}, {"module", "MX"}});
    // The gate of the first lesson is closed, so what the second quiz shows can come only from the
    // new one.
    gate->_close();
    frames(2);
    gate = open_gate("L_OTHER");
    back();
    button(gate, "LessonQuizButton")->click();
    seconds(1.0);
    ASSERT_NE(quiz(), nullptr);
    EXPECT_EQ(quiz()->files(), QStringList{"ported/1AS_MX"});
    EXPECT_EQ(quiz()->title(), "درس آخر");
    EXPECT_FALSE(quiz()->_is_empty_lesson_quiz());
    EXPECT_EQ(label_text(quiz(), "HeaderLabel"), "تمارين: درس آخر");
}

// The app paused mid-lesson keeps the lesson as the point; the next start offers it again.
TEST_F(LessonGateTest, PausedMidLessonResumesTheLesson) {
    lesson("L_GOOD", lesson_doc());
    open_gate("L_GOOD");
    seconds(1.5);
    // The pause is the moment to store the state; the object is then deleted to stand for the end
    // of the process, and the new one has to find the lesson on disk.
    emit Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->app_paused();
    delete session();
    auto* restarted = new SessionState(stage);
    Services::add(QStringLiteral("SessionState"), restarted);
    EXPECT_EQ(restarted->context().value("lesson_file").toString(), "L_GOOD");
    EXPECT_EQ(restarted->context().value("title").toString(), "الاشتقاقية");
    // Resuming opens a gate of its own on the host. The first one was never closed, so there are
    // two, and the newer is the last child.
    EXPECT_TRUE(restarted->resume(host));
    frames(2);
    const auto gates = host->findChildren<LessonGate*>();
    ASSERT_EQ(gates.size(), 2);
    EXPECT_EQ(gates.back()->lesson_file(), "L_GOOD");
}

}  // namespace
