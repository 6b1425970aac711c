// The classic player's questions: the checkpoints that stop play, the comprehension quiz, the XP
// they give and the watched marks.
#include "explainers/ExplainerPlayer.h"

#include "engine/Containers.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/SeededDraw.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "learner/review/FlashcardManager.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {
// Null when no Palette service is registered, so each caller tests the result before using it.
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }

// Without a palette the light colour is chosen.
QColor pick(const QColor& dark, const QColor& light) { return look() ? look()->pick(dark, light) : light; }

// A missing key or a value that is not a string gives an empty QString, so card text can be read
// without checking the card's shape first.
QString text_of(const json& card, const char* key) {
    const auto it = card.find(key);
    return it != card.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The dim under an overlay's panel: it takes every touch, so nothing beneath can be used.
class Dim : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Black at alpha 166 of 255, about 65 percent, so the player stays faintly visible behind the
    // panel.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 166)); }
    // Accepting the event ends its way here; an ignored press would travel on to the parent
    // widget.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// Returned without a parent: the layout it is added to takes it over. The text colour falls back
// to a fixed one when there is no palette.
QLabel* plain_label(const QString& text, int px, Qt::Alignment align) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(align);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, look() ? look()->text_primary() : Palette::C_TEXT_L);
    label->setPalette(ink);
    return label;
}

// Also returned without a parent. The ghost look is the default here, and a caller that wants
// another look, such as the checkpoint's continue button, applies it afterwards.
KitButton* plain_button(const QString& text, int min_height) {
    auto* b = new KitButton(text);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setMinimumHeight(min_height);
    b->set_autowrap(true);
    b->setFocusPolicy(Qt::NoFocus);
    if (const Palette* p = look()) p->apply_ghost(b);
    Themes::set_font_size_override(b, QStringLiteral("font_size"), 16);
    return b;
}

// Radius and border width are fixed here so that an option keeps its shape when its colours
// change; a caller varies just the fill, the inner margin and the border colour.
StyleBox option_box(const QColor& bg, int margin, const QColor& border) {
    StyleBox box;
    box.bg_color = bg;
    box.set_corner_radius_all(10);
    box.set_content_margin_all(margin);
    box.set_border_width_all(1);
    box.border_color = border;
    return box;
}

// Sets all five button states at once. "disabled" shares the normal colour, which lets an answered
// option keep its tint after it is switched off.
void style_option(QWidget* b, const QColor& normal, const QColor& active, int margin, const QColor& border) {
    for (const char* state : {"normal", "disabled", "focus"})
        Themes::set_stylebox_override(b, QString::fromLatin1(state), option_box(normal, margin, border));
    for (const char* state : {"hover", "pressed"})
        Themes::set_stylebox_override(b, QString::fromLatin1(state), option_box(active, margin, border));
    b->update();
}

// The tint of an answered option, the same in every state.
void tint(QWidget* b, const QColor& colour) { style_option(b, colour, colour, 10, QColor(255, 255, 255, 77)); }

// The key is the topic and the position in that topic's checkpoint list, such as "thales:0" for
// the first one. It marks both fired and rewarded checkpoints, so reordering the list changes
// which checkpoint a stored key means.
QString checkpoint_key(const QString& topic, int index) { return QString::asprintf("%s:%d", qPrintable(topic), index); }
}  // namespace

Layer* ExplainerPlayer::checkpoint_layer() const { return _cp_layer; }
Layer* ExplainerPlayer::quiz_layer() const { return _quiz_layer; }
QLabel* ExplainerPlayer::checkpoint_feedback() const { return _cp_feedback; }
MathTeXLabel* ExplainerPlayer::quiz_feedback() const { return _quiz_feedback; }

// Null entries are left out, so a position in the result equals the option index just as long as
// no button is gone.
QList<QAbstractButton*> ExplainerPlayer::quiz_options() const {
    QList<QAbstractButton*> out;
    for (const auto& b : _quiz_buttons)
        if (b) out << b;
    return out;
}

