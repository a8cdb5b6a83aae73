/*
 * Hosts one SkillTree at a time and turns pointer input into its position and scale. set_boosts()
 * links a resource and rebuilds the tree; init_learned() then supplies the learned nodes and the
 * payment test. Input arrives in two ways: intercept_pointer() watches until a press has moved far
 * enough to be a drag, and gui_input() does the panning and the wheel zoom. Both share the
 * pressing and dragging flags. Pans, zooms and finished presses restart a short timer, and when it
 * fires the tree slides back into bounds.
 */
#include "game/progression/tree_holder.hpp"

#include <algorithm>

#include "engine/time/timer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/gui.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/free_later.hpp"
#include "game/progression/skill_tree.hpp"
#include "game/progression/tree_node.hpp"

namespace game {

namespace {

bool left_held(const engine::MouseMotionEvent& m) { return (m.button_mask & 1u) != 0; }

}  // namespace

TreeHolder::TreeHolder(std::string name) : engine::Control(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(engine::MouseFilter::Stop);
    set_opacity(0.0f);  // until the host first places the tree
    empty_ = make_child<engine::Control>("EmptySpace");
    empty_->set_mouse_filter(engine::MouseFilter::Pass);
    empty_->gui_input_signal.connect(this, [this](const engine::InputEvent& ev) {
        if (!takes_input()) return;
        const auto* b = ev.as<engine::MouseButtonEvent>();
        const auto* t = ev.as<engine::TouchEvent>();
        if ((b && b->button == engine::MouseButton::Left && b->pressed) || (t && t->index == 0 && t->pressed))
            hide_node_info.emit();
    });
    snap_ = make_child<engine::Timer>("SnapBack");
    snap_->set_one_shot(true);
    snap_->set_wait_time(SNAP_WAIT);
    snap_->timeout.connect(this, [this] { move_tree(); });
}

TreeHolder::~TreeHolder() = default;

void TreeHolder::enter_tree() {
    engine::Control::enter_tree();
    // A pinch is reported by the Gui rather than to one control, so the holder itself checks that
    // the midpoint lies on it, then converts that point to its own coordinates.
    engine::Gui::of(*engine::Node::tree()).pinched.connect(this, [this](float factor, engine::Vec2 mid) {
        if (!takes_input() || !screen_rect().has_point(mid)) return;
        zoom(factor, screen_to_local(mid));
    });
}

void TreeHolder::on_resized() {
    if (empty_->size().y <= 0.0f || empty_->size().x != size().x) empty_->set_size(size());
}

void TreeHolder::set_boosts(TreeResource* boosts, const Json* layout) {
    // The links to the previous resource go first; otherwise its signals would keep refreshing or
    // rebuilding the new tree.
    for (engine::Connection& c : boosts_links_) c.disconnect();
    boosts_links_.clear();
    boosts_ = boosts;
    own_layout_ = layout != nullptr;
    layout_ = layout ? *layout : Json();
    if (boosts_) {
        boosts_links_.push_back(boosts_->changed.connect(this, [this] {
            if (tree_) tree_->refresh(*boosts_, learned_, boosts_->type() == TreeResource::NORMAL);
        }));
        boosts_links_.push_back(boosts_->renew_tree.connect(this, [this] { rebuild(); }));
    }
    rebuild();
}

void TreeHolder::rebuild() {
    if (tree_) {
        // Freed at the end of the frame: a rebuild may run inside one of the old nodes' signals.
        free_later(tree_->detach());
        tree_ = nullptr;
    }
    // With no resource, or a type other than the two below, the old tree is gone and the holder
    // stays empty.
    if (!boosts_) return;
    const std::string& type = boosts_->type();
    if (type != TreeResource::NORMAL && type != TreeResource::GLOBAL) return;
    tree_ = make_child<SkillTree>("Tree");
    tree_->set_scale({static_cast<float>(scale_factor_), static_cast<float>(scale_factor_)});
    tree_->build(own_layout_ ? layout_ : SkillTree::layout(type));
    tree_->try_learn_signal.connect(this, [this](TreeNode* n) { try_learn.emit(n); });
    // The resource gets the node names before the refresh, which reads its slots.
    boosts_->init(tree_->all());
    tree_->refresh(*boosts_, {}, type == TreeResource::NORMAL);
    if (can_afford_) tree_->set_can_afford(can_afford_);
}

void TreeHolder::init_learned(const std::vector<std::string>& learned, std::function<bool(std::string_view)> can_afford) {
    // Both are kept even when no tree exists: the changed signal reads the learned list later, and
    // rebuild() hands the test to the next tree.
    learned_ = learned;
    can_afford_ = std::move(can_afford);
    if (!tree_ || !boosts_) return;
    tree_->refresh(*boosts_, learned_, boosts_->type() == TreeResource::NORMAL);
    tree_->set_can_afford(can_afford_);
}

void TreeHolder::show_default(std::string_view key) {
    if (TreeNode* n = find_tree_node(key)) tree_->try_learn(n);
}

TreeNode* TreeHolder::find_tree_node(std::string_view key) const { return tree_ ? tree_->node(key) : nullptr; }

int TreeHolder::node_count() const { return tree_ ? static_cast<int>(tree_->nodes().size()) : 0; }

void TreeHolder::unchoose_all() {
    if (tree_) tree_->unchoose_all();
}

engine::Vec2 TreeHolder::tree_position() const { return tree_ ? tree_->position() : engine::Vec2{}; }

void TreeHolder::move_on_start(engine::Vec2 pos, double scale) {
    if (scale > 0.0) {
        scale_factor_ = std::clamp(scale, MIN_SCALE, MAX_SCALE);
        if (tree_) tree_->set_scale({static_cast<float>(scale_factor_), static_cast<float>(scale_factor_)});
    }
    move_tree(true, pos);
    if (!shown_once_) {
        shown_once_ = true;
        fade_ = engine::create_tween(this);
        fade_->tween_property<float>([this](float a) { set_opacity(a); }, 0.0f, 1.0f, FADE_IN);
    }
}

engine::Vec2 TreeHolder::bounded_position() const {
    if (!tree_) return {};
    const engine::Rect2 r = tree_->tree_rect();
    const auto f = static_cast<float>(scale_factor_);
    const engine::Vec2 s = r.size * f, o = r.position * f, view = size(), now = tree_->position();
    // Works on one axis with a margin of 16. For a view of 800 and a tree 1000 wide at offset 0,
    // the span is 784 and the position may run from -216 to 16, so neither side leaves a wider
    // gap. A tree 200 wide has a span of 216 and may stand from 16 to 584, wholly in view.
    auto axis = [](float view, float s, float o, float at) {
        const float span = std::min(view - MARGIN, s + MARGIN);
        const float lo = span - s - o, hi = view - span - o;
        return std::clamp(at, std::min(lo, hi), std::max(lo, hi));
    };
    return {axis(view.x, s.x, o.x, now.x), axis(view.y, s.y, o.y, now.y)};
}

void TreeHolder::move_tree(bool change_start_position, engine::Vec2 pos) {
    if (!tree_) return;
    const engine::Vec2 to = change_start_position ? pos : bounded_position();
    const engine::Vec2 from = tree_->position();
    // The old slide ends before the comparison, so it can't carry the tree away when it already
    // stands at the target.
    if (slide_) slide_->kill();
    if (to.x == from.x && to.y == from.y) return;
    slide_ = engine::create_tween(this);
    slide_->tween_property<engine::Vec2>([this](engine::Vec2 p) { set_tree_position(p); }, from, to, SNAP_TIME)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::Out);
}

