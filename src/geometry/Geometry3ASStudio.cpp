/*
 * Runs a full-page geometry lab around one working figure, _state, which a canvas, a set of
 * numeric fields, live readings and challenge checks all share. setup must come first: it reads
 * the lab data, opens the saved progress, builds the page once and shows the last lab. An edit
 * arrives from a field, from the canvas or as a whole replaced state (undo, reset, preset); the
 * handler updates the other views, puts the figure into the progress in memory and asks for a
 * delayed write. Actions that change the figure or the challenge first ask active(), which depends
 * on the host's session guard. Programmatic updates of fields and pickers run under _sync or a
 * QSignalBlocker, so that they are not taken for edits.
 */
#include "geometry/Geometry3ASStudio.h"

#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "geometry/Geometry3ASCanvas.h"
#include "geometry/Geometry3ASFiles.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/AppLifecycle.h"
#include "shell/SafeArea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QStylePainter>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;
namespace Files3AS = Geometry3ASFiles;

namespace {

// Looked up on each call and possibly null; light() then counts as true and ink() falls back to
// the light mode's text colour.
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }
bool light() { return !look() || look()->is_light(); }
QColor ink() { return look() ? look()->text_primary() : Palette::C_TEXT_L; }

// A field or switch in the card's colours of the mode.
void dress(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(light() ? "#FFFFFF" : "#17212E"));
    p.setColor(QPalette::Text, ink());
    p.setColor(QPalette::WindowText, ink());
    p.setColor(QPalette::ButtonText, ink());
    w->setPalette(p);
}

