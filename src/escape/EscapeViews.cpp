// The escape room's views on one clue station or on the door: inspect, brief, puzzle, clue,
// review, notebook, extension and door, with answering, hints and unlocking.
#include "escape/EscapeDial.h"
#include "escape/EscapeExperiment.h"
#include "escape/EscapeFields.h"
#include "escape/EscapeGame.h"
#include "escape/EscapeLook.h"
#include "escape/EscapeModel.h"
#include "escape/EscapeRoomView.h"
#include "escape/RescueBurst.h"
#include "escape/RescueJourney.h"
#include "escape/RouteLabModel.h"
#include "engine/Node.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/SoundCues.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

using json = nlohmann::json;
using namespace EscapeLook;
using EscapeFields::flag_at;
using EscapeFields::flag_of;
using EscapeFields::steps_of;

namespace {

// Number of steps in one clue. The count returned by steps_of() plays two parts: below STEPS it is
// the zero-based index of the step to solve next, and from STEPS on the clue is finished. A stored
// count of 1 therefore opens steps[1], shown as step 2.
constexpr int STEPS = 3;

// COLORS holds the colour without its leading '#'. A topic outside the list yields an empty string
// there, and so an invalid QColor rather than a crash.
QColor topic_colour(int topic) { return QColor(QLatin1Char('#') + EscapeModel::COLORS.value(topic)); }

// A row that keeps its order from left to right inside the right-to-left screen.
QHBoxLayout* left_to_right_row(QWidget* row, int spacing) {
    // Set on the row widget itself, because a child widget otherwise inherits the screen's
    // right-to-left direction and its box layout would be mirrored.
    row->setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// The seed from which this session's puzzles, experiment parameters and extension questions are
// made. A missing or non-integer entry falls back to 1, so the screens can still be built and
// get() is not asked to convert another type.
qint64 EscapeGame::_seed() const {
    const auto it = _session.find("seed");
    return it != _session.end() && it->is_number_integer() ? it->get<qint64>() : 1;
}

// Builds a puzzle on first use and then hands out the stored one. The seed is part of the key, so
// a session with another seed gets its own puzzles and not those of the previous session. Callers
// hold the returned reference, and references to its steps, across _clear(), so an entry has to
// stay in place while a screen is being built.
const CluePuzzle& EscapeGame::_puzzle_of(int topic) {
    const std::pair<qint64, int> key{_seed(), topic};
    auto it = _puzzle_cache.find(key);
    if (it == _puzzle_cache.end()) it = _puzzle_cache.emplace(key, EscapeModel::puzzle(key.first, topic)).first;
    return it->second;
}

// Destroyed buttons are left out, so the returned list can be shorter than _options. Its indices
// then no longer match the positions that _answer() expects.
QList<KitButton*> EscapeGame::options() const {
    QList<KitButton*> out;
    for (const QPointer<KitButton>& b : _options)
        if (b) out << b.data();
    return out;
}

KitButton* EscapeGame::hint_button() const { return _hint_button; }
QLabel* EscapeGame::hint_label() const { return _hint_label; }
QWidget* EscapeGame::feedback() const { return _feedback; }
QLabel* EscapeGame::feedback_text() const { return _feedback_text; }
KitButton* EscapeGame::next_button() const { return _next_button; }
QLabel* EscapeGame::note() const { return _note; }
// The range is tested before the cast to size_t, which would turn -1 into a huge index. The result
// is also null when no dial currently exists at that index.
EscapeDial* EscapeGame::dial(int index) const { return index >= 0 && index < 4 ? _dials[size_t(index)].data() : nullptr; }
QLineEdit* EscapeGame::code_field() const { return _code; }
QLabel* EscapeGame::door_message() const { return _door_message; }

// Wraps the source in dollar signs as inline maths. An empty source stays empty instead of
// becoming "$$"; the feedback labels start that way and receive their text later through
// set_source(), where the caller adds the dollars.
MathTeXLabel* EscapeGame::_tex(const QString& tex, int size) {
    return _maths(tex.isEmpty() ? QString() : QLatin1Char('$') + tex + QLatin1Char('$'), size);
}

// Makes an answer button whose face is a maths label lying over an empty caption. The TeX source
// is kept as the tooltip. The label's height can change after creation, so the button has to
// follow it.
KitButton* EscapeGame::_option(const QString& tex, int size, std::function<void()> action) {
    KitButton* b = _button(QString(), false, std::move(action));
    b->setObjectName(QStringLiteral("EscapeOption"));
    b->setToolTip(tex);
    b->setMinimumHeight(_px(62));
    MathTeXLabel* face = _tex(tex, size);
    face->setMinimumHeight(_px(40));
    face->setAttribute(Qt::WA_TransparentForMouseEvents);  // the press is the button's
    auto* layout = new QGridLayout(b);
    layout->setContentsMargins(_px(12), _px(6), _px(12), _px(6));
    layout->addWidget(face, 0, 0);
    // The lambda may run when the label is already gone, so it holds a guarded pointer and does
    // nothing in that case.
    QPointer<MathTeXLabel> label(face);
    auto follow = [this, b, label] {
        // The button keeps a floor of 62 units and otherwise adds 16 to the label's height. At a
        // scale of one, a label of 40 gives 56, so the floor of 62 wins, while a label of 60 gives
        // a button of 76.
        if (label) b->setMinimumHeight(std::max(_px(62), label->minimumHeight() + _px(16)));
    };
    // The button is the context object, so the connection ends with it. The direct call that
    // follows sets the first height, since the signal reports later changes only.
    connect(face, &MathTeXLabel::minimum_size_changed, b, follow);
    follow();
    return b;
}

// --- inspect and brief ----------------------------------------------------------------------------

void EscapeGame::_inspect(int topic) {
    if (_session.empty() || topic < 0 || topic > 3 || !_valid_context()) return;
    // A finished clue has nothing left to explore before its puzzle, so the request goes straight
    // to the clue screen.
    if (steps_of(_session, topic) >= STEPS) return _clue(topic);
    _clear(QStringLiteral("inspect"));
    _topic = topic;
    _set_title(EscapeModel::NAMES.value(topic), QStringLiteral("استكشاف بصري · لا يمنح دليلاً ولا يختار إجابة"));
    _art_column->addWidget(_make_room_view(false));
    _room_view->show();
    _room_view->inspect(topic);

    // Indexed by topic, like NAMES, LESSONS and the other per-topic lists, so their order must
    // stay in step.
    static const QStringList HEADINGS{QStringLiteral("اقترب من الفراغ في المنحنى"), QStringLiteral("حرّك المماس واختبر اتجاهه"),
                                      QStringLiteral("اكشف المساحة تدريجياً"),
                                      QStringLiteral("افحص الكيس قبل السحب وبعد الشرط")};
    _add(_label(HEADINGS.value(topic), 20));

    auto* experiment = new EscapeExperiment;
    experiment->topic = topic;
    experiment->unit = _u;
    // The parameters come from the same seed as the puzzle of this topic. They are set before
    // describe() is called below, so that the first note is written from them.
    experiment->set_parameters(EscapeModel::parameters(_seed()));
    QLabel* note = _label(experiment->describe(), 14, true);
    note->setObjectName(QStringLiteral("EscapeExperimentNote"));
    _note = note;
    const int token = _nonce;
    QPointer<EscapeExperiment> shown(experiment);
    // Topic 3 compares two states and gets a toggle button; the other topics vary a quantity
    // continuously and get a slider.
    if (topic == 3) {
        KitButton* flip = _button(QStringLiteral("أبدّل: الكيس الأصلي / الأولى حمراء"), false, [this, shown, note] {
            if (!shown) return;
            // Mirrors the value within 0 to 1, so 0 becomes 1 and the next press brings back 0.
            // The note is rewritten afterwards because describe() is read from the experiment's
            // new state.
            shown->set_value(1.0 - shown->value());
            note->setText(shown->describe());
        });
        flip->setObjectName(QStringLiteral("EscapeFlipBag"));
        flip->setToolTip(QStringLiteral("نموذج شرطي تعليمي، وليس سحباً عشوائياً"));
        _add(flip);
    } else {
        static const QStringList TIPS{QStringLiteral("اقتراب من النقطة المستبعدة"), QStringLiteral("موضع المماس"),
                                      QStringLiteral("الحد الأيمن للمساحة")};
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("EscapeSlider"));
        slider->setLayoutDirection(Qt::LeftToRight);  // as the plot's x axis
        // The range and start value are set before the handler is connected, so this setup does
        // not reach the experiment.
        slider->setRange(0, 100);
        slider->setValue(0);
        slider->setMinimumHeight(_px(48));
        slider->setToolTip(TIPS.value(topic));
        // Each single arg() fills the lowest numbered marker still present, so the values must
        // come in marker order, and one value fills every repeat of its marker. The handle is a
        // circle: at a scale of one, the groove of 6 plus margins of 10 above and below makes it
        // 26 high, equal to its width, with a radius of 13.
        slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:%1px;background:%2;border-radius:%3px;}"
                                             "QSlider::sub-page:horizontal{background:%4;border-radius:%3px;}"
                                             "QSlider::handle:horizontal{width:%5px;margin:-%6px 0;background:%4;"
                                             "border-radius:%7px;}")
                                  .arg(_px(6))
                                  .arg(PANEL_LINE.name())
                                  .arg(_px(3))
                                  .arg(GOLD.name())
                                  .arg(_px(26))
                                  .arg(_px(10))
                                  .arg(_px(13)));
        QPointer<QSlider> self(slider);
        // The slider works in whole steps from 0 to 100 and the experiment takes a fraction, so 37
        // becomes 0.37. A slider has no press handler from _button(), so the token captured for
        // this screen is checked here through _can_press().
        connect(slider, &QSlider::valueChanged, this, [this, token, self, shown, note](int v) {
            if (!shown || !_can_press(token, self)) return;
            shown->set_value(v / 100.0);
            note->setText(shown->describe());
        });
        _add(slider);
    }
    _add(experiment);
    _add(note);

    // Leads to the brief and not directly to the puzzle, so the player is first asked whether the
    // lesson has been studied.
    KitButton* open = _button(QStringLiteral("أفتح اللغز المرتبط"), true, [this, topic] { _brief(topic); });
    open->setObjectName(QStringLiteral("EscapeOpenPuzzle"));
    _add_footer(open);
    KitButton* room = _button(QStringLiteral("أعود إلى الغرفة"), false, [this] { _room(); });
    room->setObjectName(QStringLiteral("EscapeToRoom"));
    _add_footer(room);
}

