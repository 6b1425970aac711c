/*
 * Shows one lesson in two ways: a scrolling reading page built from the lesson's JSON, and a
 * guided presenter laid over it. show_lesson is the entry point: it drops the old presenter and
 * content, loads the new data, then opens one of the two views. The reading page is built at most
 * once per lesson, when it is first needed, and _reading_built records that. _generation changes
 * with each show_lesson, so a signal from an earlier presenter can be told apart and ignored.
 * Widgets are found by object name or path on demand, so the names given in _build_layout are part
 * of the contract.
 */
#include "lessons/LessonScreen.h"

#include "engine/Containers.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/LessonManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonMath.h"
#include "engine/JsonVariant.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/RichText.h"
#include "shell/SoundCues.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

// Sections take these in turn by index modulo 4, so the fifth section has the first colour again.
const QColor LessonScreen::SECTION_ACCENTS[4] = {QColor(0x2D, 0x5D, 0xA1), QColor(0x2E, 0x7D, 0x5B),
                                                 QColor(0xA9, 0x76, 0x1C), QColor(0xB0, 0x28, 0x1E)};

namespace {

// Missing keys, wrong types and non-object input all read as an empty string, so callers test only
// for emptiness. A number stored under "title", for instance, counts as no title.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Returns a reference into the given object, or to one shared empty array, so callers can loop
// without a check. The object must outlive the result; do not pass a temporary and keep the
// reference.
const json& list_of(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

QColor tint(const QColor& colour, double alpha) {
    QColor c = colour;
    c.setAlphaF(float(alpha));
    return c;
}

// A tagged lesson line as Qt rich text: the text's own tags kept, everything else escaped.
QString rich_line(const QString& text) {
    return RichText::from_tags(QStringLiteral("[right]") + GuidedLessonOverlay::_prepare_plain(text) +
                               QStringLiteral("[/right]"));
}

// Out of its column and out of sight at once, nameless so no lookup finds it; freed at the end of
// the frame, as it may be the sender of what is running.
void remove_widget(QWidget* widget) {
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(widget);
    widget->hide();
    widget->setObjectName(QString());
    Node::queue_free(widget);
}

}  // namespace

// Both JSON holders start as empty objects, so handlers may dereference them before any lesson is
// shown. The text colours are picked once here and used for lines built later.
LessonScreen::LessonScreen(QWidget* parent)
    : Screen(parent), _lesson_data(std::make_unique<json>(json::object())), _practice(std::make_unique<json>(json::object())) {
    setObjectName(QStringLiteral("LessonScreen"));
    setLayoutDirection(Qt::RightToLeft);
    _light = PremiumUI::light();
    _text = QColor(_light ? 0x2D2D2D : 0xECEEF4);
    _muted = QColor(_light ? 0x6B665C : 0x9AA0B2);
    _build_layout();
}

LessonScreen::~LessonScreen() = default;

// Nests Margin, Scroll, Body, Page and Root, with the title, content column and practice button
// inside Root. Everything sits under Margin, so hiding that one widget hides the whole reading
// page while the presenter is open.
void LessonScreen::_build_layout() {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // background set below would not show.
    setAutoFillBackground(true);
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_LIGHT);
    setPalette(colours);
    if (palette) Themes::set_theme(this, palette->current_theme());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* margin = new QWidget(this);
    margin->setObjectName(QStringLiteral("Margin"));
    auto* margin_column = new QVBoxLayout(margin);
    margin_column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(margin);

    // A lesson longer than the screen scrolls; the page margins follow the safe area.
    const PageKit::ScrollBody scroll = PageKit::scroll_body(margin, 0);
    scroll.scroll->setObjectName(QStringLiteral("Scroll"));
    scroll.body->setObjectName(QStringLiteral("Body"));
    margin_column->addWidget(scroll.scroll);
    auto* page = new MarginContainer(scroll.body);
    page->setObjectName(QStringLiteral("Page"));
    scroll.column->addWidget(page);
    PremiumUI::responsive_margin(page, _unit());

    auto* root = new QWidget(page);
    root->setObjectName(QStringLiteral("Root"));
    root->setLayoutDirection(Qt::RightToLeft);
    page->add(root);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(_px(12));

    QLabel* title = PageKit::label(QString(), _px(24), true, GOLD, root);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* content = new QWidget(root);
    content->setObjectName(QStringLiteral("Content"));
    content->setLayoutDirection(Qt::RightToLeft);
    auto* content_column = new QVBoxLayout(content);
    content_column->setContentsMargins(0, 0, 0, 0);
    content_column->setSpacing(_px(12));
    column->addWidget(content);

