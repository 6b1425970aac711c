/*
 * Runs the steps screen as a learner would: it is opened through the navigation, its fields are
 * filled and its buttons pressed, and then labels, view, engine state and saved file are compared.
 * A caller hands the screen its module and request in static members, which the screen reads when
 * it opens, so they are set before the scene change and cleared between tests. Answers pass from
 * the field to the engine and on to the learner's file, and a step counts only if the save
 * succeeds. Pressing a button may rebuild the view, so widgets are looked up again by name after a
 * press.
 */
#include "GuidedStepsModules.h"

#include "support/LayoutCheck.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsEngine.h"
#include "lessons/GuidedStepsScreen.h"
#include "lessons/GuidedStepsStore.h"
#include "lessons/GuidedThalesDiagram.h"
#include "look/Palette.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <ctime>

using nlohmann::json;
namespace M = GuidedStepsModules;

namespace {
// Compared as the start of a notice, since the reader's own reason follows on the next line.
const char* const NOT_READ = "تعذّر التحقق من هذه الصيغة.";
const char* const FATAL_SAVE =
    "تعذر حفظ التقدم أو تغيرت الهوية/الصلاحية. أوقفنا الجلسة حتى لا نعرض نجاحًا غير محفوظ.";

// A file that is missing or cannot be opened gives the same empty result as an empty file.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GuidedStepsScreenTest : public StageFixture {
protected:
    using View = GuidedStepsScreen::View;

