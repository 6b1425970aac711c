#pragma once
#include "geometry/Geometry3ASModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class FrameTimer;
class GameSessionGuard;
class Geometry3ASCanvas;
class MathTeXLabel;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;
class QSlider;
class QVBoxLayout;
namespace Geometry3ASFiles {
class Save;
}

// `games/geometry_interactive/Geometry3ASStudio`: what a 3AS learner sees on the geometry screen.
// Six labs, each a figure on the lab canvas with exact fields, live readings, presets, undo and
// reset, ten challenges with a hint and a check, and a full-screen view; progress saved per
// stream. It reaches its host untyped: `_session` (the session guard) and `_on_back()`.
class Geometry3ASStudio : public QWidget {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/geometry_interactive/Geometry3ASStudio");
    static constexpr int UNDO_KEPT = 40;
    static constexpr double SAVE_DELAY = 0.4;     // seconds after the last change
    static constexpr double REFRESH_EVERY = 0.08;  // seconds between the fields' and readings' refreshes
    static constexpr int READINGS = 7;
    static inline const QString NO_DATA = QStringLiteral("تعذّر تحميل بيانات المختبر.");
    static inline const QString RESET_LINE = QStringLiteral("أُعيد الشكل فقط؛ التحديات التي أنجزتها محفوظة.");
    static inline const QString PRESETS_PLACEHOLDER = QStringLiteral("حالات جاهزة للاستكشاف");
    enum class Tab { Explore, Challenge, Idea };

    explicit Geometry3ASStudio(QWidget* parent = nullptr);
    ~Geometry3ASStudio() override;

    Q_INVOKABLE void setup(QObject* host);
    Q_INVOKABLE bool consume_system_back();
    Q_INVOKABLE bool active() const;

    // The learner's actions, each ignored while not active().
    void select_lab(const QString& id);
    void select_point(const QString& name);
    void set_field(const QString& key, double value);  // as the spin box of key would
    void undo();
    void reset_shape();
    void apply_preset(int item);  // the presets picker's item; 0 is the placeholder
    void choose_challenge(int index);
    void next_challenge();
    void previous_challenge();
    void show_hint();
    void check();
    void open_fullscreen();
    void close_fullscreen();
    void set_switch(int which, bool on);  // grid, helpers, labels, snap
    void set_tab(Tab tab);
    void on_back();
    void save_now();

    // For tests and tools.
    bool built() const { return _built; }
    const QString& lab() const { return _lab; }
    const LabState& state() const { return _state; }
    int index() const { return _index; }
    bool assisted() const { return _assisted; }
    const std::vector<LabState>& undo_list() const { return _undo; }
    const nlohmann::json& progress() const;
    QString save_path() const;
    bool fullscreen() const { return _layer != nullptr; }
    bool stacked() const { return _stacked; }
    Tab tab() const { return _tab; }
    int challenge_count() const;
    Geometry3ASCanvas* canvas() const { return _canvas; }
    QComboBox* lab_picker() const { return _lab_picker; }
    QComboBox* tab_picker() const { return _tab_picker; }
    QComboBox* presets() const { return _presets; }
    QComboBox* point_picker() const { return _point_picker; }
    QComboBox* challenge_picker() const { return _challenge_picker; }
    QAbstractButton* undo_button() const { return _undo_button; }
    QDoubleSpinBox* field(const QString& key) const;
    QSlider* slider(const QString& key) const;
    QString feedback() const;
    QString counter() const;  // as read, without its direction marks
    QStringList readings() const;   // the shown rows
    QString readout() const;        // the full-screen view's, empty when closed
    QWidget* layer() const { return _layer; }
    QScrollArea* scroll() const { return _scroll; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Field {
        QString key;
        QWidget* box = nullptr;
        QDoubleSpinBox* spin = nullptr;
        QSlider* slider = nullptr;
        double slider_step = 0.0;
    };
    GameSessionGuard* guard() const;
    const nlohmann::json& lab_data() const;
    const nlohmann::json* challenge() const;
    void build();
    void build_missing();
    void show_lab(const QString& id);
    QFrame* card(QVBoxLayout** column);
    QLabel* text(const QString& s, int size, QWidget* parent);
    MathTeXLabel* math(int size, QWidget* parent);
    QAbstractButton* button(const QString& s, bool primary = false);
    QComboBox* picker();
    void build_plot(QVBoxLayout* column);
    void build_sidebar(QVBoxLayout* column);
    void rebuild_fields();
    void fields_from_state();
    void on_field(const QString& key, double value);
    void remember();
    void follow_state();  // canvas, picker, fields and readings after a new state
    void on_canvas_edit(const LabState& s);
    void on_frame(double dt);
    void refresh_task();
    void refresh_readings();
    void refresh_tab();
    void set_feedback(const QString& s);
    void store();
    void schedule_save();
    void relayout();
    void place_switches();

    QPointer<QObject> _host;
    nlohmann::json* _data = nullptr;  // owned
    std::unique_ptr<Geometry3ASFiles::Save> _save;
    QString _stream_at_start;
    QString _lab;
    LabState _state;
    int _index = 0;
    bool _assisted = false;
    std::vector<LabState> _undo;
    double _unit = 1.0;
    bool _refresh_pending = false, _frame_on = false;
    double _elapsed = 0.0;
    bool _sync = false;
    bool _built = false, _shown_lab = false;
    bool _stacked = true;
    Tab _tab = Tab::Explore;
    int _frame_id = -1;
    FrameTimer* _save_timer = nullptr;

    QScrollArea* _scroll = nullptr;
    QBoxLayout* _work = nullptr;
    QWidget* _plot_card = nullptr;
    QVBoxLayout* _plot_column = nullptr;
    QWidget* _sidebar = nullptr;
    Geometry3ASCanvas* _canvas = nullptr;
    QComboBox* _lab_picker = nullptr;
    QComboBox* _tab_picker = nullptr;
    QComboBox* _presets = nullptr;
    QComboBox* _point_picker = nullptr;
    QComboBox* _challenge_picker = nullptr;
    QLabel* _legend = nullptr;
    QAbstractButton* _undo_button = nullptr;
    QWidget* _switch_row = nullptr;
    QGridLayout* _switch_grid = nullptr;
    QList<QCheckBox*> _switches;
    QFrame* _controls_card = nullptr;
    QFrame* _readings_card = nullptr;
    QFrame* _task_card = nullptr;
    QFrame* _idea_card = nullptr;
    QGridLayout* _fields_grid = nullptr;
    QList<Field> _fields;
    QList<MathTeXLabel*> _reading_labels;
    QLabel* _counter = nullptr;
    MathTeXLabel* _prompt = nullptr;
    MathTeXLabel* _feedback = nullptr;
    QString _feedback_text;
    QLabel* _idea_subtitle = nullptr;
    MathTeXLabel* _idea = nullptr;
    MathTeXLabel* _formula = nullptr;
    MathTeXLabel* _trap = nullptr;
    // The full-screen view, while open.
    QWidget* _layer = nullptr;
    QBoxLayout* _layer_box = nullptr;
    MathTeXLabel* _readout = nullptr;
};
