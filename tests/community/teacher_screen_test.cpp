// The teachers' dashboard against the loopback backend: teacher T, pupils A and B.
#include "CommunityFixture.h"

#include "community/TeacherScreen.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using nlohmann::json;

namespace {

// Drives the teachers' dashboard through its widgets and compares the text it shows with the rows
// left in the database. Banks are written before the screen opens, and dashboard signs the learner
// in and sets the class code that the screen loads at start. Backend answers arrive later than the
// click that asks for them, so the helpers wait for a line to settle before it is read. A list is
// polled with wait_until, because a settled Status does not tell whether the assignments have
// arrived.
class TeacherScreenTest : public CommunityFixture {
protected:
    // A bank of eligible cards plus a typed card and a card without an id, which are never chosen.
    static json bank_of(int mcq_cards, const char* level = "3AS") {
        // The array is two cards longer than mcq_cards: bank_of(12) holds 14 cards, of which q0 to
        // q11 can be picked. The level applies to the numbered cards only.
        json cards = json::array();
        for (int i = 0; i < mcq_cards; ++i) cards.push_back(mcq("q" + std::to_string(i), level));
        cards.push_back(typed("open1"));
        cards.push_back(mcq(""));
        return cards;
    }
    TeacherScreen* dashboard(Learner& who, const QString& code) {
        // The order matters: the code must be on the profile before the screen opens, because the
        // screen reads it at start.
        use(who);
        who.profile->set_class_code(code);
        auto* screen = open<TeacherScreen>(TeacherScreen::PATH);
        EXPECT_TRUE(screen);
        // Without a code nothing is requested, so there is no status to wait for. The checks are
        // EXPECT because ASSERT cannot be used in a function that returns a value; a failed open
        // therefore hands null to the caller.
        if (screen && !code.isEmpty()) EXPECT_TRUE(settled(screen, "Status"));
        return screen;
    }
    void choose_bank(TeacherScreen* screen, const QString& name) {
        auto* choice = child<QComboBox>(screen, "BankChoice");
        // An unknown name gives index -1, which clears the selection, so the check on the next
        // line fails instead of the test going on with another bank. That ASSERT leaves only this
        // helper, not the calling test.
        choice->setCurrentIndex(choice->findText(name));
        ASSERT_EQ(choice->currentText(), name);
    }
    // Presses create and waits for the card's line to show the outcome.
    QString create(TeacherScreen* screen) {
        press(screen, "CreateAssignmentButton");
        EXPECT_TRUE(settled(screen, "CardStatus"));
        return text(screen, "CardStatus");
    }
};

TEST_F(TeacherScreenTest, BankListIsSortedAndCountStartsAtTen) {
    bank(QStringLiteral("ported/ALL"), bank_of(1));
    bank(QStringLiteral("ported/1AS_M1"), bank_of(1));
    bank(QStringLiteral("Zeta"), bank_of(1));
    bank(QStringLiteral("ported/deeper/Hidden"), bank_of(1));  // deeper folders are not entered
    auto* screen = dashboard(T, {});
    // The order is by character code, not by alphabet: "Z" comes before "p", and "1AS_M1" before
    // "ALL". A case-insensitive sort would put Zeta last and fail here.
    EXPECT_EQ(screen->_files, (QStringList{"Zeta", "ported/1AS_M1", "ported/ALL"}));
    auto* count = child<QSpinBox>(screen, "CountField");
    EXPECT_EQ(count->value(), 10);
    EXPECT_EQ(count->minimum(), 3);
    EXPECT_EQ(count->maximum(), 30);
    EXPECT_EQ(child<QLineEdit>(screen, "CodeField")->maxLength(), 6);
    EXPECT_EQ(text(screen, "Status"), QString()) << "no code: nothing is loaded";
}

TEST_F(TeacherScreenTest, NoBanksOffersOnlyThePlaceholder) {
    bank(QStringLiteral("ported/readme"), json::array());
    // Writing the bank and deleting it again leaves the ported folder in place with no bank
    // inside, so the scan meets an empty folder and not a missing one.
    QFile::remove(QDir(_packaged->path()).filePath(QStringLiteral("flashcards/ported/readme.json")));
    const QString code = class_of_t(false);
    auto* screen = dashboard(T, code);
    auto* choice = child<QComboBox>(screen, "BankChoice");
    ASSERT_EQ(choice->count(), 1);
    EXPECT_EQ(choice->currentText(), TeacherScreen::NO_FILES);
    // The placeholder is the current text of the box but must not count as a source: the press is
    // answered with a prompt and no row is written.
    EXPECT_EQ(create(screen), QStringLiteral("اختر مصدر البطاقات."));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from assignments")).value(), QStringLiteral("0"));
}

TEST_F(TeacherScreenTest, AssignmentsHoldTheEligibleCardsUpToTheCount) {
    const QString code = class_of_t();
    bank(QStringLiteral("ported/ALL"), bank_of(12));
    bank(QStringLiteral("ported/TWO"), bank_of(2));
    bank(QStringLiteral("ported/OTHER_YEAR"), bank_of(5, "1AS"));
    bank(QStringLiteral("ported/TYPED"), json::array({typed("t1"), typed("t2")}));
    auto* screen = dashboard(T, code);
    const QString none = QStringLiteral("لا توجد بطاقات اختيار من متعدد في هذا الملف. اختر ملفاً يحتوي أسئلة اختيار من متعدد.");
    // The first two cases ask for more than the bank can give: 30 from 12 eligible cards stores
    // 12, and 3 from 2 stores 2. The last two have no eligible card, one because its numbered
    // cards are 1AS, the other because its cards are typed.
    struct Case {
        const char* bank;
        int count;
        const char* title;
        QString line;
        int cards;  // -1: nothing sent
    } cases[] = {
        {"ported/ALL", 30, "", QStringLiteral("تم إنشاء الواجب ✔"), 12},
        {"ported/TWO", 3, "مراجعة", QStringLiteral("تم إنشاء الواجب ✔"), 2},
        {"ported/OTHER_YEAR", 10, "x", none, -1},
        {"ported/TYPED", 10, "x", none, -1},
    };
    // Counts the saves so far, which is also the length the assignment list must reach, since the
    // class starts with none.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        choose_bank(screen, QString::fromLatin1(c.bank));
        child<QSpinBox>(screen, "CountField")->setValue(c.count);
        child<QLineEdit>(screen, "TitleField")->setText(QString::fromUtf8(c.title));
        // Taken anew for each case, because earlier cases have already added rows; a refused case
        // must leave the number unchanged.
        const int before = sql(QStringLiteral("select count(*) from assignments")).value().toInt();
        const QString line = create(screen);
        if (c.cards < 0) {
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(sql(QStringLiteral("select count(*) from assignments")).value().toInt(), before);
            continue;
        }
        ++made;
        EXPECT_EQ(line, c.line);
        // Filtering by source_file finds a single row because each case that saves uses a
        // different bank.
        const PgResult row = sql(QStringLiteral(
            "select title, source_file, card_count, jsonb_array_length(card_ids) from assignments "
            "where source_file = $1"), {QString::fromLatin1(c.bank)});
        // An empty title is replaced by the bank's name, so the first case is stored as
        // "ported/ALL".
        EXPECT_EQ(row.value(0, 0), QString::fromUtf8(c.title).isEmpty() ? QString::fromLatin1(c.bank) : QString::fromUtf8(c.title));
        EXPECT_EQ(row.value(0, 1), QString::fromLatin1(c.bank));
        EXPECT_EQ(row.value(0, 2).toInt(), c.cards);
        EXPECT_EQ(row.value(0, 3).toInt(), c.cards);
        EXPECT_TRUE(wait_until([&] { return rows(child(screen, "Assignments"), "AssignmentRow", "AssignmentTitle").size() == made; }))
            << "the list is fetched again after a save";
    }
    // The figure in the list is the number of cards stored, 12, and neither the 30 asked for nor
    // the 14 in the file.
    EXPECT_TRUE(rows(child(screen, "Assignments"), "AssignmentRow", "AssignmentTitle")
                    .contains(QStringLiteral("ported/ALL  (12 بطاقة)")))
        << rows(child(screen, "Assignments"), "AssignmentRow", "AssignmentTitle").join('|').toStdString();
}

