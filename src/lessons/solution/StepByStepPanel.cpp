/*
 * Gives the inherited solution panel an object name of its own.
 */
#include "lessons/solution/StepByStepPanel.h"

StepByStepPanel::StepByStepPanel(QWidget* caller) : AnnalesSolutionPanel(caller) {
    setObjectName(QStringLiteral("StepByStepPanel"));
}
