#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/TestScreens.h"

#include "app/Startup.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/LessonGate.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "lessons/exercises/InputExercise.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A card's model answer, written in TeX, as a pupil types it on a phone: "$\frac{3}{5}$" is
// "3/5", "$12x^{3}-4x$" is "12x^3-4x", "$]-\infty;4]$" is "]-∞;4]", "$0{,}4$" is "0,4",
// "$\sqrt{2}$" is "√2". An empty result marks markup this table does not know, so a new kind of
// answer fails here instead of passing untried.
QString typed_form(const QString& tex) {
    QString s = tex.trimmed();
    if (!s.startsWith(u'$')) return s;  // a word: "صحيح", "خطأ"
    s.remove(u'$');
    const auto group = [](const QString& g) {
        static const QRegularExpression plain(QStringLiteral("^-?√?[0-9A-Za-z.]+$"));
        return plain.match(g).hasMatch() ? g : u'(' + g + u')';
    };
    static const QRegularExpression frac(QStringLiteral(R"(\\frac\{([^{}]*)\}\{([^{}]*)\})"));
    static const QRegularExpression power(QStringLiteral(R"(\^\{([^{}]*)\})"));
    static const QRegularExpression root(QStringLiteral(R"(\\sqrt\{([^{}]*)\})"));
    s.replace(QStringLiteral("{,}"), QStringLiteral(","));  // the decimal comma, as written in class
    s.replace(QStringLiteral("^{\\circ}"), QStringLiteral("°"));
    for (const auto* re : {&root, &power, &frac}) {
        for (QRegularExpressionMatch m = re->match(s); m.hasMatch(); m = re->match(s)) {
            const QString made = re == &frac    ? group(m.captured(1)) + u'/' + group(m.captured(2))
                                 : re == &root ? u'√' + group(m.captured(1))
                                               : u'^' + group(m.captured(1));
            s.replace(m.capturedStart(), m.capturedLength(), made);
        }
    }
    s.replace(QStringLiteral("\\infty"), QStringLiteral("∞"));
    s.replace(QStringLiteral("\\{"), QStringLiteral("{")).replace(QStringLiteral("\\}"), QStringLiteral("}"));
    s.replace(QStringLiteral("\\left"), QString()).replace(QStringLiteral("\\right"), QString());
    s.remove(u' ');
    return s.contains(u'\\') ? QString() : s;
}

struct Module {
    const char* lesson;  // packaged lessons/<lesson>.json
    const char* bank;    // its practice's bank, read here to know every card the run must give
    const char* level;
    const char* stream;  // one the module is open to
};

// How a failing case names itself.
void PrintTo(const Module& m, std::ostream* os) { *os << m.lesson << " (" << m.stream << ")"; }

// The lesson overlay a pupil of the year opens, over the home hub, on the packaged files.
class PackagedPracticeTest : public StageFixture, public ::testing::WithParamInterface<Module> {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        register_test_screens({"ui/MainMenu"});
        Services::add(QStringLiteral("Audio"), &audio);
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))->set_identity("Amina", GetParam().level, GetParam().stream);
        stage->show();
        ASSERT_EQ(nav()->change_scene(QStringLiteral("ui/MainMenu")), NavStatus::Success);
        frames(2);
    }
    BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    // The bank's typed-answer cards, in file order.
    static std::vector<json> typed_cards(const char* bank) {
        QFile f(source_path(QStringLiteral("data/flashcards/%1.json").arg(QLatin1String(bank))));
        std::vector<json> out;
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const json& card : json::parse(f.readAll().toStdString(), nullptr, false))
            if (card.is_object() && card.value("validation", "") == "input") out.push_back(card);
        return out;
    }

    FakeAudio audio;
};

TEST_P(PackagedPracticeTest, EveryCardSolvedWithItsModelAnswer) {
    const Module& module = GetParam();
    const std::vector<json> bank = typed_cards(module.bank);
    ASSERT_GE(bank.size(), 8u) << module.bank;

    QWidget* host = stage->current_screen();
    QPointer<LessonGate> gate = qobject_cast<LessonGate*>(ScreenRegistry::instance().instantiate(LessonGate::PATH));
    ASSERT_NE(gate, nullptr);
    gate->setParent(host);
    gate->setGeometry(host->rect());
    gate->show();
    gate->raise();
    gate->open(QString::fromLatin1(module.lesson), QString(), true);
    frames(2);
    // The back key leaves the guided presenter for the reading view and its practice button.
    seconds(0.25);
    nav()->go_back();
    seconds(1.0);
    ASSERT_TRUE(gate && gate->reader());
    auto* practice = gate->reader()->findChild<QAbstractButton*>(QStringLiteral("PracticeButton"));
    ASSERT_TRUE(practice && practice->isVisible());
    practice->click();
    frames(2);
    ModuleFlow* flow = gate->flow();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->card_count(), int(bank.size())) << "the run leaves out cards of the bank";

    for (size_t i = 0; i < bank.size(); ++i) {
        const json& card = bank[i];
        const std::string id = card.value("id", "");
        SCOPED_TRACE(id);
        InputExercise* exercise = flow->exercise();
        ASSERT_NE(exercise, nullptr);
        ASSERT_EQ(exercise->card().value("id", ""), id);
        const QString typed = typed_form(QString::fromStdString(card.value("answer", "")));
        ASSERT_FALSE(typed.isEmpty()) << "no answer a pupil can type: " << card.value("answer", "");
        QLineEdit* field = exercise->answer_input();
        field->setFocus();
        for (const QChar c : typed)  // key by key, as a phone's keyboard sends them (Arabic and ∞ too)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        ASSERT_EQ(field->text(), typed);
        exercise->findChild<QAbstractButton*>(QStringLiteral("SubmitButton"))->click();
        ASSERT_EQ(flow->wrong_attempts(), 0) << "graded wrong: " << typed.toStdString();
        ASSERT_EQ(flow->correct(), int(i) + 1) << "not graded correct: " << typed.toStdString();
        seconds(ModuleFlow::NEXT_DELAY + 0.1);
    }

    QWidget* page = gate->result_page();
    ASSERT_NE(page, nullptr) << "the practice did not reach its end";
    auto* score = page->findChild<QLabel*>(QStringLiteral("ResultScore"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(), LessonGate::SCORE.arg(int(bank.size())).arg(int(bank.size())));
}

// One module of each year, on answer kinds that differ: reduced fractions and true or false,
// solution sets and intervals to infinity, expressions in x and a negative fraction, points.
INSTANTIATE_TEST_SUITE_P(
    OneModuleAYear, PackagedPracticeTest,
    ::testing::Values(Module{"4AM_MATH_M1_LESSON", "ported/4AM_M1", "4AM", "common_core"},
                      Module{"1AS_MATH_M4_LESSON", "ported/1AS_M4", "1AS", "letters_core"},
                      Module{"2AS_MATH_M3_LESSON", "ported/2AS_M3", "2AS", "technical_math"},
                      Module{"3AS_MATH_M6_LESSON", "ported/3AS_M6", "3AS", "experimental_sciences"}),
    [](const ::testing::TestParamInfo<Module>& info) { return std::string(info.param.level); });

}  // namespace
