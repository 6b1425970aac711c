/*
 * Builds the learner's dashboard as one scrolling column of cards, reading progress from services
 * that are looked up by name. ready() calls build(), which fixes the scale in _unit first, because
 * the section builders and charts size themselves from it. The numbers come from separate row and
 * series functions: accuracy_rows() and weak_rows() join review records to the learner's deck by
 * card id, while xp_series() and due_series() turn dates into one bar per day. Most service
 * lookups are checked for null, so a missing service leaves zeros, a hint text or an empty list in
 * its section. The two widgets painted here, a bar chart and a ratio bar, hold their own copy of
 * the data and redraw from it.
 */
#include "home/StudentDashboard.h"

#include "learner/review/RevisionEngine.h"
#include "look/StudyUiMetrics.h"
#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/Numbers.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "shell/BackButtonManager.h"
#include "learner/review/FlashcardManager.h"
#include "learner/progress/GamificationManager.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"
#include "math/TeXEngine.h"
#include "look/UIFX.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const QColor kViolet("#7C5CFA");
const QColor kAmber("#F2A93B");
const QColor kGreen("#28A978");
const QColor kRed("#E94B5F");

// Looked up again on each call and null when no palette is registered, which is why ink(), mute()
// and the card styles carry their own fallback.
const Palette* app_palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
QColor ink() { return app_palette() ? app_palette()->text_primary() : Palette::C_TEXT_L; }
QColor mute() { return app_palette() ? app_palette()->text_mute() : Palette::C_MUTE_L; }

// Accepts strings and numbers, so a level stored as 3 and one stored as "3" give the same text.
// Any other type, or a missing key, gives an empty string, which callers treat as absent.
QString text_of(const json& card, const char* key) {
    auto it = card.find(key);
    if (it == card.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number()) return QString::number(it->get<double>());
    return {};
}
// A value of the wrong type is handled like a missing one: both give the fallback.
double number_of(const json& record, const char* key, double fallback) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : fallback;
}
qint64 count_of(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() ? Numbers::whole(*it, Numbers::COUNT) : 0;
}

// The content-filtered general deck, by card id, of the learner's year when one is set.
std::map<std::string, const json*> year_catalogue(const FlashcardManager::Cards& cards) {
    // The map holds raw pointers into the deck's JSON, not copies, so the deck passed in must
    // outlive every use of the result.
    std::map<std::string, const json*> out;
    const auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    const QString year = profile ? profile->selected_year() : QString();
    if (!cards || !cards->is_array()) return out;
    for (const json& card : *cards) {
        if (!card.is_object()) continue;
        // With no year selected the check is skipped and cards of every level stay in. With a year
        // set, a card lacking a level is dropped too, since its text is empty.
        if (!year.isEmpty() && text_of(card, "level") != year) continue;
        const std::string id = FlashcardManager::card_id(card);
        // emplace leaves an existing key alone, so when two cards share an id the first in deck
        // order wins. Cards without an id cannot be matched to a review record and are left out.
        if (!id.empty()) out.emplace(id, &card);
    }
    return out;
}

// Without a flashcard service this is an empty handle, which year_catalogue() turns into an empty
// map, so callers need no check of their own.
FlashcardManager::Cards filtered_deck() {
    auto* cards = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    return cards ? cards->get_filtered_flashcards(StudentDashboard::CATALOG) : FlashcardManager::Cards();
}

