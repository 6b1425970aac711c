/*
 * Loads the sound streams once at construction, then plays effects through a fixed pool of players
 * and music through a single one. Both switches are read from the config file at start and written
 * back when they change. A music request is remembered even while music is off, so turning the
 * switch on starts the track last asked for. Music fades in by a tween, which is killed before
 * another track starts or the music stops.
 */
#include "shell/AudioManager.h"

#include "engine/Audio.h"
#include "engine/ConfigFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Tween.h"
#include "engine/plugins/Vibration.h"

namespace {
const QString kSection = QStringLiteral("audio");
const QString kSfx = QStringLiteral("SFX");
const QString kMusic = QStringLiteral("Music");
}  // namespace

const QMap<QString, QString>& GlobalAudioManager::SFX_LIBRARY() {
    static const QMap<QString, QString> table{
        {"click", "audio/sfx/click.ogg"},       {"correct", "audio/sfx/correct.ogg"},
        {"wrong", "audio/sfx/wrong.ogg"},       {"xp_gain", "audio/sfx/xp_gain.ogg"},
        {"achievement", "audio/sfx/achievement.ogg"}, {"badge", "audio/sfx/badge.ogg"},
        {"timer_end", "audio/sfx/timer_end.ogg"}, {"win", "audio/sfx/win.ogg"},
    };
    return table;
}

const QMap<QString, QString>& GlobalAudioManager::MUSIC_LIBRARY() {
    static const QMap<QString, QString> table{
        {"bgm_calm", "audio/music/bgm_calm.ogg"},
        {"bgm_menu", "audio/music/bgm_calm.ogg"},
        {"bgm_level", "audio/music/bgm_calm.ogg"},
    };
    return table;
}

GlobalAudioManager::GlobalAudioManager(QObject* parent) : QObject(parent) {
    Node::set_process_mode(this, Node::ProcessMode::Always);
    music_player = new AudioPlayer(kMusic, this);
    for (int i = 0; i < POOL_SIZE; ++i) sfx_players.push_back(new AudioPlayer(kSfx, this));
    // A name whose file gives no stream gets no entry, so play_sfx later ignores it just like an
    // unknown name.
    for (auto it = SFX_LIBRARY().begin(); it != SFX_LIBRARY().end(); ++it)
        if (auto stream = SoundStream::load(it.value())) sfx_dict.insert(it.key(), stream);
    // One file behind several names: loaded once and shared, so the names are one track.
    QMap<QString, std::shared_ptr<const SoundStream>> by_file;
    // The result is stored per file even when it is null, so a failed load is not tried again for
    // the next name. With the present table the file is loaded once, for "bgm_calm", and
    // "bgm_level" and "bgm_menu" take the same pointer.
    for (auto it = MUSIC_LIBRARY().begin(); it != MUSIC_LIBRARY().end(); ++it) {
        if (!by_file.contains(it.value())) by_file.insert(it.value(), SoundStream::load(it.value(), true));
        if (auto stream = by_file.value(it.value())) music_dict.insert(it.key(), stream);
    }
    // A damaged file is kept aside; the keys it still holds are read and saved back.
    ConfigFile config;
    if (config.load_store("Audio", Paths::user_file(CONFIG_FILE)) != ConfigFile::Load::Missing) {
        music_enabled = config.get_value(kSection, QStringLiteral("music_enabled"), false).toBool();
        sfx_enabled = config.get_value(kSection, QStringLiteral("sfx_enabled"), true).toBool();
        if (config.has_section_key(kSection, QStringLiteral("sfx_enabled")) && !sfx_enabled)
            AudioBuses::set_mute(kSfx, true);
    }
}

void GlobalAudioManager::play_sfx(const QString& name) {
    if (!sfx_enabled || !sfx_dict.contains(name)) return;
    AudioPlayer* player = nullptr;
    // The first idle player is taken, so up to POOL_SIZE effects can overlap.
    for (AudioPlayer* p : sfx_players)
        if (!p->is_playing()) {
            player = p;
            break;
        }
    if (!player) player = sfx_players.front();  // all busy: the first one is cut
    player->set_stream(sfx_dict.value(name));
    player->play();
    // The vibration comes after the checks at the top, so it is also left out when effects are off
    // or the sound did not load.
    if (name == QLatin1String("correct")) vibrate_success();
    else if (name == QLatin1String("wrong")) vibrate_error();
}

void GlobalAudioManager::play_music(const QString& name, double fade) {
    if (!music_dict.contains(name)) return;
    // Recorded before the switch is checked, so set_music_enabled(true) can start it later. An
    // unknown name has already returned and leaves the earlier request in place.
    _requested_music = name;
    if (!music_enabled) return;
    const auto track = music_dict.value(name);
    // Compares streams and not names: going from "bgm_menu" to "bgm_level" lets the music run on
    // without a restart or a new fade.
    if (music_player->is_playing() && music_player->stream() == track) return;
    // An old fade left running would go on setting the volume of the same player against the new
    // one.
    if (_music_fade) _music_fade->kill();
    music_player->set_stream(track);
    music_player->set_volume_db(SILENT_DB);
    music_player->play();
    AudioPlayer* player = music_player;
    _music_fade = Tween::create(this);
    _music_fade->method(player, [player](double db) { player->set_volume_db(db); }, SILENT_DB, MUSIC_DB, std::max(0.0, fade));
}

void GlobalAudioManager::stop_music() {
    if (_music_fade) _music_fade->kill();
    music_player->stop();
}

void GlobalAudioManager::set_music_enabled(bool on) {
    music_enabled = on;
    save();
    if (on) play_music(_requested_music);
    else stop_music();
}

void GlobalAudioManager::set_sfx_enabled(bool on) {
    sfx_enabled = on;
    // The bus is muted for later sounds, and the loop below stops those already playing.
    if (AudioBuses::exists(kSfx)) AudioBuses::set_mute(kSfx, !on);
    if (!on)
        for (AudioPlayer* p : sfx_players) p->stop();
    save();
}

void GlobalAudioManager::save() {
    // Other sections and keys of the file are kept; a failed save is silent.
    ConfigFile config;
    const QString path = Paths::user_file(CONFIG_FILE);
    config.load_store("Audio", path);  // a file gone bad since start is kept aside first
    config.set_value(kSection, QStringLiteral("music_enabled"), music_enabled);
    config.set_value(kSection, QStringLiteral("sfx_enabled"), sfx_enabled);
    config.save(path);
}

void GlobalAudioManager::vibrate_success() { Vibration::vibrate(45, 0.4); }
void GlobalAudioManager::vibrate_error() { Vibration::vibrate(120, 0.6); }
void GlobalAudioManager::vibrate_light() { Vibration::vibrate(30, 0.3); }
