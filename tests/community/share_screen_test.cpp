// The share card: its content, the fitted headline, the capture rule and the three buttons.
#include "support/AppFixture.h"
#include "support/FakeShareSheet.h"
#include "support/LayoutCheck.h"

#include "community/CommunityLinks.h"
#include "community/ShareCapture.h"
#include "community/ShareCardParts.h"
#include "community/ShareScreen.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/plugins/SharePlugin.h"
#include "look/Palette.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <semaphore>

namespace {
// The profile fields the card reads.
class CardProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString student_name MEMBER student_name)
    Q_PROPERTY(qint64 student_xp MEMBER student_xp)
    Q_PROPERTY(qint64 current_streak MEMBER current_streak)
public:
    // A method rather than a property, so code that holds the profile as a plain QObject can reach
    // it by name through the meta-object system; Q_INVOKABLE is what makes that possible.
    Q_INVOKABLE qint64 xp_today() const { return today; }
    QString student_name;
    // Zeros are the starting state of each test, since the fixture and its profile are built anew
    // for each one. A test that sets just one field therefore runs with no streak and no total.
    qint64 student_xp = 0, current_streak = 0, today = 0;
};

// Removes the invisible right-to-left mark, U+200F, from a copy of the text. The expected lists
// can then be typed without it, and a card label that carries one still compares equal.
QString plain(const QString& text) { return QString(text).remove(QChar(0x200F)); }

// Runs on the capture's thread between the synced temporary file and the rename.
void lose_the_temporary_file(const QString& path) {
    // With the temporary file gone the rename has nothing to move, so the write fails late, on the
    // worker, after the picture was encoded. The check on the path leaves writes of other files
    // alone.
    if (path.endsWith(ShareScreen::FILE_NAME)) Files::remove_temporaries(path);
}
// A handshake in two halves: the worker releases the first to say it has reached the rename, then
// sleeps on the second until the test lets it go on. Both start at 0 and live for the whole
// program, so a test must pair each acquire with a release or a leftover permit would let a later
// wait through too early.
std::counting_semaphore<16> rename_entered{0}, rename_allowed{0};
void hold_the_rename(const QString& path) {
    // t.png is the name ShareCaptureTest gives its capture, so a write to another path passes
    // without touching the semaphores.
    if (!path.endsWith("/t.png")) return;
    rename_entered.release();
    rename_allowed.acquire();
}
// Holds the share card's write after its synced temporary file until released; a main thread that
// waited for it would be stuck, so it gives up after a while and says so.
std::binary_semaphore card_rename_entered{0}, card_rename_allowed{0};
// Atomic because the worker sets it while the main thread reads it.
std::atomic<bool> card_rename_gave_up{false};
void hold_the_card_rename(const QString& path) {
    if (!path.endsWith(ShareScreen::FILE_NAME)) return;
    card_rename_entered.release();
    // The timed wait turns a deadlock into a failed expectation: if the main thread blocks on this
    // write, the worker moves on after ten seconds and leaves the flag behind as evidence.
    if (!card_rename_allowed.try_acquire_for(std::chrono::seconds(10))) card_rename_gave_up = true;
}
}  // namespace

class ShareScreenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Services::add(QStringLiteral("Profile"), &profile);
        ScreenRegistry::instance().add(ShareScreen::PATH, [] { return new ShareScreen; });
        // An empty screen to arrive from, which gives the way back somewhere to land.
        ScreenRegistry::instance().add(QStringLiteral("test/Start"), [] { return new Screen; });
        // QDesktopServices now hands https addresses to the catcher's "open" slot, so no browser
        // starts and the tests can read what would have been opened.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
        // These two are static and outlive a screen, so a value set by one test would otherwise
        // show up in the next.
        ShareScreen::custom_line.clear();
        ShareScreen::return_scene.clear();
        stage->show();
    }
    void TearDown() override {
        // The handler is registered with a pointer to the links member, so it has to go before the
        // fixture is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // Tests register a sheet that is local to their body under one of these names. Dropping
        // every name means a test need not say which one it used.
        for (const QString& name : SharePlugin::names()) Plugins::unregister_plugin(name);
        StageFixture::TearDown();
        // Undone after the base fixture's teardown, so the service can still be found while the
        // stage is being taken down.
        Services::remove(QStringLiteral("Profile"));
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    // Passes through the start screen each time, so a second call in one test gives a new
    // ShareScreen built from the current profile; a pointer from the earlier call must not be used
    // after that. Returns null when either change is refused or when the current screen is of
    // another type, which is why callers assert on it.
    ShareScreen* open() {
        if (nav()->change_scene(QStringLiteral("test/Start")) != NavStatus::Success) return nullptr;
        frames(2);
        if (nav()->change_scene(ShareScreen::PATH) != NavStatus::Success) return nullptr;
        frames(2);
        return qobject_cast<ShareScreen*>(stage->current_screen());
    }
    // The texts on the exported card, top to bottom.
    static QStringList card_lines(ShareScreen* s) {
        QStringList out;
        // findChildren follows the object tree, not the positions on the card, so the expected
        // lists hold as long as the labels are created in reading order.
        for (QLabel* l : s->exported()->findChildren<QLabel*>()) out << plain(l->text());
        return out;
    }
    // Looks up by object name, so the names in these tests must match those the screen gives its
    // buttons; a name that is not found yields null.
    static QAbstractButton* button(ShareScreen* s, const char* name) { return s->findChild<QAbstractButton*>(name); }
    CardProfile profile;
    ShareLinkCatcher links;
};

// Pins the choices the card and the sentence make separately. With 0 XP today and 350 in total the
// headline is "350 XP" without a plus, yet the sentence still says 0; with 40 today the total
// plays no part. The streak appears at 3 and 4 but not at 1. A custom line is trimmed before use,
// so three spaces count as none.
TEST_F(ShareScreenTest, CardAndSentenceFollowTodayTheStreakAndTheName) {
    struct Case {
        const char* name;
        QString student;
        qint64 today, total, streak;
        QString custom;
        QStringList lines;
        QString sentence;
    } cases[] = {
        {"no XP today shows the total; the sentence says 0", "أمين", 0, 350, 3, {},
         {"Qalamiro Mobile", "أمين ربح", "350 XP", "مجموع نقاطي على Qalamiro Mobile", "🔥 سلسلة 3 يوم متتالٍ",
          "🎯 تحدّاني على Qalamiro Mobile"},
         "أمين ربحت 0 نقطة XP اليوم في Qalamiro Mobile! سلسلة 3 يوم."},
        {"a streak of 1 shows neither line nor clause", "أمين", 40, 350, 1, {},
         {"Qalamiro Mobile", "أمين ربح", "+40 XP", "نقطة ربحتُها اليوم!", "🎯 تحدّاني على Qalamiro Mobile"},
         "أمين ربحت 40 نقطة XP اليوم في Qalamiro Mobile!"},
        {"a blank name reads أنا; spaces are no custom line", "   ", 5, 5, 0, "   ",
         {"Qalamiro Mobile", "أنا ربح", "+5 XP", "نقطة ربحتُها اليوم!", "🎯 تحدّاني على Qalamiro Mobile"},
         "أنا ربحت 5 نقطة XP اليوم في Qalamiro Mobile!"},
        {"a custom line replaces the sentence, never the card", "ليلى", 5, 5, 4, "  فزت في المبارزة! ",
         {"Qalamiro Mobile", "ليلى ربح", "+5 XP", "نقطة ربحتُها اليوم!", "🔥 سلسلة 4 يوم متتالٍ",
          "🎯 تحدّاني على Qalamiro Mobile"},
         "فزت في المبارزة!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.student_name = c.student;
        profile.today = c.today;
        profile.student_xp = c.total;
        profile.current_streak = c.streak;
        ShareScreen::custom_line = c.custom;
        ShareScreen* screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(card_lines(screen), c.lines);
        // The invitation and the link follow on a second line whether or not the sentence was
        // replaced. The link is loaded in the same way here, so a change to the links file does
        // not break the test.
        EXPECT_EQ(screen->_share_text(),
                  c.sentence + "\nتحدّاني وحمّل التطبيق: " + CommunityLinks::load().app_link);
    }
}

// The size starts at 80 and drops until the text fits the given width, with 22 as the floor.
// "+1234567 XP" at a width of 340 lands strictly between the two.
TEST_F(ShareScreenTest, AHugeHeadlineShrinksToTwentyTwoAndNoFurther) {
    profile.today = 40;
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->export_headline()->font().pixelSize(), 80);
    // A copy, not a reference: the label it comes from belongs to the first screen, which the
    // second open() below replaces, and the measurements go on using this font.
    const QFont font = screen->export_headline()->font();
    EXPECT_EQ(ShareScreen::fitted_headline_size("+40 XP", font, 340), 80);
    const int mid = ShareScreen::fitted_headline_size("+1234567 XP", font, 340);
    EXPECT_LT(mid, 80);
    EXPECT_GT(mid, 22);
    // Sixty nines do not fit into 340 even at 22, so the floor wins over the width.
    EXPECT_EQ(ShareScreen::fitted_headline_size("+" + QString(60, '9') + " XP", font, 340), 22);
    EXPECT_EQ(ShareScreen::fitted_headline_size("+9 XP", font, 0), 22);  // no room at all

    // The largest value the field can hold has 19 digits, the widest headline a real number can
    // give. The expected size is worked out from the label's own text, so the test checks that the
    // card really applies the fitted size.
    profile.today = std::numeric_limits<qint64>::max();
    screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->export_headline()->font().pixelSize(),
              ShareScreen::fitted_headline_size(screen->export_headline()->text(), font, 340));
    EXPECT_GE(screen->export_headline()->font().pixelSize(), 22);
}