    auto* practice = new KitButton(PRACTICE, root);
    practice->setObjectName(QStringLiteral("PracticeButton"));
    _style_button(practice, GOLD, PRESSED);
    // Stays hidden until _show_reading finds a practice entry that is not empty.
    practice->hide();
    column->addWidget(practice);
    // The stretch takes up spare height, which keeps a short lesson at the top.
    column->addStretch(1);
}

void LessonScreen::ready() {
    // UniqueConnection keeps a second run of ready() from connecting the button twice, which would
    // emit practice_requested twice per press. It works here because the slot is a member
    // function; Qt does not support it for lambdas.
    if (KitButton* button = _practice_button())
        connect(button, &QAbstractButton::clicked, this, &LessonScreen::_on_practice_pressed, Qt::UniqueConnection);
    // A host that showed a lesson before the reader started has already done this.
    if (!lesson_file.isEmpty() && _generation == 0) show_lesson(lesson_file);
}

void LessonScreen::showEvent(QShowEvent* e) {
    // Inside a host the stage does not start the reader; being shown does.
    Screen::showEvent(e);
    enter_tree();
}

double LessonScreen::_unit() const { return StudyUiMetrics::scale_for(this); }

// Scales a design size to whole pixels and never returns less than 1. With a unit of 1.25, 12
// becomes 15; with 0.5, a size of 1 rounds to 1.
int LessonScreen::_px(int size) const { return std::max(1, int(std::round(size * _unit()))); }

namespace {
// A path with a slash is resolved step by step through Node::child, while a bare name is searched
// for at any depth. The result is null for an empty path, a failed search or an object that is not
// a widget, so callers have to check it.
QWidget* setting(QWidget* reader, const QString& path) {
    if (path.isEmpty()) return nullptr;
    QObject* found = path.contains(QLatin1Char('/')) ? Node::child(reader, path) : reader->findChild<QObject*>(path);
    return qobject_cast<QWidget*>(found);
}
}  // namespace

// These lookups run on each call and nothing is cached, so a changed path setting or a rebuilt
// tree is picked up. The const_cast is there because the helper takes a mutable reader.
QWidget* LessonScreen::content() const { return setting(const_cast<LessonScreen*>(this), content_container); }
QLabel* LessonScreen::_title() const { return qobject_cast<QLabel*>(setting(const_cast<LessonScreen*>(this), title_label)); }
KitButton* LessonScreen::_practice_button() const {
    return qobject_cast<KitButton*>(setting(const_cast<LessonScreen*>(this), practice_button));
}
// Searches direct children only, so a widget of the same name deeper down, such as inside the
// presenter, cannot be taken for the page.
QWidget* LessonScreen::_margin() const { return findChild<QWidget*>(QStringLiteral("Margin"), Qt::FindDirectChildrenOnly); }

// A presenter waiting for deletion still exists until the queue runs, but it counts as gone here.
// Otherwise _open_guided would refuse to open a new one in the meantime.
GuidedLessonOverlay* LessonScreen::guided() const {
    return _guided && !Node::is_queued_for_deletion(_guided) ? _guided.data() : nullptr;
}

QWidget* LessonScreen::guided_widget() const { return guided(); }

