#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QList>
#include <QMetaObject>
#include <array>

class CameraFeed;
class ConfirmationDialog;
class Window;
class ImagePicker;
class QFileDialog;
class QImage;
class MathTeXLabel;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextEdit;
class TeacherAvatar;
class QVBoxLayout;
class SolutionFullscreenLayer;

// The smart teacher: one exercise's statement, the pupil's typed answer with a maths keypad, a
// correction or full solution asked of the service `AI`, and the reply in a dark output card.
// Hosts instantiate it by path inside a container named SmartTeacherOverlay, then call setup.
// A photographed solution is taken through the phone's image picker, a desktop camera or an image
// file; one capture runs in the whole app, and every callback carries its capture's token.
class SmartTeacher : public QWidget {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/SmartTeacher");
    static inline const QString OVERLAY = QStringLiteral("SmartTeacherOverlay");
    static inline const QString BUSY_MESSAGE = QStringLiteral("المعالجة قيد التنفيذ، انتظر قليلًا.");
    static inline const QString OFFLINE_NOTE = QStringLiteral("الحلّ المحفوظ (دون إنترنت)؛ ليس تقييمًا لإجابتك.");
    static inline const QString EMPTY_ANSWER =
        QStringLiteral("اكتب إجابتك أولًا ثم اضغط «صحّح حلّي المكتوب».");
    static inline const QString NO_STATEMENT = QStringLiteral("نصّ التمرين غير متاح لهذه المسألة.");
    static constexpr int _FS_MIN = 14, _FS_MAX = 48, FS_START = 23;

    struct MathKey {
        const char* label;
        const char* insert;
        int back;
    };
    static const std::array<MathKey, 18> _MATH_KEYS;

    struct Context {
        QString owner, name, year, stream, statement, exercise_id;
        int setup = 0;
        bool operator==(const Context&) const = default;
    };

    struct CaptureContext {
        QString year, stream, statement, exercise_id, reference;
    };
    static constexpr qint64 PHOTO_MAX_BYTES = 16 * 1024 * 1024;
    static constexpr int PHOTO_MAX_SIDE = 1280;
    static constexpr int DISCOVERY_TRIES = 20;
    static constexpr double DISCOVERY_STEP = 0.1;

    explicit SmartTeacher(QWidget* parent = nullptr);
    ~SmartTeacher() override;

    Q_INVOKABLE void setup(const QString& exercise_statement, const QString& ref_solution = QString(),
                           const QString& ex_id = QString());

    static QString correction_verdict(const QString& feedback);
    static QString correction_explanation(const QString& feedback);
    static QString _clean_math(const QString& s);
    static QString _recover_steps_text(const QString& s);

    // Actions of the controls, reachable for tests.
    void correct_typed();
    void show_full_solution();
    void clear_cache();
    void press_key(int index);
    void _set_zoom(int px);
    void _show_offline_solution();
    bool _online_available();
    bool _budget_available();
    void _claim_ai_request();
    Context _student_context() const;
    void _on_started();
    void _on_completed(bool success, const QString& feedback);
    void _set_result(const QString& message);
    void _set_status(const QString& message);
    void _show_verdict_in_view(const QString& expected);
    void enter_fullscreen();
    void leave_fullscreen();
    void _ink_statement(bool on_solution_card);
    void close_from_fullscreen();

    // Photo capture.
    bool _capture_valid(int token) const;
    void _abort_stale_capture(int token);
    bool _is_current(int token) const;  // the running capture's token, whatever its context
    bool _photo_checks();
    bool _begin_photo_request();
    void _take_capture();  // the capture begins: owner, token, context, buttons
    void _on_camera_pressed();
    void _on_camera_permission_result(const QString& permission, bool granted, int token);
    void _prepare_picker();
    void _dispatch_camera(int token);
    void _on_picker_image(const QVariantList& record, int token);
    void _on_picker_error(int token);
    void _on_picker_denied(int token);
    void _open_camera_dialog(int token);
    void _on_camera_confirmed(int token);
    void _open_photo_picker(int token);
    void _on_photo_file(const QString& path, int token);
    void _submit_captured_image(const QImage& img, int token);
    void _cancel_capture(const QString& message = QString());
    void _stop_camera();
    bool _on_screen() const;
    // Decoding of a photo: JPEG or PNG told by its first bytes, at most PHOTO_MAX_SIDE on its long
    // side, upright; null when the bytes are neither or do not decode.
    static QImage _decode_photo(const QByteArray& bytes);
    static QImage _load_photo_file(const QString& path);

    QString statement, reference_solution, exercise_id, _last_output;
    bool _pending_solve = false, _statement_expanded = true, _ai_request_owned = false;
    bool _body_scrolling = false, _output_scrolling = false;
    int _setup_generation = 0, _zoom = FS_START;
    Context _ai_request_context;
    QString mood = QStringLiteral("idle");  // the avatar's, as last set

    QLabel* _status = nullptr;
    QLabel* _verdict = nullptr;
    QLabel* _ready = nullptr;
    QTextEdit* _answer = nullptr;
    QWidget* _keypad = nullptr;
    TeacherAvatar* _avatar = nullptr;
    QWidget* _statement_area = nullptr;
    QPushButton* _toggle = nullptr;
    QPushButton* _details = nullptr;
    MathTeXLabel* _statement_label = nullptr;
    MathTeXLabel* _output = nullptr;
    QScrollArea* _output_area = nullptr;
    QScrollArea* _body = nullptr;
    QWidget* _output_card = nullptr;
    QWidget* _statement_card = nullptr;
    QVBoxLayout* _column = nullptr;
    QVBoxLayout* _output_column = nullptr;
    QPushButton* _fs_button = nullptr;
    QPushButton* _fs_close = nullptr;
    bool _fs_on = false;
    // Where a card stood before the full-screen view took it: its parent, position and stretch.
    struct Place {
        QPointer<QWidget> parent;
        int index = -1, stretch = 0;
    };
    Place _statement_place, _output_place;
    static Place _place_of(QWidget* widget);
    static void _put_back(QWidget* widget, const Place& place);
    QPointer<SolutionFullscreenLayer> _fs_layer;

    static QPointer<SmartTeacher> _capture_owner;  // the one panel whose capture runs
    bool _capture_busy = false, _owns_camera_monitoring = false;
    int _capture_generation = 0;
    QString _capture_phase;
    CaptureContext _capture_context;
    QPointer<ImagePicker> _picker;
    QList<QMetaObject::Connection> _picker_links;
    QPointer<QObject> _permission_listener;
    QPointer<CameraFeed> _feed;
    QPointer<ConfirmationDialog> _camera_dialog;
    QPointer<QFileDialog> _file_dialog;
    QPointer<Window> _file_window;  // the in-window frame the file dialog sits in
    QPushButton* _camera_button = nullptr;
    QPushButton* _cancel_capture_button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build();
    void _refresh_statement();
    void _resize_statement();
    void _render_output();
    void _set_mood(const QString& m);
    void _toggle_statement();
    void _disconnect_picker();
    void _discover_feed(int token, int tries_left);
    void _drop_dialogs();
};
