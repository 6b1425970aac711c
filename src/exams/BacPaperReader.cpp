/*
 * Shows one mock paper in four modes over the same exercises: statements, drafts, corrections and
 * self-marking. open() copies the paper, reads the stored drafts and marks into _drafts and _marks
 * and builds the page; set_mode() saves and rebuilds the body. Edits go into those two maps and
 * start a timer through changed(), and _save() writes them to the drafts file. Closing, a pause of
 * the app and destruction save as well. _ids links an exercise's position to the id its draft and
 * mark are kept under, so it follows the order of the paper's exercises.
 */
#include "exams/BacPaperReader.h"

#include "engine/ConfigFile.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "exams/ExamKit.h"
#include "exams/MockExamModel.h"
#include "lessons/solution/AnnalesSolutionPanel.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Indexed by _mode, so the order here must match the entries of MODES, whose position in the list
// becomes the mode.
const QString OPENING[4] = {
    QStringLiteral("محاكاة غير رسمية • 20 نقطة • 240 دقيقة مقترحة"),
    QStringLiteral("مسودة محلية تُحفظ على هذا الجهاز. للرسم والجداول استعمل ورقة خارجية. لا ترسل المسودة إلى أي خدمة."),
    QStringLiteral("تصحيح مفصل من البنك، مع توضيحات مراجعة. قارن خطواتك والتعليل والرسم، لا النتيجة فقط."),
    QStringLiteral("تقدير ذاتي وليس تصحيحاً آلياً. قيّم الحل والتعليل والرسم بمساعدة التصحيح أو الأستاذ. لا تُمنح نقاط لعب."),
};
// Unicode's left-to-right isolate and its closing mark: what stands between them is laid out as a
// left-to-right run of its own inside an Arabic line.
const QString LRI = QStringLiteral("\u2066");
const QString PDI = QStringLiteral("\u2069");

// An exercise id as the drafts file keys it: a text as it is, a number as written.
QString id_text(const json& value, int index) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // Tested before is_number(), which is true for integers as well.
    if (value.is_number_integer()) return QString::number(value.get<qint64>());
    if (value.is_number()) return MockExamModel::fmt(value.get<double>());
    // With no usable id the position serves, counted from 1: index 0 gives "ex1". Stored drafts
    // are found by these ids, so changing how they are formed would cut off drafts already saved.
    return QStringLiteral("ex%1").arg(index + 1);
}
}  // namespace

BacPaperReader::BacPaperReader(QWidget* parent)
    : Layer(LAYER, parent), _paper(std::make_unique<json>(json::object())), _file(std::make_unique<ConfigFile>()) {
    setObjectName(QStringLiteral("BacPaperReader"));
    setLayoutDirection(Qt::RightToLeft);
    // Lets the reader take the keyboard focus, without which Escape would not reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
}

// Being removed from the screen saves too.
BacPaperReader::~BacPaperReader() {
    // _close() has already saved; a reader that was never opened is turned away inside _save().
    if (!_closing) _save();
}

const json& BacPaperReader::exercise(int i) const {
    // A shared empty object to refer to when the index is out of range or the entry is no object.
    // Callers can therefore use value() on the result, which would throw on any other type.
    static const json none = json::object();
    const auto it = _paper->find("exercises");
    if (it == _paper->end() || !it->is_array() || i < 0 || size_t(i) >= it->size() || !(*it)[size_t(i)].is_object()) return none;
    return (*it)[size_t(i)];
}

double BacPaperReader::points(int i) const {
    const double p = JsonFile::number_or(exercise(i), "points", 0.0);
    // NaN passes through std::clamp unchanged, so finiteness is tested first. A value of -5
    // becomes 0 and 5000 becomes 1000.
    return std::isfinite(p) ? std::clamp(p, 0.0, 1000.0) : 0.0;
}

QString BacPaperReader::title(int i) const {
    const QString t = JsonFile::to_qstring(exercise(i).value("title", json()));
    return t.isEmpty() ? QStringLiteral("التمرين %1").arg(i + 1) : t;
}

// The last two characters of the exam id, so an id ending in "_03" gives "03"; a shorter id is
// used whole.
QString BacPaperReader::paper_number() const { return _exam_id.right(2); }

