#include "geometry/ComplexNumbersLesson.h"

#include "engine/Clock.h"
#include "engine/StyleBox.h"
#include "engine/FrameClock.h"
#include "engine/SeededDraw.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

Palette* lesson_palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
QColor pick(const char* dark, const char* light) {
    Palette* p = lesson_palette();
    return QColor(p ? p->pick(QColor(dark), QColor(light)) : QColor(light));
}
QColor primary() {
    Palette* p = lesson_palette();
    return p ? p->text_primary() : Palette::C_TEXT_L;
}

bool is_arabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

constexpr char16_t LRI = 0x2066, PDI = 0x2069;

bool holds_maths(const QString& run) {
    for (QChar c : run) {
        const char16_t u = c.unicode();
        if ((u < 0x80 && (c.isLetter() || c.isDigit())) || u == u'ℂ' || u == u'ℝ' || u == u'√' || u == u'θ' || u == u'π')
            return true;
    }
    return false;
}

// Each visit draws another order, even two visits within one millisecond.
quint32 visit_seed() {
    static quint32 visits = 0;
    return quint32(Clock::instance().unix_ms()) ^ quint32(Clock::instance().monotonic_ms() << 7) ^ (++visits * 0x9E3779B9u);
}

// The verdict badge sits in the button's top-right corner: the face keeps clear of it on both
// sides, so the option stays centred.
constexpr int BADGE_ROOM = 30;
void mark(QPushButton* button, const QString& symbol, bool positive) {
    GamePolishUI::mark(button, symbol, positive);
    if (QLayout* face = button->layout()) face->setContentsMargins(BADGE_ROOM, 8, BADGE_ROOM, 8);
}

const char* OPTION_SHEET = "QPushButton{%1}QPushButton:hover{%2}QPushButton:focus{%3}QPushButton:pressed{%4}QPushButton:disabled{%5}";

}  // namespace

ComplexNumbersLesson::ComplexNumbersLesson(QWidget* parent) : Screen(parent), _random(visit_seed()) {
    setObjectName(QStringLiteral("ComplexNumbersLesson"));
}

ComplexNumbersLesson::~ComplexNumbersLesson() = default;

void ComplexNumbersLesson::seed_random(quint32 seed) { _random.seed(seed); }

GameSessionGuard* ComplexNumbersLesson::guard() const { return _guard; }

int ComplexNumbersLesson::line_size(LineKind kind) {
    switch (kind) {
    case LineKind::Title: return 27;
    case LineKind::Subtitle: return 21;
    case LineKind::Heading: return 24;
    case LineKind::SubHeading: return 21;
    default: return 18;
    }
}

QString ComplexNumbersLesson::line_source(const LessonLine& line) {
    switch (line.kind) {
    case LineKind::Title:
    case LineKind::Subtitle:
    case LineKind::Tag:
    case LineKind::Closing: return line.text;  // Arabic as given: the year's digit is no formula
    case LineKind::Formula: return QStringLiteral("  ▸ ") + _lesson_math(_bidi(line.text));
    default: return _lesson_math(_bidi(line.text));
    }
}

QString ComplexNumbersLesson::_bidi(const QString& text) {
    QString out, buffer;
    out.reserve(text.size() + 16);
    auto flush = [&] {
        if (buffer.isEmpty()) return;
        if (buffer.trimmed().isEmpty()) out += buffer;
        else out += QChar(LRI) + buffer + QChar(PDI);
        buffer.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (is_arabic(c)) {
            flush();
            out += text[i];
        } else {
            buffer += text.mid(i, width);
        }
        i += width - 1;
    }
    flush();
    return out;
}

QString ComplexNumbersLesson::_lesson_math(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QChar(LRI), at);
        if (open < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, open - at);
        qsizetype close = text.indexOf(QChar(PDI), open + 1);
        if (close < 0) close = text.size();
        const QString content = text.mid(open + 1, close - open - 1);
        at = close + 1;
        if (!holds_maths(content)) {
            out += content;  // a colon, a dash or a bracket between Arabic words stays prose
            continue;
        }
        QString maths;
        for (QChar c : content.trimmed()) {
            const char16_t u = c.unicode();
            // ⁰ ¹ ² ³ ⁴ … ⁹ and ₀ … ₉ as TeX scripts
            const int sup = u == 0x2070 ? 0 : u == 0x00B9 ? 1 : u == 0x00B2 ? 2 : u == 0x00B3 ? 3 : (u >= 0x2074 && u <= 0x2079) ? u - 0x2070 : -1;
            const int sub = (u >= 0x2080 && u <= 0x2089) ? u - 0x2080 : -1;
            if (sup >= 0) maths += QStringLiteral("^{%1}").arg(sup);
            else if (sub >= 0) maths += QStringLiteral("_{%1}").arg(sub);
            else maths += c;
        }
        out += QStringLiteral(" $") + maths + QStringLiteral("$ ");
    }
    return out;
}

