/*
 * Runs a short quiz whose answers are tallied per module, then saves a report and adds it to the
 * result text. `_configure` must run first: it stores the learner key in `_owner`, and an empty
 * key counts as a changed learner. `_build_rounds` draws the cards, `_after_answer` fills
 * `_answered` and `_module_stats`, and `_finish` calls `_on_finished`, which classifies the
 * tallies and saves them through FocusDiagnosticStore. Showing a round, answering and finishing
 * each compare the current key with `_owner` and go back on a mismatch.
 */
#include "missions/FocusDiagnosticGame.h"

#include "missions/FocusDiagnosticStore.h"

#include "engine/Clock.h"
#include "engine/JsonVariant.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "look/PageKit.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/RoundQuizRandom.h"
#include "shell/BackButtonManager.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <set>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const char* const TITLES[] = {"المتتاليات",          "النهايات والاستمرارية", "الاشتقاق ودراسة الدوال",
                              "التكامل",             "الأسية واللوغاريتمية",  "الأعداد المركبة",
                              "هندسة الفضاء",        "الاحتمالات",            "الحساب في الأعداد الصحيحة"};

// The card's stage as the drawing reads it: `focus_stage`, a missing one counting as 1.
int drawn_stage(const json& card) {
    auto it = card.find("focus_stage");
    if (it == card.end() || !it->is_number()) return 1;
    const double v = it->get<double>();
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. The cast drops the fraction, so 2.9 reads as 2.
    return std::isfinite(v) ? int(std::clamp(v, -1e6, 1e6)) : 1;
}

// An empty string stands for a missing or non-text id; `_build_rounds` skips such cards.
std::string id_of(const json& card) {
    auto it = card.find("id");
    return it != card.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing key reads as 0, since an invalid QVariant converts to 0.
int count(const QVariantMap& stats, const char* key) { return stats.value(QString::fromLatin1(key)).toInt(); }
}  // namespace

QString FocusDiagnosticGame::module_title(const QString& module) {
    // The check keeps the index within the nine titles: "M3" reads TITLES[2], while "M10" or "X1"
    // comes back unchanged.
    if (module.size() == 2 && module[0] == QLatin1Char('M') && module[1] >= QLatin1Char('1') && module[1] <= QLatin1Char('9'))
        return QString::fromUtf8(TITLES[module[1].unicode() - '1']);
    return module;
}

double FocusDiagnosticGame::unit_for(double visible_width, double window_width) {
    // The window width is held to 280–720 before dividing, and the result never drops below 1. A
    // visible width of 1080 in a window of 360 gives 3.0; in a window of 1000 it gives 1080 / 720
    // = 1.5.
    return std::max(1.0, visible_width / std::clamp(window_width, 280.0, 720.0));
}

FocusDiagnosticGame::FocusDiagnosticGame(QWidget* parent) : RoundQuizGame(parent) {
    setObjectName(QStringLiteral("FocusDiagnosticGame"));
    _add_header(true);
}

// Rounds to the nearest pixel, halves upward for positive sizes: 15 at a unit of 1.5 is 22.5 and
// becomes 23.
int FocusDiagnosticGame::_px(double size) const { return int(std::lround(size * _unit)); }

bool FocusDiagnosticGame::_learner_changed() const {
    return _owner.isEmpty() || AdaptiveChainStore::context(this) != _owner;
}

void FocusDiagnosticGame::_configure() {
    const QWidget* host = parentWidget() ? parentWidget() : window();
    // A width of 0 is passed over for the next source, so the unit is not computed from a host
    // without a size.
    const double visible = host && host->width() > 0 ? host->width() : width();
    const double window_width = window() && window()->width() > 0 ? window()->width() : visible;
    _unit = unit_for(visible, window_width);
    // Taken once here; the later checks and the save compare against this copy, so it must not be
    // refreshed during the quiz.
    _owner = AdaptiveChainStore::context(this);
    game_id = QStringLiteral("focus_diagnostic_3as");
    academic_year = QStringLiteral("3AS");
    base_xp = 0;
}

void FocusDiagnosticGame::ready() {
    // The base runs first so that the texts below replace whatever it put on the label and the
    // button.
    RoundQuizGame::ready();
    if (_header_label) _header_label->setText(QStringLiteral("تقدير أولي — 3AS"));
    if (_back_button) _back_button->setText(QStringLiteral("رجوع إلى محاور التركيز"));
}

