/*
 * Follows a photo of a pupil's solution from the press on the camera button to the request sent,
 * along three ways: a desktop camera, a file dialog and the Android picker. A test registers the
 * service and any fake devices, opens a panel, presses, then moves time with seconds() or frames()
 * and reads the status line. However a capture ends, the panel must let go of the camera, the
 * dialogs and the app-wide _capture_owner. Accepted pictures reach a fake server, whose request is
 * decoded to check what was really sent.
 */
#include "AIFixture.h"

#include "app/Startup.h"
#include "engine/Dialogs.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "engine/plugins/CameraPermission.h"
#include "engine/plugins/SystemName.h"
#include "support/FakeCamera.h"
#include "support/LayoutCheck.h"
#include "teacher/AIServiceManager.h"
#include "teacher/SmartTeacher.h"
#include "teacher/TeacherDailyBudget.h"

#include <QBuffer>
#include <QComboBox>
#include <QTreeView>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>

namespace {

const QString STATEMENT = QStringLiteral("احسب $2+3$");
const QString REFERENCE = QStringLiteral("الجواب 5");
const QString LIMIT = AIServiceManager::DAILY_LIMIT_MESSAGE;
const QString OPENING = QStringLiteral("جارٍ فتح الكاميرا…");
const QString STALE = QStringLiteral("تغيّر التمرين أو ملف الطالب. أعد فتح الكاميرا عند الحاجة.");
const QString NO_CAMERA = QStringLiteral("لا كاميرا متاحة هنا — اختر صورة حلّك من الجهاز.");
const QString SENDING = QStringLiteral("جارٍ التصحيح");  // the request's start, right after the capture's note
const QString UNREADABLE = QStringLiteral("تعذّر قراءة الصورة الملتقطة. اختر صورة واضحة وأعد المحاولة.");
const QString UNDECODABLE = QStringLiteral("تعذّر قراءة الصورة الملتقطة — أعد الالتقاط في إضاءة أفضل.");
const QString UNLOADABLE = QStringLiteral("تعذّر تحميل الصورة — اختر صورة PNG أو JPG واضحة.");

// The format decides the bytes whatever file name they get later, which lets a case store a BMP as
// .png. The writer is a temporary that is finished at the end of its statement, before the bytes
// are returned.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Holds the fake devices and the panels of one test. A panel finds the service by name, so a test
// that should get as far as a camera calls online() before it presses.
class PhotoCaptureTest : public AIFixture {
protected:
    void TearDown() override {
        // The panels go first, while the cameras and the service they were opened with are still
        // in place. The base fixture comes last, since the service was set up through it.
        panels.clear();
        Plugins::clear();
        SystemName::set_for_tests(QString());
        Services::remove(QStringLiteral("AI"));
        AIFixture::TearDown();
    }
    // A service without a key is refused just like a missing one, so this both configures a key
    // and registers the service under the name the panel looks for.
    AIServiceManager& online() {
        AIServiceManager& service = configure({{"api_key", "gk"}});
        Services::add(QStringLiteral("AI"), &service);
        return service;
    }
    // The panels are held by pointer, so a returned reference stays valid when a second one is
    // opened. Showing matters, because a press on a hidden panel starts nothing, and the size is
    // the base of the dialog sizes checked later: 85 % and 90 % of 412 x 915.
    SmartTeacher& open(const QString& statement = STATEMENT, const QString& id = QStringLiteral("ex1")) {
        auto panel = std::make_unique<SmartTeacher>();
        panel->resize(412, 915);
        panel->show();
        panel->setup(statement, REFERENCE, id);
        panels.push_back(std::move(panel));
        return *panels.back();
    }
    // The front panel is the one that status(), file_dialog() and camera_dialog() look at; tests
    // with two panels read the second one directly.
    SmartTeacher& panel() { return *panels.front(); }
    // The pupil picks a file: what the dialog announces when its open button is pressed.
    static void choose(QFileDialog* dialog, const QString& path) { emit dialog->fileSelected(path); }
    QString status() { return panel()._status->text(); }
    QFileDialog* file_dialog() { return panel()._file_dialog; }
    ConfirmationDialog* camera_dialog() { return panel()._camera_dialog; }
    // Call this before open(), since a panel hands its options to the picker when it is opened. A
    // null picker leaves that plugin unregistered, and granted is what the system reports before
    // any question is asked.
    void android(FakeImagePicker* picker, bool granted) {
        SystemName::set_for_tests(QStringLiteral("Android"));
        permissions.granted = granted;
        Plugins::register_plugin(QString::fromLatin1(CameraPermission::PLUGIN), &permissions);
        if (picker) Plugins::register_plugin(ImagePickerName(), picker);
    }
    static QString ImagePickerName() { return QStringLiteral("ImagePicker"); }
    // Every end leaves the panel ready for the next capture, and no camera held.
    void expect_released(SmartTeacher& p) {
        EXPECT_FALSE(p._capture_busy);
        EXPECT_TRUE(p._capture_phase.isEmpty());
        EXPECT_TRUE(p._camera_button->isEnabled());
        EXPECT_FALSE(p._cancel_capture_button->isVisibleTo(&p));
        // The panel forgets its dialogs at once, while a dialog itself may live on until the event
        // loop next runs; tests that check for its removal therefore call frames() first.
        EXPECT_FALSE(p._camera_dialog);
        EXPECT_FALSE(p._file_dialog);
        EXPECT_FALSE(p._file_window);
        for (const auto& feed : cameras.list) EXPECT_FALSE(feed->on);
        EXPECT_FALSE(cameras.on) << "the panel turned the watching on, so it turns it off";
        EXPECT_FALSE(SmartTeacher::_capture_owner);
    }
    // The file is closed, and so flushed, when the function returns, which lets the caller read
    // the path straight away.
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = _data->filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The photo of the one request, decoded.
    QImage sent_photo() {
        EXPECT_EQ(server->requests.size(), 1u);
        // The check above does not stop the function, so an empty list has to be caught here
        // before back() is used on it.
        if (server->requests.empty()) return {};
        // The first part of the message is the text, the second the picture.
        const nlohmann::json& part = server->requests.back().body["contents"][0]["parts"][1]["inline_data"];
        EXPECT_EQ(part["mime_type"], "image/jpeg");
        QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(part["data"].get<std::string>()));
        // The buffer reads from the array without owning it, so the decoded bytes need a variable
        // that outlives the reader.
        QBuffer buffer(&bytes);
        return QImageReader(&buffer, "jpeg").read();
    }
    // Needs at least one request; call it after settle_one() has succeeded.
    QString sent_text() const {
        return QString::fromStdString(server->requests.back().body["contents"][0]["parts"][0]["text"].get<std::string>());
    }