// Asks whether the topic has been studied before the puzzle opens. It changes nothing in the
// session, so going back to the room from here costs nothing. _clue() and _review() also send the
// player here when the clue is still unfinished.
void EscapeGame::_brief(int topic) {
    if (_session.empty() || topic < 0 || topic > 3 || !_valid_context()) return;
    if (steps_of(_session, topic) >= STEPS) return _clue(topic);
    _clear(QStringLiteral("brief"));
    _topic = topic;
    _set_title(EscapeModel::NAMES.value(topic),
               QStringLiteral("الدليل %1 · %2").arg(topic + 1).arg(EscapeModel::LESSONS.value(topic)));
    QVBoxLayout* column = nullptr;
    QWidget* panel = _panel(&column);
    column->addWidget(_label(QStringLiteral("هل درستَ هذا المحور؟"), 24));
    column->addWidget(_label(QStringLiteral("هذا لغز من ثلاث خطوات مترابطة. استعمل ما تعلّمتَه لتفسير الدليل، لا لتخمين رقم القفل.")));
    column->addWidget(_label(QStringLiteral("إن لم تصل إلى المحور في القسم، عد إلى الغرفة واختر غيره. لا يتغيّر ترتيب دروسك أو "
                                            "تقدّمك المدرسي."),
                             14, true));
    _add(panel);
    // The stored count is the number of steps already solved, so a player with 2 solved steps is
    // offered step 3 and resumes there.
    KitButton* start = _button(QStringLiteral("نعم، أبدأ من الخطوة %1").arg(steps_of(_session, topic) + 1), true,
                               [this, topic] { _puzzle(topic); });
    start->setObjectName(QStringLiteral("EscapeStartPuzzle"));
    _add_footer(start);
    KitButton* room = _button(QStringLiteral("ليس بعد — أعود إلى الغرفة"), false, [this] { _room(); });
    room->setObjectName(QStringLiteral("EscapeToRoom"));
    _add_footer(room);
}

