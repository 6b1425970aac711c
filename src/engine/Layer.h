#pragma once
#include <QPointer>
#include <QWidget>

// An overlay layer: fills its parent and stays above its siblings, layers in (number, insertion)
// order. Where it holds no child it lets the pointer through to what lies below.
class Layer : public QWidget {
    Q_OBJECT
public:
    explicit Layer(int number, QWidget* parent);
    int number() const { return _number; }
    void set_number(int number);

    // The highest layer number among the layers containing node, itself included; 0 when none.
    static int height_of(const QObject* node);
    // Raises the layers among parent's children into their order, and the shown in-window dialogs
    // above them.
    static void restack(QWidget* parent);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool forward_pointer(QEvent* e);
    void fit_parent();
    void update_mask();
    int _number;
    quint64 _order;
    QPointer<QWidget> _forward_target;
};
