/*
 * Builds the runner game's screen and its menu, then turns the learner's choices into a run.
 * ready() works out the size unit, font and learner context, then shows the lobby or a notice.
 * Both go through _shell(), which forgets the old view, raises _nonce and lays out a new frame and
 * header. Widgets come from small builders whose handlers compare the _nonce they were built under
 * with the current one, so a control of a replaced view does nothing. The start button copies the
 * lobby's choices into the _run_ fields, and _begin_stage() or _begin_challenge() readies the
 * model before _build_play().
 */
#include "runner/MathRunnerGame.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "runner/RunnerFeedback.h"
#include "runner/RunnerView.h"
#include "runner/RunnerWorld.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/SafeArea.h"
#include "shell/ZoomController.h"

#include <QtCore/QEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QStandardItemModel>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }
// The colour helpers fall back to the light set when no Palette service is registered, and light()
// then answers true to match, so the builders can call them without a null check.
QColor ink() { return look() ? look()->text_primary() : Palette::C_TEXT_L; }
QColor surface() { return look() ? look()->surface() : Palette::C_SURFACE_L; }
QColor background() { return look() ? look()->background_color() : Palette::BG_LIGHT; }
bool light() { return !look() || look()->is_light(); }
// May be null. Callers test it and go on with empty progress, no stars and battery saver off.
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

// A rounded surface behind a vertical list.
class RunnerPanel : public QWidget {
public:
    // The radius is in real pixels: _panel() has already passed it through px().
    RunnerPanel(double radius, QColor colour) : radius_(radius), colour_(std::move(colour)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawRoundedRect(rect(), radius_, radius_);
    }

private:
    double radius_;
    QColor colour_;
};

// The top-left 636 × 225 of the coastal picture, scaled to cover the banner's rectangle.
class RunnerBanner : public QWidget {
public:
    RunnerBanner() {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QImage whole;
        whole.loadFromData(Paths::read_packaged(MathRunnerGame::BANNER));
        // copy() pads with blank pixels past the image's edge, so the cut is capped at the
        // picture's real size. An undecodable picture leaves picture_ null and the banner paints
        // nothing.
        if (!whole.isNull()) picture_ = whole.copy(0, 0, std::min(636, whole.width()), std::min(225, whole.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The larger of the two ratios covers the rectangle, and the overflow is cut equally from
        // both sides. For a 318 × 130 banner and a 636 × 225 picture the ratios are 0.5 and 0.578.
        // At 0.578 the full height shows, but just 550 of the 636 columns, so about 43 are dropped
        // left and right.
        const double scale = std::max(width() / double(picture_.width()), height() / double(picture_.height()));
        const QSizeF shown(width() / scale, height() / scale);
        const QRectF source(QPointF((picture_.width() - shown.width()) / 2, (picture_.height() - shown.height()) / 2), shown);
        painter.drawImage(QRectF(rect()), picture_, source);
    }

private:
    QImage picture_;
};

// A switch row: the box and its wrapping text, a press on the text toggling it too.
class RunnerSwitchText : public QLabel {
public:
    RunnerSwitchText(const QString& text, QCheckBox* box) : QLabel(text), box_(box) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        // A press that slid off the text is no toggle.
        if (box_->isEnabled() && rect().contains(e->position().toPoint())) box_->toggle();
    }

private:
    // Borrowed: the box and this text are children of the same row and go away with it.
    QCheckBox* box_;
};

// The play view's page: the view fills the screen, and scrolls only where the screen is shorter than
// the least heights of its parts (a scroll area would otherwise grow it to their preferred heights).
class RunnerPage : public QScrollArea {
public:
    // Resizing is left to fit(). With the automatic mode on, the scroll area would set the page's
    // size itself and the two would compete.
    RunnerPage() { setWidgetResizable(false); }
    void hold(QWidget* page) {
        setWidget(page);
        page->installEventFilter(this);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        fit();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A LayoutRequest reaches the page when its contents change their size needs, for example
        // when a text wraps onto another line. Without this the page would keep its old height
        // until the next resize of the screen.
        if (watched == widget() && e->type() == QEvent::LayoutRequest) fit();
        return QScrollArea::eventFilter(watched, e);
    }

private:
    // The width follows the viewport, so there is no sideways scrolling; the height is the larger
    // of the viewport and the page's least height. A 360 × 500 viewport with a least height of 640
    // gives a 360 × 640 page that scrolls by 140; with a least height of 400 the page is 360 ×
    // 500.
    void fit() {
        if (QWidget* page = widget())
            page->resize(viewport()->width(), std::max(viewport()->height(), page->minimumSizeHint().height()));
    }
};

// Registers the packaged font on the first call and keeps the answer for the life of the process,
// so reopening the screen does not register it again. Qt reports a failed load with a negative id,
// which ends here as an empty name; ready() then keeps the font it has.
QString loaded_family() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFontFromData(Paths::read_packaged(MathRunnerGame::FONT));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.value(0);
    }();
    return family;
}
}  // namespace

void MathRunnerGame::register_screen() {
    // The registry receives a factory, so a new screen object is made per call and no state
    // carries over from an earlier one through its members.
    ScreenRegistry::instance().add(PATH, [] { return new MathRunnerGame; });
}

