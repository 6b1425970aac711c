#pragma once
#include "shell/BackButtonManager.h"

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/Layer.h"
class QAbstractButton;
class QLabel;
class QLineEdit;
class Stage;

// One feel of motion and touch for the whole app: animated screen changes through a fade layer,
// press and hover effects on every button, touch set-up of fields and plain controls, entrance
// effects and waiting displays. Reduced motion (the profile's battery_saver) ends the touch and
// entrance effects at once.
class UIFX : public QObject, public NavigationTransition {
    Q_OBJECT
public:
    static constexpr double PRESS_SCALE = 0.94;
    static constexpr double HOVER_SCALE = 1.03;
    static constexpr double PRESS_TIME = 0.07;
    static constexpr double RELEASE_TIME = 0.16;
    static constexpr double MAX_STAGGER_DELAY = 0.24;
    static constexpr double POP_TIME = 0.28;
    static constexpr double FADE_TIME = 0.22;
    static constexpr int FADE_LAYER = 128;
    static inline const QString HOME_SCENE = QStringLiteral("ui/MainMenu");
    static inline const QColor FADE_DARK = QColor::fromRgbF(0.059f, 0.071f, 0.149f);
    static inline const QColor FADE_LIGHT = QColor::fromRgbF(1.0f, 0.996f, 0.976f);

    enum class Keyboard { Untouched, Default, Email, Url, Password };
    // The virtual keyboard a single-line field gets from its name.
    static Keyboard keyboard_for(const QString& name);

    explicit UIFX(Stage* stage);
    ~UIFX() override;

    Q_INVOKABLE void change_scene(const QString& path);
    Q_INVOKABLE void go_home();
    void bind_button(QAbstractButton* button);
    void pop_in(QWidget* control, double delay = 0.0);
    void stagger(const QList<QObject*>& nodes, double step = 0.06);
    void bounce(QWidget* control);
    void loading(QLabel* label, const QString& base = QStringLiteral("جارٍ التحميل"));
    void skeleton(QWidget* container, int rows = 5, double row_height = 46.0);
    void transition_navigation(std::function<void()> action, bool is_return, std::function<void()> done) override;

    bool reduced_motion() const;
    QColor fade_color() const { return _fade_color; }
    Layer* fade_layer() const { return _layer; }
    QWidget* fade_rect() const;
    bool blocking_input() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setup(QObject* node);
    void scale_step(QWidget* control, double target, double seconds, QEasingCurve::Type curve);
    void loading_step(QPointer<QLabel> label, qint64 token, const QString& base, int n);
    Stage* _stage;
    QPointer<Layer> _layer;
    QColor _fade_color;
};