// A missing key, a value that is not a string and a value that is not an object all give an empty
// string, so callers can chain lookups without checks of their own.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Returns a reference: either into the given object, which must outlive its use, or to the static
// empty array, which lives as long as the program.
const json& list_of(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// The id as text, whatever its JSON type: the integer 7 and the string "7" both give "7", while
// 7.5 goes through dump and gives "7.5". Other types and a missing id give an empty string.
QString id_of(const json& challenge) {
    const auto it = challenge.is_object() ? challenge.find("id") : challenge.end();
    if (!challenge.is_object() || it == challenge.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer()) return QString::number(it->get<qint64>());
    if (it->is_number()) return QString::fromStdString(it->dump());
    return {};
}

// The Arabic block and the two presentation-form blocks. Arabic-Indic digits lie in the first
// range, so a word made of them counts as Arabic and is not isolated.
bool arabic(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

// Each word without Arabic that holds a Latin letter or a digit ("M*", "−M", "[AB]", "3/10") is held
// left to right, so its marks stay on its own side; bullets and dots between words follow the line.
QString isolate_words(const QString& s) {
    QString out;
    out.reserve(s.size() + 16);
    qsizetype i = 0;
    while (i < s.size()) {
        // Whitespace is copied one character at a time, so runs of spaces and line breaks come out
        // unchanged.
        if (s[i].isSpace()) {
            out += s[i++];
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && !s[end].isSpace()) ++end;
        const QStringView word = QStringView(s).mid(i, end - i);
        const bool latin = std::none_of(word.begin(), word.end(), arabic) &&
                           std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
        // U+2066 opens a left-to-right isolate and U+2069 closes it. In "M* مرافقه • −M" the words
        // "M*" and "−M" are wrapped, while the bullet holds no letter or digit and passes as it
        // is. counter() strips the same two marks again.
        if (latin) out += QChar(0x2066) + word.toString() + QChar(0x2069);
        else out += word;
        i = end;
    }
    return out;
}

// Applied to the keys of challenge checks, whose error wraps around at 360 degrees. degrees_key
// below is a different set: it serves the editable fields and so has yaw and pitch but not arg.
bool angle_key(const QString& k) {
    return k == QLatin1String("arg") || k == QLatin1String("theta") || k == QLatin1String("angle");
}

// The field titles and the steps of the parameters, in the studio's words.
QString field_title(const QString& key) {
    static const QHash<QString, QString> titles{
        {"x", "فاصلة النقطة x"},        {"y", "ترتيبة النقطة y"},      {"k", "نسبة الضرب |a|"},
        {"angle", "زاوية a بالدرجات"},   {"bx", "الجزء الحقيقي لـb"},   {"by", "الجزء التخيلي لـb"},
        {"r", "نصف القطر r"},            {"theta", "الزاوية θ بالدرجات"}, {"mx", "فاصلة M · x"},
        {"my", "ترتيبة M · y"},          {"mz", "ارتفاع M · z"},        {"nx", "معامل n · x"},
        {"ny", "معامل n · y"},           {"nz", "معامل n · z"},         {"d", "ثابت المستوى d"},
        {"yaw", "دوران المشهد"},         {"pitch", "ميل المشهد"}};
    return titles.value(key, key);
}
bool degrees_key(const QString& k) {
    return k == QLatin1String("theta") || k == QLatin1String("angle") || k == QLatin1String("yaw") ||
           k == QLatin1String("pitch");
}
// The step is also the scale between a slider's whole positions and the field's value: at 0.1,
// position 455 stands for 45.5. Zero tells rebuild_fields to make no slider.
double slider_step(const QString& k) {
    if (degrees_key(k)) return 0.1;
    if (k == QLatin1String("k") || k == QLatin1String("r")) return 0.01;
    return 0.0;  // no slider
}

const QHash<QString, QString>& legends() {
    static const QHash<QString, QString> table{
        {"complex", "M العدد • M* مرافقه • −M معاكسه"},
        {"transform", "M الأصل • M′ الصورة • Ω المركز إن وُجد"},
        {"locus", "I منتصف [AB] • الأزرق دائرة • الأخضر منصف عمودي"},
        {"vectors", "H إسقاط C على (AB) • D رأس متوازي الأضلاع"},
        {"circle", "الأفقي جيب التمام • العمودي الجيب • نصف القطر 1"},
        {"space", "H الإسقاط العمودي • السطح جزء من مستوى غير محدود"}};
    return table;
}

// Rows of the readings shown in the full-screen view, counted from 1.
QList<int> readout_rows(const QString& lab) {
    // Indexed by lab; "transform" takes {4, 5}, that is rows[3] and rows[4] of the readings.
    // refresh_readings drops the numbers that lie past the end of a shorter list.
    static const QHash<QString, QList<int>> rows{{"complex", {1, 2, 5}}, {"transform", {4, 5}}, {"locus", {1, 2, 3}},
                                                 {"vectors", {3, 5}},    {"circle", {1, 2, 3}},  {"space", {4, 5}}};
    return rows.value(lab);
}

// The spin box arrows as one picture: an upward triangle above a downward one in a 16 x 32 box,
// drawn by the painter, since the app does not link the SVG module.

class ArrowSpin : public QDoubleSpinBox {
public:
    explicit ArrowSpin(QWidget* parent) : QDoubleSpinBox(parent) {
        // Chosen once, at construction. The fields are made anew each time a lab is shown, so the
        // arrows take the mode's colour at that moment.
        _ink = QColor(light() ? "#415976" : "#C8D7EC");
        setToolTip({});
    }

protected:
    // Replaces the base class's painting altogether. The number itself still shows, because the
    // spin box's line edit is a child widget that paints itself.
    void paintEvent(QPaintEvent*) override {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        {
            // The frame only: the arrows are the picture below, over the buttons' place.
            QStyleOptionSpinBox frame = option;
            frame.subControls = QStyle::SC_SpinBoxFrame;
            // The enclosing block ends this painter before the second one opens below; Qt allows
            // only one active painter on a widget at a time.
            QStylePainter painter(this);
            painter.drawComplexControl(QStyle::CC_SpinBox, frame);
        }
        // The places come from the full option, not from the copy reduced to the frame, so the
        // picture covers both buttons wherever the style puts them.
        const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
        const QRect down = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this);
        const QRect area = up.united(down);
        if (area.isEmpty()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The largest scale at which the 16 x 32 picture fits the area without distortion: 24 x 32
        // pixels give min(1.5, 1.0) = 1. The translation then puts the picture's middle, (8, 16),
        // on the middle of the area.
        const double k = std::min(area.width() / 16.0, area.height() / 32.0);
        p.translate(area.center().x() - 8 * k, area.center().y() - 16 * k);
        p.scale(k, k);
        QPainterPath path;
        path.addPolygon(QPolygonF{QPointF(3, 11), QPointF(8, 4), QPointF(13, 11)});
        path.closeSubpath();
        path.addPolygon(QPolygonF{QPointF(3, 21), QPointF(13, 21), QPointF(8, 28)});
        path.closeSubpath();
        p.fillPath(path, _ink);
    }

private:
    QColor _ink;
};

}  // namespace

// ---------------------------------------------------------------- start

Geometry3ASStudio::Geometry3ASStudio(QWidget* parent) : QWidget(parent) {
    // Only the name and the direction are set here; the widget stays empty until setup. Child
    // widgets inherit the right-to-left direction unless they set their own.
    setObjectName(QStringLiteral("Geometry3ASStudio"));
    setLayoutDirection(Qt::RightToLeft);
}

Geometry3ASStudio::~Geometry3ASStudio() {
    if (_frame_id >= 0) FrameClock::instance().remove(_frame_id);
    // The children are destroyed later, in the base destructor, and focus can move while that
    // happens. Without this the focusChanged handler could run when this class's members are
    // already gone.
    disconnect(qApp, nullptr, this, nullptr);
    // Leaving the screen: the figure as the pupil left it.
    if (_canvas) {
        // The callback installed by build_plot reaches the host through active(). The canvas gets
        // a constant refusal instead, which also holds while it is destroyed as a child after this
        // body.
        _canvas->can_edit = [] { return false; };
        _canvas->cancel();
    }
    // The host may be half destroyed by now: its guard is not asked. The state cannot have
    // changed while the studio was inert, and the write keeps its own conditions.
    if (_built && !_lab.isEmpty() && _save) {
        Files3AS::store(_save->progress(), _lab, _state, _index);
        save_now();
    }
    delete _data;
}

// Read from the host's property on each call, so a session the host replaces is seen at once. No
// host, no property or an object of another type all give null.
GameSessionGuard* Geometry3ASStudio::guard() const {
    return _host ? qobject_cast<GameSessionGuard*>(_host->property("_session").value<QObject*>()) : nullptr;
}

// Having no guard counts as inactive: the page can then be looked at, but its figure and its
// challenge do not change.
bool Geometry3ASStudio::active() const {
    const GameSessionGuard* g = guard();
    return g && g->can_act();
}

// Valid only once setup has opened the save, since it dereferences _save. save_path below copes
// without one and returns an empty string.
const json& Geometry3ASStudio::progress() const { return _save->progress(); }
QString Geometry3ASStudio::save_path() const { return _save ? _save->path() : QString(); }

void Geometry3ASStudio::setup(QObject* host) {
    // Both flags are needed: when the data cannot be read, _built stays false but _data is already
    // set, and a second call must not put a second layout on the widget.
    if (_built || _data) return;
    _host = host;
    // Set before anything is built, because the helpers for text, buttons, pickers and cards
    // multiply their sizes by it, also on the page for missing data.
    _unit = StudyUiMetrics::scale_for(this);
    QObject* profile = Services::find(QStringLiteral("Profile"));
    // Kept for save_now, which compares it with the profile's stream at the time of writing. The
    // save file is chosen once, further down, and must not receive progress after the pupil has
    // changed stream.
    _stream_at_start = profile ? Services::read_text(profile, "stream") : QString();
    if (auto* w = qobject_cast<QWidget*>(host)) setGeometry(w->rect());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look() ? look()->background_color() : Palette::BG_LIGHT);
    setPalette(colours);
    if (look()) Themes::set_theme(this, look()->current_theme());

    _data = new json;
    if (!Files3AS::read_data(*_data)) {
        build_missing();
        return;
    }
    const QString effective = profile ? MetaCall::value(profile, "effective_stream", {}).toString() : QString();
    _save = std::make_unique<Files3AS::Save>(Files3AS::save_path(effective));
    const QString first = Files3AS::last_lab(_save->progress());

    _save_timer = new FrameTimer(this, SAVE_DELAY, true);
    connect(_save_timer, &FrameTimer::timeout, this, &Geometry3ASStudio::save_now);
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")))
        connect(lifecycle, &AppLifecycle::app_paused, this, [this] {
            // A paused app may be ended without further notice, so the delayed write is not waited
            // for. The cancel comes first, so that whatever it changes is already in the figure
            // when it is stored.
            if (_canvas) _canvas->cancel();
            store();
            save_now();
        });
    build();
    // relayout returns at once until this is set. Resize events that arrive during build would
    // otherwise reach layouts and a canvas that do not exist yet.
    _built = true;
    _frame_id = FrameClock::instance().on_frame(this, [this](double dt) { on_frame(dt); });
    show_lab(first);
    // The deferred call may run after the studio has been deleted, hence the guarded pointer. The
    // second relayout matters because place_switches needs the width the switch row gets only once
    // the layout has run.
    QPointer<Geometry3ASStudio> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->relayout();
    });
    relayout();
}

// The page shown when the lab data cannot be read: a way back and one line. _built stays false and
// _save null, so layout updates, lab selection and saving all do nothing here.
void Geometry3ASStudio::build_missing() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    QAbstractButton* back = button(QStringLiteral("رجوع"));
    back->setMinimumWidth(int(84 * _unit));
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (_host) MetaCall::call(_host, "_on_back");
    });
    column->addWidget(back, 0, Qt::AlignLeading);  // the page's start: its right, as every header's back
    column->addWidget(text(NO_DATA, 18, this));
    column->addStretch(1);
}

// ---------------------------------------------------------------- building blocks

QLabel* Geometry3ASStudio::text(const QString& s, int size, QWidget* parent) {
    // Latin names and numbers held left to right inside the Arabic line ("M*" stays "M*").
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // packaged texts are shown as written, never as markup
    // The isolation happens only here, at creation. Code that later calls setText on such a label
    // has to pass the text through isolate_words itself, as the legend, the subtitle and the
    // counter do.
    label->setText(isolate_words(s));
    label->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left widget Qt mirrors a plain AlignRight to the left; AlignAbsolute keeps it
    // at the right edge.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label->setWordWrap(true);
    PageKit::set_colour(label, ink());
    QFont f = label->font();
    // Qt rejects a pixel size of zero or less, so a very small unit still gives at least 1.
    f.setPixelSize(std::max(1, int(size * _unit)));
    label->setFont(f);
    return label;
}

