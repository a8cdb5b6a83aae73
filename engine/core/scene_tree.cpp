#include "engine/core/scene_tree.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<ObjectRef>& free_queue() {
    static std::vector<ObjectRef> queue;
    return queue;
}

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->set_process_mode(ProcessMode::Pausable);
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    root_->propagate_exit();
    root_.reset();
    servers_.clear();
}

void SceneTree::set_paused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    paused_changed.emit(paused);
}

void SceneTree::set_time_scale(double scale) { time_scale_ = std::max(0.0, scale); }

void SceneTree::set_physics_ticks_per_second(int ticks) { physics_ticks_ = std::max(1, ticks); }

void SceneTree::on_node_entered(Node* n) {
    order_dirty_ = true;
    if (n->process_ || n->physics_process_) lists_dirty_ = true;
    node_added.emit(n);
}

void SceneTree::on_node_exiting(Node* n) {
    order_dirty_ = true;
    if (n->process_ || n->physics_process_) lists_dirty_ = true;
    node_removed.emit(n);
}

void SceneTree::on_group_added(Node* n, const std::string& group) {
    // A node joins a group once: it keeps its own list without repeats and enters the tree once.
    groups_[group].push_back(n);
}

void SceneTree::on_group_removed(Node* n, const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    // Members are listed in no order (nodes_in_group sorts them by tree order), so the last one
    // fills the gap. Searched from the end: the short-lived members of a big group (a wave's
    // monsters, its damage numbers) joined last.
    std::vector<Node*>& list = it->second;
    const auto found = std::find(list.rbegin(), list.rend(), n);
    if (found == list.rend()) return;
    *found = list.back();
    list.pop_back();
}

void SceneTree::rebuild_order() {
    if (!order_dirty_ && !lists_dirty_) return;
    order_dirty_ = lists_dirty_ = false;
    process_list_.clear();
    physics_list_.clear();
    // Kept between rebuilds: the order changes whenever a node comes or goes.
    std::vector<Node*>& procs = order_procs_;
    std::vector<Node*>& phys = order_phys_;
    std::vector<Node*>& stack = order_stack_;
    procs.clear();
    phys.clear();
    stack.clear();
    std::uint64_t counter = 0;
    // Iterative depth-first walk: deep trees must not overflow the stack.
    stack.push_back(root_.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->order_ = counter++;
        if (n->process_) procs.push_back(n);
        if (n->physics_process_) phys.push_back(n);
        for (std::size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
    }
    auto by_priority = [](const Node* a, const Node* b) {
        return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->order_ < b->order_;
    };
    // The walk order breaks every tie, so a plain sort gives the stable order without the
    // temporary buffer a stable sort asks for.
    std::sort(procs.begin(), procs.end(), by_priority);
    std::sort(phys.begin(), phys.end(), by_priority);
    for (Node* n : procs) process_list_.push_back(n->object_ref());
    for (Node* n : phys) physics_list_.push_back(n->object_ref());
}

std::uint64_t SceneTree::tree_order(const Node* n) {
    rebuild_order();
    return n->order_;
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) {
    auto it = groups_.find(std::string(group));
    if (it == groups_.end()) return {};
    rebuild_order();
    std::vector<Node*> out = it->second;
    std::sort(out.begin(), out.end(), [](const Node* a, const Node* b) { return a->order_ < b->order_; });
    return out;
}

Node* SceneTree::first_node_in_group(std::string_view group) {
    auto nodes = nodes_in_group(group);
    return nodes.empty() ? nullptr : nodes.front();
}

std::size_t SceneTree::group_size(std::string_view group) const {
    auto it = groups_.find(std::string(group));
    return it == groups_.end() ? 0 : it->second.size();
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node*)>& fn) {
    std::vector<ObjectRef> refs;
    for (Node* n : nodes_in_group(group)) refs.push_back(n->object_ref());
    for (const auto& r : refs)
        if (auto* n = static_cast<Node*>(r.get())) fn(n);
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    pending_scene_ = std::move(scene);
    scene_change_pending_ = true;
}

