/*
 * Runs one round: statements are drawn from the packaged bank, shown one at a time against a
 * clock, and judged. _start_game fills _items before it builds the widgets, because the screen
 * shows the count, and then hands over to _show_statement. From there _answer and _next alternate,
 * with _busy marking the stretch between a judged statement and the next one, while the clock in
 * _process stands still. _index moves on in _answer, not in _next, so _show_statement finds the
 * end of the list by itself and calls _end_game.
 */
#include "arcade/true_false_sprint/TrueFalseSprintGame.h"

#include "arcade/ArcadeText.h"
#include "arcade/QuizArcadeBase.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/ArcadeGameRandom.h"
#include "quiz/GameSessionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
constexpr int BAR_STEPS = 300;  // hundredths of the three seconds
const QString FALLBACK_YEAR = QStringLiteral("1AS");

// A missing key or a value that is not a string gives an empty QString; get<std::string>() on
// another type would throw.
QString text_of(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The bank's entries of one year; none when the file is missing, too large, malformed or when
// the year's value is not a list.
std::vector<nlohmann::json> entries_of(const nlohmann::json& bank, const QString& year) {
    std::vector<nlohmann::json> out;
    const auto it = bank.find(year.toStdString());
    if (it == bank.end() || !it->is_array()) return out;
    // Elements that are not objects are dropped, so pool can look up keys in whatever it receives.
    for (const nlohmann::json& entry : *it)
        if (entry.is_object()) out.push_back(entry);
    return out;
}
}  // namespace

TrueFalseSprintGame::TrueFalseSprintGame(QWidget* parent) : ArcadeGameBase(parent) {}

TrueFalseSprintGame::~TrueFalseSprintGame() = default;

void TrueFalseSprintGame::_configure() {
    if (game_id.isEmpty()) game_id = QStringLiteral("true_false_sprint");
    base_xp = 130;
    QString year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");
    if (year.isEmpty()) year = FALLBACK_YEAR;
    // The year is kept even when no branch below names it: such a year gets the 1AS chapter and
    // tags, but pool still looks for its own list first.
    academic_year = year;
    if (year == QLatin1String("3AS")) {
        chapter_id = QStringLiteral("3as-derivatives");
        stream_tags = {QStringLiteral("mathematics")};
    } else if (year == QLatin1String("2AS")) {
        chapter_id = QStringLiteral("2as-derivatives");
        stream_tags = {QStringLiteral("mathematics")};
    } else if (year == QLatin1String("4AM")) {
        chapter_id = QStringLiteral("4am-equations");
        stream_tags = {QStringLiteral("bem"), QStringLiteral("mathematics")};
    } else {
        chapter_id = QStringLiteral("1as-inequalities");
        stream_tags = {QStringLiteral("1as"), QStringLiteral("mathematics")};
    }
}

std::vector<TrueFalseSprintGame::Statement> TrueFalseSprintGame::pool(const QString& year, std::mt19937& random) {
    bool read = false;
    const QByteArray text = Paths::read_packaged(BANK_PATH, &read, MAX_BANK_BYTES);
    nlohmann::json bank;
    if (!read || !JsonFile::parse(text, bank, MAX_BANK_BYTES) || !bank.is_object()) return {};
    std::vector<nlohmann::json> entries = entries_of(bank, year);
    if (entries.empty()) entries = entries_of(bank, FALLBACK_YEAR);
    std::vector<Statement> out;
    for (const nlohmann::json& entry : entries) {
        // One toss per entry picks its form. A 1 takes the "true" text with ok = true, a 0 the
        // "false" text with ok = false; the explanation is the same for both.
        const bool ok = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        out.push_back({text_of(entry, ok ? "true" : "false"), ok, text_of(entry, "why")});
    }
    return out;
}

void TrueFalseSprintGame::_start_game() {
    std::mt19937& random = this->random().engine;
    _items = pool(academic_year, random);
    if (_items.empty()) _items = pool(FALLBACK_YEAR, random);
    // The shuffle comes before the cut: of 25 entries any can turn up, whereas cutting first would
    // keep to the first ten of the list. A shorter list is used whole.
    std::shuffle(_items.begin(), _items.end(), random);
    if (_items.size() > size_t(ROUND_SIZE)) _items.resize(ROUND_SIZE);
    // The widgets must exist before _show_statement writes to them. With no statements at all,
    // that call goes straight to _end_game.
    _build_screen();
    _active = true;
    set_process(true);
    _show_statement();
}

