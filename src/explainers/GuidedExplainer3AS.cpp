/*
 * Runs a lesson of six steps for a chosen topic, inside a host object that owns the session and
 * the navigation. setup loads the lessons and saved progress, builds the fixed frame once and
 * selects a topic; from then on each move goes through go_to and render, which rebuilds the
 * scrolling body from _progress and saves it. Actions that change progress first ask the host's
 * session guard. Two topics, the circle and the discussion, replace the animated picture with a
 * value to adjust, shared with a full-screen workspace. Member pointers to body widgets are null
 * whenever the current step has no such widget.
 */
#include "explainers/GuidedExplainer3AS.h"

#include "engine/FrameClock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"
#include "engine/Theme.h"
#include "explainers/ExplainerFullscreenWorkspace.h"
#include "explainers/GraphicalDiscussionModel.h"
#include "explainers/GuidedConceptCanvas.h"
#include "explainers/UnitCircleCanvas.h"
#include "explainers/UnitCircleModel.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/SafeArea.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;
using GuidedLessonFile::Lesson;
using GuidedLessonFile::Progress;

namespace {
// The order matters: show_level pairs these values with _level_presets by index. Each is a whole
// number of the slider's quarter steps, and -2 and 2 are the levels where the line touches the
// curve.
const QList<double> LEVEL_PRESETS{-3, -2, 0, 2, 3};

// May give null, so callers check it and then leave the widgets in their plain style.
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }

// The tolerance grows with a but does not drop below 0.00001, so a comparison with 0 still works.
bool approx(double a, double b) { return std::abs(a - b) < std::max(0.00001, 0.00001 * std::abs(a)); }


// Widgets are hidden now and deleted later, because a rebuild can start from a click on one of the
// buttons being removed, and that button must outlive its own signal. Nested layouts are emptied
// first; deleting the item then deletes the layout itself.
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) clear_layout(inner);
        delete item;
    }
}
}  // namespace

GuidedExplainer3AS::GuidedExplainer3AS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GuidedExplainer3AS"));
}

GuidedExplainer3AS::~GuidedExplainer3AS() {
    // The frame callback captures this, so it has to be removed before the object goes. A negative
    // id means that none was registered.
    if (_frame_id >= 0) FrameClock::instance().remove(_frame_id);
}

// Looked up afresh at each call, so a session that the host replaces is picked up. Without a host,
// or with a property of another type, the result is null and can_act refuses.
GameSessionGuard* GuidedExplainer3AS::guard() const {
    return _host ? qobject_cast<GameSessionGuard*>(_host->property("_session").value<QObject*>()) : nullptr;
}

bool GuidedExplainer3AS::can_act() const {
    const GameSessionGuard* g = guard();
    return g && g->can_act();
}

// The full-screen view exists for the picture step of the circle and discussion topics alone.
bool GuidedExplainer3AS::_workspace_can_act() const {
    return can_act() && _progress.step == 1 && (_topic == TRIG || _topic == DISCUSSION);
}

void GuidedExplainer3AS::call_host(const char* member, const QVariantList& args) {
    if (_host) MetaCall::call(_host, member, args);
}

// Dereferences without a check, so _topic must be a key of _lessons. select_topic ensures this by
// accepting ids from _topics, which setup fills with offered ids. Do not call it before a topic is
// selected.
const Lesson& GuidedExplainer3AS::lesson() const { return *_lessons.constFind(_topic); }

QString GuidedExplainer3AS::save_file() const { return Paths::user_file(save_name()); }

bool GuidedExplainer3AS::offers(const QString& id) const { return _lessons.contains(id); }

void GuidedExplainer3AS::setup(QObject* owner, const QVariantList& visible, const QString& initial) {
    if (_built) return;
    _host = owner;
    take_settings();
    _lessons = GuidedLessonFile::read_packaged(lesson_path());
    // Keeps the host's order and drops ids without a lesson as well as repeated ones.
    for (const QVariant& row : visible) {
        const QString id = row.toMap().value(QStringLiteral("id")).toString();
        if (offers(id) && !_topics.contains(id)) _topics << id;
    }
    if (_topics.isEmpty()) return;  // nothing to teach: the screen stays empty, back still leaves
    const QString start = _topics.contains(initial) ? initial : _topics.constFirst();
    // The order from here matters: select_topic looks into _saved and uses the frame's widgets,
    // and both it and save return at once while _built is false.
    read_progress();
    if (QWidget* host = qobject_cast<QWidget*>(owner)) setGeometry(host->rect());
    build_frame();
    _built = true;
    _frame_id = FrameClock::instance().on_frame(this, [this](double dt) { on_frame(dt); });
    select_topic(start);
}

