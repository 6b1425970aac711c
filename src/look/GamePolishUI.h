#pragma once
#include <QString>

class MathTeXLabel;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QWidget;

// The finish games, lessons and tools share: formula labels and answer buttons showing typeset
// maths, the verdict mark on an answered option, a scrolling body in page margins, touch-sized
// buttons and wrapping for crowded controls. Callers pass "✔" or "✖" to mark, and call
// touch_targets and fit_controls deferred, once their controls are built.
class GamePolishUI {
public:
    static constexpr int BUTTON_MIN_HEIGHT = 58;
    static constexpr int TOUCH_MIN_HEIGHT = 44;
    static constexpr int PAGE_MARGIN = 16;
    static constexpr int WRAP_BUTTON_TEXT = 24;  // longer button texts wrap
    static constexpr int WRAP_LABEL_TEXT = 32;   // longer label texts wrap

    static MathTeXLabel* math(const QString& src, int font_size = 19);
    static void button_math(QAbstractButton* b, const QString& src, int font_size = 21);
    static void mark(QAbstractButton* b, const QString& symbol, bool positive);
    // A small label with the symbol, kept at the button's top-right corner as it resizes.
    static QLabel* corner_mark(QWidget* button, const QString& symbol, const QString& name);
    static QScrollArea* scroll_body(QWidget* host, QWidget* body);
    // A tool screen's start: the page colour behind it, its music asked of the audio service, and
    // the touch-target pass after the current frame, once its controls are built.
    static void start_page(QWidget* screen, const QString& music);
    static void touch_targets(QWidget* node);
    static void fit_controls(QWidget* node);
};