namespace {
// Numbers the screen objects of this process from 1, in order of construction.
int next_instance() {
    static int openings = 0;
    return ++openings;
}
}  // namespace

// Only the name, the direction and the number are set here; services, sizes and views wait for
// ready().
MathRunnerGame::MathRunnerGame(QWidget* parent) : Screen(parent), _instance(next_instance()) {
    setObjectName(QStringLiteral("MathRunnerGame"));
    setLayoutDirection(Qt::RightToLeft);
}

MathRunnerGame::~MathRunnerGame() {
    // qApp is null once the application object is gone, which can happen before a late destruction
    // of this screen.
    if (qApp) qApp->removeEventFilter(this);
}

// Turns design units into whole pixels with the factor from ready(), so it gives useful sizes only
// after that step. With _u = 1.28, px(12) is 15.36, rounded to 15.
int MathRunnerGame::px(double units) const { return int(std::lround(units * _u)); }

void MathRunnerGame::ready() {
    // 1. The unit: the viewport against a phone's width (280-390) and a phone's height.
    const QWidget* view = window() ? window() : this;
    // The width is clamped so that a phone 280 to 390 wide gets a ratio of exactly 1, and the
    // lower of the two ratios wins so that nothing outgrows the shorter side. 360 × 800 gives
    // min(1, 0.95), raised to 1; 1920 × 1080 gives min(4.92, 1.28) = 1.28. The floor of 1 keeps
    // text from shrinking on small screens.
    const double w = std::clamp(double(view->width()), 280.0, 390.0);
    _u = std::max(1.0, std::min(view->width() / w, view->height() / 844.0));
    // 2. Swipes and the stage are ours: the app-wide pinch zoom leaves this screen alone.
    Node::add_to_group(this, ZoomController::NO_ZOOM_GROUP);
    // 3.
    if (const QString family = loaded_family(); !family.isEmpty()) {
        // Set before any view is built, because the builders start from font() and change just the
        // pixel size.
        QFont f = font();
        f.setFamily(family);
        setFont(f);
    }
    // 4.
    if (auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"))) {
        // Without the filter service both fields keep the values they had, and the availability
        // test below works on those.
        _year = filter->current_year();
        _stream = filter->current_filiere();
    }
    _context = _year + QLatin1Char('/') + _stream;
    // 5. Keys are read screen-wide, whichever control has the focus.
    qApp->installEventFilter(this);
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        // A resume leaves a paused run paused: the learner resumes it.
        connect(lifecycle, &AppLifecycle::app_paused, this, [this] { _suspend_run(); });
        connect(lifecycle, &AppLifecycle::app_resumed, this, [] {});
    }
    FrameClock::instance().on_frame(this, [this](double delta) { _update(delta); });
    // 6.
    collection.load_state();
    // 7.
    if (!MathRunnerModel::available(_year, _stream)) _unavailable();
    else _lobby();
}

// The common gate for presses: false once the screen is being left or while the app is in the
// background. With no lifecycle service the app counts as being in front.
bool MathRunnerGame::_can_act() const {
    if (_closing) return false;
    const auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"));
    return !lifecycle || !lifecycle->is_backgrounded();
}

// --- builders --------------------------------------------------------------------------------

QLabel* MathRunnerGame::_label(const QString& text, double size) {
    auto* label = new QLabel(text);
    // Plain text keeps Qt from reading a text with angle brackets as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left widget Qt mirrors AlignRight to the left edge; AlignAbsolute switches
    // that off, so the text really sits on the right.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    QFont f = font();
    // Qt refuses a pixel size of zero or less, hence the floor of 1.
    f.setPixelSize(std::max(1, px(size)));
    label->setFont(f);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ink());
    label->setPalette(colours);
    return label;
}

// Returns a button without a parent; the layout it is added to adopts it. The action runs through
// the guard at the end, so callers need not test for a replaced view or a closing screen
// themselves.
KitButton* MathRunnerGame::_button(const QString& text, std::function<void()> action, bool primary) {
    auto* button = new KitButton(text);
    button->set_autowrap(true);
    button->setMinimumSize(px(48), px(48));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QColor accent = Palette::C_PRIMARY;
    const QColor fill = primary ? accent : surface();
    const QColor border = primary ? accent.darker(120) : (light() ? QColor(0xC9, 0xD3, 0xE6) : QColor(0x34, 0x42, 0x60));
    // The states share one corner radius and padding and differ in fill and border, so the
    // lettering does not shift with hover or press.
    auto box = [&](const QColor& bg, int border_width, const QColor& edge) {
        StyleBox b;
        b.bg_color = bg;
        b.border_color = edge;
        b.set_border_width_all(border_width);
        b.set_corner_radius_all(px(12));
        b.set_content_margin_all(px(8));
        return b;
    };
    // Pressed and hovered: a primary button darkens, a secondary one lightens, by a tenth.
    const QColor shaded = primary ? fill.darker(110) : (light() ? fill.darker(104) : fill.lighter(110));
    Themes::set_stylebox_override(button, QStringLiteral("normal"), box(fill, px(1), border));
    Themes::set_stylebox_override(button, QStringLiteral("hover"), box(shaded, px(1), border));
    Themes::set_stylebox_override(button, QStringLiteral("pressed"), box(shaded, px(1), border));
    Themes::set_stylebox_override(button, QStringLiteral("focus"), box(fill, px(3), Palette::C_ACCENT));
    Themes::set_stylebox_override(button, QStringLiteral("disabled"), box(fill, px(1), border));
    const QColor lettering = primary ? QColor(Qt::white) : ink();
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(button, QString::fromLatin1(name), lettering);
    Themes::set_color_override(button, QStringLiteral("font_disabled_color"),
                               look() ? look()->text_mute() : Palette::C_MUTE_L);
    Themes::set_font_size_override(button, QStringLiteral("font_size"), px(16));
    QFont f = font();
    f.setPixelSize(px(16));
    button->setFont(f);
    // Remembers the view this button belongs to. _shell() raises _nonce before it builds, and an
    // old button lives on until the event loop frees it; a click that still arrives there finds
    // the numbers unequal and is dropped.
    const int built_under = _nonce;
    connect(button, &QAbstractButton::clicked, this, [this, built_under, action = std::move(action)] {
        if (built_under != _nonce || !_can_act()) return;
        action();
    });
    return button;
}

