/*
 * Builds the frame of the route lab screen and moves it between its notice, lobby and brief views,
 * from where the learner enters a mission. ready sets the unit, builds the fixed shell and opens
 * the lobby, and one frame later it follows a station request left by the escape room. A view
 * change goes through _clear, which raises _token and empties the columns; the view then fills
 * them from the small builders (_label, _button, _panel). Callbacks keep the token of their view
 * and compare it with _token before acting, so _clear has to run before new controls are made.
 * _suspended blocks presses while the app is in the background.
 */
#include "escape/RouteLabGame.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "escape/EscapeKit.h"
#include "escape/EscapeLook.h"
#include "escape/EscapeModel.h"
#include "escape/RescueJourney.h"
#include "escape/RouteLabBoard.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/ZoomController.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;
using namespace EscapeLook;
using EscapeKit::box;
using EscapeKit::empty_column;

namespace {

const QColor SELECTED(0x2b, 0x4a, 0x5e);

}  // namespace

void RouteLabGame::register_screen() {
    ScreenRegistry::instance().add(PATH, [](QWidget* parent) { return new RouteLabGame(parent); });
}

// Sets just the name and the right-to-left direction; the controls are built in ready, once the
// unit is known.
RouteLabGame::RouteLabGame(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("RouteLabGame"));
    setLayoutDirection(Qt::RightToLeft);
}

// --- start ----------------------------------------------------------------------------------------

void RouteLabGame::ready() {
    // The unit comes first because _px multiplies by _u, and the font and the shell below are
    // sized through _px.
    _u = EscapeKit::ui_unit(this);
    Node::add_to_group(this, ZoomController::NO_ZOOM_GROUP);
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        // The signals report later changes, so a screen opened while the app is already in the
        // background has to read the state here. Without the service _suspended stays false and
        // presses are accepted.
        _suspended = lifecycle->is_backgrounded();
        connect(lifecycle, &AppLifecycle::app_paused, this, [this] { _pause(); });
        connect(lifecycle, &AppLifecycle::app_resumed, this, [this] { _resume(); });
    }
    setFont(PageKit::font(_px(16)));  // the packaged Arabic face for every control of the screen
    _build_shell();
    _lobby();
    // The request is followed one frame after the lobby is up, so _brief replaces a finished view.
    // The guarded pointer covers a screen destroyed before that frame.
    QPointer<RouteLabGame> self(this);
    FrameClock::instance().next_frame(this, [self] {
        if (self) self->_follow_handoff();
    });
}

int RouteLabGame::_px(double size) const { return std::max(1, int(std::lround(size * _u))); }

// Lays out header, canvas, scrolling body and footer from top to bottom. The body has the stretch
// factor of 1 and takes the spare height. These widgets outlive the views: _clear empties the
// three inner columns, while the headline is kept and gets new text from the next view. It must
// run before _clear and _add, which use the columns without a null test.
void RouteLabGame::_build_shell() {
    QVBoxLayout* column = EscapeKit::shell_column(this, BACKGROUND, _px(16), _px(16), _px(12));

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("RouteLabHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    _headline = PageKit::label(QStringLiteral("مهندس المسارات"), _px(22), true, INK, header);
    _headline->setObjectName(QStringLiteral("RouteLabHeadline"));
    row->addWidget(_headline, 1);
    column->addWidget(header);

    _canvas = new QWidget(this);
    _canvas->setObjectName(QStringLiteral("RouteLabCanvas"));
    _canvas_column = new QVBoxLayout(_canvas);
    _canvas_column->setContentsMargins(0, 0, 0, 0);
    _canvas_column->setSpacing(_px(4));
    column->addWidget(_canvas);

    const PageKit::ScrollBody scroll = PageKit::scroll_body(this, _px(12));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("RouteLabScroll"));
    _body = scroll.body;
    _body->setObjectName(QStringLiteral("RouteLabBody"));
    _body_column = scroll.column;
    _body_column->setContentsMargins(_px(8), 0, _px(8), 0);
    column->addWidget(_scroll, 1);

    _footer = new QWidget(this);
    _footer->setObjectName(QStringLiteral("RouteLabFooter"));
    _footer_column = new QVBoxLayout(_footer);
    _footer_column->setContentsMargins(0, 0, 0, 0);
    _footer_column->setSpacing(_px(8));
    column->addWidget(_footer);
}

