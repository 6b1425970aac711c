#pragma once
#include "engine/Screen.h"

#include <QString>

class QComboBox;
class QLabel;
class QVBoxLayout;

// `ui/TevDailyScreen`: the pupil picks today's goal skill and starts a three-question mission.
// Everything below the frame is rebuilt by render(); the screen keeps nothing but the learner key
// it was built for.
class TevDailyScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/TevDailyScreen");
    static constexpr int TITLE_LIMIT = 32;  // longer goal titles are cut to 30 characters and "…"

    explicit TevDailyScreen(QWidget* parent = nullptr);

    static QString goal_label(const QString& title);
    void render();
    void begin();
    QComboBox* goal() const { return _goal; }
    QLabel* reason() const { return _reason; }

protected:
    void ready() override;

private:
    QLabel* line(const QString& text, int size, const QString& name = {});
    void fill_reason();
    void leave();

    double _unit = 1.0;
    QString _context;
    QWidget* _box = nullptr;
    QVBoxLayout* _column = nullptr;
    QComboBox* _goal = nullptr;
    QLabel* _reason = nullptr;
    int _generation = 0;
};
