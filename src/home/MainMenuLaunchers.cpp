// The hub's launchers: chapters, the year's lessons and their picker, the lesson gate and the
// exercises page's overlays, the explainers page, the catalog rows and the due-review counter.
#include "home/MainMenu.h"

#include "learner/progress/Curriculum.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "shell/BackButtonManager.h"
#include "learner/progress/ContentFilter.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/LessonManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"
#include "math/TeXEngine.h"
#include "home/HubLinks.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractButton>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// Turns presses on the hub into a scene change, an overlay on top of the hub, or a short notice
// when the target is not registered, and fills the lists those presses come from. Lesson files are
// read into small maps, filtered by year and stream, sorted and cached per content context; the
// picker and the catalog rows both draw on that list. Lessons open through the lesson gate, which
// is created as a child and then told which file to open. The due-review count is shown as zero at
// first, computed a frame later and then written into the registered widgets.
QIcon hub_tinted_icon(const QString& file, const QColor& colour, int px);

namespace {
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

// An empty result means no profile or no chosen year; the lesson list and the explainers page take
// it as no year filter, while the catalog gives no entries for it.
QString profile_year() {
    PlayerProfileManager* p = profile();
    return p ? p->selected_year() : QString();
}

QString profile_stream() {
    PlayerProfileManager* p = profile();
    return p ? p->effective_stream() : QString();
}

QVariantList catalog_entries(const QString& year) {
    // The catalog is reached through its GAMES property rather than its type: a map from year to a
    // list of entries. A missing catalog, an unknown year or a value of another type all end as an
    // empty list.
    QObject* catalog = Services::find(QStringLiteral("MathGameCatalog"));
    if (!catalog || year.isEmpty()) return {};
    return catalog->property("GAMES").toMap().value(year).toList();
}

// Tagged streams against the learner's stream, as the curriculum decides for games.
bool stream_rejects(const QVariantMap& entry, const QString& stream) {
    // Doubt lets an entry through: no curriculum service, no streams tag, no learner stream or the
    // stream "all" each mean not rejected. Just a tagged entry that fails to match a definite
    // stream is refused.
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    if (!curriculum || !entry.contains(QStringLiteral("streams"))) return false;
    if (stream.isEmpty() || stream == QLatin1String("all")) return false;
    return !curriculum->game_matches(entry.value(QStringLiteral("streams")), stream);
}

QString entry_title(const QVariantMap& entry) {
    // The title falls back to the id and then to a question mark, so a row is not left blank.
    QString title = entry.value(QStringLiteral("title_ar")).toString();
    if (title.isEmpty()) title = entry.value(QStringLiteral("id")).toString();
    return title.isEmpty() ? QStringLiteral("?") : title;
}

// Lesson and catalog titles may carry maths; plain buttons show it as plain text.
QString plain(const QString& text) { return text.contains(QLatin1Char('$')) ? TeXEngine::render_plain(text) : text; }
}  // namespace

// --- chapters ----------------------------------------------------------------------------------

const std::vector<MainMenu::Chapter>& MainMenu::CHAPTERS() {
    // Built once on first use and handed out by reference, so callers may keep references to its
    // elements. Its ids are the keys of the lookups below and must stay in step with them.
    static const std::vector<Chapter> chapters{
        {QStringLiteral("1as-systems"), QStringLiteral("1AS"), QStringLiteral("1AS — السنة الأولى ثانوي")},
        {QStringLiteral("2as-quadratic"), QStringLiteral("2AS"), QStringLiteral("2AS — الدوال التربيعية")},
        {QStringLiteral("2as-derivatives"), QStringLiteral("2AS"), QStringLiteral("2AS — الاشتقاق")},
        {QStringLiteral("3as-derivatives"), QStringLiteral("3AS"), QStringLiteral("3AS — البكالوريا")},
        {QStringLiteral("4am-review"), QStringLiteral("4AM"), QStringLiteral("4AM — مراجعة BEM")},
    };
    return chapters;
}

QString MainMenu::primary_chapter_of(const QString& year) {
    // A year with several chapters still has one entry point: 2AS leads to 2as-quadratic, though
    // 2as-derivatives belongs to that year too.
    static const QMap<QString, QString> primary{{QStringLiteral("1AS"), QStringLiteral("1as-systems")},
                                                {QStringLiteral("2AS"), QStringLiteral("2as-quadratic")},
                                                {QStringLiteral("3AS"), QStringLiteral("3as-derivatives")},
                                                {QStringLiteral("4AM"), QStringLiteral("4am-review")}};
    return primary.value(year, QStringLiteral("1as-systems"));
}

