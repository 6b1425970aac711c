// The whole app against the local stack: the qalamiro-backend program with its sign-in provider,
// the app's real desktop Google sign-in and login screen, and two learners playing through it.
#include "LocalStackFixture.h"
#include "support/ReplyWait.h"

#include "app/Startup.h"
#include "cloud/BackendService.h"
#include "engine/Files.h"
#include "engine/LocalStack.h"
#include "engine/Plugins.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/signin/DesktopGoogleSignIn.h"
#include "learner/signin/LevelLockManager.h"
#include "learner/signin/LoginScreen.h"
#include "shell/BackButtonManager.h"
#include "engine/Dialogs.h"
#include "engine/Jwt.h"
#include "cloud/BackendReply.h"
#include "server/LocalBackend.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <optional>

namespace {

// The local addresses the process pid listens on (IPv4 and IPv6), read from /proc.
QStringList listening_addresses(qint64 pid) {
    // Works in two steps: the links in the process's fd folder give the inodes of its sockets,
    // then the kernel's TCP tables give the local address of each listening socket with one of
    // those inodes. The answer is empty when the process is gone.
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed because a socket's link points at no real file, and Qt lists such
    // broken links only with that flag.
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // Qt may put the folder's path in front of the link text, hence contains() and not
        // startsWith(). For "socket:[12345]" section() gives "12345]" and chopped(1) takes off the
        // bracket.
        if (target.contains(QLatin1String("socket:["))) inodes << target.section(QLatin1Char('['), 1).chopped(1);
    }
    QStringList out;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.readLine();
        while (!file.atEnd()) {
            // simplified() folds the padding into single spaces, so the columns can be counted
            // from 0: 1 is the local address, 3 the state and 9 the inode.
            const QStringList f = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            if (f.size() > 9 && f[3] == QLatin1String("0A") && inodes.contains(f[9])) out << f[1];  // 0A: LISTEN
        }
    }
    return out;
}

// The database server serving the folder, from its pid file (0 without one).
qint64 database_pid(const BackendProgram& p) {
    QFile pid_file(QDir(p.folder).filePath(QStringLiteral("pgdata/postmaster.pid")));
    return pid_file.open(QIODevice::ReadOnly) ? pid_file.readLine().trimmed().toLongLong() : 0;
}

// Whether a clean-up shell still waits on the process pid, or is stopping what it left.
bool watched(qint64 pid) {
    // The closing space keeps a pid from matching a longer one: "kill -0 12 " is not found in
    // "kill -0 123 ".
    const QByteArray waits = "kill -0 " + QByteArray::number(pid) + " ";
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(waits)) return true;
    }
    return false;
}

// Opens and closes the whole app inside one test. open_app() may be called again after
// close_app(), which is how a test reopens the app on the files the first run left.
class LocalStackTest : public LocalStackFixture {
protected:
    void TearDown() override {
        close_app();
        LocalStackFixture::TearDown();
    }

    // The app as a pupil starts it: the real services and screens, the desktop sign-in whose
    // browser is played by `browser`.
    LoginScreen* open_app() {
        stage = new Stage;
        stage->resize(412, 915);
        stage->show();
        Startup::register_screens();
        // The sign-in's request for a browser goes to the fixture's own Browser, a member that
        // keeps its name, e-mail and opened count when the app is closed and opened again.
        plugin = new DesktopGoogleSignIn(DesktopGoogleSignIn::default_endpoints(),
                                         [this](const QUrl& url) { return browser.open(url); }, stage);
        Plugins::register_plugin(DesktopGoogleSignIn::REGISTERED_NAME, plugin);
        Startup::start_services(stage);
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(QStringLiteral("ui/LoginScreen"));
        frames(3);
        return qobject_cast<LoginScreen*>(stage->current_screen());
    }
    void close_app() {
        // Lets TearDown call this after a test has already closed the app itself.
        if (!stage) return;
        Startup::stop_services();
        delete stage;
        stage = nullptr;
        // Objects given to deleteLater() would otherwise wait for the next event loop and could
        // outlive the app. The files are flushed last, so a reopened app reads what this one
        // saved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Files::flush_writes();
    }
    template <class T>
    T* find(const char* name) const {
        return stage->current_screen()->findChild<T*>(QString::fromLatin1(name));
    }
    QString current_path() const {
        auto* current = qobject_cast<Screen*>(stage->current_screen());
        return current ? current->scene_path() : QString();
    }
    BackendService* backend() const { return Services::get<BackendService>(QStringLiteral("Backend")); }

