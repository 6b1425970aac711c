#include "community/ShareCapture.h"

#include "community/CommunityLinks.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/plugins/SharePlugin.h"
#include "look/PageKit.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The capture's thread: encodes the picture as PNG and writes it atomically, a job at a time; a
// newer job replaces one not started yet. Results are taken on the main loop.
class ShareCapture::Worker {
public:
    struct Job {
        quint64 generation = 0;
        QImage picture;
        QString path;
    };
    struct Result {
        quint64 generation = 0;
        bool ok = false;
    };

    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _next.reset();  // its screen is gone: the job still waiting is not worth the wait
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();  // the job being written lands whole
    }

    void post(Job job) {
        {
            std::lock_guard lock(_mutex);
            _next = std::move(job);
            if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        }
        _wake.notify_one();
    }

    std::optional<Result> take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_done, std::nullopt);
    }

    void wait_idle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return !_next && !_busy; });
    }

private:
    void run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || _next; });
            if (!_next) return;
            Job job = std::move(*_next);
            _next.reset();
            _busy = true;
            lock.unlock();
            const bool ok = write_png(job.picture, job.path);
            job.picture = QImage();
            lock.lock();
            _busy = false;
            _done = Result{job.generation, ok};
            _idle.notify_all();
        }
    }

    static bool write_png(const QImage& picture, const QString& path) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Light compression: a flat card packs well at level 1, and zlib's default level costs tens
        // of milliseconds.
        return picture.save(&buffer, "PNG", PNG_QUALITY) && Files::atomic_write(path, png);
    }

    std::mutex _mutex;
    std::condition_variable _wake;  // a job was posted, or the worker is to stop
    std::condition_variable _idle;  // a job ended
    std::optional<Job> _next;
    std::optional<Result> _done;    // the newest ended job's
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

namespace {
// The live captures, for finish_writes; main thread only.
QList<ShareCapture*>& live_captures() {
    static QList<ShareCapture*> live;
    return live;
}
}  // namespace

ShareCapture::ShareCapture(QObject* owner, const QString& file_name, const QColor& background)
    : QObject(owner), _view(std::make_unique<QWidget>()), _worker(std::make_unique<Worker>()), _file_name(file_name) {
    live_captures().append(this);
    // A window of its own that is never put on screen: drawn off screen, takes no input.
    _view->setAttribute(Qt::WA_DontShowOnScreen);
    _view->setAttribute(Qt::WA_TransparentForMouseEvents);
    _view->setAttribute(Qt::WA_ShowWithoutActivating);
    _view->setFocusPolicy(Qt::NoFocus);
    _view->setLayoutDirection(Qt::RightToLeft);
    _view->setFixedSize(SIZE, SIZE);
    _view->setAutoFillBackground(true);
    QPalette colours = _view->palette();
    colours.setColor(QPalette::Window, background);
    _view->setPalette(colours);
    _view->setFont(PageKit::font(16));
    reader = [](QWidget* view) {
        QImage picture(SIZE, SIZE, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        if (!view) return picture;
        if (!view->isVisible()) view->show();
        QPainter painter(&picture);
        view->render(&painter);
        return picture;
    };
}

ShareCapture::~ShareCapture() { live_captures().removeOne(this); }

QString ShareCapture::path() const {
    return QFileInfo(Paths::user_file(SHARE_DIR + QLatin1Char('/') + _file_name)).absoluteFilePath();
}

bool ShareCapture::is_blank(const QImage& picture) {
    if (picture.isNull() || picture.width() <= 1020 || picture.height() <= 1020) return true;
    const QColor reference = picture.pixelColor(24, 24);
    for (int x : {24, 540, 1020})
        for (int y : {24, 540, 1020}) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.redF() - reference.redF()) > 0.01 || std::abs(c.greenF() - reference.greenF()) > 0.01 ||
                std::abs(c.blueF() - reference.blueF()) > 0.01 || std::abs(c.alphaF() - reference.alphaF()) > 0.01)
                return false;
        }
    return true;
}

void ShareCapture::capture(int tries, std::function<void(bool)> done) {
    if (tries <= 0) {
        if (done) done(false);
        return;
    }
    try_once(tries, std::move(done));
}

void ShareCapture::try_once(int left, std::function<void(bool)> done) {
    QPointer<ShareCapture> self(this);
    // The next frame, then the end of its drawing.
    FrameClock::instance().next_frame(this, [self, left, done = std::move(done)]() mutable {
        if (!self) return;
        FrameClock::instance().call_deferred(self, [self, left, done = std::move(done)]() mutable {
            if (!self || !self->_view) return;
            ++self->_tries_made;
            const QImage picture = self->reader ? self->reader(self->_view.get()) : QImage();
            if (!is_blank(picture)) {
                self->_last = picture.convertToFormat(QImage::Format_RGB32);  // opaque
                self->write();
                if (done) done(true);
                return;
            }
            if (left > 1) {
                self->try_once(left - 1, std::move(done));
                return;
            }
            if (done) done(false);
        });
    });
}

