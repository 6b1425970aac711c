/*
 * Builds the module list and the exercise view inside one scroll area, swapping two column widgets
 * rather than two screens. The list comes from the packaged manifest, or from the bank file names
 * when the manifest yields nothing, and is then filtered by curriculum. Opening a module parks the
 * list column in _view_history, gathers the long exercises, splits them by difficulty and builds
 * their cards over several frames. _build_token ties this together: clearing a column or going
 * back raises it, and delayed work holding an older number stops. ready() must run first, since it
 * creates the holder both columns live in.
 */
#include "lessons/ExerciseSeriesScreen.h"

#include "engine/Numbers.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/LearnerScope.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/SeriesCompletionStore.h"
#include "lessons/exercises/ExerciseLook.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"
#include "shell/SafeArea.h"
#include "shell/SoundCues.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;

namespace {
// A missing key, a value that is not a string and a parent that is not an object all give an empty
// QString, so callers need one isEmpty() check and cannot tell these cases apart.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Accepts a count written as a number or as text. The text is trimmed and must be an integer as a
// whole: " 12 " gives 12, while "12a" or "3.5" gives the fallback.
qint64 integer_of(const json& object, const char* key, qint64 fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_number()) return Numbers::whole(*it, {-1000000000000000, 1000000000000000}, fallback);
    if (it->is_string()) {
        bool ok = false;
        const qint64 v = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? v : fallback;
    }
    return fallback;
}

// A failed read and a failed parse both come back as a null json. Callers therefore test
// is_object() before looking up keys. The cap is handed to the reader and to the parser.
json parse_packaged(const QString& relative, qint64 cap) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(relative, &ok, cap);
    json value;
    if (!ok || !JsonFile::parse(bytes, value, cap)) return json();
    return value;
}

// One module card of the list: a pane-styled button holding its row; its height follows the title
// and caption, which may wrap on a narrow phone.
class SeriesModuleCard : public QPushButton {
public:
    SeriesModuleCard(double unit, QWidget* parent) : QPushButton(parent), _unit(unit) {
        setObjectName(QStringLiteral("SeriesModuleCard"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFlat(true);
    }
    QLabel* title = nullptr;
    QLabel* caption = nullptr;

    // Both labels share one column, so the title's width serves for the caption too. At unit 1, a
    // title 50 high and a caption 40 high need 50 + 40 + 24 = 114, while 26 and 20 give 70 and the
    // floor of 84 wins. The early return when the height hardly differs keeps a resize from
    // setting off further layout passes for nothing. The vertical size policy is Fixed, so the
    // minimum height is what makes the card grow.
    void follow_text() {
        if (!title || !caption) return;
        const int w = std::max(1, title->width());
        const double wanted = std::max(84.0 * _unit, title->heightForWidth(w) + caption->heightForWidth(w) + 24.0 * _unit);
        if (std::abs(wanted - minimumHeight()) < 0.5) return;
        setMinimumHeight(int(std::ceil(wanted)));
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QPushButton::resizeEvent(e);
        follow_text();
    }
    // Replaces the button's own painting entirely; the labels are child widgets and draw
    // themselves on top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        StyleBox box = PremiumUI::pane(_unit, underMouse() || isDown());
        if (isDown()) box.bg_color = PageKit::blend(box.bg_color, PremiumUI::border(), 0.25);
        // The pane is inset by the shadow size because a widget cannot paint outside its own
        // rectangle. A fully transparent shadow takes no inset, and a card too small for the inset
        // falls back to the full rectangle.
        const int shadow = box.shadow_color.alpha() > 0 ? box.shadow_size : 0;
        QRectF r = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
        if (r.width() <= 0 || r.height() <= 0) r = rect();
        box.paint(p, r);
    }

private:
    double _unit;
};

// Re-measures the card when one of its labels changes width or font. The card's own resize event
// is not enough, because the layout may give the labels their new widths after it. The card is the
// parent, so the filter is destroyed with it and _card stays valid; returning false lets the label
// handle the event as usual.
class ResizeFollower : public QObject {
public:
    ResizeFollower(SeriesModuleCard* card) : QObject(card), _card(card) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange) _card->follow_text();
        return false;
    }

private:
    SeriesModuleCard* _card;
};
}  // namespace

