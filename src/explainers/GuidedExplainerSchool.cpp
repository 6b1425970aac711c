/*
 * Fits the inherited guided-lesson widget to one school year and stream by overriding its hooks.
 * The settings hook has to run first, because the lesson path, save name, title and topic filter
 * all read the year or stream it stores. The figure hooks then create the canvas for the current
 * topic and pass the animation phase on to it.
 */
#include "explainers/GuidedExplainerSchool.h"

#include "explainers/ExplainerPlayer.h"
#include "explainers/GuidedSchoolCanvas.h"
#include "learner/progress/LearnerScope.h"
#include "look/StudyUiMetrics.h"

QString GuidedExplainerSchool::lesson_path_for(const QString& year) {
    return QStringLiteral("games/explainers/guided_%1.json").arg(year.toLower());
}

QString GuidedExplainerSchool::save_name_for(const QString& year, const QString& stream) {
    QString safe = stream;
    // Only the stream is cleaned; the year is just lowercased. A stream "a/b:c" becomes "a_b_c",
    // so streams that differ only in these characters share one save file.
    for (QChar& c : safe)
        if (QStringLiteral(":/\\?*\"|%<>").contains(c)) c = QLatin1Char('_');
    return QStringLiteral("guided_explainers_%1_%2_v1.json").arg(year.toLower(), safe);
}

GuidedExplainerSchool::GuidedExplainerSchool(QWidget* parent) : GuidedExplainer3AS(parent) {
    setObjectName(QStringLiteral("GuidedExplainerSchool"));
}

void GuidedExplainerSchool::take_settings() {
    _year = LearnerScope::year();
    _stream = LearnerScope::effective_stream();
    _unit = StudyUiMetrics::scale_for(this);
    const double u = _unit;
    // The cast drops the fraction: at a unit of 1.25, 17 gives 21.25 and is stored as 21.
    const auto whole = [u](int size) { return int(size * u); };
    Sizes& s = _sizes;
    s.margin = whole(16);
    s.spacing = whole(12);
    s.body_spacing = whole(16);
    s.nav_spacing = whole(10);
    s.title_font = whole(20);
    s.picker_height = whole(52);
    s.picker_font = whole(17);
    s.button_width = whole(66);
    s.button_height = whole(48);
    s.button_font = s.next_font = whole(18);
    s.share_rows = true;
    s.label_font = whole(20);
    // The default label size above is already scaled, so this factor is left for sizes passed
    // explicitly through font().
    s.font_scale = u;
    s.option_height = whole(80);
    s.option_inset_x = whole(12);
    s.option_inset_y = whole(8);
    s.circle_height = whole(240);
}

bool GuidedExplainerSchool::offers(const QString& id) const {
    return GuidedExplainer3AS::offers(id) && ExplainerPlayer::year_offered(id, _year);
}

QString GuidedExplainerSchool::title_text() const { return QStringLiteral("مختبر الفهم · ") + _year; }

void GuidedExplainerSchool::topic_shown() {
    // The screen's own file then names the school topic, with the `_topic` just set.
    call_host("_save_progress");
}

QWidget* GuidedExplainerSchool::make_figure(QWidget* parent) {
    _school = new GuidedSchoolCanvas(parent);
    _school->topic = topic();
    _school->phase = 1.0;
    return _school;
}

GuidedSchoolCanvas* GuidedExplainerSchool::school_canvas() const {
    // The pointer is compared with the current figure before it is used, since a rebuilt body
    // leaves the old canvas address behind.
    return _school && figure() == _school ? _school : nullptr;
}

void GuidedExplainerSchool::set_figure_phase(double phase) {
    if (GuidedSchoolCanvas* canvas = school_canvas()) canvas->phase = phase;
}
