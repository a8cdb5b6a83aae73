/*
 * Draws one node of a tree view and keeps its look in step with its own state and that of its
 * prerequisites. resolve_previous links the node to siblings by name; when one of them emits
 * learned_changed, the node recomputes its unlocked flag, then its visibility, then emits
 * refresh_lines. The setters for the learned, chosen and important flags end in redraw_state,
 * which works out everything shown from the stored flags. A press changes no state here: it emits
 * try_learn with the node and leaves the decision to the listeners.
 */
#include "game/progression/tree_node.hpp"

#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/task.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/tree_circle.hpp"
#include "game/services.hpp"

namespace game {

namespace {

// A texture by resource path, or 0 when the path is empty, leaves the resources or has no file.
engine::TextureId loadable(std::string_view path) {
    if (path.empty()) return 0;
    const std::string full = engine::resource_path(path);
    if (full.empty() || !engine::file_exists(full)) return 0;
    return engine::textures().load(path);
}

// The icon sits inside the ring.
constexpr float ICON_INSET = 8.0f;

}  // namespace

TreeNode::TreeNode(std::string name) : engine::TextureButton(std::move(name)) {
    set_ignore_texture_size(true);
    set_custom_minimum_size({SIZE, SIZE});
    set_size({SIZE, SIZE});
    set_focus_mode(engine::FocusMode::None);
    ring_ = make_child<TreeCircle>("Circle");
    ring_->resize({SIZE, SIZE}, 0.0f);
    outer_ = make_child<TreeCircle>("Outer");
    outer_->resize({SIZE, SIZE}, 4.0f);
    outer_->set_visible(false);
    set_texture_normal(loadable(DEFAULT_ICON));
}

void TreeNode::enter_tree() {
    engine::TextureButton::enter_tree();
    resolve_previous();
}

void TreeNode::resolve_previous() {
    // The old links go first; otherwise a second call would leave two handlers running for each
    // change of a prerequisite.
    for (engine::Connection& c : previous_links_) c.disconnect();
    previous_links_.clear();
    previous_nodes.clear();
    if (engine::Node* parent = this->parent()) {
        for (const std::string& name : previous_nodes_paths) {
            auto* p = dynamic_cast<TreeNode*>(parent->find_child(name));
            // A node that named itself would have to be learned before it could unlock, so its own
            // name is skipped like a missing one.
            if (!p || p == this) continue;
            previous_nodes.push_back(p);
            previous_links_.push_back(p->learned_changed.connect(this, [this] {
                // Must run before update_visible, which reads unlocked_ when hide_locked is set.
                check_unlocked();
                update_visible();
                refresh_lines.emit();
            }));
        }
    }
    check_unlocked();
    refresh_lines.emit();
}

void TreeNode::check_unlocked() {
    // With no prerequisites the loop does not run and the node counts as unlocked.
    bool all = true;
    for (const TreeNode* p : previous_nodes) all = all && p->is_learned();
    unlocked_ = all;
}

void TreeNode::set_learned(bool b) {
    learned_ = b;
    // Always told, also without a change: the nodes that depend on this one follow at once.
    learned_changed.emit();
    redraw_state();
}

void TreeNode::set_choose(bool b) {
    choose_ = b;
    redraw_state();
}

void TreeNode::set_important(bool b) {
    important_ = b;
    redraw_state();
}

void TreeNode::show_node(const TreeResource::Slot& slot, bool learned, std::string_view default_icon) {
    engine::TextureId icon = loadable(slot.icon);
    if (!icon) icon = loadable(default_icon.empty() ? DEFAULT_ICON : default_icon);
    set_texture_normal(icon);
    queue_redraw();
    // Stored before the calls below, since redraw_state reads detail->infinite and update_visible
    // hides a node that has no detail.
    detail = slot;
    set_learned(learned);
    set_important(slot.important);
    learned_changed.emit();
    update_visible();
}

void TreeNode::update_visible() {
    bool shown = detail.has_value();
    if (shown && detail->unlock_ascension > 0 && !svc().test.test())
        shown = svc().ascensions.show_node(detail->unlock_ascension);
    // A learned node stays visible even if one of its prerequisites is not learned.
    if (shown && hide_locked && !unlocked_ && !learned_) shown = false;
    const bool changed = shown != is_visible();
    set_visible(shown);
    if (changed) refresh_lines.emit();
    if (!shown) return;
    // Only the latest request redraws: three calls within the delay take generations 1, 2 and 3,
    // and the first two find 3 when they wake and do nothing.
    const std::uint64_t generation = ++redraw_generation_;
    if (!is_inside_tree()) {
        redraw_state();  // nothing draws it yet: no reason to wait
        return;
    }
    engine::run(this, [this, generation]() -> engine::Task {
        co_await engine::wait(REDRAW_DELAY);
        if (generation == redraw_generation_) redraw_state();
    });
}

void TreeNode::redraw_state() {
    const bool hide_ring = hide_circle_for_mobile && svc().global.is_mobile();
    ring_->set_visible(!hide_ring);
    const engine::Color ring = important_ ? Colors::TREE_NODE_IMPORTANT : Colors::TREE_NODE_NORMAL;
    float alpha = learned_ ? ACTIVE_ALPHA : INACTIVE_ALPHA;
    bool outer = choose_;
    // An unlocked, affordable, unlearned node gets alpha 0.5 and the outer ring; one that is
    // locked and unlearned stays at 0.2. A learned node keeps 1.0 and gets the outer ring only if
    // it is infinite or chosen.
    if (unlocked_ && can_afford_) {
        if (learned_) {
            if (detail && detail->infinite) outer = true;
        } else {
            alpha = CAN_LEARN_ALPHA;
            outer = true;
        }
    }
    set_self_modulate(engine::colors::kWhite.with_alpha(alpha));
    ring_->set_modulate(ring.with_alpha(alpha));
    outer_->set_visible(outer);
    outer_->set_modulate(choose_ ? OUTER_CHOOSE : OUTER_NOT_CHOOSE);
}

void TreeNode::on_pressed() { try_learn.emit(this); }

void TreeNode::draw_control() {
    const engine::TextureId t = current_texture();
    if (!t) return;
    // At the 64 by 64 size set in the constructor, the icon fills 48 by 48 starting at (8, 8).
    draw_texture_rect_region(t, engine::Rect2({ICON_INSET, ICON_INSET}, size() - engine::Vec2{2 * ICON_INSET, 2 * ICON_INSET}),
                             {});
}

}  // namespace game
