/*
 * Runs the lesson screen on a stage against JSON lessons and checks the widgets it builds, found
 * by object name. A test writes documents with lesson() or raw_lesson(), opens the screen with
 * open_reader(), calls show_lesson() and lets frames pass before it looks. The second argument of
 * show_lesson() picks the guided presenter, which is also the default, or the reading view; the
 * third asks for the confidence prompt. Closing the presenter leads to the reading view, which is
 * not built before then. The layout tests at the end drop the package override and read packaged
 * lessons instead of written ones.
 */
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonScreen.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using nlohmann::json;

class LessonScreenTest : public StageFixture {
protected:
    // The base sets up first, since the stage and the services used here come from it. The
    // packaged path then points into the test's data folder, where lesson() and raw_lesson()
    // write, so show_lesson("one") reads pkg/lessons/one.json from there.
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        Paths::set_packaged_override(data_path("pkg"));
        audio = std::make_unique<FakeAudio>();
        Services::add(QStringLiteral("Audio"), audio.get());
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", "2AS", "mathematics");
        stage->show();
    }
    // The base tears down while the fake audio still exists, because the service was registered by
    // raw pointer. Resetting audio first would leave that pointer dangling during the base's
    // teardown.
    void TearDown() override {
        StageFixture::TearDown();
        audio.reset();
    }

    // The file name without its extension is the name to give show_lesson(). A failed write
    // returns from this helper but not from the test, which goes on with the failure recorded.
    void lesson(const QString& name, const json& doc) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/" + name + ".json"), JsonFile::dump_compact(doc)));
    }
    // Takes the bytes as they are, so a test can store text that a json value could not produce,
    // such as a document cut off in the middle of a string.
    void raw_lesson(const QString& name, const QByteArray& bytes) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/" + name + ".json"), bytes));
    }
    // Goes through the back button service, so go_back() can leave the screen again. Uses EXPECT
    // since a fatal assertion can't stand in a function that returns a value; the result is null
    // if the current screen is of another type.
    LessonScreen* open_reader() {
        EXPECT_EQ(Services::get<BackButtonManager>("BackButton")->change_scene(LessonScreen::PATH), NavStatus::Success);
        frames(2);
        return qobject_cast<LessonScreen*>(stage->current_screen());
    }
    // The reader's widgets below its content column that are still shown, of a type and name.
    template <class T>
    static QList<T*> shown(QWidget* under, const QString& name = {}) {
        QList<T*> out;
        // isHidden() looks at the widget's own flag, so a widget inside a hidden parent still
        // counts as shown. Widgets waiting for deletion remain children until the event loop
        // removes them, and without the second test a rebuilt view would be counted twice. A null
        // name matches widgets of whatever name.
        for (T* w : under->findChildren<T*>(name))
            if (!w->isHidden() && !Node::is_queued_for_deletion(w)) out << w;
        return out;
    }
    // Reads the label text as HTML and returns what a reader would see. Entities are decoded once,
    // so a literal "&lt;" survives here only if the screen escaped its ampersand.
    static QString plain(const QLabel* label) {
        QTextDocument doc;
        doc.setHtml(label->text());
        return doc.toPlainText();
    }
    static const StyleBox* panel_box(QWidget* column) {
        return Themes::stylebox_override(column->parentWidget(), QStringLiteral("panel"));
    }

    // Owned by the fixture; the service registry gets the bare pointer.
    std::unique_ptr<FakeAudio> audio;
};

// Builds n sections headed 1 to n. With junk_between a bare string follows the second section, so
// sections(5, true) has six entries with the string at index 2.
json sections(int n, bool junk_between) {
    json out = json::array();
    for (int i = 0; i < n; ++i) {
        out.push_back({{"heading", "قسم " + std::to_string(i + 1)}});
        if (junk_between && i == 1) out.push_back("ليس قسمًا");
    }
    return out;
}