MathTeXLabel* Geometry3ASStudio::math(int size, QWidget* parent) {
    auto* label = new MathTeXLabel(parent);
    label->font_size = std::max(6, int(size * _unit));
    label->halign = QStringLiteral("right");  // formulas line up with the Arabic beside them
    return label;
}

QAbstractButton* Geometry3ASStudio::button(const QString& s, bool primary) {
    // Made without a parent. The layout it is added to hands it to that layout's widget, so the
    // caller has to place the button to give it an owner.
    auto* b = new KitButton(s);
    b->setLayoutDirection(Qt::RightToLeft);
    b->set_autowrap(true);
    PremiumUI::button(b, _unit, primary);
    return b;
}

QComboBox* Geometry3ASStudio::picker() {
    auto* c = new QComboBox;
    c->setLayoutDirection(Qt::RightToLeft);
    c->setFixedHeight(int(50 * _unit));
    QFont f = c->font();
    f.setPixelSize(int(17 * _unit));
    c->setFont(f);
    // The width follows the 6-character minimum set below rather than the longest item. Long
    // titles would otherwise widen the page, which has no horizontal scroll bar.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* view = new QListView(c);
    view->setSpacing(int(11 * _unit));  // 22 between items: half above, half below
    view->setTextElideMode(Qt::ElideRight);
    c->setView(view);
    return c;
}

// Returns the frame and, through the pointer, the column to fill. The frame has no parent until it
// is added to a layout, and the caller has to do that.
QFrame* Geometry3ASStudio::card(QVBoxLayout** column) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("StudioCard"));
    const bool l = light();
    // The object name in the selector keeps the border and background on the card itself. QLabel
    // is a QFrame too, so a rule for QFrame alone would draw a box around the texts inside.
    frame->setStyleSheet(QStringLiteral("QFrame#StudioCard{background:%1;border:1px solid %2;border-radius:%3px;}")
                             .arg(l ? "#FFFFFF" : "#17212E", l ? "#D6E1EF" : "#3D4B60")
                             .arg(int(12 * _unit)));
    auto* layout = new QVBoxLayout(frame);
    const int m = int(16 * _unit);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(int(12 * _unit));
    *column = layout;
    return frame;
}

// ---------------------------------------------------------------- the page

void Geometry3ASStudio::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("StudioScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(_scroll);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("StudioBody"));
    auto* column = new QVBoxLayout(body);
    const auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    const int m = int(16 * _unit);
    // The screen's insets are added to the page margin at top and bottom, so the first and last
    // items stay clear of the system areas. Without the service the plain margin is used.
    column->setContentsMargins(m, m + (safe ? int(safe->top_inset()) : 0), m, m + (safe ? int(safe->bottom_inset()) : 0));
    column->setSpacing(int(12 * _unit));
    _scroll->setWidget(body);
    body->setAutoFillBackground(false);
    // Follows the keyboard focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (_scroll && now && _scroll->widget() && _scroll->widget()->isAncestorOf(now)) _scroll->ensureWidgetVisible(now);
    });

    auto* header = new QHBoxLayout;
    QAbstractButton* back = button(QStringLiteral("رجوع"));
    back->setObjectName(QStringLiteral("StudioBack"));
    back->setMinimumWidth(int(84 * _unit));
    connect(back, &QAbstractButton::clicked, this, &Geometry3ASStudio::on_back);
    header->addWidget(back);
    QLabel* title = text(QStringLiteral("مختبر الهندسة · 3AS"), 24, body);
    header->addWidget(title, 1);
    column->addLayout(header);

    QVBoxLayout* hero = nullptr;
    QFrame* hero_card = card(&hero);
    hero->addWidget(text(QStringLiteral("ابنِ الشكل. اختبر الفكرة."), 26, hero_card));
    hero->addWidget(text(QStringLiteral("ستة مختبرات • قياسات حيّة • 60 تحدّيًا"), 16, hero_card));
    column->addWidget(hero_card);

    _lab_picker = picker();
    _lab_picker->setObjectName(QStringLiteral("LabPicker"));
    // Items follow the order of IDS(), which lets the picker's index serve as the index of the id.
    // A lab without data still gets an item, with an empty title, so that the positions agree.
    for (const QString& id : Geometry3ASModel::IDS()) _lab_picker->addItem(text_of(_data->value(id.toStdString(), json()), "title"));
    // The combo box has already moved when this runs, but select_lab may refuse. The index is
    // therefore set back from _lab, which holds the lab actually shown. The challenge picker does
    // the same with _index.
    connect(_lab_picker, &QComboBox::activated, this, [this](int i) {
        select_lab(Geometry3ASModel::IDS().value(i));
        QSignalBlocker block(_lab_picker);
        _lab_picker->setCurrentIndex(int(Geometry3ASModel::IDS().indexOf(_lab)));
    });
    column->addWidget(_lab_picker);

    auto* work = new QWidget(body);
    _work = new QBoxLayout(QBoxLayout::TopToBottom, work);
    _work->setContentsMargins(0, 0, 0, 0);
    _work->setSpacing(int(12 * _unit));
    QVBoxLayout* plot = nullptr;
    QFrame* plot_card = card(&plot);
    // Set before build_plot runs, because that method uses the card as the parent of its labels
    // and its switch row.
    _plot_card = plot_card;
    _plot_column = plot;
    build_plot(plot);
    _sidebar = new QWidget;
    auto* side = new QVBoxLayout(_sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(int(12 * _unit));
    build_sidebar(side);
    _work->addWidget(_plot_card, 155);
    _work->addWidget(_sidebar, 100);
    column->addWidget(work);

    column->addWidget(text(QStringLiteral("محفوظ على هذا الجهاز • النشاط ليس شهادة إتقان"), 14, body));
    column->addStretch(1);
}

