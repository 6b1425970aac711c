#pragma once
// qalamiro-snap --gate PAGE: the lesson overlay added with --overlay ui/LessonGate, moved on to one
// of its pages before the shot.
#include "engine/ScreenRegistry.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonGate.h"
#include "lessons/LessonScreen.h"

#include <QStringList>
#include <QWidget>
#include <cstdio>

namespace GateShot {

inline const QStringList PAGES{QStringLiteral("guided"), QStringLiteral("reading"), QStringLiteral("result"),
                               QStringLiteral("empty"), QStringLiteral("picker"), QStringLiteral("quiz")};

// The explainer screen is built elsewhere; a blank screen under its path lets the overlay show the
// explainer button and its picker as they will look.
inline void register_explainer_place() {
    if (!ScreenRegistry::instance().exists(LessonGate::EXPLAINER_PATH))
        ScreenRegistry::instance().add(LessonGate::EXPLAINER_PATH, [] { return new Screen; });
}

inline bool show(QWidget* screen, const QString& page) {
    auto* gate = screen ? screen->findChild<LessonGate*>() : nullptr;
    if (!gate) {
        std::fprintf(stderr, "qalamiro-snap: no lesson overlay to move on\n");
        return false;
    }
    if (page == QLatin1String("guided")) return true;
    // The self-assessment prompt is the first thing the back key closes; the other pages are under it.
    for (ChapterConfidence* prompt : gate->findChildren<ChapterConfidence*>()) prompt->close_prompt();
    if (page == QLatin1String("result")) gate->_on_flow_finished({{QStringLiteral("total"), 5}, {QStringLiteral("correct"), 3}});
    else if (page == QLatin1String("empty")) gate->_on_flow_finished({{QStringLiteral("total"), 0}});
    else if (page == QLatin1String("quiz")) gate->_on_go_mcq();
    else {  // reading, picker
        if (gate->reader() && gate->reader()->guided()) gate->reader()->guided()->consume_system_back();
        if (page == QLatin1String("picker")) gate->_show_topic_picker();
    }
    return true;
}

}  // namespace GateShot
