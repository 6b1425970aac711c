#pragma once
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The capture, save and share steps of a square picture for social networks: an off-screen view
// of 1080 by 1080 that the owner fills, captured a frame at a time until it is drawn, written as
// PNG into the private folder "shares", and handed to the share sheet or a messaging link. The PNG
// is encoded and written on the share pictures' thread; its result comes back at a frame.
class ShareCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int SIZE = 1080;
    static constexpr int START_TRIES = 60;
    static constexpr int BUTTON_TRIES = 90;
    static constexpr int PNG_QUALITY = 85;  // Qt's PNG quality 85 is zlib level 1
    static inline const QString SHARE_DIR = QStringLiteral("shares");
    static inline const QString WHATSAPP = QStringLiteral("com.whatsapp");
    static inline const QString SAVE_FAILED = QStringLiteral("تعذّر حفظ الصورة على الجهاز.");

    // The status lines of the three buttons, which the share card and the certificate word apart.
    struct Texts {
        QString whatsapp_native, whatsapp_link, whatsapp_failed;
        QString image_native, image_fallback;
        QString save_waiting, save_done, save_none;
    };
    using Status = std::function<void(const QString&)>;
    using TextFn = std::function<QString()>;

    // The capture is a child of owner and ends with it; file_name is written in SHARE_DIR.
    ShareCapture(QObject* owner, const QString& file_name, const QColor& background);
    ~ShareCapture() override;

    QWidget* view() const { return _view.get(); }
    // Tries up to `tries` frames, one per frame after its drawing; done(true) once a picture that is
    // not blank was stored and its write started. Nothing runs when the capture is gone meanwhile.
    void capture(int tries, std::function<void(bool)> done = {});
    static bool is_blank(const QImage& picture);
    bool has_capture() const { return !_last.isNull(); }
    const QImage& last() const { return _last; }
    QString path() const;          // absolute path of the picture file
    QString saved_place() const;   // where the picture went, in a pupil's words
    bool written() const { return _written; }
    bool writing() const { return _writing; }  // a write is on the worker and its result not back yet
    // Writes the last capture off the main thread; done(ok) runs on the main loop once the newest
    // write's result is back (at once when there is no capture or the folder is refused).
    void write(std::function<void(bool)> done = {});
    // Waits for every write in flight, those of captures gone included, and takes the live
    // captures' results now: tests and benchmarks step frames with it, so a result lands
    // deterministically.
    static void finish_writes();
    // The share sheet, only with a written file; false when no plugin answered.
    bool native_share(const QString& text, const QString& package);
    static QByteArray messaging_link(const QString& address, const QString& text);

    // The buttons' steps: click, a capture when there is none yet, then the share or the save.
    void share_whatsapp(const Texts& texts, TextFn share_text, Status status);
    void share_image(const Texts& texts, TextFn share_text, Status status);
    void save(const Texts& texts, Status status);

    // Reads the view's picture; tests stand for a view that is not drawn yet.
    std::function<QImage(QWidget*)> reader;
    int tries_made() const { return _tries_made; }

private:
    void when_captured(std::function<void()> then);
    void when_written(std::function<void(bool)> then);
    void try_once(int left, std::function<void(bool)> done);
    void take_result();  // on the main loop: the worker's newest result, if back
    void watch_result();

    std::unique_ptr<QWidget> _view;
    quint64 _owner;  // this capture's jobs on the share pictures' thread
    QString _file_name;
    QImage _last;
    bool _written = false;
    bool _writing = false;
    quint64 _generation = 0;  // of the newest write; an older result is dropped
    std::vector<std::function<void(bool)>> _waiting;  // for the newest write's result
    int _tries_made = 0;
};