bool SceneTree::set_current_scene(Node* scene) {
    if (!scene || scene->parent() != root_.get()) return false;
    current_scene_ = scene;
    return true;
}

template <class F>
void SceneTree::walk(const std::vector<ObjectRef>& order, Walk& walk, F&& visit) {
    // A copy, as nodes come and go during the walk; the kept one unless a node steps the tree
    // itself in the middle of it, when the nested walk takes its own.
    std::vector<ObjectRef> nested;
    const bool outer = !walk.busy;
    std::vector<ObjectRef>& list = outer ? walk.kept : nested;
    walk.busy = true;
    list = order;
    for (const auto& r : list) {
        auto* n = static_cast<Node*>(r.get());
        if (n && n->tree_ == this && !n->queued_free_) visit(*n);
    }
    if (outer) walk.busy = false;
}

void SceneTree::physics_step(double delta) {
    in_physics_ = true;
    ++physics_frames_;
    physics_frame.emit();
    if (lists_dirty_) rebuild_order();
    walk(physics_list_, physics_walk_, [delta](Node& n) {
        if (n.physics_process_ && n.can_process()) n.run_physics_process(delta);
    });
    // By index: a server's step may add the first server of another kind.
    for (std::size_t i = 0; i < servers_.size(); ++i) servers_[i]->physics_step(*this, delta);
    in_physics_ = false;
}

void SceneTree::process_nodes(double delta) {
    process_frame.emit();
    if (lists_dirty_) rebuild_order();
    walk(process_list_, process_walk_, [delta](Node& n) {
        if (n.process_ && n.can_process()) n.run_process(delta);
    });
}

void SceneTree::step(double real_delta) {
    real_delta = std::clamp(real_delta, 0.0, max_frame_delta);
    real_delta_ = real_delta;
    game_delta_ = real_delta * time_scale_;
    real_time_ += real_delta;
    ++frames_;

    fps_window_ += real_delta;
    ++fps_frames_;
    if (fps_window_ >= 1.0) {
        fps_ = fps_frames_ / fps_window_;
        fps_window_ = 0.0;
        fps_frames_ = 0;
    }

    // Physics runs on game time, so a faster game runs more steps of the same length and the
    // outcome does not depend on the speed.
    if (!paused_) {
        game_time_ += game_delta_;
        const double step_len = physics_step_seconds();
        physics_accumulator_ += game_delta_;
        int steps = 0;
        while (physics_accumulator_ + 1e-9 >= step_len && steps < max_physics_steps) {
            physics_accumulator_ -= step_len;
            physics_step(step_len);
            ++steps;
        }
        if (steps == max_physics_steps) physics_accumulator_ = std::min(physics_accumulator_, step_len);
    }

    process_nodes(game_delta_);
    for (std::size_t i = 0; i < servers_.size(); ++i) servers_[i]->process_step(*this, game_delta_, real_delta);

    message_queue().flush();
    flush_frees();

    if (scene_change_pending_) {
        scene_change_pending_ = false;
        if (Node* old = current_scene_.get()) {
            if (old->parent_) old->parent_->remove_child(old);  // destroyed here
        }
        if (pending_scene_) current_scene_ = root_->add_child(std::move(pending_scene_));
        else current_scene_.reset();
        message_queue().flush();
        flush_frees();
    }
}

void SceneTree::run_for(double seconds, double frame) {
    for (double t = 0; t + 1e-9 < seconds; t += frame) step(frame);
}

void SceneTree::flush_frees() {
    // Freeing can queue more frees (exit hooks); keep going until nothing is left.
    for (int round = 0; round < 16 && !free_queue().empty(); ++round) {
        std::vector<ObjectRef> batch;
        batch.swap(free_queue());
        for (const auto& r : batch) {
            auto* n = static_cast<Node*>(r.get());
            if (!n || !n->queued_free_) continue;
            if (n == root_.get()) continue;
            if (n->parent_) {
                n->notify(kNotificationPredelete);
                n->parent_->remove_child(n);  // the returned owner drops here
            }
            // A queued node with no parent is owned by whoever took it out of the tree; it
            // stays marked so that owner (the pool, for one) can tell.
        }
    }
}

}  // namespace engine
