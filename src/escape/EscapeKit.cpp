/*
 * Computes the size unit and builds the styled Qt widgets, boxes and page column that screens are
 * laid out with. Nothing is remembered between calls: colours come from the arguments or from
 * EscapeLook, and pixel sizes from the caller. The widgets made by progress and toggle have no
 * parent yet, so they belong to the caller until a layout or parent takes them.
 */
#include "escape/EscapeKit.h"

#include "engine/Node.h"
#include "engine/Services.h"
#include "shell/SafeArea.h"
#include "escape/EscapeLook.h"
#include "look/PageKit.h"

#include <QCheckBox>
#include <QLayout>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace EscapeLook;

namespace EscapeKit {

double ui_unit(const QWidget* screen) {
    const QWidget* host = screen->parentWidget() ? screen->parentWidget() : screen;
    // A width of 0 counts as 390, and a window without a width is taken to be as wide as the host.
    // A 780 pixel host in a 780 pixel window gives 780 / 390 = 2.0; 360 in 360 gives 1.0.
    const double visible = host->width() > 0 ? host->width() : 390.0;
    const QWidget* window = screen->window();
    const double window_width = window && window->width() > 0 ? window->width() : visible;
    return std::max(1.0, visible / std::clamp(window_width, 280.0, 390.0));
}

StyleBox box(const QColor& fill, const QColor& line, int border, int radius, double margin) {
    StyleBox b;
    b.bg_color = fill;
    b.border_color = line;
    b.set_border_width_all(border);
    b.set_corner_radius_all(radius);
    b.set_content_margin_all(margin);
    return b;
}

void empty_column(QVBoxLayout* column) {
    if (!column) return;
    while (QLayoutItem* item = column->takeAt(0)) {
        // Taking an item out of the layout leaves its widget alive under its parent, so the widget
        // is hidden and queued separately. A spacer has no widget and needs just the delete.
        if (QWidget* w = item->widget()) {
            w->hide();
            Node::queue_free(w);
        }
        delete item;
    }
}

QProgressBar* progress(int maximum, int value, int height) {
    auto* bar = new QProgressBar;
    // QProgressBar shows a busy animation for the range 0 to 0, so maximum is raised to at least
    // 1. The value is clamped because setValue ignores one outside the range.
    bar->setRange(0, std::max(1, maximum));
    bar->setValue(std::clamp(value, 0, std::max(1, maximum)));
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:%3px;}"
                                      "QProgressBar::chunk{background:%2;border-radius:%3px;}")
                           .arg(PANEL_LINE.name(), GOLD.name())
                           .arg(std::max(1, height / 2)));
    return bar;
}

QCheckBox* toggle(const QString& text, int font_px, int min_height, int spacing, int pill_width, int pill_height) {
    auto* toggle = new QCheckBox(text);
    // Puts the pill to the right of the text.
    toggle->setLayoutDirection(Qt::RightToLeft);
    toggle->setMinimumHeight(min_height);
    toggle->setFont(PageKit::font(font_px));
    // Each arg call fills the lowest-numbered markers still left, so the calls must stay in the
    // order of %1 to %8. A pill height of 24 gives a radius of 12.
    toggle->setStyleSheet(QStringLiteral("QCheckBox{color:%1;spacing:%2px;}"
                                         "QCheckBox::indicator{width:%3px;height:%4px;border-radius:%5px;"
                                         "background:%6;border:1px solid %7;}"
                                         "QCheckBox::indicator:checked{background:%8;border-color:%8;}")
                              .arg(INK.name())
                              .arg(spacing)
                              .arg(pill_width)
                              .arg(pill_height)
                              .arg(std::max(1, pill_height / 2))
                              .arg(SECONDARY.name(), SECONDARY_LINE.name(), GOLD.name()));
    return toggle;
}

QVBoxLayout* shell_column(QWidget* screen, const QColor& background, int side, int vertical, int spacing) {
    // A plain child widget does not paint its palette's window colour without this.
    screen->setAutoFillBackground(true);
    QPalette colours = screen->palette();
    colours.setColor(QPalette::Window, background);
    screen->setPalette(colours);
    // This installs the layout on the screen, and a widget holds one layout, so call shell_column
    // once per screen.
    auto* column = new QVBoxLayout(screen);
    int top = vertical, bottom = vertical;
    if (auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        top += int(std::lround(safe->top_inset()));
        bottom += int(std::lround(safe->bottom_inset()));
    }
    column->setContentsMargins(side, top, side, bottom);
    column->setSpacing(spacing);
    return column;
}

}  // namespace EscapeKit
