/*
 * Runs the interactive geometry page, either by handing the whole screen to the 3AS studio or by
 * building its own board with mode tabs, canvas, measures panel and exercises. `ready()` makes
 * that choice; with the studio, the board's widgets stay null and the methods that use them return
 * early. On the board, selecting a mode resets the canvas, whose `info_changed` signal rebuilds
 * the measures, and then loads that mode's exercises. A check reads the canvas's raw metrics at
 * that moment, and a solved exercise earns its points once per mode and index.
 */
#include "geometry/InteractiveGeometryGame.h"

#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "geometry/GeometryCanvas.h"
#include "learner/progress/GamificationManager.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathLabel.h"
#include "math/RichText.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Without a profile the year is empty, which does not match "3AS", so the board is built.
QString profile_year() {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return profile ? Services::read_text(profile, "selected_year") : QString();
}

// A missing palette counts as light mode, in line with the light colours that the two helpers
// below fall back on.
bool light_mode() {
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    return !look || look->is_light();
}

QColor primary_text() {
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    return look ? look->text_primary() : Palette::C_TEXT_L;
}

QColor muted_text() {
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    return look ? look->text_mute() : Palette::C_MUTE_L;
}

// A canvas colour role as the measures panel shows it: lighter tones on a dark page.
QColor line_colour(const QString& role) {
    // An empty role means the default text colour, as the canvas's display lines define it.
    if (role.isEmpty()) return primary_text();
    if (!light_mode()) {
        static const QList<std::pair<QString, QString>> dark{
            {QStringLiteral("A9761C"), QStringLiteral("#eac26b")}, {QStringLiteral("8A5A12"), QStringLiteral("#eac26b")},
            {QStringLiteral("2E7D5B"), QStringLiteral("#72bc8f")}, {QStringLiteral("2D5DA1"), QStringLiteral("#79b8ff")},
            {QStringLiteral("B0281E"), QStringLiteral("#e9a099")}};
        // On a dark page "2E7D5B" becomes "#72bc8f". A role that is not in the list goes on to be
        // used as it stands.
        for (const auto& [from, to] : dark)
            if (role.compare(from, Qt::CaseInsensitive) == 0) return QColor(to);
    }
    // Roles are stored without the "#" that `QColor` needs to read them; text that is no colour
    // falls back to the primary text colour.
    const QColor given(QLatin1Char('#') + role);
    return given.isValid() ? given : primary_text();
}

// The braced group opening at `open`: its content and the index just past its closing brace.
std::optional<std::pair<QString, int>> group(const QString& s, int open) {
    // A command at the very end of the text has no group, and this test also keeps the index
    // inside the string.
    if (open >= s.size() || s[open] != QLatin1Char('{')) return std::nullopt;
    int depth = 0;
    for (int i = open; i < s.size(); ++i) {
        // Counting depth lets groups nest: in "{a{b}c}d" opened at 0, the brace at 4 only brings
        // the depth back to 1, and the one at 6 ends the group, giving "a{b}c" and index 7.
        if (s[i] == QLatin1Char('{')) ++depth;
        else if (s[i] == QLatin1Char('}') && --depth == 0) return std::pair{s.mid(open + 1, i - open - 1), i + 1};
    }
    // The text ended with a brace still open; callers then leave the command as it is.
    return std::nullopt;
}

// Decides whether a part could be misread once the fraction bar becomes a slash: x+1 over 2 must
// not turn into x+1/2.
bool needs_brackets(const QString& part) {
    return part.contains(QLatin1Char('+')) || part.contains(QLatin1Char('-')) || part.contains(QLatin1Char(' '));
}

// One fraction replaced, trying the three commands in turn; false when none could be read.
bool replace_fraction(QString& s) {
    for (const QLatin1String command : {QLatin1String("\\dfrac{"), QLatin1String("\\tfrac{"), QLatin1String("\\frac{")}) {
        const int at = s.indexOf(command);
        if (at < 0) continue;
        // The command text includes its opening brace, so its last character is where the
        // numerator's group starts. The denominator must follow at once, at the index `group`
        // returns.
        const auto top = group(s, at + command.size() - 1);
        if (!top) continue;
        const auto bottom = group(s, top->second);
        if (!bottom) continue;
        const QString& n = top->first;
        const QString& d = bottom->first;
        // One part that needs brackets puts them on both: "\frac{3}{4}" gives "3/4", while
        // "\frac{x+1}{2}" gives "(x+1)/(2)".
        const QString plain = needs_brackets(n) || needs_brackets(d) ? QStringLiteral("(%1)/(%2)").arg(n, d)
                                                                     : n + QLatin1Char('/') + d;
        s.replace(at, bottom->second - at, plain);
        return true;
    }
    return false;
}

