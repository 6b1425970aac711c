#pragma once
#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

#include <vector>

// The figure an adaptive question may carry: a right triangle, a Thales configuration, a bar chart
// or a straight-line graph. A plain drawing, rebuilt from the record at every paint; no input.
class SkillDiagram : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_HEIGHT = 245;
    static inline const QColor ACCENT = QColor(0x4B, 0x8B, 0xEF);
    static inline const QColor GUIDE = QColor(0x7A, 0x91, 0xB8);

    // What one paint draws, in drawing units (labels in pixels when labels are responsive).
    struct Label {
        QString text;
        QPointF at;
        int size;
    };
    struct Stroke {
        QLineF line;
        enum Kind { Ink, Accent, Thin, Grid, Guide } kind;
    };
    struct Scene {
        std::vector<Stroke> strokes;
        std::vector<QRectF> bars;
        std::vector<std::pair<QPointF, bool>> dots;  // centre, accent (radius 4) or ink (radius 3)
        std::vector<Label> labels;
        double scale = 1.0;
        double grid_max = 0;  // the graph's vertical scale M
    };

    explicit SkillDiagram(QWidget* parent = nullptr);
    void configure(const nlohmann::json& diagram);
    // The scene for a widget width in pixels and a UI unit.
    static Scene scene(const nlohmann::json& diagram, double width_px, double unit);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void fit_height();
    nlohmann::json _diagram = nlohmann::json::object();
};
