// The lessons and exercises pages and their cards: feature cards, the journey overview and path,
// the daily mission centre, the today-session and focus-mission cards and the reward button.
#include "home/MainMenu.h"

#include "learner/progress/Curriculum.h"
#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/GamificationManager.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "math/TeXEngine.h"
#include "home/HubLinks.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumColumns.h"
#include "look/kit/PremiumSurface.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

// Builds the hub's lessons and exercises pages out of cards and buttons, reading profile, level
// and curriculum from services at the moment a page is built. Missing services are tolerated: each
// reader checks for null and falls back to a default text or number. The lessons page can be built
// in stages: the top cards first, the rest a frame later, then the lesson rows in batches over
// further frames, so deferred work holds QPointers to the menu and the widget it fills. Clicks
// lead back into the menu, mostly through _change_scene. Due-card counts go through
// _track_due_text instead of being written into the text here.
QIcon hub_tinted_icon(const QString& file, const QColor& colour, int px);

namespace {
// Looked up afresh on each call and not cached. The result can be null, so every caller tests it
// before use.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
Curriculum* curriculum() { return Services::get<Curriculum>(QStringLiteral("Curriculum")); }

// Stream ids, not display labels. They are compared with effective_stream(), so an entry has to
// match that id exactly.
const QStringList kFocusStreams{QStringLiteral("mathematics"), QStringLiteral("technical_math"),
                                QStringLiteral("experimental_sciences")};

// Both parts must hold: "3AS" with "technical_math" passes, while "1AS" with "mathematics" or
// "3AS" with an unlisted stream does not. Callers pass the effective stream, not the raw stream()
// that the identity line shows.
bool focus_stream_3as(const QString& year, const QString& stream) {
    return year == QLatin1String("3AS") && kFocusStreams.contains(stream);
}

// The theme is read when the call is made and a plain colour comes back, so the value does not
// follow a later theme switch; the card has to be built again for that.
QColor mode(const char* dark, const char* light) { return QColor(PremiumUI::light() ? light : dark); }

// A panel in a card style with a right-to-left column of lines.
QVBoxLayout* card_column(PanelContainer* panel, int gap) {
    // The lines go into an inner widget because the panel takes its content through add(). Callers
    // fill the returned column; the inner widget owns it.
    auto* inner = new QWidget(panel);
    inner->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(inner);
    // No margins here, so the distance between the text and the card's edge is left to the panel's
    // own style box.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    panel->add(inner);
    return column;
}

void set_label_colour(QLabel* label, const QColor& c) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

// Sets all five button states in one go, so that none is left to the theme by accident. A caller
// that wants no hover effect passes the same box twice.
void style_states(QWidget* b, const StyleBox& normal, const StyleBox& hover, const StyleBox& pressed,
                  const StyleBox& focus) {
    Themes::set_stylebox_override(b, QStringLiteral("normal"), normal);
    // Disabled shares the normal box. A locked journey step therefore differs through its label
    // colours and marker, not through its background.
    Themes::set_stylebox_override(b, QStringLiteral("disabled"), normal);
    Themes::set_stylebox_override(b, QStringLiteral("hover"), hover);
    Themes::set_stylebox_override(b, QStringLiteral("pressed"), pressed);
    Themes::set_stylebox_override(b, QStringLiteral("focus"), focus);
}
}  // namespace

// --- shared texts ------------------------------------------------------------------------------

QString MainMenu::_identity_line() const {
    // Falls back step by step: no profile gives an invitation to start, a curriculum gives
    // readable labels, and without one the raw ids are joined, for example "3AS • mathematics".
    PlayerProfileManager* p = profile();
    if (!p || !p->has_profile()) return QStringLiteral("ابدأ التعلّم الآن");
    const QString year = p->selected_year();
    if (Curriculum* c = curriculum()) {
        const QString label = c->year_label(year);
        // A year without streams stops at its own label; going on would append a separator and a
        // stream that has no meaning for that year.
        if (c->year_has_no_filiere(year)) return label;
        return label + QStringLiteral(" • ") + c->filiere_label(p->stream());
    }
    return year + QStringLiteral(" • ") + p->stream();
}

// Gives an empty string without a profile service, so headings built from it end after their fixed
// words. Without a curriculum the raw year id stands in for the label.
QString MainMenu::_year_label() const {
    PlayerProfileManager* p = profile();
    if (!p) return {};
    if (Curriculum* c = curriculum()) return c->year_label(p->selected_year());
    return p->selected_year();
}

// --- feature cards -----------------------------------------------------------------------------

QWidget* MainMenu::_feature_card(const QString& title, const QString& text, const QString& button, const QString& target,
                                 const QColor& bg, const QColor& border, const QColor& title_colour,
                                 const QColor& text_colour, bool wrap_button) {
    // Created without a parent: the card belongs to nobody until the caller adds it to a layout,
    // which then reparents it.
    auto* panel = new PanelContainer;
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), _card_style(bg, border, CARD_RADIUS));
    panel->refresh_style();
    QVBoxLayout* column = card_column(panel, CARD_GAP);
    auto* head = _text(title, 20, title_colour, true);
    // CardTitle, CardText and CardButton repeat in every feature card. Look them up below a
    // particular card, whose own outer name is set by the method that asked for it.
    head->setObjectName(QStringLiteral("CardTitle"));
    column->addWidget(head);
    auto* body = _text(text, 16, text_colour);
    body->setObjectName(QStringLiteral("CardText"));
    column->addWidget(body);
    auto* b = new KitButton(button);
    b->setObjectName(QStringLiteral("CardButton"));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setMinimumHeight(48);
    b->setLayoutDirection(Qt::RightToLeft);
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->apply_cta(b);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), 16);
    // Wrapping is chosen per card; the dream plan card asks for it, the two game cards do not.
    b->set_autowrap(wrap_button);
    QPointer<MainMenu> self(this);
    // The target is copied into the handler because the reference parameter is gone by the time of
    // a click. Using the menu as context already ends the connection with it, and the QPointer
    // checks the same thing once more inside.
    connect(b, &QAbstractButton::clicked, this, [self, target] {
        if (self) self->_change_scene(target);
    });
    column->addWidget(b);
    return panel;
}

