#pragma once
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class SceneTree;
class Node;

// A non-owning handle to a node that answers "is it still there" safely after the node is freed
// or recycled.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(const T* node) : ref_(node ? node->object_ref() : ObjectRef{}) {}  // NOLINT(google-explicit-constructor)
    T* get() const { return static_cast<T*>(static_cast<Node*>(ref_.get())); }
    // Only on a live node: a stale handle stops a debug build here rather than giving null.
    T* operator->() const {
        T* node = get();
        assert(node && "stale Weak handle dereferenced");
        return node;
    }
    T& operator*() const { return *operator->(); }
    bool valid() const { return ref_.valid(); }
    explicit operator bool() const { return valid(); }
    void reset() { ref_ = {}; }
    ObjectRef ref() const { return ref_; }
    friend bool operator==(const Weak&, const Weak&) = default;

private:
    ObjectRef ref_;
};

// How a node behaves while the tree is paused.
enum class ProcessMode {
    Inherit,   // as the parent (a root with Inherit stops when paused)
    Pausable,  // stops while the tree is paused
    Always,    // keeps running while the tree is paused (popups, the hub)
};

// Notifications that reach every node through on_notification.
enum Notification : int {
    kNotificationEnterTree = 10,
    kNotificationExitTree = 11,
    kNotificationReady = 13,
    kNotificationPaused = 14,
    kNotificationUnpaused = 15,
    kNotificationVisibilityChanged = 30,
    kNotificationPredelete = 1,
    kNotificationRecycled = 40,
};

class Node {
public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity
    ObjectRef object_ref() const { return {slot_, generation_}; }
    std::uint64_t instance_id() const { return instance_id_; }
    // A recycled node starts a new life: handles, receiver connections and coroutines bound to
    // it before this call all read as stale afterwards.
    void renew_identity();

    const std::string& name() const { return name_; }
    void set_name(std::string name);

    // Tree structure. A parent owns its children; a removed child is owned by the caller.
    Node* parent() const { return parent_; }
    Node* add_child(std::unique_ptr<Node> child, int index = -1);
    template <class T>
    T* add(std::unique_ptr<T> child, int index = -1) {
        return static_cast<T*>(add_child(std::move(child), index));
    }
    template <class T, class... A>
    T* make_child(A&&... args) {
        return add(std::make_unique<T>(std::forward<A>(args)...));
    }
    std::unique_ptr<Node> remove_child(Node* child);
    std::unique_ptr<Node> detach();  // remove from the parent; the caller owns the result
    void move_child(Node* child, int index);
    int index() const;  // position among the parent's children, -1 without a parent
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* find_child(std::string_view name, bool recursive = false) const;
    // Paths: "a/b/c", "../sibling", "/root/a" (absolute from the tree's root).
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    bool is_ancestor_of(const Node* other) const;
    std::string path() const;

    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* tree() const { return tree_; }
    bool is_ready() const { return ready_done_; }

    // End of frame freeing. A freed node is removed from its parent and deleted.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }

    // Processing
    void set_process(bool on);
    bool is_processing() const { return process_; }
    void set_physics_process(bool on);
    bool is_physics_processing() const { return physics_process_; }
    void set_process_priority(int p);
    int process_priority() const { return priority_; }
    void set_process_mode(ProcessMode m);
    ProcessMode process_mode() const { return process_mode_; }
    bool can_process() const;  // false while the tree is paused and this node stops then

    // Groups
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // Signals every node has
    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> tree_exited;
    Signal<> ready_signal;
    Signal<> renamed;

protected:
    // Hooks. enter_tree runs parent first; ready runs children first, once; exit_tree runs children
    // first.
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    virtual void process(double /*delta*/) {}
    virtual void physics_process(double /*delta*/) {}
    virtual void on_notification(int /*what*/) {}
    virtual void on_child_order_changed() {}

public:
    // Called by the engine.
    void notify(int what) { on_notification(what); }
    void run_process(double delta) { process(delta); }
    void run_physics_process(double delta) { physics_process(delta); }

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void structure_changed();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    SceneTree* tree_ = nullptr;
    std::vector<std::string> groups_;
    std::uint32_t slot_ = ObjectRef::kNoSlot;
    std::uint32_t generation_ = 0;
    std::uint64_t instance_id_ = 0;
    std::uint64_t order_ = 0;  // position in a depth-first walk of the tree
    int priority_ = 0;
    ProcessMode process_mode_ = ProcessMode::Inherit;
    bool process_ = false;
    bool physics_process_ = false;
    bool ready_done_ = false;
    bool queued_free_ = false;
};

}  // namespace engine