// Starts from an empty object, so select_topic and save can rely on _saved being there whatever
// the load does.
void GuidedExplainer3AS::read_progress() {
    _saved = std::make_unique<ordered_json>(ordered_json::object());
    QString aside;
    if (StoreFile::load_store(metaObject()->className(), save_file(), *_saved, GuidedLessonFile::MAX_PROGRESS_BYTES, &aside) ==
        StoreFile::Load::Bad) {
        *_saved = ordered_json::object();
        // A damaged file is never written over: the first save sets it aside when this could not.
        _unsaved_aside = aside.isEmpty();
    }
}

// The button has no parent yet; adding it to a layout gives it one. Size and font are set before
// the style and again after it, so the wanted values hold where the style brings its own.
QAbstractButton* GuidedExplainer3AS::make_button(const QString& text, bool primary) {
    auto* b = new KitButton(text);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setMinimumSize(_sizes.button_width, _sizes.button_height);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), _sizes.button_font);
    if (const Palette* p = look()) primary ? p->apply_cta(b) : p->apply_ghost(b);
    // The style sets its own height and font; a primary button keeps that height.
    b->setMinimumWidth(std::max(b->minimumWidth(), _sizes.button_width));
    if (!primary) b->setMinimumHeight(std::max(b->minimumHeight(), _sizes.button_height));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), primary ? _sizes.next_font : _sizes.button_font);
    if (_sizes.share_rows) b->set_autowrap(true);
    return b;
}

// A size above 0 goes through _sizes.font; otherwise the label takes the standard label font. The
// label belongs to _body and so goes with the next render.
MathTeXLabel* GuidedExplainer3AS::add_label(QVBoxLayout* column, const QString& source, int size) {
    auto* label = new MathTeXLabel(_body);
    label->font_size = size > 0 ? _sizes.font(size) : _sizes.label_font;
    label->set_source(source);
    column->addWidget(label);
    return label;
}

// Builds what outlives a step: header, topic picker, scroll area and navigation row. render
// replaces the contents of _body and otherwise just adjusts these widgets.
void GuidedExplainer3AS::build_frame() {
    setLayoutDirection(Qt::RightToLeft);
    // The page colour behind everything, painted by the lab itself.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look() ? look()->background_color() : Palette::BG_LIGHT);
    setPalette(colours);

    _frame = new QWidget(this);
    auto* column = new QVBoxLayout(_frame);
    const auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    const int top = safe ? int(safe->top_inset()) : 0;
    const int bottom = safe ? int(safe->bottom_inset()) : 0;
    const int margin = _sizes.margin;
    // The safe-area insets come on top of the normal margin, keeping the buttons off screen
    // cut-outs and system bars.
    column->setContentsMargins(margin, margin + top, margin, margin + bottom);
    column->setSpacing(_sizes.spacing);

    _header = new QWidget(_frame);
    auto* header = new QHBoxLayout(_header);
    header->setContentsMargins(0, 0, 0, 0);
    QAbstractButton* close = make_button(QStringLiteral("إغلاق"));
    connect(close, &QAbstractButton::clicked, this, [this] { call_host("_on_back"); });
    header->addWidget(close);
    auto* title = new MathTeXLabel(_header);
    title->font_size = _sizes.title_font;
    title->halign = QStringLiteral("right");
    title->set_source(title_text());
    header->addWidget(title, 1);
    column->addWidget(_header);

    _picker = new QComboBox(_frame);
    _picker->setFixedHeight(_sizes.picker_height);
    QFont picker_font = _picker->font();
    picker_font.setPixelSize(_sizes.picker_font);
    _picker->setFont(picker_font);
    // The picker asks for room for about 8 characters instead of its longest title, which could
    // otherwise force the page wider than a narrow screen.
    _picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _picker->setMinimumContentsLength(8);
    // Items follow _topics one to one, so the picker's index is also the index of the topic id.
    for (const QString& id : _topics) _picker->addItem(_lessons.value(id).picker_title());
    // Not guarded: a pupil may always change topic, and the screen keeps its own topic.
    connect(_picker, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < _topics.size()) call_host("_on_topic", {_topics[i]});
    });
    column->addWidget(_picker);

    _scroll = new QScrollArea(_frame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->viewport()->setAutoFillBackground(false);
    _body = new QWidget;
    _body->setAutoFillBackground(false);
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(_sizes.body_spacing);
    _scroll->setWidget(_body);
    _body->setAutoFillBackground(false);  // setWidget turns it on
    column->addWidget(_scroll, 1);

    auto* nav = new QHBoxLayout;
    nav->setSpacing(_sizes.nav_spacing);
    _previous = make_button(QStringLiteral("السابق"));
    connect(_previous, &QAbstractButton::clicked, this, [this] { previous(); });
    nav->addWidget(_previous, _sizes.share_rows ? 1 : 0);
    _next = make_button(QStringLiteral("التالي"), true);
    connect(_next, &QAbstractButton::clicked, this, [this] { next(); });
    nav->addWidget(_next, 1);
    _nav_close = make_button(QStringLiteral("إغلاق"));
    connect(_nav_close, &QAbstractButton::clicked, this, [this] { call_host("_on_back"); });
    // Stays hidden until responsive shows it in the compact layout, where the header and its close
    // button are gone.
    _nav_close->hide();
    nav->addWidget(_nav_close, _sizes.share_rows ? 1 : 0);
    column->addLayout(nav);
    _frame->setGeometry(rect());
    _frame->show();  // made while the lab is shown
}

