/*
 * Shows one of two topics on a full layer, the trigonometric circle or the number of solutions of
 * x³ - 3x = m, with a single number, value, behind the canvas, formula, slider, presets and texts.
 * The widgets are made at the first show, for the topic set by then, and laid out again on each
 * resize. User input passes through set_value_from_user(), which asks the guide, snaps the number
 * and emits value_changed; a number from outside enters through set_external_value(), which does
 * neither the asking nor the emitting. Both rely on refresh() to write value back into the
 * widgets. The layout is computed in logical units on an inner surface, which is then zoomed up to
 * fill the layer.
 */
#include "explainers/ExplainerFullscreenWorkspace.h"

#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "engine/ZoomView.h"
#include "explainers/GraphicalDiscussionModel.h"
#include "explainers/GuidedConceptCanvas.h"
#include "explainers/UnitCircleCanvas.h"
#include "explainers/UnitCircleModel.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/SafeArea.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {
// The order matters: build() makes one button per entry and refresh() pairs button i with entry i
// of the same list.
const QList<double> TRIG_PRESETS{0, 90, 180, 270};
const QList<double> DISCUSSION_PRESETS{-3, -2, 0, 2, 3};

// The tolerance is relative to b, with a floor of 0.00001, so swapping the arguments can change
// the answer near the limit. Values here sit on steps of 1 or 0.25, far wider than the tolerance,
// so this works as an equality test.
bool approx(double a, double b) { return std::abs(a - b) < std::max(0.00001, 0.00001 * std::abs(b)); }

// May be null when no palette is registered; the users below then fall back to a fixed colour or
// leave the button unstyled.
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }

QColor page_colour() { return look() ? look()->background_color() : Palette::BG_LIGHT; }

QString degrees_text(double d) { return QStringLiteral("%1°").arg(qRound(d)); }

QString preset_text(double v, bool trig) { return trig ? degrees_text(v) : QString::number(v); }

// The parent owns the label. With a null parent the caller has to hand it to an owner, as
// open_idea() does through the scroll area.
MathTeXLabel* math_label(int size, const QString& halign, QWidget* parent) {
    auto* label = new MathTeXLabel(parent);
    label->font_size = size;
    label->halign = halign;
    return label;
}

// The colour is read at the time of the call and stored in the widget's palette; a later change of
// theme does not reach it without another call.
void fill_background(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette colours = w->palette();
    colours.setColor(QPalette::Window, page_colour());
    w->setPalette(colours);
}

// Describes the window in physical pixels: Qt's logical size times the device ratio, so 400 × 800
// at a ratio of 3 becomes 1200 × 2400. Without a screen or a safe-area service the matching field
// keeps its default.
ExplainerFullscreenWorkspace::Display real_display(const QWidget* w) {
    ExplainerFullscreenWorkspace::Display d;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    d.mobile = true;
#endif
    const QWidget* window = w->window();
    const double ratio = window->devicePixelRatioF();
    d.window_pixels = QSizeF(window->size()) * ratio;
    if (const QScreen* screen = window->screen()) d.dpi = screen->physicalDotsPerInch();
    if (const auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"))) d.safe_area = area->metrics().safe_area;
    return d;
}
}  // namespace

ExplainerFullscreenWorkspace::ExplainerFullscreenWorkspace(QWidget* parent) : Layer(LAYER, parent) {
    setObjectName(QStringLiteral("ExplainerFullscreenWorkspace"));
    // Lets the layer hold the keyboard focus that showEvent() gives it, which keyPressEvent()
    // needs to see Escape.
    setFocusPolicy(Qt::StrongFocus);
}

ExplainerFullscreenWorkspace::~ExplainerFullscreenWorkspace() = default;

// Snaps a number to the grid of the topic: whole degrees from 0 to 360, or quarters from -3 to 3.
// For instance 1.3 becomes round(5.2)/4 = 1.25, and 400° becomes 360, not 40, as angles are
// clamped and not wrapped. NaN and infinities are replaced first, because a clamp lets NaN
// through.
double ExplainerFullscreenWorkspace::normalised(const QString& topic, double v) {
    if (!std::isfinite(v)) v = 0;
    if (topic == TRIG) return std::round(std::clamp(v, 0.0, 360.0));
    return std::round(std::clamp(v, -3.0, 3.0) * 4) / 4;
}

