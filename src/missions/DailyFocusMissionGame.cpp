/*
 * Runs a short daily quiz on top of RoundQuizGame: it picks the cards, shows each as a prompt with
 * a hint, explains the answer and saves the day's result. Cards come either from the school
 * planner, by the lesson the learner has reached, or from a general deck ordered by past accuracy.
 * ready() must prepare the layout first, because that step sets the unit by which _spx() scales
 * sizes. After the last round _on_finished() writes the record that later starts read for the
 * done-today test and for the cards shown lately. Applying another lesson in the settings dialog
 * resets the counters and starts again from the first round.
 */
#include "missions/DailyFocusMissionGame.h"

#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/progress/ContentFilter.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/RTLOptionButton.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "missions/FocusJourneyTracker.h"
#include "missions/MissionDay.h"
#include "missions/MissionRow.h"
#include "missions/PlainStore.h"
#include "missions/SchoolMissionDiagram.h"
#include "missions/SchoolMissionPlanner.h"
#include "missions/StudyEncouragement.h"
#include "missions/TextHash.h"
#include "quiz/QuizLook.h"
#include "quiz/QuizRound.h"
#include "shell/BackButtonManager.h"
#include "shell/SafeArea.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr const char* COMPONENT = "missions";
const QString kBem = QStringLiteral("bem");

// Gives null for a missing widget, for one without a layout and for one whose layout is not a box,
// such as a grid. Callers test the result before they use it.
QBoxLayout* box_of(QWidget* w) { return w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr; }

// Hiding and detaching take effect at once, so searches by name and the layout no longer meet the
// widget, while deletion waits for the event loop. That lets a button's own click handler discard
// the panel the button sits in.
void discard(QWidget* w) {
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// The packaged formula face, loaded once; the installed family when there is one.
QString formula_family() {
    // The static initialiser runs one time, so the font file is registered once however many
    // formulas ask for it. Each failure path still returns the family name, and Qt then
    // substitutes a face of its own.
    static const QString family = [] {
        const QString name = QStringLiteral("DejaVu Sans");
        if (QFontDatabase::hasFamily(name)) return name;
        const QString rel = QStringLiteral("fonts/DejaVuSans.ttf");
        if (!Paths::packaged_exists(rel)) return name;
        const int id = QFontDatabase::addApplicationFont(Paths::packaged(rel));
        // addApplicationFont() returns a negative id when the file can't be loaded. Otherwise the
        // first family in the file is used, whose name need not equal the one asked for.
        return id < 0 ? name : QFontDatabase::applicationFontFamilies(id).value(0, name);
    }();
    return family;
}

// Starts from the application font, so size, weight and the other attributes carry over and the
// family list alone changes.
QFont formula_font() {
    QFont font = QApplication::font();
    font.setFamilies({formula_family()});
    return font;
}

// A missing key and a value that is not a string both give a null QString, so callers need no type
// test of their own. get<std::string>() would throw on a number.
QString text_of(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The object test is repeated because iterators of a non-object must not be read. A fractional
// number is cut, so 2.7 gives 2.
int int_of(const json& object, const char* key, int fallback) {
    const auto it = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && it != object.end() && it->is_number() ? it->get<int>() : fallback;
}

// More views than right answers in a review record.
bool shows_mistake(const json& record) {
    // value() throws on json that is not an object, so the type test has to come first. Missing
    // counts are taken as 0: seen 3 with correct 2 is a mistake, seen 2 with correct 2 is not, and
    // neither is an empty record.
    return record.is_object() && record.value("seen", 0.0) > record.value("correct", 0.0);
}

// Joins the decks in the order given and copies their cards, so the result doesn't depend on the
// manager's storage. A deck that yields no array is passed over, and a missing service gives an
// empty array. Cards that occur in two decks are not merged here.
json read_cards(const QStringList& decks) {
    json pool = json::array();
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return pool;
    for (const QString& deck : decks) {
        const auto cards = banks->get_filtered_mcq(deck);
        if (cards && cards->is_array())
            for (const json& card : *cards) pool.push_back(card);
    }
    return pool;
}

}  // namespace

// Keyed by card id and filled for cards that have a record, so an absent key means the card has
// none. The result is an object even when empty, which lets _school_rounds() search it without a
// type test.
json DailyFocusMissionGame::_records_of(const json& pool) {
    json records = json::object();
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    if (!srs) return records;
    for (const json& card : pool) {
        const std::string id = FlashcardManager::card_id(card);
        if (!id.empty() && srs->has_record(QString::fromStdString(id))) records[id] = srs->get_record(QString::fromStdString(id));
    }
    return records;
}
// 4AM has its own file and every other year shares the second one. Reading and writing both go
// through this name, so the two sides can't drift apart.
QString DailyFocusMissionGame::save_name(const QString& year) {
    return QString::fromLatin1(year == QLatin1String("4AM") ? SAVE_PATH_4AM : SAVE_PATH);
}

QString DailyFocusMissionGame::save_path(const QString& year) { return Paths::user_file(save_name(year)); }

// Compares the day that _on_finished() stored with the current one. A record without a day reads
// as empty text, which would equal an empty date from the clock, so an empty date is ruled out as
// well.
bool DailyFocusMissionGame::is_done_today(const QString& year) {
    const json record = PlainStore::read(save_name(year));
    return text_of(record, "day") == Clock::instance().today() && !Clock::instance().today().isEmpty();
}

// The number of pixels in one design unit. The window width is held between 280 and 390: visible
// 780 in a window of 1200 gives 780 / 390 = 2, and visible 300 in a window of 360 gives 0.83,
// which is raised to 1.
double DailyFocusMissionGame::unit_for(double visible_width, double window_width) {
    return std::max(1.0, visible_width / std::clamp(window_width, 280.0, 390.0));
}

DailyFocusMissionGame::DailyFocusMissionGame(QWidget* parent) : RoundQuizGame(parent) {
    setObjectName(QStringLiteral("DailyFocusMissionGame"));
}

QString DailyFocusMissionGame::_today() const { return Clock::instance().today(); }

// Turns design units into whole pixels with the unit from _prepare_school_layout(). Halves round
// away from zero: 21 at a unit of 1.5 is 31.5 and becomes 32.
int DailyFocusMissionGame::_spx(double value) const { return int(std::lround(value * _u)); }

// 4AM has one stream here whatever the filter holds, and other years use the filter's own. An
// empty result means the filter service is not there.
QString DailyFocusMissionGame::_school_stream() {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    if (!filter) return {};
    return filter->current_year() == QLatin1String("4AM") ? kBem : filter->current_filiere();
}

// Asked afresh on each call and not stored, so it follows the filter's current stream. It picks
// the card source, and decides whether the lesson button is built and whether the dialog may open.
bool DailyFocusMissionGame::school_mode() { return SchoolMissionPlanner::supported(_school_stream()); }

// The lesson reached is kept apart for each year and stream, so switching stream doesn't overwrite
// the other choice. The year part comes from academic_year, which _configure() fills in from the
// filter.
QString DailyFocusMissionGame::settings_key() {
    return SCHOOL_YEAR + QLatin1Char('/') + academic_year + QLatin1Char('/') + _school_stream();
}

// The body is found through the result label, so it is null while that label is. _body_insert()
// then does nothing.
QWidget* DailyFocusMissionGame::body() const { return _result ? _result->parentWidget() : nullptr; }

// ---- Layout ---------------------------------------------------------------------------------

void DailyFocusMissionGame::_school_button_style(QWidget* btn) {
    if (!btn) return;
    // The line colour serves for the border, the focus ring and, at low alpha, the hover and
    // pressed fill. Dark mode gets the higher alpha, 55 against 30 out of 255.
    const bool light = QuizLook::light();
    const QColor line = light ? QColor(0x2F, 0x6F, 0xED) : QColor(0x7F, 0xA8, 0xFF);
    QColor tint = line;
    tint.setAlpha(light ? 30 : 55);
    const QString text = QuizLook::text().name();
    const int border = std::max(1, _spx(1));
    // The fourth arg() call passes two strings and so fills %4 and %5 together. The later calls
    // then fill %6 and %7, which means the order of the calls has to follow the numbers.
    const QString base = QStringLiteral("border:%1px solid %2;border-radius:%3px;background:%4;color:%5;padding:%6px %7px;")
                             .arg(border)
                             .arg(line.name())
                             .arg(_spx(12))
                             .arg(light ? QStringLiteral("#ffffff") : QStringLiteral("#18223a"), text)
                             .arg(_spx(4))
                             .arg(_spx(10));
    const QString tinted = QStringLiteral("background:rgba(%1,%2,%3,%4);").arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alpha());
    // Keyboard focus is shown by a border three times as thick: 1 pixel becomes 3, and 2 become 6.
    const QString focus = QStringLiteral("border:%1px solid %2;").arg(3 * border).arg(line.name());
    // The rules are bound to a type name, and a type selector also matches subclasses, so the
    // pickers fall under QComboBox. A widget that isn't a combo box has to be a QPushButton for
    // the rules to reach it.
    const QString kind = qobject_cast<QComboBox*>(btn) ? QStringLiteral("QComboBox") : QStringLiteral("QPushButton");
    // All five texts go in through one arg() call, so text already inserted is not searched for
    // place marks again.
    btn->setStyleSheet(QStringLiteral("%1{%2}%1:hover{%3}%1:pressed{%3}%1:focus{%4}%1:disabled{color:%5;}")
                           .arg(kind, base, tinted, focus, QuizLook::mute().name()));
}

