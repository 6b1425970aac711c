// The guided-steps screen on a chosen module, worked by a list of actions before the shot. Only
// the snapshot tool uses this.
#pragma once
#include "engine/FrameClock.h"
#include "lessons/GuidedStepsEngine.h"
#include "lessons/GuidedStepsScreen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace GuidedStepsShot {

// Before the screen is made: open the module without the self-assessment prompt.
inline void request(const QString& module) {
    GuidedStepsScreen::selected_module = module;
    GuidedStepsScreen::skip_confidence_once = true;
}

// Each action in order: "solve" answers the current step right, "type:TEXT" only types, "hint",
// "reveal", "figure" and "next" press those buttons, anything else is typed and submitted (or, on a
// choice step, chosen).
inline void play(GuidedStepsScreen* screen, const QStringList& actions) {
    auto press = [screen](const QString& name) {
        if (auto* b = screen->findChild<QAbstractButton*>(name)) b->click();
    };
    for (const QString& action : actions) {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
        const nlohmann::json step = screen->engine().current();
        QString text = action;
        if (action == QLatin1String("solve"))
            text = QString::fromStdString(step.value("answer", std::string()));
        if (action == QLatin1String("hint")) press(QStringLiteral("StepHint"));
        else if (action == QLatin1String("reveal")) press(QStringLiteral("SupportReveal"));
        else if (action == QLatin1String("figure")) press(QStringLiteral("StepsDiagramToggle"));
        else if (action == QLatin1String("next")) press(QStringLiteral("StepsNext"));
        else if (step.value("kind", std::string()) == "choice" && !screen->engine().support_pending()) press(QStringLiteral("StepChoice_") + text);
        else if (auto* field = screen->findChild<QLineEdit*>(QStringLiteral("StepAnswer"))) {
            const bool only_type = text.startsWith(QLatin1String("type:"));
            field->setText(only_type ? text.mid(5) : text);
            if (!only_type) screen->submit_field();
        }
    }
}

}  // namespace GuidedStepsShot