RoundQuizGame::Rounds FocusDiagnosticGame::_build_rounds() {
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    // No manager means no rounds; `_finish` then shows the "no suitable questions" text and no
    // report is made.
    if (!banks) return {};
    auto& engine = _random_source().engine;
    std::vector<Cards> decks;  // kept alive while the chosen pointers are used
    std::vector<const json*> chosen;
    std::set<std::string> taken;
    for (int m = 1; m <= 9; ++m) {
        Cards deck = banks->get_filtered_mcq(QStringLiteral("3AS_FOCUS_M%1").arg(m));
        // A module without a usable deck is left out, and the others still give their questions.
        if (!deck || !deck->is_array()) continue;
        decks.push_back(deck);
        std::vector<const json*> basic, applied;
        // Stages up to 2 are basic, the rest applied. `_after_answer` splits at the same number,
        // so change both together.
        for (const json& card : *deck)
            if (card.is_object()) (drawn_stage(card) <= 2 ? basic : applied).push_back(&card);
        std::shuffle(basic.begin(), basic.end(), engine);
        std::shuffle(applied.begin(), applied.end(), engine);
        for (const auto* part : {&basic, &applied}) {
            int took = 0;
            for (const json* card : *part) {
                if (took >= PER_TIER) break;
                const std::string id = id_of(*card);
                // `taken` spans all modules, so an id found in two decks is asked once. A card
                // skipped here does not use up a place: the loop goes on until the tier has
                // PER_TIER cards or runs out.
                if (id.empty() || !taken.insert(id).second) continue;
                chosen.push_back(card);
                ++took;
            }
        }
    }
    // Until here the cards stand in module order, basic before applied; this shuffle mixes them.
    std::shuffle(chosen.begin(), chosen.end(), engine);
    json cards = json::array();
    for (const json* card : chosen) cards.push_back(*card);
    Rounds rounds = _cards_to_rounds(cards);
    // Nine modules with two tiers of two cards make 36, exactly MAX_ROUNDS. The cut holds that
    // bound should PER_TIER be raised.
    if (rounds.size() > MAX_ROUNDS) rounds = rounds.mid(0, MAX_ROUNDS);
    return rounds;
}

void FocusDiagnosticGame::_setup_navigation() {
    // Without a box layout around the progress label no extra button is made, but the header's
    // back button is still connected below.
    QBoxLayout* column = _progress && _progress->parentWidget() ? qobject_cast<QBoxLayout*>(_progress->parentWidget()->layout())
                                                                : nullptr;
    if (column) {
        auto* back = new KitButton(QStringLiteral("العودة إلى المحاور"));
        back->setObjectName(QStringLiteral("NavigationBack"));
        PremiumUI::button(back, 1.0, false);
        back->setFont(PageKit::font(_px(15), true));
        back->setMinimumHeight(_px(44));
        back->setFocusPolicy(Qt::NoFocus);
        connect(back, &QAbstractButton::clicked, this, [this] { _go_back(); });
        _navigation_back = back;
        // The button was created without a parent; inserting it hands it to the column's widget,
        // which then owns it. Index 0 puts it at the top.
        column->insertWidget(0, back);
    }
    // The property marks the button as connected, because a second connection would run `_go_back`
    // twice for one click.
    if (_back_button && !_back_button->property("quiz_back_connected").toBool()) {
        _back_button->setProperty("quiz_back_connected", true);
        connect(_back_button, &QAbstractButton::clicked, this, [this] { _go_back(); });
    }
}

void FocusDiagnosticGame::_setup_hud() {
    // The base's progress bar alone: no score line and no lifelines in a diagnostic.
    RoundQuizGame::_setup_hud();
    // The removal has to follow the base call, or whatever that call adds would stay. Deleting
    // null does nothing, so an absent label or lifelines row needs no check.
    delete _hud_label.data();
    if (QWidget* column = _progress ? _progress->parentWidget() : nullptr)
        delete column->findChild<QWidget*>(QStringLiteral("Lifelines"), Qt::FindDirectChildrenOnly);
}

void FocusDiagnosticGame::_render_prompt(const QString& src) {
    RoundQuizGame::_render_prompt(src);
    // Set after the base has rendered, so this size replaces the one it used.
    if (_prompt_math) _prompt_math->set_font_size(_px(21));
}