void TreeHolder::set_tree_position(engine::Vec2 pos) {
    tree_->set_position(pos);
    // Runs on every step of a slide as well as on pans and zooms.
    position_changed(pos);
}

void TreeHolder::pan(engine::Vec2 delta) {
    if (!tree_) return;
    // A running slide would overwrite the dragged position at its next step.
    if (slide_) slide_->kill();
    set_tree_position(tree_->position() + delta);
    restart_snap();
}

void TreeHolder::restart_snap() {
    if (snap_->is_inside_tree()) snap_->start(SNAP_WAIT);
}

void TreeHolder::set_scale_at(double scale, engine::Vec2 at) {
    if (!tree_) {
        scale_factor_ = scale;
        return;
    }
    // The layout point under the pointer stays under it.
    const engine::Vec2 layout_point = (at - tree_->position()) / static_cast<float>(scale_factor_);
    // Stored only now because the division above needs the old scale. With the tree at 100, scale
    // 0.5 and the pointer at 300, the layout point is 400; at scale 1 the tree moves to -100.
    scale_factor_ = scale;
    const auto f = static_cast<float>(scale);
    tree_->set_scale({f, f});
    set_tree_position(at - layout_point * f);
}

void TreeHolder::zoom(double factor, std::optional<engine::Vec2> at) {
    const double to = std::clamp(scale_factor_ * factor, MIN_SCALE, MAX_SCALE);
    // A wheel zoom still running would write its own scale over this one.
    if (zoom_tween_) zoom_tween_->kill();
    set_scale_at(to, at.value_or(size() / 2.0f));
    scale_changed(to);
    restart_snap();
}

