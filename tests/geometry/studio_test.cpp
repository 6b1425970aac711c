/*
 * Runs the whole studio widget over a temporary data folder and a manual clock. A test opens it,
 * edits through fields, sliders, presets or canvas drags, lets frames pass, and compares the
 * state, undo list, feedback and save file. Writing to disk is delayed after an edit, so a test
 * that reads the file first runs enough frames, goes back, pauses or calls save_now. The save
 * outlives a reopening, which some tests rely on and others prevent by deleting it. Tests that
 * replace the packaged data folder put it back before they end.
 */
#include "StudioFixture.h"
#include "support/KilledWrite.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"

#include "engine/Files.h"
#include "shell/AppLifecycle.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSlider>
#include <functional>

namespace {

using nlohmann::json;
using Studio = StudioFixture;
using Tab = Geometry3ASStudio::Tab;

// The first line of the feedback after a failed check, whether the figure is degenerate or merely
// off target. The reason follows after a line break.
const char* const UNDEFINED_LINE = "لم تتحقق الشروط بعد. عدّل البناء وحاول مجددًا؛ الخطأ يساعدك على اكتشاف الفكرة.";

// Lists damaged saves that were renamed out of the way. These are bare file names, so callers pass
// them through Paths::user_file before opening or deleting.
QStringList aside_files() {
    return QDir(Paths::data_dir()).entryList({QStringLiteral("geometry_3as_*.unreadable-*")}, QDir::Files);
}

// The studio on the manual frame clock, case by case: what a pupil does and what it then shows.
TEST_F(Studio, UndoPresetsChallengesAndTheFullScreenView) {
    struct Case {
        // The lambdas capture nothing and reach the running fixture through their argument.
        const char* name;
        std::function<void(Studio&)> run;
    };
    const QList<Case> cases{
        {"41 edits drop the first state; a state equal to the newest is not added again",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             const LabState first = s->state();
             EXPECT_FALSE(s->undo_button()->isEnabled());
             // Each edit stores the state before it: the default, then x = 0.05 up to 2.00, 41
             // entries in all. The list holds 40, so the default falls out and 0.05 becomes the
             // front.
             for (int i = 1; i <= 41; ++i) s->set_field("x", 0.05 * i);
             EXPECT_EQ(s->undo_list().size(), 40u);
             EXPECT_NE(s->undo_list().front(), first);
             EXPECT_NEAR(Geometry3ASModel::point(s->undo_list().front(), "M").x(), 0.05, 1e-9);
             // Two presses on M without moving: the first adds the state, the second nothing.
             for (int i = 0; i < 2; ++i) {
                 // The mapping is refreshed before world() turns the figure's point into widget
                 // coordinates; with an outdated one the press could miss M.
                 s->canvas()->update_mapping();
                 const QPointF at = s->canvas()->world(Geometry3ASModel::point(s->state(), "M"));
                 QMouseEvent press(QEvent::MouseButtonPress, at, s->canvas()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
                 QApplication::sendEvent(s->canvas(), &press);
                 QMouseEvent release(QEvent::MouseButtonRelease, at, s->canvas()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
                 QApplication::sendEvent(s->canvas(), &release);
             }
             EXPECT_EQ(s->undo_list().size(), 40u);
             // The first press stored x = 2.05, which pushed out 0.05 and left 0.10 in front. The
             // second found the same state already newest and added nothing.
             EXPECT_EQ(std::count(s->undo_list().begin(), s->undo_list().end(), s->state()), 1);
             EXPECT_EQ(s->undo_list().back(), s->state());
             // The first of these undos restores a state equal to the current one, since the press
             // had just stored it. The fortieth reaches the front of the list.
             for (int i = 0; i < 40; ++i) s->undo();
             EXPECT_TRUE(s->undo_list().empty());
             EXPECT_FALSE(s->undo_button()->isEnabled());
             EXPECT_NEAR(Geometry3ASModel::point(s->state(), "M").x(), 0.1, 1e-9);  // the oldest kept
         }},
        {"a slider dragged across its range adds one entry a step, up to 40",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("transform");
             QSlider* slider = s->slider("k");
             // An ASSERT inside a lambda leaves only that lambda. The loop over the cases still
             // goes on to the next one.
             ASSERT_NE(slider, nullptr);
             // QSlider reports a change only when its value differs, so each pass of the loop is
             // exactly one edit. The first one jumps from the default k = 1 to 0.
             for (int v = slider->minimum(); v <= slider->minimum() + 25; ++v) slider->setValue(v);
             EXPECT_EQ(s->undo_list().size(), 26u);  // from 1 to 0, then 25 steps of 0.01
             EXPECT_NEAR(s->state().param("k"), 0.25, 1e-9);
             EXPECT_NEAR(s->field("k")->value(), 0.25, 1e-9);
             // Dragging on to the maximum brings far more edits than the list can hold, so the
             // count stops at 40 while the figure still follows to k = 2.
             for (int v = slider->minimum() + 26; v <= slider->maximum(); ++v) slider->setValue(v);
             EXPECT_EQ(s->undo_list().size(), 40u);
             EXPECT_NEAR(s->state().param("k"), 2.0, 1e-9);
         }},
        {"the presets placeholder changes nothing; a preset is cleaned in; a reset keeps the solved",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("complex");
             s->set_field("x", 3);
             s->set_field("y", 4);
             const LabState edited = s->state();
             const size_t undo = s->undo_list().size();
             // Entry 0 of the preset list is only its caption. Choosing it must neither touch the
             // figure nor leave an undo step that would seem to do nothing.
             s->apply_preset(0);
             EXPECT_EQ(s->state(), edited);
             EXPECT_EQ(s->undo_list().size(), undo);
             s->apply_preset(1);  // z = 1 + i
             EXPECT_EQ(Geometry3ASModel::point(s->state(), "M"), QPointF(1, 1));
             EXPECT_NEAR(s->field("x")->value(), 1.0, 1e-9);
             s->set_field("x", 3);
             s->set_field("y", 4);
             // 3+4i is put back by hand because the preset had replaced it; it meets both checks,
             // as √(9+16) = 5.
             s->choose_challenge(0);  // |z| = 5 and Re(z) = 3
             s->check();
             ASSERT_TRUE(Geometry3ASFiles::solved(s->progress(), "complex", "complex-1"));
             // A reset affects the figure only: progress and counter stay. It is an ordinary undo
             // step too, so the undo below returns to 3+4i.
             s->reset_shape();
             EXPECT_EQ(s->state(), Geometry3ASModel::defaults("complex"));
             EXPECT_EQ(s->feedback(), Geometry3ASStudio::RESET_LINE);
             EXPECT_TRUE(Geometry3ASFiles::solved(s->progress(), "complex", "complex-1"));
             EXPECT_TRUE(s->counter().contains("1/10"));
             s->undo();
             EXPECT_EQ(Geometry3ASModel::point(s->state(), "M"), QPointF(3, 4));
             EXPECT_EQ(s->feedback(), Geometry3ASStudio::RESET_LINE);  // undo leaves the feedback
         }},
        {"a check after a hint is not independent; later without it, it is, and stays so",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("complex");
             s->set_field("x", 3);
             s->set_field("y", 4);
             s->choose_challenge(0);
             // From here the current attempt counts as assisted, and checking again does not clear
             // that.
             s->show_hint();
             EXPECT_TRUE(s->feedback().startsWith("تلميح: "));
             s->check();
             EXPECT_TRUE(s->feedback().startsWith("✓ تحقق البناء بمساعدة تلميح."));
             EXPECT_FALSE(Geometry3ASFiles::independent(s->progress(), "complex", "complex-1"));
             s->check();  // the same attempt: still assisted
             EXPECT_FALSE(Geometry3ASFiles::independent(s->progress(), "complex", "complex-1"));
             // Choosing the challenge again, even the same one, starts a new attempt without the
             // hint. Only then can a check count as independent.
             s->choose_challenge(0);
             EXPECT_FALSE(s->assisted());
             s->check();
             EXPECT_TRUE(s->feedback().startsWith("✓ تحقق البناء دون تلميح في هذه المحاولة."));
             EXPECT_TRUE(Geometry3ASFiles::independent(s->progress(), "complex", "complex-1"));
             // A hint taken after an independent solution does not downgrade the stored record.
             s->show_hint();
             s->check();
             EXPECT_TRUE(Geometry3ASFiles::independent(s->progress(), "complex", "complex-1"));
             EXPECT_TRUE(read_save()["complex"]["done"]["complex-1"]["independent"].get<bool>());  // saved at once
         }},
        {"next on the tenth goes to the first; previous on the first stays",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("vectors");
             s->choose_challenge(9);
             s->next_challenge();
             EXPECT_EQ(s->index(), 0);
             s->previous_challenge();
             EXPECT_EQ(s->index(), 0);
             s->next_challenge();
             EXPECT_EQ(s->index(), 1);
             // Indexes start at 0 but the pupil sees numbers from 1, so index 1 reads "2".
             EXPECT_EQ(s->challenge_picker()->currentText().left(4), "2 · ");
             // Out-of-range choices are ignored, not held to the nearest end. A saved index is
             // treated differently: there 12 opens the tenth challenge.
             s->choose_challenge(10);  // outside 0..9
             s->choose_challenge(-1);
             EXPECT_EQ(s->index(), 1);
         }},
        {"a degenerate locus fails any check with the degenerate line",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("locus");
             // The x and y fields act on the selected point, so B must be chosen before they are
             // set. A stands at (-2, 0) by default.
             s->select_point("B");
             s->set_field("x", -2);
             s->set_field("y", 0);  // B on A
             // Each challenge is tried because the degenerate line must come first whatever its
             // checks measure.
             for (int i = 0; i < s->challenge_count(); ++i) {
                 s->choose_challenge(i);
                 s->check();
                 EXPECT_EQ(s->feedback(), QString::fromUtf8(UNDEFINED_LINE) + "\nالبناء منحل؛ اجعل المعطيات غير منعدمة أولًا.") << i;
             }
             EXPECT_EQ(s->readings().constLast(), Geometry3ASModel::DEGENERATE);
         }},
        {"a failed check names the first failing key with its value, target and tolerance",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("complex");
             s->set_field("x", 3);
             s->set_field("y", 1);
             s->choose_challenge(0);  // mod 5 (fails, 3.16), re 3 (holds)
             s->check();
             // For z = 3+i the modulus is √10, shown as 3.16. Re(z) = 3 already holds, so only the
             // modulus is named, with the tolerance that was applied.
             EXPECT_EQ(s->feedback(), QString::fromUtf8(UNDEFINED_LINE) + "\nالمعيار: $3.16$، الهدف $5$، والتفاوت $0.04$.");
             EXPECT_FALSE(Geometry3ASFiles::solved(s->progress(), "complex", "complex-1"));
             s->set_field("x", 0.1);  // the feedback clears on an edit
             EXPECT_TRUE(s->feedback().isEmpty());
         }},
        {"the full-screen view: opened once on two presses, closed by the back key, a second back leaves",
         [](Studio& t) {
             Geometry3ASStudio* s = t.studio;
             s->select_lab("space");
             // The one canvas is moved into the layer, not copied. A second press must therefore
             // find the existing layer and not move the canvas again.
             s->open_fullscreen();
             QWidget* layer = s->layer();
             s->open_fullscreen();
             ASSERT_NE(layer, nullptr);
             EXPECT_EQ(s->layer(), layer);
             EXPECT_TRUE(layer->isAncestorOf(s->canvas()));
             // The full-screen view has room for two readings. For the space lab they are the
             // fourth and fifth rows, the distance and the point H.
             EXPECT_EQ(s->readout(), Geometry3ASModel::readings("space", s->state()).mid(3, 2).join('\n'));
             // The first back is used up by closing the view, so the path does not change. The
             // next one, at the end of the loop, leaves the screen.
             t.back();
             EXPECT_FALSE(s->fullscreen());
             EXPECT_EQ(t.current_path(), InteractiveGeometryGame::PATH);
             EXPECT_FALSE(layer->isAncestorOf(s->canvas()));
             // The canvas is the plot card's second item again, after its button row.
             auto* card = qobject_cast<QWidget*>(s->canvas()->parentWidget());
             ASSERT_NE(card, nullptr);
             EXPECT_EQ(card->layout()->indexOf(s->canvas()), 1);
             s->open_fullscreen();
             s->select_lab("circle");  // choosing a lab closes it too
             EXPECT_FALSE(s->fullscreen());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a case would open on the lab, figure and solved challenges the previous
        // one had saved.
        QFile::remove(save_file());
        ASSERT_NE(open(), nullptr);
        c.run(*this);
        if (current_path() == InteractiveGeometryGame::PATH) back();
    }
    // The last case's second back leaves the screen.
    EXPECT_EQ(current_path(), "test/Menu");
}

