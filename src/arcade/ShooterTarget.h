#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

// A target of a shooter: the emoji and option text in white on the game's accent, the same in
// every state, painted from a picture made once. It carries what the engine needs to move it and
// to judge the tap; faded or grown it paints itself, so a whole field of them stays cheap.
class ShooterTarget : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 120;
    static constexpr int MIN_HEIGHT = 58;

    // A coin has fully rounded ends.
    static constexpr int FONT_PX = 19;

    ShooterTarget(const QString& text, const QColor& accent, QWidget* field, QSize min_size = {MIN_WIDTH, MIN_HEIGHT},
                  bool coin = false, int font_px = FONT_PX);

    int option = -1;       // index in the round's options
    bool correct = false;  // its option is the round's correct one
    bool shot = false;     // tapped or cleared
    double xr = 0, yr = 0;  // places across the field, in [0, 1)
    double speed = 0;      // pixels per second
    double x = 0, y = 0;   // its face's top left in the field

    // Its size at rest; while it grows, the size it had when it began to.
    QSize face() const { return _grown ? _face : size(); }
    // The face at (x, y), grown about its centre.
    void place();
    void set_grow(double grow);
    void set_fade(double opacity);
    double fade() const { return _opacity; }
    double grow() const { return _grow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor _accent;
    QSize _min_size;
    bool _coin = false;
    QSize _face;          // the size at rest, kept while it grows
    QSize _picture_face;  // the size the picture was made for
    QPixmap _picture;  // the face at rest, made at the first paint of each size
    double _opacity = 1.0;
    double _grow = 1.0;
    bool _grown = false;  // once it has begun to grow it never rests again
};