// Starts from a flat picture, which is blank, and changes one pixel at a time on a copy, so each
// result hangs on that pixel alone.
TEST_F(ShareScreenTest, BlanknessLooksAtNinePointsAgainstTheCorner) {
    QImage flat(1080, 1080, QImage::Format_ARGB32);
    flat.fill(QColor(10, 20, 30));
    EXPECT_TRUE(ShareScreen::_is_blank_capture(flat));
    EXPECT_TRUE(ShareScreen::_is_blank_capture(QImage()));
    // The pixels of this image are never initialised, so the answer has to come from its size,
    // which is not that of the card.
    EXPECT_TRUE(ShareScreen::_is_blank_capture(QImage(500, 500, QImage::Format_ARGB32)));
    QImage faint = flat;
    faint.setPixelColor(540, 540, QColor(12, 20, 30));  // 2/255 is within 0.01
    EXPECT_TRUE(ShareScreen::_is_blank_capture(faint));
    QImage drawn = flat;
    // Red goes from 10 to 14, and 4/255 is about 0.016, just over the tolerance of 0.01 that the
    // faint pixel above stayed under.
    drawn.setPixelColor(1020, 540, QColor(14, 20, 30));
    EXPECT_FALSE(ShareScreen::_is_blank_capture(drawn));
    QImage see_through = flat;
    // The colour equals the corner's and just the alpha differs, 200 against 255, so transparency
    // counts as a difference as well.
    see_through.setPixelColor(24, 1020, QColor(10, 20, 30, 200));
    EXPECT_FALSE(ShareScreen::_is_blank_capture(see_through));
    QImage off_grid = flat;
    // Pure white, but not at a sampled point, so the picture still counts as blank. This is the
    // price of looking at nine points instead of the whole picture.
    off_grid.setPixelColor(300, 300, Qt::white);
    EXPECT_TRUE(ShareScreen::_is_blank_capture(off_grid));
}

