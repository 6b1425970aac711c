#pragma once
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class AudioPlayer;
class Tween;
struct SoundStream;

// The app's sound effects, background music and vibration, with the two switches kept in
// audio.cfg. Music is off until the learner turns it on; effects are on.
class GlobalAudioManager : public QObject {
    Q_OBJECT
public:
    static constexpr int POOL_SIZE = 8;
    static constexpr double MUSIC_DB = -12.0;
    static constexpr double SILENT_DB = -80.0;
    static inline const QString CONFIG_FILE = QStringLiteral("audio.cfg");
    static const QMap<QString, QString>& SFX_LIBRARY();
    static const QMap<QString, QString>& MUSIC_LIBRARY();

    explicit GlobalAudioManager(QObject* parent = nullptr);

    Q_INVOKABLE void play_sfx(const QString& name);
    Q_INVOKABLE void play_music(const QString& name, double fade = 1.0);
    Q_INVOKABLE void stop_music();
    Q_INVOKABLE void set_music_enabled(bool on);
    Q_INVOKABLE void toggle_music() { set_music_enabled(!music_enabled); }
    Q_INVOKABLE void set_sfx_enabled(bool on);
    Q_INVOKABLE bool is_music_on() const { return music_enabled; }
    Q_INVOKABLE bool is_sfx_on() const { return sfx_enabled; }
    Q_INVOKABLE void vibrate_success();
    Q_INVOKABLE void vibrate_error();
    Q_INVOKABLE void vibrate_light();

    // State, named as the service keeps it.
    QMap<QString, std::shared_ptr<const SoundStream>> sfx_dict;
    QMap<QString, std::shared_ptr<const SoundStream>> music_dict;
    std::vector<AudioPlayer*> sfx_players;
    AudioPlayer* music_player = nullptr;
    bool music_enabled = false;
    bool sfx_enabled = true;
    QString _requested_music = QStringLiteral("bgm_menu");

private:
    void save();
    QPointer<Tween> _music_fade;
};
