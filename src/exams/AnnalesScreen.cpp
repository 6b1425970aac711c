/*
 * Shows the packaged exam papers and runs a paper of typed questions, one page at a time. open()
 * reads and filters the index once, builds the frame and shows the list; start_paper() then either
 * hands a mock paper to a BacPaperReader laid over the list, or flattens the paper into _flat and
 * walks it through show_question() to show_results(). The list, question and results pages are all
 * built into the same _column after clear_page(), which raises _run_nonce so that a completion
 * from an earlier page is ignored. _flat points into *_paper, so the two must be replaced
 * together.
 */
#include "exams/AnnalesScreen.h"

#include "engine/Containers.h"
#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "exams/BacPaperReader.h"
#include "exams/ExamKit.h"
#include "exams/MockExamModel.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/solution/AnnalesSolutionPanel.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Marks a button that sits in a nested row layout. Its parent widget is the frame, whose own
// layout is the vertical column, so in_row() could not tell from the parent alone.
const char* const IN_ROW = "exam_in_row";
constexpr int TEACHER_LAYER = 120;

// nlohmann's value() throws on anything but an object, hence the test first; a missing key reads
// as a JSON null.
QString text(const json& object, const char* key) { return JsonFile::to_qstring(object.is_object() ? object.value(key, json()) : json()); }

// A button beside others in a row keeps one line; the exercise's own sit in its "Buttons" row.
bool in_row(const QAbstractButton* b) {
    // The property is asked first because it covers the rows that the parent's layout does not
    // reveal.
    if (b->property(IN_ROW).toBool()) return true;
    const QWidget* parent = b->parentWidget();
    return parent && (parent->objectName() == QLatin1String("Buttons") || qobject_cast<QHBoxLayout*>(parent->layout()));
}

// False when the file is absent, unreadable or no valid JSON. Callers must test the result before
// using out.
bool read_json(const QString& relative, json& out) {
    if (!Paths::packaged_exists(relative)) return false;
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(relative, &ok);
    return ok && JsonFile::parse(bytes, out);
}
}  // namespace

AnnalesScreen::AnnalesScreen(QWidget* parent)
    : Layer(LAYER, parent), _exams(std::make_unique<json>(json::array())), _paper(std::make_unique<json>(json::object())) {
    setObjectName(QStringLiteral("AnnalesScreen"));
    setLayoutDirection(Qt::RightToLeft);
}

// Defined here, where json is a complete type: the header only forward-declares it, and a
// unique_ptr needs the full type to delete what it holds.
AnnalesScreen::~AnnalesScreen() = default;

// Null before the first question, after a page change and once the exercise has been destroyed.
InputExercise* AnnalesScreen::exercise() const { return _exercise.data(); }
BacPaperReader* AnnalesScreen::reader() const { return _reader.data(); }

// Works once per screen; a second call returns at once, so the frame and the overlay are not built
// twice.
void AnnalesScreen::open() {
    if (_opened) return;
    _opened = true;
    set_number(LAYER);
    _unit = StudyUiMetrics::scale_for(this);
    _year = Services::read_text(Services::find(QStringLiteral("Profile")), "selected_year");

    json index;
    // A failed read may leave anything in index, so it is set back to a JSON null before entries()
    // sees it.
    if (!read_json(AnnalesPapers::INDEX_PATH, index)) index = json();
    // Stays empty when there is no content service or it lacks filter_items, and an empty filter
    // keeps every entry. The service is captured as a bare pointer, which is enough because the
    // filter is a local of this call.
    AnnalesPapers::Filter filter;
    if (QObject* content = Services::find(QStringLiteral("ContentFilter")); content && MetaCall::has_method(content, "filter_items"))
        filter = [content](const QVariantList& items) {
            return MetaCall::value(content, "filter_items", QVariantList{QVariant(items)}, items).toList();
        };
    *_exams = AnnalesPapers::listed(AnnalesPapers::entries(index), _year, filter);

    build_frame();
    // The overlay's callback may come after the screen is gone; the QPointer then reads null and
    // nothing is called.
    QPointer<AnnalesScreen> self(this);
    ExamKit::show_overlay(this, [self] {
        if (self) self->_close();
    });
    show_list();
}

