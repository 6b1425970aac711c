#pragma once
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class RunnerScene;

// The off-screen 3D view: the scene is rendered into a picture of the view's size, or of half of
// each side to save battery (then without antialiasing), and drawn stretched into the area. It redraws every frame while
// `continuous`, otherwise once per `request_redraw`, keeping the picture in between.
class RunnerView : public QWidget {
public:
    explicit RunnerView(RunnerScene* scene, QWidget* parent = nullptr);

    void set_half_resolution(bool half);
    void set_continuous(bool on) { continuous_ = on; }
    bool continuous() const { return continuous_; }
    // The host's frame: renders again only when continuous or asked to.
    void frame();
    void request_redraw();
    const QImage& picture() const { return picture_; }
    int renders() const { return renders_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize target() const;
    void render();
    RunnerScene* scene_;
    QImage picture_;
    bool half_ = false;
    bool continuous_ = false;
    bool stale_ = true;
    int renders_ = 0;
};