TEST_F(TeacherScreenTest, PickingDrawsAFreshOrderEachTime) {
    bank(QStringLiteral("ported/ALL"), bank_of(12));
    use(T);
    QSet<QString> orders;
    // Asking for all 12 eligible cards leaves only the order free to vary. Twelve cards have
    // 479001600 orders, so eight even shuffles that all agree are practically impossible, and one
    // repeated order does not fail the test.
    for (int i = 0; i < 8; ++i) {
        const QVariantList ids = TeacherScreen::_pick_card_ids(QStringLiteral("ported/ALL"), 12);
        ASSERT_EQ(ids.size(), 12);
        QStringList order;
        for (const QVariant& id : ids) order << id.toString();
        EXPECT_FALSE(order.contains(QString())) << "cards without an id are left out";
        orders.insert(order.join(','));
    }
    EXPECT_GT(orders.size(), 1);
}

TEST_F(TeacherScreenTest, LowerCaseCodeLoadsTheSameClassAndASetCodeLoadsAtOnce) {
    const QString code = class_of_t();
    auto* screen = dashboard(T, code);  // the profile's class code loads at start
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("2 تلميذ"));
    const QStringList upper = rows(child(screen, "Roster"), "PupilRow", "PupilName");
    EXPECT_EQ(upper.size(), 2);
    // The same class is loaded a second time from the field, and the roster must match in names
    // and in order.
    child<QLineEdit>(screen, "CodeField")->setText(code.toLower());
    press(screen, "LoadButton");
    ASSERT_TRUE(settled(screen, "Status"));
    EXPECT_EQ(rows(child(screen, "Roster"), "PupilRow", "PupilName"), upper);
    const QStringList figures = rows(child(screen, "Roster"), "PupilRow", "PupilFigures");
    ASSERT_FALSE(figures.isEmpty());
    EXPECT_TRUE(figures[0].startsWith(QStringLiteral("⚡ الأسبوع: "))) << figures[0].toStdString();

    // A code of spaces counts as empty. The status is read straight after the press, without
    // waiting, so the prompt has to be set during the click itself.
    child<QLineEdit>(screen, "CodeField")->setText(QStringLiteral("  "));
    press(screen, "LoadButton");
    EXPECT_EQ(text(screen, "Status"), QStringLiteral("أدخل رمز القسم."));
}