    FakeCameraFeeds cameras;
    FakePermissions permissions;
    // Declared after the fakes, so destroyed before them: members go in reverse order.
    std::vector<std::unique_ptr<SmartTeacher>> panels;
};

TEST_F(PhotoCaptureTest, ChecksRefuseBeforeAnythingOpens) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString status, mood;
    } cases[] = {
        {"no service", [] {}, AIServiceManager::UNAVAILABLE_MESSAGE, QStringLiteral("idle")},
        {"no key", [this] { Services::add(QStringLiteral("AI"), &configure({})); },
         AIServiceManager::UNAVAILABLE_MESSAGE, QStringLiteral("idle")},
        {"no photo correction left",
         [this] {
             online();
             // Two notes use up the day's photos. They are possible only after online(), which
             // sets up the service they are made on.
             ai->_photo_note(QStringLiteral("correct"));
             ai->_photo_note(QStringLiteral("correct"));
         },
         LIMIT, QStringLiteral("idle")},
        {"no attempt left",
         [this] {
             online();
             // No photo is counted here, yet the limit message appears, because the photos left
             // can never exceed the attempts left.
             TeacherDailyBudget::reserve();
             TeacherDailyBudget::reserve();
         },
         LIMIT, QStringLiteral("idle")},  // no attempt is no photo either: the photo count says it first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pupil brings unspent counts, so what one case uses up does not reach the next. The
        // arrangement runs before open(), and the old panel and service are gone by then.
        new_pupil();
        panels.clear();
        Services::remove(QStringLiteral("AI"));
        c.arrange();
        SmartTeacher& p = open();
        p._on_camera_pressed();
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(p.mood, c.mood);
        // Longer than the two seconds after which a search for a camera gives up, so one started
        // by mistake would show itself by now.
        seconds(2.5);
        EXPECT_EQ(cameras.switches, 0) << "no camera looked for";
        expect_released(p);
    }
}

