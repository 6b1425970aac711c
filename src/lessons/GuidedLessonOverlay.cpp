/*
 * Turns a lesson document into a list of short steps and presents them one at a time, typing plain
 * text into a bubble and showing maths whole. Opening runs in a fixed order: the steps, then the
 * widgets that count them, then the styling, and only then the first step. Moving to another step
 * or repeating one goes through _show_step, which picks the bubble or the formula and starts or
 * stops the frame callback. That callback feeds _type until _finish_typing ends the reveal.
 * _revealing, _suspended and _closing together decide whether frames run and whether the buttons
 * act.
 */
#include "lessons/GuidedLessonOverlay.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "engine/Transform.h"
#include "lessons/LessonMath.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/RichText.h"
#include "math/TeXEngine.h"
#include "shell/AppLifecycle.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>
#include <cmath>

// The bubble's rich text, laid out once for the whole text: the typewriter only hides the
// characters not typed yet, so lines never reflow while they appear.
class LessonBubbleText : public QWidget {
public:
    explicit LessonBubbleText(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("LessonBubbleText"));
        setAttribute(Qt::WA_TransparentForMouseEvents);  // the scroll view under it takes the drag
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        setLayoutDirection(Qt::RightToLeft);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        _doc.setDefaultTextOption(option);
        _doc.setDocumentMargin(0);
        _doc.setUndoRedoEnabled(false);
    }

    // The gap is only stored here and takes effect in the next set_html, so the style must be set
    // before the text.
    void set_style(const QFont& font, const QColor& colour, double line_gap) {
        _doc.setDefaultFont(font);
        _colour = colour;
        _line_gap = line_gap;
    }

    // Leaves the whole text visible; a caller that wants it typed must then set the visible count
    // back to 0.
    void set_html(const QString& html) {
        _doc.setHtml(html);
        // The text's own line breaks become paragraphs and the gap goes between them; a wrapped
        // line keeps the font's spacing, so a wrapped list item still reads as one.
        const QString separator{QChar(QChar::LineSeparator)};
        // find returns a cursor with the separator selected, so insertBlock replaces it with a
        // paragraph break. The new block takes over the format of the old one, so centred text
        // stays centred.
        for (QTextCursor at = _doc.find(separator); !at.isNull(); at = _doc.find(separator, at)) at.insertBlock();
        QTextBlockFormat gap;
        gap.setTopMargin(_line_gap);
        // Starts at the second block, so the first line gets no gap above it.
        for (QTextBlock block = _doc.begin().next(); block.isValid(); block = block.next())
            QTextCursor(block).mergeBlockFormat(gap);
        // characterCount includes the document's closing paragraph mark, which is never typed:
        // "abc" counts 4 and gives 3, an empty document counts 1 and gives 0. Breaks between
        // paragraphs do count, so _total is also the end position that paintEvent selects up to.
        _total = std::max(0, _doc.characterCount() - 1);
        _visible = _total;
        fit_height();
        update();
    }

    QString plain_text() const { return _doc.toPlainText(); }
    int total_characters() const { return _total; }
    int visible_characters() const { return _visible; }

    // Counts UTF-16 units, the same positions QTextCursor uses. With a pair at positions 4 and 5,
    // a request for 5 would end on its first half, so it becomes 6. An unchanged count returns
    // early, which spares a repaint on frames that complete no new character.
    void set_visible_characters(int n) {
        n = std::clamp(n, 0, _total);
        // Never half a surrogate pair.
        if (n > 0 && n < _total && _doc.characterAt(n - 1).isHighSurrogate()) ++n;
        if (n == _visible) return;
        _visible = n;
        update();
    }

    // Before the first layout there is no width yet, so 200 stands in; the height is whatever
    // fit_height last required.
    QSize sizeHint() const override { return {width() > 0 ? width() : 200, minimumHeight()}; }