void AnnalesScreen::_close() {
    // Raising the nonce makes on_completed() drop a completion that arrives between here and the
    // deletion.
    ++_run_nonce;
    // Deletion is only queued, so the name is cleared now: a search for "AnnalesScreen" no longer
    // finds the closing screen, and a new one can take the name.
    setObjectName(QString());
    hide();
    Node::queue_free(this);  // the reader, the panels and the overlay go with it
}

void AnnalesScreen::build_frame() {
    setLayoutDirection(Qt::RightToLeft);
    _frame = ExamKit::layer_page(this);
    const int u14 = int(std::lround(14 * _unit));
    _column = new QVBoxLayout(_frame);
    // The insets widen only the top and bottom margins. With _unit 1.5 and a top inset of 30, the
    // sides get 21 and the top 51.
    _column->setContentsMargins(u14, u14 + int(ExamKit::top_inset()), u14, u14 + int(ExamKit::bottom_inset()));
    _column->setSpacing(int(std::lround(10 * _unit)));
}

// Every page change forgets the page's exercise and frees its controls; a completion from a page
// already left no longer matches the nonce.
void AnnalesScreen::clear_page() {
    ++_run_nonce;
    // Drops every connection from the exercise to this screen, whichever signal it was made for.
    // This comes before the pointer is cleared, since afterwards the exercise can no longer be
    // reached from here.
    if (_exercise) QObject::disconnect(_exercise, nullptr, this, nullptr);
    _exercise = nullptr;
    _scroll = nullptr;
    ExamKit::clear(_column);
}

// A null parent means the frame, so build_frame() must have run before such a call.
KitButton* AnnalesScreen::button(const QString& label, QWidget* parent) { return ExamKit::button(label, _unit, parent ? parent : _frame); }

// A panel that is hidden or already queued for deletion counts as closed, so the next one can open
// without waiting for the old one to be freed.
bool AnnalesScreen::panel_open() const { return _panel && _panel->isVisible() && !Node::is_queued_for_deletion(_panel); }

// --- the list ------------------------------------------------------------------------------------