// Works out the layout from its arguments alone, without touching a widget. It finds the logical
// length of the short edge, derives the zoom from it, then expresses surface, margins and side
// column in the unzoomed units.
ExplainerFullscreenWorkspace::Geometry ExplainerFullscreenWorkspace::geometry_for(const Display& display, QSizeF viewport,
                                                                                 const QString& topic,
                                                                                 const QMarginsF& padding,
                                                                                 double short_edge_override) {
    Geometry g;
    // A positive override wins over the device's own measure, on desktop as well.
    if (short_edge_override > 0) {
        g.short_edge = short_edge_override;
    } else if (display.mobile) {
        // Converts pixels to units of 1/160 inch: 1080 pixels at 480 dpi give 360. A density below
        // 160, or an unset one of zero, counts as 160, which also keeps the divisor positive.
        const double side = std::min(display.window_pixels.width(), display.window_pixels.height());
        g.short_edge = std::clamp(side * 160.0 / std::max(display.dpi, 160.0), 320.0, 768.0);
    }
    const double shorter = std::min(viewport.width(), viewport.height());
    // The surface is only ever enlarged. A short viewport side of 720 against an edge of 360 gives
    // a scale of 2 and a surface half the viewport's size; a viewport smaller than the edge keeps
    // scale 1.
    g.scale = g.short_edge > 0 ? std::max(1.0, shorter / g.short_edge) : 1.0;
    g.surface = viewport / g.scale;
    // The padding is in viewport units but the margins are applied inside the zoomed surface,
    // hence the division: 48 at scale 2 gives 8 + 24 = 32. Negative padding counts as none.
    auto side = [&](double p) { return 8.0 + std::floor(std::max(0.0, p) / g.scale); };
    g.margins = QMarginsF(side(padding.left()), side(padding.top()), side(padding.right()), side(padding.bottom()));
    g.vertical = g.surface.width() <= g.surface.height();
    // Only the side-by-side layout needs a column width: 35% of the surface, held between 280 (244
    // for the discussion) and 310. A width of 640 gives 224, raised to the minimum; 1000 gives
    // 350, cut to 310.
    if (!g.vertical)
        g.side_min_width = std::clamp(0.35 * g.surface.width(), topic == TRIG ? 280.0 : 244.0, 310.0);
    return g;
}

// The button is made without a parent; adding it to a layout of the page is what gives it an
// owner.
QAbstractButton* ExplainerFullscreenWorkspace::make_button(const QString& text, bool primary, bool ltr) {
    auto* b = new KitButton(text);
    b->setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
    b->setMinimumSize(48, 52);
    if (const Palette* p = look()) primary ? p->apply_cta(b) : p->apply_ghost(b);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), 18);
    return b;
}

