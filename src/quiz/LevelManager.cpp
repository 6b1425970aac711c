/*
 * Builds the level screen of one school year, from catalog data to a column of buttons and on to
 * the scene a tap opens. The catalog, the learner's profile and the navigation are found by name
 * at run time, so the screen holds no link to them between calls. On ready() the page and HUD are
 * made if they do not exist yet, then the list column is emptied and filled again. The static
 * helpers keep no state and work on the host or column they are given, which lets another screen
 * build the same list.
 */
#include "quiz/LevelManager.h"

#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "learner/progress/Curriculum.h"
#include "look/PageKit.h"
#include "look/SharedUIManager.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/TeXEngine.h"
#include "quiz/MathGameCatalog.h"
#include "quiz/QuizLook.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
QObject* service(const char* name) { return Services::find(QString::fromLatin1(name)); }

// Room at the top for the HUD's XP line.
constexpr int HUD_ROOM = 40;

// The profile's own effective_stream method wins where it has one; otherwise its stored stream
// property is read. Without a profile the result is empty, which entries_for takes as no filter.
QString learner_stream() {
    QObject* profile = service("Profile");
    if (!profile) return {};
    if (MetaCall::has_method(profile, "effective_stream"))
        return MetaCall::value(profile, "effective_stream", {}).toString();
    return Services::read_text(profile, "stream");
}
}  // namespace

LevelManager::LevelManager(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("LevelManager")); }

// Reads the GAMES property by its name and picks the year from it, so an unknown year gives an
// empty list. With no Curriculum service, an empty stream or the stream "all", the year's list
// comes back unfiltered.
QVariantList LevelManager::entries_for(const QString& year) {
    QVariantList entries;
    if (QObject* catalog = service("MathGameCatalog")) entries = catalog->property("GAMES").toMap().value(year).toList();
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    const QString stream = learner_stream();
    if (!curriculum || stream.isEmpty() || stream == QLatin1String("all")) return entries;
    QVariantList kept;
    for (const QVariant& item : entries) {
        const QVariantMap entry = item.toMap();
        // An entry without a streams key is kept without asking the curriculum, as
        // geometry_interactive is in the built-in table. One that has the key, such as
        // bac_3as_math, stays only if game_matches accepts the learner's stream.
        if (!entry.contains(QStringLiteral("streams")) || curriculum->game_matches(entry.value(QStringLiteral("streams")), stream))
            kept << item;
    }
    return kept;
}

// Lengths are design values times unit, rounded to whole pixels: at unit 1.5 the HUD room of 40
// becomes 60. The list gets a layout of its own, so it can be emptied and refilled without
// touching the HUD spacing or the stretch around it.
LevelManager::Page LevelManager::build_page(QWidget* host, double unit) {
    auto page = PageKit::particle_page(host, unit, int(std::round(14 * unit)));
    page.column->addSpacing(int(std::round(HUD_ROOM * unit)));
    auto* list = new QWidget(page.body);
    list->setObjectName(QStringLiteral("GamesList"));
    list->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(12 * unit)));
    page.column->addWidget(list);
    // The stretch takes the spare height, which keeps a short list at the top of the page.
    page.column->addStretch(1);
    return {list, column};
}

