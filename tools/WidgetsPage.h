// A page of the shared widgets for looking at both colour modes: the hint banner, the game HUD
// layer, the option button, formula labels and answer buttons with their verdict marks, the
// builders' texts and buttons, the navigation icons and the particle background.
#pragma once
#include "ToolPage.h"
#include "look/AdaptiveTevAccess.h"
#include "look/GamePolishUI.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "math/MathTeXLabel.h"
#include "look/NavIcon.h"
#include "look/ParticleBackground.h"
#include "look/PopupHintManager.h"
#include "look/RTLOptionButton.h"
#include "look/SharedUIManager.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds a single demo page in its constructor and starts its timed parts in ready(). The widgets
// stack in a column on a body widget, which is handed to a scrolling helper, while the hint panel
// is a direct child of the page and so stays outside the scrolled body. The constructor fills
// _hints and _hud, and ready() relies on both being set. Size adjustments of the body are deferred
// through FrameClock, so they run after the whole column exists.
class WidgetsPage : public Screen {
public:
    WidgetsPage() {
        setObjectName(QStringLiteral("WidgetsPage"));
        dress_tool_page(this);
        // Qt stacks later siblings above earlier ones, so the background is created before the
        // page's other children.
        new ParticleBackground(this);

        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 150, 0, 0);  // room for the hint banner above
        column->setSpacing(14);
        AdaptiveTevAccess::label(body, QStringLiteral("الأدوات المشتركة"), 23);
        AdaptiveTevAccess::label(body, QStringLiteral("نص يلتفّ على عرض الصفحة كاملًا، كما تبنيه شاشات التقييم الذاتي والمهمة القصيرة."));

        // The formula has no parent here; adding it to the column, already the layout of body,
        // makes body its parent.
        QWidget* formula = GamePolishUI::math(QStringLiteral("إذا كان $f(x)=\\dfrac{x^2-1}{x+1}$ فإن $f(2)=1$"));
        column->addWidget(formula);

        auto* answers = new QGridLayout;
        answers->setSpacing(10);
        const QStringList options{QStringLiteral("$x=\\dfrac{1}{2}$"), QStringLiteral("$x=-1$"), QStringLiteral("$\\sqrt{2}$"),
                                  QStringLiteral("$x^2+1$")};
        // Index i fills the grid row by row: 0 and 1 go to row 0, 2 and 3 to row 1. Only the first
        // two get a verdict mark, so marked and unmarked buttons can be compared side by side.
        for (int i = 0; i < options.size(); ++i) {
            auto* b = new KitButton(QString(), body);
            PremiumUI::button(b);
            GamePolishUI::button_math(b, options[i]);
            if (i == 0) GamePolishUI::mark(b, QStringLiteral("✔"), true);
            if (i == 1) GamePolishUI::mark(b, QStringLiteral("✖"), false);
            answers->addWidget(b, i / 2, i % 2);
        }
        column->addLayout(answers);

        auto* picker = new RTLOptionButton(body);
        picker->addItems({QStringLiteral("السنة الأولى ثانوي"), QStringLiteral("السنة الثانية ثانوي"),
                          QStringLiteral("السنة الثالثة ثانوي")});
        RTLOptionButton::apply_rtl(picker);
        column->addWidget(picker);

        KitButton* start = AdaptiveTevAccess::button(body, QStringLiteral("ابدأ التمرين التالي في هذه السلسلة"), [] {});
        PremiumUI::button(start, 1.0, true);
        AdaptiveTevAccess::button(body, QStringLiteral("راجع الدرس"), [] {});

        auto* icons = new QHBoxLayout;
        for (const char* kind : {"book", "pencil", "play", "person"}) {
            auto* icon = new NavIcon(body);
            icon->setFixedSize(40, 40);
            icon->set_icon(QString::fromLatin1(kind), QColor("#5967D9"));
            icons->addWidget(icon);
        }
        column->addLayout(icons);

        // The HUD layer fills a framed box here, as it fills a level screen.
        auto* game = new PanelContainer(body);
        game->setObjectName(QStringLiteral("GameBox"));
        game->setMinimumHeight(150);
        Themes::set_stylebox_override(game, QStringLiteral("panel"), PremiumUI::pane());
        // The pane override is set first, so this refresh already finds it.
        game->refresh_style();
        _hud = new SharedUIManager(game);
        _hud->score_label()->setStyleSheet(QStringLiteral("color:%1;font-size:18px;font-weight:700;").arg(PremiumUI::ink().name()));
        column->addWidget(game);
        // The stretch takes the spare height on a tall page, so the widgets keep to the top
        // instead of spreading apart.
        column->addStretch(1);
        GamePolishUI::scroll_body(this, body);

        // The banner panel of the layout, with its placeholder label; the banner places it.
        auto* panel = new PanelContainer(this);
        // This object name and the label's form the path "HintPanel/HintLabel" given to
        // PopupHintManager below, so both names must be set before it is built and changed
        // together with it.
        panel->setObjectName(QStringLiteral("HintPanel"));
        Themes::set_stylebox_override(panel, QStringLiteral("panel"), PremiumUI::pane(1.0, true));
        panel->setContentsMargins(14, 0, 14, 0);
        auto* placeholder = new QLabel(panel);
        placeholder->setObjectName(QStringLiteral("HintLabel"));
        _hints = new PopupHintManager(this, QStringLiteral("HintPanel/HintLabel"));

        // Deferred because the buttons and rows should all be in place before their sizes are
        // adjusted.
        FrameClock::instance().call_deferred(body, [body] {
            GamePolishUI::touch_targets(body);
            GamePolishUI::fit_controls(body);
        });
    }

protected:
    void ready() override {
        _hints->show_hint(QStringLiteral("تلميح: حلّل البسط $x^2-1=(x-1)(x+1)$ ثم اختزل."), 30.0);
        // Without a Profile service the experience step is skipped and the hint and the feedback
        // still show.
        if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) profile->add_xp(25);
        _hud->show_feedback(QStringLiteral("أحسنت!"), QColor(40, 169, 120, 200), 30.0);
    }

private:
    PopupHintManager* _hints;
    SharedUIManager* _hud;
};