QString MainMenu::lesson_of_chapter(const QString& chapter_id) {
    static const QMap<QString, QString> lessons{{QStringLiteral("1as-systems"), QStringLiteral("1AS_MATH_M1_LESSON")},
                                                {QStringLiteral("2as-quadratic"), QStringLiteral("2AS_MATH_M2_LESSON")},
                                                {QStringLiteral("2as-derivatives"), QStringLiteral("2AS_MATH_M3_LESSON")},
                                                {QStringLiteral("3as-derivatives"), QStringLiteral("3AS_MATH_M3_LESSON")},
                                                {QStringLiteral("4am-review"), QStringLiteral("4AM_DZX_L01_LESSON")}};
    return lessons.value(chapter_id);
}

QString MainMenu::level_scene_of(const QString& chapter_id) {
    if (chapter_id == QLatin1String("1as-systems")) return QStringLiteral("games/level_1as_games_manager");
    return GENERIC_LEVEL;
}

bool MainMenu::lesson_packaged(const QString& file) {
    return !file.isEmpty() && Paths::packaged_exists(QStringLiteral("lessons/%1.json").arg(file));
}

MainMenu::Chapter MainMenu::_current_year_chapter() const {
    PlayerProfileManager* p = profile();
    // No profile counts as 1AS, and an empty or unknown year reaches 1as-systems through the
    // lookup's default. Each id the lookup can give is present in CHAPTERS, so the front element
    // is a fallback for when the two lists drift apart.
    const QString id = primary_chapter_of(p ? p->selected_year() : QStringLiteral("1AS"));
    for (const Chapter& c : CHAPTERS())
        if (c.id == id) return c;
    return CHAPTERS().front();
}

void MainMenu::_launch_chapter(const QString& chapter_id) {
    if (chapter_id.isEmpty()) return;
    const QString scene = level_scene_of(chapter_id);
    // The level scene must be registered even when the chapter will start with its lesson, so this
    // test comes first. For 2as-quadratic it looks for games/level_manager, then for the packaged
    // lesson 2AS_MATH_M2_LESSON. If that lesson exists, the gate opens over the hub; otherwise the
    // scene replaces the hub.
    if (!ScreenRegistry::instance().exists(scene)) {
        qCritical("%s", qUtf8Printable(QStringLiteral("MainMenu: scene not found -> ") + scene));
        _show_coming_soon();
        return;
    }
    const QString lesson = lesson_of_chapter(chapter_id);
    if (lesson_packaged(lesson)) {
        if (QWidget* gate = _add_overlay(LESSON_GATE)) MetaCall::call(gate, "open", {lesson});
        return;
    }
    _change_scene(scene);
}

// Makes a new object of an overlay's code file a child of the home screen; an overlay that is not
// built yet is reported, the learner is told it comes soon, and nothing opens.
QWidget* MainMenu::_add_overlay(const QString& path) {
    QWidget* overlay = ScreenRegistry::instance().instantiate(path);
    if (!overlay) {
        qCritical("%s", qUtf8Printable(QStringLiteral("MainMenu: scene not found -> ") + path));
        _show_coming_soon();
        return nullptr;
    }
    // Giving a widget a new parent hides it, so it has to be shown again afterwards. The geometry
    // is set once, to the hub's current area. Callers invoke the overlay's own open method after
    // this returns, when it is already parented, sized and visible.
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->show();
    overlay->raise();
    Layer::restack(this);
    return overlay;
}

// For callers whose control makes no click of its own; using it from a lesson row would play the
// sound twice.
void MainMenu::_open_lesson(const QString& lesson_file) {
    _click();
    _show_lesson(lesson_file);
}

