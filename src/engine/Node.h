#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// Helpers that give every QObject the node ideas the app relies on: metadata, groups, processing
// modes, end-of-frame destruction and walks over a subtree.
namespace Node {

enum class ProcessMode { Inherit = 0, Pausable = 1, WhenPaused = 2, Always = 3, Disabled = 4 };

// Metadata: plain values live in dynamic properties; callables in a side table cleared on destroy.
void set_meta(QObject* node, const char* key, const QVariant& value);
QVariant get_meta(const QObject* node, const char* key, const QVariant& fallback = {});
bool has_meta(const QObject* node, const char* key);
void remove_meta(QObject* node, const char* key);
void set_callable(QObject* node, const QString& key, std::function<void()> fn);
std::function<void()> get_callable(const QObject* node, const QString& key);  // empty when none
bool has_callable(const QObject* node, const QString& key);
void remove_callable(QObject* node, const QString& key);

// Groups.
void add_to_group(QObject* node, const QString& group);
void remove_from_group(QObject* node, const QString& group);
bool in_group(const QObject* node, const QString& group);
std::vector<QObject*> nodes_in_group(QObject* subtree, const QString& group);

// Processing: a node processes when the first mode other than Inherit up its parents allows it
// (the tree root counts as Pausable).
void set_process_mode(QObject* node, ProcessMode mode);
ProcessMode process_mode(const QObject* node);
bool can_process(const QObject* node);
void set_tree_paused(bool paused);
bool tree_paused();

// Destroys the node at the end of the frame; until then it counts as "about to be destroyed".
void queue_free(QObject* node);
bool is_queued_for_deletion(const QObject* node);

// Depth-first pre-order over the node and its descendants, children in their order.
void walk(QObject* root, const std::function<void(QObject*)>& visit);
std::vector<QObject*> subtree(QObject* root);
bool is_ancestor_of(const QObject* ancestor, const QObject* node);

// A direct child by name, or a path of names separated by '/'.
QObject* child(QObject* parent, const QString& name_or_path);

}  // namespace Node
