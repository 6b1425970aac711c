#pragma once
#include "support/AppFixture.h"
#include "server/PgServer.h"

#include <memory>

// The shared PostgreSQL with the app's schema, emptied and seeded with a small world before each
// test: learners A and B, teacher T, pupil M in T's class, an open and an active duel of A.
class BackendSqlFixture : public AppFixture {
protected:
    static constexpr const char* A = "aaaaaaaa-0000-4000-8000-000000000001";
    static constexpr const char* B = "bbbbbbbb-0000-4000-8000-000000000002";
    static constexpr const char* T = "cccccccc-0000-4000-8000-000000000003";
    static constexpr const char* M = "dddddddd-0000-4000-8000-000000000004";
    static constexpr const char* E = "eeeeeeee-0000-4000-8000-000000000005";  // no rows yet

    void SetUp() override;
    // Replaces {A}, {B}, {T}, {M} and {E} in sql by the ids.
    static QString with_ids(const QString& sql);
    PgResult as(const QString& user, const QString& sql);

    std::unique_ptr<PgConnection> admin;
};
