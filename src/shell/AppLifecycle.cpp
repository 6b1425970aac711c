#include "shell/AppLifecycle.h"

#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Quit.h"
#include "engine/Services.h"
#include "engine/Stage.h"

#include <QGuiApplication>

AppLifecycle::AppLifecycle(Stage* stage) : QObject(stage) {
    Node::set_process_mode(this, Node::ProcessMode::Always);
    const QString platform = QGuiApplication::platformName();
    if (stage && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        stage->setWindowTitle(QStringLiteral("Qalamiro Mobile"));
    // We quit ourselves after saving; the back request belongs to the navigation service.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) on_foreground();
        else on_background();
    });
    if (stage) {
        connect(stage, &Stage::focus_changed, this, [this](bool focused) {
            if (focused) on_foreground();
            else on_background();
        });
        connect(stage, &Stage::close_requested, this, &AppLifecycle::on_close_request);
    }
}

void AppLifecycle::_save_all() {
    Services::invoke(QStringLiteral("Profile"), "save_progress");
    Services::invoke(QStringLiteral("SRS"), "compact");  // folds the answers' journal into its file
    // The system may end a paused or closing app at any moment: everything saved so far lands now.
    Files::flush_writes();
}

void AppLifecycle::on_background() {
    if (_is_backgrounded) return;
    _is_backgrounded = true;
    _save_all();
    emit app_paused();
}

void AppLifecycle::on_foreground() {
    if (!_is_backgrounded) return;
    _is_backgrounded = false;
    emit app_resumed();
}

void AppLifecycle::on_close_request() {
    _save_all();
    Quit::request();
}
