/*
 * Plays the escape room screen from outside, by pressing its buttons, typing its code and calling
 * its view methods, then checks the widgets, the session in memory and the files on disk against
 * one another. A typical test stores a session with chosen step counts, opens the screen on it,
 * and moves to the view it needs without playing up to it. Right and wrong options are told apart
 * by asking EscapeModel for the puzzle of the session's seed, so the tests hold no answers of
 * their own. Saves outlive a screen, so tests that loop over several sessions store or remove them
 * first and go back to the start screen between rounds.
 */
#include "EscapeGameFixture.h"
#include "escape/EscapeDial.h"
#include "escape/EscapeRoomView.h"
#include "escape/RescueBurst.h"
#include "support/FakeAudio.h"
#include "support/LayoutCheck.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file. Callers compare
// two readings, one from before an action and one from after it, to show that the action left the
// file as it was.
QByteArray file_bytes(const QString& name) {
    QFile f(Paths::user_file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Digits written in another script: U+0660 (Arabic-Indic) or U+06F0 (Extended Arabic-Indic).
QString in_script(const QString& ascii, char16_t zero) {
    // Adds the value of each digit to the script's zero: "4" with 0x0660 gives U+0664. The input
    // must be digits, since digitValue() is -1 for other characters and would give the character
    // before the zero.
    QString out;
    for (QChar c : ascii) out += QChar(char16_t(zero + c.digitValue()));
    return out;
}

// Typed one character at a time, as a keyboard of any script sends it.
void type(QWidget* field, const QString& text) {
    // The key code is unknown on purpose, so the character reaches the field only as the event's
    // text. sendEvent delivers at once, so the field has handled the whole text when this returns.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

// Shared helpers for the view tests. An ASSERT inside a helper ends that helper alone, not the
// test that called it, so a failure there can be followed by further ones in the caller.
class EscapeViewsTest : public EscapeGameTest {
protected:
    // Back until the screen is left.
    void leave() {
        // Stops as soon as the start screen is reached. The limit of six keeps a screen that
        // refuses to close from looping forever; the assertion after the loop then reports where
        // it got stuck.
        for (int i = 0; i < 6 && ScreenRegistry::path_of(stage->current_screen()) != START; ++i) back();
        ASSERT_EQ(ScreenRegistry::path_of(stage->current_screen()), START);
    }
    // Opens the stored session's room.
    EscapeGame* room() {
        // Returns null when the screen did not open. Calling _room() skips the lobby, so a test
        // starts where the stations are.
        EscapeGame* game = open();
        if (!game) return nullptr;
        game->_room();
        return game;
    }
    // The result refers to one static object that the next call overwrites, so copy the needed
    // field at once, as the callers do.
    static const ClueStep& step_of(EscapeGame* game) {
        static ClueStep step;
        const int topic = game->topic();
        // The stored count of finished steps doubles as the index of the current one: a count of 2
        // gives the third step. A right answer raises the count immediately, so ask before
        // answering; for a finished clue the index would be 3, past the last step.
        step = EscapeModel::puzzle(game->session()["seed"].get<qint64>(), topic)
                   .steps[size_t(game->session()["steps"][topic].get<int>())];
        return step;
    }
    // The option holding tex, or the first that does not when wrong is set.
    static KitButton* option(EscapeGame* game, bool right) {
        // An option's tooltip holds its text, which is compared with the model's answer. With
        // right false, the first enabled option that differs is returned, so a second call after a
        // wrong press finds another option. Null means that no enabled option fits.
        const QString answer = step_of(game).answer;
        for (KitButton* b : game->options())
            if ((b->toolTip() == answer) == right && b->isEnabled()) return b;
        return nullptr;
    }
    // Answers the shown step rightly and goes on.
    static void solve_step(EscapeGame* game) {
        // Looked up before the click, because the click advances the step and the answer would
        // then be that of the following one.
        KitButton* right = option(game, true);
        ASSERT_NE(right, nullptr);
        right->click();
        ASSERT_TRUE(game->next_button()->isEnabled());
        game->next_button()->click();
    }
    // Works from any unfinished state of the clue: with one step already done, the loop ends after
    // two rounds because the view has changed to the clue.
    static void solve_clue(EscapeGame* game, int topic) {
        game->_puzzle(topic);
        for (int k = 0; k < 3 && game->view() == "puzzle"; ++k) solve_step(game);
        ASSERT_EQ(game->view(), "clue");
    }
};

// The whole game by its own buttons, from the lobby to the open door, with the marks checked at
// the end.
TEST_F(EscapeViewsTest, AScriptedPupilPlaysTheRoomToItsOpenDoor) {
    // Seed 4217 has vertex 1, where the derivative station's options once repeated.
    for (qint64 seed : {qint64(1), qint64(4217)}) {
        SCOPED_TRACE(seed);
        // A precondition on the seeds: if the way parameters are drawn from a seed changes, this
        // fails first and tells that other seeds are needed for the case.
        ASSERT_EQ(EscapeModel::parameters(seed).vertex, 1);
        // Both copies go, so the second seed's round starts without the session the first one
        // left.
        QFile::remove(Paths::user_file(EscapeModel::SAVE));
        QFile::remove(Paths::user_file(EscapeModel::BACKUP));
        ASSERT_TRUE(EscapeModel::store(session_with({0, 0, 0, 0}, 4, false, false, seed)));
        EscapeGame* game = open();
        ASSERT_TRUE(press(game, "EscapeChallenge"));
        for (int topic = 0; topic < 4; ++topic) {
            SCOPED_TRACE(topic);
            ASSERT_TRUE(press(game, QStringLiteral("EscapeStation%1").arg(topic).toLatin1().constData()));
            ASSERT_EQ(game->view(), "inspect");
            ASSERT_TRUE(press(game, "EscapeOpenPuzzle"));
            ASSERT_EQ(game->view(), "brief");
            ASSERT_TRUE(press(game, "EscapeStartPuzzle"));
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(game->view(), "puzzle");
                EXPECT_EQ(game->status(), QStringLiteral("الدليل %1 · الخطوة %2 من 3").arg(topic + 1).arg(k + 1));
                // Equal texts fall together in the set, so a size of 4 proves that the four
                // options differ.
                QSet<QString> shown;
                for (KitButton* b : game->options()) shown.insert(b->toolTip());
                EXPECT_EQ(shown.size(), 4);
                solve_step(game);
            }
            ASSERT_EQ(game->view(), "clue");
            // The way to the door is offered after the fourth clue only; after the first three the
            // pupil goes back to the room, which the next round's station press relies on.
            EXPECT_EQ(button(game, "EscapeToDoor") != nullptr, topic == 3);
            if (topic < 3) ASSERT_TRUE(press(game, "EscapeToRoom"));
        }
        ASSERT_TRUE(press(game, "EscapeToDoor"));
        ASSERT_EQ(game->view(), "door");
        QLineEdit* field = game->code_field();
        ASSERT_NE(field, nullptr);
        const QString code = EscapeModel::code(game->session());
        // Typed in the Extended Arabic-Indic digits, while the dials must show the same values as
        // the ASCII code.
        type(field, in_script(code, 0x06F0));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(game->dial(i)->digit(), code[i].digitValue());
        // Return in the field submits the code, with no press on the unlock button.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(game->view(), "room");
        EXPECT_TRUE(game->room_view()->escaped);
        const json saved = EscapeModel::load_session();
        EXPECT_EQ(saved["escaped"], true);
        EXPECT_EQ(saved["seed"], seed);
        // Four clues of three steps, each answered at the first try without a hint: 12 times 125
        // is 1500.
        EXPECT_EQ(EscapeModel::challenge_score(saved), 1500);
        EXPECT_EQ(EscapeModel::best_score(), 1500);
        leave();
    }
}

// Topic 2 starts with two of its three steps done, so the one step tested here is also the one
// that completes the clue.
TEST_F(EscapeViewsTest, WrongAnswersHintsAndTheirMarks) {
    ASSERT_TRUE(EscapeModel::store(session_with({0, 0, 2, 0}, 4, true)));
    EscapeGame* game = room();
    game->_puzzle(2);
    ASSERT_EQ(game->view(), "puzzle");
    EXPECT_EQ(game->next_button()->text(), "اختر إجابة أولاً");
    EXPECT_FALSE(game->next_button()->isEnabled());
    EXPECT_FALSE(game->feedback()->isVisible());

    // A wrong option: disabled alone, with its diagnosis; the mark is stored once.
    KitButton* wrong = option(game, false);
    // Read before the click, while the option and the step are both current; an empty diagnosis
    // would make the text comparison below prove little.
    const QString diagnosis = step_of(game).feedback.value(wrong->toolTip());
    ASSERT_FALSE(diagnosis.isEmpty());
    wrong->click();
    EXPECT_FALSE(wrong->isEnabled());
    for (KitButton* b : game->options())
        if (b != wrong) EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(game->feedback()->isVisible());
    EXPECT_EQ(game->feedback_text()->text(),
              diagnosis + "\nجرّب من جديد؛ هذا الخطأ يحدّد ما تحتاج إلى مراجعته، لا مستواك.");
    // Taken after the first mistake, whose mark is already stored. The second wrong option must
    // leave both files exactly like this, as the step is marked already.
    const QByteArray save = file_bytes(EscapeModel::SAVE), backup = file_bytes(EscapeModel::BACKUP);
    option(game, false)->click();
    EXPECT_EQ(file_bytes(EscapeModel::SAVE), save);
    EXPECT_EQ(file_bytes(EscapeModel::BACKUP), backup);  // nothing stored at all
    EXPECT_EQ(game->view(), "puzzle");

    // Hints: the latest shown, three at most; the count starts again when the view is rebuilt.
    const QStringList hints = step_of(game).hints;
    game->hint_button()->click();
    EXPECT_EQ(game->hint_label()->text(), "تلميح 1: " + hints[0]);
    EXPECT_EQ(game->hint_button()->text(), "تلميح آخر · 1 من 3");
    // The use of a hint is stored as soon as the first one is shown, without waiting for an
    // answer.
    EXPECT_TRUE(EscapeModel::load_session()["assists"][2].get<bool>());
    // Going to the room and back rebuilds the puzzle. The counter returns to 0, but the stored
    // assist stays, which is why the answer further down earns 100.
    ASSERT_TRUE(press(game, "EscapeToRoom"));
    game->_puzzle(2);
    EXPECT_EQ(game->hint_button()->text(), "أحتاج تلميحاً · 0 من 3");
    EXPECT_EQ(game->status(), "الدليل 3 · الخطوة 3 من 3");
    // Calls the method directly, four times, so the limit of three is tested in the method itself
    // and not only through the disabled button.
    for (int i = 0; i < 4; ++i) game->_hint(game->token());
    EXPECT_EQ(game->hint_count(), 3);
    EXPECT_EQ(game->hint_label()->text(), "تلميح 3: " + hints[2]);
    EXPECT_FALSE(game->hint_button()->isEnabled());

    // The right answer after a hint: 100 points, not 125, and the perseverance medal.
    const int before = EscapeModel::challenge_score(game->session());
    option(game, true)->click();
    EXPECT_TRUE(game->feedback_text()->text().endsWith(QStringLiteral("\n+100 نقطة · مجموع التحدي %1").arg(before + 100)));
    EXPECT_EQ(game->next_button()->text(), "أستلم الدليل");
    for (KitButton* b : game->options()) EXPECT_FALSE(b->isEnabled());
    game->next_button()->click();
    EXPECT_EQ(game->view(), "clue");
    EXPECT_TRUE(shows(game, "وسام المثابرة · أكملت سلسلة الدليل"));
    EXPECT_TRUE(shows(game, "أُنجز بمساعدة التلميحات"));
    EXPECT_EQ(EscapeModel::load_session()["steps"][2], 3);
}

// The view's methods take a token that says which build of the view a press belongs to. This test
// replays presses with an old token, in the background and twice over, and looks for any effect.
TEST_F(EscapeViewsTest, StaleBackgroundAndRepeatedPressesChangeNothing) {
    ASSERT_TRUE(EscapeModel::store(session_with({0, 0, 0, 0}, 4, true)));
    EscapeGame* game = room();
    game->_puzzle(0);
    // Kept for the whole test. It fits the first step's view and becomes stale once the next step
    // is shown.
    const int token = game->token();
    // In the background: no answer, no hint.
    lifecycle()->on_background();
    game->_answer(0, token);
    game->_hint(token);
    EXPECT_FALSE(game->feedback()->isVisible());
    EXPECT_EQ(game->hint_count(), 0);
    lifecycle()->on_foreground();
    // The right option pressed twice in one frame counts once.
    KitButton* right = option(game, true);
    right->click();
    right->click();
    // A direct call goes past the button's own state, so the method itself has to refuse a second
    // answer. Counting it would show as 2 steps or 250 points instead of 1 and 125.
    game->_answer(game->options().indexOf(right), token);
    EXPECT_EQ(EscapeModel::load_session()["steps"][0], 1);
    EXPECT_EQ(EscapeModel::challenge_score(game->session()), 125);
    // Next twice in one frame: the second belongs to a replaced view.
    KitButton* next = game->next_button();
    next->click();
    // The late press must not act on the step that has just appeared; the status still says step
    // 2.
    game->_next(token);
    EXPECT_EQ(game->status(), "الدليل 1 · الخطوة 2 من 3");
    // A stale token answers nothing.
    game->_answer(0, token);
    EXPECT_FALSE(game->feedback()->isVisible());
}

// A save belongs to the learner who is current when it is read or written. If the learner changes
// while a room is open, the next action must drop that session and fall back to the lobby,
// touching neither learner's save.
TEST_F(EscapeViewsTest, ASecondLearnerCannotAnswerOrUnlockInTheFirstsRoom) {
    const struct {
        const char* name;
        json stored;
        // show runs while the first learner is current, act after the change.
        std::function<void(EscapeGame*)> show, act;
    } cases[] = {
        {"an answer", session_with({3, 3, 3, 2}), [](EscapeGame* g) { g->_puzzle(3); },
         [](EscapeGame* g) { option(g, true)->click(); }},
        {"a hint", session_with({3, 3, 3, 2}), [](EscapeGame* g) { g->_puzzle(3); },
         [](EscapeGame* g) { g->hint_button()->click(); }},
        {"an unlock", session_with({3, 3, 3, 3}), [](EscapeGame* g) { g->_door(); },
         [](EscapeGame* g) {
             // The code comes from the session still held in memory, so it is the right one: a
             // refusal can only come from the change of learner, not from a wrong code.
             g->code_field()->setText(EscapeModel::code(g->session()));
             g->_unlock();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        learner("3AS", "mathematics");
        ASSERT_TRUE(EscapeModel::store(c.stored));
        // Read back through the model, so that the later comparison is between two loaded sessions
        // and not with the one built by hand.
        const json first = EscapeModel::load_session();
        EscapeGame* game = room();
        c.show(game);
        learner("3AS", "experimental_sciences", "Yacine");
        c.act(game);
        EXPECT_EQ(game->view(), "lobby");
        EXPECT_TRUE(game->session().empty());
        EXPECT_TRUE(EscapeModel::load_session().empty());  // nothing written for the second
        // The first learner has to be current again before the save can be read and compared.
        learner("3AS", "mathematics");
        EXPECT_EQ(EscapeModel::load_session(), first);
        leave();
    }
}

TEST_F(EscapeViewsTest, ASaveDamagedWhileAPuzzleIsOpenIsReplacedByTheNextAnswer) {
    // Topic 1 has two steps left, one for each kind of damage below.
    ASSERT_TRUE(EscapeModel::store(session_with({3, 1, 0, 0}, 4, true)));
    EscapeGame* game = room();
    game->_puzzle(1);
    // The first is JSON cut off in the middle, which does not parse; the second parses but is an
    // array where an object belongs.
    for (const QByteArray& bytes : {QByteArray("{\"contexts\": {\"3AS/ma"), QByteArray("[1,2,3]")}) {
        ASSERT_TRUE(Files::atomic_write(Paths::user_file(EscapeModel::SAVE), bytes));
        // Without the backup there is no good copy on disk, so a correct save afterwards must come
        // from the session in memory.
        QFile::remove(Paths::user_file(EscapeModel::BACKUP));
        solve_step(game);
        EXPECT_TRUE(game->save_ok());
        EXPECT_EQ(EscapeModel::load_session(), game->session());
    }
    // The count of topic 1 went from 1 to 3 through both damaged saves, and the finished clue 0
    // was kept.
    EXPECT_EQ(EscapeModel::load_session()["steps"], json({3, 3, 0, 0}));
    EXPECT_EQ(game->view(), "clue");
}

// The cases run on one game and build on each other: the right answer completes the fourth clue,
// and only then can the door accept a code.
TEST_F(EscapeViewsTest, SoundsFollowTheAnswersAndTheDoorButNotTheExtension) {
    FakeAudio audio;
    Services::add(QStringLiteral("Audio"), &audio);
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 2})));
    EscapeGame* game = room();
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList heard;
    } cases[] = {
        {"a wrong answer", [game] { game->_puzzle(3), option(game, false)->click(); }, {"sfx:wrong"}},
        {"a right answer", [game] { option(game, true)->click(); }, {"sfx:correct"}},
        {"the extension, wrong then right",
         [game] {
             game->_extension(0);
             // The seed has to be that of the stored session, or the answer would not be found
             // among the shown options.
             const QString answer = EscapeModel::extension(4217, 0).answer;
             for (KitButton* b : game->options())
                 if (b->toolTip() != answer) b->click();
             for (KitButton* b : game->options())
                 if (b->toolTip() == answer) b->click();
         },
         {}},
        {"a wrong code",
         [game] {
             game->_door();
             game->code_field()->setText("0000");
             game->_unlock();
         },
         {}},
        {"the right code",
         [game] {
             game->code_field()->setText(EscapeModel::code(game->session()));
             game->_unlock();
         },
         {"sfx:correct"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so the list holds the sounds of that action alone and an empty
        // expectation means silence.
        audio.log.clear();
        c.act();
        EXPECT_EQ(audio.log, c.heard);
    }
    EXPECT_EQ(game->view(), "room");
    // The service was registered by the address of a local object, so it is taken out before that
    // object goes.
    Services::remove(QStringLiteral("Audio"));
}

// Which bursts have played is remembered per clue. The last two visits return to clues 0 and 1 in
// turn, which would fail if only the latest clue were remembered.
TEST_F(EscapeViewsTest, TheBurstPlaysOncePerClueAndSeed) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, false, true)));
    EscapeGame* game = room();
    const struct {
        int topic;
        bool burst;
    } visits[] = {{0, true}, {0, false}, {1, true}, {0, false}, {1, false}};
    for (const auto& v : visits) {
        // Passing through the room makes each visit a fresh opening of the clue.
        game->_room();
        game->_clue(v.topic);
        EXPECT_EQ(game->burst_shown(), v.burst) << v.topic;
    }
    EXPECT_NE(game->findChild<RescueBurst*>(), nullptr);
    // A new room with a new seed: the first clue found plays again.
    game->_room();
    ASSERT_TRUE(press(game, "EscapeRestart"));
    ASSERT_TRUE(press(game, "EscapeRestartYes"));
    ASSERT_TRUE(press(game, "EscapeRescue"));
    // Here the clue is reached by answering its three steps and not by calling _clue, so the burst
    // is also tested on the way a pupil gets there.
    solve_clue(game, 0);
    EXPECT_TRUE(game->burst_shown());
}

