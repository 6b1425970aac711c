/*
 * Lets the pupil solve equations ax + b = c by dropping operation chips on a balance.
 * _show_equation loads one equation into _a, _b and _c and fills the tray; _on_chip_drop changes
 * these values or refuses the chip; _accept redraws the balance and, once a is 1 and b is 0, moves
 * on after a pause. _waiting blocks drops during that pause, and _error_mark remembers whether the
 * current equation has had a mistake. BalanceBeam only paints the two sides and the tilt it is
 * given.
 */
#include "arcade/equation_balance/EquationBalanceGame.h"

#include "engine/Tween.h"
#include "look/PageKit.h"
#include "quiz/ArcadeGameRandom.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString MODULE_TITLE = QStringLiteral("المعادلات من الشكل ax+b=c");
const QChar MINUS(0x2212);
const QString WOBBLE = QStringLiteral("wobble");

// The operation is stored as an int; _on_chip_drop and snap_first_step cast it back to Op.
QVariantMap data_of(const EquationBalanceGame::Chip& chip) {
    return {{QStringLiteral("op"), int(chip.op)}, {QStringLiteral("label"), chip.label}, {QStringLiteral("v"), chip.v}};
}
}  // namespace

BalanceBeam::BalanceBeam(QWidget* parent) : DropPanel(ArcadeGameBase::COL_GOLD, 0.14, 3, parent) {
    setObjectName(QStringLiteral("Balance"));
    setMinimumHeight(160);
    setLayoutDirection(Qt::LeftToRight);
}

void BalanceBeam::set_sides(const QString& left, const QString& right) {
    _left = left;
    _right = right;
    update();
}

// Degrees, clockwise when positive, as QPainter::rotate takes them.
void BalanceBeam::set_angle(double degrees) {
    _angle = degrees;
    update();
}

void BalanceBeam::paintEvent(QPaintEvent*) {
    // The panel turns with its texts.
    QPainter panel(this);
    panel.setLayoutDirection(Qt::LeftToRight);
    panel.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre, turns, and moves it back, so the panel tilts about its
    // middle instead of its top left corner.
    panel.translate(width() / 2.0, height() / 2.0);
    panel.rotate(_angle);
    panel.translate(-width() / 2.0, -height() / 2.0);
    const QColor base = _tinted ? tint_of(_colour) : _colour;
    QColor fill = base;
    fill.setAlphaF(0.14f);
    const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
    panel.setBrush(fill);
    panel.setPen(QPen(base, _border));
    panel.drawRoundedRect(box, 12, 12);
    const QFont font = PageKit::font(26, true);
    panel.setFont(font);
    const QFontMetricsF metrics(font);
    const QString eq = QStringLiteral(" = ");
    // The three parts have their own colours and are drawn one by one, so their widths are added
    // first to centre the line as a whole.
    const double total = metrics.horizontalAdvance(_left) + metrics.horizontalAdvance(eq) + metrics.horizontalAdvance(_right);
    double x = box.center().x() - total / 2.0;
    // drawText places the baseline; this offset centres the glyph height on the box.
    const double y = box.center().y() + (metrics.ascent() - metrics.descent()) / 2.0;
    // Moves x along by the width of each text, so the calls below must run from left to right.
    auto draw = [&](const QString& text, const QColor& colour) {
        panel.setPen(colour);
        panel.drawText(QPointF(x, y), text);
        x += metrics.horizontalAdvance(text);
    };
    draw(_left, ArcadeGameBase::COL_BLUE);
    draw(eq, base);
    draw(_right, ArcadeGameBase::COL_GREEN);
}

EquationBalanceGame::EquationBalanceGame(QWidget* parent) : DragDropBase(parent) {}

void EquationBalanceGame::_configure() {
    if (game_id.isEmpty()) game_id = QStringLiteral("equation_balance");
    chapter_id = QStringLiteral("4am-equations");
    academic_year = QStringLiteral("4AM");
    stream_tags = {QStringLiteral("bem"), QStringLiteral("mathematics")};
    base_xp = 140;
}

