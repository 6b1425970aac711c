#pragma once
#include <QComboBox>

// An option button laid out right to left, its drop-down list included. apply_rtl turns any
// existing option button right to left.
class RTLOptionButton : public QComboBox {
    Q_OBJECT
public:
    explicit RTLOptionButton(QWidget* parent = nullptr);
    static void apply_rtl(QComboBox* button);  // none: nothing
    static constexpr int ARROW_MARGIN = 12;
    static constexpr Qt::Alignment ITEM_ALIGNMENT = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;

protected:
    bool event(QEvent* e) override;
};