QString ComplexNumbersLesson::_feedback_bidi(const QString& text) {
    const QString isolated = _bidi(text);
    QString out;
    out.reserve(isolated.size());
    qsizetype at = 0;
    while (at < isolated.size()) {
        const qsizetype open = isolated.indexOf(QChar(LRI), at);
        if (open < 0) {
            out += QStringView(isolated).mid(at);
            break;
        }
        out += QStringView(isolated).mid(at, open - at);
        const qsizetype close = isolated.indexOf(QChar(PDI), open + 1);  // _bidi closes every isolate
        const QStringView run = QStringView(isolated).mid(open + 1, close - open - 1);
        qsizetype first = 0, last = run.size();
        while (first < last && run[first].isSpace()) ++first;
        while (last > first && run[last - 1].isSpace()) --last;
        out += run.left(first);
        out += QChar(LRI) + run.mid(first, last - first).toString() + QChar(PDI);
        out += run.mid(last);
        at = close + 1;
    }
    return out;
}

void ComplexNumbersLesson::ready() {
    _guard = GameSessionGuard::install(this);
    QPointer<ComplexNumbersLesson> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (self) GamePolishUI::touch_targets(self);
    });
    _prepare_questions();
    _build_page();
    _show_question();
}

void ComplexNumbersLesson::_build_page() {
    setAutoFillBackground(true);
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, lesson_palette() ? lesson_palette()->background_color() : Palette::BG_LIGHT);
    setPalette(colours);
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 18, 22, 18);
    PageKit::ScrollBody body = PageKit::scroll_body(this, 12);
    _scroll = body.scroll;
    _scroll->setObjectName(QStringLiteral("LessonScroll"));
    outer->addWidget(_scroll);
    body.column->setContentsMargins(0, 0, 0, 0);

    auto* back = new KitButton(QStringLiteral("‹ العودة للألعاب"));
    back->setObjectName(QStringLiteral("BackButton"));
    PremiumUI::button(back, 1.0, false);
    connect(back, &QAbstractButton::clicked, this, [] {
        if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->go_home();
    });
    body.column->addWidget(back);
    _build_lesson(body.column);
    auto* rule = new QFrame;
    rule->setObjectName(QStringLiteral("QuizSeparator"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    QPalette line = rule->palette();
    line.setColor(QPalette::WindowText, lesson_palette() ? lesson_palette()->text_mute() : Palette::C_MUTE_L);
    rule->setPalette(line);
    body.column->addWidget(rule);
    _build_quiz(body.column);
    body.column->addStretch(1);
}

void ComplexNumbersLesson::_build_lesson(QVBoxLayout* column) {
    // Picked once: a mode switch rebuilds the screen.
    const QColor heading = pick("#79b8ff", "#205c99"), sub = pick("#eac26b", "#805017");
    static const char* NAMES[] = {"LessonTitle",      "LessonSubtitle", "LessonTag",   "LessonHeading",
                                  "LessonSubHeading", "LessonFormula",  "LessonProse", "LessonClosing"};
    for (const LessonLine& line : lesson()) {
        MathTeXLabel* label = GamePolishUI::math(line_source(line), 18);
        label->setObjectName(QString::fromLatin1(NAMES[int(line.kind)]));
        label->set_font_size(line_size(line.kind));
        if (line.kind == LineKind::Heading) label->set_color(heading);
        else if (line.kind == LineKind::SubHeading) label->set_color(sub);
        column->addWidget(label);
    }
}

void ComplexNumbersLesson::_build_quiz(QVBoxLayout* column) {
    _quiz = new QWidget;
    _quiz->setObjectName(QStringLiteral("QuizBlock"));
    auto* box = new QVBoxLayout(_quiz);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(12);
    QLabel* title = PageKit::label(QStringLiteral("🎯 تدرّب مع الأستاذ الذكي"), 27, true, pick("#ffd27c", "#805017"));
    title->setObjectName(QStringLiteral("QuizTitle"));
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    _score_label = PageKit::label(QString(), 18, false, lesson_palette() ? lesson_palette()->text_mute() : Palette::C_MUTE_L);
    _score_label->setObjectName(QStringLiteral("QuizScore"));
    _score_label->setAlignment(Qt::AlignCenter);
    box->addWidget(_score_label);
    _q_label = GamePolishUI::math(QString(), 22);
    _q_label->setObjectName(QStringLiteral("QuizQuestion"));
    box->addWidget(_q_label);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QPushButton;
        option->setObjectName(QStringLiteral("QuizOption%1").arg(i));
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(option, &QAbstractButton::clicked, this, [this, i] { _on_option(i); });
        _opt_buttons << option;
        box->addWidget(option);
    }
    _feedback = PageKit::label(QString(), 18, false, primary());
    _feedback->setObjectName(QStringLiteral("QuizFeedback"));
    _feedback->setAlignment(Qt::AlignCenter);
    _feedback->setWordWrap(true);
    box->addWidget(_feedback);
    auto* next = new KitButton(QStringLiteral("التالي ▶"));
    next->setObjectName(QStringLiteral("QuizNext"));
    PremiumUI::button(next, 1.0, true);
    next->setSizePolicy(QSizePolicy::Expanding, next->sizePolicy().verticalPolicy());
    connect(next, &QAbstractButton::clicked, this, &ComplexNumbersLesson::_on_next);
    _next_btn = next;
    box->addWidget(next);
    column->addWidget(_quiz);
}

