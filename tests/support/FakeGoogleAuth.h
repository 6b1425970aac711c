#pragma once
#include <QObject>
#include <QString>

// Stands for the Google sign-in service `GoogleAuth`: only the signed-in account's id, which the
// backend compares with its session's Google subject.
class FakeGoogleAuth : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString account_id MEMBER account_id)
public:
    QString account_id;
};