// Creates the whole page once. Positions and margins are left to layout_surface(), which has to
// run afterwards.
void ExplainerFullscreenWorkspace::build() {
    _built = true;
    // Decides which widgets exist: the circle, the angle list and the two coordinate labels, or
    // the graph, the level and the status. refresh() uses the set of the current topic without
    // null checks, so topic must not change after this point.
    const bool circle_topic = trig();
    // Brings a number that was set before the first show onto the grid of the topic.
    value = normalised(topic, value);
    _surface = new QWidget(this);
    _surface->setObjectName(QStringLiteral("WorkspaceSurface"));
    _surface->setLayoutDirection(Qt::RightToLeft);
    fill_background(_surface);

    _box = new QWidget(_surface);
    auto* column = new QVBoxLayout(_box);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    _back = make_button(QStringLiteral("الشرح"), false, false);
    // Only announces the wish to leave; hiding or removing the layer is up to the receiver.
    connect(_back, &QAbstractButton::clicked, this, [this] { emit closed(); });
    header->addWidget(_back);
    auto* title = math_label(20, QStringLiteral("right"), _box);
    title->set_source(circle_topic ? QStringLiteral("الدائرة المثلثية") : QStringLiteral("المناقشة البيانية"));
    header->addWidget(title, 1);
    column->addLayout(header);

    // A starting direction only; layout_surface() chooses the real one from the shape of the
    // surface.
    _body = new QBoxLayout(QBoxLayout::TopToBottom);
    _body->setSpacing(8);
    auto* plot = new QVBoxLayout;
    plot->setSpacing(8);
    _formula = math_label(20, QStringLiteral("center"), _box);
    plot->addWidget(_formula);
    const QFont label_font = _surface->font();
    if (circle_topic) {
        _circle = new UnitCircleCanvas(_box);
        _circle->interactive = true;
        _circle->_font = label_font;
        _circle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(_circle, &UnitCircleCanvas::angle_picked, this, [this](double d) { set_value_from_user(d); });
        plot->addWidget(_circle, 1);
    } else {
        _concept = new GuidedConceptCanvas(_box);
        _concept->topic = DISCUSSION;
        _concept->_font = label_font;
        _concept->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        plot->addWidget(_concept, 1);
    }
    _body->addLayout(plot, 1);

    _side = new QWidget(_box);
    auto* side = new QVBoxLayout(_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    if (circle_topic) {
        _angles = new QComboBox(_side);
        _angles->setMinimumSize(86, 48);
        _angles->setLayoutDirection(Qt::LeftToRight);
        _angles->setStyleSheet(QStringLiteral("QComboBox { padding: 4px 22px 4px 8px; font-size: 18px; }"));
        _angles->setToolTip(QStringLiteral("زوايا مشهورة بالدرجات؛ الراديان ظاهر فوق الرسم."));
        for (const int d : UnitCircleModel::PRESETS) _angles->addItem(degrees_text(d));
        // activated comes from a choice by the user and not from setCurrentIndex(), so refresh()
        // cannot loop through here. Item i of the list is PRESETS[i].
        connect(_angles, &QComboBox::activated, this, [this](int i) {
            if (i >= 0 && i < int(UnitCircleModel::PRESETS.size())) set_value_from_user(UnitCircleModel::PRESETS[size_t(i)]);
        });
        top->addWidget(_angles);
    } else {
        _level = math_label(20, QStringLiteral("center"), _side);
        _level->setMinimumWidth(112);
        _level->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        top->addWidget(_level);
    }
    _slider = new QSlider(Qt::Horizontal, _side);
    _slider->setMinimumSize(70, 48);
    if (circle_topic) {
        _slider->setRange(0, 360);
        _slider->setToolTip(QStringLiteral("حرّك الزاوية أو استعمل أسهم لوحة المفاتيح."));
    } else {
        // The slider holds integers, so it counts quarters: -12 to 12 stands for m from -3 to 3,
        // the limits set in normalised().
        _slider->setRange(-12, 12);
        _slider->setToolTip(QStringLiteral("حرّك ارتفاع المستقيم أو استعمل أسهم لوحة المفاتيح."));
    }
    _slider->setLayoutDirection(Qt::LeftToRight);
    // Connected after the range is set, so a value shifted by setRange() cannot call back while
    // the labels below are still missing.
    connect(_slider, &QSlider::valueChanged, this, [this](int position) { set_value_from_user(slider_value(position)); });
    top->addWidget(_slider, 1);
    side->addLayout(top);

    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    presets->setDirection(QBoxLayout::RightToLeft);  // mirrored: numbers rise left to right, as on the slider
    for (const double v : circle_topic ? TRIG_PRESETS : DISCUSSION_PRESETS) {
        QAbstractButton* b = make_button(preset_text(v, circle_topic), false, true);
        b->setMinimumWidth(44);
        b->setCheckable(true);
        // v is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(b, &QAbstractButton::clicked, this, [this, v] {
            set_value_from_user(v);
            refresh();  // a press of the current value's preset leaves it pressed
        });
        presets->addWidget(b, 1);
        _presets << b;
    }
    side->addLayout(presets);

    if (circle_topic) {
        auto* lines = new QHBoxLayout;
        lines->setSpacing(8);
        _cosine = math_label(20, QStringLiteral("center"), _side);
        _sine = math_label(20, QStringLiteral("center"), _side);
        lines->addWidget(_cosine, 1);
        lines->addWidget(_sine, 1);
        side->addLayout(lines);
    } else {
        _status = math_label(22, QStringLiteral("center"), _side);
        side->addWidget(_status);
    }
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    _idea_button = make_button(QStringLiteral("الفكرة"), false, false);
    connect(_idea_button, &QAbstractButton::clicked, this, [this] { open_idea(); });
    footer->addWidget(_idea_button);
    _next = make_button(QStringLiteral("التالي"), true, false);
    connect(_next, &QAbstractButton::clicked, this, [this] { emit next_requested(); });
    footer->addWidget(_next, 1);
    side->addLayout(footer);
    _body->addWidget(_side);
    column->addLayout(_body, 1);
    _surface->show();  // made while the layer is shown
    // A canvas sets its own minimum and font when first shown: the plot takes what the side
    // column leaves, in the surface's font.
    for (QWidget* canvas : {static_cast<QWidget*>(_circle), static_cast<QWidget*>(_concept)})
        if (canvas) canvas->setMinimumSize(0, 0);
    if (_circle) _circle->_font = _surface->font();
    if (_concept) _concept->_font = _surface->font();
    refresh();
}