// Canvas drags refresh the fields and the readings at most every 0.08 s, ending on the last edit.
TEST_F(Studio, CanvasEditsRefreshTheFieldsOnTheFrameClock) {
    ASSERT_NE(open(), nullptr);
    // M is grabbed at its default place (2, 1). The whole drag counts as one undo step, however
    // many mouse moves it contains.
    drag({2, 1}, {-1, 3});
    EXPECT_NEAR(QLineF(Geometry3ASModel::point(studio->state(), "M"), QPointF(-1, 3)).length(), 0.0, 1e-9);
    EXPECT_EQ(studio->undo_list().size(), 1u);
    EXPECT_NEAR(studio->field("x")->value(), 2.0, 1e-9);  // not yet
    frames(3);                                            // 0.05 s
    EXPECT_NEAR(studio->field("x")->value(), 2.0, 1e-9);
    // Six frames make 0.1 s, past the 0.08 s limit, so field and readings have caught up. The save
    // file must still be absent at this point.
    frames(3);
    EXPECT_NEAR(studio->field("x")->value(), -1.0, 1e-9);
    EXPECT_EQ(studio->readings().value(0), "$z=-1+3i$");
    EXPECT_FALSE(QFile::exists(save_file()));
    // With the six frames before it that is about 0.43 s since the drag, just beyond the 0.4 s
    // delay.
    frames(20);  // the file 0.4 s after the last change
    const json m = read_save()["complex"]["state"]["points"]["M"];
    // Checked before indexing, so that a missing point is reported as a failure here.
    ASSERT_TRUE(m.is_array());
    EXPECT_NEAR(m[0].get<double>(), -1.0, 1e-9);
}