void Geometry3ASStudio::build_plot(QVBoxLayout* column) {
    auto* top = new QHBoxLayout;
    QAbstractButton* full = button(QStringLiteral("ملء الشاشة"));
    full->setObjectName(QStringLiteral("FullscreenButton"));
    connect(full, &QAbstractButton::clicked, this, &Geometry3ASStudio::open_fullscreen);
    QAbstractButton* fit = button(QStringLiteral("ملاءمة"));
    connect(fit, &QAbstractButton::clicked, this, [this] {
        // Only the view's zoom changes here, not the figure, so nothing is remembered for undo and
        // nothing is stored.
        if (!active() || !_canvas) return;
        _canvas->zoom = 1.0;
        _canvas->update();
    });
    top->addWidget(full);
    top->addWidget(fit);
    column->addLayout(top);

    _canvas = new Geometry3ASCanvas;
    _canvas->can_edit = [this] { return active(); };
    // remember copies _state, so this signal has to arrive while _state still holds the figure
    // from before the edit; on_canvas_edit then replaces it.
    connect(_canvas, &Geometry3ASCanvas::edit_started, this, &Geometry3ASStudio::remember);
    connect(_canvas, &Geometry3ASCanvas::edited, this, &Geometry3ASStudio::on_canvas_edit);
    connect(_canvas, &Geometry3ASCanvas::selection_changed, this, &Geometry3ASStudio::select_point);
    // The canvas is the column's second item, after the button row. close_fullscreen puts it back
    // at index 1, so an item added above it here needs a change there as well.
    column->addWidget(_canvas, 1);

    _legend = text({}, 14, _plot_card);
    column->addWidget(_legend);
    column->addWidget(text(QStringLiteral("اسحب النقاط • الأسهم للتحريك الدقيق • في الفضاء: اسحب لتدوير المشهد"), 14, _plot_card));

    auto* edits = new QHBoxLayout;
    _undo_button = button(QStringLiteral("تراجع"));
    _undo_button->setObjectName(QStringLiteral("UndoButton"));
    connect(_undo_button, &QAbstractButton::clicked, this, &Geometry3ASStudio::undo);
    QAbstractButton* reset = button(QStringLiteral("إعادة الشكل"));
    reset->setObjectName(QStringLiteral("ResetShapeButton"));
    connect(reset, &QAbstractButton::clicked, this, &Geometry3ASStudio::reset_shape);
    edits->addWidget(_undo_button);
    edits->addWidget(reset);
    column->addLayout(edits);

    _switch_row = new QWidget(_plot_card);
    _switch_grid = new QGridLayout(_switch_row);
    _switch_grid->setContentsMargins(0, 0, 0, 0);
    _switch_grid->setSpacing(int(8 * _unit));
    // The position is the switch's meaning in set_switch: 0 grid, 1 helpers, 2 labels, 3 snap. The
    // starting values are set before toggled is connected and so never reach the canvas; they have
    // to agree with its own.
    const QStringList names{QStringLiteral("شبكة"), QStringLiteral("مساعدات"), QStringLiteral("أسماء"), QStringLiteral("التقاط")};
    const bool start[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        auto* s = new QCheckBox(names[i], _switch_row);
        s->setLayoutDirection(Qt::RightToLeft);
        s->setChecked(start[i]);
        dress(s);
        s->setMinimumSize(int(70 * _unit), int(44 * _unit));
        QFont f = s->font();
        f.setPixelSize(int(16 * _unit));
        s->setFont(f);
        connect(s, &QCheckBox::toggled, this, [this, i](bool on) { set_switch(i, on); });
        _switches << s;
    }
    place_switches();
    column->addWidget(_switch_row);
}

void Geometry3ASStudio::place_switches() {
    if (!_switch_grid) return;
    // One row when four fit, else two: the row wraps.
    int wanted = 0;
    // Each switch counts with one spacing. Four switches 90 wide with a spacing of 8 ask for 4 x
    // 98 = 392; a narrower row gets two columns, and the switch at index 2 goes to row 1, column
    // 0. A row not yet laid out has width 0 and takes four columns.
    for (QCheckBox* s : _switches) wanted += std::max(s->sizeHint().width(), s->minimumWidth()) + _switch_grid->spacing();
    const int columns = _switch_row->width() <= 0 || _switch_row->width() >= wanted ? 4 : 2;
    for (QCheckBox* s : _switches) _switch_grid->removeWidget(s);
    for (int i = 0; i < _switches.size(); ++i) _switch_grid->addWidget(_switches[i], i / columns, i % columns);
}

void Geometry3ASStudio::build_sidebar(QVBoxLayout* column) {
    _tab_picker = picker();
    _tab_picker->setObjectName(QStringLiteral("TabPicker"));
    _tab_picker->addItems({QStringLiteral("استكشف · القياسات والتحكم"), QStringLiteral("تحدّيات · ابنِ وتحقّق"),
                           QStringLiteral("الفكرة · الصيغ والأخطاء")});
    // The index becomes the Tab directly, so the items must stay in the order of the enumerators.
    // Changing tabs only changes what is seen and therefore does not ask active().
    connect(_tab_picker, &QComboBox::activated, this, [this](int i) { set_tab(Tab(std::clamp(i, 0, 2))); });
    column->addWidget(_tab_picker);

    QVBoxLayout* task = nullptr;
    _task_card = card(&task);
    _counter = text({}, 15, _task_card);
    task->addWidget(_counter);
    _challenge_picker = picker();
    _challenge_picker->setObjectName(QStringLiteral("ChallengePicker"));
    connect(_challenge_picker, &QComboBox::activated, this, [this](int i) {
        choose_challenge(i);
        QSignalBlocker block(_challenge_picker);
        _challenge_picker->setCurrentIndex(_index);
    });
    task->addWidget(_challenge_picker);
    _prompt = math(20, _task_card);
    task->addWidget(_prompt);
    task->addWidget(text(QStringLiteral("التفاوت العددي موضّح عند التحقق؛ لا يُحتسب الشكل المنحل حلًا."), 14, _task_card));
    QAbstractButton* hint = button(QStringLiteral("تلميح يساعدك"));
    hint->setObjectName(QStringLiteral("HintButton"));
    connect(hint, &QAbstractButton::clicked, this, &Geometry3ASStudio::show_hint);
    task->addWidget(hint);
    QAbstractButton* verify = button(QStringLiteral("تحقّق من البناء"), true);
    verify->setObjectName(QStringLiteral("CheckButton"));
    connect(verify, &QAbstractButton::clicked, this, &Geometry3ASStudio::check);
    task->addWidget(verify);
    _feedback = math(18, _task_card);
    _feedback->setObjectName(QStringLiteral("Feedback"));
    task->addWidget(_feedback);
    auto* nav = new QHBoxLayout;
    QAbstractButton* previous = button(QStringLiteral("السابق"));
    connect(previous, &QAbstractButton::clicked, this, &Geometry3ASStudio::previous_challenge);
    QAbstractButton* next = button(QStringLiteral("التحدّي التالي"));
    connect(next, &QAbstractButton::clicked, this, &Geometry3ASStudio::next_challenge);
    nav->addWidget(previous);
    nav->addWidget(next);
    task->addLayout(nav);
    column->addWidget(_task_card);

    QVBoxLayout* controls = nullptr;
    _controls_card = card(&controls);
    controls->addWidget(text(QStringLiteral("لوحة التحكم الدقيقة"), 21, _controls_card));
    _presets = picker();
    _presets->setObjectName(QStringLiteral("PresetsPicker"));
    // Item 0 is a placeholder, and the picker returns to it after each choice: it works as a
    // command, since the figure can be edited away from the preset right afterwards.
    connect(_presets, &QComboBox::activated, this, [this](int i) {
        apply_preset(i);
        QSignalBlocker block(_presets);
        _presets->setCurrentIndex(0);
    });
    controls->addWidget(_presets);
    _point_picker = picker();
    _point_picker->setObjectName(QStringLiteral("PointPicker"));
    connect(_point_picker, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && size_t(i) < _state.points.size()) select_point(_state.points[size_t(i)].first);
    });
    controls->addWidget(_point_picker);
    _fields_grid = new QGridLayout;
    _fields_grid->setHorizontalSpacing(int(12 * _unit));
    _fields_grid->setVerticalSpacing(int(12 * _unit));
    controls->addLayout(_fields_grid);
    column->addWidget(_controls_card);

    QVBoxLayout* readings = nullptr;
    _readings_card = card(&readings);
    readings->addWidget(text(QStringLiteral("ما الذي يتغيّر؟"), 21, _readings_card));
    // A fixed set of labels, reused for each lab. refresh_readings fills as many as the lab has
    // readings and hides the rest, so a lab needs no more than READINGS rows to show them all.
    for (int i = 0; i < READINGS; ++i) {
        MathTeXLabel* label = math(19, _readings_card);
        readings->addWidget(label);
        _reading_labels << label;
    }
    column->addWidget(_readings_card);

    QVBoxLayout* idea = nullptr;
    _idea_card = card(&idea);
    _idea_subtitle = text({}, 23, _idea_card);
    idea->addWidget(_idea_subtitle);
    _idea = math(20, _idea_card);
    idea->addWidget(_idea);
    _formula = math(20, _idea_card);
    idea->addWidget(_formula);
    idea->addWidget(text(QStringLiteral("انتبه لهذا الفرق"), 20, _idea_card));
    _trap = math(19, _idea_card);
    idea->addWidget(_trap);
    column->addWidget(_idea_card);
}