void BacPaperReader::open(const json& paper) {
    if (_opened) return;
    _opened = true;
    *_paper = paper.is_object() ? paper : json::object();  // a deep copy: the caller's object may change
    _exam_id = JsonFile::to_qstring(_paper->value("exam_id", json()));
    const auto list = _paper->find("exercises");
    // A paper without an exercise array counts as zero exercises and shows only the opening line,
    // any instructions and the footer.
    const int count = list != _paper->end() && list->is_array() ? int(list->size()) : 0;
    _file->load_store("BacPaperReader", Paths::user_file(DRAFT_PATH));
    for (int i = 0; i < count; ++i) {
        const QString id = id_text(exercise(i).value("id", json()), i);
        _ids << id;
        const QVariant text = _file->get_value(_exam_id, id + QStringLiteral("_draft"));
        // Only a stored text is taken as a draft; any other type reads as empty.
        _drafts.insert(id, text.typeId() == QMetaType::QString ? text.toString() : QString());
        const QVariant stored = _file->get_value(_exam_id, id + QStringLiteral("_mark"));
        bool number = false;
        // A QVariant holding the text "4" would convert to a number too, so texts are ruled out
        // first and read as 0. A stored 7 for an exercise now worth 5 reads as 5.
        const double m = stored.typeId() == QMetaType::QString ? 0.0 : stored.toDouble(&number);
        // A mark that is no finite number reads as absent; the paper's points may have been lowered.
        _marks.insert(id, number && std::isfinite(m) ? std::clamp(m, 0.0, points(i)) : 0.0);
    }
    // changed() starts this timer and its timeout runs _save(), so typing does not write the file
    // at every key.
    _save_timer = new FrameTimer(this, SAVE_DELAY, true);
    connect(_save_timer, &FrameTimer::timeout, this, &BacPaperReader::_save);
    // The system may end a paused app without running any destructor, so the pause is used as a
    // moment to save.
    if (auto* life = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(life, &AppLifecycle::app_paused, this, &BacPaperReader::_save);
    // Needs _exam_id, _ids and the two maps filled, since the heading and the panels read them.
    build();
    QPointer<BacPaperReader> self(this);
    ExamKit::show_overlay(this, [self] {
        if (self) self->_close();
    });
    setFocus(Qt::OtherFocusReason);
}

QLabel* BacPaperReader::line(const QString& text, int px, QWidget* parent, bool bold) {
    return ExamKit::label(text, int(std::lround(px * _unit)), ExamKit::text(), parent, bold);
}

void BacPaperReader::build() {
    _unit = StudyUiMetrics::scale_for(this);
    const auto u = [this](double v) { return int(std::lround(v * _unit)); };
    QWidget* page = ExamKit::layer_page(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(u(12), u(12) + int(ExamKit::top_inset()), u(12), u(12) + int(ExamKit::bottom_inset()));
    column->setSpacing(u(8));

    auto* header = new QHBoxLayout;
    QLabel* heading = line(QStringLiteral("موضوع تحضيري %1").arg(paper_number()), 20, page, true);
    heading->setObjectName(QStringLiteral("ReaderHeading"));
    header->addWidget(heading, 1);
    KitButton* close = ExamKit::button(QStringLiteral("إغلاق"), _unit, page);
    close->setObjectName(QStringLiteral("ReaderClose"));
    close->set_autowrap(false);
    close->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(close, &QPushButton::clicked, this, &BacPaperReader::_close);
    header->addWidget(close);
    column->addLayout(header);

    auto* pickers = new QHBoxLayout;
    _modes = new RTLOptionButton(page);
    _modes->setObjectName(QStringLiteral("ModeList"));
    _modes->addItems(MODES);
    _jump = new RTLOptionButton(page);
    _jump->setObjectName(QStringLiteral("JumpList"));
    _jump->addItem(JUMP_FIRST);
    // Item 0 is the list's caption, so exercise i sits at item i + 1.
    for (int i = 0; i < exercise_count(); ++i) _jump->addItem(QStringLiteral("التمرين %1").arg(i + 1));
    for (QComboBox* box : {_modes, _jump}) {
        box->setFont(PageKit::font(u(15)));
        box->setMinimumHeight(u(44));
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pickers->addWidget(box, 1);
    }
    // activated fires only when the user picks an entry, so setting the index from code does not
    // call back here.
    connect(_modes, &QComboBox::activated, this, &BacPaperReader::set_mode);
    connect(_jump, &QComboBox::activated, this, [this](int item) {
        // Picking item 2 jumps to exercise 1 (the second); the list then returns to its caption,
        // so the same exercise can be picked again.
        if (item > 0) jump_to(item - 1);
        _jump->setCurrentIndex(0);
    });
    column->addLayout(pickers);

    const PageKit::ScrollBody scroll = PageKit::scroll_body(page, u(12));
    _scroll = scroll.scroll;
    _scroll->setObjectName(QStringLiteral("ReaderScroll"));
    _body = scroll.column;
    column->addWidget(_scroll, 1);
    rebuild_body();
}

void BacPaperReader::rebuild_body() {
    ExamKit::clear(_body);
    // The labels and panels just cleared must not be used again: set_mark() writes to _total
    // whenever it is not null.
    _panels.clear();
    _total = nullptr;
    QWidget* body = _body->parentWidget();
    _body->addWidget(line(OPENING[_mode], 15, body, true));
    if (_mode == 0) {
        const QString instructions = JsonFile::to_qstring(_paper->value("instructions", json()));
        if (!instructions.isEmpty()) _body->addWidget(line(instructions, 15, body));
    }
    if (_mode == 3) {
        _total = line(total_text(), 18, body, true);
        _total->setObjectName(QStringLiteral("TotalLabel"));
        _body->addWidget(_total);
    }
    for (int i = 0; i < exercise_count(); ++i) add_panel(i);
    QLabel* footer = ExamKit::label(QStringLiteral("المصدر: بنك QalaMiro — الموضوع %1. صيغت بعض المعطيات واستُكملت إرشادات الرسم. "
                                                   "التنقيط إجمالي مقترح لكل تمرين، وليس سلماً رسمياً.")
                                        .arg(paper_number()),
                                    int(std::lround(13 * _unit)), ExamKit::muted(), body);
    footer->setObjectName(QStringLiteral("ReaderFooter"));
    _body->addWidget(footer);
    _body->addStretch(1);
}

void BacPaperReader::add_panel(int i) {
    const auto u = [this](double v) { return int(std::lround(v * _unit)); };
    const json& ex = exercise(i);
    const QString id = _ids.value(i);
    const ExamKit::Card card = ExamKit::card(_body->parentWidget(), _unit);
    card.panel->setObjectName(QStringLiteral("ExercisePanel%1").arg(i));
    QWidget* panel = card.panel;
    card.column->addWidget(line(title(i), 20, panel, true));
    QLabel* points_line = ExamKit::label(QStringLiteral("%1 نقاط — تنقيط تدريبي مقترح").arg(int(points(i))), u(14), ExamKit::muted(), panel);
    card.column->addWidget(points_line);
    // The index and the action are captured by value because the click comes long after this
    // function has returned. The button is returned so that the caller can name it.
    const auto add_button = [&](const QString& text, void (BacPaperReader::*action)(int)) {
        KitButton* b = ExamKit::button(text, _unit, panel);
        connect(b, &QPushButton::clicked, this, [this, i, action] { (this->*action)(i); });
        card.column->addWidget(b);
        return b;
    };
    switch (_mode) {
    case 0: {
        MathTeXLabel* statement = ExamKit::math(JsonFile::to_qstring(ex.value("statement", json())), u(22), panel);
        statement->setObjectName(QStringLiteral("Statement"));
        card.column->addWidget(statement);
        add_button(QStringLiteral("تصحيح هذا التمرين"), &BacPaperReader::open_correction)->setObjectName(QStringLiteral("CorrectionButton"));
        break;
    }
    case 1: {
        add_button(QStringLiteral("نص التمرين"), &BacPaperReader::open_statement)->setObjectName(QStringLiteral("StatementButton"));
        auto* field = new QPlainTextEdit(panel);
        field->setObjectName(QStringLiteral("DraftField"));
        field->setMinimumHeight(u(260));
        field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTextOption option = field->document()->defaultTextOption();
        option.setTextDirection(Qt::LayoutDirectionAuto);  // each line's direction from its own text
        field->document()->setDefaultTextOption(option);
        field->setFont(PageKit::font(u(18)));
        field->setPlaceholderText(QStringLiteral("اكتب مراحل حلك هنا…"));
        // Filled before the signal is connected, so showing a stored draft does not count as an
        // edit.
        field->setPlainText(_drafts.value(id));
        connect(field, &QPlainTextEdit::textChanged, this, [this, id, field] { set_draft(id, field->toPlainText()); });
        card.column->addWidget(field);
        break;
    }
    case 2: {
        add_button(QStringLiteral("نص التمرين"), &BacPaperReader::open_statement)->setObjectName(QStringLiteral("StatementButton"));
        const json steps = ex.value("solution_steps", json::array());
        // Iterating a JSON value that is no array would still yield something, for a single number
        // the number itself, so other types are passed over.
        if (steps.is_array())
            for (const json& step : steps) card.column->addWidget(ExamKit::math(AnnalesSolutionPanel::step_text(step), u(22), panel));
        add_figure(card.column, ex);
        break;
    }
    // This is mode 3, as set_mode() lets through only 0 to 3.
    default: {
        add_button(QStringLiteral("راجع التصحيح أولاً"), &BacPaperReader::open_correction)->setObjectName(QStringLiteral("ReviewButton"));
        auto* spin = new QDoubleSpinBox(panel);
        spin->setObjectName(QStringLiteral("MarkField"));
        // The C locale keeps the decimal point and the digits the same whatever the device's
        // language.
        spin->setLocale(QLocale::c());
        // Decimals and range come before setValue(), because the spin box rounds and limits a
        // value by the settings it has at that moment. The signal is connected after it, so
        // loading a mark starts no save.
        spin->setDecimals(2);
        spin->setRange(0.0, points(i));
        spin->setSingleStep(0.25);
        spin->setSuffix(QStringLiteral("/ %1").arg(MockExamModel::fmt(points(i))));
        spin->setValue(_marks.value(id, 0.0));
        spin->setMinimumHeight(u(44));
        spin->setFont(PageKit::font(u(16)));
        spin->setLayoutDirection(Qt::LeftToRight);
        // The mode's own colours: a plain field would stay white in dark mode.
        QPalette colours = spin->palette();
        colours.setColor(QPalette::Base, PremiumUI::surface());
        colours.setColor(QPalette::Text, ExamKit::text());
        colours.setColor(QPalette::ButtonText, ExamKit::text());
        spin->setPalette(colours);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, id](double value) { set_mark(id, value); });
        card.column->addWidget(spin);
        break;
    }
    }
    // Kept in exercise order, as jump_to() finds a panel by its index.
    _panels << panel;
    _body->addWidget(panel);
}

