/*
 * Builds the page around the integral plot, with an exploring mode and a mode of eight fixed
 * questions. setup() must run first: it fixes unit and colours, creates the widgets through
 * build() and fills them with refresh(). The shared state is the function id, the bounds a and b,
 * the step count, the mode and the chosen task. User actions check active(), change that state
 * and, where the plot or readings depend on it, call refresh(), which writes it out to sliders,
 * plot and texts. Dragging in the plot comes back through on_bounds() and takes the same route.
 */
#include "graph/integral_lab/IntegralStudio.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "graph/integral_lab/IntegralCanvas.h"
#include "graph/integral_lab/IntegralModel.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/SafeArea.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>

// The answers' "−" is U+2212, as the choices are printed.
const std::array<IntegralStudio::Task, 8> IntegralStudio::TASKS{{
    {0, 0, 2, "احسب $\\int_0^2 x^2\\,dx$.", {"8/3", "4", "2/3"}, 0, "دالة أصلية لـ $x^2$ هي $x^3/3$.",
     "$\\int_0^2 x^2\\,dx=\\left[\\frac{x^3}{3}\\right]_0^2=\\frac{8}{3}$"},
    {1, -1, 1, "احسب التكامل الموجّه $\\int_{-1}^{1}x\\,dx$.", {"1", "0", "2"}, 1, "الجزآن الموجب والسالب متساويان في المقدار.",
     "$\\int_{-1}^{1}x\\,dx=\\left[\\frac{x^2}{2}\\right]_{-1}^{1}=0$"},
    {1, -1, 1, "ما المساحة الهندسية بين $y=x$ والمحور على $[-1,1]$؟", {"0", "1/2", "1"}, 2,
     "اجمع مساحتي المثلثين، ولا تطرح الجزء السالب.", "$A=\\int_{-1}^{0}(-x)\\,dx+\\int_0^1x\\,dx=1$"},
    {2, 0, 1, "احسب $\\int_0^1(x^2-1)\\,dx$.", {"−2/3", "2/3", "1/3"}, 0, "الدالة غير موجبة على هذا المجال.",
     "$\\int_0^1(x^2-1)\\,dx=\\left[\\frac{x^3}{3}-x\\right]_0^1=-\\frac{2}{3}$"},
    {2, 0, 1, "ما المساحة بين $y=x^2-1$ والمحور على $[0,1]$؟", {"−2/3", "2/3", "0"}, 1,
     "المساحة موجبة، حتى عندما تكون الدالة سالبة.", "$A=-\\int_0^1(x^2-1)\\,dx=\\frac{2}{3}$"},
    {3, 0, 1, "احسب $\\int_0^1(2x+1)\\,dx$.", {"1", "3", "2"}, 2, "دالة أصلية هي $x^2+x$.",
     "$\\int_0^1(2x+1)\\,dx=\\left[x^2+x\\right]_0^1=2$"},
    {4, 0, 1, "ما المساحة بين $y=x$ و $y=x^2$ على $[0,1]$؟", {"1/6", "1/3", "−1/6"}, 0,
     "على هذا المجال $x\\geq x^2$؛ اطرح السفلي من العلوي.",
     "$A=\\int_0^1(x-x^2)\\,dx=\\left[\\frac{x^2}{2}-\\frac{x^3}{3}\\right]_0^1=\\frac{1}{6}$"},
    {0, 2, 0, "احسب $\\int_2^0x^2\\,dx$.", {"8/3", "−8/3", "0"}, 1, "عكس حدّي التكامل يغيّر إشارة التكامل.",
     "$\\int_2^0x^2\\,dx=-\\int_0^2x^2\\,dx=-\\frac{8}{3}$"},
}};

