/*
 * Runs a multiple-choice exam in one widget, whose column is cleared and rebuilt for the setup,
 * question and results views. Starting draws questions from the pool into three parallel lists:
 * the cards, their shuffled option records and the chosen option indices, -1 for unanswered.
 * Choosing an option updates that state and rebuilds the page, while a frame callback runs the
 * countdown. Handing in, by button or at zero, reports the questions to the SRS service, awards
 * XP, appends a history record and shows the results. _running guards these actions, so one exam
 * is handed in once.
 */
#include "exams/MockExamScreen.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "exams/ExamKit.h"
#include "exams/MockExamHistory.h"
#include "exams/MockExamModel.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/RevisionEngine.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

using nlohmann::json;

const QString MockExamScreen::HISTORY_PATH = MockExamHistory::FILE_NAME;

// The engine starts from a random seed; seed_random() replaces it, which makes the drawn questions
// and option orders repeatable for the same pool and calls.
struct MockExamScreen::Random {
    std::mt19937 engine{QRandomGenerator::global()->generate()};
};

namespace {
// Both are unscaled pixels and go through size() before use.
constexpr int OPTION_MIN_HEIGHT = 56;
constexpr int OPTION_MARGIN = 12;

// Numbers keep their JSON spelling, so 0.5 reads "0.5". Null, booleans, arrays and objects give an
// empty text.
QString text_of(const json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number()) return QString::fromStdString(value.dump());
    return {};
}

QString field_text(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it == object.end() ? QString() : text_of(*it);
}

// An option record; a plain text is shown as it is and never counts right.
json option_record(const json& option) {
    // Only a JSON boolean true counts as right; 1 or "true" does not. The record built here always
    // has a text and a boolean, so is_right() cannot meet a flag of another type, on which value()
    // would throw.
    if (option.is_object()) {
        auto flag = option.find("is_correct");
        const bool right = flag != option.end() && flag->is_boolean() && flag->get<bool>();
        return {{"text", field_text(option, "text").toStdString()}, {"is_correct", right}};
    }
    return {{"text", text_of(option).toStdString()}, {"is_correct", false}};
}

bool is_right(const json& option) { return option.value("is_correct", false); }

QString plain(const QString& text) { return Services::find(QStringLiteral("TeX")) ? TeXEngine::render_plain(text) : text; }

// A value that is not among the choices falls back to index 1, the second entry.
int index_of(const auto& choices, int value) {
    const auto it = std::find(choices.begin(), choices.end(), value);
    return it == choices.end() ? 1 : int(it - choices.begin());
}
}  // namespace

