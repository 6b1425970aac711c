#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// The teacher's side of the virtual classes: a class's roster with each pupil's week, total and
// streak; assignments of multiple-choice cards drawn from one packaged bank; and, per assignment,
// who completed it with what score. Nothing is kept on the device.
class TeacherScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/TeacherScreen");
    static inline const QString NO_FILES = QStringLiteral("(لا توجد ملفات)");
    static constexpr int MIN_CARDS = 3, MAX_CARDS = 30, DEFAULT_CARDS = 10;

    explicit TeacherScreen(QWidget* parent = nullptr);

    // The packaged banks an assignment can draw from, sorted by code point.
    static QStringList _populate_files();
    // Names of the JSON files directly in a packaged folder, each after `prefix`.
    static QStringList _scan_dir(const QString& folder, const QString& prefix);
    // Up to count ids of the bank's filtered multiple-choice cards, freshly shuffled.
    static QVariantList _pick_card_ids(const QString& source_file, int count);

    void _on_load_pressed();
    void _on_members_loaded(bool success, const QVariantList& rows);
    void _on_create_assignment();
    void _on_assignment_saved(bool success, const QString& message);
    void _on_assignments_loaded(bool success, const QVariantList& rows);
    void _go_back();

    QStringList _files;

protected:
    void ready() override;

private:
    QString _code() const;  // the field's code, trimmed and upper-cased
    void _fetch_assignments(const QString& code);
    void _show_results(const QString& assignment_id, QLabel* line);
    double _unit = 1.0;
    bool _creating = false;  // an assignment is being saved
    qint64 _members_request = 0;
    qint64 _assignments_request = 0;
    QPointer<QLineEdit> _code_field;
    QPointer<QLabel> _status;
    QPointer<QWidget> _roster;
    QPointer<QLineEdit> _title_field;
    QPointer<QComboBox> _bank;
    QPointer<QSpinBox> _count;
    QPointer<QLabel> _card_status;
    QPointer<QWidget> _assignments;
};