QWidget* MainMenu::_dream_plan_card() {
    // The goal comes through a hook that may not be set. An unset hook and an empty map are
    // treated alike: both mean no goal has been chosen.
    const auto& goal_of = HubLinks::links().dream_goal;
    const QVariantMap goal = goal_of ? goal_of() : QVariantMap();
    const QString label = goal.value(QStringLiteral("label")).toString();
    // An empty goal asks the learner to pick an interest; a goal map with content puts its label
    // into the sentence.
    const QString text = goal.isEmpty() ? QStringLiteral("ماذا تحب أن تصبح؟ اختر اهتمامك، ولنقترح خطوة دراسة مناسبة اليوم.")
                                        : QStringLiteral("اهتمامي: ") + label +
                                              QStringLiteral(". التدريب والفهم خطوتان يمكنك بناؤهما اليوم.");
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const QColor ink = palette ? palette->text_primary() : PremiumUI::ink();
    // Only the background and border depend on the theme through mode(). Title and body share one
    // ink colour, taken from the palette when there is one.
    QWidget* card = _feature_card(QStringLiteral("حلمك… وخطوة اليوم"), text, QStringLiteral("حلمي وماذا أدرس اليوم؟"),
                                  QStringLiteral("ui/DreamPlanScreen"), mode("#202b3c", "#ffffff"),
                                  mode("#71839c", "#778ba3"), ink, ink, true);
    card->setObjectName(QStringLiteral("DreamPlanCard"));
    return card;
}

QWidget* MainMenu::_route_lab_card() {
    // The colours are fixed instead of going through mode(), so this card stays dark in the light
    // theme too and its text colours must be readable on that one background.
    QWidget* card = _feature_card(
        QStringLiteral("مهندس المسارات · 3AS"),
        QStringLiteral("صمّم منحنى، توقّع النتيجة، وأعد الطاقة للمحطة. ست مهمات تفاعلية بلا سباق مع الوقت."),
        QStringLiteral("ألعب مهندس المسارات"), QStringLiteral("games/route_engineer/RouteLabGame"), QColor("#14243a"),
        QColor("#79b8ff"), QColor("#f4f8fd"), QColor("#b3c6dc"), false);
    card->setObjectName(QStringLiteral("RouteLabCard"));
    return card;
}

QWidget* MainMenu::_escape_classroom_card() {
    // Fixed dark colours as on the route card, with the border and the title sharing one tone.
    // _build_lessons_rest adds both cards under the same year and stream condition.
    QWidget* card = _feature_card(
        QStringLiteral("الهروب من القسم · 3AS"),
        QStringLiteral("غرفة، أربعة أدلة وباب مقفل. حل ألغازاً مترابطة في المحاور التي درستَها واجمع رمز الخروج."),
        QStringLiteral("أستكشف غرفة الألغاز"), QStringLiteral("games/escape_classroom/EscapeGame"), QColor("#16313c"),
        QColor("#f1cc86"), QColor("#f1cc86"), QColor("#d2e2df"), false);
    card->setObjectName(QStringLiteral("EscapeRoomCard"));
    return card;
}

// --- journey cards -----------------------------------------------------------------------------