// The code can be entered by field or by dial. A turned dial writes all four digits into the
// field, while typing sets the dials and leaves the text alone.
TEST_F(EscapeViewsTest, TheDoorsFieldAndDialsKeepInStep) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3})));
    EscapeGame* game = room();
    game->_door();
    QLineEdit* field = game->code_field();
    ASSERT_NE(field, nullptr);
    // The code's places are counted from left to right, so its field must not follow the
    // right-to-left direction of the Arabic texts.
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->maxLength(), 4);
    const auto dials = [game] {
        QString out;
        for (int i = 0; i < 4; ++i) out += QString::number(game->dial(i)->digit());
        return out;
    };
    // Dials count from 0, so this is the second place; the untouched ones give zeros, and the
    // empty field becomes "0100".
    QTest::keyClick(game->dial(1), Qt::Key_Up);
    EXPECT_EQ(field->text(), "0100");

    struct Typed {
        const char* name;
        QString text;
        QString dials;
    };
    // Missing places count as 0 from the right: "73" sets 7300. One character that is not a digit
    // sets all the dials to 0, so "1a" gives 0000 and not 1000.
    const Typed cases[] = {
        {"ASCII digits", "2561", "2561"},
        {"a hyphen", "-", "0000"},
        {"fewer digits", "73", "7300"},
        {"Arabic-Indic digits", in_script("4817", 0x0660), "4817"},
        {"a letter among digits", "1a", "0000"},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.name);
        field->clear();
        type(field, c.text);
        EXPECT_EQ(dials(), c.dials);
        EXPECT_EQ(field->text(), c.text);  // the dials set by typing do not write the field back
    }

    // A wrong code: the message, and the session and the save as they were.
    const json before = game->session();
    const QByteArray save = file_bytes(EscapeModel::SAVE);
    QString wrong = EscapeModel::code(before);
    // Raises the first digit by one, with 9 going to 0. The result is still four digits and cannot
    // equal the code: 4817 becomes 5817.
    wrong[0] = QChar(u'0' + (wrong[0].digitValue() + 1) % 10);
    field->setText(wrong);
    ASSERT_TRUE(press(game, "EscapeUnlock"));
    EXPECT_EQ(game->view(), "door");
    EXPECT_TRUE(game->door_message()->isVisible());
    EXPECT_EQ(game->door_message()->text(),
              "الرمز لا يطابق الأدلة. راجع ترتيب المواقع من اليسار إلى اليمين؛ تقدّمك محفوظ ولم تخسر شيئاً.");
    EXPECT_EQ(game->session(), before);
    EXPECT_EQ(file_bytes(EscapeModel::SAVE), save);

    // The right code in Arabic-Indic digits opens the door; a second press finds the room.
    field->clear();
    type(field, in_script(EscapeModel::code(before), 0x0660));
    // Looked up once, so the second click goes to the same button after the door view has been
    // left.
    KitButton* unlock = button(game, "EscapeUnlock");
    unlock->click();
    unlock->click();
    EXPECT_EQ(game->view(), "room");
    EXPECT_EQ(EscapeModel::load_session()["escaped"], true);
    EXPECT_GT(game->room_view()->opening(), -1.0);
    // Called straight from the room, with no door view open, to show that the method checks this
    // itself.
    game->_unlock();
    EXPECT_EQ(game->view(), "room");

    // An open door and a door with clues missing show their texts only.
    game->_door();
    EXPECT_TRUE(shows(game, "الباب مفتوح بالفعل. احتفظ بطريقة الحل، لا بالرمز فقط."));
    EXPECT_EQ(game->code_field(), nullptr);
}