// One small document per case, in the reading view: what each key of the document gives.
TEST_F(LessonScreenTest, ReadingViewShowsEachKeyOfTheDocument) {
    struct Case {
        const char* name;
        json doc;
        // Runs once the reading view is built. A fatal assertion inside it leaves the lambda and
        // not the test, so the loop still goes back and tries the next case.
        std::function<void(LessonScreen*)> check;
    };
    // A json brace list becomes an object when each element is a pair starting with a string, and
    // an array otherwise. That is why a list holding one section needs one more pair of braces
    // than the section itself.
    const Case cases[] = {
        {"no meta", {{"title", "درس"}, {"est_minutes", 0}},
         [](LessonScreen* r) { EXPECT_TRUE(shown<QLabel>(r->content(), "MetaLine").isEmpty()); }},
        {"minutes only", {{"title", "درس"}, {"est_minutes", 12}},
         [](LessonScreen* r) {
             auto meta = shown<QLabel>(r->content(), "MetaLine");
             ASSERT_EQ(meta.size(), 1);
             EXPECT_EQ(meta[0]->text(), "12 دقائق");
             // The mask drops the vertical flags, which the label may also carry.
             EXPECT_EQ(meta[0]->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
         }},
        {"chapter and minutes", {{"module_title", "الاشتقاقية"}, {"est_minutes", 30}},
         [](LessonScreen* r) { auto meta = shown<QLabel>(r->content(), "MetaLine");
             ASSERT_EQ(meta.size(), 1);
             // The bullet separator belongs to the pair: with minutes alone, as in the case
             // before, it is absent.
             EXPECT_EQ(meta[0]->text(), "الاشتقاقية  •  30 دقائق"); }},
        {"five sections, junk between", {{"title", "درس"}, {"sections", sections(5, true)}},
         [](LessonScreen* r) {
             // Four accents in rotation: the fifth section, index 4, starts again with the first
             // colour.
             const char* expected[] = {"#2d5da1", "#2e7d5b", "#a9761c", "#b0281e", "#2d5da1"};
             for (int i = 0; i < 5; ++i) {
                 SCOPED_TRACE(i);
                 // Panels are numbered by the sections accepted, not by their place in the array.
                 // The string at index 2 uses up no number, so SectionPanel2 holds the third
                 // heading.
                 auto* panel = r->content()->findChild<QWidget*>(QStringLiteral("SectionPanel%1").arg(i));
                 ASSERT_NE(panel, nullptr);
                 const StyleBox* box = Themes::stylebox_override(panel, "panel");
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->border_color.name(), expected[i]);
                 // The heading takes the accent too.
                 auto* heading = panel->findChild<QLabel*>("LessonTextLine");
                 // findChild() gives the first match in child order, so the heading has to be the
                 // panel's first text line.
                 EXPECT_EQ(plain(heading), QStringLiteral("قسم %1").arg(i + 1));
                 EXPECT_EQ(heading->palette().color(QPalette::WindowText).name(), expected[i]);
             }
             // Six array entries give five panels; a number used for the string would show up
             // here.
             EXPECT_EQ(r->content()->findChild<QWidget*>("SectionPanel5"), nullptr);
         }},
        {"maths typeset, prose as rich text",
         {{"sections", {{{"heading", "معادلة"}, {"body", "x² + 1 = 0"}, {"key_points", {"نقطة بلا رياضيات"}}}}}},
         [](LessonScreen* r) {
             auto* panel = r->content()->findChild<QWidget*>("SectionPanel0");
             auto maths = shown<MathTeXLabel>(panel, "LessonMathLine");
             ASSERT_EQ(maths.size(), 1);
             // The body in the document has no dollar sign, so finding one shows that the text
             // went through the conversion before it reached the label.
             EXPECT_TRUE(maths[0]->_source.contains('$'));
             EXPECT_TRUE(maths[0]->clear_radical);
             EXPECT_TRUE(maths[0]->compact_accent_bars);
             auto lines = shown<QLabel>(panel, "LessonTextLine");
             // The heading and the key point. The body went to the maths label, so it must not
             // appear as a text line too.
             ASSERT_EQ(lines.size(), 2);
             EXPECT_EQ(plain(lines[1]), "◦  نقطة بلا رياضيات");
             EXPECT_EQ(lines[1]->textFormat(), Qt::RichText);
             EXPECT_EQ(lines[1]->layoutDirection(), Qt::RightToLeft);
             EXPECT_TRUE(lines[1]->alignment() & Qt::AlignRight);
             EXPECT_TRUE(lines[1]->wordWrap());
         }},
        {"tags and markup in prose",
         {{"summary", "[b]مهم[/b] &lt;b&gt; & [color=#ff0000]أحمر[/color] [font=x]خط[/font]"},
          {"sections", {{{"heading", "[b]إذا كان[/b] x < 2"}}}}},
         [](LessonScreen* r) {
             auto* panel = r->content()->findChild<QWidget*>("SummaryPanel");
             ASSERT_NE(panel, nullptr);
             auto lines = shown<QLabel>(panel, "LessonTextLine");
             ASSERT_EQ(lines.size(), 2);
             EXPECT_EQ(plain(lines[0]), "الخلاصة");
             // The lesson's own tags become formatting; its "&" and "&lt;" stay text.
             EXPECT_EQ(plain(lines[1]), "مهم &lt;b&gt; & أحمر خط");
             // Looks at the raw label text, because plain() would have removed the formatting. Had
             // the tag been escaped like the rest of the text, no bold element would be found.
             EXPECT_TRUE(lines[1]->text().contains("<b>"));
             // A line typeset as maths drops the tags.
             auto maths = shown<MathTeXLabel>(r->content()->findChild<QWidget*>("SectionPanel0"), "LessonMathLine");
             ASSERT_EQ(maths.size(), 1);
             EXPECT_FALSE(maths[0]->_source.contains("[b]"));
             // The Arabic words stay in the same label as the inequality: a mixed line is one
             // maths label, not a row of text and maths pieces.
             EXPECT_TRUE(maths[0]->_source.contains("إذا كان"));
         }},
        {"damaged fields",
         json::parse(R"({"title": 5, "module_title": ["x"], "est_minutes": 1e300, "objectives": "نص",
             "sections": [{"heading": 3, "body": {"a": 1}, "key_points": [1, "نقطة", null],
                           "examples": [{"prompt": 2, "solution_steps": {"text": "ليست قائمة"}}]}, 7, null],
             "summary": ["ليست نصًا"], "practice": "ليس سجلًا"})"),
         [](LessonScreen* r) {
             // A title of the wrong type reads as no text and is not turned into "5".
             EXPECT_EQ(r->findChild<QLabel*>("TitleLabel")->text(), "");
             auto meta = shown<QLabel>(r->content(), "MetaLine");
             ASSERT_EQ(meta.size(), 1);
             // 1e300 does not fit an int, and converting it directly would be undefined behaviour
             // in C++. The screen shows a million instead. The chapter name, being a list, is left
             // out along with its separator.
             EXPECT_EQ(meta[0]->text(), "1000000 دقائق");
             // A string where a list is expected gives no panel, and so does a list where the
             // summary text is expected.
             EXPECT_EQ(r->content()->findChild<QWidget*>("ObjectivesPanel"), nullptr);
             EXPECT_EQ(r->content()->findChild<QWidget*>("SummaryPanel"), nullptr);
             QStringList lines;
             for (auto* l : shown<QLabel>(r->content()->findChild<QWidget*>("SectionPanel0"), "LessonTextLine")) lines << plain(l);
             // What is left of the damaged section: an empty line for the numeric heading, nothing
             // for the object body, the one key point that is a string, and an example caption
             // without its prompt. The steps are an object instead of a list, so they add no line.
             EXPECT_EQ(lines, QStringList({"", "◦  نقطة", "مثال: "}));
             // The entries 7 and null are not sections and open no panel.
             EXPECT_EQ(r->content()->findChild<QWidget*>("SectionPanel1"), nullptr);
             EXPECT_TRUE(r->findChild<KitButton*>("PracticeButton")->isHidden());
         }},
        {"objectives and example",
         json::parse(R"({"objectives": ["أفهم", 7, "أطبّق"],
             "sections": [{"heading": "ح", "examples": ["ليس مثالًا", {"prompt": "حل المعادلة",
                 "solution_steps": [{"text": "نطرح", "rule": "قاعدة"}, 3, {"text": "نقسم"}]}]}]})"),
         [](LessonScreen* r) {
             QStringList objectives;
             for (auto* l : shown<QLabel>(r->content()->findChild<QWidget*>("ObjectivesPanel"), "LessonTextLine")) objectives << plain(l);
             // The panel's own heading comes first; the number 7 is skipped without leaving a
             // blank line.
             EXPECT_EQ(objectives, QStringList({"الأهداف", "✓  أفهم", "✓  أطبّق"}));
             auto examples = r->content()->findChildren<QWidget*>("ExamplePanel");
             // The bare string in the examples list gives no panel, so one remains out of two
             // entries.
             ASSERT_EQ(examples.size(), 1);
             QStringList steps;
             for (auto* l : shown<QLabel>(examples[0], "LessonTextLine")) steps << plain(l);
             // A rule takes its own line right after its step. The number 3 between the steps is
             // dropped, and the last step, having no rule, ends the list.
             EXPECT_EQ(steps, QStringList({"مثال: حل المعادلة", "→  نطرح", "— قاعدة", "→  نقسم"}));
             // The example has its own accent, which does not follow the section around it:
             // section 0 is blue, "#2d5da1".
             EXPECT_EQ(Themes::stylebox_override(examples[0], "panel")->border_color.name(), "#2e7d5b");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("case%1").arg(++n);  // the lesson service keeps what it loaded
        lesson(name, c.doc);
        LessonScreen* reader = open_reader();
        ASSERT_NE(reader, nullptr);
        reader->show_lesson(name, false, false);
        frames(1);
        EXPECT_TRUE(reader->reading_built());
        // The explain button is expected for each case, including the document with damaged
        // fields.
        EXPECT_EQ(shown<KitButton>(reader->content(), "ExplainButton").size(), 1);
        c.check(reader);
        Services::get<BackButtonManager>("BackButton")->go_back();
        frames(2);
        seconds(0.3);  // past the back key's debounce
    }
}