QWidget* MainMenu::_journey_overview_card() {
    // Everything on this card is a snapshot taken at build time. Points earned later show up once
    // the card is built again.
    PlayerProfileManager* p = profile();
    auto* g = Services::get<GamificationManager>(QStringLiteral("Gamification"));
    const qint64 xp = p ? p->student_xp() : 0;
    const qint64 streak = p ? p->current_streak() : 0;
    // With no gamification service the map is empty and the defaults below apply: level 1, 0
    // points inside it, a span of 100.
    const QVariantMap info = g ? g->level_info() : QVariantMap();
    const int level = info.value(QStringLiteral("level"), 1).toInt();
    const int inside = info.value(QStringLiteral("inside"), 0).toInt();
    // At least 1, because a QProgressBar with the range 0 to 0 turns into a busy indicator. A
    // reported span of 0 thus gives an empty bar from 0 to 1.
    const int span = std::max(1, info.value(QStringLiteral("span"), 100).toInt());
    const Chapter chapter = _current_year_chapter();

    auto* card = new PremiumSurface;
    card->setObjectName(QStringLiteral("LearningJourneyCard"));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->gradient_start = QColor("#16245F");
    card->gradient_end = QColor("#5040B4");
    card->gradient_radius = 20 * _ui_unit;
    // Starts from the common card style and then replaces the padding and makes the shadow fully
    // transparent, so these changes must come after _card_style.
    StyleBox box = _card_style(QColor("#26357D"), QColor::fromRgbF(1, 1, 1, 0.18f), HERO_RADIUS);
    box.set_content_margin_all(22);
    box.shadow_color = QColor(0, 0, 0, 0);
    Themes::set_stylebox_override(card, QStringLiteral("panel"), box);
    card->refresh_style();
    QVBoxLayout* column = card_column(card, CARD_GAP);
    const QColor white(Qt::white);
    column->addWidget(_text(QStringLiteral("رحلة التعلّم • %1").arg(_year_label()), 14, white, true));
    auto* title = _text(chapter.label, 20, white, true);
    title->setObjectName(QStringLiteral("JourneyChapter"));
    column->addWidget(title);
    auto* line = _text(QStringLiteral("المستوى %1 • %2 XP • سلسلة %3 أيام").arg(level).arg(xp).arg(streak), 15, white);
    line->setObjectName(QStringLiteral("JourneyStats"));
    column->addWidget(line);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("LevelProgress"));
    bar->setRange(0, span);
    bar->setValue(inside);
    bar->setTextVisible(false);
    bar->setFixedHeight(int(std::round(10 * _ui_unit)));
    // The radius is half the bar's height, which rounds the ends fully: at a _ui_unit of 2 the bar
    // is 20 pixels high with a radius of 10.
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,46); border: none; border-radius: %1px; }"
                                      "QProgressBar::chunk { background: #BFD9FF; border-radius: %1px; }")
                           .arg(int(std::round(5 * _ui_unit))));
    // The bar draws no text of its own, so the same sentence is offered as a tooltip and to screen
    // readers. With 40 points inside a span of 100 it reads as 40 of 100 points.
    const QString progress = QStringLiteral("%1 من %2 نقطة للمستوى التالي").arg(inside).arg(span);
    bar->setToolTip(progress);
    bar->setAccessibleDescription(progress);
    Node::set_meta(bar, "_study_metrics", true);
    column->addWidget(bar);
    auto* resume = new KitButton(QStringLiteral("متابعة المرحلة الحالية"));
    resume->setObjectName(QStringLiteral("JourneyResume"));
    resume->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    StyleBox normal;
    normal.bg_color = Qt::white;
    normal.set_corner_radius_all(INNER_RADIUS);
    normal.content_margin[StyleBox::Left] = normal.content_margin[StyleBox::Right] = 16;
    normal.content_margin[StyleBox::Top] = normal.content_margin[StyleBox::Bottom] = 10;
    StyleBox pressed = normal;
    pressed.bg_color = QColor("#E8F0FF");
    StyleBox focus = normal;
    // The focus box is an outline without a filled centre, so that it can mark the button without
    // covering the white face.
    focus.draw_center = false;
    focus.bg_color = QColor(0, 0, 0, 0);
    focus.border_color = QColor("#303D91");
    focus.set_border_width_all(2);
    // Hover repeats the normal box on purpose of the call: the button changes its face when
    // pressed and gains an outline when focused.
    style_states(resume, normal, normal, pressed, focus);
    // One dark text colour for the four states, because the button's face stays white or nearly
    // white in each of them and a light theme colour would vanish on it.
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(resume, QString::fromLatin1(name), QColor("#303D91"));
    QFont f = resume->font();
    f.setBold(true);
    resume->setFont(f);
    // Just the id is kept for the click. The chapter is therefore the one that was current when
    // the card was built, not one looked up at click time.
    const QString chapter_id = chapter.id;
    QPointer<MainMenu> self(this);
    connect(resume, &QAbstractButton::clicked, this, [self, chapter_id] {
        if (self) self->_on_resume(chapter_id);
    });
    column->addWidget(resume);
    return card;
}

// Draws four steps joined by short connectors. Which step is current follows from the learner's
// level; progress inside the chapter itself is not consulted.
QWidget* MainMenu::_journey_path_card() {
    struct Step {
        const char* marker;
        const char* title;
        const char* detail;
    };
    static const Step steps[] = {{"١", "الأساسيات", "افهم الفكرة بخطوات قصيرة"},
                                 {"٢", "التطبيق", "حل أمثلة موجهة"},
                                 {"٣", "الإتقان", "تدرّب على أسئلة متنوعة"},
                                 {"٤", "اختبار الوحدة", "تحقق من جاهزيتك"}};
    auto* g = Services::get<GamificationManager>(QStringLiteral("Gamification"));
    const int level = g ? g->level_info().value(QStringLiteral("level"), 1).toInt() : 1;
    // The level runs through the four steps in a circle: level 1 gives step 0, level 4 gives step
    // 3, level 5 starts again at 0. The clamp matters for a level of 0, where (0 - 1) % 4 is -1 in
    // C++ and would mark no step as current.
    const int current = g ? std::clamp((level - 1) % 4, 0, 3) : 0;
    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("JourneyPathCard"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), _card_style(_c.card, _c.border, CARD_RADIUS));
    panel->refresh_style();
    // No spacing in this column, so that the connectors meet the steps above and below. The gap
    // under the heading is added by hand for the same reason.
    QVBoxLayout* column = card_column(panel, 0);
    auto* heading = _text(QStringLiteral("مسارك الحالي"), 17, _c.text, true);
    column->addWidget(heading);
    column->addSpacing(CARD_GAP);
    // Looked up once for all steps: whichever enabled step is clicked, the same chapter is
    // launched.
    const QString chapter_id = _current_year_chapter().id;
    for (int i = 0; i < 4; ++i) {
        // With current at 2, steps 0 and 1 are done, step 2 is current and step 3 is locked.
        // Without a gamification service current is 0, so the first step is open and the other
        // three are locked.
        const QString state = i < current ? QStringLiteral("done") : i == current ? QStringLiteral("current")
                                                                                  : QStringLiteral("locked");
        column->addWidget(_journey_step(QString::fromUtf8(steps[i].marker), QString::fromUtf8(steps[i].title),
                                        QString::fromUtf8(steps[i].detail), state, i == 3,
                                        [this, chapter_id] { _launch_chapter(chapter_id); }));
        // A connector follows each step but the last, three in all.
        if (i < 3) {
            auto* row = new QWidget;
            row->setLayoutDirection(Qt::RightToLeft);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 22, 0);  // under the marker's centre
            auto* connector = new QWidget;
            connector->setObjectName(QStringLiteral("JourneyConnector"));
            connector->setMinimumSize(2, 13);
            connector->setMaximumSize(int(std::round(2 * _ui_unit)), int(std::round(13 * _ui_unit)));
            // A plain QWidget does not paint its palette's window colour unless this is on;
            // without it the connector would be invisible.
            connector->setAutoFillBackground(true);
            QPalette pal = connector->palette();
            // The colour belongs to the step above the connector: with current at 2, the first two
            // connectors are green and the third has the border colour.
            pal.setColor(QPalette::Window, state == QLatin1String("done") ? _c.green : _c.border);
            connector->setPalette(pal);
            h->addWidget(connector);
            h->addStretch(1);
            column->addWidget(row);
        }
    }
    return panel;
}

