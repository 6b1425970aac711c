/*
 * Drives a SmartTeacher panel against a scripted loopback server and checks what the pupil would
 * read. The text helpers are tested first, without a panel. In the panel tests, text put into
 * _answer goes out through correct_typed(), or a solution is asked for with show_full_solution();
 * once settle_one() has seen the reply through, the result is read from _status, _verdict and
 * _last_output. The service is found by name in the Services registry, so a test registers it
 * before opening the panel. Some tests skip the server and call _on_completed() directly, after
 * setting the fields that mark a request as the panel's own.
 */
#include "AIFixture.h"

#include "engine/Services.h"
#include "math/MathTeXLabel.h"
#include "support/FakeSharedSolutions.h"
#include "teacher/AIServiceManager.h"
#include "teacher/SmartTeacher.h"
#include "teacher/SolutionFullscreenLayer.h"
#include "teacher/TeacherDailyBudget.h"
#include "look/UIFX.h"

#include "support/LayoutCheck.h"
#include "support/PaintedText.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace {

const QString UNAVAILABLE = AIServiceManager::UNAVAILABLE_MESSAGE;
const QString LIMIT = AIServiceManager::DAILY_LIMIT_MESSAGE;
// Saved solutions are matched by statement as well as by exercise id, so a test that wants a miss
// passes another text to setup().
const QString STATEMENT = QStringLiteral("احسب $2+3$");

// A verdict counts when the rest of its line is exactly one of the known phrases, with or without
// stars and a space after the colon. The explanation is then what follows, trimmed. The "full
// stop" case shows the other branch: one extra character makes the verdict unknown, so the verdict
// is empty and the explanation is the whole feedback, untouched, outer spaces included.
TEST(SmartTeacherText, VerdictAndExplanation) {
    struct Case {
        const char* name;
        QString feedback, verdict, explanation;
    } cases[] = {
        {"starred", QStringLiteral("**التقييم: صحيح**\nالخطوة الأولى"), QStringLiteral("صحيح"), QStringLiteral("الخطوة الأولى")},
        {"glued", QStringLiteral("التقييم:صحيح\nشرح"), QStringLiteral("صحيح"), QStringLiteral("شرح")},
        {"verdict only", QStringLiteral("التقييم: غير مكتمل"), QStringLiteral("غير مكتمل"), QString()},
        {"not correct", QStringLiteral("  التقييم: غير صحيح\n\n  خطأ في الإشارة  "), QStringLiteral("غير صحيح"),
         QStringLiteral("خطأ في الإشارة")},
        {"undecided", QStringLiteral("التقييم: لا يمكن الجزم\nx"), QStringLiteral("لا يمكن الجزم"), QStringLiteral("x")},
        {"full stop", QStringLiteral("التقييم: صحيح.\nشرح"), QString(), QStringLiteral("التقييم: صحيح.\nشرح")},
        {"no verdict", QStringLiteral("  شرح فقط  "), QString(), QStringLiteral("  شرح فقط  ")},
        {"empty", QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmartTeacher::correction_verdict(c.feedback), c.verdict) << c.name;
        EXPECT_EQ(SmartTeacher::correction_explanation(c.feedback), c.explanation) << c.name;
    }
}

