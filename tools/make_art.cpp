// Draws the packaged pictures of the runner and the escape room with QPainter alone, so the
// same run always writes the same bytes: qalamiro-make-art DATA_DIR
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

// Paints a set of pictures in memory and writes them under the data folder given on the command
// line. The fox is posed from a table of joint angles: polar() turns an angle into a point, limb()
// strokes the bones between points, and fox() places the body so its feet meet the ground. The
// banner and backdrop are opaque scenes, while the furniture pictures are transparent and share
// the Layer helper. Everything is painted back to front, so the order of the calls decides what
// covers what. main() passes each result to save() and turns a failure into the exit code.
QPointF polar(QPointF from, double length, double degrees) {
    // 0 degrees points straight down, positive turns toward the right.
    const double a = qDegreesToRadians(degrees);
    // Image y grows downward, which is why the cosine feeds y: length 35 at 0 degrees gives (0,
    // 35) and at 90 degrees (35, 0). A negative length reverses the direction, which fox() uses to
    // go upward from the hip.
    return from + QPointF(length * std::sin(a), length * std::cos(a));
}

// The outline comes from stroking the same path twice: first in the line colour 4 wider, then in
// the fill colour. A leg of width 13 gets a 17 wide dark stroke under it, leaving 2 pixels of edge
// on each side. Swapping the two strokes would hide the fill. The round caps and joins keep the
// bent joint smooth.
void limb(QPainter& p, QPointF a, QPointF b, QPointF c, double width, QColor fill, QColor line) {
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    // drawPath also fills an open path with the current brush, so a leftover brush would paint the
    // triangle between the three joints.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, width + 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A pose: torso lean, the thigh/shin and upper/fore arm angles of the near and far sides,
// the tail's angle and how high the feet are kept above the ground line.
struct Pose {
    // Degrees; a positive lean moves the neck to the right of the hip, the way the fox faces. A
    // lean of 12 shifts it about 10 pixels, and -38 about 31 pixels to the left.
    double lean;
    // Each pair holds the upper bone's angle, then the lower bone's, both measured from straight
    // down and not from the bone above. In {35, 5} the shin is therefore 5 degrees off vertical,
    // not 40.
    double near_leg[2], far_leg[2];
    double near_arm[2], far_arm[2];
    double tail;  // degrees above the horizontal, behind the hip
    // Pixels subtracted from the hip's height, so the whole figure rises with its feet.
    double lift;
    // Selects the closed eye and smile instead of the open eye.
    bool happy;
};

// The position in this table is the number in the file name, fox_0.png to fox_7.png, so reordering
// rows changes which pose each file shows. Rows 0 and 2 are the same stride with near and far
// limbs exchanged, and so are rows 1 and 3. main() loops over exactly eight entries.
const Pose POSES[8] = {
    {12, {35, 5}, {-30, -75}, {-40, 40}, {45, 100}, 15, 0, false},   // run: near leg reaching
    {12, {10, -40}, {-5, -20}, {-15, 60}, {20, 80}, 20, 0, false},   // run: passing
    {12, {-30, -75}, {35, 5}, {45, 100}, {-40, 40}, 15, 0, false},   // run: far leg reaching
    {12, {-5, -20}, {10, -40}, {20, 80}, {-15, 60}, 20, 0, false},   // run: passing back
    {6, {60, -20}, {25, -60}, {-150, -120}, {150, 120}, 35, 18, false},  // in the air, legs tucked
    {-38, {78, 80}, {30, -40}, {70, 110}, {120, 150}, 5, 0, false},  // sliding, leaning back
    {0, {4, 0}, {-4, 0}, {-8, 8}, {8, 20}, 25, 0, false},            // standing
    {0, {8, 0}, {-8, 0}, {-160, -170}, {160, 170}, 40, 0, true},     // arms up after a right answer
};

// The far limbs use the darker FUR_FAR, which sets them behind the body without any other shading.
const QColor FUR(0xE8, 0x74, 0x2A), FUR_FAR(0xB9, 0x55, 0x1C), CREAM(0xFB, 0xEB, 0xD3), INK(0x4A, 0x26, 0x10),
    PAW(0x3A, 0x22, 0x16);

// Limbs of the far side come first, then tail, torso, near leg, head and near arm, so each part
// overlaps those behind it. All joints derive from the hip, which is worked out before anything is
// drawn.
QImage fox(const Pose& pose) {
    const int W = 200, H = 200, FEET = 194;
    const double thigh = 35, shin = 35, upper = 26, fore = 24, torso = 50;
    // Place the hip so the lowest foot stands on the ground line (minus the lift).
    auto foot = [&](QPointF hip, const double* leg) { return polar(polar(hip, thigh, leg[0]), shin, leg[1]); };
    // A trial hip at height 0 is enough to measure how far down each foot reaches, because the
    // legs' shape does not depend on where the hip is.
    const QPointF origin(96, 0);
    // The larger y is the lower foot. In the first pose the near foot reaches about 63.5 below the
    // hip and the far one about 39.4, so the near foot is the one that stands.
    const double low = std::max(foot(origin, pose.near_leg).y(), foot(origin, pose.far_leg).y());
    // The 5 is the paw's vertical radius, so with no lift the paw's ellipse ends at y 194.
    // Standing gives 194 - 5 - 69.9, a hip at about 119. The airborne pose subtracts 18 more, and
    // its lower paw ends at 176.
    const QPointF hip(96, FEET - 5 - pose.lift - low);
    // Both signs are negative: the negative length points up, and the negated angle then makes a
    // positive lean tip the neck to the right.
    const QPointF neck = polar(hip, -torso, -pose.lean);
    // The shoulder lies on the same spine line at 82 percent of its length, 41 pixels from the
    // hip, so the arms follow the lean.
    const QPointF shoulder = polar(hip, -torso * 0.82, -pose.lean);

    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    auto draw_leg = [&](const double* leg, QColor fill) {
        const QPointF knee = polar(hip, thigh, leg[0]), ankle = polar(knee, shin, leg[1]);
        limb(p, hip, knee, ankle, 13, fill, INK);
        p.setPen(QPen(INK, 2));
        p.setBrush(PAW);
        // The paw is shifted 4 to the right of the ankle so that the foot points the way the fox
        // faces.
        p.drawEllipse(ankle + QPointF(4, 0), 9, 5);
    };
    auto draw_arm = [&](const double* arm, QColor fill) {
        const QPointF elbow = polar(shoulder, upper, arm[0]), hand = polar(elbow, fore, arm[1]);
        limb(p, shoulder, elbow, hand, 10, fill, INK);
        p.setPen(QPen(INK, 2));
        p.setBrush(PAW);
        p.drawEllipse(hand, 5, 5);
    };

    // The far arm and leg are drawn before the torso, which then covers the places where they join
    // it.
    draw_arm(pose.far_arm, FUR_FAR);
    draw_leg(pose.far_leg, FUR_FAR);

    // Tail: a bushy teardrop from the hip with a cream tip.
    {
        // save() and the matching restore() confine the moved and turned coordinates to the tail;
        // the parts after it use picture coordinates again.
        p.save();
        p.translate(hip + QPointF(-4, -6));
        // The tail is modelled along positive x. With y pointing down, a turn of 180 + 15 degrees
        // sends it left and slightly up, and a larger angle raises it further.
        p.rotate(180 + pose.tail);  // pointing back, raised by the pose's angle
        QPainterPath tail;
        tail.moveTo(0, -6);
        tail.cubicTo(22, -26, 60, -22, 74, 0);
        tail.cubicTo(60, 18, 22, 22, 0, 6);
        tail.closeSubpath();
        p.setPen(QPen(INK, 2));
        p.setBrush(FUR);
        p.drawPath(tail);
        QPainterPath tip;
        // The cream tip ends at (74, 0), the same point as the tail, so the two shapes share their
        // end.
        tip.moveTo(52, -15);
        tip.cubicTo(64, -12, 72, -5, 74, 0);
        tip.cubicTo(70, 8, 62, 13, 52, 14);
        tip.cubicTo(56, 5, 56, -6, 52, -15);
        p.setBrush(CREAM);
        p.drawPath(tip);
        p.restore();
    }

    // Torso: a rounded capsule along the spine with a cream belly.
    {
        p.save();
        // The origin moves to the middle of the spine, so the capsule can be given symmetrically
        // around it. It runs from -29 to 31 while neck and hip sit at -25 and 25, so it reaches 4
        // past the neck and 6 past the hip and covers both joints.
        p.translate((hip + neck) / 2);
        p.rotate(pose.lean);
        p.setPen(QPen(INK, 2));
        p.setBrush(FUR);
        p.drawRoundedRect(QRectF(-19, -torso / 2 - 4, 38, torso + 10), 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(CREAM);
        // The belly spans x -2 to 15, off centre toward the right, the front of the body.
        p.drawEllipse(QRectF(-2, -torso / 2 + 6, 17, torso - 10));
        p.restore();
    }

    draw_leg(pose.near_leg, FUR);

    // Head: ears, face, cream muzzle toward the right, eye and nose.
    {
        p.save();
        p.translate(neck + QPointF(0, -20));
        // The head takes half the torso's lean: the slide tilts the body by -38 degrees but the
        // face only by -19, so the gaze stays closer to level.
        p.rotate(pose.lean * 0.5);
        p.setPen(QPen(INK, 2));
        p.setBrush(FUR);
        // The ears go down before the face, whose ellipse then hides their bases.
        for (int side : {-1, 1}) {
            QPolygonF ear({QPointF(side * 6 - 4, -12), QPointF(side * 15 - 2, -40), QPointF(side * 20 + 2, -8)});
            p.drawPolygon(ear);
        }
        p.setBrush(PAW);
        for (int side : {-1, 1})
            p.drawPolygon(QPolygonF({QPointF(side * 10 - 2, -16), QPointF(side * 15 - 2, -33), QPointF(side * 17, -14)}));
        p.setBrush(FUR);
        p.drawEllipse(QPointF(0, 0), 23, 21);
        QPainterPath muzzle;
        muzzle.moveTo(2, 2);
        muzzle.cubicTo(14, -4, 30, 2, 36, 8);
        muzzle.cubicTo(30, 16, 12, 20, 0, 14);
        muzzle.closeSubpath();
        p.setBrush(CREAM);
        p.drawPath(muzzle);
        p.setBrush(PAW);
        p.drawEllipse(QPointF(35, 8), 4.5, 4);
        if (pose.happy) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(PAW, 3, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right.
            // Starting at 20 and spanning 140 draws the upper part of the ellipse, while the
            // mouth's start at 200 draws the lower part.
            p.drawArc(QRectF(5, -12, 12, 10), 20 * 16, 140 * 16);  // a closed, smiling eye
            p.drawArc(QRectF(14, 6, 14, 10), 200 * 16, 140 * 16);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(PAW);
            p.drawEllipse(QPointF(12, -6), 3.6, 4.2);
            p.setBrush(Qt::white);
            // The small white dot sits up and to the right of the pupil's centre and gives the eye
            // its glint.
            p.drawEllipse(QPointF(13, -7.5), 1.2, 1.2);
        }
        p.restore();
    }

    // The near arm is last because a raised arm may cross the head and has to lie over it.
    draw_arm(pose.near_arm, FUR);
    return img;
}

// The image is not cleared first: the sky rectangle covers y 0 to 150 and the sea 128 to 256, so
// together they paint every pixel.
QImage banner() {
    const int W = 720, H = 256;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 140);
    sky.setColorAt(0, QColor(0x3B, 0x8E, 0xD8));
    sky.setColorAt(1, QColor(0xFF, 0xD3, 0x9A));
    p.fillRect(0, 0, W, 150, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE6, 0x8A));
    // The sun reaches down to y 148, and the sea drawn later covers it from 128 on, so it appears
    // to sink behind the horizon.
    p.drawEllipse(QPointF(470, 112), 36, 36);
    // Clouds
    p.setBrush(QColor(255, 255, 255, 210));
    // Each cloud is three overlapping ellipses 22 apart, the middle one raised by 8.
    for (QPointF c : {QPointF(110, 40), QPointF(330, 28), QPointF(600, 52)})
        for (int k = 0; k < 3; ++k) p.drawEllipse(c + QPointF(k * 22 - 22, k == 1 ? -8 : 0), 22, 14);
    // Sea with sparkle lines
    QLinearGradient sea(0, 128, 0, 225);
    sea.setColorAt(0, QColor(0x1C, 0x8C, 0xB0));
    sea.setColorAt(1, QColor(0x0E, 0x5A, 0x86));
    p.fillRect(0, 128, W, H - 128, sea);
    p.setPen(QPen(QColor(255, 240, 200, 170), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 14; ++i) {
        // The remainders scatter the sparkles without a random source, which keeps the picture
        // identical from run to run. For i = 7 the line starts at y 136 and x 300 + 371 % 340 =
        // 331, and is 24 + 8 = 32 long.
        const double y = 136 + (i % 7) * 11, x = 300 + ((i * 53) % 340);
        p.drawLine(QPointF(x, y), QPointF(x + 24 + (i % 3) * 8, y));
    }
    // Cliffs at the left, white town on top
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC9, 0x8B, 0x52));
    p.drawPolygon(QPolygonF({QPointF(0, 88), QPointF(90, 80), QPointF(170, 104), QPointF(230, 150), QPointF(250, 225),
                             QPointF(0, 225)}));
    p.setBrush(QColor(0xA8, 0x6C, 0x3C));
    // This darker polygon shares the cliff's right edge points, so it reads as the shaded face of
    // the same rock.
    p.drawPolygon(QPolygonF({QPointF(120, 96), QPointF(170, 104), QPointF(230, 150), QPointF(250, 225), QPointF(160, 225)}));
    for (int i = 0; i < 6; ++i) {
        // Houses are 20 wide at a step of 24, and the remainders vary their height. House 3 starts
        // at x 80 and y 62 + 6 - 8 = 60, and is 22 - 4 = 18 high.
        const QRectF house(8 + i * 24, 62 + (i % 2) * 6 - (i == 3 ? 8 : 0), 20, 22 - (i % 2) * 4);
        p.setBrush(QColor(0xF7, 0xF4, 0xEA));
        p.drawRect(house);
        p.setBrush(QColor(0x2D, 0x6F, 0xB5));
        p.drawRect(QRectF(house.x() + 7, house.y() + 8, 6, 7));
    }
    // Beach and palms in front
    p.setBrush(QColor(0xF2, 0xD4, 0x93));
    // The beach starts at the cliff's lower right corner (250, 225) and closes along the bottom
    // edge, so it covers the sea beneath the cliff too.
    QPainterPath beach(QPointF(250, 225));
    beach.cubicTo(360, 196, 520, 186, 720, 200);
    beach.lineTo(720, 256);
    beach.lineTo(0, 256);
    beach.lineTo(0, 225);
    beach.closeSubpath();
    p.drawPath(beach);
    for (QPointF base : {QPointF(560, 210), QPointF(610, 214)}) {
        p.setPen(QPen(QColor(0x7A, 0x4E, 0x2A), 7, Qt::SolidLine, Qt::RoundCap));
        const QPointF top = base + QPointF(-18, -96);
        QPainterPath trunk(base);
        trunk.quadTo(base + QPointF(6, -50), top);
        p.setBrush(Qt::NoBrush);
        p.drawPath(trunk);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x4A));
        for (int k = 0; k < 6; ++k) {
            p.save();
            p.translate(top);
            // Six fronds stand 60 degrees apart, turned by 15. Each ellipse starts at x 0, the top
            // of the trunk, so they all fan out from that point.
            p.rotate(k * 60 + 15);
            p.drawEllipse(QRectF(0, -6, 44, 12));
            p.restore();
        }
    }
    // A sail boat
    p.setBrush(QColor(0x8B, 0x3A, 0x2A));
    // The palm loop leaves the pen off, so the boat's parts have no outline.
    p.drawPolygon(QPolygonF({QPointF(360, 150), QPointF(410, 150), QPointF(400, 160), QPointF(370, 160)}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(384, 148), QPointF(384, 106), QPointF(408, 146)}));
    return img;
}