void ComplexNumbersLesson::_prepare_questions() {
    _questions = question_table();
    for (Question& q : _questions) {
        const QString right = q.options.value(q.correct);
        SeededDraw::shuffle(_random, q.options);
        q.correct = int(q.options.indexOf(right));
    }
}

bool ComplexNumbersLesson::_can_act() const { return _guard && _guard->can_act(); }

// Back to a plain option: no typeset face, no verdict, the option look in full colour.
void ComplexNumbersLesson::_reset_option(QPushButton* button) {
    delete button->layout();
    for (QWidget* old : button->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete old;
    auto box = [](const char* state) { return PremiumUI::button_style(false, 1.0, QString::fromLatin1(state)); };
    for (const char* state : {"normal", "disabled", "hover", "pressed"}) Themes::set_stylebox_override(button, QString::fromLatin1(state), box(state));
    button->setStyleSheet(QString::fromLatin1(OPTION_SHEET)
                              .arg(box("normal").css(), box("hover").css(), box("focus").css(), box("pressed").css(),
                                   box("disabled").css()));
}

void ComplexNumbersLesson::_show_question() {
    _answered = false;
    if (_current >= QUESTION_COUNT) {
        _q_label->set_source(TeXEngine::to_math_source(QStringLiteral("✔ أحسنت! أنهيت التمارين.")));
        for (QPushButton* b : _opt_buttons) b->hide();
        _feedback->clear();
        _next_btn->setText(QStringLiteral("🔁 إعادة"));
        _next_btn->show();
        _score_label->setText(QStringLiteral("نتيجتك: %1 / %2").arg(_score).arg(QUESTION_COUNT));
        return;
    }
    const Question& q = _questions[size_t(_current)];
    _q_label->set_source(TeXEngine::to_math_source(
        QStringLiteral("السؤال %1 من %2:").arg(_current + 1).arg(QUESTION_COUNT) + QLatin1Char('\n') + q.q));
    for (int i = 0; i < _opt_buttons.size(); ++i) {
        QPushButton* b = _opt_buttons[i];
        _reset_option(b);
        if (i >= q.options.size()) {
            b->hide();
            continue;
        }
        GamePolishUI::button_math(b, q.options[i], 20);
        b->setEnabled(true);
        b->show();
    }
    _feedback->clear();
    _next_btn->hide();
    _score_label->setText(QStringLiteral("النقاط: %1").arg(_score));
}

void ComplexNumbersLesson::_on_option(int index) {
    if (!_can_act() || _answered || _current >= QUESTION_COUNT) return;
    const Question& q = _questions[size_t(_current)];
    if (index < 0 || index >= q.options.size()) return;
    _answered = true;
    for (QPushButton* b : _opt_buttons) b->setEnabled(false);
    mark(_opt_buttons[q.correct], QStringLiteral("✔"), true);
    QColor tone;
    if (index == q.correct) {
        ++_score;
        tone = pick("#72bc8f", "#256445");
        _feedback->setText(QStringLiteral("✅ إجابة صحيحة! %1").arg(_feedback_bidi(q.hint)));
    } else {
        mark(_opt_buttons[index], QStringLiteral("✖"), false);
        tone = pick("#e9a099", "#a82d25");
        _feedback->setText(QStringLiteral("❌ الصحيح: %1\n%2").arg(_feedback_bidi(q.options[q.correct]), _feedback_bidi(q.hint)));
    }
    PageKit::set_colour(_feedback, tone);
    _feedback->setLayoutDirection(_feedback->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    _score_label->setText(QStringLiteral("النقاط: %1").arg(_score));
    _next_btn->show();
}

void ComplexNumbersLesson::_on_next() {
    if (!_can_act() || (_current < QUESTION_COUNT && !_answered)) return;
    if (_current >= QUESTION_COUNT) {
        _current = 0;
        _score = 0;
        for (QPushButton* b : _opt_buttons) b->show();
        _next_btn->setText(QStringLiteral("التالي ▶"));
    } else {
        ++_current;
    }
    _show_question();
}