// _clean_math() turns both bracket forms of maths into single dollars, but a doubled backslash
// before a bracket is a line break with spacing and has to survive. In the "both" case the outer
// pair becomes dollars while the inner \\[2pt] stays, so a plain replacement of every \[ would
// break it.
TEST(SmartTeacherText, CleanMathAndStepsRecovery) {
    struct Case {
        const char* name;
        QString in, out;
    } math[] = {
        {"display", QStringLiteral("a \\[x^2\\] b"), QStringLiteral("a $x^2$ b")},
        {"inline", QStringLiteral("\\(x\\)"), QStringLiteral("$x$")},
        {"line spacing kept", QStringLiteral("a \\\\[2pt] b"), QStringLiteral("a \\\\[2pt] b")},
        {"both", QStringLiteral("\\[a\\\\[2pt]b\\]"), QStringLiteral("$a\\\\[2pt]b$")},
        {"fences and stars", QStringLiteral("```**x**```"), QStringLiteral("x")},
        {"double dollars", QStringLiteral("$$x$$"), QStringLiteral("$$x$$")},
    };
    for (const Case& c : math) EXPECT_EQ(SmartTeacher::_clean_math(c.in), c.out) << c.name;
    // Usable "text" entries become trimmed bullet lines; blank texts and items that are not
    // records are dropped, so four items give two bullets in "list". "broken json" lacks its
    // closing bracket and is still recovered, with the escaped quotes left as written. When
    // nothing can be recovered the input comes back instead of an empty result.
    Case steps[] = {
        {"list", QStringLiteral(R"([{"text": " a "}, {"text": ""}, 5, {"text": "b"}])"), QStringLiteral("• a\n• b")},
        {"record", QStringLiteral(R"({"text": "only"})"), QStringLiteral("• only")},
        {"word without braces", QStringLiteral(R"(the "text" key)"), QStringLiteral(R"(the "text" key)")},
        {"broken json", QStringLiteral(R"([{"text": "a \"q\""}, {"text" : "b"})"), QStringLiteral("• a \\\"q\\\"\n• b")},
        {"nothing usable", QStringLiteral(R"([{"text": 3}])"), QStringLiteral(R"([{"text": 3}])")},
        {"plain", QStringLiteral("  steps  "), QStringLiteral("steps")},
    };
    for (const Case& c : steps) EXPECT_EQ(SmartTeacher::_recover_steps_text(c.in), c.out) << c.name;
}

class SmartTeacherTest : public AIFixture {
protected:
    // The panel is destroyed before the names are taken out of the registry and before the base
    // fixture ends, so its destructor still runs with the fixture's own parts in place. Tests that
    // never add "Backend" pass here too, so removing an absent name has to be harmless.
    void TearDown() override {
        panel.reset();
        Services::remove(QStringLiteral("AI"));
        Services::remove(QStringLiteral("Backend"));
        AIFixture::TearDown();
    }
    // Gives the service a key, which is what lets the panel send requests, and registers it. The
    // reference returned is for tests that call the service behind the panel's back.
    AIServiceManager& online() {
        AIServiceManager& service = configure({{"api_key", "gk"}});
        Services::add(QStringLiteral("AI"), &service);
        return service;
    }
    // A second call builds the new panel before the assignment destroys the old one, so pointers
    // taken from the earlier panel are dead afterwards. An empty ref means that no reference
    // solution is handed over, and an empty id that no exercise is named.
    SmartTeacher& open(const QString& ref = {}, const QString& id = {}) {
        panel = std::make_unique<SmartTeacher>();
        panel->resize(412, 915);
        panel->show();
        panel->setup(STATEMENT, ref, id);
        return *panel;
    }
    // Replaces the whole answer instead of adding to it, so type(QString()) empties the box
    // between steps.
    void type(const QString& text) { panel->_answer->setPlainText(text); }
    QString status() const { return panel->_status->text(); }
    QString verdict() const { return panel->_verdict->text(); }
    std::unique_ptr<SmartTeacher> panel;
};

// Without a key both ways of asking must stop before the network: the messages appear, the server
// sees no request and no start is signalled.
TEST_F(SmartTeacherTest, NoKeyShowsUnavailableAndSendsNothing) {
    Services::add(QStringLiteral("AI"), &configure({}));
    open();
    EXPECT_EQ(panel->_ready->text(), UNAVAILABLE);
    type(QStringLiteral("5"));
    panel->correct_typed();
    EXPECT_EQ(status(), UNAVAILABLE);
    EXPECT_EQ(verdict(), UNAVAILABLE);
    panel->show_full_solution();
    EXPECT_TRUE(server->requests.empty());
    EXPECT_EQ(heard.started, 0);

    Services::remove(QStringLiteral("AI"));  // no service at all
    open();
    type(QStringLiteral("5"));
    panel->correct_typed();
    // There is no service whose cache could be cleared; the call just has to return and leave the
    // panel usable.
    panel->clear_cache();
    EXPECT_EQ(verdict(), UNAVAILABLE);
}

