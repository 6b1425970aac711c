#pragma once
#include "engine/Screen.h"

#include <QStringList>

class QVBoxLayout;

// The review hub for today: one scrolling list of what to study, the skills practice, a review of
// every topic or of one, the daily challenge, the stored study advice and the next steps of the
// features that exist. Built when shown; every press reads the topics again.
class StudyChoiceScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/StudyChoiceScreen");
    static inline const QString SKILLS_SCREEN = QStringLiteral("ui/AdaptiveSkillsScreen");
    static inline const QString DREAM_PLAN_SCREEN = QStringLiteral("ui/DreamPlanScreen");
    static inline const QString ROUTE_LAB_SCREEN = QStringLiteral("games/route_engineer/RouteLabGame");
    static inline const QString ESCAPE_SCREEN = QStringLiteral("games/escape_classroom/EscapeGame");
    static inline const QString MIXED_TITLE = QStringLiteral("BEM");  // the topic listed as a mixed review

    explicit StudyChoiceScreen(QWidget* parent = nullptr);

    // The distinct non-empty card topics of the review pool, sorted.
    static QStringList topics();
    // Hands the topic ("" for every topic) to the review quiz and opens it; false when the topic
    // is no longer offered or the change is refused.
    bool start_review(const QString& topic);

protected:
    void ready() override;

private:
    void _build();
    QWidget* _choice(QVBoxLayout* column, const QString& name, const QString& title, const QString& subtitle);
    void _call_to_action(QVBoxLayout* column, const QString& name, const QString& text, const QString& path);
    double _unit = 1.0;
};