// The parked list view while a module is open. The column layout belongs to the widget, so the raw
// pointer may be used only while the QPointer is still set.
struct ExerciseSeriesScreen::Saved {
    QPointer<QWidget> column_widget;
    QVBoxLayout* column = nullptr;
    int scroll = 0;
    Node::ProcessMode mode = Node::ProcessMode::Inherit;
};

ExerciseSeriesScreen::ExerciseSeriesScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ExerciseSeriesScreen"));
}

// Defined here rather than in the header because unique_ptr<Saved> needs the complete type to
// delete it.
ExerciseSeriesScreen::~ExerciseSeriesScreen() = default;

QWidget* ExerciseSeriesScreen::content() const { return _column_widget; }

// A parked list is the sole sign that a module is open, so _view_history must be set and cleared
// together with the column swap.
bool ExerciseSeriesScreen::module_view_open() const { return bool(_view_history); }

// ---- learner and data ----

QString ExerciseSeriesScreen::year() const {
    // Without a Profile service the screen still works, on the content of this default year.
    if (!Services::find(QStringLiteral("Profile"))) return QStringLiteral("1AS");
    return LearnerScope::year();
}

QString ExerciseSeriesScreen::stream() const { return LearnerScope::effective_stream(); }

QString ExerciseSeriesScreen::_exam_style() const {
    // The suffix decides, ignoring case and outer spaces: "4AM" gives BEM, "1AS" gives the
    // baccalaureate wording.
    return year().trimmed().toLower().endsWith(QLatin1String("am")) ? QStringLiteral("BEM")
                                                                     : QStringLiteral("البكالوريا");
}

// The result is an array in every case. An unreadable manifest and an unlisted level both look
// like an empty one, which is what sends _modules_for_level() to the directory scan.
json ExerciseSeriesScreen::_load_manifest_entries(const QString& level) const {
    const json manifest = parse_packaged(MANIFEST, MAX_INDEX_BYTES);
    if (!manifest.is_object()) return json::array();
    auto it = manifest.find(level.toStdString());
    return it != manifest.end() && it->is_array() ? *it : json::array();
}

// Rebuilds manifest-like entries from file names when the manifest has none. "1AS_M10.json" splits
// into level "1AS" and module "M10", and the deck becomes "ported/1AS_M10". No title is known, so
// the module id stands in for it.
json ExerciseSeriesScreen::_scan_entries(const QString& level) const {
    QDir dir(Paths::packaged(BANKS));
    if (!dir.exists()) return json::array();
    std::set<QString> ids;  // ascending text order: M1, M10, M2
    for (QString name : dir.entryList(QDir::Files, QDir::Name)) {
        // Android packs some assets with a suffix after the real name.
        for (const char* suffix : {".import", ".remap"})
            if (name.endsWith(QLatin1String(suffix))) name.chop(int(qstrlen(suffix)));
        // Tested after the suffix is cut, so "1AS_M1.json.import" counts as a bank. If the plain
        // name is present as well, the set merges the two into one module.
        if (!name.endsWith(QLatin1String(".json"))) continue;
        const QStringList parts = name.chopped(5).split(QLatin1Char('_'));
        // Exactly two parts are required, so a name with a further underscore is skipped, as is a
        // bank of another level.
        if (parts.size() != 2 || parts[0] != level) continue;
        const QString& id = parts[1];
        // The length limit admits an M followed by at most two more characters.
        if (id.startsWith(QLatin1Char('M')) && id.size() <= 3) ids.insert(id);
    }
    json entries = json::array();
    for (const QString& id : ids)
        entries.push_back({{"module", id.toStdString()}, {"title", id.toStdString()},
                           {"deck", (QStringLiteral("ported/") + level + QLatin1Char('_') + id).toStdString()},
                           {"long_count", -1}});
    return entries;
}

json ExerciseSeriesScreen::_modules_for_level() const {
    const QString level = year();
    // The scan is a fallback for the whole level, not a supplement: one manifest entry is enough
    // to prevent it, and modules that exist only as files then stay out of the list.
    json entries = _load_manifest_entries(level);
    if (entries.empty()) entries = _scan_entries(level);
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    const QString filiere = stream();
    json kept = json::array();
    for (json& entry : entries) {
        if (!entry.is_object()) continue;
        // Without the Curriculum service nothing is filtered and every object entry is kept.
        if (curriculum) {
            const QVariantMap item{{QStringLiteral("module"), text_of(entry, "module")}, {QStringLiteral("level"), level}};
            if (!curriculum->module_allowed(item, level, filiere)) continue;
        }
        kept.push_back(std::move(entry));
    }
    return kept;
}