// Rebuilds the page around the widgets named Root and Body: header, back button, lesson button in
// school mode, progress line, then the body inside a scroll area. ready() runs it once, before the
// base class starts, and it sets the unit that later _spx() calls depend on.
void DailyFocusMissionGame::_prepare_school_layout() {
    // The parent's width is preferred, since this widget may not have been laid out yet when
    // ready() runs. Its own width is the fallback when the host reports none.
    const QWidget* host = parentWidget() ? parentWidget() : window();
    const double visible = host && host->width() > 0 ? host->width() : width();
    const double window_width = window() && window()->width() > 0 ? window()->width() : visible;
    _u = unit_for(visible, window_width);

    auto* root = findChild<QWidget*>(QStringLiteral("Root"), Qt::FindDirectChildrenOnly);
    auto* column = box_of(root);
    auto* body_widget = findChild<QWidget*>(QStringLiteral("Body"));
    // The unit is already set at this point, so sizes still scale when the expected widgets are
    // absent. The rest of the layout is then left out, and _scroll and _motivation are not
    // assigned here.
    if (!column || !body_widget) return;
    int top = _spx(12), bottom = _spx(12);
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    if (auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        // The insets are added as they come, without _spx(), while the 12 units of margin are
        // scaled.
        top += int(safe->top_inset());
        bottom += int(safe->bottom_inset());
    }
#endif
    column->setContentsMargins(_spx(16), top, _spx(16), bottom);
    column->setSpacing(_spx(10));
    root->setLayoutDirection(Qt::RightToLeft);

    // The plain page behind everything.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QuizLook::page());
    setPalette(colours);

    QLabel* header = PageKit::label(QString(), _spx(21), true, QuizLook::text(), root);
    header->setObjectName(QStringLiteral("HeaderLabel"));
    // Plain text keeps Qt from guessing at rich text. The label starts empty and ready() fills it
    // in.
    header->setTextFormat(Qt::PlainText);
    header->setWordWrap(true);
    header->setAlignment(Qt::AlignCenter);
    column->insertWidget(0, header);

    auto* back = new QPushButton(root);
    back->setObjectName(QStringLiteral("BackButton"));
    back->setFont(PageKit::font(_spx(16), true));
    back->setMinimumHeight(_spx(46));
    back->setFocusPolicy(Qt::StrongFocus);
    _school_button_style(back);
    // The fixed positions 0, 1 and 2 build the top of the page in order, header, back and lesson,
    // ahead of whatever Root already held.
    column->insertWidget(1, back);

    if (school_mode()) {
        auto* scope = new QPushButton(root);
        scope->setObjectName(QStringLiteral("SchoolScope"));
        scope->setFont(PageKit::font(_spx(14), true));
        scope->setMinimumHeight(_spx(48));
        _school_button_style(scope);
        // The scope names a lesson that may be long: the button's text wraps through a label.
        auto* caption = PageKit::label(QString(), _spx(14), true, QuizLook::text(), scope);
        caption->setObjectName(QStringLiteral("SchoolScopeText"));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        // The label covers the button, so without this it would take the clicks meant for the
        // button below it.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Under a styled button a label takes its colour from a style sheet, not its palette.
        caption->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(QuizLook::text().name()));
        auto* face = new QGridLayout(scope);
        face->setContentsMargins(_spx(10), _spx(4), _spx(10), _spx(4));
        face->addWidget(caption, 0, 0);
        column->insertWidget(2, scope);
        connect(scope, &QAbstractButton::clicked, this, [this] { _open_school_settings(); });
        // Kept so that _school_rounds() can write the current lesson into the caption. Outside
        // school mode no button is built and that step is skipped.
        _school_scope = scope;
    }

    // The progress line stays above the scrolling body.
    auto* progress = body_widget->findChild<QLabel*>(QStringLiteral("ProgressLabel"));
    if (progress) {
        progress->setFont(PageKit::font(_spx(15), true));
        QPalette p = progress->palette();
        p.setColor(QPalette::WindowText, QuizLook::text());
        progress->setPalette(p);
        // Inserting at the body's own index puts the line directly above it. It also moves the
        // label out of the body, so it doesn't scroll away with the question.
        column->insertWidget(column->indexOf(body_widget), progress);
    }

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("MissionScroll"));
    // The body follows the viewport's width, so long labels wrap instead of running off to the
    // side, where no scroll bar is offered.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area has to take the body's place in the column before it takes the body itself.
    // setWidget() gives the body a new parent, and its slot in the column would be gone by then.
    column->replaceWidget(body_widget, scroll);
    scroll->setWidget(body_widget);
    // setWidget() switches this on for the widget it takes, so switching it off has to come after
    // that call.
    body_widget->setAutoFillBackground(false);  // the page's tone shows through, as behind the rest
    // The scroll area takes the spare height, which keeps the header, buttons and progress line at
    // their natural size.
    column->setStretchFactor(scroll, 1);
    if (auto* inner = box_of(body_widget)) {
        inner->setContentsMargins(_spx(8), 0, _spx(8), _spx(8));
        inner->setSpacing(_spx(12));
    }
    if (auto* options = body_widget->findChild<QWidget*>(QStringLiteral("OptionsBox")))
        if (auto* list = box_of(options)) {
            list->setSpacing(_spx(10));
            list->setContentsMargins(POP_ROOM, 0, POP_ROOM, 0);
        }

    QLabel* greeting = PageKit::label(QString(), _spx(15), false, QuizLook::text(), body_widget);
    greeting->setObjectName(QStringLiteral("MissionGreeting"));
    greeting->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left widget Qt mirrors a plain AlignRight to the left edge. AlignAbsolute
    // keeps the text on the real right side, here and in the other labels that use it.
    greeting->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    greeting->setWordWrap(true);
    // Stays hidden until _show_round() has a text for it, so an empty mission shows no blank row.
    greeting->hide();
    if (auto* inner = box_of(body_widget)) inner->insertWidget(0, greeting);
    _motivation = greeting;

    if (auto* result = body_widget->findChild<QLabel*>(QStringLiteral("ResultLabel"))) {
        result->setFont(PageKit::font(_spx(16), true));
        result->setWordWrap(true);
    }
    _scroll = scroll;
}

