/*
 * Builds the page once in _build(), then changes texts, visibility and selection in place. The
 * unit, the visible width, the card pool and its topics come first, because the card and picker
 * helpers size themselves from _u and the topic picker is filled from _topics. Handlers write
 * through DreamStudyPlan and then either reload the scene, for a saved or removed interest, or
 * call _update_proposal(), which reads the stored topic back. A failed save is told in the status
 * line and leaves the page as it was. Leaving the page goes through the navigation service, and
 * without that service these actions do nothing.
 */
#include "missions/DreamPlanScreen.h"

#include "missions/DailyFocusMissionGame.h"
#include "missions/DreamPracticeGame.h"
#include "missions/DreamStudyPlan.h"
#include "missions/StudyEncouragement.h"

#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "home/MainMenu.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/LearnerScope.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/QuizLook.h"
#include "shell/BackButtonManager.h"
#include "shell/SafeArea.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// A title that starts with this is replaced whole by Z_SHOWN, so whatever follows the prefix is
// not shown.
const QString Z_PREFIX = QStringLiteral("الحساب في Z");
const QString Z_SHOWN = QStringLiteral("الحساب في الأعداد الصحيحة");

// A missing key or a value that is not a string gives an empty string, so callers can pass the
// empty object that stands for "no goal" or "no topic".
QString text_of(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Callers test the result before using it, since the service may not be registered.
BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
}  // namespace

// Both documents start as empty arrays, so they can be dereferenced before _build() fills them.
DreamPlanScreen::DreamPlanScreen(QWidget* parent)
    : Screen(parent), _cards(std::make_unique<json>(json::array())), _topics(std::make_unique<json>(json::array())) {
    setObjectName(QStringLiteral("DreamPlanScreen"));
}

// Defined here because the header only forward-declares json, and a unique_ptr needs the complete
// type to delete it.
DreamPlanScreen::~DreamPlanScreen() = default;

int DreamPlanScreen::_px(double size) const { return int(std::lround(size * _u)); }

QString DreamPlanScreen::shorten_title(const QString& title, const QFont& font, int max_width) {
    // The rename comes before any measuring, so this text is returned uncut even when it is wider
    // than max_width.
    if (title.startsWith(Z_PREFIX)) return Z_SHOWN;
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(title) <= max_width) return title;
    // Whole characters (graphemes), so an emoji or a letter with its marks is never split.
    QList<qsizetype> ends;  // where each character ends
    // The finder starts at 0 and returns -1 past the end, which stops the loop. Each entry is an
    // offset in UTF-16 units, so ends[n - 1] is the length of the first n characters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.append(at);
    // Leaving here also keeps the clamp below valid: with one character its upper bound would be
    // 0, under its lower bound of 1.
    if (ends.size() <= 1) return title + ELLIPSIS;  // one character stays, however wide
    // Measures the cut together with its ellipsis, as it will be drawn. n must be at least 1, or
    // the index falls before the list.
    auto fits = [&](qsizetype n) { return metrics.horizontalAdvance(title.left(ends[n - 1]) + ELLIPSIS) <= max_width; };
    // The longest start that fits, one character at least. Shaping is not additive, so the
    // guess from the whole title's width is only where the count starts: it walks down while
    // the start does not fit, then up while the next one still does.
    const int whole = std::max(1, metrics.horizontalAdvance(title));
    // Stays at 0 when the ellipsis alone is wider than max_width; the guess then clamps to one
    // character.
    const int room = std::max(0, max_width - metrics.horizontalAdvance(ELLIPSIS));
    // With 20 characters over 200 px, an ellipsis of 10 px and max_width 110, room is 100 and the
    // count starts at 20 * 100 / 200 = 10. The upper bound is one less than the whole, so a cut
    // title loses at least one character.
    qsizetype low = std::clamp<qsizetype>(qsizetype(double(ends.size()) * room / whole), 1, ends.size() - 1);
    while (low > 1 && !fits(low)) --low;
    while (low + 1 < ends.size() && fits(low + 1)) ++low;
    // With low at 1 the result may still be wider than max_width.
    return title.left(ends[low - 1]) + ELLIPSIS;
}

