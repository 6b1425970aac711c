/*
 * Checks the navigation service's history, back presses and refusals on small test screens. A
 * change is only started by the call and finishes in the frames that follow, so the helpers run
 * frames before they look at the result. Back presses closer together than the debounce are
 * dropped, which is why the helper lets time pass first. Guarded pointers to screens tell a
 * suspended screen, which lives on, from one that was destroyed.
 */
#include "support/AppFixture.h"

#include "support/TestScreens.h"
#include "shell/SchoolLevelAvailability.h"
#include "engine/Dialogs.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString A = "ui/A", B = "ui/B", C = "ui/C";
const QString HOME = BackButtonManager::HOME;
const QString LOGIN = SchoolLevelAvailability::LOGIN;

class NavigationTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The navigation service on its own: without the transition service every change is plain.
        Services::remove("UIFX");
        register_test_screens({A, B, C, HOME, LOGIN, "ui/Intro", "ui/Boot"});
        TestScreen::on_ready = nullptr;
    }
    void TearDown() override {
        // The hook is static and a test may leave a lambda in it that refers to its own locals, so
        // it is cleared before another test can build a screen.
        TestScreen::on_ready = nullptr;
        StageFixture::TearDown();
    }
    BackButtonManager* nav() const { return Services::get<BackButtonManager>("BackButton"); }
    // Null when the current screen is not a TestScreen.
    TestScreen* current() const { return qobject_cast<TestScreen*>(stage->current_screen()); }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }

    void open(const QString& path) {
        ASSERT_EQ(nav()->change_scene(path), NavStatus::Success);
        frames(2);
        ASSERT_EQ(current_path(), path);
    }
    // A press after the debounce window, then the frames that handle it.
    void back() {
        seconds(0.2);
        nav()->go_back();
        frames(2);
    }
    // The dialog object can outlive its question and stay hidden, so existing is not enough.
    bool exit_question_shown() const { return nav()->exit_dialog() && !nav()->exit_dialog()->isHidden(); }
};

TEST_F(NavigationTest, PushSuspendsAndBackRestoresTheSameScreen) {
    open(A);
    QPointer<TestScreen> a = current();
    a->field->setText("typed");
    open(B);
    EXPECT_EQ(nav()->history_size(), 1);
    EXPECT_TRUE(a->isHidden());
    back();
    // Had the screen been destroyed and built again, the guarded pointer would be null and this
    // would fail.
    EXPECT_EQ(current(), a.data());
    EXPECT_EQ(a->field->text(), "typed");
    EXPECT_FALSE(a->isHidden());
    EXPECT_EQ(nav()->history_size(), 0);
}

TEST_F(NavigationTest, PressesWithinTheDebounceCountOnce) {
    open(A);
    open(B);
    open(C);
    seconds(0.2);
    nav()->go_back();
    frames(2);
    nav()->go_back();  // 33 ms after the first: ignored
    frames(2);
    // Had the second press counted, the path would already be A.
    EXPECT_EQ(current_path(), B);
    seconds(0.2);
    nav()->go_back();
    frames(2);
    EXPECT_EQ(current_path(), A);
}

TEST_F(NavigationTest, BusyRefusesChangesAndBackPresses) {
    open(A);
    EXPECT_EQ(nav()->change_scene(B), NavStatus::Success);
    // No frame has run since the first call, so the change to B is still under way and further
    // requests are refused.
    EXPECT_EQ(nav()->change_scene(C), NavStatus::Busy);
    EXPECT_EQ(nav()->reload_scene(), NavStatus::Busy);
    nav()->go_back();  // ignored while busy
    frames(2);
    EXPECT_EQ(current_path(), B);
    // The refused press is not kept for later either: B stays, with A as the one history entry.
    EXPECT_FALSE(nav()->back_pending());
    EXPECT_EQ(nav()->history_size(), 1);

    // A change asked from another screen's start-up is refused: that change is still running.
    NavStatus asked = NavStatus::Success;
    // Runs while open(C) is building its screen. The variable starts as Success, so the check
    // below also fails if the hook never runs.
    TestScreen::on_ready = [&](TestScreen*) { asked = nav()->change_scene(A); };
    open(C);
    EXPECT_EQ(asked, NavStatus::Busy);
    EXPECT_EQ(current_path(), C);
}

TEST_F(NavigationTest, UnknownPathsAndTheCurrentPath) {
    EXPECT_EQ(nav()->change_scene("ui/Nowhere"), NavStatus::NotFound);
    // No screen has been opened yet, so there is nothing to reload.
    EXPECT_EQ(nav()->reload_scene(), NavStatus::NotConfigured);
    open(A);
    QPointer<QWidget> a = current();
    // Asking for the current path succeeds without starting a change: the same object stays and no
    // history entry is added.
    EXPECT_EQ(nav()->change_scene(A), NavStatus::Success);
    EXPECT_FALSE(nav()->is_navigating());
    frames(2);
    EXPECT_EQ(current(), a.data());
    EXPECT_EQ(nav()->history_size(), 0);
}