// After the year or stream changes elsewhere: every control inert, nothing saved, back still leaves.
TEST_F(Studio, AChangedLearnerMakesTheStudioInert) {
    for (const char* change : {"year", "stream"}) {
        SCOPED_TRACE(change);
        QFile::remove(save_file());
        // A change of stream could also create a file under the new stream's name, so this one
        // must start out absent as well.
        QFile::remove(save_file("technical_math"));
        ASSERT_NE(open(), nullptr);
        studio->set_field("x", 1.5);
        // Lets the edit reach the disk, so that the bytes kept below are a finished save and a
        // later write would show up as a difference.
        frames(30);
        const QByteArray saved = save_bytes();
        ASSERT_FALSE(saved.isEmpty());
        const LabState state = studio->state();
        // Each pass changes one thing only: the year with the stream kept, or the stream with the
        // year kept.
        if (QString(change) == "year") profile()->set_identity("سلمى", "2AS", "mathematics");
        else profile()->set_identity("سلمى", "3AS", "technical_math");
        EXPECT_FALSE(studio->active());
        // The field accepts the typed -2 but the figure refuses it, so the field has to return to
        // the 1 still held by the state.
        studio->set_field("y", -2);
        EXPECT_NEAR(studio->field("y")->value(), 1.0, 1e-9);  // the field shows the figure again
        studio->apply_preset(1);
        studio->reset_shape();
        studio->undo();
        studio->set_switch(0, false);
        studio->choose_challenge(3);
        studio->show_hint();
        studio->check();
        studio->select_lab("space");
        studio->open_fullscreen();
        // Starts exactly on M, now at (1.5, 1), so the drag would take hold if the canvas still
        // accepted edits.
        drag({1.5, 1}, {3, 3});
        EXPECT_EQ(studio->state(), state);
        EXPECT_EQ(studio->lab(), "complex");
        EXPECT_EQ(studio->index(), 0);
        EXPECT_FALSE(studio->fullscreen());
        // Switch 0 controls the grid; the attempt above to turn it off had no effect.
        EXPECT_TRUE(studio->canvas()->grid);
        // Leaving is the one action that must still work. It must not write on the way out,
        // neither over the old file nor into the new stream's.
        studio->findChild<QAbstractButton*>("StudioBack")->click();
        frames(30);
        EXPECT_EQ(current_path(), "test/Menu");
        EXPECT_EQ(save_bytes(), saved);
        EXPECT_FALSE(QFile::exists(save_file("technical_math")));
        // Moves the clock beyond the back button's debounce time; otherwise the next pass could
        // have its click swallowed as a repeat.
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    }
}