MockExamScreen::MockExamScreen(QWidget* parent)
    : Screen(parent), _questions(std::make_unique<json>(json::array())), _opts(std::make_unique<json>(json::array())),
      _random(std::make_unique<Random>()) {
    setObjectName(QStringLiteral("MockExamScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

MockExamScreen::~MockExamScreen() { stop_countdown(); }

void MockExamScreen::seed_random(quint32 seed) { _random->engine.seed(seed); }

int MockExamScreen::size(int px) const { return int(std::lround(px * _unit)); }

QString MockExamScreen::target_for(const QString& year) {
    if (year == QLatin1String("4AM")) return QStringLiteral("محاكاة BEM");
    if (year == QLatin1String("3AS")) return QStringLiteral("محاكاة BAC");
    return MockExamHistory::DEFAULT_TARGET;
}

// Keeps the cards with an options array of two or more entries. The size of this filtered list,
// not of the raw pool, is what the setup page and start_exam() compare with MIN_POOL.
json MockExamScreen::question_pool() {
    json pool = json::array();
    for (json& card : RevisionEngine::student_pool()) {
        if (!card.is_object()) continue;
        auto options = card.find("options");
        if (options != card.end() && options->is_array() && options->size() >= 2) pool.push_back(std::move(card));
    }
    return pool;
}

void MockExamScreen::ready() {
    // The scale has to be known before anything is built, since size() multiplies by it: at a
    // scale of 1.25, 16 px become 20.
    _unit = StudyUiMetrics::scale_for(this);
    _session = GameSessionGuard::install(this);
    _year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");
    _target_label = target_for(_year);
    // One number sets both the question count and the minutes, so the preset allows a minute per
    // question. show_setup() does not reset them, so the pupil's own choice carries over to the
    // next exam.
    const int preset = _year == QLatin1String("3AS") ? 30 : 20;
    _count = preset;
    _minutes = preset;
    ExamKit::paint_page(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, int(ExamKit::top_inset()), 0, int(ExamKit::bottom_inset()));
    const PageKit::ScrollBody scroll = PageKit::scroll_body(this, size(10));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("ExamScroll"));
    _body = scroll.body;
    _column = scroll.column;
    _column->setContentsMargins(size(16), size(16), size(16), size(16));
    page->addWidget(_scroll);
    ExamKit::play_music(QStringLiteral("bgm_menu"));
    show_setup();
}

// px is unscaled; size() is applied here, so a caller that scaled it first would scale it twice.
QLabel* MockExamScreen::centred(const QString& text, int px, const QColor& colour, const char* name, bool bold) {
    QLabel* l = ExamKit::label(text, size(px), colour, _body, bold);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    _column->addWidget(l);
    return l;
}

KitButton* MockExamScreen::history_button() {
    KitButton* b = ExamKit::button(QStringLiteral("↗ سجلّ الامتحانات"), _unit, _body);
    b->setObjectName(QStringLiteral("HistoryButton"));
    connect(b, &QPushButton::clicked, this, [this] {
        if (_running) return;  // never during an exam
        SoundCues::play_sfx(QStringLiteral("click"));
        ExamKit::open_screen(HISTORY_SCREEN);
    });
    _column->addWidget(b);
    return b;
}

// --- setup -------------------------------------------------------------------------------------

void MockExamScreen::show_setup() {
    stop_countdown();
    _running = false;
    _view = View::Setup;
    // The pointer is dropped along with the page that holds the label, so refresh_timer() cannot
    // write to a timer that is no longer shown.
    _timer = nullptr;
    ExamKit::clear(_column);
    centred(QStringLiteral("✎ %1").arg(_target_label), 22, ExamKit::text(), "TitleLabel");
    centred(QStringLiteral("أسئلة من مستواك (%1) — بدون تصحيح فوري، النتيجة في النهاية.").arg(_year), 15, ExamKit::muted(),
            "InfoLabel", false);
    history_button();
    const json pool = question_pool();
    // With too few questions the page ends here, without choices or a start button; the history
    // button above stays usable.
    if (pool.size() < std::size_t(MIN_POOL)) {
        centred(NOT_ENOUGH, 17, ExamKit::error(), "WarningLabel");
        _column->addStretch(1);
        return;
    }
    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(size(10));
    choices->setVerticalSpacing(size(10));
    const auto choice_row = [this, choices](int row, const QString& caption, const char* name, const auto& values,
                                            const QString& unit_text, int* field) {
        choices->addWidget(ExamKit::label(caption, size(16), ExamKit::text(), _body, true), row, 0);
        auto* list = new RTLOptionButton(_body);
        list->setObjectName(QString::fromLatin1(name));
        list->setFont(PageKit::font(size(16)));
        list->setMinimumHeight(size(44));
        for (int v : values) list->addItem(unit_text.arg(v), v);
        list->setCurrentIndex(index_of(values, *field));
        // activated is sent for the user's picks only, so setCurrentIndex() above does not write
        // back. The handler keeps the field pointer for as long as the list lives, so it must
        // point to a member and not to a local variable.
        connect(list, qOverload<int>(&QComboBox::activated), this, [list, field](int i) {
            if (i >= 0) *field = list->itemData(i).toInt();
        });
        choices->addWidget(list, row, 1);
    };
    choice_row(0, QStringLiteral("عدد الأسئلة"), "CountChoice", Q_CHOICES, QStringLiteral("%1 سؤال"), &_count);
    choice_row(1, QStringLiteral("المدّة"), "MinutesChoice", MIN_CHOICES, QStringLiteral("%1 دقيقة"), &_minutes);
    choices->setColumnStretch(1, 1);
    _column->addLayout(choices);
    centred(QStringLiteral("متوفّر: %1 سؤال").arg(pool.size()), 15, ExamKit::muted(), "PoolLabel", false);
    KitButton* start = ExamKit::button(QStringLiteral("▶ بدء الامتحان"), _unit, _body, true);
    start->setObjectName(QStringLiteral("StartButton"));
    connect(start, &QPushButton::clicked, this, [this] {
        SoundCues::play_sfx(QStringLiteral("click"));
        start_exam();
    });
    _column->addWidget(start);
    _column->addStretch(1);
}

// --- the exam ----------------------------------------------------------------------------------

void MockExamScreen::start_exam() {
    // A second click on the start button finds the exam running and is ignored, so the questions
    // are not drawn again under the pupil.
    if (_running || _view != View::Setup) return;
    json pool = question_pool();  // afresh: the records may have changed since the setup
    if (pool.size() < std::size_t(MIN_POOL)) return show_setup();
    // Indices are shuffled and the first n taken, so no pool entry is drawn twice. With 50 cards
    // and a count of 20 the exam uses order[0] to order[19]; a pool smaller than the count gives a
    // shorter exam.
    std::vector<std::size_t> order(pool.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), _random->engine);
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(1, _count)), pool.size());
    *_questions = json::array();
    *_opts = json::array();
    for (std::size_t i = 0; i < n; ++i) {
        json options = json::array();
        // The options must be copied before the card is moved out of the pool below, which leaves
        // a null entry behind. The card keeps its own option order; only the copy in _opts is
        // shuffled, and the stored answers index that copy.
        for (const json& option : pool[order[i]]["options"]) options.push_back(option_record(option));
        std::shuffle(options.begin(), options.end(), _random->engine);
        _questions->push_back(std::move(pool[order[i]]));
        _opts->push_back(std::move(options));
    }
    _answers.assign(n, -1);
    _remaining = std::max(1, _minutes) * 60.0;
    _last_sec = -1;
    // This must be set before show_question(), which returns at once when no exam is running.
    _running = true;
    QPointer<MockExamScreen> self(this);
    _frame = FrameClock::instance().on_frame(this, [self](double dt) {
        if (self) self->frame(dt);
    });
    show_question(0);
}

