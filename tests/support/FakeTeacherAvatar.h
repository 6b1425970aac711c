#pragma once
#include <QStringList>
#include <QWidget>

// Stands in for the drawn teacher face: its minimum size, and the moods it was given in order.
class FakeTeacherAvatar : public QWidget {
    Q_OBJECT
public:
    FakeTeacherAvatar() { setMinimumSize(150, 170); }
    Q_INVOKABLE void set_mood(const QString& mood) { moods << mood; }
    QStringList moods;
};