// Follows the reference solution from its sources: first the one saved on the device, then the
// shared one fetched from the backend.
TEST_F(SmartTeacherTest, SavedSolutionIsTheReferenceOnlyForItsStatement) {
    Services::add(QStringLiteral("AI"), &configure({}));  // no key: the saved one needs none
    // The saved text is JSON, so its doubled backslashes decode to \[x=5\]. By the time it is
    // shown it has become a bullet with dollar maths, "• $x=5$".
    ai->save_solution(QStringLiteral("ex1"), QStringLiteral(R"([{"text": "\\[x=5\\]"}])"), STATEMENT);
    open(QString(), QStringLiteral("ex1"));
    EXPECT_FALSE(panel->reference_solution.isEmpty());
    panel->show_full_solution();
    EXPECT_EQ(panel->_last_output, QStringLiteral("• $x=5$"));
    EXPECT_EQ(status(), SmartTeacher::OFFLINE_NOTE);
    EXPECT_EQ(verdict(), SmartTeacher::OFFLINE_NOTE);
    EXPECT_TRUE(panel->_details->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->mood, QStringLiteral("thinking"));
    EXPECT_TRUE(server->requests.empty());
    // Showing a saved solution costs no attempt, so the budget is still full.
    EXPECT_EQ(TeacherDailyBudget::remaining(), TeacherDailyBudget::LIMIT);

    // Saved under another statement: the backend is asked, and two set-ups keep the later one.
    FakeSharedSolutions backend;
    Services::add(QStringLiteral("Backend"), &backend);
    // Same id, other statement: the saved solution must not be used for it, which leaves the
    // reference empty and starts one fetch.
    panel->setup(QStringLiteral("نص آخر"), QString(), QStringLiteral("ex1"));
    EXPECT_TRUE(panel->reference_solution.isEmpty());
    ASSERT_EQ(backend.fetched.size(), 1u);
    panel->setup(QStringLiteral("نص ثالث"), QString(), QStringLiteral("ex2"));
    backend.solution = QStringLiteral("shared");
    backend.answer_all();
    EXPECT_EQ(panel->reference_solution, QStringLiteral("shared")) << "the second fetch's answer";
    panel->setup(QStringLiteral("نص رابع"), QString(), QStringLiteral("ex3"));
    backend.solution = QStringLiteral("late");
    // The fetch for ex3 is still waiting. Its answer has to notice that the panel no longer exists
    // instead of writing into it.
    panel.reset();
    backend.answer_all();  // the panel gone during the wait
}

// An answer belongs to the setup() that asked for it. If a late one were accepted, a pupil could
// be shown the solution of the previous exercise.
TEST_F(SmartTeacherTest, FirstFetchIsDroppedAfterASecondSetup) {
    online();
    FakeSharedSolutions backend;
    Services::add(QStringLiteral("Backend"), &backend);
    open(QString(), QStringLiteral("a"));
    // Taking the callbacks out of the fake lets the test deliver the first answer by hand, after
    // the second setup. A moved-from vector has no promised contents, hence the clear().
    auto first = std::move(backend.waiting);
    backend.waiting.clear();
    panel->setup(STATEMENT, QStringLiteral("mine"), QStringLiteral("b"));
    first[0](QStringLiteral("stale"), QString());
    EXPECT_EQ(panel->reference_solution, QStringLiteral("mine"));
}

