/*
 * Draws the games arcade overlay and runs its six built-in modes, next to the catalogue games it
 * launches. Each view is built from nothing into one column: _clear empties it and raises
 * _ui_epoch, which makes the old buttons' guarded presses void. Question modes share
 * _build_options, _take_answer and the two flags _question_locked and _question_resolved, so one
 * question takes one answer and one step forward. Every mode that is played out ends in _end_mode,
 * which pays XP, records the result and shows the result view with a retry.
 */
#include "quiz/GamesArcadeScreen.h"

#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "look/Palette.h"
#include "look/PageKit.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "quiz/QuizLook.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const char* const PAIR_ID = "pair_id";
// Property holding a math button's unconverted source. _mark reads it back to put a tick or cross
// in front, because such a button has an empty text of its own.
const char* const SOURCE = "source";
constexpr int BUTTON_MIN = 58;

const QString STOPWATCH = QStringLiteral("⏱️");
const QString DETECTIVE = QStringLiteral("🕵️");
const QString HUB_TITLE = QStringLiteral("🎮 ساحة التحدّي");

PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

QColor amber() { return QuizLook::light() ? QColor(0xA8, 0x65, 0x0A) : QColor(0xF5, 0xB9, 0x42); }
QColor blue() { return QColor(0x3B, 0x82, 0xF6); }

// Asks the filter service by method name. An absent service or method gives an empty string, which
// runner_allowed passes on as it is.
QString stream() {
    QObject* filter = Services::find(QStringLiteral("ContentFilter"));
    return filter && MetaCall::has_method(filter, "current_filiere")
               ? MetaCall::value(filter, "current_filiere", {}).toString()
               : QString();
}

// A math-runner entry is listed only where its own service says the runner runs; absent, never.
bool runner_allowed(const QString& id, const QString& year) {
    if (!id.startsWith(QLatin1String("math_runner_"))) return true;
    QObject* runner = Services::find(QStringLiteral("MathRunnerModel"));
    return runner && MetaCall::value(runner, "available", {year, stream()}, false).toBool();
}

// The last argument is the fallback, so a service that is not registered, or gives no answer,
// counts as unavailable.
bool service_available(const char* name) {
    QObject* model = Services::find(QString::fromLatin1(name));
    return model && MetaCall::value(model, "available", {}, false).toBool();
}

bool secondary(const QString& year) { return year == QLatin1String("2AS") || year == QLatin1String("3AS"); }

// Empties a layout from the front until takeAt returns null. Widgets are detached and freed later,
// nested layouts are emptied by recursion, and spacers need nothing but the delete below.
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once, so nothing looks the old content up; freed once its own
            // press (which may be running) has returned.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear_layout(inner);
        }
        // For a nested layout the item is the layout object itself, so this also frees the layout
        // just emptied. For a widget it frees only the wrapper, not the widget.
        delete item;
    }
}

// Null for a plain text button. _mark uses that result to tell the two kinds of button apart.
MathTeXLabel* formula_of(QAbstractButton* b) { return b ? b->findChild<MathTeXLabel*>(QStringLiteral("Formula")) : nullptr; }

// FNV-1a over the day's text: stable across builds and runs.
quint32 day_hash(const QString& day) {
    quint32 h = 2166136261u;
    // The cast to quint8 keeps UTF-8 bytes above 127 from being sign-extended into the upper bits.
    // The product wraps modulo 2^32, which is defined for unsigned values and part of the hash.
    for (char c : day.toUtf8()) h = (h ^ quint8(c)) * 16777619u;
    return h;
}
}  // namespace

// Catalogue ids that _add_level_games may list for the secondary years. The list does not limit
// _game_lookup, so another launchable game can still appear there among the favourites or the most
// played.
const QStringList GamesArcadeScreen::SECONDARY_KEEP = {
    "math_runner_3as", "geometry_interactive", "math_duel",       "derivative_match", "true_false_sprint", "graph_calculator",
    "quad_forge",      "function_forge",       "analytic_radar",  "sequence_racing",  "stat_lab",          "derivatives_gate"};

// Sets up only the name, direction and first seed. The widgets and the session guard come with
// open, and until then _can_act answers false.
GamesArcadeScreen::GamesArcadeScreen(QWidget* parent) : Layer(LAYER, parent), _random(std::random_device{}()) {
    setObjectName(QStringLiteral("GamesArcadeScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

// Takes the frame callback off the clock if a race is still running when the screen is destroyed.
GamesArcadeScreen::~GamesArcadeScreen() { _set_frame(false); }

// --- frame ---------------------------------------------------------------------------------------

void GamesArcadeScreen::open(const QString& start_mode) {
    // A second call would put another layout and another session guard on the same widget, so only
    // the first one counts.
    if (_opened) return;
    _opened = true;
    set_number(LAYER);
    // Must exist before any button can work: _guard_press asks _can_act, which is false without a
    // session.
    _session = GameSessionGuard::install(this);
    // Replaces the constructor's seed with the two clock readings combined and cut to 32 bits.
    // Every later draw and shuffle, apart from the daily difficulty levels, uses this generator.
    _random.seed(quint32(Clock::instance().monotonic_ms() ^ Clock::instance().unix_seconds()));
    if (parentWidget()) setGeometry(parentWidget()->rect());

    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("ArcadeBackground"));
    background->setAutoFillBackground(true);
    QPalette colours = background->palette();
    colours.setColor(QPalette::Window, QuizLook::page());
    background->setPalette(colours);
    fill->addWidget(background);
    auto* frame = new QVBoxLayout(background);
    frame->setContentsMargins(0, 0, 0, 0);
    const PageKit::ScrollBody scroll = PageKit::scroll_body(background, 0);
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("ArcadeScroll"));
    frame->addWidget(_scroll);
    _root = new QWidget(scroll.body);
    _root->setObjectName(QStringLiteral("ArcadeContent"));
    if (Palette* p = QuizLook::palette()) Themes::set_theme(_root, p->current_theme());
    auto* column = new QVBoxLayout(_root);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    scroll.column->addWidget(_root);
    // Takes up the spare height, so a short view stays at the top unless it raises the root's
    // minimum height.
    scroll.column->addStretch(1);

    QPointer<GamesArcadeScreen> self(this);
    // This callback is kept outside the screen's own connections, so it holds a QPointer and does
    // nothing once the screen is gone.
    auto close = [self] {
        if (self) self->_close();
    };
    // With a back-button service the overlay registers there. Without one the same callback is
    // stored on the widget itself under CLOSE_META.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(this, close);
    else Node::set_callable(this, BackButtonManager::CLOSE_META, close);

    show();
    raise();
    Layer::restack(parentWidget());
    // Returns before start_mode is looked at, so no mode can be opened directly for a level with
    // no launchable game.
    if (!_level_has_games()) {
        _show_no_games();
        return;
    }
    _show_hub();
    // The hub is already drawn at this point, so an unknown mode id simply leaves the learner
    // there. The lookup is a local table, which keeps the callback alive while it replaces the
    // hub.
    if (!start_mode.isEmpty()) {
        const auto lookup = _game_lookup();
        if (auto it = lookup.constFind(start_mode); it != lookup.constEnd()) it->cb();
    }
}

void GamesArcadeScreen::_close() {
    _clear();
    // Deletion is only queued, so the object lives on for a while. Without its name, a search by
    // object name no longer finds the closing overlay.
    setObjectName(QString());
    hide();
    Node::queue_free(this);
}

// Every view starts with this call. It stops the race, drops the pointers to old widgets, then
// empties the column. State that a view needs, such as _content or _sp_active, has to be set after
// it, or it is wiped.
void GamesArcadeScreen::_clear() {
    // Buttons remember the epoch they were made in. Raising it first makes a late click on one of
    // the old buttons do nothing, even while that button waits for deletion.
    ++_ui_epoch;
    _sp_active = false;
    _set_frame(false);
    _opt_btns.clear();
    _content = nullptr;
    _mt_sel_btn = nullptr;
    if (QVBoxLayout* column = _column()) clear_layout(column);
    // The result and no-games views stretch the root to the height of the overlay. Without this
    // reset the next view would keep that height.
    if (_root) _root->setMinimumHeight(0);
    if (_scroll) _scroll->ensureVisible(0, 0);
}

// _frame holds the clock's handle, and 0 means none. Both branches test it, so switching on twice
// registers one callback and switching off twice removes it once.
void GamesArcadeScreen::_set_frame(bool on) {
    if (on && !_frame) {
        QPointer<GamesArcadeScreen> self(this);
        _frame = FrameClock::instance().on_frame(this, [self](double dt) {
            if (self) self->_speed_frame(dt);
        });
    } else if (!on && _frame) {
        FrameClock::instance().remove(_frame);
        _frame = 0;
    }
}

// Null until open has built the root, which is why _clear and _show_hub test the result.
QVBoxLayout* GamesArcadeScreen::_column() const { return _root ? qobject_cast<QVBoxLayout*>(_root->layout()) : nullptr; }

QString GamesArcadeScreen::_year() const {
    PlayerProfileManager* p = profile();
    return p ? p->selected_year() : QString();
}

GameSessionGuard* GamesArcadeScreen::session() const { return _session; }

bool GamesArcadeScreen::_can_act() const { return _session && _session->can_act(); }

// --- builders ------------------------------------------------------------------------------------

QLabel* GamesArcadeScreen::_label(const QString& text, int size, const QColor& colour, bool centred) {
    // Labels start as children of the root. A caller that wants one inside a row gives it a new
    // parent afterwards.
    QLabel* label = PageKit::label(text, size, false, colour, _root);
    // Plain text stops Qt from reading a title or a step that contains characters such as < as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (centred) label->setAlignment(Qt::AlignCenter);
    return label;
}

// Wraps an action so that it runs only if the screen and button exist, the view has not been
// replaced, the session may act and the button is enabled. The action may clear the view it was
// pressed in: clear_layout frees buttons later, so the running lambda and its captures stay valid
// until it returns.
void GamesArcadeScreen::_guard_press(QAbstractButton* button, std::function<void()> action) {
    // Copied at creation, not read at the click. A button made in epoch 7 is dead as soon as
    // _clear has moved the screen to 8.
    const int epoch = _ui_epoch;
    QPointer<GamesArcadeScreen> self(this);
    QPointer<QAbstractButton> held(button);
    connect(button, &QAbstractButton::clicked, this, [self, held, epoch, action = std::move(action)] {
        if (!self || !held || epoch != self->_ui_epoch || !self->_can_act() || !held->isEnabled()) return;
        action();
    });
}

// Common maker of the text buttons. Because the action goes through _guard_press, mode code does
// not repeat the checks for a replaced view or a frozen session.
QAbstractButton* GamesArcadeScreen::_button(const QString& text, std::function<void()> action) {
    auto* b = new KitButton(text, _root);
    PremiumUI::button(b, 1.0, false);
    b->set_autowrap(true);
    b->setFont(PageKit::font(20));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), 20);
    b->setMinimumHeight(BUTTON_MIN);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setFocusPolicy(Qt::NoFocus);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
    _guard_press(b, std::move(action));
    return b;
}