// Lesson rows play their click as action buttons and come straight here.
void MainMenu::_show_lesson(const QString& lesson_file) {
    // The picker stays open when the gate cannot open, so the learner is not thrown out of it.
    if (!ScreenRegistry::instance().exists(LESSON_GATE)) {
        _show_coming_soon();
        return;
    }
    if (QObject* picker = findChild<QObject*>(QStringLiteral("LessonsPicker"), Qt::FindDirectChildrenOnly)) {
        // The picker is closed through the callable stored on it, not deleted here, so all ways of
        // closing share the same steps. This happens before the gate is added.
        if (auto close = Node::get_callable(picker, BackButtonManager::CLOSE_META)) close();
    }
    if (QWidget* gate = _add_overlay(LESSON_GATE)) MetaCall::call(gate, "open", {lesson_file});
}

void MainMenu::_on_annales_pressed() {
    if (QWidget* overlay = _add_overlay(QStringLiteral("ui/AnnalesScreen"))) MetaCall::call(overlay, "open");
}

void MainMenu::_on_arcade_pressed() {
    if (QWidget* overlay = _add_overlay(QStringLiteral("ui/GamesArcadeScreen"))) MetaCall::call(overlay, "open");
}

void MainMenu::_on_resume(const QString& chapter_id) {
    _click();
    _resume_or_launch(chapter_id);
}

void MainMenu::_resume_or_launch(const QString& chapter_id) {
    QObject* session = Services::find(QStringLiteral("SessionState"));
    // The session object is called by method name, so both methods are checked before either is
    // used. A resume that reports false falls through to the chapter, so the press still leads
    // somewhere.
    if (session && MetaCall::has_method(session, "has_resume") && MetaCall::has_method(session, "resume") &&
        MetaCall::value(session, "has_resume", {}, false).toBool()) {
        if (MetaCall::value(session, "resume", {QVariant::fromValue<QObject*>(this)}, false).toBool()) return;
    }
    _launch_chapter(chapter_id);
}

// --- the year's lessons ------------------------------------------------------------------------

QVariantMap MainMenu::_read_lesson_info(const QString& file) {
    QVariantMap info{{"file", file}, {"title", file}, {"level", QString()}, {"streams", QVariantList()}};
    const QString path = Paths::packaged(QStringLiteral("lessons/%1.json").arg(file));
    QFile f(path);
    // A file that cannot be opened returns the defaults, with its own name as title, and is not
    // remembered, so a later call tries again.
    if (!f.open(QIODevice::ReadOnly)) return info;
    // Packaged documents do not change while the app runs; a test folder's may, so the key holds
    // the size and time too.
    static QHash<QString, QVariantMap> read;
    const QFileInfo stat(path);
    const QString key = path + QLatin1Char('|') + QString::number(stat.size()) + QLatin1Char('|') +
                        QString::number(stat.lastModified().toMSecsSinceEpoch());
    if (auto it = read.constFind(key); it != read.constEnd()) return *it;
    // One byte beyond the limit is read so that an oversized file is still recognisable as too
    // large; reading exactly the limit would hide the excess. A document that fails to parse is
    // remembered with its defaults, until its size or time changes.
    info = _parse_lesson_info(file, f.read(LessonManager::MAX_LESSON_BYTES + 1));
    read.insert(key, info);
    return info;
}

QVariantMap MainMenu::_parse_lesson_info(const QString& file, const QByteArray& text) {
    QVariantMap info{{"file", file}, {"title", file}, {"level", QString()}, {"streams", QVariantList()}};
    QJsonDocument doc;
    if (!JsonFile::parse(text, doc, LessonManager::MAX_LESSON_BYTES) || !doc.isObject()) return info;
    const QJsonObject o = doc.object();
    // Going through a variant lets a title written as a number become text, so 12 gives "12". A
    // missing or empty title leaves the file name in place.
    const QString title = o.value(QStringLiteral("title")).toVariant().toString();
    if (!title.isEmpty()) info["title"] = title;
    info["level"] = o.value(QStringLiteral("level")).toVariant().toString();
    // The list form wins when both keys are present, even if it is empty. The single form is
    // stored under the same key, so readers of the map look in one place but must accept either a
    // list or a single value.
    if (o.contains(QStringLiteral("streams"))) info["streams"] = o.value(QStringLiteral("streams")).toVariant();
    else if (o.contains(QStringLiteral("stream"))) info["streams"] = o.value(QStringLiteral("stream")).toVariant();
    return info;
}

