/*
 * Signs three learners in to one loopback backend, each through a BackendService of its own, and
 * keeps their user ids for use in SQL. as() decides whose profile the app code finds under the
 * name Profile, and SetUp ends with A's. TearDown withdraws that service first, then frees the
 * backends, flushes queued writes and frees the profiles.
 */
#include "support/LearnersFixture.h"

#include "engine/Files.h"
#include "engine/Services.h"

#include <QFile>

void LearnersFixture::SetUp() {
    LoopbackFixture::SetUp();
    // Returning from the base SetUp doesn't stop this one, so a skip or failure there has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure()) return;
    // Every profile is made before any saves, so none starts from another's file.
    for (Learner* who : {&A, &B, &T}) who->profile = std::make_unique<PlayerProfileManager>();
    A.profile->set_identity(QStringLiteral("أمينة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    B.profile->set_identity(QStringLiteral("بلال"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    T.profile->set_identity(QStringLiteral("الأستاذ طارق"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    const std::pair<Learner*, QString> subs[] = {{&T, QStringLiteral("sub-t")},
                                                 {&B, QStringLiteral("sub-b")},
                                                 {&A, QStringLiteral("sub-a")}};
    for (const auto& [who, sub] : subs) {
        who->backend = std::make_unique<BackendService>();
        // Lends this learner's service to the base's backend member for the sign-in; the second
        // swap takes it back, signed in.
        std::swap(backend, who->backend);
        ASSERT_TRUE(sign_in(sub));
        std::swap(backend, who->backend);
        who->id = who->backend->cloud_student_id();
    }
    as(A);
}

void LearnersFixture::TearDown() {
    Services::remove(QStringLiteral("Profile"));
    for (Learner* who : {&A, &B, &T}) who->backend.reset();
    Files::flush_writes();
    for (Learner* who : {&A, &B, &T}) who->profile.reset();
    LoopbackFixture::TearDown();
}

BackendService* LearnersFixture::as(Learner& who) {
    Services::add(QStringLiteral("Profile"), who.profile.get());
    return who.backend.get();
}

PgResult LearnersFixture::sql(const QString& statement, const std::vector<std::optional<QString>>& params) {
    // Ids are put in as bare text, so the statement must supply its own quotes, as in '{A}'.
    // Parameters are passed on without replacement.
    return PgConnection(PgServer::shared()->conninfo()).exec(with_ids(statement), params);
}

QString LearnersFixture::with_ids(const QString& text) const {
    QString out = text;
    out.replace(QLatin1String("{A}"), A.id);
    out.replace(QLatin1String("{B}"), B.id);
    out.replace(QLatin1String("{T}"), T.id);
    return out;
}

QByteArray LearnersFixture::profile_file() const {
    QFile file(data_path(PlayerProfileManager::SAVE_FILE));
    // A missing file and an empty one both give an empty array. Queued writes are not flushed
    // first.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
