#pragma once
#include <QRectF>
#include <QWidget>
#include <memory>
#include <nlohmann/json_fwd.hpp>

class QPainter;

// A static Argand figure: points with labels, segments between points, circles and vectors from
// the origin, over a unit grid with both axes. The view always holds the square −4…4 and grows,
// still square, to take in everything drawn. One scale serves both axes (the square view centred,
// the longer side showing more of the plane), so circles stay round and |z| = r passes through z.
// Lists are JSON arrays: points {"z": [x, y], "label", "color"}, segments [i, j], circles
// {"c": [x, y], "r"}, vectors {"z": [x, y], "color"}. Sizes are pixels, not UI units.
class ComplexPlaneCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_HEIGHT = 340;
    explicit ComplexPlaneCanvas(QWidget* parent = nullptr);
    ~ComplexPlaneCanvas() override;

    void set_points(const nlohmann::json& points);
    void set_segments(const nlohmann::json& segments);
    void set_circles(const nlohmann::json& circles);
    void set_vectors(const nlohmann::json& vectors);
    void clear_all();

    // The square plane rectangle (left = min real, top = min imaginary) that must be seen.
    QRectF _bounds() const;
    // A plane point in pixels of a figure of that size (the current one by default).
    QPointF _to_px(QPointF z, QSizeF size = {}) const;

    // Drops the background and grid shared by every figure, so that the next is drawn whole.
    static void _forget_shared_ground();

    QSize sizeHint() const override { return {360, MIN_HEIGHT}; }
    QSize minimumSizeHint() const override { return {0, MIN_HEIGHT}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void changed();
    void paint_ground(QPainter& p, const QRectF& view) const;  // background, grid and axes
    void paint_marks(QPainter& p, const QRectF& view) const;   // the data drawn over them
    struct Lists;
    std::unique_ptr<Lists> _l;
};