// ---------------------------------------------------------------- labs and fields

const json& Geometry3ASStudio::lab_data() const {
    static const json empty = json::object();
    if (!_data || !_data->is_object()) return empty;
    const auto it = _data->find(_lab.toStdString());
    return it != _data->end() && it->is_object() ? *it : empty;
}

int Geometry3ASStudio::challenge_count() const {
    return int(std::min<size_t>(list_of(lab_data(), "challenges").size(), Files3AS::CHALLENGES));
}

// The pointer leads into _data and is null when the index is out of range or the lab has no
// challenges; callers test it before use.
const json* Geometry3ASStudio::challenge() const {
    const json& list = list_of(lab_data(), "challenges");
    return _index >= 0 && size_t(_index) < list.size() && _index < Files3AS::CHALLENGES ? &list[size_t(_index)] : nullptr;
}

// The pupil's way to change labs, refused while the studio is inactive. setup calls show_lab
// directly instead, so the first lab appears even without an active session.
void Geometry3ASStudio::select_lab(const QString& id) {
    if (!_built || !active() || !Geometry3ASModel::IDS().contains(id)) return;
    show_lab(id);
}

void Geometry3ASStudio::show_lab(const QString& id) {
    // store writes under _lab, so the outgoing lab has to be stored before _lab changes. The first
    // call has no outgoing lab, and an empty figure must not be written.
    if (_shown_lab) {
        store();
        save_now();
    }
    close_fullscreen();
    _lab = id;
    _shown_lab = true;
    // The kept states belong to the previous lab, with its own points and parameters, and would
    // not fit the new one.
    _undo.clear();
    _assisted = false;
    {
        QSignalBlocker block(_lab_picker);
        _lab_picker->setCurrentIndex(int(Geometry3ASModel::IDS().indexOf(id)));
    }
    _state = Files3AS::saved_state(_save->progress(), _lab);
    // A saved index past the end is brought back: 9 with four challenges gives min(9, 3) = 3. A
    // lab without challenges gives 0, for which challenge() returns null.
    _index = std::min(Files3AS::saved_index(_save->progress(), _lab), std::max(0, challenge_count() - 1));
    // Comes before rebuild_fields, which reads the canvas's selected point to set the point picker
    // and the x and y fields.
    _canvas->setup(_lab, _state);
    rebuild_fields();
    _legend->setText(isolate_words(legends().value(_lab)));
    {
        QSignalBlocker block(_presets);
        _presets->clear();
        _presets->addItem(PRESETS_PLACEHOLDER);
        for (const json& preset : list_of(lab_data(), "presets")) _presets->addItem(text_of(preset, "label"));
    }
    _idea_subtitle->setText(isolate_words(text_of(lab_data(), "subtitle")));
    _idea->set_source(text_of(lab_data(), "idea"));
    _formula->set_source(text_of(lab_data(), "formula"));
    _trap->set_source(text_of(lab_data(), "trap"));
    refresh_task();
    refresh_readings();
    refresh_tab();
    store();
    schedule_save();
}

void Geometry3ASStudio::rebuild_fields() {
    // Hiding an old spin box can make it settle its typed text and report a change. on_field must
    // ignore that, as _state already belongs to the new lab.
    _sync = true;
    for (Field& f : _fields) {
        _fields_grid->removeWidget(f.box);
        f.box->hide();
        // The box leaves the grid and the screen at once but is deleted only when control returns
        // to the event loop, so no object goes away while one of its signals may still be running.
        f.box->deleteLater();
    }
    _fields.clear();
    {
        QSignalBlocker block(_point_picker);
        _point_picker->clear();
        for (const auto& [name, _] : _state.points) _point_picker->addItem(QStringLiteral("النقطة ") + name);
        _point_picker->setVisible(!_state.points.empty());
        for (size_t i = 0; i < _state.points.size(); ++i)
            if (_state.points[i].first == _canvas->selected) _point_picker->setCurrentIndex(int(i));
    }
    QStringList keys;
    // These two fields edit the selected point, not a parameter. They come first, and only when
    // the lab has points; the parameters follow in the state's order.
    if (!_state.points.empty()) keys << QStringLiteral("x") << QStringLiteral("y");
    for (const auto& [key, _] : _state.p) keys << key;
    QWidget* owner = _controls_card;
    for (const QString& key : keys) {
        Field f;
        f.key = key;
        f.box = new QWidget(owner);
        auto* column = new QVBoxLayout(f.box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(4 * _unit));
        column->addWidget(text(field_title(key), 14, f.box));
        auto* spin = new ArrowSpin(f.box);
        spin->setObjectName(QStringLiteral("Field_") + key);
        const bool point = key == QLatin1String("x") || key == QLatin1String("y");
        const auto [low, high] = point ? std::pair{-Geometry3ASModel::COORD_LIMIT, Geometry3ASModel::COORD_LIMIT}
                                       : Geometry3ASModel::limits(key);
        const double step = degrees_key(key) ? 0.1 : 0.001;
        spin->setDecimals(degrees_key(key) ? 1 : 3);
        spin->setRange(low, high);
        spin->setSingleStep(step);
        spin->setLayoutDirection(Qt::LeftToRight);
        dress(spin);
        spin->setMinimumSize(int(100 * _unit), int(48 * _unit));
        spin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont font = spin->font();
        font.setPixelSize(int(17 * _unit));
        spin->setFont(font);
        f.spin = spin;
        column->addWidget(spin);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, key](double v) { on_field(key, v); });
        if (const double s = slider_step(key); s > 0) {
            auto* slider = new QSlider(Qt::Horizontal, f.box);
            slider->setObjectName(QStringLiteral("Slider_") + key);
            slider->setLayoutDirection(Qt::LeftToRight);
            slider->setFixedHeight(int(44 * _unit));
            // Positions are whole numbers of steps: limits of -180 and 180 at a step of 0.1 would
            // give -1800 to 1800. Rounding is used because the division can land just below the
            // whole number.
            slider->setRange(int(std::lround(low / s)), int(std::lround(high / s)));
            f.slider = slider;
            f.slider_step = s;
            // The slider sets the spin box, whose change is the field's edit.
            connect(slider, &QSlider::valueChanged, this, [spin, s](int v) { spin->setValue(v * s); });
            column->addWidget(slider);
        }
        // Two fields to a row: the fourth, i = 3, goes to row 1, column 1.
        const int i = int(_fields.size());
        _fields_grid->addWidget(f.box, i / 2, i % 2, Qt::AlignTop);
        _fields << f;
    }
    _sync = false;
    fields_from_state();
}