TEST_F(LessonScreenTest, PanelsHaveTheAccentOnTheLeadingEdgeOnly) {
    lesson("one", {{"objectives", {"هدف"}}, {"sections", sections(1, false)}, {"summary", "خلاصة"}});
    LessonScreen* reader = open_reader();
    reader->show_lesson("one", false, false);
    // Border widths follow the screen's scale, so the expected value is computed from it: at a
    // scale of 1.5, 5 units make 7.5, which rounds to 8 pixels.
    const double unit = StudyUiMetrics::scale_for(reader);
    for (const char* name : {"ObjectivesPanel", "SectionPanel0", "SummaryPanel"}) {
        SCOPED_TRACE(name);
        const StyleBox* box = Themes::stylebox_override(reader->content()->findChild<QWidget*>(name), "panel");
        ASSERT_NE(box, nullptr);
        // The text runs from right to left, so the leading edge is the right one.
        EXPECT_EQ(box->border_width[StyleBox::Right], int(std::round(5 * unit)));
        EXPECT_EQ(box->border_width[StyleBox::Left] + box->border_width[StyleBox::Top] + box->border_width[StyleBox::Bottom], 0);
    }
}

TEST_F(LessonScreenTest, PromptShortcutAndPracticeFollowTheDocument) {
    // Three documents for three outcomes: no level and no practice, both present, and a practice
    // with a caption of its own. They are shown one after another in the same reader, so leftovers
    // of the previous lesson would be noticed.
    lesson("bare", {{"title", "بلا مستوى"}, {"module", "M3"}});
    lesson("full", {{"title", "الاشتقاقية"}, {"level", "2AS"}, {"module", "M3"},
                    {"practice", {{"file", "ported/2AS_M3"}, {"module", "M3"}}}});
    lesson("labelled", {{"title", "ت"}, {"practice", {{"file", ""}, {"label", "تمارين الدرس"}}}});

    LessonScreen* reader = open_reader();
    reader->show_lesson("bare", false, true);
    frames(1);
    // The prompt was asked for, but a document without a level gives neither the prompt nor the
    // shortcut, even though it names a module.
    EXPECT_EQ(reader->findChild<ChapterConfidence*>(), nullptr);
    EXPECT_EQ(reader->findChild<QWidget*>(ChapterConfidence::SHORTCUT), nullptr);
    EXPECT_TRUE(reader->findChild<KitButton*>("PracticeButton")->isHidden());

    reader->show_lesson("full", false, true);
    frames(1);
    ChapterConfidence* prompt = reader->findChild<ChapterConfidence*>();
    ASSERT_NE(prompt, nullptr);
    // Level and chapter come from the document's "level" and "module" keys.
    EXPECT_EQ(prompt->level(), "2AS");
    EXPECT_EQ(prompt->chapter(), "M3");
    EXPECT_NE(reader->content()->findChild<QWidget*>(ChapterConfidence::SHORTCUT), nullptr);
    prompt->close_prompt();
    frames(1);

    // This pointer is used again after the next show_lesson(), so the button must outlive a change
    // of lesson and have its caption replaced.
    KitButton* practice = reader->findChild<KitButton*>("PracticeButton");
    EXPECT_FALSE(practice->isHidden());
    EXPECT_EQ(practice->text(), LessonScreen::PRACTICE);
    // Keeps each request, so the size checks also catch a click that raises the signal twice.
    QList<QVariantMap> requests;
    QObject::connect(reader, &LessonScreen::practice_requested, [&](const QVariantMap& p) { requests << p; });
    practice->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("file").toString(), "ported/2AS_M3");
    EXPECT_EQ(requests[0].value("module").toString(), "M3");
    // By the time click() returns, the bank is cached under the same name that the request
    // carries.
    EXPECT_TRUE(Services::get<FlashcardManager>("FlashcardManager")->is_cached("ported/2AS_M3"));
    EXPECT_EQ(audio->log.count("sfx:click"), 1);

    // A practice without a bank still asks; the caption is the entry's own.
    reader->show_lesson("labelled", false, false);
    EXPECT_EQ(practice->text(), "تمارين الدرس");
    practice->click();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].value("file").toString(), "");
}