TEST_F(TeacherScreenTest, APupilWithTheTeachersCodeIsRefusedAndSeesNoClassmatesResults) {
    const QString code = class_of_t();
    // Gives pupil A cards to pick, so that create gets past the check for an empty pick and the
    // line shows the failed save.
    bank(QStringLiteral("ported/ALL"), json::array({mcq("a1", "1AS", "science_core"), mcq("a2", "1AS", "science_core")}));
    const QString id = assign(code, QStringLiteral("واجب 1"), QStringLiteral("ported/ALL"), {"q0", "q1"});
    as(B);
    // B's result is stored before A opens the screen, so the "nobody yet" line A gets below comes
    // from what A may see and not from missing data.
    ASSERT_TRUE(std::get<0>(wait_for<bool>([&](auto reply) { B.backend->submit_assignment_result(id, 2, 2, reply); })));

    auto* screen = dashboard(A, code);
    EXPECT_EQ(create(screen), QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا."));
    // The one row is the assignment made by assign above; A's attempt added nothing.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from assignments")).value(), QStringLiteral("1"));
    ASSERT_TRUE(wait_until([&] { return !rows(child(screen, "Assignments"), "AssignmentRow", "ResultsLine").isEmpty(); }));
    press(child(screen, "Assignments"), "ResultsButton");
    ASSERT_TRUE(settled(child(screen, "Assignments"), "ResultsLine"));
    EXPECT_EQ(text(child(screen, "Assignments"), "ResultsLine"), QStringLiteral("لم ينجزه أحد بعد."));

    // The teacher sees the pupil's result on that card.
    go_back();
    auto* own = dashboard(T, code);
    ASSERT_TRUE(wait_until([&] { return !rows(child(own, "Assignments"), "AssignmentRow", "ResultsLine").isEmpty(); }));
    press(child(own, "Assignments"), "ResultsButton");
    ASSERT_TRUE(settled(child(own, "Assignments"), "ResultsLine"));
    EXPECT_EQ(text(child(own, "Assignments"), "ResultsLine"), QStringLiteral("✔ بلال (2/2)"));
}

TEST_F(TeacherScreenTest, ResultsForACardGoneMeanwhileAreDropped) {
    const QString code = class_of_t();
    assign(code, QStringLiteral("واجب"), QStringLiteral("ported/ALL"), {"q0"});
    auto* screen = dashboard(T, code);
    ASSERT_TRUE(wait_until([&] { return !rows(child(screen, "Assignments"), "AssignmentRow", "ResultsLine").isEmpty(); }));
    // Must be set before the press, so that the answer is still on its way when the list is
    // rebuilt.
    server->hold_rest = true;
    press(child(screen, "Assignments"), "ResultsButton");
    EXPECT_EQ(text(child(screen, "Assignments"), "ResultsLine"), QStringLiteral("..."));
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    // Calls the slot directly with another assignment, which removes the card that the held answer
    // belongs to. The map has no title on purpose; the last check reads the fallback.
    screen->_on_assignments_loaded(true, {QVariantMap{{"id", "other"}, {"card_count", 1}}});  // the list rebuilt
    // Holding ends before the release, so the later request below is not held as well and can
    // serve as the marker that the old answer has passed.
    server->hold_rest = false;
    server->release_held();
    // A later request of the same teacher answers after the held one has been delivered.
    wait_for<const QVariantList&>([&](auto reply) { T.backend->fetch_assignment_results(QStringLiteral("x"), reply); });
    // The new card still shows its prompt: the late answer was not written to the card that took
    // the old one's place.
    EXPECT_EQ(rows(child(screen, "Assignments"), "AssignmentRow", "ResultsLine"),
              QStringList{QStringLiteral("اضغط لعرض من أنجز...")});
    EXPECT_EQ(rows(child(screen, "Assignments"), "AssignmentRow", "AssignmentTitle"),
              QStringList{QStringLiteral("واجب  (1 بطاقة)")}) << "a missing title reads واجب";
}

}  // namespace
