#pragma once
#include "support/LoopbackFixture.h"
#include "support/ReplyWait.h"

#include "learner/progress/PlayerProfileManager.h"
#include "server/PgServer.h"

#include <optional>
#include <tuple>

// Learners A and B and teacher T on one loopback backend, each with a signed-in `Backend` and a
// profile of its own. `as(x)` makes x's profile the service `Profile` for the operations that follow.
class LearnersFixture : public LoopbackFixture {
protected:
    struct Learner {
        std::unique_ptr<PlayerProfileManager> profile;
        std::unique_ptr<BackendService> backend;
        QString id;  // the backend user id
    };

    void SetUp() override;
    void TearDown() override;

    BackendService* as(Learner& who);
    // Starts an operation with a reply owned by the test and waits for that reply.
    template <class... A, class Start>
    std::tuple<std::decay_t<A>...> wait_for(Start start) {
        return wait_for_reply<A...>(&owner, &AppFixture::wait_until, start);
    }
    PgResult sql(const QString& statement, const std::vector<std::optional<QString>>& params = {});
    // The learners' ids in place of {A}, {B} and {T}.
    QString with_ids(const QString& text) const;
    QByteArray profile_file() const;  // the profile file as it is on disk

    Learner A, B, T;
    QObject owner;
};