// The font must be the one _picker() sets, or titles would be measured at another size than they
// are drawn. At _u = 1 and a width of 390 a title may take 390 - 96 = 294 px.
QString DreamPlanScreen::topic_menu_title(const QString& text) const {
    return shorten_title(text, PageKit::font(_px(16)), _screen_width - _px(96));
}

void DreamPlanScreen::ready() { _build(); }

// Adds the label to the column in the standard text colour and returns it, so a caller can
// recolour it or keep it for later texts.
QLabel* DreamPlanScreen::_text(QVBoxLayout* column, const QString& name, const QString& text, double size, bool bold) {
    QLabel* l = PageKit::label(text, _px(size), bold, QuizLook::text());
    l->setObjectName(name);
    column->addWidget(l);
    return l;
}

// A primary button is dressed twice, first by the kit and then by the palette when there is one,
// so the palette has the last word. Height is given as a minimum and the label may wrap, which
// leaves long texts room to grow downwards.
QAbstractButton* DreamPlanScreen::_button(QVBoxLayout* column, const QString& name, const QString& text, bool primary) {
    auto* b = new KitButton(text);
    b->setObjectName(name);
    b->setLayoutDirection(Qt::RightToLeft);
    PremiumUI::button(b, _u, primary);
    if (primary)
        if (auto* p = QuizLook::palette()) p->apply_cta(b);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), _px(16));
    b->set_autowrap(true);
    b->setMinimumHeight(_px(48));
    // Starts from the button's own policy and changes the horizontal half only, so its vertical
    // behaviour stays as the kit set it.
    QSizePolicy policy = b->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    b->setSizePolicy(policy);
    b->setFocusPolicy(Qt::StrongFocus);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
    column->addWidget(b);
    return b;
}

// Shared by both pickers. The length of the open list follows from the row height in the style
// sheet: 40u plus twice 6u of padding is 52u, so at _u = 1 it shows 400 / 52 = 7 rows. Change the
// padding or row height in both places.
QComboBox* DreamPlanScreen::_picker(const QString& name, double height) {
    auto* picker = new RTLOptionButton;
    picker->setObjectName(name);
    picker->setFont(PageKit::font(_px(16)));
    Themes::set_font_size_override(picker, QStringLiteral("font_size"), _px(16));
    picker->setMinimumHeight(_px(height));
    // The size hint comes from four characters instead of the longest item, so a long title cannot
    // push the page wider; the expanding policy then stretches the picker over the column.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(4);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picker->setFocusPolicy(Qt::StrongFocus);
    // Item rules of a style sheet apply only to a styled delegate.
    picker->setItemDelegate(new QStyledItemDelegate(picker));
    const QColor line = PremiumUI::border(), ink = PremiumUI::ink();
    const QColor field = PremiumUI::surface();
    // The placeholders are filled in three steps, lowest number first: %1 by the first arg, %2 to
    // %9 together by the second, %10 by the last. A new value must keep this numbering, or the
    // later ones shift.
    picker->setStyleSheet(QStringLiteral("QComboBox{border:%1px solid %2;border-radius:%3px;background:%4;color:%5;"
                                         "padding:%6px %7px;}QComboBox:disabled{color:%8;}"
                                         "QComboBox QAbstractItemView{background:%4;color:%5;selection-background-color:%9;}"
                                         "QComboBox QAbstractItemView::item{min-height:%10px;padding:%6px;}")
                              .arg(std::max(1, _px(1)))
                              .arg(line.name(), QString::number(_px(12)), field.name(), ink.name(), QString::number(_px(6)),
                                   QString::number(_px(12)), PremiumUI::disabled_text().name(),
                                   QStringLiteral("rgba(47,111,237,0.25)"))
                              .arg(_px(40)));
    RTLOptionButton::set_arrow(picker, PremiumUI::chevron_down(), _px(16));
    // Lists at most 400u high.
    picker->setMaxVisibleItems(std::max(1, _px(400) / std::max(1, _px(40) + 2 * _px(6))));
    return picker;
}

