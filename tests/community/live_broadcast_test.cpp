/*
 * Sends live broadcasts from a real stage window to a LiveReceiver on this machine, over TLS, and
 * checks the state string, the counters, the log and what arrived. The fixture makes a new
 * receiver and broadcaster for a test and writes the test authority to a file. A test that expects
 * a connection passes that file to the broadcaster before start(), then calls settle() to run
 * frames until the connecting phase is over. stream() then feeds frames at a pace the encoder can
 * follow. Errors are read from the state, since start() can return true for a broadcast that fails
 * afterwards.
 */
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/TestTls.h"
#include "support/UnusableModules.h"

#include "community/LiveReceiver.h"
#include "community/LiveStudio.h"
#include "engine/Clock.h"
#include "engine/Stage.h"
#include "engine/plugins/DesktopLiveBroadcaster.h"

#include <QFile>
#include <QLibraryInfo>
#include <QTcpServer>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Goes into the links the tests build, so a search of the log for it tells whether a link was
// printed.
const QString KEY = QStringLiteral("sk-live-7Hq2ZpR4");

// A steady tone as the microphone, as many samples as the frame clock has moved on.
class ToneFeed : public LiveAudioFeed {
public:
    bool open(int sample_rate) override {
        _rate = sample_rate;
        // Counting starts at the open, so the first take() returns the sound since then and not
        // since the clock's zero.
        _last_ms = Clock::instance().monotonic_ms();
        return true;
    }
    QByteArray take() override {
        const qint64 now = Clock::instance().monotonic_ms();
        // Elapsed milliseconds turned into whole samples: at 48000 Hz, 33 ms give 1584 samples,
        // which is 3168 bytes. Two calls within the same millisecond give 0 and so an empty array.
        const qint64 count = (now - _last_ms) * _rate / 1000;
        _last_ms = now;
        // Leaving the bytes unset costs nothing here, as the loop below writes all count samples
        // of two bytes.
        QByteArray out(count * 2, Qt::Uninitialized);
        auto* samples = reinterpret_cast<qint16*>(out.data());
        // _n runs on from one call to the next, so the wave continues without a jump where two
        // chunks meet. The peak of 8000 stays well inside the qint16 range.
        for (qint64 i = 0; i < count; ++i, ++_n) samples[i] = qint16(8000 * std::sin(2 * M_PI * 440.0 * _n / _rate));
        return out;
    }

private:
    int _rate = 48000;
    qint64 _last_ms = 0, _n = 0;
};

class LiveBroadcastTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage->resize(412, 915);
        auto* page = new QLabel(QStringLiteral("بث مباشر"), stage);
        page->resize(stage->size());
        stage->show();
        receiver = std::make_unique<LiveReceiver>();
        // A failed ASSERT in SetUp also keeps the test body from running, so the tests can use the
        // receiver without checking it.
        ASSERT_TRUE(receiver->start());
        broadcaster = std::make_unique<DesktopLiveBroadcaster>(stage);
        ca_file = _data->filePath(QStringLiteral("test-ca.pem"));
        // The local QFile closes and flushes when SetUp returns, so the certificate is complete on
        // disk before a test hands its path on.
        QFile pem(ca_file);
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(TestTls::shared().ca.toPem());
    }
    void TearDown() override {
        // The broadcaster goes first: it was built on the stage and may still be connected to the
        // receiver, so both must outlast it.
        broadcaster.reset();
        receiver.reset();
        StageFixture::TearDown();
    }
    QString state() const { return broadcaster->getState(); }
    // Frames go on while the broadcast prepares and connects, over real sockets.
    bool settle() {
        // An error state counts as settled too, so callers check the state afterwards. False means
        // that the wait ran out.
        return wait_until([this] {
            frames(1);
            return state() != QLatin1String("preparing") && state() != QLatin1String("connecting");
        });
    }
    // Seconds of frames, each handed frame encoded or dropped before the next.
    void stream(double s) {
        // Thirty passes stand for a second: 3.0 gives 90, 0.5 gives 15 and 1.0 / 30 gives one.
        // Rounding comes before the cast, as a product a hair below a whole number would lose a
        // pass.
        for (int i = 0; i < int(std::round(s * 30)); ++i) {
            frames(2);
            // The wait also ends when the state leaves connected, because a broken broadcast may
            // never account for its last frames. A failed ASSERT here leaves stream() but not the
            // calling test.
            ASSERT_TRUE(wait_until([this] {
                return broadcaster->frames_sent() + broadcaster->frames_dropped() >= broadcaster->frames_grabbed() ||
                       broadcaster->getState() != QLatin1String("connected");
            }));
        }
    }
    std::unique_ptr<LiveReceiver> receiver;
    std::unique_ptr<DesktopLiveBroadcaster> broadcaster;
    QString ca_file;
};