TEST_F(LessonScreenTest, AnUnreadableLessonGivesOneLineAndNoPresenter) {
    // Three ways to fail: JSON that ends inside a string, valid JSON that is not an object, and a
    // name for which no file was written.
    raw_lesson("broken", "{\"title\": \"نصف");
    raw_lesson("array", "[1, 2]");
    for (const char* name : {"broken", "array", "missing"}) {
        SCOPED_TRACE(name);
        LessonScreen* reader = open_reader();
        // The default arguments ask for the guided presenter, yet the screen has to fall back to
        // the reading view with its message.
        reader->show_lesson(name);
        frames(1);
        EXPECT_EQ(reader->guided(), nullptr);
        EXPECT_EQ(reader->findChild<GuidedLessonOverlay*>(), nullptr);
        EXPECT_EQ(reader->findChild<ChapterConfidence*>(), nullptr);
        // The guided presenter hides this widget, so here it must be showing or the message would
        // not be seen.
        EXPECT_FALSE(reader->findChild<QWidget*>("Margin")->isHidden());
        EXPECT_TRUE(reader->findChild<KitButton*>("PracticeButton")->isHidden());
        QStringList texts;
        for (auto* l : shown<QLabel>(reader->content())) texts << l->text();
        EXPECT_EQ(texts, QStringList{LessonScreen::LOAD_FAILED});
        // Counts widgets of whatever type below the content, so the message is alone there: no
        // explain button and no empty panels.
        EXPECT_EQ(shown<QWidget>(reader->content()).size(), 1);
        // The presenter's button asks nothing of an empty document.
        reader->_open_guided(true);
        EXPECT_EQ(reader->guided(), nullptr);
        Services::get<BackButtonManager>("BackButton")->go_back();
        frames(2);
        seconds(0.3);
    }
}

