/*
 * Builds a 3D scene once and then keeps it in step with a MathRunnerModel by moving, hiding and
 * relabelling the same nodes. The constructor loads the fox images, calls build, which stores node
 * indexes in members, and poses the empty scene with update_world(nullptr). Later calls of
 * update_world read the model without changing it, and update_ghost places the ghost separately.
 * Colours take their own path: set_adventure and set_cosmetic lead to recolour, which asks palette
 * and rewrites the background and slot materials. The hero stays at z = 0 while the course moves
 * towards positive z.
 */
#include "runner/RunnerWorld.h"

#include "engine/Paths.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerFeedback.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>

namespace {
using Slots = std::array<const char*, MathRunnerWorld::SLOTS>;
// Slots 3-9 of islands are those of adventure 1 whatever the adventure.
const Slots ISLANDS_1{"a4dfe8", "42bac4", "368cae", "f3dfb9", "31789c", "245578", "c8f4ec", "ead9b5", "f8e8c7", "328c76"};
// One row per adventure, replacing slots 0 to 2. The first row equals the start of ISLANDS_1, so
// the scene as built already shows adventure 1.
const std::array<std::array<const char*, 3>, 3> ISLANDS_SKY{{{"a4dfe8", "42bac4", "368cae"},
                                                              {"edbba9", "788fc5", "7065a0"},
                                                              {"223759", "246f83", "376880"}}};
// These three styles have one full set of colours and look the same in every adventure.
const Slots SUNSET{"f2c09e", "927fa8", "5d6489", "f6e3bf", "8c5067", "355377", "ffecd2", "eed2b2", "f9ecd6", "497f72"};
const Slots AURORA{"c6e4d8", "3f9098", "315c72", "dce9df", "5b7c83", "24435c", "bef0dc", "dfdbca", "f3ecdd", "356f69"};
const Slots ROYAL{"1c2544", "37446e", "41476f", "d8d3ea", "6d5a9a", "303858", "e4dbff", "ccc6d8", "efe8f2", "4c7980"};

// These colours belong to no slot, so a change of adventure or style leaves them alone. They carry
// their own #, unlike the slot tables, whose entries go through hex.
const char* const CYAN = "#33E0FF";
const char* const OBSTACLE_RED = "#E0523F";
const char* const STRIPE = "#FFF4E0";
const char* const POST = "#5A6472";
const char* const BOARD = "#F7F3E8";
const char* const TRUNK = "#7A5230";
const char* const CLOUD = "#FFFFFF";
const QColor PALE_SIGN(0xFF, 0xF7, 0xE6);
const QString NO_UNIT;
// Turns radians into degrees for the yaw, tilt and roll of nodes.
constexpr double DEG = 180.0 / M_PI;

QString hex(const char* text) { return QLatin1Char('#') + QLatin1String(text); }

// fmod keeps the sign of its first argument, so a negative rest is moved up by one period: −1 with
// period 72 gives 71. Without this, scrolled nodes would stop recycling once travel exceeds their
// offset.
double wrap(double value, double period) {
    const double r = std::fmod(value, period);
    return r < 0 ? r + period : r;
}

// Lanes 0, 1 and 2 lie at x = −2, 0 and 2.
float lane_x(int lane) { return float((lane - 1) * 2); }
}  // namespace

MathRunnerWorld::MathRunnerWorld() {
    // Must run before build, which uses frame 6. An image is added even if loading fails, so the
    // index stays equal to the frame number.
    for (int i = 0; i < 8; ++i) {
        QImage fox;
        fox.loadFromData(Paths::read_packaged(QStringLiteral("games/math_runner/assets/fox_%1.png").arg(i)));
        foxes_.push_back(fox);  // a missing or unreadable frame stays an empty sprite
    }
    build();
    update_world(nullptr);
}

std::array<QString, MathRunnerWorld::SLOTS> MathRunnerWorld::palette(int adventure, const QString& style) {
    // An unknown style falls through to the islands, the only table that also looks at the
    // adventure.
    const Slots* table = &ISLANDS_1;
    if (style == QLatin1String("sunset")) table = &SUNSET;
    else if (style == QLatin1String("aurora")) table = &AURORA;
    else if (style == QLatin1String("royal")) table = &ROYAL;
    std::array<QString, SLOTS> colours;
    for (int i = 0; i < SLOTS; ++i) colours[std::size_t(i)] = hex((*table)[std::size_t(i)]);
    if (table == &ISLANDS_1) {
        const auto& sky = ISLANDS_SKY[std::size_t(std::clamp(adventure, 1, 3) - 1)];
        for (int i = 0; i < 3; ++i) colours[std::size_t(i)] = hex(sky[std::size_t(i)]);
    }
    return colours;
}

