#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QFrame;

// An in-window window: a dimmed backdrop over its parent with a centred panel. It belongs to the
// subtree it is shown in (a screen, or the stage for app-wide questions), never a top-level window,
// and is drawn above its parent's layers. Each time it shows, its panel takes the looks of the
// theme in force (unless its owner gave the panel a style sheet of its own).
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent);
    void popup_centered(QSize panel_size);
    QFrame* panel() const { return _panel; }
    virtual bool has_ok_button() const { return false; }
    // The learner dismissed it (back key, tap outside): dialogs cancel, other windows ask to close.
    virtual void dismiss();

signals:
    void close_requested();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void place_panel();
    void follow_theme();
    QFrame* _panel;
    QSize _panel_size{360, 180};
    QString _own_sheet;  // the panel's sheet as this window last set it
};

// A message with an OK button.
class AcceptDialog : public Window {
    Q_OBJECT
public:
    explicit AcceptDialog(QWidget* parent);
    void set_title(const QString& title);
    void set_text(const QString& text);
    void set_ok_text(const QString& text);
    QString title() const;
    QString text() const;
    QPushButton* ok_button() const { return _ok; }
    bool has_ok_button() const override { return true; }
    void dismiss() override { cancel(); }
    void cancel();   // as when the learner dismisses it
    void confirm();  // as when the learner presses OK

signals:
    void confirmed();
    void canceled();

protected:
    QWidget* _buttons;

private:
    QLabel* _title;
    QLabel* _text;
    QPushButton* _ok;
};

// A question with OK and cancel.
class ConfirmationDialog : public AcceptDialog {
    Q_OBJECT
public:
    explicit ConfirmationDialog(QWidget* parent);
    void set_cancel_text(const QString& text);
    QPushButton* cancel_button() const { return _cancel; }

private:
    QPushButton* _cancel;
};