    // The order matters. The cache is dropped and the package redirected before modules are
    // written, the empty entries go in before the two real ones replace them, and the learner is
    // set before a screen or a storage key asks who is learning. The plain start scene gives
    // open() somewhere to come from.
    void SetUp() override {
        StageFixture::SetUp();
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        Paths::set_packaged_override(data_path("pkg"));
        // Modules this test does not write read as absent, not as the packaged ones behind the override.
        for (const QString& id : GuidedStepsCatalog::IDS) module_file(id, nullptr);
        module_file("equations_4am", M::equations(4));
        module_file("thales_4am", M::thales());
        learner("4AM", "common_core");
        ScreenRegistry::instance().add(GuidedStepsScreen::PATH, [] { return new GuidedStepsScreen; });
        ScreenRegistry::instance().add("test/Start", [] { return new Screen; });
        reset_requests();
        stage->show();
        QApplication::setActiveWindow(stage);
        ASSERT_EQ(navigation()->change_scene("test/Start"), NavStatus::Success);
        frames(2);
    }
    // The static requests and the cached modules outlive the fixture, so both are cleared before
    // the base class takes the rest down.
    void TearDown() override {
        reset_requests();
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        StageFixture::TearDown();
    }
    static void reset_requests() {
        GuidedStepsScreen::selected_module.clear();
        GuidedStepsScreen::requested_action.clear();
        GuidedStepsScreen::requested_context.clear();
        GuidedStepsScreen::skip_confidence_once = false;
    }
    void module_file(const QString& id, const json& content) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + GuidedStepsCatalog::file_of(id)), JsonFile::dump_compact(content)));
    }
    static void learner(const char* year, const char* stream) {
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", year, stream);
    }
    static BackButtonManager* navigation() { return Services::get<BackButtonManager>("BackButton"); }
    // Key and path are worked out at the moment of the call, for the module named; a test that
    // needs the file as it was reads its bytes first.
    static QString key(const QString& id = "equations_4am") { return GuidedStepsStore::key(nullptr, id); }
    static QString path(const QString& id = "equations_4am") { return GuidedStepsStore::file_path(key(id)); }
    static json stored(const QString& id = "equations_4am") { return GuidedStepsStore::load_state(nullptr, id); }

    // A fresh screen each time: from another one, since changing to the current screen keeps it.
    // `ask`: let the self-assessment prompt open as from any opener but the guidance.
    GuidedStepsScreen* open(const QString& module = {}, bool ask = false) {
        // The static members are set after the start scene is reached and just before the screen
        // is made, so nothing between can use them up. An empty module name leads to the catalog.
        // requested_action and requested_context are left as the test set them. The result is null
        // if the navigation refuses or another screen is current.
        if (navigation()->change_scene("test/Start") != NavStatus::Success) return nullptr;
        frames(2);
        GuidedStepsScreen::selected_module = module;
        GuidedStepsScreen::skip_confidence_once = !ask;
        if (navigation()->change_scene(GuidedStepsScreen::PATH) != NavStatus::Success) return nullptr;
        frames(2);
        return qobject_cast<GuidedStepsScreen*>(stage->current_screen());
    }
    // The state of a module after the engine has run `play` over it, saved as the learner's file.
    void saved(const QString& id, const std::function<void(GuidedStepsEngine&)>& play) {
        // A separate engine plays here and the result goes through the store, so the screen opened
        // later loads it as it would load a learner's earlier session. Start times come from the
        // same clock service the app uses, not from fixed numbers.
        GuidedStepsEngine engine;
        engine.setup(id, json::object(), Clock::instance().unix_seconds());
        play(engine);
        ASSERT_TRUE(GuidedStepsStore::save(nullptr, id, key(id), engine.state()));
    }
    // Ends when the task is finished. A wrong or refused answer makes the ASSERT return, so a
    // fault in a module cannot keep the loop running.
    static void solve(GuidedStepsEngine& engine) {
        while (!engine.finished()) ASSERT_TRUE(engine.submit(QString::fromStdString(engine.current()["answer"].get<std::string>())).correct);
    }
    static QStringList texts(const QWidget* screen) {
        QStringList out;
        // Visibility is asked relative to the screen, so labels on hidden pages or closed parts
        // are left out.
        for (const QLabel* l : screen->findChildren<QLabel*>())
            if (l->isVisibleTo(screen)) out << l->text();
        return out;
    }
    static QAbstractButton* button(const QWidget* screen, const QString& name) {
        auto* b = screen->findChild<QAbstractButton*>(name);
        // A hidden button counts as absent. A test therefore cannot press something the learner
        // would not see.
        return b && b->isVisibleTo(screen) ? b : nullptr;
    }
    static void press(const QWidget* screen, const QString& name) {
        QAbstractButton* b = button(screen, name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        // The frame after the click lets the screen finish rebuilding its view. Tests about two
        // taps in one frame call click() themselves for that reason.
        b->click();
        frames(1);
    }
    static QLineEdit* field(const QWidget* screen) { return screen->findChild<QLineEdit*>("StepAnswer"); }
    // Replaces the whole content of the field, then submits. It fits the step view only; the
    // support view has a submit button of its own.
    static void type(const QWidget* screen, const QString& text) {
        QLineEdit* f = field(screen);
        ASSERT_NE(f, nullptr);
        f->setText(text);
        press(screen, "StepSubmit");
    }
    static QStringList button_texts(const GuidedStepsScreen* screen) {
        QStringList out;
        // Keypad keys are left out by their name prefix, so a comparison lists just the actions on
        // offer, in the order they are found.
        for (QAbstractButton* b : screen->box()->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(screen) && !b->objectName().startsWith("StepKey_")) out << b->text();
        return out;
    }
    static QStringList layout_faults(QWidget* screen) {
        // Two frames let new or rebuilt widgets get their final sizes before the four checks
        // measure them. An empty list means that none of them found a fault.
        frames(2);
        return LayoutCheck::short_wrapped_labels(screen) + LayoutCheck::overlaps(screen) + LayoutCheck::cut_off(screen) + LayoutCheck::reading_faults(screen);
    }
    static const GuidedStepsScreen* as_screen(const QWidget* w) { return qobject_cast<const GuidedStepsScreen*>(w); }
};
}  // namespace

// Follows the catalog through three cases: normal progress, a file that cannot be parsed, and a
// learner whose year has no module. The unreadable file must still hold the same bytes after its
// module has been opened.
TEST_F(GuidedStepsScreenTest, TheCatalogListsTheLearnersModulesWithTheirStanding) {
    saved("thales_4am", [](GuidedStepsEngine& e) { solve(e); });
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->view(), View::Catalog);
    EXPECT_EQ(button_texts(screen), QStringList({"المعادلات", "مبرهنة طالس", "رجوع إلى مهارات مستواك"}));
    EXPECT_TRUE(texts(screen).contains("التقدم المحفوظ: أكمل حجة موجهة، لا برهانًا حرًا"));
    EXPECT_EQ(layout_faults(screen), QStringList());

    // A damaged file is named, never replaced.
    ASSERT_TRUE(Files::atomic_write(path("equations_4am"), "{broken"));
    // The catalog is drawn again by hand, since the file was damaged behind the open screen's
    // back.
    screen->show_catalog();
    EXPECT_TRUE(texts(screen).contains("تعذر قراءة تقدم الوحدة؛ لم نستبدله."));
    press(screen, "StepsModule_equations_4am");
    EXPECT_EQ(screen->view(), View::Fatal);
    EXPECT_TRUE(texts(screen).contains("تعذر قراءة التقدم بأمان. لم نستبدل الملف المحفوظ."));
    EXPECT_EQ(slurp(path("equations_4am")), "{broken");

    // A learner with no module of their year: the empty-choice row and the way back only.
    learner("3AS", "mathematics");
    auto* other = open();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(texts(other).contains("اختر من مهارات مستواك؛ لا تتوفر وحدة كتابة لهذا الاختيار حاليًا."));
    EXPECT_EQ(button_texts(other), QStringList({"رجوع إلى مهارات مستواك"}));
}