const QColor WOOD(0x8A, 0x5A, 0x36), WOOD_DARK(0x5E, 0x3B, 0x22), METAL(0x8E, 0x9B, 0xA6), EDGE(0x1E, 0x1A, 0x18);

// A transparent layer with its antialiased painter, outlines in the edge colour.
struct Layer {
    // The image is declared before the painter because members are destroyed in reverse order, and
    // a painter must not outlive the image it paints on.
    QImage img;
    QPainter p;
    Layer(int w, int h) : img(w, h, QImage::Format_ARGB32_Premultiplied) {
        // A new QImage holds undefined pixels, so it is made transparent before painting begins.
        img.fill(Qt::transparent);
        p.begin(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(EDGE, 2));
    }
    // Painting ends before the image is handed out; the painter is inactive afterwards, so this is
    // the last call on a layer.
    QImage done() {
        p.end();
        return img;
    }
};

QImage backdrop() {
    QImage img(900, 660, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, 500);
    wall.setColorAt(0, QColor(0x27, 0x3A, 0x4E));
    wall.setColorAt(1, QColor(0x35, 0x4F, 0x63));
    p.fillRect(0, 0, 900, 500, wall);
    // Wainscot and skirting
    p.fillRect(0, 430, 900, 70, QColor(0x2A, 0x40, 0x50));
    p.fillRect(0, 425, 900, 6, QColor(0x1C, 0x2C, 0x38));
    // Floor boards in perspective
    QLinearGradient floor(0, 500, 0, 660);
    floor.setColorAt(0, QColor(0x6B, 0x4A, 0x32));
    floor.setColorAt(1, QColor(0x4A, 0x31, 0x20));
    p.fillRect(0, 500, 900, 160, floor);
    p.setPen(QPen(QColor(0x3A, 0x26, 0x18), 2));
    for (int i = -8; i <= 8; ++i) p.drawLine(QPointF(450 + i * 60, 500), QPointF(450 + i * 140, 660));
    // The gaps from y 500 grow by steps, 30, 40, then 50, which adds to the depth.
    for (double y : {530.0, 570.0, 620.0}) p.drawLine(QPointF(0, y), QPointF(900, y));
    // The high window between board and door, night sky behind
    p.setPen(QPen(EDGE, 3));
    p.setBrush(QColor(0x12, 0x22, 0x3C));
    p.drawRect(QRectF(540, 60, 90, 130));
    p.setPen(QPen(QColor(0x4A, 0x60, 0x74), 4));
    p.drawLine(QPointF(585, 60), QPointF(585, 190));
    p.drawLine(QPointF(540, 125), QPointF(630, 125));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xE8, 0xC0));
    p.drawEllipse(QPointF(608, 88), 9, 9);
    // Archive shelves between the wall's edge and the board, with boxes
    p.setBrush(WOOD_DARK);
    p.drawRect(QRectF(12, 250, 80, 8));
    p.drawRect(QRectF(12, 310, 80, 8));
    const QColor boxes[] = {QColor(0xC9, 0xA2, 0x6B), QColor(0x9F, 0x7A, 0x4E), QColor(0xB8, 0x8F, 0x5C)};
    for (int i = 0; i < 2; ++i) {
        p.setBrush(boxes[i % 3]);
        // Height and top change together, so each box ends on its shelf. The upper ones are 214 +
        // 36 and 220 + 30, both 250, and the lower ones 282 + 28 and 276 + 34, both 310.
        p.drawRect(QRectF(20 + i * 38, 214 + (i % 2) * 6, 32, 36 - (i % 2) * 6));
        p.drawRect(QRectF(24 + i * 38, 276 + ((i + 1) % 2) * 6, 30, 34 - ((i + 1) % 2) * 6));
    }
    // A wall clock and the power meter's plate (the meter's cells are drawn over it)
    p.setPen(QPen(EDGE, 3));
    p.setBrush(QColor(0xEE, 0xEA, 0xDD));
    p.drawEllipse(QPointF(590, 250), 22, 22);
    p.drawLine(QPointF(590, 250), QPointF(590, 236));
    p.drawLine(QPointF(590, 250), QPointF(600, 254));
    p.setPen(QPen(QColor(0x52, 0x6B, 0x7C), 2));
    p.setBrush(QColor(0x1A, 0x28, 0x33));
    p.drawRoundedRect(QRectF(326, 44, 90, 21), 5, 5);
    // Ceiling lamp light pool
    QRadialGradient lamp(QPointF(450, 0), 420);
    lamp.setColorAt(0, QColor(255, 236, 190, 60));
    lamp.setColorAt(1, QColor(255, 236, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawRect(0, 0, 900, 660);
    return img;
}

QImage board() {
    Layer layer(414, 268);
    QPainter& p = layer.p;
    p.setBrush(WOOD);
    p.drawRoundedRect(QRectF(1, 1, 412, 250), 6, 6);
    p.setBrush(QColor(0x1F, 0x4D, 0x3A));
    p.drawRect(QRectF(14, 14, 386, 222));
    // Chalk tray and chalk
    p.setBrush(WOOD_DARK);
    p.drawRect(QRectF(30, 248, 354, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF1, 0xE6));
    p.drawRoundedRect(QRectF(70, 244, 26, 6), 3, 3);
    p.setBrush(QColor(0xF2, 0xC6, 0x5B));
    p.drawRoundedRect(QRectF(110, 245, 20, 5), 2, 2);
    // Chalk work: axes, a curve tending to an asymptote, an arrow
    QPen chalk(QColor(240, 240, 228, 200), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(chalk);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(50, 200), QPointF(370, 200));
    p.drawLine(QPointF(70, 216), QPointF(70, 40));
    p.drawLine(QPointF(370, 200), QPointF(360, 194));
    p.drawLine(QPointF(370, 200), QPointF(360, 206));
    // The height is 140 minus a term that shrinks as x grows: at x 102 the curve is near y 49.5,
    // at the last point, x 366, near 136.8. It approaches the dashed line at y 140 without
    // reaching it, and the 0.6 keeps the divisor positive.
    auto at = [](double x) {
        const double t = (x - 70) / 60.0;
        return QPointF(x, 200 - 60 - 80 / (t * t + 0.6));
    };
    QPainterPath curve(at(102));
    for (int i = 1; i <= 55; ++i) curve.lineTo(at(102 + i * 4.8));
    p.drawPath(curve);
    p.setPen(QPen(QColor(0xF2, 0xC6, 0x5B, 200), 2, Qt::DashLine));
    p.drawLine(QPointF(70, 140), QPointF(380, 140));
    return layer.done();
}

QImage door() {
    // The doorway spans (31, 33)-(167, 361) here, as the room places the opened leaf.
    Layer layer(196, 369);
    QPainter& p = layer.p;
    p.setBrush(QColor(0x4B, 0x3A, 0x2E));
    p.drawRect(QRectF(17, 20, 164, 347));   // frame
    p.setBrush(QColor(0x12, 0x0E, 0x0C));
    p.drawRect(QRectF(31, 33, 136, 328));   // the doorway
    p.setBrush(QColor(0x6F, 0x45, 0x2A));
    p.drawRect(QRectF(31, 33, 136, 328));   // the closed leaf
    p.setBrush(QColor(0x7E, 0x52, 0x33));
    p.drawRect(QRectF(46, 50, 106, 110));
    p.drawRect(QRectF(46, 180, 106, 160));
    // Knob and lock plate by the opening edge
    p.setBrush(QColor(0xE2, 0xB5, 0x4E));
    p.drawEllipse(QPointF(41, 206), 5, 5);
    p.setBrush(QColor(0x3A, 0x3A, 0x40));
    p.drawRoundedRect(QRectF(36, 218, 11, 20), 2, 2);
    // The green exit sign above
    p.setBrush(QColor(0x1F, 0x9D, 0x55));
    p.drawRoundedRect(QRectF(62, 2, 74, 16), 3, 3);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(78, 10), QPointF(118, 10));
    p.drawLine(QPointF(118, 10), QPointF(112, 6));
    p.drawLine(QPointF(118, 10), QPointF(112, 14));
    return layer.done();
}

