// The module certificate over the exercise series screen.
#include "support/AppFixture.h"
#include "support/FakeShareSheet.h"
#include "support/LayoutCheck.h"

#include "community/CertificateScreen.h"
#include "community/CommunityLinks.h"
#include "community/ShareCapture.h"
#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Plugins.h"
#include "engine/plugins/SharePlugin.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QUrl>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {
// The series screen as the certificate sees it: a path and its progress record.
class SeriesHost : public Screen {
    Q_OBJECT
public:
    // Q_INVOKABLE, so the certificate can reach it by name without knowing this type. Each request
    // is noted as "module|deck" before the answer is given, so an opening that ends in a refusal
    // still leaves its trace.
    Q_INVOKABLE QVariantMap certificate_info(const QString& module, const QString& deck) {
        asked << module + "|" + deck;
        return info;
    }
    // Static because the screen is built by a factory, and again on a theme reload: the answer can
    // be set before an instance exists and outlasts it. SetUp puts the complete answer back for
    // every test.
    static inline QVariantMap info;
    QStringList asked;
};

// Drops U+200F, the right-to-left mark, which is invisible on screen but would make two lines that
// look alike compare as different.
QString plain(const QString& text) { return QString(text).remove(QChar(0x200F)); }
}  // namespace

class CertificateTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Noon UTC, so the date stays 2025/12/31 in time zones from twelve hours behind to just
        // under twelve hours ahead, and the printed line can be compared as text.
        Clock::instance().set_manual(1767182400000LL);  // 2025-12-31
        SeriesHost::info = {{"ok", true}, {"complete", true}, {"done", 3}, {"total", 3}, {"title", "الدوال"}};
        ScreenRegistry::instance().add(CertificateScreen::HOST_PATH, [] { return new SeriesHost; });
        ScreenRegistry::instance().add(QStringLiteral("test/Start"), [] { return new Screen; });
        ScreenRegistry::instance().add(CertificateScreen::PATH, [] { return new CertificateScreen; });
        Services::get<PlayerProfileManager>("Profile")->set_identity("أمين", "1AS", "science_core");
        stage->show();
        ASSERT_EQ(nav()->change_scene(QStringLiteral("test/Start")), NavStatus::Success);
        frames(2);
        ASSERT_EQ(nav()->change_scene(CertificateScreen::HOST_PATH), NavStatus::Success);
        frames(2);
        // Valid only while this instance is the current screen; a test that reloads the scene has
        // to fetch it again.
        host = qobject_cast<SeriesHost*>(stage->current_screen());
        ASSERT_TRUE(host);
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    // As the series screen opens it.
    QPointer<CertificateScreen> open(QWidget* parent) {
        // The parent is set before the call to open, so a test chooses what the certificate finds
        // above it: the series screen, some other screen or nothing. The QPointer returned turns
        // null by itself if the certificate is deleted.
        QWidget* made = ScreenRegistry::instance().instantiate(CertificateScreen::PATH);
        if (parent) {
            made->setParent(parent);
            made->setGeometry(parent->rect());
            made->show();
        }
        MetaCall::call(made, "open", {QStringLiteral("M1"), QStringLiteral("ported/1AS_M1")});
        return qobject_cast<CertificateScreen*>(made);
    }
    // A QPointer is null only after the object is destroyed, so a certificate whose deletion is
    // queued but not yet carried out has to count as gone too.
    static bool gone(const QPointer<CertificateScreen>& c) { return !c || Node::is_queued_for_deletion(c); }
    SeriesHost* host = nullptr;
};

