/*
 * Builds the widgets the online screens are made of and holds the small helpers around them. A
 * screen calls page() first, and the Page it gets carries the scale by which the other builders
 * turn units into pixels. Rows go into a list() through row_card and leave it through clear or
 * placeholders. Services are looked up at each call and may be absent, in which case the helpers
 * fall back to something plainer or do nothing. latest() numbers requests so that a late reply is
 * dropped.
 */
#include "community/OnlineKit.h"

#include "cloud/BackendService.h"
#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace OnlineKit {

namespace {
UIFX* fx() { return Services::get<UIFX>(QStringLiteral("UIFX")); }
}  // namespace

// The values are positional and must follow the field order: text, muted, green, amber, card, own.
// The mode is read at the call, so colours already given to a widget don't change with it.
Colours Colours::current() {
    if (PremiumUI::light())
        return {Palette::C_TEXT_L, Palette::C_MUTE_L, QColor("#1B8A57"), QColor("#A8620A"), QColor("#FFFFFF"),
                QColor("#E6DDFF")};
    return {Palette::C_TEXT, Palette::C_MUTE, QColor("#4CD494"), QColor("#F2B746"), QColor("#1E2B45"),
            QColor("#4B3A8C")};
}

// Rounds to the nearest pixel, halves upward for positive sizes: 6 units at a scale of 1.25 are
// 7.5 and give 8.
int Page::px(double units) const { return int(std::lround(units * unit)); }

Page page(QWidget* screen, int spacing_units) {
    Page out;
    // Has to be set before the first out.px(), which would otherwise use the default scale of 1.
    out.unit = StudyUiMetrics::scale_for(screen);
    screen->setLayoutDirection(Qt::RightToLeft);
    PageKit::ScrollBody frame = PageKit::particle_page(screen, out.unit, out.px(spacing_units));
    // No bar: one appearing as a list grows narrows the column, which rewraps its lines and can
    // hide the bar again, and round; a touch page scrolls without one.
    frame.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    out.column = frame.column;
    out.body = frame.body;
    return out;
}

BackendService* backend() { return Services::get<BackendService>(QStringLiteral("Backend")); }

bool configured() {
    BackendService* b = backend();
    // False both when the service is absent and when it is present but not set up.
    return b && b->is_configured();
}

QLabel* text(const Page& page, const QString& text, int size, const QColor& colour, const QString& name, bool bold) {
    QLabel* label = PageKit::label(text, page.px(size), bold, colour);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);  // names and messages from the server are never markup
    // Ignored keeps a long line from widening the column: the label takes the width it is given,
    // and height-for-width lets it grow downward as the text wraps.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QLabel* tag(const Page& page, const QString& text, int size, const QColor& colour, const QString& name, bool bold) {
    // Qualified because the parameter `text` hides the function of that name.
    QLabel* label = OnlineKit::text(page, text, size, colour, name, bold);
    label->setWordWrap(false);
    // This replaces the whole policy, so the height-for-width flag set by text() goes too. The
    // plain-text format stays.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

KitButton* button(const Page& page, const QString& text, const QString& name, bool primary) {
    auto* b = new KitButton(text);
    b->setObjectName(name);
    PremiumUI::button(b, page.unit, primary);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumHeight(page.px(52));
    if (UIFX* f = fx()) f->bind_button(b);
    return b;
}

QLineEdit* field(const Page& page, const QString& placeholder, const QString& name, int max_length) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setLayoutDirection(Qt::RightToLeft);
    edit->setFont(PageKit::font(page.px(16)));
    edit->setMinimumHeight(page.px(48));
    // 0 keeps QLineEdit's own limit.
    if (max_length > 0) edit->setMaxLength(max_length);
    return edit;
}

QWidget* card(const Page& page, QVBoxLayout** column, bool own) {
    StyleBox box = PremiumUI::pane(page.unit, own);
    const Colours c = Colours::current();
    box.bg_color = own ? c.own : c.card;
    PageKit::Card made = PageKit::card(box, page.px(6));
    if (column) *column = made.column;
    return made.panel;
}

// The "own" property leaves a mark on the widget that can be read back later. If `list` is null or
// has no layout, the card is returned without being placed.
QWidget* row_card(const Page& page, QWidget* list, const QString& name, QVBoxLayout** column, bool own) {
    QWidget* made = card(page, column, own);
    made->setObjectName(name);
    made->setProperty("own", own);
    if (list && list->layout()) list->layout()->addWidget(made);
    return made;
}

QVBoxLayout* assignment_card(const Page& page, QWidget* list, const QVariantMap& row) {
    QVBoxLayout* column = nullptr;
    row_card(page, list, QStringLiteral("AssignmentRow"), &column);
    QString title = row.value(QStringLiteral("title")).toString();
    if (title.isEmpty()) title = DEFAULT_TITLE;
    // fill runs on the suffix alone, so a "%d" inside a title is left as it is. A missing
    // card_count reads as 0.
    column->addWidget(text(page, title + fill(QStringLiteral("  (%d بطاقة)"), {row.value(QStringLiteral("card_count")).toLongLong()}),
                           16, Colours::current().text, QStringLiteral("AssignmentTitle"), true));
    return column;
}

QWidget* list(const Page& page, const QString& name, int spacing_units) {
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(page.px(spacing_units));
    return box;
}

void set_text(QLabel* label, const QString& text, const QColor& colour) {
    if (!label) return;
    label->setText(text);
    PageKit::set_colour(label, colour);
}

void loading(QLabel* label, const QString& base) {
    if (!label) return;
    if (UIFX* f = fx()) f->loading(label, base);
    else label->setText(base);
}

// Only widgets are deleted. The layout is a child as well and must survive, since row_card adds
// the next rows to it. Deletion is immediate, so a handler of one of the rows must not call this
// while that row is still running it.
void clear(QWidget* list) {
    if (!list) return;
    const QObjectList children = list->children();  // a copy: each delete shortens the list
    for (QObject* child : children)
        if (child->isWidgetType()) delete child;
}

// Without UIFX the list is just left empty.
void placeholders(QWidget* list, int rows, double unit) {
    clear(list);
    if (UIFX* f = fx()) f->skeleton(list, rows, 46.0 * unit);
}

// Call it once for each request, as it is sent, because the call itself raises the counter. With
// requests 1 and 2 under way the counter is 2: the reply to 1 finds 1 != 2 and is dropped,
// whichever arrives first.
BackendReply<bool, const QVariantList&> latest(QObject* owner, qint64& counter,
                                               std::function<void(bool, const QVariantList&)> show) {
    const qint64 request = ++counter;
    qint64* newest = &counter;  // lives as long as owner, which the reply checks first
    return {owner, [request, newest, show](bool ok, const QVariantList& rows) {
                if (request == *newest) show(ok, rows);
            }};
}

void click() { PageKit::play_click(); }

void go_back() { PageKit::go_back(); }

// With neither service present nothing happens.
void change_scene(const QString& path) {
    if (UIFX* f = fx()) return f->change_scene(path);
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path);
}

// "%d/%d" with {3, 7} gives "3/7". Surplus numbers are ignored and surplus "%d" stay in the text.
// Each search can start from the beginning, since inserted digits never form a new "%d".
QString fill(QString pattern, std::initializer_list<qint64> numbers) {
    for (qint64 n : numbers) {
        const qsizetype at = pattern.indexOf(QLatin1String("%d"));
        if (at < 0) break;
        pattern.replace(at, 2, QString::number(n));
    }
    return pattern;
}

}  // namespace OnlineKit