// --- the puzzle -----------------------------------------------------------------------------------

void EscapeGame::_puzzle(int topic) {
    if (_session.empty() || topic < 0 || topic > 3 || !_valid_context()) return;
    // Progress is read from the session each time, not passed in. This lets _next() call the
    // method again with the same topic and get the following step.
    const int index = steps_of(_session, topic);
    if (index >= STEPS) return _clue(topic);
    const CluePuzzle& puzzle = _puzzle_of(topic);
    const ClueStep& step = puzzle.steps[size_t(index)];
    _clear(QStringLiteral("puzzle"));
    _topic = topic;
    // Hints are counted for each build of the screen, so coming back to an unfinished step starts
    // again from its first hint. What mark_hint() stored in the session is not undone by this.
    _hint_count = 0;
    _set_title(EscapeModel::NAMES.value(topic), QStringLiteral("الدليل %1 · الخطوة %2 من 3").arg(topic + 1).arg(index + 1));

    auto* bars = new QWidget;
    bars->setObjectName(QStringLiteral("EscapeStepBars"));
    QHBoxLayout* row = left_to_right_row(bars, _px(6));
    row->setDirection(QBoxLayout::RightToLeft);  // the first step where reading starts
    for (int i = 0; i < STEPS; ++i) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("EscapeStepBar"));
        bar->setFixedHeight(_px(8));
        // Without this a plain QWidget does not paint the Window colour set in its palette, and
        // the bar would be invisible.
        bar->setAutoFillBackground(true);
        QPalette colours = bar->palette();
        // The current step counts as lit, so at index 1 the first two bars have the topic's colour
        // and the third has the line colour.
        colours.setColor(QPalette::Window, i <= index ? topic_colour(topic) : PANEL_LINE);
        bar->setPalette(colours);
        row->addWidget(bar, 1);
    }
    _art_column->addWidget(bars);

    // From the second step on, the original givens and the previous result are repeated, since the
    // steps build on each other. The first step has no predecessor, and steps[index - 1] would lie
    // outside the array.
    if (index >= 1) {
        QVBoxLayout* column = nullptr;
        QWidget* givens = _panel(&column);
        givens->setObjectName(QStringLiteral("EscapeGivens"));
        column->addWidget(_label(QStringLiteral("المعطيات الأصلية"), 14, true));
        // The givens of topic 3 are shown as prose and those of the other topics as a formula, so
        // they come from different fields and need different labels.
        if (topic == 3) column->addWidget(_label(puzzle.given_text, 14, true));
        else column->addWidget(_tex(puzzle.given_tex, 19));
        column->addWidget(_label(QStringLiteral("ما وجدته في الخطوة السابقة"), 14, true));
        column->addWidget(_tex(puzzle.steps[size_t(index - 1)].reason_tex, 19));
        _add(givens);
    }
    _add(_label(step.prompt, 17));
    _add(_tex(step.formula, topic == 3 ? 22 : 23));
    _add(_label(QStringLiteral("اختر، ثم تحقّق من الفكرة"), 14, true));

    // Read after _clear() and captured by the handlers below. They compare it with _nonce when
    // pressed, so a press that belongs to an earlier screen is ignored.
    const int token = _nonce;
    // The position given to _answer() is also used there as the index into _options. The two agree
    // as long as the list is empty before this loop and the buttons are appended in the order of
    // the choices.
    for (int i = 0; i < step.choices.size(); ++i) {
        KitButton* option = _option(step.choices[i], 23, [this, i, token] { _answer(i, token); });
        _options << option;
        _add(option);
    }
    _hint_button = _button(QStringLiteral("أحتاج تلميحاً · 0 من 3"), false, [this, token] { _hint(token); });
    _hint_button->setObjectName(QStringLiteral("EscapeHint"));
    _add(_hint_button);
    _hint_label = _label(QString(), 14, true);
    _hint_label->setObjectName(QStringLiteral("EscapeHintText"));
    _add(_hint_label);
    // The hint text, like the feedback panel below, is created with the screen but hidden. _hint()
    // and _answer() then fill and show existing widgets and need not rebuild the page, which would
    // lose the options already ruled out.
    _hint_label->hide();

    QVBoxLayout* column = nullptr;
    _feedback = _panel(&column);
    _feedback->setObjectName(QStringLiteral("EscapeFeedback"));
    _feedback_title = _label(QString(), 20);
    _feedback_text = _label(QString());
    _feedback_text->setObjectName(QStringLiteral("EscapeFeedbackText"));
    _feedback_maths = _tex(QString(), 21);
    column->addWidget(_feedback_title);
    column->addWidget(_feedback_text);
    column->addWidget(_feedback_maths);
    _add(_feedback);
    _feedback->hide();

    _next_button = _button(QStringLiteral("اختر إجابة أولاً"), true, [this, token] { _next(token); });
    _next_button->setObjectName(QStringLiteral("EscapeNext"));
    // Stays disabled until _answer() accepts a correct choice, which also replaces the caption.
    _next_button->setEnabled(false);
    _add_footer(_next_button);
    KitButton* room = _button(QStringLiteral("العودة إلى الغرفة"), false, [this] { _room(); });
    room->setObjectName(QStringLiteral("EscapeToRoom"));
    _add_footer(room);
}