// Hover uses the shared HOVER colour whatever background is passed; only the resting and pressed
// states differ between buttons. Focus and disabled look the same as normal.
void LessonScreen::_style_button(KitButton* button, const QColor& background, const QColor& pressed) {
    const double unit = _unit();
    // With a unit of 1.5 this gives a corner radius of 18, side margins of 21 and top and bottom
    // margins of 12.
    auto box = [unit](const QColor& colour) {
        StyleBox b;
        b.bg_color = colour;
        b.set_corner_radius_all(int(std::round(12 * unit)));
        b.content_margin[StyleBox::Left] = b.content_margin[StyleBox::Right] = 14 * unit;
        b.content_margin[StyleBox::Top] = b.content_margin[StyleBox::Bottom] = 8 * unit;
        return b;
    };
    for (const char* state : {"normal", "focus", "disabled"})
        Themes::set_stylebox_override(button, QString::fromLatin1(state), box(background));
    Themes::set_stylebox_override(button, QStringLiteral("hover"), box(HOVER));
    Themes::set_stylebox_override(button, QStringLiteral("pressed"), box(pressed));
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color", "font_disabled_color"})
        Themes::set_color_override(button, QString::fromLatin1(name), Qt::white);
    Themes::set_font_size_override(button, QStringLiteral("font_size"), _px(18));
    button->setFont(PageKit::font(_px(18), true));
    button->setMinimumHeight(_px(52));
    button->set_autowrap(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A lesson without a module stands as its own chapter under its file name, so lesson_file must be
// set before this is called.
QString LessonScreen::_chapter() const {
    const QString module = text_of(*_lesson_data, "module");
    return module.isEmpty() ? lesson_file : module;
}

void LessonScreen::_install_shortcut() {
    ChapterConfidence::install_shortcut(this, text_of(*_lesson_data, "level"), _chapter(), text_of(*_lesson_data, "title"));
}

void LessonScreen::_clear_content() {
    QWidget* column = content();
    if (!column) return;
    // Only direct children are removed, since nested panels go with their parents. Widgets cleared
    // earlier in the same frame are still children until their deletion runs, hence the check. The
    // list is a copy, so it is unaffected by what happens to the column.
    for (QWidget* child : column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!Node::is_queued_for_deletion(child)) remove_widget(child);
}

// The order matters: the old presenter is detached first, lesson_file is set before anything that
// reads it, and old content is cleared even if the load fails. A failed load ends with a message
// and never reaches the confidence question.
void LessonScreen::show_lesson(const QString& file, bool start_guided, bool ask_confidence) {
    // Makes the callbacks of any earlier presenter stale before the rest of the state changes.
    ++_generation;
    if (GuidedLessonOverlay* presenter = _guided.data()) {
        _guided = nullptr;
        presenter->hide();
        Node::queue_free(presenter);
    }
    _reading_built = false;
    lesson_file = file;
    auto* lessons = Services::get<LessonManager>(QStringLiteral("Lessons"));
    // One branch is a temporary, so the whole conditional yields a temporary, and the const
    // reference keeps it alive until the function ends.
    const json& loaded = lessons ? lessons->load_lesson(file) : json::object();
    *_lesson_data = loaded.is_object() ? loaded : json::object();
    _clear_content();
    *_practice = json::object();
    if (!_lesson_data->empty() && lessons) {
        const json& entry = lessons->get_practice(file);
        if (entry.is_object()) *_practice = entry;
    }

    if (_lesson_data->empty()) {
        // An earlier guided start may have left the page hidden, and the failure message sits
        // inside it.
        if (QWidget* margin = _margin()) margin->show();
        if (QLabel* title = _title()) title->clear();
        if (QWidget* column = content()) {
            QLabel* line = PageKit::label(LOAD_FAILED, _px(20), false, _text, column);
            line->setObjectName(QStringLiteral("LoadFailed"));
            // In a right-to-left widget Qt mirrors AlignRight to the left edge; AlignAbsolute
            // turns that mirroring off.
            line->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            line->setWordWrap(true);
            column->layout()->addWidget(line);
        }
        if (KitButton* button = _practice_button()) button->hide();
        return;
    }
    if (start_guided) {
        if (QWidget* margin = _margin()) margin->hide();
        // No click sound here, as the presenter opens with the lesson and not from a button press
        // on this page.
        _open_guided(false);
    } else {
        _show_reading();
    }
    if (ask_confidence)
        ChapterConfidence::ask(this, text_of(*_lesson_data, "level"), _chapter(), text_of(*_lesson_data, "title"));
}

// Does nothing without a lesson or while a presenter is already open, so repeated presses cannot
// stack two of them.
void LessonScreen::_open_guided(bool play_sound) {
    if (_lesson_data->empty() || guided()) return;
    if (play_sound) SoundCues::play_sfx(QStringLiteral("click"));
    auto* presenter = new GuidedLessonOverlay(this);
    _guided = presenter;
    const int generation = _generation;
    QPointer<LessonScreen> self(this);
    // Connected before open(), so a request sent while opening is not lost. The generation is
    // captured by value: a presenter opened in generation 3 is ignored once show_lesson has moved
    // the counter to 4.
    connect(presenter, &GuidedLessonOverlay::reading_requested, this, [this, self, presenter, generation] {
        if (!self || generation != _generation || Node::is_queued_for_deletion(this)) return;
        // Cleared only if it still points to this presenter, so that a newer one is not forgotten.
        if (_guided == presenter) _guided = nullptr;
        _show_reading();
        _install_shortcut();
    });
    presenter->open(*_lesson_data);
    _install_shortcut();
}

// Safe to call repeatedly for one lesson: later calls just bring the page back. show_lesson resets
// the flag, so the next lesson is built afresh.
void LessonScreen::_show_reading() {
    if (QWidget* margin = _margin()) margin->show();
    if (_reading_built) return;
    _reading_built = true;
    _clear_content();
    const json& doc = *_lesson_data;
    auto* lessons = Services::get<LessonManager>(QStringLiteral("Lessons"));

    if (QLabel* title = _title()) {
        title->setText(text_of(doc, "title"));
        PageKit::set_colour(title, GOLD);
    }
    QWidget* column = content();
    if (column) {
        QStringList meta;
        const QString module_title = text_of(doc, "module_title");
        if (!module_title.isEmpty()) meta << module_title;
        const auto minutes = doc.find("est_minutes");
        // Values below 1 are left out and fractions are cut, so 12.7 shows as 12. The cap comes
        // before the cast because converting a double too large for qint64 is undefined.
        if (minutes != doc.end() && minutes->is_number() && minutes->get<double>() >= 1)
            meta << MINUTES.arg(qint64(std::min(minutes->get<double>(), 1e6)));
        if (!meta.isEmpty()) {
            QLabel* line = PageKit::label(meta.join(META_JOIN), _px(15), false, _muted, column);
            line->setObjectName(QStringLiteral("MetaLine"));
            line->setAlignment(Qt::AlignCenter);
            line->setWordWrap(true);
            column->layout()->addWidget(line);
        }

        auto* explain = new KitButton(EXPLAIN, column);
        explain->setObjectName(QStringLiteral("ExplainButton"));
        _style_button(explain, GREEN, GREEN.darker(120));
        connect(explain, &QAbstractButton::clicked, this, [this] { _open_guided(true); });
        column->layout()->addWidget(explain);

        // The lesson service's list is preferred, and the document's own array stands in when the
        // service is absent.
        const json& objectives = lessons ? lessons->get_objectives(lesson_file) : list_of(doc, "objectives");
        bool any_objective = false;
        // Looks ahead for at least one string; a list such as [3, null] would otherwise leave a
        // panel holding nothing but its heading.
        for (const auto& o : objectives) any_objective = any_objective || o.is_string();
        if (any_objective) {
            QWidget* panel = _panel(column, tint(GOLD, 0.12), GOLD);
            // _panel returns the inner column, so the frame that carries the name is its parent.
            panel->parentWidget()->setObjectName(QStringLiteral("ObjectivesPanel"));
            _lbl(panel, OBJECTIVES, 19, GOLD);
            for (const auto& o : objectives)
                if (o.is_string()) _lbl(panel, QStringLiteral("✓  ") + QString::fromStdString(o.get<std::string>()), 16, _text);
        }

        const json& sections = lessons ? lessons->get_sections(lesson_file) : list_of(doc, "sections");
        int i = 0;
        for (const auto& section : sections) {
            if (!section.is_object()) continue;
            const QColor accent = SECTION_ACCENTS[i % 4];
            QWidget* panel = _panel(column, tint(Qt::white, 0.04), accent);
            panel->parentWidget()->setObjectName(QStringLiteral("SectionPanel%1").arg(i));
            // Advances for object entries only, so names and colours stay consecutive: an object,
            // a number and another object give SectionPanel0 and SectionPanel1.
            ++i;
            _lbl(panel, text_of(section, "heading"), 20, accent);
            const QString body = text_of(section, "body");
            if (!body.isEmpty()) _lbl(panel, body, 16, _text);
            for (const auto& point : list_of(section, "key_points"))
                if (point.is_string()) _lbl(panel, QStringLiteral("◦  ") + QString::fromStdString(point.get<std::string>()), 16, GOLD);
            for (const auto& example : list_of(section, "examples")) {
                if (!example.is_object()) continue;
                // The section's column is the parent, so the example box is nested in the section
                // and follows its key points.
                QWidget* box = _panel(panel, tint(GREEN, 0.12), GREEN);
                box->parentWidget()->setObjectName(QStringLiteral("ExamplePanel"));
                _lbl(box, QStringLiteral("مثال: ") + text_of(example, "prompt"), 16, GREEN);
                for (const auto& step : list_of(example, "solution_steps")) {
                    if (!step.is_object()) continue;
                    _lbl(box, QStringLiteral("→  ") + text_of(step, "text"), 15, _text);
                    const QString rule = text_of(step, "rule");
                    if (!rule.isEmpty()) _lbl(box, QStringLiteral("— ") + rule, 13, _muted);
                }
            }
        }

        const QString summary = text_of(doc, "summary");
        if (!summary.isEmpty()) {
            QWidget* panel = _panel(column, tint(GOLD, 0.12), GOLD);
            panel->parentWidget()->setObjectName(QStringLiteral("SummaryPanel"));
            _lbl(panel, SUMMARY, 19, GOLD);
            _lbl(panel, summary, 16, _text);
        }
    }

    if (KitButton* button = _practice_button()) {
        // Read again when the page is built, so the button's label, its visibility and the data
        // sent on a press come from the same entry.
        const json& entry = lessons ? lessons->get_practice(lesson_file) : json::object();
        *_practice = entry.is_object() ? entry : json::object();
        const QString label = text_of(*_practice, "label");
        button->setText(label.isEmpty() ? PRACTICE : label);
        button->setVisible(!_practice->empty());
    }
}

// Returns the inner column that lines are added to, not the frame. The frame joins the parent's
// layout if there is one; without a layout the caller has to place it.
QWidget* LessonScreen::_panel(QWidget* parent, const QColor& background, const QColor& accent) {
    const double unit = _unit();
    auto* panel = new PanelContainer(parent);
    panel->setLayoutDirection(Qt::RightToLeft);
    StyleBox box;
    box.bg_color = background;
    box.border_color = accent;
    // The accent bar is on the right, the leading edge in right-to-left text, and is kept at least
    // one pixel wide at small scales.
    box.border_width[StyleBox::Right] = std::max(1, int(std::round(BORDER * unit)));
    box.set_corner_radius_all(int(std::round(14 * unit)));
    box.content_margin[StyleBox::Left] = box.content_margin[StyleBox::Right] = 16 * unit;
    box.content_margin[StyleBox::Top] = box.content_margin[StyleBox::Bottom] = 14 * unit;
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), box);
    panel->refresh_style();
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QWidget(panel);
    column->setObjectName(QStringLiteral("PanelColumn"));
    column->setLayoutDirection(Qt::RightToLeft);
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(int(std::round(8 * unit)));
    panel->add(column);
    if (parent->layout()) parent->layout()->addWidget(panel);
    return column;
}