TEST_F(PhotoCaptureTest, DesktopWithoutCameraOffersAFileAfterTwoSeconds) {
    online();
    SmartTeacher& p = open();
    p._on_camera_pressed();
    EXPECT_EQ(status(), OPENING);
    EXPECT_EQ(p._capture_phase, QStringLiteral("discovering"));
    EXPECT_TRUE(cameras.on);
    EXPECT_FALSE(p._camera_button->isEnabled());
    EXPECT_TRUE(p._cancel_capture_button->isVisibleTo(&p));
    // The two waits enclose the limit: nothing at 1.9 seconds, the dialog at 2.1.
    seconds(1.9);
    EXPECT_FALSE(file_dialog());
    seconds(0.2);
    EXPECT_EQ(status(), NO_CAMERA);
    ASSERT_TRUE(file_dialog());
    EXPECT_FALSE(file_dialog()->isWindow()) << "in the window, not a window of its own";
    // 412 x 0.85 = 350.2 and 915 x 0.85 = 777.75, rounded to the nearest pixel.
    EXPECT_EQ(p._file_window->panel()->size(), QSize(350, 778)) << "85 % of the window";
    EXPECT_TRUE(file_dialog()->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(p._capture_phase, QStringLiteral("picker"));

    // A wide PNG goes out as a JPEG at most 1280 long, with what the capture began for.
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(qRgb(200, 30, 30));
    const QString path = write_file(QStringLiteral("solution.png"), encoded(wide, "png"));
    // Changed after the press on purpose: the request must still carry REFERENCE, so the capture
    // has to keep the values it began with.
    p.reference_solution = QStringLiteral("مرجع لاحق");
    choose(file_dialog(), path);
    EXPECT_EQ(status(), SENDING);
    expect_released(p);
    ASSERT_TRUE(settle_one());
    // The longer side shrinks from 2000 to 1280, a factor of 0.64, which takes the height from
    // 1000 to 640.
    EXPECT_EQ(sent_photo().size(), QSize(1280, 640));
    EXPECT_TRUE(sent_text().contains(STATEMENT));
    EXPECT_TRUE(sent_text().contains(REFERENCE));
    EXPECT_EQ(heard.corrections.size(), 1u);
}

TEST_F(PhotoCaptureTest, ChosenFilesThatCannotBeUsed) {
    online();
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::white);
    QByteArray huge = encoded(small, "jpeg");
    // Zeros fill the file to one byte above the limit. The JPEG in front of them is intact, so
    // only the size can be the reason for refusing it.
    huge.append(QByteArray(int(SmartTeacher::PHOTO_MAX_BYTES) + 1 - huge.size(), '\0'));
    struct Case {
        const char* name;
        QString file;  // empty: the dialog is cancelled
        QString status;
    } cases[] = {
        {"cancelled", QString(), QStringLiteral("تم إلغاء اختيار الصورة.")},
        {"text named as a picture", write_file(QStringLiteral("a.png"), "not a picture"), UNLOADABLE},
        {"broken PNG", write_file(QStringLiteral("b.png"), encoded(small, "png").left(40)), UNLOADABLE},
        {"above 16 MiB", write_file(QStringLiteral("c.jpg"), huge), UNLOADABLE},
        {"a picture of another kind", write_file(QStringLiteral("d.png"), encoded(small, "bmp")), UNLOADABLE},
    };
    SmartTeacher& p = open();
    // One panel serves all the cases, so each failure must leave it ready for another press.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p._on_camera_pressed();
        seconds(2.1);
        ASSERT_TRUE(file_dialog());
        if (c.file.isEmpty()) {
            file_dialog()->reject();
        } else {
            choose(file_dialog(), c.file);
        }
        EXPECT_EQ(status(), c.status);
        expect_released(p);
    }
    EXPECT_TRUE(server->requests.empty());
    // A picture that is refused costs neither a request nor one of the day's photos.
    EXPECT_EQ(ai->photos_remaining_today(), 2) << "nothing spent";
}