void GuidedExplainer3AS::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Qt can send a resize before setup has made the frame.
    if (!_built) return;
    _frame->setGeometry(rect());
    responsive();
}

// Switches topic: the host's _topic property is kept equal, the topic's saved record becomes
// _progress, and render shows the step found there. A topic without a record passes a null JSON
// value to progress_from.
void GuidedExplainer3AS::select_topic(const QString& id) {
    if (!_built || !_topics.contains(id)) return;
    _topic = id;
    if (_host) _host->setProperty("_topic", id);
    const auto saved = _saved->find(id.toStdString());
    _progress = GuidedLessonFile::progress_from(saved != _saved->end() ? *saved : ordered_json(), id);
    const QSignalBlocker quiet(_picker);
    _picker->setCurrentIndex(int(_topics.indexOf(id)));
    topic_shown();
    render();
}

// Throws away the body and builds the current step anew. The workspace is closed first because it
// shows the step being left, and the animation returns to its finished picture, phase 1.
void GuidedExplainer3AS::render() {
    close_workspace();
    _running = false;
    _phase = 1.0;
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    clear_layout(column);
    // The old widgets are on their way to deletion, so every pointer to them is cleared.
    // show_level, show_phase and answer test these pointers to learn what the current step offers.
    _counter = nullptr;
    _play = _simplify = _open = nullptr;
    _easy = _feedback = _completion = _circle_lines = _level = _result = nullptr;
    _options.clear();
    _level_presets.clear();
    _slider = nullptr;
    _concept = nullptr;
    _figure = nullptr;
    _circle = nullptr;

    const int step = _progress.step;
    // Opening a step counts as visiting it; no button has to be pressed.
    _progress.visited.insert(step);
    const Lesson& l = lesson();
    const GuidedLessonFile::Step& s = l.steps[step];
    const bool discussion = _topic == DISCUSSION;

    _counter = add_label(column, (discussion ? SHORT_COUNTER : COUNTER).arg(step + 1), 16);
    auto* bar = new QProgressBar(_body);
    // Steps count from 0, so the bar shows 1 of 6 on the first and is full on step 5.
    bar->setRange(0, 6);
    bar->setValue(step + 1);
    bar->setTextVisible(false);
    if (const Palette* p = look()) p->style_progress(bar, step == 5);
    bar->setFixedHeight(8);
    column->addWidget(bar);
    add_label(column, s.title, 24);
    if (shows_goal(step)) add_label(column, QStringLiteral("مهمتك: ") + l.goal, 18);
    if (step == 1) build_picture(column);
    add_label(column, s.body);
    if (!s.math.isEmpty()) add_label(column, s.math);

    _simplify = make_button(QStringLiteral("بسّطها لي أكثر"));
    column->addWidget(_simplify);
    _easy = add_label(column, s.easy, 20);
    _easy->hide();
    // The label is captured by value because _easy points to another label after the next render.
    // isHidden asks about the label's own state, whereas isVisible would also be false under a
    // hidden parent.
    connect(_simplify, &QAbstractButton::clicked, _easy, [easy = _easy] { easy->setVisible(easy->isHidden()); });

    if (step == 3) {
        for (int i = 0; i < s.options.size(); ++i) {
            // The button's own text stays empty; a math label inside it shows the option, since
            // options can hold formulas.
            QAbstractButton* option = make_button(QString());
            option->setFixedHeight(_sizes.option_height);
            auto* inside = new QVBoxLayout(option);
            const int x = _sizes.option_inset_x, y = _sizes.option_inset_y;
            inside->setContentsMargins(x, y, x, y);
            auto* text = new MathTeXLabel(option);
            text->font_size = _sizes.label_font;
            text->halign = QStringLiteral("center");
            text->center_vertical = true;
            text->set_source(s.options[i]);
            inside->addWidget(text);
            // A tall formula, such as a fraction, makes its option taller rather than being cut.
            const auto fit = [option, text, y, height = _sizes.option_height] {
                option->setFixedHeight(std::max(height, text->minimumHeight() + 2 * y));
            };
            // The label's minimum height can change after the source is set, so the fit is
            // repeated on that signal as well as done once now.
            connect(text, &MathTeXLabel::minimum_size_changed, option, fit);
            fit();
            connect(option, &QAbstractButton::clicked, this, [this, i] { answer(i); });
            column->addWidget(option);
            _options << option;
        }
        // A pupil who already passed sees the reason at once instead of the question.
        _feedback = add_label(column, _progress.passed ? s.why : ASK, 20);
    }
    if (step == 5) {
        _completion = add_label(column, _progress.complete() ? DONE : NOT_DONE, 20);
        QAbstractButton* again = make_button(QStringLiteral("أعد سؤال الفهم"));
        connect(again, &QAbstractButton::clicked, this, [this] {
            // Going back to the question leaves passed as it is, so Next stays enabled there.
            if (can_act()) go_to(3);
        });
        column->addWidget(again);
        QAbstractButton* other = make_button(QStringLiteral("اختر شرحاً آخر"));
        connect(other, &QAbstractButton::clicked, this, [this] {
            _picker->setFocus();
            _picker->showPopup();
        });
        column->addWidget(other);
    }
    column->addStretch(1);

    _next->setText(step == 4 ? QStringLiteral("إلى الخلاصة") : step == 5 ? QStringLiteral("إعادة الشرح")
                                                                         : QStringLiteral("التالي"));
    // The question step holds the pupil until it is passed. next checks the same condition again,
    // as it can also be reached from the workspace.
    _next->setEnabled(step != 3 || _progress.passed);
    _previous->setEnabled(step > 0);

    responsive();
    save();
    // Scroll position and viewport height are settled after the new layout has been worked out,
    // hence the deferred call. The lab may be destroyed before it runs, so it holds a QPointer,
    // and it reads the step again because another render may have come in between.
    QPointer<GuidedExplainer3AS> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (!self) return;
        self->_scroll->verticalScrollBar()->setValue(0);
        self->fit_discussion_plot();
        // On the picture step of these two topics the full-screen view opens by itself; the page
        // behind it keeps a button to reopen it.
        if (self->_progress.step == 1 && (self->_topic == TRIG || self->_topic == DISCUSSION) && !self->_workspace)
            self->open_workspace();
    });
}

