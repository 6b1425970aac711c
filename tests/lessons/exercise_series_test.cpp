/*
 * Drives the exercise series screen the way a learner does, from the module list through the
 * exercise cards to marks, overlays and the certificate. The fixture turns packaged reads to a
 * folder of the test's own, so a test first writes a manifest, an index and banks there, then
 * opens the screen and presses widgets found by object name. Results are read back from label
 * texts, the profile's XP, the spaced repetition records and the completion state. The layout
 * suites at the end reuse the same fixture with parameters and measure the finished screens.
 */
#include "support/AppFixture.h"
#include "support/FakeResultRoad.h"

#include "engine/Clock.h"
#include "engine/Dialogs.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ComplexPlaneCanvas.h"
#include "lessons/ExerciseSeriesScreen.h"
#include "lessons/SeriesCompletionStore.h"
#include "shell/BackButtonManager.h"
#include "look/Palette.h"
#include "math/MathTeXLabel.h"
#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
using S = ExerciseSeriesScreen;

// Stand-ins for the later panels, registered under their paths.
class TeacherPanel : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object system, so a caller
    // needs no knowledge of this class. It only records its arguments.
    Q_INVOKABLE void setup(const QString& statement, const QString& reference, const QString& id) {
        calls << QStringList{statement, reference, id};
    }
    // Static, so the record can be read without a pointer to the panel and outlives it. SetUp
    // empties it, or calls from an earlier test would be counted.
    static inline QList<QStringList> calls;
};

class CertificatePanel : public QWidget {
    Q_OBJECT
public:
    // Module and deck are joined into one string, so a single comparison checks both, as in
    // "M1|ported/1AS_M1".
    Q_INVOKABLE void open(const QString& module, const QString& deck) { opened << module + "|" + deck; }
    static inline QStringList opened;
};

// Builds a card that counts as a long exercise of 1AS, module M1. An empty id leaves the key out
// altogether instead of storing an empty text. The extra values are merged last and so replace the
// defaults: {"level", "2AS"} moves the card to another year, and a null validation stays in the
// card as null.
json exercise(const std::string& id, const char* question = "احسب", json extra = json::object()) {
    json card = {{"question", question}, {"validation", "ai"}, {"level", "1AS"}, {"module", "M1"}};
    if (!id.empty()) card["id"] = id;
    card.update(extra);
    return card;
}

class ExerciseSeriesTest : public StageFixture {
protected:
    // The base SetUp runs first because the stage and the services used below come from it. The
    // files are written before any series screen is opened, and the test begins on an empty start
    // screen, so each test decides when the series screen is built.
    void SetUp() override {
        StageFixture::SetUp();
        Paths::set_packaged_override(data_path("pkg"));
        index(json::object());  // the packaged index must not leak in
        manifest(nullptr);      // nor the packaged manifest: a "null" one falls back to the scan
        TeacherPanel::calls.clear();
        CertificatePanel::opened.clear();
        ScreenRegistry::instance().add(S::PATH, [] { return new ExerciseSeriesScreen; });
        ScreenRegistry::instance().add("test/Start", [] { return new Screen; });
        learner("1AS", "science_core");
        stage->resize(412, 915);
        stage->show();
        QApplication::setActiveWindow(stage);
        ASSERT_EQ(nav()->change_scene("test/Start"), NavStatus::Success);
        frames(2);
    }
    // The override is lifted before the base class tears down, so that it does not stay in force
    // for the next test.
    void TearDown() override {
        Paths::set_packaged_override({});
        StageFixture::TearDown();
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>("BackButton"); }
    // The name is the same for every call, so two learners differ in year and stream alone. The
    // test with a second learner relies on a change of stream being enough for another key.
    static void learner(const char* year, const char* stream) {
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", year, stream);
    }
    // Takes the bare file name, such as "1AS_M1", which a deck names as "ported/1AS_M1". An ASSERT
    // in a helper leaves just the helper: a failed write marks the test as failed, but the calling
    // test goes on.
    void bank(const QString& name, const json& cards) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/" + name + ".json"), JsonFile::dump_compact(cards)));
    }
    // Replaces the whole file, so the last call wins. That includes a later module_of, which
    // writes a manifest of its own.
    void manifest(const json& value) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + S::MANIFEST), JsonFile::dump_compact(value)));
    }
    void index(const json& value) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + S::INDEX), JsonFile::dump_compact(value)));
    }
    // A module of 1AS whose bank holds the cards; the manifest names it.
    void module_of(std::initializer_list<json> cards) { module_of(json(std::vector<json>(cards))); }
    // The bank's file name and the deck in the manifest are both made from the id and must stay in
    // step, or the screen would look for the cards elsewhere. The title set here is the one
    // certificate_info is later expected to give back.
    void module_of(const json& cards, const char* id = "M1") {
        manifest({{"1AS", {{{"module", id}, {"title", "الدوال"}, {"deck", std::string("ported/1AS_") + id}}}}});
        bank(QString("1AS_") + id, cards);
    }
    // Goes by way of the start screen, so a second call leaves the series screen and enters it
    // again, and files or marks written in between are taken up. Tests therefore use the returned
    // pointer and not the earlier one. Null means that navigation failed or that another kind of
    // screen is showing.
    ExerciseSeriesScreen* open() {
        if (nav()->change_scene("test/Start") != NavStatus::Success) return nullptr;
        frames(2);
        if (nav()->change_scene(S::PATH) != NavStatus::Success) return nullptr;
        frames(2);
        return qobject_cast<ExerciseSeriesScreen*>(stage->current_screen());
    }
    // Opens the first module and lets the batches finish; the self-assessment prompt closed.
    ExerciseSeriesScreen* open_module(int frames_after = 10) {
        // Null is passed on from open() and also returned for an empty module list, so callers
        // assert the result before using it.
        ExerciseSeriesScreen* screen = open();
        if (!screen) return nullptr;
        auto cards = module_cards(screen);
        if (cards.isEmpty()) return nullptr;
        cards.first()->click();
        if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
        // The first six cards are there right after the press and each frame adds up to six more,
        // so the default of ten frames covers 6 + 10 × 6 = 66 cards.
        frames(frames_after);
        return screen;
    }
    // The list is hidden, not destroyed, while a module is open. isVisibleTo leaves out cards
    // hidden through an ancestor below the screen, so the result is empty during the module view.
    static QList<QAbstractButton*> module_cards(QWidget* screen) {
        QList<QAbstractButton*> out;
        for (auto* b : screen->findChildren<QAbstractButton*>("SeriesModuleCard"))
            if (b->isVisibleTo(screen)) out << b;
        return out;
    }
    // A widget given to deleteLater stays a child until the event loop removes it. Without the
    // filter, cards of a view just closed would still be counted.
    static QList<QWidget*> exercise_cards(QWidget* screen) {
        QList<QWidget*> out;
        for (auto* w : screen->findChildren<QWidget*>("SeriesExerciseCard"))
            if (!Node::is_queued_for_deletion(w)) out << w;
        return out;
    }
    // Collects the labels of one object name in the order findChildren gives them, which the tests
    // compare with the expected order. Hidden labels are included; only those waiting for deletion
    // are left out.
    static QStringList texts(QWidget* root, const QString& name) {
        QStringList out;
        for (auto* l : root->findChildren<QLabel*>(name))
            if (!Node::is_queued_for_deletion(l)) out << QString(l->text()).remove(QChar(0x200F));  // the direction mark
        return out;
    }
    // Gives the first match or null, so a missing button can be tested with EXPECT_FALSE. Hidden
    // buttons are returned too, and click() works on them as long as they are enabled, which lets
    // a test press a mark that has already gone from view.
    static QAbstractButton* button(QWidget* root, const QString& name) {
        for (auto* b : root->findChildren<QAbstractButton*>(name))
            if (!Node::is_queued_for_deletion(b)) return b;
        return nullptr;
    }
    // Tests take this value before pressing and compare with start plus the expected gain, so they
    // do not depend on the XP a profile begins with.
    static qint64 xp() { return Services::get<PlayerProfileManager>("Profile")->student_xp(); }
};

