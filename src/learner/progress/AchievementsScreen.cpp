/*
 * Turns the badge service's list into a page of cards. ready() runs build(), which asks the
 * service for its badge maps a single time, counts the unlocked ones for the heading and passes
 * each map to badge_card(). The cards take their texts, counts and ratio from that map alone, so
 * the page is a snapshot and does not move when a badge unlocks while it is open. Both methods
 * size things with _unit, which build() has to set before anything else.
 */
#include "learner/progress/AchievementsScreen.h"

#include "look/StudyUiMetrics.h"
#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/AchievementManager.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

AchievementsScreen::AchievementsScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("AchievementsScreen"));
}

void AchievementsScreen::ready() { build(); }


void AchievementsScreen::build() {
    _unit = StudyUiMetrics::scale_for(this);
    // Turns a design size into whole pixels: with _unit at 1.5, u(15) is 22.5 and rounds to 23.
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const QColor text = palette ? palette->text_primary() : Palette::C_TEXT_L;
    const QColor muted = palette ? palette->text_mute() : Palette::C_MUTE_L;
    auto page = PageKit::particle_page(this, _unit, u(12));

    auto* header = new QHBoxLayout;
    header->setSpacing(u(12));
    auto* title = PageKit::label(QStringLiteral("★ الأوسمة"), u(26), true, text);
    title->setObjectName(QStringLiteral("Title"));
    header->addWidget(title, 1);
    auto* back = PageKit::back_button(this, _unit);
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(back);
    page.column->addLayout(header);

    auto* service = Services::get<AchievementManager>(QStringLiteral("Achievements"));
    // Without the service the list is empty, so the page still opens, showing 0 / 0 and no cards.
    const QVariantList badges = service ? service->all_with_state() : QVariantList();
    int unlocked = 0;
    // Counted from the same list the cards are made of, so the heading and the ticks below it
    // agree.
    for (const QVariant& b : badges) unlocked += b.toMap().value(QStringLiteral("done")).toBool() ? 1 : 0;
    // The fraction goes through ltr() apart from the Arabic word: in a right-to-left line the bare
    // numbers around the slash would swap sides and 3 / 12 would read as 12 / 3.
    auto* count = PageKit::label(PageKit::ltr(QStringLiteral("%1 / %2").arg(unlocked).arg(badges.size())) + QStringLiteral(" مفتوح"), u(16), false, muted);
    count->setObjectName(QStringLiteral("CountLine"));
    page.column->addWidget(count);

    // Each card is made inside the page, so the window's style sheet reaches it once rather than
    // being handed down its whole tree again when it joins the page.
    for (const QVariant& b : badges) page.column->addWidget(badge_card(b.toMap(), page.body));
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // page.
    page.column->addStretch(1);
}

// Makes one card as a child of the page and returns its panel for the caller to place. A key
// missing from the map reads as empty text, zero or false, so an incomplete badge appears as a
// locked one.
QWidget* AchievementsScreen::badge_card(const QVariantMap& badge, QWidget* page) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const bool done = badge.value(QStringLiteral("done")).toBool();
    const QColor text = palette ? palette->text_primary() : Palette::C_TEXT_L;
    const QColor muted = palette ? palette->text_mute() : Palette::C_MUTE_L;

    StyleBox box = palette ? palette->card_style(done) : PremiumUI::pane(_unit, done);
    box.set_corner_radius_all(u(box.corner_radius[0]));
    box.set_content_margin_all(std::round(14 * _unit));
    if (done) {
        // The accent at 12 % over the card's own colour.
        box.bg_color = PageKit::blend(palette ? palette->surface() : Palette::C_SURFACE_L, Palette::C_ACCENT, 0.12);
    }
    auto card = PageKit::card(box, u(6), page);
    card.panel->setObjectName(QStringLiteral("Badge_%1").arg(badge.value(QStringLiteral("id")).toString()));
    // Also kept as a dynamic property, which a style sheet selector can test.
    card.panel->setProperty("done", done);

    auto* row = new QHBoxLayout;
    row->setSpacing(u(10));
    // A locked badge shows its padlock faded.
    auto* icon = PageKit::icon(done ? badge.value(QStringLiteral("icon")).toString() : QStringLiteral("🔒"), u(26),
                               u(40), done ? 1.0 : 0.45);
    icon->setObjectName(QStringLiteral("Icon"));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(u(2));
    auto* title = PageKit::label(badge.value(QStringLiteral("title")).toString(), u(17), true, text);
    title->setObjectName(QStringLiteral("BadgeTitle"));
    texts->addWidget(title);
    auto* desc = PageKit::label(badge.value(QStringLiteral("desc")).toString(), u(14), false, muted);
    desc->setObjectName(QStringLiteral("Desc"));
    texts->addWidget(desc);
    row->addLayout(texts, 1);
    // An unlocked badge shows a tick in place of its counts; a locked one shows, say, 7 / 10.
    const QString state_text = done ? QStringLiteral("✔")
                                    : QStringLiteral("%1 / %2").arg(badge.value(QStringLiteral("current")).toLongLong())
                                          .arg(badge.value(QStringLiteral("goal")).toLongLong());
    auto* state = PageKit::label(state_text, u(done ? 20 : 15), true, done ? Palette::C_SUCCESS : muted);
    state->setObjectName(QStringLiteral("State"));
    // Wrapping is off because the spaces around the slash would let the counts break over several
    // lines.
    state->setWordWrap(false);
    // Qt mirrors AlignLeft in a right-to-left layout; AlignAbsolute keeps the text at the physical
    // left edge.
    state->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    row->addWidget(state, 0, Qt::AlignTop);
    card.column->addLayout(row);

    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("Bar"));
    bar->setRange(0, 100);
    // The ratio has to lie between 0 and 1, since QProgressBar ignores a value outside its range.
    // A ratio of 0.375 gives 37.5 and is set as 38.
    bar->setValue(int(std::round(badge.value(QStringLiteral("ratio")).toDouble() * 100.0)));
    // Makes the bar fill from the right, in the reading direction of the Arabic text.
    bar->setLayoutDirection(Qt::RightToLeft);
    if (palette) palette->style_progress(bar, done);
    card.column->addWidget(bar);
    return card.panel;
}