TEST_F(ShareScreenTest, TheStartCaptureWritesTheOpaqueCardWhichMatchesItsGoldenImages) {
    profile.student_name = "أمين";
    profile.today = 40;
    profile.current_streak = 5;
    for (bool light : {true, false}) {
        SCOPED_TRACE(light ? "light" : "dark");
        // Set before the screen is opened, so the card is built in the colours under test.
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        frames(2);
        ShareScreen* screen = open();
        ASSERT_TRUE(screen);
        frames(2);
        ASSERT_TRUE(screen->capture()->has_capture());
        const QImage card = screen->capture()->last();
        EXPECT_EQ(card.size(), QSize(1080, 1080));
        EXPECT_FALSE(card.hasAlphaChannel());
        const QImage written(screen->capture()->path());
        // Loading a PNG may give another pixel format, and QImage treats pictures of different
        // formats as unequal, hence the conversion. PNG is lossless, so the pixels can be expected
        // to match exactly.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), card);
        EXPECT_EQ(QFileInfo(screen->capture()->path()).fileName(), "qalamiro_share.png");
        EXPECT_EQ(QFileInfo(screen->capture()->path()).dir().dirName(), "shares");
        // A point near the corner, where nothing is drawn over the background, shows that the
        // colours belong to the chosen theme.
        EXPECT_EQ(card.pixel(10, 10), ShareScreen::Colours::of(light).background.rgb());
        const QString golden =
            source_path(QStringLiteral("tests/fixtures/share/card_%1.png").arg(light ? "light" : "dark"));
        // With the variable set the golden picture is replaced by this run's card and then
        // compared with itself, so such a run proves nothing about the look; the new pictures need
        // to be looked at before they are kept.
        if (qEnvironmentVariableIsSet("QALAMIRO_UPDATE_GOLDEN")) ASSERT_TRUE(card.save(golden));
        const QImage expected(golden);
        ASSERT_FALSE(expected.isNull()) << "missing golden image " << golden.toStdString();
        // A small difference is allowed because text edges can be rasterised slightly differently
        // from one machine to another.
        EXPECT_LT(share_picture_difference(card, expected), 0.002);
    }
}

// Stops the worker in the middle of a save, leaves the screen, and checks that the screen is
// destroyed while the worker is still held. The write itself must then finish, although the
// callbacks that were waiting for it must not run.
TEST_F(ShareScreenTest, LeavingDuringTheWriteDoesNotWaitForItAndTheFileLandsWhole) {
    FakeShareSheet sheet;
    Plugins::register_plugin(SharePlugin::names().first(), &sheet);
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->capture()->written());
    const QImage card = screen->capture()->last();
    const QString path = screen->capture()->path();
    ASSERT_TRUE(QFile::remove(path));  // so that the save writes it again
    Files::set_rename_hook(hold_the_card_rename);
    card_rename_gave_up = false;
    button(screen, "ShareSave")->click();
    // Without this wait the screen might be left before the worker had begun, and the test would
    // not cover a write in progress.
    card_rename_entered.acquire();  // on the worker, between the synced temporary file and the rename
    bool stale_ran = false;
    screen->capture()->write([&](bool) { stale_ran = true; });  // waits behind it, dropped with the screen
    button(screen, "ShareImage")->click();                      // waits for the write's result

    // A QPointer becomes null when its object is destroyed, which makes it possible to watch for
    // the deletion without touching a dead screen.
    const QPointer<ShareScreen> left(screen);
    nav()->go_back();
    for (int i = 0; i < 120 && left; ++i) {  // frames that do not wait for the worker
        FrameClock::instance().step();
        // deleteLater() is carried out by an event, and no event loop is running here, so that
        // event is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Must be read before the release below. Afterwards the worker is free, and a screen that had
    // waited for it would look just the same as one that had not.
    const bool gone_while_held = !left && !card_rename_gave_up;
    card_rename_allowed.release();
    // Waits for the worker to finish, so that the hook is not taken away and the file not read
    // while the write is still running.
    ShareCapture::finish_writes();  // the worker's job, though its capture is gone
    Files::set_rename_hook(nullptr);
    EXPECT_TRUE(gone_while_held);
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), card);
    // A single entry in the folder shows that the rename took place and that no temporary file was
    // left beside the picture.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{ShareScreen::FILE_NAME});
    frames(60);  // the way back ends
    EXPECT_FALSE(stale_ran);
    EXPECT_TRUE(sheet.calls.isEmpty());  // the button pressed before leaving shares nothing afterwards

    // The next visit writes its own picture over the same path.
    ASSERT_EQ(nav()->change_scene(ShareScreen::PATH), NavStatus::Success);
    frames(3);
    auto* again = qobject_cast<ShareScreen*>(stage->current_screen());
    ASSERT_TRUE(again && again != left);
    EXPECT_TRUE(again->capture()->written());
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), again->capture()->last());
}

