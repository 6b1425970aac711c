#pragma once
#include "engine/Screen.h"

// The entry screen after boot. For now it shows the app's name only.
class LoginScreen : public Screen {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);
};
