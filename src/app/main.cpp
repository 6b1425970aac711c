/*
 * Builds QApplication before the stage, so the stage is destroyed first, then runs the event loop
 * until quit.
 */
#include "app/AppFonts.h"
#include "app/FirstFrameProbe.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    AppFonts::use_drawn_families();
    QApplication app(argc, argv);
    Startup::configure_application();
    Startup::App qalamiro;
    FirstFrameProbe::install_if_asked(qalamiro.stage());
    qalamiro.start_real_time();
    return app.exec();
}
