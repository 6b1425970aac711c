/*
 * Turns pictures and sound samples into an FLV stream and sends it to a server from one worker
 * thread, started by the constructor and joined by the destructor. push_video and push_audio only
 * fill two short queues under _mutex; run empties them, and Encoding scales, encodes and writes
 * what was in them. request_stop sets _stop, after which the queues take nothing more and run
 * drains the encoders and writes the trailer. _abort_io is the harder stop: libavformat asks for
 * it during blocking I/O and gives up once it is set.
 */
#include "engine/plugins/LiveStreamWorker.h"

#include <QDebug>
#include <QRegularExpression>
#include <chrono>
#include <cstdarg>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr int FPS = 30;
constexpr int AUDIO_KBPS = 128;
constexpr int IO_TIMEOUT_US = 10'000'000;
constexpr auto CLEAN_END_WAIT = std::chrono::seconds(3);

int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Only errors are printed, and never a word that could be part of a link: libav writes links,
// paths and play paths into its messages, and the link holds the stream key.
void live_log(void* object, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
    QString text = QString::fromUtf8(line).trimmed();
    // Three cuts: a link with a scheme up to the next space, anything from a slash to the next
    // space, and any whole word holding ?, =, & or @. So "in/out failed" prints as "in… failed".
    static const QRegularExpression link(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://\\S*|/\\S*|\\S*[?=&@]\\S*"));
    text.replace(link, QStringLiteral("…"));
    qWarning().noquote() << "live broadcast:" << text;
}
}  // namespace

// The FFmpeg objects of one broadcast, freed together whatever step failed.
struct LiveStreamWorker::Encoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // Counted in samples, the unit of the audio time base: after three frames of 1024 it is 3072,
    // or 64 ms at 48000 Hz.
    int64_t audio_pts = 0;
    bool io_open = false;

    ~Encoding() {
        // The connection hangs on format, so it is closed before format is freed. Freeing format
        // also frees the streams, which is why the two stream pointers are not released here.
        if (format && io_open) avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
    }

    bool open_video(const LiveStreamSettings& s) {
        // preset and tune below are libx264's own options. Their results are not checked, so
        // another H.264 encoder that lacks them still opens.
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec || !(video = avcodec_alloc_context3(codec))) return false;
        // Even sides, as 4:2:0 needs; the width keeps the window's proportions.
        const int height = s.height & ~1;
        // With the default sizes 412 * 720 / 915 gives 324, already even. The 64-bit product
        // cannot overflow, and max keeps a zero height from dividing.
        int width = int(int64_t(s.source_width) * height / std::max(1, s.source_height));
        width = std::max(2, width & ~1);
        video->width = width;
        video->height = height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->time_base = {1, FPS};
        video->framerate = {FPS, 1};
        video->gop_size = 2 * FPS;
        video->max_b_frames = 0;
        video->bit_rate = int64_t(s.video_kbps) * 1000;
        video->rc_max_rate = video->bit_rate;
        video->rc_buffer_size = int(video->bit_rate);
        video->thread_count = 1;
        // FLV carries the codec headers once, ahead of the stream. The flag must be set before
        // avcodec_open2, which then makes them, and the stream's parameters are copied after it so
        // that they include them.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(video->priv_data, "preset", "veryfast", 0);
        av_opt_set(video->priv_data, "tune", "zerolatency", 0);
        if (avcodec_open2(video, codec, nullptr) < 0) return false;
        video_stream = avformat_new_stream(format, nullptr);
        if (!video_stream || avcodec_parameters_from_context(video_stream->codecpar, video) < 0) return false;
        video_stream->time_base = video->time_base;
        picture = av_frame_alloc();
        if (!picture) return false;
        picture->format = video->pix_fmt;
        picture->width = width;
        picture->height = height;
        return av_frame_get_buffer(picture, 0) >= 0;
    }

    bool open_audio(const LiveStreamSettings& s) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec || !(audio = avcodec_alloc_context3(codec))) return false;
        audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = s.sample_rate;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = AUDIO_KBPS * 1000;
        audio->time_base = {1, s.sample_rate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(audio, codec, nullptr) < 0) return false;
        audio_stream = avformat_new_stream(format, nullptr);
        if (!audio_stream || avcodec_parameters_from_context(audio_stream->codecpar, audio) < 0) return false;
        audio_stream->time_base = audio->time_base;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        // Rate and channel count are the same on both sides, so only the sample format changes and
        // a frame of n samples comes out as n.
        if (swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, audio->sample_rate, &mono,
                                AV_SAMPLE_FMT_S16, s.sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler) < 0)
            return false;
        sound = av_frame_alloc();
        if (!sound) return false;
        sound->format = audio->sample_fmt;
        sound->sample_rate = audio->sample_rate;
        sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
        if (av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout) < 0) return false;
        return av_frame_get_buffer(sound, 0) >= 0;
    }

    // Sends a frame (or, with null, the end) to the encoder and writes out what it gives back.
    int encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        int ret = avcodec_send_frame(codec, frame);
        if (ret < 0) return ret;
        // One frame may yield no packet or several. EAGAIN then means the encoder wants more input
        // and EOF that it is drained, so both count as success below.
        while ((ret = avcodec_receive_packet(codec, packet)) >= 0) {
            // Writing the header may change the stream's time base: FLV counts milliseconds, so
            // frame 45 at 30 per second leaves as 1500.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ret = av_interleaved_write_frame(format, packet);
            if (ret < 0) return ret;
        }
        return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? 0 : ret;
    }

    int send_picture(const QImage& image, int64_t index) {
        const QImage frame = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                                 ? image
                                 : image.convertToFormat(QImage::Format_RGB32);
        // Reuses the scaler while the sizes match and makes a new one when the incoming picture
        // changes size. The output size stays that of open_video, so such a picture is stretched
        // to fit.
        scaler = sws_getCachedContext(scaler, frame.width(), frame.height(), AV_PIX_FMT_BGRA, picture->width,
                                      picture->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The encoder may still hold the last picture's buffer; this gives picture a buffer of its
        // own before it is overwritten.
        if (!scaler || av_frame_make_writable(picture) < 0) return AVERROR(ENOMEM);
        const uint8_t* planes[1] = {frame.constBits()};
        const int strides[1] = {int(frame.bytesPerLine())};
        sws_scale(scaler, planes, strides, 0, frame.height(), picture->data, picture->linesize);
        // One tick of the video time base is one frame, so the index is the timestamp. Dropped
        // frames leave a gap, and later pictures keep their time.
        picture->pts = index;
        return encode(video, video_stream, picture);
    }

    // Whole encoder frames out of the waiting samples; what is left waits for the next call.
    int send_samples(QByteArray& waiting) {
        const int bytes_per_frame = sound->nb_samples * 2;
        while (waiting.size() >= bytes_per_frame) {
            if (av_frame_make_writable(sound) < 0) return AVERROR(ENOMEM);
            const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(waiting.constData())};
            const int got = swr_convert(resampler, sound->data, sound->nb_samples, in, sound->nb_samples);
            waiting.remove(0, bytes_per_frame);
            if (got <= 0) continue;
            // The frame must state what it holds while it is encoded. The full size is put back
            // afterwards because the next conversion uses it as both room and input count.
            sound->nb_samples = got;
            sound->pts = audio_pts;
            audio_pts += got;
            const int ret = encode(audio, audio_stream, sound);
            sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
            if (ret < 0) return ret;
        }
        return 0;
    }
};