namespace {

const QString EXPLORE_HELP = QStringLiteral("الأزرق: f • الأخضر: g عند المقارنة • اسحب a أو b على المحور");
const QString CHALLENGE_HELP = QStringLiteral("الأزرق: f • الأخضر: g عند المقارنة • الحدود ثابتة في التحدّي");

QObject* profile() { return Services::find(QStringLiteral("Profile")); }
// Reads a property by name, so the profile's type need not be known here. Without a profile the
// text is empty, and active() then fails its comparison with the year.
QString profile_text(const char* name) {
    QObject* p = profile();
    return p ? p->property(name).toString() : QString();
}

QString fixed(double v, int decimals) { return QString::asprintf("%.*f", decimals, v); }

// Null when there is no widget, no layout, or a layout that is not a box.
QBoxLayout* box_of(QWidget* w) { return w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr; }

// A drag step changes one or two readings: a label given its own text again would lay out the
// page again for nothing.
void show_source(MathTeXLabel* label, const QString& source) {
    if (label->_source != source) label->set_source(source);
}
// Works for labels and buttons alike, as both have text() and setText().
template <class Text>
void show_text(Text* widget, const QString& text) {
    if (widget->text() != text) widget->setText(text);
}

// Adds nothing when the parent is null or has no box layout. build() uses this for the graph card,
// which it creates without a parent and places in layout_box itself.
void add_to(QWidget* parent, QWidget* child, int stretch = 0) {
    if (QBoxLayout* box = box_of(parent)) box->addWidget(child, stretch);
}

}  // namespace

// Creates no child widgets yet: sizes depend on the unit and colours on the palette, and setup()
// reads both.
IntegralStudio::IntegralStudio(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IntegralStudio"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

IntegralStudio::~IntegralStudio() {
    // Takes back the filter that setup() installed, under the same condition: a studio that is its
    // own window has none.
    if (QWidget* w = window(); w && w != this) w->removeEventFilter(this);
}

// Turns layout units into whole pixels: at unit 1.25, px(16) is 20.
int IntegralStudio::px(double v) const { return int(std::lround(v * unit)); }

// Call it once, with the studio already in its parent, because build() creates each widget and
// connection anew. The order matters: the builders use the unit, the light flag and the theme, and
// refresh() needs the widgets that build() leaves behind.
void IntegralStudio::setup(GameSessionGuard* s, std::function<void()> close_cb) {
    session = s;
    close_action = std::move(close_cb);
    // Remembers the stream in which the page was opened; active() compares it with the current
    // one, so a later change of stream stops the page's actions.
    stream = profile_text("stream");
    unit = StudyUiMetrics::scale_for(this);
    if (QBoxLayout* host = parentWidget() ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr) {
        // A parent with a box layout takes the studio in as an item, unless it already holds it.
        // Any other parent is simply covered by its rectangle.
        if (host->indexOf(this) < 0) host->addWidget(this);
    } else if (parentWidget()) {
        setGeometry(parentWidget()->rect());
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // Has to be known before build(), since card() chooses its colours from it. A missing palette
    // counts as light.
    _light = !palette || palette->is_light();
    if (palette) Themes::set_theme(this, palette->current_theme());
    build();
    refresh();
    // The page's arrangement follows the size of the whole window, so the window's resize events
    // are watched, not the studio's own.
    if (QWidget* w = window(); w && w != this) w->installEventFilter(this);
    relayout();
    // Arranges the page once more after setup() has returned, with the size the window has by
    // then. The guarded pointer covers a studio deleted before that call runs.
    QPointer<IntegralStudio> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->relayout();
    });
}

bool IntegralStudio::active() const {
    // Evaluated afresh at each action rather than stored, so an ended session or a changed year or
    // stream takes effect at once. The null test on the session has to come first.
    return session && session->can_act() && profile_text("selected_year") == QLatin1String("3AS") &&
           profile_text("stream") == stream;
}

// --- builders -----------------------------------------------------------------------------------

QLabel* IntegralStudio::label(const QString& text, QWidget* parent, int sz) {
    QLabel* l = PageKit::label(text, px(sz), false, PremiumUI::ink());
    l->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left widget Qt mirrors AlignRight to the left edge; AlignAbsolute switches
    // that mirroring off.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    add_to(parent, l);
    return l;
}

MathTeXLabel* IntegralStudio::math(const QString& text, QWidget* parent, int sz) {
    auto* m = new MathTeXLabel;
    m->font_size = px(sz);
    m->halign = QStringLiteral("right");  // a formula alone lines up with the Arabic around it
    m->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m->set_source(text);
    add_to(parent, m);
    return m;
}

