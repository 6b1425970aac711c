/*
 * Drives the escape room as one screen whose views replace each other inside a fixed shell of
 * header, art, scrolling body and footer. Opening a view empties the shell through _clear, which
 * also raises a counter that makes every control of the previous view refuse presses. Player
 * actions re-check the study context, change the session in memory, store it and then redraw, so
 * the widgets are rebuilt from the session and never hold progress themselves. The same session
 * also feeds the rescue story, which hands the player over to the route lab and back.
 */
#include "escape/EscapeGame.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "escape/EscapeFields.h"
#include "escape/EscapeKit.h"
#include "escape/EscapeLook.h"
#include "escape/EscapeModel.h"
#include "escape/EscapeRoomView.h"
#include "escape/RescueJourney.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/ZoomController.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using json = nlohmann::json;
using namespace EscapeLook;
using EscapeKit::box;
using EscapeKit::empty_column;
using EscapeFields::flag_of;
using EscapeFields::int_of;
using EscapeFields::steps_of;

namespace {

// Also true for an empty session, because steps_of reads it as 0. The result decides whether a
// mission's goal and challenge mode may still be chosen.
bool all_steps_zero(const json& session) {
    for (int t = 0; t < 4; ++t)
        if (steps_of(session, t) != 0) return false;
    return true;
}

// The upper bound of bounded() is exclusive, so the + 1 lets MAX_SEED itself be drawn; 0 never is.
qint64 random_seed() { return qint64(QRandomGenerator::global()->bounded(1, EscapeModel::MAX_SEED + 1)); }

}  // namespace

void EscapeGame::register_screen() {
    ScreenRegistry::instance().add(PATH, [](QWidget* parent) { return new EscapeGame(parent); });
}

EscapeGame::EscapeGame(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("EscapeGame"));
    // Child widgets inherit this direction, so rows and grids fill from the right without each one
    // asking for it.
    setLayoutDirection(Qt::RightToLeft);
}

// --- start ----------------------------------------------------------------------------------------

void EscapeGame::ready() {
    // 1. The unit: the width against the window's, held to a phone's 280..390.
    _u = EscapeKit::ui_unit(this);
    // _u must be set before this point is passed: every size in the shell and the views goes
    // through _px, which multiplies by it.
    Node::add_to_group(this, ZoomController::NO_ZOOM_GROUP);

    // 2. Pause and resume.
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        // The signals below report only later changes, so a screen created while the app is
        // already in the background has to ask for its starting state.
        _suspended = lifecycle->is_backgrounded();
        connect(lifecycle, &AppLifecycle::app_paused, this, [this] {
            _suspended = true;
            // The lobby has a room picture as well, but views without one leave the pointer null,
            // hence the test.
            if (_room_view) _room_view->settle();
        });
        connect(lifecycle, &AppLifecycle::app_resumed, this, [this] { _suspended = false; });
    }
    // 3. and 4.
    _reduced_motion = EscapeModel::reduced_motion();
    // Remembered so that _valid_context can notice later that the player's context is no longer
    // the one this session was loaded for.
    _context = EscapeModel::context();
    _session = EscapeModel::load_session();
    _journey_routes = RouteLabModel::completed();
    // 5. and 6.
    _build_shell();
    // The shell has to exist first, because _clear empties its columns without testing them. The
    // lobby is drawn before any hand-off is looked at, so when there is none the player already
    // has a complete view.
    _lobby();
    QPointer<EscapeGame> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->_follow_handoff();
    });
}

// Rounds to the nearest pixel but never below 1, so thin borders survive a small unit: at a unit
// of 1.2 a size of 14 gives 16.8 and so 17, and at 0.4 a size of 1 gives 1 instead of 0.
int EscapeGame::_px(double size) const { return std::max(1, int(std::lround(size * _u))); }

// Builds the parts that live as long as the screen. Views only change the two header texts and
// fill the art, body and footer columns, so this runs once, after _u is known and before the first
// _clear.
void EscapeGame::_build_shell() {
    QVBoxLayout* column = EscapeKit::shell_column(this, BACKGROUND, _px(16), _px(12), _px(10));

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("EscapeHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    _title = PageKit::label(QStringLiteral("الهروب من القسم"), _px(20), true, INK, header);
    _title->setObjectName(QStringLiteral("EscapeTitle"));
    row->addWidget(_title, 1);
    column->addWidget(header);

    _status = PageKit::label({}, _px(14), false, MUTED, this);
    _status->setObjectName(QStringLiteral("EscapeStatus"));
    column->addWidget(_status);

    _art = new QWidget(this);
    _art->setObjectName(QStringLiteral("EscapeArt"));
    _art_column = new QVBoxLayout(_art);
    _art_column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_art);

    const PageKit::ScrollBody scroll = PageKit::scroll_body(this, _px(12));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("EscapeScroll"));
    _body = scroll.body;
    _body->setObjectName(QStringLiteral("EscapeBody"));
    _body_column = scroll.column;
    // The scroll area is the only stretching item, so it takes the spare height while the header,
    // art and footer keep their own.
    column->addWidget(_scroll, 1);

    _footer = new QWidget(this);
    _footer->setObjectName(QStringLiteral("EscapeFooter"));
    _footer_column = new QVBoxLayout(_footer);
    _footer_column->setContentsMargins(0, 0, 0, 0);
    _footer_column->setSpacing(_px(8));
    column->addWidget(_footer);
}

