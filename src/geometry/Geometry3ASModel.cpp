/*
 * Turns a lab's state into the numbers, text rows and verdicts shown for it. clean builds a state
 * from JSON on top of defaults, metrics picks one calculation by lab id and fills a LabMetrics
 * with named values, and both readings and evaluate look those values up by name. A metric name is
 * therefore a contract between the calculation, the rows and the checks in the challenge data.
 * Flags such as `valid` travel beside the numbers and say when a number has no meaning. No state
 * is kept between calls, and an id that matches no branch is treated as `complex`.
 */
#include "geometry/Geometry3ASModel.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

using nlohmann::json;

namespace {

constexpr double PI = 3.14159265358979323846;

// Angles are in degrees in the state, the metrics and the limits; they become radians only at the
// calls to the trigonometric functions.
double deg(double radians) { return radians * 180.0 / PI; }
double rad(double degrees) { return degrees * PI / 180.0; }
double len(QPointF v) { return std::hypot(v.x(), v.y()); }
double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double len3(const LabVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Fills each %s in order, and a part that is missing becomes empty text. Inserted parts are not
// scanned again, so a percent sign inside one stays as it is. The format is read byte by byte as
// Latin-1, which is why the Arabic rows are built with QStringLiteral instead.
QString arg(const char* format, const QStringList& parts) {
    QString out;
    int at = 0;
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            out += parts.value(at++);
            ++c;
        } else {
            out += QChar::fromLatin1(*c);
        }
    }
    return out;
}

void metrics_complex(const LabState& s, LabMetrics& m) {
    const QPointF z = Geometry3ASModel::point(s, QStringLiteral("M"));
    const double mod = len(z);
    double a = deg(std::atan2(z.y(), z.x()));
    // atan2 returns −π for a negative real part with an imaginary part of negative zero. Moving
    // −180 to 180 gives that direction a single value.
    if (a <= -180.0) a += 360.0;  // (−180, 180]
    const QPointF square = Geometry3ASModel::mul(z, z);
    m.flag("valid", true);
    m.real("re", z.x());
    m.real("im", z.y());
    m.real("mod", mod);
    m.real("mod2", z.x() * z.x() + z.y() * z.y());
    m.real("arg", a);
    // atan2 still returns a number at the origin, where the argument does not exist, so readers
    // must test this flag before using `arg`.
    m.flag("arg_valid", mod > 0.001);
    m.real("square_re", square.x());
    m.real("square_im", square.y());
}

// Computes z' = az + b with a given in polar form by k and the angle. With the defaults k = 1,
// 60°, b = 1 and z = 2 + i, a is about 0.5 + 0.866i and z' is about 1.134 + 2.232i.
void metrics_transform(const LabState& s, LabMetrics& m) {
    const QPointF z = Geometry3ASModel::point(s, QStringLiteral("M"));
    const double k = s.param(QStringLiteral("k")), angle = s.param(QStringLiteral("angle"));
    const QPointF a(k * std::cos(rad(angle)), k * std::sin(rad(angle)));
    const QPointF b(s.param(QStringLiteral("bx")), s.param(QStringLiteral("by")));
    const QPointF q = Geometry3ASModel::mul(a, z) + b;
    const QPointF one_minus_a = QPointF(1.0, 0.0) - a;
    // This is |1 − a|, the divisor's size in ω = b / (1 − a). Near zero there is no single fixed
    // point, so `translation` is set instead of `center_valid`; that case includes the identity,
    // where b = 0.
    const double gap = len(one_minus_a);
    m.flag("valid", true);
    m.real("re", z.x());
    m.real("im", z.y());
    m.real("k", k);
    m.real("angle", angle);
    m.real("bx", b.x());
    m.real("by", b.y());
    m.point("Q", q);
    m.real("qx", q.x());
    m.real("qy", q.y());
    m.real("qmod", len(q));
    m.real("a_re", a.x());
    m.real("a_im", a.y());
    m.flag("center_valid", gap > 0.001);
    m.flag("translation", gap <= 0.001);
    // For the default state this gives about 0.5 + 0.866i. The point is stored even when
    // `center_valid` is false, so it must be read together with that flag.
    m.point("center", Geometry3ASModel::divide(b, one_minus_a));  // the fixed point: aω + b = ω
}