// A handle of 0 means no callback, so repeated calls do no harm. On a timeout hand_in() gets here
// from within the frame callback itself, so remove() is also called while that callback is
// running.
void MockExamScreen::stop_countdown() {
    if (_frame) FrameClock::instance().remove(_frame);
    _frame = 0;
}

void MockExamScreen::frame(double dt) {
    // While the session cannot act, the clock stands still and the time of those frames is
    // dropped, not caught up later. Without a session object the countdown simply runs.
    if (!_running || (_session && !_session->can_act())) return;
    _remaining -= dt;
    if (_remaining <= 0.0) {
        _remaining = 0.0;
        hand_in();
        return;
    }
    // The label is touched only when its text would change: 59.4 seconds left still shows 60, and
    // 59.0 shows 59.
    if (MockExamModel::shown_second(_remaining) != _last_sec) refresh_timer();
}

// The second shown is the remaining time rounded up, so a frame never shows a second twice or skips
// one, and "00:00" means the time is over.
void MockExamScreen::refresh_timer() {
    _last_sec = MockExamModel::shown_second(_remaining);
    if (!_timer) return;
    _timer->setText(MockExamModel::clock_text(_last_sec));
    // The colour follows the exact time and not the rounded text, so with 59.99 seconds left
    // "01:00" is already in the error colour.
    ExamKit::set_colour(_timer, _remaining < 60.0 ? ExamKit::error() : ExamKit::text());
}

