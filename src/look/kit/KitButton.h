#pragma once
#include "engine/Transform.h"

#include <QPushButton>

// The kit's button: paints its state's style box, its focus ring and its (wrapping) text itself,
// so it can also scale about its pivot and fade for the touch effects. Styles come from its own
// overrides ("normal", "hover", "pressed", "disabled", "focus"), else from the nearest theme
// under its type variation ("PrimaryButton") or "Button".
class KitButton : public QPushButton, public SelfTransforming {
    Q_OBJECT
public:
    explicit KitButton(const QString& text = {}, QWidget* parent = nullptr);
    void set_autowrap(bool on);
    bool autowrap() const { return _wrap; }
    void set_theme_type_variation(const QString& variation);
    // Icon and text at the reading start instead of centred, with this gap between them.
    void set_start_aligned(bool on, int icon_gap = 8);
    QString state_name() const;  // "normal", "hover", "pressed" or "disabled"

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return _wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QMarginsF margins() const;
    QFont text_font() const;
    QColor text_color() const;
    bool _wrap = false;
    bool _start = false;
    mutable QString _hfw_key;
    mutable int _hfw_value = 0;
    int _gap = 8;
};