// Bars of a 14-day series, drawn whenever the area changes size.
class BarChart : public QWidget {
public:
    BarChart(QVector<int> series, QStringList labels, QColor colour, double unit)
        : _series(std::move(series)), _labels(std::move(labels)), _colour(std::move(colour)), _unit(unit) {
        setMinimumHeight(int(std::round(180 * unit)));
        setLayoutDirection(Qt::LeftToRight);  // days run left to right, as on every calendar strip
    }

protected:
    // Reserves a strip below the baseline for the day labels and one above the plot for the value
    // over the tallest bar. At unit 1 and height 180 the baseline is at 158 and the plot is 140
    // high, so the tallest bar starts at 18 and its number is drawn from 2 to 17, just inside the
    // widget.
    void paintEvent(QPaintEvent*) override {
        if (width() <= 0 || height() <= 0 || _series.isEmpty()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double bottom = 22 * _unit, top = 18 * _unit;
        // Held to at least 1 so that a widget shorter than its two strips does not produce a
        // negative bar height.
        const double plot_h = std::max(1.0, height() - bottom - top);
        const double base_y = height() - bottom;
        const double slot = double(width()) / _series.size();
        // A series of zeros would otherwise divide by zero in the bar height below.
        const int max = std::max(1, *std::max_element(_series.begin(), _series.end()));
        const QColor muted = mute();
        p.fillRect(QRectF(0, base_y, width(), std::max(1.0, _unit)), muted);
        QFont small = PageKit::font(int(std::round(11 * _unit)));
        p.setFont(small);
        // Up to eight bars are all labelled; a longer series labels every second one from the
        // first, so 14 days show indexes 0, 2 and so on up to 12.
        const bool every = _series.size() <= 8;
        for (int i = 0; i < _series.size(); ++i) {
            const int v = _series[i];
            // Heights scale to the largest value: with a maximum of 40 and a plot of 140, a value
            // of 10 gives 35. An empty day still gets a stub one unit high, drawn muted and
            // without a number, so its slot stays visible.
            const double h = std::max(1.0 * _unit, double(v) / max * plot_h);
            const double bar_w = slot * 0.6;
            const QRectF bar(i * slot + (slot - bar_w) / 2, base_y - h, bar_w, h);
            QColor fill = v > 0 ? _colour : muted;
            fill.setAlphaF(0.85f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            const double r = std::min(bar_w / 2, 4 * _unit);
            // The corner radius is capped at half the bar's height, since a one-unit stub is too
            // low for the normal radius.
            p.drawRoundedRect(bar, std::min(r, h / 2), std::min(r, h / 2));
            // Texts centre on their slot but stay inside the chart at both ends.
            auto centred = [&](const QString& text, double y, double h) {
                const double w = QFontMetricsF(small).horizontalAdvance(text) + 2;
                // The upper bound is kept at zero or more because std::clamp requires low not to
                // exceed high, which would fail for a text wider than the chart.
                const double x = std::clamp((i + 0.5) * slot - w / 2, 0.0, std::max(0.0, width() - w));
                p.drawText(QRectF(x, y, w, h), Qt::AlignHCenter | Qt::AlignTop, text);
            };
            if (v > 0) {
                p.setPen(_colour);
                centred(QString::number(v), bar.top() - 16 * _unit, 15 * _unit);
            }
            if (every || i % 2 == 0) {
                p.setPen(muted);
                // value(i) gives an empty string past the end, so a label list shorter than the
                // series is harmless.
                centred(_labels.value(i), base_y + 3 * _unit, bottom - 3 * _unit);
            }
        }
    }

private:
    QVector<int> _series;
    QStringList _labels;
    QColor _colour;
    double _unit;
};

// A thin rounded bar filled to a ratio in one colour, from the right.
class RatioBar : public QWidget {
public:
    // The ratio is clamped here so that paintEvent() never fills past the track.
    RatioBar(double ratio, QColor colour, double unit) : _ratio(std::clamp(ratio, 0.0, 1.0)), _colour(std::move(colour)) {
        setFixedHeight(std::max(6, int(std::round(8 * unit))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor track = mute();
        track.setAlphaF(0.18f);
        const double r = height() / 2.0;
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), r, r);
        if (_ratio <= 0) return;
        // The fill is at least as wide as it is high, so a tiny ratio still shows as a full round
        // dot. On a bar 200 wide and 8 high, 0.25 fills the 50 pixels from x = 150 to the right
        // edge, while 0.01 is drawn 8 wide rather than 2. Zero has already returned with only the
        // track showing.
        const double w = std::max(double(height()), width() * _ratio);
        p.setBrush(_colour);
        p.drawRoundedRect(QRectF(width() - w, 0, w, height()), r, r);
    }

private:
    double _ratio;
    QColor _colour;
};
}  // namespace

// Runs from the oldest day to today, so today is the last entry. Days without an entry count as 0.
// The keys must come from Clock::day_key() to match those in the map.
QVector<int> StudentDashboard::xp_series(const QVariantMap& xp_by_day, const QDate& today) {
    QVector<int> out;
    for (int i = DAYS - 1; i >= 0; --i) out << xp_by_day.value(Clock::day_key(today.addDays(-i)), 0).toInt();
    return out;
}

// Counts cards per day from today onwards, with today at index 0. Anything overdue is counted as
// today: with today at 10 March, a card due on 8 March is -2 days away and lands in index 0, one
// due on 13 March in index 3. Cards due DAYS or more days ahead are left out.
QVector<int> StudentDashboard::due_series(const std::vector<double>& due_instants, const QDate& today) {
    QVector<int> out(DAYS, 0);
    // Instants are turned into dates in the clock's own zone, so that a due time near midnight
    // falls on the same calendar day the learner sees.
    const QTimeZone zone = Clock::instance().now_local().timeZone();
    for (double due : due_instants) {
        const QDate day = QDateTime::fromSecsSinceEpoch(qint64(std::floor(due)), zone).date();
        const qint64 index = std::max<qint64>(0, today.daysTo(day));
        if (index < DAYS) ++out[int(index)];
    }
    return out;
}

// Gives DAYS labels as day/month, such as 9/3 for 9 March. The caller picks the first date so that
// label i belongs to entry i of its series.
QStringList StudentDashboard::day_labels(const QDate& first) {
    QStringList out;
    for (int i = 0; i < DAYS; ++i) {
        const QDate d = first.addDays(i);
        out << QStringLiteral("%1/%2").arg(d.day()).arg(d.month());
    }
    return out;
}

// Both limits are inclusive: exactly 0.8 is green and exactly 0.5 is amber. The name is also
// stored as a property on the accuracy figures, and band_colour() derives its colour from it, so
// the two cannot disagree.
QString StudentDashboard::band(double ratio) {
    if (ratio >= 0.8) return QStringLiteral("green");
    if (ratio >= 0.5) return QStringLiteral("amber");
    return QStringLiteral("red");
}

QColor StudentDashboard::band_colour(double ratio) {
    const QString b = band(ratio);
    return b == QLatin1String("green") ? kGreen : b == QLatin1String("amber") ? kAmber : kRed;
}

// Rounds for display only. Bands are taken from the unrounded ratio, so 0.796 reads as 80 but is
// still amber.
QString StudentDashboard::percent_text(double ratio) { return QString::number(std::lround(ratio * 100.0)); }

QString StudentDashboard::short_question(const QString& question) {
    // Formulas are rendered to plain text only when the TeX service is registered; otherwise the
    // question is used with its markup as it is.
    QString plain = Services::find(QStringLiteral("TeX")) ? TeXEngine::render_plain(question) : question;
    // The pair must be replaced before the single characters, or a Windows line end would become
    // two spaces.
    plain.replace(QLatin1String("\r\n"), QLatin1String(" "));
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
    plain = plain.trimmed();
    // Counted in characters, so a symbol outside the basic plane is never cut in half.
    const QList<uint> chars = plain.toUcs4();
    if (chars.size() <= SHORT_LIMIT) return plain;
    // One place of the limit is left for the ellipsis. Closing marks added below for open isolates
    // come on top of the limit, but they are invisible.
    QString kept = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), SHORT_LIMIT - 1);
    // A formula cut in the middle is closed first, so the ellipsis ends the sentence, not the formula.
    for (qsizetype open = kept.count(QChar(0x2066)) - kept.count(QChar(0x2069)); open > 0; --open) kept += QChar(0x2069);
    return kept + QStringLiteral("…");
}

