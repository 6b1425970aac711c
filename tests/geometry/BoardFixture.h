/*
 * Gives each test a fresh, shown canvas and turns short calls into the Qt events that reach it.
 * Helpers that take a world position convert it with the canvas's own to_screen(), so tests stay
 * independent of the scale. Signals are gathered in emitted and last, and SetUp() and mode() zero
 * the count so that it covers only what the test does next.
 */
#pragma once
// A geometry board canvas of 380x300 px on the manual clock, the pointer input a pupil gives it
// and what it reports: the lines of every info_changed and their count.
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "geometry/GeometryCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

// Touch helpers share the fingers count, so a finger put down with finger_down() has to be lifted
// with finger_up() before a new gesture starts.
class BoardFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        canvas = std::make_unique<GeometryCanvas>();
        QObject::connect(canvas.get(), &GeometryCanvas::info_changed, [this](const QList<InfoLine>& lines) {
            ++emitted;
            last = lines;
        });
        canvas->resize(380, 300);
        canvas->show();
        device.reset(QTest::createTouchDevice());
        // Comes last, to drop what connecting, resizing and showing may have sent.
        emitted = 0;
    }
    void TearDown() override {
        // The canvas goes before the stage is taken down, and while emitted and last, which its
        // signal handler writes to, still exist.
        canvas.reset();
        StageFixture::TearDown();
    }

    // Only the count is cleared; last keeps the lines of the latest signal, which may stem from
    // the mode change itself.
    void mode(int m) {
        canvas->set_mode(m);
        emitted = 0;
    }

    // In the canvas's pixels, ready for mouse() or finger_down(), whereas point() gives the same
    // stored point in world units.
    QPointF screen_of(char name) const {
        const QVector2D p = canvas->points().at(name);
        return canvas->to_screen(QPointF(p.x(), p.y()));
    }
    QPointF point(char name) const {
        const QVector2D p = canvas->points().at(name);
        return {p.x(), p.y()};
    }

    // Mouse events, sent to the canvas unless another widget is named.
    void mouse(QEvent::Type type, QPointF at, QWidget* to = nullptr) {
        QWidget* target = to ? to : canvas.get();
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Drags a stored point with the mouse to a world position, through one motion.
    void place(char name, QPointF world) {
        // Read before the press, because the drag has to start where the point is now.
        const QPointF from = screen_of(name);
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, canvas->to_screen(world));
        mouse(QEvent::MouseButtonRelease, canvas->to_screen(world));
    }

    struct Finger {
        int id;
        QEventPoint::State state;
        QPointF at;
    };
    // Carries just the fingers listed; others that are still down are not added as resting points.
    void touch(QEvent::Type type, std::initializer_list<Finger> fingers) {
        QList<QEventPoint> points;
        for (const Finger& f : fingers) points << QEventPoint(f.id, f.state, f.at, canvas->mapToGlobal(f.at));
        QTouchEvent event(type, device.get(), Qt::NoModifier, points);
        QApplication::sendEvent(canvas.get(), &event);
    }
    void finger_down(int id, QPointF at) {
        // The first finger opens the gesture and later ones join it: down 1 sends a begin, down 2
        // an update, up 1 an update and up 2 the end.
        touch(fingers++ == 0 ? QEvent::TouchBegin : QEvent::TouchUpdate, {{id, QEventPoint::Pressed, at}});
    }
    void finger_move(int id, QPointF at) { touch(QEvent::TouchUpdate, {{id, QEventPoint::Updated, at}}); }
    void finger_up(int id, QPointF at) {
        touch(--fingers == 0 ? QEvent::TouchEnd : QEvent::TouchUpdate, {{id, QEventPoint::Released, at}});
    }
    // Steps the clock by the canvas's own constant, so nothing really waits and the helper follows
    // when that constant changes.
    static void let_the_mouse_back() { Clock::instance().advance_ms(GeometryCanvas::MOUSE_AFTER_TOUCH_MS); }

    // One painting, as the screen's next frame would do it.
    void paint() { canvas->grab(); }

    // at() throws on an unknown key, so a misspelt name fails the test and doesn't read as 0.
    double metric(const char* key) const { return canvas->get_metrics().at(key).get<double>(); }
    QStringList texts() const {
        QStringList out;
        for (const InfoLine& line : canvas->info_lines()) out << line.s;
        return out;
    }

    std::unique_ptr<GeometryCanvas> canvas;
    std::unique_ptr<QPointingDevice> device;
    int fingers = 0;
    int emitted = 0;
    QList<InfoLine> last;
};