MathTeXLabel* MathRunnerGame::_formula(const QString& source, double size) {
    auto* label = new MathTeXLabel;
    label->font_size = std::max(6, px(size));
    label->set_color(ink());
    // Presses and swipes pass through the formula to the widget beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The dollar signs are added here, so callers hand over the bare formula.
    label->set_source(QLatin1Char('$') + source + QLatin1Char('$'));
    return label;
}

void MathRunnerGame::_clear_scroll(QScrollArea* scroll) {
    // The view's own colour shows through: a scroll area paints the system's grey otherwise.
    scroll->setFrameShape(QFrame::NoFrame);
    // Hands the inner widget's size to the scroll area. RunnerPage sizes its page itself, so
    // _shell() has to switch this off again after the call.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns background filling on for the widget it receives, so this has
    // to run after setWidget(); called earlier, it would find no widget and the grey would come
    // back.
    if (QWidget* inner = scroll->widget()) inner->setAutoFillBackground(false);
}

QWidget* MathRunnerGame::_banner() {
    auto* banner = new RunnerBanner;
    banner->setObjectName(QStringLiteral("RunnerBanner"));
    banner->setMinimumHeight(px(130));
    return banner;
}

// column may be null when the caller does not need the layout at once; the custom mix box is made
// that way and its layout is fetched later through layout().
QWidget* MathRunnerGame::_list(const QString& name, double spacing, QVBoxLayout** column) {
    auto* host = new QWidget;
    host->setObjectName(name);
    auto* list = new QVBoxLayout(host);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(spacing));
    if (column) *column = list;
    return host;
}

// Unlike _list(), this writes to column without a test, so a valid pointer is required.
QWidget* MathRunnerGame::_panel(QVBoxLayout** column) {
    auto* panel = new RunnerPanel(px(12), surface());
    auto* list = new QVBoxLayout(panel);
    list->setContentsMargins(px(10), px(10), px(10), px(10));
    list->setSpacing(px(6));
    *column = list;
    return panel;
}

QComboBox* MathRunnerGame::_selector(double height) {
    auto* box = new RTLOptionButton;
    box->setMinimumHeight(px(height));
    // A long item is clipped rather than widening the column.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    // Ignored lets the layout alone decide the width, whatever the items' texts would ask for.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const QColor edge = light() ? QColor(0xC9, 0xD3, 0xE6) : QColor(0x34, 0x42, 0x60);
    // The first arg() call fills %1 to %3 in one go; each later one fills the lowest number left,
    // so the order of the calls must match radius, padding, font size. At a unit of 1 they become
    // 12, 8 and 16 pixels.
    box->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: %4px;"
                                      " padding: 0 %5px; font-size: %6px; }"
                                      " QComboBox QAbstractItemView { color: %1; background: %2; font-size: %6px; }")
                           .arg(ink().name(), surface().name(), edge.name())
                           .arg(px(12))
                           .arg(px(8))
                           .arg(px(16)));
    QFont f = font();
    f.setPixelSize(px(16));
    box->setFont(f);
    // The drop-down list is a widget of its own, so it is given the font as well.
    box->view()->setFont(f);
    box->view()->setTextElideMode(Qt::ElideRight);
    return box;
}

// Returns the check box, since that is what callers read later, although the widget to place is
// the row around it. The row has no parent yet: the caller must fetch it from the "runner_row"
// property and add that to a layout, or the text is left behind.
QCheckBox* MathRunnerGame::_switch(const QString& text, bool on, double height) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(8));
    auto* box = new QCheckBox(row);
    box->setChecked(on);
    box->setAccessibleName(text);
    box->setMinimumSize(px(28), px(28));
    auto* words = new RunnerSwitchText(text, box);
    words->setWordWrap(true);
    words->setTextFormat(Qt::PlainText);
    words->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    words->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont f = font();
    f.setPixelSize(px(16));
    words->setFont(f);
    QPalette colours = words->palette();
    colours.setColor(QPalette::WindowText, ink());
    words->setPalette(colours);
    row->setMinimumHeight(px(height));
    line->addWidget(box, 0, Qt::AlignVCenter);
    line->addWidget(words, 1);
    // Stored as a plain QObject pointer so that value<QObject*>() finds the same type again;
    // readers cast it back to QWidget. The property does not own the row.
    box->setProperty("runner_row", QVariant::fromValue(static_cast<QObject*>(row)));
    return box;
}

