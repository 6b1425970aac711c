#pragma once
#include "arcade/DragDropBase.h"
#include "arcade/LinearEquation.h"

#include <QPointer>
#include <random>
#include <vector>

// Four equations over a river: the pupil drags the plank that solves each into its gap, and the
// car crosses once the bridge is whole.
class BridgeBuilderGame : public DragDropBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/bridge_builder/BridgeBuilderGame");
    static constexpr int GAPS = 4;
    static constexpr int PLANKS = 6;
    static constexpr int ATTEMPTS = 60;
    static constexpr int AREA_HEIGHT = 260;
    static constexpr int WATER_HEIGHT = 64;
    static constexpr double CROSSING = 1.3;
    static constexpr double ARRIVAL_PAUSE = 0.2;

    explicit BridgeBuilderGame(QWidget* parent = nullptr);

    // The four equations, each with its own solution.
    static std::vector<LinearEquation> gaps(std::mt19937& random);
    // The solutions and two distractors that differ from them and from each other, unshuffled.
    static std::vector<int> plank_values(const std::vector<LinearEquation>& gaps);

    const std::vector<LinearEquation>& equations() const { return _gaps; }
    int filled() const { return _filled; }
    int clean() const { return _clean; }
    bool crossing() const { return _crossing; }
    QWidget* car() const { return _car; }
    // For the snapshot tool: the first gap filled, a plank held over the second.
    Q_INVOKABLE void snap_fill_one();

protected:
    void _configure() override;
    void _start_game() override;
    bool _on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id) override;

private:
    void _cross();

    std::vector<LinearEquation> _gaps;
    std::vector<bool> _tried_wrong;
    std::vector<QPointer<QWidget>> _zones;
    int _filled = 0;
    int _clean = 0;
    bool _crossing = false;
    QWidget* _area = nullptr;
    QWidget* _car = nullptr;
};