void BacPaperReader::add_figure(QVBoxLayout* column, const json& ex) {
    const QString figure = JsonFile::to_qstring(ex.value("solution_figure", json()));
    // A figure that is not named, climbs a folder or is not in the package is left out without a
    // message. The same goes for an image that cannot be read, and its caption goes with it.
    if (figure.isEmpty() || figure.contains(QLatin1String("..")) || !Paths::packaged_exists(figure)) return;
    QImageReader reader(Paths::packaged(figure));
    const QImage image = reader.read();
    if (image.isNull()) return;
    const int box_height = int(std::lround(380 * _unit));
    auto* picture = new QLabel(column->parentWidget());
    picture->setObjectName(QStringLiteral("SolutionFigure"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumHeight(box_height);
    const int width = std::max(1, int(std::lround(340 * _unit)));
    // Fits the image into the box without distorting it. At _unit 1 a 1000 by 500 image becomes
    // 340 by 170, centred in a label at least 380 high.
    picture->setPixmap(QPixmap::fromImage(image.scaled(width, box_height, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    column->addWidget(picture);
    const QString caption = JsonFile::to_qstring(ex.value("figure_caption", json()));
    if (!caption.isEmpty()) {
        QLabel* text = ExamKit::label(caption, int(std::lround(14 * _unit)), ExamKit::muted(), column->parentWidget());
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
}

// Null for an index outside the list and for a panel that has since been destroyed.
QWidget* BacPaperReader::exercise_panel(int i) const { return i >= 0 && i < _panels.size() ? _panels[i].data() : nullptr; }

// --- editing and saving --------------------------------------------------------------------------

void BacPaperReader::set_draft(const QString& id, const QString& text) {
    // An unknown id or an unchanged text is ignored, so no save is started for it.
    if (!_ids.contains(id) || _drafts.value(id) == text) return;
    _drafts.insert(id, text);
    changed();
}

void BacPaperReader::set_mark(const QString& id, double value) {
    const int i = int(_ids.indexOf(id));
    if (i < 0 || !std::isfinite(value)) return;
    // Held to the exercise's points here too, so a caller other than the spin box cannot store
    // more.
    _marks.insert(id, std::clamp(value, 0.0, points(i)));
    // The total label exists only in the self-marking mode.
    if (_total) _total->setText(total_text());
    changed();
}

void BacPaperReader::changed() {
    if (_save_timer) _save_timer->start();
}

QString BacPaperReader::total_text() const {
    double sum = 0.0;
    // Sums over all exercises, counting a missing mark as 0: marks of 3.5 and 4.25 show as "7.75 /
    // 20".
    for (const QString& id : _ids) sum += _marks.value(id, 0.0);
    return QStringLiteral("تقديرك الذاتي: ") + LRI + QString::number(sum, 'f', 2) + QStringLiteral(" / 20") + PDI;
}

void BacPaperReader::_save() {
    // Whatever led to this save, a timer still running would only write the same content again.
    if (_save_timer) _save_timer->stop();
    // The exam id is the section the values are stored under; without one nothing is written.
    if (!_opened || _exam_id.isEmpty()) return;
    for (const QString& id : _ids) {
        _file->set_value(_exam_id, id + QStringLiteral("_draft"), _drafts.value(id));
        _file->set_value(_exam_id, id + QStringLiteral("_mark"), _marks.value(id, 0.0));
    }
    QString error;
    // The whole file is written anew, including the sections of other papers that open() loaded. A
    // failure is only logged; the maps keep their values, so the next save tries again.
    if (!Files::atomic_write(Paths::user_file(DRAFT_PATH), _file->to_text().toUtf8(), &error))
        qWarning("%s", qUtf8Printable(QStringLiteral("Could not save local BAC draft: %1").arg(error)));
}

void BacPaperReader::set_mode(int mode) {
    // Without _body the page has not been built yet, so there is nothing to switch.
    if (mode < 0 || mode > 3 || !_body) return;
    _save();
    _mode = mode;
    {
        // The mode can also be set from code, so the list is brought into line, with its signals
        // held back meanwhile.
        const QSignalBlocker quiet(_modes);
        _modes->setCurrentIndex(mode);
    }
    _scroll->verticalScrollBar()->setValue(0);
    rebuild_body();
}

void BacPaperReader::jump_to(int exercise) {
    QWidget* panel = exercise_panel(exercise);
    if (!panel || !_scroll->widget()) return;
    // After a rebuild the panels have no final positions until the layout has run, and the jump
    // would use outdated ones.
    if (QLayout* layout = _scroll->widget()->layout()) layout->activate();
    _scroll->verticalScrollBar()->setValue(panel->mapTo(_scroll->widget(), QPoint(0, 0)).y());
}

void BacPaperReader::open_statement(int i) {
    auto* panel = new AnnalesSolutionPanel(this);
    panel->setGeometry(rect());
    // The same panel serves both views: an empty list of steps here, the exercise's solution_steps
    // in open_correction().
    panel->open(JsonFile::to_qstring(exercise(i).value("statement", json())), json::array(), title(i));
    Layer::restack(this);
}

void BacPaperReader::open_correction(int i) {
    auto* panel = new AnnalesSolutionPanel(this);
    panel->setGeometry(rect());
    panel->open(JsonFile::to_qstring(exercise(i).value("statement", json())), exercise(i).value("solution_steps", json::array()),
                title(i) + QStringLiteral(" — التصحيح"));
    Layer::restack(this);
}

void BacPaperReader::_close() {
    if (_closing) return;
    // Set first, so that a second call returns at once and the destructor does not save again.
    _closing = true;
    _save();
    // Emitted after the save, so a listener that reads the drafts file finds the last edits.
    emit closed();
    setObjectName(QString());
    hide();
    Node::queue_free(this);
}

void BacPaperReader::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // An accepted key does not travel on to the parent, so Escape closes the reader and not
        // also the screen beneath it.
        e->accept();
        _close();
        return;
    }
    Layer::keyPressEvent(e);
}
