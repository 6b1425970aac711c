/*
 * Keeps a tree of nodes and paints it as a 3D picture through QPainter. The add_ methods append
 * nodes, meshes and materials and hand back indexes, which stay valid because nothing here removes
 * an entry. render turns the shown nodes into screen faces: meshes go through culling and
 * clipping, sprites and texts become upright rectangles. It then sorts those faces and paints
 * them. Face slots and work buffers are members reused by the next render, so face() describes
 * only the latest one.
 */
#include "runner/RunnerScene.h"

#include "look/PageKit.h"

#include <QtGui/QMatrix4x4>
#include <QtGui/QPainter>
#include <QtGui/QGlyphRun>
#include <QtGui/QPainterPath>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>

// Size is the full extent, so a width of 2 runs from -1 to 1. Corner order matters: render takes a
// face's outward side from its first three corners, and a reversed list would show the inside of
// the box.
RunnerScene::Mesh RunnerScene::box(const QVector3D& size) {
    const float x = size.x() / 2, y = size.y() / 2, z = size.z() / 2;
    Mesh mesh;
    mesh.vertices = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                     {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    mesh.faces = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
    return mesh;
}

// Vertex 0 is the top pole, then come rings - 1 rows of segments vertices, then the bottom pole.
// With 8 segments and 4 rings that makes 1 + 3 * 8 + 1 = 26 vertices, the bottom pole at index 25.
RunnerScene::Mesh RunnerScene::sphere(double radius, int segments, int rings) {
    // Fewer than 3 segments enclose nothing, and fewer than 2 rings leave no row between the poles
    // for the fans to use.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Mesh mesh;
    const int top = 0;
    mesh.vertices.push_back({0.0f, float(radius), 0.0f});
    for (int r = 1; r < rings; ++r) {
        const double phi = M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double theta = 2.0 * M_PI * s / segments;
            // The minus on z makes a growing theta run counter-clockwise seen from above, which
            // the corner orders below rely on.
            mesh.vertices.push_back({float(radius * std::sin(phi) * std::cos(theta)), float(radius * std::cos(phi)),
                                     float(-radius * std::sin(phi) * std::sin(theta))});
        }
    }
    const int bottom = int(mesh.vertices.size());
    mesh.vertices.push_back({0.0f, float(-radius), 0.0f});
    // The remainder joins the last column to the first: with 8 segments, at(1, 8) is at(1, 0),
    // vertex 1.
    auto at = [segments](int ring, int s) { return 1 + (ring - 1) * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) mesh.faces.push_back({top, at(1, s), at(1, s + 1)});
    // With 2 rings this adds no quads, and the two fans share the single row.
    for (int r = 1; r < rings - 1; ++r)
        for (int s = 0; s < segments; ++s)
            mesh.faces.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)});
    for (int s = 0; s < segments; ++s) mesh.faces.push_back({bottom, at(rings - 1, s + 1), at(rings - 1, s)});
    return mesh;
}

QPainterPath RunnerScene::text_path(const QString& text, const QFont& font) {
    // Colour emoji have no outlines, and listed among the families they would take the digits.
    QFont outline_font = font;
    QStringList families = font.families();
    families.removeAll(QStringLiteral("Noto Color Emoji"));
    outline_font.setFamilies(families);
    QTextLayout layout(text, outline_font);
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One line, however long: a line left without a width would stop at the first word break.
    if (line.isValid()) line.setLineWidth(1.0e5);
    layout.endLayout();
    QPainterPath path;
    if (!line.isValid()) return path;
    // Glyph positions are measured from the top of the line, so taking off the ascent puts the
    // baseline at y 0.
    const double ascent = line.ascent();
    // Font fallback can split the text into several runs, and a glyph index has meaning only in
    // the raw font of its own run.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i] - QPointF(0, ascent)));
    }
    // Right-to-left text is laid against the far edge of the very wide line, so this shift is what
    // brings it back to x 0.
    return path.translated(-path.boundingRect().left(), 0);
}

int RunnerScene::add_mesh(Mesh mesh) {
    meshes_.push_back(std::move(mesh));
    return int(meshes_.size()) - 1;
}

// The key stays the hex first asked for, even after set_material_colour, so later pieces naming
// that hex share the changed colour.
int RunnerScene::material(const QString& hex) {
    const auto found = material_keys_.constFind(hex);
    if (found != material_keys_.constEnd()) return found.value();
    materials_.push_back(QColor(hex));
    brushes_.emplace_back(materials_.back());
    material_keys_.insert(hex, int(materials_.size()) - 1);
    return int(materials_.size()) - 1;
}

