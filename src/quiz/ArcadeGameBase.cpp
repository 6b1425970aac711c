/*
 * Runs the common life of an arcade game screen, from setup to the result panel. ready installs
 * the session guard, fills the page, calls _configure, listens for badges and then calls
 * _start_game; while the game runs, set_process feeds _process from the frame clock.
 * finish_with_score closes the round: it sets _ended, stops the frames, reports to the services
 * and shows the end panel. _ended is never cleared, so another round needs the scene loaded again.
 * Services are looked up by name at the time of use, and a missing one skips its step.
 */
#include "quiz/ArcadeGameBase.h"
#include "quiz/ArcadeGameRandom.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "learner/progress/AchievementManager.h"
#include "look/PageKit.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizEffects.h"
#include "quiz/QuizLook.h"
#include "quiz/RoundQuizGame.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <random>

namespace {
QObject* service(const char* name) { return Services::find(QString::fromLatin1(name)); }
BackButtonManager* navigation() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

// Without the UIFX service the button still works; it just goes unbound.
void bind_press(QAbstractButton* button) {
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(button);
}

// HexArgb keeps the alpha, which QColor::name drops by default; Qt style sheets read the #AARRGGBB
// form.
QString css(const QColor& c) { return c.name(QColor::HexArgb); }
}  // namespace

ArcadeGameBase::ArcadeGameBase(QWidget* parent) : Screen(parent), _random(std::make_unique<Random>()) {
    setObjectName(QStringLiteral("ArcadeGame"));
    // Must be set before the picks below, which read it. The colours are chosen once here, so a
    // change of theme reaches a new screen, not this one.
    _light = QuizLook::light();
    auto pick = [this](const QColor& dark, const QColor& light) { return _light ? light : dark; };
    COL_BG = pick(QColor::fromRgbF(0.102f, 0.094f, 0.078f), QColor::fromRgbF(0.992f, 0.984f, 0.957f));
    COL_CARD = pick(QColor::fromRgbF(0.145f, 0.168f, 0.152f), QColor::fromRgbF(1.0f, 0.996f, 0.976f));
    COL_TEXT = pick(QColor::fromRgbF(0.925f, 0.91f, 0.863f), QColor::fromRgbF(0.176f, 0.176f, 0.176f));
    COL_MUTE = pick(QColor::fromRgbF(0.7f, 0.66f, 0.58f), QColor::fromRgbF(0.42f, 0.4f, 0.35f));
}

// Takes the callback off the frame clock before the members it uses are gone.
ArcadeGameBase::~ArcadeGameBase() { set_process(false); }

// Fixes the sequence of the screen's random engine. confetti hands the same engine to its pieces,
// so a burst belongs to that sequence too.
void ArcadeGameBase::seed_random(quint32 seed) { _random->engine.seed(seed); }

void ArcadeGameBase::ready() {
    // Comes first so that _configure and _start_game already find a session; until then
    // session_active is false.
    _session = GameSessionGuard::install(this);
    // The screen fills its parent and clips what it holds; its own fill is the page, under everything
    // and taking no touch of its own.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (parentWidget()) setGeometry(parentWidget()->rect());
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Window is the palette role that autoFillBackground paints with.
    colours.setColor(QPalette::Window, COL_BG);
    setPalette(colours);
    _configure();
    // Connected before the game starts, so a badge won in its first moments is shown as well.
    _connect_badge_toast();
    _start_game();
}

void ArcadeGameBase::set_process(bool on) {
    // An earlier registration is removed first, so turning processing on twice leaves one callback
    // and not two steps per frame. An id of 0 means none is registered.
    if (_frame_id) FrameClock::instance().remove(_frame_id);
    _frame_id = 0;
    // Once the round has ended, processing can't be turned on again.
    if (!on || _ended) return;
    QPointer<ArcadeGameBase> self(this);
    // The weak pointer covers a screen destroyed before the call, and the test of _ended covers a
    // frame that arrives after the finish.
    _frame_id = FrameClock::instance().on_frame(this, [self](double dt) {
        if (self && !self->_ended) self->_process(dt);
    });
}

// --- shared operations -------------------------------------------------------------------------

GameSessionGuard* ArcadeGameBase::session() const { return _session; }

// No session counts as not active, so callers need no null test of their own.
bool ArcadeGameBase::session_active() const { return _session && _session->can_act(); }

void ArcadeGameBase::play_sfx(const QString& sound_name) { SoundCues::play_sfx(sound_name); }

void ArcadeGameBase::note_answer(bool correct, const QVariantMap& info) {
    // record_answer takes the info first and the result second, the reverse of this method's
    // order.
    if (QObject* badges = service("Achievements")) MetaCall::call(badges, "record_answer", {info, correct});
}

