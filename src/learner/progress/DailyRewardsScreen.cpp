/*
 * Shows the reward cycle as a grid of day tiles above a status line and a claim button. build()
 * creates the widgets once with blank texts; show_tiles() and show_claim_state() fill them in and
 * run again after a successful claim. Both ask the profile for its current state, so a claim has
 * to be made before they are called. Without a profile the page shows the first day as claimable,
 * and a click on the button claims nothing.
 */
#include "learner/progress/DailyRewardsScreen.h"

#include "look/StudyUiMetrics.h"
#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/UIFX.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The colours for the present theme. Callers fetch them anew at each refresh instead of storing
// them, so a refresh after a theme change uses the new ones. No palette counts as light.
struct Look {
    QColor text, muted, surface, gold, green;
    static Look current() {
        const auto* p = Services::get<Palette>(QStringLiteral("Palette"));
        const bool light = !p || p->is_light();
        // Gold text needs a deeper shade to read on the light cards.
        return {light ? Palette::C_TEXT_L : Palette::C_TEXT, light ? Palette::C_MUTE_L : Palette::C_MUTE,
                light ? Palette::C_SURFACE_L : Palette::C_SURFACE, light ? QColor("#B7791F") : Palette::C_ACCENT,
                light ? QColor("#1E8A61") : Palette::C_SUCCESS};
    }
};
}  // namespace

DailyRewardsScreen::DailyRewardsScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("DailyRewardsScreen"));
}

// With today_index 2, tiles 0 and 1 are done and those from 3 on are future. Tile 2 is today while
// can_claim holds and done when it does not.
QString DailyRewardsScreen::tile_state(int index, int today_index, bool can_claim) {
    if (index < today_index || (index == today_index && !can_claim)) return QStringLiteral("done");
    if (index == today_index) return QStringLiteral("today");
    return QStringLiteral("future");
}

PlayerProfileManager* DailyRewardsScreen::profile() const {
    return Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
}

// Copies the profile's constant table; its length sets the number of tiles.
QVector<int> DailyRewardsScreen::cycle() const {
    return QVector<int>(std::begin(PlayerProfileManager::REWARD_CYCLE), std::end(PlayerProfileManager::REWARD_CYCLE));
}

void DailyRewardsScreen::ready() { build(); }

void DailyRewardsScreen::build() {
    // Set before any size is worked out, as the refresh methods also scale with it.
    _unit = StudyUiMetrics::scale_for(this);
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    const Look look = Look::current();
    PlayerProfileManager* p = profile();
    auto page = PageKit::particle_page(this, _unit, u(14));

    auto* title = PageKit::label(QStringLiteral("🎁 مكافآت يومية"), u(26), true, look.text);
    title->setObjectName(QStringLiteral("Title"));
    page.column->addWidget(title);
    auto* streak = PageKit::label(QStringLiteral("🔥 سلسلتك الحالية: %1 يوم — عُد كل يوم لتربح أكثر!")
                                      .arg(p ? p->current_streak() : 0),
                                  u(16), false, look.muted);
    streak->setObjectName(QStringLiteral("StreakLine"));
    page.column->addWidget(streak);

    // Kept in a member because _on_claim() animates the whole grid.
    _grid = new QWidget;
    _grid->setObjectName(QStringLiteral("RewardGrid"));
    // Mirrors the grid, so day 1 stands at the top right and the days run leftwards.
    _grid->setLayoutDirection(Qt::RightToLeft);
    auto* grid = new QGridLayout(_grid);
    grid->setContentsMargins(0, u(4), 0, u(4));
    grid->setSpacing(u(10));
    const QVector<int> amounts = cycle();
    for (int i = 0; i < amounts.size(); ++i) {
        auto* tile = new PanelContainer(_grid);
        tile->setObjectName(QStringLiteral("RewardTile%1").arg(i));
        auto* inner = new QWidget(tile);
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(u(4));
        // show_tiles() finds these labels again by name and uses them without a null check, so a
        // name changed here must be changed there too.
        for (const char* name : {"Day", "Icon", "Amount"}) {
            auto* line = PageKit::label(QString(), u(15), true, look.text);
            line->setObjectName(QString::fromLatin1(name));
            line->setAlignment(Qt::AlignCenter);
            line->setWordWrap(false);
            column->addWidget(line);
        }
        tile->add(inner);
        // Four tiles to a row: index 5 goes to row 1, column 1.
        grid->addWidget(tile, i / 4, i % 4);
        // The order of _tiles is the day order; show_tiles() pairs tile i with amount i.
        _tiles << tile;
    }
    // Equal stretch keeps the four columns the same width, even when the last row is not full.
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
    page.column->addWidget(_grid);

    _status = PageKit::label(QString(), u(17), true, look.gold);
    _status->setObjectName(QStringLiteral("StatusLine"));
    _status->setAlignment(Qt::AlignCenter);
    page.column->addWidget(_status);

    _claim = PageKit::gold_button(QString(), _unit, 18, 56, this);
    _claim->setObjectName(QStringLiteral("ClaimButton"));
    connect(_claim, &QPushButton::clicked, this, &DailyRewardsScreen::_on_claim);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(_claim);
    page.column->addWidget(_claim);
    page.column->addWidget(PageKit::back_button(this, _unit));
    page.column->addStretch(1);
    // These come last because they write to the tiles, status line and button made above.
    show_tiles();
    show_claim_state(false, 0);
}