// Keeps the font only if it has both the Arabic comma and the double-struck C, standing for the
// Arabic and mathematical characters a line may need.
QFont LessonScreen::_guard_font(const QFont& font) {
    const QFontMetrics metrics(font);
    if (metrics.inFontUcs4(0x060C) && metrics.inFontUcs4(0x2102)) return font;
    // The packaged light theme carries no fonts of its own, so the app-wide font stands in.
    QFont fallback = QGuiApplication::font();
    // Qt reports -1 for a font sized in points; in that case the fallback keeps its own size.
    if (font.pixelSize() > 0) fallback.setPixelSize(font.pixelSize());
    fallback.setBold(font.bold());
    return fallback;
}

// Chooses the widget by content. Text that LessonMath wrapped in "$", or that holds a raw ^, _ or
// backslash, goes to the math label in converted form. So "a_b" takes the math path even without a
// dollar sign, while a plain sentence becomes a wrapped QLabel fed with the original tagged text.
QWidget* LessonScreen::_lbl(QWidget* parent, const QString& text, int size, const QColor& colour) {
    const QString converted = LessonMath::source(text);
    const int px = _px(size);
    QWidget* line = nullptr;
    if (converted.contains(QLatin1Char('$')) || text.contains(QLatin1Char('^')) || text.contains(QLatin1Char('_')) ||
        text.contains(QLatin1Char('\\'))) {
        auto* math = new MathTeXLabel(parent);
        math->setObjectName(QStringLiteral("LessonMathLine"));
        math->clear_radical = true;
        math->compact_accent_bars = true;
        math->halign = QStringLiteral("right");  // a formula-only line starts at the leading edge like the prose
        math->font_size = px;
        math->set_color(colour);
        math->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        math->set_source(converted);
        line = math;
    } else {
        auto* label = new QLabel(parent);
        label->setObjectName(QStringLiteral("LessonTextLine"));
        label->setTextFormat(Qt::RichText);  // tags only: from_tags escapes the text first
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setOpenExternalLinks(false);
        label->setLayoutDirection(Qt::RightToLeft);
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        PageKit::font(px, true);  // loads the packaged bold face the line's bold tags use
        label->setFont(_guard_font(PageKit::font(px)));
        PageKit::set_colour(label, colour);
        label->setText(rich_line(text));
        line = label;
    }
    if (parent->layout()) parent->layout()->addWidget(line);
    return line;
}

// The empty check covers a press that arrives when no practice entry is loaded. The deck is
// preloaded before the signal, so the request is made before any receiver acts on it.
void LessonScreen::_on_practice_pressed() {
    if (_practice->empty()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    const QString file = text_of(*_practice, "file");
    if (!file.isEmpty())
        if (auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"))) banks->preload_flashcards_file(file);
    // Receivers get a converted copy of the entry, so replacing _practice later does not alter
    // what they hold.
    emit practice_requested(JsonVariant::to_variant(nlohmann::ordered_json(*_practice)).toMap());
}