// ---- module list ----

TEST_F(ExerciseSeriesTest, WithoutAManifestTheBankFolderGivesTheModules) {
    // Only the current year followed by M and digits, with nothing after them, counts as a module.
    // 1AS_MATH has no digits, 1AS_M3_extra and 1AS_M20x go on after them, and 2AS_M1 belongs to
    // another year. The order is by text, so M10 stands before M2.
    for (const char* name : {"1AS_M1", "1AS_M10", "1AS_M2", "1AS_MATH", "2AS_M1", "1AS_M3_extra", "1AS_M20x"})
        bank(name, json::array());
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    // A scanned module has no title of its own and shows its id. The count of -1 stands for "not
    // known" and leads to the general caption checked below instead of a number.
    EXPECT_EQ(screen->_modules_for_level(),
              json::parse(R"([{"module":"M1","title":"M1","deck":"ported/1AS_M1","long_count":-1},
                             {"module":"M10","title":"M10","deck":"ported/1AS_M10","long_count":-1},
                             {"module":"M2","title":"M2","deck":"ported/1AS_M2","long_count":-1}])"));
    EXPECT_EQ(texts(screen, "SeriesModuleTitle"), (QStringList{"M1", "M10", "M2"}));
    EXPECT_EQ(texts(screen, "SeriesModuleCaption"), QStringList(3, "تمارين هذا المحور"));
    for (auto* card : module_cards(screen)) EXPECT_TRUE(Node::get_meta(card, "series_module").toBool());
}

TEST_F(ExerciseSeriesTest, TheManifestWinsUnlessItsYearIsEmptyOrBroken) {
    // The one bank a scan can find. A title of M4 in the cases below therefore shows that the
    // manifest was passed over.
    bank("1AS_M4", json::array());
    struct Case {
        const char* name;
        QByteArray manifest;
        QStringList titles, captions;
    };
    // In the first case the 7 is dropped and the order of the file is kept. The entry without a
    // title shows its id, a count of 3 appears in the caption, and a count of 0 gives the "coming
    // soon" caption. In the other cases the year has no usable list, and M4 comes from the scan.
    const Case cases[] = {
        {"entries in order, a non-object skipped",
         R"({"1AS":[{"module":"M2","title":"المتتاليات","long_count":3},7,{"module":"M1","long_count":0}]})",
         {"المتتاليات", "M1"}, {"3 تمرين Qalamiro Mobile", "قريبًا — ستُضاف التمارين"}},
        {"an empty year falls back to the scan", R"({"1AS":[],"2AS":[{"module":"M9"}]})", {"M4"}, {"تمارين هذا المحور"}},
        {"a year that is no list", R"({"1AS":{"module":"M2"}})", {"M4"}, {"تمارين هذا المحور"}},
        {"broken JSON", R"({"1AS":[)", {"M4"}, {"تمارين هذا المحور"}},
        {"a list at the root", R"([{"module":"M2"}])", {"M4"}, {"تمارين هذا المحور"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written as raw bytes and not through manifest(), because the broken case could not be
        // produced from a json value.
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + S::MANIFEST), c.manifest));
        ExerciseSeriesScreen* screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(texts(screen, "SeriesModuleTitle"), c.titles);
        EXPECT_EQ(texts(screen, "SeriesModuleCaption"), c.captions);
    }
}

// Packaged files are data, not code: odd values give defaults, never a crash or a path.
TEST_F(ExerciseSeriesTest, HostileManifestAndIndexValuesFallBackToDefaults) {
    // A module that is no text gives an empty title, and a null title gives way to the id. Counts
    // of "abc" and -5 are treated as not known, while 1e300 is held at 1000000000000000. One deck
    // is a path leading out of the folder, another is 5000 characters long.
    manifest({{"1AS",
               {{{"module", 12}, {"title", {"x"}}, {"long_count", "abc"}},
                {{"module", "M1"}, {"title", nullptr}, {"deck", "../../../etc/passwd"}, {"long_count", 1e300}},
                {{"module", "M2"}, {"deck", std::string(5000, 'd')}, {"long_count", -5}}}}});
    // The null and the empty list beside the card are dropped, which leaves one exercise for M1.
    // Its tier, difficulty and base_xp all have the wrong kind of value.
    index({{"1AS", {{"M1", {exercise("i", "?", {{"tier", "كثير"}, {"difficulty", {{"x", 1}}}, {"base_xp", "مئة"}}), nullptr, json::array()}}}}});
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(texts(screen, "SeriesModuleTitle"), (QStringList{"", "M1", "M2"}));
    EXPECT_EQ(texts(screen, "SeriesModuleCaption"),
              (QStringList{"تمارين هذا المحور", "1000000000000000 تمرين Qalamiro Mobile", "تمارين هذا المحور"}));
    QAbstractButton* m1 = module_cards(screen)[1];
    m1->click();
    m1->click();  // a second press in the same frame: one view
    if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
    frames(3);
    // The single card is the one from the index; the deck with the outside path has added none and
    // has not kept the module from opening.
    ASSERT_EQ(exercise_cards(screen).size(), 1);
    const qint64 start = xp();
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    EXPECT_EQ(xp(), start + 10);  // a base_xp that is no number pays the default
}

