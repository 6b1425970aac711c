#pragma once
#include "lessons/solution/AnnalesSolutionPanel.h"

// The solution panel the typed-answer exercise opens; the same panel with a close operation of
// its own for its caller.
class StepByStepPanel : public AnnalesSolutionPanel {
    Q_OBJECT
public:
    explicit StepByStepPanel(QWidget* caller);
    Q_INVOKABLE void _close() { close_panel(); }
};