QImage cabinet() {
    // Its two doors span (23, 18)-(195, 156) and meet at x 109; the bag sits at (26, 21, 168, 131).
    Layer layer(238, 261);
    QPainter& p = layer.p;
    p.setBrush(WOOD_DARK);
    p.drawRect(QRectF(8, 4, 222, 252));
    p.setBrush(WOOD);
    p.drawRect(QRectF(2, 0, 234, 10));
    p.setBrush(QColor(0x2A, 0x1F, 0x18));
    p.drawRect(QRectF(23, 18, 172, 138));
    p.setBrush(QColor(0x7A, 0x52, 0x34));
    p.drawRect(QRectF(23, 18, 86, 138));
    p.drawRect(QRectF(109, 18, 86, 138));
    // At alpha 70 the door colour shows through, which makes these panels look like glass.
    p.setBrush(QColor(0x9C, 0xB8, 0xC4, 70));
    p.drawRect(QRectF(33, 28, 66, 118));
    p.drawRect(QRectF(119, 28, 66, 118));
    // Two drawers below
    for (int i = 0; i < 2; ++i) {
        p.setBrush(QColor(0x74, 0x4C, 0x30));
        // Drawers repeat every 42 and are 36 high, which leaves a gap of 6 between them.
        p.drawRect(QRectF(23, 166 + i * 42, 172, 36));
        p.setBrush(METAL);
        p.drawRoundedRect(QRectF(94, 180 + i * 42, 30, 7), 3, 3);
    }
    return layer.done();
}

