#pragma once
// A plot canvas of phone size on a stage, and the pointer input a pupil gives it.
#include "support/AppFixture.h"

#include "ExprText.h"
#include "engine/Clock.h"
#include "graph/GraphCanvas.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>
#include <memory>

class CanvasFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        canvas = std::make_unique<GraphCanvas>();
        canvas->resize(412, 915);
        canvas->show();
        device.reset(QTest::createTouchDevice());
    }
    void TearDown() override {
        canvas.reset();
        StageFixture::TearDown();
    }

    struct Finger {
        int id;
        QEventPoint::State state;
        QPointF at;
    };
    // One touch event of the given fingers; whether the canvas took it.
    bool touch(QEvent::Type type, std::initializer_list<Finger> fingers, QWidget* to = nullptr) {
        QWidget* target = to ? to : canvas.get();
        QList<QEventPoint> points;
        for (const Finger& f : fingers) points << QEventPoint(f.id, f.state, f.at, target->mapToGlobal(f.at));
        QTouchEvent event(type, device.get(), Qt::NoModifier, points);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
    bool press(int id, QPointF at) {
        const bool first = fingers_down++ == 0;
        return touch(first ? QEvent::TouchBegin : QEvent::TouchUpdate, {{id, QEventPoint::Pressed, at}});
    }
    bool move(int id, QPointF at) { return touch(QEvent::TouchUpdate, {{id, QEventPoint::Updated, at}}); }
    bool lift(int id, QPointF at) {
        const bool last = --fingers_down == 0;
        return touch(last ? QEvent::TouchEnd : QEvent::TouchUpdate, {{id, QEventPoint::Released, at}});
    }
    // A finger that moves in even steps and lifts.
    void drag(QPointF from, QPointF to, int steps = 6) {
        press(0, from);
        for (int i = 1; i <= steps; ++i) move(0, from + (to - from) * i / steps);
        lift(0, to);
    }
    // Past the window in which the mouse is ignored after a finger.
    static void let_the_mouse_back() { Clock::instance().advance_ms(GraphCanvas::MOUSE_AFTER_TOUCH_MS + 1); }

    bool wheel(QPointF at, int delta, QWidget* to = nullptr) {
        QWidget* target = to ? to : canvas.get();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    QImage picture() { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<GraphCanvas> canvas;
    std::unique_ptr<QPointingDevice> device;
    int fingers_down = 0;
};