// --- building blocks ------------------------------------------------------------------------------

QLabel* RouteLabGame::_label(const QString& text, int size, bool muted) {
    // The heading test uses the size before scaling, so a label of 20 counts as a heading at a
    // small unit too.
    QLabel* label = PageKit::label(text, _px(size), size >= 20, muted ? MUTED : INK);
    label->setObjectName(QStringLiteral("RouteLabText"));
    // Qt lays a wrapped right-to-left line's trailing blank at its right end, pushing the line one
    // blank past the label's left edge; a blank of room there keeps its last letter visible.
    label->setContentsMargins(QFontMetrics(label->font()).horizontalAdvance(QLatin1Char(' ')), 0, 0, 0);
    return label;
}

// The common gate for a press. A control of an earlier view can still deliver a click while its
// deletion is queued, so the token and the deletion flags are tested as well as visibility. A null
// control is refused first, before it is dereferenced.
bool RouteLabGame::_can_press(int token, const QWidget* control) const {
    return control && control->isVisible() && control->isEnabled() && !Node::is_queued_for_deletion(control) &&
           !_suspended && token == _token && !Node::is_queued_for_deletion(this);
}

// Writes the whole look of a button as overrides, covering the same set of states and colours for
// the three styles, so a later call with another style leaves nothing of the former one. Primary
// has gold fill and dark-on-gold ink, Selected has its own fill with a gold line twice as wide,
// Plain has the secondary fill and line.
void RouteLabGame::_style(KitButton* b, Style style) {
    const QColor fill = style == Style::Primary ? GOLD : style == Style::Selected ? SELECTED : SECONDARY;
    const QColor line = style == Style::Plain ? SECONDARY_LINE : GOLD;
    const QColor ink = style == Style::Primary ? GOLD_INK : INK;
    const int radius = _px(12), border = std::max(1, _px(style == Style::Selected ? 2 : 1));
    const double margin = _px(10);
    Themes::set_stylebox_override(b, QStringLiteral("normal"), box(fill, line, border, radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("hover"), box(fill.lighter(108), line, border, radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("pressed"), box(fill.darker(118), line, border, radius, margin));
    // The focus box has a transparent fill and is just a frame, wider than the normal border.
    Themes::set_stylebox_override(b, QStringLiteral("focus"), box(QColor(0, 0, 0, 0), INK, _px(3), radius, margin));
    Themes::set_stylebox_override(b, QStringLiteral("disabled"),
                                  box(SECONDARY, SECONDARY_LINE, std::max(1, _px(1)), radius, margin));
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(b, QString::fromLatin1(name), ink);
    Themes::set_color_override(b, QStringLiteral("font_disabled_color"), MUTED);
    // Keeps the style readable on the widget as a number: Plain 0, Primary 1, Selected 2.
    b->setProperty("route_style", int(style));
    b->update();
}

// The button takes the token current at this moment. It must therefore be made after _clear; one
// made before would carry the old token and its presses would be dropped. The action runs when
// _can_press agrees at the time of the click.
KitButton* RouteLabGame::_button(const QString& text, Style style, std::function<void()> action) {
    auto* b = new KitButton(text);
    b->setObjectName(QStringLiteral("RouteLabButton"));
    b->setLayoutDirection(Qt::RightToLeft);
    b->set_autowrap(true);
    b->setMinimumHeight(_px(52));
    // Preferred lets the layout make the button narrower than its size hint, so that long text
    // wraps instead of widening the view. The vertical policy is kept as it was.
    QSizePolicy policy = b->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    b->setSizePolicy(policy);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), _px(16));
    b->setFont(PageKit::font(_px(16), style == Style::Primary));
    _style(b, style);
    const int token = _token;
    QPointer<KitButton> self(b);
    connect(b, &QAbstractButton::clicked, this, [this, token, self, action = std::move(action)] {
        if (_can_press(token, self)) action();
    });
    return b;
}