// A clue counts as found only with all three steps done, so the 1 in {3, 1, 3, 0} is missing just
// like the 0.
TEST_F(EscapeViewsTest, ADoorWithCluesMissingShowsTheirSlots) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 1, 3, 0})));
    EscapeGame* game = room();
    game->_door();
    EXPECT_TRUE(shows(game, "بقيت 2 أدلة. يمكنك العودة إلى الألغاز التي درستَ محاورها، والمتابعة في وقت آخر."));
    QStringList slots_shown;
    for (QLabel* l : game->findChildren<QLabel*>("EscapeCodeSlot"))
        if (l->isVisible()) slots_shown << l->text();
    // Each found clue shows its own digit at its own place: a code of 4817 would show 4, a
    // question mark, 1 and a question mark.
    const QString code = EscapeModel::code(game->session());
    EXPECT_EQ(slots_shown, (QStringList{code.mid(0, 1), "؟", code.mid(2, 1), "؟"}));
    EXPECT_EQ(game->dial(0), nullptr);
    // There is no field or dial to use, so the method is called directly; it must refuse while
    // clues are missing.
    game->_unlock();
    EXPECT_FALSE(EscapeModel::load_session()["escaped"].get<bool>());
}

TEST_F(EscapeViewsTest, ExtensionAnswersLiveInMemoryOnly) {
    ASSERT_TRUE(EscapeModel::store(session_with({3, 0, 0, 0})));
    EscapeGame* game = room();
    game->_clue(0);
    EXPECT_EQ(button(game, "EscapeExtension")->text(), "ماذا لو تغيّر الشرط؟ · تحدٍّ اختياري");
    ASSERT_TRUE(press(game, "EscapeExtension"));
    ASSERT_EQ(game->view(), "extension");
    const ClueStep question = EscapeModel::extension(4217, 0);
    // Taken when the question is already open, so that the comparison covers the two answers only.
    const QByteArray save = file_bytes(EscapeModel::SAVE);
    KitButton* wrong = nullptr;
    KitButton* right = nullptr;
    // Sorts the options into the two pointers; of several wrong ones the last is kept.
    for (KitButton* b : game->options()) (b->toolTip() == question.answer ? right : wrong) = b;
    ASSERT_TRUE(wrong && right);
    wrong->click();
    EXPECT_FALSE(wrong->isEnabled());
    EXPECT_EQ(game->note()->text(),
              "تغيّر شرط واحد فقط؛ قارن الحالة الجديدة بالدليل السابق ثم جرّب اختيارًا آخر. لا خسارة نقاط.");
    right->click();
    EXPECT_TRUE(game->note()->text().startsWith("اكتشاف جديد! " + question.explanation));
    for (KitButton* b : game->options()) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(file_bytes(EscapeModel::SAVE), save);
    ASSERT_TRUE(press(game, "EscapeToClue"));
    EXPECT_EQ(button(game, "EscapeExtension")->text(), "فهمت التغيير · أراجع اكتشافي");

    // A new screen remembers nothing of it.
    leave();
    game = room();
    game->_clue(0);
    EXPECT_EQ(button(game, "EscapeExtension")->text(), "ماذا لو تغيّر الشرط؟ · تحدٍّ اختياري");
}