// Sums the review counts of all cards sharing a module title, then sorts the weakest module first.
// Because counts are summed rather than ratios averaged, a card with 1 of 1 and another with 1 of
// 9 make a row of 2 out of 10.
std::vector<StudentDashboard::ChapterRow> StudentDashboard::accuracy_rows() {
    std::vector<ChapterRow> rows;
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    if (!srs) return rows;
    // Kept in a local for the whole function because the catalogue points into it.
    const FlashcardManager::Cards deck = filtered_deck();
    const auto catalogue = year_catalogue(deck);
    std::map<QString, ChapterRow> by_title;
    const json& records = srs->all_records();
    for (auto it = records.begin(); it != records.end(); ++it) {
        const qint64 seen = count_of(it.value(), "seen");
        // Unseen cards are skipped before a row is created, so every row has a positive seen count
        // to divide by.
        if (seen <= 0) continue;
        auto card = catalogue.find(it.key());
        // Records can exist for cards outside the filtered deck or the selected year; those do not
        // count here.
        if (card == catalogue.end()) continue;
        QString title = text_of(*card->second, "module_title");
        if (title.isEmpty()) title = text_of(*card->second, "module");
        if (title.isEmpty()) title = QStringLiteral("؟");
        // Creates the row on first use and finds it again for later cards, so modules with the
        // same title merge into one row. Cards with neither a title nor a module gather under the
        // question mark.
        ChapterRow& row = by_title[title];
        row.title = title;
        row.seen = Numbers::add(row.seen, seen);
        row.correct = Numbers::add(row.correct, count_of(it.value(), "correct"));
    }
    for (auto& [title, row] : by_title) rows.push_back(row);
    // The rows arrive in title order from the map, and the stable sort keeps that order among
    // equal accuracies.
    std::stable_sort(rows.begin(), rows.end(), [](const ChapterRow& a, const ChapterRow& b) { return a.accuracy() < b.accuracy(); });
    return rows;
}

