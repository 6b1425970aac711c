#pragma once
#include "engine/Layer.h"

#include <QPointer>

class FrameTimer;
class MathTeXLabel;

// The hint banner an exercise screen places over its layout: a hint, which may hold TeX maths,
// shown across the top of the screen for a few seconds. The screen's layout holds the banner
// panel with a placeholder label in it; label_path leads from the layer's parent to that label.
// The banner places the panel itself, so the panel stays out of the screen's layouts; the math
// label fills it, inside the panel's contents margins when the screen gives it some.
class PopupHintManager : public Layer {
    Q_OBJECT
public:
    static constexpr int MARGIN = 16;
    static constexpr int MIN_WIDTH = 120;
    static constexpr int MIN_HEIGHT = 60;
    static constexpr int FONT_SIZE = 20;

    explicit PopupHintManager(QWidget* parent, const QString& label_path = {}, int layer_number = 1);
    QString label_path;

    // Finds the placeholder and puts the math label in its panel. Runs at the end of the frame the
    // banner was made in, after the screen has built its layout; also on the first hint.
    void start();
    Q_INVOKABLE void show_hint(const QString& text, double duration = 3.0);

    bool active() const { return _panel != nullptr; }
    QWidget* panel() const { return _panel; }
    MathTeXLabel* math() const { return _math; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool _started = false;
    QPointer<QWidget> _panel;
    QPointer<MathTeXLabel> _math;
    FrameTimer* _hide_timer = nullptr;
};