// The common condition for answering and asking for a hint: the press belongs to the current
// puzzle screen, the step is not yet solved, and the game is neither suspended nor leaving.
// _next() cannot use it because it needs the opposite state of _confirmed.
bool EscapeGame::_step_pressable(int token) const {
    return token == _nonce && _screen == QLatin1String("puzzle") && !_confirmed && !_suspended && !_leaving;
}

void EscapeGame::_answer(int position, int token) {
    if (!_step_pressable(token) || !_valid_context()) return;
    // An option already ruled out is refused here too, for calls that do not come through the
    // disabled button. A position outside the list passes this line and goes on to
    // EscapeModel::answer().
    if (position >= 0 && position < _options.size() && _options[position] && !_options[position]->isEnabled()) return;
    const EscapeAnswer answer = EscapeModel::answer(_session, _topic, position);
    if (!answer.valid) return;
    // Taken before the session is replaced, because the points shown are the difference between
    // the two totals: a score going from 20 to 35 is reported as +15 with a total of 35.
    const int before = EscapeModel::challenge_score(_session);
    _feedback->show();
    if (answer.correct) {
        // Closes the step for _answer() and _hint() and opens it for _next(). A second press on an
        // option therefore cannot score the same step again.
        _confirmed = true;
        // The model returns the advanced session as a new value. It must be stored before
        // _persist() and before the score is read again, and _next() relies on its step count to
        // choose the following screen.
        _session = answer.session;
        _persist();
        QString text = answer.step.explanation;
        if (flag_of(_session, "challenge")) {
            const int after = EscapeModel::challenge_score(_session);
            text += QStringLiteral("\n+%1 نقطة · مجموع التحدي %2").arg(after - before).arg(after);
        }
        // Tested after _persist(). A failed save does not take back the answer: the step stays
        // solved in memory and the player can go on, but is told to keep the app open.
        if (!_save_ok) text += QStringLiteral("\nتعذّر الحفظ؛ لا تغلق التطبيق قبل إعادة المحاولة.");
        _feedback_title->setText(QStringLiteral("الفكرة صحيحة — أكمل الربط"));
        PageKit::set_colour(_feedback_title, RIGHT);
        _feedback_text->setText(text);
        _feedback_maths->set_source(QLatin1Char('$') + answer.step.reason_tex + QLatin1Char('$'));
        _feedback_maths->show();
        for (const QPointer<KitButton>& b : _options)
            if (b) b->setEnabled(false);
        if (_hint_button) _hint_button->setEnabled(false);
        _next_button->setEnabled(true);
        _next_button->setText(answer.finished ? QStringLiteral("أستلم الدليل") : QStringLiteral("الخطوة التالية"));
    } else {
        // The model works on a copy, and comparing it with the current session shows whether there
        // is anything to save.
        const json marked = EscapeModel::mark_mistake(_session, _topic);
        if (marked != _session) {  // the step's first mistake; a second one stores nothing
            _session = marked;
            _persist();
        }
        _feedback_title->setText(QStringLiteral("لنراجع الدليل معاً"));
        PageKit::set_colour(_feedback_title, WRONG);
        _feedback_text->setText(answer.feedback +
                                QStringLiteral("\nجرّب من جديد؛ هذا الخطأ يحدّد ما تحتاج إلى مراجعته، لا مستواك."));
        _feedback_maths->hide();
        // Just the chosen wrong option is switched off. The step stays open, so the player can try
        // the remaining ones.
        if (position >= 0 && position < _options.size() && _options[position]) _options[position]->setEnabled(false);
    }
    SoundCues::play_sfx(answer.correct ? QStringLiteral("correct") : QStringLiteral("wrong"));
    _reveal(_feedback);
}

// Reveals the hints of the current step one by one in the same label, each replacing the one
// before. The session is saved when mark_hint() changes it, so a hint that leaves it equal causes
// no write.
void EscapeGame::_hint(int token) {
    if (!_step_pressable(token) || _hint_count >= 3 || !_valid_context()) return;
    const int index = steps_of(_session, _topic);
    if (index >= STEPS) return;
    const ClueStep& step = _puzzle_of(_topic).steps[size_t(index)];
    // Keeps the index inside the list for a step that has fewer than three hints.
    if (_hint_count >= step.hints.size()) return;
    // Uses the count before it is raised: at 0 it shows hints[0] as hint 1, and after the
    // increment the button reads 1 of 3. Once the count reaches 3 the button is disabled.
    _hint_label->setText(QStringLiteral("تلميح %1: %2").arg(_hint_count + 1).arg(step.hints[_hint_count]));
    ++_hint_count;
    const json marked = EscapeModel::mark_hint(_session, _topic);
    if (marked != _session) {
        _session = marked;
        _persist();
    }
    _hint_button->setText(QStringLiteral("تلميح آخر · %1 من 3").arg(_hint_count));
    _hint_button->setEnabled(_hint_count < 3);
    _hint_label->show();
    _reveal(_hint_label);
}

