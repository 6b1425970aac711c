#pragma once
#include "explainers/GuidedExplainer3AS.h"

class GuidedSchoolCanvas;

// `games/explainers/GuidedExplainerSchool`: the 3AS lab's six steps for the 4AM, 1AS and 2AS
// pupil. The year's own lessons and a progress file per year and stream, topics also filtered by
// the year's levels, every size scaled by the screen's unit, the goal on the first step only, the
// school figures, and the screen's own progress file rewritten on each topic chosen.
class GuidedExplainerSchool : public GuidedExplainer3AS {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/explainers/GuidedExplainerSchool");

    // "games/explainers/guided_4am.json" for "4AM".
    static QString lesson_path_for(const QString& year);
    // "guided_explainers_1as_science_core_v1.json", the stream's characters a file name may not
    // hold each made "_".
    static QString save_name_for(const QString& year, const QString& stream);

    explicit GuidedExplainerSchool(QWidget* parent = nullptr);

    QString school_year() const { return _year; }
    QString school_stream() const { return _stream; }
    double unit() const { return _unit; }
    GuidedSchoolCanvas* school_canvas() const;

protected:
    void take_settings() override;
    QString lesson_path() const override { return lesson_path_for(_year); }
    QString save_name() const override { return save_name_for(_year, _stream); }
    bool offers(const QString& id) const override;
    QString title_text() const override;
    bool shows_goal(int step) const override { return step == 0; }
    void topic_shown() override;
    QWidget* make_figure(QWidget* parent) override;
    void set_figure_phase(double phase) override;

private:
    QString _year, _stream;
    double _unit = 1.0;
    GuidedSchoolCanvas* _school = nullptr;  // the body's, freed with it: valid while it is the figure
};