QVariantList MainMenu::_gather_lessons() {
    const QString context = _content_context();
    // A context contains at least the slash, so it cannot equal the empty string this field starts
    // with, and the first call does read the folder. An empty result is cached like any other.
    if (context == _lesson_cache_context) return _lesson_entries_cache;  // QVariant lists copy by value
    QDir folder(Paths::packaged(QStringLiteral("lessons")));
    // A missing folder returns before the cache is written, so the next call looks again.
    if (!folder.exists()) return {};
    QVariantList entries;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Unsorted)) {
        // The match is case sensitive, and the five characters cut off below are exactly this
        // suffix: 1AS_MATH_M1_LESSON.json becomes 1AS_MATH_M1_LESSON.
        if (!entry.fileName().endsWith(QLatin1String(".json"))) continue;
        entries << _read_lesson_info(entry.fileName().chopped(5));
    }
    if (auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"))) entries = filter->filter_items(entries);
    const QString year = profile_year();
    if (!year.isEmpty()) {
        QVariantList kept;
        for (const QVariant& e : entries)
            if (e.toMap().value(QStringLiteral("level")).toString() == year) kept << e;
        entries = kept;
    }
    // The folder is listed unsorted, so the order is fixed here by file name. The picker's
    // headings depend on it: names that begin with their level put lessons of the same level next
    // to each other.
    std::sort(entries.begin(), entries.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(QStringLiteral("file")).toString() < b.toMap().value(QStringLiteral("file")).toString();
    });
    _lesson_cache_context = context;
    _lesson_entries_cache = entries;
    return entries;
}

QString MainMenu::_level_label(const QString& level) {
    static const QMap<QString, QString> labels{{QStringLiteral("1AS"), QStringLiteral("السنة الأولى ثانوي")},
                                               {QStringLiteral("2AS"), QStringLiteral("السنة الثانية ثانوي")},
                                               {QStringLiteral("3AS"), QStringLiteral("السنة الثالثة ثانوي")},
                                               {QStringLiteral("4AM"), QStringLiteral("الرابعة متوسط (BEM)")}};
    // Lessons without a level share a general heading; an unknown level is shown as its own code.
    if (level.isEmpty()) return QStringLiteral("دروس");
    return labels.value(level, level);
}

void MainMenu::_on_lessons_pressed() {
    // The object name doubles as the flag for an open picker, so a second press does not stack
    // another one.
    if (findChild<QObject*>(QStringLiteral("LessonsPicker"), Qt::FindDirectChildrenOnly)) return;
    // Layer 90 lies below the 110 of the coming-soon notice, so the notice can appear over an open
    // picker.
    auto* picker = new Layer(90, this);
    picker->setObjectName(QStringLiteral("LessonsPicker"));
    QPointer<Layer> guard(picker);
    auto close = [guard] {
        if (!guard) return;
        // Deletion is only queued, so the picker remains a child for a while. Clearing its name at
        // once lets a new press open a fresh picker instead of finding the one on its way out.
        guard->setObjectName(QString());
        guard->hide();
        Node::queue_free(guard);
    };
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(picker, close);
    else Node::set_callable(picker, BackButtonManager::CLOSE_META, close);

    const bool light = PremiumUI::light();
    auto* fill = new QWidget(picker);
    fill->setObjectName(QStringLiteral("PickerFill"));
    fill->setAutoFillBackground(true);
    QPalette pal = fill->palette();
    pal.setColor(QPalette::Window, light ? QColor::fromRgbF(1.0f, 0.996f, 0.976f) : QColor::fromRgbF(0.055f, 0.067f, 0.086f));
    fill->setPalette(pal);
    auto* outer = new QVBoxLayout(picker);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fill);
    auto* column = new QVBoxLayout(fill);
    // Sizes in the picker are multiplied by the unit as they are set: at a unit of 1.25 this
    // margin is 20.
    const int m = int(std::round(16 * _ui_unit));
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(int(std::round(10 * _ui_unit)));
    auto* top = new QHBoxLayout;
    auto* title = _text(QStringLiteral("الدروس والتمارين"), int(std::round(22 * _ui_unit)), _c.text, true);
    top->addWidget(title, 1);
    auto* close_button = new KitButton(QStringLiteral("إغلاق ✕"));
    close_button->setObjectName(QStringLiteral("PickerClose"));
    PremiumUI::button(close_button, _ui_unit, false);
    close_button->set_autowrap(false);
    close_button->setFocusPolicy(Qt::NoFocus);
    // The picker is the context object, so the connection ends when it is deleted.
    connect(close_button, &QAbstractButton::clicked, picker, close);
    top->addWidget(close_button);
    column->addLayout(top);
    column->addWidget(_text(QStringLiteral("اختر درسًا: ستبدأ بالدرس ثم التمارين."), int(std::round(13 * _ui_unit)),
                            QColor::fromRgbF(0.62f, 0.65f, 0.78f)));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("PickerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The viewport and the list are kept from painting a background, so the fill colour behind
    // them shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* list_host = new QWidget;
    list_host->setObjectName(QStringLiteral("PickerList"));
    list_host->setLayoutDirection(Qt::RightToLeft);
    auto* list = new QVBoxLayout(list_host);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(int(std::round(6 * _ui_unit)));
    // The rows go in while the list already has its host widget, which _populate_lessons asks the
    // layout for. The stretch added after them takes the spare height, so a short list stays at
    // the top.
    _populate_lessons(list);
    list->addStretch(1);
    scroll->setWidget(list_host);
    // This must follow setWidget, which turns automatic background filling on for the widget it
    // receives.
    list_host->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    picker->setGeometry(rect());
    picker->show();
    Layer::restack(this);
}