TEST_F(PhotoCaptureTest, LargePhotosDecodeScaledAndUpright) {
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(qRgb(20, 120, 220));
    // Files and bytes in memory come in through different functions, and both must keep to the
    // same bound: 4000 x 3000 times 0.32 is 1280 x 960.
    const QImage file = SmartTeacher::_load_photo_file(write_file(QStringLiteral("big.jpg"), encoded(big, "jpeg")));
    EXPECT_EQ(file.size(), QSize(1280, 960));
    const QImage bytes = SmartTeacher::_decode_photo(encoded(big, "png"));
    EXPECT_EQ(bytes.size(), QSize(1280, 960));
    QImage tall(300, 500, QImage::Format_RGB32);
    tall.fill(Qt::black);
    EXPECT_EQ(SmartTeacher::_decode_photo(encoded(tall, "jpeg")).size(), QSize(300, 500)) << "small ones as they are";
    // A missing file gives a null image, the sign by which a caller tells that nothing was loaded.
    EXPECT_TRUE(SmartTeacher::_load_photo_file(_data->filePath(QStringLiteral("missing.png"))).isNull());
}

TEST_F(PhotoCaptureTest, CameraDialogTakesTheBackCamerasPicture) {
    online();
    // The front camera is added first, so taking simply the first feed in the list would fail
    // here.
    FakeFeed* front = cameras.add(false);
    FakeFeed* back = cameras.add(true);
    SmartTeacher& p = open();
    p._on_camera_pressed();
    // A camera that is present is used at once; the two-second wait is for finding none.
    seconds(0.15);
    ASSERT_TRUE(camera_dialog());
    EXPECT_EQ(p._capture_phase, QStringLiteral("feed"));
    EXPECT_TRUE(back->on);
    EXPECT_FALSE(front->on);
    EXPECT_EQ(camera_dialog()->title(), QStringLiteral("التقاط صورة الحل"));
    EXPECT_EQ(camera_dialog()->ok_button()->text(), QStringLiteral("التقط"));
    EXPECT_EQ(camera_dialog()->cancel_button()->text(), QStringLiteral("إلغاء"));
    EXPECT_EQ(camera_dialog()->text(), QStringLiteral("وجّه الكاميرا نحو ورقة الحل بإضاءة جيدة، ثم اضغط «التقط»."));
    // 412 x 0.9 = 370.8 and 915 x 0.9 = 823.5, both rounded up.
    EXPECT_EQ(camera_dialog()->panel()->size(), QSize(371, 824)) << "90 % of the window";

    // One turn of the event loop lets the layout settle before it is measured. Each check returns
    // the widgets at fault, so a failure names them.
    frames(1);
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(camera_dialog()), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(camera_dialog()), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(camera_dialog()), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(camera_dialog()), QStringList());
    camera_dialog()->cancel();
    EXPECT_EQ(status(), QStringLiteral("تم إلغاء الكاميرا."));
    expect_released(p);

    // Confirmed with no frame yet: nothing to correct.
    p._on_camera_pressed();
    seconds(0.15);
    ASSERT_TRUE(camera_dialog());
    camera_dialog()->confirm();
    EXPECT_EQ(status(), QStringLiteral("لا توجد صورة صالحة للتصحيح."));
    expect_released(p);

    p._on_camera_pressed();
    seconds(0.15);
    // The frame arrives after the dialog has opened, and its longer side is exactly 1280, so it
    // goes out at its own size.
    QImage frame(1280, 720, QImage::Format_RGBA8888);
    frame.fill(qRgb(10, 200, 30));
    back->show(frame);
    camera_dialog()->confirm();
    EXPECT_EQ(status(), SENDING);
    expect_released(p);
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(sent_photo().size(), QSize(1280, 720));
}