void AnnalesScreen::show_list() {
    // Callable from outside; before open() there is no _column to clear or fill.
    if (!_opened) return;
    clear_page();
    _page = QStringLiteral("list");
    // Turns a design size into pixels: 22 at _unit 1.5 gives 33.
    const auto size = [this](int px) { return int(std::lround(px * _unit)); };
    auto* top = new QHBoxLayout;
    QLabel* title = ExamKit::label(_year == QLatin1String("4AM") ? QStringLiteral("مواضيع BEM") : QStringLiteral("مواضيع البكالوريا"),
                                   size(22), ExamKit::text(), _frame, true);
    title->setObjectName(QStringLiteral("PapersTitle"));
    top->addWidget(title, 1);
    KitButton* close = button(QStringLiteral("إغلاق ✕"), _frame);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setProperty(IN_ROW, true);
    close->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(close, &QPushButton::clicked, this, &AnnalesScreen::_close);
    top->addWidget(close);
    _column->addLayout(top);
    _column->addWidget(ExamKit::label(
        _year == QLatin1String("4AM")
            ? QStringLiteral("اختر موضوع BEM مناسباً. التصحيح والحل المفصل متاحان دون إنترنت.")
            : QStringLiteral("ستة مواضيع كاملة من بنك QalaMiro لشعبتي الرياضيات والعلوم التجريبية: معطيات مشتركة، براهين ورسوم وتكامل. "
                             "نماذج تحضيرية غير رسمية؛ الموضوع والتصحيح متاحان دون إنترنت."),
        size(14), ExamKit::muted(), _frame));
    // Without entries the page ends here, with _scroll left null by clear_page(). fit_touch()
    // still has to run for the close button.
    if (_exams->empty()) {
        QLabel* none = ExamKit::label(NO_PAPERS, size(18), ExamKit::text(), _frame);
        none->setObjectName(QStringLiteral("NoPapersLabel"));
        none->setAlignment(Qt::AlignCenter);
        _column->addWidget(none);
        _column->addStretch(1);
        fit_touch();
        return;
    }
    const PageKit::ScrollBody scroll = PageKit::scroll_body(_frame, size(12));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("PapersScroll"));
    for (size_t i = 0; i < _exams->size(); ++i) {
        const json& entry = (*_exams)[i];
        const ExamKit::Card card = ExamKit::card(scroll.body, _unit);
        card.panel->setObjectName(QStringLiteral("PaperCard%1").arg(i));
        const QString name = text(entry, "title");
        card.column->addWidget(ExamKit::label(name.isEmpty() ? QStringLiteral("موضوع") : name, size(18), ExamKit::text(), card.panel, true));
        card.column->addWidget(ExamKit::label(AnnalesPapers::meta_line(entry), size(14), ExamKit::muted(), card.panel));
        const QString source = text(entry, "source");
        if (!source.isEmpty()) card.column->addWidget(ExamKit::label(source, size(13), ExamKit::muted(), card.panel));
        KitButton* start = button(QStringLiteral("ابدأ الموضوع ▶"), card.panel);
        start->setObjectName(QStringLiteral("StartButton"));
        const QString file = text(entry, "file");
        // The file name is captured as a copy, so the click needs neither the entry nor the loop's
        // index. The result is dropped: when a paper cannot open, the list simply stays.
        QPointer<AnnalesScreen> self(this);
        connect(start, &QPushButton::clicked, this, [self, file] {
            if (self) self->start_paper(file);
        });
        card.column->addWidget(start);
        scroll.column->addWidget(card.panel);
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    scroll.column->addStretch(1);
    _column->addWidget(_scroll, 1);
    fit_touch();
}

// --- starting a paper ----------------------------------------------------------------------------

bool AnnalesScreen::start_paper(const QString& file) {
    // Checked before the name is joined to the folder. Since _exams is already filtered, a paper
    // hidden from this learner cannot be started by its name either.
    if (!AnnalesPapers::may_open(file, *_exams)) return false;
    json paper;
    if (!read_json(AnnalesPapers::ANNALES_DIR + file, paper) || !paper.is_object()) return false;
    if (text(paper, "content_kind") == AnnalesPapers::MOCK_KIND) {
        // _reader empties itself when the reader is destroyed, so a new paper can open after that.
        if (_reader) return false;  // one reader at a time
        auto* reader = new BacPaperReader(this);
        _reader = reader;
        // The reader takes its own copy, so the local paper may end with this function. The list
        // page is left in place underneath.
        reader->open(paper);
        return true;
    }
    // The new paper is tried out in a local first. If it has no questions, _paper, _flat and the
    // score of the current run are still untouched.
    json kept = std::move(paper);
    std::vector<AnnalesPapers::Item> flat = AnnalesPapers::flatten(kept);
    if (flat.empty()) return false;  // the list stays
    *_paper = std::move(kept);
    // Until this line has run, the old _flat still points into the paper just replaced, so nothing
    // may read it in between.
    _flat = AnnalesPapers::flatten(*_paper);  // the items point into the kept copy
    _total_points = AnnalesPapers::total_points(_flat);
    // The score and the answered set belong to one run; starting the same paper again begins from
    // zero.
    _idx = 0;
    _score = 0.0;
    _answered.clear();
    show_question(0);
    return true;
}

void AnnalesScreen::start_first_paper() {
    // Goes down the list in order and stops at the first paper that opens, passing over entries
    // whose file is missing, broken or without questions.
    for (const json& entry : *_exams)
        if (start_paper(text(entry, "file"))) return;
}

// --- a question ----------------------------------------------------------------------------------

