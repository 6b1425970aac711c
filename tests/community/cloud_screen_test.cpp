// The cloud screen: its two views and the sync line, against the loopback backend.
#include "CommunityFixture.h"

#include "community/CloudScreen.h"
#include "community/OnlineKit.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QAbstractButton>

namespace {

class CloudScreenTest : public CommunityFixture {
protected:
    static QColor colour(QWidget* screen) { return child(screen, "Status")->palette().color(QPalette::WindowText); }
    // Presses sync and waits for its outcome.
    static QString sync(QWidget* screen) {
        // The press comes before the wait, so the text returned is an outcome and not the waiting
        // line; a sync that never settles fails here.
        press(screen, "SyncButton");
        EXPECT_TRUE(settled(screen, "Status"));
        return text(screen, "Status");
    }
};

TEST_F(CloudScreenTest, UnconfiguredShowsOnlyTheNotice) {
    write_config(nlohmann::json::object());
    restart_backend();
    // Registered again after the restart, so the screen finds the backend that was started with
    // the empty configuration.
    Services::add(QStringLiteral("Backend"), backend.get());
    auto* screen = open<CloudScreen>(CloudScreen::PATH);
    ASSERT_TRUE(screen);
    EXPECT_EQ(text(screen, "Unavailable"), QStringLiteral("المزامنة غير متاحة حاليًا. يمكنك مواصلة التعلّم على هذا الجهاز."));
    // No button at all, so there is nothing to press that would need a server.
    EXPECT_TRUE(screen->findChildren<QAbstractButton*>().isEmpty());
    EXPECT_EQ(text(screen, "Status"), QString());
    EXPECT_EQ(text(screen, "Title"), QStringLiteral("\u2601\uFE0F المزامنة والأقسام"));
}

TEST_F(CloudScreenTest, SyncOutcomesColourTheLine) {
    const auto green = OnlineKit::Colours::current().green, amber = OnlineKit::Colours::current().amber;
    // Gives the sync something to carry: the row in profiles must read 40 afterwards.
    A.profile->add_xp(40);
    auto* screen = open<CloudScreen>(CloudScreen::PATH);
    ASSERT_TRUE(screen);
    EXPECT_EQ(sync(screen), QStringLiteral("تمت المزامنة ✔"));
    EXPECT_EQ(colour(screen), green);
    EXPECT_EQ(sql(QStringLiteral("select xp from profiles where student_id = '{A}'")).value(), QStringLiteral("40"));

    // A sync started elsewhere reaches the line too.
    std::optional<bool> done;
    // done is captured by reference, so the wait below must see the reply before this function
    // ends.
    A.backend->sync_now(BackendReply<bool>(&owner, [&](bool ok) { done = ok; }));
    // Emptied so that the success text found below comes from this sync and not from the earlier
    // button press.
    child<QLabel>(screen, "Status")->setText({});
    ASSERT_TRUE(wait_until([&] { return done.has_value(); }));
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("تمت المزامنة ✔"));

    // Taken before the network goes, so it holds the state after the successful sync.
    const QByteArray before = profile_file();
    server.reset();  // the network is gone
    EXPECT_EQ(sync(screen), QStringLiteral("تعذّر الاتصال بالإنترنت"));
    EXPECT_EQ(colour(screen), amber);
    EXPECT_EQ(profile_file(), before) << "a failed sync leaves the profile as it was";
}

TEST_F(CloudScreenTest, NoSessionIsAmber) {
    A.backend->test_google_sign_out();  // configured, but no session
    auto* screen = open<CloudScreen>(CloudScreen::PATH);
    ASSERT_TRUE(screen);
    // The notice depends on the configuration alone; the missing session shows only when a sync is
    // tried.
    EXPECT_EQ(text(screen, "Available"), QStringLiteral("✔ المزامنة متاحة"));
    EXPECT_EQ(sync(screen), QStringLiteral("تعذّر توثيق جلسة المزامنة"));
    EXPECT_EQ(colour(screen), OnlineKit::Colours::current().amber);
}

}  // namespace
