/*
 * Shows a lab canvas and lets a test load a lab, work it by mouse, touch or keys, and read back
 * the state and the signals. A test calls lab() first: it loads the state, refreshes the mapping
 * that at() depends on and clears the counters. The input helpers take widget pixels, so a lab
 * position goes through at() on its way into drag() or mouse().
 */
#pragma once
// A 3AS lab canvas of 380x300 px on the manual clock, the pointer and key input a pupil gives it
// and the signals it sends.
#include "support/AppFixture.h"

#include "engine/Clock.h"
#include "geometry/Geometry3ASCanvas.h"
#include "geometry/Geometry3ASModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <memory>

class LabCanvasFixture : public StageFixture {
public:
    void SetUp() override {
        StageFixture::SetUp();
        canvas = std::make_unique<Geometry3ASCanvas>();
        QObject::connect(canvas.get(), &Geometry3ASCanvas::edit_started, [this] { ++started; });
        QObject::connect(canvas.get(), &Geometry3ASCanvas::edited, [this](const LabState& s) {
            ++edits;
            // Holds the state of the latest edit. lab() doesn't clear it, so it says something
            // about the current lab only once edits is above 0.
            last = s;
        });
        QObject::connect(canvas.get(), &Geometry3ASCanvas::selection_changed, [this](const QString& k) { picked << k; });
        canvas->resize(380, 300);
        canvas->show();
        device.reset(QTest::createTouchDevice());
    }
    void TearDown() override {
        // Destroyed while the counters its signal handlers write to are still alive, and before
        // the stage goes.
        canvas.reset();
        StageFixture::TearDown();
    }

    // Without a state the lab starts from the model's defaults. Counters are reset after setup(),
    // so signals sent while loading aren't taken for the user's.
    void lab(const QString& id, const LabState* s = nullptr) {
        canvas->setup(id, s ? *s : Geometry3ASModel::defaults(id));
        canvas->update_mapping();
        started = edits = 0;
        picked.clear();
    }
    double param(const char* key) const { return canvas->state.param(QString::fromLatin1(key)); }
    // Computed by the model from the canvas's current state, in lab units; pass it through at() to
    // get the pixel to press.
    QPointF point(const char* key) const { return Geometry3ASModel::point(canvas->state, QString::fromLatin1(key)); }
    QPointF at(QPointF v) const { return canvas->world(v); }

    void mouse(QEvent::Type type, QPointF pos, QWidget* to = nullptr) {
        QWidget* target = to ? to : canvas.get();
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // One motion only, straight to the target, and the release at the same spot adds no further
    // movement.
    void drag(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    // Sends one finger per event and keeps no count: the caller has to pair the event type with
    // the finger's state, such as TouchBegin with Pressed.
    void touch(QEvent::Type type, int id, QEventPoint::State state, QPointF pos, QWidget* to = nullptr) {
        QWidget* target = to ? to : canvas.get();
        QList<QEventPoint> points{QEventPoint(id, state, pos, canvas->mapToGlobal(pos))};
        QTouchEvent event(type, device.get(), Qt::NoModifier, points);
        QApplication::sendEvent(target, &event);
    }
    // Sends the press without a release and with empty text, so a handler can go only by key code
    // and modifiers. repeat marks it as auto-repeat, as from a key held down.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, k, mods, QString(), repeat);
        QApplication::sendEvent(canvas.get(), &event);
    }

    std::unique_ptr<Geometry3ASCanvas> canvas;
    std::unique_ptr<QPointingDevice> device;
    int started = 0, edits = 0;
    // Every selected key in order, so a test can check the sequence as well as the last one.
    QStringList picked;
    LabState last;
};
