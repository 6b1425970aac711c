#pragma once
#include <QString>
#include <functional>

class KitButton;
class QLabel;
class QWidget;

// Builders with which the self-assessment, guided-step, short-mission and study-advice screens
// add word-wrapping texts and buttons to a container (to its layout when it has one). Sizes come
// already multiplied by the caller's UI unit: 17·unit for body text, 23·unit for headings.
class AdaptiveTevAccess {
public:
    static QLabel* label(QWidget* parent, const QString& text, int size = 17);
    // The button's look comes from the theme; callers wanting the kit's style apply it themselves.
    static KitButton* button(QWidget* parent, const QString& text, std::function<void()> action, double unit = 1.0);
};