// Slot 0 is the scene background and has no material, so it is read from a different place than
// the others.
QColor MathRunnerWorld::slot_colour(int slot) const {
    return slot == 0 ? scene.background : scene.material_colour(slot_materials_[std::size_t(slot)]);
}

void MathRunnerWorld::build() {
    RunnerScene& s = scene;
    // Registers the materials that recolour changes later. The boxes below name their slot colours
    // with the same texts; a box given another text would not follow the theme.
    for (int i = 1; i < SLOTS; ++i) slot_materials_[std::size_t(i)] = s.material(hex(ISLANDS_1[std::size_t(i)]));
    s.background = QColor(hex(ISLANDS_1[0]));
    auto slot = [](int i) { return hex(ISLANDS_1[std::size_t(i)]); };
    // Returns the node so that creating, placing and storing it fit in one expression.
    auto place = [&s](int node, float x, float y, float z) {
        s.node(node).translation = {x, y, z};
        return node;
    };
    s.camera.position = {0.0f, 4.4f, 8.5f};
    s.camera.aim = {0.0f, 1.0f, -13.0f};
    s.camera.fov = 64.0;
    s.camera.far_limit = 85.0;

    place(s.add_box({170, 0.2f, 110}, slot(1), -1, RunnerScene::GROUND), 0, -0.42f, -27);
    for (int i = 0; i < 9; ++i) {
        // Segments are 8 apart but their boxes 8.1 long, so neighbours overlap slightly and show
        // no gap.
        const int segment = road[std::size_t(i)] = s.add_node();
        place(s.add_box({6.25f, 0.25f, 8.1f}, slot(2), segment, RunnerScene::ROAD), 0, -0.15f, 0);
        // The strips at ±1 separate the lanes centred at −2, 0 and 2; the outer two mark the
        // road's edges.
        for (float x : {-3.15f, -1.0f, 1.0f, 3.15f}) place(s.add_box({0.075f, 0.035f, 8}, slot(6), segment), x, 0.005f, 0);
        for (float side : {-1.0f, 1.0f}) {
            place(s.add_box({1.6f, 0.4f, 8.1f}, slot(7), segment), side * 4.05f, -0.12f, 0);
            place(s.add_box({0.16f, 0.75f, 8}, slot(8), segment), side * 4.9005f, 0.35f, 0);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const float h = float(3.2 + 1.3 * (i % 4));
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const int building = buildings[std::size_t(i)] = s.add_node();
        s.node(building).translation.setX(side * float(7 + i % 3));
        place(s.add_box({3.2f, h, 4.2f}, slot(3), building), 0, h / 2, 0);
        place(s.add_box({3.5f, 0.4f, 4.5f}, slot(4), building), 0, h + 0.15f, 0);
        // One window per full 1.5 of height: a building 5.8 high gets three, at 1.0, 2.5 and 4.0.
        // They sit on the wall facing the road, hence the reversed side, and stick out a little
        // from it.
        const int windows = int(h / 1.5f);
        for (int w = 0; w < windows; ++w)
            place(s.add_box({0.05f, 0.85f, 0.8f}, slot(5), building), -side * 1.62f, 1.0f + 1.5f * w, 0);
    }
    for (int i = 0; i < 8; ++i) {
        const int palm = place(s.add_node(), i % 2 == 0 ? -6.0f : 6.0f, 0, float(2 - 8 * i));
        place(s.add_box({0.23f, 2.8f, 0.23f}, QLatin1String(TRUNK), palm), 0, 1.4f, 0);
        for (int leaf = 0; leaf < 5; ++leaf) {
            const int node = place(s.add_box({2.7f, 0.12f, 0.43f}, slot(9), palm), 0, 2.8f, 0);
            // A leaf box is centred on the trunk and shows on both sides, so five boxes turned by
            // 36° give ten evenly spread tips.
            s.node(node).yaw = 36.0 * leaf;
            s.node(node).tilt = 0.15 * DEG;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int cloud = place(s.add_sphere(3.0, 8, 5, QLatin1String(CLOUD)), float(-23 + 14 * i), float(12 + 2 * (i % 2)), -48);
        s.node(cloud).scale = {1.0f, 2.0f / 3.0f, 0.45f};
    }

    // Index 0 is the low hurdle and index 1 the raised bar, whose underside is at about 1.38.
    // update_world fills them by the same index.
    const int hurdle = obstacles[0] = s.add_node();
    place(s.add_box({1.5f, 0.76f, 0.65f}, QLatin1String(OBSTACLE_RED), hurdle), 0, 0.38f, 0);
    for (float x : {-0.5f, 0.0f, 0.5f}) place(s.add_box({0.2f, 0.06f, 0.7f}, QLatin1String(STRIPE), hurdle), x, 0.79f, 0);
    const int bar = obstacles[1] = s.add_node();
    for (float x : {-0.78f, 0.78f}) place(s.add_box({0.14f, 2, 0.16f}, QLatin1String(POST), bar), x, 1, 0);
    place(s.add_box({1.7f, 0.65f, 0.35f}, QLatin1String(OBSTACLE_RED), bar), 0, 1.7f, 0);
    for (int i = 0; i < 2; ++i) {
        signs[std::size_t(i)] = s.add_text(0.012, 94, Qt::white, QColor(MathRunnerFeedback::DARK_BLUE), 10.0, obstacles[std::size_t(i)]);
        place(signs[std::size_t(i)], 0, i == 0 ? 2.95f : 3.2f, 0);
        s.set_text(signs[std::size_t(i)], i == 0 ? QStringLiteral("↑") : QStringLiteral("↓"));
        s.set_tint(signs[std::size_t(i)], PALE_SIGN);
    }
    for (int i = 0; i < 2; ++i) {
        const int pickup = skill_pickups[std::size_t(i)] = s.add_node();
        const int gem = s.add_sphere(0.25, 6, 3, QLatin1String(CYAN), pickup);
        s.node(gem).scale = {1.0f, 1.2f, 1.0f};
        const int label = place(s.add_text(0.008, 44, Qt::white, QColor(MathRunnerFeedback::DARK_BLUE), 5.0, pickup), 0, 0.6f, 0);
        s.set_text(label, QStringLiteral("+2"));
    }
    marker = s.add_box({1.65f, 0.05f, 1.4f}, QLatin1String(CYAN));
    s.node(marker).visible = false;
    for (int i = 0; i < 5; ++i) {
        coins[std::size_t(i)] = s.add_sphere(0.22, 10, 6, QLatin1String(MathRunnerFeedback::GOLD));
        // Flattening the sphere in depth makes it a disc, so its turning can be seen.
        s.node(coins[std::size_t(i)]).scale = {1.0f, 1.0f, 0.32f};
    }
    for (int k = 0; k < 3; ++k) {
        const int gate = gates[std::size_t(k)] = place(s.add_node(), lane_x(k), 0, -50);
        for (float x : {-0.88f, 0.88f}) place(s.add_box({0.14f, 2.6f, 0.2f}, QLatin1String(POST), gate), x, 1.3f, 0);
        place(s.add_box({1.9f, 0.2f, 0.2f}, QLatin1String(POST), gate), 0, 2.6f, 0);
        place(s.add_box({1.3f, 0.8f, 0.09f}, QLatin1String(BOARD), gate), 0, 2.15f, 0);
        // The board reaches 0.045 in front of its centre; the label is at 0.06 so that the board
        // does not cover it.
        gate_labels[std::size_t(k)] =
            place(s.add_text(0.01, 56, QColor(MathRunnerFeedback::DARK_BLUE), Qt::white, 5.0, gate), 0, 2.15f, 0.06f);
        s.set_text(gate_labels[std::size_t(k)], QString::number(k + 1));
    }
    hero = s.add_sprite(foxes_[6], 0.009);
    // Has to match the image just given to the hero, because set_frame skips a number equal to the
    // stored one.
    frame_ = 6;
    ghost = s.add_sprite(foxes_[6], 0.009);
    s.set_tint(ghost, QColor(CYAN));
    s.node(ghost).opacity = GHOST_OPACITY;
    s.node(ghost).visible = false;
    ghost_label = place(s.add_text(0.008, 44, Qt::white, QColor(MathRunnerFeedback::DARK_BLUE), 5.0, ghost, false), 0, 1.35f, 0);
    s.set_text(ghost_label, QStringLiteral("ظلك"));
}

void MathRunnerWorld::recolour() {
    // set_adventure stores only 1 to 3, so 0 stands for no adventure chosen yet and is shown as
    // the first.
    const auto colours = palette(adventure_ == 0 ? 1 : adventure_, cosmetic);
    scene.background = QColor(colours[0]);
    for (int i = 1; i < SLOTS; ++i) scene.set_material_colour(slot_materials_[std::size_t(i)], QColor(colours[std::size_t(i)]));
}

void MathRunnerWorld::set_adventure(int number) {
    number = std::clamp(number, 1, 3);
    if (number == adventure_) return;
    adventure_ = number;
    recolour();
}

void MathRunnerWorld::set_cosmetic(const QString& style) {
    static const QStringList known{QStringLiteral("islands"), QStringLiteral("sunset"), QStringLiteral("aurora"),
                                   QStringLiteral("royal")};
    // Replaces an unknown style before comparing, so cosmetic holds only a known id and a second
    // unknown style causes no recolouring.
    const QString id = known.contains(style) ? style : QStringLiteral("islands");
    if (id == cosmetic) return;
    cosmetic = id;
    recolour();
}

void MathRunnerWorld::set_shown(int node, bool shown) { scene.node(node).visible = shown; }

// Called on each update; the comparison avoids handing the scene the same image again. frame must
// be 0 to 7, as it indexes foxes_ directly.
void MathRunnerWorld::set_frame(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    scene.set_sprite_image(hero, foxes_[std::size_t(frame)]);
}

void MathRunnerWorld::update_world(const MathRunnerModel* model) {
    // Two distances are in play: d places objects of the current stretch, such as obstacles and
    // gates, while travel scrolls the scenery and turns the coins. A null model gives 0 for both.
    const double d = model ? model->distance : 0.0;
    travel = model ? model->total_distance : 0.0;
    // Nine segments of 8 make the period 72. As travel grows a segment comes nearer until z = 8,
    // then reappears at the far end: segment 0 is at 8 with travel 0 and at −63 with travel 1.
    for (int i = 0; i < 9; ++i)
        scene.node(road[std::size_t(i)]).translation.setZ(float(8.0 - wrap(8.0 * i - travel, 72.0)));
    // Buildings move at 0.7 of the road's speed, which makes them seem farther away.
    for (int i = 0; i < 12; ++i)
        scene.node(buildings[std::size_t(i)]).translation.setZ(float(7.0 - wrap(9.0 * i - 0.7 * travel, 75.0)));

    const bool running = model && model->phase == MathRunnerModel::RUN;
    for (int i = 0; i < 2; ++i) {
        const bool has = model && std::size_t(i) < model->obstacles.size();
        const auto* o = has ? &model->obstacles[std::size_t(i)] : nullptr;
        set_shown(obstacles[std::size_t(i)], o && !o->done);
        // An object reaches the hero when d equals its position: at = 20 and d = 5 put it at z =
        // −15. The shape goes by index but the arrow by kind, so they agree when obstacle 0 has
        // kind 0.
        if (o) scene.node(obstacles[std::size_t(i)]).translation = {lane_x(o->lane), 0.0f, float(d - o->at)};
        set_shown(signs[std::size_t(i)], o && model->gamefeel);
        if (o && model->gamefeel) {
            scene.set_text(signs[std::size_t(i)], o->kind == 0 ? QStringLiteral("↑") : QStringLiteral("↓"));
            const double ahead = o->at - d;
            // The warning distance grows with speed: a speed of 10 turns the arrow gold from 6
            // units away, until the obstacle is done.
            const bool urgent = running && !o->done && ahead <= model->speed * 0.6;
            scene.set_tint(signs[std::size_t(i)], urgent ? QColor(MathRunnerFeedback::GOLD) : PALE_SIGN);
        }
        const bool has_pickup = model && model->gamefeel && std::size_t(i) < model->skill_pickups.size() &&
                                !model->skill_pickups[std::size_t(i)].done;
        set_shown(skill_pickups[std::size_t(i)], has_pickup);
        if (has_pickup) {
            const auto& p = model->skill_pickups[std::size_t(i)];
            auto& node = scene.node(skill_pickups[std::size_t(i)]);
            node.translation = {lane_x(p.lane), p.kind == 0 ? 1.45f : 0.45f, float(d - p.at)};
            // The turn depends on distance, not time, so it stops when the run stops. Travel 10
            // gives 1.2 radians, about 69°. With reduced motion it stays at 0.
            node.yaw = reduced ? 0.0 : 0.12 * travel * DEG;
        }
    }
    const bool marked = model && model->gamefeel && d >= MathRunnerModel::DECISION_AT;
    set_shown(marker, marked);
    // Lies in the player's current lane, 0.9 on the near side of the gates, which stand at
    // distance 50.
    if (marked) scene.node(marker).translation = {lane_x(model->motor.lane), 0.05f, float(d - 50.0 + 0.9)};
    for (int i = 0; i < 5; ++i) {
        const bool has = model && std::size_t(i) < model->pickups.size() && !model->pickups[std::size_t(i)].done;
        set_shown(coins[std::size_t(i)], has);
        if (!has) continue;
        const auto& c = model->pickups[std::size_t(i)];
        auto& node = scene.node(coins[std::size_t(i)]);
        node.translation = {lane_x(c.lane), 1.0f, float(d - c.at)};
        node.yaw = reduced ? 0.0 : 0.18 * travel * DEG;
    }
    const RunnerQuestion* question = model ? &model->current() : nullptr;
    for (int k = 0; k < 3; ++k) {
        set_shown(gates[std::size_t(k)], model != nullptr);
        if (!model) continue;
        scene.node(gates[std::size_t(k)]).translation.setZ(float(d - 50.0));
        // With fewer than three options a gate keeps its earlier label.
        if (std::size_t(k) >= question->options.size()) continue;
        // The label's text is made only when its option or unit changes, never per frame.
        const int option = question->options[std::size_t(k)];
        // Using a named empty string lets the reference bind to an existing object in both cases,
        // without building a temporary string per frame.
        const QString& unit = question->answer_unit ? *question->answer_unit : NO_UNIT;
        if (label_options_[std::size_t(k)] == option && label_units_[std::size_t(k)] == unit) continue;
        label_options_[std::size_t(k)] = option;
        label_units_[std::size_t(k)] = unit;
        scene.set_text(gate_labels[std::size_t(k)], QString::number(option) + unit);
    }

    auto& h = scene.node(hero);
    // Without a model there is no motor to read, so the hero gets a resting pose and the function
    // ends here.
    if (!model) {
        h.translation = {0.0f, 1.5f, 0.0f};
        h.roll = 0.0;
        set_frame(6);
        return;
    }
    const auto& motor = model->motor;
    const bool sliding = motor.slide_left > 0.0;
    // The small tolerance on height treats a nearly landed hero as grounded. The bob is added only
    // then, so it does not disturb a jump or a slide.
    const bool grounded = running && motor.y <= 0.01 && !sliding;
    const double bob = grounded && !reduced ? 0.035 * std::sin(18.0 * model->elapsed) : 0.0;
    h.translation = {float(motor.x), float(1.5 + motor.y + bob), 0.0f};
    const double camera_x = reduced ? 0.0 : 0.12 * motor.x;
    if (camera_x != camera_x_) {
        camera_x_ = camera_x;
        scene.camera.position.setX(float(camera_x));
        scene.camera.aim = {0.0f, 1.0f, -13.0f};
    }
    const double lane_position = MathRunnerMotor::LANES[std::size_t(std::clamp(motor.lane, 0, 2))];
    // Leans in proportion to the sideways distance still to cover. A gap of 1 gives −0.07 radians,
    // about −4°; a gap of 2 would give −0.14 and is held at −0.1, about −5.7°.
    h.roll = reduced ? 0.0 : std::clamp(-0.07 * (lane_position - motor.x), -0.1, 0.1) * DEG;
    int frame = 6;
    if (running) {
        // Sliding is tested before height, so it wins when both apply. Otherwise frames 0 to 3
        // cycle at nine steps per unit of elapsed: 0.3 gives int(2.7) = 2, and 0.5 gives 4, which
        // wraps to 0.
        if (sliding) frame = 5;
        else if (motor.y > 0.01) frame = 4;
        else frame = reduced ? 0 : int(9.0 * model->elapsed) % 4;
    } else if (model->phase == MathRunnerModel::FEEDBACK) {
        // Frame 7 marks a right answer and 6 a wrong one; 6 also serves the remaining phases.
        frame = model->feedback_ok ? 7 : 6;
    }
    set_frame(frame);
}

void MathRunnerWorld::update_ghost(const MathRunnerChallenge::GhostPose& pose, bool running) {
    if (ghost < 0) return;
    const bool shown = running && pose.visible;
    set_shown(ghost, shown);
    // A hidden ghost keeps its old position and image, and both are set again once it is shown.
    if (!shown) return;
    // Stands 1.5 farther from the camera than the hero, so the two do not share a plane when their
    // lanes match.
    scene.node(ghost).translation = {float(pose.x), float(0.95 + pose.y), -1.5f};
    scene.set_sprite_image(ghost, foxes_[pose.slide ? 5 : 6]);
}
