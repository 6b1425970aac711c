// The lesson reader and the practice flow over a packaged lesson: guided, reading or practising.
#pragma once
#include "engine/FrameClock.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "look/kit/KitButton.h"

#include <QCoreApplication>
#include <QStringList>

namespace LessonSnap {

inline const QStringList MODES{"guided", "reading", "practice"};

// Shows the lesson in root, a reader or a practice flow; false when root is neither.
inline bool show(QWidget* root, const QString& lesson_file, const QString& mode) {
    auto settle = [] {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    };
    if (auto* reader = qobject_cast<LessonScreen*>(root)) {
        // The self-assessment question stays out of the picture; it has its own snapshot.
        reader->show_lesson(lesson_file, mode == QLatin1String("guided"), false);
        return true;
    }
    auto* flow = qobject_cast<ModuleFlow*>(root);
    if (!flow) return false;
    flow->start(lesson_file);
    settle();
    LessonScreen* reader = flow->reader();
    if (!reader) return false;
    if (GuidedLessonOverlay* presenter = reader->guided(); presenter && mode != QLatin1String("guided"))
        presenter->_close_to_reading();
    settle();
    if (mode == QLatin1String("practice"))
        if (auto* button = reader->findChild<KitButton*>(QStringLiteral("PracticeButton"))) button->click();
    return true;
}

}  // namespace LessonSnap