// Empties a container but keeps its layout, so the same box can be filled again:
// _question_mode_set() does so with the custom mix and _shell() with the whole screen. Null is
// accepted.
void MathRunnerGame::_clear(QWidget* box) {
    if (!box) return;
    // Out of sight at once, freed after the press that asked for it has returned.
    for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Detaching takes the child out of the container at once, so old and new contents do not
        // mix while deletion is pending.
        child->setParent(nullptr);
        child->deleteLater();
    }
    // Spacers and nested layouts are no widgets and would survive the loop above; left in place
    // they would add gaps to the next contents.
    if (QLayout* layout = box->layout())
        while (QLayoutItem* item = layout->takeAt(0)) delete item;
}

// Starts each view. With scrolling, the header stays put, body receives the list inside the scroll
// area, and the returned column lets the caller pin widgets below it. Without scrolling, the whole
// frame sits in a RunnerPage and body is left untouched, so callers start it as null.
QVBoxLayout* MathRunnerGame::_shell(bool scrolling, QVBoxLayout** body, double spacing) {
    // 1. The view's state.
    _wardrobe_open = false;
    // Raised before the first _button() call below, so that the new header already carries the new
    // number while handlers of the old view fall out of date.
    ++_nonce;
    // The widgets behind these pointers are about to be queued for deletion. Nulling them here
    // keeps later code from reaching a dead widget; a new member that points into a view belongs
    // in this list too.
    stats = nullptr;
    stage = nullptr;
    viewport_3d = nullptr;
    world = nullptr;
    toast = nullptr;
    _question_scroll = nullptr;
    question_box = nullptr;
    _advance = nullptr;
    actions = nullptr;
    _pause_button = nullptr;
    lane_buttons.clear();
    _launch_button = nullptr;
    _styled_lane = -1;
    _styled_light = false;
    _recovery_buttons.clear();
    _recovery_note = nullptr;
    _dragging = false;
    _drag_index = -2;
    _play_mode = _question_mode = _topic = _stage_list = _mission = _companion = nullptr;
    _custom_box = nullptr;
    _custom_switches.clear();
    _hint = nullptr;
    _start = nullptr;
    _speed_switch = _ghost_switch = _calm_switch = nullptr;
    _challenge_note = nullptr;
    _adventure_items.clear();
    pause_layer = nullptr;
    _resume_remaining = 0.0;
    _wardrobe_select = nullptr;
    _wardrobe_world = nullptr;
    _wardrobe_viewport = nullptr;
    _wardrobe_title = _wardrobe_rule = _wardrobe_notice = nullptr;
    _wardrobe_use = nullptr;
    // 2. Every element of the previous view.
    if (_hud) {
        // Where _clear() below meets the same widget again, the second deleteLater() does no harm:
        // Qt deletes the object once.
        _hud->hide();
        _hud->deleteLater();
        _hud = nullptr;
    }
    // Made for the first view and reused afterwards, as _clear() leaves the layout itself
    // standing.
    if (!layout()) {
        auto* whole = new QVBoxLayout(this);
        whole->setContentsMargins(0, 0, 0, 0);
    }
    _clear(this);
    // 3.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background());
    setPalette(colours);
    _frame = new QWidget;
    _frame->setObjectName(QStringLiteral("RunnerFrame"));
    if (scrolling) {
        layout()->addWidget(_frame);
    } else {
        // A phone too short for every least height scrolls the whole view rather than pile it up.
        auto* page = new RunnerPage;
        page->setObjectName(QStringLiteral("RunnerPage"));
        page->hold(_frame);
        _clear_scroll(page);
        // Undoes what _clear_scroll() has just switched on; RunnerPage::fit() must stay in charge
        // of the height.
        page->setWidgetResizable(false);
        layout()->addWidget(page);
    }
    // 4. The margins, with the phone's safe area.
    int top = px(12), bottom = px(12);
    if (auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        // The insets are in the viewport's own pixels already.
        top += int(std::lround(safe->top_inset()));
        bottom += int(std::lround(safe->bottom_inset()));
    }
    auto* column = new QVBoxLayout(_frame);
    column->setContentsMargins(px(12), top, px(12), bottom);
    column->setSpacing(px(spacing));
    // 5. The header.
    auto* header = new QHBoxLayout;
    header->setSpacing(px(8));
    KitButton* back = _button(QStringLiteral("رجوع"), [] {
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
    });
    back->setObjectName(QStringLiteral("RunnerBackButton"));
    back->set_autowrap(false);
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Measured with the button's own font, because wrapping is off and the width is fixed. At a
    // unit of 1, a text 41.3 wide needs 42 + 24 = 66 and gets the least width of 80; one 70.2 wide
    // gets 71 + 24 = 95.
    const double text_width = QFontMetricsF(back->font()).horizontalAdvance(back->text());
    back->setMinimumWidth(std::max(px(80), int(std::ceil(text_width)) + px(24)));
    header->addWidget(back);
    QLabel* title = _label(QStringLiteral("Math Runner"), 23);
    title->setObjectName(QStringLiteral("RunnerTitle"));
    header->addWidget(title, 1);
    column->addLayout(header);
    // 6.
    if (scrolling) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("RunnerScroll"));
        QVBoxLayout* list = nullptr;
        QWidget* inner = _list(QStringLiteral("RunnerBody"), 12, &list);
        scroll->setWidget(inner);
        _clear_scroll(scroll);
        column->addWidget(scroll, 1);
        if (body) *body = list;
    }
    return column;
}