// Reopening shows the last lab, its figure and its challenge; each stream has its own progress.
TEST_F(Studio, ReopeningShowsTheLastLabPerStream) {
    ASSERT_NE(open(), nullptr);
    studio->select_lab("vectors");
    studio->select_point("C");
    // Only x is edited. C's default y of 3 must still be there after reopening, so the whole point
    // is saved and not just the edited half.
    studio->set_field("x", 1.25);
    studio->choose_challenge(4);
    back();
    ASSERT_EQ(current_path(), "test/Menu");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(studio->lab(), "vectors");
    EXPECT_EQ(studio->lab_picker()->currentIndex(), 3);
    EXPECT_EQ(Geometry3ASModel::point(studio->state(), "C"), QPointF(1.25, 3));
    // The canvas holds its own copy of the state, which has to be filled on opening as well as on
    // edits.
    EXPECT_EQ(studio->canvas()->state, studio->state());
    EXPECT_EQ(studio->index(), 4);
    EXPECT_EQ(studio->challenge_picker()->currentIndex(), 4);
    back();
    // A stream without a save starts from the defaults and does not inherit the lab last used in
    // another stream.
    ASSERT_NE(open("experimental_sciences"), nullptr);
    EXPECT_EQ(studio->lab(), "complex");
    EXPECT_EQ(studio->state(), Geometry3ASModel::defaults("complex"));
    EXPECT_EQ(studio->save_path(), save_file("experimental_sciences"));
    back();
    EXPECT_EQ(read_save()["last_lab"], "vectors");
    EXPECT_EQ(read_save("experimental_sciences")["last_lab"], "complex");
}