// The button carries no text itself; a marker and two labels are laid out inside it. The state
// string decides colours, marker sign and whether it can be used, and anything other than "done"
// or "locked" gets the accent colours.
QWidget* MainMenu::_journey_step(const QString& marker, const QString& title, const QString& detail, const QString& state,
                                 bool last, Action action) {
    Q_UNUSED(last);
    const bool locked = state == QLatin1String("locked");
    const bool done = state == QLatin1String("done");
    auto* b = new KitButton;
    b->setObjectName(QStringLiteral("JourneyStepButton"));
    // Keeps the state readable from outside the button, as the visible parts show it just through
    // signs and colours.
    b->setProperty("journey_state", state);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setMinimumHeight(48);
    StyleBox clear;
    StyleBox focus;
    focus.draw_center = false;
    focus.border_color = _c.accent_hi;
    focus.set_border_width_all(2);
    focus.set_corner_radius_all(INNER_RADIUS);
    style_states(b, clear, clear, clear, focus);
    // The visible words sit in child labels, so a screen reader needs the name and description on
    // the button itself. The description keeps the original detail even where the visible line is
    // replaced for the current step.
    b->setAccessibleName(title);
    b->setAccessibleDescription(detail);
    // A locked step is disabled and also leaves the keyboard focus chain, so neither mouse nor
    // keyboard can trigger its action.
    b->setEnabled(!locked);
    b->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    b->setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto* mark = new QLabel(done ? QStringLiteral("✓") : state == QLatin1String("current") ? QStringLiteral("▷") : marker);
    mark->setTextFormat(Qt::PlainText);
    mark->setObjectName(QStringLiteral("JourneyMarker"));
    // Labels lying on the button must let mouse events through, or a press on the marker or the
    // words might not reach the button beneath.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setAlignment(Qt::AlignCenter);
    const int d = int(std::round(46 * _ui_unit));
    mark->setFixedSize(d, d);
    const QColor fill = done ? _c.green : locked ? _c.stat : _c.accent;
    const QColor ring = done ? _c.green : locked ? _c.border : _c.accent_hi;
    // A radius of half the side makes the square label a circle: 46 pixels give a radius of 23.
    // The ring is kept at 1 pixel or more, since at a very small unit its width would round to 0
    // and disappear.
    mark->setStyleSheet(QStringLiteral("QLabel { background: %1; border: %2px solid %3; border-radius: %4px; color: %5;"
                                       " font-weight: 700; font-size: %6px; }")
                            .arg(fill.name())
                            .arg(std::max(1, int(std::round(2 * _ui_unit))))
                            .arg(ring.name())
                            .arg(d / 2)
                            .arg((locked ? _c.mute : QColor(Qt::white)).name())
                            .arg(int(std::round(18 * _ui_unit))));
    Node::set_meta(mark, "_study_metrics", true);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* t = _text(title, 16, locked ? _c.mute : _c.text, true);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The current step swaps its own detail for a call to continue, in the accent colour; the
    // other states show the detail passed in.
    auto* dl = _text(state == QLatin1String("current") ? QStringLiteral("المرحلة الحالية • تابع الآن") : detail, 14,
                     state == QLatin1String("current") ? _c.accent_hi : _c.mute);
    dl->setObjectName(QStringLiteral("JourneyDetail"));
    dl->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(t);
    texts->addWidget(dl);
    row->addLayout(texts, 1);
    QPointer<MainMenu> self(this);
    // The action is copied into the handler, which outlives this call. The menu is checked before
    // _click(), and an empty action leaves a button that only gives the click response.
    connect(b, &QAbstractButton::clicked, this, [self, action] {
        if (!self) return;
        self->_click();
        if (action) action();
    });
    return b;
}

// Shows the day's count as a label and a bar, then three rows: review, challenge and continuing
// the journey. The count comes from the gamification service, while the challenge's tick comes
// from the profile.
QWidget* MainMenu::_daily_mission_center() {
    auto* g = Services::get<GamificationManager>(QStringLiteral("Gamification"));
    const QVariantMap daily = g ? g->daily_summary() : QVariantMap();
    const int done = daily.value(QStringLiteral("done"), 0).toInt();
    // Three tasks are assumed when no total is known. The lower limit of 1 keeps the bar out of
    // its busy state and stops 0 of 0 from counting as complete.
    const int total = std::max(1, daily.value(QStringLiteral("total"), 3).toInt());
    PlayerProfileManager* p = profile();
    const bool challenge = p && p->daily_challenge_done_today();
    const QString chapter_id = _current_year_chapter().id;

    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("DailyMissionCenter"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), _card_style(_c.card, _c.border, CARD_RADIUS));
    panel->refresh_style();
    QVBoxLayout* column = card_column(panel, CARD_GAP);
    auto* header = new QHBoxLayout;
    header->addWidget(_text(QStringLiteral("مهام اليوم"), 17, _c.text, true), 1);
    auto* count = _text(QStringLiteral("%1 من %2").arg(done).arg(total), 15, _c.red, true);
    count->setObjectName(QStringLiteral("DailyMissionCount"));
    // The count takes no more width than its text and stays on one line; the heading with its
    // stretch of 1 gets what is left.
    count->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    count->setWordWrap(false);
    header->addWidget(count);
    column->addLayout(header);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("DailyMissionProgress"));
    bar->setRange(0, total);
    // QProgressBar ignores a value outside its range, so 4 done out of 3 would leave the bar as it
    // was before, at its start. Capped to 3 it is shown full.
    bar->setValue(std::min(done, total));
    bar->setTextVisible(false);
    bar->setFixedHeight(int(std::round(8 * _ui_unit)));
    bar->setProperty("complete", done >= total);
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->style_progress(bar, done >= total);
    column->addWidget(bar);
    // The detail is left empty because the due format passed as the last argument supplies the
    // text. This row is never shown as done.
    column->addWidget(_mission_row(QStringLiteral("review"), QStringLiteral("مراجعة اليوم"), QString(), false,
                                   [this] { _change_scene(STUDY_CHOICE); }, QStringLiteral("%d بطاقة للمراجعة")));
    // A finished challenge changes the detail, icon and mark, but the row is not disabled and
    // still opens the challenge.
    column->addWidget(_mission_row(QStringLiteral("target"), QStringLiteral("تحدي اليوم"),
                                   challenge ? QStringLiteral("مكتمل اليوم") : QStringLiteral("اختبار قصير يحافظ على سلسلتك"),
                                   challenge, [this] { _change_scene(DAILY_CHALLENGE); }, QString()));
    // The actions hold a bare this. That relies on _mission_row calling them after its own
    // QPointer check, so they should not be handed to code that lacks one.
    column->addWidget(_mission_row(QStringLiteral("play"), QStringLiteral("تابع رحلة التعلّم"),
                                   QStringLiteral("المرحلة الحالية جاهزة"), false,
                                   [this, chapter_id] { _resume_or_launch(chapter_id); }, QString()));
    return panel;
}