// The studio is the context of the connection, so the action cannot run after it is gone. An empty
// action is allowed and does nothing.
KitButton* IntegralStudio::button(const QString& text, QWidget* parent, std::function<void()> action, bool primary) {
    auto* b = new KitButton(text);
    b->setLayoutDirection(Qt::RightToLeft);
    PremiumUI::button(b, unit, primary);
    b->set_autowrap(true);
    b->setFont(PageKit::font(px(16)));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(b, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    add_to(parent, b);
    return b;
}

// Returns the outer panel, which is what gets shown, hidden or named. Content belongs in the
// column that inner_of() finds within it.
QWidget* IntegralStudio::card(QWidget* parent) {
    StyleBox box;
    box.bg_color = QColor(_light ? "#ffffff" : "#17212e");
    box.border_color = QColor(_light ? "#d6e1ef" : "#3d4b60");
    box.set_border_width_all(1);
    box.set_corner_radius_all(px(12));
    box.set_content_margin_all(px(16));
    const PageKit::Card c = PageKit::card(box, px(12));
    c.panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    add_to(parent, c.panel);
    return c.panel;
}

// Callers listen to activated, which Qt emits for a user's choice and not for setCurrentIndex().
// The handlers can therefore set the index themselves without calling themselves again.
QComboBox* IntegralStudio::choose(QWidget* parent, const QStringList& options) {
    auto* combo = new QComboBox;
    combo->setLayoutDirection(Qt::RightToLeft);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(4);  // not widened to its longest item
    combo->setMinimumHeight(px(52));
    combo->setFont(PageKit::font(px(16)));
    auto* list = new QListView(combo);
    list->setFont(PageKit::font(px(16)));
    list->setSpacing(px(10));  // 20 between items
    combo->setView(list);
    combo->addItems(options);
    add_to(parent, combo);
    return combo;
}

// The content column of a card.
static QWidget* inner_of(QWidget* card) {
    // Takes the first child widget that has a box layout, and falls back to the card itself if
    // there is none.
    for (QObject* child : card->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && box_of(w)) return w;
    return card;
}

// Creates the widgets from top to bottom: header, introduction, mode selector, then graph card and
// side column. Readings, question and answers start out empty; refresh() and on_task() fill them.
void IntegralStudio::build() {
    auto* margin = new QVBoxLayout(this);
    const auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    const double top = safe ? safe->top_inset() : 0.0, bottom = safe ? safe->bottom_inset() : 0.0;
    // The insets are added before scaling, so they count as layout units: a top inset of 24 at
    // unit 1.25 gives 40 · 1.25 = 50 pixels.
    margin->setContentsMargins(px(16), px(16 + top), px(16), px(16 + bottom));
    const PageKit::ScrollBody scroll = PageKit::scroll_body(nullptr, px(16));
    scroll.scroll->setObjectName(QStringLiteral("IntegralScroll"));
    margin->addWidget(scroll.scroll);
    root = scroll.body;
    root->setObjectName(QStringLiteral("IntegralRoot"));
    scroll.column->setAlignment(Qt::AlignTop);
    // The view follows the focused control.
    QPointer<QScrollArea> view(scroll.scroll);
    // The signal reports focus changes in the whole application, so the ancestor test limits
    // scrolling to controls inside this page.
    connect(qApp, &QApplication::focusChanged, this, [view](QWidget*, QWidget* now) {
        if (view && now && view->widget() && view->widget()->isAncestorOf(now)) view->ensureWidgetVisible(now);
    });

    auto* header = new QWidget;
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(0, 0, 0, 0);
    header_row->setSpacing(px(12));
    add_to(root, header);
    KitButton* back = button(QStringLiteral("رجوع"), header, [this] {
        if (close_action) close_action();
    });
    back->setObjectName(QStringLiteral("IntegralBack"));
    // A fixed width policy leaves the rest of the row to the title.
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    back->setMinimumWidth(px(80));
    QLabel* title = label(QStringLiteral("مختبر التكامل · 3AS"), header, 24);
    title->setFont(PageKit::font(px(24), true));

    hero_panel = card(root);
    hero_panel->setObjectName(QStringLiteral("IntegralHero"));
    QWidget* hero = inner_of(hero_panel);
    label(QStringLiteral("ارسم المساحة. افهم الإشارة."), hero, 24)->setFont(PageKit::font(px(24), true));
    label(QStringLiteral("غيّر الحدود، قارن النتائج، ثم اختبر فهمك."), hero, 16);

    tabs = choose(root, {QStringLiteral("استكشف التكامل"), QStringLiteral("تحدّيات · 8 أسئلة")});
    tabs->setObjectName(QStringLiteral("IntegralTabs"));
    connect(tabs, &QComboBox::activated, this, [this](int n) { on_mode(n); });

    auto* layout_holder = new QWidget;
    layout_holder->setObjectName(QStringLiteral("IntegralLayout"));
    layout_box = new QBoxLayout(QBoxLayout::TopToBottom, layout_holder);
    layout_box->setContentsMargins(0, 0, 0, 0);
    layout_box->setSpacing(px(16));
    add_to(root, layout_holder);

    graph_card = card(nullptr);
    graph_card->setObjectName(QStringLiteral("IntegralGraphCard"));
    layout_box->addWidget(graph_card, 5);  // 1.25 times the side column's 4
    QWidget* g = inner_of(graph_card);
    label(QStringLiteral("المشهد التفاعلي"), g, 20)->setFont(PageKit::font(px(20), true));
    // The canvas gets the page's unit now, and reads the scale again itself at its first paint.
    plot = new IntegralCanvas;
    plot->unit = unit;
    plot->setMinimumHeight(px(300));
    QPointer<IntegralStudio> self(this);
    // The canvas asks this before handling a pointer event, so a page that is no longer active
    // also stops a drag in progress.
    plot->can_edit = [self] { return self && self->active(); };
    // The canvas has already moved its own bound by then; on_bounds() copies the pair here, and
    // refresh() brings sliders and readings into line.
    connect(plot, &IntegralCanvas::bounds_changed, this, [this](double x, double y) { on_bounds(x, y); });
    // Beside a taller side column the plot takes the card's spare height.
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    add_to(g, plot, 1);
    graph_help = label(EXPLORE_HELP, g, 14);
    graph_help->setObjectName(QStringLiteral("IntegralHelp"));
    label(QStringLiteral("الظل الأخضر: f أعلى المرجع • البرتقالي: f أسفل المرجع"), g, 14);

    side = new QWidget;
    side->setObjectName(QStringLiteral("IntegralSide"));
    auto* side_column = new QVBoxLayout(side);
    side_column->setContentsMargins(0, 0, 0, 0);
    side_column->setSpacing(px(16));
    layout_box->addWidget(side, 4);

    controls = card(side);
    controls->setObjectName(QStringLiteral("IntegralControls"));
    QWidget* c = inner_of(controls);
    label(QStringLiteral("اختر الدالة والحدود"), c, 20)->setFont(PageKit::font(px(20), true));
    QStringList names;
    for (const QString& n : IntegralModel::NAMES) names << n;
    picker = choose(c, names);
    picker->setObjectName(QStringLiteral("IntegralPicker"));
    connect(picker, &QComboBox::activated, this, [this](int n) { on_function(n); });
    // One row per bound, 0 for a and 1 for b. The same index selects the slider, its value label
    // and the bound that on_slider() writes.
    for (int i = 0; i < 2; ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(px(10));
        add_to(c, row);
        QLabel* letter = PageKit::label(i == 0 ? QStringLiteral("a") : QStringLiteral("b"), px(18), true, PremiumUI::ink());
        letter->setMinimumWidth(px(26));
        letter->setAlignment(Qt::AlignCenter);
        line->addWidget(letter);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(i == 0 ? QStringLiteral("IntegralSliderA") : QStringLiteral("IntegralSliderB"));
        slider->setLayoutDirection(Qt::LeftToRight);  // −2 on the left, as on the axis
        // Sliders hold whole numbers, so position 5 stands for 5 / 4 = 1.25. This is the same 0.25
        // step to which the canvas snaps, so both controls reach the same values.
        slider->setRange(-8, 8);                       // quarters of −2..2
        slider->setMinimumHeight(px(48));
        // Unlike a combo box's activated, valueChanged also fires when the code moves the slider,
        // which is why refresh() raises the syncing flag.
        connect(slider, &QSlider::valueChanged, this, [this, i](int quarter) { on_slider(i, quarter / 4.0); });
        line->addWidget(slider, 1);
        sliders[i] = slider;
        QLabel* value = PageKit::label(QString(), px(16), false, PremiumUI::ink());
        value->setMinimumWidth(px(55));
        value->setAlignment(Qt::AlignCenter);
        line->addWidget(value);
        values[i] = value;
    }

    results = card(side);
    results->setObjectName(QStringLiteral("IntegralResults"));
    QWidget* r = inner_of(results);
    label(QStringLiteral("النتائج الحيّة"), r, 20)->setFont(PageKit::font(px(20), true));
    read_formula = math(QString(), r);
    read_result = math(QString(), r);
    read_result->setObjectName(QStringLiteral("IntegralResult"));
    explainer = label(QString(), r, 16);
    step_button = button(QString(), r, [this] { on_step(); });
    step_button->setObjectName(QStringLiteral("IntegralStep"));
    steps = math(QString(), r, 18);
    steps->setObjectName(QStringLiteral("IntegralSteps"));

    task_box = card(side);
    task_box->setObjectName(QStringLiteral("IntegralTasks"));
    QWidget* t = inner_of(task_box);
    // The task card shares the side column with the controls and results cards; on_mode() shows
    // either this one or those two.
    label(QStringLiteral("تحدّيات قصيرة"), t, 20)->setFont(PageKit::font(px(20), true));
    QStringList numbers;
    // The count comes from the task table, so the picker follows when tasks are added or removed.
    for (int i = 1; i <= int(TASKS.size()); ++i) numbers << QString::asprintf("السؤال %d من %d", i, int(TASKS.size()));
    task_picker = choose(t, numbers);
    task_picker->setObjectName(QStringLiteral("IntegralTaskPicker"));
    connect(task_picker, &QComboBox::activated, this, [this](int n) { on_task(n); });
    task_question = math(QString(), t, 20);
    choices = new QWidget;
    choices->setObjectName(QStringLiteral("IntegralChoices"));
    choices_box = new QBoxLayout(QBoxLayout::TopToBottom, choices);
    choices_box->setContentsMargins(0, 0, 0, 0);
    choices_box->setSpacing(px(8));
    add_to(t, choices);
    // The three buttons are created once and reused; on_task() gives them new texts, and their
    // index is what on_answer() compares.
    for (int i = 0; i < 3; ++i) {
        answer_buttons[i] = button(QString(), choices, [this, i] { on_answer(i); });
        // Answers such as −2/3 must read left to right, with the sign in front, on a right-to-left
        // page.
        answer_buttons[i]->setLayoutDirection(Qt::LeftToRight);
        answer_buttons[i]->setObjectName(QStringLiteral("IntegralAnswer%1").arg(i));
    }
    button(QStringLiteral("تلميح"), t, [this] { on_hint(); })->setObjectName(QStringLiteral("IntegralHint"));
    feedback = math(QString(), t, 18);
    feedback->setObjectName(QStringLiteral("IntegralFeedback"));
    label(QStringLiteral("اختر إجابة؛ القيم والرسم مثبتان أثناء التحدّي."), t, 14);
    // The page opens in exploring mode, so the questions stay hidden until on_mode(1).
    task_box->hide();
    // The page's spare height stays below the cards.
    scroll.column->addStretch(1);
}

// --- layout -------------------------------------------------------------------------------------

bool IntegralStudio::eventFilter(QObject* watched, QEvent* e) {
    // Returns false in every case, so the window still handles its own resize.
    if (watched == window() && e->type() == QEvent::Resize) relayout();
    return false;
}

void IntegralStudio::relayout() {
    const QWidget* w = window();
    const QSizeF visible = w ? QSizeF(w->size()) : QSizeF(size());
    // Reads the scale anew for the window's present state. The lower limit prevents a division by
    // zero.
    const double u = std::max(0.01, StudyUiMetrics::scale_for(this));
    // The breakpoints are compared in layout units: a window 1125 pixels wide at unit 1.25 counts
    // as 900.
    relayout_for(visible / u);
}

void IntegralStudio::relayout_for(const QSizeF& layout_size) {
    // Nothing can be arranged before build() has made the boxes.
    if (!layout_box) return;
    const double x = layout_size.width(), y = layout_size.height();
    hero_panel->setVisible(!(x > y && y < 500));  // a short landscape window keeps the plot in view
    // Examples: 800 × 600 puts graph and side column next to each other, 800 × 900 stacks them,
    // and 900 or more is wide enough at any height. At 640 × 360 they are stacked too, the
    // introduction is hidden, and the answers share a row.
    const bool side_by_side = x >= 900 || (x >= 700 && x > y);
    layout_box->setDirection(side_by_side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    choices_box->setDirection(x < 600 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// --- refresh ------------------------------------------------------------------------------------

QString IntegralStudio::steps_text() const {
    // The primitive is called H for id 4, because it belongs to the difference f − g there,
    // matching the letter in its formula.
    const QString s = id == 4 ? QStringLiteral("H") : QStringLiteral("F");
    const QStringList lines{
        QStringLiteral("1 · نختار دالة أصلية: $") + IntegralModel::PRIMS[std::clamp(id, 0, 4)] + QLatin1Char('$'),
        QStringLiteral("2 · نعوّض الحدّين: $") + s + QStringLiteral("(b)-") + s +
            QString::asprintf("(a)\\approx %.3f-(%.3f)$", IntegralModel::primitive(id, b), IntegralModel::primitive(id, a)),
        QString::asprintf("3 · التكامل الموجّه $\\approx %.3f$", IntegralModel::integral(id, a, b)),
    };
    // All three lines are composed and the first step of them kept, so step 0 gives an empty text.
    // For x² from 0 to 2, the second line shows 2.667-(0.000); the brackets keep a negative second
    // value readable.
    return lines.mid(0, std::clamp(step, 0, 3)).join(QLatin1Char('\n'));
}

QString IntegralStudio::step_button_text() const {
    // step runs from 0 to 3: nothing shown yet, one or two lines shown, and all three shown, where
    // the next press starts over.
    if (step == 0) return QStringLiteral("أظهر خطوة الحساب");
    if (step == 3) return QStringLiteral("إعادة الخطوات");
    return QStringLiteral("أظهر خطوة الحساب التالية");
}

// Writes the whole state into the widgets, whichever part has changed. It reads id, a, b and step
// without altering them, so it can be called after any action.
void IntegralStudio::refresh() {
    if (!plot) return;
    // Moving a slider emits valueChanged during the call, and on_slider() would write the value
    // back and refresh again from inside this loop. The flag makes it return early.
    syncing = true;
    const std::array<double, 2> bounds{a, b};
    for (int i = 0; i < 2; ++i) {
        // Rounding rather than truncating keeps a value slightly below a quarter at its proper
        // position: 1.25 · 4 gives 5.
        sliders[i]->setValue(int(std::lround(bounds[i] * 4)));
        show_text(values[i], fixed(bounds[i], 2));
    }
    syncing = false;
    // Setting the canvas fields directly emits no bounds_changed, so nothing comes back to
    // on_bounds().
    plot->id = id;
    plot->a = a;
    plot->b = b;
    plot->redraw();
    // Guards the table lookups, which have no entry for an id outside 0..4.
    const int k = std::clamp(id, 0, 4);
    show_source(read_formula, QLatin1Char('$') + IntegralModel::FORMS[k] + QStringLiteral("$\n$") + IntegralModel::PRIMS[k] +
                             QLatin1Char('$'));
    const QString integral_sign = id == 4 ? QStringLiteral("\\int_{%.2f}^{%.2f}(f-g)\\,dx") : QStringLiteral("\\int_{%.2f}^{%.2f}f(x)\\,dx");
    // The format is filled with the bounds in their given order, so a reversed interval shows as
    // such. For id 2 from 0 to 2 the readings are 0.667 for the integral and 2.000 for the area.
    show_source(read_result, QLatin1Char('$') + QString::asprintf(qPrintable(integral_sign), a, b) +
                            QString::asprintf("\\approx %.3f$", IntegralModel::integral(id, a, b)) + QLatin1Char('\n') +
                            QStringLiteral("المساحة الهندسية ") + QString::asprintf("$A\\approx %.3f$", IntegralModel::area(id, a, b)));
    show_text(explainer, QStringLiteral(
        "التكامل موجّه: يتأثر بترتيب الحدّين. المساحة تجمع القيم الموجبة بين الحدّين، وتقسّم عند التقاطع. النتائج العشرية مقربة."));
    show_source(steps, steps_text());
    show_text(step_button, step_button_text());
}

// --- actions ------------------------------------------------------------------------------------

void IntegralStudio::on_mode(int n) {
    if (!active() || !plot) return;
    // Any index other than 1 means exploring.
    mode = n == 1 ? 1 : 0;
    graph_help->setText(mode == 1 ? CHALLENGE_HELP : EXPLORE_HELP);
    task_box->setVisible(mode == 1);
    controls->setVisible(mode == 0);
    results->setVisible(mode == 0);
    // While a challenge is open the canvas refuses pointer input, which keeps the plot on the
    // task's bounds.
    plot->editable = mode == 0;
    if (mode == 0) plot->end_drag();
    tabs->setCurrentIndex(mode);
    // Entering the challenges loads the selected task into id, a and b. Going back keeps those
    // values, so exploring continues from the last task's function and interval.
    if (mode == 1) on_task(selected_task);
    else on_function(id);
}

void IntegralStudio::on_function(int n) {
    if (!active() || !plot) return;
    // The bounds and the step count are left as they are, and refresh() recomputes the visible
    // steps for the new function.
    id = std::clamp(n, 0, IntegralModel::COUNT - 1);
    picker->setCurrentIndex(id);
    refresh();
}

void IntegralStudio::on_slider(int which, double v) {
    // The flag marks changes made by refresh() itself; the others come from the user and must pass
    // active().
    if (syncing || !active()) return;
    (which == 0 ? a : b) = v;
    refresh();
}

void IntegralStudio::on_bounds(double x, double y) {
    // Drags matter while exploring only; in a challenge the bounds belong to the task.
    if (mode != 0 || !active()) return;
    a = x;
    b = y;
    refresh();
}

void IntegralStudio::on_task(int n) {
    if (!active() || !plot) return;
    selected_task = std::clamp(n, 0, int(TASKS.size()) - 1);
    const Task& task = TASKS[selected_task];
    id = task.id;
    // The order of the bounds is kept. The last task runs from 2 to 0, so its integral is −8/3
    // although the shaded region is the same as from 0 to 2.
    a = task.a;
    b = task.b;
    task_picker->setCurrentIndex(selected_task);
    task_question->set_source(QString::fromUtf8(task.q));
    // Cleared so that a hint or verdict on the previous question does not stand under the new one.
    feedback->set_source(QString());
    for (int i = 0; i < 3; ++i) answer_buttons[i]->setText(QString::fromUtf8(task.choices[i]));
    refresh();
}

void IntegralStudio::on_hint() {
    if (!active() || !feedback) return;
    // Hints and verdicts share one label, so each replaces the other.
    feedback->set_source(QStringLiteral("تلميح: ") + QString::fromUtf8(TASKS[selected_task].hint));
}

void IntegralStudio::on_answer(int i) {
    if (!active() || !feedback) return;
    const Task& task = TASKS[selected_task];
    // task.answer is an index into the choices: in the first task 0 stands for 8/3. A right answer
    // reveals the worked solution; a wrong one leaves the buttons usable for another try. Neither
    // is recorded here.
    feedback->set_source(i == task.answer ? QStringLiteral("أحسنت! الحل:\n") + QString::fromUtf8(task.solution)
                                          : QStringLiteral("ليست هذه الإجابة. جرّب مرة أخرى أو استخدم التلميح."));
}

void IntegralStudio::on_step() {
    if (!active() || !plot) return;
    // Cycles through 0, 1, 2, 3 and back to 0, which hides the steps again.
    step = (step + 1) % 4;
    refresh();
}

// --- the background -----------------------------------------------------------------------------

bool IntegralStudio::event(QEvent* e) {
    // Qt offers these events to the child under the pointer first and passes them up if that child
    // ignores them, so buttons, sliders and the canvas keep working.
    switch (e->type()) {
    // Whatever reaches the background stops here: nothing of the calculator below reacts.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    // Accepting the event and returning true together stop it from going on to the parent widget.
    case QEvent::TouchCancel: e->accept(); return true;
    default: return QWidget::event(e);
    }
}

void IntegralStudio::paintEvent(QPaintEvent*) {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // The palette is read at each paint, so the background follows a theme change at the next
    // repaint; without a palette it is the light one.
    QPainter(this).fillRect(rect(), palette ? palette->background_color() : Palette::BG_LIGHT);
}