// Makes two equations for each of three levels with widening ranges: b lies within ±6 at first and
// within ±12 at the last level. x is drawn first and the equation built from it, so the solution
// is a whole number. _show_equation indexes this list up to EQUATIONS, so the six made here must
// cover that count.
std::vector<LinearEquation> EquationBalanceGame::equations(std::mt19937& random) {
    std::vector<LinearEquation> out;
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 2; ++k) {
            const int x = LinearEquation::draw(random, -5 - t, 5 + t);
            const int a = LinearEquation::non_zero(random, -3 - 2 * t, 3 + 2 * t);
            int b = LinearEquation::draw(random, -6 - 3 * t, 6 + 3 * t);
            // For x = c, chips_for would offer no chip that is ever accepted, and the game could
            // not move on.
            if (b == 0 && a == 1) b = 3;  // every equation needs a step
            out.push_back(LinearEquation::of(a, x, b));
        }
    return out;
}

// Offers the useful steps first, then two wrong ones. For 3x − 4 these are + 4, ÷ 3, − 4 and × 3.
// A step that is not needed gets no chip: no constant chip for b = 0, no division for a = 1. a
// must not be 0.
std::vector<EquationBalanceGame::Chip> EquationBalanceGame::chips_for(int a, int b) {
    std::vector<Chip> out;
    if (b > 0) out.push_back({Op::Subtract, QStringLiteral("%1 %2").arg(MINUS).arg(b), b});
    else if (b < 0) out.push_back({Op::Subtract, QStringLiteral("+ %1").arg(-b), b});
    if (a > 0 && a != 1) out.push_back({Op::Divide, QStringLiteral("÷ %1").arg(a)});
    else if (a < 0) out.push_back({Op::Divide, QStringLiteral("÷ (%1)").arg(a)});
    if (b >= 0) out.push_back({Op::WrongSign, QStringLiteral("+ %1").arg(b == 0 ? 5 : b)});
    else out.push_back({Op::WrongSign, QStringLiteral("%1 %2").arg(MINUS).arg(-b)});
    // × 1 would change nothing and so be no mistake; 2 stands in for it.
    out.push_back({Op::Multiply, QStringLiteral("× %1").arg(a == 1 ? 2 : a)});
    return out;
}

void EquationBalanceGame::_start_game() {
    _equations = equations(random().engine);
    QVBoxLayout* column = build_page(QStringLiteral("⚖\uFE0F ميزان المعادلات"), QStringLiteral("1 / %1").arg(EQUATIONS),
                                     QStringLiteral("أوّل خطوة: تخلّص من الحد الثابت بنقله للطرف الآخر"));
    _beam = new BalanceBeam(this);
    // The id has to match the one tested in _on_chip_drop and used in snap_first_step.
    register_zone(_beam, QStringLiteral("beam"));
    column->addWidget(_beam);
    add_tray(column, QStringLiteral("العمليات:"));
    column->addStretch(1);
    _show_equation();
}

void EquationBalanceGame::_show_equation() {
    // Reached after the last equation. The score counts equations solved without a mistake, not
    // accepted steps.
    if (_index >= EQUATIONS) {
        after(END_PAUSE, [](DragDropBase& game) {
            auto& balance = static_cast<EquationBalanceGame&>(game);
            balance.finish_with_score(balance._solved_clean, EQUATIONS, balance.best_combo());
        }, true);
        return;
    }
    const LinearEquation& e = _equations[size_t(_index)];
    _a = e.a, _b = e.b, _c = e.c;
    _error_mark = false;
    _waiting = false;
    set_progress(_index + 1, EQUATIONS);
    _show_sides();
    set_status(QStringLiteral("أوّل خطوة: تخلّص من الحد الثابت بنقله للطرف الآخر"));
    tray_clear();
    std::vector<Chip> chips = chips_for(_a, _b);
    // chips_for lists the right steps first, so an unshuffled tray would give the answer away.
    std::shuffle(chips.begin(), chips.end(), random().engine);
    for (const Chip& chip : chips) tray_add(make_chip(chip.label, data_of(chip), COL_BLUE, 22));
}

void EquationBalanceGame::_show_sides() { _beam->set_sides(LinearEquation::left_side(_a, _b), QString::number(_c)); }

