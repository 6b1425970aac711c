/*
 * Builds the stage for drag game tests and plays the pointer on it. SetUp extends the shooters'
 * stage: it keeps the app's profile aside, puts a fake in its place, and registers the drag games
 * with factories that seed their random numbers. Tests then open a screen through the navigation
 * and call drag, which turns one gesture into a press, four moves and a release built by mouse or
 * touch. TestDragGame lays out fixed zones, so a drop point has a known answer.
 */
#include "DragFixture.h"

#include "arcade/DragGames.h"
#include "arcade/bridge_builder/BridgeBuilderGame.h"
#include "arcade/derivative_match/DerivativeMatchGame.h"
#include "arcade/equation_balance/EquationBalanceGame.h"
#include "arcade/set_sorter/SetSorterGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"
#include "quiz/QuizEffects.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWindow>

void TestDragGame::_start_game() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(make_top_bar(QStringLiteral("تجربة")));
    auto* field = new QWidget(this);
    field->setFixedHeight(300);
    // a and b share their right half; far stands alone below them.
    DropPanel* a = make_zone(QStringLiteral("أ"), QStringLiteral("a"), COL_GOLD, QSize(10, 10));
    DropPanel* b = make_zone(QStringLiteral("ب"), QStringLiteral("b"), COL_BLUE, QSize(10, 10));
    DropPanel* far = make_zone(QStringLiteral("ج"), QStringLiteral("far"), COL_RED, QSize(10, 10));
    // The field has no layout, so once the zones are its children the rectangles set below stay as
    // given and count from the field's corner.
    for (QWidget* z : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(far)}) z->setParent(field);
    // a spans x 0 to 199 and b 100 to 299, so a drop at x 150, y 60 lies in both; far starts at y
    // 180, 60 pixels below their lower edge.
    a->setGeometry(0, 0, 200, 120);
    b->setGeometry(100, 0, 200, 120);
    far->setGeometry(0, 180, 200, 100);
    column->addWidget(field);
    // An accepted chip is locked into this box whichever zone it was dropped on, since
    // _on_chip_drop passes lock_box and not the zone's own box.
    lock_box = zone_chips_box(far);
    auto* tray = new QHBoxLayout;
    chip = make_chip(QStringLiteral("7"), QStringLiteral("seven"), COL_BLUE);
    other = make_chip(QStringLiteral("9"), QStringLiteral("nine"), COL_GREEN);
    tray->addWidget(chip);
    tray->addWidget(other);
    column->addLayout(tray);
    column->addStretch(1);
}

// The games made with the fixture's seed, over their registered screens.
template <class... Games>
void DragFixture::add_seeded() {
    (ScreenRegistry::instance().add(Games::PATH,
                                    [](QWidget* parent) {
                                        // The lambda captures nothing and reads the static seed
                                        // when the screen is built, so a seed changed after SetUp
                                        // counts from the next opening.
                                        auto* game = new Games(parent);
                                        game->seed_random(seed);
                                        return game;
                                    }),
     ...);
}

void DragFixture::SetUp() {
    ShooterFixture::SetUp();
    // Fetched before use_fake_profile, which registers the fake under the same name; afterwards
    // this lookup would no longer find the app's profile.
    real_profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    use_fake_profile();
    Services::add(QStringLiteral("Audio"), &audio);
    DragGames::register_screens(ScreenRegistry::instance());
    // Comes after register_screens, because these factories are meant to take over paths
    // registered there.
    add_seeded<BridgeBuilderGame, EquationBalanceGame, SetSorterGame, DerivativeMatchGame>();
    ScreenRegistry::instance().add(TestDragGame::PATH, [](QWidget* parent) {
        auto* game = new TestDragGame(parent);
        game->seed_random(seed);
        return game;
    });
    stage->resize(412, 915);
    frames(1);
}

void DragFixture::TearDown() {
    // The sound log is a member of this fixture, so its entry must not stay in Services once the
    // fixture is gone.
    Services::remove(QStringLiteral("Audio"));
    ShooterFixture::TearDown();
}

