#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <functional>

class QLineEdit;

// A screen for navigation tests: counts its frames through a timer, can take the back key itself,
// and can run a hook from its start-up.
class TestScreen : public Screen, public BackConsumer {
    Q_OBJECT
public:
    explicit TestScreen(QWidget* parent = nullptr);
    bool consume_system_back() override;

    int consume_count = 0;   // back presses it takes for itself (answers true while > 0)
    int ticks = 0;           // its timer's ticks, which stop while it is suspended
    QLineEdit* field;
    static inline std::function<void(TestScreen*)> on_ready;

protected:
    void ready() override;
};

// Registers TestScreen under the given paths.
void register_test_screens(const QStringList& paths);