// The two errors are signed differences that reach zero on the circle about A and on the
// perpendicular bisector of [AB]. By default AM = √13 and r = 2, so `circle_error` is about 1.606,
// and with BM = √5 `bisector_error` is about 1.369, positive because M is nearer to B. A and B
// must be distinct for the lab to be valid.
void metrics_locus(const LabState& s, LabMetrics& m) {
    const QPointF a = Geometry3ASModel::point(s, QStringLiteral("A"));
    const QPointF b = Geometry3ASModel::point(s, QStringLiteral("B"));
    const QPointF p = Geometry3ASModel::point(s, QStringLiteral("M"));
    const double r = s.param(QStringLiteral("r"));
    const double da = len(p - a), db = len(p - b), ab = len(b - a);
    m.flag("valid", ab > 0.001);
    m.real("da", da);
    m.real("db", db);
    m.real("ab", ab);
    m.real("ax", a.x());
    m.real("ay", a.y());
    m.real("bx", b.x());
    m.real("by", b.y());
    m.real("mx", p.x());
    m.real("my", p.y());
    m.real("radius", r);
    m.real("circle_error", da - r);
    m.real("bisector_error", da - db);
}

// Works with u = AB and v = AC. The default points give u = (3, 1) and v = (1, 4), hence a dot
// product of 7, a determinant of 11 and an area of 5.5. Collinear points are still valid, with
// area 0; only a side from A of almost no length is not.
void metrics_vectors(const LabState& s, LabMetrics& m) {
    const QPointF a = Geometry3ASModel::point(s, QStringLiteral("A"));
    const QPointF u = Geometry3ASModel::point(s, QStringLiteral("B")) - a;
    const QPointF v = Geometry3ASModel::point(s, QStringLiteral("C")) - a;
    const double nu = len(u), nv = len(v), d = dot(u, v);
    const double det = u.x() * v.y() - u.y() * v.x();
    const bool valid = nu > 0.001 && nv > 0.001;
    // Rounding can push the cosine of parallel vectors just past 1 or −1, where acos returns NaN,
    // so it is clamped first. The result is unsigned, from 0 to 180; the sign of `det` carries the
    // orientation.
    const double angle = valid ? deg(std::acos(std::clamp(d / (nu * nv), -1.0, 1.0))) : 0.0;
    const bool has_u = nu > 0.001;
    m.flag("valid", valid);
    m.real("dot", d);
    m.real("det", det);
    m.real("nu", nu);
    m.real("nv", nv);
    m.real("angle", angle);
    m.real("area", std::abs(det) / 2.0);
    m.real("sum_x", u.x() + v.x());
    m.real("sum_y", u.y() + v.y());
    m.point("U", u);
    m.point("V", v);
    m.point("D", a + u + v);                                 // ABDC is a parallelogram
    // The factor d / |u|² is 7 / 10 by default, which puts H at (1.1, −0.3). When A and B coincide
    // there is no line to project on, and H stays at A rather than dividing by zero.
    m.point("H", has_u ? a + u * (d / (nu * nu)) : a);       // the foot from C on (AB)
    // Signed length of the projection of v along u, about 2.214 by default and negative when the
    // angle at A is obtuse.
    m.real("projection", has_u ? d / nu : 0.0);
}

void metrics_circle(const LabState& s, LabMetrics& m) {
    const double theta = s.param(QStringLiteral("theta"));
    const double c = std::cos(rad(theta)), sn = std::sin(rad(theta));
    // The cosine computed for 90° is a tiny non-zero number, so an exact comparison with zero
    // would let a huge tangent through. The stored 0 in that case is a filler, to be read only
    // with `tan_valid`.
    const bool tan_valid = std::abs(c) > 0.0001;
    m.flag("valid", true);
    m.real("theta", theta);
    m.real("cos", c);
    m.real("sin", sn);
    m.flag("tan_valid", tan_valid);
    m.real("tan", tan_valid ? sn / c : 0.0);
    m.real("identity", c * c + sn * sn);
    m.point("P", QPointF(c, sn));
}