TEST_F(ExerciseSeriesTest, AThirdYearStreamSeesOnlyItsModules) {
    json entries = json::array();
    for (const char* id : {"M1", "M5", "M9", "LETTRES", "ECO", "X7"}) entries.push_back({{"module", id}});
    manifest({{"3AS", entries}});
    learner("3AS", "economy_management");
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    // Each stream loses the modules of the others: M1, M5 and M9 go for economy, ECO goes for
    // mathematics, and LETTRES goes for both. X7 stays in both lists, so an id tied to no stream
    // is shown and not dropped.
    EXPECT_EQ(texts(screen, "SeriesModuleTitle"), (QStringList{"ECO", "X7"}));
    learner("3AS", "mathematics");
    EXPECT_EQ(texts(open(), "SeriesModuleTitle"), (QStringList{"M1", "M5", "M9", "X7"}));
}

TEST_F(ExerciseSeriesTest, TheExamStyleFollowsTheYear) {
    learner("4AM", "common_core");
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->_exam_style(), "BEM");
    // value(0) gives an empty text when the label is missing, so the expectation fails cleanly
    // instead of reading past the end of the list.
    EXPECT_TRUE(texts(screen, "SeriesSubtitle").value(0).contains("BEM"));
    learner("2AS", "mathematics");
    EXPECT_EQ(open()->_exam_style(), "البكالوريا");
}

// ---- the exercises of a module ----

TEST_F(ExerciseSeriesTest, TheIndexAndTheBankMakeOneListWithoutRepeats) {
    // Two index cards have no id. They cannot be told apart as repeats, so both have to survive
    // the merging, while the bare 5 is dropped.
    index({{"1AS",
            {{"M1",
              {exercise("shared", "من الفهرس"), exercise(""), exercise(""), 5, exercise("i2")}}}}});
    // The first card repeats an id from the index and the last repeats b1 from this bank; both
    // must go. Of the rest, "ai" and "input" count as long exercises, whereas mcq, free, a null
    // validation and a missing one do not. The card of 2AS is left out because of its year.
    module_of({exercise("shared", "من البنك"), exercise("b1"), exercise("mcq", "?", {{"validation", "mcq"}}),
               exercise("none", "?", {{"validation", nullptr}}), exercise("free", "?", {{"validation", "free"}}),
               json::object({{"id", "plain"}, {"question", "?"}}), exercise("in", "?", {{"validation", "input"}}),
               exercise("other_year", "?", {{"level", "2AS"}}), exercise("b1", "نسخة")});
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    // Index entries come first and win over the bank, hence the question text of "shared" is the
    // one from the index. The two cards without id appear as empty texts.
    const json list = screen->_long_exercises("M1", "ported/1AS_M1");
    QStringList ids;
    for (const json& card : list) ids << SeriesCompletionStore::card_id(card);
    EXPECT_EQ(ids, (QStringList{"shared", "", "", "i2", "b1", "in"}));
    EXPECT_EQ(list[0]["question"], "من الفهرس");
    // No deck: the index alone.
    EXPECT_EQ(screen->_long_exercises("M1", "").size(), 4u);
}

