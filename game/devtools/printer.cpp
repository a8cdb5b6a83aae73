/*
 * Builds a folding log panel from a backdrop, a scrolling label and a toggle button, and keeps it
 * on screen while it is dragged or resized. Entering the tree stores a weak handle to the panel in
 * the test service, through which log text can reach print_messages; leaving takes it back.
 * Printing only sets the text and arms a frame counter, and process does the scrolling later.
 * Toggling animates the size with a tween, then clamps the position.
 */
#include "game/devtools/printer.hpp"

#include <algorithm>
#include <numbers>

#include "engine/input/input_event.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/margin_container.hpp"
#include "engine/ui/panel.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"
#include "game/ui/pop_look.hpp"
#include "game/ui/touch_scroll_container.hpp"

namespace game {

Printer::Printer(std::string name) : engine::Control(std::move(name)) {
    set_size(FOLDED_SIZE);
    set_clip_contents(true);
    auto* back = make_child<engine::Panel>("Back");
    back->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    back->add_theme_stylebox_override("panel", PopLook::panel());
    back->set_mouse_filter(engine::MouseFilter::Ignore);
    scroll_ = make_child<TouchScrollContainer>("Scroll");
    scroll_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The scroll area starts below the folded height, which leaves the top 32 units to the toggle
    // button and hides the text while the panel is folded.
    scroll_->set_offset(engine::kSideTop, FOLDED_SIZE.y);
    margin_ = scroll_->make_child<engine::MarginContainer>("M");
    margin_->mouse_exited.connect(this, [this] { inside_ = false; });
    label_ = margin_->make_child<engine::Label>("", "Text");
    label_->set_auto_translate(false);
    label_->set_autowrap(true);
    label_->set_custom_minimum_size({OPEN_SIZE.x - 24.0f, 0.0f});
    toggle_ = make_child<engine::Button>("v", "Toggle");
    toggle_->set_auto_translate(false);
    toggle_->set_rect({{0.0f, 0.0f}, {FOLDED_SIZE.x, FOLDED_SIZE.y}});
    toggle_->set_pivot_offset(FOLDED_SIZE * 0.5f);
    toggle_->pressed.connect(this, [this] { toggle(); });
    // The flag is raised by the panel's own signal but lowered by the margin container's, and drag
    // moves nothing while it is down.
    mouse_entered.connect(this, [this] { inside_ = true; });
}

Printer::~Printer() = default;

void Printer::enter_tree() {
    engine::Control::enter_tree();
    if (has_services()) svc().test.printer = engine::Weak<engine::Node>(this);
}

void Printer::exit_tree() {
    // Clears the handle only if it still points here, so a printer that registered later is not
    // cut off when this one leaves.
    if (has_services() && svc().test.printer.get() == this) svc().test.printer = {};
    engine::Control::exit_tree();
}

void Printer::print_messages(std::vector<std::string> lines) {
    // Drops the oldest lines: of 130, the first 30 go. The size test comes first because with
    // fewer than MAX lines the end of the erased range would lie before the start of the vector.
    if (lines.size() > static_cast<std::size_t>(MAX))
        lines.erase(lines.begin(), lines.end() - MAX);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    label_->set_text(std::move(text));
    scroll_frames_ = 1;
    set_process(true);
}

void Printer::process(double delta) {
    engine::Control::process(delta);
    // The counter makes the scroll happen once per print, so the user can scroll up freely
    // afterwards. Several prints before the next frame share one scroll.
    if (scroll_frames_ > 0 && --scroll_frames_ == 0) scroll_->set_v_scroll(margin_->size().y);
}

bool Printer::folding() const { return tween_ && tween_->is_running(); }

void Printer::resize_to(engine::Vec2 s) {
    set_size(s);
    keep_inside();
}

// open_ flips at once, so open() tells the state being headed for while folding() tells whether
// the panel is still on its way.
void Printer::toggle() {
    open_ = !open_;
    const engine::Vec2 target = open_ ? OPEN_SIZE : FOLDED_SIZE;
    const float turn = open_ ? std::numbers::pi_v<float> : 0.0f;
    // A new fold starts from wherever the running one got to.
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    tween_->tween_property<engine::Vec2>([this] { return size(); }, [this](engine::Vec2 v) { set_size(v); }, target,
                                         FOLD_TIME);
    tween_->tween_property<float>([this] { return toggle_->rotation(); }, [this](float r) { toggle_->set_rotation(r); },
                                  turn, FOLD_TIME);
    // Size and rotation run in parallel; chain() puts the callback after both. The clamp has to
    // wait for the final size, since a folded panel near the right or bottom edge would reach past
    // it once unfolded.
    tween_->chain();
    tween_->tween_callback([this] { keep_inside(); });
}

void Printer::gui_input(const engine::InputEvent& ev) {
    if (const auto* d = ev.as<engine::DragEvent>()) {
        drag(d->relative);
        accept_event();
    }
}

void Printer::drag(engine::Vec2 relative) {
    if (!inside_) return;
    set_position(position() + relative);
    keep_inside();
}

// With a window 1000 wide and the open panel 400 wide, x ends up between 0 and 600. If the panel
// is larger than the window, the inner max makes the upper bound 0, because std::clamp must not
// get an upper bound below its lower one. Without services the fixed game size stands in for the
// window.
void Printer::keep_inside() {
    const engine::Vec2 window = has_services() ? svc().global.window_size() : Global::GAME_SIZE;
    const engine::Vec2 s = size();
    engine::Vec2 p = position();
    p.x = std::clamp(p.x, 0.0f, std::max(0.0f, window.x - s.x));
    p.y = std::clamp(p.y, 0.0f, std::max(0.0f, window.y - s.y));
    set_position(p);
}

}  // namespace game