TEST_F(PhotoCaptureTest, ACameraThatWillNotStartLeadsToTheFileDialog) {
    online();
    // The feed is found but refuses to start, so the file dialog comes after 0.15 seconds instead
    // of after the full search.
    cameras.add(true)->can_start = false;
    cameras.on = true;  // watched already: the panel leaves it so
    SmartTeacher& p = open();
    p._on_camera_pressed();
    seconds(0.15);
    EXPECT_FALSE(camera_dialog());
    ASSERT_TRUE(file_dialog());
    // The panel's own cancel button also ends the file dialog, with a message that differs from
    // the one for cancelling inside the dialog.
    p._cancel_capture_button->click();
    EXPECT_EQ(status(), QStringLiteral("تم إلغاء التقاط الصورة."));
    EXPECT_TRUE(cameras.on);
    // expect_released() wants the watching off, and the panel rightly left it on, so the test
    // itself turns it off first.
    cameras.on = false;
    expect_released(p);
}

// Qt's own parts of the dialog speak Arabic, its filter reads in order and nothing is squeezed
// out of a phone's width.
TEST_F(PhotoCaptureTest, TheFileDialogSpeaksArabicAndFitsThePhone) {
    if (!Startup::install_qt_translations()) GTEST_SKIP() << "Qt's Arabic translations are not installed";
    online();
    // A camera that will not start is the short way to the file dialog.
    cameras.add(true)->can_start = false;
    cameras.on = true;
    SmartTeacher& p = open();
    p._on_camera_pressed();
    seconds(0.15);
    ASSERT_TRUE(file_dialog());
    frames(2);
    // The parts are found by the object names Qt gives them inside its own dialog, which a native
    // dialog would not have.
    auto* files = file_dialog()->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("الاسم"));
    auto* sidebar = file_dialog()->findChild<QWidget*>(QStringLiteral("sidebar"));
    // The side list may be absent or merely hidden; either way it takes no width.
    EXPECT_TRUE(!sidebar || !sidebar->isVisibleTo(file_dialog()));
    auto* types = file_dialog()->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // The box shows the bare word, while the filter behind it still holds the patterns for png,
    // jpg and jpeg.
    EXPECT_EQ(types->currentText(), QStringLiteral("صور"));
    EXPECT_EQ(file_dialog()->nameFilters(), QStringList{QStringLiteral("صور (*.png *.jpg *.jpeg)")});
    EXPECT_EQ(LayoutCheck::wider_than_screen(p._file_window->panel()), QStringList());
    p._cancel_capture_button->click();
    cameras.on = false;
    // The translations apply to the whole application, so they are taken out again for the tests
    // that follow.
    Startup::remove_qt_translations();
}

