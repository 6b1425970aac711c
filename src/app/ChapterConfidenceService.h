#pragma once
#include <QObject>
#include <QString>

// The chapter self-assessment under the service name "ChapterConfidence", for study screens of
// subsystems that cannot include it (the review quiz asks it by name).
class ChapterConfidenceService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The prompt opened, or null when nothing opened.
    Q_INVOKABLE QObject* ask(QObject* owner, const QString& level, const QString& chapter, const QString& title);
};