    Stage* stage = nullptr;
    DesktopGoogleSignIn* plugin = nullptr;
    Browser browser;
};

TEST_F(LocalStackTest, TheProgramListensOnLoopbackOnlyAndRefusesASecondInstanceOnItsFolder) {
    BackendProgram* p = program();
    const qint64 database = database_pid(*p);
    ASSERT_NE(database, 0);
    for (const qint64 pid : {p->pid(), database}) {
        SCOPED_TRACE(pid);
        const QStringList addresses = listening_addresses(pid);
        // Without this an empty list would skip the loop below and pass without checking anything.
        ASSERT_FALSE(addresses.isEmpty());
        // The table prints the four address bytes in reverse, so loopback's 7F 00 00 01 reads
        // 0100007F. The colon straight after them also turns away IPv6 entries, whose address has
        // 32 digits.
        for (const QString& a : addresses) EXPECT_TRUE(a.startsWith(QLatin1String("0100007F:"))) << a.toStdString();
    }

    QProcess second;
    second.start(QStringLiteral(QALAMIRO_BACKEND_PROGRAM),
                 {QStringLiteral("--data"), p->folder, QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 75);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("already serves ") + p->folder)) << said.toStdString();
    // BackendProgram::start() takes a "ready" line on standard output as success, so a refused run
    // has to leave that output empty.
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "it never says it is ready";
}

// Started again at once, as scripts/run may be: the clean-up left behind by the first run must not
// stop the database the second one started on the same folder.
TEST_F(LocalStackTest, ARestartAtOnceKeepsTheNewDatabaseWhenTheOldRunsCleanUpEnds) {
    BackendProgram* p = program();
    const qint64 first = p->pid();
    restart_program();
    const qint64 database = database_pid(*p);
    ASSERT_NE(database, 0);
    ASSERT_TRUE(wait_until([&] { return !watched(first); })) << "the first run's clean-up never ended";
    // Two checks, as a pid file can outlast its server: the file must still name the same process,
    // and /proc must still show that process.
    EXPECT_EQ(database_pid(*p), database);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/proc/%1").arg(database))) << "the new database was stopped";
}

// Google's button opens the provider's page; a name typed there signs in, the form opens, 4AM is
// chosen and the hub opens. Reopened, the app is the same learner, locked on 4AM; the page then
// offers the account used before.
TEST_F(LocalStackTest, SigningInOnTheProvidersPageReachesTheHubAndReopeningKeepsTheLearner) {
    browser.name = QStringLiteral("أمينة");
    browser.email = QStringLiteral("amina@example.dz");
    ASSERT_TRUE(open_app());
    auto* name = find<QLineEdit>("NameEdit");
    ASSERT_TRUE(name->isReadOnly()) << "locked until signed in";
    find<QPushButton>("GoogleSignInButton")->click();
    ASSERT_TRUE(wait_until([&] { return !name->isReadOnly(); })) << browser.last_page.constData();
    EXPECT_EQ(browser.opened, 1);
    EXPECT_TRUE(browser.last_page.contains(LocalBackend::PAGE_TITLE));
    const QString learner = backend()->cloud_student_id();
    EXPECT_FALSE(learner.isEmpty());
    EXPECT_EQ(find<QPushButton>("GoogleSignInButton")->text(), LoginScreen::GOOGLE_SIGNED);

    if (name->text().isEmpty()) name->setText(QStringLiteral("أمينة"));
    auto* year = find<QComboBox>("YearOption");
    year->setCurrentIndex(year->findData(QStringLiteral("4AM")));
    find<QPushButton>("StartButton")->click();
    frames(1);
    auto* confirm = find<ConfirmationDialog>("FirstChoiceDialog");
    ASSERT_TRUE(confirm);
    confirm->ok_button()->click();
    seconds(1);
    EXPECT_EQ(current_path(), QStringLiteral("ui/MainMenu"));
    // The widgets found so far belong to the app being closed: name, year and confirm must not be
    // used below, and the widgets are looked up afresh.
    close_app();

    ASSERT_TRUE(open_app());
    EXPECT_EQ(backend()->cloud_student_id(), learner) << "the session cache brings the same learner back";
    EXPECT_EQ(find<QPushButton>("GoogleSignInButton")->text(), LoginScreen::GOOGLE_SIGNED);
    EXPECT_EQ(find<QComboBox>("YearOption")->currentData().toString(), QStringLiteral("4AM"));
    EXPECT_EQ(Services::get<LevelLockManager>(QStringLiteral("LevelLock"))->locked_year(), QStringLiteral("4AM"));
    // With the year already locked there is no first-choice dialog to confirm: one click leads to
    // the hub.
    find<QPushButton>("StartButton")->click();
    seconds(1);
    EXPECT_EQ(current_path(), QStringLiteral("ui/MainMenu"));

}