// materials_ and brushes_ match index for index: faces report the colour, painting uses the brush,
// so both must change together. An unknown index or an equal colour does not count as a change.
void RunnerScene::set_material_colour(int index, const QColor& colour) {
    if (index < 0 || index >= int(materials_.size()) || materials_[std::size_t(index)] == colour) return;
    materials_[std::size_t(index)] = colour;
    brushes_[std::size_t(index)] = QBrush(colour);
    ++material_changes_;
}

QColor RunnerScene::material_colour(int index) const {
    return index >= 0 && index < int(materials_.size()) ? materials_[std::size_t(index)] : QColor();
}

// Growing nodes_ may move its storage, so a reference from node() must not be held across this
// call; keep the index instead.
int RunnerScene::add_node(int parent) {
    Node n;
    n.parent = parent;
    nodes_.push_back(std::move(n));
    return int(nodes_.size()) - 1;
}

int RunnerScene::add_box(const QVector3D& size, const QString& colour, int parent, Layer layer) {
    const int index = add_node(parent);
    // Taken after add_node, and still good below because add_mesh and material leave nodes_ alone.
    Node& n = node(index);
    n.kind = MESH;
    n.layer = layer;
    n.mesh = add_mesh(box(size));
    n.material = material(colour);
    return index;
}

int RunnerScene::add_sphere(double radius, int segments, int rings, const QString& colour, int parent) {
    const int index = add_node(parent);
    Node& n = node(index);
    n.kind = MESH;
    n.mesh = add_mesh(sphere(radius, segments, rings));
    n.material = material(colour);
    return index;
}

int RunnerScene::add_sprite(const QImage& image, double units_per_pixel, int parent) {
    const int index = add_node(parent);
    Node& n = node(index);
    n.kind = SPRITE;
    n.image = image;
    n.units_per_pixel = units_per_pixel;
    return index;
}

// The node has no picture until set_text draws one, and render skips it until then. The style is
// stored under the node index for later redraws.
int RunnerScene::add_text(double units_per_pixel, int pixel_size, const QColor& fill, const QColor& outline,
                          double outline_width, int parent, bool bold) {
    const int index = add_node(parent);
    Node& n = node(index);
    n.kind = TEXT;
    n.units_per_pixel = units_per_pixel;
    text_styles_.insert(index, TextStyle{pixel_size, fill, outline, outline_width, bold});
    return index;
}

