/*
 * Runs a question session on one page, whose column is cleared and refilled for the intro, the
 * question, the feedback and the summary or daily checkpoint. The base class drives that flow and
 * keeps the current question, while the model picks questions, judges answers and holds the
 * progress state. The skill and chain-rule screens supply the start, the saving, the context check
 * and part of the texts. start() has to set the model before the intro is drawn. The context is
 * compared before a question is picked and again before an answer is submitted, and the state is
 * saved after both.
 */
#include "adaptive/AdaptiveSessionScreen.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptivePageShell.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillEngine.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/AdaptiveTerms.h"
#include "adaptive/Beginner2AS.h"
#include "adaptive/LearningEvidence.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/SkillDiagram.h"
#include "adaptive/SkillQuestionSequence.h"
#include "adaptive/TevDailyPractice.h"
#include "engine/Numbers.h"
#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/ChapterConfidence.h"
#include "look/AdaptiveTevAccess.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/StudyMotivation.h"
#include "shell/BackButtonManager.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {
const QString STUDY_CARD = QStringLiteral("ui/AdaptiveStudyCard");
const QString PATH_SCREEN = QStringLiteral("ui/ProgressionPathScreen");
const QString CONTEXT_CHANGED_QUESTION =
    QStringLiteral("تغير الحساب أو المستوى أو الشعبة. أعد فتح المسار؛ لم نكتب نتائج للحساب الجديد.");
const QString CONTEXT_CHANGED_ANSWER = QStringLiteral("تغير الحساب أو المستوى. أُوقفت الجلسة لحماية التقدم.");
const QString SHOW_SAVE_FAILED =
    QStringLiteral("تعذر حفظ عرض السؤال. أوقفنا الجلسة حتى لا نعيد احتساب سؤال سبق عرضه كأنه جديد.");
const QString ANSWER_SAVE_FAILED = QStringLiteral(
    "تعذر حفظ التقدم. أُوقفت المتابعة حتى لا نعرض نجاحًا محفوظًا غير حقيقي. احتفظ بالملف القديم وراجع مساحة التخزين.");

// A missing field and one of the wrong type both give an empty string, so callers need a single
// isEmpty() test.
QString text(const json& record, const char* key) {
    return QString::fromStdString(AdaptiveRead::text(record, key));
}

// Looks for one character in U+0600 to U+06FF. Its callers use the result to tell prose, or
// formulas mixed with words, from pure TeX.
bool has_arabic(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// Whether a line is a formula wrapped in "$" on both ends.
bool wrapped_formula(const QString& s) {
    const QString t = s.trimmed();
    // The length test keeps out a lone "$", which both starts and ends with the sign. Nothing
    // between the ends is checked, so "$a$ + $b$" passes as well.
    return t.size() >= 2 && t.startsWith(QLatin1Char('$')) && t.endsWith(QLatin1Char('$'));
}

// An option's latex is TeX through and through: left bare, the typesetter would read it as prose
// and show "0{,}6" with its braces.
QString option_formula(const json& option) {
    const QString latex = text(option, "latex");
    // Three kinds of text stay as they are: blank ones, those that already carry a "$", and those
    // with Arabic words. What is left gets wrapped, so "0{,}6" becomes "$0{,}6$".
    if (latex.trimmed().isEmpty() || latex.contains(QLatin1Char('$')) || has_arabic(latex)) return latex;
    return QLatin1Char('$') + latex + QLatin1Char('$');
}

// A monotonic clock shared by the screens, so a change of the device's time cannot move it
// backwards. As a function-local static it is started by the first call, whichever that is.
QElapsedTimer& app_clock() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// Calls app_clock() while the program's statics are set up, so the time runs from the launch and
// not from the first session opened.
const bool app_clock_started = (app_clock(), true);

// The support heading is passed in because a screen may word it differently. A phase that matches
// none of the tests gets the general training heading.
QString phase_heading(const std::string& phase, const QString& support) {
    if (phase == AdaptivePhase::DIAGNOSTIC) return QStringLiteral("تقدير أولي");
    if (phase == AdaptivePhase::CONFIRM) return QStringLiteral("سؤال للتحقق من السبب المحتمل");
    if (phase == AdaptivePhase::SUPPORT) return support;
    if (phase == AdaptivePhase::PRACTICE) return QStringLiteral("تدريب موجه");
    if (phase == AdaptivePhase::TRANSFER) return QStringLiteral("تحقق مستقل على سؤال جديد");
    if (phase == AdaptivePhase::DELAYED) return QStringLiteral("تحقق مؤجل على سؤال جديد");
    return QStringLiteral("تدريب");
}

// An event without an `assisted` flag counts as assisted.
bool event_assisted(const json& e) { return !(e.is_object() && e.contains("assisted") && e["assisted"] == false); }
// Gives 0 for an absent or non-numeric field, which lets callers treat "review_due > 0" as the one
// test for a planned review.
double number(const json& record, const char* key) {
    if (!record.is_object()) return 0;
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0;
}
bool event_correct(const json& e) { return e.is_object() && e.value("correct", false) == true; }
}  // namespace

// A child of the screen under the object name "model", so it can be looked up by name and goes
// away with the screen. It stores no settings: reads and writes are forwarded to the engine the
// screen holds at that moment.
AdaptiveModelSettings::AdaptiveModelSettings(AdaptiveSessionScreen* screen) : QObject(screen), _screen(screen) {
    setObjectName(QStringLiteral("model"));
}

namespace {
AdaptiveSkillEngine* skill_engine(const AdaptiveSessionScreen* screen) {
    // Null while the screen has no model, and also when the model is of another class, as on the
    // chain-rule screen. The getters below then answer false or an empty string, and the setters
    // do nothing.
    return dynamic_cast<AdaptiveSkillEngine*>(screen->model());
}
}  // namespace

bool AdaptiveModelSettings::prefer_concrete_start() const {
    const AdaptiveSkillEngine* engine = skill_engine(_screen);
    return engine && engine->prefer_concrete_start();
}

void AdaptiveModelSettings::set_prefer_concrete_start(bool value) {
    // A value set before start() has made the engine is dropped and not kept for later, so the
    // caller has to set it once the session exists.
    if (AdaptiveSkillEngine* engine = skill_engine(_screen)) engine->set_prefer_concrete_start(value);
}

QString AdaptiveModelSettings::beginner_level() const {
    const AdaptiveSkillEngine* engine = skill_engine(_screen);
    return engine ? QString::fromStdString(engine->beginner_level()) : QString();
}

void AdaptiveModelSettings::set_beginner_level(const QString& level) {
    if (AdaptiveSkillEngine* engine = skill_engine(_screen)) engine->set_beginner_level(level.toStdString());
}