TEST_F(GuidedStepsScreenTest, AnIndependentRequestWithTheModulesKeyOpensANewAssessedTask) {
    saved("equations_4am", [](GuidedStepsEngine& e) { solve(e); });
    struct Request {
        const char* what;
        QString action, context;
        const char* task;
        bool finished;
    };
    // The rows depend on each other, as they share one saved file. The first two must leave the
    // finished e2 alone, the third moves on to e3 and saves it, and the fourth finds e3 unfinished
    // and has to keep it although another action is asked for.
    const Request requests[] = {
        {"another key", "independent", key("thales_4am"), "e2", true},
        {"no action", "", key(), "e2", true},
        {"own key", "independent", key(), "e3", false},
        {"own key, task unfinished", "retention", key(), "e3", false},
    };
    for (const Request& r : requests) {
        GuidedStepsScreen::requested_action = r.action;
        GuidedStepsScreen::requested_context = r.context;
        auto* screen = open("equations_4am");
        ASSERT_NE(screen, nullptr) << r.what;
        EXPECT_EQ(screen->engine().state()["task"], r.task) << r.what;
        EXPECT_EQ(screen->engine().finished(), r.finished) << r.what;
        EXPECT_EQ(stored()["state"]["task"], r.task) << r.what;
        // The request is used up on opening, even when it was refused for its key. Otherwise a
        // later opening would act on it.
        EXPECT_TRUE(GuidedStepsScreen::requested_action.isEmpty());
        EXPECT_TRUE(GuidedStepsScreen::requested_context.isEmpty());
        EXPECT_EQ(GuidedStepsScreen::selected_module, "equations_4am");  // kept for a rebuild
    }
    EXPECT_EQ(stored()["state"]["phase"], "independent");
}

TEST_F(GuidedStepsScreenTest, ARetentionRequestBeforeTheDateShowsTheFinishedViewWithPractice) {
    // One guided and two independent tasks set the review a day ahead. With the practice task
    // opened below, that takes the four tasks of equations(4).
    saved("equations_4am", [](GuidedStepsEngine& e) {
        solve(e);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(e.next(e.now()));
            solve(e);
        }
    });
    GuidedStepsScreen::requested_action = "retention";
    GuidedStepsScreen::requested_context = key();
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->view(), View::Finished);
    EXPECT_EQ(button(screen, "StepsNext")->text(), "تدريب اختياري بمعطيات جديدة");
    EXPECT_EQ(layout_faults(screen), QStringList());
    press(screen, "StepsNext");
    // Checked in the engine and in the file, so a practice task opened but not saved would be
    // noticed.
    EXPECT_EQ(screen->engine().phase(), "practice");
    EXPECT_EQ(stored()["state"]["phase"], "practice");
    EXPECT_EQ(screen->view(), View::Step);
}