void Geometry3ASStudio::fields_from_state() {
    // A spin box rounds to its decimals, so a point dragged to 1.23456 shows as 1.235. Without
    // _sync that would come back through on_field as an edit and alter the figure.
    _sync = true;
    const QPointF sel = Geometry3ASModel::point(_state, _canvas->selected);
    for (Field& f : _fields) {
        const double v = f.key == QLatin1String("x")   ? sel.x()
                         : f.key == QLatin1String("y") ? sel.y()
                                                       : _state.param(f.key);
        f.spin->setValue(v);
        if (f.slider) {
            // _sync stops on_field but not the slider's own handler, which sets the spin box. With
            // r = 1.234 the slider stands at 123, and unblocked it would turn the field into
            // 1.230.
            QSignalBlocker block(f.slider);
            f.slider->setValue(int(std::lround(v / f.slider_step)));
        }
    }
    _sync = false;
}

QDoubleSpinBox* Geometry3ASStudio::field(const QString& key) const {
    for (const Field& f : _fields)
        if (f.key == key) return f.spin;
    return nullptr;
}

QSlider* Geometry3ASStudio::slider(const QString& key) const {
    for (const Field& f : _fields)
        if (f.key == key) return f.slider;
    return nullptr;
}

// Takes the same path as a typed value: the spin box bounds and rounds it, and on_field does the
// rest. A key without a field is ignored, and so is a value the box already shows.
void Geometry3ASStudio::set_field(const QString& key, double value) {
    if (QDoubleSpinBox* spin = field(key)) spin->setValue(value);
}

void Geometry3ASStudio::on_field(const QString& key, double value) {
    if (_sync) return;
    // The spin box moves its slider without a change of its own.
    for (Field& f : _fields)
        if (f.key == key && f.slider) {
            // The slider is coarser than the spin box. Unblocked, its position would be written
            // back and a typed 1.234 in r would become 1.23.
            QSignalBlocker block(f.slider);
            f.slider->setValue(int(std::lround(value / f.slider_step)));
        }
    if (!active()) {
        fields_from_state();  // the figure did not change: neither does the field
        return;
    }
    // The old figure has to be kept before the value is written below. The feedback is cleared as
    // well, because it spoke about the figure as it was.
    remember();
    set_feedback({});
    if (key == QLatin1String("x") || key == QLatin1String("y")) {
        // x and y go to the point the canvas has selected; any other key names a parameter. The
        // value is already within the range rebuild_fields gave the spin box.
        for (auto& [name, v] : _state.points)
            if (name == _canvas->selected) (key == QLatin1String("x") ? v.rx() : v.ry()) = value;
    } else {
        for (auto& [name, v] : _state.p)
            if (name == key) v = value;
    }
    _canvas->state = _state;
    _canvas->update();
    refresh_readings();
    store();
    schedule_save();
}

void Geometry3ASStudio::select_point(const QString& name) {
    // Both the canvas and the point picker lead here. A name the state does not hold is ignored,
    // so the selection is not moved to a point that is not there.
    const bool known = std::any_of(_state.points.begin(), _state.points.end(), [&](const auto& p) { return p.first == name; });
    if (!known) return;
    _canvas->selected = name;
    {
        QSignalBlocker block(_point_picker);
        for (size_t i = 0; i < _state.points.size(); ++i)
            if (_state.points[i].first == name) _point_picker->setCurrentIndex(int(i));
    }
    fields_from_state();
    _canvas->update();
}

// ---------------------------------------------------------------- edits, undo, presets

void Geometry3ASStudio::remember() {
    if (!active()) return;
    // Called before a change. An entry equal to the last one is skipped, so an action that leaves
    // the figure as it was does not fill the list with copies. Past UNDO_KEPT entries the oldest
    // is dropped.
    if (_undo.empty() || !(_undo.back() == _state)) _undo.push_back(_state);
    if (_undo.size() > size_t(UNDO_KEPT)) _undo.erase(_undo.begin());
    _undo_button->setEnabled(!_undo.empty());
}

void Geometry3ASStudio::on_canvas_edit(const LabState& s) {
    if (!active()) return;
    // The canvas's figure passes through the same cleaning as a preset before it becomes _state.
    // The undo entry was made earlier, on edit_started, so none is added here.
    _state = Geometry3ASModel::clean(_lab, Files3AS::state_json(s));
    set_feedback({});
    // During a drag edits can come faster than the fields and readings need to follow. They are
    // only marked as due, and on_frame refreshes them at most once per REFRESH_EVERY.
    _refresh_pending = true;
    _frame_on = true;
    store();
    schedule_save();
}

void Geometry3ASStudio::on_frame(double dt) {
    if (!_frame_on) return;
    // Time counts only while an edit has raised _frame_on. The flag falls again after each
    // refresh, so an idle studio does no work here, and the next edit during a drag raises it
    // anew.
    _elapsed += dt;
    if (_elapsed < REFRESH_EVERY) return;
    _elapsed = 0.0;
    if (_refresh_pending) {
        _refresh_pending = false;
        if (active()) {
            fields_from_state();
            refresh_readings();
        }
    }
    _frame_on = false;
}

// The common end of undo, reset and presets, for a _state that was replaced as a whole. It records
// nothing for undo: a caller that wants the old figure kept calls remember first. The picker is
// read from the canvas after its setup, since that may settle the selection.
void Geometry3ASStudio::follow_state() {
    _canvas->setup(_lab, _state);
    {
        QSignalBlocker block(_point_picker);
        for (size_t i = 0; i < _state.points.size(); ++i)
            if (_state.points[i].first == _canvas->selected) _point_picker->setCurrentIndex(int(i));
    }
    fields_from_state();
    refresh_readings();
    store();
    schedule_save();
}

void Geometry3ASStudio::undo() {
    if (!active() || _undo.empty()) return;
    // The figure being left is not kept, so there is no redo. The button is enabled or disabled by
    // refresh_readings, within follow_state.
    _state = _undo.back();
    _undo.pop_back();
    follow_state();
}

void Geometry3ASStudio::reset_shape() {
    if (!active()) return;
    remember();
    _state = Geometry3ASModel::defaults(_lab);
    follow_state();
    set_feedback(RESET_LINE);
}

void Geometry3ASStudio::apply_preset(int item) {
    if (!active() || item < 1) return;
    const json& list = list_of(lab_data(), "presets");
    // Items are counted from 1 because of the placeholder: item 3 takes list[2], and an item equal
    // to the list's size is the last valid one.
    if (size_t(item) > list.size()) return;
    const json& preset = list[size_t(item - 1)];
    remember();
    _state = Geometry3ASModel::clean(_lab, preset.is_object() ? preset.value("state", json::object()) : json::object());
    follow_state();
}

void Geometry3ASStudio::set_switch(int which, bool on) {
    if (which < 0 || which >= _switches.size()) return;
    // The check box has already flipped when its signal arrives, so it is set back from the
    // canvas, which holds the actual setting.
    if (!active()) {
        // Inert: the switch shows the canvas's setting again.
        const bool now = which == 0 ? _canvas->grid : which == 1 ? _canvas->helpers : which == 2 ? _canvas->labels : _canvas->snap;
        QSignalBlocker block(_switches[which]);
        _switches[which]->setChecked(now);
        return;
    }
    // Matters when the method is called directly rather than by the check box: the box is brought
    // into step without sending toggled a second time.
    if (_switches[which]->isChecked() != on) {
        QSignalBlocker block(_switches[which]);
        _switches[which]->setChecked(on);
    }
    (which == 0 ? _canvas->grid : which == 1 ? _canvas->helpers : which == 2 ? _canvas->labels : _canvas->snap) = on;
    _canvas->update();
}

