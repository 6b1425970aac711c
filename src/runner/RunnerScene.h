#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QMatrix4x4>
#include <QtGui/QPolygonF>
#include <QtGui/QVector3D>
#include <QtGui/QVector4D>
#include <vector>

class QFont;
class QPainter;
class QPainterPath;

// A small 3D scene drawn with QPainter: unlit single-colour boxes and spheres, camera-facing
// sprites and texts, one perspective camera. Faces are culled when seen from behind, clipped to
// the view volume (so nothing behind the camera or past the far limit is drawn) and painted far to
// near, the ground and the road first.
class RunnerScene {
public:
    enum Kind { EMPTY, MESH, SPRITE, TEXT };
    // Painting groups: the ground under everything, the road over it, the rest sorted by depth.
    enum Layer { GROUND = 0, ROAD = 1, OTHER = 2 };

    struct Mesh {
        std::vector<QVector3D> vertices;
        std::vector<std::vector<int>> faces;  // counter-clockwise seen from outside
    };

    struct Node {
        int parent = -1;
        QVector3D translation;
        double yaw = 0.0;   // degrees about the vertical axis
        double roll = 0.0;  // degrees about the viewing axis
        double tilt = 0.0;  // degrees about the sideways axis
        QVector3D scale{1.0f, 1.0f, 1.0f};
        bool visible = true;
        Kind kind = EMPTY;
        Layer layer = OTHER;
        int mesh = -1;
        int material = -1;
        // Sprites and texts: the picture, its size in world units per pixel, opacity.
        QImage image;
        QImage tinted;
        QColor tint;  // invalid: drawn as it is
        double units_per_pixel = 0.01;
        double opacity = 1.0;
        QString text;
    };

    struct Camera {
        QVector3D position{0.0f, 0.0f, 5.0f};
        QVector3D aim{0.0f, 0.0f, 0.0f};
        double fov = 60.0;  // vertical, degrees
        double near_limit = 0.1;
        double far_limit = 100.0;
    };

    // One face as last painted: screen points, depth, colour.
    struct Face {
        QPolygonF points;
        double depth = 0.0;
        int layer = OTHER;
        int node = -1;
        QColor colour;
    };

    static Mesh box(const QVector3D& size);
    // The outline of a text laid out as it reads (shaped, right to left, with fallback faces for
    // digits and signs) on one line, its baseline at y 0 and its left edge at x 0.
    static QPainterPath text_path(const QString& text, const QFont& font);
    static Mesh sphere(double radius, int segments, int rings);

    int add_mesh(Mesh mesh);
    // The material of a colour, shared by every piece that names the same colour.
    int material(const QString& hex);
    void set_material_colour(int material, const QColor& colour);
    QColor material_colour(int material) const;
    int material_changes() const { return material_changes_; }

    int add_node(int parent = -1);
    int add_box(const QVector3D& size, const QString& colour, int parent = -1, Layer layer = OTHER);
    int add_sphere(double radius, int segments, int rings, const QString& colour, int parent = -1);
    int add_sprite(const QImage& image, double units_per_pixel, int parent = -1);
    // Text drawn once into a picture with its outline, re-drawn only when the text changes.
    int add_text(double units_per_pixel, int pixel_size, const QColor& fill, const QColor& outline,
                 double outline_width, int parent = -1, bool bold = true);
    Node& node(int index) { return nodes_[std::size_t(index)]; }
    const Node& node(int index) const { return nodes_[std::size_t(index)]; }
    int node_count() const { return int(nodes_.size()); }
    void set_text(int index, const QString& text);
    void set_tint(int index, const QColor& tint);
    void set_sprite_image(int index, const QImage& image);
    int text_builds() const { return text_builds_; }

    Camera camera;
    QColor background{Qt::black};

    void render(QPainter& painter, const QSize& size, bool antialias = true);
    // What the last render painted, in painting order.
    int face_count() const { return face_count_; }
    const Face& face(int i) const { return faces_[std::size_t(order_[std::size_t(i)])]; }
    QVector3D world_position(int index) const;

private:
    struct TextStyle {
        int pixel_size = 20;
        QColor fill;
        QColor outline;
        double outline_width = 0.0;
        bool bold = true;
    };
    static void local_matrix(const Node& n, QMatrix4x4& m);
    void world_matrix(int index, QMatrix4x4& out) const;
    Face& next_face();

    std::vector<Mesh> meshes_;
    std::vector<QColor> materials_;
    std::vector<QBrush> brushes_;
    QHash<QString, int> material_keys_;
    std::vector<Node> nodes_;
    QHash<int, TextStyle> text_styles_;
    std::vector<Face> faces_;
    std::vector<int> order_;
    std::vector<QMatrix4x4> world_;
    std::vector<QVector3D> eye_;
    std::vector<QVector4D> clip_a_;
    std::vector<QVector4D> clip_b_;
    int face_count_ = 0;
    int material_changes_ = 0;
    int text_builds_ = 0;
};