AdaptiveSessionScreen::AdaptiveSessionScreen(QWidget* parent)
    : Screen(parent), _model_settings(new AdaptiveModelSettings(this)) {}
AdaptiveSessionScreen::~AdaptiveSessionScreen() = default;

QString AdaptiveSessionScreen::session_token() const {
    // Whole microseconds on the app clock: 1,500,000 ns gives "1500". Sessions started at
    // different moments of one run get different tokens.
    return QString::number(app_clock().nsecsElapsed() / 1000);
}

QString AdaptiveSessionScreen::year() const { return LearnerScope::year(); }

void AdaptiveSessionScreen::ready() {
    // The page has to exist before start() runs, because a refused start draws its stop message
    // into this column.
    const AdaptivePageShell shell = AdaptivePageShell::build(this);
    _unit = shell.unit;
    _scroll = shell.scroll;
    _box = shell.box;
    _box->setObjectName(QStringLiteral("content"));
    _column = shell.column;

    // On false the stop message is already on the page and there may be no model, so neither the
    // intro nor the confidence question may follow.
    if (!start()) return;
    show_intro();
    ask_confidence();
}

QLabel* AdaptiveSessionScreen::line(const QString& value, int size, const QString& name) {
    // Sizes are given in design units and scaled to whole pixels: 21 at a unit of 1.5 is 31.5 and
    // becomes 32.
    QLabel* label = AdaptiveTevAccess::label(_box, value, int(std::round(size * _unit)));
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

KitButton* AdaptiveSessionScreen::button(const QString& label, std::function<void()> action, const QString& name,
                                         bool primary) {
    // The page number is copied into the button when it is made. A button from page 4 still
    // carries 4 after clear_page() has moved the screen to 5, so its late press fails the
    // comparison. This matters because cleared widgets live on until the end of the frame.
    const int generation = _generation;
    // The weak pointer covers a press delivered after the screen itself is gone; it is tested
    // before the page number is read.
    QPointer<AdaptiveSessionScreen> self(this);
    KitButton* b = AdaptiveTevAccess::button(
        _box, label,
        [self, generation, action = std::move(action)] {
            // A press on a page that has since been replaced does nothing.
            if (self && generation == self->_generation) action();
        },
        _unit);
    if (!name.isEmpty()) b->setObjectName(name);
    // The accent style depends on the Palette service. Without it the button keeps its plain look
    // and works the same.
    if (primary)
        if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->apply_cta(b);
    return b;
}

MathTeXLabel* AdaptiveSessionScreen::math(const QString& source, int size) {
    auto* label = new MathTeXLabel(_box);
    label->font_size = int(std::round(size * _unit));
    label->set_source(source);
    _column->addWidget(label);
    return label;
}

// Starts a new page. Raising the number retires the buttons of the old page and a hint scroll
// still waiting for its frame. The hint pointer is dropped before the widgets are cleared, so
// _hint() cannot reach a button about to be freed, and the view returns to the top so the new page
// is not opened halfway down.
void AdaptiveSessionScreen::clear_page() {
    ++_generation;
    _hint_button = nullptr;
    AdaptivePageShell::clear(_column);
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
}

// Saves nothing itself: the state has already been written when a question was picked and after an
// answer was accepted. Without the back-button service the press has no effect.
void AdaptiveSessionScreen::leave() {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

// Ends the session with a message and a way back. The lock stays on, so _answer() and _hint()
// refuse from here on. start() calls this before a model exists, so nothing in it may touch
// _model.
void AdaptiveSessionScreen::_fatal(const QString& message) {
    _locked = true;
    clear_page();
    line(message, 21, QStringLiteral("StopMessage"));
    button(QStringLiteral("رجوع"), [this] { leave(); }, QStringLiteral("StopBack"));
}

// Reads the model without testing it, so it may run only after start() has returned true.
void AdaptiveSessionScreen::show_intro() {
    clear_page();
    if (_daily_mode)
        line(QStringLiteral("مهمة قصيرة: 3 أسئلة، ثم استراحة أو تحدٍّ اختياري. لا مؤقت ولا خسارة للتقدم عند المغادرة."), 21);
    line(intro_heading(), 23, QStringLiteral("IntroTitle"));
    line(QStringLiteral("جلسة قصيرة دون مؤقت أو إنترنت، بحد أقصى 14 سؤالًا. يمكنك المغادرة في أي وقت؛ تُحفظ الإجابات المكتملة محليًا."));
    const json& state = _model->state();
    line(QStringLiteral("الحالة: ") +
         AdaptiveChainEngine::status_label(QString::fromStdString(AdaptiveRead::text(state, "status", AdaptiveStatus::NOT_ASSESSED))));
    line(intro_scope());
    // In the delayed phase the refresher line is left out, since those questions are to be met
    // without an explanation beforehand. In the other phases a positive review_due is announced as
    // a check whose time has not come.
    const bool delayed = _model->phase() == AdaptivePhase::DELAYED;
    if (!delayed) math(intro_fresh_line());
    if (delayed)
        line(QStringLiteral("حان التحقق المؤجل: ستبدأ بأسئلة جديدة دون شرح مسبق. التلميح متاح، لكنه يلغي استقلال الإجابة."));
    else if (number(state, "review_due") > 0)
        line(QStringLiteral("لم يحن التحقق المؤجل بعد. يمكنك التدريب الآن؛ لن نعتبر التدريب المبكر اختبار احتفاظ."));
    const QString wins = LearningJourneyStore::progress_line(this);
    if (!wins.isEmpty()) line(wins, 16, QStringLiteral("SmallWins"));
    button(QStringLiteral("ابدأ الأسئلة"), [this] { _show_next(); }, QStringLiteral("StartButton"), true);
    button(QStringLiteral("رجوع"), [this] { leave(); }, QStringLiteral("IntroBack"));
}

// The one way forward, used by the start button, the next buttons and the daily challenge. The
// order matters: the daily limit comes first, then the context check, then the pick, then the
// save, and the question is drawn last.
void AdaptiveSessionScreen::_show_next() {
    if (!_model) return;
    // Counts answered questions, not shown ones. With a limit of 3 the third answer still gets its
    // feedback page, and the press on "next" after it leads to the checkpoint instead of a fourth
    // question.
    if (_daily_mode && int(_model->session_events().size()) >= _daily_limit) {
        _daily_checkpoint();
        return;
    }
    if (!_same_context()) {
        _fatal(CONTEXT_CHANGED_QUESTION);
        return;
    }
    _question = _model->next_question();
    // An empty question is the model's sign that the session is over. The save below is skipped on
    // this path; _summary() does its own.
    if (_question.empty()) {
        _summary();
        return;
    }
    // Saved before the question is drawn. If the learner saw it first and the save then failed, a
    // later session could present the same question as new.
    if (!save_state()) {
        _fatal(SHOW_SAVE_FAILED);
        return;
    }
    // Opens the new question for one answer. The hint flag is cleared here too, or a hint taken on
    // the previous question would mark this answer as assisted.
    _locked = false;
    _assisted = false;
    show_question();
}

QString AdaptiveSessionScreen::support_heading() const { return QStringLiteral("تثبيت القاعدة مع شرح"); }

void AdaptiveSessionScreen::add_aids() {
    const std::string& phase = _model->phase();
    // Help appears in the two guided phases alone. In the other phases the learner has to ask for
    // it with the hint button, which marks the answer.
    if (phase != AdaptivePhase::SUPPORT && phase != AdaptivePhase::PRACTICE) return;
    line(QStringLiteral("تدريب موجه — السبب المحتمل: ") +
         cause_label(QString::fromStdString(_model->session_cause()), false));
    const QString own = text(_question, "skill_id");
    // A question that names another skill is a foundation step taken on the way, and the learner
    // is told so. One without a skill_id counts as belonging to the session's own skill.
    if (!own.isEmpty() && own != _skill_id) {
        line(QStringLiteral("خطوة تأسيسية: ") + text(_question, "foundation_title"));
        line(QStringLiteral("سؤالان للمساعدة، ثم نرجع إلى المهارة الأصلية. لا يثبتان إتقان الأساس أو المحور الأصلي."));
    }
    const QString hint = text(_question, "hint");
    if (!hint.isEmpty()) math(hint)->setObjectName(QStringLiteral("SupportHint"));
}

void AdaptiveSessionScreen::add_statement() {
    const QString note = text(_question, "domain_note");
    if (!note.isEmpty()) math(note)->setObjectName(QStringLiteral("DomainNote"));
    if (AdaptiveRead::is_list(_question, "display_math"))
        for (const json& l : _question["display_math"])
            if (l.is_string()) {
                MathTeXLabel* shown = math(QString::fromStdString(l.get<std::string>()));
                shown->setObjectName(QStringLiteral("DisplayMath"));
                // Tests the source the label ended up with, since math() may have rewritten the
                // text. A line that mixes words and formulas keeps its normal alignment.
                if (wrapped_formula(shown->_source)) shown->halign = QStringLiteral("center");
            }
    // An empty object counts as no diagram, so neither the drawing nor its note appears.
    if (_question.contains("diagram") && _question["diagram"].is_object() && !_question["diagram"].empty()) {
        auto* diagram = new SkillDiagram(_box);
        diagram->setObjectName(QStringLiteral("SkillDiagram"));
        diagram->configure(_question["diagram"]);
        _column->addWidget(diagram);
        const QString type = text(_question["diagram"], "type");
        // Graphs and bars carry a scale that is meant to be read. For other types the note says
        // that the written lengths count, so nobody measures on the screen.
        line(type == "graph" || type == "bars" ? QStringLiteral("اقرأ القيم والتدريج المبيّن في الرسم.")
                                               : QStringLiteral("رسم توضيحي؛ الأطوال المكتوبة والمعطيات هي المرجع، ولا نقيس من الشاشة."),
             15, QStringLiteral("DiagramNote"));
    }
    const QString statement = text(_question, "question");
    math(statement.isEmpty() ? QStringLiteral("اختر الإجابة الصحيحة:") : statement, 19)
        ->setObjectName(QStringLiteral("Statement"));
}

// Draws _question as _show_next() left it: heading, counter, aids, statement, options, then the
// hint and exit buttons. The counter shows the size of used(), whereas the daily limit goes by the
// answered events.
void AdaptiveSessionScreen::show_question() {
    clear_page();
    line(phase_heading(_model->phase(), support_heading()), 21, QStringLiteral("PhaseHeading"));
    line(QStringLiteral("السؤال %1 · الحد الأقصى للجلسة %2")
             .arg(int(_model->used().size()))
             .arg(AdaptiveChainEngine::MAX_QUESTIONS),
         15, QStringLiteral("QuestionCounter"));
    line(SkillQuestionSequence::label(_question), 15, QStringLiteral("IntentLine"));
    add_aids();
    add_statement();
    if (AdaptiveRead::is_list(_question, "options"))
        for (const json& option : _question["options"]) {
            // An entry that is not an object is passed over, so one malformed option does not take
            // the page down.
            if (!option.is_object()) continue;
            const QString id = text(option, "id");
            // The button has no text of its own because the typeset label inside it shows the
            // option. The id is captured by value, so the press does not depend on _question
            // staying unchanged.
            KitButton* b = button(QString(), [this, id] { _answer(id); }, QStringLiteral("Answer_") + id);
            outline_answer(b);
            auto* layout = new QVBoxLayout(b);
            layout->setContentsMargins(int(std::round(10 * _unit)), 0, int(std::round(10 * _unit)), 0);
            auto* formula = new MathTeXLabel(b);
            formula->font_size = int(std::round(19 * _unit));
            formula->halign = QStringLiteral("center");
            formula->center_vertical = true;
            formula->set_source(option_formula(option));
            layout->addWidget(formula);
            const double unit = _unit;
            QPointer<KitButton> guard(b);
            // Keeps the button as tall as its formula needs, with a floor. At a unit of 1 a
            // formula 60 high gives 80, while one 20 high would give 40 and is raised to 52.
            const auto follow = [guard, formula, unit] {
                if (guard)
                    guard->setMinimumHeight(std::max(int(std::round(52 * unit)),
                                                     formula->minimumHeight() + int(std::round(20 * unit))));
            };
            // The button is the receiver, so the connection ends with it; the weak pointer inside
            // covers a signal sent while it is being destroyed.
            connect(formula, &MathTeXLabel::minimum_size_changed, b, follow);
            // The source was set before the connection was made, so a size change from that moment
            // would be missed without this first call.
            follow();
        }
    _hint_button = button(QStringLiteral("تلميح — ستُحسب الإجابة بمساعدة"), [this] { _hint(); }, QStringLiteral("HintButton"));
    button(QStringLiteral("خروج — الاحتفاظ بالإجابات المكتملة"), [this] { leave(); }, QStringLiteral("ExitButton"));
}

// An outlined card; focus draws a ring in the accent colour over it, wide enough to see at a glance.
void AdaptiveSessionScreen::outline_answer(KitButton* b) const {
    b->setFocusPolicy(Qt::StrongFocus);
    // Never thinner than one pixel: a unit of 1 gives 2, and a unit of 0.3 rounds to 0 and is
    // lifted to 1.
    const int outline = std::max(1, int(std::round(1.5 * _unit)));
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        StyleBox box = PremiumUI::button_style(false, _unit, QString::fromLatin1(state));
        box.set_border_width_all(outline);
        // The disabled state keeps the border colour of its own style, so it still looks different
        // from the three live ones.
        if (QLatin1String(state) != QLatin1String("disabled")) box.border_color = PremiumUI::muted();
        Themes::set_stylebox_override(b, QString::fromLatin1(state), box);
    }
    StyleBox ring = PremiumUI::button_style(false, _unit, QStringLiteral("focus"));
    ring.border_color = SkillDiagram::ACCENT;
    // Stays thicker than the plain outline: 3 against 2 at a unit of 1, and 2 against 1 at a unit
    // of 0.5. The focus is thus visible by width as well as by colour.
    ring.set_border_width_all(std::max(2, int(std::round(3 * _unit))));
    Themes::set_stylebox_override(b, QStringLiteral("focus"), ring);
}

QString AdaptiveSessionScreen::hint_text() const { return text(_question, "hint"); }

void AdaptiveSessionScreen::_hint() {
    // Refuses once an answer is in, once a hint has been taken, and on pages that have no hint
    // button. A question can therefore show its hint a single time.
    if (_locked || _assisted || !_hint_button) return;
    // This flag goes to the model with the answer and also changes the feedback texts, so it has
    // to be set before the learner can press an option.
    _assisted = true;
    MathTeXLabel* hint = math(QStringLiteral("تلميح: ") + hint_text());
    hint->setObjectName(QStringLiteral("HintContent"));
    // math() puts its label at the end of the column, below the exit button. It is taken out and
    // put back directly under the hint button.
    _column->removeWidget(hint);
    _column->insertWidget(_column->indexOf(_hint_button) + 1, hint);
    _hint_button->setEnabled(false);
    QPointer<AdaptiveSessionScreen> self(this);
    QPointer<MathTeXLabel> shown(hint);
    const int generation = _generation;
    // The new label has no final height or position until the layout has run, so the scroll waits
    // two frames before it measures.
    FrameClock::instance().next_frame(this, [self, shown, generation] {
        if (!self) return;
        FrameClock::instance().next_frame(self, [self, shown, generation] {
            // Within those two frames the learner may have answered or left, so the screen, the
            // label and the page number are all tested again before anything is moved.
            if (!self || !shown || generation != self->_generation || !self->isVisible() || !self->_scroll) return;
            QScrollBar* bar = self->_scroll->verticalScrollBar();
            const int top = shown->mapTo(self->_scroll->widget(), QPoint(0, 0)).y();
            const int view = self->_scroll->viewport()->height();
            // A hint taller than the view, or one that starts above it, is aligned to the top. One
            // that sticks out below is moved just far enough: with a view of 400, the bar at 300
            // and a hint from 650 to 750, the bar goes to 350. A hint already in full view causes
            // no scroll.
            if (shown->height() > view || top < bar->value())
                bar->setValue(top);
            else if (top + shown->height() > bar->value() + view)
                bar->setValue(top + shown->height() - view);
        });
    });
}

void AdaptiveSessionScreen::_answer(const QString& option_id) {
    if (_locked || !_model) return;
    // Compared before the model sees the answer, so an answer given under a changed account or
    // level does not enter this session's state.
    if (!_same_context()) {
        _fatal(CONTEXT_CHANGED_ANSWER);
        return;
    }
    // Locked before the submit, so a second press or a late hint cannot change an answer that is
    // being judged.
    _locked = true;
    // Gives the model the time of the answer; otherwise it would still work with the time it was
    // set up or last told.
    _model->set_now(Clock::instance().unix_seconds());
    const json result = _model->submit(option_id.toStdString(), _assisted);
    // A refused answer leaves the page as it is and unlocks it, so the learner can choose again.
    if (result.value("accepted", false) != true) {
        _locked = false;
        return;
    }
    // The save runs before the feedback is drawn, because the page depends on its outcome.
    show_feedback(result, save_state());
}

// Shows the outcome of one answer. The result of the save decides as much as the answer does:
// without it there is no next button, no ledger entry and no reminder, and the way back is what
// remains.
void AdaptiveSessionScreen::show_feedback(const json& result, bool saved) {
    const bool correct = result.value("correct", false) == true;
    clear_page();
    line(correct ? QStringLiteral("إجابة صحيحة") : QStringLiteral("إجابة غير صحيحة بعد — لنراجع طريقة الحل"), 21,
         QStringLiteral("FeedbackHeading"));
    // The number of answers before this one: after the third answer it is 2. The floor of 0 covers
    // an empty event list.
    const int n = std::max(0, int(_model->session_events().size()) - 1);
    line(StudyMotivation::answer(correct, _assisted, false, n), 17, QStringLiteral("LearningEncouragement"));
    const QString next = _model->ended() ? QStringLiteral("عرض النتيجة والخطوة التالية") : QStringLiteral("التالي");
    if (saved) button(next, [this] { _show_next(); }, QStringLiteral("NextActionTop"), true);
    if (saved && !correct)
        if (QObject* reminders = Services::find(QStringLiteral("Reminders")))
            MetaCall::call(reminders, "record_retry_tomorrow");
    if (saved && correct) {
        // Correct answers are reported after their save has succeeded, so the ledger cannot run
        // ahead of the stored progress. The context key from the start goes along as the expected
        // one. Whether a hint was used is not tested here.
        const json win = LearningJourneyStore::record_mcq(this, ledger_skill(), _context_key);
        // The goal message depends on "added" as well, so an answer that added nothing does not
        // announce the goal again.
        if (win.value("added", false) == true) {
            line(text(win, "message"), 16, QStringLiteral("SmallWin"));
            if (win.value("complete", false) == true)
                line(QStringLiteral("حققت هدفك الخفيف. يمكنك الاكتفاء الآن أو متابعة التعلم باختيارك."), 16);
        }
    }
    if (_assisted)
        line(QStringLiteral("استُخدم تلميح؛ هذه إجابة تدريبية وليست دليلًا على الحل المستقل."), 16,
             QStringLiteral("AssistedLine"));
    const QString cause = text(result, "cause");
    if (!correct) {
        line(QStringLiteral("السبب المحتمل: ") + cause_label(cause, _assisted), 17, QStringLiteral("CauseLine"));
        // The wording stays cautious in both cases. A repeated pattern is presented as likely, and
        // a single wrong answer as too little to judge by.
        line(AdaptiveRead::text(_model->state(), "cause_confidence") == "repeated_pattern"
                 ? QStringLiteral("ظهر النمط نفسه في سؤالين مختلفين؛ ما زال تفسيرًا محتملًا وليس يقينًا.")
                 : QStringLiteral("سنستخدم أسئلة أخرى لفهم الصعوبة؛ إجابة واحدة لا تكفي."),
             16);
        foundation_coach(cause);
        line(QStringLiteral("الإجابة الصحيحة لهذا السؤال:"));
        // The options are searched by id because the question stores which id is right and not its
        // formula. It is drawn through option_formula(), so it looks the same as on the button.
        const std::string right = AdaptiveRead::text(_question, "correct_option_id");
        if (AdaptiveRead::is_list(_question, "options"))
            for (const json& option : _question["options"])
                if (option.is_object() && AdaptiveRead::text(option, "id") == right)
                    math(option_formula(option), 19)->setObjectName(QStringLiteral("CorrectOption"));
    }
    // The explanation is shown after right answers too, while the worked example and the common
    // error below follow wrong ones alone.
    if (AdaptiveRead::is_list(_question, "explanation"))
        for (const json& l : _question["explanation"])
            if (l.is_string()) math(QString::fromStdString(l.get<std::string>()));
    if (!correct) worked_example();
    const QString common = text(_question, "teacher_common_error");
    if (!correct && !common.isEmpty()) {
        line(QStringLiteral("خطأ شائع نتجنّبه — لا يعني بالضرورة أنك ارتكبته:"));
        math(common);
    }
    const QString check = text(_question, "teacher_self_check");
    if (!check.isEmpty()) {
        line(QStringLiteral("تحقق من حلك:"));
        math(check);
    }
    if (!saved) {
        // Stays set for the rest of the session. It keeps the daily task from being recorded as
        // done and the study card from appearing on the summary.
        _save_failed = true;
        line(ANSWER_SAVE_FAILED, 17, QStringLiteral("SaveFailed"));
    } else {
        button(next, [this] { _show_next(); }, QStringLiteral("NextActionBottom"), true);
    }
    button(feedback_back_label(), [this] { leave(); }, QStringLiteral("FeedbackBack"));
}

// Reached when the model has no further question, or from the checkpoint by choice. The lock stays
// on because no question is open any more.
void AdaptiveSessionScreen::_summary() {
    if (!_model) return;
    _locked = true;
    clear_page();
    const json& events = _model->session_events();
    const std::string& stop = _model->stop_reason();
    if (stop == "variety_limit")
        line(QStringLiteral("توقفنا بدل تكرار الفكرة نفسها. العينة الحالية لا تكفي لحكم أوسع؛ يمكنك مراجعة الشرح أو اختيار مهارة مرتبطة."));
    line(QStringLiteral("نتيجة الجلسة والخطوة التالية"), 23, QStringLiteral("SummaryTitle"));
    const json state = _model->state();
    line(QStringLiteral("الحالة: ") +
         AdaptiveChainEngine::status_label(QString::fromStdString(AdaptiveRead::text(state, "status", AdaptiveStatus::NOT_ASSESSED))));
    int checks = 0;
    for (const json& e : events) {
        const std::string phase = AdaptiveRead::text(e, "phase");
        // Counts a correct answer if it was given without a hint in the transfer or delayed phase.
        // Two correct transfer answers, one of them with a hint, give 1. An event without the flag
        // is taken as assisted, so doubtful data lowers the count and does not raise it.
        if (event_correct(e) && !event_assisted(e) &&
            (phase == AdaptivePhase::TRANSFER || phase == AdaptivePhase::DELAYED))
            ++checks;
    }
    line(QStringLiteral("أجبت عن %1 سؤالًا؛ منها %2 إجابات تحقق صحيحة دون مساعدة مباشرة. هذه عينة قصيرة، وليست نسبة إتقان شاملة.")
             .arg(int(events.size()))
             .arg(checks),
         17, QStringLiteral("SummaryCounts"));
    line(StudyMotivation::skill(events), 16);
    line(_model->recommendation(), 17, QStringLiteral("Recommendation"));
    // Absent or malformed evidence becomes an empty object, so the note function is handed an
    // object in both cases.
    const json evidence = state.contains("last_evidence") && state["last_evidence"].is_object() ? state["last_evidence"] : json::object();
    const QString note = LearningEvidence::note(evidence);
    if (!note.isEmpty()) line(note, 16);
    // Needed although the answers are already stored: when next_question() comes back empty,
    // _show_next() leaves before its own save, so the state from that last step is written here.
    if (!save_state()) {
        _save_failed = true;
        line(QStringLiteral("تنبيه: تعذر حفظ ملخص الجلسة؛ لا نعتمد هذه النتيجة كتقدم محفوظ."), 17,
             QStringLiteral("SummarySaveFailed"));
    }
    // A due time that is absent or outside the accepted range becomes 0, and the date line is then
    // left out instead of showing a nonsensical day.
    const qint64 due = Numbers::checked(number(state, "review_due"), Numbers::UNIX).value_or(0);
    if (due > 0) {
        // Formatted in UTC because the text beside it says UTC; local time would contradict the
        // label.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(due, QTimeZone::utc());
        line(QStringLiteral("موعد المراجعة حسب ساعة الجهاز (UTC): %1").arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
             16, QStringLiteral("ReviewDate"));
    }
    line(QStringLiteral("الأسئلة المؤجلة يجب أن تكون جديدة. إذا نفدت، لا نمنح حالة استقرار اعتمادًا على أسئلة محفوظة."), 15);
    foundation_button();
    // The card and the path screen are reached by path; while absent there is no card and the
    // path button refuses quietly.
    if (!_save_failed && LearningJourneyStore::available(this))
        if (QWidget* card = ScreenRegistry::instance().instantiate(STUDY_CARD)) {
            // The new parent takes ownership, so the card is freed with the page's other widgets.
            card->setParent(_box);
            _column->addWidget(card);
        }
    button(QStringLiteral("راجع مساري نحو الفهم"), [this] {
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(PATH_SCREEN, true);
    }, QStringLiteral("PathButton"));
    button(QStringLiteral("حفظ واستراحة"), [this] {
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
            nav->change_scene(QStringLiteral("ui/MainMenu"), true);
    }, QStringLiteral("RestButton"));
    button(summary_back_label(), [this] { leave(); }, QStringLiteral("SummaryBack"));
}

void AdaptiveSessionScreen::_daily_checkpoint() {
    if (!_model) return;
    // _show_next() comes here before it reaches its own context check, so the check is made here,
    // before the daily task is recorded.
    if (!_same_context()) {
        _fatal(QStringLiteral("تغير الحساب أو المستوى؛ أعد فتح المهمة."));
        return;
    }
    _locked = true;
    const json& events = _model->session_events();
    // After a failed save complete() is not called at all, since the task would then be marked
    // done on the strength of answers that were not stored. It runs before the page is cleared, so
    // the page can state the outcome.
    const bool recorded = !_save_failed && TevDailyPractice::complete(this, ledger_skill(), _context_key, events);
    clear_page();
    line(QStringLiteral("أنجزت محاولتك القصيرة. أحسنت!"), 23, QStringLiteral("CheckpointTitle"));
    if (!recorded)
        line(QStringLiteral("تعذر حفظ إكمال المهمة اليومية؛ لم نضف إنجازًا غير محفوظ. إجابات المهارة المكتملة تبقى وفق حالة حفظها."),
             16, QStringLiteral("CheckpointNotSaved"));
    int correct = 0, independent = 0;
    for (const json& e : events) {
        if (!event_correct(e)) continue;
        ++correct;
        const std::string phase = AdaptiveRead::text(e, "phase");
        // Wider than the count in _summary(): diagnostic and confirming answers are included, and
        // the guided phases are left out. One correct diagnostic answer without a hint gives 1
        // here and 0 there.
        if (!event_assisted(e) && phase != AdaptivePhase::SUPPORT && phase != AdaptivePhase::PRACTICE && phase != "guided")
            ++independent;
    }
    line(QStringLiteral("أجبت عن %1 أسئلة؛ الصحيحة: %2، ومنها %3 دون مساعدة مباشرة في مرحلة غير موجّهة. ليست هذه نسبة إتقان للفصل.")
             .arg(int(events.size()))
             .arg(correct)
             .arg(independent),
         17, QStringLiteral("CheckpointCounts"));
    line(StudyMotivation::skill(events), 16);
    line(QStringLiteral("يمكنك الاكتفاء اليوم. في المرة القادمة نثبت الفكرة بسؤال مختلف، ونراجع ما احتاج دعمًا."), 16);
    button(QStringLiteral("حفظ واستراحة"), [this] { leave(); }, QStringLiteral("CheckpointRest"));
    // With no events this is an empty object, which counts as not correct, so the challenge is not
    // offered.
    const json last = events.empty() ? json::object() : events.back();
    // Offered once, after a correct last answer without a hint, while the model can still go on.
    // The press raises the limit by one, from 3 to 4 for instance, so at the next checkpoint it no
    // longer equals QUESTIONS and the button stays away.
    if (_daily_limit == TevDailyPractice::QUESTIONS && !_model->ended() && event_correct(last) && !event_assisted(last))
        button(QStringLiteral("أحسنت! سؤال تحدٍّ إضافي — اختياري"), [this] {
            ++_daily_limit;
            _show_next();
        }, QStringLiteral("ChallengeButton"), true);
    button(QStringLiteral("عرض ملخص المهارة"), [this] {
        // Leaves the daily mode first, so the session no longer counts against the daily limit.
        _daily_mode = false;
        _summary();
    }, QStringLiteral("CheckpointSummary"));
}

// --- the skill screen -------------------------------------------------------------------------

QString AdaptiveSkillScreen::selected_skill_id() {
    const QString chosen = AdaptiveSkillLibrary::selected_skill_id();
    // A fallback keeps the screen usable when it is opened with no skill chosen.
    return chosen.isEmpty() ? QStringLiteral("limit_rational") : chosen;
}

AdaptiveSkillScreen::AdaptiveSkillScreen(QWidget* parent) : AdaptiveSessionScreen(parent) {
    setObjectName(QStringLiteral("AdaptiveSkillScreen"));
}

// Relies on _skill_id, so it gives a meaningful answer only after start() has set it.
bool AdaptiveSkillScreen::beginner_steps() const { return year() == "2AS" && Beginner2AS::has(_skill_id); }

// A method question of the session's own skill in a 2AS beginner session.
bool AdaptiveSkillScreen::beginner_method_question() const {
    // The skill_id test keeps out foundation questions borrowed from another skill, for which this
    // skill's steps and hint would be the wrong help.
    return beginner_steps() && text(_question, "skill_id") == _skill_id &&
           AdaptiveRead::text(_question, "pedagogy_intent") == "method";
}

// Prepares the session in a fixed order: definition, eligibility, context key, saved progress,
// bank, engine. A step that fails shows its own message and returns false before a model is
// stored.
bool AdaptiveSkillScreen::start() {
    _skill_id = selected_skill_id();
    _definition = AdaptiveSkillLibrary::entry(_skill_id);
    // Later code looks up fields of the definition directly, so a missing entry is replaced by an
    // empty object.
    if (!_definition.is_object()) _definition = json::object();
    // Has to come before the engine's setup, which receives this definition. With the routes
    // emptied, foundation_coach() finds no route for a cause either.
    if (beginner_steps()) _definition["foundation_routes"] = json::object();
    if (!AdaptiveSkillLibrary::eligible(this, _skill_id)) {
        _fatal(QStringLiteral("هذه المهارة غير متاحة للمستوى أو الشعبة الحالية."));
        return false;
    }
    // Remembers which context the progress belongs to. _same_context() compares against this
    // value, and the saves pass it on.
    _context_key = AdaptiveSkillLibrary::key(this, _skill_id);
    const json loaded = AdaptiveSkillLibrary::load_progress(this, _skill_id);
    // Stops instead of starting from an empty state, because the next save would then put that
    // empty state in place of the progress that could not be read.
    if (loaded.value("ok", false) != true) {
        _fatal(QStringLiteral("تعذر قراءة التقدم بأمان. لم نستبدل الملف المحفوظ."));
        return false;
    }
    json bank = AdaptiveSkillLibrary::questions(_skill_id);
    if (!bank.is_array() || bank.empty()) {
        _fatal(QStringLiteral("تعذر تحميل بنك المهارة. لم تتغير نتائجك."));
        return false;
    }
    auto engine = std::make_unique<AdaptiveSkillEngine>();
    // A load that succeeds without a state is a first session and starts from an empty object;
    // this is not the failure handled above.
    const json previous = loaded.contains("state") && loaded["state"].is_object() ? loaded["state"] : json::object();
    // The bank is moved into the engine, so it must not be read after this call.
    engine->setup(std::move(bank), previous, Clock::instance().unix_seconds(), session_token().toStdString(), _definition);
    QPointer<AdaptiveSkillScreen> self(this);
    // The engine may ask for support questions long after this function has returned. The weak
    // pointer makes the screen argument null if the screen is gone, where a plain "this" would
    // dangle.
    engine->set_support_loader([self](const std::string& id) {
        return AdaptiveSkillLibrary::support_questions(self.data(), QString::fromStdString(id));
    });
    _model = std::move(engine);
    // Asked once the checks above have passed, so a refused start does not touch the daily
    // request.
    _daily_mode = TevDailyPractice::consume_request(this, _skill_id);
    // Has to happen before the first question is picked, which is when the start button is
    // pressed.
    if (_daily_mode) TevDailyPractice::avoid_last_mistake(*_model);
    return true;
}

bool AdaptiveSkillScreen::_same_context() const {
    // Both parts are worked out afresh at each call. A change of year or stream can end the
    // eligibility, and a change that leaves it intact can still show in the key.
    return AdaptiveSkillLibrary::eligible(this, _skill_id) && AdaptiveSkillLibrary::key(this, _skill_id) == _context_key;
}

bool AdaptiveSkillScreen::save_state() {
    // Passes the key from the start and not a fresh one, so the state stays tied to the context it
    // was loaded from.
    return AdaptiveSkillLibrary::save_progress(this, _skill_id, _context_key, _model->state());
}

QString AdaptiveSkillScreen::intro_heading() const {
    return QStringLiteral("مسار مهارة — ") + text(_definition, "title");
}

QString AdaptiveSkillScreen::intro_scope() const {
    return QStringLiteral("نطاق التدريب: ") + text(_definition, "scope") +
           QStringLiteral(". التقييم يخص هذه المهارة ولا يثبت إتقان المحور كاملًا.");
}

QString AdaptiveSkillScreen::intro_fresh_line() const {
    return QStringLiteral("سنبدأ بتقدير أولي، ثم نختار دعمًا وتدريبًا مناسبين. السبب المستنتج من خيار خاطئ يبقى احتمالًا لا يقينًا.");
}

void AdaptiveSkillScreen::ask_confidence() {
    const json scope = AdaptiveSkillLibrary::_scope(this, _definition);
    const QString module = text(scope, "module");
    const QString title = text(_definition, "title");
    // The skill id stands in for a missing module and for a missing title, so the question is not
    // asked about an empty name.
    ChapterConfidence::ask(this, text(scope, "level"), module.isEmpty() ? _skill_id : module,
                           title.isEmpty() ? _skill_id : title);
}

MathTeXLabel* AdaptiveSkillScreen::math(const QString& source, int size) {
    QString shown = source;
    // Asks for full-size fractions: "\frac{1}{2}" becomes "\dfrac{1}{2}". Text that already says
    // "\dfrac" is untouched, because the letter after the backslash keeps it from matching.
    shown.replace(QStringLiteral("\\frac"), QStringLiteral("\\dfrac"));
    shown.replace(QStringLiteral("\\ddfrac"), QStringLiteral("\\dfrac"));
    auto* label = new MathTeXLabel(content());
    label->font_size = int(std::round(size * _unit));
    // Before the first question there is no revision to read and number() gives 0, so the intro
    // and stop pages do not turn this on.
    label->clear_radical = _skill_id.startsWith(QStringLiteral("as1_")) &&
                           number(_question, "content_revision") == 5;
    label->compact_accent_bars = beginner_steps();
    // Text that starts with a formula and has no Arabic letters is centred. "$x$" followed by
    // Arabic words is a sentence and keeps its alignment.
    if (shown.trimmed().startsWith(QLatin1Char('$')) && !has_arabic(shown)) label->halign = QStringLiteral("center");
    label->set_source(shown);
    content()->layout()->addWidget(label);
    return label;
}

QString AdaptiveSkillScreen::hint_text() const {
    if (beginner_method_question()) return Beginner2AS::hint(_skill_id);
    return AdaptiveSessionScreen::hint_text();
}

QString AdaptiveSkillScreen::cause_label(const QString& cause, bool assisted) const {
    QString shown = cause;
    const QString y = year();
    const bool beginner = beginner_steps() || (y == "3AS" && _skill_id == "base_fractions") ||
                          ((y == "4AM" || y == "1AS") && _skill_id == "p_fractions");
    // In these beginner cases a wrong answer given after a hint is not attributed to a cause, and
    // the lookup is made for "unknown" instead.
    if (assisted && beginner) shown = QStringLiteral("unknown");
    // Both branches give a temporary copy, which the reference keeps alive to the end of the
    // function. Without a table of labels it is null, and the general wording at the end is used.
    const json& labels = _definition.contains("misconceptions") ? _definition["misconceptions"] : json();
    const QString label = labels.is_object() ? text(labels, shown.toStdString().c_str()) : QString();
    return label.isEmpty() ? QStringLiteral("سبب غير محدد") : label;
}

// Reminds the learner of the basic rule behind a wrong answer. The first match decides: the
// question's own skill if it differs from the session's, then this skill if it is a foundation
// itself, then the route for the cause. In a limit_rational session a question from base_fractions
// gives base_fractions, whatever the cause.
void AdaptiveSkillScreen::foundation_coach(const QString& cause) {
    QString id;
    const QString own = text(_question, "skill_id");
    if (!own.isEmpty() && own != _skill_id)
        id = own;
    else if (AdaptiveRead::text(_definition, "mode") == "foundation")
        id = _skill_id;
    else if (!cause.isEmpty() && cause != "unknown" && _definition.contains("foundation_routes") &&
             _definition["foundation_routes"].is_object())
        id = text(_definition["foundation_routes"], cause.toStdString().c_str());
    // No match is a normal outcome, for instance an unknown cause, and the feedback simply goes on
    // without a reminder.
    if (id.isEmpty()) return;
    const json entry = AdaptiveSkillLibrary::entry(id);
    if (!entry.is_object() || entry.empty()) return;
    line(QStringLiteral("تذكير تأسيسي — ") + text(entry, "title"), 17, QStringLiteral("FoundationCoach"));
    // The warning has to stand directly before the common error, or the false statement could be
    // taken for the rule.
    line(QStringLiteral("مثال على خطأ نتجنبه — العبارة التالية خاطئة، ولا نجزم أنك اتبعت هذه الطريقة:"));
    math(text(entry, "common_error"));
    line(QStringLiteral("التصحيح:"));
    math(text(entry, "correct_example"));
    math(text(entry, "rule"));
}

void AdaptiveSkillScreen::worked_example() {
    // Tests the case itself, so show_feedback() can call it after each wrong answer without
    // knowing about beginner sessions.
    if (!beginner_method_question()) return;
    line(QStringLiteral("مثال يوضح الفكرة:"), 17, QStringLiteral("WorkedExample"));
    for (const QString& step : Beginner2AS::steps(_skill_id)) math(step);
}

void AdaptiveSkillScreen::foundation_button() {
    // The button belongs to one ending, where the model stopped because a prerequisite needs work;
    // after other endings the summary has no such button.
    if (_model->stop_reason() != "prerequisite_support_needed") return;
    // The cast is unchecked and relies on start() of this class putting an AdaptiveSkillEngine
    // into _model. Another engine type there would break it.
    const QString id = QString::fromStdString(static_cast<AdaptiveSkillEngine*>(_model.get())->recommended_foundation());
    if (id.isEmpty() || !AdaptiveSkillLibrary::eligible(this, id)) return;
    // The key is taken when the button is drawn and handed over at the press, so open_skill()
    // receives the context in which the offer was made.
    const QString key = AdaptiveSkillLibrary::key(this, id);
    const QString title = text(AdaptiveSkillLibrary::entry(id), "title");
    button((id == _skill_id ? QStringLiteral("إعادة تدريب المهارة: ") : QStringLiteral("فتح تدريب تأسيسي مستقل: ")) + title,
           [this, id, key] { AdaptiveSkillLibrary::open_skill(this, id, key); }, QStringLiteral("FoundationButton"));
}

// --- the chain-rule screen --------------------------------------------------------------------

AdaptiveChainScreen::AdaptiveChainScreen(QWidget* parent) : AdaptiveSessionScreen(parent) {
    setObjectName(QStringLiteral("AdaptiveChainScreen"));
    _skill_id = QStringLiteral("chain_rule");
}

// Follows the same order as the skill screen, with a fixed year, module and question bank and with
// the progress kept in the chain store.
bool AdaptiveChainScreen::start() {
    if (!Services::find(QStringLiteral("Profile")) || year() != "3AS") {
        _fatal(QStringLiteral("هذا المسار مخصص للسنة الثالثة ثانوي."));
        return false;
    }
    if (auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"))) {
        const QVariantMap asked{{QStringLiteral("module"), QStringLiteral("M3")}, {QStringLiteral("level"), QStringLiteral("3AS")}};
        if (!curriculum->module_allowed(asked, QStringLiteral("3AS"), LearnerScope::effective_stream())) {
            _fatal(QStringLiteral("هذا المسار غير متاح للشعبة الحالية."));
            return false;
        }
    }
    _context_key = AdaptiveChainStore::context(this);
    const json loaded = AdaptiveChainStore::load_state(_context_key);
    // An empty key is refused together with a failed read, since progress without a context could
    // not be tied to a learner.
    if (_context_key.isEmpty() || loaded.value("ok", false) != true) {
        _fatal(QStringLiteral("تعذر قراءة التقدم المحفوظ بأمان. لم نستبدل الملف؛ احتفظ به للمراجعة التقنية."));
        return false;
    }
    json file;
    bool read = false;
    const QByteArray bytes = Paths::read_packaged(BANK_PATH, &read);
    // The tests depend on their order: the bytes are parsed if they were read, and the questions
    // are looked for once the parse has given an object.
    if (!read || !JsonFile::parse(bytes, file) || !file.is_object() || !AdaptiveRead::is_list(file, "questions")) {
        _fatal(QStringLiteral("تعذر تحميل بنك التمارين. لم تتغير بيانات تقدمك."));
        return false;
    }
    _model = std::make_unique<AdaptiveChainEngine>();
    const json previous = loaded.contains("state") && loaded["state"].is_object() ? loaded["state"] : json::object();
    // Unlike the skill engine, this one gets neither a definition nor a support loader; the bank
    // from the file, passed through the teacher review, is what it works with.
    _model->setup(AdaptiveSkillLibrary::with_teacher_review(_skill_id, file["questions"]), previous,
                  Clock::instance().unix_seconds(), session_token().toStdString());
    _daily_mode = TevDailyPractice::consume_request(this, _skill_id);
    if (_daily_mode) TevDailyPractice::avoid_last_mistake(*_model);
    return true;
}

bool AdaptiveChainScreen::_same_context() const {
    // The emptiness test is needed because two empty keys would compare as equal and let a session
    // without a context go on.
    return !_context_key.isEmpty() && AdaptiveChainStore::context(this) == _context_key;
}

bool AdaptiveChainScreen::save_state() { return AdaptiveChainStore::save_state(_context_key, _model->state()); }

QString AdaptiveChainScreen::intro_scope() const {
    return QStringLiteral("التقييم خاص بمشتقة قوى الدوال الحدودية، وليس حكمًا على الاشتقاق كله. اختيار إجابة خاطئة يعطينا سببًا محتملًا، لا تشخيصًا يقينيًا.");
}

QString AdaptiveChainScreen::intro_fresh_line() const {
    return QStringLiteral("نراجع $f(x)=(u(x))^{n}$، حيث $n$ عدد صحيح موجب، وقاعدة اشتقاقها $f\\prime(x)=n(u(x))^{n-1}u\\prime(x)$.");
}

void AdaptiveChainScreen::ask_confidence() {
    ChapterConfidence::ask(this, QStringLiteral("3AS"), QStringLiteral("M3"),
                           QStringLiteral("اشتقاق الدوال المركبة — قاعدة السلسلة"));
}

// Takes the place of the base version: it shows the rule being practised and not the suspected
// cause.
void AdaptiveChainScreen::add_aids() {
    const std::string& phase = _model->phase();
    if (phase == AdaptivePhase::SUPPORT) {
        // Support questions come in two kinds here. Those on the inner derivative get the sign
        // reminder and the rule for a polynomial; the others get the power rule.
        const bool inner = AdaptiveRead::text(_question, "skill_id") == "inner_derivative";
        line(inner ? QStringLiteral("تذكير: نشتق كل حد مع الحفاظ على إشارته.") : QStringLiteral("تذكير: نضرب في الأس ثم ننقصه بواحد."));
        math(inner ? QStringLiteral("$(ax^{2}+bx+c)\\prime=2ax+b$") : QStringLiteral("$(x^{n})\\prime=nx^{n-1}$"))->halign =
            QStringLiteral("center");
    } else if (phase == AdaptivePhase::PRACTICE) {
        line(QStringLiteral("تدريب موجه: اشتق القوة الخارجية، ثم اضرب في مشتقة الداخل."));
        math(QStringLiteral("$f\\prime(x)=n(u(x))^{n-1}u\\prime(x)$"))->halign = QStringLiteral("center");
    }
}

void AdaptiveChainScreen::add_statement() {
    const QString function = text(_question, "function_latex");
    const QString statement = text(_question, "question");
    // With a function given, the page states it as a formula: "(2x+1)^{3}" is shown as "f(x) =
    // (2x+1)^{3}". Without one, the question's own text is used, or the general prompt if that is
    // empty.
    if (!function.isEmpty()) {
        line(QStringLiteral("لتكن الدالة المعرفة على مجموعة الأعداد الحقيقية:"));
        math(QStringLiteral("$f(x) = ") + function + QStringLiteral("$"), 19)->halign = QStringLiteral("center");
        // An error-analysis question needs its own wording, since the learner judges a piece of
        // reasoning. The others share one fixed prompt for the derivative.
        if (AdaptiveRead::text(_question, "pedagogy_intent") == "error_analysis")
            math(statement, 19)->setObjectName(QStringLiteral("Statement"));
        else
            line(QStringLiteral("اختر العبارة الصحيحة للمشتقة:"), 17, QStringLiteral("Statement"));
        return;
    }
    math(statement.isEmpty() ? QStringLiteral("اختر الإجابة الصحيحة:") : statement, 19)
        ->setObjectName(QStringLiteral("Statement"));
}

// The second argument is left unnamed because a hint makes no difference to the label on this
// screen.
QString AdaptiveChainScreen::cause_label(const QString& cause, bool) const {
    return AdaptiveChainEngine::cause_label(cause);
}
