#pragma once
#include "engine/Layer.h"
#include "engine/Screen.h"

#include <functional>

// The smart teacher's full-screen solution view: a layer above its host's layers, which takes
// the back key to leave the view instead of closing the teacher.
class SolutionFullscreenLayer : public Layer, public BackConsumer {
    Q_OBJECT
public:
    static constexpr int ORDER = 2048;
    explicit SolutionFullscreenLayer(QWidget* parent) : Layer(ORDER, parent) {
        setObjectName(QStringLiteral("SolutionFullscreenLayer"));
    }
    std::function<void()> back_action;
    bool consume_system_back() override {
        if (!back_action) return false;
        auto action = back_action;  // the action may delete this layer
        action();
        return true;
    }
};