// Going to the background saves at once, without waiting for the timer.
TEST_F(Studio, PauseSavesAtOnce) {
    ASSERT_NE(open(), nullptr);
    studio->set_field("y", -2.5);
    // No frame has passed since the edit, so the file that appears next can only come from going
    // to the background.
    EXPECT_FALSE(QFile::exists(save_file()));
    Services::get<AppLifecycle>("AppLifecycle")->on_background();
    EXPECT_EQ(read_save()["complex"]["state"]["points"]["M"], json::array({2.0, -2.5}));
    Services::get<AppLifecycle>("AppLifecycle")->on_foreground();
    frames(2);
    EXPECT_TRUE(studio->active());
}

// The files, over the temporary data folder.
TEST_F(Studio, SaveFilesAreNamedReadAndKeptSafe) {
    struct Name {
        const char* stream;
        const char* file;
    };
    // The stream is trimmed, and characters not allowed in file names become underscores: "  a/b:c
    // " gives a_b_c. An empty stream still gives a valid name, with two underscores in a row.
    for (const Name& n : {Name{"mathematics", "geometry_3as_mathematics_v1.json"}, Name{"", "geometry_3as__v1.json"},
                          Name{"  a/b:c ", "geometry_3as_a_b_c_v1.json"},
                          Name{"?*\"|%<>\\", nullptr}}) {
        // The last name consists of eight forbidden characters, so eight underscores are expected.
        // They are built in code because the table holds nullptr for that row.
        const QString file = n.file ? QString(n.file) : QStringLiteral("geometry_3as_%1_v1.json").arg(QString(8, '_'));
        EXPECT_EQ(Geometry3ASFiles::save_path(n.stream), Paths::user_file(file)) << n.stream;
    }

    struct Saved {
        const char* name;
        const char* file;
        std::function<void(Studio&)> expect;
    };
    // Each row is a save as it might be found on disk, with the state the studio must open in. Of
    // the three records under "done" only complex-2 counts: complex-1 is an empty object and
    // complex-3 an array, so the counter shows 1/10.
    const QList<Saved> cases{
        {"index 12 opens the tenth challenge", R"({"last_lab":"circle","circle":{"index":12}})",
         [](Studio& t) {
             EXPECT_EQ(t.studio->lab(), "circle");
             EXPECT_EQ(t.studio->index(), 9);
         }},
        {"index -3 opens the first", R"({"last_lab":"circle","circle":{"index":-3,"state":{"p":{"theta":500}}}})",
         [](Studio& t) {
             EXPECT_EQ(t.studio->index(), 0);
             EXPECT_EQ(t.studio->state().param("theta"), 360.0);  // cleaned to its limit
         }},
        {"an unknown last lab opens complex", R"({"last_lab":"hyperbolic","complex":"not a record"})",
         [](Studio& t) {
             EXPECT_EQ(t.studio->lab(), "complex");
             EXPECT_EQ(t.studio->state(), Geometry3ASModel::defaults("complex"));
         }},
        {"an empty solved record is not solved",
         R"({"complex":{"done":{"complex-1":{},"complex-2":{"independent":true},"complex-3":[1]}}})",
         [](Studio& t) { EXPECT_TRUE(t.studio->counter().contains(" · 1/10 ")) << t.studio->counter().toStdString(); }},
        {"unknown keys survive a write", R"({"theme":"sea","complex":{"index":2,"note":[1,2],"done":{"x":{"a":1}}}})",
         [](Studio& t) {
             // The edit is what causes a write. Unknown keys at the top, inside the lab and inside
             // "done" must all come through it.
             t.studio->set_field("x", 1);
             t.frames(30);
             const json saved = t.read_save();
             EXPECT_EQ(saved["theme"], "sea");
             EXPECT_EQ(saved["complex"]["note"], json::array({1, 2}));
             EXPECT_EQ(saved["complex"]["done"]["x"]["a"], 1);
             EXPECT_EQ(saved["complex"]["index"], 2);
             EXPECT_EQ(saved["last_lab"], "complex");
         }},
    };
    for (const Saved& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before opening, since the studio reads its save at that moment.
        write_save(c.file);
        ASSERT_NE(open(), nullptr);
        c.expect(*this);
        back();
    }
}

