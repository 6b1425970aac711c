/*
 * Receives a live stream over RTMPS on the loopback interface and records it to an FLV file. A TLS
 * relay decrypts what the client sends, keeps a copy in _plain and passes it to an ffmpeg child
 * that listens for plain RTMP; replies go back the same way. start() must succeed before url()
 * gives a usable address. received_streams() then reads the recorded file with ffprobe.
 */
#include "community/LiveReceiver.h"

#include "support/TestTls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
quint16 free_port() {
    QTcpServer probe;
    // Port 0 lets the system choose. The probe closes on return, which frees the port for ffmpeg.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}  // namespace

LiveReceiver::LiveReceiver() = default;

LiveReceiver::~LiveReceiver() {
    if (_ffmpeg.state() != QProcess::NotRunning) {
        _ffmpeg.kill();
        _ffmpeg.waitForFinished(5000);
    }
}

// ffmpeg takes one client only, so a probe connection would use it up: look for its listening
// socket in the kernel's table instead.
bool LiveReceiver::receiver_listening() const {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    // For port 1935 this gives ":078F 00000000:0000 0A": the local port in hex, no remote end, and
    // state 0A, which is listening. The kernel prints capitals and arg() does not, hence toUpper.
    const QByteArray needle = QStringLiteral(":%1 00000000:0000 0A").arg(_rtmp_port, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
    return table.readAll().contains(needle);
}

bool LiveReceiver::start() {
    _rtmp_port = free_port();
    _ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-rtmp_listen 1" makes ffmpeg the server, and "-c copy" stores the streams as they were
    // sent, without encoding them again.
    _ffmpeg.start(QStringLiteral("ffmpeg"),
                  {"-hide_banner", "-nostdin", "-loglevel", "fatal", "-y", "-rtmp_listen", "1", "-timeout", "30", "-i",
                   QStringLiteral("rtmp://127.0.0.1:%1/live/received").arg(_rtmp_port), "-c", "copy", "-f", "flv",
                   flv_path()});
    if (!_ffmpeg.waitForStarted(5000)) return false;
    QElapsedTimer waited;
    waited.start();
    // A started process is not yet a listening one, and a relay connection made too early would be
    // refused. Events are processed meanwhile so that QProcess can notice an ffmpeg that has
    // exited, which ends the wait early.
    while (!receiver_listening()) {
        if (waited.elapsed() > 10000 || _ffmpeg.state() == QProcess::NotRunning) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }

    const TestTls& tls = TestTls::shared();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(tls.server_certificate);
    config.setPrivateKey(tls.server_key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    _relay = std::make_unique<QSslServer>();
    _relay->setSslConfiguration(config);
    // Emitted once the TLS handshake is done, so on_client reads decrypted bytes.
    connect(_relay.get(), &QSslServer::pendingConnectionAvailable, this, &LiveReceiver::on_client);
    return _relay->listen(QHostAddress::LocalHost, 0);
}

QString LiveReceiver::url(const QString& key) const {
    return QStringLiteral("rtmps://127.0.0.1:%1/live/%2").arg(_relay ? _relay->serverPort() : 0).arg(key);
}

void LiveReceiver::on_client() {
    while (_relay->hasPendingConnections()) {
        // The lambdas below hold QPointers because either socket may be gone when the other still
        // signals.
        QPointer<QTcpSocket> client = _relay->nextPendingConnection();
        QPointer<QTcpSocket> upstream = new QTcpSocket(this);
        // Taken over from the relay, so that drop() finds both ends among this object's children.
        client->setParent(this);
        upstream->connectToHost(QHostAddress::LocalHost, _rtmp_port);
        connect(client, &QTcpSocket::readyRead, this, [this, client, upstream] {
            const QByteArray bytes = client->readAll();
            _plain += bytes;
            if (upstream) upstream->write(bytes);  // written once connected, as Qt buffers it
        });
        connect(upstream, &QTcpSocket::readyRead, this, [client, upstream] {
            if (client) client->write(upstream->readAll());
        });
        // Closing either end closes the other. disconnectFromHost sends what is still buffered
        // first, so the tail of the stream is not lost.
        connect(client, &QTcpSocket::disconnected, this, [upstream] {
            if (upstream) upstream->disconnectFromHost();
        });
        connect(upstream, &QTcpSocket::disconnected, this, [client] {
            if (client) client->disconnectFromHost();
        });
    }
}

void LiveReceiver::drop() {
    _ffmpeg.kill();
    _ffmpeg.waitForFinished(5000);
    // abort() closes at once and discards buffered data, so the client sees a sudden cut. The
    // relay itself goes on listening.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) socket->abort();
}

QStringList LiveReceiver::received_streams() const {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_name,height", "-of",
                                            "csv=p=0", flv_path()});
    if (!probe.waitForFinished(10000)) return {};
    QStringList streams;
    // A line such as "h264,720" becomes "h264 720". The output ends in a newline, so the split
    // leaves an empty last piece to skip.
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) streams << QString::fromLatin1(line).replace(QLatin1Char(','), QLatin1Char(' ')).trimmed();
    return streams;
}
