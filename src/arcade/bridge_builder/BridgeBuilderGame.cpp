/*
 * Runs a drag-and-drop puzzle in which four equations are the gaps of a bridge and six numbered
 * planks lie in a tray. _start_game draws the equations and builds one zone per gap, so _gaps,
 * _zones, _tried_wrong and the zone ids share one index. A drop reaches _on_chip_drop, which
 * compares the plank's value with the gap's solution. The fourth right plank starts _cross, and
 * the score is sent only after the car has driven over.
 */
#include "arcade/bridge_builder/BridgeBuilderGame.h"

#include "arcade/ArcadeText.h"
#include "engine/Tween.h"
#include "look/PageKit.h"
#include "quiz/ArcadeGameRandom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString MODULE_TITLE = QStringLiteral("المعادلات من الشكل ax+b=c");
const QColor WOOD = QColor::fromRgbF(0.55f, 0.36f, 0.18f);
constexpr int CAR_START_X = -60;
constexpr int CAR_Y = 130;

// The river under the bridge: a band of water along the bottom.
class BridgeArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The column layout uses the same height as its bottom margin, which keeps equations and
        // zones above the water.
        const int water = BridgeBuilderGame::WATER_HEIGHT;
        p.fillRect(QRect(0, height() - water, width(), water), QColor::fromRgbF(0.16f, 0.45f, 0.78f, 0.55f));
    }
};
}  // namespace

BridgeBuilderGame::BridgeBuilderGame(QWidget* parent) : DragDropBase(parent) {}

void BridgeBuilderGame::_configure() {
    if (game_id.isEmpty()) game_id = QStringLiteral("bridge_builder");
    chapter_id = QStringLiteral("4am-equations");  // whatever chapter the catalog row names
    academic_year = QStringLiteral("4AM");
    stream_tags = {QStringLiteral("bem"), QStringLiteral("mathematics")};
    base_xp = 150;
}

// Solutions must differ because planks are matched by value: with a repeated x, one plank would
// fit two gaps. A repeat is skipped but still uses up an attempt, so the loop is bounded.
std::vector<LinearEquation> BridgeBuilderGame::gaps(std::mt19937& random) {
    std::vector<LinearEquation> out;
    std::vector<int> used;
    for (int attempt = 0; attempt < ATTEMPTS && int(out.size()) < GAPS; ++attempt) {
        const int a = LinearEquation::non_zero(random, 1, 5);
        const int x = LinearEquation::draw(random, -6, 8);
        if (std::find(used.begin(), used.end(), x) != used.end()) continue;
        int b = LinearEquation::draw(random, -8, 8);
        // A zero would reduce the equation to ax = c and lose the step of moving b across.
        if (b == 0) b = 3;
        used.push_back(x);
        out.push_back(LinearEquation::of(a, x, b));
    }
    // Does nothing unless the attempts ran out before four distinct solutions were found. Starting
    // at 9, one above the largest x drawn, it cannot meet a drawn solution.
    for (int x = 9; int(out.size()) < GAPS; ++x)
        if (std::find(used.begin(), used.end(), x) == used.end()) {
            used.push_back(x);
            out.push_back(LinearEquation::of(2, x, 3));
        }
    return out;
}

// Needs at least two equations, since at() throws for a missing one.
std::vector<int> BridgeBuilderGame::plank_values(const std::vector<LinearEquation>& gaps) {
    std::vector<int> values;
    for (const LinearEquation& e : gaps) values.push_back(e.x);
    // Captures the list by reference, so the search for d2 also sees d1. Solutions 3, 4, -1, 5
    // give d1 = 6, because 4 and 5 are taken, and d2 = 4 - 2 = 2.
    auto taken = [&values](int v) { return std::find(values.begin(), values.end(), v) != values.end(); };
    int d1 = gaps.at(0).x + 1;
    while (taken(d1)) ++d1;
    values.push_back(d1);
    int d2 = gaps.at(1).x - 2;
    while (taken(d2)) --d2;
    values.push_back(d2);
    return values;
}