void MockExamScreen::show_question(int index) {
    if (!_running || _questions->empty()) return;
    // An index outside the exam is moved to the nearest question.
    _idx = std::clamp(index, 0, int(_questions->size()) - 1);
    _view = View::Question;
    ExamKit::clear(_column);
    const int total = int(_questions->size());

    auto* top = new QHBoxLayout;
    QLabel* progress = ExamKit::label(QStringLiteral("سؤال %1 / %2").arg(_idx + 1).arg(total), size(16), ExamKit::text(), _body, true);
    progress->setObjectName(QStringLiteral("ProgressLabel"));
    top->addWidget(progress, 1);
    // Each page gets a new timer label. refresh_timer() has to fill it at once, because frame()
    // writes only when the shown second changes and the label would stay blank until then.
    _timer = ExamKit::label(QString(), size(20), ExamKit::text(), _body, true);
    _timer->setObjectName(QStringLiteral("TimerLabel"));
    _timer->setWordWrap(false);
    _timer->setLayoutDirection(Qt::LeftToRight);
    top->addWidget(_timer, 0);
    _column->addLayout(top);
    refresh_timer();

    const json& card = (*_questions)[std::size_t(_idx)];
    MathTeXLabel* question = ExamKit::math(field_text(card, "question"), size(21), _body);
    question->setObjectName(QStringLiteral("QuestionLabel"));
    _column->addWidget(question);

    const json& options = (*_opts)[std::size_t(_idx)];
    // -1 matches no option, so an unanswered question shows none as selected. Coming back to an
    // answered one shows the earlier choice ticked.
    const int chosen = _answers[std::size_t(_idx)];
    for (int i = 0; i < int(options.size()); ++i) {
        const QString text = field_text(options[std::size_t(i)], "text");
        const bool selected = i == chosen;
        KitButton* b = ExamKit::button(QString(), _unit, _body, selected);
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        b->setToolTip(plain(text));
        b->setProperty("chosen", selected);
        auto* face = new QGridLayout(b);
        const int m = size(OPTION_MARGIN);
        face->setContentsMargins(m, m, m, m);
        MathTeXLabel* formula = ExamKit::math(QString(), size(20), b);
        formula->setObjectName(QStringLiteral("Formula"));
        formula->halign = QStringLiteral("center");
        formula->center_vertical = true;
        // The label covers the button's face and would otherwise take the clicks meant for the
        // button.
        formula->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (selected) formula->set_color(Qt::white);
        formula->set_source(TeXEngine::to_math_source(selected ? QStringLiteral("✓ ") + text : text));
        face->addWidget(formula, 0, 0);
        QPointer<MathTeXLabel> label(formula);
        const int floor = size(OPTION_MIN_HEIGHT);
        // The button grows with its formula but never below the minimum height. At a scale of 1 a
        // label 60 high gives 60 + 2 × 12 = 84, while one 20 high gives 44 and is raised to 56.
        // The call after the connection sets the first height, as the signal covers only later
        // changes.
        auto follow = [b, label, floor, m] {
            if (label) b->setMinimumHeight(std::max(floor, label->minimumHeight() + 2 * m));
        };
        connect(formula, &MathTeXLabel::minimum_size_changed, b, follow);
        follow();
        // The page's question is remembered so that a click arriving from a page already left
        // cannot answer the question now shown.
        const int question_index = _idx;
        connect(b, &QPushButton::clicked, this, [this, i, question_index] {
            if (_idx == question_index) choose(i);
        });
        _column->addWidget(b);
    }

    auto* nav = new QHBoxLayout;
    nav->setSpacing(size(10));
    if (_idx > 0) {
        KitButton* previous = ExamKit::button(QStringLiteral("‹ السابق"), _unit, _body);
        previous->setObjectName(QStringLiteral("PreviousButton"));
        connect(previous, &QPushButton::clicked, this, &MockExamScreen::previous_question);
        nav->addWidget(previous, 1);
    }
    // Handing in is offered on the last question only. Moving on needs no answer, and a question
    // left open counts as wrong.
    if (_idx < total - 1) {
        KitButton* next = ExamKit::button(QStringLiteral("التالي ›"), _unit, _body);
        next->setObjectName(QStringLiteral("NextButton"));
        connect(next, &QPushButton::clicked, this, &MockExamScreen::next_question);
        nav->addWidget(next, 1);
    } else {
        KitButton* finish = ExamKit::button(QStringLiteral("✓ إنهاء وتسليم"), _unit, _body, true);
        finish->setObjectName(QStringLiteral("HandInButton"));
        connect(finish, &QPushButton::clicked, this, &MockExamScreen::hand_in);
        nav->addWidget(finish, 1);
    }
    _column->addLayout(nav);
    _column->addStretch(1);
    // The scroll area is reused between pages, so without this a new question could open scrolled
    // to where the last one was left.
    _scroll->verticalScrollBar()->setValue(0);
}

