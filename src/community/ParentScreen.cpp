/*
 * Draws what the services hold about the learner as two tabs of cards. ready() reads the data into
 * _summary and then calls _build(), which throws away the whole widget tree and makes it again at
 * the present scale. _build() ends in select_tab(), which refills just the scrolling column, and
 * resizes queue another _build(). The fill methods draw from the stored summary and colours
 * without asking the services again, so the data must be read before the first build. The card
 * helpers need _body and _column, which _build() sets.
 */
#include "community/ParentScreen.h"

#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

namespace {
// Reads back the layout that _card() stored on the panel, so callers can pass a card around as a
// plain QWidget. A null card or a widget without the property gives null; _text() and _button()
// then still make their widget but place it in no layout.
QVBoxLayout* column_of(QWidget* card) { return card ? card->property("_column").value<QVBoxLayout*>() : nullptr; }

// Empties the layout but keeps the object itself: select_tab() refills the same _column, while
// _build() deletes the old outer layout afterwards.
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Freeing is deferred, so hiding at once keeps the old widget from showing beside its
            // replacement.
            w->hide();
            Node::queue_free(w);
        } else if (QLayout* inner = item->layout()) {
            // Widgets in a nested layout belong to the parent widget, not to the layout, so
            // deleting the layout alone would leave them on screen.
            clear_layout(inner);
        }
        // takeAt() passes ownership of the item to the caller. For a nested layout the item is the
        // layout object itself, so it may go only after the call above has emptied it.
        delete item;
    }
}
}  // namespace

ParentScreen::ParentScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("ParentScreen")); }

// Scales design units to whole pixels, halves rounding away from zero: with _unit at 1.25, _px(10)
// is 12.5 and gives 13. The result is fixed at the time of the call, which is why a new scale
// needs a rebuild.
int ParentScreen::_px(double units) const { return int(std::round(units * _unit)); }

void ParentScreen::ready() {
    _read_local_data();
    _build();
}

// Each service may be missing: without the profile the default name, an empty year and no XP are
// used, without the card manager the catalog stays empty, and without the review records an empty
// object stands in. A rebuild does not come through here, so a resize keeps the same numbers and
// colours.
void ParentScreen::_read_local_data() {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // No palette service counts as light.
    _light = !palette || palette->is_light();
    // The screen's own pairs: calm neutrals with a blue primary, as in the rest of the hub.
    _bg = _light ? QColor(0xF4, 0xF7, 0xFC) : QColor(0x0E, 0x15, 0x26);
    _surface = _light ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x18, 0x22, 0x37);
    _surface_hi = _light ? QColor(0xE9, 0xF1, 0xFF) : QColor(0x1C, 0x2D, 0x52);
    _border = _light ? QColor(0xD5, 0xDD, 0xEA) : QColor(0x2C, 0x38, 0x55);
    _ink = _light ? QColor(0x1B, 0x25, 0x3B) : QColor(0xEE, 0xF2, 0xFA);
    _muted = _light ? QColor(0x5F, 0x6B, 0x80) : QColor(0xA9, 0xB4, 0xC8);
    _primary = _light ? QColor(0x2F, 0x6F, 0xED) : QColor(0x4A, 0x86, 0xF5);

    QVariantMap xp;
    _name = QStringLiteral("المتعلّم");
    _year.clear();
    if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) {
        QString name = profile->student_name();
        // The two-character line end goes first, so "A\r\nB" becomes "A B" with one space;
        // replacing the single characters first would leave two.
        name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        name.replace(QLatin1Char('\r'), QLatin1Char(' '));
        name = name.trimmed();
        // A name made only of spaces or line breaks is empty by now and leaves the default in
        // place.
        if (!name.isEmpty()) _name = name;
        _year = profile->selected_year();
        xp = profile->xp_by_day();
    }
    json catalog = json::array();
    if (auto* cards = Services::get<FlashcardManager>(QStringLiteral("FlashcardManagerAutoload"))) {
        const QString bank = QStringLiteral("ported/ALL");
        // Flashcards come first and multiple-choice cards after them, in one array. A list that is
        // not a JSON array is skipped, as its elements could not be joined to the catalog.
        for (const auto& list : {cards->get_filtered_flashcards(bank), cards->get_filtered_mcq(bank)})
            if (list->is_array()) catalog.insert(catalog.end(), list->begin(), list->end());
    }
    json none = json::object();
    const auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    _summary = ParentProgressSummary::build(xp, srs ? srs->all_records() : none, catalog,
                                            Clock::instance().unix_seconds(), Clock::instance().today());
}