void RunnerScene::set_text(int index, const QString& text) {
    Node& n = node(index);
    if (n.kind != TEXT || n.text == text) return;
    n.text = text;
    ++text_builds_;
    // A null image makes render skip the node.
    if (text.isEmpty()) {
        n.image = QImage();
        return;
    }
    const TextStyle style = text_styles_.value(index);
    const QFont font = PageKit::font(style.pixel_size, style.bold);
    const QPainterPath path = text_path(text, font);
    // The stroke reaches half its width beyond the glyphs, and the rest is room for antialiased
    // edges: an outline of 4 reaches 2 and gets a margin of 6.
    const double margin = style.outline_width + 2.0;
    const QRectF bounds = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage image(std::max(1, int(std::ceil(bounds.width()))), std::max(1, int(std::ceil(bounds.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-bounds.topLeft());
    // The stroke goes first so that the fill covers its inner half and the letters keep their full
    // weight.
    if (style.outline_width > 0)
        painter.strokePath(path, QPen(style.outline, style.outline_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, style.fill);
    painter.end();
    n.image = std::move(image);
}

// An invalid tint drops the tinted copy, so render goes back to the plain image. With no image yet
// the tint is only remembered, and set_sprite_image applies it later.
void RunnerScene::set_tint(int index, const QColor& tint) {
    Node& n = node(index);
    if (n.tint == tint) return;
    n.tint = tint;
    n.tinted = QImage();
    if (!tint.isValid() || n.image.isNull()) return;
    // Multiplied once per tint change, never per frame.
    n.tinted = n.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&n.tinted);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(n.tinted.rect(), tint);
    // Multiply also lays the tint on transparent pixels, so the original alpha has to cut the
    // shape out again.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, n.image);
}

void RunnerScene::set_sprite_image(int index, const QImage& image) {
    Node& n = node(index);
    if (n.image.cacheKey() == image.cacheKey()) return;
    n.image = image;
    // set_tint returns early on an equal tint, so the stored one is cleared first to force a new
    // tinted copy from the new image.
    const QColor tint = n.tint;
    n.tint = QColor();
    set_tint(index, tint);
}

// Each call multiplies on the right, so a point is scaled first, then tilted, rolled, yawed and
// moved last. m may already hold the parent's matrix, which then applies after all of these.
void RunnerScene::local_matrix(const Node& n, QMatrix4x4& m) {
    m.translate(n.translation);
    if (n.yaw != 0.0) m.rotate(float(n.yaw), 0, 1, 0);
    if (n.roll != 0.0) m.rotate(float(n.roll), 0, 0, 1);
    if (n.tilt != 0.0) m.rotate(float(n.tilt), 1, 0, 0);
    m.scale(n.scale);
}

void RunnerScene::world_matrix(int index, QMatrix4x4& out) const {
    out.setToIdentity();
    // Walk up the parents; each level applies before the ones above it.
    for (int i = index; i >= 0; i = nodes_[std::size_t(i)].parent) {
        QMatrix4x4 local;
        local_matrix(nodes_[std::size_t(i)], local);
        out = local * out;
    }
}

QVector3D RunnerScene::world_position(int index) const {
    QMatrix4x4 m;
    world_matrix(index, m);
    return m.map(QVector3D());
}

// Slots are reused and the list only grows when a render needs more than before. Growing may move
// the slots, so fill the returned face before asking for another.
RunnerScene::Face& RunnerScene::next_face() {
    if (face_count_ == int(faces_.size())) faces_.emplace_back();
    Face& face = faces_[std::size_t(face_count_++)];
    face.points.clear();
    return face;
}

namespace {
// One hidden ancestor hides the whole branch below it.
bool shown(const std::vector<RunnerScene::Node>& nodes, int index) {
    for (int i = index; i >= 0; i = nodes[std::size_t(i)].parent)
        if (!nodes[std::size_t(i)].visible) return false;
    return true;
}

// Sutherland-Hodgman against one clip-space plane: dot(plane, v) >= 0 is kept.
void clip_plane(const std::vector<QVector4D>& in, std::vector<QVector4D>& out, const QVector4D& plane) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QVector4D& a = in[i];
        const QVector4D& b = in[(i + 1) % n];
        const float da = QVector4D::dotProduct(plane, a);
        const float db = QVector4D::dotProduct(plane, b);
        if (da >= 0) out.push_back(a);
        // The signs differ here, so da - db cannot be zero. With da = 1 and db = -3 the crossing
        // lies 1 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
}
}  // namespace

void RunnerScene::render(QPainter& painter, const QSize& size, bool antialias) {
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    face_count_ = 0;
    // An empty size would divide by a zero height below. Clearing the order keeps it in step with
    // the zero face count.
    if (size.isEmpty()) {
        order_.clear();
        return;
    }
    QMatrix4x4 view;
    view.lookAt(camera.position, camera.aim, QVector3D(0, 1, 0));
    QMatrix4x4 projection;
    projection.perspective(float(camera.fov), float(size.width()) / float(size.height()), float(camera.near_limit),
                           float(camera.far_limit));
    const double half_w = size.width() / 2.0;
    const double half_h = size.height() / 2.0;
    // Pixels per world unit at depth 1; dividing by 360 halves the angle and turns it into
    // radians. A height of 600 and a fov of 60 give 300 / tan(30°), about 520.
    const double focal = half_h / std::tan(camera.fov * M_PI / 360.0);
    // Left, right, bottom, top, near and far: {1, 0, 0, 1} keeps points with x + w >= 0.
    static const QVector4D planes[] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1},
                                       {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
    // Maps -1..1 to the picture with y turned downwards: at 800 by 600, (0.5, 0.5) lands on (600,
    // 150). It divides by w, so it must come after near clipping or the depth test, with a near
    // limit above zero.
    auto to_screen = [&](const QVector4D& c) {
        return QPointF(half_w + c.x() / c.w() * half_w, half_h - c.y() / c.w() * half_h);
    };

    // Parents come before their children, so one pass in order gives every node's matrix.
    world_.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        QMatrix4x4& m = world_[i];
        // A parent with a higher index has no matrix in world_ yet, so that node walks its own
        // chain instead.
        if (n.parent >= 0 && std::size_t(n.parent) < i) {
            m = world_[std::size_t(n.parent)];
            local_matrix(n, m);
        } else {
            world_matrix(int(i), m);
        }
    }
    for (int index = 0; index < int(nodes_.size()); ++index) {
        const Node& n = nodes_[std::size_t(index)];
        if (n.kind == EMPTY || !shown(nodes_, index)) continue;
        const QMatrix4x4 model_view = view * world_[std::size_t(index)];
        if (n.kind == MESH) {
            const Mesh& mesh = meshes_[std::size_t(n.mesh)];
            const QColor colour = material_colour(n.material);
            // Each vertex to eye space once per node, shared by the faces that meet at it.
            eye_.resize(mesh.vertices.size());
            for (std::size_t v = 0; v < mesh.vertices.size(); ++v) eye_[v] = model_view.map(mesh.vertices[v]);
            for (const auto& indices : mesh.faces) {
                const QVector3D& a = eye_[std::size_t(indices[0])];
                // The normal uses just three corners, so a face must be flat. A scale that mirrors
                // an odd number of axes reverses the winding and swaps which side is culled.
                const QVector3D& b = eye_[std::size_t(indices[1])];
                const QVector3D& c = eye_[std::size_t(indices[2])];
                const QVector3D normal = QVector3D::crossProduct(b - a, c - a);
                // Seen from behind or edge on: the eye is at the origin of this space.
                if (QVector3D::dotProduct(normal, a) >= 0) continue;
                clip_a_.clear();
                // Averaged over the corners before clipping, so being cut at the picture's edge
                // does not change a face's place in the order.
                double depth = 0.0;
                for (int v : indices) {
                    const QVector3D& p = eye_[std::size_t(v)];
                    depth += -p.z();
                    clip_a_.push_back(projection * QVector4D(p, 1.0f));
                }
                for (const QVector4D& plane : planes) {
                    clip_plane(clip_a_, clip_b_, plane);
                    // The swap leaves the newest polygon in clip_a_, ready for the next plane.
                    std::swap(clip_a_, clip_b_);
                    if (clip_a_.size() < 3) break;
                }
                if (clip_a_.size() < 3) continue;
                Face& face = next_face();
                for (const QVector4D& p : clip_a_) face.points.append(to_screen(p));
                face.depth = depth / double(indices.size());
                face.layer = n.layer;
                face.node = index;
                face.colour = colour;
            }
        } else {
            const QImage& picture = n.tinted.isNull() ? n.image : n.tinted;
            if (picture.isNull() || n.opacity <= 0.0) continue;
            const QVector3D centre = model_view.map(QVector3D());
            const double depth = -centre.z();
            // The centre alone decides for the whole picture, and a positive near limit keeps the
            // division by depth below valid.
            if (depth < camera.near_limit || depth > camera.far_limit) continue;
            const QVector4D clip = projection * QVector4D(centre, 1.0f);
            const QPointF at = to_screen(clip);
            // Only the node's own y scale counts for size; a parent's scale just moves the centre.
            // 100 pixels at 0.01 units each, depth 5 and focal 520 come out 104 pixels wide.
            const double scale = n.units_per_pixel * std::abs(n.scale.y()) * focal / depth;
            const double w = picture.width() * scale, h = picture.height() * scale;
            const QRectF rect(at.x() - w / 2, at.y() - h / 2, w, h);
            if (!rect.intersects(QRectF(0, 0, size.width(), size.height()))) continue;
            Face& face = next_face();
            face.points << rect.topLeft() << rect.topRight() << rect.bottomRight() << rect.bottomLeft();
            face.depth = depth;
            face.layer = n.layer;
            face.node = index;
        }
    }

    order_.resize(std::size_t(face_count_));
    for (int i = 0; i < face_count_; ++i) order_[std::size_t(i)] = i;
    // Sorting indexes leaves the face slots in place. The layer outranks depth, and the stable
    // sort keeps node order for equal depths, so ties do not flicker between frames.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        const Face& fa = faces_[std::size_t(a)];
        const Face& fb = faces_[std::size_t(b)];
        if (fa.layer != fb.layer) return fa.layer < fb.layer;
        return fa.depth > fb.depth;
    });

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, antialias);
    painter.setPen(Qt::NoPen);
    for (int i : order_) {
        const Face& face = faces_[std::size_t(i)];
        const Node& n = nodes_[std::size_t(face.node)];
        if (n.kind == MESH) {
            // The material's own brush: a brush made from a colour would be allocated per face.
            painter.setBrush(brushes_[std::size_t(n.material)]);
            painter.drawPolygon(face.points);
        } else {
            painter.setOpacity(n.opacity);
            painter.drawImage(face.points.boundingRect(), n.tinted.isNull() ? n.image : n.tinted);
            painter.setOpacity(1.0);
        }
    }
    painter.restore();
}
