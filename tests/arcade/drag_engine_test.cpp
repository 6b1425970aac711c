/*
 * Feeds touch and mouse events to a TestDragGame and checks what each sequence leaves behind: the
 * drops, the sounds, the ghost, the dimmed chip, the tinted zones and whether the pointer is still
 * watched. The first test is a table whose steps name a place, which point() turns into a global
 * position just before the event is sent. Several later tests hold one drag open and interrupt it,
 * by ending the game, deleting the chip, changing the profile or going back, and expect no drop
 * and no ghost afterwards.
 */
#include "DragFixture.h"

#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include <QPointer>

namespace {

class DragEngineTest : public DragFixture {
protected:
    TestDragGame* open() { return open_game<TestDragGame>(TestDragGame::PATH); }
};

enum class Kind { TouchPress, TouchMove, TouchRelease, MousePress, MouseMove, MouseRelease, RightPress };
// Overlap lies in zones a and b at once, OnlyB in b alone and Empty in no zone. These three are
// fixed spots in the field, so they hold only as long as TestDragGame keeps its zones where they
// are.
enum class Where { Chip, Overlap, OnlyB, Far, Empty };
struct Step {
    Kind kind;
    Where where = Where::Chip;
    // Added for Where::Chip alone; point() ignores it for the other places.
    QPointF offset{};
};

QPointF centre_of(QWidget* w) { return w->mapToGlobal(QPointF(w->rect().center())); }

// Reads the live widgets, so the result fits the layout at the time of the call. game->chip is
// touched only for Where::Chip, which lets a test keep asking for zone positions after it has
// deleted the chip.
QPointF point(TestDragGame* game, Where where, const QPointF& offset) {
    QWidget* field = game->zone("a")->parentWidget();
    switch (where) {
        case Where::Chip: return centre_of(game->chip) + offset;
        case Where::Overlap: return field->mapToGlobal(QPointF(150, 60));
        case Where::OnlyB: return field->mapToGlobal(QPointF(250, 60));
        case Where::Far: return centre_of(game->zone("far"));
        case Where::Empty: return field->mapToGlobal(QPointF(350, 250));
    }
    return {};
}

// A press turns into a drag only when the pointer is more than 12 px away from it: 12 does
// nothing, 12.5 starts one, and (5, 5), about 7.1 px, stays a tap. A press also follows only the
// kind of device that began it, so mouse motion cannot move or end a touch press, nor the reverse.
TEST_F(DragEngineTest, PointerSequencesMakeOneDropOrNone) {
    using K = Kind;
    using W = Where;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Each entry is the zone, a colon and the chip, in the order of the drops.
        QStringList drops;
        QStringList sounds;
        bool dragging;
        int flashes;
        // Stays true through a running drag as well: the 12.5 px case expects dragging and pending
        // together.
        bool pending;
    };
    // None of these cases sets accept, so a drop on a zone is logged but answered with sfx:wrong
    // and one flash. A drop on empty space gives neither, just the click from the start of the
    // drag.
    const std::vector<Case> cases = {
        {"a move of exactly 12 px starts nothing", {{K::TouchPress}, {K::TouchMove, W::Chip, {12, 0}}}, {}, {}, false, 0, true},
        {"12.5 px starts a drag", {{K::TouchPress}, {K::TouchMove, W::Chip, {0, 12.5}}}, {}, {"sfx:click"}, true, 0, true},
        {"a press and a release in place", {{K::TouchPress}, {K::TouchRelease}}, {}, {}, false, 0, false},
        {"a tap of the mouse", {{K::MousePress}, {K::MouseMove, W::Chip, {5, 5}}, {K::MouseRelease}}, {}, {}, false, 0, false},
        {"a drop on empty space", {{K::TouchPress}, {K::TouchMove, W::Empty}, {K::TouchRelease, W::Empty}}, {}, {"sfx:click"}, false, 0, false},
        {"overlapping zones: the first registered",
         {{K::TouchPress}, {K::TouchMove, W::Overlap}, {K::TouchRelease, W::Overlap}}, {"a:seven"}, {"sfx:click", "sfx:wrong"}, false, 1, false},
        {"the second zone alone", {{K::MousePress}, {K::MouseMove, W::OnlyB}, {K::MouseRelease, W::OnlyB}}, {"b:seven"},
         {"sfx:click", "sfx:wrong"}, false, 1, false},
        {"a touch press, then mouse motion and release",
         {{K::TouchPress}, {K::MouseMove, W::Far}, {K::MouseRelease, W::Far}}, {}, {}, false, 0, true},
        {"a mouse press, then touch motion and release",
         {{K::MousePress}, {K::TouchMove, W::Far}, {K::TouchRelease, W::Far}}, {}, {}, false, 0, true},
        {"a touch and its emulated mouse press: one press",
         {{K::TouchPress}, {K::MousePress}, {K::TouchMove, W::Far}, {K::MouseRelease, W::Far}, {K::TouchRelease, W::Far}},
         {"far:seven"}, {"sfx:click", "sfx:wrong"}, false, 1, false},
        {"the right button", {{K::RightPress}, {K::MouseMove, W::Far}, {K::MouseRelease, W::Far}}, {}, {}, false, 0, false},
        {"the release lands where the pointer last was",
         {{K::TouchPress}, {K::TouchMove, W::Far}, {K::TouchMove, W::Empty}, {K::TouchRelease, W::Empty}}, {}, {"sfx:click"}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, because some cases end with a press still pending.
        TestDragGame* game = open();
        ASSERT_NE(game, nullptr);
        // Cleared after opening, so that nothing logged before the first step counts against the
        // expected sounds.
        audio.log.clear();
        for (const Step& s : c.steps) {
            const QPointF at = point(game, s.where, s.offset);
            switch (s.kind) {
                case K::TouchPress: touch(game->chip, QEvent::TouchBegin, at); break;
                case K::TouchMove: touch(game->chip, QEvent::TouchUpdate, at); break;
                case K::TouchRelease: touch(game->chip, QEvent::TouchEnd, at); break;
                case K::MousePress: mouse(game->chip, QEvent::MouseButtonPress, at); break;
                case K::MouseMove: mouse(game->chip, QEvent::MouseMove, at); break;
                case K::MouseRelease: mouse(game->chip, QEvent::MouseButtonRelease, at); break;
                case K::RightPress: mouse(game->chip, QEvent::MouseButtonPress, at, Qt::RightButton); break;
            }
            frames(1);
        }
        EXPECT_EQ(game->drops, c.drops);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(game->dragging(), c.dragging);
        // The ghost and the dimmed chip exist exactly as long as the drag does.
        EXPECT_EQ(game->ghost() != nullptr, c.dragging);
        EXPECT_DOUBLE_EQ(game->chip->opacity(), c.dragging ? DragDropBase::DIMMED : 1.0);
        EXPECT_EQ(flashes(game), c.flashes);
        EXPECT_EQ(game->press_pending(), c.pending);
        EXPECT_EQ(game->watching(), c.pending) << "the screen is watched only while a press is pending";
        // Both kinds of release are sent because a pending press yields only to its own device.
        // After that nothing may be watched, and this late release over the chip must not add a
        // drop.
        touch(game->chip, QEvent::TouchEnd, centre(game->chip));
        mouse(game->chip, QEvent::MouseButtonRelease, centre(game->chip));
        EXPECT_FALSE(game->watching());
        EXPECT_EQ(game->drops, c.drops);
    }
}

// Zones are tinted by where the pointer is, and both overlapping zones light up although a drop
// there goes to the first one alone. Leaving a zone or releasing takes its tint away.
TEST_F(DragEngineTest, TheGhostFollowsAndTintsOnlyTheZonesUnderIt) {
    TestDragGame* game = open();
    touch(game->chip, QEvent::TouchBegin, centre(game->chip));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::Overlap, {}));
    ASSERT_NE(game->ghost(), nullptr);
    EXPECT_TRUE(game->zone_tinted("a"));
    EXPECT_TRUE(game->zone_tinted("b"));
    EXPECT_FALSE(game->zone_tinted("far"));
    EXPECT_EQ(game->ghost()->size(), game->chip->size());
    // Compared in whole pixels with a slack of 1, because the centre of a QRect and the pointer
    // position are both rounded.
    EXPECT_LE((game->ghost()->mapToGlobal(game->ghost()->rect().center()) - point(game, Where::Overlap, {}).toPoint()).manhattanLength(), 1);
    EXPECT_EQ(DropPanel::tint_of(QColor::fromRgbF(1, 1, 1)), QColor::fromRgbF(1, 0.95f, 0.6f));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::Far, {}));
    EXPECT_FALSE(game->zone_tinted("a"));
    EXPECT_TRUE(game->zone_tinted("far"));
    touch(game->chip, QEvent::TouchEnd, point(game, Where::Far, {}));
    EXPECT_FALSE(game->zone_tinted("far"));
    EXPECT_EQ(game->ghost(), nullptr);
}