void MainMenu::_populate_lessons(QVBoxLayout* list) {
    const QVariantList entries = _gather_lessons();
    QWidget* host = list->parentWidget();
    if (entries.isEmpty()) {
        list->addWidget(_text(QStringLiteral("لا توجد دروس لهذا الاختيار بعد. جرّب سنةً أو شعبةً أخرى من الأعلى."),
                              int(std::round(15 * _ui_unit)), _c.mute));
        return;
    }
    QString previous;
    bool first = true;
    for (const QVariant& v : entries) {
        const QVariantMap e = v.toMap();
        const QString level = e.value(QStringLiteral("level")).toString();
        // A heading is added whenever the level changes, so levels 1AS, 1AS, 2AS give headings
        // before the first and third rows. The separate flag is needed because a first lesson with
        // an empty level equals the initial empty string and would otherwise get no heading.
        if (first || level != previous) {
            auto* header = _text(_level_label(level), int(std::round(16 * _ui_unit)), _c.gold, true);
            header->setObjectName(QStringLiteral("LevelHeader"));
            list->addWidget(header);
        }
        first = false;
        previous = level;
        const QString file = e.value(QStringLiteral("file")).toString();
        QAbstractButton* row = _lesson_row(host, QStringLiteral("book"), plain(e.value(QStringLiteral("title")).toString()),
                                           [this, file] { _show_lesson(file); });
        // The picker is already on screen: its rows are sized here and keep the touch effects.
        if (auto* kit = qobject_cast<KitButton*>(row)) PremiumUI::button(kit, _ui_unit, false);
        row->setMinimumHeight(int(std::round(64 * _ui_unit)));
        Node::remove_meta(row, "_uifx");
    }
}

// --- explainers page ---------------------------------------------------------------------------

QScrollArea* MainMenu::_build_animations_page() {
    QScrollArea* page = _new_page();
    QVBoxLayout* v = _page_vbox(page);
    QWidget* column = _page_column(page);
    _page_header(v, QStringLiteral("شروحات متحرّكة"), QStringLiteral("شرح بصري للمفاهيم حسب مستواك"));
    const QString year = profile_year();
    const auto& links = HubLinks::links();
    // Both links are optional functions and are tested before the call. Without a topics link the
    // page falls back to its note; without a levels link no topic is filtered out.
    const QVariantList topics = links.explainer_topics ? links.explainer_topics() : QVariantList();
    const QVariantMap levels = links.explainer_topic_levels ? links.explainer_topic_levels() : QVariantMap();
    int added = 0;
    for (const QVariant& t : topics) {
        const QVariantMap topic = t.toMap();
        const QString id = topic.value(QStringLiteral("id")).toString();
        const QStringList years = levels.value(id).toStringList();
        // A topic is skipped only when both sides are known and disagree: one listed for 2AS and
        // 3AS is hidden from a 1AS learner, but shown when the learner has no year. A topic with
        // no listed years is shown to everyone.
        if (!years.isEmpty() && !year.isEmpty() && !years.contains(year)) continue;
        QString title = topic.value(QStringLiteral("title")).toString();
        if (title.isEmpty()) title = id;
        QAbstractButton* b = _action_button(column, title, [this, id] { _open_explainer(id); });
        b->setIcon(hub_tinted_icon(PremiumUI::icon_path(QStringLiteral("play")), b->property("_tint").value<QColor>(), 22));
        b->setObjectName(QStringLiteral("Explainer_") + id);
        ++added;
    }
    if (added == 0) {
        auto* note = _text(QStringLiteral("لا توجد شروحات لهذا المستوى بعد. جرّب تغيير السنة أو الشعبة، أو عُد قريباً."), 14,
                           _c.gold);
        note->setObjectName(QStringLiteral("NoExplainers"));
        v->addWidget(note);
    }
    return page;
}

