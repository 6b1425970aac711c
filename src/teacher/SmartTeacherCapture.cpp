/*
 * Runs the capture of a photographed solution, from the camera button to the call that asks the AI
 * service to correct it. _on_camera_pressed checks and claims the capture, then _dispatch_camera
 * chooses between the picker plugin and a desktop camera, with a file dialog as fallback; every
 * image obtained goes through _submit_captured_image. The steps wait on timers, dialogs and queued
 * notices, so each callback carries the token of its capture and tests it first, while
 * _capture_phase says which answer is awaited. _cancel_capture releases everything and ends a
 * capture, after success as well as failure.
 */
#include "engine/Dialogs.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/plugins/CameraFeeds.h"
#include "engine/plugins/CameraPermission.h"
#include "engine/plugins/ImagePicker.h"
#include "engine/plugins/SystemName.h"
#include "teacher/AIServiceManager.h"
#include "teacher/SmartTeacher.h"
#include "teacher/TeacherDailyBudget.h"

#include <QBoxLayout>
#include <QVBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>

// Shared by all panels. Being a QPointer, it turns null when its panel is destroyed, so a panel
// that is gone cannot block the next capture.
QPointer<SmartTeacher> SmartTeacher::_capture_owner;

namespace {
AIServiceManager* ai() { return Services::get<AIServiceManager>(QStringLiteral("AI")); }

// Values of _capture_phase, which is empty while no capture runs. Callbacks compare against them
// to drop an answer that comes twice or after the capture has moved on.
const QString PHASE_PERMISSION = QStringLiteral("permission");
const QString PHASE_NATIVE = QStringLiteral("native");
const QString PHASE_DISCOVERING = QStringLiteral("discovering");
const QString PHASE_FEED = QStringLiteral("feed");
const QString PHASE_PICKER = QStringLiteral("picker");
const QString PHASE_DECODING = QStringLiteral("decoding");
const QString PHASE_AUTHORIZING = QStringLiteral("authorizing");

const QString STALE = QStringLiteral("تغيّر التمرين أو ملف الطالب. أعد فتح الكاميرا عند الحاجة.");
const QString OTHER_CAPTURE = QStringLiteral("التقاط صورة آخر قيد التنفيذ. أغلقه أولًا.");
const QString OPENING = QStringLiteral("جارٍ فتح الكاميرا…");
const QString ASK_PERMISSION = QStringLiteral("اسمح باستعمال الكاميرا لالتقاط صورة الحل.");
const QString PERMISSION_REFUSED =
    QStringLiteral("لم تُمنح صلاحية الكاميرا. يمكنك السماح بها من إعدادات التطبيق أو اختيار صورة.");
const QString PLUGIN_REFUSED = QStringLiteral("لم تُمنح صلاحية الكاميرا. فعّلها من إعدادات التطبيق أو اختر صورة.");
const QString NATIVE_WAIT = QStringLiteral("جارٍ فتح الكاميرا… إذا عدت دون صورة، اضغط «إلغاء انتظار الصورة».");
const QString NO_PLUGIN =
    QStringLiteral("تعذّر فتح كاميرا الهاتف في هذه النسخة. تحقّق من إضافة الكاميرا ثم أعد المحاولة.");
const QString PLUGIN_ERROR = QStringLiteral("تعذّر التقاط الصورة أو تم إلغاؤها. يمكنك المحاولة مجددًا.");
const QString NOTHING_TAKEN = QStringLiteral("لم يتم التقاط صورة.");
const QString UNREADABLE = QStringLiteral("تعذّر قراءة الصورة الملتقطة. اختر صورة واضحة وأعد المحاولة.");
const QString UNDECODABLE = QStringLiteral("تعذّر قراءة الصورة الملتقطة — أعد الالتقاط في إضاءة أفضل.");
const QString NO_CAMERA = QStringLiteral("لا كاميرا متاحة هنا — اختر صورة حلّك من الجهاز.");
const QString CAMERA_CANCELLED = QStringLiteral("تم إلغاء الكاميرا.");
const QString PICKER_CANCELLED = QStringLiteral("تم إلغاء اختيار الصورة.");
const QString FILE_UNLOADABLE = QStringLiteral("تعذّر تحميل الصورة — اختر صورة PNG أو JPG واضحة.");
const QString NO_VALID_IMAGE = QStringLiteral("لا توجد صورة صالحة للتصحيح.");
const QString CAPTURED = QStringLiteral("تم التقاط الصورة — جارٍ تجهيز التصحيح…");
const QString SENDING = QStringLiteral("تم الالتقاط — جارٍ التصحيح…");

// The feed's live picture, kept whole and centred in the space it is given.
class LivePicture : public QWidget {
public:
    LivePicture(CameraFeed* feed, QWidget* parent) : QWidget(parent), _feed(feed) {
        setObjectName(QStringLiteral("CapturePhotoPicture"));
        connect(feed, &CameraFeed::frame_changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The feed can disappear while the dialog is open; the picture then stays blank.
        if (!_feed) return;
        const QImage image = _feed->current_image();
        if (image.isNull()) return;
        // A 640x480 frame in a 400x400 widget is shown at 400x300, with its top left corner at (0,
        // 50).
        const QSize shown = image.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        QPainter(this).drawImage(target, image);
    }

private:
    QPointer<CameraFeed> _feed;
};

// Returns the format name QImageReader expects, or an empty array when the bytes are neither.
// Input shorter than a signature simply fails to match.
QByteArray photo_format(const QByteArray& head) {
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3))) return QByteArrayLiteral("jpeg");
    if (head.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8))) return QByteArrayLiteral("png");
    return {};
}