// Returns the area that _prepare_school_layout() already built and makes no second one. The result
// is null when that layout step was left early.
QScrollArea* DailyFocusMissionGame::_setup_body_scroll() {
    return findChild<QScrollArea*>(QStringLiteral("MissionScroll"));
}

// Adds the bar right under the progress line, in whatever column that line now sits in. It needs
// both the label and its parent, and does nothing without them.
void DailyFocusMissionGame::_setup_hud() {
    if (!_progress || !_progress->parentWidget()) return;
    auto* bar = new QProgressBar(_progress->parentWidget());
    bar->setObjectName(QStringLiteral("QuizProgress"));
    // A range of 0 to 0 would make QProgressBar show a busy animation, so an empty mission still
    // gets a maximum of 1.
    bar->setRange(0, std::max<int>(1, _rounds.size()));
    bar->setValue(0);
    if (Palette* p = QuizLook::palette()) p->style_progress(bar);
    else bar->setTextVisible(false);
    if (auto* column = box_of(_progress->parentWidget())) column->insertWidget(column->indexOf(_progress) + 1, bar);
    _progress_bar = bar;
}

void DailyFocusMissionGame::_setup_navigation() {
    // The base class goes first, so that the restyling below has the last word on font, colours
    // and title.
    RoundQuizGame::_setup_navigation();
    for (const char* name : {"NavigationBack", "NavigationTitle"}) {
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) {
            w->setFont(PageKit::font(_spx(17), true));
            Themes::set_font_size_override(w, QStringLiteral("font_size"), _spx(17));
            QPalette p = w->palette();
            // One loop serves a label and a button. A label draws with WindowText and a button
            // with ButtonText, so both roles are set.
            p.setColor(QPalette::WindowText, QuizLook::text());
            p.setColor(QPalette::ButtonText, QuizLook::text());
            w->setPalette(p);
        }
    }
    if (auto* title = findChild<QLabel*>(QStringLiteral("NavigationTitle"))) title->setText(QStringLiteral("تدرّب خطوة بخطوة"));
    if (_navigation_back) _navigation_back->setFixedHeight(_spx(44));  // room for its 17u text
}

// The floor of 16 applies before scaling: a request for 12 at a unit of 2 gives 32 pixels, not 24.
MathTeXLabel* DailyFocusMissionGame::_make_math(const QString& src, int fsize) {
    return RoundQuizGame::_make_math(src, _spx(std::max(16, fsize)));
}

// Builds a block with one flowing row per source line, each row mixing wrapped text with formulas.
// The block comes back without a parent, so the caller has to place it in a layout or give it an
// owner.
QWidget* DailyFocusMissionGame::_school_formatted(const QString& src) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("MathBlock"));
    block->setLayoutDirection(Qt::RightToLeft);
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(_spx(8));
    const int screen_width = width() > 0 ? width() : (parentWidget() ? parentWidget()->width() : 390);
    // The widest a single piece may ask to be. At a width of 780 and a unit of 2 it is 780 - 160 =
    // 620, and it doesn't drop below 120 units on a very narrow page.
    const int available = std::max(_spx(120), screen_width - _spx(80));
    QString source = TeXEngine::to_math_source(src);
    // Splitting on single dollars relies on this. Left as it was, $$x$$ would split into two empty
    // pieces, x, and two more, which puts x at index 2 and shows it as plain text.
    source.replace(QStringLiteral("$$"), QStringLiteral("$"));
    const QFont text_font = PageKit::font(_spx(17));
    const QFontMetrics metrics(text_font);
    for (const QString& line : source.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        auto* row = new QWidget(block);
        row->setObjectName(QStringLiteral("MathRow"));
        auto* flow = new MissionRow(row, _spx(5), _spx(6));
        // Pieces alternate between text and formula: "a $x$ b" gives a, x, b, with the formula at
        // index 1. Empty pieces are skipped below but still counted, so a line that begins with a
        // formula keeps the right parity.
        const QStringList pieces = line.split(QLatin1Char('$'));
        for (int i = 0; i < pieces.size(); ++i) {
            const QString piece = pieces[i].trimmed();
            if (piece.isEmpty()) continue;
            if (i % 2 == 1) {
                auto* formula = new MathTeXLabel(row);
                formula->setObjectName(QStringLiteral("MathPiece"));
                // The row runs right to left, but the formula itself has to read left to right.
                formula->setLayoutDirection(Qt::LeftToRight);
                formula->font_size = _spx(20);
                formula->font_override = formula_font();
                formula->halign = QStringLiteral("center");
                formula->center_vertical = true;
                formula->set_color(QuizLook::text());
                formula->set_source(QLatin1Char('$') + piece + QLatin1Char('$'));
                // The widths summed next come from the atoms, so the label is made to build them
                // now if it hasn't yet.
                if (formula->_atoms.empty()) formula->_rebuild();
                double natural = 0;
                for (const auto& atom : formula->_atoms) natural += atom.w;
                // Asks for the full width of the formula plus 8 units, so the row moves it to a
                // new line before squeezing it. The cap keeps a long formula from making the page
                // wider than the screen.
                formula->setMinimumWidth(std::min(available, int(std::ceil(natural)) + _spx(8)));
                flow->addWidget(formula);
            } else {
                auto* text = new QLabel(piece, row);
                text->setObjectName(QStringLiteral("TextPiece"));
                text->setTextFormat(Qt::PlainText);
                text->setLayoutDirection(Qt::RightToLeft);
                text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
                text->setWordWrap(true);
                text->setFont(text_font);
                QPalette p = text->palette();
                p.setColor(QPalette::WindowText, QuizLook::text());
                text->setPalette(p);
                // A short piece asks for its whole one-line width and so isn't broken early. A
                // longer one is held at the available width and wraps inside the label.
                text->setMinimumWidth(std::min(available, metrics.horizontalAdvance(piece) + _spx(4)));
                flow->addWidget(text);
            }
        }
        rows->addWidget(row);
    }
    return block;
}