// Hands back the widget it was given, null included, so the call can be nested where the widget is
// used.
QWidget* ArcadeGameBase::force_ltr(QWidget* ctrl) {
    if (ctrl) ctrl->setLayoutDirection(Qt::LeftToRight);
    return ctrl;
}

// Gives a size that can be used for placing things even before layout: neither side falls below
// MIN_FIELD, and a null field gives a square of that size.
QSize ArcadeGameBase::_play_field_size(QWidget* field) const {
    if (!field) return {MIN_FIELD, MIN_FIELD};
    int w = field->width(), h = field->height();
    // A field not laid out yet takes the screen's size while it is on show.
    if (field->isVisible()) {
        // Each side is replaced on its own, so a field with a real width but no height yet keeps
        // the width.
        if (w < MIN_FIELD) w = width();
        if (h < MIN_FIELD) h = height();
    }
    return {std::max(MIN_FIELD, w), std::max(MIN_FIELD, h)};
}

// Returns the left edge for a widget at a share of the free width: in a field of 400, a widget of
// 100 at ratio 0.5 starts at 150. It may also change the widget, since one wider than the limit is
// narrowed for good.
int ArcadeGameBase::clamp_spawn_x(QWidget* widget, QWidget* field, double ratio) const {
    if (!widget || !field) return 0;
    const int field_width = _play_field_size(field).width();
    // Takes the largest of the three because the current width alone may be too small before
    // layout, which would let the widget run over the right edge.
    int widget_width = std::max({widget->width(), widget->minimumSizeHint().width(), widget->minimumWidth()});
    // Leaves 8 pixels free: a field of 400 allows 392, so a widget of 500 becomes 392 and has 8
    // left to move in, starting at 4 for ratio 0.5.
    const int limit = std::max(48, field_width - 8);
    if (widget_width > limit) {
        // Narrowed to what the field holds; a button's text is then clipped rather than wrapped.
        if (auto* kit = qobject_cast<KitButton*>(widget)) kit->set_autowrap(false);
        widget->setMinimumWidth(0);
        widget->setFixedWidth(limit);
        widget_width = limit;
    }
    return int(std::clamp(ratio, 0.0, 1.0) * std::max(0, field_width - widget_width));
}

// Swaps the bright accents for shades that suit the theme, by exact match; another colour passes
// unchanged. _big_label applies it, while float_text and flash_screen use the colour they are
// given.
QColor ArcadeGameBase::_readable(const QColor& color) const {
    if (color == COL_GOLD || color == COL_AMBER) return QuizLook::score_gold();
    if (color == COL_BLUE) return _light ? QColor(0x20, 0x5c, 0x99) : QColor(0x79, 0xb8, 0xff);
    return color;
}

QLabel* ArcadeGameBase::_big_label(const QString& text, int font_size, const QColor& color, bool center) {
    QLabel* label = PageKit::label(text, font_size, true, _readable(color));
    // Plain text, so that a question such as a<b is not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (center) label->setAlignment(Qt::AlignCenter);
    return label;
}

KitButton* ArcadeGameBase::_menu_button(const QString& text, std::function<void()> callback) {
    auto* button = new KitButton(text);
    PremiumUI::button(button, 1.0, true);
    button->setFont(PageKit::font(20, true));
    button->setMinimumHeight(52);
    button->setFocusPolicy(Qt::NoFocus);
    // An empty callback leaves the button unconnected, so the caller can connect it. With this
    // screen as context, the connection ends when the screen does.
    if (callback) connect(button, &QAbstractButton::clicked, this, [callback = std::move(callback)] { callback(); });
    bind_press(button);
    return button;
}