// --- the notice and the lobby ----------------------------------------------------------------

void MathRunnerGame::_unavailable() {
    // Takes the lobby's place when the model has nothing for this year and stream. No model run is
    // started, and the ways on are the home button and the header's back button.
    model.phase = MathRunnerModel::MENU;
    QVBoxLayout* body = nullptr;
    _shell(true, &body);
    QLabel* notice = _label(
        QStringLiteral("هذه اللعبة متاحة في سياق تعلّم مدعوم. اختر مسار تعلّم آخر من القائمة الرئيسية."), 18);
    notice->setObjectName(QStringLiteral("RunnerNotice"));
    body->addWidget(notice);
    KitButton* home = _button(QStringLiteral("العودة إلى الألعاب"), [this] { _leave_home(); }, true);
    home->setObjectName(QStringLiteral("RunnerNoticeHome"));
    body->addWidget(home);
    body->addStretch(1);
}

// Builds the menu with the handlers connected late, then applies the default choices by direct
// calls. Widgets outside the scrolling body, the hint and the start button, go into the outer
// column and stay in sight while the options scroll.
void MathRunnerGame::_lobby() {
    _competitive = false;
    model.phase = MathRunnerModel::MENU;
    QVBoxLayout* body = nullptr;
    QVBoxLayout* column = _shell(true, &body);
    // Notes the widget for _play_mode_changed() and hands it back, so the call can wrap the
    // argument of addWidget(). _shell() emptied the list beforehand, so no widget of an earlier
    // lobby is in it.
    auto adventure_only = [this](QWidget* item) {
        _adventure_items.push_back(item);
        return item;
    };
    // Finds the row that _switch() built around a box.
    auto row_of = [](QCheckBox* box) { return qobject_cast<QWidget*>(box->property("runner_row").value<QObject*>()); };

    body->addWidget(_banner());
    body->addWidget(_label(QStringLiteral("اركض بفكرك. اصنع رقمك!"), 24));
    body->addWidget(_label(QStringLiteral("ثلاثة مسارات • ٣ مراحل • لعب بلا إنترنت"), 14));
    body->addWidget(_label(QStringLiteral("مغامرة الجزر أم تحدّي رقمك؟ اختر موضوعك، اقرأ براحتك ثم انطلق!"), 16));
    KitButton* wardrobe = _button(_wardrobe_button_text(true), [this] { _wardrobe(); });
    wardrobe->setObjectName(QStringLiteral("RunnerWardrobeButton"));
    body->addWidget(wardrobe);

    _play_mode = _selector(52);
    _play_mode->setObjectName(QStringLiteral("RunnerPlayMode"));
    // The handlers and _start_pressed() go by position, 0 for the adventure and 1 for the
    // challenge, so reordering these items changes their meaning.
    _play_mode->addItem(QStringLiteral("مغامرة الجزر — مهمات ورفيق"), 0);
    _play_mode->addItem(QStringLiteral("تحدّي الرقم القياسي — أفضل ظل محلي"), 1);
    body->addWidget(_play_mode);
    _question_mode = _selector(48);
    _question_mode->setObjectName(QStringLiteral("RunnerQuestionMode"));
    _question_mode->addItem(QStringLiteral("سباق الحساب السريع"), 0);
    _question_mode->addItem(QStringLiteral("مغامرة المواضيع"), 1);
    body->addWidget(_question_mode);
    _topic = _selector(48);
    _topic->setObjectName(QStringLiteral("RunnerTopic"));
    body->addWidget(_topic);
    _stage_list = _selector(48);
    _stage_list->setObjectName(QStringLiteral("RunnerStage"));
    body->addWidget(adventure_only(_stage_list));
    body->addWidget(adventure_only(_label(QStringLiteral("جهّز رحلتك — مكافآت لعب فقط"), 18)));
    _mission = _selector(52);
    _mission->setObjectName(QStringLiteral("RunnerMission"));
    // The position of the chosen text goes to quest.reset() as the mission number; the companion
    // list below feeds equip_companion() the same way.
    for (const char* text : {"مهمة: كنز العملات", "مهمة: شرارة السلسلة", "مهمة: قفزة المستكشف"})
        _mission->addItem(QString::fromUtf8(text));
    body->addWidget(adventure_only(_mission));
    _companion = _selector(52);
    _companion->setObjectName(QStringLiteral("RunnerCompanion"));
    _companion->addItem(QStringLiteral("رفيق: درع — يحمي من اصطدام واحد"));
    _companion->addItem(QStringLiteral("رفيق: مغناطيس — يجذب ٥ عملات بعيدة"));
    body->addWidget(adventure_only(_companion));
    body->addWidget(adventure_only(_label(
        QStringLiteral("أنجز المهمة مع إجابة صحيحة واحدة على الأقل لفتح كنز +١٢٠ نقطة. بعد الخطأ: بوابة تعويض اختيارية "
                       "+٢٠ نقطة. لا تتغير نتيجة السؤال أو XP."),
        14)));
    _custom_box = _list(QStringLiteral("RunnerCustomMix"), 6);
    body->addWidget(_custom_box);

    // Has to exist before _question_mode_set() runs below, since that clears and hides it.
    _hint = _label(QString(), 14);
    _hint->setObjectName(QStringLiteral("RunnerHint"));
    _hint->hide();
    column->addWidget(_hint);

    // setCurrentIndex() does not emit activated(), the signal the lobby listens to, so the topic
    // and stage lists are filled by the explicit call.
    _question_mode->setCurrentIndex(1);
    _question_mode_set(1);

    _start = _button(QStringLiteral("ابدأ المغامرة"), [this] { _start_pressed(); }, true);
    _start->setObjectName(QStringLiteral("RunnerStart"));
    column->addWidget(_start);

    _speed_switch = _switch(QStringLiteral("سرعة أعلى (اختياري)"), false);
    _speed_switch->setObjectName(QStringLiteral("RunnerSpeed"));
    body->addWidget(adventure_only(row_of(_speed_switch)));

    QVBoxLayout* note = nullptr;
    _challenge_note = _list(QStringLiteral("RunnerChallengeNote"), 8, &note);
    note->addWidget(_label(QStringLiteral("تحدٍّ واحد. شروط متساوية."), 20));
    note->addWidget(_label(
        QStringLiteral("٦ أسئلة متقدمة ثابتة لكل اختيار مواضيع • سرعة ثابتة • بلا رفيق أو تعويض. القراءة بلا مؤقّت."), 16));
    note->addWidget(_label(
        QStringLiteral("كل إجابة صحيحة: ١٠٠٠ نقطة. التحكّم: حتى ٥٠ لكل سؤال. أفضل سلسلة: حتى ١٠٠ إضافية. الدقة أولًا!"), 14));
    note->addWidget(_label(QStringLiteral("تسابق مع تسجيل أفضل أدائك على هذا الجهاز عند الموضع نفسه؛ ليس لاعبًا آخر ولا "
                                          "سباقًا عبر الإنترنت. لا ظل قبل إكمال أول محاولة."),
                           14));
    _ghost_switch = _switch(QStringLiteral("إظهار أفضل ظل محلي"), true);
    _ghost_switch->setObjectName(QStringLiteral("RunnerGhost"));
    note->addWidget(row_of(_ghost_switch));
    body->addWidget(_challenge_note);

    // Battery saver presets the switch; _start_pressed() looks at the setting again.
    const bool saver = profile() && profile()->battery_saver();
    _calm_switch = _switch(QStringLiteral("حركة هادئة (مؤثرات أقل)"), saver);
    _calm_switch->setObjectName(QStringLiteral("RunnerCalm"));
    body->addWidget(row_of(_calm_switch));

    for (const char* help :
         {"افتح بوابات المعرفة: احتمالات، إحصاء، هندسة ومواضيع أخرى. اجمع العملات واصنع سلسلة ذكية؛ كل محاولة تقرّبك من "
          "الكنز.",
          "اجمع العملات، أنجز هدفًا إضافيًا، وابنِ سلسلة إجابات صحيحة لنقاط لعب أكثر. الأهداف اختيارية ولا تزيد XP.",
          "اسحب يمينًا ويسارًا لتغيير المسار، للأعلى للقفز، وللأسفل للانزلاق.",
          "الأزرار بديل للسحب. على الحاسوب: الأسهم، ومسافة للقفز. الاصطدام لا ينهي الجولة؛ يمكنك التعلم والمحاولة حتى "
          "النهاية.",
          "علامة ↑ تعني القفز، و↓ تعني الانزلاق. تجاوز الحاجز بمهارة لتحصل على عملتين إضافيتين، أو غيّر المسار بأمان. آخر "
          "المقطع مخصّص للإجابة بلا عوائق.",
          "القراءة بلا مؤقّت. الأسهم للحركة، والمفاتيح 1 و2 و3 لاختيار المسار. التحدّي يحافظ على سرعة ثابتة."})
        body->addWidget(_label(QString::fromUtf8(help), 14));
    body->addStretch(1);

    // The selectors get the same guard as the buttons: a choice arriving after the view was
    // replaced, or while the app is in the background, is ignored.
    const int built_under = _nonce;
    connect(_play_mode, qOverload<int>(&QComboBox::activated), this, [this, built_under](int mode) {
        if (built_under == _nonce && _can_act()) _play_mode_changed(mode);
    });
    connect(_question_mode, qOverload<int>(&QComboBox::activated), this, [this, built_under](int mode) {
        if (built_under == _nonce && _can_act()) _question_mode_set(mode);
    });
    connect(_topic, qOverload<int>(&QComboBox::activated), this, [this, built_under](int) {
        if (built_under == _nonce && _can_act()) _topic_changed();
    });
    // Comes last because it needs the complete _adventure_items list, the challenge note and the
    // start button.
    _play_mode->setCurrentIndex(0);
    _play_mode_changed(0);
}