void GuidedExplainer3AS::build_picture(QVBoxLayout* column) {
    if (_topic == DISCUSSION) return build_discussion(column);
    if (_topic == TRIG) return build_circle(column);
    _figure = make_figure(_body);
    column->addWidget(_figure);
    _play = make_button(PLAY);
    connect(_play, &QAbstractButton::clicked, this, [this] { press_animation(); });
    column->addWidget(_play);
    add_label(column, QStringLiteral("الرسم للتوضيح. لا ينتقل الشرح وحده؛ خذ وقتك."), 16);
}

// Label and circle must both exist before show_level at the end, which fills the label made here
// with empty text.
void GuidedExplainer3AS::build_circle(QVBoxLayout* column) {
    _circle = new UnitCircleCanvas(_body);
    _circle->_font = font();
    _circle->setMinimumHeight(_sizes.circle_height);
    _circle->set_degrees(degrees());
    column->addWidget(_circle);
    _circle_lines = add_label(column, QString(), 20);
    _open = make_button(QStringLiteral("فتح الدائرة بملء الشاشة"));
    connect(_open, &QAbstractButton::clicked, this, [this] { open_workspace(); });
    column->addWidget(_open);
    show_level();
}

void GuidedExplainer3AS::build_discussion(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    _level = new MathTeXLabel(_body);
    _level->font_size = _sizes.font(20);
    _level->setMinimumWidth(82);
    _level->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(_level);
    _slider = new QSlider(Qt::Horizontal, _body);
    // The slider counts quarters: -12..12 stands for -3..3, and position 5 means m = 1.25.
    _slider->setRange(-12, 12);
    _slider->setMinimumSize(90, 48);
    _slider->setLayoutDirection(Qt::LeftToRight);
    _slider->setToolTip(QStringLiteral("حرّك ارتفاع المستقيم؛ استعمل الأسهم بلوحة المفاتيح للتغيير الدقيق."));
    // Set before the signal is connected, so placing the handle does not count as a change by the
    // pupil.
    _slider->setValue(qRound(m() * 4));
    connect(_slider, &QSlider::valueChanged, this, [this](int position) { set_level(position / 4.0); });
    row->addWidget(_slider, 1);
    column->addLayout(row);

    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    presets->setDirection(QBoxLayout::RightToLeft);  // mirrored: numbers rise left to right, as on the slider
    for (const double v : LEVEL_PRESETS) {
        auto* b = new KitButton(QString::number(v));
        b->setLayoutDirection(Qt::LeftToRight);
        b->setCheckable(true);
        b->setMinimumSize(44, 52);
        if (const Palette* p = look()) p->apply_ghost(b);
        Themes::set_font_size_override(b, QStringLiteral("font_size"), 18);
        connect(b, &QAbstractButton::clicked, this, [this, v] {
            // For the preset 2 the slider moves to 8 and its signal calls set_level(2). If it
            // already stands there no signal comes, yet the click has released the checkable
            // button, so show_level has to press it again.
            if (_slider) _slider->setValue(qRound(v * 4));
            show_level();  // the current level's preset stays pressed
        });
        presets->addWidget(b, 1);
        _level_presets << b;
    }
    column->addLayout(presets);
    _concept = new GuidedConceptCanvas(_body);
    _concept->topic = DISCUSSION;
    _concept->_font = font();
    _concept->setMinimumHeight(280);
    column->addWidget(_concept);
    add_label(column, QStringLiteral("الأزرق: $C_f$ · الذهبي: $y=m$"), 18);
    _result = add_label(column, QString(), 20);
    _open = make_button(QStringLiteral("فتح الرسم بملء الشاشة"));
    connect(_open, &QAbstractButton::clicked, this, [this] { open_workspace(); });
    column->addWidget(_open);
    // With the widgets in place, this fills the plot, the level, the result text and the pressed
    // preset from the saved level.
    set_level(m());
}