// Returns the inner column, already holding the title, so callers add their content below it. The
// title label is named after the card: "TopicCard" gives "TopicCardTitle".
QVBoxLayout* DreamPlanScreen::_card(QVBoxLayout* column, const QString& name, const QString& title) {
    const PageKit::Card card = PageKit::card(PremiumUI::pane(_u), _px(12));
    card.panel->setObjectName(name);
    card.panel->setLayoutDirection(Qt::RightToLeft);
    _text(card.column, name + QStringLiteral("Title"), title, 20, true);
    column->addWidget(card.panel);
    return card.column;
}

void DreamPlanScreen::_build() {
    // The parent's width is preferred to the screen's own, which may not have been laid out yet.
    // Without a parent the window is asked, and the screen's own width is the last resort.
    const QWidget* host = parentWidget() ? parentWidget() : window();
    const double visible = host && host->width() > 0 ? host->width() : width();
    const double window_width = window() && window()->width() > 0 ? window()->width() : visible;
    _u = DailyFocusMissionGame::unit_for(visible, window_width);
    // Must be set before _build_topic() runs, since the titles are cut to this width as they are
    // added.
    _screen_width = int(visible);
    *_cards = DreamStudyPlan::pool();
    *_topics = DreamStudyPlan::topics(*_cards);

    QuizLook::dress_page(this);
    // A widget holds a single layout, so _build() can run only once per screen; a changed interest
    // needs a new screen instead of a second call.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageKit::ScrollBody frame = PageKit::scroll_body(this, _px(16));
    frame.scroll->setObjectName(QStringLiteral("DreamPlanScroll"));
    outer->addWidget(frame.scroll);
    frame.body->setLayoutDirection(Qt::RightToLeft);
    // The safe area's insets are added to the 16u margin, not taken in place of it; without the
    // service the margin stands alone.
    int top = _px(16), bottom = _px(16);
    if (auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        top += int(std::lround(safe->top_inset()));
        bottom += int(std::lround(safe->bottom_inset()));
    }
    QVBoxLayout* column = frame.column;
    column->setContentsMargins(_px(16), top, _px(16), bottom);

    // 1. Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(_px(12));
    QLabel* title = PageKit::label(QStringLiteral("خطوتك نحو حلمك"), _px(24), true, QuizLook::text());
    title->setObjectName(QStringLiteral("DreamTitle"));
    // The stretch gives the title all the width that the fixed-size back button leaves.
    header->addWidget(title, 1);
    auto* back = new KitButton(QStringLiteral("رجوع"));
    back->setObjectName(QStringLiteral("BackButton"));
    PremiumUI::button(back, _u, false);
    Themes::set_font_size_override(back, QStringLiteral("font_size"), _px(16));
    back->setMinimumHeight(_px(48));
    back->setMinimumWidth(_px(88));
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(back);
    connect(back, &QAbstractButton::clicked, this, [this] { _back(); });
    header->addWidget(back, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // 2. Year and stream.
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    // Without the filter service the bare year stands in for the filter's label.
    QLabel* scope = _text(column, QStringLiteral("YearLabel"), filter ? filter->current_label() : LearnerScope::year(), 14);
    PageKit::set_colour(scope, QuizLook::mute());

    // 3–4. Interest and topic.
    _build_interest(column);
    _build_topic(column);

    // 5. Encouragement.
    QVBoxLayout* cheer = _card(column, QStringLiteral("EncouragementCard"), QStringLiteral("تقدّم يمكنك بناؤه"));
    _text(cheer, QStringLiteral("Greeting"), StudyEncouragement::daily_message(LearnerScope::year(), Clock::instance().today()), 16);
    _text(cheer, QStringLiteral("EncouragementText"),
          QStringLiteral("اربط خطوتك بحلمك: حاول شرح القاعدة، لا حفظ الجواب فقط. يمكنك الاكتفاء بمحاولة اليوم والعودة لاحقاً."), 16);

    // 6. Notes.
    for (const auto& [name, note] :
         {std::pair{QStringLiteral("PromiseNote"),
                    QStringLiteral("Qalamiro Mobile يساعدك على التدريب والفهم والمراجعة. لا يضمن مهنة أو نتيجة دراسية؛ حلمك يتطور مع الدراسة والممارسة والدعم والفرص.")},
          std::pair{QStringLiteral("PrivacyNote"),
                    QStringLiteral("اختياراتك محفوظة على هذا الجهاز فقط؛ لا تُرسل مع الإشعارات ولا تُشارك مع الآخرين. يمكنك حذف اختيار المستقبل في أي وقت.")}})
        PageKit::set_colour(_text(column, name, note, 14), QuizLook::mute());

    // 7. Status.
    _status = _text(column, QStringLiteral("StatusLine"), QString(), 14);
    // Takes up spare height, so a short page stays at the top instead of spreading out.
    column->addStretch(1);
    // Comes after _build_topic(), which creates the proposal line and the start button; without
    // them the call would return having done nothing.
    _update_proposal();
}

// The card opens in one of three states. With a stored interest the editor is hidden behind the
// change button; with none it is open; with none and the question dismissed it is hidden behind
// the show button.
void DreamPlanScreen::_build_interest(QVBoxLayout* column) {
    const json plan = DreamStudyPlan::read();
    const json chosen = DreamStudyPlan::goal();
    // goal() is also empty for a stored id that is not in the table, so such an id is treated as
    // no interest.
    const bool has_goal = !chosen.empty();
    // Fetched as json and tested for its type first, because asking directly for a bool would
    // throw on a stored value of another type. Anything but true counts as not dismissed.
    const bool dismissed = plan.value("dismissed", json(false)).is_boolean() && plan.value("dismissed", json(false)).get<bool>();
    QVBoxLayout* card;
    if (has_goal) {
        card = _card(column, QStringLiteral("InterestCard"), QStringLiteral("اتجاهي: ") + text_of(chosen, "label"));
        _text(card, QStringLiteral("BridgeText"), text_of(chosen, "bridge"), 16);
        QAbstractButton* change = _button(card, QStringLiteral("ChangeGoalButton"), QStringLiteral("تغيير اتجاهي"), false);
        connect(change, &QAbstractButton::clicked, this, [this] { _toggle_editor(); });
    } else {
        card = _card(column, QStringLiteral("InterestCard"), QStringLiteral("ماذا تحب أن تصبح مستقبلاً؟"));
        _text(card, QStringLiteral("InterestText"),
              QStringLiteral("اختر ما يثير اهتمامك، أو تخطَّ السؤال. ليس عليك تحديد مهنتك الآن."), 16);
    }

    _editor = new QWidget;
    _editor->setObjectName(QStringLiteral("InterestEditor"));
    _editor->setLayoutDirection(Qt::RightToLeft);
    auto* editor = new QVBoxLayout(_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(_px(12));
    _goal_picker = _picker(QStringLiteral("GoalPicker"), 50);
    // The placeholder carries an empty id, which _save_goal() recognises as nothing chosen.
    _goal_picker->addItem(QStringLiteral("اختر اهتمامك — اختياري"), QString());
    for (const DreamStudyPlan::Goal& goal : DreamStudyPlan::GOALS)
        _goal_picker->addItem(QString::fromUtf8(goal.label), QString::fromLatin1(goal.id));
    // findData() gives -1 for an id that is not listed, and max() turns that into the placeholder.
    if (has_goal) _goal_picker->setCurrentIndex(std::max(0, _goal_picker->findData(text_of(chosen, "id"))));
    editor->addWidget(_goal_picker);
    QAbstractButton* save = _button(editor, QStringLiteral("SaveGoalButton"), QStringLiteral("احفظ اتجاهي"), true);
    connect(save, &QAbstractButton::clicked, this, [this] { _save_goal(); });
    QAbstractButton* later = _button(editor, QStringLiteral("LaterButton"), QStringLiteral("لاحقاً — أكمل دون اختيار"), false);
    connect(later, &QAbstractButton::clicked, this, [this] { _dismiss(); });
    // Offered only when there is something stored to remove.
    if (has_goal) {
        QAbstractButton* remove = _button(editor, QStringLiteral("RemoveGoalButton"), QStringLiteral("حذف اختياري"), false);
        connect(remove, &QAbstractButton::clicked, this, [this] { _clear_goal(); });
    }
    card->addWidget(_editor);
    // Set after the card has taken the editor: showing a widget that has no parent would open it
    // as a window of its own.
    _editor->setVisible(!has_goal && !dismissed);

    // With a stored interest this button is not created, so _show_editor stays null and the
    // handlers have to test it.
    if (!has_goal) {
        _show_editor = _button(card, QStringLiteral("ShowEditorButton"), QStringLiteral("اختيار اهتمام — اختياري"), false);
        connect(_show_editor, &QAbstractButton::clicked, this, [this] { _toggle_editor(); });
        // The exact opposite of the editor's visibility in this branch, a pairing that
        // _toggle_editor() and _dismiss() keep up.
        _show_editor->setVisible(dismissed);
    }
}

void DreamPlanScreen::_build_topic(QVBoxLayout* column) {
    QVBoxLayout* card = _card(column, QStringLiteral("TopicCard"), QStringLiteral("ماذا ندرس اليوم؟"));
    _text(card, QStringLiteral("TopicText"),
          QStringLiteral("اختر محوراً درستَه وتريد تثبيته. اقتراحنا لا يقدّمك تلقائياً إلى دروس جديدة."), 16);
    _topic_picker = _picker(QStringLiteral("TopicPicker"), 52);
    // Item 0 is the placeholder with an empty id, so topics begin at index 1.
    _topic_picker->addItem(QStringLiteral("اختر المحور الذي درستَه"), QString());
    for (const json& topic : *_topics) {
        const QString title = text_of(topic, "title");
        // The text shown may be cut, so the item is identified by the id in its data, and the
        // tooltip set next holds the full title.
        _topic_picker->addItem(topic_menu_title(title), text_of(topic, "id"));
        _topic_picker->setItemData(_topic_picker->count() - 1, title, Qt::ToolTipRole);
    }
    _set_topic_index();
    card->addWidget(_topic_picker);
    // activated is emitted for the pupil's own choice and not when code sets the index, so
    // restoring a selection does not save it again.
    connect(_topic_picker, qOverload<int>(&QComboBox::activated), this, [this](int index) { _choose_topic(index); });
    _proposal = _text(card, QStringLiteral("ProposalLine"), QString(), 16);
    _start = _button(card, QStringLiteral("StartButton"), QStringLiteral("ابدأ خطوة اليوم — 4 أسئلة"), true);
    connect(_start, &QAbstractButton::clicked, this, [this] { _start_practice(); });
    // The picker then holds just its placeholder, and the start button stays disabled because no
    // stored topic can match.
    if (_topics->empty())
        _text(card, QStringLiteral("NoTopicText"),
              QStringLiteral("لا تتوفر أربعة أسئلة صالحة في محور واحد لهذا المستوى حالياً. يمكنك فتح دروسك دون بدء مهمة وهمية."), 16);
    QAbstractButton* lessons = _button(card, QStringLiteral("LessonsButton"), QStringLiteral("فتح دروسي"), false);
    connect(lessons, &QAbstractButton::clicked, this, [this] { _lessons(); });
}

// Moves the picker to the stored topic without sending signals, and remembers that index as the
// one to return to after a failed save.
void DreamPlanScreen::_set_topic_index() {
    if (!_topic_picker) return;
    const QString stored = text_of(DreamStudyPlan::selected_topic(*_cards), "id");
    // No stored topic, or one the picker does not list, gives 0, the placeholder.
    _topic_index = std::max(0, stored.isEmpty() ? 0 : _topic_picker->findData(stored));
    const QSignalBlocker quiet(_topic_picker);
    _topic_picker->setCurrentIndex(_topic_index);
}

// An empty choice and a failed write each leave a message and keep the page, so the pupil can try
// again.
void DreamPlanScreen::_save_goal() {
    if (!_goal_picker || !_status) return;
    const QString id = _goal_picker->currentData().toString();
    if (id.isEmpty()) {
        _status->setText(QStringLiteral("اختر اهتماماً أو أكمل دون اختيار."));
        return;
    }
    if (!DreamStudyPlan::set_goal(id)) {
        _status->setText(QStringLiteral("تعذّر حفظ الاختيار محلياً؛ حاول مجدداً."));
        return;
    }
    // The card's title, bridge text and buttons were chosen when the page was built, so only a
    // reload shows the new interest.
    if (auto* n = nav()) n->reload_scene();
}

void DreamPlanScreen::_clear_goal() {
    if (!_status) return;
    // An empty id is how set_goal() is told to remove the interest.
    if (!DreamStudyPlan::set_goal(QString())) {
        _status->setText(QStringLiteral("تعذّر حذف الاختيار؛ حاول مجدداً."));
        return;
    }
    if (auto* n = nav()) n->reload_scene();
}

// Works in place, without a reload. A stored interest is kept: the editor just closes, and the
// change button can open it again.
void DreamPlanScreen::_dismiss() {
    DreamStudyPlan::dismiss_prompt();
    if (_editor) _editor->hide();
    if (_show_editor) _show_editor->show();
}

void DreamPlanScreen::_toggle_editor() {
    if (!_editor) return;
    // isHidden() reads the editor's own flag; isVisible() would also be false while a parent is
    // hidden, and the toggle would go wrong.
    _editor->setVisible(_editor->isHidden());
    // Reads the flag after the flip, so the button shows exactly while the editor is hidden.
    if (_show_editor) _show_editor->setVisible(_editor->isHidden());
}

void DreamPlanScreen::_choose_topic(int index) {
    if (!_topic_picker || !_status) return;
    // Choosing the placeholder stores an empty id, which clears the topic.
    const QString id = index > 0 ? _topic_picker->itemData(index).toString() : QString();
    if (!DreamStudyPlan::save_topic(id)) {
        _status->setText(QStringLiteral("تعذّر حفظ المحور محلياً؛ حاول مجدداً."));
        // The picker goes back to the stored topic, which the proposal keeps showing.
        const QSignalBlocker quiet(_topic_picker);
        // _topic_index still holds the last saved choice, because it is changed only after a
        // successful save.
        _topic_picker->setCurrentIndex(_topic_index);
        return;
    }
    _topic_index = index;
    _update_proposal();
}

// Reads the topic from the store and not from the picker, so it must run after the save it is
// meant to show.
void DreamPlanScreen::_update_proposal() {
    if (!_proposal || !_start) return;
    const json topic = DreamStudyPlan::selected_topic(*_cards);
    // Empty when no topic is stored, and also when the stored one no longer has enough cards in
    // the pool.
    if (topic.empty()) {
        _start->setEnabled(false);
        _start->setText(QStringLiteral("ابدأ خطوة اليوم — 4 أسئلة"));
        _proposal->setText(QStringLiteral("نبدأ من تقدّمك أنت. اختر المحور أولاً؛ لن نختار درساً لم تصل إليه بالنيابة عنك."));
        return;
    }
    _start->setEnabled(true);
    // The finished day belongs to the learner's year and stream, not to a topic, so picking
    // another topic on the same day still shows the step as done.
    const bool done_today = text_of(DreamStudyPlan::state(), "last_completed") == Clock::instance().today();
    _start->setText(done_today ? QStringLiteral("أراجع مرة أخرى باختياري") : QStringLiteral("ابدأ خطوة اليوم — 4 أسئلة"));
    _proposal->setText((done_today ? QStringLiteral("أنجزت خطوة اليوم. إعادة التدريب اختيارية.\n") : QStringLiteral("اقتراح اليوم: ")) +
                       text_of(topic, "title") +
                       QStringLiteral("\n① استرجع قاعدة واحدة.\n② جرّب 4 أسئلة مع تلميح وتصحيح.\n③ اشرح فكرة واحدة بكلماتك."));
}

void DreamPlanScreen::_start_practice() {
    // Asks the store again instead of relying on the button being disabled, since this method is
    // public and can be called directly.
    if (DreamStudyPlan::selected_topic(*_cards).empty()) return;
    if (auto* n = nav()) n->change_scene(DreamPracticeGame::PATH, true);
}

void DreamPlanScreen::_lessons() {
    auto* n = nav();
    if (!n) return;
    // The tab is a static shared with the home menu. It is set to 0 before the change is asked, so
    // a home screen built by that change finds it, and the old value is kept to undo this on
    // refusal.
    const int before = MainMenu::_last_tab;
    MainMenu::_last_tab = 0;
    // A refused change leaves the home screen's tab as it was.
    if (n->change_scene(UIFX::HOME_SCENE, true) != NavStatus::Success) MainMenu::_last_tab = before;
}

void DreamPlanScreen::_back() {
    if (auto* n = nav()) n->go_back();
}