// Two learners, each with a profile, a `Backend` and a desktop sign-in of their own, on one local
// backend: one's class is joined with its code by the other, a duel is played between them, the
// profile syncs, and it all is still there once the program has restarted.
class TwoLearnersTest : public LocalStackFixture {
protected:
    // One learner's side of the app. Each has objects of its own, but only one profile at a time
    // can stand under the "Profile" name in Services; as() switches it.
    struct Pupil {
        std::unique_ptr<PlayerProfileManager> profile;
        std::unique_ptr<BackendService> backend;
        std::unique_ptr<DesktopGoogleSignIn> plugin;
        Browser browser;
        QString id;
    };
    void TearDown() override {
        // The registration is a plain pointer into a Pupil, so it has to go before the profiles
        // do. The backends are destroyed next, then pending writes are flushed, and the profiles
        // go last.
        Services::remove(QStringLiteral("Profile"));
        for (Pupil* p : {&A, &B}) p->backend.reset();
        Files::flush_writes();
        for (Pupil* p : {&A, &B}) p->profile.reset();
        LocalStackFixture::TearDown();
    }
    // The desktop sign-in through the provider's page, then the backend's id-token grant.
    bool sign_in(Pupil& p) {
        // Both objects are built anew on each call, so signing in after restart_program() asks for
        // the endpoints again and does not keep those of the first run. The profile is not touched
        // here; the test registers it with as() first.
        p.backend = std::make_unique<BackendService>();
        p.plugin = std::make_unique<DesktopGoogleSignIn>(DesktopGoogleSignIn::default_endpoints(),
                                                         [&p](const QUrl& url) { return p.browser.open(url); });
        p.plugin->initialize(LocalStack::settings()->web_client_id);
        QSignalSpy signed_in(p.plugin.get(), &DesktopGoogleSignIn::sign_in_success_with_nonce);
        p.plugin->signInWithGoogleButton();
        if (!wait_until([&] { return !signed_in.isEmpty(); })) return false;
        const QString token = signed_in.at(0).at(0).toString();
        const QString sub = Jwt::claims(token).value(QStringLiteral("sub")).toString();
        // Three states: empty while no answer has come, then true or false. A refusal therefore
        // ends the wait at once instead of running into the timeout.
        std::optional<bool> granted;
        p.backend->test_google_sign_in(token, signed_in.at(0).at(3).toString(), sub, [&](bool ok) { granted = ok; });
        if (!wait_until([&] { return granted.has_value(); }) || !*granted) return false;
        p.id = p.backend->cloud_student_id();
        return true;
    }
    // Both learners share the one "Profile" name, so calls made for a pupil go through here; the
    // profile registered last stays until the next switch.
    BackendService* as(Pupil& p) {
        Services::add(QStringLiteral("Profile"), p.profile.get());
        return p.backend.get();
    }
    template <class... A, class Start>
    std::tuple<std::decay_t<A>...> wait_for(Start start) {
        // Callback arguments such as const QString& are decayed to values, so the returned tuple
        // holds copies that stay good after the callback has ended.
        return wait_for_reply<A...>(&owner, &AppFixture::wait_until, start);
    }
    using Record = std::tuple<bool, QString, QVariantMap>;
    Record record(Pupil& p, void (BackendService::*call)(const QString&, BackendService::Record), const QString& arg) {
        return wait_for<bool, const QString&, const QVariantMap&>([&](auto reply) { (as(p)->*call)(arg, reply); });
    }
    std::tuple<bool, QVariantMap> live(Pupil& p, const QString& code, int score) {
        return wait_for<bool, const QVariantMap&>(
            [&](auto reply) { as(p)->push_duel_live(code, score, 10, true, reply); });
    }
    Pupil A, B;
    QObject owner;
};