// The plane is n·X = d. By default n = (1, 1, 1), d = 2 and M = (2, 1, 3), so the residual is 4,
// the distance is 4/√3, about 2.309, and H is about (0.667, −0.333, 1.667), whose coordinates add
// up to 2 again.
void metrics_space(const LabState& s, LabMetrics& m) {
    const LabVec3 n{s.param(QStringLiteral("nx")), s.param(QStringLiteral("ny")), s.param(QStringLiteral("nz"))};
    const LabVec3 p{s.param(QStringLiteral("mx")), s.param(QStringLiteral("my")), s.param(QStringLiteral("mz"))};
    const double d = s.param(QStringLiteral("d"));
    const double norm = len3(n);
    const bool valid = norm > 0.001;
    // The residual is not a distance until it is divided by |n|: doubling n and d doubles it while
    // the plane stays the same. Its sign tells the side of the plane, and `signed` keeps that
    // sign.
    const double residual = n.x * p.x + n.y * p.y + n.z * p.z - d;
    // H = M − n·(n·M − d)/|n|², the orthogonal projection of M on the plane.
    const double t = valid ? residual / (norm * norm) : 0.0;
    // With a zero normal t is 0, so H falls on M and no division takes place.
    const LabVec3 h{p.x - n.x * t, p.y - n.y * t, p.z - n.z * t};
    m.flag("valid", valid);
    m.point("normal", n);
    m.point("M", p);
    m.real("residual", residual);
    m.point("H", h);
    m.real("distance", valid ? std::abs(residual) / norm : 0.0);
    m.real("signed", valid ? residual / norm : 0.0);
    m.real("norm", norm);
    m.real("hx", h.x);
    m.real("hy", h.y);
    m.real("hz", h.z);
    m.real("mx", p.x);
    m.real("my", p.y);
    m.real("mz", p.z);
    m.real("nx", n.x);
    m.real("ny", n.y);
    m.real("nz", n.z);
    m.real("d", d);
}

// The sign before a 2D or 3D value: "=" only when every part is shown exactly.
QString sign2(QPointF v) { return Geometry3ASModel::eq2(v.x(), v.y()); }

QStringList readings_complex(const LabMetrics& m) {
    using M = Geometry3ASModel;
    const double re = m.value("re"), im = m.value("im");
    QStringList rows;
    rows << arg("$z%s%s$", {M::eq2(re, im), M::complex_source(re, im)});
    rows << arg("$|z|%s%s,\\quad |z|^2%s%s$", {M::eq(m.value("mod")), M::fmt(m.value("mod")), M::eq(m.value("mod2")),
                                                M::fmt(m.value("mod2"))});
    // The conjugate changes only the sign of the imaginary part, so the exactness test made on z
    // holds for it too.
    rows << arg("$\\overline{z}%s%s$", {M::eq2(re, im), M::complex_source(re, -im)});
    const double sr = m.value("square_re"), si = m.value("square_im");
    rows << arg("$z^2%s%s$", {M::eq2(sr, si), M::complex_source(sr, si)});
    if (m.is("arg_valid"))
        rows << arg("$\\arg(z)%s%s^\\circ$", {M::eq(m.value("arg")), M::fmt(m.value("arg"))});
    else
        rows << QStringLiteral("عمدة الصفر غير معرّفة؛ حرّك النقطة بعيدًا عن المبدأ.");
    return rows;
}

QStringList readings_transform(const LabMetrics& m) {
    using M = Geometry3ASModel;
    QStringList rows{QStringLiteral("$z'=az+b$")};
    auto complex_row = [&rows](const char* format, double x, double y) {
        rows << arg(format, {M::eq2(x, y), M::complex_source(x, y)});
    };
    complex_row("$a%s%s$", m.value("a_re"), m.value("a_im"));
    complex_row("$b%s%s$", m.value("bx"), m.value("by"));
    complex_row("$z'%s%s$", m.value("qx"), m.value("qy"));
    rows << arg("$|a|%s%s,\\quad\\theta%s%s^\\circ$",
                {M::eq(m.value("k")), M::fmt(m.value("k")), M::eq(m.value("angle")), M::fmt(m.value("angle"))});
    // The centre is written only when it is unique; otherwise a sentence covers both the
    // translation and the identity.
    if (m.is("center_valid")) {
        const QPointF c = m.point2("center");
        rows << arg("$\\omega=\\frac{b}{1-a}%s%s$", {sign2(c), M::complex_source(c.x(), c.y())});
    } else {
        rows << QStringLiteral("إذا كان a=1: انسحاب عندما b غير منعدم، والهوية عندما b=0؛ لا مركز وحيدًا.");
    }
    // When k is 0 the map sends every point to b. The centre row above still appears, since 1 − a
    // is then 1 and ω equals b.
    if (m.value("k") < 0.001)
        rows << QStringLiteral("عندما a=0 تُرسل جميع النقاط إلى b؛ ليس هذا تشابهًا مباشرًا غير منعدم.");
    return rows;
}