TEST_F(LessonScreenTest, GuidedFirstThenReadingWithTheShortcutInEachPlace) {
    // Level and module are both given, which the shortcut needs. The prompt itself is not asked
    // for below, so the shortcut does not depend on it.
    lesson("first", {{"title", "الأول"}, {"level", "2AS"}, {"module", "M1"}, {"sections", sections(2, false)}});
    LessonScreen* reader = open_reader();
    reader->show_lesson("first", true, false);
    frames(1);
    GuidedLessonOverlay* presenter = reader->guided();
    ASSERT_NE(presenter, nullptr);
    EXPECT_TRUE(reader->findChild<QWidget*>("Margin")->isHidden());
    // The reading view is put off until the presenter closes; building it early would be work for
    // something hidden.
    EXPECT_FALSE(reader->reading_built());
    EXPECT_EQ(audio->log.count("sfx:click"), 0);  // opened without the click
    // While the presenter is open the shortcut sits in its top bar. After closing, the same
    // shortcut is looked for in the reading content.
    QWidget* bar = presenter->findChild<QWidget*>("GuidedLessonTop");
    EXPECT_NE(bar->findChild<QWidget*>(ChapterConfidence::SHORTCUT), nullptr);

    presenter->_close_to_reading();
    frames(1);
    EXPECT_EQ(reader->guided(), nullptr);
    EXPECT_TRUE(reader->reading_built());
    EXPECT_FALSE(reader->findChild<QWidget*>("Margin")->isHidden());
    EXPECT_EQ(reader->findChild<QLabel*>("TitleLabel")->text(), "الأول");
    EXPECT_EQ(shown<QWidget>(reader->content(), ChapterConfidence::SHORTCUT).size(), 1);

    // From the reading view, the explain button opens it again with the click, over the view.
    KitButton* explain = shown<KitButton>(reader->content(), "ExplainButton")[0];
    explain->click();
    explain->click();  // a second press in the same frame opens no second presenter
    EXPECT_NE(reader->guided(), nullptr);
    // findChildren() is used without the filter of shown(), so a second presenter would count even
    // if it were already waiting for deletion.
    EXPECT_EQ(reader->findChildren<GuidedLessonOverlay*>().size(), 1);
    // The second press adds no sound either: the count covers both clicks since the start of the
    // test.
    EXPECT_EQ(audio->log.count("sfx:click"), 1);
    reader->guided()->_close_to_reading();
    frames(1);
    EXPECT_EQ(shown<QWidget>(reader->content(), "SectionPanel0").size(), 1);  // built once, shown again
}

