#include "community/ShareCapture.h"

#include "community/CommunityLinks.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/plugins/SharePlugin.h"
#include "look/PageKit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace {
// The share pictures' thread, one for the process: encodes each picture as PNG and writes it
// atomically, a job at a time in the order asked, so the newest picture of a path lands last. A
// newer job of a capture replaces its job not started yet. A capture that goes does not wait for
// its write: the job lands whole and its result is dropped. The thread is joined when the
// application object goes (or at exit without one), after the jobs asked have landed.
class ShareWriter {
public:
    struct Job {
        quint64 owner = 0, generation = 0;
        QImage picture;
        QString path;
    };
    struct Result {
        quint64 generation = 0;
        bool ok = false;
    };

    static ShareWriter& instance() {
        static ShareWriter writer;
        return writer;
    }
    ~ShareWriter() { stop(); }

    void post(Job job) {  // main thread
        {
            std::lock_guard lock(_mutex);
            auto waiting = std::find_if(_queue.begin(), _queue.end(), [&](const Job& j) { return j.owner == job.owner; });
            if (waiting != _queue.end()) *waiting = std::move(job);
            else _queue.push_back(std::move(job));
            if (!_thread.joinable()) {
                _stopping = false;
                _thread = std::thread([this] { run(); });
            }
        }
        _wake.notify_one();
        if (!_joined_with_app && QCoreApplication::instance()) {
            _joined_with_app = true;
            qAddPostRoutine([] { instance().stop(); });
        }
    }

    std::optional<Result> take(quint64 owner) {
        std::lock_guard lock(_mutex);
        auto it = _results.find(owner);
        if (it == _results.end()) return std::nullopt;
        const Result result = it->second;
        _results.erase(it);
        return result;
    }

    // The owner is gone: its job not started yet is dropped, the one being written lands unseen.
    void forget(quint64 owner) {
        std::lock_guard lock(_mutex);
        std::erase_if(_queue, [&](const Job& j) { return j.owner == owner; });
        _results.erase(owner);
        if (_running == owner) _running_forgotten = true;
    }

    void wait_idle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _queue.empty() && _running == 0; });
    }

    void stop() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
        _joined_with_app = false;  // a later application object joins it again
    }

private:
    void run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;  // stopping, and every job asked has landed
            Job job = std::move(_queue.front());
            _queue.pop_front();
            _running = job.owner;
            _running_forgotten = false;
            lock.unlock();
            const bool ok = write_png(job.picture, job.path);
            job.picture = QImage();
            lock.lock();
            if (!_running_forgotten) _results[job.owner] = Result{job.generation, ok};
            _running = 0;
            _idle.notify_all();
        }
    }

    static bool write_png(const QImage& picture, const QString& path) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Light compression: a flat card packs well at level 1, and zlib's default level costs tens
        // of milliseconds.
        return picture.save(&buffer, "PNG", ShareCapture::PNG_QUALITY) && Files::atomic_write(path, png);
    }

    std::mutex _mutex;
    std::condition_variable _wake;  // a job was posted, or the thread is to stop
    std::condition_variable _idle;  // a job ended
    std::deque<Job> _queue;
    std::unordered_map<quint64, Result> _results;  // each owner's newest ended job's
    quint64 _running = 0;                          // the owner of the job being written
    bool _running_forgotten = false;
    bool _stopping = false;
    bool _joined_with_app = false;  // main thread only
    std::thread _thread;
};

// The live captures, for finish_writes; main thread only.
QList<ShareCapture*>& live_captures() {
    static QList<ShareCapture*> live;
    return live;
}

quint64 next_owner() {
    static quint64 last = 0;  // main thread only; never reused, so no result reaches a newer capture
    return ++last;
}
}  // namespace

ShareCapture::ShareCapture(QObject* owner, const QString& file_name, const QColor& background)
    : QObject(owner), _view(std::make_unique<QWidget>()), _owner(next_owner()), _file_name(file_name) {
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

ShareCapture::~ShareCapture() {
    // A write under way is not waited for: leaving costs no more than any screen change.
    ShareWriter::instance().forget(_owner);
    live_captures().removeOne(this);
}

QString ShareCapture::path() const {
    return QFileInfo(Paths::user_file(SHARE_DIR + QLatin1Char('/') + _file_name)).absoluteFilePath();
}

QString ShareCapture::saved_place() const {
    return QStringLiteral("في ملفات التطبيق، مجلد «%1»، باسم %2").arg(SHARE_DIR, PageKit::ltr(_file_name));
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
    ShareWriter::instance().post({_owner, _generation, _last, target});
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
    const std::optional<ShareWriter::Result> result = ShareWriter::instance().take(_owner);
    if (!result || !_writing || result->generation != _generation) return;
    _writing = false;
    _written = result->ok;
    for (auto& waiter : std::exchange(_waiting, {})) waiter(result->ok);
}

void ShareCapture::finish_writes() {
    ShareWriter::instance().wait_idle();  // those of captures gone too
    for (const QPointer<ShareCapture>& capture : QList<QPointer<ShareCapture>>(live_captures().begin(), live_captures().end())) {
        if (capture && capture->_writing) capture->take_result();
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
            status(texts.whatsapp_failed + QLatin1Char('\n') + text);  // the text to copy, link included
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
        if (self) status(ok ? texts.save_done + QLatin1Char('\n') + self->saved_place() : SAVE_FAILED);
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
