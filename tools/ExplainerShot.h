#pragma once
#include "explainers/ExplainerFullscreenWorkspace.h"
#include "explainers/GuidedExplainer3AS.h"

#include <QWidget>

// A guided lab (3AS or school year) shown on a given step, and its workspace's idea panel once it is open.
namespace ExplainerShot {

inline GuidedExplainer3AS* lab_in(QWidget* screen) {
    return screen ? screen->findChild<GuidedExplainer3AS*>() : nullptr;
}

inline void show_step(QWidget* screen, int step) {
    if (GuidedExplainer3AS* lab = lab_in(screen); lab && step >= 0) lab->go_to(step);
}

inline void open_idea(QWidget* screen) {
    if (GuidedExplainer3AS* lab = lab_in(screen); lab && lab->workspace()) lab->workspace()->open_idea();
}

}  // namespace ExplainerShot
