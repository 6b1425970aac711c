#include "look/AdaptiveTevAccess.h"

#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/MeasuredLabel.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"

#include <QLabel>
#include <QLayout>
#include <cmath>

namespace {
void add_to(QWidget* parent, QWidget* child) {
    if (!parent) return;
    if (QLayout* layout = parent->layout()) layout->addWidget(child);
    else child->setParent(parent);
}
}  // namespace

QLabel* AdaptiveTevAccess::label(QWidget* parent, const QString& text, int size) {
    auto* l = new MeasuredLabel(text);  // wrapped: its height is asked many times while a card settles
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Expanding, l->sizePolicy().verticalPolicy());
    QFont f = l->font();
    f.setPixelSize(std::max(1, size));
    l->setFont(f);
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    QPalette colours = l->palette();
    colours.setColor(QPalette::WindowText, palette ? palette->text_primary() : Palette::C_TEXT_L);
    l->setPalette(colours);
    add_to(parent, l);
    return l;
}

KitButton* AdaptiveTevAccess::button(QWidget* parent, const QString& text, std::function<void()> action, double unit) {
    auto* b = new KitButton(text);
    b->set_autowrap(true);
    // Shrinkable, so a long text ("إعادة تدريب المهارة: …" and a long title) wraps at the page's
    // width instead of asking its whole line and widening the page past the phone.
    QSizePolicy policy = b->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    b->setSizePolicy(policy);
    b->setMinimumHeight(int(std::round(52.0 * unit)));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), int(std::floor(18.0 * unit)));
    if (action) QObject::connect(b, &QAbstractButton::clicked, b, [action] { action(); });
    add_to(parent, b);
    return b;
}
