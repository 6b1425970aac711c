/*
 * Builds a screen with one text field whose ticks, back presses and start-up a navigation test can
 * observe or steer.
 */
#include "support/TestScreens.h"

#include "engine/FrameClock.h"
#include "engine/ScreenRegistry.h"

#include <QLineEdit>
#include <QVBoxLayout>

TestScreen::TestScreen(QWidget* parent) : Screen(parent) {
    auto* layout = new QVBoxLayout(this);
    field = new QLineEdit(this);
    layout->addWidget(field);
}

bool TestScreen::consume_system_back() {
    // With consume_count at 2, two presses return true and the third returns false.
    if (consume_count <= 0) return false;
    --consume_count;
    return true;
}

void TestScreen::ready() {
    FrameTimer::repeat(this, 1.0 / 60.0, [this] { ++ticks; });
    if (on_ready) on_ready(this);
}

void register_test_screens(const QStringList& paths) {
    // Each call of the factory makes a new screen.
    for (const QString& p : paths) ScreenRegistry::instance().add(p, [] { return new TestScreen; });
}
