#pragma once
#include <QWidget>

// The back-key protocol: a screen root or an overlay that takes the back key itself answers true.
class BackConsumer {
public:
    virtual ~BackConsumer() = default;
    virtual bool consume_system_back() = 0;
};

// Base of every screen root. The stage calls ready() once, when the screen enters the tree.
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    QString scene_path() const;

    void enter_tree();  // by the stage
    bool has_entered() const { return _entered; }

protected:
    virtual void ready() {}

private:
    bool _entered = false;
};
