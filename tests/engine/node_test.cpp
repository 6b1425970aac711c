/*
 * Checks the Node functions that attach metadata, callables, groups, a processing mode and delayed
 * deletion to plain QObjects. The tree they work on is Qt's own parent and child relation, so the
 * tests build it with constructor arguments alone. Pausing is a single switch for the whole tree,
 * not a property of an object, and queued deletion needs a frame to run before it takes effect.
 */
#include "support/AppFixture.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"

#include <QPointer>

namespace {
using NodeTest = AppFixture;
using Node::ProcessMode;

TEST_F(NodeTest, MetadataHoldsValuesAndCallables) {
    QObject n;
    EXPECT_FALSE(Node::has_meta(&n, "k"));
    EXPECT_EQ(Node::get_meta(&n, "k", 7).toInt(), 7);
    Node::set_meta(&n, "k", QStringLiteral("v"));
    EXPECT_EQ(Node::get_meta(&n, "k").toString(), "v");
    Node::remove_meta(&n, "k");
    EXPECT_FALSE(Node::has_meta(&n, "k"));

    int called = 0;
    Node::set_callable(&n, "close", [&] { ++called; });
    ASSERT_TRUE(Node::has_callable(&n, "close"));
    Node::get_callable(&n, "close")();
    EXPECT_EQ(called, 1);
    Node::remove_callable(&n, "close");
    // A name that isn't set gives an empty callable, so callers have to test it before calling.
    EXPECT_FALSE(Node::get_callable(&n, "close"));
}

TEST_F(NodeTest, GroupsAreFoundInTreeOrder) {
    QObject root;
    auto* a = new QObject(&root);
    auto* b = new QObject(a);
    auto* c = new QObject(&root);
    // Members join in the reverse of tree order, so a result in order of joining would give b
    // before a and fail.
    for (QObject* n : {c, b, a}) Node::add_to_group(n, "g");
    Node::remove_from_group(c, "g");
    EXPECT_EQ(Node::nodes_in_group(&root, "g"), (std::vector<QObject*>{a, b}));
    EXPECT_TRUE(Node::in_group(b, "g"));
    EXPECT_FALSE(Node::in_group(c, "g"));
}

// The nearest mode other than Inherit decides: an Always child runs under a Disabled parent, and a
// Pausable child stops in a paused tree under an Always parent. With Inherit all the way up, the
// object acts as Pausable.
TEST_F(NodeTest, ProcessingFollowsTheFirstExplicitModeUpTheTree) {
    struct Case {
        ProcessMode parent, child;
        bool paused, expected;
    };
    const Case cases[] = {
        {ProcessMode::Inherit, ProcessMode::Inherit, false, true},
        {ProcessMode::Inherit, ProcessMode::Inherit, true, false},
        {ProcessMode::Disabled, ProcessMode::Inherit, false, false},
        {ProcessMode::Disabled, ProcessMode::Always, false, true},
        {ProcessMode::Always, ProcessMode::Inherit, true, true},
        {ProcessMode::WhenPaused, ProcessMode::Inherit, true, true},
        {ProcessMode::WhenPaused, ProcessMode::Inherit, false, false},
        {ProcessMode::Always, ProcessMode::Pausable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.parent) << "/" << int(c.child) << " paused " << c.paused);
        QObject parent;
        QObject child(&parent);
        Node::set_process_mode(&parent, c.parent);
        Node::set_process_mode(&child, c.child);
        Node::set_tree_paused(c.paused);
        EXPECT_EQ(Node::can_process(&child), c.expected);
        // The switch outlives the objects of this case, so it is reset before the next one.
        Node::set_tree_paused(false);
    }
}

TEST_F(NodeTest, QueueFreeDestroysAtTheEndOfTheFrame) {
    // QPointer turns null when its object is destroyed, so the test can look at it afterwards
    // without touching freed memory.
    QPointer<QObject> n = new QObject;
    Node::queue_free(n);
    Node::queue_free(n);  // twice is harmless
    EXPECT_TRUE(Node::is_queued_for_deletion(n));
    ASSERT_FALSE(n.isNull());
    frames(1);
    EXPECT_TRUE(n.isNull());
}

TEST_F(NodeTest, ChildByNameOrPath) {
    QObject root;
    auto* a = new QObject(&root);
    a->setObjectName("A");
    auto* b = new QObject(a);
    b->setObjectName("B");
    EXPECT_EQ(Node::child(&root, "A"), a);
    EXPECT_EQ(Node::child(&root, "A/B"), b);
    // Each step of a path looks at direct children only: B is a grandchild of root, so it is found
    // as A/B but not by its name alone.
    EXPECT_EQ(Node::child(&root, "B"), nullptr);
    EXPECT_EQ(Node::child(&root, "A/C"), nullptr);
}

}  // namespace
