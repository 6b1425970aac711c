#pragma once
#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A rounded panel: fill, border and corner radius, with an optional second frame inside it.
class SharePanel : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        QColor fill{0, 0, 0, 0};
        QColor border{0, 0, 0, 0};
        double border_width = 0;
        double radius = 0;
    };
    explicit SharePanel(const Frame& outer, QWidget* parent = nullptr);
    void set_inner(const Frame& inner, int inset) {
        _inner = inner;
        _inset = inset;
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Frame _outer;
    Frame _inner;
    int _inset = -1;
};

// The headline in a filled circle with a ring; the largest circle that fits the label is drawn.
class ShareCircle : public QLabel {
    Q_OBJECT
public:
    ShareCircle(const QColor& fill, const QColor& ring, double ring_width, QWidget* parent = nullptr);
    std::function<void()> on_resize;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QColor _fill, _ring;
    double _ring_width;
};

// Holds one child as the largest centred square that fits; never lower than its minimum, and
// never wider than the phone gives it (a narrower phone shows a smaller square).
class SquareHolder : public QWidget {
    Q_OBJECT
public:
    SquareHolder(int minimum, QWidget* parent = nullptr);
    void set_child(QWidget* child);
    QWidget* child() const { return _child; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void place();
    QWidget* _child = nullptr;
};

// A centred line led by an emoji drawn once as a picture (colour emoji glyphs are decoded again at
// every painting), for the on-screen previews. With an empty text, the emoji alone.
QWidget* emoji_line(const QString& emoji, const QString& text, int px, bool bold, const QColor& colour, QWidget* parent);

// The three buttons under a card and the status line below them, named <prefix>WhatsApp,
// <prefix>Image, <prefix>Save and <prefix>Status. The buttons take no keyboard focus.
struct ShareActions {
    std::function<void()> whatsapp, image, save;
};
QLabel* add_share_buttons(QWidget* parent, QVBoxLayout* column, double unit, const QString& prefix, const QColor& muted,
                          const ShareActions& actions);
