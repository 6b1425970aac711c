/*
 * Declares a screen that keeps its data apart from its widgets: the summary, name and colours last
 * across rebuilds, while the widget pointers are replaced by each one. Outside code can switch
 * tabs and read the state, but cannot change the summary.
 */
#pragma once
#include "community/ParentProgressSummary.h"
#include "engine/Screen.h"

#include <QColor>
#include <QString>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

// `ui/ParentScreen`: a read-only local summary of the learner's week and practice for a parent
// looking at the learner's own device, with a second tab on what the screen reads and shares.
class ParentScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/ParentScreen");
    static inline const QString SERIES_PATH = QStringLiteral("ui/ExerciseSeriesScreen");
    // In design units; the margin container receives it together with _unit.
    static constexpr double COLUMN_WIDTH = 840.0;
    enum class Tab { Progress, Privacy };

    explicit ParentScreen(QWidget* parent = nullptr);
    // Before the first build this only records the tab, which _build() then opens.
    void select_tab(Tab tab);
    Tab tab() const { return _tab; }
    // Holds the default, empty values until ready() has run.
    const ParentProgressSummary::Summary& summary() const { return _summary; }
    int builds() const { return _builds; }  // whole-screen builds so far

protected:
    void ready() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void _read_local_data();
    void _build();
    void _fill_progress();
    void _fill_privacy();
    void _back();
    void _go(const QString& path);

    QWidget* _card(const QString& title, bool highlight = false);
    QWidget* _text(QWidget* card, const QString& text, bool muted = false, bool bold = false, double size = 16);
    QAbstractButton* _button(QWidget* card, const QString& text, bool primary = false);
    void _metric(QWidget* row, const QString& value, const QString& caption);
    int _px(double units) const;

    Tab _tab = Tab::Progress;
    bool _light = true;
    double _unit = 1.0;
    QString _name;
    QString _year;
    ParentProgressSummary::Summary _summary;
    // True from the first resize until its deferred rebuild starts, so that rebuilds do not pile
    // up.
    bool _rebuild_queued = false;
    int _builds = 0;
    // Qt's parent-child tree owns the widgets below; these pointers are only for reaching the
    // current build's.
    QAbstractButton* _progress_tab = nullptr;
    QAbstractButton* _privacy_tab = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _column = nullptr;
    QColor _bg, _surface, _surface_hi, _border, _ink, _muted, _primary;
};
