/*
 * Builds the scrolling page that a screen fills through the returned column: scroll area, margin
 * container, then a right-to-left box, with spacing scaled by the screen's unit. build also
 * dresses the screen, and clear empties a column for refilling.
 */
#include "adaptive/AdaptivePageShell.h"

#include "engine/Containers.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/PremiumUI.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

AdaptivePageShell AdaptivePageShell::build(QWidget* screen, double max_width) {
    AdaptivePageShell shell;
    shell.unit = StudyUiMetrics::scale_for(screen);
    dress(screen);

    // Becomes the screen's own layout, so build expects a screen that has none yet.
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    const PageKit::ScrollBody frame = PageKit::scroll_body(screen, 0);
    shell.scroll = frame.scroll;
    outer->addWidget(frame.scroll);
    auto* margin = new MarginContainer(frame.body);
    frame.column->addWidget(margin);
    const int m = int(std::round(16 * shell.unit));
    margin->set_margins(m, m, m, m);
    PremiumUI::responsive_margin(margin, shell.unit, max_width);
    shell.box = new QWidget(margin);
    shell.box->setLayoutDirection(Qt::RightToLeft);
    margin->add(shell.box);
    shell.column = new QVBoxLayout(shell.box);
    shell.column->setContentsMargins(0, 0, 0, 0);
    shell.column->setSpacing(int(std::round(12 * shell.unit)));
    // Takes up spare height so that short content stays at the top.
    frame.column->addStretch(1);
    return shell;
}

void AdaptivePageShell::dress(QWidget* screen) {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    if (palette) Themes::set_theme(screen, palette->current_theme());
    screen->setLayoutDirection(Qt::RightToLeft);
    screen->setAutoFillBackground(true);
    QPalette colours = screen->palette();
    // Without a palette service the page falls back to the light background.
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_LIGHT);
    screen->setPalette(colours);
}

void AdaptivePageShell::clear(QVBoxLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Unnamed and hidden first, a widget awaiting deletion is neither found under its old
            // name nor seen beside its replacement.
            w->setObjectName(QString());
            w->hide();
            Node::queue_free(w);
        }
        // takeAt passes ownership of the item to the caller; deleting it does not delete the
        // widget.
        delete item;
    }
}