TEST_F(EscapeViewsTest, AFailedStoreWarnsAndKeepsThePupilHere) {
    // Gives the hand-off a screen to go to, so that staying here is due to the failed save and not
    // to a missing target.
    register_test_screens({ROUTE_LAB});
    ASSERT_TRUE(EscapeModel::store(session_with({2, 0, 0, 0}, 4, true)));
    ASSERT_TRUE(QFile::remove(Paths::user_file(EscapeModel::SAVE)));
    // A directory now has the save's name, and a file cannot be written over it.
    ASSERT_TRUE(QDir().mkpath(Paths::user_file(EscapeModel::SAVE)));  // stores fail from now on
    EscapeGame* game = room();
    game->_puzzle(0);
    option(game, true)->click();
    EXPECT_FALSE(game->save_ok());
    EXPECT_TRUE(game->feedback_text()->text().endsWith("\nتعذّر الحفظ؛ لا تغلق التطبيق قبل إعادة المحاولة."));
    game->next_button()->click();
    ASSERT_EQ(game->view(), "clue");
    EXPECT_TRUE(shows(game, "تعذّر الحفظ على الجهاز. تقدّم هذه الجلسة موجود في الذاكرة فقط."));
    ASSERT_TRUE(press(game, "EscapeBridge"));
    // Time enough for a change of screen to show, had one been started.
    seconds(1.0);
    EXPECT_EQ(stage->current_screen(), game);
    EXPECT_EQ(game->status(), "تعذّر الحفظ؛ أعد محاولة الحفظ قبل الانتقال حتى لا تفقد أدلتك.");
    // No request may be left waiting either, or the other screen would act on it when opened
    // later; -1 means none.
    EXPECT_EQ(RescueJourney::take(QStringLiteral("route")), -1);
}