// The one way to change m: the slider, the presets and the workspace all end here. A refused
// change must also undo the moved handle, and the blocker keeps that from calling set_level again.
void GuidedExplainer3AS::set_level(double value) {
    if (!can_act()) {
        if (_slider) {  // the slider goes back to the level held
            const QSignalBlocker quiet(_slider);
            _slider->setValue(qRound(m() * 4));
        }
        show_level();
        return;
    }
    // NaN and infinities become 0; finite values are held in -3..3, the same range as the slider
    // and the plot.
    _progress.m = std::clamp(std::isfinite(value) ? value : 0.0, -3.0, 3.0);
    if (_workspace && _workspace_topic == DISCUSSION) _workspace->set_external_value(m());
    show_level();
    save();
}

// Brings the visible widgets in line with _progress without changing or saving it, so it may be
// called at any time while a topic is selected.
void GuidedExplainer3AS::show_level() {
    if (_topic == TRIG) {
        if (_circle) _circle->set_degrees(degrees());
        if (_circle_lines)
            _circle_lines->set_source(QStringList{UnitCircleModel::angle_source(degrees()),
                                                  UnitCircleModel::coordinate_source(degrees(), 0),
                                                  UnitCircleModel::coordinate_source(degrees(), 1)}
                                          .join(QLatin1Char('\n')));
        return;
    }
    if (_concept) _concept->set_graph_m(m());
    if (_level) _level->set_source(QStringLiteral("$m=%1$").arg(UnitCircleModel::decimal_text(m(), 2)));
    if (_result) _result->set_source(GraphicalDiscussionModel::result_source(m()));
    for (int i = 0; i < _level_presets.size(); ++i) {
        const QSignalBlocker quiet(_level_presets[i]);
        // At most one preset is pressed: m = 2 presses the fourth, m = 1.25 presses none.
        _level_presets[i]->setChecked(approx(m(), LEVEL_PRESETS[i]));
    }
}

