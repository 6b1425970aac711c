#pragma once
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

// The system share sheet as a native plugin: the first records the image shares (path, text,
// package) with whether the file existed then; the second offers only the plain share (text, path).
class FakeShareSheet : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void share_image(const QString& path, const QString& text, const QString& package) {
        calls << QStringList{path, text, package};
        existed << QFileInfo::exists(path);
    }
    QList<QStringList> calls;
    QList<bool> existed;
};

class FakePlainShareSheet : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void share(const QString& text, const QString& path) { shared << text + "|" + path; }
    QStringList shared;
};

// Takes the links handed to the system (QDesktopServices::setUrlHandler(scheme, &catcher, "open")).
class ShareLinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// The share of every second pixel on both axes that differs from the golden picture by more than
// 24 in the sum of red, green and blue; 1 when the sizes differ.
inline double share_picture_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    qint64 off = 0, seen = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2, ++seen) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24) ++off;
        }
    return seen ? double(off) / double(seen) : 0.0;
}
