/*
 * Keeps the links between nodes and tells the owning SceneTree when they change. Adding a child
 * under a node in a tree makes two passes over the new branch: enter sets tree_ from the top down,
 * then ready works from the leaves up. Removal makes one exit pass, which clears tree_, before the
 * child is unlinked. Groups and processing flags stay on the node, so they can be set outside a
 * tree and take effect on entry.
 */
#include "engine/core/node.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {
std::uint64_t next_instance_id() {
    static std::uint64_t id = 0;
    return ++id;
}
}  // namespace

Node::Node() : Node(std::string{}) {}

Node::Node(std::string name) : name_(std::move(name)) {
    slot_ = object_registry::acquire(this);
    generation_ = object_registry::generation(slot_);
    instance_id_ = next_instance_id();
}

Node::~Node() {
    // Children go first, while the parent is still whole.
    children_.clear();
    // Released after the children, so handles to this node still resolve while they are destroyed.
    object_registry::release(slot_);
}

// The slot stays and only its generation moves on; the cached copy must follow, or new handles
// from object_ref() would already be stale. ready_done_ is left alone, so a recycled node does not
// run ready() again.
void Node::renew_identity() {
    generation_ = object_registry::bump(slot_);
    queued_free_ = false;
    on_notification(kNotificationRecycled);
}

void Node::set_name(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    renamed.emit();
}

Node* Node::add_child(std::unique_ptr<Node> child, int index) {
    if (!child || child->parent_) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
    if (tree_) tree_->on_order_changed();
    if (tree_) {
        // The whole branch enters before any of it becomes ready, so ready() can count on its
        // children being in the tree.
        raw->propagate_enter(tree_);
        raw->propagate_ready();
    }
    on_child_order_changed();
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Exit runs while the child is still linked, so its hooks can use parent() and path().
    if (tree_) child->propagate_exit();
    // Find it again: exit hooks may have moved siblings around.
    it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    // An exit hook may have removed the child itself; whoever did that owns it now.
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    if (tree_) tree_->on_order_changed();
    on_child_order_changed();
    return owned;
}

std::unique_ptr<Node> Node::detach() { return parent_ ? parent_->remove_child(this) : nullptr; }

// The index counts positions after the child is taken out: in [a, b, c], moving a to 1 gives [b,
// a, c]. Negative or too large values mean the end. No enter or exit hooks run.
void Node::move_child(Node* child, int index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
    children_.insert(children_.begin() + index, std::move(owned));
    structure_changed();
    on_child_order_changed();
}

int Node::index() const {
    if (!parent_) return -1;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Direct children are all checked before any branch is searched, so a near match beats a deeper
// one under an earlier sibling.
Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    if (recursive)
        for (const auto& c : children_)
            if (Node* found = c->find_child(name, true)) return found;
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (path.starts_with('/')) {
        if (!tree_) return nullptr;
        at = tree_->root();
        path.remove_prefix(1);
        // "/root/..." names the root itself first
        std::string_view first = path.substr(0, path.find('/'));
        if (first != at->name_) return nullptr;
        path.remove_prefix(first.size());
        if (path.starts_with('/')) path.remove_prefix(1);
    }
    // Empty parts and "." are skipped, so "a//b" equals "a/b" and an empty path gives the starting
    // node. A missing name or a step above the root makes the result null.
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part == "..") {
            at = at->parent_;
        } else if (!part.empty() && part != ".") {
            at = at->find_child(part);
        }
        // Without this stop, npos + 1 would wrap to 0 and the last part would be read again.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(at);
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

std::string Node::path() const {
    if (!parent_) return "/" + name_;
    return parent_->path() + "/" + name_;
}

void Node::queue_free() {
    if (queued_free_) return;
    queued_free_ = true;
    // The queue holds a handle, not a pointer, so a node destroyed or recycled before the flush is
    // skipped there.
    free_queue().push_back(object_ref());
}

void Node::set_process(bool on) {
    if (process_ == on) return;
    process_ = on;
    structure_changed();
}

void Node::set_physics_process(bool on) {
    if (physics_process_ == on) return;
    physics_process_ = on;
    structure_changed();
}

void Node::set_process_priority(int p) {
    if (priority_ == p) return;
    priority_ = p;
    structure_changed();
}

void Node::set_process_mode(ProcessMode m) { process_mode_ = m; }

// The nearest explicit mode decides, starting with the node itself: an Inherit child of an Always
// popup keeps running even under a Pausable root.
bool Node::can_process() const {
    if (!tree_ || !tree_->paused()) return true;
    for (const Node* n = this; n; n = n->parent_) {
        if (n->process_mode_ == ProcessMode::Always) return true;
        if (n->process_mode_ == ProcessMode::Pausable) return false;
    }
    return false;
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    groups_.push_back(group);
    if (tree_) tree_->on_group_added(this, group);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    groups_.erase(it);
    if (tree_) tree_->on_group_removed(this, group);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    tree->on_node_entered(this);
    for (const auto& g : groups_) tree->on_group_added(this, g);
    on_notification(kNotificationEnterTree);
    enter_tree();
    tree_entered.emit();
    // Children may be added or removed by the hooks; walk by handle.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        // A child added by a hook has already entered through add_child, as tree_ was set by then;
        // this check stops it entering twice.
        if (c->tree_ != tree) c->propagate_enter(tree);
    }
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    // The flag survives leaving the tree, so a node added again skips ready(). Its children are
    // visited first regardless, since some may be new.
    if (!tree_ || ready_done_) return;
    ready_done_ = true;
    on_notification(kNotificationReady);
    ready();
    ready_signal.emit();
}

void Node::propagate_exit() {
    SceneTree* tree = tree_;
    if (!tree) return;
    tree_exiting.emit();
    for (std::size_t i = children_.size(); i-- > 0;) children_[i]->propagate_exit();
    exit_tree();
    on_notification(kNotificationExitTree);
    for (const auto& g : groups_) tree->on_group_removed(this, g);
    tree->on_node_exiting(this);
    // Cleared only after the hooks and group removal, which still need the tree; tree_exited
    // handlers see a node already outside. groups_ is kept, so entering again rejoins them.
    tree_ = nullptr;
    tree_exited.emit();
}

void Node::structure_changed() {
    if (tree_) tree_->on_structure_changed();
}

}  // namespace engine
