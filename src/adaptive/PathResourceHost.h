#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QVBoxLayout;

// `ui/PathResourceHost`: one resource of the path's goal (a lesson, an explainer, the graph
// calculator, the exercise series) embedded under a back button, served only while the learner
// and goal it was opened for are still current; once they change the resource is removed.
class PathResourceHost : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/PathResourceHost");
    static inline const QString DENIED =
        QStringLiteral("انتهت صلاحية المسار أو تغيّر الحساب/المستوى. لم نغيّر تقدمك. ارجع إلى مسارك.");

    explicit PathResourceHost(QWidget* parent = nullptr);

    bool path_access_valid(const QString& kind) const;
    void check();  // the once-a-second check, by hand in benchmarks
    bool valid() const { return _valid; }
    QWidget* resource() const { return _resource.data(); }
    QComboBox* lesson_selector() const { return _selector; }

protected:
    void ready() override;

private:
    void _start();
    void _deny();
    bool _serving() const;
    void _show_lesson(int index);
    void _practice();

    double _unit = 1.0;
    QString _owner, _goal, _kind;
    bool _valid = false;
    bool _denied = false;
    QVBoxLayout* _column = nullptr;
    QWidget* _slot = nullptr;
    QComboBox* _selector = nullptr;
    QPointer<QWidget> _resource;
};
