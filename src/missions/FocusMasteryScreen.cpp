/*
 * Builds a scrolling column of module cards from the review statistics that FocusModules computes.
 * Opening first counts the visit in the day's journey record and then builds the page in one pass,
 * so the figures do not follow later changes while the screen stays open. Each card owns a button
 * that leads into the focus quiz of its module through _open_module, and the page is scaled after
 * the last control has been added.
 */
#include "missions/FocusMasteryScreen.h"

#include "missions/FocusJourneyTracker.h"
#include "missions/FocusModules.h"
#include "missions/FocusPage.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/QuizLook.h"
#include "engine/Containers.h"
#include "engine/Theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Turns a share into a rounded whole percentage without limiting it: 2/3 gives 67, and 1.2 gives
// 120.
int percent(double share) { return int(std::lround(share * 100.0)); }
}  // namespace

FocusMasteryScreen::FocusMasteryScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("FocusMasteryScreen")); }

void FocusMasteryScreen::ready() {
    _count_opening();
    _build();
}

void FocusMasteryScreen::_count_opening() {
    // A record of an earlier day loads as a fresh one with no kinds, so the first visit of a new
    // day finds 0 here and is counted again.
    if (FocusModules::journey_count(FocusJourneyTracker::load_today(), "kinds", QStringLiteral("mastery")) > 0) return;
    // Zero seconds and an empty module raise `sessions` and the "mastery" kind by one, but leave
    // the time and the module counts alone.
    FocusJourneyTracker::add_session(QStringLiteral("mastery"), QString(), 0);
}

void FocusMasteryScreen::_open_module(const QString& module, const QString& title) {
    FocusModules::open_quiz(QStringLiteral("3AS"), module, title);
}

void FocusMasteryScreen::_build() {
    FocusPage::Column page = FocusPage::build(this, QStringLiteral("Mastery"));
    QVBoxLayout* column = page.column;
    FocusPage::label(column, QStringLiteral("MasteryTitle"), QStringLiteral("\U0001F5FA\uFE0F خريطة إتقان 3AS"), 22, true,
                     QuizLook::text());
    FocusPage::label(column, QStringLiteral("MasteryLine"), QStringLiteral("تعكس إجاباتك وتقدّمك في كل محور."), 16, false,
                     QuizLook::mute());
    // The map list has no MR entry, so each card stands for one of M1 to M9 that the learner's
    // stream opens.
    for (const FocusModules::Module& module : FocusModules::map_modules())
        if (FocusModules::allowed_3as(module.id)) _add_module_card(column, module.id, module.title);
    KitButton* back = FocusPage::button(column, QStringLiteral("BackButton"), QStringLiteral("رجوع إلى محاور التركيز"), false);
    connect(back, &QAbstractButton::clicked, this, [] { FocusModules::back(); });
    // Has to follow the last control: it appends the closing stretch and scales the column. The
    // loop below copies minimum heights, so it must come after the scaling.
    FocusPage::finish(page);
    // The legacy pass scales a bar's minimum height; its maximum follows.
    for (auto* bar : findChildren<QProgressBar*>()) bar->setMaximumHeight(bar->minimumHeight());
}

void FocusMasteryScreen::_add_module_card(QVBoxLayout* parent, const QString& module, const QString& title) {
    const FocusModules::Stats stats = FocusModules::module_stats(module);
    const PageKit::Card card = PageKit::card(PremiumUI::pane(1.0), 8);
    card.panel->setObjectName(QStringLiteral("Card_") + module);
    card.panel->setProperty("module", module);
    card.panel->setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout* box = card.column;

    FocusPage::label(box, QStringLiteral("CardTitle"), QStringLiteral("%1 · %2").arg(module, title), 18, true, QuizLook::text());
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("MasteryBar"));
    bar->setRange(0, 100);
    // QProgressBar ignores a value outside its range, so the clamp keeps the bar filled when a
    // record holds more correct answers than seen ones and the share goes above 1.
    bar->setValue(std::clamp(percent(stats.mastery), 0, 100));
    bar->setLayoutDirection(Qt::RightToLeft);
    // Compares the unrounded share: a mastery of 0.746 is shown as 75% but is still below
    // SUCCESS_FROM.
    if (auto* palette = QuizLook::palette()) palette->style_progress(bar, stats.mastery >= SUCCESS_FROM);
    box->addWidget(bar);
    FocusPage::label(box, QStringLiteral("CardFigures"),
                     QStringLiteral("الإتقان %1% · التغطية %2% · الدقة %3%")
                         .arg(percent(stats.mastery))
                         .arg(percent(stats.coverage))
                         .arg(percent(stats.accuracy)),
                     15, false, QuizLook::text());
    // The reason is empty when no error was counted for the module, and the card then has no error
    // line.
    if (!stats.top_error.isEmpty())
        FocusPage::label(box, QStringLiteral("CardError"),
                         QStringLiteral("أكثر خطأ متكرر: ") + SpacedRepetitionManager::error_type_label(stats.top_error), 15,
                         false, Palette::C_ERROR);
    if (module == QLatin1String("M3")) {
        const json loaded = AdaptiveChainStore::load_state(AdaptiveChainStore::context(this));
        // The status line needs a successful load, while the practice button below is added to the
        // M3 card either way.
        if (loaded.value("ok", false)) {
            // Stays the status when `state` is no object, or when its `status` is missing, not a
            // string or empty.
            QString status = QStringLiteral("not_assessed");
            auto state = loaded.find("state");
            if (state != loaded.end() && state->is_object()) {
                auto it = state->find("status");
                if (it != state->end() && it->is_string() && !it->get<std::string>().empty())
                    status = QString::fromStdString(it->get<std::string>());
            }
            FocusPage::label(box, QStringLiteral("ChainStatus"),
                             QStringLiteral("التقدم في قاعدة السلسلة: ") + AdaptiveChainEngine::status_label(status), 15, false,
                             QuizLook::text());
        }
        KitButton* chain = FocusPage::button(box, QStringLiteral("ChainButton"), QStringLiteral("تدريب مخصص · قاعدة السلسلة"), false);
        connect(chain, &QAbstractButton::clicked, this, [] { FocusModules::open(CHAIN_SCREEN); });
    }
    KitButton* remedial = FocusPage::button(box, QStringLiteral("RemedialButton"), QStringLiteral("ابدأ جلسة علاجية"), false);
    // Captures copies of module and title, because the click comes long after the referenced
    // arguments are gone.
    connect(remedial, &QAbstractButton::clicked, this, [this, module, title] { _open_module(module, title); });
    parent->addWidget(card.panel);
}