// The custom line "a b" becomes "a%20b", the line break "%0A", and the invitation with its link
// follows, encoded too.
TEST_F(ShareScreenTest, WithoutAPluginWhatsAppOpensTheEncodedTwoLineLink) {
    profile.today = 12;
    ShareScreen::custom_line = "a b";
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    button(screen, "ShareWhatsApp")->click();
    frames(2);
    ASSERT_EQ(links.opened.size(), 1);
    const QByteArray expected = CommunityLinks::load().messaging_share.toUtf8() + "?text=a%20b%0A" +
                                CommunityLinks::percent_encode("تحدّاني وحمّل التطبيق: " + CommunityLinks::load().app_link);
    // Compared in encoded form, since a decoded URL would not show whether the space had been
    // written as %20.
    EXPECT_EQ(links.opened[0].toEncoded(), expected);
    EXPECT_EQ(screen->status()->text(), "✔ تم فتح واتساب (نص + رابط). الصورة محفوظة — أرفقها يدوياً إن أردت.");
    // With no plugin registered, the image button has no sheet to open and answers with where the
    // saved picture can be found.
    button(screen, "ShareImage")->click();
    frames(1);
    EXPECT_EQ(screen->status()->text(), "الصورة محفوظة. لإنستغرام: افتح التطبيق وأضف الصورة من المعرض.");
}

TEST_F(ShareScreenTest, ThePluginGetsTheAbsolutePathOfAWrittenFile) {
    FakeShareSheet sheet;
    // Registered under the last name here and under the first in the other tests, so a plugin is
    // found under either.
    Plugins::register_plugin(SharePlugin::names().last(), &sheet);
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    frames(2);
    button(screen, "ShareWhatsApp")->click();
    button(screen, "ShareImage")->click();
    frames(1);
    // The arguments of a call are the picture's path, the text and the target package, in that
    // order. The WhatsApp button names a package; the image button passes an empty one.
    ASSERT_EQ(sheet.calls.size(), 2);
    EXPECT_TRUE(QFileInfo(sheet.calls[0][0]).isAbsolute());
    EXPECT_EQ(sheet.existed, (QList<bool>{true, true}));
    EXPECT_EQ(sheet.calls[0][2], "com.whatsapp");
    EXPECT_EQ(sheet.calls[1][2], "");
    EXPECT_EQ(sheet.calls[0][1], screen->_share_text());
    EXPECT_EQ(screen->status()->text(), "✔ تم فتح قائمة المشاركة مع الصورة.");
    // The web link is the fallback, so it must stay unused when a plugin has taken the share.
    EXPECT_TRUE(links.opened.isEmpty());
}