protected:
    // A new width wraps the text differently, so the needed height must be measured again.
    void resizeEvent(QResizeEvent*) override { fit_height(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QAbstractTextDocumentLayout::PaintContext context;
        // This colour applies to text that has none of its own; colours set by the lesson's tags
        // are kept.
        context.palette.setColor(QPalette::Text, _colour);
        if (_visible < _total) {
            // What is not typed yet is drawn transparent: its place is kept.
            QAbstractTextDocumentLayout::Selection hidden;
            // The selection runs from the first hidden character to the end: the first setPosition
            // places both ends, the second moves only one.
            hidden.cursor = QTextCursor(const_cast<QTextDocument*>(&_doc));
            hidden.cursor.setPosition(_visible);
            hidden.cursor.setPosition(_total, QTextCursor::KeepAnchor);
            hidden.format.setForeground(QColor(0, 0, 0, 0));
            context.selections.append(hidden);
        }
        _doc.documentLayout()->draw(&p, context);
    }

private:
    // Wraps the text to the current width and demands the resulting height, which lets the scroll
    // area see a long step as taller than its view. The height is rounded up so a fraction never
    // cuts the last line: 61.2 becomes 62. Without a width it does nothing, and the first resize
    // does the work.
    void fit_height() {
        if (width() <= 0) return;
        _doc.setTextWidth(width());
        const int h = int(std::ceil(_doc.size().height()));
        if (h != minimumHeight()) setMinimumHeight(h);
    }

    QTextDocument _doc;
    QColor _colour;
    double _line_gap = 0;
    int _total = 0;
    int _visible = 0;
};