TEST_F(LessonScreenTest, ASecondLessonRemovesTheFirstPresenterWithoutItsReadingView) {
    lesson("first", {{"title", "الأول"}, {"sections", sections(1, false)}});
    lesson("second", {{"title", "الثاني"}, {"sections", sections(3, false)}});
    LessonScreen* reader = open_reader();
    reader->show_lesson("first");
    // A QPointer turns null when its object is destroyed, so the test can keep it across the
    // change of lesson and see whether the presenter is gone.
    QPointer<GuidedLessonOverlay> first = reader->guided();
    ASSERT_NE(first, nullptr);
    reader->show_lesson("second");
    // Whatever the old presenter still raises on its way out acts on nothing.
    if (first) first->_close_to_reading();
    // Gives the event loop a turn in which a deferred deletion can happen before the pointer is
    // checked.
    frames(1);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(reader->guided(), nullptr);
    EXPECT_FALSE(reader->reading_built());
    EXPECT_TRUE(reader->findChild<QWidget*>("Margin")->isHidden());
    // The title is filled in with the reading view. Text here would mean that closing the old
    // presenter had opened a reading view behind the new one.
    EXPECT_EQ(reader->findChild<QLabel*>("TitleLabel")->text(), "");
    // One step per show_lesson() call, counted on the same reader.
    EXPECT_EQ(reader->generation(), 2);

    reader->guided()->_close_to_reading();
    frames(1);
    EXPECT_EQ(reader->findChild<QLabel*>("TitleLabel")->text(), "الثاني");
    // Index 2 exists only in the second lesson, which has three sections, so this panel can't come
    // from the first.
    EXPECT_EQ(shown<QWidget>(reader->content(), "SectionPanel2").size(), 1);
}