// The index is parsed on first use and then kept for the life of the screen, since it may be
// several megabytes. It is keyed by level, then by module, and any gap on that path gives an empty
// array.
json ExerciseSeriesScreen::_aggregated_ai(const QString& level, const QString& module) {
    if (!_index_read) {
        // Set before the read, so a failed read is not repeated each time a module is opened.
        _index_read = true;
        json index = parse_packaged(INDEX, MAX_INDEX_BYTES);
        if (index.is_object()) _index = std::make_shared<const json>(std::move(index));
    }
    if (!_index) return json::array();
    auto y = _index->find(level.toStdString());
    if (y == _index->end() || !y->is_object()) return json::array();
    auto m = y->find(module.toStdString());
    return m != y->end() && m->is_array() ? *m : json::array();
}

// Merges two sources, the aggregated index and the deck's open problems, then lets the content
// filter drop what does not suit the learner. Index cards are taken first, so when both sources
// hold the same id the index version is kept.
json ExerciseSeriesScreen::_long_exercises(const QString& module, const QString& deck) {
    json list = json::array();
    std::set<QString> taken;
    auto take = [&](const json& card) {
        const QString id = SeriesCompletionStore::card_id(card);
        // A card without an id cannot be compared, so it is kept and may appear twice.
        if (!id.isEmpty() && !taken.insert(id).second) return;
        list.push_back(card);
    };
    for (const json& card : _aggregated_ai(year(), module))
        if (card.is_object()) take(card);
    if (!deck.isEmpty())
        if (auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"))) {
            const FlashcardManager::Cards cards = banks->get_open_problems(deck);
            for (const json& card : *cards) {
                if (!card.is_object()) continue;
                // A card with no validation field counts as "mcq" and is left out; a field that is
                // not text reads as empty and is left out too. Only "ai" and "input" cards belong
                // in this series.
                const QString validation = card.contains("validation") ? text_of(card, "validation") : QStringLiteral("mcq");
                if (validation == QLatin1String("ai") || validation == QLatin1String("input")) take(card);
            }
        }
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    // With no filter service the merged list is returned unfiltered.
    if (!filter || list.empty()) return list;
    // The filter speaks variants; the position tells which cards passed, so no card is rebuilt.
    QVariantList items;
    items.reserve(qsizetype(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        QVariantMap item;
        for (const char* key : {"level", "streams", "stream", "module"})
            if (list[i].contains(key)) item.insert(QLatin1String(key), JsonVariant::to_variant(list[i][key]));
        item.insert(QStringLiteral("_series_at"), qint64(i));
        items.push_back(item);
    }
    json kept = json::array();
    for (const QVariant& passed : filter->filter_items(items)) {
        // An item that comes back without its position reads as -1 and is skipped. The order of
        // the result is the order the filter returns.
        const qint64 at = passed.toMap().value(QStringLiteral("_series_at"), -1).toLongLong();
        if (at >= 0 && at < qint64(list.size())) kept.push_back(std::move(list[std::size_t(at)]));
    }
    return kept;
}

// An explicit difficulty word, English or Arabic, beats the tier: "easy" with tier 4 is easy. Any
// other value, such as "medium" or a number, leaves the choice to the tier, where 3 and above is
// hard. With no tier the default of 1 makes the card easy.
bool ExerciseSeriesScreen::_is_hard(const json& card) {
    QString difficulty;
    if (card.is_object() && card.contains("difficulty")) {
        const json& d = card["difficulty"];
        difficulty = (d.is_string() ? QString::fromStdString(d.get<std::string>()) : QString::fromStdString(d.dump())).toLower();
    }
    if (difficulty == QLatin1String("hard") || difficulty == QStringLiteral("صعب")) return true;
    if (difficulty == QLatin1String("easy") || difficulty == QStringLiteral("سهل")) return false;
    return integer_of(card, "tier", 1) >= 3;
}

// ---- the page ----

void ExerciseSeriesScreen::ready() {
    // Comes first because the margins, fonts and cards built below are all sized from it.
    _unit = StudyUiMetrics::scale_for(this);
    const bool light = PremiumUI::light();
    auto pick = [light](QRgb dark, QRgb bright) { return QColor::fromRgb(light ? bright : dark); };
    _accent = pick(0xB7C3FF, 0x414EAA);
    _success = pick(0x8CDBAA, 0x197453);
    _error = pick(0xF3A2AC, 0xB92743);
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();
    _text = colours.text;
    _muted = colours.muted;
    if (QObject* audio = Services::find(QStringLiteral("Audio")))
        MetaCall::call(audio, "play_music", {QStringLiteral("bgm_menu"), 1.0});

    // Builds the fixed frame once: page, scroll area, holder and margins. Later view changes
    // replace only the column inside the holder.
    ExerciseLook::paint_page(this);
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const PageKit::ScrollBody frame = PageKit::scroll_body(this, 0);
    outer->addWidget(frame.scroll);
    _scroll = frame.scroll;
    _scroll->setObjectName(QStringLiteral("SeriesScroll"));
    _holder = frame.body;
    _holder_column = frame.column;
    // The insets are added after scaling, so they are not multiplied by the unit. Without the
    // service they count as 0.
    const auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    const int side = int(std::round(Palette::S5 * _unit));
    _holder_column->setContentsMargins(side, int(std::round(24 * _unit + (safe ? safe->top_inset() : 0))), side,
                                       int(std::round(24 * _unit + (safe ? safe->bottom_inset() : 0))));
    // The stretch takes the spare height below. Columns are later inserted at index 0, above it,
    // which keeps a short page at the top.
    _holder_column->addStretch(1);
    _show_modules();
}

// Each button state has its own colour entry, so setting one alone would let the text change
// colour on hover, press or focus.
void ExerciseSeriesScreen::tint(QWidget* kit_button, const QColor& colour) {
    for (const char* state : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(kit_button, QLatin1String(state), colour);
}

// Leaves an empty column ready to fill. With no current column it creates one; otherwise it
// empties the existing one. Callers that want to keep the old column must therefore set
// _column_widget to null first, as _show_module_exercises() does.
void ExerciseSeriesScreen::clear_column() {
    // Raised in both cases, so a batch still waiting for a frame cannot add its cards to the new
    // content.
    ++_build_token;
    _progress_label.clear();
    if (!_column_widget) {
        _column_widget = new QWidget(_holder);
        _column_widget->setObjectName(QStringLiteral("_content"));
        _column = new QVBoxLayout(_column_widget);
        _column->setContentsMargins(0, 0, 0, 0);
        _column->setSpacing(int(std::round(Palette::S4 * _unit)));
        _holder_column->insertWidget(0, _column_widget);
        return;
    }
    // takeAt() hands the layout item to the caller, hence the delete. The widget itself is only
    // queued for release, so it is hidden to disappear at once.
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            Node::queue_free(w);
        }
        delete item;
    }
}

