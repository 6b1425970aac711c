// The 3AS geometry studio's lab file against the lab model, and the runner's and escape room's
// packaged pictures against the sizes their views draw them at.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "geometry/Geometry3ASModel.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ContentCheck {

namespace {

using nlohmann::json;

// Lab findings carry this same path as their file name, so a message points at the file that was
// read.
const QString LABS_FILE = QStringLiteral("games/geometry_interactive/geometry_3as.json");

// The type test comes first because get<double>() throws on a JSON text or null. Whole numbers
// pass as well as decimals.
bool finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The keys of a partial state that `clean` drops or changes (unknown, malformed or out of range).
QStringList dropped_keys(const QString& lab, const json& state) {
    // The state goes through `clean` once, then each entry given is looked for in the result. An
    // entry counts as kept only when its name is still there with its value unchanged. If p.k is
    // given as 9 and comes back as 5, "p.k" is listed.
    QStringList out;
    // A preset without a state arrives here as null, so `clean` is handed nothing but objects.
    if (!state.is_object()) return {QStringLiteral("the state is not an object")};
    const LabState kept = Geometry3ASModel::clean(lab, state);
    // Only the groups "points" and "p" are compared entry by entry. Another group, or one of these
    // two that is not an object, is listed whole by its name.
    for (auto g = state.begin(); g != state.end(); ++g) {
        const std::string& group = g.key();
        if ((group != "points" && group != "p") || !g->is_object()) {
            out << QString::fromStdString(group);
            continue;
        }
        // The two groups compare differently: QPointF's == allows a tiny rounding difference,
        // while a parameter must come back as exactly the same double. A malformed point, such as
        // an array of three numbers, never sets `same` and is therefore listed.
        for (auto e = g->begin(); e != g->end(); ++e) {
            const QString key = QString::fromStdString(e.key());
            const json& v = e.value();
            bool same = false;
            if (group == "points") {
                for (const auto& [n, pt] : kept.points)
                    if (n == key && v.is_array() && v.size() == 2 && finite(v[0]) && finite(v[1]))
                        same = pt == QPointF(v[0].get<double>(), v[1].get<double>());
            } else {
                for (const auto& [n, x] : kept.p)
                    if (n == key && finite(v)) same = x == v.get<double>();
            }
            if (!same) out << QString::fromStdString(group + "." + e.key());
        }
    }
    return out;
}

// Walks one lab at a time and appends to the caller's report, so one run can list many findings.
// Both members are references, so the report and the witnesses must outlive the checker. Witnesses
// are looked up by lab id, then by challenge id, and each one is a partial state.
struct LabChecker {
    Report& report;
    const json& witnesses;

    void fault(const QString& card, const QString& message) { report.findings.push_back({LABS_FILE, card, message}); }

    void maths(const QString& card, const char* key, const QString& text) {
        for (const QString& p : tex_problems(text)) fault(card, QString("%1: %2").arg(key, p));
    }
    // A picker item or a plain line, drawn as it is.
    void plain(const QString& card, const char* key, const QString& text) {
        if (text.contains('$') || text.contains('\\')) fault(card, QString("%1 is shown plain but holds TeX").arg(key));
    }
    // The text at `key`, a fault when missing or empty.
    QString text(const json& o, const char* key, const QString& card) {
        // A missing text is reported here and comes back empty, so callers can pass the result
        // straight on without a test of their own.
        const auto it = o.find(key);
        if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) {
            fault(card, QString("%1 missing or not a text").arg(key));
            return {};
        }
        return QString::fromStdString(it->get<std::string>());
    }