// Large photos are decoded scaled, so today's 50-megapixel pictures load without holding them whole.
QImage decode(QIODevice* device, const QByteArray& format) {
    QImageReader reader(device, format);
    // With true, the reader would ignore the format passed in and choose by content alone; here
    // the format found by photo_format counts.
    reader.setDecideFormatFromContent(false);
    // Applies the orientation stored in the photo, so a page shot sideways comes out upright. The
    // size limit below is a square, so it holds whichever way the picture is then turned.
    reader.setAutoTransform(true);
    // Read from the header, before any pixels are decoded. Without a usable size the scaling can't
    // be decided, so the photo is refused.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    // A 4000x3000 photo is read at 1280x960, while a 1000x800 one keeps its size. The scaled size
    // must be set before read().
    if (std::max(size.width(), size.height()) > SmartTeacher::PHOTO_MAX_SIDE)
        reader.setScaledSize(size.scaled(SmartTeacher::PHOTO_MAX_SIDE, SmartTeacher::PHOTO_MAX_SIDE, Qt::KeepAspectRatio));
    return reader.read();
}
// The capture's dialogs belong to the panel's screen, so they go out of sight with it.
QWidget* dialog_host(QWidget* panel) {
    // The search starts at the parent and stops at the nearest Screen; a panel under no Screen
    // uses its top-level window.
    for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<Screen*>(w)) return w;
    return panel->window();
}
}  // namespace

QImage SmartTeacher::_decode_photo(const QByteArray& bytes) {
    // Eight bytes are enough for the longer of the two signatures, the PNG one.
    const QByteArray format = photo_format(bytes.left(8));
    if (format.isEmpty()) return {};
    // QBuffer wants a pointer to a non-const array and keeps it, so this local must live until
    // decode returns.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return decode(&buffer, format);
}

QImage SmartTeacher::_load_photo_file(const QString& path) {
    QFile file(path);
    // Size is checked before any content is read: an empty file is refused, one of exactly
    // PHOTO_MAX_BYTES still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > PHOTO_MAX_BYTES) return {};
    // peek leaves the file at its start; after a read, the decoder would miss the signature.
    const QByteArray format = photo_format(file.peek(8));
    if (format.isEmpty()) return {};
    return decode(&file, format);
}

// A widget waiting for deletion can still be visible, so the panel and each of its ancestors are
// checked for that too.
bool SmartTeacher::_on_screen() const {
    if (!isVisible()) return false;
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (Node::is_queued_for_deletion(w)) return false;
    return true;
}

// The full test for going on with a capture: it is running, the token is its own, the panel is on
// screen, and the pupil's year, stream and exercise are still those recorded at the start.
// Otherwise a photo could be corrected against another exercise.
bool SmartTeacher::_capture_valid(int token) const {
    if (!_capture_busy || token != _capture_generation || !_on_screen()) return false;
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return _capture_context.year == Services::read_text(profile, "selected_year") &&
           _capture_context.stream == Services::read_text(profile, "stream") &&
           _capture_context.statement == statement && _capture_context.exercise_id == exercise_id;
}

