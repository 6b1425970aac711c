#pragma once
#include <QObject>
#include <QStringList>
#include <QVariant>

// A Facebook login plugin that records what it is asked and reports what the test says.
class FakeFacebookPlugin : public QObject {
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void login(const QStringList& permissions) { calls << "login:" + permissions.join(','); }
    Q_INVOKABLE void logout() { calls << "logout"; }
signals:
    void login_success(const QVariant& payload);
    void login_failed(const QString& message);
};