// A drag of the window sends many resize events; those arriving before the deferred call runs
// share one rebuild. Building later also keeps the widget tree from being replaced inside the
// event handler.
void ParentScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    if (!has_entered() || _rebuild_queued) return;
    _rebuild_queued = true;
    QPointer<ParentScreen> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (!self) return;
        // Cleared before the return below as well as before the build; left set, it would block
        // every later rebuild.
        self->_rebuild_queued = false;
        if (!self->parentWidget()) return;  // left the tree
        self->_build();
    });
}

// Safe to repeat: it removes what the last build made, measures the scale afresh and reopens the
// tab in _tab. Scroll position is not kept, because select_tab() starts at the top.
void ParentScreen::_build() {
    ++_builds;
    // A widget takes only one layout, so the old one must be deleted here and now before the new
    // QVBoxLayout can be installed.
    if (QLayout* old = layout()) {
        clear_layout(old);
        delete old;
    }
    // Deleting a layout does not delete widgets, and this also reaches direct children that no
    // layout held.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        Node::queue_free(child);
    }
    // The old buttons are about to be freed; null makes select_tab() skip them until new ones
    // exist.
    _progress_tab = _privacy_tab = nullptr;
    // Must come before the first _px() of the build, or sizes would follow the previous scale.
    _unit = StudyUiMetrics::scale_for(this);
    setLayoutDirection(Qt::RightToLeft);
    // A plain widget paints its palette's Window colour only with this set.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, _bg);
    setPalette(colours);
    if (auto* p = Services::get<Palette>(QStringLiteral("Palette"))) Themes::set_theme(this, p->current_theme());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* margin = new MarginContainer(this);
    outer->addWidget(margin);
    PremiumUI::responsive_margin(margin, _unit, COLUMN_WIDTH);
    auto* content = new QWidget(margin);
    content->setLayoutDirection(Qt::RightToLeft);
    margin->add(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(_px(10));

    auto* header = new QHBoxLayout;
    QLabel* title = PageKit::label(QStringLiteral("للأولياء"), _px(26), true, _ink, content);
    title->setObjectName(QStringLiteral("ParentTitle"));
    header->addWidget(title, 1);
    auto* back = new KitButton(QStringLiteral("رجوع"), content);
    back->setObjectName(QStringLiteral("ParentBack"));
    back->setToolTip(QStringLiteral("الرجوع إلى الصفحة الرئيسية"));
    back->setAccessibleDescription(back->toolTip());
    PremiumUI::button(back, _unit, false);
    back->set_autowrap(false);
    back->setMinimumHeight(_px(44));
    connect(back, &QPushButton::clicked, this, [this] { _back(); });
    header->addWidget(back);
    column->addLayout(header);
    column->addWidget(PageKit::label(QStringLiteral("افهموا التقدّم، وشجّعوا الخطوة التالية."), _px(16), false, _muted, content));

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(_px(8));
    // The lambda borrows the locals of _build() and is used only within it. The click handler
    // outlives the build, so it copies the tab and captures just the screen.
    const auto tab_button = [&](const QString& text, const QString& name, Tab tab) {
        auto* b = new KitButton(text, content);
        b->setObjectName(name);
        b->setCheckable(true);
        PremiumUI::button(b, _unit, false);
        b->setMinimumHeight(_px(44));
        connect(b, &QPushButton::clicked, this, [this, tab] { select_tab(tab); });
        tabs->addWidget(b, 1);
        return b;
    };
    _progress_tab = tab_button(QStringLiteral("التقدّم"), QStringLiteral("ParentProgressTab"), Tab::Progress);
    _privacy_tab = tab_button(QStringLiteral("الخصوصية"), QStringLiteral("ParentPrivacyTab"), Tab::Privacy);
    column->addLayout(tabs);

    PageKit::ScrollBody frame = PageKit::scroll_body(content, _px(12));
    frame.scroll->setObjectName(QStringLiteral("ParentBody"));
    _scroll = frame.scroll;
    _body = frame.body;
    _column = frame.column;
    column->addWidget(frame.scroll, 1);
    // Last, because it needs the new buttons, _scroll, _body and _column. Passing _tab keeps the
    // parent on the same tab after a resize.
    select_tab(_tab);
}