// Moves on after a correct answer, which _confirmed records. A call without one is ignored even if
// it bypasses the disabled button.
void EscapeGame::_next(int token) {
    if (token != _nonce || _screen != QLatin1String("puzzle") || !_confirmed || _suspended || !_valid_context()) return;
    const int topic = _topic;
    // The session already includes the step just solved. After the second step the count is 2, so
    // _puzzle() shows steps[2]; after the third it is 3 and the clue is handed over.
    if (steps_of(_session, topic) >= STEPS) _clue(topic);
    else _puzzle(topic);
}

// --- the clue, its review and the notebook --------------------------------------------------------

void EscapeGame::_clue(int topic) {
    if (_session.empty() || topic < 0 || topic > 3 || !_valid_context()) return;
    // The reverse of the test in _brief(), _inspect() and _puzzle(), which send finished topics
    // here. Both sides must use the same limit, or the screens would keep calling each other.
    if (steps_of(_session, topic) < STEPS) return _brief(topic);
    const CluePuzzle& puzzle = _puzzle_of(topic);
    const int clues = _clues();
    // With all four clues found, the status line, the closing text and the main button point to
    // the door; otherwise they point back to the room and the next clue.
    const bool all = clues == 4;
    _clear(QStringLiteral("clue"));
    _topic = topic;
    _set_title(QStringLiteral("وجدت دليلاً!"),
               QStringLiteral("الدليل %1 من 4 · %2").arg(topic + 1).arg(EscapeModel::LESSONS.value(topic)));

    QVBoxLayout* column = nullptr;
    QWidget* panel = _panel(&column);
    panel->setObjectName(QStringLiteral("EscapeCluePanel"));
    // The number is padded to two places with a zero, so topic 0 is shown as 01 before the
    // puzzle's name.
    column->addWidget(_label(QStringLiteral("%1 / %2").arg(topic + 1, 2, 10, QLatin1Char('0')).arg(puzzle.name), 20));
    QLabel* digit = PageKit::label(QString::number(puzzle.digit), _px(56), true, GOLD);
    digit->setObjectName(QStringLiteral("EscapeClueDigit"));
    digit->setAlignment(Qt::AlignCenter);
    column->addWidget(digit);
    column->addWidget(_label(QStringLiteral("احتفظ بهذا الرقم في الموضع %1 من رمز الباب.").arg(topic + 1)));
    column->addWidget(_label(flag_at(_session, "assists", topic) ? QStringLiteral("أُنجز بمساعدة التلميحات")
                                                                 : QStringLiteral("أُنجز دون فتح التلميحات"),
                             14, true));
    QLabel* medal = _label(EscapeModel::clue_medal(_session, topic), 16);
    medal->setObjectName(QStringLiteral("EscapeClueMedal"));
    column->addWidget(medal);
    column->addWidget(_label(QStringLiteral("أدلتك الآن: %1 من 4 · %2")
                                 .arg(clues)
                                 .arg(all ? QStringLiteral("جاهز لفتح الباب") : QStringLiteral("كل دليل يكمّل رمز الإنقاذ")),
                             14, true));
    _add(panel);

    // Once per clue and seed while the screen lives.
    const qint64 seed = _seed();
    // The set belongs to one seed. It is emptied when the seed changes, so a new session gets its
    // bursts again.
    if (seed != _burst_seed) {
        _bursts.clear();
        _burst_seed = seed;
    }
    // For seed 17 and topic 2 the key is "17/2". It is inserted before the burst starts, so
    // returning from the review or the extension does not play it a second time.
    const QString key = QStringLiteral("%1/%2").arg(seed).arg(topic);
    if (!_bursts.contains(key)) {
        _bursts.insert(key);
        _burst_shown = true;
        RescueBurst::show_on(digit, _u, _reduced_motion);
    }

    _add(_label(all ? QStringLiteral("جمعت الأدلة الأربعة! ركّب أرقامها بالترتيب وافتح باب الأرشيف.")
                    : QStringLiteral("أحسنت بناء سلسلة الحل، خطوةً خطوة. اختر الآن دليلاً آخر؛ لا تحتاج إلى السرعة.")));
    static const QStringList QUESTIONS{
        QStringLiteral("اختبر فهمك: لماذا تبقى النقطة مستبعدة من f رغم وجود النهاية؟"),
        QStringLiteral("اختبر فهمك: ما الفرق بين فاصلة الرأس والقيمة الصغرى؟"),
        QStringLiteral("اختبر فهمك: لماذا يساوي التكامل المساحة في هذا السؤال تحديداً؟"),
        QStringLiteral("اختبر فهمك: لماذا تتغير فرصة الحمراء الثانية بعد معرفة نتيجة السحبة الأولى؟")};
    _add(_label(QUESTIONS.value(topic), 14, true));

    if (_route_lab_exists()) {
        const int route = RescueJourney::TOPIC_ROUTE[size_t(topic)];
        // A route beyond the end of LEVELS gives an empty name instead of reading past the list.
        // The button is still added and passes the route on.
        const QString name = route < int(RouteLabModel::LEVELS.size()) ? RouteLabModel::LEVELS[size_t(route)].name : QString();
        KitButton* bridge = _button(QStringLiteral("أجرّب محطة في الخارج · ") + name, false, [this, route] { _journey_to(route); });
        bridge->setObjectName(QStringLiteral("EscapeBridge"));
        _add(bridge);
        _add(_label(QStringLiteral("انتقال اختياري في قصة الإنقاذ؛ هذا الدليل محفوظ، ولا يمنح الانتقال إنجازاً في اللعبة الأخرى."),
                    14, true));
    }
    KitButton* review = _button(QStringLiteral("أراجع خطوات هذا الدليل"), false, [this, topic] { _review(topic); });
    review->setObjectName(QStringLiteral("EscapeReview"));
    _add(review);
    // Must come before the caption below is chosen. Otherwise an extension solved under an earlier
    // seed would be announced as already understood for this one.
    _forget_extensions_of_old_seed();
    KitButton* extension = _button(_extensions_done.contains(topic) ? QStringLiteral("فهمت التغيير · أراجع اكتشافي")
                                                                    : QStringLiteral("ماذا لو تغيّر الشرط؟ · تحدٍّ اختياري"),
                                   false, [this, topic] { _extension(topic); });
    extension->setObjectName(QStringLiteral("EscapeExtension"));
    _add(extension);
    _save_notice();

    KitButton* go = all ? _button(QStringLiteral("الأدلة جاهزة · أفتح قفل الأرشيف"), true, [this] { _door(); })
                        : _button(QStringLiteral("أعود إلى الغرفة · أختار دليلي التالي"), true, [this] { _room(); });
    go->setObjectName(all ? QStringLiteral("EscapeToDoor") : QStringLiteral("EscapeToRoom"));
    _add_footer(go);
}

