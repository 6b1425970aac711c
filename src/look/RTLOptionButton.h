#pragma once
#include <QComboBox>

class QIcon;

// An option button laid out right to left, its drop-down list included. apply_rtl turns any
// existing option button right to left.
class RTLOptionButton : public QComboBox {
    Q_OBJECT
public:
    explicit RTLOptionButton(QWidget* parent = nullptr);
    static void apply_rtl(QComboBox* button);  // none: nothing
    // Draws icon, side pixels square, centred in the drop-down in place of the style's arrow (the
    // button is turned right to left first; not for an editable button): the button's style sheet
    // then needs no arrow image, whose library a style sheet loads when it first draws one.
    static void set_arrow(QComboBox* button, const QIcon& icon, int side);
    static constexpr int ARROW_MARGIN = 12;
    static constexpr Qt::Alignment ITEM_ALIGNMENT = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;

protected:
    bool event(QEvent* e) override;
};
