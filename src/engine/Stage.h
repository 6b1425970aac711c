#pragma once
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

// The window's root: holds the global services' visuals (app-wide layers), every live screen (the
// current one and the suspended ones) and tells who entered the tree. One stage at a time.
class Stage : public QWidget {
    Q_OBJECT
public:
    explicit Stage(QWidget* parent = nullptr);
    ~Stage() override;
    static Stage* instance();

    QWidget* current_screen() const { return _current; }
    void set_current_screen(QWidget* screen);
    // Adds a screen root under the stage, filling it; its start-up (ready) runs here.
    void add_screen(QWidget* screen);
    std::vector<QWidget*> screens() const;
    bool in_tree(const QObject* node) const;

    // What the window shows now, as QWidget::grab() would paint it, but copied from the window's
    // backing store when it holds the whole stage: a full grab paints every screen again.
    QPixmap picture();

    // Input to nodes whose processing is off is dropped.
    void set_input_gate(bool on) { _input_gate = on; }

signals:
    // Every node that entered the tree, parents before children, at the end of the frame in which
    // it was added (so its constructor has finished).
    void node_entered(QObject* node);
    void back_requested();
    void close_requested();
    void focus_changed(bool has_focus);
    void current_screen_changed(QWidget* screen);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void flush_entered();
    QPointer<QWidget> _current;
    std::vector<QPointer<QObject>> _entered;
    bool _flush_scheduled = false;
    bool _input_gate = true;
};