// Shows the explanations and results of all three steps, which contain the answers, so an
// unfinished clue is sent back to the brief. It reads the stored puzzle and leaves the session as
// it is.
void EscapeGame::_review(int topic) {
    if (_session.empty() || topic < 0 || topic > 3 || !_valid_context()) return;
    if (steps_of(_session, topic) < STEPS) return _brief(topic);
    const CluePuzzle& puzzle = _puzzle_of(topic);
    _clear(QStringLiteral("review"));
    _topic = topic;
    _set_title(puzzle.name, QStringLiteral("دفتر المراجعة · الحل المترابط"));
    for (int k = 0; k < STEPS; ++k) {
        const ClueStep& step = puzzle.steps[size_t(k)];
        QVBoxLayout* column = nullptr;
        QWidget* panel = _panel(&column);
        column->addWidget(_label(QStringLiteral("الخطوة %1").arg(k + 1), 20));
        column->addWidget(_label(step.explanation));
        column->addWidget(_tex(step.reason_tex, 21));
        _add(panel);
    }
    KitButton* back = _button(QStringLiteral("أعود إلى الدليل"), true, [this, topic] { _clue(topic); });
    back->setObjectName(QStringLiteral("EscapeToClue"));
    _add_footer(back);
}

// Lists the four topics with a way forward for each. A finished one shows its digit and leads to
// the review; an unfinished one shows its progress without the digit and leads to the brief, so
// the code is not given away early.
void EscapeGame::_notebook() {
    if (_session.empty() || !_valid_context()) return;
    _clear(QStringLiteral("notebook"));
    _set_title(QStringLiteral("دفتر الأدلة"), QStringLiteral("كل دليل له مكان في الرمز"));
    for (int t = 0; t < 4; ++t) {
        const int done = steps_of(_session, t);
        QVBoxLayout* column = nullptr;
        QWidget* panel = _panel(&column);
        panel->setObjectName(QStringLiteral("EscapeNotebookEntry"));
        column->addWidget(_label(QStringLiteral("%1 · %2").arg(t + 1).arg(EscapeModel::NAMES.value(t)), 20));
        KitButton* go = nullptr;
        if (done >= STEPS) {
            column->addWidget(_label(QStringLiteral("الدليل: ") + QString::number(_puzzle_of(t).digit)));
            go = _button(QStringLiteral("أراجع الحل"), false, [this, t] { _review(t); });
            // The object name uses the zero-based topic while the heading counts from 1, so the
            // entry headed 1 has the button EscapeNotebookReview0.
            go->setObjectName(QStringLiteral("EscapeNotebookReview%1").arg(t));
        } else {
            column->addWidget(_label(QStringLiteral("الدليل لم يكتمل بعد؛ %1 من 3 خطوات.").arg(done), 14, true));
            go = _button(QStringLiteral("أتابع البحث"), false, [this, t] { _brief(t); });
            go->setObjectName(QStringLiteral("EscapeNotebookSearch%1").arg(t));
        }
        column->addWidget(go);
        _add(panel);
    }
    KitButton* room = _button(QStringLiteral("أعود إلى الغرفة"), true, [this] { _room(); });
    room->setObjectName(QStringLiteral("EscapeToRoom"));
    _add_footer(room);
}

// --- the extension --------------------------------------------------------------------------------

void EscapeGame::_forget_extensions_of_old_seed() {
    // The topics solved as extensions count for one seed only, because another seed brings other
    // questions. With an unchanged seed the set is kept.
    if (_session.empty() || _seed() == _extension_seed) return;
    _extensions_done.clear();
    _extension_seed = _seed();
}

