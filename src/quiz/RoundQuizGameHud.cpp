// The round quiz's HUD (score line, progress bar, lifelines), its celebrations and its navigation bar.
#include "quiz/RoundQuizGame.h"

#include "engine/Services.h"
#include "engine/Theme.h"
#include "engine/StyleBox.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizEffects.h"
#include "quiz/QuizLook.h"
#include "quiz/RoundQuizRandom.h"
#include "shell/SoundCues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const QColor kPopupGold = QColor::fromRgbF(0.98f, 0.75f, 0.18f);

// Without a registered UIFX service the button simply gets no press effect; it works all the same.
void bind_press_effect(QAbstractButton* b) {
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
}
}  // namespace

// The button comes back without a parent. The caller must put it into a layout that sits on a
// widget, as _setup_hud does with its row, and that widget then owns it.
QAbstractButton* RoundQuizGame::_lifeline_button(const QString& text) {
    auto* b = new KitButton(text);
    PremiumUI::button(b, 1.0, false);
    b->set_autowrap(false);
    b->setFont(PageKit::font(15, true));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), 15);
    b->setFixedSize(120, 44);
    b->setFocusPolicy(Qt::NoFocus);
    bind_press_effect(b);
    return b;
}

// Does nothing unless ProgressLabel sits in a parent; the HUD pointers then stay empty, which is
// why the methods that use them later test them first. The rounds must be chosen before this runs,
// because the bar takes its range from _rounds.
void RoundQuizGame::_setup_hud() {
    if (!_progress || !_progress->parentWidget()) return;
    QWidget* column = _progress->parentWidget();

    QLabel* score = PageKit::label(QString(), 16, true, QuizLook::score_gold(), column);
    score->setObjectName(QStringLiteral("ScoreLine"));
    score->setAlignment(Qt::AlignCenter);
    _hud_label = score;

    auto* bar = new QProgressBar(column);
    bar->setObjectName(QStringLiteral("QuizProgress"));
    // The upper end is at least 1 because QProgressBar treats a range of 0 to 0 as a busy
    // indicator, which an empty quiz would otherwise show.
    bar->setRange(0, std::max<int>(1, _rounds.size()));
    bar->setValue(0);
    if (Palette* p = QuizLook::palette()) p->style_progress(bar);
    else bar->setTextVisible(false);
    _progress_bar = bar;

    auto* row = new QWidget(column);
    row->setObjectName(QStringLiteral("Lifelines"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    _btn_fifty = _lifeline_button(QStringLiteral("🧹 50:50"));
    _btn_fifty->setObjectName(QStringLiteral("FiftyButton"));
    _btn_skip = _lifeline_button(QStringLiteral("⏭ تخطّي"));
    _btn_skip->setObjectName(QStringLiteral("SkipButton"));
    buttons->addWidget(_btn_fifty);
    buttons->addWidget(_btn_skip);
    buttons->addStretch(1);
    // The lambda calls the virtual method by name, so a subclass's override of the lifeline is the
    // one that runs.
    connect(_btn_fifty, &QAbstractButton::clicked, this, [this] { _on_fifty(); });
    connect(_btn_skip, &QAbstractButton::clicked, this, [this] { _on_skip(); });

    // Right after ProgressLabel, in this order.
    _insert_in_body(_progress, score);
    // Each widget is the anchor of the next. Anchoring all of them on _progress would put them in
    // reverse order.
    _insert_in_body(score, bar);
    _insert_in_body(bar, row);
    _refresh_score();
}

// The second number is the current size of _rounds, not the size at the start: 3 right of 10 reads
// 3 / 10, and after one skip 3 / 9. A run of 1 adds nothing to the line.
QString RoundQuizGame::_score_text() const {
    // From the right, as the Arabic lines around it: the mark, then the count read left to right.
    QString line = QChar(0x200F) + QStringLiteral("✔ ") + PageKit::ltr(QStringLiteral("%1 / %2").arg(_correct_count).arg(_rounds.size()));
    if (_combo >= 2) line += QStringLiteral("        🔥 سلسلة ") + PageKit::ltr(QStringLiteral("×%1").arg(_combo));
    return line;
}

void RoundQuizGame::_refresh_score() {
    if (_hud_label) _hud_label->setText(_score_text());
}

// Takes away up to two wrong options, once per quiz. With four options and the right one at index
// 2, the candidates are 0, 1 and 3; two of them are disabled, so one wrong option stays beside the
// right one. With only two options the single wrong one goes.
void RoundQuizGame::_on_fifty() {
    // _locked holds from an answer until the next round shows, so the lifeline can't be spent
    // during a reveal. The index test must come before _rounds[_index] is read.
    if (!can_act() || _fifty_used || _locked || _finished || _index >= _rounds.size()) return;
    _fifty_used = true;
    const QVariantMap& round = _rounds[_index];
    const int right = QuizRound::correct(round);
    QList<QAbstractButton*> wrong;
    for (QAbstractButton* b : option_buttons())
        if (b->isEnabled() && b->property(OPTION_INDEX).toInt() != right) wrong << b;
    // Drawing from the quiz's own generator lets a test that calls seed_random repeat the same
    // choice.
    std::shuffle(wrong.begin(), wrong.end(), _random->engine);
    for (int i = 0; i < std::min<int>(2, wrong.size()); ++i) {
        wrong[i]->setEnabled(false);
        _grey_out(wrong[i]);
        _badge(wrong[i], QStringLiteral("🚫"));
        _make_room_for_badge(wrong[i]);
    }
    // Remembered by card id: _study_capture later marks the answer as assisted, and _reveal picks
    // its encouragement by it.
    _study_assisted.insert(QuizRound::text(round, "id"));
    if (_btn_fifty) _btn_fifty->setEnabled(false);
    SoundCues::play_sfx(QStringLiteral("click"));
}

// Greyed by a colour factor on the face's box and text, so the page shows through it.
void RoundQuizGame::_grey_out(QAbstractButton* button) {
    // Multiplies the alpha a colour already has, so an opaque colour drops to 0.45 and one at 0.4
    // to 0.18.
    auto faded = [](QColor c) {
        c.setAlphaF(c.alphaF() * FIFTY_GREY);
        return c;
    };
    StyleBox box = PremiumUI::button_style(false, 1.0, QStringLiteral("disabled"));
    box.bg_color = faded(box.bg_color);
    box.border_color = faded(box.border_color);
    button->setStyleSheet(QStringLiteral("QPushButton{%1}").arg(box.css()));
    // The typeset formula is a child widget with its own colour, so it is faded separately from
    // the button's style sheet.
    if (auto* formula = button->findChild<MathTeXLabel*>(QStringLiteral("Formula"))) formula->set_color(faded(QuizLook::mute()));
}

void RoundQuizGame::_badge(QWidget* button, const QString& symbol) {
    GamePolishUI::corner_mark(button, symbol, QStringLiteral("RemovedMark"))->setFont(PageKit::font(14));
}

// Removes the round instead of stepping past it, so _index stays put and now names the following
// one: skipping index 3 of 10 leaves 9 rounds, with the former index 4 at 3. Skipping the last
// round leaves _index equal to the size when _show_round is called. The run and the correct count
// are untouched.
void RoundQuizGame::_on_skip() {
    if (!can_act() || _skip_used || _locked || _finished || _index >= _rounds.size()) return;
    _skip_used = true;
    if (_btn_skip) _btn_skip->setEnabled(false);
    SoundCues::play_sfx(QStringLiteral("click"));
    // Has to come before the removal, after which _rounds[_index] would be another card or lie
    // past the end.
    _study_capture(_rounds[_index], false, true);
    _rounds.removeAt(_index);  // the quiz is one question shorter from here to the end
    if (_progress_bar) _progress_bar->setMaximum(std::max<int>(1, _rounds.size()));
    _refresh_score();
    _show_round();
}

// Only a session that asks for reduced motion suppresses the burst; with no session it is shown.
void RoundQuizGame::_confetti(const QPointF& pos) {
    if (_session && _session->reduced_motion) return;
    new ConfettiBurst(this, pos, ConfettiBurst::random_pieces(_random->engine));
}

// Starts at a run of 3, one later than the run's mention in the score line. The box is centred: on
// a screen 400 wide it begins at x = 90.
void RoundQuizGame::_show_combo_popup() {
    if (_combo < 3) return;
    const int w = 220;
    const QRect start((width() - w) / 2, int(height() * 0.28), w, 64);
    new RisingText(this, QStringLiteral("🔥 ×%1 رائع!").arg(_combo), PageKit::font(34, true), kPopupGold, start);
}

// Ids are compared exactly; an empty or unlisted id gets the general title.
QString RoundQuizGame::_title_for(const QString& id) {
    if (id == QLatin1String("bac_3as_math")) return QStringLiteral("تحدّي البكالوريا · رياضيات");
    if (id == QLatin1String("bac_3as_tm")) return QStringLiteral("تحدّي البكالوريا · تقني رياضي");
    if (id == QLatin1String("olympiade_3as")) return QStringLiteral("تحدّي الأولمبياد");
    return QStringLiteral("تدرّب خطوة بخطوة");
}

// The bar is built only when ProgressLabel's parent has a box layout, while the layout's own back
// button is wired either way. game_id must be set by now, since the title is read from it once.
void RoundQuizGame::_setup_navigation() {
    if (QBoxLayout* column = _progress && _progress->parentWidget()
                                 ? qobject_cast<QBoxLayout*>(_progress->parentWidget()->layout())
                                 : nullptr) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("NavigationBar"));
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 4);
        row->setSpacing(12);

        auto* back = new KitButton(QStringLiteral("‹ العودة"), bar);
        back->setObjectName(QStringLiteral("NavigationBack"));
        PremiumUI::button(back, 1.0, false);
        back->set_autowrap(false);
        back->setFont(PageKit::font(15, true));
        Themes::set_font_size_override(back, QStringLiteral("font_size"), 15);
        back->setMinimumHeight(44);
        back->setMaximumHeight(44);
        back->setFocusPolicy(Qt::NoFocus);
        bind_press_effect(back);
        connect(back, &QAbstractButton::clicked, this, [this] { _go_back(); });
        _navigation_back = back;

        QLabel* title = PageKit::label(_title_for(game_id), 22, true, QuizLook::text(), bar);
        title->setObjectName(QStringLiteral("NavigationTitle"));
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(back, 0, Qt::AlignVCenter);
        row->addWidget(title, 1);
        column->insertWidget(0, bar);
    }
    // The layout's own back button leads out too, connected once.
    if (_back_button && !_back_button->property("quiz_back_connected").toBool()) {
        // The mark lives on the button, so running this again does not make one tap call _go_back
        // twice. Qt::UniqueConnection can't do this, as it does not work with lambdas.
        _back_button->setProperty("quiz_back_connected", true);
        connect(_back_button, &QAbstractButton::clicked, this, [this] { _go_back(); });
    }
}
