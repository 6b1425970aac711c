/*
 * Shows the learner's weak cards on a scrolling page and, on request, turns the same rows into a
 * printable HTML sheet. The rows are fetched once in ready, kept in _rows and then read by both
 * build and export_sheet, so paper and screen come from one reading. The scale must be known
 * before build, which sizes everything by it. Exporting goes from the rows to the sheet text, to a
 * file named by the date, to the system's opener, and ends in the status line under the button.
 */
#include "exams/WeeklyRevisionScreen.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "exams/ExamKit.h"
#include "learner/review/RevisionEngine.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

namespace {
QString text_of(const json& row, const char* key) {
    // A missing key gives empty text, which is what makes either fall back to its second key.
    auto it = row.find(key);
    return it == row.end() ? QString() : JsonFile::to_qstring(*it);
}

// The maths text of a row, or its plain text when that is missing.
QString either(const json& row, const char* first, const char* second) {
    const QString value = text_of(row, first);
    return value.isEmpty() ? text_of(row, second) : value;
}

// The sheet's style, piece by piece, as the printed page has always looked.
const char* const STYLE[] = {
    "*{box-sizing:border-box}body{font-family:'Noto Sans Arabic',Arial,sans-serif;margin:24px;color:#16203a}",
    "h1{font-size:20px;margin:0 0 4px}.sub{color:#667;margin-bottom:16px;font-size:13px}",
    ".card{border:1px solid #cdd3e6;border-radius:10px;padding:12px 14px;margin:10px 0;page-break-inside:avoid}",
    ".q{font-weight:700;margin-bottom:6px}.a{color:#2E7D5B}.m{color:#7a82a0;font-size:12px;margin-top:6px}",
    "@media print{body{margin:0}.noprint{display:none}}",
    "button{padding:8px 14px;border:0;border-radius:8px;background:#A9761C;color:#fff;font-size:14px;cursor:pointer}",
};
}  // namespace