TEST_F(ShareScreenTest, AFolderThatCannotBeWrittenReportsItAndSharesNoFile) {
    FakeShareSheet sheet;
    Plugins::register_plugin(SharePlugin::names().first(), &sheet);
    // This has to be in place before open(), because the capture made at the start already tries
    // to write its file into that folder.
    QFile blocker(Paths::user_file(ShareCapture::SHARE_DIR));  // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    frames(2);
    // Having a picture in memory and having it on disk are separate states; here the first is
    // reached and the second is not.
    EXPECT_TRUE(screen->capture()->has_capture());
    EXPECT_FALSE(screen->capture()->written());
    button(screen, "ShareSave")->click();
    // The failure is reported within the click itself, with no frame in between, unlike a write
    // that fails later on the worker.
    EXPECT_EQ(screen->status()->text(), ShareCapture::SAVE_FAILED);
    button(screen, "ShareImage")->click();
    EXPECT_EQ(screen->status()->text(), ShareCapture::SAVE_FAILED);
    EXPECT_TRUE(sheet.calls.isEmpty());
}

TEST_F(ShareScreenTest, AWriteThatFailsOnTheWorkerSharesNothingUntilASaveWritesIt) {
    FakeShareSheet sheet;
    Plugins::register_plugin(SharePlugin::names().first(), &sheet);
    // Installed before the screen opens, so that the very first write is the one that fails.
    Files::set_rename_hook(lose_the_temporary_file);
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    frames(2);
    EXPECT_TRUE(screen->capture()->has_capture());
    EXPECT_FALSE(screen->capture()->written());
    button(screen, "ShareImage")->click();
    EXPECT_EQ(screen->status()->text(), ShareCapture::SAVE_FAILED);
    // Save tries the write again instead of repeating the earlier result. The hook is still in
    // place, so this attempt fails too, and its outcome arrives with the next frame.
    button(screen, "ShareSave")->click();
    frames(1);
    EXPECT_EQ(screen->status()->text(), ShareCapture::SAVE_FAILED);
    Files::set_rename_hook(nullptr);
    button(screen, "ShareSave")->click();
    frames(1);
    // Where the picture went, in words: the app's folder and the file's name, not a raw path.
    EXPECT_EQ(screen->status()->text(), "✔ حُفظت الصورة:\nفي ملفات التطبيق، مجلد «shares»، باسم \u2066" +
                                            QFileInfo(screen->capture()->path()).fileName() + "\u2069");
    // The file is now known to be written, so the share goes ahead within the click, without
    // another frame.
    button(screen, "ShareImage")->click();
    EXPECT_EQ(sheet.existed, QList<bool>{true});
}

TEST_F(ShareScreenTest, ADamagedLinksFileLeavesTheLinkOutAndWhatsAppSaysItCouldNotOpen) {
    Paths::set_packaged_override(data_path("pkg"));
    // "null" is valid JSON but not an object, so the file can be read and still yields no links.
    ASSERT_TRUE(Files::atomic_write(data_path("pkg/" + CommunityLinks::FILE), "null"));
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    // The invitation stays and ends at its colon, with nothing where the link would be.
    EXPECT_TRUE(screen->_share_text().endsWith("تحدّاني وحمّل التطبيق: "));
    button(screen, "ShareWhatsApp")->click();
    frames(2);
    EXPECT_TRUE(links.opened.isEmpty());
    // The message asks to copy the text by hand, so it shows it.
    EXPECT_EQ(screen->status()->text(),
              "ℹ\uFE0F تعذّر فتح واتساب تلقائياً — انسخ الرابط وشاركه يدوياً.\n" + screen->_share_text());
    // The override is shared by the whole process, so it is put back for the tests that follow.
    Paths::set_packaged_override({});
}

TEST_F(ShareScreenTest, ItsLayoutHoldsOnAPhone) {
    for (const QSize size : {QSize(412, 915), QSize(360, 640)}) {
        SCOPED_TRACE(size.width());
        // Resized before opening, so the screen is laid out for this size from the beginning.
        stage->resize(size);
        ShareScreen* screen = open();
        ASSERT_TRUE(screen);
        frames(2);
        // Each check returns a list of offenders, and comparing it with an empty list makes a
        // failure print what was found.
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
        // The preview's "+N XP" stays inside its circle.
        QWidget* preview = screen->findChild<QWidget*>("SharePreview");
        ASSERT_TRUE(preview);
        // The smaller side is the circle's diameter: in a widget of 120 by 100 the text may be at
        // most 100 wide.
        for (ShareCircle* circle : preview->findChildren<ShareCircle*>())
            EXPECT_LE(QFontMetrics(circle->font()).horizontalAdvance(circle->text()),
                      std::min(circle->width(), circle->height()))
                << circle->text().toStdString();
    }
}

