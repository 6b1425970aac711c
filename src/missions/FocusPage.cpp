/*
 * Assembles the common page frame and its controls for the focus screens. A screen calls build
 * once, fills the returned column through label and button, or with widgets of its own, and calls
 * finish last. The unit measured in build travels in the Column and is applied to the controls in
 * finish.
 */
#include "missions/FocusPage.h"

#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/QuizLook.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace FocusPage {

Column build(QWidget* screen, const QString& name) {
    Column page;
    page.unit = StudyUiMetrics::scale_for(screen);
    QuizLook::dress_page(screen);
    // Installs the screen's layout. A widget can hold just one, so build must not run twice on the
    // same screen.
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    PageKit::ScrollBody frame = PageKit::scroll_body(screen, 0);
    frame.scroll->setObjectName(name + QStringLiteral("Scroll"));
    outer->addWidget(frame.scroll);
    auto* margin = new MarginContainer(frame.body);
    frame.column->addWidget(margin);
    PremiumUI::responsive_margin(margin, page.unit, 720);
    page.content = new QWidget(margin);
    page.content->setObjectName(name + QStringLiteral("Column"));
    page.content->setLayoutDirection(Qt::RightToLeft);
    margin->add(page.content);
    page.column = new QVBoxLayout(page.content);
    page.column->setContentsMargins(0, 0, 0, 0);
    page.column->setSpacing(12);
    return page;
}

QLabel* label(QVBoxLayout* column, const QString& name, const QString& text, int px, bool bold, const QColor& colour) {
    QLabel* l = PageKit::label(text, px, bold, colour);
    l->setObjectName(name);
    // The legacy pass reads the size from the override, not from the font.
    Themes::set_font_size_override(l, QStringLiteral("font_size"), px);
    // Adding it to a column that sits on a widget gives the label a Qt parent, so the returned
    // pointer is not the caller's to delete.
    column->addWidget(l);
    return l;
}

KitButton* button(QVBoxLayout* column, const QString& name, const QString& text, bool press_effect) {
    auto* b = new KitButton(text);
    b->setObjectName(name);
    b->setLayoutDirection(Qt::RightToLeft);
    PremiumUI::button(b, 1.0, false);
    b->set_autowrap(true);
    QSizePolicy policy = b->sizePolicy();  // keeps the height for its width
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    b->setSizePolicy(policy);
    b->setFocusPolicy(Qt::StrongFocus);
    // Without the effects service the button still works, just without the press effect.
    if (press_effect)
        if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
    column->addWidget(b);
    return b;
}

void finish(const Column& page) {
    // Takes up the spare height so the controls stay at the top. A control added later would land
    // below this stretch and miss the scaling.
    page.column->addStretch(1);
    StudyUiMetrics::apply_legacy_tree(page.content, page.unit);
}

}  // namespace FocusPage