// Also runs for the tab already shown, and then redraws it from the stored summary.
void ParentScreen::select_tab(Tab tab) {
    _tab = tab;
    for (auto [button, on] : {std::pair{_progress_tab, tab == Tab::Progress}, std::pair{_privacy_tab, tab == Tab::Privacy}}) {
        if (!button) continue;
        // Pressing the checked tab again makes Qt uncheck it, so the state is set on both buttons
        // each time. The blocker keeps this correction from sending toggled signals.
        const QSignalBlocker quiet(button);
        button->setChecked(on);
    }
    if (!_column) return;
    clear_layout(_column);
    // Otherwise a short tab could open at the scroll offset of a longer one.
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
    if (tab == Tab::Progress)
        _fill_progress();
    else
        _fill_privacy();
    // The stretch takes the spare height, so a few cards stay at the top instead of spreading out.
    // clear_layout() removes both items on the next switch.
    _column->addSpacing(_px(8));
    _column->addStretch(1);
}

// Appends to _column at once, so the order of calls is the order on screen. An empty title leaves
// out the heading.
QWidget* ParentScreen::_card(const QString& title, bool highlight) {
    StyleBox box;
    box.bg_color = highlight ? _surface_hi : _surface;
    box.border_color = highlight ? _primary : _border;
    box.set_border_width_all(highlight ? 2 : 1);
    box.set_corner_radius_all(_px(16));
    box.set_content_margin_all(_px(16));
    PageKit::Card card = PageKit::card(box, _px(10), _body);
    // This is what column_of() looks up; the helpers cannot add to the card without it.
    card.panel->setProperty("_column", QVariant::fromValue(card.column));
    card.panel->setObjectName(highlight ? QStringLiteral("ParentHighlightCard") : QStringLiteral("ParentCard"));
    if (!title.isEmpty()) {
        QLabel* heading = PageKit::label(title, _px(19), true, _ink, card.panel);
        heading->setObjectName(QStringLiteral("ParentCardTitle"));
        card.column->addWidget(heading);
    }
    _column->addWidget(card.panel);
    return card.panel;
}

// Returns the label so that the caller can give it an object name. The size is in design units and
// is scaled here.
QWidget* ParentScreen::_text(QWidget* card, const QString& text, bool muted, bool bold, double size) {
    QLabel* label = PageKit::label(text, _px(size), bold, muted ? _muted : _ink, card);
    if (QVBoxLayout* column = column_of(card)) column->addWidget(label);
    return label;
}

QAbstractButton* ParentScreen::_button(QWidget* card, const QString& text, bool primary) {
    auto* b = new KitButton(text, card);
    PremiumUI::button(b, _unit, primary);
    b->set_autowrap(true);
    b->setFont(PageKit::font(_px(16), true));
    b->setMinimumHeight(_px(52));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (QVBoxLayout* column = column_of(card)) column->addWidget(b);
    return b;
}