void GuidedExplainer3AS::answer(int index) {
    if (!can_act() || _progress.step != 3 || !_feedback) return;
    const GuidedLessonFile::Step& s = lesson().steps[3];
    if (index == s.answer) {
        _progress.passed = true;
        _feedback->set_source(RIGHT + QLatin1Char('\n') + s.why);
        _next->setEnabled(true);
        save();
    } else {
        // A wrong answer gives the simpler explanation and leaves passed alone, so an earlier pass
        // is not lost.
        _feedback->set_source(RETRY + QLatin1Char('\n') + s.easy + QLatin1Char('\n') + RETRY_TAIL);
    }
}

void GuidedExplainer3AS::go_to(int step) {
    if (_topic.isEmpty()) return;
    _progress.step = std::clamp(step, 0, 5);
    render();
}

void GuidedExplainer3AS::next() {
    if (!_built || !can_act()) return;
    if (_progress.step == 3 && !_progress.passed) return;
    // Next on the last step starts over at step 0; visited steps and the pass are kept.
    go_to(_progress.step == 5 ? 0 : _progress.step + 1);
}

void GuidedExplainer3AS::previous() {
    if (!_built || !can_act() || _progress.step == 0) return;
    go_to(_progress.step - 1);
}

void GuidedExplainer3AS::press_animation() {
    if (!can_act() || !_figure || !_play) return;
    const GameSessionGuard* g = guard();
    // With reduced motion nothing runs by itself. Each press moves the picture a quarter on: from
    // the finished 1 it goes to 0, then 0.25, 0.5, 0.75 and 1.
    if (g && g->reduced_motion) {
        _running = false;
        _phase = _phase >= 1.0 ? 0.0 : std::min(1.0, _phase + 0.25);
        _play->setText(STEP_MOTION);
        show_phase();
        return;
    }
    if (_running) {
        _running = false;
        _play->setText(RESUME);
        return;
    }
    // A finished picture starts again from 0, while a paused one goes on from where it stopped.
    if (_phase >= 1.0) _phase = 0.0;
    _running = true;
    _play->setText(PAUSE);
    show_phase();
}

void GuidedExplainer3AS::on_frame(double dt) {
    // While the guard refuses, frames are skipped but _running stays set, so the animation goes on
    // from the same phase afterwards.
    if (!_running || !_figure || !can_act()) return;
    _phase = std::min(1.0, _phase + dt / RUN_SECONDS);
    show_phase();
    if (_phase >= 1.0) {
        _running = false;
        if (_play) _play->setText(REPLAY);
    }
}

void GuidedExplainer3AS::show_phase() {
    if (!_figure) return;
    // The canvas does not redraw when its phase changes, so the update has to follow.
    set_figure_phase(_phase);
    _figure->update();
}