// Hides the other mode's widgets without removing them, so their choices survive switching back
// and forth and can still be read at the start.
void MathRunnerGame::_play_mode_changed(int mode) {
    for (QWidget* item : _adventure_items) item->setVisible(mode == 0);
    _challenge_note->setVisible(mode == 1);
    _start->setText(mode == 1 ? QStringLiteral("ابدأ التحدّي") : QStringLiteral("ابدأ المغامرة"));
}

// Rebuilds what depends on the kind of question: topics, custom mix switches and stages. The topic
// and the mix choices are reset, because an index into one list of topics need not mean the same
// in the other.
void MathRunnerGame::_question_mode_set(int mode) {
    const bool reflex = mode == 0;
    _topic->clear();
    _topic->addItem(QStringLiteral("مفاجآت من كل المواضيع"), SURPRISE);
    const QStringList& topics = MathRunnerModel::topics_for(_year, reflex);
    // The topic's number is kept as item data, since the surprise entry shifts the rows: topic 0
    // stands in row 1. SURPRISE and CUSTOM_MIX share that data field and so must differ from every
    // topic index.
    for (int i = 0; i < topics.size(); ++i) _topic->addItem(topics[i], i);
    _topic->addItem(QStringLiteral("مزيجي الخاص — أختار عدة مواضيع"), CUSTOM_MIX);
    _topic->setCurrentIndex(0);

    _clear(_custom_box);
    // Emptied together with the box, as the switches it points to have just been queued for
    // deletion.
    _custom_switches.clear();
    // The cast holds because _list() gave this box a QVBoxLayout and _clear() does not replace it.
    auto* mix = static_cast<QVBoxLayout*>(_custom_box->layout());
    mix->addWidget(_label(QStringLiteral("اختر بوابات مغامرتك"), 16));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(6));
    // Both buttons walk the member list at the time of the press, so they reach the switches
    // created further down.
    buttons->addWidget(_button(QStringLiteral("تحديد الكل"), [this] {
        for (QCheckBox* box : _custom_switches) box->setChecked(true);
    }));
    buttons->addWidget(_button(QStringLiteral("مسح الاختيار"), [this] {
        for (QCheckBox* box : _custom_switches) box->setChecked(false);
    }));
    mix->addLayout(buttons);
    for (int i = 0; i < topics.size(); ++i) {
        QCheckBox* box = _switch(topics[i], false, 48);
        box->setObjectName(QStringLiteral("RunnerMixTopic%1").arg(i));
        _custom_switches.push_back(box);
        mix->addWidget(qobject_cast<QWidget*>(box->property("runner_row").value<QObject*>()));
    }
    // The topic was reset to the surprise entry, which needs no switches; _topic_changed() shows
    // them when the custom mix is picked.
    _custom_box->hide();
    _hint->clear();
    _hint->hide();
    _fill_stages(reflex);
}

void MathRunnerGame::_topic_changed() {
    // Goes by the item data, as the row of the custom mix moves with the number of topics.
    _custom_box->setVisible(_topic->currentData().toInt() == CUSTOM_MIX);
    _hint->clear();
    _hint->hide();
}

void MathRunnerGame::_fill_stages(bool reflex) {
    _stage_list->clear();
    const QVariantMap progress = profile() ? profile()->game_progress() : QVariantMap();
    for (int n = 1; n <= 3; ++n) {
        const QString id = MathRunnerModel::stage_id(_year, reflex, n);
        const bool open = MathRunnerModel::stage_unlocked(progress, _year, reflex, n);
        const int stars = profile() ? profile()->game_stars(id) : 0;
        // A locked stage reads as locked whatever its stars. An open one with two stars shows
        // "★★", and an open one with none shows the word for start.
        const QString last = !open ? QStringLiteral("مقفلة") : stars > 0 ? QString(stars, QChar(0x2605)) : QStringLiteral("ابدأ");
        _stage_list->addItem(QStringLiteral("%1 • %2/%3 • %4")
                                 .arg(MathRunnerModel::adventure_name(n))
                                 .arg(MathRunnerModel::STAGE_TARGETS[std::size_t(n - 1)])
                                 .arg(MathRunnerModel::STAGE_COUNTS[std::size_t(n - 1)])
                                 .arg(last));
        // A disabled row cannot be picked from the list. Should the model be of another type, the
        // cast gives null and the row stays selectable; _begin_stage() checks the lock itself.
        if (!open)
            if (auto* item = qobject_cast<QStandardItemModel*>(_stage_list->model())) item->item(n - 1)->setEnabled(false);
    }
    _stage_list->setCurrentIndex(0);
}

// Reads the lobby into the _run_ fields before a new view drops the widgets. A topic choice ends
// in one of two forms: a single topic keeps its index in _run_topic with _run_topics empty, while
// a mix or a surprise sets _run_topic to -1 and lists the indices.
void MathRunnerGame::_start_pressed() {
    _selected_stage = _stage_list->currentIndex() + 1;
    _run_topic = _topic->currentData().toInt();
    _run_topics.clear();
    const bool reflex = _question_mode->currentIndex() == 0;
    if (_run_topic == CUSTOM_MIX) {
        // Switches were added in topic order, so a switch's position is its topic's index: ticking
        // the first and the fourth gives {0, 3}.
        for (int i = 0; i < int(_custom_switches.size()); ++i)
            if (_custom_switches[std::size_t(i)]->isChecked()) _run_topics.push_back(i);
        // An empty mix stays in the lobby with a hint. The fields written so far do no harm, as
        // the next press sets them again.
        if (_run_topics.empty()) {
            _hint->setText(QStringLiteral("اختر موضوعًا واحدًا على الأقل لنفتح البوابة!"));
            _hint->show();
            return;
        }
        _run_topic = -1;
    } else if (_run_topic == SURPRISE) {
        _run_topic = -1;
        const int count = int(MathRunnerModel::topics_for(_year, reflex).size());
        for (int i = 0; i < count; ++i) _run_topics.push_back(i);
    }
    // An empty selector reports -1, which becomes the first choice.
    _run_mission = std::max(0, _mission->currentIndex());
    _run_companion = std::max(0, _companion->currentIndex());
    _run_normal = _speed_switch->isChecked();
    _run_reflex = reflex;
    // Battery saver wins: while it is on, motion is calm even with the switch turned off.
    _calm_motion = (profile() && profile()->battery_saver()) || _calm_switch->isChecked();
    _show_ghost = _ghost_switch->isChecked();
    if (_play_mode->currentIndex() == 1) _begin_challenge();
    else _begin_stage(_selected_stage);
}

void MathRunnerGame::_begin_stage(int number) {
    const QVariantMap progress = profile() ? profile()->game_progress() : QVariantMap();
    // Tested before anything is changed, so a refused stage leaves the current view and run state
    // as they are.
    if (!MathRunnerModel::stage_unlocked(progress, _year, _run_reflex, number)) return;
    _competitive = false;
    // Both kinds of run raise this number and clear the collection's result with it, so an outcome
    // left from the run before is not taken for this one's.
    ++_collection_serial;
    _collection_applied = false;
    _collection_result.clear();
    _missed_topics.clear();
    _selected_stage = number;
    // A new deck every run: the seed is the monotonic clock in microseconds.
    model.start_stage(_year, Clock::instance().monotonic_us(), number, _run_topic, _run_normal, _run_reflex, _run_topics);
    _xp = 0;
    _result.clear();
    // The _last_ fields go back to zero with each new run, so totals of the previous one are not
    // compared with the new model's counts.
    _last_hits = _last_coins = _last_dodges = 0;
    model.enable_gamefeel();
    _last_skill_coins = 0;
    model.equip_companion(_run_companion);
    // Follows start_stage() and equip_companion(), so the quest is given the model of the new run
    // with its companion set.
    quest.reset(_run_mission, model);
    _last_shields = _last_magnet = 0;
    // Last, since it leaves the lobby: the play view is built from a model and fields that are
    // already complete.
    _build_play();
}

void MathRunnerGame::_begin_challenge() {
    // A copy, so the learner's choice in _run_topics stays as it was. It is empty just for a
    // single topic: topic 4 gives {4}. The loop over all topics covers the case where neither form
    // names one.
    std::vector<int> pool = _run_topics;
    if (pool.empty()) {
        if (_run_topic >= 0) pool.push_back(_run_topic);
        else
            for (int i = 0; i < int(MathRunnerModel::topics_for(_year, _run_reflex).size()); ++i) pool.push_back(i);
    }
    // A false answer returns before any field of this screen is reset, and the lobby stays up.
    if (!challenge.begin(model, _year, _run_reflex, pool)) return;
    ++_collection_serial;
    _collection_applied = false;
    _collection_result.clear();
    _missed_topics.clear();
    // Set after begin() has succeeded. The mission, companion and speed picked in the lobby are
    // not passed on, which keeps the conditions equal as the challenge note promises.
    _competitive = true;
    _xp = 0;
    _result.clear();
    _last_hits = _last_coins = _last_dodges = _last_skill_coins = _last_shields = _last_magnet = 0;
    // Replaced by an empty question, so one kept from an earlier run does not carry over into the
    // challenge.
    _recovery = RunnerQuestion();
    _build_play();
}

void MathRunnerGame::_leave_home() {
    // Set first: from here on _can_act() is false, and further presses do nothing while the scene
    // changes.
    _closing = true;
    // UIFX is known here just as a QObject, so its change_scene is looked up by name and called
    // through MetaCall. If the service or the method is absent, BackButtonManager changes the
    // scene itself.
    if (QObject* fx = Services::find(QStringLiteral("UIFX")); fx && MetaCall::has_method(fx, "change_scene"))
        MetaCall::call(fx, "change_scene", {BackButtonManager::HOME});
    else if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->change_scene(BackButtonManager::HOME, true);
}
