/*
 * Centres the app's name on a pale background: equal stretches above and below the label share the
 * spare height, and the label's own alignment centres its text across the width.
 */
#include "ui/LoginScreen.h"

#include <QLabel>
#include <QVBoxLayout>

LoginScreen::LoginScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("LoginScreen"));
    setStyleSheet(QStringLiteral("LoginScreen { background: #f5f7fb; }"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Qalamiro"), this);
    name->setObjectName(QStringLiteral("AppName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("font-size: 34px; font-weight: 700; color: #1f3a8a;"));
    layout->addStretch(1);
    layout->addWidget(name);
    layout->addStretch(1);
}
