/*
 * Shows a picker of goal skills with a line explaining the current choice, and opens the daily
 * mission for the chosen one. ready() builds the frame and calls render(), which fills the column
 * from the saved daily data and the skill library. A change of goal refreshes just the explanation
 * through fill_reason(), while the start button runs begin(), which checks navigation and learner
 * before handing over to TevDailyPractice. A one-second timer and begin() both compare the learner
 * context with the stored one and render again when it differs.
 */
#include "adaptive/TevDailyScreen.h"

#include "adaptive/AdaptivePageShell.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/TevDailyPractice.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/AdaptiveTevAccess.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

namespace {
const QString NO_SKILL = QStringLiteral("لا يوجد مسار مهارة مناسب لهذا المستوى والشعبة بعد.");
const QString OPEN_FAILED = QStringLiteral("تعذر فتح المهمة بأمان. لم نغير تقدمك؛ أعد اختيار الهدف.");
}  // namespace

TevDailyScreen::TevDailyScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("TevDailyScreen")); }

// A title of 32 characters stays whole; one of 33 comes out as 31, its first 30 and the ellipsis.
QString TevDailyScreen::goal_label(const QString& title) {
    return title.size() > TITLE_LIMIT ? title.left(30) + QStringLiteral("…") : title;
}

void TevDailyScreen::ready() {
    const AdaptivePageShell shell = AdaptivePageShell::build(this);
    _unit = shell.unit;
    _box = shell.box;
    _column = shell.column;

    _context = AdaptiveChainStore::context(this);
    // If the screen is destroyed before a tick runs, this pointer is null and the tick does
    // nothing.
    QPointer<TevDailyScreen> self(this);
    FrameTimer::repeat(this, 1.0, [self] {
        if (!self) return;
        const QString now = AdaptiveChainStore::context(self);
        if (now == self->_context) return;
        self->_context = now;
        self->render();
    });
    render();
}

QLabel* TevDailyScreen::line(const QString& text, int size, const QString& name) {
    // Sizes are given in layout units: with _unit at 1.5, a size of 17 becomes 25.5 and is passed
    // on as 26.
    QLabel* label = AdaptiveTevAccess::label(_box, text, int(std::round(size * _unit)));
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

void TevDailyScreen::leave() {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

void TevDailyScreen::render() {
    // Raised before anything is rebuilt, so callbacks wired by earlier renders are stale from here
    // on.
    ++_generation;
    AdaptivePageShell::clear(_column);
    // Both widgets belonged to the column just cleared. The early return for unreadable data
    // leaves them null, which fill_reason() and begin() test for.
    _goal = nullptr;
    _reason = nullptr;
    const int generation = _generation;
    const auto current = [this, generation](std::function<void()> action) {
        // Runs the action only while the render that wired it is the latest: a button made in
        // generation 3 does nothing once _generation is 4.
        return [this, generation, action = std::move(action)] {
            if (generation == _generation) action();
        };
    };

    KitButton* back = AdaptiveTevAccess::button(_box, QStringLiteral("رجوع"), current([this] { leave(); }), _unit);
    back->setObjectName(QStringLiteral("DailyBack"));
    line(QStringLiteral("مهمتك القصيرة"), 23, QStringLiteral("DailyTitle"));
    line(QStringLiteral("حوالي 5 دقائق، دون مؤقت أو عقوبة للغياب. راجع التصحيح على مهلك؛ المدة تختلف باختلاف السؤال."), 17);

    const json loaded = TevDailyPractice::load_data(this);
    // With unreadable data the page ends after this message, without picker or start button, so no
    // mission can be opened over the saved goal.
    if (loaded.value("ok", false) != true) {
        line(QStringLiteral("تعذر قراءة هدفك المحفوظ؛ لم نستبدله. يمكنك متابعة المهارات من قائمتها."), 17,
             QStringLiteral("DailyUnreadable"));
        return;
    }
    const json& data = loaded["data"];
    // Needs both today's date and at least one session. It only adds a notice; the picker still
    // follows, so another attempt remains possible.
    if (AdaptiveRead::text(data, "day") == LearningJourneyStore::today().toStdString() &&
        AdaptiveRead::is_list(data, "sessions") && !data["sessions"].empty())
        line(QStringLiteral("أنجزت محاولة قصيرة اليوم. أحسنت تخصيص وقت للفهم؛ لا تحتاج إلى متابعة أخرى."), 17,
             QStringLiteral("DailyDone"));

    line(QStringLiteral("هدفي اليوم أن أفهم…"), 19);
    _goal = new QComboBox(_box);
    _goal->setObjectName(QStringLiteral("DailyGoal"));
    _goal->setLayoutDirection(Qt::RightToLeft);
    // Without a Palette service the light colours are used.
    const bool light = !Services::get<Palette>(QStringLiteral("Palette")) ||
                       Services::get<Palette>(QStringLiteral("Palette"))->is_light();
    const QString fg = light ? QStringLiteral("#18233F") : QStringLiteral("#EEF2FF");
    const QString bg = light ? QStringLiteral("#FFFFFF") : QStringLiteral("#1B2440");
    const QString border = light ? QStringLiteral("#8A97B8") : QStringLiteral("#56628A");
    const int font = int(std::round(17 * _unit));
    _goal->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: %4px;"
                                        " padding: %5px; font-size: %6px; }"
                                        " QComboBox QAbstractItemView { color: %1; background: %2; border: 1px solid %3;"
                                        " font-size: %6px; selection-background-color: %3; }")
                             .arg(fg, bg, border)
                             .arg(int(std::round(8 * _unit)))
                             .arg(int(std::round(8 * _unit)))
                             .arg(font));
    QFont f = _goal->font();
    f.setPixelSize(font);
    _goal->setFont(f);
    _goal->view()->setFont(f);
    const QString chosen = TevDailyPractice::selected(this);
    for (const json& item : AdaptiveSkillLibrary::entries(this)) {
        const QString id = QString::fromStdString(AdaptiveRead::text(item, "id"));
        _goal->addItem(goal_label(QString::fromStdString(AdaptiveRead::text(item, "title", id.toStdString()))), id);
    }
    // The saved goal may be absent from the list; findData() then gives -1 and the first entry is
    // selected.
    const int at = _goal->findData(chosen);
    _goal->setCurrentIndex(at >= 0 ? at : 0);
    // The open list stays inside the screen: 32 units narrower and at most 65 % of its height.
    const int row = std::max(1, _goal->view()->sizeHintForRow(0) > 0 ? _goal->view()->sizeHintForRow(0)
                                                                      : QFontMetrics(f).height() + 8);
    // With a height of 800 and rows of 40 this is 520 / 40, so 13 rows. The lower bound keeps one
    // row visible on a very small screen.
    _goal->setMaxVisibleItems(std::max(1, int(height() * 0.65) / row));
    _goal->view()->setMaximumWidth(std::max(1, width() - int(std::round(32 * _unit))));
    _goal->view()->setMaximumHeight(std::max(row, int(height() * 0.65)));
    _column->addWidget(_goal);

    // Made before the test for an empty list, since this label then carries the message in place
    // of the hidden picker.
    _reason = line(QString(), 16, QStringLiteral("DailyReason"));
    if (_goal->count() == 0) {
        _goal->hide();
        _reason->setText(NO_SKILL);
        return;
    }
    // The items and index were set before the signal is connected, so the first explanation needs
    // this direct call.
    fill_reason();
    connect(_goal, &QComboBox::currentIndexChanged, this, current([this] { fill_reason(); }));

    KitButton* begin_button =
        AdaptiveTevAccess::button(_box, QStringLiteral("ابدأ 3 أسئلة — نحو 5 دقائق"), current([this] { begin(); }), _unit);
    begin_button->setObjectName(QStringLiteral("DailyBegin"));
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->apply_cta(begin_button);
    line(QStringLiteral("إجاباتك تحدد الدعم والتدرج. إكمال المحاولة ليس شهادة إتقان؛ النجاح دون مساعدة يُوصف بوضوح."), 15);
}