TEST_F(GuidedStepsScreenTest, AnswersAreJudgedSavedAndExplained) {
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->view(), View::Step);
    EXPECT_TRUE(texts(screen).contains("الخطوة 1 من 2"));

    // Unreadable: the reason, the typed text kept, nothing saved or counted.
    const QByteArray before = slurp(path());
    type(screen, "2x+");
    EXPECT_TRUE(screen->notice().startsWith(QString::fromUtf8(NOT_READ) + "\n")) << screen->notice().toStdString();
    EXPECT_EQ(field(screen)->text(), "2x+");
    EXPECT_EQ(screen->engine().step_index(), 0);
    EXPECT_TRUE(screen->engine().state()["history"].empty());
    EXPECT_EQ(slurp(path()), before);

    // Equal forms are right; the preview shows what was read.
    field(screen)->setText("2(x+1)");
    // The preview shows the expanded reading of what is typed: 2(x+1) appears as 2x+2. It updates
    // with the text, before anything is submitted.
    auto* preview = screen->findChild<MathTeXLabel*>("StepPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisibleTo(screen));
    EXPECT_EQ(preview->_source, "$2x+2$");
    press(screen, "StepSubmit");
    EXPECT_TRUE(screen->notice().startsWith("النتيجة: الخطوة صحيحة.\nخطوة صحيحة.")) << screen->notice().toStdString();
    EXPECT_EQ(stored()["state"]["step"], 1);
    // The next step starts with an empty field and a hidden preview. The preview is looked up
    // again because the view may have been rebuilt.
    EXPECT_EQ(field(screen)->text(), "");
    EXPECT_FALSE(screen->findChild<MathTeXLabel*>("StepPreview")->isVisibleTo(screen));

    // Wrong: the support question, its check, and the way back.
    type(screen, "1");
    EXPECT_TRUE(screen->notice().startsWith("النتيجة: الخطوة غير صحيحة بعد.\n"));
    EXPECT_EQ(screen->view(), View::Support);
    EXPECT_EQ(stored()["state"]["support_pending"], true);
    EXPECT_EQ(layout_faults(screen), QStringList());
    // This step has no support question of its own, so the fallback 2+3 is asked and 4 is wrong.
    // The question stays until it is answered or revealed.
    field(screen)->setText("4");
    press(screen, "SupportSubmit");
    EXPECT_EQ(screen->view(), View::Support);
    press(screen, "SupportReveal");
    EXPECT_EQ(screen->view(), View::Step);
    EXPECT_EQ(screen->notice(), "هذا حل تعليمي لسؤال الدعم فقط؛ ارجع إلى الخطوة الأصلية. لا يُحسب تحققًا مستقلًا.");
    EXPECT_NE(screen->findChild<MathTeXLabel*>("StepExtraMath"), nullptr);
    // The typographic minus and the Arabic-Indic digit one must read as -1, the right answer. The
    // task then finishes with the status "needs_support", because the support solution was
    // revealed on the way.
    type(screen, QStringLiteral("−١"));
    EXPECT_EQ(screen->view(), View::Finished);
    EXPECT_EQ(stored()["state"]["status"], "needs_support");
    EXPECT_EQ(button(screen, "StepsNext")->text(), "تابع بمسألة جديدة");
    press(screen, "StepsNext");
    EXPECT_EQ(screen->engine().phase(), "guided");
    EXPECT_EQ(stored()["state"]["task"], "e3");
}

TEST_F(GuidedStepsScreenTest, TwoTapsInOneFrameCountOnce) {
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    field(screen)->setText("2x+2");
    // Guarded pointers, because the first click replaces the view these buttons belong to. They
    // stay usable until the frame has run.
    QPointer<QAbstractButton> submit = button(screen, "StepSubmit");
    QPointer<QAbstractButton> hint = button(screen, "StepHint");
    submit->click();
    submit->click();  // the view it belonged to is gone
    // A hint that got through would mark the task as assisted and cost the learner an independent
    // success, so the flag is checked below along with the history.
    hint->click();
    frames(1);
    EXPECT_TRUE(screen->notice().startsWith("النتيجة: الخطوة صحيحة.")) << screen->notice().toStdString();
    EXPECT_EQ(screen->engine().state()["history"].size(), 1u);
    EXPECT_EQ(screen->engine().state()["assisted"], false);
    EXPECT_EQ(stored()["state"]["step"], 1);
}

TEST_F(GuidedStepsScreenTest, TheKeypadTypesAtTheCaret) {
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    QLineEdit* f = field(screen);
    f->setText("2+1");
    // With the caret after the 2, the x must land there: "2+1" becomes "2x+1". Text added at the
    // end would give "2+1x".
    f->setCursorPosition(1);
    press(screen, "StepKey_x");
    EXPECT_EQ(field(screen)->text(), "2x+1");
    for (const char* key : {"(", ")", "/", "^", "-"}) EXPECT_NE(button(screen, QStringLiteral("StepKey_") + key), nullptr);
    EXPECT_EQ(f->maxLength(), 160);
    // Formulas run from left to right even though the interface around them is Arabic.
    EXPECT_EQ(f->layoutDirection(), Qt::LeftToRight);
    // A phone keyboard must not turn "x+1" into "X+1", which is refused: the hint stays once the
    // field is in the tree.
    frames(2);
    EXPECT_TRUE(f->inputMethodHints() & Qt::ImhNoAutoUppercase);
}