// Walks through a pupil's day in order, and each part relies on the one before: a blank answer, a
// correction, a full solution, the same solution from the device, and finally refusals once the
// budget is spent.
TEST_F(SmartTeacherTest, CorrectionShowsVerdictAndAFullSolutionIsSavedForTheNextPress) {
    online();
    open(QString(), QStringLiteral("ex9"));
    // Spaces and line breaks alone count as an empty answer, which is refused before anything is
    // sent.
    type(QStringLiteral(" \n  \n"));
    panel->correct_typed();
    EXPECT_EQ(verdict(), SmartTeacher::EMPTY_ANSWER);
    EXPECT_TRUE(server->requests.empty());

    // The reply carries bracket tags and HTML on purpose. They must come out as plain characters,
    // while the verdict line is split off and the \[ \] pair becomes dollars.
    server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("**التقييم: صحيح**\nلأن \\[2+3=5\\] [b]<a href=x>l</a><img src=y>"))});
    type(QStringLiteral("5"));
    panel->correct_typed();
    // Checked before the reply is awaited: the press itself puts the waiting text in place of the
    // old verdict.
    EXPECT_EQ(verdict(), QStringLiteral("جارٍ التحقق من الحل…"));
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(panel->_last_output, QStringLiteral("لأن $2+3=5$ [b]<a href=x>l</a><img src=y>"));
    EXPECT_EQ(panel->_output->_source, panel->_last_output) << "typeset as maths text, never as markup";
    EXPECT_TRUE(status().endsWith(QStringLiteral("\nأحسنت! واصل التعلّم خطوة بخطوة.")));
    EXPECT_EQ(panel->mood, QStringLiteral("correct"));
    EXPECT_TRUE(panel->_details->isVisibleTo(panel.get()));

    heard.clear();
    // Emptying the log makes the count of 1 at the end cover the full solution alone, proving that
    // the later presses sent nothing.
    server->requests.clear();
    server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("الحل **الكامل** \\(x\\)"))});
    panel->show_full_solution();
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(status(), QStringLiteral("حل مقترح، وليس تقييمًا لإجابتك."));
    // What is saved is the cleaned text, without stars and with dollar maths, so the next press
    // can show it as it is.
    EXPECT_EQ(ai->get_saved_solution(QStringLiteral("ex9"), STATEMENT), QStringLiteral("الحل الكامل $x$"));
    // The correction and the full solution together have used up the day's budget; the blank
    // answer took nothing from it.
    EXPECT_EQ(TeacherDailyBudget::remaining(), 0);
    panel->show_full_solution();  // offline now, no attempt left and none needed
    EXPECT_EQ(status(), SmartTeacher::OFFLINE_NOTE);
    EXPECT_EQ(panel->_last_output, QStringLiteral("الحل الكامل $x$"));

    // No attempt left: the typed correction says so on both lines.
    panel->reference_solution.clear();
    panel->correct_typed();
    EXPECT_EQ(status(), LIMIT);
    EXPECT_EQ(verdict(), LIMIT);
    // The verdict is emptied first so that the check after the press can tell that a refused full
    // solution writes to the status line and leaves the verdict alone. The reference was cleared
    // above, otherwise this press would be served without an attempt.
    panel->_set_result(QString());
    panel->show_full_solution();
    EXPECT_EQ(status(), LIMIT);
    EXPECT_EQ(verdict(), QString());
    EXPECT_EQ(server->requests.size(), 1u);
}

// The reply is held back at the server, so the waiting state lasts as long as the test needs to
// watch the dots grow.
TEST_F(SmartTeacherTest, WaitingDotsRunUntilTheReplyComes) {
    online();
    UIFX fx(nullptr);
    Services::add(QStringLiteral("UIFX"), &fx);
    open();
    server->script(Route::Gemini, {{200, LoopbackAI::gemini_reply(QStringLiteral("التقييم: صحيح\nشرح")), true}});
    type(QStringLiteral("5"));
    panel->correct_typed();
    EXPECT_EQ(status(), QStringLiteral("جارٍ التصحيح"));
    // The dots are counted from the press: none at once, one after 0.4 s, three after 0.4 + 0.7 =
    // 1.1 s.
    seconds(0.4);
    EXPECT_EQ(status(), QStringLiteral("جارٍ التصحيح."));
    seconds(0.7);
    EXPECT_EQ(status(), QStringLiteral("جارٍ التصحيح..."));
    // The request has to reach the server before there is a held reply to release.
    ASSERT_TRUE(wait_until([this] { return server->held_count() == 1; }));
    server->release_held();
    ASSERT_TRUE(settle_one());
    const QString outcome = status();
    EXPECT_TRUE(outcome.startsWith(QStringLiteral("إليك شرح الحل."))) << outcome.toStdString();
    seconds(1.0);
    EXPECT_EQ(status(), outcome) << "the dots end with the reply";
    // fx is a local and TearDown() does not remove this name, so it must leave the registry before
    // the test returns.
    Services::remove(QStringLiteral("UIFX"));
}