namespace {

// A missing key, a value that is not a string and a parent that is not an object all give an empty
// string, so callers test only for emptiness.
QString text_of(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Returns a reference into the document, or to one shared empty array, so loops copy nothing. The
// document must outlive the loop that uses it.
const nlohmann::json& list_of(const nlohmann::json& object, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

const char* WELCOME =
    "مرحباً أنا أستاذك. اليوم سنفهم معاً: [b]%1[/b].\nسأشرح لك خطوة بخطوة، وفي كل مرّة اضغط [b]التالي ▶[/b].";
const char* CLOSING =
    "أحسنت! لقد أنهيت الدرس.\nالآن جرّب [b]التمارين[/b] بنفسك، وإن احتجت مساعدة فالأستاذ الذكي يصحّح لك.";

QString tr_text(const char* utf8) { return QString::fromUtf8(utf8); }

// The dark colour is passed before the light one, although the flag is true for light.
QColor by_mode(bool light, const char* dark, const char* light_colour) { return QColor(light ? light_colour : dark); }

QLabel* nominal_label(const QString& text, int size, const QColor& colour, QWidget* parent) {
    QLabel* label = PageKit::label(text, size, false, colour, parent);
    Themes::set_font_size_override(label, QStringLiteral("font_size"), size);  // the scaler snaps and multiplies it
    return label;
}

// Height and font size are unscaled values; _post_process scales them with the rest of the tree.
// Without a focus policy, a click never moves the keyboard focus to the button.
KitButton* nominal_button(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new KitButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(52);
    Themes::set_font_size_override(button, QStringLiteral("font_size"), 16);
    return button;
}

// A box of its own for each row, so the scaler reaches its spacing.
template <class Box>
Box* row_box(QWidget* host, int spacing) {
    auto* box = new Box(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

}  // namespace

// Makes no widgets; they exist only after open, so code that can run earlier must expect null
// pointers.
GuidedLessonOverlay::GuidedLessonOverlay(QWidget* parent) : Layer(LAYER, parent) {
    setObjectName(QStringLiteral("GuidedLesson"));
    setLayoutDirection(Qt::RightToLeft);
}

// Covers an overlay destroyed without going through _close_to_reading: its callback must not stay
// in the clock.
GuidedLessonOverlay::~GuidedLessonOverlay() { _set_frame_work(false); }

// Follows the document's order and skips entries of the wrong type. A section with a heading, a
// body, two key points and one example of three solution steps gives 1 + 1 + 2 + 4 = 8 steps. The
// welcome and the closing are added unconditionally, so even an empty document gives two steps.
std::vector<GuidedLessonOverlay::Step> GuidedLessonOverlay::_build_steps(const nlohmann::json& lesson) {
    std::vector<Step> steps;
    auto add = [&steps](QString text, const char* mood) { steps.push_back({std::move(text), QString::fromLatin1(mood)}); };
    add(tr_text(WELCOME).arg(text_of(lesson, "title")), "happy");

    // The objectives share one step, and the step is left out when none of them is a string.
    QString objectives;
    for (const auto& o : list_of(lesson, "objectives"))
        if (o.is_string()) objectives += QStringLiteral("• %1\n").arg(QString::fromStdString(o.get<std::string>()));
    if (!objectives.isEmpty()) add(QStringLiteral("[b]أهدافنا في هذا الدرس:[/b]\n") + objectives, "idle");

    for (const auto& section : list_of(lesson, "sections")) {
        if (!section.is_object()) continue;
        const QString heading = text_of(section, "heading"), body = text_of(section, "body");
        if (!heading.isEmpty()) add(QStringLiteral("[b]%1[/b]").arg(heading), "idle");
        if (!body.isEmpty()) add(body, "talking");
        for (const auto& point : list_of(section, "key_points"))
            if (point.is_string())
                add(QStringLiteral("نقطة مهمّة:\n[b]%1[/b]").arg(QString::fromStdString(point.get<std::string>())), "idle");
        for (const auto& example : list_of(section, "examples")) {
            if (!example.is_object()) continue;
            add(QStringLiteral("[b]مثال:[/b] %1\nلنحلّه معاً...").arg(text_of(example, "prompt")), "talking");
            // Counts only the entries that are shown: an object, a string and another object are
            // numbered 1 and 2, with no gap for the skipped one.
            int number = 0;
            for (const auto& step : list_of(example, "solution_steps")) {
                if (!step.is_object()) continue;
                // Both values go in with one arg call, so a percent sign followed by a digit in
                // the lesson's text is not taken for a placeholder.
                QString text = QStringLiteral("الخطوة %1:\n[b]%2[/b]").arg(QString::number(++number), text_of(step, "text"));
                const QString rule = text_of(step, "rule");
                if (!rule.isEmpty()) text += QStringLiteral("\nالقاعدة: %1").arg(rule);
                add(text, "idle");
            }
        }
    }
    const QString summary = text_of(lesson, "summary");
    if (!summary.isEmpty()) add(QStringLiteral("[b]الخلاصة:[/b]\n%1").arg(summary), "happy");
    add(tr_text(CLOSING), "happy");
    return steps;
}

// Splits the text at the known tags, copies those unchanged and converts only the pieces between
// them. For "[b]f[1][/b]" the two bold tags are copied and "f[1]" goes through the converter,
// since "[1]" matches no tag.
QString GuidedLessonOverlay::_prepare_plain(const QString& text) {
    // The tags a lesson may write pass as tags; every other "[" is the lesson's own bracket, which
    // render_bbcode_auto writes as "[lb]".
    static const QRegularExpression tag(QStringLiteral(
        "\\[/?(?:b|i|u|s|code|center|right|left|fill|indent|color|bgcolor|fgcolor|outline_color|font_size|font|url)"
        "(?:=[^\\]\\n]*)?\\]"));
    QString out;
    qsizetype last = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += TeXEngine::render_bbcode_auto(text.mid(last, m.capturedStart() - last));
        out += m.capturedView();
        last = m.capturedEnd();
    }
    // The piece after the last tag, or the whole text when it has no tags.
    out += TeXEngine::render_bbcode_auto(text.mid(last));
    while (out.endsWith('\n')) out.chop(1);  // a list's last line break would only add an empty line
    return out;
}

void GuidedLessonOverlay::open(const nlohmann::json& lesson) {
    if (_opened) return;
    _opened = true;
    set_number(LAYER);
    // Must be set before _post_process, which multiplies its sizes by it.
    _premium_unit = StudyUiMetrics::scale_for(parentWidget() ? parentWidget() : this);
    // Must come before _build_ui, which takes the progress bar's range from the number of steps.
    _steps = _build_steps(lesson);
    _build_ui();
    _post_process();
    show();
    raise();
    Layer::restack(parentWidget());
    _show_step(0);
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        connect(lifecycle, &AppLifecycle::app_paused, this, &GuidedLessonOverlay::_pause);
        connect(lifecycle, &AppLifecycle::app_resumed, this, &GuidedLessonOverlay::_resume);
        // The signals report only later changes, so an app already in the background has to be
        // asked about. The first step is set up by then, and _pause freezes it before it types on.
        if (lifecycle->is_backgrounded()) _pause();
    }
}

// Builds the tree at unscaled sizes: a title row, the avatar if there is one, the progress, the
// bubble and the controls. Only the bubble has a vertical stretch, so it takes the height the
// others leave.
void GuidedLessonOverlay::_build_ui() {
    const bool light = PremiumUI::light();
    auto* fill = row_box<QVBoxLayout>(this, 0);
    _background = new QWidget(this);
    _background->setObjectName(QStringLiteral("GuidedLessonBackground"));
    _background->setAutoFillBackground(true);
    QPalette colours = _background->palette();
    colours.setColor(QPalette::Window, light ? QColor::fromRgbF(0.968f, 0.973f, 0.988f, 0.995f)
                                             : QColor::fromRgbF(0.04f, 0.05f, 0.1f, 0.995f));
    _background->setPalette(colours);
    fill->addWidget(_background);

    auto* margin = new MarginContainer(_background);
    margin->setObjectName(QStringLiteral("GuidedLessonMargin"));
    row_box<QVBoxLayout>(_background, 0)->addWidget(margin);
    auto* content = new QWidget(margin);
    content->setObjectName(QStringLiteral("GuidedLessonColumn"));
    margin->add(content);
    auto* column = row_box<QVBoxLayout>(content, 14);

    auto* top = new QWidget(content);
    top->setObjectName(QStringLiteral("GuidedLessonTop"));
    auto* top_row = row_box<QHBoxLayout>(top, 10);
    QLabel* title = nominal_label(QStringLiteral("الشرح خطوة بخطوة"), 18, by_mode(light, "#E8EAF2", "#2D2D2D"), top);
    title->setObjectName(QStringLiteral("GuidedLessonTitle"));
    title->setFont(PageKit::font(18, true));
    top_row->addWidget(title, 1, Qt::AlignVCenter);
    _read = nominal_button(QStringLiteral("القراءة"), QStringLiteral("ReadLessonButton"), top);
    _read->setMinimumWidth(80);
    top_row->addWidget(_read, 0, Qt::AlignVCenter);
    column->addWidget(top);

    // The avatar's own subsystem registers it; until then its place is left out.
    if (ScreenRegistry::instance().exists(AVATAR_PATH)) {
        _avatar = ScreenRegistry::instance().instantiate(AVATAR_PATH);
        if (_avatar) {
            _avatar->setParent(content);
            _avatar->setObjectName(QStringLiteral("TeacherAvatar"));
            column->addWidget(_avatar);
        }
    }

    auto* progress = new QWidget(content);
    progress->setObjectName(QStringLiteral("GuidedLessonProgress"));
    auto* progress_column = row_box<QVBoxLayout>(progress, 6);
    _progress_label = nominal_label(QString(), 15, by_mode(light, "#9AA0B4", "#6B6862"), progress);
    _progress_label->setObjectName(QStringLiteral("GuidedLessonStep"));
    _progress_label->setAlignment(Qt::AlignCenter);
    progress_column->addWidget(_progress_label);
    _progress_bar = new QProgressBar(progress);
    _progress_bar->setObjectName(QStringLiteral("GuidedLessonBar"));
    _progress_bar->setTextVisible(false);
    // The maximum is kept at 1 or more because QProgressBar shows a range of 0 to 0 as a busy
    // indicator.
    _progress_bar->setRange(0, std::max<int>(1, int(_steps.size())));
    _progress_bar->setMinimumHeight(10);
    progress_column->addWidget(_progress_bar);
    column->addWidget(progress);

    _bubble_pane = new PanelContainer(content);
    _bubble_pane->setObjectName(QStringLiteral("LessonBubble"));
    const PageKit::ScrollBody scroll = PageKit::scroll_body(_bubble_pane, 0);
    _bubble_scroll = scroll.scroll;
    _bubble_scroll->setObjectName(QStringLiteral("LessonBubbleScroll"));
    _bubble_pane->add(_bubble_scroll);
    // This stretch and the one after the formula centre a short step vertically; a long step
    // squeezes both to nothing and scrolls. The bubble text and the formula share the column, and
    // _show_step keeps just one of them visible.
    scroll.column->addStretch(1);
    _bubble = new LessonBubbleText(scroll.body);
    scroll.column->addWidget(_bubble);
    _formula = new MathTeXLabel(scroll.body);
    _formula->setObjectName(QStringLiteral("LessonFormula"));
    _formula->font_override = QGuiApplication::font();
    _formula->clear_radical = true;
    _formula->compact_accent_bars = true;
    _formula->halign = QStringLiteral("auto");
    _formula->hide();
    scroll.column->addWidget(_formula);
    scroll.column->addStretch(1);
    column->addWidget(_bubble_pane, 1);

    auto* controls = new QWidget(content);
    controls->setObjectName(QStringLiteral("GuidedLessonControls"));
    auto* control_row = row_box<QHBoxLayout>(controls, 10);
    _prev = nominal_button(QStringLiteral("السابق"), QStringLiteral("PrevButton"), controls);
    _repeat = nominal_button(QStringLiteral("إعادة"), QStringLiteral("RepeatButton"), controls);
    _repeat->setMinimumWidth(90);
    _next = nominal_button(QStringLiteral("التالي"), QStringLiteral("NextButton"), controls);
    control_row->addWidget(_prev, 1);
    control_row->addWidget(_repeat, 0);
    control_row->addWidget(_next, 1);
    column->addWidget(controls);

    // This button goes straight to _close_to_reading, which has its own guard against a second
    // call; the other three check _can_act first.
    connect(_read, &QAbstractButton::clicked, this, &GuidedLessonOverlay::_close_to_reading);
    connect(_prev, &QAbstractButton::clicked, this, &GuidedLessonOverlay::_on_prev);
    connect(_repeat, &QAbstractButton::clicked, this, &GuidedLessonOverlay::_on_repeat);
    connect(_next, &QAbstractButton::clicked, this, &GuidedLessonOverlay::_on_next);
}

// Runs once, after the tree is complete and before any step is shown. Values multiplied by unit
// here are already in scaled pixels.
void GuidedLessonOverlay::_post_process() {
    const double unit = _premium_unit;
    const bool light = PremiumUI::light();
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) Themes::set_theme(_background, palette->current_theme());
    StudyUiMetrics::apply_legacy_tree(this, unit);
    for (KitButton* b : {_read, _prev, _repeat, _next}) PremiumUI::button(b, unit, b == _next);
    Themes::set_stylebox_override(_bubble_pane, QStringLiteral("panel"), PremiumUI::pane(unit));
    _bubble_pane->refresh_style();
    PageKit::more_below_hint(_bubble_scroll, PremiumUI::pane(unit).bg_color);  // a long step's last lines
    // The container is found by its object name, so the name here must match the one given in
    // _build_ui.
    PremiumUI::responsive_margin(_background->findChild<MarginContainer*>(QStringLiteral("GuidedLessonMargin")), unit,
                                 MAX_CONTENT_WIDTH);

    // The bubble is drawn by hand, so the scaler's rule is applied here: 21 snaps to 20.
    const int text_px = int(std::round(StudyUiMetrics::font_bucket(21, false) * unit));
    PageKit::font(text_px, true);  // loads the bold face the bubble's bold text uses
    _bubble->set_style(PageKit::font(text_px), by_mode(light, "#F5F7FC", "#2D2D2D"), 9.0 * unit);
    _formula->font_size = int(std::round(22 * unit));

    // The bar: its own track and fill, a pill at any height.
    const int bar_h = _progress_bar->minimumHeight();
    // The maximum equals the minimum, so the layout cannot stretch the bar and the radius below
    // stays right for its height.
    _progress_bar->setMaximumHeight(bar_h);
    // At a unit of 1 and a height of 10 this is min(6, 5) = 5.
    const int radius = std::min(int(std::round(6 * unit)), bar_h / 2);  // Qt drops a radius past half the height
    _progress_bar->setStyleSheet(
        QStringLiteral("QProgressBar{border:none;border-radius:%1px;background:%2;}"
                       "QProgressBar::chunk{border-radius:%1px;background:#3B82F6;}")
            .arg(radius)
            .arg(by_mode(light, "#232842", "#E6E3DA").name()));
}

// Puts one step on screen from its start; an index out of range is clamped. Calling it with the
// current index restarts that step, which is how repeating works.
void GuidedLessonOverlay::_show_step(int k) {
    if (_steps.empty()) return;
    _i = std::clamp(k, 0, int(_steps.size()) - 1);
    const Step& step = _steps[size_t(_i)];
    // The converted text decides the path and feeds the formula; the bubble path goes back to the
    // original text.
    const QString converted = LessonMath::source(step.text);
    if (converted.contains('$')) {
        // Maths is typeset whole and at once: no typewriter, no per-frame work.
        _bubble->hide();
        _formula->show();
        _formula->set_source(converted);
        // An earlier step may still be typing when the user goes back, so its reveal is ended
        // here; otherwise _type would go on advancing the hidden bubble.
        _revealing = false;
        _set_frame_work(false);
    } else {
        _formula->hide();
        _bubble->show();
        _full = QStringLiteral("[center]") + _prepare_plain(step.text) + QStringLiteral("[/center]");
        _bubble->set_html(RichText::from_tags(_full));
        _shown = 0.0;
        // set_html has just made everything visible, so the text is hidden again before the first
        // frame.
        _bubble->set_visible_characters(0);
        _revealing = true;
        // While suspended the reveal is only marked as pending, and _resume starts the frames.
        _set_frame_work(!_suspended);
    }
    // The previous step may have been scrolled down.
    _bubble_scroll->verticalScrollBar()->setValue(0);

    // A typed step talks until _finish_typing sets its own mood; a maths step gets its mood at
    // once.
    _set_avatar_mood(_revealing ? QStringLiteral("talking") : step.mood);
    // Only ever switches the animation off; switching it back on is left to _resume.
    if (_reduced_motion() || _suspended) _set_avatar_animating(false);

    const int count = int(_steps.size());
    // _i counts from 0 but the reader's count starts at 1: with ten steps, _i = 3 shows 4 of 10,
    // and the last step fills the bar.
    _progress_label->setText(QStringLiteral("الخطوة %1 من %2").arg(_i + 1).arg(count));
    _progress_bar->setValue(_i + 1);
    _prev->setEnabled(_i > 0);
    Transform::set_opacity(_prev, _i > 0 ? 1.0 : 0.5);
    // Uses the same last-step test as _on_next, so the label that announces the end matches what
    // the button does.
    _next->setText(_i == count - 1 ? QStringLiteral("إنهاء الشرح") : QStringLiteral("التالي"));
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->pop_in(_bubble_pane);
}

// _shown keeps the fraction between frames. A frame of 0.016 s adds 0.672, so successive frames
// show 0, 1, 2 and 2 characters; rounding each frame down on its own would never show any. An
// empty text finishes on its first frame.
void GuidedLessonOverlay::_type(double dt) {
    if (!_revealing || _suspended) return;
    ++_typing_frames;
    _shown += SPEED * dt;
    const int whole = int(std::floor(_shown));
    if (whole >= _bubble->total_characters()) _finish_typing();
    else _bubble->set_visible_characters(whole);
}

// Reached when the last character is due or when the user taps next early. In the first case the
// clock is running the callback that gets removed here.
void GuidedLessonOverlay::_finish_typing() {
    _bubble->set_visible_characters(_bubble->total_characters());
    _revealing = false;
    _set_frame_work(false);
    if (!_steps.empty()) _set_avatar_mood(_steps[size_t(_i)].mood);
}

// Can be called repeatedly with the same value: a non-zero _frame_callback means one is
// registered, so a second is never added and a missing one is not removed.
void GuidedLessonOverlay::_set_frame_work(bool on) {
    auto& clock = FrameClock::instance();
    if (on && !_frame_callback) {
        // The callback holds a guarded pointer, so it does nothing once the overlay is gone.
        QPointer<GuidedLessonOverlay> self(this);
        _frame_callback = clock.on_frame(this, [self](double dt) {
            if (self) self->_type(dt);
        });
    } else if (!on && _frame_callback) {
        clock.remove(_frame_callback);
        _frame_callback = 0;
    }
}

// A tap during typing only completes the text; the next tap moves on, or closes the overlay on the
// last step.
void GuidedLessonOverlay::_on_next() {
    if (!_can_act()) return;
    PageKit::play_click();
    if (_revealing) _finish_typing();
    else if (_i >= int(_steps.size()) - 1) _close_to_reading();
    else _show_step(_i + 1);
}

// Unlike next, this leaves a half-typed step at once without completing it.
void GuidedLessonOverlay::_on_prev() {
    if (!_can_act()) return;
    PageKit::play_click();
    if (_i > 0) _show_step(_i - 1);
}

void GuidedLessonOverlay::_on_repeat() {
    if (!_can_act()) return;
    PageKit::play_click();
    _show_step(_i);
}

// Skips the _can_act check, so back closes the overlay even while it is suspended. The event is
// reported as handled even when closing has already begun.
bool GuidedLessonOverlay::consume_system_back() {
    _close_to_reading();
    return true;
}

// _closing is set before the signal goes out, so a receiver that leads back here cannot raise it
// twice. Frames and animation stop first, so nothing runs on while the receiver works.
void GuidedLessonOverlay::_close_to_reading() {
    if (_closing) return;
    _closing = true;
    _set_frame_work(false);
    _set_avatar_animating(false);
    QPointer<GuidedLessonOverlay> self(this);
    emit reading_requested();
    if (!self) return;  // the reader may have removed it already
    // Takes the overlay off the screen at once, whenever the deletion itself happens.
    hide();
    Node::queue_free(this);
}

// _shown and _revealing are left alone, so a text stopped at 57.4 characters continues from 57.4.
void GuidedLessonOverlay::_pause() {
    _suspended = true;
    _set_frame_work(false);  // the typing freezes where it is
    _set_avatar_animating(false);
}

// An overlay that is closing must not start work again. Frames restart only for an unfinished
// reveal; a finished or maths step needs none.
void GuidedLessonOverlay::_resume() {
    _suspended = false;
    if (_closing) return;
    if (_revealing) _set_frame_work(true);
    if (!_reduced_motion()) _set_avatar_animating(true);
}

// Read afresh at each call, so a changed setting counts from the next step or resume. No profile,
// or no such property, means full motion.
bool GuidedLessonOverlay::_reduced_motion() const {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    return profile && profile->property("battery_saver").toBool();
}

// The avatar is reached by method name, so this code needs no type for it; one without set_mood
// simply keeps its look.
void GuidedLessonOverlay::_set_avatar_mood(const QString& mood) {
    if (_avatar && MetaCall::has_method(_avatar, "set_mood")) MetaCall::call(_avatar, "set_mood", {mood});
}

void GuidedLessonOverlay::_set_avatar_animating(bool on) {
    // The avatar animates through per-frame work, which its processing mode turns off.
    if (_avatar) Node::set_process_mode(_avatar, on ? Node::ProcessMode::Inherit : Node::ProcessMode::Disabled);
}

// _bubble is null until open has built the widgets, so these three give zero or an empty string
// before that.
int GuidedLessonOverlay::visible_characters() const { return _bubble ? _bubble->visible_characters() : 0; }
int GuidedLessonOverlay::total_characters() const { return _bubble ? _bubble->total_characters() : 0; }
QString GuidedLessonOverlay::bubble_text() const { return _bubble ? _bubble->plain_text() : QString(); }