// Returns the panel for _add and writes its inner layout to *column, which must not be null.
// Callers reuse one variable for several panels, so after a call it points into the newest panel
// and widgets for the former one must already be in place.
QWidget* RouteLabGame::_panel(QVBoxLayout** column) {
    const PageKit::Card card = PageKit::card(box(PANEL, PANEL_LINE, std::max(1, _px(1)), _px(10), _px(16)), _px(12));
    card.panel->setObjectName(QStringLiteral("RouteLabPanel"));
    *column = card.column;
    return card.panel;
}

QWidget* RouteLabGame::_bar(int maximum, int value) {
    QProgressBar* bar = EscapeKit::progress(maximum, value, _px(8));
    bar->setObjectName(QStringLiteral("RouteLabProgress"));
    return bar;
}

MathTeXLabel* RouteLabGame::_maths(int size, const QColor& colour, int min_height) {
    auto* label = new MathTeXLabel;
    label->setObjectName(QStringLiteral("RouteLabMaths"));
    label->font_size = _px(size);
    label->font_override = QFont(QStringLiteral("DejaVu Sans"));
    label->halign = QStringLiteral("center");
    label->center_vertical = true;
    label->set_color(colour);
    label->setMinimumHeight(_px(min_height));
    return label;
}

// The slider counts whole steps from 0 to steps, not values of a parameter. At least one step is
// kept, so steps = 0 still gives the range 0 to 1 and the two ends never coincide. min_height is a
// design size and is scaled here.
QSlider* RouteLabGame::_slider(int steps, int min_height) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("RouteLabSlider"));
    slider->setLayoutDirection(Qt::LeftToRight);  // as the board's x axis
    slider->setRange(0, std::max(1, steps));
    slider->setMinimumHeight(_px(min_height));
    // The round knob: a light disc of radius 10 inside a gold ring reaching 13.
    slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:%1px;background:%2;border-radius:%1px;}"
                                         "QSlider::sub-page:horizontal{background:%3;border-radius:%1px;}"
                                         "QSlider::handle:horizontal{width:%4px;height:%4px;margin:-%5px 0;"
                                         "background:%6;border:%7px solid %3;border-radius:%8px;}")
                              .arg(_px(3))
                              .arg(PANEL_LINE.name(), GOLD.name())
                              .arg(_px(20))
                              .arg(_px(13) - _px(1))
                              .arg(INK.name())
                              .arg(_px(3))
                              .arg(_px(13)));
    return slider;
}

// Scrolls the body until target is in sight. A widget just added has no settled place until the
// layout has run, hence the wait of two frames. If the view changes, or the target is hidden or
// deleted meanwhile, nothing is scrolled.
void RouteLabGame::_reveal(QWidget* target) {
    const int token = _token;
    QPointer<QWidget> shown(target);
    QPointer<RouteLabGame> self(this);
    FrameClock::instance().next_frame(this, [self, token, shown] {
        if (!self) return;
        FrameClock::instance().next_frame(self, [self, token, shown] {
            if (self && shown && token == self->_token && shown->isVisible() && !Node::is_queued_for_deletion(shown))
                self->_scroll->ensureWidgetVisible(shown, 0, 0);
        });
    });
}

// --- change of view -------------------------------------------------------------------------------