LiveStreamWorker::LiveStreamWorker(LiveStreamSettings settings) : _settings(std::move(settings)) {
    install_log_handler();
    _thread = std::thread([this] { run(); });
}

LiveStreamWorker::~LiveStreamWorker() {
    request_stop();
    {
        std::unique_lock lock(_mutex);
        // A timeout means run is still busy, perhaps in network I/O; the flag makes that I/O fail
        // so that the join below can return.
        if (!_done.wait_for(lock, CLEAN_END_WAIT, [this] { return _finished.load(); })) _abort_io = true;
    }
    if (_thread.joinable()) _thread.join();
}

void LiveStreamWorker::install_log_handler() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(live_log); });
}

void LiveStreamWorker::push_video(QImage frame, int64_t index) {
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        // With frames 7 and 8 waiting, pushing 9 drops 7 and counts one. Each frame keeps its own
        // index, so the drop does not shift the others.
        while (int(_frames.size()) >= MAX_WAITING_FRAMES) {
            _frames.pop_front();
            ++_frames_dropped;
        }
        _frames.emplace_back(std::move(frame), index);
    }
    _wake.notify_one();
}

void LiveStreamWorker::push_audio(const QByteArray& samples) {
    if (!_settings.audio || samples.isEmpty()) return;
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        _samples.append(samples);
        // A second at most waits (while connecting); older sound is dropped.
        const qsizetype cap = qsizetype(_settings.sample_rate) * 2;
        // Whole samples are cut, hence the even count: at 48000 Hz the cap is 96000 bytes, and
        // 96500 waiting lose their first 500.
        if (_samples.size() > cap) _samples.remove(0, (_samples.size() - cap) & ~qsizetype(1));
    }
    _wake.notify_one();
}

void LiveStreamWorker::request_stop() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    // Before the connection is made there is nothing to end cleanly: cut the attempt short.
    if (_connected_at_ms.load() < 0) _abort_io = true;
    _wake.notify_one();
}

QString LiveStreamWorker::state() const {
    std::lock_guard lock(_mutex);
    return _state;
}

int LiveStreamWorker::connected_seconds() const {
    const int64_t at = _connected_at_ms.load();
    // -1 stands for not yet connected. A finished broadcast reads 0 too, not its final length.
    if (at < 0 || finished()) return 0;
    return int((now_ms() - at) / 1000);
}

