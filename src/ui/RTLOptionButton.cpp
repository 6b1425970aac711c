#include "ui/RTLOptionButton.h"

#include <QAbstractItemView>
#include <QEvent>

RTLOptionButton::RTLOptionButton(QWidget* parent) : QComboBox(parent) { apply_rtl(this); }

void RTLOptionButton::apply_rtl(QComboBox* button) {
    if (!button) return;
    button->setLayoutDirection(Qt::RightToLeft);
    // Kept for the style kit, which draws the arrow this far from the edge.
    button->setProperty("arrow_margin", ARROW_MARGIN);
    if (QAbstractItemView* list = button->view()) list->setLayoutDirection(Qt::RightToLeft);
    // Absolute: a plain right alignment is mirrored to the left in a right-to-left widget.
    for (int i = 0; i < button->count(); ++i)
        button->setItemData(i, int(ITEM_ALIGNMENT), Qt::TextAlignmentRole);
}

bool RTLOptionButton::event(QEvent* e) {
    // Entering a screen: the items are usually filled by then.
    if (e->type() == QEvent::ParentChange && parent()) apply_rtl(this);
    return QComboBox::event(e);
}
