/*
 * Starts the explainer screen, chooses who fills it and keeps the learner's progress on disk.
 * ready() takes the caller's topics, picks a default topic, lays the saved record over it, then
 * either hosts a lab as a child widget or builds the classic player. That order matters, because
 * setup of a lab passes on the topic settled by then. Leaving through _on_back() saves first and
 * navigates second.
 */
#include "explainers/ExplainerPlayer.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"
#include "look/GamePolishUI.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

namespace {
constexpr const char* COMPONENT = "ExplainerPlayer";

QString profile_year() {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return profile ? Services::read_text(profile, "selected_year") : QString();
}

QString save_file() { return Paths::user_file(ExplainerPlayer::SAVE_PATH); }
}  // namespace

// The quiz draws other cards and orders on each visit, even two visits in one millisecond.
quint32 ExplainerPlayer::visit_seed() {
    // The counter separates two calls that read the same clock values: its products wrap at 32
    // bits, giving 0x9E3779B9 for the first visit and 0x3C6EF372 for the second.
    static quint32 visits = 0;
    ++visits;
    return quint32(Clock::instance().unix_ms()) ^ (visits * 0x9E3779B9u) ^ quint32(Clock::instance().monotonic_ms() << 5);
}

ExplainerPlayer::ExplainerPlayer(QWidget* parent) : Screen(parent), _rng(visit_seed()) {
    setObjectName(QStringLiteral("ExplainerPlayer"));
}

GameSessionGuard* ExplainerPlayer::session() const { return _session; }

QObject* ExplainerPlayer::session_object() const { return _session.data(); }

// The year is read anew on each call, while the restriction stays as ready() took it.
QList<ExplainerPlayer::Topic> ExplainerPlayer::_visible_topics() const { return visible_topics(_restriction, profile_year()); }

void ExplainerPlayer::ready() {
    _session = GameSessionGuard::install(this);
    GamePolishUI::start_page(this, QStringLiteral("bgm_menu"));

    // The restriction must be taken before the first _visible_topics() call, which filters by it.
    // Clearing the static field keeps it from leaking into the next visit.
    _restriction = lesson_topics;
    lesson_topics.clear();
    _topic = _visible_topics().constFirst().id;
    _apply_progress(_read_progress());

    // Without a profile service the year is empty: the classic player.
    const QString year = profile_year();
    if (year == QLatin1String("3AS")) return _hand_over(LAB_3AS_PATH);
    if (year == QLatin1String("4AM") || year == QLatin1String("1AS") || year == QLatin1String("2AS"))
        return _hand_over(LAB_SCHOOL_PATH);
    _build_classic();
}

ordered_json ExplainerPlayer::_read_progress() {
    ordered_json record = ordered_json::object();
    QString aside;
    if (StoreFile::load_store(COMPONENT, save_file(), record, MAX_SAVE_BYTES, &aside) == StoreFile::Load::Bad) {
        record = ordered_json::object();
        // A damaged file is never written over: when it could not be set aside now, the first
        // save tries again.
        _unsaved_aside = aside.isEmpty();
    }
    return record;
}

// Watched topics and speed are restored before the topic is chosen, so the early returns below
// can't lose them.
void ExplainerPlayer::_apply_progress(const ordered_json& record) {
    if (const auto watched = record.find("watched"); watched != record.end() && watched->is_object())
        _watched = JsonVariant::to_variant(*watched).toMap();
    // SPEEDS has four entries, so the range is 0 to 3 and the index can be used on it directly.
    if (const auto speed = record.find("speed_idx"); speed != record.end())
        _speed_idx = int(Numbers::whole(*speed, Numbers::Range{0, qint64(SPEEDS.size()) - 1}, 0));

    // A requested topic beats the saved one and leaves _resume unset, since the saved position
    // belongs to another choice.
    if (!requested_topic.isEmpty()) {
        _topic = requested_topic;
        requested_topic.clear();
        return;
    }
    const auto saved = record.find("topic");
    // Under a restriction the saved topic is ignored and the first visible one, set in ready(),
    // stands.
    if (!_restriction.isEmpty() || saved == record.end() || !saved->is_string()) return;
    const QString id = QString::fromStdString(saved->get<std::string>());
    // A saved topic counts only while it is still visible. With "t" missing or not a number,
    // _resume holds 0.0 rather than staying empty.
    for (const Topic& topic : _visible_topics()) {
        if (topic.id != id) continue;
        _topic = id;
        const auto t = record.find("t");
        _resume = t != record.end() && t->is_number() ? Numbers::real(t->get<double>(), 0.0, 1.0, 0.0) : 0.0;
        return;
    }
}

void ExplainerPlayer::_hand_over(const QString& lab_path) {
    QWidget* lab = ScreenRegistry::instance().instantiate(lab_path, this);
    // Without the lab the screen shows nothing of its own; the back key still leaves it.
    if (!lab) return;
    _lab = lab;
    lab->setParent(this);
    lab->setGeometry(rect());
    lab->show();
    if (auto* screen = qobject_cast<Screen*>(lab)) screen->enter_tree();
    // The topics go over as plain variant maps because the lab is called by name, without a shared
    // type.
    QVariantList visible;
    for (const Topic& topic : _visible_topics())
        visible << QVariantMap{{QStringLiteral("id"), topic.id},
                               {QStringLiteral("title"), topic.title},
                               {QStringLiteral("duration"), topic.duration}};
    MetaCall::call(lab, "setup", {QVariant::fromValue<QObject*>(this), visible, _topic});
}

void ExplainerPlayer::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    // A resize can arrive before ready() has built anything, hence the test on each part.
    if (_lab) _lab->setGeometry(rect());
    if (_background) _background->setGeometry(rect());
    if (_classic) _relayout();
}

void ExplainerPlayer::_on_back() {
    SoundCues::play_sfx(QStringLiteral("click"));
    if (_fullscreen_on) {
        _fullscreen_on = false;
        _apply_fullscreen();
    }
    _save_progress();
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

bool ExplainerPlayer::consume_system_back() {
    if (!_lab) return false;
    return MetaCall::value(_lab, "consume_system_back", {}, false).toBool();
}

QByteArray ExplainerPlayer::_progress_bytes() const {
    ordered_json record = ordered_json::object();
    StoreFile::append(record, "topic", _topic.toStdString());
    StoreFile::append(record, "t", _t);
    StoreFile::append(record, "watched", JsonVariant::from_variant(_watched));
    StoreFile::append(record, "speed_idx", _speed_idx);
    return JsonFile::dump_compact(record);
}

void ExplainerPlayer::_save_progress() {
    const QString path = save_file();
    if (_unsaved_aside) {
        // If the damaged file still can't be moved, nothing is written and the flag stays set, so
        // each later save tries again. Once the file is moved or gone, saving resumes.
        if (QFileInfo::exists(path) && StoreFile::set_aside(path).isEmpty()) return;
        _unsaved_aside = false;
    }
    QString error;
    if (!Files::atomic_write(path, _progress_bytes(), &error))
        qWarning("%s: Failed to save progress: %s", COMPONENT, qPrintable(error));
}
