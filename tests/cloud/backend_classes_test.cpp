// Classes, assignments and shared solutions through `Backend`: teacher T's class, pupils A and B.
#include "support/LearnersFixture.h"

#include "engine/Services.h"
#include "teacher/AIServiceManager.h"

#include <QSignalSpy>

namespace {

using Record = std::tuple<bool, QString, QVariantMap>;

// The helpers turn operations that answer through a callback into plain return values: wait_for
// supplies the reply to pass on and returns its arguments as a tuple, and as(who) picks the
// learner whose backend makes the call. The tests can then be read as a sequence of steps by
// different people.
class ClassTest : public LearnersFixture {
protected:
    Record create_class(const QString& title) {
        return wait_for<bool, const QString&, const QVariantMap&>(
            [&](auto reply) { as(T)->create_class(title, reply); });
    }
    Record join(Learner& who, const QString& code) {
        return wait_for<bool, const QString&, const QVariantMap&>(
            [&](auto reply) { as(who)->join_class(code, reply); });
    }
    // Works on the class in the member code, which must be set beforehand. The code goes out in
    // lower case and both it and the title have spaces around them, so every assignment made here
    // also tests that the backend tidies its input.
    std::tuple<bool, QString> assign(const QVariantList& cards) {
        return wait_for<bool, const QString&>([&](auto reply) {
            as(T)->create_assignment(QStringLiteral(" %1 ").arg(code.toLower()), QStringLiteral(" النهايات "),
                                     QStringLiteral("flashcards/limits.json"), cards, reply);
        });
    }
    QVariantList results(Learner& who, const QString& id) {
        return std::get<0>(wait_for<const QVariantList&>(
            [&](auto reply) { as(who)->fetch_assignment_results(id, reply); }));
    }
    bool submit(Learner& who, const QString& id, int score, int total) {
        return std::get<0>(
            wait_for<bool>([&](auto reply) { as(who)->submit_assignment_result(id, score, total, reply); }));
    }
    // T's class with A and B as members and one assignment; its id.
    QString class_with_assignment() {
        const auto [ok, message, data] = create_class(QStringLiteral("  رياضيات 3AS "));
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(ok) << message.toStdString();
        // Has to come before the joins and assign, which all need the code.
        code = data.value(QStringLiteral("code")).toString();
        EXPECT_TRUE(std::get<0>(join(A, code)));
        EXPECT_TRUE(std::get<0>(join(B, code)));
        EXPECT_TRUE(std::get<0>(assign({QStringLiteral("c1"), QStringLiteral("c2")})));
        // Only one assignment has been created by now, so the query needs no filter.
        return sql(QStringLiteral("select id from assignments")).value();
    }
    // Gives each row as name, score and total, such as "أمينة 1/2". The order of the rows is kept,
    // so comparing two lists checks the order as well.
    static QStringList scores(const QVariantList& rows) {
        QStringList out;
        for (const QVariant& row : rows) {
            const QVariantMap r = row.toMap();
            out << QStringLiteral("%1 %2/%3")
                       .arg(r.value(QStringLiteral("name")).toString(), r.value(QStringLiteral("score")).toString(),
                            r.value(QStringLiteral("total")).toString());
        }
        return out;
    }
    QString code;
};

TEST_F(ClassTest, CreateAndJoin) {
    const auto [ok, message, data] = create_class(QStringLiteral("  رياضيات 3AS "));
    ASSERT_TRUE(ok);
    EXPECT_EQ(message, QStringLiteral("تم إنشاء القسم ✔"));
    code = data.value(QStringLiteral("code")).toString();
    // The title was passed with spaces around it and is stored without them.
    EXPECT_EQ(data.value(QStringLiteral("name")).toString(), QStringLiteral("رياضيات 3AS"));
    EXPECT_TRUE(T.profile->class_code().isEmpty()) << "the creator is no member";
    EXPECT_EQ(sql(QStringLiteral("select teacher_id::text || ' ' || teacher_name from classes")).value(),
              T.id + QStringLiteral(" الأستاذ طارق"));

    // These points exist only in the local profile at this moment. Joining pushes the profile
    // first, which is how the member row below comes to hold 15.
    A.profile->add_xp(15);
    // Typed as a pupil might, with leading spaces and in lower case. The reply and the profile
    // must both hold the code in its original form.
    const auto [joined, joined_message, joined_data] = join(A, QStringLiteral("  ") + code.toLower());
    ASSERT_TRUE(joined) << joined_message.toStdString();
    EXPECT_EQ(joined_message, QStringLiteral("انضممت إلى «رياضيات 3AS» ✔"));
    EXPECT_EQ(joined_data.value(QStringLiteral("code")).toString(), code);
    EXPECT_EQ(A.profile->class_code(), code);
    EXPECT_TRUE(profile_file().contains(code.toUtf8())) << "the class code is saved";
    EXPECT_EQ(sql(QStringLiteral("select name || ' ' || total_xp from class_members")).value(),
              QStringLiteral("أمينة 15"))
        << "the member row comes from the profile pushed just before";

    const auto [members_ok, members] = wait_for<bool, const QVariantList&>(
        [&](auto reply) { as(T)->fetch_class_members(code.toLower(), reply); });
    EXPECT_TRUE(members_ok);
    // One member, the pupil: the teacher who made the class is not listed, and the lower-case code
    // is accepted here too.
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].toMap().value(QStringLiteral("student_id")).toString(), A.id);
}