// The row must carry a QHBoxLayout, as the rows from the tiles lambda in _fill_progress() do: the
// cast below is unchecked. Equal stretch gives the tiles of a row equal shares of the width.
void ParentScreen::_metric(QWidget* row, const QString& value, const QString& caption) {
    auto* tile = new QWidget(row);
    tile->setObjectName(QStringLiteral("ParentMetric"));
    auto* pair = new QVBoxLayout(tile);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(_px(4));
    QLabel* v = PageKit::label(value, _px(28), true, _ink, tile);
    v->setObjectName(QStringLiteral("ParentMetricValue"));
    pair->addWidget(v);
    pair->addWidget(PageKit::label(caption, _px(14), false, _muted, tile));
    static_cast<QHBoxLayout*>(row->layout())->addWidget(tile, 1);
}

void ParentScreen::_fill_progress() {
    const ParentProgressSummary::Summary& s = _summary;
    const auto tiles = [this](QWidget* card) {
        auto* row = new QWidget(card);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(_px(12));
        column_of(card)->addWidget(row);
        return row;
    };

    QWidget* learner = _card(QStringLiteral("ملف المتعلّم الحالي"), true);
    _text(learner, _year.isEmpty() ? _name : _name + QStringLiteral(" · ") + _year, false, true, 22)
        ->setObjectName(QStringLiteral("ParentLearner"));
    _text(learner, QStringLiteral("ملخّص محلي على هذا الجهاز، وليس متابعة عن بُعد."), true, false, 14);

    QWidget* week = _card(QStringLiteral("آخر 7 أيام"));
    QWidget* week_row = tiles(week);
    _metric(week_row, QString::number(s.xp_week), QStringLiteral("نقاط XP"));
    _metric(week_row, QStringLiteral("%1 / 7").arg(s.xp_days), QStringLiteral("أيام اكتساب XP"));
    _text(week, QStringLiteral("نقاط XP قد تشمل مكافآت. ليست مدة دراسة أو عدد تمارين أسبوعياً."), true, false, 14);

    QWidget* practice = _card(QStringLiteral("التدريب المسجّل لهذا المستوى"));
    QWidget* practice_row = tiles(practice);
    _metric(practice_row, QString::number(s.attempts), QStringLiteral("محاولات مسجّلة"));
    // A negative accuracy means too few attempts, which differs from a real 0%. So -1 shows a dash
    // and 0 shows "0%".
    _metric(practice_row, s.accuracy < 0 ? QStringLiteral("—") : QStringLiteral("%1%").arg(s.accuracy),
            QStringLiteral("إجابات صحيحة"));
    _text(practice,
          QStringLiteral("المحاولات تراكمية وقد تشمل إعادة نفس البطاقة. تظهر النسبة بعد 5 محاولات على الأقل؛ لا تمثّل علامة مدرسية."),
          true, false, 14);

    // Decided by the attempts, not the accuracy: with 3 attempts there is no percentage yet, but
    // the module list is shown and not the starting card.
    if (s.attempts == 0) {
        QWidget* start = _card(QStringLiteral("البداية بخطوة صغيرة"));
        start->setObjectName(QStringLiteral("ParentStartCard"));
        _text(start, QStringLiteral("لا توجد محاولات مسجّلة لهذا المستوى بعد. شجّعوا المتعلّم على اختيار تمرين، ثم عودوا إلى هنا."));
        QAbstractButton* open = _button(start, QStringLiteral("فتح تمارين الوحدات"));
        open->setObjectName(QStringLiteral("ParentOpenSeries"));
        connect(open, &QAbstractButton::clicked, this, [this] { _go(SERIES_PATH); });
    } else {
        QWidget* modules = _card(QStringLiteral("الوحدات التي تدرّب عليها"));
        modules->setObjectName(QStringLiteral("ParentModules"));
        for (const ParentProgressSummary::Row& row : s.modules) {
            _text(modules, row.title, false, true, 16)->setObjectName(QStringLiteral("ParentModuleTitle"));
            // Such a row gets its count and no bar, since -1 is outside the bar's range of 0 to
            // 100.
            if (row.accuracy < 0) {
                _text(modules, QStringLiteral("%1 محاولات · بيانات قليلة لعرض نسبة").arg(row.seen), true, false, 14);
                continue;
            }
            _text(modules, QStringLiteral("%1% إجابات صحيحة · %2 محاولات").arg(row.accuracy).arg(row.seen), true, false, 14);
            auto* bar = new QProgressBar(modules);
            bar->setRange(0, 100);
            bar->setValue(row.accuracy);
            bar->setTextVisible(false);
            bar->setFixedHeight(_px(8));
            // The two-string arg() fills %1 and %2 in one pass; the following arg() then fills
            // both places of %3 with the radius.
            bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: %3px; }"
                                              " QProgressBar::chunk { background: %2; border-radius: %3px; }")
                                   .arg(StyleBox::css_color(_border), StyleBox::css_color(_primary))
                                   .arg(_px(4)));
            column_of(modules)->addWidget(bar);
        }
    }

    QWidget* help = _card(QStringLiteral("كيف تساعدونه اليوم؟"), true);
    _text(help, s.recommendation)->setObjectName(QStringLiteral("ParentRecommendation"));
    _text(help, QStringLiteral("%1 بطاقات سبق التدريب عليها وحان موعد مراجعتها.").arg(s.due), true, false, 14);
    _text(help, QStringLiteral("اسألوا: ما الذي فهمته؟ وما الذي تريد تجربته غداً؟ التشجيع أهم من المقارنة."), true, false, 14);
}