// Works like the fraction step, one root for each call: "\sqrt{13}" becomes "√(13)". The brackets
// are always written, since plain text has no bar to show how far the root reaches.
bool replace_root(QString& s) {
    const QLatin1String command("\\sqrt{");
    const int at = s.indexOf(command);
    if (at < 0) return false;
    const auto inside = group(s, at + command.size() - 1);
    if (!inside) return false;
    s.replace(at, inside->second - at, QStringLiteral("√(") + inside->first + QLatin1Char(')'));
    return true;
}

}  // namespace

// Turns a measure's TeX into one line of plain text. Commands with arguments go first, while their
// braces still mark where each argument ends; then names become symbols, and leftover braces are
// dropped last. "\sqrt{x^{2}+1}" passes through "√(x^{2}+1)" to "√(x²+1)".
QString InteractiveGeometryGame::_plain_measure(const QString& tex) {
    QString s = tex;
    // Each pass replaces one fraction, so a fraction inside another is reached on a later pass.
    // The loop stops at the first pass that can replace nothing, or after ten.
    for (int n = 0; n < 10 && replace_fraction(s); ++n) {}
    for (int n = 0; n < 10 && replace_root(s); ++n) {}
    // \bar{z}: the letters with a combining macron.
    for (int at = s.indexOf(QLatin1String("\\bar{")); at >= 0; at = s.indexOf(QLatin1String("\\bar{"), at)) {
        // The brace stands 4 characters on, after "\bar".
        const auto inside = group(s, at + 4);
        if (!inside) break;
        // A combining mark attaches to the character before it, so it is added after the content.
        const QString marked = inside->first + QChar(0x0304);
        s.replace(at, inside->second - at, marked);
        // The search goes on behind the text just written.
        at += int(marked.size());
    }
    // A name always comes before any shorter name that begins it.
    static const QList<std::pair<QLatin1String, QString>> symbols{
        {QLatin1String("^{\\circ}"), QStringLiteral("°")}, {QLatin1String("^\\circ"), QStringLiteral("°")},
        {QLatin1String("\\circ"), QStringLiteral("°")},     {QLatin1String("\\parallel"), QStringLiteral("∥")},
        {QLatin1String("\\cdot"), QStringLiteral("·")},     {QLatin1String("\\times"), QStringLiteral("×")},
        {QLatin1String("\\div"), QStringLiteral("÷")},      {QLatin1String("\\approx"), QStringLiteral("≈")},
        {QLatin1String("\\neq"), QStringLiteral("≠")},      {QLatin1String("\\ne"), QStringLiteral("≠")},
        {QLatin1String("\\leq"), QStringLiteral("≤")},      {QLatin1String("\\left"), QString()},
        {QLatin1String("\\le"), QStringLiteral("≤")},       {QLatin1String("\\geq"), QStringLiteral("≥")},
        {QLatin1String("\\ge"), QStringLiteral("≥")},       {QLatin1String("\\pm"), QStringLiteral("±")},
        {QLatin1String("\\perp"), QStringLiteral("⊥")},     {QLatin1String("\\angle"), QStringLiteral("∠")},
        {QLatin1String("\\theta"), QStringLiteral("θ")},    {QLatin1String("\\pi"), QStringLiteral("π")},
        {QLatin1String("\\alpha"), QStringLiteral("α")},    {QLatin1String("\\beta"), QStringLiteral("β")},
        {QLatin1String("\\gamma"), QStringLiteral("γ")},    {QLatin1String("\\lambda"), QStringLiteral("λ")},
        {QLatin1String("^{2}"), QStringLiteral("²")},       {QLatin1String("^{3}"), QStringLiteral("³")},
        {QLatin1String("\\quad"), QStringLiteral(" ")},     {QLatin1String("\\,"), QStringLiteral(" ")},
        {QLatin1String("\\;"), QStringLiteral(" ")},        {QLatin1String("\\cos"), QStringLiteral("cos")},
        {QLatin1String("\\sin"), QStringLiteral("sin")},    {QLatin1String("\\tan"), QStringLiteral("tan")},
        {QLatin1String("\\det"), QStringLiteral("det")},    {QLatin1String("\\arg"), QStringLiteral("arg")},
        {QLatin1String("\\vec"), QString()},                {QLatin1String("\\overrightarrow"), QString()},
        {QLatin1String("\\!"), QString()},                  {QLatin1String("\\right"), QString()},
        {QLatin1String("\\displaystyle"), QString()},      {QLatin1String("\\dfrac"), QString()},
        {QLatin1String("\\tfrac"), QString()},              {QLatin1String("\\frac"), QString()},
    };
    // Applied in list order. With "\le" ahead of "\left", the latter would turn into "≤ft"; with
    // "\circ" ahead of "^{\circ}", "90^{\circ}" would end as "90^°".
    for (const auto& [name, by] : symbols) s.replace(name, by);
    s.replace(QLatin1String("^2"), QStringLiteral("²"));
    s.replace(QLatin1String("^3"), QStringLiteral("³"));
    // Only now, because `group` and the "^{2}" style entries above still needed the braces.
    s.remove(QLatin1Char('{'));
    s.remove(QLatin1Char('}'));
    s.remove(QLatin1Char('$'));
    return s.trimmed();
}