// Weaker than _capture_valid on purpose: a capture whose exercise changed or whose panel was
// hidden must still be found, so that it can be cancelled and its camera released.
bool SmartTeacher::_is_current(int token) const { return _capture_busy && token == _capture_generation; }

// For a token that failed _capture_valid. If the capture is still the running one, its context has
// changed and it is cancelled; if the token is an old one nothing happens, so a late callback
// can't stop a newer capture.
void SmartTeacher::_abort_stale_capture(int token) {
    if (_is_current(token)) _cancel_capture(STALE);
}

// Stops at the first obstacle. It runs both before the camera opens and again before sending,
// since the service may become busy or the day's allowance run out in between.
bool SmartTeacher::_photo_checks() {
    AIServiceManager* service = ai();
    if (!service || !service->has_key()) {
        _set_status(AIServiceManager::UNAVAILABLE_MESSAGE);
        return false;
    }
    if (service->is_busy()) {
        _set_status(BUSY_MESSAGE);
        return false;
    }
    if (service->photos_remaining_today(QStringLiteral("correct")) <= 0) {
        _set_status(AIServiceManager::DAILY_LIMIT_MESSAGE);
        return false;
    }
    return _budget_available();
}

bool SmartTeacher::_begin_photo_request() {
    if (_capture_busy || !_on_screen()) return false;
    // Only an owner that is another panel and still busy blocks this one.
    if (_capture_owner && _capture_owner != this && _capture_owner->_capture_busy) {
        _set_status(OTHER_CAPTURE);
        return false;
    }
    // Checked before anything is claimed, so a refusal leaves the owner, the token and the buttons
    // as they were.
    if (!_photo_checks()) return false;
    _take_capture();
    return true;
}

void SmartTeacher::_take_capture() {
    _capture_owner = this;
    _capture_busy = true;
    ++_capture_generation;
    QObject* profile = Services::find(QStringLiteral("Profile"));
    // A snapshot in the field order of CaptureContext. _capture_valid compares the present state
    // with it, and the request is later built from it.
    _capture_context = {Services::read_text(profile, "selected_year"), Services::read_text(profile, "stream"), statement,
                        exercise_id, reference_solution};
    _camera_button->setEnabled(false);
    _cancel_capture_button->show();
    _set_status(OPENING);
}

void SmartTeacher::_on_camera_pressed() {
    if (!_begin_photo_request()) return;
    // Read after _begin_photo_request, which has just raised the generation; every later step of
    // this capture is given this number.
    const int token = _capture_generation;
    if (SystemName::get() != QLatin1String("Android") || CameraPermission::granted()) {
        _dispatch_camera(token);
        return;
    }
    _capture_phase = PHASE_PERMISSION;
    _set_status(ASK_PERMISSION);
    delete _permission_listener.data();
    _permission_listener = CameraPermission::listen(this, [this, token](const QString& permission, bool granted) {
        // Queued, because _on_camera_permission_result deletes the listener, which must not happen
        // from inside the listener's own callback.
        QMetaObject::invokeMethod(
            this, [this, permission, granted, token] { _on_camera_permission_result(permission, granted, token); },
            Qt::QueuedConnection);
    });
    // A true result goes straight on without waiting for the listener. Validity and phase are
    // tested again as they may have changed during the request. Once dispatched, the phase is no
    // longer "permission", so an answer already queued is ignored.
    if (CameraPermission::request() && _capture_valid(token) && _capture_phase == PHASE_PERMISSION) {
        delete _permission_listener.data();
        _dispatch_camera(token);
    }
}

void SmartTeacher::_on_camera_permission_result(const QString& permission, bool granted, int token) {
    // An answer about another permission is skipped and the listener stays in place for the
    // camera's.
    if (permission != QLatin1String(CameraPermission::CAMERA) || _capture_phase != PHASE_PERMISSION) return;
    if (!_capture_valid(token)) {
        _abort_stale_capture(token);
        return;
    }
    delete _permission_listener.data();
    if (!granted) {
        _cancel_capture(PERMISSION_REFUSED);
        return;
    }
    _dispatch_camera(token);
}

// The picker is kept from one capture to the next and taken again only if it has gone; just its
// connections are renewed.
void SmartTeacher::_prepare_picker() {
    if (_picker) return;
    _picker = ImagePicker::take(this);
    if (_picker) _picker->set_options({});
}