TEST_F(GuidedStepsScreenTest, AChangeOfLearnerStopsThePageAndRefusesWhatCameBefore) {
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    const QByteArray before = slurp(path());
    field(screen)->setText("2x+2");
    QPointer<QAbstractButton> submit = button(screen, "StepSubmit");
    // Setting the identity again with equal values must not stop the page. What counts is whether
    // the learner differs, not that the profile was written.
    learner("4AM", "common_core");  // the same learner again changes nothing
    submit->click();
    frames(1);
    EXPECT_EQ(screen->engine().step_index(), 1);

    learner("1AS", "science_core");
    // A tap before the poll is refused.
    type(screen, "-1");
    EXPECT_EQ(screen->view(), View::Stopped);
    EXPECT_EQ(screen->engine().step_index(), 1);
    EXPECT_NE(slurp(path()), before);  // only the first answer was written

    // And the poll alone stops the page within a second.
    learner("4AM", "common_core");
    auto* again = open("equations_4am");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->view(), View::Step);
    learner("1AS", "science_core");
    // Just over one second, so a check made once a second has run at least once. Nothing is
    // pressed here, which leaves the stop to that check alone.
    seconds(1.05);
    EXPECT_EQ(again->view(), View::Stopped);
    EXPECT_EQ(field(again), nullptr);
}

TEST_F(GuidedStepsScreenTest, AFailedSaveShowsTheFatalTextAndKeepsTheFormerState) {
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    // The former state is kept to show that the engine goes back to it: the answer is right and
    // would otherwise have moved the step on.
    const json before = screen->engine().state();
    // A folder where the file goes: the write cannot land.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path()));
    type(screen, "2x+2");
    EXPECT_EQ(screen->view(), View::Fatal);
    EXPECT_TRUE(texts(screen).contains(QString::fromUtf8(FATAL_SAVE)));
    EXPECT_EQ(screen->engine().state(), before);
    EXPECT_EQ(button_texts(screen), QStringList({"رجوع"}));
    // Called directly, as the fatal view has no buttons for them. A stopped session must refuse
    // both, whichever way they come in.
    screen->next_task(false);
    screen->submit_step("2x+2");
    EXPECT_EQ(screen->engine().state(), before);
}

TEST_F(GuidedStepsScreenTest, TheReviewDateReadsInUtcInAnyZone) {
    // Half an hour before midnight in UTC, so a local reading would give itself away: Algiers
    // already has 00:30 on the 17th and Kiritimati 13:30 on the 17th, while Los Angeles has 16:30
    // on the 16th.
    const qint64 at = QDateTime(QDate(2026, 9, 16), QTime(23, 30), QTimeZone::utc()).toSecsSinceEpoch();
    const QByteArray zone = qgetenv("TZ");
    for (const char* tz : {"Africa/Algiers", "Pacific/Kiritimati", "America/Los_Angeles"}) {
        qputenv("TZ", tz);
        tzset();
        // An EXPECT and not an ASSERT, so a failure still reaches the lines that put the time zone
        // back.
        EXPECT_EQ(GuidedStepsScreen::review_line(at), "موعد المراجعة (UTC، حسب ساعة الجهاز): 2026-09-16 23:30") << tz;
    }
    // The zone belongs to the whole process. It is restored, or unset if it was empty or absent
    // before, so that later tests keep their local time; tzset makes the C library read the
    // variable again.
    if (zone.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();

    saved("thales_4am", [](GuidedStepsEngine& e) { solve(e); });
    auto* screen = open("thales_4am");
    ASSERT_NE(screen, nullptr);
    auto* date = screen->findChild<QLabel*>("StepsReviewDate");
    ASSERT_NE(date, nullptr);
    // The label wraps the date in invisible direction marks to keep its digits in order within
    // Arabic text. They are taken out before the comparison, as review_line returns the text
    // without them.
    QString shown = date->text();
    shown.remove(QChar(0x2066)).remove(QChar(0x2069));  // the isolates of the date run
    EXPECT_EQ(shown, GuidedStepsScreen::review_line(screen->engine().state()["review_due"].get<qint64>()));
    EXPECT_EQ(button(screen, "StepsNext")->text(), "تدريب اختياري بمعطيات جديدة");
}

TEST_F(GuidedStepsScreenTest, TheFigureOpensOnTheToggleAndKeepsTheTypedText) {
    json module = M::equations(2);
    // The changed module is written before the screen opens, so the first reading already has the
    // figure's lengths.
    module["tasks"][0]["diagram"] = {{"am", 2}, {"ab", 5}, {"an", 3}, {"ac", 7.5}};
    module_file("equations_4am", module);
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<GuidedThalesDiagram*>(), nullptr);
    // The input is deliberately half-written. Toggling must carry the raw text over, not something
    // read back from a valid formula.
    field(screen)->setText("2x+");
    press(screen, "StepsDiagramToggle");
    auto* figure = screen->findChild<GuidedThalesDiagram*>();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->values().has_value());
    EXPECT_DOUBLE_EQ(figure->values()->ac, 7.5);
    EXPECT_EQ(button(screen, "StepsDiagramToggle")->text(), "إخفاء الرسم التوضيحي");
    EXPECT_EQ(field(screen)->text(), "2x+");
    EXPECT_EQ(layout_faults(screen), QStringList());
    press(screen, "StepsDiagramToggle");
    EXPECT_EQ(field(screen)->text(), "2x+");
    EXPECT_EQ(button(screen, "StepsDiagramToggle")->text(), "عرض الرسم التوضيحي");
}