// --- the wrapping row of tabs ------------------------------------------------------------------

namespace {

// Buttons in lines that wrap, the first at the reading start (the right), each line's buttons
// widened to fill it.
class TabFlow : public QWidget {
public:
    static constexpr int GAP = 8;
    explicit TabFlow(QWidget* parent = nullptr) : QWidget(parent) {
        // The height depends on how many lines the width allows, so the policy tells the parent
        // layout to ask `heightForWidth`.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(QWidget* w) {
        // The row becomes the button's parent and so its owner; `_items` only keeps the order.
        w->setParent(this);
        _items << w;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // Before the first layout there is no width to measure with, so 320 px stands in for it.
    QSize sizeHint() const override { return {width() > 0 ? width() : 320, heightForWidth(width() > 0 ? width() : 320)}; }
    QSize minimumSizeHint() const override {
        int widest = 0;
        for (QWidget* w : _items) widest = std::max(widest, w->sizeHint().width());
        // Asks for no more than 120 px of width, so that one long label cannot force the page
        // wider.
        return {std::min(widest, 120), heightForWidth(std::max(widest, 120))};
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }
    bool event(QEvent* e) override {
        // No Qt layout manages these buttons, so a change in a button's size hint arrives here and
        // the lines are worked out again.
        if (e->type() == QEvent::LayoutRequest) {
            place(width(), true);
            updateGeometry();
        }
        return QWidget::event(e);
    }

private:
    // A size hint does not take account of a minimum height set on the button, so the larger of
    // the two counts.
    static int height_of(QWidget* w) { return std::max(w->sizeHint().height(), w->minimumHeight()); }
    // Measures and places with the same arithmetic, so the height promised to the parent is the
    // height the lines take. With `apply` false no button moves, which lets the size queries call
    // it freely.
    int place(int width, bool apply) const {
        int y = 0;
        QList<QWidget*> line;
        int used = 0;
        const auto flush = [&] {
            if (line.isEmpty()) return;
            // What is left of the line after its buttons and the gaps between them; zero when a
            // single button is already too wide.
            const int spare = std::max(0, width - used - GAP * int(line.size() - 1));
            int h = 0;
            for (QWidget* w : line) h = std::max(h, height_of(w));
            int x = 0;
            for (int i = 0; i < line.size(); ++i) {
                // The pixels that do not divide evenly go to the first buttons. Three buttons of
                // 80 px in 300 px leave 44, so they become 95, 95 and 94 px and, with two gaps of
                // 8, fill the line exactly.
                const int share = spare / int(line.size()) + (i < spare % int(line.size()) ? 1 : 0);
                // A button wider than the whole row is cut to the row's width.
                const int w = std::min(width, line[i]->sizeHint().width() + share);
                // `x` counts from the reading start, so in a right-to-left row it is measured back
                // from the right edge.
                if (apply) line[i]->setGeometry(layoutDirection() == Qt::RightToLeft ? width - x - w : x, y, w, h);
                x += w + GAP;
            }
            y += h + GAP;
            line.clear();
            used = 0;
        };
        for (QWidget* w : _items) {
            const int need = w->sizeHint().width();
            // The gaps counted include the one before the new button. In 300 px, two buttons of
            // 140 need 288 and share a line, while a third would need 436 and starts the next. An
            // empty line takes its button whatever the width.
            if (!line.isEmpty() && used + GAP * int(line.size()) + need > width) flush();
            line << w;
            used += need;
        }
        // The last line has no following button to close it.
        flush();
        // Each line added a gap below itself, so the last one is taken off; a row without buttons
        // has height 0.
        return std::max(0, y - GAP);
    }
    QList<QWidget*> _items;
};

QLabel* wrapped(const QString& text, int px, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Keeps a "<" in a measure from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setLayoutDirection(Qt::RightToLeft);
    // Absolute: a Latin line (a measure) still starts at the right.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label->setFont(PageKit::font(px));
    PageKit::set_colour(label, colour);
    return label;
}

KitButton* button(const QString& text, const char* name, bool primary, QWidget* parent) {
    auto* b = new KitButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    PremiumUI::button(b, 1.0, primary);
    return b;
}

// Two buttons on one row, 10 px apart, with their stretch factors.
QHBoxLayout* pair(QWidget* first, int first_stretch, QWidget* second, int second_stretch) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(first, first_stretch);
    row->addWidget(second, second_stretch);
    return row;
}

}  // namespace

