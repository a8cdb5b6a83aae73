/*
 * Fades a full-screen blur in and out with one tween at a time. blur_bg and blur_to both go
 * through run_blur, while show_now skips the animation; ready turns the filter off on mobile.
 */
#include "game/ui/bg.hpp"

#include "engine/time/tween.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

Bg::Bg(std::string name) : engine::BackdropBlur(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_process_mode(engine::ProcessMode::Always);
    set_blur(0.0f);
    set_visible(false);
}

Bg::~Bg() = default;

void Bg::ready() {
    engine::BackdropBlur::ready();
    if (svc().global.is_mobile()) {
        has_filter_ = false;
        set_blur(0.0f);
        set_visible(false);
    }
}

void Bg::blur_bg(bool b) {
    if (b) run_blur(full_blur, 0.0f, true);
    else run_blur(0.0f, full_blur, false);
}

void Bg::blur_to(float to) { run_blur(to, -1.0f, true); }

void Bg::show_now(bool shown) {
    if (tween_) tween_->kill();
    set_blur(shown && has_filter_ ? full_blur : 0.0f);
    set_visible(shown);
}

bool Bg::animating() const { return tween_ && tween_->is_running(); }

// A negative `from` means start at the current blur; `b` false hides the backdrop at the end.
void Bg::run_blur(float to, float from, bool b) {
    if (!has_filter_) {
        if (!b) set_visible(false);
        return;
    }
    // A fade-out left running would still write the blur and then hide a backdrop that was just
    // shown again.
    if (tween_) tween_->kill();
    set_visible(true);
    tween_ = engine::create_tween(this);
    const double d = 0.7 * svc().global.normal_anim_duration();
    auto& t = from < 0.0f ? tween_->tween_property<float>([this] { return blur(); }, [this](float v) { set_blur(v); }, to, d)
                          : tween_->tween_property<float>([this](float v) { set_blur(v); }, from, to, d);
    t.set_trans(engine::TransitionType::Linear);
    // Hiding waits for the tween, so the fade-out stays visible.
    if (!b) tween_->tween_callback([this] { set_visible(false); });
}

}  // namespace game