void LiveStreamWorker::set_state(const char* state) {
    std::lock_guard lock(_mutex);
    _state = QString::fromLatin1(state);
}

int LiveStreamWorker::interrupt_callback(void* self) {
    return static_cast<LiveStreamWorker*>(self)->interrupted() ? 1 : 0;
}

void LiveStreamWorker::run() {
    // Every return of run goes through here. State, queues and _finished change under one lock, so
    // the destructor cannot miss the wake-up. The url is overwritten before clear, which alone
    // could leave its characters in the buffer.
    auto finish = [this](const char* state) {
        {
            std::lock_guard lock(_mutex);
            _state = QString::fromLatin1(state);
            _frames.clear();
            _samples.clear();
            _settings.url.assign(_settings.url.size(), '\0');
            _settings.url.clear();
            _finished = true;
        }
        _done.notify_all();
    };
    auto stopping = [this] {
        std::lock_guard lock(_mutex);
        return _stop;
    };

    Encoding e;
    if (avformat_alloc_output_context2(&e.format, nullptr, "flv", nullptr) < 0 || !e.format) return finish("error_start");
    e.packet = av_packet_alloc();
    if (!e.packet) return finish("error_start");
    if (!e.open_video(_settings) || (_settings.audio && !e.open_audio(_settings))) return finish("error_encoder");
    if (stopping()) return finish("stopped");

    set_state("connecting");
    e.format->interrupt_callback = {&LiveStreamWorker::interrupt_callback, this};
    AVDictionary* options = nullptr;
    // libavformat's TLS takes any certificate unless asked to check it, and a false server would
    // receive the stream key.
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "ca_file", _settings.ca_file.c_str(), 0);
    av_dict_set_int(&options, "rw_timeout", IO_TIMEOUT_US, 0);
    int ret = avio_open2(&e.format->pb, _settings.url.c_str(), AVIO_FLAG_WRITE, &e.format->interrupt_callback, &options);
    av_dict_free(&options);
    // The server refusing the publish request comes back as an unknown error, a failed
    // connection or handshake as an I/O one.
    auto refused = [](int code) { return code == AVERROR_UNKNOWN || code == AVERROR(EACCES) || code == AVERROR(EPERM); };
    if (ret < 0) {
        // A cut attempt also comes back as an error, so a requested stop is checked first.
        if (stopping()) return finish("stopped");
        return finish(refused(ret) ? "error_auth" : "error_network");
    }
    e.io_open = true;
    if ((ret = avformat_write_header(e.format, nullptr)) < 0) {
        if (stopping()) return finish("stopped");
        return finish(refused(ret) ? "error_auth" : "error_network");
    }
    // From now on request_stop no longer cuts the I/O, and the loop below gets to end the stream
    // cleanly.
    _connected_at_ms = now_ms();
    set_state("connected");

    int64_t window_start = now_ms(), window_bytes = 0;
    QByteArray audio_waiting;
    for (;;) {
        std::deque<std::pair<QImage, int64_t>> frames;
        QByteArray samples;
        bool stop = false;
        {
            std::unique_lock lock(_mutex);
            // The timeout brings the bitrate up to date even when nothing is pushed.
            _wake.wait_for(lock, std::chrono::milliseconds(250),
                           [this] { return _stop || !_frames.empty() || !_samples.isEmpty(); });
            // Swapping keeps the lock short: encoding and sending happen without it, and the push
            // calls do not wait for the network. _stop is read under the same lock, so once it is
            // seen these are the last frames and samples, and they are still handled before the
            // loop ends.
            frames.swap(_frames);
            samples.swap(_samples);
            stop = _stop;
        }
        for (auto& [frame, index] : frames) {
            if ((ret = e.send_picture(frame, index)) < 0) break;
            ++_frames_sent;
        }
        if (ret >= 0 && e.audio) {
            audio_waiting.append(samples);
            ret = e.send_samples(audio_waiting);
        }
        if (ret < 0) return finish(stop || stopping() ? "stopped" : "error_network");
        const int64_t t = now_ms();
        if (t - window_start >= 1000) {
            const int64_t written = e.format->pb ? e.format->pb->bytes_written : 0;
            // Bits per second over the time really passed: 312500 bytes in 1000 ms give 2500000.
            _bitrate = (written - window_bytes) * 8 * 1000 / (t - window_start);
            window_bytes = written;
            window_start = t;
        }
        if (stop) break;
    }
    // Order matters: null frames drain the encoders, the trailer follows their last packets, and
    // the flush pushes out what is still buffered.
    ret = e.encode(e.video, e.video_stream, nullptr);
    if (ret >= 0 && e.audio) ret = e.encode(e.audio, e.audio_stream, nullptr);
    if (ret >= 0) ret = av_write_trailer(e.format);
    if (ret >= 0 && e.format->pb) avio_flush(e.format->pb);
    // An ending cut short by the destructor is reported as stopped; error_stop is left for one
    // that failed by itself.
    finish(ret < 0 && !interrupted() ? "error_stop" : "stopped");
}
