#pragma once
#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it lives (one at a time). The tests' own loopback HTTP
// servers (Qt's HTTP server) log what they receive when debug logging is on; those lines are
// not the app's and are left out.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        _previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& line) {
            if (context.category && qstrncmp(context.category, "qt.httpserver", 13) == 0) return;
            lines().append(line);
        });
    }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }
    int count(const QString& line) const { return int(lines().count(line)); }

private:
    QtMessageHandler _previous;
};