// Puts the kept profile back under its name, then sets its identity. If it has been destroyed, the
// assertion leaves this helper before a null pointer is registered.
void DragFixture::use_real_profile(const char* year, const char* stream) {
    ASSERT_TRUE(real_profile);
    Services::add(QStringLiteral("Profile"), real_profile.data());
    real_profile->set_identity(QStringLiteral("سارة"), QString::fromLatin1(year), QString::fromLatin1(stream));
}

QWidget* DragFixture::open_path(const QString& path) {
    if (ScreenRegistry::path_of(stage->current_screen()) == path) nav()->reload_scene();
    else nav()->change_scene(path);
    frames(2);
    return stage->current_screen();
}

// A null game and a missing label both give an empty string, so a test expecting empty text can't
// tell them from an empty label.
QString DragFixture::bare(QWidget* game, const char* name) {
    auto* label = game ? game->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label ? bare(label->text()) : QString();
}

// Takes a copy, since remove and replace edit in place. U+200F is the right-to-left mark, U+2066
// and U+2069 open and close an isolate, and the no-break space becomes a plain one so that
// ordinary literals compare equal.
QString DragFixture::bare(QString text) {
    return text.remove(QChar(0x200F)).remove(QChar(0x2066)).remove(QChar(0x2069)).replace(QChar(0x00A0), ' ');
}

QPointF DragFixture::centre(QWidget* w) { return w->mapToGlobal(QPointF(w->rect().center())); }

void DragFixture::mouse(QWidget* to, QEvent::Type type, const QPointF& global, Qt::MouseButton button) {
    const QPointF local = to->mapFromGlobal(global);
    // Qt separates the button that caused an event from those held after it: a press carries both,
    // a move only the held one, a release only the cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

namespace {
// Made on first use and then shared, so the begin, updates and end of a gesture come from one
// device.
QPointingDevice* touch_screen() {
    static QPointingDevice* screen = QTest::createTouchDevice();
    return screen;
}
QEventPoint::State state_of(QEvent::Type type) {
    return type == QEvent::TouchBegin ? QEventPoint::Pressed : type == QEvent::TouchEnd ? QEventPoint::Released : QEventPoint::Updated;
}
}  // namespace

void DragFixture::touch_window(QEvent::Type type, const QPointF& global) {
    // Null until the stage has a native window, which showing it in ShooterFixture::SetUp brings
    // about.
    QWindow* window = stage->windowHandle();
    ASSERT_NE(window, nullptr);
    QEventPoint point(1, state_of(type), window->mapFromGlobal(global), global);
    QTouchEvent e(type, touch_screen(), Qt::NoModifier, {point});
    QCoreApplication::sendEvent(window, &e);
}

void DragFixture::touch(QWidget* to, QEvent::Type type, const QPointF& global) {
    QPointingDevice* screen = touch_screen();
    // The id is 1 in each event, so Qt follows a single finger through the gesture.
    QEventPoint point(1, state_of(type), to->mapFromGlobal(global), global);
    QTouchEvent e(type, screen, Qt::NoModifier, {point});
    QApplication::sendEvent(to, &e);
}

// Handling an event or running a frame may destroy the chip, so it is held by a QPointer that then
// turns null and ends the moves early.
void DragFixture::drag(DragChip* chip, const QPointF& to, bool finger) {
    QPointer<DragChip> held(chip);
    const QPointF from = centre(chip);
    if (finger) touch(chip, QEvent::TouchBegin, from);
    else mouse(chip, QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 4 && held; ++step) {
        // From x 100 to x 300 the moves land on 150, 200, 250 and 300, so the last one is already
        // at the drop point before the release.
        const QPointF at = from + (to - from) * (step / 4.0);
        if (finger) touch(held, QEvent::TouchUpdate, at);
        else mouse(held, QEvent::MouseMove, at);
        frames(1);
    }
    // The platform sends the release to the widget that took the press, if it still stands.
    QWidget* target = held ? static_cast<QWidget*>(held) : static_cast<QWidget*>(Stage::instance());
    if (finger) touch(target, QEvent::TouchEnd, to);
    else mouse(target, QEvent::MouseButtonRelease, to);
    frames(1);
}

// Counts the flashes that exist at this moment; one already deleted is not included, so ask soon
// after the drop.
int DragFixture::flashes(QWidget* game) const { return int(game->findChildren<ScreenFlash*>().size()); }
