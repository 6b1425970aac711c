#pragma once
#include "engine/Screen.h"

#include <QStringList>

// The base of every exercise the pupil answers by typing: its identity, its hints in order, the
// XP paid once a day per exercise id, and the two signals its host counts and moves on by. Runs
// _configure then _on_ready once, when it is first shown (as a screen or inside a host).
class BaseExercise : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString exercise_id MEMBER exercise_id)
    Q_PROPERTY(QString academic_year MEMBER academic_year)
    Q_PROPERTY(QString chapter_id MEMBER chapter_id)
    Q_PROPERTY(QStringList stream_tags MEMBER stream_tags)
    Q_PROPERTY(int base_xp MEMBER base_xp)
public:
    static constexpr double HINT_SECONDS = 3.0;
    static constexpr double NUM_EPS = 0.001;

    explicit BaseExercise(QWidget* parent = nullptr);

    QString exercise_id;
    QString academic_year;
    QString chapter_id;
    QStringList stream_tags;
    int base_xp = 100;
    QStringList scaffolded_hints;
    // The object name of the hint banner among the exercise's descendants; empty: no banner.
    QString popup_hint_manager;

    Q_INVOKABLE void request_hint();
    int hint_cursor() const { return _hint_cursor; }

    // A plain number (a comma read as the decimal point) within eps of value; 7/2 is no number.
    static bool _num_equals(const QString& text, double value, double eps = NUM_EPS);

signals:
    void exercise_completed(const QString& exercise_id, int xp_awarded);
    void exercise_failed(const QString& exercise_id);

protected:
    void ready() override;
    void showEvent(QShowEvent* e) override;

    virtual void _configure() {}
    virtual void _on_ready() {}

    void _show_hint(const QString& text);
    // Sound, the XP once a day for this id (through gamification, else the profile), then
    // exercise_completed with base_xp, also when the award was refused as a repeat.
    void _award_success();
    void _award_failure();
    QString _skill_key() const;

private:
    int _hint_cursor = 0;
};