void AnnalesScreen::show_question(int index) {
    // With no questions the upper bound of the clamp below would be -1, under its lower bound,
    // which std::clamp does not allow.
    if (_flat.empty()) return;
    clear_page();
    _page = QStringLiteral("question");
    // Out-of-range indexes land on the nearest question: with 5 questions, 7 becomes 4 and -1
    // becomes 0.
    _idx = std::clamp(index, 0, int(_flat.size()) - 1);
    const AnnalesPapers::Item& item = _flat[size_t(_idx)];
    const json& q = *item.q;
    const auto size = [this](int px) { return int(std::lround(px * _unit)); };

    auto* top = new QHBoxLayout;
    QLabel* position = ExamKit::label(QStringLiteral("السؤال %1 من %2").arg(_idx + 1).arg(_flat.size()), size(16), ExamKit::text(), _frame, true);
    position->setObjectName(QStringLiteral("QuestionPosition"));
    top->addWidget(position, 1);
    KitButton* finish = button(QStringLiteral("إنهاء"), _frame);
    finish->setObjectName(QStringLiteral("EndButton"));
    finish->setProperty(IN_ROW, true);
    finish->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(finish, &QPushButton::clicked, this, &AnnalesScreen::show_results);
    top->addWidget(finish);
    _column->addLayout(top);

    const PageKit::ScrollBody scroll = PageKit::scroll_body(_frame, size(10));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("QuestionScroll"));
    QWidget* body = scroll.body;
    if (!item.ex_title.isEmpty()) scroll.column->addWidget(ExamKit::label(item.ex_title, size(18), ExamKit::text(), body, true));
    scroll.column->addWidget(
        ExamKit::label(QStringLiteral("(%1 نقطة)").arg(MockExamModel::fmt(AnnalesPapers::question_points(q))), size(14), ExamKit::muted(), body));
    const QString prompt = text(q, "prompt");
    MathTeXLabel* statement =
        ExamKit::math(item.ex_state.isEmpty() ? prompt : item.ex_state + QStringLiteral("\n\n") + prompt, size(22), body);
    statement->setObjectName(QStringLiteral("QuestionStatement"));
    scroll.column->addWidget(statement);

    auto* holder = new QWidget(body);
    holder->setObjectName(QStringLiteral("ExerciseHolder"));
    holder->setMinimumHeight(size(180));
    auto* holder_column = new QVBoxLayout(holder);
    holder_column->setContentsMargins(0, 0, 0, 0);
    // The registry may give nothing or a widget of another type. Either way the cast yields null,
    // what was made is deleted (deleting null does nothing) and a plain InputExercise takes its
    // place.
    QWidget* made = ScreenRegistry::instance().instantiate(QStringLiteral("core/InputExercise"), holder);
    auto* exercise = qobject_cast<InputExercise*>(made);
    if (!exercise) {
        delete made;
        exercise = new InputExercise(holder);
    }
    // The flag and the id are set before setup(), so both are already in place while it runs.
    exercise->host_provides_actions = true;
    holder_column->addWidget(exercise);
    exercise->exercise_id = text(q, "q_id");
    exercise->setup(AnnalesPapers::card_for(item));
    // The page shows the statement and a hint button itself, so the exercise's own would appear
    // twice. Each part is looked up by path and skipped when the exercise does not have it.
    for (const char* part : {"BottomPanel/UI/QuestionLabel", "BottomPanel/UI/Buttons/HintButton"})
        if (auto* w = qobject_cast<QWidget*>(Node::child(exercise, QString::fromLatin1(part)))) w->hide();
    if (QLabel* progress = exercise->progress_label()) progress->hide();
    if (auto* panel = exercise->findChild<MarginContainer*>(QStringLiteral("BottomPanel"))) panel->set_margins(4, 4, 4, 4);
    if (MathTeXLabel* feedback = exercise->feedback_label()) feedback->set_color(ExamKit::text());
    // The screen runs right to left; the answer field is set the other way so that typed formulas
    // read from the left.
    if (QLineEdit* field = exercise->answer_input()) field->setLayoutDirection(Qt::LeftToRight);
    _exercise = exercise;
    // Both are copied now, as the members move on with the page. If this page has nonce 4 and the
    // learner goes on, _run_nonce becomes 5 and a late completion carrying 4 is refused.
    const int nonce = _run_nonce, at = _idx;
    QPointer<AnnalesScreen> self(this);
    connect(exercise, &BaseExercise::exercise_completed, this, [self, nonce, at] {
        if (self) self->on_completed(nonce, at);
    });
    scroll.column->addWidget(holder);
    KitButton* hint = button(QStringLiteral("تلميح"), body);
    hint->setObjectName(QStringLiteral("PaperHintButton"));
    connect(hint, &QPushButton::clicked, this, &AnnalesScreen::open_hint);
    scroll.column->addWidget(hint);
    scroll.column->addStretch(1);
    _column->addWidget(_scroll, 1);

    // From here on the buttons go into the column below the scroll area, so they stay in view
    // however long the question is.
    KitButton* steps = button(QStringLiteral("الحل خطوة بخطوة"), _frame);
    steps->setObjectName(QStringLiteral("StepsButton"));
    connect(steps, &QPushButton::clicked, this, &AnnalesScreen::open_steps);
    _column->addWidget(steps);
    KitButton* teacher = button(QStringLiteral("صحّح بالأستاذ الذكي"), _frame);
    teacher->setObjectName(QStringLiteral("TeacherButton"));
    connect(teacher, &QPushButton::clicked, this, &AnnalesScreen::open_smart_teacher);
    _column->addWidget(teacher);

    auto* nav = new QHBoxLayout;
    // The first question gets no back button, and the next button then fills the row.
    if (_idx > 0) {
        KitButton* previous = button(QStringLiteral("◀ السابق"), _frame);
        previous->setObjectName(QStringLiteral("PreviousButton"));
        previous->setProperty(IN_ROW, true);
        connect(previous, &QPushButton::clicked, this, &AnnalesScreen::previous_question);
        nav->addWidget(previous, 1);
    }
    // On the last question the same button leads to the results: with 5 questions that is _idx 4.
    const bool last = _idx == int(_flat.size()) - 1;
    KitButton* next = button(last ? QStringLiteral("إنهاء وعرض النتيجة ⚑") : QStringLiteral("التالي ▶"), _frame);
    next->setObjectName(QStringLiteral("NextButton"));
    next->setProperty(IN_ROW, true);
    connect(next, &QPushButton::clicked, this, last ? &AnnalesScreen::show_results : &AnnalesScreen::next_question);
    nav->addWidget(next, 1);
    _column->addLayout(nav);
    // Must come last, because it only reaches buttons that already exist.
    fit_touch();
}