// The plain prompt label is hidden but stays in the layout, where it marks the place for the
// formatted block. The block of the previous round is discarded first, so that two don't stand
// together.
void DailyFocusMissionGame::_render_prompt(const QString& src) {
    if (_prompt) _prompt->hide();
    discard(_prompt_block);
    QWidget* block = _school_formatted(src);
    block->setObjectName(QStringLiteral("PromptBlock"));
    _body_insert(block, _prompt);
    _prompt_block = block;
}

// Shows an option as a formula laid over an empty button. Call it once per button: it installs a
// layout, and Qt refuses a second one on the same widget.
void DailyFocusMissionGame::_set_button_math(QAbstractButton* btn, const QString& src) {
    if (!btn) return;
    // The button's own text would be painted beneath the formula, so it is cleared and the source
    // is kept as the tooltip.
    btn->setText(QString());
    btn->setToolTip(src);
    _school_button_style(btn);
    btn->setMinimumHeight(_spx(58));
    auto* formula = new MathTeXLabel;
    formula->setObjectName(QStringLiteral("Formula"));
    formula->font_size = _spx(21);
    formula->halign = QStringLiteral("center");
    formula->center_vertical = true;
    formula->set_color(QuizLook::text());
    formula->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A source with Arabic letters keeps the font the label chooses itself, and the formula face
    // is forced on the others.
    if (!MathTeXLabel::_has_arabic(src)) formula->font_override = formula_font();
    auto* face = new QGridLayout(btn);
    face->setContentsMargins(_spx(14), _spx(6), _spx(14), _spx(6));
    face->addWidget(formula, 0, 0);
    formula->set_source(TeXEngine::to_math_source(src));
    const int least = _spx(58), room = _spx(18);
    QPointer<MathTeXLabel> label(formula);
    // The height follows the formula but not below 58 units. At a unit of 1, a label 70 high makes
    // the button 88, and one 30 high gives 48, which is raised to 58.
    auto follow = [btn, label, least, room] {
        if (label) btn->setMinimumHeight(std::max(least, label->minimumHeight() + room));
    };
    connect(formula, &MathTeXLabel::minimum_size_changed, btn, follow);
    // The source was set before the signal was connected, so a size change made by then would be
    // missed without this first call.
    follow();
}

// Places a widget after next_to, or before it when asked. With next_to at index 3 the widget goes
// to 4, or to 3 with before set.
void DailyFocusMissionGame::_body_insert(QWidget* w, QWidget* next_to, bool before) {
    QWidget* host = body();
    QBoxLayout* column = box_of(host);
    if (!column || !w) return;
    int at = next_to ? column->indexOf(next_to) : -1;
    // Reached when no neighbour is given or when it isn't in this column. In an empty column the
    // index becomes -1, which insertWidget() takes as an append.
    if (at < 0) at = column->count() - 1;  // before the closing stretch
    else if (!before) ++at;
    column->insertWidget(at, w);
}

void DailyFocusMissionGame::resizeEvent(QResizeEvent* event) {
    RoundQuizGame::resizeEvent(event);
    // The dialog layer lies over the page and belongs to no layout, so its size has to be carried
    // along by hand.
    if (_settings_layer) _settings_layer->setGeometry(rect());
}

// ---- Start-up and rounds -------------------------------------------------------------------

void DailyFocusMissionGame::ready() {
    // Comes before the base class's start-up, because _spx() has no worked-out unit until this has
    // run.
    _prepare_school_layout();
    RoundQuizGame::ready();
    // Set after the base class's ready(), so these texts replace anything it wrote there.
    if (_header_label) _header_label->setText(QStringLiteral("🎯 مهمتك اليوم — 4 أسئلة"));
    if (_back_button) _back_button->setText(QStringLiteral("رجوع للقائمة"));
    // The dialog opens by itself for the kBem stream alone, and only while no lesson is stored
    // under this key. Other streams begin with a lesson suggested from the date.
    if (school_mode() && _school_stream() == kBem && !PlainStore::read(QString::fromLatin1(SCHOOL_SAVE)).contains(settings_key().toStdString())) {
        QPointer<DailyFocusMissionGame> self(this);
        // Queued, so the dialog is built after the present start-up call has returned to the event
        // loop. The guarded pointer covers a page closed in the meantime.
        QMetaObject::invokeMethod(this, [self] {
            if (self) self->_open_school_settings();
        }, Qt::QueuedConnection);
    }
}