// The panel hears every completion of the shared service, so it must tell its own by
// _ai_request_owned and by the pupil context stored with the request. Each part below breaks one
// of these conditions and expects an untouched output.
TEST_F(SmartTeacherTest, RepliesThatAreNotThePanelsChangeNothing) {
    AIServiceManager& service = online();
    open();
    // Another screen's request.
    server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("التقييم: صحيح\nغيري"))});
    service.correct_text(QStringLiteral("x"), QStringLiteral("y"));
    ASSERT_TRUE(settle_one());
    EXPECT_TRUE(panel->_last_output.isEmpty());
    // Two characters, the sign and a space, are enough to show that the opening status was not
    // overwritten.
    EXPECT_EQ(status().left(2), QStringLiteral("☀ "));

    struct Case {
        const char* name;
        // Runs between the press and the reply, while the request is still pending.
        std::function<void()> meanwhile;
    } cases[] = {
        {"year changed", [this] { profile->selected_year += QStringLiteral("-next"); }},
        {"new setup", [this] { panel->setup(QStringLiteral("آخر")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_pupil();
        heard.clear();
        open();
        server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("التقييم: صحيح\nلي"))});
        type(QString::fromLatin1(c.name));  // its own answer: never served from the reply cache
        panel->correct_typed();
        // Busy meanwhile: a second press is refused with the message.
        panel->correct_typed();
        EXPECT_EQ(verdict(), SmartTeacher::BUSY_MESSAGE);
        c.meanwhile();
        ASSERT_TRUE(settle_one());
        EXPECT_TRUE(panel->_last_output.isEmpty());
        // The mark must be gone even though the reply was discarded; left set, the next completion
        // from another screen would be taken for the panel's own.
        EXPECT_FALSE(panel->_ai_request_owned);
    }
}

// A failed request may change the two message lines but must not wipe a solution the pupil is
// reading. The reference given to open() fills the output first, so there is something to lose.
TEST_F(SmartTeacherTest, FailuresShowOneOfTwoMessagesAndKeepTheOutput) {
    online();
    open(QStringLiteral("ref"));
    panel->show_full_solution();
    const QString before = panel->_last_output;
    server->script(Route::Gemini, {LoopbackAI::status(400)});
    type(QStringLiteral("5"));
    panel->correct_typed();
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(status(), UNAVAILABLE);
    EXPECT_EQ(verdict(), UNAVAILABLE);
    EXPECT_EQ(panel->_last_output, before);
    EXPECT_EQ(panel->_output->_source, before);
    // The completion is delivered by hand, so the panel must first be made to look as if it had
    // asked; without the mark and the matching context it would ignore the call.
    panel->_ai_request_owned = true;
    panel->_ai_request_context = panel->_student_context();
    panel->_on_completed(false, LIMIT);
    EXPECT_EQ(status(), LIMIT);
}