// Picks out seen cards that are weak in accuracy or in ease, ranks them worst first and keeps at
// most limit of them. The cut comes after the sort because the ranking needs every candidate.
std::vector<StudentDashboard::WeakRow> StudentDashboard::weak_rows(int limit) {
    std::vector<WeakRow> rows;
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    if (!srs) return rows;
    const FlashcardManager::Cards deck = filtered_deck();
    const auto catalogue = year_catalogue(deck);
    const json& records = srs->all_records();
    for (auto it = records.begin(); it != records.end(); ++it) {
        const double seen = number_of(it.value(), "seen", 0);
        if (seen <= 0) continue;
        auto card = catalogue.find(it.key());
        if (card == catalogue.end()) continue;
        const double accuracy = number_of(it.value(), "correct", 0) / seen;
        const double ease = number_of(it.value(), "ease", 2.5);
        // A card is left out only when both measures are good. One answered right 90% of the time
        // with an ease of 2.0 is still listed. A record without an ease is given 2.5, which
        // passes, so accuracy alone decides for it.
        if (accuracy >= 0.8 && ease >= 2.4) continue;
        WeakRow row;
        row.card_id = QString::fromStdString(it.key());
        QString question = text_of(*card->second, "question");
        // A card without question text is shown by its id, so the row is never blank.
        row.question = short_question(question.isEmpty() ? row.card_id : question);
        row.accuracy = accuracy;
        // Lower is weaker. Ease is mapped from 1.3–3.0 onto 0–1 and weighs 0.3 against 0.7 for
        // accuracy: accuracy 0.5 with ease 2.15 gives 0.35 + 0.15 = 0.5. The clamp keeps an ease
        // outside that range from outweighing its share.
        row.score = 0.7 * accuracy + 0.3 * std::clamp((ease - 1.3) / 1.7, 0.0, 1.0);
        const QString reason = srs->dominant_error_type(row.card_id);
        if (!reason.isEmpty()) row.reason = SpacedRepetitionManager::error_type_label(reason);
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const WeakRow& a, const WeakRow& b) { return a.score < b.score; });
    // A zero or negative limit gives an empty list; the max() keeps a negative number from
    // reaching resize() as a huge unsigned size.
    if (int(rows.size()) > limit) rows.resize(std::max(0, limit));
    return rows;
}

StudentDashboard::StudentDashboard(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("StudentDashboard")); }

void StudentDashboard::ready() { build(); }


// Adds a styled card to the column and gives back two handles: the panel, for callers that name
// it, and through inside the layout to fill. inside is written on every call and must not be null.
// An empty heading adds no label.
QWidget* StudentDashboard::section_card(QVBoxLayout* column, const QString& heading, QVBoxLayout** inside) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    StyleBox box = app_palette() ? app_palette()->card_style(false) : PremiumUI::pane(_unit);
    box.set_corner_radius_all(u(14));
    box.set_content_margin_all(std::round(14 * _unit));
    auto card = PageKit::card(box, u(8));
    if (!heading.isEmpty()) card.column->addWidget(PageKit::label(heading, u(18), true, ink()));
    column->addWidget(card.panel);
    *inside = card.column;
    return card.panel;
}