TEST_F(Studio, DamagedAndHostileSavesAreSetAsideAndReported) {
    // This is well-formed JSON, a hundred arrays inside one another, so it is its depth that gets
    // it refused.
    const QByteArray deep = QByteArray(100, '[') + QByteArray(100, ']');
    // Also well-formed, and an object as expected. The padding alone is as long as the limit, so
    // the file as a whole exceeds it.
    const QByteArray huge = "{\"pad\":\"" + QByteArray(Geometry3ASFiles::MAX_SAVE_BYTES, 'x') + "\"}";
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    for (const Bad& bad : {Bad{"broken", "{\"complex\":"}, Bad{"not an object", "[1,2]"}, Bad{"too deep", deep},
                           Bad{"too large", huge}}) {
        SCOPED_TRACE(bad.name);
        // Removes what the previous pass set aside, so the count of exactly one below belongs to
        // this file.
        for (const QString& f : aside_files()) QFile::remove(Paths::user_file(f));
        write_save(bad.bytes);
        // Must exist before open(), because the damaged file is read and reported while the studio
        // opens.
        LogCapture log;
        ASSERT_NE(open(), nullptr);
        EXPECT_TRUE(LogCapture::lines().join('\n').contains("Geometry3ASStudio")) << bad.name;
        EXPECT_EQ(studio->lab(), "complex");
        // An edit is needed to write a new save under the old name. Only then is it proven that
        // the damaged bytes were moved and not overwritten.
        studio->set_field("x", 1);
        frames(30);
        back();
        const QStringList aside = aside_files();
        ASSERT_EQ(aside.size(), 1);
        QFile kept(Paths::user_file(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bad.bytes);  // the next write did not destroy it
        EXPECT_EQ(read_save()["complex"]["state"]["points"]["M"][0], 1.0);
    }
}

TEST_F(Studio, AKilledWriteLeavesThePreviousFileWhole) {
    ASSERT_NE(open(), nullptr);
    studio->set_field("x", 1);
    frames(30);
    // These bytes, with x = 1, are what an interrupted save must leave in place; the edit to x = 3
    // is still unsaved.
    const QByteArray before = save_bytes();
    ASSERT_FALSE(before.isEmpty());
    studio->set_field("x", 3);
    write_and_die([&] { studio->save_now(); });
    EXPECT_EQ(save_bytes(), before);
    // The same studio can save again after the interrupted attempt, and that save leaves no
    // temporary file beside the real one.
    studio->save_now();
    EXPECT_EQ(read_save()["complex"]["state"]["points"]["M"][0], 3.0);
    EXPECT_TRUE(Files::temporaries_of(save_file()).isEmpty());
}

// A missing data file or lab: the Arabic line and the back button, nothing else.
TEST_F(Studio, MissingLabDataShowsTheLineAndBack) {
    QTemporaryDir packaged;
    // Follows the packaged layout, so the file written here is found in place of the real one once
    // the override is set.
    const QString dir = packaged.path() + "/games/geometry_interactive";
    ASSERT_TRUE(QDir().mkpath(dir));
    // The packaged file stands behind the folder, so only a damaged file or a missing lab is shown.
    for (const QByteArray& file : {QByteArray("{\"complex\":"), QByteArray(R"({"complex":{},"transform":{}})")}) {
        {
            // The inner block closes the file, and so flushes it, before the studio reads it.
            QFile f(dir + "/geometry_3as.json");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        Paths::set_packaged_override(packaged.path());
        ASSERT_NE(open(), nullptr);
        EXPECT_FALSE(studio->built());
        // Nothing of the studio is built in this state, so code that uses canvas() has to expect
        // null here.
        EXPECT_EQ(studio->canvas(), nullptr);
        QStringList texts;
        for (const QLabel* l : studio->findChildren<QLabel*>()) texts << l->text();
        EXPECT_EQ(texts, QStringList{Geometry3ASStudio::NO_DATA});
        // With no full-screen view to close, the system back key is left for the screen to handle.
        EXPECT_FALSE(studio->consume_system_back());
        // Back stands at the start of the right-to-left page, as in the studio's own header.
        QAbstractButton* back = studio->findChild<QAbstractButton*>();
        EXPECT_GT(back->mapTo(studio, back->rect().center()).x(), studio->width() / 2);
        back->click();
        frames(30);
        EXPECT_EQ(current_path(), "test/Menu");
        // The override applies to the whole process; if it stayed, later tests would open with the
        // damaged data.
        Paths::set_packaged_override({});
        EXPECT_FALSE(QFile::exists(save_file()));
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    }
}

// A pupil enters each packaged challenge's witness through the fields and checks it.
TEST_F(Studio, EveryWitnessEnteredThroughTheFieldsIsVerified) {
    json witnesses, data;
    ASSERT_TRUE(JsonFile::load(source_path("tools/content/geometry_3as_witnesses.json"), witnesses));
    // The challenges come from the packaged data and their solutions from a separate file, so this
    // test also shows that the two agree.
    ASSERT_TRUE(Geometry3ASFiles::read_data(data));
    ASSERT_NE(open(), nullptr);
    studio->set_tab(Tab::Challenge);
    int verified = 0;
    for (const QString& lab : Geometry3ASModel::IDS()) {
        studio->select_lab(lab);
        ASSERT_EQ(studio->challenge_count(), 10);
        for (int i = 0; i < 10; ++i) {
            const json& challenge = data[lab.toStdString()]["challenges"][size_t(i)];
            // The id is also the key into the witness file. One that is not a string is turned
            // into its JSON text, so that a number can still serve as a key.
            const std::string id = challenge["id"].is_string() ? challenge["id"].get<std::string>() : challenge["id"].dump();
            SCOPED_TRACE(id);
            const json& witness = witnesses[lab.toStdString()][id];
            studio->choose_challenge(i);
            // Back to the defaults first, so that a challenge is solved by its own witness and not
            // by values left from the one before.
            studio->reset_shape();
            // A witness may give only points or only parameters, hence the empty fallbacks. The
            // named copies also keep the objects alive during the loops, as items() refers to its
            // object without owning it.
            const json points = witness.value("points", json::object()), params = witness.value("p", json::object());
            for (const auto& [name, xy] : points.items()) {
                // Must come before the two fields, which otherwise would move the point selected
                // earlier.
                studio->select_point(QString::fromStdString(name));
                studio->set_field("x", xy[0].get<double>());
                studio->set_field("y", xy[1].get<double>());
            }
            for (const auto& [key, v] : params.items())
                studio->set_field(QString::fromStdString(key), v.get<double>());
            studio->check();
            // A failure is recorded without stopping, so one run lists each challenge whose
            // witness does not hold.
            if (studio->feedback().startsWith("✓")) ++verified;
            else ADD_FAILURE() << studio->feedback().toStdString();
        }
        EXPECT_TRUE(studio->counter().contains(" · 10/10 "));
    }
    EXPECT_EQ(verified, 60);
    back();
    const json saved = read_save();
    int records = 0;
    for (const QString& lab : Geometry3ASModel::IDS()) {
        const json& done = saved[lab.toStdString()]["done"];
        EXPECT_EQ(done.size(), 10u) << lab.toStdString();
        // Counts a record by the same rule as the studio's counter: an object that is not empty.
        for (const auto& [id, record] : done.items()) records += record.is_object() && !record.empty();
    }
    EXPECT_EQ(records, 60);
}

}  // namespace

namespace {

// Every lab on the three tabs and in the full-screen view fits a phone, upright and on its side.
TEST_F(Studio, EveryViewFitsAPhone) {
    for (const QSize size : {QSize(360, 640), QSize(412, 915), QSize(640, 360)}) {
        // Resized before opening, so the studio lays itself out for this size from the start.
        stage->resize(size);
        ASSERT_NE(open(), nullptr);
        for (const QString& lab : Geometry3ASModel::IDS()) {
            studio->select_lab(lab);
            for (const char* view : {"explore", "challenge", "idea", "fullscreen"}) {
                const std::string where = lab.toStdString() + " " + view + " " + std::to_string(size.width());
                if (QString(view) == "fullscreen") studio->open_fullscreen();
                else studio->set_tab(QString(view) == "idea" ? Tab::Idea : QString(view) == "challenge" ? Tab::Challenge : Tab::Explore);
                // Gives the layout a few frames to settle before the check, and more follow before
                // measuring, as the feedback line can shift what lies below it.
                frames(3);
                if (QString(view) == "challenge") studio->check();  // the failure line shown too
                frames(10);
                // Comparing with an empty list, and not only counting, prints the offending
                // widgets when a check fails.
                EXPECT_EQ(LayoutCheck::overlaps(studio), QStringList()) << where;
                EXPECT_EQ(LayoutCheck::cut_off(studio), QStringList()) << where;
                EXPECT_EQ(LayoutCheck::short_wrapped_labels(studio), QStringList()) << where;
                EXPECT_EQ(LayoutCheck::reading_faults(studio), QStringList()) << where;
                // Visibility is asked relative to the studio, so buttons on hidden tabs are
                // skipped. 44 is the smallest height accepted for a finger.
                for (QAbstractButton* b : studio->findChildren<QAbstractButton*>())
                    if (b->isVisibleTo(studio)) EXPECT_GE(b->height(), 44) << where << " " << b->text().toStdString();
                // Called after each view, so the next one starts with the canvas back in its card.
                studio->close_fullscreen();
            }
        }
        // After six trips through the full-screen view the canvas must have its normal minimum
        // height again.
        EXPECT_EQ(studio->canvas()->minimumHeight(), 310);
        back();
    }
}

}  // namespace

namespace {

// A lab with fewer than ten challenges lists those it has, and its navigation wraps there.
TEST_F(Studio, AShortLabListsTheChallengesItHas) {
    json data;
    ASSERT_TRUE(Geometry3ASFiles::read_data(data));
    json& challenges = data["complex"]["challenges"];
    // Keeps the first three challenges of this lab only; the other labs stay complete, so the data
    // still counts as valid.
    challenges.erase(challenges.begin() + 3, challenges.end());
    QTemporaryDir packaged;
    ASSERT_TRUE(QDir().mkpath(packaged.path() + "/games/geometry_interactive"));
    QFile f(packaged.path() + "/" + Geometry3ASFiles::DATA_FILE);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(data.dump()));
    // Closing flushes the text to disk; open() below reads the file through another handle.
    f.close();
    Paths::set_packaged_override(packaged.path());
    write_save(R"({"complex":{"index":7}})");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(studio->challenge_count(), 3);
    EXPECT_EQ(studio->challenge_picker()->count(), 3);
    EXPECT_EQ(studio->index(), 2);  // the saved seventh is past the list: its last
    // Wraps from index 2 to 0, so the end of the list is its real length and not a fixed ten.
    studio->next_challenge();
    EXPECT_EQ(studio->index(), 0);
    // Index 5 would be valid in a lab of ten; here it is beyond the list and is ignored.
    studio->choose_challenge(5);
    EXPECT_EQ(studio->index(), 0);
    back();
    // Restores the real data for the tests that run after this one.
    Paths::set_packaged_override({});
}

}  // namespace