    void lab(const QString& id, const json& body) {
        if (!body.is_object()) return fault(id, "the lab is not an object");
        plain(id, "title", text(body, "title", id));
        plain(id, "subtitle", text(body, "subtitle", id));
        for (const char* key : {"idea", "formula", "trap"}) maths(id, key, text(body, key, id));

        const auto presets = body.find("presets");
        // A list of the wrong length gives one finding and its presets are not walked. With three
        // to five, each preset is checked on its own and a bad one does not stop the rest.
        if (presets == body.end() || !presets->is_array() || presets->size() < 3 || presets->size() > 5)
            fault(id, "presets: three to five expected");
        else
            for (const json& preset : *presets) {
                const QString where = id + " preset";
                if (!preset.is_object()) {
                    fault(where, "a preset is not an object");
                    continue;
                }
                plain(where, "label", text(preset, "label", where));
                // A preset must survive `clean` untouched, otherwise choosing it would show
                // something else than the file says.
                for (const QString& k : dropped_keys(id, preset.value("state", json())))
                    fault(where, "clean drops or changes " + k);
            }

        const auto challenges = body.find("challenges");
        // Nothing below can run without the array, so the lab ends here. A wrong count, by
        // contrast, is reported and the walk goes on.
        if (challenges == body.end() || !challenges->is_array()) return fault(id, "challenges missing");
        if (challenges->size() != 10)
            fault(id, QString("ten challenges expected, %1 found").arg(challenges->size()));
        // The default state is measured once for the whole lab. Its metrics serve two purposes
        // below: they tell which check keys exist and of what kind, and whether a challenge is
        // already solved at the start.
        const LabState defaults = Geometry3ASModel::defaults(id);
        const LabMetrics default_metrics = Geometry3ASModel::metrics(id, defaults);
        // Witnesses that are not an object count as an empty set, so each challenge that gets that
        // far is reported as having no witness instead of the lookup throwing.
        const json lab_witnesses = witnesses.is_object() ? witnesses.value(id.toStdString(), json::object()) : json::object();
        QSet<QString> ids;
        for (const json& c : *challenges) {
            if (!c.is_object()) {
                fault(id, "a challenge is not an object");
                continue;
            }
            // An id may be a text or a whole number, and both become the same kind of text. The
            // number 7 and the text "7" therefore clash as repeated ids, and a numeric id finds
            // its witness under "7".
            const json& raw = c.value("id", json());
            const QString cid = raw.is_string() ? QString::fromStdString(raw.get<std::string>())
                                : raw.is_number_integer() ? QString::number(raw.get<long long>())
                                                          : QString();
            if (cid.isEmpty()) {
                fault(id, "a challenge without a text or whole-number id");
                continue;
            }
            if (ids.contains(cid)) fault(cid, "repeated challenge id");
            ids.insert(cid);
            plain(cid, "title", text(c, "title", cid));
            plain(cid, "difficulty", text(c, "difficulty", cid));
            for (const char* key : {"prompt", "hint", "why"}) maths(cid, key, text(c, key, cid));

            const auto checks = c.find("checks");
            // Without checks there is nothing to evaluate, so the default state and witness tests
            // are skipped for this challenge.
            if (checks == c.end() || !checks->is_array() || checks->empty()) {
                fault(cid, "checks missing or empty");
                continue;
            }
            for (const json& check : *checks) {
                const auto k = check.is_object() ? check.find("key") : check.end();
                // A check that is not an object, or whose key is not a text, gives an empty key
                // here instead of an exception.
                const std::string key = check.is_object() && k != check.end() && k->is_string() ? k->get<std::string>() : std::string();
                const LabMetric* metric = default_metrics.find(key);
                // A key must name a measure the lab really produces, and one of kind Real or Flag,
                // since the target it is held against is a number.
                if (!metric || (metric->kind != LabMetric::Real && metric->kind != LabMetric::Flag))
                    fault(cid, QString("check key \"%1\" is not a number or flag measure of the lab").arg(QString::fromStdString(key)));
                // The object test must stay on the left: value() throws on anything but an object.
                // A missing target reads as null, which `finite` refuses.
                if (!check.is_object() || !finite(check.value("target", json())))
                    fault(cid, "check target missing or not a number");
                // The tolerance is optional, so leaving it out is no finding. When present it must
                // be above zero: 0 and -0.1 are both refused.
                if (check.is_object() && check.contains("tol") && (!finite(check["tol"]) || check["tol"].get<double>() <= 0))
                    fault(cid, "check tol not a positive number");
            }
            // A challenge the default state meets would be won before the pupil moves anything.
            if (Geometry3ASModel::evaluate(c, default_metrics)) fault(cid, "already met by the lab's default state");
            const auto witness = lab_witnesses.find(cid.toStdString());
            if (witness == lab_witnesses.end()) {
                fault(cid, "no witness state");
                continue;
            }
            // The witness proves that the challenge can be solved. Entries lost to `clean` are
            // reported first, then the cleaned state is measured and evaluated, so values the lab
            // would not accept cannot count as a solution.
            for (const QString& k : dropped_keys(id, *witness)) fault(cid, "the witness loses " + k + " to clean");
            if (!Geometry3ASModel::evaluate(c, Geometry3ASModel::metrics(id, Geometry3ASModel::clean(id, *witness))))
                fault(cid, "no witness meets the challenge");
        }
    }
};

}  // namespace