TEST_F(CertificateTest, ARefusedOpeningRemovesItSilently) {
    QPointer<CertificateScreen> orphan = open(nullptr);
    EXPECT_TRUE(gone(orphan));
    delete orphan.data();

    auto* other = ScreenRegistry::instance().instantiate(QStringLiteral("test/Start"));
    other->setParent(stage);
    EXPECT_TRUE(gone(open(other)));

    // Both flags must be true: complete without ok is refused just like ok without complete, and
    // so is an answer with neither key.
    for (const QVariantMap& info : {QVariantMap{{"ok", true}, {"complete", false}}, QVariantMap{{"ok", false}, {"complete", true}},
                                    QVariantMap{}}) {
        SeriesHost::info = info;
        EXPECT_TRUE(gone(open(host)));
    }
    // value(0) gives an empty string when nothing was asked, so a missing request fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(host->asked.value(0), "M1|ported/1AS_M1");
    // Queued deletions need a turn of the loop; until then the refused certificates could still be
    // found as children of the host.
    frames(2);
    EXPECT_FALSE(host->findChild<CertificateScreen*>());
}

TEST_F(CertificateTest, ItPrintsTheNineLinesAndWritesItsOwnFile) {
    QPointer<CertificateScreen> cert = open(host);
    ASSERT_FALSE(gone(cert));
    EXPECT_EQ(Layer::height_of(cert), 95);
    frames(2);
    ASSERT_TRUE(cert->capture()->has_capture());
    QStringList lines;
    for (QLabel* l : cert->capture()->view()->findChildren<QLabel*>()) lines << plain(l->text());
    EXPECT_EQ(lines, (QStringList{"Qalamiro Mobile", "🏆", "شهادة إتمام", "تُمنح هذه الشهادة بكل فخر إلى", "أمين",
                                  "لإتمام تمارين المحور بالتقييم الذاتي", "«الدوال»", "المستوى: 1AS   •   2025/12/31",
                                  "🎯 تحدَّ أصدقاءك على Qalamiro Mobile"}));
    EXPECT_EQ(QFileInfo(cert->capture()->path()).fileName(), "qalamiro_cert.png");
    EXPECT_TRUE(QFileInfo::exists(cert->capture()->path()));
    EXPECT_EQ(cert->share_text(), "🏆 أمين سجّل إتمام تمارين محور «الدوال» بالتقييم الذاتي على Qalamiro Mobile!\n"
                                  "حمّل التطبيق وتحدَّه: " + CommunityLinks::load().app_link);
    cert->findChild<QAbstractButton*>("CertificateSave")->click();
    EXPECT_EQ(cert->status()->text(), "✔ حُفظت الشهادة:\n" + cert->capture()->saved_place());
    cert->findChild<QAbstractButton*>("CertificateImage")->click();
    EXPECT_EQ(cert->status()->text(), "الصورة محفوظة. أضفها من المعرض إلى إنستغرام.");
}

TEST_F(CertificateTest, TheButtonsSayTheirOwnLinesWithAndWithoutTheShareSheet) {
    ShareLinkCatcher links;
    // Takes https links away from the system browser, so the address meant for WhatsApp lands in
    // links.opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
    QPointer<CertificateScreen> cert = open(host);
    frames(2);
    ASSERT_FALSE(gone(cert));
    const auto press = [&](const char* name) {
        cert->findChild<QAbstractButton*>(name)->click();
        frames(1);
        return cert->status()->text();
    };
    EXPECT_EQ(press("CertificateWhatsApp"), "✔ تم فتح واتساب (نص + رابط). الصورة محفوظة — أرفقها من المعرض.");
    ASSERT_EQ(links.opened.size(), 1);
    // Compared in encoded form, so the Arabic text, the spaces and the line break must match
    // CommunityLinks::percent_encode byte for byte.
    EXPECT_TRUE(links.opened[0].toEncoded().endsWith(
        "?text=" + CommunityLinks::percent_encode(cert->share_text())));
    // The handler is a local object, so it is taken off before it goes out of scope; the sheet
    // below is unregistered for the same reason.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    FakePlainShareSheet sheet;
    Plugins::register_plugin(SharePlugin::names().value(1), &sheet);
    EXPECT_EQ(press("CertificateWhatsApp"), "✔ تم فتح واتساب مع الصورة.");
    EXPECT_EQ(press("CertificateImage"), "✔ تم فتح قائمة المشاركة.");
    EXPECT_EQ(sheet.shared, (QStringList{cert->share_text() + "|" + cert->capture()->path(),
                                         cert->share_text() + "|" + cert->capture()->path()}));
    Plugins::unregister_plugin(SharePlugin::names().value(1));
}