TEST_F(EscapeViewsTest, AHandOffFromTheRouteLabOpensTheBriefOrTheFoundClue) {
    const struct {
        const char* name;
        json stored;
        const char* view;
    } cases[] = {
        {"no session", json::object(), "brief"},
        {"the clue found", session_with({0, 3, 0, 0}), "clue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored, so that "no session" really starts from nothing.
        QFile::remove(Paths::user_file(EscapeModel::SAVE));
        QFile::remove(Paths::user_file(EscapeModel::BACKUP));
        if (!c.stored.empty()) ASSERT_TRUE(EscapeModel::store(c.stored));
        // Made before the screen opens, because opening is when the request is taken up.
        ASSERT_TRUE(RescueJourney::request(QStringLiteral("escape"), 1));
        EscapeGame* game = open();
        EXPECT_EQ(game->view(), c.view);
        EXPECT_EQ(game->topic(), 1);
        const json saved = EscapeModel::load_session();
        EXPECT_EQ(saved["goal"], 4);
        // With no save, opening by the hand-off creates a session and stores it at once, so disk
        // and memory agree before any answer.
        EXPECT_EQ(saved, game->session());
        leave();
    }
}

TEST_F(EscapeViewsTest, BackFromEveryViewAndDuringEveryWaitReturnsToTheRoom) {
    // Three clues found and one open, so that both the views of a found clue and those of an
    // unsolved station can be shown.
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 0}, 4, true)));
    EscapeGame* game = room();
    const std::vector<std::pair<const char*, std::function<void()>>> views{
        {"inspect", [game] { game->_inspect(3); }},
        {"brief", [game] { game->_brief(3); }},
        {"puzzle", [game] { game->_puzzle(3); }},
        {"clue", [game] { game->_clue(1); }},
        {"review", [game] { game->_review(1); }},
        {"notebook", [game] { game->_notebook(); }},
        {"extension", [game] { game->_extension(2); }},
        {"door", [game] { game->_door(); }},
    };
    // The name serves as the failure trace and as the expected value of view().
    for (const auto& [name, show] : views) {
        SCOPED_TRACE(name);
        show();
        ASSERT_EQ(game->view(), name);
        EXPECT_TRUE(game->consume_system_back());
        EXPECT_EQ(game->view(), "room");
    }
    // During the feedback's reveal and the clue's burst.
    game->_puzzle(3);
    option(game, false)->click();
    EXPECT_TRUE(game->consume_system_back());
    // Lets work that was waiting when the pupil went back run out; it must not bring the puzzle
    // view back.
    frames(3);
    EXPECT_EQ(game->view(), "room");
    // Clue 0 has not been opened in the list above, which uses clue 1, so its burst still plays
    // here.
    game->_clue(0);
    ASSERT_TRUE(game->burst_shown());
    EXPECT_TRUE(game->consume_system_back());
    seconds(1.0);
    EXPECT_EQ(game->view(), "room");
    EXPECT_EQ(game->findChild<RescueBurst*>(), nullptr);
}