TEST_F(ShareScreenTest, SaveSaysWhereThePictureWent) {
    ShareScreen* screen = open();
    ASSERT_TRUE(screen);
    frames(2);
    // With the file gone Save has to write it again, which brings up the passing "being prepared"
    // status; the result follows with the next frame.
    QFile::remove(screen->capture()->path());
    button(screen, "ShareSave")->click();
    EXPECT_EQ(screen->status()->text(), "⏳ جارٍ تجهيز الصورة...");  // written again, on the worker
    frames(1);
    EXPECT_EQ(screen->status()->text(), "✔ حُفظت الصورة:\n" + screen->capture()->saved_place());
    EXPECT_TRUE(QFileInfo::exists(screen->capture()->path()));
}

TEST_F(ShareScreenTest, LeavingByEitherBackClearsTheHandOff) {
    for (bool system_key : {false, true}) {
        ShareScreen::custom_line = "x";
        // Back still ends at test/Start although another scene is named here, so the destination
        // comes from the navigation and not from this value.
        ShareScreen::return_scene = "games/duel/DuelGame";
        ShareScreen* screen = open();
        ASSERT_TRUE(screen);
        frames(12);
        // Both ways out have to clear the values, since they are static and a leftover custom line
        // would replace the sentence on the next visit.
        if (system_key)
            nav()->go_back();
        else
            button(screen, "ShareBack")->click();
        frames(40);
        EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Start");
        EXPECT_TRUE(ShareScreen::custom_line.isEmpty());
        EXPECT_TRUE(ShareScreen::return_scene.isEmpty());
    }
}

// A view that is not drawn yet: the start capture and a button's own each count their tries.
class ShareCaptureTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        owner = std::make_unique<QObject>();
        // The owner is the capture's parent and deletes it at the end of the test, unless the test
        // has already done so itself.
        capture = new ShareCapture(owner.get(), "t.png", Qt::black);
        auto* panel = new QWidget(capture->view());
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, Qt::white);
        panel->setPalette(p);
        // A white panel from 100 to 980 on a black card: the corner stays black while the middle
        // point at 540, 540 is white, so the picture does not count as blank.
        panel->setGeometry(100, 100, 880, 880);
        const auto real = capture->reader;
        // Stands in front of the real reader and returns a null image, which counts as blank,
        // until enough tries were made. Setting drawn_from therefore decides at which try the view
        // looks drawn; at its default of 0 the first try succeeds.
        capture->reader = [this, real](QWidget* view) { return capture->tries_made() >= drawn_from ? real(view) : QImage(); };
    }
    std::unique_ptr<QObject> owner;
    ShareCapture* capture = nullptr;
    int drawn_from = 0;
};