void DailyRewardsScreen::show_tiles() {
    const Look look = Look::current();
    PlayerProfileManager* p = profile();
    // Without a profile, day 0 and a claimable reward are assumed, which marks the first tile as
    // today.
    const int today = p ? p->reward_index_for_today() : 0;
    const bool can_claim = !p || p->can_claim_daily_reward();
    const QVector<int> amounts = cycle();
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    for (int i = 0; i < _tiles.size(); ++i) {
        QWidget* tile = _tiles[i];
        const QString state = tile_state(i, today, can_claim);
        tile->setProperty("tile_state", state);
        // Built from scratch on each pass, so a tile that goes from today to done keeps nothing of
        // its gold look.
        StyleBox box;
        box.bg_color = look.surface;
        box.set_corner_radius_all(u(14));
        box.set_content_margin_all(u(10));
        // The lower limits keep the states apart at small scales. With _unit at 0.5, u(2) is 1 and
        // is raised to 2, while today's u(3) is 2 and is raised to 3.
        box.set_border_width_all(state == QLatin1String("future") ? 1 : std::max(2, u(2)));
        box.border_color = state == QLatin1String("today")  ? look.gold
                           : state == QLatin1String("done") ? look.green
                                                            : PremiumUI::border();
        // Today's tile gets a 14 % gold tint, and its wider border replaces the one set above.
        if (state == QLatin1String("today")) {
            box.bg_color = PageKit::blend(look.surface, look.gold, 0.14);
            box.set_border_width_all(std::max(3, u(3)));
        }
        Themes::set_stylebox_override(tile, QStringLiteral("panel"), box);
        // Follows the override, so the panel is refreshed with the new box already in place.
        if (auto* panel = qobject_cast<PanelContainer*>(tile)) panel->refresh_style();
        auto* day = tile->findChild<QLabel*>(QStringLiteral("Day"));
        auto* icon = tile->findChild<QLabel*>(QStringLiteral("Icon"));
        auto* amount = tile->findChild<QLabel*>(QStringLiteral("Amount"));
        day->setText(QStringLiteral("يوم %1").arg(i + 1));
        day->setFont(PageKit::font(u(14), false));
        PageKit::set_colour(day, look.muted);
        icon->setText(state == QLatin1String("done") ? QStringLiteral("✅") : QStringLiteral("🎁"));
        icon->setFont(PageKit::font(u(26), false));
        amount->setText(QStringLiteral("+%1").arg(amounts[i]));
        amount->setLayoutDirection(Qt::LeftToRight);  // the sign stays before the number
        amount->setFont(PageKit::font(u(17), true));
        PageKit::set_colour(amount, state == QLatin1String("today") ? look.gold : look.text);
        tile->update();
    }
}

// Shows one of three texts: claimable, just claimed, or claimed earlier. The profile decides the
// first, so both arguments are ignored while a reward is waiting; amount is used only together
// with just_claimed.
void DailyRewardsScreen::show_claim_state(bool just_claimed, int amount) {
    const Look look = Look::current();
    PlayerProfileManager* p = profile();
    const bool can_claim = !p || p->can_claim_daily_reward();
    if (can_claim) {
        // Without a profile the button offers the first amount of the cycle; value(0) gives 0
        // should the cycle be empty.
        _claim->setText(QStringLiteral("🎁  استلم ") + PageKit::ltr(QStringLiteral("%1 XP").arg(p ? p->daily_reward_amount() : cycle().value(0))));
        _claim->setEnabled(true);
        _status->setText(QStringLiteral("مكافأتك بانتظارك اليوم!"));
        PageKit::set_colour(_status, look.gold);
        return;
    }
    _claim->setText(QStringLiteral("✅  تم الاستلام اليوم"));
    // Stays disabled until this method runs again and finds a reward to claim.
    _claim->setEnabled(false);
    _status->setText(just_claimed ? QStringLiteral("🎉 ") + PageKit::ltr(QStringLiteral("+%1 XP!").arg(amount)) + QStringLiteral(" أحسنت — واصل غدًا!")
                                  : QStringLiteral("أحسنت! عُد غدًا لاستلام مكافأة أكبر."));
    PageKit::set_colour(_status, look.green);
}

void DailyRewardsScreen::_on_claim() {
    PageKit::play_click();
    PlayerProfileManager* p = profile();
    // The click has already sounded by now, but without a profile nothing else happens.
    if (!p) return;
    const QVariantMap result = p->claim_daily_reward();
    // A refused claim, or a result with no "ok", leaves the page as it was.
    if (!result.value(QStringLiteral("ok")).toBool()) return;
    // Run after the claim, so the profile's answers already include it. The paid amount comes from
    // the result, not from the profile's figure for the next reward.
    show_tiles();
    show_claim_state(true, result.value(QStringLiteral("amount")).toInt());
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bounce(_grid);
}
