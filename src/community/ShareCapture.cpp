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

ShareCapture::ShareCapture(QObject* owner, const QString& file_name, const QColor& background)
    : QObject(owner), _view(std::make_unique<QWidget>()), _file_name(file_name) {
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

ShareCapture::~ShareCapture() = default;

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

bool ShareCapture::write() {
    if (_last.isNull()) return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Light compression: a flat card packs well at level 1, and zlib's default level costs tens of
    // milliseconds of the frame that captures.
    const bool encoded = _last.save(&buffer, "PNG", PNG_QUALITY);
    // A failed write keeps an earlier file, but this visit no longer vouches for it.
    _written = encoded && Files::atomic_write(path(), png);
    return _written;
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
        then();
        return;
    }
    capture(BUTTON_TRIES, [then = std::move(then)](bool) { then(); });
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
    const auto finish = [self, texts, status] {
        if (!self) return;
        if (!self->has_capture()) {
            status(texts.save_none);
            return;
        }
        status(self->write() ? texts.save_done + QLatin1Char('\n') + self->path() : SAVE_FAILED);
    };
    if (has_capture()) {
        finish();
        return;
    }
    status(texts.save_waiting);
    capture(BUTTON_TRIES, [finish](bool) { finish(); });
}