// Built like a journey step, a button with a layout and click-through labels inside, but it stays
// enabled in both states. Done swaps the icon for the award, turns icon and mark green and
// replaces the arrow with a word.
QWidget* MainMenu::_mission_row(const QString& icon, const QString& title, const QString& detail, bool done,
                                Action action, const QString& due_format) {
    auto* b = new KitButton;
    b->setObjectName(QStringLiteral("MissionRow"));
    b->setProperty("mission_done", done);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAccessibleName(title);
    b->setMinimumHeight(66);
    StyleBox normal = _card_style(_c.stat, _c.border, INNER_RADIUS);
    normal.content_margin[StyleBox::Left] = normal.content_margin[StyleBox::Right] = 12;
    normal.content_margin[StyleBox::Top] = normal.content_margin[StyleBox::Bottom] = 10;
    // The card style is reused for its colours and border; the shadow is switched off because the
    // row already lies on a card. The lit box is copied afterwards and so has none either.
    normal.shadow_size = 0;
    StyleBox lit = normal;
    lit.bg_color = mode("#273653", "#EAF1FC");
    // Hover, press and focus share one lit box, so a row reached with the keyboard looks the same
    // as one under the pointer.
    style_states(b, normal, lit, lit, lit);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const int px = int(std::round(28 * _ui_unit));
    auto* glyph = new QLabel;
    glyph->setTextFormat(Qt::PlainText);
    glyph->setObjectName(QStringLiteral("MissionIcon"));
    glyph->setProperty("icon_name", done ? QStringLiteral("award") : icon);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setFixedSize(px, px);
    glyph->setPixmap(hub_tinted_icon(PremiumUI::icon_path(done ? QStringLiteral("award") : icon),
                                     done ? _c.green : _c.accent_hi, px)
                         .pixmap(px, px));
    Node::set_meta(glyph, "_study_metrics", true);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* t = _text(title, 16, _c.text, true);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* dl = _text(detail, 14, _c.mute);
    dl->setObjectName(QStringLiteral("MissionDetail"));
    dl->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(t);
    texts->addWidget(dl);
    row->addLayout(texts, 1);
    auto* end = _text(done ? QStringLiteral("تم") : QStringLiteral("‹"), 16, done ? _c.green : _c.mute, done);
    end->setObjectName(QStringLiteral("MissionMark"));
    end->setAttribute(Qt::WA_TransparentForMouseEvents);
    end->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    end->setWordWrap(false);
    row->addWidget(end, 0, Qt::AlignVCenter);
    // An empty format means the detail is fixed. Otherwise the label is handed over together with
    // the format, whose %d marks the place of the number of due cards.
    if (!due_format.isEmpty()) _track_due_text(dl, due_format);
    QPointer<MainMenu> self(this);
    connect(b, &QAbstractButton::clicked, this, [self, action] {
        if (!self) return;
        self->_click();
        if (action) action();
    });
    return b;
}

// --- lessons page ------------------------------------------------------------------------------

QWidget* MainMenu::_today_session_card() {
    // Offers a choice and starts nothing by itself: the button leads to the study choice, the same
    // target as the review row and the review button.
    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("TodaySessionCard"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), _card_style(_c.card_hi, _c.gold, HERO_RADIUS));
    panel->refresh_style();
    QVBoxLayout* column = card_column(panel, CARD_GAP);
    column->addWidget(_text(QStringLiteral("▶  جلسة اليوم — 7 دقائق"), 18, _c.gold, true));
    // Created empty, since its sentence with the number of due cards comes from the tracking set
    // up two lines on.
    auto* due = _text(QString(), 15, _c.text);
    due->setObjectName(QStringLiteral("TodaySessionDue"));
    _track_due_text(due, QStringLiteral("اختر أنت محور الدراسة اليوم. توجد %d بطاقة مراجعة مستحقّة، لكنها اختيارية."));
    column->addWidget(due);
    column->addWidget(_text(QStringLiteral("① اختر المحور   ② ادرس بطريقتك   ③ راجع أخطاءك إذا أردت"), 14, _c.mute));
    auto* b = new KitButton(QStringLiteral("اختر جلسة اليوم"));
    b->setObjectName(QStringLiteral("TodaySessionButton"));
    b->set_theme_type_variation(QStringLiteral("GoldButton"));
    // The button is left out of keyboard focus and does not take it when clicked, so pressing it
    // leaves the focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QPointer<MainMenu> self(this);
    connect(b, &QAbstractButton::clicked, this, [self] {
        if (!self) return;
        self->_click();
        self->_change_scene(STUDY_CHOICE);
    });
    column->addWidget(b);
    return panel;
}