// Only appends, so a caller that rebuilds the list must empty the column first. The column must
// already be set on a widget, because that widget becomes the parent of the labels and buttons.
void LevelManager::build_list(QVBoxLayout* column, const QString& year, double unit) {
    auto u = [unit](double v) { return int(std::round(v * unit)); };
    QWidget* parent = column->parentWidget();
    QLabel* title = PageKit::label(QStringLiteral("المستوى: %1").arg(year), u(28), true, QuizLook::text(), parent);
    title->setObjectName(QStringLiteral("LevelTitle"));
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    const QVariantList entries = entries_for(year);
    if (entries.isEmpty()) {
        QLabel* empty = PageKit::label(EMPTY, u(17), false, QuizLook::mute(), parent);
        empty->setObjectName(QStringLiteral("EmptyLabel"));
        empty->setTextFormat(Qt::PlainText);
        empty->setWordWrap(true);
        column->addWidget(empty);
    }
    for (const QVariant& item : entries) {
        const QVariantMap entry = item.toMap();
        const QString id = MathGameCatalog::entry_id(entry);
        QString caption = MathGameCatalog::entry_title(entry);
        // A dollar sign marks TeX in a title, and a button caption is plain text, so the formula
        // is turned into readable characters first.
        if (caption.contains(QLatin1Char('$'))) caption = TeXEngine::render_plain(caption);
        KitButton* button;
        if (id == OLYMPIAD) {
            button = PageKit::gold_button(caption, unit, 16, 52, parent);
        } else {
            button = new KitButton(caption, parent);
            PremiumUI::button(button, unit, false);
            button->set_autowrap(true);
        }
        // Entries from the packaged file may lack an id; they share the name Game_unnamed, while
        // stat_lab becomes Game_stat_lab.
        button->setObjectName(QStringLiteral("Game_%1").arg(id.isEmpty() ? QStringLiteral("unnamed") : id));
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The entry is captured by value, since the loop's copy is gone long before a click. The
        // button is also the context object, so the connection ends with it.
        QObject::connect(button, &QAbstractButton::clicked, button, [entry] { launch(entry); });
        column->addWidget(button);
    }
}

// Goes into the same column as the games, so it is cleared with them and has to be added after
// build_list to stand last.
void LevelManager::add_back_button(QVBoxLayout* column, double unit) {
    auto* back = new KitButton(QStringLiteral("رجوع للقائمة"), column->parentWidget());
    back->setObjectName(QStringLiteral("BackToMenu"));
    PremiumUI::button(back, unit, false);
    // Without a palette the button simply keeps the look set one line above.
    if (auto* p = QuizLook::palette()) p->apply_ghost(back);
    back->setFocusPolicy(Qt::NoFocus);
    back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QObject::connect(back, &QAbstractButton::clicked, back, [] { PageKit::go_back(); });
    column->addWidget(back);
}

SharedUIManager* LevelManager::make_hud(QWidget* host) {
    auto* hud = new SharedUIManager(host);
    // The XP line in the page's own ink, readable in both modes.
    if (QLabel* score = hud->score_label()) {
        score->setFont(PageKit::font(15, true));
        PageKit::set_colour(score, QuizLook::mute());
    }
    hud->show();
    return hud;
}

void LevelManager::launch(const QVariantMap& entry) {
    PageKit::play_click();
    const QString scene = MathGameCatalog::entry_scene(entry);
    // An empty scene and one the registry does not know end the same way: a logged error with the
    // entry's id, and the learner stays on this screen.
    if (scene.isEmpty() || !ScreenRegistry::instance().exists(scene)) {
        const QString id = MathGameCatalog::entry_id(entry);
        qCritical("LevelManager: missing scene for %s", qUtf8Printable(id.isEmpty() ? QStringLiteral("?") : id));
        return;
    }
    // Only one service gets the change, so the scene is not opened twice; the back-button service
    // serves when no UIFX is found.
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->change_scene(scene);
    else if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(scene, true);
}

void LevelManager::ready() {
    // A year set by whoever opened the screen wins over the one selected in the profile, so it
    // must be set before ready() runs.
    if (academic_year.isEmpty()) academic_year = Services::read_text(service("Profile"), "selected_year");
    if (QObject* audio = service("Audio")) MetaCall::call(audio, "play_music", {QStringLiteral("bgm_level"), 1.0});
    const double unit = StudyUiMetrics::scale_for(this);
    // Both pointers are QPointers and turn null when their widget is destroyed, so these checks
    // also cover a page or HUD that has gone since.
    if (!games_list) {
        const Page page = build_page(this, unit);
        games_list = page.list;
    }
    if (!shared_ui) shared_ui = make_hud(this);
    auto* column = qobject_cast<QVBoxLayout*>(games_list->layout());
    if (!column) return;
    // takeAt hands over the layout item but not its widget, so each is released separately. The
    // widget goes through deleteLater, which lets it finish any event it is still handling.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    build_list(column, academic_year, unit);
    add_back_button(column, unit);
}
