#pragma once
#include "engine/plugins/LiveStream.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// One broadcast on a thread of its own: it scales and encodes the frames handed in (H.264, AAC)
// and sends them as FLV over RTMPS. Every call returns at once; the state is read by polling.
class LiveStreamWorker : public LiveStream {
public:
    static constexpr int MAX_WAITING_FRAMES = 2;

    explicit LiveStreamWorker(LiveStreamSettings settings);
    ~LiveStreamWorker() override;  // ends the stream, waiting a little for a clean end, then cuts it
    LiveStreamWorker(const LiveStreamWorker&) = delete;
    LiveStreamWorker& operator=(const LiveStreamWorker&) = delete;

    // A frame of the window at its place in the 30 fps sequence; the oldest waiting one is dropped
    // when the encoder is behind.
    void push_video(QImage frame, int64_t index) override;
    void push_audio(const QByteArray& samples) override;
    void request_stop() override;

    QString state() const override;
    bool finished() const override { return _finished.load(); }
    int connected_seconds() const override;
    int64_t bitrate() const override { return _bitrate.load(); }
    int frames_sent() const override { return _frames_sent.load(); }
    int frames_dropped() const override { return _frames_dropped.load(); }

    // libav's log goes through here: a line that could hold a link or a key is never printed.
    static void install_log_handler();

private:
    struct Encoding;
    void run();
    void set_state(const char* state);
    bool interrupted() const { return _abort_io.load(); }
    static int interrupt_callback(void* self);

    LiveStreamSettings _settings;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<std::pair<QImage, int64_t>> _frames;
    QByteArray _samples;
    bool _stop = false;
    QString _state = QStringLiteral("preparing");
    std::atomic<bool> _abort_io{false};
    std::atomic<bool> _finished{false};
    std::atomic<int64_t> _connected_at_ms{-1};
    std::atomic<int64_t> _bitrate{0};
    std::atomic<int> _frames_sent{0};
    std::atomic<int> _frames_dropped{0};
    std::thread _thread;
};
