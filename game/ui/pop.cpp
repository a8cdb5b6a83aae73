/*
 * Builds the common popup frame and runs its opening and closing. pop() and hide_pop() set
 * changing_, start a tween and leave the rest to its final callback, which calls the hooks and
 * clears the flag. Both use the same tween slot, and the flag keeps one animation from
 * interrupting the other. The close button and the cancel key meet in on_close_pressed(), which
 * leads to hide_pop().
 */
#include "game/ui/pop.hpp"

#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/services.hpp"
#include "game/ui/pop_look.hpp"

namespace game {

namespace {
// Shared by the close button and the spacer; the title is centred only while both have the same
// width.
constexpr float kCloseSide = 34.0f;
}

Pop::Pop(std::string name) : UnstoppablePopup(std::move(name)) {
    set_theme(PopLook::theme());
    frame_ = make_child<engine::VBoxContainer>("Frame");
    frame_->set_anchors_preset(engine::LayoutPreset::FullRect);
    frame_->add_theme_constant_override("separation", 10);
    frame_->set_mouse_filter(engine::MouseFilter::Ignore);
    header_ = frame_->make_child<engine::HBoxContainer>("Header");
    header_->set_mouse_filter(engine::MouseFilter::Ignore);
    // Balances the close button, so the title sits in the middle of the popup.
    header_spacer_ = header_->make_child<engine::Control>("Spacer");
    header_spacer_->set_custom_minimum_size({kCloseSide, kCloseSide});
    header_spacer_->set_mouse_filter(engine::MouseFilter::Ignore);
    title_label_ = header_->make_child<engine::Label>("", "Title");
    title_label_->set_theme_type_variation("PopTitle");
    title_label_->set_horizontal_alignment(engine::HAlign::Center);
    title_label_->set_vertical_alignment(engine::VAlign::Center);
    title_label_->set_h_size_flags(engine::kSizeExpandFill);
    title_label_->set_mouse_filter(engine::MouseFilter::Ignore);
    close_ = header_->make_child<engine::Button>("X", "Close");
    // The X is a symbol, not a text to look up in a translation.
    close_->set_auto_translate(false);
    close_->set_custom_minimum_size({kCloseSide, kCloseSide});
    close_->set_focus_mode(engine::FocusMode::None);
    close_->set_theme_type_variation("BlueButton");
    close_->pressed.connect(this, [this] { on_close_pressed(); });
    content_ = frame_->make_child<engine::VBoxContainer>("Content");
    content_->set_v_size_flags(engine::kSizeExpandFill);
    content_->add_theme_constant_override("separation", 10);
    content_->set_mouse_filter(engine::MouseFilter::Ignore);
}

Pop::~Pop() = default;

void Pop::enter_tree() {
    UnstoppablePopup::enter_tree();
    // Beside the engine's own handler; the deepest popup hears the cancel key first.
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_unhandled_cancel(ev); });
    // Read here rather than in the constructor, once the popup is in the tree. The frame is
    // anchored to all four sides, so the right and bottom offsets are negative: a margin of 18
    // becomes -18.
    const engine::StyleBox box = theme_stylebox("panel");
    frame_->set_offset(engine::kSideLeft, box.margin(engine::kSideLeft));
    frame_->set_offset(engine::kSideTop, box.margin(engine::kSideTop));
    frame_->set_offset(engine::kSideRight, -box.margin(engine::kSideRight));
    frame_->set_offset(engine::kSideBottom, -box.margin(engine::kSideBottom));
}

void Pop::on_notification(int what) {
    UnstoppablePopup::on_notification(what);
    if (what == engine::kNotificationVisibilityChanged) visible_changed();
}

engine::Vec2 Pop::content_minimum_size() const {
    const engine::StyleBox box = theme_stylebox("panel");
    if (!frame_) return box.minimum_size();  // asked while the popup is still being built
    // Adds the same style box that insets the frame, so that at minimum size the frame still gets
    // the room its children need.
    return frame_->combined_minimum_size() + box.minimum_size();
}

void Pop::child_layout_changed(engine::Control* /*child*/) {
    // Children are already being added while the constructor runs, before frame_ is assigned.
    if (frame_) update_minimum_size();
}

void Pop::draw_control() {
    const engine::Rect2 r({}, size());
    // Drawn before the panel, which covers all of the shadow but the shifted edge.
    engine::StyleBox::flat(PopLook::SHADOW, 8.0f).draw(*this, {r.position + SHADOW_OFFSET, r.size});
    theme_stylebox("panel").draw(*this, r);
}

