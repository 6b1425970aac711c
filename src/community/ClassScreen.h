#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QWidget;

// The virtual classes: a teacher creates a class and gets its code; a pupil joins with a code,
// then sees the class ranking by the last seven days' XP and the assignments set, and opens one
// in the assignment game. The joined class is the profile's; the class data stay on the backend.
class ClassScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/ClassScreen");
    static inline const QString TEACHER = QStringLiteral("ui/TeacherScreen");
    static inline const QString REFRESHING = QStringLiteral("جارٍ التحديث");

    explicit ClassScreen(QWidget* parent = nullptr);

    void _on_create_pressed();
    void _on_join_pressed();
    void _on_refresh_pressed();
    void _on_class_updated(bool success, const QString& message, const QVariantMap& data);
    void _on_members_loaded(bool success, const QVariantList& rows);
    void _on_assignments_loaded(bool success, const QVariantList& rows);
    void _open_assignment(const QVariantMap& row);
    void _go_teacher();
    void _go_back();

protected:
    void ready() override;

private:
    void _show_joined(const QString& code);
    void _fetch_members(const QString& code);
    void _fetch_assignments(const QString& code);
    double _unit = 1.0;
    bool _creating = false;  // a class is being created
    qint64 _members_request = 0;  // the member fetch whose reply may still be shown
    qint64 _assignments_request = 0;
    QPointer<QLineEdit> _name_field;
    QPointer<QLineEdit> _code_field;
    QPointer<QLabel> _created_code;
    QPointer<QLabel> _status;
    QPointer<QLabel> _joined;
    QPointer<QWidget> _ranking;
    QPointer<QWidget> _assignments;
};