TEST_F(ShareCaptureTest, AButtonBeforeTheFirstCaptureWaitsForItsOwnOfUpToNinetyFrames) {
    // Each text is a plain word of its own, so the status tells which outcome was chosen.
    const ShareCapture::Texts texts{"native", "link", "failed", "image native", "gallery", "waiting", "saved", "none"};
    QString status;
    drawn_from = 1000;  // never drawn
    capture->capture(ShareCapture::START_TRIES);
    capture->save(texts, [&](const QString& t) { status = t; });
    EXPECT_EQ(status, "waiting");
    frames(60);
    EXPECT_EQ(status, "waiting");
    frames(29);
    EXPECT_EQ(status, "waiting");
    frames(1);
    EXPECT_EQ(status, "none");
    // The start capture and the button try side by side. For the first 60 frames both make a try,
    // then the button goes on alone for 30: 2 * 60 + 30 = 150.
    EXPECT_EQ(capture->tries_made(), 150);
    EXPECT_FALSE(QFileInfo::exists(capture->path()));

    // Drawn at the 50th try of the button: it acts then, and the file is written.
    status.clear();
    // The start capture has given up by now, so each frame adds one try and the 50th frame is the
    // first with a drawn view.
    drawn_from = capture->tries_made() + 50;
    capture->save(texts, [&](const QString& t) { status = t; });
    frames(49);
    EXPECT_EQ(status, "waiting");
    frames(1);
    EXPECT_EQ(status, "saved\n" + capture->saved_place());
    EXPECT_TRUE(QFileInfo::exists(capture->path()));

    // Gone while waiting: nothing more runs.
    auto* second = new ShareCapture(owner.get(), "u.png", Qt::black);
    second->reader = [](QWidget*) { return QImage(); };
    bool ran = false;
    second->save(texts, [&](const QString& t) { ran = t != "waiting"; });
    frames(3);
    delete second;
    // More frames than the 90 tries of a button, so a request that had survived the deletion would
    // have reported "none" by now.
    frames(100);
    EXPECT_FALSE(ran);
}

TEST_F(ShareCaptureTest, AButtonPressedDuringTheWriteActsOnItsResultAtAFrame) {
    const ShareCapture::Texts texts{"native", "link", "failed", "image native", "gallery", "waiting", "saved", "none"};
    FakeShareSheet sheet;
    Plugins::register_plugin(SharePlugin::names().first(), &sheet);
    QString status;
    capture->capture(1);
    frames(1);
    ASSERT_TRUE(capture->written());
    // The file of the first write is still on disk, but written() turns false at once, so nothing
    // is shared on the strength of an older picture.
    capture->write();  // a newer write: the file is vouched for only once it is back
    EXPECT_TRUE(capture->writing());
    EXPECT_FALSE(capture->written());
    capture->share_image(texts, [] { return QString("t"); }, [&](const QString& t) { status = t; });
    EXPECT_TRUE(sheet.calls.isEmpty());
    EXPECT_TRUE(status.isEmpty());
    // The worker's result is picked up at a frame, and that is when the waiting share runs; until
    // then neither the sheet nor the status is touched.
    frames(1);
    EXPECT_EQ(status, "image native");
    EXPECT_EQ(sheet.existed, QList<bool>{true});

    // Gone with a write on the worker: its result is dropped with it.
    bool ran = false;
    capture->write([&](bool) { ran = true; });
    delete capture;
    capture = nullptr;
    frames(2);
    EXPECT_FALSE(ran);
}

// Puts two writes in a row on the worker and holds each at its rename, so that a frame can be run
// at the moment when the first has landed and the second has not.
TEST_F(ShareCaptureTest, AnOlderWritesResultDoesNotStandForTheNewerOne) {
    capture->capture(1);
    Files::set_rename_hook(hold_the_rename);
    // A single step, because frames() would wait for the worker, which is held by the hook until
    // this thread releases it.
    FrameClock::instance().step();  // the capture, its write on the worker (no waiting for it)
    rename_entered.acquire();
    std::vector<bool> results;
    capture->write([&](bool ok) { results.push_back(ok); });
    rename_allowed.release();  // the first write lands; the worker starts the second
    // The second write reaching its rename proves that the first is finished, so its result is
    // ready for the next step to find.
    rename_entered.acquire();
    FrameClock::instance().step();  // a frame that finds only the first result
    // Read into variables while the second write is still held, since the answers are about to
    // change once it is released.
    const bool still_writing = capture->writing(), written_early = capture->written();
    Files::set_rename_hook(nullptr);
    rename_allowed.release();
    EXPECT_TRUE(still_writing);
    EXPECT_FALSE(written_early);
    EXPECT_TRUE(results.empty());
    frames(1);
    // Exactly one result: the callback belongs to the second write and was not called for the
    // first.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(capture->written());
}

#include "share_screen_test.moc"
