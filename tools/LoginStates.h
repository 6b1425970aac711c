// The login screen's states for snapshots: the files a pupil in that state would have, and a
// backend session that accepts the cached Google account. Only the snapshot tool uses these.
#pragma once
#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/signin/GoogleSessionBridge.h"

#include <QObject>
#include <QStringList>

// Puts a signed-in learner in place without a real sign-in. The bridge calls done with true before
// test_google_sign_in returns, whatever its arguments, and compares no ids: the session matches as
// soon as the GoogleAuth service exists and its account_id is not empty. prepare() supplies the
// files, from none for a signed-out learner to a cached account, a profile and a level lock.
class SnapGoogleSession : public QObject, public GoogleSessionBridge {
public:
    void test_google_sign_in(const QString&, const QString&, const QString&, std::function<void(bool)> done) override {
        done(true);
    }
    void test_google_sign_out() override {}
    bool test_session_matches_google() const override {
        QObject* google = Services::find(QStringLiteral("GoogleAuth"));
        return google && !google->property("account_id").toString().isEmpty();
    }
};

namespace LoginStates {

inline const QStringList NAMES{QStringLiteral("signed-out"), QStringLiteral("form"), QStringLiteral("locked"),
                               QStringLiteral("coming-soon"), QStringLiteral("confirm")};

// Writes the learner's files for the state, before the services start.
inline void prepare(const QString& state) {
    if (state == QLatin1String("signed-out")) return;
    ConfigFile google;
    google.set_value(QStringLiteral("google"), QStringLiteral("account_id"), QStringLiteral("104882910377"));
    google.set_value(QStringLiteral("google"), QStringLiteral("email"), QStringLiteral("amina.benali@example.com"));
    google.save(Paths::user_file(QStringLiteral("google.cfg")));
    // These values make a complete profile, and a state changes only what sets it apart. "locked"
    // keeps them, so the profile agrees with the 2AS mathematics lock below; a state not in NAMES
    // gets them too.
    QString year = QStringLiteral("2AS"), stream = QStringLiteral("mathematics"), name = QStringLiteral("أمينة");
    if (state == QLatin1String("coming-soon")) year = QStringLiteral("1AM"), stream = QStringLiteral("common_core");
    if (state == QLatin1String("form")) name.clear();
    if (state == QLatin1String("confirm")) year = QStringLiteral("1AS"), stream = QStringLiteral("science_core");
    // The three values go in without JSON escaping, so they must hold no quotes or backslashes.
    Files::atomic_write(Paths::user_file(QStringLiteral("student_profile.json")),
                        QStringLiteral(R"({"student_name": "%1", "selected_year": "%2", "stream": "%3"})")
                            .arg(name, year, stream)
                            .toUtf8());
    if (state == QLatin1String("locked")) {
        // Three days back, 259200 seconds, on the app's own clock. The key under "locks" is
        // "acct:" and the account_id written to google.cfg, so change both together.
        const qint64 chosen = Clock::instance().unix_seconds() - 3 * 24 * 3600;
        Files::atomic_write(Paths::user_file(QStringLiteral("level_lock.json")),
                            QStringLiteral(R"({"locks": {"acct:104882910377": {"year": "2AS", "stream": )"
                                           R"("mathematics", "first_unix": %1, "correction_used": true}}})")
                                .arg(chosen)
                                .toUtf8());
    }
}

}  // namespace LoginStates
