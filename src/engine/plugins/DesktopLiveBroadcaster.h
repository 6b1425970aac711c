#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class LiveStream;
class QWidget;

// Sound for a broadcast: mono 16-bit samples at the rate asked, taken on the main loop.
class LiveAudioFeed {
public:
    virtual ~LiveAudioFeed() = default;
    virtual bool open(int sample_rate) = 0;  // false when there is no such input
    virtual QByteArray take() = 0;           // the samples captured since the last take
};

// The live broadcaster of the desktop build, registered as the platform's broadcast plugin: it
// grabs the app's own window at 30 fps on the main loop and hands each frame to a worker thread
// that encodes and sends it to an RTMPS link. The encoder is a module of its own, loaded at the
// first broadcast; without it a broadcast ends in the encoder error. Every operation returns at once.
class DesktopLiveBroadcaster : public QObject {
    Q_OBJECT
public:
    static inline const QString REGISTERED_NAME = QStringLiteral("QalaMiroLive");
    static inline const QString SYSTEM_CA_FILE = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    static constexpr int FPS = 30;
    static constexpr int SAMPLE_RATE = 48000;
    static inline const QString MODULE_FILE = QStringLiteral("libqalamiro_live.so");

    // The encoder module's file; beside the app's binary unless set (tests, benchmarks).
    static QString module_file();
    static void set_module_file(const QString& path);

    explicit DesktopLiveBroadcaster(QWidget* source, QObject* parent = nullptr);
    ~DesktopLiveBroadcaster() override;

    Q_INVOKABLE bool start(const QString& url, bool mic, int height);
    Q_INVOKABLE void stop();
    Q_INVOKABLE QString getState() const;
    Q_INVOKABLE int getConnectedSeconds() const;
    Q_INVOKABLE qint64 getBitrate() const;

    // The authorities a server's certificate must chain to (tests use their own).
    void set_ca_file(const QString& path) { _ca_file = path; }
    // Where the microphone's sound comes from; the system's default input unless replaced.
    void set_audio_feed_factory(std::function<std::unique_ptr<LiveAudioFeed>()> factory);

    // One frame-clock tick's work while broadcasting: the grab and the hand-off.
    void advance(double dt);
    int frames_grabbed() const { return _frames_grabbed; }
    int frames_sent() const;
    int frames_dropped() const;

private:
    bool broadcasting() const;
    void end_capture();

    QPointer<QWidget> _source;
    QString _ca_file = SYSTEM_CA_FILE;
    std::function<std::unique_ptr<LiveAudioFeed>()> _audio_factory;
    std::unique_ptr<LiveAudioFeed> _audio;
    std::unique_ptr<LiveStream> _worker;
    QString _state_without_worker = QStringLiteral("idle");
    bool _stop_requested = false;
    double _elapsed = 0.0;
    qint64 _last_index = -1;
    int _frames_grabbed = 0;
};