void AnnalesScreen::on_completed(int nonce, int index) {
    // Drops completions from a page already left, from a hidden screen or for an index outside the
    // current paper.
    if (nonce != _run_nonce || !isVisible() || index < 0 || index >= int(_flat.size())) return;
    if (_answered.contains(index)) return;  // solved again on a later visit: counted once
    _answered.insert(index);
    // The whole points of the question are added at once; solving a 2-point question at index 3
    // puts 3 into _answered and raises _score by 2.
    _score += AnnalesPapers::question_points(*_flat[size_t(index)].q);
}

void AnnalesScreen::next_question() {
    // The page test matters because this can be called from outside: on the list or the results,
    // _flat may still hold the last paper.
    if (_page == QLatin1String("question") && _idx + 1 < int(_flat.size())) show_question(_idx + 1);
}

void AnnalesScreen::previous_question() {
    if (_page == QLatin1String("question") && _idx > 0) show_question(_idx - 1);
}

void AnnalesScreen::open_hint() {
    if (_page != QLatin1String("question") || panel_open()) return;
    const json& q = *_flat[size_t(_idx)].q;
    // The panel takes a list of steps, so the hint is wrapped as a single one. NO_HINT is used
    // only when the question has no "hint" key.
    const json steps = json::array({q.contains("hint") ? text(q, "hint").toStdString() : NO_HINT.toStdString()});
    auto* panel = new AnnalesSolutionPanel(this);
    panel->setGeometry(rect());
    _panel = panel;
    panel->open(text(q, "prompt"), steps, QStringLiteral("تلميح"));
    Layer::restack(this);
}