QImage terminal() {
    // The screen is (63, 22, 79, 55) here, where the room draws its glow.
    Layer layer(204, 226);
    QPainter& p = layer.p;
    p.setBrush(WOOD);
    p.drawRect(QRectF(12, 120, 180, 12));  // table top
    p.setBrush(WOOD_DARK);
    p.drawRect(QRectF(24, 132, 10, 92));
    p.drawRect(QRectF(170, 132, 10, 92));
    p.drawRect(QRectF(34, 180, 136, 8));
    p.setBrush(QColor(0x3C, 0x42, 0x4A));
    p.drawRoundedRect(QRectF(50, 10, 105, 80), 6, 6);  // monitor
    p.drawRect(QRectF(94, 90, 18, 20));
    p.drawRoundedRect(QRectF(72, 108, 62, 10), 3, 3);
    p.setBrush(QColor(0x0B, 0x2A, 0x33));
    p.drawRect(QRectF(63, 22, 79, 55));
    p.setPen(QPen(QColor(0x6E, 0xE6, 0xF0), 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath graph(QPointF(68, 66));
    for (int i = 1; i <= 34; ++i) {
        // u is 0 at x 103, near the middle of the screen, where the graph passes through y 50. The
        // divisor 1 + u^4 is at least 1, and the last x, 68 + 34 * 2.1 = 139.4, stays left of the
        // screen's edge at 142.
        const double x = 68 + i * 2.1, u = (x - 103) / 16.0;
        graph.lineTo(x, 50 + 14 * u * u * u / (1 + u * u * u * u) * 1.6 - 4 * u);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(graph);
    // Keyboard
    p.setPen(QPen(EDGE, 2));
    p.setBrush(QColor(0x55, 0x5C, 0x66));
    p.drawPolygon(QPolygonF({QPointF(58, 121), QPointF(148, 121), QPointF(154, 127), QPointF(52, 127)}));
    return layer.done();
}

QImage desk() {
    // The paper lies at (120, 32), (217, 19), (271, 56), (171, 73) on the desk top.
    Layer layer(356, 238);
    QPainter& p = layer.p;
    p.setBrush(WOOD_DARK);
    // The legs start at y 120, above the lower edge of the front board drawn after them, so that
    // board hides their tops.
    for (double x : {26.0, 318.0}) p.drawRect(QRectF(x, 120, 14, 116));
    p.setBrush(WOOD);
    // The top is 276 wide at the back and 352 at the front, which gives it perspective.
    p.drawPolygon(QPolygonF({QPointF(40, 4), QPointF(316, 4), QPointF(354, 96), QPointF(2, 96)}));
    p.setBrush(QColor(0x74, 0x4C, 0x30));
    p.drawRect(QRectF(2, 96, 352, 30));
    p.setBrush(QColor(0x66, 0x42, 0x2A));
    p.drawRect(QRectF(230, 126, 96, 78));
    p.setBrush(METAL);
    p.drawRoundedRect(QRectF(264, 160, 28, 7), 3, 3);
    // The sheet, a ruler and a pencil
    p.setBrush(QColor(0xEF, 0xE6, 0xCF));
    p.drawPolygon(QPolygonF({QPointF(120, 32), QPointF(217, 19), QPointF(271, 56), QPointF(171, 73)}));
    p.setPen(QPen(QColor(0x7A, 0x6A, 0x55), 1.5));
    p.drawLine(QPointF(146, 41), QPointF(208, 33));
    p.drawLine(QPointF(161, 53), QPointF(226, 44));
    p.setPen(QPen(EDGE, 1.5));
    p.setBrush(QColor(0xE8, 0xC5, 0x5A));
    p.drawPolygon(QPolygonF({QPointF(40, 60), QPointF(104, 50), QPointF(106, 58), QPointF(42, 68)}));
    p.setBrush(QColor(0xF2, 0x9A, 0x3A));
    p.drawPolygon(QPolygonF({QPointF(290, 30), QPointF(332, 64), QPointF(328, 68), QPointF(286, 34)}));
    return layer.done();
}

// Creates the target folder when it does not exist, then writes. A quality of -1 leaves the choice
// to Qt. A failure is reported and returned, so the caller can carry on with the other pictures.
bool save(const QImage& img, const QString& path, const char* format, int quality = -1) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (img.save(path, format, quality)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable while the application object is constructed, so it is set before
    // that, and only when the caller has not chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qalamiro-make-art DATA_DIR\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString runner = data + "/games/math_runner/assets/", room = data + "/games/escape_classroom/art/";
    // The result of each save is combined with &=, which does not short-circuit: after one failure
    // the remaining pictures are still written, and the exit code is 1.
    bool ok = true;
    for (int i = 0; i < 8; ++i)
        ok &= save(fox(POSES[i]).convertToFormat(QImage::Format_ARGB32), runner + QStringLiteral("fox_%1.png").arg(i), "PNG");
    // JPEG has no transparency, which suits the opaque banner; 90 is its quality.
    ok &= save(banner(), runner + "coastal_banner.jpg", "JPEG", 90);
    ok &= save(backdrop(), room + "layer_backdrop.png", "PNG");
    const std::pair<const char*, QImage> layers[] = {
        {"board", board()}, {"door", door()}, {"cabinet", cabinet()}, {"terminal", terminal()}, {"desk", desk()}};
    // The short names become file names such as layer_board.png. The layers are painted in
    // premultiplied form and converted to plain ARGB for the file.
    for (const auto& [name, img] : layers)
        ok &= save(img.convertToFormat(QImage::Format_ARGB32), room + "layer_" + name + ".png", "PNG");
    return ok ? 0 : 1;
}