TEST_F(ClassTest, AnUnknownCodeReportsThePushThenTheRefusal) {
    // Gives the profile a class beforehand, so that the check after the refusal can show it was
    // left alone.
    A.profile->set_class_code(QStringLiteral("OLD001"));
    QStringList heard;
    // Both signals write to the same list, which therefore records their order and not just that
    // they came. A bool is written as 1 or 0.
    QObject::connect(A.backend.get(), &BackendService::profile_synced, &owner,
            [&](bool ok, const QString&) { heard << QStringLiteral("profile_synced %1").arg(ok); });
    QObject::connect(A.backend.get(), &BackendService::class_updated, &owner,
            [&](bool ok, const QString& message, const QVariantMap&) {
                heard << QStringLiteral("class_updated %1 ").arg(ok) + message;
            });
    const auto [ok, message, data] = join(A, QStringLiteral("NOPE00"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("profile_synced 1"),
                                  QStringLiteral("class_updated 0 تعذّر إكمال العملية. حاول لاحقًا.")}));
    EXPECT_EQ(A.profile->class_code(), QStringLiteral("OLD001"));

    // A code of nothing but spaces is refused before the push, so profile_synced is not heard this
    // time.
    heard.clear();
    join(A, QStringLiteral("   "));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("class_updated 0 أدخل رمز القسم")})) << "nothing pushed";
}

TEST_F(ClassTest, AssignmentsFromCreationToResults) {
    const QString id = class_with_assignment();
    ASSERT_TRUE(id.startsWith(QLatin1String("asg_")));
    // The four characters of "asg_" and ten more after them.
    EXPECT_EQ(id.size(), 14);
    const PgResult row = sql(QStringLiteral("select class_code, title, card_count::text, card_ids::text from assignments"));
    EXPECT_EQ(row.value(0, 0), code);
    EXPECT_EQ(row.value(0, 1), QStringLiteral("النهايات"));
    // The count follows from the list passed in, here two cards.
    EXPECT_EQ(row.value(0, 2), QStringLiteral("2"));
    EXPECT_EQ(row.value(0, 3), QStringLiteral(R"(["c1", "c2"])"));

    const auto [listed_ok, listed] = wait_for<bool, const QVariantList&>(
        [&](auto reply) { as(A)->fetch_assignments(code, reply); });
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].toMap().value(QStringLiteral("card_ids")).toList(),
              (QVariantList{QStringLiteral("c1"), QStringLiteral("c2")}));

    // A second attempt replaces the first: the latest counts, not the best.
    ASSERT_TRUE(submit(A, id, 2, 2));
    ASSERT_TRUE(submit(A, id, 1, 2));
    ASSERT_TRUE(submit(B, id, 2, 2));
    // The teacher sees both pupils. A's row shows 1/2, the second attempt, although the first one
    // was better.
    EXPECT_EQ(scores(results(T, id)), (QStringList{QStringLiteral("بلال 2/2"), QStringLiteral("أمينة 1/2")}));
    EXPECT_EQ(scores(results(A, id)), (QStringList{QStringLiteral("أمينة 1/2")})) << "a classmate's result is hidden";
    EXPECT_EQ(scores(results(B, id)), (QStringList{QStringLiteral("بلال 2/2")}));
}

// The same empty list is sent twice, signed in and signed out. The different messages show which
// check runs first: with no session, the card list is not even mentioned.
TEST_F(ClassTest, AnEmptyCardListIsRefusedAfterTheSessionCheck) {
    // No class with this code is made here. That does not matter, because the call is refused
    // before a request leaves, as the unchanged count shows.
    code = QStringLiteral("CLS001");
    const int before = server->rest_requests;
    EXPECT_EQ(assign({}), std::make_tuple(false, QStringLiteral("اختر بطاقات الواجب أولاً")));
    EXPECT_EQ(server->rest_requests, before);
    T.backend->test_google_sign_out();
    EXPECT_EQ(assign({}), std::make_tuple(false, QStringLiteral("تعذّر توثيق الجلسة")));
}