// Keys that type a pair leave the cursor inside it: after "√()" position 2 lies between the
// brackets, and after "||" position 1 lies between the bars.
TEST_F(SmartTeacherTest, KeypadAndZoom) {
    online();
    open();
    EXPECT_FALSE(panel->_keypad->isVisibleTo(panel.get()));
    panel->press_key(2);
    EXPECT_EQ(panel->_answer->toPlainText(), QStringLiteral("√()"));
    EXPECT_EQ(panel->_answer->textCursor().position(), 2);
    type(QString());
    panel->press_key(8);
    EXPECT_EQ(panel->_answer->toPlainText(), QStringLiteral(" / "));
    type(QString());
    panel->press_key(17);
    EXPECT_EQ(panel->_answer->textCursor().position(), 1);

    EXPECT_EQ(panel->_zoom, 23);
    // One press moves the size by 2 and the result is held within 14 to 48. So 15 - 2 = 13 becomes
    // 14, 47 + 2 = 49 becomes 48, and a press at either limit changes nothing.
    struct Zoom {
        int from;
        const char* button;
        int to;
    } zooms[] = {{14, "ZoomOut", 14}, {15, "ZoomOut", 14}, {23, "ZoomOut", 21}, {47, "ZoomIn", 48}, {48, "ZoomIn", 48}};
    for (const Zoom& z : zooms) {
        panel->_set_zoom(z.from);
        panel->findChild<QPushButton*>(QString::fromLatin1(z.button))->click();
        EXPECT_EQ(panel->_zoom, z.to) << z.from << z.button;
        EXPECT_EQ(panel->_output->font_size, z.to);
    }
}

// There are two ways out of full screen. Back returns to the teacher, while the layer's own close
// button removes the whole overlay. The overlay carries the name OVERLAY because it, and not just
// the panel, is what has to disappear.
TEST_F(SmartTeacherTest, FullScreenLeavesOnBackAndItsCloseRemovesTheTeacher) {
    online();
    QWidget host;
    host.resize(412, 915);
    auto* overlay = new QWidget(&host);
    overlay->setObjectName(SmartTeacher::OVERLAY);
    auto* inside = new SmartTeacher(overlay);
    host.show();
    inside->setup(STATEMENT, QStringLiteral("ref"));
    // Turns null when the overlay is deleted, which lets the test ask about it without touching
    // freed memory.
    QPointer<QWidget> guard(overlay);

    // The cards come back to the places they left, even where the column holds more below them.
    inside->_column->addWidget(new QLabel(QStringLiteral("tail")));
    const int statement_at = inside->_column->indexOf(inside->_statement_card);
    const int output_at = inside->_column->indexOf(inside->_output_card);
    inside->findChild<QPushButton*>(QStringLiteral("FullscreenToggle"))->click();
    auto* layer = host.findChild<SolutionFullscreenLayer*>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->number(), 2048);
    EXPECT_TRUE(layer->isAncestorOf(inside->_output_card));
    // In full screen the statement card sits inside the output card, so leaving has to put two
    // cards back and not one.
    EXPECT_TRUE(inside->_output_card->isAncestorOf(inside->_statement_card));
    EXPECT_TRUE(layer->consume_system_back());
    EXPECT_FALSE(inside->_fs_on);
    EXPECT_TRUE(inside->isAncestorOf(inside->_output_card));
    EXPECT_TRUE(inside->isAncestorOf(inside->_statement_card));
    EXPECT_EQ(inside->_column->indexOf(inside->_statement_card), statement_at);
    EXPECT_EQ(inside->_column->indexOf(inside->_output_card), output_at);
    // Taking a widget out of a box layout loses its stretch, so the factor has to be restored
    // together with the position.
    EXPECT_EQ(inside->_column->stretch(output_at), 24);
    // The cards are back at once, but the layer itself goes a little later, so frames must pass
    // before looking for it.
    frames(2);
    EXPECT_FALSE(host.findChild<SolutionFullscreenLayer*>()) << "the layer is removed";
    EXPECT_TRUE(guard) << "the teacher stays open";

    inside->enter_fullscreen();
    inside->enter_fullscreen();  // twice: one layer
    EXPECT_EQ(host.findChildren<SolutionFullscreenLayer*>().size(), 1);
    // After the next frames inside is deleted along with the overlay; nothing below may use it.
    inside->_fs_close->click();
    frames(2);
    EXPECT_FALSE(guard) << "the smart teacher is closed";
    EXPECT_FALSE(host.findChild<SolutionFullscreenLayer*>());
}