// Since the picker outlives a capture, links left in place would run the lambdas of earlier
// captures beside the new ones.
void SmartTeacher::_disconnect_picker() {
    for (const QMetaObject::Connection& link : _picker_links) disconnect(link);
    _picker_links.clear();
}

void SmartTeacher::_dispatch_camera(int token) {
    if (!_capture_valid(token)) {
        if (_is_current(token)) _cancel_capture();
        return;
    }
    _prepare_picker();
    if (_picker) {
        // The phase and the three connections are set before the request, so that no answer finds
        // the panel unprepared.
        _capture_phase = PHASE_NATIVE;
        _disconnect_picker();
        // Each notice is handled after the event that brings it, as the plugin may still be inside it.
        _picker_links << connect(
            _picker, &ImagePicker::image_delivered, this,
            [this, token](const QVariantList& record) { _on_picker_image(record, token); }, Qt::QueuedConnection);
        _picker_links << connect(
            _picker, &ImagePicker::failed, this, [this, token] { _on_picker_error(token); }, Qt::QueuedConnection);
        _picker_links << connect(
            _picker, &ImagePicker::permission_denied, this, [this, token] { _on_picker_denied(token); },
            Qt::QueuedConnection);
        _set_status(NATIVE_WAIT);
        _picker->request_camera_image();
        return;
    }
    // On Android a missing picker ends the capture with a message; the feed search and file dialog
    // below are for the other systems.
    if (SystemName::get() == QLatin1String("Android")) {
        _cancel_capture(NO_PLUGIN);
        return;
    }
    _capture_phase = PHASE_DISCOVERING;
    CameraFeeds& cameras = CameraFeeds::instance();
    // Remembers whether this panel turned the watching on, so that _stop_camera turns off only
    // what was started here.
    if (!cameras.watching()) {
        cameras.set_watching(true);
        _owns_camera_monitoring = true;
    }
    _discover_feed(token, DISCOVERY_TRIES);
}

// Looks for a feed once per step, waiting a step before the first look. Starting from 20,
// tries_left counts down to 1, which makes twenty looks; the last one, if it finds nothing, opens
// the file dialog.
void SmartTeacher::_discover_feed(int token, int tries_left) {
    FrameTimer::once(this, DISCOVERY_STEP, [this, token, tries_left] {
        if (!_capture_valid(token)) {
            _abort_stale_capture(token);
            return;
        }
        if (_capture_phase != PHASE_DISCOVERING) return;
        if (!CameraFeeds::instance().feeds().isEmpty()) {
            _capture_phase = PHASE_FEED;
            _open_camera_dialog(token);
        } else if (tries_left > 1) {
            _discover_feed(token, tries_left - 1);
        } else {
            _set_status(NO_CAMERA);
            _open_photo_picker(token);
        }
    });
}

void SmartTeacher::_on_picker_image(const QVariantList& record, int token) {
    if (!_capture_valid(token)) {
        _abort_stale_capture(token);
        return;
    }
    if (_capture_phase != PHASE_NATIVE) return;
    // Disconnecting does not recall a notice already queued; the new phase is what turns it away.
    _capture_phase = PHASE_DECODING;
    _disconnect_picker();
    if (record.isEmpty()) {
        _cancel_capture(NOTHING_TAKEN);
        return;
    }
    // The bytes are the record's first value: the record keeps the plugin's order.
    const QVariant& first = record.first();
    // The exact type is required because toByteArray would also convert other values, such as a
    // string, into bytes that are no photo.
    if (first.typeId() != QMetaType::QByteArray) {
        _cancel_capture(UNREADABLE);
        return;
    }
    const QByteArray bytes = first.toByteArray();
    if (bytes.isEmpty() || bytes.size() > PHOTO_MAX_BYTES) {
        _cancel_capture(UNREADABLE);
        return;
    }
    const QImage image = _decode_photo(bytes);
    if (image.isNull()) {
        _cancel_capture(UNDECODABLE);
        return;
    }
    _submit_captured_image(image, token);
}

// Acts only while the picker's answer is awaited, so an error that follows a delivered image does
// not cancel it.
void SmartTeacher::_on_picker_error(int token) {
    if (!_capture_valid(token)) _abort_stale_capture(token);
    else if (_capture_phase == PHASE_NATIVE) _cancel_capture(PLUGIN_ERROR);
}