// An optional further question on a finished clue. Its result lives in _extensions_done and not in
// the session, so it does not touch the score, the door code or the saved progress.
void EscapeGame::_extension(int topic) {
    if (_session.empty() || topic < 0 || topic > 3 || _suspended || !_valid_context()) return;
    if (steps_of(_session, topic) < STEPS) return _brief(topic);
    _forget_extensions_of_old_seed();
    // _extension_answer() asks for this question again from the same seed and topic. The positions
    // of the buttons match there only if extension() returns the same choices in the same order.
    const ClueStep question = EscapeModel::extension(_seed(), topic);
    const CluePuzzle& puzzle = _puzzle_of(topic);
    _clear(QStringLiteral("extension"));
    _topic = topic;
    // Decides whether the page opens as a question or in its solved state, and also makes
    // _extension_answer() refuse further presses in the latter case.
    _extension_solved = _extensions_done.contains(topic);
    _set_title(QStringLiteral("ماذا لو تغيّر الشرط؟"), QStringLiteral("استكشاف اختياري · لا يغيّر الرمز أو النقاط"));
    _add(_label(QStringLiteral("اختبر الفكرة في موقف جديد"), 22));
    _add(_label(QStringLiteral("مرجع الدليل الأصلي"), 14, true));
    // The givens exist as a formula or as prose. The formula is preferred, and the text is used
    // when the formula is empty.
    if (!puzzle.given_tex.isEmpty()) _add(_tex(puzzle.given_tex, 20));
    else _add(_label(puzzle.given_text, 14, true));
    _add(_label(question.prompt));
    _add(_tex(question.formula, 22));
    const int token = _nonce;
    for (int i = 0; i < question.choices.size(); ++i) {
        KitButton* option = _option(question.choices[i], 22, [this, i, token] { _extension_answer(i, token); });
        _options << option;
        _add(option);
    }
    _note = _label(QStringLiteral("جرّب براحتك؛ السؤال إضافي، ولا يؤخّر فتح الباب."), 14, true);
    _note->setObjectName(QStringLiteral("EscapeExtensionNote"));
    _add(_note);
    _feedback_maths = _tex(QString(), 21);
    _add(_feedback_maths);
    _feedback_maths->hide();
    if (_extension_solved) {  // what was found stays on show while the seed lasts
        _note->setText(QStringLiteral("اكتشاف جديد! ") + question.explanation +
                       QStringLiteral("\nيمكنك التوقف هنا أو العودة لمهمتك؛ تقدّمك الأساسي لم يتغيّر."));
        _feedback_maths->set_source(QLatin1Char('$') + question.reason_tex + QLatin1Char('$'));
        _feedback_maths->show();
        for (const QPointer<KitButton>& b : _options) b->setEnabled(false);
    }
    KitButton* back = _button(QStringLiteral("أعود إلى دليلي"), true, [this, topic] { _clue(topic); });
    back->setObjectName(QStringLiteral("EscapeToClue"));
    _add_footer(back);
}

void EscapeGame::_extension_answer(int position, int token) {
    if (token != _nonce || _screen != QLatin1String("extension") || _suspended || _leaving || _extension_solved ||
        !_valid_context())
        return;
    // Refuses positions outside the list, buttons that no longer exist and options already ruled
    // out, so the code below can use _options[position] directly.
    if (position < 0 || position >= _options.size() || !_options[position] || !_options[position]->isEnabled()) return;
    const ClueStep question = EscapeModel::extension(_seed(), _topic);
    if (position >= question.choices.size()) return;
    // Correctness is decided by comparing the text of the choice with the answer, not by a stored
    // index, so both must be written in exactly the same TeX.
    if (question.choices[position] == question.answer) {
        _extension_solved = true;
        // _extension_solved locks this page, while the set remembers the topic for later visits
        // and for the caption on the clue screen.
        _extensions_done.insert(_topic);
        _note->setText(QStringLiteral("اكتشاف جديد! ") + question.explanation +
                       QStringLiteral("\nيمكنك التوقف هنا أو العودة لمهمتك؛ تقدّمك الأساسي لم يتغيّر."));
        _feedback_maths->set_source(QLatin1Char('$') + question.reason_tex + QLatin1Char('$'));
        _feedback_maths->show();
        for (const QPointer<KitButton>& b : _options)
            if (b) b->setEnabled(false);
    } else {
        // A wrong choice rules out this option and changes the note. Nothing is recorded, in
        // contrast to a mistake in the puzzle itself.
        _options[position]->setEnabled(false);
        _note->setText(QStringLiteral("تغيّر شرط واحد فقط؛ قارن الحالة الجديدة بالدليل السابق ثم جرّب اختيارًا آخر. لا خسارة نقاط."));
    }
    _reveal(_note);
}

// --- the door -------------------------------------------------------------------------------------