void MockExamScreen::choose(int option) {
    if (!_running || _idx >= int(_opts->size())) return;
    const json& options = (*_opts)[std::size_t(_idx)];
    if (option < 0 || option >= int(options.size())) return;
    _answers[std::size_t(_idx)] = option;
    SoundCues::play_sfx(QStringLiteral("click"));
    // Choosing moves on by itself. On the last question the same page is built again to show the
    // tick, and handing in remains a separate step.
    show_question(_idx < int(_questions->size()) - 1 ? _idx + 1 : _idx);
}

void MockExamScreen::previous_question() {
    if (_running && _idx > 0) show_question(_idx - 1);
}

void MockExamScreen::next_question() {
    if (_running && _idx < int(_questions->size()) - 1) show_question(_idx + 1);
}

// Takes the first option flagged right in the shuffled order. If there is none, nothing is chosen
// and the page stays.
void MockExamScreen::choose_right() {
    if (!_running) return;
    const json& options = (*_opts)[std::size_t(_idx)];
    for (int i = 0; i < int(options.size()); ++i)
        if (is_right(options[std::size_t(i)])) return choose(i);
}

void MockExamScreen::choose_wrong() {
    if (!_running) return;
    const json& options = (*_opts)[std::size_t(_idx)];
    for (int i = 0; i < int(options.size()); ++i)
        if (!is_right(options[std::size_t(i)])) return choose(i);
}

// Answers every question but the last, with each third one wrong: of 7 questions, indices 2 and 5
// are wrong, 0, 1, 3 and 4 right, and 6 is left open on screen. show_question() comes first
// because the choose calls act on _idx.
void MockExamScreen::answer_all() {
    if (!_running) return;
    const int total = int(_questions->size());
    for (int q = 0; q + 1 < total; ++q) {
        show_question(q);
        if (q % 3 == 2) choose_wrong();
        else choose_right();
    }
    show_question(total - 1);
}

// The chosen index belongs to the shuffled list in _opts, not to the card's own options. If
// several options are flagged, any of them counts.
bool MockExamScreen::right_answer(int question) const {
    const int chosen = _answers[std::size_t(question)];
    const json& options = (*_opts)[std::size_t(question)];
    return chosen >= 0 && chosen < int(options.size()) && is_right(options[std::size_t(chosen)]);
}

// --- hand-in -----------------------------------------------------------------------------------

void MockExamScreen::hand_in() {
    if (!_running) return;
    // Cleared before any scoring, so a timeout and a click on the button cannot both award XP and
    // append a record.
    _running = false;
    stop_countdown();
    const int total = int(_questions->size());
    int right = 0;
    QObject* srs = Services::find(QStringLiteral("SRS"));
    for (int q = 0; q < total; ++q) {
        const bool ok = right_answer(q);
        right += ok;
        // Each question is reported, and an unanswered one goes in as a failure just like a wrong
        // one.
        if (srs)
            MetaCall::call(srs, "record_result", {QString::fromStdString(FlashcardManager::card_id((*_questions)[std::size_t(q)])), ok});
    }
    const int pct = MockExamHistory::percent(right, total);
    ExamKit::award_xp(qint64(right) * XP_PER_RIGHT, QStringLiteral("mock_exam_completed"), QStringLiteral("mock_exam"));
    SoundCues::play_sfx(pct >= 50 ? QStringLiteral("xp_gain") : QStringLiteral("wrong"));
    const Clock& clock = Clock::instance();
    // The record takes the time in seconds, hence the division, and _minutes is the length chosen
    // at setup, not the time the pupil used.
    MockExamHistory::append(MockExamHistory::path(),
                            MockExamHistory::record(clock.now_local(), double(clock.unix_ms()) / 1000.0, pct, right, total,
                                                    _target_label, _year, _minutes));
    show_results(right);
}