void SmartTeacher::_on_picker_denied(int token) {
    if (!_capture_valid(token)) _abort_stale_capture(token);
    else if (_capture_phase == PHASE_NATIVE) _cancel_capture(PLUGIN_REFUSED);
}

void SmartTeacher::_open_camera_dialog(int token) {
    const QList<CameraFeed*> feeds = CameraFeeds::instance().feeds();
    CameraFeed* chosen = nullptr;
    // Takes the first back-facing camera, the one suited to a sheet of paper, or else the first
    // feed listed.
    for (CameraFeed* feed : feeds)
        if (feed->back_facing()) {
            chosen = feed;
            break;
        }
    if (!chosen && !feeds.isEmpty()) chosen = feeds.first();
    // Reached with no feed if the list has emptied since the search, or with one that will not
    // start; both lead to the file dialog.
    if (!chosen || !chosen->switch_on()) {
        _open_photo_picker(token);
        return;
    }
    _feed = chosen;
    QWidget* top = dialog_host(this);
    auto* dialog = new ConfirmationDialog(top);
    dialog->setObjectName(QStringLiteral("CapturePhotoDialog"));
    dialog->set_title(QStringLiteral("التقاط صورة الحل"));
    dialog->set_ok_text(QStringLiteral("التقط"));
    dialog->set_cancel_text(QStringLiteral("إلغاء"));
    dialog->set_text(QStringLiteral("وجّه الكاميرا نحو ورقة الحل بإضاءة جيدة، ثم اضغط «التقط»."));
    auto* picture = new LivePicture(chosen, dialog->panel());
    // Takes 45% of the host's height up to 360: a host 600 high gives 270, one 1000 high gives
    // 360.
    picture->setMinimumHeight(std::min(360, int(top->height() * 0.45)));
    if (auto* column = qobject_cast<QBoxLayout*>(dialog->panel()->layout())) {
        column->setStretch(1, 0);                // the note keeps its own height,
        column->insertWidget(2, picture, 1);     // the picture takes the rest
    }
    connect(dialog, &AcceptDialog::confirmed, this, [this, token] { _on_camera_confirmed(token); });
    connect(dialog, &AcceptDialog::canceled, this, [this, token] {
        // Uses _is_current so that cancelling still works when the exercise has changed behind the
        // dialog.
        if (_is_current(token)) _cancel_capture(CAMERA_CANCELLED);
    });
    _camera_dialog = dialog;
    dialog->popup_centered(top->size() * 0.9);
}

void SmartTeacher::_on_camera_confirmed(int token) {
    if (!_capture_valid(token)) {
        if (_is_current(token)) _cancel_capture();
        return;
    }
    // The frame is taken before _submit_captured_image switches the feed off. If the feed has
    // gone, the null image makes that method cancel with a message.
    _submit_captured_image(_feed ? _feed->current_image() : QImage(), token);
}

