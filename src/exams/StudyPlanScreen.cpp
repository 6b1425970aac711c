/*
 * Holds a day-by-day study plan in memory, shows it as editable rows and writes it through
 * StudyPlanStore after each change. ready() records the owner key, loads or generates the plan and
 * only then builds the widgets, which read their values from it. Every edit passes _current(),
 * which checks that the owner is still the same, and then _save(). If either fails, editing is
 * switched off, nothing here turns it back on, and the edit is undone in memory. Chapter titles
 * and their ranking come from RevisionEngine; done marks and hand-picked chapters are the pupil's
 * and survive a re-ranking.
 */
#include "exams/StudyPlanScreen.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Theme.h"
#include "exams/ChapterChoice.h"
#include "exams/ExamKit.h"
#include "exams/StudyPlanStore.h"
#include "learner/review/RevisionEngine.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {
const QString ADAPTIVE_CARD = QStringLiteral("ui/AdaptiveStudyCard");

}  // namespace

StudyPlanScreen::StudyPlanScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("StudyPlanScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

// One card per minute and a half, with a floor of 4: 20 minutes gives 13.3, so 13 cards, while 5
// minutes gives 3 and is raised to 4.
int StudyPlanScreen::cards_for(int minutes) { return std::max(4, int(std::lround(minutes / 1.5))); }

// The window width is held to 280 to 720 before dividing, and the result never drops below 1.
// Visible and window widths of 1080 give 1080 / 720 = 1.5; widths of 360 give 1.
double StudyPlanScreen::unit_for(double visible_width, double window_width) {
    return std::max(1.0, visible_width / std::clamp(window_width, 280.0, 720.0));
}

// Collects distinct, non-empty titles in the order the rows arrive. GENERAL stands in when there
// are none, so the chapter lists always have an entry to offer.
QStringList StudyPlanScreen::available_modules(const json& progress) {
    QStringList titles;
    if (progress.is_array())
        for (const json& row : progress) {
            const QString title = row.is_object() ? JsonFile::to_qstring(row.value("title", json())) : QString();
            if (!title.isEmpty() && !titles.contains(title)) titles << title;
        }
    if (titles.isEmpty()) titles << GENERAL;
    return titles;
}

// Titles from weakest to strongest mastery; a row with no mastery is ranked as 0. The result is
// never empty, and callers depend on that because they index it modulo its size.
QStringList StudyPlanScreen::ranked_modules(const json& progress) {
    struct Ranked {
        double mastery;
        QString title;
    };
    std::vector<Ranked> rows;
    if (progress.is_array())
        for (const json& row : progress)
            if (row.is_object()) rows.push_back({JsonFile::number_or(row, "mastery", 0.0), JsonFile::to_qstring(row.value("title", json()))});
    // Equal mastery keeps the title order the rows come in.
    std::stable_sort(rows.begin(), rows.end(), [](const Ranked& a, const Ranked& b) { return a.mastery < b.mastery; });
    QStringList titles;
    for (const Ranked& r : rows) titles << r.title;
    if (titles.isEmpty()) titles << GENERAL;
    return titles;
}

int StudyPlanScreen::_px(double size) const { return int(std::lround(size * _unit)); }

// --- the plan ----------------------------------------------------------------------------------

bool StudyPlanScreen::_current() {
    // Once editing has stopped this returns quietly, so the message that explained the stop is not
    // replaced.
    if (!_edits_allowed) return false;
    if (StudyPlanStore::key(this) != _owner) {
        _stop(CONTEXT_CHANGED);
        return false;
    }
    return true;
}

// Can run before the page or the timer exists, when the first save fails inside ready(); hence the
// null check here and the one in _show_message().
void StudyPlanScreen::_stop(const QString& message) {
    _edits_allowed = false;
    if (_learner_check) _learner_check->stop();
    _show_message(message);
}

// The stored form of the plan. _take() reads the same keys back, so a key renamed here must be
// renamed there too.
json StudyPlanScreen::_record() const {
    json rows = json::array();
    for (const Row& r : _plan)
        rows.push_back({{"day", r.day},
                        {"date_key", r.date_key.toStdString()},
                        {"module", r.module.toStdString()},
                        {"cards", r.cards},
                        {"minutes", r.minutes},
                        {"done", r.done},
                        {"manual_module", r.manual_module}});
    return {{"schema_version", 2},
            {"owner_context", _owner.toStdString()},
            {"days", _days},
            {"minutes", _minutes},
            {"start_date", _start_date.toStdString()},
            {"plan", std::move(rows)}};
}

// The owner is checked first so that one learner's plan is not written after the context has moved
// to another. On false the members still hold the unsaved edit, and the caller has to put the old
// values back.
bool StudyPlanScreen::_save() {
    if (!_current()) return false;
    if (StudyPlanStore::save_plan(_owner, _record())) return true;
    _stop(SAVE_FAILED);
    return false;
}

// An empty state means no plan is stored yet: it returns false with the members untouched, and
// ready() then generates one.
bool StudyPlanScreen::_take(const json& state) {
    if (!state.is_object() || state.empty()) return false;
    const auto whole = [](const json& object, const char* key) { return int(JsonFile::number_or(object, key, 0.0)); };
    _days = whole(state, "days");
    _minutes = whole(state, "minutes");
    _start_date = JsonFile::to_qstring(state.value("start_date", json()));
    _plan.clear();
    for (const json& row : state.value("plan", json::array()))
        _plan.push_back({whole(row, "day"), JsonFile::to_qstring(row.value("date_key", json())),
                         JsonFile::to_qstring(row.value("module", json())), whole(row, "cards"), whole(row, "minutes"),
                         row.value("done", false), row.value("manual_module", false)});
    return true;
}

// index counts from 0 while the day number counts from 1. The row takes the current _minutes and
// _start_date, so both must be set before the call. It starts neither done nor hand-picked, which
// leaves it open to rerank().
StudyPlanScreen::Row StudyPlanScreen::_new_row(int index, const QString& module) const {
    return {index + 1, StudyPlanStore::calendar_date(_start_date, index), module, cards_for(_minutes), _minutes, false, false};
}

// Replaces the whole plan with one starting today. The ranking is dealt out in a cycle: with three
// chapters, the fourth day has i = 3 and 3 % 3 = 0, so it returns to the weakest.
void StudyPlanScreen::_generate() {
    if (!_current()) return;
    _start_date = Clock::instance().today();
    const QStringList ranked = ranked_modules(RevisionEngine::chapter_progress());
    _plan.clear();
    for (int i = 0; i < _days; ++i) _plan.push_back(_new_row(i, ranked[i % ranked.size()]));
    // The result is not needed here: a failed save clears _edits_allowed, which ready() checks
    // afterwards.
    _save();
}

void StudyPlanScreen::change_settings(int days, int minutes) {
    // The list already shows the new pick by the time this runs, so a refusal must set it back to
    // the value in force.
    if (!_current() || !StudyPlanStore::day_choice(days) || !StudyPlanStore::minute_choice(minutes)) {
        _reset_choices();
        return;
    }
    // With 14 rows and days = 7, the rows at indexes 7 to 13 would be dropped; one done or
    // hand-picked row among them refuses the change. The size test comes first because begin() +
    // days is only valid when the plan is longer than that. Unlike a failed save, this refusal
    // leaves editing on.
    if (std::size_t(days) < _plan.size() &&
        std::any_of(_plan.begin() + days, _plan.end(), [](const Row& r) { return r.done || r.manual_module; })) {
        _reset_choices();
        _show_message(SHORTENING_REFUSED);
        return;
    }
    const std::vector<Row> before = _plan;
    const int days_before = _days, minutes_before = _minutes;
    _days = days;
    _minutes = minutes;
    if (_plan.size() > std::size_t(days)) _plan.resize(std::size_t(days));
    if (_plan.size() < std::size_t(days)) {
        const QStringList ranked = ranked_modules(RevisionEngine::chapter_progress());
        // Starts at the current length, so the cycle and the dates carry on from the existing
        // rows. Growing from 7 rows with three chapters, the first new row takes ranked[7 % 3],
        // the second weakest.
        for (int i = int(_plan.size()); i < days; ++i) _plan.push_back(_new_row(i, ranked[i % ranked.size()]));
    }
    // Finished days keep the minutes and cards they were done with; only open days take the new
    // setting.
    for (Row& r : _plan)
        if (!r.done) {
            r.minutes = minutes;
            r.cards = cards_for(minutes);
        }
    // What could not be saved is not shown as the plan.
    if (!_save()) {
        _plan = before;
        _days = days_before;
        _minutes = minutes_before;
    }
    // Runs after success and after rollback alike, so the lists, rows and summary are all redrawn
    // from the members as they now stand.
    _reset_choices();
    _build_rows();
    _refresh_summary();
}

void StudyPlanScreen::rerank() {
    if (!_current()) return;
    const QStringList ranked = ranked_modules(RevisionEngine::chapter_progress());
    const std::vector<Row> before = _plan;
    int k = 0;
    // k moves on only for rows that are really reassigned, so the weakest chapter goes to the
    // first open day. For done, open, hand-picked, open, the two open rows get ranked[0] and
    // ranked[1].
    for (Row& r : _plan) {
        if (r.done || r.manual_module) continue;
        r.module = ranked[k++ % ranked.size()];
    }
    // On failure there is no message to add here, since _save() has already shown the reason
    // through _stop().
    if (_save()) _show_message(RERANKED);
    else _plan = before;
    _build_rows();
    _refresh_summary();
}

void StudyPlanScreen::set_done(int index, bool done) {
    if (index < 0 || std::size_t(index) >= _plan.size()) return;
    // The reference stays valid through the save and the rollback because neither adds nor removes
    // rows.
    Row& row = _plan[std::size_t(index)];
    if (_current()) {
        const bool before = row.done;
        row.done = done;
        if (!_save()) row.done = before;
        _refresh_summary();
    }
    // The box shows what is stored, whatever was pressed.
    if (std::size_t(index) < _done_boxes.size())
        if (QCheckBox* box = _done_boxes[std::size_t(index)]) {
            const QSignalBlocker quiet(box);
            box->setChecked(row.done);
        }
}

void StudyPlanScreen::choose_module(int index, const QString& title) {
    if (index < 0 || std::size_t(index) >= _plan.size() || title.trimmed().isEmpty()) return;
    if (_current()) {
        Row& row = _plan[std::size_t(index)];
        const Row before = row;
        row.module = title;
        // Pins the choice: rerank() passes over this row, and change_settings() will not shorten
        // the plan past it.
        row.manual_module = true;
        if (!_save()) row = before;
    }
    // Also runs when the edit was refused or undone, which returns the widget to the row's actual
    // chapter.
    _show_module(index);
}

// --- the page ----------------------------------------------------------------------------------

void StudyPlanScreen::ready() {
    const QWidget* host = parentWidget() ? parentWidget() : window();
    const double visible = host && host->width() > 0 ? host->width() : width();
    const double window_width = window() && window()->width() > 0 ? window()->width() : visible;
    _unit = unit_for(visible, window_width);

    // Must come before loading and generating: the key selects the plan to load, and _current()
    // compares against it on every later edit.
    _owner = StudyPlanStore::key(this);
    _module_titles = available_modules(RevisionEngine::chapter_progress());
    const json loaded = StudyPlanStore::load_plan(_owner);
    const bool load_failed = loaded.value("ok", false) != true;
    bool plan_loaded = false;
    // Switching editing off here also blocks _generate() below, so a plan that could not be read
    // is not overwritten by a new one.
    if (load_failed) _edits_allowed = false;
    else plan_loaded = _take(loaded.value("state", json::object()));
    if (!plan_loaded && _edits_allowed) _generate();
    // Loading worked, yet editing is now off, so it was _generate() that stopped it.
    const bool first_save_failed = !load_failed && !_edits_allowed;

    _build();
    // Has to follow _build(), which creates the message label. Failures come first; the LEGACY
    // note appears only when there is none and the file at SAVE_PATH exists.
    if (load_failed) _show_message(READ_FAILED);
    else if (first_save_failed) _show_message(SAVE_FAILED);
    else if (QFile::exists(Paths::user_file(SAVE_PATH))) _show_message(LEGACY);

    if (_edits_allowed) {
        // Calls _current() for its side effect: if the owner key has changed, editing stops and
        // the pupil is told without having to press anything.
        _learner_check = FrameTimer::repeat(this, 1.0, [this] {
            if (_edits_allowed) _current();
        });
    }
}

void StudyPlanScreen::_show_message(const QString& text) {
    _pending_warning = text;
    if (!_message) return;
    _message->setText(text);
    // The colour is chosen by comparing the text itself. A new message that is not an error needs
    // its own case here, or it will appear in the error colour.
    PageKit::set_colour(_message, text == RERANKED ? ExamKit::success() : text == LEGACY ? ExamKit::muted() : ExamKit::error());
    _message->setVisible(!text.isEmpty());
}

void StudyPlanScreen::_refresh_summary() {
    if (!_summary) return;
    const auto done = std::count_if(_plan.begin(), _plan.end(), [](const Row& r) { return r.done; });
    _summary->setText(QStringLiteral("%1 يومًا · %2 دقيقة/يوم · إنجاز يدوي %3/%4")
                          .arg(_days)
                          .arg(_minutes)
                          .arg(done)
                          .arg(_plan.size()));
}

void StudyPlanScreen::_reset_choices() {
    for (QComboBox* box : {_day_choice.data(), _minute_choice.data()}) {
        if (!box) continue;
        // Keeps the index change below from being announced as if the setting had changed.
        const QSignalBlocker quiet(box);
        // Looks up the number stored with each entry, not its text. A value that is not on offer
        // gives -1, which leaves the list with nothing selected.
        box->setCurrentIndex(box->findData(box == _day_choice ? _days : _minutes));
    }
}

void StudyPlanScreen::_show_module(int index) {
    // A negative index turns into a huge unsigned value in the cast, so these two tests reject it
    // as well.
    if (std::size_t(index) >= _module_boxes.size() || std::size_t(index) >= _plan.size()) return;
    // A chapter no longer offered stays the row's own, as the last entry.
    if (ChapterChoice* box = _module_boxes[std::size_t(index)]) box->show_entry(_plan[std::size_t(index)].module);
}

namespace {
// The theme's option-button look; a style sheet of its own per list would be parsed for each row.
QComboBox* choice_list(QWidget* parent, int px_font, int px_height, const QString& name) {
    auto* box = new RTLOptionButton(parent);
    box->setObjectName(name);
    const QFont font = PageKit::font(px_font);
    box->setFont(font);
    // The drop-down list is a separate widget, so it is given the font as well as the box.
    box->view()->setFont(font);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumHeight(px_height);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With the size policy below, the width is reckoned from six characters and the icon, not from
    // the longest entry, which lets two lists share a row.
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}
}  // namespace

void StudyPlanScreen::_build() {
    ExamKit::paint_page(this);
    const PageKit::ScrollBody scroll = ExamKit::scroll_page(this, _px(10), _px(16), QStringLiteral("PlanScroll"));
    QVBoxLayout* column = scroll.column;
    _body = scroll.body;
    const auto add_label = [&](const QString& text, int size, const QColor& colour, const char* name, bool bold) {
        QLabel* l = ExamKit::label(text, _px(size), colour, _body, bold);
        l->setObjectName(QString::fromLatin1(name));
        column->addWidget(l);
        return l;
    };

    add_label(QStringLiteral("خطة الدراسة — الأيام والمهارات"), 22, ExamKit::text(), "TitleLabel", true);
    KitButton* back = ExamKit::button(QStringLiteral("رجوع"), _unit, _body);
    back->setObjectName(QStringLiteral("BackButton"));
    connect(back, &QPushButton::clicked, this, [] { PageKit::go_back(); });
    column->addWidget(back);
    _message = add_label(QString(), 15, ExamKit::error(), "MessageLabel", true);
    _message->hide();
    _summary = add_label(QString(), 16, ExamKit::text(), "SummaryLabel", true);
    _refresh_summary();

    auto* choices = new QHBoxLayout;
    choices->setSpacing(_px(8));
    _day_choice = choice_list(_body, _px(16), _px(40), QStringLiteral("DaysChoice"));
    for (int d : StudyPlanStore::DAY_CHOICES) _day_choice->addItem(QStringLiteral("%1 يومًا").arg(d), d);
    _minute_choice = choice_list(_body, _px(16), _px(40), QStringLiteral("MinutesChoice"));
    for (int m : StudyPlanStore::MIN_CHOICES) _minute_choice->addItem(QStringLiteral("%1 دقيقة/يوم").arg(m), m);
    // Needs the entries above to be in place, since it finds the current values among them.
    _reset_choices();
    // activated is emitted for the user's picks only, so resetting the lists from code does not
    // lead back into change_settings(). Each list passes the other setting unchanged.
    connect(_day_choice, &QComboBox::activated, this,
            [this](int i) { change_settings(_day_choice->itemData(i).toInt(), _minutes); });
    connect(_minute_choice, &QComboBox::activated, this,
            [this](int i) { change_settings(_days, _minute_choice->itemData(i).toInt()); });
    choices->addWidget(_day_choice, 1);
    choices->addWidget(_minute_choice, 1);
    column->addLayout(choices);

    KitButton* rank = ExamKit::button(QStringLiteral("تحديث أولوية الأيام غير المنجزة"), _unit, _body, true);
    rank->setObjectName(QStringLiteral("RerankButton"));
    connect(rank, &QPushButton::clicked, this, [this] {
        PageKit::play_click();
        rerank();
    });
    column->addWidget(rank);
    add_label(QStringLiteral("توصية المهارة تتحدث من نتائج التدريب. فتحها لا يضع علامة إنجاز على أيامك اليدوية."), 14,
              ExamKit::muted(), "AdaptiveNote", false);
    // If the registry returns no widget, the page is simply built without this card.
    if (QWidget* card = ScreenRegistry::instance().instantiate(ADAPTIVE_CARD, _body)) {
        card->setParent(_body);
        card->setObjectName(QStringLiteral("AdaptivePlanCard"));
        column->addWidget(card);
    }
    add_label(QStringLiteral("جدولك اليدوي — تختار المحور وتؤكد الإنجاز بنفسك"), 18, ExamKit::text(), "PlanHeading", true);
    // Kept as a member so that _build_rows() can empty and refill the rows while the rest of the
    // page stays.
    _rows = new QVBoxLayout;
    _rows->setSpacing(_px(10));
    column->addLayout(_rows);
    column->addStretch(1);
    _build_rows();
}

// Used when the length, minutes or chapters of many rows may have changed. set_done() and
// choose_module() update their single widget in place instead, so a row is not torn down while its
// own signal is being handled.
void StudyPlanScreen::_build_rows() {
    if (!_rows) return;
    ExamKit::clear(_rows);
    // Both lists are refilled in plan order, so position i in them always matches _plan[i].
    _done_boxes.clear();
    _module_boxes.clear();
    for (std::size_t i = 0; i < _plan.size(); ++i) {
        const Row& row = _plan[i];
        const int index = int(i);
        const ExamKit::Card card = ExamKit::card(_body, _unit, false, 12.0);
        card.panel->setObjectName(QStringLiteral("PlanRow"));
        QLabel* head = ExamKit::label(QStringLiteral("اليوم %1 · %2").arg(row.day).arg(PageKit::ltr(row.date_key)), _px(16),
                                      ExamKit::text(), card.panel, true);
        head->setObjectName(QStringLiteral("DayLabel"));
        card.column->addWidget(head);

        auto* done = new QCheckBox(QStringLiteral("أنجزت دراسة اليوم"), card.panel);
        done->setObjectName(QStringLiteral("DoneBox"));
        done->setFont(PageKit::font(_px(15)));
        PageKit::set_colour(done, ExamKit::text());
        done->setFocusPolicy(Qt::NoFocus);
        done->setChecked(row.done);
        // The captured index stays right because the rows are rebuilt whenever the plan changes
        // length. clicked is not emitted by setChecked(), so the correction in set_done() does not
        // call it again.
        connect(done, &QCheckBox::clicked, this, [this, index](bool checked) { set_done(index, checked); });
        card.column->addWidget(done);
        _done_boxes.emplace_back(done);

        auto* module = new ChapterChoice(_module_titles, card.panel);
        module->setObjectName(QStringLiteral("ModuleChoice"));
        PremiumUI::button(module, _unit, false);
        module->set_autowrap(true);
        module->set_start_aligned(true);
        module->setFont(PageKit::font(_px(15)));
        Themes::set_font_size_override(module, QStringLiteral("font_size"), _px(15));
        module->setMinimumHeight(_px(40));
        module->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        module->setFocusPolicy(Qt::NoFocus);
        connect(module, &ChapterChoice::chosen, this, [this, index](const QString& title) { choose_module(index, title); });
        card.column->addWidget(module);
        _module_boxes.emplace_back(module);
        // Must follow the emplace_back above, because _show_module() finds the widget by its
        // position in _module_boxes.
        _show_module(index);

        QLabel* line = ExamKit::label(QStringLiteral("%1 بطاقة تقريبًا · %2 دقيقة مخططة").arg(row.cards).arg(row.minutes), _px(13),
                                      ExamKit::muted(), card.panel);
        line->setObjectName(QStringLiteral("RowLine"));
        card.column->addWidget(line);
        _rows->addWidget(card.panel);
    }
}