TEST_F(PhotoCaptureTest, AndroidAsksForThePermissionOnlyWhenNeeded) {
    online();
    FakeImagePicker picker;
    android(&picker, true);
    SmartTeacher& p = open();
    // The options are already set before any press. The bounds of 1280 let the phone do the
    // scaling before the picture is handed over.
    EXPECT_EQ(picker.options, (QVariantMap{{QStringLiteral("max_width"), 1280},
                                           {QStringLiteral("max_height"), 1280},
                                           {QStringLiteral("keep_aspect"), true},
                                           {QStringLiteral("format"), QStringLiteral("jpeg")},
                                           {QStringLiteral("jpeg_quality"), 85},
                                           {QStringLiteral("correct_orientation"), true},
                                           {QStringLiteral("use_front_camera"), false}}));
    p._on_camera_pressed();
    EXPECT_EQ(permissions.requests, 0) << "granted already: no question";
    EXPECT_EQ(picker.requests, 1);
    EXPECT_EQ(p._capture_phase, QStringLiteral("native"));
    EXPECT_EQ(status(), QStringLiteral("جارٍ فتح الكاميرا… إذا عدت دون صورة، اضغط «إلغاء انتظار الصورة»."));
    emit picker.error(QStringLiteral("closed"));
    EXPECT_EQ(p._capture_phase, QStringLiteral("native")) << "handled after the event that brings it";
    frames(1);
    EXPECT_EQ(status(), QStringLiteral("تعذّر التقاط الصورة أو تم إلغاؤها. يمكنك المحاولة مجددًا."));
    expect_released(p);

    // From here on the system reports no permission, so a press has to ask and wait before the
    // picker may open.
    permissions.granted = false;
    p._on_camera_pressed();
    EXPECT_EQ(p._capture_phase, QStringLiteral("permission"));
    EXPECT_EQ(status(), QStringLiteral("اسمح باستعمال الكاميرا لالتقاط صورة الحل."));
    EXPECT_EQ(permissions.requests, 1);
    // The notice carries the permission's name; a yes to the microphone must not open the camera.
    emit permissions.permission_answered(QStringLiteral("android.permission.RECORD_AUDIO"), true);
    frames(1);
    EXPECT_EQ(picker.requests, 1) << "another permission's answer";
    emit permissions.permission_answered(QString::fromLatin1(CameraPermission::CAMERA), false);
    frames(1);
    EXPECT_EQ(status(), QStringLiteral("لم تُمنح صلاحية الكاميرا. يمكنك السماح بها من إعدادات التطبيق أو اختيار صورة."));
    expect_released(p);

    p._on_camera_pressed();
    // The answer itself moves the capture on, although the fake still reports the permission as
    // not granted; the picker's count goes from 1 to 2.
    emit permissions.permission_answered(QString::fromLatin1(CameraPermission::CAMERA), true);
    frames(1);
    EXPECT_EQ(picker.requests, 2);
    // The picker can report a refusal of its own after the panel's check has passed, and that has
    // its own wording.
    emit picker.permission_denied();
    frames(1);
    EXPECT_EQ(status(), QStringLiteral("لم تُمنح صلاحية الكاميرا. فعّلها من إعدادات التطبيق أو اختر صورة."));
    expect_released(p);
}

TEST_F(PhotoCaptureTest, AndroidWithoutAUsablePickerSaysSo) {
    online();
    // This picker lacks some of the notices the panel waits for. Opening it could leave a capture
    // without an end, so it is never asked: requests stays 0.
    IncompleteImagePicker incomplete;
    android(nullptr, true);
    Plugins::register_plugin(ImagePickerName(), &incomplete);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "a picker without all its notices" : "no picker");
        panels.clear();
        SmartTeacher& p = open();
        p._on_camera_pressed();
        EXPECT_EQ(status(), QStringLiteral("تعذّر فتح كاميرا الهاتف في هذه النسخة. تحقّق من إضافة الكاميرا ثم أعد المحاولة."));
        EXPECT_EQ(incomplete.requests, 0);
        expect_released(p);
        // Taken away after the first round, so the second one meets no picker at all, with the
        // same message expected.
        Plugins::unregister_plugin(ImagePickerName());
    }
}