void BridgeBuilderGame::_start_game() {
    // this-> is needed: the new local variable already hides the method of the same name within
    // its own initialiser.
    std::mt19937& random = this->random().engine;
    _gaps = gaps(random);
    _tried_wrong.assign(_gaps.size(), false);
    QVBoxLayout* column = build_page(QStringLiteral("🌉 باني الجسور"), QStringLiteral("0 / %1").arg(GAPS),
                                     QStringLiteral("اسحب اللوح الذي يحمل حلّ المعادلة إلى فجوتها"));

    _area = new BridgeArea(this);
    _area->setObjectName(QStringLiteral("BridgeArea"));
    _area->setFixedHeight(AREA_HEIGHT);
    force_ltr(_area);
    auto* columns = new QHBoxLayout(_area);
    columns->setContentsMargins(4, 4, 4, WATER_HEIGHT);
    columns->setSpacing(6);
    for (int i = 0; i < GAPS; ++i) {
        auto* gap = new QVBoxLayout;
        gap->setSpacing(4);
        QLabel* equation = _big_label(ArcadeText::isolate_formulas(_gaps[size_t(i)].text()), 14, COL_TEXT, true);
        equation->setObjectName(QStringLiteral("Equation_%1").arg(i));
        force_ltr(equation);
        gap->addWidget(equation);
        // The index travels as the zone's id and is parsed back in _on_chip_drop.
        DropPanel* zone = make_zone(QStringLiteral("?"), QString::number(i), COL_GOLD, QSize(0, 120));
        gap->addWidget(zone, 1);
        _zones.push_back(zone);
        columns->addLayout(gap, 1);
    }
    auto* car = new QLabel(QStringLiteral("🚗"), _area);
    car->setObjectName(QStringLiteral("Car"));
    car->setTextFormat(Qt::PlainText);
    car->setFont(PageKit::font(38, false));
    // The car is a child of the area outside its layout, so move() can place it freely; ignoring
    // the mouse keeps it from covering the zones for the pointer.
    car->setAttribute(Qt::WA_TransparentForMouseEvents);
    car->adjustSize();
    car->move(CAR_START_X, CAR_Y);
    car->hide();
    _car = car;
    column->addWidget(_area);

    add_tray(column, QStringLiteral("الألواح:"));
    std::vector<int> values = plank_values(_gaps);
    // plank_values puts the solutions first in gap order and the distractors last, which would
    // give the answers away.
    std::shuffle(values.begin(), values.end(), random);
    for (int v : values) tray_add(make_chip(QString::number(v), QVariantMap{{QStringLiteral("val"), v}}, WOOD, 26));
    column->addStretch(1);
}

// Returns true only when the plank stays in the gap. An id that is not a gap's index is refused
// without counting as a mistake.
bool BridgeBuilderGame::_on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id) {
    bool is_number = false;
    const int i = zone_id.toInt(&is_number);
    if (!is_number || i < 0 || i >= GAPS || ended()) return false;
    const int value = data.toMap().value(QStringLiteral("val")).toInt();
    const LinearEquation& gap = _gaps[size_t(i)];
    if (value != gap.x) {
        count_failure();
        _tried_wrong[size_t(i)] = true;  // a filled gap's count was settled when it was filled
        note_answer(false, {{QStringLiteral("module_title"), MODULE_TITLE}});
        set_status(QStringLiteral("✖ اللوح %1 لا يحلّ هذه المعادلة").arg(value));
        return false;
    }
    chip->setMinimumSize(0, 0);
    chip->setFixedHeight(44);
    chip->set_border(2, COL_GREEN);
    lock_chip(chip, zone_chips_box(_zones[size_t(i)]));
    ++_filled;
    // Only gaps solved without a wrong plank count as clean. One miss on a single gap still
    // completes the bridge but scores 3 out of 4.
    if (!_tried_wrong[size_t(i)]) ++_clean;
    count_success(15, 3);
    note_answer(true, {{QStringLiteral("module_title"), MODULE_TITLE}});
    set_progress(_filled, GAPS);
    set_status(QStringLiteral("✔ لوح صحيح! x = %1").arg(gap.x));
    confetti(burst_point(0.35), 10);
    if (_filled == GAPS) _cross();
    return true;
}

void BridgeBuilderGame::_cross() {
    _crossing = true;
    set_status(QStringLiteral("🌉 اكتمل الجسر — تعبره السيارة!"));
    _car->show();
    _car->raise();
    // The animation and its callback outlive this call, so they hold guarded pointers that turn
    // null if the car or the game is destroyed meanwhile.
    QPointer<QWidget> car(_car);
    Tween* tween = Tween::create(this);
    tween->method(_car, [car](double x) { if (car) car->move(int(x), CAR_Y); }, CAR_START_X, _area->width() + 60, CROSSING)
        .set_ease(QEasingCurve::InOutSine);
    QPointer<BridgeBuilderGame> self(this);
    tween->callback([self] {
        if (!self) return;
        self->after(ARRIVAL_PAUSE, [](DragDropBase& game) {
            auto& bridge = static_cast<BridgeBuilderGame&>(game);
            bridge.finish_with_score(bridge._clean, GAPS, bridge.best_combo());
        }, true);
    }, this);
}

void BridgeBuilderGame::snap_fill_one() {
    // Planks are looked up by their printed number, as their tray order is random; a plank that is
    // not found is skipped.
    if (DragChip* right = tray_chip(QString::number(_gaps[0].x))) drop_on(right, QStringLiteral("0"));
    if (DragChip* next = tray_chip(QString::number(_gaps[1].x))) hold_chip_over(next, _zones[1]);
}