void AnnalesScreen::open_steps() {
    if (_page != QLatin1String("question") || panel_open()) return;
    const AnnalesPapers::Item& item = _flat[size_t(_idx)];
    auto* panel = new AnnalesSolutionPanel(this);
    panel->setGeometry(rect());
    _panel = panel;
    // A question without solution_steps opens the panel with its statement and an empty list of
    // steps.
    panel->open(AnnalesPapers::full_statement(item), item.q->value("solution_steps", json::array()));
    Layer::restack(this);
}

void AnnalesScreen::open_smart_teacher() {
    if (_page != QLatin1String("question")) return;
    const AnnalesPapers::Item& item = _flat[size_t(_idx)];
    ExamKit::open_smart_teacher(this, TEACHER_LAYER, AnnalesPapers::full_statement(item),
                                AnnalesPapers::reference(item.q->value("solution_steps", json::array())), _unit);
}

void AnnalesScreen::reader_self_mark() {
    // Mode 3 is the reader's self-marking page; without an open reader nothing happens.
    if (_reader) _reader->set_mode(3);
}

// --- results -------------------------------------------------------------------------------------

void AnnalesScreen::show_results() {
    // Results can only follow a question, so a repeated call, or one from the list, changes
    // nothing.
    if (_page != QLatin1String("question")) return;
    clear_page();
    _page = QStringLiteral("results");
    const auto size = [this](int px) { return int(std::lround(px * _unit)); };
    // Returns the label so that a caller can adjust it further, as the mark line does with its
    // direction.
    const auto centred = [&](const QString& t, int px, const QColor& colour, const char* name) {
        QLabel* l = ExamKit::label(t, size(px), colour, _frame, true);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        _column->addWidget(l);
        return l;
    };
    _column->addStretch(1);
    centred(QStringLiteral("⚑ النتيجة"), 24, ExamKit::text(), "ResultHeading");
    // Always two decimals, so 12.5 shows as "12.50 / 20". The left-to-right direction keeps the
    // mark in front of the 20.
    centred(QStringLiteral("%1 / 20").arg(AnnalesPapers::mark(_score, _total_points), 0, 'f', 2), 44, ExamKit::success(), "ResultMark")
        ->setLayoutDirection(Qt::LeftToRight);
    centred(QStringLiteral("أجبت صحيحاً عن %1 من %2 سؤالاً.").arg(_answered.size()).arg(_flat.size()), 17, ExamKit::text(), "ResultCount");
    KitButton* back = button(QStringLiteral("رجوع للمواضيع"), _frame);
    back->setObjectName(QStringLiteral("BackToPapersButton"));
    // Going back keeps _flat and the score; the next start_paper() replaces them.
    connect(back, &QPushButton::clicked, this, &AnnalesScreen::show_list);
    _column->addWidget(back);
    KitButton* close = button(QStringLiteral("إغلاق"), _frame);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &AnnalesScreen::_close);
    _column->addWidget(close);
    _column->addStretch(1);
    fit_touch();
}

// Every button of the page, the exercise's own included, takes a finger's size.
void AnnalesScreen::fit_touch() {
    const int height = int(std::lround(48 * _unit)), width = int(std::lround(80 * _unit));
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        // The search goes through all descendants, and the reader and the solution panel are
        // children of this screen, so their buttons must be left out by hand.
        if (_reader && _reader->isAncestorOf(b)) continue;
        if (_panel && _panel->isAncestorOf(b)) continue;
        // Only ever raises the minimum, so a button that asks for more keeps it. At _unit 1.5 the
        // floor is 72 high and 120 wide.
        b->setMinimumHeight(std::max(b->minimumHeight(), height));
        b->setMinimumWidth(std::max(b->minimumWidth(), width));
        b->setLayoutDirection(Qt::RightToLeft);
        b->setFont(PageKit::font(int(std::lround(16 * _unit)), true));
        if (auto* kit = qobject_cast<KitButton*>(b)) kit->set_autowrap(!in_row(b));
    }
}