TEST_F(DragEngineTest, ALockedChipCannotBePressedAgain) {
    TestDragGame* game = open();
    // With accept set, the drop is answered with sfx:correct and the chip moves from its place
    // into lock_box.
    game->accept = true;
    drag(game->chip, game->zone("far"));
    EXPECT_EQ(game->drops, QStringList{"far:seven"});
    EXPECT_EQ(sounds(), (QStringList{"sfx:click", "sfx:correct"}));
    EXPECT_EQ(game->chip->parentWidget(), game->lock_box);
    // The locked chip takes no press, so this whole drag leaves the list of drops as it was.
    drag(game->chip, game->zone("a"));
    EXPECT_EQ(game->drops, QStringList{"far:seven"});
    EXPECT_FALSE(game->watching());
    // The other chip still drags.
    drag(game->other, point(game, Where::OnlyB, {}), false);
    EXPECT_EQ(game->drops, (QStringList{"far:seven", "b:nine"}));
}

// While one chip holds the press, a mouse press and a touch on the other are both ignored. They
// neither dim the other chip nor disturb the first, which still drops on b, and they leave no
// press behind to watch.
TEST_F(DragEngineTest, ASecondChipWaitsForTheFirstPress) {
    TestDragGame* game = open();
    touch(game->chip, QEvent::TouchBegin, centre(game->chip));
    mouse(game->other, QEvent::MouseButtonPress, centre(game->other));
    touch(game->other, QEvent::TouchBegin, centre(game->other));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::OnlyB, {}));
    touch(game->chip, QEvent::TouchEnd, point(game, Where::OnlyB, {}));
    EXPECT_EQ(game->drops, QStringList{"b:seven"});
    EXPECT_DOUBLE_EQ(game->other->opacity(), 1.0);
    EXPECT_FALSE(game->watching());
}