void ShareCapture::write(std::function<void(bool)> done) {
    if (_last.isNull()) {
        if (done) done(false);
        return;
    }
    // A newer write makes an earlier result stale; until it is back this visit vouches for no file.
    ++_generation;
    _written = false;
    if (done) _waiting.push_back(std::move(done));
    const QString target = path();
    if (!Files::can_write(target)) {
        // Refused before any work (a file where the folder goes): said at once.
        _writing = false;
        for (auto& waiter : std::exchange(_waiting, {})) waiter(false);
        return;
    }
    _writing = true;
    _worker->post({_generation, _last, target});
    watch_result();
}

void ShareCapture::watch_result() {
    QPointer<ShareCapture> self(this);
    FrameClock::instance().next_frame(this, [self] {
        if (!self) return;
        self->take_result();
        if (self->_writing) self->watch_result();
    });
}

void ShareCapture::take_result() {
    const std::optional<Worker::Result> result = _worker->take();
    if (!result || !_writing || result->generation != _generation) return;
    _writing = false;
    _written = result->ok;
    for (auto& waiter : std::exchange(_waiting, {})) waiter(result->ok);
}

void ShareCapture::finish_writes() {
    for (const QPointer<ShareCapture>& capture : QList<QPointer<ShareCapture>>(live_captures().begin(), live_captures().end())) {
        if (!capture || !capture->_writing) continue;
        capture->_worker->wait_idle();
        capture->take_result();
    }
}

void ShareCapture::when_written(std::function<void(bool)> then) {
    if (_writing) _waiting.push_back(std::move(then));
    else then(_written);
}

bool ShareCapture::native_share(const QString& text, const QString& package) {
    if (!has_capture() || !_written || !QFileInfo::exists(path())) return false;
    return SharePlugin::share(path(), text, package);
}

QByteArray ShareCapture::messaging_link(const QString& address, const QString& text) {
    return address.toUtf8() + "?text=" + CommunityLinks::percent_encode(text);
}

void ShareCapture::when_captured(std::function<void()> then) {
    if (has_capture()) {
        when_written([then = std::move(then)](bool) { then(); });
        return;
    }
    QPointer<ShareCapture> self(this);
    capture(BUTTON_TRIES, [self, then = std::move(then)](bool) mutable {
        if (!self) return;
        // The share steps need to know whether the file was written.
        self->when_written([then = std::move(then)](bool) { then(); });
    });
}

void ShareCapture::share_whatsapp(const Texts& texts, TextFn share_text, Status status) {
    PageKit::play_click();
    QPointer<ShareCapture> self(this);
    when_captured([self, texts, share_text, status] {
        if (!self) return;
        const QString text = share_text();
        if (self->native_share(text, WHATSAPP)) {
            status(texts.whatsapp_native);
            return;
        }
        const bool opened = CommunityLinks::open_link(messaging_link(CommunityLinks::load().messaging_share, text));
        if (!opened)
            status(texts.whatsapp_failed);
        else
            status(self->_written ? texts.whatsapp_link : QStringLiteral("✔ تم فتح واتساب (نص + رابط).\n") + SAVE_FAILED);
    });
}

void ShareCapture::share_image(const Texts& texts, TextFn share_text, Status status) {
    PageKit::play_click();
    QPointer<ShareCapture> self(this);
    when_captured([self, texts, share_text, status] {
        if (!self) return;
        if (self->native_share(share_text(), QString()))
            status(texts.image_native);
        else
            status(self->_written ? texts.image_fallback : SAVE_FAILED);
    });
}

void ShareCapture::save(const Texts& texts, Status status) {
    PageKit::play_click();
    QPointer<ShareCapture> self(this);
    const auto report = [self, texts, status](bool ok) {
        if (self) status(ok ? texts.save_done + QLatin1Char('\n') + self->path() : SAVE_FAILED);
    };
    const auto finish = [self, texts, status, report] {
        if (!self) return;
        if (!self->has_capture()) {
            status(texts.save_none);
            return;
        }
        if (self->_writing) {
            status(texts.save_waiting);
            self->_waiting.push_back(report);
            return;
        }
        // This capture's file is on disk already: nothing to write again.
        if (self->_written && QFileInfo::exists(self->path())) {
            report(true);
            return;
        }
        self->write(report);
        if (self->_writing) status(texts.save_waiting);
    };
    if (has_capture()) {
        finish();
        return;
    }
    status(texts.save_waiting);
    capture(BUTTON_TRIES, [finish](bool) { finish(); });
}
