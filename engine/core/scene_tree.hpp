#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class SceneTree;

// A per-frame service of the tree (collision areas, tweens, ...). Servers run in the order they
// were added, after the nodes of the same step.
class FrameServer {
public:
    virtual ~FrameServer() = default;
    virtual void physics_step(SceneTree& /*tree*/, double /*delta*/) {}
    virtual void process_step(SceneTree& /*tree*/, double /*game_delta*/, double /*real_delta*/) {}
};

// The node tree and its frame loop. One frame: physics steps at a fixed rate of game time, then
// per-frame processing, then deferred calls, then frees, then a pending scene change.
class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return root_.get(); }

    // Runs one frame of `real_delta` real seconds (capped at max_frame_delta).
    void step(double real_delta);
    // Steps frames of 1/60 s until `seconds` of real time have passed (tests, headless runs).
    void run_for(double seconds, double frame = 1.0 / 60.0);

    // Pause and speed
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    void set_time_scale(double scale);
    double time_scale() const { return time_scale_; }

    // Rates
    void set_physics_ticks_per_second(int ticks);
    int physics_ticks_per_second() const { return physics_ticks_; }
    double physics_step_seconds() const { return 1.0 / physics_ticks_; }
    void set_target_fps(int fps) { target_fps_ = fps; }
    int target_fps() const { return target_fps_; }
    double max_frame_delta = 0.25;
    int max_physics_steps = 32;

    // Clocks
    double frames_per_second() const { return fps_; }
    double seconds_since_start() const { return real_time_; }
    double game_time() const { return game_time_; }
    std::uint64_t frame_count() const { return frames_; }
    std::uint64_t physics_frame_count() const { return physics_frames_; }
    double process_delta() const { return game_delta_; }   // scaled seconds of this frame
    double real_delta() const { return real_delta_; }      // unscaled seconds of this frame
    bool in_physics_step() const { return in_physics_; }

    // Groups, in tree order
    std::vector<Node*> nodes_in_group(std::string_view group);
    Node* first_node_in_group(std::string_view group);
    void call_group(std::string_view group, const std::function<void(Node*)>& fn);
    std::size_t group_size(std::string_view group) const;

    // Scene switching: the current scene is the root's child that change_scene put there; the
    // swap happens at the end of the frame.
    void change_scene(std::unique_ptr<Node> scene);
    Node* current_scene() const { return current_scene_.get(); }
    // Makes a child of the root the current scene (one loaded in the background and added by
    // hand); anything else is refused with false.
    bool set_current_scene(Node* scene);

    // Servers
    template <class T>
    T& add_server(std::unique_ptr<T> server) {
        T& ref = *server;
        server_index_[std::type_index(typeid(T))] = server.get();
        servers_.push_back(std::move(server));
        return ref;
    }
    template <class T>
    T* server() const {
        auto it = server_index_.find(std::type_index(typeid(T)));
        return it == server_index_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // End-of-frame work
    void flush_frees();

    // Signals
    Signal<> physics_frame;  // before each physics step
    Signal<> process_frame;  // before each frame's processing
    Signal<bool> paused_changed;
    Signal<Node*> node_added;
    Signal<Node*> node_removed;

    // Engine-side hooks used by Node.
    void on_node_entered(Node* n);
    void on_node_exiting(Node* n);
    // Something changed what runs or in which order it runs (processing switched, a child moved).
    void on_structure_changed() { order_dirty_ = lists_dirty_ = true; }
    // A child came or went: the tree order numbers are stale, but the processing lists only when
    // a node that processes entered or left, which its own enter or exit tells.
    void on_order_changed() { order_dirty_ = true; }
    void on_group_added(Node* n, const std::string& group);
    void on_group_removed(Node* n, const std::string& group);
    std::uint64_t tree_order(const Node* n);

private:
    void rebuild_order();
    void physics_step(double delta);
    void process_nodes(double delta);
    // A list's copy being walked, kept between frames.
    struct Walk {
        std::vector<ObjectRef> kept;
        bool busy = false;
    };
    // Calls `visit` for each node of `order` still in this tree and not queued for freeing.
    template <class F>
    void walk(const std::vector<ObjectRef>& order, Walk& walk, F&& visit);

    std::unique_ptr<Node> root_;
    Weak<Node> current_scene_;
    std::unique_ptr<Node> pending_scene_;
    bool scene_change_pending_ = false;

    std::vector<std::unique_ptr<FrameServer>> servers_;
    std::unordered_map<std::type_index, FrameServer*> server_index_;

    std::unordered_map<std::string, std::vector<Node*>> groups_;
    std::vector<ObjectRef> process_list_;
    std::vector<ObjectRef> physics_list_;
    std::vector<Node*> order_procs_, order_phys_, order_stack_;  // rebuild_order's scratch
    Walk process_walk_, physics_walk_;
    bool order_dirty_ = true;
    // The processing lists need a rebuild. Nodes that never process (labels, sprites, a hit's
    // damage number) come and go every frame in a battle; rebuilding for them walked every node
    // of the tree each frame.
    bool lists_dirty_ = true;

    bool paused_ = false;
    bool in_physics_ = false;
    double time_scale_ = 1.0;
    int physics_ticks_ = 60;
    int target_fps_ = 60;
    double physics_accumulator_ = 0.0;
    double fps_ = 0.0;
    double fps_window_ = 0.0;
    int fps_frames_ = 0;
    double real_time_ = 0.0;
    double game_time_ = 0.0;
    double game_delta_ = 0.0;
    double real_delta_ = 0.0;
    std::uint64_t frames_ = 0;
    std::uint64_t physics_frames_ = 0;
};

// The free list that queue_free fills; flushed at the end of every frame of any tree.
std::vector<ObjectRef>& free_queue();

}  // namespace engine