TEST_F(NavigationTest, ReloadReplacesTheScreenWithAFreshCopy) {
    open(A);
    open(B);
    QPointer<TestScreen> old = current();
    old->field->setText("x");
    ASSERT_EQ(nav()->reload_scene(), NavStatus::Success);
    frames(2);
    // The old copy is deleted and its typed text goes with it, but A below it stays in the
    // history.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(current_path(), B);
    EXPECT_TRUE(current()->field->text().isEmpty());
    EXPECT_EQ(nav()->history_size(), 1);
}

TEST_F(NavigationTest, BackOrderIsOverlayThenScreenThenReturn) {
    open(A);
    open(B);
    TestScreen* b = current();
    int closed = 0;
    auto* panel = new QWidget(b);
    panel->show();
    nav()->register_overlay(panel, [&] { ++closed; panel->hide(); });
    // Lets the screen itself take one press. Three presses are thus used up in turn by the panel,
    // the screen and the return to A.
    b->consume_count = 1;

    back();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(b->consume_count, 1);
    back();
    EXPECT_EQ(b->consume_count, 0);
    EXPECT_EQ(current_path(), B);
    back();
    EXPECT_EQ(current_path(), A);
}

TEST_F(NavigationTest, HigherLayerClosesFirstAndADialogWinsOverLayers) {
    open(A);
    TestScreen* a = current();
    auto* low = new Layer(90, a);
    auto* high = new Layer(100, a);
    QStringList closed;
    // The panel on layer 100 is registered first, so closing the latest registered one first would
    // give 90, 100. The expected 100, 90 shows that the layer number decides.
    for (auto [layer, name] : {std::pair{high, "100"}, std::pair{low, "90"}}) {
        auto* panel = new QWidget(layer);
        panel->show();
        // The panel pointer and the name are copied, because the callback runs long after this
        // loop iteration has ended.
        nav()->register_overlay(panel, [&closed, panel, name = QString(name)] {
            closed << name;
            panel->hide();
        });
    }
    low->show();
    high->show();
    auto* dialog = new AcceptDialog(a);
    dialog->popup_centered({300, 150});
    bool canceled = false;
    QObject::connect(dialog, &AcceptDialog::canceled, [&] { canceled = true; });

    back();
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_TRUE(closed.isEmpty());
    back();
    back();
    EXPECT_EQ(closed, (QStringList{"100", "90"}));
    EXPECT_EQ(current_path(), A);
    // The dialog and both panels are closed and A has no history below it, so the fourth press
    // asks to leave.
    back();
    EXPECT_TRUE(exit_question_shown());
}

TEST_F(NavigationTest, ReturnRestoresFocusVisibilityAndRunningTimers) {
    stage->show();
    // Qt reports a focus widget only for an active window, so the focus check at the end depends
    // on this.
    QApplication::setActiveWindow(stage);
    open(A);
    TestScreen* a = current();
    auto* hidden_dialog = new AcceptDialog(a);
    // Hidden before the screen is suspended, so it must still be hidden on return: only what was
    // visible is shown again.
    hidden_dialog->hide();
    auto* layer = new Layer(10, a);
    layer->show();
    a->field->setFocus();
    frames(10);
    const int ticks_before = a->ticks;

    open(B);
    EXPECT_TRUE(layer->isHidden());
    // Read after the change has finished, since the timer may still tick while B is opening.
    const int ticks_suspended = a->ticks;
    frames(30);
    EXPECT_EQ(a->ticks, ticks_suspended);
    EXPECT_GE(ticks_suspended, ticks_before);

    back();
    EXPECT_EQ(current(), a);
    EXPECT_FALSE(layer->isHidden());
    EXPECT_TRUE(hidden_dialog->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), a->field);
    frames(10);
    EXPECT_GT(a->ticks, ticks_suspended);
}

TEST_F(NavigationTest, EntryScreensClearAndDestroyTheHistory) {
    open(A);
    QPointer<QWidget> a = current();
    open(B);
    QPointer<QWidget> b = current();
    open(LOGIN);
    // One more frame gives the cleared screens time to be deleted before the pointers are checked.
    frames(1);
    EXPECT_EQ(nav()->history_size(), 0);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    back();
    EXPECT_TRUE(exit_question_shown());

    // Leaving an entry screen clears too: the login screen is never returned to.
    nav()->exit_dialog()->cancel();
    QPointer<QWidget> login = current();
    open(HOME);
    frames(1);
    EXPECT_TRUE(login.isNull());
    EXPECT_EQ(nav()->history_size(), 0);
}