// Building waits for the first show; later shows keep the widgets and their state. The layout is
// called explicitly because resize events that came before the build were ignored.
void ExplainerFullscreenWorkspace::showEvent(QShowEvent* e) {
    Layer::showEvent(e);
    if (_built) return;
    build();
    layout_surface();
    setFocus();
}

void ExplainerFullscreenWorkspace::resizeEvent(QResizeEvent* e) {
    Layer::resizeEvent(e);
    if (_built) layout_surface();
}

// Returns the space to keep free at each edge, in the layer's own units. An override map replaces
// the whole calculation, and a side missing from it counts as 0. Otherwise top and bottom come
// from the service, left and right from the display, the latter on mobile only.
QMarginsF ExplainerFullscreenWorkspace::safe_padding(QSizeF viewport) const {
    if (!safe_padding_override.isEmpty()) {
        auto side = [&](const char* key) { return safe_padding_override.value(QString::fromLatin1(key)).toDouble(); };
        return QMarginsF(side("left"), side("top"), side("right"), side("bottom"));
    }
    QMarginsF padding;
    if (const auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        padding.setTop(area->top_inset());
        padding.setBottom(area->bottom_inset());
    }
    const Display d = display_source ? display_source() : real_display(this);
    const double width = d.window_pixels.width();
    if (d.mobile && width > 0) {
        // Layer units per physical pixel. With a window 2400 pixels wide and a layer 800 units
        // wide the factor is 1/3, so a left inset of 90 pixels becomes 30.
        const double units = viewport.width() / width;
        padding.setLeft(std::max(0.0, d.safe_area.left()) * units);
        padding.setRight(std::max(0.0, width - d.safe_area.right()) * units);
    }
    return padding;
}

