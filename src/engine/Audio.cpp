/*
 * Keeps the playing state of packaged sounds on the frame clock and passes them to the media
 * module when an output exists. SoundStream::load() reads the length by which advance() ends a
 * sound. The mute table is shared by all players, which check it on each frame while playing.
 */
#include "engine/Audio.h"

#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/plugins/MediaModule.h"

#include <QHash>
#include <cmath>

double SoundStream::ogg_length(const QByteArray& bytes) {
    // The identification header (packet type 1, "vorbis") carries the sample rate; the granule
    // position of the last page is the number of samples.
    const int id = bytes.indexOf(QByteArray("\x01vorbis", 7));
    // Seven signature bytes, four of version and one of channels precede the rate, which fills id
    // + 12 to id + 15.
    if (!bytes.startsWith("OggS") || id < 0 || id + 16 > bytes.size()) return 0.0;
    auto le32 = [&](int at) {
        quint32 v = 0;
        // Highest byte first: 44 AC 00 00 gives 0xAC44, or 44100.
        for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(bytes[at + i]);
        return v;
    };
    const quint32 rate = le32(id + 12);
    const int last = bytes.lastIndexOf("OggS");
    if (rate == 0 || last < 0 || last + 14 > bytes.size()) return 0.0;
    quint64 granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | quint8(bytes[last + 6 + i]);
    // All ones marks a page on which no packet ends, so it gives no length.
    if (granule == ~quint64(0)) return 0.0;
    // For example, 88200 samples at 44100 make 2 seconds.
    return double(granule) / rate;
}

std::shared_ptr<const SoundStream> SoundStream::load(const QString& relative, bool loop) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(relative, &ok);
    if (!ok) return nullptr;
    const double length = ogg_length(bytes);
    if (length <= 0.0) return nullptr;
    auto stream = std::make_shared<SoundStream>();
    stream->relative = relative;
    stream->length = length;
    stream->loop = loop;
    return stream;
}

namespace AudioBuses {
namespace {
QHash<QString, bool>& mutes() {
    static QHash<QString, bool> table{{QStringLiteral("Master"), false}, {QStringLiteral("SFX"), false},
                                      {QStringLiteral("Music"), false}};
    return table;
}
}  // namespace
bool exists(const QString& bus) { return mutes().contains(bus); }
void set_mute(const QString& bus, bool mute) {
    // Unknown names are ignored, so the table keeps its three buses.
    if (exists(bus)) mutes()[bus] = mute;
}
bool is_muted(const QString& bus) { return mutes().value(bus, false) || mutes().value(QStringLiteral("Master"), false); }
void reset() {
    for (auto it = mutes().begin(); it != mutes().end(); ++it) it.value() = false;
}
}  // namespace AudioBuses

AudioPlayer::AudioPlayer(const QString& bus, QObject* parent) : QObject(parent), _bus(bus) {
    FrameClock::instance().on_frame(this, [this](double dt) { advance(dt); });
}

// Defined here because the header only declares MediaSound, and unique_ptr needs the full type to
// delete it.
AudioPlayer::~AudioPlayer() = default;

bool AudioPlayer::device_available() {
    // Without the media module the app is silent, as on a device without an output. Asked once
    // of each module.
    static MediaModule* asked = nullptr;
    static bool available = false;
    MediaModule* media = MediaModule::get();
    if (media != asked) {
        asked = media;
        available = media && media->audio_output_available();
    }
    return media && available;
}

void AudioPlayer::set_stream(std::shared_ptr<const SoundStream> stream) {
    stop();
    _stream = std::move(stream);
    if (_media) _media->clear();
}

void AudioPlayer::play() {
    if (!_stream) return;
    // Set before the device check, so a silent device still counts as playing.
    _playing = true;
    _position = 0.0;
    if (!device_available()) return;
    if (!_media) _media = MediaModule::get()->create_sound();
    // Comes before play() so the sound starts at the right level.
    apply_volume();
    _media->play(Paths::packaged(_stream->relative), _stream->loop);
}

void AudioPlayer::stop() {
    _playing = false;
    _position = 0.0;
    if (_media) _media->stop();
}

void AudioPlayer::set_volume_db(double db) {
    _volume_db = db;
    apply_volume();
}

void AudioPlayer::apply_volume() {
    if (!_media) return;
    // Decibels to linear gain: 0 gives 1.0 and -20 gives 0.1.
    _media->set_output(float(std::pow(10.0, _volume_db / 20.0)), AudioBuses::is_muted(_bus));
}

void AudioPlayer::advance(double dt) {
    if (!_playing || !_stream) return;
    _position += dt;
    if (_media) apply_volume();  // a bus muted meanwhile
    // A looping sound skips this, and its position keeps growing past the length.
    if (!_stream->loop && _position >= _stream->length) {
        _playing = false;
        _position = 0.0;
    }
}
