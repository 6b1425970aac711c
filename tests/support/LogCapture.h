#pragma once
#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it lives (one at a time).
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        _previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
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
