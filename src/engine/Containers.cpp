/*
 * Lays children over each other in the single cell of a grid, so the grid's margins alone decide
 * the room they get. MarginContainer takes those margins from its caller. PanelContainer derives
 * them in refresh_style from its style box plus the room for the shadow, and paintEvent takes the
 * same room off again, so the box and the children stay aligned.
 */
#include "engine/Containers.h"

#include "engine/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>

namespace {
QGridLayout* fill_layout(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}
}  // namespace

MarginContainer::MarginContainer(QWidget* parent) : QWidget(parent), _grid(fill_layout(this)) {}

void MarginContainer::add(QWidget* child) { _grid->addWidget(child, 0, 0); }

void MarginContainer::set_margins(int left, int top, int right, int bottom) {
    if (_m[0] == left && _m[1] == top && _m[2] == right && _m[3] == bottom) return;
    _m[0] = left;
    _m[1] = top;
    _m[2] = right;
    _m[3] = bottom;
    _grid->setContentsMargins(left, top, right, bottom);
}

PanelContainer::PanelContainer(QWidget* parent) : QWidget(parent), _grid(fill_layout(this)) {}

void PanelContainer::add(QWidget* child) { _grid->addWidget(child, 0, 0); }

namespace {
// Room kept around the box for its shadow, which cannot be painted outside the widget.
QMarginsF shadow_room(const StyleBox& box) {
    // With size 8 and a downward offset of 3 the room is 8 left and right, 5 above and 11 below. A
    // fully transparent shadow takes none.
    const double reach = box.shadow_color.alpha() > 0 ? box.shadow_size : 0;
    const double dy = reach > 0 ? box.shadow_offset.y() : 0;
    return {reach, std::max(0.0, reach - dy), reach, reach + std::max(0.0, dy)};
}
}  // namespace

void PanelContainer::refresh_style() {
    auto box = Themes::get_stylebox(this, QStringLiteral("panel"), theme_type());
    const QMarginsF m = box ? box->content_margins() + shadow_room(*box) : QMarginsF();
    _grid->setContentsMargins(qRound(m.left()), qRound(m.top()), qRound(m.right()), qRound(m.bottom()));
    update();
}

bool PanelContainer::event(QEvent* e) {
    // A new parent may bring a new theme.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Polish) refresh_style();
    return QWidget::event(e);
}

void PanelContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (auto box = Themes::get_stylebox(this, QStringLiteral("panel"), theme_type())) {
        QRectF r = QRectF(rect()).marginsRemoved(shadow_room(*box));
        // A widget smaller than its shadow room still gets its box, over the whole rectangle.
        if (r.width() <= 0 || r.height() <= 0) r = rect();
        box->paint(p, r);
    }
}