TEST_F(GuidedStepsScreenTest, TheFigureDrawsNothingForARecordThatWouldDivideByZero) {
    // In order: ab missing, ab zero, ab negative, a length given as text, a very large but finite
    // length with an extra key, and a value that is no object. Of these only the fifth may be
    // drawn.
    const json records[] = {
        {{"am", 2}, {"an", 3}, {"ac", 7}},
        {{"am", 2}, {"ab", 0}, {"an", 3}, {"ac", 7}},
        {{"am", 2}, {"ab", -5}, {"an", 3}, {"ac", 7}},
        {{"am", 2}, {"ab", 5}, {"an", 3}, {"ac", "7"}},
        {{"am", 2}, {"ab", 5}, {"an", 3}, {"ac", 1e308}, {"x", 0}},
        json::array(),
    };
    EXPECT_FALSE(GuidedThalesDiagram::read(records[0]).has_value());
    EXPECT_FALSE(GuidedThalesDiagram::read(records[1]).has_value());
    EXPECT_FALSE(GuidedThalesDiagram::read(records[2]).has_value());
    EXPECT_FALSE(GuidedThalesDiagram::read(records[3]).has_value());
    EXPECT_TRUE(GuidedThalesDiagram::read(records[4]).has_value());
    EXPECT_FALSE(GuidedThalesDiagram::read(records[5]).has_value());
    // Painted with nothing to draw, it draws nothing.
    GuidedThalesDiagram figure;
    figure.resize(300, 220);
    // The record with ab = 0 reads as no value, and the figure must accept that and still be
    // paintable.
    figure.set_values(GuidedThalesDiagram::read(records[1]));
    QImage blank(figure.size(), QImage::Format_ARGB32);
    // A new image holds undefined pixels, so both pictures start from the same transparent fill.
    blank.fill(Qt::transparent);
    QImage painted = blank;
    // Empty render flags leave out the window background, which would otherwise colour the image
    // and hide whether the figure drew something itself.
    figure.render(&painted, {}, {}, QWidget::RenderFlags());
    EXPECT_EQ(painted, blank);
}

TEST_F(GuidedStepsScreenTest, AGuidedProofAnswersByChoiceAndAsksTheChapterOnce) {
    auto* screen = open("thales_4am", true);
    ASSERT_NE(screen, nullptr);
    // The flag is false after opening in both halves of this test. Here it was false from the
    // start; in the second half open() sets it and the screen uses it up.
    EXPECT_FALSE(GuidedStepsScreen::skip_confidence_once);
    EXPECT_NE(screen->findChild<ChapterConfidence*>(), nullptr);  // M2 not rated yet
    EXPECT_TRUE(texts(screen).contains("برهان موجّه — ليس تقييم برهان حر"));
    EXPECT_EQ(screen->findChild<QLineEdit*>("StepAnswer"), nullptr);
    // A choice is submitted by its own button, without a field or a separate submit. The two right
    // choices finish the two-step proof.
    press(screen, "StepChoice_a");
    EXPECT_EQ(screen->engine().step_index(), 1);
    press(screen, "StepChoice_b");
    EXPECT_EQ(screen->view(), View::Finished);
    EXPECT_EQ(button(screen, "StepsNext")->text(), "تدريب اختياري بمعطيات جديدة");

    // From the guidance: no prompt on this opening.
    auto* again = open("thales_4am");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(GuidedStepsScreen::skip_confidence_once);
    EXPECT_EQ(again->findChild<ChapterConfidence*>(), nullptr);
}