// ---------------------------------------------------------------- readings, tabs, challenges

void Geometry3ASStudio::refresh_readings() {
    const QStringList rows = Geometry3ASModel::readings(_lab, _state);
    for (int i = 0; i < _reading_labels.size(); ++i) {
        _reading_labels[i]->setVisible(i < rows.size());
        // Past the end value() returns an empty string, so a hidden label keeps no formula from an
        // earlier figure or lab.
        _reading_labels[i]->set_source(rows.value(i));
    }
    // The read-out exists only while the full-screen view is open. If none of the lab's chosen
    // rows is present, for instance a single reading in "space", which wants rows 4 and 5, a line
    // about degenerate data is shown instead.
    if (_readout) {
        QStringList shown;
        for (const int row : readout_rows(_lab))
            if (row <= rows.size()) shown << rows[row - 1];
        _readout->set_source(shown.isEmpty() ? QStringLiteral("المعطيات منحلّة؛ ارجع إلى لوحة التحكم لتعديلها.")
                                             : shown.join(QLatin1Char('\n')));
    }
    _undo_button->setEnabled(!_undo.empty());
}

QStringList Geometry3ASStudio::readings() const {
    QStringList out;
    // isHidden tells only whether the label itself was hidden. isVisible would also be false when
    // the whole card is out of sight, as on the idea tab, and the list would then come out empty.
    for (const MathTeXLabel* label : _reading_labels)
        if (!label->isHidden()) out << label->_source;
    return out;
}

QString Geometry3ASStudio::readout() const { return _readout ? _readout->_source : QString(); }

void Geometry3ASStudio::set_tab(Tab tab) {
    _tab = tab;
    refresh_tab();
}

void Geometry3ASStudio::refresh_tab() {
    {
        QSignalBlocker block(_tab_picker);
        _tab_picker->setCurrentIndex(int(_tab));
    }
    // The explore tab shows the controls and the readings, the challenge tab adds the task card
    // above them, and the idea tab shows its own card alone.
    _task_card->setVisible(_tab == Tab::Challenge);
    _controls_card->setVisible(_tab != Tab::Idea);
    _readings_card->setVisible(_tab != Tab::Idea);
    _idea_card->setVisible(_tab == Tab::Idea);
}

void Geometry3ASStudio::set_feedback(const QString& s) {
    _feedback_text = s;
    _feedback->set_source(s);
}

QString Geometry3ASStudio::feedback() const { return _feedback_text; }
QString Geometry3ASStudio::counter() const {
    QString line = _counter ? _counter->text() : QString();
    return line.remove(QChar(0x2066)).remove(QChar(0x2069));
}

void Geometry3ASStudio::refresh_task() {
    const json& list = list_of(lab_data(), "challenges");
    const int count = challenge_count();
    int solved = 0;
    {
        QSignalBlocker block(_challenge_picker);
        _challenge_picker->clear();
        for (int i = 0; i < count; ++i) {
            const json& c = list[size_t(i)];
            _challenge_picker->addItem(QStringLiteral("%1 · %2").arg(QString::number(i + 1), text_of(c, "title")));
            // Solved challenges are looked up by id, not by position, so the count does not depend
            // on the order of the list.
            if (Files3AS::solved(_save->progress(), _lab, id_of(c))) ++solved;
        }
        _challenge_picker->setCurrentIndex(_index);
    }
    const json* c = challenge();
    // The three values are put in by one arg call, so a percent mark with a digit inside a title
    // stays text and is not taken for a placeholder.
    _counter->setText(isolate_words(QStringLiteral("%1 · %2/10 بناءات تحقّقت منها · %3")
                          .arg(text_of(lab_data(), "title"), QString::number(solved),
                               c ? text_of(*c, "difficulty") : QString())));
    _prompt->set_source(c ? text_of(*c, "prompt") : QString());
    // The old verdict belongs to another challenge or an earlier attempt. A caller with something
    // to report has to set its feedback after this method, as check does.
    set_feedback({});
}

void Geometry3ASStudio::choose_challenge(int index) {
    if (!active() || index < 0 || index >= challenge_count()) return;
    _index = index;
    // Help counts for one challenge only, so a newly chosen one starts as unassisted.
    _assisted = false;
    refresh_task();
    store();
    schedule_save();
}

void Geometry3ASStudio::next_challenge() {
    const int count = challenge_count();
    // Goes round: from the last of 10 challenges, (9 + 1) % 10 gives the first. previous_challenge
    // does not go round and stays at index 0.
    if (count > 0) choose_challenge((_index + 1) % count);
}

void Geometry3ASStudio::previous_challenge() { choose_challenge(std::max(0, _index - 1)); }

void Geometry3ASStudio::show_hint() {
    const json* c = challenge();
    if (!active() || !c) return;
    // Stays set, even through later edits of the figure, until a challenge is chosen or a lab is
    // shown.
    _assisted = true;
    set_feedback(QStringLiteral("تلميح: ") + text_of(*c, "hint"));
}

void Geometry3ASStudio::check() {
    const json* c = challenge();
    if (!active() || !c) return;
    const LabMetrics m = Geometry3ASModel::metrics(_lab, _state);
    if (Geometry3ASModel::evaluate(*c, m)) {
        const QString id = id_of(*c);
        // A solution once reached without help keeps that mark: solving the same challenge again
        // after a hint still passes true.
        const bool independent = !_assisted || Files3AS::independent(_save->progress(), _lab, id);
        Files3AS::mark_solved(_save->progress(), _lab, id, independent);
        // Updates the solved count and also clears the feedback, so it has to come before the
        // success message.
        refresh_task();
        set_feedback(QStringLiteral("✓ تحقق البناء") +
                     (_assisted ? QStringLiteral(" بمساعدة تلميح.") : QStringLiteral(" دون تلميح في هذه المحاولة.")) +
                     QLatin1Char('\n') + text_of(*c, "why") + QLatin1Char('\n') +
                     QStringLiteral("يمكنك تغيير الشكل واختبار بقاء العلاقة؛ هذا ليس حكمًا بإتقان الفصل."));
        store();
        // A solved challenge is written at once instead of waiting for the timer.
        save_now();
        return;
    }
    QString line = QStringLiteral("لم تتحقق الشروط بعد. عدّل البناء وحاول مجددًا؛ الخطأ يساعدك على اكتشاف الفكرة.");
    if (!m.is("valid")) {
        line += QStringLiteral("\nالبناء منحل؛ اجعل المعطيات غير منعدمة أولًا.");
    } else {
        // Names the first check that fails and stops there. When the failure lies in a check
        // skipped below, such as one on a point, the general line stands alone.
        for (const json& check : list_of(*c, "checks")) {
            if (!check.is_object()) continue;
            const QString key = text_of(check, "key");
            const LabMetric* metric = m.find(key.toStdString());
            // Keys the lab does not measure, and its points, have no value to name.
            if (!metric || metric->kind == LabMetric::Point2 || metric->kind == LabMetric::Point3) continue;
            // arg and tan are not defined for each figure, and the lab tells so by separate flags.
            // The number held under the key is not shown in that case.
            if ((key == QLatin1String("arg") && !m.is("arg_valid")) || (key == QLatin1String("tan") && !m.is("tan_valid"))) {
                line += QStringLiteral("\nالقيمة المطلوبة غير معرّفة هنا.");
                break;
            }
            const auto target_it = check.find("target");
            const double target = target_it != check.end() && target_it->is_number() ? target_it->get<double>() : 0.0;
            const auto tol_it = check.find("tol");
            const double tol = tol_it != check.end() && tol_it->is_number() ? tol_it->get<double>() : Geometry3ASModel::DEFAULT_TOL;
            const double value = metric->x;
            double error = value - target;
            if (angle_key(key)) {
                // Brings the difference into the range from -180 up to 180. A value of 359 against
                // a target of 1 gives 358, then 538 mod 360 = 178, and finally -2. fmod keeps the
                // sign of its argument, so a negative remainder gets 360 added first.
                error = std::fmod(error + 180.0, 360.0);
                if (error < 0) error += 360.0;
                error -= 180.0;
            }
            if (std::abs(error) > tol) {
                line += QStringLiteral("\n%1: $%2$، الهدف $%3$، والتفاوت $%4$.")
                            .arg(Geometry3ASModel::metric_title(key), Geometry3ASModel::fmt(value),
                                 Geometry3ASModel::fmt(target), Geometry3ASModel::fmt(tol));
                break;
            }
        }
    }
    set_feedback(line);
}