TEST_F(DragEngineTest, TheEndDropsARunningDragAndTakesNoPress) {
    TestDragGame* game = open();
    touch(game->chip, QEvent::TouchBegin, centre(game->chip));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::Far, {}));
    ASSERT_TRUE(game->dragging());
    // Ending the game in mid-drag must undo the drag at once, ghost, dimming and watching
    // included, with no release to trigger it.
    game->finish_with_score(1, 1);
    EXPECT_EQ(game->ghost(), nullptr);
    EXPECT_FALSE(game->dragging());
    EXPECT_DOUBLE_EQ(game->chip->opacity(), 1.0);
    EXPECT_FALSE(game->watching());
    // The finger's late release and a complete new drag of the other chip both arrive after the
    // end, and neither may count.
    touch(game->chip, QEvent::TouchEnd, point(game, Where::Far, {}));
    drag(game->other, game->zone("far"));
    EXPECT_TRUE(game->drops.isEmpty());
    EXPECT_FALSE(game->press_pending());
}

TEST_F(DragEngineTest, AChipThatGoesAwayEndsItsDragCleanly) {
    TestDragGame* game = open();
    touch(game->chip, QEvent::TouchBegin, centre(game->chip));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::Far, {}));
    // The drag outlives its chip: the ghost's pointer still tints zone b below, but the release
    // drops nothing since there is no chip left to drop.
    delete game->chip;
    // The platform's window still hands on the finger.
    touch_window(QEvent::TouchUpdate, point(game, Where::OnlyB, {}));
    EXPECT_TRUE(game->zone_tinted("b"));
    touch_window(QEvent::TouchEnd, point(game, Where::OnlyB, {}));
    EXPECT_TRUE(game->drops.isEmpty());
    EXPECT_EQ(game->ghost(), nullptr);
    EXPECT_FALSE(game->zone_tinted("b"));
    EXPECT_FALSE(game->watching());

    // Pressed but not yet dragged: it never starts.
    TestDragGame* again = open();
    touch(again->other, QEvent::TouchBegin, centre(again->other));
    const QPointF far = point(again, Where::Far, {});
    delete again->other;
    touch_window(QEvent::TouchUpdate, far);
    touch_window(QEvent::TouchEnd, far);
    EXPECT_EQ(again->ghost(), nullptr);
    EXPECT_TRUE(again->drops.isEmpty());
    EXPECT_FALSE(again->watching());
}