// Takes its state from hooks that may be missing: with no done hook the mission counts as open,
// with no encouragement hook the extra line is dropped.
QWidget* MainMenu::_daily_focus_mission_card() {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    // The year comes from the content filter, not from the profile as elsewhere on these pages.
    // Without a filter the hooks are called with an empty year.
    const QString year = filter ? filter->current_year() : QString();
    const auto& links = HubLinks::links();
    const bool done = links.focus_mission_done_today && links.focus_mission_done_today(year);
    const QString today = Clock::instance().today();
    const QString encouragement = links.encouragement ? links.encouragement(year, today) : QString();
    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("DailyFocusMissionCard"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"),
                                  _card_style(_c.card_hi, QColor::fromRgbF(0.086f, 0.502f, 0.353f), CARD_RADIUS));
    panel->refresh_style();
    QVBoxLayout* column = card_column(panel, CARD_GAP);
    // The done state changes just the title here and the button's label below. The mission can be
    // started again on the same day.
    auto* title = done ? _text(QStringLiteral("✅ مهمة اليوم مكتملة"), 18, Palette::C_SUCCESS, true)
                       : _text(QStringLiteral("🎯 مهمتك اليوم — 4 أسئلة"), 18, _c.gold, true);
    title->setObjectName(QStringLiteral("FocusMissionTitle"));
    column->addWidget(title);
    QString text = QStringLiteral("أسئلة حسب الفصل والدروس المدروسة + مراجعة أخطائك. يمكنك تعديل موضعك في التدرج داخل المهمة.");
    // Put on a line of its own and added when there is something to say, so no blank line is left
    // at the end of the text.
    if (!encouragement.isEmpty()) text += QLatin1Char('\n') + encouragement;
    column->addWidget(_text(text, 15, _c.text));
    column->addWidget(_text(QStringLiteral("تعمل دون إنترنت"), 14, _c.mute));
    auto* b = new KitButton(done ? QStringLiteral("أعد المهمة") : QStringLiteral("ابدأ الآن"));
    b->setObjectName(QStringLiteral("FocusMissionButton"));
    b->set_theme_type_variation(QStringLiteral("GoldButton"));
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QPointer<MainMenu> self(this);
    connect(b, &QAbstractButton::clicked, this, [self] {
        if (self) self->_change_scene(QStringLiteral("core/DailyFocusMissionGame"));
    });
    column->addWidget(b);
    return panel;
}

// The same claimable flag picks the label and is passed on as the button's last argument. Without
// a profile nothing can be claimed, so the plain label is used and the amount of 0 is not shown.
void MainMenu::_daily_reward_button(QWidget* parent) {
    PlayerProfileManager* p = profile();
    const bool claimable = p && p->can_claim_daily_reward();
    const int amount = p ? p->daily_reward_amount() : 0;
    const QString label = claimable ? QStringLiteral("مكافأة اليوم — استلم %1 XP").arg(amount)
                                    : QStringLiteral("مكافأة اليوم (تم الاستلام)");
    QAbstractButton* b = _action_button(parent, label, [this] { _change_scene(DAILY_REWARDS); }, claimable);
    b->setObjectName(QStringLiteral("DailyRewardButton"));
}

// Puts the cards in reading order and decides whether the rest is built now or a frame later. The
// page may therefore be returned with its lower half still to come; code that looks for those
// widgets straight away has to allow for that.
QScrollArea* MainMenu::_build_lessons_page() {
    QScrollArea* page = _new_page();
    QVBoxLayout* v = _page_vbox(page);
    QWidget* column = _page_column(page);
    _page_header(v, QStringLiteral("خطوة صغيرة. فهم أعمق."), QStringLiteral("مساحتك للتعلّم • ") + _identity_line());
    v->addWidget(_journey_overview_card());
    _section(v, QStringLiteral("خطوتك التالية"));
    const auto& links = HubLinks::links();
    // Both hooks have to be set and the journey has to be available at the current stage. Even
    // then the factory may return null, which leaves the heading followed by the next card.
    if (links.make_next_step_card && links.journey_available && links.journey_available(Stage::instance())) {
        if (QWidget* card = links.make_next_step_card()) {
            card->setObjectName(QStringLiteral("HomeLearningJourney"));
            v->addWidget(card);
        }
    }
    // The advice card is made by name through the screen registry, so this page needs no header
    // for it. A null result simply leaves it out.
    if (QWidget* advice = ScreenRegistry::instance().instantiate(QStringLiteral("ui/StudyAdviceCard"))) {
        advice->setObjectName(QStringLiteral("HomeStudyAdvice"));
        v->addWidget(advice);
    }
    v->addWidget(_journey_path_card());
    v->addWidget(_daily_mission_center());
    _action_button(column, QStringLiteral("مهمتي القصيرة — 3 أسئلة لهدفي"), [this] { _change_scene(QStringLiteral("ui/TevDailyScreen")); },
                   true)
        ->setObjectName(QStringLiteral("ShortMissionButton"));
    // On a phone the cards so far fill more than the first screenful: the rest is built in the
    // next frame, so the first one pays only for what it shows. A wider or taller window shows it
    // at once and gets it at once.
    // A page built later, by a tab, is built whole: its first frame is the tab's.
    const bool phone = width() / _ui_unit < PremiumColumns::COLUMN_THRESHOLD &&
                       height() / _ui_unit - NAV_H < FIRST_SCREENFUL_MAX;
    // One wide or one tall side is enough to count as no phone, and then everything is built in
    // this call. The false tells the rest that the page is not on screen yet, so it neither hides
    // it nor builds lesson rows early.
    if (!phone || _started) {
        _build_lessons_rest(page, false);
        return page;
    }
    // Menu and page are guarded separately, because the page can be deleted within that frame
    // while the menu lives on. In that case the rest is dropped.
    QPointer<MainMenu> self(this);
    QPointer<QScrollArea> guard(page);
    FrameClock::instance().next_frame(this, [self, guard] {
        if (self && guard) self->_build_lessons_rest(guard, true);
    });
    return page;
}

