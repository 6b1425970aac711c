#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

// What one broadcast is sent with. The link holds the stream key: it lives here only while the
// broadcast runs and is never logged.
struct LiveStreamSettings {
    std::string url;
    int height = 720;
    int source_width = 412, source_height = 915;  // the window's size in pixels at the start
    bool audio = false;
    int sample_rate = 48000;  // mono 16-bit samples handed in by push_audio
    int video_kbps = 2500;
    std::string ca_file;  // the authorities a server's certificate must chain to
};

// One running broadcast, as the broadcaster drives it. The encoder behind it lives in a module of
// its own (FFmpeg and its hundred libraries), loaded only when a broadcast starts, so the app
// does not pay for it at every start.
class LiveStream {
public:
    virtual ~LiveStream() = default;  // ends the stream, waiting a little for a clean end
    virtual void push_video(QImage frame, int64_t index) = 0;
    virtual void push_audio(const QByteArray& samples) = 0;
    virtual void request_stop() = 0;
    virtual QString state() const = 0;
    virtual bool finished() const = 0;
    virtual int connected_seconds() const = 0;
    virtual int64_t bitrate() const = 0;
    virtual int frames_sent() const = 0;
    virtual int frames_dropped() const = 0;
};

namespace LiveStreamModule {
// The module's one entry, by this name: a new broadcast (owned by the caller) for the settings.
// The name carries the interface's version, so a module built against another one is not used.
inline constexpr const char* CREATE_SYMBOL = "qalamiro_live_stream_create_v1";
using Create = LiveStream* (*)(const LiveStreamSettings*);
}  // namespace LiveStreamModule
