// The mission screen's compact layout: the unit, the maths rows, the answer buttons, the hint box
// and its figure, and a sound layout on the question, the correction and the result.
#include "MissionGameFixture.h"
#include "support/LayoutCheck.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "math/MathTeXLabel.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/SchoolMissionDiagram.h"
#include "quiz/QuizRound.h"

#include <QAbstractButton>
#include <QLabel>

using nlohmann::json;
using Mission = DailyFocusMissionGame;

// The pool has one card that asks for a figure and four that do not, so the tests meet both kinds
// of hint box. The Arabic question with formulas in it also gives the layout checks a long mixed
// text.
class MissionLayoutTest : public MissionGameFixture {
protected:
    void SetUp() override {
        MissionGameFixture::SetUp();
        package_calendars();
        json pool = json::array();
        pool.push_back(card("tri", "4AM", {{"streams", {"bem"}}, {"school_phase_id", "p0"}, {"school_skill", "a"},
                                           {"school_diagram", "thales"},
                                           {"question", "في المثلث $ABC$ لدينا $D$ منتصف $[AB]$ و $E$ منتصف $[AC]$. ما طول $DE$ إذا كان $BC=8$؟"}}));
        for (int i = 0; i < 4; ++i)
            pool.push_back(card("c" + std::to_string(i), "4AM", {{"streams", {"bem"}}, {"school_phase_id", "p0"}, {"school_skill", "s" + std::to_string(i)}}));
        deck(QStringLiteral("4AM_SCHOOL_VARIANTS"), pool);
        write_data(QString::fromLatin1(Mission::SCHOOL_SAVE), R"({"2026-2027/4AM/bem":0})");
    }
    static void expect_sound(const QWidget* root) {
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(root), QStringList());
        // The celebrations float over the page by design.
        QStringList overlaps = LayoutCheck::overlaps(root);
        // Faults are texts that name the widgets involved, so these two are filtered out by name
        // and every other overlap still fails.
        overlaps.removeIf([](const QString& fault) { return fault.contains("ConfettiBurst") || fault.contains("RisingText"); });
        EXPECT_EQ(overlaps, QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(root), QStringList());
    }
};