// Runs once per page, either straight from _build_lessons_page or from the following frame. In the
// second case the page may have been finished and shown in between, which is what the checks on
// the stretch and on visibility deal with.
void MainMenu::_build_lessons_rest(QScrollArea* page, bool later) {
    QVBoxLayout* v = _page_vbox(page);
    QWidget* column = _page_column(page);
    if (!v || !column) return;
    // Added above the page's closing stretch, once the page is finished.
    const bool finished = v->count() > 0 && v->itemAt(v->count() - 1)->spacerItem();
    // takeAt() hands the item over to the caller, so it has to be deleted here. Left in place, the
    // stretch would sit between the first cards and those added now; _finish_page at the end
    // closes the page again.
    if (finished) delete v->takeAt(v->count() - 1);
    // Added to a shown page, each card would show at its own turn of the event loop, at a place
    // not laid out yet; the page is shown again once they are in, all laid out in one go.
    const bool shown = later && page->isVisible() && !page->isAncestorOf(QApplication::focusWidget());
    // A page that holds the keyboard focus is left visible, since hiding it would take the focus
    // away from the widget in use. With no focus widget at all the test is false and the page is
    // hidden.
    if (shown) page->hide();
    PlayerProfileManager* p = profile();
    const QString year = p ? p->selected_year() : QString();
    const QString stream = p ? p->effective_stream() : QString();
    _section(v, QStringLiteral("مصمم لك"));
    v->addWidget(_today_session_card());
    v->addWidget(_dream_plan_card());
    // This year and the 3AS condition below exclude each other, so the focus mission card is added
    // at most once. Other years and streams get none.
    if (year == QLatin1String("4AM")) v->addWidget(_daily_focus_mission_card());
    if (focus_stream_3as(year, stream)) {
        v->addWidget(_escape_classroom_card());
        v->addWidget(_route_lab_card());
        v->addWidget(_daily_focus_mission_card());
        _action_button(column, QStringLiteral("رحلة التعلّم — هدف 15 دقيقة"),
                       [this] { _change_scene(QStringLiteral("ui/StudyJourneyScreen")); }, true)
            ->setObjectName(QStringLiteral("StudyJourneyButton"));
    }
    _daily_reward_button(column);
    _action_button(column, QStringLiteral("كل الدروس والتمارين"), [this] { _on_lessons_pressed(); }, true)
        ->setObjectName(QStringLiteral("AllLessonsButton"));
    // As on the account page, the parents' launcher shows only once their screen exists.
    if (ScreenRegistry::instance().exists(PARENT_SCREEN))
        _action_button(column, QStringLiteral("للأولياء — التقدّم"), [this] { _change_scene(PARENT_SCREEN); })
            ->setObjectName(QStringLiteral("ParentsButton"));
    _section(v, QStringLiteral("دروس %1").arg(_year_label()));
    const QVariantList lessons = _gather_lessons();
    if (!lessons.isEmpty()) {
        // The rows sit below the first screenful: they are built in the frames after the page, a
        // few at a time, so opening the hub costs the same whatever the number of lessons.
        auto* rows = new QWidget;
        rows->setObjectName(QStringLiteral("LessonRows"));
        auto* box = new QVBoxLayout(rows);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(v->spacing());
        // The empty container goes in now to hold the place. Rows arriving frames later land
        // inside it, above the catalogue lessons that are added right after.
        v->addWidget(rows);
        // Built a frame late itself, the rest brings the first rows along.
        const int next = later ? _lesson_rows_batch(rows, lessons, 0) : 0;
        // When built at once, next is 0 and all rows wait for later frames. When built late, the
        // first batch is already in, and a short list may need no further frame.
        if (next < lessons.size()) _add_lesson_rows(rows, lessons, next);
    }
    if (lessons.isEmpty()) {
        auto* note = _text(QStringLiteral("لا يوجد محتوى لهذا المستوى بعد.\nجرّب تغيير السنة أو الشعبة من الأعلى، أو عُد قريباً — نضيف المحتوى باستمرار."),
                           14, _c.gold);
        note->setObjectName(QStringLiteral("NoLessons"));
        v->addWidget(note);
    }
    // Called whether or not lessons were found, so catalogue entries can follow the note for an
    // empty level.
    _add_catalog_lessons(column, year);
    // Done only if the closing stretch was removed above. A page that was not finished yet is left
    // for its builder's caller, and finishing it here would close it too early.
    if (finished) _finish_page(page);
    if (shown) page->show();
}

// Adds the rows from index from up to, but not including, the returned index, which is where the
// next batch starts. If a batch were 4 rows, 10 lessons would go in as 0 to 3, 4 to 7 and 8 to 9,
// with 4, 8 and 10 returned.
int MainMenu::_lesson_rows_batch(QWidget* rows, const QVariantList& lessons, int from) {
    const int end = std::min(int(lessons.size()), from + LESSON_ROWS_PER_FRAME);
    for (int i = from; i < end; ++i) {
        const QVariantMap entry = lessons[i].toMap();
        const QString file = entry.value(QStringLiteral("file")).toString();
        QString title = entry.value(QStringLiteral("title")).toString();
        // An entry without a title shows its file name, so that the row still has something to
        // read and press.
        if (title.isEmpty()) title = file;
        // A dollar sign is taken as the mark of a formula, and such titles are turned into plain
        // text first. Titles without one skip that work.
        _lesson_row(rows, QStringLiteral("book"), title.contains(QLatin1Char('$')) ? TeXEngine::render_plain(title) : title,
                    [this, file] { _show_lesson(file); })
            ->setObjectName(QStringLiteral("LessonRow"));
    }
    return end;
}