QAbstractButton* GamesArcadeScreen::_math_button(const QString& source, std::function<void()> action) {
    // The button's own text stays empty, since the formula label laid over it draws the content.
    QAbstractButton* b = _button(QString(), std::move(action));
    auto* formula = new MathTeXLabel(b);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->font_size = 22;
    formula->setFont(QApplication::font());
    formula->halign = QStringLiteral("center");
    formula->center_vertical = true;
    formula->set_color(QuizLook::text());
    // The label covers the button's face. Without this attribute it would take the mouse presses
    // meant for the button.
    formula->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* face = new QGridLayout(b);
    face->setContentsMargins(14, 6, 14, 6);
    face->addWidget(formula, 0, 0);
    QPointer<MathTeXLabel> label(formula);
    auto follow = [b, label] {
        // Leaves 16 pixels around the formula but never goes under BUTTON_MIN: a formula 30 high
        // gives 46 and so 58, one 70 high gives 86.
        if (label) b->setMinimumHeight(std::max(BUTTON_MIN, label->minimumHeight() + 16));
    };
    // The button is the connection's context, so the lambda cannot run after the button has been
    // destroyed.
    connect(formula, &MathTeXLabel::minimum_size_changed, b, follow);
    _set_math_source(b, source);
    // Sets the height once by hand, so it is right even if setting the source sent no size signal.
    follow();
    return b;
}

// Keeps the raw text in the property and tooltip, and gives the label the converted form. Storing
// the converted form would make _mark convert it a second time.
void GamesArcadeScreen::_set_math_source(QAbstractButton* button, const QString& source) {
    if (!button) return;
    button->setProperty(SOURCE, source);
    button->setToolTip(source);
    if (MathTeXLabel* f = formula_of(button)) f->set_source(TeXEngine::to_math_source(source));
}