TEST_F(ClassTest, OutsidersReadNothing) {
    const QString id = class_with_assignment();
    ASSERT_TRUE(submit(A, id, 2, 2));
    // B was a member and is taken out directly in the database, so the test shows that access
    // follows present membership and not a past one.
    ASSERT_TRUE(sql(QStringLiteral("delete from class_members where student_id = '{B}'")).ok);
    const auto [members_ok, members] =
        wait_for<bool, const QVariantList&>([&](auto reply) { as(B)->fetch_class_members(code, reply); });
    // Rows that may not be read look like no rows: the call succeeds and the list is empty.
    EXPECT_TRUE(members_ok);
    EXPECT_TRUE(members.isEmpty());
    const auto [listed_ok, listed] =
        wait_for<bool, const QVariantList&>([&](auto reply) { as(B)->fetch_assignments(code, reply); });
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_TRUE(results(B, id).isEmpty());
    std::optional<RestResult> profile;
    // Asks for A's row by id through the bare request, so that the refusal seen is the server's
    // and not a check in one of the service's own operations.
    as(B)->_rest(QStringLiteral("GET"), QStringLiteral("profiles?student_id=eq.") + A.id + QStringLiteral("&select=*"),
                 [&](const RestResult& r) { profile = r; });
    ASSERT_TRUE(wait_until([&] { return profile.has_value(); }));
    EXPECT_TRUE(profile->ok);
    EXPECT_EQ(profile->data, nlohmann::json::array()) << "B does not read A's profile";
}

TEST_F(ClassTest, SharedSolutionsAreReadOnly) {
    // The row has to be inserted through the database, as the backend offers no way to write one:
    // push_solution returns false below.
    ASSERT_TRUE(sql(QStringLiteral("insert into solutions (exercise_id, solution, qhash) values ('ex 1', 'الحل', 'h1')")).ok);
    const int before = server->rest_requests;
    EXPECT_FALSE(A.backend->push_solution(QStringLiteral("ex 1"), QStringLiteral("h2"), QStringLiteral("حل آخر")));
    std::optional<std::pair<QString, QString>> blank;
    A.backend->fetch_solution(QStringLiteral("  "), [&](const QString& s, const QString& h) { blank.emplace(s, h); });
    // Tested without waiting: a blank id is answered with two empty strings before fetch_solution
    // returns.
    ASSERT_TRUE(blank.has_value()) << "answered at once";
    EXPECT_EQ(*blank, std::make_pair(QString(), QString()));
    EXPECT_EQ(server->rest_requests, before) << "neither sends a request";

    std::optional<std::pair<QString, QString>> read;
    // An id with a space in it must still find its row, and the reply carries the stored hash
    // along with the text.
    A.backend->fetch_solution(QStringLiteral("ex 1"), [&](const QString& s, const QString& h) { read.emplace(s, h); });
    ASSERT_TRUE(wait_until([&] { return read.has_value(); }));
    EXPECT_EQ(*read, std::make_pair(QStringLiteral("الحل"), QStringLiteral("h1")));
    EXPECT_EQ(sql(QStringLiteral("select solution from solutions")).value(), QStringLiteral("الحل"));
}

// The AI teacher's solution bank finds the backend's operations under the service name.
TEST_F(ClassTest, TheTeachersBankReadsSharedSolutionsAndOffersNone) {
    ASSERT_TRUE(sql(QStringLiteral("insert into solutions (exercise_id, solution, qhash) values ('ex9', 'الحل', '')")).ok);
    // The service has to be registered before the fetch, since the bank looks it up by this name.
    Services::add(QStringLiteral("Backend"), as(A));
    AIServiceManager ai;
    std::optional<QString> fetched;
    ai.fetch_solution(QStringLiteral("ex9"), {}, [&](const QString& text) { fetched = text; });
    ASSERT_TRUE(wait_until([&] { return fetched.has_value(); }));
    EXPECT_EQ(*fetched, QStringLiteral("الحل"));
    // Counted after the fetch, so that the request of the read itself is left out.
    const int before = server->rest_requests;
    ai.save_solution(QStringLiteral("ex10"), QStringLiteral("حل جديد"));
    // Lets some frames pass, so that a request put off until later would be counted too.
    frames(2);
    EXPECT_EQ(server->rest_requests, before) << "a solution of its own is not sent";
    EXPECT_EQ(sql(QStringLiteral("select count(*)::text from solutions")).value(), QStringLiteral("1"));
    // Takes the name out again, so that later code does not find this test's backend under it.
    Services::remove(QStringLiteral("Backend"));
}

TEST_F(ClassTest, AReplyForAnOwnerThatIsGoneIsDropped) {
    // On the heap, because it has to be destroyed between the request and its reply.
    auto* screen = new QObject;
    bool called = false;
    // Shows when the reply has arrived. Without it the test could not tell a dropped continuation
    // from one that has not run yet.
    QSignalSpy heard(A.backend.get(), &BackendService::class_updated);
    // BackendService::Record is not the tuple named Record above: it ties a continuation to an
    // owner object, here the screen.
    as(A)->join_class(QStringLiteral("NOPE00"), BackendService::Record(screen, [&](bool, const QString&, const QVariantMap&) {
                          called = true;
                      }));
    // Deleted before the event loop runs again, so the reply finds its owner already gone.
    delete screen;
    ASSERT_TRUE(wait_until([&] { return heard.count() == 1; }));
    EXPECT_FALSE(called) << "the global signal still comes; the gone screen's continuation does not run";
}

}  // namespace
