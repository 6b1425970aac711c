#pragma once
#include "arcade/DragDropBase.h"

#include <QStringList>
#include <random>
#include <vector>

// Eight numbers, each to be dropped on the smallest of ℕ, ℤ, ℚ, ℝ that holds it. A wrong drop
// costs the run, never the result: the chip stays until it is placed right.
class SetSorterGame : public DragDropBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/set_sorter/SetSorterGame");
    static constexpr int CHIPS_PER_SET = 2;
    static constexpr int SCORE_BASE = 12;
    static constexpr int SCORE_COMBO_BONUS = 2;
    static constexpr double END_DELAY = 0.6;
    static constexpr int ZONE_HEIGHT = 220;
    static inline const QStringList SET_IDS{QStringLiteral("ℕ"), QStringLiteral("ℤ"), QStringLiteral("ℚ"), QStringLiteral("ℝ")};
    static inline const QStringList IRRATIONALS{QStringLiteral("√2"), QStringLiteral("√3"), QStringLiteral("√5"),
                                                QStringLiteral("√7"), QStringLiteral("√11"), QStringLiteral("π")};

    struct Number {
        QString label;
        QString set_id;
    };

    explicit SetSorterGame(QWidget* parent = nullptr);

    // One number of each set per pass, unshuffled.
    static std::vector<Number> numbers(std::mt19937& random);
    static QColor set_colour(const QString& set_id);
    static QString fact(const QString& set_id);

    int placed() const { return _placed; }
    int total() const { return int(_numbers.size()); }
    // For the snapshot tool: two chips placed and one held over its set.
    Q_INVOKABLE void snap_hold();

protected:
    void _configure() override;
    void _start_game() override;
    bool _on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id) override;

private:
    std::vector<Number> _numbers;
    int _placed = 0;
};