QStringList readings_locus(const LabMetrics& m) {
    using M = Geometry3ASModel;
    const double da = m.value("da"), db = m.value("db");
    return {arg("$AM%s%s,\\quad BM%s%s$", {M::eq(da), M::fmt(da), M::eq(db), M::fmt(db)}),
            arg("$AM-r%s%s$", {M::eq(m.value("circle_error")), M::fmt(m.value("circle_error"))}),
            arg("$AM-BM%s%s$", {M::eq(m.value("bisector_error")), M::fmt(m.value("bisector_error"))}),
            QStringLiteral("على الدائرة عندما AM=r. على المنصف العمودي عندما AM=BM.")};
}

QStringList readings_vectors(const LabMetrics& m) {
    using M = Geometry3ASModel;
    const QPointF u = m.point2("U"), v = m.point2("V");
    QStringList rows{arg("$u=\\overrightarrow{AB}%s%s$", {sign2(u), M::pair(u)}),
                     arg("$v=\\overrightarrow{AC}%s%s$", {sign2(v), M::pair(v)}),
                     arg("$u\\cdot v%s%s,\\quad\\det(u,v)%s%s$",
                         {M::eq(m.value("dot")), M::fmt(m.value("dot")), M::eq(m.value("det")), M::fmt(m.value("det"))}),
                     arg("$\\|u\\|%s%s,\\quad\\|v\\|%s%s$",
                         {M::eq(m.value("nu")), M::fmt(m.value("nu")), M::eq(m.value("nv")), M::fmt(m.value("nv"))}),
                     arg("$\\mathcal{A}_{ABC}%s%s$", {M::eq(m.value("area")), M::fmt(m.value("area"))})};
    // The angle and the foot need two non-zero vectors. The rows before this remain meaningful
    // without them.
    if (m.is("valid")) {
        const QPointF h = m.point2("H");
        rows << arg("$\\theta%s%s^\\circ,\\quad H%s%s$", {M::eq(m.value("angle")), M::fmt(m.value("angle")), sign2(h), M::pair(h)});
    }
    return rows;
}

QStringList readings_circle(const LabMetrics& m) {
    using M = Geometry3ASModel;
    const double theta = m.value("theta");
    const double thousandths = theta * 1000.0;
    // radians_source rounds to thousandths of a degree, so the fraction of π may follow an equals
    // sign only when the angle is a whole number of thousandths. 35° gives exactly 7π/36, while
    // 35.1234° gets the approximate sign.
    const bool exact = M::eq(theta) == QLatin1String("=") && std::abs(thousandths - std::round(thousandths)) <= 0.001;
    QStringList rows{arg("$\\theta%s%s^\\circ%s%s$", {M::eq(theta), M::fmt(theta), exact ? QStringLiteral("=") : QStringLiteral("\\approx"),
                                                       M::radians_source(theta)}),
                     M::trig_source(theta, 0), M::trig_source(theta, 1)};
    if (m.is("tan_valid"))
        rows << arg("$\\tan\\theta%s%s$", {M::eq(m.value("tan")), M::fmt(m.value("tan"))});
    else
        rows << QStringLiteral("الظل غير معرّف هنا لأن جيب التمام منعدم.");
    rows << QStringLiteral("$\\cos^2\\theta+\\sin^2\\theta=1$");
    return rows;
}

QStringList readings_space(const LabMetrics& m) {
    using M = Geometry3ASModel;
    const LabVec3 n = m.point3("normal"), p = m.point3("M");
    QStringList rows{arg("$n%s%s,\\quad d%s%s$", {M::eq3(n), M::triple(n), M::eq(m.value("d")), M::fmt(m.value("d"))}),
                     arg("$M%s%s$", {M::eq3(p), M::triple(p)})};
    // Without a normal there is no plane, so the residual, distance and H are left out; readings
    // then adds the degenerate note.
    if (m.is("valid")) {
        const LabVec3 h = m.point3("H");
        rows << arg("$n\\cdot M-d%s%s$", {M::eq(m.value("residual")), M::fmt(m.value("residual"))});
        rows << arg("$d(M,P)%s%s$", {M::eq(m.value("distance")), M::fmt(m.value("distance"))});
        rows << arg("$H%s%s$", {M::eq3(h), M::triple(h)});
    }
    return rows;
}