TEST_F(NavigationTest, HomeNeverPopsAndAsksToLeave) {
    open(HOME);
    open(A);
    back();
    EXPECT_EQ(current_path(), HOME);
    // Home was the only entry below A, so returning to it leaves the history empty and the next
    // press can only ask.
    EXPECT_EQ(nav()->history_size(), 0);
    back();
    ASSERT_TRUE(exit_question_shown());
    ConfirmationDialog* q = nav()->exit_dialog();
    EXPECT_EQ(q->objectName(), "ExitConfirmation");
    EXPECT_EQ(q->title(), "Qalamiro");
    EXPECT_EQ(q->text(), "هل تريد الخروج من التطبيق؟");
    EXPECT_EQ(q->ok_button()->text(), "خروج");
    EXPECT_EQ(q->cancel_button()->text(), "إلغاء");

    back();  // the question itself is the topmost overlay
    EXPECT_FALSE(exit_question_shown());
    EXPECT_EQ(quit_requests(), 0);
    back();
    // The pointer was taken at the first question, so the dialog must be hidden and shown again,
    // not rebuilt.
    q->confirm();
    EXPECT_EQ(quit_requests(), 1);
}

TEST_F(NavigationTest, AFreedHistoryScreenIsDroppedAndBackKeepsWorking) {
    open(A);
    open(B);
    QPointer<QWidget> b = current();
    open(C);
    // The history is A, B with C on top. Back must pass over the dead entry to A, and the next
    // press must find nothing more to return to.
    delete b.data();  // freed by someone else
    back();
    EXPECT_EQ(current_path(), A);
    back();
    EXPECT_TRUE(exit_question_shown());
}

// Counts the style changes a widget is sent.
class StyleChanges : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StyleChange) ++count;
        // False lets the event go on to the widget, so counting does not change how it is styled.
        return false;
    }
};

// A screen is made where it will live, so its styled widgets are not styled a second time when it
// is shown; a factory that takes no parent still works.
TEST_F(NavigationTest, ScreensAreMadeInsideTheStageAndStyledOnce) {
    // With a sheet on the stage, moving a finished widget into the stage would style it again,
    // which is what the count would catch.
    stage->setStyleSheet("QLabel { color: #123456; }");
    StyleChanges changes;
    QWidget* made_under = nullptr;
    ScreenRegistry::instance().add("ui/Styled", [&](QWidget* parent) {
        made_under = parent;
        auto* screen = new TestScreen(parent);
        auto* styled = new QLabel("نص", screen);
        styled->setStyleSheet("QLabel { font-weight: bold; }");
        // Forces the first styling before the filter is installed, so the count holds only later
        // ones.
        styled->ensurePolished();
        styled->installEventFilter(&changes);
        return screen;
    });
    ScreenRegistry::instance().add("ui/Plain", [] { return new TestScreen; });
    open("ui/Styled");
    EXPECT_EQ(made_under, stage);
    EXPECT_EQ(changes.count, 0);
    open("ui/Plain");
    EXPECT_EQ(current()->parentWidget(), stage);
    // The registry outlives this test and the factory refers to its locals, so the entry must go
    // before they do.
    ScreenRegistry::instance().remove("ui/Styled");
    ScreenRegistry::instance().remove("ui/Plain");
}

// A fake profile: the coming-soon rule reads its selected year.
class FakeProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selected_year MEMBER selected_year)
public:
    // The property is bound to this field, so a plain assignment changes the year that others
    // read.
    QString selected_year;
};

TEST_F(NavigationTest, ComingSoonYearsAreSentToTheLoginScreen) {
    struct Case {
        const char* year;
        bool has_profile;
        QString expected;
    };
    // The match is exact: 1AM to 3AM are redirected, while 4AM, 3AS, lower-case 1am and an empty
    // year go through. Without a profile even 1AM goes through.
    const Case cases[] = {
        {"1AM", true, LOGIN}, {"2AM", true, LOGIN}, {"3AM", true, LOGIN}, {"4AM", true, A},
        {"3AS", true, A},     {"1am", true, A},     {"", true, A},        {"1AM", false, A},
    };
    FakeProfile profile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // Home is opened with no year in force. It also moves off A, since asking for A while on A
        // would change nothing.
        Services::remove("Profile");
        open(HOME);
        profile.selected_year = c.year;
        if (c.has_profile) Services::add("Profile", &profile);
        // A redirect also reports Success, so only the path afterwards tells where the change led.
        ASSERT_EQ(nav()->change_scene(A), NavStatus::Success);
        frames(2);
        EXPECT_EQ(current_path(), c.expected);
    }
    // Entry screens are never redirected.
    Services::add("Profile", &profile);
    profile.selected_year = "1AM";
    open("ui/Boot");
    // The profile is a local of this test, so it leaves the registry before it is destroyed.
    Services::remove("Profile");
}

}  // namespace

#include "navigation_test.moc"