// Returns true only when the step was applied. A hint for a step out of order returns false
// without counting as a failure; a wrong sign or a multiplication goes through _error.
bool EquationBalanceGame::_on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id) {
    if (zone_id != QLatin1String("beam") || _waiting || _index >= EQUATIONS) return false;
    const QVariantMap chip_data = data.toMap();
    switch (Op(chip_data.value(QStringLiteral("op")).toInt())) {
        case Op::Subtract:
            if (_b == 0) {
                set_status(QStringLiteral("💡 لا يوجد حد ثابت لنقله — اقسم على معامل x مباشرة"));
                return false;
            }
            // Works for both signs. In 3x − 4 = 11, b is −4, so c becomes 11 + 4 = 15.
            _c -= _b;
            _b = 0;
            _accept(chip, QStringLiteral("✔ نقلنا \u2066%1\u2069 من الطرفين").arg(chip_data.value(QStringLiteral("label")).toString()));
            return true;
        case Op::Divide:
            if (_b != 0) {
                set_status(QStringLiteral("💡 تخلّص من الحد الثابت أولاً ثم اقسم"));  // a hint, not an error
                return false;
            }
            // Exact, because the equation was built from a whole x: 15 / 3 leaves x = 5. The check
            // on b above matters here, since dividing with b still present would have to divide b
            // as well.
            _c /= _a;
            _a = 1;
            _accept(chip, QStringLiteral("✔ قسمنا الطرفين على المعامل"));
            return true;
        case Op::WrongSign:
            return _error(QStringLiteral("✖ النقل يعني تغيير الإشارة!"));
        case Op::Multiply:
            return _error(QStringLiteral("✖ العملية الصحيحة هي القسمة على معامل x وليس الضرب"));
    }
    return false;
}

// Marks the equation as no longer clean and returns false, so that a case can return the refusal
// directly. The equation itself stays unchanged.
bool EquationBalanceGame::_error(const QString& status) {
    set_status(status);
    count_failure();
    _error_mark = true;
    note_answer(false, {{QStringLiteral("module_title"), MODULE_TITLE}});
    _wobble();
    return false;
}

// Expects _a, _b and _c to hold the new values already, since it redraws the sides and tests for
// the solution from them. An equation needing two steps passes through here twice and counts two
// successes.
void EquationBalanceGame::_accept(DragChip* chip, const QString& message) {
    tray_remove(chip);
    count_success(12, 2);
    note_answer(true, {{QStringLiteral("module_title"), MODULE_TITLE}});
    set_status(message);
    _show_sides();
    _wobble();
    confetti(burst_point(0.40), 8);
    if (_a != 1 || _b != 0) return;
    set_status(QStringLiteral("🎉 الحل: x = %1").arg(_c));
    if (!_error_mark) ++_solved_clean;
    // Refuses drops until _show_equation loads the next equation.
    _waiting = true;
    after(SOLVED_PAUSE, [](DragDropBase& game) {
        auto& balance = static_cast<EquationBalanceGame&>(game);
        ++balance._index;
        balance._show_equation();
    });
}

void EquationBalanceGame::_wobble() {
    // A tween still running would fight the new one over the angle. The new one starts from the
    // current angle, so the beam does not jump when interrupted.
    Tween::kill_named(this, WOBBLE);
    QPointer<BalanceBeam> beam(_beam);
    auto turn = [beam](double degrees) { if (beam) beam->set_angle(degrees); };
    Tween* tween = Tween::create(this);
    tween->setObjectName(WOBBLE);
    tween->method(_beam, turn, _beam->angle(), 3.0, 0.08);
    tween->method(_beam, turn, 3.0, -2.0, 0.1);
    tween->method(_beam, turn, -2.0, 0.0, 0.1);
}

void EquationBalanceGame::snap_first_step() {
    for (DragChip* chip : tray_chips()) {
        const Op op = Op(chip->drag_data.toMap().value(QStringLiteral("op")).toInt());
        // The constant goes first if there is one; otherwise division is the step that will be
        // accepted.
        if (op == (_b != 0 ? Op::Subtract : Op::Divide)) {
            drop_on(chip, QStringLiteral("beam"));
            // Leaves the loop at once, because an accepted drop removes the chip from the tray.
            return;
        }
    }
}