void TrueFalseSprintGame::_build_screen() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SprintScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("SprintBody"));
    body->setAutoFillBackground(false);  // the page colour shows through
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    _column = new QVBoxLayout(body);
    _column->setContentsMargins(16, 12, 16, 16);
    _column->setSpacing(14);
    _column->addWidget(make_top_bar(QStringLiteral("⚡ صح أم خطأ")));

    // header_row sets _progress and _score_label, so it has to run before the text is set below.
    _column->addWidget(QuizArcadeBase::header_row(*this, body, _progress, _score_label));
    _progress->setText(QStringLiteral("1 / %1").arg(_items.size()));

    _bar = new QProgressBar(body);
    _bar->setObjectName(QStringLiteral("TimeBar"));
    _bar->setRange(0, BAR_STEPS);
    _bar->setValue(BAR_STEPS);
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->style_progress(_bar);
    _bar->setTextVisible(false);
    _column->addWidget(_bar);

    _statement = new MathTeXLabel(body);
    _statement->setObjectName(QStringLiteral("StatementLabel"));
    _statement->font_size = 24;
    _statement->halign = QStringLiteral("center");
    _statement->center_vertical = true;
    _statement->setMinimumHeight(140);
    _column->addWidget(_statement);

    _explanation = new MathTeXLabel(body);
    _explanation->setObjectName(QStringLiteral("ExplanationLabel"));
    _explanation->font_size = 18;
    _explanation->halign = QStringLiteral("center");
    _explanation->set_color(COL_MUTE);
    _column->addWidget(_explanation);
    // The stretch takes the spare height, which keeps the answers, the intro and the later next
    // button at the bottom.
    _column->addStretch(1);

    auto* answers = new QWidget(body);
    answers->setObjectName(QStringLiteral("AnswerRow"));
    auto* buttons = new QHBoxLayout(answers);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    auto make = [&](const QString& text, const QColor& colour, int value, const char* name) {
        auto* button = new KitButton(text, answers);
        button->setObjectName(QString::fromLatin1(name));
        PremiumUI::button(button, 1.0, false);
        button->setFont(PageKit::font(22, true));
        button->setMinimumHeight(72);
        button->setFocusPolicy(Qt::NoFocus);
        // The colour is set for all four states, so the text keeps it when the button is hovered,
        // pressed or focused.
        for (const char* state : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
            Themes::set_color_override(button, QString::fromLatin1(state), colour);
        // value is captured by copy because the click comes long after make has returned.
        connect(button, &QAbstractButton::clicked, this, [this, value] { _answer(value); });
        buttons->addWidget(button, 1);
        return button;
    };
    _true_button = make(QStringLiteral("✔ صح"), COL_GREEN, 1, "TrueButton");
    _false_button = make(QStringLiteral("✖ خطأ"), COL_RED, 0, "FalseButton");
    _column->addWidget(answers);

    QLabel* intro = _big_label(QStringLiteral("⏱\uFE0F لديك 3 ثوانٍ لكل عبارة!"), 16, COL_MUTE, true);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    _column->addWidget(intro);
}

void TrueFalseSprintGame::_show_statement() {
    if (_index >= int(_items.size())) {
        _end_game();
        return;
    }
    _busy = false;
    _drop_next_button();
    _true_button->setEnabled(true);
    _false_button->setEnabled(true);
    // The clock has to be full again once _busy is false, or the next _process call could time out
    // the new statement with the old remainder.
    _time_left = TIME_PER_STMT;
    _bar->setValue(BAR_STEPS);
    _statement->set_source(_items[size_t(_index)].t);
    _explanation->set_source(QString());
    _progress->setText(QStringLiteral("%1 / %2").arg(_index + 1).arg(_items.size()));
}