QWidget* GamesArcadeScreen::_header_row(const QString& title) {
    auto* row = new QWidget(_root);
    row->setObjectName(QStringLiteral("HeaderRow"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    QLabel* heading = _label(title, 22, QuizLook::text());
    heading->setParent(row);
    box->addWidget(heading, 1);
    // Leaves the mode for the hub without passing through _end_mode, so an unfinished run pays no
    // XP and records nothing.
    QAbstractButton* close = _button(QStringLiteral("✕"), [this] { _show_hub(); });
    close->setParent(row);
    close->setObjectName(QStringLiteral("ModeClose"));
    close->setToolTip(QStringLiteral("إغلاق"));
    close->setFixedWidth(64);
    box->addWidget(close);
    return row;
}

MathTeXLabel* GamesArcadeScreen::_prompt(const QString& source, int size) {
    auto* prompt = new MathTeXLabel(_root);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->font_size = size;
    prompt->setFont(QApplication::font());
    prompt->halign = QStringLiteral("center");
    prompt->set_color(QuizLook::text());
    prompt->setSizePolicy(QSizePolicy::Expanding, prompt->sizePolicy().verticalPolicy());
    prompt->set_source(TeXEngine::to_math_source(source));
    return prompt;
}

// An invalid colour gives the button its plain look back.
void GamesArcadeScreen::_tint(QAbstractButton* button, const QColor& colour) {
    if (!button) return;
    // Each state is styled from a fresh base box, not from the current one, so tinting a button
    // blue and then green leaves no trace of blue.
    for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) {
        StyleBox box = PremiumUI::button_style(false, 1.0, QString::fromLatin1(state));
        if (colour.isValid()) {
            box.bg_color = PageKit::blend(PremiumUI::surface(), colour, 0.35);
            box.border_color = colour;
            box.set_border_width_all(2);
        }
        Themes::set_stylebox_override(button, QString::fromLatin1(state), box);
    }
    button->update();
}

void GamesArcadeScreen::_mark(QAbstractButton* button, const QString& mark) {
    if (!button) return;
    // The mark is added to the stored source, and that source is then stored again with it.
    // Calling this twice on one button would therefore show two marks.
    if (formula_of(button)) _set_math_source(button, mark + button->property(SOURCE).toString());
    else button->setText(mark + button->text());
}

// --- hub -----------------------------------------------------------------------------------------

QVariantList GamesArcadeScreen::_launchable_entries() const {
    // Reads the list for the learner's year from the catalogue's GAMES property. An entry stays
    // only if it names a scene, the scene is registered, and a math runner is allowed by its
    // service. Hub, shortcuts and level list all draw on this one filter.
    QObject* catalog = Services::find(QStringLiteral("MathGameCatalog"));
    const QString year = _year();
    QVariantList kept;
    // No catalogue or no chosen year gives an empty list, which makes open show the no-games view.
    if (!catalog || year.isEmpty()) return kept;
    for (const QVariant& item : catalog->property("GAMES").toMap().value(year).toList()) {
        const QVariantMap entry = item.toMap();
        const QString scene = MathGameCatalog::entry_scene(entry);
        if (scene.isEmpty() || !ScreenRegistry::instance().exists(scene)) continue;
        if (!runner_allowed(MathGameCatalog::entry_id(entry), year)) continue;
        kept << entry;
    }
    return kept;
}

bool GamesArcadeScreen::_level_has_games() const {
    if (!profile() || !Services::find(QStringLiteral("MathGameCatalog"))) return false;
    return !_launchable_entries().isEmpty();
}

void GamesArcadeScreen::_show_no_games() {
    _clear();
    _root->setMinimumHeight(height());  // centred in the view, which fills the overlay
    QVBoxLayout* column = _column();
    column->setSpacing(16);
    column->addStretch(1);
    QLabel* title = _label(HUB_TITLE, 26, QuizLook::text(), true);
    title->setObjectName(QStringLiteral("HubTitle"));
    column->addWidget(title);
    QLabel* line = _label(QStringLiteral("لا توجد ألعاب متاحة لهذا المستوى بعد."), 18, amber(), true);
    line->setObjectName(QStringLiteral("NoGames"));
    column->addWidget(line);
    QAbstractButton* close = _button(QStringLiteral("إغلاق"), [this] { _close(); });
    close->setObjectName(QStringLiteral("HubClose"));
    column->addWidget(close);
    column->addStretch(1);
}

// Maps a game id to its title and start action. The built-in modes go in for every year, even
// those for which the hub shows no mode card, so a favourite can still start them.
QHash<QString, GamesArcadeScreen::Shortcut> GamesArcadeScreen::_game_lookup() {
    QHash<QString, Shortcut> lookup;
    lookup.insert(QStringLiteral("speed_race"), {STOPWATCH + QStringLiteral(" سباق الحساب الذهني"), [this] { _speed_start(); }});
    lookup.insert(QStringLiteral("daily_hub"), {QStringLiteral("🔥 تحدّي اليوم"), [this] { _daily_start(); }});
    lookup.insert(QStringLiteral("ladder"), {QStringLiteral("🪜 ") + ladder_title(), [this] { _ladder_start(); }});
    lookup.insert(QStringLiteral("quiz_points"), {QStringLiteral("❓ مسابقة النقاط"), [this] { _quiz_start(); }});
    lookup.insert(QStringLiteral("find_mistake"), {DETECTIVE + QStringLiteral(" اكتشف الخطأ"), [this] { _mistake_start(); }});
    lookup.insert(QStringLiteral("matching"), {QStringLiteral("🃏 لعبة المطابقة"), [this] { _match_start(); }});
    for (const QVariant& item : _launchable_entries()) {
        const QVariantMap entry = item.toMap();
        const QString id = MathGameCatalog::entry_id(entry);
        // Tools are left out, so they cannot appear as favourites or most played. They are still
        // listed by _add_level_games, which reads the entries directly.
        if (id.isEmpty() || MathGameCatalog::entry_mechanic(entry) == QLatin1String("tool")) continue;
        QString title = entry.value(QStringLiteral("title_ar")).toString();
        if (title.isEmpty()) title = QStringLiteral("?");
        const QString scene = MathGameCatalog::entry_scene(entry);
        // The scene path is captured by value because entry and scene end with this loop pass.
        // Inserting an id that is already there replaces it, so a catalogue game with a built-in
        // id would take its place.
        lookup.insert(id, {title, [this, scene] { _launch_catalog_game(scene); }});
    }
    return lookup;
}

// Rebuilds the whole hub each time, so stars, best scores, favourites and the streak are read anew
// after every game.
void GamesArcadeScreen::_show_hub() {
    _clear();
    QVBoxLayout* column = _column();
    if (!column) return;
    column->setSpacing(12);
    auto* header = new QWidget(_root);
    header->setObjectName(QStringLiteral("HubHeader"));
    auto* header_box = new QHBoxLayout(header);
    header_box->setContentsMargins(0, 0, 0, 0);
    QLabel* title = _label(HUB_TITLE, 26, QuizLook::text());
    title->setParent(header);
    title->setObjectName(QStringLiteral("HubTitle"));
    header_box->addWidget(title, 1);
    QAbstractButton* close = _button(QStringLiteral("إغلاق ✕"), [this] { _close(); });
    close->setParent(header);
    close->setObjectName(QStringLiteral("HubClose"));
    close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    header_box->addWidget(close);
    column->addWidget(header);
    column->addWidget(_label(QStringLiteral("ألعاب وتدريب دون إنترنت. نقاط XP حسب اللعبة؛ الغرف والمختبرات لا تضيف نقاطاً."), 14,
                             QuizLook::mute()));
    PlayerProfileManager* p = profile();
    // The line is left out at a streak of 0.
    if (p && p->game_streak() >= 1) {
        QLabel* streak = _label(QStringLiteral("🔥 سلسلة الألعاب اليومية: %1 يوم").arg(p->game_streak()), 14, amber());
        streak->setObjectName(QStringLiteral("GameStreak"));
        column->addWidget(streak);
    }
    auto* list_widget = new QWidget(_root);
    list_widget->setObjectName(QStringLiteral("HubList"));
    auto* list = new QVBoxLayout(list_widget);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    column->addWidget(list_widget);

    struct Room {
        const char* service;
        const char* text;
        const char* scene;
    };
    static const Room rooms[] = {
        {"RouteLabModel", "مهندس المسارات · لعبة المنحنيات", "games/route_engineer/RouteLabGame"},
        {"EscapeModel", "الهروب من القسم · غرفة ألغاز 3AS", "games/escape_classroom/EscapeGame"},
    };
    for (const Room& room : rooms) {
        // A room is offered only while its model service reports itself available; otherwise it
        // has no button at all.
        if (!service_available(room.service)) continue;
        const QString scene = QString::fromLatin1(room.scene);
        QAbstractButton* b = _button(QString::fromUtf8(room.text), [this, scene] {
            // Closing only queues the deletion of this screen, so the captured scene path can
            // still be used on the next line.
            _close();
            if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->change_scene(scene);
        });
        b->setParent(list_widget);
        b->setMinimumHeight(48);
        b->setFont(PageKit::font(16));
        list->addWidget(b);
    }
    // Built once and handed to the sections below, because each build filters the entire catalogue
    // again.
    const auto lookup = _game_lookup();
    _add_smart_sections(list, lookup);
    // Uses the same year test as the mode cards and the level list, so the three parts of the hub
    // agree on what counts as secondary.
    if (secondary(_year())) _add_difficulty_row(list);
    _add_mode_cards(list, lookup);
    _add_level_games(list);
    column->addStretch(1);
}

void GamesArcadeScreen::_add_smart_sections(QVBoxLayout* list, const QHash<QString, Shortcut>& lookup) {
    PlayerProfileManager* p = profile();
    if (!p) return;
    // Keeps the given order but drops ids that the lookup cannot start. A section left with no id
    // adds neither heading nor cards.
    auto add_section = [&](const QString& heading, const QStringList& ids, const char* name) {
        QStringList shown;
        for (const QString& id : ids)
            if (lookup.contains(id)) shown << id;
        if (shown.isEmpty()) return;
        QLabel* h = _label(heading, 18, amber());
        h->setObjectName(QString::fromLatin1(name));
        list->addWidget(h);
        for (const QString& id : shown) {
            const Shortcut& s = lookup[id];
            list->addWidget(_game_card(QStringLiteral("🎮"), s.title, QString(), s.cb, id));
        }
    };
    add_section(QStringLiteral("⭐ مفضّلاتي"), p->game_favorites(), "FavouritesHeading");

    struct Played {
        QString id;
        qint64 plays;
    };
    std::vector<Played> most, unfinished;
    const QVariantMap progress = p->game_progress();
    for (auto it = progress.constBegin(); it != progress.constEnd(); ++it) {
        // Only games the hub can start count, so the three shown are three playable ones.
        if (!lookup.contains(it.key())) continue;
        const QVariantMap entry = it.value().toMap();
        const qint64 plays = entry.value(QStringLiteral("plays")).toLongLong();
        // A stored entry without a single play, such as one with no plays value, belongs in
        // neither list.
        if (plays <= 0) continue;
        most.push_back({it.key(), plays});
        // The second list is a subset of the first. With A at 7 plays and 3 stars, B at 5 and 1, C
        // at 5 and 2, most played gives A, B, C and unfinished gives B, C.
        if (entry.value(QStringLiteral("stars")).toInt() < 3) unfinished.push_back({it.key(), plays});
    }
    auto first_three = [](std::vector<Played>& games) {
        // Equal play counts are ordered by id, so the same progress gives the same three games at
        // each redraw.
        std::sort(games.begin(), games.end(),
                  [](const Played& a, const Played& b) { return a.plays != b.plays ? a.plays > b.plays : a.id < b.id; });
        QStringList ids;
        for (std::size_t i = 0; i < games.size() && i < 3; ++i) ids << games[i].id;
        return ids;
    };
    add_section(QStringLiteral("▶ تابع اللعب — بقيت نجوم تنتظرك"), first_three(unfinished), "ContinueHeading");
    add_section(QStringLiteral("🔥 الأكثر لعباً"), first_three(most), "MostPlayedHeading");
}

void GamesArcadeScreen::_add_difficulty_row(QVBoxLayout* list) {
    auto* row = new QWidget(_root);
    row->setObjectName(QStringLiteral("DifficultyRow"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = _label(QStringLiteral("🤖 الصعوبة تكيفية:"), 16, QuizLook::mute());
    caption->setParent(row);
    caption->setWordWrap(false);
    box->addWidget(caption);
    // Shows the level as it was when the hub was drawn. Answers change it through _adapt_note, and
    // the next _show_hub picks up the new value.
    QLabel* level = _label(HubAdaptive::label(_adapt.diff), 16, amber());
    level->setParent(row);
    level->setObjectName(QStringLiteral("DifficultyLevel"));
    box->addWidget(level, 1);
    list->addWidget(row);
}

void GamesArcadeScreen::_add_mode_cards(QVBoxLayout* list, const QHash<QString, Shortcut>& lookup) {
    struct Mode {
        QString icon, title, description, id;
    };
    std::vector<Mode> modes;
    // Secondary years get three modes, the others six. The ids must be keys of _game_lookup,
    // because that is where the cards below get their actions.
    if (secondary(_year())) {
        modes = {{"🔥", "سؤال اليوم", "5 أسئلة يومية حسب البرنامج — حافظ على سلسلتك.", "daily_hub"},
                 {"🪜", ladder_title(), "10 محطات متدرّجة حسب البرنامج — لديك 3 أرواح.", "ladder"},
                 {"❓", "مسابقة النقاط", "أسئلة تصاعدية حسب البرنامج مع وسائل مساعدة (50:50 / تخطّي).", "quiz_points"}};
    } else {
        modes = {{STOPWATCH, "سباق الحساب الذهني", "أجب عن أكبر عدد ممكن في 60 ثانية.", "speed_race"},
                 {"🔥", "تحدّي اليوم", "5 أسئلة يومية — حافظ على سلسلتك.", "daily_hub"},
                 {"🪜", ladder_title(), "10 محطات متدرّجة الصعوبة — لديك 3 أرواح.", "ladder"},
                 {"❓", "مسابقة النقاط", "أسئلة تصاعدية مع وسائل مساعدة (50:50 / تخطّي).", "quiz_points"},
                 {DETECTIVE, "اكتشف الخطأ", "حدّد الخطوة الخاطئة في الحل.", "find_mistake"},
                 {"🃏", "لعبة المطابقة", "اربط كل عبارة بنتيجتها الصحيحة.", "matching"}};
    }
    for (const Mode& m : modes) {
        // value returns an empty Shortcut for an unknown id. Its empty function would leave the
        // play button unconnected rather than crash on a press.
        QWidget* card = _game_card(m.icon, m.title, m.description, lookup.value(m.id).cb, m.id);
        card->setObjectName(QStringLiteral("Mode_%1").arg(m.id));
        list->addWidget(card);
    }
}

void GamesArcadeScreen::_add_level_games(QVBoxLayout* list) {
    const QString year = _year();
    if (!profile() || year.isEmpty()) return;
    QVariantList shown;
    // The secondary years keep only the ids in SECONDARY_KEEP; other years list every launchable
    // entry, tools included.
    for (const QVariant& item : _launchable_entries())
        if (!secondary(year) || SECONDARY_KEEP.contains(MathGameCatalog::entry_id(item.toMap()))) shown << item;
    if (shown.isEmpty()) return;
    QLabel* heading = _label(QStringLiteral("🎯 ألعاب مستواك (%1)").arg(year), 18, amber());
    heading->setObjectName(QStringLiteral("LevelGamesHeading"));
    list->addWidget(heading);
    for (const QVariant& item : shown) {
        const QVariantMap entry = item.toMap();
        const QString id = MathGameCatalog::entry_id(entry);
        const bool tool = MathGameCatalog::entry_mechanic(entry) == QLatin1String("tool");
        const QString scene = MathGameCatalog::entry_scene(entry);
        // A tool is passed with an empty game id, and _game_card takes that as the sign to leave
        // out stars, best score and heart.
        QWidget* card = _game_card(QStringLiteral("🎲"), MathGameCatalog::entry_title(entry),
                                   QStringLiteral("لعبة موافِقة لمنهاجك — العب واربح XP."),
                                   [this, scene] { _launch_catalog_game(scene); }, tool ? QString() : id);
        // Replaces the general name GameCard with one that holds the id. The game_id property
        // stays empty for tools, so the name is where a tool's id can be read.
        card->setObjectName(QStringLiteral("Level_%1").arg(id));
        list->addWidget(card);
    }
}

QWidget* GamesArcadeScreen::_game_card(const QString& icon, const QString& title, const QString& description,
                                       std::function<void()> action, const QString& game_id) {
    StyleBox box = PremiumUI::pane();
    box.set_corner_radius_all(14);
    box.set_content_margin_all(14);
    box.bg_color = PremiumUI::surface();
    PageKit::Card card = PageKit::card(box, 0, _root);
    card.panel->setObjectName(QStringLiteral("GameCard"));
    card.panel->setProperty("game_id", game_id);
    auto* row_widget = new QWidget(card.panel);
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    QLabel* glyph = PageKit::label(icon, 40, false, amber(), row_widget);
    glyph->setObjectName(QStringLiteral("CardIcon"));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel* heading = _label(title, 20, QuizLook::text());
    heading->setParent(row_widget);
    heading->setObjectName(QStringLiteral("CardTitle"));
    text->addWidget(heading);
    if (!description.isEmpty()) {
        QLabel* line = _label(description, 13, QuizLook::mute());
        line->setParent(row_widget);
        text->addWidget(line);
    }
    PlayerProfileManager* p = profile();
    // Both an id and a profile are needed, since the star line and the heart read from one under
    // the other.
    const bool tracked = !game_id.isEmpty() && p;
    if (tracked) {
        // The clamp keeps both repeat counts from going negative: 2 stars give two full and one
        // empty, and a stored 5 is drawn as three full.
        const int stars = std::clamp(p->game_stars(game_id), 0, 3);
        QString line = QString(QStringLiteral("⭐")).repeated(stars) + QString(QStringLiteral("☆")).repeated(3 - stars);
        if (const qint64 best = p->game_best_score(game_id); best > 0) line += QStringLiteral("   🏆 %1").arg(best);
        QLabel* record = _label(line, 13, amber());
        record->setParent(row_widget);
        record->setObjectName(QStringLiteral("CardStars"));
        text->addWidget(record);
    }
    row->addLayout(text, 1);
    if (tracked) {
        auto* favourite = new KitButton(p->is_game_favorite(game_id) ? QStringLiteral("❤️") : QStringLiteral("🤍"), row_widget);
        favourite->setObjectName(QStringLiteral("CardFavourite"));
        PremiumUI::button(favourite, 1.0, false);
        // The heart whole inside its 46 px (no text padding, no wrapping), and the white one on a
        // tint it shows on: on the light card's white it would vanish.
        auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
        const bool light = palette && palette->is_light();
        for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) {
            const QString name = QString::fromLatin1(state);
            if (const StyleBox* box = Themes::stylebox_override(favourite, name)) {
                // Works on a copy and sets it back as the override, so the box that the lookup
                // returned is not changed in place.
                StyleBox fitted = *box;
                fitted.set_content_margin_all(0);
                if (light && name != QLatin1String("focus")) fitted.bg_color = QColor(0x8C, 0x97, 0xB0);
                Themes::set_stylebox_override(favourite, name, fitted);
            }
        }
        favourite->set_autowrap(false);
        Themes::set_font_size_override(favourite, QStringLiteral("font_size"), 20);
        favourite->setFixedSize(46, 46);
        favourite->setFocusPolicy(Qt::NoFocus);
        favourite->setToolTip(QStringLiteral("أضف إلى المفضلة"));
        QPointer<GamesArcadeScreen> self(this);
        connect(favourite, &QAbstractButton::clicked, this, [self, game_id] {
            if (!self) return;
            SoundCues::play_sfx(QStringLiteral("click"));
            // The profile is looked up again at the press rather than captured, as the service may
            // have changed since the card was drawn.
            if (PlayerProfileManager* pm = profile()) pm->toggle_game_favorite(game_id);
            // A changed favourite can add or remove a whole section, so the hub is redrawn instead
            // of just this heart. The pressed button is detached here and freed later.
            self->_show_hub();
        });
        row->addWidget(favourite, 0, Qt::AlignVCenter);
    }
    auto* play = new KitButton(QStringLiteral("▶"), row_widget);
    play->setObjectName(QStringLiteral("CardPlay"));
    PremiumUI::button(play, 1.0, true);
    play->setFixedSize(64, 56);
    play->setFocusPolicy(Qt::NoFocus);
    play->setToolTip(QStringLiteral("تشغيل اللعبة"));
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(play);
    // An empty std::function would throw when called, so without an action the button gets no
    // connection.
    if (action) connect(play, &QAbstractButton::clicked, this, [action] { action(); });
    row->addWidget(play, 0, Qt::AlignVCenter);
    card.column->addWidget(row_widget);
    return card.panel;
}

void GamesArcadeScreen::_launch_catalog_game(const QString& path) {
    // Paths from the hub have been checked already. The test here also covers an empty path and a
    // scene that has since left the registry.
    if (path.isEmpty() || !ScreenRegistry::instance().exists(path)) return;
    LevelManager::launch(QVariantMap{{QStringLiteral("scene"), path}});
}

// --- end road ------------------------------------------------------------------------------------

void GamesArcadeScreen::_award_xp(int amount) {
    // An amount of 0 ends here, so a run without points sends no award and causes no save.
    if (amount <= 0) return;
    // One road or the other: with the gamification service present the profile is not touched
    // here, so the same amount is not added twice. Only the direct road saves the progress itself.
    if (QObject* g = Services::find(QStringLiteral("Gamification"))) {
        MetaCall::call(g, "award_learning_xp", {qint64(amount), QStringLiteral("game_completed"), QStringLiteral("arcade")});
    } else if (PlayerProfileManager* p = profile()) {
        p->add_xp(amount);
        p->save_progress();
    }
}

bool GamesArcadeScreen::_record_hub_result(const QString& game_id, int correct, int total, qint64 score) {
    // Stores the result in the profile, sends the score to a configured backend, and reports
    // flawless runs. Without a profile it stops at once, so nothing is sent and no record is
    // claimed.
    PlayerProfileManager* p = profile();
    if (!p) return false;
    const QVariantMap record = p->record_game_result(game_id, correct, total, score);
    QObject* backend = Services::find(QStringLiteral("Backend"));
    // has_method is tested first, and is_configured falls back to false, so a backend that gives
    // no answer to it gets no score.
    if (backend && MetaCall::has_method(backend, "submit_game_score") &&
        MetaCall::value(backend, "is_configured", {}, false).toBool())
        MetaCall::call(backend, "submit_game_score", {game_id, score});
    // The total is a target rather than always a number of questions. In the speed race it is 15,
    // so 15 or more right answers count as flawless, and 14 do not. A total of 0 never does.
    if (total > 0 && correct >= total)
        if (QObject* badges = Services::find(QStringLiteral("Achievements"))) MetaCall::call(badges, "note_flawless");
    return record.value(QStringLiteral("new_record")).toBool();
}

void GamesArcadeScreen::_end_mode(const QString& game_id, int correct, int total, qint64 score, int xp,
                                   const QString& title, const QString& detail, std::function<void()> retry) {
    // The shared end of every mode. The result has to be recorded before the result view is drawn,
    // because that view needs to know whether it is a new record.
    _award_xp(xp);
    const bool record = _record_hub_result(game_id, correct, total, score);
    _result_screen(title, detail, xp, std::move(retry), record);
}

void GamesArcadeScreen::_result_screen(const QString& title, const QString& detail, int xp, std::function<void()> retry,
                                       bool new_record) {
    // Clears the finished question first, so its buttons belong to an older epoch. The two buttons
    // made below get the new one and are the only way on.
    _clear();
    _root->setMinimumHeight(height());  // centred in the view, which fills the overlay
    QVBoxLayout* column = _column();
    column->setSpacing(16);
    column->addStretch(1);
    QLabel* heading = _label(title, 26, QuizLook::text(), true);
    heading->setObjectName(QStringLiteral("ResultTitle"));
    column->addWidget(heading);
    QLabel* line = _label(detail, 20, amber(), true);
    line->setObjectName(QStringLiteral("ResultDetail"));
    column->addWidget(line);
    if (new_record) {
        QLabel* record = _label(QStringLiteral("🏆 رقم قياسي جديد!"), 22, amber(), true);
        record->setObjectName(QStringLiteral("ResultRecord"));
        column->addWidget(record);
        SoundCues::play_sfx(QStringLiteral("win"));
    }
    // Shows the amount it was given, including +0 XP for a run that earned nothing.
    QLabel* earned = _label(PageKit::ltr(QStringLiteral("+%1 XP").arg(xp)) + QStringLiteral(" ✨"), 24, Palette::C_SUCCESS, true);
    earned->setObjectName(QStringLiteral("ResultXp"));
    column->addWidget(earned);
    column->addSpacing(10);
    // The retry action goes through _guard_press as well, so it does nothing once the learner's
    // year or stream has changed.
    QAbstractButton* again = _button(QStringLiteral("العب مرّة أخرى ↺"), std::move(retry));
    again->setObjectName(QStringLiteral("PlayAgain"));
    column->addWidget(again);
    QAbstractButton* back = _button(QStringLiteral("العودة للألعاب"), [this] { _show_hub(); });
    back->setObjectName(QStringLiteral("BackToGames"));
    column->addWidget(back);
    column->addStretch(1);
}

// --- question source -----------------------------------------------------------------------------

namespace {
// A review record that shows the card is not yet learnt: under 80 % right, or its ease below 2.
bool weak_record(const json& record) {
    // Reads a number by key and falls back when the key is absent or holds another type, so an
    // incomplete record cannot throw.
    auto number = [&record](const char* key, double fallback) {
        const auto it = record.find(key);
        return it != record.end() && it->is_number() ? it->get<double>() : fallback;
    };
    const double seen = number("seen", 0.0);
    // A card never seen is not weak, and leaving here also avoids dividing by zero below.
    if (seen <= 0) return false;
    // Either test is enough: 7 right out of 10 is 0.7 and weak, 9 out of 10 with ease 1.8 is weak
    // too, and 8 out of 10 with ease 2.0 is not.
    return number("correct", 0.0) / seen < 0.8 || number("ease", 2.5) < 2.0;
}
}  // namespace

bool GamesArcadeScreen::_is_weak_card(const QString& id) const {
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    if (!srs || id.isEmpty()) return false;
    const json& all = srs->all_records();
    const auto it = all.find(id.toStdString());
    return it != all.end() && it->is_object() && weak_record(*it);
}

// Fills the queue with questions from the deck. Weak or due cards are ranked if there are any,
// otherwise the whole deck is; without the review service the order is random. At most SRS_LIMIT
// cards that convert into questions are kept.
void GamesArcadeScreen::_load_srs_questions() {
    _srs_queue.clear();
    // Once more than USED_LIMIT ids have been asked, the memory is emptied and earlier cards may
    // come up again.
    if (_srs_used.size() > USED_LIMIT) _srs_used.clear();
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return;
    // ranked and hot hold pointers into this array, so pool has to stay in scope until the
    // conversion below is done.
    const FlashcardManager::Cards pool = banks->get_filtered_mcq(DECK);
    if (!pool->is_array() || pool->empty()) return;
    std::vector<const json*> ranked;
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) {
        std::vector<const json*> hot;
        const json& records = srs->all_records();
        for (const json& card : *pool) {
            const std::string id = FlashcardManager::card_id(card);
            // An empty id is not searched for and is treated like an id without a record.
            const auto record = id.empty() ? records.end() : records.find(id);
            const bool weak = record != records.end() && record->is_object() && weak_record(*record);
            if (weak || srs->is_due(QString::fromStdString(id))) hot.push_back(&card);
        }
        // With nothing weak or due, the whole deck is ranked, so the learner still gets cards and
        // not only generated questions.
        if (hot.empty()) {
            ranked = srs->get_due_first(*pool);
        } else {
            ranked = srs->get_due_first(std::move(hot));
        }
    } else {
        for (const json& card : *pool) ranked.push_back(&card);
        std::shuffle(ranked.begin(), ranked.end(), _random);
    }
    // Looks at up to twice as many cards as needed, since from_card may give nothing for some.
    // With a limit of 10, say, 20 cards are tried and the loop ends at the tenth success.
    const std::size_t take = std::min<std::size_t>(ranked.size(), 2 * SRS_LIMIT);
    for (std::size_t i = 0; i < take && int(_srs_queue.size()) < SRS_LIMIT; ++i)
        if (auto q = HubQuestions::from_card(*ranked[i], _random)) _srs_queue.push_back(std::move(*q));
    // _smart_mcq takes from the back. Without this shuffle the lowest-ranked of the chosen cards
    // would come first each time.
    std::shuffle(_srs_queue.begin(), _srs_queue.end(), _random);
}

// Gives a card that has not been asked yet, or a generated question when there is none. diff
// matters only for the generated one, as cards are not chosen by level.
HubQuestion GamesArcadeScreen::_smart_mcq(int diff) {
    // Loads at most once per call. If every loaded card has been used, the loop below empties the
    // queue and the generator answers, so the call cannot go round for ever.
    if (_srs_queue.empty()) _load_srs_questions();
    while (!_srs_queue.empty()) {
        HubQuestion q = std::move(_srs_queue.back());
        _srs_queue.pop_back();
        // Cards without an id cannot be remembered, so they are let through each time they are
        // drawn.
        if (!q.id.isEmpty() && _srs_used.contains(q.id)) continue;
        if (!q.id.isEmpty()) _srs_used.insert(q.id);
        return q;
    }
    return _new_mcq_lvl(diff);
}

HubQuestion GamesArcadeScreen::_new_mcq_lvl(int diff) {
    // The requested level passes through the adaptive state first, so the same diff can give
    // different levels as the learner's answers come in.
    return HubQuestions::generated(_year(), _adapt.effective(diff), _random);
}

void GamesArcadeScreen::_note_card_result(const HubQuestion& q, bool correct) {
    // No id means there is no card to write a review for, as with a question that cannot be traced
    // back to the deck.
    if (q.id.isEmpty()) return;
    if (auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"))) srs->record_result(q.id, correct);
}

QList<QAbstractButton*> GamesArcadeScreen::option_buttons() const {
    QList<QAbstractButton*> buttons;
    // Entries can be null once their widgets are gone, so callers get only live buttons.
    for (const auto& b : _opt_btns)
        if (b) buttons << b;
    return buttons;
}

// Opens a new question: unlocks it, notes the right index and makes one button per option. The
// position in _opt_btns equals the option's index, which _reveal and _quiz_5050 depend on.
void GamesArcadeScreen::_build_options(QVBoxLayout* column, const HubQuestion& q, std::function<void(int)> action) {
    _question_locked = false;
    _question_resolved = false;
    _cur_correct = q.correct;
    _opt_btns.clear();
    for (int i = 0; i < q.options.size(); ++i) {
        QAbstractButton* b = _math_button(q.options[i], [action, i] { action(i); });
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        _opt_btns << b;
        column->addWidget(b);
    }
}

// Disables all options, then marks the right one and, if different, the picked one. With 2 right
// and 0 picked, button 2 gets the tick and button 0 the cross; with 2 picked there is only the
// tick.
void GamesArcadeScreen::_reveal(int picked) {
    for (int i = 0; i < _opt_btns.size(); ++i) {
        QAbstractButton* b = _opt_btns[i];
        if (!b) continue;
        b->setEnabled(false);
        if (i == _cur_correct) {
            _tint(b, Palette::C_SUCCESS);
            _mark(b, QStringLiteral("✔ "));
        } else if (i == picked) {
            _tint(b, Palette::C_ERROR);
            _mark(b, QStringLiteral("✖ "));
        }
    }
}

// Returns whether the answer was accepted, not whether it was right. correct is written only on
// true, so callers must test the return value first.
bool GamesArcadeScreen::_take_answer(int i, const HubQuestion& q, bool* correct) {
    if (!_can_act() || _question_locked || i < 0 || i >= q.options.size()) return false;
    // Locked before anything else happens, so a second press cannot count twice in the adaptive
    // state or the review record. _question_resolved is what later lets the next step run.
    _question_locked = true;
    _question_resolved = true;
    _reveal(i);
    *correct = i == q.correct;
    _adapt_note(*correct);
    _note_card_result(q, *correct);
    SoundCues::play_sfx(*correct ? QStringLiteral("correct") : QStringLiteral("wrong"));
    return true;
}

// --- speed race ----------------------------------------------------------------------------------

void GamesArcadeScreen::_speed_start() {
    _clear();
    _sp_score = 0;
    _sp_time_left = 60.0;
    // Has to come after _clear, which sets it to false. Otherwise the race would refuse every
    // answer and its time would stand still.
    _sp_active = true;
    QVBoxLayout* column = _column();
    auto* top = new QWidget(_root);
    top->setObjectName(QStringLiteral("SpeedTop"));
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    _sp_time_label = _label(QStringLiteral("60"), 22, amber());
    _sp_time_label->setParent(top);
    _sp_time_label->setObjectName(QStringLiteral("SpeedTime"));
    row->addWidget(_sp_time_label, 1);
    _sp_score_label = _label(QStringLiteral("النقاط: 0"), 20, Palette::C_SUCCESS);
    _sp_score_label->setParent(top);
    _sp_score_label->setObjectName(QStringLiteral("SpeedScore"));
    row->addWidget(_sp_score_label, 1);
    // Unlike the header's close button, this one ends the race through _speed_end, so the points
    // reached so far are paid and recorded.
    QAbstractButton* end = _button(QStringLiteral("✕"), [this] { _speed_end(); });
    end->setParent(top);
    end->setObjectName(QStringLiteral("ModeClose"));
    end->setToolTip(QStringLiteral("إنهاء اللعبة"));
    end->setFixedWidth(64);
    row->addWidget(end);
    column->addWidget(top);
    _sp_prompt = _prompt(QString(), 30);
    _sp_prompt->setMinimumHeight(90);
    column->addWidget(_sp_prompt);
    _opt_btns.clear();
    // The four buttons are made once and refilled for each question. No _clear runs between
    // questions, so their epoch stays valid for the whole race.
    for (int i = 0; i < 4; ++i) {
        QAbstractButton* b = _math_button(QString(), [this, i] { _speed_answer(i); });
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        b->setMinimumHeight(64);
        _opt_btns << b;
        column->addWidget(b);
    }
    column->addWidget(_label(QStringLiteral("إجابة خاطئة تخصم 5 ثوانٍ."), 13, QuizLook::mute(), true));
    column->addStretch(1);
    _speed_next();
    // The frame callback starts last, when labels and first question are in place.
    _set_frame(true);
}

void GamesArcadeScreen::_speed_next() {
    _sp_q = _smart_mcq(2);
    // Four buttons: a card with more options keeps its right one and the first three others, so
    // the right answer is always on screen.
    if (_sp_q.options.size() > 4 && _sp_q.correct >= 0) {
        // Goes through the options in order, so they keep their places relative to each other.
        // With six options and the right one at 5, the kept ones are 0, 1, 2 and 5 and the right
        // index becomes 3; with the right one at 1 they are 0 to 3 and it stays 1.
        QStringList kept;
        int correct = -1, others = 0;
        for (int i = 0; i < _sp_q.options.size(); ++i) {
            if (i == _sp_q.correct) {
                correct = int(kept.size());
                kept << _sp_q.options[i];
            } else if (others < 3) {
                ++others;
                kept << _sp_q.options[i];
            }
        }
        _sp_q.options = kept;
        _sp_q.correct = correct;
    }
    _sp_correct = _sp_q.correct;
    _cur_correct = _sp_correct;
    if (_sp_prompt) _sp_prompt->set_source(TeXEngine::to_math_source(_sp_q.text));
    for (int i = 0; i < _opt_btns.size(); ++i) {
        QAbstractButton* b = _opt_btns[i];
        if (!b) continue;
        // A question with fewer than four options hides and disables the buttons left over; a
        // later, longer question brings them back.
        const bool shown = i < _sp_q.options.size();
        b->setVisible(shown);
        b->setEnabled(shown);
        _tint(b, QColor());
        if (shown) _set_math_source(b, _sp_q.options[i]);
    }
}

// Takes answers without the question lock, because the question is replaced within the same call.
// The index is checked against the current options, not against the four buttons.
void GamesArcadeScreen::_speed_answer(int i) {
    if (!_sp_active || i < 0 || i >= _sp_q.options.size()) return;
    const bool correct = i == _sp_correct;
    _adapt_note(correct);
    // The result has to be noted before _speed_next, which overwrites _sp_q with the following
    // question.
    _note_card_result(_sp_q, correct);
    if (correct) {
        ++_sp_score;
        if (_sp_score_label) _sp_score_label->setText(QStringLiteral("النقاط: %1").arg(_sp_score));
    } else {
        // Stops at zero: with 3 seconds left a wrong answer gives 0, not -2. The race is not ended
        // here; the next active frame sees the zero and does it.
        _sp_time_left = std::max(0.0, _sp_time_left - 5.0);
    }
    _speed_next();
}

void GamesArcadeScreen::_speed_frame(double dt) {
    // While the session is suspended no time is taken off, so the race does not run out in the
    // background.
    if (!_can_act() || !_sp_active) return;
    _sp_time_left -= dt;
    if (_sp_time_left <= 0.0) {
        _sp_time_left = 0.0;
        _speed_end();
        return;
    }
    // Rounded up, so 59.2 shows 60 and 0.3 shows 1. The display does not reach 0 while the race
    // still goes on.
    if (_sp_time_label) _sp_time_label->setText(STOPWATCH + QLatin1Char(' ') + QString::number(int(std::ceil(_sp_time_left))));
}

void GamesArcadeScreen::_speed_end() {
    // Both the clock and the close button end the race. The flag lets only the first through, so
    // XP is paid and the result recorded once.
    if (!_sp_active) return;
    _sp_active = false;
    _set_frame(false);
    SoundCues::play_sfx(QStringLiteral("timer_end"));
    const int xp = 5 * _sp_score;
    // With 12 right answers the score is 12, the result 12 of 15, and the XP 60. The 15 is a fixed
    // target and does not limit the score.
    _end_mode(QStringLiteral("speed_race"), _sp_score, 15, _sp_score, xp,
              STOPWATCH + QStringLiteral(" انتهى الوقت!"), QStringLiteral("أجبت صحيحاً عن %1 سؤالاً").arg(_sp_score),
              [this] { _speed_start(); });
}

// --- daily challenge -----------------------------------------------------------------------------

void GamesArcadeScreen::_daily_start() {
    // Seeded from the date alone, so the row of five difficulty levels is the same all day. The
    // questions themselves come from _random and the card queue, and may differ between two runs
    // on one day.
    std::mt19937 day(day_hash(Clock::instance().today()));
    _dc_items.clear();
    // All five are drawn before the first is shown. The remainder of 3 gives 0 to 2, so the levels
    // lie between 1 and 3.
    for (int i = 0; i < 5; ++i) _dc_items.push_back(_smart_mcq(1 + int(day() % 3)));
    _dc_idx = 0;
    _dc_score = 0;
    _daily_show();
}

void GamesArcadeScreen::_daily_show() {
    _clear();
    QVBoxLayout* column = _column();
    column->setSpacing(12);
    column->addWidget(_header_row(QStringLiteral("🔥 تحدّي اليوم")));
    QLabel* count = _label(QStringLiteral("السؤال ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(_dc_idx + 1).arg(5)), 15, QuizLook::mute());
    count->setObjectName(QStringLiteral("DailyCount"));
    column->addWidget(count);
    const HubQuestion& q = _dc_items[std::size_t(_dc_idx)];
    column->addWidget(_prompt(q.text, 26));
    column->addSpacing(8);
    // Kept for _daily_answer, which adds the next button to this column. It is set after _clear,
    // which resets it to null.
    _content = column;
    _build_options(column, q, [this](int i) { _daily_answer(i); });
    column->addStretch(1);
}

void GamesArcadeScreen::_daily_answer(int i) {
    bool correct = false;
    // The index is tested before it is used to fetch the question. An answer that _take_answer
    // refuses changes neither the score nor the view.
    if (_dc_idx >= int(_dc_items.size()) || !_take_answer(i, _dc_items[std::size_t(_dc_idx)], &correct)) return;
    if (correct) ++_dc_score;
    const bool last = _dc_idx == int(_dc_items.size()) - 1;
    QAbstractButton* next = _button(last ? QStringLiteral("النتيجة ⚑") : QStringLiteral("التالي ▶"), [this] { _daily_advance(); });
    next->setObjectName(QStringLiteral("NextStep"));
    // The last item of the column is the stretch, so this position puts the button right under the
    // options.
    _content->insertWidget(_content->count() - 1, next);
}

void GamesArcadeScreen::_daily_advance() {
    // Uses up the flag set by the answer. A second press on the same button finds it false and
    // cannot skip a question.
    if (!_question_resolved) return;
    _question_resolved = false;
    if (++_dc_idx < int(_dc_items.size())) {
        _daily_show();
        return;
    }
    // 12 per right answer, used as both XP and score: 4 of 5 give 48.
    const int xp = 12 * _dc_score;
    QString streak;
    if (PlayerProfileManager* p = profile()) {
        p->mark_daily_done();
        // Read after mark_daily_done, so the text shows the streak as it stands once this day has
        // been marked.
        streak = QStringLiteral("\n🔥 سلسلتك: %1 يوم").arg(p->current_streak());
    }
    _end_mode(QStringLiteral("daily_hub"), _dc_score, 5, xp, xp,
              QStringLiteral("🔥 تحدّي اليوم"), QStringLiteral("نتيجتك: ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(_dc_score).arg(5)) + streak,
              [this] { _daily_start(); });
}

// --- ladder --------------------------------------------------------------------------------------

QString GamesArcadeScreen::ladder_title() const {
    // Only 4AM has its own wording. Hub card, shortcut and header all take the title from here, so
    // they agree.
    return _year() == QLatin1String("4AM") ? QStringLiteral("سلّم BEM") : QStringLiteral("سلّم التحدّي");
}

QString GamesArcadeScreen::ladder_goal() const {
    return _year() == QLatin1String("4AM") ? QStringLiteral("أنت جاهز لـ BEM!") : QStringLiteral("أنت في القمّة — واصِل التقدّم!");
}

void GamesArcadeScreen::_ladder_start() {
    _ld_rung = 0;
    _ld_lives = 3;
    _ladder_show();
}

void GamesArcadeScreen::_ladder_show() {
    _clear();
    QVBoxLayout* column = _column();
    column->setSpacing(12);
    column->addWidget(_header_row(QStringLiteral("🪜 ") + ladder_title()));
    auto* bar = new QWidget(_root);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* hearts = _label(_ld_lives > 0 ? QString(QStringLiteral("❤")).repeated(_ld_lives) : QStringLiteral("—"), 20, Palette::C_ERROR);
    hearts->setParent(bar);
    hearts->setObjectName(QStringLiteral("LadderLives"));
    row->addWidget(hearts, 1);
    QLabel* rung = _label(QStringLiteral("المحطة ") + PageKit::ltr(QStringLiteral("%1 / 10").arg(_ld_rung + 1)), 16, amber());
    rung->setParent(bar);
    rung->setObjectName(QStringLiteral("LadderRung"));
    row->addWidget(rung);
    column->addWidget(bar);
    // A new question is generated at each showing, so trying a rung again does not repeat the one
    // just missed. Integer division gives level 1 on rungs 0 to 3, 2 on 4 to 7 and 3 on 8 and 9.
    // Cards are not used here, so the review queue is left alone.
    _ld_q = _new_mcq_lvl(1 + _ld_rung / 4);
    column->addWidget(_prompt(_ld_q.text, 26));
    column->addSpacing(8);
    _content = column;
    _build_options(column, _ld_q, [this](int i) { _ladder_answer(i); });
    column->addStretch(1);
}

void GamesArcadeScreen::_ladder_answer(int i) {
    bool correct = false;
    if (!_take_answer(i, _ld_q, &correct)) return;
    // Adds the button that moves on. Right and wrong answers both lead to _ladder_show; the
    // difference lies in the rung and the lives already changed before it.
    auto next_step = [this](const QString& text) {
        QAbstractButton* next = _button(text, [this] {
            if (!_question_resolved) return;
            _question_resolved = false;
            _ladder_show();
        });
        next->setObjectName(QStringLiteral("NextStep"));
        _content->insertWidget(_content->count() - 1, next);
    };
    if (correct) {
        // _ld_rung counts rungs climbed, from 0. The right answer on the tenth rung takes it from
        // 9 to 10 and ends the run with the fixed 90 points.
        if (++_ld_rung >= 10) {
            _end_mode(QStringLiteral("ladder"), 10, 10, 90, 90,
                      QStringLiteral("🏆 وصلت للقمّة!"), QStringLiteral("أكملت المحطات الـ 10 — ") + ladder_goal(),
                      [this] { _ladder_start(); });
            return;
        }
        next_step(QStringLiteral("المحطة التالية ▲"));
        return;
    }
    // Starting from 3 lives, the third wrong answer ends the run. A fall after 6 rungs pays 48 and
    // one after 9 pays 72, still less than the 90 for the top.
    if (--_ld_lives <= 0) {
        const int xp = 8 * _ld_rung;
        _end_mode(QStringLiteral("ladder"), _ld_rung, 10, xp, xp,
                  QStringLiteral("🪜 انتهت المحاولة"), QStringLiteral("وصلت إلى المحطة %1 من 10").arg(_ld_rung),
                  [this] { _ladder_start(); });
        return;
    }
    // The rung was not changed by the wrong answer, so the learner stays on the same station with
    // one life less.
    next_step(QStringLiteral("أعد المحاولة ↺"));
}

// --- points quiz ---------------------------------------------------------------------------------

void GamesArcadeScreen::_quiz_start() {
    _qz_items.clear();
    // The eight levels are 1, 1, 1, 2, 2, 2, 3, 3. QZ_POINTS is read with the same index, so it
    // needs an entry for each question drawn here.
    for (int n = 0; n < 8; ++n) _qz_items.push_back(_smart_mcq(1 + n / 3));
    _qz_idx = 0;
    _qz_points = 0;
    // Reset only at the start, so each of the two helpers can be used once per run and not once
    // per question.
    _qz_5050_used = false;
    _qz_skip_used = false;
    _quiz_show();
}

void GamesArcadeScreen::_quiz_show() {
    _clear();
    QVBoxLayout* column = _column();
    column->setSpacing(12);
    column->addWidget(_header_row(QStringLiteral("❓ مسابقة النقاط")));
    auto* bar = new QWidget(_root);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* points = _label(QStringLiteral("الرصيد: %1").arg(_qz_points), 16, Palette::C_SUCCESS);
    points->setParent(bar);
    points->setObjectName(QStringLiteral("QuizPoints"));
    row->addWidget(points, 1);
    QLabel* worth = _label(QStringLiteral("سؤال %1 • %2 نقطة").arg(_qz_idx + 1).arg(QZ_POINTS[_qz_idx]), 15, amber());
    worth->setParent(bar);
    worth->setObjectName(QStringLiteral("QuizWorth"));
    row->addWidget(worth);
    column->addWidget(bar);
    // A reference into _qz_items, used only while drawing. The answer callback fetches the
    // question again by index instead of capturing it.
    const HubQuestion& q = _qz_items[std::size_t(_qz_idx)];
    column->addWidget(_prompt(q.text, 26));
    column->addSpacing(6);
    _content = column;
    _build_options(column, q, [this](int i) { _quiz_answer(i); });
    auto* tools = new QWidget(_root);
    tools->setObjectName(QStringLiteral("QuizTools"));
    auto* tools_row = new QHBoxLayout(tools);
    tools_row->setContentsMargins(0, 0, 0, 0);
    tools_row->setSpacing(10);
    QAbstractButton* fifty = _button(QStringLiteral("50:50"), [this] { _quiz_5050(); });
    fifty->setObjectName(QStringLiteral("Fifty"));
    // The tools are built anew with each question, so a helper already spent must be disabled
    // again here.
    fifty->setEnabled(!_qz_5050_used);
    QAbstractButton* skip = _button(QStringLiteral("تخطّي ⏭"), [this] { _quiz_skip(); });
    skip->setObjectName(QStringLiteral("Skip"));
    skip->setEnabled(!_qz_skip_used);
    QAbstractButton* bank = _button(QStringLiteral("توقّف واحتفظ 🏁"), [this] { _quiz_bank(); });
    bank->setObjectName(QStringLiteral("Bank"));
    for (QAbstractButton* b : {fifty, skip, bank}) {
        b->setParent(tools);
        b->setFont(PageKit::font(16));
        b->setMinimumWidth(0);
        tools_row->addWidget(b, 1);
    }
    column->addWidget(tools);
    column->addStretch(1);
}

void GamesArcadeScreen::_quiz_5050() {
    // Refused once the question is answered, as there is nothing left to narrow down and the
    // helper would be wasted.
    if (_qz_5050_used || _question_locked) return;
    _qz_5050_used = true;
    int removed = 0;
    // Takes the first two wrong options by position. With four options and the right one at 0 it
    // disables 1 and 2 and leaves 0 and 3; with only two options it removes just one.
    for (int i = 0; i < _opt_btns.size() && removed < 2; ++i) {
        QAbstractButton* b = _opt_btns[i];
        if (!b || i == _cur_correct) continue;
        b->setEnabled(false);
        QColor grey = QuizLook::mute();
        grey.setAlphaF(0.4);
        if (MathTeXLabel* f = formula_of(b)) f->set_color(grey);
        ++removed;
    }
}

void GamesArcadeScreen::_quiz_skip() {
    if (_qz_skip_used || _question_locked) return;
    _qz_skip_used = true;
    // Sets the same two flags as an accepted answer, because _quiz_next refuses to move without
    // the second. No points are added, and skipping the last question ends the quiz with the
    // current balance.
    _question_locked = true;
    _question_resolved = true;
    _quiz_next();
}

void GamesArcadeScreen::_quiz_answer(int i) {
    bool correct = false;
    if (_qz_idx >= int(_qz_items.size()) || !_take_answer(i, _qz_items[std::size_t(_qz_idx)], &correct)) return;
    if (!correct) {
        // The balance survives a wrong answer: the score is the full amount and the XP half of it,
        // rounded down, so 45 points give 22 XP.
        const int xp = _qz_points / 2;
        _end_mode(QStringLiteral("quiz_points"), _qz_points, 240, _qz_points, xp,
                  QStringLiteral("❓ إجابة خاطئة"), QStringLiteral("توقّفت عند %1 نقطة").arg(_qz_points),
                  [this] { _quiz_start(); });
        return;
    }
    // Added only after a right answer and before the index moves on, so the amount is the one that
    // was shown for this question.
    _qz_points += QZ_POINTS[_qz_idx];
    const bool last = _qz_idx == int(_qz_items.size()) - 1;
    QAbstractButton* next = _button(last ? QStringLiteral("النتيجة ⚑") : QStringLiteral("التالي ▶"), [this] { _quiz_next(); });
    next->setObjectName(QStringLiteral("NextStep"));
    // Two items follow the options here, the tools row and the stretch. Counting back two puts the
    // button above the tools, where the other modes count back one.
    _content->insertWidget(_content->count() - 2, next);
}

void GamesArcadeScreen::_quiz_next() {
    // Reached from the next button and from _quiz_skip, and both set the flag beforehand. It is
    // cleared at once, so a repeated press cannot jump over a question.
    if (!_question_resolved) return;
    _question_resolved = false;
    if (++_qz_idx < int(_qz_items.size())) {
        _quiz_show();
        return;
    }
    const int xp = _qz_points / 2;
    // The second number is the target for a flawless run: only a balance of 240 or more counts as
    // one.
    _end_mode(QStringLiteral("quiz_points"), _qz_points, 240, _qz_points, xp,
              QStringLiteral("🏆 أكملت المسابقة!"), QStringLiteral("رصيدك النهائي: %1 نقطة").arg(_qz_points),
              [this] { _quiz_start(); });
}

void GamesArcadeScreen::_quiz_bank() {
    // Banking works only while the question is open. After an answer the way on is the next
    // button, and the lock set below keeps the run from being ended twice.
    if (_question_locked) return;
    _question_locked = true;
    const int xp = _qz_points / 2;
    _end_mode(QStringLiteral("quiz_points"), _qz_points, 240, _qz_points, xp,
              QStringLiteral("🏁 احتفظت برصيدك"), QStringLiteral("خرجت بـ %1 نقطة").arg(_qz_points),
              [this] { _quiz_start(); });
}

// --- find the mistake ----------------------------------------------------------------------------

void GamesArcadeScreen::_mistake_start() {
    _mk_round = 0;
    _mk_solved = 0;
    _mistake_show();
}

void GamesArcadeScreen::_mistake_show() {
    _clear();
    const HubMistake m = HubQuestions::mistake(_random);
    // m is a local and ends with this method, so the index of the wrong step is copied for
    // _mistake_answer.
    _mk_bad = m.bad;
    QVBoxLayout* column = _column();
    column->setSpacing(12);
    column->addWidget(_header_row(DETECTIVE + QStringLiteral(" اكتشف الخطأ")));
    column->addWidget(_label(QStringLiteral("الجولة ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(_mk_round + 1).arg(MK_ROUNDS)) + QStringLiteral(" — أي خطوة خاطئة؟"), 15, QuizLook::mute()));
    QLabel* given = _label(QStringLiteral("المعطى: ") + m.steps.value(0), 22, amber(), true);
    // value(0) gives an empty string if there are no steps, where indexing would be invalid.
    given->setObjectName(QStringLiteral("MistakeGiven"));
    column->addWidget(given);
    column->addSpacing(6);
    _content = column;
    _question_locked = false;
    _question_resolved = false;
    // To _reveal the right choice is the faulty step, so after the answer the tick goes to the
    // step that contains the mistake.
    _cur_correct = m.bad;
    _opt_btns.clear();
    for (int i = 0; i < m.steps.size(); ++i) {
        // Plain text buttons without a formula label, so _mark changes their text directly.
        // Numbering starts at 1 for the learner while the index passed on starts at 0.
        QAbstractButton* b = _button(QStringLiteral("الخطوة %1:   %2").arg(i + 1).arg(m.steps[i]), [this, i] { _mistake_answer(i); });
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        _opt_btns << b;
        column->addWidget(b);
    }
    column->addStretch(1);
}

void GamesArcadeScreen::_mistake_answer(int i) {
    // Makes the same checks as _take_answer, which cannot be used because there is no HubQuestion
    // here. Consequently this mode changes neither the adaptive level nor any review record.
    if (!_can_act() || _question_locked || i < 0 || i >= _opt_btns.size()) return;
    _question_locked = true;
    _question_resolved = true;
    _reveal(i);
    if (i == _mk_bad) ++_mk_solved;
    SoundCues::play_sfx(i == _mk_bad ? QStringLiteral("correct") : QStringLiteral("wrong"));
    // _mk_round is still the round just played, so adding one tells whether another follows. It
    // only sets the wording; _mistake_advance makes the actual decision.
    const bool last = _mk_round + 1 >= MK_ROUNDS;
    QAbstractButton* next =
        _button(last ? QStringLiteral("النتيجة ⚑") : QStringLiteral("الجولة التالية ▶"), [this] { _mistake_advance(); });
    next->setObjectName(QStringLiteral("NextStep"));
    _content->insertWidget(_content->count() - 1, next);
}

void GamesArcadeScreen::_mistake_advance() {
    if (!_question_resolved) return;
    _question_resolved = false;
    if (++_mk_round < MK_ROUNDS) {
        _mistake_show();
        return;
    }
    // 8 points for each round solved, as XP and as score; the result recorded is the solved rounds
    // out of MK_ROUNDS.
    const int xp = 8 * _mk_solved;
    _end_mode(QStringLiteral("find_mistake"), _mk_solved, MK_ROUNDS, xp, xp,
              DETECTIVE + QStringLiteral(" انتهت الجولات"), QStringLiteral("أصبت في %1 من %2").arg(_mk_solved).arg(MK_ROUNDS),
              [this] { _mistake_start(); });
}

// --- matching ------------------------------------------------------------------------------------

void GamesArcadeScreen::_match_start() {
    _mt_pairs.clear();
    _mt_matched = 0;
    _mt_moves = 0;
    _mt_sel_id = -1;
    _mt_sel_btn = nullptr;
    QSet<QString> values;
    // Draws until there are MT_PAIRS pairs with different values, but gives up after 100 tries so
    // that repeats cannot hold it for ever. The count passed in rises only when a pair is kept.
    for (int draw = 0; draw < 100 && int(_mt_pairs.size()) < MT_PAIRS; ++draw) {
        HubPair p = HubQuestions::pair(int(_mt_pairs.size()), _random);
        // Two tiles with the same value would look alike while only one of them had the matching
        // id, so a repeated value is drawn again.
        if (values.contains(p.val)) continue;
        values.insert(p.val);
        _mt_pairs.push_back(std::move(p));
    }
    _match_show();
}

void GamesArcadeScreen::_match_show() {
    _clear();
    QVBoxLayout* column = _column();
    column->setSpacing(12);
    column->addWidget(_header_row(QStringLiteral("🃏 لعبة المطابقة")));
    _mt_status = _label(QStringLiteral("اختر عبارة ثم نتيجتها الصحيحة."), 14, QuizLook::mute());
    _mt_status->setObjectName(QStringLiteral("MatchStatus"));
    column->addWidget(_mt_status);
    auto* columns = new QWidget(_root);
    columns->setObjectName(QStringLiteral("MatchColumns"));
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // Builds one column, either the expressions or the values. Each call shuffles its own list of
    // pointers, so the two orders are independent and _mt_pairs itself keeps its order.
    auto side = [&](bool left) {
        auto* holder = new QWidget(columns);
        holder->setObjectName(left ? QStringLiteral("MatchExpressions") : QStringLiteral("MatchValues"));
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        std::vector<const HubPair*> order;
        for (const HubPair& p : _mt_pairs) order.push_back(&p);
        std::shuffle(order.begin(), order.end(), _random);
        for (const HubPair* p : order) {
            const int id = p->id;
            QAbstractButton* b = _math_button(left ? p->expr : p->val, [this, id, left] {
                // The id and the side are captured by value, because the pointer list and its loop
                // variable end before any tile can be pressed.
                if (left) _match_pick_left(id);
                else _match_pick_right(id);
            });
            b->setParent(holder);
            b->setProperty(PAIR_ID, id);
            // The pick methods find the tiles by these names, Expr or Value followed by the id, so
            // both places must change together.
            b->setObjectName(QStringLiteral("%1%2").arg(left ? QStringLiteral("Expr") : QStringLiteral("Value")).arg(id));
            box->addWidget(b);
        }
        box->addStretch(1);
        row->addWidget(holder, 1);
    };
    side(true);
    side(false);
    column->addWidget(columns);
    column->addStretch(1);
}

void GamesArcadeScreen::_match_pick_left(int id) {
    // Searches only under the root. Tiles of an earlier game are detached by clear_layout, so an
    // equal name there cannot be found.
    auto* b = _root ? _root->findChild<QAbstractButton*>(QStringLiteral("Expr%1").arg(id)) : nullptr;
    if (!b || !b->isEnabled()) return;
    // Picking another expression moves the selection: the earlier tile gets its plain look back
    // first, and no move is counted.
    if (_mt_sel_btn) _tint(_mt_sel_btn, QColor());
    _mt_sel_id = id;
    _mt_sel_btn = b;
    _tint(b, blue());
}

void GamesArcadeScreen::_match_pick_right(int id) {
    auto* value = _root ? _root->findChild<QAbstractButton*>(QStringLiteral("Value%1").arg(id)) : nullptr;
    if (!value || !value->isEnabled()) return;
    // A value pressed without a chosen expression only brings up a hint and does not count as a
    // move.
    if (_mt_sel_id < 0 || !_mt_sel_btn) {
        if (_mt_status) _mt_status->setText(QStringLiteral("اختر عبارة من اليمين أولاً."));
        return;
    }
    // Counts every complete attempt, right or wrong, so a game without mistakes ends with as many
    // moves as there are pairs.
    ++_mt_moves;
    if (id == _mt_sel_id) {
        // The cast turns the stored selection into a plain pointer, so both entries of the list
        // have one type. Disabled tiles are refused by the pick methods, which keeps a matched
        // pair out of play.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(_mt_sel_btn), value}) {
            b->setEnabled(false);
            _tint(b, Palette::C_SUCCESS);
        }
        ++_mt_matched;
        _mt_sel_id = -1;
        _mt_sel_btn = nullptr;
        if (_mt_status)
            _mt_status->setText(QStringLiteral("✔ مطابقة صحيحة! (%1/%2)").arg(_mt_matched).arg(int(_mt_pairs.size())));
        SoundCues::play_sfx(QStringLiteral("correct"));
    } else {
        // The tint must go before the pointer is cleared. After a wrong pair the learner has to
        // choose an expression again, as the selection does not stay.
        _tint(_mt_sel_btn, QColor());
        _mt_sel_id = -1;
        _mt_sel_btn = nullptr;
        if (_mt_status) _mt_status->setText(QStringLiteral("✖ غير صحيحة، حاول مجدداً."));
        SoundCues::play_sfx(QStringLiteral("wrong"));
    }
    // Compared with the pairs actually drawn, not with MT_PAIRS, so a game that got fewer pairs
    // can still be finished.
    if (_mt_matched < int(_mt_pairs.size())) return;
    const int stars = match_stars(_mt_moves);
    // Score and XP are 40 whatever the number of moves. The moves count only through the stars,
    // which are recorded out of 3, so three stars make the run flawless.
    _end_mode(QStringLiteral("matching"), stars, 3, 40, 40,
              QStringLiteral("🃏 أحسنت!"), QStringLiteral("أكملت المطابقات في %1 محاولة").arg(_mt_moves),
              [this] { _match_start(); });
}