void FocusDiagnosticGame::_set_button_math(QAbstractButton* btn, const QString& src) {
    if (!btn) return;
    RoundQuizGame::_set_button_math(btn, src);
    auto* formula = btn->findChild<MathTeXLabel*>(QStringLiteral("Formula"));
    // A button without a formula label keeps what the base gave it.
    if (!formula) return;
    formula->set_font_size(_px(22));
    const int least = _px(OPTION_MIN_HEIGHT), room = _px(16);
    // The handler belongs to the button, so it may be called when the label is already gone; the
    // guarded pointer then reads as null.
    QPointer<MathTeXLabel> label(formula);
    auto follow = [btn, label, least, room] {
        // The button grows with its formula but never falls below the least height. At a unit of
        // 1, a formula 80 high asks for 96.
        if (label) btn->setMinimumHeight(std::max(least, label->minimumHeight() + room));
    };
    connect(formula, &MathTeXLabel::minimum_size_changed, btn, follow);
    // The signal reports only later changes, so the present height is applied once by hand.
    follow();
}

void FocusDiagnosticGame::_show_round() {
    // The session guard refuses every step once the year or stream changed; the pupil is sent
    // back instead of being left before a question that no longer answers.
    if (!_finished && _learner_changed()) {
        _locked = true;
        _go_back();
        return;
    }
    RoundQuizGame::_show_round();
}

void FocusDiagnosticGame::_on_answer(int choice) {
    // Answers arriving after the end are dropped, so the tallies behind the report stay as they
    // were.
    if (_finished) return;
    if (_learner_changed()) {
        // Another learner's answer never counts for this one.
        _locked = true;
        _go_back();
        return;
    }
    RoundQuizGame::_on_answer(choice);
}

void FocusDiagnosticGame::_after_answer(const QVariantMap& round, bool correct) {
    const QString module = QuizRound::text(round, "module");
    const QString id = QuizRound::text(round, "id");
    // A question counts once, however often this is called for it. A round without a module or id
    // is not counted, which leaves `_answered` short of the rounds and so prevents a report.
    if (module.isEmpty() || id.isEmpty() || _answered.contains(id)) return;
    _answered.insert(id);
    QVariantMap& stats = _module_stats[module];
    // All six counts start at 0 because the store rejects a row that lacks one, even for a module
    // that had no applied question.
    if (stats.isEmpty())
        for (const char* key : {"total", "correct", "basic_total", "basic_correct", "applied_total", "applied_correct"})
            stats.insert(QString::fromLatin1(key), 0);
    const bool basic = round.value(QStringLiteral("focus_stage"), 1).toInt() <= 2;
    auto add = [&stats](const char* key) { stats[QString::fromLatin1(key)] = stats.value(QString::fromLatin1(key)).toInt() + 1; };
    add("total");
    add(basic ? "basic_total" : "applied_total");
    // The ids grow together with "total"; the store requires as many ids as questions.
    QStringList ids = stats.value(QStringLiteral("question_ids")).toStringList();
    ids << id;
    stats[QStringLiteral("question_ids")] = ids;
    // A right answer at stage 3 adds one to total, applied_total, correct and applied_correct. The
    // two tiers therefore add up to the totals, which the store checks.
    if (correct) {
        add("correct");
        add(basic ? "basic_correct" : "applied_correct");
    }
}

void FocusDiagnosticGame::_finish() {
    if (_finished || !can_act()) return;
    // Checked before `_finished` is set and before anything is saved, so a changed learner gets no
    // result.
    if (_learner_changed()) {
        _locked = true;
        _go_back();
        return;
    }
    // Set before the remaining steps, so a further call returns at the top and the end runs once.
    _finished = true;
    _locked = true;
    if (_progress) _progress->setText(QStringLiteral("اكتمل التقدير الأولي"));
    _clear_question();
    if (_progress_bar) _progress_bar->setValue(_progress_bar->maximum());
    if (_result) {
        _result->setText(_rounds.isEmpty() ? QStringLiteral("لا تتوفر أسئلة مناسبة لهذا الاختيار حاليًا.")
                                           : QStringLiteral("نتيجة التقدير الأولي"));
        _result->show();
    }
    _on_finished();
    // Sent even when there were no questions or the report could not be saved.
    emit exercise_completed(QStringLiteral("focus_diagnostic_3as"), 0);
}