// Takes the year from the filter and derives the game id from it: 4AM gives
// daily_focus_mission_4am. Without a filter, academic_year keeps the value it had.
void DailyFocusMissionGame::_configure() {
    if (auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"))) academic_year = filter->current_year();
    game_id = QStringLiteral("daily_focus_mission_") + academic_year.toLower();
    base_xp = BASE_XP;
    chapter_id.clear();
    // Has to be read before the mission ends. _on_finished() writes today's date into the same
    // file, and a later look would report the mission as done and cancel the first bonus.
    _was_done_today = is_done_today(academic_year);
    _session_started_unix = Clock::instance().unix_seconds();
}

RoundQuizGame::Rounds DailyFocusMissionGame::_build_rounds() {
    return school_mode() ? _school_rounds() : _legacy_rounds();
}

// Turns cards into rounds in the same order. Cards that QuizRound doesn't keep are dropped without
// a replacement, so there may be fewer rounds than cards.
RoundQuizGame::Rounds DailyFocusMissionGame::_cards_to_rounds(const json& cards) {
    Rounds rounds;
    if (!cards.is_array()) return rounds;
    for (const json& card : cards) {
        bool kept = false;
        QVariantMap round = QuizRound::from_card(card, &kept);
        if (!kept) continue;
        // Carried along for _build_hint_box(), which draws a figure when this text isn't empty.
        round.insert(QStringLiteral("school_diagram"), card.is_object() ? text_of(card, "school_diagram") : QString());
        rounds << round;
    }
    return rounds;
}

// Settles the lesson, gathers cards, review records and recently shown signatures, lets the
// planner choose, and notes which chosen cards were answered wrongly before. It runs at the start
// and again after each change of lesson.
RoundQuizGame::Rounds DailyFocusMissionGame::_school_rounds() {
    const QString stream = _school_stream();
    const json phases = SchoolMissionPlanner::phases(stream);
    const QString today = _today();
    const int count = phases.is_array() ? int(phases.size()) : 0;
    // A negative phase means none is settled yet. The stored choice comes first, then 0 for kBem
    // or a suggestion from the date for other streams. _apply_school_settings() sets the phase
    // itself, so this block is passed over on that route.
    if (_school_phase < 0) {
        const json settings = PlainStore::read(QString::fromLatin1(SCHOOL_SAVE));
        const auto stored = settings.find(settings_key().toStdString());
        if (stored != settings.end() && stored->is_number_integer()) _school_phase = stored->get<int>();
        else _school_phase = stream == kBem ? 0 : SchoolMissionPlanner::suggested_phase(stream, today);
        // The stored number may not fit the present list. With 5 phases a stored 9 becomes 4, and
        // with no phases at all the result is 0.
        _school_phase = std::clamp(_school_phase, 0, std::max(0, count - 1));
    }
    json mapping = stream == kBem ? json::object()
                                  : SchoolMissionPlanner::read_json(QString::fromLatin1(SchoolMissionPlanner::CARD_MAP), json::object());
    _school_mapping = std::make_shared<const json>(std::move(mapping));
    const json pool = read_cards(stream == kBem ? QStringList{QStringLiteral("4AM_SCHOOL_VARIANTS")}
                                                : QStringList{QStringLiteral("3AS_FOCUS_ALL"), QStringLiteral("3AS_SCHOOL_VARIANTS")});
    const json records = _records_of(pool);

    // Signatures of cards from earlier missions, handed to select() along with the records.
    SchoolMissionPlanner::Signatures recent;
    const json record = PlainStore::read(save_name(academic_year));
    if (const auto history = record.find("school_history"); history != record.end() && history->is_array()) {
        for (const json& row : *history) {
            if (!row.is_object()) continue;
            QString day = text_of(row, "day");
            // A row without a day gets a date far in the past, so it is judged by the age test
            // below like any other row.
            if (day.isEmpty()) day = QStringLiteral("2000-01-01");
            const auto age = MissionDay::seconds_between(day, today);
            // The window starts one day back, so today's own row doesn't count and a mission
            // repeated today may use the same cards. Rows dated after today have a negative age
            // and are left out too.
            if (!age || *age < MissionDay::SECONDS || *age > RECENT_DAYS * MissionDay::SECONDS) continue;
            if (const auto keys = row.find("keys"); keys != row.end() && keys->is_array())
                for (const json& key : *keys)
                    if (key.is_string()) recent.insert(key.get<std::string>());
        }
    }
    const json chosen = SchoolMissionPlanner::select(pool, stream, _school_phase, today, records, recent, *_school_mapping);
    // Both lists describe one selection, so they are emptied before each new one. _on_finished()
    // saves the keys as today's history.
    _school_last_keys.clear();
    _mistake_ids.clear();
    for (const json& card : chosen) {
        _school_last_keys << QString::fromStdString(SchoolMissionPlanner::signature(card));
        const std::string id = FlashcardManager::card_id(card);
        // _after_answer() and _reveal() look ids up here to notice an old mistake being answered
        // again. Cards without an id can't be matched and are left out.
        if (const auto r = records.find(id); !id.empty() && r != records.end() && shows_mistake(*r))
            _mistake_ids.insert(QString::fromStdString(id));
    }
    // With an empty phase list the phase is 0 and the count is 0, so this test also prevents an
    // index into nothing.
    if (_school_scope && _school_phase < count) {
        const json& phase = phases[std::size_t(_school_phase)];
        const QString text = QStringLiteral("الفصل %1 · %2 — تعديل").arg(int_of(phase, "term", 1)).arg(text_of(phase, "title"));
        if (auto* caption = _school_scope->findChild<QLabel*>(QStringLiteral("SchoolScopeText"))) caption->setText(text);
        // The button has no text of its own, the caption is a child label, so a screen reader
        // needs the name set here.
        _school_scope->setAccessibleName(text);
    }
    return _cards_to_rounds(chosen);
}

// Builds the mission as one stage 1 card, one card with an earlier mistake, then the weakest cards
// up to the mission size. The daily hash decides between equals, so the same pool and records give
// the same order all day.
RoundQuizGame::Rounds DailyFocusMissionGame::_legacy_rounds() {
    const json pool = read_cards({QStringLiteral("3AS_FOCUS_ALL")});
    _mistake_ids.clear();
    if (pool.empty()) return {};
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    const std::string today = _today().toStdString();
    // Each card's keys once, "now" included: the review priority reads the clock.
    struct Entry {
        // Points into the local pool, so the pool must stay unchanged until the chosen cards are
        // copied out at the end.
        const json* card;
        QString id;
        quint64 hash;
        int stage;
        double accuracy;
        double priority;
        bool mistake;
    };
    std::vector<Entry> entries;
    entries.reserve(pool.size());
    for (const json& card : pool) {
        const std::string id = FlashcardManager::card_id(card);
        if (id.empty()) continue;
        const QString qid = QString::fromStdString(id);
        // A card without focus_stage counts as stage 1. An accuracy of -1 marks a card never seen
        // and sorts ahead of a real 0.0, so new cards come before failed ones in the last step.
        Entry e{&card, qid, TextHash::of(id, today), 1, -1.0, 0.0, false};
        if (const auto stage = card.find("focus_stage"); stage != card.end() && stage->is_number()) e.stage = stage->get<int>();
        if (srs && srs->has_record(qid)) {
            const json record = srs->get_record(qid);
            const double seen = record.value("seen", 0.0);
            // Seen 4 times with 1 right answer gives 0.25. The test for seen above 0 avoids a
            // division by zero and leaves the -1 in place.
            if (seen > 0) e.accuracy = record.value("correct", 0.0) / seen;
            e.mistake = shows_mistake(record);
            e.priority = srs->priority(qid);
        } else if (srs) {
            e.priority = srs->priority(qid);
        }
        entries.push_back(e);
    }
    // The hash mixes the card id with the date, so the order changes from day to day. This sort
    // has to be done before pointers into the vector are taken, because it moves the entries. The
    // later stable sorts fall back on this order for ties.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    std::vector<const Entry*> chosen;
    // Compares addresses, so it tells whether this very entry was taken, not whether one with an
    // equal id was.
    auto taken = [&chosen](const Entry& e) {
        return std::any_of(chosen.begin(), chosen.end(), [&e](const Entry* c) { return c == &e; });
    };
    // Takes the first stage 1 card in the day's order and adds nothing if there is none.
    for (const Entry& e : entries)
        if (e.stage == 1) {
            chosen.push_back(&e);
            break;
        }
    std::vector<const Entry*> mistakes;
    // All earlier mistakes in the pool are noted, not just the one picked below, since the filling
    // step may choose others too.
    for (const Entry& e : entries)
        if (e.mistake) {
            mistakes.push_back(&e);
            _mistake_ids.insert(e.id);
        }
    std::stable_sort(mistakes.begin(), mistakes.end(), [](const Entry* a, const Entry* b) { return a->accuracy < b->accuracy; });
    // Takes the mistake with the lowest accuracy, unless it is already in as the stage 1 card, in
    // which case the next one is used.
    for (const Entry* e : mistakes)
        if (!taken(*e)) {
            chosen.push_back(e);
            break;
        }
    std::vector<const Entry*> weakest;
    for (const Entry& e : entries) weakest.push_back(&e);
    // Unseen cards at -1 lead, then 0.0, then 0.25 and so on. At equal accuracy the lower priority
    // value goes first, and after that the day's hash order stands.
    std::stable_sort(weakest.begin(), weakest.end(), [](const Entry* a, const Entry* b) {
        if (a->accuracy != b->accuracy) return a->accuracy < b->accuracy;
        return a->priority < b->priority;
    });
    // Fills the places still open. A small pool runs out first and simply gives a shorter mission.
    for (const Entry* e : weakest) {
        if (chosen.size() >= std::size_t(SchoolMissionPlanner::MISSION_SIZE)) break;
        if (!taken(*e)) chosen.push_back(e);
    }
    json cards = json::array();
    for (const Entry* e : chosen) cards.push_back(*e->card);
    return _cards_to_rounds(cards);
}

// ---- Questions and answers -----------------------------------------------------------------

void DailyFocusMissionGame::_clear_round_extras() {
    // The hint and the explanation belong to one round, so both go before the next round is shown
    // and when the mission ends.
    discard(_hint_box);
    discard(_reveal_box);
}

// Clears what the last round left, lets the base class show the question, then adds the greeting
// and the hint. It returns at once on a finished mission, so a restart has to reset _finished
// first.
void DailyFocusMissionGame::_show_round() {
    if (!can_act() || _finished) return;
    if (_reminder_entry) _reminder_entry->hide();
    if (_motivation) _motivation->hide();
    _clear_round_extras();
    if (_rounds.isEmpty()) {
        _show_empty();
        return;
    }
    RoundQuizGame::_show_round();
    // The base call may end the mission instead of showing a question. The formatted prompt of the
    // last round is then hidden, and no greeting or hint is added.
    if (_finished) {
        if (_prompt_block) _prompt_block->hide();
        return;
    }
    // The reader may have scrolled down to the last explanation, so the new question starts from
    // the top.
    if (_scroll) _scroll->verticalScrollBar()->setValue(0);
    if (_motivation) {
        _motivation->setText(StudyEncouragement::daily_message(academic_year, _today()));
        _motivation->show();
    }
    _build_hint_box(_rounds.value(_index));
}

void DailyFocusMissionGame::_show_empty() {
    // Both flags are needed: _locked stops answers, while _finished still lets the settings dialog
    // open, so another lesson can be chosen from an empty mission.
    _finished = true;
    _locked = true;
    discard(_prompt_block);
    if (_prompt) _prompt->hide();
    for (QAbstractButton* b : option_buttons()) discard(b);
    if (_progress) _progress->setText(QString());
    if (_result) {
        _result->setText(EMPTY_TEXT);
        _result->show();
    }
}

// Puts the figure, when the card names one, above a button that opens and closes the hint. The box
// goes in front of the options, so help stands between the question and the answers.
void DailyFocusMissionGame::_build_hint_box(const QVariantMap& round) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("HintBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(_spx(8));
    const QString diagram = QuizRound::text(round, "school_diagram");
    if (!diagram.isEmpty()) {
        auto* figure = new SchoolMissionDiagram(box);
        // The mode and the unit are given before refresh(), so that it works with both.
        figure->mode = diagram;
        figure->unit = _u;
        figure->refresh();
        column->addWidget(figure);
        QLabel* caption = PageKit::label(QStringLiteral("رسم توضيحي غير مقياسي"), _spx(14), false, QuizLook::mute(), box);
        caption->setObjectName(QStringLiteral("DiagramCaption"));
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
    }
    auto* button = new QPushButton(QStringLiteral("تلميح يساعدك"), box);
    button->setObjectName(QStringLiteral("HintButton"));
    button->setFont(PageKit::font(_spx(16), true));
    button->setMinimumHeight(_spx(46));
    _school_button_style(button);
    column->addWidget(button);
    QWidget* hint = _school_formatted(QuizRound::text(round, "hint"));
    hint->setObjectName(QStringLiteral("HintText"));
    hint->setParent(box);
    // An explicit hide() holds when the box around it is shown later. Without it the layout would
    // show the hint together with the question.
    hint->hide();
    column->addWidget(hint);
    QPointer<QWidget> shown(hint);
    connect(button, &QAbstractButton::clicked, button, [button, shown] {
        if (!shown) return;
        // isHidden() tells the hint's own state, whereas isVisible() would also depend on whether
        // the widgets around it are on screen.
        shown->setHidden(!shown->isHidden());
        button->setText(!shown->isHidden() ? QStringLiteral("إخفاء التلميح") : QStringLiteral("تلميح يساعدك"));
    });
    _body_insert(box, _options, true);
    _hint_box = box;
}

void DailyFocusMissionGame::_after_answer(const QVariantMap& round, bool correct) {
    RoundQuizGame::_after_answer(round, correct);
    // Counts right answers to cards that were on the mistake list when the mission was built.
    // _append_mission_message() praises them at the end.
    if (correct && _mistake_ids.contains(QuizRound::text(round, "id"))) ++_corrected_old_mistakes;
}

// Replaces the option buttons with the verdict, a line of support, the worked steps and a button
// to go on. The options container stays in the body and marks the place for this box.
void DailyFocusMissionGame::_reveal(const QVariantMap& round, bool correct) {
    for (QAbstractButton* b : option_buttons()) discard(b);
    discard(_reveal_box);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("MissionReveal"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(_spx(10));
    QLabel* verdict = PageKit::label(correct ? QStringLiteral("إجابة صحيحة ✓") : QStringLiteral("لنراجع الحل معاً"), _spx(18), true,
                                     correct ? Palette::C_SUCCESS : Palette::C_ERROR, box);
    verdict->setObjectName(QStringLiteral("Verdict"));
    verdict->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    column->addWidget(verdict);
    const QString id = QuizRound::text(round, "id");
    QLabel* support = PageKit::label(StudyEncouragement::feedback(correct, _mistake_ids.contains(id), _index), _spx(15), false,
                                     QuizLook::text(), box);
    support->setObjectName(QStringLiteral("SupportLine"));
    support->setWordWrap(true);
    support->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    column->addWidget(support);
    // The right option is written out after a wrong answer, since the option buttons are already
    // gone by then.
    if (!correct)
        column->addWidget(_school_formatted(QStringLiteral("الإجابة الصحيحة: ") + QuizRound::options(round).value(QuizRound::correct(round))));
    const QStringList steps = QuizRound::steps(round);
    for (const QString& step : steps) column->addWidget(_school_formatted(step));
    const QString summary = QuizRound::text(round, "summary");
    // The summary is left out when it is blank or repeats one of the steps word for word.
    if (!summary.trimmed().isEmpty() && !steps.contains(summary)) column->addWidget(_school_formatted(summary));
    // With 4 rounds, index 3 is the last, because 3 + 1 reaches 4.
    const bool last = _index + 1 >= _rounds.size();
    auto* next = new QPushButton(last ? QStringLiteral("إنهاء المهمة") : QStringLiteral("السؤال التالي"), box);
    next->setObjectName(QStringLiteral("NextButton"));
    next->setFont(PageKit::font(_spx(16), true));
    next->setMinimumHeight(_spx(50));
    if (Palette* p = QuizLook::palette()) p->apply_cta(next);
    // Copied, so the button goes on from the round it was made for, whatever _index holds when it
    // is pressed.
    const int at = _index;
    connect(next, &QAbstractButton::clicked, this, [this, at] { _continue_round(at); });
    column->addWidget(next);
    _body_insert(box, _options);
    _reveal_box = box;
}

// ---- The end -------------------------------------------------------------------------------

int DailyFocusMissionGame::_bonus_xp(int) { return _was_done_today ? 0 : FIRST_MISSION_BONUS; }

// Saves the day's record and history, reports the session and the completion, and leaves the
// closing words for later. The read status is handed on to write(), so the two calls belong
// together.
void DailyFocusMissionGame::_on_finished() {
    _clear_round_extras();
    const QString today = _today();
    const QString name = save_name(academic_year);
    PlainStore::Read status;
    const json record = PlainStore::read(name, &status);
    json history = json::array();
    if (const auto rows = record.find("school_history"); rows != record.end() && rows->is_array())
        for (const json& row : *rows)
            if (row.is_object() && text_of(row, "day") != today) history.push_back(row);
    // The general mission adds no row, but it still writes back the rows that were there, so the
    // school history isn't lost.
    if (school_mode() && !_rounds.isEmpty()) {
        json keys = json::array();
        for (const QString& key : _school_last_keys) keys.push_back(key.toStdString());
        history.push_back({{"day", today.toStdString()}, {"keys", keys}, {"stream", _school_stream().toStdString()}});
    }
    // Rows are added at the end, so the oldest stand first and are cut first. If the length were
    // 10, a list of 12 would lose its first 2 rows.
    if (history.size() > std::size_t(HISTORY_LENGTH)) history.erase(history.begin(), history.end() - HISTORY_LENGTH);
    // The day is what is_done_today() compares, and school_history is what _school_rounds() reads
    // to find recent cards.
    const json saved = {{"school_history", history},
                        {"day", today.toStdString()},
                        {"correct", _correct_count},
                        {"total", int(_rounds.size())},
                        {"corrected_mistakes", _corrected_old_mistakes}};
    PlainStore::write(COMPONENT, name, status, JsonFile::dump_spaces(saved));
    if (academic_year == QLatin1String("3AS"))
        FocusJourneyTracker::add_session(QStringLiteral("mission"), QString(),
                                         std::max<qint64>(0, Clock::instance().unix_seconds() - _session_started_unix));
    StudyEncouragement::record_completion(academic_year, today, _correct_count, int(_rounds.size()));
    _defer_closing_texts();
}

// After the engine has written its result text.
void DailyFocusMissionGame::_defer_closing_texts() {
    QPointer<DailyFocusMissionGame> self(this);
    // A queued call runs once control is back in the event loop, after the code that called
    // _on_finished() has completed. The pointer is checked again because the page may be gone by
    // then.
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->_append_mission_message();
    }, Qt::QueuedConnection);
}

