// `_rest` against the loopback backend: its result record for each kind of reply, and requests
// running as the signed-in learner so that the row-level security answers.
#include "LoopbackFixture.h"

#include "support/PgServer.h"

#include "globals/SupabaseSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

const QString SUB = QStringLiteral("google-sub-rest");
// Goes with on_conflict=student_id in the path: a post whose student_id already has a row updates
// that row instead of failing as a duplicate. return=minimal asks for no row back.
const QStringList UPSERT = {QStringLiteral("Prefer: resolution=merge-duplicates,return=minimal")};

// Every file of the data folder with its bytes: what "nothing changed locally" compares.
QMap<QString, QByteArray> local_files(const QString& dir) {
    // The map is keyed by path and so sorted, which lets two snapshots be compared with ==
    // whatever order the folder is walked in. Hidden files and subfolders count too, and a file
    // that cannot be opened is left out.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) files.insert(it.filePath(), file.readAll());
    }
    return files;
}

class RestTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked about here before the backend is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(sign_in(SUB));
        // Read after the sign-in, as the id belongs to the signed-in learner.
        me = backend->cloud_student_id();
    }
    QByteArray profile_row(const QString& id, const QString& name, int xp) const {
        // The braces build an array holding one object, the shape in which rows are posted. The
        // same xp is also put under a single day, so that a test can check both a plain column and
        // a nested value after the round trip.
        return QByteArray::fromStdString(nlohmann::json::array({{{"student_id", id.toStdString()},
                                                                 {"name", name.toStdString()},
                                                                 {"xp", xp},
                                                                 {"xp_by_day", {{"2026-09-15", xp}}},
                                                                 {"updated_at", BackendService::_now_iso().toStdString()}}})
                                             .dump());
    }
    QString me;
};

TEST_F(RestTest, UpsertThenReadBackTheOwnRow) {
    const RestResult pushed = rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                                   profile_row(me, QStringLiteral("أمينة"), 40), UPSERT);
    ASSERT_TRUE(pushed.ok) << pushed.data.dump();
    EXPECT_EQ(pushed.code, 201);
    EXPECT_TRUE(pushed.data.is_null()) << "return=minimal has an empty body";
    EXPECT_TRUE(pushed.error.isEmpty());

    // The same student_id again, with 90 in place of 40: this time the post has to take the merge
    // path.
    ASSERT_TRUE(rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                     profile_row(me, QStringLiteral("أمينة"), 90), UPSERT)
                    .ok);
    const RestResult pulled = rest(QStringLiteral("GET"), QStringLiteral("profiles?student_id=eq.") +
                                                              BackendService::_query_value(me) + QStringLiteral("&select=*"));
    ASSERT_TRUE(pulled.ok);
    EXPECT_EQ(pulled.code, 200);
    ASSERT_TRUE(pulled.data.is_array());
    // One row, not two, shows that the second post was merged into the first.
    ASSERT_EQ(pulled.data.size(), 1u);
    EXPECT_EQ(pulled.data[0]["xp"], 90);
    EXPECT_EQ(pulled.data[0]["name"], "أمينة");
    EXPECT_EQ(pulled.data[0]["xp_by_day"]["2026-09-15"], 90);
}

// A refused write is an error, while a row hidden from a read is simply absent. The test pins both
// answers.
TEST_F(RestTest, AnotherLearnersRowIsNeitherWrittenNorRead) {
    const QString other = QStringLiteral("0a0a0a0a-0000-4000-8000-000000000009");
    const RestResult written = rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                                    profile_row(other, QStringLiteral("x"), 1), UPSERT);
    // The row carries an id other than the caller's, so the server refuses it with 403, and the
    // error kind is built from that status.
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.code, 403);
    EXPECT_EQ(written.error, QStringLiteral("http_403"));

    // The row is put in directly through the database. Without it the read below would find
    // nothing in any case, and its empty array would prove nothing.
    ASSERT_TRUE(PgConnection(PgServer::shared()->conninfo())
                    .exec(QStringLiteral("insert into profiles (student_id, name) values ($1, 'Other')"), {other})
                    .ok);
    const RestResult read = rest(QStringLiteral("GET"), QStringLiteral("profiles?student_id=eq.") + other +
                                                            QStringLiteral("&select=name"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.data, nlohmann::json::array());
}

TEST_F(RestTest, ErrorStatusesKeepTheirBodyAndChangeNothingLocally) {
    // Posted once here with success, so that the first case below, which sends the very same body,
    // meets an existing key and gets 409.
    const QByteArray duel = R"([{"code":"ABCDEF","seed":5,"host_id":")" + me.toUtf8() + R"(","status":"open"}])";
    ASSERT_TRUE(rest(QStringLiteral("POST"), QStringLiteral("duels"), duel, {QStringLiteral("Prefer: return=minimal")}).ok);
    // Taken after the successful post, so that the comparison at the end covers the failing
    // requests alone.
    const QMap<QString, QByteArray> before = local_files(_data->path());
    const QString token = backend->session()->access_token();

    struct Case {
        const char* name;
        QString method, path;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        {"duplicate_key", QStringLiteral("POST"), QStringLiteral("duels"), duel, 409},
        {"unknown_column", QStringLiteral("POST"), QStringLiteral("duels"),
         R"([{"code":"ZZZZZZ","seed":5,"no_such_column":1}])", 400},
        {"unknown_table", QStringLiteral("GET"), QStringLiteral("no_such_table?select=*"), {}, 404},
        {"unknown_procedure", QStringLiteral("POST"), QStringLiteral("rpc/ql_no_such"), "{}", 404},
    };
    // Each case goes through the same checks: the status gives the error kind, as 409 gives
    // http_409, the server's JSON body stays in data, and the learner sees one general message
    // whatever the status was.
    for (const Case& c : cases) {
        const RestResult r = rest(c.method, c.path, c.body, {QStringLiteral("Prefer: return=minimal")});
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.code, c.status) << c.name;
        EXPECT_EQ(r.error, QStringLiteral("http_") + QString::number(c.status)) << c.name;
        EXPECT_TRUE(r.data.is_object() && r.data.contains("message")) << c.name << ": the error body is kept";
        EXPECT_EQ(BackendService::_friendly_error(r), QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا.")) << c.name;
        // Checked inside the loop, since the next request replaces the last error.
        EXPECT_EQ(backend->last_error(), r.error) << c.name;
    }
    EXPECT_EQ(local_files(_data->path()), before);
    // An error status from a request must not cost the learner the session: the token is the one
    // held before the four failures.
    EXPECT_EQ(backend->session()->access_token(), token);
}