// Builds one batch per frame and books the next until the list is used up. Callers make sure that
// from lies below the list's size; each batch then moves forward by at least one row if the batch
// size is positive.
void MainMenu::_add_lesson_rows(QWidget* rows, QVariantList lessons, int from) {
    QPointer<QWidget> host(rows);
    QPointer<MainMenu> self(this);
    // The list is moved into the handler and on to the next one, so a long list is not copied for
    // each frame. That needs mutable, because captures are const otherwise and the move would
    // quietly become a copy.
    FrameClock::instance().next_frame(this, [self, host, lessons = std::move(lessons), from]() mutable {
        // If the menu or the row container is gone, the chain ends here, as nothing books another
        // frame.
        if (!self || !host) return;
        const int end = self->_lesson_rows_batch(host, lessons, from);
        // end was worked out before the list is moved away, and the size is compared before the
        // call. After the move, lessons must not be read again in this handler.
        if (end < lessons.size()) self->_add_lesson_rows(host, std::move(lessons), end);
    });
}

// --- exercises page ----------------------------------------------------------------------------

void MainMenu::_open_focus_mode() { _change_scene(QStringLiteral("ui/FocusModuleScreen")); }

// Built in a single pass, unlike the lessons page. Year and stream decide which buttons exist, so
// a change of level calls for a new page.
QScrollArea* MainMenu::_build_exercises_page() {
    QScrollArea* page = _new_page();
    QVBoxLayout* v = _page_vbox(page);
    QWidget* column = _page_column(page);
    PlayerProfileManager* p = profile();
    const QString year = p ? p->selected_year() : QString();
    const QString stream = p ? p->effective_stream() : QString();
    const bool challenge = p && p->daily_challenge_done_today();
    // Makes a click action for a path. The inner lambda copies the path, because the reference may
    // point to a temporary that is gone once the button has been made.
    auto go = [this](const QString& path) { return [this, path] { _change_scene(path); }; };
    // Names the button in the same statement that creates it.
    auto named = [](QAbstractButton* b, const char* name) { b->setObjectName(QString::fromLatin1(name)); };

    _page_header(v, QStringLiteral("التمارين"), QStringLiteral("تدرّب، راجع، وتحدّى نفسك"));
    // All streams of 4AM and 1AS get focus mode, but 3AS just the listed ones. The 3AS label
    // therefore appears for those streams alone.
    if (year == QLatin1String("4AM") || year == QLatin1String("1AS") || focus_stream_3as(year, stream)) {
        const QString label = year == QLatin1String("3AS") ? QStringLiteral("تركيز BAC الكبير — 3AS")
                                                           : QStringLiteral("وضع التركيز — ابدأ من الأساس");
        named(_action_button(column, label, [this] { _open_focus_mode(); }, true), "FocusModeButton");
    }
    QAbstractButton* review = _action_button(column, QStringLiteral("مراجعة اليوم (%d)"), go(STUDY_CHOICE), true);
    named(review, "ReviewButton");
    // The button is created with the raw format as its label, and the tracking gets the same
    // string. Keep the two alike, including the %d that stands for the number.
    _track_due_text(review, QStringLiteral("مراجعة اليوم (%d)"));
    // A completed challenge changes the wording but keeps its action, as in the mission centre.
    named(_action_button(column, challenge ? QStringLiteral("تحدي اليوم (تم اليوم)") : QStringLiteral("تحدي اليوم"),
                         go(DAILY_CHALLENGE)),
          "DailyChallengeButton");
    named(_action_button(column, QStringLiteral("مساري نحو الفهم"), go(QStringLiteral("ui/ProgressionPathScreen"))),
          "ProgressionPathButton");
    named(_action_button(column, QStringLiteral("مهارات حسب برنامج مستواك وشعبتك"), go(QStringLiteral("ui/AdaptiveSkillsScreen")),
                         true),
          "AdaptiveSkillsButton");
    named(_action_button(column, QStringLiteral("امتحان تجريبي مُوقّت"), go(QStringLiteral("games/mock_exam/MockExamGame"))),
          "MockExamButton");
    // Past papers are offered for the two years tested here, and the label names the exam of the
    // year: BEM for 4AM, the baccalaureate for 3AS.
    if (year == QLatin1String("4AM") || year == QLatin1String("3AS"))
        named(_action_button(column, year == QLatin1String("4AM") ? QStringLiteral("مواضيع BEM") : QStringLiteral("مواضيع البكالوريا"),
                             [this] { _on_annales_pressed(); }),
              "PastPapersButton");
    // The arcade button depends on the catalogue having games for this year, so it does not lead
    // to an empty list.
    if (_year_has_catalog_games(year))
        named(_action_button(column, QStringLiteral("ساحة التحدّي (ألعاب)"), [this] { _on_arcade_pressed(); }), "ArcadeButton");
    _section(v, QStringLiteral("سلاسل التمارين حسب المحاور"));
    named(_action_button(column, QStringLiteral("سلاسل منظّمة حسب المحاور"), go(QStringLiteral("ui/ExerciseSeriesScreen"))),
          "SeriesButton");
    named(_action_button(column, QStringLiteral("دويلو 1×1"), go(QStringLiteral("games/duel/DuelGame"))), "DuelButton");
    named(_action_button(column, QStringLiteral("مراجعة الأسبوع"), go(QStringLiteral("ui/WeeklyRevisionScreen"))),
          "WeeklyRevisionButton");
    named(_action_button(column, QStringLiteral("سجلّ الامتحانات"), go(QStringLiteral("ui/MockExamHistoryScreen"))),
          "MockExamHistoryButton");
    _section(v, QStringLiteral("أدوات"));
    named(_action_button(column, QStringLiteral("الهندسة التفاعلية"),
                         go(QStringLiteral("games/geometry_interactive/InteractiveGeometryGame"))),
          "GeometryButton");
    named(_action_button(column, QStringLiteral("الآلة الحاسبة البيانية"),
                         go(QStringLiteral("games/graph_calculator/GraphCalculatorGame"))),
          "GraphCalculatorButton");
    // Comes last so that tools from the catalogue follow the two fixed ones under the same
    // heading.
    _add_catalog_tools(column, year);
    return page;
}
