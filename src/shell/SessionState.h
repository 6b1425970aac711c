#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class FrameTimer;
class Stage;

// The resume point: the last screen the learner stayed on for a moment, or the lesson being read
// (a context set by the lesson overlay). Kept in session.json so the home hub can offer it after a
// restart; the tracker looks at the current screen once a second, also while the tree is paused.
class SessionState : public QObject {
    Q_OBJECT
public:
    static inline const QString FILE_NAME = QStringLiteral("session.json");
    static inline const QString LESSON_GATE = QStringLiteral("ui/LessonGate");
    static inline const QStringList _NON_RESUMABLE{QStringLiteral("ui/Intro"), QStringLiteral("ui/Boot"),
                                                   QStringLiteral("ui/LoginScreen"), QStringLiteral("ui/MainMenu")};
    static constexpr double POLL_SECONDS = 1.0;
    static constexpr qint64 MAX_FILE_BYTES = 256 * 1024;
    static constexpr int MAX_LESSON_NAME = 64;

    explicit SessionState(Stage* stage);
    ~SessionState() override;

    // A lesson file name as a base name of ASCII letters, digits, "_" and "-", at most 64 long;
    // anything else (a folder, "..", an extension) gives empty: no lesson.
    static QString safe_lesson_name(const QString& name);

    Q_INVOKABLE void set_context(const QVariantMap& context);
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool has_resume() const;
    Q_INVOKABLE bool resume(QObject* host = nullptr);
    Q_INVOKABLE void _on_app_paused();

    QVariantMap context() const { return _context; }
    QString scene_path() const { return _scene_path; }
    qint64 updated_at() const { return _updated_at; }
    // The tracker's step, as the timer runs it.
    void _track();

private:
    void _load();
    void _save();
    QString _resumable_lesson() const;  // the context's lesson when it can be opened, else empty
    bool _open_lesson(const QString& lesson_file, QObject* host);
    static void _change_scene(const QString& path);

    QPointer<Stage> _stage;
    QVariantMap _context;
    QString _scene_path;
    qint64 _updated_at = 0;
    FrameTimer* _poll = nullptr;
};