TEST_F(PhotoCaptureTest, PickerDeliveries) {
    online();
    FakeImagePicker picker;
    android(&picker, true);
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(qRgb(90, 90, 200));
    const QByteArray jpeg = encoded(shot, "jpeg");
    shot.fill(qRgb(200, 90, 90));  // another picture: no cached reply
    const QByteArray png = encoded(shot, "png");
    QByteArray at_cap = jpeg;  // decoders stop at the image's end: the padding is never read
    at_cap.append(QByteArray(int(SmartTeacher::PHOTO_MAX_BYTES) - jpeg.size(), '\0'));
    // The first value of a delivery is the picture and later ones are ignored. An empty delivery
    // means that no photo was taken, which reads differently from a value without usable bytes.
    // What follows is judged by the start of the data and then by whether it decodes.
    struct Case {
        const char* name;
        QVariantList record;
        QString status;  // SENDING when it is sent
    } cases[] = {
        {"exactly 16 MiB", {at_cap}, SENDING},
        {"one byte more", {at_cap + QByteArray(1, '\0')}, UNREADABLE},
        {"a PNG, with more values after it", {png, QStringLiteral("path.png")}, SENDING},
        {"nothing", {}, QStringLiteral("لم يتم التقاط صورة.")},
        {"empty bytes", {QByteArray()}, UNREADABLE},
        {"a path, not bytes", {QStringLiteral("/sdcard/x.jpg")}, UNREADABLE},
        {"neither JPEG nor PNG", {QByteArray("GIF89a") + jpeg}, UNDECODABLE},
        {"a JPEG start and nothing else", {jpeg.left(3)}, UNDECODABLE},
        {"a PNG signature then noise", {png.left(8) + QByteArray(200, 'x')}, UNDECODABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases really send and would use up a pupil's day, so the later ones would
        // meet the limit message; a new pupil for each avoids that.
        new_pupil();
        server->requests.clear();
        panels.clear();
        SmartTeacher& p = open();
        p._on_camera_pressed();
        emit picker.image_delivered(c.record);
        // Sent before the first delivery has been handled, as that waits for the next turn of the
        // event loop; the two together may still make just one request.
        emit picker.image_delivered(c.record);  // a second delivery of the same capture
        frames(1);
        EXPECT_EQ(status(), c.status);
        expect_released(p);
        if (c.status == SENDING) {
            ASSERT_TRUE(settle_one());
            EXPECT_EQ(sent_photo().size(), QSize(64, 48));
            heard.clear();
        }
        // Exactly one request for a picture that is sent, none for one refused.
        EXPECT_EQ(server->requests.size(), c.status == SENDING ? 1u : 0u);
    }
}

TEST_F(PhotoCaptureTest, LateNoticesAndChangesEndTheCaptureRightly) {
    online();
    FakeImagePicker picker;
    android(&picker, true);
    QImage shot(20, 20, QImage::Format_RGB32);
    shot.fill(Qt::gray);
    const QVariantList record{encoded(shot, "png")};
    SmartTeacher& p = open();

    // After the cancel button: nothing.
    p._on_camera_pressed();
    p._cancel_capture_button->click();
    EXPECT_EQ(status(), QStringLiteral("تم إلغاء التقاط الصورة."));
    // Both notices belong to a capture that is over, so neither may change the message or start a
    // request.
    emit picker.image_delivered(record);
    emit picker.error(QString());
    frames(1);
    EXPECT_EQ(status(), QStringLiteral("تم إلغاء التقاط الصورة."));
    expect_released(p);

    // Another year, then the picture: the stale message.
    p._on_camera_pressed();
    // The year does not change the account, but it does change what the exercise belongs to, so
    // the picture is dropped with a message.
    profile->selected_year = QStringLiteral("3AS");
    emit picker.image_delivered(record);
    frames(1);
    EXPECT_EQ(status(), STALE);
    expect_released(p);

    // Another exercise: ended without a message, and its late picture changes nothing.
    p._on_camera_pressed();
    p.setup(QStringLiteral("تمرين آخر"), QString(), QStringLiteral("ex2"));
    // setup() ends the capture without writing a status, so the opening line of the old one is
    // still on show.
    EXPECT_EQ(status(), QStringLiteral("جارٍ فتح الكاميرا… إذا عدت دون صورة، اضغط «إلغاء انتظار الصورة»."));
    expect_released(p);
    emit picker.image_delivered(record);
    frames(1);
    EXPECT_TRUE(server->requests.empty());
    // Checked at the end for all three captures together: none of them spent a photo.
    EXPECT_EQ(ai->photos_remaining_today(), 2);
}

TEST_F(PhotoCaptureTest, DesktopCaptureEndsOnSetupAndOnAnotherStream) {
    online();
    FakeFeed* feed = cameras.add(true);
    SmartTeacher& p = open();
    p._on_camera_pressed();
    seconds(0.15);
    ASSERT_TRUE(camera_dialog());
    // A QPointer turns null when its object is deleted, which lets the test see the removal
    // without touching a dead widget.
    QPointer<ConfirmationDialog> dialog = camera_dialog();
    p.setup(QStringLiteral("تمرين آخر"), QString(), QStringLiteral("ex2"));
    EXPECT_EQ(status(), OPENING) << "no message";
    expect_released(p);
    frames(1);
    EXPECT_FALSE(dialog) << "removed";

    p._on_camera_pressed();
    // Changed between the press and the moment the camera would be found, so the search itself has
    // to notice it and must not switch the feed on.
    profile->stream = QStringLiteral("sciences");
    seconds(0.15);
    EXPECT_EQ(status(), STALE) << "found while looking for a camera";
    EXPECT_FALSE(feed->on);
    expect_released(p);
}

TEST_F(PhotoCaptureTest, OneCaptureInTheWholeApp) {
    online();
    SmartTeacher& first = open();
    SmartTeacher& second = open();
    first._on_camera_pressed();
    second._on_camera_pressed();
    // Read from the second panel itself, since status() would show the first one.
    EXPECT_EQ(second._status->text(), QStringLiteral("التقاط صورة آخر قيد التنفيذ. أغلقه أولًا."));
    EXPECT_FALSE(second._capture_busy);
    EXPECT_TRUE(first._capture_busy);

    // The first panel goes, capture and all: the second may start, and the gone one's timers are gone.
    panels.erase(panels.begin());
    // Destroying the first panel ended its capture and its watching. The reference to it is dead
    // from here, and front() is now the second panel.
    EXPECT_FALSE(cameras.on);
    second._on_camera_pressed();
    EXPECT_TRUE(second._capture_busy);
    // Long enough for a leftover timer of the first panel to run out as well, while the second
    // reaches the end of its own search.
    seconds(2.1);
    EXPECT_EQ(second._status->text(), NO_CAMERA);
    second._cancel_capture();
    expect_released(second);
}

TEST_F(PhotoCaptureTest, ThePanelGoingAwayReleasesEverything) {
    online();
    FakeFeed* feed = cameras.add(true);
    open()._on_camera_pressed();
    seconds(0.15);
    QPointer<ConfirmationDialog> dialog = camera_dialog();
    ASSERT_TRUE(dialog);
    panels.clear();  // the host closed during the camera dialog
    frames(1);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(feed->on);
    EXPECT_FALSE(cameras.on);
    EXPECT_FALSE(SmartTeacher::_capture_owner);

    // Gone while the phone's camera is open: its late notices reach nothing.
    FakeImagePicker picker;
    android(&picker, true);
    open()._on_camera_pressed();
    EXPECT_EQ(picker.requests, 1);
    // Delivered while the panel still lives but handled only a turn later, by which time the panel
    // is gone; the error below comes after its end. Neither may reach it.
    emit picker.image_delivered({QByteArray("\xFF\xD8\xFF")});
    panels.clear();
    emit picker.error(QString());
    frames(2);
    EXPECT_TRUE(server->requests.empty());
    EXPECT_FALSE(SmartTeacher::_capture_owner);
}

TEST_F(PhotoCaptureTest, PressesThatCannotStartACapture) {
    online();
    SmartTeacher& p = open();
    p._on_camera_pressed();
    // The number stands for the running capture; if it is unchanged after a second press, no new
    // capture has replaced the first.
    const int token = p._capture_generation;
    p._on_camera_pressed();  // two presses in one frame
    EXPECT_EQ(p._capture_generation, token);
    EXPECT_EQ(status(), OPENING);
    p.correct_typed();  // a typed correction waits for the capture
    // With an answer in place there is something to correct, so the busy message comes from the
    // running capture and not from an empty field.
    p._answer->setPlainText(QStringLiteral("5"));
    p.correct_typed();
    EXPECT_EQ(status(), SmartTeacher::BUSY_MESSAGE);
    p._cancel_capture();
    // The capture has been cancelled first, so being hidden is what keeps this press from starting
    // one.
    p.hide();
    p._on_camera_pressed();
    EXPECT_FALSE(p._capture_busy) << "not on screen";
}

}  // namespace