class EscapeViewsLayoutTest : public EscapeViewsTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(EscapeViewsLayoutTest, EveryViewLaysOutSoundly) {
    stage->resize(GetParam());
    frames(2);
    register_test_screens({ROUTE_LAB});
    ASSERT_TRUE(EscapeModel::store(session_with({3, 3, 3, 3}, 4, true)));
    EscapeGame* game = room();
    const std::vector<std::pair<const char*, std::function<void()>>> views{
        {"inspect 0", [game] { game->_inspect(0); }},   {"inspect 3", [game] { game->_inspect(3); }},
        {"inspect 1", [game] { game->_inspect(1); }},   {"inspect 2", [game] { game->_inspect(2); }},
        {"clue", [game] { game->_clue(3); }},           {"review", [game] { game->_review(0); }},
        {"notebook", [game] { game->_notebook(); }},    {"extension", [game] { game->_extension(3); }},
        {"door", [game] { game->_door(); }},
    };
    // The frames let the layout settle before it is measured. Comparing with an empty list makes a
    // failure print the faulty widgets. The capture is by reference, so after game is set again
    // below, the same check looks at the new screen.
    const auto check = [&] {
        frames(3);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(game), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(game), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(game), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(game), QStringList());
    };
    for (const auto& [name, show] : views) {
        SCOPED_TRACE(name);
        show();
        check();
    }
    // The station views of clues not yet found, with feedback and hints shown.
    ASSERT_TRUE(EscapeModel::store(session_with({1, 0, 2, 0}, 4, true)));
    // The open screen still works on the session it loaded, so it is left and a new one is opened
    // to pick up the one just stored.
    leave();
    game = room();
    ASSERT_NE(game, nullptr);
    for (int topic : {0, 1, 2, 3}) {
        SCOPED_TRACE(topic);
        game->_brief(topic);
        check();
        game->_puzzle(topic);
        ASSERT_EQ(game->view(), "puzzle");
        // Hint first, then a wrong option, so that both texts take up room at the same time, the
        // fullest state before the answer.
        game->hint_button()->click();
        option(game, false)->click();
        check();
        option(game, true)->click();  // the explanation and its maths
        check();
    }
}

// Two portrait sizes, a small and a tall one; the whole test runs once for each.
INSTANTIATE_TEST_SUITE_P(Phones, EscapeViewsLayoutTest, ::testing::Values(QSize(360, 640), QSize(412, 915)));

}  // namespace