// A recorded difficulty gets its own text. Every other case, a summary that cannot be loaded
// included, shows the goal's title with the general text.
void TevDailyScreen::fill_reason() {
    if (!_goal || !_reason) return;
    const QString id = _goal->currentData().toString();
    const json summary = AdaptiveSkillLibrary::load_summary(this, id);
    if (summary.value("ok", false) == true &&
        AdaptiveRead::text(summary["state"], "status") == AdaptiveStatus::NEEDS_SUPPORT) {
        _reason->setText(QStringLiteral("ظهرت صعوبة مسجلة في هذه المهارة. نراجع الفكرة بسؤال مختلف؛ يمكنك اختيار هدف آخر."));
        return;
    }
    const QString title = QString::fromStdString(AdaptiveRead::text(AdaptiveSkillLibrary::entry(id), "title"));
    _reason->setText(QStringLiteral("هدفك: ") + title + QLatin1Char('\n') +
                     QStringLiteral("نبدأ بخطوة مناسبة، ثم تتدرج الأسئلة حسب إجاباتك."));
}

void TevDailyScreen::begin() {
    if (!_goal || _goal->count() == 0) return;
    // A second press while the first opening is under way would drop its hand-off.
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Where there is no navigation service or no stage, the matching test is skipped and the press
    // goes through.
    if ((nav && nav->is_navigating()) || (Stage::instance() && Stage::instance()->current_screen() != this)) return;
    // The learner changed since the last tick, so the goal on show may be another learner's: the
    // page is rebuilt and nothing opens. The timer in ready() is what stores the new context.
    if (AdaptiveChainStore::context(this) != _context) {
        render();
        return;
    }
    const SkillOpen result = TevDailyPractice::open_daily(this, _goal->currentData().toString());
    // The picker stays as it is after a failure, so the pupil can choose again.
    if (result != SkillOpen::Success && _reason) _reason->setText(OPEN_FAILED);
}
