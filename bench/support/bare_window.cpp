// The floor the app's start-up is measured against: a bare Qt Widgets window showing one wrapped
// Arabic label, built with the same flags. Prints the same line as the app's first-frame probe.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!_done && event->type() == QEvent::Paint) {
            _done = true;
            QTimer::singleShot(0, this, [] {
                std::printf("first_frame\n");
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool _done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(412, 915);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("مرحبًا بك في تطبيق الرياضيات: تعلّم، تدرّب، وراجع دروسك كل يوم خطوة بخطوة."));
    label->setWordWrap(true);
    layout->addWidget(label);
    FirstPaint probe;
    label->installEventFilter(&probe);
    window.show();
    return app.exec();
}