// No frame runs between the two calls, so the refusal can't depend on the first certificate having
// been drawn or captured.
TEST_F(CertificateTest, TwoPressesInOneFrameOpenOne) {
    QPointer<CertificateScreen> first = open(host);
    QPointer<CertificateScreen> second = open(host);
    EXPECT_FALSE(gone(first));
    EXPECT_TRUE(gone(second));
}

TEST_F(CertificateTest, ItsLayoutHoldsOnAPhone) {
    QPointer<CertificateScreen> cert = open(host);
    frames(3);
    ASSERT_FALSE(gone(cert));
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(cert), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(cert), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(cert), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(cert), QStringList());
}

TEST_F(CertificateTest, ABlankNameIsAHardWorkingPupilOnTheCertificateAndThePupilInTheText) {
    Services::get<PlayerProfileManager>("Profile")->set_identity("  ", "1AS", "science_core");
    QPointer<CertificateScreen> cert = open(host);
    ASSERT_FALSE(gone(cert));
    EXPECT_EQ(cert->display_name(), "تلميذ مجتهد");
    EXPECT_TRUE(cert->share_text().startsWith("🏆 التلميذ سجّل"));
}

TEST_F(CertificateTest, ALearnerChangeClosesItWithinOneFrame) {
    QPointer<CertificateScreen> cert = open(host);
    frames(2);
    ASSERT_FALSE(gone(cert));
    Services::get<PlayerProfileManager>("Profile")->set_identity("أمين", "2AS", "sciences");
    frames(1);
    EXPECT_TRUE(gone(cert));
    EXPECT_EQ(stage->current_screen(), host);
}

TEST_F(CertificateTest, TheBackKeyAndTheCloseButtonCloseItAndStayOnTheSeries) {
    // The same host serves both rounds, so closing by the back key must leave the series screen in
    // place for the second opening.
    for (bool key : {true, false}) {
        QPointer<CertificateScreen> cert = open(host);
        frames(12);
        ASSERT_FALSE(gone(cert));
        if (key)
            nav()->go_back();
        else
            cert->findChild<QAbstractButton*>("CertificateClose")->click();
        frames(12);
        EXPECT_TRUE(gone(cert));
        EXPECT_EQ(stage->current_screen(), host);
    }
}

TEST_F(CertificateTest, ThePictureIsTheSameInLightAndDarkAndMatchesItsGoldenImage) {
    QImage pictures[2];
    for (bool light : {true, false}) {
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);  // reloads the series screen
        frames(2);
        host = qobject_cast<SeriesHost*>(stage->current_screen());
        ASSERT_TRUE(host);
        QPointer<CertificateScreen> cert = open(host);
        frames(2);
        ASSERT_FALSE(gone(cert));
        ASSERT_TRUE(cert->capture()->has_capture());
        // QImage has value semantics, so the stored picture outlives the certificate closed on the
        // next line.
        pictures[light ? 0 : 1] = cert->capture()->last();
        cert->close();
        frames(2);
    }
    // Both pictures come from one run, so they must match pixel for pixel; the golden image is
    // allowed a difference below 0.002.
    EXPECT_EQ(pictures[0], pictures[1]);
    const QString golden = source_path(QStringLiteral("tests/fixtures/share/certificate.png"));
    // With the variable set, the fresh picture replaces the golden file before it is loaded, so
    // that run compares the picture with itself and only a later run without the variable can find
    // a change.
    if (qEnvironmentVariableIsSet("QALAMIRO_UPDATE_GOLDEN")) ASSERT_TRUE(pictures[0].save(golden));
    const QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing golden image " << golden.toStdString();
    EXPECT_LT(share_picture_difference(pictures[0], expected), 0.002);
}

#include "certificate_test.moc"
