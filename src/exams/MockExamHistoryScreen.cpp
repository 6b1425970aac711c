/*
 * Shows the stored exam attempts as figures, a progress chart and a list of cards. build() reads
 * the history file once, derives the percentages and feeds them to the statistics boxes, the trend
 * line and the chart, while the cards use the full attempts. Clearing the history deletes the file
 * and reloads the screen, so the view is rebuilt and not patched.
 */
#include "exams/MockExamHistoryScreen.h"

#include "engine/Services.h"
#include "exams/ExamKit.h"
#include "exams/MockExamHistory.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const QColor GOLD(0xF2, 0xB6, 0x3C);
// Evaluated at each call, so a repaint picks up the light or dark look in force at that moment.
QColor accent() { return ExamKit::light() ? QColor(0x2F, 0x6F, 0xE4) : QColor(0x5B, 0x9B, 0xFF); }
QColor grid() { return ExamKit::light() ? QColor(0xCB, 0xD5, 0xE4) : QColor(0x33, 0x45, 0x63); }
}  // namespace

// --- chart -------------------------------------------------------------------------------------

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgressChart"));
    // Keeps the chart out of the page's right-to-left direction, so AlignRight in the axis labels
    // still means the side next to the plot.
    setLayoutDirection(Qt::LeftToRight);
    // Lets presses and drags pass through to the widgets behind, since the chart itself reacts to
    // nothing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The widget minus its margins. The MIN_SIDE floor keeps both sides from going to zero or below
// when the widget is smaller than the margins.
QRectF ProgressChart::plot_area() const {
    const double w = std::max<double>(MIN_SIDE, width() - LEFT - RIGHT);
    const double h = std::max<double>(MIN_SIDE, height() - TOP - BOTTOM);
    return {double(LEFT), double(TOP), w, h};
}

// Maps the i-th value to widget coordinates. The points are spread evenly from edge to edge: with
// 5 values, index 1 sits at a quarter of the width. A single value goes in the middle, which also
// avoids dividing by n - 1 = 0. Screen y grows downwards, so a value of 75 lies three quarters of
// the height above the bottom edge.
QPointF ProgressChart::point(int i) const {
    const QRectF area = plot_area();
    const int n = int(values.size());
    const double fx = n <= 1 ? 0.5 : double(i) / double(n - 1);
    const double v = std::clamp(values[std::size_t(i)], 0, 100) / 100.0;
    return {area.left() + fx * area.width(), area.bottom() - v * area.height()};
}

QColor ProgressChart::dot_colour(int value) { return value >= 50 ? ExamKit::success() : ExamKit::error(); }

