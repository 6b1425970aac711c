#include "look/RTLOptionButton.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QIcon>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
constexpr const char* ARROW_ICON = "_arrow_icon";
constexpr const char* ARROW_SIDE = "_arrow_side";

// Qt draws a picker's current text at the left whatever its direction: this paints the picker
// as QComboBox does, with the text at the right.
class RightAlignedText : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QComboBox*>(watched);
        if (!box || e->type() != QEvent::Paint || box->isEditable()) return false;
        QStylePainter p(box);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = box->hasFrame();
        option.subControls = QStyle::SC_All;
        if (box->view() && box->view()->isVisible()) option.state |= QStyle::State_On;
        option.iconSize = box->iconSize();
        // An arrow of its own: the style does not draw (nor read) its arrow rule.
        const QIcon arrow = box->property(ARROW_ICON).value<QIcon>();
        if (!arrow.isNull()) option.subControls &= ~QStyle::SC_ComboBoxArrow;
        p.drawComplexControl(QStyle::CC_ComboBox, option);
        if (!arrow.isNull()) {
            const int side = box->property(ARROW_SIDE).toInt();
            const QRect drop = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
            arrow.paint(&p, QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(side, side), drop));
        }
        // Style sheets keep the label at the left, so the text is drawn here.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        // With nothing chosen the placeholder stands in, in its own colour.
        const bool placeholder = box->currentIndex() < 0;
        const QString shown = placeholder ? box->placeholderText() : box->currentText();
        const QString text = box->fontMetrics().elidedText(shown, Qt::ElideRight, field.width());
        p.setPen(option.palette.color(box->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                      placeholder ? QPalette::PlaceholderText : QPalette::Text));
        p.drawText(field, int(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute), text);
        return true;
    }
};
}  // namespace

RTLOptionButton::RTLOptionButton(QWidget* parent) : QComboBox(parent) { apply_rtl(this); }

void RTLOptionButton::apply_rtl(QComboBox* button) {
    if (!button) return;
    button->setLayoutDirection(Qt::RightToLeft);
    // Kept for the style kit, which draws the arrow this far from the edge.
    button->setProperty("arrow_margin", ARROW_MARGIN);
    if (QAbstractItemView* list = button->view()) list->setLayoutDirection(Qt::RightToLeft);
    if (!button->property("_rtl_text").toBool()) {
        button->setProperty("_rtl_text", true);
        button->installEventFilter(new RightAlignedText(button));
    }
    // Absolute: a plain right alignment is mirrored to the left in a right-to-left widget.
    for (int i = 0; i < button->count(); ++i)
        button->setItemData(i, int(ITEM_ALIGNMENT), Qt::TextAlignmentRole);
}

void RTLOptionButton::set_arrow(QComboBox* button, const QIcon& icon, int side) {
    if (!button) return;
    // The arrow is drawn by the right-to-left painting.
    if (!button->property("_rtl_text").toBool()) apply_rtl(button);
    button->setProperty(ARROW_ICON, QVariant::fromValue(icon));
    button->setProperty(ARROW_SIDE, std::max(0, side));
    button->update();
}

bool RTLOptionButton::event(QEvent* e) {
    // Entering a screen: the items are usually filled by then.
    if (e->type() == QEvent::ParentChange && parent()) apply_rtl(this);
    return QComboBox::event(e);
}