void FocusDiagnosticGame::_on_finished() {
    // A report needs every round counted: with 35 of 36 answered, nothing is saved or appended.
    if (_rounds.isEmpty() || _answered.size() != _rounds.size()) return;
    json modules = json::object();
    for (auto it = _module_stats.cbegin(); it != _module_stats.cend(); ++it)
        modules[it.key().toStdString()] = FocusDiagnosticStore::classify(JsonVariant::from_variant(it.value()));
    // "schema", "owner", "completed" and "updated_at" are all checked by the store's `valid`; a
    // value it does not accept makes the save fail.
    const json report = {{"schema", 2},
                         {"owner", _owner.toStdString()},
                         {"completed", true},
                         {"updated_at", Clock::instance().unix_seconds()},
                         {"modules", modules}};
    // A failed save does not stop the report: the pupil still sees it, with a line saying that it
    // was not stored.
    const bool saved = FocusDiagnosticStore::save(this, _owner, report);
    _study_publish();
    // After the end has run, so the result already holds its title.
    QTimer::singleShot(0, this, [this, report, saved] { _append_diagnostic_report(report, saved); });
}

// Adds to the text already in the result label, so it must run after `_finish` has set the title.
// The empty first entry leaves a blank line below that title.
void FocusDiagnosticGame::_append_diagnostic_report(const json& report, bool saved) {
    if (!_result) return;
    QStringList lines = {QString(), QStringLiteral("هذا تقدير أولي بعينة قصيرة، وليس حكمًا على مستواك في الرياضيات كله."),
                         QStringLiteral("توصيتك حسب المحاور:")};
    if (!saved) lines << QStringLiteral("تعذر حفظ النتيجة؛ لم نستبدل التقرير السابق.");
    auto modules = report.find("modules");
    if (modules != report.end() && modules->is_object()) {
        // nlohmann objects iterate in key order: the modules come sorted by id.
        for (auto it = modules->begin(); it != modules->end(); ++it) {
            // The numbers fill the markers in order, basic before applied: two of two basic and
            // one of two applied show as 2/2 and 1/2.
            const QVariantMap row = JsonVariant::to_variant(it.value()).toMap();
            lines << QStringLiteral("%1: %2\nالأساسيات: %3/%4 · التطبيق: %5/%6")
                         .arg(module_title(QString::fromStdString(it.key())), row.value(QStringLiteral("label")).toString())
                         .arg(count(row, "basic_correct"))
                         .arg(count(row, "basic_total"))
                         .arg(count(row, "applied_correct"))
                         .arg(count(row, "applied_total"));
        }
    }
    lines << QStringLiteral("افتح مهارات الرياضيات لمعرفة الخطوة المقترحة وسببها. الحل المستقل والمراجعة لاحقًا يكملان التقدير.");
    _result->setText(_result->text() + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    // The button is made only once, while the text above is appended on each call.
    if (findChild<QAbstractButton*>(QStringLiteral("SkillsButton"))) return;
    auto* button = new KitButton(QStringLiteral("افتح توصيات المهارات"));
    button->setObjectName(QStringLiteral("SkillsButton"));
    PremiumUI::button(button, 1.0, true);
    button->setFont(PageKit::font(_px(16), true));
    button->setMinimumHeight(_px(46));
    connect(button, &QAbstractButton::clicked, this, [] {
        // The navigator is looked up at the click, not now; without one the click does nothing.
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(SKILLS_SCREEN, true);
    });
    QWidget* column = _result->parentWidget();
    auto* box = column ? qobject_cast<QBoxLayout*>(column->layout()) : nullptr;
    QWidget* after = column ? column->findChild<QWidget*>(QStringLiteral("StudyAdviceResult"), Qt::FindDirectChildrenOnly) : nullptr;
    // The button goes below the study advice when that is present, otherwise directly below the
    // result.
    if (!after) after = _result;
    if (box) {
        const int at = box->indexOf(after);
        // `indexOf` gives -1 for a widget that is not directly in this layout, and the button then
        // goes to the end. A widget at index 4 puts it at 5.
        box->insertWidget(at < 0 ? box->count() : at + 1, button);
    } else {
        button->setParent(column);
        // No layout places the button here, and a child added to a visible parent stays hidden
        // until shown.
        button->show();
    }
}