// Each key shows the very symbol it types, left to right, so "≤" never shows as "≥".
TEST_F(SmartTeacherTest, EveryKeyShowsWhatItTypes) {
    online();
    open(QString(), QStringLiteral("ex1"));
    panel->_keypad->show();
    // The row number is the key's index, the same one press_key() takes: row 8 shows "a/b" and
    // types " / ". Reordering the keys means reordering this table.
    const struct {
        QString shown, typed;
    } keys[] = {
        {"÷", "÷"}, {"×", "×"}, {"√", "√()"}, {"π", "π"}, {"x²", "²"}, {"x³", "³"}, {"xⁿ", "^"}, {"x₁", "_"},
        {"a/b", " / "}, {"≤", " ≤ "}, {"≥", " ≥ "}, {"≠", " ≠ "}, {"±", "±"}, {"∞", "∞"}, {"→", " → "},
        {"∈", " ∈ "}, {"( )", "()"}, {"|x|", "||"},
    };
    // Without this count, a key added to the keypad but not to the table would pass unchecked.
    ASSERT_EQ(panel->_keypad->findChildren<QPushButton*>().size(), int(std::size(keys)));
    for (int i = 0; i < int(std::size(keys)); ++i) {
        SCOPED_TRACE(keys[i].shown.toStdString());
        auto* key = panel->_keypad->findChild<QPushButton*>(QStringLiteral("MathKey%1").arg(i));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(PaintedText::lines(key), QStringList{keys[i].shown});  // in order, as a pupil reads it
        // Keys insert into whatever is there, so the box is emptied before each click.
        panel->_answer->clear();
        key->click();
        EXPECT_EQ(panel->_answer->toPlainText(), keys[i].typed);
    }
    EXPECT_EQ(LayoutCheck::mirrored_symbols(panel->_keypad), QStringList());
    // The zoom buttons read A− and A+, in the panel and in full screen.
    for (const char* name : {"ZoomOut", "ZoomIn"}) {
        auto* zoom = panel->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(zoom, nullptr);
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not letters.
        EXPECT_EQ(PaintedText::lines(zoom), QStringList{name == std::string("ZoomOut") ? "A−" : "A+"});
    }
}

TEST_F(SmartTeacherTest, LaysOutAtPhoneSizeWithAReplyAndTheKeypad) {
    online();
    open(QString(), QStringLiteral("ex1"));
    panel->_answer->setFocus();
    panel->_keypad->show();
    QString reply = QStringLiteral("التقييم: غير صحيح\n");
    // arg() fills both %1 marks with the same number, so step 3 reads x^2 + 3 = 0. Thirty such
    // lines make the output taller than its view, which the scrolling part below depends on.
    for (int i = 0; i < 30; ++i) reply += QStringLiteral("الخطوة %1: نحسب \\[x^2 + %1 = 0\\] ثم نستنتج.\n").arg(i);
    panel->_ai_request_owned = true;
    panel->_ai_request_context = panel->_student_context();
    panel->_on_completed(true, reply);
    frames(3);
    EXPECT_GE(panel->_statement_area->height(), 72);
    EXPECT_LE(panel->_statement_area->height(), 180);
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(panel.get()), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(panel.get()), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(panel.get()), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(panel.get()), QStringList());
    // Every visible button must be at least 44 high to be easy to hit with a finger; hidden ones
    // are skipped.
    for (auto* button : panel->findChildren<QPushButton*>())
        if (button->isVisibleTo(panel.get())) EXPECT_GE(button->height(), 44) << button->objectName().toStdString();

    // A second reply while the pupil drags the output: its place is kept; released, it goes to the top.
    QScrollBar* bar = panel->_output_area->verticalScrollBar();
    // With a shorter range setValue(100) would be clamped, and the check for 100 would fail for
    // the wrong reason.
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    // Stands in for a finger on the output. The owned mark is set again before each completion,
    // while the context stored earlier still fits because the pupil has not changed.
    panel->_output_scrolling = true;
    panel->_ai_request_owned = true;
    panel->_on_completed(true, reply);
    frames(3);
    EXPECT_EQ(bar->value(), 100);
    panel->_output_scrolling = false;
    panel->_ai_request_owned = true;
    panel->_on_completed(true, reply);
    frames(3);
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace
