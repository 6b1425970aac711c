/*
 * Builds the home screen: a gradient wash, a content host that holds up to four scrollable pages,
 * and a bottom bar of four tabs. ready() sets the theme and the unit, builds the shell and selects
 * the remembered tab; _select_tab then builds a page on its first visit and shows it in place of
 * the others. A new page passes through its builder, _finish_page (grouping and scaling) and
 * _apply_page_frame (side margins by width). Sizes use _ui_unit, colours _c and the bar's height
 * _inset, so these are set before anything is built.
 */
#include "home/MainMenu.h"

#include "shell/SchoolLevelAvailability.h"
#include "look/StudyUiMetrics.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "engine/Tween.h"
#include "shell/BackButtonManager.h"
#include "look/Palette.h"
#include "shell/SafeArea.h"
#include "look/UIFX.h"
#include "look/NavIcon.h"
#include "look/SvgPicture.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumColumns.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// The position in this list is the tab number used by _ensure_page, _pages and _nav_items;
// _ICON_KINDS below follows the same order, so the two lists change together.
const QStringList kTabLabels{QStringLiteral("الدروس"), QStringLiteral("التمارين"), QStringLiteral("الشروحات"),
                             QStringLiteral("حسابي")};
const QStringList _ICON_KINDS{QStringLiteral("book"), QStringLiteral("pencil"), QStringLiteral("play"),
                              QStringLiteral("person")};

// The choice is made at the moment of the call: a colour stored from it does not follow a later
// switch between light and dark.
QColor mode(const char* dark, const char* light) { return QColor(PremiumUI::light() ? light : dark); }

// The wash behind everything: a diagonal gradient from the top-right corner.
class Backdrop : public QWidget {
public:
    Backdrop(QColor start, QColor end, QWidget* parent) : QWidget(parent), _start(start), _end(end) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // For a 400 by 800 widget the gradient runs from (400, 0) to (0, 800), so it follows the
        // widget's own diagonal at any size.
        QLinearGradient g(QPointF(width(), 0), QPointF(0, height()));
        g.setColorAt(0, _start);
        g.setColorAt(1, _end);
        p.fillRect(rect(), g);
    }

private:
    QColor _start, _end;
};

// The rounded mark behind the selected tab's icon; its opacity is animated.
class Pill : public QWidget {
public:
    Pill(QColor colour, double radius, QWidget* parent) : QWidget(parent), _colour(colour), _radius(radius) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double opacity() const { return _opacity; }
    void set_opacity(double o) {
        // The clamp keeps the alpha computed in paintEvent within range even if an animation step
        // overshoots 0 or 1.
        _opacity = std::clamp(o, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_opacity <= 0.0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = _colour;
        // Fades a copy, so _colour keeps its full strength; a colour with alpha 0.5 at opacity 0.5
        // is painted with 0.25.
        c.setAlphaF(c.alphaF() * _opacity);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(rect()), _radius, _radius);
    }

private:
    QColor _colour;
    double _radius;
    double _opacity = 0.0;
};

StyleBox flat_box(const QColor& bg, int radius) {
    StyleBox box;
    box.bg_color = bg;
    box.set_corner_radius_all(radius);
    return box;
}
}  // namespace

// A packaged icon of the style kit drawn in one colour.
QIcon hub_tinted_icon(const QString& file, const QColor& colour, int px) {
    // Few icons in few colours: each is drawn once per run.
    static QHash<QString, QIcon> drawn;
    // The colour goes into the key with its alpha, so two tints that differ only in transparency
    // get separate icons.
    const QString key = file + QLatin1Char('|') + colour.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(px);
    if (auto it = drawn.constFind(key); it != drawn.constEnd()) return *it;
    // Drawn at double size and marked with ratio 2 below: a 22 px icon has 44 by 44 pixels and
    // still measures 22 by 22 in layout.
    QPixmap pixmap(px * 2, px * 2);
    pixmap.fill(Qt::transparent);
    // This inner name hides the cache of the same name inside the block only; the insert further
    // down is on the cache again.
    if (const QImage drawn = SvgPicture::render(file, px * 2); !drawn.isNull()) {
        QPainter p(&pixmap);
        p.drawImage(0, 0, drawn);
        // SourceIn keeps the alpha of what is already painted and takes the colour from the fill,
        // so the icon's shape and soft edges survive while its own colours are replaced.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pixmap.rect(), colour);
    }
    pixmap.setDevicePixelRatio(2.0);
    QIcon icon;
    for (QIcon::Mode m : {QIcon::Normal, QIcon::Active, QIcon::Selected}) icon.addPixmap(pixmap, m);
    drawn.insert(key, icon);
    return icon;
}

// The colours are picked once, here, for the mode in force when the screen is created. The bar,
// the page texts and the cards read them from _c, so a change of mode needs a new screen.
MainMenu::MainMenu(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("MainMenu"));
    _c.page = mode("#0B1025", "#F5F7FD");
    _c.card = mode("#171E39", "#FFFFFF");
    _c.card_hi = mode("#20294C", "#F7F8FF");
    _c.stat = mode("#232B4A", "#F1F3FC");
    _c.accent = QColor("#414CBE");
    _c.accent_hi = mode("#A9B6FF", "#4855B9");
    _c.red = QColor("#E94B5F");
    _c.gold = QColor("#F2B746");
    _c.green = QColor("#28A978");
    _c.text = mode("#F5F6FF", "#172044");
    _c.mute = mode("#BBC5E0", "#596780");
    _c.border = mode("#394466", "#DDE4F2");
    _c.nav_bg = mode("#151C34", "#FFFFFF");
    _c.nav_inactive = mode("#AEB8CF", "#667085");
    _c.nav_active = mode("#C4CCFF", "#3547A6");
    _c.nav_icon_active = mode("#C4CCFF", "#394BB7");
    _c.nav_pill = mode("#343F70", "#EAEAFE");
}

MainMenu::~MainMenu() = default;

void MainMenu::ready() {
    // A level that is not open yet gets no shell: the screen only asks to go to the login. The
    // change is deferred so that it does not happen inside ready(), and both the screen and the
    // navigation service are looked up again when it runs.
    if (SchoolLevelAvailability::current_is_coming_soon(window())) {
        QPointer<MainMenu> self(this);
        FrameClock::instance().call_deferred(this, [self] {
            auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
            if (self && nav) nav->change_scene_when_free(self, SchoolLevelAvailability::LOGIN, false);
        });
        return;
    }
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) Themes::set_theme(this, palette->current_theme());
    // Has to come before _build_shell(), which multiplies the heights, margins and font sizes of
    // the bar by it.
    _ui_unit = StudyUiMetrics::scale_for(this);
    if (QObject* audio = Services::find(QStringLiteral("Audio")))
        MetaCall::call(audio, "play_music", {QStringLiteral("bgm_menu")});
    _build_shell();
    // The clamp keeps a remembered tab inside 0 to 3; _select_tab ignores an index outside that
    // range, which would leave the host without a page.
    _select_tab(std::clamp(_last_tab, 0, 3));
    _started = true;  // pages built from now on come with a tab
    // The screen holds the focus, so no tab shows its focus ring before the keyboard is used.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    // Works through method names, so the backend is optional: with no such service, or one that is
    // not configured or has no sync_now, the menu opens without a sync.
    if (QObject* backend = Services::find(QStringLiteral("Backend"))) {
        if (MetaCall::value(backend, "is_configured", {}, false).toBool() && MetaCall::has_method(backend, "sync_now"))
            MetaCall::call(backend, "sync_now");
    }
}

double MainMenu::_safe_bottom() const {
    auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    return area ? area->bottom_inset() : 0.0;
}

void MainMenu::_build_shell() {
    _backdrop = new Backdrop(mode("#0D122A", "#FAFBFF"), mode("#192242", "#EEF1FB"), this);
    _backdrop->setObjectName(QStringLiteral("PremiumBackdrop"));
    // Sends the wash to the bottom of the sibling order so that it stays behind the host and the
    // bar.
    _backdrop->lower();
    _content_host = new QWidget(this);
    _content_host->setObjectName(QStringLiteral("ContentHost"));
    _content_host->setLayoutDirection(Qt::RightToLeft);
    auto* host_grid = new QGridLayout(_content_host);
    host_grid->setContentsMargins(0, 0, 0, 0);
    // Read before the bar is built, because _build_bottom_nav() adds it to the bar's bottom
    // padding and _layout_shell() to its height.
    _inset = _safe_bottom();
    for (auto& p : _pages) p = nullptr;
    _due_text_bindings.clear();
    _build_bottom_nav();
    // Built after the screen was shown: children made now start hidden.
    _backdrop->show();
    _content_host->show();
    _bottom_nav->show();
    _layout_shell();
    QPointer<MainMenu> self(this);
    // Reads the safe area a second time after the current call has finished, so an inset that
    // changed meanwhile still reaches the bar.
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->_reapply_safe_area();
    });
}

void MainMenu::_layout_shell() {
    // resizeEvent can arrive before the shell is built, or without one when ready() has returned
    // early.
    if (!_content_host) return;
    const int nav_h = int(std::round(NAV_H * _ui_unit + _inset));
    _backdrop->setGeometry(rect());
    // The host ends exactly where the bar begins, since both use the same nav_h; the lower limit
    // of 0 covers a window shorter than the bar.
    _content_host->setGeometry(0, 0, width(), std::max(0, height() - nav_h));
    if (_bottom_nav) _bottom_nav->setGeometry(0, height() - nav_h, width(), nav_h);
}

void MainMenu::_reapply_safe_area() {
    _inset = _safe_bottom();
    if (auto* nav = qobject_cast<PanelContainer*>(_bottom_nav)) {
        if (const StyleBox* own = Themes::stylebox_override(nav, QStringLiteral("panel"))) {
            // Changes a copy of the bar's own box and sets it again, so the background and the top
            // border stay as they were. With a unit of 1.0 and an inset of 20 the bottom padding
            // becomes 26. The layout call at the end then makes the bar taller by the same inset.
            StyleBox box = *own;
            box.content_margin[StyleBox::Bottom] = 6.0 * _ui_unit + _inset;
            Themes::set_stylebox_override(nav, QStringLiteral("panel"), box);
            nav->refresh_style();
        }
    }
    _layout_shell();
}

void MainMenu::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    _layout_shell();
}

// --- pages -------------------------------------------------------------------------------------

QWidget* MainMenu::page(int tab) const { return tab >= 0 && tab < 4 ? _pages[size_t(tab)].data() : nullptr; }

QScrollArea* MainMenu::_new_page() {
    // Made hidden inside the styled window, so its widgets take the window's style sheet once, as
    // they are added, instead of all over again when the finished page is put in.
    auto* page = new QScrollArea(_content_host);
    page->hide();
    page->setLayoutDirection(Qt::RightToLeft);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    page->viewport()->setAutoFillBackground(false);
    auto* margin = new MarginContainer;
    margin->setObjectName(QStringLiteral("M"));
    margin->setAutoFillBackground(false);
    // These side margins are only the starting ones: _apply_page_frame() replaces them once the
    // page has a width, and keeps the top and bottom values.
    margin->set_margins(int(PAGE_GUTTER_MOBILE), PAGE_TOP_GAP, int(PAGE_GUTTER_MOBILE), PAGE_BOTTOM_GAP);
    auto* column = new QWidget(margin);
    // _page_column() finds the column by this name, and through it so do grouping, scaling and the
    // entry animation; renaming it here alone would make them all skip the page.
    column->setObjectName(QStringLiteral("V"));
    column->setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(SECTION_GAP);
    margin->add(column);
    page->setWidget(margin);
    margin->setAutoFillBackground(false);  // setWidget turns it on; the wash shows through
    return page;
}

// Any missing link in the chain from scroll area to margin to column gives nullptr, which
// _page_vbox() passes on; callers have to test the result.
QWidget* MainMenu::_page_column(QWidget* page) {
    auto* scroll = qobject_cast<QScrollArea*>(page);
    QWidget* margin = scroll ? scroll->widget() : nullptr;
    return margin ? qobject_cast<QWidget*>(Node::child(margin, QStringLiteral("V"))) : nullptr;
}

QVBoxLayout* MainMenu::_page_vbox(QWidget* page) {
    QWidget* column = _page_column(page);
    return column ? qobject_cast<QVBoxLayout*>(column->layout()) : nullptr;
}

void MainMenu::_ensure_page(int tab) {
    // Builds a page once: a tab that already has its page returns here, so calling this on each
    // selection costs nothing.
    if (tab < 0 || tab > 3 || _pages[size_t(tab)]) return;
    QScrollArea* built = nullptr;
    switch (tab) {
    case 0: built = _build_lessons_page(); break;
    case 1: built = _build_exercises_page(); break;
    case 2: built = _build_animations_page(); break;
    default: built = _build_profile_page(); break;
    }
    built->setObjectName(QStringLiteral("Page%1").arg(tab));
    _finish_page(built);
    // Stays hidden until _select_tab() shows it. Hidden widgets take no room in the host's grid,
    // so the single visible page fills it.
    built->hide();
    _content_host->layout()->addWidget(built);
    _pages[size_t(tab)] = built;
    // The filter watches the page for its size and the scrollbar for appearing and disappearing,
    // the two things the side margin depends on.
    built->installEventFilter(this);
    built->verticalScrollBar()->installEventFilter(this);
    QPointer<QScrollArea> guard(built);
    QPointer<MainMenu> self(this);
    // The page has no final width yet at this point, so the first framing waits; the guards cover
    // a page or menu deleted in between.
    FrameClock::instance().call_deferred(this, [self, guard] {
        if (self && guard) self->_apply_page_frame(guard);
    });
}

void MainMenu::_finish_page(QScrollArea* page) {
    // Takes up the spare height below the last item, so a short page keeps its content at the top.
    if (auto* v = _page_vbox(page)) v->addStretch(1);
    // Runs grouped before are no cards themselves; a page finished before is marked as scaled, so
    // only the items added since are scaled now.
    _group_responsive(_page_column(page));
    StudyUiMetrics::apply_legacy_tree(page, _ui_unit);
    if (QVBoxLayout* v = _page_vbox(page))
        for (int i = 0; i < v->count(); ++i)
            if (QWidget* w = v->itemAt(i)->widget()) StudyUiMetrics::apply_legacy_tree(w, _ui_unit);
}

// Replaces each run of two or more neighbouring cards or buttons by one PremiumColumns holding
// them. In a column of title, card, card, label, card, the first two cards are grouped and the
// last one stays alone. Anything else, including a stretch, which has no widget, ends a run.
void MainMenu::_group_responsive(QWidget* column) {
    auto* v = column ? qobject_cast<QVBoxLayout*>(column->layout()) : nullptr;
    if (!v) return;
    auto joins = [](QWidget* w) {
        if (!w) return false;
        // The two sound switches never join, so each keeps a row of its own and also splits the
        // run around it.
        if (qobject_cast<QAbstractButton*>(w))
            return w->objectName() != QLatin1String("MusicToggle") && w->objectName() != QLatin1String("SfxToggle");
        return qobject_cast<PanelContainer*>(w) != nullptr;
    };
    // The runs are collected first and moved afterwards, because moving widgets while walking the
    // layout would shift the positions still to be visited.
    std::vector<std::vector<QWidget*>> runs;
    std::vector<QWidget*> run;
    for (int i = 0; i < v->count(); ++i) {
        QWidget* w = v->itemAt(i)->widget();
        if (joins(w)) {
            run.push_back(w);
            continue;
        }
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
    }
    if (run.size() >= 2) runs.push_back(run);
    for (const auto& items : runs) {
        // Looked up just before the move, since earlier runs have already shortened the column.
        // With title, A, B, label, C, D, the first run goes in at 1; the column is then title,
        // columns, label, C, D, and C is found at 3 instead of 4.
        const int at = v->indexOf(items.front());
        auto* columns = new PremiumColumns(column);  // in the styled tree: moving cards in keeps their style
        columns->setObjectName(QStringLiteral("ResponsiveCards"));
        columns->setLayoutDirection(Qt::RightToLeft);
        columns->set_unit(_ui_unit);
        // The page is hidden: moved cards show with it (showing each now would lay it out for
        // nothing), and a card hidden on purpose stays hidden.
        for (QWidget* w : items) {
            v->removeWidget(w);
            w->setParent(columns);
        }
        v->insertWidget(at, columns);
    }
}

// Gives the margin for each side in pixels, for a page w wide with g kept for a scrollbar on both
// sides. On a narrow page the content takes all that the gutters leave, and the result is the
// gutter itself. On a wide one the content stops at PAGE_MAX_WIDTH and half of the remaining width
// goes to each side. unit must not be 0.
int MainMenu::page_side_margin(double w, double g, double unit) {
    const double available = std::max(0.0, w - 2.0 * g);
    // The limit is in units, not pixels: at unit 1.5 a page of 890 px counts as about 593 and gets
    // the mobile gutter, while 900 px is exactly 600 and gets the wide one.
    const double base = (w / unit < 600.0 ? PAGE_GUTTER_MOBILE : PAGE_GUTTER_WIDE) * unit;
    const double content = std::min(PAGE_MAX_WIDTH * unit, std::max(0.0, available - 2.0 * base));
    return int(std::round(std::max(base, (available - content) / 2.0)));
}

void MainMenu::_apply_page_frame(QScrollArea* page) {
    if (!page) return;
    const double w = page->width();
    // A page that has not been laid out yet is left for the next resize event.
    if (w <= 0) return;
    // Qt already keeps the scrollbar's room outside the viewport; the rule still counts it.
    const QScrollBar* bar = page->verticalScrollBar();
    const double g = bar && bar->isVisible() ? bar->minimumSizeHint().width() : 0.0;
    const int side = page_side_margin(w, g, _ui_unit);
    auto* margin = qobject_cast<MarginContainer*>(page->widget());
    if (!margin) return;
    // Setting margins can itself show or hide the scrollbar and so bring the event filter back
    // here; stopping on an unchanged value avoids needless layouts. The default of -1 matches no
    // real margin, so the first call goes through.
    if (Node::get_meta(margin, "_layout_side_margin", -1).toInt() == side) return;
    Node::set_meta(margin, "_layout_side_margin", side);
    margin->set_margins(side, margin->margin_top(), side, margin->margin_bottom());
}

bool MainMenu::eventFilter(QObject* watched, QEvent* e) {
    const auto type = e->type();
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) {
        for (const auto& p : _pages) {
            if (!p) continue;
            // For the page itself only a resize counts; for its scrollbar, showing and hiding
            // matter as well, because a visible bar adds to g.
            if (watched == p.data() && type == QEvent::Resize) _apply_page_frame(p);
            else if (watched == p->verticalScrollBar()) _apply_page_frame(p);
        }
    }
    // The event is only observed: it goes on to the base class, whose answer decides whether it is
    // delivered.
    return Screen::eventFilter(watched, e);
}

// --- builders ----------------------------------------------------------------------------------

void MainMenu::_align_rtl(QLabel* label) {
    if (!label) return;
    label->setWordWrap(true);
    label->setLayoutDirection(Qt::RightToLeft);
    // AlignLeading is mirrored with the reading direction, so for right-to-left text it means the
    // right edge; AlignRight would be mirrored to the left.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The mark U+200F put in front becomes the first strong character, which is what decides the
// direction. It is part of the label's text, so code that compares text() with the original string
// has to expect one extra invisible character. Empty text stays empty.
QLabel* MainMenu::_text(const QString& text, int size, const QColor& colour, bool bold) {
    // A line that opens with Latin ("3AS — …") still reads right to left.
    auto* label = new QLabel(text.isEmpty() || text.isRightToLeft() ? text : QChar(0x200F) + text);
    label->setTextFormat(Qt::PlainText);  // catalog rows and names are shown as written
    Themes::set_font_size_override(label, QStringLiteral("font_size"), size);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    // Inside a button a label would take the button's text role.
    label->setForegroundRole(QPalette::WindowText);
    _align_rtl(label);
    return label;
}

void MainMenu::_page_header(QVBoxLayout* v, const QString& title, const QString& subtitle) {
    auto* head = _text(PremiumUI::clean_title(title), 27, _c.text, true);
    head->setObjectName(QStringLiteral("PageTitle"));
    v->addWidget(head);
    // Without a subtitle no label is made at all, since an empty one would still add the column's
    // spacing.
    if (!subtitle.isEmpty()) {
        auto* sub = _text(subtitle, 14, _c.mute);
        sub->setObjectName(QStringLiteral("PageSubtitle"));
        v->addWidget(sub);
    }
}

void MainMenu::_section(QVBoxLayout* v, const QString& text) {
    // Adds height above the heading on top of the column's own spacing. Spacer and label are
    // neither cards nor buttons, so they also keep _group_responsive() from joining the cards of
    // two sections.
    auto* spacer = new QWidget;
    spacer->setMinimumHeight(10);
    v->addWidget(spacer);
    auto* label = _text(text, 15, _c.mute, true);
    label->setObjectName(QStringLiteral("SectionLabel"));
    v->addWidget(label);
}

namespace {
// A box layout takes the child at its end. A parent without one only becomes its parent, and the
// caller has to place it; with no parent the child is left unowned.
void add_to(QWidget* parent, QWidget* child) {
    if (!parent) return;
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) box->addWidget(child);
    else child->setParent(parent);
}
}  // namespace

QIcon hub_tinted_icon(const QString& file, const QColor& colour, int px);

QAbstractButton* MainMenu::_action_button(QWidget* parent, const QString& label, Action cb, bool gold) {
    const QString shown = PremiumUI::clean_title(label);
    auto* b = new KitButton(shown);
    b->setAccessibleName(shown);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Only the first gold button of a parent becomes primary, and the mark on the parent remembers
    // it. Of two gold buttons added to one column, the first gets the primary look and a white
    // icon, the second the ordinary look and a blue icon. Without a parent there is nowhere to
    // keep the mark, so none is primary.
    const bool primary = gold && parent && !Node::has_meta(parent, "premium_primary");
    if (primary) Node::set_meta(parent, "premium_primary", true);
    PremiumUI::button(b, 1.0, primary);
    const QColor tint = primary ? QColor(Qt::white) : mode("#92B8FF", "#3769BD");
    b->setIcon(hub_tinted_icon(PremiumUI::icon_path(PremiumUI::icon_for(shown)), tint, 22));
    // Scaled here by hand: at unit 1.5 the icon is shown at 33 px.
    const int icon_px = int(std::round(22 * _ui_unit));
    b->setIconSize(QSize(icon_px, icon_px));
    b->set_start_aligned(true, 12);
    // Kept on the button so that _lesson_row() can draw another icon in the same tint.
    b->setProperty("_tint", tint);
    QPointer<MainMenu> self(this);
    connect(b, &QAbstractButton::clicked, this, [self, cb] {
        if (self) self->_on_action_button(cb);
    });
    add_to(parent, b);
    Node::set_meta(b, "_uifx", true);
    return b;
}

QAbstractButton* MainMenu::_lesson_row(QWidget* parent, const QString& icon, const QString& title, Action cb) {
    Q_UNUSED(icon);
    // Passing false keeps a lesson row from being primary or using up its parent's one primary
    // place. The icon that was chosen from the title is then replaced by the book.
    QAbstractButton* b = _action_button(parent, title, std::move(cb), false);
    b->setIcon(hub_tinted_icon(PremiumUI::icon_path(QStringLiteral("book")), b->property("_tint").value<QColor>(), 22));
    b->setMinimumHeight(64);
    return b;
}

StyleBox MainMenu::_card_style(const QColor& bg, const QColor& border, int radius) const {
    StyleBox box;
    box.bg_color = bg;
    box.content_margin[StyleBox::Left] = box.content_margin[StyleBox::Right] = 18;
    box.content_margin[StyleBox::Top] = box.content_margin[StyleBox::Bottom] = 16;
    box.set_border_width_all(1);
    // A fully transparent border colour stands for the default one, so this style cannot be used
    // for a card without a visible border.
    box.border_color = border.alpha() == 0 ? _c.border : border;
    // Only three radii are possible: values up to INNER_RADIUS become that, values from
    // HERO_RADIUS up become that, and everything between becomes CARD_RADIUS.
    box.set_corner_radius_all(radius <= INNER_RADIUS ? INNER_RADIUS : radius >= HERO_RADIUS ? HERO_RADIUS : CARD_RADIUS);
    box.anti_aliasing = true;
    box.shadow_size = 4;
    box.shadow_offset = QPointF(0, 2);
    box.shadow_color = PremiumUI::light() ? QColor::fromRgbF(0.12f, 0.2f, 0.36f, 0.08f) : QColor(0, 0, 0, 0);
    return box;
}

// The callback runs last because it may leave this screen; nothing of the menu is used after it.
// An empty one gives just the click sound.
void MainMenu::_on_action_button(const Action& cb) {
    _click();
    if (cb) cb();
}

void MainMenu::_click() {
    if (QObject* audio = Services::find(QStringLiteral("Audio"))) MetaCall::call(audio, "play_sfx", {QStringLiteral("click")});
}

void MainMenu::_change_scene(const QString& path) {
    // A path that is not registered shows the notice and keeps the user on the menu. Otherwise
    // UIFX makes the change if it is there, and the back button service is the fallback.
    if (!ScreenRegistry::instance().exists(path)) {
        _show_coming_soon();
        return;
    }
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) {
        fx->change_scene(path);
        return;
    }
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path);
}

// --- coming-soon notice ------------------------------------------------------------------------

QWidget* MainMenu::coming_soon_notice() const {
    // The layer is hidden after use but not deleted, so a result here means it was shown at least
    // once, not that it is visible now.
    return findChild<QWidget*>(QStringLiteral("ComingSoonNotice"), Qt::FindDirectChildrenOnly);
}

void MainMenu::_show_coming_soon() {
    auto* layer = qobject_cast<Layer*>(coming_soon_notice());
    // Created on the first call and reused after that; the text's place is worked out anew each
    // time, since the window may have changed size.
    if (!layer) {
        layer = new Layer(COMING_SOON_LAYER, this);
        layer->setObjectName(QStringLiteral("ComingSoonNotice"));
        auto* text = new QLabel(COMING_SOON_TEXT, layer);
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("ComingSoonText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setLayoutDirection(Qt::RightToLeft);
        // It only tells: taps go through to the page.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        Themes::set_font_size_override(text, QStringLiteral("font_size"), int(std::round(15 * _ui_unit)));
        // The page's ink as the bubble and its card colour as the text: it stands out in either mode.
        text->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: %4px %5px; }")
                                .arg(_c.text.name(), _c.card.name())
                                .arg(int(std::round(14 * _ui_unit)))
                                .arg(int(std::round(10 * _ui_unit)))
                                .arg(int(std::round(16 * _ui_unit))));
    }
    auto* text = layer->findChild<QLabel*>(QStringLiteral("ComingSoonText"));
    const int margin = int(std::round(16 * _ui_unit));
    // At unit 1.0 a window of 400 px gives min(368, 360) = 360 and a left edge of 20; one of 320
    // px gives 288 and a left edge of 16.
    const int w = std::min(width() - 2 * margin, int(std::round(360 * _ui_unit)));
    const int h = text->heightForWidth(w);
    // The bubble sits one margin above the bar, or above the window's lower edge if there is no
    // bar.
    const int bottom = _bottom_nav ? _bottom_nav->y() : height();
    text->setGeometry((width() - w) / 2, bottom - margin - h, w, h);
    text->show();
    layer->show();
    Layer::restack(this);
    // A second press while it shows keeps it up for the full time again.
    for (FrameTimer* t : layer->findChildren<FrameTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The timers of earlier presses must go first, otherwise the oldest one would hide the
        // notice too early.
        t->stop();
        Node::queue_free(t);
    }
    QPointer<Layer> guard(layer);
    FrameTimer::once(layer, COMING_SOON_SECONDS, [guard] {
        if (guard) guard->hide();
    });
}

// --- bottom bar --------------------------------------------------------------------------------

void MainMenu::_build_bottom_nav() {
    auto* nav = new PanelContainer(this);
    nav->setObjectName(QStringLiteral("BottomNav"));
    StyleBox box;
    box.bg_color = _c.nav_bg;
    box.border_color = _c.border;
    box.border_width[StyleBox::Top] = 1;
    box.content_margin[StyleBox::Top] = 6.0 * _ui_unit;
    box.content_margin[StyleBox::Bottom] = 6.0 * _ui_unit + _inset;
    Themes::set_stylebox_override(nav, QStringLiteral("panel"), box);
    nav->refresh_style();
    auto* tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("Tabs"));
    tabs->setLayoutDirection(Qt::RightToLeft);
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _nav_items.clear();
    // Makes the next _select_tab() style all tabs at once, without animation, and not return
    // early.
    _nav_initialized = false;
    for (int i = 0; i < kTabLabels.size(); ++i) {
        NavItem item = _make_nav_item(kTabLabels[i], i);
        // The equal stretch gives the tabs the same width; with the right-to-left direction tab 0
        // stands at the right edge.
        row->addWidget(item.root, 1);
        _nav_items.push_back(item);
    }
    nav->add(tabs);
    // Only the row of tabs is scaled here, since the bar's own paddings above were already
    // multiplied by the unit.
    StudyUiMetrics::apply_legacy_tree(tabs, _ui_unit);
    _bottom_nav = nav;
}

MainMenu::NavItem MainMenu::_make_nav_item(const QString& label, int idx) {
    NavItem item;
    auto* b = new KitButton;
    b->setObjectName(QStringLiteral("NavTab%1").arg(idx));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The 12 is the bar's padding, 6 above and 6 below, so the tab fills the height that is left.
    b->setMinimumSize(48, NAV_H - 12);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolTip(label);
    b->setAccessibleName(label);
    // The button's own look is replaced state by state below: clear at rest, a faint wash under
    // the pointer and twice as strong when pressed.
    Node::set_meta(b, "_uifx", true);
    const bool light = PremiumUI::light();
    const QColor clear(0, 0, 0, 0);
    Themes::set_stylebox_override(b, QStringLiteral("normal"), flat_box(clear, 10));
    Themes::set_stylebox_override(b, QStringLiteral("disabled"), flat_box(clear, 10));
    auto wash = [light](double alpha) {
        return light ? QColor::fromRgbF(0.18f, 0.36f, 0.63f, float(alpha)) : QColor::fromRgbF(1, 1, 1, float(alpha));
    };
    Themes::set_stylebox_override(b, QStringLiteral("hover"), flat_box(wash(0.04), 10));
    Themes::set_stylebox_override(b, QStringLiteral("pressed"), flat_box(wash(0.08), 10));
    StyleBox focus = flat_box(clear, 10);
    // Only the outline is drawn, so the focus ring leaves the icon and the label uncovered.
    focus.draw_center = false;
    focus.border_color = _c.nav_active;
    focus.set_border_width_all(2);
    Themes::set_stylebox_override(b, QStringLiteral("focus"), focus);

    auto* column = new QVBoxLayout(b);
    column->setContentsMargins(0, 0, 0, 0);
    // These 2 px, like the slot's height of 34, are subtracted in the label's fixed height below;
    // changing either means changing that sum too.
    column->setSpacing(2);
    column->addStretch(1);
    const auto u = [this](double v) { return int(std::round(v * _ui_unit)); };
    auto* slot = new QWidget(b);
    // Slot, icon, pill and label all let the mouse through, so a press anywhere on the tab reaches
    // the button.
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    slot->setFixedHeight(u(34));
    Node::set_meta(slot, StudyUiMetrics::MARK, true);  // sized in units already
    auto* grid = new QGridLayout(slot);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* pill = new Pill(_c.nav_pill, 12 * _ui_unit, slot);
    pill->setFixedSize(u(52), u(34));
    auto* icon = new NavIcon(slot);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->set_icon(_ICON_KINDS.value(idx), _c.nav_inactive);
    icon->setFixedSize(u(28), u(28));
    // Pill and icon share one grid cell. The icon was created later, so it is painted on top of
    // the pill.
    grid->addWidget(pill, 0, 0, Qt::AlignCenter);
    grid->addWidget(icon, 0, 0, Qt::AlignCenter);
    column->addWidget(slot);
    auto* text = new QLabel(label, b);
    text->setTextFormat(Qt::PlainText);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAlignment(Qt::AlignCenter);
    text->setLayoutDirection(Qt::RightToLeft);
    // The Arabic face's line is taller than the room left under the pill: the label takes that
    // room, which its letters fit, instead of running up into the pill.
    text->setFixedHeight(u(NAV_H - 12 - 34 - 2));
    Themes::set_font_size_override(text, QStringLiteral("font_size"), u(14));
    Node::set_meta(text, StudyUiMetrics::MARK, true);  // sized in units already
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, _c.nav_inactive);
    text->setPalette(pal);
    text->setForegroundRole(QPalette::WindowText);
    column->addWidget(text);
    column->addStretch(1);
    QPointer<MainMenu> self(this);
    connect(b, &QAbstractButton::clicked, this, [self, idx] {
        if (self) self->_on_nav(idx);
    });
    item.root = b;
    item.icon = icon;
    item.label = text;
    item.pill = pill;
    return item;
}

void MainMenu::_style_nav_item(NavItem& item, bool selected, bool animate) {
    // A tab already in the wanted state is left alone, so selecting another tab does not restart
    // its animation.
    if (item.selected == int(selected)) return;
    item.selected = int(selected);
    // An animation still running from the last change would go on writing the old colour and
    // opacity over the new ones.
    if (item.tween) item.tween->kill();
    item.tween = nullptr;
    QFont f = item.label->font();
    f.setBold(selected);
    item.label->setFont(f);
    QPalette pal = item.label->palette();
    pal.setColor(QPalette::WindowText, selected ? _c.nav_active : _c.nav_inactive);
    item.label->setPalette(pal);
    const QColor icon_to = selected ? _c.nav_icon_active : _c.nav_inactive;
    const double pill_to = selected ? 1.0 : 0.0;
    auto* pill = static_cast<Pill*>(item.pill);
    // Used for the first selection, so the menu opens with its tab already marked.
    if (!animate) {
        item.icon->set_color(icon_to);
        pill->set_opacity(pill_to);
        return;
    }
    Tween* tween = Tween::create(item.root);
    // Colour and pill run side by side over the same 0.14 seconds; the label's weight and colour
    // have already changed at once above.
    tween->set_parallel(true);
    tween->property(item.icon, "color", icon_to, 0.14).set_ease(QEasingCurve::OutSine);
    QPointer<QWidget> pill_guard(pill);
    // Starts from the current opacity, not from 0 or 1: a tab left while its pill is at 0.6 fades
    // from 0.6 without a jump.
    tween->method(pill, [pill_guard](double o) {
        if (pill_guard) static_cast<Pill*>(pill_guard.data())->set_opacity(o);
    }, pill->opacity(), pill_to, 0.14).set_ease(QEasingCurve::OutSine);
    item.tween = tween;
}

void MainMenu::_on_nav(int idx) {
    _click();
    _select_tab(idx);
}

void MainMenu::_select_tab(int idx) {
    if (idx < 0 || idx > 3 || !_content_host) return;
    _ensure_page(idx);
    // Pressing the open tab again does nothing more, so its entry animation is not replayed.
    // isHidden() asks about the page's own state; isVisible() would also be false while a parent
    // is hidden.
    if (_nav_initialized && idx == _active && _pages[size_t(idx)] && !_pages[size_t(idx)]->isHidden()) return;
    _active = idx;
    _last_tab = idx;
    for (int i = 0; i < 4; ++i)
        if (_pages[size_t(i)]) _pages[size_t(i)]->setVisible(i == idx);
    for (int i = 0; i < int(_nav_items.size()); ++i) _style_nav_item(_nav_items[size_t(i)], i == idx, _nav_initialized);
    // Set only after the loop, which passes the old value on as the animate flag; from the second
    // selection on, the tabs fade.
    _nav_initialized = true;
    _animate_page(idx);
}

// Plays the entry effect on the first five widgets of the column. Items without a widget, such as
// the closing stretch, are not counted, and a group of cards counts as one. Without UIFX the page
// just appears.
void MainMenu::_animate_page(int idx) {
    auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"));
    QVBoxLayout* v = _page_vbox(page(idx));
    if (!fx || !v) return;
    QList<QObject*> first;
    for (int i = 0; i < v->count() && first.size() < 5; ++i)
        if (QWidget* w = v->itemAt(i)->widget()) first << w;
    fx->stagger(first, 0.04);
}
