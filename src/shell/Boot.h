#pragma once
#include "engine/Screen.h"

// Hands over to the login screen once its own installation has finished.
class Boot : public Screen {
    Q_OBJECT
public:
    static inline const QString LOGIN = QStringLiteral("ui/LoginScreen");
    explicit Boot(QWidget* parent = nullptr);

protected:
    void ready() override;

private:
    void route();
};