// The rows start as an empty array, not null, so row_count and export_sheet have something valid
// to read even before ready has run.
WeeklyRevisionScreen::WeeklyRevisionScreen(QWidget* parent) : Screen(parent), _rows(std::make_unique<json>(json::array())) {
    setObjectName(QStringLiteral("WeeklyRevisionScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

// Defined here because the header only forward-declares json, and deleting the unique_ptr's
// content needs the complete type.
WeeklyRevisionScreen::~WeeklyRevisionScreen() = default;

QString WeeklyRevisionScreen::escape(const QString& text) {
    QString out = text;
    // The ampersand has to go first: done last, it would escape the ampersands of the other two,
    // turning "<" into "&amp;lt;". In this order "a<b & c" becomes "a&lt;b &amp; c". Quotes stay
    // as they are, which is enough for text placed between tags but not inside an attribute.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QString WeeklyRevisionScreen::learner_line() {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    if (!profile) return {};
    return Services::read_text(profile, "student_name") + QStringLiteral(" — ") + Services::read_text(profile, "selected_year");
}

// Builds the page from its arguments alone. It prints the plain "q" and "a" fields, not the maths
// fields that the screen prefers.
QString WeeklyRevisionScreen::sheet(const json& rows, const QString& learner, const QString& date) {
    QStringList pieces;
    pieces << QStringLiteral("<!DOCTYPE html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">")
           << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")
           << QStringLiteral("<title>مراجعة الأسبوع</title><style>");
    for (const char* piece : STYLE) pieces << QString::fromUtf8(piece);
    pieces << QStringLiteral("</style></head><body>")
           << QStringLiteral("<h1>ورقة مراجعة الأسبوع — 10 بطاقات ضعيفة</h1>")
           << QStringLiteral("<div class=\"sub\">") + escape(learner) + QStringLiteral(" · ") + date + QStringLiteral("</div>")
           << QStringLiteral("<button class=\"noprint\" onclick=\"window.print()\">طباعة / حفظ PDF</button>");
    // Counts printed cards, not array positions, so a skipped entry leaves no gap: an object, a
    // number and an object print as 1 and 2. build counts the same way, which keeps the numbers on
    // paper and on screen equal.
    int number = 0;
    if (rows.is_array())
        for (const json& row : rows) {
            if (!row.is_object()) continue;
            // arg fills only the opening literal, before the card's text is joined on, so a "%1"
            // inside a question is printed as it stands.
            pieces << QStringLiteral("<div class=\"card\"><div class=\"q\">%1. ").arg(++number) + escape(text_of(row, "q")) +
                          QStringLiteral("</div><div class=\"a\">✔ ") + escape(text_of(row, "a")) +
                          QStringLiteral("</div><div class=\"m\">") + escape(text_of(row, "title")) +
                          QStringLiteral("</div></div>");
        }
    pieces << QStringLiteral("</body></html>");
    return pieces.join(QLatin1Char('\n'));
}

QString WeeklyRevisionScreen::sheet_path(const QString& date) {
    // Made absolute because export_sheet turns it into a file URL.
    return QFileInfo(Paths::user_file(QStringLiteral("revisions/revision_") + date + QStringLiteral(".html"))).absoluteFilePath();
}

QString WeeklyRevisionScreen::status() const { return _status ? _status->text() : QString(); }

int WeeklyRevisionScreen::row_count() const { return int(_rows->size()); }

bool WeeklyRevisionScreen::export_sheet() {
    PageKit::play_click();
    // Read once for both the file name and the printed line, so an export around midnight can't
    // carry two different dates.
    const QString date = Clock::instance().today();
    const QString path = sheet_path(date);
    const bool written = Files::atomic_write(path, sheet(*_rows, learner_line(), date).toUtf8());
    // Opened only after a successful write, otherwise an earlier sheet of the same day could
    // appear as if it were the new one. The return value reports the write, not whether a program
    // opened the file.
    if (written) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // There is no status label when the page was built without cards; the export itself doesn't
    // depend on it.
    if (_status) {
        // The path may break after any folder, so a long one wraps instead of widening the page.
        QString shown = PageKit::ltr(path);
        // The zero-width spaces go into the displayed copy only; path itself, used for writing and
        // opening, stays unchanged.
        shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
        _status->setText(written ? SAVED + QLatin1Char('\n') + shown + QLatin1Char('\n') + HOW_TO_PRINT : NOT_SAVED);
        _status->show();
    }
    return written;
}

void WeeklyRevisionScreen::ready() {
    _unit = StudyUiMetrics::scale_for(this);
    ExamKit::play_music(QStringLiteral("bgm_menu"));
    // Anything but an array is replaced by an empty one in the next step, so build can rely on
    // size and iteration and shows the empty message instead.
    json rows = RevisionEngine::revision_cards(N);
    *_rows = rows.is_array() ? std::move(rows) : json::array();
    build();
}

void WeeklyRevisionScreen::build() {
    // Scales a design size to whole pixels, rounding to the nearest: 13 at a scale of 1.25 is
    // 16.25 and becomes 16.
    const auto size = [this](double px) { return int(std::lround(px * _unit)); };
    ExamKit::paint_page(this);
    const PageKit::ScrollBody scroll = ExamKit::scroll_page(this, size(10), size(16), QStringLiteral("RevisionScroll"));
    QVBoxLayout* column = scroll.column;
    QWidget* body = scroll.body;
    const auto add_label = [&](const QString& text, int px, const QColor& colour, const char* name, bool bold) {
        QLabel* l = ExamKit::label(text, size(px), colour, body, bold);
        l->setObjectName(QString::fromLatin1(name));
        column->addWidget(l);
        return l;
    };

    QLabel* title = add_label(QStringLiteral("مراجعة الأسبوع"), 22, ExamKit::text(), "TitleLabel", true);
    title->setAlignment(Qt::AlignCenter);
    // With no cards the page ends here, without an export button or a status label, so _status
    // stays null.
    if (_rows->empty()) {
        add_label(EMPTY, 15, ExamKit::muted(), "EmptyLabel", false)->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        return;
    }
    add_label(QStringLiteral("أضعف %1 بطاقة حسب أدائك — جاهزة للطباعة.").arg(_rows->size()), 15, ExamKit::muted(), "CountLabel",
              false);
    KitButton* export_button = ExamKit::button(QStringLiteral("إنشاء ورقة للطباعة (PDF / HTML)"), _unit, body, true);
    export_button->setObjectName(QStringLiteral("ExportButton"));
    connect(export_button, &QPushButton::clicked, this, [this] { export_sheet(); });
    column->addWidget(export_button);
    _status = add_label(QString(), 13, ExamKit::muted(), "StatusLabel", false);
    // Hidden until the first export has a result to show.
    _status->hide();

    int number = 0;
    for (const json& row : *_rows) {
        if (!row.is_object()) continue;
        const ExamKit::Card card = ExamKit::card(body, _unit, false, 14.0);
        card.panel->setObjectName(QStringLiteral("RevisionCard"));
        // Both values go into one arg call, which replaces them in a single pass. Chained calls
        // would scan the inserted question again and could replace a "%2" belonging to its text.
        // The card line below relies on the same thing for the title.
        const QString asked = QStringLiteral("%1. %2").arg(QString::number(++number), either(row, "q_math", "q"));
        MathTeXLabel* question = ExamKit::math(asked, size(17), card.panel);
        question->setObjectName(QStringLiteral("QuestionMath"));
        // Assistive tools get the numbered text that the label was built from.
        question->setAccessibleName(asked);
        card.column->addWidget(question);
        const QString answered = QStringLiteral("✔ ") + either(row, "a_math", "a");
        MathTeXLabel* answer = ExamKit::math(answered, size(16), card.panel, QStringLiteral("right"));
        answer->setObjectName(QStringLiteral("AnswerMath"));
        answer->setAccessibleName(answered);
        answer->set_color(ExamKit::success());
        card.column->addWidget(answer);
        // A missing count reads as 0, and a fraction is cut off by the cast.
        const qint64 seen = qint64(JsonFile::number_or(row, "seen", 0.0));
        QLabel* line = ExamKit::label(QStringLiteral("%1 · دقّتك: %2% · شوهدت %3 مرّة")
                                          .arg(text_of(row, "title"), QString::number(ExamKit::percent(JsonFile::number_or(row, "acc", 0.0))),
                                               QString::number(seen)),
                                      size(13), ExamKit::muted(), card.panel);
        line->setObjectName(QStringLiteral("CardLine"));
        card.column->addWidget(line);
        column->addWidget(card.panel);
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading down the
    // page.
    column->addStretch(1);
}