// The alpha applies to the dark and the light fill alike. The style is refreshed after the
// override is set, and the caller places the panel in a layout.
PanelContainer* ExplainerPlayer::rounded_panel(int radius, int margin, int alpha) {
    auto* panel = new PanelContainer;
    StyleBox style;
    style.bg_color = pick(QColor(0x18, 0x22, 0x37, alpha), QColor(0xFF, 0xFF, 0xFF, alpha));
    style.set_corner_radius_all(radius);
    style.set_content_margin_all(margin);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), style);
    panel->refresh_style();
    return panel;
}

// Builds the frame shared by the checkpoint and the quiz: layer, dim, scroll area, centred panel
// and an empty column. The column goes back through the out parameter for the caller to fill, and
// the layer is returned unshown. The close callback is what the back button runs.
Layer* ExplainerPlayer::_open_overlay(int number, const std::function<void()>& close, QBoxLayout** column) {
    auto* layer = new Layer(number, this);
    // The back button's callback can outlast the layer; the guarded pointer turns it into nothing
    // once the layer is destroyed.
    QPointer<Layer> guard(layer);
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->register_overlay(layer, [guard, close] {
            if (guard) close();
        });
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* dim = new Dim;
    fill->addWidget(dim);
    auto* dim_fill = new QVBoxLayout(dim);
    dim_fill->setContentsMargins(0, 0, 0, 0);
    // A panel taller than the window scrolls inside the dim.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The resizable setting stretches the inner widget to the viewport, which gives the two
    // stretches room to centre a short panel. A tall panel pushes the widget past the viewport
    // instead, and it scrolls.
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    dim_fill->addWidget(scroll);
    auto* centre = new QWidget;
    centre->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(centre);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->addStretch(1);
    PanelContainer* panel = rounded_panel(16, 20, 245);
    panel->setObjectName(QStringLiteral("ExplainerOverlayPanel"));
    // At most 560 wide, with 20 left free on each side to match the margins of the rows. A player
    // 400 wide gives 360, one 1000 wide gives 560, and one narrower than 40 gives 0 instead of a
    // negative width.
    panel->setMinimumWidth(std::max(0, std::min(width() - 40, 560)));
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* content = new QWidget;
    content->setLayoutDirection(Qt::RightToLeft);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    panel->add(content);
    rows->addWidget(panel, 0, Qt::AlignHCenter);
    rows->addStretch(1);
    scroll->setWidget(centre);
    centre->setAutoFillBackground(false);  // the view turns it on
    *column = box;
    return layer;  // shown by the caller once filled
}

// --- checkpoints -------------------------------------------------------------------------------

std::optional<std::pair<ExplainerPlayer::Checkpoint, int>> ExplainerPlayer::_checkpoint_between(double prev, double now) {
    // A topic without checkpoints yields an empty list here, and the loop is skipped.
    const QList<Checkpoint> checkpoints = CHECKPOINTS().value(_topic);
    for (int i = 0; i < checkpoints.size(); ++i) {
        const QString key = checkpoint_key(_topic, i);
        if (_cp_fired.contains(key)) continue;
        // Strictly after the frame's start: a frame that starts within 0.0005 below a checkpoint
        // still meets it (a seek there already counts it as fired).
        if (checkpoints[i].t > prev && checkpoints[i].t <= now) {
            // Marked as fired before it is returned, so the same checkpoint does not stop play
            // again while its key stays in the set. With a checkpoint at 5.0, a frame from 4.98 to
            // 5.02 returns it. One call returns one checkpoint, the first match in list order.
            _cp_fired.insert(key);
            return std::make_pair(checkpoints[i], i);
        }
    }
    return std::nullopt;
}