void RouteLabGame::_clear(const QString& view) {
    // Takes down the current view and names the next. The token goes up first, so callbacks of the
    // old view are already stale while the rest is dismantled. Afterwards the pointers to view
    // controls are null and the run flags are false. _level and the headline are left alone; the
    // caller sets them.
    ++_token;
    _stop_animation();
    _running = false;
    _finish_pending = false;
    _leaving = false;
    _view = view;
    // The drag has to end while _board still points at the board, before the pointer is dropped
    // and the canvas emptied.
    if (_board) _board->cancel_drag();
    _board = nullptr;
    _launch_button = nullptr;
    _feedback = nullptr;
    _feedback_column = nullptr;
    _feedback_title = nullptr;
    _feedback_text = nullptr;
    _result_controls.clear();
    _status_line = nullptr;
    _help = nullptr;
    _sliders = {};
    _values = {};
    _steppers.clear();
    _choices.clear();
    _hint_button = nullptr;
    _guide_button = nullptr;
    _probe_slider = nullptr;
    _readings = {};
    _settings_column = nullptr;
    _settings_panel = nullptr;
    empty_column(_canvas_column);
    empty_column(_body_column);
    empty_column(_footer_column);
    _body_column->addStretch(1);  // a short view keeps its controls at the top
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
}

QString RouteLabGame::headline() const { return _headline ? _headline->text() : QString(); }

void RouteLabGame::_add(QWidget* w) {
    // Inserts before the trailing stretch that _clear leaves as the last item. With the stretch
    // alone count() is 1 and the widget goes to index 0, the next one to index 1, so widgets keep
    // the order of the calls.
    _body_column->insertWidget(_body_column->count() - 1, w);
    // A child added to a parent already on screen starts hidden. Showing it here makes it count as
    // visible at once for _can_press and _reveal.
    w->show();
}

void RouteLabGame::_add_footer(QWidget* w) {
    _footer_column->addWidget(w);
    w->show();
}

// --- the lobby ------------------------------------------------------------------------------------