TEST_F(LessonScreenTest, ALessonFileSettingShowsOnStartEmbeddedInAHost) {
    lesson("set", {{"title", "مضمّن"}});
    // The reader is a plain child of another screen here and is not opened through the back button
    // service. The host owns it as its Qt parent.
    auto* host = new Screen;
    auto* reader = new LessonScreen(host);
    // Set before the host joins the stage, so the value is in place when the reader starts.
    // Nothing in this test calls show_lesson(); the generation of 1 below shows that the setting
    // loaded the lesson once.
    reader->lesson_file = "set";
    stage->add_screen(host);
    stage->set_current_screen(host);
    // The host has no layout to size its child, so the reader is given the host's area by hand.
    reader->setGeometry(host->rect());
    reader->show();
    frames(1);
    EXPECT_EQ(reader->generation(), 1);
    EXPECT_NE(reader->guided(), nullptr);
}

// The reading view of packaged lessons, light and dark, on a phone: nothing squeezed, overlapping
// or cut, the maths typeset and no tag shown as written.
class LessonScreenLayoutTest : public LessonScreenTest, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(LessonScreenLayoutTest, ReadingViewFits) {
    const auto [file, light] = GetParam();
    // Undoes the override from SetUp(), under which the packaged lessons would not be found.
    Paths::set_packaged_override({});
    // The theme is chosen before the screen opens, so the widgets are built in its colours.
    Services::get<Palette>("Palette")->set_light(light);
    LessonScreen* reader = open_reader();
    reader->show_lesson(file, false, false);
    frames(2);
    EXPECT_EQ(reader->text_colour().name(), light ? "#2d2d2d" : "#eceef4");
    auto* scroll = reader->findChild<QScrollArea*>("Scroll");
    const int full = scroll->widget()->height();
    EXPECT_GT(full, stage->height());  // a long lesson scrolls
    // Checks run at four scroll positions, because a fault further down can't be seen from the
    // top. The last value is beyond the scroll bar's maximum, which is the content height less the
    // viewport, and setValue() clamps it to the bottom.
    for (int at : {0, full / 3, 2 * full / 3, full}) {
        SCOPED_TRACE(at);
        scroll->verticalScrollBar()->setValue(at);
        frames(1);
        // The checks return lists compared with an empty one, so a failure prints the entries
        // found and, through the trace, the scroll position.
        EXPECT_EQ(LayoutCheck::cut_off(reader), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(reader), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(reader), QStringList());
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(reader), QStringList());
    }
    // Without this, the loop over maths lines at the end would pass on an empty list.
    EXPECT_FALSE(shown<MathTeXLabel>(reader->content(), "LessonMathLine").isEmpty());
    for (auto* line : shown<QLabel>(reader->content(), "LessonTextLine")) {
        const QString text = plain(line);
        // Looks for opening and closing forms of the simple tags. The word boundary lets "[b]" and
        // "[color=" match but not a longer word such as "[bar", and the check is made on the
        // visible text, not on the markup.
        EXPECT_FALSE(text.contains(QRegularExpression("\\[/?(b|i|u|s|color|right|center|left|font_size|font)\\b")))
            << qPrintable(text);
    }
    // A label lower than its minimum height would have its formula squeezed by the layout.
    for (auto* math : shown<MathTeXLabel>(reader->content(), "LessonMathLine"))
        EXPECT_GE(math->height(), math->minimumHeight());
}

// Two lessons by two themes make four tests; Bool() yields false first, so dark runs before light
// for each lesson.
INSTANTIATE_TEST_SUITE_P(Packaged, LessonScreenLayoutTest,
                         ::testing::Combine(::testing::Values("2AS_MATH_M3_LESSON", "4AM_MATH_M2_LESSON"), ::testing::Bool()));

}  // namespace
