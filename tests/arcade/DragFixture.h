#pragma once
#include "ShooterFixture.h"

#include "support/FakeAudio.h"

#include "arcade/DragDropBase.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QPointF>
#include <QPointer>



// A drag game whose zones a test reads: "a" and "b" overlap (a registered first), "far" stands
// apart; every drop is logged and answered with `accept`.
class TestDragGame : public DragDropBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("test/DragGame");
    using DragDropBase::DragDropBase;
    QStringList drops;
    bool accept = false;
    DragChip* chip = nullptr;
    DragChip* other = nullptr;
    QWidget* lock_box = nullptr;

protected:
    void _configure() override {
        game_id = QStringLiteral("test_drag");
        chapter_id = QStringLiteral("4am-equations");
    }
    void _start_game() override;
    bool _on_chip_drop(DragChip* dropped, const QVariant& data, const QString& zone_id) override {
        drops << zone_id + QLatin1Char(':') + data.toString();
        if (accept) lock_chip(dropped, lock_box);
        return accept;
    }
};

// The shooters' stage with the drag games registered, a sound log, and a finger or a mouse that
// presses, moves and lets go at points of the screen.
class DragFixture : public ShooterFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the screen through the navigation (afresh when it is already open).
    QWidget* open_path(const QString& path);
    template <class Game>
    Game* open_game(const QString& path) {
        return qobject_cast<Game*>(open_path(path));
    }

    static QPointF centre(QWidget* w);
    // A label's text as read: without its right-to-left mark, the isolates of its formulas and their no-break spaces.
    static QString bare(QWidget* game, const char* name);
    static QString bare(QString text);
    // Pointer events as the platform sends them: to the pressed widget, in screen coordinates.
    static void mouse(QWidget* to, QEvent::Type type, const QPointF& global, Qt::MouseButton button = Qt::LeftButton);
    static void touch(QWidget* to, QEvent::Type type, const QPointF& global);
    // A touch event as the platform hands it to the stage's window, before any widget.
    void touch_window(QEvent::Type type, const QPointF& global);
    // A whole drag of the chip to the point, by finger (or by mouse), in four moves.
    static void drag(DragChip* chip, const QPointF& to, bool finger = true);
    static void drag(DragChip* chip, QWidget* zone, bool finger = true) { drag(chip, centre(zone), finger); }
    QStringList sounds() const { return audio.log; }
    int flashes(QWidget* game) const;

    FakeAudio audio;
    // The app's own profile, which the session guard and the games hub read; the fixture puts the
    // result road's fake in its place.
    QPointer<PlayerProfileManager> real_profile;
    void use_real_profile(const char* year, const char* stream);

private:
    template <class... Games>
    static void add_seeded();
};