// --- the screen --------------------------------------------------------------------------------

InteractiveGeometryGame::InteractiveGeometryGame(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("InteractiveGeometryGame"));
    setLayoutDirection(Qt::RightToLeft);
}

GameSessionGuard* InteractiveGeometryGame::session() const { return _session; }

QObject* InteractiveGeometryGame::session_object() const { return _session.data(); }

// False until `ready()` has installed the session, so checks, resets and moves to the next
// exercise do nothing before that.
bool InteractiveGeometryGame::_can_act() const { return _session && _session->can_act(); }

void InteractiveGeometryGame::ready() {
    // Comes first because `_can_act` and the studio, which receives this screen as its host,
    // depend on the session.
    _session = GameSessionGuard::install(this);
    // Asked now, the touch-target pass runs after the studio or the board is built. Children never
    // draw outside the screen's rectangle: widgets clip to their parents.
    GamePolishUI::start_page(this, QStringLiteral("bgm_level"));

    const QString year = profile_year();
    _allowed = _compute_allowed(year);
    if (year == QLatin1String("3AS")) {
        // The studio is created by its path, and a null result falls through to the board below.
        if (QWidget* studio = ScreenRegistry::instance().instantiate(STUDIO_PATH, this)) {
            _studio_3as = studio;
            studio->setParent(this);
            // The studio sits in no layout, so it gets its size here and again at each resize.
            studio->setGeometry(rect());
            studio->show();
            // A studio that is itself a `Screen` enters the tree before `setup` hands it its host.
            if (auto* screen = qobject_cast<Screen*>(studio)) screen->enter_tree();
            // Called by name because only a plain `QWidget` is known here.
            MetaCall::call(studio, "setup", {QVariant::fromValue<QObject*>(this)});
            return;
        }
        // Until the studio exists a 3AS learner gets the board with the 3AS modes.
    }
    _build_layout();
    // Needs the widgets just built. With no allowed mode it falls back to mode 0, since taking the
    // first entry of an empty list is not valid.
    _select_mode(_allowed.isEmpty() ? 0 : _allowed.constFirst());
    // The deferred call may run after the screen is gone; the guarded pointer is then null. It is
    // deferred because the height may not be final yet.
    QPointer<InteractiveGeometryGame> self(this);
    FrameClock::instance().call_deferred(this, [self] {
        if (self) self->_relayout();
    });
}

