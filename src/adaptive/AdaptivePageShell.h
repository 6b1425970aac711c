#pragma once
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The page frame the adaptive screens share: the mode's theme and background, right to left, a
// vertical scroll view, the responsive margins (at most max_width units wide) and a column spaced by 12.
struct AdaptivePageShell {
    QScrollArea* scroll = nullptr;
    QWidget* box = nullptr;
    QVBoxLayout* column = nullptr;
    double unit = 1.0;

    static AdaptivePageShell build(QWidget* screen, double max_width = 720.0);
    // The mode's theme and background, right to left: the frame without the scroll view.
    static void dress(QWidget* screen);
    // Empties the column; the widgets go nameless and hidden at once, freed at the end of the frame
    // since one of them may be the sender.
    static void clear(QVBoxLayout* column);
};