TEST_F(MissionLayoutTest, CompactUnit) {
    const struct Case {
        double width;
        // The unit is the width over 390 and never less than 1: 412 gives about 1.056 and 1080
        // about 2.77, while 360 and even 200 stay at 1.
        double unit;
    } cases[] = {{280, 1.0}, {360, 1.0}, {390, 1.0}, {412, 412.0 / 390}, {1080, 1080.0 / 390}, {200, 1.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Mission::unit_for(c.width, c.width), c.unit) << c.width;
    EXPECT_NEAR(Mission::unit_for(1080, 1080), 2.77, 0.01);
}

TEST_F(MissionLayoutTest, RowsOfTextAndFormulasReadRightToLeft) {
    auto* mission = open_as<Mission>(Mission::PATH);
    ASSERT_NE(mission, nullptr);
    const struct Case {
        const char* source;
        QStringList pieces;  // from right to left: T text, F formula
        int rows;
    } cases[] = {
        {"نص $a$ نص $b$", {"T", "F", "T", "F"}, 1},
        {"$$x^2$$ يساوي $4$", {"F", "T", "F"}, 1},
        {"سطر أول\n\nسطر $y$", {"T", "T", "F"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        QWidget* block = mission->_school_formatted(QString::fromUtf8(c.source));
        // The block needs a parent, a fixed width and a visible layout before its pieces have real
        // positions, and the order check below reads those positions.
        block->setParent(mission->body());
        block->setFixedWidth(360);
        block->show();
        block->adjustSize();
        const QList<QWidget*> rows = block->findChildren<QWidget*>(QStringLiteral("MathRow"));
        EXPECT_EQ(rows.size(), c.rows);
        QList<QWidget*> pieces;
        for (QWidget* row : rows)
            for (QWidget* w : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) pieces << w;
        // Puts the pieces in reading order: upper row first, then the larger right edge first, so
        // a piece ending at 350 comes before one ending at 200. The row's y is used because a
        // piece's own y is relative to its row.
        std::stable_sort(pieces.begin(), pieces.end(), [](QWidget* a, QWidget* b) {
            const int ya = a->parentWidget()->y(), yb = b->parentWidget()->y();
            return ya != yb ? ya < yb : a->geometry().right() > b->geometry().right();
        });
        QStringList kinds;
        for (QWidget* w : pieces) kinds << (qobject_cast<MathTeXLabel*>(w) ? "F" : "T");
        EXPECT_EQ(kinds, c.pieces);
        for (QWidget* w : pieces)
            if (auto* formula = qobject_cast<MathTeXLabel*>(w)) {
                EXPECT_FALSE(formula->_source.contains(QStringLiteral("$$")));
                // A formula keeps its left-to-right direction although the row around it is read
                // from the right.
                EXPECT_EQ(formula->layoutDirection(), Qt::LeftToRight);
            }
        // The pieces point into the block, so it goes only after the last check on them.
        delete block;
    }
}

TEST_F(MissionLayoutTest, AnswerButtonsAndTheHintBox) {
    auto* mission = open_as<Mission>(Mission::PATH);
    ASSERT_NE(mission, nullptr);
    // Three options are pure formulas and one mixes Arabic with a formula. The round is shown
    // again because the buttons must be built from the new options.
    mission->_rounds.first().insert(QStringLiteral("options"), QStringList{"$5$", "$4$", "نصف $8$", "$16$"});
    mission->_show_round();
    frames(2);
    for (QAbstractButton* b : mission->option_buttons()) {
        auto* formula = b->findChild<MathTeXLabel*>(QStringLiteral("Formula"));
        ASSERT_NE(formula, nullptr);
        // The tooltip is tested for Arabic here: an option without Arabic gets its own formula
        // font, and the mixed one must keep the default.
        EXPECT_EQ(formula->font_override.has_value(), !MathTeXLabel::_has_arabic(b->toolTip())) << b->toolTip().toStdString();
        EXPECT_GE(b->minimumHeight(), mission->_spx(58));
    }
    // The figure shows only where the round asks for it; the hint button on every question.
    for (int i = 0; i < mission->_rounds.size(); ++i) {
        const bool figure = !QuizRound::text(mission->_rounds[i], "school_diagram").isEmpty();
        // Goes to each round directly, without answering the one before; the lock is cleared so
        // that each round is shown as a fresh question.
        mission->_index = i;
        mission->_locked = false;
        mission->_show_round();
        ASSERT_NE(mission->_hint_box, nullptr);
        EXPECT_EQ(mission->_hint_box->findChild<SchoolMissionDiagram*>() != nullptr, figure);
        EXPECT_EQ(mission->_hint_box->findChild<QLabel*>(QStringLiteral("DiagramCaption")) != nullptr, figure);
        auto* hint = mission->_hint_box->findChild<QAbstractButton*>(QStringLiteral("HintButton"));
        ASSERT_NE(hint, nullptr);
        auto* text = mission->_hint_box->findChild<QWidget*>(QStringLiteral("HintText"));
        // isHidden() reads the widget's own state and does not depend on whether its parents are
        // on screen. Two clicks then show the hint and put it away again, and the button's text
        // follows.
        EXPECT_TRUE(text->isHidden());
        hint->click();
        EXPECT_FALSE(text->isHidden());
        EXPECT_EQ(hint->text(), QStringLiteral("إخفاء التلميح"));
        hint->click();
        EXPECT_EQ(hint->text(), QStringLiteral("تلميح يساعدك"));
    }
}

TEST_F(MissionLayoutTest, SoundOnTheQuestionTheCorrectionAndTheResult) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        SCOPED_TRACE(size.width());
        // The size is set before the mission opens, so the page is built for that width from the
        // start.
        stage->resize(size);
        frames(1);
        auto* mission = open_as<Mission>(Mission::PATH);
        ASSERT_NE(mission, nullptr);
        frames(3);
        {
            SCOPED_TRACE("question");
            expect_sound(mission);
        }
        // A wrong answer is given on purpose, as it brings up the correction box. The box comes
        // after the reveal pause, so the wait runs slightly past it.
        answer(mission, false);
        seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
        frames(3);
        ASSERT_NE(mission->_reveal_box, nullptr);
        {
            SCOPED_TRACE("correction");
            expect_sound(mission);
        }
        mission->findChild<QAbstractButton*>(QStringLiteral("NextButton"))->click();
        // Plays the remaining rounds to the end; the ASSERT on _finished makes sure that the last
        // check looks at the result and not at another question.
        play(mission);
        frames(3);
        ASSERT_TRUE(mission->_finished);
        {
            SCOPED_TRACE("result");
            expect_sound(mission);
        }
    }
}