void InteractiveGeometryGame::_build_layout() {
    // Created without a parent; the last line of this method hands it over to the scrolling page.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("GeometryBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    KitButton* back = button(QStringLiteral("‹ رجوع"), "BackButton", false, body);
    KitButton* reset = button(QStringLiteral("إعادة"), "ResetButton", false, body);
    column->addLayout(pair(back, 1, reset, 1));
    connect(back, &QAbstractButton::clicked, this, &InteractiveGeometryGame::_on_back);
    connect(reset, &QAbstractButton::clicked, this, &InteractiveGeometryGame::_on_reset);

    QLabel* title = wrapped(QStringLiteral("📐 الهندسة التفاعلية"), 22, primary_text(), body);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setFont(PageKit::font(22, true));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* tabs = new TabFlow(body);
    tabs->setObjectName(QStringLiteral("ModeTabs"));
    tabs->setLayoutDirection(Qt::RightToLeft);
    for (const int id : _allowed) {
        KitButton* tab = button(MODES().value(id).label, "ModeTab", false, tabs);
        // Replaces the shared name given by the helper, so each tab can be found by its mode
        // number.
        tab->setObjectName(QStringLiteral("ModeTab%1").arg(id));
        tabs->add(tab);
        _mode_buttons << ModeButton{id, tab};
        // The id is captured by value because the loop variable ends with each pass.
        connect(tab, &QAbstractButton::clicked, this, [this, id] { _select_mode(id); });
    }
    column->addWidget(tabs);

    _hint = wrapped({}, 14, muted_text(), body);
    _hint->setObjectName(QStringLiteral("HintLabel"));
    column->addWidget(_hint);

    _content = new QWidget(body);
    _content->setObjectName(QStringLiteral("BoardBlock"));
    auto* block = new QVBoxLayout(_content);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(10);
    _canvas = new GeometryCanvas(_content);
    _canvas->setObjectName(QStringLiteral("BoardCanvas"));
    // Replaces the canvas's own expanding policy, so its height follows the minimum that
    // `_relayout` sets.
    _canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    _canvas->setMinimumHeight(CANVAS_MIN);
    block->addWidget(_canvas);
    // Connected before any mode is selected, so the first set of lines reaches the panel.
    connect(_canvas, &GeometryCanvas::info_changed, this, &InteractiveGeometryGame::_on_info_changed);

    auto* panel = new QFrame(_content);
    panel->setObjectName(QStringLiteral("MeasuresPanel"));
    panel->setMinimumHeight(200);
    // The selector by object name keeps the background and rounded corners off the widgets inside
    // the panel.
    panel->setStyleSheet(QStringLiteral("#MeasuresPanel{background:%1;border-radius:14px;}")
                             .arg(PremiumUI::surface().name()));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(24, 24, 24, 24);
    _info_scroll = new QScrollArea(panel);
    _info_scroll->setObjectName(QStringLiteral("MeasuresScroll"));
    _info_scroll->setFrameShape(QFrame::NoFrame);
    _info_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the viewport's width, so long measures wrap; the horizontal bar can
    // therefore stay off.
    _info_scroll->setWidgetResizable(true);
    _info_scroll->viewport()->setAutoFillBackground(false);
    auto* lines = new QWidget;
    _info_box = new QVBoxLayout(lines);
    _info_box->setContentsMargins(0, 0, 0, 0);
    _info_box->setSpacing(10);
    _info_scroll->setWidget(lines);
    // Must come after `setWidget`, which switches this property on for the widget it is given.
    lines->setAutoFillBackground(false);  // the panel's colour shows through
    inner->addWidget(_info_scroll);
    block->addWidget(panel);
    column->addWidget(_content);

    _challenge_panel = new QFrame(body);
    _challenge_panel->setObjectName(QStringLiteral("ChallengePanel"));
    _challenge_panel->setStyleSheet(QStringLiteral("#ChallengePanel{background:%1;border-radius:14px;}")
                                        .arg(PremiumUI::surface().name()));
    auto* chal = new QVBoxLayout(_challenge_panel);
    chal->setContentsMargins(16, 16, 16, 16);
    chal->setSpacing(10);
    QLabel* heading = wrapped(QStringLiteral("◎ تمرين"), 16, primary_text(), _challenge_panel);
    heading->setObjectName(QStringLiteral("ChallengeHeading"));
    heading->setFont(PageKit::font(16, true));
    chal->addWidget(heading);
    _progress_label = wrapped({}, 14, muted_text(), _challenge_panel);
    _progress_label->setObjectName(QStringLiteral("ProgressLabel"));
    chal->addWidget(_progress_label);
    _challenge_label = new MathLabel(_challenge_panel);
    _challenge_label->setObjectName(QStringLiteral("ChallengeLabel"));
    _challenge_label->setFont(PageKit::font(15));
    chal->addWidget(_challenge_label);
    _result_label = new QLabel(_challenge_panel);
    _result_label->setObjectName(QStringLiteral("ResultLabel"));
    // Results arrive as rich text with a colour, unlike the plain labels made by `wrapped`.
    _result_label->setTextFormat(Qt::RichText);
    _result_label->setWordWrap(true);
    _result_label->setLayoutDirection(Qt::RightToLeft);
    _result_label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // Keeps room for one line while the label is empty, so the buttons below shift less when a
    // result appears.
    _result_label->setMinimumHeight(26);
    _result_label->setFont(PageKit::font(15));
    chal->addWidget(_result_label);
    KitButton* check = button(QStringLiteral("✓ تحقّق"), "CheckButton", true, _challenge_panel);
    KitButton* next = button(QStringLiteral("التالي ›"), "NextButton", false, _challenge_panel);
    // With a stretch of 0 the second button keeps its own width and the check button takes the
    // rest.
    chal->addLayout(pair(check, 1, next, 0));
    connect(check, &QAbstractButton::clicked, this, &InteractiveGeometryGame::_on_check);
    connect(next, &QAbstractButton::clicked, this, &InteractiveGeometryGame::_on_next);
    column->addWidget(_challenge_panel);
    column->addStretch(1);

    GamePolishUI::scroll_body(this, body);
}

