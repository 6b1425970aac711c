#pragma once
#include "engine/Layer.h"
#include "engine/Screen.h"

#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QScrollArea;
class QSlider;
class MathTeXLabel;
class GuidedConceptCanvas;
class UnitCircleCanvas;

// The full-screen picture of a guided lab's two interactive topics: the unit circle, or the curve
// of x^3 - 3x against the line y = m. It holds its own value, asks its guide
// (`_workspace_can_act()`) before every change the pupil makes and reports each one. Its surface is
// laid out at a logical size derived from the display and shown scaled up to the window.
class ExplainerFullscreenWorkspace : public Layer, public BackConsumer {
    Q_OBJECT
public:
    static constexpr int LAYER = 180;
    static inline const QString TRIG = QStringLiteral("trig_circle");
    static inline const QString DISCUSSION = QStringLiteral("graphical_discussion");

    // What the layout needs of the display; pixels unless said.
    struct Display {
        bool mobile = false;
        QSizeF window_pixels;
        double dpi = 160;
        QRectF safe_area;  // pixels
    };
    static inline std::function<Display()> display_source;  // tests; empty = the real screen
    struct Geometry {
        double short_edge = 0;  // L; 0 when there is none
        double scale = 1;
        QSizeF surface;
        bool vertical = true;
        double side_min_width = 0;  // 0: the side column stretches
        QMarginsF margins;
    };
    // The layout of a viewport V (in the app's units) for a topic and a safe padding in V's units.
    static Geometry geometry_for(const Display& display, QSizeF viewport, const QString& topic,
                                 const QMarginsF& padding, double short_edge_override);

    explicit ExplainerFullscreenWorkspace(QWidget* parent = nullptr);
    ~ExplainerFullscreenWorkspace() override;

    // Set before the workspace is shown.
    QPointer<QObject> guide;
    QString topic = DISCUSSION;
    double value = 0;
    QVariantMap safe_padding_override;  // top, bottom, left, right
    double logical_short_edge_override = 0;

    bool trig() const { return topic == TRIG; }
    void set_external_value(double v);
    bool consume_system_back() override;
    void open_idea();
    bool idea_shown() const;
    // A value set from inside: slider, preset, list or a pick on the circle.
    void set_value_from_user(double v);
    void layout_surface();

    const Geometry& geometry() const { return _geometry; }
    QWidget* surface() const { return _surface; }
    QSlider* slider() const { return _slider; }
    QComboBox* angle_list() const { return _angles; }
    const QList<QAbstractButton*>& presets() const { return _presets; }
    MathTeXLabel* formula_label() const { return _formula; }
    MathTeXLabel* level_label() const { return _level; }
    MathTeXLabel* status_label() const { return _status; }
    MathTeXLabel* cosine_label() const { return _cosine; }
    MathTeXLabel* sine_label() const { return _sine; }
    MathTeXLabel* idea_label() const { return _idea_text; }
    QAbstractButton* back_button() const { return _back; }
    QAbstractButton* idea_button() const { return _idea_button; }
    QAbstractButton* next_button() const { return _next; }
    UnitCircleCanvas* circle() const { return _circle; }
    GuidedConceptCanvas* concept_canvas() const { return _concept; }
    QWidget* side_column() const { return _side; }

    static QString idea_text(const QString& topic, double value);
    static double normalised(const QString& topic, double v);

signals:
    void value_changed(double value);
    void closed();
    void next_requested();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void refresh();
    bool guide_allows() const;
    void show_slider_value();
    int slider_position(double v) const;
    double slider_value(int position) const;
    void apply_idea_margins();
    QMarginsF safe_padding(QSizeF viewport) const;
    QAbstractButton* make_button(const QString& text, bool primary, bool ltr);

    bool _built = false;
    Geometry _geometry;
    QWidget* _surface = nullptr;
    QWidget* _box = nullptr;
    QBoxLayout* _body = nullptr;
    QWidget* _side = nullptr;
    QSlider* _slider = nullptr;
    QComboBox* _angles = nullptr;
    QList<QAbstractButton*> _presets;
    MathTeXLabel* _formula = nullptr;
    MathTeXLabel* _level = nullptr;
    MathTeXLabel* _status = nullptr;
    MathTeXLabel* _cosine = nullptr;
    MathTeXLabel* _sine = nullptr;
    QAbstractButton* _back = nullptr;
    QAbstractButton* _idea_button = nullptr;
    QAbstractButton* _next = nullptr;
    UnitCircleCanvas* _circle = nullptr;
    GuidedConceptCanvas* _concept = nullptr;
    QWidget* _idea = nullptr;
    QWidget* _idea_box = nullptr;
    QScrollArea* _idea_scroll = nullptr;
    MathTeXLabel* _idea_text = nullptr;
};
