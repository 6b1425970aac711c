/*
 * Runs a drag-and-drop page where each number chip belongs to one zone, the smallest set holding
 * it. _start_game draws and shuffles the numbers, then builds the zones and the chips, each chip
 * carrying its set id as drag data. _on_chip_drop compares that id with the zone's, and _placed,
 * measured against total(), drives the progress text and the end of the game.
 */
#include "arcade/set_sorter/SetSorterGame.h"

#include "arcade/LinearEquation.h"
#include "quiz/ArcadeGameRandom.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString MODULE_TITLE = QStringLiteral("مجموعات الأعداد ℕ ℤ ℚ ℝ");
// Caps the redraws so that the loop ends whatever the engine yields.
constexpr int FRACTION_DRAWS = 20;
}  // namespace

SetSorterGame::SetSorterGame(QWidget* parent) : DragDropBase(parent) {}

void SetSorterGame::_configure() {
    // An id set beforehand is kept, while the fields below are overwritten.
    if (game_id.isEmpty()) game_id = QStringLiteral("set_sorter");
    chapter_id = QStringLiteral("1as-number-sets");
    academic_year = QStringLiteral("1AS");
    stream_tags = {QStringLiteral("1as"), QStringLiteral("mathematics")};
    base_xp = 120;
}

std::vector<SetSorterGame::Number> SetSorterGame::numbers(std::mt19937& random) {
    std::vector<Number> out;
    for (int pass = 0; pass < CHIPS_PER_SET; ++pass) {
        out.push_back({QString::number(LinearEquation::draw(random, 0, 60)), SET_IDS[0]});
        // Stopping at -1 keeps zero and the positives out, as their smallest set is ℕ.
        out.push_back({QString::number(LinearEquation::draw(random, -40, -1)), SET_IDS[1]});
        int num = 1, den = 2;
        for (int draw = 0; draw < FRACTION_DRAWS; ++draw) {
            num = LinearEquation::draw(random, 1, 9);
            // From 2, since over 1 every value is whole and even the extra step below could not
            // make a fraction.
            den = LinearEquation::draw(random, 2, 9);
            // 6/3 is drawn again because it equals 2, a natural number; 4/6 stays, as it need not
            // be in lowest terms.
            if (num % den != 0) break;
        }
        // Twenty multiples in a row are all but impossible; one more step keeps the chip a fraction.
        if (num % den == 0) num += 1;
        out.push_back({QStringLiteral("%1/%2").arg(num).arg(den), SET_IDS[2]});
        out.push_back({IRRATIONALS[LinearEquation::draw(random, 0, int(IRRATIONALS.size()) - 1)], SET_IDS[3]});
    }
    return out;
}

QColor SetSorterGame::set_colour(const QString& set_id) {
    // The index follows the order of SET_IDS. An unknown id gives -1 and ends in the last case,
    // the one for ℝ; fact() does the same.
    const int i = int(SET_IDS.indexOf(set_id));
    return i == 0 ? COL_GREEN : i == 1 ? COL_BLUE : i == 2 ? COL_GOLD : COL_RED;
}

QString SetSorterGame::fact(const QString& set_id) {
    const int i = int(SET_IDS.indexOf(set_id));
    if (i == 0) return QStringLiteral("عدد طبيعي (0، 1، 2، …)");
    if (i == 1) return QStringLiteral("صحيح نسبي: سالب فلا يقبله ℕ");
    if (i == 2) return QStringLiteral("ناطق: كسر غير صحيح");
    return QStringLiteral("غير ناطق: لا يُكتب كسراً ⟹ ℝ فقط");
}

void SetSorterGame::_start_game() {
    // Must come before build_page, whose "0 / 8" reads the size of the list.
    _numbers = numbers(random().engine);
    // numbers() returns the sets in a fixed cycle, which would give the answers away.
    std::shuffle(_numbers.begin(), _numbers.end(), random().engine);
    QVBoxLayout* column = build_page(QStringLiteral("🛰\uFE0F فارز المجموعات"), QStringLiteral("0 / %1").arg(_numbers.size()),
                                     QStringLiteral("اسحب كل عدد إلى أصغر مجموعة تحتويه"));
    auto* zones = new QHBoxLayout;
    zones->setSpacing(6);
    // The id serves as both zone id and title, so a drop can compare it directly with a chip's
    // set_id.
    for (const QString& id : SET_IDS) zones->addWidget(make_zone(id, id, set_colour(id), QSize(0, ZONE_HEIGHT)), 1);
    column->addLayout(zones);
    add_tray(column, QStringLiteral("الأعداد:"));
    // All chips share one colour, so it gives no hint of the set.
    for (const Number& n : _numbers)
        tray_add(make_chip(n.label, QVariantMap{{QStringLiteral("label"), n.label}, {QStringLiteral("set_id"), n.set_id}}, COL_BLUE, 22));
    column->addStretch(1);
}

bool SetSorterGame::_on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id) {
    if (!SET_IDS.contains(zone_id) || _placed >= total()) return false;
    const QString set_id = data.toMap().value(QStringLiteral("set_id")).toString();
    // Only the exact set counts: 5 dropped on ℝ is refused, although 5 is a real number.
    if (set_id != zone_id) {
        count_failure();
        note_answer(false, {{QStringLiteral("module_title"), MODULE_TITLE}});
        set_status(QStringLiteral("✖ ليست أصغر مجموعة — فكّر: هل يوجد طقم أصغر يحتويه؟"));
        return false;
    }
    // Clear the minimum first: setFixedHeight sets a minimum height too, which this call would
    // undo if it came after.
    chip->setMinimumSize(0, 0);
    chip->setFixedHeight(40);
    lock_chip(chip, zone_chips_box(zone(zone_id)));
    ++_placed;
    count_success(SCORE_BASE, SCORE_COMBO_BONUS);
    note_answer(true, {{QStringLiteral("module_title"), MODULE_TITLE}});
    set_progress(_placed, total());
    set_status(QStringLiteral("✔ صحيح! ") + fact(set_id));
    confetti(burst_point(0.35), 10);
    // True for one drop only, because the check at the top refuses drops once all are placed. The
    // callback receives the base type, hence the cast.
    if (_placed == total())
        after(END_DELAY, [](DragDropBase& game) {
            auto& sorter = static_cast<SetSorterGame&>(game);
            sorter.finish_with_score(sorter._placed, sorter.total(), sorter.best_combo());
        }, true);
    return true;
}

void SetSorterGame::snap_hold() {
    std::vector<DragChip*> chips = tray_chips();
    for (size_t i = 0; i < chips.size() && i < 2; ++i)
        drop_on(chips[i], chips[i]->drag_data.toMap().value(QStringLiteral("set_id")).toString());
    // Read the tray again, as the first list dates from before the two drops.
    chips = tray_chips();
    if (!chips.empty()) hold_chip_over(chips.front(), zone(chips.front()->drag_data.toMap().value(QStringLiteral("set_id")).toString()));
}