TEST_F(GuidedStepsScreenTest, AHostileModuleFileShowsWhatItCanAndJudgesNothing) {
    json module = M::equations(1);
    // The outer module stays valid and its task list is replaced, so the damage reaches the screen
    // instead of being turned away with the file. Nearly each field has the wrong type: steps that
    // are a number and a word, choices given as a string, a transfer that is a number, and an
    // unclosed fraction among the givens.
    module["tasks"] = {{{"id", "h1"},
                        {"statement", std::string(5000, 'x')},
                        {"steps", {1, "x", {{"kind", "choice"}, {"choices", "none"}}}},
                        {"transfer", 5},
                        {"diagram", "big"},
                        {"givens_math", {1, json::object(), "\\frac{"}},
                        {"solution_math", "x"}}};
    module_file("equations_4am", module);
    auto* screen = open("equations_4am");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->view(), View::Step);
    const QByteArray saved_before = slurp(path());
    // The first step is no object, yet the screen still offers an answer field. Without an
    // expected answer the input is reported as unreadable, never as right or wrong, and the file
    // keeps its bytes.
    type(screen, "1");
    EXPECT_TRUE(screen->notice().startsWith(QString::fromUtf8(NOT_READ)));
    EXPECT_EQ(slurp(path()), saved_before);
    // The toggle is there because the task has a diagram entry. Opening it must give a figure
    // without values, since the entry is a string.
    press(screen, "StepsDiagramToggle");
    auto* figure = screen->findChild<GuidedThalesDiagram*>();
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(figure->values().has_value());
    frames(2);
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
}

TEST_F(GuidedStepsScreenTest, EveryViewLaysOutInLightAndDark) {
    for (bool dark : {false, true}) {
        // The steps screen is left before the palette changes, so the views measured below are
        // built under the new colours.
        ASSERT_EQ(navigation()->change_scene("test/Start"), NavStatus::Success);
        frames(2);
        Services::get<Palette>("Palette")->set_light(!dark);
        frames(2);
        // The first round leaves a support question pending in this file. Without removing it, the
        // second round would open on the support view and find no step to fill.
        QFile::remove(path());
        auto* screen = open("equations_4am");
        ASSERT_NE(screen, nullptr);
        // A decimal and a fraction together make the preview show more than plain digits while the
        // step is measured.
        field(screen)->setText("0.5x+1/2");
        frames(2);
        EXPECT_EQ(layout_faults(screen), QStringList()) << "step, dark " << dark;
        press(screen, "StepHint");
        EXPECT_EQ(screen->notice(), "التوزيع: a(b+c)=ab+ac");
        // x is readable but wrong, which brings up the support view. Leaving from there saves the
        // standing that the catalog shows next.
        type(screen, "x");
        frames(2);
        EXPECT_EQ(layout_faults(screen), QStringList()) << "support, dark " << dark;
        press(screen, "StepsSaveExit");
        EXPECT_EQ(screen->view(), View::Catalog);
        // Exactly one module may show this standing. In the second round the proof module still
        // has its file from the first, but it was finished without help and reads differently.
        EXPECT_EQ(texts(screen).filter("التقدم المحفوظ: يحتاج دعمًا").size(), 1);
        EXPECT_EQ(layout_faults(screen), QStringList()) << "catalog, dark " << dark;

        // Removed for the same reason: the proof has to start at its first choice in both rounds.
        QFile::remove(path("thales_4am"));
        auto* proof = open("thales_4am");
        ASSERT_NE(proof, nullptr);
        press(proof, "StepsDiagramToggle");
        EXPECT_EQ(layout_faults(proof), QStringList()) << "figure, dark " << dark;
        press(proof, "StepChoice_a");
        press(proof, "StepChoice_b");
        EXPECT_EQ(proof->view(), View::Finished);
        EXPECT_EQ(layout_faults(proof), QStringList()) << "finished, dark " << dark;
    }
}