void InteractiveGeometryGame::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    if (_studio_3as) _studio_3as->setGeometry(rect());
    _relayout();
}

void InteractiveGeometryGame::_relayout() {
    // Both are null while the studio fills the screen, and also when a resize comes before the
    // board is built.
    if (!_content || !_canvas) return;
    // The canvas takes a share of the screen's height, held between a floor that keeps it usable
    // and a ceiling that leaves room for the measures.
    const int wanted = int(CANVAS_SHARE * height());
    _canvas->setMinimumHeight(std::clamp(wanted, CANVAS_MIN, CANVAS_MAX));
}

void InteractiveGeometryGame::_select_mode(int id) {
    if (!_canvas) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    // Also resets the points and emits `info_changed`, so the measures panel is already rebuilt
    // when this call returns.
    _canvas->set_mode(id);
    _hint->setText(TeXEngine::isolate_ltr(MODES().value(id).hint));
    // The current mode's tab is the one disabled; this marks it and prevents a second click from
    // resetting the figure.
    for (const ModeButton& tab : _mode_buttons) tab.button->setEnabled(tab.id != id);
    // The list is indexed by mode number, so the range is checked first. An unknown id leaves no
    // exercises, and the panel is hidden.
    _challenges = id >= 0 && id < MODE_COUNT ? CHALLENGES()[size_t(id)] : QList<Challenge>();
    _chal_index = 0;
    _show_challenge();
}

void InteractiveGeometryGame::_show_challenge() {
    if (_challenges.isEmpty()) {
        _challenge_panel->hide();
        return;
    }
    _challenge_panel->show();
    _challenge_label->set_tex(_challenges.value(_chal_index).text);
    // The last verdict belonged to another exercise.
    _result_label->clear();
    // The index starts at 0, so the first of four exercises reads 1 / 4.
    _progress_label->setText(QStringLiteral("تمرين %1 / %2").arg(_chal_index + 1).arg(_challenges.size()));
}

void InteractiveGeometryGame::_on_next() {
    if (!_can_act() || _challenges.isEmpty()) return;
    // Wraps around: with four exercises, index 3 is followed by 0. The empty list was ruled out
    // above, which the remainder needs.
    _chal_index = (_chal_index + 1) % int(_challenges.size());
    SoundCues::play_sfx(QStringLiteral("click"));
    _show_challenge();
}

