/*
 * Lays out a title, a colour legend and a two-column grid of chapter cells in one pass. ready()
 * has to set the pixel scale first, because build() multiplies its pixel sizes by it.
 * heat_colour() supplies the colours of both the legend swatches and the cells, so a cell can be
 * read against the legend. When there are no chapter rows the page ends with a notice and no grid
 * is made.
 */
#include "exams/ProgressMapScreen.h"

#include "engine/Containers.h"
#include "engine/JsonFile.h"
#include "engine/StyleBox.h"
#include "exams/ExamKit.h"
#include "learner/review/RevisionEngine.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {
struct Rgb {
    double r, g, b;
};
constexpr Rgb RED{0.86, 0.27, 0.27}, AMBER{0.88, 0.66, 0.10}, GREEN{0.13, 0.66, 0.44};

// Blends each channel in a straight line: t = 0 gives from, t = 1 gives to. RED to AMBER at t =
// 0.5 gives 0.87, 0.465, 0.185. t is not clamped here, so the caller must keep it within 0 to 1.
QColor mix(const Rgb& from, const Rgb& to, double t) {
    return QColor::fromRgbF(float(from.r + (to.r - from.r) * t), float(from.g + (to.g - from.g) * t),
                            float(from.b + (to.b - from.b) * t));
}
}  // namespace

ProgressMapScreen::ProgressMapScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ProgressMapScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

QColor ProgressMapScreen::heat_colour(double mastery) {
    // std::clamp lets NaN through, so non-finite values are caught first. They count as 0, which
    // means that even +infinity comes out red.
    const double m = std::isfinite(mastery) ? std::clamp(mastery, 0.0, 1.0) : 0.0;
    // Each half is stretched to a full 0 to 1 blend: 0.25 is halfway from red to amber, 0.75
    // halfway from amber to green. Exactly 0.5 falls to the second blend with t = 0, pure amber,
    // so the halves meet without a jump.
    if (m < 0.5) return mix(RED, AMBER, m / 0.5);
    return mix(AMBER, GREEN, (m - 0.5) / 0.5);
}

void ProgressMapScreen::ready() {
    _unit = StudyUiMetrics::scale_for(this);
    ExamKit::play_music(QStringLiteral("bgm_menu"));
    build();
}

void ProgressMapScreen::build() {
    // Rounds to the nearest pixel instead of truncating: at a scale of 1.5, 13 becomes 19.5 and
    // then 20.
    const auto size = [this](double px) { return int(std::lround(px * _unit)); };
    ExamKit::paint_page(this);
    const PageKit::ScrollBody scroll = ExamKit::scroll_page(this, size(12), size(16), QStringLiteral("MapScroll"));
    QVBoxLayout* column = scroll.column;
    QWidget* body = scroll.body;

    QLabel* title = ExamKit::label(QStringLiteral("خريطة التقدّم"), size(22), ExamKit::text(), body, true);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* legend = new QWidget(body);
    legend->setObjectName(QStringLiteral("Legend"));
    auto* legend_row = new QHBoxLayout(legend);
    legend_row->setContentsMargins(0, 0, 0, 0);
    legend_row->setSpacing(size(4));
    const auto word = [&](const QString& text, const char* name) {
        QLabel* l = ExamKit::label(text, size(13), ExamKit::muted(), legend);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(false);
        legend_row->addWidget(l);
    };
    legend_row->addStretch(1);
    word(QStringLiteral("ضعيف"), "LegendWeak");
    for (int i = 0; i < SWATCHES; ++i) {
        auto* swatch = new QWidget(legend);
        swatch->setObjectName(QStringLiteral("Swatch"));
        swatch->setFixedSize(size(22), size(14));
        // A plain child QWidget does not fill itself from its palette by default; without this the
        // Window colour set below would not show.
        swatch->setAutoFillBackground(true);
        QPalette colours = swatch->palette();
        // Dividing by SWATCHES - 1 makes the first swatch exactly 0 and the last exactly 1. The
        // cast matters: integer division would give 0 for all but the last.
        colours.setColor(QPalette::Window, heat_colour(double(i) / (SWATCHES - 1)));
        swatch->setPalette(colours);
        legend_row->addWidget(swatch);
    }
    word(QStringLiteral("متقن"), "LegendMastered");
    legend_row->addStretch(1);
    column->addWidget(legend);

    const json rows = RevisionEngine::chapter_progress();
    if (!rows.is_array() || rows.empty()) {
        QLabel* empty = ExamKit::label(EMPTY, size(15), ExamKit::muted(), body);
        empty->setObjectName(QStringLiteral("EmptyLabel"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        column->addStretch(1);
        return;
    }
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("MapGrid"));
    grid->setSpacing(size(10));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int index = 0;
    for (const json& row : rows) {
        // A skipped row does not advance index, so it leaves no hole in the grid.
        if (!row.is_object()) continue;
        const double mastery = JsonFile::number_or(row, "mastery", 0.0);
        const QColor heat = heat_colour(mastery);
        StyleBox box;
        // The fill is the border's colour at partial opacity: 0.28 * 255 = 71.4, so alpha 71.
        box.bg_color = QColor(heat.red(), heat.green(), heat.blue(), int(std::lround(TINT * 255)));
        box.border_color = heat;
        // A small scale could round the border down to 0 pixels; the floor of 1 keeps it visible.
        box.set_border_width_all(std::max(1, size(2)));
        box.set_corner_radius_all(size(12));
        box.set_content_margin_all(size(10));
        const PageKit::Card cell = PageKit::card(box, size(4), body);
        cell.panel->setObjectName(QStringLiteral("ChapterCell"));
        cell.panel->setProperty("heat", heat);
        QLabel* name = ExamKit::label(JsonFile::to_qstring(row.value("title", json())), size(14), ExamKit::text(), cell.panel, true);
        name->setObjectName(QStringLiteral("ChapterTitle"));
        cell.column->addWidget(name);
        QLabel* pct = ExamKit::label(QStringLiteral("%1%").arg(ExamKit::percent(mastery)), size(26), heat, cell.panel, true);
        pct->setObjectName(QStringLiteral("MasteryLabel"));
        pct->setWordWrap(false);
        cell.column->addWidget(pct);
        // Drops any fraction, so the coverage line shows whole numbers.
        const auto count = [&](const char* key) { return qint64(JsonFile::number_or(row, key, 0.0)); };
        QLabel* line = ExamKit::label(QStringLiteral("تغطية %1/%2 · دقّة %3%")
                                          .arg(count("practiced"))
                                          .arg(count("total"))
                                          .arg(ExamKit::percent(JsonFile::number_or(row, "acc", 0.0))),
                                      size(12), ExamKit::muted(), cell.panel);
        line->setObjectName(QStringLiteral("CoverageLine"));
        cell.column->addWidget(line);
        cell.column->addStretch(1);
        // Fills row by row, two cells to each: index 3 lands in row 1, column 1. An odd total
        // leaves the last row half empty.
        grid->addWidget(cell.panel, index / 2, index % 2);
        ++index;
    }
    column->addLayout(grid);
    column->addStretch(1);
}
