/*
 * Builds the page of the daily journey in one pass when the screen becomes ready. Today's record
 * is loaded once into a local value, from which come the time bar, the status line and the done
 * marks of steps 2 to 4; step 1 asks the mission game instead. Each step is a card whose button
 * runs a callback that opens another page. Nothing here writes the record or rebuilds the cards.
 */
#include "missions/StudyJourneyScreen.h"

#include "missions/DailyFocusMissionGame.h"
#include "missions/FocusJourneyTracker.h"
#include "missions/FocusMasteryScreen.h"
#include "missions/FocusModules.h"
#include "missions/FocusPage.h"

#include "engine/Containers.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/QuizLook.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>

using nlohmann::json;

StudyJourneyScreen::StudyJourneyScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("StudyJourneyScreen")); }

// One counted session of the module today is enough to mark it done.
bool StudyJourneyScreen::_module_done(const json& data, const QString& module) {
    return FocusModules::journey_count(data, "modules", module) > 0;
}

QString StudyJourneyScreen::_title_of(const QString& module) {
    // MR gets its title here, ahead of the search through the map modules. An id found in neither
    // place is returned as its own title, so the caller still has something to show.
    if (module == QLatin1String("MR")) return QStringLiteral("مسار BAC الكبير");
    for (const FocusModules::Module& m : FocusModules::map_modules())
        if (m.id == module) return m.title;
    return module;
}

QString StudyJourneyScreen::_weakest_module() {
    QString best = QStringLiteral("M1");
    double best_score = 2.0;  // above any real score
    for (const FocusModules::Module& m : FocusModules::map_modules()) {
        if (!FocusModules::allowed_3as(m.id)) continue;
        const double score = FocusModules::module_stats(m.id).mastery;
        // The strict comparison is what keeps the earlier module on a tie: masteries 0.4, 0.3, 0.3
        // choose the second.
        if (score < best_score) {
            best_score = score;
            best = m.id;
        }
    }
    return best;
}

// The quiz is opened for 3AS whatever the module, with the same title the step shows.
void StudyJourneyScreen::_open_focus(const QString& module) {
    FocusModules::open_quiz(QStringLiteral("3AS"), module, _title_of(module));
}

void StudyJourneyScreen::ready() { _build(); }

void StudyJourneyScreen::_build() {
    const json day = FocusJourneyTracker::load_today();
    const qint64 seconds = FocusModules::journey_count(day, "seconds");
    const qint64 sessions = FocusModules::journey_count(day, "sessions");
    // Compares the full count of seconds, not the capped value the bar gets.
    const bool reached = seconds >= GOAL_SECONDS;

    FocusPage::Column page = FocusPage::build(this, QStringLiteral("Journey"));
    QVBoxLayout* column = page.column;
    FocusPage::label(column, QStringLiteral("JourneyTitle"), QStringLiteral("🚀 رحلة التعلّم اليومية — 15 دقيقة"), 22, true,
                     QuizLook::text());
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("JourneyBar"));
    bar->setRange(0, GOAL_SECONDS);
    // QProgressBar ignores a value outside its range, so without the cap a pupil at 1000 of 900
    // seconds would not see a full bar. Taking the minimum in 64 bits also keeps the cast to int
    // from overflowing.
    bar->setValue(int(std::min<qint64>(seconds, GOAL_SECONDS)));
    bar->setLayoutDirection(Qt::RightToLeft);
    if (auto* palette = QuizLook::palette()) palette->style_progress(bar, reached);
    column->addWidget(bar);
    // Whole minutes, rounded down: 899 seconds read as 14 minutes, so 15 appears just when the
    // goal is reached.
    FocusPage::label(column, QStringLiteral("JourneyStatus"),
                     QStringLiteral("درست %1 من 15 دقيقة · %2 جلسات").arg(seconds / 60).arg(sessions), 16, false,
                     QuizLook::text());
    if (reached)
        FocusPage::label(column, QStringLiteral("JourneyRest"),
                         QStringLiteral("🌿 أحسنت، بلغت هدف اليوم. خذ راحة قصيرة قبل متابعة اختيارية."), 16, false,
                         Palette::C_SUCCESS);

    // Worked out once and captured by value below, so the title, the done mark and the button all
    // speak of the same module even if the mastery changes while the page is open.
    const QString weakest = _weakest_module();
    _add_step(column, QStringLiteral("1"), QStringLiteral("مهمة اليوم — 4 أسئلة"), QStringLiteral("نجاح سريع وتصحيح خطأ سابق"),
              DailyFocusMissionGame::is_done_today(), [] { FocusModules::open(DailyFocusMissionGame::PATH); });
    _add_step(column, QStringLiteral("2"), QStringLiteral("ركّز على أضعف محور: ") + _title_of(weakest),
              QStringLiteral("جلسة موجهة حسب التشخيص وSRS"), _module_done(day, weakest),
              [this, weakest] { _open_focus(weakest); });
    // Done as soon as today's record counts something of the kind "mastery"; the mistakes
    // themselves are not looked at.
    _add_step(column, QStringLiteral("3"), QStringLiteral("راجع دفتر الأخطاء"), QStringLiteral("اعرف الخطأ المتكرر وابدأ جلسة علاجية"),
              FocusModules::journey_count(day, "kinds", QStringLiteral("mastery")) > 0,
              [] { FocusModules::open(FocusMasteryScreen::PATH); });
    _add_step(column, QStringLiteral("4"), QStringLiteral("تحدي BAC اختياري"), QStringLiteral("بعد تثبيت الأساسيات فقط"),
              _module_done(day, QStringLiteral("MR")), [this] { _open_focus(QStringLiteral("MR")); });

    KitButton* back = FocusPage::button(column, QStringLiteral("BackButton"), QStringLiteral("رجوع للقائمة"), false);
    connect(back, &QAbstractButton::clicked, this, [] { FocusModules::back(); });
    FocusPage::finish(page);
    // Caps the bar at its minimum height, read last so that a minimum set during the build is the
    // one used.
    bar->setMaximumHeight(bar->minimumHeight());
}

// The number serves twice: it names the panel (Step1 to Step4) and leads the title until the step
// is done, when a check mark takes its place. The done flag is also kept as a property of the
// panel. A done step keeps a working button, with another caption, so it can be repeated.
void StudyJourneyScreen::_add_step(QVBoxLayout* parent, const QString& num, const QString& title, const QString& desc, bool done,
                                   std::function<void()> cb) {
    const PageKit::Card pane = PageKit::card(PremiumUI::pane(1.0), 8);
    pane.panel->setObjectName(QStringLiteral("Step") + num);
    pane.panel->setProperty("done", done);
    pane.panel->setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout* box = pane.column;
    FocusPage::label(box, QStringLiteral("StepTitle"), done ? QStringLiteral("✅ ") + title : num + QStringLiteral(". ") + title, 18,
                     true, QuizLook::text());
    FocusPage::label(box, QStringLiteral("StepDescription"), desc, 15, false, QuizLook::mute());
    KitButton* action = FocusPage::button(box, QStringLiteral("StepButton"), done ? QStringLiteral("أعد النشاط") : QStringLiteral("ابدأ"), false);
    // The connection owns the callback and ends with this screen, which matters because some
    // callbacks capture it. The callback is called without a test, so callers must pass one that
    // is not empty.
    connect(action, &QAbstractButton::clicked, this, [cb = std::move(cb)] { cb(); });
    parent->addWidget(pane.panel);
}