void MainMenu::_open_explainer(const QString& topic_id) {
    // The topic is handed over only to a player that will read it.
    if (ScreenRegistry::instance().exists(EXPLAINER_PLAYER))
        if (const auto& set = HubLinks::links().request_explainer_topic) set(topic_id);
    _change_scene(EXPLAINER_PLAYER);
}

// --- catalog -----------------------------------------------------------------------------------

void MainMenu::_add_catalog_entries(QWidget* container, const QString& year, bool lessons) {
    static const QStringList offered{QStringLiteral("geometry_interactive"), QStringLiteral("graph_calculator"),
                                     QStringLiteral("math_duel"), QStringLiteral("explainers")};
    const QVariantList entries = catalog_entries(year);
    if (entries.isEmpty()) return;
    const QString stream = profile_stream();
    QStringList listed;
    // The lesson files already offered by the year's list are collected so the catalog does not
    // add them a second time. The tools pass has no use for them and does not trigger the folder
    // read.
    if (lessons)
        for (const QVariant& e : _gather_lessons()) listed << e.toMap().value(QStringLiteral("file")).toString();
    auto& screens = ScreenRegistry::instance();
    for (const QVariant& v : entries) {
        const QVariantMap e = v.toMap();
        const QString id = e.value(QStringLiteral("id")).toString();
        const QString scene = e.value(QStringLiteral("scene")).toString();
        if (e.value(QStringLiteral("mechanic")).toString() != QLatin1String("tool")) continue;
        const bool lesson_entry = id.endsWith(QLatin1String("_lesson"));
        // The two passes split the same entries by id suffix: limits_lesson belongs to the lessons
        // pass and limits to the tools pass, so no entry appears in both.
        if (lesson_entry != lessons) continue;
        if (!lessons) {
            // Tools named in the offered list are left out, as are those with no scene or an
            // unregistered one.
            if (offered.contains(id) || scene.isEmpty() || !screens.exists(scene)) continue;
            if (stream_rejects(e, stream)) continue;
            _action_button(container, entry_title(e), [this, scene] { _change_scene(scene); });
            continue;
        }
        const QString lesson = e.value(QStringLiteral("lesson_file")).toString();
        const bool has_lesson = lesson_packaged(lesson);
        // A packaged lesson takes precedence over the entry's scene. If it is already listed, the
        // entry is dropped; if not, its row opens the gate. An entry without a packaged lesson
        // needs a registered scene, or it gets no row at all.
        if (has_lesson && listed.contains(lesson)) continue;
        if (!has_lesson && (scene.isEmpty() || !screens.exists(scene))) continue;
        if (stream_rejects(e, stream)) continue;
        _lesson_row(container, QStringLiteral("book"), plain(entry_title(e)), [this, has_lesson, lesson, scene] {
            if (has_lesson) _show_lesson(lesson);
            else _change_scene(scene);
        });
    }
}

void MainMenu::_add_catalog_tools(QWidget* container, const QString& year) { _add_catalog_entries(container, year, false); }

void MainMenu::_add_catalog_lessons(QWidget* container, const QString& year) { _add_catalog_entries(container, year, true); }

bool MainMenu::_year_has_catalog_games(const QString& year) const {
    // One entry with a registered scene is enough. Neither its kind nor the learner's stream is
    // considered, so a true result does not promise that the catalog rows will show anything.
    for (const QVariant& v : catalog_entries(year)) {
        const QString scene = v.toMap().value(QStringLiteral("scene")).toString();
        if (!scene.isEmpty() && ScreenRegistry::instance().exists(scene)) return true;
    }
    return false;
}