// Paints from back to front: grid and scale, pass line, curve, dots, then the axes. The order
// decides what covers what, so the gold line hides the grid line at 50 and the dots sit on top of
// the curve.
void ProgressChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = plot_area();
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    for (int v = 0; v <= 100; v += 25) {
        const double y = area.bottom() - v / 100.0 * area.height();
        p.setPen(QPen(grid(), 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(ExamKit::muted());
        // The box is 16 pixels high and centred on its grid line, and it ends 4 pixels before the
        // plot.
        p.drawText(QRectF(0, y - 8, LEFT - 4, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    const double pass = area.bottom() - 0.5 * area.height();
    p.setPen(QPen(GOLD, 2));
    p.drawLine(QPointF(area.left(), pass), QPointF(area.right(), pass));
    const int n = int(values.size());
    p.setRenderHint(QPainter::Antialiasing);
    // A single attempt has no segment to draw and appears as a dot alone.
    if (n >= 2) {
        // Segment by segment: one stroked polyline of a hundred points costs ten times as much.
        p.setPen(QPen(accent(), 2.5, Qt::SolidLine, Qt::RoundCap));
        QPointF from = point(0);
        for (int i = 1; i < n; ++i) {
            const QPointF to = point(i);
            p.drawLine(from, to);
            from = to;
        }
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        p.setBrush(dot_colour(values[std::size_t(i)]));
        p.drawEllipse(point(i), 4.5, 4.5);
    }
    // Smoothing was only wanted for the slanted curve and the round dots; the axes are straight
    // lines.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(grid(), 1.5));
    p.drawLine(area.topLeft(), area.bottomLeft());
    p.drawLine(area.bottomLeft(), area.bottomRight());
}

// --- screen ------------------------------------------------------------------------------------

MockExamHistoryScreen::MockExamHistoryScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("MockExamHistoryScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

// The arrow and the wording carry the direction, so a drop is given as a positive number: -15
// reads as a fall of 15 points.
QString MockExamHistoryScreen::trend_text(int change) {
    if (change > 0) return QStringLiteral("▲ تحسّن بـ %1 نقطة عن المرّة السابقة").arg(change);
    if (change < 0) return QStringLiteral("▼ انخفاض بـ %1 نقطة عن المرّة السابقة").arg(-change);
    return QStringLiteral("= نفس نتيجة المرّة السابقة");
}

// _unit has to be set before build(), which scales its sizes by it.
void MockExamHistoryScreen::ready() {
    _unit = StudyUiMetrics::scale_for(this);
    ExamKit::play_music(QStringLiteral("bgm_menu"));
    build();
}

void MockExamHistoryScreen::build() {
    const auto size = [this](int px) { return int(std::lround(px * _unit)); };
    ExamKit::paint_page(this);
    const PageKit::ScrollBody scroll = ExamKit::scroll_page(this, size(10), size(16), QStringLiteral("HistoryScroll"));
    QVBoxLayout* column = scroll.column;
    QWidget* body = scroll.body;
    const auto centred = [&](const QString& text, int px, const QColor& colour, const char* name, bool bold = true) {
        QLabel* l = ExamKit::label(text, size(px), colour, body, bold);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
        return l;
    };
    // Shared by both outcomes below: directly under the notice when there are no attempts, and
    // under the figures otherwise.
    const auto exam_button = [&] {
        KitButton* b = ExamKit::button(QStringLiteral("✎ امتحان تجريبي"), _unit, body, true);
        b->setObjectName(QStringLiteral("MockExamButton"));
        connect(b, &QPushButton::clicked, this, &MockExamHistoryScreen::open_exam);
        column->addWidget(b);
    };

    centred(QStringLiteral("↗ سجلّ الامتحانات"), 22, ExamKit::text(), "TitleLabel");
    const MockExamHistory::History history = MockExamHistory::read(MockExamHistory::path());
    // A malformed file also ends up here, because it yields no attempts. The clear button is not
    // built on this path.
    if (history.attempts.empty()) {
        centred(EMPTY, 16, ExamKit::muted(), "EmptyLabel", false);
        exam_button();
        column->addStretch(1);
        return;
    }
    // Keeps the file's order, oldest first, which stats() needs for its last value and change and
    // the chart needs to run from left to right.
    std::vector<int> pcts;
    for (const auto& a : history.attempts) pcts.push_back(a.pct);
    const MockExamHistory::Stats stats = MockExamHistory::stats(pcts);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(size(8));
    const auto box = [&](const QString& caption, const QString& value, const char* name) {
        const ExamKit::Card card = ExamKit::card(body, _unit, false, 6.0);
        card.panel->setObjectName(QString::fromLatin1(name));
        QLabel* v = ExamKit::label(value, size(20), ExamKit::text(), card.panel, true);
        v->setObjectName(QStringLiteral("Value"));
        v->setAlignment(Qt::AlignCenter);
        v->setWordWrap(false);
        // Keeps the percent sign after the number on a right-to-left page.
        v->setLayoutDirection(Qt::LeftToRight);
        card.column->addWidget(v);
        QLabel* c = ExamKit::label(caption, size(12), ExamKit::muted(), card.panel);
        c->setAlignment(Qt::AlignCenter);
        card.column->addWidget(c);
        boxes->addWidget(card.panel, 1);
    };
    box(QStringLiteral("المحاولات"), QString::number(stats.count), "AttemptsBox");
    box(QStringLiteral("الأفضل"), QStringLiteral("%1%").arg(stats.best), "BestBox");
    box(QStringLiteral("المعدّل"), QStringLiteral("%1%").arg(stats.average), "AverageBox");
    box(QStringLiteral("الأخيرة"), QStringLiteral("%1%").arg(stats.last), "LastBox");
    column->addLayout(boxes);
    exam_button();

    // Absent with a single attempt, as there is nothing to compare it with. A change of 0 does get
    // a line, in the muted colour and not bold.
    if (stats.change) {
        const int d = *stats.change;
        centred(trend_text(d), 15, d > 0 ? ExamKit::success() : d < 0 ? ExamKit::error() : ExamKit::muted(), "TrendLabel", d != 0);
    }
    column->addWidget(ExamKit::label(QStringLiteral("منحنى التقدّم (%)"), size(17), ExamKit::text(), body, true));
    auto* chart = new ProgressChart(body);
    chart->values = pcts;
    chart->setMinimumHeight(size(220));
    column->addWidget(chart);

    column->addWidget(ExamKit::label(QStringLiteral("كل المحاولات:"), size(17), ExamKit::text(), body, true));
    // Walks backwards so the newest attempt comes first, while the number stays the position in
    // the file: three attempts are listed as #3, #2, #1.
    for (int i = int(history.attempts.size()) - 1; i >= 0; --i) {
        const MockExamHistory::Attempt& a = history.attempts[std::size_t(i)];
        const ExamKit::Card card = ExamKit::card(body, _unit);
        card.panel->setObjectName(QStringLiteral("AttemptCard"));
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        QLabel* head = ExamKit::label(QStringLiteral("#%1 · %2").arg(i + 1).arg(a.target), size(15), ExamKit::text(), card.panel, true);
        head->setObjectName(QStringLiteral("AttemptTitle"));
        texts->addWidget(head);
        QLabel* when = ExamKit::label(QStringLiteral("%1 · %2/%3").arg(a.date).arg(a.correct).arg(a.total), size(13),
                                      ExamKit::muted(), card.panel);
        when->setObjectName(QStringLiteral("AttemptLine"));
        texts->addWidget(when);
        row->addLayout(texts, 1);
        QLabel* pct = ExamKit::label(QStringLiteral("%1%").arg(a.pct), size(20), a.pct >= 50 ? ExamKit::success() : ExamKit::error(),
                                     card.panel, true);
        pct->setObjectName(QStringLiteral("AttemptPercent"));
        pct->setWordWrap(false);
        pct->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(pct, 0);
        card.column->addLayout(row);
        column->addWidget(card.panel);
    }
    KitButton* clear = ExamKit::button(QStringLiteral("مسح السجلّ"), _unit, body);
    clear->setObjectName(QStringLiteral("ClearButton"));
    ExamKit::set_colour(clear, ExamKit::muted());
    connect(clear, &QPushButton::clicked, this, &MockExamHistoryScreen::clear_history);
    column->addWidget(clear);
    column->addStretch(1);
}

// Reads the file again at the moment of the press, because it may have changed since the screen
// was built, and leaves it alone if it can no longer be read as an array.
void MockExamHistoryScreen::clear_history() {
    SoundCues::play_sfx(QStringLiteral("click"));
    const QString file = MockExamHistory::path();
    if (MockExamHistory::read(file).malformed) return;  // never offered for such a file
    if (QFile::exists(file)) QFile::remove(file);
    // The reload also happens when the file was already gone, so the screen matches what is on
    // disk.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->reload_scene();
}

void MockExamHistoryScreen::open_exam() {
    SoundCues::play_sfx(QStringLiteral("click"));
    ExamKit::open_screen(EXAM_SCREEN);
}
