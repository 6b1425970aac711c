// Renders a screen, or the app as started, to a PNG without a display.
#include "app/Startup.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"
#include "globals/Palette.h"
#include "KitPage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: qalamiro-snap --screen PATH --out FILE.png [--size WxH] [--dark] [--frames N]\n"
                 "       qalamiro-snap --app --out FILE.png [--frames N]\n"
                 "       qalamiro-snap --kit --out FILE.png [--size WxH] [--dark]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Startup::configure_application();

    QString screen, out;
    bool whole_app = false, dark = false, kit = false;
    int frames = 30;
    QSize size(412, 915);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--screen") screen = value();
        else if (a == "--out") out = value();
        else if (a == "--app") whole_app = true;
        else if (a == "--kit") kit = true;
        else if (a == "--dark") dark = true;
        else if (a == "--frames") frames = value().toInt();
        else if (a == "--size") {
            const QStringList wh = value().split('x');
            if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) return usage();
            size = QSize(wh[0].toInt(), wh[1].toInt());
        } else return usage();
    }
    if (out.isEmpty() || int(whole_app) + int(kit) + int(!screen.isEmpty()) != 1 || frames < 0) return usage();

    // A throwaway data folder, so a snapshot never touches a learner's files.
    QTemporaryDir data;
    Paths::set_data_dir(data.path());

    Startup::App qalamiro(size);
    Stage* stage = qalamiro.stage();
    qalamiro.set_dark(dark);
    stage->show();
    auto& clock = FrameClock::instance();
    if (whole_app) {
        qalamiro.open_intro();
    } else if (kit) {
        auto* page = new KitPage;
        stage->add_screen(page);
        stage->set_current_screen(page);
    } else {
        QWidget* root = ScreenRegistry::instance().instantiate(screen);
        if (!root) {
            std::fprintf(stderr, "qalamiro-snap: no screen %s\n", qPrintable(screen));
            return 1;
        }
        stage->add_screen(root);
        stage->set_current_screen(root);
    }
    for (int i = 0; i < frames; ++i) {
        clock.step();
        QCoreApplication::processEvents();
    }
    const QImage image = stage->grab().toImage();
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "qalamiro-snap: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