void RouteLabGame::_lobby() {
    // Level −1 means that no mission is chosen; the reduced-motion switch below tests it. It is
    // set before the availability test, so the notice view has it too.
    _level = -1;
    if (!RouteLabModel::available()) {
        _clear(QStringLiteral("notice"));
        _headline->setText(QStringLiteral("مهندس المسارات"));
        _add(_label(QStringLiteral("النموذج الحالي مخصّص للثالثة ثانوي: رياضيات، تقني رياضي وعلوم تجريبية. اختر مستواك من "
                                   "حسابك دون تغيير تقدّمك.")));
        KitButton* home = _button(QStringLiteral("العودة للدروس"), Style::Primary, [] {
            if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(HOME, true);
        });
        home->setObjectName(QStringLiteral("RouteLabHome"));
        _add(home);
        return;
    }
    _clear(QStringLiteral("lobby"));
    _headline->setText(QStringLiteral("مهندس المسارات"));

    QVBoxLayout* column = nullptr;
    QWidget* hero = _panel(&column);
    hero->setObjectName(QStringLiteral("RouteLabHero"));
    column->addWidget(_label(QStringLiteral("مختبر 3AS · ست مهمات"), 14, true));
    column->addWidget(_label(QStringLiteral("أضئ منارة المدينة.\nأنت مهندس الإنقاذ."), 24));
    column->addWidget(_label(QStringLiteral("انقطعت الطاقة عن ست محطات. صمّم طريق روبوت الإمداد، توقّع ما سيحدث، ثم اختبر "
                                            "تصميمك. كل محطة ناجحة تعيد جزءًا من شبكة المنارة.")));
    _add(hero);

    // Both records are read once and shared by the count, the map, the journey panel and the
    // cards, so one lobby shows one consistent state. Later progress appears when the lobby is
    // rebuilt.
    const RouteCompletions done = RouteLabModel::completed();
    const json room = EscapeModel::load_session();
    // A level counts when it has a record and that record is marked done; a record alone is not
    // enough.
    int count = 0;
    for (const RouteLevel& l : RouteLabModel::LEVELS)
        if (done.contains(l.id) && done.value(l.id).done) ++count;
    QLabel* lit = _label(QStringLiteral("محطات أُضيئت: %1 من 6").arg(count));
    lit->setObjectName(QStringLiteral("RouteLabCount"));
    _add(lit);
    _add(_bar(6, count));
    if (count == RouteLabModel::COUNT) {
        QLabel* medal = _label(QStringLiteral("وسام مهندس الإنقاذ! أضأت الشبكة كاملة. جرّب تحدي الدقة لتحسين سجلك."), 18);
        medal->setObjectName(QStringLiteral("RouteLabMedal"));
        _add(medal);
    }

    // The empty test comes first because a null JSON value counts as empty, and calling value() on
    // null would throw. Without a session the lobby shows 0 clues and a closed door.
    const int clues = room.empty() ? 0 : EscapeModel::solved(room);
    const bool open = !room.empty() && room.value("escaped", false) == true;
    auto* map = new RouteLabMap;
    map->setObjectName(QStringLiteral("RouteLabMap"));
    // The fields are filled before setup, which builds the station buttons from completed, and
    // setup comes before _add, which shows the map.
    map->unit = _u;
    map->completed = done;
    map->archive_clues = clues;
    map->archive_open = open;
    map->setup();
    // Stations report through a signal of the map and do not pass through _can_press, so this
    // handler tests the token and the suspension itself. The same token is captured by the motion
    // switch further down.
    const int token = _token;
    connect(map, &RouteLabMap::station_selected, this, [this, token](int index) {
        if (token == _token && !_suspended) _brief(index);
    });
    _add(map);

    const int next = RouteLabModel::next_mission(done);
    // A negative index means there is nothing to suggest, and the button is left out.
    if (next >= 0) {
        KitButton* suggest = _button(QStringLiteral("هدفك التالي: ") + RouteLabModel::level(next).name, Style::Primary,
                                     [this, next] { _brief(next); });
        suggest->setObjectName(QStringLiteral("SuggestedStation"));
        _add(suggest);
    }
    _add(_label(QStringLiteral("اضغط محطة على الخريطة. كل تجربة صغيرة تبني مهارة أكبر؛ لا تحتاج أن تنجح من أول مرة."), 14,
                true));
    QLabel* archive = _label(QStringLiteral("اتصال الأرشيف: %1/4 أدلة · %2")
                                 .arg(clues)
                                 .arg(open ? QStringLiteral("الباب مفتوح") : QStringLiteral("الأدلة تصل من لعبة الهروب")),
                             14, true);
    archive->setObjectName(QStringLiteral("RouteLabArchive"));
    _add(archive);

    _journey_panel(done, room);

    _add(_label(QStringLiteral("اختر فكرة درستَها في القسم"), 20));
    for (int i = 0; i < RouteLabModel::COUNT; ++i) {
        const RouteLevel l = RouteLabModel::level(i);
        const bool is_done = done.contains(l.id) && done.value(l.id).done;
        QWidget* card = _panel(&column);
        card->setObjectName(QStringLiteral("RouteLabMission%1").arg(i));
        // The number is padded to two digits: i = 0 reads 01, i = 5 reads 06.
        column->addWidget(_label(QStringLiteral("%1 · %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(l.lesson), 14, true));
        column->addWidget(_label(l.name, 20));
        column->addWidget(_label(RouteLabModel::PURPOSES.value(i)));
        if (is_done)
            column->addWidget(_label(done.value(l.id).independent ? QStringLiteral("أُنجزت دون مثال محلول")
                                                                  : QStringLiteral("أُنجزت بمثال مرشد"),
                                     14));
        // A finished mission may have no positive best score; the score and its medal are then
        // both left out.
        const int best = done.value(l.id).best_score;
        if (is_done && best > 0) {
            column->addWidget(_label(QStringLiteral("أفضل تحدي محلي: %1 من 1000").arg(best), 14, true));
            column->addWidget(_label(RouteLabModel::accuracy_medal(best), 14));
        }
        // The first card is highlighted while its mission is still open; the other cards stay
        // plain, whatever their state.
        KitButton* go = _button(is_done ? QStringLiteral("أعيد التجربة") : QStringLiteral("أستكشف المهمة"),
                                i == 0 && !is_done ? Style::Primary : Style::Plain, [this, i] { _brief(i); });
        go->setObjectName(QStringLiteral("RouteLabExplore%1").arg(i));
        column->addWidget(go);
        _add(card);
    }

    QWidget* settings = _panel(&column);
    settings->setObjectName(QStringLiteral("RouteLabSettings"));
    // Kept as members so that _set_reduced can add its failure line inside this panel later.
    // _clear resets both.
    _settings_panel = settings;
    _settings_column = column;
    column->addWidget(_label(QStringLiteral("على راحتك"), 20));
    const bool reduced = RouteLabModel::reduced_motion();
    QCheckBox* toggle = EscapeKit::toggle(reduced ? QStringLiteral("تقليل الحركة: نعم") : QStringLiteral("تقليل الحركة: لا"),
                                          _px(16), _px(48), _px(10), _px(40), _px(22));
    toggle->setObjectName(QStringLiteral("RouteLabReducedMotion"));
    toggle->setChecked(reduced);
    QPointer<QCheckBox> self(toggle);
    // clicked arrives after the box has switched, so on is the new state and !on the one to
    // restore. setChecked emits toggled, not clicked, so restoring cannot re-enter this handler;
    // the blocker keeps toggled quiet as well.
    connect(toggle, &QAbstractButton::clicked, this, [this, token, self](bool on) {
        if (!self) return;
        if (token != _token || _suspended || _level != -1) {
            const QSignalBlocker quiet(self.data());
            self->setChecked(!on);  // a refused press leaves the switch as it was
            return;
        }
        self->setText(on ? QStringLiteral("تقليل الحركة: نعم") : QStringLiteral("تقليل الحركة: لا"));
        _set_reduced(on);
    });
    column->addWidget(toggle);
    column->addWidget(_label(QStringLiteral("لا يتقدّم الدرس تلقائياً. حفظ الإنجاز محلي لهذه الشعبة؛ هذه لعبة تدريب وليست "
                                            "اختباراً أو علامة مدرسية."),
                             14, true));
    KitButton* leave = _button(QStringLiteral("خروج إلى الألعاب"), Style::Plain, [this] { _exit(); });
    leave->setObjectName(QStringLiteral("RouteLabExit"));
    column->addWidget(leave);
    _add(settings);
}

void RouteLabGame::_set_reduced(bool on) {
    // Stops when the value was stored, or when no settings panel is on show to carry a message.
    if (RouteLabModel::set_reduced_motion(on) || !_settings_column) return;
    // The switch keeps its new position; the stored value stays as it was.
    QLabel* failed = _label(QStringLiteral("تعذّر حفظ الإعداد؛ حاول مجدداً."), 14);
    failed->setObjectName(QStringLiteral("RouteLabSettingFailed"));
    _settings_column->addWidget(failed);
    failed->show();
}

// Adds the panel of the joint story to the body. It works from the records the lobby has already
// read and must follow _clear, since its button takes the current token.
void RouteLabGame::_journey_panel(const RouteCompletions& done, const json& room) {
    const JourneySummary summary = RescueJourney::summary(done, room);
    QVBoxLayout* column = nullptr;
    QWidget* panel = _panel(&column);
    panel->setObjectName(QStringLiteral("JourneyPanel"));
    column->addWidget(_label(QStringLiteral("قصة واحدة · الأرشيف والمنارة"), 20));
    QLabel* status = _label(RescueJourney::status_text(summary), 14, true);
    status->setObjectName(QStringLiteral("JourneyStatus"));
    column->addWidget(status);
    column->addWidget(_bar(11, summary.total));
    column->addWidget(_label(QStringLiteral("داخل القسم تجمع أدلة الإنقاذ؛ خارجَه توصل الإمدادات. العب بأي ترتيب، وتقدّمك "
                                            "الحالي محسوب دون البدء من جديد."),
                             14, true));
    column->addWidget(_label(RescueJourney::pair_text(summary), 14));
    if (summary.complete) column->addWidget(_label(QStringLiteral("وسام فريق الإنقاذ: الأرشيف مفتوح والمنارة مضاءة!"), 18));
    // Offered only while the escape room's screen exists: a refused navigation would go nowhere.
    if (ScreenRegistry::instance().exists(RescueJourney::SCENES.value(QStringLiteral("escape")))) {
        // The clue is chosen now and held by the button, so a press asks for the clue that matched
        // the lobby when it was drawn.
        const int clue = RescueJourney::next_clue(room);
        KitButton* go = _button(QStringLiteral("أدخل القسم · أتابع الدليل المرتبط"), Style::Primary,
                                [this, clue] { _journey_to(clue); });
        go->setObjectName(QStringLiteral("JourneyToEscape"));
        column->addWidget(go);
    }
    _add(panel);
}

// --- the rescue story -----------------------------------------------------------------------------

void RouteLabGame::_journey_to(int clue) {
    // Leaves for the escape room with a clue as the hand-off. It is refused in the background,
    // during a run, while a departure is under way, or when the lab is not available to the
    // learner.
    if (_suspended || _running || _leaving || !RouteLabModel::available()) return;
    if (_view == QLatin1String("mission")) {
        // A mission opened under another year and stream may not hand over. An empty key passes,
        // as there is nothing to compare.
        if (!_mission_key.isEmpty() && _mission_key != RouteLabModel::key()) return;
        // After a failed save the learner is kept here and told to run the route again, because
        // leaving would lose the success.
        if (!_last_save_ok) {
            if (_feedback_text)
                _feedback_text->setText(_feedback_text->text() +
                                        QStringLiteral("\nأعد محاولة حفظ نجاحك بتشغيل المسار قبل الانتقال؛ تعذّر حفظ "
                                                       "الإنجاز السابق."));
            return;
        }
    }
    // The request is stored before the navigation, so the next screen can find it when it starts.
    // _leaving then blocks a second press; after a successful navigation it stays set until a
    // _clear.
    if (!RescueJourney::request(QStringLiteral("escape"), clue)) return;
    _leaving = true;
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // A missing navigation service is treated like a refusal, and the screen becomes usable again.
    if (!nav || nav->change_scene(RescueJourney::SCENES.value(QStringLiteral("escape")), true) != NavStatus::Success) {
        // Nobody will take it: a refused navigation leaves no hand-off behind.
        RescueJourney::take(QStringLiteral("escape"));
        _leaving = false;
    }
}

void RouteLabGame::_follow_handoff() {
    // The request is taken before it is tested, so one that is out of range or meets a suspended
    // screen is used up and does not return at the next opening. Valid stations run from 0 to
    // COUNT − 1.
    const int station = RescueJourney::take(QStringLiteral("route"));
    if (station < 0 || station >= RouteLabModel::COUNT || _suspended) return;
    _brief(station);
}

// --- the brief ------------------------------------------------------------------------------------

void RouteLabGame::_brief(int index) {
    // Shows the goal of one mission and offers its two modes. Availability is tested again because
    // the account may have changed since the lobby was built; _lobby then shows the notice. An
    // index out of range leaves the current view untouched.
    if (!RouteLabModel::available()) return _lobby();
    if (index < 0 || index >= RouteLabModel::COUNT) return;
    _clear(QStringLiteral("brief"));
    _level = index;
    _headline->setText(QStringLiteral("قبل الانطلاق"));
    const RouteLevel l = RouteLabModel::level(index);
    QVBoxLayout* column = nullptr;
    QWidget* panel = _panel(&column);
    panel->setObjectName(QStringLiteral("RouteLabBrief"));
    column->addWidget(_label(QStringLiteral("المهمة %1 من 6").arg(index + 1), 14, true));
    column->addWidget(_label(l.name, 24));
    column->addWidget(_label(QStringLiteral("المحور: ") + l.lesson, 20));
    column->addWidget(_label(l.objective));
    column->addWidget(_label(QStringLiteral("هل درستَ هذا المحور؟ إن لم تصل إليه بعد، اختر مهمة أخرى. هذه التجربة لا تحدّد "
                                            "ترتيب برنامجك الدراسي."),
                             16, true));
    column->addWidget(_label(QStringLiteral("هدف الرحلة: ") + RouteLabModel::PURPOSES.value(index), 18));
    column->addWidget(_label(QStringLiteral("اختر استراتيجيتك: تدريب حر، أو تحدي دقة أمام أفضل نتيجة لك على هذا الجهاز. لا "
                                            "مؤقت ولا منافس متصل."),
                             16, true));
    // States the scoring to the learner: success on run 1 gives 1000, on run 3 gives 800, on run 7
    // and later 400. It is fixed text, so a change of the scoring has to be made here too.
    column->addWidget(_label(QStringLiteral("التحدي: 1000 نقطة عند النجاح من أول تشغيل، ثم 100 أقل لكل تشغيل إضافي، بحد "
                                            "أدنى 400. التلميح مجاني؛ المثال المحلول يحوّل المحاولة إلى تدريب بلا رقم "
                                            "قياسي."),
                             14, true));
    _add(panel);
    // This button and the next open the same mission and differ in the challenge flag passed to
    // _mission.
    KitButton* train = _button(QStringLiteral("تدريب حر · أفهم وأجرّب"), Style::Primary,
                               [this, index] { _mission(index, false); });
    train->setObjectName(QStringLiteral("RouteLabTraining"));
    _add_footer(train);
    KitButton* challenge = _button(QStringLiteral("تحدي الدقة · أحسّن رقمي"), Style::Plain,
                                   [this, index] { _mission(index, true); });
    challenge->setObjectName(QStringLiteral("RouteLabChallenge"));
    _add_footer(challenge);
    KitButton* later = _button(QStringLiteral("ليس بعد — أختار مهمة أخرى"), Style::Plain, [this] { _lobby(); });
    later->setObjectName(QStringLiteral("RouteLabNotYet"));
    _add_footer(later);
}

// --- back, exit, pause ----------------------------------------------------------------------------

bool RouteLabGame::consume_system_back() {
    // Returns true when the step back was used here, which is the case in a brief or a mission:
    // both return to the lobby. False leaves it to the caller, also before the first view exists.
    if (_view == QLatin1String("lobby") || _view == QLatin1String("notice") || _view.isEmpty()) return false;
    _lobby();
    return true;
}

// Goes up one level per call: from a mission or a brief to the lobby, from the lobby or the notice
// out of the screen. Without the navigation service the home action is invoked by name.
void RouteLabGame::_exit() {
    if (_view != QLatin1String("lobby") && _view != QLatin1String("notice")) return _lobby();
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (nav) nav->go_back();
    else Services::invoke(QStringLiteral("UIFX"), "go_home");
}

// Freezes the view without closing it. A drag is cancelled because its release may not arrive in
// the background; a run keeps _running set and is merely marked as paused.
void RouteLabGame::_pause() {
    _suspended = true;
    if (_board) _board->cancel_drag();
    if (_running) _animation_paused = true;
}

void RouteLabGame::_resume() {
    _suspended = false;
    // A finish left waiting is carried out now. _suspended is already false, and the flag is
    // dropped before the call so the same finish cannot be taken twice. Passing the current _token
    // is sound because _clear drops a waiting finish, so it belongs to the view on show. Otherwise
    // a run still under way goes on.
    if (_finish_pending) {
        _finish_pending = false;
        _finish(_token);
    } else if (_running) {
        _animation_paused = false;
    }
}
