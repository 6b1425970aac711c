#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class GuidedStepsEngine;
class GuidedThalesDiagram;
class KitButton;
class MathTeXLabel;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The page of the guided written-step modules: the catalog of the modules open to the learner's
// year and stream, then one module at a time, step by step, with an answer field, a small maths
// keypad, a live preview, hints, support questions and the finished task's summary. The progress
// is saved after every change; a failed save takes the answer back and stops the page, and a change
// of learner, year or stream stops it at the next action or within a second, so no unsaved result
// is ever shown. Every change of view rebuilds the one scrolling column.
class GuidedStepsScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QWidget* box READ box)
public:
    static inline const QString PATH = QStringLiteral("ui/GuidedStepsScreen");

    // Hand-over from an opener, set just before the change to this screen. selected_module is
    // kept (a rebuild reopens the module); the others are taken and cleared at start.
    static QString selected_module;
    static QString requested_action;   // "independent" or "retention": straight to the next assessed task
    static QString requested_context;  // the progress key the request was made for
    static bool skip_confidence_once;

    enum class View { None, Catalog, Step, Support, Finished, Fatal, Stopped };

    explicit GuidedStepsScreen(QWidget* parent = nullptr);
    ~GuidedStepsScreen() override;

    QWidget* box() const { return _box; }
    View view() const { return _view; }
    const GuidedStepsEngine& engine() const { return *_engine; }
    const QString& module_id() const { return _module; }
    const QString& notice() const { return _notice; }
    bool figure_open() const { return _figure_open; }

    // The actions behind the buttons; each makes the safety check first.
    void show_catalog();
    void open_module(const QString& id);
    void submit_step(const QString& answer);
    void submit_support(const QString& answer);
    void submit_field();  // Enter in the answer field
    void next_task(bool optional);
    void ask_hint();
    void reveal_support();
    void toggle_figure();
    Q_INVOKABLE void _render_step();

    // "موعد المراجعة …" of a Unix time, in UTC whatever the device's zone.
    static QString review_line(qint64 unix_seconds);
    // The chapter the self-assessment is asked about for a module.
    static QString chapter_of(const QString& module_id);

protected:
    void ready() override;

private:
    bool same_learner() const;
    bool safe();
    void stop();
    void fatal(const QString& message);
    bool save();
    void answer(bool support, const QString& text);
    void leave();

    void clear_column();
    QLabel* row(const QString& text, int size);
    static void follow_column(QWidget* widget);
    MathTeXLabel* math_line(const QString& tex, const QString& name = {});
    KitButton* button(const QString& text, std::function<void()> action, const QString& name = {});
    void render_notice();
    void render_task();
    void render_support();
    void render_finished();
    void answer_field(bool numeric);
    std::function<void()> current_view(std::function<void()> action);
    void refresh_preview();
    void scroll_to_top();

    std::unique_ptr<GuidedStepsEngine> _engine;
    QString _module, _key, _context;
    QString _action, _action_context;
    bool _skip_confidence = false;
    double _unit = 1.0;
    QString _notice, _extra_math, _answer_text;
    bool _figure_open = false;
    bool _read_only = false;
    bool _stopped = false;
    View _view = View::None;
    int _generation = 0;  // raised by every rebuild of the column

    QScrollArea* _scroll = nullptr;
    QWidget* _box = nullptr;
    QVBoxLayout* _column = nullptr;
    QPointer<QLineEdit> _field;
    QPointer<QLabel> _caption;
    QPointer<MathTeXLabel> _preview;
};
