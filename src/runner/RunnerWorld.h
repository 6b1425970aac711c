#pragma once
#include "runner/RunnerChallenge.h"
#include "runner/RunnerScene.h"

#include <QtCore/QString>
#include <array>
#include <climits>
#include <vector>

class MathRunnerModel;

// The runner's 3D world: a three-lane road between buildings and palms, the current question's
// obstacles, coins, skill pickups and answer gates, the hero and the record's ghost. Every piece
// is built once and only moved, shown, hidden or turned; the ten palette slots are shared
// materials, so a style change touches ten colours and no piece.
class MathRunnerWorld {
public:
    static constexpr int SLOTS = 10;
    static constexpr double GHOST_OPACITY = 0.48;

    MathRunnerWorld();

    bool reduced = false;
    QString cosmetic = QStringLiteral("islands");
    double travel = 0.0;
    RunnerScene scene;

    void set_adventure(int number);
    void set_cosmetic(const QString& style);
    void update_world(const MathRunnerModel* model);
    void update_ghost(const MathRunnerChallenge::GhostPose& pose, bool running);

    // The slot colours of an adventure (1-3) and style, as the table gives them.
    static std::array<QString, SLOTS> palette(int adventure, const QString& style);
    int adventure() const { return adventure_; }
    int frame() const { return frame_; }
    QColor slot_colour(int slot) const;

    // The built pieces, for the host and the tests.
    std::array<int, 9> road{};
    std::array<int, 12> buildings{};
    std::array<int, 2> obstacles{};
    std::array<int, 2> signs{};
    std::array<int, 2> skill_pickups{};
    int marker = -1;
    std::array<int, 5> coins{};
    std::array<int, 3> gates{};
    std::array<int, 3> gate_labels{};
    int hero = -1;
    int ghost = -1;
    int ghost_label = -1;

private:
    void build();
    void recolour();
    void set_frame(int frame);
    void set_shown(int node, bool shown);

    std::array<int, SLOTS> slot_materials_{};
    std::vector<QImage> foxes_;
    int adventure_ = 0;  // unset
    int frame_ = -1;
    std::array<int, 3> label_options_{INT_MIN, INT_MIN, INT_MIN};
    std::array<QString, 3> label_units_;
    double camera_x_ = 0.0;
};
