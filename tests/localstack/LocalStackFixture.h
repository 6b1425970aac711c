#pragma once
#include "support/AppFixture.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// The qalamiro-backend program on a data folder, as scripts/run starts it (a free port here).
struct BackendProgram {
    QString folder;
    QString settings;  // the app's local settings file it writes once ready
    QProcess process;
    QString url;
    QByteArray errors;

    // Starts it and waits for its "ready" line; false with the reason in errors.
    bool start();
    void stop();  // as Ctrl+C or scripts/run's exit: SIGTERM, then a clean stop
    qint64 pid() const { return process.processId(); }
};

// Plays the system browser on the local provider's page: types a name and an e-mail into its form
// (or picks the account used before), sends it, and follows the redirect back to the app.
class Browser : public QObject {
public:
    QString name;
    QString email;
    bool pick_listed = false;  // press the listed account of that e-mail instead of typing
    QByteArray last_page;
    int opened = 0;
    bool open(const QUrl& url);

private:
    void submit(const QUrl& page, const QByteArray& html);
    QNetworkAccessManager _net;
};

// Tests against one program per test binary, started on a temporary folder on first use.
class LocalStackFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    static BackendProgram* program();  // null (the test skips) without PostgreSQL
    static void restart_program();     // the same folder again; the app's settings follow the new port
    static std::unique_ptr<QTemporaryDir>& folder();
    static QString& why();  // what the program said when it did not start
};