TEST_F(ExerciseSeriesTest, EasyOrHard) {
    struct Case {
        json card;
        bool hard;
    };
    // A word for easy or hard decides on its own, whatever its letter case, so "Easy" with tier 9
    // is still easy. Otherwise the tier decides, and 3 or more is hard: "4" as text and 3.7 both
    // count, 2 does not. With neither, or with a number as difficulty and tier 1, the card is
    // easy.
    const Case cases[] = {
        {{{"difficulty", "HARD"}}, true},
        {{{"difficulty", "صعب"}}, true},
        {{{"difficulty", "medium"}, {"tier", 3}}, true},
        {{{"difficulty", "medium"}, {"tier", "4"}}, true},
        {{{"difficulty", "medium"}, {"tier", 2}}, false},
        {json::object(), false},
        {{{"tier", 3.7}}, true},
        {{{"difficulty", "سهل"}, {"tier", 5}}, false},
        {{{"difficulty", "Easy"}, {"tier", 9}}, false},
        {{{"difficulty", 3}, {"tier", 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(S::_is_hard(c.card), c.hard) << c.card.dump();
}

TEST_F(ExerciseSeriesTest, CardsAreBuiltSixAFrameAndBackStopsTheBuild) {
    // Eleven empty banks and M1 make twelve modules, enough for the list to be taller than the
    // stage, so there is a scroll position to remember.
    for (int m = 2; m <= 12; ++m) bank(QString("1AS_M%1").arg(m), json::array());
    json cards = json::array();
    // The first seven cards are easy by tier and the other six hard, 13 in all. That takes three
    // batches, 6 + 6 + 1, so the last one is a partial batch.
    for (int i = 0; i < 13; ++i) cards.push_back(exercise("e" + std::to_string(i), "?", {{"tier", i < 7 ? 1 : 3}}));
    bank("1AS_M1", cards);
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    QList<QAbstractButton*> list = module_cards(screen);
    ASSERT_EQ(list.size(), 12);
    frames(2);
    screen->scroll_view()->verticalScrollBar()->setValue(120);
    // Read back instead of assuming 120, because a scroll bar holds its value within its range and
    // the list may allow less.
    const int offset = screen->scroll_view()->verticalScrollBar()->value();
    ASSERT_GT(offset, 0);

    list.first()->click();
    EXPECT_TRUE(screen->module_view_open());
    // The module view starts at the top, although both views use the same scroll area; the list's
    // own offset has to be kept aside until the way back.
    EXPECT_EQ(screen->scroll_view()->verticalScrollBar()->value(), 0);
    if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
    // The first batch is built within the press itself, before any frame has passed. The two after
    // it take one frame each.
    EXPECT_EQ(exercise_cards(screen).size(), 6);
    frames(1);
    EXPECT_EQ(exercise_cards(screen).size(), 12);
    frames(1);
    EXPECT_EQ(exercise_cards(screen).size(), 13);
    EXPECT_EQ(texts(screen, "SeriesGroupHeading"), (QStringList{"🟢 المستوى السهل  —  7 تمرين", "🔴 المستوى الصعب  —  6 تمرين"}));
    EXPECT_TRUE(texts(screen, "SeriesModuleSubtitle").value(0).startsWith("13 تمرين (7 سهل + 6 صعب)"));

    // The back key returns to the list.
    frames(2);
    // The key goes through the back manager here. The screen must use it up by closing the module,
    // so the current screen stays the same and the list returns to its old offset.
    nav()->go_back();
    frames(12);
    EXPECT_FALSE(screen->module_view_open());
    EXPECT_EQ(stage->current_screen(), screen);
    EXPECT_EQ(screen->scroll_view()->verticalScrollBar()->value(), offset);

    // Again, and back right after the first batch: the rest is never built, into the list or
    // anywhere else.
    module_cards(screen).first()->click();
    EXPECT_EQ(exercise_cards(screen).size(), 6);
    // True says that the screen used the key itself. Calling it directly, with no frame since the
    // press, leaves seven cards unbuilt at the moment the view closes.
    EXPECT_TRUE(screen->consume_system_back());
    frames(4);
    EXPECT_EQ(exercise_cards(screen).size(), 0);
    EXPECT_EQ(module_cards(screen).size(), 12);  // the same list, not rebuilt
    // The pointer is compared, not only the count: the list was hidden and shown again, so the
    // very same cards are back.
    EXPECT_EQ(module_cards(screen).first(), list.first());
    EXPECT_EQ(screen->scroll_view()->verticalScrollBar()->value(), offset);
    // With the list showing there is nothing left to close. False leaves the key to the
    // navigation, which can then leave the screen.
    EXPECT_FALSE(screen->consume_system_back());
}

TEST_F(ExerciseSeriesTest, AModuleWithoutExercisesSaysSo) {
    // The entry has neither a deck nor an exercise in the index. The module can still be opened
    // and shows a notice in place of cards, and the line on certificate progress is not built at
    // all.
    manifest({{"1AS", {{{"module", "M1"}, {"long_count", 0}}}}});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    EXPECT_EQ(texts(screen, "SeriesNotice"), QStringList{"لا توجد تمارين Qalamiro Mobile في هذا المحور بعد."});
    EXPECT_FALSE(screen->findChild<QLabel*>("SeriesCertificateProgress"));
}

// ---- the card ----

TEST_F(ExerciseSeriesTest, StatementLayout) {
    struct Case {
        const char* name;
        QString raw, formatted;
    };
    // Markers start a new line only outside $…$. A decimal such as 3.5 stays whole, while "2. " in
    // mid-sentence moves to its own line, and a marker already at the start of a line gets no
    // second break. Long maths is split by the length between the dollar signs: 54 letters and the
    // six characters of \qquad make 60 and stay, 55 make 61 and are split, here leaving an empty
    // second formula. Text of spaces alone comes back unchanged.
    const Case cases[] = {
        {"title line", "التمرين الأول: لتكن الدالة f", "التمرين الأول:\nلتكن الدالة f"},
        {"title over 60 characters is left", "تمرين " + QString(61, 'a') + ": x", "تمرين " + QString(61, 'a') + ": x"},
        {"inline sub-questions", "لتكن f. 1) احسب f(0) 2) ادرس تغيراتها", "لتكن f.\n1) احسب f(0)\n2) ادرس تغيراتها"},
        {"a decimal is not split", "القيمة 3.5 تقريبية", "القيمة 3.5 تقريبية"},
        {"number and period in a sentence", "نجد 2. وهكذا", "نجد\n2. وهكذا"},
        {"a marker already on its line", "المعطيات:\n1) احسب", "المعطيات:\n1) احسب"},
        {"Arabic letters", "لدينا: أ) الأول ب) الثاني", "لدينا:\nأ) الأول\nب) الثاني"},
        {"circled numbers", "احسب ① الحد ② المجموع", "احسب\n① الحد\n② المجموع"},
        {"arrows", "نتيجة ▶ ثم ▶" + QString(QChar(0xFE0F)) + " خلاصة", "نتيجة\n▶ ثم\n\n▶" + QString(QChar(0xFE0F)) + " خلاصة"},
        {"markers inside maths stay", "احسب $f(x) = 1) 2) $ الآن", "احسب $f(x) = 1) 2) $ الآن"},
        {"blank lines and indents", "أ\n\n\n\n   ب  \n\tج", "أ\n\nب\nج"},
        {"stars, returns and dots", "**مهم**\r\n$1, \\dots, n$ و $\\ldots$", "مهم\n$1, …, n$ و $…$"},
        {"60 characters of maths stay", "$" + QString(54, 'a') + "\\qquad$", "$" + QString(54, 'a') + "\\qquad$"},
        {"61 characters are split", "$" + QString(55, 'a') + "\\qquad$", "$" + QString(55, 'a') + "$\n$$"},
        {"a long list", "$" + QString(60, 'x') + "\\;,\\;y$", "$" + QString(60, 'x') + "$\n$y$"},
        {"blank", "   ", "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S::_format_statement(c.raw), c.formatted);
    }
    // Both calls give the input back. A bad pattern, or a replacement that would leave nothing,
    // must not cost the pupil the statement.
    EXPECT_EQ(S::_safe_sub("(", "نص", "x"), "نص");   // a pattern that does not compile
    EXPECT_EQ(S::_safe_sub(".*", "نص", ""), "نص");  // would empty the text
}

TEST_F(ExerciseSeriesTest, OneMarkerIsShortTwoAreLinked) {
    struct Case {
        QString raw;
        bool linked;
    };
    // Two markers are needed, either numbers or letters, on one line or on two. In "x1) y2)" each
    // digit follows a letter, so neither counts as a marker.
    const Case cases[] = {{"احسب 1) الحد", false}, {"احسب 1) الحد 2) المجموع", true}, {"1. أ\n2. ب", true},
                          {"أ) الأول ب) الثاني", true}, {"x1) y2)", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(S::_is_linked_statement(c.raw), c.linked) << c.raw.toStdString();
    // The same two statements again through the built cards: one marker gives the caption for a
    // short drill, two give the one for a task with several questions.
    module_of({exercise("a", "احسب 1) الحد"), exercise("b", "احسب 1) الحد 2) المجموع")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    EXPECT_EQ(texts(screen, "SeriesCardKind"), (QStringList{"تدريب مهاري قصير", "تمرين متعدد الأسئلة — نظّم الحل وعلّل"}));
}

TEST_F(ExerciseSeriesTest, TheReferenceSolution) {
    struct Case {
        const char* name;
        json card;
        QString reference;
    };
    // Steps are trimmed and empty ones dropped. A step given as an object gets a bullet, with its
    // rule in brackets after it, while a plain value such as 7 is written as it is. The value of
    // answer_spec follows on a line of its own, as a whole number, a decimal or text. A card with
    // neither gives an empty text.
    const Case cases[] = {
        {"texts and a value", {{"solution_steps", {" $x=2$ ", "", "$x^2=4$"}}, {"answer_spec", {{"value", 4}}}},
         "$x=2$\n$x^2=4$\nالجواب النهائي: 4"},
        {"steps with rules", {{"solution_steps", {{{"text", "نشتق"}, {"rule", " السلسلة "}}, {{"text", " "}}, 7}}},
         "• نشتق  (السلسلة)\n7"},
        {"one text", {{"solution_steps", "  الحل  "}, {"answer_spec", {{"value", "1/2"}}}}, "الحل\nالجواب النهائي: 1/2"},
        {"a decimal value", {{"answer_spec", {{"value", 2.5}}}}, "الجواب النهائي: 2.5"},
        {"nothing, no saved solutions", {{"id", "x"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S::_reference_solution(c.card), c.reference);
    }
}

TEST_F(ExerciseSeriesTest, ArgandDataAndItsOverlay) {
    // Segments only join points by their index, so without points there is no figure, and an empty
    // object is returned.
    EXPECT_EQ(S::_argand_from_card({{"argand", {{"segments", {{0, 1}}}}}}), json::object());
    EXPECT_EQ(S::_argand_from_card({{"argand", "x"}}), json::object());
    // Turns the card's form into the one the canvas takes: re and im become the pair z, and a
    // missing colour is filled in. The 5 among the points and the segment with one end are
    // dropped. A circle without data gets its centre at the origin and radius 1.
    const json figure = S::_argand_from_card(
        {{"argand", {{"points", {{{"re", 3}, {"im", 4}, {"label", "A"}}, 5}}, {"segments", {{0, 0}, {1}}}, {"circles", {json::object()}}}}});
    EXPECT_EQ(figure, json::parse(R"({"points":[{"z":[3.0,4.0],"label":"A","color":"#ffd27c"}],"segments":[[0,0]],
                                   "circles":[{"c":[0.0,0.0],"r":1.0}]})"));

    module_of({exercise("plain"), exercise("figure", "?", {{"argand", {{"points", {{{"re", 1}, {"im", 1}}}}}}}),
               exercise("segments", "?", {{"argand", {{"segments", {{0, 1}}}}}})});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    const QList<QWidget*> cards = exercise_cards(screen);
    ASSERT_EQ(cards.size(), 3);
    // Three cards, one usable figure: the card without argand and the one with segments alone get
    // no button.
    EXPECT_FALSE(button(cards[0], "SeriesArgandButton"));
    EXPECT_FALSE(button(cards[2], "SeriesArgandButton"));
    QAbstractButton* open_plane = button(cards[1], "SeriesArgandButton");
    ASSERT_TRUE(open_plane);
    open_plane->click();
    // A second press before any frame must find the overlay already there and not stack another on
    // top, as the count below shows.
    open_plane->click();  // the same frame
    EXPECT_EQ(screen->findChildren<QWidget*>(S::COMPLEX_PLANE_OVERLAY).size(), 1);
    auto* canvas = screen->findChild<ComplexPlaneCanvas*>();
    ASSERT_TRUE(canvas);
    // A single point at 1 + i lies well inside the least view, from -4 to 4 both ways, so the
    // bounds do not grow.
    EXPECT_EQ(canvas->_bounds(), QRectF(-4, -4, 8, 8));
    frames(2);
    nav()->go_back();
    frames(12);
    EXPECT_FALSE(screen->findChild<ComplexPlaneCanvas*>());
    EXPECT_TRUE(screen->module_view_open());  // the overlay closed first
}

TEST_F(ExerciseSeriesTest, TheSmartTeacherShowsOnlyOnceRegisteredAndOpensOnce) {
    module_of({exercise("a", "احسب 1) ...", {{"hint", "فكّر"}, {"answer_spec", {{"value", 4}}}}), exercise("b", "?", {{"hint", " "}})});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    // No panel is registered under the teacher's path yet, so the cards were built without its
    // button. The hint does not depend on that.
    EXPECT_FALSE(button(screen, "SeriesTeacherButton"));
    EXPECT_EQ(screen->findChildren<QAbstractButton*>("SeriesHintButton").size(), 1);  // a blank hint has none

    // Registering does not change cards that already exist. The module is opened again so that
    // they are built with the path known.
    ScreenRegistry::instance().add(S::SMART_TEACHER_PATH, [] { return new TeacherPanel; });
    screen = open_module();
    ASSERT_TRUE(screen);
    QWidget* card = exercise_cards(screen).first();
    auto* hint = card->findChild<QWidget*>("SeriesHint");
    ASSERT_TRUE(hint);
    // isHidden looks at the widget's own state and not at its parents, so the result holds even if
    // the card is scrolled out of view.
    EXPECT_TRUE(hint->isHidden());
    button(card, "SeriesHintButton")->click();
    EXPECT_FALSE(hint->isHidden());
    button(card, "SeriesHintButton")->click();
    EXPECT_TRUE(hint->isHidden());

    QAbstractButton* teacher = button(card, "SeriesTeacherButton");
    ASSERT_TRUE(teacher);
    teacher->click();
    teacher->click();
    EXPECT_EQ(screen->findChildren<QWidget*>(S::SMART_TEACHER_OVERLAY).size(), 1);
    ASSERT_EQ(TeacherPanel::calls.size(), 1);
    // The panel gets the statement as written, without the line break the layout would put before
    // "1)", then the reference solution built from answer_spec, and the id.
    EXPECT_EQ(TeacherPanel::calls[0], (QStringList{"احسب 1) ...", "الجواب النهائي: 4", "a"}));
    frames(2);
    nav()->go_back();
    frames(12);
    EXPECT_TRUE(screen->findChildren<QWidget*>(S::SMART_TEACHER_OVERLAY).isEmpty());
    EXPECT_TRUE(screen->module_view_open());
    EXPECT_EQ(stage->current_screen(), screen);
}

// ---- marks ----

TEST_F(ExerciseSeriesTest, MasteredMarksPayOncePerDay) {
    // The first card has no base_xp and pays the default of 10, the second pays 25, so both
    // together give 35.
    module_of({exercise("a"), exercise("b", "?", {{"base_xp", 25}})});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    const qint64 start = xp();
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    EXPECT_EQ(xp(), start + 10);
    QWidget* second = exercise_cards(screen)[1];
    button(second, "SeriesMastered")->click();
    button(second, "SeriesMastered")->click();  // hidden by the first press: ignored
    EXPECT_EQ(xp(), start + 35);
    EXPECT_TRUE(second->findChild<QWidget*>("SeriesMarkRow")->isHidden());
    EXPECT_EQ(texts(second, "SeriesNote"), QStringList{"✔ تم تسجيل تقدّمك في لوحة المتعلّم."});

    // Opened anew, the card remembers its mark and offers to change it. Marking it again on the
    // same day is accepted but pays nothing, so the total stays at 35.
    screen = open_module();  // the same day
    EXPECT_EQ(texts(exercise_cards(screen)[0], "SeriesPrompt"), QStringList{"تقييمك السابق: أتقنته ✓ — يمكنك تغييره."});
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    EXPECT_EQ(xp(), start + 35);
    // A whole day forward reaches another date whatever the hour the test started. The first card
    // then pays its 10 again, which makes 45.
    Clock::instance().advance_ms(24 * 3600 * 1000);
    screen = open_module();
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    EXPECT_EQ(xp(), start + 45);
}

TEST_F(ExerciseSeriesTest, AReviewMarkThenMasteredTheSameDayPaysNothing) {
    module_of({exercise("a")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    const qint64 start = xp();
    // The review mark already uses up the day's reward for this exercise, although it pays nothing
    // itself.
    button(exercise_cards(screen)[0], "SeriesReview")->click();
    screen = open_module();
    EXPECT_EQ(texts(exercise_cards(screen)[0], "SeriesPrompt"), QStringList{"تقييمك السابق: سأراجعه — يمكنك المحاولة من جديد."});
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    EXPECT_EQ(xp(), start);
    auto* srs = Services::get<SpacedRepetitionManager>("SRS");
    // Pay and record are separate: both marks are in the record, two seen and one correct, even
    // though no XP was given for the second.
    EXPECT_EQ(srs->get_record("a").value("seen", 0), 2);
    EXPECT_EQ(srs->get_record("a").value("correct", 0), 1);
}

TEST_F(ExerciseSeriesTest, MasteringAnExerciseGotWrongBeforeCountsAsACorrectedMistake) {
    // The stage becomes the parent and deletes both fakes with itself. They are added before the
    // screen is opened, so the marks report to them.
    auto* fake = new FakeGamification;
    fake->setParent(stage);
    Services::add("Gamification", fake);
    auto* badges = new FakeBadges;
    badges->setParent(stage);
    Services::add("Achievements", badges);
    auto* srs = Services::get<SpacedRepetitionManager>("SRS");
    // Leaves one wrong answer in the record. The latest answer is right, so it is the count, 3
    // seen against 2 correct, that shows an earlier mistake.
    for (bool right : {true, false, true}) srs->record_result("a", right);  // 3 seen, 2 correct
    module_of({exercise("a", "?", {{"module_title", "الدوال"}}), exercise("b")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    button(exercise_cards(screen)[1], "SeriesReview")->click();
    // For the first card the corrected mistake is the only event, with no card_reviewed beside it.
    // The topic is the card's module_title where there is one; the second card has none, and its
    // module id is used.
    EXPECT_EQ(fake->events, (QStringList{"mistake_corrected|الدوال|a|1", "card_reviewed|M1|b|1"}));
    // One entry for each of the two marks, the review included.
    EXPECT_EQ(badges->log.size(), 2);
}

TEST_F(ExerciseSeriesTest, TheReasonPickerRecordsTheReason) {
    module_of({exercise("a"), exercise("b")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    QWidget* card = exercise_cards(screen)[0];
    button(card, "SeriesReview")->click();
    // The picker appears within the press, before any frame. The review itself is recorded whether
    // or not a reason is picked.
    EXPECT_TRUE(card->findChild<QWidget*>("SeriesReasonPicker"));
    button(card, "SeriesReason_sign")->click();
    // The first choice closes the picker, but its widgets last until the next frame, so a second
    // press can still reach the button and must change nothing.
    button(card, "SeriesReason_sign")->click();  // the picker is on its way out
    frames(1);
    EXPECT_FALSE(card->findChild<QWidget*>("SeriesReasonPicker"));
    EXPECT_EQ(texts(card, "SeriesNote"), QStringList{"سيُعاد هذا التمرين قريبًا. السبب المسجّل: خطأ في الإشارة"});
    const json record = Services::get<SpacedRepetitionManager>("SRS")->get_record("a");
    // The whole record is searched as text, so the test does not fix the field in which the reason
    // is kept.
    EXPECT_EQ(record.dump().find("sign") != std::string::npos, true);
    // Left untouched: no reason.
    button(exercise_cards(screen)[1], "SeriesReview")->click();
    // The second picker is left open. The mark counts, but no reason may be made up for it.
    EXPECT_EQ(Services::get<SpacedRepetitionManager>("SRS")->get_record("b").dump().find("sign"), std::string::npos);
}

TEST_F(ExerciseSeriesTest, AnExerciseWithoutIdCannotBeMarked) {
    ScreenRegistry::instance().add(S::CERTIFICATE_PATH, [] { return new CertificatePanel; });
    module_of({exercise(""), exercise("b")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    const qint64 start = xp();
    QWidget* card = exercise_cards(screen)[0];
    // Without an id there is nothing to store a mark under. Both presses are refused: no XP is
    // paid, and the row of marks stays so the card does not look done.
    button(card, "SeriesMastered")->click();
    button(card, "SeriesReview")->click();
    EXPECT_EQ(xp(), start);
    EXPECT_FALSE(card->findChild<QWidget*>("SeriesMarkRow")->isHidden());
    // One card without an id is enough to make the count for the whole module unknown. A message
    // takes the place of a number that would be wrong.
    EXPECT_EQ(texts(screen, "SeriesCertificateProgress"),
              QStringList{"تعذّر التحقق من تقدم الشهادة. تحقق من الحساب وحاول مجددًا."});
    // Marking the other card is allowed but does not bring the count back.
    button(exercise_cards(screen)[1], "SeriesMastered")->click();
    EXPECT_EQ(texts(screen, "SeriesCertificateProgress"),
              QStringList{"تعذّر التحقق من تقدم الشهادة. تحقق من الحساب وحاول مجددًا."});
    button(screen, "SeriesCertificateButton")->click();
    // With the progress unknown, the button explains the problem in a dialog and leaves the
    // certificate panel closed, although it is registered.
    auto* dialog = screen->findChild<AcceptDialog*>("SeriesCertificateDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), "تعذّر التحقق من التقدم لهذا الحساب والمحور. تأكد من هويتك وحاول مجددًا.");
    EXPECT_TRUE(CertificatePanel::opened.isEmpty());
}

TEST_F(ExerciseSeriesTest, FiveOfFiveOpensTheCertificateAndOneBackShowsTheWay) {
    ScreenRegistry::instance().add(S::CERTIFICATE_PATH, [] { return new CertificatePanel; });
    json cards = json::array();
    for (int i = 0; i < 5; ++i) cards.push_back(exercise("e" + std::to_string(i)));
    module_of(cards);
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    // The lambda holds the variable screen by reference, so after open_module assigns a new screen
    // further down it reads from that one.
    const auto progress = [&] { return texts(screen, "SeriesCertificateProgress").value(0); };
    EXPECT_TRUE(progress().startsWith("تقدم الشهادة: 0 من 5 "));
    // Five marks take the line from 0 of 5 to 5 of 5 without opening the module again; it is
    // brought up to date after a mark.
    for (QWidget* card : exercise_cards(screen)) button(card, "SeriesMastered")->click();
    EXPECT_TRUE(progress().startsWith("تقدم الشهادة: 5 من 5 "));
    const QVariantMap info = screen->certificate_info("M1", "ported/1AS_M1");
    // The whole map is compared, so an added or missing key fails as well. The title comes from
    // the manifest entry.
    EXPECT_EQ(info, (QVariantMap{{"ok", true}, {"done", 5}, {"total", 5}, {"complete", true}, {"title", "الدوال"}}));
    button(screen, "SeriesCertificateButton")->click();
    EXPECT_EQ(CertificatePanel::opened, QStringList{"M1|ported/1AS_M1"});
    // The panel is a child of the series screen and so goes with it; no scene change takes place.
    EXPECT_EQ(screen->findChild<CertificatePanel*>()->parentWidget(), screen);

    screen = open_module();
    // A review mark on a mastered exercise takes the mastery back, so the count drops from 5 to 4
    // and the certificate is closed again.
    button(exercise_cards(screen)[2], "SeriesReview")->click();
    EXPECT_TRUE(progress().startsWith("تقدم الشهادة: 4 من 5 "));
    button(screen, "SeriesCertificateButton")->click();
    // The second press must not open a second dialog, which the count of one below checks.
    button(screen, "SeriesCertificateButton")->click();
    const auto dialogs = screen->findChildren<AcceptDialog*>("SeriesCertificateDialog");
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->title(), "خطوة بخطوة نحو الشهادة");
    EXPECT_TRUE(dialogs[0]->text().startsWith("للحصول على الشهادة"));
    frames(2);
    nav()->go_back();  // closes the dialog before the module view
    frames(12);
    EXPECT_TRUE(screen->findChildren<AcceptDialog*>("SeriesCertificateDialog").isEmpty());
    EXPECT_TRUE(screen->module_view_open());
    // A deck that is not the entry's, a module no longer listed.
    EXPECT_EQ(screen->certificate_info("M1", "ported/other"), (QVariantMap{{"ok", false}, {"complete", false}}));
    // Module and deck must both match an entry of the current manifest. If not, the answer holds
    // only ok and complete, both false, with no counts that could be taken for real ones.
    EXPECT_EQ(screen->certificate_info("M7", "ported/1AS_M7"), (QVariantMap{{"ok", false}, {"complete", false}}));
}

TEST_F(ExerciseSeriesTest, ASecondLearnerNeitherWritesNorSeesTheFirstOnesMarks) {
    module_of({exercise("a"), exercise("b")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    const QString first = screen->certificate_owner();
    // The owner belongs to the learner who was current when the screen was opened, and it is kept
    // in first to look up that learner's state at the end.
    ASSERT_EQ(first, AdaptiveChainStore::context());
    // The profile changes while the screen stays open, so its cards still belong to the first
    // learner.
    learner("1AS", "letters_core");  // another stream: another key
    const qint64 start = xp();
    // The press is refused as a whole: no XP for the new learner, the marks stay visible, and
    // certificate_info reports no valid progress.
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    EXPECT_EQ(xp(), start);
    EXPECT_FALSE(exercise_cards(screen)[0]->findChild<QWidget*>("SeriesMarkRow")->isHidden());
    EXPECT_FALSE(screen->certificate_info("M1", "ported/1AS_M1").value("ok").toBool());
    // Nothing has been written under the first key either; its list of modules is still empty.
    EXPECT_EQ(SeriesCompletionStore::load_state(first)["modules"], json::object());
}

TEST_F(ExerciseSeriesTest, ADamagedCompletionFileStillCountsTheReviewButSaysTheProgressWasNotSaved) {
    module_of({exercise("a")});
    ExerciseSeriesScreen* screen = open_module();
    ASSERT_TRUE(screen);
    const QString path = SeriesCompletionStore::file_path(screen->certificate_owner());
    // Damaged only after the module was opened, so the cards are already built and the fault first
    // shows when the mark is saved. The text is cut off and is not valid JSON.
    ASSERT_TRUE(Files::atomic_write(path, "{\"owner\": 12"));
    const qint64 start = xp();
    button(exercise_cards(screen)[0], "SeriesMastered")->click();
    // The review and its reward do not wait for the completion file: the 10 XP are paid although
    // the progress cannot be stored, and the note tells the pupil both.
    EXPECT_EQ(xp(), start + 10);
    EXPECT_EQ(texts(screen, "SeriesNote"), QStringList{"تم تسجيل تقييمك، لكن تعذّر حفظ تقدم الشهادة. أعد المحاولة لاحقًا."});
    EXPECT_EQ(texts(screen, "SeriesCertificateProgress"),
              QStringList{"تعذّر التحقق من تقدم الشهادة. تحقق من الحساب وحاول مجددًا."});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The damaged file must be left byte for byte as it was. Replacing it with a fresh state would
    // lose whatever could still be read from it.
    EXPECT_EQ(f.readAll(), "{\"owner\": 12");
}

// ---- layout ----

enum class View { List, Module, Marked, Argand };

// Adds parameters to the fixture above and inherits its SetUp. The tests written for the base
// class are not run again for this one.
class ExerciseSeriesLayoutTest : public ExerciseSeriesTest, public ::testing::WithParamInterface<std::tuple<View, QSize, bool>> {};

// The sample manifest and index over the packaged banks, at phone sizes in both modes: nothing
// squeezed, stacked on its neighbour or cut at the sides.
TEST_P(ExerciseSeriesLayoutTest, FitsWithoutSqueezingOrClipping) {
    const auto [view, size, light] = GetParam();
    // The samples replace the empty index and the null manifest that SetUp wrote, and they have to
    // be in place before open().
    for (const QString& name : {S::MANIFEST, S::INDEX}) {
        QFile sample(source_path("tests/fixtures/series/" + name));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + name), sample.readAll()));
    }
    Services::get<Palette>("Palette")->set_light(light);
    frames(3);  // the current screen is rebuilt in the new mode
    learner("3AS", "mathematics");
    stage->resize(size);
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    QWidget* root = screen;
    if (view != View::List) {
        QAbstractButton* m6 = nullptr;
        // The module is found by its badge and not by its place, so the order of the sample may
        // change. A missing M6 stops the test at the assertion below.
        for (auto* card : module_cards(screen))
            if (card->findChild<QLabel*>("SeriesModuleBadge")->text() == "M6") m6 = card;
        ASSERT_TRUE(m6);
        m6->click();
        if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
        frames(6);
        const QList<QWidget*> cards = exercise_cards(screen);
        ASSERT_GE(cards.size(), 2);
        if (view == View::Marked) {
            // Two different results at once: a mastered card with its note, and a reviewed card
            // with the reason picker still open.
            button(cards[0], "SeriesMastered")->click();
            button(cards[1], "SeriesReview")->click();
        }
        if (view == View::Argand) {
            QAbstractButton* plane = nullptr;
            // Takes the first card that has a figure; the check on plane keeps a later card from
            // replacing it.
            for (QWidget* card : cards)
                if (!plane) plane = button(card, "SeriesArgandButton");
            ASSERT_TRUE(plane);
            plane->click();
            // From here on only the overlay is measured. The cards beneath it would otherwise
            // count as overlapping it.
            root = screen->findChild<QWidget*>(S::COMPLEX_PLANE_OVERLAY);
            ASSERT_TRUE(root);
        }
    }
    frames(4);
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(root), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(root), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(root), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(root), QStringList());
    for (auto* math : root->findChildren<MathTeXLabel*>())
        if (math->isVisible()) EXPECT_GE(math->height(), math->minimumHeight()) << math->objectName().toStdString();
    // Small stages must not press the figure below its least height.
    if (auto* canvas = root->findChild<ComplexPlaneCanvas*>()) EXPECT_GE(canvas->height(), ComplexPlaneCanvas::MIN_HEIGHT);
}

// Four views, two sizes and two modes make 4 × 2 × 2 = 16 runs.
INSTANTIATE_TEST_SUITE_P(Phones, ExerciseSeriesLayoutTest,
                         ::testing::Combine(::testing::Values(View::List, View::Module, View::Marked, View::Argand),
                                            ::testing::Values(QSize(412, 915), QSize(360, 640)), ::testing::Bool()));

// The packaged manifest and long exercises, one module of each year: every card of the module
// view, long statements and all, fits without squeezing or clipping.
struct PackagedModule {
    const char* year;
    // The stream matters for the third year, where the list is filtered by it: under the wrong one
    // the module would not be listed.
    const char* stream;
    const char* module;
};
class PackagedSeriesLayoutTest : public ExerciseSeriesTest,
                                 public ::testing::WithParamInterface<std::tuple<PackagedModule, QSize, bool>> {};

TEST_P(PackagedSeriesLayoutTest, EveryCardOfAModuleFits) {
    const auto [m, size, light] = GetParam();
    // With the two files from SetUp gone, the packaged manifest and index show through the
    // override again.
    for (const QString& name : {S::MANIFEST, S::INDEX}) ASSERT_TRUE(QFile::remove(data_path("pkg/" + name)));
    Services::get<Palette>("Palette")->set_light(light);
    frames(3);
    learner(m.year, m.stream);
    stage->resize(size);
    ExerciseSeriesScreen* screen = open();
    ASSERT_TRUE(screen);
    // The module list is measured first, while it is still showing; the same checks follow for the
    // open module.
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
    QAbstractButton* card = nullptr;
    for (auto* c : module_cards(screen))
        if (c->findChild<QLabel*>("SeriesModuleBadge")->text() == m.module) card = c;
    ASSERT_TRUE(card) << m.year << " " << m.module;
    card->click();
    if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
    // Twelve frames allow for 6 + 12 × 6 = 78 cards, so the count below is taken after the last
    // batch.
    frames(12);
    const json entries = screen->_modules_for_level();
    std::size_t listed = 0;
    for (const json& e : entries)
        if (e.value("module", "") == m.module) listed = std::size_t(e.value("long_count", 0));
    // The number the manifest promises in its caption must equal the cards built from index and
    // bank. An entry without long_count counts as 0 here and would fail as soon as cards appear.
    EXPECT_EQ(std::size_t(exercise_cards(screen).size()), listed);
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
    for (auto* math : screen->findChildren<MathTeXLabel*>())
        if (math->isVisible()) EXPECT_GE(math->height(), math->minimumHeight()) << math->objectName().toStdString();
}

// One module for each of the four years, at two sizes and in two modes, makes 16 runs.
INSTANTIATE_TEST_SUITE_P(Phones, PackagedSeriesLayoutTest,
                         ::testing::Combine(::testing::Values(PackagedModule{"4AM", "common_core", "M5"},
                                                              PackagedModule{"1AS", "science_core", "M3"},
                                                              PackagedModule{"2AS", "economy_management", "ECO"},
                                                              PackagedModule{"3AS", "mathematics", "M6"}),
                                            ::testing::Values(QSize(412, 915), QSize(360, 640)), ::testing::Bool()));
}  // namespace

#include "exercise_series_test.moc"