// Computes the geometry first and applies it from the outside in: surface, box, margins,
// direction, side column, zoom. The idea page comes last because its margins divide by the scale
// stored here.
void ExplainerFullscreenWorkspace::layout_surface() {
    if (!_built) return;
    const QSizeF viewport = size();
    const Display d = display_source ? display_source() : real_display(this);
    _geometry = geometry_for(d, viewport, topic, safe_padding(viewport), logical_short_edge_override);
    const QSize surface = _geometry.surface.toSize();
    // The surface gets its logical size, smaller than the layer when the scale exceeds 1; the zoom
    // set further down makes up the difference, e.g. 360 × 720 at scale 2 covers 720 × 1440.
    _surface->setGeometry(QRect(QPoint(0, 0), surface));
    _box->setGeometry(_surface->rect());
    const QMarginsF& m = _geometry.margins;
    _box->layout()->setContentsMargins(int(m.left()), int(m.top()), int(m.right()), int(m.bottom()));
    // Mirrored in the right-to-left surface: the plot at the reading start.
    _body->setDirection(_geometry.vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (_geometry.vertical) {
        _side->setMinimumWidth(0);
        _side->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        _body->setStretchFactor(_side, 0);
    } else {
        // Equal minimum and maximum pin the column's width, leaving the rest to the plot.
        _side->setMinimumWidth(int(std::round(_geometry.side_min_width)));
        _side->setMaximumWidth(int(std::round(_geometry.side_min_width)));
        _side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    // Lifts the maximum left by an earlier side-by-side layout; without this the column would stay
    // narrow after a turn to portrait.
    if (_geometry.vertical) _side->setMaximumWidth(QWIDGETSIZE_MAX);
    ZoomView::set_zoom(_surface, _geometry.scale, QPointF(0, 0));
    if (_idea) {
        _idea->setGeometry(_surface->rect());
        apply_idea_margins();
    }
}

// With no guide set the answer is no, so user input changes nothing until one is attached.
bool ExplainerFullscreenWorkspace::guide_allows() const {
    return guide && MetaCall::value(guide, "_workspace_can_act", {}, false).toBool();
}

// The inverse of slider_value(): m = -1.25 is position -5, while angles map one to one.
int ExplainerFullscreenWorkspace::slider_position(double v) const { return trig() ? qRound(v) : qRound(v * 4); }

double ExplainerFullscreenWorkspace::slider_value(int position) const { return trig() ? position : position / 4.0; }

void ExplainerFullscreenWorkspace::show_slider_value() {
    if (!_slider) return;
    // Without the blocker, setValue() would emit valueChanged and come back through
    // set_value_from_user() as if the user had moved the slider.
    const QSignalBlocker quiet(_slider);
    _slider->setValue(slider_position(value));
}

// The one entry for user input, shared by slider, canvas, presets and angle list. It ends in one
// of three ways: refused by the guide, no change after snapping, or a new value that is stored,
// shown and announced.
void ExplainerFullscreenWorkspace::set_value_from_user(double v) {
    if (!_built) return;
    if (!guide_allows()) {
        refresh();  // slider, presets and list back on the current value
        return;
    }
    const double next = normalised(topic, v);
    // A pick of 45.3° while the value is 45 snaps back to 45, so nothing is emitted; just the
    // slider is put in line.
    if (approx(value, next)) {
        show_slider_value();
        return;
    }
    // Stored and shown before the signal goes out, so receivers find the workspace up to date. If
    // one of them hands the same number to set_external_value(), that call returns early and no
    // loop starts.
    value = next;
    refresh();
    emit value_changed(value);
}

// For numbers that come from the program: the guide is not asked and value_changed is not emitted.
// Set topic first, since the grid depends on it: 90 under the discussion topic would be clamped to
// 3. Before the build the number is just kept.
void ExplainerFullscreenWorkspace::set_external_value(double v) {
    const double next = normalised(topic, v);
    if (approx(value, next)) return;
    value = next;
    if (_built) refresh();
}

// Writes value into every widget that shows it and emits nothing of its own, so it can be called
// at any time, also to undo what a refused click left on screen.
void ExplainerFullscreenWorkspace::refresh() {
    if (!_built) return;
    show_slider_value();
    if (trig()) {
        _circle->set_degrees(value);
        _formula->set_source(UnitCircleModel::angle_source(value));
        _cosine->set_source(UnitCircleModel::coordinate_source(value, 0));
        _sine->set_source(UnitCircleModel::coordinate_source(value, 1));
        // -1 leaves the list without a selection when the angle is not one of its entries.
        int index = -1;
        for (size_t i = 0; i < UnitCircleModel::PRESETS.size(); ++i)
            if (UnitCircleModel::PRESETS[i] == qRound(value)) index = int(i);
        const QSignalBlocker quiet(_angles);
        _angles->setCurrentIndex(index);
    } else {
        _concept->set_graph_m(value);
        _formula->set_source(QStringLiteral("$f(x)=x^3-3x$ · $y=m$"));
        _level->set_source(QStringLiteral("$m=%1$").arg(UnitCircleModel::decimal_text(value, 2)));
        static const QStringList counts{QStringLiteral("حلّ واحد"), QStringLiteral("حلّان مختلفان"),
                                        QStringLiteral("ثلاثة حلول مختلفة")};
        const int count = GraphicalDiscussionModel::count_solutions(value);
        // The list starts at one solution, hence count - 1. For m = 2 the roots are -1 (double)
        // and 2, so a count of 2 picks the second text; a count outside 1 to 3 clears the line.
        _status->set_source(count >= 1 && count <= 3 ? counts[count - 1] : QString());
    }
    const QList<double>& numbers = trig() ? TRIG_PRESETS : DISCUSSION_PRESETS;
    for (int i = 0; i < _presets.size(); ++i) {
        const QSignalBlocker quiet(_presets[i]);
        // Compared both ways round because approx() scales its tolerance by the second argument. A
        // value between the presets, such as 45°, leaves all the buttons released.
        _presets[i]->setChecked(approx(value, numbers[i]) || approx(numbers[i], value));
    }
    // The idea page exists only after its first opening; from then on its text follows the value
    // even while hidden.
    if (_idea_text) _idea_text->set_source(idea_text(topic, value));
}

QString ExplainerFullscreenWorkspace::idea_text(const QString& topic, double value) {
    if (topic == TRIG) return UnitCircleModel::detail_source(value);
    // The result for the current value comes first, a blank line follows, then the general cases.
    // The limits ±2 are the local extremes of the curve, f(-1) = 2 and f(1) = -2, where the
    // horizontal line touches it.
    return QStringList{GraphicalDiscussionModel::result_source(value), QString(),
                       QStringLiteral("$f(x)=x^3-3x$، والمعادلة $f(x)=m$."),
                       QStringLiteral("إذا كان $-2<m<2$: ثلاثة حلول مختلفة."),
                       QStringLiteral("إذا كان $m=-2$ أو $m=2$: حلّان مختلفان؛ نقطة التماس تُعدّ مرة واحدة."),
                       QStringLiteral("إذا كان $m<-2$ أو $m>2$: حلّ واحد."),
                       QStringLiteral("الأزرق منحنى الدالة، والذهبي المستقيم الأفقي."),
                       QStringLiteral("الرسم توضيحي بتدريجين مختلفين للمحورين. اضغط «الشرح» للعودة إلى التبرير بالمشتقة والنهايات.")}
        .join(QLatin1Char('\n'));
}

// Opens the explanation over the plot if the guide agrees. The page is made on first use and kept;
// closing merely hides it, so each opening has to renew text, size and scroll position.
void ExplainerFullscreenWorkspace::open_idea() {
    if (!_built || !guide_allows()) return;
    if (!_idea) {
        // A child of the surface, so it shares the surface's zoom and logical coordinates.
        _idea = new QWidget(_surface);
        _idea->setObjectName(QStringLiteral("WorkspaceIdea"));
        fill_background(_idea);
        _idea_box = new QWidget(_idea);
        auto* column = new QVBoxLayout(_idea_box);
        column->setSpacing(12);
        QAbstractButton* picture = make_button(QStringLiteral("الرسم"), false, false);
        connect(picture, &QAbstractButton::clicked, _idea, &QWidget::hide);
        column->addWidget(picture);
        _idea_scroll = new QScrollArea(_idea_box);
        _idea_scroll->setWidgetResizable(true);
        _idea_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _idea_scroll->setFrameShape(QFrame::NoFrame);
        _idea_scroll->viewport()->setAutoFillBackground(false);
        // Made without a parent because setWidget() hands it to the scroll area, which then owns
        // it.
        _idea_text = math_label(22, QStringLiteral("auto"), nullptr);
        _idea_scroll->setWidget(_idea_text);
        _idea_text->setAutoFillBackground(false);  // setWidget turns it on
        column->addWidget(_idea_scroll, 1);
    }
    _idea_text->set_source(idea_text(topic, value));
    _idea->setGeometry(_surface->rect());
    _idea->show();
    // Places the page above the box, its sibling on the surface.
    _idea->raise();
    apply_idea_margins();
    _idea_scroll->verticalScrollBar()->setValue(0);
}

// Tests the page's own hidden flag and not isVisible(), so an open page still counts as open while
// the layer itself is not on screen.
bool ExplainerFullscreenWorkspace::idea_shown() const { return _idea && !_idea->isHidden(); }

// Fits the inner box to the page and sets its margins as geometry_for() does, but from a base of
// 12: padding 48 at scale 2 gives 12 + 24 = 36. It uses the scale of the last layout, so
// layout_surface() must have run before.
void ExplainerFullscreenWorkspace::apply_idea_margins() {
    if (!_idea) return;
    const QMarginsF padding = safe_padding(size());
    auto side = [&](double p) { return int(12 + std::floor(std::max(0.0, p) / _geometry.scale)); };
    _idea_box->setGeometry(_idea->rect());
    _idea_box->layout()->setContentsMargins(side(padding.left()), side(padding.top()), side(padding.right()),
                                            side(padding.bottom()));
}

// Goes back one step at a time: an open idea page is closed first, and only the next call asks to
// leave the workspace. Both cases report the event as handled, and the guide is not consulted.
bool ExplainerFullscreenWorkspace::consume_system_back() {
    if (idea_shown()) {
        _idea->hide();
        return true;
    }
    emit closed();
    return true;
}

void ExplainerFullscreenWorkspace::keyPressEvent(QKeyEvent* e) {
    // Escape follows the same two steps as the system's back action; other keys go on to the base
    // layer.
    if (e->key() == Qt::Key_Escape) {
        consume_system_back();
        e->accept();
        return;
    }
    Layer::keyPressEvent(e);
}
