#pragma once
#include <QString>

// What the opener of a chapter check hands to the check screen: for whom, and which chapter.
// `pending` is the one hand-off shared by every check screen (the check's class-level `request`):
// StudyAdvice::start_check fills it just before the screen change, and the check copies and
// empties it when it starts, so a check reached without a fresh request has no questions.
struct ChapterCheckRequest {
    QString owner;   // learner context key of the learner the check was asked for
    QString level;   // school year code of the questions
    QString module;  // chapter id of the questions
    QString title;   // caption of the request; the check does not show it

    bool empty() const { return owner.isEmpty() && level.isEmpty() && module.isEmpty() && title.isEmpty(); }
    bool operator==(const ChapterCheckRequest&) const = default;

    static ChapterCheckRequest pending;
};