// The finished picture, phase 1, is shown first, matching the _phase that render sets. The canvas
// is returned for _figure and also kept in _concept, through which set_figure_phase reaches it.
QWidget* GuidedExplainer3AS::make_figure(QWidget* parent) {
    _concept = new GuidedConceptCanvas(parent);
    _concept->topic = _topic;
    _concept->_font = font();
    _concept->phase = 1.0;
    _concept->setMinimumHeight(280);
    return _concept;
}

void GuidedExplainer3AS::set_figure_phase(double phase) {
    if (_concept) _concept->phase = phase;
}

void GuidedExplainer3AS::responsive() {
    if (!_built) return;
    // A discussion wider than it is high gives the header's space to the plot, and the close
    // button moves to the navigation row.
    _compact = _topic == DISCUSSION && width() > height();
    _header->setVisible(!_compact);
    _nav_close->setVisible(_compact);
}

void GuidedExplainer3AS::fit_discussion_plot() {
    if (_topic != DISCUSSION || _progress.step != 1 || !_concept) return;
    // In landscape the plot fills the visible area less 4 px, within 160..280: a viewport of 200
    // gives 196, one of 400 gives 280. The local height hides the method, hence this->height().
    const int height = width() > this->height() ? std::clamp(_scroll->viewport()->height() - 4, 160, 280) : 280;
    _concept->setMinimumHeight(height);
}

void GuidedExplainer3AS::open_workspace() {
    // One workspace at a time; the deferred call in render and the open button can both ask for
    // it.
    if (_workspace || !_workspace_can_act()) return;
    auto* ws = new ExplainerFullscreenWorkspace(this);
    ws->guide = this;
    ws->topic = _topic;
    ws->value = _topic == TRIG ? degrees() : m();
    _workspace = ws;
    _workspace_topic = _topic;
    connect(ws, &ExplainerFullscreenWorkspace::value_changed, this, [this](double v) {
        if (_topic != _workspace_topic || !can_act()) return;
        if (_topic == DISCUSSION) {
            // The slider holds quarters alone, so an exact value needs a second call. For v = 1.3
            // the handle goes to 5, which may first set m = 1.25, and set_level(1.3) then restores
            // the exact level. For v = 1.25 the second call is skipped.
            if (_slider) _slider->setValue(qRound(v * 4));
            if (!approx(m(), v)) set_level(v);
        } else {
            // Angles are held to 0..360 and stored as whole degrees: 361 becomes 360 and 44.6
            // becomes 45.
            _progress.degrees = std::round(std::clamp(v, 0.0, 360.0));
            show_level();
            save();
        }
    });
    connect(ws, &ExplainerFullscreenWorkspace::closed, this, [this] { close_workspace(); });
    connect(ws, &ExplainerFullscreenWorkspace::next_requested, this, [this] {
        if (!_workspace_can_act()) return;
        close_workspace();
        next();
    });
    _frame->hide();
    ws->show();
    ws->raise();
}

void GuidedExplainer3AS::close_workspace() {
    if (!_workspace) return;
    ExplainerFullscreenWorkspace* ws = _workspace;
    // Cleared before hiding, so a further call to close_workspace returns at once. Deletion is put
    // off because this often runs inside one of the workspace's own signals.
    _workspace = nullptr;
    ws->hide();
    ws->deleteLater();
    if (_frame) _frame->show();
}

bool GuidedExplainer3AS::consume_system_back() {
    // The workspace decides first while it is open; false means that the lab itself has used
    // nothing.
    if (_workspace) return _workspace->consume_system_back();
    return false;
}

void GuidedExplainer3AS::save() {
    if (!_built || _topic.isEmpty()) return;
    (*_saved)[_topic.toStdString()] = GuidedLessonFile::record_of(_progress, _topic);
    // The whole store is written, with the records of the other topics as they were read.
    const QString path = save_file();
    if (_unsaved_aside) {
        Files::wait_for_write(path);
        // The damaged file must be moved away before the first write. If it exists and cannot be
        // set aside, nothing is written, the record stays in _saved and the flag makes the next
        // save try again.
        if (QFileInfo::exists(path) && StoreFile::set_aside(path).isEmpty()) return;
        _unsaved_aside = false;
    }
    // Silent on failure: the state stays in memory and the next save tries again.
    Files::atomic_write_later(path, JsonFile::dump_compact(*_saved), "Guided lab: Failed to save progress");
}