void EscapeGame::_door() {
    // The screen can be opened at any stage of progress. The slots are shown in each case; the
    // dials, the field and the unlock button follow only when all clues are found and the door is
    // still closed.
    if (_session.empty() || !_valid_context()) return;
    const QString code = EscapeModel::code(_session);
    _clear(QStringLiteral("door"));
    _set_title(QStringLiteral("قفل الباب"), QStringLiteral("الرمز النهائي · أربعة أرقام"));
    QVBoxLayout* column = nullptr;
    QWidget* panel = _panel(&column);
    panel->setObjectName(QStringLiteral("EscapeDoorPanel"));
    column->addWidget(_label(QStringLiteral("رتّب الأدلة، لا تخمّنها."), 24));
    column->addWidget(_label(QStringLiteral("من اليسار إلى اليمين:\n1. السبورة   2. الشاشة\n3. المكتب   4. الخزانة")));
    auto* code_slots = new QWidget;
    code_slots->setObjectName(QStringLiteral("EscapeCodeSlots"));
    QHBoxLayout* row = left_to_right_row(code_slots, _px(8));
    for (int i = 0; i < 4; ++i) {
        // A digit appears only when its clue is finished. With the code 4719 and topics 0 and 2
        // solved, the slots read 4, ؟, 1, ؟. The row runs from left to right so that slot i
        // matches character i of the code.
        QLabel* slot = PageKit::label(steps_of(_session, i) >= STEPS ? code.mid(i, 1) : QStringLiteral("؟"), _px(28), true, GOLD);
        slot->setObjectName(QStringLiteral("EscapeCodeSlot"));
        slot->setAlignment(Qt::AlignCenter);
        slot->setMinimumHeight(_px(48));
        row->addWidget(slot, 1);
    }
    column->addWidget(code_slots);
    _add(panel);

    // Two cases end the screen early: the door is already open, or clues are missing. With three
    // clues found, the text says that 1 is left. No entry controls are made in either case.
    if (_door_open() || _clues() < 4) {
        const bool open = _door_open();
        _add(_label(open ? QStringLiteral("الباب مفتوح بالفعل. احتفظ بطريقة الحل، لا بالرمز فقط.")
                         : QStringLiteral("بقيت %1 أدلة. يمكنك العودة إلى الألغاز التي درستَ محاورها، والمتابعة في وقت آخر.")
                               .arg(4 - _clues())));
        KitButton* room = _button(open ? QStringLiteral("أعود إلى الغرفة") : QStringLiteral("أتابع جمع الأدلة"), true,
                                  [this] { _room(); });
        room->setObjectName(QStringLiteral("EscapeToRoom"));
        _add_footer(room);
        return;
    }

    _add(_label(QStringLiteral("دوّر الأقراص بالسحب العمودي أو الضغط. ويمكنك كتابة الرمز مباشرة؛ الأرقام العربية مقبولة."), 14,
                true));
    auto* dials = new QWidget;
    dials->setObjectName(QStringLiteral("EscapeDials"));
    QHBoxLayout* dial_row = left_to_right_row(dials, _px(8));
    for (int i = 0; i < 4; ++i) {
        // Each dial is stored at the index of its code digit, because _on_typed() and _on_turned()
        // translate between the dials and the text by that index.
        auto* dial = new EscapeDial;
        dial->unit = _u;
        dial->position_number = i + 1;
        connect(dial, &EscapeDial::changed, this, [this] { _on_turned(); });
        dial_row->addWidget(dial, 1);
        _dials[size_t(i)] = dial;
    }
    _add(dials);

    _code = new QLineEdit;
    _code->setObjectName(QStringLiteral("EscapeCode"));
    _code->setMaxLength(4);
    _code->setInputMethodHints(Qt::ImhDigitsOnly);
    _code->setLayoutDirection(Qt::LeftToRight);
    _code->setAlignment(Qt::AlignCenter);
    _code->setPlaceholderText(QStringLiteral("• • • •"));
    _code->setFont(maths_font(_px(28)));
    _code->setMinimumHeight(_px(60));
    _code->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:%4px;}")
                             .arg(PANEL.name(), INK.name(), SECONDARY_LINE.name())
                             .arg(_px(12)));
    const int token = _nonce;
    QPointer<QLineEdit> field(_code);
    // textEdited is emitted for the user's own edits and not for setText(). When a dial writes to
    // the field in _on_turned(), the change therefore does not come back through _on_typed().
    connect(_code, &QLineEdit::textEdited, this, [this, token](const QString& text) {
        if (token == _nonce) _on_typed(text);
    });
    // Pressing return is a second way to _unlock() beside the button. It is a plain signal, so it
    // passes the token and the field through _can_press() itself.
    connect(_code, &QLineEdit::returnPressed, this, [this, token, field] {
        if (_can_press(token, field)) _unlock();
    });
    _add(_code);
    _door_message = _label(QString(), 14);
    _door_message->setObjectName(QStringLiteral("EscapeDoorMessage"));
    PageKit::set_colour(_door_message, WRONG);
    _add(_door_message);
    _door_message->hide();
    KitButton* notebook = _button(QStringLiteral("أفتح دفتر الأدلة"), false, [this] { _notebook(); });
    notebook->setObjectName(QStringLiteral("EscapeNotebook"));
    _add(notebook);

    KitButton* unlock = _button(QStringLiteral("أفتح الباب"), true, [this] { _unlock(); });
    unlock->setObjectName(QStringLiteral("EscapeUnlock"));
    _add_footer(unlock);
    KitButton* room = _button(QStringLiteral("أعود إلى الغرفة"), false, [this] { _room(); });
    room->setObjectName(QStringLiteral("EscapeToRoom"));
    _add_footer(room);
}

// Carries typed text over to the dials. Places not typed yet are set to 0, so "12" turns them to
// 1, 2, 0, 0, and text that normalizes to nothing sets all of them to 0.
void EscapeGame::_on_typed(const QString& text) {
    if (_screen != QLatin1String("door")) return;
    const QString digits = EscapeModel::normalize_code(text);  // empty for any character not a digit
    if (digits.size() > 4) return;
    // digitValue() gives the numeric value for Arabic digits as well as Latin ones.
    for (int i = 0; i < 4; ++i)
        if (_dials[size_t(i)]) _dials[size_t(i)]->set_digit(i < digits.size() ? digits[i].digitValue() : 0);
}

// Carries the dials over to the field, reading all four whichever one moved. Turning just the
// second dial to 7 from zero writes "0700", and a missing dial counts as 0 so the text keeps its
// four places.
void EscapeGame::_on_turned() {
    if (_screen != QLatin1String("door") || !_code) return;
    QString text;
    for (const QPointer<EscapeDial>& dial : _dials) text += QString::number(dial ? dial->digit() : 0);
    _code->setText(text);
}

// Checks the code in the field, which _on_turned() keeps equal to the dials after a turn, so both
// ways of entering it end here. The conditions of the door screen are tested again because the
// button and the return key both call it directly.
void EscapeGame::_unlock() {
    if (_suspended || _screen != QLatin1String("door") || _door_open() || _clues() < 4 || !_code || !_valid_context())
        return;
    // A wrong code shows a message and leaves the page as it is. Neither the session nor the
    // entered digits are changed here, and there is no limit on further tries.
    if (!EscapeModel::unlock(_session, _code->text())) {
        _door_message->setText(QStringLiteral("الرمز لا يطابق الأدلة. راجع ترتيب المواقع من اليسار إلى اليمين؛ تقدّمك محفوظ ولم "
                                              "تخسر شيئاً."));
        _door_message->show();
        _reveal(_door_message);
        return;
    }
    // The escape is recorded and saved before _room() is called, so the room is built from a
    // session that already has it. The celebration comes last because it needs the room view to be
    // on the screen, and it is skipped if there is none.
    _session["escaped"] = true;
    _persist();
    _room();
    if (_room_view) _room_view->celebrate();
    SoundCues::play_sfx(QStringLiteral("correct"));
}