// The bar comes back without a parent; the caller has to place it in a layout or give it one.
QWidget* ArcadeGameBase::make_top_bar(const QString& title) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("TopBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* back = new KitButton(QStringLiteral("◀"), bar);
    back->setObjectName(QStringLiteral("TopBarBack"));
    PremiumUI::button(back, 1.0, false);
    back->set_autowrap(false);
    back->setFixedSize(48, 44);
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QAbstractButton::clicked, this, [] {
        // Navigation is looked up at the click, not when the bar is built, so a service registered
        // later is still found.
        if (BackButtonManager* nav = navigation()) nav->go_back();
    });
    bind_press(back);
    row->addWidget(back);
    QLabel* heading = PageKit::label(title, 22, true, COL_TEXT, bar);
    heading->setObjectName(QStringLiteral("TopBarTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(heading, 1);
    return bar;
}

void ArcadeGameBase::confetti(const QPointF& pos, int amount) {
    if (_session && _session->reduced_motion) return;
    // Once the end panel is up, the burst is parented to its layer; on the screen itself it would
    // be hidden beneath. The parent owns the burst.
    new ConfettiBurst(_end_layer ? _end_layer.data() : this, pos, ConfettiBurst::random_pieces(_random->engine, amount));
}

void ArcadeGameBase::float_text(const QPointF& pos, const QString& text, const QColor& color, int font_size) {
    const QFont font = PageKit::font(font_size, true);
    const int w = std::max(QFontMetrics(font).horizontalAdvance(text) + 16, 40);
    const int h = QFontMetrics(font).height() + 8;
    // Centres the text on pos: a text 60 wide gets a box of 76, which at x = 200 starts at 162.
    const QRect start(int(pos.x()) - w / 2, int(pos.y()) - h / 2, w, h);
    new RisingText(this, text, font, color, start, int(FLOAT_RISE), FLOAT_TIME);
}

void ArcadeGameBase::flash_screen(const QColor& color) {
    if (_session && _session->reduced_motion) return;
    // One step below the end layer, so a flash never covers the result panel. Touches pass through
    // it to the game.
    auto* layer = new Layer(END_LAYER - 1, this);
    layer->setObjectName(QStringLiteral("FlashLayer"));
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->show();
    auto* flash = new ScreenFlash(layer, color);
    // The flash decides how long the layer lives; without this, empty layers would pile up with
    // every flash.
    connect(flash, &QObject::destroyed, layer, &QObject::deleteLater);
}

void ArcadeGameBase::_replay() {
    if (BackButtonManager* nav = navigation()) nav->reload_scene();
}

void ArcadeGameBase::_go_home() {
    // UIFX has the first say on the way home; the direct change of scene is the fallback without
    // it.
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->go_home();
    else if (BackButtonManager* nav = navigation()) nav->change_scene(BackButtonManager::HOME);
}

// --- the result road ---------------------------------------------------------------------------

ArcadeGameBase::Score ArcadeGameBase::score_of(int base_xp, int correct, int total, int bonus) {
    // A total of at least 1 keeps the clamp below valid and gives an empty round the score 0 / 1.
    // 7 right out of 5 become 5 of 5. The bonus raises the XP but not the stars, and a negative
    // one adds nothing.
    const int t = std::max(1, total);
    const int c = std::clamp(correct, 0, t);
    return {c, t, RoundQuizGame::earned_xp(base_xp, c, t) + std::max(0, bonus), RoundQuizGame::stars_for(c, t)};
}

// Scores the round once: a second call, or one while the session is not active, does nothing.
void ArcadeGameBase::finish_with_score(int correct, int total, int bonus) {
    if (!session_active() || _ended) return;
    // Set before any service is called, so a call that leads back here returns at once instead of
    // awarding twice.
    _ended = true;
    set_process(false);
    const Score s = score_of(base_xp, correct, total, bonus);

    // Gamification or Profile, not both, or the same XP would be added twice.
    if (QObject* gamification = service("Gamification"))
        MetaCall::call(gamification, "award_learning_xp", {s.earned, QStringLiteral("game_completed"), chapter_id});
    else if (QObject* profile = service("Profile"))
        MetaCall::call(profile, "add_xp", {s.earned});

    bool new_record = false;
    // A game without an id keeps no record and sends no score. If the answer holds no new_record,
    // the conversions end in false and the panel shows no record line.
    if (!game_id.isEmpty()) {
        if (QObject* profile = service("Profile"))
            new_record = MetaCall::value(profile, "record_game_result", {game_id, s.correct, s.total, s.earned})
                             .toMap()
                             .value(QStringLiteral("new_record"))
                             .toBool();
        // The weekly leaderboard score runs on its own; nothing waits for it.
        if (QObject* backend = service("Backend"))
            if (MetaCall::value(backend, "is_configured", {}).toBool())
                MetaCall::call(backend, "submit_game_score", {game_id, s.earned});
    }
    if (QObject* badges = service("Achievements")) {
        MetaCall::call(badges, "note_combo", {bonus});  // a negative run is the badges' to ignore
        // A single right answer is not flawless; this also leaves out a total that was raised to
        // 1.
        if (s.correct == s.total && s.total > 1) MetaCall::call(badges, "note_flawless");
        MetaCall::call(badges, "note_game_played", {game_id, chapter_id});
    }
    // Shown after the reports because it needs new_record. The signal follows, so listeners find
    // the panel already up.
    _show_end_panel(s.correct, s.total, s.earned, s.stars, new_record);
    emit exercise_completed(game_id, s.earned);
}

void ArcadeGameBase::_show_end_panel(int c, int t, int earned, int stars, bool new_record) {
    static const QString praise[] = {QStringLiteral("واصل التدرّب!"), QStringLiteral("جيّد جداً!"), QStringLiteral("ممتاز!")};
    // Guards the praise index below: 0 stars are shown as one, with the first praise.
    stars = std::clamp(stars, 1, 3);
    auto* layer = new Layer(END_LAYER, this);
    layer->setObjectName(QStringLiteral("EndLayer"));
    // Remembered so that confetti, called at the end of this method, lands on this layer.
    _end_layer = layer;
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 0);
    // The dim takes every touch meant for the game beneath.
    auto* dim = new QWidget(layer);
    dim->setObjectName(QStringLiteral("EndDim"));
    dim->setAttribute(Qt::WA_StyledBackground);
    // Style sheets take the alpha from 0 to 255, so an opacity of 0.6 would become 153. The
    // #EndDim selector keeps the fill off the panel and labels inside.
    dim->setStyleSheet(QStringLiteral("#EndDim{background: rgba(0, 0, 0, %1);}").arg(int(std::lround(DIM_OPACITY * 255))));
    fill->addWidget(dim);
    auto* centre = new QVBoxLayout(dim);
    centre->setContentsMargins(16, 16, 16, 16);

    auto* panel = new QWidget(dim);
    panel->setObjectName(QStringLiteral("EndPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setLayoutDirection(Qt::RightToLeft);
    panel->setStyleSheet(QStringLiteral("#EndPanel{background: %1; border-radius: 20px;}").arg(css(COL_CARD)));
    // At most 340, and on a narrow screen its width less the two margins of 16: 300 gives 268.
    panel->setFixedWidth(std::max(0, std::min(340, width() - 32)));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    centre->addWidget(panel, 0, Qt::AlignCenter);

    // Adds from top to bottom, so the order of the calls below is the order on the panel.
    auto add = [column](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        column->addWidget(w);
    };
    QString signs;
    for (int i = 0; i < 3; ++i) signs += i < stars ? QStringLiteral("⭐") : QStringLiteral("☆");
    add(_big_label(signs, 44, COL_GOLD, true), "EndStars");
    add(_big_label(praise[stars - 1], 26, COL_TEXT, true), "EndPraise");
    // The panel runs right to left; the ltr wrapping keeps 3 / 5 from reading as 5 / 3.
    add(_big_label(QStringLiteral("النتيجة: ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(c).arg(t)), 20, COL_MUTE, true), "EndScore");
    if (new_record) {
        add(_big_label(QStringLiteral("🏆 رقم قياسي جديد!"), 22, COL_GOLD, true), "EndRecord");
        play_sfx(QStringLiteral("win"));
    }
    add(_big_label(QStringLiteral("+%1 XP").arg(earned), 24, COL_GREEN, true), "EndXp");
    add(_menu_button(QStringLiteral("🔁 العب مجدّداً"), [this] { _replay(); }), "ReplayButton");
    add(_menu_button(QStringLiteral("🏠 الرئيسية"), [this] { _go_home(); }), "HomeButton");
    layer->show();
    // Comes after the layer is shown, and just for two stars or more.
    if (stars >= 2) confetti(QPointF(width() * 0.5, height() * 0.4), END_CONFETTI);
}

// --- the badge notice --------------------------------------------------------------------------

void ArcadeGameBase::_on_achievement_unlocked(const QVariantMap& badge) { _show_achievement_toast(badge); }

void ArcadeGameBase::_show_achievement_toast(const QVariantMap& badge) {
    // On a layer of its own, so a badge won by the finish shows over the end panel.
    auto* layer = findChild<Layer*>(QStringLiteral("ToastLayer"), Qt::FindDirectChildrenOnly);
    // The layer is made at the first badge and found again by its name, so later badges share it;
    // renaming it in one place would stack a new layer for each badge.
    if (!layer) {
        layer = new Layer(TOAST_LAYER, this);
        layer->setObjectName(QStringLiteral("ToastLayer"));
        layer->show();
    }
    BadgeToast::show(layer, badge);
}

void ArcadeGameBase::_connect_badge_toast() {
    QObject* badges = service("Achievements");
    // _toast_source remembers the connected object, so a repeated call doesn't connect again and
    // show each badge twice.
    if (!badges || _toast_source == badges) return;
    _toast_source = badges;
    // A real AchievementManager is connected with a checked signal and slot; another object
    // registered under that name is connected by text. That text names _on_achievement_unlocked
    // and its parameter, so a change to the slot must be made there too, as the compiler won't
    // notice.
    if (auto* manager = qobject_cast<AchievementManager*>(badges))
        connect(manager, &AchievementManager::achievement_unlocked, this, &ArcadeGameBase::_on_achievement_unlocked,
                Qt::UniqueConnection);
    else
        MetaCall::connect_signal(badges, "achievement_unlocked", this, "_on_achievement_unlocked(QVariantMap)");
}