void SmartTeacher::_open_photo_picker(int token) {
    if (!_capture_valid(token)) {
        _abort_stale_capture(token);
        return;
    }
    _capture_phase = PHASE_PICKER;
    QWidget* top = dialog_host(this);
    // In the window, as every dialog of the app (the system's own would be a window of its own), on a
    // frame that takes the back key to cancel it.
    auto* frame = new Window(top);
    frame->setObjectName(QStringLiteral("CapturePhotoFileWindow"));
    auto* fill = new QVBoxLayout(frame->panel());
    fill->setContentsMargins(0, 0, 0, 0);
    auto* dialog = new QFileDialog(frame->panel());
    dialog->setObjectName(QStringLiteral("CapturePhotoFile"));
    // Drops the dialog's window flag, so that it is laid out inside the frame as an ordinary
    // child.
    dialog->setWindowFlags(Qt::Widget);
    // Qt's own dialog is built of widgets, which lets it sit in the frame and lets its side bar be
    // found and hidden below.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("صور (*.png *.jpg *.jpeg)"));
    // The name alone: the patterns beside Arabic in a right-to-left list read scrambled.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setDirectory(QDir::homePath());
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("البحث في:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("اسم الملف:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("نوع الملفات:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("فتح"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("إلغاء"));
    // A phone has no room for the places beside the files: the side bar would squeeze and clip both.
    if (QWidget* sidebar = dialog->findChild<QWidget*>(QStringLiteral("sidebar"))) sidebar->hide();
    fill->addWidget(dialog);
    // Closing the frame counts as rejecting the dialog, so both ways out end in the same
    // cancellation.
    connect(frame, &Window::close_requested, dialog, &QDialog::reject);
    connect(dialog, &QFileDialog::fileSelected, this, [this, token](const QString& path) { _on_photo_file(path, token); });
    connect(dialog, &QDialog::rejected, this, [this, token] {
        if (_is_current(token)) _cancel_capture(PICKER_CANCELLED);
    });
    _file_dialog = dialog;
    _file_window = frame;
    dialog->show();
    frame->popup_centered(top->size() * 0.85);
}

void SmartTeacher::_on_photo_file(const QString& path, int token) {
    if (!_capture_valid(token)) {
        if (_is_current(token)) _cancel_capture();
        return;
    }
    const QImage image = _load_photo_file(path);
    // One message covers a file that can't be opened, is empty or too large, is neither JPEG nor
    // PNG, or fails to decode.
    if (image.isNull()) {
        _cancel_capture(FILE_UNLOADABLE);
        return;
    }
    _submit_captured_image(image, token);
}

// Common end of the picker, camera and file paths. It frees the camera and hides the dialogs,
// repeats the checks, closes the capture, and only then sends the image.
void SmartTeacher::_submit_captured_image(const QImage& img, int token) {
    if (!_capture_valid(token)) {
        _abort_stale_capture(token);
        return;
    }
    // A second confirmation for the same capture must not send a second request.
    if (_capture_phase == PHASE_AUTHORIZING) return;
    if (img.isNull()) {
        _cancel_capture(NO_VALID_IMAGE);
        return;
    }
    _capture_phase = PHASE_AUTHORIZING;
    _disconnect_picker();
    _stop_camera();
    if (_camera_dialog) _camera_dialog->hide();
    if (_file_window) _file_window->hide();
    _set_status(CAPTURED);
    if (!_photo_checks()) {
        // No message is passed, so the reason written by _photo_checks is not overwritten.
        _cancel_capture();
        return;
    }
    // Copied first, as _cancel_capture empties _capture_context.
    const QString shot_statement = _capture_context.statement, shot_reference = _capture_context.reference;
    _pending_solve = false;
    _cancel_capture();
    // Set after _cancel_capture, when the capture is closed and the camera button is enabled
    // again.
    _set_status(SENDING);
    _claim_ai_request();
    ai()->correct_image(shot_statement, img, shot_reference);
}

void SmartTeacher::_drop_dialogs() {
    const auto drop = [this](QWidget* dialog) {
        if (!dialog || Node::is_queued_for_deletion(dialog)) return;
        disconnect(dialog, nullptr, this, nullptr);  // hiding must not read as the pupil's answer
        dialog->hide();
        Node::queue_free(dialog);
    };
    // The file dialog has its own links to the panel. The frame's close signal still reaches the
    // dialog, whose rejection would otherwise come back here as a cancellation.
    if (_file_dialog) disconnect(_file_dialog, nullptr, this, nullptr);
    drop(_camera_dialog);
    // The file dialog is a child within this frame and is deleted with it.
    drop(_file_window);
    _camera_dialog = nullptr;
    _file_dialog = nullptr;
    _file_window = nullptr;
}

// Also works when no capture is running or part of it was already released. An empty message
// leaves the status line alone.
void SmartTeacher::_cancel_capture(const QString& message) {
    // Raised at the end as well as at the start, and before the cleanup, so callbacks set off by
    // the cleanup are already out of date. A first capture holds token 1, its end makes it 2, and
    // the next holds 3.
    ++_capture_generation;
    _capture_busy = false;
    _capture_phase.clear();
    delete _permission_listener.data();
    _disconnect_picker();
    _stop_camera();
    _drop_dialogs();
    _capture_context = {};
    // Leaves the owner alone if it is another panel, whose capture may be running.
    if (_capture_owner == this) _capture_owner = nullptr;
    _camera_button->setEnabled(true);
    _cancel_capture_button->hide();
    if (!message.isEmpty()) _set_status(message);
}

// May be called twice in a row, as a submission does through _cancel_capture: the feed pointer and
// the flag are cleared the first time, so the second call does nothing.
void SmartTeacher::_stop_camera() {
    if (_feed) _feed->switch_off();
    _feed = nullptr;
    if (_owns_camera_monitoring) {
        _owns_camera_monitoring = false;
        CameraFeeds::instance().set_watching(false);
    }
}