// Stops play, then builds the overlay and resets the answer state for this showing. Play starts
// again through _on_checkpoint_continue, not through closing the overlay.
void ExplainerPlayer::_show_checkpoint(const Checkpoint& cp, int index) {
    _playing = false;
    _set_play_text(PLAY_TEXT);
    SoundCues::vibrate_light();
    // Must come before the new overlay is opened: it hides and frees whatever _cp_layer points to
    // and clears the option list, so a later call would take down the new one.
    _close_checkpoint();
    // The close callback is handed to another service, so it holds a guarded pointer and does
    // nothing once the player is gone.
    QPointer<ExplainerPlayer> self(this);
    QBoxLayout* column = nullptr;
    Layer* layer = _open_overlay(CHECKPOINT_LAYER, [self] {
        if (self) self->_close_checkpoint();
    }, &column);
    layer->setObjectName(QStringLiteral("ExplainerCheckpoint"));
    _cp_layer = layer;
    _cp_key = checkpoint_key(_topic, index);
    // Copied into members because the answer arrives later, from a button click, when the cp
    // reference may no longer be valid.
    _cp_correct = cp.correct;
    _cp_why = cp.why;
    _cp_answered = false;
    _cp_options.clear();

    column->addWidget(plain_label(QStringLiteral("🤔 توقّف لحظة — جرّب أن تتوقّع!"), 20, Qt::AlignCenter));
    auto* question = new MathTeXLabel;
    question->font_size = 22;
    question->setMinimumHeight(50);
    question->set_source(cp.q);
    column->addWidget(question);
    // Options keep the order of the list, unlike those of the quiz, so the loop index can be
    // compared directly with cp.correct.
    for (int i = 0; i < cp.opts.size(); ++i) {
        KitButton* option = plain_button(cp.opts[i], 48);
        option->set_start_aligned(true);
        option->setObjectName(QStringLiteral("CheckpointOption%1").arg(i));
        connect(option, &QAbstractButton::clicked, this, [this, i] { _on_checkpoint_answer(i); });
        column->addWidget(option);
        _cp_options << option;
    }
    // AlignAbsolute pins the text to the physical right. Without it Qt mirrors AlignRight to the
    // left in a right-to-left layout such as this column's.
    QLabel* feedback = plain_label(QString(), 16, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    feedback->setObjectName(QStringLiteral("CheckpointFeedback"));
    column->addWidget(feedback);
    _cp_feedback = feedback;
    // Shown once the column is filled, since _open_overlay leaves the layer unshown.
    layer->show();
}

// Scores the press, gives XP for a first right answer, shows the explanation either way, then
// swaps the options for a continue button.
void ExplainerPlayer::_on_checkpoint_answer(int option) {
    // A closed checkpoint has a null _cp_layer, so a late click from its buttons ends here, as
    // does any press while the session may not act.
    if (!_cp_layer || !_cp_feedback || !_session || !_session->can_act()) return;
    // One answer per showing: a second press in the same frame finds it answered.
    if (_cp_answered) return;
    _cp_answered = true;
    const bool right = option == _cp_correct;
    SoundCues::play_sfx(right ? QStringLiteral("correct") : QStringLiteral("wrong"));
    QString note;
    // The reward is held per checkpoint key. A wrong answer does not use it up: if the checkpoint
    // is shown again and answered rightly, XP can still be given. A second right answer adds no XP
    // and no note.
    if (right && !_cp_rewarded.contains(_cp_key)) {
        _cp_rewarded.insert(_cp_key);
        // The note tells what was given, and nothing when nothing was.
        if (const qint64 given = _grant(CHECKPOINT_XP, QStringLiteral("checkpoint:") + _cp_key); given > 0)
            note = QString::asprintf(" (+%lld XP)", static_cast<long long>(given));
    }
    _cp_feedback->setText((right ? QStringLiteral("✅ صحيح! ") : QStringLiteral("❌ في الواقع: ")) + _cp_why + note);
    // Hidden, not deleted, because this runs inside the clicked signal of one of these buttons.
    for (const auto& b : _cp_options)
        if (b) b->hide();
    // Created after the answer, so the panel offers no way to resume play while the question is
    // open.
    KitButton* resume = plain_button(CONTINUE_TEXT, 48);
    resume->setObjectName(QStringLiteral("CheckpointContinue"));
    if (const Palette* p = look()) p->apply_cta(resume);
    // Tied to the layer of this showing: a click that arrives after the checkpoint was closed or
    // replaced does not restart play.
    connect(resume, &QAbstractButton::clicked, this, [this, layer = QPointer<Layer>(_cp_layer)] {
        if (layer && layer == _cp_layer) _on_checkpoint_continue();
    });
    // The feedback label's parent is the panel's content widget, whose layout is the column from
    // _open_overlay, so the button lands directly below the explanation.
    if (auto* box = qobject_cast<QBoxLayout*>(_cp_feedback->parentWidget()->layout())) box->addWidget(resume);
    resume->show();
}

// While the session may not act, nothing changes and the overlay stays open for another press.
void ExplainerPlayer::_on_checkpoint_continue() {
    if (!_session || !_session->can_act()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    _close_checkpoint();
    _playing = true;
    _set_play_text(PAUSE_TEXT);
}

// Leaves _playing alone, so a checkpoint dismissed with the back button stays paused. Calling it
// with no checkpoint open is harmless, which _show_checkpoint relies on.
void ExplainerPlayer::_close_checkpoint() {
    if (Layer* layer = _cp_layer) {
        // Hidden first, so the overlay is off the screen whatever moment queue_free removes it.
        layer->hide();
        Node::queue_free(layer);
    }
    // Handlers compare against this pointer; clearing it is what makes late clicks from the old
    // overlay fall through.
    _cp_layer = nullptr;
    _cp_options.clear();
}

// --- the quiz ----------------------------------------------------------------------------------

std::optional<json> ExplainerPlayer::_pick_quiz_card() {
    // Tries the topic's flashcard bank first. The built-in fallback cards serve when the manager
    // is absent, the topic has no bank, or no card in the bank matches the topic.
    if (auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"))) {
        QObject* profile = Services::find(QStringLiteral("Profile"));
        // Without a profile the year is empty and bank_for picks the topic's default bank.
        const QString bank = bank_for(_topic, profile ? Services::read_text(profile, "selected_year") : QString());
        if (!bank.isEmpty()) {
            FlashcardManager::Cards pool = banks->get_filtered_mcq(bank);
            // The whole bank replaces the filtered pool just when the filter leaves nothing. If
            // filtered cards exist but none fits the topic, the fallback cards are used instead.
            if (pool->empty()) pool = banks->get_mcq_flashcards(bank);
            // These point into the pool, so the pool has to live until the pick is made; the
            // chosen card is then copied into the result.
            std::vector<const json*> kept;
            for (const json& card : *pool)
                if (card_matches(card, _topic)) kept.push_back(&card);
            // The emptiness test also keeps the draw's bound above zero. This draw and the later
            // shuffle of the options take from the same _rng, so an extra draw in between changes
            // the order of the options.
            if (!kept.empty()) return *kept[SeededDraw::bounded_draw(_rng, quint32(kept.size()))];
        }
    }
    const json& fallback = TOPIC_QUIZ_FALLBACK();
    const auto cards = fallback.find(_topic.toStdString());
    // No entry, an entry that is not an array, or an empty array all mean there is no card.
    if (cards == fallback.end() || !cards->is_array() || cards->empty()) return std::nullopt;
    return (*cards)[SeededDraw::bounded_draw(_rng, quint32(cards->size()))];
}

// An asked-for quiz opens even without a card and then shows the "no card" text. The topic counts
// as shown just when a card was found, which also keeps _maybe_auto_quiz from asking it again.
void ExplainerPlayer::_on_quiz_pressed() {
    if (!_session || !_session->can_act()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    const std::optional<json> card = _pick_quiz_card();
    if (card) _quiz_shown.insert(_topic);
    _show_quiz(card);
}

// Unlike the button, this stays silent when there is no card, and leaves the topic unmarked so a
// later call can try again.
void ExplainerPlayer::_maybe_auto_quiz() {
    if (_quiz_shown.contains(_topic)) return;
    const std::optional<json> card = _pick_quiz_card();
    if (!card) return;
    _quiz_shown.insert(_topic);
    _show_quiz(card);
}

void ExplainerPlayer::_show_quiz(const std::optional<json>& card) {
    // Closes any earlier quiz before _quiz_layer is given the new layer, and empties the button
    // and answer lists.
    _close_quiz();
    QPointer<ExplainerPlayer> self(this);
    QBoxLayout* column = nullptr;
    Layer* layer = _open_overlay(QUIZ_LAYER, [self] {
        if (self) self->_close_quiz();
    }, &column);
    layer->setObjectName(QStringLiteral("ExplainerQuizLayer"));
    _quiz_layer = layer;
    column->addWidget(plain_label(QStringLiteral("🧠 فهمت؟ جرّب سؤالاً"), 20, Qt::AlignCenter));
    // Ends both paths below: it adds the close button as the last row and shows the layer, so it
    // has to be called after the rest of the column is filled. Capturing by reference is fine
    // because it runs before this function returns.
    auto add_close = [&] {
        KitButton* close = plain_button(CLOSE_TEXT, 48);
        close->setObjectName(QStringLiteral("QuizClose"));
        connect(close, &QAbstractButton::clicked, this, [this, layer = QPointer<Layer>(layer)] {
            // A click left over from a quiz that has since been closed or replaced must not close
            // the current one.
            if (!layer || layer != _quiz_layer) return;
            SoundCues::play_sfx(QStringLiteral("click"));
            _close_quiz();
        });
        column->addWidget(close);
        layer->show();
    };
    if (!card) {
        QLabel* empty = plain_label(NO_CARD_TEXT, 16, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        empty->setObjectName(QStringLiteral("QuizEmpty"));
        column->addWidget(empty);
        return add_close();
    }

    auto* question = new MathTeXLabel;
    question->setObjectName(QStringLiteral("QuizQuestion"));
    question->font_size = 22;
    question->setMinimumHeight(60);
    question->set_source(text_of(*card, "question"));
    column->addWidget(question);

    // A copy, because the shuffle reorders it and the card is const. A card without an options
    // array gives a quiz with no option buttons.
    json options = json::array();
    if (const auto it = card->find("options"); it != card->end() && it->is_array()) options = *it;
    SeededDraw::shuffle(_rng, options);
    // The two lists are filled side by side after the shuffle, so one index serves both. Options
    // [A right, B] shuffled to [B, A] give _quiz_right = [false, true].
    _quiz_right.clear();
    _quiz_buttons.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        const json& option = options[i];
        const auto right = option.is_object() ? option.find("is_correct") : option.end();
        // Just a real boolean true counts as right; a number 1 or the string "true" counts as
        // wrong. The object test comes first, so the iterator is not read for an option that is
        // not an object.
        _quiz_right << (option.is_object() && right != option.end() && right->is_boolean() && right->get<bool>());
        auto* b = new KitButton;
        b->setObjectName(QStringLiteral("QuizOption%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(52);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        // Fixed dark colours in every theme, matched by the light text colour set below. The style
        // margin is 0 because the inner layout brings its own.
        style_option(b, QColor(0x24, 0x31, 0x49), QColor(0x2F, 0x3F, 0x5E), 0, QColor(255, 255, 255, 60));
        auto* inside = new QVBoxLayout(b);
        inside->setContentsMargins(14, 8, 14, 8);
        auto* text = new MathTeXLabel(b);
        text->font_size = 18;
        text->set_color(QColor(0xEC, 0xE8, 0xDB));
        text->center_vertical = true;
        text->set_source(option.is_object() ? text_of(option, "text") : QString());
        inside->addWidget(text);
        // The 16 is the inner layout's top and bottom margin, 8 each. A text needing 50 gives a
        // button of 66; one needing 30 would give 46, so the floor of 52 holds.
        const auto grow = [b, text] { b->setMinimumHeight(std::max(52, text->minimumHeight() + 16)); };
        connect(text, &MathTeXLabel::minimum_size_changed, b, grow);
        // Run once by hand, since the source was set before the signal was connected and an
        // earlier size change would have gone unheard.
        grow();
        const int index = int(i);
        connect(b, &QAbstractButton::clicked, this, [this, index] { _on_quiz_option(index); });
        column->addWidget(b);
        _quiz_buttons << b;
    }
    auto* feedback = new MathTeXLabel;
    feedback->setObjectName(QStringLiteral("QuizFeedback"));
    feedback->font_size = 16;
    column->addWidget(feedback);
    _quiz_feedback = feedback;
    add_close();

    const auto xp = card->find("base_xp");
    // Held to a whole number a card can mean; a huge value would not convert.
    const double raw = xp != card->end() && xp->is_number() ? xp->get<double>() : 0.0;
    // Fractions are cut off: 12.7 gives 12, and 5e9 is held to 1000000. A negative value, one
    // below 1 or a missing one gives 0, which the next line replaces with the default.
    const qint64 base = std::isfinite(raw) ? qint64(std::clamp(raw, 0.0, 1e6)) : 0;
    _quiz_amount = base > 0 ? base : QUIZ_XP_DEFAULT;
    _quiz_hint = text_of(*card, "hint");
    _quiz_summary = text_of(*card, "flashcard_summary");
}

// A right answer ends the quiz by locking every option. A wrong one locks just itself, so the
// player can go on trying, and a later right answer still earns the full amount.
void ExplainerPlayer::_on_quiz_option(int index) {
    // _close_quiz empties the button list, so a late click after closing fails the range test.
    if (index < 0 || index >= _quiz_buttons.size() || !_quiz_feedback) return;
    QAbstractButton* chosen = _quiz_buttons[index];
    // The enabled test rejects a second press on an option already tried, and any press after the
    // right answer.
    if (!chosen || !chosen->isEnabled() || !_session || !_session->can_act()) return;
    QString text;
    if (_quiz_right.value(index)) {
        for (const auto& b : _quiz_buttons)
            if (b) b->setEnabled(false);
        // tint covers the disabled state too, so the green stays visible on the button that was
        // just switched off.
        tint(chosen, QColor(0x2E, 0x7D, 0x46));
        SoundCues::play_sfx(QStringLiteral("correct"));
        text = QStringLiteral("✅ إجابة صحيحة!");
        // One reward per topic, not per card: another card of the same topic answered rightly
        // brings praise and its summary but no XP. With 20 given, the text ends in " +20 XP".
        if (!_quiz_rewarded.contains(_topic)) {
            _quiz_rewarded.insert(_topic);
            if (const qint64 given = _grant(_quiz_amount, QStringLiteral("quiz:") + _topic); given > 0)
                text += QString::asprintf(" +%lld XP", static_cast<long long>(given));
        }
        if (!_quiz_summary.trimmed().isEmpty()) text += QLatin1Char('\n') + _quiz_summary;
    } else {
        chosen->setEnabled(false);
        tint(chosen, QColor(0xC0, 0x39, 0x2B));
        SoundCues::play_sfx(QStringLiteral("wrong"));
        text = QStringLiteral("❌ ليست الإجابة — جرّب مجدداً.");
        // trimmed() serves the test alone; a hint of blanks is dropped, any other is shown as the
        // card has it.
        if (!_quiz_hint.trimmed().isEmpty()) text += QStringLiteral("\nتلميح: ") + _quiz_hint;
    }
    _quiz_feedback->set_source(text);
}

void ExplainerPlayer::_close_quiz() {
    if (Layer* layer = _quiz_layer) {
        layer->hide();
        Node::queue_free(layer);
    }
    _quiz_layer = nullptr;
    // Cleared together with _quiz_right, because both are read with the same index.
    _quiz_buttons.clear();
    _quiz_right.clear();
}

// Returns the XP actually given, which can differ from the amount asked, so callers print this
// value and not their own. The source names the occasion, such as "quiz:thales" or
// "checkpoint:thales:0".
qint64 ExplainerPlayer::_grant(qint64 amount, const QString& source) {
    if (QObject* gamification = Services::find(QStringLiteral("Gamification"));
        gamification && MetaCall::has_method(gamification, "award_xp_once"))
        return MetaCall::value(gamification, "award_xp_once", {amount, QStringLiteral("lesson_completed"), _topic, source}, 0)
            .toLongLong();
    // Used when Gamification is absent or lacks award_xp_once. The source is not passed on here,
    // so on this path the callers' rewarded sets are what stops a repeated award.
    if (QObject* profile = Services::find(QStringLiteral("Profile")); profile && MetaCall::has_method(profile, "add_xp")) {
        MetaCall::call(profile, "add_xp", {amount});
        return std::max<qint64>(amount, 0);
    }
    // With neither service nothing is given, and the callers leave out the XP note.
    return 0;
}

// --- watching ----------------------------------------------------------------------------------

void ExplainerPlayer::_mark_watched() {
    // A topic already marked returns early, so replaying it neither rewrites the button text nor
    // saves again.
    if (_watched.value(_topic).toBool()) return;
    _watched.insert(_topic, true);
    // The topic may have no button in the current list; then just the mark is kept. The text is
    // rebuilt from title_of, so tick marks cannot pile up.
    if (QAbstractButton* b = _topic_buttons.value(_topic)) b->setText(QStringLiteral("✓ ") + title_of(_topic));
    _save_progress();
}