// --- building blocks ------------------------------------------------------------------------------

QLabel* EscapeGame::_label(const QString& text, int size, bool muted) {
    // Sizes of 20 and above count as headings and pass the same flag as the screen title. The
    // label has no parent yet; the layout it is added to takes ownership.
    QLabel* label = PageKit::label(text, _px(size), size >= 20, muted ? MUTED : INK);
    label->setObjectName(QStringLiteral("EscapeText"));
    return label;
}

// The single gate for presses on a view's controls. The token is the value of _nonce when the
// control was made: a control built at 5 stops working once the next _clear moves the counter to
// 6, even if its widget has not been destroyed yet. Presses are also refused while the app is
// suspended or the screen is on its way out.
bool EscapeGame::_can_press(int token, const QWidget* control) const {
    return control && control->isVisible() && control->isEnabled() && !Node::is_queued_for_deletion(control) &&
           !_suspended && !_leaving && token == _nonce && !Node::is_queued_for_deletion(this) &&
           Node::can_process(this);
}

// The action runs only if _can_press agrees at the moment of the click. Build a button after the
// _clear of its view, never before it, or its token is already out of date and the button does
// nothing.
KitButton* EscapeGame::_button(const QString& text, bool primary, std::function<void()> action) {
    auto* b = new KitButton(text);
    b->setObjectName(primary ? QStringLiteral("EscapePrimary") : QStringLiteral("EscapeButton"));
    b->setLayoutDirection(Qt::RightToLeft);
    b->set_autowrap(true);
    b->setMinimumHeight(_px(52));
    // A wrapping button hints its current width; it may shrink, or the body never narrows again.
    QSizePolicy policy = b->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    b->setSizePolicy(policy);
    const QColor fill = primary ? GOLD : SECONDARY, line = primary ? GOLD : SECONDARY_LINE;
    const QColor ink = primary ? GOLD_INK : INK;
    const int radius = _px(14), border = std::max(1, _px(1));
    const double margin = _px(10);
    Themes::set_stylebox_override(b, QStringLiteral("normal"), box(fill, line, border, radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("hover"), box(fill.lighter(110), line, border, radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("pressed"), box(fill.darker(115), line, border, radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("focus"), box(QColor(0, 0, 0, 0), INK, 2 * border, radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("disabled"), box(QColor(0x24, 0x2f, 0x38), line, border, radius, margin));
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(b, QString::fromLatin1(name), ink);
    Themes::set_color_override(b, QStringLiteral("font_disabled_color"), MUTED);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), _px(16));
    b->setFont(PageKit::font(_px(16), primary));
    const int token = _nonce;
    // Becomes null when the button is destroyed, and _can_press treats a null control as a
    // refusal.
    QPointer<KitButton> self(b);
    connect(b, &QAbstractButton::clicked, this, [this, token, self, action = std::move(action)] {
        if (_can_press(token, self)) action();
    });
    return b;
}

// Returns the panel for the caller to add, and hands back through the pointer the column that its
// contents go into. The lobby reuses one column variable for two panels, so each panel has to be
// filled before the next is made.
QWidget* EscapeGame::_panel(QVBoxLayout** column) {
    const PageKit::Card card = PageKit::card(box(PANEL, PANEL_LINE, std::max(1, _px(1)), _px(14), _px(14)), _px(8));
    card.panel->setObjectName(QStringLiteral("EscapePanel"));
    *column = card.column;
    return card.panel;
}

MathTeXLabel* EscapeGame::_maths(const QString& tex, int size) {
    auto* label = new MathTeXLabel;
    label->setObjectName(QStringLiteral("EscapeMaths"));
    label->font_size = _px(size);
    label->font_override = QFont(QStringLiteral("DejaVu Sans"));
    label->halign = QStringLiteral("center");
    label->center_vertical = true;
    label->set_color(INK);
    label->setMinimumHeight(_px(46));
    label->set_source(tex);
    return label;
}

QWidget* EscapeGame::_progress(int maximum, int value) {
    QProgressBar* bar = EscapeKit::progress(maximum, value, _px(6));
    bar->setObjectName(QStringLiteral("EscapeProgress"));
    return bar;
}

QCheckBox* EscapeGame::_reduced_switch() {
    QCheckBox* toggle = EscapeKit::toggle(QStringLiteral("تقليل الحركة والمؤثرات"), _px(16), _px(48), _px(10), _px(40),
                                          _px(22));
    toggle->setObjectName(QStringLiteral("EscapeReducedMotion"));
    toggle->setChecked(_reduced_motion);
    const int token = _nonce;
    QPointer<QCheckBox> self(toggle);
    // clicked arrives after Qt has already flipped the box, so a refusal has to put the old state
    // back. setChecked does not emit clicked, so doing that cannot bring control back here.
    connect(toggle, &QAbstractButton::clicked, this, [this, token, self](bool on) {
        if (!self) return;
        if (!_can_press(token, self)) {
            const QSignalBlocker quiet(self.data());
            self->setChecked(_reduced_motion);  // a refused press leaves the switch as it was
            return;
        }
        _set_reduced(on);
    });
    return toggle;
}

// Updates three places: the value that later views and switches start from, the stored preference,
// and the room picture on screen now, which copied the old value when it was made.
void EscapeGame::_set_reduced(bool on) {
    _reduced_motion = on;
    EscapeModel::set_reduced_motion(on);
    if (_room_view) _room_view->set_reduced(on);
}

// Scrolls a widget into view two frames later, when the layout has had time to place newly added
// content; before that its position would be stale. The token is compared again at the end, so if
// another view opened in between, the new view is not scrolled.
void EscapeGame::_reveal(QWidget* target) {
    const int token = _nonce;
    QPointer<QWidget> shown(target);
    QPointer<EscapeGame> self(this);
    FrameClock::instance().next_frame(this, [self, token, shown] {
        if (!self) return;
        FrameClock::instance().next_frame(self, [self, token, shown] {
            if (self && shown && token == self->_nonce && !Node::is_queued_for_deletion(shown))
                self->_scroll->ensureWidgetVisible(shown, 0, 0);
        });
    });
}

// Creates the picture from the current session and remembers it as the live one. It comes without
// a parent, so the caller must put it into a column. Call it after _clear, which resets _room_view
// and supplies the token used below.
EscapeRoomView* EscapeGame::_make_room_view(bool interactive) {
    auto* view = new EscapeRoomView;
    view->setObjectName(QStringLiteral("EscapeRoom"));
    view->unit = _u;
    view->reduced_motion = _reduced_motion;
    view->rescue_power = RescueJourney::summary(_journey_routes, _session).routes;
    // An empty session has no seed to read, so the picture keeps its defaults.
    if (!_session.empty()) {
        view->set_ball_parameters(EscapeModel::parameters(_session["seed"].get<qint64>()));
        for (int t = 0; t < 4; ++t) view->steps[size_t(t)] = steps_of(_session, t);
        view->escaped = flag_of(_session, "escaped");
    }
    if (interactive) {
        const int token = _nonce;
        // Capturing the raw pointer is sound because the view is also the sender: the connection
        // ends when the view does. Topics 0 to 3 are the clue stations and 4 is the door, as
        // _station_view maps them.
        connect(view, &EscapeRoomView::selected, this, [this, token, view](int topic) {
            if (_can_press(token, view)) _select(topic);
        });
    } else {
        // Five pins, one for each of the four stations and one for the door. The lobby shows the
        // room only as a picture, so they are hidden and no selection is connected.
        for (int i = 0; i < 5; ++i) view->pin(i)->hide();
    }
    _room_view = view;
    return view;
}

// --- the shared mechanics -------------------------------------------------------------------------

void EscapeGame::_clear(const QString& view) {
    // Stays set after a successful departure to the route lab; drawing a view on return makes the
    // journey button usable again.
    _journey_leaving = false;
    // Raised before anything is removed, so a click or delayed scroll that still belongs to the
    // old view no longer matches.
    ++_nonce;
    _screen = view;
    _confirmed = false;
    _topic = -1;
    // From here on the pointers into the old view are dropped before its columns are emptied, so
    // nothing can reach a widget that is about to go.
    _room_view = nullptr;
    _burst_shown = false;
    _options.clear();
    _hint_button = nullptr;
    _hint_label = nullptr;
    _feedback = nullptr;
    _feedback_title = nullptr;
    _feedback_text = nullptr;
    _feedback_maths = nullptr;
    _next_button = nullptr;
    _note = nullptr;
    _dials = {};
    _code = nullptr;
    _door_message = nullptr;
    // The scroll area outlives the views; without this a new view would open at the offset where
    // the last one was left.
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
    empty_column(_art_column);
    empty_column(_body_column);
    empty_column(_footer_column);
    _body_column->addStretch(1);  // a short view keeps its controls at the top
}

void EscapeGame::_set_title(const QString& title, const QString& status) {
    _title->setText(title);
    _status->setText(status);
}

EscapeRoomView* EscapeGame::room_view() const { return _room_view; }

QString EscapeGame::title() const { return _title ? _title->text() : QString(); }
QString EscapeGame::status() const { return _status ? _status->text() : QString(); }

// Inserts before the last item, which is the stretch that _clear put there: with only the stretch
// the index is 0, after one widget it is 1. Calling this on a column without that stretch would
// break the order. The show() is explicit because a child added to an already visible parent
// starts out hidden.
void EscapeGame::_add(QWidget* w) {
    _body_column->insertWidget(_body_column->count() - 1, w);
    w->show();
}

void EscapeGame::_add_footer(QWidget* w) {
    _footer_column->addWidget(w);
    w->show();
}

// Not a plain test: on false it has already reloaded the session for the current context and drawn
// the lobby. A caller must return at once, since its view, its tokens and whatever it read from
// the old session are gone.
bool EscapeGame::_valid_context() {
    if (EscapeModel::available() && EscapeModel::context() == _context) return true;
    _context = EscapeModel::context();
    _session = EscapeModel::load_session();
    _journey_routes = RouteLabModel::completed();
    _lobby();
    return false;
}

// _save_ok always describes the latest attempt. A failure does not undo the change in memory; the
// room then shows a notice, _journey_to refuses to leave with a session that is not stored, and
// _reload keeps the one in memory.
void EscapeGame::_persist() { _save_ok = EscapeModel::store(_session); }

void EscapeGame::_save_notice() {
    if (_save_ok) return;
    QLabel* note = _label(QStringLiteral("تعذّر الحفظ على الجهاز. تقدّم هذه الجلسة موجود في الذاكرة فقط."), 14);
    note->setObjectName(QStringLiteral("EscapeSaveNotice"));
    _add(note);
    KitButton* retry = _button(QStringLiteral("أعيد محاولة الحفظ"), false, [this] { _retry_save(); });
    retry->setObjectName(QStringLiteral("EscapeRetrySave"));
    _add(retry);
}

// Redrawing the room is what removes the notice after a success, or shows it again after another
// failure.
void EscapeGame::_retry_save() {
    if (!_valid_context()) return;
    _persist();
    _room();
}

bool EscapeGame::_door_open() const { return flag_of(_session, "escaped"); }

// An empty session counts as zero clues without asking the model.
int EscapeGame::_clues() const { return _session.empty() ? 0 : EscapeModel::solved(_session); }

// Checked each time a view is drawn, so the journey buttons depend on whether that screen is
// registered at that moment.
bool EscapeGame::_route_lab_exists() const {
    return ScreenRegistry::instance().exists(RescueJourney::SCENES.value(QStringLiteral("route")));
}

// --- the lobby ------------------------------------------------------------------------------------

void EscapeGame::_lobby() {
    _clear(QStringLiteral("lobby"));
    _set_title(QStringLiteral("الهروب من القسم"), QStringLiteral("ملف 01 · أربعة أدلة، باب واحد"));
    // Asks the model directly instead of calling _valid_context. That method draws the lobby
    // whenever the room is unavailable, so calling it from here would recurse without end.
    if (!EscapeModel::available()) {
        _add(_label(QStringLiteral("هذه الغرفة مخصّصة للثالثة ثانوي: رياضيات، تقني رياضي وعلوم تجريبية. لا تغيّر تقدّم "
                                   "بقية المستويات.")));
        KitButton* back = _button(QStringLiteral("العودة"), true, [this] { _exit(); });
        back->setObjectName(QStringLiteral("EscapeLeave"));
        _add_footer(back);
        return;
    }
    _add(_label(QStringLiteral("الحصّة الأخيرة"), 14, true));
    _add(_label(QStringLiteral("أنقذ أرشيف القسم.\nالفكرة تفتح القفل."), 26));
    _add(_make_room_view(false));
    QVBoxLayout* column = nullptr;
    QWidget* about = _panel(&column);
    column->addWidget(_label(QStringLiteral("غرفة تفاعلية · مراجعة 3AS"), 20));
    column->addWidget(_label(QStringLiteral("أغلق نظام الأرشيف أبوابه. أعد بناء رمز الإنقاذ من السبورة والشاشة والمكتب "
                                            "والخزانة؛ كل فكرة صحيحة تقرّبك من فتح الباب.")));
    column->addWidget(_label(QStringLiteral("نهايات، مشتقات، تكامل واحتمالات. اختر فقط محوراً درستَه؛ لا تُقدّمك اللعبة "
                                            "تلقائياً في البرنامج. يمكن حفظ المحاولة والعودة لاحقاً."),
                             14, true));
    _add(about);
    _add(_label(QStringLiteral("لا عدّ تنازلي، ولا خسارة أرواح. التلميح يساعدك على الفهم ولا يفتح القفل نيابةً عنك."), 14,
                true));
    _story_panel();
    _add(_reduced_switch());

    // Until the first step is solved the mission can still be picked, even if a session was
    // already stored by an earlier visit. After that only continuing is offered.
    if (_session.empty() || all_steps_zero(_session)) {
        _add(_label(QStringLiteral("اختر رحلتك: استطلاع قصير بدليلين، أو إنقاذ كامل بأربعة أدلة. ترتيب الألغاز من اختيارك.")));
        QWidget* challenge = _panel(&column);
        challenge->setObjectName(QStringLiteral("EscapeChallengePanel"));
        column->addWidget(_label(QStringLiteral("تحدي المحقق · اختياري"), 20));
        column->addWidget(_label(QStringLiteral("100 نقطة لكل خطوة مكتملة، و25 إضافية إذا حُلّت من أول محاولة دون تلميح. لا "
                                                "مؤقّت. سجل محلي لنفسك؛ لا لاعب آخر."),
                                 14, true));
        // The challenge is always the full rescue: goal 4 with the challenge flag on. The two
        // footer buttons pass false, so choosing one of them before any step is solved also
        // switches an earlier challenge off.
        KitButton* compete = _button(QStringLiteral("أنافس أفضل نتيجتي · إنقاذ كامل"), false, [this] { _enter(4, true); });
        compete->setObjectName(QStringLiteral("EscapeChallenge"));
        column->addWidget(compete);
        _add(challenge);
        KitButton* survey = _button(QStringLiteral("استطلاع قصير · اجمع دليلين"), false, [this] { _enter(2, false); });
        survey->setObjectName(QStringLiteral("EscapeSurvey"));
        _add_footer(survey);
        KitButton* rescue = _button(QStringLiteral("مهمة الإنقاذ · افتح الأرشيف"), true, [this] { _enter(4, false); });
        rescue->setObjectName(QStringLiteral("EscapeRescue"));
        _add_footer(rescue);
    } else {
        _add(_label(EscapeModel::mission_text(_session)));
        // An open door is named as such; otherwise the label carries the clue count, so with 2
        // solved stations it reads 2 of 4.
        const QString label = _door_open() ? QStringLiteral("أستعرض الغرفة المفتوحة")
                                           : QStringLiteral("أتابع الاستكشاف · %1 من 4 أدلة").arg(_clues());
        // The arguments have no effect here, because _enter leaves goal and challenge alone once a
        // step has been solved.
        KitButton* go_on = _button(label, true, [this] { _enter(4, false); });
        go_on->setObjectName(QStringLiteral("EscapeContinue"));
        _add_footer(go_on);
    }
    KitButton* leave = _button(QStringLiteral("خروج إلى الألعاب"), false, [this] { _exit(); });
    leave->setObjectName(QStringLiteral("EscapeLeave"));
    _add(leave);
}

// Both halves of the story come from one summary of the cached route results and this session. The
// cache is refreshed together with the session in ready, _valid_context and _reload, so the two
// describe the same moment.
void EscapeGame::_story_panel() {
    const JourneySummary summary = RescueJourney::summary(_journey_routes, _session);
    QVBoxLayout* column = nullptr;
    QWidget* panel = _panel(&column);
    panel->setObjectName(QStringLiteral("EscapeStoryPanel"));
    column->addWidget(_label(QStringLiteral("قصة واحدة · الأرشيف والمنارة"), 20));
    column->addWidget(_label(RescueJourney::status_text(summary), 14, true));
    column->addWidget(_progress(summary.maximum, summary.total));
    column->addWidget(_label(QStringLiteral("أدلة القسم تعيد خطة الإنقاذ، ومحطات المسارات توصل الطاقة. تستطيع التبديل "
                                            "والعودة إلى أدلتك دون فقدانها."),
                             14, true));
    column->addWidget(_label(RescueJourney::pair_text(summary)));
    if (summary.complete) column->addWidget(_label(QStringLiteral("وسام فريق الإنقاذ: أنقذت الأرشيف وأضأت المنارة!"), 18));
    // Offered only while the route lab's screen exists: a refused navigation would leave a
    // hand-off pending behind a button that goes nowhere.
    if (_route_lab_exists()) {
        KitButton* go = _button(QStringLiteral("أخرج للمنارة · أصمّم مسار الإمداد"), true,
                                [this] { _journey_to(RescueJourney::next_route(_journey_routes)); });
        go->setObjectName(QStringLiteral("EscapeToRouteLab"));
        column->addWidget(go);
    }
    _add(panel);
}

void EscapeGame::_enter(int goal, bool challenge) {
    // Suspension is tested first, so a call in the background cannot trigger the redraw that a
    // failed _valid_context performs.
    if (_suspended || !_valid_context()) return;
    if (_session.empty()) _session = EscapeModel::fresh(random_seed());
    // Goal and challenge are written only while no step is solved. Afterwards the stored mission
    // stands, and _raise_goal is the way to change the goal.
    if (all_steps_zero(_session)) {
        // Anything other than 2 becomes 4, so these are the only goals written here.
        _session["goal"] = goal == 2 ? 2 : 4;
        _session["challenge"] = challenge;
    }
    _persist();
    _room();
}

// --- the room -------------------------------------------------------------------------------------

void EscapeGame::_room() {
    // With no session the current view stays as it is. When the context changed, the lobby has
    // already been drawn and must not be replaced by a room.
    if (_session.empty() || !_valid_context()) return;
    const int clues = _clues();
    const int goal = int_of(_session, "goal", 4);
    const bool open = _door_open();
    _clear(QStringLiteral("room"));
    _set_title(QStringLiteral("الغرفة الأخيرة"), QStringLiteral("%1 من 4 أقفال محلولة · اضغط دائرة في الغرفة").arg(clues));
    // The picture goes into the art area above the scroll area, so it stays in sight while the
    // body scrolls.
    _art_column->addWidget(_make_room_view(true));
    _room_view->show();

    const int power = RescueJourney::summary(_journey_routes, _session).routes;
    QVBoxLayout* column = nullptr;
    QWidget* mission = _panel(&column);
    mission->setObjectName(QStringLiteral("EscapeMissionPanel"));
    column->addWidget(_label(EscapeModel::mission_text(_session), 18));
    column->addWidget(_label(QStringLiteral("طاقة المنارة: %1/6 محطات من مهندس المسارات").arg(power), 14, true));
    // Clues beyond the goal are capped: with a goal of 2 and 3 clues the bar shows 2 of 2.
    column->addWidget(_progress(goal, std::min(clues, goal)));
    _add(mission);

    if (flag_of(_session, "challenge")) {
        // The maximum of 1500 is 4 stations times 3 steps, 12 steps in all, each worth 100 points
        // plus the 25 for a first try without a hint: 12 x 125.
        QLabel* score = _label(QStringLiteral("نقاط التحدي: %1 من 1500 · الأفضل المحلي: %2")
                                   .arg(EscapeModel::challenge_score(_session))
                                   .arg(EscapeModel::best_score()),
                               14, true);
        score->setObjectName(QStringLiteral("EscapeScore"));
        _add(score);
    }
    // The short mission is complete. This state takes the place of the next-step text and also
    // holds back the suggestion below, so the offer to raise the goal stands alone.
    const bool explored = goal == 2 && clues >= 2;
    if (explored) {
        QLabel* medal = _label(QStringLiteral("وسام المستكشف! أنجزت هدف الدليلين."), 20);
        medal->setObjectName(QStringLiteral("EscapeExplorerMedal"));
        _add(medal);
        KitButton* raise = _button(QStringLiteral("أرفع الهدف: إنقاذ الأرشيف كاملًا"), true, [this] { _raise_goal(); });
        raise->setObjectName(QStringLiteral("EscapeRaiseGoal"));
        _add(raise);
    } else if (!open) {
        // Four clues do not open the door by themselves; escaped is a separate flag, so this text
        // covers the stretch between the last clue and the door code.
        _add(_label(clues == 4 ? QStringLiteral("الأدلة الأربعة جاهزة! ركّب رمز الباب لإنقاذ الأرشيف.")
                               : QStringLiteral("خطوتك التالية: اختر قفلًا غير مكتمل، افهم دليله ثم جرّب الحل."),
                    14, true));
    }

    const int next = EscapeModel::next_topic(_session);
    // A negative value means the model has no station to suggest.
    if (next >= 0 && !explored) {
        const QString name = EscapeModel::NAMES.value(next);
        // A station with at least one solved step is offered as something to finish, an untouched
        // one as a place to start.
        const QString label = steps_of(_session, next) > 0 ? QStringLiteral("أكمل دليلي: ") + name
                                                           : QStringLiteral("اقتراح البداية: ") + name;
        KitButton* suggest = _button(label, false, [this, next] { _select(next); });
        suggest->setObjectName(QStringLiteral("EscapeSuggestion"));
        _add(suggest);
        _add(_label(QStringLiteral("اقتراح فقط؛ تستطيع اختيار أي قفل درستَ محوره."), 14, true));
    }

    if (open) {
        _add(_label(QStringLiteral("تم إنقاذ الأرشيف! أحسنت الربط!"), 24));
        _add(_label(QStringLiteral("أكملت 12 خطوة وربطت الأفكار. اختر فكرة واشرحها دون النظر إلى التصحيح؛ الشرح يثبّت "
                                   "فهمك.")));
        if (_route_lab_exists()) {
            KitButton* go = _button(QStringLiteral("الأرشيف آمن · أوصل الطاقة إلى المنارة"), true,
                                    [this] { _journey_to(RescueJourney::next_route(_journey_routes)); });
            go->setObjectName(QStringLiteral("EscapeToRouteLab"));
            _add(go);
        }
    } else {
        _add(_label(QStringLiteral("أين تبدأ البحث؟"), 20));
        _add(_label(QStringLiteral("المواقع المرقّمة تفاعلية؛ افحص الدليل وجرّب فكرته بصرياً قبل الحل. يمكنك اختيار "
                                   "الترتيب."),
                    14, true));
    }

    auto* stations = new QWidget;
    stations->setObjectName(QStringLiteral("EscapeStations"));
    auto* grid = new QGridLayout(stations);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(_px(8));
    for (int t = 0; t < 4; ++t) {
        const int done = steps_of(_session, t);
        // The digit is shown only from 3 solved steps on; before that the button shows progress,
        // such as 2 of 3. The digit is worked out again from the seed instead of being read from
        // the session.
        const QString state = done >= 3 ? QStringLiteral("الدليل: ") +
                                                  QString::number(EscapeModel::puzzle(_session["seed"].get<qint64>(), t).digit)
                                              : QStringLiteral("%1 من 3 خطوات").arg(done);
        KitButton* station = _button(QStringLiteral("%1 · %2\n%3").arg(t + 1).arg(EscapeModel::NAMES.value(t), state), false,
                                     [this, t] { _select(t); });
        station->setObjectName(QStringLiteral("EscapeStation%1").arg(t));
        station->setMinimumWidth(_px(128));
        // Two per row: stations 0 and 1 fill row 0, stations 2 and 3 row 1. The equal column
        // stretches below keep both halves the same width when the texts differ in length.
        grid->addWidget(station, t / 2, t % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    _add(stations);

    _save_notice();
    KitButton* notebook = _button(QStringLiteral("دفتر الأدلة"), false, [this] {
        // _show performs no checks of its own, so this button tests the context first, as _select
        // does for the stations. The -1 stands for no topic.
        if (_valid_context()) _show(QStringLiteral("notebook"), -1);
    });
    notebook->setObjectName(QStringLiteral("EscapeNotebook"));
    _add(notebook);
    _add(_reduced_switch());
    if (open) {
        // Offered only with the door open, the same condition that _restart and _confirm_restart
        // test again.
        KitButton* restart = _button(QStringLiteral("غرفة جديدة بأرقام مختلفة"), false, [this] { _restart(); });
        restart->setObjectName(QStringLiteral("EscapeRestart"));
        _add(restart);
    }
    // Topic 4 leads to the door view in both states; only the wording changes once the door is
    // open.
    KitButton* door = _button(open ? QStringLiteral("أراجع الأدلة الأربعة") : QStringLiteral("أتفحّص قفل الباب"), true,
                              [this] { _select(4); });
    door->setObjectName(QStringLiteral("EscapeDoor"));
    _add_footer(door);
}

// Changes only the goal, so solved steps and the challenge flag carry over. With 2 clues the room
// then shows 2 of 4 instead of a completed mission.
void EscapeGame::_raise_goal() {
    if (!_valid_context() || _session.empty()) return;
    _session["goal"] = 4;
    _persist();
    _room();
}

// Decides by progress: a station with 3 steps opens its clue, one with 0 to 2 opens the
// inspection. Any topic outside 0 to 4 gives an empty name, which _select ignores.
QString EscapeGame::_station_view(int topic) const {
    if (topic == 4) return QStringLiteral("door");
    if (topic < 0 || topic > 3) return {};
    return steps_of(_session, topic) >= 3 ? QStringLiteral("clue") : QStringLiteral("inspect");
}

void EscapeGame::_select(int topic) {
    // The context test comes before _station_view, so the step count is read from a session that
    // belongs to the current context.
    if (_suspended || !_valid_context()) return;
    const QString view = _station_view(topic);
    // The door belongs to no single station, so it is passed on as -1 like the notebook.
    if (!view.isEmpty()) _show(view, topic == 4 ? -1 : topic);
}

void EscapeGame::_show(const QString& view, int topic) {
    // When this hook is set it receives every view request and the built-in views below are
    // skipped. Without it an unknown name does nothing and the current view stays.
    if (open_view) return open_view(this, view, topic);
    if (view == QLatin1String("inspect")) _inspect(topic);
    else if (view == QLatin1String("brief")) _brief(topic);
    else if (view == QLatin1String("clue")) _clue(topic);
    else if (view == QLatin1String("door")) _door();
    else if (view == QLatin1String("notebook")) _notebook();
}

// --- the restart ----------------------------------------------------------------------------------

void EscapeGame::_restart() {
    // Only an opened room may be replaced. This view just asks: the session is neither changed nor
    // stored until _confirm_restart runs.
    if (_session.empty() || !_door_open() || !_valid_context()) return;
    _clear(QStringLiteral("restart"));
    _set_title(QStringLiteral("ملف جديد"), QStringLiteral("تأكيد إعادة الغرفة"));
    _add(_label(QStringLiteral("هل تريد ألغازاً بأرقام مختلفة؟"), 24));
    _add(_label(QStringLiteral("ستُستبدل أدلة هذه الغرفة فقط لهذه الشعبة. لن تتغيّر دروسك أو نقاطك أو إنجازات الألعاب "
                               "الأخرى.")));
    KitButton* yes = _button(QStringLiteral("نعم، أفتح ملفاً جديداً"), true, [this] { _confirm_restart(); });
    yes->setObjectName(QStringLiteral("EscapeRestartYes"));
    _add_footer(yes);
    KitButton* keep = _button(QStringLiteral("أحتفظ بالغرفة الحالية"), false, [this] { _room(); });
    keep->setObjectName(QStringLiteral("EscapeRestartKeep"));
    _add_footer(keep);
}

void EscapeGame::_confirm_restart() {
    // Repeats the conditions of the question and also requires that it is still on screen, because
    // this step discards the current room.
    if (_screen != QLatin1String("restart") || !_valid_context() || !_door_open()) return;
    const QString old_code = EscapeModel::code(_session);
    json renewed;
    // Draws seeds until the door code differs from the old one, so the code the player already
    // knows cannot open the new room. The variable is declared outside the loop because the
    // condition reads it.
    do renewed = EscapeModel::fresh(random_seed());
    while (EscapeModel::code(renewed) == old_code);
    _session = renewed;
    _persist();
    // Goes to the lobby rather than the room, because that is where a goal and challenge mode are
    // chosen.
    _lobby();
}

// --- the rescue story -----------------------------------------------------------------------------

void EscapeGame::_journey_to(int index) {
    // Compares the context directly instead of through _valid_context, so a refusal here leaves
    // the current view untouched.
    if (_suspended || _journey_leaving || !EscapeModel::available() || EscapeModel::context() != _context) return;
    // Leaving now would risk progress that exists only in memory, so the player is told in the
    // status line and stays.
    if (!_session.empty() && !_save_ok) {
        _status->setText(QStringLiteral("تعذّر الحفظ؛ أعد محاولة الحفظ قبل الانتقال حتى لا تفقد أدلتك."));
        return;
    }
    // The hand-off is placed before navigating, so that it is waiting when the other screen opens.
    if (!RescueJourney::request(QStringLiteral("route"), index)) return;
    // Set before the scene change so that a second call during it is turned away by the test at
    // the top.
    _journey_leaving = true;
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav || nav->change_scene(RescueJourney::SCENES.value(QStringLiteral("route")), true) != NavStatus::Success) {
        // Nobody will take it: a refused navigation leaves no hand-off behind.
        RescueJourney::take(QStringLiteral("route"));
        // The player is still here, so the button has to work again.
        _journey_leaving = false;
    }
}

void EscapeGame::_follow_handoff() {
    // Taken before any other test, so the hand-off is used up even when it cannot be followed and
    // does not reappear on a later visit. A negative topic means there was none.
    const int topic = RescueJourney::take(QStringLiteral("escape"));
    if (topic < 0 || _suspended || !_valid_context()) return;
    // A player arriving from the route lab may never have started a room; one is created and
    // stored so that the station has a seed to work from.
    if (_session.empty()) {
        _session = EscapeModel::fresh(random_seed());
        _persist();
    }
    // Unlike a press on a station, which opens the inspection, an unfinished station reached this
    // way opens its brief.
    _show(steps_of(_session, topic) >= 3 ? QStringLiteral("clue") : QStringLiteral("brief"), topic);
}

// --- back, leaving and coming back ----------------------------------------------------------------

bool EscapeGame::consume_system_back() {
    // False tells the caller that there is nothing left to step back to inside this screen, so it
    // should leave it.
    if (_screen == QLatin1String("lobby") || _leaving) return false;
    // One level at a time: the room goes back to the lobby and the other views go back to the
    // room. If the context changed, _valid_context has already drawn the lobby, and the press
    // still counts as handled.
    if (_screen == QLatin1String("room") || _session.empty()) _lobby();
    else if (_valid_context()) _room();
    return true;
}

void EscapeGame::_back() {
    if (!consume_system_back()) _exit();
}

void EscapeGame::_exit() {
    if (_leaving) return;
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (nav) {
        // _leaving stays false on this path, so the controls keep working if the screen remains,
        // and hideEvent can still note that it was hidden.
        nav->go_back();
        return;
    }
    // Without the navigation service nothing could take the screen away but the home hub's path.
    _leaving = true;
    Services::invoke(QStringLiteral("UIFX"), "go_home");
}

void EscapeGame::hideEvent(QHideEvent* event) {
    Screen::hideEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimised,
    // and do not count as leaving the screen. Only a hide from within the application, after the
    // screen was entered, asks for a reload.
    if (has_entered() && !event->spontaneous() && !_leaving) _hidden = true;
}

void EscapeGame::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // The first show finds the flag unset, so it does not repeat the loading done in ready.
    if (!_hidden) return;
    _hidden = false;
    _reload();
}

void EscapeGame::_reload() {
    // Back from the history: a second room opened through the rescue story may have stored
    // progress since, which an older session in memory must never overwrite.
    // Progress that could not be stored lives only in memory: it is kept, with its save notice.
    if (_screen.isEmpty() || Node::is_queued_for_deletion(this) || !_save_ok) return;
    _context = EscapeModel::context();
    _session = EscapeModel::load_session();
    _journey_routes = RouteLabModel::completed();
    // The exact view is not restored: a station, the notebook or the restart question all come
    // back as the room, because the reloaded session may no longer match what they showed.
    if (_screen == QLatin1String("lobby") || _session.empty() || !EscapeModel::available()) _lobby();
    else _room();
}
