// The exercise series opened on one module, optionally with the first Argand figure shown. Only
// the snapshot tool uses this.
#pragma once
#include "engine/FrameClock.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ExerciseSeriesScreen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

namespace SeriesShot {

// marks: "mastered" or "review", pressed on the cards in order before the shot.
inline bool play(ExerciseSeriesScreen* screen, const QString& module, bool argand, const QStringList& marks = {}) {
    for (int i = 0; i < 2; ++i) {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
    if (module.isEmpty()) return true;
    // Matched by the badge, which holds the module id.
    QAbstractButton* chosen = nullptr;
    for (auto* card : screen->findChildren<QAbstractButton*>(QStringLiteral("SeriesModuleCard")))
        for (auto* badge : card->findChildren<QLabel*>(QStringLiteral("SeriesModuleBadge")))
            if (badge->text() == module) chosen = card;
    if (!chosen) return false;
    chosen->click();
    if (auto* prompt = screen->findChild<ChapterConfidence*>()) prompt->close_prompt();
    for (int i = 0; i < 8; ++i) {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
    const auto cards = screen->findChildren<QWidget*>(QStringLiteral("SeriesExerciseCard"));
    for (int i = 0; i < marks.size() && i < cards.size(); ++i) {
        const QString name = marks[i] == QLatin1String("review") ? QStringLiteral("SeriesReview") : QStringLiteral("SeriesMastered");
        if (auto* b = cards[i]->findChild<QAbstractButton*>(name)) b->click();
    }
    if (!argand) return true;
    auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("SeriesArgandButton"));
    if (!button) return false;
    button->click();
    return true;
}

}  // namespace SeriesShot