void DailyFocusMissionGame::_append_mission_message() {
    if (!_result) return;
    const int total = int(_rounds.size());
    QString text = _result->text();
    // Swaps the score written with a slash for one in words. The search text has to match the
    // result label exactly, and if it doesn't the text stays as it was.
    text.replace(QStringLiteral("إجابات صحيحة: ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(_correct_count).arg(total)),
                 QStringLiteral("إجابات صحيحة: %1 من %2").arg(_correct_count).arg(total));
    if (_corrected_old_mistakes > 0)
        text += QStringLiteral("\n") + QString::fromUtf8("\xF0\x9F\x9B\xA0\xEF\xB8\x8F") + QStringLiteral(" صحّحت خطأً سابقًا — هذا أهم من النقاط.");
    text += QStringLiteral("\n") + StudyEncouragement::finish_message(academic_year, _today(), _correct_count, total);
    _result->setText(text);
    // The button is made once and shown again after later runs, while _show_round() hides it when
    // a new mission begins.
    if (!_reminder_entry) {
        auto* button = new QPushButton(QStringLiteral("اختيار وقت التذكير اليومي"));
        button->setObjectName(QStringLiteral("ReminderButton"));
        button->setFont(PageKit::font(_spx(16), true));
        button->setMinimumHeight(_spx(46));
        _school_button_style(button);
        connect(button, &QAbstractButton::clicked, this, [] {
            if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(REMINDERS_SCREEN, true);
        });
        // The button follows the study advice if that stands directly in the body, and otherwise
        // the result label.
        QWidget* after = body() ? body()->findChild<QWidget*>(QStringLiteral("StudyAdviceResult"), Qt::FindDirectChildrenOnly) : nullptr;
        _body_insert(button, after ? after : static_cast<QWidget*>(_result));
        _reminder_entry = button;
    }
    _reminder_entry->show();
}

// ---- The school settings dialog ------------------------------------------------------------

void DailyFocusMissionGame::_open_school_settings() {
    if (!school_mode() || (_locked && !_finished)) return;  // not while an answer is revealed
    // A layer still open from before is removed first, so that two can't lie on top of each other.
    discard(_settings_layer);
    const QString stream = _school_stream();
    const json phases = SchoolMissionPlanner::phases(stream);

    auto* layer = new QWidget(this);
    layer->setObjectName(QStringLiteral("SchoolSettings"));
    layer->setAttribute(Qt::WA_StyledBackground);
    // The rule names this one widget, so the dark tone isn't passed on to the panel and its
    // controls. An alpha of 166 out of 255 is about 65 percent.
    layer->setStyleSheet(QStringLiteral("#SchoolSettings{background:rgba(0,0,0,166);}"));
    layer->setGeometry(rect());
    auto* centre = new QVBoxLayout(layer);
    centre->setAlignment(Qt::AlignCenter);

    auto* panel = new QWidget(layer);
    panel->setObjectName(QStringLiteral("SchoolSettingsPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setLayoutDirection(Qt::RightToLeft);
    panel->setStyleSheet(QStringLiteral("#SchoolSettingsPanel{background:%1;border-radius:%2px;}")
                             .arg(QuizLook::light() ? QStringLiteral("#ffffff") : QStringLiteral("#18223a"))
                             .arg(_spx(16)));
    // 340 units wide, or the page less 32 units if that is smaller. At a unit of 1, a page of 360
    // gives 328 and a page of 390 gives 340.
    panel->setFixedWidth(std::min(_spx(340), width() - _spx(32)));
    centre->addWidget(panel, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(_spx(16), _spx(16), _spx(16), _spx(16));
    column->setSpacing(_spx(10));

    const QString text = stream == kBem
        ? QStringLiteral("أين وصلتم في القسم؟\nاختر الفصل وآخر محور درستمُوه.\nتقدّم قسمك هو المرجع؛ ابدأ بالمراجعة إن لم تبدأوا المحاور.\nالتغيير يبدأ مهمة جديدة ولا يمسح تقدّمك.")
        : QStringLiteral("أين وصلتم في القسم؟\nاختر الفصل وآخر محور درستمُوه.\nالتاريخ يقترح فقط؛ تقدّم قسمك هو المرجع.\nالتغيير يبدأ مهمة جديدة ولا يمسح تقدّمك.");
    QLabel* intro = PageKit::label(text, _spx(15), false, QuizLook::text(), panel);
    intro->setObjectName(QStringLiteral("SchoolSettingsText"));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    column->addWidget(intro);
    // A centred panel is not asked for its height at its width: the wrapped text says how tall it is.
    intro->setMinimumHeight(intro->heightForWidth(panel->width() - 2 * _spx(16)));

    auto picker = [this, panel](const char* name) {
        auto* box = new RTLOptionButton(panel);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(PageKit::font(_spx(15)));
        box->setMinimumHeight(_spx(46));
        _school_button_style(box);
        return box;
    };
    _term_picker = picker("TermPicker");
    // Each term's number is stored as item data, which is what the lookup below and the change
    // handler work with.
    for (int term = 1; term <= 3; ++term) _term_picker->addItem(QStringLiteral("الفصل %1").arg(term), term);
    // An unsettled phase is negative and is taken as the first one, so that the list can be
    // indexed.
    const int current = std::max(0, _school_phase);
    int term = 1;
    if (phases.is_array() && current < int(phases.size())) term = int_of(phases[std::size_t(current)], "term", 1);
    // findData() gives -1 for a term that isn't offered, and the first term is then selected.
    _term_picker->setCurrentIndex(std::max(0, _term_picker->findData(term)));
    column->addWidget(_term_picker);
    _lesson_picker = picker("LessonPicker");
    column->addWidget(_lesson_picker);
    // The lessons are filled before the change signal is connected, and with the current phase, so
    // the dialog opens on the lesson in use. A later change of term passes -1, which selects the
    // first lesson of that term.
    _fill_lessons(term, current);
    connect(_term_picker, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        if (_term_picker) _fill_lessons(_term_picker->currentData().toInt(), -1);
    });

    auto* apply = new QPushButton(QStringLiteral("اعتماد الدرس وبدء المهمة"), panel);
    apply->setObjectName(QStringLiteral("ApplyLesson"));
    apply->setFont(PageKit::font(_spx(16), true));
    apply->setMinimumHeight(_spx(48));
    if (Palette* p = QuizLook::palette()) p->apply_cta(apply);
    column->addWidget(apply);
    auto* cancel = new QPushButton(QStringLiteral("إلغاء"), panel);
    cancel->setObjectName(QStringLiteral("CancelSettings"));
    cancel->setFont(PageKit::font(_spx(16), true));
    cancel->setMinimumHeight(_spx(46));
    _school_button_style(cancel);
    column->addWidget(cancel);

    QPointer<QWidget> held(layer);
    connect(apply, &QAbstractButton::clicked, this, [this, held] {
        // The choice is read while the picker is still in place, before the layer goes. A term
        // without lessons gives an invalid value, and the dialog then closes without changing
        // anything.
        const QVariant chosen = _lesson_picker ? _lesson_picker->currentData() : QVariant();
        discard(held);
        if (chosen.isValid()) _apply_school_settings(chosen.toInt());
    });
    connect(cancel, &QAbstractButton::clicked, this, [held] { discard(held); });
    // A child added to a page already on screen stays hidden until shown, and raising it puts it
    // above its siblings.
    layer->show();
    layer->raise();
    _settings_layer = layer;
}

// Lists the lessons of one term. Each item carries its index in the full phase list, not its row:
// if phases 3 to 5 belong to the term, the rows are 0 to 2, and a selected phase of 4 lands on row
// 1.
void DailyFocusMissionGame::_fill_lessons(int term, int selected) {
    if (!_lesson_picker) return;
    // Keeps the picker quiet while it is emptied and refilled, so no listener sees a half-built
    // list.
    const QSignalBlocker quiet(_lesson_picker);
    _lesson_picker->clear();
    const json phases = SchoolMissionPlanner::phases(_school_stream());
    for (std::size_t i = 0; phases.is_array() && i < phases.size(); ++i)
        if (int_of(phases[i], "term", 0) == term) _lesson_picker->addItem(text_of(phases[i], "title"), int(i));
    const int at = _lesson_picker->findData(selected);
    _lesson_picker->setCurrentIndex(at >= 0 ? at : 0);
}

void DailyFocusMissionGame::_apply_school_settings(int phase) {
    // The same test as on opening, repeated because the state of the round may have changed while
    // the dialog was up.
    if (!school_mode() || (_locked && !_finished)) return;
    _school_phase = phase;
    PlainStore::Read status;
    json settings = PlainStore::read(QString::fromLatin1(SCHOOL_SAVE), &status);
    // The whole settings file was read first and one key is changed in it, so the choices for
    // other years and streams are kept.
    settings[settings_key().toStdString()] = phase;
    PlainStore::write(COMPONENT, QString::fromLatin1(SCHOOL_SAVE), status, JsonFile::dump_compact(settings));

    // The flags must be cleared before _show_round(), which returns at once while _finished is
    // set. The counters and combo values go back to 0, so nothing from the broken-off run is
    // carried into the new result.
    _finished = false;
    _locked = false;
    _index = 0;
    _correct_count = 0;
    _corrected_old_mistakes = 0;
    _combo = 0;
    _best_combo = 0;
    _combo_bonus = 0;
    // The phase was set above, so this picks cards for the new lesson and also rewrites the
    // caption of the lesson button.
    _rounds = _school_rounds();
    if (_progress_bar) {
        // The new lesson may give a different number of rounds. The floor of 1 is the same as in
        // _setup_hud().
        _progress_bar->setMaximum(std::max<int>(1, _rounds.size()));
        _progress_bar->setValue(0);
        if (Palette* p = QuizLook::palette()) p->style_progress(_progress_bar);
    }
    if (_result) _result->hide();
    // The end of a mission hides the prompt block, so it is shown again before the first question
    // is drawn.
    if (_prompt_block) _prompt_block->show();
    _show_round();
}
