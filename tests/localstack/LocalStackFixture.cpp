/*
 * Runs the backend program as a child process, plays the browser on its sign-in page and ties both
 * to a test's set-up. program() makes the temporary folder and starts the program once per binary;
 * later calls return the same object, or null again after a failed start. SetUp needs that start
 * before it can point LocalStack at the settings file, and TearDown clears the path. Browser works
 * through reply callbacks, so its requests move on only while the test runs the event loop.
 */
#include "LocalStackFixture.h"

#include "engine/LocalStack.h"
#include "server/PgServer.h"

#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrlQuery>

bool BackendProgram::start() {
    // Cleared first because restart_program() calls start() on the same object: a failed second
    // run must not report success with the first run's address.
    url.clear();
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(QALAMIRO_BACKEND_PROGRAM),
                  {QStringLiteral("--data"), folder, QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--app-settings"), settings});
    // The first run makes the database: seconds, not a frame.
    while (!process.canReadLine() && process.waitForReadyRead(60000)) {
    }
    // The wait above ends on a full line, on the timeout or when the program exits. "ready " is
    // six characters, so "ready X" gives X; anything else leaves url empty, which is the mark of
    // failure.
    const QByteArray line = process.readLine().trimmed();
    if (line.startsWith("ready ")) url = QString::fromLatin1(line.mid(6));
    if (url.isEmpty()) {
        // Gives a failing program up to ten seconds to exit, so that its last error output is in
        // before it is read.
        process.waitForFinished(10000);
        errors = process.readAllStandardError();
    }
    return !url.isEmpty();
}

void BackendProgram::stop() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    process.waitForFinished(30000);
}

bool Browser::open(const QUrl& url) {
    ++opened;
    QNetworkReply* reply = _net.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        last_page = reply->readAll();
        submit(url, last_page);
    });
    return true;
}

void Browser::submit(const QUrl& page, const QByteArray& html) {
    // The form a person would use: the typed one, or the first account's button.
    const QString text = QString::fromUtf8(html);
    // The piece before the first "<form" is no form, so mid(1) drops it: "head<form a<form b"
    // leaves " a" and " b".
    const QStringList forms = text.split(QStringLiteral("<form"), Qt::SkipEmptyParts).mid(1);
    QString form;
    for (const QString& f : forms)
        if (pick_listed ? f.contains(QLatin1String("name=\"pick\"")) && f.contains(email)
                        : !f.contains(QLatin1String("name=\"pick\""))) {
            form = f.left(f.indexOf(QLatin1String("</form>")));
            break;
        }
    if (form.isEmpty()) return;
    static const QRegularExpression hidden(QStringLiteral(R"re(<input type="hidden" name="([a-z_]+)" value="([^"]*)">)re"));
    QByteArray body;
    auto add = [&body](const QString& key, const QString& value) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    };
    for (auto it = hidden.globalMatch(form); it.hasNext();) {
        const auto m = it.next();
        // The page holds the value HTML-escaped: "a&amp;b" has to become "a&b" here, before add()
        // percent-encodes it as "a%26b".
        add(m.captured(1), QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText());
    }
    if (!pick_listed) {
        add(QStringLiteral("name"), name);
        add(QStringLiteral("email"), email);
    }
    QNetworkRequest request(page.resolved(QUrl(QStringLiteral("authorize"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The redirect has to stay unfollowed, since the callback below reads the target from the
    // Location header and fetches it itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = _net.post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QUrl back = reply->header(QNetworkRequest::LocationHeader).toUrl();
        if (!back.isValid()) {
            last_page = reply->readAll();
            return;
        }
        QNetworkReply* landing = _net.get(QNetworkRequest(back));
        connect(landing, &QNetworkReply::finished, landing, &QObject::deleteLater);
    });
}

std::unique_ptr<QTemporaryDir>& LocalStackFixture::folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

QString& LocalStackFixture::why() {
    static QString text;
    return text;
}

BackendProgram* LocalStackFixture::program() {
    static std::unique_ptr<BackendProgram> shared;
    static bool tried = false;
    // A failed start is remembered too, so later tests get null at once instead of waiting for
    // another attempt.
    if (!tried) {
        tried = true;
        // Under /tmp: the database's own user must pass through it when the tests run as root.
        folder() = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qalamiro-local-XXXXXX"));
        // QTemporaryDir gives its folder to the owner alone; the two extra Exe bits let others
        // pass through without listing it.
        QFile::setPermissions(folder()->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
        auto p = std::make_unique<BackendProgram>();
        p->folder = folder()->filePath(QStringLiteral("backend"));
        p->settings = folder()->filePath(QStringLiteral("config/qalamiro/local_backend.json"));
        // Stopped with the application, after the last test.
        qAddPostRoutine([] {
            if (shared) shared->stop();
        });
        if (p->start()) shared = std::move(p);
        else why() = QString::fromUtf8(p->errors);
    }
    return shared.get();
}

void LocalStackFixture::restart_program() {
    BackendProgram* p = program();
    p->stop();
    ASSERT_TRUE(p->start()) << p->errors.constData();
    LocalStack::set_file_for_tests(p->settings);
}

void LocalStackFixture::SetUp() {
    AppFixture::SetUp();
    BackendProgram* p = program();
    // Without PostgreSQL the tests skip, as the other database tests do; any other failure fails.
    if (!p && why().contains(QLatin1String("not installed"))) {
        PgServer::shared();  // fails as well, so the binary exits as skipped, not passed
        GTEST_SKIP() << why().toStdString();
    }
    ASSERT_TRUE(p) << "qalamiro-backend did not start: " << why().toStdString();
    LocalStack::set_file_for_tests(p->settings);
}

void LocalStackFixture::TearDown() {
    LocalStack::set_file_for_tests({});
    AppFixture::TearDown();
}
