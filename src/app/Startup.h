#pragma once
#include <QSize>

class Stage;

// Starting the app: the global services in their order, the screen table, the window.
namespace Startup {

void configure_application();  // names, the app-wide font and direction; once, after QApplication
// Qt's own Arabic texts (standard dialogs, context menus), from the translations Debian ships
// with Qt; false where they are not installed, and Qt speaks English.
bool install_qt_translations();
void remove_qt_translations();
void register_screens();       // the one table of screens by path
// Plugins the platform lacks natively, ours in their place; they live as long as the stage.
void register_platform_plugins(Stage* stage);
void start_services(Stage* stage);
void stop_services();

// The app as a pupil starts it: a stage window, the services, the intro screen.
class App {
public:
    explicit App(QSize size = QSize(412, 915));
    ~App();
    Stage* stage() const { return _stage; }
    void start_real_time();  // shows the window and runs the frame clock at 60 Hz
    void open_intro();
    // Dark mode for tools; the palette applies it once it exists.
    void set_dark(bool dark);

private:
    Stage* _stage;
};

}  // namespace Startup
