/*
 * Gives plain QObjects named data, callbacks, groups, pause modes and deferred deletion. Metadata,
 * groups and the queued mark are dynamic properties on the object; callbacks and modes sit in
 * static tables keyed by its address. Those tables drop an object's entry on its destroyed signal,
 * as a later object could get the same address. can_process() combines the modes with the global
 * pause flag, and walk() is the traversal behind subtree() and nodes_in_group().
 */
#include "engine/Node.h"

#include "engine/FrameClock.h"

#include <QHash>
#include <QPointer>

namespace Node {
namespace {

constexpr const char* kGroups = "_node_groups";
constexpr const char* kMode = "_node_process_mode";
constexpr const char* kQueued = "_node_queued_free";

bool g_tree_paused = false;

struct CallableTable {
    QHash<const QObject*, QHash<QString, std::function<void()>>> entries;
};
CallableTable& callables() {
    static CallableTable table;
    return table;
}

}  // namespace

void set_meta(QObject* node, const char* key, const QVariant& value) {
    if (node) node->setProperty(key, value);
}

QVariant get_meta(const QObject* node, const char* key, const QVariant& fallback) {
    if (!node) return fallback;
    QVariant v = node->property(key);
    return v.isValid() ? v : fallback;
}

bool has_meta(const QObject* node, const char* key) { return node && node->property(key).isValid(); }

void remove_meta(QObject* node, const char* key) {
    // Setting an invalid variant removes a dynamic property, so has_meta() is false afterwards.
    if (node) node->setProperty(key, QVariant());
}

void set_callable(QObject* node, const QString& key, std::function<void()> fn) {
    if (!node) return;
    auto& table = callables().entries;
    // Connects only when the node gets its first entry, so further keys add no more cleanup
    // handlers.
    if (!table.contains(node)) {
        QObject::connect(node, &QObject::destroyed, [node] { callables().entries.remove(node); });
    }
    table[node][key] = std::move(fn);
}

std::function<void()> get_callable(const QObject* node, const QString& key) {
    auto& table = callables().entries;
    auto it = table.constFind(node);
    if (it == table.constEnd()) return {};
    // Returns a copy, so a callback may replace or remove itself while it runs. An unknown key
    // gives an empty function.
    return it->value(key);
}

bool has_callable(const QObject* node, const QString& key) { return bool(get_callable(node, key)); }

void remove_callable(QObject* node, const QString& key) {
    auto it = callables().entries.find(node);
    // The node's inner table stays even when its last key goes, which keeps set_callable() from
    // connecting to destroyed again.
    if (it != callables().entries.end()) it->remove(key);
}

void add_to_group(QObject* node, const QString& group) {
    if (!node) return;
    QStringList groups = node->property(kGroups).toStringList();
    if (!groups.contains(group)) {
        groups.append(group);
        node->setProperty(kGroups, groups);
    }
}

void remove_from_group(QObject* node, const QString& group) {
    if (!node) return;
    QStringList groups = node->property(kGroups).toStringList();
    if (groups.removeAll(group) > 0) node->setProperty(kGroups, groups);
}

bool in_group(const QObject* node, const QString& group) {
    return node && node->property(kGroups).toStringList().contains(group);
}

std::vector<QObject*> nodes_in_group(QObject* subtree_root, const QString& group) {
    std::vector<QObject*> out;
    walk(subtree_root, [&](QObject* n) {
        if (in_group(n, group)) out.push_back(n);
    });
    return out;
}

// Modes live in a side table, not in properties: the per-frame gate checks every timer and tween
// up its parents each frame, and a hash lookup is several times cheaper than a property read.
QHash<const QObject*, ProcessMode>& modes() {
    static QHash<const QObject*, ProcessMode> table;
    return table;
}

void set_process_mode(QObject* node, ProcessMode mode) {
    if (!node) return;
    auto& table = modes();
    // Inherit is stored as no entry, which lets can_process() skip the walk up the parents while
    // the table is empty.
    if (mode == ProcessMode::Inherit) {
        table.remove(node);
        return;
    }
    // The property outlasts the table entry: going from Always to Inherit and back to Always
    // connects to destroyed once, not twice.
    if (!table.contains(node) && !node->property(kMode).toBool()) {
        node->setProperty(kMode, true);
        QObject::connect(node, &QObject::destroyed, [node] { modes().remove(node); });
    }
    table.insert(node, mode);
}

ProcessMode process_mode(const QObject* node) {
    return modes().value(node, ProcessMode::Inherit);
}

// The nearest mode that is not Inherit decides. With the tree paused, a Pausable child of an
// Always parent stops, while an Always child of a Disabled parent runs.
bool can_process(const QObject* node) {
    const auto& table = modes();
    if (table.isEmpty()) return !g_tree_paused;
    for (const QObject* n = node; n; n = n->parent()) {
        auto it = table.constFind(n);
        switch (it == table.constEnd() ? ProcessMode::Inherit : *it) {
        case ProcessMode::Inherit: continue;
        case ProcessMode::Disabled: return false;
        case ProcessMode::Always: return true;
        case ProcessMode::Pausable: return !g_tree_paused;
        case ProcessMode::WhenPaused: return g_tree_paused;
        }
    }
    // With no mode set up to the root, the node behaves as Pausable.
    return !g_tree_paused;
}

void set_tree_paused(bool paused) { g_tree_paused = paused; }
bool tree_paused() { return g_tree_paused; }

void queue_free(QObject* node) {
    if (!node || node->property(kQueued).toBool()) return;
    node->setProperty(kQueued, true);
    // The node may die before the deferred call, for instance with its parent; the guard is then
    // null and deleting it does nothing.
    QPointer<QObject> guard(node);
    FrameClock::instance().call_deferred(nullptr, [guard] { delete guard.data(); });
}

// Looks at the node's own mark only: a child of a queued node gives false.
bool is_queued_for_deletion(const QObject* node) { return node && node->property(kQueued).toBool(); }

void walk(QObject* root, const std::function<void(QObject*)>& visit) {
    if (!root) return;
    visit(root);
    // Copy: a visitor may reparent or create children.
    const QObjectList kids = root->children();
    // The copy holds plain pointers, so a visitor must not delete a sibling still to be visited.
    // Children added while root itself was visited are included; those added to it later are not.
    for (QObject* kid : kids) walk(kid, visit);
}

std::vector<QObject*> subtree(QObject* root) {
    std::vector<QObject*> out;
    walk(root, [&](QObject* n) { out.push_back(n); });
    return out;
}

// A node counts as its own ancestor; a null on either side gives false.
bool is_ancestor_of(const QObject* ancestor, const QObject* node) {
    for (const QObject* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

QObject* child(QObject* parent, const QString& name_or_path) {
    QObject* cur = parent;
    // Each part names a direct child of the one before, so "a/b" is b inside a. Empty parts are
    // skipped: "a//b" means the same, and an empty path ends at parent and returns null.
    for (const QString& part : name_or_path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!cur) return nullptr;
        cur = cur->findChild<QObject*>(part, Qt::FindDirectChildrenOnly);
    }
    return cur == parent ? nullptr : cur;
}

}  // namespace Node
