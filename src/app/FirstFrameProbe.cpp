#include "app/FirstFrameProbe.h"

#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

const QString LOGIN = QStringLiteral("ui/LoginScreen");

// Watches paint events of the login screen's tree; the line is written once its first painting
// has finished, so what is measured is a frame a pupil would see.
class Probe : public QObject {
public:
    explicit Probe(Stage* stage) : QObject(stage), _stage(stage) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (_done || event->type() != QEvent::Paint || !_stage) return false;
        QWidget* login = _stage->current_screen();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!login || !widget || ScreenRegistry::path_of(login) != LOGIN) return false;
        if (widget != login && !login->isAncestorOf(widget)) return false;
        _done = true;
        QTimer::singleShot(0, this, [] {
            std::printf("first_frame\n");
            std::fflush(stdout);
        });
        return false;
    }

private:
    QPointer<Stage> _stage;
    bool _done = false;
};

}  // namespace

namespace FirstFrameProbe {

void install_if_asked(Stage* stage) {
    if (!stage || qEnvironmentVariableIsEmpty("QALAMIRO_FIRST_FRAME_PROBE")) return;
    QCoreApplication::instance()->installEventFilter(new Probe(stage));
}

}  // namespace FirstFrameProbe
