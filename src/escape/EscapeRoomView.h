#pragma once
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QPushButton;
class Tween;
struct EscapeParameters;

// The escape room's picture in its art space of 900 × 660 units: layers, places and zooms.
struct EscapeArt {
    struct Layer {
        const char* name;
        const char* image;  // packaged path
        QRectF rect;
    };
    static const std::vector<Layer> LAYERS;
    static const std::array<QPointF, 5> POINTS;  // pin centres as fractions of the art size
    static const std::array<QRectF, 5> FOCUS;   // zoom rectangles
    static constexpr double WIDTH = 900.0;
    static constexpr double HEIGHT = 660.0;
};

// Draws the room with the pupil's progress: five pins over the four clue stations (0..3) and the
// door (4), check marks, the lock, the ball bag, the rescue power meter, a zoom into one place and
// the door opening with its flash. It decides nothing: a pressed pin emits selected.
//
// The host sets the fields before the view is shown; the view reads them when first shown and
// again on set_progress.
class EscapeRoomView : public QWidget {
    Q_OBJECT
public:
    explicit EscapeRoomView(QWidget* parent = nullptr);

    double unit = 1.0;
    std::array<int, 4> steps{0, 0, 0, 0};
    bool escaped = false;
    bool reduced_motion = false;
    int rescue_power = 0;  // 0..6
    void set_ball_parameters(const EscapeParameters& parameters);  // only n and r are drawn
    void clear_ball_parameters() { _bag_n = -1; }

    static double minimum_height(int window_width, double unit);
    QRectF art_rect() const;
    QPointF to_view(QPointF art) const;  // an art point through the camera

    void inspect(int topic);
    void celebrate();
    void set_reduced(bool value);
    void set_progress(const std::array<int, 4>& steps, bool opened);
    void settle();  // ends any animation at its final picture

    QPushButton* pin(int index) const { return _pins[size_t(index)]; }
    QRectF camera() const { return _camera; }
    int focus() const { return _focus; }
    double reveal() const { return _reveal; }
    double opening() const { return _opening; }
    double flash() const { return _flash; }
    bool animating() const;
    double door_x() const { return 681.0 + 125.0 * _opening; }  // the leaf's moving edge

signals:
    void selected(int topic);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stop();
    void place_pins();
    void apply_fields();
    void style_pins();
    Tween* animation();

    std::array<QPushButton*, 5> _pins{};
    QRectF _camera{0, 0, EscapeArt::WIDTH, EscapeArt::HEIGHT};
    int _focus = -1;
    double _reveal = 0.0;
    double _opening = 0.0;
    double _flash = 0.0;
    int _bag_n = -1;
    int _bag_r = 0;
    bool _applied = false;
    QPointer<Tween> _tween;
};