void TrueFalseSprintGame::_process(double delta) {
    // Time runs only while a statement waits for its answer, so reading the explanation costs
    // nothing.
    if (!session_active() || !_active || _busy || ended()) return;
    _time_left -= delta;
    // Clamped at 0 because the last frame can overshoot; 1.5 s left gives 1.5 / 3 × 300 = 150.
    _bar->setValue(int(std::max(0.0, _time_left) / TIME_PER_STMT * BAR_STEPS));
    if (_time_left <= 0) _answer(-1);
}

void TrueFalseSprintGame::_answer(int value) {
    if (!session_active() || !_active || _busy || ended() || _index >= int(_items.size())) return;
    // Set before the judging, so neither a second click nor a time-out can judge the same
    // statement twice.
    _busy = true;
    _true_button->setEnabled(false);
    _false_button->setEnabled(false);
    const Statement& item = _items[size_t(_index)];
    // The time-out is ruled out first: (-1 == 1) is false, which would match a statement with ok =
    // false and count as right. For such a statement 0 is right and 1 is wrong.
    const bool right = value != -1 && (value == 1) == item.ok;
    if (right) {
        ++_correct;
        ++_combo;
        _best_combo = std::max(_best_combo, _combo);
        // _time_left has stood still since the answer: 2.5 s left gives 10 + int(7.5) = 17 points,
        // the full 3 s give 19.
        _score += points_for(_time_left);
        _explanation->set_source(QStringLiteral("✔ صحيح! ") + item.why);
        flash_screen(COL_GREEN);
        play_sfx(QStringLiteral("correct"));
    } else {
        // Only the running combo is lost; _best_combo keeps the longest one for the final result.
        _combo = 0;
        _explanation->set_source((value == -1 ? QStringLiteral("⏱\uFE0F انتهى الوقت! ") : QStringLiteral("✖ خطأ. ")) + item.why);
        flash_screen(COL_RED);
        play_sfx(QStringLiteral("wrong"));
    }
    note_answer(right, {{QStringLiteral("module_title"), QStringLiteral("صح أم خطأ — ") + academic_year}});
    _refresh_hud();
    // Moved on only after the last use of item; the progress label keeps the old number until
    // _show_statement runs.
    ++_index;
    const bool last = _index >= int(_items.size());
    _next_button = _menu_button(last ? QStringLiteral("النتيجة") : QStringLiteral("فهمت، التالي ←"), [this] { _next(); });
    _next_button->setObjectName(QStringLiteral("NextButton"));
    _column->addWidget(_next_button);
}

void TrueFalseSprintGame::_next() {
    // Without the _busy test, a call before any answer would show the same statement again with a
    // full clock.
    if (!session_active() || !_busy || ended()) return;
    _busy = false;
    if (_next_button) _next_button->setEnabled(false);
    _show_statement();
}

// Turns "answer rightly or wrongly" into a button value: with ok = false, right = true gives 0 and
// right = false gives 1. _answer may still refuse, for instance when the session is not active, so
// _busy tells whether the answer was taken.
bool TrueFalseSprintGame::answer_current(bool right) {
    if (!_active || _busy || ended() || _index >= int(_items.size())) return false;
    _answer(_items[size_t(_index)].ok == right ? 1 : 0);
    return _busy;
}

void TrueFalseSprintGame::_drop_next_button() {
    if (!_next_button) return;
    _next_button->setObjectName(QString());  // gone for whoever looks it up by name
    _next_button->hide();
    // Deletion is deferred because _next can be running inside this button's own click.
    _next_button->deleteLater();
    _next_button = nullptr;
}

void TrueFalseSprintGame::_refresh_hud() { _score_label->setText(ArcadeText::score_line(_score, _combo)); }

void TrueFalseSprintGame::_end_game() {
    // _ending is set at the first call, so the closing pause is scheduled once.
    if (_ending || ended()) return;
    _ending = true;
    _active = false;
    set_process(false);
    _drop_next_button();
    QPointer<TrueFalseSprintGame> self(this);
    FrameTimer::once(this, END_PAUSE, [self] {
        if (!self) return;
        GameSessionGuard* guard = self->session();
        if (!guard) return;
        guard->wait_active([self](bool active) {
            // The widget may be gone or the game ended by the time the guard answers, so both are
            // checked again here.
            if (active && self && !self->ended()) self->finish_with_score(self->_correct, int(self->_items.size()), self->_best_combo);
        });
    });
}
