/*
 * Paints small scenes into a 360 by 300 image and checks the result in two ways: the projected
 * faces the scene lists, and the colour of chosen pixels. A test places nodes and a camera, calls
 * draw, and only then reads face_count, face or the image, since these describe the last render.
 * Expected positions come from pinhole, which works the projection out separately from the scene,
 * so a mistake in the renderer's own mathematics is not repeated in the expected values.
 */
#include "runner/RunnerScene.h"

#include "look/PageKit.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Shared by draw and pinhole, which must agree on the size. The pixel checks rely on it too: (180,
// 150) is the centre, where a point straight ahead of the camera lands.
const QSize VIEW(360, 300);

// A QImage made this way starts with undefined pixels, so the background colours tested below have
// to come from render itself.
QImage draw(RunnerScene& scene) {
    QImage image(VIEW, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    scene.render(painter, VIEW, false);
    return image;
}

// A pinhole projection from the camera's position, aim and vertical field of view.
QPointF pinhole(const RunnerScene::Camera& camera, const QVector3D& point) {
    // World up is the y axis, so the camera must not aim straight up or down: the cross product
    // would be zero and right would have no direction.
    const QVector3D forward = (camera.aim - camera.position).normalized();
    const QVector3D right = QVector3D::crossProduct(forward, QVector3D(0, 1, 0)).normalized();
    const QVector3D up = QVector3D::crossProduct(right, forward);
    const QVector3D d = point - camera.position;
    // Depth along the view direction. The division below needs it to be above zero, so callers
    // pass only points ahead of the camera.
    const double z = QVector3D::dotProduct(d, forward);
    // The field of view is the full vertical angle in degrees, so dividing by 360 gives half of it
    // in radians. At 64 degrees the focal length is 150 / tan(32°), about 240 pixels: a point 10
    // units ahead and 1 unit up lands 24 pixels above the centre.
    const double focal = VIEW.height() / 2.0 / std::tan(camera.fov * M_PI / 360.0);
    return {VIEW.width() / 2.0 + QVector3D::dotProduct(d, right) / z * focal,
            VIEW.height() / 2.0 - QVector3D::dotProduct(d, up) / z * focal};
}

// The camera looks down negative z from z = 8.5, so z = 20 is behind it and z = -100 lies beyond
// the limit of 85.
RunnerScene runner_camera() {
    RunnerScene scene;
    scene.camera.position = {0.0f, 4.4f, 8.5f};
    scene.camera.aim = {0.0f, 1.0f, -13.0f};
    scene.camera.fov = 64.0;
    scene.camera.far_limit = 85.0;
    scene.background = Qt::white;
    return scene;
}

TEST(RunnerSceneTest, BoxCornersFollowAPerspectiveProjection) {
    RunnerScene scene = runner_camera();
    const int box = scene.add_box({1.0f, 2.0f, 1.5f}, QStringLiteral("#336699"));
    scene.node(box).translation = {1.5f, 1.0f, -6.0f};
    scene.node(box).yaw = 30.0;
    draw(scene);

    // The corners are turned about the y axis by hand, then moved. For the corner (0.5, 1, 0.75)
    // this gives x = 1.5 + 0.433 + 0.375 = 2.308, y = 2 and z = -6 - 0.25 + 0.650 = -5.600.
    std::vector<QPointF> corners;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    for (float x : {-0.5f, 0.5f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-0.75f, 0.75f})
                corners.push_back(pinhole(scene.camera, {float(1.5 + x * c + z * s), 1.0f + y, float(-6.0 - x * s + z * c)}));

    ASSERT_GE(scene.face_count(), 1);
    EXPECT_LE(scene.face_count(), 3);  // at most three faces of a box face the eye
    // Matching each point to its nearest corner leaves the order of faces and of their points
    // free. The box stands wholly inside the view, so clipping adds no points that are not
    // corners.
    for (int i = 0; i < scene.face_count(); ++i) {
        for (const QPointF& point : scene.face(i).points) {
            const auto nearest = std::min_element(corners.begin(), corners.end(), [&](QPointF a, QPointF b) {
                return QLineF(a, point).length() < QLineF(b, point).length();
            });
            EXPECT_LT(QLineF(*nearest, point).length(), 0.01) << point.x() << "," << point.y();
        }
    }
}

TEST(RunnerSceneTest, NothingBehindTheCameraOrPastTheFarLimit) {
    const struct {
        const char* name;
        QVector3D at;
        QVector3D size;
        int faces;  // -1: some, all inside the view
    } cases[] = {
        {"behind the camera", {0, 1, 20}, {2, 2, 2}, 0},
        {"past the far limit", {0, 1, -100}, {2, 2, 2}, 0},
        {"a road from behind the camera to past the far limit", {0, 0, -60}, {6, 0.2f, 180}, -1},
        {"a wall from behind the camera to ahead of it", {3, 2, 0}, {1, 4, 40}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerScene scene = runner_camera();
        scene.node(scene.add_box(c.size, QStringLiteral("#884422"))).translation = c.at;
        // The sprite shares the box's place, so a count of zero proves that both were left out.
        // Its pixels are never looked at, so they stay unfilled.
        const int sprite = scene.add_sprite(QImage(10, 10, QImage::Format_ARGB32), 0.1);
        scene.node(sprite).translation = c.at;
        draw(scene);
        if (c.faces == 0) {
            EXPECT_EQ(scene.face_count(), 0);
            continue;
        }
        EXPECT_GT(scene.face_count(), 0);
        for (int i = 0; i < scene.face_count(); ++i) {
            if (scene.node(scene.face(i).node).kind != RunnerScene::MESH) continue;
            for (const QPointF& p : scene.face(i).points) {
                // The road spans z = 30 to -150 and the wall z = 20 to -20, both passing the eye
                // at 8.5. Corners there have zero or negative depth, so the faces must be cut
                // before the division, or points turn infinite or mirrored. The half pixel allows
                // for rounding at the edge.
                EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
                EXPECT_GE(p.x(), -0.5);
                EXPECT_LE(p.x(), VIEW.width() + 0.5);
                EXPECT_GE(p.y(), -0.5);
                EXPECT_LE(p.y(), VIEW.height() + 0.5);
            }
        }
    }
}

TEST(RunnerSceneTest, FacesSeenFromBehindAreNotDrawn) {
    RunnerScene scene;
    scene.camera.position = {0, 0, 5};
    scene.camera.aim = {0, 0, 0};
    scene.add_box({1, 1, 1}, QStringLiteral("#00AA00"));
    const QImage outside = draw(scene);
    ASSERT_EQ(scene.face_count(), 1);  // the front face only; the sides are edge on
    EXPECT_EQ(outside.pixelColor(180, 150), QColor(0x00, 0xAA, 0x00));

    // From inside, every face turns its back to the eye.
    scene.camera.position = {0, 0, 0.2f};
    // The box reaches from -0.5 to 0.5 on each axis, so an eye at z = 0.2 is inside it.
    scene.camera.aim = {0, 0, -1};
    const QImage inside = draw(scene);
    EXPECT_EQ(scene.face_count(), 0);
    EXPECT_EQ(inside.pixelColor(180, 150), QColor(Qt::black));

    // A sphere shows only its near half.
    RunnerScene ball;
    ball.camera = scene.camera;
    ball.camera.position = {0, 0, 5};
    ball.camera.aim = {0, 0, 0};
    ball.add_sphere(1.0, 6, 3, QStringLiteral("#FFD700"));
    draw(ball);
    EXPECT_GT(ball.face_count(), 0);
    EXPECT_LT(ball.face_count(), 12);
}

TEST(RunnerSceneTest, NearerGeometryHidesASprite) {
    // Added before the sprite and after it: the order comes from depth, not from insertion.
    for (bool post_first : {true, false}) {
        SCOPED_TRACE(post_first);
        RunnerScene scene;
        scene.camera.position = {0, 1, 5};
        scene.camera.aim = {0, 1, 0};
        QImage hero(100, 100, QImage::Format_ARGB32);
        hero.fill(Qt::red);
        auto add_post = [&] { scene.node(scene.add_box({0.4f, 3, 0.4f}, QStringLiteral("#0000FF"))).translation = {0, 1, 0}; };
        if (post_first) add_post();
        scene.node(scene.add_sprite(hero, 0.02)).translation = {0, 1, -2};
        if (!post_first) add_post();
        // The post stands at z = 0 and the sprite at z = -2, seen from z = 5, so the post is
        // nearer. They overlap at the centre, while 30 pixels to the right is past the post's edge
        // but still on the sprite.
        const QImage image = draw(scene);
        EXPECT_EQ(image.pixelColor(180, 150), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(180 + 30, 150), QColor(Qt::red));  // the rest of the hero shows
    }
}

TEST(RunnerSceneTest, GroundAndRoadPaintFirst) {
    RunnerScene scene;
    scene.camera.position = {0, 0, 5};
    scene.camera.aim = {0, 0, 0};
    scene.node(scene.add_box({1, 1, 1}, QStringLiteral("#0000FF"))).translation = {0, 0, -3};
    // Nearer than the box, yet under it.
    scene.node(scene.add_box({8, 8, 0.1f}, QStringLiteral("#00FF00"), -1, RunnerScene::GROUND)).translation = {0, 0, 2};
    // By depth alone the green slab, about 3 units from the eye, would cover the box 8 units away.
    // The corner pixel shows that the slab was painted and not merely dropped.
    const QImage image = draw(scene);
    EXPECT_EQ(image.pixelColor(180, 150), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::green));
}

TEST(RunnerSceneTest, RecolouringAMaterialRecoloursEveryPiece) {
    RunnerScene scene;
    scene.camera.position = {0, 0, 6};
    scene.camera.aim = {0, 0, 0};
    const int left = scene.add_box({1, 1, 1}, QStringLiteral("#FF0000"));
    const int right = scene.add_box({1, 1, 1}, QStringLiteral("#FF0000"));
    scene.add_box({1, 1, 1}, QStringLiteral("#FFFF00"));
    scene.node(left).translation = {-2, 0, 0};
    scene.node(right).translation = {2, 0, 0};
    EXPECT_EQ(scene.node(left).material, scene.node(right).material);

    scene.set_material_colour(scene.material(QStringLiteral("#FF0000")), QColor(Qt::green));
    // The material is looked up by the text it was created with, although it is green by now. Had
    // this call made a new red material, painting it green would count as a second change.
    scene.set_material_colour(scene.material(QStringLiteral("#FF0000")), QColor(Qt::green));
    EXPECT_EQ(scene.material_changes(), 1);  // the same colour again is no change
    const QImage image = draw(scene);
    // Half a unit towards the eye is the middle of each box's front face. The yellow box between
    // them checks that other materials keep their colour.
    const QPointF l = pinhole(scene.camera, {-2, 0, 0.5f});
    const QPointF r = pinhole(scene.camera, {2, 0, 0.5f});
    EXPECT_EQ(image.pixelColor(l.toPoint()), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(r.toPoint()), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(180, 150), QColor(Qt::yellow));
}

TEST(RunnerSceneTest, TextPictureMadeOncePerChange) {
    RunnerScene scene;
    const int label = scene.add_text(0.01, 40, QColor(Qt::white), QColor(Qt::black), 4.0);
    scene.set_text(label, QStringLiteral("ظلك"));
    // Setting the same text again must not build a picture, so the count below stays at one.
    scene.set_text(label, QStringLiteral("ظلك"));
    EXPECT_EQ(scene.text_builds(), 1);
    EXPECT_FALSE(scene.node(label).image.isNull());
    const int one_word = scene.node(label).image.width();
    // A label mixing Arabic, digits and signs stays whole on one line.
    scene.set_text(label, QStringLiteral("ظلك 12π +50"));
    EXPECT_EQ(scene.text_builds(), 2);
    EXPECT_GT(scene.node(label).image.width(), 2 * one_word);
    // Two lines at size 40 would need about 80 pixels, so a lower picture shows that the text did
    // not wrap.
    EXPECT_LT(scene.node(label).image.height(), 2 * 40);
    // Digits and signs get outlines too, not the empty glyphs of a colour emoji face.
    for (bool bold : {false, true})
        for (const char* run : {"2025", "+", "%"})
            EXPECT_GT(RunnerScene::text_path(QString::fromUtf8(run), PageKit::font(40, bold)).boundingRect().width(), 5)
                << run;
}

}  // namespace
