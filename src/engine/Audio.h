#pragma once
#include <QObject>
#include <QString>
#include <memory>

class MediaSound;

// A packaged sound: its path and its length, read from the Ogg Vorbis headers.
struct SoundStream {
    QString relative;  // the packaged path
    double length = 0.0;
    bool loop = false;
    // Null when the packaged file is missing or is not Ogg Vorbis.
    static std::shared_ptr<const SoundStream> load(const QString& relative, bool loop = false);
    static double ogg_length(const QByteArray& bytes);  // seconds; 0 for anything else
};

// Named audio buses with a mute switch each ("Master", "SFX", "Music").
namespace AudioBuses {
bool exists(const QString& bus);
void set_mute(const QString& bus, bool mute);
bool is_muted(const QString& bus);
void reset();  // every bus unmuted (tests)
}  // namespace AudioBuses

// One player on a bus. Its playing state follows the frame clock (from play() until the sound's
// length has passed, or for ever when it loops), so the app behaves the same with or without an
// audio device; where the system has an output device the sound is also heard.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    AudioPlayer(const QString& bus, QObject* parent);
    ~AudioPlayer() override;
    void set_stream(std::shared_ptr<const SoundStream> stream);
    std::shared_ptr<const SoundStream> stream() const { return _stream; }
    void play();
    void stop();
    bool is_playing() const { return _playing; }
    double position() const { return _position; }
    void set_volume_db(double db);
    double volume_db() const { return _volume_db; }
    QString bus() const { return _bus; }
    static bool device_available();

private:
    void advance(double dt);
    void apply_volume();
    QString _bus;
    std::shared_ptr<const SoundStream> _stream;
    bool _playing = false;
    double _position = 0.0;
    double _volume_db = 0.0;
    std::unique_ptr<MediaSound> _media;  // made at the first play on a device with an output
};