void ExerciseSeriesScreen::add_block(QWidget* block) {
    if (_column) _column->addWidget(block);
}

QLabel* ExerciseSeriesScreen::text_row(const QString& text, int px, const QColor& colour, const QString& name) {
    QLabel* label = ExerciseLook::text(name, text, px, _unit, colour, _column_widget);
    // In a right-to-left layout Qt mirrors AlignRight to the left edge; AlignAbsolute switches
    // that off and keeps the text on the right.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label->setWordWrap(true);
    add_block(label);
    return label;
}

// The list flag changes only the heading size, 22 for the list and 20 for a module. The heading is
// added first and so sits on the right, with the back button on the left. It writes to _column
// directly, so clear_column() must have run before.
QWidget* ExerciseSeriesScreen::header_row(const QString& title, bool list) {
    auto* row = new QWidget(_column_widget);
    row->setObjectName(QStringLiteral("SeriesHeader"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(std::round(12 * _unit)));
    KitButton* back = ExerciseLook::button(QStringLiteral("SeriesBack"), QStringLiteral("رجوع ›"), _unit, false, 16, row);
    back->set_autowrap(false);
    back->setMinimumWidth(int(std::round(96 * _unit)));
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Goes through the BackButton service instead of calling consume_system_back() itself. Without
    // that service a click only makes its sound.
    connect(back, &QPushButton::clicked, this, [] {
        SoundCues::play_sfx(QStringLiteral("click"));
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
    });
    QLabel* heading = ExerciseLook::text(QStringLiteral("SeriesTitle"), title, list ? 22 : 20, _unit, _text, row);
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    layout->addWidget(heading, 1);
    layout->addWidget(back, 0, Qt::AlignTop);
    _column->addWidget(row);
    return row;
}

// Fills the current column with the list. It runs at start-up, and again when going back finds
// that the parked list no longer exists.
void ExerciseSeriesScreen::_show_modules() {
    clear_column();
    header_row(QStringLiteral("سلاسل التمارين حسب المحاور"), true);
    // The raw year code remains as the label when the Curriculum service is absent.
    QString level_label = year();
    if (auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"))) level_label = curriculum->year_label(year());
    text_row(QStringLiteral("تمارين Qalamiro Mobile ومواضيع على نمط %1 — %2 — مقسّمة حسب المحاور.")
                 .arg(_exam_style(), level_label),
             16, _muted, QStringLiteral("SeriesSubtitle"));
    const json entries = _modules_for_level();
    if (entries.empty()) {
        text_row(QStringLiteral("لا توجد تمارين Qalamiro Mobile لهذا المستوى بعد. يمكن إضافتها لاحقًا إلى محتوى الوحدات."),
                 16, _accent, QStringLiteral("SeriesNotice"));
        return;
    }
    for (const json& entry : entries) add_block(_module_card(entry));
}

// The card is a button with a layout of labels inside, so the mouse, sizing and colour settings
// below exist to make the whole behave as one clickable surface.
QWidget* ExerciseSeriesScreen::_module_card(const json& entry) {
    const QString module = text_of(entry, "module");
    QString title = text_of(entry, "title");
    if (title.isEmpty()) title = module;
    const QString deck = text_of(entry, "deck");
    // -1 means the count is unknown. The caption then stays neutral, 0 announces exercises to
    // come, and 12 is shown as a number.
    const qint64 count = integer_of(entry, "long_count", -1);

    auto* card = new SeriesModuleCard(_unit, _column_widget);
    Node::set_meta(card, "series_module", true);
    card->setAccessibleName(title);
    auto* row = new QHBoxLayout(card);
    const int pad = int(std::round(14 * _unit));
    // Margins and the gap between title and caption make up the 24 units the height rule adds.
    row->setContentsMargins(pad, int(std::floor(10 * _unit)), pad, int(std::floor(10 * _unit)));
    row->setSpacing(int(std::round(12 * _unit)));
    QLabel* badge = ExerciseLook::text(QStringLiteral("SeriesModuleBadge"), module, 16, _unit, _accent, card);
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(int(std::round(44 * _unit)));
    auto* texts = new QVBoxLayout;
    // Rounded down like the row's vertical margins so the parts cannot exceed the allowance: at
    // unit 1.3 they are 13 + 13 + 5 = 31, against 24 * 1.3 = 31.2.
    texts->setSpacing(int(std::floor(4 * _unit)));
    card->title = ExerciseLook::text(QStringLiteral("SeriesModuleTitle"), title, 18, _unit, _text, card);
    card->title->setWordWrap(true);
    card->title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    const QString caption = count > 0 ? QStringLiteral("%1 تمرين Qalamiro Mobile").arg(count)
                            : count == 0 ? QStringLiteral("قريبًا — ستُضاف التمارين")
                                         : QStringLiteral("تمارين هذا المحور");
    card->caption = ExerciseLook::text(QStringLiteral("SeriesModuleCaption"), caption, 14, _unit, _muted, card);
    card->caption->setWordWrap(true);
    card->caption->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    texts->addWidget(card->title);
    texts->addWidget(card->caption);
    QLabel* arrow = ExerciseLook::text(QStringLiteral("SeriesModuleArrow"), QStringLiteral("‹"), 22, _unit, _muted, card);
    // Right to left: the badge at the start (right), the arrow at the end (left).
    row->addWidget(badge);
    row->addLayout(texts, 1);
    row->addWidget(arrow);
    // The button's own sheet would recolour what it holds: each label keeps its colour by a sheet.
    const std::pair<QLabel*, QColor> colours[] = {{badge, _accent}, {card->title, _text}, {card->caption, _muted}, {arrow, _muted}};
    for (const auto& [l, colour] : colours) {
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
        // Lets a press on the text reach the card, which would otherwise miss clicks landing on a
        // label.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->installEventFilter(new ResizeFollower(card));
    }
    card->setMinimumHeight(int(std::round(84 * _unit)));
    // The labels have not been laid out yet, so this is a first estimate; the resize filters
    // correct it once they get their real widths.
    card->follow_text();
    // Copies the texts because the entry belongs to the list being looped over, which is gone by
    // the time of a click.
    connect(card, &QPushButton::clicked, this, [this, module, deck, title] {
        SoundCues::play_sfx(QStringLiteral("click"));
        _show_module_exercises(module, deck, title);
    });
    return card;
}

// Parks the list, opens a fresh column in its place and fills it. The guard ignores a second call
// while a module is open, which would otherwise overwrite the parked list.
void ExerciseSeriesScreen::_show_module_exercises(const QString& module, const QString& deck, const QString& title) {
    if (_view_history || !_column_widget) return;
    auto saved = std::make_unique<Saved>();
    saved->column_widget = _column_widget;
    saved->column = _column;
    // Read before the list is hidden, since hiding it shortens the page and can pull the scroll
    // bar back.
    saved->scroll = _scroll->verticalScrollBar()->value();
    saved->mode = Node::process_mode(_column_widget);
    // The list is hidden but stays in the holder's layout, where a hidden widget takes no room.
    // Its process mode is disabled while parked and put back on return.
    _column_widget->hide();
    Node::set_process_mode(_column_widget, Node::ProcessMode::Disabled);
    _view_history = std::move(saved);
    // Both pointers are cleared so that clear_column() creates a new column instead of deleting
    // the parked list's cards.
    _column_widget = nullptr;
    _column = nullptr;
    clear_column();  // a new, empty column in the list's place
    _scroll->verticalScrollBar()->setValue(0);
    // Taken after clear_column() has raised the counter, so it identifies this view. The check
    // after the prompt and the later batches compare against it.
    const int token = _build_token;

    header_row(title, false);
    const QString level = year();
    ChapterConfidence::ask(this, level, module, title);
    if (token != _build_token || !_column) return;  // the prompt may rebuild nothing, but be sure

    const json exercises = _long_exercises(module, deck);
    if (exercises.empty()) {
        text_row(QStringLiteral("لا توجد تمارين Qalamiro Mobile في هذا المحور بعد."), 16, _accent, QStringLiteral("SeriesNotice"));
        return;
    }
    json easy = json::array(), hard = json::array();
    for (const json& card : exercises)
        if (card.is_object()) (_is_hard(card) ? hard : easy).push_back(card);
    text_row(QStringLiteral("%1 تمرين (%2 سهل + %3 صعب) — اضغط «الأستاذ الذكي» للحلّ المفصّل خطوة بخطوة.")
                 .arg(easy.size() + hard.size())
                 .arg(easy.size())
                 .arg(hard.size()),
             15, _muted, QStringLiteral("SeriesModuleSubtitle"));

    // The certificate block.
    _cert_owner = AdaptiveChainStore::context(this);
    // Added empty to hold its place under the subtitle; the refresh on the next line is given the
    // module and deck to report on.
    _progress_label = text_row(QString(), 15, _muted, QStringLiteral("SeriesCertificateProgress"));
    _refresh_certificate_progress(module, deck);
    // The button appears only when the certificate screen is registered.
    if (ScreenRegistry::instance().exists(CERTIFICATE_PATH)) {
        KitButton* cert = ExerciseLook::button(QStringLiteral("SeriesCertificateButton"),
                                               QStringLiteral("🏆 شهادة إتمام المحور — شاركها"), _unit, false, 16,
                                               _column_widget);
        cert->set_autowrap(true);
        tint(cert, _accent);
        connect(cert, &QPushButton::clicked, this, [this, module, deck] { _open_certificate(module, deck); });
        add_block(cert);
    }

    const json state = SeriesCompletionStore::load_state(_cert_owner);
    // Stays an empty object when the state could not be loaded or holds nothing for this module,
    // so the cards are built without earlier marks.
    json marks = json::object();
    if (state.value("ok", false)) {
        const json& modules = state["modules"];
        auto it = modules.find(module.toStdString());
        if (it != modules.end()) marks = *it;
    }

    // The build as steps, six cards a frame.
    auto steps = std::make_shared<std::vector<BuildStep>>();
    // A local copy, so cards built in later frames keep the owner this view was opened with even
    // if _cert_owner changes.
    const QString owner = _cert_owner;
    // Queues a heading and its cards without building them. An empty group adds no heading, and
    // numbering starts again at 1 in each group.
    auto group = [&](const json& cards, const QString& name) {
        if (cards.empty()) return;
        const QString heading = QStringLiteral("%1  —  %2 تمرين").arg(name).arg(cards.size());
        steps->push_back({false, [this, heading] { text_row(heading, 18, _accent, QStringLiteral("SeriesGroupHeading")); }});
        int number = 0;
        for (const json& card : cards) {
            ++number;
            // Everything is captured by value because most steps may run after this method has
            // returned and its lists are gone.
            steps->push_back({true, [this, number, card, module, deck, owner, marks] {
                                  add_block(_exercise_card(number, card, module, deck, owner, marks));
                              }});
        }
    };
    group(easy, QStringLiteral("🟢 المستوى السهل"));
    group(hard, QStringLiteral("🔴 المستوى الصعب"));
    build_batch(steps, 0, token);
}

// Runs steps until six cards are built, then continues from the same index in the next frame,
// which keeps a long module from blocking the page. With 4 easy and 5 hard cards the first pass
// builds both headings, the 4 easy and 2 hard cards, and the second pass builds the last 3.
void ExerciseSeriesScreen::build_batch(std::shared_ptr<const std::vector<BuildStep>> steps, std::size_t from, int token) {
    int cards = 0;
    std::size_t i = from;
    for (; i < steps->size(); ++i) {
        // Checked before the step runs, and only for cards. A heading that follows the sixth card
        // is therefore still built in the same pass.
        if ((*steps)[i].card && cards == CARD_BATCH) break;
        (*steps)[i].run();
        if ((*steps)[i].card) ++cards;
    }
    if (i >= steps->size()) return;
    QPointer<ExerciseSeriesScreen> self(this);
    FrameClock::instance().next_frame(this, [self, steps, i, token] {
        // The page may have changed while waiting. A different token means the column was cleared
        // or left, and the other checks cover a screen that is destroyed, not entered or detached.
        // Returning here also ends the chain, since no further frame is requested.
        if (!self || self->_build_token != token || !self->_column_widget || !self->has_entered() ||
            !self->parentWidget())
            return;
        self->build_batch(steps, i, token);
    });
}

// Returns false when the list is showing, so the caller can treat the key as leaving the screen,
// and true when an open module was closed.
bool ExerciseSeriesScreen::consume_system_back() {
    if (!_view_history) return false;
    // Stops card batches still waiting, which would otherwise add exercises to the restored list.
    ++_build_token;
    // Moving it out closes the module view at once and leaves the saved state to be freed when
    // this method returns.
    std::unique_ptr<Saved> saved = std::move(_view_history);
    if (_column_widget) {
        _column_widget->hide();
        _holder_column->removeWidget(_column_widget);
        Node::queue_free(_column_widget);
    }
    _progress_label.clear();
    _column_widget = saved->column_widget;
    _column = saved->column;
    // The parked widget was destroyed in the meantime, taking its layout with it. The stale layout
    // pointer is dropped before the list is built anew, and the old scroll position is not
    // restored.
    if (!_column_widget) {
        _column = nullptr;
        _show_modules();
        return true;
    }
    Node::set_process_mode(_column_widget, saved->mode);
    _column_widget->show();
    QPointer<QScrollArea> scroll(_scroll);
    // Copied out because the saved state is freed before the deferred call runs.
    const int offset = saved->scroll;
    // The list has its height back only once its layout has run again.
    FrameClock::instance().call_deferred(this, [scroll, offset] {
        if (scroll) scroll->verticalScrollBar()->setValue(offset);
    });
    return true;
}