void StudentDashboard::build() {
    // Must come first: the u() helpers, section_card() and chart() all read _unit.
    _unit = StudyUiMetrics::scale_for(this);
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    auto page = PageKit::particle_page(this, _unit, u(12));
    QVBoxLayout* column = page.column;

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(u(2));
    titles->addWidget(PageKit::label(QStringLiteral("لوحة المتعلّم"), u(26), true, ink()));
    const auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    auto* subtitle = PageKit::label(profile && profile->has_profile()
                                        ? QStringLiteral("%1 • %2").arg(profile->student_name(), profile->selected_year())
                                        : QStringLiteral("—"),
                                    u(15), false, mute());
    subtitle->setObjectName(QStringLiteral("Subtitle"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* back = PageKit::back_button(this, _unit);
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(back, 0, Qt::AlignTop);
    column->addLayout(header);

    add_key_figures(column);
    add_plan(column);
    add_next_step(column);

    // Taken once and used for both charts, so that series and labels agree even if midnight passes
    // while the page is being built.
    const QDate today = Clock::instance().now_local().date();
    QVBoxLayout* inside = nullptr;
    section_card(column, PageKit::ltr(QStringLiteral("XP")) + QStringLiteral(" يوميًا — آخر %1 يوم").arg(DAYS), &inside);
    // xp_series() ends with today, so its labels must start DAYS - 1 days back for the last one to
    // be today's.
    inside->addWidget(chart(xp_series(profile ? profile->xp_by_day() : QVariantMap(), today),
                            day_labels(today.addDays(-(DAYS - 1))), kViolet, "XpChart"));
    add_accuracy(column);
    add_weak_cards(column);

    std::vector<double> due;
    auto* cards = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    const double now = double(Clock::instance().unix_seconds());
    if (cards) {
        const FlashcardManager::Cards mcq = cards->get_filtered_mcq(CATALOG);
        for (const json& card : *mcq) {
            const json record = srs ? srs->get_record(QString::fromStdString(FlashcardManager::card_id(card))) : json::object();
            // A card with no stored due time, including one never reviewed, counts as due now and
            // so falls into today's bar. Without the review service that applies to the whole
            // deck.
            due.push_back(number_of(record, "due", now));
        }
    }
    section_card(column, QStringLiteral("المراجعات القادمة — %1 يوم").arg(DAYS), &inside);
    // This series looks forward, so its labels start at today, unlike those of the XP chart.
    inside->addWidget(chart(due_series(due, today), day_labels(today), kGreen, "DueChart"));
    column->addSpacing(u(24));
    column->addStretch(1);
}

void StudentDashboard::add_key_figures(QVBoxLayout* column) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    const auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    // The tracked and due figures come from the review service's own totals, while the due chart
    // counts the multiple-choice deck, so the due figure need not equal that chart's first bar.
    const json stats = srs ? srs->stats() : json::object();
    struct Figure {
        const char* name;
        QString caption;
        qint64 value;
        QColor accent;
    } figures[] = {
        {"FigureXp", QStringLiteral("XP"), profile ? profile->student_xp() : 0, kViolet},
        {"FigureStreak", QStringLiteral("سلسلة"), profile ? profile->current_streak() : 0, kAmber},
        {"FigureCards", QStringLiteral("بطاقات"), qint64(number_of(stats, "tracked", 0)), kGreen},
        {"FigureDue", QStringLiteral("مستحقّة"), qint64(number_of(stats, "due", 0)), kRed},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(u(8));
    for (const Figure& f : figures) {
        StyleBox box = app_palette() ? app_palette()->card_style(false) : PremiumUI::pane(_unit);
        box.set_corner_radius_all(u(14));
        box.set_content_margin_all(std::round(8 * _unit));
        box.border_color = f.accent;
        box.border_color.setAlphaF(0.45f);
        box.border_width[StyleBox::Bottom] = std::max(2, u(3));
        auto card = PageKit::card(box, u(2));
        card.panel->setObjectName(QString::fromLatin1(f.name));
        // Four cards share a phone's width: long numbers take a smaller size rather than clip.
        const QString number = QString::number(f.value);
        // Up to four characters are set at 22, five at 18 and six or more at 15: 9999 keeps the
        // full size, 12345 drops one step and 123456 two.
        auto* value = PageKit::label(number, u(number.size() > 4 ? (number.size() > 5 ? 15 : 18) : 22), true, f.accent);
        value->setObjectName(QStringLiteral("Value"));
        value->setAlignment(Qt::AlignCenter);
        value->setWordWrap(false);
        value->setMinimumWidth(0);
        auto* caption = PageKit::label(f.caption, u(13), false, mute());
        caption->setAlignment(Qt::AlignCenter);
        card.column->addWidget(value);
        card.column->addWidget(caption);
        // Equal stretch shares the row's width evenly between the figures.
        row->addWidget(card.panel, 1);
    }
    column->addLayout(row);
}

void StudentDashboard::add_plan(QVBoxLayout* column) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    QVBoxLayout* inside = nullptr;
    section_card(column, QStringLiteral("🎯 خطتك التعليمية"), &inside);
    auto* game = Services::get<GamificationManager>(QStringLiteral("Gamification"));
    if (!game) {
        inside->addWidget(PageKit::label(QStringLiteral("أكمل نشاطًا واحدًا لبدء تتبع تقدمك."), u(15), false, mute()));
        return;
    }
    const QVariantMap snap = game->snapshot();
    const QVariantMap daily = snap.value(QStringLiteral("daily")).toMap();
    const QVariantMap weekly = snap.value(QStringLiteral("weekly")).toMap();
    const QVariantMap report = snap.value(QStringLiteral("report")).toMap();
    // Falls back only when the key is absent. An empty snapshot therefore reads as level 1, 0/3
    // today and 0/4 this week, while a stored zero is shown as zero.
    auto field = [](const QVariantMap& m, const char* key, const QVariant& fallback) {
        const QVariant v = m.value(QString::fromLatin1(key));
        return v.isValid() ? v : fallback;
    };
    auto* line = PageKit::label(QStringLiteral("المستوى %1 — %2   •   اليوم: %3/%4   •   الأسبوع: %5/%6")
                                    .arg(field(snap, "level", 1).toInt())
                                    .arg(field(snap, "title", QStringLiteral("البداية")).toString())
                                    .arg(field(daily, "done", 0).toInt())
                                    .arg(field(daily, "total", 3).toInt())
                                    .arg(field(weekly, "done", 0).toInt())
                                    .arg(field(weekly, "total", 4).toInt()),
                                u(15), true, ink());
    line->setObjectName(QStringLiteral("PlanLine"));
    inside->addWidget(line);
    inside->addWidget(PageKit::label(
        QStringLiteral("📈 ") + field(report, "message", QStringLiteral("ابدأ بجلسة قصيرة اليوم.")).toString(), u(15), false, ink()));
    auto* goal = PageKit::label(QStringLiteral("هدفك التالي: مراجعة %1 بطاقة وتصحيح %2 أخطاء.")
                                    .arg(field(report, "reviews", 0).toInt())
                                    .arg(field(report, "mistakes_corrected", 0).toInt()),
                                u(15), false, mute());
    goal->setObjectName(QStringLiteral("GoalLine"));
    inside->addWidget(goal);
}

void StudentDashboard::add_next_step(QVBoxLayout* column) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    QVBoxLayout* inside = nullptr;
    section_card(column, QStringLiteral("➡ الخطوة التالية"), &inside);
    const json rec = RevisionEngine::next_recommendation(window());
    // Returns an empty string for a missing or non-string field, so the tests below need only
    // check for emptiness.
    auto text = [&rec](const char* key) {
        auto it = rec.find(key);
        return it != rec.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    // The adaptive study card, once its subsystem provides it, shows the adaptive step itself.
    QWidget* adaptive = text("kind") == QLatin1String("adaptive_skill")
                            ? ScreenRegistry::instance().instantiate(QStringLiteral("ui/AdaptiveStudyCard"))
                            : nullptr;
    // A null here means either that the recommendation is of another kind or that no card could be
    // created; both fall back to the text line, so the section always shows something.
    if (adaptive) {
        adaptive->setObjectName(QStringLiteral("AdaptiveDashboardCard"));
        inside->addWidget(adaptive);
    } else {
        QString title = text("title");
        if (title.isEmpty()) title = QStringLiteral("اختر موضوع دراستك");
        const QString reason = text("reason");
        auto* line = PageKit::label(title + QStringLiteral(". ") + (reason.isEmpty() ? QString() : reason + QLatin1Char(' ')) +
                                        QStringLiteral("هذه توصية اختيارية؛ القرار لك."),
                                    u(15), false, ink());
        line->setObjectName(QStringLiteral("NextStepText"));
        inside->addWidget(line);
    }
    // The button is offered only when its target screen is registered. This has to stay last in
    // the method, as the return skips whatever follows.
    if (!ScreenRegistry::instance().exists(QStringLiteral("ui/StudyChoiceScreen"))) return;
    auto* choose = PageKit::gold_button(QStringLiteral("اختيار موضوع الدراسة"), _unit, 16, 52);
    choose->setObjectName(QStringLiteral("StudyChoiceButton"));
    connect(choose, &QPushButton::clicked, this, [] {
        // The navigator is looked up at the time of the click, and without one the click does
        // nothing.
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
            nav->change_scene(QStringLiteral("ui/StudyChoiceScreen"));
    });
    inside->addWidget(choose);
}

void StudentDashboard::add_accuracy(QVBoxLayout* column) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    QVBoxLayout* inside = nullptr;
    QWidget* card = section_card(column, QStringLiteral("الدقّة حسب الوحدة"), &inside);
    card->setObjectName(QStringLiteral("AccuracyBlock"));
    const auto rows = accuracy_rows();
    if (rows.empty()) {
        inside->addWidget(PageKit::label(QStringLiteral("لا توجد بيانات بعد — أجب عن بعض البطاقات لرؤية دقّتك."), u(15), false, mute()));
        return;
    }
    for (const ChapterRow& row : rows) {
        const QColor colour = band_colour(row.accuracy());
        auto* line = new QHBoxLayout;
        line->addWidget(PageKit::label(row.title, u(15), true, ink()), 1);
        // Reads like 75%  (6/8): the rounded percentage, then correct answers over times seen.
        auto* figure = PageKit::label(QStringLiteral("%1%  (%2/%3)").arg(percent_text(row.accuracy())).arg(row.correct).arg(row.seen),
                                      u(14), true, colour);
        figure->setObjectName(QStringLiteral("AccuracyFigure"));
        figure->setProperty("band", band(row.accuracy()));
        figure->setWordWrap(false);
        line->addWidget(figure);
        inside->addLayout(line);
        inside->addWidget(new RatioBar(row.accuracy(), colour, _unit));
    }
}