// The type test must run first, because get<double>() throws on a string or an object.
bool finite_number(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

// A linear search in which the first match wins. A name the state lacks gives the fallback, so a
// state from another lab yields numbers rather than a failure.
double LabState::param(const QString& key, double fallback) const {
    for (const auto& [name, value] : p)
        if (name == key) return value;
    return fallback;
}

// Null means no such metric. The pointer refers into this object's entries, so it must not outlive
// them or be kept while more are added.
const LabMetric* LabMetrics::find(std::string_view key) const {
    for (const auto& [name, metric] : _entries)
        if (name == key) return &metric;
    return nullptr;
}

// A point asked for as a number gives 0.0, the same as a missing key; use find to tell these cases
// from a real zero.
double LabMetrics::value(std::string_view key) const {
    const LabMetric* m = find(key);
    return m && (m->kind == LabMetric::Real || m->kind == LabMetric::Flag) ? m->x : 0.0;
}

QPointF LabMetrics::point2(std::string_view key) const {
    const LabMetric* m = find(key);
    return m ? QPointF(m->x, m->y) : QPointF();
}

LabVec3 LabMetrics::point3(std::string_view key) const {
    const LabMetric* m = find(key);
    return m ? LabVec3{m->x, m->y, m->z} : LabVec3{};
}

// These ids are also the keys of the packaged data and of the saved progress, so renaming one
// detaches it from both.
const QStringList& Geometry3ASModel::IDS() {
    static const QStringList ids{QStringLiteral("complex"), QStringLiteral("transform"), QStringLiteral("locus"),
                                 QStringLiteral("vectors"), QStringLiteral("circle"),    QStringLiteral("space")};
    return ids;
}

// Defines which points and parameters a lab has, not just their starting values: clean fills in
// the names listed here and no others. A new parameter must be added here before it can be loaded.
LabState Geometry3ASModel::defaults(const QString& id) {
    LabState s;
    auto pt = [&s](const char* name, double x, double y) { s.points.emplace_back(QString::fromLatin1(name), QPointF(x, y)); };
    auto par = [&s](const char* name, double v) { s.p.emplace_back(QString::fromLatin1(name), v); };
    if (id == QLatin1String("transform")) {
        pt("M", 2, 1);
        par("k", 1), par("angle", 60), par("bx", 1), par("by", 0);
    } else if (id == QLatin1String("locus")) {
        pt("A", -2, 0), pt("B", 2, 0), pt("M", 1, 2);
        par("r", 2);
    } else if (id == QLatin1String("vectors")) {
        pt("A", -1, -1), pt("B", 2, 0), pt("C", 0, 3);
    } else if (id == QLatin1String("circle")) {
        par("theta", 35);
    } else if (id == QLatin1String("space")) {
        par("mx", 2), par("my", 1), par("mz", 3), par("nx", 1), par("ny", 1), par("nz", 1), par("d", 2);
        par("yaw", 35), par("pitch", 25);
    } else {
        pt("M", 2, 1);
    }
    return s;
}

// A missing point reads as the origin, which cannot be told apart from a point placed there.
QPointF Geometry3ASModel::point(const LabState& state, const QString& key) {
    for (const auto& [name, value] : state.points)
        if (name == key) return value;
    return {};
}

QPointF Geometry3ASModel::mul(QPointF a, QPointF b) {
    return {a.x() * b.x() - a.y() * b.y(), a.x() * b.y() + a.y() * b.x()};
}

// The cutoff is on |b|², so it stands for |b| of 0.0001. It lies below the 0.001 used for
// `center_valid`, so a centre flagged as valid has really been divided and is not the zero
// returned here.
QPointF Geometry3ASModel::divide(QPointF a, QPointF b) {
    const double n = b.x() * b.x() + b.y() * b.y();
    if (n <= 1e-8) return {};
    // a / b = a·conj(b) / |b|²
    return {(a.x() * b.x() + a.y() * b.y()) / n, (a.y() * b.x() - a.x() * b.y()) / n};
}

// clean clamps parameters to these bounds. Names not listed, such as bx or nx, share the
// coordinate range, so a new parameter with another range needs its own line.
std::pair<double, double> Geometry3ASModel::limits(const QString& key) {
    if (key == QLatin1String("angle") || key == QLatin1String("theta") || key == QLatin1String("yaw")) return {-360.0, 360.0};
    if (key == QLatin1String("pitch")) return {-65.0, 65.0};
    if (key == QLatin1String("k")) return {0.0, 2.0};
    if (key == QLatin1String("r")) return {0.5, 4.0};
    if (key == QLatin1String("d")) return {-6.0, 6.0};
    return {-COORD_LIMIT, COORD_LIMIT};
}

// Starts from the defaults and replaces one value at a time, so damaged input costs only the value
// it touches. Unknown names are ignored, and numbers out of range are clamped, not refused: a
// saved k of 5 becomes 2.
LabState Geometry3ASModel::clean(const QString& id, const json& input) {
    LabState s = defaults(id);
    if (!input.is_object()) return s;
    if (auto points = input.find("points"); points != input.end() && points->is_object()) {
        for (auto& [name, value] : s.points) {
            auto it = points->find(name.toStdString());
            // Both coordinates must be usable before either is taken, so a point never mixes a
            // saved coordinate with a default one.
            if (it == points->end() || !it->is_array() || it->size() != 2 || !finite_number((*it)[0]) || !finite_number((*it)[1]))
                continue;
            value = QPointF(std::clamp((*it)[0].get<double>(), -COORD_LIMIT, COORD_LIMIT),
                            std::clamp((*it)[1].get<double>(), -COORD_LIMIT, COORD_LIMIT));
        }
    }
    if (auto params = input.find("p"); params != input.end() && params->is_object()) {
        for (auto& [name, value] : s.p) {
            auto it = params->find(name.toStdString());
            if (it == params->end() || !finite_number(*it)) continue;
            const auto [low, high] = limits(name);
            value = std::clamp(it->get<double>(), low, high);
        }
    }
    return s;
}

LabMetrics Geometry3ASModel::metrics(const QString& id, const LabState& state) {
    LabMetrics m;
    if (id == QLatin1String("transform")) metrics_transform(state, m);
    else if (id == QLatin1String("locus")) metrics_locus(state, m);
    else if (id == QLatin1String("vectors")) metrics_vectors(state, m);
    else if (id == QLatin1String("circle")) metrics_circle(state, m);
    else if (id == QLatin1String("space")) metrics_space(state, m);
    else metrics_complex(state, m);
    return m;
}

// Every check must hold, and the first that fails or is malformed ends the test with false.
// Nothing is met while the figure is degenerate, even if a filler value happens to equal the
// target.
bool Geometry3ASModel::evaluate(const json& challenge, const LabMetrics& metrics) {
    if (!metrics.is("valid")) return false;
    // A challenge without a list of checks is damaged: it is never met, rather than met by nothing.
    const auto checks = challenge.is_object() ? challenge.find("checks") : challenge.end();
    if (!challenge.is_object() || checks == challenge.end() || !checks->is_array()) return false;
    for (const json& check : *checks) {
        if (!check.is_object()) return false;
        const auto key = check.find("key");
        const auto target = check.find("target");
        if (key == check.end() || !key->is_string() || target == check.end() || !finite_number(*target)) return false;
        const std::string name = key->get<std::string>();
        const LabMetric* metric = metrics.find(name);
        // Points have no single error to hold to a tolerance.
        if (!metric || metric->kind == LabMetric::Point2 || metric->kind == LabMetric::Point3) return false;
        // Both metrics hold an ordinary number when they are undefined. At a right angle `tan` is
        // stored as 0, so without this line a target of 0 would be met there.
        if ((name == "arg" && !metrics.is("arg_valid")) || (name == "tan" && !metrics.is("tan_valid"))) return false;
        double error = metric->x - target->get<double>();
        // Angles that differ by full turns count as equal. For a value of 179 and a target of −179
        // the raw error is 358; adding 180 gives 538, the remainder is 178, and taking 180 away
        // leaves −2.
        if (name == "arg" || name == "theta" || name == "angle") {
            error = std::fmod(error + 180.0, 360.0);  // wrapped into [−180, 180)
            // fmod keeps the sign of its first operand, so a negative remainder is moved up by a
            // turn. A raw error of −358 gives −178, then 182, then 2.
            if (error < 0) error += 360.0;
            error -= 180.0;
        }
        const auto tol = check.find("tol");
        const double tolerance = tol != check.end() && finite_number(*tol) ? tol->get<double>() : DEFAULT_TOL;
        // An error equal to the tolerance still passes. A missing or non-numeric `tol` has been
        // replaced by DEFAULT_TOL.
        if (std::abs(error) > tolerance) return false;
    }
    return true;
}

QString Geometry3ASModel::fmt(double v) {
    if (std::abs(v) < 0.0005) v = 0.0;
    QString s = QString::asprintf("%.2f", v);
    // Two decimals leave at most two zeros to remove, and the point goes last: 10.00 becomes 10,
    // and the zero before the point is kept. 2.50 becomes 2.5.
    if (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString Geometry3ASModel::pair(QPointF v) { return QStringLiteral("(%1, %2)").arg(fmt(v.x()), fmt(v.y())); }

QString Geometry3ASModel::triple(const LabVec3& v) {
    return QStringLiteral("(%1, %2, %3)").arg(fmt(v.x), fmt(v.y), fmt(v.z));
}

// Reads the shown text back and compares it with the value, so the sign follows what fmt really
// prints. 2.5 gets an equals sign; a third is shown as 0.33 and gets the approximate one.
QString Geometry3ASModel::eq(double v) {
    return std::abs(v - fmt(v).toDouble()) <= 0.000001 ? QStringLiteral("=") : QStringLiteral("\\approx");
}

QString Geometry3ASModel::eq2(double x, double y) {
    return eq(x) == QLatin1String("=") && eq(y) == QLatin1String("=") ? QStringLiteral("=") : QStringLiteral("\\approx");
}

QString Geometry3ASModel::eq3(const LabVec3& v) {
    return eq2(v.x, v.y) == QLatin1String("=") && eq(v.z) == QLatin1String("=") ? QStringLiteral("=")
                                                                                  : QStringLiteral("\\approx");
}

// The metrics are computed once and shared by all the rows. The degenerate note comes last, after
// whatever rows the lab could still give.
QStringList Geometry3ASModel::readings(const QString& id, const LabState& state) {
    const LabMetrics m = metrics(id, state);
    QStringList rows;
    if (id == QLatin1String("transform")) rows = readings_transform(m);
    else if (id == QLatin1String("locus")) rows = readings_locus(m);
    else if (id == QLatin1String("vectors")) rows = readings_vectors(m);
    else if (id == QLatin1String("circle")) rows = readings_circle(m);
    else if (id == QLatin1String("space")) rows = readings_space(m);
    else rows = readings_complex(m);
    if (!m.is("valid")) rows << DEGENERATE;
    return rows;
}

// Leaves out a zero part and a coefficient of 1: (2, −1) gives 2-i and (0, −1) gives -i. The sign
// is written separately, so the imaginary part is formatted from its absolute value.
QString Geometry3ASModel::complex_source(double re, double im) {
    if (std::abs(im) < 0.0005) return fmt(re);
    const QString imaginary = std::abs(std::abs(im) - 1.0) < 0.0005 ? QStringLiteral("i") : fmt(std::abs(im)) + QLatin1Char('i');
    if (std::abs(re) < 0.0005) return (im < 0 ? QStringLiteral("-") : QString()) + imaginary;
    return fmt(re) + (im < 0 ? QLatin1Char('-') : QLatin1Char('+')) + imaginary;
}

QString Geometry3ASModel::radians_source(double degrees) {
    // Beyond what a thousandth count can hold exactly, only an approximation makes sense.
    if (!std::isfinite(degrees) || std::abs(degrees) > 1e12) return fmt(rad(degrees));
    // Counts thousandths of a degree so that the fraction of π reduces in whole numbers, 180000
    // being one π. 60° is 60000/180000, or π/3, and 360° has denominator 1 and gives 2π.
    long long n = std::llround(degrees * 1000.0);
    // Zero returns early because it would otherwise be written as 0π.
    if (n == 0) return QStringLiteral("0");
    const QString sign = n < 0 ? QStringLiteral("-") : QString();
    n = std::abs(n);
    const long long g = std::gcd(n, 180000LL);
    const long long num = n / g, den = 180000LL / g;
    const QString top = sign + (num == 1 ? QString() : QString::number(num)) + QStringLiteral("\\pi");
    return den == 1 ? top : QStringLiteral("\\frac{%1}{%2}").arg(top).arg(den);
}

// Gives an exact value for the sixteen angles of the table and a two-decimal approximation for the
// rest, so 35° has a cosine of 0.82. Index 0 means cosine and any other index means sine.
QString Geometry3ASModel::trig_source(double degrees, int index) {
    struct Exact {
        int n;
        const char* cos;
        const char* sin;
    };
    static const Exact table[] = {
        {0, "1", "0"},
        {30, "\\frac{\\sqrt3}{2}", "\\frac12"},
        {45, "\\frac{\\sqrt2}{2}", "\\frac{\\sqrt2}{2}"},
        {60, "\\frac12", "\\frac{\\sqrt3}{2}"},
        {90, "0", "1"},
        {120, "-\\frac12", "\\frac{\\sqrt3}{2}"},
        {135, "-\\frac{\\sqrt2}{2}", "\\frac{\\sqrt2}{2}"},
        {150, "-\\frac{\\sqrt3}{2}", "\\frac12"},
        {180, "-1", "0"},
        {210, "-\\frac{\\sqrt3}{2}", "-\\frac12"},
        {225, "-\\frac{\\sqrt2}{2}", "-\\frac{\\sqrt2}{2}"},
        {240, "-\\frac12", "-\\frac{\\sqrt3}{2}"},
        {270, "0", "-1"},
        {300, "\\frac12", "-\\frac{\\sqrt3}{2}"},
        {315, "\\frac{\\sqrt2}{2}", "-\\frac{\\sqrt2}{2}"},
        {330, "\\frac{\\sqrt3}{2}", "-\\frac12"},
    };
    const QString function = index == 0 ? QStringLiteral("\\cos") : QStringLiteral("\\sin");
    const double whole = std::round(degrees);
    // The size bound keeps the cast to long long in range, and the finite test keeps NaN and
    // infinity away from it.
    if (std::isfinite(degrees) && std::abs(degrees - whole) <= 0.00001 && std::abs(whole) < 1e15) {
        long long n = static_cast<long long>(whole) % 360;
        // The remainder of a negative number is negative or zero in C++, so −30 becomes 330 and
        // finds its row in the table.
        if (n < 0) n += 360;
        for (const Exact& e : table)
            if (e.n == n)
                return QStringLiteral("$%1\\theta=%2$").arg(function, QString::fromLatin1(index == 0 ? e.cos : e.sin));
    }
    const double value = index == 0 ? std::cos(rad(degrees)) : std::sin(rad(degrees));
    return QStringLiteral("$%1\\theta\\approx%2$").arg(function, fmt(value));
}

QString Geometry3ASModel::metric_title(const QString& key) {
    static const QHash<QString, QString> titles{
        {QStringLiteral("dot"), QStringLiteral("الجداء السلمي")},
        {QStringLiteral("det"), QStringLiteral("المحدد")},
        {QStringLiteral("nu"), QStringLiteral("طول u")},
        {QStringLiteral("nv"), QStringLiteral("طول v")},
        {QStringLiteral("angle"), QStringLiteral("الزاوية")},
        {QStringLiteral("theta"), QStringLiteral("الزاوية")},
        {QStringLiteral("area"), QStringLiteral("المساحة")},
        {QStringLiteral("arg"), QStringLiteral("العمدة")},
        {QStringLiteral("mod"), QStringLiteral("المعيار")},
        {QStringLiteral("circle_error"), QStringLiteral("فرق AM−r")},
        {QStringLiteral("bisector_error"), QStringLiteral("فرق AM−BM")},
        {QStringLiteral("radius"), QStringLiteral("نصف القطر")},
        {QStringLiteral("projection"), QStringLiteral("الإسقاط الموجه")},
        {QStringLiteral("distance"), QStringLiteral("المسافة")},
        {QStringLiteral("signed"), QStringLiteral("البعد الموجه")},
    };
    // A key without a title is returned unchanged, so a metric missing from the table shows its
    // raw name.
    return titles.value(key, key);
}