void TreeHolder::stop_drag() {
    // When a release comes through both input methods, the second call finds the flags cleared and
    // leaves the timer alone.
    const bool was = dragging_ || pressing_;
    dragging_ = false;
    pressing_ = false;
    if (was) restart_snap();
}

bool TreeHolder::intercept_pointer(engine::Control* /*target*/, const engine::InputEvent& ev) {
    if (!takes_input()) return false;
    if (const auto* b = ev.as<engine::MouseButtonEvent>(); b && b->button == engine::MouseButton::Left) {
        if (b->pressed) {
            pressing_ = true;
            press_at_ = b->position;
        } else {
            stop_drag();
        }
        // Presses and releases are noted here but not claimed, so a node below can still get its
        // click.
        return false;
    }
    if (const auto* t = ev.as<engine::TouchEvent>(); t && t->index == 0) {
        if (t->pressed) {
            pressing_ = true;
            press_at_ = t->position;
        } else {
            stop_drag();
        }
        return false;
    }
    engine::Vec2 at;
    if (const auto* m = ev.as<engine::MouseMotionEvent>(); m && left_held(*m)) at = m->position;
    else if (const auto* d = ev.as<engine::DragEvent>(); d && d->index == 0) at = d->position;
    else return false;
    // Movement is measured in a straight line from the press point: 3 across and 4 down is 5, not
    // yet a drag; 6 across is one.
    if (!pressing_ || at.distance_to(press_at_) < DRAG_START) return false;
    dragging_ = true;
    return true;
}

void TreeHolder::gui_input(const engine::InputEvent& ev) {
    if (!takes_input()) return;
    if (const auto* b = ev.as<engine::MouseButtonEvent>()) {
        if (b->button == engine::MouseButton::Left) {
            if (b->pressed) {
                pressing_ = true;
                // A press that reaches the holder itself drags at once, without the distance test
                // above.
                dragging_ = true;
            } else {
                stop_drag();
            }
            accept_event();
        } else if ((b->button == engine::MouseButton::WheelUp || b->button == engine::MouseButton::WheelDown) && can_scale &&
                   b->pressed) {
            // With a factor of 1, a step up from 0.6 gives 0.8 and a step down gives 0.4. From 0.9
            // a step up would give 1.2 and is held at 1.0.
            const double f = b->button == engine::MouseButton::WheelUp ? 1.0 + b->factor / 3.0 : 1.0 - b->factor / 3.0;
            const double from = scale_factor_, to = std::clamp(scale_factor_ * f, MIN_SCALE, MAX_SCALE);
            const engine::Vec2 at = b->position;
            // A new step starts from the scale reached so far, even in the middle of the previous
            // zoom.
            if (zoom_tween_) zoom_tween_->kill();
            zoom_tween_ = engine::create_tween(this);
            zoom_tween_->tween_method<double>([this, at](double s) { set_scale_at(s, at); }, from, to, WHEEL_TIME);
            scale_changed(to);
            restart_snap();
            accept_event();
        }
        return;
    }
    if (const auto* t = ev.as<engine::TouchEvent>(); t && t->index == 0) {
        if (t->pressed) {
            pressing_ = true;
            dragging_ = true;
        } else {
            stop_drag();
        }
        accept_event();
        return;
    }
    // Motion pans only while a drag is on, whichever method began it.
    if (const auto* m = ev.as<engine::MouseMotionEvent>(); m && dragging_ && left_held(*m)) {
        pan(m->relative);
        accept_event();
        return;
    }
    if (const auto* d = ev.as<engine::DragEvent>(); d && d->index == 0 && dragging_) {
        pan(d->relative);
        accept_event();
    }
}

}  // namespace game