TEST_F(RestTest, ATimeOutIsANetworkErrorAndChangesNothingLocally) {
    const QMap<QString, QByteArray> before = local_files(_data->path());
    // Set after the sign-in of SetUp and before the request, so that just the request below is
    // left without an answer.
    server->hold_rest = true;
    std::optional<RestResult> result;
    // Calls _rest itself and catches the reply in an optional, because the test has to look at the
    // state while the request is still open.
    backend->_rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*"), {}, {},
                   [&](const RestResult& r) { result = r; });
    // The time is moved on only once the server holds the request, so the wait that follows is for
    // a reply and not for the sending.
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    // 19.5 seconds and then 1.0 more make 20.5, which puts the limit of 20 seconds between the two
    // checks.
    seconds(19.5);
    EXPECT_FALSE(result.has_value()) << "still waiting before 20 seconds";
    seconds(1.0);
    ASSERT_TRUE(wait_until([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    // No reply came, so there is no HTTP status to report and the code stays 0.
    EXPECT_EQ(result->code, 0);
    EXPECT_EQ(result->error, QStringLiteral("network_error"));
    EXPECT_EQ(BackendService::_friendly_error(*result), QStringLiteral("تعذّر الاتصال بالإنترنت"));
    EXPECT_EQ(local_files(_data->path()), before);
    EXPECT_FALSE(backend->cloud_student_id().isEmpty()) << "the session survives a time-out";
    server->release_held();
}

TEST_F(RestTest, PatchAndProceduresAnswerAsTheClientReadsThem) {
    ASSERT_TRUE(rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                     profile_row(me, QStringLiteral("Amina"), 10), UPSERT)
                    .ok);
    // With return=minimal a successful PATCH answers 204 and has no body, so data is null. The
    // same call with return=representation gives an array of the changed rows, even for a single
    // one.
    const RestResult minimal = rest(QStringLiteral("PATCH"), QStringLiteral("profiles?student_id=eq.") + me,
                                    R"({"streak":4})", {QStringLiteral("Prefer: return=minimal")});
    EXPECT_TRUE(minimal.ok);
    EXPECT_EQ(minimal.code, 204);
    EXPECT_TRUE(minimal.data.is_null());

    const RestResult represented = rest(QStringLiteral("PATCH"), QStringLiteral("profiles?student_id=eq.") + me,
                                        R"({"streak":5})", {QStringLiteral("Prefer: return=representation")});
    ASSERT_TRUE(represented.ok);
    ASSERT_TRUE(represented.data.is_array());
    EXPECT_EQ(represented.data[0]["streak"], 5);

    // The caller's profile is the one this test has made, so the ranking holds that row alone.
    const RestResult ranking = rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_global_leaderboard"),
                                    R"({"p_year":"","p_stream":""})");
    ASSERT_TRUE(ranking.ok);
    ASSERT_TRUE(ranking.data.is_array());
    ASSERT_EQ(ranking.data.size(), 1u);
    EXPECT_EQ(ranking.data[0]["student_id"], me.toStdString());

    // Being in no class is a normal state and answers with an empty array, whereas joining with a
    // code that no class has is an error with status 404.
    const RestResult challenge = rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_class_challenge"), "{}");
    EXPECT_TRUE(challenge.ok);
    EXPECT_EQ(challenge.data, nlohmann::json::array());

    const RestResult joined = rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_join_class"), R"({"p_code":"NOPE00"})");
    EXPECT_FALSE(joined.ok);
    EXPECT_EQ(joined.code, 404);
}

TEST_F(RestTest, QueryValuesArePercentEncoded) {
    // A value that would otherwise add a filter of its own stays one value.
    const RestResult r = rest(QStringLiteral("GET"), QStringLiteral("profiles?name=eq.") +
                                                         BackendService::_query_value(QStringLiteral("a&student_id=eq.x")) +
                                                         QStringLiteral("&select=name"));
    // The ampersand inside the value is sent encoded, so the server sees one filter on name. No
    // profile has that name, hence success with an empty array.
    ASSERT_TRUE(r.ok) << r.data.dump();
    EXPECT_EQ(r.data, nlohmann::json::array());
    // Letters, digits and the marks - _ . ~ stay as they are. A space becomes %20, the slash %2F
    // and the plus %2B, while é is encoded byte by byte from its UTF-8 form, which gives %C3%A9.
    EXPECT_EQ(BackendService::_query_value(QStringLiteral("W12 a/b+é-_.~")), QStringLiteral("W12%20a%2Fb%2B%C3%A9-_.~"));
}

}  // namespace