TEST_F(LiveBroadcastTest, ThreeSecondsOfTheWindowArriveAsH264At720Lines) {
    struct Case {
        const char* name;
        bool mic;
        QStringList streams;
    } cases[] = {
        {"video only", false, {"h264 720"}},
        {"with the microphone", true, {"h264 720", "aac"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver takes one client: a new one for each broadcast.
        broadcaster.reset();
        receiver = std::make_unique<LiveReceiver>();
        ASSERT_TRUE(receiver->start());
        broadcaster = std::make_unique<DesktopLiveBroadcaster>(stage);
        // The feed is on offer in both cases, so the missing aac stream in the first one shows
        // that the mic flag decides.
        broadcaster->set_audio_feed_factory([] { return std::make_unique<ToneFeed>(); });
        broadcaster->set_ca_file(ca_file);
        EXPECT_EQ(state(), QStringLiteral("idle"));
        ASSERT_TRUE(broadcaster->start(receiver->url(KEY), c.mic, 720));
        EXPECT_FALSE(broadcaster->start(receiver->url(KEY), c.mic, 720));  // one at a time
        ASSERT_TRUE(settle());
        ASSERT_EQ(state(), QStringLiteral("connected"));
        stream(3.0);
        EXPECT_EQ(state(), QStringLiteral("connected"));
        // stream(3.0) makes 90 passes; asking for more than 60 sent frames leaves room for drops
        // on a slow machine.
        EXPECT_GT(broadcaster->frames_sent(), 60);
        broadcaster->stop();
        EXPECT_EQ(state(), QStringLiteral("stopped"));
        // stop() changes the state at once, but the receiver ends in its own time, and its list of
        // streams is read after that.
        ASSERT_TRUE(wait_until([this] { return receiver->receiver_finished(); }));
        EXPECT_EQ(receiver->received_streams(), c.streams);
        // Read again after the wait: the end of the connection must not replace stopped with an
        // error.
        EXPECT_EQ(state(), QStringLiteral("stopped"));
    }
}

// There is no stop() in this test. Destroying a connected broadcaster has to close the stream well
// enough for the receiver to finish and recognise the video.
TEST_F(LiveBroadcastTest, QuittingTheAppEndsTheStreamCleanly) {
    broadcaster->set_ca_file(ca_file);
    ASSERT_TRUE(broadcaster->start(receiver->url(KEY), false, 720));
    ASSERT_TRUE(settle());
    ASSERT_EQ(state(), QStringLiteral("connected"));
    stream(0.5);
    broadcaster.reset();  // as the stage, its owner, goes at the app's end
    ASSERT_TRUE(wait_until([this] { return receiver->receiver_finished(); }));
    EXPECT_EQ(receiver->received_streams(), QStringList{QStringLiteral("h264 720")});
}

TEST_F(LiveBroadcastTest, AConnectionLostMidStreamEndsInANetworkError) {
    broadcaster->set_ca_file(ca_file);
    ASSERT_TRUE(broadcaster->start(receiver->url(KEY), false, 720));
    ASSERT_TRUE(settle());
    ASSERT_EQ(state(), QStringLiteral("connected"));
    stream(0.5);
    receiver->drop();
    // Writes can go on succeeding for a while after the other side is gone, so the loss may show
    // late. One frame is sent at a time until the state changes, 300 at most, or ten seconds of
    // video.
    for (int i = 0; i < 300 && state() == QLatin1String("connected"); ++i) stream(1.0 / 30);
    EXPECT_EQ(state(), QStringLiteral("error_network"));
    // The figures of the lost connection must not linger: both go back to 0 in the error state.
    EXPECT_EQ(broadcaster->getConnectedSeconds(), 0);
    EXPECT_EQ(broadcaster->getBitrate(), 0);
}

TEST_F(LiveBroadcastTest, AnUntrustedServerGetsNoKeyAndTheBroadcastEndsInANetworkError) {
    // Created before start(), so that what is logged during the failed handshake is captured as
    // well.
    LogCapture log;
    broadcaster->set_ca_file(DesktopLiveBroadcaster::SYSTEM_CA_FILE);  // the test authority is not in it
    ASSERT_TRUE(broadcaster->start(receiver->url(KEY), false, 720));
    ASSERT_TRUE(settle());
    EXPECT_EQ(state(), QStringLiteral("error_network"));
    // The receiver decrypted nothing from the client, so the link was not sent before the
    // certificate was checked.
    EXPECT_TRUE(receiver->plain_from_clients().isEmpty());
    EXPECT_FALSE(LogCapture::lines().join('\n').contains(KEY)) << LogCapture::lines().join('\n').toStdString();
    EXPECT_FALSE(LogCapture::lines().join('\n').contains(QStringLiteral("live/"))) << LogCapture::lines().join('\n').toStdString();
    // A new broadcast may start once the failed one has ended.
    broadcaster->set_ca_file(ca_file);
    EXPECT_TRUE(broadcaster->start(receiver->url(KEY), false, 720));
    broadcaster->stop();
}

TEST_F(LiveBroadcastTest, ANoServerAtTheLinkIsANetworkErrorAndBadRequestsAreRefused) {
    // Port 0 lets the system pick a free port. The probe is destroyed on return, so nothing
    // listens there and a connection is refused at once instead of timing out.
    const quint16 closed = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    LogCapture log;
    // A refused request returns false and leaves the state idle. The unreachable server further
    // down is different: that start returns true and the failure shows in the state.
    EXPECT_FALSE(broadcaster->start(QString(), false, 720));
    EXPECT_FALSE(broadcaster->start(receiver->url(KEY), false, 480));
    EXPECT_EQ(state(), QStringLiteral("idle"));
    ASSERT_TRUE(broadcaster->start(QStringLiteral("rtmps://127.0.0.1:%1/live/%2").arg(closed).arg(KEY), false, 720));
    ASSERT_TRUE(settle());
    EXPECT_EQ(state(), QStringLiteral("error_network"));
    EXPECT_EQ(broadcaster->getConnectedSeconds(), 0);
    // libav reports the refused connection with the link in its words; what we print keeps the
    // error and drops the link.
    const QString printed = LogCapture::lines().join('\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("Connection refused"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(KEY)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("127.0.0.1"))) << printed.toStdString();
}

TEST_F(LiveBroadcastTest, AMicrophoneThatCannotOpenEndsInAStartError) {
    struct NoInput : LiveAudioFeed {
        bool open(int) override { return false; }
        QByteArray take() override { return {}; }
    };
    broadcaster->set_audio_feed_factory([] { return std::make_unique<NoInput>(); });
    // The start is accepted although it fails, and the error is already there when start()
    // returns, so the test neither settles nor sets an authority file.
    EXPECT_TRUE(broadcaster->start(receiver->url(KEY), true, 720));
    EXPECT_EQ(state(), QStringLiteral("error_start"));
}

TEST_F(LiveBroadcastTest, StoppingWhileConnectingEndsAtOnceAndTheAppCanQuit) {
    broadcaster->set_ca_file(ca_file);
    ASSERT_TRUE(broadcaster->start(receiver->url(KEY), false, 1080));
    // No frames run between start() and stop(), so the stop arrives before the broadcast can have
    // settled.
    broadcaster->stop();
    EXPECT_EQ(state(), QStringLiteral("stopped"));
    broadcaster.reset();  // joins the worker without hanging
}

// The encoder is a module loaded at the first broadcast. Without it (not installed, damaged, or
// some other library under its name) a start is still taken and ends in the encoder error, with
// nothing sent; once it is back a broadcast starts.
TEST_F(LiveBroadcastTest, WithoutTheEncoderModuleABroadcastEndsInTheEncoderError) {
    const QString module = DesktopLiveBroadcaster::module_file();
    // The module file is a static setting shared by all broadcasters in the process. A destructor
    // puts it back even when an ASSERT leaves the test early.
    struct Restore {
        QString file;
        ~Restore() { DesktopLiveBroadcaster::set_module_file(file); }
    } restore{module};  // for the tests after this one, whatever fails here
    const auto cases = unusable_modules(QDir(_data->path()), DesktopLiveBroadcaster::MODULE_FILE);
    broadcaster->set_ca_file(ca_file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        DesktopLiveBroadcaster::set_module_file(c.file);
        ASSERT_TRUE(broadcaster->start(receiver->url(KEY), false, 720));
        // Read without settle(): the missing encoder is known before start() returns. The next
        // round starts the same broadcaster again, so this error must not block a new start.
        EXPECT_EQ(state(), QStringLiteral("error_encoder"));
        EXPECT_EQ(LiveStudio::status_text(state()), QStringLiteral("تعذّر تشغيل مرمّز الصوت أو الفيديو على هذا الجهاز."));
        EXPECT_FALSE(LiveStudio::is_active(state()));
        frames(3);
        EXPECT_EQ(broadcaster->frames_grabbed(), 0);
        EXPECT_FALSE(LogCapture::lines().join('\n').contains(KEY));
    }
    // Same process and same broadcaster as the failures above, so a failed load must not be
    // remembered.
    DesktopLiveBroadcaster::set_module_file(module);
    ASSERT_TRUE(broadcaster->start(receiver->url(KEY), false, 720));
    ASSERT_TRUE(settle());
    EXPECT_EQ(state(), QStringLiteral("connected"));
    broadcaster->stop();
}

}  // namespace