// --- due-review counter ------------------------------------------------------------------------

QString MainMenu::_content_context() {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    // This string is the key for both the lesson cache and the due count, so a change of year or
    // stream makes both stale. Without a filter it is a lone slash.
    return filter ? filter->current_year() + QLatin1Char('/') + filter->current_filiere() : QStringLiteral("/");
}

int MainMenu::_due_count() {
    const QString context = _content_context();
    // A count belongs to one context; on a change it returns to -1, which means unknown, as
    // distinct from a computed 0.
    if (context != _due_context) {
        _due_context = context;
        _due_cache = -1;
    }
    if (_due_cache >= 0) return _due_cache;
    // The flag merges requests: several texts asking in the same frame schedule one refresh. Each
    // gets 0 for now and is corrected through its binding when the count arrives.
    if (!_due_refreshing) {
        _due_refreshing = true;
        QPointer<MainMenu> self(this);
        FrameClock::instance().call_deferred(this, [self] {
            if (self) self->_refresh_due_count();
        });
    }
    return 0;
}

void MainMenu::_refresh_due_count() {
    // The context is noted now and compared in the next frame, so a count for a year or stream the
    // learner has just left is not shown.
    const QString remembered = _due_context;
    QPointer<MainMenu> self(this);
    FrameClock::instance().next_frame(this, [self, remembered] {
        if (!self) return;
        Stage* stage = Stage::instance();
        // A hub no longer on the stage skips the counting. Clearing the flag lets a later
        // _due_count schedule a new refresh, as the count is still unknown.
        if (!stage || !stage->in_tree(self)) {
            self->_due_refreshing = false;
            return;
        }
        if (_content_context() != remembered) {
            // The flag has to be cleared before _due_count is called, because that method
            // schedules nothing while a refresh is marked as running.
            self->_due_refreshing = false;
            self->_due_cache = -1;
            self->_due_count();
            return;
        }
        self->_due_cache = self->_compute_due_count();
        self->_due_refreshing = false;
        for (const DueText& t : self->_due_text_bindings) {
            // Bindings are not removed when a widget goes, so deleted holders, now null, and those
            // awaiting deletion are passed over here.
            if (!t.holder || Node::is_queued_for_deletion(t.holder)) continue;
            self->_set_due_text(t.holder, t.format.arg(self->_due_cache));
        }
    });
}

int MainMenu::_compute_due_count() const {
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    auto* cards = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    // A missing service counts as nothing due, and that 0 is cached as a real result, so this
    // context is not counted again.
    if (!srs || !cards) return 0;
    return srs->count_due(*cards->get_filtered_mcq(QStringLiteral("ported/ALL")));
}

void MainMenu::_set_due_text(QWidget* holder, const QString& text) {
    // Buttons also get the text as their accessible name. A widget that is neither a button nor a
    // label is left as it is.
    if (auto* b = qobject_cast<QAbstractButton*>(holder)) {
        b->setText(text);
        b->setAccessibleName(text);
    } else if (auto* label = qobject_cast<QLabel*>(holder)) {
        label->setText(text);
    }
}

void MainMenu::_track_due_text(QWidget* target, const QString& format) {
    if (!target) return;
    QString shown = format;
    if (auto* b = qobject_cast<QAbstractButton*>(target)) {
        // A button's format is cleaned once, here, and the cleaned form is what gets stored, so
        // later updates need not repeat it. The icon takes the button's own tint, or the accent
        // colour when it has none.
        shown = PremiumUI::clean_title(format);
        const QColor tint = b->property("_tint").isValid() ? b->property("_tint").value<QColor>() : _c.accent_hi;
        b->setIcon(hub_tinted_icon(PremiumUI::icon_path(QStringLiteral("review")), tint, 22));
    }
    // The format's one placeholder is %d; QString::arg takes %1.
    shown.replace(QLatin1String("%d"), QLatin1String("%1"));
    // A format of "%d cards" becomes "%1 cards" and shows "0 cards" until a count of 7 turns it
    // into "7 cards". Adding the binding afterwards misses nothing, because the refresh runs in a
    // later frame.
    _set_due_text(target, shown.arg(_due_count()));
    _due_text_bindings.push_back({target, shown});
}