void StudentDashboard::add_weak_cards(QVBoxLayout* column) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    QVBoxLayout* inside = nullptr;
    QWidget* card = section_card(column, QStringLiteral("بطاقات تحتاج مراجعة"), &inside);
    card->setObjectName(QStringLiteral("WeakList"));
    const auto rows = weak_rows(10);
    if (rows.empty()) {
        inside->addWidget(PageKit::label(QStringLiteral("ممتاز! لا توجد بطاقات ضعيفة حاليًا. "), u(15), false, mute()));
        return;
    }
    for (const WeakRow& row : rows) {
        // Coloured by accuracy alone, not by the score that orders the list, so a card listed only
        // for its low ease can carry a green dot.
        const QColor colour = band_colour(row.accuracy);
        auto* line = new QHBoxLayout;
        line->setSpacing(u(8));
        auto* dot = PageKit::label(QStringLiteral("●"), u(14), false, colour);
        dot->setWordWrap(false);
        // Aligned to the top so the dot stays beside the first line when the question wraps or a
        // reason follows below it.
        line->addWidget(dot, 0, Qt::AlignTop);
        // The plain question already holds its maths in isolates, its punctuation outside them.
        const QString text =
            row.reason.isEmpty() ? row.question : row.question + QStringLiteral("\nالسبب المتكرر: ") + row.reason;
        auto* question = PageKit::label(text, u(14), false, ink());
        question->setObjectName(QStringLiteral("WeakQuestion"));
        line->addWidget(question, 1);
        auto* percent = PageKit::label(percent_text(row.accuracy) + QLatin1Char('%'), u(14), true, colour);
        percent->setWordWrap(false);
        line->addWidget(percent, 0, Qt::AlignTop);
        inside->addLayout(line);
    }
}

// Returns the chart without a parent; the caller must add it to a layout, which then takes it into
// the widget tree. The plotted values are also stored in the series property, readable without
// painting, but changing that property does not alter the bars.
QWidget* StudentDashboard::chart(const QVector<int>& series, const QStringList& labels, const QColor& colour, const char* name) {
    auto* c = new BarChart(series, labels, colour, _unit);
    c->setObjectName(QString::fromLatin1(name));
    c->setProperty("series", QVariant::fromValue(QList<int>(series.begin(), series.end())));
    return c;
}