void ParentScreen::_fill_privacy() {
    QWidget* reads = _card(QStringLiteral("ما الذي تعرضه هذه الشاشة؟"), true);
    _text(reads, QStringLiteral("تقرأ الملخّص من بيانات التقدّم المحفوظة على الجهاز للمستوى والشعبة الحاليين. لا تضيف رفعاً سحابياً أو تتبّعاً جديداً."));
    _text(reads,
          QStringLiteral("إذا استعمل أكثر من طفل نفس الملف على الجهاز، فقد تكون النتائج مختلطة. هذه ليست إدارة حسابات متعددة."),
          true, false, 14);
    QWidget* shares = _card(QStringLiteral("ما الذي لا نشاركه؟"));
    _text(shares, QStringLiteral("لا نشارك صور الكاميرا أو محادثات الأستاذ الذكي أو البريد أو معرّفات الحساب."));
    QWidget* other = _card(QStringLiteral("المتابعة من هاتف آخر"));
    _text(other, QStringLiteral("هذه النسخة للعرض على هاتف المتعلّم فقط. ربط حساب وليّ الأمر بهاتف مستقل يحتاج موافقة وربطاً آمناً؛ لم يُضف هنا."));
    _text(other,
          QStringLiteral("لا يوجد قفل PIN أو تحقق من هوية وليّ الأمر في هذه النسخة. لا تعتبر شاشة الأولياء مساحة سرية على جهاز مشترك."),
          true, false, 14);
    // Made by hand with the look of _button(), because that helper adds to a card's column and
    // this button stands below the cards in the body's own column.
    auto* again = new KitButton(QStringLiteral("العودة إلى ملخّص التقدّم"), _body);
    again->setObjectName(QStringLiteral("ParentBackToProgress"));
    PremiumUI::button(again, _unit, true);
    again->set_autowrap(true);
    again->setFont(PageKit::font(_px(16), true));
    again->setMinimumHeight(_px(52));
    // The body's old content is freed later, so the press may replace its own button.
    connect(again, &QAbstractButton::clicked, this, [this] { select_tab(Tab::Progress); });
    _column->addWidget(again);
}

// Prefers the shared back navigation. The main menu is used only when that service is missing, and
// then _go() can get there only through UIFX.
void ParentScreen::_back() {
    PageKit::play_click();
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) {
        nav->_nav_back();
        return;
    }
    _go(QStringLiteral("ui/MainMenu"));
}

// UIFX is tried first and the back-button manager second; with neither, the press does nothing.
void ParentScreen::_go(const QString& path) {
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) {
        fx->change_scene(path);
        return;
    }
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path);
}