void Pop::pop() {
    if (changing_) return;
    Global& g = svc().global;
    svc().sound_player.play_sfx("popup_open", false);
    changing_ = true;
    if (g.in_battle && pause_on_show) g.pause(true);

    const engine::Vec2 min = combined_minimum_size();
    set_size(min);
    // Scaling then works from the middle, so the popup grows and shrinks in place.
    set_pivot_offset(min * 0.5f);
    set_scale({1.0f, 1.0f});
    popup_centered(min);  // visible from here: the popup layer counts it open
    if (show_at_mouse) place_at_mouse(this);
    // Only after placement, which relies on the full-size popup. Zero scale keeps it from flashing
    // at full size before the tween's first step.
    if (need_scale) set_scale({0.0f, 0.0f});

    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    if (need_scale) {
        const double d = g.normal_anim_duration();
        tween_->set_parallel(true);
        tween_->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, {0.01f, 0.01f}, {1.0f, 1.0f}, d)
            .set_trans(engine::TransitionType::Quad)
            .set_ease(engine::EaseType::Out);
        tween_->tween_property<float>([this](float a) { set_opacity(a); }, 0.5f, 1.0f, d)
            .set_trans(engine::TransitionType::Quad)
            .set_ease(engine::EaseType::Out);
        tween_->set_parallel(false);
    }
    // With nothing to animate the two calls come at the next frame.
    tween_->chain().tween_callback([this] {
        // Cleared before the hook, so show_over() may already call hide_pop().
        change_over();
        show_over();
    });
}

void Pop::hide_pop() {
    // Nothing to close on a popup that is not open (a closing would report hide_over and resume).
    if (changing_ || !is_visible()) return;
    changing_ = true;
    const double d = svc().global.normal_anim_duration();
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    tween_->tween_property<engine::Vec2>([this](engine::Vec2 s) { set_scale(s); }, {1.0f, 1.0f}, {0.01f, 0.01f}, d)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::In);
    tween_->tween_property<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, d)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::In);
    tween_->set_parallel(false);
    tween_->chain().tween_callback([this] {
        do_hide();
        do_hide_over();
        // Cleared last, so a pop() on this popup from do_hide_over() or a hide_over listener is
        // still ignored.
        change_over();
    });
}

void Pop::do_hide() {
    // Invisible first, so that restoring scale and opacity isn't seen and the popup layer's
    // holds_pause() no longer counts this popup when resume() runs. The restored opacity matters
    // to an opening without need_scale, which doesn't set it.
    set_visible(false);
    set_scale({1.0f, 1.0f});
    set_opacity(1.0f);
    resume();
}

void Pop::set_close_shown(bool on) {
    close_->set_visible(on);
    header_spacer_->set_visible(on);
}

void Pop::on_close_pressed() {
    on_close.emit();
    hide_pop();
}

bool Pop::on_unhandled_cancel(const engine::InputEvent& ev) {
    // Returning false leaves the event to other handlers; hidden or non-modal popups and those
    // that refuse cancel must not swallow it.
    if (!is_visible_in_tree() || !is_modal() || !accept_cancel) return false;
    engine::Gui* g = gui();
    if (!g || !g->is_cancel(ev)) return false;
    on_close_pressed();
    return true;
}

void Pop::center_child() {
    for (const auto& child : children()) {
        auto* p = dynamic_cast<engine::Popup*>(child.get());
        // Centring an open popup announces it as shown again; the popup layer lists it once all
        // the same.
        if (p && p->is_visible()) p->popup_centered(p->size());
    }
}

void Pop::place_at_mouse(engine::Control* p) {
    engine::Gui* g = gui();
    if (!p || !g) return;
    const engine::Vec2 m = g->pointer_position();
    const engine::Vec2 c = g->window_size() * 0.5f;
    const engine::Vec2 s = p->size() + OFFSET;
    // Each axis is chosen separately. In a 1280 x 720 window, a 300 x 200 popup with the pointer
    // at (1000, 100) goes to (696, 104): left of the pointer and below it, with a gap of 4 both
    // ways.
    p->set_global_position({m.x > c.x ? m.x - s.x : m.x + OFFSET.x, m.y > c.y ? m.y - s.y : m.y + OFFSET.y});
}

}  // namespace game