// Reads the lab file once and hands each lab to one LabChecker. `present` separates a file that is
// absent from one that is there but is not a JSON object.
void check_geometry_labs(Report& report, const json& witnesses) {
    bool present = false;
    const json doc = packaged_json(LABS_FILE, &present);
    if (!doc.is_object()) {
        report.findings.push_back({LABS_FILE, {}, present ? "not a JSON object" : "missing"});
        return;
    }
    LabChecker checker{report, witnesses};
    // The ids come from the model, not from the file, so a lab the file lacks is noticed.
    for (const QString& id : Geometry3ASModel::IDS()) {
        const auto it = doc.find(id.toStdString());
        if (it == doc.end()) checker.fault(id, "lab missing");
        else checker.lab(id, *it);
    }
}

// With an empty `dir` the pictures come from the packaged resources, otherwise from that folder on
// disk, under the same relative paths.
void check_art(Report& report, const QString& dir) {
    // Returns false both when the picture is absent and when its bytes do not decode, which is why
    // callers give one message for the two cases.
    auto load = [&](const QString& rel, QImage* img) {
        if (!dir.isEmpty()) return img->load(QDir(dir).filePath(rel));
        return Paths::packaged_exists(rel) && img->loadFromData(Paths::read_packaged(rel));
    };
    auto fault = [&](const QString& file, const QString& message) { report.findings.push_back({file, {}, message}); };

    // Starts empty and takes the size of the first frame that loads. If fox_0 is missing, fox_1
    // becomes the reference for the frames after it.
    QSize frame;
    for (int i = 0; i < 8; ++i) {
        const QString file = QStringLiteral("games/math_runner/assets/fox_%1.png").arg(i);
        QImage img;
        if (!load(file, &img)) {
            fault(file, "missing or not an image");
            continue;
        }
        // This looks at the pixel format only: the image must have an alpha channel.
        if (!img.hasAlphaChannel()) fault(file, "no transparent background");
        // About 200 px: the world draws the hero at 0.009 units a pixel.
        if (img.height() < 170 || img.height() > 230) fault(file, QString("%1 px high, about 200 expected").arg(img.height()));
        if (frame.isEmpty()) frame = img.size();
        else if (img.size() != frame) fault(file, "not the size of the other frames");
    }
    const QString banner = QStringLiteral("games/math_runner/assets/coastal_banner.jpg");
    QImage img;
    // Both sides are minimums, so 636 x 225 passes and 636 x 224 does not.
    if (!load(banner, &img)) fault(banner, "missing or not an image");
    else if (img.width() < 636 || img.height() < 225) fault(banner, "smaller than the lobby's 636 x 225 region");

    // The size each layer must have, and whether it needs an alpha channel. The backdrop is the
    // one layer that may be opaque.
    static const struct { const char* name; QSize size; bool alpha; } layers[] = {
        {"backdrop", {900, 660}, false}, {"board", {414, 268}, true},    {"door", {196, 369}, true},
        {"cabinet", {238, 261}, true},   {"terminal", {204, 226}, true}, {"desk", {356, 238}, true}};
    for (const auto& layer : layers) {
        const QString file = QStringLiteral("games/escape_classroom/art/layer_%1.png").arg(layer.name);
        if (!load(file, &img)) {
            fault(file, "missing or not an image");
            continue;
        }
        // Unlike the banner, a layer must match exactly, so a larger picture is a finding too.
        // Changing a rectangle in the room means changing the table above with it.
        if (img.size() != layer.size)
            fault(file, QString("%1 x %2, the room's rectangle is %3 x %4")
                            .arg(img.width()).arg(img.height()).arg(layer.size.width()).arg(layer.size.height()));
        if (layer.alpha && !img.hasAlphaChannel()) fault(file, "no transparency around the object");
    }
}

}  // namespace ContentCheck