TEST_F(DragEngineTest, AnotherLearnerStopsTheDragAndThePresses) {
    use_real_profile("1AS", "science_core");
    TestDragGame* game = open();
    touch(game->chip, QEvent::TouchBegin, centre(game->chip));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::Far, {}));
    ASSERT_TRUE(game->dragging());
    // A new identity lets go of the running drag and also closes the game to new presses, which
    // the second drag further down proves.
    real_profile->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    touch(game->chip, QEvent::TouchEnd, point(game, Where::Far, {}));
    EXPECT_TRUE(game->drops.isEmpty());
    EXPECT_EQ(game->ghost(), nullptr);
    EXPECT_DOUBLE_EQ(game->chip->opacity(), 1.0);
    EXPECT_FALSE(game->watching());
    drag(game->chip, game->zone("far"));
    EXPECT_TRUE(game->drops.isEmpty());
    EXPECT_FALSE(game->press_pending());
}

TEST_F(DragEngineTest, GoingBackDuringADragLetsGo) {
    TestDragGame* game = open();
    // Turns null when the screen is destroyed, which is how the loop and the final check notice
    // that it has gone.
    QPointer<TestDragGame> held(game);
    touch(game->chip, QEvent::TouchBegin, centre(game->chip));
    touch(game->chip, QEvent::TouchUpdate, point(game, Where::Far, {}));
    ASSERT_TRUE(game->dragging());
    nav()->go_back();
    // The finger moves on while the screen leaves: nothing is dropped.
    for (int i = 0; i < 120 && held; ++i) {
        touch_window(QEvent::TouchUpdate, QPointF(40, 40 + i));
        // Checked again here because the screen may go away at any point while it leaves.
        if (held) EXPECT_TRUE(held->drops.isEmpty());
        frames(1);
    }
    seconds(2);
    // Objects released with deleteLater() wait for an event loop; asking for this event type by
    // name deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(held);
    // Nothing is left to watch the pointer.
    touch_window(QEvent::TouchUpdate, QPointF(30, 30));
    // No expectation follows: the check is that these events reach no destroyed game and the test
    // runs to its end.
    touch_window(QEvent::TouchEnd, QPointF(30, 30));
}

}  // namespace
