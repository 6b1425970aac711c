/*
 * Passes the request straight to ChapterConfidence::ask() and returns the object it gives.
 */
#include "app/ChapterConfidenceService.h"

#include "lessons/ChapterConfidence.h"

QObject* ChapterConfidenceService::ask(QObject* owner, const QString& level, const QString& chapter, const QString& title) {
    return ChapterConfidence::ask(owner, level, chapter, title);
}