TEST_F(TwoLearnersTest, AClassAndADuelThroughTheLocalBackendOutliveARestart) {
    for (Pupil* p : {&A, &B}) p->profile = std::make_unique<PlayerProfileManager>();
    A.profile->set_identity(QStringLiteral("سارة"), QStringLiteral("4AM"), QStringLiteral("common_core"));
    B.profile->set_identity(QStringLiteral("يونس"), QStringLiteral("4AM"), QStringLiteral("common_core"));
    A.browser.name = QStringLiteral("سارة");
    A.browser.email = QStringLiteral("sara@example.dz");
    B.browser.name = QStringLiteral("يونس");
    B.browser.email = QStringLiteral("younes@example.dz");
    as(A);
    ASSERT_TRUE(sign_in(A));
    as(B);
    ASSERT_TRUE(sign_in(B));
    ASSERT_NE(A.id, B.id) << "two e-mails are two accounts";

    const auto [made, made_message, made_class] = record(A, &BackendService::create_class, QStringLiteral("قسم الرابعة"));
    ASSERT_TRUE(made) << made_message.toStdString();
    const QString class_code = made_class.value(QStringLiteral("code")).toString();
    // Sent in lower case, so a code with capital letters is found only if case is ignored; B's
    // profile must still end up with the form A was given.
    const auto [joined, joined_message, joined_class] = record(B, &BackendService::join_class, class_code.toLower());
    ASSERT_TRUE(joined) << joined_message.toStdString();
    EXPECT_EQ(B.profile->class_code(), class_code);

    const auto [hosted, hosted_message, duel] = record(A, &BackendService::create_duel, QString());
    ASSERT_TRUE(hosted) << hosted_message.toStdString();
    const QString duel_code = duel.value(QStringLiteral("code")).toString();
    const auto [entered, entered_message, entered_duel] = record(B, &BackendService::join_duel, duel_code);
    ASSERT_TRUE(entered) << entered_message.toStdString();
    // A made the duel and is the host, so its 6 has to come back as host_score and B's 8 as
    // guest_score. The row is read from B's reply, after both have sent.
    EXPECT_TRUE(std::get<0>(live(A, duel_code, 6)));
    const auto [finished, row] = live(B, duel_code, 8);
    ASSERT_TRUE(finished);
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("done")) << "the second to finish ends it";
    EXPECT_EQ(row.value(QStringLiteral("host_score")).toInt(), 6);
    EXPECT_EQ(row.value(QStringLiteral("guest_score")).toInt(), 8);
    A.profile->add_xp(30);
    EXPECT_TRUE(std::get<0>(wait_for<bool>([&](auto reply) { as(A)->sync_now(reply); })));

    // sign_in() overwrites B.id, so the first value is kept for the comparison.
    const QString b_before = B.id;
    restart_program();
    // B picks the account the page lists from before: the same learner, the class still there.
    B.browser.pick_listed = true;
    as(B);
    ASSERT_TRUE(sign_in(B));
    // This page came from the restarted program, so the listed account was read back from the
    // folder and not just remembered by the process.
    EXPECT_TRUE(B.browser.last_page.contains("younes@example.dz"));
    EXPECT_EQ(B.id, b_before) << "the account is kept";
    const auto [read, members] =
        wait_for<bool, const QVariantList&>([&](auto reply) { as(B)->fetch_class_members(class_code, reply); });
    EXPECT_TRUE(read);
    QStringList names;
    for (const QVariant& m : members) names << m.toMap().value(QStringLiteral("student_id")).toString();
    EXPECT_TRUE(names.contains(B.id)) << names.join(' ').toStdString();
    // Only the status is compared: the duel must still be found by its code and still be finished.
    const auto [fetched, kept_duel] = wait_for<bool, const QVariantMap&>([&](auto reply) { as(B)->fetch_duel(duel_code, reply); });
    EXPECT_TRUE(fetched);
    EXPECT_EQ(kept_duel.value(QStringLiteral("status")).toString(), QStringLiteral("done"));
}

}  // namespace