// ---------------------------------------------------------------- full-screen view and layout

void Geometry3ASStudio::open_fullscreen() {
    // _layer doubles as the sign that the view is open, so a second press does nothing.
    if (!active() || _layer || !_canvas) return;
    _canvas->cancel();
    _layer = new QWidget(this);
    _layer->setObjectName(QStringLiteral("StudioFullscreen"));
    _layer->setLayoutDirection(Qt::RightToLeft);
    _layer->setAutoFillBackground(true);
    QPalette colours = _layer->palette();
    colours.setColor(QPalette::Window, QColor(light() ? "#EEF4FC" : "#101925"));
    _layer->setPalette(colours);
    if (look()) Themes::set_theme(_layer, look()->current_theme());
    _layer->setGeometry(rect());
    auto* column = new QVBoxLayout(_layer);
    const int m = int(12 * _unit);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(m);
    QAbstractButton* back = button(QStringLiteral("العودة إلى المختبر"));
    back->setObjectName(QStringLiteral("FullscreenClose"));
    connect(back, &QAbstractButton::clicked, this, &Geometry3ASStudio::close_fullscreen);
    column->addWidget(back);
    auto* scroll = new QScrollArea(_layer);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* box = new QWidget;
    box->setAutoFillBackground(false);
    _layer_box = new QBoxLayout(QBoxLayout::TopToBottom, box);
    _layer_box->setContentsMargins(0, 0, 0, 0);
    _layer_box->setSpacing(m);
    // The one canvas is moved, not copied, so its figure, selection, zoom and signal connections
    // carry over. Adding it to the new layout makes it a child of the layer.
    _plot_column->removeWidget(_canvas);
    _layer_box->addWidget(_canvas, 1);
    _readout = math(18, box);
    _layer_box->addWidget(_readout, 0, Qt::AlignVCenter);
    scroll->setWidget(box);
    box->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    _layer->show();
    _layer->raise();
    _scroll->hide();  // wholly covered: nothing under the view takes the pointer or the focus
    // Fills the read-out, which has just been created and is still empty; relayout then sizes the
    // canvas for this view.
    refresh_readings();
    relayout();
}

void Geometry3ASStudio::close_fullscreen() {
    if (!_layer) return;
    _canvas->cancel();
    // The canvas has to leave before the layer is deleted, or it would be destroyed along with the
    // layer's other children.
    _layer_box->removeWidget(_canvas);
    _canvas->setParent(_plot_card);
    _plot_column->insertWidget(1, _canvas, 1);  // after the button row
    // Changing the parent hides a widget, so it has to be shown again explicitly.
    _canvas->show();
    _scroll->show();
    _layer->hide();
    // The usual caller is the close button, which lives inside the layer, so the layer must
    // outlast the click being handled. The pointers are cleared at once, and relayout already
    // takes the ordinary page's branch.
    _layer->deleteLater();
    _layer = nullptr;
    _layer_box = nullptr;
    _readout = nullptr;
    relayout();
}

void Geometry3ASStudio::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The layer is not part of any layout and has to be fitted to the studio by hand.
    if (_layer) _layer->setGeometry(rect());
    relayout();
}

void Geometry3ASStudio::relayout() {
    if (!_built) return;
    // Sizes are compared in design units: at a unit of 2, a width of 1800 pixels counts as 900 and
    // is just enough for the two columns.
    const double w = width() / _unit, h = height() / _unit;
    _stacked = w < 900;
    // Left to right is mirrored in the studio's right-to-left direction: the plot card at the right.
    _work->setDirection(_stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side, the plot takes 155 parts of 255 and the sidebar 100, so 1020 units split into
    // about 620 and 400. Stacked, both take their natural height.
    _work->setStretch(0, _stacked ? 0 : 155);
    _work->setStretch(1, _stacked ? 0 : 100);
    if (_layer) {
        const bool wide = w > h && h < 540;
        _layer_box->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // The canvas gets the height left after a fixed allowance, with a floor. Wide at h = 500
        // gives max(240, 390) = 390; upright at h = 800 gives max(280, 460) = 460. On a very low
        // screen the floor wins and the view scrolls.
        _canvas->setMinimumHeight(int(std::max(wide ? 240.0 : 280.0, wide ? h - 110 : h - 340) * _unit));
        _readout->setMinimumWidth(wide ? int(230 * _unit) : 0);
        _layer_box->setAlignment(_readout, wide ? Qt::AlignVCenter : Qt::Alignment());
    } else {
        _canvas->setMinimumHeight(int((_stacked ? 310 : 420) * _unit));
    }
    place_switches();
}

// ---------------------------------------------------------------- back, saving

bool Geometry3ASStudio::consume_system_back() {
    if (!_layer) return false;
    close_fullscreen();
    return true;
}

void Geometry3ASStudio::on_back() {
    if (consume_system_back()) return;
    if (_built) {
        // Stored and written before the host is told, since the host may remove the studio in
        // answer to that call.
        store();
        save_now();
    }
    if (_host) MetaCall::call(_host, "_on_back");
}

void Geometry3ASStudio::store() {
    // Updates only the progress in memory; the file is written by save_now. Nothing is taken over
    // while the studio is inactive, so the last figure from an active session stands.
    if (!_save || _lab.isEmpty() || !active()) return;
    Files3AS::store(_save->progress(), _lab, _state, _index);
}

void Geometry3ASStudio::schedule_save() {
    if (_save_timer) _save_timer->start(SAVE_DELAY);
}

void Geometry3ASStudio::save_now() {
    if (!_save) return;
    // A write asked for earlier is covered by this one, so its timer is stopped.
    if (_save_timer) _save_timer->stop();
    QObject* profile = Services::find(QStringLiteral("Profile"));
    // Writes only if the profile is still on 3AS and on the stream read at setup, because the file
    // was chosen for that stream. With no profile nothing is written either, and the progress
    // stays in memory.
    if (!profile || Services::read_text(profile, "selected_year") != QLatin1String("3AS") ||
        Services::read_text(profile, "stream") != _stream_at_start)
        return;
    _save->write();
}
