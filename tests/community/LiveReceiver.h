#pragma once
#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QSslServer;

// A live platform on loopback: ffmpeg as a plain RTMP receiver writing what it gets to an FLV
// file, behind a TLS relay of ours with the test authority's certificate.
class LiveReceiver : public QObject {
    Q_OBJECT
public:
    LiveReceiver();
    ~LiveReceiver() override;

    bool start();  // false when ffmpeg or the relay cannot start
    QString url(const QString& key) const;  // rtmps://127.0.0.1:<relay port>/live/<key>
    QString flv_path() const { return _dir.filePath(QStringLiteral("received.flv")); }
    bool receiver_finished() const { return _ffmpeg.state() == QProcess::NotRunning; }
    // "codec_name,height" per stream of the received file, as ffprobe reads them.
    QStringList received_streams() const;
    // The platform going away mid-stream: the receiver ends and the relay drops its clients.
    void drop();
    // Everything the relay decrypted from its clients.
    const QByteArray& plain_from_clients() const { return _plain; }

private:
    bool receiver_listening() const;
    void on_client();

    QTemporaryDir _dir;
    QProcess _ffmpeg;
    std::unique_ptr<QSslServer> _relay;
    quint16 _rtmp_port = 0;
    QByteArray _plain;
};