void InteractiveGeometryGame::_on_check() {
    if (!_can_act() || _challenges.isEmpty() || !_canvas) return;
    // Raw values are read from the canvas at the moment of the check, so rounding in the displayed
    // measures has no part in the verdict.
    const nlohmann::ordered_json metrics = _canvas->get_metrics();
    const Challenge& challenge = _challenges.at(_chal_index);
    const bool light = light_mode();
    if (_evaluate(challenge, metrics)) {
        SoundCues::play_sfx(QStringLiteral("correct"));
        _result_label->setText(RichText::from_tags(QStringLiteral("[color=#%1]✔ أحسنت! تمّ تحقيق الهدف.[/color]")
                                                       .arg(light ? QStringLiteral("2E7D5B") : QStringLiteral("72BC8F"))));
        // A solved exercise can be checked again and is praised again; `_award_xp` is what keeps
        // the points from being given twice.
        _award_xp();
        return;
    }
    SoundCues::play_sfx(QStringLiteral("wrong"));
    // The message adds feedback worked out from the same metrics as the verdict, so the two
    // describe one state of the figure.
    _result_label->setText(RichText::from_tags(QStringLiteral("[color=#%1]↗ اقتربت— عدّل الشكل وأعد المحاولة. %2[/color]")
                                                   .arg(light ? QStringLiteral("8A5A12") : QStringLiteral("EAC26B"),
                                                        _feedback(challenge, metrics))));
}

void InteractiveGeometryGame::_award_xp() {
    // The key joins mode and exercise index, so reordering a mode's exercises would change which
    // of them count as solved.
    const QString key = xp_key(_canvas->get_mode(), _chal_index);
    if (_solved.contains(key)) return;
    // Marked before awarding, so the key stays solved for this screen even when no service takes
    // the points. The manager receives the same key for its own once-only rule.
    _solved.insert(key);
    if (auto* gamification = Services::get<GamificationManager>(QStringLiteral("Gamification"))) {
        gamification->award_xp_once(XP, QStringLiteral("exercise_completed"), QStringLiteral("geometry"), key);
        return;
    }
    // Without the manager the points go straight to the profile, if it has such a method. No key
    // is passed, so `_solved` is the only guard against repeats on this path.
    if (QObject* profile = Services::find(QStringLiteral("Profile")); profile && MetaCall::has_method(profile, "add_xp"))
        MetaCall::call(profile, "add_xp", {XP});
}

void InteractiveGeometryGame::_on_reset() {
    if (!_can_act() || !_canvas) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    // Moves only the points and refreshes the measures; the current exercise, its result text and
    // the solved set stay.
    _canvas->reset_points();
}

void InteractiveGeometryGame::_on_back() {
    // Does not ask `_can_act`, so the pupil can leave even when the session allows no action.
    SoundCues::play_sfx(QStringLiteral("click"));
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

bool InteractiveGeometryGame::consume_system_back() {
    // The board has no inner view to close, so it never uses up a system back.
    if (!_studio_3as) return false;
    // The studio decides by name, with false as the default answer.
    return MetaCall::value(_studio_3as, "consume_system_back", {}, false).toBool();
}

void InteractiveGeometryGame::_on_info_changed(const QList<InfoLine>& lines) {
    if (!_info_box) return;
    // The old labels are deleted at once, so that none is still visible or measured beside the new
    // ones. The closing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = _info_box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* column = _info_scroll->widget();
    for (const InfoLine& line : lines) {
        // A size of zero or less means the default, and the panel's maximum holds for both.
        QLabel* label = wrapped(_plain_measure(line.s), std::min(line.size > 0 ? line.size : INFO_DEFAULT_PX, INFO_MAX_PX),
                                line_colour(line.color), column);
        label->setObjectName(QStringLiteral("MeasureLine"));
        _info_box->addWidget(label);
        label->show();  // counted in the height below at once
    }
    // Takes the spare height, so that a few short lines stay together at the top.
    _info_box->addStretch(1);
    // The panel shows all its lines without scrolling, up to a screenful.
    const int width = std::max(_info_scroll->viewport()->width(), 200);
    // Wrapped labels need a width before their height is known. The floor of 200 px covers the
    // time before the first layout, when a very narrow viewport would wrap the text into far too
    // many lines.
    const int needed = _info_box->hasHeightForWidth() ? _info_box->heightForWidth(width) : _info_box->sizeHint().height();
    // Lines needing 260 px get 260 and no scrolling; 600 px of lines get 420 and the rest scrolls.
    _info_scroll->setMinimumHeight(std::min(needed, 420));
}