void MockExamScreen::show_results(int right) {
    _view = View::Results;
    _timer = nullptr;
    ExamKit::clear(_column);
    const int total = int(_questions->size());
    const int pct = MockExamHistory::percent(right, total);
    centred(QStringLiteral("⚑ النتيجة"), 22, ExamKit::text(), "TitleLabel");
    QLabel* score = centred(QStringLiteral("%1 / %2  (%3%)").arg(right).arg(total).arg(pct), 36,
                            pct >= 50 ? ExamKit::success() : ExamKit::error(), "ScoreLabel");
    // Left to right, so that in this right-to-left page the score is not shown with its two
    // numbers swapped.
    score->setLayoutDirection(Qt::LeftToRight);
    // The amount in a left-to-right isolate, so "+25 XP" is not turned round by the Arabic line.
    centred(QStringLiteral("\u2066+%1 XP\u2069 · تمّت إضافة الأخطاء إلى المراجعة المتباعدة.").arg(right * XP_PER_RIGHT), 14,
            ExamKit::muted(), "XpNote", false);
    _column->addWidget(ExamKit::label(QStringLiteral("المراجعة:"), size(18), ExamKit::text(), _body, true));
    for (int q = 0; q < total; ++q) {
        const json& options = (*_opts)[std::size_t(q)];
        const bool ok = right_answer(q);
        QString first_right;  // the first flagged in the card's own order
        // The card is read through option_record() so that the same rule decides what is right
        // here as in the scoring. Using the card and not _opts makes the listed answer independent
        // of the shuffle.
        for (const json& option : (*_questions)[std::size_t(q)]["options"])
            if (const json record = option_record(option); is_right(record)) {
                first_right = field_text(record, "text");
                break;
            }
        const ExamKit::Card card = ExamKit::card(_body, _unit);
        card.panel->setObjectName(QStringLiteral("ReviewCard%1").arg(q));
        const auto line = [&](const QString& text, int px, const QColor& colour, const char* name) {
            MathTeXLabel* l = ExamKit::math(text, size(px), card.panel);
            l->setObjectName(QString::fromLatin1(name));
            l->set_color(colour);
            l->halign = QStringLiteral("right");  // a line of maths alone lines up with the Arabic ones
            // halign is assigned after the text was handed over, so the line is laid out again
            // with it.
            l->_rebuild();
            card.column->addWidget(l);
        };
        line(QStringLiteral("%1 %2. %3").arg(ok ? QStringLiteral("✓") : QStringLiteral("✗")).arg(q + 1)
                 .arg(field_text((*_questions)[std::size_t(q)], "question")),
             16, ok ? ExamKit::success() : ExamKit::error(), "ReviewQuestion");
        line(QStringLiteral("✔ ") + first_right, 15, ExamKit::text(), "ReviewRight");
        if (!ok) {
            // For a wrong answer this is either -1 or an index that choose() has checked against
            // the same list, so the lookup below stays in range.
            const int chosen = _answers[std::size_t(q)];
            line(chosen < 0 ? UNANSWERED : QStringLiteral("إجابتك: %1").arg(field_text(options[std::size_t(chosen)], "text")), 15,
                 ExamKit::muted(), "ReviewYours");
        }
        _column->addWidget(card.panel);
    }
    KitButton* again = ExamKit::button(QStringLiteral("↻ امتحان جديد"), _unit, _body, true);
    again->setObjectName(QStringLiteral("NewExamButton"));
    connect(again, &QPushButton::clicked, this, [this] {
        // Once the setup page is up, a further click from this button does nothing.
        if (_view == View::Results) show_setup();
    });
    _column->addWidget(again);
    history_button();
    KitButton* menu = ExamKit::button(QStringLiteral("القائمة"), _unit, _body);
    menu->setObjectName(QStringLiteral("MenuButton"));
    connect(menu, &QPushButton::clicked, this, [] {
        SoundCues::play_sfx(QStringLiteral("click"));
        // Without the back-button service the click only plays its sound.
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
    });
    _column->addWidget(menu);
    _column->addStretch(1);
    _scroll->verticalScrollBar()->setValue(0);
}
