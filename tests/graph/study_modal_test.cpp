// The full function study on the calculator screen: its buttons, what it needs typed, the page it
// builds for an interval (domain, table, summary, sections), the interval's bounds and its two
// toggles to infinity, the caches of one opening, the tangent, f′ into g, closing by the button
// and the back key, and the layout in both modes at three sizes.
#include "CalculatorFixture.h"
#include "ModalText.h"
#include "support/LayoutCheck.h"

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ZoomView.h"
#include "graph/ExprParser.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/GraphCanvas.h"
#include "graph/PinchPanZoom.h"
#include "graph/SignVarTableCanvas.h"
#include "math/MathTeXLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Calc = GraphCalculatorGame;

// The tests share one way in: study() types a function, presses its button, and may then type
// bounds and refresh; the helpers after it read the page back from the screen's own members. A
// refresh can leave old lines queued for deletion beside the new ones, so the readers skip queued
// widgets; otherwise old and new lines would be read together.
class StudyModalTest : public CalculatorFixture {
protected:
    // A null bound leaves its field as the opening filled it, which may be the interval of an
    // earlier opening, since that is kept. The refresh comes once, after both fields are set, so
    // that the first bound is not studied against an outdated second one.
    void study(const char* f, const char* a = nullptr, const char* b = nullptr) {
        calc->f_input()->setText(QString::fromUtf8(f));
        press(calc, "GraphStudy_f");
        frames(2);
        ASSERT_NE(calc->_st_layer, nullptr) << f;
        if (a) calc->_st_in_a->setText(QString::fromUtf8(a));
        if (b) calc->_st_in_b->setText(QString::fromUtf8(b));
        if (a || b) calc->_refresh_study2();
    }
    // The click is sent straight to the button, so it works on the main screen's buttons even
    // while a study lies over them. A null root fails with the button's name just as a missing
    // button does.
    void press(QWidget* root, const char* name) {
        auto* b = root ? root->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Counted from the children and not from _st_layer, which can point to one page at most and
    // would hide a second one left open.
    int open_layers() const {
        int open = 0;
        for (Layer* layer : calc->findChildren<Layer*>(QStringLiteral("GraphStudyModal")))
            open += Node::is_queued_for_deletion(layer) ? 0 : 1;
        return open;
    }
    // The formula sources of a box's live lines, one per line.
    static QString sources(const QWidget* box) {
        // A line is dropped also when its direct parent is queued, because the mark may sit on the
        // parent alone. A null box gives an empty string.
        QStringList lines;
        if (box)
            for (const MathTeXLabel* line : box->findChildren<MathTeXLabel*>())
                if (!Node::is_queued_for_deletion(line) && !Node::is_queued_for_deletion(line->parentWidget())) lines << line->_source;
        return lines.join(QLatin1Char('\n'));
    }
    static int live_children(const QWidget* box) {
        int n = 0;
        for (const QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            n += Node::is_queued_for_deletion(child) ? 0 : 1;
        return n;
    }
    // The first and last break are the ends of the studied interval, so front() and back() give
    // the bounds the table really used.
    std::vector<double> columns() const {
        std::vector<double> xs;
        for (const StudyBreak& e : calc->_st_table->breaks) xs.push_back(e.x);
        return xs;
    }
    QString summary() const { return plain_of(calc->_st_summary); }
    int clicks() const { return int(audio.log.count(QStringLiteral("sfx:click"))); }
};

TEST_F(StudyModalTest, TheTwoButtonsSitUnderThePlotAndAboveTheIntegralButtons) {
    auto* f = calc->findChild<QAbstractButton*>(QStringLiteral("GraphStudy_f"));
    auto* g = calc->findChild<QAbstractButton*>(QStringLiteral("GraphStudy_g"));
    ASSERT_TRUE(f && g);
    EXPECT_EQ(f->text(), QStringLiteral("📈  دراسة تغيّرات f(x)"));
    EXPECT_EQ(g->text(), QStringLiteral("📈  دراسة تغيّرات g(x)"));
    EXPECT_GE(f->minimumHeight(), 56);
    EXPECT_EQ(f->font().pixelSize(), 19);
    const int plot = calc->findChild<QWidget*>(QStringLiteral("GraphPlotPanel"))->mapTo(calc, QPoint()).y();
    const int integral = calc->findChild<QWidget*>(QStringLiteral("GraphIntegral_f"))->mapTo(calc, QPoint()).y();
    EXPECT_LT(plot, f->mapTo(calc, QPoint()).y());
    EXPECT_LT(f->mapTo(calc, QPoint()).y(), g->mapTo(calc, QPoint()).y());
    EXPECT_LT(g->mapTo(calc, QPoint()).y(), integral);
}

// With f′ = 2x and f″ = 2 the whole page can be checked by hand: roots at -2 and 2, a critical
// point at 0, no excluded point, and so one domain piece and a hidden interval line.
TEST_F(StudyModalTest, OpensOverTheScreenWithItsPartsInOrderForXSquaredMinusFour) {
    study("x^2 - 4");
    Layer* layer = calc->_st_layer;
    EXPECT_EQ(layer->number(), Calc::STUDY_LAYER);
    EXPECT_EQ(plain_of(layer->findChild<QLabel*>(QStringLiteral("ModalTitle"))), QStringLiteral("دراسة تغيّرات f(x)"));
    EXPECT_EQ(layer->findChild<QLabel*>(QStringLiteral("ModalTitle"))->font().pixelSize(), 22);
    EXPECT_EQ(layer->findChild<QAbstractButton*>(QStringLiteral("ModalClose"))->text(), QStringLiteral("إغلاق"));
    EXPECT_EQ(calc->_st_in_a->text(), QStringLiteral("-10"));
    EXPECT_EQ(calc->_st_in_b->text(), QStringLiteral("10"));
    // Top to bottom as a pupil reads it.
    const char* order[] = {"StudyZoomHint", "StudyZoomRow", "StudyFunction", "StudyDomain", "StudyIntro", "StudyBounds",
                           "StudyAnalyse", "StudyToggles", "StudyPlotCaption", "StudyCanvas", "StudyPrimes",
                           "StudyTableHeading", "SignVarTableCanvas", "StudySummary", "StudyStepsHeading", "StudySteps",
                           "StudyTangentCaption", "StudyPointRow", "StudyTangent", "StudyPrimeToG", "StudyLimitsHeading",
                           "StudyLimits", "StudyAsymptotesHeading", "StudyAsymptotes", "StudyToggleAsymptotes",
                           "StudyContinuityHeading", "StudyContinuity"};
    // Starts below zero so that a first widget at the very top passes; each later one must lie
    // strictly lower than the one before.
    int last = -1;
    for (const char* name : order) {
        auto* w = layer->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        const int y = w->mapTo(layer, QPoint()).y();
        EXPECT_GT(y, last) << name;
        last = y;
    }
    // Five columns: the bounds, both roots and the critical point; no study-interval line.
    EXPECT_EQ(columns(), (std::vector<double>{-10, -2, 0, 2, 10}));
    EXPECT_TRUE(calc->_st_interval_line->isHidden());
    EXPECT_TRUE(calc->_st_warn->isHidden());
    EXPECT_TRUE(summary().contains(QStringLiteral("جذور f (f=0): x=-2   x=2")));
    EXPECT_TRUE(summary().contains(QStringLiteral("نقاط حرجة (f′=0): x=0")));
    EXPECT_FALSE(summary().contains(QStringLiteral("نقاط انقطاع")));
    EXPECT_TRUE(calc->_st_func_line->_source.startsWith(QStringLiteral("$f(x) = ")));
    EXPECT_TRUE(calc->_st_func_line->_source.contains(QStringLiteral("$f^{\\prime}(x) = 2")));
    EXPECT_EQ(calc->_st_domain_line->_source, QStringLiteral("مجموعة التعريف:  $D_{f} = \\mathbb{R}$"));
    EXPECT_TRUE(calc->_st_prime_line->_source.contains(QStringLiteral("f^{\\prime\\prime}(x) = 2$")));
    // The steps end on the derivative; its own plot carries f alone, two fingers left to the page.
    EXPECT_TRUE(sources(calc->_st_steps).startsWith(QStringLiteral("1) ")));
    // Built from _st_fp by the formatter itself, so the check ties the last step to the derivative
    // the screen uses, not to one spelling of it.
    EXPECT_TRUE(sources(calc->_st_steps).endsWith(QStringLiteral("⇒ $f^{\\prime}(x) = ") +
                                                  ExprParser::expr_to_latex(calc->_st_fp) + QStringLiteral("$")));
    ASSERT_NE(calc->_st_canvas, nullptr);
    EXPECT_FALSE(calc->_st_canvas->pinch_zoom_enabled);
    EXPECT_GE(calc->_st_canvas->minimumHeight(), 360);
    EXPECT_EQ(calc->_st_canvas->g_tree, nullptr);
    EXPECT_EQ(calc->page_zoom(), calc->_st_pinch.data());
    EXPECT_FALSE(sources(calc->_st_limits).isEmpty());
    EXPECT_FALSE(sources(calc->_st_cont).isEmpty());
    EXPECT_FALSE(sources(calc->_st_tangent).isEmpty());
}

// The third row equals x + 1 + 2/(x - 1): its derivative vanishes where x² - 2x - 1 = 0, at 1 ±
// √2, and its numerator has no real root. Far out it nears the line y = x + 1, so it has a
// vertical asymptote at 1 but no horizontal one.
TEST_F(StudyModalTest, EachFunctionGetsItsColumnsSummaryAndAsymptotes) {
    const struct {
        const char* f;
        std::vector<double> xs;
        const char* domain;     // the domain line's formula
        bool interval_line;     // shown for several pieces or an excluded point
        const char* summary;    // a line the summary holds
        std::vector<double> vertical, horizontal;
    } rows[] = {
        {"1/x", {-10, 0, 10}, "\\mathbb{R} \\setminus \\{0\\}", true, "نقاط انقطاع (‖): x=0", {0}, {0}},
        {"x^2", {-10, 0, 10}, "\\mathbb{R}", false, "جذور f (f=0): x=0", {}, {}},
        {"(x^2+1)/(x-1)", {-10, 1 - std::sqrt(2.0), 1, 1 + std::sqrt(2.0), 10}, "\\mathbb{R} \\setminus \\{1\\}", true,
         "لا جذور داخل المجال.", {1}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        // Each row opens its study over the one before without closing it, so this also checks
        // that a new opening replaces the columns and both asymptote caches.
        study(row.f);
        ASSERT_EQ(columns().size(), row.xs.size());
        for (size_t i = 0; i < row.xs.size(); ++i) EXPECT_NEAR(columns()[i], row.xs[i], 1e-6) << i;
        EXPECT_EQ(calc->_st_domain_line->_source,
                  QStringLiteral("مجموعة التعريف:  $D_{f} = ") + QString::fromUtf8(row.domain) + QStringLiteral("$"));
        EXPECT_EQ(!calc->_st_interval_line->isHidden(), row.interval_line);
        EXPECT_TRUE(summary().contains(QString::fromUtf8(row.summary))) << summary().toStdString();
        EXPECT_EQ(calc->_asym_v_cache, row.vertical);
        EXPECT_EQ(calc->_asym_h_cache, row.horizontal);
        for (double v : row.vertical)
            EXPECT_TRUE(sources(calc->_st_asym).contains(QStringLiteral("$x = %1$").arg(v))) << sources(calc->_st_asym).toStdString();
        for (double h : row.horizontal) EXPECT_TRUE(sources(calc->_st_asym).contains(QStringLiteral("y = %1$").arg(h)));
    }
    // 1/x: two pieces on the interval line, the pole's column, both sides' limits at 0.
    study("1/x");
    // Brackets turned outward mark excluded ends: 0 belongs to neither piece, while -10 and 10
    // belong to theirs.
    EXPECT_EQ(calc->_st_interval_line->_source,
              QStringLiteral("مجال الدراسة:  $[-10 \\;;\\; 0[ \\cup ]0 \\;;\\; 10]$"));
    ASSERT_EQ(calc->_st_table->breaks.size(), 3u);
    EXPECT_TRUE(calc->_st_table->breaks[1].pole);
    // x²: its root and its critical point are one column with both flags.
    study("x^2");
    ASSERT_EQ(calc->_st_table->breaks.size(), 3u);
    // Three columns in all: if the root and the critical point at 0 were not merged there would be
    // four.
    EXPECT_TRUE(calc->_st_table->breaks[1].root && calc->_st_table->breaks[1].crit);
}

// ln(x) lives on x > 0, so [-5 ; -1] has no point in common with it. The parts that depend on the
// interval are emptied; the tangent depends on x₀ instead and stays.
TEST_F(StudyModalTest, AnIntervalOutsideTheDomainWarnsEmptiesTheSectionsAndKeepsPlotsAndTangent) {
    study("ln(x)");
    // Taken before the bounds change, because the plot must keep this view rather than move to an
    // interval where f has no value.
    const double cx = calc->canvas()->cx, half = calc->canvas()->x_half;
    const int tangent_lines = live_children(calc->_st_tangent);
    ASSERT_GT(tangent_lines, 0);
    calc->_st_in_a->setText(QStringLiteral("-5"));
    calc->_st_in_b->setText(QStringLiteral("-1"));
    calc->_refresh_study2();
    frames(1);
    ASSERT_FALSE(calc->_st_warn->isHidden());
    EXPECT_EQ(calc->_st_warn->text(), QStringLiteral("⚠ لا يتقاطع المجال المطلوب مع مجموعة تعريف f. اختر مجالاً يلتقي D_f."));
    EXPECT_TRUE(calc->_st_interval_line->isHidden());
    EXPECT_TRUE(calc->_st_table->table().placeholder);
    EXPECT_TRUE(summary().isEmpty());
    EXPECT_TRUE(calc->_st_prime_line->_source.isEmpty());
    for (QWidget* section : {calc->_st_steps.data(), calc->_st_limits.data(), calc->_st_asym.data(), calc->_st_cont.data()})
        EXPECT_EQ(live_children(section), 0) << section->objectName().toStdString();
    EXPECT_DOUBLE_EQ(calc->canvas()->cx, cx);
    EXPECT_DOUBLE_EQ(calc->canvas()->x_half, half);
    EXPECT_EQ(live_children(calc->_st_tangent), tangent_lines);
    // A meeting interval brings everything back.
    calc->_st_in_b->setText(QStringLiteral("3"));
    // a is still -5: [-5 ; 3] meets the domain in ]0 ; 3], and a partial overlap is enough.
    calc->_refresh_study2();
    EXPECT_TRUE(calc->_st_warn->isHidden());
    EXPECT_FALSE(calc->_st_table->table().placeholder);
    EXPECT_GT(live_children(calc->_st_limits), 0);
}

// A b at or below a becomes a + 1 and is written back: "-20" against -10 turns into -9, and equal
// bounds 4 and 4 become 4 and 5. Field a stays as typed in each row. Unreadable text gives -10 and
// 10 without touching the fields.
TEST_F(StudyModalTest, BoundsAreReadAsAPupilTypesThemAndBNeverFallsBelowA) {
    study("x^3 - 3x");
    const struct {
        const char* a;
        const char* b;
        double want_a, want_b;
        const char* shown_b;  // input b afterwards
    } rows[] = {
        {"-10", "-20", -10, -9, "-9"},            // b ≤ a: a + 1, written back
        {"−2،5", "3,5", -2.5, 3.5, "3,5"},       // the minus sign and both commas
        {"abc", "", -10, 10, ""},               // unreadable: the defaults, the fields untouched
        {"4", "4", 4, 5, "5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.a);
        calc->_st_in_a->setText(QString::fromUtf8(row.a));
        calc->_st_in_b->setText(QString::fromUtf8(row.b));
        calc->_refresh_study2();
        EXPECT_DOUBLE_EQ(calc->_st_a, row.want_a);
        EXPECT_DOUBLE_EQ(calc->_st_b, row.want_b);
        EXPECT_EQ(calc->_st_in_a->text(), QString::fromUtf8(row.a));
        EXPECT_EQ(calc->_st_in_b->text(), QString::fromUtf8(row.shown_b));
        EXPECT_DOUBLE_EQ(columns().front(), row.want_a);
        EXPECT_DOUBLE_EQ(columns().back(), row.want_b);
    }
    // Enter in a bound refreshes too.
    calc->_st_in_a->setText(QStringLiteral("-1"));
    calc->_st_in_b->setText(QStringLiteral("1"));
    // No refresh is called here, so the new columns can only come from the field's own signal. f′
    // = 3x² - 3 vanishes at -1 and 1 as well, so critical points fall on both bounds and the ends
    // must still be exactly those.
    emit calc->_st_in_b->returnPressed();
    EXPECT_EQ(columns().front(), -1.0);
    EXPECT_EQ(columns().back(), 1.0);
}

TEST_F(StudyModalTest, HugeBoundsGiveAPageThatStaysInItsWidth) {
    study("1/x");
    // The rows strain different things: a bound so large that adding 1 changes nothing, an
    // interval of width 2e300, one barely wider than the pole inside it, one starting on the pole,
    // and one only 0.5 wide a million away from zero.
    const struct {
        const char* a;
        const char* b;
    } rows[] = {{"1e300", "5"}, {"-1e300", "1e300"}, {"-1e-300", "1e-300"}, {"0", "1e-12"}, {"-1e6", "-999999.5"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.a);
        calc->_st_in_a->setText(QString::fromUtf8(row.a));
        calc->_st_in_b->setText(QString::fromUtf8(row.b));
        calc->_refresh_study2();
        frames(4);
        // 1e300 + 1 is 1e300: an interval of no width meets no domain and gets the warning.
        if (calc->_st_warn->isHidden()) {
            ASSERT_GE(columns().size(), 2u);
            EXPECT_LT(columns().front(), columns().back());
            for (const double x : columns()) EXPECT_TRUE(std::isfinite(x));
        } else {
            EXPECT_TRUE(calc->_st_table->table().placeholder);
        }
        EXPECT_TRUE(std::isfinite(calc->canvas()->cx));
        EXPECT_EQ(LayoutCheck::cut_off(calc->_st_layer), QStringList());
    }
}

TEST_F(StudyModalTest, MinusInfinityMakesAReadOnlyBoundKeepsFarExcludedPointsAndComesBackToTheLastA) {
    // An excluded point at −30, beyond the plots' −20.
    study("1/(x+30)", "-4", "6");
    calc->_st_neg_btn->click();
    EXPECT_TRUE(calc->_st_neg_inf);
    EXPECT_TRUE(calc->_st_in_a->isReadOnly());
    EXPECT_EQ(calc->_st_in_a->text(), QStringLiteral("−∞"));
    // The toggle changes what the field shows, not the stored bound: -4 has to survive so that the
    // toggle can bring it back.
    EXPECT_DOUBLE_EQ(calc->_st_a, -4);
    EXPECT_TRUE(sources(calc->_st_limits).contains(QStringLiteral("-30"))) << sources(calc->_st_limits).toStdString();
    EXPECT_TRUE(sources(calc->_st_asym).contains(QStringLiteral("$x = -30$")));
    EXPECT_TRUE(sources(calc->_st_cont).contains(QStringLiteral("-30")));
    EXPECT_EQ(calc->_asym_v_cache, std::vector<double>{-30});
    EXPECT_FALSE(calc->_st_interval_line->isHidden());
    EXPECT_EQ(columns().back(), 6.0);
    // Off again: the last finite a, editable; the far point leaves the sections.
    calc->_st_neg_btn->click();
    EXPECT_FALSE(calc->_st_in_a->isReadOnly());
    EXPECT_EQ(calc->_st_in_a->text(), QStringLiteral("-4"));
    EXPECT_EQ(columns().front(), -4.0);
    EXPECT_FALSE(sources(calc->_st_asym).contains(QStringLiteral("$x = -30$")));
    // +∞ keeps a bound just typed on the other side.
    calc->_st_in_a->setText(QStringLiteral("-2"));
    // The -2 was typed but not yet refreshed, and the last studied a is -4; pressing the toggle
    // has to read the other field or the typed value would be lost.
    calc->_st_pos_btn->click();
    EXPECT_EQ(calc->_st_in_a->text(), QStringLiteral("-2"));
    EXPECT_EQ(calc->_st_in_b->text(), QStringLiteral("+∞"));
    EXPECT_EQ(columns().front(), -2.0);
    EXPECT_TRUE(calc->_st_table->pos_inf);
}

TEST_F(StudyModalTest, ABoundBeyondTheOpenSidesStandInKeepsItsValue) {
    study("x + 30");
    // An open side is drawn at least 20 from zero, or 20 beyond the other bound if that lies past
    // this point: -30 - 20 = -50 and 25 + 20 = 45, whereas a b of 5 leaves the left end at -20.
    const struct {
        bool neg, pos;
        const char* a;
        const char* b;
        double first, last;  // the table's end columns; an open end stands at least this far out
    } rows[] = {
        {true, false, "", "-30", -50, -30},  // ]−∞ ; −30]
        {false, true, "25", "", 25, 45},     // [25 ; +∞[
        {true, false, "", "5", -20, 5},      // within the stand-ins: as before
        {true, true, "", "", -20, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.b);
        // Both toggles go off before typing, since an open side shows an infinity sign in a
        // read-only field; they are set after the typed bounds are in place.
        calc->_on_st_neg_inf(false);
        calc->_on_st_pos_inf(false);
        calc->_st_in_a->setText(QString::fromUtf8(row.a));
        calc->_st_in_b->setText(QString::fromUtf8(row.b));
        calc->_on_st_neg_inf(row.neg);
        calc->_on_st_pos_inf(row.pos);
        ASSERT_GE(columns().size(), 2u);
        // An open end may stand further out, beyond a root the far search found (−30 here).
        if (row.neg) EXPECT_LE(columns().front(), row.first);
        else EXPECT_DOUBLE_EQ(columns().front(), row.first);
        if (row.pos) EXPECT_GE(columns().back(), row.last);
        else EXPECT_DOUBLE_EQ(columns().back(), row.last);
        if (!row.neg) EXPECT_EQ(calc->_st_in_a->text(), QString::fromUtf8(row.a));
        if (!row.pos) EXPECT_EQ(calc->_st_in_b->text(), QString::fromUtf8(row.b));
    }
}

// The finite b is kept beneath the toggle: 4 is typed, +∞ covers it, and after closing, reopening
// and switching the toggle off, 4 is back.
TEST_F(StudyModalTest, ReopeningKeepsTheIntervalAndTheToggles) {
    study("x^2", "-3", "4");
    calc->_st_pos_btn->click();
    press(calc->_st_layer, "ModalClose");
    frames(2);
    EXPECT_EQ(calc->_st_layer, nullptr);
    study("x^3");
    EXPECT_EQ(calc->_st_in_a->text(), QStringLiteral("-3"));
    EXPECT_EQ(calc->_st_in_b->text(), QStringLiteral("+∞"));
    EXPECT_TRUE(calc->_st_pos_btn->isChecked());
    EXPECT_FALSE(calc->_st_neg_btn->isChecked());
    EXPECT_EQ(columns().front(), -3.0);
    calc->_st_pos_btn->click();
    EXPECT_EQ(calc->_st_in_b->text(), QStringLiteral("4"));
}

// A name without its argument, such as "sin", fails to parse, and just the start of that status is
// compared, so the message after it is free to change. A g of blanks counts as empty, even with a
// valid f beside it.
TEST_F(StudyModalTest, AnEmptyOrUnreadableFunctionOpensNothing) {
    const struct {
        const char* f;
        const char* g;
        const char* button;
        const char* status;  // the status line starts with it
    } rows[] = {
        {"", "", "GraphStudy_f", "⚠ أدخِل دالة f(x) أولاً"},
        {"x", "  ", "GraphStudy_g", "⚠ أدخِل دالة g(x) أولاً"},
        {"sin", "", "GraphStudy_f", "⚠ f: "},
        {"x", "cos", "GraphStudy_g", "⚠ g: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        calc->f_input()->setText(QString::fromUtf8(row.f));
        calc->g_input()->setText(QString::fromUtf8(row.g));
        press(calc, row.button);
        frames(1);
        EXPECT_EQ(calc->_st_layer, nullptr);
        EXPECT_TRUE(calc->status()->text().startsWith(QString::fromUtf8(row.status))) << calc->status()->text().toStdString();
        EXPECT_EQ(calc->status_tint(), Calc::C_ERR);
    }
}

TEST_F(StudyModalTest, TwoPressesInOneFrameOpenOneModalAndTheBackKeyClosesIt) {
    calc->f_input()->setText(QStringLiteral("1/x"));
    press(calc, "GraphStudy_f");
    // No frame runs between the presses, so the second arrives before work the first left for the
    // end of the frame is done.
    press(calc, "GraphStudy_f");
    frames(2);
    EXPECT_EQ(open_layers(), 1);
    seconds(0.3);
    // Drops the sounds of opening, so the total below covers the closing and the Enter together:
    // one click.
    audio.log.clear();
    // The back key is handled at the end of the frame: an Enter in a bound before then still
    // refreshes, and the page closes after it.
    nav()->go_back();
    calc->_st_in_a->setText(QStringLiteral("2"));
    emit calc->_st_in_a->returnPressed();
    frames(3);
    EXPECT_EQ(calc->_st_layer, nullptr);
    EXPECT_EQ(open_layers(), 0);
    EXPECT_EQ(stage->current_screen(), calc);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(calc->page_zoom(), nullptr);
    EXPECT_DOUBLE_EQ(calc->_st_a, 2);
    // Closed: nothing refreshes any more.
    const double cx = calc->canvas()->cx;
    // The page's fields and labels are gone by now, so each of these entry points has to notice
    // that before it touches them or the main plot.
    calc->_refresh_study2();
    calc->_eval_study_point();
    calc->_on_st_neg_inf(true);
    EXPECT_DOUBLE_EQ(calc->canvas()->cx, cx);
    calc->_on_st_neg_inf(false);
}

TEST_F(StudyModalTest, ClosingLeavesTheAsymptoteLinesAndTheStudyViewOnTheMainPlot) {
    study("1/x", "-4", "8");
    // The centre of [-4 ; 8] is (-4 + 8) / 2 = 2, which is checked last; closing must not return
    // the plot to its earlier view.
    const double cx = calc->canvas()->cx, half = calc->canvas()->x_half;
    press(calc->_st_layer, "ModalClose");
    frames(2);
    EXPECT_EQ(calc->_st_layer, nullptr);
    EXPECT_EQ(calc->_st_canvas, nullptr);
    EXPECT_TRUE(calc->canvas()->overlays()._asym_on);
    EXPECT_EQ(calc->canvas()->overlays()._asym_v, std::vector<double>{0});
    EXPECT_EQ(calc->canvas()->overlays()._asym_h, std::vector<double>{0});
    EXPECT_DOUBLE_EQ(calc->canvas()->cx, cx);
    EXPECT_DOUBLE_EQ(calc->canvas()->x_half, half);
    // The study fitted the main plot to its interval.
    EXPECT_NEAR(cx, 2.0, 1e-9);
}

TEST_F(StudyModalTest, TheDomainAndStepsAreComputedOncePerOpening) {
    study("sqrt(x)");
    // The cache remembers the tree it was worked out for; as long as _st_f is that tree, a refresh
    // reuses it.
    EXPECT_EQ(calc->_st_dom_for, calc->_st_f);
    // A marked cache shows through a refresh of the same opening ...
    Domain marked(1);
    // [2 ; 3[ could not be the domain of √x, so if it still shows after a refresh, the cache was
    // used and nothing was computed again.
    marked[0].lo = 2;
    marked[0].hi = 3;
    marked[0].lo_open = false;
    calc->_st_dom_cache = marked;
    calc->_st_dsteps_cache = QStringList{QStringLiteral("خطوة")};
    calc->_refresh_study2();
    EXPECT_EQ(calc->_st_domain_line->_source, QStringLiteral("مجموعة التعريف:  $D_{f} = [2 \\;;\\; 3[$"));
    EXPECT_TRUE(sources(calc->_st_steps).startsWith(QStringLiteral("1) خطوة\n⇒ ")));
    // ... and a new opening of the same text parses and computes again.
    const Expr first = calc->_st_f;
    calc->_close_study();
    study("sqrt(x)");
    // The text is the same but the tree is a new one, and that is what makes the old cache stale;
    // otherwise the planted [2 ; 3[ would show again.
    EXPECT_NE(calc->_st_f, first);
    EXPECT_EQ(calc->_st_dom_for, calc->_st_f);
    EXPECT_EQ(calc->_st_domain_line->_source, QStringLiteral("مجموعة التعريف:  $D_{f} = [0 \\;;\\; +\\infty[$"));
}

// f′ = 3x², so f′(2) = 12 and both -1 and 1 give 3; the point inside the brackets is what tells
// the last two apart. The three ways in are Enter, the button and a direct call.
TEST_F(StudyModalTest, TheTangentFollowsTheTypedPoint) {
    study("x^3");
    calc->_st_x0->setText(QStringLiteral("2"));
    emit calc->_st_x0->returnPressed();
    EXPECT_TRUE(sources(calc->_st_tangent).contains(QStringLiteral("$f^{\\prime}(2) = 12$"))) << sources(calc->_st_tangent).toStdString();
    calc->_st_x0->setText(QStringLiteral("−1"));
    press(calc->_st_layer, "StudyEvaluate");
    EXPECT_TRUE(sources(calc->_st_tangent).contains(QStringLiteral("$f^{\\prime}(-1) = 3$")));
    calc->_st_x0->setText(QStringLiteral("?"));  // unreadable: x₀ = 1
    calc->_eval_study_point();
    EXPECT_TRUE(sources(calc->_st_tangent).contains(QStringLiteral("$f^{\\prime}(1) = 3$")));
}

// In the first row f = x³ gives g(2) = 3·2² = 12. In the second g itself is studied, so its text
// sin(x) is overwritten by cos(x), with cos(0) = 1, while f stays x.
TEST_F(StudyModalTest, PuttingTheDerivativeIntoGClosesAndPlotsBoth) {
    const struct {
        const char* f;
        const char* g;
        const char* button;
        const char* letter;
        double x, derivative;  // the plotted g at x
    } rows[] = {
        {"x^3", "", "GraphStudy_f", "f", 2, 12},
        {"x", "sin(x)", "GraphStudy_g", "g", 0, 1},  // g studied: g receives g′
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.f);
        calc->f_input()->setText(QString::fromUtf8(row.f));
        calc->g_input()->setText(QString::fromUtf8(row.g));
        press(calc, row.button);
        frames(2);
        ASSERT_NE(calc->_st_layer, nullptr);
        EXPECT_EQ(calc->_st_layer->findChild<QAbstractButton*>(QStringLiteral("StudyPrimeToG"))->text(),
                  QStringLiteral("▲ ضع ") + QString::fromUtf8(row.letter) + QStringLiteral("′(x) في g(x) وارسمها"));
        // Taken before the press, because that closes the study the derivative belongs to.
        const Expr prime = calc->_st_fp;
        press(calc->_st_layer, "StudyPrimeToG");
        frames(2);
        EXPECT_EQ(calc->_st_layer, nullptr);
        EXPECT_EQ(calc->g_input()->text(), ExprParser::expr_to_string(prime));
        ASSERT_NE(calc->canvas()->g_tree, nullptr);
        ASSERT_NE(calc->canvas()->f_tree, nullptr);
        EXPECT_NEAR(ExprParser::eval(calc->canvas()->g_tree, row.x), row.derivative, 1e-9);
        EXPECT_EQ(calc->status()->text(),
                  QStringLiteral("✓ تم وضع مشتقة ") + QString::fromUtf8(row.letter) + QStringLiteral("(x) في g(x) وتمثيلها."));
        EXPECT_EQ(calc->status_tint(), Calc::C_INFO);
    }
    EXPECT_EQ(calc->g_input()->text(), QStringLiteral("cos(x)"));
}

TEST_F(StudyModalTest, ControlsTextColoursAndThePageZoom) {
    study("x^2");
    for (QAbstractButton* b : calc->_st_layer->findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(b->text().toStdString());
        // The checkable buttons are the toggles, held to one fixed minimum width; the rest must
        // offer a finger at least 88 by 48 pixels.
        if (b->isCheckable()) {
            EXPECT_EQ(b->minimumWidth(), 192);
        } else {
            EXPECT_GE(b->minimumHeight(), 48);
            EXPECT_GE(b->minimumWidth(), 88);
        }
    }
    const struct {
        bool light, secondary;
        QColor want;
    } inks[] = {
        {true, false, QColor(0x25, 0x2D, 0x3D)},
        {true, true, QColor(0x51, 0x59, 0x6B)},
        {false, false, QColor(0xF4, 0xF8, 0xFD)},
        {false, true, QColor(0xB3, 0xC6, 0xDC)},
    };
    for (const auto& ink : inks) {
        // No frame is run after the switch: frames would rebuild the screen and leave calc and the
        // open page behind. The colour function reads the mode at once, so none is needed.
        palette->set_light(ink.light);
        EXPECT_EQ(calc->_study_text_color(ink.secondary), ink.want) << ink.light << ink.secondary;
    }
    palette->set_light(true);
    QWidget* stage_widget = calc->_st_layer->findChild<QWidget*>(QStringLiteral("ModalStage"));
    ASSERT_EQ(calc->page_zoom()->target(), stage_widget);
    press(calc->_st_layer, "StudyZoomIn");
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(stage_widget), 1.25);
    press(calc->_st_layer, "StudyZoomReset");
    EXPECT_DOUBLE_EQ(ZoomView::scale_of(stage_widget), 1);
}

// Adds a pair of light mode and window size to the study helpers, so one test body runs for each
// combination.
class StudyLayoutTest : public StudyModalTest, public ::testing::WithParamInterface<std::tuple<bool, QSize>> {};

TEST_P(StudyLayoutTest, TheOpenStudyFitsAndReadsFromTheRight) {
    const auto [light, size] = GetParam();
    show_at(light, size);
    ASSERT_NE(calc, nullptr);
    for (const char* f : {"x^3-3x", "(x^2+1)/(x-1)"}) {
        SCOPED_TRACE(f);
        study(f);
        // The slash picks the rational function, which is opened towards both infinities so that
        // this form of the page is laid out and checked too.
        if (QString::fromUtf8(f).contains(u'/')) {
            calc->_on_st_neg_inf(true);
            calc->_on_st_pos_inf(true);
        }
        frames(3);
        Layer* layer = calc->_st_layer;
        auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("ModalScroll"));
        const int full = scroll->widget()->height();
        // The page is checked at four scroll positions, as one view shows just a part of it. The
        // last value exceeds what the bar allows and is clamped to the bottom.
        for (int at : {0, full / 3, 2 * full / 3, full}) {
            scroll->verticalScrollBar()->setValue(at);
            frames(1);
            EXPECT_EQ(LayoutCheck::overlaps(layer) + LayoutCheck::cut_off(layer) + LayoutCheck::short_wrapped_labels(layer) +
                          LayoutCheck::reading_faults(layer),
                      QStringList())
                << at;
        }
        // The toggles survive closing, so they are switched off here or the next opening would
        // start with open sides.
        calc->_on_st_neg_inf(false);
        calc->_on_st_pos_inf(false);
        calc->_close_study();
        frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StudyLayoutTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(QSize(360, 800), QSize(412, 915), QSize(1080, 2400))));

}  // namespace

namespace {

// Each formula of a derivative step, typed out or between "$", becomes one formula span, so a
// right-to-left line cannot reorder its brackets and primes.
TEST(StudyStepLine, FormulasBetweenArabicWordsBecomeOneSpanEach) {
    // The Arabic comma and the long dash end a span: in the power rule the first formula stops
    // before the comma and a second starts at n, giving two pairs of "$". In the row with spans
    // already written, the inner signs vanish instead, as one span runs from u to the last
    // formula.
    const struct {
        const char16_t* step;
        const char16_t* source;
    } cases[] = {
        {u"(u - v)′ = u′ - v′ — نشتقّ كلّ حدّ على حدة", u"$(u - v)′ = u′ - v′$ — نشتقّ كلّ حدّ على حدة"},
        {u"قاعدة الجداء: (u·v)′ = u′·v + u·v′", u"قاعدة الجداء: $(u·v)′ = u′·v + u·v′$"},
        {u"قاعدة القوة: (uⁿ)′ = n·uⁿ⁻¹·u′ ، هنا n = 3", u"قاعدة القوة: $(uⁿ)′ = n·uⁿ⁻¹·u′$ ، هنا $n = 3$"},
        // Spans already written join the text around them; a line without Arabic is marked as
        // right to left, as the lines around it.
        {u"   u = $x^{3}$ ⇒ u′ = $3 x^{2}$", u"\u061C   $u = x^{3} ⇒ u′ = 3 x^{2}$"},
        {u"خطوة", u"خطوة"},
        {u"— ، ", u"— ، "},
        {u"خطوة $b", u"خطوة $b"},  // an unclosed span is left as typed
    };
    // Whole sources are compared, so blanks count as well: the three leading ones stay outside the
    // span, behind the direction mark.
    for (const auto& c : cases)
        EXPECT_EQ(GraphCalculatorGame::_step_line_source(QString::fromUtf16(c.step)), QString::fromUtf16(c.source))
            << QString::fromUtf16(c.step).toStdString();
}

}  // namespace
