/*
 * Remembers where the learner was and brings them back there. A one-second poll records the
 * current screen, while set_context records a lesson instead; each of the two clears the other, so
 * the point is either a screen or a context. Changes are written to the session file at once and
 * read back in the constructor. resume() tries the lesson first, then the screen, and sends
 * learners of a closed year to the login screen.
 */
#include "shell/SessionState.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/SchoolLevelAvailability.h"

#include <QRegularExpression>
#include <QWidget>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {
QString text_in(const QVariantMap& record, const char* key) {
    const QVariant value = record.value(QString::fromLatin1(key));
    // A number, list or missing key gives an empty text instead of a converted one, so a damaged
    // record does not pass for a valid one.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
}  // namespace

SessionState::SessionState(Stage* stage) : QObject(stage), _stage(stage) {
    Node::set_process_mode(this, Node::ProcessMode::Always);  // the tracker runs while the tree is paused
    // The stored point is read before the timer is set up, so the first poll compares the current
    // screen with what the last run left.
    _load();
    _poll = FrameTimer::repeat(this, POLL_SECONDS, [this] { _track(); });
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, &SessionState::_on_app_paused);
}

SessionState::~SessionState() = default;

QString SessionState::safe_lesson_name(const QString& name) {
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,%1}$").arg(MAX_LESSON_NAME));
    return safe.match(name).hasMatch() ? name : QString();
}

void SessionState::_load() {
    ordered_json doc;
    // When the load fails or the document is no object, the members keep their defaults: no
    // context, no path, time 0. Below, each field is checked on its own, so one bad field does not
    // cost the others.
    if (!JsonFile::load(Paths::user_file(FILE_NAME), doc, MAX_FILE_BYTES) || !doc.is_object()) return;
    if (auto it = doc.find("context"); it != doc.end() && it->is_object()) {
        QVariantMap context = JsonVariant::to_variant(*it).toMap();
        // A lesson named by something that is no base name is no lesson: the name becomes a path.
        if (text_in(context, "type") == QLatin1String("lesson") && safe_lesson_name(text_in(context, "lesson_file")).isEmpty())
            context.clear();
        _context = context;
    }
    if (auto it = doc.find("scene_path"); it != doc.end() && it->is_string())
        _scene_path = QString::fromStdString(it->get<std::string>());
    // An instant no clock can show is no instant: the point counts as never touched.
    if (auto it = doc.find("updated_at"); it != doc.end())
        _updated_at = Numbers::checked(*it, Numbers::UNIX).value_or(0);
}

void SessionState::_save() {
    ordered_json doc = ordered_json::object();
    doc["context"] = _context.isEmpty() ? ordered_json::object() : JsonVariant::from_variant(_context);
    // The context goes out as an object in every case, because _load accepts no other form.
    if (!doc["context"].is_object()) doc["context"] = ordered_json::object();
    doc["scene_path"] = _scene_path.toStdString();
    doc["updated_at"] = _updated_at;
    // Written whole and atomically, so a write cut short keeps the previous point.
    JsonFile::save_tabs(Paths::user_file(FILE_NAME), doc);
}

void SessionState::set_context(const QVariantMap& context) {
    // An empty map is ignored and leaves the point as it was; clear() is the way to drop it.
    if (context.isEmpty()) return;
    _context = context;  // QVariantMap values are copied with the map
    // Without this the old screen would remain as a second target, and resume() would go there
    // whenever the lesson could not be opened.
    _scene_path.clear();
    _updated_at = Clock::instance().unix_seconds();
    _save();
}

void SessionState::clear() {
    _context.clear();
    _scene_path.clear();
    _updated_at = 0;
    _save();
}

bool SessionState::has_resume() const {
    if (SchoolLevelAvailability::current_is_coming_soon(_stage)) return false;
    if (!_context.isEmpty()) return true;
    // A stored path may name a screen that is no longer registered; it is then not offered.
    return !_scene_path.isEmpty() && ScreenRegistry::instance().exists(_scene_path);
}

void SessionState::_track() {
    if (!_stage || SchoolLevelAvailability::current_is_coming_soon(_stage)) return;
    QWidget* screen = _stage->current_screen();
    if (!screen) return;
    const QString path = ScreenRegistry::path_of(screen);
    // Start-up, login and menu screens leave the point untouched, so passing through them after a
    // restart does not overwrite it. A context also survives polls only while such a screen, or
    // one without a path, is current.
    if (path.isEmpty() || _NON_RESUMABLE.contains(path)) return;
    // Staying on the same screen writes nothing, so the file is not rewritten every second. With a
    // context set the test fails even for an equal path, and the screen takes the context's place.
    if (path == _scene_path && _context.isEmpty()) return;
    _scene_path = path;
    _context.clear();
    _updated_at = Clock::instance().unix_seconds();
    _save();
}

void SessionState::_on_app_paused() {
    _track();
    // _track() may return without writing, so the point is saved here in any case before the app
    // goes to the background.
    _save();
}

QString SessionState::_resumable_lesson() const {
    if (text_in(_context, "type") != QLatin1String("lesson")) return {};
    const QString lesson = safe_lesson_name(text_in(_context, "lesson_file"));
    // The name is checked again before it becomes part of a path, since set_context stores its map
    // unchecked. "unit_3" looks for lessons/unit_3.json, and a lesson that is not packaged counts
    // as none.
    if (lesson.isEmpty() || !Paths::packaged_exists(QStringLiteral("lessons/%1.json").arg(lesson))) return {};
    return lesson;
}

void SessionState::_change_scene(const QString& path) {
    QObject* fx = Services::find(QStringLiteral("UIFX"));
    // The UIFX service gets the first try; when it is absent, lacks the method or the call reports
    // failure, the BackButton service changes the scene.
    if (fx && MetaCall::has_method(fx, "change_scene") && MetaCall::call(fx, "change_scene", {path})) return;
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path, false);
}

bool SessionState::resume(QObject* host) {
    if (SchoolLevelAvailability::current_is_coming_soon(_stage)) {
        _change_scene(SchoolLevelAvailability::LOGIN);
        // False because nothing was resumed. The stored point is kept, so it can be offered again
        // once the year opens.
        return false;
    }
    if (const QString lesson = _resumable_lesson(); !lesson.isEmpty()) return _open_lesson(lesson, host);
    if (!_scene_path.isEmpty() && ScreenRegistry::instance().exists(_scene_path)) {
        _change_scene(_scene_path);
        return true;
    }
    return false;
}

bool SessionState::_open_lesson(const QString& lesson_file, QObject* host) {
    auto* parent = qobject_cast<QWidget*>(host);
    // Only a null host falls back to the current screen; a host that is no widget makes the call
    // fail.
    if (!parent && !host && _stage) parent = _stage->current_screen();
    if (!parent) return false;
    QWidget* gate = ScreenRegistry::instance().instantiate(LESSON_GATE);
    if (!gate) return false;
    // Checked before the gate gets a parent: until then nobody else owns it, so it has to be
    // deleted here.
    if (!MetaCall::has_method(gate, "open")) {
        delete gate;
        return false;
    }
    // The parent owns the gate from here on. setParent also hides a widget, so show() has to come
    // after it.
    gate->setParent(parent);
    gate->setGeometry(parent->rect());
    gate->show();
    gate->raise();
    Layer::restack(parent);
    return MetaCall::call(gate, "open", {lesson_file});
}
